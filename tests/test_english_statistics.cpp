// The statistics, the filter, the import preview and the restore list once the interface speaks
// English: nothing Chinese is left but what the user or the file wrote, the charts included, and
// every sum, filter and planned entry still reads and keeps the stored Chinese words.
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_texts.h"
#include "tests/support/alipay_bill.h"
#include "tests/support/backup_copies.h"
#include "tests/support/category_setup.h"
#include "tests/support/english_walk.h"
#include "tests/support/entry_rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/views/filter_dialog.h"
#include "ui/data/import_preview_dialog.h"
#include "ui/list/ledger_print.h"
#include "ui/list/ledger_list.h"
#include "ui/window/main_window.h"
#include "ui/data/restore_dialog.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_print.h"
#include "ui/views/statistics_window.h"
#include "ui/window/ui_language.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPushButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

// Fails with every text still Chinese, one a line.
#define EXPECT_ENGLISH(found)                                                                                   \
    do {                                                                                                        \
        const QStringList chinese = (found);                                                                    \
        QVERIFY2(chinese.isEmpty(), qUtf8Printable(chinese.join(u'\n')));                                      \
    } while (false)

namespace {

// The scripted desktop's today is 2026-12-13. Reasons are the user's; 收入/支出 are the program's.
const EntryRow kLedger[] = {
    {"2026-12-01", "收入", "工资", "8000"},  {"2026-12-02", "支出", "午饭", "32"},
    {"2026-12-03", "支出", "午饭", "28.5"},  {"2026-12-04", "支出", "打车", "41"},
    {"2026-12-05", "支出", "房租", "2800"},  {"2026-12-06", "支出", "", "12"},
    {"2026-12-07", "收入", "", "66"},        {"2026-11-20", "支出", "超市", "156.3"},
    {"2026-11-21", "收入", "红包", "200"},   {"2026-10-02", "支出", "电影", "90"},
    {"坏日期", "支出", "房租", "2800"},      {"2026-12-08", "支出", "记帐", "999"},
};

// The program's own stored words: they must never pass as the user's texts.
const QStringList kProgramWords{QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("不计收支"),
                                QStringLiteral("未分类")};

QStringList withoutProgramWords(QStringList texts) {
    texts.removeIf([](const QString& t) { return t.trimmed().isEmpty() || kProgramWords.contains(t.trimmed()); });
    texts.removeDuplicates();
    return texts;
}

// A month's spending for 30 months, so the bars are cut to the latest ones and the title says so.
QList<LedgerEntry> monthlyRent() {
    QList<LedgerEntry> entries;
    for (QDate d(2024, 7, 15); d < QDate(2027, 1, 1); d = d.addMonths(1))
        entries.append({d.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("支出"), QStringLiteral("房租"),
                        QStringLiteral("2800"), QString()});
    return entries;
}

// What a chart shows in words: title, axes, series, bars, slices and legend.
QStringList chartTexts(const QChartView* view) {
    QStringList texts;
    const QChart* chart = view->chart();
    if (!chart)
        return texts;
    texts << chart->title();
    for (QAbstractAxis* axis : chart->axes()) {
        texts << axis->titleText();
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            texts << categories->categories();
    }
    for (QAbstractSeries* series : chart->series()) {
        texts << series->name();
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (const QBarSet* set : bars->barSets())
                texts << set->label();
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            for (const QPieSlice* slice : pie->slices())
                texts << slice->label();
    }
    for (const QLegendMarker* marker : chart->legend()->markers())
        texts << marker->label();
    return texts;
}

// Every visible text of the window and of the chart in view, less the allowed user texts.
QStringList chineseIn(const QWidget* window, const QChartView* chart, const QStringList& allowed) {
    englishwalk::Walk walk(allowed);
    walk.tree(window);
    if (chart)
        for (const QString& text : chartTexts(chart))
            walk.check(QStringLiteral("chart ") + chart->objectName(), text);
    return walk.found();
}

QStringList rowTexts(const QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

QStringList headerTexts(const QAbstractItemModel* model) {
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts << model->headerData(c, Qt::Horizontal).toString();
    return texts;
}

QByteArray plainCsv() {
    return QStringLiteral("发生时间,收支类别,原因,金额,备注\n"
                          "2026-12-01,支出,午饭,32,和同事\n"
                          "2026-12-02,收入,工资,8000,\n"
                          "2026-12-03,支出,午饭,三十,\n")
        .toUtf8();
}

// What the file itself says (its preamble, header and cells): the user's texts in the preview.
QStringList fileTexts(const ImportSource& source) {
    QStringList texts = source.header;
    for (const QList<csv::Row>* rows : {&source.preamble, &source.rows})
        for (const csv::Row& row : *rows)
            for (const QString& field : row.fields)
                texts << field.trimmed();
    return withoutProgramWords(texts);
}

} // namespace

class EnglishStatisticsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(InstallUiLanguage(UiLanguage::English)); }
    void cleanupTestCase() { InstallUiLanguage(UiLanguage::Chinese); }
    void cleanup() { program.reset(); }

    void statisticsWindowEveryView();
    void statisticsPrintAndExportKeepTheirColumns();
    void filterDialogChoosesByPosition();
    void importPreviewOfAPlainTable();
    void importPreviewOfABill();
    void billCheckInChineseAsBefore();
    void restoreDialogBothWays();

