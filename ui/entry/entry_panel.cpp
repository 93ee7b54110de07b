#include "ui/entry/entry_panel.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QCoreApplication>

namespace {
constexpr int kIncomeIndex = 0;
constexpr int kExpenseIndex = 1;
} // namespace

void LoadCurrentRow(Program& p) {
    MainWindow& w = p.window;
    const LedgerListView& list = w.list();
    const int row = list.currentRow();
    if (row == -1) {
        ResetEntryPanel(p);
        return;
    }
    w.setEntryDate(EntryDateTime(list.cell(row, columnIndex(LedgerColumn::Date))));
    // Anything but the exact income text counts as an expense, the empty text included.
    const bool income = list.cell(row, columnIndex(LedgerColumn::Category)) == QString::fromUtf8(kIncome);
    w.setCategoryIndex(income ? kIncomeIndex : kExpenseIndex);
    // Setting the index is not the user's choice, so the colour is applied here.
    ApplyCategoryColour(p);
    // The typed fields as the list shows them, each from its own column.
    for (const EntryField& field : EntryFields())
        if (field.column != LedgerColumn::Date && field.column != LedgerColumn::Category)
            w.setFieldText(field.column, list.cell(row, columnIndex(field.column)));
}

void ResetEntryPanel(Program& p) {
    MainWindow& w = p.window;
    w.setEntryDate(p.toolkit.currentDateTime());
    w.setCategoryIndex(-1);
    w.setFieldText(MainWindow::Field::Amount, QString());
    w.setFieldText(MainWindow::Field::Remark, QCoreApplication::translate("EntryPanel", "无"));
}

void ApplyCategoryColour(Program& p) {
    MainWindow& w = p.window;
    w.setCategoryColour(w.categoryIndex() == kExpenseIndex ? kColourRed : kColourBlack);
}
