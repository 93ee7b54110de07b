#include "ledger/exchange/import_amount.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

namespace {

bool isComma(QChar c) {
    return c == u',' || c == u'，';
}

// Commas in the whole-number part only, each followed by exactly three digits, the first group
// one to three digits long: 1,234 and 12,345,678 but not 12,50 or 1,2.
bool commasSeparateThousands(QStringView number) {
    qsizetype start = 0;
    if (!number.isEmpty() && (number[0] == u'-' || number[0] == u'+'))
        start = 1;
    qsizetype end = number.indexOf(u'.');
    if (end < 0)
        end = number.size();
    for (qsizetype i = end; i < number.size(); ++i)
        if (isComma(number[i]))
            return false;
    qsizetype digits = 0; // since the last comma
    bool sawComma = false;
    for (qsizetype i = start; i < end; ++i) {
        if (!isComma(number[i])) {
            ++digits;
            continue;
        }
        if (digits == 0 || (sawComma ? digits != 3 : digits > 3))
            return false;
        sawComma = true;
        digits = 0;
    }
    return !sawComma || digits == 3;
}

bool tooManyDigits(QStringView number) {
    if (number.startsWith(u'-'))
        number = number.sliced(1);
    const qsizetype point = number.indexOf(u'.');
    QStringView whole = point < 0 ? number : number.first(point);
    QStringView fraction = point < 0 ? QStringView() : number.sliced(point + 1);
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.sliced(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    return whole.size() > kImportMaxIntegerDigits || fraction.size() > kImportMaxFractionDigits;
}

} // namespace

const char* ImportAmountSkipReason(const QString& raw, QString& amount) {
    amount.clear();
    amount.reserve(std::min<qsizetype>(raw.size(), 64));
    for (const QChar c : raw) {
        if (c == u'¥' || c == u'￥' || c == u'元' || c.isSpace())
            continue;
        amount += c;
    }
    if (!commasSeparateThousands(amount))
        return kSkipBadAmount;
    amount.removeIf([](QChar c) { return isComma(c); });
    if (amount.startsWith(u'+'))
        amount.remove(0, 1);
    const bool number = MoneySum::isPlainNumber(amount) ||
                        (amount.endsWith(u'.') && MoneySum::isPlainNumber(QStringView(amount).chopped(1)));
    if (!number)
        return kSkipBadAmount;
    return tooManyDigits(amount) ? kSkipTooManyDigits : nullptr;
}

bool normaliseAmount(const QString& raw, QString& amount) {
    return ImportAmountSkipReason(raw, amount) == nullptr;
}
