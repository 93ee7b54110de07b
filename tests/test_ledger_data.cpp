// Export, import planning and restore, on the ledger layer with files the tests write.
#include "ledger/exchange/import_plan.h"
#include "ledger/book/app_state.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_restore.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/window/ledger_messages.h"
#include "tests/support/zip_parts.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

// Fills a LedgerEntry from five UTF-8 literals in the order date, category, reason, amount,
// remark. The export header and the import tests rely on that order.
LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount,
                  const char* remark) {
    return {QString::fromUtf8(date), QString::fromUtf8(category), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString::fromUtf8(remark)};
}

// Texts that test every quoting and escaping rule at once.
QList<LedgerEntry> awkwardEntries() {
    // The round-trip test needs each of these to come back unchanged. That means separators,
    // quotes, line breaks inside fields, a character outside the Basic Multilingual Plane, text
    // starting with =, +, @, a tab or their full-width forms, and apostrophes the user typed. Any
    // prefix the export adds before formula-like text must therefore be told apart from a real
    // leading apostrophe. The amounts "0012.50", "3." and "-5" must also keep their text.
    return {entry("2026-01-02", "支出", "午饭, 和同事", "23.50", "他说\"好吃\""),
            entry("2026-01-03", "收入", "多行\n备注\r\n", "0012.50", "𠀀 扩展区汉字"),
            entry("2026-01-04", "支出", "=HYPERLINK(\"x\")", "-5", "+86 电话"),
            entry("2026-01-05", "支出", "'=已转义", "3.", "@someone"),
            entry("2026-01-05", "支出", "\t前面有制表符", "7", ""),
            entry("2026-01-06", "收入", "", "100", "'普通撇号"),
            entry("2026-01-07", "支出", "＝全角等号", "1", "\n"),
            entry("2026-01-07", "支出", "＠全角", "2", "'＝已转义")};
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only if the file opened and every byte was written. Truncate makes a shorter write
    // fully replace a longer earlier file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file compares like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray gbk(const QString& text) {
    // GB18030 includes GBK, so these are the bytes a payment app writes in GBK. The reader is
    // expected to report this encoding as "GB18030/GBK".
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QStringList filesIn(const QString& folder) {
    // Hidden files are listed so that dot-prefixed part files an export leaves behind would show
    // up. Folders are left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// What a restore works on: the state naming the ledger below dataDirectory, an engine to hold it
// open and the scripted toolkit.
struct RestoreScene {
    explicit RestoreScene(const QString& dataDirectory) {
        // The restore tests build the ledger as date/savedat.edb below the same directory, so the
        // state names that file.
        state.dataDirectory = dataDirectory;
        state.fileName = QStringLiteral("/date/savedat.edb");
    }
    bool restore(const QString& copy, const QString& password) {
        RestoreFailure failure;
        // Backups are stamped with the scripted clock, toolkit.now, so tests can compare their
        // time. The failure is turned into text after every call, so error always describes the
        // latest restore.
        const bool restored = RestoreLedger(state, ledger, copy, password, toolkit.now, failure);
        error = RestoreFailureText(failure);
        return restored;
    }
    AppState state;
    Ledger ledger{KeyCost::FastForTests};
    // Bound after ledger because members are initialised in declaration order. Moving this line
    // above ledger would bind it to a ledger not yet constructed.
    RecordFileEngine& engine = LedgerInternal::engine(ledger);
    ScriptedToolkit toolkit;
    QString error;
};

} // namespace

// Qt Test runs each private slot as one test. A slot ending in `_data` supplies rows for the slot
// of the same name.
class LedgerDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ownCsvExportRoundTripsExactly();
    void csvExportIsUtf8WithBomAndCrlf();
    void xlsxExportWritesAWorkbook();
    void xlsxExportWritesNumbersAndDates();
    void exportFailureOrCancelLeavesNoFile();
    void readsAPaymentAppBillInGbk();
    void readsTabSeparatedWithoutCategory();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void refusesFilesAbove200Mb();
    void duplicatesAreCountedNotMatched();
    void firstListedHeaderNameWins();
    void skipsRowsWithTheirReasons();
    void appendEntriesAddsAllInOrder();
    void restoreReplacesTheLedgerAndKeepsABackup();
    void restoreOfAProtectedCopyTakesItsPassword();
    void restoreRefusesWrongPasswordAndDamagedCopies();
    void exportsAreTheOwnersOnly_data();
    void exportsAreTheOwnersOnly();
    void exportThroughALinkWritesItsTarget_data();
    void exportThroughALinkWritesItsTarget();

private:
    QString makeLedger(const QString& folder, const QList<LedgerEntry>& entries,
                       const QString& password = {});
};

