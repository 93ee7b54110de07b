// What a ledger keeps beside an entry's five texts: its identity and where it came from. Kept
// through a reopen, a modify and a password; the next import plans against it.
#include "ledger/book/ledger.h"
#include "tests/support/small_ledgers.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestEntrySources : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void importKeepsWhereEachEntryCameFrom() {
        const QString path = m_dir.filePath(QStringLiteral("date/savedat.edb"));
        QVERIFY(smallledgers::makeLedger(path, {QStringLiteral("午饭")}, QString()));
        Ledger ledger(KeyCost::FastForTests);
        LedgerInternal::skipRunBackup(ledger);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(ledger.identity().size(), 16);
        const QList<LedgerEntry> bill = {smallledgers::entry(QStringLiteral("瑞幸咖啡")),
                                         smallledgers::entry(QStringLiteral("滴滴出行"))};
        QCOMPARE(ledger.import(bill, SetupChange(), {QStringLiteral("微信"), QString()}), LedgerStatus::Ok);
        const QStringList expected = {QString(), QStringLiteral("微信"), QString()};
        QCOMPARE(ledger.entrySources(), expected);
        QSet<QByteArray> identities;
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(ledger.entryIdentity(n).size(), 16);
            identities.insert(ledger.entryIdentity(n));
        }
        QCOMPARE(identities.size(), 3);
        // A modify keeps both; so do a password and a reopen.
        const QByteArray second = ledger.entryIdentity(2);
        LedgerEntry changed = bill[0];
        changed.amount = QStringLiteral("28.00");
        QCOMPARE(ledger.modify(2, changed), LedgerStatus::Ok);
        QCOMPARE(ledger.changePassword(QString(), QStringLiteral("pw")), Ledger::PasswordResult::Set);
        const QByteArray identity = ledger.identity();
        ledger.close();
        QCOMPARE(ledger.open(path, QStringLiteral("pw")), LedgerStatus::Ok);
        QCOMPARE(ledger.identity(), identity);
        QCOMPARE(ledger.entrySources(), expected);
        QCOMPARE(ledger.entryIdentity(2), second);
        QCOMPARE(ledger.entry(2)->amount, QStringLiteral("28.00"));
    }
};

QTEST_GUILESS_MAIN(TestEntrySources)
#include "test_entry_sources.moc"
