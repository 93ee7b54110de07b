#pragma once

#include "ui/window/window.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The tab 预算: each monthly budget against this month's spending (by the entries' dates, in the
// current calendar month) with a progress bar, the amount and the days left, amber from 80 % and
// red once over; the budgets are set and removed here; the last months' results below.
class BudgetTab final : public QWidget {
    Q_OBJECT
public:
    explicit BudgetTab(Program& p, QWidget* parent = nullptr);

    void refresh();
    void setBudget();    // the chosen category's amount from the boxes (an empty amount removes it)
    void removeBudget(); // the budget of the table's current row
    // The status bar's budget notice, whole, above the table; empty hides it.
    void showNotice(const QString& text);

    // How many months before this one the table of results shows.
    static constexpr int kHistoryMonths = 6;

    QLabel* 本月标签 = nullptr;
    QLabel* 预算提醒标签 = nullptr;     // the budget notice, until dismissed
    QPushButton* 知道了按钮 = nullptr; // dismisses it
    QTableWidget* 预算表 = nullptr;
    QComboBox* 预算分类组合框 = nullptr;
    QLineEdit* 预算金额编辑框 = nullptr;
    QPushButton* 设置预算按钮 = nullptr;
    QPushButton* 删除预算按钮 = nullptr;
    QTableWidget* 往月表 = nullptr;

private:
    void fillCategoryChoices();
    void fillStates();
    void fillHistory();

    Program m_p;
};
