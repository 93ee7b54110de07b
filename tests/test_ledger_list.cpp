/*
 * Tests the ledger list view inside a started test program. Each test starts its own TestProgram
 * and writes records through the engine or through the ledger. It then fills or refills the list,
 * and checks rows, cells, column widths, check boxes, the current row, the status bar texts and
 * sorting. Rows run newest first and carry their record number as row data. The helpers in the
 * unnamed namespaces turn texts into records and read rows, widths and row numbers back for
 * comparison.
 */
#include "ledger/book/ledger.h"
#include "tests/support/controls.h"
#include "platform/engine/conversions.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/window/main_window.h"
#include "ui/entry/record_commands.h"
#include "ui/window/status_bar_parts.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// Converts each text to bytes with conv::textToBytes, in order, so one QStringList becomes the
// field values of one record for engine.appendRecord.
RecordValues recordOf(const QStringList& texts) {
    RecordValues values;
    for (const QString& text : texts)
        values.append(conv::textToBytes(text));
    return values;
}

// Reads every column of one row, so a whole row can be compared with the QStringList that made it.
QStringList rowCells(const LedgerListView& list, int row) {
    QStringList cells;
    for (int c = 0; c < list.columnCount(); ++c)
        cells.append(list.cell(row, c));
    return cells;
}

// Sums all column widths; tests compare this with the list's inner width to check that the last
// column fills exactly the rest.
int totalWidth(const LedgerListView& list) {
    int sum = 0;
    for (int c = 0; c < list.columnCount(); ++c)
        sum += list.columnWidthAt(c);
    return sum;
}

// Starts the program on a fresh ledger holding the records, and fills the list from it.
bool startWithRecords(TestProgram& tp, const QList<QStringList>& records) {
    // Returns false at the first failing step, so the caller's QVERIFY fails before a half-filled
    // list is examined.
    if (!tp.start())
        return false;
    for (const QStringList& record : records)
        if (!tp.engine.appendRecord(recordOf(record)))
            return false;
    // Records written through the engine are only read into the list here, once, after all of them
    // are written.
    RefillLedgerList(tp.p);
    return true;
}

// Written in this order these become records 1, 2 and 3, so the list shows them reversed; the
// second has an empty remark to check that empty cells read back as empty.
const QStringList kIncomeRecord{"2026-12-01", "收入", "工资", "8000", "十二月"};
const QStringList kEmptyRemarkRecord{"2026-12-02", "支出", "午饭", "25.5", ""};
const QStringList kExpenseRecord{"2026-12-03", "支出", "房租", "2100", "无"};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the table rows that
// its namesake test fetches with QFETCH.
class TestLedgerList final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyLedgerShowsFittedColumnsAndZeroTotals();
    void rowsRunNewestFirstWithRecordNumbers();
    void initialWidthsComeFromTitleBytes_data();
    void initialWidthsComeFromTitleBytes();
    void refillClearsChecksSelectionAndCurrentRow();
    void autoSizeFindsWideCellDeepInList();
    void cellsReadBackWhatWasSaved_data();
    void cellsReadBackWhatWasSaved();
    void rowShowsItsRecordByNumber();
    void spaceAndClickToggleCheckBox();
    void tabbingIntoListPicksNoRow();
    void lastColumnFollowsTheWindowWidth();
    void titleClicksSortReverseAndRestore();
    void sortOutlivesRefillsAndChangedEntriesTakeTheirPlace();
};

