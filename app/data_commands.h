#pragma once

#include <QString>
#include <QStringList>

// The data commands of the command line: import a bill file, export the ledger or book the
// recurring entries that are due, without a window. They run the same ledger code as the menu commands.
struct DataCommandOptions {
    QString importFile;         // --import FILE
    QString exportFile;         // --export FILE
    bool yes = false;           // --yes: really import (otherwise a dry run that changes nothing)
    bool passwordStdin = false; // --password-stdin: the ledger password is the first line of stdin
    bool withLikelyDuplicates = false; // --with-likely-duplicates: import rows like typed entries too
    bool withNeutral = false;          // --with-neutral: import moves between the user's own money
    QString statement; // --statement debit|credit: read a bank statement as this card's, whatever it looks like
    bool bookDue = false; // --book-due: book every recurring occurrence due up to today

    bool any() const { return !importFile.isEmpty() || !exportFile.isEmpty() || bookDue; }
};

// Runs the command on the ledger at ledgerPath. Messages go to standard error, one line each;
// a dry run lists what it would import and skip on standard output. Returns the exit code:
// 0 on success, 1 on any failure, 2 on wrong use.
int RunDataCommand(const DataCommandOptions& options, const QString& ledgerPath);

