/*
 * Builds the printable sheet of the ledger list and sends it to print preview or to a PDF file.
 * LedgerListSheet reads the list as it stands: its column titles, row count, the cells through
 * callbacks, and the totals-bar texts, and adds notes naming the ledger file, the active filter as
 * DescribeFilter words it (or the whole range), and the print time. The cell callbacks capture the
 * list by reference, so the sheet can be used only while the list exists. The PDF export suggests
 * a dated name in the documents folder, adds the extension when missing and reports the outcome.
 */
#include "ui/list/ledger_print.h"

#include "ledger/book/book.h"
#include "ledger/views/views.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/ledger_list.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// These indices follow the list's column order: category second, amount fourth.
constexpr int kCategoryColumn = 1;
constexpr int kAmountColumn = 3;
constexpr int kTotalsParts = 4; // 当前记录数, 收入总金额, 支出总金额, 收支后余额

QString categoryName(CategoryChoice choice) {
    switch (choice) {
    case CategoryChoice::Income:
        return LedgerText(kIncome);
    case CategoryChoice::Expense:
        return LedgerText(kExpense);
    case CategoryChoice::Other:
        return QCoreApplication::translate("LedgerPrint", "其他");
    case CategoryChoice::All:
        break;
    }
    // All has no name of its own; DescribeFilter skips that choice, so it never asks for one.
    return QString();
}

// "a 至 b", "a 起" or "至 b" for a range with one or both bounds.
QString rangeText(const QString& from, const QString& to) {
    if (!from.isEmpty() && !to.isEmpty())
        return QCoreApplication::translate("LedgerPrint", "%1 至 %2").arg(from, to);
    return from.isEmpty() ? QCoreApplication::translate("LedgerPrint", "至 %1").arg(to)
                          : QCoreApplication::translate("LedgerPrint", "%1 起").arg(from);
}

} // namespace

QString DescribeFilter(const LedgerFilter& filter) {
    QStringList parts;
    if (!filter.keyword.isEmpty())
        parts << QCoreApplication::translate("LedgerPrint", "关键字“%1”").arg(filter.keyword);
    if (filter.category != CategoryChoice::All)
        parts << QCoreApplication::translate("LedgerPrint", "类别：%1").arg(categoryName(filter.category));
    // The category-tree part is described only when the flag is set and a scope exists to give its
    // label.
    if (filter.treeCategory && filter.treeScope)
        parts << QCoreApplication::translate("LedgerPrint", "分类：%1").arg(filter.treeScope->label());
    const auto date = [](const std::optional<QDate>& d) {
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    if (filter.fromDate || filter.toDate)
        parts << QCoreApplication::translate("LedgerPrint", "日期：%1")
                     .arg(rangeText(date(filter.fromDate), date(filter.toDate)));
    const auto money = [](const std::optional<MoneySum>& m) { return m ? m->exactText() : QString(); };
    if (filter.minAmount || filter.maxAmount)
        parts << QCoreApplication::translate("LedgerPrint", "金额：%1")
                     .arg(rangeText(money(filter.minAmount), money(filter.maxAmount)));
    // Parts join with a full-width comma; a filter with no part set gives an empty text.
    return parts.join(QCoreApplication::translate("LedgerPrint", "，"));
}

QString PrintedLedgerNote(const AppState& state) {
    return QCoreApplication::translate("LedgerPrint", "账本：") +
           QDir::toNativeSeparators(QDir::cleanPath(ledgerPath(state)));
}

PrintSheet LedgerListSheet(Program& p) {
    const LedgerListView& list = p.window.list();
    PrintSheet sheet;
    sheet.title = QCoreApplication::translate("LedgerPrint", "[Velmora]Orvandel 收支账目");
    sheet.notes << PrintedLedgerNote(p.state);
    sheet.notes << (p.state.listFilter.isActive()
                        ? QCoreApplication::translate("LedgerPrint", "筛选：") +
                              DescribeFilter(p.state.listFilter)
                        : QCoreApplication::translate("LedgerPrint", "范围：全部账目"));
    sheet.notes << QCoreApplication::translate("LedgerPrint", "打印日期：") +
                       p.toolkit.currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    for (int c = 0; c < list.columnCount(); ++c) {
        sheet.headers << ShownFieldName(list.columnTitle(c));
        // Only the amount column is right-aligned.
        sheet.rightAligned << (c == kAmountColumn);
    }
    sheet.rows = list.rowCount();
    // The program's own category words read in the interface's language, as the list shows them.
    sheet.cell = [&list](int row, int column) {
        const QString text = list.cell(row, column);
        return column == kCategoryColumn ? ShownWord(text) : text;
    };
    const QString expense = QString::fromUtf8(kExpense);
    // An amount prints red when its row's stored category equals the expense word; the comparison
    // is on the stored text, before any translation for display.
    sheet.red = [&list, expense](int row, int column) {
        return column == kAmountColumn && list.cell(row, kCategoryColumn) == expense;
    };
    // The totals are the status bar's texts as currently shown, not recomputed from the rows.
    for (int part = 0; part < kTotalsParts; ++part)
        sheet.totals << p.window.statusParts().partText(part);
    return sheet;
}

QString PdfFileName(const QString& chosen) {
    // A name already ending in .pdf in any case is kept, so "a.PDF" stays and "a" becomes "a.pdf".
    return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen
                                                                        : chosen + QStringLiteral(".pdf");
}

void PrintLedgerList(Program& p) {
    PreviewSheet(&p.window, LedgerListSheet(p));
}

void ExportLedgerListPdf(Program& p) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder).filePath(QCoreApplication::translate("LedgerPrint", "收支账目-%1.pdf")
                                  .arg(p.toolkit.currentDateTime().toString(QStringLiteral("yyyyMMdd"))));
    const QString chosen = QFileDialog::getSaveFileName(
        &p.window, QCoreApplication::translate("LedgerPrint", "导出 PDF"), suggested,
        QCoreApplication::translate("LedgerPrint", "PDF 文件 (*.pdf)"));
    // A cancelled dialog returns an empty path and nothing is exported.
    if (!chosen.isEmpty())
        ExportLedgerListPdf(p, PdfFileName(chosen));
}

PdfResult ExportLedgerListPdf(Program& p, const QString& path) {
    const PdfResult result = ExportSheetPdfWithProgress(&p.window, LedgerListSheet(p), path);
    TellPdfResult(p.toolkit, result, path);
    return result;
}
