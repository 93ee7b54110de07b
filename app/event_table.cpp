#include "app/event_table.h"

#include "app/app_lifecycle.h"
#include "ui/setup/setup.h"
#include "ui/data/data.h"
#include "ui/entry/entry.h"
#include "ui/views/views.h"
#include "ui/help/help.h"
#include "ui/window/window.h"
#include "ui/list/list.h"


namespace {

using Routine = void (*)(Program&);

// Each handler keeps its own copy of the Program: it only holds references, and the caller's
// copy may be gone before the window is.
void on(Program& p, MainWindow::Command command, Routine routine) {
    p.window.onCommand(command, [own = Program(p), routine]() mutable { routine(own); });
}

// The password command works on the ledger alone.
void passwordSettings(Program& p) {
    PasswordSettings(p.state, p.ledger, p.toolkit);
}

} // namespace

void WireEventTable(Program& p) {
    MainWindow& w = p.window;
    // The window's created event is run by start-up itself: InitialiseMainWindow.
    w.mayClose = [own = Program(p)]() mutable { return ConfirmWindowClose(own); };
    w.aboutToBeDestroyed = [own = Program(p)]() mutable { CloseLedgerOnDestroy(own); };
    w.sizeChanged = [own = Program(p)]() mutable { RelayoutMainWindow(own); };
    w.activated = [own = Program(p)]() mutable { CheckLedgerFileOnFocus(own); };
    // The window has had its size since it was made: lay it out for that size now, before
    // start-up fits the list's columns to the list's width.
    RelayoutMainWindow(p);

    using Command = MainWindow::Command;
    on(p, Command::CurrentRowChanged, LoadCurrentRow);
    on(p, Command::CategoryChosen, ApplyCategoryColour);
    on(p, Command::Save, SaveRecord);
    on(p, Command::Modify, ModifyRecord);
    on(p, Command::DeleteChecked, DeleteCheckedRecords);
    on(p, Command::Password, passwordSettings);
    on(p, Command::About, ShowAboutBox);
    on(p, Command::Exit, ExitProgram);
    on(p, Command::FindAndFilter, ShowFilterDialog);
    on(p, Command::Statistics, ShowStatisticsWindow);
    on(p, Command::RestoreDefaultOrder, RestoreDefaultListOrder);
    on(p, Command::Export, ExportLedger);
    on(p, Command::Import, ImportBills);
    on(p, Command::Restore, RestoreFromBackup);
    on(p, Command::Print, PrintLedgerList);
    on(p, Command::ExportPdf, ExportLedgerListPdf);
    on(p, Command::HelpDocument, ShowHelpDocument);
    on(p, Command::Shortcuts, ShowShortcutTable);
    on(p, Command::SupportPage, OpenSupportPage);
    on(p, Command::Categories, ShowCategoriesWindow);
    on(p, Command::Budgets, ShowBudgetsWindow);
    on(p, Command::Recurring, ShowRecurringWindow);
    on(p, Command::ChooseChinese, ChooseChineseInterface);
    on(p, Command::ChooseEnglish, ChooseEnglishInterface);
    ListFollowsLedger(p);
    BudgetNoticeFollowsLedger(p);
    AttachReasonCompletion(p);
}

void RelayoutMainWindow(Program& p) {
    p.window.fitControlsToWidth();
}
