// The import preview of a bank statement: which card it was read as, the switch to the other,
// the bank's own total beside the import's, likely duplicates of entries already there.
#include "tests/support/screenshot.h"
#include "ui/data/import_groups_model.h"
#include "ui/data/import_preview_dialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

namespace {

QByteArray creditCardStatement() {
    return QStringLiteral("招商银行信用卡对账单（张三 2024年01月）\r\n"
                          "本期应还金额,\"1,329.20\"\r\n\r\n"
                          "交易日,记账日,交易摘要,人民币金额,卡号末四位,交易地金额\r\n"
                          "12/29,12/30,美团外卖,58.00,1234,58.00(CN)\r\n"
                          "01/02,01/03,滴滴出行,23.50,1234,23.50(CN)\r\n"
                          "01/03,01/04,京东商城,\"1,299.00\",1234,\"1,299.00(CN)\"\r\n"
                          "01/05,01/06,京东商城 退货,-97.20,1234,-97.20(CN)\r\n"
                          "01/08,01/09,星巴克,36.00,1234,36.00(CN)\r\n"
                          ",01/10,自动还款,\"-8,000.00\",1234,\"-8,000.00(CN)\"\r\n"
                          "01/12,01/13,瑞幸咖啡,9.90,1234,9.90(CN)\r\n"
                          "人民币合计,,,\"-6,670.80\",,\r\n")
        .toUtf8();
}

// A coffee typed by hand and a ride imported earlier from a 支付宝 bill: the card shows both again.
QList<LedgerEntry> typedAndBilled() {
    return {LedgerEntry{"2024-01-08", "支出", "咖啡", "36", ""},
            LedgerEntry{"2024-01-02", "支出", "滴滴快车", "23.50", "支付宝"}};
}

QStringList groupNames(QAbstractItemModel* groups) {
    QStringList names;
    for (int g = 0; g < groups->rowCount(); ++g)
        names.append(groups->index(g, 0).data().toString());
    return names;
}

} // namespace

class StatementPreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void creditCardStatementAndItsSwitch();
    void plainTableHasNoCardSwitch();
    void rowsOffTheBalanceShowInRed();
    void foreignRowsHaveTheirOwnGroup();
    void plainTableRowsThatReadWrongShowInRed();
};

void StatementPreviewTest::creditCardStatementAndItsSwitch() {
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(creditCardStatement(), QStringLiteral("/home/someone/信用卡对账单.csv"), source,
                             error),
             qPrintable(error));
    const QList<LedgerEntry> existing = typedAndBilled();
    ImportPreviewDialog dialog(source, existing);
    QCOMPARE(dialog.kindLabel()->text(), QStringLiteral("识别为：信用卡对账单"));
    QVERIFY(dialog.cardBox()->isVisibleTo(&dialog));
    QCOMPARE(dialog.cardBox()->currentIndex(), 1);
    // Spending less the refund; the coffee and the ride are the typed and billed ones again.
    QCOMPARE(dialog.totalsLabel()->text(),
             QStringLiteral("这次导入将使收入增加 0.00 元，支出增加 1269.70 元。"));
    QVERIFY2(dialog.billCheckLabel()->text().contains(QStringLiteral("合计 -6670.80元")),
             qPrintable(dialog.billCheckLabel()->text()));
    QCOMPARE(groupNames(dialog.groupList()->model()),
             (QStringList{"将导入 3 条", "退款（原购买不在本文件） 1 条", "不计收支 1 条", "可能重复 2 条"}));
    QCOMPARE(dialog.plan().accepted.first().date, QStringLiteral("2023-12-29"));
    dialog.groupList()->expandAll();
    saveShot(dialog, "import-statement.png");

    // Read as a debit card the spending becomes income: nothing matches the typed expenses.
    dialog.cardBox()->setCurrentIndex(0);
    QCOMPARE(dialog.plan().kind, ImportKind::BankDebit);
    QCOMPARE(dialog.totalsLabel()->text(),
             QStringLiteral("这次导入将使收入增加 1426.40 元，支出增加 97.20 元。"));
    dialog.cardBox()->setCurrentIndex(1);
    QCOMPARE(dialog.plan().kind, ImportKind::BankCredit);
    QCOMPARE(dialog.plan().expense.toText(), QStringLiteral("1269.70"));
}

void StatementPreviewTest::plainTableHasNoCardSwitch() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(QStringLiteral("日期,摘要,金额\n2024-01-02,午饭,-20\n").toUtf8(),
                            QStringLiteral("a.csv"), source, error));
    const QList<LedgerEntry> none;
    ImportPreviewDialog dialog(source, none);
    QVERIFY(!dialog.cardBox()->isVisibleTo(&dialog));
}

