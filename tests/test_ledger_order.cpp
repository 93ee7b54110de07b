#include "ledger/book/ledger.h"
#include "ledger/views/ledger_order.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(LedgerColumn)

class TestLedgerOrder final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sortsByTheColumnsValue_data();
    void sortsByTheColumnsValue();
};

void TestLedgerOrder::sortsByTheColumnsValue_data() {
    QTest::addColumn<LedgerColumn>("column");
    QTest::addColumn<QStringList>("values");          // the column's text of records 1, 2, ...
    QTest::addColumn<QList<int>>("ascending");        // record numbers, top row first
    QTest::addColumn<QList<int>>("descending");

    // An unreadable date before every readable one; equal values newest first either way.
    QTest::newRow("dates") << LedgerColumn::Date
                           << QStringList{"2026-12-03", "乱写", "2026年1月5日", "2026-12-03", "", "2025/12/31 10:00"}
                           << QList<int>{5, 2, 6, 3, 4, 1} << QList<int>{4, 1, 3, 6, 5, 2};
    // As the totals read them: "x" is 0, "0012.50" is 12.5, "10.00" equals "10".
    QTest::newRow("amounts") << LedgerColumn::Amount << QStringList{"10", "9.5", "0012.50", "x", "-3", "10.00"}
                             << QList<int>{5, 4, 2, 6, 1, 3} << QList<int>{3, 6, 1, 2, 4, 5};
    QTest::newRow("exact amounts") << LedgerColumn::Amount
                                   << QStringList{"99999999999999999.02", "99999999999999999.01", "1e5"}
                                   << QList<int>{3, 2, 1} << QList<int>{1, 2, 3};
    // Pinyin: a (阿) before bu (不) before chi (吃) before mai (买), whatever their code points.
    QTest::newRow("reasons in pinyin") << LedgerColumn::Reason << QStringList{"吃饭", "阿姨", "买菜", "不", "吃饭"}
                                       << QList<int>{2, 4, 5, 1, 3} << QList<int>{3, 5, 1, 4, 2};
    QTest::newRow("categories") << LedgerColumn::Category << QStringList{"支出", "收入", "", "支出"}
                                << QList<int>{3, 2, 4, 1} << QList<int>{4, 1, 2, 3};
    // Chinese order puts Han characters before Latin letters, and a small letter before its capital.
    QTest::newRow("remarks, Chinese before Latin") << LedgerColumn::Remark << QStringList{"阿", "b", "a", "B"}
                                                   << QList<int>{1, 3, 2, 4} << QList<int>{4, 2, 3, 1};
}

void TestLedgerOrder::sortsByTheColumnsValue() {
    QFETCH(LedgerColumn, column);
    QFETCH(QStringList, values);
    QFETCH(QList<int>, ascending);
    QFETCH(QList<int>, descending);
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.create(dir.filePath("order.edb")), LedgerStatus::Ok);
    QCOMPARE(ledger.open(dir.filePath("order.edb"), QString()), LedgerStatus::Ok);
    QList<LedgerEntry> entries;
    for (const QString& value : values) {
        LedgerEntry entry{"2026-01-01", "支出", "饭", "1", "无"};
        entry.text(column) = value;
        entries.append(entry);
    }
    QCOMPARE(ledger.append(entries), LedgerStatus::Ok);

    for (const bool down : {false, true}) {
        LedgerOrder order;
        order.column = column;
        order.descending = down;
        std::vector<int> numbers;
        for (int n = 1; n <= values.size(); ++n)
            numbers.push_back(n); // any order in: the result does not depend on it
        SortRecordNumbers(ledger, numbers, order);
        const QList<int> expected = down ? descending : ascending;
        QCOMPARE(QList<int>(numbers.begin(), numbers.end()), expected);
        // A record put back among the others finds the place the sort gave it.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            std::vector<int> others(numbers);
            others.erase(others.begin() + i);
            const std::size_t place = PlaceInOrder(
                ledger, others.size(), [&others](std::size_t row) { return others[row]; }, expected[i], order);
            QCOMPARE(qsizetype(place), i);
        }
    }
}

QTEST_MAIN(TestLedgerOrder)
#include "test_ledger_order.moc"
