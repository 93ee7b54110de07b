#pragma once

#include <QString>

// Import of a bank statement (a debit account's, signed amounts with a balance, counterparties,
// refunds, moves and a closing total) of `records` rows against a copy of the seed ledger:
// read, recognise, plan with refund pairing and duplicate matching, then append. Line
// import_statement.
void BenchStatementImport(const QString& work, const QString& seed, int records, int runs);
