// The main window in English: every text it shows, the words that must fit their fixed places,
// the stored forms that stay Chinese, the help in English and the language menu's setting.

#include "tests/support/controls.h"
#include "tests/support/english_walk.h"
#include "tests/support/test_program.h"
#include "ui/help/help_links.h"
#include "ui/help/help_windows.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/window/status_bar_parts.h"
#include "ui/window/ui_language.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <type_traits>

namespace {

// A message box takes a text that went through the translator, never a bare one.
static_assert(!std::is_convertible_v<QString, ShownText>);
static_assert(!std::is_constructible_v<ShownText, QString>);
static_assert(!std::is_constructible_v<ShownText, const char*>);

const QList<LedgerEntry> kEntries{{"2026-12-01", "收入", "工资", "8000", "十二月"},
                                  {"2026-12-02", "支出", "午饭", "23.50", "无"},
                                  {"2026-12-03", "支出", "Bus", "4", "None"}};
// What the entries above bring in as user data, and the menu that names itself in both languages.
const QStringList kUserTexts{"工资", "十二月", "午饭", "无"};

QAction* action(const QWidget& window, const char* name) {
    auto* found = window.findChild<QAction*>(QString::fromUtf8(name));
    if (!found)
        qFatal("no action named %s", name);
    return found;
}

} // namespace

class TestEnglishMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void mainWindowShowsNoChinese();
    void keyTextsAreEnglish();
    void textsFitTheirPlaces();
    void englishItemStoresChinese();
    void helpIsEnglish();
    void confirmationsAreEnglish_data();
    void confirmationsAreEnglish();
    void languageMenuKeepsTheChoice_data();
    void languageMenuKeepsTheChoice();
    void languageMenuTellsWriteFailure();

private:
    QTemporaryDir m_config;
};

void TestEnglishMain::initTestCase() {
    QVERIFY(m_config.isValid());
    // The machine's locale and settings never decide: Chinese unless the menu says otherwise.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestEnglishMain::init() {
    QVERIFY(InstallUiLanguage(UiLanguage::English));
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QFile::remove(LanguageSettingsFile());
}

void TestEnglishMain::cleanupTestCase() {
    InstallUiLanguage(UiLanguage::Chinese);
}

void TestEnglishMain::mainWindowShowsNoChinese() {
    TestProgram tp;
    QVERIFY(tp.start());
    QVERIFY(tp.showWithEntries(kEntries));
    QCOMPARE(tp.window.list().rowCount(), 3);
    const QStringList chinese = englishwalk::ChineseTextsIn(&tp.window, kUserTexts);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    // The about box too: title and text.
    action(tp.window, "关于菜单项")->trigger();
    QCOMPARE(tp.toolkit.shown.size(), 1);
    QVERIFY(!englishwalk::HasChinese(tp.toolkit.shown[0].text));
    QVERIFY(!englishwalk::HasChinese(tp.toolkit.shown[0].title));
}

void TestEnglishMain::keyTextsAreEnglish() {
    TestProgram tp;
    QVERIFY(tp.start());
    QVERIFY(tp.showWithEntries(kEntries));
    const MainWindow& w = tp.window;
    const QStringList buttons{
        control<QPushButton>(w, "按钮1")->text(), control<QPushButton>(w, "按钮3")->text(),
        control<QPushButton>(w, "按钮2")->text(), control<QPushButton>(w, "按钮4")->text(),
        control<QPushButton>(w, "按钮5")->text()};
    QCOMPARE(buttons, (QStringList{"Save", "Modify", "Delete", "Password", "Help"}));
    const QStringList labels{control<QLabel>(w, "标签3")->text(), control<QLabel>(w, "标签2")->text(),
                             control<QLabel>(w, "标签1")->text(), control<QLabel>(w, "标签4")->text(),
                             control<QLabel>(w, "标签5")->text()};
    QCOMPARE(labels, (QStringList{"Date:", "Reason:", "Type:", "Amount:", "Note:"}));
    // Screen readers hear the field's name without the colon.
    QCOMPARE(control<QLineEdit>(w, "原因编辑框")->accessibleName(), QString("Reason"));

    const auto* box = control<QComboBox>(w, "收支类别组合框1");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QString("Income"));
    QCOMPARE(box->itemText(1), QString("Expense"));

    // The five field names the program made read in English; the cells keep the stored words
    // underneath and show the program's own ones in English.
    const QAbstractItemModel* model = w.list().model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Date", "Type", "Reason", "Amount", "Note"}));
    QCOMPARE(w.list().columnTitle(1), QString("收支类别"));
    QCOMPARE(model->index(0, 1).data().toString(), QString("Expense")); // newest first
    QCOMPARE(w.list().cell(0, 1), QString("支出"));
    QCOMPARE(model->index(2, 1).data().toString(), QString("Income"));

    QCOMPARE(w.statusParts().partText(0), QString("Entries: 3"));
    QCOMPARE(w.statusParts().partText(1), QString("Income: 8000.00"));
    QVERIFY(w.statusParts().partText(2).startsWith("Expense: 27.50"));
    QVERIFY(w.statusParts().partText(3).startsWith("Balance: 7972.50"));

    QStringList menus;
    for (const QAction* a : w.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{"File", "View", "Data", "Manage", "Help"}));
}