// Returns an empty path if create fails. Entries go in before the password is set, and the ledger
// is closed so a later Ledger or engine can open the file.
QString LedgerDataTest::makeLedger(const QString& folder, const QList<LedgerEntry>& entries,
                                   const QString& password) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("savedat.edb"));
    Ledger ledger(KeyCost::FastForTests);
    LedgerInternal::skipRunBackup(ledger); // made as an earlier run left it: no copies beside it
    if (ledger.create(path) != LedgerStatus::Ok)
        return QString();
    for (const LedgerEntry& e : entries)
        ledger.append(e);
    if (!password.isEmpty())
        ledger.changePassword(QString(), password);
    ledger.close();
    return path;
}

void LedgerDataTest::ownCsvExportRoundTripsExactly() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("账目.csv"));
    const QList<LedgerEntry> entries = awkwardEntries();
    QString error;
    QCOMPARE(ExportEntries(entries, path, ExportFormat::Csv, error), ExportResult::Done);
    ImportSource source;
    QVERIFY2(ReadImportFile(path, source, error), qPrintable(error));
    QCOMPARE(source.headerLine, 1);
    QCOMPARE(source.separator, QChar(u','));
    // The third argument is the ledger's current entries, used for duplicate counting. Empty means
    // no row can be a duplicate.
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), {});
    QVERIFY(plan.skipped.isEmpty());
    QCOMPARE(plan.accepted, entries);
    // Imported once more into a ledger that holds them, every row is a duplicate.
    const ImportPlan again = PlanImport(source, DetectMapping(source.header), entries);
    QVERIFY(again.accepted.isEmpty());
    QCOMPARE(again.skipped.size(), entries.size());
}

void LedgerDataTest::csvExportIsUtf8WithBomAndCrlf() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    QString error;
    QCOMPARE(
        ExportEntries({entry("2026-12-13", "支出", "=1+1", "-3", "a,b")}, path, ExportFormat::Csv, error),
        ExportResult::Done);
    // Expected bytes: the UTF-8 BOM EF BB BF, then the header and one row, each ending in CRLF.
    // "=1+1" gets a leading apostrophe and "a,b" is quoted because it contains the separator.
    QCOMPARE(readBytes(path),
             QByteArray("\xEF\xBB\xBF") + QStringLiteral("发生时间,收支类别,原因,金额,备注\r\n"
                                                         "2026-12-13,支出,'=1+1,-3,\"a,b\"\r\n")
                                              .toUtf8());
    // Only the finished file remains, so no temporary file is left next to it.
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.csv")});
}

void LedgerDataTest::xlsxExportWritesAWorkbook() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    QString error;
    QList<qint64> told;
    QList<LedgerEntry> many;
    for (int i = 0; i < 5000; ++i)
        many.append(entry("2026-12-13", "支出", "午饭", i % 2 ? "23.5" : "不是数", "无"));
    const ExportResult result =
        ExportEntries(many, path, ExportFormat::Xlsx, error, [&](qint64 done, qint64 total) {
            told.append(done);
            return total == many.size();
        });
    QCOMPARE(result, ExportResult::Done);
    // The last progress call reports every row done.
    QCOMPARE(told.last(), qint64(many.size()));
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith("PK\x03\x04")); // a zip container, as every xlsx is
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("a.xlsx")});
    ExportFormat format;
    // The extension is matched without regard to case. ".xls" is not an export format.
    QVERIFY(ExportFormatForPath(QStringLiteral("x.XLSX"), format) && format == ExportFormat::Xlsx);
    QVERIFY(ExportFormatForPath(QStringLiteral("x.csv"), format) && format == ExportFormat::Csv);
    QVERIFY(!ExportFormatForPath(QStringLiteral("x.xls"), format));
}

// The cells of an exported workbook as a spreadsheet program meets them: by cell reference, its
// type attribute (none for a number) and the format code of its style.
struct ExportedCell {
    QString type;
    QString format;
    QString value;
};

