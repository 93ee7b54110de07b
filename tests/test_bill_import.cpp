// Payment-app bills read by their own rules: what is recognised, what each rule does to the
// totals an import adds, and which rows are skipped and why.
#include "ledger/exchange/bill_rules.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "tests/support/read_bill.h"

#include <QStringEncoder>
#include <QTest>

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// The header as 支付宝 writes it, ending in a comma, which alipayRow matches with its last empty
// cell.
const char kAlipayHeader[] =
    "交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,商家订单号,备注,";
const char kWechatHeader[] =
    "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注";

// One 支付宝 row as the app writes it: blanks after cells, order numbers padded with a tab.
QString alipayRow(const QString& time, const QString& party, const QString& goods, const QString& direction,
                  const QString& amount, const QString& status, const QString& order = QString(),
                  const QString& merchant = QString(), const QString& remark = QString()) {
    return QStringList{time,      u8("日用百货"), party,           u8("a***@example.com"),
                       goods,     direction,      amount + u8("  "), u8("余额宝"),
                       status,    order + u8("\t"), merchant + u8("\t"), remark, QString()}
        .join(u',');
}

QString wechatRow(const QString& time, const QString& type, const QString& party, const QString& goods,
                  const QString& direction, const QString& amount, const QString& status,
                  const QString& merchant = u8("/"), const QString& remark = u8("/")) {
    // The counter is shared by all calls, so each row gets the next 交易单号.
    static int number = 4200000000;
    return QStringList{time,   type,   party,           goods,        direction,
                       u8("¥") + amount, u8("零钱"), status, QString::number(++number) + u8("\t"),
                       merchant + u8("\t"), remark}
        .join(u',');
}

// GB18030 is a superset of GBK, so this gives the bytes a GBK bill holds.
QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// A 支付宝 bill in GBK with its preamble; the summary lines given are put in it.
QByteArray alipayBill(const QStringList& rows, const QStringList& summary = {}) {
    QStringList lines{u8("------------------------------------------------------------------------------------"),
                      u8("导出信息："), u8("姓名：某人"), u8("起始时间：[2026-12-01 00:00:00]    终止时间：[2026-12-31 23:59:59]")};
    lines += summary;
    lines += {u8("------------------------支付宝（中国）网络技术有限公司  电子客户回单------------------------"),
              u8(kAlipayHeader)};
    lines += rows;
    return gbk(lines.join(u8("\r\n")) + u8("\r\n"));
}

// Each summary line gets ten commas to match the bill's 11-column width.
QByteArray wechatBill(const QStringList& rows, const QStringList& summary = {}) {
    QStringList lines{u8("微信支付账单明细,,,,,,,,,,"), u8("微信昵称：[某人],,,,,,,,,,"),
                      u8("起始时间：[2026-12-01 00:00:00] 终止时间：[2026-12-31 23:59:59],,,,,,,,,,")};
    for (const QString& s : summary)
        lines.append(s + u8(",,,,,,,,,,"));
    lines += {u8("----------------------微信支付账单明细列表--------------------,,,,,,,,,,"), u8(kWechatHeader)};
    lines += rows;
    return (lines.join(u8("\n")) + u8("\n")).toUtf8();
}

// The choices replace the default ones in full; existing entries are what duplicates are checked
// against.
ImportPlan plan(const QByteArray& bytes, const ImportChoices& choices = {}, const QList<LedgerEntry>& existing = {}) {
    const ImportSource source = read(bytes);
    ImportOptions options = DefaultImportOptions(source);
    options.choices = choices;
    return PlanImport(source, options, existing);
}

// "line:group" for every row not imported, in file order: what was skipped and why, at a glance.
QStringList skippedGroups(const ImportPlan& plan) {
    QStringList out;
    for (const PlannedRow& row : plan.rows)
        if (!plan.acceptedLines.contains(row.line))
            out.append(QStringLiteral("%1:%2").arg(row.line).arg(ImportGroupName(row.group)));
    return out;
}

LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount,
                  const char* remark = "") {
    return {u8(date), u8(category), u8(reason), u8(amount), u8(remark)};
}

// Data lines of the 支付宝 fixtures start at this line (after the preamble and the header).
constexpr int kAlipayFirst = 7;

} // namespace

class TestBillImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recognisesBills_data();
    void recognisesBills();
    void notPaidCostsNothing_data();
    void notPaidCostsNothing();
    void refundsLowerTheExpense_data();
    void refundsLowerTheExpense();
    void manyRefundsThatFitNothing();
    void wechatRefunds_data();
    void wechatRefunds();
    void neutralMoves_data();
    void neutralMoves();
    void noPlaceholders_data();
    void noPlaceholders();
    void likelyDuplicates_data();
    void likelyDuplicates();
    void olderAlipayWebDownload();
    void plainTableKeepsGenericRules();
    void summaryIsCheckedAgainstRows();
    void alipayMonth();
    void wechatMonth();
    void sameBillTwiceAddsNothing();
    void refundInNextMonthsBill_data();
    void refundInNextMonthsBill();
    void wechatAsTheAppWritesIt();
};

void TestBillImport::recognisesBills_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("支付宝, GBK, padded") << alipayBill({}) << int(ImportKind::Alipay) << u8("支付宝账单");
    QTest::newRow("微信, UTF-8") << wechatBill({}) << int(ImportKind::WeChat) << u8("微信支付账单");
    QByteArray padded = alipayBill({});
    // The replacement is made on the encoded bytes, so both texts are encoded the same way.
    padded.replace(gbk(u8("交易状态,")), gbk(u8("交易状态    ,")));
    QTest::newRow("header cells padded") << padded << int(ImportKind::Alipay) << u8("支付宝账单");
    // Without the 商户单号 column the header no longer matches 微信's, so the bytes fall back to a plain
    // table with no bill name.
    QTest::newRow("微信 without 商户单号")
        << u8("交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,备注\n").toUtf8()
        << int(ImportKind::Plain) << QString();
    QTest::newRow("our own export")
        << u8("发生时间,收支类别,原因,金额,备注\r\n2026-12-01,支出,午饭,23.50,\r\n").toUtf8()
        << int(ImportKind::Plain) << QString();
}

