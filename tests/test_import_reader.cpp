// Reading files to import: kinds of file, encodings, preambles, .xlsx workbooks (written by the
// test with libxlsxwriter, or part by part when they must be odd or broken) and hostile files.
#include "ledger/exchange/import_reader.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/xlsx_reader.h"
#include "tests/support/xls_file.h"
#include "tests/support/zip_parts.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include <sys/resource.h>

namespace {

// Returns an empty array when the file cannot be opened. writeBillWorkbook passes that on, and the
// test treats empty as failure.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A WeChat-like bill as a workbook: a preamble, the header, then rows with shared strings,
// numbers, date cells and one amount written as a ¥ text; and a second sheet that is not read.
QByteArray writeBillWorkbook(const QString& path, bool inlineStrings) {
    // Zero-initialised, so every option not set here keeps libxlsxwriter's default.
    lxw_workbook_options options = {};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE; // inline strings instead of shared
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    // Only the first sheet is read. The second sheet is added last, so its text must never appear
    // among the rows.
    lxw_worksheet* sheet = workbook_add_worksheet(book, "账单");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    lxw_format* day = workbook_add_format(book);
    // Built-in format 14 is the spreadsheet's short date. A cell styled with it is expected to
    // read as a date with no time part.
    format_set_num_format_index(day, 14);
    lxw_format* money = workbook_add_format(book);
    // The money format's suffix is not applied by the reader: the cell reads as the plain number
    // "25.9".
    format_set_num_format(money, "#,##0.00\"元\"");
    worksheet_write_string(sheet, 0, 0, "微信支付账单明细", nullptr);
    worksheet_write_string(sheet, 1, 0, "共3笔记录", nullptr);
    const char* header[] = {"交易时间", "交易类型", "交易对方", "商品", "收/支", "金额(元)", "备注"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 17, lxw_col_t(c), header[c], nullptr);
    // Fields in order: year, month, day, hour, minute, seconds. The seconds are a double.
    lxw_datetime when = {2026, 11, 3, 8, 15, 2.0};
    worksheet_write_datetime(sheet, 18, 0, &when, dateTime);
    worksheet_write_string(sheet, 18, 1, "商户消费", nullptr);
    worksheet_write_string(sheet, 18, 3, "/", nullptr);
    worksheet_write_string(sheet, 18, 4, "支出", nullptr);
    // This double is the binary neighbour of 25.9. It must read as 25.9, as a spreadsheet shows
    // it.
    worksheet_write_number(sheet, 18, 5, 25.899999999999999, money);
    worksheet_write_string(sheet, 18, 6, "  带空格 ", nullptr);
    lxw_datetime midnight = {2026, 11, 5, 0, 0, 0.0};
    worksheet_write_datetime(sheet, 19, 0, &midnight, day);
    worksheet_write_string(sheet, 19, 4, "收入", nullptr);
    worksheet_write_string(sheet, 19, 5, "¥2,500.00", nullptr);
    worksheet_write_number(sheet, 20, 0, 46000.5, nullptr); // a serial in a general cell stays a number
    // 0.1 + 0.2 is 0.30000000000000004 in binary and must read as "0.3". The boolean in the next
    // cell must read as TRUE.
    worksheet_write_number(sheet, 20, 5, 0.1 + 0.2, nullptr);
    worksheet_write_boolean(sheet, 20, 6, 1, nullptr);
    lxw_worksheet* second = workbook_add_worksheet(book, "其他");
    worksheet_write_string(second, 0, 0, "不读这一页", nullptr);
    // The file is written only on close. An error yields an empty array, which the caller takes as
    // failure.
    if (workbook_close(book) != LXW_NO_ERROR)
        return QByteArray();
    return readFile(path);
}

// The parts of a minimal workbook, to be changed one at a time.
struct HandWorkbook {
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                      "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    QByteArray workbook = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<workbookPr/><sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>";
    // The shared-strings target is an absolute package path while the other targets are relative
    // to xl/. The workbook still reads, so both forms must be resolved.
    QByteArray workbookRels =
        "<Relationships><Relationship Id=\"rId7\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"x/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>";
    // A cell's s indexes cellXfs: 0 is general, 1 is custom format 164 (date only) and 2 is
    // built-in format 22 (date and time). The numFmtId 14 under cellStyleXfs is not what s refers
    // to.
    QByteArray styles = "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
                        "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
                        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"22\"/></cellXfs></styleSheet>";
    // String 1 is two rich-text runs joined as "金额 ". The preserved blank stays, and the rPh
    // phonetic text is left out.
    QByteArray strings = "<sst count=\"2\" uniqueCount=\"2\"><si><t>交易时间</t></si>"
                         "<si><r><t>金</t></r><r><t xml:space=\"preserve\">额 </t></r><rPh><t>きん</t></rPh></si></sst>";
    // Row 2 has cells A and C, so B reads as empty. In row 4 the cell without r takes the next
    // column, B. The empty row 5 gives one empty field. The row after it has no r and is numbered
    // 6. The formula cell yields its cached value, the t="d" cell an ISO date, and the t="e" cell
    // its error text.
    QByteArray sheet = "<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c>"
                       "</row><row r=\"4\"><c r=\"A4\" s=\"1\"><v>1</v></c><c t=\"inlineStr\"><is><t>x</t></is></c>"
                       "<c r=\"C4\"><v>-1234567.8912345678</v></c></row><row r=\"5\"/>"
                       "<row><c r=\"A6\" s=\"2\"><v>46000.25</v></c><c r=\"B6\" t=\"str\"><f>A1</f><v>公式</v></c>"
                       "<c r=\"C6\" t=\"d\"><v>2026-12-13T10:00:00</v></c><c r=\"D6\" t=\"e\"><v>#N/A</v></c></row>"
                       "</sheetData></worksheet>";
    // Packs the six parts under their package paths with MakeZip, passing scratch on to it as the
    // path it is given.
    QByteArray zip(const QString& scratch) const {
        return MakeZip(scratch, {{"_rels/.rels", rels},
                                 {"xl/workbook.xml", workbook},
                                 {"xl/_rels/workbook.xml.rels", workbookRels},
                                 {"xl/styles.xml", styles},
                                 {"xl/sharedStrings.xml", strings},
                                 {"xl/worksheets/sheet1.xml", sheet}});
    }
};

// ru_maxrss is the process's peak resident size. It is divided by 1024 from the kilobytes Linux
// reports.
long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

// Reads whole import files through ReadImportFile or ReadImportBytes, and sheets through the xlsx
// functions directly. This covers cell formats, date systems, limits and files built to exhaust
// memory.
class ImportReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsABillWorkbook_data();
    void readsABillWorkbook();
    void readsEveryKindOfCell();
    void readsDatesOfThe1904System_data();
    void readsDatesOfThe1904System();
    void showsNumbersAsSpreadsheetsDo_data();
    void showsNumbersAsSpreadsheetsDo();
    void refusesFilesThatAreNoBill_data();
    void refusesFilesThatAreNoBill();
    void workbookKeepsTheTableLimits();
    void refusesAZipBomb();
    void countsEachUseOfASharedString();
    void rowNumbersStayInTheSheet_data();
    void rowNumbersStayInTheSheet();
    void refusesHostileTextFiles();
    void prefersUtf8OverGb18030();
    void findsAHeaderAfterALongPreamble();
    void readsQuotedCellsEndingInBlanks_data();
    void readsQuotedCellsEndingInBlanks();
};

