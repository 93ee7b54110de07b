// The ledger's file replaced while the program runs (a sync tool writes the other computer's
// version beside it and renames it over): a save is never lost into the file that no longer has
// a name. The program keeps its version with the change as a copy, says so, and on request opens
// the new version and carries the change there.

#include "ledger/book/ledger_replaced.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/window/ledger_messages.h"
#include "ui/list/ledger_list.h"
#include "ui/entry/record_commands.h"
#include "ui/window/replaced_ledger.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {

LedgerEntry entryFor(const QString& reason, const QString& amount = QStringLiteral("12.50")) {
    return {QStringLiteral("2026-12-13 08:15:00"), QStringLiteral("支出"), reason, amount, QString()};
}

QStringList reasonsOf(const Ledger& ledger) {
    QStringList out;
    for (const LedgerEntry& e : ledger.entries())
        out << e.reason;
    return out;
}

// The other computer's version with these reasons, written beside path and renamed over it.
bool replaceWithOther(const QString& path, const QStringList& reasons, const QString& password = QString()) {
    const QString part = QFileInfo(path).absolutePath() + QStringLiteral("/.savedat.edb.sync-part");
    {
        Ledger other(KeyCost::FastForTests);
        if (other.create(part) != LedgerStatus::Ok)
            return false;
        for (const QString& r : reasons)
            if (other.append(entryFor(r)) != LedgerStatus::Ok)
                return false;
        if (!password.isEmpty() && other.changePassword(QString(), password) != Ledger::PasswordResult::Set)
            return false;
    }
    return ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
}

// The program's own versions kept beside the ledger.
QStringList ownCopies(const QString& ledgerPath) {
    return QFileInfo(ledgerPath).dir().entryList({QStringLiteral("savedat-this-computer-*.edb")}, QDir::Files);
}

QStringList reasonsIn(const QString& path, const QString& password = QString()) {
    Ledger look(KeyCost::FastForTests);
    return look.open(path, password) == LedgerStatus::Ok ? reasonsOf(look) : QStringList{QStringLiteral("(unopened)")};
}

} // namespace

class LedgerReplacedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // 保存 into a replaced ledger: told at once, with where the copy is; OK opens the new version
    // (its password asked when it has one) and adds the entry there.
    void saveIsCarriedIntoTheNewVersion_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("new version in the clear") << QString();
        QTest::newRow("new version protected") << QStringLiteral("远方密码");
    }
    void saveIsCarriedIntoTheNewVersion() {
        QFETCH(QString, newPassword);
        TestProgram program;
        QVERIFY(program.start());
        QVERIFY(program.showWithEntries({entryFor(QStringLiteral("甲")), entryFor(QStringLiteral("乙"))}));
        const QString path = program.ledgerFile();
        QVERIFY(replaceWithOther(path, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("远方")}, newPassword));
        if (!newPassword.isEmpty())
            program.toolkit.inputAnswers = {QStringLiteral("错的"), newPassword};

        fillPanel(program.window, QDateTime(QDate(2026, 12, 13), QTime(8, 15)), 1, QStringLiteral("午饭"),
                  QStringLiteral("12.50"), QStringLiteral("r"));
        SaveRecord(program.p);

        const QStringList copies = ownCopies(path);
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(path).dir().filePath(copies.first());
        QCOMPARE(reasonsIn(copy), QStringList({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("午饭")}));
        const QStringList said = program.toolkit.messageTexts();
        QVERIFY2(!said.isEmpty() && said.first().contains(QStringLiteral("已被另一个文件替换")) &&
                     said.first().contains(QDir::toNativeSeparators(copy)),
                 qPrintable(said.join(u'|')));
        QVERIFY2(said.last().contains(QStringLiteral("加入了 1 条账目")), qPrintable(said.join(u'|')));
        QCOMPARE(reasonsOf(program.ledger),
                 QStringList({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("远方"), QStringLiteral("午饭")}));
        QCOMPARE(program.window.list().rowCount(), 4);
        program.ledger.close();
        QCOMPARE(reasonsIn(path, newPassword),
                 QStringList({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("远方"), QStringLiteral("午饭")}));
        // The new version was backed up before the entry went in.
        const QStringList backups =
            QDir(QFileInfo(path).absolutePath() + QStringLiteral("/backup")).entryList({QStringLiteral("*.edb")}, QDir::Files);
        bool newBackedUp = false;
        for (const QString& b : backups)
            newBackedUp = newBackedUp || reasonsIn(QFileInfo(path).absolutePath() + QStringLiteral("/backup/") + b,
                                                   newPassword)
                                             .contains(QStringLiteral("远方"));
        QVERIFY(newBackedUp);
    }

    // Cancel keeps things as they are: the copy stays, the other computer's file is untouched.
    void cancelLeavesTheNewVersionAlone() {
        TestProgram program;
        QVERIFY(program.start());
        QVERIFY(program.showWithEntries({entryFor(QStringLiteral("甲"))}));
        const QString path = program.ledgerFile();
        QVERIFY(replaceWithOther(path, {QStringLiteral("远方")}));
        // Said when the window gains the focus, before anything is typed.
        program.toolkit.buttonAnswers = {1};
        CheckLedgerFileOnFocus(program.p);
        QCOMPARE(program.toolkit.messageTexts().size(), 1);
        QVERIFY(program.toolkit.messageTexts().first().contains(QStringLiteral("要打开新的账本文件吗")));
        CheckLedgerFileOnFocus(program.p); // told once
        QCOMPARE(program.toolkit.messageTexts().size(), 1);
        QCOMPARE(ownCopies(path).size(), 1);
        program.toolkit.buttonAnswers = {1};
        fillPanel(program.window, QDateTime(QDate(2026, 12, 13), QTime(8, 15)), 1, QStringLiteral("晚饭"),
                  QStringLiteral("3"), QStringLiteral("r"));
        SaveRecord(program.p);
        QCOMPARE(ownCopies(path).size(), 2);
        QCOMPARE(program.toolkit.messageTexts().size(), 2);
        program.ledger.close();
        QCOMPARE(reasonsIn(path), QStringList({QStringLiteral("远方")}));
    }

    // A modify or a removal goes into the new version only onto an entry equal in all five texts;
    // the rest stays in the copy, and the result says so.
    void changesCarriedOnlyOntoEqualEntries_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("leftInCopy");
        const QStringList both = {QStringLiteral("甲"), QStringLiteral("乙")};
        QTest::newRow("modify an equal entry") << "modify" << both << QStringList{QStringLiteral("改"), QStringLiteral("乙")} << 0;
        QTest::newRow("modify an entry they changed")
            << "modify" << QStringList{QStringLiteral("甲2"), QStringLiteral("乙")} << QStringList{QStringLiteral("甲2"), QStringLiteral("乙")} << 1;
        QTest::newRow("remove both, one still there")
            << "remove" << QStringList{QStringLiteral("乙"), QStringLiteral("丙")} << QStringList{QStringLiteral("丙")} << 1;
    }
    void changesCarriedOnlyOntoEqualEntries() {
        QFETCH(QString, change);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, after);
        QFETCH(int, leftInCopy);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("savedat.edb"));
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(path), LedgerStatus::Ok);
        QCOMPARE(ledger.append(QList<LedgerEntry>{entryFor(QStringLiteral("甲")), entryFor(QStringLiteral("乙"))}),
                 LedgerStatus::Ok);
        QVERIFY(replaceWithOther(path, theirs));
        const LedgerStatus refused = change == QStringLiteral("modify") ? ledger.modify(1, entryFor(QStringLiteral("改")))
                                                                         : ledger.remove({1, 2});
        QCOMPARE(refused, LedgerStatus::Replaced);
        QVERIFY(ledger.refusedChange());
        const RefusedChange kept = *ledger.refusedChange();
        const QStringList inCopy =
            change == QStringLiteral("modify") ? QStringList{QStringLiteral("改"), QStringLiteral("乙")} : QStringList();
        QCOMPARE(reasonsIn(kept.copyPath), inCopy);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        const CarriedChange carried = CarryIntoNewVersion(ledger, kept);
        QCOMPARE(carried.status, LedgerStatus::Ok);
        QCOMPARE(carried.leftInCopy, leftInCopy);
        QCOMPARE(reasonsOf(ledger), after);
    }

    // The command line refuses: nothing written, no copy beside the ledger, a clear message.
    void commandLineRefusesAndWritesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("savedat.edb"));
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(path), LedgerStatus::Ok);
        ledger.setKeepsRefusedChanges(false);
        QVERIFY(replaceWithOther(path, {QStringLiteral("远方")}));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(ledger.append(QList<LedgerEntry>{entryFor(QStringLiteral("导入"))}), LedgerStatus::Replaced);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(EngineFailureMessage(LedgerStatus::Replaced, path).contains(QStringLiteral("没有写入任何内容")));
        ledger.close();
        QCOMPARE(reasonsIn(path), QStringList({QStringLiteral("远方")}));
    }
};

QTEST_MAIN(LedgerReplacedTest)
#include "test_ledger_replaced.moc"
