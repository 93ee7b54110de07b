/*
 * Holds a ledger's setup in memory and moves it to and from the record file's side tables.
 * LedgerSetup's look-ups search its lists one row at a time; BuiltInRules and ResolvingRules turn
 * the stored rows, the default tree and the built-in table into the rule list CategoryResolver
 * ranks. A SetupChange is carried out twice over: ApplySetupChange edits the in-memory lists and
 * SetupWrites makes the matching row writes. ReadSetup parses each table, and the rules table
 * carries both the user's rules and the switched-off built-in lines, told apart by the match
 * column.
 */
#include "ledger/setup/ledger_setup.h"
#include "ledger/setup/ledger_setup_rows.h"

#include "ledger/setup/default_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>

// Id 0 stands for no category, 未分类 or a 大类's parent, so it finds no row.
const Category* LedgerSetup::category(qint64 id) const {
    if (id == 0)
        return nullptr;
    for (const Category& c : categories)
        if (c.id == id)
            return &c;
    return nullptr;
}

// A 小类 whose 大类 is gone falls back to its own name alone; an unknown id gives an empty path.
QString LedgerSetup::categoryPath(qint64 id) const {
    const Category* c = category(id);
    if (!c)
        return QString();
    if (c->parent == 0)
        return c->name;
    const Category* top = category(c->parent);
    return top ? top->name + QLatin1Char('/') + c->name : c->name;
}

// Same shape as categoryPath, but each part goes through ShownCategoryName, so unchanged default
// names appear translated.
QString LedgerSetup::shownPath(qint64 id) const {
    const Category* c = category(id);
    if (!c)
        return QString();
    const Category* top = c->parent == 0 ? nullptr : category(c->parent);
    return top ? ShownCategoryName(*top) + QLatin1Char('/') + ShownCategoryName(*c) : ShownCategoryName(*c);
}

// A 大类's own id, a 小类's parent, or 0 for an unknown id.
qint64 LedgerSetup::topOf(qint64 id) const {
    const Category* c = category(id);
    if (!c)
        return 0;
    return c->parent == 0 ? c->id : c->parent;
}

// parent 0 lists the 大类 of a kind; the result is in id order.
QList<Category> LedgerSetup::childrenOf(CategoryKind kind, qint64 parent) const {
    QList<Category> out;
    for (const Category& c : categories)
        if (c.kind == kind && c.parent == parent)
            out.append(c);
    std::stable_sort(out.begin(), out.end(), [](const Category& a, const Category& b) { return a.id < b.id; });
    return out;
}

const Category* LedgerSetup::byIdentity(const QString& identity) const {
    // Nodes the user made all have an empty identity, so an empty one must match none of them.
    if (identity.isEmpty())
        return nullptr;
    for (const Category& c : categories)
        if (c.identity == identity)
            return &c;
    return nullptr;
}

// Among several exact rules for one reason the lowest id, the older rule, is returned, as
// CategoryResolver keeps it.
const CategoryRule* LedgerSetup::exactRule(CategoryKind kind, const QString& reason) const {
    const CategoryRule* found = nullptr;
    for (const CategoryRule& r : rules)
        if (r.kind == kind && r.match == CategoryRule::Match::Exact && r.text == reason &&
            (!found || r.id < found->id))
            found = &r;
    return found;
}

