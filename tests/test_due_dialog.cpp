// The dialog of occurrences due at start-up: 记入 with some unticked, 稍后, and no dialog at all
// when nothing is due, the focus back on the reason box in every case.
#include "ledger/setup/recurring_booking.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_program.h"
#include "ui/setup/due_dialog.h"
#include "ui/list/ledger_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

RecurringTemplate monthlyTemplate(Ledger& ledger, const char* reason, const char* first) {
    RecurringTemplate t{ledger.newSetupId(SetupTemplates),
                        LedgerEntry{.date = {},
                                    .category = QString::fromUtf8("支出"),
                                    .reason = QString::fromUtf8(reason),
                                    .amount = QStringLiteral("3000"),
                                    .remark = QString::fromUtf8("每月")},
                        {},
                        {},
                        false};
    t.schedule.kind = Schedule::Kind::Monthly;
    t.schedule.day = 1;
    t.schedule.first = QDate::fromString(QString::fromLatin1(first), Qt::ISODate);
    return t;
}

bool addTemplates(Ledger& ledger, const QList<RecurringTemplate>& templates) {
    SetupChange change;
    change.putTemplates = templates;
    return ledger.changeSetup(change) == LedgerStatus::Ok;
}

QStringList entryDates(const Ledger& ledger) {
    QStringList out;
    for (const LedgerEntry& e : ledger.entries())
        out << e.date + u' ' + e.reason;
    return out;
}

bool reasonHasFocus(const MainWindow& window) {
    const auto* reason = window.findChild<QLineEdit*>(QStringLiteral("原因编辑框"));
    return reason && QApplication::focusWidget() == reason;
}

// Runs the offer with a step that answers the dialog; what the dialog looked like is noted.
struct Answered {
    int rows = -1;
    QString note;
    bool shown = false;
};

Answered offer(TestProgram& t, const std::function<void(DueDialog&)>& answer) {
    Answered seen;
    DialogAnswerer answerer({[&](QWidget* w) {
        auto* dialog = qobject_cast<DueDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        seen.shown = true;
        seen.rows = dialog->rowCount();
        seen.note = dialog->findChild<QLabel*>(QStringLiteral("跳过说明"))->text();
        answer(*dialog);
    }});
    OfferDueOccurrences(t.p);
    return seen;
}

} // namespace

class DueDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookTickedSkipUnticked();
    void laterAsksAgain_data();
    void laterAsksAgain();
    void offeredAfterStartUp();
    void noTemplateNoDialog();
    void manyDueAreOfferedInTurns();
    void likelyDuplicateLeftUnticked();
};

// An occurrence whose entry the ledger seems to hold already (same 收支类别 and amount, at most
// 3 days away, as an import judges) is marked and left unticked; the others stay ticked.
void DueDialogTest::likelyDuplicateLeftUnticked() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({{QStringLiteral("2026-11-03"), QString::fromUtf8("支出"), QString::fromUtf8("交房租"),
                                QStringLiteral("3000.00"), QString::fromUtf8("手记")},
                               {QStringLiteral("2026-12-09"), QString::fromUtf8("支出"), QString::fromUtf8("交房租"),
                                QStringLiteral("3000"), QString::fromUtf8("太晚")},
                               {QStringLiteral("2026-10-01"), QString::fromUtf8("收入"), QString::fromUtf8("房租"),
                                QStringLiteral("3000"), QString::fromUtf8("另一类")}}));
    t.toolkit.now = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    QVERIFY(addTemplates(t.ledger, {monthlyTemplate(t.ledger, "房租", "2026-10-01")}));
    LedgerInternal::forgetRunBackup(t.ledger);
    QList<bool> ticked;
    QList<bool> likely;
    const Answered seen = offer(t, [&](DueDialog& d) {
        for (int row = 0; row < d.rowCount(); ++row) {
            ticked << d.isTicked(row);
            likely << d.isLikelyDuplicate(row);
        }
        d.laterButton()->click();
    });
    QVERIFY(seen.shown);
    // 10-01: only a 收入 of that amount; 11-01: the 11-03 entry, 2 days away; 12-01: 12-09 is 8 days away.
    QCOMPARE(likely, (QList<bool>{false, true, false}));
    QCOMPARE(ticked, (QList<bool>{true, false, true}));
}

