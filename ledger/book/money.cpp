#include "ledger/book/money.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr std::int64_t kBase = 1000000000;             // one limb: 9 decimal digits
constexpr std::int64_t kCarryAt = kBase * kBase;       // a limb this large passes 10^9 on
constexpr std::int64_t kUnitsPerOne = 10000000000;     // 10^10: the short sum's unit
constexpr std::int64_t kSpillAt = 4000000000000000000; // the short sum moves to limbs above this
constexpr int kShortWholeDigits = 8;
constexpr int kShortFractionDigits = 10;

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

std::int64_t digitsValue(QStringView digits) {
    std::int64_t v = 0;
    for (QChar c : digits)
        v = v * 10 + (c.unicode() - u'0');
    return v;
}

std::int64_t floorDiv(std::int64_t v, std::int64_t d) {
    return v / d - (v % d < 0 ? 1 : 0);
}

// Brings signed limbs to [0, 10^9) from the lowest up, appending limbs for a carry out of the
// top. Returns what is left to carry below zero: negative when the value is negative.
std::int64_t carryThrough(std::vector<std::int64_t>& limbs) {
    std::int64_t carry = 0;
    for (std::int64_t& limb : limbs) {
        const std::int64_t v = limb + carry;
        carry = floorDiv(v, kBase);
        limb = v - carry * kBase;
    }
    while (carry > 0) {
        limbs.push_back(carry % kBase);
        carry /= kBase;
    }
    return carry;
}

// One normalized limb as its nine digits.
void appendLimb(std::string& out, std::int64_t limb) {
    char nine[9];
    for (int i = 8; i >= 0; --i, limb /= 10)
        nine[i] = char('0' + limb % 10);
    out.append(nine, 9);
}

// The digits before the point of normalized limbs starting at limb `low`, "0" for none.
std::string wholeDigits(const std::vector<std::int64_t>& limbs, int low) {
    std::string out;
    // Normalized limbs always reach limb 0 and start below it.
    for (int k = low + int(limbs.size()) - 1; k >= 0; --k)
        appendLimb(out, limbs[std::size_t(k - low)]);
    const std::size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : out.substr(first);
}

// Exactly `count` digits after the point (cut or padded with zeros).
std::string fractionDigits(const std::vector<std::int64_t>& limbs, int low, std::size_t count) {
    std::string out;
    out.reserve(count + 9);
    for (int k = -1; out.size() < count && k >= low; --k)
        appendLimb(out, limbs[std::size_t(k - low)]);
    out.resize(count, '0');
    return out;
}

// Adds one to a string of decimal digits.
void increment(std::string& d) {
    std::size_t i = d.size();
    while (i > 0 && d[i - 1] == '9')
        d[--i] = '0';
    if (i == 0)
        d.insert(0, 1, '1');
    else
        ++d[i - 1];
}

} // namespace

// The readable prefix of an amount text: leading blanks skipped, then an optional sign, digits
// and an optional point followed by digits.
struct MoneySum::Parsed {
    bool negative = false;
    QStringView whole;    // digits before the point, leading zeros dropped
    QStringView fraction; // digits after the point, trailing zeros dropped
    int scale = 0;        // digits after the point as typed
    bool any = false;     // false when there is no digit at all

    explicit Parsed(QStringView text) {
        qsizetype i = 0;
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
            negative = text[i++] == u'-';
        const qsizetype wholeStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        whole = text.sliced(wholeStart, i - wholeStart);
        if (i + 1 < text.size() && text[i] == u'.' && isDigit(text[i + 1])) {
            const qsizetype fractionStart = ++i;
            while (i < text.size() && isDigit(text[i]))
                ++i;
            fraction = text.sliced(fractionStart, i - fractionStart);
        }
        any = !whole.isEmpty() || !fraction.isEmpty();
        scale = int(fraction.size());
        while (!whole.isEmpty() && whole.front() == u'0')
            whole = whole.sliced(1);
        while (!fraction.isEmpty() && fraction.back() == u'0')
            fraction.chop(1);
    }
};

MoneySum MoneySum::fromText(QStringView amountText) {
    MoneySum sum;
    sum.add(amountText);
    return sum;
}

void MoneySum::add(QStringView amountText) {
    addParsed(Parsed(amountText), false);
}

void MoneySum::subtract(QStringView amountText) {
    addParsed(Parsed(amountText), true);
}