// First maps each numFmtId to its formatCode. It then lists the cellXfs xf entries in order, so a
// style index from the sheet finds its format code; built-in format ids with no numFmt element
// give an empty code. Next each c element in sheet1 records its reference, t attribute and style
// format. A following v element fills in the value of the most recent c. Inline strings keep their
// text in other elements, so their value stays empty.
QHash<QString, ExportedCell> exportedCells(const QString& path) {
    QHash<QString, QString> codes;
    QStringList styleFormats;
    QXmlStreamReader styles(ZipPart(path, "xl/styles.xml"));
    bool inCellFormats = false;
    while (!styles.atEnd()) {
        const QXmlStreamReader::TokenType token = styles.readNext();
        // The end of cellXfs is checked before non-start tokens are skipped, so collecting stops
        // there. xf elements also appear in cellStyleXfs, and counting those would shift every
        // style index.
        if (token == QXmlStreamReader::EndElement && styles.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = styles.attributes();
        const QString id = a.value(QLatin1String("numFmtId")).toString();
        if (styles.name() == QLatin1String("numFmt"))
            codes.insert(id, a.value(QLatin1String("formatCode")).toString());
        else if (styles.name() == QLatin1String("cellXfs"))
            inCellFormats = true;
        else if (inCellFormats && styles.name() == QLatin1String("xf"))
            styleFormats.append(codes.value(id));
    }
    QHash<QString, ExportedCell> cells;
    QXmlStreamReader sheet(ZipPart(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = sheet.attributes();
        if (sheet.name() == QLatin1String("c")) {
            ref = a.value(QLatin1String("r")).toString();
            // A cell without an s attribute reads as style 0, the first cellXfs entry.
            const int style = a.value(QLatin1String("s")).toInt();
            cells[ref] = {a.value(QLatin1String("t")).toString(), styleFormats.value(style)};
        } else if (sheet.name() == QLatin1String("v")) {
            cells[ref].value = sheet.readElementText();
        }
    }
    return cells;
}

void LedgerDataTest::xlsxExportWritesNumbersAndDates() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    QString error;
    // Row 1 is the header, so the entries land in rows 2 to 4. Column A holds the date, C the
    // reason and D the amount. The rows are a plain date, a date with a time, and text in the date
    // and amount columns.
    QCOMPARE(ExportEntries({entry("2026-12-13", "支出", "午饭", "23.50", ""),
                            entry("2026-12-13 08:15:02", "收入", "工资", "-5", ""),
                            entry("不是日期", "支出", "x", "约十元", "")},
                           path, ExportFormat::Xlsx, error),
             ExportResult::Done);
    const QHash<QString, ExportedCell> cells = exportedCells(path);
    QCOMPARE(cells.value("A2").type, QString()); // a number: a date is a number in a date format
    QCOMPARE(cells.value("A2").format, QStringLiteral("yyyy-mm-dd"));
    // The cell stores the date's serial number, not its text.
    QCOMPARE(cells.value("A2").value, QStringLiteral("46369"));
    QCOMPARE(cells.value("A3").type, QString());
    QCOMPARE(cells.value("A3").format, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    // Either a shared string or an inline string counts as a text cell.
    const QStringList textTypes{QStringLiteral("s"), QStringLiteral("inlineStr")};
    QVERIFY(textTypes.contains(cells.value("A4").type));
    QCOMPARE(cells.value("D2").type, QString());
    QCOMPARE(cells.value("D2").format, QStringLiteral("0.00"));
    // 23.50 is stored as the number 23.5; the "0.00" format shows it with two decimals again.
    QCOMPARE(cells.value("D2").value, QStringLiteral("23.5"));
    QCOMPARE(cells.value("D3").type, QString());
    QCOMPARE(cells.value("D3").value, QStringLiteral("-5"));
    QVERIFY(textTypes.contains(cells.value("D4").type));
    QVERIFY(textTypes.contains(cells.value("C2").type));
}

void LedgerDataTest::exportFailureOrCancelLeavesNoFile() {
    QTemporaryDir dir;
    QList<LedgerEntry> many;
    // Enough rows that the callback is called more than once before it cancels at 4000.
    for (int i = 0; i < 10000; ++i)
        many.append(entry("2026-12-13", "支出", "午饭", "23.50", "无"));
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        const QString path = dir.filePath(format == ExportFormat::Csv ? QStringLiteral("old.csv")
                                                                      : QStringLiteral("old.xlsx"));
        QVERIFY(writeBytes(path, "earlier file"));
        QString error;
        // Cancelling must leave the earlier file byte for byte as it was.
        QCOMPARE(ExportEntries(many, path, format, error, [](qint64 done, qint64) { return done < 4000; }),
                 ExportResult::Cancelled);
        QCOMPARE(readBytes(path), QByteArray("earlier file"));

        const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.csv"));
        // The target folder does not exist, so the export fails. The message must say that no file
        // was made.
        QCOMPARE(ExportEntries(many, missing, format, error), ExportResult::Failed);
        QVERIFY(error.contains(QStringLiteral("没有生成任何文件")));
    }
    // Two files: old.csv and old.xlsx. A temporary part file from either format would make this
    // larger.
    QCOMPARE(filesIn(dir.path()).size(), 2); // the two earlier files, and no temporary left behind
}

void LedgerDataTest::readsAPaymentAppBillInGbk() {
    // Six lines before the header, as payment apps write them, in GBK with ￥ amounts.
    const QString text = QStringLiteral(
        "支付宝交易记录明细查询\r\n账号:[someone@example.com]\r\n起始日期:[2026-11-01 00:00:00]    "
        "终止日期:[2026-12-01 00:00:00]\r\n"
        "---------------------------------交易记录明细列表------------------------------------\r\n\r\n共 4 "
        "笔记录\r\n"
        "交易时间,交易对方,商品说明,收/支,金额(元),备注\r\n"
        "2026-11-03 08:15:02,地铁,单程票,支,￥4.00,\r\n"
        "2026/11/05 12:00:00,公司,十一月工资,收,\"￥12,345.60\",按时\r\n"
        "2026年11月6日,余额宝,收益,不计收支,0.52,\r\n"
        "2026-11-07,超市,买菜,支出,约十元,\r\n"
        "------------------------------------------------------------------------------------\r\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alipay.csv"));
    // The bill is written to disk as GB18030 bytes, so the reader has to detect the encoding
    // itself.
    QVERIFY(writeBytes(path, gbk(text)));
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportFile(path, source, error), qPrintable(error));
    QCOMPARE(source.encoding, QStringLiteral("GB18030/GBK"));
    QCOMPARE(source.headerLine, 7);
    const ImportMapping mapping = DetectMapping(source.header);
    QCOMPARE(mapping[columnIndex(LedgerColumn::Reason)], 2); // 商品说明 is listed before 交易对方
    // Column 3 is the income/expense column, so it sets the category.
    QCOMPARE(mapping[columnIndex(LedgerColumn::Category)], 3);
    const ImportPlan plan = PlanImport(source, mapping, {});
    // "支" and "收" become the two ledger kinds, and "不计收支" is kept as it is. The currency sign and
    // thousands separator are dropped and the time part removed. The slash form and the Chinese
    // year-month-day form are also read as dates.
    QCOMPARE(plan.accepted, (QList<LedgerEntry>{entry("2026-11-03", "支出", "单程票", "4.00", ""),
                                                entry("2026-11-05", "收入", "十一月工资", "12345.60", "按时"),
                                                entry("2026-11-06", "不计收支", "收益", "0.52", "")}));
    // Accepted rows keep their line numbers in the file, so they can be shown to the user.
    QCOMPARE(plan.acceptedLines, (QList<int>{8, 9, 10}));
    QCOMPARE(plan.skipped.size(), 2);
    QCOMPARE(plan.skipped[0].line, 11);
    QCOMPARE(plan.skipped[0].reason, QString::fromUtf8(kSkipBadAmount));
    QCOMPARE(plan.skipped[1].line, 12);
    QCOMPARE(plan.skipped[1].reason, QString::fromUtf8(kSkipNoDate));
}