private:
    bool startWith(const QList<LedgerEntry>& entries);
    // The user's texts of the ledger: its reasons and remarks, and its category names.
    QStringList ledgerTexts() const;
    StatisticsWindow* openStatistics();

    std::unique_ptr<TestProgram> program;
};

bool EnglishStatisticsTest::startWith(const QList<LedgerEntry>& entries) {
    program = std::make_unique<TestProgram>();
    if (!program->start() || !program->showWithEntries(entries))
        return false;
    // Categories with 大类 and 小类, so the category view has every level.
    return AddExpenseRule(program->ledger, "午饭", "expense.food.meals") &&
           AddExpenseRule(program->ledger, "打车", "expense.transport.taxi") &&
           AddExpenseRule(program->ledger, "房租", "expense.housing.rent");
}

QStringList EnglishStatisticsTest::ledgerTexts() const {
    QStringList texts;
    for (const Category& c : program->ledger.setup().categories)
        texts << c.name;
    for (const EntryRow& r : kLedger)
        texts << QString::fromUtf8(r.reason);
    return withoutProgramWords(texts);
}

StatisticsWindow* EnglishStatisticsTest::openStatistics() {
    ShowStatisticsWindow(program->p);
    return program->window.findChild<StatisticsWindow*>();
}

void EnglishStatisticsTest::statisticsWindowEveryView() {
    QVERIFY(startWith(toEntries(kLedger) + monthlyRent()));
    StatisticsWindow* w = openStatistics();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QStringList allowed = ledgerTexts();
    QCOMPARE(w->windowTitle(), QStringLiteral("Statistics"));
    QCOMPARE(w->期间组合框->currentText(), QStringLiteral("This month"));
    w->期间组合框->setCurrentIndex(int(StatPeriod::All));

    // By month: the sums read the stored 收入/支出 (the bookkeeping note stays out), the labels are English.
    QTableWidget* months = w->table(StatisticsWindow::ByMonth);
    QCOMPARE(headerTexts(months->model()), (QStringList{"Month", "Income", "Expense", "Balance", "Entries"}));
    QCOMPARE(rowTexts(months, 0), (QStringList{"2026-12", "8066.00", "5713.50", "2352.50", "8"}));
    QCOMPARE(rowTexts(months, months->rowCount() - 2).first(), LedgerText(kUnreadableDateLabel));
    QCOMPARE(rowTexts(months, months->rowCount() - 1).first(), QStringLiteral("Total"));
    QCOMPARE(w->chart(StatisticsWindow::ByMonth)->chart()->title(),
             QStringLiteral("Monthly income and expense (last 24 months)"));
    QVERIFY(chartTexts(w->chart(StatisticsWindow::ByMonth)).contains(QStringLiteral("2026-12 (to date)")));
    EXPECT_ENGLISH(chineseIn(w, w->chart(StatisticsWindow::ByMonth), allowed));

    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByYear);
    QCOMPARE(w->chart(StatisticsWindow::ByYear)->chart()->title(), QStringLiteral("Yearly income and expense"));
    EXPECT_ENGLISH(chineseIn(w, w->chart(StatisticsWindow::ByYear), allowed));

    // By reason, both kinds: the kind box maps by position, whatever its words.
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByReason);
    for (const int kind : {0, 1}) {
        w->原因类别组合框->setCurrentIndex(kind);
        QCOMPARE(w->chart(StatisticsWindow::ByReason)->chart()->title(),
                 kind == 0 ? QStringLiteral("Expense by reason") : QStringLiteral("Income by reason"));
        EXPECT_ENGLISH(chineseIn(w, w->chart(StatisticsWindow::ByReason), allowed));
    }
    QTableWidget* reasons = w->table(StatisticsWindow::ByReason);
    QCOMPARE(rowTexts(reasons, reasons->rowCount() - 1),
             (QStringList{"Total", w->statistics().total().income.toText(), "100.0%", "3"}));
    QVERIFY(chartTexts(w->chart(StatisticsWindow::ByReason)).contains(QStringLiteral("(no reason) 0.8%")));

    // By category: the tree at every level, the donut of the 大类 and of one opened, the months.
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByCategory);
    CategoryStatisticsPage* page = w->categoryPage();
    page->按分类统计表->expandAll();
    QCOMPARE(headerTexts(page->按分类统计表->model()), (QStringList{"Category", "Amount", "Share", "Entries"}));
    const QList<QStringList> categoryRows = page->rows();
    QVERIFY(std::any_of(categoryRows.cbegin(), categoryRows.cend(),
                        [](const QStringList& row) { return row.first() == QStringLiteral("Uncategorized"); }));
    QCOMPARE(categoryRows.last().first(), QStringLiteral("Total"));
    QCOMPARE(page->按分类统计图->chart()->title(), QStringLiteral("Expense by category"));
    EXPECT_ENGLISH(chineseIn(w, page->按分类统计图, allowed));
    page->openCategory(DefaultCategoryId(program->ledger, "expense.food"));
    QVERIFY2(page->按分类统计图->chart()->title().endsWith(QStringLiteral(": expense breakdown")),
             qPrintable(page->按分类统计图->chart()->title()));
    EXPECT_ENGLISH(chineseIn(w, page->按分类统计图, allowed));
    page->分类图表组合框->setCurrentIndex(1);
    page->按分类统计表->setCurrentItem(nullptr);
    page->openCategory(std::nullopt);
    QCOMPARE(page->按分类统计图->chart()->title(), QStringLiteral("All: monthly expense (last 24 months)"));
    EXPECT_ENGLISH(chineseIn(w, page->按分类统计图, allowed));
    page->分类类别组合框->setCurrentIndex(1);
    QCOMPARE(page->按分类统计图->chart()->title(), QStringLiteral("All: monthly income"));
    EXPECT_ENGLISH(chineseIn(w, page->按分类统计图, allowed));

    // The picture for the README: this year by month.
    page->分类类别组合框->setCurrentIndex(0);
    w->期间组合框->setCurrentIndex(int(StatPeriod::ThisYear));
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByMonth);
    w->resize(900, 700);
    saveShot(*w, "english-statistics.png");
}

