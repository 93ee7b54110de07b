#include "ledger/exchange/ledger_export.h"

#include "ledger/exchange/csv_format.h"
#include "ledger/book/ledger_files.h"
#include "ledger/book/money.h"
#include "platform/engine/conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <xlsxwriter.h>

namespace {

constexpr int kProgressEvery = 2000;
// The longest text an xlsx cell can hold.
constexpr qsizetype kXlsxMaxText = 32767;

QStringList headerTexts() {
    QStringList header;
    for (const EntryField& field : EntryFields())
        header.append(QString::fromUtf8(field.name));
    return header;
}

QString display(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString writeFailure(const QString& path, const QString& detail) {
    return QCoreApplication::translate("LedgerExport", "无法写入文件“%1”（%2）。没有生成任何文件。")
        .arg(display(path), detail);
}

bool tellProgress(const ExportProgress& progress, qint64 done, qint64 total) {
    return !progress || progress(done, total);
}

// Puts the finished part file in the target's place: synced first, so the name never points
// at bytes the disk does not hold yet.
ExportResult finishPart(const QString& part, const QString& target, const QString& path, QString& error) {
    QFile file(part);
    QString failure;
    if (!file.open(QIODevice::ReadWrite) || !SyncToDisk(file))
        failure = file.errorString();
    file.close();
    if (failure.isEmpty() && !RenameOver(part, target))
        failure = QCoreApplication::translate("LedgerExport", "无法替换原文件");
    if (failure.isEmpty())
        return ExportResult::Done;
    QFile::remove(part); // tidying only; the failure is reported either way
    error = writeFailure(path, failure);
    return ExportResult::Failed;
}

ExportResult exportCsv(const QList<LedgerEntry>& entries, const QString& target, const QString& path,
                       QString& error, const ExportProgress& progress) {
    QString part;
    if (!CreatePartFile(target, part, error)) {
        error = writeFailure(path, error);
        return ExportResult::Failed;
    }
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        error = writeFailure(path, file.errorString());
        QFile::remove(part); // tidying only
        return ExportResult::Failed;
    }
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    QString chunk;
    chunk.reserve(1 << 20);
    csv::AppendRow(chunk, headerTexts(), u',');
    const qint64 total = entries.size();
    QStringList fields;
    bool written = true;
    for (qint64 i = 0; i < total; ++i) {
        const LedgerEntry& e = entries[i];
        fields.clear();
        for (const EntryField& field : EntryFields())
            fields.append(csv::EscapeFormula(e.*field.text));
        csv::AppendRow(chunk, fields, u',');
        if ((i + 1) % kProgressEvery == 0 || i + 1 == total) {
            const QByteArray bytes = utf8.encode(chunk);
            written = written && file.write(bytes) == bytes.size();
            chunk.clear();
            if (!tellProgress(progress, i + 1, total)) {
                file.remove(); // abandoned: nothing of it stays
                return ExportResult::Cancelled;
            }
        }
    }
    if (!chunk.isEmpty()) {
        const QByteArray bytes = utf8.encode(chunk);
        written = written && file.write(bytes) == bytes.size();
    }
    if (!written || !file.flush()) {
        error = writeFailure(path, file.errorString());
        file.remove(); // tidying only; the failure is reported either way
        return ExportResult::Failed;
    }
    file.close();
    return finishPart(part, target, path, error);
}

std::string utf8Text(const QString& text) {
    return (text.size() > kXlsxMaxText ? text.left(kXlsxMaxText) : text).toStdString();
}

// A readable date as a spreadsheet date, with the time of day when the text has one.
bool writeDateCell(lxw_worksheet* sheet, int row, const QString& text, lxw_format* dateFormat,
                   lxw_format* dateTimeFormat) {
    QDate date;
    if (!conv::tryTextToDate(text, date))
        return false;
    // Only a text with a time of day is read a second time for it: building a local date-time
    // asks the system for its time zone, which costs more than the whole cell.
    QTime time(0, 0);
    if (text.contains(u':')) {
        const QDateTime when = conv::textToDateTime(text);
        if (when.date() == date)
            time = when.time();
    }
    lxw_datetime value{date.year(), date.month(),  date.day(),
                       time.hour(), time.minute(), double(time.second())};
    const bool withTime = time != QTime(0, 0);
    return worksheet_write_datetime(sheet, row, 0, &value, withTime ? dateTimeFormat : dateFormat) ==
           LXW_NO_ERROR;
}

struct XlsxFormats {
    lxw_format* bold;
    lxw_format* money;
    lxw_format* date;
    lxw_format* dateTime;
};

// The one sheet, its formats, column widths, the frozen header row and the header itself.
lxw_worksheet* addEntrySheet(lxw_workbook* book, XlsxFormats& formats) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "账目");
    formats.bold = workbook_add_format(book);
    format_set_bold(formats.bold);
    formats.money = workbook_add_format(book);
    format_set_num_format(formats.money, "0.00");
    formats.date = workbook_add_format(book);
    format_set_num_format(formats.date, "yyyy-mm-dd");
    formats.dateTime = workbook_add_format(book);
    format_set_num_format(formats.dateTime, "yyyy-mm-dd hh:mm:ss");
    for (const EntryField& field : EntryFields()) {
        const auto column = lxw_col_t(columnIndex(field.column));
        worksheet_set_column(sheet, column, column, field.exportWidth, nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    const QStringList header = headerTexts();
    for (int c = 0; c < kLedgerColumnCount; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), header[c].toStdString().c_str(), formats.bold);
    return sheet;
}