void TestEnglishMain::textsFitTheirPlaces() {
    TestProgram tp;
    QVERIFY(tp.start());
    QVERIFY(tp.showWithEntries(kEntries));
    const MainWindow& w = tp.window;
    // A push button asks for more than its width only when its text and margins do not fit.
    for (const char* name : {"按钮1", "按钮2", "按钮3", "按钮4", "按钮5"}) {
        const auto* b = control<QPushButton>(w, name);
        QCOMPARE(b->width(), 80);
        QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
    }
    for (const char* name : {"标签1", "标签2", "标签3", "标签4", "标签5", "标签6"}) {
        const auto* l = control<QLabel>(w, name);
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                 qPrintable(l->text()));
    }
    // The list's type column is as wide as the English word it shows, not as the stored one.
    AutoSizeListColumns(tp.p);
    const LedgerListView& list = w.list();
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Expense");
    const int needed =
        list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
    QVERIFY2(list.columnWidthAt(1) >= needed, qPrintable(QString::number(list.columnWidthAt(1))));
    // The totals parts are 160 px, frame and indent included.
    const QList<QLabel*> parts = w.statusParts().findChildren<QLabel*>();
    QVERIFY(parts.size() >= 4);
    for (int part = 0; part < 4; ++part) {
        const QString text = w.statusParts().partText(part);
        const QLabel* label = nullptr;
        for (const QLabel* l : parts)
            if (l->text() == text)
                label = l;
        QVERIFY2(label, qPrintable(text)); // shown whole, not elided
        QCOMPARE(label->width(), 160);
    }
}

void TestEnglishMain::englishItemStoresChinese() {
    TestProgram tp;
    QVERIFY(tp.start());
    QVERIFY(tp.showWithEntries({}));
    MainWindow& w = tp.window;
    auto* box = control<QComboBox>(w, "收支类别组合框1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down); // to "Income"
    QTest::keyClick(box, Qt::Key_Down); // to "Expense"
    QCOMPARE(box->currentText(), QString("Expense"));
    control<QLineEdit>(w, "原因编辑框")->setText("Lunch");
    control<QLineEdit>(w, "发生金额编辑框1")->setText("12.5");
    control<QPushButton>(w, "按钮1")->click();
    QCOMPARE(tp.ledger.count(), 1);
    const LedgerEntry stored = tp.ledger.entries().first();
    QCOMPARE(stored.category, QString("支出"));
    QCOMPARE(stored.remark, QString("No note yet."));
    QCOMPARE(w.list().model()->index(0, 1).data().toString(), QString("Expense"));
    // Choosing the entry again gives the expense item back.
    box->setCurrentIndex(-1);
    w.list().setCurrentRow(-1);
    w.list().setCurrentRow(0);
    QCOMPARE(box->currentIndex(), 1);
}

void TestEnglishMain::helpIsEnglish() {
    QCOMPARE(HelpDocumentAddress(), QString("qrc:/help/help_en.html"));
#ifndef ORVANDEL_SUPPORT_PAGE
    QVERIFY(SupportPageAddress().endsWith("/help_en.html"));
#endif
    TestProgram tp;
    QVERIFY(tp.start());
    action(tp.window, "快捷键菜单项")->trigger();
    auto* keys = tp.window.companion<ShortcutTableWindow>();
    QVERIFY(keys);
    const QStringList chinese = englishwalk::ChineseTextsIn(keys);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    QCOMPARE(keys->windowTitle(), QString("Keyboard Shortcuts"));

    action(tp.window, "帮助文档菜单项")->trigger();
    auto* help = tp.window.companion<HelpDocumentWindow>();
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), QString("Help Contents"));
    QCOMPARE(help->查找编辑框->placeholderText(), QString("Find in the help"));

    // In Chinese the Chinese page, as before.
    QVERIFY(InstallUiLanguage(UiLanguage::Chinese));
    QCOMPARE(HelpDocumentAddress(), QString("qrc:/help/help.html"));
}

