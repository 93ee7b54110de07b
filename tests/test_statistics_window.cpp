/*
 * Drives the 收支统计 window of a running test program over a fixed ledger and checks its tables,
 * charts, exports and print sheet against the numbers those rows give. Each test gets a fresh
 * program from init(), which shows kLedger's entries, and cleanup() destroys it, so no ledger
 * change carries over between tests. open() reaches the window through its menu action and
 * choose() sets the period. Several tests change the ledger, the list filter or the category rules
 * after the window is open and then read the tables again, so the window must follow those changes
 * while it stays open. Exports go through the replaceable askSavePath hook instead of a file
 * dialog.
 */
#include "ledger/book/app_state.h"
#include "tests/support/category_setup.h"
#include "tests/support/controls.h"
#include "ledger/book/ledger.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/list/list_filter.h"
#include "ui/entry/record_commands.h"
#include "tests/support/screenshot.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_print.h"
#include "ui/views/statistics_window.h"
#include "ui/window/status_bar_parts.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QPieSeries>
#include <QTreeWidget>
#include <QChart>
#include <QLineSeries>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/entry_rows.h"

namespace {

// The scripted desktop's today is 2026-12-13.
const EntryRow kLedger[] = {
    {"2026-12-01", "收入", "工资", "0.1"},   {"2026-12-02", "收入", "工资", "0.2"},
    {"2026-12-03", "支出", "午饭", "19.99"}, {"2026-12-04", "支出", "午饭", "19.99"},
    {"2026-12-05", "支出", "午饭", "19.99"}, {"2026-11-06", "支出", "打车", "0.125"},
    {"2026-11-07", "支出", "打车", "0.125"}, {"2025-06-01", "收入", "奖金", "1e5"},
    {"坏日期", "支出", "房租", "3000"},      {"2026-12-08", "支出", "记帐", "999"},
    {"2026-12-09", "收入 ", "红包", "500"},
};

// Collects every cell of one row in column order; a column without an item gives an empty string,
// so the list always has columnCount() entries and indexes such as total[1] stay aligned with the
// columns.
QStringList rowTexts(const QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return texts;
}

// Turns a table into one space-joined line per row, top to bottom, so a whole view can be compared
// in one QCOMPARE.
QStringList allRows(const QTableWidget* table) {
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << rowTexts(table, r).join(QLatin1Char(' '));
    return rows;
}

} // namespace

class StatisticsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Destroys the program, and with it the main window and the statistics window that is its
    // child, before the next init() builds a new one.
    void cleanup() { program.reset(); }

    void opensOnThisMonth();
    void rowsMatchTheAggregation();
    void totalOfAllEqualsTheTotalsBar();
    void followsTheCommands();
    void countsOnlyTheFilteredRowsWhenAsked();
    void reasonsLargestFirst();
    void exportsPngAndCsv();
    void exportsArePrivateAndKeepLinks_data();
    void exportsArePrivateAndKeepLinks();
    void reportsAnUnwritableFile();
    void keyboardAndNames();
    void chartsTellTheTruth();
    void monthChartHasEveryMonthAndARunningBalance();
    void printsTheShownView();
    void byCategoryFollowsRulesAndTree();
    void byCategoryDonutOpensAndBarsFollowTheRow();
    void byCategoryPicture();

private:
    // Triggers the menu action as a user would, then looks for the window among the main window's
    // children; the result is null if none was made.
    StatisticsWindow* open() {
        control<QAction>(program->window, "收支统计菜单项")->trigger();
        return program->window.findChild<StatisticsWindow*>();
    }
    // Sets the period by index, so the combo box's items must stay in the order of StatPeriod.
    void choose(StatisticsWindow* w, StatPeriod period) { w->期间组合框->setCurrentIndex(int(period)); }
    std::unique_ptr<TestProgram> program;
};

// Stops the test early if the program cannot start or cannot show the entries, because every
// expected number below rests on kLedger being loaded.
void StatisticsWindowTest::init() {
    program = std::make_unique<TestProgram>();
    QVERIFY(program->start());
    QVERIFY(program->showWithEntries(toEntries(kLedger)));
}

void StatisticsWindowTest::opensOnThisMonth() {
    StatisticsWindow* w = open();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QString::fromUtf8("收支统计"));
    QCOMPARE(w->期间组合框->currentText(), QString::fromUtf8("本月"));
    // 本月 on 2026-12-13 spans the whole calendar month, not just the days up to today.
    QCOMPARE(*w->range().from, QDate(2026, 12, 1));
    QCOMPARE(*w->range().to, QDate(2026, 12, 31));
    QCOMPARE(w->视图选择夹->currentIndex(), int(StatisticsWindow::ByMonth));
    // Only the five December rows fall in the period: 0.1 + 0.2 income, three lunches of 19.99 =
    // 59.97, balance 0.30 − 59.97 = −59.67.
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-12 0.30 59.97 -59.67 5", "合计 0.30 59.97 -59.67 5"}));
    // With no list filter applied, the only-filtered box is greyed out.
    QVERIFY(!w->只统计筛选结果复选框->isEnabled());
    // Asking again brings the same window forward.
    QCOMPARE(open(), w);
}

