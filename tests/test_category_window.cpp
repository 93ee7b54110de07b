#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "tests/support/category_setup.h"
#include "tests/support/controls.h"
#include "tests/support/entry_rows.h"
#include "tests/support/panel.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/setup/budget_notice.h"
#include "ui/setup/budget_tab.h"
#include "ui/setup/category_tab.h"
#include "ui/setup/category_window.h"
#include "ledger/views/ledger_filter.h"
#include "ui/list/list_filter.h"
#include "ui/entry/record_commands.h"
#include "ui/window/status_bar_parts.h"
#include "ledger/book/ledger_internal.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The scripted desktop's today is 2026-12-13.
const EntryRow kLedger[] = {
    {"2026-12-01", "支出", "房租", "3000"},  {"2026-12-02", "支出", "午饭", "25"},
    {"2026-12-03", "支出", "午饭", "30"},    {"2026-12-03", "支出", "早餐", "8"},
    {"2026-12-04", "支出", "瑞幸咖啡", "19"}, {"2026-11-20", "支出", "午饭", "40"},
    {"2026-12-05", "收入", "工资", "9000"},  {"2026-12-06", "不计收支", "转账", "500"},
    {"2026-12-07", "支出", "记帐", "1"},
};

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList column(const QTreeWidget* tree, int col) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(col);
    return out;
}

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

qint64 idOf(const Ledger& ledger, const char* path) {
    for (const Category& c : ledger.setup().categories)
        if (ledger.setup().categoryPath(c.id) == u(path))
            return c.id;
    return 0;
}

} // namespace

class CategoryWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { program.reset(); }

    void menuOpensOneWindowOnItsTab();
    void categoryEditsAreOneChangeAfterABackup();
    void deletionSaysHowManyReasonsBecomeUncategorised();
    void uncategorisedReasonsBiggestFirstAssignedManyAtOnce();
    void reasonsDraggedOntoACategory();
    void manyReasonsListedAPageAtATime_data();
    void manyReasonsListedAPageAtATime();
    void reasonsCountedOffTheWindowsThread();
    void rulesEditorReCategorises();
    void budgetsAgainstThisMonth();
    void budgetNoticeOnceThenPartFourAgain();
    void noticeAndTabAgreeAroundTheLimit_data();
    void noticeAndTabAgreeAroundTheLimit();
    void noNoticeWithoutBudgets();
    void budgetBarColourFromEightyPercent_data();
    void budgetBarColourFromEightyPercent();
    void noticeStaysAndOpensTheBudgetTab();
    void builtInRulesListedAndSwitched();
    void rulesTableShowsCategoriesWhole();
    void saysWhyWhenTheLedgerCannotHoldCategories();
    void screenshots();

private:
    CategoryWindow* open(const char* menuItem = "分类菜单项") {
        control<QAction>(program->window, menuItem)->trigger();
        return program->window.findChild<CategoryWindow*>();
    }
    Ledger& ledger() { return program->ledger; }
    void saveFromPanel(const char* reason, const char* amount) {
        fillPanel(program->window, QDateTime(QDate(2026, 12, 13), QTime(10, 0)), 1, u(reason),
                  QString::fromLatin1(amount), u("r"));
        control<QPushButton>(program->window, "按钮1")->click();
    }
    std::unique_ptr<TestProgram> program;
};

void CategoryWindowTest::init() {
    program = std::make_unique<TestProgram>();
    QVERIFY(program->start());
    QVERIFY(program->showWithEntries(toEntries(kLedger)));
    QVERIFY(EnsureDefaultCategories(ledger()));
    // Most of these tests are about the user's own rules and the reasons still 未分类: the
    // built-in lines that would sort the ledger's expenses are switched off, as a user can.
    SetupChange off;
    for (const char* text : {"房租", "午饭", "早餐", "咖啡", "瑞幸"})
        off.putDefaultRulesOff.append({ledger().newSetupId(SetupRules), CategoryKind::Expense, u(text)});
    QCOMPARE(ledger().changeSetup(off), LedgerStatus::Ok);
    LedgerInternal::forgetRunBackup(ledger()); // what was set up above came in an earlier run
}