// Readable dates and plain amounts become dates and numbers; everything else stays text.
void writeEntryRow(lxw_worksheet* sheet, int row, const LedgerEntry& e, const XlsxFormats& formats) {
    const auto text = [&](int column, const QString& value) {
        if (!value.isEmpty())
            worksheet_write_string(sheet, row, lxw_col_t(column), utf8Text(value).c_str(), nullptr);
    };
    for (const EntryField& field : EntryFields()) {
        const int column = columnIndex(field.column);
        const QString& value = e.*field.text;
        if (field.column == LedgerColumn::Date &&
            writeDateCell(sheet, row, value, formats.date, formats.dateTime))
            continue;
        if (field.column == LedgerColumn::Amount && MoneySum::isPlainNumber(value))
            worksheet_write_number(sheet, row, lxw_col_t(column), conv::textToNumber(value), formats.money);
        else
            text(column, value);
    }
}

// Closes the workbook and puts it in the target's place.
ExportResult finishWorkbook(lxw_workbook* book, const QString& temporary, const QString& target,
                            const QString& path, QString& error) {
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary); // tidying only; the failure is reported either way
        error = writeFailure(path, QString::fromUtf8(lxw_strerror(closed)));
        return ExportResult::Failed;
    }
    return finishPart(temporary, target, path, error);
}

ExportResult exportXlsx(const QList<LedgerEntry>& entries, const QString& target, const QString& path,
                        QString& error, const ExportProgress& progress) {
    // Made first with its final mode: the workbook is written into this file, which keeps it.
    QString temporary;
    if (!CreatePartFile(target, temporary, error)) {
        error = writeFailure(path, error);
        return ExportResult::Failed;
    }
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook_options options{};
    // Rows go to disk as they are written, so memory stays flat however long the ledger is.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(temporaryName.constData(), &options);
    if (!book) {
        QFile::remove(temporary); // tidying only
        error = writeFailure(path, QCoreApplication::translate("LedgerExport", "无法创建临时文件"));
        return ExportResult::Failed;
    }
    XlsxFormats formats{};
    lxw_worksheet* sheet = addEntrySheet(book, formats);
    const qint64 total = entries.size();
    for (qint64 i = 0; i < total; ++i) {
        writeEntryRow(sheet, int(i + 1), entries[i], formats);
        if (((i + 1) % kProgressEvery == 0 || i + 1 == total) && !tellProgress(progress, i + 1, total)) {
            // The export is being abandoned: the workbook's own verdict and the removal of the
            // half-written temporary file change nothing about what the user is told.
            workbook_close(book);
            QFile::remove(temporary);
            return ExportResult::Cancelled;
        }
    }
    return finishWorkbook(book, temporary, target, path, error);
}

} // namespace

bool ExportFormatForPath(const QString& path, ExportFormat& format) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        format = ExportFormat::Csv;
    else if (suffix == QLatin1String("xlsx"))
        format = ExportFormat::Xlsx;
    else
        return false;
    return true;
}

ExportResult ExportEntries(const QList<LedgerEntry>& entries, const QString& path, ExportFormat format,
                           QString& error, const ExportProgress& progress) {
    error.clear();
    // Through a link the export replaces the file it points to, so the link stays as it was made.
    const QString target = WriteTargetOf(path);
    if (QFileInfo(target).isDir()) {
        error = writeFailure(path, QCoreApplication::translate("LedgerExport", "同名的文件夹已存在"));
        return ExportResult::Failed;
    }
    if (!QFileInfo(target).absoluteDir().exists()) {
        error = writeFailure(path, QCoreApplication::translate("LedgerExport", "文件夹不存在"));
        return ExportResult::Failed;
    }
    return format == ExportFormat::Csv ? exportCsv(entries, target, path, error, progress)
                                       : exportXlsx(entries, target, path, error, progress);
}
