/*
 * Tests the conv helpers that move values between text, numbers, dates and stored bytes. Most
 * checks feed rows to one conv call and compare the result. The round-trip tests also check that
 * converting back returns the input. Number reading takes a leading decimal and stops at the first
 * other character. Amounts print with two decimals, and dates read in several layouts and fall
 * back to kUnreadableDate. Text is stored in a multi-byte encoding where the tested CJK characters
 * take two bytes each.
 */
#include "platform/engine/conversions.h"

#include <QTest>

// The slots are independent, and each calls conv directly with no setup.
class ConversionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textToNumber_data();
    void textToNumber();
    void doubleToText_data();
    void doubleToText();
    void dateTimeRoundTrip_data();
    void dateTimeRoundTrip();
    void textToDateTime_data();
    void textToDateTime();
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void byteLengthCountsGbBytes();
    void storableText();
    void fieldValueToText();
};

// The rows show the reading rule: skip leading blanks (tab included), take an optional sign
// directly before the number, then digits with at most one point, and stop at anything else. There
// is no exponent and no digit grouping, so "1e5" reads 1 and "1,234.5" reads 1. Text with no
// number gives 0.
void ConversionsTest::textToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("leading zeros") << "0012.50" << 12.5;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("blanks, sign, tail") << " -3.5x" << -3.5;
    QTest::newRow("no exponent") << "1e5" << 1.0;
    QTest::newRow("trailing point") << "3." << 3.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("group separator stops") << "1,234.5" << 1.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("tab before") << "\t42" << 42.0;
    // A blank between the sign and the digits ends the number before any digit, so the result is
    // 0.
    QTest::newRow("blank after sign") << "- 5" << 0.0;
    QTest::newRow("full-width digits are not digits") << QString::fromUtf8("１２") << 0.0;
    // Four hundred nines are too large for a double. The expected 0 shows that an out-of-range
    // result becomes 0, not infinity.
    QTest::newRow("huge stays finite") << QString(400, u'9') << 0.0;
}

void ConversionsTest::textToNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(conv::textToNumber(text), expected);
}

// valueToText for a double always gives fixed two-decimal text with no exponent. A result that
// would be "-0.00" prints as "0.00", and NaN and infinity also print "0.00".
void ConversionsTest::doubleToText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half") << 30.5 << "30.50";
    QTest::newRow("whole") << 5.0 << "5.00";
    QTest::newRow("negative") << -25.5 << "-25.50";
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("minus zero") << -0.0 << "0.00";
    QTest::newRow("tiny negative") << -0.001 << "0.00";
    QTest::newRow("large, no exponent") << 1.0e12 << "1000000000000.00";
    // 0.1 + 0.2 is slightly above 0.3 as a double, and rounding to two places still gives "0.30".
    QTest::newRow("sum of tenths") << (0.1 + 0.2) << "0.30";
    QTest::newRow("nan") << std::nan("") << "0.00";
    QTest::newRow("inf") << HUGE_VAL << "0.00";
}

void ConversionsTest::doubleToText() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(conv::valueToText(value), expected);
}

// A value at midnight prints as the date alone. Any other time adds " hh:mm:ss" with zero padding,
// and textToDateTime reads both forms back to the same value.
void ConversionsTest::dateTimeRoundTrip_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("date only") << QDateTime(QDate(2026, 12, 13), QTime(0, 0)) << "2026-12-13";
    QTest::newRow("with time") << QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7)) << "2026-01-02 09:05:07";
    QTest::newRow("leap day") << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << "2024-02-29";
}

void ConversionsTest::dateTimeRoundTrip() {
    QFETCH(QDateTime, value);
    QFETCH(QString, text);
    QCOMPARE(conv::valueToText(value), text);
    QCOMPARE(conv::textToDateTime(text), value);
}

