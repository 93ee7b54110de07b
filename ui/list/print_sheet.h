#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class WindowToolkit;

class QPrinter;
class QWidget;

// What a printout shows: a title and notes under it (ledger, period or filter, printed date), a
// table whose header row repeats on every page, totals under the table and, for the statistics,
// the chart. Cells are read on demand, so a list of any length prints without a copy of it.
struct PrintSheet {
    QString title;
    QStringList notes;
    QStringList headers;
    QList<bool> rightAligned; // per column; amounts line up on the right
    int rows = 0;
    std::function<QString(int row, int column)> cell;
    std::function<bool(int row, int column)> red; // expense amounts print in red
    QStringList totals;
    QImage picture;
};

// Called once per page before it is drawn; false cancels.
using PrintProgress = std::function<bool(int page, int pages)>;

// A4 upright, the program's margins, the printing font's resolution.
void PreparePrinter(QPrinter& printer);

// Draws the sheet on the printer, page by page. False when cancelled or the printer could not
// start (for a PDF, the file could not be made).
bool PaintSheet(QPrinter& printer, const PrintSheet& sheet, const PrintProgress& progress = {});

enum class PdfResult { Written, Cancelled, Failed };

// Writes the sheet as a PDF file. The file appears only when complete: a cancel or a failure
// leaves no file behind, and an older file of that name stays as it was.
PdfResult WriteSheetPdf(const PrintSheet& sheet, const QString& path, const PrintProgress& progress = {});

// The desktop's part: the print preview (with its print button), and a PDF export with a progress
// window and 取消; the caller says a failure, in the words below.
void PreviewSheet(QWidget* parent, const PrintSheet& sheet);
PdfResult ExportSheetPdfWithProgress(QWidget* parent, const PrintSheet& sheet, const QString& path);
QString PdfWriteFailureText(const QString& path);
// Tells how a PDF export ended, as 导出 does: where the file now is, or why it is not there (a
// cancel says nothing).
void TellPdfResult(WindowToolkit& toolkit, PdfResult result, const QString& path);

// The font printouts use: one whose PDF text reads back as typed (searchable and copyable).
QStringList PrintFontFamilies();
