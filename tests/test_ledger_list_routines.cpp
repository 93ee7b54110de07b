/*
 * Checks that the incremental list updates made by saving, modifying and deleting records leave
 * the list and totals bar exactly as a full refill would. Each data row seeds a random generator,
 * optionally sets a list filter and a sort, and then runs 120 random steps. After each step,
 * capture() snapshots everything visible into a ListState, RefillLedgerList rebuilds the list, and
 * a second snapshot must compare equal to the first. The row count after the refill must also
 * equal the number of ledger entries the current filter matches.
 */
#include "ledger/views/ledger_filter.h"
#include "platform/toolkit/window_toolkit.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/entry/record_commands.h"
#include "ui/window/status_bar_parts.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Everything a user or a routine can see of the list and the totals bar.
struct ListState {
    // One value per row from rowData, in row order, so both order and content take part in the
    // comparison.
    QList<int> dataValues;
    QList<QStringList> cells;
    QStringList titles;
    // Flattened row by row and then column by column, so the entry for row r and column c sits at
    // r times the column count plus c.
    QStringList shown; // what the rows draw
    // Indexes of ticked rows, in ascending order because rows are visited top to bottom.
    QList<int> checked;
    QList<int> widths;
    // Texts of the first five status bar parts; the count is fixed in capture(), not read from the
    // status bar.
    QStringList totals;
    // Stays -1 when the list has no current row.
    int currentRow = -1;
    bool hasSelection = false;

    // The defaulted equality compares every field, so one test tells whether anything differs
    // before the per-field checks locate the difference.
    friend bool operator==(const ListState&, const ListState&) = default;
};

// The model's display text is read apart from cell(), so a gap between what the list stores and
// what its model draws shows up as a difference.
ListState capture(TestProgram& tp) {
    LedgerListView& list = tp.window.list();
    ListState s;
    for (int row = 0; row < list.rowCount(); ++row) {
        s.dataValues.append(list.rowData(row));
        QStringList cells;
        for (int c = 0; c < list.columnCount(); ++c) {
            cells.append(list.cell(row, c));
            s.shown.append(list.model()->data(list.model()->index(row, c)).toString());
        }
        s.cells.append(cells);
        s.titles.append(list.rowTitle(row));
        if (list.isChecked(row))
            s.checked.append(row);
    }
    for (int c = 0; c < list.columnCount(); ++c)
        s.widths.append(list.columnWidthAt(c));
    for (int part = 0; part < 5; ++part)
        s.totals.append(tp.window.statusParts().partText(part));
    s.currentRow = list.currentRow();
    s.hasSelection = list.selectionModel()->hasSelection();
    return s;
}

// Texts that make rows differ in width, money and encoding.
QString randomText(QRandomGenerator& random) {
    static const char* const pieces[] = {"午饭", "记帐", "工资", "a", " ", "很长很长的一段说明文字", "无", "€"};
    QString text;
    // The count is 0 to 3, so about a quarter of the texts are empty before the optional
    // additions.
    const int count = random.bounded(4);
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8(pieces[random.bounded(int(std::size(pieces)))]);
    // One text in ten gets a character outside the basic plane, which QString stores as a
    // surrogate pair.
    if (random.bounded(10) == 0)
        text += QString::fromUcs4(U"\U0001F600");
    // One text in forty runs five characters past kShownChars, which tests the model's handling of
    // text beyond that limit.
    if (random.bounded(40) == 0)
        text += QString(LedgerListModel::kShownChars + 5, QChar(u'长'));
    return text;
}

} // namespace

class TestLedgerListRoutines final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void commandsLeaveWhatARefillWould_data();
    void commandsLeaveWhatARefillWould();
};

