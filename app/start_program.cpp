#include "app/start_program.h"

#include "app/app_lifecycle.h"
#include "app/event_table.h"
#include "platform/toolkit/toolkit.h"

bool StartProgram(Program& p) {
    WireEventTable(p);
    InitialiseMainWindow(p);
    return !p.toolkit.hasEnded();
}
