// A restore with the power cut before every sync and deletion it makes (the unsynced writes
// dropped, or torn at random), at random moments, and once after it ended: the files are then put
// back as the disk would hold them, the ledger is opened as the program opens it, and the ledger
// as it was before the restore must be found again, as the ledger itself or as the copy the
// restore kept. The power-cut file layer follows the restore's renames, so a name that was never
// made durable is gone after the cut.
// ORVANDEL_POWER_CUT_SEED replays a run.

#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_opening.h"
#include "ledger/book/ledger_restore.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/small_ledgers.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace smallledgers;

namespace {

const QString kOldPassword = QStringLiteral("旧密码");
const QStringList kOldReasons = {QStringLiteral("原有一"), QStringLiteral("原有二")};
const QStringList kRestoredReasons = {QStringLiteral("恢复的")};

QStringList reasonsIn(const QString& path, const QString& password) {
    Ledger ledger(KeyCost::FastForTests);
    return ledger.open(path, password) == LedgerStatus::Ok ? reasonsOf(ledger) : QStringList();
}

bool copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

class PowerCutRestoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_template; // the data folder as it is before each restore
    QString m_copy;     // the copy restored
    const QDateTime m_now{QDate(2026, 12, 14), QTime(10, 15)};

    QString runFolder() const { return m_dir.filePath(QStringLiteral("run")); }
    static QString ledgerIn(const QString& dataFolder) { return dataFolder + QStringLiteral("/date/savedat.edb"); }

    // One restore with the power cut before event cutAt (-1: after it ended). True when the
    // restore said it went through.
    bool run(long cutAt, bool tear, quint32 seed) {
        QDir(runFolder()).removeRecursively();
        if (!copyTree(m_template, runFolder()))
            return false;
        AppState state;
        state.dataDirectory = runFolder();
        state.fileName = QStringLiteral("/date/savedat.edb");
        state.ledgerPassword = kOldPassword;
        Ledger book(KeyCost::FastForTests);
        if (book.open(ledgerPath(state), kOldPassword) != LedgerStatus::Ok)
            return false;
        faultvfs::State& vfs = faultvfs::state();
        vfs.followRenames = true;
        vfs.startRecording(cutAt, tear, seed);
        vfs.trackFolder(QFileInfo(ledgerPath(state)).absolutePath());
        vfs.trackFolder(BackupFolder(ledgerPath(state)));
        RestoreFailure failure;
        const bool restored = RestoreLedger(state, book, m_copy, QString(), m_now, failure);
        book.close();
        if (!vfs.dead)
            vfs.cut();
        vfs.recording = false;
        vfs.restoreAfterCut();
        return restored;
    }

    // Empty when the ledger as it was is there again after the open that follows the cut.
    QString verify() {
        const QString ledger = ledgerIn(runFolder());
        Ledger book(KeyCost::FastForTests);
        if (OpenLedgerFile(book, ledger, kOldPassword, OpenFor::Writing) != LedgerStatus::Ok)
            return QStringLiteral("the ledger does not open");
        const QStringList now = reasonsOf(book);
        if (now == kOldReasons)
            return QString();
        if (now != kRestoredReasons)
            return QStringLiteral("the ledger holds neither the old entries nor the restored ones: ") +
                   now.join(u' ');
        QStringList kept;
        for (const BackupFile& file : ListBackupFiles(ledger)) {
            if (file.beforeRestore && reasonsIn(file.path, kOldPassword) == kOldReasons)
                return QString();
            kept << QFileInfo(file.path).fileName();
        }
        return QStringLiteral("the ledger was restored and its old entries are nowhere; backups: ") + kept.join(u' ');
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        faultvfs::install();
        faultvfs::makeDefault(); // the restore's own readers and copies go through it too
        m_template = m_dir.filePath(QStringLiteral("template"));
        const QString ledger = ledgerIn(m_template);
        QVERIFY(QDir().mkpath(QFileInfo(ledger).absolutePath()));
        Ledger book(KeyCost::FastForTests);
        QCOMPARE(book.create(ledger), LedgerStatus::Ok);
        for (const QString& reason : kOldReasons)
            QCOMPARE(book.append(entry(reason)), LedgerStatus::Ok);
        QCOMPARE(book.changePassword(QString(), kOldPassword), Ledger::PasswordResult::Set);
        // The backup folder is there already, with the copy the ledger took before its first change.
        QVERIFY(book.backupTaken());
        QVERIFY(!book.lastBackupFailure());
        book.close();
        m_copy = m_dir.filePath(QStringLiteral("copy.edb"));
        Ledger copy(KeyCost::FastForTests);
        QCOMPARE(copy.create(m_copy), LedgerStatus::Ok);
        for (const QString& reason : kRestoredReasons)
            QCOMPARE(copy.append(entry(reason)), LedgerStatus::Ok);
    }
    void cleanupTestCase() { faultvfs::state().reset(); }

    void theLedgerReplacedSurvivesPowerCuts() {
        bool seeded = false;
        const quint32 given = qEnvironmentVariable("ORVANDEL_POWER_CUT_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? given : QRandomGenerator::global()->generate();
        QRandomGenerator rng(seed);
        QVERIFY(run(-1, false, 0));
        const QList<long> points = faultvfs::state().durabilityPoints;
        const long events = faultvfs::state().events;
        QVERIFY(!points.isEmpty());
        // A cut after the end: everything the restore made durable, and nothing more.
        QString wrong = verify();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("power cut after the restore: ") + wrong));
        int cuts = 1;
        auto trial = [&](long cutAt, bool tear) {
            run(cutAt, tear, rng.generate());
            ++cuts;
            const QString lost = verify();
            if (!lost.isEmpty() && wrong.isEmpty())
                wrong = QStringLiteral("cut before event %1 of %2 (%3): %4")
                            .arg(cutAt)
                            .arg(events)
                            .arg(tear ? QStringLiteral("torn") : QStringLiteral("dropped"), lost);
        };
        for (const long point : points) {
            trial(point, false);
            trial(point, true);
        }
        for (int i = 0; i < 40; ++i)
            trial(1 + long(rng.bounded(quint32(events))), rng.bounded(2u) == 1);
        qInfo("restore under power cuts: %d cuts, %lld durability points, seed %u (ORVANDEL_POWER_CUT_SEED=%u)",
              cuts, qlonglong(points.size()), seed, seed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_GUILESS_MAIN(PowerCutRestoreTest)
#include "test_power_cut_restore.moc"
