/*
 * Turns edits of categories, rules, built-in rule switches and budgets into SetupChange values,
 * checked against the given LedgerSetup, which is only read: each function returns either an error
 * or the puts and drops to apply. Categories form two levels, with parent 0 marking a 大类 and every
 * other category hanging under one; the checks keep it so. New ids come from the NewSetupId
 * callback. Two functions also pass over the ledger: UncategorisedReasons tallies entries no rule
 * places, and ReasonsFallingToUncategorised counts the reasons a pending change would leave
 * without a category.
 */
#include "ledger/setup/category_edits.h"

#include "ledger/book/ledger.h"
#include "ledger/book/ledger_pass.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Error = CategoryEditError;

// A failed edit carries only its error; its change stays empty.
CategoryEdit failed(Error error) {
    CategoryEdit edit;
    edit.error = error;
    return edit;
}

// A name a category can take: trimmed, not empty, no '/' (the path's separator) and not 未分类,
// which is what no category is called.
Error checkName(const QString& name) {
    // Expects text already trimmed; each caller trims before calling.
    if (name.isEmpty())
        return Error::EmptyName;
    if (name.contains(u'/') || name == QString::fromUtf8("未分类"))
        return Error::BadName;
    return Error::None;
}

bool nameTaken(const LedgerSetup& setup, CategoryKind kind, qint64 parent, const QString& name, qint64 except) {
    // Only siblings of the same kind under the same parent clash, so one name may appear under two
    // different 大类; except lets a category keep its own name.
    for (const Category& c : setup.childrenOf(kind, parent))
        if (c.id != except && c.name == name)
            return true;
    return false;
}

// The category's own rules given to another one.
void giveRules(const LedgerSetup& setup, qint64 from, qint64 into, SetupChange& change) {
    // The copy keeps the rule's id, so the put re-points the existing rule instead of adding one.
    for (CategoryRule rule : setup.rules) {
        if (rule.category != from)
            continue;
        rule.category = into;
        change.putRules.append(rule);
    }
}

// A budget of the category that goes is kept on the one it joins when that has none.
void giveBudget(const LedgerSetup& setup, qint64 from, qint64 into, SetupChange& change) {
    bool intoHasOne = false;
    // Budgets already put earlier in this change count too, so during a merge only the first
    // budget to reach into is moved and any later ones are dropped.
    for (const Budget& b : setup.budgets)
        intoHasOne |= b.category == into;
    for (const Budget& b : change.putBudgets)
        intoHasOne |= b.category == into;
    for (Budget b : setup.budgets) {
        if (b.category != from)
            continue;
        // into already has a budget: the source's is dropped. Otherwise it is moved with its id
        // and amount, and any further budget of from is dropped.
        if (intoHasOne) {
            change.dropBudgets.append(b.id);
        } else {
            b.category = into;
            change.putBudgets.append(b);
            intoHasOne = true;
        }
    }
}

// After a merge two keyword rules of one text may point at one category: the older stays.
void dropTwinRules(const LedgerSetup& setup, SetupChange& change) {
    // The change is applied to a copy so the rules can be checked as they would end up.
    LedgerSetup after = setup;
    ApplySetupChange(after, change);
    QSet<QString> seen;
    // Sorting by id makes the rule with the lowest id the one kept for each key.
    std::stable_sort(after.rules.begin(), after.rules.end(),
                     [](const CategoryRule& a, const CategoryRule& b) { return a.id < b.id; });
    for (const CategoryRule& r : after.rules) {
        // Rules are twins when kind, match, text and category all agree.
        const QString key = QString::number(int(r.kind)) + u'|' + QString::number(int(r.match)) + u'|' + r.text +
                            u'|' + QString::number(r.category);
        if (seen.contains(key)) {
            // The later twin's pending put is withdrawn and the rule itself dropped.
            change.putRules.removeIf([&](const CategoryRule& p) { return p.id == r.id; });
            change.dropRules.append(r.id);
        }
        seen.insert(key);
    }
}

} // namespace

