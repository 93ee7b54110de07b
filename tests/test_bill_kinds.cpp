// 京东 and 美团 bills, who and what a bill's row names, the fee a withdrawal pays, and which
// sources may have recorded the same payment.
#include "ledger/exchange/bill_categories.h"
#include "ledger/exchange/counterparty.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/payment_source.h"
#include "ledger/setup/category_rules.h"
#include "tests/support/read_bill.h"

#include <QTest>

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

const char kJingDongHeader[] =
    "交易时间,商户名称,交易说明,金额,收/付款方式,交易状态,收/支,交易分类,交易订单号,商家订单号,备注";

// One 京东 row as the app writes it: every cell followed by a tab.
QString jingDongRow(const char* time, const char* merchant, const char* goods, const char* amount,
                    const char* status, const char* direction, const char* category = "日用百货",
                    const char* method = "招商银行信用卡(1234)") {
    // A counter shared by every call gives each row its own 交易订单号, starting at 300001, and a
    // matching 商家订单号 with an M in front.
    static int order = 300000;
    ++order;
    QStringList cells{u8(time),
                      u8(merchant),
                      u8(goods),
                      u8(amount),
                      u8(method),
                      u8(status),
                      u8(direction),
                      u8(category),
                      QString::number(order),
                      QStringLiteral("M%1").arg(order),
                      QString()};
    // The tab also goes after the empty 备注 cell, so the reader must strip a trailing tab from
    // every cell, even an empty one.
    for (QString& cell : cells)
        cell += u'\t';
    return cells.join(u',');
}

// A 京东 bill: UTF-8 with its mark, a score of lines of title and notes, the summary among them.
QByteArray jingDongFile(const QStringList& rows, const QStringList& summary) {
    QStringList lines{u8("导出信息："), u8("京东账号名：某人"), u8("日期区间：2026-12-01 至 2026-12-31"),
                      u8("导出时间：2027-01-01 10:00:00"), QString()};
    lines += summary;
    lines += QString();
    for (int i = 1; lines.size() < 20; ++i)
        lines.append(u8("特别提示：第%1条说明，不是交易。").arg(i));
    lines.append(u8(kJingDongHeader));
    lines += rows;
    // The UTF-8 byte order mark comes before the text, and lines end in a bare newline, unlike the
    // 美团 bill's CRLF endings.
    return "\xEF\xBB\xBF" + (lines.join(u8("\n")) + u8("\n")).toUtf8();
}

// This value is derived from jingDongFile's layout. It holds only while the summary passed in
// keeps the lines before the notes under twenty.
constexpr int kJingDongFirst = 22; // the first data line of jingDongBill

const char kMeituanHeader[] =
    "交易成功时间,交易类型,订单标题,收/支,支付方式,订单金额,实付金额,交易单号,商家单号,备注";

// One 美团 row: every cell quoted, the order numbers ending in a tab inside their quotes.
QString meituanRow(const char* time, const char* kind, const char* title, const char* direction,
                   const char* method, const char* price, const char* paid, const char* order,
                   const char* merchant, const char* remark = "") {
    // The tab sits inside the quotes, so the reader must remove quotes and the tab, in that order
    // of unwrapping.
    const QStringList cells{u8(time),  u8(kind), u8(title),         u8(direction),        u8(method),
                            u8(price), u8(paid), u8(order) + u'\t', u8(merchant) + u'\t', u8(remark)};
    QStringList quoted;
    for (const QString& cell : cells)
        quoted.append(u'"' + cell + u'"');
    return quoted.join(u',');
}

QByteArray meituanFile(const QStringList& rows, const QStringList& summary = {}) {
    QStringList lines{u8("美团账单"), u8("起始时间：2026-12-01 00:00:00"),
                      u8("终止时间：2026-12-31 23:59:59")};
    lines += summary;
    lines += {u8("【美团交易账单明细列表】"), u8(kMeituanHeader)};
    lines += rows;
    // The lines end in CRLF here, so the reader is tested on both line endings.
    return "\xEF\xBB\xBF" + (lines.join(u8("\r\n")) + u8("\r\n")).toUtf8();
}

const char kWechatHeader[] =
    "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注";

