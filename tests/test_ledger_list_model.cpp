/*
 * Tests LedgerListModel alone, without a view, against a small Ledger kept in a temporary folder.
 * Each test sets the ledger and the columns, then adds rows by record number, so that rows read
 * their texts from the ledger rather than holding copies. The checks cover income and expense
 * totals, the widest text per column, the cut display text, updates after a record is rewritten or
 * purged, and sorting that keeps checks and persistent indexes with their records. Several tests
 * attach QAbstractItemModelTester, which checks every change the model signals as it happens.
 */
#include "ledger/book/ledger.h"
#include "ui/list/ledger_list_model.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small ledger of its own in a temporary folder, holding the given entries.
struct SmallLedger {
    // Declared before the ledger, so the folder is made first and removed only after the ledger
    // has been destroyed.
    QTemporaryDir dir;
    Ledger ledger{KeyCost::FastForTests};

    // Creates the file, opens it with an empty password and appends the entries, skipping the
    // append when there are none; a constructor cannot use QVERIFY, so any failure stops the whole
    // run with qFatal.
    explicit SmallLedger(const QList<LedgerEntry>& entries) {
        if (ledger.create(dir.filePath("list.edb")) != LedgerStatus::Ok ||
            ledger.open(dir.filePath("list.edb"), QString()) != LedgerStatus::Ok ||
            (!entries.isEmpty() && ledger.append(entries) != LedgerStatus::Ok))
            qFatal("cannot make the test ledger");
    }
};

// Only the number of columns matters; the titles are just their indexes as text.
void addColumns(LedgerListModel& model, int count) {
    for (int c = 0; c < count; ++c)
        model.appendColumn(QString::number(c));
}

} // namespace

class TestLedgerListModel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modelPassesTheTester();
    void totalsFollowRowsComingAndGoing();
    void widestTextFollowsRowsComingAndGoing();
    void longCellIsShownCutButReadWhole();
    void recordRowsReadTheirRecordsAndKeepTheTotals();
    void sortingKeepsChecksAndCurrentRowWithTheirRecords();
};

void TestLedgerListModel::modelPassesTheTester() {
    SmallLedger small({{"2026-12-13", "收入", "工资", "100", "无"}, {"2026-12-14", "支出", "午饭", "23.5", ""},
                       {"2026-12-15", "支出", "午饭", "23.5", ""}});
    LedgerListModel model;
    // The tester is attached before anything is set, so it sees every change from the first one
    // on.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLedger(&small.ledger);
    for (const char* title : {"发生时间", "收支类别", "原因", "金额", "备注"})
        model.appendColumn(QString::fromUtf8(title));
    // Records 2 and 1 are appended inside one bulk bracket, then record 3 is inserted at the top,
    // giving rows 3, 2, 1.
    model.beginBulk();
    model.appendRecordRow(2);
    model.appendRecordRow(1);
    model.endBulk();
    model.insertRecordRow(0, 3);
    model.setChecked(0, true);
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Unchecking through setData with the check-state role updates the checked count just as
    // setChecked does.
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(model.checkedCount(), 0);
    model.sortByColumn(3, Qt::DescendingOrder);
    // Column −1 drops the sort and restores rows 3, 2, 1.
    model.sortByColumn(-1, Qt::AscendingOrder);
    // Removing row 1 drops record 2, leaving record 3 over record 1; record 3's remark is empty.
    model.removeRow(1);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.cell(0, 4), QString());
    QCOMPARE(model.rowTitle(1), QStringLiteral("2026-12-13"));
    model.removeAllColumns();
    // The row title is still read with no columns at all.
    QCOMPARE(model.rowTitle(0), QStringLiteral("2026-12-15"));
    model.deleteAllRows();
    QCOMPARE(model.rowCount(), 0);
}