void StatisticsWindowTest::rowsMatchTheAggregation() {
    StatisticsWindow* w = open();
    choose(w, StatPeriod::All);
    LedgerStatistics expected;
    for (const EntryRow& r : kLedger)
        expected.add(toEntry(r));
    // The window's aggregate must equal one built by adding each kLedger row, the row with the bad
    // date included.
    QVERIFY(w->statistics() == expected);
    // Months are listed newest first, the row whose date cannot be read comes after them, and 合计
    // is last. Of kLedger's 11 rows the expected tables count 9: the 记帐 row and the row whose kind
    // is "收入 " with a trailing space appear in no period.
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-12 0.30 59.97 -59.67 5", "2026-11 0.00 0.25 -0.25 2", "2025-06 1.00 0.00 1.00 1",
                          "日期无法识别 0.00 3000.00 -3000.00 1", "合计 1.30 3060.22 -3058.92 9"}));
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByYear);
    QCOMPARE(allRows(w->table(StatisticsWindow::ByYear)),
             (QStringList{"2026 0.30 60.22 -59.92 7", "2025 1.00 0.00 1.00 1",
                          "日期无法识别 0.00 3000.00 -3000.00 1", "合计 1.30 3060.22 -3058.92 9"}));
    // 上年 of 2026 is 2025, so only 2025-06 remains.
    choose(w, StatPeriod::LastYear);
    QCOMPARE(allRows(w->table(StatisticsWindow::ByYear)),
             (QStringList{"2025 1.00 0.00 1.00 1", "合计 1.00 0.00 1.00 1"}));
    choose(w, StatPeriod::LastMonth);
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByMonth);
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-11 0.00 0.25 -0.25 2", "合计 0.00 0.25 -0.25 2"}));
    // In 自定义 the date boxes are enabled, and each date change is expected to redraw the table.
    choose(w, StatPeriod::Custom);
    QVERIFY(w->起始日期框->isEnabled());
    w->起始日期框->setDate(QDate(2025, 1, 1));
    w->截止日期框->setDate(QDate(2026, 11, 6));
    // Up to 2026-11-06 only one 0.125 taxi ride counts, shown as 0.13. The 合计 balance 1.00 − 0.125
    // = 0.875 shows as 0.88, not 1.00 − 0.13 = 0.87, so balances come from the unrounded sums.
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-11 0.00 0.13 -0.13 1", "2025-06 1.00 0.00 1.00 1", "合计 1.00 0.13 0.88 2"}));
}

void StatisticsWindowTest::totalOfAllEqualsTheTotalsBar() {
    StatisticsWindow* w = open();
    choose(w, StatPeriod::All);
    // The last row is 合计; its columns 1 to 3 are income, expense and balance, matched against
    // status bar parts 1 to 3 over 全部.
    const QStringList total = rowTexts(w->table(StatisticsWindow::ByMonth), w->table(StatisticsWindow::ByMonth)->rowCount() - 1);
    StatusBarParts& bar = program->window.statusParts();
    QCOMPARE(QString::fromUtf8("收入总金额：") + total[1], bar.partText(1));
    QCOMPARE(QString::fromUtf8("支出总金额：") + total[2], bar.partText(2));
    QCOMPARE(QString::fromUtf8("收支后余额：") + total[3], bar.partText(3));
}

void StatisticsWindowTest::followsTheCommands() {
    StatisticsWindow* w = open();
    MainWindow& mw = program->window;
    // Saves a lunch of 0.03 dated today through the entry panel; December becomes 59.97 + 0.03 =
    // 60.00 over 6 entries without the window being reopened.
    fillPanel(mw, QDateTime(QDate(2026, 12, 13), QTime(8, 0)), 1, QString::fromUtf8("午饭"), QStringLiteral("0.03"),
              QStringLiteral("r"));
    SaveRecord(program->p);
    QCOMPARE(rowTexts(w->table(StatisticsWindow::ByMonth), 0).join(' '), QString::fromUtf8("2026-12 0.30 60.00 -59.70 6"));

    // The top row is the new entry: moved to November.
    LedgerListView& list = mw.list();
    list.setCurrentRow(0);
    control<QDateTimeEdit>(mw, "日期框1")->setDateTime(QDateTime(QDate(2026, 11, 30), QTime()));
    // Moving the entry to 2026-11-30 takes it out of 本月, so December is back to its first totals.
    ModifyRecord(program->p);
    QCOMPARE(rowTexts(w->table(StatisticsWindow::ByMonth), 0).join(' '), QString::fromUtf8("2026-12 0.30 59.97 -59.67 5"));

    // Delete the three 午饭 of December (rows of records 3, 4, 5).
    for (int row = 0; row < list.rowCount(); ++row)
        list.setChecked(row, list.cell(row, 2) == QString::fromUtf8("午饭") && list.cell(row, 0).startsWith("2026-12"));
    // Answers the delete confirmation with OK, so DeleteCheckedRecords goes ahead without a real
    // dialog.
    program->toolkit.buttonAnswers = {kButtonOk};
    DeleteCheckedRecords(program->p);
    // Only the two incomes remain in December: 0.30 − 0.00 = 0.30 over 2 entries.
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-12 0.30 0.00 0.30 2", "合计 0.30 0.00 0.30 2"}));
    choose(w, StatPeriod::All);
    LedgerStatistics expected;
    for (const LedgerEntry& e : program->ledger.entries())
        expected.add(e);
    // After the save, the edit and the deletes, the window still matches a fresh aggregation of
    // what the ledger holds.
    QVERIFY(w->statistics() == expected);
}