void TestBillImport::recognisesBills() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, name);
    const ImportSource source = read(bytes);
    QCOMPARE(int(RecogniseKind(source)), kind);
    QCOMPARE(ImportKindName(RecogniseKind(source)), name);
}

void TestBillImport::notPaidCostsNothing_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expense");
    // Written out, not taken from the rules' own table: a status dropped there must fail here.
    for (const char* status : {"交易关闭", "交易失败", "等待付款", "已关闭", "支付失败", "已撤销", "对方已退还", "已退还"})
        QTest::newRow(status) << u8(status) << u8("0.00");
    QTest::newRow("交易成功") << u8("交易成功") << u8("88.00");
    QTest::newRow("等待确认收货: the money has left") << u8("等待确认收货") << u8("88.00");
    QTest::newRow("交易关闭 padded") << u8(" 交易关闭\t") << u8("0.00");
}

void TestBillImport::notPaidCostsNothing() {
    QFETCH(QString, status);
    QFETCH(QString, expense);
    const ImportPlan p =
        plan(alipayBill({alipayRow(u8("2026-12-03 10:00:00"), u8("某店"), u8("台灯"), u8("支出"), u8("88.00"), status),
                         alipayRow(u8("2026-12-04 10:00:00"), u8("公司"), u8("报销"), u8("收入"), u8("10.00"), u8("交易成功"))}));
    QCOMPARE(p.expense.toText(), expense);
    QCOMPARE(p.income.toText(), u8("10.00"));
    if (expense == u8("0.00")) {
        QCOMPARE(p.skipped.size(), 1);
        QCOMPARE(p.skipped[0].line, kAlipayFirst);
        // The reason is the group label and a colon followed by the status trimmed; the padded
        // 交易关闭 row checks the trimming.
        QCOMPARE(p.skipped[0].reason, u8("已关闭/失败：") + status.trimmed());
        QCOMPARE(p.rows[0].group, ImportGroup::NotPaid);
    }
}

