/*
 * Tests the csv helpers for decoding, parsing, writing and formula escaping. DecodeText takes raw
 * bytes, picks an encoding and reports its name, or refuses data that is not text. ParseRows
 * splits decoded text into rows with their starting line numbers. It reports failures either as a
 * plain line number or as a ParseError with a fault kind, optionally under caller-given Limits,
 * and on failure it leaves no rows. AppendRow and AppendField write rows that ParseRows must read
 * back unchanged. EscapeFormula and UnescapeFormula must be exact inverses.
 */
#include "ledger/exchange/csv_format.h"

#include <QStringEncoder>
#include <QTest>

// The slots share no state apart from the kSmall limits.
class CsvFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesEachEncoding_data();
    void decodesEachEncoding();
    void refusesWhatIsNotText_data();
    void refusesWhatIsNotText();
    void parsesQuotedFieldsAndLineEnds();
    void readsFieldsAsSpreadsheetProgramsDo_data();
    void readsFieldsAsSpreadsheetProgramsDo();
    void reportsMalformedQuotingWithItsLine_data();
    void reportsMalformedQuotingWithItsLine();
    void refusesTablesPastTheLimits_data();
    void refusesTablesPastTheLimits();
    void keepsALongRemarkAndManyRows();
    void writtenFieldsReadBackExactly();
    void formulaEscapeRoundTrips_data();
    void formulaEscapeRoundTrips();
};

// The same text in four byte forms must decode to that text and report the matching encoding name.
// The CJK characters and the full-width yen make the UTF-8 and GB18030 bytes differ.
void CsvFormatTest::decodesEachEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    const QString text = QStringLiteral("发生时间,金额\r\n2026-12-13,￥5\r\n");
    QStringEncoder gbk("GB18030");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8())
                                    << QStringLiteral("UTF-8（带 BOM）");
    QTest::newRow("UTF-8") << text.toUtf8() << QStringLiteral("UTF-8");
    QTest::newRow("GBK") << QByteArray(gbk.encode(text)) << QStringLiteral("GB18030/GBK");
    // The UTF-16 row is the BOM followed by the string's UTF-16 code units copied as raw bytes,
    // two per unit.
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

// Embedded NULs, a binary file header and a run of control bytes must all be refused, with no
// encoding name reported.
void CsvFormatTest::refusesWhatIsNotText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("NUL bytes") << QByteArray("a,b\0\0\0c", 7);
    QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QByteArray controls;
    // 400 bytes cycling through the values 1 to 8, all control characters.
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

// The first record has a quoted field with an embedded comma and doubled quotes, then an empty
// last field ended by CRLF. A bare LF then gives an empty line, "last" ends at a lone CR, and
// "end" has no line break. That makes four rows, with CRLF, LF and CR each counting as one line
// break.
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

// The rows pin the reading rules. Blanks between a closing quote and the separator or line end are
// dropped, while other text after a closing quote is joined to the field. A quote anywhere but at
// the start of a field is literal, and unquoted fields are not trimmed.
void CsvFormatTest::readsFieldsAsSpreadsheetProgramsDo_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QStringList>("fields");
    // As a payment app pads order numbers so that spreadsheets keep them as text.
    QTest::newRow("tab after closing quote") << QStringLiteral("\"3985734\"\t,\"129847129\"\t,\"/\"\r\n")
                                             << QChar(u',') << QStringList{"3985734", "129847129", "/"};
    // The last field begins with a tab, so its quotes are not at the field start and the whole
    // text is kept as written.
    QTest::newRow("tab before closing quote kept in the cell")
        << QStringLiteral("\"456\t\",2024-01-01,\"x \t\",1,\t\"789\t\"\r\n") << QChar(u',')
        << QStringList{"456\t", "2024-01-01", "x \t", "1", "\t\"789\t\""};
    QTest::newRow("blanks before line end") << QStringLiteral("\"a\" \t \n") << QChar(u',') << QStringList{"a"};
    QTest::newRow("quotes inside an unquoted field")
        << QStringLiteral("打开拼多多，点击底部\"多多视频\",x\"y\"") << QChar(u',')
        << QStringList{QStringLiteral("打开拼多多，点击底部\"多多视频\""), "x\"y\""};
    QTest::newRow("unquoted cells not trimmed") << QStringLiteral(" x , \ty\t") << QChar(u',')
                                                << QStringList{" x ", " \ty\t"};
    QTest::newRow("blank before an opening quote") << QStringLiteral(" \"a\",b") << QChar(u',')
                                                   << QStringList{" \"a\"", "b"};
    // Text right after the closing quote is appended, so "e" followed by f gives "ef".
    QTest::newRow("text after closing quote kept") << QStringLiteral("\"e\"f,g") << QChar(u',')
                                                   << QStringList{"ef", "g"};
    QTest::newRow("blank then text after closing quote") << QStringLiteral("\"e\" f\"g,h") << QChar(u',')
                                                         << QStringList{"e f\"g", "h"};
    // With tab as the separator, a tab is not a blank. In "\"b\" \t" the space is dropped, and the
    // tab starts a third, empty field.
    QTest::newRow("tab separator is no blank") << QStringLiteral("\"a\"\t\"b\" \t") << QChar(u'\t')
                                               << QStringList{"a", "b", ""};
    QTest::newRow("only a line feed, quoted") << QStringLiteral("a,\"\n\",b") << QChar(u',')
                                              << QStringList{"a", "\n", "b"};
}

