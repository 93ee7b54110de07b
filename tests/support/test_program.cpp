#include "tests/support/test_program.h"

TestRunDirectory::TestRunDirectory(const QString& dir)
    : runDirectory(dir.isEmpty() ? tempDir.path() : dir) {}

TestProgram::TestProgram(const QString& dir)
    : TestRunDirectory(dir), WholeProgram(runDirectory, KeyDerivationCost::fastForTests()) {}

bool TestProgram::start() {
    if (!WholeProgram::start())
        return false;
    toolkit.shown.clear(); // tests look at what follows start-up
    return true;
}

QString TestProgram::ledgerFile() const {
    return QDir(runDirectory).filePath(QStringLiteral("date/savedat.edb"));
}