void CategoryWindowTest::menuOpensOneWindowOnItsTab() {
    CategoryWindow* w = open();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), u("分类与预算"));
    QCOMPARE(w->分类预算选择夹->currentIndex(), int(CategoryWindow::Categories));
    QVERIFY(!w->不可用说明->isVisible());
    // The default tree of a new ledger, 支出 first.
    QCOMPARE(column(w->分类页->分类树, 0),
             (QStringList{u("餐饮"), u("交通"), u("购物"), u("居住"), u("娱乐"), u("医疗"), u("教育"), u("人情"), u("其他")}));
    QCOMPARE(w->分类页->分类树->topLevelItem(0)->childCount(), 3);
    w->分类页->收支类别组合框->setCurrentIndex(1);
    QVERIFY(column(w->分类页->分类树, 0).contains(u("工资")));
    QVERIFY(!column(w->分类页->分类树, 0).contains(u("退款")));
    // 预算… brings the same window forward on its other tab.
    QCOMPARE(open("预算菜单项"), w);
    QCOMPARE(w->分类预算选择夹->currentIndex(), int(CategoryWindow::Budgets));
    QCOMPARE(program->window.findChildren<CategoryWindow*>().size(), 1);
}

void CategoryWindowTest::categoryEditsAreOneChangeAfterABackup() {
    CategoryTab* tab = open()->分类页;
    int reports = 0;
    ledger().changes().subscribe([&](const LedgerChange& c) { reports += c.kind == LedgerChange::Kind::SetupChanged; });
    QVERIFY(!ledger().backupTaken());
    program->toolkit.inputAnswers = {u("宠物")};
    tab->添加大类按钮->click();
    QVERIFY(ledger().backupTaken());
    QCOMPARE(reports, 1);
    const qint64 pets = idOf(ledger(), "宠物");
    QVERIFY(pets != 0);
    QCOMPARE(tab->currentCategory(), pets);

    program->toolkit.inputAnswers = {u("猫粮")};
    tab->添加小类按钮->click();
    QVERIFY(idOf(ledger(), "宠物/猫粮") != 0);
    tab->selectCategory(pets);
    program->toolkit.inputAnswers = {u("萌宠")};
    tab->重命名按钮->click();
    QVERIFY(idOf(ledger(), "萌宠/猫粮") != 0);
    QVERIFY(findItem(tab->分类树, u("萌宠")));

    // A refused name is said in words and changes nothing.
    program->toolkit.inputAnswers = {u("餐饮")};
    tab->重命名按钮->click();
    QCOMPARE(program->toolkit.messageTexts().last(), CategoryEditErrorText(CategoryEditError::NameTaken));
    QCOMPARE(reports, 3);

    // 猫粮 moves up as a 大类, then merges into 娱乐.
    tab->selectCategory(idOf(ledger(), "萌宠/猫粮"));
    tab->目标分类组合框->setCurrentIndex(0);
    tab->移动按钮->click();
    QCOMPARE(ledger().setup().topOf(idOf(ledger(), "猫粮")), idOf(ledger(), "猫粮"));
    tab->selectCategory(idOf(ledger(), "猫粮"));
    tab->目标分类组合框->setCurrentIndex(tab->目标分类组合框->findText(u("娱乐")));
    tab->合并按钮->click();
    QCOMPARE(idOf(ledger(), "猫粮"), qint64(0));
    QCOMPARE(reports, 5);
}

void CategoryWindowTest::deletionSaysHowManyReasonsBecomeUncategorised() {
    CategoryTab* tab = open()->分类页;
    tab->assignReasons(idOf(ledger(), "餐饮/三餐"), {u("午饭"), u("早餐")});
    tab->selectCategory(idOf(ledger(), "餐饮"));
    program->toolkit.buttonAnswers = {1}; // 取消
    tab->删除分类按钮->click();
    const QString question = program->toolkit.messageTexts().last();
    QVERIFY2(question.contains(u("3 个小类")), qPrintable(question));
    QVERIFY2(question.contains(u("2 个原因将变为未分类")), qPrintable(question));
    QVERIFY(idOf(ledger(), "餐饮") != 0);

    program->toolkit.buttonAnswers = {kButtonOk};
    tab->删除分类按钮->click();
    QCOMPARE(idOf(ledger(), "餐饮"), qint64(0));
    QCOMPARE(idOf(ledger(), "餐饮/三餐"), qint64(0));
    QVERIFY(ledger().setup().rules.isEmpty());
    QVERIFY(findItem(tab->未分类原因表, u("午饭")));
}

