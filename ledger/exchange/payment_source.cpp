#include "ledger/exchange/payment_source.h"

#include "ledger/exchange/ledger_import.h"
#include "ledger/exchange/statement_rules.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The banks a card may be named by, one a line: the name as sources are written, then another
// name a bank's texts use for it (or none).
struct Bank {
    const char* name;
    const char* other;
};
const Bank kBanks[] = {
    {"招商银行", nullptr}, {"工商银行", nullptr}, {"建设银行", nullptr},        {"农业银行", nullptr},
    {"中国银行", nullptr}, {"交通银行", nullptr}, {"邮储银行", "邮政储蓄银行"}, {"浦发银行", "浦东发展银行"},
    {"中信银行", nullptr}, {"光大银行", nullptr}, {"民生银行", nullptr},        {"兴业银行", nullptr},
    {"平安银行", nullptr}, {"华夏银行", nullptr}, {"广发银行", nullptr},        {"北京银行", nullptr},
    {"上海银行", nullptr}, {"宁波银行", nullptr}, {"江苏银行", nullptr},
};

// The payment apps: the source's name and the words a payment method names it by.
struct App {
    const char* name;
    const char* words[3];
};
const App kApps[] = {
    {kSourceAlipay, {"支付宝", "余额宝", "花呗"}},
    {kSourceWeChat, {"微信", "零钱", nullptr}},
    {kSourceJingDong, {"京东", "白条", nullptr}},
    {kSourceMeituan, {"美团", nullptr, nullptr}},
};

const App* appNamed(QStringView source) {
    for (const App& app : kApps)
        if (source == QString::fromUtf8(app.name))
            return &app;
    return nullptr;
}

const App* appPaidThrough(QStringView method) {
    for (const App& app : kApps)
        for (const char* word : app.words)
            if (word && method.contains(QString::fromUtf8(word)))
                return &app;
    return nullptr;
}

// The last four digits of the last run of four or more in the text.
QString lastFourDigits(QStringView text) {
    qsizetype end = text.size();
    while (end > 0) {
        while (end > 0 && !text[end - 1].isDigit())
            --end;
        qsizetype begin = end;
        while (begin > 0 && text[begin - 1].isDigit())
            --begin;
        if (end - begin >= 4)
            return text.mid(end - 4, 4).toString();
        end = begin;
    }
    return QString();
}

// Neither the banks nor the digits differ where both are said.
bool sameCard(const NamedCard& a, const NamedCard& b) {
    if (!a.bank.isEmpty() && !b.bank.isEmpty() && a.bank != b.bank)
        return false;
    return a.digits.isEmpty() || b.digits.isEmpty() || a.digits == b.digits;
}

QString statementSource(ImportKind kind, const ImportSource& source) {
    QString bank;
    QString digits;
    for (const csv::Row& row : source.preamble) {
        const QString line = row.fields.join(u' ');
        const NamedCard card = CardNamedIn(line);
        if (bank.isEmpty())
            bank = card.bank;
        // Only the number after a word for it gives the digits: other numbers are dates.
        static const QRegularExpression cardNumber(
            QString::fromUtf8("(?:卡号|账号|帐号|尾号)[:：\\s]*([0-9*xX\\s]{4,})"));
        if (const auto m = cardNumber.match(line); digits.isEmpty() && m.hasMatch())
            digits = lastFourDigits(m.captured(1));
    }
    if (bank.isEmpty()) {
        const qsizetype slash = std::max(source.path.lastIndexOf(u'/'), source.path.lastIndexOf(u'\\'));
        bank = CardNamedIn(QStringView(source.path).mid(slash + 1)).bank;
    }
    if (bank.isEmpty())
        bank = QString::fromUtf8(kind == ImportKind::BankCredit ? statement::kCreditName
                                                                : statement::kDebitName);
    return digits.isEmpty() ? bank : QStringLiteral("%1(%2)").arg(bank, digits);
}

} // namespace

NamedCard CardNamedIn(QStringView text) {
    NamedCard card;
    qsizetype first = -1;
    for (const Bank& bank : kBanks) {
        const auto consider = [&](const char* name) {
            const qsizetype at = text.indexOf(QString::fromUtf8(name));
            if (at >= 0 && (first < 0 || at < first)) {
                first = at;
                card.bank = QString::fromUtf8(bank.name);
            }
        };
        consider(bank.name);
        if (bank.other)
            consider(bank.other);
    }
    card.digits = lastFourDigits(text);
    return card;
}

QString ImportSourceName(ImportKind kind, const ImportSource& source) {
    switch (kind) {
    case ImportKind::Alipay:
    case ImportKind::AlipayWeb:
        return QString::fromUtf8(kSourceAlipay);
    case ImportKind::WeChat:
        return QString::fromUtf8(kSourceWeChat);
    case ImportKind::JingDong:
        return QString::fromUtf8(kSourceJingDong);
    case ImportKind::Meituan:
        return QString::fromUtf8(kSourceMeituan);
    case ImportKind::BankDebit:
    case ImportKind::BankCredit:
        return statementSource(kind, source);
    case ImportKind::Plain:
        break;
    }
    return QString();
}

bool MayBeSamePayment(QStringView rowSource, QStringView paymentMethod, QStringView entrySource) {
    rowSource = rowSource.trimmed();
    entrySource = entrySource.trimmed();
    paymentMethod = paymentMethod.trimmed();
    if (rowSource.isEmpty() || entrySource.isEmpty() || rowSource == entrySource)
        return true;
    const App* rowApp = appNamed(rowSource);
    const App* entryApp = appNamed(entrySource);
    if (rowApp && entryApp)
        return appPaidThrough(paymentMethod) == entryApp;
    if (rowApp) {
        if (paymentMethod.isEmpty())
            return true;
        const NamedCard paidWith = CardNamedIn(paymentMethod);
        return !paidWith.bank.isEmpty() && sameCard(paidWith, CardNamedIn(entrySource));
    }
    // A card's row against an app's entry: how the app's payment was made is not known here.
    if (entryApp)
        return true;
    return sameCard(CardNamedIn(rowSource), CardNamedIn(entrySource));
}