CategoryEdit AddCategory(const LedgerSetup& setup, CategoryKind kind, qint64 parent, const QString& name,
                         const NewSetupId& newId) {
    const QString trimmed = name.trimmed();
    if (const Error e = checkName(trimmed); e != Error::None)
        return failed(e);
    // The parent must exist, be top-level and share the kind, so the tree never grows a third
    // level.
    if (parent != 0) {
        const Category* top = setup.category(parent);
        if (!top || top->parent != 0)
            return failed(Error::NotFound);
        if (top->kind != kind)
            return failed(Error::KindsDiffer);
    }
    if (nameTaken(setup, kind, parent, trimmed, 0))
        return failed(Error::NameTaken);
    CategoryEdit edit;
    edit.change.putCategories.append({newId(SetupCategories), parent, kind, trimmed, QString()});
    return edit;
}

CategoryEdit RenameCategory(const LedgerSetup& setup, qint64 id, const QString& name) {
    const Category* c = setup.category(id);
    if (!c)
        return failed(Error::NotFound);
    const QString trimmed = name.trimmed();
    if (const Error e = checkName(trimmed); e != Error::None)
        return failed(e);
    if (nameTaken(setup, c->kind, c->parent, trimmed, id))
        return failed(Error::NameTaken);
    CategoryEdit edit;
    Category renamed = *c; // the identity stays, so tables in code still find a renamed default
    renamed.name = trimmed;
    edit.change.putCategories.append(renamed);
    return edit;
}

CategoryEdit MoveCategory(const LedgerSetup& setup, qint64 id, qint64 newParent) {
    const Category* c = setup.category(id);
    if (!c)
        return failed(Error::NotFound);
    if (newParent == id)
        return failed(Error::SameCategory);
    if (newParent != 0) {
        const Category* top = setup.category(newParent);
        if (!top || top->parent != 0)
            return failed(Error::NotFound);
        if (top->kind != c->kind)
            return failed(Error::KindsDiffer);
        // A 大类 that still has 小类 cannot move under another one; moving to the top level (0) needs
        // none of these checks.
        if (c->parent == 0 && !setup.childrenOf(c->kind, id).isEmpty())
            return failed(Error::HasSubcategories);
    }
    if (nameTaken(setup, c->kind, newParent, c->name, id))
        return failed(Error::NameTaken);
    CategoryEdit edit;
    // Same parent: an edit with no error and an empty change.
    if (c->parent == newParent)
        return edit; // nothing to do
    Category moved = *c;
    moved.parent = newParent;
    edit.change.putCategories.append(moved);
    return edit;
}

CategoryEdit MergeCategory(const LedgerSetup& setup, qint64 from, qint64 into) {
    const Category* source = setup.category(from);
    const Category* target = setup.category(into);
    if (!source || !target)
        return failed(Error::NotFound);
    if (source->kind != target->kind)
        return failed(Error::KindsDiffer);
    // target->parent == from means the target is one of the source's own 小类.
    if (from == into || target->parent == from)
        return failed(Error::SameCategory);
    CategoryEdit edit;
    SetupChange& change = edit.change;
    giveRules(setup, from, into, change);
    giveBudget(setup, from, into, change);
    change.dropCategories.append(from);
    // Under a 大类 target, a child with no same-named sibling moves across with its id. Otherwise,
    // when the target is a 小类 or a same-named child exists, it merges into that twin or into the
    // target, handing on its rules and budget before it is dropped.
    for (const Category& child : setup.childrenOf(source->kind, from)) {
        const QList<Category> siblings = target->parent == 0 ? setup.childrenOf(target->kind, into) : QList<Category>();
        const auto twin = std::find_if(siblings.begin(), siblings.end(), [&](const Category& s) { return s.name == child.name; });
        if (target->parent == 0 && twin == siblings.end()) {
            Category moved = child;
            moved.parent = into;
            change.putCategories.append(moved);
            continue;
        }
        const qint64 heir = twin != siblings.end() ? twin->id : into;
        giveRules(setup, child.id, heir, change);
        giveBudget(setup, child.id, heir, change);
        change.dropCategories.append(child.id);
    }
    // Runs last, once every rule has been handed on.
    dropTwinRules(setup, change);
    return edit;
}

