#pragma once

#include <QString>

// Where the ledger lives. A copy of the program in a folder of its own (a folder on a USB stick,
// an unpacked archive) keeps its ledger beside it, in date/savedat.edb, as it always has. An
// installed copy, or one whose folder cannot be written, keeps it in the user's data folder
// instead, and a folder chosen on the command line beats both.

// What the choice needs to know about the file system. The real one asks the disk; tests hand
// in their own, since a test running as root can write everywhere.
class FolderProbe {
public:
    virtual ~FolderProbe() = default;
    virtual bool isFolder(const QString& path) const;
    // True when a new file can be made in the folder: tried for real, because permission bits
    // alone miss read-only media and access lists.
    virtual bool canCreateFilesIn(const QString& path) const;
};

enum class LedgerPlace {
    BesideProgram,  // <program folder>/date/savedat.edb
    UserDataFolder, // <user data folder>/date/savedat.edb
    ChosenFolder,   // <folder given with --data-dir>/date/savedat.edb
};

struct LedgerLocation {
    LedgerPlace place = LedgerPlace::BesideProgram;
    QString folder; // the folder that holds date/savedat.edb
};

// The installed program's read-only files (the help page): <prefix>/share/orvandel when the
// program sits in <prefix>/bin beside it, otherwise empty.
QString InstalledDataFolder(const QString& programFolder, const FolderProbe& probe = FolderProbe());
// The help page shipped with the program: in the installed data folder, or beside the program.
QString HelpPageFile(const QString& programFolder, const FolderProbe& probe = FolderProbe());

// The choice itself; it looks at nothing but its arguments and the probe.
// chosenFolder is the absolute folder given on the command line, empty when none was.
LedgerLocation ChooseLedgerLocation(const QString& programFolder, const QString& userDataFolder,
                                    const QString& chosenFolder, const FolderProbe& probe = FolderProbe());

// Creates the folders the ledger will live in when they are missing. Outside the program's own
// folder they hold private data, so every folder made here is readable by its owner only.
// Returns false when a folder could not be made; opening the ledger then reports why.
bool PrepareLedgerFolder(const LedgerLocation& location);

// The ledger file below a location's folder.
QString LedgerFilePath(const LedgerLocation& location);
