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

    bool isZero() const { return m_limbs.empty(); }
    bool isNegative() const { return m_negative; }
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
    void addSigned(bool negative, const std::vector<std::uint32_t>& limbs, int scale);
    void rescale(int scale);
    std::string digits() const; // the magnitude in decimal, no leading zeros ("0" for zero)

    bool m_negative = false;
    int m_scale = 0;                    // digits after the point
    std::vector<std::uint32_t> m_limbs; // magnitude * 10^scale, base 10^9, least significant first
};
