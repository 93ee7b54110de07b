#include "tests/support/test_program.h"

#include "ui/app_lifecycle.h"
#include "ui/event_table.h"

TestProgram::TestProgram(const QString& dir) : runDirectory(dir.isEmpty() ? tempDir.path() : dir) {}

bool TestProgram::start() {
    WireEventTable(p);
    InitialiseMainWindow(p);
    if (toolkit.hasEnded())
        return false;
    toolkit.shown.clear(); // tests look at what follows start-up
    return true;
}

QString TestProgram::ledgerFile() const {
    return QDir(runDirectory).filePath(QStringLiteral("date/savedat.edb"));
}
