// The 定期记账 window: templates added, edited, paused and deleted through it, each one change of
// the ledger; the form says what is missing; a template from the list's current row.
#include "ledger/setup/recurring_booking.h"
#include "tests/support/controls.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/setup/recurring_window.h"
#include "ui/setup/template_editor.h"
#include "ui/window/ui_texts.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds the template used as a form answer and as a base for others: id 0 and not paused, with
// day 1 and a first date of 2026-12-01. With nothing settled, the list shows 2026-12-01 as its
// next date.
RecurringTemplate rent() {
    RecurringTemplate t{0,
                        LedgerEntry{.date = {},
                                    .category = QString::fromUtf8("支出"),
                                    .reason = QString::fromUtf8("房租"),
                                    .amount = QStringLiteral("3000"),
                                    .remark = QString::fromUtf8("每月 1 日")},
                        {},
                        {},
                        false};
    t.schedule.day = 1;
    t.schedule.first = QDate(2026, 12, 1);
    return t;
}

// Gathers one column's text from each top-level row in list order, so a whole column can be
// compared in one check, both its contents and its order.
QStringList rowTexts(const QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

class RecurringWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addEditPauseDelete();
    void formSaysWhatIsMissing_data();
    void formSaysWhatIsMissing();
    void formBuildsTheSchedule();
    void fromTheListsCurrentRow();
    void menuOpensOneWindow();
    void escapeAsksBeforeDiscarding_data();
    void escapeAsksBeforeDiscarding();
};

// One window on a started program goes through every change a template can take. After each
// change, the test checks the ledger's setup and the window's list.
void RecurringWindowTest::addEditPauseDelete() {
    TestProgram t;
    QVERIFY(t.start());
    RecurringWindow window(t.p, &t.window);
    auto* list = control<QTreeWidget>(window, "定期记账列表");
    QList<RecurringTemplate> answers = {rent()};
    // Stands in for the modal form: each call takes the next queued answer, and an empty queue
    // answers nullopt, as a cancelled form would.
    window.edit = [&](const RecurringTemplate& start, const QString&) -> std::optional<RecurringTemplate> {
        if (answers.isEmpty())
            return std::nullopt;
        RecurringTemplate out = answers.takeFirst();
        // Copying the id and settled date from the start template makes the answer replace the
        // template being edited. Without this, the phone answer (id 0, nothing settled) would not
        // replace the existing template.
        out.id = start.id;
        out.settledThrough = start.settledThrough;
        return out;
    };
    // With no row chosen there is nothing to delete, so the button starts disabled.
    QVERIFY(!control<QPushButton>(window, "删除按钮")->isEnabled());
    control<QPushButton>(window, "新建按钮")->click();
    // One click on New gives exactly one stored template, and a backup was taken for that change.
    QCOMPARE(t.ledger.setup().templates.size(), 1);
    QVERIFY(t.ledger.backupTaken());
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(6), QStringLiteral("2026-12-01")); // next date
    QCOMPARE(list->topLevelItem(0)->text(5), QString::fromUtf8("每月 1 日"));

    // Edit: the form's answer replaces the template, its settled date kept.
    RecurringTemplate settled = t.ledger.setup().templates.first();
    // Settling through the first date straight through the ledger, not the window, moves a day-1
    // template's next date a month on, to 2027-01-01. The list shows it without being rebuilt by
    // hand.
    settled.settledThrough = QDate(2026, 12, 1);
    SetupChange change;
    change.putTemplates << settled;
    QCOMPARE(t.ledger.changeSetup(change), LedgerStatus::Ok);
    QCOMPARE(list->topLevelItem(0)->text(6), QStringLiteral("2027-01-01")); // the window followed
    RecurringTemplate phone = rent();
    phone.entry.reason = QString::fromUtf8("话费");
    answers = {phone};
    // The answer only changes the reason, while the lambda carries over the settled date. The
    // template count stays 1 and the settled date stays 2026-12-01.
    control<QPushButton>(window, "修改按钮")->click();
    QCOMPARE(t.ledger.setup().templates.size(), 1);
    QCOMPARE(t.ledger.setup().templates.first().entry.reason, QString::fromUtf8("话费"));
    QCOMPARE(t.ledger.setup().templates.first().settledThrough, QDate(2026, 12, 1));
    QCOMPARE(rowTexts(list, 2), QStringList{QString::fromUtf8("话费")});

    // The same button toggles, and its text follows the paused state.
    auto* pause = control<QPushButton>(window, "暂停按钮");
    pause->click();
    QVERIFY(t.ledger.setup().templates.first().paused);
    QCOMPARE(pause->text(), QString::fromUtf8("继续"));
    // A paused template yields no due occurrences even half a year after its first date.
    QVERIFY(DueOccurrencesOf(t.ledger.setup(), QDate(2027, 6, 1)).isEmpty());
    pause->click();
    QVERIFY(!t.ledger.setup().templates.first().paused);

    // Delete asks first; 取消 keeps it.
    t.toolkit.buttonAnswers = {1};
    control<QPushButton>(window, "删除按钮")->click();
    QCOMPARE(t.ledger.setup().templates.size(), 1);
    QCOMPARE(t.toolkit.shown.last().flags, kBoxOkCancelQuestion);
    QVERIFY(t.toolkit.shown.last().text.contains(QString::fromUtf8("话费")));
    // The Delete key only reaches the list once the window is shown, active and focused on the
    // list, so all three steps come first.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete); // the key asks too; OK this time
    QVERIFY(t.ledger.setup().templates.isEmpty());
    QCOMPARE(list->topLevelItemCount(), 0);
    // No entry was written: adding, editing, settling or deleting templates never wrote one.
    QCOMPARE(t.ledger.count(), 0); // no entry was ever written
}