void TestLedgerList::emptyLedgerShowsFittedColumnsAndZeroTotals() {
    TestProgram tp;
    // Part 4 is read before start, so the last check can show that starting the program leaves
    // that part as it was.
    const QString part4 = tp.window.statusParts().partText(4);
    QVERIFY(tp.start());
    const LedgerListView& list = tp.window.list();

    QCOMPARE(list.columnCount(), 5);
    const QStringList titles{"发生时间", "收支类别", "原因", "金额", "备注"};
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(list.columnTitle(c), titles[c]);
        // Every column is at least as wide as its title needs; with no rows, the first four are
        // exactly that wide.
        QVERIFY(list.columnWidthAt(c) >= list.header()->sectionSizeHint(c));
    }
    for (int c = 0; c < 4; ++c)
        QCOMPARE(list.columnWidthAt(c), list.header()->sectionSizeHint(c));
    QCOMPARE(list.rowCount(), 0);
    QCOMPARE(list.currentRow(), -1);
    // The last column takes up the rest of the list.
    QVERIFY(list.columnWidthAt(4) > list.header()->sectionSizeHint(4));
    // The stretched last column makes the widths add up to exactly the list's inner width.
    QCOMPARE(totalWidth(list), list.contentsRect().width());

    const StatusBarParts& bar = tp.window.statusParts();
    // An empty ledger shows a count of 0 and each of the three sums with two decimals.
    QCOMPARE(bar.partText(0), QString("当前记录数：0"));
    QCOMPARE(bar.partText(1), QString("收入总金额：0.00"));
    QCOMPARE(bar.partText(2), QString("支出总金额：0.00"));
    QCOMPARE(bar.partText(3), QString("收支后余额：0.00"));
    QCOMPARE(bar.partText(4), part4);
}

void TestLedgerList::rowsRunNewestFirstWithRecordNumbers() {
    TestProgram tp;
    QVERIFY(startWithRecords(tp, {kIncomeRecord, kEmptyRemarkRecord, kExpenseRecord}));
    const LedgerListView& list = tp.window.list();

    QCOMPARE(list.rowCount(), tp.engine.recordCount());
    QCOMPARE(list.rowCount(), 3);
    const QList<QStringList> expected{kExpenseRecord, kEmptyRemarkRecord, kIncomeRecord};
    for (int row = 0; row < 3; ++row) {
        // Row data is the record number, so row 0 carries 3 and row 2 carries 1.
        QCOMPARE(list.rowData(row), 3 - row);
        QCOMPARE(rowCells(list, row), expected[row]);
        // The row title is the record's first cell, its date.
        QCOMPARE(list.rowTitle(row), expected[row][0]);
        QVERIFY(!list.isChecked(row));
    }
    QVERIFY(list.cell(1, 4).isEmpty());
    QCOMPARE(tp.window.statusParts().partText(0), QString("当前记录数：3"));

    // A record written after the refill shows on top at the next one.
    QVERIFY(tp.engine.appendRecord(recordOf({"2026-12-04", "收入", "奖金", "500", "年终"})));
    // The refill rebuilds the list: record 4 lands in row 0 and record 1 moves down to row 3.
    RefillLedgerList(tp.p);
    QCOMPARE(list.rowCount(), 4);
    QCOMPARE(list.rowData(0), 4);
    QCOMPARE(list.cell(0, 2), QString("奖金"));
    QCOMPARE(list.rowData(3), 1);
}

void TestLedgerList::initialWidthsComeFromTitleBytes_data() {
    QTest::addColumn<QStringList>("names"); // empty: the program's own ledger file
    QTest::addColumn<QList<int>>("widths");
    // The expected widths fit ten per title byte, counting each CJK character here as two bytes
    // and the character beyond the BMP as four: a four-character title gives 4×2×10 = 80, Amount
    // gives 6×10 = 60, x gives 10.
    QTest::newRow("program's ledger") << QStringList() << QList<int>{80, 80, 40, 40, 40};
    QTest::newRow("other field names") << QStringList{"日期", "Amount", "备注说明", "x", "𠀀"}
                                       << QList<int>{40, 60, 80, 10, 40};
}

void TestLedgerList::initialWidthsComeFromTitleBytes() {
    QFETCH(QStringList, names);
    QFETCH(QList<int>, widths);
    TestProgram tp;
    QVERIFY(tp.start());
    // With names given, a new ledger file with those field names is created and opened with an
    // empty password, so the columns are built from it rather than from the program's own ledger.
    if (!names.isEmpty()) {
        QList<FieldDescriptor> fields;
        for (const QString& name : names)
            fields.append(FieldDescriptor{name});
        const QString path = QDir(tp.runDirectory).filePath("other.edb");
        QVERIFY(tp.engine.createFile(path, fields));
        QVERIFY(tp.engine.openFile(path, QString()));
    }
    // Rebuilds the list columns from whichever file is open now.
    BuildListColumns(tp.p);
    const LedgerListView& list = tp.window.list();

    QCOMPARE(list.columnCount(), widths.size());
    for (int c = 0; c < list.columnCount(); ++c) {
        // Column c shows field c + 1.
        QCOMPARE(list.columnTitle(c), tp.engine.fieldName(c + 1));
        QCOMPARE(list.columnWidthAt(c), widths[c]);
    }
}