void ImportReaderTest::readsABillWorkbook_data() {
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

// The workbook is written once with shared strings and once with inline strings. Both must give
// identical rows.
void ImportReaderTest::readsABillWorkbook() {
    QFETCH(bool, inlineStrings);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("微信支付账单.xlsx"));
    QVERIFY(!writeBillWorkbook(path, inlineStrings).isEmpty());
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportFile(path, source, error), qPrintable(error));
    // A workbook is reported under its own encoding label, with a comma as its separator.
    QCOMPARE(source.encoding, QStringLiteral("Excel 工作簿（.xlsx）"));
    QCOMPARE(source.separator, QChar(u','));
    QCOMPARE(source.headerLine, 18);
    QCOMPARE(source.header.first(2), QStringList({"交易时间", "交易类型"}));
    // The sheet has two rows before the header and then fifteen never-written ones. Only the two
    // are kept, each with its sheet line.
    QCOMPARE(source.preamble.size(), 2); // the rows the sheet has; the empty ones are not made up
    QCOMPARE(source.preamble[1].fields, QStringList{"共3笔记录"});
    QCOMPARE(source.preamble[1].line, 2);
    QCOMPARE(source.rows.size(), 3);
    QCOMPARE(source.rows[0].line, 19);
    QCOMPARE(source.rows[0].fields,
             QStringList({"2026-11-03 08:15:02", "商户消费", "", "/", "支出", "25.9", "  带空格 "}));
    // Row 20 ends at column F, so its fields stop there: trailing empty cells are not padded out
    // to the header's seven columns.
    QCOMPARE(source.rows[1].fields, QStringList({"2026-11-05", "", "", "", "收入", "¥2,500.00"}));
    QCOMPARE(source.rows[2].fields, QStringList({"46000.5", "", "", "", "", "0.3", "TRUE"}));
    // The general cell's 46000.5 stays a number. The same serial read as a date puts the half day
    // at 12:00:00.
    QCOMPARE(xlsx::SerialToDateText(46000.5, false), QStringLiteral("2025-12-09 12:00:00"));
}

