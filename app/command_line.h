#pragma once

#include "app/data_commands.h"

#include <QString>
#include <QStringList>

struct LedgerLocation;

// What the command line asked for. Each option is one member here and one row of the option
// table in command_line.cpp (its value, help text and the options it needs or excludes);
// anything the table does not know is an error, so a mistyped option never starts the program on
// the wrong ledger.
struct CommandLine {
    bool showHelp = false;
    bool showVersion = false;
    QString dataFolder; // --data-dir, as typed; empty when not given
    DataCommandOptions data; // --import, --export, --yes, --password-stdin, --with-...

    QString error; // one line for standard error; empty when the line was understood
    bool ok() const { return error.isEmpty(); }
};

// Exit code for a command line that was not understood.
inline constexpr int kCommandLineErrorExit = 2;

// arguments: the words after the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

QString VersionText();
// The usage, and where the ledger lives: the rule, the user's data folder and this run's file.
QString HelpText(const LedgerLocation& thisRun, const QString& userDataFolder);
// Every spelling the option table knows ("--help", "-h", ...), in the table's order.
QStringList CommandLineOptionNames();
