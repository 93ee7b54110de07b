#include "ledger/exchange/statement_import.h"

#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/exchange/statement_rules.h"
#include "ledger/book/money.h"

#include <QCoreApplication>

#include <utility>
#include <vector>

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
    case statement::Meaning::Foreign:
        return RowMeaning::Foreign;
    case statement::Meaning::Skipped:
        break;
    }
    return RowMeaning::Unreadable;
}

// One row as the balance column sees it: what it changed and the balance the bank wrote after it.
struct BalanceStep {
    int row = 0;            // index into the rows read
    bool readable = false;  // the amount was read; a row that was not breaks the chain
    MoneySum change;        // money in positive
    bool hasBalance = false;
    MoneySum balance;
};

// The rows whose balance is not the one before plus their change, reading the steps in time
// order (the file's, or its reverse) and taking changes with `sign`. Each row is checked against
// the last balance written, so one wrong row does not make every later one wrong.
QList<int> offBalanceRows(const std::vector<BalanceStep>& steps, bool reverse, int sign) {
    QList<int> off;
    bool known = false;
    MoneySum expected;
    const size_t n = steps.size();
    for (size_t k = 0; k < n; ++k) {
        const BalanceStep& step = steps[reverse ? n - 1 - k : k];
        if (!step.readable) {
            known = false;
            continue;
        }
        if (sign > 0)
            expected += step.change;
        else
            expected -= step.change;
        if (!step.hasBalance)
            continue;
        if (known && !(expected == step.balance))
            off.append(step.row);
        known = true;
        expected = step.balance;
    }
    return off;
}

// Marks the rows the statement's own balance column contradicts: of the two time orders and
// the two ways a balance may count (money on the account, or owed on a card), the one the
// balances bear out best; ties go to the file's order and the card's own way.
void checkBalances(const statement::Layout& layout, CardKind kind, const ImportSource& source,
                   QList<ImportRow>& rows) {
    if (layout.balance < 0)
        return;
    std::vector<BalanceStep> steps;
    for (int r = 0; r < rows.size(); ++r) {
        const ImportRow& row = rows[r];
        if (row.meaning == RowMeaning::Total || (row.meaning == RowMeaning::Unreadable && row.note == LedgerText(kSkipEmptyLine)))
            continue;
        // A row in another currency says nothing of a balance in yuan: the chain starts again after it.
        const bool readable = row.meaning != RowMeaning::Unreadable && row.meaning != RowMeaning::Foreign;
        BalanceStep step{r, readable, MoneySum::fromText(row.entry.amount), false, {}};
        if (step.readable && row.direction != QString::fromUtf8(kIncome))
            step.change = MoneySum() - step.change;
        const QStringList& fields = source.rows[r].fields;
        QString balance;
        if (layout.balance < fields.size() && !statement::IsBlankCell(fields[layout.balance]) &&
            statement::ReadAmount(fields[layout.balance], balance)) {
            step.hasBalance = true;
            step.balance = MoneySum::fromText(balance);
        }
        steps.push_back(std::move(step));
    }
    const int natural = kind == CardKind::Debit ? 1 : -1;
    QList<int> best = offBalanceRows(steps, false, natural);
    for (const auto& [reverse, sign] : {std::pair(false, -natural), std::pair(true, natural), std::pair(true, -natural)}) {
        if (best.isEmpty())
            break;
        QList<int> other = offBalanceRows(steps, reverse, sign);
        if (other.size() < best.size())
            best = std::move(other);
    }
    for (const int r : best)
        rows[r].offBalance = true;
}

QList<ImportRow> readRows(const ImportSource& source, CardKind kind) {
    // The bank's 收入/支出 totals count every row by the way its money went, moves and refunds too.
    static const QString incomeText = QString::fromUtf8(kIncome), expenseText = QString::fromUtf8(kExpense);
    statement::Layout layout = layoutOf(source);
    const statement::HeaderBlock block = ReadStatementHeaderBlock(source);
    layout.blockCurrency = block.currency;
    const statement::StatementMonth month = statement::FindStatementMonth(preambleLines(source.preamble));
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows) {
        statement::RowMeaning read = statement::ReadRow(layout, kind, month, row.fields, block.holderName);
        ImportRow out;
        out.line = row.line;
        out.meaning = meaningOf(read.meaning);
        if (read.skipReason)
            out.note = LedgerText(read.skipReason);
        else if (read.meaning != statement::Meaning::Total)
            out.entry = std::move(read.entry);
        if (read.meaning == statement::Meaning::Foreign)
            out.note =
                QCoreApplication::translate("StatementImport", "外币金额 %1 %2，没有人民币金额，不导入")
                    .arg(read.currency, read.foreignAmount);
        out.time = out.entry.date;
        if (out.meaning != RowMeaning::Total && out.meaning != RowMeaning::Unreadable)
            out.direction = read.moneyIn ? incomeText : expenseText;
        out.counterparty = std::move(read.counterparty);
        rows.append(std::move(out));
    }
    checkBalances(layout, kind, source, rows);
    return rows;
}

} // namespace

statement::HeaderBlock ReadStatementHeaderBlock(const ImportSource& source) {
    QList<QStringList> cells;
    cells.reserve(source.preamble.size());
    for (const csv::Row& row : source.preamble)
        cells.append(row.fields);
    return statement::ReadHeaderBlock(cells);
}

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
