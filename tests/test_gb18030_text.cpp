/*
 * Checks DecodeGb18030 against conv::bytesToText as the reference decoder, including truncated and
 * malformed byte runs, and checks that Gb18030Length counts encoded bytes rather than characters.
 */
#include "ledger/book/gb18030_text.h"
#include "platform/engine/conversions.h"

#include <QTest>

class TestGb18030Text final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodingMatchesTheCodec_data();
    void decodingMatchesTheCodec();
    void lengthCountsFileBytes();
};

void TestGb18030Text::decodingMatchesTheCodec_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("2026-12-13");
    QTest::newRow("two-byte") << conv::textToBytes(QString::fromUtf8("带孩子去的，人多排了很久的队"));
    QTest::newRow("four-byte in the middle")
        << conv::textToBytes(QString(QString::fromUtf8("午饭") + QString::fromUcs4(U"\U0001F600") + QString::fromUtf8("€x")));
    QTest::newRow("malformed lead at the end") << QByteArray("ab\x81", 3);
    QTest::newRow("bad trail byte") << QByteArray("\x81\x7F" "cd", 4);
    QTest::newRow("0x80 and 0xFF") << QByteArray("\x80q\xFF", 3);
    QTest::newRow("cut four-byte sequence") << QByteArray("\x81\x30\x81", 3);
}

void TestGb18030Text::decodingMatchesTheCodec() {
    QFETCH(QByteArray, bytes);
    const QString whole = conv::bytesToText(bytes);
    QString out;
    // A limit of -1 never cuts: the call returns false and gives the whole decode.
    QCOMPARE(DecodeGb18030(bytes, -1, out), false);
    QCOMPARE(out, whole);
    // The result holds the first limit UTF-16 units, and the call returns true only when text was
    // dropped. For "2026-12-13", limit 3 gives "202" and true, while limit 11 gives all ten units
    // and false.
    for (qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(3), whole.size(), whole.size() + 1}) {
        const bool cut = DecodeGb18030(bytes, limit, out);
        QCOMPARE(out, whole.left(limit));
        QCOMPARE(cut, whole.size() > limit);
    }
}

void TestGb18030Text::lengthCountsFileBytes() {
    // Each of these four characters takes two bytes (8 in all), ASCII takes one per character, and
    // a character outside the Basic Multilingual Plane takes four.
    QCOMPARE(Gb18030Length(u"发生时间"), 8);
    QCOMPARE(Gb18030Length(u"Amount"), 6);
    QCOMPARE(Gb18030Length(QString::fromUcs4(U"\U00020000")), 4);
    QCOMPARE(Gb18030Length(u""), 0);
}

QTEST_MAIN(TestGb18030Text)
#include "test_gb18030_text.moc"
