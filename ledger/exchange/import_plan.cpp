#include "ledger/exchange/import_plan.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/exchange/bill_categories.h"
#include "ledger/exchange/payment_source.h"
#include "ledger/exchange/statement_import.h"

#include <QCoreApplication>
#include <QHash>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A refund pairs with a purchase of the same file; skipped purchases (closed orders) count.
bool isPurchase(const ImportRow& row) {
    return (row.meaning == RowMeaning::Entry && row.entry.isExpense()) ||
           (row.meaning == RowMeaning::NotPaid && !row.entry.amount.isEmpty());
}

struct Purchase {
    int row = 0;      // index into the rows read
    MoneySum left;    // what is not refunded yet
    QList<int> refunds;
    QList<std::pair<int, int>> places; // (list, position) in each candidate list it is in
};

// The purchases under one key (an order number, a merchant's number, a counterparty), in time
// order, over a tree that holds in each node the purchase with the most left below it: the
// latest purchase before a time with enough left is found in logarithmic time, however many
// refunds find none.
struct Candidates {
    std::vector<int> items; // purchases, in time order
    std::vector<int> most;  // the tree: node 1 the root, leaves from `width`; -1 for none
    size_t width = 1;
};

// The purchases a refund may pair with, looked up by the signals in their order.
class PurchaseIndex {
public:
    explicit PurchaseIndex(const QList<ImportRow>& rows) : m_rows(rows) {
        // Only purchases some refund could name are indexed: a bill has few refunds.
        QSet<QString> merchants;
        QSet<QString> parties;
        std::vector<QString> orders;
        for (const ImportRow& row : rows) {
            if (row.meaning != RowMeaning::Refund)
                continue;
            if (!row.merchantNumber.isEmpty())
                merchants.insert(row.merchantNumber);
            if (!row.counterparty.isEmpty())
                parties.insert(partyKey(row));
            if (!row.orderNumber.isEmpty())
                orders.push_back(row.orderNumber);
        }
        std::sort(orders.begin(), orders.end());
        // True when some refund's order number begins with this one (they sort right after it).
        const auto namedByARefund = [&](const QString& order) {
            const auto at = std::lower_bound(orders.begin(), orders.end(), order);
            return at != orders.end() && at->startsWith(order);
        };
        for (int r = 0; r < rows.size(); ++r) {
            if (!isPurchase(rows[r]))
                continue;
            const ImportRow& row = rows[r];
            const bool byOrder = !row.orderNumber.isEmpty() && namedByARefund(row.orderNumber);
            const bool byMerchant = !row.merchantNumber.isEmpty() && merchants.contains(row.merchantNumber);
            const bool byParty = !row.counterparty.isEmpty() && parties.contains(partyKey(row));
            if (!byOrder && !byMerchant && !byParty)
                continue;
            const int p = int(m_purchases.size());
            m_purchases.push_back({r, MoneySum::fromText(row.entry.amount), {}, {}});
            if (byOrder)
                listFor(m_byOrder, row.orderNumber).items.push_back(p);
            if (byMerchant)
                listFor(m_byMerchant, row.merchantNumber).items.push_back(p);
            if (byParty)
                listFor(m_byParty, partyKey(row)).items.push_back(p);
        }
        for (size_t l = 0; l < m_lists.size(); ++l)
            build(int(l));
    }

    // The purchase the refund pairs with, or -1: by order numbers first, then by counterparty
    // (and goods, where the kind compares them).
    int pair(const ImportRow& refund) {
        const MoneySum amount = MoneySum::fromText(refund.entry.amount);
        int found = -1;
        // 支付宝 gives a refund the purchase's order number followed by its own suffix; the
        // longest such number is the purchase's. Order numbers are capped when read, so this
        // stays short.
        for (qsizetype n = refund.orderNumber.size(); n > 0 && found < 0; --n)
            found = latestFitting(m_byOrder.value(refund.orderNumber.left(n), -1), refund, amount);
        if (found < 0 && !refund.merchantNumber.isEmpty())
            found = latestFitting(m_byMerchant.value(refund.merchantNumber, -1), refund, amount);
        if (found < 0 && !refund.counterparty.isEmpty())
            found = latestFitting(m_byParty.value(partyKey(refund), -1), refund, amount);
        if (found >= 0) {
            m_purchases[size_t(found)].left -= amount;
            m_purchases[size_t(found)].refunds.append(int(&refund - m_rows.constData()));
            for (const auto& [list, position] : std::as_const(m_purchases[size_t(found)].places))
                update(list, position);
        }
        return found;
    }
    const std::vector<Purchase>& purchases() const { return m_purchases; }

private:
    static QString partyKey(const ImportRow& row) { return row.counterparty + QChar(u'\x1f') + row.goods; }
    const QString& time(int p) const { return m_rows[m_purchases[size_t(p)].row].time; }
    const MoneySum& left(int p) const { return m_purchases[size_t(p)].left; }
    int better(int a, int b) const { return a < 0 ? b : b < 0 ? a : left(b) < left(a) ? a : b; }

