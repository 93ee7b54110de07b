// The ledger's longer jobs killed at random moments: an import, a password change (with the
// renewal of the backups and the sealing of the copies restores kept) and a restore. After each
// kill the next open must find every acknowledged entry, and, when the ledger is protected, no
// copy in the clear beside it, the copies restores kept included; those are never lost, and their
// entries stay as they were.

#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_restore.h"
#include "ledger/book/ledger_texts.h"
#include "ui/window/password_settings.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_opening.h"
#include "ledger/book/ledger_replaced.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/window/ledger_messages.h"
#include "ui/window/ledger_start.h"
#include "ui/window/ui_texts.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <poll.h>

using namespace enginetest;

namespace {

const QString kMarker = QStringLiteral("明文");

struct Source {
    QString path;
    QString password;
    QStringList reasons;
};

void report(int fd, const QByteArray& line) {
    const QByteArray out = line + '\n';
    if (::write(fd, out.constData(), size_t(out.size())) != out.size())
        _exit(4);
}

LedgerEntry entryFor(const QString& reason) {
    return {QStringLiteral("2026-12-13"), QStringLiteral("支出"), reason, QStringLiteral("1.50"), QString()};
}

QSet<QString> reasonsOf(const Ledger& ledger) {
    QSet<QString> out;
    for (const LedgerEntry& e : ledger.entries())
        out.insert(e.reason);
    return out;
}

// Runs in the child until killed: "?<op>" before a job, "!" once it has returned success.
int jobsMain(const QString& runDir, const QString& password, const QList<Source>& sources, int firstTag,
             quint32 seed, int out) {
    AppState state;
    Ledger ledger(KeyCost::FastForTests);
    ScriptedToolkit toolkit;
    toolkit.now = QDateTime(QDate(2026, 12, 13), QTime(0, 0)).addSecs(firstTag);
    toolkit.inputAnswers = {password};
    TellBackupFailuresOnce(ledger, toolkit);
    if (!OpenLedger(state, ledger, toolkit, runDir))
        return 2;
    report(out, "R");
    static const QStringList passwords = {QString(), QStringLiteral("pw1"), QStringLiteral("密码2")};
    QRandomGenerator rng(seed);
    QString current = password;
    int tag = firstTag;
    for (int step = 0; step < 100000; ++step) {
        toolkit.now = toolkit.now.addSecs(1);
        const int dice = int(rng.bounded(100));
        bool ok = false;
        if (dice < 45) {
            const int n = 1 + int(rng.bounded(8));
            QList<LedgerEntry> entries;
            for (int i = 0; i < n; ++i)
                entries.append(entryFor(kMarker + QString::number(tag + i)));
            report(out, "?I " + QByteArray::number(tag) + ' ' + QByteArray::number(n));
            tag += n;
            // As the import command does: a copy just before, then every row in one go.
            ok = ledger.import(entries, SetupChange()) == LedgerStatus::Ok;
        } else if (dice < 75) {
            const QString next = passwords[int(rng.bounded(passwords.size()))];
            report(out, "?W " + next.toUtf8().toHex());
            // The run's start-up password stays as it was after a change; the old one is ours to know.
            toolkit.inputAnswers = {current, next, next}; // old, new, and the new one again
            const qsizetype said = toolkit.messageTexts().size();
            PasswordSettings(state, ledger, toolkit);
            // The result comes first; what became of the kept copies may follow it.
            ok = toolkit.messageTexts().value(said) == QString::fromUtf8(kPasswordSet);
            current = ok ? next : current;
        } else {
            const int s = int(rng.bounded(sources.size()));
            report(out, "?S " + QByteArray::number(s));
            RestoreFailure failure;
            // The restore goes back to the ledger with the run's password should the copy not open.
            state.ledgerPassword = current;
            ok = RestoreLedger(state, ledger, sources[s].path, sources[s].password, toolkit.now, failure);
            current = ok ? sources[s].password : current;
        }
        if (!ok)
            return 3;
        report(out, "!");
    }
    return 0;
}

// Runs in the child until killed: saves one entry after another as the window does (the run's
// backup first); after `pauseAfter` saves it waits while the test replaces the file. A save the
// ledger refuses for that is kept in a copy ("C <n>"), then carried into the new version as the
// window does once the user agrees ("!<n>" once it is there, or stored straight away).
int savesMain(const QString& runDir, int pauseAfter, int in, int out) {
    AppState state;
    Ledger ledger(KeyCost::FastForTests);
    ScriptedToolkit toolkit;
    if (!OpenLedger(state, ledger, toolkit, runDir))
        return 2;
    const QString path = ledgerPath(state);
    for (int n = 1; n < 100000; ++n) {
        if (n == pauseAfter + 1) {
            report(out, "P");
            char go = 0;
            if (::read(in, &go, 1) != 1)
                return 5;
        }
        report(out, "?" + QByteArray::number(n));
        const LedgerStatus status = ledger.append(entryFor(kMarker + QString::number(n)));
        if (status == LedgerStatus::Replaced || status == LedgerStatus::ChangedOutside) {
            if (!ledger.refusedChange() || ledger.refusedChange()->copyPath.isEmpty())
                return 3;
            report(out, "C" + QByteArray::number(n));
            const RefusedChange change = *ledger.refusedChange();
            if (OpenLedgerFile(ledger, path, QString(), OpenFor::Writing) != LedgerStatus::Ok)
                return 6;
            if (CarryIntoNewVersion(ledger, change).status != LedgerStatus::Ok)
                return 7;
        } else if (status != LedgerStatus::Ok) {
            return 4;
        }
        report(out, "!" + QByteArray::number(n));
    }
    return 0;
}

// The other computer's version: what the ledger held when the test paused the saves, and one
// entry of its own; written beside and renamed over, as a sync tool does.
bool replaceWithOtherVersion(const QString& path, const QString& ownEntry) {
    const QString part = QFileInfo(path).absolutePath() + QStringLiteral("/.savedat.edb.sync-part");
    QFile::remove(part);
    if (!QFile::copy(path, part))
        return false;
    {
        Ledger other(KeyCost::FastForTests);
        if (other.open(part, QString()) != LedgerStatus::Ok || other.append(entryFor(ownEntry)) != LedgerStatus::Ok)
            return false;
    }
    return ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
}

QSet<QString> reasonsIn(const QString& path) {
    Ledger look(KeyCost::FastForTests);
    return look.open(path, QString()) == LedgerStatus::Ok ? reasonsOf(look) : QSet<QString>();
}

struct Model {
    QSet<QString> reasons;
    QString password;
};

struct Pending {
    char kind = 0;
    int tag = 0, count = 0, source = 0;
    QString password;
};

Pending parsePending(const QByteArray& line) {
    const QList<QByteArray> parts = line.split(' ');
    Pending p;
    p.kind = line.at(1);
    if (p.kind == 'I') {
        p.tag = parts.value(1).toInt();
        p.count = parts.value(2).toInt();
    } else if (p.kind == 'W') {
        p.password = QString::fromUtf8(QByteArray::fromHex(parts.value(1)));
    } else {
        p.source = parts.value(1).toInt();
    }
    return p;
}

// Applies what the jobs said to the model: every acknowledged job, in order. Returns true, with
// pending, when the last job announced was not acknowledged.
bool readReports(const QByteArray& said, Model& model, Pending& pending, int& nextTag, int& acknowledged,
                 QHash<char, int>& byKind, const QList<Source>& sources) {
    bool hasPending = false;
    for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith('?')) {
            pending = parsePending(line);
            hasPending = true;
            if (pending.kind == 'I')
                nextTag = std::max(nextTag, pending.tag + pending.count);
            continue;
        }
        if (line != "!" || !hasPending)
            continue;
        hasPending = false;
        ++acknowledged;
        ++byKind[pending.kind];
        if (pending.kind == 'I') {
            for (int i = 0; i < pending.count; ++i)
                model.reasons.insert(kMarker + QString::number(pending.tag + i));
        } else if (pending.kind == 'W') {
            model.password = pending.password;
        } else {
            const Source& s = sources[pending.source];
            model.reasons = QSet<QString>(s.reasons.cbegin(), s.reasons.cend());
            model.password = s.password;
        }
    }
    return hasPending;
}