void CategoryWindowTest::uncategorisedReasonsBiggestFirstAssignedManyAtOnce() {
    CategoryTab* tab = open()->分类页;
    // 支出 only, biggest total first; neither 不计收支 nor a bookkeeping note.
    QCOMPARE(column(tab->未分类原因表, 0), (QStringList{u("房租"), u("午饭"), u("瑞幸咖啡"), u("早餐")}));
    QCOMPARE(column(tab->未分类原因表, 1), (QStringList{"1", "3", "1", "1"}));
    QCOMPARE(column(tab->未分类原因表, 2), (QStringList{"3000.00", "95.00", "19.00", "8.00"}));

    int reports = 0;
    ledger().changes().subscribe([&](const LedgerChange& c) { reports += c.kind == LedgerChange::Kind::SetupChanged; });
    findItem(tab->未分类原因表, u("午饭"))->setSelected(true);
    findItem(tab->未分类原因表, u("早餐"))->setSelected(true);
    tab->归入分类组合框->setCurrentIndex(tab->归入分类组合框->findText(u("餐饮/三餐")));
    QVERIFY(tab->归入按钮->isEnabled());
    tab->归入按钮->click();
    QCOMPARE(reports, 1); // both in one change
    QCOMPARE(column(tab->未分类原因表, 0), (QStringList{u("房租"), u("瑞幸咖啡")}));
    const qint64 meals = idOf(ledger(), "餐饮/三餐");
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[5])), meals); // last month's 午饭 too
    QCOMPARE(findItem(tab->分类树, u("三餐"))->text(1), QStringLiteral("2"));
    QCOMPARE(findItem(tab->分类树, u("打车"))->text(1), QString()); // no rules: nothing to read
}

void CategoryWindowTest::reasonsDraggedOntoACategory() {
    CategoryTab* tab = open()->分类页;
    QVERIFY(QTest::qWaitForWindowExposed(tab->window()));
    QList<QTreeWidgetItem*> items{findItem(tab->未分类原因表, u("房租")), findItem(tab->未分类原因表, u("瑞幸咖啡"))};
    // What a drag from the list carries, dropped on 居住 as the desktop delivers it.
    std::unique_ptr<QMimeData> data(tab->未分类原因表->model()->mimeData(
        {tab->未分类原因表->indexFromItem(items[0]), tab->未分类原因表->indexFromItem(items[1])}));
    QStringList carried = ReasonList::reasonsOf(data.get());
    carried.sort();
    QStringList expected{u("房租"), u("瑞幸咖啡")};
    expected.sort();
    QCOMPARE(carried, expected);
    QTreeWidgetItem* target = findItem(tab->分类树, u("居住"));
    const QPoint at = tab->分类树->visualItemRect(target).center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tab->分类树->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tab->分类树->viewport(), &drop);
    const qint64 housing = idOf(ledger(), "居住");
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[0])), housing);
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[4])), housing);
    QCOMPARE(column(tab->未分类原因表, 0), (QStringList{u("午饭"), u("早餐")}));
}

// However many reasons are 未分类, the list starts with the biggest page and adds a page at each
// 显示更多, in the same order, the choice kept, until every one is listed.
void CategoryWindowTest::manyReasonsListedAPageAtATime_data() {
    QTest::addColumn<int>("extra"); // reasons besides the ledger's four
    QTest::addColumn<QList<int>>("pages"); // rows listed at first and after each 显示更多
    QTest::newRow("a few") << 0 << QList<int>{4};
    QTest::newRow("one page") << 496 << QList<int>{500};
    QTest::newRow("one more than a page") << 497 << QList<int>{500, 501};
    QTest::newRow("several pages") << 1196 << QList<int>{500, 1000, 1200};
}

