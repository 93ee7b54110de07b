/*
 * Sums money amounts given as text without rounding. Each text is read as a sign, its digits and a
 * scale (the number of digits after the point). The digits are stored as a magnitude in base one
 * billion, lowest limb first, with a separate sign. Before adding, both operands are brought to
 * the larger scale, so nothing is cut off. The result can be read back as exact text, as text
 * rounded to two places, or as a double.
 */
#include "ledger/money.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Each limb holds nine decimal digits; a limb times a factor below one billion, plus the carry,
// still fits in 64 bits.
constexpr std::uint32_t kBase = 1000000000u;

bool isDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The readable prefix of an amount text: its sign and its digits with the point left out,
// scale = the number of digits after the point. False when it holds no digits.
bool parseAmount(QStringView text, bool& negative, std::string& digits, int& scale) {
    // Leading blanks and one sign are skipped, and reading stops at the first other character:
    // "12.50abc" gives digits "1250" with scale 2. A point with no digit after it is not read, so
    // "5." gives "5" with scale 0. ".5" holds no digit before the point and is refused.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    digits.clear();
    scale = 0;
    while (i < text.size() && isDigit(text[i]))
        digits.push_back(char(text[i++].unicode()));
    if (i + 1 < text.size() && text[i] == u'.' && isDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            digits.push_back(char(text[i++].unicode()));
            ++scale;
        }
    }
    return !digits.empty();
}

// Cuts groups of nine digits from the right: "1234567890" gives limbs [234567890, 1]. High zero
// limbs are dropped, so an all-zero text gives an empty vector, which stands for zero.
std::vector<std::uint32_t> limbsFromDigits(const std::string& digits) {
    std::vector<std::uint32_t> limbs;
    limbs.reserve(digits.size() / 9 + 1);
    for (qsizetype end = qsizetype(digits.size()); end > 0; end -= 9) {
        const qsizetype begin = std::max<qsizetype>(0, end - 9);
        std::uint32_t limb = 0;
        for (qsizetype k = begin; k < end; ++k)
            limb = limb * 10 + std::uint32_t(digits[std::size_t(k)] - '0');
        limbs.push_back(limb);
    }
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
    return limbs;
}

void multiplySmall(std::vector<std::uint32_t>& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t v = std::uint64_t(limb) * factor + carry;
        limb = std::uint32_t(v % kBase);
        carry = v / kBase;
    }
    if (carry)
        limbs.push_back(std::uint32_t(carry));
}

void multiplyByPowerOfTen(std::vector<std::uint32_t>& limbs, int power) {
    if (limbs.empty())
        return;
    // Each nine powers of ten add one zero limb at the low end instead of a multiplication.
    for (; power >= 9; power -= 9)
        limbs.insert(limbs.begin(), 0u);
    static const std::uint32_t small[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (power > 0)
        multiplySmall(limbs, small[power]);
}

// Needs both vectors free of high zero limbs, so that the longer one is the larger.
int compareMagnitude(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

void addMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() < b.size())
        a.resize(b.size(), 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t v = std::uint64_t(a[i]) + carry + (i < b.size() ? b[i] : 0);
        carry = v >= kBase;
        a[i] = std::uint32_t(carry ? v - kBase : v);
        // Once there is no carry and b has no limbs left, the rest of a is unchanged, so the loop
        // stops.
        if (!carry && i >= b.size())
            break;
    }
    if (carry)
        a.push_back(carry);
}

// a -= b, where |a| >= |b|.
void subtractMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // With |a| >= |b| the last borrow is zero. The high zero limbs are trimmed so the other
    // helpers keep working.
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t v = std::int64_t(a[i]) - borrow - (i < b.size() ? std::int64_t(b[i]) : 0);
        borrow = v < 0;
        a[i] = std::uint32_t(v < 0 ? v + kBase : v);
        if (!borrow && i >= b.size())
            break;
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

} // namespace

MoneySum MoneySum::fromText(QStringView amountText) {
    MoneySum sum;
    sum.add(amountText);
    return sum;
}

void MoneySum::add(QStringView amountText) {
    bool negative = false;
    std::string digits;
    int scale = 0;
    // A text without digits leaves the sum unchanged.
    if (parseAmount(amountText, negative, digits, scale))
        addSigned(negative, limbsFromDigits(digits), scale);
}

void MoneySum::subtract(QStringView amountText) {
    bool negative = false;
    std::string digits;
    int scale = 0;
    if (parseAmount(amountText, negative, digits, scale))
        addSigned(!negative, limbsFromDigits(digits), scale);
}

void MoneySum::add(const MoneySum& other) {
    addSigned(other.m_negative, other.m_limbs, other.m_scale);
}