CategoryEdit DeleteCategory(const LedgerSetup& setup, qint64 id) {
    const Category* c = setup.category(id);
    if (!c)
        return failed(Error::NotFound);
    // The category and its direct children, each once; their rules and budgets go with them.
    QSet<qint64> going{id};
    for (const Category& child : setup.childrenOf(c->kind, id))
        going.insert(child.id);
    CategoryEdit edit;
    for (qint64 gone : going)
        edit.change.dropCategories.append(gone);
    for (const CategoryRule& r : setup.rules)
        if (going.contains(r.category))
            edit.change.dropRules.append(r.id);
    for (const Budget& b : setup.budgets)
        if (going.contains(b.category))
            edit.change.dropBudgets.append(b.id);
    return edit;
}

CategoryEdit AddRule(const LedgerSetup& setup, CategoryKind kind, CategoryRule::Match match, const QString& text,
                     qint64 category, const NewSetupId& newId) {
    // An exact rule is the whole reason as typed; a keyword's blanks around it mean nothing.
    const QString ruleText = match == CategoryRule::Match::Exact ? text : text.trimmed();
    // A keyword's text is already trimmed; an exact text is checked trimmed but kept as typed, so
    // "  " fails while " taxi" keeps its blank.
    if (ruleText.trimmed().isEmpty())
        return failed(Error::EmptyText);
    const Category* c = setup.category(category);
    if (!c)
        return failed(Error::NotFound);
    if (c->kind != kind)
        return failed(Error::KindsDiffer);
    CategoryEdit edit;
    // A rule with the same kind, match and text is re-pointed with its id kept, instead of a
    // second one being added.
    for (const CategoryRule& r : setup.rules) {
        if (r.kind == kind && r.match == match && r.text == ruleText) {
            CategoryRule replaced = r;
            replaced.category = category;
            edit.change.putRules.append(replaced);
            return edit;
        }
    }
    edit.change.putRules.append({newId(SetupRules), kind, match, ruleText, category});
    return edit;
}

CategoryEdit DropRule(const LedgerSetup& setup, qint64 ruleId) {
    for (const CategoryRule& r : setup.rules) {
        if (r.id == ruleId) {
            CategoryEdit edit;
            edit.change.dropRules.append(ruleId);
            return edit;
        }
    }
    return failed(Error::NotFound);
}

CategoryEdit SwitchBuiltInRule(const LedgerSetup& setup, CategoryKind kind, const QString& text, bool on,
                               const NewSetupId& newId) {
    const QList<BuiltInRule> lines = BuiltInRules(setup);
    // Only a text that is one of the built-in lines for this kind can be switched.
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const BuiltInRule& b) { return b.rule.kind == kind && b.rule.text == text; }))
        return failed(Error::NotFound);
    CategoryEdit edit;
    const DefaultRuleOff* off = setup.defaultRuleOff(kind, text);
    // Switching on removes the off record, switching off adds one; when the setup is already as
    // asked, the change stays empty.
    if (on && off)
        edit.change.dropDefaultRulesOff.append(off->id);
    else if (!on && !off)
        edit.change.putDefaultRulesOff.append({newId(SetupRules), kind, text});
    return edit;
}

CategoryEdit AssignReasons(const LedgerSetup& setup, CategoryKind kind, const QStringList& reasons, qint64 category,
                           const NewSetupId& newId) {
    CategoryEdit edit;
    for (const QString& reason : reasons) {
        const CategoryEdit one = AddRule(setup, kind, CategoryRule::Match::Exact, reason, category, newId);
        // The first failing reason returns its error, and the rules gathered for earlier reasons
        // are discarded.
        if (!one.ok())
            return one;
        edit.change.putRules += one.change.putRules;
    }
    return edit;
}