void StatisticsWindowTest::countsOnlyTheFilteredRowsWhenAsked() {
    StatisticsWindow* w = open();
    choose(w, StatPeriod::All);
    LedgerFilter taxi;
    taxi.keyword = QString::fromUtf8("打车");
    // Applying a filter both enables the box and ticks it, so the table at once counts only the
    // two 打车 rows.
    ApplyListFilter(program->p, taxi);
    QVERIFY(w->只统计筛选结果复选框->isEnabled());
    QVERIFY(w->只统计筛选结果复选框->isChecked());
    QCOMPARE(allRows(w->table(StatisticsWindow::ByMonth)),
             (QStringList{"2026-11 0.00 0.25 -0.25 2", "合计 0.00 0.25 -0.25 2"}));
    w->只统计筛选结果复选框->setChecked(false);
    // Unticked, 全部 is back to four periods plus 合计.
    QCOMPARE(w->table(StatisticsWindow::ByMonth)->rowCount(), 5);
    w->只统计筛选结果复选框->setChecked(true);
    // Clearing the filter greys out and unticks the box although it was ticked, and the full table
    // returns.
    ApplyListFilter(program->p, LedgerFilter());
    QVERIFY(!w->只统计筛选结果复选框->isEnabled());
    QVERIFY(!w->只统计筛选结果复选框->isChecked());
    QCOMPARE(w->table(StatisticsWindow::ByMonth)->rowCount(), 5);
}

void StatisticsWindowTest::reasonsLargestFirst() {
    StatisticsWindow* w = open();
    choose(w, StatPeriod::All);
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByReason);
    // Expense reasons, largest first; each share is of the 合计: 3000 / 3060.22 ≈ 98.03% shows
    // 98.0%, 59.97 ≈ 1.96% shows 2.0%, 0.25 rounds to 0.0%. The counts add up to 6.
    QCOMPARE(allRows(w->table(StatisticsWindow::ByReason)),
             (QStringList{"房租 3000.00 98.0% 1", "午饭 59.97 2.0% 3", "打车 0.25 0.0% 2", "合计 3060.22 100.0% 6"}));
    // Index 1 is the income side: 1.00 / 1.30 ≈ 76.9% and 0.30 / 1.30 ≈ 23.1%.
    w->原因类别组合框->setCurrentIndex(1);
    QCOMPARE(allRows(w->table(StatisticsWindow::ByReason)),
             (QStringList{"奖金 1.00 76.9% 1", "工资 0.30 23.1% 2", "合计 1.30 100.0% 3"}));
}

