// A bill's own categories turned into rules by the import: which bill category means which
// default category, which rows speak for their reason, what the user's own rules keep, that the
// rules go in with the entries or not at all, and that the preview shows each row's category.
#include "ledger/exchange/bill_categories.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/book/ledger.h"
#include "ledger/exchange/ledger_import.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/read_bill.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/data/data_dialogs.h"
#include "ui/data/data_menu_commands.h"
#include "ui/data/import_groups_model.h"
#include "ui/data/import_preview_dialog.h"

#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Turns each UTF-8 literal into a QString, in the order given.
QStringList u8List(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out.append(u8(t));
    return out;
}

// One 支付宝 row: 交易分类, the reason (交易对方, which the 商品说明 repeats: a refund's is
// 退款- and its purchase's), 收/支, 金额, 交易状态 and 交易订单号.
QString alipayRow(const char* category, const char* reason, const char* direction, const char* amount,
                  const char* status = "交易成功", const char* order = "", const char* day = "05") {
    // The reason with a leading 退款- removed (3 characters) becomes the 交易对方, so a refund row names
    // the same counterparty as its purchase: 退款-耳机 gives 耳机.
    QString party = u8(reason);
    if (party.startsWith(u8("退款-")))
        party.remove(0, 3);
    // Cells in the header's order: time, 交易分类, party (%2), account, 商品说明 (the reason), 收/支,
    // amount, method, status, order number, merchant order, remark and a last empty cell for the
    // header's trailing comma. The day fills %1 and the party fills %2.
    return u8List({"2026-12-%1 12:00:00", category, "%2", "a***@example.com", reason, direction, amount,
                   "余额宝", status, order, "", "", ""})
        .join(u',')
        .arg(u8(day), party);
}

// The preamble and header as a 支付宝 bill has them, then the rows, joined with CRLF and encoded as
// GB18030.
QByteArray alipayBill(const QStringList& rows) {
    QStringList lines = u8List({"------------------------------------------------------------------------",
                                "导出信息：", "起始时间：[2026-12-01 00:00:00]    终止时间：[2026-12-31 23:59:59]",
                                "------------------------支付宝（中国）网络技术有限公司  电子客户回单------------------------",
                                "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,"
                                "商家订单号,备注,"});
    lines += rows;
    QStringEncoder gbk("GB18030");
    return gbk.encode(lines.join(u8("\r\n")) + u8("\r\n"));
}

// One 微信 row: 交易类型, 交易对方 (the reason, 商品 being "/"), 收/支 and 金额.
QString wechatRow(const char* type, const char* party, const char* direction, const char* amount) {
    // The counter is shared by every call, so each row gets the next 交易单号 and no two rows in a run
    // share one.
    static int number = 4200000000;
    return u8List({"2026-12-05 12:00:00", type, party, "/", direction, "¥%1", "零钱", "支付成功", "%2\t", "/\t", "/"})
        .join(u',')
        .arg(u8(amount))
        .arg(++number);
}

// A 微信 bill: its preamble, the 11-column header, then the rows, LF-joined and UTF-8 encoded.
QByteArray wechatBill(const QStringList& rows) {
    QStringList lines = u8List({"微信支付账单明细,,,,,,,,,,", "----------------------微信支付账单明细列表--------------------,,,,,,,,,,",
                                "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注"});
    lines += rows;
    return (lines.join(u8("\n")) + u8("\n")).toUtf8();
}

// A setup holding only the default category tree and no rules.
LedgerSetup defaults() {
    LedgerSetup setup;
    setup.categories = DefaultCategories(1);
    return setup;
}

// Reads the bill, takes the default options for its kind, then gives it the setup, without which
// the planner makes no rules.
ImportPlan plan(const QByteArray& bill, const LedgerSetup& setup, const QList<LedgerEntry>& existing = {}) {
    const ImportSource source = read(bill);
    ImportOptions options = DefaultImportOptions(source);
    options.setup = setup;
    options.choices.neutral = true; // even when taken in, a move between one's own money has no category
    return PlanImport(source, options, existing);
}

