#pragma once

#include "ledger/book/ledger_entry.h"

#include <QLocale>

#include <cstddef>
#include <functional>
#include <vector>

class Ledger;

// An order of the list other than the described one (newest entry first): by one column's value
// as the program reads it. Dates by the date they read as, an unreadable one before every
// readable one; amounts by their value as the totals read them; other texts in the order of the
// given language (pinyin for Chinese). Equal values keep the described order, in either
// direction. The order is a view: it changes neither the file nor the record numbers.
struct LedgerOrder {
    LedgerColumn column = LedgerColumn::Date;
    bool descending = false;
    QLocale language = QLocale(QLocale::Chinese, QLocale::China);
};

// Puts the record numbers in the order. Each value is read once; texts are compared by sort
// keys made once per sort.
void SortRecordNumbers(const Ledger& ledger, std::vector<int>& numbers, const LedgerOrder& order);

// Where a record goes among count rows already in the order (numberAt(i) is row i's record): the
// first row that should come after it.
std::size_t PlaceInOrder(const Ledger& ledger, std::size_t count, const std::function<int(std::size_t)>& numberAt,
                         int number, const LedgerOrder& order);