const RecurringTemplate* LedgerSetup::recurringTemplate(qint64 id) const {
    for (const RecurringTemplate& t : templates)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Null means the built-in line of that kind and text is on.
const DefaultRuleOff* LedgerSetup::defaultRuleOff(CategoryKind kind, const QString& text) const {
    for (const DefaultRuleOff& off : defaultRulesOff)
        if (off.kind == kind && off.text == text)
            return &off;
    return nullptr;
}

// Each table line whose category still stands, with whether the user switched it off; a line whose
// category was renamed, moved or deleted is left out altogether.
QList<BuiltInRule> BuiltInRules(const LedgerSetup& setup) {
    QList<BuiltInRule> out;
    // identity -> category, when it still has its default name and place (a 大类 renamed leaves
    // its 小类 standing: only the group's label changed)
    QHash<QString, qint64> standing;
    for (const Category& c : setup.categories) {
        const QString path = DefaultCategoryPath(c.identity);
        // Skips nodes the user made, identities the default tree lacks, and nodes whose name
        // differs from the default Chinese one.
        if (c.identity.isEmpty() || path.isEmpty() || c.name != path.mid(path.lastIndexOf(u'/') + 1))
            continue;
        const bool isSub = path.contains(u'/');
        const Category* top = setup.category(c.parent);
        // A 小类 stands only under the 大类 whose identity is its own minus the last segment, e.g.
        // expense.transport.taxi under expense.transport; a 大类 only at the top. The 大类's name is
        // not checked.
        if (isSub ? top && top->identity == c.identity.left(c.identity.lastIndexOf(u'.')) : c.parent == 0)
            standing.insert(c.identity, c.id);
    }
    QSet<QString> off;
    // Off lines are keyed by kind and text, as "0|" followed by the text, since lines of the two
    // kinds may share a text.
    for (const DefaultRuleOff& o : setup.defaultRulesOff)
        off.insert(QString::number(int(o.kind)) + u'|' + o.text);
    // Each line's id is its 1-based place in the table, so KeywordIndex ranks built-in lines of
    // one length in table order.
    qint64 line = 0;
    for (const DefaultRuleLine& l : DefaultRuleLines()) {
        ++line;
        const qint64 category = standing.value(QString::fromLatin1(l.identity));
        if (category == 0)
            continue;
        const CategoryKind kind = DefaultRuleKind(l);
        const QString text = QString::fromUtf8(l.text);
        out.append({{line, kind, l.match, text, category, CategoryRule::Origin::BuiltIn},
                    !off.contains(QString::number(int(kind)) + u'|' + text)});
    }
    return out;
}

QList<CategoryRule> ResolvingRules(const LedgerSetup& setup) {
    // The order matters: the resolver keeps the first name of each text it meets, so the sort
    // below decides which category a shared name means.
    QList<CategoryRule> out = setup.rules;
    // A 大类's name before a 小类's; between 小类 of one name, the older.
    QList<Category> named = setup.categories;
    std::stable_sort(named.begin(), named.end(), [](const Category& a, const Category& b) {
        if ((a.parent == 0) != (b.parent == 0))
            return a.parent == 0;
        return a.id < b.id;
    });
    for (const Category& c : named)
        out.append({c.id, c.kind, CategoryRule::Match::Exact, c.name, c.id, CategoryRule::Origin::CategoryName});
    for (const BuiltInRule& b : BuiltInRules(setup))
        if (b.on)
            out.append(b.rule);
    return out;
}

bool SetupChange::isEmpty() const {
    return parts() == 0;
}

// One bit per side table touched; switched-off built-in lines count as SetupRules because they are
// stored in the rules table.
int SetupChange::parts() const {
    int p = 0;
    if (!putCategories.isEmpty() || !dropCategories.isEmpty())
        p |= SetupCategories;
    if (!putRules.isEmpty() || !dropRules.isEmpty() || !putDefaultRulesOff.isEmpty() || !dropDefaultRulesOff.isEmpty())
        p |= SetupRules;
    if (!putBudgets.isEmpty() || !dropBudgets.isEmpty())
        p |= SetupBudgets;
    if (!putTemplates.isEmpty() || !dropTemplates.isEmpty())
        p |= SetupTemplates;
    return p;
}

namespace {

// Drops go first, then each put replaces the row of its id or is appended, so an id both dropped
// and put ends up present with the put's values; the list is left sorted by id.
template <typename Row>
void applyTo(QList<Row>& rows, const QList<Row>& put, const QList<qint64>& drop) {
    rows.removeIf([&](const Row& r) { return drop.contains(r.id); });
    for (const Row& row : put) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == row.id; });
        if (it != rows.end())
            *it = row;
        else
            rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
}

// The rows' values are UTF-8 texts: numbers in decimal, dates as yyyy-MM-dd.
QByteArray num(qint64 v) {
    return QByteArray::number(v);
}
QByteArray text(const QString& s) {
    return s.toUtf8();
}
QByteArray day(const QDate& d) {
    return d.isValid() ? d.toString(Qt::ISODate).toUtf8() : QByteArray();
}
// A missing column reads as 0 and clears ok, as does text that is not a whole number; ok only goes
// from true to false, so one check at the end covers every column read.
qint64 numAt(const RecordValues& v, int i, bool& ok) {
    bool good = false;
    const qint64 n = i < v.size() ? v[i].toLongLong(&good) : 0;
    ok = ok && good;
    return n;
}
QString textAt(const RecordValues& v, int i) {
    return i < v.size() ? QString::fromUtf8(v[i]) : QString();
}
// An empty or unparsable value gives an invalid date.
QDate dayAt(const RecordValues& v, int i) {
    return i < v.size() ? QDate::fromString(QString::fromLatin1(v[i]), Qt::ISODate) : QDate();
}