// ReadFirstSheet is called directly, so no header detection applies. Every row the sheet has comes
// back, numbered by its r attribute or counted on from the previous row.
void ImportReaderTest::readsEveryKindOfCell() {
    QTemporaryDir dir;
    const QByteArray bytes = HandWorkbook().zip(dir.filePath(QStringLiteral("a.zip")));
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error), xlsx::ReadResult::Done);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].line, 2);
    QCOMPARE(rows[0].fields, QStringList({"交易时间", "", "金额 "})); // phonetic guide left out
    QCOMPARE(rows[1].line, 4);
    // Serial 1 under the date-only style is the first day of the 1900 system. The long number is
    // cut to 15 significant digits, giving "-1234567.89123457".
    QCOMPARE(rows[1].fields, QStringList({"1900-01-01", "x", "-1234567.89123457"}));
    QCOMPARE(rows[2].line, 5);
    QCOMPARE(rows[2].fields, QStringList{""});
    QCOMPARE(rows[3].line, 6);
    // The quarter day of 46000.25 shows as 06:00:00 under the date-and-time style of s="2".
    QCOMPARE(rows[3].fields, QStringList({"2025-12-09 06:00:00", "公式", "2026-12-13 10:00:00", "#N/A"}));
}

void ImportReaderTest::readsDatesOfThe1904System_data() {
    QTest::addColumn<QByteArray>("flag"); // how the workbook says it counts from 1904
    QTest::newRow("1") << QByteArray("1");
    QTest::newRow("true") << QByteArray("true");
}

// Both spellings of the date1904 flag must switch the workbook's serials to the 1904 system.
// Serial 0 becomes the first day of 1904, and 44535 lands 1462 days later than it does in the 1900
// system. The negative serial stays "-1".
void ImportReaderTest::readsDatesOfThe1904System() {
    QFETCH(QByteArray, flag);
    QTemporaryDir dir;
    HandWorkbook book;
    book.workbook.replace("<workbookPr/>", QByteArray("<workbookPr date1904=\"" + flag + "\"/>"));
    book.sheet = "<worksheet><sheetData><row><c s=\"1\"><v>0</v></c><c s=\"1\"><v>44535</v></c>"
                 "<c s=\"2\"><v>44535.75</v></c><c s=\"2\"><v>-1</v></c></row></sheetData></worksheet>";
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(xlsx::ReadFirstSheet(book.zip(dir.filePath(QStringLiteral("a.zip"))), rows, error),
             xlsx::ReadResult::Done);
    QCOMPARE(rows[0].fields, QStringList({"1904-01-01", "2025-12-06", "2025-12-06 18:00:00", "-1"}));
    // The same serial in the 1900 system, and the days around the 29 February 1900 that never was.
    QCOMPARE(xlsx::SerialToDateText(44535, false, false), QStringLiteral("2021-12-05"));
    // Serials 59 and 61 fall on consecutive calendar days, so the 1900 system's serial 60 gets no
    // day of its own.
    QCOMPARE(xlsx::SerialToDateText(59, false, false), QStringLiteral("1900-02-28"));
    QCOMPARE(xlsx::SerialToDateText(61, false, false), QStringLiteral("1900-03-01"));
    // The last second of year 9999 is the highest serial still shown. One day past it the text is
    // empty.
    QCOMPARE(xlsx::SerialToDateText(2958465.99999, false), QStringLiteral("9999-12-31 23:59:59"));
    QVERIFY(xlsx::SerialToDateText(2958466, false).isEmpty());
}