// "支出 午饭 → 餐饮" for each rule.
QStringList described(const QList<CategoryRule>& rules, const LedgerSetup& setup) {
    QStringList out;
    for (const CategoryRule& rule : rules)
        out.append(QStringLiteral("%1 %2 → %3")
                       .arg(rule.kind == CategoryKind::Expense ? u8("支出") : u8("收入"), rule.text,
                            setup.categoryPath(rule.category)));
    return out;
}

// Gives 0 when the setup has no category of that identity.
qint64 idOf(const LedgerSetup& setup, const char* identity) {
    const Category* category = setup.byIdentity(QString::fromLatin1(identity));
    return category ? category->id : 0;
}

// Rules built here get id 900 unless told otherwise; a case with two rules passes 901 for the
// second so their ids differ.
CategoryRule rule(CategoryKind kind, CategoryRule::Match match, const char* text, qint64 category, qint64 id = 900) {
    return {id, kind, match, u8(text), category};
}

// The import's dialogs with their answers put in by the test.
class AnsweredDialogs final : public DataDialogs {
public:
    QString importPath;
    Scope exportScope(QWidget*, int, int) override { return Scope::All; }
    QString exportFileName(QWidget*) override { return {}; }
    ExportResult runExport(QWidget*, const std::function<ExportResult(const ExportProgress&)>&) override {
        return ExportResult::Cancelled;
    }
    QString importFileName(QWidget*) override { return importPath; }
    bool confirmImport(QWidget*, const ImportSource&, const QList<LedgerEntry>&, ImportPlan& shown) override {
        // The number of new rules the preview was handed is kept for the test to check.
        previewed = shown.newRules.size();
        return true;
    }
    QString restoreSource(QWidget*, const QList<BackupCopy>&) override { return {}; }
    // Stays -1 until confirmImport runs, so a later check for 2 also proves the preview was
    // reached.
    qsizetype previewed = -1;
};

// A bill whose two reasons get rules: 午饭 (餐饮) and 纸巾 (购物/日用).
QByteArray twoReasonBill() {
    return alipayBill({alipayRow("餐饮美食", "午饭", "支出", "23.50"), alipayRow("日用百货", "纸巾", "支出", "9.90"),
                       alipayRow("餐饮美食", "午饭", "支出", "25.00", "交易成功", "", "06")});
}

} // namespace

class BillCategoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fault layer is installed once for the whole run; cleanup resets its state so a fault
    // armed by one test never reaches the next.
    void initTestCase() { faultvfs::install(); }
    void cleanup() { faultvfs::state().reset(); }
    void billCategoryNamesADefault_data();
    void billCategoryNamesADefault();
    void rowsSpeakForTheirReason_data();
    void rowsSpeakForTheirReason();
    void userSetupDecides_data();
    void userSetupDecides();
    void wechatSaysOnlyRedPackets();
    void previewTellsEachRowsCategory();
    void previewWindowShowsCategories();
    void rulesGoInWithTheEntries();
    void menuImportWritesRulesOrNothing();
};