void TestBillImport::refundsLowerTheExpense_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("unpairedRefunds");
    QTest::addColumn<QStringList>("stored"); // the amounts stored, in file order
    QTest::addColumn<QStringList>("skipped");
    const QString d1 = u8("2026-12-01 09:00:00"), d3 = u8("2026-12-03 09:00:00"), d5 = u8("2026-12-05 09:00:00");
    const QString buy = u8("支出"), none = u8("不计收支"), ok = u8("交易成功"), back = u8("退款成功");
    const QString lamp = u8("台灯"), refundLamp = u8("退款-台灯"), shop = u8("某店");
    // l(offset, group) gives "line:group" for the data row at that offset, as skippedGroups writes
    // it.
    const auto l = [](int offset, const char* group) {
        return QStringLiteral("%1:%2").arg(kAlipayFirst + offset).arg(u8(group));
    };
    // T100_R1 pairs with T100 by order number; the refund takes all 120, so both rows are absorbed
    // and nothing is stored.
    QTest::newRow("full refund by order number")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120.00"), ok, u8("T100")),
                       alipayRow(d3, shop, refundLamp, none, u8("120.00"), back, u8("T100_R1"))}
        << true << QStringList{} << QStringList{l(0, "退款已抵扣"), l(1, "退款已抵扣")};
    // Paired by order number despite another counterparty and goods: 120 - 50 stored as 70.00.
    QTest::newRow("partial refund: stored as two decimals")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120"), ok, u8("T100")),
                       alipayRow(d3, u8("别家"), u8("别的"), none, u8("50"), back, u8("T100_R1"))}
        << true << QStringList{u8("70.00")} << QStringList{l(1, "退款已抵扣")};
    // Different order numbers but the same 商家订单号 M9 pair the two: 120 - 20 = 100.00.
    QTest::newRow("same 商家订单号")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120.00"), ok, u8("T1"), u8("M9")),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back, u8("T2"), u8("M9"))}
        << true << QStringList{u8("100.00")} << QStringList{l(1, "退款已抵扣")};
    // With no order numbers, the same counterparty and 退款-台灯 against 台灯 pair them.
    QTest::newRow("counterparty and 退款-X")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120.00"), ok),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back)}
        << true << QStringList{u8("100.00")} << QStringList{l(1, "退款已抵扣")};
    QTest::newRow("same counterparty, other goods: not paired")
        << QStringList{alipayRow(d1, shop, u8("台布"), buy, u8("120.00"), ok),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back)}
        << true << QStringList{u8("120.00"), u8("-20.00")} << QStringList{};
    // Dated before its purchase, the refund stays apart and is stored as -20.00.
    QTest::newRow("refund before the purchase: not paired")
        << QStringList{alipayRow(d5, shop, lamp, buy, u8("120.00"), ok, u8("T100")),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back, u8("T100_R1"))}
        << true << QStringList{u8("120.00"), u8("-20.00")} << QStringList{};
    // The first refund leaves 10 of the 30; the second asks 20, more than is left, so it is stored
    // as -20.00.
    QTest::newRow("refund above what is left: not paired")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("30.00"), ok),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back),
                       alipayRow(d5, shop, refundLamp, none, u8("20.00"), back)}
        << true << QStringList{u8("10.00"), u8("-20.00")} << QStringList{l(1, "退款已抵扣")};
    // Of two equal purchases the refund takes the later one (offset 1) whole, leaving the first at
    // 30.00.
    QTest::newRow("among several, the latest")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("30.00"), ok),
                       alipayRow(d3, shop, lamp, buy, u8("30.00"), ok),
                       alipayRow(d5, shop, refundLamp, none, u8("30.00"), back)}
        << true << QStringList{u8("30.00")} << QStringList{l(1, "退款已抵扣"), l(2, "退款已抵扣")};
    // The later purchase has only 10 left, below the 30 asked, so the refund goes to the 50 one:
    // 20.00 and 10.00 remain.
    QTest::newRow("the latest with enough left, past a later one with too little")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("50.00"), ok),
                       alipayRow(d3, shop, lamp, buy, u8("10.00"), ok),
                       alipayRow(d5, shop, refundLamp, none, u8("30.00"), back)}
        << true << QStringList{u8("20.00"), u8("10.00")} << QStringList{l(2, "退款已抵扣")};
    // 65 bought and 60 refunded leave 5.00: each refund sees only what earlier ones left, and the
    // 40 purchase is used up entirely.
    QTest::newRow("what a refund took is not there for the next")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("40.00"), ok),
                       alipayRow(d1, shop, lamp, buy, u8("25.00"), ok),
                       alipayRow(d3, shop, refundLamp, none, u8("20.00"), back),
                       alipayRow(d5, shop, refundLamp, none, u8("20.00"), back),
                       alipayRow(d5, shop, refundLamp, none, u8("20.00"), back)}
        << true << QStringList{u8("5.00")}
        << QStringList{l(0, "退款已抵扣"), l(2, "退款已抵扣"), l(3, "退款已抵扣"), l(4, "退款已抵扣")};
    // One character over kMaxOrderNumberChars: the order number pairs nothing, so 120.00 and
    // -50.00 both stay.
    const QString longOrder = QString(kMaxOrderNumberChars + 1, u'7');
    QTest::newRow("an order number longer than any app writes pairs nothing")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120.00"), ok, longOrder),
                       alipayRow(d3, u8("别家"), u8("别的"), none, u8("50"), back, longOrder + u8("_R1"))}
        << true << QStringList{u8("120.00"), u8("-50.00")} << QStringList{};
    // The refund's number, this plus _R1, is exactly kMaxOrderNumberChars long and still pairs:
    // 120 - 50 = 70.00.
    const QString longestOrder = QString(kMaxOrderNumberChars - 3, u'7');
    QTest::newRow("the longest order number an app may write still pairs")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120"), ok, longestOrder),
                       alipayRow(d3, u8("别家"), u8("别的"), none, u8("50"), back, longestOrder + u8("_R1"))}
        << true << QStringList{u8("70.00")} << QStringList{l(1, "退款已抵扣")};
    // The closed purchase is skipped as not paid, yet its refund is absorbed into it instead of
    // becoming a negative expense.
    QTest::newRow("a closed order absorbs its refund")
        << QStringList{alipayRow(d1, shop, lamp, buy, u8("120.00"), u8("交易关闭"), u8("T100")),
                       alipayRow(d3, shop, refundLamp, none, u8("120.00"), back, u8("T100_R1"))}
        << true << QStringList{} << QStringList{l(0, "已关闭/失败"), l(1, "退款已抵扣")};
    // With no purchase to pair and unpairedRefunds ticked, the refund is stored as a negative
    // expense; unticked, it is skipped under its own group.
    QTest::newRow("purchase not in the file: a negative 支出")
        << QStringList{alipayRow(d3, shop, refundLamp, none, u8("50"), back, u8("T100_R1"))} << true
        << QStringList{u8("-50.00")} << QStringList{};
    QTest::newRow("unpaired refund left out when not ticked")
        << QStringList{alipayRow(d3, shop, refundLamp, none, u8("50"), back, u8("T100_R1"))} << false
        << QStringList{} << QStringList{l(0, "退款（原购买不在本文件）")};
}

void TestBillImport::refundsLowerTheExpense() {
    QFETCH(QStringList, rows);
    QFETCH(bool, unpairedRefunds);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, skipped);
    ImportChoices choices;
    choices.unpairedRefunds = unpairedRefunds;
    const ImportPlan p = plan(alipayBill(rows), choices);
    QCOMPARE(AcceptedAmounts(p), stored);
    QCOMPARE(skippedGroups(p), skipped);
    // The stored amounts must add up to the plan's expense exactly.
    MoneySum expected;
    for (const QString& amount : stored)
        expected.add(amount);
    QCOMPARE(p.expense, expected);
    QVERIFY(p.income.isZero());
    // Every accepted row, refunds included, is filed under 支出, and no stored reason keeps the 退款-
    // prefix.
    for (const LedgerEntry& e : p.accepted) {
        QCOMPARE(e.category, u8("支出"));
        QCOMPARE(e.reason.startsWith(u8("退款-")), false);
    }
}

// A hostile bill: thousands of purchases and of refunds too large for any of them, all from one
// counterparty, and a refund whose order number is a million characters long. Every refund stays
// unpaired and every purchase whole (the pairing indexes by key, so this takes no time to speak of).
void TestBillImport::manyRefundsThatFitNothing() {
    const int count = 20000;
    QStringList rows;
    rows.reserve(2 * count + 1);
    const QString shop = u8("某店"), lamp = u8("台灯"), refundLamp = u8("退款-台灯");
    for (int i = 0; i < count; ++i) {
        // i counts seconds from midnight; 20000 stays below a day, so every purchase gets its own
        // time and none is a duplicate of another.
        const QString when = QStringLiteral("2026-12-01 %1:%2:%3")
                                 .arg(i / 3600 % 24, 2, 10, QChar(u'0'))
                                 .arg(i / 60 % 60, 2, 10, QChar(u'0'))
                                 .arg(i % 60, 2, 10, QChar(u'0'));
        rows.append(alipayRow(when, shop, lamp, u8("支出"), u8("10.00"), u8("交易成功")));
    }
    for (int i = 0; i < count; ++i)
        rows.append(alipayRow(u8("2026-12-02 12:00:00"), shop, refundLamp, u8("不计收支"), u8("50.00"), u8("退款成功")));
    // A million-character order number is far beyond kMaxOrderNumberChars, so this refund pairs
    // nothing either, making count + 1 unpaired.
    rows.append(alipayRow(u8("2026-12-03 12:00:00"), u8("别家"), u8("别的"), u8("不计收支"), u8("1.00"),
                          u8("退款成功"), QString(1'000'000, u'9')));
    const ImportPlan p = plan(alipayBill(rows));
    qsizetype unpaired = 0, whole = 0;
    for (const PlannedRow& row : p.rows) {
        unpaired += row.group == ImportGroup::UnpairedRefund;
        whole += row.group == ImportGroup::Import && row.entry.amount == u8("10.00");
    }
    QCOMPARE(unpaired, count + 1);
    QCOMPARE(whole, count);
}