// The amount is written with a leading ¥, and the payment method is always 零钱. The 交易单号 is taken
// from a counter shared by all calls and ends in a tab, and the 商户单号 is "/" with a tab.
QString wechatRow(const char* time, const char* type, const char* party, const char* goods,
                  const char* direction, const char* amount, const char* status, const char* remark = "/") {
    static int number = 4200000000;
    return QStringList{u8(time),   u8(type),      u8(party),
                       u8(goods),  u8(direction), u8("¥") + u8(amount),
                       u8("零钱"), u8(status),    QString::number(++number) + u'\t',
                       u8("/\t"),  u8(remark)}
        .join(u',');
}

// The header is a parameter so a test can add a column, as feeIsAnExpense does with 服务费.
QByteArray wechatBill(const QStringList& rows, const QStringList& summary = {},
                      const char* header = kWechatHeader) {
    QStringList lines{u8("微信支付账单明细")};
    lines += summary;
    lines += {u8("----------------------微信支付账单明细列表--------------------"), u8(header)};
    lines += rows;
    return (lines.join(u8("\n")) + u8("\n")).toUtf8();
}

const char kAlipayHeader[] =
    "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,商家订单号,备注";

// Every row is written as a successful 支出, with "/" as the 对方账号. Only the time, category, party,
// goods, amount, method and remark vary.
QString alipayRow(const char* time, const char* category, const char* party, const char* goods,
                  const char* amount, const char* method = "余额宝", const char* remark = "") {
    return QStringList{u8(time),   u8(category), u8(party),      u8("/"),    u8(goods), u8("支出"),
                       u8(amount), u8(method),   u8("交易成功"), u8("A1\t"), u8("\t"),  u8(remark)}
        .join(u',');
}

QByteArray alipayBill(const QStringList& rows) {
    QStringList lines{u8("支付宝交易明细"), u8(kAlipayHeader)};
    lines += rows;
    return (lines.join(u8("\n")) + u8("\n")).toUtf8();
}

// The bytes are read and planned with the default options for their kind, with only the choices
// and the existing sources replaced. The tests pass one source for each existing entry they give.
ImportPlan plan(const QByteArray& bytes, const ImportChoices& choices = {},
                const QList<LedgerEntry>& existing = {}, const QStringList& existingSources = {}) {
    const ImportSource source = read(bytes);
    ImportOptions options = DefaultImportOptions(source);
    options.choices = choices;
    options.existingSources = existingSources;
    return PlanImport(source, options, existing);
}

// Each row becomes "line:group name", so a whole plan's grouping is compared as a single list and
// a mismatch shows which line moved.
QStringList groupsOf(const ImportPlan& plan) {
    QStringList out;
    for (const PlannedRow& row : plan.rows)
        out.append(QStringLiteral("%1:%2").arg(row.line).arg(ImportGroupName(row.group)));
    return out;
}

LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount) {
    // The fifth field is left empty, so these entries differ from imported ones in more than the
    // four given texts.
    return {u8(date), u8(category), u8(reason), u8(amount), QString()};
}

// This checks that the bill's own summary was found and that the count, and each part's name,
// count and amount, worked out from the rows match it in the same order. It also checks that no
// line was set aside as odd.
void checkSummary(const ImportPlan& p) {
    QVERIFY(p.summary.present);
    QCOMPARE(p.rowsRead, p.summary.count);
    QCOMPARE(p.readParts.size(), p.summary.parts.size());
    for (qsizetype i = 0; i < p.readParts.size(); ++i) {
        QCOMPARE(p.readParts[i].name, p.summary.parts[i].name);
        QCOMPARE(p.readParts[i].count, p.summary.parts[i].count);
        QCOMPARE(p.readParts[i].amount, p.summary.parts[i].amount);
    }
    QVERIFY(p.oddLines.isEmpty());
}

} // namespace

// Each _data slot fills a table that QTest feeds row by row to the slot of the same name, which
// reads it with QFETCH.
class TestBillKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jingDongBill();
    void meituanBill();
    void whoAndWhat_data();
    void whoAndWhat();
    void rulesFollowTheReason();
    void boilerplate_data();
    void boilerplate();
    void cleanNames_data();
    void cleanNames();
    void statementReason_data();
    void statementReason();
    void feeIsAnExpense_data();
    void feeIsAnExpense();
    void samePayment_data();
    void samePayment();
    void duplicatesAcrossSources_data();
    void duplicatesAcrossSources();
    void statementSource();
    void footerCountsLikelyDuplicates();
    void fuzzSeedsAreBills_data();
    void fuzzSeedsAreBills();
};