void StatisticsWindowTest::exportsPngAndCsv() {
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w, StatPeriod::All);
    QTemporaryDir dir;
    QStringList asked;
    // Stands in for the save dialog: it records the caption and the suggested name it was asked
    // with, and answers a path in the temporary folder.
    w->askSavePath = [&](const QString& caption, const QString& suggested, const QString&) {
        asked << caption + QLatin1Char(':') + suggested;
        return dir.filePath(suggested);
    };
    QTest::mouseClick(w->导出图片按钮, Qt::LeftButton);
    QTest::mouseClick(w->导出表格按钮, Qt::LeftButton);
    // The suggested names follow the view being shown, here 按月.
    QCOMPARE(asked, (QStringList{"导出图片:按月统计图.png", "导出表格:按月统计表.csv"}));

    QImage image(dir.filePath(QString::fromUtf8("按月统计图.png")));
    QVERIFY(!image.isNull());
    const QChartView* chart = w->chart(StatisticsWindow::ByMonth);
    // Twice the window's pixels at least, with a heading band above the chart.
    QVERIFY(image.width() >= 2 * chart->width() * chart->devicePixelRatioF());
    QVERIFY(image.height() > 2 * chart->height() * chart->devicePixelRatioF());

    QFile csv(dir.filePath(QString::fromUtf8("按月统计表.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // A UTF-8 byte order mark leads the file and lines end in CRLF; mid(3) drops the mark before
    // the split.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString::fromUtf8("月份,收入,支出,结余,笔数"));
    QCOMPARE(lines.last(), QString::fromUtf8("合计,1.30,3060.22,-3058.92,9"));
    // Neither export put up a message.
    QVERIFY(program->toolkit.shown.isEmpty());

    // A reason a spreadsheet would run as a formula is written as the ledger's export writes it.
    QCOMPARE(program->ledger.append(LedgerEntry{QStringLiteral("2026-12-13"), QString::fromUtf8("支出"),
                                                QStringLiteral("=1+1,\"x\""), QStringLiteral("5000"), QString()}),
             LedgerStatus::Ok);
    // The 5000 entry appended after the window opened becomes the largest reason, so it is the
    // first data row of the export.
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByReason);
    QVERIFY(w->exportTableCsv(dir.filePath(QStringLiteral("reasons.csv"))));
    QFile reasons(dir.filePath(QStringLiteral("reasons.csv")));
    QVERIFY(reasons.open(QIODevice::ReadOnly));
    // Split on \n only, so each row keeps its trailing \r.
    const QList<QByteArray> rows = reasons.readAll().mid(3).split('\n');
    QCOMPARE(QString::fromUtf8(rows.value(0)), QString::fromUtf8("原因,金额,占比,笔数\r"));
    // The formula-like reason gets a leading apostrophe, is quoted, and has its inner quotes
    // doubled; its comma stays inside the quotes.
    QVERIFY(rows.value(1).startsWith("\"'=1+1,\"\"x\"\"\",5000.00,"));
}

// Both exports write as the ledger's export does: a new file readable by its owner only; through
// a link, the file it points to is replaced (keeping its mode) and the link stays as it was made.
void StatisticsWindowTest::exportsArePrivateAndKeepLinks_data() {
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("at"); // what the chosen name is before: none, link, dangling link
    // Owner read and write only: the mode a newly made export must get.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QTest::addColumn<int>("mode");
    for (const bool picture : {false, true}) {
        const char* kind = picture ? "picture" : "table";
        QTest::addRow("%s, new file", kind) << picture << "none" << int(ownerOnly);
        // The link's target starts with group read as well, and the export must keep that mode
        // rather than narrow it.
        QTest::addRow("%s, link to a file", kind) << picture << "link" << int(ownerOnly | QFileDevice::ReadGroup);
        // A dangling link: the export creates the target through it, with the owner-only mode of a
        // new file.
        QTest::addRow("%s, link to no file", kind) << picture << "dangling" << int(ownerOnly);
    }
}

void StatisticsWindowTest::exportsArePrivateAndKeepLinks() {
    QFETCH(bool, picture);
    QFETCH(QString, at);
    QFETCH(int, mode);
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out"));
    const QString target = dir.filePath(QStringLiteral("target"));
    // Only the link case makes the target beforehand, with the row's mode and three bytes that the
    // export must replace.
    if (at == QLatin1String("link")) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::Permissions(mode)));
    }
    // Both link cases put a symbolic link at the chosen name, pointing to target.
    if (at != QLatin1String("none"))
        QVERIFY(QFile::link(target, path));
    // Calls the export directly, so askSavePath is not involved.
    QVERIFY(picture ? w->exportChartPng(path) : w->exportTableCsv(path));

    const QString written = at == QLatin1String("none") ? path : target;
    // The chosen name must still be a link to the same target, not a regular file put in its
    // place.
    QCOMPARE(QFileInfo(path).isSymLink(), at != QLatin1String("none"));
    if (at != QLatin1String("none"))
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The PNG signature or the UTF-8 byte order mark, so the old three bytes are gone.
    QVERIFY(file.readAll().startsWith(picture ? QByteArray("\x89PNG") : QByteArray("\xEF\xBB\xBF")));
    // 0x7077 keeps Qt's owner, group and other bits and drops the 0x0700 user bits, which describe
    // the running user rather than the file's mode.
    QCOMPARE(int(QFileInfo(written).permissions() & 0x7077), mode & 0x7077);
    // One file for none, the link and its target for the others; a temporary file left beside them
    // would raise the count, and Hidden and System make dot files count too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
             at == QLatin1String("none") ? 1 : 2); // no part file left beside
}