void CsvFormatTest::readsFieldsAsSpreadsheetProgramsDo() {
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QStringList, fields);
    QList<csv::Row> rows;
    csv::ParseError error;
    QVERIFY(csv::ParseRows(text, separator, rows, error));
    QCOMPARE(error.fault, csv::ParseFault::None);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].fields, fields);
}

void CsvFormatTest::reportsMalformedQuotingWithItsLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("quote left open") << QStringLiteral("a,b\r\nc,\"never closed\r\nmore\r\n") << 2;
    QTest::newRow("open after quoted line breaks") << QStringLiteral("\"a\nb\",c\n\"x\"y\n\"z") << 4;
    QTest::newRow("open after blank lines") << QStringLiteral("\n\r\n\r\"") << 4;
}

void CsvFormatTest::reportsMalformedQuotingWithItsLine() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QList<csv::Row> rows;
    int errorLine = 0;
    // A failed parse leaves rows empty, so no partial table reaches the caller.
    QVERIFY(!csv::ParseRows(text, u',', rows, errorLine));
    QCOMPARE(errorLine, line);
    QVERIFY(rows.isEmpty());
    csv::ParseError error;
    // The ParseError form gives the same line, and ParseErrorText formats it into the message.
    QVERIFY(!csv::ParseRows(text, u',', rows, error));
    QCOMPARE(error.fault, csv::ParseFault::OpenQuote);
    QCOMPARE(csv::ParseErrorText(error), QStringLiteral("第 %1 行的引号不配对（CSV 格式有误）。").arg(line));
}

// Small limits, so each rule is tried right at its edge; the real ones are tried on whole files.
const csv::Limits kSmall{10, 4, 5, 14};

void CsvFormatTest::refusesTablesPastTheLimits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("says");
    QTest::newRow("a line of commas") << QStringLiteral("a,b\n,,,,\n") << int(csv::ParseFault::TooManyFields) << 2
                                      << QStringLiteral("第 2 行多于 4 列");
    QTest::newRow("too many blank lines") << QStringLiteral("a\n\n\n\r\n\r\n\n") << int(csv::ParseFault::TooManyRows)
                                          << 6 << QStringLiteral("文件多于 5 行（到第 6 行为止）");
    QTest::newRow("too many cells") << QStringLiteral("a,b,c,d\n\"x\ny\",b,c,d\n\n,,,\nx,y")
                                    << int(csv::ParseFault::TooManyCells) << 6 << QStringLiteral("文件多于 14 格");
    QTest::newRow("a long plain field") << QStringLiteral("a,b\n0123456789x,c") << int(csv::ParseFault::FieldTooLong)
                                        << 2 << QStringLiteral("第 2 行有一格长于 10 个字符");
    // The doubled quote counts as one character, giving 0123456789 plus a quote: 11 characters,
    // one over the limit.
    QTest::newRow("a long quoted field") << QStringLiteral("a\n\"0123456789\"\"\"") << int(csv::ParseFault::FieldTooLong)
                                         << 2 << QStringLiteral("第 2 行有一格长于 10 个字符");
    QTest::newRow("long after a quoted line break") << QStringLiteral("\"0123\r\n4567\"89") << int(csv::ParseFault::FieldTooLong)
                                                    << 2 << QStringLiteral("第 2 行");
}

