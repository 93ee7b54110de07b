/*
 * Checks MoneySum, the exact decimal sum, through typed amounts: how text is read, its rounded
 * two-decimal print against its exact digits, taking amounts away again, carries past large
 * magnitudes, ordering and the strict plain-number check. Each `_data` slot builds named rows that
 * the slot of the same name fetches with QFETCH and runs once per row. The last slots turn to
 * LedgerEntry: its round trip through record values, which entries count in totals, and which date
 * texts it can read.
 */
#include "ledger/book/ledger_entry.h"
#include "ledger/book/money.h"
#include "platform/engine/conversions.h"

#include <QTest>

namespace {

// "0.", `zeros` zeros and "1": 10^-(zeros + 1), as an imported bill can hold it.
QString tiny(int zeros, const char* sign = "") {
    // For example tiny(2) gives "0.001", which is 10^-3, and tiny(400, "-") gives -10^-401, far
    // more decimals than any cent amount.
    return QString::fromLatin1(sign) + QStringLiteral("0.") + QString(zeros, u'0') + u'1';
}

} // namespace

// The exact decimal sum behind the totals, the statistics and the import.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sums_data();
    void sums();
    void addThenSubtractIsExact();
    void takingAwayWhatWasAddedLeavesZero();
    void largeSumsStayExact_data();
    void largeSumsStayExact();
    void compareOrders();
    void plainNumbers_data();
    void plainNumbers();
    void entryBytesRoundTrip();
    void readableDates_data();
    void readableDates();
};

// Each row adds its amounts to an empty sum; printed is toText, rounded to two decimals with
// halves going away from zero, and exact is exactText, which keeps as many decimals as the longest
// amount added ("0.125" twice gives "0.250").
void TestMoney::sums_data() {
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("exact");
    QTest::newRow("nothing") << QStringList{} << "0.00" << "0";
    QTest::newRow("10 + 20.5") << QStringList{"10", "20.5"} << "30.50" << "30.5";
    QTest::newRow("0.1 + 0.2") << QStringList{"0.1", "0.2"} << "0.30" << "0.3";
    QTest::newRow("1.005 rounds up") << QStringList{"1.005"} << "1.01" << "1.005";
    QTest::newRow("-1.005 away from zero") << QStringList{"-1.005"} << "-1.01" << "-1.005";
    // -0.004 rounds to zero, so the print drops the sign while the exact text keeps it.
    QTest::newRow("0.004 is zero, no minus") << QStringList{"-0.004"} << "0.00" << "-0.004";
    QTest::newRow("19.99 three times") << QStringList{"19.99", "19.99", "19.99"} << "59.97" << "59.97";
    QTest::newRow("0.125 twice") << QStringList{"0.125", "0.125"} << "0.25" << "0.250";
    // Leading blanks and zeros, a plus, a trailing point and trailing letters are all tolerated:
    // 12.50 + 3 + 2 - 1.5 = 16, with two decimals kept from "0012.50".
    QTest::newRow("typed forms") << QStringList{"0012.50", "3.", " +2", "\t-1.5x"} << "16.00" << "16.00";
    QTest::newRow("exponent is not read") << QStringList{"1e5"} << "1.00" << "1";
    QTest::newRow("text counts nothing") << QStringList{"abc", "", "-", "+.x"} << "0.00" << "0";
    QTest::newRow("point first") << QStringList{".5"} << "0.50" << "0.5";
    // The .995 rounds up and the carry runs through every nine, adding a digit to the whole part.
    QTest::newRow("carry through nines") << QStringList{"999999999.995"} << "1000000000.00" << "999999999.995";
    QTest::newRow("huge and tiny digits")
        << QStringList{"123456789012345678901234567890", "0.000000000000000000001"}
        << "123456789012345678901234567890.00" << "123456789012345678901234567890.000000000000000000001";
    QTest::newRow("cancels to zero") << QStringList{"5.25", "-5.25"} << "0.00" << "0.00";
    QTest::newRow("long whole part") << QStringList{"123456789012345678901234567890.5", "-0.5"}
                                     << "123456789012345678901234567890.00" << "123456789012345678901234567890.0";
    QTest::newRow("many decimals") << QStringList{"0.1234567890123456789012345"} << "0.12"
                                   << "0.1234567890123456789012345";
    QTest::newRow("negative long, away from zero") << QStringList{"-98765432109876543210.995"}
                                                   << "-98765432109876543211.00" << "-98765432109876543210.995";
    // The exact text holds 401 decimals: "0.01", then 398 zeros, then the final 1.
    QTest::newRow("10^-401 on a cent") << QStringList{"0.01", tiny(400)} << "0.01"
                                       << QStringLiteral("0.01") + QString(398, u'0') + u'1';
    QTest::newRow("-10^-401 alone, no minus") << QStringList{tiny(400, "-")} << "0.00" << tiny(400, "-");
    // The third decimal decides, whichever way the digits were summed.
    QTest::newRow(".005 from short and long parts")
        << QStringList{"0.004", "0.00099999999999999999999", "0.00000000000000000000001"} << "0.01"
        << "0.00500000000000000000000";
    QTest::newRow("just under .005 from both") << QStringList{"0.004", "0.00099999999999999999999"} << "0.00"
                                               << "0.00499999999999999999999";
    QTest::newRow("-.005 from both, away from zero")
        << QStringList{"-0.004", "-0.00099999999999999999999", "-0.00000000000000000000001"} << "-0.01"
        << "-0.00500000000000000000000";
    QTest::newRow(".005 from a nine-digit whole") << QStringList{"123456789.004", "0.001"} << "123456789.01"
                                                   << "123456789.005";
    // Adding 0.00000000001 carries the eleventh decimal, so the exact text ends in ...99991 with
    // eleven decimals.
    QTest::newRow("short carried into long") << QStringList{"99999999.9999999999", "0.00000000001"}
                                             << "100000000.00" << "99999999.99999999991";
    // 100000000 - 99999999.995 = 0.005, a half, which rounds up to 0.01.
    QTest::newRow("long less short is .005") << QStringList{"100000000", "-99999999.995"} << "0.01" << "0.005";
}