// NumberText shows a double as a spreadsheet does: at most 15 significant digits, never an
// exponent, and negative zero as "0".
void ImportReaderTest::showsNumbersAsSpreadsheetsDo_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("binary fraction") << 25.899999999999999 << "25.9";
    QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
    QTest::newRow("whole") << 2500.0 << "2500";
    QTest::newRow("negative") << -0.1 << "-0.1";
    QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
    // The value is rounded at the fifteenth significant digit and filled out with zeros, not
    // written with an exponent.
    QTest::newRow("past fifteen") << 1234567890123456789.0 << "1234567890123460000";
    QTest::newRow("large") << 1e20 << "100000000000000000000";
    QTest::newRow("small") << 0.000012 << "0.000012";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("rounds up a digit") << 9.9999999999999999 << "10";
}

void ImportReaderTest::showsNumbersAsSpreadsheetsDo() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(xlsx::NumberText(value), text);
}

// Each row pairs refused bytes with a piece of the message expected. resave advises saving without
// a password as .xlsx or CSV, and broken says the file is incomplete or damaged.
void ImportReaderTest::refusesFilesThatAreNoBill_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTemporaryDir dir;
    const auto scratch = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QString resave = QStringLiteral("另存为不加密码的 .xlsx 或 CSV");
    const QString broken = QStringLiteral("不完整或已损坏");
    // An .xls and a workbook with a password are both OLE compound files (test_xls_reader has more).
    QTest::newRow("broken .xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12) + QByteArray(4096, '\0')
                                 << broken;
    QTest::newRow("encrypted workbook") << xlsfile::CompoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(4096, 'i')},
                                                                  {QStringLiteral("EncryptedPackage"), QByteArray(4096, 'p')}})
                                        << resave;
    // A zip that holds a CSV rather than a workbook gets advice to use the unzip password shown in
    // the app.
    QTest::newRow("plain zip") << MakeZip(scratch("p.zip"), {{"微信支付账单(20261101-20261130).csv", "x"}})
                               << QStringLiteral("先用 App 里显示的解压密码");
    // Begins as a zip does, but nothing after those first bytes belongs to one.
    QTest::newRow("not a zip") << QByteArray("PK\x03\x04 and nothing a zip has") << broken;
    const QByteArray good = HandWorkbook().zip(scratch("g.zip"));
    // Cutting a valid workbook to two thirds of its bytes must be refused, not read partly.
    QTest::newRow("truncated") << good.first(good.size() * 2 / 3) << broken;
    HandWorkbook noSheet;
    noSheet.sheet.clear();
    // rels and workbookRels still point at a sheet part that is absent from the zip.
    QByteArray withoutSheet = MakeZip(scratch("n.zip"), {{"_rels/.rels", noSheet.rels},
                                                        {"xl/workbook.xml", noSheet.workbook},
                                                        {"xl/_rels/workbook.xml.rels", noSheet.workbookRels}});
    QTest::newRow("zip without a sheet") << withoutSheet << broken;
    HandWorkbook noSheets;
    noSheets.workbook = "<workbook><sheets/></workbook>";
    QTest::newRow("workbook without sheets") << noSheets.zip(scratch("s.zip")) << broken;
    HandWorkbook badXml;
    // The c element is never closed, so the sheet is not well-formed XML.
    badXml.sheet = "<worksheet><sheetData><row><c><v>1</v></row></sheetData></worksheet>";
    QTest::newRow("malformed sheet") << badXml.zip(scratch("x.zip")) << broken;
    HandWorkbook badIndex;
    // Index 2 is past the shared strings, which hold only indices 0 and 1.
    badIndex.sheet = "<worksheet><sheetData><row><c t=\"s\"><v>2</v></c></row></sheetData></worksheet>";
    QTest::newRow("string index past the strings") << badIndex.zip(scratch("i.zip")) << broken;
    HandWorkbook entity;
    // A sheet with a document type declaring an entity is refused rather than having the entity
    // expanded.
    entity.sheet = "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&a;</t>"
                   "</is></c></row></sheetData></worksheet>";
    QTest::newRow("document type") << entity.zip(scratch("d.zip")) << broken;
    HandWorkbook huge;
    // Declares four billion strings while holding one. The message for this refers to more text
    // than allowed.
    huge.strings = "<sst count=\"4000000000\" uniqueCount=\"4000000000\"><si><t>a</t></si></sst>";
    QTest::newRow("tab-separated, quote left open") << QByteArray("日期\t金额\n2024-01-01\t\"12\n")
                                                    << QStringLiteral("第 2 行的引号不配对");
    QTest::newRow("huge shared-string count") << huge.zip(scratch("h.zip")) << QStringLiteral("文字多于");
}

