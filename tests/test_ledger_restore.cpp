// A restore keeps every copy of the ledger it replaces; the clean-up at open finishes what a killed
// restore or protection change left, without ever touching the copy a restore kept.
#include "ledger/book/app_state.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_restore.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/window/ledger_messages.h"
#include "tests/support/small_ledgers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace smallledgers;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty bytes
// rather than failing the read.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens with the cheap key cost and gives a single marker entry when the open fails, so a
// comparison against the expected reasons fails visibly instead of matching an empty list.
QStringList reasonsIn(const QString& path, const QString& password) {
    Ledger ledger(KeyCost::FastForTests);
    if (ledger.open(path, password) != LedgerStatus::Ok)
        return {QStringLiteral("<does not open>")};
    return reasonsOf(ledger);
}

// Every file of the backup folder with its bytes.
QHash<QString, QByteArray> folderBytes(const QString& folder) {
    // Keyed by file name only; subfolders are not entered, and hidden files are included so
    // dot-named part files left in the folder count as well.
    QHash<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        out[name] = readBytes(QDir(folder).filePath(name));
    return out;
}

// Ties one AppState, one Ledger, that ledger's engine and a scripted toolkit together, so a test
// can change, restore and tidy the same ledger while reading the clock from the toolkit.
struct Scene {
    explicit Scene(const QString& dataDirectory) {
        state.dataDirectory = dataDirectory;
        state.fileName = QStringLiteral("/date/savedat.edb");
    }
    // Every test takes the ledger's path from here, so the file always sits below the data
    // directory given to the constructor.
    QString ledger() const { return ledgerPath(state); }
    bool restore(const QString& copy, const QString& password) {
        RestoreFailure failure;
        // The toolkit's current time goes into the restore, which is where the name of the kept
        // copy gets its time; outcome records where that copy went and whether it was kept in the
        // clear.
        const bool restored = RestoreLedger(state, book, copy, password, toolkit.now, failure, &outcome);
        // Filled even when the restore succeeds, so tests print it only as the failure text of a
        // check.
        error = RestoreFailureText(failure);
        return restored;
    }
    // One run's change: the automatic backup first, then an entry.
    bool change(const QString& reason) {
        // Without this, only the first change of the scene would take the automatic backup, and
        // the test that expects two backups after two changes would see one.
        LedgerInternal::forgetRunBackup(book); // a new run
        TellBackupFailuresOnce(book, toolkit);
        // True only when both the entry went in and the backup was taken, so a silent backup
        // failure also fails the caller's check.
        const bool changed = book.append(entry(reason)) == LedgerStatus::Ok && book.backupTaken();
        // A minute between runs keeps each backup's time-stamped name apart; two changes within
        // one second could otherwise share a name.
        toolkit.now = toolkit.now.addSecs(60);
        return changed;
    }
    AppState state;
    Ledger book{KeyCost::FastForTests};
    // Bound to the engine inside book, which works only because book is declared on the line above
    // and so is constructed first.
    RecordFileEngine& engine = LedgerInternal::engine(book);
    ScriptedToolkit toolkit;
    QString error;
    RestoreOutcome outcome;
};

} // namespace

class LedgerRestoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fault storage is installed once for the whole class; only the tests that switch the
    // engine to it are affected.
    void initTestCase() { faultvfs::install(); }
    // Resets the fault counters after each test, so a failure still armed by one test cannot hit
    // an open in the next.
    void cleanup() { faultvfs::state().reset(); }

    void restoreKeepsTheReplacedLedgerAndEveryBackup_data() {
        QTest::addColumn<QString>("ledgerPassword");
        QTest::addColumn<QString>("copyPassword");
        QTest::newRow("clear ledger, protected copy") << QString() << QStringLiteral("新密码");
        QTest::newRow("protected ledger, another password") << QStringLiteral("旧密码") << QStringLiteral("新密码");
        QTest::newRow("protected ledger, clear copy") << QStringLiteral("旧密码") << QString();
        QTest::newRow("both clear") << QString() << QString();
    }
    void restoreKeepsTheReplacedLedgerAndEveryBackup() {
        QFETCH(QString, ledgerPassword);
        QFETCH(QString, copyPassword);
        QTemporaryDir dir, other;
        Scene s(dir.path());
        // The ledger starts with one entry; the two changes below each take a backup first, so the
        // folder holds exactly two backups before the restore.
        QVERIFY(makeLedger(s.ledger(), {QStringLiteral("a")}, ledgerPassword));
        const QString copy = other.filePath(QStringLiteral("copy.edb"));
        QVERIFY(makeLedger(copy, {QStringLiteral("restored")}, copyPassword));
        QVERIFY(s.engine.openFile(s.ledger(), ledgerPassword));
        s.state.ledgerPassword = ledgerPassword;
        QVERIFY(s.change(QStringLiteral("b")));
        QVERIFY(s.change(QStringLiteral("c")));
        const QString backups = BackupFolder(s.ledger());
        const QHash<QString, QByteArray> before = folderBytes(backups);
        QCOMPARE(before.size(), 2);

        QVERIFY2(s.restore(copy, copyPassword), qPrintable(s.error));
        QCOMPARE(reasonsOf(s.book), QStringList{QStringLiteral("restored")});
        // The older backups stay exactly as they were, under the protection they had.
        const QHash<QString, QByteArray> after = folderBytes(backups);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        // The replaced ledger lies there under a name of its own, as it was, first in the list.
        QCOMPARE(after.size(), 3);
        // The toolkit clock has advanced two minutes by now and the restore does not move it, so
        // the kept copy's name carries this same time.
        const QString kept = QStringLiteral("savedat-%1-before-restore.edb")
                                 .arg(s.toolkit.now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
        QVERIFY2(after.contains(kept), qPrintable(QStringList(after.keys()).join(u' ')));
        QCOMPARE(s.outcome.keptCopy, QDir(backups).filePath(kept));
        // The kept copy holds the ledger as it was just before the restore, a, b and c, and still
        // opens under the ledger's own password.
        QCOMPARE(reasonsIn(s.outcome.keptCopy, ledgerPassword),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Kept in the clear only in the one row where the old ledger had no password and the
        // restored copy has one.
        QCOMPARE(s.outcome.keptInClear, ledgerPassword.isEmpty() && !copyPassword.isEmpty());
        const QList<BackupCopy> listed = ListBackups(s.ledger());
        QCOMPARE(listed.size(), 3);
        QVERIFY(listed[0].beforeRestore);
        QVERIFY(!listed[1].beforeRestore && !listed[2].beforeRestore);
        // Only the ledger itself is left beside it: no incoming copy, journal or previous-version
        // file survives a successful restore.
        QCOMPARE(filesBeside(s.ledger()), QStringList{QStringLiteral("savedat.edb")});

        // Nothing the program does later deletes it: rotation, a password change, the clean-up.
        for (int run = 0; run < kBackupsKept + 2; ++run)
            QVERIFY(s.change(QStringLiteral("r%1").arg(run)));
        QVERIFY(s.engine.setPassword(QStringLiteral("第三个")));
        LedgerBackup run;
        TellBackupFailure(run, s.toolkit, RenewBackupsAfterProtectionChange(run, s.engine, s.toolkit.now));
        TidyLedgerFolder(s.engine);
        QVERIFY(QFile::exists(s.outcome.keptCopy));
        // Byte equality shows the password change and its renewal of the backups did not rewrite
        // the kept copy under the new protection.
        QCOMPARE(readBytes(s.outcome.keptCopy), after.value(kept));
    }

    // A copy made by an older program moves on once restored: its categories are there at once,
    // and the copy in the backup folder stays in its own format.
    void restoredOlderCopyMovesOn() {
        QTemporaryDir dir, other;
        Scene s(dir.path());
        QVERIFY(makeLedger(s.ledger(), {QStringLiteral("a")}, QString()));
        const QString copy = other.filePath(QStringLiteral("copy.edb"));
        {
            RecordFileEngine writer(KeyDerivationCost::fastForTests());
            // Writes the copy in format 3, the older layout, which the restore must move on; the
            // block ends before the bytes are read so the writer has let go of the file.
            writer.setWriteFormatForTests(3);
            QVERIFY(writer.createFile(copy, LedgerFields()));
            QVERIFY(writer.openFile(copy, QString()));
            QVERIFY(writer.appendRecord(EntryToValues(entry(QStringLiteral("旧副本")))));
        }
        const QByteArray copyBytes = readBytes(copy);
        QVERIFY(s.engine.openFile(s.ledger(), QString()));
        QVERIFY2(s.restore(copy, QString()), qPrintable(s.error));
        QCOMPARE(reasonsOf(s.book), QStringList{QString::fromUtf8("旧副本")});
        // No upgrade is pending after the restore, and the default categories below show the setup
        // already exists.
        QVERIFY(!s.book.upgradeDue());
        QVERIFY(s.book.setupAvailable());
        QVERIFY(s.book.setup().byIdentity(QStringLiteral("expense.food")));
        // The chosen source copy stays in its own format, byte for byte.
        QCOMPARE(readBytes(copy), copyBytes);
    }

    void restoreWhoseReopenFailsPutsTheOldLedgerBack() {
        QTemporaryDir dir, other;
        Scene s(dir.path());
        QVERIFY(makeLedger(s.ledger(), {QStringLiteral("old1"), QStringLiteral("old2")}, QStringLiteral("pw")));
        const QString copy = other.filePath(QStringLiteral("copy.edb"));
        QVERIFY(makeLedger(copy, {QStringLiteral("restored")}, QString()));
        // Set before the open so every open this engine makes goes through the fault storage and
        // can be made to fail.
        s.engine.setStorageForTests(faultvfs::kName);
        QVERIFY(s.engine.openFile(s.ledger(), QStringLiteral("pw")));
        s.state.ledgerPassword = QStringLiteral("pw");
        // The next open of the ledger file, the one of the swapped-in copy, fails.
        faultvfs::state().failOpenPath = QFile::encodeName(s.ledger());
        // Exactly one open of the ledger path fails; the counter reaching zero below shows the
        // restore did try to reopen the swapped-in file.
        faultvfs::state().failOpens = 1;
        QVERIFY(!s.restore(copy, QString()));
        QCOMPARE(faultvfs::state().failOpens, 0);
        QVERIFY2(s.error.contains(QStringLiteral("已换回原来的账本")), qPrintable(s.error));
        QVERIFY(s.engine.isOpen());
        // The old password is back in the app state along with the old ledger, so the next open of
        // the ledger uses it again.
        QCOMPARE(s.state.ledgerPassword, QStringLiteral("pw"));
        QCOMPARE(s.engine.recordCount(), 2);
        s.engine.closeAllFiles();
        QCOMPARE(reasonsIn(s.ledger(), QStringLiteral("pw")), (QStringList{QStringLiteral("old1"), QStringLiteral("old2")}));
        // The failed restore leaves nothing beside the ledger either, neither the incoming copy
        // nor the previous version.
        QCOMPARE(filesBeside(s.ledger()), QStringList{QStringLiteral("savedat.edb")});
    }

    // What a run killed half-way left beside a ledger, and what the next open does with it.
    void openingFinishesWhatAKilledRunLeft_data() {
        QTest::addColumn<QString>("ledgerPassword");
        QTest::addColumn<QString>("file");       // below the date folder
        QTest::addColumn<QString>("holds");      // clear, same (the ledger's salt), other, kept, junk
        QTest::addColumn<QString>("afterwards"); // the file below the date folder afterwards, or empty
        const QString pw = QStringLiteral("pw");
        // A backup that cannot be read under the protected ledger's own salt is removed, whether
        // it is clear or under another password.
        QTest::newRow("clear backup, protected ledger") << pw << "backup/savedat-20261201-100000.edb" << "clear" << "";
        QTest::newRow("backup under another password") << pw << "backup/savedat-20261201-100000.edb" << "other" << "";
        QTest::newRow("backup under the ledger's salt stays")
            << pw << "backup/savedat-20261201-100000.edb" << "same" << "backup/savedat-20261201-100000.edb";
        QTest::newRow("clear backup, clear ledger stays")
            << QString() << "backup/savedat-20261201-100000.edb" << "clear" << "backup/savedat-20261201-100000.edb";
        QTest::newRow("kept copy in the clear stays") << pw << "backup/savedat-20261201-100000-before-restore.edb"
                                                      << "clear" << "backup/savedat-20261201-100000-before-restore.edb";
        QTest::newRow("kept copy, other password, stays") << pw << "backup/savedat-20261201-100000-before-restore.edb"
                                                          << "other" << "backup/savedat-20261201-100000-before-restore.edb";
        // The restore's incoming copy and journal, and part files of exports and backups, are
        // removed whatever they hold.
        QTest::newRow("restore's incoming copy") << pw << ".savedat.edb.restore-1x2y" << "clear" << "";
        QTest::newRow("restore's incoming journal") << QString() << ".savedat.edb.restore-1x2y-journal" << "junk" << "";
        QTest::newRow("export part beside the ledger") << pw << ".out.xlsx.k3j9.part" << "junk" << "";
        QTest::newRow("backup part") << QString() << "backup/.savedat-20261201-100000.edb.a1b2.part" << "clear" << "";
        // A second copy whose kept copy is already in the backup folder is removed; without that
        // kept copy it is moved there under the before-restore name with its bytes unchanged.
        QTest::newRow("second copy whose kept copy is there") << pw << ".savedat.edb.previous-20261201-100000"
                                                              << "kept" << "";
        QTest::newRow("second copy without its kept copy") << pw << ".savedat.edb.previous-20261202-110000" << "clear"
                                                           << "backup/savedat-20261202-110000-before-restore.edb";
        QTest::newRow("someone else's file stays") << pw << "notes.part" << "junk" << "notes.part";
    }
    void openingFinishesWhatAKilledRunLeft() {
        QFETCH(QString, ledgerPassword);
        QFETCH(QString, file);
        QFETCH(QString, holds);
        QFETCH(QString, afterwards);
        QTemporaryDir dir;
        Scene s(dir.path());
        const QString date = QFileInfo(s.ledger()).absolutePath();
        QVERIFY(makeLedger(s.ledger(), {QStringLiteral("secret")}, ledgerPassword));
        // A kept copy in the clear is always present, so every row also checks that the tidy never
        // removes it.
        const QString keptCopy = QDir(date).filePath(QStringLiteral("backup/savedat-20261201-100000-before-restore.edb"));
        QVERIFY(makeLedger(keptCopy, {QStringLiteral("kept")}, QString()));
        const QString path = QDir(date).filePath(file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (holds == QLatin1String("same")) {
            RecordFileEngine e(KeyDerivationCost::fastForTests());
            // Backing up through an engine opened on the ledger gives a file under the ledger's
            // own salt, the case that must stay.
            QVERIFY(e.openFile(s.ledger(), ledgerPassword) && e.backupTo(path));
        } else if (holds == QLatin1String("junk")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("half") == 4);
        } else if (holds == QLatin1String("kept")) {
            QVERIFY(QFile::copy(keptCopy, path));
        } else if (path != keptCopy || holds != QLatin1String("clear")) {
            QFile::remove(path);
            QVERIFY(makeLedger(path, {QStringLiteral("copy")}, holds == QLatin1String("other") ? QStringLiteral("x") : QString()));
        }
        // Read before the tidy, so where the file stays or moves its bytes can be compared with
        // what was planted.
        const QByteArray bytes = readBytes(path);

        QVERIFY(s.engine.openFile(s.ledger(), ledgerPassword));
        TidyLedgerFolder(s.engine);
        // A file whose expected place differs from where it was planted must be gone from there,
        // whether it was removed or moved.
        if (afterwards != file)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        if (!afterwards.isEmpty())
            QCOMPARE(readBytes(QDir(date).filePath(afterwards)), bytes);
        QVERIFY(QFile::exists(keptCopy)); // never removed
        // The ledger's own entry is untouched by the tidy in every row.
        QCOMPARE(reasonsOf(s.book), QStringList{QStringLiteral("secret")});
    }

private:
    static QStringList filesBeside(const QString& ledger) {
        // System files are listed too, so any leftover of any kind beside the ledger makes the
        // comparison fail.
        return QDir(QFileInfo(ledger).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

// Runs without a GUI application; the toolkit here is the scripted one, so no windows are needed.
QTEST_GUILESS_MAIN(LedgerRestoreTest)
#include "test_ledger_restore.moc"
