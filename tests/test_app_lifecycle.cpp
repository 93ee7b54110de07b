/*
 * Drives the program's start and shutdown through a TestProgram harness whose scripted toolkit
 * records the boxes it shows, whether the program ended and with which exit code. The tests cover
 * the exit question asked from the menu or the close box, a wrong password that leaves the list
 * unbuilt, and the ledger closing when the window goes. Each test starts a program, acts on it,
 * then checks what the toolkit recorded and whether the engine still holds the ledger open.
 */
#include "app/app_lifecycle.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/controls.h"
#include "app/app_texts.h"
#include "app/start_program.h"
#include "tests/support/test_program.h"
#include "ui/list/ledger_list.h"
#include "ui/window/ui_texts.h"

#include <QAction>
#include <QTest>
#include <memory>

class AppLifecycleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exitConfirmation_data();
    void exitConfirmation();
    void failedOpenBuildsNoList();
    void destroyedWindowClosesLedger();
    void destroyingTheWindowClosesTheLedger();
};

// Answer 0 is the OK button and 1 is Cancel, as the test reads answer == 0 as a confirmed exit.
// The four rows cross both ways of asking to exit with both answers.
void AppLifecycleTest::exitConfirmation_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<int>("answer");
    QTest::newRow("menu, OK") << true << 0;
    QTest::newRow("menu, Cancel") << true << 1;
    QTest::newRow("close box, OK") << false << 0;
    QTest::newRow("close box, Cancel") << false << 1;
}

void AppLifecycleTest::exitConfirmation() {
    QFETCH(bool, fromMenu);
    QFETCH(int, answer);
    TestProgram t;
    QVERIFY(t.start());
    // One record is written first, so a cancelled exit can be shown to keep the ledger's data: the
    // count must still be 1 afterwards.
    t.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"});
    t.window.show();
    // The answer is queued before the exit is asked for, so the single box shown takes it.
    t.toolkit.buttonAnswers = {answer};
    if (fromMenu)
        control<QAction>(t.window, "退出菜单项")->trigger();
    else
        t.window.close();

    // Exactly one box is shown, so neither path asks twice.
    QCOMPARE(t.toolkit.shown.size(), 1);
    const ScriptedToolkit::Shown& box = t.toolkit.shown.first();
    QCOMPARE(box.text, QString::fromUtf8(fromMenu ? kExitQuestionMenu : kExitQuestionClose));
    QCOMPARE(box.title, QString::fromUtf8(kConfirmTitle));
    QCOMPARE(box.flags, kBoxOkCancelQuestion);
    // The close query itself never lets the window go; a confirmed exit ends the program.
    QVERIFY(t.window.isVisible());
    const bool confirmed = answer == 0;
    QCOMPARE(t.toolkit.hasEnded(), confirmed);
    QCOMPARE(t.toolkit.exitCode(), 0);
    // A confirmed exit leaves the ledger closed; a cancelled one leaves it open with its record.
    QCOMPARE(t.engine.isOpen(), !confirmed);
    if (!confirmed)
        QCOMPARE(t.engine.recordCount(), 1);
}

// The first program lives only in the inner block and is destroyed at its end, before the second
// one opens the same directory. The two input answers are queued for the first start.
void AppLifecycleTest::failedOpenBuildsNoList() {
    QTemporaryDir dir;
    {
        TestProgram first(dir.path());
        first.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
        QVERIFY(first.start());
    }
    TestProgram t(dir.path());
    // Only one answer is queued, and it does not match the two given to the first start.
    t.toolkit.inputAnswers = {QStringLiteral("wrong")};
    // The failed start still ends with exit code 0, shows the one wrong-password message and
    // leaves the list with no columns and no rows.
    QVERIFY(!t.start());
    QCOMPARE(t.toolkit.exitCode(), 0);
    QCOMPARE(t.toolkit.messageTexts(), QStringList{QString::fromUtf8("密码错误。")});
    QCOMPARE(t.window.list().columnCount(), 0);
    QCOMPARE(t.window.list().rowCount(), 0);
}

void AppLifecycleTest::destroyedWindowClosesLedger() {
    QTemporaryDir dir;
    auto t = std::make_unique<TestProgram>(dir.path());
    QVERIFY(t->start());
    // CloseLedgerOnDestroy is called directly, and a second time once nothing is open. A new
    // program on the same directory must then start again.
    CloseLedgerOnDestroy(t->p);
    QVERIFY(!t->engine.isOpen());
    CloseLedgerOnDestroy(t->p); // harmless when nothing is open
    t.reset();
    TestProgram again(dir.path());
    QVERIFY(again.start());
}

// The Program is assembled by hand rather than through TestProgram, so the window can be destroyed
// on its own while the state, ledger and toolkit it refers to still live.
void AppLifecycleTest::destroyingTheWindowClosesTheLedger() {
    QTemporaryDir dir;
    AppState state;
    Ledger ledger(KeyCost::FastForTests);
    RecordFileEngine& engine = LedgerInternal::engine(ledger);
    ScriptedToolkit toolkit;
    auto window = std::make_unique<MainWindow>();
    // Program holds the state, ledger, toolkit and window by reference, so all four must outlive
    // it.
    Program p{state, ledger, toolkit, *window, dir.path()};
    QVERIFY(StartProgram(p));
    QVERIFY(engine.isOpen());
    window.reset(); // the engine outlives the window, as the program's does
    QVERIFY(!engine.isOpen());
}

QTEST_MAIN(AppLifecycleTest)
#include "test_app_lifecycle.moc"
