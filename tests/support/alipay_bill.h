#pragma once

// A small 支付宝 bill as the app exports it, shared by the tests that preview or import one.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

// A 支付宝 bill in GBK whose preamble sums it up as the app does: `count` rows, it says.
inline QByteArray AlipayBill(int count = 6) {
    QStringEncoder gbk("GB18030");
    const QString row = QStringLiteral("%1,%2,%3,,%4,%5,%6 ,余额宝,%7,%8\t,,,");
    QStringList lines{
        QStringLiteral("------------------------------------------------------------------------------------"),
        QStringLiteral("导出信息："), QStringLiteral("共%1笔记录").arg(count), QStringLiteral("收入：1笔 9000.00元"),
        QStringLiteral("支出：3笔 2645.00元"), QStringLiteral("不计收支：2笔 550.00元"),
        QStringLiteral("------------------------支付宝（中国）网络技术有限公司  电子客户回单------------------------"),
        QStringLiteral("交易时间,交易分类,交易对方,对方账号,商品说明,收/支,金额,收/付款方式,交易状态,交易订单号,商家订单号,备注,")};
    const auto add = [&](const char* time, const char* cls, const char* party, const char* goods, const char* dir,
                         const char* amount, const char* status, const char* order) {
        lines.append(row.arg(QString::fromUtf8(time), QString::fromUtf8(cls), QString::fromUtf8(party),
                             QString::fromUtf8(goods), QString::fromUtf8(dir), QString::fromUtf8(amount),
                             QString::fromUtf8(status), QString::fromUtf8(order)));
    };
    add("2026-12-10 09:00:00", "收入", "公司", "工资", "收入", "9000.00", "交易成功", "A1");
    add("2026-12-01 20:00:00", "住房", "房东", "转账", "支出", "2500.00", "交易成功", "A2");
    add("2026-12-03 12:00:00", "日用百货", "某店", "台灯", "支出", "120.00", "交易成功", "A3");
    add("2026-12-05 12:00:00", "退款", "某店", "退款-台灯", "不计收支", "50.00", "退款成功", "A3_1");
    add("2026-12-06 12:00:00", "文化休闲", "网店", "书", "支出", "25.00", "交易关闭", "A4");
    add("2026-12-09 12:00:00", "投资理财", "余额宝", "余额宝-转入", "不计收支", "500.00", "交易成功", "A5");
    return gbk.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
