/*
 * Tests that UpdateTotalsBar fills status-bar parts 0 to 3 with the record count, income total,
 * expense total and balance read from the ledger's rows, and leaves part 4 alone. It also tests
 * that a part whose text outgrows its fixed width shows a front-elided copy and keeps the full
 * text as a tooltip. Each case starts a fresh TestProgram, so no ledger rows carry over between
 * cases.
 */
#include "ledger/book/ledger.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/window/status_bar_parts.h"
#include "ui/list/totals_bar.h"

#include <QLabel>
#include <QTest>

// One list row as the totals read it: category, reason, amount.
using TotalsRow = QStringList;

// Qt Test runs each private slot as a test function, and pairs a _data slot with the slot of the
// same name.
class TestTotalsBar final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totalsFollowTheCells_data();
    void totalsFollowTheCells();
    void longTotalNeverHidesADigitSilently();
};

// Totals are expected with two decimals, while the count is a plain integer.
void TestTotalsBar::totalsFollowTheCells_data() {
    QTest::addColumn<QList<TotalsRow>>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QString>("balance");

    QTest::newRow("empty list") << QList<TotalsRow>{} << "0" << "0.00" << "0.00" << "0.00";
    // Rows whose reason is exactly "记帐" are counted but summed into neither total, so only the 10
    // income row adds.
    QTest::newRow("bookkeeping rows count but add nothing")
        << QList<TotalsRow>{{"收入", "记帐", "100"}, {"支出", "记帐", "50"}, {"收入", "工资", "10"}} << "3"
        << "10.00" << "0.00" << "10.00";
    // Reason matching is exact, so padded or extended reasons sum normally: income 1+2=3, expense
    // 4, balance -1.
    QTest::newRow("near-misses of the bookkeeping reason")
        << QList<TotalsRow>{{"收入", " 记帐", "1"}, {"收入", "记帐 ", "2"}, {"支出", "记帐x", "4"}} << "3"
        << "3.00" << "4.00" << "-1.00";
    // Category matching is exact too: empty, "收入 " and "其他" add to neither total, yet all four
    // rows count.
    QTest::newRow("other and empty categories")
        << QList<TotalsRow>{{"", "饭", "5"}, {"收入 ", "奖金", "6"}, {"其他", "转账", "7"}, {"支出", "车费", "1"}}
        << "4" << "0.00" << "1.00" << "-1.00";
    QTest::newRow("negative balance") << QList<TotalsRow>{{"收入", "工资", "5"}, {"支出", "房租", "12.25"}}
                                      << "2" << "5.00" << "12.25" << "-7.25";
    QTest::newRow("income 10 and 20.5, expense 5")
        << QList<TotalsRow>{{"收入", "工资", "10"}, {"收入", "奖金", "20.5"}, {"支出", "午饭", "5"}} << "3"
        << "30.50" << "5.00" << "25.50";
    // Amounts are read by their leading number: "12abc" is 12, empty and "-x" are 0, " 3.5" is
    // 3.5, so 12-3.5=8.50.
    QTest::newRow("amounts read as numbers")
        << QList<TotalsRow>{{"收入", "a", "12abc"}, {"收入", "b", ""}, {"支出", "c", " 3.5"}, {"支出", "d", "-x"}}
        << "4" << "12.00" << "3.50" << "8.50";
}

void TestTotalsBar::totalsFollowTheCells() {
    QFETCH(QList<TotalsRow>, rows);
    QFETCH(QString, count);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QString, balance);

    TestProgram tp;
    QVERIFY(tp.start());
    for (const TotalsRow& cells : rows)
        QCOMPARE(tp.ledger.append(LedgerEntry{"2026-12-13", cells[0], cells[1], cells[2], "无"}), LedgerStatus::Ok);
    StatusBarParts& bar = tp.window.statusParts();
    // Part 4 is preset so the last comparison shows the update touches only parts 0 to 3.
    bar.setPartText(4, "part four");
    UpdateTotalsBar(tp.p);

    QCOMPARE(bar.partText(0), "当前记录数：" + count);
    QCOMPARE(bar.partText(1), "收入总金额：" + income);
    QCOMPARE(bar.partText(2), "支出总金额：" + expense);
    QCOMPARE(bar.partText(3), "收支后余额：" + balance);
    QCOMPARE(bar.partText(4), QString("part four"));
}

void TestTotalsBar::longTotalNeverHidesADigitSilently() {
    TestProgram tp;
    QVERIFY(tp.start());
    // Shown so the part has a laid-out width to measure.
    tp.window.show();
    StatusBarParts& bar = tp.window.statusParts();
    const QString shortText = QStringLiteral("收入总金额：30.50");
    const QString longText = QStringLiteral("收入总金额：123456789012345678.90");
    bar.setPartText(1, shortText);
    QCOMPARE(bar.part(1)->text(), shortText);
    // Text that fits gets no tooltip.
    QVERIFY(bar.part(1)->toolTip().isEmpty());

    bar.setPartText(1, longText);
    QCOMPARE(bar.partText(1), longText); // the part's text stays whole
    // The width stays 160 however long the text.
    QCOMPARE(bar.part(1)->width(), 160);
    // Shown cut at the front, so the figure's last digits stay in sight, and whole as tooltip.
    const QString shown = bar.part(1)->text();
    QVERIFY(shown.startsWith(QChar(0x2026)));
    QVERIFY(shown.endsWith(QStringLiteral("012345678.90")));
    // The elided text must fit inside the label's contents rectangle.
    QVERIFY(bar.part(1)->fontMetrics().horizontalAdvance(shown) <= bar.part(1)->contentsRect().width());
    QCOMPARE(bar.part(1)->toolTip(), longText);

    // Short text again removes both the elision and the tooltip.
    bar.setPartText(1, shortText);
    QCOMPARE(bar.part(1)->text(), shortText);
    QVERIFY(bar.part(1)->toolTip().isEmpty());
}

QTEST_MAIN(TestTotalsBar)
#include "test_totals_bar.moc"
