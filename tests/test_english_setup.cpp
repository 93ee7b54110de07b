// The category, budget and recurring windows in English: no Chinese left in what they show (the
// user's reasons and the ledger's category names aside), the program's own words in English, and
// what is stored still the Chinese the file holds.
#include "ledger/setup/default_rules.h"
#include "ledger/setup/category_rules.h"
#include "ledger/book/ledger.h"
#include "ledger/setup/recurring_booking.h"
#include "tests/support/category_setup.h"
#include "tests/support/controls.h"
#include "tests/support/english_walk.h"
#include "tests/support/entry_rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/setup/budget_notice.h"
#include "ui/setup/budget_tab.h"
#include "ui/setup/category_tab.h"
#include "ui/setup/category_window.h"
#include "ui/setup/due_dialog.h"
#include "ui/entry/reason_completion.h"
#include "ui/setup/recurring_window.h"
#include "ui/setup/template_editor.h"
#include "ui/window/ui_language.h"

#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The scripted desktop's today is 2026-12-13.
const EntryRow kLedger[] = {
    {"2026-12-01", "支出", "房租", "3000"}, {"2026-12-02", "支出", "午饭", "25"},
    {"2026-12-03", "支出", "午饭", "30"},   {"2026-12-04", "支出", "咖啡", "19"},
    {"2026-11-20", "支出", "午饭", "40"},   {"2026-12-05", "收入", "工资", "9000"},
    {"2026-12-06", "收入", "红包", "200"},
};

// Decodes the UTF-8 source literals, so the Chinese words here compare equal to the texts the
// ledger stores.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Builds a template with a fixed amount of 30 and the remark 备注. It sets every schedule field
// whatever the kind, so each kind reads its own field. Monthly uses day 5 ("Monthly on day 5").
// Weekly uses weekday 3 ("Every Wednesday"). Yearly uses month 2 and day 5 ("Yearly on 2/5").
// EveryNDays uses everyDays 10 ("Every 10 days").
RecurringTemplate recurring(qint64 id, const char* category, const char* reason, Schedule::Kind kind) {
    RecurringTemplate t{id,
                        LedgerEntry{.date = {},
                                    .category = u(category),
                                    .reason = u(reason),
                                    .amount = QStringLiteral("30"),
                                    .remark = u("备注")},
                        {},
                        {},
                        false};
    t.schedule.kind = kind;
    t.schedule.day = 5;
    t.schedule.weekday = 3;
    t.schedule.month = 2;
    t.schedule.everyDays = 10;
    // Starting on 2026-11-01 with day 5, a monthly template has two occurrences by the scripted
    // today of 2026-12-13: 11-05 and 12-05.
    t.schedule.first = QDate(2026, 11, 1);
    return t;
}

// Puts one offending text on each line, for QVERIFY2 failure messages.
QString joined(const QStringList& found) {
    return found.join(QStringLiteral("\n"));
}

} // namespace

// Every slot runs with the English interface installed. Each test gets its own program, with the
// ledger above and the default categories.
class EnglishSetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(InstallUiLanguage(UiLanguage::English)); }
    // Puts the Chinese interface back once the last slot has run.
    void cleanupTestCase() { InstallUiLanguage(UiLanguage::Chinese); }
    void init();
    // Dropping the program after each slot makes init build a new one. Rules, budgets and
    // templates added by one test therefore never reach the next.
    void cleanup() { program.reset(); }

    void categoryWindowBothKindsAndBudgets();
    void categoryMessagesInEnglish();
    void recurringWindowAndSchedules();
    void templateEditorStoresTheChineseKind();
    void dueDialog();
    void budgetNoticeText_data();
    void budgetNoticeText();
    void completionList();

private:
    Ledger& ledger() { return program->ledger; }
    // Looks up a category by its full stored path, such as 餐饮/三餐. It returns 0 when no path
    // matches, which the tests check with != 0.
    qint64 idOf(const char* path) {
        for (const Category& c : ledger().setup().categories)
            if (ledger().setup().categoryPath(c.id) == u(path))
                return c.id;
        return 0;
    }
    // What the user stored: the reasons and the ledger's category names.
    QStringList userTexts() {
        // Texts the English walk may still find in Chinese. Only these are allowed; any other
        // Chinese text fails the test.
        QStringList out;
        for (const EntryRow& row : kLedger)
            out << u(row.reason);
        // Category names come from the ledger, so the default categories' stored Chinese names are
        // allowed even where the interface shows English.
        for (const Category& c : ledger().setup().categories)
            out << c.name;
        // The built-in rules' words are reasons, as the user types them.
        for (const DefaultRuleLine& line : DefaultRuleLines())
            out << u(line.text);
        return out;
    }
    std::unique_ptr<TestProgram> program;
};

