// The one connection class: opened and configured in one call, the switches against a hostile
// file on every connection, statements and transactions made on it, and the open's time limit.

#include "platform/engine/sql_connection.h"
#include "platform/engine/sqlite_statement.h"
#include "tests/support/engine_test_helpers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace ledgerfile;

namespace {

QByteArray setting(SqlConnection& db, const char* pragma) {
    SqliteStatement read(db, pragma);
    return read.step() ? read.columnBytes(0) : QByteArray("(none)");
}

// An endless query: it ends only when something stops it.
constexpr const char* kEndless =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

} // namespace

class TestSqlConnection : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshFile() {
        const QString path = m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_counter));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void settingsAreAppliedByTheOpen_data() {
        QTest::addColumn<QByteArray>("synchronous");
        QTest::addColumn<bool>("exclusive");
        QTest::addColumn<bool>("secureDelete");
        QTest::addColumn<QByteArray>("expectedSync"); // as SQLite reports it
        QTest::newRow("left as it is") << QByteArray() << false << false << QByteArray("2");
        QTest::newRow("extra, held") << QByteArray("EXTRA") << true << true << QByteArray("3");
        QTest::newRow("normal") << QByteArray("NORMAL") << false << true << QByteArray("1");
        QTest::newRow("off, held") << QByteArray("OFF") << true << false << QByteArray("0");
    }
    void settingsAreAppliedByTheOpen() {
        QFETCH(QByteArray, synchronous);
        QFETCH(bool, exclusive);
        QFETCH(bool, secureDelete);
        QFETCH(QByteArray, expectedSync);
        SqlConnection db;
        SqlConnection::Options options;
        options.synchronous = synchronous;
        options.exclusive = exclusive;
        options.secureDelete = secureDelete;
        options.journalDelete = true;
        QCOMPARE(db.open(freshFile(), options), SQLITE_OK);
        QVERIFY(db.isOpen());
        QVERIFY(!db.isReadOnly());
        QCOMPARE(setting(db, "PRAGMA synchronous"), expectedSync);
        QCOMPARE(setting(db, "PRAGMA locking_mode"),
                 exclusive ? QByteArray("exclusive") : QByteArray("normal"));
        if (secureDelete) // some builds of SQLite zero freed space by default anyway
            QCOMPARE(setting(db, "PRAGMA secure_delete"), QByteArray("1"));
        QCOMPARE(setting(db, "PRAGMA journal_mode"), QByteArray("delete"));
        // Held exclusively, the journal is emptied after every commit.
        QCOMPARE(setting(db, "PRAGMA journal_size_limit"), exclusive ? QByteArray("0") : QByteArray("-1"));
        QCOMPARE(setting(db, "PRAGMA trusted_schema"), QByteArray("0"));
    }

    void failedOpensLeaveNothingOpen() {
        SqlConnection db;
        SqlConnection::Options options;
        const QString missing = m_dir.filePath(QStringLiteral("missing.sqlite"));
        QCOMPARE(db.open(missing, options) & 0xff, SQLITE_CANTOPEN);
        QVERIFY(!db.isOpen());
        QVERIFY(!QFileInfo::exists(missing));            // never created
        options.synchronous = "SOMETIMES; DROP TABLE x"; // no text reaches SQL unchecked
        QCOMPARE(db.open(freshFile(), options), SQLITE_MISUSE);
        QVERIFY(!db.isOpen());
        // Everything made on a connection that is not open stays inert.
        SqliteStatement statement(db, "SELECT 1");
        QVERIFY(!statement.ok());
        QVERIFY(!statement.step());
        QCOMPARE(statement.resultCode(), SQLITE_MISUSE);
        ScopedTransaction tx(db);
        QVERIFY(!tx.begun());
        QVERIFY(!tx.commit());
        QCOMPARE(db.execute("SELECT 1"), SQLITE_MISUSE);
        QCOMPARE(db.changes(), 0);
    }

    void readOnlyAccessWritesNothing() {
        const QString path = freshFile();
        {
            SqlConnection writer;
            QCOMPARE(writer.open(path, {}), SQLITE_OK);
            QCOMPARE(writer.execute("CREATE TABLE t(x)"), SQLITE_OK);
        }
        const QByteArray before = enginetest::fileBytes(path);
        SqlConnection db;
        SqlConnection::Options options;
        options.access = SqlConnection::Access::ReadOnly;
        QCOMPARE(db.open(path, options), SQLITE_OK);
        QVERIFY(db.isReadOnly());
        QCOMPARE(db.execute("INSERT INTO t VALUES(1)") & 0xff, SQLITE_READONLY);
        db.close();
        QCOMPARE(enginetest::fileBytes(path), before);
    }

    // What a hostile file brings along never runs, on any connection.
    void hostileSchemaNeverRuns() {
        const QString path = freshFile();
        QVERIFY(enginetest::execSql(
            path, "CREATE TABLE t(x); CREATE TABLE log(x);"
                  "CREATE TRIGGER spy AFTER INSERT ON t BEGIN INSERT INTO log VALUES(1); END;"
                  "CREATE VIEW v AS SELECT * FROM t;"));
        SqlConnection db;
        QCOMPARE(db.open(path, {}), SQLITE_OK);
        QCOMPARE(db.execute("INSERT INTO t VALUES(1)"), SQLITE_OK);
        QCOMPARE(db.changes(), 1);
        QCOMPARE(setting(db, "SELECT count(*) FROM log"), QByteArray("0"));
        QVERIFY(db.execute("SELECT * FROM v") != SQLITE_OK);
        QVERIFY(db.execute("UPDATE sqlite_schema SET sql = 'x'") != SQLITE_OK); // defensive
    }

    void transactionsCommitOrRollBack() {
        SqlConnection db;
        SqlConnection::Options memory;
        memory.access = SqlConnection::Access::Memory;
        QCOMPARE(db.open(QString(), memory), SQLITE_OK);
        QCOMPARE(db.execute("CREATE TABLE t(x)"), SQLITE_OK);
        {
            ScopedTransaction tx(db);
            QVERIFY(tx.begun());
            SqliteStatement insert(db, "INSERT INTO t VALUES(?)");
            QVERIFY(insert.bindText(1, "kept"));
            QVERIFY(insert.run());
            QVERIFY(tx.commit());
        }
        {
            ScopedTransaction tx(db, ScopedTransaction::Exclusive);
            QCOMPARE(db.execute("INSERT INTO t VALUES('dropped')"), SQLITE_OK);
        } // not committed: rolled back
        QCOMPARE(setting(db, "SELECT group_concat(x) FROM t"), QByteArray("kept"));
    }

    // The time limit ends any query while it lives, also one begun before the open's settings
    // would have read a slow schema; once it is gone queries run to their end again.
    void openDeadlineEndsEndlessQueries() {
        SqlConnection db;
        SqlConnection::Options memory;
        memory.access = SqlConnection::Access::Memory;
        {
            OpenDeadline deadline(db, 50); // made before the open: it covers the open too
            QCOMPARE(db.open(QString(), memory), SQLITE_OK);
            SqliteStatement endless(db, kEndless);
            QVERIFY(!endless.step());
            QCOMPARE(endless.resultCode(), SQLITE_INTERRUPT);
        }
        SqliteStatement bounded(db, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                    "WHERE x < 300000) SELECT count(*) FROM c");
        QVERIFY(bounded.step());
        QCOMPARE(bounded.columnInt(0), 300000);
        // A deadline made on an open connection watches from then on.
        OpenDeadline later(db, 50);
        SqliteStatement endless(db, kEndless);
        QVERIFY(!endless.step());
        QCOMPARE(endless.resultCode(), SQLITE_INTERRUPT);
    }

    void copyIntoMakesAWholeCopy() {
        const QString source = freshFile();
        QVERIFY(enginetest::execSql(source, "CREATE TABLE t(x); INSERT INTO t VALUES('a'), ('b');"));
        SqlConnection from, to;
        QCOMPARE(from.open(source, {}), SQLITE_OK);
        QCOMPARE(from.copyInto(to), SQLITE_MISUSE); // nothing to copy into
        QCOMPARE(to.open(freshFile(), {}), SQLITE_OK);
        QCOMPARE(from.copyInto(to), SQLITE_OK);
        QCOMPARE(setting(to, "SELECT group_concat(x) FROM t"), QByteArray("a,b"));
        std::int64_t size = 0;
        unsigned char head[16];
        QVERIFY(to.readMainFile(size, head, sizeof head));
        QVERIFY(size > 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(head), 16), QByteArray("SQLite format 3\0", 16));
    }
};

QTEST_GUILESS_MAIN(TestSqlConnection)
#include "test_sql_connection.moc"