void TestBillImport::wechatRefunds_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("reasons");
    const QString d1 = u8("2026-12-01 09:00:00"), d3 = u8("2026-12-03 09:00:00");
    const QString shop = u8("某超市"), buy = u8("支出"), in = u8("收入");
    // The refund and its purchase share 商户单号 M1: 45 - 20 leaves 25.00, reason the 交易对方.
    QTest::newRow("same 商户单号") << QStringList{wechatRow(d1, u8("商户消费"), shop, u8("水果"), buy,
                                                            u8("45.00"), u8("已退款(￥20.00)"), u8("M1")),
                                                  wechatRow(d3, u8("商户消费-退款"), shop, u8("/"), in,
                                                            u8("20.00"), u8("已退款"), u8("M1"))}
                                   << QStringList{u8("25.00")} << QStringList{shop};
    // With 商户单号 left at /, the same 交易对方 pairs them; the full 45 comes back, so nothing is stored.
    QTest::newRow("same 交易对方 when there is no 商户单号")
        << QStringList{wechatRow(d1, u8("商户消费"), shop, u8("水果"), buy, u8("45.00"), u8("支付成功")),
                       wechatRow(d3, u8("商户消费-退款"), shop, u8("/"), in, u8("45.00"), u8("已退款"))}
        << QStringList{} << QStringList{};
    // The purchase's own 已全额退款 status does not lower it; only a refund row does.
    QTest::newRow("已全额退款 on the purchase alone changes nothing")
        << QStringList{wechatRow(d1, u8("商户消费"), shop, u8("水果"), buy, u8("45.00"), u8("已全额退款"),
                                 u8("M1"))}
        << QStringList{u8("45.00")} << QStringList{shop};
    // With no purchase in the file the refund is stored as -20.00, reason its 交易对方.
    QTest::newRow("refund of last month's purchase: reason is the 交易对方")
        << QStringList{wechatRow(d3, u8("商户消费-退款"), shop, u8("/"), in, u8("20.00"), u8("已退款"), u8("M7"))}
        << QStringList{u8("-20.00")} << QStringList{shop};
}

void TestBillImport::wechatRefunds() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, reasons);
    const ImportPlan p = plan(wechatBill(rows));
    QCOMPARE(AcceptedAmounts(p), stored);
    QStringList got;
    for (const LedgerEntry& e : p.accepted)
        got.append(e.reason);
    QCOMPARE(got, reasons);
    QVERIFY(p.income.isZero()); // a refund is never income
}

void TestBillImport::neutralMoves_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // 支付宝 marks the move 不计收支; its reason is the 交易对方, not the 商品说明.
    QTest::newRow("支付宝 不计收支") << alipayBill({alipayRow(u8("2026-12-02 08:00:00"), u8("余额宝"),
                                                              u8("余额宝-转入"), u8("不计收支"), u8("500.00"),
                                                              u8("交易成功"))})
                                     << u8("余额宝");
    // 微信 marks a neutral move with / in 收/支.
    QTest::newRow("微信 收/支 /")
        << wechatBill({wechatRow(u8("2026-12-02 08:00:00"), u8("零钱提现"), u8("招商银行(1234)"), u8("/"), u8("/"),
                                 u8("500.00"), u8("提现已到账"))})
        << u8("招商银行(1234)");
}

// Left out by default; ticked, it is taken in under 不计收支 and moves neither total.
void TestBillImport::neutralMoves() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const ImportPlan skipped = plan(bytes);
    QVERIFY(skipped.accepted.isEmpty());
    QCOMPARE(skipped.rows.size(), 1);
    QCOMPARE(skipped.rows[0].group, ImportGroup::Neutral);

    ImportChoices choices;
    choices.neutral = true;
    const ImportPlan taken = plan(bytes, choices);
    QCOMPARE(taken.accepted.size(), 1);
    QCOMPARE(taken.accepted[0].category, u8("不计收支"));
    QCOMPARE(taken.accepted[0].reason, reason);
    QVERIFY(taken.income.isZero());
    QVERIFY(taken.expense.isZero());
}

void TestBillImport::noPlaceholders_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("remark");
    const QString d = u8("2026-12-02 08:00:00");
    // / is never stored: a QR payment takes the 交易对方 as its reason.
    QTest::newRow("微信 QR payment: the 交易对方")
        << wechatBill({wechatRow(d, u8("扫二维码付款"), u8("张三"), u8("/"), u8("支出"), u8("12.00"), u8("已转账"))})
        << u8("张三") << QString();
    // When the 交易对方 is / too, the 交易类型 becomes the reason.
    QTest::newRow("微信 no counterparty either: the 交易类型")
        << wechatBill({wechatRow(d, u8("微信红包"), u8("/"), u8("/"), u8("支出"), u8("8.88"), u8("支付成功"))})
        << u8("微信红包") << QString();
    // The remark is the goods and the real remark joined by a space: 牛肉面 加辣.
    QTest::newRow("微信 remark kept when real, after the goods")
        << wechatBill({wechatRow(d, u8("商户消费"), u8("面馆"), u8("牛肉面"), u8("支出"), u8("18.00"),
                                 u8("支付成功"), u8("/"), u8("加辣"))})
        << u8("面馆") << u8("牛肉面 加辣");
    // An empty 商品说明 and a / remark leave the remark empty.
    QTest::newRow("支付宝 empty 商品说明")
        << alipayBill({alipayRow(d, u8("李四"), QString(), u8("支出"), u8("30.00"), u8("交易成功"), u8("T1"), QString(),
                                 u8("/"))})
        << u8("李四") << QString();
}