// QVERIFY in init aborts the current test if the program fails to start or show its entries. The
// defaults are ensured after the entries, so idOf finds them in every test.
void EnglishSetupTest::init() {
    program = std::make_unique<TestProgram>();
    QVERIFY(program->start());
    QVERIFY(program->showWithEntries(toEntries(kLedger)));
    QVERIFY(EnsureDefaultCategories(ledger()));
}

void EnglishSetupTest::categoryWindowBothKindsAndBudgets() {
    // A rule, and two budgets (one over) so every list has rows.
    SetupChange setup;
    // A keyword rule that sends 午饭 to 餐饮/三餐. The food budget below depends on it.
    setup.putRules << CategoryRule{90, CategoryKind::Expense, CategoryRule::Match::Keyword, u("午饭"),
                                   idOf("餐饮/三餐")};
    // Category 0 is the budget over all expenses, listed first as "All expenses". The 50 budget on
    // 餐饮 is the one that is exceeded.
    setup.putBudgets << Budget{91, 0, QStringLiteral("5000")}
                     << Budget{92, idOf("餐饮"), QStringLiteral("50")};
    // The change is applied before the window opens, so the window's lists are built with these
    // rows.
    QCOMPARE(ledger().changeSetup(setup), LedgerStatus::Ok);

    ShowCategoriesWindow(program->p);
    auto* window = program->window.findChild<CategoryWindow*>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Categories and Budgets"));
    CategoryTab* tab = window->分类页;
    QCOMPARE(tab->收支类别组合框->itemText(0), QStringLiteral("Expense"));
    // Selecting the subcategory fills the rule table with the 午饭 keyword rule. Its match kind is
    // shown in English.
    tab->selectCategory(idOf("餐饮/三餐"));
    QCOMPARE(tab->规则表->topLevelItem(0)->text(0), QStringLiteral("Reason or note has"));
    QVERIFY2(englishwalk::ChineseTextsIn(window, userTexts()).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(window, userTexts()))));
    saveShot(*window, "english_categories.png");
    // Index 1 of the kind box switches the tree to income categories.
    tab->收支类别组合框->setCurrentIndex(1);
    QVERIFY(tab->分类树->topLevelItemCount() > 0);
    QCOMPARE(tab->未分类原因表->topLevelItemCount(), 0); // 工资 and 红包 by their categories' names
    // The default categories in the interface's language; the ledger keeps their Chinese names.
    QCOMPARE(tab->分类树->topLevelItem(0)->text(0), QStringLiteral("Salary"));
    // The tree shows "Salary", while the first income child under the root (parent 0) keeps its
    // stored name 工资.
    QCOMPARE(ledger().setup().category(ledger().setup().childrenOf(CategoryKind::Income, 0).first().id)->name, u("工资"));
    QVERIFY2(englishwalk::ChineseTextsIn(window, userTexts()).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(window, userTexts()))));

    window->showTab(CategoryWindow::Budgets);
    BudgetTab* budgets = window->预算页;
    QCOMPARE(budgets->预算表->rowCount(), 2);
    QCOMPARE(budgets->预算表->item(0, 0)->text(), QStringLiteral("All expenses"));
    QCOMPARE(budgets->预算分类组合框->itemText(0), QStringLiteral("All expenses"));
    // 午饭 by the rule, 咖啡 by a built-in line: 74.00 against 50.
    QCOMPARE(budgets->预算表->item(1, 4)->text(), QStringLiteral("Over by 24.00"));
    // 19 equals the days from the scripted today, 13 December, through 31 December, both ends
    // included.
    QCOMPARE(budgets->预算表->item(1, 5)->text(), QStringLiteral("19 days"));
    QVERIFY2(englishwalk::ChineseTextsIn(window, userTexts()).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(window, userTexts()))));
    saveShot(*window, "english_budgets.png");
}

