#include "ledger/exchange/statement_import.h"

#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/exchange/statement_rules.h"

#include <QCoreApplication>

namespace {

using statement::CardKind;

QStringList preambleLines(const QList<csv::Row>& preamble) {
    QStringList lines;
    lines.reserve(preamble.size());
    for (const csv::Row& row : preamble)
        lines.append(row.fields.join(u' '));
    return lines;
}

bool isStatementOfKind(const QStringList& header, const QList<csv::Row>& preamble, CardKind kind) {
    return statement::IsStatementHeader(header) &&
           statement::DecideKind(statement::HeaderColumns(header),
                                 statement::TitleSaysCredit(preambleLines(preamble))) == kind;
}

statement::Layout layoutOf(const ImportSource& source) {
    QList<QStringList> cells;
    cells.reserve(source.rows.size());
    for (const csv::Row& row : source.rows)
        cells.append(row.fields);
    statement::Layout layout;
    // Without a filled amount column every row is read as unreadable, with its line.
    if (!statement::FindLayout(source.header, cells, layout))
        layout.shape = statement::AmountShape::None;
    return layout;
}

RowMeaning meaningOf(statement::Meaning meaning) {
    switch (meaning) {
    case statement::Meaning::Entry:
        return RowMeaning::Entry;
    case statement::Meaning::Refund:
        return RowMeaning::Refund;
    case statement::Meaning::Move:
        return RowMeaning::Neutral;
    case statement::Meaning::Total:
        return RowMeaning::Total;
    case statement::Meaning::Skipped:
        break;
    }
    return RowMeaning::Unreadable;
}

QList<ImportRow> readRows(const ImportSource& source, CardKind kind) {
    // The bank's 收入/支出 totals count every row by the way its money went, moves and refunds too.
    static const QString incomeText = QString::fromUtf8(kIncome), expenseText = QString::fromUtf8(kExpense);
    const statement::Layout layout = layoutOf(source);
    const statement::StatementMonth month = statement::FindStatementMonth(preambleLines(source.preamble));
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows) {
        statement::RowMeaning read = statement::ReadRow(layout, kind, month, row.fields);
        ImportRow out;
        out.line = row.line;
        out.meaning = meaningOf(read.meaning);
        if (read.skipReason)
            out.note = LedgerText(read.skipReason);
        else if (read.meaning != statement::Meaning::Total)
            out.entry = std::move(read.entry);
        out.time = out.entry.date;
        if (out.meaning != RowMeaning::Total && out.meaning != RowMeaning::Unreadable)
            out.direction = read.moneyIn ? incomeText : expenseText;
        out.counterparty = std::move(read.counterparty);
        rows.append(std::move(out));
    }
    return rows;
}

} // namespace

bool IsBankDebitStatement(const QStringList& header, const QList<csv::Row>& preamble) {
    return isStatementOfKind(header, preamble, CardKind::Debit);
}

bool IsBankCreditStatement(const QStringList& header, const QList<csv::Row>& preamble) {
    return isStatementOfKind(header, preamble, CardKind::Credit);
}

QList<ImportRow> ReadBankDebitRows(const ImportSource& source) {
    return readRows(source, CardKind::Debit);
}

QList<ImportRow> ReadBankCreditRows(const ImportSource& source) {
    return readRows(source, CardKind::Credit);
}

BillSummary ReadStatementSummary(const ImportSource& source) {
    const statement::Layout layout = layoutOf(source);
    BillSummary summary;
    for (const csv::Row& row : source.rows) {
        if (!statement::IsTotalRow(row.fields))
            continue;
        const statement::RowMeaning read = statement::ReadRow(layout, CardKind::Debit, {}, row.fields);
        if (read.meaning != statement::Meaning::Total)
            continue;
        summary.present = true;
        const auto part = [&](const QString& name, int column) {
            QString amount;
            if (column >= 0 && column < row.fields.size() &&
                statement::ReadAmount(row.fields[column], amount))
                summary.parts.append({name, -1, MoneySum::fromText(amount)}); // no count
        };
        if (layout.shape == statement::AmountShape::InOut) {
            part(QString::fromUtf8(kIncome), layout.moneyIn);
            part(QString::fromUtf8(kExpense), layout.moneyOut);
        } else {
            // Only shown, never compared: the stored kinds above are what rows are counted by.
            part(QCoreApplication::translate("StatementImport", "合计"), layout.amount);
        }
    }
    return summary;
}
