#include "ledger/book/app_state.h"
#include "tests/support/category_setup.h"
#include "tests/support/controls.h"
#include "ledger/book/ledger.h"
#include "ledger/views/ledger_statistics.h"
#include "tests/support/panel.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/views/filter_dialog.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/list/ledger_print.h"
#include "ui/list/list_filter.h"
#include "ui/entry/record_commands.h"
#include "ui/views/statistics_window.h"
#include "ui/window/status_bar_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "tests/support/entry_rows.h"

namespace {

// Records 1..6, oldest first.
const EntryRow kLedger[] = {
    {"2026-11-02", "收入", "工资", "8000"},  {"2026-11-03", "支出", "午饭", "19.99"},
    {"2026-12-01", "支出", "Lunch 午饭", "0.125"}, {"昨天", "支出", "午饭", "0.125"},
    {"2026-12-05", "收入", "记帐", "50"},    {"2026-12-10", "支出", "打车", "30"},
};

LedgerFilter keyword(const char* text) {
    LedgerFilter f;
    f.keyword = QString::fromUtf8(text);
    return f;
}

} // namespace

class ListFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { program.reset(); }

    void filterShowsMatchesNewestFirst();
    void totalsSumTheShownRows();
    void refillKeepsTheFilter();
    void deleteUnderFilterRemovesOnlyCheckedRows();
    void dialogFollowsTyping();
    void dialogMatchesOffTheUiThread();
    void clearingRestoresEverything();
    void closingKeepsTheFilter();
    void typingWhileEntriesAreSavedAndDeleted();
    void categoryChoiceFollowsTheTreeAndRules();

private:
    LedgerListView& list() { return program->window.list(); }
    QString part(int index) { return program->window.statusParts().partText(index); }
    QList<int> shownNumbers() {
        QList<int> numbers;
        for (int row = 0; row < list().rowCount(); ++row)
            numbers << list().rowData(row);
        return numbers;
    }
    FilterDialog* openDialog() {
        control<QAction>(program->window, "查找与筛选菜单项")->trigger();
        return program->window.findChild<FilterDialog*>();
    }
    std::unique_ptr<TestProgram> program;
};

void ListFilterTest::init() {
    program = std::make_unique<TestProgram>();
    QVERIFY(program->start());
    QVERIFY(program->showWithEntries(toEntries(kLedger)));
}

void ListFilterTest::filterShowsMatchesNewestFirst() {
    QCOMPARE(part(4), QString());
    ApplyListFilter(program->p, keyword("午饭"));
    QCOMPARE(shownNumbers(), (QList<int>{4, 3, 2}));
    QCOMPARE(list().cell(1, 2), QStringLiteral("Lunch 午饭"));
    QCOMPARE(list().rowTitle(2), QStringLiteral("2026-11-03"));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 3 / 共 6 条"));

    LedgerFilter december;
    december.fromDate = QDate(2026, 12, 1);
    ApplyListFilter(program->p, december);
    QCOMPARE(shownNumbers(), (QList<int>{6, 5, 3})); // the unreadable date is not in December
}

void ListFilterTest::totalsSumTheShownRows() {
    LedgerFilter f;
    f.category = CategoryChoice::Expense;
    f.maxAmount = MoneySum::fromText(u"20");
    ApplyListFilter(program->p, f);
    QCOMPARE(shownNumbers(), (QList<int>{4, 3, 2}));
    QCOMPARE(part(0), QString::fromUtf8("当前记录数：3"));
    QCOMPARE(part(1), QString::fromUtf8("收入总金额：0.00"));
    QCOMPARE(part(2), QString::fromUtf8("支出总金额：20.24")); // 19.99 + 0.125 + 0.125, exactly
    QCOMPARE(part(3), QString::fromUtf8("收支后余额：-20.24"));
}

