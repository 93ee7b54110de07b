#pragma once

#include <QString>

// An amount as a bill writes it, made into the text the ledger stores.

// No real bill has an amount with more digits than this before or after the point; such a
// number only slows every later sum.
inline constexpr int kImportMaxIntegerDigits = 20;
inline constexpr int kImportMaxFractionDigits = 10;

// Which way the money went, when the amount itself says so: a DR (借) is money out, a CR (贷)
// money in.
enum class AmountDirection { Unsaid, Out, In };

// An amount cell read: the number as written, what it says besides.
struct ImportAmount {
    QString number; // a plain decimal with its sign as written, "12." as "12."
    AmountDirection direction = AmountDirection::Unsaid;
    QString note; // text in brackets after the number that is no currency, when the caller takes one
    // A currency other than the yuan written beside the number ("USD 10.00", "10.00(HKD)"), when the
    // caller takes one: three capital letters. Empty for the yuan and for no currency at all.
    QString currency;
};

// The one reading of an amount every import shares. Dropped: currency signs, 元, blanks, a
// leading plus, commas between thousands, a currency code before or after the number (CNY,
// RMB, 人民币) or in brackets after it ("(CN)", "（CNY）"). Read: a DR/CR (借/贷) before or after
// it, as the direction (never beside a minus). A note in brackets after the number ("131.77
// (已退款89.84)") goes to `note` when `takeNote`, else refuses the amount. Another currency's
// code goes to `currency` when `takeCurrency` (a bank statement's cells), else refuses it. Any
// other letter (an exponent such as 1.5E3 above all) refuses it: kSkipBadAmount;
// kSkipTooManyDigits past the limits below; nullptr when it can be imported.
const char* ReadImportAmount(QStringView raw, ImportAmount& read, bool takeNote = false,
                             bool takeCurrency = false);

// The amount as it will be stored: currency signs, 元, blanks and a leading plus gone, and commas
// (also the full-width ，) where they separate thousands: "¥2,500.00" gives "2500.00". Returns
// why the row cannot be imported (kSkipBadAmount when what is left is not a decimal number or a
// comma stands anywhere else, as in "12,50"; kSkipTooManyDigits past the limits above, leading
// zeros before and trailing zeros after the point not counted), or nullptr when it can. "12."
// counts as a number, as the amount box allows it. A DR (借) becomes a minus, as a table without
// a direction of its own reads a negative amount: money out.
const char* ImportAmountSkipReason(const QString& raw, QString& amount);

// The same, true when the amount can be imported.
bool normaliseAmount(const QString& raw, QString& amount);
