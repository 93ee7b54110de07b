// Reading legacy Excel workbooks (.xls), written by the test itself (tests/support/xls_file.h):
// the same rows, cells and plan as the same table in .xlsx and CSV, the same limits, and
// damaged, encrypted and foreign compound files refused with a clear sentence.
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/import_reader.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/xls_reader.h"
#include "ledger/exchange/xlsx_reader.h"
#include "tests/support/xls_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

// Lets the data-driven rows below carry these two types in their columns.
Q_DECLARE_METATYPE(csv::ParseFault)
Q_DECLARE_METATYPE(csv::Limits)

namespace {

using xlsfile::Row;

// A 建设银行-like statement of a debit account: title lines, the header, purchases, a refund, a
// salary and the bank's total.
QList<Row> statementTable() {
    QList<Row> rows = {{QStringLiteral("中国建设银行个人活期账户交易明细")},
                       {QStringLiteral("户    名：张三"), QVariant(), QStringLiteral("币种：人民币")},
                       {QStringLiteral("记账日期"), QStringLiteral("货币"), QStringLiteral("交易金额"),
                        QStringLiteral("联机余额"), QStringLiteral("交易摘要"), QStringLiteral("对手信息")}};
    const QDate start(2026, 3, 1);
    for (int i = 0; i < 12; ++i) {
        // i = 4 and 9 are 12.0 refunds and i = 7 is the 8000.0 salary. The rest are negative: i =
        // 0 gives -10, i = 3 gives -13 - 21/100 = -13.21.
        const double amount = i % 5 == 4 ? 12.0 : i == 7 ? 8000.0 : -(10 + i) - (i * 7 % 100) / 100.0;
        const QString summary = i % 5 == 4 ? QStringLiteral("快捷退款")
                                : i == 7   ? QStringLiteral("代发工资")
                                           : QStringLiteral("快捷支付");
        // Dates run every second day from 2026-03-01, the balance is 1000.5 + i, and the
        // counterparty cycles through 商户0 to 商户3.
        rows.append({start.addDays(i * 2), QStringLiteral("人民币"), amount, 1000.5 + i, summary,
                     QStringLiteral("商户%1").arg(i % 4)});
    }
    // A total line with a gap in the second column, not a transaction.
    rows.append({QStringLiteral("合计"), QVariant(), -1.25});
    return rows;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same table as an .xlsx, written by libxlsxwriter: dates under a date format.
QByteArray xlsxOf(const QList<Row>& rows, const QString& path) {
    // libxlsxwriter writes the file only in workbook_close, so the bytes are read back after it. A
    // failed close yields an empty array.
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format* day = workbook_add_format(book);
    format_set_num_format(day, "yyyy-mm-dd");
    lxw_format* moment = workbook_add_format(book);
    format_set_num_format(moment, "yyyy-mm-dd hh:mm:ss");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            const auto row = lxw_row_t(r);
            const auto column = lxw_col_t(c);
            // An invalid QVariant leaves the cell absent, as a gap in a spreadsheet.
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QString)
                worksheet_write_string(sheet, row, column, v.toString().toUtf8().constData(), nullptr);
            else if (v.typeId() == QMetaType::QDate)
                worksheet_write_number(sheet, row, column, xlsfile::Serial(v.toDate().startOfDay()), day);
            else if (v.typeId() == QMetaType::QDateTime)
                worksheet_write_number(sheet, row, column, xlsfile::Serial(v.toDateTime()), moment);
            else
                worksheet_write_number(sheet, row, column, v.toDouble(), nullptr);
        }
    }
    return workbook_close(book) == LXW_NO_ERROR ? readFile(path) : QByteArray();
}

// The same table as CSV, each cell as a spreadsheet shows it.
QByteArray csvOf(const QList<Row>& rows) {
    QString text;
    for (const Row& row : rows) {
        QStringList cells;
        for (const QVariant& v : row) {
            // Dates take ISO text and numbers take xlsx::NumberText, the text the .xlsx reader
            // gives. An invalid cell becomes an empty field. This is what lets the CSV rows equal
            // the others field for field.
            if (v.typeId() == QMetaType::QDate)
                cells << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::QString || !v.isValid())
                cells << v.toString();
            else
                cells << xlsx::NumberText(v.toDouble());
        }
        csv::AppendRow(text, cells, u',');
    }
    return text.toUtf8();
}

// What ReadImportBytes gives back. When ok is false, error holds the sentence shown to the user.
struct Read {
    ImportSource source;
    QString error;
    bool ok = false;
};

