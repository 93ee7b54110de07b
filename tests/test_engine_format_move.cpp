// Moving a ledger to today's format: a protected ledger, once moved, cannot be set back to an
// older format (with rows deleted) by someone who holds an older copy but not the password,
// and the program's own durability settings are the ones the power-cut test relies on.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace enginetest;

namespace {

RecordValues row(int i) {
    return entry(QStringLiteral("2026-12-14"), QStringLiteral("收入"), QStringLiteral("n%1").arg(i),
                 QStringLiteral("%1.00").arg(i), QString());
}

const QString kPassword = QString::fromUtf8("旧密码");

} // namespace

class TestEngineFormatMove : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

    QString copyOfFixture(const QString& name) { return enginetest::copyOfFixture(name, freshPath()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The older copy is what the program backs up before the move; the ledger then moves on and
    // gets a newer entry. Whatever of the copy is put back, the open refuses the ledger as
    // changed outside the program and leaves it as it was.
    void settingAMovedLedgerBackIsRefused_data() {
        QTest::addColumn<QString>("older");   // the ledger before the move: a fixture or "empty"
        QTest::addColumn<qint64>("deleteId"); // 0: nothing deleted
        QTest::newRow("format 1 copy, an old row deleted") << "format1-protected.edb" << qint64(2);
        QTest::newRow("format 1 copy, the new row deleted") << "format1-protected.edb" << qint64(5);
        QTest::newRow("format 2 copy, an old row deleted") << "format2-protected.edb" << qint64(3);
        QTest::newRow("format 2 copy, the new row deleted") << "format2-protected.edb" << qint64(6);
        // Only the MAC tells here: an empty ledger keeps its own MAC, with the copy's meta.
        QTest::newRow("format 2 copy of an empty ledger") << "empty" << qint64(0);
    }
    void settingAMovedLedgerBackIsRefused() {
        QFETCH(QString, older);
        QFETCH(qint64, deleteId);
        QString path;
        if (older == QLatin1String("empty")) {
            path = freshPath();
            RecordFileEngine writer(KeyDerivationCost::fastForTests());
            writer.setWriteFormatForTests(2);
            QVERIFY(writer.createFile(path, ledgerFields()));
            QVERIFY(writer.openFile(path, QString()));
            QVERIFY(writer.setPassword(kPassword));
        } else {
            path = copyOfFixture(older);
        }
        QVERIFY(!path.isEmpty());
        const QString copy = path + QStringLiteral(".before-move");
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY2(engine.openFile(path, kPassword), qPrintable(engine.lastErrorDetail()));
            QVERIFY(engine.formatUpgradeDue());
            QVERIFY(engine.backupTo(copy));
            QVERIFY(engine.upgradeFormat());
            QVERIFY(engine.appendRecord(row(1)));
            if (deleteId == 0) {
                QVERIFY(engine.removeRecords({engine.recordCount()})); // the one just appended
            }
        }
        if (deleteId == 0) {
            const QByteArray sql = "ATTACH '" + QFile::encodeName(copy) + "' AS old;"
                                   "DELETE FROM meta; INSERT INTO meta SELECT * FROM old.meta;" +
                                   dropSideTables();
            QVERIFY(execSql(path, sql.constData()));
        } else {
            QVERIFY(setBackToOlderCopy(path, copy, deleteId));
        }
        const QByteArray before = fileBytes(path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.openFile(path, kPassword));
        QCOMPARE(engine.lastError(), EngineError::Tampered);
        QVERIFY(!engine.isOpen());
        QCOMPARE(fileBytes(path), before);
        // The older copy itself still opens: it is a good backup.
        QVERIFY(engine.openFile(copy, kPassword));
    }

    // Until the move succeeds the older format keeps working: entries written in it are read
    // back, and a move that comes later takes them along.
    void olderFormatWritesUntilItMoves() {
        const QString path = copyOfFixture(QStringLiteral("format2-protected.edb"));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, kPassword));
        QVERIFY(engine.appendRecords({row(5), row(6)}));
        QVERIFY(engine.writeRecord(1, row(1)));
        QVERIFY(engine.openFile(path, kPassword));
        QVERIFY(engine.formatUpgradeDue());
        QCOMPARE(fieldTexts(engine), (QStringList{"n1", "旧格式2", "旧格式3", "旧格式4", "n5", "n6"}));
        QVERIFY(engine.upgradeFormat());
        QVERIFY(engine.openFile(path, kPassword));
        QVERIFY(!engine.formatUpgradeDue());
        QCOMPARE(fieldTexts(engine), (QStringList{"n1", "旧格式2", "旧格式3", "旧格式4", "n5", "n6"}));
    }

    // Two copies of one older ledger, moved on two computers, give every row the same identity,
    // and none twice; rows added afterwards get identities of their own. Nothing else changes.
    void aMoveGivesIdentitiesBothCopiesAgreeOn_data() {
        QTest::addColumn<QString>("older"); // a fixture, or "formatN" made here
        QTest::addColumn<QString>("password");
        QTest::newRow("format 1 protected") << "format1-protected.edb" << kPassword;
        QTest::newRow("format 2 in the clear") << "format2-clear.edb" << QString();
        QTest::newRow("format 3 protected") << "format3" << kPassword;
        QTest::newRow("format 4 in the clear") << "format4" << QString();
    }
    void aMoveGivesIdentitiesBothCopiesAgreeOn() {
        QFETCH(QString, older);
        QFETCH(QString, password);
        QString first;
        if (older.startsWith(QLatin1String("format")) && !older.endsWith(QLatin1String(".edb"))) {
            first = freshPath();
            RecordFileEngine writer(KeyDerivationCost::fastForTests());
            writer.setWriteFormatForTests(older.mid(6).toInt());
            QVERIFY(writer.createFile(first, ledgerFields()));
            QVERIFY(writer.openFile(first, QString()));
            QVERIFY(writer.appendRecords({row(1), row(2), row(3)}));
            if (writer.hasSideTables())
                QVERIFY(writer.writeSide({{SideTable::Rules, 4, RecordValues{QByteArray("规则")}}}));
            if (!password.isEmpty())
                QVERIFY(writer.setPassword(password));
        } else {
            first = copyOfFixture(older);
        }
        const QString second = freshPath();
        QVERIFY(QFile::copy(first, second));
        const QList<SideWrite> seed = {{SideTable::Categories, 1, RecordValues{QByteArray("餐饮")}},
                                       {SideTable::Accounts, 1, RecordValues{QByteArray("默认账户")}}};
        RecordFileEngine a(KeyDerivationCost::fastForTests());
        RecordFileEngine b(KeyDerivationCost::fastForTests());
        QVERIFY(a.openFile(first, password));
        QVERIFY(b.openFile(second, password));
        QVERIFY(a.ledgerIdentity().isEmpty());
        QByteArray unread;
        QVERIFY(!RecordFileEngine::readLedgerIdentity(first, unread));
        const QList<RecordValues> before = allRecords(a);
        QVERIFY(a.upgradeFormat({}, seed));
        QVERIFY(b.upgradeFormat({}, seed));
        QCOMPARE(a.ledgerIdentity().size(), kIdentityBytes);
        QCOMPARE(a.ledgerIdentity(), b.ledgerIdentity());
        QSet<QByteArray> seen;
        for (int n = 1; n <= a.recordCount(); ++n) {
            QCOMPARE(a.recordIdentity(n).size(), kIdentityBytes);
            QCOMPARE(a.recordIdentity(n), b.recordIdentity(n));
            seen.insert(a.recordIdentity(n));
        }
        QCOMPARE(seen.size(), a.recordCount());
        for (const SideTable table : {SideTable::Categories, SideTable::Rules, SideTable::Accounts}) {
            const QList<SideRow> rowsA = a.sideRows(table);
            const QList<SideRow> rowsB = b.sideRows(table);
            QCOMPARE(rowsA.size(), rowsB.size());
            for (qsizetype i = 0; i < rowsA.size(); ++i) {
                QCOMPARE(rowsA[i].identity.size(), kIdentityBytes);
                QCOMPARE(rowsA[i].identity, rowsB[i].identity);
            }
        }
        QCOMPARE(a.sideRows(SideTable::Accounts).size(), 1);
        // Read back from the disk: the same identities, the same entries, the identity readable
        // without the password.
        const QByteArray identity = a.ledgerIdentity();
        const QByteArray firstRecord = a.recordIdentity(1);
        QVERIFY(a.openFile(first, password));
        QCOMPARE(a.ledgerIdentity(), identity);
        QCOMPARE(a.recordIdentity(1), firstRecord);
        QCOMPARE(allRecords(a), before);
        // Read without the password once no program holds the file.
        a.closeCurrentFile();
        QByteArray peeked;
        QVERIFY(RecordFileEngine::readLedgerIdentity(first, peeked));
        QCOMPARE(peeked, identity);
        QVERIFY(a.openFile(first, password));
        // A rewrite keeps the record's identity; new rows get their own on each computer.
        QVERIFY(a.writeRecord(1, row(9)));
        QCOMPARE(a.recordIdentity(1), firstRecord);
        QVERIFY(a.appendRecord(row(7)));
        QVERIFY(b.appendRecord(row(7)));
        QCOMPARE(a.recordIdentity(a.recordCount()).size(), kIdentityBytes);
        QVERIFY(a.recordIdentity(a.recordCount()) != b.recordIdentity(b.recordCount()));
        // A backup is the same ledger.
        const QString backup = freshPath();
        QVERIFY(a.backupTo(backup));
        QVERIFY(RecordFileEngine::readLedgerIdentity(backup, peeked));
        QCOMPARE(peeked, identity);
    }

    // Every kind of change in one transaction, the records' identities kept.
    void changesOfEveryKindInOneTransaction() {
        const QString path = freshPath();
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.createFile(path, ledgerFields()));
        QVERIFY(engine.openFile(path, QString()));
        QVERIFY(engine.appendRecords({row(1), row(2), row(3)}));
        QVERIFY(engine.setPassword(kPassword));
        const QByteArray third = engine.recordIdentity(3);
        RecordFileEngine::RecordChanges changes;
        changes.appended = {row(4)};
        changes.rewritten = {{3, row(33)}};
        changes.removed = {1};
        QVERIFY(engine.writeChanges({{SideTable::Tombstones, 1, RecordValues{QByteArray("x")}}}, changes));
        QVERIFY(engine.openFile(path, kPassword));
        QCOMPARE(fieldTexts(engine), (QStringList{"n2", "n33", "n4"}));
        QCOMPARE(engine.recordIdentity(2), third);
        QCOMPARE(engine.sideRows(SideTable::Tombstones).size(), 1);
        // A number both changed and removed, or no record: nothing at all is written.
        changes = {};
        changes.appended = {row(5)};
        changes.rewritten = {{1, row(1)}};
        changes.removed = {1};
        QVERIFY(!engine.writeChanges({}, changes));
        changes.removed = {9};
        QVERIFY(!engine.writeChanges({}, changes));
        QVERIFY(engine.openFile(path, kPassword));
        QCOMPARE(fieldTexts(engine), (QStringList{"n2", "n33", "n4"}));
    }

    // The settings the ledger is really written with, read from the open connection: an engine
    // left at its defaults, as the program uses it, after every step that touches them.
    void theProgramsOwnDurabilitySettings() {
        const QString path = freshPath();
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.createFile(path, ledgerFields()));
        auto expectDurable = [&](const char* step) {
            QVERIFY2(engine.isOpen(), step);
            QVERIFY2(engine.connectionSettingForTests("synchronous") == "3", step); // EXTRA
            QVERIFY2(engine.connectionSettingForTests("journal_mode") == "delete", step);
            QVERIFY2(engine.connectionSettingForTests("locking_mode") == "exclusive", step);
            QVERIFY2(engine.connectionSettingForTests("secure_delete") == "1", step);
            // The journal SQLite keeps while the file is held is emptied at every commit: what it
            // held were the pages as they were, in the clear before a password was set.
            QVERIFY2(engine.connectionSettingForTests("journal_size_limit") == "0", step);
            QVERIFY2(QFileInfo(path + QStringLiteral("-journal")).size() == 0, step);
        };
        QVERIFY(engine.openFile(path, QString()));
        expectDurable("open");
        QVERIFY(engine.setPassword(kPassword));
        expectDurable("password set");
        QVERIFY(engine.reopenFile());
        expectDurable("reopened");
        QCOMPARE(engine.connectionSettingForTests("cache_size"), QByteArray()); // reads only these
        // Tests that choose a storage layer without a level get the program's level too.
        RecordFileEngine other(KeyDerivationCost::fastForTests());
        other.setStorageForTests(QByteArray());
        engine.closeCurrentFile();
        QVERIFY(other.openFile(path, kPassword));
        QCOMPARE(other.connectionSettingForTests("synchronous"), QByteArray("3"));
        // An older ledger moved on keeps them as well.
        const QString older = copyOfFixture(QStringLiteral("format1-protected.edb"));
        QVERIFY(engine.openFile(older, kPassword));
        QVERIFY(engine.upgradeFormat());
        expectDurable("format moved");
    }
};

QTEST_GUILESS_MAIN(TestEngineFormatMove)
#include "test_engine_format_move.moc"