void LedgerDataTest::readsTabSeparatedWithoutCategory() {
    // There is no category column. The third row has a tab inside a quoted reason and a doubled
    // quote inside a quoted remark.
    const QByteArray bytes =
        QStringLiteral("日期\t摘要\t金额\t备注\n2026-12-01\t退款\t15\t\n2026-12-02\t电费\t-¥88.20\t十二月\n"
                       "2026-12-03\t\"带\t制表符\"\t-1\t\"引号\"\"里\"\n")
            .toUtf8();
    ImportSource source;
    QString error;
    // The bytes come with a file name, "bank.tsv"; nothing is read from disk.
    QVERIFY2(ReadImportBytes(bytes, QStringLiteral("bank.tsv"), source, error), qPrintable(error));
    QCOMPARE(source.separator, QChar(u'\t'));
    QCOMPARE(source.encoding, QStringLiteral("UTF-8"));
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), {});
    // Without a category the kind comes from the sign: 15 is income, and -¥88.20 is an expense of
    // 88.20 with the sign and currency sign removed.
    QCOMPARE(plan.accepted, (QList<LedgerEntry>{entry("2026-12-01", "收入", "退款", "15", ""),
                                                entry("2026-12-02", "支出", "电费", "88.20", "十二月"),
                                                entry("2026-12-03", "支出", "带\t制表符", "1", "引号\"里")}));
}