// Each file that is not a bill gets its own advice, and nothing is read from it.
void ImportReaderTest::refusesFilesThatAreNoBill() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QVERIFY(!bytes.isEmpty());
    ImportSource source;
    QString error;
    QVERIFY(!ReadImportBytes(bytes, QStringLiteral("账单"), source, error));
    QVERIFY2(error.contains(says), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("账本没有改动")));
    QVERIFY(source.rows.isEmpty() && source.preamble.isEmpty());
}

// The Limits fields, as these cases use them, are: longest field, fields per row, rows, cells, and
// optionally total text. Each refusal reports the line where a limit is passed and returns no
// rows.
void ImportReaderTest::workbookKeepsTheTableLimits() {
    QTemporaryDir dir;
    const QByteArray bytes = HandWorkbook().zip(dir.filePath(QStringLiteral("a.zip")));
    QList<csv::Row> rows;
    csv::ParseError error;
    struct Case {
        csv::Limits limits;
        csv::ParseFault fault;
        int line;
    };
    // The sheet: row 2 has 3 cells, row 4 three, row 5 none (one empty cell), row 6 four.
    const QList<Case> cases = {{{100, 3, 100, 100}, csv::ParseFault::TooManyFields, 6},
                               {{100, 4, 3, 100}, csv::ParseFault::TooManyRows, 6},
                               {{100, 4, 100, 9}, csv::ParseFault::TooManyCells, 6},
                               {{18, 4, 100, 100}, csv::ParseFault::FieldTooLong, 6}};
    for (const Case& c : cases) {
        QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, c.limits), xlsx::ReadResult::TooMany);
        QCOMPARE(error.fault, c.fault);
        QCOMPARE(error.line, c.line);
        QVERIFY(rows.isEmpty());
    }
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {19, 4, 4, 10}), xlsx::ReadResult::Done);
    // The sheet's cells hold 79 characters in all; one fewer allowed stops at the last row.
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {100, 4, 100, 100, 79}), xlsx::ReadResult::Done);
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {100, 4, 100, 100, 78}), xlsx::ReadResult::TooMany);
    QCOMPARE(error.fault, csv::ParseFault::TooMuchText);
    QCOMPARE(error.line, 6);
    QVERIFY(rows.isEmpty());
    // Each use of a shared string counts: ten uses of one of ten characters are a hundred.
    HandWorkbook reused;
    reused.strings = "<sst><si><t>0123456789</t></si></sst>";
    reused.sheet = "<worksheet><sheetData><row>" + QByteArray("<c t=\"s\"><v>0</v></c>").repeated(10) +
                   "</row></sheetData></worksheet>";
    const QByteArray reusedBytes = reused.zip(dir.filePath(QStringLiteral("u.zip")));
    QCOMPARE(xlsx::ReadFirstSheet(reusedBytes, rows, error, {100, 20, 100, 100, 100}), xlsx::ReadResult::Done);
    // Ten uses of a ten-character string count as 100 characters, so a budget of 99 is passed.
    QCOMPARE(xlsx::ReadFirstSheet(reusedBytes, rows, error, {100, 20, 100, 100, 99}), xlsx::ReadResult::TooMany);
    QCOMPARE(error.fault, csv::ParseFault::TooMuchText);
    // A cell limit of one is below the two shared strings the workbook has. This is reported as
    // TooManyStrings rather than as a fault on a row.
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {100, 4, 100, 1}), xlsx::ReadResult::TooManyStrings);
}

