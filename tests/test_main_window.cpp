/*
 * Checks the main window of the ledger program with Qt Test: where each named control sits and
 * what it says, how the window starts, the bundled picture, icon and page, the status bar, the
 * menus, keyboard handling, the amount box's input checks, text colours, Tab order, accessibility,
 * and closing and destroying. Each test builds its own TestProgram. Some call start() before
 * showing, which lays out and fills the window. Others leave it unstarted to check the window
 * exactly as constructed, so the expected geometry differs between the two kinds (x 8 and width
 * 776 unstarted, x 10 and width outer minus 30 after start). The helpers in the anonymous
 * namespace show the window, set its outer size, measure control positions, step Tab focus, walk
 * the accessible tree and send committed input-method text.
 */
#include "tests/support/test_program.h"
#include "tests/support/controls.h"
#include "ui/window/clickable_label.h"
#include "ui/list/ledger_list.h"
#include "ui/window/status_bar_parts.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Shows the window as start-up does and waits until it is on screen and has the keyboard.
void showAndActivate(MainWindow& window) {
    window.show();
    window.activateWindow();
    // A failing QVERIFY here returns only from this helper. The failure is still recorded for the
    // test, but the caller keeps running.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Sets the window's outer size, frame included.
void resizeOuter(MainWindow& window, QSize outer) {
    // The frame size minus the widget size is the thickness of the decorations, which is taken off
    // the wanted outer size. For example, if the frame adds 6x28, an outer size of 905x700 resizes
    // the widget to 899x672.
    window.resize(outer - (window.frameGeometry().size() - window.size()));
    // Lets the resize be processed, so that frameGeometry reflects it before the comparison below.
    QApplication::processEvents();
    QCOMPARE(window.frameGeometry().size(), outer);
}

// Where a control lies relative to the tab control, or to the client area for the window's own.
QRect placeOf(MainWindow& window, QWidget* w) {
    // The tab widget itself does not count as on the tab. It is measured from the central widget
    // like the other top-level controls.
    const bool onTab = w != control<QTabWidget>(window, "选择夹1") && control<QTabWidget>(window, "选择夹1")->isAncestorOf(w);
    // The cast gives both branches of the conditional the same QWidget* type.
    QWidget* origin = onTab ? static_cast<QWidget*>(control<QTabWidget>(window, "选择夹1")) : window.centralWidget();
    // Maps the control's top-left corner into the origin's coordinates and keeps its own size,
    // giving the same rectangle form as the _data rows.
    return QRect(w->mapTo(origin, QPoint(0, 0)), w->size());
}

// Presses Tab until the focus leaves the current control (the date box steps through its
// year, month and day first), and returns the control that has it then.
QWidget* tabOnce(QWidget* from) {
    // Stops as soon as focus moves, or after five presses, so a control that keeps focus cannot
    // loop forever. The caller then sees the same widget come back.
    for (int presses = 0; presses < 5 && QApplication::focusWidget() == from; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget();
}

// Reads every element below the interface as a screen reader does, keeping the names and values
// it would speak; the rest is asked too, since a reader asks for it and it must answer.
void readAccessible(QAccessibleInterface* face, QStringList& names, int depth = 0) {
    // The depth limit bounds the recursion, so an unexpectedly deep tree cannot run away.
    if (!face || !face->isValid() || depth > 30)
        return;
    // Empty names and values are appended too. Callers only test contains() for particular
    // strings, so empty entries and duplicates do no harm.
    names << face->text(QAccessible::Name) << face->text(QAccessible::Value);
    face->text(QAccessible::Description);
    face->role();
    face->state();
    face->rect();
    // Table cells are visited through the table interface as well as through the children, so a
    // cell reachable both ways may be read twice.
    if (QAccessibleTableInterface* table = face->tableInterface()) {
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                readAccessible(table->cellAt(row, column), names, depth + 1);
    }
    for (int i = 0; i < face->childCount(); ++i)
        readAccessible(face->child(i), names, depth + 1);
}

// Delivers the text as one committed input-method event rather than as key presses. The receiving
// editor handles the whole string at once, as it would after typing with a Chinese input method.
void typeChinese(QWidget* w, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Each slot ending in _data supplies rows to the slot of the same name without the suffix, and
// QtTest runs that slot once per row.
class TestMainWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlsHaveTheirPlaceSizeAndText_data();
    void controlsHaveTheirPlaceSizeAndText();
    void windowAndControlsStartAsDesigned();
    void pictureIconAndPagesAreBundled();
    void statusBarRunsAlongTheBottomEdge();
    void menuHoldsSixCommandsAndOneSeparator();
    void menuOpensFromTheKeyboard();
    void relayoutFitsListAndTabToTheWidth_data();
    void relayoutFitsListAndTabToTheWidth();
    void heightChangeKeepsHeights();
    void amountBoxTakesOnlyDecimalNumbers_data();
    void amountBoxTakesOnlyDecimalNumbers();
    void amountBoxRefusesOtherScriptsDigits();
    void textColourUsesBgrOrder_data();
    void textColourUsesBgrOrder();
    void startPutsFocusOnReason();
    void enterInEntryFieldsPressesSave_data();
    void enterInEntryFieldsPressesSave();
    void enterSavesTheTypedEntry();
    void tabVisitsTheFocusableControlsInOrder();
    void labelsNameTheirControls_data();
    void labelsNameTheirControls();
    void accessibleTreeReadsWithRowsShown();
    void closeAsksAndStaysOnCancel();
    void destroyHookRunsWhileControlsExist();
};

// Runs once before every other slot, so all tests see a Chinese (China) default locale for
// anything that formats or parses with the default locale.
void TestMainWindow::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

// Each row gives a control's object name, its expected rectangle as placeOf measures it, and a
// text. The text is compared for labels whose expected text is non-empty and for every button.
void TestMainWindow::controlsHaveTheirPlaceSizeAndText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text"); // labels and buttons only

    // The name serves both as the row's tag and as the value fetched into "name".
    const auto row = [](const char* name, QRect place, const char* text = "") {
        QTest::newRow(name) << QString::fromUtf8(name) << place << QString::fromUtf8(text);
    };
    row("超级列表框1", {8, 8, 776, 272});
    row("选择夹1", {8, 288, 784, 232});
    row("标签3", {23, 48, 72, 16}, "发生时间：");
    row("日期框1", {103, 43, 107, 21});
    row("标签2", {40, 78, 40, 16}, "原 因：");
    row("原因编辑框", {104, 75, 112, 22});
    row("标签1", {23, 115, 64, 16}, "收支类别：");
    row("收支类别组合框1", {103, 110, 112, 20});
    row("标签4", {23, 144, 64, 24}, "发生金额：");
    row("发生金额编辑框1", {103, 149, 112, 20});
    row("标签5", {247, 42, 40, 16}, "备注：");
    row("备注编辑框2", {247, 64, 225, 104});
    row("按钮4", {487, 30, 80, 26}, "密码设置");
    row("按钮3", {487, 62, 80, 26}, "修改记录");
    row("按钮2", {487, 94, 80, 26}, "删除钩选数据");
    row("按钮1", {487, 126, 80, 26}, "保存记录");
    row("按钮5", {487, 158, 80, 26}, "使用帮助");
    row("图片框1", {584, 24, 192, 200});
    row("标签6", {8, 200, 560, 24}, "");
    // The top of 552 is only a lower bound. The test moves it down when the client area is taller.
    row("超文本浏览框1", {368, 552, 88, 48});
}

void TestMainWindow::controlsHaveTheirPlaceSizeAndText() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    TestProgram tp; // not started: no relayout has run yet
    showAndActivate(tp.window);
    QWidget* w = tp.window.findChild<QWidget*>(name);
    QVERIFY(w);
    // The web view lies under the status bar however tall the menu bar makes the client area.
    if (w == control<QTextBrowser>(tp.window, "超文本浏览框1"))
        place.moveTop(std::max(place.top(), tp.window.centralWidget()->height() - 20));
    QCOMPARE(placeOf(tp.window, w), place);
    QVERIFY(w->isVisible());
    // Labels with an empty expected text, such as 标签6, skip the text comparison and are checked
    // only for place and visibility.
    if (auto* label = qobject_cast<QLabel*>(w); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
    // Buttons are always compared on text and must start enabled.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), text);
        QVERIFY(button->isEnabled());
    }
    // Controls of the tab area lie on its only page.
    if (w != control<QTabWidget>(tp.window, "选择夹1") && control<QTabWidget>(tp.window, "选择夹1")->isAncestorOf(w))
        QVERIFY(control<QTabWidget>(tp.window, "选择夹1")->widget(0)->isAncestorOf(w));
}

