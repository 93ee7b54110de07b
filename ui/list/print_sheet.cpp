#include "ui/list/print_sheet.h"

#include "platform/toolkit/toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRawFont>
#include <QTemporaryFile>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>

namespace {

constexpr double kMarginMm = 15;
constexpr int kBodyPoints = 9;
constexpr int kTitlePoints = 14;
const QColor kExpenseRed(200, 0, 0);
const QColor kRuleGrey(150, 150, 150);

QFont printFont(int points, bool bold = false) {
    QFont font;
    font.setFamilies(PrintFontFamilies());
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Where everything goes, in the printer's units, worked out once before the first page.
struct Layout {
    double width = 0, height = 0;
    double line = 0, ascent = 0, pad = 0;
    double titleBlock = 0; // title and notes, first page only
    double footer = 0;
    QList<double> columns;  // widths
    QList<int> pageStarts;  // first "line" of each page; lines are rows, then the totals
    int pictureOnPage = -1; // the page the picture starts at the top of, or -1 under the last line
    int pages = 0;
};

// A cell's likely width in characters: the widest text is nearly always the one with the most
// wide (Chinese) characters, so only that one per column needs measuring.
int roughWidth(const QString& text) {
    int w = 0;
    for (QChar c : text)
        w += c.unicode() < 0x80 ? 1 : 2;
    return w;
}

QList<double> columnWidths(const PrintSheet& sheet, const QFontMetricsF& fm, double pad, double available) {
    const int n = int(sheet.headers.size());
    QList<double> widths(n);
    for (int c = 0; c < n; ++c) {
        QString widest;
        int widestRough = -1;
        for (int r = 0; r < sheet.rows; ++r) {
            const QString text = sheet.cell(r, c);
            if (const int rough = roughWidth(text); rough > widestRough)
                widest = text, widestRough = rough;
        }
        widths[c] = std::max(fm.horizontalAdvance(sheet.headers[c]), fm.horizontalAdvance(widest)) + 2 * pad;
    }
    // Too wide for the paper: the columns wider than an even share give up the excess in
    // proportion to how much wider they are; their texts are cut short with an ellipsis.
    double total = 0, over = 0;
    const double fair = available / std::max(n, 1);
    for (double w : widths)
        total += w, over += std::max(0.0, w - fair);
    if (total > available && over > 0)
        for (double& w : widths)
            if (w > fair)
                w -= (total - available) * (w - fair) / over;
    return widths;
}

Layout planLayout(QPrinter& printer, const PrintSheet& sheet) {
    Layout l;
    l.width = printer.width();
    l.height = printer.height();
    const QFontMetricsF body(printFont(kBodyPoints), &printer);
    const QFontMetricsF title(printFont(kTitlePoints, true), &printer);
    l.line = std::ceil(body.height() * 1.4);
    l.ascent = body.ascent() + (l.line - body.height()) / 2;
    l.pad = body.averageCharWidth();
    l.titleBlock = std::ceil(title.height() * 1.6) + l.line * (sheet.notes.size() + 0.5);
    l.footer = l.line * 1.5;
    l.columns = columnWidths(sheet, body, l.pad, l.width);

    // Lines: the rows, then an empty line and the totals. Each page holds the header row first.
    const int lines = sheet.rows + (sheet.totals.isEmpty() ? 0 : int(sheet.totals.size()) + 1);
    double top = l.titleBlock;
    int line = 0;
    do {
        l.pageStarts.append(line);
        const int fits = std::max(1, int((l.height - l.footer - top - l.line) / l.line));
        line += fits;
        top = 0;
    } while (line < lines);
    l.pages = int(l.pageStarts.size());
    if (!sheet.picture.isNull()) {
        const int onLast = lines - l.pageStarts.last();
        const double used = (l.pages == 1 ? l.titleBlock : 0) + l.line * (onLast + 1);
        const double pictureHeight = l.width * sheet.picture.height() / sheet.picture.width();
        if (used + pictureHeight > l.height - l.footer)
            l.pictureOnPage = l.pages++;
    }
    return l;
}

// Cells go on paper as glyph runs of the printing font, with no shaping pass per cell (Chinese
// and digits need none): that keeps a PDF of 100,000 rows within seconds. A text the font lacks
// a glyph for, or one that must be cut short, takes the ordinary way with its font fallback.
class CellText {
public:
    CellText(const QFont& font, const QPaintDevice* device) : m_font(QRawFont::fromFont(font)) {
        m_font.setPixelSize(font.pointSizeF() * device->logicalDpiY() / 72.0);
    }
    // The run for text and its width; false when the ordinary way must draw it.
    bool make(const QString& text, QGlyphRun& run, double& width) {
        if (!m_font.isValid())
            return false;
        QList<quint32> glyphs = m_font.glyphIndexesForString(text);
        if (glyphs.contains(0u))
            return false;
        const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs);
        QList<QPointF> positions;
        positions.reserve(advances.size());
        width = 0;
        for (const QPointF& advance : advances) {
            positions.append(QPointF(width, 0));
            width += advance.x();
        }
        run.setRawFont(m_font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        return true;
    }

private:
    QRawFont m_font;
};

void drawRow(QPainter& painter, const Layout& l, double y, const QStringList& texts, const PrintSheet& sheet,
             int row, CellText* cells = nullptr) {
    const QFontMetricsF fm(painter.font(), painter.device());
    double x = 0;
    QGlyphRun run;
    for (int c = 0; c < texts.size() && c < l.columns.size(); ++c) {
        const double room = l.columns[c] - 2 * l.pad;
        QString text = texts[c];
        double advance = 0;
        bool asRun = cells && cells->make(text, run, advance) && advance <= room;
        if (!asRun) {
            advance = fm.horizontalAdvance(text);
            if (advance > room) {
                text = fm.elidedText(text, Qt::ElideRight, room);
                advance = fm.horizontalAdvance(text);
            }
        }
        const bool right = row >= 0 && sheet.rightAligned.value(c);
        const QPointF at(right ? x + l.columns[c] - l.pad - advance : x + l.pad, y + l.ascent);
        const bool red = row >= 0 && sheet.red && sheet.red(row, c);
        if (red)
            painter.setPen(kExpenseRed);
        if (asRun)
            painter.drawGlyphRun(at, run);
        else
            painter.drawText(at, text);
        if (red)
            painter.setPen(Qt::black);
        x += l.columns[c];
    }
}

void drawHeaderRow(QPainter& painter, const Layout& l, double y, const PrintSheet& sheet) {
    QFont bold = printFont(kBodyPoints, true);
    painter.setFont(bold);
    drawRow(painter, l, y, sheet.headers, sheet, -1);
    painter.setFont(printFont(kBodyPoints));
    painter.setPen(kRuleGrey);
    painter.drawLine(QPointF(0, y + l.line), QPointF(l.width, y + l.line));
    painter.setPen(Qt::black);
}

double drawTitleBlock(QPainter& painter, const Layout& l, const PrintSheet& sheet) {
    painter.setFont(printFont(kTitlePoints, true));
    const QFontMetricsF title(painter.font(), painter.device());
    painter.drawText(QPointF(0, title.ascent()), sheet.title);
    painter.setFont(printFont(kBodyPoints));
    double y = std::ceil(title.height() * 1.6);
    for (const QString& note : sheet.notes) {
        painter.drawText(QPointF(0, y + l.ascent), note);
        y += l.line;
    }
    return l.titleBlock;
}

void drawFooter(QPainter& painter, const Layout& l, int page) {
    const QString text =
        QCoreApplication::translate("PrintSheet", "第 %1 页，共 %2 页").arg(page + 1).arg(l.pages);
    const QFontMetricsF fm(painter.font(), painter.device());
    painter.drawText(QPointF((l.width - fm.horizontalAdvance(text)) / 2, l.height - l.line + l.ascent), text);
}

void drawPicture(QPainter& painter, const Layout& l, double y, const QImage& picture) {
    const double height = std::min(l.height - l.footer - y, l.width * picture.height() / picture.width());
    const double width = height * picture.width() / picture.height();
    painter.drawImage(QRectF((l.width - width) / 2, y, width, height), picture);
}

// One page of lines; returns where the next thing may go.
double drawLines(QPainter& painter, const Layout& l, const PrintSheet& sheet, int page, double y) {
    const int lines = sheet.rows + (sheet.totals.isEmpty() ? 0 : int(sheet.totals.size()) + 1);
    const int from = l.pageStarts.value(page, lines);
    const int to = page + 1 < l.pageStarts.size() ? l.pageStarts[page + 1] : lines;
    if (from < std::min(to, sheet.rows)) {
        drawHeaderRow(painter, l, y, sheet);
        y += l.line;
    }
    QStringList texts;
    CellText cells(painter.font(), painter.device());
    for (int line = from; line < to; ++line, y += l.line) {
        if (line < sheet.rows) {
            texts.clear();
            for (int c = 0; c < sheet.headers.size(); ++c)
                texts.append(sheet.cell(line, c));
            drawRow(painter, l, y, texts, sheet, line, &cells);
        } else if (line > sheet.rows) {
            painter.drawText(QPointF(l.pad, y + l.ascent), sheet.totals[line - sheet.rows - 1]);
        }
    }
    return y;
}

// The PDF writer makes and frees a compressor's tables for every page, and glibc hands that
// memory back to the system and faults it in again each time: half the time of a long PDF.
// While a printout runs freed memory stays with the program; it is handed back at the end.
class KeepHeapWhilePrinting {
public:
#if defined(__GLIBC__)
    KeepHeapWhilePrinting() {
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
    }
    ~KeepHeapWhilePrinting() {
        mallopt(M_MMAP_THRESHOLD, 128 << 10); // glibc's starting values
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        malloc_trim(0);
    }
#else
    KeepHeapWhilePrinting() = default;
#endif
    KeepHeapWhilePrinting(const KeepHeapWhilePrinting&) = delete;
    KeepHeapWhilePrinting& operator=(const KeepHeapWhilePrinting&) = delete;
};

} // namespace

QStringList PrintFontFamilies() {
    // WenQuanYi's glyphs map back to the ideographs themselves; some CJK fonts map a few common
    // characters (支, 生, 行, 金) to look-alike radicals, and then a search for 支出 finds nothing.
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")};
}

void PreparePrinter(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                      QPageLayout::Millimeter));
}

