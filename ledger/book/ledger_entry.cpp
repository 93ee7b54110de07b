/*
 * Describes the five ledger fields in one constant table and derives from it every conversion
 * between entries, stored records, field descriptors and shown texts. Each function walks kFields
 * in row order, and the static_asserts tie that order to column order, so row c, column c and
 * field c + 1 of the file match. Each row's pointer to member lets one loop read or write any of
 * the five texts. The totals side comes from exact comparison of category and reason with the
 * fixed words from ledger_texts.
 */
#include "ledger/book/ledger_entry.h"

#include "platform/engine/conversions.h"

#include <iterator>

namespace {

// Besides the names bills and other programs use, each field's own name and the column title the
// English interface shows.
constexpr const char* kDateImportNames[] = {"发生时间", "交易时间", "时间",         "日期", "记账日期",
                                            "date",     "付款时间", "交易创建时间", "Date"};
constexpr const char* kCategoryImportNames[] = {"收支类别", "收/支", "收支", "类型", "type", "Type"};
constexpr const char* kReasonImportNames[] = {"原因",     "商品说明", "商品",        "摘要",  "用途",
                                              "商品名称", "交易对方", "description", "Reason"};
constexpr const char* kAmountImportNames[] = {"金额", "金额(元)", "金额（元）", "amount", "Amount"};
constexpr const char* kRemarkImportNames[] = {"备注", "remark", "Note"};

constexpr EntryField kFields[] = {
    {LedgerColumn::Date, QT_TRANSLATE_NOOP("LedgerTexts", "发生时间"), &LedgerEntry::date, 12,
     kDateImportNames},
    {LedgerColumn::Category, QT_TRANSLATE_NOOP("LedgerTexts", "收支类别"), &LedgerEntry::category, 9,
     kCategoryImportNames},
    {LedgerColumn::Reason, QT_TRANSLATE_NOOP("LedgerTexts", "原因"), &LedgerEntry::reason, 24,
     kReasonImportNames},
    {LedgerColumn::Amount, QT_TRANSLATE_NOOP("LedgerTexts", "金额"), &LedgerEntry::amount, 12,
     kAmountImportNames},
    {LedgerColumn::Remark, QT_TRANSLATE_NOOP("LedgerTexts", "备注"), &LedgerEntry::remark, 30,
     kRemarkImportNames},
};
// A column added without a row, or a row without a column, stops the build here.
static_assert(std::size(kFields) == kLedgerColumnCount, "one row per field");

// Runs at compile time. Each row's column must equal its own index, so kFields can be indexed
// directly by columnIndex elsewhere.
constexpr bool rowsInFieldOrder() {
    for (int c = 0; c < kLedgerColumnCount; ++c)
        if (columnIndex(kFields[c].column) != c)
            return false;
    return true;
}
static_assert(rowsInFieldOrder(), "row c describes column c");

} // namespace

std::span<const EntryField> EntryFields() {
    return kFields;
}

const EntryField& EntryFieldOf(LedgerColumn column) {
    const int c = columnIndex(column);
    // An index outside 0..4, e.g. 7 from a cast int, falls back to kFields[4], the Remark row, and
    // never reads past the table.
    return kFields[c >= 0 && c < kLedgerColumnCount ? c : kLedgerColumnCount - 1];
}

const QString& LedgerEntry::text(LedgerColumn column) const {
    // Reads the member the row points to; e.g. text(LedgerColumn::Amount) is amount.
    return this->*EntryFieldOf(column).text;
}

QString& LedgerEntry::text(LedgerColumn column) {
    // Reuses the const overload and casts the constness off its result; the entry itself is
    // non-const here, so writing through the reference is allowed.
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
    // The bookkeeping reason is checked first, so such a row counts nowhere even when its category
    // is income or expense.
    if (reason == bookkeeping)
        return TotalsSide::None;
    if (category == income)
        return TotalsSide::Income;
    // Any other category, empty or differing only in spaces or case, counts nowhere.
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
    const int c = columnIndex(column);
    // Unlike EntryFieldOf, an out-of-range column gives an empty name rather than Remark's.
    return c >= 0 && c < kLedgerColumnCount ? QString::fromUtf8(kFields[c].name) : QString();
}

QList<FieldDescriptor> LedgerFields() {
    QList<FieldDescriptor> fields;
    for (const EntryField& field : kFields)
        fields.append(FieldDescriptor{QString::fromUtf8(field.name), kByteStringField, 20});
    return fields;
}

RecordValues EntryToValues(const LedgerEntry& entry) {
    RecordValues values;
    values.reserve(kLedgerColumnCount);
    for (const EntryField& field : kFields)
        values.append(conv::textToBytes(entry.*field.text));
    return values;
}

RecordValues EntryAnnex(const QByteArray& identity, const QString& source) {
    // kAnnexSource + 1 gives five slots, one per EntryAnnexSlot, each starting as an empty byte
    // array. Only identity and source are filled, so stamp, account and target stay empty.
    RecordValues annex(kAnnexSource + 1, QByteArray(""));
    annex[kAnnexIdentity] = identity;
    annex[kAnnexSource] = source.toUtf8();
    return annex;
}

LedgerEntry EntryFromValues(const RecordValues& values) {
    LedgerEntry entry;
    // Reads only as many values as both the record and the table have. A shorter record leaves the
    // missing texts empty, and values past the fifth (the annex) are ignored.
    for (int c = 0; c < kLedgerColumnCount && c < values.size(); ++c)
        entry.*kFields[c].text = conv::bytesToText(values[c]);
    return entry;
}

QStringList ShownEntryTexts(const LedgerEntry& entry) {
    QStringList texts;
    texts.reserve(kLedgerColumnCount);
    for (const EntryField& field : kFields)
        texts.append(field.column == LedgerColumn::Category ? ShownWord(entry.*field.text) : entry.*field.text);
    return texts;
}

bool IsStorableEntry(const LedgerEntry& entry) {
    // One text that cannot be stored makes the whole entry unstorable.
    for (const EntryField& field : kFields)
        if (!conv::isStorableText(entry.*field.text))
            return false;
    return true;
}