// Columns: the kind of bill, the bill's own category, the row's kind, and the default identity
// expected; an empty identity means the pair names no category.
void BillCategoriesTest::billCategoryNamesADefault_data() {
    QTest::addColumn<int>("app");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("identity");
    // Enums travel through the data columns as int and are cast back in the test.
    const int alipay = int(ImportKind::Alipay);
    const int wechat = int(ImportKind::WeChat);
    const int expense = int(CategoryKind::Expense);
    const int income = int(CategoryKind::Income);
    QTest::newRow("餐饮美食") << alipay << u8("餐饮美食") << expense << u8("expense.food");
    QTest::newRow("交通出行") << alipay << u8("交通出行") << expense << u8("expense.transport");
    QTest::newRow("日用百货") << alipay << u8("日用百货") << expense << u8("expense.shopping.daily");
    QTest::newRow("服饰装扮") << alipay << u8("服饰装扮") << expense << u8("expense.shopping.clothes");
    QTest::newRow("数码电器") << alipay << u8("数码电器") << expense << u8("expense.shopping.digital");
    QTest::newRow("医疗健康") << alipay << u8("医疗健康") << expense << u8("expense.medical");
    QTest::newRow("退款 makes none") << alipay << u8("退款") << expense << QString();
    QTest::newRow("转账红包 makes none") << alipay << u8("转账红包") << expense << QString();
    QTest::newRow("投资理财 makes none") << alipay << u8("投资理财") << income << QString();
    QTest::newRow("an income row of 餐饮美食") << alipay << u8("餐饮美食") << income << QString();
    QTest::newRow("微信红包 paid") << wechat << u8("微信红包") << expense << u8("expense.gifts.redpacket");
    QTest::newRow("微信红包（单发） received") << wechat << u8("微信红包（单发）") << income << u8("income.redpacket");
    QTest::newRow("微信红包（群红包） paid") << wechat << u8("微信红包（群红包）") << expense << u8("expense.gifts.redpacket");
    QTest::newRow("商户消费 says nothing") << wechat << u8("商户消费") << expense << QString();
    QTest::newRow("转账 says nothing") << wechat << u8("转账") << expense << QString();
    QTest::newRow("扫二维码付款 says nothing") << wechat << u8("扫二维码付款") << expense << QString();
    QTest::newRow("one app's names are not another's") << wechat << u8("餐饮美食") << expense << QString();
    QTest::newRow("a plain table has none") << int(ImportKind::Plain) << u8("餐饮美食") << expense << QString();
}

void BillCategoriesTest::billCategoryNamesADefault() {
    QFETCH(int, app);
    QFETCH(QString, bill);
    QFETCH(int, kind);
    QFETCH(QString, identity);
    // The same bill category can give a category for one kind and none for the other, as with 餐饮美食
    // on an income row.
    QCOMPARE(BillCategoryIdentity(ImportKind(app), bill, CategoryKind(kind)), identity);
    // Every identity the table names is one of the default tree's.
    if (!identity.isEmpty())
        QVERIFY(defaults().byIdentity(identity));
}

void BillCategoriesTest::rowsSpeakForTheirReason_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("rules");
    // 纸巾 is met first; its bill categories count 日用百货 twice against 餐饮美食 once, so it goes to
    // 购物/日用, and rules keep the order their reasons were first met.
    QTest::newRow("one rule per reason, in the order first met")
        << QStringList{alipayRow("日用百货", "纸巾", "支出", "9.90"), alipayRow("餐饮美食", "午饭", "支出", "23.50"),
                       alipayRow("餐饮美食", "纸巾", "支出", "1.00"), alipayRow("日用百货", "纸巾", "支出", "2.00")}
        << u8List({"支出 纸巾 → 购物/日用", "支出 午饭 → 餐饮"});
    QTest::newRow("the most frequent bill category wins")
        << QStringList{alipayRow("日用百货", "便利店", "支出", "5"), alipayRow("餐饮美食", "便利店", "支出", "6"),
                       alipayRow("餐饮美食", "便利店", "支出", "7")}
        << u8List({"支出 便利店 → 餐饮"});
    QTest::newRow("a tie goes to the one met first")
        << QStringList{alipayRow("数码电器", "网店", "支出", "5"), alipayRow("服饰装扮", "网店", "支出", "6")}
        << u8List({"支出 网店 → 购物/数码"});
    // 其他 counts 2 against 餐饮美食's 1 and wins; it maps to nothing, and the runner-up does not step
    // in, so no rule is made.
    QTest::newRow("a category the table does not know can win, and then makes none")
        << QStringList{alipayRow("其他", "小卖部", "支出", "5"), alipayRow("其他", "小卖部", "支出", "6"),
                       alipayRow("餐饮美食", "小卖部", "支出", "7")}
        << QStringList();
    QTest::newRow("转账红包, 投资理财, 退款 make none")
        << QStringList{alipayRow("转账红包", "给妈妈", "支出", "200"), alipayRow("投资理财", "基金", "支出", "1000"),
                       alipayRow("退款", "退货", "支出", "3")}
        << QStringList();
    // The refund of 耳机 shares the purchase's order number before the suffix; the refund of 雨伞 has
    // no purchase. Only the purchase's bill category counts, so one rule.
    QTest::newRow("a refund row makes none, its purchase does")
        << QStringList{alipayRow("数码电器", "耳机", "支出", "100", "交易成功", "2026A1"),
                       alipayRow("日用百货", "退款-耳机", "不计收支", "30", "退款成功", "2026A1_1", "07"),
                       alipayRow("日用百货", "退款-雨伞", "不计收支", "30", "退款成功", "2026B9_1", "07")}
        << u8List({"支出 耳机 → 购物/数码"});
    QTest::newRow("a neutral move makes none")
        << QStringList{alipayRow("餐饮美食", "余额宝-转入", "不计收支", "500")} << QStringList();
    QTest::newRow("a row not paid makes none")
        << QStringList{alipayRow("餐饮美食", "外卖", "支出", "30", "交易关闭")} << QStringList();
    // The 300 refund meets the 300 purchase exactly, so neither row is imported and neither gives
    // a rule.
    QTest::newRow("a purchase refunded in full is not imported and makes none")
        << QStringList{alipayRow("服饰装扮", "外套", "支出", "300", "交易成功", "2026C1"),
                       alipayRow("退款", "退款-外套", "不计收支", "300", "退款成功", "2026C1_1", "08")}
        << QStringList();
}

