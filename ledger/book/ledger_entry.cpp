#include "ledger/book/ledger_entry.h"

#include "platform/engine/conversions.h"

namespace {

const char* const kFieldNames[kLedgerColumnCount] = {"发生时间", "收支类别", "原因", "金额", "备注"};

} // namespace

const QString& LedgerEntry::text(LedgerColumn column) const {
    switch (column) {
    case LedgerColumn::Date:
        return date;
    case LedgerColumn::Category:
        return category;
    case LedgerColumn::Reason:
        return reason;
    case LedgerColumn::Amount:
        return amount;
    case LedgerColumn::Remark:
        break;
    }
    return remark;
}

QString& LedgerEntry::text(LedgerColumn column) {
    return const_cast<QString&>(static_cast<const LedgerEntry&>(*this).text(column));
}

bool LedgerEntry::readDate(QDate& out) const {
    return conv::tryTextToDate(date, out);
}

bool LedgerEntry::isIncome() const {
    return category == QString::fromUtf8(kIncome);
}

bool LedgerEntry::isExpense() const {
    return category == QString::fromUtf8(kExpense);
}

TotalsSide SideInTotals(QStringView category, QStringView reason) {
    // Made once: the list asks this for every row of a refill.
    static const QString bookkeeping = QString::fromUtf8(kBookkeepingReason);
    static const QString income = QString::fromUtf8(kIncome);
    static const QString expense = QString::fromUtf8(kExpense);
    if (reason == bookkeeping)
        return TotalsSide::None;
    if (category == income)
        return TotalsSide::Income;
    return category == expense ? TotalsSide::Expense : TotalsSide::None;
}

bool LedgerEntry::countsInTotals() const {
    return sideInTotals() != TotalsSide::None;
}

QString EntryDateText(const QDateTime& moment) {
    return conv::valueToText(conv::datePart(moment));
}

QDateTime EntryDateTime(const QString& dateText) {
    return conv::textToDateTime(dateText);
}

QString LedgerFieldName(LedgerColumn column) {
    return QString::fromUtf8(kFieldNames[columnIndex(column)]);
}

QList<FieldDescriptor> LedgerFields() {
    QList<FieldDescriptor> fields;
    for (int c = 0; c < kLedgerColumnCount; ++c)
        fields.append(FieldDescriptor{LedgerFieldName(LedgerColumn(c)), kByteStringField, 20});
    return fields;
}

RecordValues EntryToValues(const LedgerEntry& entry) {
    RecordValues values;
    values.reserve(kLedgerColumnCount);
    for (int c = 0; c < kLedgerColumnCount; ++c)
        values.append(conv::textToBytes(entry.text(LedgerColumn(c))));
    return values;
}

LedgerEntry EntryFromValues(const RecordValues& values) {
    LedgerEntry entry;
    for (int c = 0; c < kLedgerColumnCount && c < values.size(); ++c)
        entry.text(LedgerColumn(c)) = conv::bytesToText(values[c]);
    return entry;
}

bool IsStorableEntry(const LedgerEntry& entry) {
    for (int c = 0; c < kLedgerColumnCount; ++c)
        if (!conv::isStorableText(entry.text(LedgerColumn(c))))
            return false;
    return true;
}
