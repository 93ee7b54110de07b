#pragma once

#include <QString>

inline constexpr char kLongAmountOption[] = "--long-amount";

// A ledger of `records` entries (a copy of the seed) plus one imported expense whose amount is
// "0." followed by 200,000 zeros and "1" (and again with 400,000): start-up, save and delete of
// one checked row. One such amount must not slow the program down for every later start.
// Lines startup_long_amount, save_long_amount, delete_long_amount (the 200,000 zeros) and the
// same names with _400k.
void BenchLongAmount(const QString& work, const QString& seedFolder, const QString& seed, int records);
