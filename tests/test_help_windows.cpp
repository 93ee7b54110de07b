/*
 * Checks the help menu's layout and keys, the help document window and its find, the shortcut
 * table, the about boxes and the support link. Message boxes and address opening go through the
 * ScriptedToolkit, so tests read its shown and openedAddresses lists instead of waiting on real
 * dialogs or a browser.
 */
#include "tests/support/test_program.h"
#include "tests/support/controls.h"
#include "ui/window/clickable_label.h"
#include "ui/help/help_links.h"
#include "ui/help/help_windows.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

class HelpWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpMenuAtTheRightEnd();
    void helpDocumentIsSearchable();
    void shortcutTableListsTheKeys();
    void aboutInTheHelpMenu();
    void supportPageFallsBackToTheHelpWindow_data();
    void supportPageFallsBackToTheHelpWindow();
};

// The menu structure is checked without start; the program is started only to take the screenshot.
void HelpWindowsTest::helpMenuAtTheRightEnd() {
    TestProgram t;
    MainWindow& w = t.window;
    const QList<QAction*> top = control<QMenuBar>(w, "超级菜单1")->actions();
    QCOMPARE(top.last()->menu(), control<QMenu>(w, "帮助菜单"));
    QCOMPARE(top.last()->text(), QString::fromUtf8("帮助"));
    QStringList items;
    for (QAction* a : control<QMenu>(w, "帮助菜单")->actions())
        items << (a->isSeparator() ? QString() : a->text());
    QCOMPARE(items, (QStringList{QString::fromUtf8("帮助文档"), QString::fromUtf8("快捷键"), QString(),
                                 QString::fromUtf8("关于")}));
    QCOMPARE(control<QAction>(w, "帮助文档菜单项")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(control<QAction>(w, "打印菜单项")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    if (const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR"); !folder.isEmpty()) {
        QVERIFY(t.start());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        control<QMenuBar>(w, "超级菜单1")->setActiveAction(control<QMenu>(w, "帮助菜单")->menuAction());
        QTest::qWait(400);
        // The open menu is a window of its own: the screen shows both.
        const QRect area = w.frameGeometry();
        // An open menu is a window of its own, so the screen area under the main window is grabbed
        // rather than the widget itself, giving one image with both.
        w.screen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height() / 2)
            .save(folder + QStringLiteral("/help-menu.png"));
        control<QMenu>(w, "帮助菜单")->close();
    }
}

void HelpWindowsTest::helpDocumentIsSearchable() {
    TestProgram t;
    QVERIFY(t.start());
    control<QAction>(t.window, "帮助文档菜单项")->trigger();
    auto* help = t.window.findChild<HelpDocumentWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString::fromUtf8("帮助文档"));
    // The page shipped inside the program, whatever the desktop has.
    QVERIFY(help->帮助文档浏览框->toPlainText().contains(QString::fromUtf8("Orvandel 使用帮助")));
    // A second trigger shows the same window, not another.
    control<QAction>(t.window, "帮助文档菜单项")->trigger();
    QCOMPARE(t.window.findChildren<HelpDocumentWindow*>().size(), 1);

    help->查找编辑框->setText(QString::fromUtf8("备份"));
    // On success the match is selected and the result label stays empty. Each further call moves
    // forward, and findText(true) moves back to the first match.
    QVERIFY(help->findText());
    QCOMPARE(help->帮助文档浏览框->textCursor().selectedText(), QString::fromUtf8("备份"));
    const int first = help->帮助文档浏览框->textCursor().position();
    QVERIFY(help->findText());
    QVERIFY(help->帮助文档浏览框->textCursor().position() > first);
    QVERIFY(help->findText(true));
    QCOMPARE(help->帮助文档浏览框->textCursor().position(), first);
    QVERIFY(help->查找结果标签->text().isEmpty());

    help->查找编辑框->setText(QStringLiteral("zzz-nowhere"));
    // A failed search reports in the window's own label, and the empty shown list confirms no
    // message box appeared.
    QVERIFY(!help->findText());
    QVERIFY(help->查找结果标签->text().contains(QStringLiteral("zzz-nowhere")));
    QVERIFY(t.toolkit.shown.isEmpty());

    if (const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR"); !folder.isEmpty()) {
        help->查找编辑框->setText(QString::fromUtf8("导出"));
        help->findText();
        QTest::qWait(200);
        help->grab().save(folder + QStringLiteral("/help-document.png"));
    }
}

