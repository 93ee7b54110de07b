#include "ledger/import_plan.h"

#include "ledger/ledger_texts.h"

#include <QHash>
#include <QHashFunctions>

#include <algorithm>
#include <unordered_map>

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
};

// The purchases a refund may pair with, looked up by the signals in their order.
class PurchaseIndex {
public:
    explicit PurchaseIndex(const QList<ImportRow>& rows) : m_rows(rows) {
        for (int r = 0; r < rows.size(); ++r) {
            if (!isPurchase(rows[r]))
                continue;
            const int p = int(m_purchases.size());
            m_purchases.push_back({r, MoneySum::fromText(rows[r].entry.amount), {}});
            if (!rows[r].orderNumber.isEmpty())
                m_byOrder[rows[r].orderNumber].append(p);
            if (!rows[r].merchantNumber.isEmpty())
                m_byMerchant[rows[r].merchantNumber].append(p);
            if (!rows[r].counterparty.isEmpty())
                m_byCounterparty[rows[r].counterparty].append(p);
        }
    }

    // The purchase the refund pairs with, or -1: by order numbers first, then by counterparty.
    int pair(const ImportRow& refund) {
        const MoneySum amount = MoneySum::fromText(refund.entry.amount);
        QList<int> byNumber;
        // 支付宝 gives a refund the purchase's order number followed by its own suffix.
        for (qsizetype n = refund.orderNumber.size(); n > 0; --n)
            byNumber += m_byOrder.value(refund.orderNumber.left(n));
        if (!refund.merchantNumber.isEmpty())
            byNumber += m_byMerchant.value(refund.merchantNumber);
        int found = latestFitting(byNumber, refund, amount, false);
        if (found < 0 && !refund.counterparty.isEmpty())
            found = latestFitting(m_byCounterparty.value(refund.counterparty), refund, amount, true);
        if (found >= 0) {
            m_purchases[found].left -= amount;
            m_purchases[found].refunds.append(int(&refund - m_rows.constData()));
        }
        return found;
    }
    const std::vector<Purchase>& purchases() const { return m_purchases; }

private:
    // Among the candidates dated on or before the refund with enough left, the latest.
    int latestFitting(const QList<int>& candidates, const ImportRow& refund, const MoneySum& amount,
                      bool sameGoods) const {
        int best = -1;
        for (const int p : candidates) {
            const ImportRow& row = m_rows[m_purchases[p].row];
            if (row.time > refund.time || m_purchases[p].left < amount)
                continue;
            if (sameGoods && row.goods != refund.goods)
                continue;
            if (best < 0 || m_rows[m_purchases[best].row].time <= row.time)
                best = p;
        }
        return best;
    }

    const QList<ImportRow>& m_rows;
    std::vector<Purchase> m_purchases;
    QHash<QString, QList<int>> m_byOrder;
    QHash<QString, QList<int>> m_byMerchant;
    QHash<QString, QList<int>> m_byCounterparty;
};

QString lineText(int line) {
    return QString::fromUtf8("第 %1 行").arg(line);
}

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
        row.reason = QString::fromUtf8("原购买不在本文件，记为负的支出");
    }
    for (const Purchase& purchase : index.purchases()) {
        if (purchase.refunds.isEmpty())
            continue;
        PlannedRow& bought = planned[purchase.row];
        for (const int r : purchase.refunds) {
            planned[r].group = ImportGroup::RefundNetted;
            planned[r].reason = QString::fromUtf8("已从%1的购买中扣除").arg(lineText(bought.line));
            bought.refundLines.append(planned[r].line);
        }
        if (bought.group != ImportGroup::Import)
            continue; // a closed order absorbs its refunds and stays skipped
        if (purchase.left.isZero()) {
            bought.group = ImportGroup::RefundNetted;
            bought.reason = QString::fromUtf8("已全额退款");
        } else {
            QStringList lines;
            for (const int line : bought.refundLines)
                lines.append(QString::number(line));
            bought.reason = QString::fromUtf8("原 %1，已减去第 %2 行的退款")
                                .arg(bought.entry.amount, lines.join(QString::fromUtf8("、")));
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
    case RowMeaning::Total:
    case RowMeaning::Unreadable:
        break;
    }
    return ImportGroup::Unreadable;
}

bool mayBeStored(ImportGroup group) {
    return group == ImportGroup::Import || group == ImportGroup::UnpairedRefund || group == ImportGroup::Neutral;
}

struct EntryHash {
    size_t operator()(const LedgerEntry& e) const {
        return qHashMulti(0, e.date, e.category, e.reason, e.amount, e.remark);
    }
};

// Rows equal in all five texts to an existing entry; each entry stands against one row.
// Returns which existing entries were matched so.
std::vector<bool> markExactDuplicates(QList<PlannedRow>& planned, const QList<LedgerEntry>& existing) {
    std::unordered_map<LedgerEntry, QList<int>, EntryHash> present;
    present.reserve(size_t(existing.size()));
    for (int i = int(existing.size()) - 1; i >= 0; --i)
        present[existing[i]].append(i);
    std::vector<bool> used(size_t(existing.size()), false);
    for (PlannedRow& row : planned) {
        if (!mayBeStored(row.group))
            continue;
        const auto found = present.find(row.entry);
        if (found == present.end() || found->second.isEmpty())
            continue;
        used[size_t(found->second.takeLast())] = true;
        row.origin = row.group;
        row.group = ImportGroup::Duplicate;
        row.reason = QString::fromUtf8(kSkipDuplicate);
    }
    return used;
}