// Reads the bytes as if they came from a file called name.
Read readBytes(const QByteArray& bytes, const QString& name) {
    Read r;
    r.ok = ReadImportBytes(bytes, name, r.source, r.error);
    return r;
}

// Strips rows to their fields, or their lines, so QCOMPARE can compare the outputs of different
// readers.
QList<QStringList> fieldsOf(const QList<csv::Row>& rows) {
    QList<QStringList> out;
    for (const csv::Row& row : rows)
        out << row.fields;
    return out;
}

QList<int> linesOf(const QList<csv::Row>& rows) {
    QList<int> out;
    for (const csv::Row& row : rows)
        out << row.line;
    return out;
}

// Default limits unless a test passes its own.
xls::ReadResult readSheet(const QByteArray& bytes, QList<csv::Row>& rows, csv::ParseError& error,
                          const csv::Limits& limits = csv::Limits()) {
    return xls::ReadFirstSheet(bytes, rows, error, limits);
}

// The workbook stream of `rows` with its sheet's DIMENSION record claiming `rows` by `columns`.
QByteArray claimingDimension(const QList<Row>& table, quint32 rows, quint16 columns) {
    QByteArray stream = xlsfile::WorkbookStream({xlsfile::Sheet{QStringLiteral("Sheet1"), table}});
    const qsizetype at = stream.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    for (int i = 0; i < 4; ++i)
        stream[at + 8 + i] = char((rows >> (8 * i)) & 0xFF);
    stream[at + 14] = char(columns & 0xFF);
    stream[at + 15] = char(columns >> 8);
    return xlsfile::CompoundFile({{QStringLiteral("Workbook"), stream}});
}

} // namespace

class XlsReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAStatementAsItsXlsxAndCsv();
    void showsCellsAsTheXlsxReaderDoes_data();
    void showsCellsAsTheXlsxReaderDoes();
    void keepsRowNumbersAndGaps();
    void readsTheFirstSheetOnly();
    void readsALongStatement();
    void keepsTheLimitsOfTheXlsxReader_data();
    void keepsTheLimitsOfTheXlsxReader();
    void refusesBadWorkbooks_data();
    void refusesBadWorkbooks();
    void survivesDamage();
};

void XlsReaderTest::readsAStatementAsItsXlsxAndCsv() {
    QTemporaryDir dir;
    const QList<Row> table = statementTable();
    const Read xls = readBytes(xlsfile::Workbook(table), QStringLiteral("statement.xls"));
    const Read xlsx =
        readBytes(xlsxOf(table, dir.filePath(QStringLiteral("s.xlsx"))), QStringLiteral("s.xlsx"));
    const Read csv = readBytes(csvOf(table), QStringLiteral("s.csv"));
    QVERIFY2(xls.ok, qPrintable(xls.error));
    QVERIFY2(xlsx.ok && csv.ok, qPrintable(xlsx.error + csv.error));
    QCOMPARE(xls.source.encoding, QStringLiteral("Excel 97-2003 工作簿（.xls）"));
    QCOMPARE(xls.source.header, xlsx.source.header);
    QCOMPARE(xls.source.headerLine, 3);
    QCOMPARE(fieldsOf(xls.source.preamble), fieldsOf(xlsx.source.preamble));
    QCOMPARE(fieldsOf(xls.source.rows), fieldsOf(xlsx.source.rows));
    // Line numbers are compared with .xlsx only; CSV is compared on fields.
    QCOMPARE(linesOf(xls.source.rows), linesOf(xlsx.source.rows));
    QCOMPARE(fieldsOf(xls.source.rows), fieldsOf(csv.source.rows));
    // Row for i = 0: amount -10 and counterparty 商户0, as traced in statementTable.
    QCOMPARE(xls.source.rows.first().fields,
             (QStringList{"2026-03-01", "人民币", "-10", "1000.5", "快捷支付", "商户0"}));

    // Planned against an empty ledger, so nothing counts as already present.
    const ImportPlan fromXls = PlanImport(xls.source, DefaultImportOptions(xls.source), {});
    const ImportPlan fromCsv = PlanImport(csv.source, DefaultImportOptions(csv.source), {});
    QCOMPARE(fromXls.kind, ImportKind::BankDebit);
    QCOMPARE(fromXls.kind, fromCsv.kind);
    QCOMPARE(fromXls.income.toText(), fromCsv.income.toText());
    QCOMPARE(fromXls.expense.toText(), fromCsv.expense.toText());
    QCOMPARE(fromXls.accepted, fromCsv.accepted);
    QVERIFY(!fromXls.accepted.isEmpty());
}

