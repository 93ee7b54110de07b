#include "ledger/ledger_filter.h"

namespace {

bool containsKeyword(const LedgerEntry& entry, const QString& keyword) {
    // Qt folds the case of Latin letters (and other scripts' cases) and leaves Chinese as it is.
    for (const QString* text : {&entry.reason, &entry.remark, &entry.date, &entry.amount})
        if (text->contains(keyword, Qt::CaseInsensitive))
            return true;
    return false;
}

bool categoryMatches(const LedgerEntry& entry, CategoryChoice choice) {
    switch (choice) {
    case CategoryChoice::All:
        return true;
    case CategoryChoice::Income:
        return entry.isIncome();
    case CategoryChoice::Expense:
        return entry.isExpense();
    case CategoryChoice::Other:
        break;
    }
    return !entry.isIncome() && !entry.isExpense();
}

} // namespace

bool IsNumericAmount(QStringView amountText) {
    QStringView text = amountText.trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return MoneySum::isPlainNumber(text);
}

bool LedgerFilter::isActive() const {
    return *this != LedgerFilter();
}

bool LedgerFilter::matches(const LedgerEntry& entry) const {
    if (!categoryMatches(entry, category))
        return false;
    if (fromDate || toDate) {
        QDate date;
        if (!entry.readDate(date))
            return false;
        if ((fromDate && date < *fromDate) || (toDate && date > *toDate))
            return false;
    }
    if (minAmount || maxAmount) {
        if (!IsNumericAmount(entry.amount))
            return false;
        const MoneySum amount = MoneySum::fromText(entry.amount);
        if ((minAmount && amount < *minAmount) || (maxAmount && *maxAmount < amount))
            return false;
    }
    return keyword.isEmpty() || containsKeyword(entry, keyword);
}