void CategoryWindowTest::manyReasonsListedAPageAtATime() {
    QFETCH(int, extra);
    QFETCH(QList<int>, pages);
    QList<LedgerEntry> entries;
    for (int i = 1; i <= extra; ++i) // smaller than the ledger's own, the last the smallest
        entries << LedgerEntry{u("2026-12-10"), u("支出"), u("网购 %1").arg(extra - i + 1, 4, 10, QChar(u'0')),
                               QString::number(0.01 * (extra - i + 1), 'f', 2), u("r")};
    if (!entries.isEmpty())
        QCOMPARE(ledger().append(entries), LedgerStatus::Ok);
    CategoryTab* tab = open()->分类页;
    QVERIFY(QTest::qWaitForWindowExposed(tab->window()));
    QCOMPARE(tab->未分类原因表->topLevelItemCount(), pages.first());
    auto* more = control<QPushButton>(tab, "更多原因按钮");
    QCOMPARE(tab->未分类原因表->topLevelItem(0)->text(0), u("房租"));
    tab->未分类原因表->topLevelItem(0)->setSelected(true);
    for (qsizetype i = 1; i < pages.size(); ++i) {
        QVERIFY(more->isVisible());
        QVERIFY(tab->原因说明->text().contains(QString::number(extra + 4)));
        QTest::keyClick(more, Qt::Key_Space);
        QCOMPARE(tab->未分类原因表->topLevelItemCount(), pages[i]);
    }
    QVERIFY(!more->isVisible());
    QVERIFY(tab->未分类原因表->topLevelItem(0)->isSelected());
    const QStringList listed = column(tab->未分类原因表, 0);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), extra + 4); // each once
    if (extra > 0)
        QCOMPARE(listed.last(), u("网购 0001"));
}

// Over a large ledger the reasons are counted on another thread: the window answers meanwhile,
// and a change made during the count is in the list it then shows.
void CategoryWindowTest::reasonsCountedOffTheWindowsThread() {
    CategoryWindow* w = open();
    CategoryTab* tab = w->分类页;
    tab->backgroundFrom = 0; // as with a large ledger
    w->refresh();
    QVERIFY(tab->isCountingReasons());
    QCOMPARE(tab->原因说明->text(), u("正在统计未分类的原因…"));
    QTRY_VERIFY(!tab->isCountingReasons());
    QCOMPARE(column(tab->未分类原因表, 0), (QStringList{u("房租"), u("午饭"), u("瑞幸咖啡"), u("早餐")}));
    QVERIFY(tab->原因说明->text().isEmpty());

    w->refresh();
    QVERIFY(tab->isCountingReasons());
    saveFromPanel("修自行车", "8000");
    QTRY_VERIFY(!tab->isCountingReasons());
    QCOMPARE(column(tab->未分类原因表, 0),
             (QStringList{u("修自行车"), u("房租"), u("午饭"), u("瑞幸咖啡"), u("早餐")}));

    // The other kind: the expenses go at once, none of them to be given an income rule.
    tab->收支类别组合框->setCurrentIndex(1);
    QVERIFY(tab->isCountingReasons());
    QCOMPARE(tab->未分类原因表->topLevelItemCount(), 0);
    QTRY_VERIFY(!tab->isCountingReasons());
    QCOMPARE(column(tab->未分类原因表, 0), QStringList()); // 工资 goes to the category of that name
}

void CategoryWindowTest::rulesEditorReCategorises() {
    CategoryTab* tab = open()->分类页;
    tab->selectCategory(idOf(ledger(), "餐饮/咖啡饮品"));
    tab->匹配方式组合框->setCurrentIndex(1);
    tab->规则文字编辑框->setText(u("咖啡"));
    QTest::keyClick(tab->规则文字编辑框, Qt::Key_Return);
    // The user's rule first, then the built-in lines of the category.
    QCOMPARE(column(tab->规则表, 1).first(), u("咖啡"));
    QCOMPARE(tab->规则表->topLevelItem(0)->text(0), u("原因或备注含"));
    QCOMPARE(tab->规则表->topLevelItem(1)->text(0), u("内置：原因含"));
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[4])), idOf(ledger(), "餐饮/咖啡饮品"));
    QVERIFY(!findItem(tab->未分类原因表, u("瑞幸咖啡")));
    // An exact rule for the same reason wins over the keyword.
    tab->selectCategory(idOf(ledger(), "餐饮/零食水果"));
    tab->匹配方式组合框->setCurrentIndex(0);
    tab->规则文字编辑框->setText(u("瑞幸咖啡"));
    tab->添加规则按钮->click();
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[4])), idOf(ledger(), "餐饮/零食水果"));
    tab->规则表->setCurrentItem(tab->规则表->topLevelItem(0));
    tab->删除规则按钮->click();
    QCOMPARE(ledger().categoryOf(toEntry(kLedger[4])), idOf(ledger(), "餐饮/咖啡饮品"));
    // A rule without text is refused in words.
    tab->规则文字编辑框->clear();
    tab->添加规则按钮->click();
    QCOMPARE(program->toolkit.messageTexts().last(), CategoryEditErrorText(CategoryEditError::EmptyText));
}