bool PaintSheet(QPrinter& printer, const PrintSheet& sheet, const PrintProgress& progress) {
    const KeepHeapWhilePrinting heap;
    const Layout l = planLayout(printer, sheet);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setFont(printFont(kBodyPoints));
    for (int page = 0; page < l.pages; ++page) {
        if (progress && !progress(page, l.pages)) {
            painter.end();
            return false;
        }
        if (page > 0)
            printer.newPage();
        double y = page == 0 ? drawTitleBlock(painter, l, sheet) : 0;
        if (page == l.pictureOnPage) {
            drawPicture(painter, l, y, sheet.picture);
        } else {
            y = drawLines(painter, l, sheet, page, y);
            if (!sheet.picture.isNull() && l.pictureOnPage < 0 && page == l.pages - 1)
                drawPicture(painter, l, y + l.line, sheet.picture);
        }
        drawFooter(painter, l, page);
    }
    return painter.end();
}

PdfResult WriteSheetPdf(const PrintSheet& sheet, const QString& path, const PrintProgress& progress) {
    // Written beside the target under a passing name, then moved into place once complete.
    QTemporaryFile part(
        QFileInfo(path).absoluteDir().filePath(QFileInfo(path).fileName() + QStringLiteral(".XXXXXX")));
    if (!part.open())
        return PdfResult::Failed;
    part.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(part.fileName());
    printer.setCreator(QStringLiteral("Orvandel"));
    printer.setDocName(sheet.title);
    PreparePrinter(printer);
    bool cancelled = false;
    const PrintProgress watch = [&](int page, int pages) {
        cancelled = progress && !progress(page, pages);
        return !cancelled;
    };
    const bool painted = PaintSheet(printer, sheet, watch);
    if (cancelled)
        return PdfResult::Cancelled; // the passing file goes with `part`
    if (!painted || QFileInfo(part.fileName()).size() == 0)
        return PdfResult::Failed;
    QFile::remove(path);
    if (!part.rename(path))
        return PdfResult::Failed;
    part.setAutoRemove(false);
    return PdfResult::Written;
}

