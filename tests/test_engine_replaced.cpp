// A ledger file replaced under the open engine (a sync tool writes the other computer's version
// beside it and renames it over), or written in place by another program: no write goes into
// the old file, and the engine's own version, with the change refused, is kept as a copy.

#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace enginetest;

namespace {

const QString kPassword = QString::fromUtf8("同步密码");

RecordValues row(const QString& reason) {
    return entry(QStringLiteral("2026-12-14"), QStringLiteral("支出"), reason, QStringLiteral("12.50"), QString());
}

QList<SideWrite> seed() {
    return {{SideTable::Categories, 1, RecordValues{QByteArray("1"), QByteArray("餐饮")}}};
}

using Change = std::function<bool(RecordFileEngine&)>;

// The changes a program makes, each with the reasons the ledger holds after it (from 甲, 乙).
struct Case {
    Change change;
    QStringList reasonsAfter;
};

QMap<QString, Case> cases() {
    return {
        {QStringLiteral("append"), {[](RecordFileEngine& e) { return e.appendRecord(row(QStringLiteral("午饭"))); },
                                    {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("午饭")}}},
        {QStringLiteral("append many"),
         {[](RecordFileEngine& e) { return e.appendRecords({row(QStringLiteral("丙")), row(QStringLiteral("丁"))}); },
          {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")}}},
        {QStringLiteral("modify"), {[](RecordFileEngine& e) { return e.writeRecord(1, row(QStringLiteral("改"))); },
                                    {QStringLiteral("改"), QStringLiteral("乙")}}},
        {QStringLiteral("remove"), {[](RecordFileEngine& e) { return e.removeRecords({2}); }, {QStringLiteral("甲")}}},
        {QStringLiteral("side with entry"),
         {[](RecordFileEngine& e) {
              return e.writeSide({{SideTable::Rules, 7, RecordValues{QByteArray("1"), QByteArray("r")}}},
                                 {row(QStringLiteral("戊"))});
          },
          {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("戊")}}},
        {QStringLiteral("password"), {[](RecordFileEngine& e) { return e.setPassword(QStringLiteral("新")); },
                                      {QStringLiteral("甲"), QStringLiteral("乙")}}},
    };
}

QStringList reasons(const RecordFileEngine& engine) {
    QStringList out;
    for (int n = 1; n <= engine.recordCount(); ++n)
        out.append(QStringDecoder("GB18030").decode(engine.readRecord(n)->value(2)));
    return out;
}

} // namespace

class TestEngineReplaced : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;

    // A closed ledger with 甲 and 乙, protected unless password is empty.
    QString makeLedger(const QString& name, const QString& password, const QStringList& extra = {}) {
        const QString path = m_dir.filePath(name);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QList<RecordValues> rows = {row(QStringLiteral("甲")), row(QStringLiteral("乙"))};
        for (const QString& r : extra)
            rows.append(row(r));
        if (!engine.createFile(path, ledgerFields(), seed()) || !engine.openFile(path, QString()) ||
            !engine.appendRecords(rows) || (!password.isEmpty() && !engine.setPassword(password)))
            return QString();
        return path;
    }

    // The ledger open in engine, and the other computer's version (with 远方) beside it.
    QString openWithOther(RecordFileEngine& engine, bool protect, QString& other) {
        const QString dir = m_dir.filePath(QStringLiteral("sync%1").arg(++m_counter));
        QDir().mkpath(dir);
        const QString password = protect ? kPassword : QString();
        const QString path = makeLedger(QStringLiteral("sync%1/savedat.edb").arg(m_counter), password);
        other = makeLedger(QStringLiteral("sync%1/.savedat.edb.sync-part").arg(m_counter), password,
                           {QStringLiteral("远方")});
        if (path.isEmpty() || other.isEmpty() || !engine.openFile(path, password))
            return QString();
        return path;
    }

    // The copy opens with its password (none: in the clear) and holds these reasons.
    void checkCopy(const QString& copy, const QString& password, const QStringList& expected) {
        RecordFileEngine look(KeyDerivationCost::fastForTests());
        QCOMPARE(RecordFileEngine().isProtected(copy), !password.isEmpty());
        QVERIFY2(look.openFile(copy, password), qPrintable(look.lastErrorDetail()));
        QVERIFY(look.verifyPassword(password));
        QCOMPARE(reasons(look), expected);
        QCOMPARE(look.sideRows(SideTable::Categories).size(), 1);
    }

private Q_SLOTS:
    // The sync tool's way: written beside, renamed over the path. A write must not go into the
    // file that no longer has a name; the copy keeps the program's version with the change.
    void renamedOverRefusesEveryWrite_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("protect");
        for (const QString& name : cases().keys())
            for (const bool protect : {false, true})
                QTest::newRow(qPrintable(name + (protect ? QStringLiteral(", protected") : QString()))) << name << protect;
    }
    void renamedOverRefusesEveryWrite() {
        QFETCH(QString, change);
        QFETCH(bool, protect);
        const Case c = cases().value(change);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QString other;
        const QString path = openWithOther(engine, protect, other);
        QVERIFY(!path.isEmpty());
        QVERIFY(engine.checkUnchanged());
        QVERIFY(QFile::rename(path, path + QStringLiteral(".old")) && QFile::rename(other, path));
        const QByteArray theirs = fileBytes(path);

        QVERIFY(!engine.checkUnchanged());
        QCOMPARE(engine.lastError(), EngineError::Replaced);
        QVERIFY(!c.change(engine));
        QCOMPARE(engine.lastError(), EngineError::Replaced);
        QVERIFY(!engine.backupTo(m_dir.filePath(QStringLiteral("backup%1.edb").arg(m_counter))));
        QCOMPARE(engine.lastError(), EngineError::Replaced);
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(reasons(engine), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));

        const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/mine.edb");
        QVERIFY2(engine.saveOwnCopy(copy, c.change), qPrintable(engine.lastErrorDetail()));
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(QFile::permissions(copy) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        QVERIFY(!engine.saveOwnCopy(copy)); // never over a file
        engine.closeCurrentFile();
        checkCopy(copy, change == QStringLiteral("password") ? QStringLiteral("新") : protect ? kPassword : QString(),
                  c.reasonsAfter);
        // The other computer's version is whole and its own.
        RecordFileEngine theirsOpen(KeyDerivationCost::fastForTests());
        QVERIFY(theirsOpen.openFile(path, protect ? kPassword : QString()));
        QCOMPARE(reasons(theirsOpen), QStringList({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("远方")}));
    }

    // Deleted, or another file written in place (same file number, other content): refused too.
    void changedUnderTheEngine_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("error");
        QTest::newRow("deleted") << QStringLiteral("deleted") << int(EngineError::Replaced);
        QTest::newRow("written in place") << QStringLiteral("in place") << int(EngineError::ChangedOutside);
        QTest::newRow("in place, same size and header")
            << QStringLiteral("same header") << int(EngineError::ChangedOutside);
    }
    void changedUnderTheEngine() {
        QFETCH(QString, how);
        QFETCH(int, error);
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QString other;
        const QString path = openWithOther(engine, false, other);
        QVERIFY(!path.isEmpty());
        QVERIFY(engine.appendRecord(row(QStringLiteral("先存")))); // our own writes never count
        QVERIFY(engine.checkUnchanged());
        QByteArray now = fileBytes(path);
        if (how == QStringLiteral("deleted")) {
            QVERIFY(QFile::remove(path));
        } else {
            QByteArray bytes = how == QStringLiteral("in place") ? fileBytes(other) : now;
            if (how == QStringLiteral("same header"))
                bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 0x5a);
            QTest::qSleep(20); // a later modification time than the engine's own write
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.write(bytes) == bytes.size());
            f.close();
            now = fileBytes(path);
        }
        QVERIFY(!engine.appendRecord(row(QStringLiteral("后存"))));
        QCOMPARE(int(engine.lastError()), error);
        QVERIFY(!engine.checkUnchanged());
        QCOMPARE(fileBytes(path), how == QStringLiteral("deleted") ? QByteArray() : now);
        const QString copy = m_dir.filePath(QStringLiteral("kept%1.edb").arg(m_counter));
        QVERIFY2(engine.saveOwnCopy(copy, [](RecordFileEngine& e) { return e.appendRecord(row(QStringLiteral("后存"))); }),
                 qPrintable(engine.lastErrorDetail()));
        checkCopy(copy, QString(), {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("先存"), QStringLiteral("后存")});
    }

    // Writes of the engine's own, a password set and the file opened again never count as a
    // change by someone else.
    void ownWritesPass() {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        const QString path = makeLedger(QStringLiteral("own.edb"), QString());
        QVERIFY(engine.openFile(path, QString()));
        for (int i = 0; i < 5; ++i)
            QVERIFY(engine.appendRecord(row(QString::number(i))));
        QVERIFY(engine.writeRecord(1, row(QStringLiteral("改"))));
        QVERIFY(engine.removeRecords({2}));
        QVERIFY(engine.setPassword(kPassword));
        QVERIFY(engine.reopenFile());
        QVERIFY(engine.appendRecord(row(QStringLiteral("再"))));
        QVERIFY(engine.backupTo(m_dir.filePath(QStringLiteral("own-backup.edb"))));
        QVERIFY(engine.checkUnchanged());
    }
};

QTEST_GUILESS_MAIN(TestEngineReplaced)
#include "test_engine_replaced.moc"