void MoneySum::addParsed(const Parsed& amount, bool negate) {
    if (!amount.any)
        return;
    m_scale = std::max(m_scale, amount.scale);
    const bool negative = amount.negative != negate;
    const qsizetype wholeSize = amount.whole.size();
    const qsizetype fractionSize = amount.fraction.size();
    if (wholeSize <= kShortWholeDigits && fractionSize <= kShortFractionDigits) {
        std::int64_t fraction = digitsValue(amount.fraction);
        for (qsizetype i = fractionSize; i < kShortFractionDigits; ++i)
            fraction *= 10; // its first digit weighs 10^-1
        const std::int64_t units = digitsValue(amount.whole) * kUnitsPerOne + fraction;
        return addUnits(negative ? -units : units);
    }
    // A long amount: nine digits a limb, grouped away from the point on both sides; only the
    // limbs that hold a digit other than zero are touched.
    const qsizetype leadingZeros =
        std::find_if(amount.fraction.begin(), amount.fraction.end(), [](QChar c) { return c != u'0'; }) -
        amount.fraction.begin();
    const int lowest = fractionSize > 0 ? -int((fractionSize + 8) / 9) : 0;
    const int highest = wholeSize > 0 ? int((wholeSize + 8) / 9) - 1 : -1 - int(leadingZeros / 9);
    reach(lowest, highest);
    for (qsizetype end = wholeSize, k = 0; end > 0; end -= 9, ++k) {
        const qsizetype begin = std::max<qsizetype>(0, end - 9);
        if (const std::int64_t v = digitsValue(amount.whole.sliced(begin, end - begin)))
            addLimb(int(k), negative ? -v : v);
    }
    for (qsizetype begin = leadingZeros / 9 * 9; begin < fractionSize; begin += 9) {
        const qsizetype n = std::min<qsizetype>(9, fractionSize - begin);
        std::int64_t v = digitsValue(amount.fraction.sliced(begin, n));
        for (qsizetype i = n; i < 9; ++i)
            v *= 10;
        if (v)
            addLimb(-1 - int(begin / 9), negative ? -v : v);
    }
    dropLongIfZero();
}

void MoneySum::addUnits(std::int64_t units) {
    m_units += units;
    if (m_units <= kSpillAt && m_units >= -kSpillAt)
        return;
    // Units are 10^-18 limbs' worth times 10^8: u * 10^8 = (u / 10) * 10^9 + (u % 10) * 10^8.
    const std::int64_t u = m_units;
    m_units = 0;
    reach(-2, 1);
    addLimb(-2, (u % 10) * 100000000);
    addLimb(-1, (u / 10) % kBase);
    addLimb(0, (u / 10) / kBase);
    dropLongIfZero();
}

// Makes limbs lowest..highest addressable, growing by at least the present size so that a
// sum growing one limb at a time does not copy itself every time.
void MoneySum::reach(int lowest, int highest) {
    const int size = int(m_limbs.size());
    if (size == 0) {
        m_limbs.assign(std::size_t(highest - lowest + 1), 0);
        m_low = lowest;
        return;
    }
    const int high = m_low + size - 1;
    if (lowest >= m_low && highest <= high)
        return;
    const int newLow = lowest < m_low ? std::min(lowest, m_low - size) : m_low;
    const int newHigh = highest > high ? std::max(highest, high + size) : high;
    std::vector<std::int64_t> grown(std::size_t(newHigh - newLow + 1), 0);
    std::copy(m_limbs.begin(), m_limbs.end(), grown.begin() + (m_low - newLow));
    m_limbs = std::move(grown);
    m_low = newLow;
}

void MoneySum::addLimb(int index, std::int64_t value) {
    while (value != 0) {
        reach(index, index);
        std::int64_t& limb = m_limbs[std::size_t(index - m_low)];
        const bool wasZero = limb == 0;
        limb += value;
        value = 0;
        if (limb >= kCarryAt || limb <= -kCarryAt) {
            value = limb / kBase; // a local carry, needed once in about 10^9 additions
            limb -= value * kBase;
        }
        m_nonZeroLimbs += std::size_t(wasZero && limb != 0);
        m_nonZeroLimbs -= std::size_t(!wasZero && limb == 0);
        ++index;
    }
}

// A long amount taken away again leaves only zero limbs: the sum becomes short once more.
void MoneySum::dropLongIfZero() {
    if (m_nonZeroLimbs == 0 && !m_limbs.empty()) {
        std::vector<std::int64_t>().swap(m_limbs);
        m_low = 0;
    }
}