void XlsReaderTest::showsCellsAsTheXlsxReaderDoes_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese text") << QVariant(QStringLiteral("微信转账 张三·李四")) << "微信转账 张三·李四";
    QTest::newRow("spaces kept") << QVariant(QStringLiteral("  带空格 ")) << "  带空格 ";
    QTest::newRow("long text") << QVariant(QString(3000, u'账')) << QString(3000, u'账');
    QTest::newRow("whole number") << QVariant(8000.0) << "8000";
    // A decimal with no exact binary value still shows its short form, as does 0.1 + 0.2 below.
    QTest::newRow("binary fraction") << QVariant(25.899999999999999) << "25.9";
    QTest::newRow("sum of fractions") << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("negative") << QVariant(-0.5) << "-0.5";
    // Large numbers are written out in full, never with an exponent.
    QTest::newRow("no exponent") << QVariant(1e20) << "100000000000000000000";
    QTest::newRow("small") << QVariant(0.000012) << "0.000012";
    QTest::newRow("date") << QVariant(QDate(2026, 3, 1)) << "2026-03-01";
    QTest::newRow("leap day") << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 11, 3), QTime(8, 15, 2)))
                                   << "2026-11-03 08:15:02";
    // A date past 9999 comes back as its serial number, not as a date.
    QTest::newRow("date past 9999") << QVariant(QDate(10000, 1, 1)) << "2958466";
    // A date-time cell keeps its time even at midnight; only a date cell drops it.
    QTest::newRow("midnight with time")
        << QVariant(QDateTime(QDate(2026, 11, 5), QTime(0, 0))) << "2026-11-05 00:00:00";
}

void XlsReaderTest::showsCellsAsTheXlsxReaderDoes() {
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    const QList<Row> table = {{QStringLiteral("x"), cell}};
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(readSheet(xlsfile::Workbook(table), rows, error), xls::ReadResult::Done);
    QCOMPARE(rows.size(), 1);
    // value(1) gives an empty string if the reader produced no second field, so a missing cell
    // fails the comparison rather than crashing.
    QCOMPARE(rows[0].fields.value(1), text);
    // The .xlsx reader shows the same cell the same way.
    QTemporaryDir dir;
    QList<csv::Row> fromXlsx;
    QCOMPARE(xlsx::ReadFirstSheet(xlsxOf(table, dir.filePath(QStringLiteral("c.xlsx"))), fromXlsx, error),
             xlsx::ReadResult::Done);
    QCOMPARE(fromXlsx[0].fields.value(1), text);
}

void XlsReaderTest::keepsRowNumbersAndGaps() {
    const QList<Row> table = {
        {}, {QStringLiteral("a"), QVariant(), QVariant(), 3.0}, {}, {QVariant(), QStringLiteral("b")}};
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(readSheet(xlsfile::Workbook(table), rows, error), xls::ReadResult::Done);
    // Lines are 1-based sheet rows. Empty rows 1 and 3 produce no row, but the numbering keeps
    // them.
    QCOMPARE(linesOf(rows), (QList<int>{2, 4}));
    QCOMPARE(rows[0].fields, (QStringList{"a", "", "", "3"}));
    // Missing cells before the last filled one come out as empty fields, including a leading one.
    QCOMPARE(rows[1].fields, (QStringList{"", "b"}));
}

void XlsReaderTest::readsTheFirstSheetOnly() {
    const QByteArray book = xlsfile::Workbook(QList<xlsfile::Sheet>{
        {QStringLiteral("明细"), {{QStringLiteral("第一张")}}},
        {QStringLiteral("汇总"), {{QStringLiteral("第二张")}, {QStringLiteral("更多")}}}});
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(readSheet(book, rows, error), xls::ReadResult::Done);
    QCOMPARE(fieldsOf(rows), (QList<QStringList>{{"第一张"}}));
}

