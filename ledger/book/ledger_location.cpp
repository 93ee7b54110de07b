#include "ledger/book/ledger_location.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifndef ORVANDEL_BINDIR
#define ORVANDEL_BINDIR "bin"
#endif
#ifndef ORVANDEL_BIN_TO_DATA
#define ORVANDEL_BIN_TO_DATA "../share/orvandel"
#endif

namespace {

const char kLedgerFolderName[] = "date";
const char kLedgerFileName[] = "savedat.edb";

QString clean(const QString& path) {
    return QDir::cleanPath(path);
}

QString childOf(const QString& folder, const char* name) {
    return clean(QDir(folder).filePath(QString::fromUtf8(name)));
}

// The folder a new ledger would be made in: its date folder when that exists already, since
// that is where the writes go, otherwise the folder that would receive the date folder.
bool canKeepLedgerIn(const QString& folder, const FolderProbe& probe) {
    const QString dateFolder = childOf(folder, kLedgerFolderName);
    if (probe.isFolder(dateFolder))
        return probe.canCreateFilesIn(dateFolder);
    return probe.canCreateFilesIn(folder);
}

// Makes one missing folder readable by its owner only.
bool makePrivateFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makePrivateFolder(parent))
        return false;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
           QFileInfo(path).isDir();
}

} // namespace

bool FolderProbe::isFolder(const QString& path) const {
    return QFileInfo(path).isDir();
}

bool FolderProbe::canCreateFilesIn(const QString& path) const {
    if (!QFileInfo(path).isDir())
        return false;
    QTemporaryFile trial(QDir(path).filePath(QStringLiteral(".orvandel-write-test-XXXXXX")));
    return trial.open(); // removed again when it goes out of scope
}

QString InstalledDataFolder(const QString& programFolder, const FolderProbe& probe) {
    const QString program = clean(programFolder);
    const QString binName = QFileInfo(QStringLiteral(ORVANDEL_BINDIR)).fileName();
    if (QFileInfo(program).fileName() != binName)
        return QString();
    const QString data = clean(QDir(program).filePath(QStringLiteral(ORVANDEL_BIN_TO_DATA)));
    return probe.isFolder(data) ? data : QString();
}

QString HelpPageFile(const QString& programFolder, const FolderProbe& probe) {
    const QString installed = InstalledDataFolder(programFolder, probe);
    return QDir(installed.isEmpty() ? programFolder : installed).filePath(QStringLiteral("help.html"));
}

LedgerLocation ChooseLedgerLocation(const QString& programFolder, const QString& userDataFolder,
                                    const QString& chosenFolder, const FolderProbe& probe) {
    if (!chosenFolder.isEmpty())
        return {LedgerPlace::ChosenFolder, clean(chosenFolder)};
    const bool installed = !InstalledDataFolder(programFolder, probe).isEmpty();
    // Without a user data folder there is nowhere better; the program's own folder then gives
    // the clearest message when it cannot be written.
    if (userDataFolder.isEmpty() || (!installed && canKeepLedgerIn(programFolder, probe)))
        return {LedgerPlace::BesideProgram, programFolder};
    return {LedgerPlace::UserDataFolder, clean(userDataFolder)};
}

bool PrepareLedgerFolder(const LedgerLocation& location) {
    // The program's own folder keeps its behaviour: the ledger store makes the date folder there.
    if (location.place == LedgerPlace::BesideProgram)
        return true;
    return makePrivateFolder(childOf(location.folder, kLedgerFolderName));
}

QString LedgerFilePath(const LedgerLocation& location) {
    return QDir::toNativeSeparators(clean(
        QDir(childOf(location.folder, kLedgerFolderName)).filePath(QString::fromUtf8(kLedgerFileName))));
}