void TestBillImport::noPlaceholders() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QString, remark);
    const ImportPlan p = plan(bytes);
    QCOMPARE(p.accepted.size(), 1);
    QCOMPARE(p.accepted[0].reason, reason);
    QCOMPARE(p.accepted[0].remark, remark);
    QCOMPARE(p.accepted[0].category, u8("支出"));
}

void TestBillImport::likelyDuplicates_data() {
    QTest::addColumn<QList<LedgerEntry>>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("imported"); // the dates of the rows imported
    QTest::addColumn<QList<int>>("matched");   // for each likely duplicate, the typed entry it matches
    const QString rent = u8("房东"), buy = u8("支出"), ok = u8("交易成功");
    // Every row is the same rent transfer; only its time and amount vary.
    const auto row = [&](const char* time, const char* amount) {
        return alipayRow(u8(time), rent, u8("转账"), buy, u8(amount), ok);
    };
    // The texts differ and 2500 is written 2500.00, but date, category and amount value match, so
    // the row is a likely duplicate and is not imported.
    QTest::newRow("same day, other texts, 2500 against 2500.00")
        << QList<LedgerEntry>{entry("2026-12-01", "支出", "房租", "2500")} << QStringList{row("2026-12-01 10:00:00", "2500.00")}
        << QStringList{} << QList<int>{0};
    // 12-04 is 3 days after the 12-01 entry and likely; 12-14 is 4 days after 12-10 and is
    // imported.
    QTest::newRow("3 days apart is likely, 4 is not")
        << QList<LedgerEntry>{entry("2026-12-01", "支出", "房租", "2500"), entry("2026-12-10", "支出", "房租", "2500")}
        << QStringList{row("2026-12-04 10:00:00", "2500"), row("2026-12-14 10:00:00", "2500")}
        << QStringList{u8("2026-12-14")} << QList<int>{0};
    QTest::newRow("other category or amount is not")
        << QList<LedgerEntry>{entry("2026-12-01", "收入", "房租", "2500"), entry("2026-12-01", "支出", "房租", "2499.99")}
        << QStringList{row("2026-12-01 10:00:00", "2500")} << QStringList{u8("2026-12-01")} << QList<int>{};
    // The single typed entry is used by the first row, so the second 25.00 row is imported.
    QTest::newRow("one typed entry matches one row")
        << QList<LedgerEntry>{entry("2026-12-02", "支出", "咖啡", "25")}
        << QStringList{row("2026-12-02 08:00:00", "25.00"), row("2026-12-02 15:00:00", "25.00")}
        << QStringList{u8("2026-12-02")} << QList<int>{0};
    // The closest pair is matched first: the 12-04 row to the 12-04 entry (0 days), then the 12-03
    // row to 11-30 (3 days), as 12-04 is taken.
    QTest::newRow("nearest date first")
        << QList<LedgerEntry>{entry("2026-11-30", "支出", "咖啡", "25"), entry("2026-12-04", "支出", "咖啡", "25")}
        << QStringList{row("2026-12-03 08:00:00", "25"), row("2026-12-04 08:00:00", "25")} << QStringList{}
        << QList<int>{0, 1};
    // The first row is an exact duplicate of the typed entry (same date, reason 房东 and remark 转账);
    // that entry is then spent, so the 12-03 row is imported.
    QTest::newRow("an exact duplicate's entry matches nothing more")
        << QList<LedgerEntry>{entry("2026-12-02", "支出", "房东", "25", "转账")}
        << QStringList{row("2026-12-02 08:00:00", "25"), row("2026-12-03 08:00:00", "25")}
        << QStringList{u8("2026-12-03")} << QList<int>{};
}

void TestBillImport::likelyDuplicates() {
    QFETCH(QList<LedgerEntry>, typed);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, imported);
    QFETCH(QList<int>, matched);
    const ImportPlan p = plan(alipayBill(rows), {}, typed);
    QStringList dates;
    for (const LedgerEntry& e : p.accepted)
        dates.append(e.date);
    QCOMPARE(dates, imported);
    QList<int> got;
    for (const PlannedRow& row : p.rows)
        if (row.group == ImportGroup::LikelyDuplicate) {
            got.append(row.matchedEntry);
            // A likely duplicate's reason text names the date of the entry it matched.
            QVERIFY(row.reason.contains(typed[row.matchedEntry].date));
        }
    // Sorted because the rows need not come in the typed entries' order.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, matched);

    // Ticked, every likely duplicate is imported too; exact duplicates never are.
    ImportChoices choices;
    choices.likelyDuplicates = true;
    const ImportPlan all = plan(alipayBill(rows), choices, typed);
    // Ticking likely duplicates adds exactly the matched rows to those imported before.
    QCOMPARE(all.accepted.size(), imported.size() + matched.size());
}