void StatisticsWindowTest::reportsAnUnwritableFile() {
    StatisticsWindow* w = open();
    // A path in a folder that does not exist makes the write fail.
    w->askSavePath = [](const QString&, const QString&, const QString&) {
        return QStringLiteral("/nonexistent-folder/x.csv");
    };
    QTest::mouseClick(w->导出表格按钮, Qt::LeftButton);
    // Exactly one message, beginning 无法写入文件.
    QCOMPARE(program->toolkit.shown.size(), 1);
    QVERIFY(program->toolkit.shown[0].text.startsWith(QString::fromUtf8("无法写入文件")));
    // Cancelling the save dialog writes and says nothing.
    w->askSavePath = [](const QString&, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(w->导出图片按钮, Qt::LeftButton);
    QCOMPARE(program->toolkit.shown.size(), 1);
}

void StatisticsWindowTest::keyboardAndNames() {
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus lands on the period box once the window is active; QTRY keeps checking while focus
    // arrives through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), w->期间组合框);
    // The first three views each need a named table, a chart whose description names that table,
    // and a table that Tab can reach.
    for (int v = 0; v < 3; ++v) {
        const auto view = StatisticsWindow::View(v);
        QVERIFY(!w->table(view)->accessibleName().isEmpty());
        QVERIFY(w->chart(view)->accessibleDescription().contains(w->table(view)->accessibleName()));
        QVERIFY(w->table(view)->focusPolicy() & Qt::TabFocus);
    }
    QTest::keyClick(w, Qt::Key_Escape);
    // Escape must destroy the window, not just hide it: findChild has to come back empty, and QTRY
    // gives that the event loop turns it may take.
    QTRY_VERIFY(!program->window.findChild<StatisticsWindow*>());
}

void StatisticsWindowTest::chartsTellTheTruth() {
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // 本月: one period. Its balance is a point on the chart, and the month is marked unfinished.
    QChart* chart = w->chart(StatisticsWindow::ByMonth)->chart();
    // Keeps the last line series on the chart, the balance line; with one period it must hold
    // exactly one point.
    QLineSeries* balance = nullptr;
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            balance = line;
    QVERIFY(balance);
    QCOMPARE(balance->count(), 1);
    // Points are drawn, so a line with a single point and no segment still shows.
    QVERIFY(balance->pointsVisible());
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    QCOMPARE(axis->categories(), QStringList{QString::fromUtf8("2026-12（本月至今）")});
    // Earlier months are whole.
    choose(w, StatPeriod::All);
    axis = qobject_cast<QBarCategoryAxis*>(w->chart(StatisticsWindow::ByMonth)->chart()->axes(Qt::Horizontal).value(0));
    // Over 全部 only the current month carries the 本月至今 mark, and 2026-11 is labelled plainly.
    QCOMPARE(axis->categories().filter(QString::fromUtf8("本月至今")).size(), 1);
    QVERIFY(axis->categories().contains(QStringLiteral("2026-11")));
    // The exported picture carries the period and the totals in its heading.
    const QImage picture = ChartExportPicture(*w);
    // The exported picture is at least twice as wide as the chart widget.
    QVERIFY(picture.width() >= 2 * w->chart(StatisticsWindow::ByMonth)->width());
    // Every view's legend stands beside its plot, whole: never over it, never past the chart's edge.
    w->resize(640, 420);
    for (const StatisticsWindow::View view :
         {StatisticsWindow::ByMonth, StatisticsWindow::ByYear, StatisticsWindow::ByReason}) {
        w->视图选择夹->setCurrentIndex(view);
        QChartView* shown = w->chart(view);
        // Waits until the view is shown and laid out, since a hidden chart has an empty plot area;
        // processEvents then lets the legend's geometry settle.
        QVERIFY(QTest::qWaitFor([&] { return shown->isVisible() && !shown->chart()->plotArea().isEmpty(); }));
        QCoreApplication::processEvents();
        QChart* c = shown->chart();
        const QRectF legend = c->legend()->geometry();
        QVERIFY2(c->legend()->isAttachedToChart(), qPrintable(QString::number(view)));
        QVERIFY2(!legend.isEmpty(), qPrintable(QString::number(view)));
        // The legend's rectangle must not overlap the plot area and must lie inside the chart's
        // own rectangle.
        QVERIFY2(!legend.intersects(c->plotArea()), qPrintable(QString::number(view)));
        QVERIFY2(QRectF(QPointF(0, 0), c->size()).contains(legend), qPrintable(QString::number(view)));
    }
}

// Over 全部: every month from the first to the last, one without entries as zero; the labels
// stand whole (turned when they crowd); a line sums the balance month by month.
void StatisticsWindowTest::monthChartHasEveryMonthAndARunningBalance() {
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w, StatPeriod::All);
    QChart* chart = w->chart(StatisticsWindow::ByMonth)->chart();
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    QVERIFY(axis);
    // 2025-06 to 2026-12, the last 24 at most: 19 months, most of them empty.
    QCOMPARE(axis->count(), 19);
    QCOMPARE(axis->categories().first(), QStringLiteral("2025-06"));
    QCOMPARE(axis->categories().at(1), QStringLiteral("2025-07"));
    QCOMPARE(axis->labelsAngle(), -90); // 19 labels would not stand side by side
    QBarSet* income = nullptr;
    QBarSet* expense = nullptr;
    // Set 0 of the bar series is income and set 1 expense.
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            income = bars->barSets().value(0);
            expense = bars->barSets().value(1);
        }
    QVERIFY(income && expense);
    QCOMPARE(income->at(1), 0.0); // 2025-07: no entries
    QCOMPARE(expense->at(1), 0.0);
    // Finds the running line by its series name, not by its position among the series.
    QLineSeries* running = nullptr;
    for (QAbstractSeries* series : chart->series())
        if (series->name() == QString::fromUtf8("累计结余"))
            running = qobject_cast<QLineSeries*>(series);
    QVERIFY(running);
    QCOMPARE(running->count(), 19);
    double sum = 0;
    // Each point must equal income minus expense summed up to that month, within 0.001 to allow
    // for floating-point sums.
    for (int i = 0; i < 19; ++i) {
        sum += income->at(i) - expense->at(i);
        QVERIFY2(qAbs(running->at(i).y() - sum) < 0.001, qPrintable(QString::number(i)));
    }
    // Index 9 is 2026-03 and index 10 is 2026-04, both without entries, so the running total stays
    // flat between them.
    QCOMPARE(running->at(10).y(), running->at(9).y()); // an empty month keeps the sum
    // The table lists the months that have entries, as before.
    QCOMPARE(w->table(StatisticsWindow::ByMonth)->item(0, 0)->text(), QStringLiteral("2026-12"));
    QCOMPARE(w->table(StatisticsWindow::ByMonth)->item(1, 0)->text(), QStringLiteral("2026-11"));
}