void EnglishStatisticsTest::statisticsPrintAndExportKeepTheirColumns() {
    QVERIFY(startWith(toEntries(kLedger)));
    StatisticsWindow* w = openStatistics();
    QVERIFY(w);
    w->期间组合框->setCurrentIndex(int(StatPeriod::All));
    const QStringList allowed = ledgerTexts();

    // The printout marks the expense column red by its meaning, not by a Chinese header.
    PrintSheet sheet = StatisticsSheet(*w);
    QCOMPARE(sheet.title, QStringLiteral("[Velmora]Orvandel Statistics (By month)"));
    QCOMPARE(sheet.headers, (QStringList{"Month", "Income", "Expense", "Balance", "Entries"}));
    QVERIFY(sheet.red(0, 2));
    QVERIFY(!sheet.red(0, 1));
    englishwalk::Walk walk(allowed + QStringList{PrintedLedgerNote(program->state)});
    for (const QString& note : std::as_const(sheet.notes))
        walk.check(QStringLiteral("print note"), note);

    // 支出 is the reasons' first kind in every language: its amounts print red, income's do not.
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByReason);
    QVERIFY(StatisticsSheet(*w).red(0, 1));
    QVERIFY(StatisticsSheet(*w).notes.contains(QStringLiteral("Type: Expense")));
    w->原因类别组合框->setCurrentIndex(1);
    sheet = StatisticsSheet(*w);
    QVERIFY(!sheet.red(0, 1));
    for (const QString& note : std::as_const(sheet.notes))
        walk.check(QStringLiteral("print note"), note);
    EXPECT_ENGLISH(walk.found());

    // Export suggests English names and writes the table as shown.
    QStringList asked;
    QTemporaryDir dir;
    w->askSavePath = [&](const QString& caption, const QString& name, const QString& filter) {
        asked << caption << name << filter;
        return dir.filePath(QStringLiteral("t.csv"));
    };
    w->导出表格按钮->click();
    QCOMPARE(asked, (QStringList{"Export Table", "By reason table.csv", "CSV tables (*.csv)"}));
    QFile csv(dir.filePath(QStringLiteral("t.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().contains("Reason,Amount,Share,Entries"));
}

void EnglishStatisticsTest::filterDialogChoosesByPosition() {
    QVERIFY(startWith(toEntries(kLedger)));
    ShowFilterDialog(program->p);
    auto* dialog = program->window.findChild<FilterDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Find and Filter"));
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(dialog, ledgerTexts()));
    QCOMPARE(dialog->类别组合框->itemText(2), QStringLiteral("Expense"));
    QCOMPARE(dialog->分类组合框->itemText(1), QStringLiteral("Uncategorized"));

    // The English 支出 item filters the entries stored as 支出 (the note 记帐 included, as in Chinese).
    dialog->类别组合框->setCurrentIndex(2);
    dialog->applyNow();
    QCOMPARE(program->state.listFilter.category, CategoryChoice::Expense);
    QCOMPARE(program->window.list().rowCount(), 9);
    // A 大类 of 支出 chosen by its item keeps its own name: the user's (here the default) text.
    const int food = dialog->分类组合框->findData(DefaultCategoryId(program->ledger, "expense.food"));
    QVERIFY(food > 0);
    QVERIFY(dialog->分类组合框->itemText(food).startsWith(QStringLiteral("Expense: ")));
    dialog->分类组合框->setCurrentIndex(food);
    dialog->applyNow();
    QCOMPARE(program->window.list().rowCount(), 2); // the two 午饭
    saveShot(*dialog, "english-filter.png");
}

void EnglishStatisticsTest::importPreviewOfAPlainTable() {
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(plainCsv(), QStringLiteral("/home/someone/ledger.csv"), source, error),
             qPrintable(error));
    const QList<LedgerEntry> none; // the dialog keeps a reference to the ledger's entries
    ImportPreviewDialog dialog(source, none);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Preview"));
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&dialog, fileTexts(source)));
    // The five field names the program creates show in English; the file's own names stay its own.
    QCOMPARE(headerTexts(dialog.previewTable()->model()),
             (QStringList{"Line", "Date", "Type", "Reason", "Amount", "Note", "Category"}));
    QCOMPARE(dialog.mappingBox(LedgerColumn::Category)->currentText(), QString::fromUtf8("Column 2: 收支类别"));
    QCOMPARE(dialog.mappingBox(LedgerColumn::Category)->accessibleName(), QStringLiteral("Type"));
    // Shown in English, planned and stored as the file says.
    QCOMPARE(dialog.previewTable()->item(0, 2)->text(), QStringLiteral("Expense"));
    QCOMPARE(dialog.plan().accepted.first().category, QString::fromUtf8("支出"));
    QCOMPARE(dialog.plan().accepted.at(1).category, QString::fromUtf8("收入"));
    QCOMPARE(dialog.summaryLabel()->text(),
             QStringLiteral("To import: 2, skipped: 1 (duplicates of existing entries: 0)."));

    // Without a date column, the summary asks for one, in English.
    dialog.setMapping(LedgerColumn::Date, -1);
    QVERIFY(dialog.summaryLabel()->text().startsWith(QStringLiteral("Please choose a column")));
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&dialog, fileTexts(source)));
}

