#include "platform/conversions.h"
#include "ui/ledger_list_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

QList<QByteArrayView> views(const QList<QByteArray>& bytes) {
    return QList<QByteArrayView>(bytes.begin(), bytes.end());
}

QList<QByteArray> gb(const QStringList& texts) {
    QList<QByteArray> out;
    for (const QString& text : texts)
        out.append(conv::textToBytes(text));
    return out;
}

} // namespace

class TestLedgerListModel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void packedRowKeepsEverySegment_data();
    void packedRowKeepsEverySegment();
    void decodingMatchesTheCodec_data();
    void decodingMatchesTheCodec();
    void modelPassesTheTester();
    void totalsFollowRowsComingAndGoing();
    void widestTextFollowsRowsComingAndGoing();
    void longCellIsShownCutButReadWhole();
    void recordRowsReadTheirRecordsAndKeepTheTotals();
};

void TestLedgerListModel::packedRowKeepsEverySegment_data() {
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("no segment") << QList<int>{};
    QTest::newRow("one empty") << QList<int>{0};
    QTest::newRow("ledger row") << QList<int>{10, 4, 6, 5, 2};
    QTest::newRow("varint edges") << QList<int>{127, 128, 16383, 16384, 0, 1};
    QTest::newRow("long value among short") << QList<int>{3, (1 << 21) + 5, 0, 7};
    QTest::newRow("many segments") << QList<int>(300, 1);
}

void TestLedgerListModel::packedRowKeepsEverySegment() {
    QFETCH(QList<int>, lengths);
    QList<QByteArray> parts;
    for (int i = 0; i < lengths.size(); ++i)
        parts.append(QByteArray(lengths[i], char('a' + i % 26)));
    const QList<QByteArrayView> v = views(parts);
    const qsizetype size = PackedRow::packedSize(v.data(), int(v.size()));
    QByteArray buffer(size + 8, '\xEE'); // bytes past the end must stay untouched
    char* end = PackedRow::write(buffer.data(), v.data(), int(v.size()));
    QCOMPARE(end - buffer.data(), size);
    QCOMPARE(buffer.mid(size), QByteArray(8, '\xEE'));

    const PackedRow row(buffer.constData());
    QCOMPARE(row.segmentCount(), int(parts.size()));
    QCOMPARE(row.size(), size);
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(row.segment(i).toByteArray(), parts[i]);
    QVERIFY(row.segment(int(parts.size())).isEmpty());
    QVERIFY(row.segment(-1).isEmpty());
}

void TestLedgerListModel::decodingMatchesTheCodec_data() {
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

void TestLedgerListModel::decodingMatchesTheCodec() {
    QFETCH(QByteArray, bytes);
    const QString whole = conv::bytesToText(bytes);
    QString out;
    QCOMPARE(DecodeGb18030(bytes, -1, out), false);
    QCOMPARE(out, whole);
    for (qsizetype limit : {qsizetype(0), qsizetype(1), qsizetype(3), whole.size(), whole.size() + 1}) {
        const bool cut = DecodeGb18030(bytes, limit, out);
        QCOMPARE(out, whole.left(limit));
        QCOMPARE(cut, whole.size() > limit);
    }
}

void TestLedgerListModel::modelPassesTheTester() {
    LedgerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* title : {"发生时间", "收支类别", "原因", "金额", "备注"})
        model.appendColumn(QString::fromUtf8(title));
    const QList<QByteArray> a = gb({"2026-12-13", "收入", "工资", "100", "无"});
    const QList<QByteArray> b = gb({"2026-12-14", "支出", "午饭", "23.5", ""});
    model.beginBulk();
    model.appendRowBytes(2, views(a));
    model.appendRowBytes(1, views(b));
    model.endBulk();
    model.insertRowBytes(0, 3, views(b));
    model.replaceRowBytes(1, views(b));
    model.setChecked(0, true);
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(model.checkedCount(), 0);
    model.setCell(2, 4, QStringLiteral("改过"));
    model.appendRow(QStringLiteral("title"), 9);
    model.removeRow(1);
    model.removeRow(0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.cell(0, 4), QStringLiteral("改过"));
    QCOMPARE(model.rowTitle(1), QStringLiteral("title"));
    model.removeAllColumns();
    QCOMPARE(model.rowTitle(0), QStringLiteral("2026-12-14"));
    model.deleteAllRows();
    QCOMPARE(model.rowCount(), 0);
}

void TestLedgerListModel::totalsFollowRowsComingAndGoing() {
    LedgerListModel model;
    for (int c = 0; c < 5; ++c)
        model.appendColumn(QString::number(c));
    const QList<QByteArray> income = gb({"d", "收入", "工资", "1.005", ""});
    const QList<QByteArray> expense = gb({"d", "支出", "饭", "0.1", ""});
    const QList<QByteArray> note = gb({"d", "收入", "记帐", "1000", ""});
    model.appendRowBytes(3, views(income));
    model.appendRowBytes(2, views(expense));
    model.appendRowBytes(1, views(note));
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
    QCOMPARE(model.expenseTotal().exactText(), QStringLiteral("0.1"));
    model.replaceRowBytes(2, views(income)); // the note becomes income
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"2.01"));
    model.setCell(0, 2, QString::fromUtf8("记帐")); // and the first income a note
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
    model.removeRow(1);
    QVERIFY(model.expenseTotal().isZero());
    model.setCell(0, 1, QString::fromUtf8("支出")); // a note stays out, whatever its category
    QCOMPARE(model.incomeTotal().exactText(), QStringLiteral("1.005"));
    QVERIFY(model.expenseTotal().isZero());
}