void TestBillKinds::jingDongBill() {
    const QStringList rows{
        jingDongRow("2026-12-01 10:00:00", "京东平台商户", "台灯 LED护眼", "131.77(已退款89.84)", "交易成功",
                    "支出"),
        jingDongRow("2026-12-02 10:00:00", "某旗舰店", "耳机", "89.00(已全额退款)", "交易成功", "支出",
                    "数码电器"),
        jingDongRow("2026-12-03 10:00:00", "京东小金库", "小金库转入", "200.00", "交易成功", "不计收支",
                    "理财"),
        jingDongRow("2026-12-04 10:00:00", "某书店", "书", "50.00", "交易关闭", "支出", "图书"),
        jingDongRow("2026-12-05 10:00:00", "某书店", "杂志", "12.00", "已取消", "支出", "图书"),
        jingDongRow("2026-12-06 10:00:00", "京东", "京豆返现", "10.00", "交易成功", "收入", "其他"),
        jingDongRow("2026-12-07 10:00:00", "国网电力有限公司99999999999999", "电费", "88.50", "交易成功",
                    "支出", "生活缴费"),
        jingDongRow("2026-12-08 10:00:00", "某超市", "纸巾", "30.00(已退款30.00)", "交易成功", "支出"),
    };
    // The summary counts gross amounts, including closed and refunded rows. 131.77 + 89.00 + 50.00
    // + 12.00 + 88.50 + 30.00 = 401.27 over six 支出 rows, and checkSummary expects the rows to bear
    // this out.
    const QStringList summary{u8("共8笔记录"), u8("收入：1笔 10.00元"), u8("支出：6笔 401.27元"),
                              u8("不计收支：1笔 200.00元")};
    const QByteArray bytes = jingDongFile(rows, summary);
    const ImportSource source = read(bytes);
    // headerLine is 21 with the layout traced in jingDongFile.
    QCOMPARE(source.headerLine, kJingDongFirst - 1);
    QCOMPARE(RecogniseKind(source), ImportKind::JingDong);
    QCOMPARE(ImportKindName(ImportKind::JingDong), u8("京东账单"));

    const ImportPlan p = plan(bytes);
    QCOMPARE(p.kind, ImportKind::JingDong);
    QCOMPARE(p.income.toText(), u8("10.00"));
    QCOMPARE(p.expense.toText(), u8("130.43")); // 41.93 + 88.50
    // 131.77 less its refund of 89.84 leaves 41.93. The two rows refunded in full (89.00, and
    // 30.00 less 30.00) import nothing. The 不计收支 move and the closed and cancelled rows are
    // grouped apart.
    QCOMPARE(AcceptedAmounts(p), (QStringList{u8("41.93"), u8("10.00"), u8("88.50")}));
    const int f = kJingDongFirst;
    QCOMPARE(
        groupsOf(p),
        (QStringList{QStringLiteral("%1:将导入").arg(f), QStringLiteral("%1:退款已抵扣").arg(f + 1),
                     QStringLiteral("%1:不计收支").arg(f + 2), QStringLiteral("%1:已关闭/失败").arg(f + 3),
                     QStringLiteral("%1:已关闭/失败").arg(f + 4), QStringLiteral("%1:将导入").arg(f + 5),
                     QStringLiteral("%1:将导入").arg(f + 6), QStringLiteral("%1:退款已抵扣").arg(f + 7)}));
    // The merchant is the reason, the goods the remark; the account number is cut off.
    QCOMPARE(p.accepted[0].reason, u8("京东平台商户"));
    QCOMPARE(p.accepted[0].remark, u8("台灯 LED护眼"));
    // The fourteen digits after the company name are taken as an account number and cut off.
    QCOMPARE(p.accepted[2].reason, u8("国网电力有限公司"));
    QCOMPARE(p.rows[0].paymentMethod, u8("招商银行信用卡(1234)"));
    QCOMPARE(p.rows[0].source, u8("京东"));
    checkSummary(p);

    // The moves only with the neutral choice, under their own category.
    ImportChoices neutral;
    neutral.neutral = true;
    const ImportPlan moves = plan(bytes, neutral);
    // With the choice on, the 200.00 move joins the three others as the second entry. Expense
    // stays 130.43, so a move never counts as spending.
    QCOMPARE(moves.accepted.size(), 4);
    QCOMPARE(moves.accepted[1].category, u8("不计收支"));
    QCOMPARE(moves.accepted[1].amount, u8("200.00"));
    QCOMPARE(moves.expense, p.expense);
}

