/*
 * Measures, on a scripted program over a seeded ledger, how long the category views take.
 * BenchCategories adds the default category tree if the ledger has none, plus exact rules and one
 * keyword rule. It then times the statistics window going from 按月 over this month to 按分类 over
 * everything. After filtering the list by one category, it times a single rule being put and
 * dropped in turn until both the statistics and the list change. BenchCategoryWindow writes its
 * own ledger of distinct reasons, then times opening the category window and filling its first
 * page of reasons, closing the window before each run; each figure is printed as -1 when a step
 * fails.
 */
#include "bench/bench_categories.h"

#include "bench/bench_ledger.h"
#include "ledger/book/ledger.h"
#include "ui/views/filter_dialog.h"
#include "ui/list/ledger_list.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_window.h"
#include "platform/engine/conversions.h"
#include "ui/setup/category_tab.h"
#include "ui/setup/category_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The benchmark ledger's reasons under the default categories, as a user would have set them;
// 给父母的红包 stays 未分类 until the timed change gives it a rule.
const char* const kRules[][2] = {
    {"早饭", "expense.food.meals"},        {"午饭", "expense.food.meals"},         {"晚饭", "expense.food.meals"},
    {"超市购物", "expense.shopping.daily"}, {"地铁", "expense.transport.transit"}, {"打车", "expense.transport.taxi"},
    {"水电费", "expense.housing.utilities"}, {"手机话费", "expense.housing.phone"}, {"房租", "expense.housing.rent"},
    {"买衣服", "expense.shopping.clothes"}, {"看电影", "expense.fun"},
};
const char* const kIncomeRules[][2] = {
    {"工资", "income.salary"}, {"奖金", "income.bonus"}, {"理财收益", "income.investment"}, {"报销", "income.reimbursement"}};

// Returns 0 when no category has that identity, so a rule or filter built from a missing identity
// points at id 0.
qint64 categoryId(const Ledger& ledger, const char* identity) {
    const Category* c = ledger.setup().byIdentity(QString::fromLatin1(identity));
    return c ? c->id : 0;
}

// The default tree when the ledger has none yet, and the rules; a keyword too, so the keywords
// are searched for every entry no exact rule covers.
bool setUpCategories(Ledger& ledger) {
    // Only an empty ledger gets the default tree. An existing tree is kept, and the rules below
    // resolve against it.
    if (ledger.setup().categories.isEmpty()) {
        SetupChange tree;
        tree.putCategories = DefaultCategories(ledger.newSetupId(SetupCategories));
        if (ledger.changeSetup(tree) != LedgerStatus::Ok)
            return false;
    }
    SetupChange rules;
    // Identities are looked up through categoryId as each rule is added, so the tree must already
    // be in the ledger; that is why it is committed first, in a change of its own.
    const auto add = [&](CategoryKind kind, CategoryRule::Match match, const char* text, const char* identity) {
        rules.putRules.append({ledger.newSetupId(SetupRules), kind, match,
                               QString::fromUtf8(text), categoryId(ledger, identity)});
    };
    for (const auto& [reason, identity] : kRules)
        add(CategoryKind::Expense, CategoryRule::Match::Exact, reason, identity);
    for (const auto& [reason, identity] : kIncomeRules)
        add(CategoryKind::Income, CategoryRule::Match::Exact, reason, identity);
    // The one keyword rule: entries that no exact rule covers are searched for this text.
    add(CategoryKind::Expense, CategoryRule::Match::Keyword, "同事", "expense.gifts");
    // All the rules go in together, as a single changeSetup.
    return ledger.changeSetup(rules) == LedgerStatus::Ok;
}

StatisticsWindow* statisticsWindow(BenchProgram& bp) {
    // Only direct children of the main window are searched; the result is null when no statistics
    // window is one of them.
    return bp.window.findChild<StatisticsWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

// Lets the window take in what its thread summed; true once it shows 按分类's tree.
bool waitForCategories(StatisticsWindow* w) {
    QElapsedTimer waited;
    waited.start();
    // Polls for at most 120 seconds. Ready means computing has ended and the tree has more than
    // one top-level row, so a tree of a single row does not yet count.
    while (waited.elapsed() < 120000) {
        settle();
        if (!w->isComputing() && w->categoryPage()->按分类统计表->topLevelItemCount() > 1)
            return true;
    }
    return false;
}

// The amount in 按分类's row of that 大类.
QString amountOf(StatisticsWindow* w, const char* top) {
    const auto found = w->categoryPage()->按分类统计表->findItems(QString::fromUtf8(top), Qt::MatchExactly);
    // Empty when no row has exactly that text; column 1 holds the amount.
    return found.isEmpty() ? QString() : found.first()->text(1);
}

// A ledger of `records` expenses, each with a reason no other entry has.
QString seedDistinctReasons(const QString& folder, int records) {
    const QString path = QDir(folder).filePath(QStringLiteral("distinct-%1.edb").arg(records));
    // Fast key derivation and an empty password, the same as the open on the next line uses.
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.createFile(path, LedgerFields()) || !engine.openFile(path, QString()))
        return QString();
    const QByteArray expense = conv::textToBytes(QString::fromUtf8("支出"));
    QList<RecordValues> chunk;
    for (int n = 1; n <= records; ++n) {
        // Every entry shares the date and the kind, and the reason carries n so no two are alike.
        // The amount cycles with n % 997 + 1: n = 1 gives 2.50, and n = 997 gives 1.50.
        chunk.append({QByteArray("2026-12-01"), expense, conv::textToBytes(QString::fromUtf8("网购订单 %1").arg(n)),
                      QByteArray::number(n % 997 + 1) + ".50", QByteArray("r")});
        // Rows are written in chunks of 50000, and the last partial chunk is written when n
        // reaches records. For 120000 records the writes come at 50000, 100000 and 120000 (20000
        // rows).
        if ((chunk.size() == 50000 || n == records) && !engine.appendRecords(chunk))
            return QString();
        if (chunk.size() == 50000)
            chunk.clear();
    }
    return path;
}