void TestMoney::sums() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, printed);
    QFETCH(QString, exact);
    MoneySum sum;
    for (const QString& a : amounts)
        sum.add(a);
    QCOMPARE(sum.toText(), printed);
    QCOMPARE(sum.exactText(), exact);
}

void TestMoney::addThenSubtractIsExact() {
    // Incremental totals take rows away again; the sum must come back to the same digits.
    MoneySum sum = MoneySum::fromText(u"100.10");
    // "1e3" is read as 1, so adding then subtracting it cancels exactly like the others.
    const QStringList others{"0.1", "0.2", "33.333", "-7", "1e3", "2.675"};
    for (const QString& a : others)
        sum.add(a);
    for (const QString& a : others)
        sum.subtract(a);
    // Equality goes by value, so "100.1" matches however many trailing zeros the sum carries.
    QCOMPARE(sum, MoneySum::fromText(u"100.1"));
    QCOMPARE(sum.toText(), QStringLiteral("100.10"));
    QCOMPARE((MoneySum::fromText(u"2") - MoneySum::fromText(u"5.5")).toText(), QStringLiteral("-3.50"));
}

void TestMoney::takingAwayWhatWasAddedLeavesZero() {
    // One imported amount of 200,000 decimals, among ordinary ones, then every one taken away.
    const QStringList amounts{tiny(200000), "19.99", "-123456789012345678901234567890.5", tiny(200000, "-"),
                              "0.00000000000000000000001", tiny(200000)};
    MoneySum sum;
    for (const QString& a : amounts)
        sum.add(a);
    // 19.99 - 123456789012345678901234567890.5 = -123456789012345678901234567870.51; the tiny
    // amounts are far below a cent and leave the print unchanged.
    QCOMPARE(sum.toText(), QStringLiteral("-123456789012345678901234567870.51"));
    for (const QString& a : amounts)
        sum.subtract(a);
    // Once everything is taken away the sum is zero without a sign and equals a
    // default-constructed sum.
    QVERIFY(sum.isZero());
    QVERIFY(!sum.isNegative());
    QCOMPARE(sum.toText(), QStringLiteral("0.00"));
    QCOMPARE(sum, MoneySum());
    // The sum still adds cent amounts correctly after carrying 200,000 decimals.
    sum.add(u"0.01");
    QCOMPARE(sum.toText(), QStringLiteral("0.01"));
}

void TestMoney::largeSumsStayExact_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("doublings");
    QTest::addColumn<QString>("exact");
    // Each doubling adds the sum to itself; limbs and the short sum overflow and carry on.
    QTest::newRow("short amount past the short range") << "99999999.99" << 40 << "109951162766604883722.24";
    QTest::newRow("long decimals") << "0.999999999999999999999" << 70
                                   << "1180591620717411303422.819408379282588696576";
    QTest::newRow("long negative") << "-12345678901234567890.123456789012345678901" << 64
                                   << "-227737579107269814024839083802483908380.244063824187821654016";
}

void TestMoney::largeSumsStayExact() {
    QFETCH(QString, amount);
    QFETCH(int, doublings);
    QFETCH(QString, exact);
    MoneySum sum = MoneySum::fromText(amount);
    for (int i = 0; i < doublings; ++i)
        sum += sum;
    QCOMPARE(sum.exactText(), exact);
    // Reading the exact text back gives an equal sum, so exactText and fromText round-trip.
    QCOMPARE(sum, MoneySum::fromText(exact));
    // Added one at a time, 2^10 copies make what 10 doublings make.
    MoneySum repeated;
    MoneySum doubled = MoneySum::fromText(amount);
    for (int i = 0; i < 10; ++i)
        doubled += doubled;
    // 1024 = 2^10, so this loop must reach the same digits as the 10 doublings above.
    for (int i = 0; i < 1024; ++i)
        repeated.add(amount);
    QCOMPARE(repeated.exactText(), doubled.exactText());
}