// A hostile file is refused with the line where it went past a limit, before its size can take
// the machine's memory.
void CsvFormatTest::refusesTablesPastTheLimits() {
    QFETCH(QString, text);
    QFETCH(int, fault);
    QFETCH(int, line);
    QFETCH(QString, says);
    QList<csv::Row> rows;
    csv::ParseError error;
    // The fifth argument replaces the real limits with kSmall.
    QVERIFY(!csv::ParseRows(text, u',', rows, error, kSmall));
    QCOMPARE(int(error.fault), fault);
    QCOMPARE(error.line, line);
    QVERIFY(rows.isEmpty());
    QVERIFY2(csv::ParseErrorText(error).contains(says), qPrintable(csv::ParseErrorText(error)));
}

// Right at each limit a table is still read.
void CsvFormatTest::keepsALongRemarkAndManyRows() {
    QList<csv::Row> rows;
    csv::ParseError error;
    QVERIFY(csv::ParseRows(QStringLiteral("0123456789,\"01\"\"45\r\n89\",c,d\n\n\n\n,"), u',', rows, error, kSmall));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].fields, QStringList({"0123456789", "01\"45\r\n89", "c", "d"}));
    QCOMPARE(rows[4].fields, QStringList({"", ""}));
    QCOMPARE(rows[4].line, 6);
    // The real limits hold more than any bill: a remark of tens of millions of characters (our
    // own export of the longest remark there is) and two million rows.
    QVERIFY(csv::kMaxFieldChars >= 64 << 20);
    QVERIFY(csv::kMaxRows >= 2'000'000);
    QVERIFY(csv::kMaxCells >= 10 * 1'000'001);
    QVERIFY(csv::kMaxFieldsPerRow >= 256);
}

// The fields cover separators, quotes, every kind of line break, leading and trailing blanks, an
// empty field, a character outside the Basic Multilingual Plane and a leading tab. Writing the row
// twice also checks that the first row's ending does not run into the second.
void CsvFormatTest::writtenFieldsReadBackExactly() {
    const QStringList fields{QStringLiteral("plain"),     QStringLiteral("逗号,在中间"),
                             QStringLiteral("\"引号\""),  QStringLiteral("换行\n和\r\n回车\r"),
                             QStringLiteral(" 空格 "),    QString(),
                             QStringLiteral("𠀀 扩展区"), QStringLiteral("\t制表"),
                             QStringLiteral("\n"),       QStringLiteral("\r"),
                             QStringLiteral(" x"),        QStringLiteral("\"")};
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        QString out;
        csv::AppendRow(out, fields, separator);
        csv::AppendRow(out, fields, separator);
        // AppendRow ends every row with CRLF, whichever separator is used.
        QVERIFY(out.endsWith(QLatin1String("\r\n")));
        QList<csv::Row> rows;
        int errorLine = 0;
        QVERIFY(csv::ParseRows(out, separator, rows, errorLine));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].fields, fields);
        QCOMPARE(rows[1].fields, fields);
    }
    QString out;
    // A field that contains a quote is wrapped in quotes, with the inner quote doubled.
    csv::AppendField(out, QStringLiteral("a\"b"), u',');
    QCOMPARE(out, QStringLiteral("\"a\"\"b\""));
    // A line feed alone, as the remark box gives it, must be quoted or it would end the record.
    out.clear();
    csv::AppendRow(out, {QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("b")}, u',');
    QCOMPARE(out, QStringLiteral("a,\"\n\",b\r\n"));
}

// An apostrophe is added when the text after any leading apostrophes starts with =, +, -, @, a
// tab, a CR or a full-width = or @, unless it reads as a number. So "'quoted" is unchanged,
// "'=1+1" gains one, and "'-5" is unchanged because -5 is a number. The lone "-" is not a number,
// so it gets an apostrophe.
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
    QTest::newRow("full-width equals") << "＝SUM(A1)"
                                       << "'＝SUM(A1)";
    QTest::newRow("full-width at") << "＠某人"
                                   << "'＠某人";
    QTest::newRow("apostrophe before full-width equals") << "'＝1"
                                                         << "''＝1";
    // Only the first character after any leading apostrophes matters, so a full-width equals later
    // in the text is left alone.
    QTest::newRow("full-width equals inside") << "一＝二"
                                              << "一＝二";
}

void CsvFormatTest::formulaEscapeRoundTrips() {
    QFETCH(QString, stored);
    QFETCH(QString, written);
    // Both directions must hold, so that reading back a written file restores exactly the stored
    // text, including text that already began with apostrophes.
    QCOMPARE(csv::EscapeFormula(stored), written);
    QCOMPARE(csv::UnescapeFormula(written), stored);
}

QTEST_GUILESS_MAIN(CsvFormatTest)
#include "test_csv_format.moc"