void ListFilterTest::refillKeepsTheFilter() {
    ApplyListFilter(program->p, keyword("午饭"));
    MainWindow& w = program->window;
    fillPanel(w, QDateTime(QDate(2026, 12, 12), QTime()), 1, QString::fromUtf8("午饭"), QStringLiteral("12"),
              QStringLiteral("r"));
    SaveRecord(program->p);
    fillPanel(w, QDateTime(QDate(2026, 12, 12), QTime()), 1, QString::fromUtf8("晚饭"), QStringLiteral("40"),
              QStringLiteral("r"));
    SaveRecord(program->p);
    QCOMPARE(shownNumbers(), (QList<int>{7, 4, 3, 2}));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 4 / 共 8 条"));

    // Modified out of the filter: the row leaves the list.
    list().setCurrentRow(0);
    control<QLineEdit>(w, "原因编辑框")->setText(QString::fromUtf8("早饭"));
    ModifyRecord(program->p);
    QCOMPARE(shownNumbers(), (QList<int>{4, 3, 2}));

    // The ledger holds both new entries: a wider filter finds them.
    ApplyListFilter(program->p, keyword("饭"));
    QCOMPARE(shownNumbers(), (QList<int>{8, 7, 4, 3, 2}));
}

void ListFilterTest::deleteUnderFilterRemovesOnlyCheckedRows() {
    ApplyListFilter(program->p, keyword("午饭"));
    list().setChecked(1, true); // record 3
    program->toolkit.buttonAnswers = {kButtonOk};
    DeleteCheckedRecords(program->p);
    QCOMPARE(program->engine.recordCount(), 5);
    QStringList reasons;
    for (const LedgerEntry& e : program->ledger.entries())
        reasons << e.reason;
    QCOMPARE(reasons, (QStringList{"工资", "午饭", "午饭", "记帐", "打车"}));
    QCOMPARE(shownNumbers(), (QList<int>{3, 2})); // renumbered by the purge, still filtered
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 2 / 共 5 条"));
}

void ListFilterTest::dialogFollowsTyping() {
    // Ctrl+F from the main window.
    QVERIFY(QTest::qWaitForWindowActive(&program->window));
    QTest::keyClick(&program->window, Qt::Key_F, Qt::ControlModifier);
    auto* dialog = program->window.findChild<FilterDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->关键字编辑框);
    QTest::keyClicks(dialog->关键字编辑框, QStringLiteral("LUN"));
    QTRY_COMPARE(shownNumbers(), (QList<int>{3}));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 1 / 共 6 条"));

    QTest::keyClick(dialog->关键字编辑框, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog->关键字编辑框, Qt::Key_Backspace);
    dialog->类别组合框->setCurrentIndex(int(CategoryChoice::Income));
    QTRY_COMPARE(shownNumbers(), (QList<int>{5, 1}));
    dialog->起始日期框->setDate(QDate(2026, 12, 1));
    dialog->起始日期复选框->setChecked(true);
    QTRY_COMPARE(shownNumbers(), (QList<int>{5}));
    QTest::keyClicks(dialog->最小金额编辑框, QStringLiteral("60"));
    QTRY_COMPARE(shownNumbers(), (QList<int>{}));
    QCOMPARE(part(0), QString::fromUtf8("当前记录数：0"));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 0 / 共 6 条"));
    // Enter in a field does not close the window.
    QTest::keyClick(dialog->最小金额编辑框, Qt::Key_Return);
    QVERIFY(dialog->isVisible());
}

void ListFilterTest::dialogMatchesOffTheUiThread() {
    FilterDialog* dialog = openDialog();
    dialog->backgroundFrom = 0; // as with a large ledger
    dialog->关键字编辑框->setText(QString::fromUtf8("打"));
    QCOMPARE(shownNumbers().size(), 6); // waits for the pause in the typing
    QTRY_COMPARE(shownNumbers(), (QList<int>{6}));
    // A change while matching runs is matched again once the thread is done.
    dialog->关键字编辑框->setText(QStringLiteral("2026-11"));
    QTRY_COMPARE(shownNumbers(), (QList<int>{2, 1}));
}