void EnglishStatisticsTest::importPreviewOfABill() {
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(AlipayBill(7), QStringLiteral("/home/someone/alipay.csv"), source, error),
             qPrintable(error));
    // The rent typed by hand comes again in the bill.
    const QList<LedgerEntry> existing{{"2026-12-01", "支出", "房租", "2500", ""}};
    ImportPreviewDialog dialog(source, existing);
    const QStringList allowed = fileTexts(source) << QStringLiteral("房租");
    QVERIFY(dialog.kindLabel()->text().startsWith(QStringLiteral("Recognized as: ")));
    dialog.groupList()->expandAll();
    // The bill's own summary parts are the program's words too; the check says they differ.
    QVERIFY2(dialog.billCheckLabel()->text().startsWith(QStringLiteral("The bill says: 7 entries in all; Income: 1 entry, 9000.00")),
             qPrintable(dialog.billCheckLabel()->text()));
    QVERIFY(dialog.billCheckLabel()->text().contains(QStringLiteral("The number of entries read differs")));
    QVERIFY(dialog.summaryLabel()->text().startsWith(QStringLiteral("To import: ")));
    QCOMPARE(dialog.plan().accepted.first().category, QString::fromUtf8("收入"));
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&dialog, allowed));
    // Ticking an optional group keeps the texts English.
    dialog.setGroupTicked(ImportGroup::Neutral, true);
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&dialog, allowed));
    saveShot(dialog, "english-import-preview.png");
}

