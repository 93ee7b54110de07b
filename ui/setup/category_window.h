#pragma once

#include "ledger/setup/setup.h"
#include "ledger/book/book.h"
#include "ui/window/window.h"

#include <QDialog>

class BudgetTab;
class CategoryTab;
class QLabel;
class QTabWidget;

// "分类与预算": the category tree with its rules and the reasons still 未分类 (tab 分类), and the
// monthly budgets (tab 预算). Non-modal, one at a time; it follows the ledger's change channel,
// so what it shows is what the ledger holds, whoever changed it.
class CategoryWindow final : public QDialog {
    Q_OBJECT
public:
    enum Tab { Categories = 0, Budgets = 1 };

    explicit CategoryWindow(Program& p);
    ~CategoryWindow() override;

    void showTab(Tab tab); // and reads it afresh
    // Reads the ledger again for the shown tab at once (the window otherwise does so once the
    // change's command has returned).
    void refresh();

    QTabWidget* 分类预算选择夹 = nullptr;
    CategoryTab* 分类页 = nullptr;
    BudgetTab* 预算页 = nullptr;
    QLabel* 不可用说明 = nullptr; // why the window cannot be used, while the ledger cannot hold its setup

private:
    void follow(const LedgerChange& change);

    Program m_p;
    int m_subscription = 0;
    bool m_refreshDue = false;
};

// 管理 → 分类… and 管理 → 预算…: the window on that tab, brought forward when open.
void ShowCategoriesWindow(Program& p);
void ShowBudgetsWindow(Program& p);

// Makes an edit of the window: a refused edit is told in words; otherwise the run's backup is
// taken before its first change and the change is written in one transaction, a failure told.
// True when the ledger now holds the edit.
bool ApplySetupEdit(Program& p, QWidget* parent, const CategoryEdit& edit);
// The words for a refused edit.
QString CategoryEditErrorText(CategoryEditError error);
// Ids for new setup rows, from the ledger.
NewSetupId LedgerSetupIds(Program& p);