void CategoryWindowTest::budgetsAgainstThisMonth() {
    CategoryWindow* w = open("预算菜单项");
    w->分类页->assignReasons(idOf(ledger(), "餐饮/三餐"), {u("午饭"), u("早餐")});
    BudgetTab* tab = w->预算页;
    QCOMPARE(tab->预算表->rowCount(), 0);
    tab->预算分类组合框->setCurrentIndex(tab->预算分类组合框->findText(u("餐饮")));
    tab->预算金额编辑框->setText(QStringLiteral("50"));
    tab->设置预算按钮->click();
    tab->预算分类组合框->setCurrentIndex(0); // 全部支出
    tab->预算金额编辑框->setText(QStringLiteral("5000"));
    QTest::keyClick(tab->预算金额编辑框, Qt::Key_Return);
    QCOMPARE(ledger().setup().budgets.size(), 2);
    QCOMPARE(tab->预算表->rowCount(), 2);
    // 全部支出 first: 3000 + 25 + 30 + 8 + 19 this month (not November's 40, not the note).
    QCOMPARE(tab->预算表->item(0, 0)->text(), u("全部支出"));
    QCOMPARE(tab->预算表->item(0, 2)->text(), QStringLiteral("3082.00"));
    QCOMPARE(tab->预算表->item(0, 4)->text(), QStringLiteral("1918.00"));
    QCOMPARE(tab->预算表->item(0, 5)->text(), u("19 天"));
    QCOMPARE(tab->预算表->item(1, 2)->text(), QStringLiteral("63.00"));
    QCOMPARE(tab->预算表->item(1, 4)->text(), u("超出 13.00"));
    QCOMPARE(tab->预算表->item(1, 4)->foreground().color(), QColor(0xc0, 0, 0));
    auto* bar = qobject_cast<QProgressBar*>(tab->预算表->cellWidget(1, 3));
    QCOMPARE(bar->value(), 100);
    QCOMPARE(bar->text(), QStringLiteral("126%"));
    // Last months: November's 午饭 against 餐饮.
    QCOMPARE(tab->往月表->rowCount(), BudgetTab::kHistoryMonths);
    QCOMPARE(tab->往月表->item(0, 0)->text(), QStringLiteral("2026-11"));
    QCOMPARE(tab->往月表->item(0, 1)->text(), QStringLiteral("40.00 / 50.00"));
    // A bad amount is refused in words; removing the budget leaves the other.
    tab->预算金额编辑框->setText(QStringLiteral("0"));
    tab->设置预算按钮->click();
    QCOMPARE(program->toolkit.messageTexts().last(), CategoryEditErrorText(CategoryEditError::BadAmount));
    tab->预算表->setCurrentCell(1, 0);
    tab->删除预算按钮->click();
    QCOMPARE(ledger().setup().budgets.size(), 1);
    // A save in the main window moves the spending shown.
    saveFromPanel("早餐", "10");
    QTRY_COMPARE(tab->预算表->item(0, 2)->text(), QStringLiteral("3092.00"));
}

