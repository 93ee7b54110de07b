#pragma once

#include "ledger/exchange/import_kinds.h"

#include <QString>
#include <QStringView>

struct ImportSource;

// Where a payment was recorded: the app whose bill or the bank whose statement an entry came
// from. One payment may show in two places (a 美团 order paid with a card is on the card's
// statement too); two payment apps never record the same payment, whatever the amounts say.

// The apps, as sources are named.
inline constexpr char kSourceAlipay[] = "支付宝";
inline constexpr char kSourceWeChat[] = "微信";
inline constexpr char kSourceJingDong[] = "京东";
inline constexpr char kSourceMeituan[] = "美团";

// The source of the rows an import reads: the app for a bill ("支付宝", "微信", "京东", "美团"),
// the bank and the card's last four digits for a statement ("招商银行(1234)", "招商银行" when the
// statement does not say, the card's kind when it names no bank), empty for a plain table.
QString ImportSourceName(ImportKind kind, const ImportSource& source);

// A bank card as a text names it: "招商银行储蓄卡(1234)", "招商银行(1234)", "尾号1234"; either
// part empty when the text does not give it.
struct NamedCard {
    QString bank;   // "招商银行"
    QString digits; // the last four digits
};
NamedCard CardNamedIn(QStringView text);

// True when a row of `rowSource`, paid by `paymentMethod` (the row's 支付方式; empty when
// unknown), may be the same payment as an entry from `entrySource`. A source that is not known
// (empty) matches anything; so does the same source. Two different apps never match, unless the
// row's payment method names the other app (a 美团 order paid through 微信); an app's row matches
// a card only when its payment method names that bank (and the same last four digits, when both
// say them) or is not known; two cards match when their banks and digits do not differ.
bool MayBeSamePayment(QStringView rowSource, QStringView paymentMethod, QStringView entrySource);
