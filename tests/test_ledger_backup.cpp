// Automatic backups before the first change of a run: names, rotation, protection kept, and one
// message when a backup cannot be made.

#include "ledger/book/ledger_backup.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/window/ledger_messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace enginetest;

namespace {

// As the window does: the run's backup, a failure told once per run.
void backUp(LedgerBackup& backup, RecordFileEngine& engine, ScriptedToolkit& toolkit, const QDateTime& now) {
    TellBackupFailure(backup, toolkit, BackupBeforeFirstChange(backup, engine, now));
}

} // namespace

class TestLedgerBackup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    const QDateTime m_start{QDate(2026, 12, 13), QTime(9, 30, 15)};

    // A ledger at <fresh run dir>/date/savedat.edb with two records, left open.
    QString openLedger(RecordFileEngine& engine) {
        // Every call takes a new number, so each slot gets its own run folder and backup folder,
        // and backups from one slot are never counted or rotated by another.
        const QString folder = m_dir.filePath(QStringLiteral("run%1/date").arg(++m_counter));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/savedat.edb");
        if (!engine.createFile(path, ledgerFields()) || !engine.openFile(path, QString()))
            return QString();
        // The backups these tests open expect exactly these two records. readRecord(2) later reads
        // the second one, whose third field is the item text.
        engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("收入"),
                                  QStringLiteral("工资"), QStringLiteral("30.50"), QString()));
        engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"),
                                  QStringLiteral("午饭"), QStringLiteral("25.00"), QString()));
        return path;
    }

    // Files only, in name order. Because the stamp has a fixed width, name order matches time
    // order for stamps without a suffix. Each comparison below sorts its expected list to match.
    static QStringList backups(const QString& ledgerPath) {
        return QDir(BackupFolder(ledgerPath)).entryList(QDir::Files, QDir::Name);
    }

