// Power cuts, not just kills: a sequence of appends, modifies, deletes and password changes runs
// through a VFS that remembers what reached the disk for certain. The power is cut before every
// sync and every deletion, and at random moments with unsynced writes torn at random; then the
// files are put back as the disk would hold them, and every acknowledged write must be there.
// ORVANDEL_POWER_CUT_SEED replays a run; ORVANDEL_POWER_CUTS sets how many random cuts follow
// the systematic ones.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/fault_vfs.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace enginetest;

namespace {

struct Step {
    char kind = 0; // A append, B append several, M modify, D delete, W password
    int number = 0;
    int ver = 0;
    QString password;
};

RecordValues valuesFor(int rid, int ver) {
    // Sizes vary, so records move between pages and some spill to overflow pages.
    return {QByteArray("rid:") + QByteArray::number(rid), gb(QStringLiteral("支出")),
            gb(QStringLiteral("原因%1").arg(ver)) + QByteArray(ver % 3 == 0 ? 5000 : ver % 400, 'x'),
            QByteArray::number(ver) + ".50", QByteArray(ver % 7, '\0')};
}

// The ledger's expected content after each step.
struct Model {
    QList<RecordValues> records;
    QString password;
    int nextRid = 1;

    void apply(const Step& s) {
        switch (s.kind) {
        case 'A':
            records.append(valuesFor(nextRid++, s.ver));
            break;
        case 'B':
            records.append(valuesFor(nextRid++, s.ver));
            records.append(valuesFor(nextRid++, s.ver + 1));
            break;
        case 'M':
            records[s.number - 1] = valuesFor(records[s.number - 1][0].mid(4).toInt(), s.ver);
            break;
        case 'D':
            records.removeAt(s.number - 1);
            if (s.ver > 0)
                records.removeAt(s.ver - 1 - (s.ver > s.number ? 1 : 0));
            break;
        case 'W':
            password = s.password;
            break;
        }
    }
};

QList<Step> makeSteps(quint32 seed, int count, int initialRecords) {
    QRandomGenerator rng(seed);
    QList<Step> steps;
    int n = initialRecords;
    static const QStringList passwords = {QString(), QStringLiteral("pw1"), QStringLiteral("密码2")};
    for (int i = 0; i < count; ++i) {
        Step s;
        const int dice = int(rng.bounded(100));
        s.ver = int(rng.bounded(100000));
        if (dice < 35 || n < 3) {
            s.kind = 'A';
            ++n;
        } else if (dice < 45) {
            s.kind = 'B';
            n += 2;
        } else if (dice < 70) {
            s.kind = 'M';
            s.number = 1 + int(rng.bounded(n));
        } else if (dice < 90) {
            s.kind = 'D';
            s.number = 1 + int(rng.bounded(n));
            s.ver = rng.bounded(2) ? 0 : 1 + int(rng.bounded(n));
            if (s.ver == s.number)
                s.ver = 0;
            n -= s.ver ? 2 : 1;
        } else {
            s.kind = 'W';
            s.password = passwords[int(rng.bounded(passwords.size()))];
        }
        steps.append(s);
    }
    return steps;
}

bool runStep(RecordFileEngine& engine, const Model& before, const Step& s) {
    switch (s.kind) {
    case 'A':
        return engine.appendRecord(valuesFor(before.nextRid, s.ver));
    case 'B':
        return engine.appendRecords({valuesFor(before.nextRid, s.ver), valuesFor(before.nextRid + 1, s.ver + 1)});
    case 'M':
        return engine.writeRecord(s.number, valuesFor(before.records[s.number - 1][0].mid(4).toInt(), s.ver));
    case 'D':
        return engine.removeRecords(s.ver > 0 ? QList<int>{s.number, s.ver} : QList<int>{s.number});
    case 'W':
        return engine.setPassword(s.password);
    }
    return false;
}

struct Harness {
    QString path;
    QByteArray initialBytes;
    QList<Step> steps;
    QList<Model> models; // models[k]: after k steps
    QByteArray synchronous = "EXTRA";

    // Runs the steps with the power cut before event cutAt (-1: never); returns how many steps
    // were acknowledged.
    int run(long cutAt, bool tear, quint32 tearSeed) {
        QFile::remove(path + QStringLiteral("-journal"));
        writeFileBytes(path, initialBytes);
        faultvfs::State& vfs = faultvfs::state();
        vfs.startRecording(cutAt, tear, tearSeed);
        int acknowledged = 0;
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            engine.setStorageForTests(faultvfs::kName, synchronous);
            if (engine.openFile(path, QString())) {
                for (const Step& s : std::as_const(steps)) {
                    if (!runStep(engine, models[acknowledged], s))
                        break;
                    ++acknowledged;
                }
            }
        }
        if (!vfs.dead)
            vfs.cut(); // the power goes after the last step, engine closed
        vfs.recording = false;
        vfs.restoreAfterCut();
        return acknowledged;
    }