// Besides the ISO forms, Chinese year/month/day text, slashes with unpadded month and day, and a
// 'T' before the time are all read. Surrounding blanks are ignored.
void ConversionsTest::textToDateTime_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime day(QDate(2026, 12, 13), QTime(0, 0));
    // Unreadable text gives kUnreadableDate at midnight. The test checks it is a valid date, so
    // callers never get a null QDateTime.
    const QDateTime unreadable(conv::kUnreadableDate, QTime(0, 0));
    QTest::newRow("chinese") << QString::fromUtf8("2026年12月13日") << day;
    QTest::newRow("chinese with time") << QString::fromUtf8("2026年12月13日 08:30")
                                       << QDateTime(QDate(2026, 12, 13), QTime(8, 30));
    QTest::newRow("slashes") << "2026/12/13" << day;
    QTest::newRow("slashes, short") << "2026/1/5" << QDateTime(QDate(2026, 1, 5), QTime(0, 0));
    QTest::newRow("iso T") << "2026-12-13T10:11:12" << QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12));
    QTest::newRow("blanks around") << "  2026-12-13 " << day;
    QTest::newRow("garbage") << "hello" << unreadable;
    QTest::newRow("empty") << "" << unreadable;
    // An impossible day counts as unreadable, even though the text has the right shape.
    QTest::newRow("no such day") << "2026-02-30" << unreadable;
    // A bad time is dropped and the date kept at midnight, while a bad date makes the whole value
    // unreadable.
    QTest::newRow("bad time keeps date") << "2026-12-13 25:61" << day;
}

void ConversionsTest::textToDateTime() {
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime got = conv::textToDateTime(text);
    QVERIFY(got.isValid());
    QCOMPARE(got, expected);
    // datePart always drops the time, whatever time was parsed.
    QCOMPARE(conv::datePart(got).time(), QTime(0, 0));
}

// Emoji and ideographs outside the Basic Multilingual Plane must survive the byte encoding, and so
// must an embedded NUL.
void ConversionsTest::bytesRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "Lunch 12.50";
    QTest::newRow("chinese") << QString::fromUtf8("收入 支出 记帐 备注");
    QTest::newRow("emoji") << QString::fromUtf8("午饭😀");
    QTest::newRow("rare ideograph") << QString::fromUcs4(U"\U00020000\U0002A6D6");
    QTest::newRow("nul inside") << QString::fromUtf8("a\0b", 3);
    // Below U+0100 but not ASCII: Latin-1 bytes here would read back as replacement characters.
    QTest::newRow("yen sign") << QString::fromUtf8("¥12.50");
    QTest::newRow("accented letter") << QString::fromUtf8("café");
    QTest::newRow("multiplication sign") << QString::fromUtf8("3×4");
    QTest::newRow("no-break space") << QString::fromUtf8("a\u00a0b");
    // A null QString comes back as a null-equal empty string.
    QTest::newRow("empty") << QString();
}

void ConversionsTest::bytesRoundTrip() {
    QFETCH(QString, text);
    QCOMPARE(conv::bytesToText(conv::textToBytes(text)), text);
}

// byteLength counts stored bytes, not characters: four CJK characters give 8, two give 4, and
// ASCII takes one byte per character.
void ConversionsTest::byteLengthCountsGbBytes() {
    QCOMPARE(conv::byteLength(QString::fromUtf8("发生时间")), 8);
    QCOMPARE(conv::byteLength(QString::fromUtf8("原因")), 4);
    QCOMPARE(conv::byteLength(u"abc"), 3);
    // GBK's own characters take two bytes, exactly as in the old GBK files.
    QCOMPARE(conv::textToBytes(QString::fromUtf8("收入")), QByteArray("\xca\xd5\xc8\xeb"));
}

// Proper surrogate pairs, such as the emoji, count as storable. An unpaired high surrogate at the
// end, or a lone low surrogate, does not.
void ConversionsTest::storableText() {
    QVERIFY(conv::isStorableText(QString::fromUtf8("午饭😀")));
    QString lone = QStringLiteral("a");
    lone.append(QChar(0xD800));
    QVERIFY(!conv::isStorableText(lone));
    QVERIFY(!conv::isStorableText(QString(QChar(0xDC00))));
}

// A default FieldValue prints as empty. A byte-string field is decoded from its stored bytes. A
// qint64 prints as a plain integer with no decimals.
void ConversionsTest::fieldValueToText() {
    QCOMPARE(conv::valueToText(FieldValue{}), QString());
    QCOMPARE(conv::valueToText(FieldValue{kByteStringField, QByteArray("\xd6\xa7\xb3\xf6")}),
             QString::fromUtf8("支出"));
    QCOMPARE(conv::valueToText(qint64(-42)), QStringLiteral("-42"));
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "test_conversions.moc"
