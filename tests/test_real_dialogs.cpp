/*
 * Drives the program's real Qt dialogs with a DialogAnswerer, given one scripted step per expected
 * box; each test then reads what the answerer recorded of every box (kind, title, text, icon,
 * buttons, whether input was masked) and requires its unexpected count to stay zero. The start-up
 * test runs StartProgram over a temporary data folder, saves two records and deletes through the
 * confirmation box, then runs the password command, checking the engine beneath the UI after each
 * phase. The other two tests call QtToolkit's messageBox and inputBox directly, covering the
 * default title, line breaks, icons, button sets and how an input box's result separates an empty
 * OK from a cancel.
 */
#include "app/start_program.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/controls.h"
#include "platform/toolkit/qt_toolkit.h"
#include "platform/engine/record_file_engine.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/panel.h"
#include "ui/list/ledger_list.h"
#include "ui/entry/record_commands.h"
#include "ui/window/ui_language.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class RealDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every expected title and button text below is in Chinese, so the Chinese UI language must be
    // installed before any test runs; if that fails, the whole case stops here.
    void initTestCase() { QVERIFY(InstallUiLanguage(UiLanguage::Chinese)); }
    void startUpWithPasswordAndDeleteConfirmation();
    void messageBoxShowsTitleAndLineBreaks_data();
    void messageBoxShowsTitleAndLineBreaks();
    void inputBoxTellsCancelFromEmptyOk();
};

void RealDialogsTest::startUpWithPasswordAndDeleteConfirmation() {
    QTemporaryDir dir;
    WholeProgram<QtToolkit> program(dir.path(), KeyCost::FastForTests);
    // The engine is taken from under the ledger so that record counts and the file's open and
    // protected state can be checked without going through the window.
    RecordFileEngine& engine = LedgerInternal::engine(program.ledger);
    QtToolkit& toolkit = program.toolkit;
    MainWindow& window = program.window;
    Program& p = program.p;

    {
        // Three steps, used in order: type pw into the first input box, press Ok on the message
        // that follows, type pw into the second input box. The enclosing block ends this
        // answerer's lifetime before the window is shown.
        DialogAnswerer answers({DialogAnswerer::typeAndAccept(QStringLiteral("pw")),
                                DialogAnswerer::press(QMessageBox::Ok),
                                DialogAnswerer::typeAndAccept(QStringLiteral("pw"))});
        QVERIFY(StartProgram(p));
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.seen.size(), 3);
        QCOMPARE(answers.seen[0].kind, QStringLiteral("input"));
        QCOMPARE(answers.seen[0].title, QString::fromUtf8("是否需要设置密码？"));
        // The first box asks whether to set a password and shows the typing in the clear; only the
        // later prompt for the password already set is masked.
        QVERIFY(!answers.seen[0].masked);
        QCOMPARE(answers.seen[1].text, QString::fromUtf8("成功设置。"));
        QCOMPARE(answers.seen[1].icon, QMessageBox::NoIcon);
        QCOMPARE(answers.seen[1].buttons, QStringList{QString::fromUtf8("确定")});
        QCOMPARE(answers.seen[2].text, QString::fromUtf8("[Tazrin]提醒您：数据库已加密，请输入正确密码。"));
        QVERIFY(answers.seen[2].masked);
    }
    // The start must leave the ledger file open in the engine, which shows that the second pw was
    // accepted.
    QVERIFY(engine.isOpen());

    window.show();
    toolkit.setDialogParent(&window);
    fillPanel(window, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 1, "a", "1", "b");
    // The panel is filled once and saved twice, and the count must reach 2, so each save adds a
    // record rather than replacing the last one.
    SaveRecord(p);
    SaveRecord(p);
    QCOMPARE(engine.recordCount(), 2);

    // Cancel runs first, so the same checked row is still there when Ok is pressed: Cancel must
    // leave 2 records and Ok must leave 1.
    for (auto [button, left] : {std::pair{QMessageBox::Cancel, 2}, std::pair{QMessageBox::Ok, 1}}) {
        window.list().setChecked(0, true);
        DialogAnswerer answers({DialogAnswerer::press(button)});
        control<QPushButton>(window, "按钮2")->click();
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen[0].title, QString::fromUtf8("[Velmora]提醒您："));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Question);
        QStringList okCancel{QString::fromUtf8("取消"), QString::fromUtf8("确定")};
        // The recorded buttons are compared against a sorted list, so the order in which the box
        // lays them out does not matter.
        okCancel.sort();
        QCOMPARE(answers.seen[0].buttons, okCancel);
        QCOMPARE(engine.recordCount(), left);
    }

    // The password command's three masked boxes (old, new, new again), and its result.
    DialogAnswerer answers({DialogAnswerer::typeAndAccept(QStringLiteral("pw")),
                            DialogAnswerer::typeAndAccept(QString()), DialogAnswerer::typeAndAccept(QString()),
                            DialogAnswerer::press(QMessageBox::Ok)});
    // Four boxes: the old password pw, an empty new password, the same empty password again, then
    // the result message answered with Ok.
    control<QPushButton>(window, "按钮4")->click();
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.seen.size(), 4);
    QVERIFY(answers.seen[0].masked && answers.seen[1].masked && answers.seen[2].masked);
    QCOMPARE(answers.seen[0].title, QString::fromUtf8("旧密码"));
    QCOMPARE(answers.seen[2].title, QString::fromUtf8("新密码"));
    QCOMPARE(answers.seen[3].text, QString::fromUtf8("成功设置。"));
    // Files are closed before the check, and the ledger file must no longer be protected: giving
    // an empty new password twice removed the password.
    engine.closeAllFiles();
    QVERIFY(!engine.isProtected(dir.filePath(QStringLiteral("date/savedat.edb"))));
}