    Candidates& listFor(QHash<QString, int>& lists, const QString& key) {
        auto found = lists.constFind(key);
        if (found == lists.cend()) {
            found = lists.insert(key, int(m_lists.size()));
            m_lists.emplace_back();
        }
        return m_lists[size_t(*found)];
    }

    void build(int l) {
        Candidates& list = m_lists[size_t(l)];
        std::stable_sort(list.items.begin(), list.items.end(), [this](int a, int b) { return time(a) < time(b); });
        while (list.width < list.items.size())
            list.width *= 2;
        list.most.assign(2 * list.width, -1);
        for (size_t i = 0; i < list.items.size(); ++i) {
            list.most[list.width + i] = list.items[i];
            m_purchases[size_t(list.items[i])].places.append({l, int(i)});
        }
        for (size_t node = list.width - 1; node > 0; --node)
            list.most[node] = better(list.most[2 * node], list.most[2 * node + 1]);
    }

    // After a purchase's `left` went down: the nodes above it again.
    void update(int l, int position) {
        Candidates& list = m_lists[size_t(l)];
        for (size_t node = (list.width + size_t(position)) / 2; node > 0; node /= 2)
            list.most[node] = better(list.most[2 * node], list.most[2 * node + 1]);
    }

    // The last position before `end` under `node` (covering [from, from + size)) whose purchase
    // has at least `amount` left, or -1. Subtrees without enough are passed over whole.
    int lastFitting(const Candidates& list, size_t node, size_t from, size_t size, size_t end,
                    const MoneySum& amount) const {
        if (from >= end || list.most[node] < 0 || left(list.most[node]) < amount)
            return -1;
        if (size == 1)
            return int(from);
        const size_t half = size / 2;
        const int right = lastFitting(list, 2 * node + 1, from + half, half, end, amount);
        return right >= 0 ? right : lastFitting(list, 2 * node, from, half, end, amount);
    }

    // Among the candidates dated on or before the refund with enough left, the latest.
    int latestFitting(int l, const ImportRow& refund, const MoneySum& amount) const {
        if (l < 0)
            return -1;
        const Candidates& list = m_lists[size_t(l)];
        const auto end = std::upper_bound(list.items.begin(), list.items.end(), refund.time,
                                          [this](const QString& t, int p) { return t < time(p); });
        const int at = lastFitting(list, 1, 0, list.width, size_t(end - list.items.begin()), amount);
        return at < 0 ? -1 : list.items[size_t(at)];
    }

    const QList<ImportRow>& m_rows;
    std::vector<Purchase> m_purchases;
    std::vector<Candidates> m_lists;
    QHash<QString, int> m_byOrder; // key → index into m_lists
    QHash<QString, int> m_byMerchant;
    QHash<QString, int> m_byParty;
};