void TestBillImport::olderAlipayWebDownload() {
    const QStringList lines{
        u8("支付宝交易记录明细查询"), u8("账号:[someone@example.com]"),
        u8("起始日期:[2026-12-01 00:00:00]    终止日期:[2027-01-01 00:00:00]"),
        u8("---------------------------------交易记录明细列表------------------------------------"),
        u8("交易号,商户订单号,交易创建时间,付款时间,最近修改时间,交易来源地,类型,交易对方,商品名称,金额（元）,收/支,"
           "交易状态,服务费（元）,成功退款（元）,备注,资金状态,"),
        u8("2026120122001,M1,2026-12-01 10:00:00,2026-12-01 10:00:05,2026-12-01 10:00:05,其他（包括阿里巴巴和外部商家）,"
           "即时到账交易,某店,台灯,120.00,支出,交易成功,0.00,50.00,,已支出,"),
        u8("2026120222002,M2,2026-12-02 10:00:00,,2026-12-02 10:00:05,其他,即时到账交易,某店,台布,30.00,支出,交易成功,0.00,"
           "30.00,,已支出,"),
        u8("2026120322003,,2026-12-03 10:00:00,2026-12-03 10:00:00,2026-12-03 10:00:00,其他,即时到账交易,余额宝,"
           "转入,500.00,,交易成功,0.00,0.00,,资金转移,"),
        u8("2026120422004,,2026-12-04 10:00:00,,2026-12-04 10:00:00,其他,即时到账交易,公司,报销,88.00,收入,交易成功,0.00,"
           "0.00,,已收入,"),
        u8("------------------------------------------------------------------------------------"),
        u8("共4笔记录"), u8("已收入:1笔,88.00元"), u8("待收入:0笔,0.00元"), u8("已支出:2笔,150.00元"),
        u8("导出时间:[2027-01-01 10:00:00]"),
    };
    const ImportPlan p = plan(gbk(lines.join(u8("\r\n"))));
    QCOMPARE(p.kind, ImportKind::AlipayWeb);
    QCOMPARE(AcceptedAmounts(p), (QStringList{u8("70.00"), u8("88.00")}));
    QCOMPARE(p.accepted[1].date, u8("2026-12-04")); // 交易创建时间 when 付款时间 is empty
    QCOMPARE(p.expense.toText(), u8("70.00"));
    QCOMPARE(p.income.toText(), u8("88.00"));
    QCOMPARE(skippedGroups(p), (QStringList{u8("7:退款已抵扣"), u8("8:不计收支")}));
    QCOMPARE(p.rowsRead, 4);
    // The count comes from 共4笔记录 and the three parts from the summary lines after the rows.
    QCOMPARE(p.summary.count, 4);
    QCOMPARE(p.summary.parts.size(), 3); // 已收入, 待收入, 已支出
}

void TestBillImport::plainTableKeepsGenericRules() {
    const QByteArray bytes =
        alipayBill({alipayRow(u8("2026-12-03 10:00:00"), u8("某店"), u8("台灯"), u8("支出"), u8("88.00"), u8("交易关闭"))});
    const ImportSource source = read(bytes);
    ImportOptions options = DefaultImportOptions(source);
    // Forced to a plain table, the bill's own rules are off: the closed row is imported at 88.00
    // with its goods as the reason.
    options.plainTable = true;
    const ImportPlan p = PlanImport(source, options, {});
    QCOMPARE(p.kind, ImportKind::Plain);
    QCOMPARE(p.accepted.size(), 1);
    QCOMPARE(p.accepted[0].reason, u8("台灯"));
    QCOMPARE(p.expense.toText(), u8("88.00"));
}

// Each summary part, by its place, must match the count and amount read from the rows of that
// direction.
void TestBillImport::summaryIsCheckedAgainstRows() {
    const QStringList summary{u8("共3笔记录"), u8("收入：1笔 10.00元"), u8("支出：1笔 88.00元"), u8("不计收支：1笔 5.00元")};
    const QStringList rows{
        alipayRow(u8("2026-12-03 10:00:00"), u8("某店"), u8("台灯"), u8("支出"), u8("88.00"), u8("交易成功")),
        alipayRow(u8("2026-12-04 10:00:00"), u8("公司"), u8("报销"), u8("收入"), u8("10.00"), u8("交易成功")),
        alipayRow(u8("2026-12-05 10:00:00"), u8("余额宝"), u8("收益"), u8("不计收支"), u8("5.00"), u8("交易成功"))};
    ImportPlan p = plan(alipayBill(rows, summary));
    QCOMPARE(p.summary.count, 3);
    QCOMPARE(p.rowsRead, 3);
    QCOMPARE(p.readParts.size(), 3);
    for (qsizetype i = 0; i < p.readParts.size(); ++i) {
        QCOMPARE(p.readParts[i].count, p.summary.parts[i].count);
        QCOMPARE(p.readParts[i].amount, p.summary.parts[i].amount);
    }
    QVERIFY(p.oddLines.isEmpty());

    // A row split in two by a stray line break: the count differs and the lines are named.
    QStringList broken = rows;
    // The stray break makes one row two lines: 4 rows read against a summary of 3, and the odd
    // lines are 7 + 4 summary lines = 11 and 12.
    broken[0] = broken[0].replace(u8("台灯,"), u8("台\r\n灯,"));
    p = plan(alipayBill(broken, summary));
    QCOMPARE(p.summary.count, 3);
    QCOMPARE(p.rowsRead, 4);
    const int first = kAlipayFirst + int(summary.size());
    QCOMPARE(p.oddLines, (QList<int>{first, first + 1}));
}

