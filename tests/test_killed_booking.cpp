// Booking recurring occurrences killed at random moments, in the program's own code and through
// --book-due: after every kill each occurrence is booked once or not at all, never twice, and
// never beyond the date its template says it is settled through (the two are one transaction).

#include "ledger/book/ledger.h"
#include "ledger/setup/recurring_booking.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/program_process.h"

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <poll.h>

using namespace enginetest;

namespace {

RecurringTemplate recurring(Ledger& ledger, const char* reason, Schedule::Kind kind, int n, QDate first) {
    // The entry's date is left empty and n is written into both schedule.day and
    // schedule.everyDays, so one helper builds both kinds; for example, the monthly call passes 31
    // and the three-day call passes 3.
    RecurringTemplate t{ledger.newSetupId(SetupTemplates),
                        LedgerEntry{.date = {},
                                    .category = QString::fromUtf8("支出"),
                                    .reason = QString::fromUtf8(reason),
                                    .amount = QStringLiteral("9.90"),
                                    .remark = QString::fromUtf8("定期")},
                        {},
                        {},
                        false};
    t.schedule.kind = kind;
    t.schedule.day = n;
    t.schedule.everyDays = n;
    t.schedule.first = first;
    return t;
}

// A ledger with a daily, a three-day and a monthly template from `first`; false when the file
// does not keep them.
bool makeLedger(const QString& path, QDate first) {
    {
        // The ledger lives in an inner scope so it is destroyed before `again` opens the same
        // file, which checks what actually reached the disk.
        Ledger ledger(KeyCost::FastForTests);
        if (ledger.create(path) != LedgerStatus::Ok)
            return false;
        SetupChange change;
        change.putTemplates << recurring(ledger, "每天", Schedule::Kind::EveryNDays, 1, first)
                            << recurring(ledger, "三天", Schedule::Kind::EveryNDays, 3, first)
                            << recurring(ledger, "月末", Schedule::Kind::Monthly, 31, first);
        if (ledger.changeSetup(change) != LedgerStatus::Ok)
            return false;
    }
    Ledger again(KeyCost::FastForTests);
    // Three templates were put above, so any other count means the file did not keep them; the
    // caller then skips its test.
    return again.open(path, QString()) == LedgerStatus::Ok && again.setup().templates.size() == 3;
}

// What a ledger left by a killed booking must be. Empty when it is.
QString checkOnce(const Ledger& ledger, int atLeast) {
    // Each entry is keyed by its reason and date, such as "每天 2020-01-02"; meeting a key a second
    // time means one occurrence was booked twice.
    QSet<QString> seen;
    QHash<QString, QDate> settled;
    for (const RecurringTemplate& t : ledger.setup().templates)
        settled.insert(t.entry.reason, t.settledThrough);
    for (const LedgerEntry& e : ledger.entries()) {
        const QString key = e.reason + u' ' + e.date;
        if (seen.contains(key))
            return QStringLiteral("booked twice: ") + key;
        seen.insert(key);
        const QDate date = QDate::fromString(e.date, Qt::ISODate);
        // An unknown reason gives an invalid date and is rejected. A date after the template's
        // settledThrough means the booking and the settled date were not stored together.
        const QDate through = settled.value(e.reason);
        if (!through.isValid() || date > through)
            return QStringLiteral("booked past its settled date: ") + key;
    }
    // atLeast is the count the child had reported after a settlement returned, so a smaller count
    // means an acknowledged booking was lost.
    if (ledger.count() < atLeast)
        return QStringLiteral("%1 entries, fewer than the %2 acknowledged").arg(ledger.count()).arg(atLeast);
    return QString();
}

void report(int fd, const QByteArray& line) {
    // The whole line goes out in one write. A short write ends the child with code 4, and _exit
    // skips the atexit handlers.
    const QByteArray out = line + '\n';
    if (::write(fd, out.constData(), size_t(out.size())) != out.size())
        _exit(4);
}

// In the child until killed: days go by, and what is due is settled, some unticked;
// "!<count>" after each settlement returned.
int bookingMain(const QString& path, QDate today, quint32 seed, int out) {
    Ledger ledger(KeyCost::FastForTests);
    if (ledger.open(path, QString()) != LedgerStatus::Ok)
        return 2;
    QRandomGenerator rng(seed);
    for (int step = 0; step < 100000; ++step) {
        // Each step moves today forward by 1 to 20 days, because bounded(20) yields 0 to 19.
        today = today.addDays(1 + int(rng.bounded(20)));
        const QList<DueOccurrence> due = DueOccurrencesOf(ledger.setup(), today);
        QList<bool> ticked;
        // Each due occurrence is ticked with odds of three in four.
        for (qsizetype i = 0; i < due.size(); ++i)
            ticked << (rng.bounded(4) != 0);
        if (SettleOccurrences(ledger, due, ticked) != LedgerStatus::Ok)
            return 3;
        // The count is sent only after SettleOccurrences returned Ok, so a "!" line stands for a
        // finished settlement.
        report(out, '!' + QByteArray::number(ledger.count()));
    }
    // Return codes 2 and 3 mark failures. The test expects the child to die by SIGKILL long before
    // the 100000 steps run out.
    return 0;
}

int lastAcknowledged(const QByteArray& said) {
    // The last "!" line wins: "!3\n!7\n!9" gives 9, and no such line gives 0.
    int count = 0;
    for (const QByteArray& line : said.split('\n'))
        if (line.startsWith('!'))
            count = line.mid(1).toInt();
    return count;
}

} // namespace

class KilledBookingTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void killedBookingBooksEachOnceAtMost() {
        const QString path = m_dir.filePath(QStringLiteral("jobs.edb"));
        const QDate start(2020, 1, 1);
        if (!makeLedger(path, start))
            QSKIP("this build's ledger file does not keep templates");
        bool seeded = false;
        const quint32 givenSeed = qEnvironmentVariable("ORVANDEL_KILL_SEED").toUInt(&seeded);
        // Setting ORVANDEL_KILL_SEED replays a failing run, because every later choice comes from
        // this one generator.
        const quint32 seed = seeded ? givenSeed : QRandomGenerator::global()->generate();
        qInfo("kill seed %u (ORVANDEL_KILL_SEED=%u replays it)", seed, seed);
        QRandomGenerator rng(seed);
        int kills = 0, acknowledged = 0;
        QDate today = start;
        QElapsedTimer timer;
        timer.start();
        while (kills < 60 && timer.elapsed() < 40000) {
            Child jobs;
            const quint32 childSeed = rng.generate();
            // `from` fixes the start date handed to this child, since `today` moves after each
            // kill.
            const QDate from = today;
            QVERIFY(jobs.start([&](int, int out) { return bookingMain(path, from, childSeed, out); }));
            // Let it settle a few times, then kill it at a moment within a settlement.
            QByteArray said;
            // wantAcks is 0 to 3; with 0 the child can be killed before its first settlement ends.
            const int wantAcks = int(rng.bounded(4));
            char buffer[4096];
            QElapsedTimer running;
            running.start();
            // The 10-second limit keeps a silent child from hanging the loop.
            while (said.count('!') < wantAcks && running.elapsed() < 10000) {
                pollfd p{jobs.fromChild, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) {
                    const ssize_t n = ::read(jobs.fromChild, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    said.append(buffer, n);
                }
            }
            // A further wait of up to 30 ms lets the kill land partway through a settlement.
            usleep(useconds_t(rng.bounded(30000)));
            ::kill(jobs.pid, SIGKILL);
            int status = 0;
            waitpid(jobs.pid, &status, 0);
            // Once the child is reaped, the pipe is drained of every line it wrote before it died.
            for (qint64 n; (n = ::read(jobs.fromChild, buffer, sizeof buffer)) > 0;)
                said.append(buffer, n);
            jobs.finish();
            // A child that was not killed by a signal has returned one of its error codes.
            QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("the jobs ended by themselves, status %1").arg(status)));
            ++kills;
            // The max keeps the previous floor when this child acknowledged less than earlier
            // runs.
            acknowledged = std::max(acknowledged, lastAcknowledged(said));