void ListFilterTest::clearingRestoresEverything() {
    FilterDialog* dialog = openDialog();
    dialog->关键字编辑框->setText(QString::fromUtf8("午饭"));
    QTRY_COMPARE(shownNumbers().size(), 3);
    QTest::mouseClick(dialog->清除筛选按钮, Qt::LeftButton);
    QCOMPARE(shownNumbers(), (QList<int>{6, 5, 4, 3, 2, 1}));
    QCOMPARE(part(4), QString());
    QCOMPARE(part(0), QString::fromUtf8("当前记录数：6"));
    QVERIFY(dialog->关键字编辑框->text().isEmpty());
    QVERIFY(!program->state.listFilter.isActive());
}

void ListFilterTest::closingKeepsTheFilter() {
    FilterDialog* dialog = openDialog();
    dialog->backgroundFrom = 0;
    dialog->关键字编辑框->setText(QString::fromUtf8("工资"));
    dialog->close(); // before the pause in the typing is over: the filter still applies
    QCOMPARE(shownNumbers(), (QList<int>{1}));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 1 / 共 6 条"));
    RefillLedgerList(program->p);
    QCOMPARE(shownNumbers(), (QList<int>{1}));
    // Opening again shows the filter in force.
    dialog = openDialog();
    QCOMPARE(dialog->关键字编辑框->text(), QString::fromUtf8("工资"));
}

