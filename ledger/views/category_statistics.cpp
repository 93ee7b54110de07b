/*
 * Keeps totals per category for the statistics views and keeps them current as entries or rules
 * change. CategoryStatistics holds, for income and for expense apart, one bucket per category id
 * with a total, totals per reason and totals per month, and drops any bucket or line whose count
 * falls to zero. SumStatistics fills it in one pass over the ledger. FollowCategoryChange and
 * FollowRuleChange move single entries in or out, giving false when only a full pass can set the
 * sums right. CategoryTree and CategoryMonths read it against the current setup.
 */
#include "ledger/views/category_statistics.h"

#include "ledger/book/ledger_pass.h"
#include "ledger/book/ledger_texts.h"
#include "platform/engine/conversions.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"

#include <algorithm>

namespace {

void applyReason(ReasonTotals& totals, const LedgerEntry& entry, bool adding) {
    if (adding) {
        totals.amount.add(entry.amount);
        ++totals.count;
    } else {
        totals.amount.subtract(entry.amount);
        --totals.count;
    }
}

void sortRows(QList<CategoryRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const CategoryRow& a, const CategoryRow& b) {
        const int order = a.amount.compare(b.amount);
        if (order != 0)
            return order > 0;
        // Reasons come after the 小类 they stand beside.
        if (a.level != b.level)
            return a.level < b.level;
        return a.label < b.label;
    });
}

void addReasons(CategoryRow& row, const CategoryStatistics::Bucket& bucket) {
    for (auto it = bucket.reasons.cbegin(); it != bucket.reasons.cend(); ++it)
        row.children.append({CategoryRow::Level::Reason, row.category, it.key(), it->amount, it->count, {}});
    row.amount += bucket.total.amount;
    row.count += bucket.total.count;
}

} // namespace

void CategoryStatistics::add(const LedgerEntry& entry, qint64 category) {
    apply(entry, category, true);
}

void CategoryStatistics::remove(const LedgerEntry& entry, qint64 category) {
    apply(entry, category, false);
}

void CategoryStatistics::apply(const LedgerEntry& entry, qint64 category, bool adding) {
    if (!entry.countsInTotals())
        return;
    // Only income and expense reach here, since countsInTotals filtered first; income goes to one
    // table, all else to the expense table.
    auto& buckets = m_buckets[int(entry.isIncome() ? CategoryKind::Income : CategoryKind::Expense)];
    Bucket& bucket = buckets[category];
    applyReason(bucket.total, entry, adding);
    // A reason line is made on first use; removing an entry whose reason has one entry leaves the
    // count at 0, and the line is dropped below.
    ReasonTotals& reason = bucket.reasons[entry.reason];
    applyReason(reason, entry, adding);
    if (reason.count <= 0)
        bucket.reasons.remove(entry.reason);
    QDate date;
    if (entry.readDate(date)) {
        // Year Y and month M give Y * 100 + M, so keys sort by year, then month; an entry whose
        // date cannot be read counts in the total and reasons but in no month.
        const int key = date.year() * 100 + date.month();
        ReasonTotals& month = bucket.months[key];
        applyReason(month, entry, adding);
        if (month.count <= 0)
            bucket.months.erase(key);
    }
    // A category that lost its last entry is back to exact zero; it leaves the table.
    if (bucket.total.count <= 0)
        buckets.remove(category);
}

bool operator==(const CategoryStatistics& a, const CategoryStatistics& b) {
    // Buckets are hash maps, so equality looks each key up in the other side rather than walking
    // both in order; dropping emptied buckets is what lets an add followed by a remove compare
    // equal to never adding.
    const auto same = [](const CategoryStatistics::Bucket& x, const CategoryStatistics::Bucket& y) {
        return x.total == y.total && x.reasons == y.reasons && x.months == y.months;
    };
    for (int kind = 0; kind < 2; ++kind) {
        const auto& left = a.m_buckets[kind];
        const auto& right = b.m_buckets[kind];
        if (left.size() != right.size())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            const auto other = right.constFind(it.key());
            if (other == right.cend() || !same(*it, *other))
                return false;
        }
    }
    return true;
}

QList<CategoryRow> CategoryTree(const CategoryStatistics& stats, const LedgerSetup& setup, CategoryKind kind) {
    QList<CategoryRow> tops;
    QHash<qint64, qsizetype> topAt;
    // Rows are found by index through topAt and fetched anew on each call, so a reference is never
    // held across an append to tops.
    const auto topRow = [&](qint64 id, const QString& label) -> CategoryRow& {
        auto it = topAt.constFind(id);
        if (it == topAt.cend()) {
            it = topAt.insert(id, tops.size());
            tops.append({CategoryRow::Level::Top, id, label, {}, 0, {}});
        }
        return tops[*it];
    };
    const auto& buckets = stats.buckets(kind);
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        const Category* category = setup.category(it.key());
        // A bucket whose id the setup no longer knows, or that now has the other kind, goes under
        // the 未分类 row with id 0.
        if (!category || category->kind != kind) {
            addReasons(topRow(0, ShownWord(QString::fromUtf8("未分类"))), *it);
            continue;
        }
        const Category* top = category->parent == 0 ? category : setup.category(category->parent);
        // A 小类 whose 大类 is gone stands as a top row of its own.
        if (!top) {
            addReasons(topRow(category->id, ShownCategoryName(*category)), *it);
            continue;
        }
        CategoryRow& row = topRow(top->id, ShownCategoryName(*top));
        if (top == category) {
            addReasons(row, *it);
            continue;
        }
        // A 小类 row gets its reasons sorted and its sums added to its 大类 row; a 大类's own reasons
        // sit directly under the top row.
        CategoryRow sub{CategoryRow::Level::Sub, category->id, ShownCategoryName(*category), {}, 0, {}};
        addReasons(sub, *it);
        sortRows(sub.children);
        row.amount += sub.amount;
        row.count += sub.count;
        row.children.append(std::move(sub));
    }
    for (CategoryRow& row : tops)
        sortRows(row.children);
    sortRows(tops);
    return tops;
}