// The rules carried in the plan and those worked out again by RulesFromBill from the same plan
// must agree.
void BillCategoriesTest::rowsSpeakForTheirReason() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, rules);
    const LedgerSetup setup = defaults();
    const ImportPlan planned = plan(alipayBill(rows), setup);
    QCOMPARE(planned.kind, ImportKind::Alipay);
    QCOMPARE(described(planned.newRules, setup), rules);
    QCOMPARE(described(RulesFromBill(planned, setup), setup), rules);
    for (const CategoryRule& made : planned.newRules) {
        // Bill rules always match the whole reason, never a keyword.
        QCOMPARE(made.match, CategoryRule::Match::Exact);
        QCOMPARE(made.id, 0); // numbered by the ledger when written
    }
}

void BillCategoriesTest::userSetupDecides_data() {
    QTest::addColumn<QList<CategoryRule>>("existing");
    QTest::addColumn<QStringList>("renamed");   // identity, new name
    QTest::addColumn<QStringList>("deleted");   // identities
    QTest::addColumn<QStringList>("rules");
    const LedgerSetup setup = defaults();
    // Existing rules point at 饮品 (drinks) rather than at the bill's category, so a case shows the
    // user's rule standing, as the reason then gets no new rule.
    const qint64 drinks = idOf(setup, "expense.food.drinks");
    const auto E = CategoryKind::Expense;
    const auto I = CategoryKind::Income;
    using M = CategoryRule::Match;
    QTest::newRow("no rules yet") << QList<CategoryRule>() << QStringList() << QStringList()
                                  << u8List({"支出 午饭 → 餐饮", "支出 纸巾 → 购物/日用"});
    QTest::newRow("an exact rule of the reason stays the one")
        << QList<CategoryRule>{rule(E, M::Exact, "午饭", drinks)} << QStringList() << QStringList()
        << u8List({"支出 纸巾 → 购物/日用"});
    // The keyword 饭 is held in 午饭, so 午饭 is already covered and only 纸巾 gets a rule.
    QTest::newRow("a keyword the reason holds covers it")
        << QList<CategoryRule>{rule(E, M::Keyword, "饭", drinks)} << QStringList() << QStringList()
        << u8List({"支出 纸巾 → 购物/日用"});
    // Income rules on the same texts leave both expense reasons uncovered; the second rule is
    // given id 901 to keep the ids apart.
    QTest::newRow("the other kind's rules do not")
        << QList<CategoryRule>{rule(I, M::Exact, "午饭", idOf(setup, "income.other")),
                               rule(I, M::Keyword, "纸", idOf(setup, "income.other"), 901)}
        << QStringList() << QStringList() << u8List({"支出 午饭 → 餐饮", "支出 纸巾 → 购物/日用"});
    QTest::newRow("a renamed default keeps its mapping")
        << QList<CategoryRule>() << u8List({"expense.food", "吃喝"}) << QStringList()
        << u8List({"支出 午饭 → 吃喝", "支出 纸巾 → 购物/日用"});
    QTest::newRow("a deleted default gets none")
        << QList<CategoryRule>() << QStringList() << u8List({"expense.shopping.daily"})
        << u8List({"支出 午饭 → 餐饮"});
}