RecordValues values(const Category& c) {
    return {num(c.parent), num(int(c.kind)), text(c.name), text(c.identity)};
}
// The match column holds 0 for exact and 1 for keyword; kDefaultOffMatch takes 2.
RecordValues values(const CategoryRule& r) {
    return {num(int(r.kind)), num(r.match == CategoryRule::Match::Keyword ? 1 : 0), text(r.text), num(r.category)};
}
// A switched-off built-in line: a rules' row whose way of matching no rule has.
constexpr qint64 kDefaultOffMatch = 2;
// Category 0: the kind and text alone name the line that is off.
RecordValues values(const DefaultRuleOff& off) {
    return {num(int(off.kind)), num(kDefaultOffMatch), text(off.text), num(0)};
}
RecordValues values(const Budget& b) {
    return {num(b.category), text(b.amount)};
}
// Fourteen columns in this order; an absent lastDay or times is written as an empty value, which
// templateFrom reads back as none.
RecordValues values(const RecurringTemplate& t) {
    const Schedule& s = t.schedule;
    return {text(t.entry.category),
            text(t.entry.reason),
            text(t.entry.amount),
            text(t.entry.remark),
            num(int(s.kind)),
            num(s.day),
            num(s.month),
            num(s.weekday),
            num(s.everyDays),
            day(s.first),
            s.lastDay ? day(*s.lastDay) : QByteArray(),
            s.times ? num(*s.times) : QByteArray(),
            day(t.settledThrough),
            num(t.paused ? 1 : 0)};
}

// A row with an unreadable number or a kind other than 0 or 1 is rejected; a missing identity
// column reads as empty, so the node counts as one the user made.
std::optional<Category> categoryFrom(const SideRow& row) {
    bool ok = true;
    Category c;
    c.id = row.id;
    c.parent = numAt(row.values, 0, ok);
    const qint64 kind = numAt(row.values, 1, ok);
    c.kind = kind == 1 ? CategoryKind::Income : CategoryKind::Expense;
    c.name = textAt(row.values, 2);
    c.identity = textAt(row.values, 3);
    return ok && (kind == 0 || kind == 1) ? std::optional(c) : std::nullopt;
}
std::optional<CategoryRule> ruleFrom(const SideRow& row) {
    bool ok = true;
    CategoryRule r;
    r.id = row.id;
    const qint64 kind = numAt(row.values, 0, ok);
    r.kind = kind == 1 ? CategoryKind::Income : CategoryKind::Expense;
    const qint64 match = numAt(row.values, 1, ok);
    r.match = match == 1 ? CategoryRule::Match::Keyword : CategoryRule::Match::Exact;
    r.text = textAt(row.values, 2);
    r.category = numAt(row.values, 3, ok);
    // Rows with match 2 belong to defaultOffFrom; both parsers read the same table.
    return ok && (kind == 0 || kind == 1) && match != kDefaultOffMatch ? std::optional(r) : std::nullopt;
}
std::optional<DefaultRuleOff> defaultOffFrom(const SideRow& row) {
    bool ok = true;
    DefaultRuleOff off;
    off.id = row.id;
    const qint64 kind = numAt(row.values, 0, ok);
    off.kind = kind == 1 ? CategoryKind::Income : CategoryKind::Expense;
    const qint64 match = numAt(row.values, 1, ok);
    off.text = textAt(row.values, 2);
    return ok && (kind == 0 || kind == 1) && match == kDefaultOffMatch ? std::optional(off) : std::nullopt;
}
std::optional<Budget> budgetFrom(const SideRow& row) {
    bool ok = true;
    Budget b;
    b.id = row.id;
    b.category = numAt(row.values, 0, ok);
    b.amount = textAt(row.values, 1);
    return ok ? std::optional(b) : std::nullopt;
}
std::optional<RecurringTemplate> templateFrom(const SideRow& row) {
    const RecordValues& v = row.values;
    // A row with fewer than fourteen columns is rejected.
    bool ok = v.size() >= 14;
    RecurringTemplate t;
    t.id = row.id;
    t.entry.category = textAt(v, 0);
    t.entry.reason = textAt(v, 1);
    t.entry.amount = textAt(v, 2);
    t.entry.remark = textAt(v, 3);
    Schedule& s = t.schedule;
    const qint64 kind = numAt(v, 4, ok);
    // The clamp only keeps the enum valid while parsing; an out-of-range kind still rejects the
    // row in the final check.
    s.kind = Schedule::Kind(std::clamp<qint64>(kind, 0, 3));
    s.day = int(numAt(v, 5, ok));
    s.month = int(numAt(v, 6, ok));
    s.weekday = int(numAt(v, 7, ok));
    s.everyDays = int(numAt(v, 8, ok));
    s.first = dayAt(v, 9);
    if (v.size() > 10 && !v[10].isEmpty())
        s.lastDay = dayAt(v, 10);
    if (v.size() > 11 && !v[11].isEmpty())
        s.times = int(numAt(v, 11, ok));
    t.settledThrough = dayAt(v, 12);
    // Any value but 1 reads as not paused.
    t.paused = numAt(v, 13, ok) == 1;
    return ok && kind >= 0 && kind <= 3 ? std::optional(t) : std::nullopt;
}

