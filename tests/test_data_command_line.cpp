// The data commands end to end: the real program, started through QProcess without a display.
#include "ledger/book/ledger_entry.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/book/ledger.h"
#include "ledger/book/money.h"
#include "tests/support/program_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

using Run = ProgramRun;

// Returns the whole file, or an empty array when it cannot be opened, so an export that never
// appeared compares unequal to a non-empty source instead of stopping the test.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Four entries chosen to strain the CSV path: a reason with a comma and quotes, a remark with CRLF
// inside it, a character outside the Basic Multilingual Plane, an amount with leading zeros kept
// as text, an empty remark, and text starting with = and @. The last two entries are identical,
// and both are expected to survive a round trip (4 imported, 0 skipped).
QList<LedgerEntry> sampleEntries() {
    // Builds an entry from UTF-8 literals, so the Chinese text and the four-byte character reach
    // LedgerEntry unchanged.
    const auto e = [](const char* d, const char* c, const char* r, const char* a, const char* m) {
        return LedgerEntry{QString::fromUtf8(d), QString::fromUtf8(c), QString::fromUtf8(r),
                           QString::fromUtf8(a), QString::fromUtf8(m)};
    };
    return {e("2026-01-02", "支出", "午饭, \"套餐\"", "23.50", "多行\r\n备注"),
            e("2026-01-03", "收入", "𠀀", "0012.50", ""), e("2026-01-04", "支出", "=1+1", "-5", "@x"),
            e("2026-01-04", "支出", "=1+1", "-5", "@x")};
}

} // namespace

// Drives the real executable as a separate process and judges it only by exit code, stdout (out),
// stderr (err) and the files it leaves. Each test gets its own temporary folder from init(), so
// the ledger at date/savedat.edb starts out absent unless a test makes it first.
class DataCommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before every test function, so no test sees another's ledger or output
    // files.
    void init();
    void importThenExportGivesTheSameFile();
    void protectedLedgerNeedsThePasswordOnStdin();
    void missingFileAndWrongUseFail_data();
    void missingFileAndWrongUseFail();
    void refusesWhileAWindowHasTheLedger();
    void passwordWithANulByteIsRefused();
    void dateFolderIsTheOwnersOnly();
    void billRowsSkippedByDefaultAreTakenOnRequest();
    void statementIsReadAsTheCardNamed();
    void billCategoriesBecomeRulesWithYes();
    void dryRunCountsRowsOffTheBalance();
    void plainTableThatReadsWrongNeedsYes();
    void rowsInAnotherCurrencyAreLeftOut();

private:
    // The bytes in input are handed to RunProgramCommand with the arguments; the tests that pass
    // them use them as the password read under --password-stdin.
    Run run(const QStringList& arguments, const QByteArray& input = {});
    // The ledger the program uses, under the test folder; tests check whether it exists to tell
    // whether a command wrote anything.
    QString ledger() const { return QDir(m_dir->path()).filePath(QStringLiteral("date/savedat.edb")); }
    QString file(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    // The file written beside the program with text in UTF-8; its path.
    QString written(const QString& name, const QString& text) const {
        // Returns an empty QString when the file cannot be opened or written, and the file's path
        // otherwise.
        QFile out(file(name));
        return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) >= 0 ? out.fileName() : QString();
    }
    void makeProtectedLedger(const QString& password);

    // Replaced in each init(); the unique_ptr deletes the previous QTemporaryDir, which removes
    // that folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
};

void DataCommandLineTest::init() {
    // A copy of the program in its own folder, so its ledger (beside the program) is the test's.
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = file(QStringLiteral("orvandel"));
    // The copy is given the owner's execute bit explicitly, so it can be started whatever
    // permissions QFile::copy left on it.
    QVERIFY(QFile::copy(QStringLiteral(ORVANDEL_EXECUTABLE), m_program));
    QVERIFY(QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner));
}