void TestLedgerListModel::widestTextFollowsRowsComingAndGoing() {
    LedgerListModel model;
    model.setMeasuringFont(QFont());
    model.appendColumn(QStringLiteral("a"));
    QCOMPARE(model.widestTextPixels(0), -1);
    const QList<QByteArray> narrow = gb({"x"});
    const QList<QByteArray> wide = gb({"很宽很宽很宽的一段文字"});
    model.appendRowBytes(1, views(narrow));
    const int narrowWidth = model.widestTextPixels(0);
    model.insertRowBytes(0, 2, views(wide));
    model.insertRowBytes(0, 3, views(wide));
    const int wideWidth = model.widestTextPixels(0);
    QVERIFY(wideWidth > narrowWidth);
    model.removeRow(0);
    QCOMPARE(model.widestTextPixels(0), wideWidth);
    model.replaceRowBytes(0, views(narrow));
    QCOMPARE(model.widestTextPixels(0), narrowWidth);
}

void TestLedgerListModel::longCellIsShownCutButReadWhole() {
    LedgerListModel model;
    model.setMeasuringFont(QFont());
    model.appendColumn(QStringLiteral("a"));
    const QString huge = QString(3 << 20, QChar(u'长')) + QStringLiteral("end");
    const QList<QByteArray> bytes = gb({huge});
    model.appendRowBytes(1, views(bytes));
    QCOMPARE(model.cell(0, 0), huge);
    const QString shown = model.data(model.index(0, 0), Qt::DisplayRole).toString();
    QCOMPARE(shown, huge.left(LedgerListModel::kShownChars) + QChar(0x2026));
    QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), shown);
    QVERIFY(model.widestTextPixels(0) < 100000);
}

QTEST_MAIN(TestLedgerListModel)
#include "test_ledger_list_model.moc"

// Record rows hold no copy: they read the records by number, and their share of the totals and
// widths is taken out before a record changes and put back from its new values.
void TestLedgerListModel::recordRowsReadTheirRecordsAndKeepTheTotals() {
    LedgerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setMeasuringFont(QFont());
    for (int c = 0; c < 5; ++c)
        model.appendColumn(QString::number(c));
    QList<QList<QByteArray>> records = {gb({"2026-01-01", "收入", "工资", "100", ""}),
                                        gb({"2026-01-02", "支出", "饭", "0.5", "很长很长很长很长的备注"}),
                                        gb({"2026-01-03", "支出", "车", "2", ""})};
    model.setRecordReader([&records](int number, QList<QByteArrayView>& cells) {
        cells.clear();
        if (number < 1 || number > records.size())
            return false;
        for (const QByteArray& value : records[number - 1])
            cells.append(value);
        return true;
    });
    for (int n = 3; n >= 1; --n)
        model.appendRecordRow(n);
    QVERIFY(model.showsRecord(0));
    QCOMPARE(model.rowData(0), 3);
    QCOMPARE(model.rowTitle(2), QStringLiteral("2026-01-01"));
    QCOMPARE(model.cell(1, 2), QString::fromUtf8("饭"));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2.5"));
    const int wideRemark = model.widestTextPixels(4);

    // Record 2 rewritten: its row shows the new values at once, and counts them once put back.
    model.withdrawRecordShare(1);
    QVERIFY(model.recordShareWithdrawn(1));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2"));
    records[1] = gb({"2026-01-02", "收入", "奖金", "7", ""});
    model.restoreRecordShare(1);
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"107"));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2"));
    QVERIFY(model.widestTextPixels(4) < wideRemark);
    model.restoreRecordShare(1); // a second restore counts nothing twice
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"107"));

    // Record 1 purged: the row above it takes number 1 and still reads the right record.
    model.removeRow(2);
    records.removeFirst();
    model.renumberAfterPurge({1});
    QCOMPARE(model.rowData(1), 1);
    QCOMPARE(model.cell(1, 2), QString::fromUtf8("奖金"));
    QCOMPARE(model.incomeTotal(), MoneySum::fromText(u"7"));

    // A cell set by hand makes the row a copy of its own, which the record no longer changes.
    model.setCell(0, 4, QStringLiteral("own"));
    QVERIFY(!model.showsRecord(0));
    records[1][2] = conv::textToBytes(QStringLiteral("x"));
    QCOMPARE(model.cell(0, 2), QString::fromUtf8("车"));
    QCOMPARE(model.cell(0, 4), QStringLiteral("own"));
    QCOMPARE(model.expenseTotal(), MoneySum::fromText(u"2"));
}