void HelpWindowsTest::shortcutTableListsTheKeys() {
    TestProgram t;
    QVERIFY(t.start());
    control<QAction>(t.window, "快捷键菜单项")->trigger();
    auto* keys = t.window.findChild<ShortcutTableWindow*>();
    QVERIFY(keys);
    QVERIFY(keys->isVisible());
    const QTableWidget& table = *keys->快捷键表格;
    QCOMPARE(table.columnCount(), 2);
    QStringList listed;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Column 1 is never empty, and column 0 holds the key text compared against each action's
        // shortcut().toString().
        QVERIFY(!table.item(row, 1)->text().isEmpty());
        listed << table.item(row, 0)->text();
    }
    // Every key the window knows is in the table.
    const QList<QAction*> withKeys{control<QAction>(t.window, "查找与筛选菜单项"), control<QAction>(t.window, "收支统计菜单项"), control<QAction>(t.window, "打印菜单项"),
                                   control<QAction>(t.window, "帮助文档菜单项")};
    for (QAction* action : withKeys)
        QVERIFY2(listed.contains(action->shortcut().toString()), qPrintable(action->shortcut().toString()));
    // These keys have no menu action, so they are matched by their listed text.
    for (const char* key : {"Delete", "Enter", "F10", "Tab / Shift+Tab", "空格"})
        QVERIFY2(listed.contains(QString::fromUtf8(key)), key);
}

void HelpWindowsTest::aboutInTheHelpMenu() {
    TestProgram t;
    QVERIFY(t.start());
    control<QAction>(t.window, "帮助关于菜单项")->trigger();
    // Both actions show the same about box, so two identical entries are expected.
    control<QAction>(t.window, "关于菜单项")->trigger(); // 功能 keeps its own
    QCOMPARE(t.toolkit.shown.size(), 2);
    for (const ScriptedToolkit::Shown& box : t.toolkit.shown) {
        QCOMPARE(box.text, AboutBoxText());
        QCOMPARE(box.title, AboutBoxTitle());
        QCOMPARE(box.flags, kBoxInformation);
    }
}

void HelpWindowsTest::supportPageFallsBackToTheHelpWindow_data() {
    QTest::addColumn<bool>("desktopOpens");
    QTest::newRow("the desktop opens the address") << true;
    QTest::newRow("no opener installed") << false;
}

void HelpWindowsTest::supportPageFallsBackToTheHelpWindow() {
    QFETCH(bool, desktopOpens);
    TestProgram t;
    QVERIFY(t.start());
    // Switches whether the toolkit's attempt to open an address reports success.
    t.toolkit.desktopOpensAddresses = desktopOpens;
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    // Both spots are tried. The help window opens only when the desktop cannot open the address,
    // and it is closed and awaited until gone so the second click starts from no window.
    for (QWidget* spot : {static_cast<QWidget*>(control<ClickableLabel>(t.window, "标签6")), static_cast<QWidget*>(control<ClickableLabel>(t.window, "图片框1"))}) {
        QTest::mouseClick(spot, Qt::LeftButton, {}, spot->rect().center());
        auto* help = t.window.findChild<HelpDocumentWindow*>();
        QCOMPARE(help != nullptr, !desktopOpens);
        if (help) {
            QVERIFY(help->isVisible());
            QVERIFY(help->帮助文档浏览框->toPlainText().contains(QString::fromUtf8("Orvandel 使用帮助")));
            help->close();
            QTRY_VERIFY(!t.window.findChild<HelpDocumentWindow*>());
        }
    }
    // Every click attempts the address first, whether or not the desktop opens it, so there are
    // two attempts in either case.
    QCOMPARE(t.toolkit.openedAddresses, QStringList(2, SupportPageAddress()));
    QVERIFY(t.toolkit.shown.isEmpty());
}

QTEST_MAIN(HelpWindowsTest)
#include "test_help_windows.moc"