Run DataCommandLineTest::run(const QStringList& arguments, const QByteArray& input) {
    return RunProgramCommand(m_program, m_dir->path(), arguments, input);
}

// Builds the ledger in this process with the fast key cost, fills it with sampleEntries, and then
// sets a password where there was none (empty old password). The ledger is closed before
// returning, because refusesWhileAWindowHasTheLedger shows the command refusing while another
// Ledger holds the file open.
void DataCommandLineTest::makeProtectedLedger(const QString& password) {
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.create(ledger()), LedgerStatus::Ok);
    QCOMPARE(book.append(sampleEntries()), LedgerStatus::Ok);
    QCOMPARE(book.changePassword(QString(), password), Ledger::PasswordResult::Set);
    book.close();
}

// Round trip: sampleEntries written by the export library, imported by the command, exported again
// by the command, and expected to be byte-for-byte the source.
void DataCommandLineTest::importThenExportGivesTheSameFile() {
    const QString source = file(QStringLiteral("source.csv"));
    QString error;
    QCOMPARE(ExportEntries(sampleEntries(), source, ExportFormat::Csv, error), ExportResult::Done);

    // A dry run lists what it would do and creates nothing.
    Run r = run({QStringLiteral("--import"), source});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("将导入 4 条，跳过 0 条")), qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("导入 第 2 行")));
    QVERIFY(!QFile::exists(ledger()));

    // With --yes the import creates the ledger, since none existed before.
    r = run({QStringLiteral("--import"), source, QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("已导入 4 条，跳过 0 条")), qPrintable(r.err));
    QVERIFY(QFile::exists(ledger()));

    // The same bill once more adds nothing; the dry run says why.
    r = run({QStringLiteral("--import"), source});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("跳过 第 5 行：与已有账目重复")));

    const QString exported = file(QStringLiteral("exported.csv"));
    r = run({QStringLiteral("--export"), exported});
    QCOMPARE(r.exitCode, 0);
    // Byte equality holds only if the command writes the same quoting, line endings and text as
    // ExportEntries, including the fields with commas, quotes and CRLF.
    QCOMPARE(readBytes(exported), readBytes(source));

    const QString workbook = file(QStringLiteral("exported.xlsx"));
    r = run({QStringLiteral("--export"), workbook});
    QCOMPARE(r.exitCode, 0);
    // The format follows the .xlsx extension; an xlsx workbook is a zip package, whose files begin
    // with "PK".
    QVERIFY(readBytes(workbook).startsWith("PK"));

    // The import set no password, so the ledger stays unprotected and opens with an empty one. The
    // entries compare equal to sampleEntries in order, including both copies of the duplicated
    // row.
    QVERIFY(!Ledger::isProtected(ledger()));
    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    QCOMPARE(book.entries(), sampleEntries());
}

void DataCommandLineTest::protectedLedgerNeedsThePasswordOnStdin() {
    makeProtectedLedger(QStringLiteral("密码 pw"));
    const QString out = file(QStringLiteral("out.csv"));
    // Without --password-stdin the command fails on a protected ledger, and stderr names the
    // option to use.
    Run r = run({QStringLiteral("--export"), out});
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(QStringLiteral("--password-stdin")), qPrintable(r.err));

    // A wrong password fails with 密码错误 ("wrong password"), and no output file is created.
    r = run({QStringLiteral("--export"), out, QStringLiteral("--password-stdin")}, "wrong\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(QStringLiteral("密码错误")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));

    // The right password followed by CRLF succeeds, so the trailing \r\n is not taken as part of
    // the password.
    r = run({QStringLiteral("--export"), out, QStringLiteral("--password-stdin")},
            QStringLiteral("密码 pw\r\n").toUtf8());
    QCOMPARE(r.exitCode, 0);
    // The exported bytes still contain the four-byte character, which shows it came through the
    // decrypted ledger and the CSV writer intact.
    QVERIFY(readBytes(out).contains(QStringLiteral("𠀀").toUtf8()));

    // Reading the export back into the same ledger imports 0 and skips 4, because each row, the
    // duplicated pair included, already matches an entry. A plain LF line ending is accepted here
    // as well.
    r = run({QStringLiteral("--import"), out, QStringLiteral("--yes"), QStringLiteral("--password-stdin")},
            QStringLiteral("密码 pw\n").toUtf8());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("已导入 0 条，跳过 4 条")), qPrintable(r.err));
}