void MoneySum::add(const MoneySum& other) {
    if (&other == this) {
        const MoneySum copy = other;
        return add(copy);
    }
    m_scale = std::max(m_scale, other.m_scale);
    if (!other.m_limbs.empty()) {
        reach(other.m_low, other.m_low + int(other.m_limbs.size()) - 1);
        for (std::size_t i = 0; i < other.m_limbs.size(); ++i)
            addLimb(other.m_low + int(i), other.m_limbs[i]);
    }
    addUnits(other.m_units);
    dropLongIfZero();
}

void MoneySum::subtract(const MoneySum& other) {
    MoneySum negated = other;
    negated.m_units = -negated.m_units;
    for (std::int64_t& limb : negated.m_limbs)
        limb = -limb;
    add(negated);
}

std::vector<std::int64_t> MoneySum::magnitude(int& low, bool& negative) const {
    // The short sum joins the limbs: u * 10^-10 spans limbs -2 to 0.
    low = std::min(m_low, -2);
    const int high = std::max(m_low + int(m_limbs.size()) - 1, 0);
    std::vector<std::int64_t> limbs(std::size_t(high - low + 1), 0);
    std::copy(m_limbs.begin(), m_limbs.end(), limbs.begin() + (m_limbs.empty() ? 0 : m_low - low));
    const std::int64_t u = m_units;
    limbs[std::size_t(-2 - low)] += (u % 10) * 100000000;
    limbs[std::size_t(-1 - low)] += (u / 10) % kBase;
    limbs[std::size_t(0 - low)] += (u / 10) / kBase;
    std::vector<std::int64_t> normalized = limbs;
    negative = carryThrough(normalized) < 0;
    if (negative) {
        for (std::int64_t& limb : limbs)
            limb = -limb;
        normalized = std::move(limbs);
        carryThrough(normalized);
    }
    return normalized;
}

int MoneySum::sign() const {
    if (m_limbs.empty())
        return m_units > 0 ? 1 : m_units < 0 ? -1 : 0;
    int low = 0;
    bool negative = false;
    const std::vector<std::int64_t> limbs = magnitude(low, negative);
    if (negative)
        return -1;
    return std::any_of(limbs.begin(), limbs.end(), [](std::int64_t l) { return l != 0; }) ? 1 : 0;
}

int MoneySum::compare(const MoneySum& other) const {
    if (m_limbs.empty() && other.m_limbs.empty())
        return m_units < other.m_units ? -1 : m_units > other.m_units ? 1 : 0;
    MoneySum difference = *this;
    difference.subtract(other);
    return difference.sign();
}

QString MoneySum::exactText() const {
    int low = 0;
    bool negative = false;
    const std::vector<std::int64_t> limbs = magnitude(low, negative);
    std::string d = wholeDigits(limbs, low);
    if (m_scale > 0)
        d += '.' + fractionDigits(limbs, low, std::size_t(m_scale));
    if (negative)
        d.insert(0, 1, '-');
    return QString::fromLatin1(d);
}

QString MoneySum::toText() const {
    int low = 0;
    bool negative = false;
    const std::vector<std::int64_t> limbs = magnitude(low, negative);
    // Two digits after the point, rounded half away from zero on the magnitude.
    const std::string fraction = fractionDigits(limbs, low, 3);
    std::string d = wholeDigits(limbs, low) + fraction.substr(0, 2);
    if (fraction[2] >= '5')
        increment(d);
    const std::size_t firstNonZero = d.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;
    d.erase(0, zero ? d.size() : firstNonZero);
    if (d.size() < 3)
        d.insert(0, 3 - d.size(), '0');
    d.insert(d.size() - 2, 1, '.');
    if (negative && !zero)
        d.insert(0, 1, '-');
    return QString::fromLatin1(d);
}

double MoneySum::toDouble() const {
    constexpr std::int64_t exactInDouble = std::int64_t(1) << 53;
    if (m_limbs.empty() && m_units < exactInDouble && m_units > -exactInDouble)
        return double(m_units) / double(kUnitsPerOne);
    return std::strtod(exactText().toLatin1().constData(), nullptr);
}

bool MoneySum::isPlainNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const qsizetype intStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == intStart)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != u'.')
        return false;
    const qsizetype fracStart = ++i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i > fracStart && i == text.size();
}
