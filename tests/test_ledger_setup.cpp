// What the ledger keeps beside its entries, through the one door: a new ledger's default
// categories, setup changes that last and are told on the change channel, entries and setup rows
// in one transaction, and an older ledger that has no setup until it moves on.

#include "ledger/book/ledger.h"
#include "platform/engine/record_file_engine.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

LedgerEntry spend(const QString& reason, const QString& amount = QStringLiteral("12.00")) {
    return {QStringLiteral("2026-12-14"), QStringLiteral("支出"), reason, amount, QString()};
}

} // namespace

class TestLedgerSetup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void newLedgerHasTheDefaultTree() {
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(freshPath()), LedgerStatus::Ok);
        QVERIFY(ledger.setupAvailable());
        const LedgerSetup& setup = ledger.setup();
        const Category* drinks = setup.byIdentity(QStringLiteral("expense.food.drinks"));
        QVERIFY(drinks);
        QCOMPARE(setup.categoryPath(drinks->id), QString::fromUtf8("餐饮/咖啡饮品"));
        QCOMPARE(setup.childrenOf(CategoryKind::Expense, setup.topOf(drinks->id)).size(), 3);
        QVERIFY(setup.rules.isEmpty());
        // No rule of the user yet: the built-in lines sort the everyday reasons.
        QCOMPARE(ledger.categoryOf(spend(QStringLiteral("午饭"))),
                 setup.byIdentity(QStringLiteral("expense.food.meals"))->id);
        QCOMPARE(ledger.categoryOf(spend(QStringLiteral("修自行车"))), 0);
    }

    // A rule added, a category renamed: told once on the channel, used at once, and there after
    // the ledger is opened again; old entries follow the rule too.
    void setupChangesLastAndAreTold() {
        const QString path = freshPath();
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(path), LedgerStatus::Ok);
        QCOMPARE(ledger.append(spend(QStringLiteral("午饭"))), LedgerStatus::Ok);
        QList<int> told;
        ledger.changes().subscribe([&](const LedgerChange& c) {
            if (c.kind == LedgerChange::Kind::SetupChanged)
                told.append(c.setupParts);
        });
        const Category meals = *ledger.setup().byIdentity(QStringLiteral("expense.food.meals"));
        SetupChange change;
        change.putRules.append({ledger.newSetupId(SetupRules), CategoryKind::Expense, CategoryRule::Match::Exact,
                                QStringLiteral("午饭"), meals.id});
        Category renamed = meals;
        renamed.name = QStringLiteral("一日三餐");
        change.putCategories.append(renamed);
        QCOMPARE(ledger.changeSetup(change), LedgerStatus::Ok);
        QCOMPARE(told, (QList<int>{SetupRules | SetupCategories}));
        QCOMPARE(ledger.categoryOf(*ledger.entry(1)), meals.id);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(ledger.setup().categoryPath(meals.id), QString::fromUtf8("餐饮/一日三餐"));
        QCOMPARE(ledger.setup().byIdentity(QStringLiteral("expense.food.meals"))->name, QString::fromUtf8("一日三餐"));
        QCOMPARE(ledger.categoryOf(*ledger.entry(1)), meals.id);
    }

    // Entries and the rows that come with them are kept together, or neither is.
    void entriesAndRowsGoTogether() {
        const QString path = freshPath();
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(path), LedgerStatus::Ok);
        SetupChange rules;
        rules.putRules.append({ledger.newSetupId(SetupRules), CategoryKind::Expense, CategoryRule::Match::Exact,
                               QStringLiteral("地铁"), ledger.setup().byIdentity(QStringLiteral("expense.transport"))->id});
        const LedgerEntry bad = spend(QString(QChar(0xD800))); // a lone surrogate cannot be stored
        QCOMPARE(ledger.append({spend(QStringLiteral("地铁")), bad}, rules), LedgerStatus::Unstorable);
        QCOMPARE(ledger.count(), 0);
        QVERIFY(ledger.setup().rules.isEmpty());
        QCOMPARE(ledger.append({spend(QStringLiteral("地铁")), spend(QStringLiteral("公交"))}, rules), LedgerStatus::Ok);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(ledger.count(), 2);
        QCOMPARE(ledger.setup().rules.size(), 1);
    }

    // An older ledger read as it is has no setup and refuses setup changes; moved on, it has
    // the default tree and keeps every entry.
    void olderLedgerHasNoSetupUntilItMoves() {
        const QString path = freshPath();
        {
            RecordFileEngine writer(KeyDerivationCost::fastForTests());
            writer.setWriteFormatForTests(3);
            QVERIFY(writer.createFile(path, LedgerFields()));
            QVERIFY(writer.openFile(path, QString()));
            QVERIFY(writer.appendRecord(EntryToValues(spend(QStringLiteral("旧的")))));
        }
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        QVERIFY(ledger.upgradeDue());
        QVERIFY(!ledger.setupAvailable());
        QVERIFY(ledger.setup().categories.isEmpty());
        SetupChange change;
        change.putBudgets.append({1, 0, QStringLiteral("3000")});
        QVERIFY(ledger.changeSetup(change) != LedgerStatus::Ok);
        QCOMPARE(ledger.upgrade(), LedgerStatus::Ok);
        QVERIFY(ledger.setupAvailable());
        QVERIFY(ledger.setup().byIdentity(QStringLiteral("income.salary")));
        QCOMPARE(ledger.changeSetup(change), LedgerStatus::Ok);
        QCOMPARE(ledger.open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(ledger.count(), 1);
        QCOMPARE(ledger.setup().budgets.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLedgerSetup)
#include "test_ledger_setup.moc"
