#include "ledger/exchange/ledger_import.h"

#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/import_kinds.h"
#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"
#include "ledger/exchange/statement_rules.h"
#include "platform/engine/conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Preambles of payment-app bills run to a few dozen lines; the header is looked for this far.
constexpr int kHeaderSearchRows = 200;

QString display(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString cannotImport(const QString& path, const QString& why) {
    return QCoreApplication::translate("LedgerImport", "无法导入“%1”：%2账本没有改动。")
        .arg(display(path), why);
}

bool findHeader(const QList<csv::Row>& rows, int& headerIndex, QStringList& header) {
    const int limit = int(std::min<qsizetype>(rows.size(), kHeaderSearchRows));
    for (int r = 0; r < limit; ++r) {
        QStringList names;
        names.reserve(rows[r].fields.size());
        for (const QString& field : rows[r].fields)
            names.append(field.trimmed());
        if (IsUsableMapping(DetectMapping(names)) || statement::IsStatementHeader(names) ||
            IsKnownKindHeader(names)) {
            headerIndex = r;
            header = names;
            return true;
        }
    }
    return false;
}

// The category a 收/支 cell stands for; empty when the cell is none the import knows.
QString mappedCategory(const QString& raw) {
    const QString t = raw.trimmed();
    if (t == QString::fromUtf8(kIncome) || t == QString::fromUtf8("收") ||
        t.compare(QLatin1String("income"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(kIncome);
    if (t == QString::fromUtf8(kExpense) || t == QString::fromUtf8("支") ||
        t.compare(QLatin1String("expense"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("out"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(kExpense);
    // The import's own word for a move, as the program's export writes it.
    if (t == QString::fromUtf8(statement::kNeutralCategory))
        return t;
    return QString();
}

bool isEmptyRow(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

const QStringList& KnownColumnNames(LedgerColumn column) {
    // Read once from the entry's table of fields: one list per field, in field order.
    static const QList<QStringList> names = [] {
        QList<QStringList> all;
        for (const EntryField& field : EntryFields()) {
            QStringList known;
            for (const char* name : field.importNames)
                known.append(QString::fromUtf8(name));
            all.append(known);
        }
        return all;
    }();
    static const QStringList none;
    const int c = columnIndex(column);
    return c >= 0 && c < names.size() ? names[c] : none;
}

ImportMapping DetectMapping(const QStringList& header) {
    ImportMapping mapping;
    mapping.fill(-1);
    for (int c = 0; c < kLedgerColumnCount; ++c) {
        for (const QString& name : KnownColumnNames(static_cast<LedgerColumn>(c))) {
            const int at = int(header.indexOf(name));
            if (at >= 0) {
                mapping[c] = at;
                break;
            }
        }
    }
    return mapping;
}

bool IsUsableMapping(const ImportMapping& mapping) {
    return mapping[columnIndex(LedgerColumn::Date)] >= 0 && mapping[columnIndex(LedgerColumn::Amount)] >= 0;
}

namespace {

// The file's rows, its header found; the bytes are moved in so that they are freed as soon as
// the text is decoded.
bool readSource(QByteArray bytes, const QString& path, ImportSource& source, QString& error) {
    source = ImportSource();
    source.path = path;
    error.clear();
    int headerIndex = -1;
    ImportTable table;
    QString why;
    const ImportReadResult read = ReadImportTable(
        std::move(bytes), [&](const QList<csv::Row>& rows) { return findHeader(rows, headerIndex, source.header); },
        table, why);
    if (read == ImportReadResult::Refused) {
        error = cannotImport(path, why);
        return false;
    }
    if (read == ImportReadResult::NoHeader) {
        error = cannotImport(path, QCoreApplication::translate(
                                       "LedgerImport",
                                       "找不到标题行。需要一行列名，至少含有日期列（如“发生时间”“交易时间”）"
                                       "和金额列（如“金额”“金额(元)”）。"));
        return false;
    }
    source.encoding = table.encoding;
    source.separator = table.separator;
    source.headerLine = table.rows[headerIndex].line;
    source.preamble = table.rows.first(headerIndex);
    table.rows.erase(table.rows.begin(), table.rows.begin() + headerIndex + 1);
    source.rows = std::move(table.rows);
    return true;
}

} // namespace

bool ReadImportFile(const QString& path, ImportSource& source, QString& error) {
    QByteArray bytes;
    QString why;
    if (!ReadImportFileBytes(path, bytes, why)) {
        source = ImportSource();
        source.path = path;
        error = cannotImport(path, why);
        return false;
    }
    return readSource(std::move(bytes), path, source, error);
}

bool ReadImportBytes(const QByteArray& bytes, const QString& path, ImportSource& source, QString& error) {
    return readSource(bytes, path, source, error);
}

namespace {

QString mappedCell(const csv::Row& row, const ImportMapping& mapping, LedgerColumn column) {
    const int at = mapping[columnIndex(column)];
    return at >= 0 && at < row.fields.size() ? csv::UnescapeFormula(row.fields[at]) : QString();
}

// The entry a row of the file stands for, or why the row is skipped (nullptr when it is not).
// `misread` when a dated row's amount or 收/支 cannot be read: the mapping may have taken the
// wrong columns. An unknown 收/支 gives its reason in `note`.
const char* entryFromRow(const csv::Row& row, const ImportMapping& mapping, LedgerEntry& entry, bool& misread,
                         QString& note) {
    if (isEmptyRow(row.fields))
        return kSkipEmptyLine;
    QDate date;
    if (!IsUsableMapping(mapping) ||
        !conv::tryTextToDate(mappedCell(row, mapping, LedgerColumn::Date).trimmed(), date))
        return kSkipNoDate;
    if (const char* why =
            ImportAmountSkipReason(mappedCell(row, mapping, LedgerColumn::Amount), entry.amount)) {
        misread = true;
        return why;
    }
    entry.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Without a category column the sign of the amount tells income from expense.
    if (mapping[columnIndex(LedgerColumn::Category)] >= 0) {
        const QString raw = mappedCell(row, mapping, LedgerColumn::Category);
        entry.category = mappedCategory(raw);
        if (entry.category.isEmpty()) {
            misread = true;
            note =
                QCoreApplication::translate("LedgerImport", "收支类别“%1”不是收入或支出").arg(raw.trimmed());
            return kSkipBadAmount; // stands for "unreadable"; the note says why
        }
    } else if (entry.amount.startsWith(u'-')) {
        entry.category = QString::fromUtf8(kExpense);
        entry.amount.remove(0, 1);
    } else {
        entry.category = QString::fromUtf8(kIncome);
    }
    entry.reason = mappedCell(row, mapping, LedgerColumn::Reason);
    entry.remark = mappedCell(row, mapping, LedgerColumn::Remark);
    return IsStorableEntry(entry) ? nullptr : kSkipUnstorable;
}

} // namespace

QList<ImportRow> ReadMappedRows(const ImportSource& source, const ImportMapping& mapping) {
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows) {
        ImportRow read;
        read.line = row.line;
        QString note;
        if (const char* skipped = entryFromRow(row, mapping, read.entry, read.misread, note)) {
            read.meaning = RowMeaning::Unreadable;
            read.note = note.isEmpty() ? LedgerText(skipped) : note;
            read.entry = LedgerEntry();
        } else {
            read.meaning = RowMeaning::Entry;
        }
        rows.append(std::move(read));
    }
    return rows;
}
