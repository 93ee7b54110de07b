// Statement shapes beyond one signed column: credit cards with 存入/支出, unsigned amounts whose
// 交易说明 gives the way, statements in English, amounts in other currencies, the header block
// above the table, moves by meaning; and a plain table whose rows read wrong.
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/statement_rules.h"

#include <QTest>

using statement::CardKind;
using statement::Meaning;

Q_DECLARE_METATYPE(statement::Meaning)
Q_DECLARE_METATYPE(ImportKind)

namespace {

// The plan of a file, the test's view of it.
struct Planned {
    QString error;
    ImportPlan plan;
    QList<int> lines(ImportGroup group) const {
        QList<int> found;
        for (const PlannedRow& row : plan.rows)
            if (row.group == group)
                found.append(row.line);
        return found;
    }
};

Planned planOf(const QString& text) {
    Planned planned;
    ImportSource source;
    if (ReadImportBytes(text.toUtf8(), QStringLiteral("statement.csv"), source, planned.error))
        planned.plan = PlanImport(source, DefaultImportOptions(source), {});
    return planned;
}

QStringList cells(const char* line) {
    return QString::fromUtf8(line).split(u',');
}

} // namespace

class StatementShapesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importsEachShape_data();
    void importsEachShape();
    void readsEnglishDates_data();
    void readsEnglishDates();
    void readsTheHeaderBlock_data();
    void readsTheHeaderBlock();
    void movesByMeaning_data();
    void movesByMeaning();
    void foreignRowsAreNeverYuan();
    void plainTableRowsThatReadWrong();
};

