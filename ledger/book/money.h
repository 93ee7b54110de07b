#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// An exact decimal sum of amount texts. Every typed digit is kept (any number of digits before
// and after the point); rounding happens only when the sum is printed, to two decimals, half
// away from zero. Adding doubles instead can print a different last cent (1.005 as 1.00) and
// cannot be kept exact when rows are added and taken away again.
//
// An amount text is read as the text-to-number conversion reads it: leading blanks skipped, then
// the longest prefix of an optional sign, digits and an optional point followed by digits;
// anything else counts as 0.
class MoneySum {
public:
    MoneySum() = default;
    static MoneySum fromText(QStringView amountText);

    void add(QStringView amountText);
    void subtract(QStringView amountText);
    void add(const MoneySum& other);
    void subtract(const MoneySum& other);
    MoneySum& operator+=(const MoneySum& other) {
        add(other);
        return *this;
    }
    MoneySum& operator-=(const MoneySum& other) {
        subtract(other);
        return *this;
    }
    friend MoneySum operator+(MoneySum a, const MoneySum& b) { return a += b; }
    friend MoneySum operator-(MoneySum a, const MoneySum& b) { return a -= b; }

    bool isZero() const { return sign() == 0; }
    bool isNegative() const { return sign() < 0; }
    // -1, 0 or 1.
    int compare(const MoneySum& other) const;
    friend bool operator==(const MoneySum& a, const MoneySum& b) { return a.compare(b) == 0; }
    friend bool operator<(const MoneySum& a, const MoneySum& b) { return a.compare(b) < 0; }

    // Two decimals, half away from zero: 30.50, 5.00, -25.50, 0.00 (never -0.00).
    QString toText() const;
    // Every kept digit, for tests and diagnostics: "1.005", "-0.1".
    QString exactText() const;
    // Nearest double, for charts only; never for totals.
    double toDouble() const;

    // True when the whole text (no blanks, no other characters) is a plain decimal number:
    // an optional sign, digits, and an optional point with digits.
    static bool isPlainNumber(QStringView text);

private:
    struct Parsed;
    void addParsed(const Parsed& amount, bool negate);
    void addUnits(std::int64_t units);
    void addLimb(int index, std::int64_t value);
    void reach(int lowest, int highest);
    void dropLongIfZero();
    int sign() const;
    // The magnitude in base 10^9 (limbs in [0, 10^9), least significant first, the first one
    // being limb `low`), and whether the sum is below zero.
    std::vector<std::int64_t> magnitude(int& low, bool& negative) const;

    // Nearly every amount has at most 8 digits before the point and 10 after; those are summed
    // here, in units of 10^-10, so they never pay for a long amount elsewhere in the sum.
    std::int64_t m_units = 0;
    // Everything else: limb k weighs 10^(9k) (negative k after the point), stored from limb
    // m_low up. Limbs are signed and only carried once one grows large, so adding an amount
    // touches its own limbs and hardly ever more; the sum is brought to digits when printed.
    std::vector<std::int64_t> m_limbs;
    int m_low = 0;
    std::size_t m_nonZeroLimbs = 0;
    int m_scale = 0; // most digits after the point of anything summed, for exactText
};