// Renames and deletions go through ApplySetupChange before planning, the way the ledger's setup
// would be changed.
void BillCategoriesTest::userSetupDecides() {
    QFETCH(QList<CategoryRule>, existing);
    QFETCH(QStringList, renamed);
    QFETCH(QStringList, deleted);
    QFETCH(QStringList, rules);
    LedgerSetup setup = defaults();
    setup.rules = existing;
    SetupChange change;
    if (!renamed.isEmpty()) {
        // A copy of the category with only its name changed is put back, so its identity, which
        // the bill table maps to, stays the same.
        Category category = *setup.byIdentity(renamed[0]);
        category.name = renamed[1];
        change.putCategories.append(category);
    }
    for (const QString& identity : deleted)
        change.dropCategories.append(setup.byIdentity(identity)->id);
    ApplySetupChange(setup, change);
    // described uses the changed setup, so a renamed category shows under its new name.
    QCOMPARE(described(plan(twoReasonBill(), setup).newRules, setup), rules);
}

void BillCategoriesTest::wechatSaysOnlyRedPackets() {
    const LedgerSetup setup = defaults();
    // All five rows are imported, but only the two red-packet types name a category: the paid one
    // goes to 人情/红包, the received one to the income 红包.
    const ImportPlan planned = plan(wechatBill({wechatRow("微信红包（单发）", "张三", "支出", "66.00"),
                                                wechatRow("微信红包", "李四", "收入", "88.00"),
                                                wechatRow("商户消费", "瑞幸咖啡", "支出", "18.00"),
                                                wechatRow("扫二维码付款", "早餐店", "支出", "8.00"),
                                                wechatRow("转账", "房东", "支出", "2500.00")}),
                                    setup);
    QCOMPARE(planned.kind, ImportKind::WeChat);
    QCOMPARE(planned.accepted.size(), 5);
    QCOMPARE(described(planned.newRules, setup), u8List({"支出 张三 → 人情/红包", "收入 李四 → 红包"}));
}

void BillCategoriesTest::previewTellsEachRowsCategory() {
    LedgerSetup setup = defaults();
    // A user keyword rule: any reason holding 咖啡 goes to 餐饮/咖啡饮品.
    setup.rules = {rule(CategoryKind::Expense, CategoryRule::Match::Keyword, "咖啡", idOf(setup, "expense.food.drinks"))};
    // 午饭 on the 5th is in the ledger already: a duplicate, not imported, so it brings no rule.
    const QList<LedgerEntry> existing{{u8("2026-12-05"), u8("支出"), u8("午饭"), u8("23.50"), QString()}};
    const ImportPlan planned =
        plan(alipayBill({alipayRow("餐饮美食", "午饭", "支出", "23.50"), alipayRow("日用百货", "纸巾", "支出", "9.90"),
                         alipayRow("餐饮美食", "瑞幸咖啡", "支出", "18"), alipayRow("其他", "杂物", "支出", "3"),
                         alipayRow("投资理财", "余额宝-转入", "不计收支", "500")}),
             setup, existing);
    // The resolver takes the ledger's rules as they will be once the plan's new rules are added,
    // so each row shows the category it will get.
    const CategoryResolver resolver = ResolverAfterImport(planned);
    QStringList shown;
    for (const PlannedRow& row : planned.rows)
        shown.append(row.entry.reason + u8("：") + PlannedCategoryText(planned, resolver, row.entry));
    // 午饭 by the built-in rules, as the ledger will put it.
    QCOMPARE(shown, u8List({"午饭：餐饮/三餐", "纸巾：购物/日用", "瑞幸咖啡：餐饮/咖啡饮品", "杂物：未分类", "余额宝-转入："}));

    // A plan made without the ledger's setup (its file has no room for rules yet) tells none.
    ImportOptions bare = DefaultImportOptions(read(twoReasonBill()));
    const ImportPlan without = PlanImport(read(twoReasonBill()), bare, {});
    QVERIFY(without.newRules.isEmpty());
    QCOMPARE(PlannedCategoryText(without, ResolverAfterImport(without), without.rows.first().entry), QString());
}