// Each row leaves one field empty or unusable and names the note the form must show and the
// control that must take focus. The "complete" row expects no note and no focus change.
void RecurringWindowTest::formSaysWhatIsMissing_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("focused");
    // Index -1 clears the category choice, as a new template has it.
    QTest::newRow("category") << -1 << "a" << "1" << "b" << QString::fromUtf8("请选择收支类别。") << "类别组合框";
    QTest::newRow("reason") << 0 << "" << "1" << "b" << QString::fromUtf8("请填写原因。") << "原因框";
    QTest::newRow("amount") << 0 << "a" << "" << "b" << QString::fromUtf8("请填写金额。") << "金额框";
    // A lone minus sign is typed into the box but is still not a number, so it gets its own note.
    QTest::newRow("amount half typed") << 0 << "a" << "-" << "b" << QString::fromUtf8("金额须是数字，例如 30 或 -12.50。")
                                       << "金额框";
    QTest::newRow("remark") << 1 << "a" << "1" << "" << QString::fromUtf8("请填写备注。") << "备注框";
    QTest::newRow("complete") << 1 << "a" << "-1.5" << "b" << QString() << "";
}

void RecurringWindowTest::formSaysWhatIsMissing() {
    QFETCH(int, category);
    QFETCH(QString, reason);
    QFETCH(QString, amount);
    QFETCH(QString, remark);
    QFETCH(QString, note);
    QFETCH(QString, focused);
    QWidget parent;
    RecurringTemplate start;
    start.schedule.first = QDate(2026, 12, 14);
    start.schedule.day = 14;
    // Built without a toolkit, so these checks cover only the form's own note and focus.
    TemplateEditor editor(start, QStringLiteral("t"), &parent);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(control<QComboBox>(editor, "类别组合框")->currentIndex(), -1); // nothing chosen for a new one
    control<QComboBox>(editor, "类别组合框")->setCurrentIndex(category);
    control<QLineEdit>(editor, "原因框")->setText(reason);
    auto* amountBox = control<QLineEdit>(editor, "金额框");
    // Typed key by key so the amount box's input rules apply. Assigning the text directly would
    // skip them.
    QTest::keyClicks(amountBox, amount);
    QCOMPARE(amountBox->text(), amount);
    // Letters, a comma and a plus sign are all refused, so the text is unchanged after the second
    // round of typing.
    QTest::keyClicks(amountBox, QStringLiteral("e,x+"));
    QCOMPARE(amountBox->text(), amount); // what the amount box refuses
    control<QLineEdit>(editor, "备注框")->setText(remark);
    // Only the complete row has a screenshot saved.
    if (note.isEmpty())
        saveShot(editor, "template-editor.png");
    control<QPushButton>(editor, "保存按钮")->click();
    QCOMPARE(control<QLabel>(editor, "缺少说明")->text(), note);
    // The form is accepted exactly when no note is shown.
    QCOMPARE(editor.result() == QDialog::Accepted, note.isEmpty());
    // A rejected form puts focus on the missing field; an accepted one keeps the amount as it was
    // typed.
    if (!focused.isEmpty())
        QCOMPARE(editor.focusWidget()->objectName(), focused);
    else
        QCOMPARE(editor.recurringTemplate().entry.amount, QStringLiteral("-1.5"));
}

