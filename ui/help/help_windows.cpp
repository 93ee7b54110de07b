/*
 * Builds the program's two help dialogs. One is a browser over the help page in the resources,
 * with a find line above it; the other is a read-only two-column table of the keys in kShortcuts.
 * ShowHelpDocument and ShowShortcutTable open them through reuseOrMake, which reuses the main
 * window's kept companion of that type when there is one and otherwise makes and registers a new
 * one. Both dialogs delete themselves on close, and each gets a translated close button from
 * closeButtonBox.
 */
#include "ui/help/help_windows.h"

#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Key, what it does; one line each, in the order a person meets them.
const char* const kShortcuts[][2] = {
    {"Tab / Shift+Tab", QT_TRANSLATE_NOOP("HelpWindows", "在列表、各输入框和按钮之间移动")},
    {"Enter", QT_TRANSLATE_NOOP("HelpWindows", "在单行输入框、日期框或类别框中：保存记录")},
    {QT_TRANSLATE_NOOP("HelpWindows", "↓ / ↑，Enter"),
     QT_TRANSLATE_NOOP(
         "HelpWindows",
         "原因框中：在用过的原因里选一个，Enter 填入；没有选时 Enter 照常保存记录，Esc 关闭提示")},
    {QT_TRANSLATE_NOOP("HelpWindows", "空格"),
     QT_TRANSLATE_NOOP("HelpWindows", "列表中：勾选或取消勾选当前行")},
    {"Delete", QT_TRANSLATE_NOOP("HelpWindows", "列表中：删除钩选数据（先询问）；输入框中：删除字符")},
    {QT_TRANSLATE_NOOP("HelpWindows", "数字键"),
     QT_TRANSLATE_NOOP("HelpWindows", "日期框中：从光标处改写日期")},
    {"F10", QT_TRANSLATE_NOOP("HelpWindows", "打开“功能”菜单")},
    {"Alt", QT_TRANSLATE_NOOP("HelpWindows", "移到菜单栏")},
    {"Ctrl+F", QT_TRANSLATE_NOOP("HelpWindows", "查找与筛选")},
    {"Ctrl+T", QT_TRANSLATE_NOOP("HelpWindows", "收支统计")},
    {"Ctrl+P", QT_TRANSLATE_NOOP("HelpWindows", "打印（主窗口打印列表，收支统计窗口打印所显示的统计）")},
    {"Ctrl+Tab / Ctrl+Shift+Tab", QT_TRANSLATE_NOOP("HelpWindows", "收支统计窗口中：切换按月、按年、按原因")},
    {"F1", QT_TRANSLATE_NOOP("HelpWindows", "帮助文档")},
    {"Ctrl+F", QT_TRANSLATE_NOOP("HelpWindows", "帮助文档窗口中：查找；Enter 下一个，Shift+Enter 上一个")},
    {"Esc", QT_TRANSLATE_NOOP("HelpWindows", "关闭查找与筛选、收支统计和帮助窗口")},
};

// 关闭 in the program's own words, whatever translations the desktop has.
QDialogButtonBox* closeButtonBox(QDialog* window) {
    auto* box = new QDialogButtonBox;
    box->addButton(QCoreApplication::translate("HelpWindows", "关闭"), QDialogButtonBox::RejectRole);
    // Closes rather than only hiding; because both dialogs set WA_DeleteOnClose, the click deletes
    // the window.
    QObject::connect(box, &QDialogButtonBox::rejected, window, &QDialog::close);
    return box;
}

