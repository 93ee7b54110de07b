#pragma once

#include "ledger/book/book.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class ClickableLabel;
class LedgerListView;
class QAction;
class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
class QTabWidget;
class QTextBrowser;
class StatusBarParts;
class ViewWindows;
enum class UiLanguage;
namespace mainwindow_parts {
class ClientArea;
class TabPage;
} // namespace mainwindow_parts

// The program's only window. It builds its controls in code; the members and the objectNames
// are the controls' names. Behaviour lives in plain routines wired up by WireEventTable.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Hooks for the window's own events, set by the event table.
    std::function<bool()> mayClose;    // true lets the window close
    std::function<void()> sizeChanged;
    std::function<void()> activated; // the window gained the focus (run after the event)
    // The non-modal windows of 查看 (filter, statistics), made on first use.
    ViewWindows& viewWindows();
    std::function<void()> aboutToBeDestroyed;

    // The commands the window offers through its buttons, menu items, keys and links; the event
    // table says which routine each runs. Several controls may give the same command.
    enum class Command {
        Save, Modify, DeleteChecked, Password, About, Exit, FindAndFilter, Statistics, RestoreDefaultOrder, Export,
        Import,
        Restore, Print, ExportPdf, HelpDocument, Shortcuts, SupportPage,
        Categories, Budgets, Recurring, // 管理: what the ledger holds besides its entries
        ChooseChinese, ChooseEnglish,   // 查看 → 语言 / Language: the language of the next start
        CurrentRowChanged, // the list's current row changed
        CategoryChosen,    // the user chose an item of the category box (not a change by a routine)
    };
    void onCommand(Command command, std::function<void()> handler);

    // The ledger list and the status bar, which the routines fill.
    LedgerListView& list() const { return *超级列表框1; }
    StatusBarParts& statusParts() const { return *状态条1; }

    // The entry panel's fields: the entry's own.
    using Field = LedgerColumn;
    QDateTime entryDate() const;
    void setEntryDate(const QDateTime& when);
    int categoryIndex() const; // -1 when nothing is chosen
    void setCategoryIndex(int index);
    // The chosen item's stored text (收入 or 支出); empty when nothing is chosen.
    QString categoryText() const;
    // The reason, amount and remark texts as typed.
    QString fieldText(Field field) const;
    void setFieldText(Field field, const QString& text);
    // The amount and the category box in the colour of the category (0x00BBGGRR).
    void setCategoryColour(unsigned bgr);
    void focusField(Field field);
    // The reason box itself, for its completion.
    QLineEdit* reasonBox() const { return 原因编辑框; }
    // Moves the focus to the field and says beside it, for ms milliseconds, what it lacks.
    void pointOutField(Field field, const QString& note, int ms);
    // Checks the language the next start will use in 查看 → 语言 / Language.
    void showNextStartLanguage(UiLanguage language);
    // Lays the list and the tab control out across the window's width.
    void fitControlsToWidth();

    // The window's non-modal companions (help, filter, statistics, ...): at most one of each kind,
    // known while it exists, so a second call brings the open one forward instead of a copy.
    template <typename Window> Window* companion() const {
        return qobject_cast<Window*>(m_companions.value(&Window::staticMetaObject).data());
    }
    void keepCompanion(QWidget* window) { m_companions.insert(window->metaObject(), window); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Enter in the entry fields presses 按钮1

private:
    QWidget* fieldWidget(Field field) const;
    void buildControls();
    void placeEntryFields(mainwindow_parts::TabPage* page);
    void placeEntryButtons(mainwindow_parts::TabPage* page);
    void placeHelpPictureAndNotice(mainwindow_parts::TabPage* page);
    void placeBrowserAndStatusBar(mainwindow_parts::ClientArea* client);
    void setEntryTabOrder();
    void buildMenu();
    void buildHelpMenu();
    void buildLanguageMenu();

    QHash<const QMetaObject*, QPointer<QWidget>> m_companions;

    // The controls; their names are the objectNames.
    LedgerListView* 超级列表框1 = nullptr;
    QTabWidget* 选择夹1 = nullptr;
    QLabel* 标签1 = nullptr;
    QLabel* 标签2 = nullptr;
    QLabel* 标签3 = nullptr;
    QLabel* 标签4 = nullptr;
    QLabel* 标签5 = nullptr;
    ClickableLabel* 标签6 = nullptr;
    QDateTimeEdit* 日期框1 = nullptr;
    QLineEdit* 原因编辑框 = nullptr;
    QComboBox* 收支类别组合框1 = nullptr;
    QLineEdit* 发生金额编辑框1 = nullptr;
    QPlainTextEdit* 备注编辑框2 = nullptr;
    QPushButton* 按钮1 = nullptr;
    QPushButton* 按钮2 = nullptr;
    QPushButton* 按钮3 = nullptr;
    QPushButton* 按钮4 = nullptr;
    QPushButton* 按钮5 = nullptr;
    ClickableLabel* 图片框1 = nullptr;
    StatusBarParts* 状态条1 = nullptr;
    QTextBrowser* 超文本浏览框1 = nullptr;
    QMenuBar* 超级菜单1 = nullptr;
    QShortcut* 列表删除键 = nullptr; // Delete while the list has the focus

    QMenu* 功能菜单 = nullptr;
    QAction* 密码设置菜单项 = nullptr;
    QAction* 修改记录菜单项 = nullptr;
    QAction* 删除钩选数据菜单项 = nullptr;
    QAction* 保存记录菜单项 = nullptr;
    QAction* 关于菜单项 = nullptr;
    QAction* 退出菜单项 = nullptr;

    QMenu* 查看菜单 = nullptr;
    QAction* 查找与筛选菜单项 = nullptr;
    QAction* 收支统计菜单项 = nullptr;
    QAction* 恢复默认顺序菜单项 = nullptr; // the list back to newest first after a sort
    QMenu* 语言菜单 = nullptr;
    QAction* 中文菜单项 = nullptr;
    QAction* 英文菜单项 = nullptr;
    QMenu* 数据菜单 = nullptr;
    QAction* 导出菜单项 = nullptr;
    QAction* 导入菜单项 = nullptr;
    QAction* 从备份恢复菜单项 = nullptr;
    QAction* 打印菜单项 = nullptr;
    QAction* 导出PDF菜单项 = nullptr;
    QMenu* 管理菜单 = nullptr;
    QAction* 分类菜单项 = nullptr;
    QAction* 预算菜单项 = nullptr;
    QAction* 定期记账菜单项 = nullptr;
    QMenu* 帮助菜单 = nullptr;
    QAction* 帮助文档菜单项 = nullptr;
    QAction* 快捷键菜单项 = nullptr;
    QAction* 帮助关于菜单项 = nullptr;


    ViewWindows* m_viewWindows = nullptr;
};

// Colours as the program writes them, 0x00BBGGRR.
inline constexpr unsigned kColourRed = 255;
inline constexpr unsigned kColourBlack = 0;
inline constexpr unsigned kColourBlue = 0xFF0000;
QColor colourFromBgr(unsigned bgr);
void setTextColour(QWidget* control, unsigned bgr);
unsigned textColour(const QWidget* control);