// Columns: the arguments, the expected exit code, and text that stderr must contain. Rows
// expecting 1 are failures met while running (missing input file, missing output folder). Rows
// expecting 2 are wrong use: an unknown extension, no file name, an unknown option, an option
// given with the wrong command or with a value, and both commands at once.
void DataCommandLineTest::missingFileAndWrongUseFail_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing import file")
        << QStringList{"--import", "missing.csv", "--yes"} << 1 << "文件不存在";
    QTest::newRow("missing dry-run file") << QStringList{"--import", "missing.csv"} << 1 << "文件不存在";
    QTest::newRow("export into no folder")
        << QStringList{"--export", "no/such/out.csv"} << 1 << "文件夹不存在";
    // .txt is not a known format; the message is expected to name .xlsx among the accepted ones.
    QTest::newRow("unknown format") << QStringList{"--export", "out.txt"} << 2 << ".xlsx";
    QTest::newRow("no file name") << QStringList{"--import"} << 2 << "文件名";
    QTest::newRow("unknown option") << QStringList{"--export", "a.csv", "--force"} << 2 << "--force";
    QTest::newRow("--with-neutral without --import")
        << QStringList{"--with-neutral"} << 2 << "--with-neutral";
    QTest::newRow("--with-likely-duplicates with --export")
        << QStringList{"--export", "b.csv", "--with-likely-duplicates"} << 2 << "--with-likely-duplicates";
    QTest::newRow("--statement with a card of its own")
        << QStringList{"--import", "a.csv", "--statement=prepaid"} << 2 << "--statement";
    QTest::newRow("both commands") << QStringList{"--import", "a.csv", "--export", "b.csv"} << 2
                                   << "不能同时";
}

void DataCommandLineTest::missingFileAndWrongUseFail() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // Each case runs without stdin input, so none of them reaches a password prompt.
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    QCOMPARE(r.err.count(u'\n'), 1); // one line
    // Rows without --export must leave no ledger behind, even the dry-run row whose input file is
    // missing.
    if (!arguments.contains(QStringLiteral("--export")))
        QVERIFY(!QFile::exists(ledger()));
}