void TestLedgerList::refillClearsChecksSelectionAndCurrentRow() {
    TestProgram tp;
    QVERIFY(startWithRecords(tp, {kIncomeRecord, kEmptyRemarkRecord, kExpenseRecord}));
    LedgerListView& list = tp.window.list();
    // The spy records each currentRowChanged signal with its new row, to count how often the
    // current row moves.
    QSignalSpy currentChanges(&list, &LedgerListView::currentRowChanged);

    list.setChecked(0, true);
    list.setChecked(2, true);
    list.setCurrentRow(1);
    QCOMPARE(list.currentRow(), 1);
    QVERIFY(list.selectionModel()->isRowSelected(1, QModelIndex()));
    // Checking rows does not emit the signal; making row 1 current emits it once, with 1.
    QCOMPARE(currentChanges.size(), 1);
    QCOMPARE(currentChanges.at(0).at(0).toInt(), 1);

    // A refill clears every check, the selection and the current row, and emits the signal once
    // more, with -1.
    RefillLedgerList(tp.p);
    QCOMPARE(list.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(!list.isChecked(row));
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(!list.selectionModel()->hasSelection());
    QCOMPARE(currentChanges.size(), 2);
    QCOMPARE(currentChanges.at(1).at(0).toInt(), -1);
}

void TestLedgerList::autoSizeFindsWideCellDeepInList() {
    TestProgram tp;
    QVERIFY(tp.start());
    LedgerListView& list = tp.window.list();
    const int deepRow = 2500;
    const QString wide = QString("很长的原因说明").repeated(6);
    QList<LedgerEntry> entries;
    // Entries are appended with the loop counter falling from 2999 to 0, and the list shows newest
    // first, so each entry lands on the list row equal to its counter and the wide text lands on
    // row 2500.
    for (int row = 2999; row >= 0; --row)
        entries.append({"2026-12-13", "支出", row == deepRow ? wide : "饭", "12", "无"});
    // All 3000 entries go to the ledger in one append call.
    QCOMPARE(tp.ledger.append(entries), LedgerStatus::Ok);
    RefillLedgerList(tp.p); // as an import does after its reset
    QCOMPARE(list.cell(deepRow, 2), wide);

    const QFontMetrics metrics(list.font());
    // The reason column is wider than the text on row 2500, so the automatic sizing looked at rows
    // far below the first screen.
    QVERIFY(list.columnWidthAt(2) > metrics.horizontalAdvance(wide));
    QVERIFY(list.columnWidthAt(2) >= list.sizeHintForIndex(list.model()->index(deepRow, 2)).width());
    // Column 0 leaves room for the check box in front of the date.
    const int indicator = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
    QVERIFY(list.columnWidthAt(0) > metrics.horizontalAdvance("2026-12-13") + indicator);
    // The wide column pushes the total past the list's width; the last column is not squeezed.
    QVERIFY(list.columnWidthAt(4) >= list.header()->sectionSizeHint(4));
}

void TestLedgerList::cellsReadBackWhatWasSaved_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("ordinary") << QStringList{"2026-12-13", "收入", "工资", "0012.50", "无"};
    QTest::newRow("empty cells") << QStringList{"", "", "", "", ""};
    // Leading and trailing blanks, a lone trailing dot and a cell of only blanks must come back
    // exactly as written.
    QTest::newRow("blanks kept") << QStringList{" 2026-12-13 ", " 收入", "记帐 ", "3.", "  "};
    QTest::newRow("beyond the BMP") << QStringList{"𠀀", "😀x", "a𠀁b", "1", "𠀂"};
    // Cells of 70000 and 65535 characters check that reading back never shortens the stored text.
    QTest::newRow("very long cell") << QStringList{"2026-12-13", "支出", QString(70000, QChar(u'长')), "1",
                                                   QString(65535, QChar(u'x'))};
}