// Each row fixes a seed, so a failing run repeats step for step.
void TestLedgerListRoutines::commandsLeaveWhatARefillWould_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("filtered"); // a filter on: only rows with 午饭, spent, in 2026
    QTest::addColumn<int>("sortColumn"); // -1: the described order; otherwise sorted by it
    QTest::addColumn<bool>("descending");
    for (quint32 seed : {1u, 2u, 3u, 20261213u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false << -1 << false;
    for (quint32 seed : {4u, 5u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1, filtered").arg(seed))) << seed << true << -1 << false;
    // The column indexes match the row names: 3 for amount, 0 for date and 2 for reason.
    QTest::newRow("sorted by amount") << 6u << false << 3 << false;
    QTest::newRow("sorted by date, descending") << 7u << false << 0 << true;
    QTest::newRow("sorted by reason, filtered") << 8u << true << 2 << false;
}

void TestLedgerListRoutines::commandsLeaveWhatARefillWould() {
    QFETCH(quint32, seed);
    QFETCH(bool, filtered);
    QFETCH(int, sortColumn);
    QFETCH(bool, descending);
    QRandomGenerator random(seed);
    TestProgram tp;
    QVERIFY(tp.start());
    tp.window.show();
    // The filter is set on the program state and refilled before the sort, so the list starts out
    // already filtered.
    if (filtered) {
        tp.p.state.listFilter.keyword = QString::fromUtf8("午饭");
        tp.p.state.listFilter.category = CategoryChoice::Expense;
        tp.p.state.listFilter.toDate = QDate(2026, 12, 31);
        RefillLedgerList(tp.p);
    }
    LedgerListView& list = tp.window.list();
    list.sortRowsBy(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The amounts include a non-number, a trailing dot, leading zeros, three decimals and a very
    // large value, so save and modify also get text that does not parse cleanly.
    const QStringList amounts = {"1.005", "0.1", "20", "-3.5", "0012.50", "3.", "x", "99999999999.999"};

    for (int step = 0; step < 120; ++step) {
        // Below three rows only saving is chosen, so modify and delete always have rows to pick.
        // Otherwise 0 saves, 1 modifies, and 2 or 3 deletes.
        const int action = list.rowCount() < 3 ? 0 : random.bounded(4);
        const QString amount = amounts[random.bounded(int(amounts.size()))];
        // Dates spread over 400 days, so they cross a year end and some fall past the filter's end
        // date.
        const QDateTime when(QDate(2026, 1, 1).addDays(random.bounded(400)), QTime(9, 0));
        // The suffixes keep the reason and the remark non-empty even when randomText returns an
        // empty string.
        fillPanel(tp.window, when, random.bounded(2), randomText(random) + QStringLiteral("r"), amount,
                  randomText(random) + QStringLiteral("m"));
        // Leftovers of earlier steps that a refill must clear: ticks and a current row.
        for (int i = random.bounded(3); i > 0 && list.rowCount() > 0; --i)
            list.setChecked(random.bounded(list.rowCount()), true);
        if (action == 0) {
            SaveRecord(tp.p);
        } else if (action == 1) {
            list.setCurrentRow(random.bounded(list.rowCount()));
            fillPanel(tp.window, when, random.bounded(2), randomText(random), amount, randomText(random));
            ModifyRecord(tp.p);
        } else {
            for (int i = random.bounded(4); i >= 0; --i)
                list.setChecked(random.bounded(list.rowCount()), random.bounded(3) != 0);
            // Action 2 queues kButtonOk as the confirmation answer; action 3 queues the literal 1
            // instead.
            tp.toolkit.buttonAnswers = {action == 2 ? kButtonOk : 1};
            DeleteCheckedRecords(tp.p);
        }
        const ListState incremental = capture(tp);
        RefillLedgerList(tp.p);
        const ListState refilled = capture(tp);
        // The fields are compared one by one only on a mismatch, so the failure names the first
        // field that differs.
        if (!(incremental == refilled)) {
            QCOMPARE(incremental.dataValues, refilled.dataValues);
            QCOMPARE(incremental.cells, refilled.cells);
            QCOMPARE(incremental.titles, refilled.titles);
            QCOMPARE(incremental.shown, refilled.shown);
            QCOMPARE(incremental.checked, refilled.checked);
            QCOMPARE(incremental.widths, refilled.widths);
            QCOMPARE(incremental.totals, refilled.totals);
            QCOMPARE(incremental.currentRow, refilled.currentRow);
            QCOMPARE(incremental.hasSelection, refilled.hasSelection);
        }
        // The expected count comes straight from the ledger and the filter, not from the list.
        int expected = 0;
        for (const LedgerEntry& entry : tp.ledger.entries())
            expected += tp.p.state.listFilter.matches(entry) ? 1 : 0;
        QCOMPARE(refilled.dataValues.size(), expected);
    }
    // The filter really kept rows out, and let some through.
    if (filtered)
        QVERIFY(list.rowCount() > 0 && list.rowCount() < tp.engine.recordCount());
}

QTEST_MAIN(TestLedgerListRoutines)
#include "test_ledger_list_routines.moc"