template <typename Row, typename Parse>
void readTable(const RecordFileEngine& engine, SideTable table, QList<Row>& out, Parse parse) {
    // A row this program cannot read stays in the file untouched; it is only not shown.
    for (const SideRow& row : engine.sideRows(table))
        if (std::optional<Row> parsed = parse(row))
            out.append(*parsed);
}

// Within one table, drops are listed before puts.
template <typename Row>
void addWrites(QList<SideWrite>& out, SideTable table, const QList<Row>& put, const QList<qint64>& drop) {
    for (const qint64 id : drop)
        out.append({table, id, std::nullopt, {}});
    for (const Row& row : put)
        out.append({table, row.id, values(row), {}});
}

} // namespace

// Applies the same rows SetupWrites turns into writes, in the same drop-then-put order per table.
void ApplySetupChange(LedgerSetup& setup, const SetupChange& change) {
    applyTo(setup.categories, change.putCategories, change.dropCategories);
    applyTo(setup.rules, change.putRules, change.dropRules);
    applyTo(setup.budgets, change.putBudgets, change.dropBudgets);
    applyTo(setup.templates, change.putTemplates, change.dropTemplates);
    applyTo(setup.defaultRulesOff, change.putDefaultRulesOff, change.dropDefaultRulesOff);
}

// The rules table is read a second time for defaultRulesOff; each of its rows lands in at most one
// of the two lists, by its match column.
LedgerSetup ReadSetup(const RecordFileEngine& engine) {
    LedgerSetup setup;
    readTable(engine, SideTable::Categories, setup.categories, categoryFrom);
    readTable(engine, SideTable::Rules, setup.rules, ruleFrom);
    readTable(engine, SideTable::Budgets, setup.budgets, budgetFrom);
    readTable(engine, SideTable::Templates, setup.templates, templateFrom);
    readTable(engine, SideTable::Rules, setup.defaultRulesOff, defaultOffFrom);
    return setup;
}

QList<SideWrite> SetupWrites(const SetupChange& change) {
    QList<SideWrite> out;
    addWrites(out, SideTable::Categories, change.putCategories, change.dropCategories);
    addWrites(out, SideTable::Rules, change.putRules, change.dropRules);
    addWrites(out, SideTable::Budgets, change.putBudgets, change.dropBudgets);
    addWrites(out, SideTable::Templates, change.putTemplates, change.dropTemplates);
    // Switched-off lines go to the rules table too, after the rules' own writes.
    addWrites(out, SideTable::Rules, change.putDefaultRulesOff, change.dropDefaultRulesOff);
    return out;
}

// A new ledger's first writes: the default tree with ids from 1, then the single account row with
// id 1.
QList<SideWrite> DefaultSetupWrites() {
    SetupChange change;
    change.putCategories = DefaultCategories(1);
    QList<SideWrite> out = SetupWrites(change);
    // Every ledger begins with one account, which holds every entry until the user adds another.
    // An account row: name, kind (0 现金, 1 储蓄卡, 2 信用卡, 3 支付宝, 4 微信, 5 其他), opening
    // balance, its date, the card's last four digits, the holder's name, closed (0/1), order.
    out.append({SideTable::Accounts, 1,
                RecordValues{text(QStringLiteral("默认账户")), num(5), QByteArray("0"), QByteArray(""), QByteArray(""),
                             QByteArray(""), num(0), num(1)},
                {}});
    return out;
}