private Q_SLOTS:
    // Every slot writes under m_dir, so a temporary folder that cannot be made stops the run here,
    // before any slot can fail for an unrelated reason.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void firstChangeMakesOneBackupBesideTheLedger() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        // The backup folder is a folder named backup next to the ledger, not inside some per-user
        // location.
        QCOMPARE(BackupFolder(path), QFileInfo(path).absolutePath() + QStringLiteral("/backup"));

        LedgerBackup backup;
        // The first call of a fresh LedgerBackup makes the copy. Its name is the ledger's base
        // name, then the date of now as yyyyMMdd and the time as hhmmss.
        backUp(backup, engine, toolkit, m_start);
        QVERIFY(backup.taken);
        QCOMPARE(backups(path), QStringList{QStringLiteral("savedat-20261213-093015.edb")});
        // The change comes after the copy. The check below that the copy has two records and the
        // engine three relies on this order.
        QVERIFY(engine.appendRecord({QByteArray("after the backup")}));

        // Nothing more in this run, whatever the clock says.
        backUp(backup, engine, toolkit, m_start.addSecs(3600));
        backUp(backup, engine, toolkit, m_start.addDays(1));
        QCOMPARE(backups(path).size(), 1);
        QVERIFY(toolkit.shown.isEmpty());

        // The copy is the ledger as it was before the change.
        RecordFileEngine reader(KeyDerivationCost::fastForTests());
        // A separate engine opens the copy by the name actually found in the folder, so the test
        // depends on the listing and not on a name built by hand.
        QVERIFY(reader.openFile(BackupFolder(path) + QStringLiteral("/") + backups(path).first(), QString()));
        QCOMPARE(reader.recordCount(), 2);
        QVERIFY(reader.checkIntegrity());
        QCOMPARE(engine.recordCount(), 3);
    }

    void rotationKeepsTheNewestFive() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        // The folder is made ahead of time only so the foreign files can be planted. The backup
        // code is expected to accept a folder that already exists.
        QDir().mkpath(BackupFolder(path));
        // Files that are not our backups are never touched.
        const QStringList others = {QStringLiteral("notes.txt"), QStringLiteral("savedat-old.edb"),
                                    QStringLiteral("other-20200101-000000.edb")};
        // One name has our prefix but no stamp, one has a stamp but another base name, and one is
        // not a ledger at all. Rotation must recognise none of them as a backup.
        for (const QString& name : others)
            QVERIFY(writeFileBytes(BackupFolder(path) + QLatin1Char('/') + name, "keep"));

        // Seven runs, not in clock order, two of them in the same second.
        const QList<QDateTime> runs = {
            m_start.addDays(2), m_start,           m_start.addDays(5), m_start.addDays(1), m_start.addDays(5),
            m_start.addDays(3), m_start.addDays(4)};
        for (const QDateTime& when : runs) {
            // A new LedgerBackup stands for a new run of the program, so each loop makes its own
            // copy even though the engine stays open.
            LedgerBackup backup; // a new run
            backUp(backup, engine, toolkit, when);
            QVERIFY(backup.taken);
            QVERIFY(engine.appendRecord({QByteArray("change")}));
        }
        // Trace: the runs stamp days +2, 0, +5, +1, +5, +3 and +4. The second +5 run finds its
        // name taken and gets the -2 suffix. Seven copies are ranked by the time in their names,
        // not by the order they were made, so days 0 and +1 go, even though +1 was made fourth.
        QStringList expected = {
            QStringLiteral("savedat-20261215-093015.edb"), QStringLiteral("savedat-20261216-093015.edb"),
            QStringLiteral("savedat-20261217-093015.edb"), QStringLiteral("savedat-20261218-093015.edb"),
            QStringLiteral("savedat-20261218-093015-2.edb")};
        expected += others;
        // The sort matches the name order that backups() returns, with the foreign files mixed in
        // among the stamped names.
        expected.sort();
        QCOMPARE(backups(path), expected);
        QVERIFY(toolkit.shown.isEmpty());
    }

    // Rotation by the time in the name, the same-second count included; the copy just made is
    // never the one to go, whatever the clock said when it was named.
    void rotationAtTheCutOff_data() {
        QTest::addColumn<QStringList>("existing"); // stamps of the backups already there
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("made"); // stamp of the new copy
        QTest::addColumn<QStringList>("survivors"); // of the existing ones
        const QStringList days{"20261214-093015", "20261215-093015", "20261216-093015", "20261217-093015",
                               "20261218-093015"};
        // Six copies with the cut-off at five. The bare stamp counts as older than its -2 sibling
        // in the same second, so only the bare one is deleted.
        QTest::newRow("same second at the cut-off")
            << (QStringList{"20261213-093015", "20261213-093015-2"} + days.mid(0, 3)) << m_start.addDays(6)
            << "20261219-093015" << (QStringList{"20261213-093015-2"} + days.mid(0, 3));
        // The bare stamp plus suffixes 2 through 9 make nine copies in one second, so the new copy
        // must take suffix 10.
        QStringList nine{"20261213-093015"};
        for (int sequence = 2; sequence <= 9; ++sequence)
            nine << QStringLiteral("20261213-093015-%1").arg(sequence);
        // The new copy is -10 and the survivors are -6 to -9. So the suffix is compared as a
        // number, because in text order -10 would sort before -2.
        QTest::newRow("tenth in one second") << nine << m_start << "20261213-093015-10" << nine.mid(5);
        // With the clock set back, the new copy has the oldest stamp of all. It is still kept, and
        // the oldest of the existing ones goes instead.
        QTest::newRow("clock set back") << days << QDateTime(QDate(2001, 1, 1), QTime(0, 0)) << "20010101-000000"
                                        << days.mid(1);
        // An invalid clock names the copy with an all-zero stamp, and rotation treats that stamp
        // as the oldest time.
        QTest::newRow("invalid clock") << days << QDateTime() << "00000000-000000" << days.mid(1);
        // A second invalid-clock copy finds the zero stamp taken and gets -2. The older zero copy
        // is then the oldest by time and is deleted, while the new one stays.
        QTest::newRow("invalid clock again") << (QStringList{"00000000-000000"} + days.mid(1)) << QDateTime()
                                             << "00000000-000000-2" << days.mid(1);
    }
    void rotationAtTheCutOff() {
        QFETCH(QStringList, existing);
        QFETCH(QDateTime, now);
        QFETCH(QString, made);
        QFETCH(QStringList, survivors);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        const QDir folder(BackupFolder(path));
        QDir().mkpath(folder.path());
        const auto named = [](const QString& stamp) { return QStringLiteral("savedat-%1.edb").arg(stamp); };
        for (const QString& stamp : existing)
            QVERIFY(QFile::copy(path, folder.filePath(named(stamp))));
        LedgerBackup backup;
        backUp(backup, engine, toolkit, now);
        QVERIFY(backup.taken);
        QVERIFY(toolkit.shown.isEmpty());
        QStringList expected{named(made)};
        for (const QString& stamp : survivors)
            expected << named(stamp);
        expected.sort();
        QCOMPARE(backups(path), expected);
        RecordFileEngine reader(KeyDerivationCost::fastForTests());
        // Opening the new name and finding the two original records shows that the new name holds
        // a real copy, not a file left from before.
        QVERIFY(reader.openFile(folder.filePath(named(made)), QString()));
        QCOMPARE(reader.recordCount(), 2);
    }

    void tooManyBackupsInOneSecond() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        const QDir folder(BackupFolder(path));
        QDir().mkpath(folder.path());
        QVERIFY(QFile::copy(path, folder.filePath(QStringLiteral("savedat-20261213-093015.edb"))));
        // The bare name and suffixes 2 through 999 are all taken for this second. The attempt
        // therefore fails rather than overwrite a file, and the message names this cause.
        for (int sequence = 2; sequence < 1000; ++sequence)
            QVERIFY(QFile::copy(path, folder.filePath(QStringLiteral("savedat-20261213-093015-%1.edb").arg(sequence))));
        LedgerBackup backup;
        backUp(backup, engine, toolkit, m_start);
        QVERIFY(!backup.taken);
        QCOMPARE(toolkit.messageTexts(),
                 QStringList{QStringLiteral("无法创建账本备份（同一时刻的备份过多）。这次修改之前没有留下备份。")});
        QCOMPARE(backups(path).size(), 999); // nothing overwritten, nothing rotated away

        // A second later there is room again.
        backUp(backup, engine, toolkit, m_start.addSecs(1));
        QVERIFY(backup.taken);
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("savedat-20261213-093016.edb"))));
        // The successful copy then triggers rotation, and the 1000 copies, all real ledgers, are
        // cut down to kBackupsKept.
        QCOMPARE(backups(path).size(), kBackupsKept);
        // Success after a failure adds no message, so the count stays at the earlier one.
        QCOMPARE(toolkit.shown.size(), 1);
    }

    void backupKeepsThePasswordTheLedgerHad() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        // The password is set before the copy and changed after it. The copy must carry the
        // password the ledger had at the moment it was copied.
        QVERIFY(engine.setPassword(QStringLiteral("旧密码")));
        LedgerBackup backup;
        backUp(backup, engine, toolkit, m_start);
        QVERIFY(backup.taken);
        QVERIFY(engine.setPassword(QStringLiteral("new")));

        const QString copy = BackupFolder(path) + QStringLiteral("/savedat-20261213-093015.edb");
        RecordFileEngine reader(KeyDerivationCost::fastForTests());
        QVERIFY(reader.isProtected(copy));
        // The new password fails with WrongPassword specifically, not with a general open error.
        QVERIFY(!reader.openFile(copy, QStringLiteral("new")));
        QCOMPARE(reader.lastError(), EngineError::WrongPassword);
        QVERIFY(reader.openFile(copy, QStringLiteral("旧密码")));
        QCOMPARE(reader.recordCount(), 2);
        // value_or turns a failed read into empty values, so the comparison fails instead of
        // dereferencing nothing.
        QCOMPARE(reader.readRecord(2).value_or(RecordValues()).value(2), gb(QStringLiteral("午饭")));
    }

    void failureIsToldOnceAndNeverBlocks() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        // A file where the backup folder should be: no folder can be made.
        const QString blocker = BackupFolder(path);
        // A plain file on the backup folder's path makes every attempt fail the same way. The
        // calls below differ only in their clock.
        QVERIFY(writeFileBytes(blocker, "in the way"));

        LedgerBackup backup;
        // Three changes in one run, each a second apart. Every one is refused a backup, and every
        // one still saves.
        for (int change = 0; change < 3; ++change) {
            backUp(backup, engine, toolkit, m_start.addSecs(change));
            QVERIFY(!backup.taken);
            QVERIFY(engine.appendRecord({QByteArray("saved anyway")}));
        }
        QCOMPARE(toolkit.shown.size(), 1);
        const ScriptedToolkit::Shown& shown = toolkit.shown.first();
        QCOMPARE(shown.kind, ScriptedToolkit::Shown::Message);
        QCOMPARE(shown.flags, kBoxPlain);
        QVERIFY(shown.title.isEmpty());
        QVERIFY(shown.text.startsWith(QStringLiteral("无法创建账本备份（")));
        // The path in the message uses the platform's own separators.
        QVERIFY(shown.text.contains(QDir::toNativeSeparators(blocker)));
        // Said before the change is tried, so it promises nothing about the change.
        QVERIFY(shown.text.endsWith(QStringLiteral("这次修改之前没有留下备份。")));
        QVERIFY(!shown.text.contains(QStringLiteral("保存")));
        // The failed attempts neither removed nor rewrote the file that blocked the folder.
        QCOMPARE(fileBytes(blocker), QByteArray("in the way"));
        // Two starting records plus one record for each of the three changes gives five.
        QCOMPARE(engine.recordCount(), 5);

        // Once the way is clear, the next change of the run is backed up, silently.
        QVERIFY(QFile::remove(blocker));
        backUp(backup, engine, toolkit, m_start.addSecs(60));
        QVERIFY(backup.taken);
        // Sixty seconds after the start moves the time part of the stamp by one minute, which
        // gives this name.
        QCOMPARE(backups(path), QStringList{QStringLiteral("savedat-20261213-093115.edb")});
        QCOMPARE(toolkit.shown.size(), 1);
    }

    void engineFailureIsToldToo() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        // The engine writes through the fault-injecting storage. The fault is matched by path, so
        // writes to the ledger go through while writes under the backup folder fail as a full
        // disk.
        faultvfs::install();
        engine.setStorageForTests(faultvfs::kName);
        const QString path = openLedger(engine);
        // The disk is full for the copy, not for the ledger.
        faultvfs::state().failPath = "/backup/";
        faultvfs::state().failCode = SQLITE_FULL;
        // No writes are allowed before the fault, so the copy fails as soon as it starts writing.
        faultvfs::state().goodWritesLeft = 0;
        LedgerBackup backup;
        backUp(backup, engine, toolkit, m_start);
        // The second call in the same run produces no second message, whatever it does with the
        // disk.
        backUp(backup, engine, toolkit, m_start);
        // Resetting before any check means a failed check, which leaves the slot at once, cannot
        // leave the fault active for the slots that follow.
        faultvfs::state().reset();
        QVERIFY(!backup.taken);
        QCOMPARE(toolkit.messageTexts().size(), 1);
        QCOMPARE(toolkit.messageTexts().first(), QStringLiteral("无法创建账本备份（磁盘已满）。这次修改之前没有留下备份。"));
        QVERIFY(backups(path).isEmpty()); // no half-made copy is left
        QVERIFY(engine.appendRecord({QByteArray("saved anyway")}));
    }

    // The backup folder is a link to a folder of real ledgers with backup-like names. Using it
    // would let rotation delete files in a place that is not the ledger's own.
    void linkedBackupFolderIsNeverUsed() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        // Elsewhere: files named like our backups, some of them real ledgers.
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere%1").arg(++m_counter));
        QDir().mkpath(elsewhere);
        for (int i = 0; i < 7; ++i)
            QVERIFY(engine.backupTo(elsewhere + QStringLiteral("/savedat-2020010%1-000000.edb").arg(i)));
        const QStringList there = QDir(elsewhere).entryList(QDir::Files);
        QVERIFY(QFile::link(elsewhere, BackupFolder(path)));
        LedgerBackup backup;
        for (int change = 0; change < 2; ++change)
            backUp(backup, engine, toolkit, m_start.addSecs(change));
        QVERIFY(!backup.taken);
        // The listing behind the link is exactly as before: nothing was added and nothing was
        // deleted.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), there);
        QCOMPARE(toolkit.messageTexts().size(), 1);
        // The one message names the link as the cause.
        QVERIFY(toolkit.messageTexts().first().contains(QStringLiteral("链接")));
    }

    void rotationDeletesOnlyOurOwnCopies() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        const QString folder = BackupFolder(path);
        // The folder exists before the strangers are planted, made by the same call the backup
        // code uses for its folder.
        QVERIFY(MakePrivateFolder(folder));
        // Named like backups, but not ledgers of ours, or links: never ours to delete.
        QStringList strangers;
        // Six non-ledger files with stamps older than any run. Rotation by name and time alone
        // would delete these first.
        for (int i = 0; i < 6; ++i) {
            strangers << QStringLiteral("savedat-2020010%1-000000.edb").arg(i);
            QVERIFY(writeFileBytes(folder + QLatin1Char('/') + strangers.last(), "someone's file"));
        }
        const QString target = m_dir.filePath(QStringLiteral("target%1.edb").arg(++m_counter));
        QVERIFY(engine.backupTo(target));
        strangers << QStringLiteral("savedat-20200109-000000.edb");
        // A link under a backup name points at a real ledger elsewhere. Deleting the link would be
        // wrong, and deleting through it would remove the target.
        QVERIFY(QFile::link(target, folder + QLatin1Char('/') + strangers.last()));
        for (int run = 0; run < 7; ++run) {
            LedgerBackup backup;
            backUp(backup, engine, toolkit, m_start.addDays(run));
            QVERIFY(backup.taken);
        }
        const QStringList left = backups(path);
        for (const QString& name : std::as_const(strangers))
            QVERIFY2(left.contains(name) || QFileInfo(folder + QLatin1Char('/') + name).isSymLink(), qPrintable(name));
        QVERIFY(QFileInfo::exists(target));
        // Seven runs made seven copies. The strangers all stay, and only our own copies beyond
        // kBackupsKept were rotated away.
        QCOMPARE(left.size(), strangers.size() + kBackupsKept);
    }

    // Copies cut short by a kill or a full disk, under backup names, newer than the one good copy:
    // they must not push it out.
    void cutShortCopiesNeverPushGoodOnesOut() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        const QString path = openLedger(engine);
        const QString folder = BackupFolder(path);
        QVERIFY(MakePrivateFolder(folder));
        // The one good copy has a stamp older than any of the cut copies.
        const QString good = folder + QStringLiteral("/savedat-20261201-000000.edb");
        QVERIFY(engine.backupTo(good));
        const QByteArray whole = fileBytes(good);
        // With at least two pages, both kinds of cut file are shorter than the whole copy.
        QVERIFY(whole.size() >= 2 * 4096);
        for (int i = 0; i < kBackupsKept; ++i) {
            // Half a page short, or whole pages but fewer than the header says.
            const QByteArray cut = whole.left(i % 2 ? whole.size() - 2048 : 4096);
            QVERIFY(writeFileBytes(folder + QStringLiteral("/savedat-2026120%1-000000.edb").arg(i + 2), cut));
        }
        LedgerBackup backup;
        backUp(backup, engine, toolkit, m_start);
        QVERIFY(backup.taken);
        QVERIFY(QFile::exists(good));
        QCOMPARE(fileBytes(good), whole);
        // Nothing was deleted. The cut files do not count as copies, so only the good copy and the
        // new one are ranked, and two is within the limit. That gives kBackupsKept cut files plus
        // two.
        QCOMPARE(backups(path).size(), kBackupsKept + 2);
        // The copy was written aside and renamed: no temporary file is left.
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    }

    // With no ledger open there is nothing to copy. This counts neither as a backup taken nor as a
    // failure to report.
    void nothingWhenNoLedgerIsOpen() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        ScriptedToolkit toolkit;
        LedgerBackup backup;
        backUp(backup, engine, toolkit, m_start);
        QVERIFY(!backup.taken);
        QVERIFY(toolkit.shown.isEmpty());
    }
};

// The tests run without a GUI application. The scripted toolkit records what would have been shown
// instead of showing it.
QTEST_GUILESS_MAIN(TestLedgerBackup)
#include "test_ledger_backup.moc"
