#include "app/start_program.h"

#include "app/app_lifecycle.h"
#include "app/event_table.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/window.h"

bool StartProgram(Program& p) {
    // The ledger copies itself before the run's first change; a copy that fails is told once.
    TellBackupFailuresOnce(p.ledger, p.toolkit);
    WireEventTable(p);
    InitialiseMainWindow(p);
    return !p.toolkit.hasEnded();
}