// The amount as a number, whatever its spelling: 2500, 2500.00 and 2,500.00 give one key.
QString amountKey(const QString& amount) {
    QString digits = MoneySum::fromText(amount).exactText();
    if (digits.contains(u'.')) {
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return digits;
}

QString likelyKey(const QString& category, const QString& amount, qint64 day) {
    return category + QChar(u'\x1f') + amountKey(amount) + QChar(u'\x1f') + QString::number(day);
}

QString describe(const LedgerEntry& e) {
    return QStringList{e.date, e.category, e.reason, e.amount, e.remark}.join(u' ').trimmed();
}

// Rows with an existing entry of the same category and amount at most 3 days away. One to one,
// the nearest date first: every row looks 0 days away, then 1, 2 and 3.
void markLikelyDuplicates(QList<PlannedRow>& planned, const QList<LedgerEntry>& existing,
                          const std::vector<bool>& used) {
    constexpr int kDaysApart = 3;
    QHash<QString, QList<int>> byDay;
    byDay.reserve(existing.size());
    for (int i = int(existing.size()) - 1; i >= 0; --i) {
        QDate date;
        if (!used[size_t(i)] && existing[i].readDate(date))
            byDay[likelyKey(existing[i].category, existing[i].amount, date.toJulianDay())].append(i);
    }
    if (byDay.isEmpty())
        return;
    std::vector<qint64> days(size_t(planned.size()), 0);
    for (int r = 0; r < planned.size(); ++r) {
        QDate date;
        if (mayBeStored(planned[r].group) && planned[r].entry.readDate(date))
            days[size_t(r)] = date.toJulianDay();
    }
    for (int apart = 0; apart <= kDaysApart; ++apart) {
        for (int r = 0; r < planned.size(); ++r) {
            PlannedRow& row = planned[r];
            if (days[size_t(r)] == 0 || !mayBeStored(row.group))
                continue;
            for (const int side : {-1, 1}) {
                const auto found =
                    byDay.find(likelyKey(row.entry.category, row.entry.amount, days[size_t(r)] + side * apart));
                if (found == byDay.end() || found->isEmpty())
                    continue;
                row.matchedEntry = found->takeLast();
                row.origin = row.group;
                row.group = ImportGroup::LikelyDuplicate;
                row.reason = QString::fromUtf8("可能与已有账目重复：%1").arg(describe(existing[row.matchedEntry]));
                break;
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
    for (int r = 0; r < rows.size() && r < source.rows.size(); ++r) {
        const bool transaction = rows[r].meaning != RowMeaning::Total;
        if (transaction && (source.rows[r].fields.size() != source.header.size() ||
                            rows[r].meaning == RowMeaning::Unreadable))
            plan.oddLines.append(rows[r].line);
    }
    for (const BillSummary::Part& part : plan.summary.parts) {
        const QString direction = directionOfPart(part.name);
        BillSummary::Part read{part.name, direction.isEmpty() ? -1 : 0, {}};
        for (const ImportRow& row : rows) {
            if (direction.isEmpty() || row.meaning == RowMeaning::Total || row.direction != direction)
                continue;
            ++read.count;
            read.amount.add(row.entry.amount);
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
        return group + QString::fromUtf8("：") + row.reason;
    default:
        return row.reason; // these say what they are already
    }
}

} // namespace

QString ImportGroupName(ImportGroup group) {
    static const char* const names[kImportGroupCount] = {
        "将导入", "已关闭/失败", "退款已抵扣", "退款（原购买不在本文件）", "不计收支", "重复", "可能重复", "无法读取",
    };
    return QString::fromUtf8(names[int(group)]);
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
    const QList<ImportRow> rows = rules ? rules->interpret(source) : ReadMappedRows(source, options.mapping);
    if (rules && rules->summary)
        plan.summary = rules->summary(source);

    plan.rows.reserve(rows.size());
    for (const ImportRow& row : rows) {
        PlannedRow planned;
        planned.line = row.line;
        planned.group = row.meaning == RowMeaning::Total ? ImportGroup::Unreadable : groupOf(row);
        planned.entry = row.entry;
        planned.reason = row.meaning == RowMeaning::NotPaid ? row.status : row.note;
        if (row.meaning == RowMeaning::Refunded)
            planned.reason = QString::fromUtf8("已全额退款");
        plan.rows.append(std::move(planned));
    }
    pairRefunds(rows, plan.rows);
    checkAgainstSummary(source, rows, plan);
    // Closing lines of the file are no transactions: they are left out once pairing is done.
    for (qsizetype r = rows.size() - 1; r >= 0; --r)
        if (rows[r].meaning == RowMeaning::Total)
            plan.rows.removeAt(r);
    plan.rowsRead = int(plan.rows.size());

    const std::vector<bool> used = markExactDuplicates(plan.rows, existing);
    // A plain table keeps the generic rules: only rows equal in every text are duplicates.
    if (plan.kind != ImportKind::Plain)
        markLikelyDuplicates(plan.rows, existing, used);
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
    plan.skipped.clear();
    plan.income = MoneySum();
    plan.expense = MoneySum();
    plan.accepted.reserve(plan.rows.size());
    plan.acceptedLines.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows) {
        const bool take = chosen(row.group, choices) ||
                          (row.group == ImportGroup::LikelyDuplicate && choices.likelyDuplicates &&
                           chosen(row.origin, choices));
        if (!take) {
            plan.skipped.append({row.line, skipReason(row)});
            continue;
        }
        if (row.entry.countsInTotals())
            (row.entry.isIncome() ? plan.income : plan.expense).add(row.entry.amount);
        plan.accepted.append(row.entry);
        plan.acceptedLines.append(row.line);
    }
}