void RealDialogsTest::messageBoxShowsTitleAndLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    const QString ok = QString::fromUtf8("确定");
    QStringList okCancel{QString::fromUtf8("取消"), ok};
    okCancel.sort();
    // An empty title falls back to the default title set on the toolkit at the start of the test;
    // kBoxPlain gives no icon and the single 确定 button.
    QTest::newRow("result, no title of its own")
        << QString::fromUtf8("成功设置。") << kBoxPlain << QString() << QString::fromUtf8("[Velmora]Orvandel")
        << QString::fromUtf8("成功设置。") << int(QMessageBox::NoIcon) << QStringList{ok};
    // Each \r\n pair becomes \n, while trailing spaces in the text and in the title are kept as
    // they were given.
    QTest::newRow("information, Windows line breaks")
        << QString::fromUtf8("第一行  \r\n\r\n第二行") << kBoxInformation << QString::fromUtf8("关于本系统   ")
        << QString::fromUtf8("关于本系统   ") << QString::fromUtf8("第一行  \n\n第二行") << int(QMessageBox::Information)
        << QStringList{ok};
    // A title that is given is shown unchanged; the question flag brings the Question icon and
    // both 取消 and 确定.
    QTest::newRow("confirmation") << QString::fromUtf8("确定吗？") << kBoxOkCancelQuestion
                                  << QString::fromUtf8("[Velmora]提醒您：") << QString::fromUtf8("[Velmora]提醒您：")
                                  << QString::fromUtf8("确定吗？") << int(QMessageBox::Question) << okCancel;
}

void RealDialogsTest::messageBoxShowsTitleAndLineBreaks() {
    QFETCH(QString, text);
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownText);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QtToolkit toolkit;
    toolkit.setDefaultTitle(QString::fromUtf8("[Velmora]Orvandel"));
    DialogAnswerer answers({DialogAnswerer::press(QMessageBox::Ok)});
    // The single step presses Ok, so messageBox must return kButtonOk for every row, including the
    // one that also offers 取消.
    QCOMPARE(toolkit.messageBox(ShownText::fromTranslated(text), flags, ShownText::fromTranslated(title)), kButtonOk);
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(answers.seen[0].title, shownTitle);
    QCOMPARE(answers.seen[0].text, shownText);
    QCOMPARE(int(answers.seen[0].icon), icon);
    QCOMPARE(answers.seen[0].buttons, buttons);
}

void RealDialogsTest::inputBoxTellsCancelFromEmptyOk() {
    QtToolkit toolkit;
    // Rejecting the dialog cancels it; any other widget is closed instead, so an unexpected box
    // still goes away.
    const DialogAnswerer::Step cancel = [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
    // Four steps for the four inputBox calls below, in the same order: an empty OK, a cancel, OK
    // after typing, and a cancel after typing.
    DialogAnswerer answers({DialogAnswerer::typeAndAccept(QString()), cancel,
                            DialogAnswerer::typeAndAccept(QStringLiteral("typed")), [](QWidget* w) {
                                // Text typed, then 取消: still nothing.
                                if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
                                    // Text is put into the dialog's line edit before reject, so
                                    // the result must be empty even though something was typed.
                                    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
                                    dialog->reject();
                                } else {
                                    w->close();
                                }
                            }});
    const std::optional<QString> emptyOk = toolkit.inputBox(QStringLiteral("a"), QStringLiteral("t"), true);
    const std::optional<QString> cancelled = toolkit.inputBox(QStringLiteral("b"), QStringLiteral("t"), true);
    const std::optional<QString> typed = toolkit.inputBox(QStringLiteral("c"), QStringLiteral("t"), false);
    const std::optional<QString> typedThenCancelled = toolkit.inputBox(QStringLiteral("d"), QStringLiteral("t"), true);
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.seen.size(), 4);
    // An OK with nothing typed gives a present but empty string, while both cancels give no value
    // at all.
    QVERIFY(emptyOk.has_value());
    QVERIFY(emptyOk->isEmpty());
    QVERIFY(!cancelled.has_value());
    QCOMPARE(typed.value_or(QString()), QStringLiteral("typed"));
    QVERIFY(!typedThenCancelled.has_value());
}

QTEST_MAIN(RealDialogsTest)
#include "test_real_dialogs.moc"