// Each shape as a small file: the kind it is read as, what the import adds, and which lines are
// moves (不计收支) or in another currency (外币，未导入).
void StatementShapesTest::importsEachShape_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<ImportKind>("kind");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QString>("expense");
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<QList<int>>("foreign");

    // 中国银行 credit card: 存入 / 支出 and no balance; 存入 is money back, 还款 a move.
    QTest::newRow("中国银行 credit card, 存入/支出")
        << "中国银行信用卡交易明细\r\n"
           "交易日,银行记账日,卡号后四位,交易描述,存入,支出\r\n"
           "2024-01-03,2024-01-04,1234,美团外卖,,58.00\r\n"
           "2024-01-05,2024-01-06,1234,京东 退款,20.00,\r\n"
           "2024-01-10,2024-01-10,1234,还款,\"1,000.00\",\r\n"
        << ImportKind::BankCredit << "0.00" << "38.00" << QList<int>{5} << QList<int>{};
    // 交通银行 credit card: unsigned amounts with a currency code, the way from 交易说明; a purchase
    // in dollars is taken at its 入账金额 in yuan; one with no yuan beside it is not imported.
    QTest::newRow("交通银行 credit card, CNY codes and 交易说明")
        << "交通银行信用卡电子账单 2024年01月\r\n"
           "交易日期,记账日期,卡末四位,交易说明,交易金额,入账金额\r\n"
           "2024-01-03,2024-01-04,1234,消费 星巴克,CNY 36.00,CNY 36.00\r\n"
           "2024-01-05,2024-01-05,1234,退货 星巴克,CNY 6.00,CNY 6.00\r\n"
           "2024-01-08,2024-01-09,1234,消费 AMAZON,USD 10.00,CNY 72.35\r\n"
           "2024-01-20,2024-01-20,1234,信用卡还款,CNY 1000.00,CNY 1000.00\r\n"
           "2024-01-21,2024-01-22,1234,消费 HOTEL,USD 50.00,\r\n"
        << ImportKind::BankCredit << "0.00" << "102.35" << QList<int>{6} << QList<int>{7};
    // The same with the way in its own 交易类型 column.
    QTest::newRow("交通银行 credit card, 交易类型")
        << "交通银行信用卡电子账单\r\n"
           "交易日期,记账日期,交易类型,交易说明,交易金额,入账金额\r\n"
           "2024-01-03,2024-01-04,消费,星巴克,CNY 1.99,CNY 1.99\r\n"
           "2024-01-05,2024-01-05,退货,优衣库,CNY 0.99,CNY 0.99\r\n"
           "2024-01-20,2024-01-20,还款,,CNY 100.00,CNY 100.00\r\n"
        << ImportKind::BankCredit << "0.00" << "1.00" << QList<int>{5} << QList<int>{};
    // In English without a Credit/Debit column: a minus is spending; a payment is a move.
    QTest::newRow("English credit card, signed")
        << "Credit Card Statement\r\n"
           "Transaction Date,Posting Date,Description,Amount\r\n"
           "01/03/2024,01/04/2024,COFFEE SHOP,-4.50\r\n"
           "01/05/2024,01/06/2024,BOOKSTORE REFUND,2.00\r\n"
           "01/10/2024,01/10/2024,PAYMENT - THANK YOU,500.00\r\n"
           "01/12/2024,01/13/2024,\"RESTAURANT, TOWN\",-30.00\r\n"
        << ImportKind::BankCredit << "0.00" << "32.50" << QList<int>{5} << QList<int>{};
    // With a Credit/Debit column its word gives the way, whatever the sign.
    QTest::newRow("English credit card, Credit/Debit column")
        << "CREDIT CARD STATEMENT\r\n"
           "Date,Description,Amount,Credit/Debit,Balance\r\n"
           "05 Jan 2024,GROCERY,25.00,Debit,25.00\r\n"
           "07-Jan-2024,GROCERY REFUND,5.00,Credit,20.00\r\n"
           "\"Jan 9, 2024\",TAXI,-8.00,DEBIT,28.00\r\n"
        << ImportKind::BankCredit << "0.00" << "28.00" << QList<int>{} << QList<int>{};
    // An account in English: Type holds CREDIT/DEBIT, a Currency column names the pound.
    QTest::newRow("English account, Type and Currency")
        << "Date,Description,Type,Amount,Currency,Balance\r\n"
           "2024-01-02,SALARY,CREDIT,1000.00,CNY,1000.00\r\n"
           "2024-01-03,LUNCH,DEBIT,20.00,CNY,980.00\r\n"
           "2024-01-04,HOTEL LONDON,DEBIT,50.00,GBP,980.00\r\n"
        << ImportKind::BankDebit << "1000.00" << "20.00" << QList<int>{} << QList<int>{4};
    // 中国银行 debit: 3,000 taken out of one's own 支付宝 balance is a move, not income.
    QTest::newRow("中国银行 debit, 网上快捷提现")
        << "中国银行交易流水明细清单\r\n"
           "记账日期,币别,金额,余额,交易名称,附言,对方账户名\r\n"
           "2024-01-03 10:00:00,人民币,\"3,000.00\",\"3,100.00\",网上快捷提现,,支付宝（中国）网络技术有限公司\r\n"
           "2024-01-04 12:00:00,人民币,-50.00,\"3,050.00\",网上快捷支付,,支付宝-美团\r\n"
        << ImportKind::BankDebit << "0.00" << "50.00" << QList<int>{3} << QList<int>{};
    // 兴业银行: money in from the holder's own name and currency bought are moves; a transfer to
    // someone else is spending.
    QTest::newRow("兴业银行, own-name transfer and 购汇")
        << "兴业银行账户交易明细\r\n"
           "账户户名：张三,,,,,,\r\n"
           "账号：6229 **** **** 5678,,币种：人民币,,,,\r\n"
           "交易日期,摘要,收入,支出,账户余额,对方户名,对方账号\r\n"
           "2024-01-02,网银转入,5000.00,,5100.00,张三,6222****1234\r\n"
           "2024-01-03,工资,8000.00,,13100.00,某公司,\r\n"
           "2024-01-05,购汇,,700.00,12400.00,,\r\n"
           "2024-01-06,转账,,100.00,12300.00,李四,\r\n"
           "2024-01-07,结汇,300.00,,12600.00,,\r\n"
        << ImportKind::BankDebit << "8000.00" << "100.00" << QList<int>{5, 7, 9} << QList<int>{};
    // A header block naming another currency: the statement's amounts are not yuan.
    QTest::newRow("account in dollars")
        << "账户交易明细\r\n户名：张三,币种：美元\r\n"
           "交易日期,交易金额,余额,摘要\r\n"
           "2024-01-02,-10.00,90.00,消费\r\n"
        << ImportKind::BankDebit << "0.00" << "0.00" << QList<int>{} << QList<int>{4};
}