void TestMainWindow::windowAndControlsStartAsDesigned() {
    TestProgram tp;
    MainWindow& w = tp.window;
    showAndActivate(w);

    QCOMPARE(w.windowTitle(), QString("[Velmora]Orvandel"));
    // 805x598 is the outer size the other tests use as the designed size.
    QCOMPARE(w.frameGeometry().size(), QSize(805, 598));
    QVERIFY(!w.windowIcon().isNull());

    // Every member is the control of its own name.
    const QList<std::pair<const char*, QObject*>> members{{"超级列表框1", &w.list()},
                                                          {"选择夹1", control<QTabWidget>(w, "选择夹1")},
                                                          {"标签1", control<QLabel>(w, "标签1")},
                                                          {"标签2", control<QLabel>(w, "标签2")},
                                                          {"标签3", control<QLabel>(w, "标签3")},
                                                          {"标签4", control<QLabel>(w, "标签4")},
                                                          {"标签5", control<QLabel>(w, "标签5")},
                                                          {"标签6", control<ClickableLabel>(w, "标签6")},
                                                          {"日期框1", control<QDateTimeEdit>(w, "日期框1")},
                                                          {"原因编辑框", control<QLineEdit>(w, "原因编辑框")},
                                                          {"收支类别组合框1", control<QComboBox>(w, "收支类别组合框1")},
                                                          {"发生金额编辑框1", control<QLineEdit>(w, "发生金额编辑框1")},
                                                          {"备注编辑框2", control<QPlainTextEdit>(w, "备注编辑框2")},
                                                          {"按钮1", control<QPushButton>(w, "按钮1")},
                                                          {"按钮2", control<QPushButton>(w, "按钮2")},
                                                          {"按钮3", control<QPushButton>(w, "按钮3")},
                                                          {"按钮4", control<QPushButton>(w, "按钮4")},
                                                          {"按钮5", control<QPushButton>(w, "按钮5")},
                                                          {"图片框1", control<ClickableLabel>(w, "图片框1")},
                                                          {"状态条1", &w.statusParts()},
                                                          {"超文本浏览框1", control<QTextBrowser>(w, "超文本浏览框1")},
                                                          {"超级菜单1", control<QMenuBar>(w, "超级菜单1")}};
    for (const auto& [name, member] : members) {
        // A null lookup fails with the control's name as the message.
        QVERIFY2(member, name);
        QCOMPARE(member->objectName(), QString::fromUtf8(name));
    }

    QCOMPARE(control<QTabWidget>(w, "选择夹1")->count(), 1);
    QCOMPARE(control<QTabWidget>(w, "选择夹1")->tabText(0), QString("数据录入"));
    // With start() not called, the list has neither columns nor rows, and currentRow reports -1.
    QCOMPARE(w.list().columnCount(), 0);
    QCOMPARE(w.list().rowCount(), 0);
    QCOMPARE(w.list().currentRow(), -1);

    QCOMPARE(control<QDateTimeEdit>(w, "日期框1")->displayFormat(), QString("yyyy-MM-dd"));
    QVERIFY(control<QDateTimeEdit>(w, "日期框1")->calendarPopup());
    QVERIFY(control<QDateTimeEdit>(w, "日期框1")->dateTime().isValid());

    QVERIFY(control<QLineEdit>(w, "原因编辑框")->text().isEmpty());
    QVERIFY(!control<QComboBox>(w, "收支类别组合框1")->isEditable());
    QCOMPARE(control<QComboBox>(w, "收支类别组合框1")->count(), 2);
    QCOMPARE(control<QComboBox>(w, "收支类别组合框1")->itemText(0), QString("收入"));
    QCOMPARE(control<QComboBox>(w, "收支类别组合框1")->itemText(1), QString("支出"));
    // No category is chosen at first, so the user has to pick 收入 or 支出.
    QCOMPARE(control<QComboBox>(w, "收支类别组合框1")->currentIndex(), -1);
    QVERIFY(control<QLineEdit>(w, "发生金额编辑框1")->text().isEmpty());
    QVERIFY(control<QLineEdit>(w, "发生金额编辑框1")->validator());
    QCOMPARE(control<QPlainTextEdit>(w, "备注编辑框2")->toPlainText(), QString("暂无备注。"));
    QCOMPARE(control<QPlainTextEdit>(w, "备注编辑框2")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Only the save button is the default, which is why Return in an entry field presses 按钮1 in
    // enterInEntryFieldsPressesSave.
    QVERIFY(control<QPushButton>(w, "按钮1")->isDefault());
    for (QPushButton* other : {control<QPushButton>(w, "按钮2"), control<QPushButton>(w, "按钮3"), control<QPushButton>(w, "按钮4"), control<QPushButton>(w, "按钮5")})
        QVERIFY(!other->isDefault());

    QVERIFY(!control<ClickableLabel>(w, "图片框1")->pixmap().isNull());
    QCOMPARE(control<ClickableLabel>(w, "图片框1")->cursor().shape(), Qt::PointingHandCursor);

    QCOMPARE(control<ClickableLabel>(w, "标签6")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(control<ClickableLabel>(w, "标签6")->font().weight(), QFont::Bold);
    QCOMPARE(control<ClickableLabel>(w, "标签6")->font().pixelSize(), 12);
    QCOMPARE(control<ClickableLabel>(w, "标签6")->font().families().value(0), QString("宋体"));
    // The palette colour and the stored BGR value must agree. textColourUsesBgrOrder maps
    // kColourBlue to QColor(0, 0, 255).
    QCOMPARE(control<ClickableLabel>(w, "标签6")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(textColour(control<ClickableLabel>(w, "标签6")), kColourBlue);

    // The fifth part starts empty. It is where a filter summary appears once a filter is on.
    const QStringList partTexts{"当前记录数：", "收入总金额：", "支出总金额：", "收支后余额：", ""};
    QCOMPARE(w.statusParts().partCount(), 5);
    for (int part = 0; part < 5; ++part)
        QCOMPARE(w.statusParts().partText(part), partTexts[part]);

    // The web view shows a page bundled with the program, so nothing is fetched at start-up.
    const QUrl page = control<QTextBrowser>(w, "超文本浏览框1")->source();
    // A qrc scheme means the page comes from the compiled-in resources.
    QCOMPARE(page.scheme(), QString("qrc"));
    // Prefixing ':' turns the URL's path into a resource file path; for example,
    // qrc:/pages/webview.html becomes ":/pages/webview.html".
    QFile bundled(':' + page.path());
    QVERIFY(bundled.open(QIODevice::ReadOnly));
    // Parsing the same HTML into a QTextDocument compares the two on plain text, so differences in
    // markup rendering do not matter.
    QTextDocument expected;
    expected.setHtml(QString::fromUtf8(bundled.readAll()));
    QVERIFY(control<QTextBrowser>(w, "超文本浏览框1")->toPlainText().contains("Orvandel"));
    QCOMPARE(control<QTextBrowser>(w, "超文本浏览框1")->toPlainText(), expected.toPlainText());
}

void TestMainWindow::pictureIconAndPagesAreBundled() {
    const QImage picture(":/images/picture.gif");
    QCOMPARE(picture.size(), QSize(200, 200));
    const QImage icon(":/images/icon.png");
    QCOMPARE(icon.size(), QSize(16, 16));
    // QImage::colorCount is 0 for images without a colour table, so this requires an indexed icon
    // with at most 256 entries.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 256);

    QFile page(":/pages/webview.html");
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // Nothing on the page reaches out to the network.
    QVERIFY(!html.contains("http:") && !html.contains("https:") && !html.contains("src="));
}

void TestMainWindow::statusBarRunsAlongTheBottomEdge() {
    TestProgram tp;
    StatusBarParts& bar = tp.window.statusParts();
    // Before any layout the bar already lies at y 520 across 799 pixels.
    QCOMPARE(bar.geometry(), QRect(0, 520, 799, 20)); // as made, before any layout

    showAndActivate(tp.window);
    // Covers the designed size, one larger and one smaller, to show the bar follows the client
    // area both ways.
    for (const QSize outer : {QSize(805, 598), QSize(905, 700), QSize(705, 560)}) {
        resizeOuter(tp.window, outer);
        const QWidget* client = tp.window.centralWidget();
        QCOMPARE(bar.geometry(), QRect(0, client->height() - 20, client->width(), 20));
        // Four parts of 160 each end at x 640, where the fifth part starts.
        for (int part = 0; part < 4; ++part)
            QCOMPARE(bar.part(part)->width(), 160);
        // The fifth part takes the rest; with a bar 799 wide it spans x 640 to 798.
        QCOMPARE(bar.part(4)->geometry().right(), bar.width() - 1);
        QCOMPARE(bar.part(4)->x(), 640);
        // Not a pixel of the web view shows above the bar.
        QVERIFY(control<QTextBrowser>(tp.window, "超文本浏览框1")->y() >= bar.y());
    }
    // It lies over the web view, which sits at the bottom edge out of sight, and hides it.
    QVERIFY(bar.autoFillBackground());
    const QWidget* client = tp.window.centralWidget();
    // Siblings later in the children list are painted above earlier ones, and raise() moves a
    // widget to the end. A higher index for the bar therefore puts it over the browser.
    QVERIFY(client->children().indexOf(&bar) > client->children().indexOf(control<QTextBrowser>(tp.window, "超文本浏览框1")));
}

void TestMainWindow::menuHoldsSixCommandsAndOneSeparator() {
    TestProgram tp;
    MainWindow& w = tp.window;
    QCOMPARE(w.menuBar(), control<QMenuBar>(w, "超级菜单1"));
    const QList<QAction*> top = control<QMenuBar>(w, "超级菜单1")->actions();
    // 功能 comes first; 查看 and 数据 follow it.
    QVERIFY(top.size() >= 3);
    QCOMPARE(top[0]->text(), QString("功能"));
    QCOMPARE(top[0]->menu(), control<QMenu>(w, "功能菜单"));
    QCOMPARE(top[1]->text(), QString("查看"));
    QCOMPARE(top[1]->menu(), control<QMenu>(w, "查看菜单"));
    QCOMPARE(top[2]->text(), QString("数据"));
    QCOMPARE(top[2]->menu(), control<QMenu>(w, "数据菜单"));
    const QList<QAction*> views = control<QMenu>(w, "查看菜单")->actions();
    // The 查看 menu holds exactly these four entries, in this order, with the language submenu last.
    QCOMPARE(views, (QList<QAction*>{control<QAction>(w, "查找与筛选菜单项"), control<QAction>(w, "收支统计菜单项"), control<QAction>(w, "恢复默认顺序菜单项"),
                                     control<QMenu>(w, "语言菜单")->menuAction()}));
    QCOMPARE(views[3]->text(), QString("语言 / Language"));
    QCOMPARE(views[2]->text(), QString("恢复默认顺序"));
    QCOMPARE(views[0]->text(), QString("查找与筛选…"));
    QCOMPARE(views[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(views[1]->text(), QString("收支统计…"));
    QCOMPARE(views[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

    const QList<QAction*> items = control<QMenu>(w, "功能菜单")->actions();
    const QStringList expected{"密码设置", "修改记录", "删除钩选数据", "保存记录", "", "关于", "退出"};
    QCOMPARE(items.size(), expected.size());
    for (int i = 0; i < items.size(); ++i) {
        // Only index 4 is a separator. Its text is empty, which matches the "" in the expected
        // list.
        QCOMPARE(items[i]->isSeparator(), i == 4);
        QCOMPARE(items[i]->text(), expected[i]);
        // Unlike 查找与筛选 and 收支统计 in the 查看 menu, the function menu items carry no shortcuts.
        QVERIFY(items[i]->shortcut().isEmpty());
        QVERIFY(!items[i]->isCheckable());
        QVERIFY(items[i]->isEnabled());
    }
    // The separator has no named member, so items[4] stands for itself in the comparison.
    const QList<QAction*> members{control<QAction>(w, "密码设置菜单项"), control<QAction>(w, "修改记录菜单项"), control<QAction>(w, "删除钩选数据菜单项"), control<QAction>(w, "保存记录菜单项"),
                                  items[4],         control<QAction>(w, "关于菜单项"),     control<QAction>(w, "退出菜单项")};
    QCOMPARE(items, members);
}

void TestMainWindow::menuOpensFromTheKeyboard() {
    TestProgram tp;
    showAndActivate(tp.window);
    control<QLineEdit>(tp.window, "原因编辑框")->setFocus();
    // F10 pressed in a text field must open the first menu, 功能.
    QTest::keyClick(control<QLineEdit>(tp.window, "原因编辑框"), Qt::Key_F10);
    QTRY_VERIFY(control<QMenu>(tp.window, "功能菜单")->isVisible());
    QTest::keyClick(control<QMenu>(tp.window, "功能菜单"), Qt::Key_Escape);
    QTRY_VERIFY(!control<QMenu>(tp.window, "功能菜单")->isVisible());

    // Alt on its own moves to the menu bar, as on a Windows desktop; Return then opens the menu.
    control<QLineEdit>(tp.window, "原因编辑框")->setFocus();
    // A lone Alt key event carries AltModifier, as a real Alt press reports it.
    QTest::keyClick(control<QLineEdit>(tp.window, "原因编辑框"), Qt::Key_Alt, Qt::AltModifier);
    QTRY_COMPARE(control<QMenuBar>(tp.window, "超级菜单1")->activeAction(), control<QMenu>(tp.window, "功能菜单")->menuAction());
    // Return on the active menu bar entry opens its menu.
    QTest::keyClick(control<QMenuBar>(tp.window, "超级菜单1"), Qt::Key_Return);
    QTRY_VERIFY(control<QMenu>(tp.window, "功能菜单")->isVisible());
    QTest::keyClick(control<QMenu>(tp.window, "功能菜单"), Qt::Key_Escape);
}

void TestMainWindow::relayoutFitsListAndTabToTheWidth_data() {
    QTest::addColumn<int>("outerWidth");
    QTest::newRow("designed 805") << 805;
    QTest::newRow("wider 905") << 905;
    QTest::newRow("narrower 705") << 705;
}

void TestMainWindow::relayoutFitsListAndTabToTheWidth() {
    QFETCH(int, outerWidth);
    TestProgram tp;
    QVERIFY(tp.start());
    MainWindow& w = tp.window;
    showAndActivate(w);
    // Records the browser's geometry and the save button's place inside the tab widget after
    // start, to prove later that the resize moves neither.
    const QRect webView = control<QTextBrowser>(w, "超文本浏览框1")->geometry();
    const QPoint saveButton = control<QPushButton>(w, "按钮1")->mapTo(control<QTabWidget>(w, "选择夹1"), QPoint(0, 0));

    resizeOuter(w, QSize(outerWidth, 598));
    // After start the list sits at x 10 with a width of outer minus 30. For example, 905 gives 875
    // and 805 gives 775, the width heightChangeKeepsHeights expects.
    QCOMPARE(w.list().geometry(), QRect(10, 8, outerWidth - 30, 272));
    QCOMPARE(control<QTabWidget>(w, "选择夹1")->geometry(), QRect(10, 288, outerWidth - 30, 232));
    // Nothing else moves.
    QCOMPARE(control<QTextBrowser>(w, "超文本浏览框1")->geometry(), webView);
    QCOMPARE(control<QPushButton>(w, "按钮1")->mapTo(control<QTabWidget>(w, "选择夹1"), QPoint(0, 0)), saveButton);
}

void TestMainWindow::heightChangeKeepsHeights() {
    TestProgram tp;
    QVERIFY(tp.start());
    MainWindow& w = tp.window;
    // Laid out for its size already before it shows, so the columns are fitted to the final width.
    QCOMPARE(w.list().geometry(), QRect(10, 8, 775, 272));
    showAndActivate(w);
    // Only the height grows, to 720. The list and tab heights of 272 and 232 must stay the same.
    resizeOuter(w, QSize(805, 720));
    QCOMPARE(w.list().geometry(), QRect(10, 8, 775, 272));
    QCOMPARE(control<QTabWidget>(w, "选择夹1")->geometry(), QRect(10, 288, 775, 232));
}

// Each character is typed as its own key, so a refused character is dropped and the ones after it
// are still judged. That is why "1e5" becomes "15" and "1.2.3" becomes "1.23".
void TestMainWindow::amountBoxTakesOnlyDecimalNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("decimal") << "12.5"
                             << "12.5";
    QTest::newRow("negative") << "-3"
                              << "-3";
    QTest::newRow("exponent") << "1e5"
                              << "15";
    QTest::newRow("point on the way") << "3."
                                      << "3.";
    QTest::newRow("group separator") << "1,000"
                                     << "1000";
    QTest::newRow("second minus") << "--1"
                                  << "-1";
    QTest::newRow("second point") << "1.2.3"
                                  << "1.23";
    QTest::newRow("blank") << " 7"
                           << "7";
    QTest::newRow("plus sign") << "+4"
                               << "4";
}

void TestMainWindow::amountBoxTakesOnlyDecimalNumbers() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TestProgram tp;
    showAndActivate(tp.window);
    QLineEdit* amount = control<QLineEdit>(tp.window, "发生金额编辑框1");
    amount->setFocus();
    // Every intermediate text passes through the validator, so "3." has to be kept as an
    // unfinished number.
    QTest::keyClicks(amount, typed);
    QCOMPARE(amount->text(), shown);
}

void TestMainWindow::amountBoxRefusesOtherScriptsDigits() {
    TestProgram tp;
    showAndActivate(tp.window);
    QLineEdit* amount = control<QLineEdit>(tp.window, "发生金额编辑框1");
    amount->setFocus();
    // Full-width digits and a Chinese numeral arrive as committed input-method text, and both must
    // be refused.
    typeChinese(amount, "１２");
    typeChinese(amount, "五");
    QCOMPARE(amount->text(), QString());
    // ASCII digits sent the same way are accepted, so the refusal depends on the characters, not
    // on the input path.
    typeChinese(amount, "42");
    QCOMPARE(amount->text(), QString("42"));
}

void TestMainWindow::textColourUsesBgrOrder_data() {
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red 255") << uint(kColourRed) << QColor(255, 0, 0);
    QTest::newRow("black 0") << uint(kColourBlack) << QColor(0, 0, 0);
    QTest::newRow("blue 0xFF0000") << uint(kColourBlue) << QColor(0, 0, 255);
    // In BGR order the low byte is red, so 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    QTest::newRow("mixed 0x336699") << 0x336699u << QColor(0x99, 0x66, 0x33);
}

void TestMainWindow::textColourUsesBgrOrder() {
    QFETCH(uint, bgr);
    QFETCH(QColor, colour);
    // Checks the pure conversion first, then its use on a line edit and a combo box.
    QCOMPARE(colourFromBgr(bgr), colour);
    TestProgram tp;
    for (QWidget* w : QList<QWidget*>{control<QLineEdit>(tp.window, "发生金额编辑框1"), control<QComboBox>(tp.window, "收支类别组合框1")}) {
        setTextColour(w, bgr);
        // The stored value reads back unchanged through textColour.
        QCOMPARE(textColour(w), bgr);
        // The colour must reach all three text roles of the Active group, since different widgets
        // paint their text with different roles.
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            QCOMPARE(w->palette().color(QPalette::Active, role), colour);
    }
}

void TestMainWindow::startPutsFocusOnReason() {
    TestProgram tp;
    QVERIFY(tp.start()); // before the window shows, as start-up runs it
    showAndActivate(tp.window);
    // QTRY_COMPARE retries, since focus may arrive through events after the window activates.
    QTRY_COMPARE(QApplication::focusWidget(), control<QLineEdit>(tp.window, "原因编辑框"));
}

void TestMainWindow::enterInEntryFieldsPressesSave_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // "presses" is the number of clicks 按钮1 must emit for one key press.
    QTest::addColumn<int>("presses");
    QTest::newRow("reason, Return") << "原因编辑框" << int(Qt::Key_Return) << 1;
    QTest::newRow("reason, keypad Enter") << "原因编辑框" << int(Qt::Key_Enter) << 1;
    QTest::newRow("amount") << "发生金额编辑框1" << int(Qt::Key_Return) << 1;
    QTest::newRow("date box") << "日期框1" << int(Qt::Key_Return) << 1;
    QTest::newRow("category") << "收支类别组合框1" << int(Qt::Key_Return) << 1;
    // In the remark box, Return adds a new line instead of saving.
    QTest::newRow("remark keeps its line break") << "备注编辑框2" << int(Qt::Key_Return) << 0;
    QTest::newRow("list") << "超级列表框1" << int(Qt::Key_Return) << 0;
    // A focused button handles Return itself. 按钮5 clicks, and 按钮1 does not.
    QTest::newRow("focused button presses itself") << "按钮5" << int(Qt::Key_Return) << 0;
}

void TestMainWindow::enterInEntryFieldsPressesSave() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, presses);
    TestProgram tp; // not wired: only the button is watched
    showAndActivate(tp.window);
    QWidget* w = tp.window.findChild<QWidget*>(field);
    QVERIFY(w);
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
    QSignalSpy saves(control<QPushButton>(tp.window, "按钮1"), &QPushButton::clicked);
    QSignalSpy abouts(control<QPushButton>(tp.window, "按钮5"), &QPushButton::clicked);
    // Keypad Enter is sent with KeypadModifier, as a real keypad key reports it.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // The key goes to the widget that actually holds focus, which may not be w itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(saves.count(), presses);
    // 按钮5 may click only in the row where it is the focused control.
    QCOMPARE(abouts.count(), w == control<QPushButton>(tp.window, "按钮5") ? 1 : 0);
}

void TestMainWindow::enterSavesTheTypedEntry() {
    TestProgram tp;
    QVERIFY(tp.start());
    MainWindow& w = tp.window;
    showAndActivate(w);
    control<QLineEdit>(w, "原因编辑框")->setFocus();
    // The reason is committed as input-method text, as Chinese typing would deliver it.
    typeChinese(control<QLineEdit>(w, "原因编辑框"), "午饭");
    control<QComboBox>(w, "收支类别组合框1")->setFocus();
    // Starting from no selection (-1), two Down presses end on index 1, which the next line checks
    // is 支出.
    QTest::keyClick(control<QComboBox>(w, "收支类别组合框1"), Qt::Key_Down);
    QTest::keyClick(control<QComboBox>(w, "收支类别组合框1"), Qt::Key_Down);
    QCOMPARE(control<QComboBox>(w, "收支类别组合框1")->currentText(), QString("支出"));
    control<QLineEdit>(w, "发生金额编辑框1")->setFocus();
    QTest::keyClicks(control<QLineEdit>(w, "发生金额编辑框1"), "25.50");
    // Return in the amount field saves through the default button, with no click on 按钮1.
    QTest::keyClick(control<QLineEdit>(w, "发生金额编辑框1"), Qt::Key_Return);

    QCOMPARE(w.list().rowCount(), 1);
    QCOMPARE(w.list().cell(0, 1), QString("支出"));
    QCOMPARE(w.list().cell(0, 2), QString("午饭"));
    // The amount shows as typed, "25.50", trailing zero included.
    QCOMPARE(w.list().cell(0, 3), QString("25.50"));
    // The untouched remark box still holds its starting text, which is saved as the entry's
    // remark.
    QCOMPARE(w.list().cell(0, 4), QString("暂无备注。"));
}

void TestMainWindow::tabVisitsTheFocusableControlsInOrder() {
    TestProgram tp;
    MainWindow& w = tp.window;
    showAndActivate(w);
    w.list().setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&w.list()));
    // The list comes last, so the Tab cycle is shown to wrap back to where it began.
    const QList<QWidget*> order{control<QDateTimeEdit>(w, "日期框1"),     control<QLineEdit>(w, "原因编辑框"), control<QComboBox>(w, "收支类别组合框1"), control<QLineEdit>(w, "发生金额编辑框1"),
                                control<QPlainTextEdit>(w, "备注编辑框2"), control<QPushButton>(w, "按钮4"),      control<QPushButton>(w, "按钮3"),           control<QPushButton>(w, "按钮2"),
                                control<QPushButton>(w, "按钮1"),       control<QPushButton>(w, "按钮5"),      control<QTextBrowser>(w, "超文本浏览框1"),   &w.list()};
    for (QWidget* next : order) {
        QWidget* reached = tabOnce(QApplication::focusWidget());
        // Reaching a child of the expected control also counts, for controls whose focus lands on
        // an inner widget.
        QVERIFY2(reached == next || next->isAncestorOf(reached), qPrintable(next->objectName()));
    }
    // Each control listed here must refuse focus, which keeps it out of the Tab cycle checked
    // above.
    const QList<QWidget*> unfocusable{control<QLabel>(w, "标签1"), control<ClickableLabel>(w, "标签6"), control<ClickableLabel>(w, "图片框1"), control<QTabWidget>(w, "选择夹1"), control<QTabWidget>(w, "选择夹1")->tabBar(), &w.statusParts()};
    for (QWidget* still : unfocusable)
        QCOMPARE(still->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::labelsNameTheirControls_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("date") << "标签3"
                          << "日期框1"
                          << "发生时间";
    QTest::newRow("reason") << "标签2"
                            << "原因编辑框"
                            << "原因";
    QTest::newRow("category") << "标签1"
                              << "收支类别组合框1"
                              << "收支类别";
    QTest::newRow("amount") << "标签4"
                            << "发生金额编辑框1"
                            << "发生金额";
    QTest::newRow("remark") << "标签5"
                            << "备注编辑框2"
                            << "备注";
    // Rows with an empty label check only the accessible name, since no label names these
    // controls.
    QTest::newRow("list") << ""
                          << "超级列表框1"
                          << "收支记录列表";
    QTest::newRow("picture") << ""
                             << "图片框1"
                             << "使用帮助图片";
    QTest::newRow("web view") << ""
                              << "超文本浏览框1"
                              << "程序简介";
}

void TestMainWindow::labelsNameTheirControls() {
    QFETCH(QString, label);
    QFETCH(QString, control);
    QFETCH(QString, accessibleName);
    TestProgram tp;
    QWidget* w = tp.window.findChild<QWidget*>(control);
    QVERIFY(w);
    if (!label.isEmpty())
        QCOMPARE(tp.window.findChild<QLabel*>(label)->buddy(), w);
    QCOMPARE(w->accessibleName(), accessibleName);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    QVERIFY(face);
    // The accessible interface must speak the same name the widget holds.
    QCOMPARE(face->text(QAccessible::Name), accessibleName);
}

void TestMainWindow::accessibleTreeReadsWithRowsShown() {
    TestProgram tp;
    QVERIFY(tp.start());
    MainWindow& w = tp.window;
    showAndActivate(w);
    // Turns accessibility on so the interfaces are built and report. It is turned off at the end,
    // so later tests do not run with it on.
    QAccessible::setActive(true);
    // Saves 午饭 first and then 工资, both as index 1, 支出. The list shows the newest first, so row 0
    // is 工资.
    for (const char* reason : {"午饭", "工资"}) {
        control<QDateTimeEdit>(w, "日期框1")->setDateTime(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
        control<QLineEdit>(w, "原因编辑框")->setText(reason);
        control<QComboBox>(w, "收支类别组合框1")->setCurrentIndex(1);
        control<QLineEdit>(w, "发生金额编辑框1")->setText("12");
        control<QPushButton>(w, "按钮1")->click();
    }
    QCOMPARE(w.list().rowCount(), 2);
    w.list().setChecked(0, true);
    w.list().setCurrentRow(1);

    // The list as a table: its columns by the field names, and each row's cells as shown.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&w.list());
    QVERIFY(list && list->tableInterface());
    QAccessibleTableInterface* table = list->tableInterface();
    const QStringList columns{"发生时间", "收支类别", "原因", "金额", "备注"};
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->rowCount(), 2);
    const QList<QStringList> rows{{"2026-12-13", "支出", "工资", "12", "暂无备注。"},
                                  {"2026-12-13", "支出", "午饭", "12", "暂无备注。"}};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(table->columnDescription(column), columns[column]);
        for (int row = 0; row < 2; ++row) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), rows[row][column]);
        }
    }
    // The check box of a row and the current row are told too.
    QVERIFY(table->cellAt(0, 0)->state().checkable);
    QVERIFY(table->cellAt(0, 0)->state().checked);
    QVERIFY(!table->cellAt(1, 0)->state().checked);
    // The current row, 1, shows as selected in its cells, and row 0 does not.
    QVERIFY(table->cellAt(1, 2)->state().selected);
    QVERIFY(!table->cellAt(0, 2)->state().selected);

    // The whole window reads, and what it speaks holds the list, the controls and the totals.
    QStringList names;
    readAccessible(QAccessible::queryAccessibleInterface(&w), names);
    // rows[1] is the 午饭 row. "当前记录数：2" comes from the status bar, so the walk must reach it as
    // well as the list and the entry controls.
    for (const QString& expected : columns + rows[1] +
                                       QStringList{"收支记录列表", "原因", "保存记录", "当前记录数：2"})
        QVERIFY2(names.contains(expected), qPrintable(expected));
    QAccessible::setActive(false);
}

