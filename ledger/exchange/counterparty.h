#pragma once

#include <QString>
#include <QStringView>

// Who was paid and what for, as a bill or a statement names them. A bill's reason is the other
// side (交易对方, 对方户名, 商户名称), its remark the goods or the memo; the texts an app writes
// for every payment of a kind say nothing and are never kept.

// The name without an account or card number written after it: a run of six digits or more at
// the end, blanks, dashes, stars and brackets among them ("国网电力有限公司99999999999999",
// "张三 6222 **** 1234 5678"). A short number stays ("招商银行(1234)"), and so does a name that is
// nothing but a number.
QString CleanPartyName(QStringView name);

// True for a memo an app writes for every payment of a kind: "/", "-", empty, 二维码收款,
// 收款方备注:二维码收款, 微信转账, 转账备注:微信转账, 总共消费:28.16 (any amount).
bool IsBoilerplateMemo(QStringView memo);

// True for a payment company standing between the user and the shop (财付通, 支付宝, 网银在线,
// 银联): on a bank statement the shop is then the one named where the card was used.
bool IsPaymentCompany(QStringView name);

// The reason and remark of a row: the counterparty, cleaned, when it says something; else the
// goods text (or, failing that, the fallback, such as the row's kind). The remark holds the goods
// text (when it is not the reason) and the memo, each only when it is no boilerplate.
struct WhoAndWhat {
    QString reason;
    QString remark;
};
WhoAndWhat DescribePayment(QStringView counterparty, QStringView goods, QStringView memo,
                           QStringView fallback = {});

// The reason of a statement row paid to `counterparty` (对方户名) at `place` (交易场所): the shop
// in the place when the counterparty is a payment company, else the counterparty; either cleaned.
QString StatementReason(QStringView counterparty, QStringView place);