// A part is inflated only as far as the budget goes: a sheet of blanks from a zip of a few
// kilobytes is refused as soon as it passes it, exactly at the edge.
void ImportReaderTest::refusesAZipBomb() {
    QTemporaryDir dir;
    HandWorkbook bomb;
    bomb.sheet = "<worksheet>" + QByteArray(4 << 20, ' ') + "<sheetData/></worksheet>";
    const QByteArray bytes = bomb.zip(dir.filePath(QStringLiteral("b.zip")));
    QVERIFY(bytes.size() < 64 * 1024);
    HandWorkbook book;
    const qint64 otherParts = book.rels.size() + book.workbook.size() + book.workbookRels.size() +
                              book.styles.size() + book.strings.size();
    const qint64 whole = otherParts + bomb.sheet.size();
    QList<csv::Row> rows;
    csv::ParseError error;
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {}, whole - 1), xlsx::ReadResult::TooLarge);
    QCOMPARE(xlsx::ReadFirstSheet(bytes, rows, error, {}, whole), xlsx::ReadResult::Done);
    // The default budget must still leave room for real workbooks of at least 100 MiB.
    QVERIFY(xlsx::kMaxInflatedBytes >= 100 << 20);
}

// One long shared string used by many cells: each use counts towards what the import may take
// in, so a workbook of a few kilobytes cannot make a ledger of gigabytes. Nothing is read.
void ImportReaderTest::countsEachUseOfASharedString() {
    QTemporaryDir dir;
    HandWorkbook book;
    const qsizetype length = 34'000'000; // under the limit of one cell, eight uses past the whole
    book.strings = "<sst count=\"9\" uniqueCount=\"1\"><si><t>" + QByteArray(length, 'a') + "</t></si></sst>";
    // The inline header row makes the sheet look like a bill. The refusal must therefore come from
    // the text total, not from a missing header.
    QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>发生时间</t></is></c>"
                       "<c t=\"inlineStr\"><is><t>金额</t></is></c><c t=\"inlineStr\"><is><t>备注</t></is></c></row>";
    for (int r = 2; r <= 9; ++r)
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>2026-12-13</t></is></c>"
                 "<c><v>1</v></c><c t=\"s\"><v>0</v></c></row>";
    book.sheet = sheet + "</sheetData></worksheet>";
    const QByteArray bytes = book.zip(dir.filePath(QStringLiteral("s.zip")));
    QVERIFY(bytes.size() < 1 << 20);
    ImportSource source;
    QString error;
    QVERIFY(!ReadImportBytes(bytes, QStringLiteral("账单.xlsx"), source, error));
    QVERIFY2(error.contains(QStringLiteral("文字合计多于")), qPrintable(error));
    QVERIFY(error.contains(QStringLiteral("账本没有改动")));
    QVERIFY(source.rows.isEmpty());
    qInfo("peak memory after the shared string: %ld MB", peakRssMb());
    QVERIFY(peakRssMb() < 1500);
}