void DataCommandLineTest::refusesWhileAWindowHasTheLedger() {
    // The Ledger named window is opened in this test process and stays open for the whole run.
    // While it is open, the command is expected to refuse even with the right password, say
    // 正被打开的程序窗口使用 ("in use by an open program window"), and write no output file.
    makeProtectedLedger(QStringLiteral("pw"));
    Ledger window(KeyCost::FastForTests);
    QCOMPARE(window.open(ledger(), QStringLiteral("pw")), LedgerStatus::Ok);
    const Run r =
        run({QStringLiteral("--export"), file(QStringLiteral("out.csv")), QStringLiteral("--password-stdin")},
            "pw\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(QStringLiteral("正被打开的程序窗口使用")), qPrintable(r.err));
    QVERIFY(!QFile::exists(file(QStringLiteral("out.csv"))));
}

void DataCommandLineTest::passwordWithANulByteIsRefused() {
    // Cut at the NUL, the password would be "ab", which opens this ledger.
    makeProtectedLedger(QStringLiteral("ab"));
    const QString out = file(QStringLiteral("out.csv"));
    // The length 6 is given explicitly, because a plain string literal would stop at the NUL and
    // the test would then send "ab" alone.
    const Run r = run({QStringLiteral("--export"), out, QStringLiteral("--password-stdin")},
                      QByteArray("ab\0cd\n", 6));
    // Exit code 1 and a message naming 空字符 ("NUL character"), rather than opening the ledger with
    // the part before the NUL.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("空字符")), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

void DataCommandLineTest::dateFolderIsTheOwnersOnly() {
    // With a umask of 022, folders would come out 0755 and files 0644. The test expects 0700 and
    // 0600, so the program has to set these modes itself. The umask is process-wide and inherited
    // by the child, and it is put back straight after the run.
    const mode_t oldMask = ::umask(022);
    // No ledger exists here, yet the export is expected to succeed and the date folder to exist
    // afterwards.
    const Run r = run({QStringLiteral("--export"), file(QStringLiteral("out.csv"))});
    ::umask(oldMask);
    QCOMPARE(r.exitCode, 0);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(ledger()).absolutePath()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(::stat(QFile::encodeName(file(QStringLiteral("out.csv"))).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void DataCommandLineTest::billRowsSkippedByDefaultAreTakenOnRequest() {
    // The rent typed by hand, and a 支付宝 bill with the same rent, a move into 余额宝 and a meal.
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    {
        // The Ledger is scoped so it is destroyed, releasing the file, before the program is
        // started.
        Ledger book(KeyCost::FastForTests);
        QCOMPARE(book.create(ledger()), LedgerStatus::Ok);
        QCOMPARE(book.append(LedgerEntry{QStringLiteral("2026-12-01"), QStringLiteral("支出"), QStringLiteral("房租"),
                                         QStringLiteral("2500"), QString()}),
                 LedgerStatus::Ok);
    }
    const QString bill = file(QStringLiteral("alipay.csv"));
    QFile out(bill);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,"
                             "商家订单号,备注,\n"
                             "2026-12-01 20:00:00,住房,房东,,转账,支出,2500.00,余额宝,交易成功,A1\t,,,\n"
                             "2026-12-02 08:00:00,投资理财,余额宝,,余额宝-转入,不计收支,500.00,余额宝,交易成功,A2\t,,,\n"
                             "2026-12-03 12:00:00,餐饮美食,面馆,,牛肉面,支出,18.00,余额宝,交易成功,A3\t,,,\n")
                  .toUtf8());
    out.close();

    Run r = run({QStringLiteral("--import"), bill});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("识别为支付宝账单")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("跳过 第 2 行：可能与已有账目重复：2026-12-01 支出 房租 2500")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("跳过 第 3 行：不计收支")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("导入 第 4 行：2026-12-03 支出 面馆 18.00 牛肉面")));
    QVERIFY2(r.err.contains(QStringLiteral("将导入 1 条，跳过 2 条")), qPrintable(r.err));

    // By default --yes takes only the meal, and both loosely matching rows stay out.
    r = run({QStringLiteral("--import"), bill, QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("已导入 1 条，跳过 2 条")), qPrintable(r.err));

    // Both opt-in flags: the meal is now an exact duplicate (1 skipped), and the rent and the move
    // into 余额宝 go in (2 imported).
    r = run({QStringLiteral("--import"), bill, QStringLiteral("--with-neutral"),
             QStringLiteral("--with-likely-duplicates"), QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("已导入 2 条，跳过 1 条")), qPrintable(r.err));

    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    const QList<LedgerEntry> entries = book.entries();
    // Four entries: the typed rent, the meal, then the bill's rent and the neutral move in file
    // order. The bill's rent keeps its own text "2500.00", unlike the typed "2500".
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[3].category, QStringLiteral("不计收支"));
    QCOMPARE(entries[2].amount, QStringLiteral("2500.00"));
}