// Each schedule kind and end as the form sets it, through the real modal form of the window.
void RecurringWindowTest::formBuildsTheSchedule() {
    TestProgram t;
    QVERIFY(t.start());
    RecurringWindow window(t.p, &t.window);
    // The answerer fills in the real modal form once it opens. A dialog that does not match this
    // step is counted in unexpected, which must stay 0.
    DialogAnswerer answerer({[](QWidget* w) {
        control<QComboBox>(w, "类别组合框")->setCurrentIndex(0);
        control<QLineEdit>(w, "原因框")->setText(QString::fromUtf8("年费"));
        control<QLineEdit>(w, "金额框")->setText(QStringLiteral("299"));
        control<QLineEdit>(w, "备注框")->setText(QString::fromUtf8("会员"));
        // Index 2 of the period box gives a yearly schedule, which shows the month box and hides
        // the weekday box.
        control<QComboBox>(w, "周期组合框")->setCurrentIndex(2);
        QVERIFY(control<QSpinBox>(w, "月框")->isVisible());
        QVERIFY(!control<QComboBox>(w, "星期组合框")->isVisible());
        control<QSpinBox>(w, "月框")->setValue(2);
        control<QSpinBox>(w, "日框")->setValue(29);
        // The 29th of February with a first date in 2026, a year with no such day, checks how the
        // day is clamped.
        control<QDateEdit>(w, "首次日期框")->setDate(QDate(2026, 1, 1));
        control<QComboBox>(w, "结束组合框")->setCurrentIndex(2);
        control<QSpinBox>(w, "次数框")->setValue(3);
        control<QPushButton>(w, "保存按钮")->click();
    }});
    control<QPushButton>(window, "新建按钮")->click();
    QCOMPARE(answerer.unexpected, 0);
    QCOMPARE(t.ledger.setup().templates.size(), 1);
    const RecurringTemplate made = t.ledger.setup().templates.first();
    // Category index 0 is stored as 收入.
    QCOMPARE(made.entry.category, QString::fromUtf8("收入"));
    QCOMPARE(made.schedule.kind, Schedule::Kind::Yearly);
    QCOMPARE(made.schedule.times, std::optional<int>(3));
    QVERIFY(!made.schedule.lastDay);
    // The next date is 2026-02-28, the month's last day, while lastDay stays false: the short
    // month clamps day 29, and no last-day choice was recorded.
    QCOMPARE(NextDateOf(made), std::optional<QDate>(QDate(2026, 2, 28)));
}

void RecurringWindowTest::fromTheListsCurrentRow() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({{"2026-11-30", QString::fromUtf8("支出"), QString::fromUtf8("宽带"), "99.5",
                                QString::fromUtf8("年付")},
                               {"2026-12-02", QString::fromUtf8("收入"), QString::fromUtf8("工资"), "12000",
                                QString::fromUtf8("十二月")}}));
    // With no current row in the main list, the "from selected record" button must start disabled.
    t.window.list().setCurrentRow(-1);
    RecurringWindow window(t.p, &t.window);
    auto* fromRow = control<QPushButton>(window, "从选中记录创建按钮");
    QVERIFY(!fromRow->isEnabled());
    std::optional<RecurringTemplate> offered;
    // Records the template the window offers and saves it unchanged.
    window.edit = [&](const RecurringTemplate& start, const QString&) {
        offered = start;
        return std::optional<RecurringTemplate>(start);
    };
    // Row 1 is the 2026-11-30 entry. Choosing a row enables the button.
    t.window.list().setCurrentRow(1); // newest first: the older entry
    QVERIFY(fromRow->isEnabled());
    fromRow->click();
    QVERIFY(offered);
    QCOMPARE(offered->entry.reason, QString::fromUtf8("宽带"));
    QCOMPARE(offered->entry.category, QString::fromUtf8("支出"));
    QCOMPARE(offered->entry.amount, QStringLiteral("99.5"));
    QCOMPARE(offered->entry.remark, QString::fromUtf8("年付"));
    // The day comes from the entry's date (30), and the first date is the following day, so the
    // entry's own date is not booked a second time.
    QCOMPARE(offered->schedule.day, 30);
    QCOMPARE(offered->schedule.first, QDate(2026, 12, 1)); // the entry itself is not booked again
    QCOMPARE(t.ledger.setup().templates.size(), 1);
    // The first date on or after 2026-12-01 that falls on day 30 is 2026-12-30.
    QCOMPARE(NextDateOf(t.ledger.setup().templates.first()), std::optional<QDate>(QDate(2026, 12, 30)));
    t.window.list().setCurrentRow(-1);
    QVERIFY(!fromRow->isEnabled());
}

