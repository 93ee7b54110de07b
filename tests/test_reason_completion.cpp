// The reason box's completion: what it offers and in what order, each reason's category beside
// it, and that it never takes a key or a click the entry panel uses.
#include "ledger/book/ledger.h"
#include "tests/support/controls.h"
#include "tests/support/panel.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/window/main_window.h"
#include "ui/entry/reason_completion.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Only the reason and the category vary; the other fields are fixed, so how often a reason is
// offered depends on how many times it is used and on nothing else.
LedgerEntry spent(const char* reason, const char* category = "支出") {
    return {u8("2026-12-01"), u8(category), u8(reason), u8("10"), QString()};
}

// 午饭 three times, 午饭套餐 once, 早餐 twice; lunch (Latin) twice, Lunch box once.
QList<LedgerEntry> typedBefore() {
    return {spent("午饭"), spent("早餐"), spent("午饭套餐"), spent("午饭"), spent("lunch"), spent("早餐"),
            spent("Lunch box"), spent("午饭"), spent("lunch"), spent("工资", "收入")};
}

// The text is committed through an input method event, the way a Chinese input method delivers
// composed characters, because single key clicks cannot produce them.
void typeChinese(QWidget* w, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(w, &event);
}

// Every row must have an item in the given column.
QStringList shownRows(const QTableWidget* list, int column) {
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows.append(list->item(r, column)->text());
    return rows;
}

} // namespace

class ReasonCompletionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a freshly started program, shown with the typedBefore entries, and cleanup
    // drops it, so ledger changes made in one test never carry over into the next.
    void init();
    void cleanup() { m_program.reset(); }
    void offersUsedReasonsMostUsedFirst_data();
    void offersUsedReasonsMostUsedFirst();
    void showsEachReasonsCategory();
    void oneEnterSavesWhatWasTyped();
    void arrowsThenEnterTakeASuggestion();
    void escClosesTabMovesOn();
    void clicksTakeOrPassOn();
    void followsTheLedger();

private:
    // The completion is looked up as a child of the reason box; init fails the test early if it is
    // missing.
    ReasonCompletion* completion() const { return box()->findChild<ReasonCompletion*>(); }
    QLineEdit* box() const { return control<QLineEdit>(m_program->window, "原因编辑框"); }
    QTableWidget* list() const { return completion()->list(); }
    // Ready to save: a date, 支出, an amount and a remark, the reason box empty and focused.
    void readyToType();
    std::unique_ptr<TestProgram> m_program;
};

void ReasonCompletionTest::init() {
    m_program = std::make_unique<TestProgram>();
    QVERIFY(m_program->start());
    QVERIFY(m_program->showWithEntries(typedBefore()));
    QVERIFY(completion());
}

// The reason is left empty while the other fields are filled, so a save triggered later takes
// whatever ends up in the box.
void ReasonCompletionTest::readyToType() {
    fillPanel(m_program->window, QDateTime(QDate(2026, 12, 14), QTime(12, 0)), 1, QString(), u8("12.50"), u8("无"));
    m_program->window.activateWindow();
    box()->setFocus();
    // Focus is waited for because it is applied only after the window has been activated.
    QTRY_VERIFY(box()->hasFocus());
}

void ReasonCompletionTest::offersUsedReasonsMostUsedFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    // 午 matches 午饭 (three uses) and 午饭套餐 (one), so 午饭 comes first.
    QTest::newRow("most used first") << u8("午") << QStringList{u8("午饭"), u8("午饭套餐")};
    // 餐 sits at the end of 早餐 and in the middle of 午饭套餐, and 早餐 (two uses) leads 午饭套餐 (one).
    QTest::newRow("anywhere in the reason") << u8("餐") << QStringList{u8("早餐"), u8("午饭套餐")};
    QTest::newRow("Latin letters in either case") << u8("LUN") << QStringList{u8("lunch"), u8("Lunch box")};
    QTest::newRow("nothing used") << u8("晚饭") << QStringList();
    // Empty text offers nothing at all, rather than every reason used.
    QTest::newRow("nothing typed") << QString() << QStringList();
}

void ReasonCompletionTest::offersUsedReasonsMostUsedFirst() {
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    QCOMPARE(completion()->suggestions(typed), offered);
}

// An exact rule sends 午饭 to the meals category, so column 1 shows that category for 午饭 and 未分类 for
// 午饭套餐, which an exact match does not reach.
void ReasonCompletionTest::showsEachReasonsCategory() {
    Ledger& ledger = m_program->ledger;
    QVERIFY(ledger.setupAvailable());
    const Category* meals = ledger.setup().byIdentity(QStringLiteral("expense.food.meals"));
    QVERIFY(meals);
    SetupChange change;
    change.putRules.append({ledger.newSetupId(SetupRules), CategoryKind::Expense, CategoryRule::Match::Exact, u8("午饭"),
                            meals->id});
    QCOMPARE(ledger.changeSetup(change), LedgerStatus::Ok);
    readyToType();
    typeChinese(box(), u8("午"));
    QVERIFY(completion()->isShown());
    QCOMPARE(shownRows(list(), 0), (QStringList{u8("午饭"), u8("午饭套餐")}));
    QCOMPARE(shownRows(list(), 1), (QStringList{u8("餐饮/三餐"), u8("未分类")}));
    // The list opens without taking focus from the box.
    QVERIFY(box()->hasFocus()); // typing goes on into the box
    saveShot(m_program->window, "reason-completion.png");
}

