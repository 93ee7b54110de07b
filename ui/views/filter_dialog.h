#pragma once

#include "ledger/views/views.h"
#include "ui/window/window.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QDialogButtonBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimer;

// "查找与筛选": a small window beside the main window. The list follows as the user types;
// closing the window keeps the filter, 清除筛选 ends it.
class FilterDialog final : public QDialog {
    Q_OBJECT
public:
    explicit FilterDialog(Program& p);
    ~FilterDialog() override;

    // The filter the controls describe.
    LedgerFilter filter() const;
    // Shows the filter in the controls (without applying it again).
    void showFilter(const LedgerFilter& filter);
    // Applies whatever is still waiting for the debounce or the matching thread, at once.
    void applyNow();
    bool isMatching() const { return m_matching.isRunning(); }

    // From this many entries on, matching waits for a pause in the typing and runs on another
    // thread, so the window keeps answering; below it the list follows every keystroke at once.
    qsizetype backgroundFrom = 20000;

    QLineEdit* 关键字编辑框 = nullptr;
    QComboBox* 类别组合框 = nullptr;
    QComboBox* 分类组合框 = nullptr; // 全部, 未分类, then every 大类 and 小类 of 支出 and 收入
    QCheckBox* 起始日期复选框 = nullptr;
    QDateEdit* 起始日期框 = nullptr;
    QCheckBox* 截止日期复选框 = nullptr;
    QDateEdit* 截止日期框 = nullptr;
    QLineEdit* 最小金额编辑框 = nullptr;
    QLineEdit* 最大金额编辑框 = nullptr;
    QPushButton* 清除筛选按钮 = nullptr;
    QPushButton* 关闭按钮 = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The steps of building the window, in the order the constructor takes them.
    QHBoxLayout* buildDateRow(const QDate& today);
    QHBoxLayout* buildAmountRow();
    QDialogButtonBox* buildButtons();
    void connectControls();
    // The 分类 choices as the tree stands, the chosen one kept while it exists.
    void fillCategories();
    // After the tree or the rules changed: the list's filter takes them in.
    void followSetup(const LedgerChange& change);

    void controlsChanged();
    void startMatching();
    void matchingFinished(QList<int>&& numbers, bool current);
    void clearFilter();

    Program m_p;
    QTimer* m_debounce;
    BackgroundPass<QList<int>> m_matching;
    LedgerFilter m_running; // what the thread is matching
    bool m_quiet = false;   // while the controls are set from code
    int m_subscription = 0;
};

// 查看 → 查找与筛选…: shows the one filter window, making it on first use.
void ShowFilterDialog(Program& p);
// Moves a new tool window beside the main window when the screen has room for it there.
void PlaceBesideWindow(QWidget* dialog, const QWidget* window);