// A statement near the most rows a BIFF8 sheet holds: its stream needs more sectors than the
// header's FAT list maps, and strings go on past a record's end.
void XlsReaderTest::readsALongStatement() {
    // Names repeat every 7000 rows, so the shared string table holds thousands of long strings.
    const auto shop = [](int i) { return QStringLiteral("一家名字相当长的商户，编号%1").arg(i % 7000); };
    QList<Row> table = {{QStringLiteral("记账日期"), QStringLiteral("交易金额"), QStringLiteral("对手信息")}};
    // The header plus 65000 data rows of ten cells each: date, amount, shop and seven numbers.
    for (int i = 0; i < 65000; ++i) {
        Row row = {QDate(2026, 1, 1).addDays(i % 365), -1.5 - i % 300, shop(i)};
        for (int c = 0; c < 7; ++c)
            row.append(double(i + c));
        table.append(row);
    }
    const QByteArray book = xlsfile::Workbook(table);
    // Makes sure the workbook really outgrows what the header's FAT list maps, so the reader must
    // follow further FAT sectors.
    QVERIFY(book.size() > 109 * 128 * 512);
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(readSheet(book, rows, error), xls::ReadResult::Done);
    QCOMPARE(rows.size(), 65001);
    QCOMPARE(rows.last().line, 65001);
    // For i = 64999: 64999 % 365 = 29 gives 2026-01-30, -1.5 - 199 gives -200.5, and the first
    // extra number is i itself.
    QCOMPARE(rows.last().fields.first(4),
             (QStringList{QDate(2026, 1, 1).addDays(64999 % 365).toString(Qt::ISODate),
                          xlsx::NumberText(-1.5 - 64999 % 300), shop(64999), QStringLiteral("64999")}));
}

void XlsReaderTest::keepsTheLimitsOfTheXlsxReader_data() {
    QTest::addColumn<csv::Limits>("limits");
    QTest::addColumn<csv::ParseFault>("fault");
    QTest::addColumn<int>("line");
    // Whether the .xlsx reader meets the limit at the same row: it reads the shared strings
    // before the sheet, so a long string or too many of them it refuses before any row.
    QTest::addColumn<bool>("sameInXlsx");
    // fieldChars, fieldsPerRow, rows, cells, textChars
    QTest::newRow("rows") << csv::Limits{100, 10, 2, 100, 1000} << csv::ParseFault::TooManyRows << 3 << true;
    QTest::newRow("columns") << csv::Limits{100, 2, 10, 100, 1000} << csv::ParseFault::TooManyFields << 1
                             << true;
    QTest::newRow("text") << csv::Limits{100, 10, 10, 100, 12} << csv::ParseFault::TooMuchText << 2 << true;
    QTest::newRow("long cell") << csv::Limits{4, 10, 10, 100, 1000} << csv::ParseFault::FieldTooLong << 2
                               << false;
    QTest::newRow("cells") << csv::Limits{100, 10, 10, 5, 1000} << csv::ParseFault::TooManyCells << 2
                           << false;
}

void XlsReaderTest::keepsTheLimitsOfTheXlsxReader() {
    QFETCH(csv::Limits, limits);
    QFETCH(csv::ParseFault, fault);
    QFETCH(int, line);
    QFETCH(bool, sameInXlsx);
    const QList<Row> table = {
        {QStringLiteral("日期"), QStringLiteral("金额"), QStringLiteral("备注")},
        {QStringLiteral("2026-03-01"), QStringLiteral("123.45"), QStringLiteral("备注")},
        {QStringLiteral("2026-03-02"), 1.0, QStringLiteral("x")}};
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(readSheet(xlsfile::Workbook(table), rows, error, limits), xls::ReadResult::TooMany);
    // Once a limit is met no row is kept, not even those read before it.
    QVERIFY(rows.isEmpty());
    QCOMPARE(error.fault, fault);
    QCOMPARE(error.line, line);
    if (!sameInXlsx)
        return;
    QTemporaryDir dir;
    csv::ParseError fromXlsx;
    QCOMPARE(
        xlsx::ReadFirstSheet(xlsxOf(table, dir.filePath(QStringLiteral("l.xlsx"))), rows, fromXlsx, limits),
        xlsx::ReadResult::TooMany);
    QCOMPARE(fromXlsx.fault, fault);
    QCOMPARE(fromXlsx.line, line);
}

