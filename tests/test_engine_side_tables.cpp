// The side tables beside the records (categories, rules, budgets, templates): kept across opens
// and moves, written with records in one transaction, and in a protected ledger sealed, counted
// in the ledger MAC and never in the clear.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace enginetest;

namespace {

const QString kPassword = QString::fromUtf8("旧密码");

RecordValues row(int i) {
    return entry(QStringLiteral("2026-12-14"), QStringLiteral("支出"), QStringLiteral("n%1").arg(i),
                 QStringLiteral("%1.00").arg(i), QString());
}

RecordValues sideValues(const char* text) {
    return {QByteArray("1"), QByteArray(text)};
}

QList<SideWrite> seed() {
    return {{SideTable::Categories, 1, sideValues("瑞幸咖啡分类")}, {SideTable::Rules, 1, sideValues("瑞幸咖啡规则")},
            {SideTable::Budgets, 1, sideValues("1500.00")}, {SideTable::Templates, 1, sideValues("房租模板")}};
}

QList<QByteArray> texts(const RecordFileEngine& engine, SideTable table) {
    QList<QByteArray> out;
    for (const SideRow& r : engine.sideRows(table))
        out.append(r.values.value(1));
    return out;
}

} // namespace

class TestEngineSideTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

    // A closed ledger of today's format with the seed rows and two records, protected unless
    // password is empty.
    QString makeLedger(const QString& password) {
        const QString path = freshPath();
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        if (!engine.createFile(path, ledgerFields(), seed()) || !engine.openFile(path, QString()) ||
            !engine.appendRecords({row(1), row(2)}))
            return QString();
        if (!password.isEmpty() && !engine.setPassword(password))
            return QString();
        return path;
    }

    QString copyOfFixture(const QString& name) { return enginetest::copyOfFixture(name, freshPath()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Rows written, replaced and removed come back after a reopen, with or without a password,
    // and through a password change and its removal.
    void rowsLastAcrossOpensAndPasswords_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("in the clear") << QString();
        QTest::newRow("protected") << kPassword;
    }
    void rowsLastAcrossOpensAndPasswords() {
        QFETCH(QString, password);
        const QString path = makeLedger(password);
        QVERIFY(!path.isEmpty());
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, password));
        QVERIFY(engine.hasSideTables());
        const std::int64_t id = engine.newSideId(SideTable::Rules);
        QCOMPARE(id, 2);
        QVERIFY(engine.writeSide({{SideTable::Rules, id, sideValues("午饭")},
                                  {SideTable::Categories, 1, sideValues("餐饮")},
                                  {SideTable::Budgets, 1, std::nullopt}},
                                 {row(3)}));
        for (const QString& next : {password, QStringLiteral("新密码"), QString()}) {
            QVERIFY2(engine.openFile(path, next), qPrintable(engine.lastErrorDetail()));
            QCOMPARE(texts(engine, SideTable::Rules), (QList<QByteArray>{"瑞幸咖啡规则", "午饭"}));
            QCOMPARE(texts(engine, SideTable::Categories), (QList<QByteArray>{"餐饮"}));
            QVERIFY(engine.sideRows(SideTable::Budgets).isEmpty());
            QCOMPARE(texts(engine, SideTable::Templates), (QList<QByteArray>{"房租模板"}));
            QCOMPARE(engine.recordCount(), 3);
            QVERIFY(engine.setPassword(next == password ? QStringLiteral("新密码") : QString()));
        }
    }

    // Records and side rows go in together or not at all: a bad row after good ones undoes the
    // records too, in the file and in memory.
    void recordsAndRowsAreOneTransaction() {
        const QString path = makeLedger(kPassword);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, kPassword));
        QVERIFY(!engine.writeSide({{SideTable::Rules, 5, sideValues("好的")}, {SideTable::Rules, 0, sideValues("坏的")}},
                                  {row(3), row(4)}));
        QCOMPARE(engine.recordCount(), 2);
        QCOMPARE(texts(engine, SideTable::Rules), (QList<QByteArray>{"瑞幸咖啡规则"}));
        QVERIFY(engine.openFile(path, kPassword));
        QCOMPARE(engine.recordCount(), 2);
        QCOMPARE(texts(engine, SideTable::Rules), (QList<QByteArray>{"瑞幸咖啡规则"}));
    }

    // In a protected ledger no side row's text is in the file, nor in its journal's leftovers.
    void protectedRowsAreNeverInTheClear() {
        const QString path = makeLedger(kPassword);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(engine.openFile(path, kPassword));
        QVERIFY(engine.writeSide({{SideTable::Rules, 2, sideValues("星巴克关键字")}}));
        engine.closeAllFiles();
        const QByteArray bytes = fileBytes(path);
        for (const char* text : {"瑞幸咖啡", "星巴克", "房租模板", "1500.00"})
            QVERIFY2(!bytes.contains(QByteArray(text)), text);
    }

    // Changes outside the program to a protected ledger's side rows are refused at the open and
    // leave the file as it was.
    void changedRowsAreRefused_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("error");
        const int tampered = int(EngineError::Tampered);
        const int damaged = int(EngineError::Damaged);
        QTest::newRow("a rule removed") << QByteArray("DELETE FROM category_rules WHERE id = 1") << tampered;
        QTest::newRow("a rule rolled back") << QByteArray("UPDATE category_rules SET data = "
                                                          "(SELECT data FROM old_rule)") << tampered;
        QTest::newRow("a row moved to another table")
            << QByteArray("UPDATE budgets SET data = (SELECT data FROM categories WHERE id = 1) WHERE id = 1") << damaged;
        QTest::newRow("a row under another id") << QByteArray("UPDATE templates SET id = 9") << damaged;
        QTest::newRow("a side table dropped") << QByteArray("DROP TABLE budgets") << damaged;
    }
    void changedRowsAreRefused() {
        QFETCH(QByteArray, sql);
        QFETCH(int, error);
        const QString path = makeLedger(kPassword);
        {
            // The rule as it was, then a newer version of it: the old one is what a rollback puts back.
            QVERIFY(execSql(path, "CREATE TABLE old_rule AS SELECT data FROM category_rules WHERE id = 1"));
            const QByteArray keep = fileBytes(path);
            QVERIFY(execSql(path, "DROP TABLE old_rule"));
            RecordFileEngine engine(KeyDerivationCost::fastForTests());
            QVERIFY(engine.openFile(path, kPassword));
            QVERIFY(engine.writeSide({{SideTable::Rules, 1, sideValues("改过的规则")}}));
            engine.closeAllFiles();
            if (sql.contains("old_rule")) {
                const QString older = path + QStringLiteral(".older");
                QVERIFY(writeFileBytes(older, keep));
                sql = "ATTACH '" + QFile::encodeName(older) + "' AS o; UPDATE category_rules SET data = "
                      "(SELECT data FROM o.old_rule) WHERE id = 1";
            }
        }
        QVERIFY(execSql(path, sql.constData()));
        const QByteArray before = fileBytes(path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.openFile(path, kPassword));
        QCOMPARE(int(engine.lastError()), error);
        QCOMPARE(fileBytes(path), before);
    }

    // A ledger of every older format moves on with its records and gains the seed rows, sealed
    // when it is protected; the move is one transaction, and the result opens again.
    void olderFormatsMoveOnWithTheSeed_data() {
        QTest::addColumn<QString>("fixture"); // a fixture, or "3" / "3 protected" made here
        QTest::addColumn<int>("records");
        QTest::newRow("format 1, protected") << "format1-protected.edb" << 4;
        QTest::newRow("format 2, protected") << "format2-protected.edb" << 4;
        QTest::newRow("format 3") << "3" << 2;
        QTest::newRow("format 3, protected") << "3 protected" << 2;
    }
    void olderFormatsMoveOnWithTheSeed() {
        QFETCH(QString, fixture);
        QFETCH(int, records);
        QString path;
        QString password = kPassword;
        if (fixture.startsWith(QLatin1Char('3'))) {
            path = freshPath();
            RecordFileEngine writer(KeyDerivationCost::fastForTests());
            writer.setWriteFormatForTests(3);
            QVERIFY(writer.createFile(path, ledgerFields(), seed()));
            QVERIFY(writer.openFile(path, QString()));
            QVERIFY(!writer.hasSideTables());
            QVERIFY(writer.appendRecords({row(1), row(2)}));
            if (fixture == QLatin1String("3"))
                password.clear();
            else
                QVERIFY(writer.setPassword(password));
        } else {
            path = copyOfFixture(fixture);
        }
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY2(engine.openFile(path, password), qPrintable(engine.lastErrorDetail()));
        QVERIFY(engine.formatUpgradeDue());
        const QList<RecordValues> before = allRecords(engine);
        QVERIFY(!engine.writeSide({{SideTable::Rules, 1, sideValues("太早")}})); // no side tables yet
        QVERIFY(engine.upgradeFormat({}, seed()));
        QCOMPARE(texts(engine, SideTable::Rules), (QList<QByteArray>{"瑞幸咖啡规则"}));
        QVERIFY2(engine.openFile(path, password), qPrintable(engine.lastErrorDetail()));
        QVERIFY(!engine.formatUpgradeDue());
        QCOMPARE(engine.recordCount(), records);
        QCOMPARE(allRecords(engine), before);
        QCOMPARE(texts(engine, SideTable::Templates), (QList<QByteArray>{"房租模板"}));
        engine.closeAllFiles();
        if (!password.isEmpty())
            QVERIFY(!fileBytes(path).contains(QByteArray("瑞幸咖啡")));
    }

    // A ledger of a newer format than this program knows is refused as too new, untouched.
    void newerFormatIsTooNew() {
        const QString path = makeLedger(QString());
        const QByteArray newer = "UPDATE meta SET format_version = " + QByteArray::number(kLedgerFormatVersion + 1) +
                                 "; CREATE TABLE later(x)";
        QVERIFY(execSql(path, newer.constData()));
        const QByteArray before = fileBytes(path);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(!engine.openFile(path, QString()));
        QCOMPARE(engine.lastError(), EngineError::TooNew);
        QCOMPARE(fileBytes(path), before);
    }
};

QTEST_GUILESS_MAIN(TestEngineSideTables)
#include "test_engine_side_tables.moc"
