/*
 * Reads a file meant for import and turns it into rows of cells, leaving it to the caller to
 * decide what those rows mean. ReadImportFileBytes loads at most kImportMaxBytes from disk.
 * ReadImportTable picks a reader by the file's first bytes: compound files go to the .xls reader,
 * zip files to the .xlsx reader, and everything else is decoded as text and split by comma, then
 * by tab. Each candidate row list is handed to the caller's `accept` callback, which decides
 * whether a header is there. Every failure becomes a translated sentence in `why`, and an
 * allocation failure below ReadImportTable is reported as Refused.
 */
#include "ledger/exchange/import_reader.h"

#include "ledger/exchange/xls_reader.h"
#include "ledger/exchange/xlsx_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

QString tooLarge() {
    return QCoreApplication::translate("ImportReader", "文件大于 200 MB，不像是账单文件。");
}

QString outOfMemory() {
    return QCoreApplication::translate("ImportReader", "内存不足，无法读取这个文件。");
}

// Turns each failed .xlsx reading into a sentence for the user. Done yields an empty string
// through the fall-through after the switch. The size limit is shown in MB by shifting right 20
// bits, so a limit of 1 << 30 bytes shows as 1024.
QString workbookFault(xlsx::ReadResult result, const csv::ParseError& error) {
    switch (result) {
    case xlsx::ReadResult::Done:
        break;
    case xlsx::ReadResult::NotWorkbook:
        return QCoreApplication::translate(
            "ImportReader", "这是一个压缩包（.zip），不是账单本身。支付宝和微信发来的账单压缩包有密码："
                            "请先用 App 里显示的解压密码把它解压，再导入里面的 CSV 或 .xlsx 文件。");
    case xlsx::ReadResult::Broken:
        return QCoreApplication::translate("ImportReader",
                                           "它像是 Excel 工作簿（.xlsx），但文件不完整或已损坏。请重新下载，"
                                           "或用表格程序打开后另存为 .xlsx 或 CSV 再导入。");
    case xlsx::ReadResult::TooLarge:
        return QCoreApplication::translate("ImportReader", "这个工作簿解压后大于 %1 MB，不像是账单文件。")
            .arg(xlsx::kMaxInflatedBytes >> 20);
    case xlsx::ReadResult::TooManyStrings:
        return QCoreApplication::translate("ImportReader", "这个工作簿里的文字多于 %1 条，不像是账单文件。")
            .arg(csv::kMaxCells);
    case xlsx::ReadResult::TooMany:
        return csv::ParseErrorText(error);
    case xlsx::ReadResult::OutOfMemory:
        return outOfMemory();
    }
    return QString();
}

// The rows of a workbook's first sheet, read, as the table of the import.
ImportReadResult acceptSheet(const QString& encoding, const std::function<bool(const QList<csv::Row>&)>& accept,
                             ImportTable& table, QString& why) {
    // For a workbook, `encoding` holds the label shown to the user rather than a text encoding.
    // The comma separator lets callers treat a sheet like comma-split text.
    table.encoding = encoding;
    table.separator = u',';
    // An empty sheet is refused with its own sentence, so the user is not told that a header is
    // missing.
    if (table.rows.isEmpty()) {
        why = QCoreApplication::translate("ImportReader", "工作簿的第一个工作表是空的。");
        return ImportReadResult::Refused;
    }
    // `accept` both judges the rows and, through whatever it captures, records where the header
    // was found.
    return accept(table.rows) ? ImportReadResult::Read : ImportReadResult::NoHeader;
}

ImportReadResult readWorkbook(const QByteArray& bytes, const std::function<bool(const QList<csv::Row>&)>& accept,
                              ImportTable& table, QString& why) {
    csv::ParseError error;
    const xlsx::ReadResult result = xlsx::ReadFirstSheet(bytes, table.rows, error);
    if (result != xlsx::ReadResult::Done) {
        why = workbookFault(result, error);
        return ImportReadResult::Refused;
    }
    return acceptSheet(QCoreApplication::translate("ImportReader", "Excel 工作簿（.xlsx）"), accept, table, why);
}

// Works like workbookFault, but for the results of the .xls reader.
QString oldWorkbookFault(xls::ReadResult result, const csv::ParseError& error) {
    switch (result) {
    case xls::ReadResult::Done:
        break;
    case xls::ReadResult::NotWorkbook:
        return QCoreApplication::translate("ImportReader",
                                           "它是 Office 的复合文档，但里面没有 Excel 工作簿，不像是账单文件。");
    case xls::ReadResult::Encrypted:
        return QCoreApplication::translate(
            "ImportReader", "这是旧版 Excel 文件（.xls）或加了密码的工作簿，无法直接读取。请用表格程序打开它，"
                            "另存为不加密码的 .xlsx 或 CSV 文件后再导入。");
    case xls::ReadResult::Broken:
        return QCoreApplication::translate("ImportReader",
                                           "它像是旧版 Excel 工作簿（.xls），但文件不完整或已损坏。请重新下载，"
                                           "或用表格程序打开后另存为 .xlsx 或 CSV 再导入。");
    case xls::ReadResult::TooMany:
        return csv::ParseErrorText(error);
    case xls::ReadResult::OutOfMemory:
        return outOfMemory();
    }
    return QString();
}