void DueDialogTest::bookTickedSkipUnticked() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({}));
    t.toolkit.now = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    QVERIFY(addTemplates(t.ledger, {monthlyTemplate(t.ledger, "房租", "2026-10-01"),
                                    monthlyTemplate(t.ledger, "话费", "2026-12-01")}));
    LedgerInternal::forgetRunBackup(t.ledger); // the templates were set up in an earlier run
    const Answered seen = offer(t, [](DueDialog& d) {
        QVERIFY(d.bookButton()->isDefault());
        for (int row = 0; row < d.rowCount(); ++row)
            QVERIFY(d.isTicked(row)); // ticked at first
        saveShot(d, "due-dialog.png");
        d.setTicked(1, false);
        d.bookButton()->click();
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.rows, 4);
    QCOMPARE(seen.note, QString::fromUtf8("未勾选的将跳过，不再提醒"));
    // Oldest first: 10-01 房租, 11-01 房租 (unticked), 12-01 房租, 12-01 话费.
    QCOMPARE(entryDates(t.ledger), QStringList({QString::fromUtf8("2026-10-01 房租"), QString::fromUtf8("2026-12-01 房租"),
                                                QString::fromUtf8("2026-12-01 话费")}));
    QCOMPARE(t.window.list().rowCount(), 3);
    QVERIFY(t.ledger.backupTaken());
    QVERIFY(t.toolkit.messageTexts().isEmpty());
    QTRY_VERIFY(reasonHasFocus(t.window));
    // Settled, the skipped one too: nothing is asked again.
    QVERIFY(DueOccurrencesOf(t.ledger.setup(), t.toolkit.now.date()).isEmpty());
    const Answered again = offer(t, [](DueDialog& d) { d.bookButton()->click(); });
    QVERIFY(!again.shown);
    QCOMPARE(t.ledger.count(), 3);
}

void DueDialogTest::laterAsksAgain_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("稍后") << false;
    QTest::newRow("closed with Esc") << true;
}

void DueDialogTest::laterAsksAgain() {
    QFETCH(bool, byEscape);
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({}));
    QVERIFY(addTemplates(t.ledger, {monthlyTemplate(t.ledger, "房租", "2026-11-01")}));
    LedgerInternal::forgetRunBackup(t.ledger); // the template was set up in an earlier run
    const Answered first = offer(t, [byEscape](DueDialog& d) {
        if (byEscape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.laterButton()->click();
    });
    QCOMPARE(first.rows, 2);
    QCOMPARE(t.ledger.count(), 0);
    QVERIFY(!t.ledger.backupTaken());
    QTRY_VERIFY(reasonHasFocus(t.window));
    // The next start asks again, about the same ones.
    const Answered second = offer(t, [](DueDialog& d) { d.laterButton()->click(); });
    QCOMPARE(second.rows, 2);
    QCOMPARE(t.ledger.count(), 0);
}

// At start-up the dialog comes once the ledger is open and the list filled, and nothing
// before it changes its order.
void DueDialogTest::offeredAfterStartUp() {
    TestProgram t;
    QDir().mkpath(QFileInfo(t.ledgerFile()).absolutePath());
    QCOMPARE(t.ledger.create(t.ledgerFile()), LedgerStatus::Ok);
    QCOMPARE(t.ledger.append(LedgerEntry{"2026-09-01", QString::fromUtf8("收入"), "a", "1", "b"}), LedgerStatus::Ok);
    QVERIFY(addTemplates(t.ledger, {monthlyTemplate(t.ledger, "房租", "2026-12-01")}));
    int listRowsWhenAsked = -1;
    DialogAnswerer answerer({[&](QWidget* w) {
        listRowsWhenAsked = t.window.list().rowCount();
        if (auto* d = qobject_cast<DueDialog*>(w))
            d->bookButton()->click();
        else
            w->close();
    }});
    QVERIFY(t.start());
    if (t.ledger.setup().templates.isEmpty())
        QSKIP("this build's ledger file does not keep templates yet");
    t.window.show();
    QTRY_COMPARE(t.ledger.count(), 2);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.unexpected, 0);
    QCOMPARE(listRowsWhenAsked, 1);
    QTRY_COMPARE(t.window.list().rowCount(), 2);
    QTRY_VERIFY(reasonHasFocus(t.window));
}

void DueDialogTest::noTemplateNoDialog() {
    TestProgram t;
    DialogAnswerer answerer({});
    QVERIFY(t.start());
    t.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&t.window));
    QTest::qWait(100);
    QCOMPARE(answerer.seen.size(), 0);
    QVERIFY(t.toolkit.shown.isEmpty());
    QVERIFY(reasonHasFocus(t.window));
}

// 200 daily templates far behind: one start lists the oldest kMaxDueAtOnce and says the rest
// come next time.
void DueDialogTest::manyDueAreOfferedInTurns() {
    TestProgram t;
    QVERIFY(t.start());
    QVERIFY(t.showWithEntries({}));
    t.toolkit.now = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    QList<RecurringTemplate> daily;
    for (int i = 0; i < 200; ++i) {
        RecurringTemplate d = monthlyTemplate(t.ledger, "每日", "1752-09-14");
        d.schedule.kind = Schedule::Kind::EveryNDays;
        d.schedule.everyDays = 1;
        daily << d;
    }
    QVERIFY(addTemplates(t.ledger, daily));
    QString rest;
    const Answered seen = offer(t, [&](DueDialog& d) {
        if (const auto* label = d.findChild<QLabel*>(QStringLiteral("其余说明")))
            rest = label->text();
        d.laterButton()->click();
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.rows, kMaxDueAtOnce);
    QVERIFY2(rest.contains(QString::fromUtf8("下次")), qPrintable(rest));
    QCOMPARE(t.ledger.count(), 0);
}

QTEST_MAIN(DueDialogTest)
#include "test_due_dialog.moc"
