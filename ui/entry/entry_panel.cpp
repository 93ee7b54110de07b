#include "ui/entry/entry_panel.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QCoreApplication>

namespace {
constexpr int kIncomeIndex = 0;
constexpr int kExpenseIndex = 1;
constexpr int kDateColumn = 0;
constexpr int kCategoryColumn = 1;
constexpr int kReasonColumn = 2;
constexpr int kAmountColumn = 3;
constexpr int kRemarkColumn = 4;
} // namespace

void LoadCurrentRow(Program& p) {
    MainWindow& w = p.window;
    const LedgerListView& list = w.list();
    const int row = list.currentRow();
    if (row == -1) {
        ResetEntryPanel(p);
        return;
    }
    w.setEntryDate(EntryDateTime(list.cell(row, kDateColumn)));
    // Anything but the exact income text counts as an expense, the empty text included.
    const bool income = list.cell(row, kCategoryColumn) == QString::fromUtf8(kIncome);
    w.setCategoryIndex(income ? kIncomeIndex : kExpenseIndex);
    // Setting the index is not the user's choice, so the colour is applied here.
    ApplyCategoryColour(p);
    w.setFieldText(MainWindow::Field::Reason, list.cell(row, kReasonColumn));
    w.setFieldText(MainWindow::Field::Amount, list.cell(row, kAmountColumn));
    w.setFieldText(MainWindow::Field::Remark, list.cell(row, kRemarkColumn));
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