void EnglishSetupTest::categoryMessagesInEnglish() {
    ShowCategoriesWindow(program->p);
    CategoryTab* tab = program->window.findChild<CategoryWindow*>()->分类页;
    // Walks the enum from EmptyName to NotExpense, taking its values as contiguous. A failure
    // names the value's number.
    for (int e = int(CategoryEditError::EmptyName); e <= int(CategoryEditError::NotExpense); ++e)
        QVERIFY2(!englishwalk::HasChinese(CategoryEditErrorText(CategoryEditError(e))),
                 qPrintable(QString::number(e)));

    tab->selectCategory(idOf("餐饮"));
    // The scripted toolkit answers the delete question with button 1, cancel, so 餐饮 still exists
    // afterwards.
    program->toolkit.buttonAnswers = {1}; // cancel
    tab->删除分类按钮->click();
    const QString question = program->toolkit.messageTexts().last();
    QVERIFY2(question.startsWith(QStringLiteral("Delete the category \"")), qPrintable(question));
    // Default 餐饮 has three subcategories; the question counts them in English.
    QVERIFY2(question.contains(QStringLiteral(" Its 3 subcategories are deleted with it. ")),
             qPrintable(question));
    // The category's own name is the user's text. It is removed before checking what remains for
    // Chinese.
    QVERIFY2(!englishwalk::HasChinese(QString(question).remove(u("餐饮"))), qPrintable(question));
    QVERIFY(idOf("餐饮") != 0);

    // A category added and a reason assigned in English are stored as before.
    program->toolkit.inputAnswers = {QStringLiteral("Pets")};
    tab->添加大类按钮->click();
    QVERIFY(idOf("Pets") != 0);
    tab->assignReasons(idOf("Pets"), {u("咖啡")});
    // rules.last() is taken to be the rule just added by assignReasons. Its reason text stays the
    // Chinese the user chose.
    const CategoryRule& rule = ledger().setup().rules.last();
    QCOMPARE(rule.kind, CategoryKind::Expense);
    QCOMPARE(rule.text, u("咖啡"));
}

void EnglishSetupTest::recurringWindowAndSchedules() {
    // Four templates, ids 70 to 73, one of each schedule kind. Only the weekly one has an end
    // date, and only the every-N-days one has a count and is paused.
    RecurringTemplate weekly = recurring(71, "收入", "零花钱", Schedule::Kind::Weekly);
    weekly.schedule.lastDay = QDate(2027, 6, 30);
    RecurringTemplate often = recurring(72, "支出", "停车", Schedule::Kind::EveryNDays);
    often.schedule.times = 3;
    often.paused = true;
    SetupChange change;
    change.putTemplates << recurring(70, "支出", "房租", Schedule::Kind::Monthly) << weekly << often
                        << recurring(73, "支出", "保险", Schedule::Kind::Yearly);
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);

    RecurringWindow window(program->p, &program->window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = control<QTreeWidget>(window, "定期记账列表");
    // Rows appear in the order the templates were put, so row 1 is the weekly income and row 2 the
    // paused one.
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("Expense"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Income"));
    QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("Monthly on day 5"));
    QCOMPARE(list->topLevelItem(1)->text(5), QStringLiteral("Every Wednesday, until 2027-06-30"));
    QCOMPARE(list->topLevelItem(2)->text(5), QStringLiteral("Every 10 days, 3 times"));
    QCOMPARE(list->topLevelItem(3)->text(5), QStringLiteral("Yearly on 2/5"));
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("Paused"));
    const QStringList user{u("房租"), u("零花钱"), u("停车"), u("保险"), u("备注")};
    QVERIFY2(englishwalk::ChineseTextsIn(&window, user).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(&window, user))));
    saveShot(window, "english_recurring.png");
    // Selecting the paused row relabels the pause button as "Resume".
    list->setCurrentItem(list->topLevelItem(2));
    QCOMPARE(control<QPushButton>(window, "暂停按钮")->text(), QStringLiteral("Resume"));
    // The stored kind is untouched by the English shown.
    QCOMPARE(ledger().setup().recurringTemplate(70)->entry.category, u("支出"));
}

void EnglishSetupTest::templateEditorStoresTheChineseKind() {
    // Empty category and reason, and the remark is cleared below. The editor then holds no user
    // text, so the walk later passes no allowed texts.
    RecurringTemplate blank = recurring(0, "", "", Schedule::Kind::Monthly);
    blank.entry.remark.clear();
    TemplateEditor editor(blank, QStringLiteral("New Recurring Entry"), &program->window);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* kind = control<QComboBox>(editor, "类别组合框");
    // An empty category matches no item, so nothing is chosen.
    QCOMPARE(kind->currentIndex(), -1);
    QCOMPARE(kind->itemText(0), QStringLiteral("Income"));
    // Nothing chosen: the note says so in English.
    editor.trySave();
    QCOMPARE(control<QLabel>(editor, "缺少说明")->text(), QStringLiteral("Please choose a type."));
    // The kind box maps by position: item 1 stores 支出 and item 0 stores 收入, whatever the shown
    // words.
    kind->setCurrentIndex(1);
    QCOMPARE(editor.recurringTemplate().entry.category, u("支出"));
    kind->setCurrentIndex(0);
    QCOMPARE(editor.recurringTemplate().entry.category, u("收入"));
    // Changing the period and end choices shows more of the editor's controls before the walk
    // checks them.
    control<QComboBox>(editor, "周期组合框")->setCurrentIndex(1);
    control<QComboBox>(editor, "结束组合框")->setCurrentIndex(2);
    QVERIFY2(englishwalk::ChineseTextsIn(&editor).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(&editor))));
    saveShot(editor, "english_template.png");

    // A stored 支出 template opens with Expense chosen.
    TemplateEditor stored(recurring(5, "支出", "房租", Schedule::Kind::Monthly), QString(), &program->window);
    QCOMPARE(control<QComboBox>(stored, "类别组合框")->currentText(), QStringLiteral("Expense"));
    QCOMPARE(stored.recurringTemplate().entry.category, u("支出"));
}

