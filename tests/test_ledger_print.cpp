/*
 * Tests exporting and printing the ledger list. Each test starts a TestProgram and shows it with
 * records from entries(). It then calls ExportLedgerListPdf, calls WriteSheetPdf with a progress
 * callback on the sheet LedgerListSheet builds, or triggers the print menu action. Written PDFs
 * are checked by counting page objects in the raw bytes and, when pdftotext is installed, by
 * reading back the text of each page. Tests that need that text skip without the tool.
 */
#include "ledger/views/ledger_filter.h"
#include "tests/support/controls.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_print.h"
#include "ui/list/list_filter.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// Record i gets day 1 + i % 28, so days repeat after 28 records. Every third record is income and
// the rest are expenses, and the amount is i followed by .50; record 3, for example, is income
// with amount 3.50.
QList<LedgerEntry> entries(int count) {
    QList<LedgerEntry> out;
    for (int i = 1; i <= count; ++i)
        out.append({QStringLiteral("2026-11-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                    QString::fromUtf8(i % 3 == 0 ? "收入" : "支出"), QString::fromUtf8("午饭%1").arg(i),
                    QStringLiteral("%1.50").arg(i), QString::fromUtf8("备注%1").arg(i)});
    return out;
}

// Pages as the file's page objects count them (not the page tree's /Pages node).
int pageCount(const QString& path) {
    QFile file(path);
    // Returns -1 for an unreadable file, so a page-count comparison fails instead of matching
    // zero.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Latin-1 maps each byte to one character, so binary streams cannot break the decoding. The
    // lookahead keeps /Pages and longer names from counting.
    return int(QString::fromLatin1(file.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The text layer of one page (or all when page is 0), as a reader's search sees it; empty
// without poppler's pdftotext.
QString pdfText(const QString& path, int page = 0) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    // Setting both the first and the last page to the same number limits the output to that one
    // page.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    QProcess run;
    // The reader's text does not depend on the machine's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    run.setProcessEnvironment(env);
    // The dash makes pdftotext write the text to standard output, which is read below.
    run.start(tool, args << path << QStringLiteral("-"));
    // Waits up to 60 seconds, then reads whatever output there is.
    run.waitForFinished(60000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

class LedgerPrintTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallLedgerOnOnePage();
    void headerRowOnEveryPage();
    void filterAndExpenseColour();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void unwritableFolderIsSaid();
    void previewFromTheMenu();
};

void LedgerPrintTest::smallLedgerOnOnePage() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries(entries(3)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("账目.pdf"));
    // Three records fit on one page.
    QCOMPARE(ExportLedgerListPdf(t.p, path), PdfResult::Written);
    QCOMPARE(pageCount(path), 1);
    // Said where it went, as 导出 says.
    QCOMPARE(t.toolkit.messageTexts(),
             QStringList{QString::fromUtf8("已导出 PDF 到“%1”。").arg(QDir::toNativeSeparators(path))});
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed: the text layer was not read back");
    const QString text = pdfText(path);
    // The words read back as typed, so a search in the PDF finds them.
    for (const char* word : {"[Velmora]Orvandel 收支账目", "支出", "收入", "金额", "发生时间", "原因", "备注",
                             "午饭2", "范围：全部账目", "打印日期：2026-12-13 09:30", "第 1 页，共 1 页",
                             "当前记录数：3", "收入总金额：", "支出总金额：", "收支后余额："})
        QVERIFY2(text.contains(QString::fromUtf8(word)), word);
    // The ledger file's path appears in the text, in native separators.
    QVERIFY(text.contains(QDir::toNativeSeparators(t.ledgerFile())));
}

void LedgerPrintTest::headerRowOnEveryPage() {
    TestProgram t;
    QVERIFY(t.start());
    // 150 records are enough to spread the list over at least three pages.
    QVERIFY(t.showWithEntries(entries(150)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("long.pdf"));
    QList<int> progressed;
    // The callback records the page and the page count on each call and returns true, so writing
    // always continues.
    QCOMPARE(WriteSheetPdf(LedgerListSheet(t.p), path,
                           [&progressed](int page, int pages) {
                               progressed << page << pages;
                               return true;
                           }),
             PdfResult::Written);
    const int pages = pageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // Two numbers per call, so the list's size shows how many pages were reported.
    QCOMPARE(progressed.size(), 2 * pages); // once per page, each time with the whole count
    QCOMPARE(progressed.last(), pages);
    if (!havePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed: the pages' text was not read back");
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(path, page);
        QVERIFY2(text.contains(QString::fromUtf8("金额")) && text.contains(QString::fromUtf8("发生时间")),
                 qPrintable(QStringLiteral("page %1").arg(page)));
        QVERIFY(text.contains(QString::fromUtf8("第 %1 页，共 %2 页").arg(page).arg(pages)));
        // The title block heads the first page only.
        QCOMPARE(text.contains(QString::fromUtf8("打印日期")), page == 1);
    }
    // Newest first as on screen: the first entry saved closes the list, the totals follow it.
    const QString last = pdfText(path, pages);
    // A newline or a space must follow, so a longer reason that begins with the same text does not
    // match.
    QVERIFY(last.contains(QString::fromUtf8("午饭1\n")) || last.contains(QString::fromUtf8("午饭1 ")));
    QVERIFY(last.contains(QString::fromUtf8("当前记录数：150")));
}

void LedgerPrintTest::filterAndExpenseColour() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries(entries(12)));
    LedgerFilter filter;
    filter.keyword = QString::fromUtf8("午饭1");
    filter.category = CategoryChoice::Expense;
    // The keyword and the expense category together leave only some of the twelve rows.
    ApplyListFilter(t.p, filter);
    const PrintSheet sheet = LedgerListSheet(t.p);
    QCOMPARE(sheet.rows, t.window.list().rowCount());
    QVERIFY(sheet.rows > 0 && sheet.rows < 12);
    QVERIFY(sheet.notes.contains(QString::fromUtf8("筛选：关键字“午饭1”，类别：支出")));
    QCOMPARE(sheet.headers.size(), 5);
    // Only the amount column, index 3, is right-aligned.
    QCOMPARE(sheet.rightAligned, (QList<bool>{false, false, false, true, false}));
    for (int row = 0; row < sheet.rows; ++row) {
        QCOMPARE(sheet.cell(row, 2), t.window.list().cell(row, 2));
        for (int column = 0; column < 5; ++column)
            QCOMPARE(sheet.red(row, column), column == 3); // every shown row is an expense
    }
    ApplyListFilter(t.p, LedgerFilter());
    const PrintSheet all = LedgerListSheet(t.p);
    int red = 0;
    for (int row = 0; row < all.rows; ++row)
        red += all.red(row, 3) ? 1 : 0;
    // Of 12 records, numbers 3, 6, 9 and 12 are income, which leaves 8 expenses and so 8 red
    // amount cells.
    QCOMPARE(red, 8); // the income rows stay black
}

void LedgerPrintTest::cancelLeavesNoFile_data() {
    QTest::addColumn<int>("cancelAtPage");
    QTest::addColumn<bool>("olderFile");
    // The callback returns page < cancelAtPage, so it refuses once the page number reaches that
    // value. At 0 it refuses on its first call.
    QTest::newRow("before the first page") << 0 << false;
    QTest::newRow("half way") << 1 << false;
    QTest::newRow("half way, an older file of that name") << 1 << true;
}

void LedgerPrintTest::cancelLeavesNoFile() {
    QFETCH(int, cancelAtPage);
    QFETCH(bool, olderFile);
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries(entries(150)));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("cancelled.pdf"));
    // The older file must come through the cancelled write with its content unchanged.
    if (olderFile) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    const PdfResult result = WriteSheetPdf(LedgerListSheet(t.p), path,
                                           [cancelAtPage](int page, int) { return page < cancelAtPage; });
    QCOMPARE(result, PdfResult::Cancelled);
    // Only file entries are listed, so no partial output may remain under any name.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             olderFile ? QStringList{"cancelled.pdf"} : QStringList{});
    if (olderFile) {
        QFile older(path);
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
    }
}

