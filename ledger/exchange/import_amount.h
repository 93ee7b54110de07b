#pragma once

#include <QString>

// An amount as a bill writes it, made into the text the ledger stores.

// No real bill has an amount with more digits than this before or after the point; such a
// number only slows every later sum.
inline constexpr int kImportMaxIntegerDigits = 20;
inline constexpr int kImportMaxFractionDigits = 10;

// The amount as it will be stored: currency signs, 元, blanks and a leading plus gone, and commas
// (also the full-width ，) where they separate thousands: "¥2,500.00" gives "2500.00". Returns
// why the row cannot be imported (kSkipBadAmount when what is left is not a decimal number or a
// comma stands anywhere else, as in "12,50"; kSkipTooManyDigits past the limits above, leading
// zeros before and trailing zeros after the point not counted), or nullptr when it can. "12."
// counts as a number, as the amount box allows it.
const char* ImportAmountSkipReason(const QString& raw, QString& amount);

// The same, true when the amount can be imported.
bool normaliseAmount(const QString& raw, QString& amount);