void PreviewSheet(QWidget* parent, const PrintSheet& sheet) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sheet.title);
    PreparePrinter(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QCoreApplication::translate("PrintSheet", "打印预览"));
    preview.resize(900, 760);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheet](QPrinter* target) { PaintSheet(*target, sheet); });
    preview.exec();
}

PdfResult ExportSheetPdfWithProgress(QWidget* parent, const PrintSheet& sheet, const QString& path) {
    QProgressDialog progress(QCoreApplication::translate("PrintSheet", "正在导出 PDF…"),
                             QCoreApplication::translate("PrintSheet", "取消"), 0, 1, parent);
    progress.setWindowTitle(QCoreApplication::translate("PrintSheet", "导出 PDF"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const PdfResult result = WriteSheetPdf(sheet, path, [&progress](int page, int pages) {
        progress.setMaximum(pages);
        progress.setValue(page); // lets the window and its 取消 answer between pages
        return !progress.wasCanceled();
    });
    progress.reset();
    return result;
}

void TellPdfResult(WindowToolkit& toolkit, PdfResult result, const QString& path) {
    if (result == PdfResult::Cancelled)
        return;
    const QString text =
        result == PdfResult::Written
            ? QCoreApplication::translate("PrintSheet", "已导出 PDF 到“%1”。").arg(QDir::toNativeSeparators(path))
            : PdfWriteFailureText(path);
    toolkit.messageBox(ShownText::fromTranslated(text), kBoxPlain, {});
}

QString PdfWriteFailureText(const QString& path) {
    return QCoreApplication::translate(
               "PrintSheet", "无法写入文件“%1”。请检查文件夹是否存在、是否有写入权限以及磁盘空间是否足够。")
        .arg(QDir::toNativeSeparators(path));
}