void ReasonCompletionTest::oneEnterSavesWhatWasTyped() {
    readyToType();
    const int before = m_program->ledger.count();
    QTest::keyClicks(box(), QStringLiteral("lun"));
    QVERIFY(completion()->isShown());
    // The list opens on lunch and Lunch box, but nothing is selected, so the box still holds only
    // what was typed.
    QCOMPARE(box()->text(), QStringLiteral("lun"));
    // One Enter saves the text as typed, as the default button would, and closes the list.
    QTest::keyClick(box(), Qt::Key_Return);
    QCOMPARE(m_program->ledger.count(), before + 1);
    // Entries are numbered from 1, so the entry just saved is at before + 1.
    QCOMPARE(m_program->ledger.entry(before + 1)->reason, QStringLiteral("lun"));
    QVERIFY(!completion()->isShown());
}

void ReasonCompletionTest::arrowsThenEnterTakeASuggestion() {
    readyToType();
    const int before = m_program->ledger.count();
    QTest::keyClicks(box(), QStringLiteral("lun"));
    // The first Down selects lunch and the second Lunch box, following the order lunch (two uses)
    // and Lunch box (one).
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Down);
    QTest::keyClick(box(), Qt::Key_Return);
    QCOMPARE(box()->text(), QStringLiteral("Lunch box")); // taken, not saved
    QCOMPARE(m_program->ledger.count(), before);
    QVERIFY(!completion()->isShown());
    QVERIFY(box()->hasFocus());
    QTest::keyClick(box(), Qt::Key_Return); // the next Enter saves it
    QCOMPARE(m_program->ledger.count(), before + 1);
    QCOMPARE(m_program->ledger.entry(before + 1)->reason, QStringLiteral("Lunch box"));
}

void ReasonCompletionTest::escClosesTabMovesOn() {
    readyToType();
    const int before = m_program->ledger.count();
    QTest::keyClicks(box(), QStringLiteral("lun"));
    QTest::keyClick(box(), Qt::Key_Down);
    // Esc after a selection closes the list without taking the selected row, and nothing is saved.
    QTest::keyClick(box(), Qt::Key_Escape);
    QVERIFY(!completion()->isShown());
    QCOMPARE(box()->text(), QStringLiteral("lun"));
    QVERIFY(box()->hasFocus());
    QCOMPARE(m_program->ledger.count(), before);

    // The added c still matches both suggestions, so the list opens again.
    QTest::keyClicks(box(), QStringLiteral("c"));
    QVERIFY(completion()->isShown());
    // Tab closes the list without taking a suggestion and passes on to the usual next control; the
    // focus move is waited for.
    QTest::keyClick(box(), Qt::Key_Tab);
    QVERIFY(!completion()->isShown());
    QCOMPARE(box()->text(), QStringLiteral("lunc"));
    QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(m_program->window, "收支类别组合框1"));
    QCOMPARE(m_program->ledger.count(), before);
}

void ReasonCompletionTest::clicksTakeOrPassOn() {
    readyToType();
    QTest::keyClicks(box(), QStringLiteral("lun"));
    QVERIFY(completion()->isShown());
    // A click on a suggestion takes it, and the typing goes on in the box.
    const QRect second = list()->visualItemRect(list()->item(1, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(box()->text(), QStringLiteral("Lunch box"));
    QVERIFY(!completion()->isShown());
    QVERIFY(box()->hasFocus());

    // A click elsewhere closes the list and reaches what was clicked.
    QTest::keyClick(box(), Qt::Key_Backspace);
    // Backspace leaves Lunch bo, which still matches Lunch box, so the list opens again.
    QVERIFY(completion()->isShown());
    auto* amount = control<QLineEdit>(m_program->window, "发生金额编辑框1");
    QTest::mouseClick(amount, Qt::LeftButton);
    QVERIFY(!completion()->isShown());
    QTRY_VERIFY(amount->hasFocus());
    const int before = m_program->ledger.count();
    // keyClicks sends straight to the reason box, so it does not matter that the amount box has
    // focus.
    QTest::keyClicks(box(), QStringLiteral("lun"));
    QTest::mouseClick(control<QPushButton>(m_program->window, "按钮1"), Qt::LeftButton);
    QCOMPARE(m_program->ledger.count(), before + 1); // the click saved, as it would without the list
}

void ReasonCompletionTest::followsTheLedger() {
    QCOMPARE(completion()->suggestions(u8("晚饭")), QStringList());
    Ledger& ledger = m_program->ledger;
    // 晚饭 is added once and 晚饭套餐 twice, so 晚饭套餐 must now come first.
    QCOMPARE(ledger.append(spent("晚饭")), LedgerStatus::Ok);
    QCOMPARE(ledger.append(spent("晚饭套餐")), LedgerStatus::Ok);
    QCOMPARE(ledger.append(spent("晚饭套餐")), LedgerStatus::Ok);
    QCOMPARE(completion()->suggestions(u8("晚饭")), (QStringList{u8("晚饭套餐"), u8("晚饭")}));
    // The last entry, the second 晚饭套餐, becomes 夜宵, and the one before it, the first 晚饭套餐, is
    // removed, leaving 晚饭 as the only match and adding 夜宵; the same completion object must reflect
    // both changes.
    QCOMPARE(ledger.modify(ledger.count(), spent("夜宵")), LedgerStatus::Ok);
    QCOMPARE(ledger.remove({ledger.count() - 1}), LedgerStatus::Ok);
    QCOMPARE(completion()->suggestions(u8("晚饭")), QStringList{u8("晚饭")});
    QCOMPARE(completion()->suggestions(u8("夜")), QStringList{u8("夜宵")});
}

QTEST_MAIN(ReasonCompletionTest)
#include "test_reason_completion.moc"