// Lets the jobs get a random number of them acknowledged, then kills them at a random moment
// within the time a job takes here; collects everything they said.
void waitThenKill(Child& jobs, QRandomGenerator& rng, double& opTimeUs, QByteArray& said, int& status) {
    const int wantAcks = int(rng.bounded(5));
    QElapsedTimer running;
    running.start();
    char buffer[4096];
    while (said.count("!\n") < wantAcks && running.elapsed() < 10000) {
        pollfd p{jobs.fromChild, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(jobs.fromChild, buffer, sizeof buffer);
            if (n <= 0)
                break;
            said.append(buffer, n);
        }
    }
    usleep(useconds_t(rng.bounded(std::max(1000, int(opTimeUs)))));
    ::kill(jobs.pid, SIGKILL);
    waitpid(jobs.pid, &status, 0);
    if (wantAcks > 0 && said.count("!\n") > 0)
        opTimeUs = 0.8 * opTimeUs + 0.2 * (double(running.nsecsElapsed()) / 1000.0 / double(said.count("!\n")));
    for (qint64 n; (n = ::read(jobs.fromChild, buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    jobs.finish();
}

// Files below the folder other than the ledger, holding entries in the clear.
QStringList clearCopiesBelow(const QString& folder, const QString& ledger) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file) == QFileInfo(ledger))
            continue;
        if (fileBytes(file).contains(gb(kMarker)))
            found << QFileInfo(file).fileName();
    }
    return found;
}

} // namespace

class KilledLedgerJobsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Source> m_sources;
    struct Kept {
        QByteArray hash; // of the file's bytes when its entries were last read
        QSet<QString> reasons;
    };
    QHash<QString, Kept> m_kept; // every copy a restore kept, by name, with its entries when first seen

    // Every copy a restore kept is still there, opens with a password of the run and holds the
    // entries it held when first seen; read again only when its bytes changed (sealed again).
    QString checkKeptCopies(const QString& ledger, const QString& password) {
        const QStringList candidates = {password, QString(), QStringLiteral("pw1"), QStringLiteral("密码2"),
                                        QStringLiteral("源密码")};
        QSet<QString> present;
        for (const BackupFile& file : ListBackupFiles(ledger)) {
            if (!file.beforeRestore)
                continue;
            const QString name = QFileInfo(file.path).fileName();
            present.insert(name);
            const QByteArray hash = QCryptographicHash::hash(fileBytes(file.path), QCryptographicHash::Sha256);
            const auto known = m_kept.constFind(name);
            if (known != m_kept.cend() && known->hash == hash)
                continue;
            Ledger copy(KeyCost::FastForTests);
            const auto opens = std::find_if(candidates.cbegin(), candidates.cend(), [&](const QString& c) {
                return copy.open(file.path, c) == LedgerStatus::Ok;
            });
            if (opens == candidates.cend())
                return QStringLiteral("the kept copy %1 opens with no password of the run").arg(name);
            const QSet<QString> reasons = reasonsOf(copy);
            if (known != m_kept.cend() && known->reasons != reasons)
                return QStringLiteral("the kept copy %1 holds other entries now").arg(name);
            m_kept.insert(name, {hash, reasons});
        }
        for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
            if (!present.contains(it.key()))
                return QStringLiteral("the kept copy %1 is gone").arg(it.key());
        return QString();
    }

    bool makeSource(const QString& name, const QString& password, const QStringList& reasons) {
        const QString path = m_dir.filePath(name);
        Ledger ledger(KeyCost::FastForTests);
        if (ledger.create(path) != LedgerStatus::Ok)
            return false;
        for (const QString& r : reasons)
            ledger.append(entryFor(r));
        if (!password.isEmpty() && ledger.changePassword(QString(), password) != Ledger::PasswordResult::Set)
            return false;
        m_sources.append({path, password, reasons});
        return true;
    }

    // Opens the ledger as the program does (which finishes what the killed run left) with the
    // password that works among the candidates; the pending job decides what may be there.
    QString verify(const QString& runDir, Model& model, const Pending* pending, int& lost, int& clear) {
        QStringList candidates{model.password};
        if (pending && pending->kind == 'W')
            candidates << pending->password;
        if (pending && pending->kind == 'S')
            candidates << m_sources[pending->source].password;
        AppState state;
        Ledger book(KeyCost::FastForTests);
        const QString ledger = runDir + QStringLiteral("/date/savedat.edb");
        QString password;
        bool found = false;
        for (const QString& c : candidates) {
            RecordFileEngine probe(KeyDerivationCost::fastForTests());
            if (!found && probe.openFile(ledger, c)) {
                password = c;
                found = true;
            }
        }
        if (!found)
            return QStringLiteral("the ledger opens with no password it may have");
        ScriptedToolkit toolkit;
        toolkit.inputAnswers = {password};
        if (!OpenLedger(state, book, toolkit, runDir))
            return QStringLiteral("the open failed: ") + toolkit.messageTexts().join(u' ');
        const QSet<QString> now = reasonsOf(book);
        QList<QSet<QString>> allowed{model.reasons};
        if (pending && pending->kind == 'I') {
            QSet<QString> with = model.reasons;
            for (int i = 0; i < pending->count; ++i)
                with.insert(kMarker + QString::number(pending->tag + i));
            allowed << with;
        }
        if (pending && pending->kind == 'S')
            allowed << QSet<QString>(m_sources[pending->source].reasons.cbegin(), m_sources[pending->source].reasons.cend());
        if (!allowed.contains(now)) {
            for (const QString& r : std::as_const(model.reasons))
                lost += !now.contains(r);
            return QStringLiteral("the ledger holds %1 entries, none of the states it may be in").arg(now.size());
        }
        const bool isProtected = book.isCurrentProtected();
        model.reasons = now;
        model.password = isProtected ? password : QString();
        // Counted with the ledger closed again, as it lies on the disk between runs.
        book.close();
        const QString keptWrong = checkKeptCopies(ledger, password);
        if (!keptWrong.isEmpty())
            return keptWrong;
        if (isProtected) {
            const QStringList left = clearCopiesBelow(QFileInfo(ledger).absolutePath(), ledger);
            clear += int(left.size());
            if (!left.isEmpty())
                return QStringLiteral("copies in the clear beside the protected ledger: ") + left.join(u' ');
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeSource(QStringLiteral("clear.edb"), QString(), {kMarker + QStringLiteral("A1"), kMarker + QStringLiteral("A2")}));
        QVERIFY(makeSource(QStringLiteral("locked.edb"), QStringLiteral("源密码"),
                           {kMarker + QStringLiteral("B1"), kMarker + QStringLiteral("B2"), kMarker + QStringLiteral("B3")}));
    }

    void killedJobsLoseNothingAndLeaveNoClearCopy() {
        const QString runDir = m_dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runDir + QStringLiteral("/date")));
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.createFile(runDir + QStringLiteral("/date/savedat.edb"), LedgerFields()));
        }
        bool seeded = false;
        const quint32 givenSeed = qEnvironmentVariable("ORVANDEL_KILL_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? givenSeed : QRandomGenerator::global()->generate();
        qInfo("kill seed %u (ORVANDEL_KILL_SEED=%u replays it)", seed, seed);
        QRandomGenerator rng(seed);
        Model model;
        int kills = 0, acknowledged = 0, lost = 0, clear = 0, nextTag = 1;
        QHash<char, int> byKind;
        double opTimeUs = 20000;
        QElapsedTimer timer;
        timer.start();
        while (kills < 120 && timer.elapsed() < 60000) {
            Child jobs;
            const QString password = model.password;
            const int firstTag = nextTag;
            const quint32 childSeed = rng.generate();
            QVERIFY(jobs.start([&](int, int out) {
                return jobsMain(runDir, password, m_sources, firstTag, childSeed, out);
            }));
            QByteArray said;
            int status = 0;
            waitThenKill(jobs, rng, opTimeUs, said, status);
            QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("jobs ended by themselves, status %1 after %2")
                                                         .arg(status)
                                                         .arg(QString::fromUtf8(said.right(200)))));
            ++kills;

            Pending pending;
            const bool hasPending = readReports(said, model, pending, nextTag, acknowledged, byKind, m_sources);
            const QString wrong = verify(runDir, model, hasPending ? &pending : nullptr, lost, clear);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after kill %1 (replay with ORVANDEL_KILL_SEED=%2): %3")
                                                     .arg(kills)
                                                     .arg(seed)
                                                     .arg(wrong)));
        }
        qInfo("killed ledger jobs: %d kills in %lld ms, %d jobs acknowledged (import %d, password %d, restore %d), "
              "lost entries %d, clear copies left %d, kept copies %lld (none lost), about %d us per job, seed %u",
              kills, timer.elapsed(), acknowledged, byKind.value('I'), byKind.value('W'), byKind.value('S'), lost,
              clear, qlonglong(m_kept.size()), int(opTimeUs), seed);
        QVERIFY(kills >= 40);
        QVERIFY(byKind.value('I') > 0 && byKind.value('W') > 0 && byKind.value('S') > 0);
    }

    // A sync tool replaces the ledger between two saves, and the saves are killed at a random
    // moment after: every save acknowledged is in the ledger, or, when it was refused for the
    // replaced file, in the copy beside it; the other computer's entry is never overwritten.
    void ledgerReplacedBetweenSavesLosesNothing() {
        bool seeded = false;
        const quint32 givenSeed = qEnvironmentVariable("ORVANDEL_KILL_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? givenSeed : QRandomGenerator::global()->generate();
        qInfo("replaced-ledger kill seed %u", seed);
        QRandomGenerator rng(seed);
        int kills = 0, acknowledged = 0, kept = 0, lost = 0;
        QElapsedTimer timer;
        timer.start();
        while (kills < 30 && timer.elapsed() < 40000) {
            const QString runDir = m_dir.filePath(QStringLiteral("replaced%1").arg(kills));
            const QString path = runDir + QStringLiteral("/date/savedat.edb");
            QVERIFY(QDir().mkpath(runDir + QStringLiteral("/date")));
            {
                RecordFileEngine engine(KeyDerivationCost::fastForTests());
                QVERIFY(engine.createFile(path, LedgerFields()));
            }
            Child saves;
            const int pauseAfter = 1 + int(rng.bounded(4));
            QVERIFY(saves.start([&](int in, int out) { return savesMain(runDir, pauseAfter, in, out); }));
            QByteArray said;
            char buffer[4096];
            while (!said.contains("P\n")) {
                const ssize_t n = ::read(saves.fromChild, buffer, sizeof buffer);
                QVERIFY2(n > 0, said.constData());
                said.append(buffer, n);
            }
            const QString theirs = QStringLiteral("远方") + QString::number(kills);
            QVERIFY(replaceWithOtherVersion(path, theirs));
            QVERIFY(saves.send('g'));
            // Killed at once or after a few saves more, within the time a save and its copy take.
            const int wantMore = int(rng.bounded(4));
            QElapsedTimer running;
            running.start();
            while (said.count("\n!") < pauseAfter + wantMore && running.elapsed() < 10000) {
                pollfd p{saves.fromChild, POLLIN, 0};
                if (poll(&p, 1, 20) > 0) {
                    const ssize_t n = ::read(saves.fromChild, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    said.append(buffer, n);
                }
            }
            usleep(useconds_t(rng.bounded(30000)));
            ::kill(saves.pid, SIGKILL);
            int status = 0;
            waitpid(saves.pid, &status, 0);
            for (qint64 n; (n = ::read(saves.fromChild, buffer, sizeof buffer)) > 0;)
                said.append(buffer, n);
            saves.finish();
            QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("saves ended by themselves, status %1: %2")
                                                         .arg(status)
                                                         .arg(QString::fromUtf8(said.right(200)))));
            ++kills;

            const QSet<QString> inLedger = reasonsIn(path);
            QSet<QString> inCopies;
            for (const QString& copy : QDir(runDir + QStringLiteral("/date"))
                                           .entryList({QStringLiteral("savedat-this-computer-*.edb")}, QDir::Files))
                inCopies.unite(reasonsIn(runDir + QStringLiteral("/date/") + copy));
            lost += !inLedger.contains(theirs);
            for (const QByteArray& line : said.split('\n')) {
                const QString reason = kMarker + QString::fromLatin1(line.mid(1));
                if (line.startsWith('!')) {
                    ++acknowledged;
                    lost += !inLedger.contains(reason);
                } else if (line.startsWith('C')) {
                    ++kept;
                    lost += !inLedger.contains(reason) && !inCopies.contains(reason);
                }
            }
            QVERIFY2(lost == 0, qPrintable(QStringLiteral("after kill %1 (seed %2): %3 lost; said %4")
                                               .arg(kills)
                                               .arg(seed)
                                               .arg(lost)
                                               .arg(QString::fromUtf8(said.right(300)))));
        }
        qInfo("replaced between saves: %d kills in %lld ms, %d saves acknowledged, %d kept in a copy first, "
              "lost entries %d, seed %u",
              kills, timer.elapsed(), acknowledged, kept, lost, seed);
        QVERIFY(kills >= 10);
        QVERIFY(kept > 0);
    }
};

QTEST_GUILESS_MAIN(KilledLedgerJobsTest)
#include "test_killed_ledger_jobs.moc"