void StatementShapesTest::importsEachShape() {
    QFETCH(QString, file);
    QFETCH(ImportKind, kind);
    QFETCH(QString, income);
    QFETCH(QString, expense);
    QFETCH(QList<int>, moves);
    QFETCH(QList<int>, foreign);
    const Planned planned = planOf(file);
    QVERIFY2(planned.error.isEmpty(), qPrintable(planned.error));
    QCOMPARE(planned.plan.kind, kind);
    QCOMPARE(planned.plan.income.toText(), income);
    QCOMPARE(planned.plan.expense.toText(), expense);
    QCOMPARE(planned.lines(ImportGroup::Neutral), moves);
    QCOMPARE(planned.lines(ImportGroup::Foreign), foreign);
    QCOMPARE(planned.lines(ImportGroup::Unreadable), QList<int>{});
    QVERIFY(planned.plan.misreadLines.isEmpty());
}

void StatementShapesTest::readsEnglishDates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: not a date
    QTest::newRow("month first") << "01/05/2024" << QDate(2024, 1, 5);
    QTest::newRow("day first past 12") << "25/01/2024" << QDate(2024, 1, 25);
    QTest::newRow("dots: day first") << "05.01.2024" << QDate(2024, 1, 5);
    QTest::newRow("day and month name") << "05 Jan 2024" << QDate(2024, 1, 5);
    QTest::newRow("dashes and month name") << "5-JAN-2024" << QDate(2024, 1, 5);
    QTest::newRow("month name first") << "Jan 5, 2024" << QDate(2024, 1, 5);
    QTest::newRow("full month name, a time after") << "September 30 2024 10:00" << QDate(2024, 9, 30);
    QTest::newRow("no such month") << "05 Foo 2024" << QDate();
    QTest::newRow("no such day") << "02/30/2024" << QDate();
    QTest::newRow("two-digit year") << "01/05/24" << QDate();
}

void StatementShapesTest::readsEnglishDates() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QDate date;
    QCOMPARE(statement::ReadDate(text, {}, date), expected.isValid());
    if (expected.isValid())
        QCOMPARE(date, expected);
}

void StatementShapesTest::readsTheHeaderBlock_data() {
    QTest::addColumn<QString>("rows"); // rows split by "|", cells by ","
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("currency");
    QTest::newRow("one key a cell") << "账户户名：张三,,|账号：6222…1234,币种：人民币" << "张三"
                                    << "1234" << "";
    QTest::newRow("spaces in the key") << "户    名：李四|卡号：6225 **** **** 8888" << "李四" << "8888" << "";
    QTest::newRow("several keys in a cell") << "户名：王五  账号：6217****4321  币种：美元" << "王五" << "4321"
                                            << "美元";
    QTest::newRow("value in the next cell") << "客户姓名,,赵六|卡号末四位,0007" << "赵六" << "0007" << "";
    QTest::newRow("English") << "Account holder: John Smith|Card number: **** **** **** 4321|Currency: CNY"
                             << "John Smith" << "4321" << "";
    QTest::newRow("no digits in the account") << "账号:[someone@example.com]|交易明细" << "" << "" << "";
    QTest::newRow("a title only") << "招商银行交易流水" << "" << "" << "";
}

void StatementShapesTest::readsTheHeaderBlock() {
    QFETCH(QString, rows);
    QFETCH(QString, holder);
    QFETCH(QString, card);
    QFETCH(QString, currency);
    QList<QStringList> preamble;
    for (const QString& row : rows.split(u'|'))
        preamble.append(row.split(u','));
    const statement::HeaderBlock block = statement::ReadHeaderBlock(preamble);
    QCOMPARE(block.holderName, holder);
    QCOMPARE(block.cardDigits, card);
    QCOMPARE(block.currency, currency);
}

// One row under "交易日期,交易金额,余额,交易摘要,对方户名" of an account held by 张三.
void StatementShapesTest::movesByMeaning_data() {
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("counterparty");
    QTest::addColumn<Meaning>("meaning");
    for (const char* word : {"还款", "取款", "取现", "转存", "申购", "赎回", "理财", "提现", "购汇", "结汇"})
        QTest::newRow(word) << QString::fromUtf8(word) << "" << Meaning::Move;
    QTest::newRow("within a summary") << "网上快捷提现" << "支付宝" << Meaning::Move;
    QTest::newRow("transfer from one's own name") << "网银转入" << "张三" << Meaning::Move;
    QTest::newRow("remittance to one's own name") << "跨行汇款" << " 张 三 " << Meaning::Move;
    QTest::newRow("transfer from someone else") << "网银转入" << "李四" << Meaning::Entry;
    QTest::newRow("own name, no transfer") << "消费" << "张三" << Meaning::Entry;
    QTest::newRow("a move word only in the counterparty") << "消费" << "理财咖啡馆" << Meaning::Entry;
}