// Matching and summing run on other threads while entries are saved and deleted: every change
// waits for them or stops them, a stale result is dropped, and what shows in the end is what the
// ledger holds. Run under the sanitizers, it also tells that nothing reads freed memory.
void ListFilterTest::typingWhileEntriesAreSavedAndDeleted() {
    Ledger& ledger = program->ledger;
    QList<LedgerEntry> many;
    for (int i = 0; i < 20000; ++i)
        many.append({QStringLiteral("2026-12-%1").arg(i % 28 + 1), QString::fromUtf8(i % 7 ? "支出" : "收入"),
                     QString::fromUtf8(i % 3 ? "午饭" : "打车"), QString::number(i % 100), QString::number(i)});
    QCOMPARE(ledger.append(many), LedgerStatus::Ok);
    RefillLedgerList(program->p);
    FilterDialog* dialog = openDialog();
    dialog->backgroundFrom = 0;
    control<QAction>(program->window, "收支统计菜单项")->trigger();
    auto* statistics = program->window.findChild<StatisticsWindow*>();
    QVERIFY(statistics);
    statistics->backgroundFrom = 0;
    statistics->期间组合框->setCurrentIndex(int(StatPeriod::All));

    const char* const typed[] = {"午", "午饭", "1", "打", "", "车"};
    int whileMatching = 0;
    for (int round = 0; round < 24; ++round) {
        dialog->关键字编辑框->setText(QString::fromUtf8(typed[round % std::size(typed)]));
        // Past the pause in the typing the thread matches; the change comes while it does.
        for (int waited = 0; !dialog->isMatching() && waited < 5000; ++waited)
            QTest::qWait(1);
        whileMatching += dialog->isMatching() ? 1 : 0;
        if (round % 2)
            QCOMPARE(ledger.remove({1, ledger.count() / 2, ledger.count()}), LedgerStatus::Ok);
        else
            QCOMPARE(ledger.append(LedgerEntry{QStringLiteral("2026-12-31"), QString::fromUtf8("支出"),
                                               QString::fromUtf8("午饭"), QString::number(round), QString()}),
                     LedgerStatus::Ok);
        QTest::qWait(round % 3 ? 0 : 20);
    }
    QVERIFY(whileMatching > 0);
    dialog->关键字编辑框->setText(QString::fromUtf8("饭"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isMatching() && !statistics->isComputing() &&
                                 shownNumbers() == MatchingRecordNumbers(ledger, dialog->filter()),
                             20000);
    QCOMPARE(program->state.listFilter, dialog->filter());
    // The statistics count the filtered rows, as their box offers once a filter is on.
    QVERIFY(statistics->只统计筛选结果复选框->isChecked());
    LedgerStatistics again;
    QVERIFY(SumStatistics(ledger, StatSelection{DateRange(), program->state.listFilter}, again));
    QVERIFY(again.total().count > 0);
    QVERIFY(statistics->statistics() == again);
    saveShot(*dialog, "filter-busy.png");
    saveShot(*statistics, "statistics-busy.png");
}

// 分类 in the window: a 大类 takes its 小类, 未分类 is a choice, and the list follows a change of the
// rules or of the tree while the window is closed too.
void ListFilterTest::categoryChoiceFollowsTheTreeAndRules() {
    Ledger& ledger = program->ledger;
    QVERIFY(AddExpenseRule(ledger, "午饭", "expense.food.meals"));
    QVERIFY(AddCategoryRule(ledger, CategoryKind::Expense, CategoryRule::Match::Keyword, "打车", "expense.transport.taxi"));
    FilterDialog* dialog = openDialog();
    QComboBox* box = dialog->分类组合框;
    QVERIFY(box->isEnabled());
    const auto choose = [&](const char* text) {
        const int at = box->findText(QString::fromUtf8(text));
        QVERIFY2(at >= 0, text);
        box->setCurrentIndex(at);
    };
    choose("支出：餐饮");
    QTRY_COMPARE(shownNumbers(), (QList<int>{4, 2}));
    QCOMPARE(part(4), QString::fromUtf8("已筛选：显示 2 / 共 6 条"));
    QVERIFY(DescribeFilter(program->state.listFilter).contains(QString::fromUtf8("分类：支出：餐饮")));
    saveShot(*dialog, "filter-categories.png");
    choose("支出：交通");
    QTRY_COMPARE(shownNumbers(), (QList<int>{6}));
    choose("支出：交通/打车");
    QTRY_COMPARE(shownNumbers(), (QList<int>{6}));
    choose("支出：餐饮/咖啡饮品");
    QTRY_COMPARE(shownNumbers(), (QList<int>{}));
    // 未分类: every 收入 and 支出 entry no rule covers (记帐 is an entry like any in the list);
    // 工资 goes to the income category of that name.
    choose("未分类");
    QTRY_COMPARE(shownNumbers(), (QList<int>{5, 3}));

    // A new rule takes "Lunch 午饭" out of 未分类 at once, the window closed.
    choose("支出：餐饮");
    QTRY_COMPARE(shownNumbers(), (QList<int>{4, 2}));
    dialog->close();
    QVERIFY(AddExpenseRule(ledger, "Lunch 午饭", "expense.food.meals"));
    QCOMPARE(shownNumbers(), (QList<int>{4, 3, 2}));
    // A saved lunch joins the list; a renamed 大类 keeps the choice under its new name.
    fillPanel(program->window, QDateTime(QDate(2026, 12, 12), QTime()), 1, QString::fromUtf8("午饭"),
              QStringLiteral("12"), QStringLiteral("r"));
    SaveRecord(program->p);
    QCOMPARE(shownNumbers(), (QList<int>{7, 4, 3, 2}));
    Category food = *ledger.setup().category(DefaultCategoryId(ledger, "expense.food"));
    food.name = QString::fromUtf8("吃饭");
    SetupChange rename;
    rename.putCategories = {food};
    QCOMPARE(ledger.changeSetup(rename), LedgerStatus::Ok);
    QCOMPARE(box->currentText(), QString::fromUtf8("支出：吃饭"));
    QVERIFY(DescribeFilter(program->state.listFilter).contains(QString::fromUtf8("分类：支出：吃饭")));
    QCOMPARE(shownNumbers(), (QList<int>{7, 4, 3, 2}));
    // Deleted, it is no choice any more: the list shows everything again.
    SetupChange drop;
    for (const Category& c : ledger.setup().categories)
        if (c.id == food.id || c.parent == food.id)
            drop.dropCategories << c.id;
    QCOMPARE(ledger.changeSetup(drop), LedgerStatus::Ok);
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!program->state.listFilter.isActive());
    QCOMPARE(shownNumbers().size(), 7);
    QCOMPARE(part(4), QString());
}

QTEST_MAIN(ListFilterTest)
#include "test_list_filter.moc"
