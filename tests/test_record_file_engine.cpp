// The record-file engine: numbering, names and values, protection, exclusive use and requests
// made while no file is open.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace enginetest;

Q_DECLARE_METATYPE(QList<int>)

class TestRecordFileEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each call of freshPath names a new file in the one temporary folder; for example, the third
    // call gives ledger3.edb.
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

    // A new ledger with records "r1".."rn" (the number in the reason field), left open.
    QString makeLedger(RecordFileEngine& engine, int n) {
        // An empty path tells the caller that creating or opening failed. The appends' results are
        // not checked here.
        const QString path = freshPath();
        if (!engine.createFile(path, ledgerFields()) || !engine.openFile(path, QString()))
            return QString();
        for (int i = 1; i <= n; ++i)
            engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"),
                                      QStringLiteral("r%1").arg(i), QStringLiteral("1.00"), QString()));
        return path;
    }

    // Reads field 2 as Latin-1, which holds for the ASCII reasons these tests store. An unreadable
    // number turns the answer into a one-item list naming it, so a failed comparison shows where.
    static QStringList reasons(RecordFileEngine& engine) {
        QStringList out;
        for (int r = 1; r <= engine.recordCount(); ++r) {
            const std::optional<RecordValues> values = engine.readRecord(r);
            if (!values)
                return {QStringLiteral("bad number %1").arg(r)};
            out.append(QString::fromLatin1(values->value(2)));
        }
        return out;
    }

