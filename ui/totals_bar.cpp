/*
 * Refreshes the status bar from the rows the list shows now. Part 0 gets the row count, and parts
 * 1–3 get the income total, the expense total and their difference, all read from the list's cell
 * texts.
 */
#include "ui/totals_bar.h"

#include "ledger/ledger_entry.h"
#include "ledger/money.h"
#include "platform/conversions.h"
#include "ui/entry_panel.h"
#include "ui/ledger_list.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/status_bar_parts.h"

namespace {

constexpr int kCategoryColumn = columnIndex(LedgerColumn::Category);
constexpr int kReasonColumn = columnIndex(LedgerColumn::Reason);
constexpr int kAmountColumn = columnIndex(LedgerColumn::Amount);

} // namespace

void UpdateTotalsBar(Program& p) {
    const LedgerListView& list = *p.window.超级列表框1;
    StatusBarParts& bar = *p.window.状态条1;

    const int count = list.rowCount();
    bar.setPartText(0, QStringLiteral("当前记录数：") + conv::valueToText(qint64(count)));

    const QString bookkeeping = QString::fromUtf8(kBookkeepingReason);
    const QString income = QString::fromUtf8(kIncome);
    const QString expense = QString::fromUtf8(kExpense);
    // Exact decimal sums: every typed digit counts, rounding only when printed.
    MoneySum incomeTotal;
    MoneySum expenseTotal;
    for (int i = 0; i < count; ++i) {
        // Rows with the bookkeeping reason are left out of both sums, though part 0 still counts
        // them.
        if (list.cellView(i, kReasonColumn) == bookkeeping)
            continue;
        const QStringView category = list.cellView(i, kCategoryColumn);
        // A row in any category other than income or expense adds to neither sum.
        if (category == income)
            incomeTotal.add(list.cellView(i, kAmountColumn));
        else if (category == expense)
            expenseTotal.add(list.cellView(i, kAmountColumn));
    }

    bar.setPartText(1, QStringLiteral("收入总金额：") + incomeTotal.toText());
    bar.setPartText(2, QStringLiteral("支出总金额：") + expenseTotal.toText());
    // The balance is income minus expense, e.g. income 100.50 and expense 30.25 give 70.25, and it
    // is negative when expense is larger.
    bar.setPartText(3, QStringLiteral("收支后余额：") + (incomeTotal - expenseTotal).toText());
}