void TestBillImport::alipayMonth() {
    const QString buy = u8("支出"), in = u8("收入"), none = u8("不计收支"), ok = u8("交易成功");
    const QStringList rows{
        alipayRow(u8("2026-12-01 09:00:00"), u8("公司"), u8("工资"), in, u8("9000.00"), ok, u8("A1")),
        alipayRow(u8("2026-12-01 20:00:00"), u8("房东"), u8("房租"), buy, u8("2500.00"), ok, u8("A2")),
        alipayRow(u8("2026-12-02 08:10:00"), u8("瑞幸"), u8("咖啡"), buy, u8("25.00"), ok, u8("A3")),
        alipayRow(u8("2026-12-03 12:00:00"), u8("某店"), u8("台灯"), buy, u8("120.00"), ok, u8("A4"), u8("S4")),
        alipayRow(u8("2026-12-05 12:00:00"), u8("某店"), u8("退款-台灯"), none, u8("50.00"), u8("退款成功"), u8("A4_1")),
        alipayRow(u8("2026-12-06 12:00:00"), u8("某店"), u8("耳机"), buy, u8("300.00"), u8("交易关闭"), u8("A5")),
        alipayRow(u8("2026-12-06 13:00:00"), u8("某店"), u8("退款-耳机"), none, u8("300.00"), u8("退款成功"), u8("A5_1")),
        alipayRow(u8("2026-12-07 12:00:00"), u8("网店"), u8("书"), buy, u8("60.00"), u8("交易关闭"), u8("A6")),
        alipayRow(u8("2026-12-08 12:00:00"), u8("网店"), u8("衣服"), buy, u8("199.00"), u8("等待确认收货"), u8("A7")),
        alipayRow(u8("2026-12-09 12:00:00"), u8("余额宝"), u8("余额宝-转入"), none, u8("1000.00"), ok, u8("A8")),
        alipayRow(u8("2026-12-10 12:00:00"), u8("花呗"), u8("花呗还款"), none, u8("800.00"), ok, u8("A9")),
        alipayRow(u8("2026-12-11 12:00:00"), u8("旧店"), u8("退款-鞋"), none, u8("40.00"), u8("退款成功"), u8("B1_1")),
        alipayRow(u8("2026-12-12 12:00:00"), u8("滴滴"), u8("打车"), buy, u8("33.30"), ok, u8("A10")),
    };
    // 1 income, 7 expense and 5 neutral rows, so the summary's counts match what was read.
    const QStringList summary{u8("共13笔记录"), u8("收入：1笔 9000.00元"), u8("支出：7笔 3237.30元"),
                              u8("不计收支：5笔 2190.00元")};
    // The typed rent and coffee make rows 1 and 2 likely duplicates.
    const QList<LedgerEntry> typed{entry("2026-12-01", "支出", "房租", "2500"), entry("2026-12-02", "支出", "咖啡", "25")};
    const ImportPlan p = plan(alipayBill(rows, summary), {}, typed);
    // 120 - 50 + 199 + 33.30 - 40 (a refund of last month's shoes); rent and coffee were typed.
    QCOMPARE(p.expense.toText(), u8("262.30"));
    QCOMPARE(p.income.toText(), u8("9000.00"));
    QCOMPARE(p.rowsRead, p.summary.count);
    for (qsizetype i = 0; i < p.readParts.size(); ++i)
        QCOMPARE(p.readParts[i].count, p.summary.parts[i].count);
    QStringList groups;
    for (const PlannedRow& row : p.rows)
        groups.append(ImportGroupName(row.group));
    QCOMPARE(groups, (QStringList{u8("将导入"), u8("可能重复"), u8("可能重复"), u8("将导入"), u8("退款已抵扣"),
                                  u8("已关闭/失败"), u8("退款已抵扣"), u8("已关闭/失败"), u8("将导入"), u8("不计收支"),
                                  u8("不计收支"), u8("退款（原购买不在本文件）"), u8("将导入")}));
    // A refund whose purchase is not in the file takes the counterparty as its reason and the
    // goods without 退款- as its remark.
    QCOMPARE(p.rows[11].entry.reason, u8("旧店"));
    QCOMPARE(p.rows[11].entry.remark, u8("鞋"));
}

void TestBillImport::wechatMonth() {
    const QString out = u8("支出"), in = u8("收入"), ok = u8("支付成功");
    const QStringList rows{
        wechatRow(u8("2026-12-01 08:00:00"), u8("商户消费"), u8("全家"), u8("早餐"), out, u8("12.50"), ok, u8("W1")),
        wechatRow(u8("2026-12-02 09:00:00"), u8("扫二维码付款"), u8("张三"), u8("/"), out, u8("30.00"), u8("已转账")),
        wechatRow(u8("2026-12-03 10:00:00"), u8("微信红包"), u8("李四"), u8("/"), in, u8("66.00"), u8("已存入零钱")),
        wechatRow(u8("2026-12-04 11:00:00"), u8("商户消费"), u8("超市"), u8("水果"), out, u8("45.00"), u8("已退款(￥20.00)"),
                  u8("W2")),
        wechatRow(u8("2026-12-05 11:00:00"), u8("商户消费-退款"), u8("超市"), u8("/"), in, u8("20.00"), u8("已退款"), u8("W2")),
        wechatRow(u8("2026-12-06 11:00:00"), u8("商户消费"), u8("网店"), u8("杯子"), out, u8("35.00"), u8("已全额退款"), u8("W3")),
        wechatRow(u8("2026-12-07 11:00:00"), u8("商户消费-退款"), u8("网店"), u8("/"), in, u8("35.00"), u8("已退款"), u8("W3")),
        wechatRow(u8("2026-12-08 11:00:00"), u8("零钱提现"), u8("招商银行(1234)"), u8("/"), u8("/"), u8("200.00"),
                  u8("提现已到账")),
        wechatRow(u8("2026-12-09 11:00:00"), u8("转入零钱通-来自零钱"), u8("/"), u8("/"), u8("/"), u8("100.00"), ok),
        wechatRow(u8("2026-12-10 11:00:00"), u8("商户消费"), u8("奶茶"), u8("奶茶"), out, u8("15.00"), u8("支付失败")),
        wechatRow(u8("2026-12-11 11:00:00"), u8("转账"), u8("王五"), u8("/"), out, u8("100.00"), u8("对方已退还")),
        wechatRow(u8("2026-12-12 11:00:00"), u8("商户消费"), u8("滴滴"), u8("打车"), out, u8("21.70"), ok, u8("W4")),
    };
    // The income part counts the red packet and both refund rows (66 + 20 + 35 = 121) as the bill
    // does, even though no refund is stored as income.
    const QStringList summary{u8("共12笔记录"), u8("收入：3笔 121.00元"), u8("支出：7笔 259.20元"),
                              u8("中性交易：2笔 300.00元")};
    // The typed 12.5 breakfast matches the 12.50 row, so it is not imported.
    const ImportPlan p = plan(wechatBill(rows, summary), {}, {entry("2026-12-01", "支出", "早餐", "12.5")});
    // 30 + (45 - 20) + 21.70; the breakfast was typed; the cup refunded in full.
    QCOMPARE(p.expense.toText(), u8("76.70"));
    QCOMPARE(p.income.toText(), u8("66.00"));
    QCOMPARE(p.rowsRead, p.summary.count);
    QCOMPARE(p.readParts.size(), 3);
    for (qsizetype i = 0; i < p.readParts.size(); ++i) {
        QCOMPARE(p.readParts[i].count, p.summary.parts[i].count);
        QCOMPARE(p.readParts[i].amount, p.summary.parts[i].amount);
    }
    // No accepted row carries / in reason or remark, and the neutral moves, left out by default,
    // never reach the accepted rows.
    for (const LedgerEntry& e : p.accepted) {
        QVERIFY(e.reason != u8("/"));
        QVERIFY(e.remark != u8("/"));
        QVERIFY(e.category == u8("收入") || e.category == u8("支出"));
    }
}