void TestBillKinds::meituanBill() {
    const QStringList rows{
        meituanRow("2026-12-01 12:00:00", "支付", "某餐厅(人民路店)", "支出", "微信支付", "¥35.00", "¥30.00",
                   "MT1", "S1"),
        meituanRow("2026-12-02 12:00:00", "退款", "某餐厅(人民路店)", "收入", "微信支付", "¥10.00", "¥10.00",
                   "MT2", "S1"),
        meituanRow("2026-12-03 12:00:00", "退款", "旧店", "收入", "美团月付", "¥5.00", "¥5.00", "MT3", "S9"),
        meituanRow("2026-12-04 12:00:00", "还款", "美团月付", "支出", "招商银行储蓄卡(1234)", "¥100.00",
                   "¥100.00", "MT4", "S4"),
        meituanRow("2026-12-05 12:00:00", "支付", "某影城", "支出", "美团月付", "¥50.00", "¥45.00", "MT5",
                   "S5", "/"),
    };
    // 支出 uses the paid amounts, 30.00 + 100.00 + 45.00 = 175.00, and 收入 is the two refunds, 10.00
    // + 5.00. checkSummary compares these with what the rows give.
    const QStringList summary{u8("共5笔交易"), u8("支出：3笔，共175.00元"), u8("收入：2笔，共15.00元")};
    const QByteArray bytes = meituanFile(rows, summary);
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(bytes, QStringLiteral("美团账单.csv"), source, error), qPrintable(error));
    // Only the five data rows count. The title, summary and marker lines are not rows.
    QCOMPARE(source.rows.size(), 5);
    QCOMPARE(RecogniseKind(source), ImportKind::Meituan);
    QCOMPARE(ImportKindName(ImportKind::Meituan), u8("美团账单"));

    const ImportPlan p = plan(bytes);
    // What was paid (30, not the order's 35) less its refund, the film, the old shop's refund.
    QCOMPARE(AcceptedAmounts(p), (QStringList{u8("20.00"), u8("-5.00"), u8("45.00")}));
    // 20.00 - 5.00 + 45.00 = 60.00. The refund with no purchase in the file lowers spending
    // instead of counting as income, so income stays zero. The 美团月付 repayment is a move and is
    // left out.
    QCOMPARE(p.expense.toText(), u8("60.00"));
    QVERIFY(p.income.isZero());
    QCOMPARE(groupsOf(p), (QStringList{u8("9:将导入"), u8("10:退款已抵扣"), u8("11:退款（原购买不在本文件）"),
                                       u8("12:不计收支"), u8("13:将导入")}));
    QCOMPARE(p.accepted[0].reason, u8("某餐厅(人民路店)"));
    QCOMPARE(p.accepted[1].reason, u8("旧店"));
    // The remark "/" on the film row is taken as empty.
    QCOMPARE(p.accepted[2].remark, QString());
    QCOMPARE(p.rows[0].paymentMethod, u8("微信支付"));
    checkSummary(p);

    ImportChoices noRefunds;
    noRefunds.unpairedRefunds = false;
    // Without the unpaired refund, the -5.00 goes: 20.00 + 45.00 = 65.00.
    QCOMPARE(plan(bytes, noRefunds).expense.toText(), u8("65.00"));
}

