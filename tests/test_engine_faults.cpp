// Nothing lost, nothing made worse: a writer killed at random moments, damaged and foreign
// files, and values far outside what the ledger normally holds.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

using namespace enginetest;

namespace {

// QList's own == hands memcmp a null pointer for two empty lists, which UBSan rightly flags.
bool sameIds(const QList<int>& a, const QList<int>& b) {
    // Checks sizes first, so std::equal only walks ranges of equal length. For two empty lists the
    // range is empty and no memory is read.
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

} // namespace

namespace {

// The values of record `rid` in its version `ver`: lengths from 0 to 30 KB (overflow pages),
// Chinese, NUL bytes and empty values, so every write has a different shape.
RecordValues valuesFor(int rid, int ver) {
    // The text is the encoded prefix, the version digits, one NUL, then ver % 200 copies of one
    // letter. For example, ver 227 gives 27 copies of 't' (227 % 26 = 19, and 'a' + 19 = 't').
    QByteArray reason = gb(QStringLiteral("原因")) + QByteArray::number(ver);
    reason.append('\0');
    reason.append(QByteArray(ver % 200, char('a' + ver % 26)));
    // Only versions that are multiples of 37 get a 30000-byte remark; ver 74 gives 30000 'W'.
    // Every other version gets 0 to 4 NUL bytes; ver 8 gives three. Version 0 also counts as a
    // multiple, so it gets 30000 'A'.
    const QByteArray remark =
        ver % 37 == 0 ? QByteArray(30000, char('A' + ver % 26)) : QByteArray(ver % 5, '\0');
    // Field 0 carries "rid:<id>" so a row can be matched to its record whatever its position. The
    // second field switches text on the parity of ver, and the amount is the version followed by
    // ".50". Because the result depends only on (rid, ver), the verifier rebuilds the expected
    // bytes rather than storing them.
    return {QByteArray("rid:") + QByteArray::number(rid),
            gb(ver % 2 ? QStringLiteral("收入") : QStringLiteral("支出")), reason,
            QByteArray::number(ver) + QByteArray(".50"), remark};
}

// Any field not starting with "rid:" gives -1, including the empty field that value_or substitutes
// for a failed read. A non-numeric tail after the prefix gives 0 through toInt.
int ridOf(const QByteArray& field1) {
    return field1.startsWith("rid:") ? field1.mid(4).toInt() : -1;
}

// --- the killed writer ------------------------------------------------------------------------

// The writer reports on the pipe, one line per write() so a line is never torn: "?<op>" before an
// operation and "!" once it has returned true. An operation announced but not acknowledged may
// or may not have reached the file; every acknowledged one must have.
struct Op {
    // Taken from the second byte of the announced line.
    char kind = 0; // A append, M modify, D remove, W password
    int rid = 0;
    int ver = 0;
    // May list the same id twice when the writer drew the same record number twice.
    QList<int> removed; // D: the ids of the records removed in one transaction
    // Empty means the change removes protection.
    QString password;
};

// The line is "?<kind>" followed by space-separated arguments, so it must hold at least two bytes
// for at(1). The password travels as hex so that "pass word 3" survives the split on spaces. An
// empty password gives empty hex and so an empty string.
Op parseOp(const QByteArray& line) {
    Op op;
    const QList<QByteArray> parts = line.split(' ');
    op.kind = line.at(1);
    if (op.kind == 'A' || op.kind == 'M') {
        op.rid = parts.value(1).toInt();
        op.ver = parts.value(2).toInt();
    } else if (op.kind == 'D') {
        for (qsizetype i = 1; i < parts.size(); ++i)
            op.removed.append(parts[i].toInt());
    } else if (op.kind == 'W') {
        op.password = QString::fromUtf8(QByteArray::fromHex(parts.value(1)));
    }
    return op;
}

// Sends the whole line in a single write() so the parent never sees half of one. A short or failed
// write ends the child at once with status 4; the parent then fails on its WIFSIGNALED check.
void report(int fd, const QByteArray& line) {
    const QByteArray out = line + '\n';
    if (::write(fd, out.constData(), size_t(out.size())) != out.size())
        _exit(4);
}

// Runs in the child until killed.
int writerMain(const QString& path, const QString& password, int firstRid, quint32 seed, int out) {
    // Opens with the password the parent last saw acknowledged. A failed open exits with status 2,
    // which the parent reports as a self-ended writer.
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.openFile(path, password))
        return 2;
    // The parent's line parser ignores "R"; it only marks that the open succeeded.
    report(out, "R");
    // The child seed is drawn from the parent's seeded generator, so one ORVANDEL_KILL_SEED
    // reproduces every child's sequence of operations.
    QRandomGenerator rng(seed);
    int nextRid = firstRid;
    static const QStringList passwords = {QString(), QStringLiteral("pw1"), QStringLiteral("密码2"),
                                          QStringLiteral("pass word 3")};
    // The bound is far beyond what a kill allows. Reaching it returns 0, which the parent treats
    // as a failure.
    for (int step = 0; step < 1000000; ++step) {
        const int count = engine.recordCount();
        const int dice = int(rng.bounded(100));
        bool ok = false;
        // Removes 1 to `most` records at random numbers, perhaps one twice, in one transaction.
        auto removeSome = [&](int most) {
            QList<int> numbers;
            QByteArray line = "?D";
            // Draws 1 to `most` record numbers from 1..count, with repeats allowed. The announced
            // line lists the id read back for each number drawn, repeats included, so the parent
            // knows every id this transaction may remove.
            for (int i = 1 + int(rng.bounded(most)); i > 0; --i) {
                const int number = 1 + int(rng.bounded(count));
                numbers.append(number);
                // value_or keeps a failed read from aborting the writer; the line then carries -1
                // for that draw.
                line += ' ' + QByteArray::number(ridOf(engine.readRecord(number).value_or(RecordValues()).value(0)));
            }
            report(out, line);
            return engine.removeRecords(numbers);
        };
        // With more than 40 records, the dice split into 15% batch removal, 30% append, 25%
        // modify, 18% single removal, 5% batch removal and 7% password change. At 40 or fewer, the
        // first 15 points fall to append. When count is 0, append is forced, so every later branch
        // has count ≥ 1 and bounded(count) never gets 0.
        if (count > 40 && dice < 15) {
            ok = removeSome(4);
        } else if (dice < 45 || count == 0) {
            // Versions range over 0..99999, so about one in 37 modifies or appends writes a
            // 30000-byte remark.
            const int ver = int(rng.bounded(100000));
            report(out, "?A " + QByteArray::number(nextRid) + ' ' + QByteArray::number(ver));
            ok = engine.appendRecord(valuesFor(nextRid, ver));
            // Advances even before the result is checked; a failed append ends the child with
            // status 3 anyway.
            ++nextRid;
        } else if (dice < 70) {
            const int number = 1 + int(rng.bounded(count));
            // The id comes from the file itself, so the announced rid is the one the parent's
            // model uses for that position.
            const int rid = ridOf(engine.readRecord(number).value_or(RecordValues()).value(0));
            const int ver = int(rng.bounded(100000));
            report(out, "?M " + QByteArray::number(rid) + ' ' + QByteArray::number(ver));
            ok = engine.writeRecord(number, valuesFor(rid, ver));
        } else if (dice < 88) {
            ok = removeSome(1);
        } else if (dice < 93) {
            ok = removeSome(4);
        } else {
            // May pick the password already in force; the verifier copes because the file then
            // opens with either value.
            const QString next = passwords[int(rng.bounded(passwords.size()))];
            report(out, "?W " + next.toUtf8().toHex());
            ok = engine.setPassword(next);
        }
        // Status 3 is a normal exit, which the parent rejects, since an engine refusing a valid
        // operation counts as a failure.
        if (!ok)
            return 3;
        // Sent only after success. A kill between "?" and "!" leaves exactly one operation whose
        // outcome the verifier must read from the file.
        report(out, "!");
    }
    return 0;
}

// What the parent knows was acknowledged.
struct Model {
    // Ids in the order the file must list them, version last acknowledged for each id, and the
    // password the file must open with.
    QList<int> order; // record ids in record order
    QHash<int, int> ver;
    QString password;

