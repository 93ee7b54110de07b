/*
 * Turns a CSV or tab-separated bill file into ledger entries. ReadImportFile checks the file and
 * reads at most one byte past the size limit. It then hands the bytes to ReadImportBytes, which
 * decodes them, tries a comma and then a tab separator, and keeps the first split in which a
 * header row is found within the first kHeaderSearchRows rows. DetectMapping matches header names
 * against KnownColumnNames to pick a file column for each ledger field. ReadMappedRows then turns
 * each data row into an entry, or into a skip reason, through entryFromRow.
 */
#include "ledger/ledger_import.h"

#include "ledger/import_kinds.h"
#include "ledger/money.h"
#include "ledger/statement_rules.h"
#include "platform/conversions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// Preambles of payment-app bills run to a few dozen lines; the header is looked for this far.
constexpr int kHeaderSearchRows = 200;

// Shows the path with the platform's own separators, for example backslashes on Windows.
QString display(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Every import error reads as the path, then the reason, then a closing note that the ledger was
// not changed. Each caller's reason ends with its own 。.
QString cannotImport(const QString& path, const QString& why) {
    return QString::fromUtf8("无法导入“%1”：%2账本没有改动。").arg(display(path), why);
}

// Returns the first row, among the first kHeaderSearchRows, whose trimmed names either give a
// usable mapping or form a statement header. headerIndex and header are written only on success.
// For example, a bill whose 17th row holds "交易时间" and "金额(元)" gives headerIndex 16.
bool findHeader(const QList<csv::Row>& rows, int& headerIndex, QStringList& header) {
    // A header on row 201 or later is never found, and the file is then reported as having no
    // header row.
    const int limit = int(std::min<qsizetype>(rows.size(), kHeaderSearchRows));
    for (int r = 0; r < limit; ++r) {
        QStringList names;
        names.reserve(rows[r].fields.size());
        for (const QString& field : rows[r].fields)
            names.append(field.trimmed());
        // The statement check lets a statement-format header through even when it lacks the
        // generic date and amount names.
        if (IsUsableMapping(DetectMapping(names)) || statement::IsStatementHeader(names)) {
            headerIndex = r;
            header = names;
            return true;
        }
    }
    return false;
}

// The amount as it will be stored: currency signs, 元, blanks and thousands separators gone.
// False when what is left is not a decimal number ("12." counts, as the amount box allows it).
bool normaliseAmount(const QString& raw, QString& amount) {
    // On a false result, amount still holds the stripped text.
    amount.clear();
    amount.reserve(raw.size());
    for (const QChar c : raw) {
        // For example, "¥1,234.50 元" becomes "1234.50"; the full-width comma and the full-width
        // yuan sign are dropped the same way.
        if (c == u'¥' || c == u'￥' || c == u'元' || c == u',' || c == u'，' || c.isSpace())
            continue;
        amount += c;
    }
    // Only one leading plus is dropped. A minus stays, because entryFromRow reads it as the sign
    // of an expense.
    if (amount.startsWith(u'+'))
        amount.remove(0, 1);
    if (MoneySum::isPlainNumber(amount))
        return true;
    // "12." passes because "12" is a plain number. The stored amount keeps its trailing point.
    return amount.endsWith(u'.') && MoneySum::isPlainNumber(QStringView(amount).chopped(1));
}

// English words match in any case, Chinese words only exactly. Text that is not recognised comes
// back untrimmed. For example, " IN " becomes the income word, while "退款" is kept as it was.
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
    return raw;
}

