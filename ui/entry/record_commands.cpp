#include "ui/entry/record_commands.h"
#include <QCoreApplication>

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

namespace {

// The panel as one entry: the date part of the date box, then the four texts as typed.
LedgerEntry panelEntry(const MainWindow& w) {
    using F = MainWindow::Field;
    return LedgerEntry{.date = EntryDateText(w.entryDate()),
                       .category = w.categoryText(),
                       .reason = w.fieldText(F::Reason),
                       .amount = w.fieldText(F::Amount),
                       .remark = w.fieldText(F::Remark)};
}

// The entry of the panel, or false after telling the user why its text cannot be stored as it
// stands; storing a mangled character would silently change the entry.
bool makeEntry(Program& p, LedgerEntry& entry) {
    entry = panelEntry(p.window);
    if (IsStorableEntry(entry))
        return true;
    p.toolkit.messageBox(UiShown(kUnstorableMessage), kBoxPlain, {});
    return false;
}

// The ledger has told its listeners a reset already: whatever part of the change did reach the
// file, the views read it again.
void reportFailure(Program& p, LedgerStatus status) {
    TellChangeFailure(p, status);
}

// How long the note beside an empty field stays, in milliseconds.
constexpr int kMissingNoteMs = 4000;

// The first of the emptiness checks that fails moves the focus there and says, in a note beside
// that field, what is missing: the save is silent otherwise, and a person may not see why
// nothing happened. True when all pass.
bool panelIsComplete(MainWindow& w) {
    using F = MainWindow::Field;
    const struct {
        F field;
        const char* missing;
    } checks[] = {
        {F::Category, QT_TRANSLATE_NOOP("RecordCommands", "请选择收支类别。")},
        {F::Reason, QT_TRANSLATE_NOOP("RecordCommands", "请填写原因。")},
        {F::Amount, QT_TRANSLATE_NOOP("RecordCommands", "请填写金额。")},
        {F::Remark, QT_TRANSLATE_NOOP("RecordCommands", "请填写备注。")},
    };
    for (const auto& check : checks) {
        if (!w.fieldText(check.field).isEmpty())
            continue;
        w.pointOutField(check.field, QCoreApplication::translate("RecordCommands", check.missing),
                        kMissingNoteMs);
        return false;
    }
    return true;
}

} // namespace

void SaveRecord(Program& p) {
    if (!panelIsComplete(p.window))
        return;
    LedgerEntry entry;
    if (!makeEntry(p, entry))
        return;
    // On failure the panel and the list stay as they are, so nothing looks saved that is not.
    // On success the list hears of the new entry from the ledger, as every view does.
    if (const LedgerStatus status = p.ledger.append(entry); status != LedgerStatus::Ok)
        reportFailure(p, status);
}

void ModifyRecord(Program& p) {
    LedgerListView& list = p.window.list();
    const int row = list.currentRow();
    if (row == -1)
        return;
    LedgerEntry entry;
    if (!makeEntry(p, entry))
        return;
    const int number = list.rowData(row);
    if (const LedgerStatus status = p.ledger.modify(number, entry); status != LedgerStatus::Ok)
        reportFailure(p, status);
}

void DeleteCheckedRecords(Program& p) {
    LedgerListView& list = p.window.list();
    // Checked rows leave the list as they are met, from the top; the rows after a removed one
    // move up into its place. The list finds each next checked row without visiting the rest.
    QList<int> noted;
    const LedgerListModel& model = list.ledgerModel();
    for (int row = model.nextCheckedRow(0); row >= 0; row = model.nextCheckedRow(row)) {
        if (const int number = list.rowData(row); number != 0)
            noted.append(number);
        list.removeListRow(row);
    }

    const int answer = p.toolkit.messageBox(UiShown(kDeleteQuestion), kBoxOkCancelQuestion, UiShown(kConfirmTitle));
    if (answer == kButtonOk && !noted.isEmpty()) {
        // One transaction: all of them go, or none does.
        if (const LedgerStatus status = p.ledger.remove(noted); status != LedgerStatus::Ok) {
            reportFailure(p, status);
            RefillLedgerList(p); // what the file holds now is for the file to say
        }
        return;
    }
    // Whatever the answer, the list shows the file again: after Cancel the rows come back.
    ListRestoreRecords(p, noted);
}
