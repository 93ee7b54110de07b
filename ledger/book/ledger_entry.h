#pragma once

#include "ledger/book/ledger_texts.h"
#include "platform/engine/field_types.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

// The five columns of the ledger, in field order: column c is field c + 1 of the file.
enum class LedgerColumn { Date = 0, Category = 1, Reason = 2, Amount = 3, Remark = 4 };
inline constexpr int kLedgerColumnCount = 5;

inline constexpr int columnIndex(LedgerColumn c) {
    return static_cast<int>(c);
}

// Where an entry counts in the totals. The one rule: a bookkeeping note ("记帐" as its reason)
// counts nowhere; otherwise the category "收入" counts as income and "支出" as expense, compared
// whole and exactly.
enum class TotalsSide { None, Income, Expense };
TotalsSide SideInTotals(QStringView category, QStringView reason);

// One ledger entry: five texts, stored exactly as typed ("0012.50" and "3." stay as they are).
// Typed values are derived on demand and never replace the text. Built by field name
// (LedgerEntry{.date = …, .category = …}), so a field left out shows in the code and the build.
struct LedgerEntry {
    QString date;
    QString category;
    QString reason;
    QString amount;
    QString remark;

    const QString& text(LedgerColumn column) const;
    QString& text(LedgerColumn column);

    // The date read with the program's text-to-date conversion; false when it cannot be read.
    bool readDate(QDate& out) const;
    bool isIncome() const;
    bool isExpense() const;
    // Counted in the totals: income or expense, and not a bookkeeping note.
    bool countsInTotals() const;
    TotalsSide sideInTotals() const { return SideInTotals(category, reason); }

    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

// Everything the program knows of one field, in one row of EntryFields(): the stored name (also
// the column title, translated in the LedgerTexts context), the member holding it, the export
// sheet's column width and the column titles an import recognises for it, preferred first.
struct EntryField {
    LedgerColumn column;
    const char* name;
    QString LedgerEntry::*text;
    int exportWidth;
    std::span<const char* const> importNames;
};

// The fields in field order, one row each; column c is row c.
std::span<const EntryField> EntryFields();
// The row of a column; the Remark row for anything out of range, never past the table's end.
const EntryField& EntryFieldOf(LedgerColumn column);

// The date text an entry stores for a moment picked in a date box: its date part, as the program
// writes dates. And back: the moment a stored date text reads as (invalid when it cannot be read).
QString EntryDateText(const QDateTime& moment);
QDateTime EntryDateTime(const QString& dateText);

// The field names of a new ledger file, and its five field descriptors in field order (a
// column out of range: an empty name).
QString LedgerFieldName(LedgerColumn column);
QList<FieldDescriptor> LedgerFields();

// GB18030 bytes of the five fields in field order, and back. The ledger layer owns the
// conversion, so no caller handles bytes or field numbers.
RecordValues EntryToValues(const LedgerEntry& entry);
LedgerEntry EntryFromValues(const RecordValues& values);
// What a record keeps about its entry past the five fields (a file of format 5 on): its
// identity, the stamp of its last change, its account, a transfer's target and its source. The
// engine keeps a record's annex when a write gives none.
enum EntryAnnexSlot { kAnnexIdentity = 0, kAnnexStamp = 1, kAnnexAccount = 2, kAnnexTarget = 3, kAnnexSource = 4 };
RecordValues EntryAnnex(const QByteArray& identity, const QString& source);
// The entry's texts in field order as the interface shows them: the category in the interface's
// language (ShownWord), the rest as stored.
QStringList ShownEntryTexts(const LedgerEntry& entry);
// False when a text cannot be stored as it stands (a lone surrogate).
bool IsStorableEntry(const LedgerEntry& entry);
