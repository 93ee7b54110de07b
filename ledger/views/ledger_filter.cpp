#include "ledger/views/ledger_filter.h"

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_pass.h"
#include "ledger/book/ledger_texts.h"
#include "platform/engine/conversions.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"

#include <QCoreApplication>

#include <algorithm>
#include <string_view>

namespace {

bool containsKeyword(const LedgerEntry& entry, const QString& keyword) {
    // Qt folds the case of Latin letters (and other scripts' cases) and leaves Chinese as it is.
    // A keyword without any cased letter (Chinese, digits, a date) needs no folding, which is
    // several times faster over a large ledger.
    const bool cased = std::any_of(keyword.cbegin(), keyword.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
    const Qt::CaseSensitivity sensitivity = cased ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString* text : {&entry.reason, &entry.remark, &entry.date, &entry.amount})
        if (text->contains(keyword, sensitivity))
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

TreeCategoryScope::TreeCategoryScope(const LedgerSetup& setup, const CategoryResolver& rules, qint64 category)
    : m_ruleList(rules.rules()), m_rules(rules), m_category(category) {
    for (const Category& c : setup.categories) {
        m_known.insert(c.id);
        if (category != 0 && (c.id == category || c.parent == category))
            m_takes.insert(c.id);
    }
    const Category* chosen = setup.category(category);
    m_exists = category == 0 || chosen;
    if (category == 0)
        m_label = ShownWord(QString::fromUtf8("未分类"));
    else if (chosen)
        m_label =
            (chosen->kind == CategoryKind::Income ? QCoreApplication::translate("LedgerFilter", "收入：%1")
                                                  : QCoreApplication::translate("LedgerFilter", "支出：%1"))
                .arg(setup.shownPath(category));
}

bool TreeCategoryScope::takes(const LedgerEntry& entry) const {
    // 不计收支 and the like have no category, not even 未分类.
    if (!KindOfEntry(entry))
        return false;
    const qint64 found = m_rules.categoryOf(entry);
    if (m_category == 0)
        return !m_known.contains(found);
    return m_takes.contains(found);
}

bool operator==(const LedgerFilter& a, const LedgerFilter& b) {
    return a.keyword == b.keyword && a.category == b.category && a.fromDate == b.fromDate && a.toDate == b.toDate &&
           a.minAmount == b.minAmount && a.maxAmount == b.maxAmount && a.treeCategory == b.treeCategory;
}

bool ChooseTreeCategory(LedgerFilter& filter, const Ledger& ledger, std::optional<qint64> category) {
    filter.treeCategory.reset();
    filter.treeScope.reset();
    if (!category)
        return true;
    auto scope = std::make_shared<const TreeCategoryScope>(ledger.setup(), ledger.categories(), *category);
    if (!scope->exists())
        return false;
    filter.treeCategory = category;
    filter.treeScope = std::move(scope);
    return true;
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
    if (!keyword.isEmpty() && !containsKeyword(entry, keyword))
        return false;
    // Last: it asks the rules, the dearest of the tests.
    return !treeCategory || (treeScope && treeScope->takes(entry));
}

namespace {

// The keyword's bytes as the file holds its texts, when a byte search can rule entries out: a
// keyword without cased letters is found exactly, and a text that holds it holds its GB18030
// bytes too (each character has bytes of its own), so an entry whose bytes lack them cannot
// match and is never decoded. Empty when no such shortcut applies.
std::string keywordBytes(const QString& keyword) {
    const bool cased = std::any_of(keyword.cbegin(), keyword.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
    if (keyword.isEmpty() || cased || !conv::isStorableText(keyword))
        return {};
    return conv::textToBytes(keyword).toStdString();
}

bool mayHoldKeyword(const QList<QByteArrayView>& values, std::string_view keyword) {
    for (const LedgerColumn c : {LedgerColumn::Reason, LedgerColumn::Remark, LedgerColumn::Date, LedgerColumn::Amount}) {
        const int i = columnIndex(c);
        if (i < values.size() && std::string_view(values[i].data(), size_t(values[i].size())).find(keyword) !=
                                     std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

bool MatchRecordNumbers(const Ledger& ledger, const LedgerFilter& filter, QList<int>& numbers,
                        const std::atomic<bool>* cancel) {
    numbers.clear();
    const std::string bytes = keywordBytes(filter.keyword);
    if (bytes.empty())
        return ForEachEntry(ledger, true, cancel, [&](int number, const LedgerEntry& entry) {
            if (filter.matches(entry))
                numbers.append(number);
        });
    constexpr int kStride = 1024; // as ForEachEntry: a waiting change gets through soon
    QList<QByteArrayView> values;
    LedgerEntry entry;
    const int count = ledger.count();
    for (int i = 0; i < count; ++i) {
        if (i % kStride == 0 && (ledger.stopRequested() || (cancel && cancel->load(std::memory_order_relaxed))))
            return false;
        const int number = count - i;
        if (!LedgerInternal::engine(ledger).recordValueViews(number, values) || !mayHoldKeyword(values, bytes))
            continue;
        if (ledger.readEntry(number, entry) && filter.matches(entry))
            numbers.append(number);
    }
    return true;
}

QList<int> MatchingRecordNumbers(const Ledger& ledger, const LedgerFilter& filter) {
    QList<int> numbers;
    MatchRecordNumbers(ledger, filter, numbers);
    return numbers;
}