void TestMainWindow::closeAsksAndStaysOnCancel() {
    TestProgram tp;
    QVERIFY(tp.start());
    showAndActivate(tp.window);
    const int dialogsBefore = tp.toolkit.shown.size();
    // The stubbed toolkit answers the close question with this queued value, and the window must
    // then stay open.
    tp.toolkit.buttonAnswers = {1};
    // close() returns false when the close event is ignored.
    QVERIFY(!tp.window.close());
    QVERIFY(tp.window.isVisible());
    QCOMPARE(tp.toolkit.shown.size(), dialogsBefore + 1);
    // Exactly one new box appears, and it uses the OK/Cancel question flags.
    QCOMPARE(tp.toolkit.shown.last().flags, kBoxOkCancelQuestion);
    QVERIFY(!tp.toolkit.hasEnded());
}

void TestMainWindow::destroyHookRunsWhileControlsExist() {
    // Created with new and deleted by hand, so the point at which destruction starts is under the
    // test's control.
    auto* window = new MainWindow;
    window->list().appendColumn("a", 10);
    window->list().appendRow(1);
    int rowsSeen = -1;
    int rowChanges = 0;
    // The hook reads the list's row count while the window is going down. Seeing 1 shows the list
    // and its row still exist when the hook runs.
    window->aboutToBeDestroyed = [window, &rowsSeen] { rowsSeen = window->list().rowCount(); };
    // The window is the connection's context, so the lambda is disconnected once the window is
    // destroyed.
    QObject::connect(&window->list(), &LedgerListView::currentRowChanged, window,
                     [&rowChanges] { ++rowChanges; });
    window->list().setCurrentRow(0);
    QCOMPARE(rowChanges, 1);
    delete window;
    QCOMPARE(rowsSeen, 1);
    // Teardown must not report a change of current row, even though the list loses its row.
    QCOMPARE(rowChanges, 1); // nothing runs on a window that is going down
}

// QTEST_MAIN creates the application and runs the slots. The .moc include supplies the meta-object
// code for the Q_OBJECT class in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