void XlsReaderTest::refusesBadWorkbooks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    const QString broken = QStringLiteral("它像是旧版 Excel 工作簿（.xls），但文件不完整或已损坏。");
    const QString resave = QStringLiteral("另存为不加密码的 .xlsx 或 CSV");
    const QByteArray good = xlsfile::Workbook(statementTable());
    // Half a file: the compound file's sectors run past the end.
    QTest::newRow("truncated") << good.first(good.size() / 2) << broken;
    // The first 512 bytes alone.
    QTest::newRow("header alone") << good.first(512) << broken;
    QByteArray noise(8192, '\0');
    // A fixed seed gives the same noise every run.
    QRandomGenerator random(20260301);
    // noise.size() / 4 words of 32 bits fill all 8192 bytes.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // The first 8 bytes of a real workbook, followed by noise.
    QTest::newRow("random bytes behind the signature") << good.first(8) + noise << broken;
    QTest::newRow("random workbook stream")
        << xlsfile::CompoundFile({{QStringLiteral("Workbook"), noise}}) << broken;
    QByteArray cutStream =
        xlsfile::WorkbookStream({xlsfile::Sheet{QStringLiteral("Sheet1"), statementTable()}});
    // The last 300 bytes are cut and 0xFF padding is added. The compound file stays whole; only
    // the records are wrong.
    cutStream.truncate(cutStream.size() - 300);
    cutStream.append(4096, '\xFF');
    QTest::newRow("workbook stream cut short")
        << xlsfile::CompoundFile({{QStringLiteral("Workbook"), cutStream}}) << broken;
    // The second argument asks xlsfile for an encrypted workbook.
    QTest::newRow("encrypted workbook")
        << xlsfile::Workbook({xlsfile::Sheet{QStringLiteral("Sheet1"), statementTable()}}, true) << resave;
    // Streams of an encrypted .xlsx package. It is refused with the same advice to resave without
    // a password.
    QTest::newRow("encrypted .xlsx") << xlsfile::CompoundFile(
                                            {{QStringLiteral("EncryptionInfo"), QByteArray(4096, 'i')},
                                             {QStringLiteral("EncryptedPackage"), noise}})
                                     << resave;
    // A compound file with no workbook stream.
    QTest::newRow("Word document") << xlsfile::CompoundFile({{QStringLiteral("WordDocument"), noise}})
                                   << QStringLiteral("里面没有 Excel 工作簿");
    // 65536 rows by 256 columns claim 16777216 cells, above the limit of 12582912. Dividing
    // 12582912 by 256 columns gives 49152 full rows, hence the message naming row 49153.
    QTest::newRow("more cells declared than the limit")
        << claimingDimension(statementTable(), 65536, 256)
        << QStringLiteral("文件多于 12582912 格（到第 49153 行为止）");
    // FreeXL takes an empty shared string for a crafted file; such a workbook is refused whole.
    QTest::newRow("empty shared string")
        << xlsfile::Workbook({{QStringLiteral("日期"), QStringLiteral("")}}) << broken;
    QByteArray undeclared =
        xlsfile::WorkbookStream({xlsfile::Sheet{QStringLiteral("Sheet1"), statementTable()}});
    // Removes the record, 18 bytes from its first match. The zero padding keeps the stream long
    // enough for its sectors.
    undeclared.remove(undeclared.indexOf(QByteArray("\x00\x02\x0E\x00", 4)), 18);
    undeclared.append(4096, '\0');
    QTest::newRow("sheet without its DIMENSION")
        << xlsfile::CompoundFile({{QStringLiteral("Workbook"), undeclared}}) << broken;
    // A workbook whose first sheet has no rows.
    QTest::newRow("no rows") << xlsfile::Workbook(QList<Row>{})
                             << QStringLiteral("工作簿的第一个工作表是空的。");
}

// Each refusal names its cause and ends with the sentence saying the ledger was not changed. It
// leaves no rows or preamble behind.
void XlsReaderTest::refusesBadWorkbooks() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const Read r = readBytes(bytes, QStringLiteral("statement.xls"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QVERIFY2(r.error.endsWith(QStringLiteral("账本没有改动。")), qPrintable(r.error));
    QVERIFY(r.source.rows.isEmpty() && r.source.preamble.isEmpty());
}

// Every cut and every flipped byte of a small workbook is read or refused, never more.
void XlsReaderTest::survivesDamage() {
    // A fixed seed, so any failing round can be reproduced.
    const QByteArray good = xlsfile::Workbook(statementTable());
    QRandomGenerator random(7);
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        // Every fourth round cuts the file at a random length below its size. The others overwrite
        // 1 to 8 random bytes with random values.
        if (round % 4 == 0) {
            bytes.truncate(random.bounded(qsizetype(good.size())));
        } else {
            for (int flips = 0; flips < 1 + round % 8; ++flips)
                bytes[random.bounded(qsizetype(good.size()))] = char(random.bounded(256));
        }
        QList<csv::Row> rows;
        csv::ParseError error;
        const xls::ReadResult result = readSheet(bytes, rows, error);
        // Either the sheet is read through, or no row is left.
        QVERIFY(result == xls::ReadResult::Done || rows.isEmpty());
        // A refusal for size must say which limit it met.
        QVERIFY(result != xls::ReadResult::TooMany || error.fault != csv::ParseFault::None);
    }
}

// No GUI is needed; a core application object is enough.
QTEST_GUILESS_MAIN(XlsReaderTest)
#include "test_xls_reader.moc"