void LedgerDataTest::refusesBadFiles_data() {
    // Each row gives file bytes and a piece of text the error message must contain.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("空的");
    QTest::newRow("only blank lines") << QByteArray("\r\n \r\n") << QStringLiteral("空的");
    // The length 24 is given so the embedded NUL bytes stay in the array.
    QTest::newRow("binary") << QByteArray("SQLite format 3\0\x10\0\x01\x01\0@  ", 24)
                            << QStringLiteral("不是文本文件");
    QTest::newRow("no header") << QStringLiteral("名字,数量\n苹果,3\n").toUtf8()
                               << QStringLiteral("找不到标题行");
    // A header without an amount column does not count as a header at all.
    QTest::newRow("header without amount")
        << QStringLiteral("日期,原因\n2026-1-1,x\n").toUtf8() << QStringLiteral("找不到标题行");
    QTest::newRow("malformed quoting")
        << QStringLiteral("发生时间,金额\n2026-12-01,3\n2026-12-02,\"4\n").toUtf8()
        << QStringLiteral("第 3 行的引号不配对");
}

void LedgerDataTest::refusesBadFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    QVERIFY(writeBytes(path, bytes));
    ImportSource source;
    QString error;
    QVERIFY(!ReadImportFile(path, source, error));
    QVERIFY2(error.contains(says), qPrintable(error));
    // Every refusal must also say that the ledger was not changed.
    QVERIFY(error.contains(QStringLiteral("账本没有改动")));
    // A missing file is refused with its own message.
    QVERIFY(!ReadImportFile(dir.filePath(QStringLiteral("missing.csv")), source, error));
    QVERIFY(error.contains(QStringLiteral("文件不存在")));
}

void LedgerDataTest::refusesFilesAbove200Mb() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // One byte over the import limit.
    QVERIFY(f.resize(kImportMaxBytes + 1)); // sparse: takes no room on the disk
    f.close();
    ImportSource source;
    QString error;
    QVERIFY(!ReadImportFile(path, source, error));
    QVERIFY2(error.contains(QStringLiteral("200 MB")), qPrintable(error));
}

void LedgerDataTest::duplicatesAreCountedNotMatched() {
    // Three equal metro rides in the file, two of them already in the ledger: one is new.
    const QByteArray bytes =
        QStringLiteral("发生时间,收支类别,原因,金额,备注\n"
                       "2026-12-01,支出,地铁,4,\n2026-12-01,支出,地铁,4,\n2026-12-01,支出,地铁,4,\n"
                       "2026-12-01,支出,地铁,4,早\n")
            .toUtf8();
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(bytes, QStringLiteral("x.csv"), source, error));
    const LedgerEntry ride = entry("2026-12-01", "支出", "地铁", "4", "");
    const ImportMapping mapping = DetectMapping(source.header);
    ImportPlan plan = PlanImport(source, mapping, {ride, ride});
    QCOMPARE(plan.accepted, (QList<LedgerEntry>{ride, entry("2026-12-01", "支出", "地铁", "4", "早")}));
    QCOMPARE(plan.acceptedLines, (QList<int>{4, 5}));
    QCOMPARE(plan.skipped.size(), 2);
    QCOMPARE(plan.skipped[0].reason, QString::fromUtf8(kSkipDuplicate));
    // Rows of one file never count against each other.
    plan = PlanImport(source, mapping, {});
    QCOMPARE(plan.accepted.size(), 4);
}