    // Only acknowledged operations reach here. For 'D', duplicate ids are harmless because
    // removeAll and remove on an absent key change nothing.
    void apply(const Op& op) {
        switch (op.kind) {
        case 'A':
            order.append(op.rid);
            ver[op.rid] = op.ver;
            break;
        case 'M':
            ver[op.rid] = op.ver;
            break;
        case 'D':
            for (int rid : op.removed) {
                order.removeAll(rid);
                ver.remove(rid);
            }
            break;
        case 'W':
            password = op.password;
            break;
        }
    }
};

} // namespace

class TestEngineFaults : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    // Each call makes a new numbered subfolder, so no two cases share files.
    QString freshDir() {
        const QString path = m_dir.filePath(QStringLiteral("case%1").arg(++m_counter));
        QDir().mkpath(path);
        return path;
    }

    // A protected ledger (password "pw") at folder/savedat.edb, closed; returns its path. Built
    // once per size and copied after that, since every append waits for the disk.
    QHash<int, QByteArray> m_protectedBytes;
    // Cached by record count. Record i+1 gets version 7i+1, so with 300 records record 22 (7·21+1
    // = 148 = 4·37) carries a 30000-byte remark. With 5 records the versions 1, 8, 15, 22 and 29
    // give none. If creation or opening fails, it returns empty and caches nothing.
    QString protectedLedger(const QString& folder, int records = 300) {
        const QString path = folder + QStringLiteral("/savedat.edb");
        if (!m_protectedBytes.contains(records)) {
            const QString made = freshDir() + QStringLiteral("/savedat.edb");
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            if (!engine.createFile(made, ledgerFields()) || !engine.openFile(made, QString()))
                return QString();
            for (int i = 0; i < records; ++i)
                engine.appendRecord(valuesFor(i + 1, i * 7 + 1));
            engine.setPassword(QStringLiteral("pw"));
            engine.closeCurrentFile();
            m_protectedBytes[records] = fileBytes(made);
        }
        // Every caller gets its own copy of the cached bytes, so damaging one never touches the
        // cache.
        return writeFileBytes(path, m_protectedBytes[records]) ? path : QString();
    }

    // Checks the file against the model after a kill; resolves the pending operation from what
    // the file shows. Returns an empty text when all is well, otherwise what was lost.
    QString verifyAfterKill(const QString& path, Model& model, const Op* pending, int& pendingDone) {
        // Protection is compared only when no password change is pending, because a pending change
        // may or may not have landed.
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const bool pendingW = pending && pending->kind == 'W';
        const bool protectedNow = engine.isProtected(path);
        if (!pendingW && protectedNow != !model.password.isEmpty())
            return QStringLiteral("protection is %1, expected %2")
                .arg(protectedNow)
                .arg(!model.password.isEmpty());
        // If the acknowledged password fails with WrongPassword while a change is pending, the
        // change must have landed. The file then has to open with the new password, which becomes
        // the model's and counts as done. Any other open failure is a loss.
        if (!engine.openFile(path, model.password)) {
            if (!pendingW || engine.lastError() != EngineError::WrongPassword)
                return QStringLiteral("open failed: %1 %2")
                    .arg(int(engine.lastError()))
                    .arg(engine.lastErrorDetail());
            if (!engine.openFile(path, pending->password))
                return QStringLiteral("opens with neither password: %1").arg(engine.lastErrorDetail());
            model.password = pending->password;
            ++pendingDone;
        } else if (pendingW && protectedNow != !model.password.isEmpty()) {
            model.password = pending->password; // unprotected by the change: any password opens
            ++pendingDone;
        }
        // Runs after opening, so damage a plain open tolerates is still caught.
        if (!engine.checkIntegrity())
            return QStringLiteral("integrity check: ") + engine.lastErrorDetail();

        QList<int> rids;
        QList<RecordValues> read;
        // Every numbered record must read back. Its bytes must equal valuesFor at its acknowledged
        // version, or, only for the pending append or modify of that id, at the pending version.
        // An id unknown to the model (ver -1) passes only as the pending append.
        const int count = engine.recordCount();
        for (int r = 1; r <= count; ++r) {
            const std::optional<RecordValues> record = engine.readRecord(r);
            if (!record)
                return QStringLiteral("record number %1 missing").arg(r);
            const RecordValues& values = *record;
            const int rid = ridOf(values.value(0));
            int ver = model.ver.value(rid, -1);
            if (pending && (pending->kind == 'M' || pending->kind == 'A') && pending->rid == rid &&
                values == valuesFor(rid, pending->ver)) {
                ver = pending->ver;
            } else if (ver < 0 || values != valuesFor(rid, ver)) {
                return QStringLiteral("record %1 (id %2) does not hold its acknowledged bytes")
                    .arg(r)
                    .arg(rid);
            }
            rids.append(rid);
            read.append(values);
        }
        // The count must be exact: reading one past it must yield nothing.
        if (engine.readRecord(count + 1))
            return QStringLiteral("a record past the count");

        // Order and presence: as acknowledged, give or take the one unacknowledged operation.
        QList<int> expected = model.order;
        // The ids in the file must match the acknowledged order exactly. The only other accepted
        // lists are that order plus the pending append at the end, or minus every id the pending
        // removal listed. A removal that landed only in part matches neither and fails.
        if (!sameIds(rids, expected)) {
            QList<int> withAppend = expected;
            if (pending && pending->kind == 'A')
                withAppend.append(pending->rid);
            QList<int> removed = expected;
            if (pending && pending->kind == 'D')
                removed.removeIf([&](int rid) { return pending->removed.contains(rid); });
            if (pending && pending->kind == 'A' && sameIds(rids, withAppend)) {
                ++pendingDone;
            } else if (pending && pending->kind == 'D' && sameIds(rids, removed)) {
                ++pendingDone;
            } else {
                return QStringLiteral("records %1 != acknowledged %2")
                    .arg(QString::number(rids.size()), QString::number(expected.size()));
            }
        }
        // The file is now the truth about the unacknowledged operation.
        model.order = rids;
        // Rebuilds the versions from what was read. A pending modify counts as done only when its
        // version differs from the acknowledged one, since identical bytes cannot show whether it
        // landed. Appends were already counted above.
        QHash<int, int> vers;
        for (int rid : std::as_const(rids)) {
            int ver = model.ver.value(rid, -1);
            if (pending && (pending->kind == 'M' || pending->kind == 'A') && pending->rid == rid) {
                if (read[rids.indexOf(rid)] == valuesFor(rid, pending->ver)) {
                    if (pending->kind == 'M' && ver != pending->ver)
                        ++pendingDone;
                    ver = pending->ver;
                }
            }
            vers[rid] = ver;
        }
        model.ver = vers;
        return QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Starts from an empty, unprotected ledger that each killed writer in turn reopens and
    // changes.
    void killedWriterLosesNothing() {
        const QString path = freshDir() + QStringLiteral("/savedat.edb");
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.createFile(path, ledgerFields()));
        }
        // ORVANDEL_KILL_SEED=<seed> replays a run's operations and kill delays.
        bool seeded = false;
        // toUInt sets `seeded` only for a valid number, so an unset or malformed variable falls
        // back to a random seed.
        const quint32 givenSeed = qEnvironmentVariable("ORVANDEL_KILL_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? givenSeed : QRandomGenerator::global()->generate();
        qInfo("kill seed %u (ORVANDEL_KILL_SEED=%u replays it)", seed, seed);
        QRandomGenerator rng(seed);
        Model model;
        int kills = 0, acknowledged = 0, pendingDone = 0, passwordChanges = 0, idleCycles = 0;
        QHash<char, int> byKind;
        int nextRid = 1;
        QElapsedTimer timer;
        timer.start();
        // Initial guess in microseconds, refined after each round that saw acknowledgements.
        double opTimeUs = 3000; // running estimate of one acknowledged operation
        const int wantedKills = 250;
        // Stops at 250 kills or after 100 s, whichever comes first.
        while (kills < wantedKills && timer.elapsed() < 100000) {
            Child writer;
            // Each child opens with the password the model holds, and its first new id continues
            // where earlier children stopped.
            const QString password = model.password;
            const int firstRid = nextRid;
            const quint32 childSeed = rng.generate();
            QVERIFY(writer.start(
                [&](int, int out) { return writerMain(path, password, firstRid, childSeed, out); }));
            // Let it get a random number of operations acknowledged, then strike at a random
            // moment within the time an operation takes here, so kills land inside every step of
            // every kind of write however fast or slow the disk is today.
            QByteArray said;
            // Zero acknowledgements are wanted with probability 1/8 + 7/8·1/8 = 15/64, so many
            // kills land during the open itself or the first operation.
            const int wantAcks = rng.bounded(8) == 0 ? 0 : int(rng.bounded(8));
            QElapsedTimer running;
            running.start();
            // Polls in 50 ms slices for up to 5 s and stops early on end of file or a read error.
            while (said.count("!\n") < wantAcks && running.elapsed() < 5000) {
                pollfd p{writer.fromChild, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) {
                    char buffer[4096];
                    const ssize_t n = ::read(writer.fromChild, buffer, sizeof buffer);
                    if (n <= 0)
                        break;
                    said.append(buffer, n);
                }
            }
            // The delay is uniform below one operation's time, or below two when no
            // acknowledgement was wanted. For example, an estimate of 3000 µs gives 0–3 ms, and
            // the floor keeps the window at least 0.5 ms.
            const int opUs = std::max(500, int(opTimeUs));
            usleep(useconds_t(rng.bounded(wantAcks == 0 ? 2 * opUs : opUs)));
            ::kill(writer.pid, SIGKILL);
            int status = 0;
            waitpid(writer.pid, &status, 0);
            QVERIFY2(WIFSIGNALED(status),
                     qPrintable(QStringLiteral("writer ended by itself, status %1").arg(status)));
            ++kills;
            // Exponential average with weight 0.2. If the estimate is 3000 µs and 4
            // acknowledgements took 8 ms (2000 µs each), the new estimate is 0.8·3000 + 0.2·2000 =
            // 2800 µs.
            if (wantAcks > 0 && said.count("!\n") > 0)
                opTimeUs = 0.8 * opTimeUs +
                           0.2 * (double(running.nsecsElapsed()) / 1000.0 / double(said.count("!\n")));

            // Everything else it said, in order.
            char buffer[4096];
            // Collects what the child wrote before it died, until read returns 0 or fails.
            for (qint64 n; (n = ::read(writer.fromChild, buffer, sizeof buffer)) > 0;)
                said.append(buffer, n);
            writer.finish();
            Op pending;
            bool hasPending = false;
            int acknowledgedNow = 0;
            // A new "?" replaces the previous pending operation, which by then was acknowledged or
            // never was. nextRid is raised even for unacknowledged appends, so a later child never
            // reuses an id that may already be in the file.
            for (const QByteArray& line : said.split('\n')) {
                if (line.startsWith('?')) {
                    pending = parseOp(line);
                    hasPending = true;
                    if (pending.kind == 'A')
                        nextRid = std::max(nextRid, pending.rid + 1);
                } else if (line == "!" && hasPending) {
                    model.apply(pending);
                    ++byKind[pending.kind];
                    passwordChanges += pending.kind == 'W';
                    hasPending = false;
                    ++acknowledgedNow;
                }
            }
            acknowledged += acknowledgedNow;
            idleCycles += acknowledgedNow == 0;
            // At most one operation can be unresolved: the last one announced without its "!".
            const QString lost = verifyAfterKill(path, model, hasPending ? &pending : nullptr, pendingDone);
            QVERIFY2(
                lost.isEmpty(),
                qPrintable(QStringLiteral("after kill %1 (replay with ORVANDEL_KILL_SEED=%2): %3")
                               .arg(kills)
                               .arg(seed)
                               .arg(lost)));
        }
        qInfo(
            "killed writer: %d kills in %lld ms, %d operations acknowledged (append %d, modify %d, "
            "remove %d, password %d), %d unacknowledged operations found done, %d kills before the first "
            "acknowledgement, losses 0, about %d us per operation, seed %u",
            kills, timer.elapsed(), acknowledged, byKind.value('A'), byKind.value('M'),
            byKind.value('D'), passwordChanges, pendingDone, idleCycles, int(opTimeUs), seed);
        // Requires at least 200 kills rather than 250, leaving room for the time limit. The runs
        // must also have exercised password changes and removals.
        QVERIFY(kills >= 200);
        QVERIFY(passwordChanges > 0);
        QVERIFY(byKind.value('D') > 0);
    }

    void badFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        const int damaged = int(EngineError::Damaged), notLedger = int(EngineError::NotLedger),
                  cannot = int(EngineError::CannotAccess);
        QTest::newRow("zero length") << "empty" << damaged;
        // "page short" cuts 4096 + 100 bytes from the end, "half" keeps the first half, and the
        // numeric entries keep that many leading bytes.
        for (const char* at : {"10", "50", "100", "1000", "4096", "8192", "half", "page short", "last byte"})
            QTest::newRow(qPrintable(QStringLiteral("protected, truncated at %1").arg(at)))
                << QStringLiteral("truncate:") + at << damaged;
        // Zeros past the last page read back like a page cut short whose lost bytes were zeros.
        QTest::newRow("protected, zeros after the last page") << "zeros after" << damaged;
        QTest::newRow("random bytes") << "random" << notLedger;
        QTest::newRow("text file") << "text" << notLedger;
        QTest::newRow("other SQLite schema") << "foreign" << notLedger;
        QTest::newRow("other SQLite with a meta table") << "foreign meta" << notLedger;
        QTest::newRow("format version newer") << "newer" << int(EngineError::TooNew);
        QTest::newRow("format version zero") << "version zero" << damaged;
        QTest::newRow("ciphertext byte flipped") << "flipped" << damaged;
        QTest::newRow("key check removed") << "no key check" << damaged;
        QTest::newRow("salt cut short") << "short salt" << damaged;
        QTest::newRow("hostile key cost") << "hostile cost" << damaged;
        QTest::newRow("key cost over the ceiling") << "costly" << damaged;
        QTest::newRow("trigger planted") << "trigger" << damaged;
        QTest::newRow("meta a recursive view") << "view" << damaged;
        QTest::newRow("record id past the limit") << "id past limit" << damaged;
        QTest::newRow("record row removed") << "row removed" << int(EngineError::Tampered);
        QTest::newRow("fields table dropped") << "no fields" << damaged;
        QTest::newRow("meta row duplicated") << "two meta rows" << damaged;
        QTest::newRow("record data malformed") << "bad record" << damaged;
        QTest::newRow("records swapped") << "swapped" << damaged;
        QTest::newRow("page overwritten") << "page garbage" << damaged;
        QTest::newRow("folder at the path") << "folder" << cannot;
        QTest::newRow("parent is a file") << "parent file" << cannot;
        QTest::newRow("missing") << "missing" << cannot;
    }
    // Builds one damaged or foreign target per row, then requires every open to fail with the
    // row's error. The file bytes and the folder listing must be left exactly as they were.
    void badFiles() {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        const QString folder = freshDir();
        QString path = folder + QStringLiteral("/savedat.edb");
        QByteArray bytes;
        QRandomGenerator rng(42);

        if (kind == QLatin1String("empty")) {
            bytes = QByteArray();
        } else if (kind.startsWith(QLatin1String("truncate:"))) {
            const QByteArray full = fileBytes(protectedLedger(folder));
            const QString at = kind.mid(9);
            // For a file of N bytes, "page short" keeps N − 4196 bytes and "last byte" keeps N −
            // 1.
            qsizetype length = at == QLatin1String("half")         ? full.size() / 2
                               : at == QLatin1String("page short") ? full.size() - 4096 - 100
                               : at == QLatin1String("last byte")  ? full.size() - 1
                                                                   : at.toLongLong();
            bytes = full.left(length);
        } else if (kind == QLatin1String("zeros after")) {
            bytes = fileBytes(protectedLedger(folder)) + QByteArray(100, '\0');
        } else if (kind == QLatin1String("random")) {
            bytes.resize(8192);
            for (char& c : bytes)
                c = char(rng.bounded(256));
        } else if (kind == QLatin1String("text")) {
            bytes = gb(QStringLiteral("2026-12-13,收入,工资,30.50,\n这不是账本。\n"));
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(execSql(path, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('x');"));
        } else if (kind == QLatin1String("foreign meta")) {
            QVERIFY(execSql(path, "CREATE TABLE meta(magic TEXT, format_version INTEGER, salt BLOB, opslimit "
                                  "INTEGER, memlimit INTEGER, key_check BLOB);"
                                  "INSERT INTO meta VALUES('Someone else', 1, NULL, NULL, NULL, NULL);"));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("parent file")) {
            // A regular file named "date" stands where a folder is needed, so the ledger path
            // beneath it cannot exist.
            QVERIFY(writeFileBytes(folder + QStringLiteral("/date"), "not a folder"));
            path = folder + QStringLiteral("/date/savedat.edb");
        } else if (kind == QLatin1String("missing")) {
            // nothing at the path
        } else {
            // Damage made with SQLite itself on a good protected ledger.
            path = protectedLedger(folder, 5);
            // Only 5 records keep this copy small; none of their values needs an overflow page.
            QVERIFY(!path.isEmpty());
            const char* sql = nullptr;
            // One above the version the engine writes.
            const QByteArray newer = "UPDATE meta SET format_version = " + QByteArray::number(kLedgerFormatVersion + 1);
            if (kind == QLatin1String("newer"))
                sql = newer.constData();
            else if (kind == QLatin1String("version zero"))
                sql = "UPDATE meta SET format_version = 0";
            else if (kind == QLatin1String("no key check"))
                sql = "UPDATE meta SET key_check = NULL";
            else if (kind == QLatin1String("short salt"))
                sql = "UPDATE meta SET salt = substr(salt, 1, 8)";
            else if (kind == QLatin1String("hostile cost"))
                sql = "UPDATE meta SET memlimit = 1099511627776, opslimit = 4000000000";
            else if (kind == QLatin1String("costly"))
                sql = "UPDATE meta SET opslimit = 17";
            else if (kind == QLatin1String("trigger"))
                sql = "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END";
            else if (kind == QLatin1String("view"))
                sql = "DROP TABLE meta; CREATE VIEW meta AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                      "SELECT x + 1 FROM c) SELECT 'Orvandel ledger' AS magic, 2 AS format_version, NULL AS salt,"
                      " NULL AS opslimit, NULL AS memlimit, NULL AS key_check FROM c";
            else if (kind == QLatin1String("id past limit"))
                sql = "UPDATE records SET id = 4611686018427387904 WHERE id = 5";
            else if (kind == QLatin1String("row removed"))
                sql = "DELETE FROM records WHERE id = 3";
            else if (kind == QLatin1String("no fields"))
                sql = "DROP TABLE fields";
            else if (kind == QLatin1String("two meta rows"))
                sql = "INSERT INTO meta SELECT * FROM meta";
            else if (kind == QLatin1String("bad record"))
                sql = "UPDATE records SET data = x'0511' WHERE id = 2";
            else if (kind == QLatin1String("swapped"))
                sql = "UPDATE records SET data = (SELECT data FROM records WHERE id = 3) WHERE id = 2";
            // The "flipped" and "page garbage" rows have no SQL; their damage is applied to the
            // raw bytes below.
            if (sql)
                QVERIFY(execSql(path, sql));
            bytes = fileBytes(path);
            if (kind == QLatin1String("flipped")) {
                // Finds the first copy of record 2's stored blob in the raw file and flips bit
                // 0x04 in its middle byte. A blob at offset 0 or not found at all fails the check.
                const QByteArray blob = storedBlob(path, 2);
                const qsizetype at = bytes.indexOf(blob);
                QVERIFY(!blob.isEmpty() && at > 0);
                bytes[at + blob.size() / 2] = char(bytes[at + blob.size() / 2] ^ 0x04);
            } else if (kind == QLatin1String("page garbage")) {
                for (qsizetype i = 4096 + 8; i < 8192; ++i) // page 2, behind its header
                    bytes[i] = char(rng.bounded(256));
            }
        }
        // Rows prepared through SQL, the folder row and the missing row leave `bytes` null, so
        // nothing is written for them. The "empty" row writes a zero-length file on purpose.
        if (!bytes.isNull() || kind == QLatin1String("empty"))
            QVERIFY(writeFileBytes(path, bytes));

        // Snapshots the target and its folder so the checks below can prove the failed opens
        // changed nothing.
        const bool isFile = QFileInfo(path).isFile();
        const QByteArray before = fileBytes(path);
        const QStringList around = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        engine.isProtected(path); // must not crash either, whatever it says
        // "pw" is the password of every protected ledger made above, so the failure comes from the
        // damage, not from a wrong password.
        QVERIFY(!engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(int(engine.lastError()), expected);
        QVERIFY(!engine.lastErrorDetail().isEmpty());
        QVERIFY(!engine.isOpen());
        QVERIFY(!engine.openFile(path, QString()));
        // After failed opens the engine holds no file, so writes are refused with NoFileOpen.
        QVERIFY(!engine.appendRecord({QByteArray("x")}));
        QCOMPARE(engine.lastError(), EngineError::NoFileOpen);

        // Left exactly as it was, and nothing new beside it.
        QCOMPARE(QFileInfo(path).isFile(), isFile);
        if (isFile)
            QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);
    }

    void creationWhereNothingCanBeWritten_data() {
        QTest::addColumn<QString>("path");
        // As root, permission bits stop nothing; these places refuse files to root as well.
        QTest::newRow("kernel folder") << QStringLiteral("/proc/orvandel-test.edb");
        // A path under a folder that does not exist, inside the temporary directory.
        QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder/savedat.edb"));
    }
    void creationWhereNothingCanBeWritten() {
        QFETCH(QString, path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.createFile(path, ledgerFields()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        // A failed creation must leave nothing at the path.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!engine.openFile(path, QString()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
    }

    void devicesAndPipesAreRefused() {
        // Reading a pipe would wait for ever, and a device is no ledger.
        const QString fifo = freshDir() + QStringLiteral("/savedat.edb");
        // Creates a named pipe where a ledger would be, readable and writable only by the owner.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& path : {fifo, QStringLiteral("/dev/null"), QStringLiteral("/dev/zero")}) {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            // Each call must return rather than block, for the pipe as for the two devices.
            QVERIFY(!engine.isProtected(path));
            QVERIFY(engine.findFile(path).isEmpty());
            QVERIFY(!engine.openFile(path, QString()));
            QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        }
    }

    void backupWhereNothingCanBeWritten() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = freshDir() + QStringLiteral("/savedat.edb");
        QVERIFY(engine.createFile(path, ledgerFields()));
        QVERIFY(engine.openFile(path, QString()));
        // A backup refused by the target must leave the open ledger usable, as the following
        // append shows.
        QVERIFY(!engine.backupTo(QStringLiteral("/proc/orvandel-backup.edb")));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        QVERIFY(engine.appendRecord({QByteArray("still works")}));
    }

    void oddValuesRoundTrip_data() {
        QTest::addColumn<QByteArray>("value");
        QByteArray mb;
        // Repeats the text until it passes 1 MiB, so the final value overshoots slightly.
        while (mb.size() < 1024 * 1024)
            mb += gb(QStringLiteral("一兆字节的文字，"));
        QTest::newRow("1 MB of text") << mb;
        QTest::newRow("emoji") << gb(QStringLiteral("午饭 🍜 and 💰"));
        QTest::newRow("rare CJK beyond the BMP") << gb(QStringLiteral("𠀀𪚥𰻞"));
        QTest::newRow("NUL bytes") << QByteArray("a\0b\0\0c", 6);
        QTest::newRow("only NUL") << QByteArray(1, '\0');
        QTest::newRow("every byte") << [] {
            QByteArray all;
            for (int i = 0; i < 256; ++i)
                all.append(char(i));
            return all;
        }();
        // An empty but non-null value, unlike the null QByteArray elsewhere.
        QTest::newRow("empty") << QByteArray("");
    }
    // Runs each value both unprotected and under a password.
    void oddValuesRoundTrip() {
        QFETCH(QByteArray, value);
        for (const QString& password : {QString(), QStringLiteral("pw")}) {
            const QString path = freshDir() + QStringLiteral("/savedat.edb");
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.createFile(path, ledgerFields()));
            QVERIFY(engine.openFile(path, QString()));
            if (!password.isEmpty())
                QVERIFY(engine.setPassword(password));
            // The value fills three fields around a fixed text and an empty field, so odd bytes
            // sit next to ordinary and empty ones.
            const RecordValues values = {value, QByteArray("x"), value, QByteArray(), value};
            QVERIFY(engine.appendRecord(values));
            // The second record starts with a single field and is then rewritten with the odd
            // values, so both a fresh append and a rewrite are checked.
            QVERIFY(engine.appendRecord({QByteArray("first")}));
            QVERIFY(engine.writeRecord(2, values)); // a rewrite too
            // Opens again with the password now in force before reading both records back.
            QVERIFY(engine.openFile(path, password));
            for (int r = 1; r <= 2; ++r)
                QCOMPARE(engine.readRecord(r), std::optional<RecordValues>(values));
            QVERIFY(engine.checkIntegrity());
        }
    }
};

QTEST_GUILESS_MAIN(TestEngineFaults)
#include "test_engine_faults.moc"
