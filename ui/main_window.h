#pragma once

#include <QMainWindow>
#include <functional>

class ClickableLabel;
class LedgerListView;
class QAction;
class QComboBox;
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
    // The non-modal windows of 查看 (filter, statistics), made on first use.
    ViewWindows& viewWindows();
    std::function<void()> aboutToBeDestroyed;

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
    QMenu* 数据菜单 = nullptr;
    QAction* 导出菜单项 = nullptr;
    QAction* 导入菜单项 = nullptr;
    QAction* 从备份恢复菜单项 = nullptr;
    QAction* 打印菜单项 = nullptr;
    QAction* 导出PDF菜单项 = nullptr;
    QMenu* 帮助菜单 = nullptr;
    QAction* 帮助文档菜单项 = nullptr;
    QAction* 快捷键菜单项 = nullptr;
    QAction* 帮助关于菜单项 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Enter in the entry fields presses 按钮1

private:
    void buildControls();
    void buildMenu();
    void buildHelpMenu();

    ViewWindows* m_viewWindows = nullptr;
};

// Colours as the program writes them, 0x00BBGGRR.
inline constexpr unsigned kColourRed = 255;
inline constexpr unsigned kColourBlack = 0;
inline constexpr unsigned kColourBlue = 0xFF0000;
QColor colourFromBgr(unsigned bgr);
void setTextColour(QWidget* control, unsigned bgr);
unsigned textColour(const QWidget* control);
