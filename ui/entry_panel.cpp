/*
 * Keeps the entry panel in step with the ledger list. LoadCurrentRow copies the current row's
 * date, category, reason, amount and remark into the editors. When no row is current, it calls
 * ResetEntryPanel instead, which sets the current date, no category, an empty amount and a default
 * remark. ApplyCategoryColour paints the amount and the category red for an expense and black
 * otherwise.
 */
#include "ui/entry_panel.h"

#include "ledger/ledger_entry.h"
#include "platform/window_toolkit.h"
#include "ui/ledger_list.h"
#include "ui/main_window.h"
#include "ui/program.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Combo box indices and list column positions the panel reads by.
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
    const int row = w.超级列表框1->currentRow();
    // -1 means no row is current, so the panel is reset instead of reading cells.
    if (row == -1) {
        ResetEntryPanel(p);
        return;
    }
    w.日期框1->setDateTime(EntryDateTime(w.超级列表框1->cell(row, kDateColumn)));
    // Anything but the exact income text counts as an expense, the empty text included.
    const bool income = w.超级列表框1->cell(row, kCategoryColumn) == QString::fromUtf8(kIncome);
    w.收支类别组合框1->setCurrentIndex(income ? kIncomeIndex : kExpenseIndex);
    // Setting the index is not the user's choice, so the colour is applied here.
    ApplyCategoryColour(p);
    w.原因编辑框->setText(w.超级列表框1->cell(row, kReasonColumn));
    w.发生金额编辑框1->setText(w.超级列表框1->cell(row, kAmountColumn));
    w.备注编辑框2->setPlainText(w.超级列表框1->cell(row, kRemarkColumn));
}

void ResetEntryPanel(Program& p) {
    MainWindow& w = p.window;
    w.日期框1->setDateTime(p.toolkit.currentDateTime());
    w.收支类别组合框1->setCurrentIndex(-1);
    w.发生金额编辑框1->setText(QString());
    w.备注编辑框2->setPlainText(QString::fromUtf8("无"));
}

void ApplyCategoryColour(Program& p) {
    MainWindow& w = p.window;
    // Index -1, with nothing chosen as after a reset, counts as not an expense and paints black.
    const unsigned colour = w.收支类别组合框1->currentIndex() == kExpenseIndex ? kColourRed : kColourBlack;
    setTextColour(w.发生金额编辑框1, colour);
    setTextColour(w.收支类别组合框1, colour);
}
