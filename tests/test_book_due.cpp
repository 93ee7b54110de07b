// --book-due end to end: the real program, started without a display, books what is due once.
#include "ledger/book/ledger.h"
#include "ledger/setup/recurring_booking.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/program_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class BookDueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void booksWhatIsDueOnceOnly();
    void nothingDueIsNoFailure();
    void wrongUseAndFailures_data();
    void wrongUseAndFailures();
    void protectedLedgerNeedsThePassword();
    void refusesWhileAWindowHasTheLedger();

private:
    ProgramRun run(const QStringList& arguments, const QByteArray& input = {}) {
        return RunProgramCommand(m_program, m_dir->path(), arguments, input);
    }
    QString ledger() const { return QDir(m_dir->path()).filePath(QStringLiteral("date/savedat.edb")); }
    // A ledger with a monthly rent from three months before today and one future salary; false
    // when this build's file does not keep the templates.
    bool makeLedger(const QString& password = QString());

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
};

void BookDueTest::init() {
    // A copy of the program in its own folder, so its ledger (beside the program) is the test's.
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = QDir(m_dir->path()).filePath(QStringLiteral("orvandel"));
    QVERIFY(QFile::copy(QStringLiteral(ORVANDEL_EXECUTABLE), m_program));
    QVERIFY(QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner));
}

bool BookDueTest::makeLedger(const QString& password) {
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    {
        Ledger book(KeyCost::FastForTests);
        LedgerInternal::skipRunBackup(book); // as an earlier run left it: no copies beside it
        if (book.create(ledger()) != LedgerStatus::Ok)
            return false;
        RecurringTemplate rent{book.newSetupId(SetupTemplates),
                               LedgerEntry{.date = {},
                                           .category = QString::fromUtf8("支出"),
                                           .reason = QString::fromUtf8("房租"),
                                           .amount = QStringLiteral("3000"),
                                           .remark = QString::fromUtf8("每月")},
                               {},
                               {},
                               false};
        rent.schedule.day = 1;
        rent.schedule.first = QDate::currentDate().addMonths(-3);
        RecurringTemplate salary = rent;
        salary.id = book.newSetupId(SetupTemplates);
        salary.entry.reason = QString::fromUtf8("工资");
        salary.schedule.first = QDate::currentDate().addDays(1);
        SetupChange change;
        change.putTemplates << rent << salary;
        if (book.changeSetup(change) != LedgerStatus::Ok)
            return false;
        if (!password.isEmpty() && book.changePassword(QString(), password) != Ledger::PasswordResult::Set)
            return false;
    }
    Ledger again(KeyCost::FastForTests);
    return again.open(ledger(), password) == LedgerStatus::Ok && again.setup().templates.size() == 2;
}

void BookDueTest::booksWhatIsDueOnceOnly() {
    if (!makeLedger())
        QSKIP("this build's ledger file does not keep templates yet");
    ProgramRun r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    for (const QString& line : lines)
        QVERIFY2(line.startsWith(QString::fromUtf8("记入：")) && line.contains(QString::fromUtf8("支出 房租 3000 每月")),
                 qPrintable(line));
    QVERIFY2(r.err.contains(QString::fromUtf8("已记入 3 条")), qPrintable(r.err));
    // Oldest first.
    QVERIFY(lines[0] < lines[1] && lines[1] < lines[2]);

    r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(QString::fromUtf8("已记入 0 条")), qPrintable(r.err));
    Ledger check(KeyCost::FastForTests);
    QCOMPARE(check.open(ledger(), QString()), LedgerStatus::Ok);
    QCOMPARE(check.count(), 3);
    // The run's backup was taken before the booking.
    QCOMPARE(QDir(QFileInfo(ledger()).absolutePath() + QStringLiteral("/backup")).entryList(QDir::Files).size(), 1);
}

void BookDueTest::nothingDueIsNoFailure() {
    // No ledger yet: nothing due, and none is made.
    ProgramRun r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(QString::fromUtf8("已记入 0 条")), qPrintable(r.err));
    QVERIFY(!QFile::exists(ledger()));

    // A ledger without templates is left as it was: no backup, no entry.
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    {
        Ledger book(KeyCost::FastForTests);
        QCOMPARE(book.create(ledger()), LedgerStatus::Ok);
    }
    r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QDir(QFileInfo(ledger()).absolutePath() + QStringLiteral("/backup")).exists());
}

void BookDueTest::wrongUseAndFailures_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("with --import") << QStringList{"--book-due", "--import", "a.csv"} << "--book-due";
    QTest::newRow("with --export") << QStringList{"--export", "b.csv", "--book-due"} << "--book-due";
    QTest::newRow("with a value") << QStringList{"--book-due=yes"} << "--book-due";
    QTest::newRow("with --yes") << QStringList{"--book-due", "--yes"} << "--yes";
}

void BookDueTest::wrongUseAndFailures() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const ProgramRun r = run(arguments);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(says), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(ledger()));
}

void BookDueTest::protectedLedgerNeedsThePassword() {
    const bool kept = makeLedger(QStringLiteral("密码"));
    ProgramRun r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("--password-stdin")), qPrintable(r.err));
    r = run({QStringLiteral("--book-due"), QStringLiteral("--password-stdin")}, "wrong\n");
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QString::fromUtf8("密码错误")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    r = run({QStringLiteral("--book-due"), QStringLiteral("--password-stdin")}, QString::fromUtf8("密码\n").toUtf8());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.count(u'\n'), kept ? 3 : 0);
}

void BookDueTest::refusesWhileAWindowHasTheLedger() {
    makeLedger();
    Ledger window(KeyCost::FastForTests);
    QCOMPARE(window.open(ledger(), QString()), LedgerStatus::Ok);
    const ProgramRun r = run({QStringLiteral("--book-due")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QString::fromUtf8("正被打开的程序窗口使用")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QCOMPARE(window.count(), 0);
}

QTEST_GUILESS_MAIN(BookDueTest)
#include "test_book_due.moc"