void TestBillKinds::whoAndWhat_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("remark");
    // The reason comes from the counterparty, or from the goods when the counterparty is "/", or
    // from the category when both are missing or boilerplate. Boilerplate goods and memos never
    // reach the remark.
    QTest::newRow("微信 QR payment to a restaurant")
        << wechatBill({wechatRow("2026-12-02 12:00:00", "扫二维码付款", "某某餐厅", "收款方备注:二维码收款",
                                 "支出", "68.00", "已支付")})
        << u8("某某餐厅") << QString();
    // The goods and the memo are joined with a single space in the remark.
    QTest::newRow("微信 goods and memo go to the remark")
        << wechatBill({wechatRow("2026-12-02 12:00:00", "商户消费", "面馆", "牛肉面", "支出", "18.00",
                                 "支付成功", "加辣")})
        << u8("面馆") << u8("牛肉面 加辣");
    QTest::newRow("微信 transfer: its boilerplate is dropped")
        << wechatBill({wechatRow("2026-12-02 12:00:00", "转账", "张三", "转账备注:微信转账", "支出", "100.00",
                                 "对方已收钱")})
        << u8("张三") << QString();
    QTest::newRow("微信 no counterparty: the goods")
        << wechatBill(
               {wechatRow("2026-12-02 12:00:00", "商户消费", "/", "会员月卡", "支出", "25.00", "支付成功")})
        << u8("会员月卡") << QString();
    // Both the account number after the name and the "总共消费" text are removed.
    QTest::newRow("支付宝 counterparty with account number, 总共消费 dropped")
        << alipayBill({alipayRow("2026-12-02 12:00:00", "住房物业", "国网电力有限公司 6222-0000-1111-2222",
                                 "总共消费:28.16", "28.16")})
        << u8("国网电力有限公司") << QString();
    QTest::newRow("支付宝 no counterparty, boilerplate goods: the category")
        << alipayBill({alipayRow("2026-12-02 12:00:00", "餐饮美食", "", "二维码收款", "9.00")})
        << u8("餐饮美食") << QString();
}

void TestBillKinds::whoAndWhat() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, remark);
    const ImportPlan p = plan(bytes);
    QCOMPARE(p.accepted.size(), 1);
    QCOMPARE(p.accepted[0].reason, reason);
    QCOMPARE(p.accepted[0].remark, remark);
}

void TestBillKinds::rulesFollowTheReason() {
    LedgerSetup setup;
    setup.categories = DefaultCategories(1);
    const ImportSource source = read(alipayBill(
        {alipayRow("2026-12-02 12:00:00", "餐饮美食", "某某餐厅", "收款方备注:二维码收款", "68.00")}));
    ImportOptions options = DefaultImportOptions(source);
    options.setup = setup;
    const ImportPlan p = PlanImport(source, options, {});
    QCOMPARE(p.newRules.size(), 1);
    QCOMPARE(p.newRules[0].text, u8("某某餐厅"));
    QCOMPARE(p.newRules[0].category, setup.byIdentity(QStringLiteral("expense.food"))->id);
}

void TestBillKinds::boilerplate_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("boilerplate");
    // This covers "/" with spaces, both the ASCII and full-width colon, and 总共消费 amounts with a
    // thousands separator or no decimals. The empty memo gets a name of its own because a row
    // needs a readable tag.
    for (const char* memo :
         {"", "/", " / ", "二维码收款", "收款方备注:二维码收款", "收款方备注：二维码收款", "微信转账",
          "转账备注:微信转账", "总共消费:28.16", "总共消费：1,028.00", "总共消费:5"})
        QTest::newRow(memo[0] ? memo : "empty") << u8(memo) << true;
    // A memo counts only when it is exactly the boilerplate. It does not count when it is followed
    // by other text, or when the amount after 总共消费 is not a number.
    for (const char* memo : {"牛肉面", "转账备注:房租", "二维码收款码牌", "总共消费:很多", "加辣"})
        QTest::newRow(memo) << u8(memo) << false;
}

void TestBillKinds::boilerplate() {
    QFETCH(QString, memo);
    QFETCH(bool, boilerplate);
    QCOMPARE(IsBoilerplateMemo(memo), boilerplate);
}

void TestBillKinds::cleanNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    const auto row = [](const char* name, const char* cleaned) {
        QTest::newRow(name) << u8(name) << u8(cleaned);
    };
    // A long run of digits after a name is cut off, as are bracketed numbers in ASCII or
    // full-width brackets, even masked ones. Four digits in brackets stay, since they name a card.
    // Digits at the start or mixed into a name stay, spaces are trimmed, and a name made only of
    // digits is kept whole.
    row("国网电力有限公司99999999999999", "国网电力有限公司");
    row("张三 6222 0212 3456 7890", "张三");
    row("某公司(6222021234567890)", "某公司");
    row("某公司（6222-****-****-1234）", "某公司");
    row("招商银行(1234)", "招商银行(1234)");
    row("7-11便利店", "7-11便利店");
    row("12345店 2024", "12345店 2024");
    row("  某店  ", "某店");
    row("6222021234567890", "6222021234567890");
}