void TestLedgerList::cellsReadBackWhatWasSaved() {
    QFETCH(QStringList, cells);
    TestProgram tp;
    QVERIFY(tp.start());
    LedgerListView& list = tp.window.list();
    const LedgerEntry entry{cells[0], cells[1], cells[2], cells[3], cells[4]};
    // Entries appended through the ledger show without a refill; the second one goes on top, so
    // this entry sits in row 1.
    QCOMPARE(tp.ledger.append(entry), LedgerStatus::Ok);
    QCOMPARE(tp.ledger.append(LedgerEntry{"2026-12-14", "支出", "饭", "1", "无"}), LedgerStatus::Ok);
    const int row = 1;
    QCOMPARE(rowCells(list, row), cells);
    QCOMPARE(list.rowTitle(row), cells[0]);
    QCOMPARE(list.rowData(row), 1);
    // The list draws a long text cut after a fixed number of characters, and says so.
    const QString shown = cells[2].size() > LedgerListModel::kShownChars
                              ? cells[2].left(LedgerListModel::kShownChars) + QChar(0x2026)
                              : cells[2];
    QCOMPARE(list.model()->data(list.model()->index(row, 2)).toString(), shown);
    // A column past the last one, and a row past the last one, both read as empty text.
    QVERIFY(list.cell(row, 5).isEmpty());
    QVERIFY(list.cell(row + 1, 0).isEmpty());

    // A modified record shows its new texts at once; its title is its new date.
    QCOMPARE(tp.ledger.modify(1, LedgerEntry{"2027-01-01", cells[1], cells[2], cells[3], "改过"}), LedgerStatus::Ok);
    // The row is looked up by record number rather than assumed to be row 1.
    const int changed = list.ledgerModel().rowOfRecord(1);
    QCOMPARE(list.rowTitle(changed), QString("2027-01-01"));
    QCOMPARE(list.cell(changed, 4), QString("改过"));
    QCOMPARE(list.cell(changed, 2), cells[2]);
}

void TestLedgerList::rowShowsItsRecordByNumber() {
    TestProgram tp;
    QVERIFY(tp.start());
    LedgerListView& list = tp.window.list();
    QVERIFY(tp.engine.appendRecord(recordOf({"2026-12-13", "支出", "饭", "1", ""})));
    // appendRow adds a row for record 1 at the bottom and returns its index; its cells are read
    // from that record.
    const int row = list.appendRow(1);
    QCOMPARE(row, 0);
    QCOMPARE(list.rowTitle(row), QString("2026-12-13"));
    QCOMPARE(list.rowData(row), 1);
    QCOMPARE(list.cell(row, 2), QString("饭"));

    list.removeListRow(row);
    QCOMPARE(list.rowCount(), 0);
    // Once the row is gone, asking for its title gives empty text.
    QVERIFY(list.rowTitle(row).isEmpty());
}

