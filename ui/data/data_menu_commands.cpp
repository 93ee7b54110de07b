/*
 * Carries out the data menu's three commands: export the ledger, import a bill file, and restore
 * from a backup. Each command has a thin overload that builds the desktop dialogs and a second
 * overload that takes any DataDialogs. Each command follows a fixed order: ask, check, confirm,
 * then change, and it reports the outcome in a plain message box. Import plans once and writes
 * exactly the plan the preview confirmed. Restore reads the chosen copy before asking, and it
 * refills the list whether or not the change succeeded, as import does.
 */
#include "ui/data/data_menu_commands.h"

#include "ledger/book/book.h"
#include "ledger/exchange/exchange.h"
#include "platform/toolkit/toolkit.h"
#include "ui/data/data_dialogs.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

// Shows already translated text in a plain box with no title.
void tell(Program& p, const QString& text) {
    p.toolkit.messageBox(ShownText::fromTranslated(text), kBoxPlain, {});
}

// True only when OK is pressed; Cancel or closing the box gives false.
bool confirm(Program& p, const ShownText& question) {
    return p.toolkit.messageBox(question, kBoxOkCancelQuestion, UiShown(kConfirmTitle)) ==
           kButtonOk;
}

// The entries of the rows the list shows, oldest first.
QList<LedgerEntry> shownEntries(Program& p) {
    // rowData gives each row's entry number; rows with 0 or less carry no entry and are left out.
    const LedgerListView& list = p.window.list();
    QList<int> numbers;
    numbers.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        if (const int number = list.rowData(row); number > 0)
            numbers.append(number);
    // Sorting by number makes the order independent of how the list is sorted.
    std::sort(numbers.begin(), numbers.end());
    QList<LedgerEntry> entries;
    entries.reserve(numbers.size());
    // Numbers the ledger no longer has are skipped, so the result can be shorter than the number
    // of rows shown.
    for (int number : numbers)
        if (std::optional<LedgerEntry> entry = p.ledger.entry(number))
            entries.append(std::move(*entry));
    return entries;
}

} // namespace

void ExportLedger(Program& p) {
    QtDataDialogs dialogs;
    ExportLedger(p, dialogs);
}

void ExportLedger(Program& p, DataDialogs& dialogs) {
    // A ledger with a password is written out unencrypted, so the user must agree first; a ledger
    // without one is exported without this question.
    if (!p.state.ledgerPassword.isEmpty() && !confirm(p, UiShown(kExportClearQuestion)))
        return;
    DataDialogs::Scope scope = DataDialogs::Scope::All;
    const int shown = p.window.list().rowCount();
    const int all = p.ledger.count();
    // The scope question appears only when the list is filtered: 40 rows shown of 120 asks, while
    // 120 of 120 exports everything without asking.
    if (shown != all) {
        scope = dialogs.exportScope(&p.window, shown, all);
        if (scope == DataDialogs::Scope::Cancelled)
            return;
    }
    const QString path = dialogs.exportFileName(&p.window);
    if (path.isEmpty())
        return;
    ExportFormat format;
    // The extension is checked before any entries are gathered, so a bad name produces no file.
    if (!ExportFormatForPath(path, format)) {
        tell(p, QCoreApplication::translate("DataMenuCommands",
                                            "导出文件名须以 .csv 或 .xlsx 结尾。没有生成任何文件。"));
        return;
    }
    // The entries are gathered before the progress dialog starts, so the export works on a fixed
    // list.
    const QList<LedgerEntry> entries =
        scope == DataDialogs::Scope::Shown ? shownEntries(p) : p.ledger.entries();
    QString error;
    const ExportResult result = dialogs.runExport(&p.window, [&](const ExportProgress& progress) {
        return ExportEntries(entries, path, format, error, progress);
    });
    // error is filled by ExportEntries and is read only on Failed; any other result is reported as
    // cancelled.
    if (result == ExportResult::Done)
        tell(p, QCoreApplication::translate("DataMenuCommands", "已导出 %1 条账目到“%2”。")
                    .arg(entries.size())
                    .arg(QDir::toNativeSeparators(path)));
    else if (result == ExportResult::Failed)
        tell(p, error);
    else
        tell(p, QCoreApplication::translate("DataMenuCommands", "导出已取消，没有生成文件。"));
}

void ImportBills(Program& p) {
    QtDataDialogs dialogs;
    ImportBills(p, dialogs);
}