// An old workbook (.xls), or a compound file that only looks like one: an encrypted .xlsx.
ImportReadResult readOldWorkbook(const QByteArray& bytes, const std::function<bool(const QList<csv::Row>&)>& accept,
                                 ImportTable& table, QString& why) {
    csv::ParseError error;
    const xls::ReadResult result = xls::ReadFirstSheet(bytes, table.rows, error);
    if (result != xls::ReadResult::Done) {
        why = oldWorkbookFault(result, error);
        return ImportReadResult::Refused;
    }
    return acceptSheet(QCoreApplication::translate("ImportReader", "Excel 97-2003 工作簿（.xls）"), accept, table,
                       why);
}

// Comma first, then tab. A reading refused for its quoting gives way to the next one; a limit
// passed refuses the file at once, since no other separator makes such a file a bill. Once the
// commas have split the file into cells, a quote the tabs leave open says nothing against it: a
// quoted cell whose text ends in a tab ("456<TAB>") starts, split at that tab, a quote that never
// closes. A tab-separated file, which commas leave whole, still hears of its open quote.
ImportReadResult readText(QByteArray bytes, const std::function<bool(const QList<csv::Row>&)>& accept,
                          ImportTable& table, QString& why) {
    QString text;
    // On success DecodeText also sets table.encoding, which is how the text case reports its
    // encoding.
    if (!csv::DecodeText(bytes, text, table.encoding)) {
        why = QCoreApplication::translate("ImportReader", "它不是文本文件（CSV），或者编码无法识别。");
        return ImportReadResult::Refused;
    }
    // Releases this copy of the bytes. When the caller moved them in, parsing then holds only the
    // text and the rows, not the raw file as well.
    bytes = QByteArray();
    // A file of nothing but whitespace, including line breaks, is refused as empty before any
    // separator is tried.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
        why = QCoreApplication::translate("ImportReader", "文件是空的。");
        return ImportReadResult::Refused;
    }
    csv::ParseError firstError;
    bool splitByComma = false;
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        csv::ParseError error;
        if (!csv::ParseRows(text, separator, table.rows, error)) {
            // Only an open quote lets the next separator be tried; any other fault, such as a
            // passed limit, refuses the file.
            if (error.fault != csv::ParseFault::OpenQuote) {
                why = csv::ParseErrorText(error);
                return ImportReadResult::Refused;
            }
            // The comma pass always records its open quote. The tab pass records its own only when
            // the comma pass did not split any row into cells.
            if (!splitByComma && firstError.fault == csv::ParseFault::None)
                firstError = error;
            continue;
        }
        // This is true only if the comma reading succeeded and at least one row has two or more
        // fields. For example, "a,b" sets it, while a single-column file leaves it false.
        splitByComma = separator == u',' && std::any_of(table.rows.cbegin(), table.rows.cend(),
                                                        [](const csv::Row& row) { return row.fields.size() > 1; });
        if (accept(table.rows)) {
            table.separator = separator;
            return ImportReadResult::Read;
        }
    }
    // Cleared so that a NoHeader or Refused result never hands back rows from the last pass.
    table.rows.clear();
    // With no recorded open quote, both passes parsed but `accept` took neither, which means no
    // header was found.
    if (firstError.fault == csv::ParseFault::None)
        return ImportReadResult::NoHeader;
    why = csv::ParseErrorText(firstError);
    return ImportReadResult::Refused;
}

} // namespace

// Only the leading bytes are compared, so input shorter than a signature counts as Text. Either of
// two zip signatures counts as Zip.
ImportFileKind ImportFileKindOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return ImportFileKind::Compound;
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return ImportFileKind::Zip;
    return ImportFileKind::Text;
}

bool ReadImportFileBytes(const QString& path, QByteArray& bytes, QString& why) {
    // Cleared first, so every false return leaves `bytes` empty.
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        why = QCoreApplication::translate("ImportReader", "文件不存在。");
        return false;
    }
    if (!info.isFile()) {
        why = QCoreApplication::translate("ImportReader", "它不是一个普通文件。");
        return false;
    }
    // The size is checked before opening, so a huge file is refused without reading any of it.
    if (info.size() > kImportMaxBytes) {
        why = tooLarge();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = QCoreApplication::translate("ImportReader", "无法读取文件（%1）。").arg(file.errorString());
        return false;
    }
    // Read one byte past the limit, in case the file grew since its size was asked.
    bytes = file.read(kImportMaxBytes + 1);
    // For example, a file that grew to 200 MiB plus one byte yields kImportMaxBytes + 1 bytes here
    // and is refused.
    if (bytes.size() > kImportMaxBytes) {
        bytes.clear();
        why = tooLarge();
        return false;
    }
    return true;
}

ImportReadResult ReadImportTable(QByteArray bytes, const std::function<bool(const QList<csv::Row>&)>& accept,
                                 ImportTable& table, QString& why) {
    // Both outputs are reset, so no field from an earlier call survives into this result.
    table = ImportTable();
    why.clear();
    try {
        switch (ImportFileKindOf(bytes)) {
        case ImportFileKind::Compound:
            // The workbook readers take the bytes by reference, so the bytes live until the reader
            // returns.
            return readOldWorkbook(bytes, accept, table, why);
        case ImportFileKind::Zip:
            return readWorkbook(bytes, accept, table, why);
        case ImportFileKind::Text:
            break;
        }
        // Moved in so that readText holds the bytes and can drop them right after decoding.
        return readText(std::move(bytes), accept, table, why);
    } catch (const std::bad_alloc&) {
        // The one place an allocation failure is caught: reading a file must never end the program.
        table = ImportTable();
        why = outOfMemory();
        return ImportReadResult::Refused;
    }
}