// Refunds taken off their purchases; what is left of each purchase becomes its amount.
void pairRefunds(const QList<ImportRow>& rows, QList<PlannedRow>& planned) {
    PurchaseIndex index(rows);
    QList<int> refunds;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].meaning == RowMeaning::Refund)
            refunds.append(r);
    // Earlier refunds take from a purchase first.
    std::stable_sort(refunds.begin(), refunds.end(),
                     [&](int a, int b) { return rows[a].time < rows[b].time; });
    for (const int r : refunds) {
        if (index.pair(rows[r]) >= 0)
            continue;
        PlannedRow& row = planned[r];
        row.group = ImportGroup::UnpairedRefund;
        row.entry.category = QString::fromUtf8(kExpense);
        row.entry.amount = (MoneySum() - MoneySum::fromText(rows[r].entry.amount)).toText();
        row.reason = QCoreApplication::translate("ImportPlan", "原购买不在本文件，记为负的支出");
    }
    for (const Purchase& purchase : index.purchases()) {
        if (purchase.refunds.isEmpty())
            continue;
        PlannedRow& bought = planned[purchase.row];
        for (const int r : purchase.refunds) {
            planned[r].group = ImportGroup::RefundNetted;
            planned[r].reason =
                QCoreApplication::translate("ImportPlan", "已从第 %1 行的购买中扣除").arg(bought.line);
            bought.refundLines.append(planned[r].line);
        }
        if (bought.group != ImportGroup::Import)
            continue; // a closed order absorbs its refunds and stays skipped
        if (purchase.left.isZero()) {
            bought.group = ImportGroup::RefundNetted;
            bought.reason = QCoreApplication::translate("ImportPlan", "已全额退款");
        } else {
            QStringList lines;
            for (const int line : bought.refundLines)
                lines.append(QString::number(line));
            bought.reason =
                QCoreApplication::translate("ImportPlan", "原 %1，已减去第 %2 行的退款")
                    .arg(bought.entry.amount,
                         lines.join(QCoreApplication::translate("ImportPlan", "、", "between line numbers")));
            bought.entry.amount = purchase.left.toText();
        }
    }
}

ImportGroup groupOf(const ImportRow& row) {
    switch (row.meaning) {
    case RowMeaning::Entry:
        return ImportGroup::Import;
    case RowMeaning::Refund:
        return ImportGroup::RefundNetted; // settled by pairRefunds
    case RowMeaning::Neutral:
        return ImportGroup::Neutral;
    case RowMeaning::NotPaid:
        return ImportGroup::NotPaid;
    case RowMeaning::Refunded:
        return ImportGroup::RefundNetted;
    case RowMeaning::Foreign:
        return ImportGroup::Foreign;
    case RowMeaning::Total:
    case RowMeaning::Unreadable:
        break;
    }
    return ImportGroup::Unreadable;
}

bool mayBeStored(ImportGroup group) {
    return group == ImportGroup::Import || group == ImportGroup::UnpairedRefund || group == ImportGroup::Neutral;
}

size_t entryHash(const LedgerEntry& e) {
    size_t hash = 0;
    for (const EntryField& field : EntryFields())
        hash = qHashMulti(hash, e.*field.text);
    return hash;
}

// An index of the ledger by a hash of some of each entry's texts: sorted (hash, position) pairs,
// a few bytes an entry however large the ledger.
struct HashIndex {
    std::vector<std::pair<size_t, int>> items;

    template <typename Key>
    void build(const QList<LedgerEntry>& existing, const std::vector<bool>& skip, Key key) {
        items.reserve(size_t(existing.size()));
        for (int i = 0; i < existing.size(); ++i)
            if (skip.empty() || !skip[size_t(i)])
                if (const size_t h = key(existing[i]); h != 0)
                    items.push_back({h, i});
        std::sort(items.begin(), items.end());
    }
    // The first entry with this hash that is not used yet and passes `same`, or -1.
    template <typename Same>
    int take(size_t hash, std::vector<bool>& used, Same same) const {
        auto it = std::lower_bound(items.begin(), items.end(), std::pair<size_t, int>(hash, -1));
        for (; it != items.end() && it->first == hash; ++it)
            if (!used[size_t(it->second)] && same(it->second)) {
                used[size_t(it->second)] = true;
                return it->second;
            }
        return -1;
    }
};

// Whether a row may be the same payment as an existing entry by where each came from.
struct SourceCheck {
    const QStringList& sources; // parallel to the existing entries, or shorter

    bool allows(const PlannedRow& row, int entry) const {
        return entry >= sources.size() || MayBeSamePayment(row.source, row.paymentMethod, sources[entry]);
    }
};

// Rows equal in all five texts to an existing entry of a source that may have recorded the same
// payment; each entry stands against one row. Returns which existing entries were matched so.
std::vector<bool> markExactDuplicates(QList<PlannedRow>& planned, const QList<LedgerEntry>& existing,
                                      const SourceCheck& sources) {
    std::vector<bool> used(size_t(existing.size()), false);
    HashIndex index;
    index.build(existing, {}, [](const LedgerEntry& e) { return entryHash(e) | 1; });
    for (PlannedRow& row : planned) {
        if (!mayBeStored(row.group))
            continue;
        if (index.take(entryHash(row.entry) | 1, used,
                       [&](int i) { return existing[i] == row.entry && sources.allows(row, i); }) < 0)
            continue;
        row.origin = row.group;
        row.group = ImportGroup::Duplicate;
        row.reason = LedgerText(kSkipDuplicate);
    }
    return used;
}