// Row numbers go no further than a sheet has rows, also when counted on from one without a number:
// a row after row 2147483647 is never numbered -2147483648.
void ImportReaderTest::rowNumbersStayInTheSheet_data() {
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("lastLine");
    const QByteArray cell = "<c t=\"inlineStr\"><is><t>x</t></is></c>";
    QTest::newRow("the last row of a sheet") << "<row r=\"1048576\">" + cell + "</row>" << true << 1048576;
    QTest::newRow("counted on to the last") << "<row r=\"1048575\">" + cell + "</row><row>" + cell + "</row>"
                                            << true << 1048576;
    QTest::newRow("past the last") << "<row r=\"1048577\">" + cell + "</row>" << false << 0;
    QTest::newRow("counted on past the last")
        << "<row r=\"1048576\">" + cell + "</row><row>" + cell + "</row>" << false << 0;
    QTest::newRow("the largest int, then one more")
        << "<row r=\"2147483647\">" + cell + "</row><row>" + cell + "</row>" << false << 0;
    // 4294967297 is 2^32 + 1, which cut to 32 bits would be a small valid row.
    QTest::newRow("past the largest int") << "<row r=\"4294967297\">" + cell + "</row>" << false << 0;
}

// Beyond the read verdict and the last line, no row may carry a line of zero or below. The full
// import fails on every row, since one "x" cell is no header, and its message must not contain a
// minus sign, so no negative line is shown.
void ImportReaderTest::rowNumbersStayInTheSheet() {
    QFETCH(QByteArray, rows);
    QFETCH(bool, read);
    QFETCH(int, lastLine);
    QTemporaryDir dir;
    HandWorkbook book;
    book.sheet = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    const QByteArray bytes = book.zip(dir.filePath(QStringLiteral("r.zip")));
    QList<csv::Row> sheetRows;
    csv::ParseError error;
    const xlsx::ReadResult result = xlsx::ReadFirstSheet(bytes, sheetRows, error);
    QCOMPARE(result == xlsx::ReadResult::Done, read);
    for (const csv::Row& row : sheetRows)
        QVERIFY2(row.line > 0, qPrintable(QString::number(row.line)));
    if (read)
        QCOMPARE(sheetRows.last().line, lastLine);
    ImportSource source;
    QString message;
    QVERIFY(!ReadImportBytes(bytes, QStringLiteral("r.xlsx"), source, message)); // no header either way
    QVERIFY2(!message.contains(u'-'), qPrintable(message));
}

// Files made to take the machine down: refused with the line, without a crash, and without
// taking gigabytes on the way.
void ImportReaderTest::refusesHostileTextFiles() {
    struct Case {
        const char* head;
        qsizetype size;
        char fill;
        QString says;
    };
    const QList<Case> cases = {
        {"发生时间,金额,备注\r\n2026-12-13,1,", 150 << 20, 'x', QStringLiteral("第 2 行有一格长于 67108864 个字符")},
        {"发生时间,金额\n", 190 << 20, '\n', QStringLiteral("文件多于 2000000 行（到第 2000001 行为止）")},
        {"", 190 << 20, ',', QStringLiteral("第 1 行多于 16384 列")},
    };
    for (const Case& c : cases) {
        ImportSource source;
        QString error;
        // c.head is a C string joined with a QByteArray, so the head precedes the filler in one
        // byte array.
        QVERIFY(!ReadImportBytes(c.head + QByteArray(c.size, c.fill), QStringLiteral("x.csv"), source, error));
        QVERIFY2(error.contains(c.says), qPrintable(error));
    }
    qInfo("peak memory after the hostile files: %ld MB", peakRssMb());
    QVERIFY(peakRssMb() < 1500);
}

// Many UTF-8 texts are valid GB18030 bytes too; read as GB18030 they would be nonsense.
void ImportReaderTest::prefersUtf8OverGb18030() {
    QByteArray bytes = QStringLiteral("发生时间,金额,原因\n").toUtf8();
    for (int i = 1; i <= 9; ++i)
        bytes += QStringLiteral("2026-12-0%1,12,午饭\n").arg(i).toUtf8();
    QStringDecoder gb("GB18030", QStringConverter::Flag::Stateless);
    (void)gb.decode(bytes);
    QVERIFY(!gb.hasError()); // the trap is real: these bytes are GB18030 as well
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(bytes, QStringLiteral("x.csv"), source, error), qPrintable(error));
    QCOMPARE(source.encoding, QStringLiteral("UTF-8"));
    QCOMPARE(source.header, QStringList({"发生时间", "金额", "原因"}));
    QCOMPARE(source.rows[0].fields[2], QStringLiteral("午饭"));
}