void BillCategoriesTest::previewWindowShowsCategories() {
    const LedgerSetup setup = defaults();
    const ImportSource source = read(alipayBill(
        {alipayRow("餐饮美食", "午饭", "支出", "23.50"), alipayRow("日用百货", "纸巾", "支出", "9.90"),
         alipayRow("餐饮美食", "外卖", "支出", "30", "交易关闭"), alipayRow("数码电器", "耳机", "支出", "100", "交易成功", "", "09"),
         alipayRow("投资理财", "余额宝-转入", "不计收支", "500")}));
    // 耳机 looks like the one typed by hand two days later: a likely duplicate, left out at first.
    const QList<LedgerEntry> existing{{u8("2026-12-11"), u8("支出"), u8("蓝牙耳机"), u8("100"), QString()}};
    ImportOptions options = DefaultImportOptions(source);
    options.setup = setup;
    ImportPreviewDialog dialog(source, existing, PlanImport(source, options, existing));
    QTableWidget* table = dialog.previewTable();
    // The category is the last column of the preview table; rows 0 and 1 are 午饭 and 纸巾.
    QCOMPARE(table->horizontalHeaderItem(table->columnCount() - 1)->text(), u8("分类"));
    QCOMPARE(table->item(0, table->columnCount() - 1)->text(), u8("餐饮"));
    QCOMPARE(table->item(1, table->columnCount() - 1)->text(), u8("购物/日用"));

    QAbstractItemModel* groups = dialog.groupList()->model();
    const int column = ImportGroupsModel::kCategoryColumn;
    QCOMPARE(groups->headerData(column, Qt::Horizontal).toString(), u8("分类"));
    // Group 0 holds the rows to be imported; its second child is 纸巾, the closed 外卖 being in
    // another group.
    const QModelIndex importing = groups->index(0, 0);
    QCOMPARE(groups->index(1, column, importing).data().toString(), u8("购物/日用"));
    QModelIndex likely;
    // The likely-duplicate group is found by its label rather than by assuming its row.
    for (int g = 0; g < groups->rowCount(); ++g)
        if (groups->index(g, 0).data().toString().startsWith(u8("可能重复")))
            likely = groups->index(g, 0);
    QVERIFY(likely.isValid());
    QCOMPARE(groups->index(0, column, likely).data().toString(), u8("购物/数码")); // a built-in rule's guess
    dialog.groupList()->expandAll();
    // Resized before the screenshot so every column shows.
    dialog.resize(1100, 760);
    saveShot(dialog, "import-preview-categories.png");

    // Ticked, the row is imported and its bill category becomes its reason's rule.
    QVERIFY(groups->setData(likely, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(groups->index(0, column, likely).data().toString(), u8("购物/数码"));
    QCOMPARE(dialog.plan().newRules.size(), 3);
}

void BillCategoriesTest::rulesGoInWithTheEntries() {
    QTemporaryDir dir;
    Ledger ledger(KeyCost::FastForTests);
    // A real ledger file with the fast key cost; a new ledger gets the default tree, which the
    // bill rules need.
    QCOMPARE(ledger.create(dir.filePath(QStringLiteral("savedat.edb"))), LedgerStatus::Ok);
    QVERIFY(ledger.setupAvailable());
    QVERIFY(!ledger.setup().categories.isEmpty()); // a new ledger starts with the default tree
    int setupChanges = 0;
    // Counts only the setup changes that touch the rules, to show entries and rules arrive in one
    // change.
    ledger.changes().subscribe([&](const LedgerChange& change) {
        if (change.kind == LedgerChange::Kind::SetupChanged && (change.setupParts & SetupRules))
            ++setupChanges;
    });
    ImportOptions options = DefaultImportOptions(read(twoReasonBill()));
    options.setup = ledger.setup();
    const ImportPlan planned = PlanImport(read(twoReasonBill()), options, ledger.entries());
    // The ledger numbers the rules when the change is built: both ids are positive and the second
    // is higher than the first.
    const SetupChange rules = BillRulesChange(ledger, planned);
    QCOMPARE(rules.putRules.size(), 2);
    QVERIFY(rules.putRules[0].id > 0 && rules.putRules[1].id > rules.putRules[0].id);
    // Entries and rules are written by one append call; one setup change follows it.
    QCOMPARE(ledger.append(planned.accepted, rules), LedgerStatus::Ok);
    QCOMPARE(ledger.count(), 3);
    QCOMPARE(setupChanges, 1);
    QCOMPARE(described(ledger.setup().rules, ledger.setup()), u8List({"支出 午饭 → 餐饮", "支出 纸巾 → 购物/日用"}));
    // The first entry, 午饭, now resolves to 餐饮 through the new rule.
    QCOMPARE(ledger.setup().categoryPath(ledger.categoryOf(ledger.entries().first())), u8("餐饮"));

    // The same bill again brings no rule twice: its reasons have theirs now.
    QVERIFY(BillRulesChange(ledger, planned).isEmpty());
}

void BillCategoriesTest::menuImportWritesRulesOrNothing() {
    // The disk fills after every possible number of good writes of the import.
    int failures = 0;
    // Each round lets one more write succeed before the disk fails, from none up to 39, and stops
    // at the first import that goes through.
    for (int goodWrites = 0; goodWrites < 40; ++goodWrites) {
        TestProgram t;
        QVERIFY(t.start());
        // The storage is switched and the ledger opened again, so its writes go through the fault
        // layer.
        t.engine.setStorageForTests(faultvfs::kName);
        QCOMPARE(t.ledger.open(t.ledgerFile(), QString()), LedgerStatus::Ok);
        QVERIFY(t.ledger.setupAvailable());
        AnsweredDialogs dialogs;
        dialogs.importPath = QDir(t.runDirectory).filePath(QStringLiteral("alipay.csv"));
        QFile file(dialogs.importPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(twoReasonBill()) > 0);
        file.close();
        // Only writes to the ledger file itself are failed; the bill file was written before the
        // fault was armed.
        faultvfs::state().failPath = QFile::encodeName(t.ledgerFile());
        faultvfs::state().goodWritesLeft = goodWrites;
        ImportBills(t.p, dialogs);
        // The import counts as failed when any write was refused.
        const bool failed = faultvfs::state().failedWrites > 0;
        failures += failed;
        // Reset right after, so the checks that follow and the next round run without injected
        // faults.
        faultvfs::state().reset();
        QCOMPARE(dialogs.previewed, 2); // the preview was shown the rules
        // Entries and rules together, or neither.
        QCOMPARE(t.ledger.count(), failed ? 0 : 3);
        QCOMPARE(t.ledger.setup().rules.size(), failed ? 0 : 2);
        if (!failed)
            break;
    }
    // At least one round must have failed, or the loop never hit a write of the import.
    QVERIFY(failures > 0);
}

QTEST_MAIN(BillCategoriesTest)
#include "test_bill_categories.moc"