    // Empty when the file holds the state after `acknowledged` steps, or after one more.
    QString verify(int acknowledged) {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QString problem;
        for (int k = acknowledged; k <= std::min<int>(acknowledged + 1, int(steps.size())); ++k) {
            if (!engine.openFile(path, models[k].password)) {
                problem += QStringLiteral("[state %1: open failed: %2 %3] ")
                               .arg(k)
                               .arg(int(engine.lastError()))
                               .arg(engine.lastErrorDetail());
                continue;
            }
            if (allRecords(engine) == models[k].records && engine.checkIntegrity())
                return QString();
            problem += QStringLiteral("[state %1: %2 records, %3 expected] ")
                           .arg(k)
                           .arg(engine.recordCount())
                           .arg(models[k].records.size());
        }
        return problem;
    }
};

struct Figures {
    int cuts = 0;
    int losses = 0;
    int inFlightDone = 0;
    QString firstLoss;
};

} // namespace

class TestPowerCut : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static quint32 seedFromEnvironment() {
        bool ok = false;
        const quint32 seed = qEnvironmentVariable("ORVANDEL_POWER_CUT_SEED").toUInt(&ok);
        return ok ? seed : QRandomGenerator::global()->generate();
    }

    Harness makeHarness(quint32 seed, const QByteArray& synchronous) {
        Harness h;
        h.synchronous = synchronous;
        h.path = m_dir.filePath(QStringLiteral("power-%1.edb").arg(QString::fromLatin1(synchronous)));
        QFile::remove(h.path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        Model start;
        if (engine.createFile(h.path, ledgerFields()) && engine.openFile(h.path, QString())) {
            for (int i = 0; i < 3; ++i) {
                engine.appendRecord(valuesFor(start.nextRid, i * 11));
                start.apply(Step{'A', 0, i * 11, QString()});
            }
        }
        engine.closeCurrentFile();
        h.initialBytes = fileBytes(h.path);
        h.steps = makeSteps(seed, 24, 3);
        h.models = {start};
        for (const Step& s : std::as_const(h.steps)) {
            Model next = h.models.last();
            next.apply(s);
            h.models.append(next);
        }
        return h;
    }

    // Cuts before every sync and deletion (dropped and torn), then `randomCuts` at random.
    Figures cutEverywhere(Harness& h, quint32 seed, int randomCuts) {
        Figures f;
        const int all = h.run(-1, false, 0);
        const QList<long> points = faultvfs::state().durabilityPoints;
        const long events = faultvfs::state().events;
        if (all != h.steps.size()) {
            f.firstLoss = QStringLiteral("the run without a cut stopped at step %1").arg(all);
            f.losses = 1;
            return f;
        }
        QRandomGenerator rng(seed);
        auto trial = [&](long cutAt, bool tear) {
            const int acknowledged = h.run(cutAt, tear, rng.generate());
            ++f.cuts;
            const QString lost = h.verify(acknowledged);
            if (!lost.isEmpty()) {
                if (f.firstLoss.isEmpty())
                    f.firstLoss = QStringLiteral("cut before event %1 of %2 (%3), %4 steps acknowledged: %5")
                                      .arg(cutAt)
                                      .arg(events)
                                      .arg(tear ? "torn" : "dropped")
                                      .arg(acknowledged)
                                      .arg(lost);
                ++f.losses;
            }
        };
        for (const long point : points) {
            trial(point, false);
            trial(point, true);
        }
        for (int i = 0; i < randomCuts; ++i)
            trial(1 + long(rng.bounded(quint32(events))), rng.bounded(2u) == 1);
        return f;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        faultvfs::install();
    }
    void cleanup() { faultvfs::state().reset(); }

    void acknowledgedWritesSurvivePowerCuts() {
        const quint32 seed = seedFromEnvironment();
        bool ok = false;
        int randomCuts = qEnvironmentVariable("ORVANDEL_POWER_CUTS").toInt(&ok);
        if (!ok)
            randomCuts = 900;
        Harness h = makeHarness(seed, "EXTRA");
        const Figures f = cutEverywhere(h, seed, randomCuts);
        qInfo("power cuts: %d cuts run, %d losses, seed %u (replay with ORVANDEL_POWER_CUT_SEED=%u)", f.cuts,
              f.losses, seed, seed);
        QVERIFY2(f.losses == 0, qPrintable(f.firstLoss));
        QVERIFY(f.cuts >= 1000);
    }

    void withoutSyncsTheTestFindsLosses() {
        // The test must be able to fail: with synchronous=OFF nothing is made durable, and
        // acknowledged writes go with the power.
        const quint32 seed = seedFromEnvironment();
        Harness h = makeHarness(seed, "OFF");
        const Figures f = cutEverywhere(h, seed, 100);
        qInfo("power cuts with synchronous=OFF: %d cuts run, %d losses, seed %u", f.cuts, f.losses, seed);
        QVERIFY(f.losses > 0);
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "test_power_cut.moc"
