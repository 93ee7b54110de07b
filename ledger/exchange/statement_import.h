#pragma once

#include "ledger/exchange/import_kinds.h"
#include "ledger/exchange/statement_rules.h"

// Bank statements as kinds of import file: a debit account (储蓄卡) and a credit card (信用卡)
// share the header search and the row rules of statement_rules and differ in what a sign means.

bool IsBankDebitStatement(const QStringList& header, const QList<csv::Row>& preamble);
bool IsBankCreditStatement(const QStringList& header, const QList<csv::Row>& preamble);

QList<ImportRow> ReadBankDebitRows(const ImportSource& source);
QList<ImportRow> ReadBankCreditRows(const ImportSource& source);

// The bank's own totals (合计, 人民币合计 rows), shown beside the import's.
BillSummary ReadStatementSummary(const ImportSource& source);

// The holder's name, the card's last digits and the currency the lines above the table name.
statement::HeaderBlock ReadStatementHeaderBlock(const ImportSource& source);