std::map<int, MoneySum> CategoryMonths(const CategoryStatistics& stats, const LedgerSetup& setup, CategoryKind kind,
                                        qint64 category) {
    std::map<int, MoneySum> months;
    const auto& buckets = stats.buckets(kind);
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        const Category* own = setup.category(it.key());
        const bool known = own && own->kind == kind;
        // Category 0 takes exactly the buckets CategoryTree shows as 未分类; otherwise the category
        // itself and, one level down, its 小类.
        const bool takes = category == 0 ? !known : known && (own->id == category || own->parent == category);
        if (!takes)
            continue;
        for (const auto& [key, month] : it->months)
            months[key] += month.amount;
    }
    return months;
}

bool SumStatistics(const Ledger& ledger, const StatSelection& selection, LedgerStatistics& out,
                   CategoryStatistics& byCategory, const std::atomic<bool>* cancel) {
    out = LedgerStatistics();
    byCategory = CategoryStatistics();
    const CategoryResolver& rules = ledger.categories();
    return ForEachEntry(ledger, false, cancel, [&](int, const LedgerEntry& entry) {
        // Both tables are reset first, and each counted entry goes into both, so the two always
        // describe the same entries.
        if (!entry.countsInTotals() || !selection.includes(entry))
            return;
        out.add(entry);
        byCategory.add(entry, rules.categoryOf(entry));
    });
}

namespace {

bool hasCasedLetter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isUpper() || c.isLower(); });
}

// The texts of the rules in one list and not, exactly alike, in the other, as the file's bytes;
// false when one of them cannot be looked for by its bytes.
bool changedTexts(const QList<CategoryRule>& before, const QList<CategoryRule>& now, QList<QByteArray>& texts) {
    const auto collect = [&](const QList<CategoryRule>& from, const QList<CategoryRule>& other) {
        for (const CategoryRule& rule : from) {
            if (other.contains(rule) || rule.text.isEmpty())
                continue;
            // Bytes are matched exactly, so a text with upper or lower case letters, or one the
            // file cannot store, stops the search and false is returned.
            if (hasCasedLetter(rule.text) || !conv::isStorableText(rule.text))
                return false;
            texts.append(conv::textToBytes(rule.text));
        }
        return true;
    };
    // A rule added, dropped or edited puts its text in the list, since entries matching either the
    // old or the new text may move.
    return collect(before, now) && collect(now, before);
}

} // namespace

bool EntriesTouchedByRuleChange(const Ledger& ledger, const QList<CategoryRule>& before, QList<int>& numbers) {
    numbers.clear();
    QList<QByteArray> texts;
    if (!changedTexts(before, ledger.categories().rules(), texts))
        return false;
    // Unchanged rule texts: no entry can change category.
    if (texts.isEmpty())
        return true;
    const int reason = columnIndex(LedgerColumn::Reason);
    const int remark = columnIndex(LedgerColumn::Remark);
    QList<QByteArrayView> values;
    const int count = ledger.count();
    for (int number = 1; number <= count; ++number) {
        // A record that cannot be read is passed over, not counted as touched.
        if (!LedgerInternal::engine(ledger).recordValueViews(number, values))
            continue;
        const QByteArrayView reasonBytes = values.value(reason);
        const QByteArrayView remarkBytes = values.value(remark);
        if (std::any_of(texts.cbegin(), texts.cend(), [&](const QByteArray& text) {
                // Any entry holding a changed text in its reason or remark is listed; the list may
                // hold entries whose category stays the same, which the caller filters.
                return reasonBytes.contains(text) || remarkBytes.contains(text);
            }))
            numbers.append(number);
    }
    return true;
}

bool FollowRuleChange(CategoryStatistics& stats, const Ledger& ledger, const QList<CategoryRule>& before,
                      const StatSelection& selection) {
    QList<int> touched;
    if (!EntriesTouchedByRuleChange(ledger, before, touched))
        return false;
    // A resolver built from the old rules gives each entry's category before the change, so the
    // exact sums it held can be taken back out.
    const CategoryResolver old(before);
    const CategoryResolver& now = ledger.categories();
    LedgerEntry entry;
    for (const int number : touched) {
        if (!ledger.readEntry(number, entry) || !entry.countsInTotals() || !selection.includes(entry))
            continue;
        const qint64 was = old.categoryOf(entry);
        const qint64 is = now.categoryOf(entry);
        if (was == is)
            continue;
        stats.remove(entry, was);
        stats.add(entry, is);
    }
    return true;
}

bool FollowCategoryChange(CategoryStatistics& stats, const LedgerChange& change, const StatSelection& selection,
                          const CategoryResolver& rules) {
    // Places of categories are read when the tree is made; the rules move sums, and so do the
    // names (a reason named as a category, the built-in lines of a renamed default).
    if (change.kind == LedgerChange::Kind::SetupChanged)
        return !(change.setupParts & (SetupRules | SetupCategories));
    // Each added or dropped entry goes in or out under the category the current rules give it.
    return TakeChangedEntries(change, [&](const LedgerEntry& entry, bool adding) {
        if (!entry.countsInTotals() || !selection.includes(entry))
            return;
        if (adding)
            stats.add(entry, rules.categoryOf(entry));
        else
            stats.remove(entry, rules.categoryOf(entry));
    });
}