void ImportReaderTest::findsAHeaderAfterALongPreamble() {
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += QStringLiteral("说明第 %1 行,共 %1 笔\r\n").arg(i);
    text += QStringLiteral("交易时间,金额(元)\r\n2026-12-13,5\r\n");
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(text.toUtf8(), QStringLiteral("x.csv"), source, error), qPrintable(error));
    QCOMPARE(source.headerLine, 151);
    QCOMPARE(source.preamble.size(), 150);
    QCOMPARE(source.preamble[149].fields, QStringList({"说明第 150 行", "共 150 笔"}));
    QCOMPARE(source.rows.size(), 1);
}

// Payment apps end quoted order numbers with a tab inside the quotes. Split at that tab the
// quote never closes, which must not count against a file the commas split well: without a
// known header it is refused for that, as the same file without the tab is, and with one the
// cell reads like any quoted cell.
void ImportReaderTest::readsQuotedCellsEndingInBlanks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("last cell") << QStringLiteral("2024-01-01,x,1,\"456\t\"\n") << 3;
    QTest::newRow("middle cell") << QStringLiteral("2024-01-01,\"456\t\",x,1\n") << 1;
    QTest::newRow("first cell") << QStringLiteral("\"456\t\",2024-01-01,x,1\n") << 0;
    QTest::newRow("CRLF") << QStringLiteral("2024-01-01,x,1,\"456\t\"\r\n") << 3;
    QTest::newRow("no line end") << QStringLiteral("2024-01-01,x,1,\"456\t\"") << 3;
    QTest::newRow("blanks and tabs") << QStringLiteral("2024-01-01,x,\"1 \t \",\"456\t\t\"\r\n") << 3;
    QTest::newRow("tab after the closing quote too") << QStringLiteral("2024-01-01,x,1,\"456\t\"\t\r\n") << 3;
    QTest::newRow("tab before the opening quote") << QStringLiteral("2024-01-01,x,1,\t\"456\t\"\r\n") << -1;
    QTest::newRow("two such cells") << QStringLiteral("2024-01-01,\"x\t\",1,\"456\t\"\n") << 3;
}

// Each line is read alone and after a second line. Under "a,b,c,d" no header is known, so the
// refusal must be that no header row was found, never a quote fault. The same lines under known
// names, with the order-number column moved to the cell under test, must read as four
// comma-separated fields.
void ImportReaderTest::readsQuotedCellsEndingInBlanks() {
    QFETCH(QString, line);
    QFETCH(int, column);
    const QString lines = QStringLiteral("2024-01-02,y,2,\"789\t\"\r\n") + line;
    for (const QString& rows : {line, lines}) {
        ImportSource source;
        QString error;
        QVERIFY(!ReadImportBytes(QStringLiteral("a,b,c,d\n%1").arg(rows).toUtf8(), QStringLiteral("x.csv"), source,
                                 error));
        QVERIFY2(error.contains(QStringLiteral("找不到标题行")) && !error.contains(QStringLiteral("引号")),
                 qPrintable(error));
    }
    const QStringList header{"日期", "说明", "金额", "单号"};
    QStringList named = header;
    if (column >= 0)
        named.move(3, column); // the order number stands where the cell under test is
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes((named.join(u',') + u'\n' + lines).toUtf8(), QStringLiteral("x.csv"), source, error),
             qPrintable(error));
    QCOMPARE(source.separator, QChar(u','));
    QCOMPARE(source.rows.size(), 2);
    QCOMPARE(source.rows[1].fields.size(), 4);
    if (column >= 0)
        QCOMPARE(source.rows[1].fields[column].trimmed(), QStringLiteral("456"));
}

QTEST_GUILESS_MAIN(ImportReaderTest)
#include "test_import_reader.moc"
