#include "ui/totals_bar.h"

#include "platform/conversions.h"
#include "ui/entry_panel.h"
#include "ui/ledger_list.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/status_bar_parts.h"

namespace {

// Rows with this reason are bookkeeping notes, not money moving, and stay out of the totals.
constexpr char kBookkeepingReason[] = "记帐";

constexpr int kCategoryColumn = 1;
constexpr int kReasonColumn = 2;
constexpr int kAmountColumn = 3;

} // namespace

void UpdateTotalsBar(Program& p) {
    const LedgerListView& list = *p.window.超级列表框1;
    StatusBarParts& bar = *p.window.状态条1;

    const int count = list.rowCount();
    bar.setPartText(0, QStringLiteral("当前记录数：") + conv::valueToText(qint64(count)));

    const QString bookkeeping = QString::fromUtf8(kBookkeepingReason);
    const QString income = QString::fromUtf8(kIncome);
    const QString expense = QString::fromUtf8(kExpense);
    double incomeTotal = 0.0;
    double expenseTotal = 0.0;
    for (int i = 0; i < count; ++i) {
        if (list.cellView(i, kReasonColumn) == bookkeeping)
            continue;
        const QStringView category = list.cellView(i, kCategoryColumn);
        if (category == income)
            incomeTotal += conv::textToNumber(list.cellView(i, kAmountColumn));
        else if (category == expense)
            expenseTotal += conv::textToNumber(list.cellView(i, kAmountColumn));
    }

    bar.setPartText(1, QStringLiteral("收入总金额：") + conv::valueToText(incomeTotal));
    bar.setPartText(2, QStringLiteral("支出总金额：") + conv::valueToText(expenseTotal));
    bar.setPartText(3, QStringLiteral("收支后余额：") + conv::valueToText(incomeTotal - expenseTotal));
}
