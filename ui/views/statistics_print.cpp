/*
 * Turns the statistics window's current tab into output. ChartPicture renders a chart view onto a
 * white image. ChartExportPicture puts a heading band with the period and the totals above that
 * image, for PNG export. StatisticsSheet gathers the title, notes, the shown table and the chart
 * picture into a PrintSheet, which PrintStatistics previews and ExportStatisticsPdf writes.
 * periodNote supplies the period text to both the heading and the notes.
 */
#include "ui/views/statistics_print.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_window.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

QString periodNote(StatisticsWindow& w) {
    const DateRange& range = w.range();
    const auto day = [](const std::optional<QDate>& d) {
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString::fromUtf8("…");
    };
    QString note =
        QCoreApplication::translate("StatisticsPrint", "期间：%1").arg(w.期间组合框->currentText());
    // An open range adds no days. A range with one open end shows that end as an ellipsis.
    if (!range.isOpen())
        note += QCoreApplication::translate("StatisticsPrint", "（%1 至 %2）")
                    .arg(day(range.from), day(range.to));
    // The filter is described only while the window counts filtered entries only.
    if (w.只统计筛选结果复选框->isChecked())
        note += QCoreApplication::translate("StatisticsPrint", "；只统计筛选结果：%1")
                    .arg(DescribeFilter(w.program().state.listFilter));
    return note;
}

} // namespace

QImage ChartPicture(QChartView* view, qreal scale) {
    // The image is the view's size times scale in device pixels. The pixel ratio lets the view
    // paint in its own logical coordinates; e.g. a 600×400 view at scale 2 gives a 1200×800 image.
    QImage image(view->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->render(&painter);
    painter.end();
    return image;
}

QImage ChartExportPicture(StatisticsWindow& w) {
    const auto view = StatisticsWindow::View(w.视图选择夹->currentIndex());
    QChartView* chartView = w.chart(view);
    // The scale is at least 2 and doubles the screen's ratio; a ratio of 1.5 gives 3. Fonts and
    // margins below use the same factor.
    const qreal scale = std::max<qreal>(2, 2 * chartView->devicePixelRatioF());
    const QImage chart = ChartPicture(chartView, scale);
    const StatTotals& total = w.statistics().total();
    const QString heading = QCoreApplication::translate("StatisticsPrint", "收支统计（%1）  %2")
                                .arg(w.视图选择夹->tabText(view).remove(u'&'), periodNote(w));
    const QString totals = QCoreApplication::translate("StatisticsPrint", "收入 %1    支出 %2    结余 %3")
                               .arg(total.income.toText(), total.expense.toText(), total.balance().toText());
    QFont font = w.font();
    font.setPixelSize(int(15 * scale));
    QFont bold = font;
    bold.setBold(true);
    const int line = QFontMetrics(font).height();
    // The band is 2.6 lines high: the bold heading starts at 0.3 line and the totals at 1.4 lines.
    const int band = int(line * 2.6);
    QImage image(chart.width(), chart.height() + band, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    const int left = int(12 * scale);
    painter.setFont(bold);
    painter.drawText(QRect(left, int(line * 0.3), image.width() - 2 * left, line), Qt::AlignLeft, heading);
    painter.setFont(font);
    painter.drawText(QRect(left, int(line * 1.4), image.width() - 2 * left, line), Qt::AlignLeft, totals);
    QImage plain = chart;
    // The composite image keeps ratio 1. With the chart's ratio left at scale, drawImage would
    // draw it at its logical size, a fraction of the width.
    plain.setDevicePixelRatio(1);
    painter.drawImage(QPoint(0, band), plain);
    painter.end();
    return image;
}

PrintSheet StatisticsSheet(StatisticsWindow& w) {
    const auto view = StatisticsWindow::View(w.视图选择夹->currentIndex());
    Program& p = w.program();
    PrintSheet sheet;
    sheet.title = QCoreApplication::translate("StatisticsPrint", "[Velmora]Orvandel 收支统计（%1）")
                      .arg(w.视图选择夹->tabText(view).remove(u'&'));
    sheet.notes << PrintedLedgerNote(p.state);
    sheet.notes << periodNote(w);
    const QComboBox* kind = view == StatisticsWindow::ByReason     ? w.原因类别组合框
                            : view == StatisticsWindow::ByCategory ? w.categoryPage()->分类类别组合框
                                                                   : nullptr;
    if (kind)
        sheet.notes << QCoreApplication::translate("StatisticsPrint", "类别：%1").arg(kind->currentText());
    sheet.notes << QCoreApplication::translate("StatisticsPrint", "打印日期：%1")
                       .arg(p.toolkit.currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // Shared ownership keeps the table alive for the cell lambda after this function returns. The
    // first row holds the headers and is taken off.
    auto rows = std::make_shared<QList<QStringList>>(w.shownTable());
    sheet.headers = rows->takeFirst();
    QList<int> redColumns;
    // Both kind boxes offer 支出 first; the texts differ by language, the order does not.
    const bool expenseAmounts = kind && kind->currentIndex() == 0;
    for (int c = 0; c < sheet.headers.size(); ++c) {
        sheet.rightAligned << (c > 0);
        if (sheet.headers[c] == LedgerText(kExpense) || (expenseAmounts && c == 1))
            redColumns << c;
    }
    sheet.rows = int(rows->size());
    // value() returns an empty string for a row or column out of range.
    sheet.cell = [rows](int row, int column) { return rows->value(row).value(column); };
    sheet.red = [redColumns](int, int column) { return redColumns.contains(column); };
    sheet.picture = ChartPicture(w.chart(view));
    return sheet;
}

void PrintStatistics(StatisticsWindow& w) {
    PreviewSheet(&w, StatisticsSheet(w));
}

void ExportStatisticsPdf(StatisticsWindow& w) {
    const QString name = QCoreApplication::translate("StatisticsPrint", "收支统计-%1.pdf")
                             .arg(w.视图选择夹->tabText(w.视图选择夹->currentIndex()));
    const QString chosen = w.askSavePath(QCoreApplication::translate("StatisticsPrint", "导出 PDF"), name,
                                         QCoreApplication::translate("StatisticsPrint", "PDF 文件 (*.pdf)"));
    // An empty path ends the export without writing.
    if (chosen.isEmpty())
        return;
    const QString path = PdfFileName(chosen);
    TellPdfResult(w.program().toolkit, ExportSheetPdfWithProgress(&w, StatisticsSheet(w), path), path);
}