void EnglishSetupTest::dueDialog() {
    SetupChange change;
    change.putTemplates << recurring(80, "支出", "房租", Schedule::Kind::Monthly);
    QCOMPARE(ledger().changeSetup(change), LedgerStatus::Ok);
    const QList<DueOccurrence> due = DueOccurrencesOf(ledger().setup(), QDate(2026, 12, 13));
    QCOMPARE(due.size(), 2); // 11-05 and 12-05
    DueDialog dialog(ledger().setup(), due, &program->window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.bookButton()->text(), QStringLiteral("Book"));
    QCOMPARE(dialog.laterButton()->text(), QStringLiteral("Later"));
    const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("到期列表"));
    // The reason is shown with its remark in parentheses, both as stored.
    QCOMPARE(list->topLevelItem(0)->text(0), u("房租 (备注)"));
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Expense"));
    bool toldHowMany = false;
    // The count message may be on any label, so every label is checked and any match sets the
    // flag.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        toldHowMany |= label->text().startsWith(QStringLiteral("The following 2 recurring entries are due."));
    QVERIFY(toldHowMany);
    const QStringList user{u("房租"), u("备注")};
    QVERIFY2(englishwalk::ChineseTextsIn(&dialog, user).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(&dialog, user))));
    saveShot(dialog, "english_due.png");
}

void EnglishSetupTest::budgetNoticeText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("spent");
    QTest::addColumn<QString>("expected");
    // An empty name means the all-expenses budget. 90 spent against the fixed budget of 100
    // crosses the 80% threshold.
    QTest::newRow("all, 80%")
        << QString() << 80 << QStringLiteral("90")
        << QStringLiteral("All expenses has spent 90.00 this month, 80% of the budget of 100.00");
    // With threshold 100, spending 120 against 100 is reported as 20.00 over.
    QTest::newRow("category, over")
        << u("餐饮") << 100 << QStringLiteral("120")
        << u("餐饮 has spent 120.00 this month, 20.00 over the budget");
}

void EnglishSetupTest::budgetNoticeText() {
    QFETCH(QString, name);
    QFETCH(int, threshold);
    QFETCH(QString, spent);
    QFETCH(QString, expected);
    // The fields are 0, the name, the threshold, the amount spent, and the budget, which is always
    // 100 here.
    const BudgetCrossing crossing{0, name, threshold, MoneySum::fromText(spent),
                                  MoneySum::fromText(QStringLiteral("100"))};
    QCOMPARE(BudgetNoticeText({crossing}), expected);
    // Several crossings are joined with "; " in the order given.
    QCOMPARE(BudgetNoticeText({crossing, crossing}), expected + QStringLiteral("; ") + expected);
}

void EnglishSetupTest::completionList() {
    QWidget window;
    auto* box = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addStretch();
    window.resize(400, 300);
    // The panel's 收支类别 is passed on as stored, whatever the interface's language.
    ReasonCompletion completion(box, ledger(), [] { return u("支出"); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    // Chinese text arrives through an input method commit rather than key presses, so the test
    // sends the commit string directly.
    QInputMethodEvent typed;
    typed.setCommitString(u("午"));
    QApplication::sendEvent(box, &typed);
    QVERIFY(completion.isShown());
    QCOMPARE(completion.list()->item(0, 0)->text(), u("午饭"));
    // Under the default category the built-in rules give it, in the interface's language.
    QCOMPARE(completion.list()->item(0, 1)->text(), QStringLiteral("Food/Meals"));
    // The completed reason and the typed 午 are the only Chinese allowed.
    QVERIFY2(englishwalk::ChineseTextsIn(&window, {u("午饭"), u("午")}).isEmpty(),
             qPrintable(joined(englishwalk::ChineseTextsIn(&window, {u("午饭"), u("午")}))));
}

// QTEST_MAIN creates the application and runs each slot in turn. The moc include supplies the
// Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(EnglishSetupTest)
#include "test_english_setup.moc"