void TestBillKinds::cleanNames() {
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(CleanPartyName(name), cleaned);
}

void TestBillKinds::statementReason_data() {
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    // When the counterparty on a bank statement is a payment company, the place stands in as the
    // reason. With no place the company name is kept, and a person's name is cleaned of the card
    // number after it.
    QTest::newRow("财付通: the shop") << u8("财付通支付科技有限公司") << u8("美团外卖") << u8("美团外卖");
    QTest::newRow("支付宝: the shop") << u8("支付宝（中国）网络技术有限公司") << u8("某超市") << u8("某超市");
    QTest::newRow("网银在线") << u8("网银在线（北京）科技有限公司") << u8("京东商城") << u8("京东商城");
    QTest::newRow("银联, no place: the company")
        << u8("银联商务股份有限公司") << QString() << u8("银联商务股份有限公司");
    QTest::newRow("a person: the person") << u8("张三 6222021234567890") << u8("某地") << u8("张三");
}

void TestBillKinds::statementReason() {
    QFETCH(QString, party);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    QCOMPARE(StatementReason(party, place), reason);
}

void TestBillKinds::feeIsAnExpense_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The fee can come from the memo, written as 服务费 followed by a ¥ amount, or from an extra 服务费
    // column named in the header. The bill's summary counts one neutral record either way.
    QTest::newRow("服务费 in the memo")
        << wechatBill({wechatRow("2026-12-08 11:00:00", "零钱提现", "招商银行(1234)", "/", "/", "200.00",
                                 "提现已到账", "服务费¥1.00")},
                      {u8("共1笔记录"), u8("中性交易：1笔 200.00元")});
    QTest::newRow("a 服务费 column") << wechatBill(
        {wechatRow("2026-12-08 11:00:00", "零钱提现", "招商银行(1234)", "/", "/", "200.00", "提现已到账") +
         u8(",¥1.00")},
        {u8("共1笔记录"), u8("中性交易：1笔 200.00元")},
        "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注,服务费");
}

void TestBillKinds::feeIsAnExpense() {
    QFETCH(QByteArray, bytes);
    // The withdrawal is a move, left out; its fee is spent.
    const ImportPlan p = plan(bytes);
    // The withdrawal itself is a move, so only the 1.00 fee is accepted by default.
    QCOMPARE(p.accepted.size(), 1);
    const LedgerEntry& fee = p.accepted[0];
    QCOMPARE(fee.reason, u8("服务费"));
    QCOMPARE(fee.category, u8("支出"));
    QCOMPARE(fee.amount, u8("1.00"));
    QCOMPARE(fee.date, u8("2026-12-08"));
    QCOMPARE(p.expense.toText(), u8("1.00"));
    // One bill line gives two planned rows, the neutral withdrawal and its fee, both on the same
    // line. rowsRead still equals the summary's count of 1, so the fee row does not add to the
    // count of records read.
    QCOMPARE(p.rows.size(), 2);
    QCOMPARE(p.rows[0].group, ImportGroup::Neutral);
    QCOMPARE(p.rows[1].line, p.rows[0].line);
    checkSummary(p);

    ImportChoices neutral;
    neutral.neutral = true;
    const ImportPlan both = plan(bytes, neutral);
    // With moves included the withdrawal comes first, and expense stays 1.00 because the 200.00 is
    // a move.
    QCOMPARE(AcceptedAmounts(both), (QStringList{u8("200.00"), u8("1.00")}));
    QCOMPARE(both.expense.toText(), u8("1.00"));
}

