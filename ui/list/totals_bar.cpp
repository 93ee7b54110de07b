#include "ui/list/totals_bar.h"

#include "ledger/book/book.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/window/window.h"

#include <QCoreApplication>

void UpdateTotalsBar(Program& p) {
    const LedgerListView& list = p.window.list();
    StatusBarParts& bar = p.window.statusParts();

    const int count = list.rowCount();
    bar.setPartText(0, QCoreApplication::translate("TotalsBar", "当前记录数：") + QString::number(count));

    // The list keeps the exact decimal sums of its income and expense cells (rows with the
    // bookkeeping reason left out) as rows come and go, so this costs the same for any count.
    const MoneySum& incomeTotal = list.ledgerModel().incomeTotal();
    const MoneySum& expenseTotal = list.ledgerModel().expenseTotal();
    bar.setPartText(1, QCoreApplication::translate("TotalsBar", "收入总金额：") + incomeTotal.toText());
    bar.setPartText(2, QCoreApplication::translate("TotalsBar", "支出总金额：") + expenseTotal.toText());
    bar.setPartText(3, QCoreApplication::translate("TotalsBar", "收支后余额：") +
                           (incomeTotal - expenseTotal).toText());
}
