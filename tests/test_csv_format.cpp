#include "ledger/csv_format.h"

#include <QStringEncoder>
#include <QTest>

class CsvFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesEachEncoding_data();
    void decodesEachEncoding();
    void refusesWhatIsNotText_data();
    void refusesWhatIsNotText();
    void parsesQuotedFieldsAndLineEnds();
    void reportsMalformedQuotingWithItsLine_data();
    void reportsMalformedQuotingWithItsLine();
    void writtenFieldsReadBackExactly();
    void formulaEscapeRoundTrips_data();
    void formulaEscapeRoundTrips();
};

void CsvFormatTest::decodesEachEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    const QString text = QStringLiteral("发生时间,金额\r\n2026-12-13,￥5\r\n");
    QStringEncoder gbk("GB18030");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8())
                                    << QStringLiteral("UTF-8（带 BOM）");
    QTest::newRow("UTF-8") << text.toUtf8() << QStringLiteral("UTF-8");
    QTest::newRow("GBK") << QByteArray(gbk.encode(text)) << QStringLiteral("GB18030/GBK");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with BOM") << utf16 << QStringLiteral("UTF-16");
}

void CsvFormatTest::decodesEachEncoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QString text, found;
    QVERIFY(csv::DecodeText(bytes, text, found));
    QCOMPARE(found, encoding);
    QCOMPARE(text, QStringLiteral("发生时间,金额\r\n2026-12-13,￥5\r\n"));
}

void CsvFormatTest::refusesWhatIsNotText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("NUL bytes") << QByteArray("a,b\0\0\0c", 7);
    QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QByteArray controls;
    for (int i = 0; i < 400; ++i)
        controls.append(char(1 + i % 8));
    QTest::newRow("control bytes") << controls;
}

void CsvFormatTest::refusesWhatIsNotText() {
    QFETCH(QByteArray, bytes);
    QString text, encoding;
    QVERIFY(!csv::DecodeText(bytes, text, encoding));
    QVERIFY(encoding.isEmpty());
}

void CsvFormatTest::parsesQuotedFieldsAndLineEnds() {
    const QString text = QStringLiteral("a,\"b,\"\"c\"\"\",\r\n\nlast\rend");
    QList<csv::Row> rows;
    int errorLine = -1;
    QVERIFY(csv::ParseRows(text, u',', rows, errorLine));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].fields, QStringList({"a", "b,\"c\"", ""}));
    QCOMPARE(rows[0].line, 1);
    QCOMPARE(rows[1].fields, QStringList({""})); // an empty line
    QCOMPARE(rows[1].line, 2);
    QCOMPARE(rows[3].fields, QStringList({"end"})); // a lone CR ends a line too
    QCOMPARE(rows[3].line, 4);
    QVERIFY(csv::ParseRows(QStringLiteral("\"x\r\ny\"\tz\r\nnext"), u'\t', rows, errorLine));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fields, QStringList({"x\r\ny", "z"}));
    QCOMPARE(rows[1].line, 3); // the line break inside quotes counts
}

void CsvFormatTest::reportsMalformedQuotingWithItsLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("quote left open") << QStringLiteral("a,b\r\nc,\"never closed\r\nmore\r\n") << 2;
    QTest::newRow("text after closing quote") << QStringLiteral("a,b\nc,d\n\"e\"f,g\n") << 3;
    QTest::newRow("after a quoted line break") << QStringLiteral("\"a\nb\"x,c\n") << 2;
}

void CsvFormatTest::reportsMalformedQuotingWithItsLine() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QList<csv::Row> rows;
    int errorLine = 0;
    QVERIFY(!csv::ParseRows(text, u',', rows, errorLine));
    QCOMPARE(errorLine, line);
}

void CsvFormatTest::writtenFieldsReadBackExactly() {
    const QStringList fields{QStringLiteral("plain"),     QStringLiteral("逗号,在中间"),
                             QStringLiteral("\"引号\""),  QStringLiteral("换行\n和\r\n回车\r"),
                             QStringLiteral(" 空格 "),    QString(),
                             QStringLiteral("𠀀 扩展区"), QStringLiteral("\t制表")};
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        QString out;
        csv::AppendRow(out, fields, separator);
        csv::AppendRow(out, fields, separator);
        QVERIFY(out.endsWith(QLatin1String("\r\n")));
        QList<csv::Row> rows;
        int errorLine = 0;
        QVERIFY(csv::ParseRows(out, separator, rows, errorLine));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].fields, fields);
        QCOMPARE(rows[1].fields, fields);
    }
    QString out;
    csv::AppendField(out, QStringLiteral("a\"b"), u',');
    QCOMPARE(out, QStringLiteral("\"a\"\"b\""));
}

void CsvFormatTest::formulaEscapeRoundTrips_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("formula") << "=SUM(A1:A9)"
                             << "'=SUM(A1:A9)";
    QTest::newRow("plus") << "+86 138"
                          << "'+86 138";
    QTest::newRow("minus text") << "-报销"
                                << "'-报销";
    QTest::newRow("at") << "@cmd"
                        << "'@cmd";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("carriage return") << "\rx"
                                     << "'\rx";
    QTest::newRow("negative number") << "-25.50"
                                     << "-25.50";
    QTest::newRow("plus number") << "+3"
                                 << "+3";
    QTest::newRow("lone minus") << "-"
                                << "'-";
    QTest::newRow("plain text") << "午饭"
                                << "午饭";
    QTest::newRow("apostrophe text") << "'quoted"
                                     << "'quoted";
    QTest::newRow("typed apostrophe before formula") << "'=1+1"
                                                     << "''=1+1";
    QTest::newRow("two apostrophes") << "''@x"
                                     << "'''@x";
    QTest::newRow("apostrophe and number") << "'-5"
                                           << "'-5";
    QTest::newRow("empty") << ""
                           << "";
}

void CsvFormatTest::formulaEscapeRoundTrips() {
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QCOMPARE(csv::EscapeFormula(stored), written);
    QCOMPARE(csv::UnescapeFormula(written), stored);
}

QTEST_GUILESS_MAIN(CsvFormatTest)
#include "test_csv_format.moc"