void TestLedgerList::spaceAndClickToggleCheckBox() {
    TestProgram tp;
    QVERIFY(startWithRecords(tp, {kIncomeRecord, kEmptyRemarkRecord}));
    tp.window.show();
    // The window is shown and exposed first, because the mouse clicks below need real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&tp.window));
    LedgerListView& list = tp.window.list();
    list.setFocus();

    // Space ticks the current row even when the focus frame sits on another of its cells.
    list.setCurrentRow(1);
    // NoUpdate moves the focus to column 3 of row 1 without changing the selection, so Space must
    // act on the row and not on the focused cell.
    list.selectionModel()->setCurrentIndex(list.model()->index(1, 3), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(list.isChecked(1));
    QVERIFY(!list.isChecked(0));
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(!list.isChecked(1));

    // A click on the box ticks the row; a click elsewhere in the row only makes it current.
    const QModelIndex first = list.model()->index(0, 0);
    // Builds a style option like the one used to paint row 0's date cell, so the style can report
    // where the check box sits inside that cell.
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualRect(first);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list.cell(0, 0);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QVERIFY(box.isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QVERIFY(list.isChecked(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QVERIFY(!list.isChecked(0));

    // A click on the reason cell of row 1 makes that row current but leaves its box unchecked.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.visualRect(list.model()->index(1, 2)).center());
    QCOMPARE(list.currentRow(), 1);
    QVERIFY(!list.isChecked(1));
}

void TestLedgerList::tabbingIntoListPicksNoRow() {
    TestProgram tp;
    QVERIFY(startWithRecords(tp, {kIncomeRecord, kEmptyRemarkRecord}));
    LedgerListView& list = tp.window.list();
    QSignalSpy currentChanges(&list, &LedgerListView::currentRowChanged);

    // A tab focus-in event is sent straight to the list, and afterwards there is still no current
    // row and no signal.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&list, &focusIn);
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(currentChanges.size(), 0);

    // The first Down key then makes row 0 current and emits the signal once, with 0.
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(currentChanges.size(), 1);
    QCOMPARE(currentChanges.at(0).at(0).toInt(), 0);
}


void TestLedgerList::lastColumnFollowsTheWindowWidth() {
    TestProgram tp;
    QVERIFY(tp.start());
    const LedgerListView& list = tp.window.list();
    tp.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tp.window));
    const QSize designed = tp.window.size();
    // The window is widened by 150 and then made 100 narrower than its designed size; QTRY_VERIFY
    // waits until the list width has actually changed before the widths are summed.
    for (int delta : {150, -100}) {
        const int before = list.width();
        tp.window.resize(designed.width() + delta, designed.height());
        QTRY_VERIFY(list.width() != before);
        QCOMPARE(totalWidth(list), list.contentsRect().width());
    }
    // Never narrower than its title, however narrow the window gets.
    tp.window.resize(300, designed.height());
    QVERIFY(list.columnWidthAt(4) >= list.header()->sectionSizeHint(4));
}

namespace {

// Collects the record number of every row from top to bottom, so an order can be compared in one
// step.
QList<int> rowNumbers(const LedgerListView& list) {
    QList<int> numbers;
    for (int row = 0; row < list.rowCount(); ++row)
        numbers.append(list.rowData(row));
    return numbers;
}

// Clicks the middle of a column's header section; sectionViewportPosition gives the section's left
// edge in the header viewport's coordinates, where the click is sent.
void clickTitle(LedgerListView& list, int column) {
    QHeaderView* header = list.header();
    const QPoint inside(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
}

} // namespace

void TestLedgerList::titleClicksSortReverseAndRestore() {
    TestProgram tp;
    QVERIFY(startWithRecords(tp, {{"2026-12-03", "支出", "吃饭", "10", ""},
                                  {"2026-12-01", "收入", "工资", "9.5", ""},
                                  {"乱写", "支出", "阿姨", "100", ""}}));
    tp.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tp.window));
    LedgerListView& list = tp.window.list();
    const QHeaderView& header = *list.header();
    // Records 1, 2 and 3 have amounts 10, 9.5 and 100 and dates 2026-12-03, 2026-12-01 and one
    // that is not a date; unsorted, newest first, there is no sort indicator.
    QCOMPARE(rowNumbers(list), (QList<int>{3, 2, 1}));
    QCOMPARE(header.sortIndicatorSection(), -1);

    clickTitle(list, 3); // amounts as numbers: 9.5 < 10 < 100
    // Ascending by amount: record 2 (9.5), record 1 (10), record 3 (100).
    QCOMPARE(rowNumbers(list), (QList<int>{2, 1, 3}));
    QVERIFY(header.isSortIndicatorShown());
    QCOMPARE(header.sortIndicatorSection(), 3);
    QCOMPARE(header.sortIndicatorOrder(), Qt::AscendingOrder);
    clickTitle(list, 3);
    // The second click on the same title turns the order round: 100, 10, 9.5.
    QCOMPARE(rowNumbers(list), (QList<int>{3, 1, 2}));
    QCOMPARE(header.sortIndicatorOrder(), Qt::DescendingOrder);
    clickTitle(list, 3); // the third click: the described order, newest first
    QCOMPARE(rowNumbers(list), (QList<int>{3, 2, 1}));
    QCOMPARE(header.sortIndicatorSection(), -1);

    clickTitle(list, 2); // pinyin: 阿姨 (a), 吃饭 (chi), 工资 (gong)
    QCOMPARE(rowNumbers(list), (QList<int>{3, 1, 2}));
    clickTitle(list, 0); // another column starts ascending; an unreadable date comes first
    QCOMPARE(rowNumbers(list), (QList<int>{3, 2, 1}));
    QCOMPARE(header.sortIndicatorSection(), 0);
    clickTitle(list, 0);
    // Descending by date puts the unreadable date last.
    QCOMPARE(rowNumbers(list), (QList<int>{1, 2, 3}));
    // The menu action, found by its object name, drops the sort: the described order returns, the
    // header shows no indicator and sortColumn is -1.
    control<QAction>(tp.window, "恢复默认顺序菜单项")->trigger();
    QCOMPARE(rowNumbers(list), (QList<int>{3, 2, 1}));
    QCOMPARE(header.sortIndicatorSection(), -1);
    QCOMPARE(list.sortColumn(), -1);
}

void TestLedgerList::sortOutlivesRefillsAndChangedEntriesTakeTheirPlace() {
    TestProgram tp;
    QVERIFY(tp.start());
    QList<LedgerEntry> entries;
    // Record n gets amount 2(n − 1), so records 1 to 300 hold 0, 2, …, 598.
    for (int i = 0; i < 300; ++i)
        entries.append({"2026-12-01", "支出", "饭", QString::number(i * 2), ""});
    QCOMPARE(tp.ledger.append(entries), LedgerStatus::Ok);
    RefillLedgerList(tp.p);
    tp.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tp.window));
    LedgerListView& list = tp.window.list();
    // Ascending by amount, record 1 (amount 0) is on top and record 300 (598) is at the bottom.
    list.sortRowsBy(3, Qt::AscendingOrder);
    QCOMPARE(list.rowData(0), 1);
    // The sort column and order outlive a refill, as the checks on rows 0 and 299 and on the
    // header show.
    RefillLedgerList(tp.p);
    QCOMPARE(list.rowData(0), 1);
    QCOMPARE(list.rowData(299), 300);
    QCOMPARE(list.header()->sortIndicatorSection(), 3);

    // A saved entry goes to its place (amount 401 after 400, far down), scrolled into sight.
    list.setChecked(3, true);
    fillPanel(tp.window, QDateTime(QDate(2026, 12, 2), QTime(9, 0)), 1, "新", "401", "m");
    SaveRecord(tp.p);
    QCOMPARE(list.rowCount(), 301);
    // Amount 400 belongs to record 201 on row 200, so the new record 301 with 401 lands on row
    // 201.
    QCOMPARE(list.rowData(201), 301);
    QCOMPARE(list.cell(201, 3), QString("401"));
    QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.model()->index(201, 0))));
    // The save leaves no row current, and the new row is scrolled into view without being
    // selected.
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(list.ledgerModel().checkedCount(), 0);

    // Modified to the smallest amount, it moves to the top.
    list.setCurrentRow(201);
    fillPanel(tp.window, QDateTime(QDate(2026, 12, 2), QTime(9, 0)), 1, "新", "-1", "m");
    ModifyRecord(tp.p);
    // Amount −1 is now the smallest, so record 301 moves to row 0 and records 1 to 201 move down
    // by one, putting record 201 on row 201.
    QCOMPARE(list.rowData(0), 301);
    QCOMPARE(list.rowData(201), 201);
    QCOMPARE(list.currentRow(), -1);
    QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.model()->index(0, 0))));
    // A modify changes no record count, so the status bar still shows 301.
    QCOMPARE(tp.window.statusParts().partText(0), QString("当前记录数：301"));
}

// Builds the application object and runs every test slot; the moc include is needed because the
// QObject class is declared in this source file.
QTEST_MAIN(TestLedgerList)
#include "test_ledger_list.moc"