void StatisticsWindowTest::printsTheShownView() {
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w, StatPeriod::All);
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByYear);
    // Builds the print sheet from whichever view is current, here the year table over 全部.
    const PrintSheet sheet = StatisticsSheet(*w);
    const QTableWidget* table = w->table(StatisticsWindow::ByYear);
    // One sheet row per table row, 合计 included.
    QCOMPARE(sheet.rows, table->rowCount());
    QCOMPARE(sheet.headers.first(), QString::fromUtf8("年份"));
    QCOMPARE(sheet.cell(sheet.rows - 1, 0), QString::fromUtf8("合计"));
    QVERIFY(sheet.title.contains(QString::fromUtf8("按年")));
    QVERIFY(sheet.notes.join(u' ').contains(QString::fromUtf8("期间：全部")));
    QVERIFY(!sheet.picture.isNull());
    // Only the expense column is marked red; the first column is left-aligned and the four number
    // columns right-aligned.
    QVERIFY(sheet.red(0, 2) && !sheet.red(0, 1)); // the 支出 column
    QCOMPARE(sheet.rightAligned, (QList<bool>{false, true, true, true, true}));

    QTemporaryDir dir;
    // Answers the PDF caption with a name that has no extension and cancels any other dialog; the
    // file must still come out as stats.pdf.
    w->askSavePath = [&](const QString& caption, const QString& suggested, const QString&) {
        return caption == QString::fromUtf8("导出 PDF") ? dir.filePath(QStringLiteral("stats")) : QString();
    };
    QTest::mouseClick(w->导出PDF按钮, Qt::LeftButton);
    QFile pdf(dir.filePath(QStringLiteral("stats.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    // Said where it went, as 导出 says.
    QCOMPARE(program->toolkit.messageTexts(),
             QStringList{QString::fromUtf8("已导出 PDF 到“%1”。").arg(QDir::toNativeSeparators(pdf.fileName()))});
}

namespace {

// The 按分类 table's lines without the share column: "label amount count", indented as shown.
QStringList categoryLines(StatisticsWindow* w) {
    QStringList lines;
    // row[0] keeps its indent; row[2], the share, is left out.
    for (const QStringList& row : w->categoryPage()->rows())
        lines << QStringList{row[0], row[1], row[3]}.join(u' ');
    return lines;
}

// Searches every level for the first item whose text equals label exactly; value(0) gives null
// when there is none.
QTreeWidgetItem* categoryItem(StatisticsWindow* w, const char* label) {
    const auto found = w->categoryPage()->按分类统计表->findItems(QString::fromUtf8(label), Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

} // namespace

// The period's 大类 with their 小类 and reasons; a change of the rules puts old entries under
// their new category at once, a rename shows under the new name, and the 合计 is the totals'.
void StatisticsWindowTest::byCategoryFollowsRulesAndTree() {
    Ledger& ledger = program->ledger;
    // The built-in line for 房租 switched off: it stays 未分类; 打车 goes to the 小类 of its name.
    SetupChange off;
    // Switches off the built-in rule for 房租 under a fresh setup id, so 房租 stays under 未分类.
    off.putDefaultRulesOff.append({ledger.newSetupId(SetupRules), CategoryKind::Expense, QString::fromUtf8("房租")});
    QCOMPARE(ledger.changeSetup(off), LedgerStatus::Ok);
    QVERIFY(AddExpenseRule(ledger, "午饭", "expense.food.meals"));
    StatisticsWindow* w = open();
    choose(w, StatPeriod::All);
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByCategory);
    // Each level below a 大类 is indented by two ideographic spaces (U+3000) more.
    const QString in = QString(2, QChar(0x3000));
    // Levels run 大类, 小类, reason; 打车 appears twice because its 小类 shares its name, and 合计 counts
    // the six expenses.
    QCOMPARE(categoryLines(w), (QStringList{"未分类 3000.00 1", in + "房租 3000.00 1", "餐饮 59.97 3",
                                            in + "三餐 59.97 3", in + in + "午饭 59.97 3", "交通 0.25 2",
                                            in + "打车 0.25 2", in + in + "打车 0.25 2", "合计 3060.22 6"}));
    // 3000 of 3060.22 gives the first row its 98.0%.
    QCOMPARE(w->categoryPage()->rows().first()[2], QStringLiteral("98.0%"));
    QCOMPARE(w->categoryPage()->rows().last()[1], w->statistics().total().expense.toText());

    // A keyword rule to the 大类 itself files 打车 directly under 交通, one level shallower, while the
    // window stays open.
    QVERIFY(AddCategoryRule(ledger, CategoryKind::Expense, CategoryRule::Match::Keyword, "打", "expense.transport"));
    QCOMPARE(categoryLines(w), (QStringList{"未分类 3000.00 1", in + "房租 3000.00 1", "餐饮 59.97 3",
                                            in + "三餐 59.97 3", in + in + "午饭 59.97 3", "交通 0.25 2",
                                            in + "打车 0.25 2", "合计 3060.22 6"}));
    // Renames the 餐饮 category; the table must show 吃饭 with the same amount at once.
    Category food = *ledger.setup().category(DefaultCategoryId(ledger, "expense.food"));
    food.name = QString::fromUtf8("吃饭");
    SetupChange rename;
    rename.putCategories = {food};
    QCOMPARE(ledger.changeSetup(rename), LedgerStatus::Ok);
    QVERIFY(categoryLines(w).contains(QStringLiteral("吃饭 59.97 3")));

    // Saved entries come in one by one, as in the other views.
    fillPanel(program->window, QDateTime(QDate(2026, 12, 12), QTime()), 1, QString::fromUtf8("午饭"),
              QStringLiteral("10"), QStringLiteral("r"));
    SaveRecord(program->p);
    // 59.97 + 10 = 69.97 over four lunches.
    QVERIFY(categoryLines(w).contains(QStringLiteral("吃饭 69.97 4")));
    // Index 1 switches the page to income categories.
    w->categoryPage()->分类类别组合框->setCurrentIndex(1);
    // 工资 and 奖金 are the names of income categories: their reasons go there without a rule.
    QCOMPARE(categoryLines(w),
             (QStringList{"奖金 1.00 1", in + "奖金 1.00 1", "工资 0.30 2", in + "工资 0.30 2", "合计 1.30 3"}));

    // The table is exported as shown, every level.
    QTemporaryDir dir;
    QVERIFY(w->exportTableCsv(dir.filePath(QStringLiteral("c.csv"))));
    QFile csv(dir.filePath(QStringLiteral("c.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    QVERIFY(text.contains(QString::fromUtf8("分类,金额,占比,笔数")));
    // The top-level 工资 row starts a line without indent: 0.30 of 1.30 is 23.1%.
    QVERIFY(text.contains(QString::fromUtf8("\n工资,0.30,23.1%,2")));
    const PrintSheet sheet = StatisticsSheet(*w);
    // Five rows: the two 大类, a reason under each, and 合计.
    QCOMPARE(sheet.rows, 5);
    QVERIFY(sheet.notes.join(u' ').contains(QString::fromUtf8("类别：收入")));
}

// A click on a 大类 (its row or its slice) shows what lies under it; the bars show the months of
// the row chosen.
void StatisticsWindowTest::byCategoryDonutOpensAndBarsFollowTheRow() {
    Ledger& ledger = program->ledger;
    QVERIFY(AddExpenseRule(ledger, "午饭", "expense.food.meals"));
    QVERIFY(AddExpenseRule(ledger, "打车", "expense.transport.taxi"));
    StatisticsWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    choose(w, StatPeriod::All);
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByCategory);
    CategoryStatisticsPage* page = w->categoryPage();
    QChartView* view = w->chart(StatisticsWindow::ByCategory);
    QCOMPARE(view->chart()->title(), QString::fromUtf8("支出按分类"));
    // With no category opened, the button back to all 大类 is disabled.
    QVERIFY(!page->全部大类按钮->isEnabled());

    auto* donut = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
    QVERIFY(donut);
    QCOMPARE(donut->count(), 3); // 未分类, 餐饮, 交通
    // Slice 1 is 餐饮; emitting clicked takes the place of a mouse click on it.
    Q_EMIT donut->clicked(donut->slices().at(1));
    const qint64 food = DefaultCategoryId(ledger, "expense.food");
    // QTRY keeps checking until the page has opened 餐饮.
    QTRY_COMPARE(page->openedCategory(), std::optional<qint64>(food));
    QCOMPARE(view->chart()->title(), QString::fromUtf8("餐饮：支出构成"));
    QVERIFY(page->全部大类按钮->isEnabled());
    QTest::mouseClick(page->全部大类按钮, Qt::LeftButton);
    QVERIFY(!page->openedCategory());
    QCOMPARE(view->chart()->title(), QString::fromUtf8("支出按分类"));

    page->按分类统计表->setCurrentItem(categoryItem(w, "交通"));
    // Choosing a 大类 row in the tree opens it, as a slice click does.
    QCOMPARE(page->openedCategory(), std::optional<qint64>(DefaultCategoryId(ledger, "expense.transport")));
    // Chart kind 1 shows monthly bars for the chosen row.
    page->分类图表组合框->setCurrentIndex(1);
    QCOMPARE(view->chart()->title(), QString::fromUtf8("交通：每月支出"));
    page->按分类统计表->setCurrentItem(categoryItem(w, "三餐"));
    QCOMPARE(view->chart()->title(), QString::fromUtf8("餐饮/三餐：每月支出"));
    auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    QVERIFY(bars);
    // The three lunches are all in 2026-12, so there is one bar of 59.97.
    QCOMPARE(bars->barSets().at(0)->count(), 1); // 2026-12 only
    QCOMPARE(bars->barSets().at(0)->at(0), 59.97);
    page->按分类统计表->setCurrentItem(nullptr);
    // With no row chosen, the button shows all 大类 together.
    QTest::mouseClick(page->全部大类按钮, Qt::LeftButton);
    QCOMPARE(view->chart()->title(), QString::fromUtf8("全部：每月支出"));
    // 2025-06 has no expense, so the months run from 2026-11 to 2026-12.
    QCOMPARE(qobject_cast<QBarSeries*>(view->chart()->series().value(0))->barSets().at(0)->count(), 2);
}

// A household's months by category, for the README's picture; its 大类 add up to the total.
void StatisticsWindowTest::byCategoryPicture() {
    Ledger& ledger = program->ledger;
    // Every reason below gets a rule except 快递, which stays 未分类.
    const char* const rules[][2] = {{"午饭", "expense.food.meals"},     {"早餐", "expense.food.meals"},
                                    {"瑞幸咖啡", "expense.food.drinks"}, {"水果", "expense.food.snacks"},
                                    {"地铁", "expense.transport.transit"}, {"打车", "expense.transport.taxi"},
                                    {"房租", "expense.housing.rent"},    {"电费", "expense.housing.utilities"},
                                    {"超市", "expense.shopping.daily"},  {"电影", "expense.fun"}};
    for (const auto& [reason, identity] : rules)
        QVERIFY(AddExpenseRule(ledger, reason, identity));
    QList<LedgerEntry> entries;
    const char* const amounts[][2] = {{"午饭", "32"}, {"早餐", "12"}, {"瑞幸咖啡", "19.9"}, {"水果", "25"},
                                      {"地铁", "6"},  {"打车", "38"}, {"超市", "156.3"},   {"电影", "90"},
                                      {"电费", "120"}, {"快递", "15"}};
    // Twelve days of the ten amounts, 电费 only on days 3, 6, 9 and 12, then one rent of 2800 on the
    // 1st.
    for (int day = 1; day <= 12; ++day)
        for (const auto& [reason, amount] : amounts)
            if (day % 3 == 0 || QByteArray(reason) != "电费")
                entries << LedgerEntry{QStringLiteral("2026-12-%1").arg(day, 2, 10, QLatin1Char('0')),
                                       QString::fromUtf8("支出"), QString::fromUtf8(reason), QString::fromUtf8(amount),
                                       QString()};
    entries << LedgerEntry{QStringLiteral("2026-12-01"), QString::fromUtf8("支出"), QString::fromUtf8("房租"),
                           QStringLiteral("2800"), QString()};
    QCOMPARE(ledger.append(entries), LedgerStatus::Ok);
    // The window opens on 本月, so the tree shows these December entries along with kLedger's
    // December rows.
    StatisticsWindow* w = open();
    w->视图选择夹->setCurrentIndex(StatisticsWindow::ByCategory);
    QTreeWidget* tree = w->categoryPage()->按分类统计表;
    MoneySum tops;
    // Sums every top-level row but the last, which is 合计; the 大类 amounts must add up to the
    // expense total.
    for (int i = 0; i + 1 < tree->topLevelItemCount(); ++i)
        tops.add(tree->topLevelItem(i)->text(1));
    QCOMPARE(tops.toText(), w->statistics().total().expense.toText());
    for (const char* top : {"餐饮", "居住"})
        categoryItem(w, top)->setExpanded(true);
    // Sized so the expanded 餐饮 and 居住 branches fit in the screenshot.
    w->resize(1000, 620);
    saveShot(*w, "statistics-categories.png");
}

QTEST_MAIN(StatisticsWindowTest)
#include "test_statistics_window.moc"