void TestLedgerListModel::totalsFollowRowsComingAndGoing() {
    // Records 3 and 4 share the same reason text and are counted in neither sum, so income is only
    // 1.005 and expense only 0.1; exactText keeps all three decimals.
    SmallLedger small({{"d", "收入", "工资", "1.005", ""},
                       {"d", "支出", "饭", "0.1", ""},
                       {"d", "收入", "记帐", "1000", ""},
                       {"d", "支出", "记帐", "7", ""}});
    LedgerListModel model;
    model.setLedger(&small.ledger);
    addColumns(model, 5);
    for (int n = 4; n >= 1; --n)
        model.appendRecordRow(n);
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
    QCOMPARE(model.expenseTotal().exactText(), QStringLiteral("0.1"));
    // Removing record 2's row takes its 0.1 out, leaving no expense.
    model.removeRow(model.rowOfRecord(2));
    QVERIFY(model.expenseTotal().isZero());
    model.removeRow(model.rowOfRecord(3)); // a note counted nowhere, so takes nothing away
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
    // Fewer columns than the totals read: no row counts.
    model.removeAllColumns();
    addColumns(model, 3);
    QVERIFY(model.incomeTotal().isZero());
    // A fourth column gives the totals the amount column again, and income comes back as 1.005.
    model.appendColumn(QStringLiteral("amount"));
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
}

void TestLedgerListModel::widestTextFollowsRowsComingAndGoing() {
    SmallLedger small({{"x", "", "", "", ""}, {"很宽很宽很宽的一段文字", "", "", "", ""},
                       {"很宽很宽很宽的一段文字", "", "", "", ""}});
    LedgerListModel model;
    model.setLedger(&small.ledger);
    model.setMeasuringFont(QFont());
    model.appendColumn(QStringLiteral("a"));
    // A column with no rows reports −1.
    QCOMPARE(model.widestTextPixels(0), -1);
    model.appendRecordRow(1);
    const int narrowWidth = model.widestTextPixels(0);
    model.insertRecordRow(0, 2);
    model.insertRecordRow(0, 3);
    const int wideWidth = model.widestTextPixels(0);
    QVERIFY(wideWidth > narrowWidth);
    // Two rows hold the same wide text, so removing one keeps the wide width; removing the second
    // falls back to the narrow one.
    model.removeRow(0);
    QCOMPARE(model.widestTextPixels(0), wideWidth);
    model.removeRow(0);
    QCOMPARE(model.widestTextPixels(0), narrowWidth);
}

void TestLedgerListModel::longCellIsShownCutButReadWhole() {
    // 3 << 20 is 3,145,728 characters, followed by a three-letter marker at the end.
    const QString huge = QString(3 << 20, QChar(u'长')) + QStringLiteral("end");
    SmallLedger small({{huge, "", "", "", ""}});
    LedgerListModel model;
    model.setLedger(&small.ledger);
    model.setMeasuringFont(QFont());
    model.appendColumn(QStringLiteral("a"));
    model.appendRecordRow(1);
    // cell returns the whole text, while the display and tooltip roles give only the first
    // kShownChars characters followed by an ellipsis.
    QCOMPARE(model.cell(0, 0), huge);
    const QString shown = model.data(model.index(0, 0), Qt::DisplayRole).toString();
    QCOMPARE(shown, huge.left(LedgerListModel::kShownChars) + QChar(0x2026));
    QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), shown);
    // The measured width stays under 100000 pixels even for this huge text.
    QVERIFY(model.widestTextPixels(0) < 100000);
}