void CategoryWindowTest::budgetNoticeOnceThenPartFourAgain() {
    open()->分类页->assignReasons(idOf(ledger(), "餐饮/三餐"), {u("午饭")}); // 55.00 this month
    SetupChange change;
    change.putBudgets.append({LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "餐饮"), QStringLiteral("100")});
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    LedgerFilter filter;
    filter.keyword = u("饭");
    ApplyListFilter(program->p, filter);
    StatusBarParts& bar = program->window.statusParts();
    const QString filterNote = bar.partText(4);
    QVERIFY(filterNote.startsWith(u("已筛选")));
    const int dialogs = int(program->toolkit.shown.size());

    saveFromPanel("午饭", "30"); // 55 -> 85: past 80%
    QTRY_COMPARE(bar.partText(4), u("餐饮 本月已用 85.00，达到预算 100.00 的 80%"));
    QCOMPARE(int(program->toolkit.shown.size()), dialogs); // no box
    saveFromPanel("午饭", "1"); // still past 80%: not told again, and the notice goes with the change
    QTRY_VERIFY(bar.partText(4).startsWith(u("已筛选")));
    saveFromPanel("午饭", "20"); // 106: past 100%
    QTRY_COMPARE(bar.partText(4), u("餐饮 本月已用 106.00，超出预算 6.00"));
    // The notice stays until the next change; then part 4 shows the filter's note as it stands.
    QTest::qWait(100);
    QVERIFY(bar.partText(4).startsWith(u("餐饮")));
    // The same month's thresholds are not told again in this run.
    saveFromPanel("午饭", "1");
    QTRY_COMPARE(bar.partText(4), u("已筛选：显示 7 / 共 13 条"));
    QTest::qWait(50);
    QVERIFY(bar.partText(4).startsWith(u("已筛选")));
}

// The notice and the tab read "over" the same way: at the amount itself the budget is used 100 %
// and not over, one cent past it is.
void CategoryWindowTest::noticeAndTabAgreeAroundTheLimit_data() {
    QTest::addColumn<QString>("amount"); // saved on top of this month's 63.00 against a budget of 100
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("red");
    QTest::newRow("a cent below") << "36.99" << u("餐饮 本月已用 99.99，达到预算 100.00 的 80%") << "99%"
                                  << "0.01" << false;
    QTest::newRow("exactly at the limit")
        << "37" << u("餐饮 本月已用 100.00，达到预算 100.00 的 100%") << "100%" << "0.00" << false;
    QTest::newRow("a cent over") << "37.01" << u("餐饮 本月已用 100.01，超出预算 0.01") << "100%"
                                 << u("超出 0.01") << true;
}

void CategoryWindowTest::noticeAndTabAgreeAroundTheLimit() {
    QFETCH(QString, amount);
    QFETCH(QString, notice);
    QFETCH(QString, percent);
    QFETCH(QString, left);
    QFETCH(bool, red);
    open()->分类页->assignReasons(idOf(ledger(), "餐饮/三餐"), {u("午饭"), u("早餐")});
    SetupChange change;
    change.putBudgets.append({LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "餐饮"), QStringLiteral("100")});
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    saveFromPanel("午饭", amount.toLatin1().constData());
    StatusBarParts& bar = program->window.statusParts();
    QTRY_COMPARE(bar.partText(4), notice);
    QCOMPARE(bar.part(4)->styleSheet().contains(QStringLiteral("#c00000")), red);
    BudgetTab* tab = open("预算菜单项")->预算页;
    QTRY_COMPARE(tab->预算表->item(0, 2)->text(),
                 (MoneySum::fromText(QStringLiteral("63")) + MoneySum::fromText(amount)).toText());
    QCOMPARE(qobject_cast<QProgressBar*>(tab->预算表->cellWidget(0, 3))->text(), percent);
    QCOMPARE(tab->预算表->item(0, 4)->text(), left);
    QCOMPARE(tab->预算表->item(0, 4)->foreground().color() == QColor(0xc0, 0, 0), red);
    QCOMPARE(tab->预算表->item(0, 2)->foreground().color() == QColor(0xc0, 0, 0), red);
}

void CategoryWindowTest::noNoticeWithoutBudgets() {
    StatusBarParts& bar = program->window.statusParts();
    const QString before = bar.partText(4);
    saveFromPanel("午饭", "100000");
    QTest::qWait(50);
    QCOMPARE(bar.partText(4), before);
}

