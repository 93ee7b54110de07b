// The built-in rules: common reasons land in the default categories, a reason named as a
// category lands in it, the user's rules always win, a line switched off stays off after the
// ledger is opened again, and a line whose category the user renamed or deleted does nothing.

#include "ledger/book/ledger.h"
#include "ledger/setup/default_rules.h"
#include "ledger/setup/setup.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

LedgerEntry entry(const char* category, const char* reason, const char* remark = "") {
    return {QStringLiteral("2026-12-14"), QString::fromUtf8(category), QString::fromUtf8(reason),
            QStringLiteral("12"), QString::fromUtf8(remark)};
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

class DefaultRulesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("ledger%1.edb").arg(++m_counter)); }

    // The path of the category the ledger gives the entry; empty for 未分类.
    static QString pathOf(const Ledger& ledger, const LedgerEntry& e) {
        return ledger.setup().categoryPath(ledger.categoryOf(e));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every line names a default category of its own kind, and no text is there twice in a kind.
    void everyLineNamesADefaultCategory() {
        const QList<Category> tree = DefaultCategories(1);
        QSet<QString> seen;
        for (const DefaultRuleLine& line : DefaultRuleLines()) {
            const QString identity = QString::fromLatin1(line.identity);
            const auto found = std::find_if(tree.begin(), tree.end(),
                                            [&](const Category& c) { return c.identity == identity; });
            QVERIFY2(found != tree.end(), line.identity);
            QCOMPARE(found->kind, DefaultRuleKind(line));
            const QString key = QString::number(int(DefaultRuleKind(line))) + u'|' + u(line.text);
            QVERIFY2(!seen.contains(key), line.text);
            seen.insert(key);
        }
        QVERIFY(seen.size() >= 100);
    }

    void reasonsLandInTheDefaults_data() {
        QTest::addColumn<LedgerEntry>("entry");
        QTest::addColumn<QString>("path");
        QTest::newRow("打车") << entry("支出", "打车") << u("交通/打车");
        QTest::newRow("滴滴 inside a longer reason") << entry("支出", "滴滴出行") << u("交通/打车");
        QTest::newRow("地铁") << entry("支出", "地铁") << u("交通/公交地铁");
        QTest::newRow("公交卡充值") << entry("支出", "公交卡充值") << u("交通/公交地铁");
        QTest::newRow("加油") << entry("支出", "加油") << u("交通/加油停车");
        QTest::newRow("中国石化") << entry("支出", "中国石化加油站") << u("交通/加油停车");
        QTest::newRow("美团外卖") << entry("支出", "美团外卖") << u("餐饮/三餐");
        QTest::newRow("饿了么") << entry("支出", "饿了么订单") << u("餐饮/三餐");
        QTest::newRow("午饭") << entry("支出", "午饭") << u("餐饮/三餐");
        QTest::newRow("晚饭") << entry("支出", "晚饭") << u("餐饮/三餐");
        QTest::newRow("早餐") << entry("支出", "早餐") << u("餐饮/三餐");
        QTest::newRow("瑞幸") << entry("支出", "瑞幸咖啡") << u("餐饮/咖啡饮品");
        QTest::newRow("星巴克") << entry("支出", "星巴克") << u("餐饮/咖啡饮品");
        QTest::newRow("房租") << entry("支出", "房租") << u("居住/房租房贷");
        QTest::newRow("电费") << entry("支出", "交电费") << u("居住/水电燃气");
        QTest::newRow("燃气") << entry("支出", "燃气费") << u("居住/水电燃气");
        QTest::newRow("话费") << entry("支出", "手机话费") << u("居住/话费网费");
        QTest::newRow("宽带") << entry("支出", "宽带续费") << u("居住/话费网费");
        QTest::newRow("工资") << entry("收入", "工资") << u("工资");
        QTest::newRow("十二月工资") << entry("收入", "十二月工资") << u("工资");
        QTest::newRow("a reason named as a 小类") << entry("支出", "数码") << u("购物/数码");
        QTest::newRow("a reason named as a 大类") << entry("支出", "医疗") << u("医疗");
        QTest::newRow("income and expense apart") << entry("收入", "红包") << u("红包");
        QTest::newRow("红包 spent") << entry("支出", "给父母的红包") << u("人情/红包");
        QTest::newRow("an exact line is the whole reason") << entry("支出", "午饭加班") << QString();
        QTest::newRow("the remark is not looked at") << entry("支出", "聚会", "打车回家") << QString();
        QTest::newRow("nothing fits") << entry("支出", "修自行车") << QString();
        QTest::newRow("不计收支 has no category") << entry("不计收支", "打车") << QString();
    }
    void reasonsLandInTheDefaults() {
        QFETCH(LedgerEntry, entry);
        QFETCH(QString, path);
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(freshPath()), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry), path);
    }

    // A rule of the user wins over a built-in line, a keyword of the user in the remark too; a
    // name of a category wins over a line.
    void theUsersRulesWin() {
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(freshPath()), LedgerStatus::Ok);
        const qint64 fun = ledger.setup().byIdentity(QStringLiteral("expense.fun"))->id;
        SetupChange change;
        change.putRules = {{ledger.newSetupId(SetupRules), CategoryKind::Expense, CategoryRule::Match::Exact,
                            u("滴滴出行"), fun},
                           {ledger.newSetupId(SetupRules), CategoryKind::Expense,
                            CategoryRule::Match::Keyword, u("出差"), fun}};
        QCOMPARE(ledger.changeSetup(change), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry("支出", "滴滴出行")), u("娱乐"));
        QCOMPARE(pathOf(ledger, entry("支出", "打车", "出差")), u("娱乐"));
        QCOMPARE(pathOf(ledger, entry("支出", "滴滴快车")), u("交通/打车"));
    }

    // Off, it does nothing, and it is still off after the ledger is opened again; on again, it
    // works again.
    void aLineSwitchedOffStaysOff() {
        const QString path = freshPath();
        {
            Ledger ledger(KeyCost::FastForTests);
            QCOMPARE(ledger.create(path), LedgerStatus::Ok);
            QList<int> told;
            ledger.changes().subscribe([&](const LedgerChange& c) {
                if (c.kind == LedgerChange::Kind::SetupChanged)
                    told.append(c.setupParts);
            });
            const CategoryEdit off =
                SwitchBuiltInRule(ledger.setup(), CategoryKind::Expense, u("滴滴"), false,
                                  [&](SetupPart part) { return ledger.newSetupId(part); });
            QVERIFY(off.ok());
            QCOMPARE(ledger.changeSetup(off.change), LedgerStatus::Ok);
            QCOMPARE(told, QList<int>{SetupRules});
            QCOMPARE(pathOf(ledger, entry("支出", "滴滴出行")), QString());
            QCOMPARE(pathOf(ledger, entry("支出", "打车")), u("交通/打车")); // the other lines stay on
            QVERIFY(ledger.setup().rules.isEmpty());                         // the marker is no rule
        }
        Ledger again(KeyCost::FastForTests);
        QCOMPARE(again.open(path, QString()), LedgerStatus::Ok);
        QCOMPARE(again.setup().defaultRulesOff.size(), 1);
        QVERIFY(again.setup().rules.isEmpty());
        QCOMPARE(pathOf(again, entry("支出", "滴滴出行")), QString());
        const CategoryEdit on = SwitchBuiltInRule(again.setup(), CategoryKind::Expense, u("滴滴"), true,
                                                  [&](SetupPart part) { return again.newSetupId(part); });
        QVERIFY(on.ok());
        QCOMPARE(again.changeSetup(on.change), LedgerStatus::Ok);
        QCOMPARE(pathOf(again, entry("支出", "滴滴出行")), u("交通/打车"));
        QVERIFY(again.setup().defaultRulesOff.isEmpty());
        // A text no line has cannot be switched.
        QCOMPARE(SwitchBuiltInRule(again.setup(), CategoryKind::Expense, u("自行车"), false,
                                   [](SetupPart) { return 1; })
                     .error,
                 CategoryEditError::NotFound);
    }

    // The user renamed or deleted the line's category: the line does nothing (the new name is
    // a name like any other); a renamed 大类 leaves the lines of its 小类 working.
    void aCategoryRenamedOrDeletedMakesItsLinesInert() {
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(freshPath()), LedgerStatus::Ok);
        const LedgerSetup& setup = ledger.setup();
        const qint64 taxi = setup.byIdentity(QStringLiteral("expense.transport.taxi"))->id;
        QCOMPARE(ledger.changeSetup(RenameCategory(setup, taxi, u("出租车费")).change), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry("支出", "滴滴出行")), QString());
        QCOMPARE(pathOf(ledger, entry("支出", "出租车费")), u("交通/出租车费")); // by its new name
        QCOMPARE(pathOf(ledger, entry("支出", "地铁")), u("交通/公交地铁"));
        const qint64 transport = setup.byIdentity(QStringLiteral("expense.transport"))->id;
        QCOMPARE(ledger.changeSetup(RenameCategory(setup, transport, u("出行")).change), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry("支出", "地铁")), u("出行/公交地铁"));
        const qint64 rent = setup.byIdentity(QStringLiteral("expense.housing.rent"))->id;
        QCOMPARE(ledger.changeSetup(DeleteCategory(setup, rent).change), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry("支出", "房租")), QString());
        // Given back its default name, the line works again.
        QCOMPARE(ledger.changeSetup(RenameCategory(setup, taxi, u("打车")).change), LedgerStatus::Ok);
        QCOMPARE(pathOf(ledger, entry("支出", "滴滴出行")), u("出行/打车"));
    }

    // What is still 未分类 after the defaults.
    void uncategorisedIsWhatIsLeft() {
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(ledger.create(freshPath()), LedgerStatus::Ok);
        QCOMPARE(ledger.append(QList<LedgerEntry>{entry("支出", "滴滴出行"), entry("支出", "修自行车"),
                                                  entry("收入", "工资")},
                               SetupChange()),
                 LedgerStatus::Ok);
        QList<ReasonTally> left;
        QVERIFY(UncategorisedReasons(ledger, left));
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().reason, u("修自行车"));
    }
};

QTEST_GUILESS_MAIN(DefaultRulesTest)
#include "test_default_rules.moc"