// A row whose balance is not the one before plus its amount: red in the list of rows, red among
// the first rows, and named by its line above them.
void StatementPreviewTest::rowsOffTheBalanceShowInRed() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(QStringLiteral("记账日期,交易金额,联机余额,交易摘要,对手信息\n"
                                           "2024-01-02,-20.00,980.00,消费,面馆\n"
                                           "2024-01-03,-1.5E3,500.00,消费,家具店\n"
                                           "2024-01-04,250.00 DR,250.00,消费,超市\n"
                                           "2024-01-05,-10.00,200.00,消费,书店\n")
                                .toUtf8(),
                            QStringLiteral("statement.csv"), source, error));
    const QList<LedgerEntry> none;
    ImportPreviewDialog dialog(source, none);
    QCOMPARE(dialog.plan().offBalanceLines, (QList<int>{5}));
    const QString check = dialog.billCheckLabel()->text();
    QVERIFY2(check.contains(QStringLiteral("第 5 行")), qPrintable(check));
    QVERIFY(dialog.billCheckLabel()->isVisibleTo(&dialog));
    QVERIFY(dialog.billCheckLabel()->styleSheet().contains(QStringLiteral("#c00000")));
    QAbstractItemModel* groups = dialog.groupList()->model();
    const QModelIndex imported = groups->index(0, 0);
    QCOMPARE(imported.data().toString(), QStringLiteral("将导入 3 条"));
    QStringList red;
    for (int r = 0; r < groups->rowCount(imported); ++r)
        if (groups->index(r, 1, imported).data(Qt::ForegroundRole).value<QColor>() == OffBalanceColour())
            red.append(groups->index(r, 0, imported).data().toString());
    QCOMPARE(red, QStringList{QStringLiteral("第 5 行")});
    // The exponent is unreadable, not 1.53.
    QCOMPARE(groups->index(1, 0).data().toString(), QStringLiteral("无法读取 1 条"));
    auto* preview = dialog.findChild<QTableWidget*>();
    QVERIFY(preview);
    QCOMPARE(preview->item(2, 0)->text(), QStringLiteral("5"));
    QCOMPARE(preview->item(2, 1)->foreground().color(), OffBalanceColour());
    QVERIFY(preview->item(1, 1)->foreground().color() != OffBalanceColour());
    saveShot(dialog, "import-statement-balance.png");
}

// A purchase in dollars with no yuan beside it: its own group, its amount in the reason, and the
// totals say it was left out.
void StatementPreviewTest::foreignRowsHaveTheirOwnGroup() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(QStringLiteral("交通银行信用卡电子账单\r\n"
                                           "交易日期,记账日期,交易说明,交易金额,入账金额\r\n"
                                           "2024-01-03,2024-01-04,消费 星巴克,CNY 36.00,CNY 36.00\r\n"
                                           "2024-01-08,2024-01-09,消费 AMAZON,USD 10.00,CNY 72.35\r\n"
                                           "2024-01-21,2024-01-22,消费 HOTEL,USD 50.00,\r\n")
                                .toUtf8(),
                            QStringLiteral("statement.csv"), source, error));
    const QList<LedgerEntry> none;
    ImportPreviewDialog dialog(source, none);
    QCOMPARE(groupNames(dialog.groupList()->model()), (QStringList{"将导入 2 条", "外币，未导入 1 条"}));
    QCOMPARE(dialog.totalsLabel()->text(),
             QStringLiteral("这次导入将使收入增加 0.00 元，支出增加 108.35 元。另有 1 条外币记录未导入。"));
    QAbstractItemModel* groups = dialog.groupList()->model();
    const QModelIndex foreign = groups->index(1, 0);
    QVERIFY2(groups->index(0, 2, foreign).data().toString().contains(QStringLiteral("USD 50.00")),
             qPrintable(groups->index(0, 2, foreign).data().toString()));
    QVERIFY(!(groups->flags(foreign) & Qt::ItemIsUserCheckable));
    QVERIFY(!dialog.misreadLabel()->isVisibleTo(&dialog));
}

// A plain table whose 收/支 or amount cannot be read: the rows red in their group, their count
// in red above the buttons.
void StatementPreviewTest::plainTableRowsThatReadWrongShowInRed() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(QStringLiteral("日期,收支,金额,备注\n2024-01-02,支出,12.00,\n2024-01-03,转账,5.00,\n"
                                           "2024-01-04,支出,十二元,\n")
                                .toUtf8(),
                            QStringLiteral("table.csv"), source, error));
    const QList<LedgerEntry> none;
    ImportPreviewDialog dialog(source, none);
    QCOMPARE(dialog.plan().kind, ImportKind::Plain);
    QAbstractItemModel* groups = dialog.groupList()->model();
    QCOMPARE(groupNames(groups), (QStringList{"将导入 1 条", "无法读取 2 条"}));
    const QModelIndex unreadable = groups->index(1, 0);
    for (int r = 0; r < 2; ++r)
        QCOMPARE(groups->index(r, 1, unreadable).data(Qt::ForegroundRole).value<QColor>(), OffBalanceColour());
    QVERIFY(!groups->index(0, 1, groups->index(0, 0)).data(Qt::ForegroundRole).isValid());
    QVERIFY(dialog.misreadLabel()->isVisibleTo(&dialog));
    QVERIFY2(dialog.misreadLabel()->text().startsWith(QStringLiteral("有 2 行读不出金额或收支（第 3、4 行")),
             qPrintable(dialog.misreadLabel()->text()));
    QVERIFY(dialog.importButton()->isEnabled());
    dialog.groupList()->expandAll();
    saveShot(dialog, "import-plain-misread.png");

    // Without the 收支 column only the amount in words is left unread.
    dialog.setMapping(LedgerColumn::Category, -1);
    QVERIFY2(dialog.misreadLabel()->text().startsWith(QStringLiteral("有 1 行读不出金额或收支（第 4 行")),
             qPrintable(dialog.misreadLabel()->text()));
}

QTEST_MAIN(StatementPreviewTest)
#include "test_statement_preview.moc"
