#include "tests/support/test_program.h"

#include "ui/list/ledger_list_routines.h"
#include "ui/window/main_window.h"

#include <QTest>

TestRunDirectory::TestRunDirectory(const QString& dir)
    : runDirectory(dir.isEmpty() ? tempDir.path() : dir) {}

TestProgram::TestProgram(const QString& dir)
    : TestRunDirectory(dir), WholeProgram(runDirectory, KeyCost::FastForTests) {}

bool TestProgram::start() {
    if (!WholeProgram::start())
        return false;
    toolkit.shown.clear(); // tests look at what follows start-up
    return true;
}

QString TestProgram::ledgerFile() const {
    return QDir(runDirectory).filePath(QStringLiteral("date/savedat.edb"));
}

bool TestProgram::showWithEntries(const QList<LedgerEntry>& entries) {
    // The entries are as an earlier run left them: no copy of the ledger for them, and this run's
    // first change still takes its own.
    const bool taken = ledger.backupTaken();
    LedgerInternal::skipRunBackup(ledger);
    for (const LedgerEntry& entry : entries)
        if (ledger.append(entry) != LedgerStatus::Ok)
            return false;
    if (!taken)
        LedgerInternal::forgetRunBackup(ledger);
    RefillLedgerList(p);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}