private Q_SLOTS:
    // Every path comes from this folder, so nothing else can run without it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void createAndOpenEmpty() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = freshPath();
        QVERIFY(engine.createFile(path, ledgerFields()));
        QVERIFY(!engine.isOpen()); // creating does not open
        // findFile answers with the file name alone, not the full path.
        QCOMPARE(engine.findFile(path), QFileInfo(path).fileName());
        QVERIFY(!engine.isProtected(path));
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(engine.lastError(), EngineError::None);
        QCOMPARE(engine.currentPath(), path);
        QCOMPARE(engine.recordCount(), 0);
        // An empty ledger has no record 1: the read returns nothing, and the write fails with
        // NoSuchRecord without adding a record.
        QVERIFY(!engine.readRecord(1));
        QVERIFY(!engine.writeRecord(1, {QByteArray("x")}));
        QCOMPARE(engine.lastError(), EngineError::NoSuchRecord);
        QCOMPARE(engine.recordCount(), 0);
        QVERIFY(engine.checkIntegrity());
        // No leftovers of the creation beside the file.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.creating-*")}, QDir::Files).size(), 0);
    }

    void createRefusesExistingAndMissingFolder() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 3);
        engine.closeCurrentFile();
        // The bytes are taken before the attempt so the refused create can be shown to leave the
        // file untouched.
        const QByteArray before = fileBytes(path);
        QVERIFY(!engine.createFile(path, ledgerFields()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        QCOMPARE(fileBytes(path), before);
        // A path inside a missing folder fails the same way, and the folder is not made.
        QVERIFY(!engine.createFile(m_dir.filePath(QStringLiteral("nosuch/x.edb")), ledgerFields()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("nosuch"))));
    }

    void findFile() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.findFile(m_dir.filePath(QStringLiteral("none.edb"))).isEmpty());
        QVERIFY(engine.findFile(m_dir.path()).isEmpty()); // a folder is not a file
    }

    void openFailuresThatCannotAccess() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        // Opening a missing file does not create it.
        QVERIFY(!engine.openFile(m_dir.filePath(QStringLiteral("missing.edb")), QString()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.edb")))); // never created
        // A folder fails as CannotAccess and leaves nothing open.
        QVERIFY(!engine.openFile(m_dir.path(), QString()));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        QVERIFY(!engine.isOpen());
    }

    // Rows remove marked record numbers from ledgers of 1 to 7 records; the rest must keep their
    // order and be renumbered from 1.
    void numbering_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("marks");
        QTest::newRow("none") << 5 << QList<int>{};
        QTest::newRow("first") << 5 << QList<int>{1};
        QTest::newRow("last") << 5 << QList<int>{5};
        QTest::newRow("middle") << 5 << QList<int>{3};
        QTest::newRow("adjacent") << 6 << QList<int>{2, 3, 4};
        QTest::newRow("first and last") << 6 << QList<int>{1, 6};
        QTest::newRow("every other") << 7 << QList<int>{1, 3, 5, 7};
        QTest::newRow("all") << 4 << QList<int>{1, 2, 3, 4};
        QTest::newRow("single record") << 1 << QList<int>{1};
    }
    void numbering() {
        QFETCH(int, count);
        QFETCH(QList<int>, marks);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, count);
        QVERIFY(!path.isEmpty());
        QCOMPARE(engine.recordCount(), count);

        QStringList expected;
        for (int i = 1; i <= count; ++i)
            expected.append(QStringLiteral("r%1").arg(i));
        QCOMPARE(reasons(engine), expected);

        // Numbers close up. With six records and marks 2, 3 and 4, r1, r5 and r6 become records 1,
        // 2 and 3.
        QVERIFY(engine.removeRecords(marks));
        QStringList kept;
        for (int i = 1; i <= count; ++i)
            if (!marks.contains(i))
                kept.append(QStringLiteral("r%1").arg(i));
        QCOMPARE(engine.recordCount(), int(kept.size()));
        QCOMPARE(reasons(engine), kept);

        // An append after the removal gets the number above the highest.
        QVERIFY(
            engine.appendRecord(entry(QString(), QString(), QStringLiteral("new"), QString(), QString())));
        // "new" goes after the kept records, as record number kept.size().
        kept.append(QStringLiteral("new"));
        QCOMPARE(engine.recordCount(), int(kept.size()));
        QCOMPARE(reasons(engine), kept);

        // All of it survives a reopen.
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(reasons(engine), kept);
        QVERIFY(engine.checkIntegrity());
    }

    // One removal is one transaction: the rest close up in their order, and a number that is no
    // record leaves everything as it was, in the file and in memory, with nothing left pending.
    void removeRecords_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("left");
        const QStringList all = {"r1", "r2", "r3", "r4", "r5"};
        QTest::newRow("first") << QList<int>{1} << true << QStringList{"r2", "r3", "r4", "r5"};
        QTest::newRow("last") << QList<int>{5} << true << QStringList{"r1", "r2", "r3", "r4"};
        QTest::newRow("middle") << QList<int>{3} << true << QStringList{"r1", "r2", "r4", "r5"};
        QTest::newRow("all, unordered") << QList<int>{4, 2, 5, 1, 3} << true << QStringList{};
        // Duplicates count once: r2 and r4 go, and the closing up does not make a repeated 4 take
        // r5.
        QTest::newRow("duplicates") << QList<int>{2, 4, 2, 4, 4} << true << QStringList{"r1", "r3", "r5"};
        // An empty list succeeds and removes nothing.
        QTest::newRow("none") << QList<int>{} << true << all;
        QTest::newRow("above the last") << QList<int>{6} << false << all;
        QTest::newRow("zero") << QList<int>{0} << false << all;
        QTest::newRow("negative") << QList<int>{-1} << false << all;
        // One number outside 1..5 refuses the whole call, so r1 and r2 stay too.
        QTest::newRow("one out of range among good ones") << QList<int>{1, 2, 9} << false << all;
    }
    void removeRecords() {
        QFETCH(QList<int>, numbers);
        QFETCH(bool, removed);
        QFETCH(QStringList, left);
        // Each row runs on a clear ledger and on a protected one.
        for (const bool protectedFile : {false, true}) {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            const QString path = makeLedger(engine, 5);
            if (protectedFile)
                QVERIFY(engine.setPassword(QStringLiteral("密码")));
            // Taken before the call, to show that a refused removal writes not a single byte.
            const QByteArray before = fileBytes(path);
            QCOMPARE(engine.removeRecords(numbers), removed);
            QCOMPARE(engine.lastError(), removed ? EngineError::None : EngineError::NoSuchRecord);
            QCOMPARE(reasons(engine), left);
            if (!removed)
                QCOMPARE(fileBytes(path), before);
            // A failed removal leaves nothing behind: the next one removes its own record only.
            QVERIFY(engine.appendRecord(entry(QString(), QString(), QStringLiteral("new"), QString(), QString())));
            // Removing the last record, the one just appended, must bring the ledger back to
            // exactly the expected reasons.
            QVERIFY(engine.removeRecords({engine.recordCount()}));
            QCOMPARE(reasons(engine), left);
            // Reopened with the password the ledger has, the file must hold what memory showed.
            QVERIFY(engine.openFile(path, protectedFile ? QStringLiteral("密码") : QString()));
            QCOMPARE(reasons(engine), left);
            QVERIFY(engine.checkIntegrity());
        }
    }

    void readRecord_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("reason"); // empty: no such record
        QTest::newRow("first") << 1 << QStringLiteral("r1");
        QTest::newRow("middle") << 2 << QStringLiteral("r2");
        QTest::newRow("last") << 3 << QStringLiteral("r3");
        QTest::newRow("above the last") << 4 << QString();
        QTest::newRow("zero") << 0 << QString();
        QTest::newRow("negative") << -3 << QString();
    }
    // A read returns the values, all fields of them, and neither changes nor reports anything.
    void readRecord() {
        QFETCH(int, number);
        QFETCH(QString, reason);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 3);
        // A write to record 9 fails first and sets NoSuchRecord, so the check below shows that
        // reads leave the last error as it was.
        QVERIFY(!engine.writeRecord(9, {QByteArray("x")}));
        const std::optional<RecordValues> values = engine.readRecord(number);
        QList<QByteArrayView> views;
        // Views are given only for a readable record, and the list is left empty otherwise.
        QCOMPARE(engine.recordValueViews(number, views), !reason.isEmpty());
        QCOMPARE(engine.lastError(), EngineError::NoSuchRecord); // the write's error, not the read's
        if (reason.isEmpty()) {
            QVERIFY(!values);
            QVERIFY(views.isEmpty());
            return;
        }
        QVERIFY(values);
        QCOMPARE(*values, entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"), reason,
                                QStringLiteral("1.00"), QString()));
        QCOMPARE(views.size(), values->size());
        // Each view holds the same bytes as the matching read value.
        for (qsizetype f = 0; f < views.size(); ++f)
            QCOMPARE(views[f], QByteArrayView((*values)[f]));
        engine.closeCurrentFile();
        QVERIFY(!engine.readRecord(number)); // no file open: nothing to read
    }

    void fieldNamesRoundTrip() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = freshPath();
        QList<FieldDescriptor> fields = ledgerFields();
        // A sixth field whose name has characters outside the basic plane.
        fields.append({QStringLiteral("emoji 😀 and 𠀀"), kByteStringField, 20});
        QVERIFY(engine.createFile(path, fields));
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(engine.fieldCount(), 6);
        // Field names are numbered from 1; 0 and 7 lie outside and give empty names.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(engine.fieldName(i), fields[i - 1].name);
        QVERIFY(engine.fieldName(0).isEmpty());
        QVERIFY(engine.fieldName(7).isEmpty());
    }

    void valuesRoundTrip() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 0);
        // Built from 20000 pieces, far longer than any other value in this test.
        QByteArray longValue;
        for (int i = 0; i < 20000; ++i)
            longValue += gb(QStringLiteral("长文本%1;").arg(i));
        const QList<RecordValues> written = {
            entry(QStringLiteral("2026-12-13"), QStringLiteral("收入"), QStringLiteral("工资"),
                  QStringLiteral("30.50"), QStringLiteral("备注：十二月")),
            {QByteArray(""), QByteArray(""), QByteArray(""), QByteArray(""), QByteArray("")},
            {gb(QStringLiteral("2026-01-01")), QByteArray("x"), longValue, QByteArray("-25.50"),
             QByteArray(" ")},
        };
        // The second record is all stored-empty values and the third mixes short, long and blank
        // ones.
        for (const RecordValues& v : written)
            QVERIFY(engine.appendRecord(v));
        // Fewer values than fields: the missing ones read back as absent (null) values.
        QVERIFY(engine.appendRecord({QByteArray("only")}));

        // Runs three times: as written, after a reopen, and after protecting the file and
        // reopening it with the password, so protection must change no value.
        auto check = [&] {
            QCOMPARE(engine.recordCount(), 4);
            for (int r = 1; r <= 3; ++r) {
                const std::optional<RecordValues> values = engine.readRecord(r);
                QVERIFY(values);
                QCOMPARE(values->size(), 5); // one value per field, no more
                for (int f = 1; f <= 5; ++f)
                    QCOMPARE(values->at(f - 1), written[r - 1][f - 1]);
            }
            QVERIFY(!engine.readRecord(2)->at(0).isNull()); // stored empty stays empty, not absent
            const std::optional<RecordValues> fewer = engine.readRecord(4);
            QVERIFY(fewer);
            QCOMPARE(fewer->size(), 5);
            QCOMPARE(fewer->at(0), QByteArray("only"));
            // Past the fields a record carries its identity, so a record given fewer values
            // than fields has the rest stored empty.
            QVERIFY(fewer->at(1).isEmpty());
            QVERIFY(fewer->at(4).isEmpty());
        };
        check();
        QVERIFY(engine.openFile(path, QString()));
        check();
        // Protection takes effect on the open file; the reopen after it needs the password.
        QVERIFY(engine.setPassword(QStringLiteral("密码")));
        QVERIFY(engine.openFile(path, QStringLiteral("密码")));
        check();
    }

    void writeRecordReplacesValues() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 3);
        const RecordValues changed =
            entry(QStringLiteral("2027-01-02"), QStringLiteral("收入"), QStringLiteral("改过"),
                  QStringLiteral("99"), QStringLiteral("新"));
        // 0, 4 and -1 each lie outside 1..3. Every refused write sets NoSuchRecord and leaves all
        // three records as they were.
        for (const int none : {0, 4, -1}) {
            QVERIFY(!engine.writeRecord(none, changed));
            QCOMPARE(engine.lastError(), EngineError::NoSuchRecord);
        }
        QCOMPARE(reasons(engine), (QStringList{"r1", "r2", "r3"}));
        QVERIFY(engine.writeRecord(2, changed));
        QCOMPARE(engine.lastError(), EngineError::None);
        QCOMPARE(engine.recordCount(), 3);
        // Many rewrites of one record: the mirror must not grow without bound or go wrong.
        for (int i = 0; i < 300; ++i) {
            RecordValues v = changed;
            // Each rewrite carries a remark of a different size, from 5000 to 5299 bytes, in
            // letters cycling from a to z.
            v[4] = QByteArray(5000 + i, char('a' + i % 26));
            QVERIFY(engine.writeRecord(2, v));
        }
        // Ending with the plain values, record 2 must equal them both in memory and after a
        // reopen.
        QVERIFY(engine.writeRecord(2, changed));
        QCOMPARE(allRecords(engine)[1], changed);
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(allRecords(engine)[1], changed);
        // The neighbours of the rewritten record keep their reasons.
        QCOMPARE(engine.readRecord(1)->at(2), QByteArray("r1"));
        QCOMPARE(engine.readRecord(3)->at(2), QByteArray("r3"));
    }

    // A list drawing from the engine reads without disturbing the last error, and keeps what a
    // closed file held until another open; a failed open leaves nothing to read.
    void peekReadsWithoutErrorsAndOutlivesClose() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 2);
        // As in readRecord, a failed write sets the error that the reads after it must leave
        // alone.
        QVERIFY(!engine.writeRecord(9, {QByteArray("x")}));
        const EngineError error = engine.lastError();
        QList<QByteArrayView> cells;
        QVERIFY(engine.recordValueViews(2, cells));
        QCOMPARE(cells.value(2), QByteArrayView("r2"));
        // A number past the last fails and empties the list.
        QVERIFY(!engine.recordValueViews(3, cells));
        QVERIFY(cells.isEmpty());
        QVERIFY(!engine.readRecord(3));
        QCOMPARE(engine.lastError(), error);

        engine.closeCurrentFile();
        // After the close, the last file's values are still given as views, while readRecord
        // refuses.
        QVERIFY(engine.recordValueViews(1, cells));
        QCOMPARE(cells.value(2), QByteArrayView("r1"));
        QVERIFY(!engine.readRecord(1)); // the values of a closed file are for drawing only
        QCOMPARE(engine.lastError(), error);

        // A failed open drops those held values; a good open serves views again.
        QVERIFY(!engine.openFile(path + QStringLiteral(".missing"), QString()));
        QVERIFY(!engine.recordValueViews(1, cells));
        QVERIFY(engine.openFile(path, QString()));
        QVERIFY(engine.recordValueViews(2, cells));
    }

    // The check after a password change reads the file back with the key it holds.
    void reopenReadsTheFileBackWithItsKey() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        // With nothing open there is no file to reopen.
        QVERIFY(!engine.reopenFile());
        QCOMPARE(engine.lastError(), EngineError::NoFileOpen);
        makeLedger(engine, 3);
        QVERIFY(engine.reopenFile());
        QCOMPARE(reasons(engine), (QStringList{"r1", "r2", "r3"}));
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
        // After protection the reopen needs no password argument: it uses the key the engine
        // holds.
        QVERIFY(engine.reopenFile());
        QVERIFY(engine.isOpen());
        QCOMPARE(reasons(engine), (QStringList{"r1", "r2", "r3"}));
        QVERIFY(engine.verifyPassword(QStringLiteral("pw")));
        QVERIFY(!engine.verifyPassword(QStringLiteral("other")));
        // A write after the reopen goes in, and is still there when the file is opened again with
        // the password.
        QVERIFY(engine.appendRecord(entry(QStringLiteral("2026-12-14"), QStringLiteral("收入"), QStringLiteral("r4"),
                                          QStringLiteral("1"), QString())));
        const QString path = engine.currentPath();
        engine.closeAllFiles();
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(reasons(engine), (QStringList{"r1", "r2", "r3", "r4"}));
    }

    void protectionRoundTrip() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 3);
        const QList<RecordValues> before = allRecords(engine);

        QVERIFY(engine.setPassword(QStringLiteral("甲乙丙")));
        QVERIFY(engine.verifyPassword(QStringLiteral("甲乙丙")));
        // A wrong guess sets WrongPassword but leaves the file open and its records unchanged.
        QVERIFY(!engine.verifyPassword(QStringLiteral("wrong")));
        QCOMPARE(engine.lastError(), EngineError::WrongPassword);
        QVERIFY(engine.isOpen()); // verifying closes nothing
        QCOMPARE(allRecords(engine), before);
        engine.closeCurrentFile();
        QVERIFY(engine.isProtected(path));

        QVERIFY(!engine.openFile(path, QStringLiteral("wrong")));
        QCOMPARE(engine.lastError(), EngineError::WrongPassword);
        QVERIFY(!engine.isOpen());
        // An empty password on a protected file counts as a wrong password too.
        QVERIFY(!engine.openFile(path, QString()));
        QCOMPARE(engine.lastError(), EngineError::WrongPassword);
        QVERIFY(engine.openFile(path, QStringLiteral("甲乙丙")));
        QCOMPARE(allRecords(engine), before);

        // Writes go on under protection.
        QVERIFY(engine.appendRecord(entry(QStringLiteral("2026-12-14"), QStringLiteral("收入"),
                                          QStringLiteral("奖金"), QStringLiteral("5.00"), QString())));
        QList<RecordValues> after = allRecords(engine);
        QCOMPARE(after.size(), 4);

        // Change.
        QVERIFY(engine.setPassword(QStringLiteral("new pass")));
        QVERIFY(!engine.openFile(path, QStringLiteral("甲乙丙")));
        QCOMPARE(engine.lastError(), EngineError::WrongPassword);
        QVERIFY(engine.openFile(path, QStringLiteral("new pass")));
        QCOMPARE(allRecords(engine), after);

        // Opening the file already open works the same.
        QVERIFY(engine.openFile(path, QStringLiteral("new pass")));
        QCOMPARE(allRecords(engine), after);

        // Unprotect.
        QVERIFY(engine.setPassword(QString()));
        engine.closeCurrentFile();
        QVERIFY(!engine.isProtected(path));
        QVERIFY(engine.openFile(path, QString()));
        QCOMPARE(allRecords(engine), after);
        // A password given for a file without one is ignored.
        QVERIFY(engine.openFile(path, QStringLiteral("anything")));
        // On an unprotected file, verify accepts any text as well.
        QVERIFY(engine.verifyPassword(QStringLiteral("anything")));
        QVERIFY(engine.checkIntegrity());
    }

    void protectedFileHoldsNoClearText() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = freshPath();
        QVERIFY(engine.createFile(path, ledgerFields()));
        QVERIFY(engine.openFile(path, QString()));
        // These four texts and the date are looked for in the raw bytes afterwards.
        const QStringList texts = {QStringLiteral("秘密工资单"), QStringLiteral("私人备注内容"),
                                   QStringLiteral("SecretReason"), QStringLiteral("12345.67")};
        // Stored in the clear first, then protected: no trace of the clear text may remain,
        // neither in freed pages nor in the rollback journal beside the file.
        for (int i = 0; i < 40; ++i)
            QVERIFY(engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"), texts[0],
                                              texts[3], texts[1] + texts[2])));
        // The 41st record is written after protection, so both the old clear pages and new writes
        // are covered.
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
        QVERIFY(engine.appendRecord(
            entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"), texts[2], texts[3], texts[0])));
        auto checkBytes = [&](const QString& file) {
            const QByteArray bytes = fileBytes(file);
            for (const QString& t : texts)
                QVERIFY2(!bytes.contains(gb(t)), qPrintable(file + QStringLiteral(" holds ") + t));
            QVERIFY(!bytes.contains(QByteArray("2026-12-13")));
        };
        checkBytes(path);
        // The journal is checked while the file is still open.
        checkBytes(path + QStringLiteral("-journal"));
        engine.closeCurrentFile();
        checkBytes(path);
        // Closing leaves no journal beside the file.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        // The field names are not secret and stay readable.
        QVERIFY(fileBytes(path).contains(gb(QStringLiteral("收支类别"))));
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(engine.recordCount(), 41);
    }

    // A run killed in a write before its journal was synced leaves a journal that is not hot but
    // holds the pages as they were. It must not stay beside the file after the next open: the
    // pages may be entries from before the ledger was protected, and a restore keeps the name.
    void unsyncedJournalOfAKilledWriteIsRemoved() {
        const QString secret = QStringLiteral("回滚前的原因");
        QString path;
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            path = freshPath();
            QVERIFY(engine.createFile(path, ledgerFields()));
            QVERIFY(engine.openFile(path, QString()));
            for (int i = 0; i < 30; ++i)
                QVERIFY(engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("支出"), secret,
                                                  QStringLiteral("1.00"), QString())));
        }
        // The state a killed writer leaves: the file and its journal copied mid-transaction,
        // before anything was synced.
        const QString crashed = freshPath();
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
            // The open transaction puts the pages of all 30 records into the journal before they
            // are deleted.
            QCOMPARE(sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM records;", nullptr, nullptr, nullptr), SQLITE_OK);
            QVERIFY(fileBytes(path + QStringLiteral("-journal")).contains(gb(secret)));
            // File and journal are copied while the transaction is still open, in the state a
            // killed writer leaves.
            QVERIFY(QFile::copy(path, crashed));
            QVERIFY(QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
            // The rollback leaves the original as it was; only the copy carries the interrupted
            // state.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        // The copy opens with all 30 records because the delete never committed.
        QVERIFY(engine.openFile(crashed, QString()));
        QCOMPARE(engine.recordCount(), 30);
        engine.closeCurrentFile();
        QVERIFY(!QFileInfo::exists(crashed + QStringLiteral("-journal")));
    }

    void damagedProtectedValueIsReported() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 0);
        // A 67-byte marker, easy to find in the clear and checked absent once the file is
        // protected.
        const QByteArray marker = QByteArray("MARKER-") + QByteArray(60, 'M');
        for (int i = 0; i < 3; ++i)
            QVERIFY(engine.appendRecord(
                {marker, QByteArray::number(i), QByteArray("b"), QByteArray("c"), QByteArray("d")}));
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
        engine.closeCurrentFile();
        const QByteArray original = fileBytes(path);
        QVERIFY(!original.contains(marker));
        // The stored blob of record 2: nonce (24), ciphertext, tag (16). Flip a byte in each part.
        const QByteArray blob = storedBlob(path, 2);
        // More than 24 + 16 bytes means the ciphertext part is not empty.
        QVERIFY(blob.size() > 40);
        const qsizetype at = original.indexOf(blob);
        QVERIFY(at > 0);
        // Offsets 0 and 23 are the first and last nonce bytes, 24 and 30 lie in the ciphertext,
        // size - 17 is the ciphertext's last byte just before the 16-byte tag, and size - 1 is the
        // tag's last byte.
        for (const qsizetype offset :
             {qsizetype(0), qsizetype(23), qsizetype(24), qsizetype(30), blob.size() - 17, blob.size() - 1}) {
            QByteArray copy = original;
            copy[at + offset] = char(copy[at + offset] ^ 0x01);
            QVERIFY(writeFileBytes(path, copy));
            // Each single flipped bit makes the open fail as Damaged, leaves nothing open and
            // leaves the file bytes as they were.
            QVERIFY(!engine.openFile(path, QStringLiteral("pw")));
            QCOMPARE(engine.lastError(), EngineError::Damaged);
            QVERIFY(!engine.isOpen());
            QCOMPARE(fileBytes(path), copy); // left as it was
        }
        // Records cannot be swapped: record 3's blob in record 2's place fails too.
        const QByteArray other = storedBlob(path, 3);
        // Equal sizes let the swap keep every other byte of the file in place.
        QCOMPARE(other.size(), blob.size());
        QByteArray swapped = original;
        swapped.replace(at, blob.size(), other);
        QVERIFY(writeFileBytes(path, swapped));
        QVERIFY(!engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(engine.lastError(), EngineError::Damaged);

        // Restoring the original bytes shows that the failures came from the changes alone.
        QVERIFY(writeFileBytes(path, original));
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(engine.recordCount(), 3);
    }

    void secondProcessIsRefused() {
        const QString path = freshPath();
        {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.createFile(path, ledgerFields()));
            QVERIFY(engine.openFile(path, QString()));
            QVERIFY(engine.appendRecord(entry(QStringLiteral("2026-12-13"), QStringLiteral("收入"),
                                              QStringLiteral("holder"), QStringLiteral("1"), QString())));
            QVERIFY(engine.setPassword(QStringLiteral("pw")));
        }
        Child holder;
        // The child opens the protected file, sends R and holds the file until the parent sends a
        // byte. It then checks record 1, appends "after" and exits with 0, or with 3 if record 1
        // changed, or with 2 if its open failed.
        QVERIFY(holder.start([&](int in, int out) {
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            if (!engine.openFile(path, QStringLiteral("pw")))
                return 2;
            sendByte(out, 'R');
            receiveByte(in); // hold the file until the parent is done
            // A missing record gives an empty list, and its value(2) is then empty instead of
            // failing.
            const bool intact = engine.readRecord(1).value_or(RecordValues()).value(2) == QByteArray("holder");
            engine.appendRecord({QByteArray("after")});
            engine.closeCurrentFile();
            return intact ? 0 : 3;
        }));
        QCOMPARE(holder.receive(), int('R'));
        const QByteArray before = fileBytes(path);

        RecordFileEngine second(KeyDerivationCost::fastForTests());
        // While the child holds the file, opens fail as InUse with or without the password.
        QVERIFY(!second.openFile(path, QStringLiteral("pw")));
        QCOMPARE(second.lastError(), EngineError::InUse);
        QVERIFY(!second.isOpen());
        QVERIFY(!second.openFile(path, QString()));
        QCOMPARE(second.lastError(), EngineError::InUse);
        // The answer here is false because the held file cannot be read, even though it has a
        // password.
        QVERIFY(!second.isProtected(path)); // cannot read it while it is held
        // Creating over the held file is refused, and the bytes compared next show it changed
        // nothing.
        QVERIFY(!second.createFile(path, ledgerFields()));
        QCOMPARE(fileBytes(path), before);

        holder.send('Q');
        // Exit code 0 means the child found record 1 intact after the parent's refused attempts.
        QCOMPARE(holder.wait(), 0);
        QVERIFY(second.isProtected(path));
        QVERIFY(second.openFile(path, QStringLiteral("pw")));
        // The child's append is record 2.
        QCOMPARE(second.recordCount(), 2);
        QCOMPARE(second.readRecord(1)->at(2), QByteArray("holder"));
        QCOMPARE(second.readRecord(2)->at(0), QByteArray("after"));
    }

    // Exclusive use holds within one process too, and the first engine keeps reading and writing.
    void secondEngineInSameProcessIsRefused() {
        RecordFileEngine first(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(first, 2);
        RecordFileEngine second(KeyDerivationCost::fastForTests());
        QVERIFY(!second.openFile(path, QString()));
        QCOMPARE(second.lastError(), EngineError::InUse);
        QCOMPARE(first.recordCount(), 2);
        QVERIFY(first.appendRecord({QByteArray("x")}));
    }

    void requestsWithNoFileOpen() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        auto noFile = [&] { return engine.lastError() == EngineError::NoFileOpen; };
        QVERIFY(!engine.isOpen());
        // Reads answer nothing and report nothing.
        QCOMPARE(engine.fieldCount(), 0);
        QVERIFY(engine.fieldName(1).isEmpty());
        QCOMPARE(engine.recordCount(), 0);
        QVERIFY(!engine.readRecord(1));
        QList<QByteArrayView> cells;
        QVERIFY(!engine.recordValueViews(1, cells));
        QCOMPARE(engine.lastError(), EngineError::None);
        // Each changing request fails and sets NoFileOpen, even a removal of an empty list.
        QVERIFY(!engine.appendRecord({QByteArray("x")}));
        QVERIFY(noFile());
        QVERIFY(!engine.writeRecord(1, {QByteArray("x")}));
        QVERIFY(noFile());
        QVERIFY(!engine.removeRecords({1}));
        QVERIFY(noFile());
        QVERIFY(!engine.removeRecords({}));
        QVERIFY(noFile());
        QVERIFY(!engine.setPassword(QStringLiteral("x")));
        QVERIFY(noFile());
        QVERIFY(!engine.verifyPassword(QStringLiteral("x")));
        QVERIFY(noFile());
        QVERIFY(!engine.checkIntegrity());
        // A backup with nothing open creates no file.
        QVERIFY(!engine.backupTo(m_dir.filePath(QStringLiteral("never.edb"))));
        QVERIFY(noFile());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("never.edb"))));
        // The close calls must run with nothing open.
        engine.closeCurrentFile();
        engine.closeAllFiles();

        // The same after a failed open of a file that was open before, and the file stays as it was.
        const QString path = makeLedger(engine, 2);
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
        const QByteArray bytes = fileBytes(path);
        // The wrong password closes the file that was open, so the append fails as NoFileOpen, and
        // the refused open changes no byte.
        QVERIFY(!engine.openFile(path, QStringLiteral("bad")));
        QVERIFY(!engine.appendRecord({QByteArray("x")}));
        QVERIFY(noFile());
        QCOMPARE(fileBytes(path), bytes);
        QVERIFY(engine.openFile(path, QStringLiteral("pw")));
        QCOMPARE(engine.recordCount(), 2);
    }

    void backupRefusesToOverwriteAndCopiesTheFile() {
        // Read-only media and full disks are covered with a faulty VFS in the trust tests.
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(engine, 1);
        // Backing up onto the open ledger's own path is refused with CannotAccess.
        QVERIFY(!engine.backupTo(path));
        QCOMPARE(engine.lastError(), EngineError::CannotAccess);
        const QString copy = freshPath();
        QVERIFY(engine.backupTo(copy));
        RecordFileEngine other(KeyDerivationCost::fastForTests());
        // The copy is a separate file, so another engine opens it while the first still holds the
        // original.
        QVERIFY(other.openFile(copy, QString()));
        QCOMPARE(other.recordCount(), 1);
    }

    void shippedDefaultCost() {
        const KeyDerivationCost cost = KeyDerivationCost::shippedDefault();
        // Requires at least 64 MiB of memory for key derivation, 64 shifted left by 20 bits.
        QVERIFY(cost.memLimitBytes >= std::size_t(64) << 20);
        RecordFileEngine engine; // the shipped default
        const QString path = makeLedger(engine, 2);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(engine.setPassword(QStringLiteral("默认")));
        const qint64 setMs = timer.restart();
        QVERIFY(engine.openFile(path, QStringLiteral("默认")));
        const qint64 openMs = timer.elapsed();
        // A wrong password is refused under the shipped cost as well.
        QVERIFY(!engine.openFile(path, QStringLiteral("x")));
        QCOMPARE(engine.lastError(), EngineError::WrongPassword);
        // The times are only logged, never asserted, so machine speed cannot fail the test.
        qInfo("shipped cost: ops %llu, %zu MiB; set password %lld ms, open %lld ms", cost.opsLimit,
              cost.memLimitBytes >> 20, setMs, openMs);
        QVERIFY(engine.openFile(path, QStringLiteral("默认")));
        QCOMPARE(engine.recordCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordFileEngine)
#include "test_record_file_engine.moc"