void TestBillKinds::samePayment_data() {
    QTest::addColumn<QString>("rowSource");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("entrySource");
    QTest::addColumn<bool>("may");
    const auto row = [](const char* name, const char* from, const char* method, const char* entry, bool may) {
        QTest::newRow(name) << u8(from) << u8(method) << u8(entry) << may;
    };
    // Two different apps never share a payment. A 美团 row shares one with 微信 only when paid by 微信
    // 支付, and with a card only when the bank matches and the last digits match or are unknown. 月付
    // or 余额宝 rules out a card. An unknown method, a card row against an app, the same source, or
    // an empty source on either side may match.
    row("支付宝 vs 微信", "支付宝", "招商银行储蓄卡(1234)", "微信", false);
    row("微信 vs 支付宝", "微信", "零钱", "支付宝", false);
    row("微信 vs 支付宝, method unknown", "微信", "", "支付宝", false);
    row("美团 paid by 微信 vs 微信", "美团", "微信支付", "微信", true);
    row("美团 paid by card vs 微信", "美团", "招商银行储蓄卡(1234)", "微信", false);
    row("美团 paid by its card", "美团", "招商银行储蓄卡(1234)", "招商银行(1234)", true);
    row("美团 by card, the card's digits unknown", "美团", "招商银行储蓄卡(1234)", "招商银行", true);
    row("美团 by another card of the bank", "美团", "招商银行储蓄卡(1234)", "招商银行(5678)", false);
    row("美团 by another bank's card", "美团", "工商银行储蓄卡(1234)", "招商银行(1234)", false);
    row("美团 by 月付 vs a card", "美团", "美团月付", "招商银行(1234)", false);
    row("京东 method unknown vs a card", "京东", "", "招商银行(1234)", true);
    row("支付宝 by 余额宝 vs a card", "支付宝", "余额宝", "招商银行(1234)", false);
    row("a card vs 支付宝", "招商银行(1234)", "", "支付宝", true);
    row("a card vs the same card", "招商银行(1234)", "", "招商银行(1234)", true);
    row("a card vs another bank's", "招商银行(1234)", "", "工商银行(1234)", false);
    row("same app", "支付宝", "花呗", "支付宝", true);
    row("unknown entry", "支付宝", "", "", true);
    row("unknown row", "", "", "微信", true);
}

void TestBillKinds::samePayment() {
    QFETCH(QString, rowSource);
    QFETCH(QString, method);
    QFETCH(QString, entrySource);
    QFETCH(bool, may);
    QCOMPARE(MayBeSamePayment(rowSource, method, entrySource), may);
}

void TestBillKinds::duplicatesAcrossSources_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("existingSource");
    QTest::addColumn<int>("group");
    const QByteArray alipay =
        alipayBill({alipayRow("2026-12-02 12:00:00", "餐饮美食", "瑞幸咖啡", "咖啡", "25.00")});
    const QByteArray meituan =
        meituanFile({meituanRow("2026-12-02 12:00:00", "支付", "瑞幸咖啡", "支出", "招商银行储蓄卡(1234)",
                                "¥25.00", "¥25.00", "MT1", "S1")});
    // The existing entry is a day later, with "25" against "25.00" and a shorter reason. It is
    // close but not equal, so it counts as a likely duplicate only where the sources could share a
    // payment.
    QTest::newRow("支付宝 row, 微信 entry: never") << alipay << u8("微信") << int(ImportGroup::Import);
    QTest::newRow("支付宝 row, 支付宝 entry") << alipay << u8("支付宝") << int(ImportGroup::LikelyDuplicate);
    QTest::newRow("支付宝 row, unknown source: as before")
        << alipay << QString() << int(ImportGroup::LikelyDuplicate);
    QTest::newRow("美团 by card, that card's entry")
        << meituan << u8("招商银行(1234)") << int(ImportGroup::LikelyDuplicate);
    QTest::newRow("美团 by card, another card's entry")
        << meituan << u8("招商银行(9999)") << int(ImportGroup::Import);
    QTest::newRow("美团 by card, a 微信 entry") << meituan << u8("微信") << int(ImportGroup::Import);
}

void TestBillKinds::duplicatesAcrossSources() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, existingSource);
    QFETCH(int, group);
    const QList<LedgerEntry> typed{entry("2026-12-03", "支出", "咖啡", "25")};
    const ImportPlan p = plan(bytes, {}, typed, {existingSource});
    QCOMPARE(p.rows.size(), 1);
    QCOMPARE(int(p.rows[0].group), group);
    // Equal in every text is no duplicate either when the sources cannot share a payment.
    const ImportPlan again =
        plan(bytes, {}, p.rows[0].group == ImportGroup::Import ? QList<LedgerEntry>{p.rows[0].entry} : typed,
             {existingSource});
    QCOMPARE(again.rows[0].group == ImportGroup::Import, group == int(ImportGroup::Import));
    if (group == int(ImportGroup::Import)) {
        // acceptedSources runs parallel to accepted, one source for each accepted entry, taken
        // from the row's own source.
        QCOMPARE(p.acceptedSources.size(), p.accepted.size());
        QCOMPARE(p.acceptedSources[0], p.rows[0].source);
    }
}