// With every choice ticked the bill imports all five rows, both identical coffees included, since
// rows of one bill are not duplicates of each other. Run again against those entries, each row
// finds its own copy and every row is a Duplicate.
void TestBillImport::sameBillTwiceAddsNothing() {
    ImportChoices all;
    all.neutral = true;
    all.likelyDuplicates = true;
    const QByteArray bytes = alipayBill(
        {alipayRow(u8("2026-12-01 09:00:00"), u8("公司"), u8("工资"), u8("收入"), u8("9000.00"), u8("交易成功")),
         alipayRow(u8("2026-12-02 09:00:00"), u8("瑞幸"), u8("咖啡"), u8("支出"), u8("25.00"), u8("交易成功")),
         alipayRow(u8("2026-12-02 10:00:00"), u8("瑞幸"), u8("咖啡"), u8("支出"), u8("25.00"), u8("交易成功")),
         alipayRow(u8("2026-12-03 09:00:00"), u8("余额宝"), u8("转入"), u8("不计收支"), u8("100.00"), u8("交易成功")),
         alipayRow(u8("2026-12-04 09:00:00"), u8("旧店"), u8("退款-鞋"), u8("不计收支"), u8("40.00"), u8("退款成功"))});
    const ImportPlan first = plan(bytes, all);
    QCOMPARE(first.accepted.size(), 5);
    const ImportPlan again = plan(bytes, all, first.accepted);
    QVERIFY(again.accepted.isEmpty());
    for (const PlannedRow& row : again.rows)
        QCOMPARE(row.group, ImportGroup::Duplicate);
}

void TestBillImport::refundInNextMonthsBill_data() {
    QTest::addColumn<bool>("refundFirst");
    QTest::newRow("purchase's bill first") << false;
    QTest::newRow("refund's bill first") << true;
}

// Across two files the refund never pairs: whichever comes first, the ledger ends with 120.00 and
// -50.00, two entries totalling 70.00.
void TestBillImport::refundInNextMonthsBill() {
    QFETCH(bool, refundFirst);
    const QByteArray december = alipayBill({alipayRow(u8("2026-12-28 09:00:00"), u8("某店"), u8("台灯"), u8("支出"),
                                                      u8("120.00"), u8("交易成功"), u8("T100"))});
    const QByteArray january = alipayBill({alipayRow(u8("2027-01-03 09:00:00"), u8("某店"), u8("退款-台灯"), u8("不计收支"),
                                                     u8("50.00"), u8("退款成功"), u8("T100_R1"))});
    const ImportPlan first = plan(refundFirst ? january : december);
    const ImportPlan second = plan(refundFirst ? december : january, {}, first.accepted);
    QCOMPARE((first.expense + second.expense).toText(), u8("70.00"));
    QCOMPARE(first.accepted.size() + second.accepted.size(), 2);
}

void TestBillImport::wechatAsTheAppWritesIt() {
    // 微信 quotes every cell and puts a tab after the closing quote of its order numbers.
    const QByteArray bytes = u8("微信支付账单明细,,,,,,,,,,\n"
                                "共1笔记录,,,,,,,,,,\n"
                                "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,商户单号,备注\n"
                                "2026-12-04 08:01:00,商户消费,\"拼多多\",\"打开拼多多，点击底部\"\"多多视频\"\"\",支出,¥9.90,"
                                "零钱,支付成功,\"4200001\"\t,\"129847129\"\t,\"/\"\n")
                                 .toUtf8();
    ImportSource source;
    QString error;
    // ReadImportBytes must accept the quoted cells, the doubled quotes inside them and the tab
    // after a closing quote.
    QVERIFY2(ReadImportBytes(bytes, QStringLiteral("wechat.csv"), source, error), qPrintable(error));
    const ImportPlan p = PlanImport(source, DefaultImportOptions(source), {});
    QCOMPARE(p.kind, ImportKind::WeChat);
    QCOMPARE(AcceptedAmounts(p), QStringList{u8("9.90")});
    QCOMPARE(p.accepted[0].reason, u8("拼多多"));
    // The doubled quotes inside the quoted goods cell come out as single quote marks.
    QCOMPARE(p.accepted[0].remark, u8("打开拼多多，点击底部\"多多视频\""));
    // The one row read matches 共1笔记录.
    QCOMPARE(p.rowsRead, p.summary.count);
}

QTEST_GUILESS_MAIN(TestBillImport)
#include "test_bill_import.moc"