            Ledger book(KeyCost::FastForTests);
            QCOMPARE(book.open(path, QString()), LedgerStatus::Ok);
            const QString wrong = checkOnce(book, acknowledged);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after kill %1 (ORVANDEL_KILL_SEED=%2): %3")
                                                     .arg(kills)
                                                     .arg(seed)
                                                     .arg(wrong)));
            // The floor moves up to what is really stored, because a settlement that finished but
            // was not yet reported may also be in the file.
            acknowledged = book.count();
            // The next run starts where the settled dates have come to.
            for (const RecurringTemplate& t : book.setup().templates)
                if (t.settledThrough.isValid() && t.settledThrough > today)
                    today = t.settledThrough;
        }
        qInfo("killed bookings: %d kills in %lld ms, %d entries booked, seed %u", kills, timer.elapsed(), acknowledged,
              seed);
        // At least 20 kills must fit into the 40 seconds, or the test proved too little.
        QVERIFY(kills >= 20);
        QVERIFY(acknowledged > 0);
    }

    // --book-due killed at a random moment, then run to the end: every occurrence up to today
    // booked exactly once.
    void killedBookDueThenRunAgainBooksExactlyOnce() {
        const QString folder = m_dir.filePath(QStringLiteral("cron"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/date")));
        const QString program = folder + QStringLiteral("/orvandel");
        // The program is copied into a folder that holds date/savedat.edb, and it runs with that
        // folder as its working directory.
        QVERIFY(QFile::copy(QStringLiteral(ORVANDEL_EXECUTABLE), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        const QString path = folder + QStringLiteral("/date/savedat.edb");
        const QDate today = QDate::currentDate();
        QRandomGenerator rng(QRandomGenerator::global()->generate());
        int expected = 0, before = 0, done = 0;
        for (int round = 0; round < 12; ++round) {
            QFile::remove(path);
            // Templates start 1000 days back, so each round has many occurrences due.
            if (!makeLedger(path, today.addDays(-1000)))
                QSKIP("this build's ledger file does not keep templates");
            {
                Ledger ledger(KeyCost::FastForTests);
                QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
                // The expected count is taken before the run, from the same templates and date.
                expected = int(DueOccurrencesOf(ledger.setup(), today).size());
            }
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            ChooseProgramLanguage(env, QDir(folder).filePath(QStringLiteral("settings")));
            process.setProcessEnvironment(env);
            process.setWorkingDirectory(folder);
            process.start(program, {QStringLiteral("--book-due")});
            QVERIFY(process.waitForStarted(30000));
            // The kill comes after 0 to 399 ms, which lands either before or after the booking.
            QTest::qSleep(int(rng.bounded(400)));
            process.kill();
            process.waitForFinished(30000);
            {
                Ledger ledger(KeyCost::FastForTests);
                QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
                const QString wrong = checkOnce(ledger, 0);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                // One transaction: nothing of it, or all of it.
                QVERIFY(ledger.count() == 0 || ledger.count() == expected);
                // This counts which side of the booking the kill fell on, for the closing report.
                ++(ledger.count() == 0 ? before : done);
            }
            // The second run is left to finish and must exit with 0.
            const ProgramRun again = RunProgramCommand(program, folder, {QStringLiteral("--book-due")});
            QCOMPARE(again.exitCode, 0);
            Ledger ledger(KeyCost::FastForTests);
            QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
            const QString wrong = checkOnce(ledger, expected);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QCOMPARE(ledger.count(), expected); // none skipped, none twice
            // No occurrence may still be due, so the settled dates reached today.
            QVERIFY(DueOccurrencesOf(ledger.setup(), today).isEmpty());
        }
        qInfo("--book-due killed before its booking %d times, after it %d times", before, done);
    }
};

QTEST_GUILESS_MAIN(KilledBookingTest)
#include "test_killed_booking.moc"
