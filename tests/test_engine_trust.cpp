// What the ledger file can be trusted with: a hostile file runs nothing and costs little, rows of
// a protected ledger cannot be removed or rolled back without the password, marks never outlive
// the session, older formats keep opening, and a full disk or a read-only medium loses nothing.

#include "platform/engine/conversions.h"
#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/fault_vfs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>


using namespace enginetest;

namespace {

RecordValues row(int i) {
    return entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"), QStringLiteral("r%1").arg(i),
                 QStringLiteral("%1.00").arg(i), QStringLiteral("备注"));
}



} // namespace

class TestEngineTrust : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    // Each call returns a new name inside the temporary folder (ledger1.edb, ledger2.edb, ...), so
    // no test or data row ever reuses another's file.
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

    // A closed ledger with records r1..rn, protected with "pw" unless password is empty.
    QString makeLedger(int n, const QString& password = QStringLiteral("pw")) {
        // makeLedger returns an empty string on any failure, so the caller's next file operation
        // fails rather than passing on a wrong ledger.
        const QString path = freshPath();
        // fastForTests keeps key derivation cheap, so setting and checking passwords does not slow
        // the many ledgers built here.
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        // The file is created and then opened without a password, so rows are written in the clear
        // and protection, if any, is added last.
        if (!engine.createFile(path, ledgerFields()) || !engine.openFile(path, QString()))
            return QString();
        for (int i = 1; i <= n; ++i)
            engine.appendRecord(row(i));
        // One account row is written so the side table has content; the "account" case of
        // changesOutsideTheProgramAreNoticed deletes it and expects Tampered.
        engine.writeSide({{SideTable::Accounts, 1, RecordValues{QByteArray("默认账户")}}});
        if (!password.isEmpty() && !engine.setPassword(password))
            return QString();
        return path;
    }

    // Works on a copy at a fresh path, so upgrading or tampering in a test never touches the
    // fixture itself.
    QString copyOfFixture(const QString& name) { return enginetest::copyOfFixture(name, freshPath()); }

    // Opening must fail with the error, leaving the file exactly as it was.
    void expectRefused(const QString& path, const QString& password, EngineError expected) {
        // Taken before the open attempt, so the comparison below catches any write, even one the
        // engine undid afterwards.
        const QByteArray before = fileBytes(path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.openFile(path, password));
        QCOMPARE(engine.lastError(), expected);
        QVERIFY(!engine.isOpen());
        QCOMPARE(fileBytes(path), before);
        // A leftover journal would mean the refused open had started a write.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

private Q_SLOTS:
    void initTestCase() {
        // An invalid temporary folder would make every freshPath() useless, so the whole run stops
        // here.
        QVERIFY(m_dir.isValid());
        // Installed once for the run. Engines use it only after
        // setStorageForTests(faultvfs::kName).
        faultvfs::install();
    }
    // Clears failure paths, counters and the read-only switch, so one test's injected faults never
    // reach the next.
    void cleanup() { faultvfs::state().reset(); }

    // --- a hostile file runs nothing ---------------------------------------------------------

    void foreignSchemaIsRefused_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isProtected");
        QTest::newRow("trigger deleting every new row")
            << "CREATE TRIGGER eat AFTER INSERT ON records BEGIN DELETE FROM records; END;" << false;
        QTest::newRow("trigger in a protected file")
            << "CREATE TRIGGER eat AFTER INSERT ON records BEGIN DELETE FROM records; END;" << true;
        // meta becomes a view that yields header-like rows without end, so any reader that steps
        // through it unbounded would never return.
        QTest::newRow("meta an endless recursive view")
            << "ALTER TABLE meta RENAME TO old_meta; CREATE VIEW meta AS WITH RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT 'Orvandel ledger' AS magic, 2 AS format_version,"
               " NULL AS salt, NULL AS opslimit, NULL AS memlimit, NULL AS key_check FROM c;"
            << false;
        QTest::newRow("extra index on an expression") << "CREATE INDEX x ON records(length(data));" << false;
        QTest::newRow("extra table") << "CREATE TABLE notes(x);" << false;
        QTest::newRow("column added") << "ALTER TABLE records ADD COLUMN extra TEXT;" << false;
        QTest::newRow("records replaced by a view")
            << "ALTER TABLE records RENAME TO r2; CREATE VIEW records AS SELECT * FROM r2;" << false;
    }
    void foreignSchemaIsRefused() {
        QFETCH(QString, sql);
        QFETCH(bool, isProtected);
        // Each hostile schema is applied after the ledger is built and closed, as an outside edit
        // would be.
        const QString path = makeLedger(3, isProtected ? QStringLiteral("pw") : QString());
        QVERIFY(execSql(path, sql.toUtf8().constData()));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QElapsedTimer timer;
        timer.start();
        // Even the row built with a password expects false, so a file with a foreign schema is not
        // offered as protected and no password prompt is shown for it.
        QVERIFY(!engine.isProtected(path));
        // The password is given for clear files too, so refusal cannot come from a password that
        // does not fit the file.
        expectRefused(path, QStringLiteral("pw"), EngineError::Damaged);
        // A generous bound: it fails only if the open runs into the endless view or the trigger
        // and does not return.
        QVERIFY2(timer.elapsed() < 60000, "the open must not hang");
    }

    void olderFormatStillOpensAndMovesOn_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("password");
        QTest::newRow("format 1 in the clear") << "format1-clear.edb" << "";
        QTest::newRow("format 1 protected") << "format1-protected.edb" << QString::fromUtf8("旧密码");
        QTest::newRow("format 2 in the clear") << "format2-clear.edb" << "";
        QTest::newRow("format 2 protected") << "format2-protected.edb" << QString::fromUtf8("旧密码");
    }
    void olderFormatStillOpensAndMovesOn() {
        QFETCH(QString, fixture);
        QFETCH(QString, password);
        const QString path = copyOfFixture(qPrintable(fixture));
        QVERIFY(!path.isEmpty());
        const QStringList expected = {QStringLiteral("旧格式1"), QStringLiteral("旧格式2"), QStringLiteral("旧格式3"),
                                      QStringLiteral("旧格式4")};
        // Read before the upgrade, so the check after it can show the key material was kept.
        const QByteArray salt = metaValue(path, "salt");
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QCOMPARE(engine.isProtected(path), !password.isEmpty());
        QVERIFY2(engine.openFile(path, password), qPrintable(engine.lastErrorDetail()));
        // The older program left record 2 marked; a mark from another session means nothing.
        QStringList got;
        // Records are numbered from 1. value_or gives an empty record on a failed read, so
        // value(2) becomes empty and the comparison fails instead of the test crashing.
        for (int r = 1; r <= engine.recordCount(); ++r)
            got << conv::bytesToText(engine.readRecord(r).value_or(RecordValues()).value(2));
        QCOMPARE(got, expected);
        // Every fixture is older than the current format, so an upgrade must be due.
        QVERIFY(engine.formatUpgradeDue());
        QList<qint64> told;
        // The progress callback must always report four records as the total, one per fixture
        // record.
        QVERIFY(engine.upgradeFormat([&](qint64 done, qint64 total) {
            QCOMPARE(total, 4);
            told << done;
        }));
        QVERIFY(!engine.formatUpgradeDue());
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last(), 4); // the move ends by telling it is done
        engine.closeCurrentFile();
        // The same password keeps its key: the salt stays.
        QCOMPARE(metaValue(path, "salt"), salt);
        // Clear fixtures carry no salt, protected ones do, in the old format and the new one
        // alike.
        QCOMPARE(salt.isEmpty(), password.isEmpty());
        // After upgradeFormat the file is stamped with the program's current format number.
        QCOMPARE(metaValue(path, "format_version").toInt(), kLedgerFormatVersion);
        QVERIFY(engine.openFile(path, password));
        // Write, remove and reopen on the upgraded file: 4 records, one appended makes 5, removing
        // record 4 leaves 4.
        QVERIFY(engine.appendRecord(row(5)));
        QVERIFY(engine.removeRecords({4}));
        // Reopening makes the checks below read what was stored, not what the engine kept in
        // memory.
        QVERIFY(engine.openFile(path, password));
        QVERIFY(!engine.formatUpgradeDue());
        QCOMPARE(engine.recordCount(), 4);
        QVERIFY(engine.checkIntegrity());
        if (!password.isEmpty()) {
            // Now the whole ledger is authenticated: a removed row is noticed.
            engine.closeCurrentFile();
            // The same deletion a protected older-format file could not reveal, done after the
            // upgrade.
            QVERIFY(execSql(path, "DELETE FROM records WHERE id = 1"));
            expectRefused(path, password, EngineError::Tampered);
        }
    }

    // --- rows of a protected ledger cannot be removed or rolled back --------------------------

    void changesOutsideTheProgramAreNoticed_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a record row deleted") << "delete";
        QTest::newRow("a record rolled back to its older ciphertext") << "rollback";
        QTest::newRow("field names swapped") << "rename";
        QTest::newRow("field type changed") << "type";
        QTest::newRow("the ledger MAC removed") << "no mac";
        QTest::newRow("the write counter rolled back") << "counter";
        QTest::newRow("turned back into the older format") << "downgrade";
        QTest::newRow("a whole record row from another ledger") << "foreign row";
        QTest::newRow("the ledger's identity replaced") << "identity";
        QTest::newRow("an account row deleted") << "account";
    }
    void changesOutsideTheProgramAreNoticed() {
        QFETCH(QString, change);
        // Four records under "pw", the base every tampering case works on.
        const QString path = makeLedger(4);
        // Record 2's stored bytes before the rewrite, kept for the "rollback" case.
        const QByteArray older = storedBlob(path, 2);
        {
            // The engine lives in its own scope, so it is destroyed before the file is opened
            // directly with SQLite below.
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.openFile(path, QStringLiteral("pw")));
            // Changing record 2 makes the saved older bytes stale, so putting them back is a true
            // rollback.
            QVERIFY(engine.writeRecord(2, row(20)));
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
        if (change == QLatin1String("delete")) {
            QVERIFY(exec("DELETE FROM records WHERE id = 3"));
        } else if (change == QLatin1String("rollback")) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "UPDATE records SET data = ? WHERE id = 2", -1, &st, nullptr);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray need not outlive the
            // statement.
            sqlite3_bind_blob(st, 1, older.constData(), int(older.size()), SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        } else if (change == QLatin1String("rename")) {
            // Swaps the names of the fields at positions 1 and 2 and leaves all others as they
            // were.
            QVERIFY(exec("UPDATE fields SET name = CASE position WHEN 1 THEN (SELECT name FROM fields WHERE "
                         "position = 2) WHEN 2 THEN (SELECT name FROM fields WHERE position = 1) ELSE name END"));
        } else if (change == QLatin1String("type")) {
            QVERIFY(exec("UPDATE fields SET max_length = 99 WHERE position = 3"));
        } else if (change == QLatin1String("no mac")) {
            QVERIFY(exec("DELETE FROM ledger_mac"));
        } else if (change == QLatin1String("counter")) {
            QVERIFY(exec("UPDATE ledger_mac SET write_counter = write_counter - 1"));
        } else if (change == QLatin1String("downgrade")) {
            // Makes the file look like format 1 by dropping the MAC table and the side tables and
            // lowering the version, so a protected ledger could otherwise skip the checks of the
            // current format.
            QVERIFY(exec(QByteArray("DROP TABLE ledger_mac; UPDATE meta SET format_version = 1;" + dropSideTables()).constData()));
        } else if (change == QLatin1String("identity")) {
            QVERIFY(exec("UPDATE ledger_identity SET identity = randomblob(16)"));
        } else if (change == QLatin1String("account")) {
            QVERIFY(exec("DELETE FROM accounts"));
        } else if (change == QLatin1String("foreign row")) {
            // The direct handle is closed while makeLedger builds and writes the other ledger, and
            // the target is reopened afterwards.
            sqlite3_close(db);
            db = nullptr;
            const QString other = makeLedger(5);
            // Record 5 of a ledger with its own key, placed under the free id 5 here, since this
            // ledger holds ids 1 to 4.
            const QByteArray fifth = storedBlob(other, 5);
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO records(id, deleted, data) VALUES(5, 0, ?)", -1, &st, nullptr);
            sqlite3_bind_blob(st, 1, fifth.constData(), int(fifth.size()), SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_DONE);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        // A row copied from another ledger is expected as Damaged, every other outside change as
        // Tampered.
        expectRefused(path, QStringLiteral("pw"), change == QLatin1String("foreign row") ? EngineError::Damaged
                                                                                         : EngineError::Tampered);
    }

    void everyWriteKeepsTheLedgerMacRight() {
        // Every kind of write runs in turn, and each later open with the new password must accept
        // the MAC left by the writes before it.
        const QString path = makeLedger(3);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QVERIFY(engine.appendRecord(row(4)));
        QVERIFY(engine.appendRecords({row(5), row(6), row(7)}));
        QVERIFY(engine.writeRecord(1, row(10)));
        // The numbers are given out of order. The 2 and the 6 go, so 7 records become 5.
        QVERIFY(engine.removeRecords({6, 2}));
        QVERIFY(engine.setPassword(QStringLiteral("pw2")));
        QVERIFY(engine.appendRecord(row(8)));
        QVERIFY(engine.openFile(path, QStringLiteral("pw2")));
        // Expected after rewriting record 1 to r10, removing r2 and r6, and appending r8 under the
        // new password.
        QCOMPARE(fieldTexts(engine), (QStringList{"r10", "r3", "r4", "r5", "r7", "r8"}));
        // Removing protection and then adding it again must still leave a ledger that opens with
        // the newest password.
        QVERIFY(engine.setPassword(QString()));
        QVERIFY(engine.setPassword(QStringLiteral("pw3")));
        QVERIFY(engine.openFile(path, QStringLiteral("pw3")));
        QCOMPARE(engine.recordCount(), 6);
    }

    // --- a delete is one request: nothing of it outlives it ----------------------------------

    void refusedRemovalLeavesNothingPending() {
        const QString path = makeLedger(5, QString());
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, QString()));
        // Snapshot of the open file, to prove the refused request wrote nothing.
        const QByteArray before = fileBytes(path);
        // One unknown number makes the whole request fail: 2 and 4 must not be removed either.
        QVERIFY(!engine.removeRecords({2, 4, 9})); // 9: gone another way meanwhile
        QCOMPARE(engine.lastError(), EngineError::NoSuchRecord);
        engine.closeCurrentFile();
        // Compared after closing, so nothing held back by the engine could be written later.
        QCOMPARE(fileBytes(path), before);
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(engine.recordCount(), 5);
        // The next confirmed delete takes exactly its own row.
        QVERIFY(engine.removeRecords({5}));
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3", "r4"}));
        // An empty request succeeds and changes nothing.
        QVERIFY(engine.removeRecords({}));
        QCOMPARE(engine.recordCount(), 4);
    }

    void deletedFlagsOfAnOlderRunAreNoMarks() {
        const QString path = makeLedger(5, QString());
        // Sets deleted flags directly in the file, as a run that ended before finishing its
        // removal might have left them.
        QVERIFY(execSql(path, "UPDATE records SET deleted = 1 WHERE id IN (2, 3)"));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, QString()));
        // Flagged rows are still counted after opening, so the flags are not read as deletions.
        QCOMPARE(engine.recordCount(), 5);
        QVERIFY(engine.removeRecords({5}));
        QVERIFY(engine.openFile(path, QString()));
        // After the next real removal, r2 and r3 are still present: old flags are never applied as
        // a side effect.
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3", "r4"}));
    }

    // --- a full disk or a read-only medium ---------------------------------------------------

    void diskFullLosesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("isProtected");
        // Ten rows: five operations, each on a clear and on a protected ledger.
        for (bool p : {false, true}) {
            const char* suffix = p ? ", protected" : ", clear";
            for (const char* op : {"append", "append several", "modify", "delete", "password"})
                QTest::newRow(qPrintable(QString::fromLatin1(op) + QLatin1String(suffix))) << op << p;
        }
    }
    void diskFullLosesNothing() {
        QFETCH(QString, operation);
        QFETCH(bool, isProtected);
        const QString password = isProtected ? QStringLiteral("pw") : QString();
        // The disk fills after every possible number of good writes of the operation.
        for (int goodWrites = 0; goodWrites < 40; ++goodWrites) {
            // A fresh ledger each round, so every round starts from the same four records.
            const QString path = makeLedger(4, password);
            faultvfs::State& vfs = faultvfs::state();
            vfs.reset();
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            // The engine is opened through the fault layer, and only writes to this ledger's path
            // are made to fail.
            engine.setStorageForTests(faultvfs::kName);
            QVERIFY(engine.openFile(path, password));
            vfs.failPath = QFile::encodeName(path);
            vfs.failCode = SQLITE_FULL;
            vfs.goodWritesLeft = goodWrites;
            bool ok = false;
            // The expected texts if the operation goes through. A refused operation resets them
            // below.
            QStringList after = {"r1", "r2", "r3", "r4"};
            if (operation == QLatin1String("append")) {
                ok = engine.appendRecord(row(5));
                after << "r5";
            } else if (operation == QLatin1String("append several")) {
                ok = engine.appendRecords({row(5), row(6), row(7)});
                after << "r5" << "r6" << "r7";
            } else if (operation == QLatin1String("modify")) {
                ok = engine.writeRecord(2, row(9));
                after[1] = QStringLiteral("r9");
            } else if (operation == QLatin1String("delete")) {
                ok = engine.removeRecords({1, 3});
                after = QStringList{"r2", "r4"};
            } else {
                // A password change keeps the four texts, so only reopening with the new password
                // shows it happened.
                ok = engine.setPassword(QStringLiteral("新"));
            }
            // An operation can report success even when an injected failure happened, so success
            // and failure are tracked apart.
            const bool failed = vfs.failedWrites > 0;
            // A refusal is only allowed when a write really failed, must be reported as DiskFull,
            // and must leave all four original records.
            if (!ok) {
                QVERIFY(failed);
                QCOMPARE(engine.lastError(), EngineError::DiskFull);
                after = QStringList{"r1", "r2", "r3", "r4"};
            }
            // What the engine shows is what the file holds.
            if (operation != QLatin1String("password"))
                QCOMPARE(fieldTexts(engine), after);
            engine.closeCurrentFile();
            vfs.reset();
            RecordFileEngine reader(KeyDerivationCost::fastForTests());
            // The new password is used only if the change was reported done. Otherwise the old one
            // must still open the file.
            const QString now = operation == QLatin1String("password") && ok ? QStringLiteral("新") : password;
            // Reopened by a second engine with no faults, so it reads exactly what reached the
            // file.
            QVERIFY2(reader.openFile(path, now), qPrintable(reader.lastErrorDetail()));
            QCOMPARE(fieldTexts(reader), after);
            QVERIFY(reader.checkIntegrity());
            // A round with no failed write has let the whole operation finish, so larger
            // goodWrites values would only repeat it.
            if (ok && !failed)
                break; // the operation needs no more writes than this
        }
    }

    void readOnlyMediumRefusesEveryWrite() {
        const QString path = makeLedger(3);
        const QByteArray before = fileBytes(path);
        // Set before the engine opens the file, so the ledger is read-only from the start of the
        // open.
        faultvfs::state().openReadOnly = true;
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        engine.setStorageForTests(faultvfs::kName);
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3"}));
        // Every kind of write is refused with ReadOnly and not reported as some other failure.
        QVERIFY(!engine.appendRecord(row(4)));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        QVERIFY(!engine.appendRecords({row(4), row(5)}));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        QVERIFY(!engine.writeRecord(1, row(9)));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        QVERIFY(!engine.removeRecords({1}));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        QVERIFY(!engine.setPassword(QString()));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        // No format upgrade is offered on a medium that cannot be written.
        QVERIFY(!engine.formatUpgradeDue());
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3"}));
        engine.closeCurrentFile();
        // Not a single byte of the file changed while it was open read-only.
        QCOMPARE(fileBytes(path), before);
    }

    void writesFailingAsReadOnlyAreReported() {
        // A medium that turns read-only under an open file (a card's lock switch, a remount).
        const QString path = makeLedger(2);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        engine.setStorageForTests(faultvfs::kName);
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        faultvfs::state().failPath = QFile::encodeName(path);
        faultvfs::state().failCode = SQLITE_READONLY;
        // With zero good writes left, the first write of the append fails, reported by SQLite as
        // read-only.
        faultvfs::state().goodWritesLeft = 0;
        QVERIFY(!engine.appendRecord(row(3)));
        QCOMPARE(engine.lastError(), EngineError::ReadOnly);
        // The refused append leaves the shown count unchanged.
        QCOMPARE(engine.recordCount(), 2);
        faultvfs::state().reset();
        // Once the fault is cleared, the same engine saves again without being reopened.
        QVERIFY(engine.appendRecord(row(3)));
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3"}));
    }

    // --- the rest ----------------------------------------------------------------------------

    void appendRecordsIsAllOrNothing() {
        const QString path = makeLedger(1);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        // An empty batch succeeds and adds nothing.
        QVERIFY(engine.appendRecords({}));
        QCOMPARE(engine.recordCount(), 1);
        QList<RecordValues> many;
        // Rows 2 to 500 make 499 new rows, so the ledger grows from 1 record to 500 in one call.
        for (int i = 2; i <= 500; ++i)
            many.append(row(i));
        QVERIFY(engine.appendRecords(many));
        QCOMPARE(engine.recordCount(), 500);
        // Field 2 holds the "r<i>" text, so this checks the last row arrived whole. A missing
        // record would fail the dereference.
        QCOMPARE(engine.readRecord(500)->at(2), QByteArray("r500"));
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(engine.recordCount(), 500);
        QCOMPARE(engine.readRecord(500)->at(2), QByteArray("r500"));
    }

    // The id sequence is not covered by the MAC: whatever it says, the ledger opens and saves.
    void idSequenceCannotBlockSaves_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isProtected");
        const QList<QPair<const char*, const char*>> sequences = {
            {"sequence near 2^63", "UPDATE sqlite_sequence SET seq = 9223372036854775806"},
            {"sequence just below 2^62", "UPDATE sqlite_sequence SET seq = 4611686018427387903"},
            {"sequence at 2^62", "UPDATE sqlite_sequence SET seq = 4611686018427387904"},
            {"sequence negative", "UPDATE sqlite_sequence SET seq = -5"},
            {"sequence a text", "UPDATE sqlite_sequence SET seq = 'x'"},
            {"sequence gone", "DELETE FROM sqlite_sequence"}};
        // Twelve rows: each of six edits of sqlite_sequence, on a protected and on a clear ledger.
        for (bool p : {true, false})
            for (const auto& [name, sql] : sequences)
                QTest::newRow(qPrintable(QString::fromLatin1(name) + (p ? ", protected" : ", clear"))) << sql << p;
    }
    void idSequenceCannotBlockSaves() {
        QFETCH(QString, sql);
        QFETCH(bool, isProtected);
        const QString password = isProtected ? QStringLiteral("pw") : QString();
        const QString path = makeLedger(2, password);
        // sqlite_sequence is where SQLite keeps the last id used for tables declared
        // AUTOINCREMENT.
        QVERIFY(execSql(path, sql.toUtf8().constData()));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY2(engine.openFile(path, password), qPrintable(engine.lastErrorDetail()));
        QVERIFY2(engine.appendRecord(row(3)), qPrintable(engine.lastErrorDetail()));
        QVERIFY(engine.appendRecords({row(4), row(5)}));
        // Removing record 1 leaves ids 2 to 5 after the appends of r3, r4 and r5.
        QVERIFY(engine.removeRecords({1}));
        QVERIFY(engine.openFile(path, password));
        QCOMPARE(fieldTexts(engine), (QStringList{"r2", "r3", "r4", "r5"}));
        QVERIFY(engine.appendRecord(row(6)));
        engine.closeCurrentFile();
        // The ids went on from the records, nowhere near the limit.
        QVERIFY(!storedBlob(path, 6).isEmpty());
        QVERIFY(storedBlob(path, 7).isEmpty());
    }

    // A record id so high that few ids would be left: only a file changed outside the program
    // has one, and it must not open to fail every save.
    void recordIdsNearTheLimitAreRefused() {
        const QString path = makeLedger(3, QString());
        // 2^62 - 2^32: ids would be left for 2^32 - 1 more entries only.
        QVERIFY(execSql(path, "UPDATE records SET id = 4611686014132420608 WHERE id = 3"));
        expectRefused(path, QString(), EngineError::Damaged);
        // Lower it opens, with ids enough left for any ledger.
        QVERIFY(execSql(path, "UPDATE records SET id = id - 1000 WHERE id > 3"));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY2(engine.openFile(path, QString()), qPrintable(engine.lastErrorDetail()));
        // New rows must be given ids after the high one and survive a reopen.
        QVERIFY(engine.appendRecords({row(4), row(5)}));
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(fieldTexts(engine), (QStringList{"r1", "r2", "r3", "r4", "r5"}));
    }

    // A file whose header leaves SQLite to go by the file's size, or that is longer than its
    // header says, made 64 GB long without using the disk: damaged, refused without reserving
    // memory for it, and left as it was.
    void sparseFileClaimingGigabytesIsDamaged_data() {
        QTest::addColumn<bool>("headerSizeInvalid");
        QTest::newRow("header says: go by the file size") << true;
        QTest::newRow("header says fewer pages") << false;
    }
    void sparseFileClaimingGigabytesIsDamaged() {
        QFETCH(bool, headerSizeInvalid);
        const QString path = makeLedger(3, QString());
        QByteArray bytes = fileBytes(path);
        // In the SQLite header, bytes 24 to 27 are the change counter and 92 to 95 the
        // version-valid-for number. Making their low bytes differ makes SQLite ignore the stored
        // page count and go by the file size.
        if (headerSizeInvalid)
            bytes[95] = char(bytes[27] + 1); // version-valid-for no longer the change counter
        QVERIFY(writeFileBytes(path, bytes));
        const qint64 sparseSize = qint64(64) << 30;
        // Extending with truncate leaves a hole, so the file reports 64 GiB (68719476736 bytes)
        // but takes no new disk blocks.
        QVERIFY(::truncate(QFile::encodeName(path).constData(), sparseSize) == 0);
        // Size, block count and modification time are recorded, so any write or allocation during
        // the failed open shows up.
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.isProtected(path));
        QVERIFY(!engine.openFile(path, QString()));
        QCOMPARE(engine.lastError(), EngineError::Damaged);
        QVERIFY(!engine.isOpen());
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(qint64(after.st_size), sparseSize);
        // An unchanged block count means the refused open filled none of the hole.
        QCOMPARE(after.st_blocks, before.st_blocks);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QFile head(path);
        QVERIFY(head.open(QIODevice::ReadOnly));
        // The real header and pages at the start of the file are byte for byte what was written.
        QCOMPARE(head.read(bytes.size()), bytes);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void hostileKeyCostIsRefusedUnasked_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("17 passes") << "UPDATE meta SET opslimit = 17";
        // 269484032 bytes is 257 MiB, with a single pass.
        QTest::newRow("257 MiB") << "UPDATE meta SET memlimit = 269484032, opslimit = 1";
        QTest::newRow("memory times passes over four times the shipped cost")
            << "UPDATE meta SET memlimit = 268435456, opslimit = 6";
    }
    void hostileKeyCostIsRefusedUnasked() {
        QFETCH(QString, sql);
        const QString path = makeLedger(1);
        // Key-cost numbers in meta are edited in a protected ledger, as a hostile file could carry
        // them.
        QVERIFY(execSql(path, sql.toUtf8().constData()));
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        // The file is protected, yet it is not reported as such, so no password prompt appears
        // before the refusal.
        QVERIFY(!engine.isProtected(path)); // so nobody is asked for a password first
        QElapsedTimer timer;
        timer.start();
        expectRefused(path, QStringLiteral("pw"), EngineError::Damaged);
        // Only logged, not checked: the refusal must come without deriving a key at the hostile
        // cost.
        qInfo("refused in %lld ms", timer.elapsed());
    }

    void newFilesAreTheOwnersOnly() {
        const QString path = freshPath();
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.createFile(path, ledgerFields()));
        // A newly created ledger can be read and written by its owner only.
        QCOMPARE(modeOf(path), mode_t(0600));
        QVERIFY(engine.openFile(path, QString()));
        const QString copy = freshPath();
        // A backup is a new file too and gets the same owner-only mode.
        QVERIFY(engine.backupTo(copy));
        QCOMPARE(modeOf(copy), mode_t(0600));
        // An existing file keeps the mode its owner gave it.
        engine.closeCurrentFile();
        // The owner widens the mode on purpose. The writes below, the password change among them,
        // must keep it.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(engine.openFile(path, QString()));
        QVERIFY(engine.appendRecord(row(1)));
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
        engine.closeCurrentFile();
        QCOMPARE(modeOf(path), mode_t(0644));
        // Nothing of the folder flush is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList{QStringLiteral(".orvandel-sync-*")},
                                              QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

// Runs the test object with a console application, with no GUI.
QTEST_GUILESS_MAIN(TestEngineTrust)
#include "test_engine_trust.moc"