void ImportBills(Program& p, DataDialogs& dialogs) {
    const QString path = dialogs.importFileName(&p.window);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    ImportSource source;
    QString error;
    // A file that cannot be read stops here, and the ledger is not touched.
    if (!ReadImportFile(path, source, error)) {
        tell(p, error);
        return;
    }
    const QList<LedgerEntry> existing = p.ledger.entries();
    // Planned once: the preview shows this plan and the import writes what it shows.
    ImportOptions options = DefaultImportOptions(source);
    // The ledger's setup replaces the default only when the ledger can supply one.
    if (p.ledger.setupAvailable())
        options.setup = p.ledger.setup();
    // Planning is given the sources of the entries already stored.
    options.existingSources = p.ledger.entrySources();
    ImportPlan plan = PlanImport(source, options, existing);
    // Declining the preview leaves the ledger unchanged.
    if (!dialogs.confirmImport(&p.window, source, existing, plan))
        return;
    // With nothing accepted, only the skipped count is reported and nothing is written.
    if (plan.accepted.isEmpty()) {
        tell(p,
             QCoreApplication::translate("DataMenuCommands", "没有可导入的账目（跳过 %1 条）。账本没有改动。")
                 .arg(plan.skipped.size()));
        return;
    }
    // A plain table that reads wrong may have its columns mixed up: the rest go in only when asked.
    if (!plan.misreadLines.isEmpty() &&
        !confirm(
            p, ShownText::fromTranslated(
                   QCoreApplication::translate(
                       "DataMenuCommands", "有 %n 行读不出金额或收支，这些行不会导入。仍要导入其余 %1 条吗？",
                       nullptr, int(plan.misreadLines.size()))
                       .arg(plan.accepted.size()))))
        return;
    // All of them or none, with the rules the bill's own categories bring, in one transaction,
    // after a copy of the ledger just before it; the ledger tells its listeners either way.
    const LedgerStatus status = p.ledger.import(plan.accepted, BillRulesChange(p.ledger, plan), plan.acceptedSources);
    // The list is refilled before the status is checked, so after a failure it still matches
    // whatever the ledger holds.
    RefillLedgerList(p);
    if (status != LedgerStatus::Ok) {
        TellChangeFailure(p, status);
        return;
    }
    tell(p, QCoreApplication::translate("DataMenuCommands", "已导入 %1 条账目，跳过 %2 条。")
                .arg(plan.accepted.size())
                .arg(plan.skipped.size()));
}

void RestoreFromBackup(Program& p) {
    QtDataDialogs dialogs;
    RestoreFromBackup(p, dialogs);
}

void RestoreFromBackup(Program& p, DataDialogs& dialogs) {
    const QString ledger = ledgerPath(p.state);
    // An empty choice means no backup was picked.
    const QString chosen = dialogs.restoreSource(&p.window, ListBackups(ledger));
    if (chosen.isEmpty())
        return;
    QString password;
    // A password is asked for only when the chosen copy is protected; otherwise an empty password
    // is passed on.
    if (Ledger::isProtected(chosen)) {
        const std::optional<QString> typed = p.toolkit.inputBox(
            QCoreApplication::translate("DataMenuCommands", "这份账本设有密码，请输入它的密码："),
            QCoreApplication::translate("DataMenuCommands", "请输入密码："), true);
        if (!typed)
            return; // 取消: nothing is restored
        password = *typed;
    }
    int count = 0;
    RestoreFailure failure;
    // The copy is opened with the password before the user is asked, which yields the count for
    // the question; a wrong password or an unreadable file stops here.
    if (!InspectLedgerCopy(chosen, password, ledger, count, failure)) {
        tell(p, RestoreFailureText(failure));
        return;
    }
    const QString question =
        QCoreApplication::translate(
            "DataMenuCommands",
            "“%1”中有 %2 条账目。恢复后，当前账本（%3 条）将被它替换；替换前会先备份当前账本。"
            "确定要恢复吗？")
            .arg(QDir::toNativeSeparators(chosen))
            .arg(count)
            .arg(p.ledger.count());
    // The question gives both counts, for example 80 entries in the copy against 120 now.
    if (!confirm(p, ShownText::fromTranslated(question)))
        return;
    RestoreOutcome outcome;
    const bool restored =
        RestoreLedger(p.state, p.ledger, chosen, password, p.toolkit.currentDateTime(), failure, &outcome);
    // The list is refilled whether or not the restore succeeded, as after an import.
    RefillLedgerList(p);
    if (!restored) {
        tell(p, RestoreFailureText(failure));
        return;
    }
    QString text =
        QCoreApplication::translate("DataMenuCommands", "已恢复，账本现有 %1 条账目。").arg(p.ledger.count());
    // The ledger replaced had no password: its kept copy is readable by anyone with the file.
    if (outcome.keptInClear)
        text += QCoreApplication::translate(
                    "DataMenuCommands",
                    "恢复前的账本没有密码，它的副本未加密，保存在“%1”；不再需要时请自行删除。")
                    .arg(QDir::toNativeSeparators(outcome.keptCopy));
    tell(p, text);
}