CategoryEdit SetBudget(const LedgerSetup& setup, qint64 category, const QString& amount, const NewSetupId& newId) {
    // Category 0 is the all-expense budget and needs no check.
    if (category != 0) {
        const Category* c = setup.category(category);
        if (!c)
            return failed(Error::NotFound);
        if (c->kind != CategoryKind::Expense)
            return failed(Error::NotExpense);
    }
    const QString text = amount.trimmed();
    const Budget* existing = nullptr;
    // When more than one budget matches, the last one is taken.
    for (const Budget& b : setup.budgets)
        if (b.category == category)
            existing = &b;
    CategoryEdit edit;
    // An empty amount removes the budget; with none there, the change is empty.
    if (text.isEmpty()) {
        if (existing)
            edit.change.dropBudgets.append(existing->id);
        return edit;
    }
    const MoneySum value = MoneySum::fromText(text);
    // "12.50" passes; "1e3", "12abc", "0" and "-5" fail with BadAmount.
    if (!MoneySum::isPlainNumber(text) || value.isNegative() || value.isZero())
        return failed(Error::BadAmount);
    // The trimmed text is stored as typed, and an existing budget keeps its id.
    edit.change.putBudgets.append({existing ? existing->id : newId(SetupBudgets), category, text});
    return edit;
}

bool UncategorisedReasons(const Ledger& ledger, QList<ReasonTally>& into, const std::atomic<bool>* cancel) {
    into.clear();
    // One reason-to-position map per kind, so the same reason under income and expense makes two
    // tallies.
    QHash<QString, qsizetype> index[2];
    const CategoryResolver& rules = ledger.categories();
    const bool whole = ForEachEntry(ledger, false, cancel, [&](int, const LedgerEntry& entry) {
        // A bookkeeping note counts nowhere, so it waits for no category either.
        const std::optional<CategoryKind> kind = KindOfEntry(entry);
        // Entries with no kind, counted on neither side, or already placed by a rule are skipped.
        if (!kind || entry.sideInTotals() == TotalsSide::None || rules.categoryOf(entry) != 0)
            return;
        auto& slots = index[int(*kind)];
        auto found = slots.constFind(entry.reason);
        if (found == slots.constEnd()) {
            // The tally's position is recorded so later entries with this reason add to the same
            // row.
            found = slots.insert(entry.reason, into.size());
            into.append({*kind, entry.reason, 0, MoneySum()});
        }
        ReasonTally& tally = into[*found];
        ++tally.count;
        tally.total.add(entry.amount);
    });
    // Largest total first, then most entries, then by reason text; the sort runs even after a
    // cancelled pass.
    std::stable_sort(into.begin(), into.end(), [](const ReasonTally& a, const ReasonTally& b) {
        if (const int c = a.total.compare(b.total); c != 0)
            return c > 0;
        if (a.count != b.count)
            return a.count > b.count;
        return a.reason < b.reason;
    });
    return whole;
}

int ReasonsFallingToUncategorised(const Ledger& ledger, const SetupChange& change) {
    LedgerSetup after = ledger.setup();
    ApplySetupChange(after, change);
    const CategoryResolver now = ledger.categories();
    // The current resolver against one built from the setup as it would be after the change.
    const CategoryResolver then(after);
    QSet<QString> falling;
    ForEachEntry(ledger, false, nullptr, [&](int, const LedgerEntry& entry) {
        const std::optional<CategoryKind> kind = KindOfEntry(entry);
        // Only reasons that have a category now and would lose it count, keyed by kind and reason,
        // so many entries with one reason count once.
        if (kind && now.categoryOf(entry) != 0 && then.categoryOf(entry) == 0)
            falling.insert(QString::number(int(*kind)) + u'|' + entry.reason);
    });
    return int(falling.size());
}