void MoneySum::subtract(const MoneySum& other) {
    addSigned(!other.m_negative, other.m_limbs, other.m_scale);
}

// Only ever raises the scale, so no digit is lost.
void MoneySum::rescale(int scale) {
    if (scale > m_scale) {
        multiplyByPowerOfTen(m_limbs, scale - m_scale);
        m_scale = scale;
    }
}

// Example: a sum of 1.5 (limbs [15], scale 1) plus "-2.25" (225, scale 2). The sum is rescaled to
// [150] at scale 2. The signs differ and 150 < 225, so the result is 225 - 150 = 75, negative:
// -0.75.
void MoneySum::addSigned(bool negative, const std::vector<std::uint32_t>& limbs, int scale) {
    if (limbs.empty())
        return;
    rescale(scale);
    std::vector<std::uint32_t> operand = limbs;
    multiplyByPowerOfTen(operand, m_scale - scale);
    if (m_limbs.empty()) {
        m_limbs = std::move(operand);
        m_negative = negative;
    } else if (negative == m_negative) {
        addMagnitude(m_limbs, operand);
    } else if (compareMagnitude(m_limbs, operand) >= 0) {
        subtractMagnitude(m_limbs, operand);
    } else {
        subtractMagnitude(operand, m_limbs);
        m_limbs = std::move(operand);
        m_negative = negative;
    }
    // Zero is kept non-negative; compare relies on that when it decides by sign alone.
    if (m_limbs.empty())
        m_negative = false;
}

int MoneySum::compare(const MoneySum& other) const {
    if (m_negative != other.m_negative)
        return m_negative ? -1 : 1;
    MoneySum a = *this;
    MoneySum b = other;
    const int scale = std::max(a.m_scale, b.m_scale);
    a.rescale(scale);
    b.rescale(scale);
    const int magnitude = compareMagnitude(a.m_limbs, b.m_limbs);
    return m_negative ? -magnitude : magnitude;
}

std::string MoneySum::digits() const {
    if (m_limbs.empty())
        return "0";
    // The top limb is written as it is; each lower limb is padded to nine digits.
    std::string out = std::to_string(m_limbs.back());
    for (std::size_t i = m_limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(m_limbs[i]);
        out.append(9 - part.size(), '0');
        out += part;
    }
    return out;
}

QString MoneySum::exactText() const {
    std::string d = digits();
    if (m_scale > 0) {
        // Pads so that one digit stands before the point: digits "5" at scale 2 become "005", then
        // "0.05".
        if (d.size() <= std::size_t(m_scale))
            d.insert(0, std::size_t(m_scale) - d.size() + 1, '0');
        d.insert(d.size() - std::size_t(m_scale), 1, '.');
    }
    if (m_negative)
        d.insert(0, 1, '-');
    return QString::fromLatin1(d);
}

QString MoneySum::toText() const {
    std::string d = digits();
    // Bring the magnitude to exactly two digits after the point, rounding half away from zero.
    if (m_scale <= 2) {
        d.append(std::size_t(2 - m_scale), '0');
    } else {
        // Example: digits "12345" at scale 3 (12.345) give cut 1. The dropped '5' rounds up, so
        // "1234" becomes "1235", shown as 12.35. With "9995" the carry runs through the nines:
        // "999" becomes "1000", shown as 10.00.
        const std::size_t cut = std::size_t(m_scale - 2);
        if (d.size() <= cut + 1)
            d.insert(0, cut + 1 - d.size() + 1, '0');
        const bool roundUp = d[d.size() - cut] >= '5';
        d.resize(d.size() - cut);
        if (roundUp) {
            std::size_t i = d.size();
            while (i > 0 && d[i - 1] == '9')
                d[--i] = '0';
            if (i == 0)
                d.insert(0, 1, '1');
            else
                ++d[i - 1];
        }
    }
    // Leading zeros are stripped, then the text is padded back to three digits for the "0.xx"
    // form. A sign is dropped when the rounding gives zero: -0.001 shows as 0.00.
    const std::size_t firstNonZero = d.find_first_not_of('0');
    const bool zero = firstNonZero == std::string::npos;
    d.erase(0, zero ? d.size() : firstNonZero);
    if (d.size() < 3)
        d.insert(0, 3 - d.size(), '0');
    d.insert(d.size() - 2, 1, '.');
    if (m_negative && !zero)
        d.insert(0, 1, '-');
    return QString::fromLatin1(d);
}

double MoneySum::toDouble() const {
    // Goes through the exact text, so precision is lost only in the final conversion.
    return std::strtod(exactText().toLatin1().constData(), nullptr);
}

// Stricter than parsing: the whole text must be an optional sign, one or more digits, and
// optionally a point followed by one or more digits. No blanks are allowed, so "+3" passes while
// "1." and ".5" fail.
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