// A row with no fields at all also counts as empty.
bool isEmptyRow(const QStringList& fields) {
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

bool NormaliseAmount(const QString& raw, QString& amount) {
    return normaliseAmount(raw, amount);
}

// Built once. The inner lists are indexed by columnIndex, so their order must follow that index
// for each LedgerColumn.
const QStringList& KnownColumnNames(LedgerColumn column) {
    static const QList<QStringList> names = {
        {QStringLiteral("发生时间"), QStringLiteral("交易时间"), QStringLiteral("时间"),
         QStringLiteral("日期"), QStringLiteral("记账日期"), QStringLiteral("date"), QStringLiteral("付款时间"),
         QStringLiteral("交易创建时间")},
        {QStringLiteral("收支类别"), QStringLiteral("收/支"), QStringLiteral("收支"), QStringLiteral("类型"),
         QStringLiteral("type")},
        {QStringLiteral("原因"), QStringLiteral("商品说明"), QStringLiteral("商品"), QStringLiteral("摘要"),
         QStringLiteral("用途"), QStringLiteral("商品名称"), QStringLiteral("交易对方"),
         QStringLiteral("description")},
        {QStringLiteral("金额"), QStringLiteral("金额(元)"), QStringLiteral("金额（元）"),
         QStringLiteral("amount")},
        {QStringLiteral("备注"), QStringLiteral("remark")},
    };
    return names[columnIndex(column)];
}

// For each field, the first known name found anywhere in the header wins. Matching is exact, so
// "Date" does not match "date". For example, the header ["交易时间", "金额(元)"] maps Date to 0 and
// Amount to 1, and leaves the other fields at -1.
ImportMapping DetectMapping(const QStringList& header) {
    ImportMapping mapping;
    // Each field starts at -1, so a field whose names are all absent reads as "no column".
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

bool ReadImportFile(const QString& path, ImportSource& source, QString& error) {
    // The checks run in this order: exists, regular file, size. A directory gets the "not a plain
    // file" message rather than a size message.
    const QFileInfo info(path);
    if (!info.exists()) {
        error = cannotImport(path, QString::fromUtf8("文件不存在。"));
        return false;
    }
    if (!info.isFile()) {
        error = cannotImport(path, QString::fromUtf8("它不是一个普通文件。"));
        return false;
    }
    // The size check runs before the file is opened, so an oversized file is never loaded into
    // memory.
    if (info.size() > kImportMaxBytes) {
        error = cannotImport(path, QString::fromUtf8("文件大于 200 MB，不像是账单文件。"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = cannotImport(path, QString::fromUtf8("无法读取文件（%1）。").arg(file.errorString()));
        return false;
    }
    // Read one byte past the limit, in case the file grew since its size was asked.
    const QByteArray bytes = file.read(kImportMaxBytes + 1);
    if (bytes.size() > kImportMaxBytes) {
        error = cannotImport(path, QString::fromUtf8("文件大于 200 MB，不像是账单文件。"));
        return false;
    }
    return ReadImportBytes(bytes, path, source, error);
}

bool ReadImportBytes(const QByteArray& bytes, const QString& path, ImportSource& source, QString& error) {
    // The source is reset first, so a failure never leaves data from a previously read file.
    source = ImportSource();
    source.path = path;
    error.clear();
    QString text;
    // DecodeText also records the detected encoding, which the preview shows to the user.
    if (!csv::DecodeText(bytes, text, source.encoding)) {
        error = cannotImport(path, QString::fromUtf8("它不是文本文件（CSV），或者编码无法识别。"));
        return false;
    }
    if (text.trimmed().isEmpty()) {
        error = cannotImport(path, QString::fromUtf8("文件是空的。"));
        return false;
    }
    int firstErrorLine = 0;
    // Comma goes first. A tab-separated file usually parses with commas as one-field rows that
    // show no header, and is then found on the tab try.
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        QList<csv::Row> rows;
        int errorLine = 0;
        if (!csv::ParseRows(text, separator, rows, errorLine)) {
            if (firstErrorLine == 0)
                firstErrorLine = errorLine;
            continue;
        }
        int headerIndex = -1;
        if (!findHeader(rows, headerIndex, source.header))
            continue;
        source.separator = separator;
        source.headerLine = rows[headerIndex].line;
        // The preamble keeps the rows before the header. The erase then removes those rows and the
        // header itself, so rows holds only the records.
        source.preamble = rows.mid(0, headerIndex);
        rows.erase(rows.begin(), rows.begin() + headerIndex + 1);
        source.rows = std::move(rows);
        return true;
    }
    // A quoting error outranks "no header", even when the other separator parsed cleanly but found
    // no header.
    if (firstErrorLine > 0)
        error = cannotImport(path,
                             QString::fromUtf8("第 %1 行的引号不配对（CSV 格式有误）。").arg(firstErrorLine));
    else
        error = cannotImport(
            path, QString::fromUtf8("找不到标题行。需要一行列名，至少含有日期列（如“发生时间”“交易时间”）"
                                    "和金额列（如“金额”“金额(元)”）。"));
    return false;
}

namespace {

// A mapped column past the end of a short row reads as empty rather than failing.
QString mappedCell(const csv::Row& row, const ImportMapping& mapping, LedgerColumn column) {
    const int at = mapping[columnIndex(column)];
    return at >= 0 && at < row.fields.size() ? csv::UnescapeFormula(row.fields[at]) : QString();
}

// The entry a row of the file stands for, or why the row is skipped (nullptr when it is not).
const char* entryFromRow(const csv::Row& row, const ImportMapping& mapping, LedgerEntry& entry) {
    // The checks run in this order: empty row, date, amount, storability. The first one that fails
    // names the skip reason.
    if (isEmptyRow(row.fields))
        return kSkipEmptyLine;
    QDate date;
    // Without a usable mapping, every non-empty row is reported as having no date.
    if (!IsUsableMapping(mapping) ||
        !conv::tryTextToDate(mappedCell(row, mapping, LedgerColumn::Date).trimmed(), date))
        return kSkipNoDate;
    // normaliseAmount writes straight into entry.amount. On failure, ReadMappedRows discards the
    // whole entry.
    if (!normaliseAmount(mappedCell(row, mapping, LedgerColumn::Amount), entry.amount))
        return kSkipBadAmount;
    // The stored date always takes the form yyyy-MM-dd, whatever form the file used.
    entry.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Without a category column the sign of the amount tells income from expense.
    if (mapping[columnIndex(LedgerColumn::Category)] >= 0) {
        entry.category = mappedCategory(mappedCell(row, mapping, LedgerColumn::Category));
    } else if (entry.amount.startsWith(u'-')) {
        entry.category = QString::fromUtf8(kExpense);
        entry.amount.remove(0, 1);
    } else {
        entry.category = QString::fromUtf8(kIncome);
    }
    entry.reason = mappedCell(row, mapping, LedgerColumn::Reason);
    entry.remark = mappedCell(row, mapping, LedgerColumn::Remark);
    // The row is built in full first, and IsStorableEntry then judges the finished entry.
    return IsStorableEntry(entry) ? nullptr : kSkipUnstorable;
}

} // namespace

// Returns one ImportRow per record, in file order, each with its file line, so skipped rows can
// still be listed.
QList<ImportRow> ReadMappedRows(const ImportSource& source, const ImportMapping& mapping) {
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows) {
        ImportRow read;
        read.line = row.line;
        if (const char* skipped = entryFromRow(row, mapping, read.entry)) {
            read.meaning = RowMeaning::Unreadable;
            read.note = QString::fromUtf8(skipped);
            // The entry is reset so that fields filled before the failing check never show up in a
            // skipped row.
            read.entry = LedgerEntry();
        } else {
            read.meaning = RowMeaning::Entry;
        }
        rows.append(std::move(read));
    }
    return rows;
}