// The questions asked before deleting and before quitting speak the interface's language, their
// title too; Cancel leaves everything as it was.
void TestEnglishMain::confirmationsAreEnglish_data() {
    QTest::addColumn<QString>("command"); // an action's name, or "close" for the window's own close
    QTest::addColumn<QString>("question");
    QTest::newRow("delete") << "删除钩选数据菜单项"
                            << "Do you really want to delete this? The data cannot be recovered.";
    QTest::newRow("exit from the menu") << "退出菜单项" << "Do you really want to quit [Velmora]Orvandel?";
    QTest::newRow("closing the window") << "close" << "Do you really want to quit [Velmora]Orvandel";
}

void TestEnglishMain::confirmationsAreEnglish() {
    QFETCH(QString, command);
    QFETCH(QString, question);
    TestProgram tp;
    QVERIFY(tp.start());
    QVERIFY(tp.showWithEntries(kEntries));
    tp.window.list().setChecked(0, true);
    tp.toolkit.buttonAnswers = {1}; // Cancel
    if (command == QStringLiteral("close"))
        tp.window.close();
    else
        action(tp.window, command.toUtf8().constData())->trigger();
    QCOMPARE(tp.toolkit.shown.size(), 1);
    QCOMPARE(tp.toolkit.shown[0].text, question);
    QCOMPARE(tp.toolkit.shown[0].title, QStringLiteral("[Velmora] Reminder:"));
    QCOMPARE(tp.toolkit.shown[0].flags, kBoxOkCancelQuestion);
    const QStringList chinese = englishwalk::ChineseTextsShown(tp.toolkit.shown);
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
    QVERIFY(!tp.toolkit.hasEnded());
    QCOMPARE(tp.ledger.count(), 3);
}

void TestEnglishMain::languageMenuKeepsTheChoice_data() {
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("firstChecked");
    QTest::newRow("Chinese desktop") << "C.UTF-8"
                                     << "中文菜单项";
    QTest::newRow("English desktop") << "en_US.UTF-8"
                                     << "英文菜单项";
}

void TestEnglishMain::languageMenuKeepsTheChoice() {
    QFETCH(QString, environment);
    QFETCH(QString, firstChecked);
    qputenv("LC_ALL", environment.toUtf8());
    const QString file = LanguageSettingsFile();
    QVERIFY(file.startsWith(m_config.path()));
    {
        TestProgram tp;
        QVERIFY(tp.start());
        QAction* chinese = action(tp.window, "中文菜单项");
        QAction* english = action(tp.window, "英文菜单项");
        QCOMPARE(tp.window.findChild<QMenu*>(QStringLiteral("语言菜单"))->title(), QString("Language"));
        // Without a choice the desktop's language is checked and nothing is written.
        QVERIFY(action(tp.window, firstChecked.toUtf8().constData())->isChecked());
        QVERIFY(!QFile::exists(file));

        english->trigger();
        QCOMPARE(ChosenLanguage(file), std::optional(UiLanguage::English));
        QVERIFY(english->isChecked() && !chinese->isChecked());
        QCOMPARE(tp.toolkit.messageTexts(), QStringList{"The interface language changes at the next start."});

        chinese->trigger();
        QCOMPARE(ChosenLanguage(file), std::optional(UiLanguage::Chinese));
        QVERIFY(chinese->isChecked() && !english->isChecked());
        QCOMPARE(tp.toolkit.messageTexts().size(), 2);
        // This run keeps its language.
        QCOMPARE(CurrentUiLanguage(), UiLanguage::English);
    }
    // The next window shows the choice, whatever the desktop says.
    TestProgram next;
    QVERIFY(next.start());
    QVERIFY(action(next.window, "中文菜单项")->isChecked());
    qputenv("LC_ALL", "C.UTF-8");
}

void TestEnglishMain::languageMenuTellsWriteFailure() {
    // A settings folder that cannot be made: its place is taken by a file.
    QTemporaryDir blocked;
    const QString notAFolder = blocked.filePath("config");
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", notAFolder.toUtf8());

    TestProgram tp;
    QVERIFY(tp.start());
    action(tp.window, "英文菜单项")->trigger();
    QCOMPARE(tp.toolkit.messageTexts().size(), 1);
    const QString message = tp.toolkit.messageTexts().first();
    QVERIFY2(message.startsWith("The interface language could not be saved"), qPrintable(message));
    QVERIFY(!englishwalk::HasChinese(message));
    // The check goes back to the language the next start will really use.
    QVERIFY(action(tp.window, "中文菜单项")->isChecked());
    QVERIFY(!action(tp.window, "英文菜单项")->isChecked());
    QVERIFY(!ChosenLanguage(LanguageSettingsFile()));
}

QTEST_MAIN(TestEnglishMain)
#include "test_english_main.moc"