// Rows hold no copy: they read the records by number; a rewritten record's share moves from
// the values it had to the ones it has.
void TestLedgerListModel::recordRowsReadTheirRecordsAndKeepTheTotals() {
    SmallLedger small({{"2026-01-01", "收入", "工资", "100", ""},
                       {"2026-01-02", "支出", "饭", "0.5", "很长很长很长很长的备注"},
                       {"2026-01-03", "支出", "车", "2", ""}});
    Ledger& ledger = small.ledger;
    LedgerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMeasuringFont(QFont());
    model.setLedger(&ledger);
    addColumns(model, 5);
    for (int n = 3; n >= 1; --n)
        model.appendRecordRow(n);
    QCOMPARE(model.rowData(0), 3);
    QCOMPARE(model.rowTitle(2), QStringLiteral("2026-01-01"));
    QCOMPARE(model.cell(1, 2), QString::fromUtf8("饭"));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2.5"));
    const int wideRemark = model.widestTextPixels(4);

    // The old entry is copied before the modify, because recordRewritten needs the old values to
    // take that record's share out of the totals.
    const LedgerEntry before = *ledger.entry(2);
    QCOMPARE(ledger.modify(2, {"2026-01-02", "收入", "奖金", "7", ""}), LedgerStatus::Ok);
    QCOMPARE(model.cell(1, 2), QString::fromUtf8("奖金")); // read at once
    model.recordRewritten(1, before);
    // Record 2 moves from expense 0.5 to income 7: income 100 + 7 = 107, expense 2.5 − 0.5 = 2,
    // and the long remark no longer counts toward the widest remark.
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"107"));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2"));
    QVERIFY(model.widestTextPixels(4) < wideRemark);

    // Record 1 purged: the row above it takes number 1 and still reads the right record.
    model.removeRow(2);
    // The model row goes first, then the ledger purge, then renumberAfterPurge: records 2 and 3
    // become 1 and 2, and record 1's 100 leaves the income total with its row.
    QCOMPARE(ledger.remove({1}), LedgerStatus::Ok);
    model.renumberAfterPurge({1});
    QCOMPARE(model.rowData(1), 1);
    QCOMPARE(model.cell(1, 2), QString::fromUtf8("奖金"));
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"7"));
    QCOMPARE(model.rowOfRecord(2), 0);
    // Number 3, which no row holds any more, reports place 0.
    QCOMPARE(model.placeOfRecord(3), 0);
}

void TestLedgerListModel::sortingKeepsChecksAndCurrentRowWithTheirRecords() {
    SmallLedger small({{"2026-01-01", "支出", "b", "3", ""}, {"2026-01-02", "支出", "a", "1", ""},
                       {"2026-01-03", "支出", "c", "2", ""}});
    LedgerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setLedger(&small.ledger);
    addColumns(model, 5);
    for (int n = 3; n >= 1; --n)
        model.appendRecordRow(n);
    model.setChecked(model.rowOfRecord(2), true);
    // A persistent index on record 1's reason cell is kept, to check that sorting moves it along
    // with its record.
    const QPersistentModelIndex current = model.index(model.rowOfRecord(1), 2);
    model.sortByColumn(3, Qt::AscendingOrder);
    // Amounts 3, 1, 2 sorted ascending give records 2, 3, 1; record 2's check and record 1's index
    // follow them to rows 0 and 2.
    QCOMPARE((QList<int>{model.rowData(0), model.rowData(1), model.rowData(2)}), (QList<int>{2, 3, 1}));
    QVERIFY(model.isChecked(0));
    QCOMPARE(model.checkedCount(), 1);
    QCOMPARE(current.row(), 2);
    QCOMPARE(current.column(), 2);
    // A record's place in the sorted order, and the described order again.
    QCOMPARE(model.placeOfRecord(1), 2);
    // Dropping the sort returns rows 3, 2, 1; the check goes back to row 1 and the index stays on
    // row 2, where record 1 is again.
    model.sortByColumn(-1, Qt::AscendingOrder);
    QCOMPARE((QList<int>{model.rowData(0), model.rowData(1), model.rowData(2)}), (QList<int>{3, 2, 1}));
    QVERIFY(model.isChecked(1));
    QCOMPARE(current.row(), 2);
}

// Builds the application object and runs the slots; the moc include is needed for the QObject
// class declared in this file.
QTEST_MAIN(TestLedgerListModel)
#include "test_ledger_list_model.moc"