// The counts in the bill check are plural-aware in English; the Chinese reads exactly as it did.
void EnglishStatisticsTest::billCheckInChineseAsBefore() {
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(AlipayBill(7), QStringLiteral("a.csv"), source, error), qPrintable(error));
    const QList<LedgerEntry> none;
    QVERIFY(InstallUiLanguage(UiLanguage::Chinese));
    const QString chinese = ImportPreviewDialog(source, none).billCheckLabel()->text();
    QVERIFY(InstallUiLanguage(UiLanguage::English));
    QCOMPARE(chinese, QString::fromUtf8("账单自述：共 7 笔记录；收入 1笔 9000.00元；支出 3笔 2645.00元；不计收支 2笔 550.00元\n"
                                        "本次读到：共 6 笔；收入 1笔 9000.00元；支出 3笔 2645.00元；不计收支 2笔 550.00元\n"
                                        "读到的笔数与账单所说的不符，请核对账单文件。"));
}

void EnglishStatisticsTest::restoreDialogBothWays() {
    const QList<BackupCopy> copies = SampleBackupCopies();
    RestoreDialog dialog(copies);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Restore from Backup"));
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&dialog));
    QCOMPARE(headerTexts(dialog.list()->model()), (QStringList{"Backup time", "Entries", "Password", "Description"}));
    QCOMPARE(dialog.list()->topLevelItem(1)->text(1), QStringLiteral("Visible with the password"));
    QCOMPARE(dialog.list()->topLevelItem(2)->text(1), QStringLiteral("Damaged"));
    saveShot(dialog, "english-restore.png");
    // Choosing still hands back the file, whatever the words.
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(1));
    dialog.restoreButton()->click();
    QCOMPARE(dialog.chosenPath(), copies[1].path);

    RestoreDialog none(QList<BackupCopy>{});
    EXPECT_ENGLISH(englishwalk::ChineseTextsIn(&none));
    QVERIFY(!none.restoreButton()->isEnabled());
}

QTEST_MAIN(EnglishStatisticsTest)
#include "test_english_statistics.moc"