// The amount as a number, whatever its spelling: 2500, 2500.00 and 2,500.00 give one key.
QString amountKey(const QString& amount) {
    if (!MoneySum::isPlainNumber(amount)) {
        const QString digits = MoneySum::fromText(amount).exactText();
        return MoneySum::isPlainNumber(digits) ? amountKey(digits) : digits;
    }
    QStringView v(amount);
    const bool negative = v.startsWith(u'-');
    if (negative || v.startsWith(u'+'))
        v = v.mid(1);
    const qsizetype point = v.indexOf(u'.');
    QStringView whole = point < 0 ? v : v.left(point);
    QStringView fraction = point < 0 ? QStringView() : v.mid(point + 1);
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString key;
    if (negative && !(fraction.isEmpty() && (whole.isEmpty() || whole == u"0")))
        key += u'-';
    key += whole.isEmpty() ? QStringView(u"0") : whole;
    if (!fraction.isEmpty()) {
        key += u'.';
        key += fraction;
    }
    return key;
}

// Same category and amount as a number: the entries a row may be a likely duplicate of.
QString likelyKey(const LedgerEntry& e) {
    return e.category + QChar(u'\x1f') + amountKey(e.amount);
}

QString describe(const LedgerEntry& e) {
    return ShownEntryTexts(e).join(u' ').trimmed();
}

// The day of an entry, or 0 when its date cannot be read.
qint64 dayOf(const LedgerEntry& e) {
    QDate date;
    return e.readDate(date) ? date.toJulianDay() : 0;
}

size_t likelyHash(const QString& key, qint64 day) {
    return qHashMulti(0, key, day) | 1;
}

// Rows with an existing entry of the same category and amount at most 3 days away, from a
// source that may have recorded the same payment (a 支付宝 row is never a 微信 entry). One to
// one, the nearest date first: every row looks 0 days away, then 1, 2 and 3. The entries are
// indexed by category, amount and day, so each row costs a few lookups.
void markLikelyDuplicates(QList<PlannedRow>& planned, const QList<LedgerEntry>& existing,
                          std::vector<bool>& used, const SourceCheck& sources) {
    constexpr int kDaysApart = 3;
    std::vector<qint64> days(size_t(existing.size()), 0);
    HashIndex index;
    index.build(existing, used, [&](const LedgerEntry& e) {
        const qint64 day = dayOf(e);
        days[size_t(&e - existing.constData())] = day;
        return day == 0 ? size_t(0) : likelyHash(likelyKey(e), day);
    });
    if (index.items.empty())
        return;
    struct Candidate {
        int row;
        qint64 day;
        QString key;
    };
    std::vector<Candidate> candidates;
    for (int r = 0; r < planned.size(); ++r)
        if (mayBeStored(planned[r].group))
            if (const qint64 day = dayOf(planned[r].entry); day != 0)
                candidates.push_back({r, day, likelyKey(planned[r].entry)});
    for (int apart = 0; apart <= kDaysApart; ++apart) {
        for (const Candidate& c : candidates) {
            PlannedRow& row = planned[c.row];
            for (const int side : {-1, 1}) {
                if (row.group == ImportGroup::LikelyDuplicate)
                    break;
                const qint64 day = c.day + side * apart;
                const int match = index.take(likelyHash(c.key, day), used, [&](int i) {
                    return days[size_t(i)] == day && likelyKey(existing[i]) == c.key &&
                           sources.allows(row, i);
                });
                if (match < 0)
                    continue;
                row.matchedEntry = match;
                row.origin = row.group;
                row.group = ImportGroup::LikelyDuplicate;
                row.reason = QCoreApplication::translate("ImportPlan", "可能与已有账目重复：%1")
                                 .arg(describe(existing[match]));
            }
        }
    }
}

// The file's summary parts the rows can be counted for, by the 收/支 text they stand for.
QString directionOfPart(const QString& part) {
    if (part == QString::fromUtf8("中性交易"))
        return QStringLiteral("/");
    if (part == QString::fromUtf8(kIncome) || part == QString::fromUtf8(kExpense) ||
        part == QString::fromUtf8("不计收支"))
        return part;
    return QString();
}

