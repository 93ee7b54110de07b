/*
 * Holds each bill and statement kind's rules in one table, tried in table order. RecogniseKind
 * gives the first kind whose recogniser accepts the header and preamble, or Plain when none does.
 * RulesForKind and ImportKindName look a kind up in the same table. The remaining helpers trim
 * cells and find columns by name for the kinds' readers.
 */
#include "ledger/exchange/import_kinds.h"

#include "ledger/exchange/bill_rules.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/statement_import.h"

#include <QCoreApplication>

namespace {

// Every kind of file read by its own rules, tried in this order. A new kind is one line here.
const ImportKindRules kKinds[] = {
    {ImportKind::Alipay, QT_TRANSLATE_NOOP("ImportKinds", "支付宝账单"), IsAlipayBill, ReadAlipayRows,
     ReadBillSummary},
    {ImportKind::WeChat, QT_TRANSLATE_NOOP("ImportKinds", "微信支付账单"), IsWeChatBill, ReadWeChatRows,
     ReadBillSummary},
    {ImportKind::AlipayWeb, QT_TRANSLATE_NOOP("ImportKinds", "支付宝账单（网页版）"), IsAlipayWebBill,
     ReadAlipayWebRows, ReadBillSummary},
    {ImportKind::JingDong, QT_TRANSLATE_NOOP("ImportKinds", "京东账单"), IsJingDongBill, ReadJingDongRows,
     ReadBillSummary},
    {ImportKind::Meituan, QT_TRANSLATE_NOOP("ImportKinds", "美团账单"), IsMeituanBill, ReadMeituanRows,
     ReadBillSummary},
    {ImportKind::BankDebit, QT_TRANSLATE_NOOP("ImportKinds", "储蓄卡对账单"), IsBankDebitStatement,
     ReadBankDebitRows, ReadStatementSummary},
    {ImportKind::BankCredit, QT_TRANSLATE_NOOP("ImportKinds", "信用卡对账单"), IsBankCreditStatement,
     ReadBankCreditRows, ReadStatementSummary},
};

// Space, tab, ideographic space and no-break space count as blanks; line breaks do not, so they
// stay in a cell.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\u3000' || c == u'\u00a0';
}

} // namespace

// A linear search of the table; Plain has no entry there, so it gives nullptr.
const ImportKindRules* RulesForKind(ImportKind kind) {
    for (const ImportKindRules& rules : kKinds)
        if (rules.kind == kind)
            return &rules;
    return nullptr;
}

// The first match wins, so a file that two recognisers accept goes to the one listed earlier.
ImportKind RecogniseKind(const ImportSource& source) {
    for (const ImportKindRules& rules : kKinds)
        if (rules.recognise(source.header, source.preamble))
            return rules.kind;
    return ImportKind::Plain;
}

bool IsKnownKindHeader(const QStringList& header) {
    for (const ImportKindRules& rules : kKinds)
        if (rules.recognise(header, {}))
            return true;
    return false;
}

QString ImportKindName(ImportKind kind) {
    const ImportKindRules* rules = RulesForKind(kind);
    return rules ? QCoreApplication::translate("ImportKinds", rules->name) : QString();
}

QString TrimmedCell(const csv::Row& row, int column) {
    if (column < 0 || column >= row.fields.size())
        return QString();
    const QString& cell = row.fields[column];
    qsizetype begin = 0;
    qsizetype end = cell.size();
    while (begin < end && isBlank(cell[begin]))
        ++begin;
    while (end > begin && isBlank(cell[end - 1]))
        --end;
    // The cell itself is returned when nothing was trimmed; "\t2023\t" gives "2023".
    return begin == 0 && end == cell.size() ? cell : cell.mid(begin, end - begin);
}

QString CellOrEmpty(const csv::Row& row, int column) {
    QString cell = TrimmedCell(row, column);
    // The placeholders are checked after trimming, so " / " also gives the empty text.
    return cell == QStringLiteral("/") || cell == QStringLiteral("-") ? QString() : cell;
}

QList<int> ColumnsNamed(const QStringList& header, const QStringList& names) {
    QList<int> columns;
    columns.reserve(names.size());
    for (const QString& name : names)
        columns.append(int(header.indexOf(name)));
    return columns;
}

// An empty list of names gives true.
bool HeaderHasAll(const QStringList& header, const QStringList& names) {
    for (const QString& name : names)
        if (!header.contains(name))
            return false;
    return true;
}