void LedgerDataTest::firstListedHeaderNameWins() {
    // The test trims the names itself before calling DetectMapping. The names are matched to
    // fields through DetectMapping's own list of known names, so column order does not decide.
    const QStringList header{
        QStringLiteral(" 时间 "), QStringLiteral("交易对方"), QStringLiteral("商品"),
        QStringLiteral("类型"),   QStringLiteral("收/支"),    QStringLiteral("金额（元）"),
        QStringLiteral("amount"), QStringLiteral("备注"),     QStringLiteral("交易时间")};
    QStringList trimmed;
    for (const QString& h : header)
        trimmed.append(h.trimmed());
    const ImportMapping mapping = DetectMapping(trimmed);
    // Index 8 wins over index 0, so the full transaction-time name comes before the bare time name
    // in that list. In the same way, column 4 wins over 3, column 2 over 1, and the
    // full-width-parenthesis amount name (column 5) over "amount" (column 6).
    QCOMPARE(mapping[columnIndex(LedgerColumn::Date)], 8);
    QCOMPARE(mapping[columnIndex(LedgerColumn::Category)], 4);
    QCOMPARE(mapping[columnIndex(LedgerColumn::Reason)], 2);
    QCOMPARE(mapping[columnIndex(LedgerColumn::Amount)], 5);
    QCOMPARE(mapping[columnIndex(LedgerColumn::Remark)], 7);
}

void LedgerDataTest::skipsRowsWithTheirReasons() {
    const QByteArray bytes = QStringLiteral("发生时间,收支类别,原因,金额,备注\n"
                                            "2026-12-01,支出,a,1,\n\n,支出,b,2,\n2026-12-02,支出,c,一块,\n"
                                            "2026-12-03,支出,'=x,-,\n2026-12-04,收,d,1\n")
                                 .toUtf8();
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(bytes, QStringLiteral("x.csv"), source, error));
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), {});
    QCOMPARE(plan.acceptedLines, (QList<int>{2, 7}));
    QCOMPARE(plan.accepted[1], entry("2026-12-04", "收入", "d", "1", "")); // a short row lacks its remark
    QCOMPARE(plan.skipped.size(), 4);
    const QList<int> lines{3, 4, 5, 6};
    const QStringList reasons{QString::fromUtf8(kSkipEmptyLine), QString::fromUtf8(kSkipNoDate),
                              QString::fromUtf8(kSkipBadAmount), QString::fromUtf8(kSkipBadAmount)};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(plan.skipped[i].line, lines[i]);
        QCOMPARE(plan.skipped[i].reason, reasons[i]);
    }
}

void LedgerDataTest::appendEntriesAddsAllInOrder() {
    QTemporaryDir dir;
    const QString path = makeLedger(dir.path(), {entry("2026-01-01", "收入", "a", "1", "")});
    Ledger ledger(KeyCost::FastForTests);
    QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
    // The list is appended after the existing entry, in order.
    QCOMPARE(ledger.append(awkwardEntries()), LedgerStatus::Ok);
    const QList<LedgerEntry> all = ledger.entries();
    QCOMPARE(all.size(), 1 + awkwardEntries().size());
    QCOMPARE(all.mid(1), awkwardEntries());
}