CategoryWindow* categoryWindow(BenchProgram& bp) {
    // Null when the window has no companion of this type; closeWindow relies on this to confirm
    // that the window is gone.
    return bp.window.companion<CategoryWindow>();
}

} // namespace

void BenchCategoryWindow(const QString& work, const QString& seedFolder, int records, int runs) {
    const QString seed = seedDistinctReasons(seedFolder, records);
    if (seed.isEmpty())
        return printFigure("category_window_open", records, -1);
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("category_window_open", records, -1);
    bp.window.show();
    settle();
    // The set-up step of each run. It closes the window and fails if the window still exists
    // afterwards, so each timed step opens a new window rather than showing an old one again.
    const auto closeWindow = [&] {
        if (CategoryWindow* w = categoryWindow(bp)) {
            w->close();
            // Delivers pending deferred deletions, so a window deleted on close is gone before the
            // check below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
        }
        return categoryWindow(bp) == nullptr;
    };
    double ms = timeRuns(runs, closeWindow, [&] {
        ShowCategoriesWindow(bp.p);
        settle();
        // The timed step ends once the window exists and is visible.
        return categoryWindow(bp) && categoryWindow(bp)->isVisible();
    });
    printFigure("category_window_open", records, ms);
    ms = timeRuns(runs, closeWindow, [&] {
        ShowCategoriesWindow(bp.p);
        CategoryTab* tab = categoryWindow(bp)->分类页;
        // Runs the event loop while the tab counts reasons. Every reason is distinct and 未分类, so
        // the page must hold the ledger's size capped at kReasonPage.
        while (tab->isCountingReasons())
            settle();
        return tab->未分类原因表->topLevelItemCount() == std::min<qsizetype>(records, CategoryTab::kReasonPage);
    });
    printFigure("category_window_reasons", records, ms);
}

void BenchCategories(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    // A failed start or a failed set-up reports -1.
    if (!bp.start() || !setUpCategories(bp.ledger))
        return printFigure("category_stats", records, -1);
    bp.window.show();
    settle();
    ShowStatisticsWindow(bp.p);
    StatisticsWindow* w = statisticsWindow(bp);
    if (!w)
        return printFigure("category_stats", records, -1);
    // From 按月 over this month to 按分类 over everything: one pass over the entries, then the tree.
    double ms = timeRuns(
        runs,
        [&] {
            // The set-up returns the window to 按月 over this month and waits out its computation,
            // so each timed step starts from the same state.
            w->期间组合框->setCurrentIndex(int(StatPeriod::ThisMonth));
            w->视图选择夹->setCurrentIndex(StatisticsWindow::ByMonth);
            settle();
            while (w->isComputing())
                settle();
            return true;
        },
        [&] {
            w->视图选择夹->setCurrentIndex(StatisticsWindow::ByCategory);
            w->期间组合框->setCurrentIndex(int(StatPeriod::All));
            return waitForCategories(w);
        });
    printFigure("category_stats", records, ms);

    // The list filtered by 支出：餐饮, 按分类 over everything; one rule comes and goes.
    ShowFilterDialog(bp.p);
    settle();
    FilterDialog* dialog = bp.window.findChild<FilterDialog*>();
    // -1 when the dialog, or its entry for expense.food, is missing; it is reported as a failed
    // recategorise.
    const int food = dialog ? dialog->分类组合框->findData(categoryId(bp.ledger, "expense.food")) : -1;
    if (food < 0)
        return printFigure("recategorise", records, -1);
    dialog->分类组合框->setCurrentIndex(food);
    dialog->applyNow();
    settle();
    int run = 0;
    // One id serves every run: even runs put the rule and odd runs drop it, so the ledger
    // alternates between two states, each reached runs times over runs * 2 steps.
    const qint64 ruleId = bp.ledger.newSetupId(SetupRules);
    ms = timeRuns(runs * 2, [] { return true; }, [&] {
        const QString before = amountOf(w, "餐饮");
        const int shownBefore = bp.window.list().rowCount();
        SetupChange change;
        if (run++ % 2 == 0)
            change.putRules = {{ruleId, CategoryKind::Expense, CategoryRule::Match::Exact,
                                QString::fromUtf8("给父母的红包"), categoryId(bp.ledger, "expense.food")}};
        else
            change.dropRules = {ruleId};
        if (bp.ledger.changeSetup(change) != LedgerStatus::Ok || !waitForCategories(w))
            return false;
        // Both views moved: 餐饮's figure and the filtered list.
        return amountOf(w, "餐饮") != before && bp.window.list().rowCount() != shownBefore;
    });
    printFigure("recategorise", records, ms);
}