void DataCommandLineTest::billCategoriesBecomeRulesWithYes() {
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    {
        Ledger book(KeyCost::FastForTests);
        QCOMPARE(book.create(ledger()), LedgerStatus::Ok);
        book.close();
        // The ledger is closed and reopened, so setupAvailable and setup() are read from what was
        // stored in the file.
        QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
        if (!book.setupAvailable() || book.setup().categories.isEmpty())
            QSKIP("this build does not keep the categories in the ledger file yet");
    }
    const QString bill = file(QStringLiteral("alipay.csv"));
    QFile out(bill);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,"
                             "商家订单号,备注,\n"
                             "2026-12-03 12:00:00,餐饮美食,面馆,,牛肉面,支出,18.00,余额宝,交易成功,A3\t,,,\n"
                             "2026-12-04 12:00:00,其他,小店,,杂物,支出,3.00,余额宝,交易成功,A4\t,,,\n")
                  .toUtf8());
    out.close();
    // The dry run shows each row's category as it will be, and writes no rule.
    Run r = run({QStringLiteral("--import"), bill});
    // The bill's 餐饮美食 is expected to map to the ledger category 餐饮, and 其他 to 未分类 (uncategorised).
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("导入 第 2 行：2026-12-03 支出 面馆 18.00 牛肉面（分类：餐饮）")),
             qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("（分类：未分类）")), qPrintable(r.out));
    r = run({QStringLiteral("--import"), bill, QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);

    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    // After --yes exactly one rule exists, keyed on the counterparty 面馆; the 其他 row produces none.
    // The first entry resolves through that category to 餐饮.
    QCOMPARE(book.count(), 2);
    QCOMPARE(book.setup().rules.size(), 1);
    QCOMPARE(book.setup().rules.first().text, QStringLiteral("面馆"));
    QCOMPARE(book.setup().categoryPath(book.categoryOf(book.entries().first())), QStringLiteral("餐饮"));
}

void DataCommandLineTest::statementIsReadAsTheCardNamed() {
    // Neither a title nor a posting date says which card this is: it reads as a debit account.
    const QString statement = file(QStringLiteral("statement.csv"));
    QFile out(statement);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("交易日期,交易金额,摘要,对方户名\n2024-01-02,100.00,消费,超市\n"
                             "2024-01-03,-30.00,退货,超市\n2024-01-04,-500.00,还款,\n")
                  .toUtf8());
    out.close();

    // As a debit account, +100.00 is read as income (收入) with 超市 as the reason. The -500.00 row
    // with no counterparty is skipped as 不计收支.
    Run r = run({QStringLiteral("--import"), statement});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("识别为储蓄卡对账单")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("导入 第 2 行：2024-01-02 收入 超市 100.00 消费")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("跳过 第 4 行：不计收支")), qPrintable(r.out));

    // --statement is accepted both with its value as the next argument and, below, as
    // --statement=credit.
    r = run({QStringLiteral("--import"), statement, QStringLiteral("--statement"), QStringLiteral("credit")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("识别为信用卡对账单")), qPrintable(r.out));
    // On a card the 30.00 back is a refund, taken off the purchase at the same shop.
    QVERIFY2(r.out.contains(QStringLiteral("导入 第 2 行：2024-01-02 支出 超市 70.00 消费")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("跳过 第 3 行：退款已抵扣")), qPrintable(r.out));

    r = run({QStringLiteral("--import"), statement, QStringLiteral("--statement=credit"), QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    // The sum covers every entry regardless of category; 70.00 means the refund was folded in and
    // the repayment added nothing.
    MoneySum expense;
    for (const LedgerEntry& e : book.entries())
        expense.add(e.amount);
    QCOMPARE(expense.toText(), QStringLiteral("70.00")); // 100 spent, 30 back, the repayment left out
    book.close();

    // Only a statement can be read as a card's.
    const QString plain = file(QStringLiteral("plain.csv"));
    QFile table(plain);
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(QStringLiteral("日期,摘要,金额\n2024-01-02,午饭,-20\n").toUtf8());
    table.close();
    // A table without a statement's columns, forced to be read as a card, is refused as wrong use
    // (exit 2) with 不像银行对账单 ("does not look like a bank statement").
    r = run({QStringLiteral("--import"), plain, QStringLiteral("--statement"), QStringLiteral("debit"),
             QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("不像银行对账单")), qPrintable(r.err));
}

// The dry run says how many rows the statement's own balances contradict, and which.
void DataCommandLineTest::dryRunCountsRowsOffTheBalance() {
    const QString statement = file(QStringLiteral("statement.csv"));
    QFile out(statement);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("交易日期,交易金额,余额,摘要,对方户名\n2024-01-02,100.00,100.00,转账,张三\n"
                             "2024-01-03,30.00,70.00,消费,超市\n2024-01-04,-20.00,50.00,消费,面馆\n"
                             "2024-01-05,5,40.00,消费,书店\n")
                  .toUtf8());
    out.close();
    Run r = run({QStringLiteral("--import"), statement});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("有 2 行的余额不等于上一行的余额加本行金额（第 3、5 行）")), qPrintable(r.out));
    // Reporting the mismatches is only a notice: the dry run still writes nothing.
    QVERIFY(!QFile::exists(ledger()));
}

