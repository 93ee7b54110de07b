#include "ledger/exchange/import_amount.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

#include <algorithm>
#include <iterator>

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

// Currency codes a bank writes beside the number or in brackets after it; compared without case.
const QStringView kCurrencyWords[] = {u"人民币", u"CNY", u"RMB"};
const QStringView kBracketCurrencies[] = {u"CN", u"CNY", u"RMB", u"人民币"};
// Words that give the direction, before or after the number.
struct DirectionWord {
    QStringView text;
    AmountDirection direction;
};
const DirectionWord kDirectionWords[] = {
    {u"DR", AmountDirection::Out}, {u"借", AmountDirection::Out}, {u"CR", AmountDirection::In}, {u"贷", AmountDirection::In}};

bool isBracketCurrency(QStringView inner) {
    return std::any_of(std::begin(kBracketCurrencies), std::end(kBracketCurrencies),
                       [inner](QStringView w) { return inner.compare(w, Qt::CaseInsensitive) == 0; });
}

// Three capital letters: how banks write a currency (USD, HKD, EUR...).
bool isCurrencyCode(QStringView s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// Takes a code of another currency off either end of text into `currency`; true when one was there.
bool takeCurrencyCode(QString& text, QString& currency) {
    if (text.size() <= 3 || !currency.isEmpty())
        return false;
    for (const bool front : {true, false}) {
        const QStringView code = front ? QStringView(text).first(3) : QStringView(text).last(3);
        if (!isCurrencyCode(code) || isBracketCurrency(code))
            continue;
        currency = code.toString();
        if (front)
            text.remove(0, 3);
        else
            text.chop(3);
        return true;
    }
    return false;
}

// Takes `word` off either end of text; true when it was there.
bool takeAffix(QString& text, QStringView w) {
    if (text.size() <= w.size())
        return false;
    if (text.startsWith(w, Qt::CaseInsensitive)) {
        text.remove(0, w.size());
        return true;
    }
    if (text.endsWith(w, Qt::CaseInsensitive)) {
        text.chop(w.size());
        return true;
    }
    return false;
}

// Currency codes and at most one direction word taken off the ends of the number, and another
// currency's code when `currency` is given. False when two directions are written.
bool takeWords(QString& text, AmountDirection& direction, QString* currency) {
    for (bool took = true; took;) {
        took = false;
        for (const QStringView word : kCurrencyWords)
            took = takeAffix(text, word) || took;
        if (currency)
            took = takeCurrencyCode(text, *currency) || took;
        for (const DirectionWord& word : kDirectionWords) {
            if (!takeAffix(text, word.text))
                continue;
            if (direction != AmountDirection::Unsaid)
                return false;
            direction = word.direction;
            took = true;
        }
    }
    return true;
}

// The text in brackets at the end: a yuan note is dropped, another currency's code kept when
// `currency` is given, another note taken when the caller takes one. False when the brackets do
// not close or the note is not wanted.
bool takeBracketNote(QString& text, bool takeNote, QString& note, QString* currency) {
    const qsizetype open = std::max(text.lastIndexOf(u'('), text.lastIndexOf(u'（'));
    const bool closes = text.endsWith(u')') || text.endsWith(u'）');
    if (open < 0 && !closes)
        return true;
    if (open <= 0 || !closes)
        return false;
    const QStringView inner = QStringView(text).sliced(open + 1, text.size() - open - 2);
    if (currency && !isBracketCurrency(inner) && isCurrencyCode(inner)) {
        *currency = inner.toString();
    } else if (!isBracketCurrency(inner)) {
        if (!takeNote || inner.isEmpty())
            return false;
        note = inner.toString();
    }
    text.truncate(open);
    return true;
}

} // namespace

const char* ReadImportAmount(QStringView raw, ImportAmount& read, bool takeNote, bool takeCurrency) {
    read = ImportAmount();
    QString& amount = read.number;
    amount.reserve(std::min<qsizetype>(raw.size(), 64));
    for (const QChar c : raw) {
        if (c == u'¥' || c == u'￥' || c == u'元' || c.isSpace())
            continue;
        amount += c == u'−' || c == u'－' ? QChar(u'-') : c == u'＋' ? QChar(u'+') : c;
    }
    // Most amounts are plain numbers, with no words or notes to take off.
    const bool plain = std::all_of(amount.cbegin(), amount.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || isComma(c);
    });
    QString* currency = takeCurrency ? &read.currency : nullptr;
    if (!plain && (!takeBracketNote(amount, takeNote, read.note, currency) ||
                   !takeWords(amount, read.direction, currency)))
        return kSkipBadAmount;
    if (!commasSeparateThousands(amount))
        return kSkipBadAmount;
    amount.removeIf([](QChar c) { return isComma(c); });
    if (amount.startsWith(u'+'))
        amount.remove(0, 1);
    const bool number = MoneySum::isPlainNumber(amount) ||
                        (amount.endsWith(u'.') && MoneySum::isPlainNumber(QStringView(amount).chopped(1)));
    // A direction beside a minus could mean either way.
    if (!number || (read.direction != AmountDirection::Unsaid && amount.startsWith(u'-')))
        return kSkipBadAmount;
    return tooManyDigits(amount) ? kSkipTooManyDigits : nullptr;
}

const char* ImportAmountSkipReason(const QString& raw, QString& amount) {
    ImportAmount read;
    const char* why = ReadImportAmount(raw, read);
    amount = why ? QString() : read.direction == AmountDirection::Out ? u'-' + read.number : read.number;
    return why;
}

bool normaliseAmount(const QString& raw, QString& amount) {
    return ImportAmountSkipReason(raw, amount) == nullptr;
}