// The bar is amber from 80 % up to the amount itself, red only once over it.
void CategoryWindowTest::budgetBarColourFromEightyPercent_data() {
    QTest::addColumn<QString>("spent"); // of a budget of 100 on 娱乐, which nothing else spends on
    QTest::addColumn<QString>("colour"); // in the bar's chunk; empty: the style's own
    QTest::newRow("79 %") << "79" << QString();
    QTest::newRow("80 %") << "80" << QStringLiteral("#d08000");
    QTest::newRow("100 %: at the amount, not over") << "100" << QStringLiteral("#d08000");
    QTest::newRow("101 %") << "101" << QStringLiteral("#c00000");
}

void CategoryWindowTest::budgetBarColourFromEightyPercent() {
    QFETCH(QString, spent);
    QFETCH(QString, colour);
    SetupChange change;
    change.putBudgets.append({LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "娱乐"), QStringLiteral("100")});
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    saveFromPanel("看电影", spent.toLatin1().constData());
    CategoryWindow* w = open("预算菜单项");
    BudgetTab* tab = w->预算页;
    w->refresh();
    QCOMPARE(tab->预算表->item(0, 0)->text(), u("娱乐"));
    const QString style = qobject_cast<QProgressBar*>(tab->预算表->cellWidget(0, 3))->styleSheet();
    if (colour.isEmpty())
        QVERIFY2(style.isEmpty(), qPrintable(style));
    else
        QVERIFY2(style.contains(colour), qPrintable(style));
    if (spent == QStringLiteral("101") && !qEnvironmentVariable("ORVANDEL_SHOT_DIR").isEmpty()) {
        // Beside it, all expense at 84 % (3183.00 of 3800): amber.
        SetupChange all;
        all.putBudgets.append({LedgerSetupIds(program->p)(SetupBudgets), 0, QStringLiteral("3800")});
        QCOMPARE(ledger().changeSetup(all), LedgerStatus::Ok);
        w->refresh();
        QCOMPARE(tab->预算表->item(0, 0)->text(), u("全部支出"));
        w->resize(1040, 620);
        saveShot(*w, "budget-warning.png");
    }
}

// The notice names the category first and stays, whole in the 预算 tab, until dismissed; a
// click on part 4 opens that tab.
void CategoryWindowTest::noticeStaysAndOpensTheBudgetTab() {
    QCOMPARE(ledger().changeSetup(AssignReasons(ledger().setup(), CategoryKind::Expense, {u("午饭"), u("早餐")},
                                                idOf(ledger(), "餐饮/三餐"), LedgerSetupIds(program->p))
                                      .change),
             LedgerStatus::Ok);
    SetupChange change;
    change.putBudgets.append({LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "餐饮"), QStringLiteral("450")});
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    saveFromPanel("午饭", "401.50"); // 63 + 401.50 = 464.50 against 450
    StatusBarParts& bar = program->window.statusParts();
    const QString notice = u("餐饮 本月已用 464.50，超出预算 14.50");
    QTRY_COMPARE(bar.partText(4), notice);
    QTest::qWait(100); // no timer takes it away
    QCOMPARE(bar.partText(4), notice);
    QVERIFY(!program->window.findChild<CategoryWindow*>());
    QTest::mouseClick(bar.part(4), Qt::LeftButton);
    CategoryWindow* w = program->window.findChild<CategoryWindow*>();
    QVERIFY(w);
    QCOMPARE(w->分类预算选择夹->currentIndex(), int(CategoryWindow::Budgets));
    BudgetTab* tab = w->预算页;
    QCOMPARE(tab->预算提醒标签->text(), notice);
    QVERIFY(tab->预算提醒标签->isVisibleTo(tab));
    tab->知道了按钮->click();
    QVERIFY(!tab->预算提醒标签->isVisibleTo(tab));
    QCOMPARE(bar.partText(4), QString());
    QCOMPARE(CurrentBudgetNotice(program->p), QString());
}

