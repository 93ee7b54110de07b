// The serialized form of a record: values round trip, absent values stay absent, and every
// malformed form is refused.

#include "platform/engine/record_codec.h"

#include <QtTest>

using namespace ledgerfile;

Q_DECLARE_METATYPE(RecordValues)

class TestRecordCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows sit on either side of the sizes where, by their names, a value's length prefix grows a
    // byte. There are also rows for the empty record, a stored empty value and values holding NUL
    // bytes.
    void roundTrip_data() {
        QTest::addColumn<RecordValues>("values");
        QTest::newRow("no values") << RecordValues{};
        QTest::newRow("one empty value") << RecordValues{QByteArray("")};
        QTest::newRow("five short values") << RecordValues{"2026-12-13", "a", "b", "1.00", ""};
        // The explicit length keeps the NUL inside the array, so the first value is the three
        // bytes a, NUL, b. Values must be bounded by their lengths, never by a terminator.
        QTest::newRow("NUL bytes") << RecordValues{QByteArray("a\0b", 3), QByteArray(1, '\0')};
        QTest::newRow("127 bytes: one-byte length") << RecordValues{QByteArray(127, 'x')};
        QTest::newRow("128 bytes: two-byte length") << RecordValues{QByteArray(128, 'y')};
        QTest::newRow("70000 bytes: three-byte length") << RecordValues{QByteArray(70000, 'z'), "after"};
    }
    void roundTrip() {
        QFETCH(RecordValues, values);
        ClearBytes bytes;
        serialize(values, bytes);
        const unsigned char* end = bytes.data() + bytes.size();
        QCOMPARE(serializedLength(bytes.data(), end), bytes.size());
        // Numbers are one-based and run one past the last value. With three values, 1 to 3 must
        // come back equal and 4 must come back absent.
        for (int i = 1; i <= values.size() + 1; ++i) {
            bool absent = false;
            const QByteArray value = valueAt(bytes.data(), end, i, absent);
            QCOMPARE(absent, i > values.size());
            if (!absent)
                QCOMPARE(value, values[i - 1]);
        }
        // Zero lies below the first number and must be absent too, whatever the record holds.
        bool absent = false;
        valueAt(bytes.data(), end, 0, absent);
        QVERIFY(absent);
    }

    // Each row must make serializedLength answer 0, which is how a refusal shows.
    void malformedFormsAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("count cut short") << QByteArray("\x80", 1);
        // Count 1, then a length of 5 with only two bytes after it.
        QTest::newRow("length past the end") << QByteArray("\x01\x05" "ab", 4);
        // Count 2, but only one one-byte value follows.
        QTest::newRow("fewer values than counted") << QByteArray("\x02\x01" "a", 3);
        QTest::newRow("overlong varint") << QByteArray(11, '\xff');
        // The length is so large that adding it to the read position would overflow, and it must
        // be refused instead of wrapping round.
        QTest::newRow("length near 2^64") << QByteArray("\x01\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 10);
    }
    void malformedFormsAreRefused() {
        QFETCH(QByteArray, bytes);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        QCOMPARE(serializedLength(p, p + bytes.size()), std::size_t(0));
    }

    // The end pointer bounds the buffer, not the record. The byte pushed after it must not be
    // counted, so the answer stays the length of the serialized record alone.
    void trailingBytesAreNotPartOfTheRecord() {
        ClearBytes bytes;
        serialize({"a", "bc"}, bytes);
        const std::size_t length = bytes.size();
        bytes.push_back(0x55);
        QCOMPARE(serializedLength(bytes.data(), bytes.data() + bytes.size()), length);
    }
};

QTEST_GUILESS_MAIN(TestRecordCodec)
#include "test_record_codec.moc"