void LedgerPrintTest::unwritableFolderIsSaid() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries(entries(2)));
    QTemporaryDir out;
    // The parent folders do not exist, so the write fails. The message must be the one
    // PdfWriteFailureText builds for that path.
    const QString path = out.filePath(QStringLiteral("missing/folder/a.pdf"));
    QCOMPARE(ExportLedgerListPdf(t.p, path), PdfResult::Failed);
    QCOMPARE(t.toolkit.messageTexts(), QStringList{PdfWriteFailureText(path)});
    QVERIFY(!QFile::exists(path));
}

void LedgerPrintTest::previewFromTheMenu() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries(entries(60)));
    QString seenTitle;
    // The preview is modal: looked at and closed from inside its own loop.
    QTimer::singleShot(800, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (!dialog || !dialog->isVisible() || dialog->windowTitle() != QString::fromUtf8("打印预览"))
                continue;
            seenTitle = dialog->windowTitle();
            if (const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR"); !folder.isEmpty())
                dialog->grab().save(folder + QStringLiteral("/print-preview.png"));
            dialog->reject();
        }
    });
    control<QAction>(t.window, "打印菜单项")->trigger();
    QCOMPARE(seenTitle, QString::fromUtf8("打印预览"));
    // Opening the preview must not show any toolkit message.
    QVERIFY(t.toolkit.shown.isEmpty());
}

QTEST_MAIN(LedgerPrintTest)
#include "test_ledger_print.moc"