// What the rows read give for each part of the file's own summary, and the rows whose shape
// differs from the header's: a row lost or split by reading must not go unnoticed.
void checkAgainstSummary(const ImportSource& source, const QList<ImportRow>& rows, ImportPlan& plan) {
    // The rows a file's row brought beside itself (a fee) have no row of the file of their own.
    for (qsizetype r = 0, f = 0; r < rows.size() && f < source.rows.size(); ++r) {
        if (rows[r].derived)
            continue;
        const bool transaction = rows[r].meaning != RowMeaning::Total;
        if (transaction && (source.rows[f].fields.size() != source.header.size() ||
                            rows[r].meaning == RowMeaning::Unreadable))
            plan.oddLines.append(rows[r].line);
        ++f;
    }
    for (const BillSummary::Part& part : plan.summary.parts) {
        const QString direction = directionOfPart(part.name);
        BillSummary::Part read{part.name, direction.isEmpty() ? -1 : 0, {}};
        for (const ImportRow& row : rows) {
            if (direction.isEmpty() || row.meaning == RowMeaning::Total || row.derived ||
                row.direction != direction)
                continue;
            ++read.count;
            read.amount.add(row.writtenAmount.isEmpty() ? row.entry.amount : row.writtenAmount);
        }
        plan.readParts.append(read);
    }
}

bool chosen(ImportGroup group, const ImportChoices& choices) {
    switch (group) {
    case ImportGroup::Import:
        return true;
    case ImportGroup::UnpairedRefund:
        return choices.unpairedRefunds;
    case ImportGroup::Neutral:
        return choices.neutral;
    default:
        return false;
    }
}

// Why a row is not imported, as one line: the group and, where it says more, the row's reason.
QString skipReason(const PlannedRow& row) {
    const QString group = ImportGroupName(row.group);
    if (row.reason.isEmpty())
        return group;
    switch (row.group) {
    case ImportGroup::NotPaid:
    case ImportGroup::RefundNetted:
    case ImportGroup::UnpairedRefund:
    case ImportGroup::Neutral:
        return QCoreApplication::translate("ImportPlan", "%1：%2").arg(group, row.reason);
    default:
        return row.reason; // these say what they are already
    }
}

} // namespace

QString ImportGroupName(ImportGroup group) {
    static const char* const names[kImportGroupCount] = {
        QT_TRANSLATE_NOOP("ImportPlan", "将导入"),
        QT_TRANSLATE_NOOP("ImportPlan", "已关闭/失败"),
        QT_TRANSLATE_NOOP("ImportPlan", "退款已抵扣"),
        QT_TRANSLATE_NOOP("ImportPlan", "退款（原购买不在本文件）"),
        QT_TRANSLATE_NOOP("ImportPlan", "不计收支"),
        QT_TRANSLATE_NOOP("ImportPlan", "重复"),
        QT_TRANSLATE_NOOP("ImportPlan", "可能重复"),
        QT_TRANSLATE_NOOP("ImportPlan", "无法读取"),
        QT_TRANSLATE_NOOP("ImportPlan", "外币，未导入"),
    };
    return QCoreApplication::translate("ImportPlan", names[int(group)]);
}

ImportOptions DefaultImportOptions(const ImportSource& source) {
    ImportOptions options;
    options.mapping = DetectMapping(source.header);
    return options;
}