// The built-in lines under the user's rules, marked 内置, each switched off and on by its tick.
void CategoryWindowTest::builtInRulesListedAndSwitched() {
    CategoryWindow* w = open();
    CategoryTab* tab = w->分类页;
    tab->selectCategory(idOf(ledger(), "交通/打车"));
    const auto line = [tab](const char* text) {
        const QList<QTreeWidgetItem*> found = tab->规则表->findItems(u(text), Qt::MatchExactly, 1);
        return found.isEmpty() ? nullptr : found.first();
    };
    QTreeWidgetItem* didi = line("滴滴");
    QVERIFY(didi);
    QCOMPARE(didi->text(0), u("内置：原因含"));
    QCOMPARE(didi->text(2), u("交通/打车"));
    QCOMPARE(didi->checkState(0), Qt::Checked);
    tab->规则表->setCurrentItem(didi);
    QVERIFY(!tab->删除规则按钮->isEnabled());
    QVERIFY(tab->内置规则按钮->isEnabled());
    didi->setCheckState(0, Qt::Unchecked); // as a click on the tick does
    QTRY_VERIFY(!tab->isBuiltInRuleOn(u("滴滴")));
    QVERIFY(ledger().setup().defaultRuleOff(CategoryKind::Expense, u("滴滴")));
    didi = line("滴滴");
    QVERIFY(didi);
    QCOMPARE(didi->checkState(0), Qt::Unchecked);
    QCOMPARE(tab->规则表->currentItem(), didi);
    QCOMPARE(tab->内置规则按钮->text(), u("启用内置规则"));
    tab->内置规则按钮->click();
    QVERIFY(tab->isBuiltInRuleOn(u("滴滴")));
    QVERIFY(!ledger().setup().defaultRuleOff(CategoryKind::Expense, u("滴滴")));
    // With nothing chosen the whole list shows, the user's rules first.
    tab->assignReasons(idOf(ledger(), "娱乐"), {u("房租")});
    tab->分类树->setCurrentItem(nullptr);
    QCOMPARE(tab->规则表->topLevelItem(0)->text(1), u("房租"));
    QVERIFY(tab->规则表->topLevelItemCount() > 100);
    w->resize(1040, 620);
    tab->selectCategory(idOf(ledger(), "餐饮/三餐"));
    saveShot(*w, "categories-defaults.png");
}

// At the window's own size the 分类 column of the rules shows every category whole.
void CategoryWindowTest::rulesTableShowsCategoriesWhole() {
    CategoryWindow* w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    CategoryTab* tab = w->分类页;
    tab->分类树->setCurrentItem(nullptr);
    QTreeWidget* rules = tab->规则表;
    const QFontMetrics metrics(rules->font());
    int widest = 0;
    for (int i = 0; i < rules->topLevelItemCount(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(rules->topLevelItem(i)->text(2)));
    QVERIFY2(rules->columnWidth(2) >= widest, qPrintable(QStringLiteral("%1 < %2").arg(rules->columnWidth(2)).arg(widest)));
    QVERIFY(rules->header()->sectionPosition(2) + rules->columnWidth(2) <= rules->viewport()->width());
}

void CategoryWindowTest::saysWhyWhenTheLedgerCannotHoldCategories() {
    CategoryWindow* w = open();
    ledger().close(); // as a ledger whose format move did not go through: no setup
    w->refresh();
    QVERIFY(w->不可用说明->isVisible());
    QVERIFY(w->不可用说明->text().contains(u("旧格式")));
    QVERIFY(!w->分类预算选择夹->isEnabled());
}

void CategoryWindowTest::screenshots() {
    CategoryWindow* w = open();
    w->分类页->assignReasons(idOf(ledger(), "餐饮/三餐"), {u("午饭")});
    w->分类页->selectCategory(idOf(ledger(), "餐饮/三餐"));
    findItem(w->分类页->未分类原因表, u("房租"))->setSelected(true);
    w->resize(1040, 620);
    saveShot(*w, "categories.png");
    QVERIFY(findItem(w->分类页->未分类原因表, u("房租"))->isSelected()); // a refresh keeps the choice
    SetupChange change;
    change.putBudgets = {{LedgerSetupIds(program->p)(SetupBudgets), 0, QStringLiteral("5000")},
                         {LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "餐饮"), QStringLiteral("50")},
                         {LedgerSetupIds(program->p)(SetupBudgets), idOf(ledger(), "居住"), QStringLiteral("3500")}};
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    w->showTab(CategoryWindow::Budgets);
    w->refresh();
    saveShot(*w, "budgets.png");
}

QTEST_MAIN(CategoryWindowTest)
#include "test_category_window.moc"
