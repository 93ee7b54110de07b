// The program's promises about the ledger folder: after protection no copy opens without the
// current password, Cancel at a password box changes nothing, a failed delete never turns into
// a hidden deletion later, the folders and files are the owner's only, and an older ledger is
// backed up before it moves to today's format.

#include "ledger/book/ledger_restore.h"
#include "tests/support/controls.h"
#include "platform/engine/conversions.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/entry/record_commands.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTest>


using namespace enginetest;

namespace {

const QString kSecretText = QStringLiteral("机密条目-Zq7");

// Every file below the folder, hidden ones too.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// Files below the folder that hold the text in the clear, as UTF-8 or GB18030 bytes.
QStringList filesHolding(const QString& folder, const QString& text) {
    QStringList out;
    for (const QString& file : filesBelow(folder)) {
        const QByteArray bytes = fileBytes(file);
        if (bytes.contains(text.toUtf8()) || bytes.contains(gb(text)))
            out << file;
    }
    return out;
}

// Files below the folder that open as a ledger with the password.
QStringList filesOpeningWith(const QString& folder, const QString& password) {
    QStringList out;
    for (const QString& file : filesBelow(folder)) {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        if (engine.openFile(file, password))
            out << file;
    }
    return out;
}


void saveEntry(TestProgram& t, const QString& reason) {
    fillPanel(t.window, QDateTime(QDate(2026, 12, 13), QTime(8, 0)), 1, reason, QStringLiteral("12.5"),
              QStringLiteral("备注"));
    control<QPushButton>(t.window, "按钮1")->click();
}

// One run of the program: start with the password, run the password command, quit.
void changePassword(const QString& runDir, const QString& startPassword, const QString& oldPassword,
                    const QString& newPassword, int dayOffset) {
    TestProgram t(runDir);
    t.toolkit.now = t.toolkit.now.addDays(dayOffset);
    t.toolkit.inputAnswers = {startPassword};
    QVERIFY(t.start());
    t.toolkit.inputAnswers = {oldPassword, newPassword, newPassword}; // the new one typed twice
    control<QPushButton>(t.window, "按钮4")->click();
    QCOMPARE(t.toolkit.messageTexts().last(), QString::fromUtf8("成功设置。"));
}


} // namespace

class LedgerTrustTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { faultvfs::install(); }
    void cleanup() { faultvfs::state().reset(); }

    void noCopyOpensWithoutTheCurrentPassword_data() {
        QTest::addColumn<QStringList>("passwords"); // successive passwords set, one run each
        QTest::newRow("protect") << QStringList{"", "pw"};
        QTest::newRow("change") << QStringList{"", "pw", "pw2"};
        QTest::newRow("unprotect, then protect") << QStringList{"", "pw", "", "pw3"};
    }
    void noCopyOpensWithoutTheCurrentPassword() {
        QFETCH(QStringList, passwords);
        QTemporaryDir dir;
        const QString date = dir.filePath(QStringLiteral("date"));
        // Each run saves an entry (the run's backup copies the ledger as it stands), then the
        // next run changes the password.
        for (int i = 0; i + 1 < passwords.size(); ++i) {
            {
                TestProgram t(dir.path());
                t.toolkit.now = t.toolkit.now.addDays(2 * i);
                t.toolkit.inputAnswers = {passwords[i], passwords[i]};
                QVERIFY(t.start());
                saveEntry(t, kSecretText + QString::number(i));
                QVERIFY(t.toolkit.messageTexts().isEmpty());
            }
            changePassword(dir.path(), passwords[i], passwords[i], passwords[i + 1], 2 * i + 1);
        }
        const QString current = passwords.last();
        QCOMPARE(filesHolding(date, kSecretText), QStringList());
        for (const QString& old : passwords.mid(0, passwords.size() - 1))
            QCOMPARE(filesOpeningWith(date, old), QStringList());
        // The ledger and one fresh backup open with the current password.
        QCOMPARE(filesOpeningWith(date, current).size(), 2);
        TestProgram t(dir.path());
        t.toolkit.inputAnswers = {current};
        QVERIFY(t.start());
        QCOMPARE(t.engine.recordCount(), int(passwords.size()) - 1);
    }

    void cancelAtAPasswordBoxChangesNothing_data() {
        QTest::addColumn<int>("cancelAt"); // 0: at 旧密码, 1: at 新密码
        QTest::newRow("cancel at the old password") << 0;
        QTest::newRow("cancel at the new password") << 1;
    }
    void cancelAtAPasswordBoxChangesNothing() {
        QFETCH(int, cancelAt);
        TestProgram t;
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
        QVERIFY(t.start());
        const QByteArray before = fileBytes(t.ledgerFile());
        if (cancelAt == 0)
            t.toolkit.inputAnswers = {std::nullopt, QStringLiteral("unused")};
        else
            t.toolkit.inputAnswers = {QStringLiteral("pw"), std::nullopt};
        control<QPushButton>(t.window, "按钮4")->click();
        QCOMPARE(t.toolkit.inputPrompts().size(), cancelAt + 1);
        QVERIFY(t.toolkit.messageTexts().isEmpty());
        QVERIFY(!QFileInfo::exists(BackupFolder(t.ledgerFile())));
        t.engine.closeAllFiles();
        QCOMPARE(fileBytes(t.ledgerFile()), before);
        QVERIFY(t.engine.isProtected(t.ledgerFile()));
        QVERIFY(t.engine.openFile(t.ledgerFile(), QStringLiteral("pw")));
    }

    void cancelAtTheStartUpOfferMeansNoPassword() {
        TestProgram t;
        t.toolkit.inputAnswers = {std::nullopt};
        QVERIFY(t.start());
        QVERIFY(!t.engine.isCurrentProtected());
    }

    void failedDeleteDeletesNothingThenOrLater() {
        // The disk fills after every possible number of good writes of the delete.
        for (int goodWrites = 0; goodWrites < 30; ++goodWrites) {
            QTemporaryDir dir;
            bool deleted = false;
            {
                TestProgram t(dir.path());
                t.engine.setStorageForTests(faultvfs::kName);
                QVERIFY(t.start());
                for (int i = 1; i <= 6; ++i)
                    saveEntry(t, QStringLiteral("e%1").arg(i));
                // Rows run newest first: rows 1 and 3 show e5 and e3.
                t.window.list().setChecked(1, true);
                t.window.list().setChecked(3, true);
                faultvfs::state().failPath = QFile::encodeName(t.ledgerFile());
                faultvfs::state().goodWritesLeft = goodWrites;
                control<QPushButton>(t.window, "按钮2")->click();
                const bool failed = faultvfs::state().failedWrites > 0;
                faultvfs::state().reset();
                deleted = t.toolkit.messageTexts().size() == 1;
                if (!deleted) {
                    QVERIFY(failed);
                    QVERIFY(t.toolkit.messageTexts().last().contains(QString::fromUtf8("磁盘空间已满")));
                }
                QCOMPARE(t.engine.recordCount(), deleted ? 4 : 6);
                QCOMPARE(t.window.list().rowCount(), deleted ? 4 : 6);
                if (deleted && !failed)
                    goodWrites = 1000; // the delete needs no more writes than this
            }
            TestProgram next(dir.path());
            QVERIFY(next.start());
            QStringList expected = deleted ? QStringList{"e1", "e2", "e4", "e6"}
                                           : QStringList{"e1", "e2", "e3", "e4", "e5", "e6"};
            QCOMPARE(fieldTexts(next.engine), expected);
            // The next confirmed delete of one other row takes exactly that row.
            next.window.list().setChecked(0, true);
            control<QPushButton>(next.window, "按钮2")->click();
            expected.removeLast();
            QCOMPARE(fieldTexts(next.engine), expected);
        }
    }

    void failedMarkDeletesNothing() {
        TestProgram t;
        QVERIFY(t.start());
        for (int i = 1; i <= 4; ++i)
            saveEntry(t, QStringLiteral("e%1").arg(i));
        // The list still shows record 4 after it left the file another way: its mark fails.
        QVERIFY(t.engine.removeRecords({4}));
        t.window.list().setChecked(2, true); // e2, marked first
        t.window.list().setChecked(0, true); // e4: no such record any more
        control<QPushButton>(t.window, "按钮2")->click();
        QCOMPARE(t.toolkit.messageTexts().size(), 2);
        QCOMPARE(fieldTexts(t.engine), (QStringList{"e1", "e2", "e3"}));
    }

    void foldersAndFilesAreTheOwnersOnly() {
        TestProgram t;
        QVERIFY(t.start());
        saveEntry(t, QStringLiteral("x"));
        const QString date = QFileInfo(t.ledgerFile()).absolutePath();
        QCOMPARE(modeOf(date), mode_t(0700));
        QCOMPARE(modeOf(t.ledgerFile()), mode_t(0600));
        QCOMPARE(modeOf(BackupFolder(t.ledgerFile())), mode_t(0700));
        const QStringList copies = QDir(BackupFolder(t.ledgerFile())).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(modeOf(BackupFolder(t.ledgerFile()) + QLatin1Char('/') + copies.first()), mode_t(0600));
    }

    // A password set or changed while the program was killed: the protected ledger's next start
    // removes the copies in the clear or under the old password, and the temporary files.
    void startFinishesAnInterruptedProtection() {
        TestProgram t;
        QVERIFY(t.start());
        saveEntry(t, kSecretText); // the run's backup: an empty ledger, in the clear
        saveEntry(t, QStringLiteral("b"));
        t.engine.closeAllFiles();
        const QString folder = BackupFolder(t.ledgerFile());
        const QString date = QFileInfo(t.ledgerFile()).absolutePath();
        // A clear copy holding the secret, one under an old password, and leftovers of a restore.
        QVERIFY(QFile::copy(t.ledgerFile(), folder + QStringLiteral("/savedat-20261212-080000.edb")));
        QVERIFY(QFile::copy(t.ledgerFile(), date + QStringLiteral("/.savedat.edb.restore-9zz")));
        QVERIFY(QFile::copy(t.ledgerFile(), folder + QStringLiteral("/savedat-20261212-090000.edb")));
        {
            RecordFileEngine old(KeyDerivationCost::fastForTests());
            QVERIFY(old.openFile(folder + QStringLiteral("/savedat-20261212-090000.edb"), QString()));
            QVERIFY(old.setPassword(QStringLiteral("旧密码")));
            RecordFileEngine e(KeyDerivationCost::fastForTests());
            QVERIFY(e.openFile(t.ledgerFile(), QString()));
            QVERIFY(e.setPassword(QStringLiteral("pw"))); // killed before the backups were renewed
        }
        QVERIFY(filesHolding(date, kSecretText).size() >= 2);
        TestProgram again(t.runDirectory);
        again.toolkit.inputAnswers = {QStringLiteral("pw")};
        QVERIFY(again.start());
        QCOMPARE(filesHolding(date, kSecretText), QStringList());
        QCOMPARE(filesOpeningWith(date, QStringLiteral("旧密码")), QStringList());
        QCOMPARE(filesBelow(date), QStringList{t.ledgerFile()});
        QCOMPARE(again.engine.recordCount(), 2);
    }

    void olderLedgerIsBackedUpThenMoved_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("format 1") << "format1-protected.edb";
        QTest::newRow("format 2") << "format2-protected.edb";
    }
    void olderLedgerIsBackedUpThenMoved() {
        QFETCH(QString, fixture);
        TestProgram t;
        QVERIFY(QDir().mkpath(QFileInfo(t.ledgerFile()).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral(ORVANDEL_TEST_DATA "/") + fixture, t.ledgerFile()));
        QVERIFY(QFile::setPermissions(t.ledgerFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        t.toolkit.inputAnswers = {QString::fromUtf8("旧密码")};
        QVERIFY(t.start());
        QCOMPARE(t.engine.recordCount(), 4);
        QVERIFY(!t.engine.formatUpgradeDue());
        // The window was told how far the move came, and that it ended.
        QVERIFY(t.toolkit.progressSteps.size() >= 2);
        QCOMPARE(t.toolkit.progressSteps.first(), (QPair<qint64, qint64>(0, 4)));
        QCOMPARE(t.toolkit.progressSteps.last(), (QPair<qint64, qint64>(0, 0)));
        const QStringList copies = QDir(BackupFolder(t.ledgerFile())).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        const QString copyPath = BackupFolder(t.ledgerFile()) + QLatin1Char('/') + copies.first();
        {
            RecordFileEngine copy(KeyDerivationCost::fastForTests());
            QVERIFY(copy.openFile(copyPath, QString::fromUtf8("旧密码")));
            QVERIFY(copy.formatUpgradeDue()); // the copy is the ledger as it was
            QCOMPARE(copy.recordCount(), 4);
        }
        // Set back to the copy's format with the copy's meta and MAC, a row deleted: refused
        // with the message for a ledger changed outside the program, and left as it was.
        saveEntry(t, QStringLiteral("new"));
        t.engine.closeAllFiles();
        QVERIFY(setBackToOlderCopy(t.ledgerFile(), copyPath, 1));
        const QByteArray before = fileBytes(t.ledgerFile());
        TestProgram again(t.runDirectory);
        again.toolkit.inputAnswers = {QString::fromUtf8("旧密码")};
        QVERIFY(!again.start());
        QCOMPARE(again.toolkit.messageTexts().size(), 1);
        QVERIFY(again.toolkit.messageTexts().first().contains(QString::fromUtf8("在本程序之外被改动过")));
        QCOMPARE(fileBytes(t.ledgerFile()), before);
    }

    // A backup made 64 GB long without using the disk: the restore list shows it as unreadable
    // and the program goes on.
    void sparseBackupIsListedAsUnreadable() {
        TestProgram t;
        QVERIFY(t.start());
        saveEntry(t, QStringLiteral("x"));
        const QStringList copies = QDir(BackupFolder(t.ledgerFile())).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        const QString copy = BackupFolder(t.ledgerFile()) + QLatin1Char('/') + copies.first();
        QByteArray bytes = fileBytes(copy);
        bytes[95] = char(bytes[27] + 1); // the header leaves SQLite to go by the file's size
        QVERIFY(writeFileBytes(copy, bytes));
        QVERIFY(::truncate(QFile::encodeName(copy).constData(), qint64(64) << 30) == 0);
        const QList<BackupCopy> listed = ListBackups(t.ledgerFile());
        QCOMPARE(listed.size(), 1);
        QVERIFY(!listed.first().readable);
        QCOMPARE(QFileInfo(copy).size(), qint64(64) << 30);
    }

    void hostileKeyCostIsRefusedBeforeAnyPassword() {
        TestProgram t;
        {
            TestProgram first(t.runDirectory);
            first.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
            QVERIFY(first.start());
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(t.ledgerFile()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "UPDATE meta SET opslimit = 64, memlimit = 1073741824", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(!t.start());
        QVERIFY(t.toolkit.inputPrompts().isEmpty());
        QCOMPARE(t.toolkit.messageTexts().size(), 1);
        QVERIFY(t.toolkit.messageTexts().first().contains(QString::fromUtf8("文件已损坏")));
    }

    void changedOutsideTheProgramHasItsOwnMessage() {
        TestProgram t;
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
        QVERIFY(t.start());
        saveEntry(t, QStringLiteral("a"));
        saveEntry(t, QStringLiteral("b"));
        t.engine.closeAllFiles();
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(t.ledgerFile()).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM records WHERE id = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const QByteArray before = fileBytes(t.ledgerFile());
        TestProgram again(t.runDirectory);
        again.toolkit.inputAnswers = {QStringLiteral("pw")};
        QVERIFY(!again.start());
        QCOMPARE(again.toolkit.messageTexts().size(), 1);
        QVERIFY(again.toolkit.messageTexts().first().contains(QString::fromUtf8("在本程序之外被改动过")));
        QCOMPARE(fileBytes(t.ledgerFile()), before);
    }
};

QTEST_MAIN(LedgerTrustTest)
#include "test_ledger_trust.moc"
