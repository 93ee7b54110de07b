// Moving a ledger to today's format: a protected ledger, once moved, cannot be set back to an
// older format (with rows deleted) by someone who holds an older copy but not the password,
// and the program's own durability settings are the ones the power-cut test relies on.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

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