void LedgerDataTest::restoreReplacesTheLedgerAndKeepsABackup() {
    QTemporaryDir dir;
    const QString dateFolder = dir.filePath(QStringLiteral("date"));
    const QString ledger = makeLedger(dateFolder, {entry("2026-01-01", "收入", "now", "1", "")});
    QTemporaryDir other;
    const QString copy = makeLedger(other.path(), awkwardEntries());

    RestoreScene s(dir.path());
    // The engine holds the current ledger open, as the application does before a restore.
    QVERIFY(s.engine.openFile(ledger, QString()));
    QVERIFY2(s.restore(copy, QString()), qPrintable(s.error));
    // After the restore the engine still has a ledger open, and it now holds the copy's entries.
    QVERIFY(s.engine.isOpen());
    QCOMPARE(s.ledger.entries(), awkwardEntries());
    QVERIFY(!s.ledger.backupTaken()); // the restored ledger gets its own copy at its first change

    const QList<BackupCopy> backups = ListBackups(ledger);
    QCOMPARE(backups.size(), 1);
    // The single backup is the replaced ledger, holding its one entry.
    QCOMPARE(backups[0].entryCount, 1);
    QVERIFY(!backups[0].isProtected);
    QCOMPARE(backups[0].taken, s.toolkit.now);
    // Nothing else is left beside the ledger.
    QCOMPARE(filesIn(dateFolder), QStringList{QStringLiteral("savedat.edb")});

    // The backup restores the ledger as it was.
    s.toolkit.now = s.toolkit.now.addSecs(60);
    // The clock moves 60 seconds so the second backup gets a different time. Restoring the backup
    // itself is an ordinary restore and makes a backup of the awkward-entry ledger.
    QVERIFY2(s.restore(backups[0].path, QString()), qPrintable(s.error));
    QCOMPARE(s.ledger.entries(), (QList<LedgerEntry>{entry("2026-01-01", "收入", "now", "1", "")}));
    const QList<BackupCopy> after = ListBackups(ledger);
    QCOMPARE(after.size(), 2);
    QCOMPARE(after[0].entryCount, awkwardEntries().size()); // newest first
}

void LedgerDataTest::restoreOfAProtectedCopyTakesItsPassword() {
    QTemporaryDir dir;
    const QString dateFolder = dir.filePath(QStringLiteral("date"));
    const QString ledger = makeLedger(dateFolder, {entry("2026-01-01", "收入", "清文", "1", "")});
    QTemporaryDir other;
    const QString copy = makeLedger(other.path(), awkwardEntries(), QStringLiteral("新密码"));

    RestoreScene s(dir.path());
    QVERIFY(s.engine.openFile(ledger, QString()));
    QVERIFY2(s.restore(copy, QStringLiteral("新密码")), qPrintable(s.error));
    QCOMPARE(s.state.ledgerPassword, QStringLiteral("新密码"));
    // Either the file shows as protected or the engine holds it open; once it is closed it must
    // show as protected.
    QVERIFY(s.engine.isProtected(ledger) || s.engine.isOpen());
    s.engine.closeAllFiles();
    QVERIFY(s.engine.isProtected(ledger));
    // The restored ledger opens with the copy's password.
    QVERIFY(s.engine.openFile(ledger, QStringLiteral("新密码")));
    QCOMPARE(s.ledger.entries(), awkwardEntries());
    // The replaced ledger is the user's data: kept as it was, in the clear, apart from the backups.
    const QList<BackupCopy> backups = ListBackups(ledger);
    QCOMPARE(backups.size(), 1);
    QVERIFY(backups[0].beforeRestore);
    QVERIFY(!backups[0].isProtected);
    QCOMPARE(backups[0].entryCount, 1);
}

void LedgerDataTest::restoreRefusesWrongPasswordAndDamagedCopies() {
    QTemporaryDir dir;
    const QString dateFolder = dir.filePath(QStringLiteral("date"));
    const QList<LedgerEntry> before{entry("2026-01-01", "收入", "keep", "1", "")};
    const QString ledger = makeLedger(dateFolder, before);
    QTemporaryDir other;
    // A password-protected copy, kept in its own subfolder.
    const QString locked =
        makeLedger(other.filePath(QStringLiteral("a")), awkwardEntries(), QStringLiteral("pw"));
    const QString damaged = other.filePath(QStringLiteral("damaged.edb"));
    // The QByteArray is built from a C string, so only the text before the NUL is written.
    QVERIFY(writeBytes(damaged, "SQLite format 3\0 but nothing after it"));

    RestoreScene s(dir.path());
    QVERIFY(s.engine.openFile(ledger, QString()));
    QVERIFY(!s.restore(locked, QStringLiteral("wrong")));
    QVERIFY2(s.error.contains(QStringLiteral("密码不正确")), qPrintable(s.error));
    QVERIFY(!s.restore(damaged, QString()));
    QVERIFY2(s.error.contains(QStringLiteral("账本没有改动")), qPrintable(s.error));
    // Restoring the ledger that is currently open is refused.
    QVERIFY(!s.restore(ledger, QString()));
    QVERIFY2(s.error.contains(QStringLiteral("当前正在使用")), qPrintable(s.error));
    // After all three refusals the original ledger is still open and unchanged. No backup was made
    // and no message was shown through the toolkit.
    QVERIFY(s.engine.isOpen());
    QCOMPARE(s.ledger.entries(), before);
    QVERIFY(ListBackups(ledger).isEmpty());
    QVERIFY(s.toolkit.shown.isEmpty());
}