// A plain table with rows it cannot read: the dry run says how many and which, and writes nothing; with
// --yes the rows that read are imported, and the others named again.
void DataCommandLineTest::plainTableThatReadsWrongNeedsYes() {
    const QString table = written(QStringLiteral("table.csv"),
                                  QStringLiteral("日期,收支,金额,备注\n2024-01-02,支出,12.00,\n2024-01-03,转账,5.00,\n"
                                                 "2024-01-04,支出,十二元,\n"));
    Run r = run({QStringLiteral("--import"), table});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("有 2 行读不出金额或收支（第 3、4 行），这些行不会导入。")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("将导入 1 条，跳过 2 条（未改动账本；加上 --yes 才会导入）。")),
             qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("跳过 第 3 行：收支类别“转账”不是收入或支出")), qPrintable(r.out));
    QVERIFY(!QFile::exists(ledger()));

    r = run({QStringLiteral("--import"), table, QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("已导入 1 条，跳过 2 条。")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("有 2 行读不出金额或收支")), qPrintable(r.err));
    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    // The one imported entry keeps "12.00" as written, and its reason and remark are empty because
    // the table has no reason column and the 备注 (remark) column is empty.
    QCOMPARE(book.entries(), (QList<LedgerEntry>{{"2024-01-02", "支出", "", "12.00", ""}}));
}

// A card's purchase in dollars with nothing in yuan beside it is never imported as yuan; the
// totals line says it was left out.
void DataCommandLineTest::rowsInAnotherCurrencyAreLeftOut() {
    // A title line comes before the header. The second purchase is in USD with an empty 入账金额
    // (amount posted) column, so no yuan amount exists for it.
    const QString statement = written(QStringLiteral("statement.csv"),
                                      QStringLiteral("交通银行信用卡电子账单\n交易日期,记账日期,交易说明,交易金额,入账金额\n"
                                                     "2024-01-03,2024-01-04,消费 星巴克,CNY 36.00,CNY 36.00\n"
                                                     "2024-01-21,2024-01-22,消费 HOTEL,USD 50.00,\n"));
    Run r = run({QStringLiteral("--import"), statement, QStringLiteral("--yes")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("另有 1 条外币记录未导入。")), qPrintable(r.err));
    // The foreign-currency row counts among the skipped rows as well as getting its own line on
    // stderr.
    QVERIFY2(r.err.contains(QStringLiteral("已导入 1 条，跳过 1 条。")), qPrintable(r.err));
    Ledger book(KeyCost::FastForTests);
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    QCOMPARE(book.count(), 1);
}

// No QApplication or display is needed, since the test only starts processes and reads files.
QTEST_GUILESS_MAIN(DataCommandLineTest)
#include "test_data_command_line.moc"