void TestBillKinds::statementSource() {
    // A debit statement with the bank named in its title and a masked account number.
    // ImportSourceName builds the source from the bank and the account's last four digits.
    const QByteArray bytes = u8("招商银行交易流水\n"
                                "户名：某人,,,\n"
                                "账号：6214 **** **** 1234,,,\n"
                                "起止日期：2026-12-01 至 2026-12-31,,,\n"
                                "交易日期,交易金额,余额,交易摘要,对方户名\n"
                                "2026-12-02,-25.00,975.00,快捷支付,财付通支付科技有限公司\n")
                                 .toUtf8();
    const ImportSource source = read(bytes);
    QCOMPARE(RecogniseKind(source), ImportKind::BankDebit);
    QCOMPARE(ImportSourceName(ImportKind::BankDebit, source), u8("招商银行(1234)"));
    const ImportPlan p = plan(bytes);
    QCOMPARE(p.acceptedSources, QStringList{u8("招商银行(1234)")});
    // A 支付宝 entry paid by this card is likely the same payment; a 微信 one paid with 零钱 is not
    // known to be: from the card's side an app's payment method is not known, so both may be.
    const QList<LedgerEntry> typed{entry("2026-12-02", "支出", "瑞幸咖啡", "25.00")};
    QCOMPARE(plan(bytes, {}, typed, {u8("支付宝")}).rows[0].group, ImportGroup::LikelyDuplicate);
    QCOMPARE(plan(bytes, {}, typed, {u8("工商银行(1234)")}).rows[0].group, ImportGroup::Import);
}

void TestBillKinds::footerCountsLikelyDuplicates() {
    const QByteArray bytes =
        alipayBill({alipayRow("2026-12-01 12:00:00", "餐饮美食", "瑞幸咖啡", "咖啡", "25.00"),
                    alipayRow("2026-12-02 12:00:00", "餐饮美食", "面馆", "牛肉面", "18.00"),
                    alipayRow("2026-12-03 12:00:00", "餐饮美食", "书店", "书", "40.00")});
    const ImportPlan first = plan(bytes);
    // The first entry is the first row exactly as imported. The second differs in reason and in
    // how the amount is written, making one exact and one likely duplicate.
    const QList<LedgerEntry> typed{first.accepted[0], entry("2026-12-02", "支出", "午饭", "18")};
    const ImportPlan p = plan(bytes, {}, typed);
    QCOMPARE(p.rows[0].group, ImportGroup::Duplicate);
    QCOMPARE(p.rows[1].group, ImportGroup::LikelyDuplicate);
    // Both kinds of duplicate are skipped by default, so the count is 2. With likelyDuplicates on,
    // the likely one is imported and only the exact duplicate is counted.
    QCOMPARE(SkippedDuplicateCount(p), 2);
    ImportChoices likely;
    likely.likelyDuplicates = true;
    QCOMPARE(SkippedDuplicateCount(plan(bytes, likely, typed)), 1);
}

void TestBillKinds::fuzzSeedsAreBills_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::newRow("京东") << QStringLiteral("jd.csv") << int(ImportKind::JingDong);
    QTest::newRow("美团") << QStringLiteral("meituan.csv") << int(ImportKind::Meituan);
}

// The fuzzer starts from these: they must be whole bills, their summaries borne out by the rows.
void TestBillKinds::fuzzSeedsAreBills() {
    // The file names are paths under the fuzz corpus, found relative to the test data directory
    // given by ORVANDEL_TEST_DATA.
    QFETCH(QString, file);
    QFETCH(int, kind);
    ImportSource source;
    QString error;
    QVERIFY2(
        ReadImportFile(QStringLiteral(ORVANDEL_TEST_DATA "/../../fuzz/corpus-csv/") + file, source, error),
        qPrintable(error));
    const ImportPlan p = PlanImport(source, DefaultImportOptions(source), {});
    QCOMPARE(int(p.kind), kind);
    // A seed must give at least one accepted entry, or the fuzzer would start from a bill that
    // imports nothing.
    QVERIFY(!p.accepted.isEmpty());
    checkSummary(p);
}

// This runs the tests under a QCoreApplication without a GUI. The moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBillKinds)
#include "test_bill_kinds.moc"
