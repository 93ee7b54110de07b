#include "ui/record_commands.h"

#include "ledger/app_state.h"
#include "ledger/ledger.h"
#include "ledger/ledger_backup.h"
#include "ledger/ledger_store.h"
#include "platform/conversions.h"
#include "platform/record_file_engine.h"
#include "platform/window_toolkit.h"
#include "ui/ledger_list.h"
#include "ui/ledger_list_model.h"
#include "ui/ledger_list_routines.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/ui_texts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

namespace {

QString categoryText(const QComboBox* combo) {
    const int index = combo->currentIndex();
    return index < 0 ? QString() : combo->itemText(index);
}

// The panel as one record: the date part of the date box as text, then the four texts as typed.
QStringList panelTexts(const MainWindow& w) {
    return {conv::valueToText(conv::datePart(w.日期框1->dateTime())), categoryText(w.收支类别组合框1),
            w.原因编辑框->text(), w.发生金额编辑框1->text(), w.备注编辑框2->toPlainText()};
}

// Makes the byte strings of the record, or tells the user why the text cannot be stored as it
// stands; storing a mangled character would silently change the entry.
bool makeRecord(Program& p, RecordValues& values) {
    const QStringList texts = panelTexts(p.window);
    values.clear();
    for (const QString& text : texts) {
        if (!conv::isStorableText(text)) {
            p.toolkit.messageBox(QString::fromUtf8("输入的内容中含有无法保存的字符，请删除后再试。本次操作没有保存。"),
                                 kBoxPlain, QString());
            return false;
        }
        values.append(conv::textToBytes(text));
    }
    return true;
}

void reportFailure(Program& p) {
    p.toolkit.messageBox(EngineFailureMessage(p.engine, ledgerPath(p.state)), kBoxPlain, QString());
    // Whatever part of the change did reach the file, the views read it again.
    p.ledger.changes().reset();
}

// How long the note beside an empty field stays, in milliseconds.
constexpr int kMissingNoteMs = 4000;

// The first of the emptiness checks that fails moves the focus there and says, in a note beside
// that field, what is missing: the save is silent otherwise, and a person may not see why
// nothing happened. True when all pass.
bool panelIsComplete(MainWindow& w) {
    const struct {
        QWidget* field;
        bool empty;
        const char* missing;
    } checks[] = {
        {w.收支类别组合框1, categoryText(w.收支类别组合框1).isEmpty(), "请选择收支类别。"},
        {w.原因编辑框, w.原因编辑框->text().isEmpty(), "请填写原因。"},
        {w.发生金额编辑框1, w.发生金额编辑框1->text().isEmpty(), "请填写金额。"},
        {w.备注编辑框2, w.备注编辑框2->toPlainText().isEmpty(), "请填写备注。"},
    };
    for (const auto& check : checks) {
        if (!check.empty)
            continue;
        check.field->setFocus(Qt::OtherFocusReason);
        const QPoint below = check.field->mapToGlobal(QPoint(0, check.field->height()));
        QToolTip::showText(below, QString::fromUtf8(check.missing), check.field, QRect(), kMissingNoteMs);
        return false;
    }
    return true;
}

// Before the run's first change, a copy of the ledger as it stands. Skipped while no ledger is
// open: the change itself then fails and says so, and a backup message would only add noise.
void backUpFirst(Program& p) {
    BackupBeforeFirstChange(p.state.backup, p.engine, p.toolkit, p.toolkit.currentDateTime());
}

} // namespace

void SaveRecord(Program& p) {
    if (!panelIsComplete(p.window))
        return;
    RecordValues values;
    if (!makeRecord(p, values))
        return;
    backUpFirst(p);
    // On failure the panel and the list stay as they are, so nothing looks saved that is not.
    if (!p.engine.appendRecord(values)) {
        reportFailure(p);
        return;
    }
    p.ledger.changes().appended(p.engine.recordCount(), EntryFromValues(values));
}

void ModifyRecord(Program& p) {
    LedgerListView& list = *p.window.超级列表框1;
    const int row = list.currentRow();
    if (row == -1)
        return;
    RecordValues values;
    if (!makeRecord(p, values))
        return;
    backUpFirst(p);
    const int number = list.rowData(row);
    const std::optional<LedgerEntry> before = p.ledger.entry(number);
    if (!p.engine.goToRecord(number) || !p.engine.writeRecord(values)) {
        reportFailure(p);
        return;
    }
    p.ledger.changes().modified(number, before.value_or(LedgerEntry()), EntryFromValues(values));
}

void DeleteCheckedRecords(Program& p) {
    LedgerListView& list = *p.window.超级列表框1;
    // Checked rows leave the list as they are met, from the top; the rows after a removed one
    // move up into its place. The list finds each next checked row without visiting the rest.
    QList<int> noted;
    const LedgerListModel& model = list.ledgerModel();
    for (int row = model.nextCheckedRow(0); row >= 0; row = model.nextCheckedRow(row)) {
        if (const int number = list.rowData(row); number != 0)
            noted.append(number);
        list.removeListRow(row);
    }

    const int answer = p.toolkit.messageBox(QString::fromUtf8(kDeleteQuestion), kBoxOkCancelQuestion,
                                            QString::fromUtf8(kConfirmTitle));
    if (answer == kButtonOk && !noted.isEmpty()) {
        backUpFirst(p);
        // The marks live in memory; the purge deletes exactly them in one transaction. Should a
        // mark fail, none is kept and nothing is deleted.
        bool ok = true;
        for (int number : noted) {
            ok = p.engine.goToRecord(number) && p.engine.markDeleted();
            if (!ok)
                break;
        }
        if (!ok)
            p.engine.unmarkAll(); // none of this delete's marks may outlive it
        if (!ok || !p.engine.purgeDeleted()) {
            reportFailure(p);
            p.ledger.changes().reset();
            RefillLedgerList(p); // what the file holds now is for the file to say
            return;
        }
        p.ledger.changes().removed(noted);
        return;
    }
    // Whatever the answer, the list shows the file again: after Cancel the rows come back.
    ListRestoreRecords(p, noted);
}