// Order holds across signs, digit counts and decimal lengths; numbers are compared by value, not
// as text.
void TestMoney::compareOrders() {
    QVERIFY(MoneySum::fromText(u"-3") < MoneySum::fromText(u"-2.5"));
    QVERIFY(MoneySum::fromText(u"0.09") < MoneySum::fromText(u"0.1"));
    QVERIFY(MoneySum::fromText(u"10") == MoneySum::fromText(u"10.000"));
    // 19.99 converted to double equals the double literal 19.99.
    QCOMPARE(MoneySum::fromText(u"19.99").toDouble(), 19.99);
    QVERIFY(MoneySum() < MoneySum::fromText(tiny(400)));
    QVERIFY(MoneySum::fromText(tiny(400, "-")) < MoneySum());
    QVERIFY(MoneySum::fromText(tiny(400)) < MoneySum::fromText(u"0.0000000001"));
    QVERIFY(MoneySum::fromText(u"99999999.99") < MoneySum::fromText(u"100000000"));
    // The two values differ only at the seventeenth decimal, and the comparison still tells them
    // apart.
    QVERIFY(MoneySum::fromText(u"0.30000000000000001") < MoneySum::fromText(u"0.30000000000000002"));
    QVERIFY(MoneySum::fromText(u"-100000000000000000000") < MoneySum::fromText(u"-99999999999999999999.99"));
    QVERIFY(MoneySum::fromText(u"123456789.5") == MoneySum::fromText(u"0123456789.50000000000000000"));
}

// Unlike add, isPlainNumber accepts only an optional sign, digits and optionally a point followed
// by digits: no blanks, exponent, formula, bare point or empty text.
void TestMoney::plainNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::newRow("integer") << "12" << true;
    QTest::newRow("decimal") << "-0012.50" << true;
    QTest::newRow("plus") << "+3.1" << true;
    QTest::newRow("trailing point") << "3." << false;
    QTest::newRow("leading point") << ".5" << false;
    QTest::newRow("blank") << " 1" << false;
    QTest::newRow("exponent") << "1e5" << false;
    QTest::newRow("formula") << "=1+1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMoney::plainNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QCOMPARE(MoneySum::isPlainNumber(text), plain);
}

// An entry with CJK text, a symbol, accents and characters outside the Basic Multilingual Plane
// must survive conversion to record values and back unchanged.
void TestMoney::entryBytesRoundTrip() {
    const LedgerEntry entry{"2026-12-13", "支出", "午饭 ¥ é ×", "0012.50", "𠀀 emoji 😀"};
    const RecordValues values = EntryToValues(entry);
    QCOMPARE(values.size(), kLedgerColumnCount);
    // The second value is the entry's second field turned into bytes by conv::textToBytes.
    QCOMPARE(values[1], conv::textToBytes(u"支出"));
    QCOMPARE(EntryFromValues(values), entry);
    // The Amount column's field is named "金额".
    QCOMPARE(LedgerFields().at(columnIndex(LedgerColumn::Amount)).name, QStringLiteral("金额"));
    QVERIFY(entry.countsInTotals());
    // An entry whose third field is "记帐" does not count in totals, nor does one whose second field
    // carries a trailing space.
    QVERIFY(!LedgerEntry({"", "支出", "记帐", "1", ""}).countsInTotals());
    QVERIFY(!LedgerEntry({"", "支出 ", "x", "1", ""}).countsInTotals());
}

// An invalid QDate in a row means readDate must fail on that text.
void TestMoney::readableDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: unreadable
    QTest::newRow("iso") << "2026-12-13" << QDate(2026, 12, 13);
    QTest::newRow("chinese") << "2026年3月5日" << QDate(2026, 3, 5);
    QTest::newRow("slashes with time") << "2026/3/5 10:20" << QDate(2026, 3, 5);
    QTest::newRow("2000-01-01 is a real date") << "2000-01-01" << QDate(2000, 1, 1);
    QTest::newRow("no day 30 in February") << "2026-02-30" << QDate();
    QTest::newRow("words") << "yesterday" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestMoney::readableDates() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    LedgerEntry entry;
    entry.date = text;
    QDate read;
    // readDate reports success, and the date it wrote is checked only for readable text.
    QCOMPARE(entry.readDate(read), date.isValid());
    if (date.isValid())
        QCOMPARE(read, date);
}

// The tests need no GUI, so a core application suffices.
QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