// Three templates saved in one setup change, one of them paused and on a day interval, all appear
// in one window, however often the menu item is triggered.
void RecurringWindowTest::menuOpensOneWindow() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({{"2026-11-30", QString::fromUtf8("支出"), QString::fromUtf8("房租"), "3000",
                                QString::fromUtf8("十一月")}}));
    RecurringTemplate a = rent();
    // Each template gets its own id from the ledger before they are put together.
    a.id = t.ledger.newSetupId(SetupTemplates);
    RecurringTemplate b = rent();
    b.id = t.ledger.newSetupId(SetupTemplates);
    b.entry.category = QString::fromUtf8("收入");
    b.entry.reason = QString::fromUtf8("工资");
    b.entry.amount = QStringLiteral("12000.00");
    b.entry.remark = QString::fromUtf8("月薪");
    b.schedule.day = 10;
    RecurringTemplate c = rent();
    c.id = t.ledger.newSetupId(SetupTemplates);
    c.entry.reason = QString::fromUtf8("视频会员");
    c.entry.amount = QStringLiteral("25");
    c.entry.remark = QString::fromUtf8("自动续费");
    c.schedule.kind = Schedule::Kind::EveryNDays;
    c.schedule.everyDays = 30;
    c.paused = true;
    SetupChange change;
    change.putTemplates << a << b << c;
    QCOMPARE(t.ledger.changeSetup(change), LedgerStatus::Ok);
    t.window.list().setCurrentRow(0);
    auto* item = t.window.findChild<QAction*>(QStringLiteral("定期记账菜单项"));
    QVERIFY(item);
    item->trigger();
    // The second trigger must not make a second window.
    item->trigger();
    QCOMPARE(t.window.findChildren<RecurringWindow*>().size(), 1);
    auto* window = t.window.companion<RecurringWindow>();
    QVERIFY(window && window->isVisible());
    // All three rows are listed, the paused one included, in the order they were put.
    QCOMPARE(rowTexts(control<QTreeWidget>(window, "定期记账列表"), 2),
             QStringList({QString::fromUtf8("房租"), QString::fromUtf8("工资"), QString::fromUtf8("视频会员")}));
    saveShot(*window, "recurring.png");
    control<QPushButton>(window, "关闭按钮")->click();
    // Polled because the window may only go away after pending events are processed.
    QTRY_VERIFY(!t.window.companion<RecurringWindow>());
}

// Esc in a form with something changed asks first; untouched, it just closes.
void RecurringWindowTest::escapeAsksBeforeDiscarding_data() {
    // Each row gives whether the reason box was changed, the answer queued for the question, and
    // whether the form ends up closed.
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("untouched: closes without a question") << false << kButtonOk << true;
    QTest::newRow("edited, OK: discarded") << true << kButtonOk << true;
    QTest::newRow("edited, Cancel: stays") << true << 2 << false;
}

void RecurringWindowTest::escapeAsksBeforeDiscarding() {
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TestProgram t;
    QVERIFY(t.start());
    RecurringTemplate start;
    start.schedule.first = QDate(2026, 12, 14);
    start.schedule.day = 14;
    // Passing the toolkit routes the discard question through it, so its text and the queued
    // answer can be checked.
    TemplateEditor editor(start, QStringLiteral("t"), &t.window, &t.toolkit);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    if (edited)
        control<QLineEdit>(editor, "原因框")->setText(QString::fromUtf8("房租"));
    t.toolkit.buttonAnswers = {answer};
    QTest::keyClick(&editor, Qt::Key_Escape);
    // A question is asked only when something was changed, and then exactly one.
    QCOMPARE(t.toolkit.messageTexts(),
             edited ? QStringList{QString::fromUtf8("放弃对这条定期记账的修改吗？")} : QStringList());
    QCOMPARE(editor.isVisible(), !closed);
}

QTEST_MAIN(RecurringWindowTest)
#include "test_recurring_window.moc"