// A new window is made only when the main window keeps no companion of this type; it is parented
// to the main window and handed to keepCompanion. Either way the window is shown, raised and
// activated, so a second request brings the same window forward.
template <typename Window> Window* reuseOrMake(Program& p) {
    auto* window = p.window.companion<Window>();
    if (!window) {
        window = new Window(&p.window);
        p.window.keepCompanion(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

// An English interface loads the English page from the resources; every other language loads the
// Chinese page.
QString HelpDocumentAddress() {
    if (CurrentUiLanguage() == UiLanguage::English)
        return QStringLiteral("qrc:/help/help_en.html");
    return QStringLiteral("qrc:/help/help.html");
}

HelpDocumentWindow::HelpDocumentWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("帮助文档窗口"));
    setWindowTitle(tr("帮助文档"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 640);

    查找编辑框 = named(new QLineEdit, "查找编辑框");
    查找编辑框->setPlaceholderText(tr("在帮助中查找"));
    查找编辑框->setClearButtonEnabled(true);
    auto* previous = new QPushButton(tr("上一个"));
    auto* next = new QPushButton(tr("下一个"));
    // Neither button may become the default, so Enter in the find line reaches returnPressed below
    // instead of clicking a focused button.
    for (QPushButton* b : {previous, next})
        b->setAutoDefault(false);
    查找结果标签 = named(new QLabel, "查找结果标签");
    帮助文档浏览框 = named(new QTextBrowser, "帮助文档浏览框");
    // Links inside the page move within it; addresses outside go to the browser.
    帮助文档浏览框->setOpenExternalLinks(true);
    帮助文档浏览框->setSource(QUrl(HelpDocumentAddress()));
    QDialogButtonBox* close = closeButtonBox(this);

    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(tr("查找："));
    findLabel->setBuddy(查找编辑框);
    findRow->addWidget(findLabel);
    findRow->addWidget(查找编辑框, 1);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(查找结果标签);
    layout->addWidget(帮助文档浏览框, 1);
    layout->addWidget(close);

    connect(next, &QPushButton::clicked, this, [this] { findText(false); });
    connect(previous, &QPushButton::clicked, this, [this] { findText(true); });
    connect(查找编辑框, &QLineEdit::returnPressed, this, [this] { findText(false); });
    // Shift+Return acts only while the find line has the focus, and it searches backwards; the
    // null receiver and slot leave the lambda as its one action.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), 查找编辑框, nullptr, nullptr,
                          Qt::WidgetShortcut),
            &QShortcut::activated, this, [this] { findText(true); });
    // Ctrl+F anywhere in the window brings the focus back to the find line with its text selected,
    // ready to be typed over.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        查找编辑框->setFocus(Qt::ShortcutFocusReason);
        查找编辑框->selectAll();
    });
    查找编辑框->setFocus(Qt::OtherFocusReason);
}

// find searches from the browser's cursor and selects the match, so each call continues from the
// last one; pressing Enter three times walks through the first three matches.
bool HelpDocumentWindow::findText(bool backwards) {
    const QString text = 查找编辑框->text();
    查找结果标签->clear();
    // An empty search changes nothing and leaves no note.
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (帮助文档浏览框->find(text, flags))
        return true;
    // Past the end (or the start): go round once.
    QTextCursor from = 帮助文档浏览框->textCursor();
    // A forward search restarts from the start of the page and a backward search from its end;
    // there is only one more try, so a missing text cannot loop.
    from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    帮助文档浏览框->setTextCursor(from);
    if (帮助文档浏览框->find(text, flags))
        return true;
    查找结果标签->setText(tr("帮助中找不到“%1”。").arg(text));
    return false;
}

ShortcutTableWindow::ShortcutTableWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("快捷键窗口"));
    setWindowTitle(tr("快捷键"));
    setAttribute(Qt::WA_DeleteOnClose);
    // One table row per kShortcuts entry; column 0 holds the key and column 1 what it does.
    const int rows = int(std::size(kShortcuts));
    快捷键表格 = named(new QTableWidget(rows, 2), "快捷键表格");
    快捷键表格->setHorizontalHeaderLabels({tr("按键"), tr("作用")});
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 2; ++column)
            快捷键表格->setItem(
                row, column,
                new QTableWidgetItem(QCoreApplication::translate("HelpWindows", kShortcuts[row][column])));
    快捷键表格->setEditTriggers(QAbstractItemView::NoEditTriggers);
    快捷键表格->verticalHeader()->hide();
    快捷键表格->horizontalHeader()->setStretchLastSection(true);
    // The key column fits its widest text, and the stretched last column takes the rest.
    快捷键表格->resizeColumnToContents(0);
    快捷键表格->setAccessibleName(tr("快捷键"));
    QDialogButtonBox* close = closeButtonBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(快捷键表格, 1);
    layout->addWidget(close);
    resize(620, 460);
}

void ShowHelpDocument(Program& p) {
    reuseOrMake<HelpDocumentWindow>(p);
}

void ShowShortcutTable(Program& p) {
    reuseOrMake<ShortcutTableWindow>(p);
}