void StatementShapesTest::movesByMeaning() {
    QFETCH(QString, summary);
    QFETCH(QString, counterparty);
    QFETCH(Meaning, meaning);
    const QStringList header = cells("交易日期,交易金额,余额,交易摘要,对方户名");
    const QStringList row{"2024-01-02", "-500.00", "1", summary, counterparty};
    statement::Layout layout;
    QVERIFY(statement::FindLayout(header, {row}, layout));
    const statement::RowMeaning read =
        statement::ReadRow(layout, CardKind::Debit, {}, row, QStringLiteral("张三"));
    QCOMPARE(read.meaning, meaning);
    // Without a holder's name no transfer is one's own.
    if (!counterparty.isEmpty() && summary.contains(QStringLiteral("转")))
        QCOMPARE(statement::ReadRow(layout, CardKind::Debit, {}, row).meaning, Meaning::Entry);
}

void StatementShapesTest::foreignRowsAreNeverYuan() {
    const Planned planned = planOf(QStringLiteral("广发银行信用卡电子账单\r\n"
                                                  "持卡人：张三\r\n卡号：6225********9876\r\n"
                                                  "交易日期,入账日期,交易摘要,交易金额,交易币种,入账金额,入账币种\r\n"
                                                  "2024/01/03,2024/01/04,滴滴出行,23.50,人民币,23.50,人民币\r\n"
                                                  "2024/01/05,2024/01/06,AMAZON,10.00,美元,72.35,人民币\r\n"
                                                  "2024/01/07,2024/01/08,HOTEL,50.00,美元,,\r\n"));
    QVERIFY2(planned.error.isEmpty(), qPrintable(planned.error));
    const ImportPlan& plan = planned.plan;
    QCOMPARE(plan.kind, ImportKind::BankCredit);
    QCOMPARE(plan.holderName, QStringLiteral("张三"));
    QCOMPARE(plan.cardDigits, QStringLiteral("9876"));
    QCOMPARE(plan.expense.toText(), QStringLiteral("95.85"));
    QCOMPARE(planned.lines(ImportGroup::Foreign), QList<int>{7});
    const PlannedRow& hotel = plan.rows.last();
    // Its amount and currency are in the reason; nothing of it is stored or counted.
    QVERIFY2(hotel.reason.contains(QStringLiteral("美元 50.00")), qPrintable(hotel.reason));
    QVERIFY(hotel.entry.amount.isEmpty());
    QVERIFY(!plan.acceptedLines.contains(7));
    QVERIFY(!IsChosenRow(hotel, ImportChoices{true, true, true}));
    QCOMPARE(RowsInGroup(plan, ImportGroup::Foreign), 1);
    QCOMPARE(ImportGroupName(ImportGroup::Foreign), QStringLiteral("外币，未导入"));
}

// A plain table whose amount or 收/支 cannot be read: those rows are named, the rest imported.
void StatementShapesTest::plainTableRowsThatReadWrong() {
    const Planned planned = planOf(QStringLiteral("日期,收支,金额,备注\r\n"
                                                  "2024-01-02,支出,12.00,\r\n"
                                                  "2024-01-03,转账,5.00,\r\n"
                                                  "2024-01-04,支出,十二元,\r\n"
                                                  "2024-01-05,不计收支,3.00,\r\n"
                                                  "合计,,20.00,\r\n"));
    QVERIFY2(planned.error.isEmpty(), qPrintable(planned.error));
    const ImportPlan& plan = planned.plan;
    QCOMPARE(plan.kind, ImportKind::Plain);
    QCOMPARE(plan.misreadLines, (QList<int>{3, 4}));
    QCOMPARE(plan.acceptedLines, (QList<int>{2, 5}));
    QCOMPARE(plan.expense.toText(), QStringLiteral("12.00"));
    QList<int> misread;
    for (const PlannedRow& row : plan.rows)
        if (row.misread)
            misread.append(row.line);
    QCOMPARE(misread, (QList<int>{3, 4}));
    QVERIFY2(plan.skipped[0].reason.contains(QStringLiteral("转账")), qPrintable(plan.skipped[0].reason));
}

QTEST_GUILESS_MAIN(StatementShapesTest)
#include "test_statement_shapes.moc"