ImportPlan PlanImport(const ImportSource& source, const ImportOptions& options,
                      const QList<LedgerEntry>& existing) {
    ImportPlan plan;
    plan.kind = options.plainTable ? ImportKind::Plain : options.kind.value_or(RecogniseKind(source));
    const ImportKindRules* rules = RulesForKind(plan.kind);
    QList<ImportRow> rows = rules ? rules->interpret(source) : ReadMappedRows(source, options.mapping);
    if (rules && rules->summary)
        plan.summary = rules->summary(source);
    if (plan.kind == ImportKind::BankDebit || plan.kind == ImportKind::BankCredit) {
        const statement::HeaderBlock block = ReadStatementHeaderBlock(source);
        plan.holderName = block.holderName;
        plan.cardDigits = block.cardDigits;
    }

    plan.setup = options.setup;
    const QString from = ImportSourceName(plan.kind, source);
    plan.rows.reserve(rows.size());
    QHash<QString, int> billCategories;
    for (const ImportRow& row : rows) {
        PlannedRow planned;
        planned.line = row.line;
        // Only a paid entry speaks for its reason: a refund's reason is its purchase's.
        if (row.meaning == RowMeaning::Entry && !row.billCategory.isEmpty()) {
            const auto found = billCategories.constFind(row.billCategory);
            planned.billCategory = found != billCategories.cend() ? *found : int(plan.billCategories.size());
            if (found == billCategories.cend()) {
                billCategories.insert(row.billCategory, planned.billCategory);
                plan.billCategories.append(row.billCategory);
            }
        }
        planned.group = row.meaning == RowMeaning::Total ? ImportGroup::Unreadable : groupOf(row);
        planned.entry = row.entry;
        planned.offBalance = row.offBalance;
        planned.source = from;
        planned.paymentMethod = row.paymentMethod;
        if (row.offBalance)
            plan.offBalanceLines.append(row.line);
        planned.misread = row.misread;
        if (row.misread)
            plan.misreadLines.append(row.line);
        planned.reason = row.meaning == RowMeaning::NotPaid ? row.status : row.note;
        if (row.meaning == RowMeaning::Refunded)
            planned.reason = QCoreApplication::translate("ImportPlan", "已全额退款");
        plan.rows.append(std::move(planned));
    }
    pairRefunds(rows, plan.rows);
    checkAgainstSummary(source, rows, plan);
    // Closing lines of the file are no transactions: they are left out once pairing is done.
    qsizetype kept = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].meaning != RowMeaning::Total)
            plan.rows[kept++] = std::move(plan.rows[r]);
        plan.rowsRead += rows[r].meaning != RowMeaning::Total && !rows[r].derived;
    }
    plan.rows.resize(kept);
    rows = QList<ImportRow>(); // what the rows said is in plan.rows now; the memory goes back

    plan.existingSources = options.existingSources;
    const SourceCheck sources{options.existingSources};
    std::vector<bool> used = markExactDuplicates(plan.rows, existing, sources);
    // A plain table keeps the generic rules: only rows equal in every text are duplicates.
    if (plan.kind != ImportKind::Plain)
        markLikelyDuplicates(plan.rows, existing, used, sources);
    ApplyChoices(plan, options.choices);
    return plan;
}

ImportPlan PlanImport(const ImportSource& source, const ImportMapping& mapping,
                      const QList<LedgerEntry>& existing) {
    ImportOptions options;
    options.plainTable = true;
    options.mapping = mapping;
    return PlanImport(source, options, existing);
}

void ApplyChoices(ImportPlan& plan, const ImportChoices& choices) {
    plan.choices = choices;
    plan.accepted.clear();
    plan.acceptedLines.clear();
    plan.acceptedSources.clear();
    plan.skipped.clear();
    plan.income = MoneySum();
    plan.expense = MoneySum();
    plan.accepted.reserve(plan.rows.size());
    plan.acceptedLines.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows) {
        if (!IsChosenRow(row, choices)) {
            plan.skipped.append({row.line, skipReason(row)});
            continue;
        }
        if (row.entry.countsInTotals())
            (row.entry.isIncome() ? plan.income : plan.expense).add(row.entry.amount);
        plan.accepted.append(row.entry);
        plan.acceptedLines.append(row.line);
        plan.acceptedSources.append(row.source);
    }
    plan.newRules = plan.setup ? RulesFromBill(plan, *plan.setup) : QList<CategoryRule>();
}

int RowsInGroup(const ImportPlan& plan, ImportGroup group) {
    return int(std::count_if(plan.rows.cbegin(), plan.rows.cend(),
                             [group](const PlannedRow& r) { return r.group == group; }));
}

QString ForeignRowsNote(const ImportPlan& plan) {
    const int foreign = RowsInGroup(plan, ImportGroup::Foreign);
    return foreign == 0 ? QString()
                        : QCoreApplication::translate("ImportPlan", "另有 %n 条外币记录未导入。", nullptr, foreign);
}

bool IsChosenRow(const PlannedRow& row, const ImportChoices& choices) {
    return chosen(row.group, choices) ||
           (row.group == ImportGroup::LikelyDuplicate && choices.likelyDuplicates && chosen(row.origin, choices));
}

int SkippedDuplicateCount(const ImportPlan& plan) {
    int count = 0;
    for (const PlannedRow& row : plan.rows)
        count += (row.group == ImportGroup::Duplicate || row.group == ImportGroup::LikelyDuplicate) &&
                 !IsChosenRow(row, plan.choices);
    return count;
}
