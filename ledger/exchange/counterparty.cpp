#include "ledger/exchange/counterparty.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

// Memos the apps write for every payment of a kind, one a line; compared with the colon made plain.
const char* const kBoilerplateMemos[] = {
    "/", "-", "二维码收款", "收款方备注:二维码收款", "微信转账", "转账备注:微信转账",
};

// Memos of this shape, whatever the number in them, one a line.
const char* const kBoilerplatePatterns[] = {
    "^总共消费:\\s*[¥￥]?\\s*[0-9.,]+\\s*元?$",
};

// The companies that take a card payment on a shop's behalf, one a line.
const char* const kPaymentCompanies[] = {
    "财付通",
    "支付宝",
    "网银在线",
    "银联",
};

// The fewest digits at the end of a name that are an account or a card number, not part of it.
constexpr int kAccountDigits = 6;

bool isNumberPart(QChar c) {
    return c.isDigit() || c.isSpace() || c == u'-' || c == u'*' || c == u'(' || c == u')' || c == u'（' ||
           c == u'）' || c == u'[' || c == u']' || c == u'\u3000';
}

QString plainColons(QStringView text) {
    QString out = text.trimmed().toString();
    out.replace(u'：', u':');
    return out;
}

} // namespace

QString CleanPartyName(QStringView name) {
    const QStringView trimmed = name.trimmed();
    qsizetype cut = trimmed.size();
    int digits = 0;
    while (cut > 0 && isNumberPart(trimmed[cut - 1])) {
        digits += trimmed[cut - 1].isDigit();
        --cut;
    }
    if (digits < kAccountDigits)
        return trimmed.toString();
    QStringView kept = trimmed.left(cut).trimmed();
    // An opening bracket the number took with it leaves its name whole; one left dangling goes.
    while (!kept.isEmpty() && (kept.back() == u'(' || kept.back() == u'（' || kept.back() == u'[' ||
                               kept.back() == u'-' || kept.back() == u'*'))
        kept.chop(1);
    kept = kept.trimmed();
    return kept.isEmpty() ? trimmed.toString() : kept.toString();
}

bool IsBoilerplateMemo(QStringView memo) {
    const QString text = plainColons(memo);
    if (text.isEmpty())
        return true;
    for (const char* known : kBoilerplateMemos)
        if (text == QString::fromUtf8(known))
            return true;
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const char* pattern : kBoilerplatePatterns)
            list.append(QRegularExpression(QString::fromUtf8(pattern)));
        return list;
    }();
    return std::any_of(patterns.begin(), patterns.end(),
                       [&text](const QRegularExpression& p) { return p.match(text).hasMatch(); });
}

bool IsPaymentCompany(QStringView name) {
    for (const char* company : kPaymentCompanies)
        if (name.contains(QString::fromUtf8(company)))
            return true;
    return false;
}

WhoAndWhat DescribePayment(QStringView counterparty, QStringView goods, QStringView memo,
                           QStringView fallback) {
    WhoAndWhat out;
    const bool goodsSays = !IsBoilerplateMemo(goods);
    if (!IsBoilerplateMemo(counterparty))
        out.reason = CleanPartyName(counterparty);
    bool goodsIsReason = false;
    if (out.reason.isEmpty() && goodsSays) {
        out.reason = goods.trimmed().toString();
        goodsIsReason = true;
    }
    if (out.reason.isEmpty() && !IsBoilerplateMemo(fallback))
        out.reason = fallback.trimmed().toString();
    // The remark repeats nothing the reason says already.
    QStringList parts;
    if (goodsSays && !goodsIsReason && goods.trimmed() != out.reason)
        parts.append(goods.trimmed().toString());
    if (!IsBoilerplateMemo(memo) && !parts.contains(memo.trimmed().toString()) &&
        memo.trimmed() != out.reason)
        parts.append(memo.trimmed().toString());
    out.remark = parts.join(u' ');
    return out;
}

QString StatementReason(QStringView counterparty, QStringView place) {
    if (IsPaymentCompany(counterparty) && !IsBoilerplateMemo(place))
        return CleanPartyName(place);
    return CleanPartyName(counterparty);
}