void LedgerDataTest::exportsAreTheOwnersOnly_data() {
    QTest::addColumn<QString>("name");
    // Permissions are octal. A new export gets 0600 even though the umask alone would give 0644.
    // An existing file keeps its mode, 0600 or 0640.
    QTest::addColumn<int>("existingMode"); // of a file already at the target; 0: none
    QTest::addColumn<int>("expectedMode");
    for (const char* name : {"out.csv", "out.xlsx"}) {
        QTest::addRow("%s, new", name) << QString::fromLatin1(name) << 0 << 0600;
        QTest::addRow("%s, over 0600", name) << QString::fromLatin1(name) << 0600 << 0600;
        QTest::addRow("%s, over 0640", name) << QString::fromLatin1(name) << 0640 << 0640;
    }
}

void LedgerDataTest::exportsAreTheOwnersOnly() {
    QFETCH(QString, name);
    QFETCH(int, existingMode);
    QFETCH(int, expectedMode);
    // With umask 022 a plain creation would give 0644, so a 0600 result must come from the export
    // itself.
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // A part file a killed export left behind, and one of another name that is not its own.
    const QString stale = dir.filePath(QLatin1Char('.') + name + QStringLiteral(".zz9.part"));
    const QString foreign = dir.filePath(QStringLiteral(".other.csv.zz9.part"));
    QVERIFY(writeBytes(stale, "clear half") && writeBytes(foreign, "x"));
    if (existingMode) {
        QVERIFY(writeBytes(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
    }
    ExportFormat format;
    QVERIFY(ExportFormatForPath(path, format));
    QList<LedgerEntry> entries;
    // 2500 copies of the eight awkward entries give 20000 rows, so the callback runs while the
    // part file still exists.
    for (int i = 0; i < 2500; ++i)
        entries += awkwardEntries();
    QString error;
    QStringList partModes; // of the part file while it is being written
    const ExportResult result = ExportEntries(entries, path, format, error, [&](qint64, qint64) {
        for (const QString& f : filesIn(dir.path()))
            if (f.startsWith(QLatin1Char('.') + name) && f != QFileInfo(stale).fileName()) {
                struct stat st {};
                ::stat(QFile::encodeName(dir.filePath(f)).constData(), &st);
                // Only the permission bits are kept, written in octal to compare with the expected
                // mode.
                partModes << QString::number(st.st_mode & 0777, 8);
            }
        return true;
    });
    ::umask(oldMask);
    QCOMPARE(result, ExportResult::Done);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), expectedMode);
    QVERIFY(!partModes.isEmpty());
    for (const QString& mode : partModes)
        QCOMPARE(mode, QString::number(expectedMode, 8));
    // The export removes the stale part file of its own name and leaves the foreign one.
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(foreign));
    QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral(".other.csv.zz9.part"), name}));
}

void LedgerDataTest::exportThroughALinkWritesItsTarget_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("csv") << QStringLiteral("out.csv");
    QTest::newRow("xlsx") << QStringLiteral("out.xlsx");
}

void LedgerDataTest::exportThroughALinkWritesItsTarget() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
    const QString target = dir.filePath(QStringLiteral("real/") + name);
    const QString link = dir.filePath(name);
    QVERIFY(writeBytes(target, "old"));
    // The link is relative, pointing to real/ next to it.
    QVERIFY(QFile::link(QStringLiteral("real/") + name, link));
    ExportFormat format;
    QVERIFY(ExportFormatForPath(link, format));
    QString error;
    QCOMPARE(ExportEntries(awkwardEntries(), link, format, error), ExportResult::Done);
    // The link is still a link after the export, and the new content is in its target.
    QVERIFY(QFileInfo(link).isSymLink());
    // symLinkTarget gives an absolute path, so it can be compared with target.
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    // More than 100 bytes means the three-byte "old" content was replaced.
    QVERIFY(readBytes(target).size() > 100);
    // No part file is left in either folder.
    QCOMPARE(filesIn(dir.path()), QStringList{name});
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("real"))), QStringList{name});
}

// Runs the tests without a GUI application. The .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(LedgerDataTest)
#include "test_ledger_data.moc"
