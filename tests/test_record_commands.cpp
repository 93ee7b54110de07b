/*
 * Drives the window's record commands end to end: save, modify, delete of the checked rows and the
 * password command. Each runs by a direct call on program->p, a button, a menu item or the Delete
 * key. init starts a fresh TestProgram and waits for its window to be active, and cleanup drops
 * it, so every test begins with an empty ledger. Results are read back from the file through the
 * engine, from the list's rows, checks and totals, and from the scripted toolkit, whose shown list
 * records each box and whose buttonAnswers and inputAnswers supply the user's replies. Backups are
 * checked as files in a backup folder beside the ledger.
 */
#include "platform/engine/conversions.h"
#include "tests/support/controls.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/entry/entry_panel.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/entry/record_commands.h"
#include "ui/window/status_bar_parts.h"
#include "ui/window/ui_texts.h"
#include "ui/window/ledger_messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

// Every entry in these tests uses this fixed date and time; only its date, 2026-12-13, reaches the
// file.
const QDateTime kMorning(QDate(2026, 12, 13), QTime(8, 15, 0));

// Returns an empty list when the record cannot be read, so a caller's value(n) gives an empty
// string instead of failing.
QStringList recordTexts(RecordFileEngine& e, int number) {
    QStringList texts;
    const std::optional<RecordValues> values = e.readRecord(number);
    if (!values)
        return texts;
    for (const QByteArray& value : *values)
        texts << conv::bytesToText(value);
    return texts;
}

// Reasons of the records in file order, the shortest way to see what a delete left.
QStringList reasons(RecordFileEngine& e) {
    QStringList out;
    // Record numbers start at 1. Field 2 holds the reason, and an unreadable record contributes an
    // empty string.
    for (int n = 1; n <= e.recordCount(); ++n)
        out << recordTexts(e, n).value(2);
    return out;
}

} // namespace

class RecordCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { program.reset(); }

    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void saveStoresTextsUnchanged_data();
    void saveStoresTextsUnchanged();
    void saveKeepsOnlyTheDate();
    void saveAfterResetIsRefused();
    void modifyWithoutCurrentRowDoesNothing();
    void modifyOverwritesWithoutChecks_data();
    void modifyOverwritesWithoutChecks();
    void modifyOfAVanishedRecordIsReported();
    void deleteCheckedRows_data();
    void deleteCheckedRows();
    void deleteCancelThenOk();
    void deleteWithNothingCheckedStillAsks();
    void deleteKeyOnTheList();
    void menuItemsRunTheSameCommands();
    void failedWriteIsReported();
    void unstorableTextIsRefused();
    void firstChangeOfTheRunIsBackedUp();
    void failedBackupNeverStopsTheChangeAndIsToldOnce();
    void everyChangingCommandBacksUpFirst_data();
    void everyChangingCommandBacksUpFirst();

private:
    MainWindow& w() { return program->window; }
    RecordFileEngine& engine() { return program->engine; }
    LedgerListView& list() { return program->window.list(); }
    void saveEntry(const QString& reason, int category = 0, const QString& amount = QStringLiteral("1"));
    // Owned here: replaced in init and released in cleanup, so no window, ledger or scripted
    // answer carries over between tests.
    std::unique_ptr<TestProgram> program;
};

void RecordCommandsTest::init() {
    program = std::make_unique<TestProgram>();
    // start must succeed before any window or engine accessor is used.
    QVERIFY(program->start());
    w().show();
    // Focus changes and key clicks in the tests only land once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w()));
}

void RecordCommandsTest::saveEntry(const QString& reason, int category, const QString& amount) {
    fillPanel(w(), kMorning, category, reason, amount, QStringLiteral("r"));
    // The remark is always "r" and the date kMorning, so entries made this way differ only by
    // reason, category and amount.
    SaveRecord(program->p);
}

// Each row fills fields so that the first empty one, in the order category, reason, amount,
// remark, names the expected focus; a category of -1 selects none. For example, "no reason, no
// amount" expects the reason box, which shows the reason is checked before the amount.
void RecordCommandsTest::saveChecksInOrder_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("note"); // the tooltip beside the field
    const QString category = QString::fromUtf8("请选择收支类别。");
    const QString reasonNote = QString::fromUtf8("请填写原因。");
    const QString amountNote = QString::fromUtf8("请填写金额。");
    QTest::newRow("all empty") << -1 << "" << "" << "" << "收支类别组合框1" << category;
    QTest::newRow("no category") << -1 << "a" << "1" << "b" << "收支类别组合框1" << category;
    QTest::newRow("no reason") << 1 << "" << "1" << "b" << "原因编辑框" << reasonNote;
    QTest::newRow("no reason, no amount") << 1 << "" << "" << "b" << "原因编辑框" << reasonNote;
    QTest::newRow("no amount, no remark") << 0 << "a" << "" << "" << "发生金额编辑框1" << amountNote;
    QTest::newRow("no amount") << 0 << "a" << "" << "b" << "发生金额编辑框1" << amountNote;
    QTest::newRow("no remark") << 0 << "a" << "1" << "" << "备注编辑框2" << QString::fromUtf8("请填写备注。");
}

void RecordCommandsTest::saveChecksInOrder() {
    QFETCH(int, category);
    QFETCH(QString, reason);
    QFETCH(QString, amount);
    QFETCH(QString, remark);
    QFETCH(QString, focus);
    QFETCH(QString, note);
    fillPanel(w(), kMorning, category, reason, amount, remark);
    // Away from the reason box, where start-up put the focus, so every move is the check's own.
    control<QPushButton>(w(), "按钮5")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QPushButton>(w(), "按钮5")));
    // Hidden first, so the visible tooltip checked below can only come from the save.
    QToolTip::hideText();
    // 按钮1 is the save button, the same one the backup rows use for "save".
    control<QPushButton>(w(), "按钮1")->click();
    // A null focus widget compares as an empty name instead of being dereferenced.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    // The refused save writes nothing, lists nothing and shows no box.
    QCOMPARE(engine().recordCount(), 0);
    QCOMPARE(list().rowCount(), 0);
    QVERIFY(program->toolkit.shown.isEmpty());
    // Why nothing happened, beside the field, with no box to close; the status bar keeps quiet.
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), note);
    QVERIFY(w().statusParts().partText(4).isEmpty());
    QToolTip::hideText();
}

void RecordCommandsTest::deleteKeyOnTheList() {
    // Three entries are listed newest first, so row 0 shows e3 and row 2 shows e1.
    for (int i = 1; i <= 3; ++i)
        saveEntry(QStringLiteral("e%1").arg(i));
    list().setChecked(2, true); // e1
    list().setCurrentRow(0);    // the selected row does not matter, the checked ones do
    // In an edit box the key deletes a character and asks nothing.
    control<QLineEdit>(w(), "原因编辑框")->setText(QStringLiteral("abc"));
    control<QLineEdit>(w(), "原因编辑框")->setFocus();
    // With the cursor at 0, Delete removes the "a" and leaves "bc".
    control<QLineEdit>(w(), "原因编辑框")->setCursorPosition(0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QLineEdit>(w(), "原因编辑框")));
    QTest::keyClick(control<QLineEdit>(w(), "原因编辑框"), Qt::Key_Delete);
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), QStringLiteral("bc"));
    QVERIFY(program->toolkit.shown.isEmpty());
    QCOMPARE(engine().recordCount(), 3);

    // On the list it runs 删除钩选数据, confirmation included: Cancel keeps everything...
    list().setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&list()));
    // The scripted answer 1 is Cancel for the question box.
    program->toolkit.buttonAnswers = {1};
    QTest::keyClick(&list(), Qt::Key_Delete);
    QCOMPARE(program->toolkit.messageTexts(), QStringList{QString::fromUtf8(kDeleteQuestion)});
    QCOMPARE(engine().recordCount(), 3);
    // ...and OK deletes the checked row.
    program->toolkit.shown.clear();
    // A cancelled delete clears the checks, as deleteCancelThenOk shows, so row 2 is checked again
    // before the second press, which deletes e1.
    list().setChecked(2, true);
    QTest::keyClick(&list(), Qt::Key_Delete);
    QCOMPARE(program->toolkit.messageTexts(), QStringList{QString::fromUtf8(kDeleteQuestion)});
    QCOMPARE(reasons(engine()), (QStringList{"e2", "e3"}));
}

// The rows hold amounts and texts that a normaliser would change: leading zeros, a trailing point,
// surrounding blanks, a 300-character remark, and characters outside the basic plane with a line
// break. Each must be stored and shown exactly as typed.
void RecordCommandsTest::saveStoresTextsUnchanged_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("remark");
    QTest::newRow("leading zeros") << 0 << "工资" << "0012.50" << "无";
    QTest::newRow("trailing point") << 1 << "午饭" << "3." << "和同事";
    QTest::newRow("blanks kept") << 1 << "  打车 " << "-5" << " ";
    QTest::newRow("long remark") << 0 << "奖金" << "100" << QString(300, u'备');
    QTest::newRow("emoji and rare ideograph") << 1 << QString::fromUtf8("咖啡☕") << "28"
                                              << QString::fromUcs4(U"\U00020000 多行\n第二行");
}

void RecordCommandsTest::saveStoresTextsUnchanged() {
    QFETCH(int, category);
    QFETCH(QString, reason);
    QFETCH(QString, amount);
    QFETCH(QString, remark);
    fillPanel(w(), kMorning, category, reason, amount, remark);
    SaveRecord(program->p);
    // Category 0 is stored as the income text, and any other category as the expense text.
    const QString categoryText = QString::fromUtf8(category == 0 ? kIncome : kExpense);
    // Field order in the file: date, category, reason, amount, remark.
    const QStringList expected{"2026-12-13", categoryText, reason, amount, remark};
    QCOMPARE(recordTexts(engine(), 1), expected);
    QCOMPARE(list().rowCount(), 1);
    // The list's first five columns show the same texts as the file.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(list().cell(0, c), expected[c]);
    // The panel keeps its values for the next entry.
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), reason);
    QCOMPARE(control<QLineEdit>(w(), "发生金额编辑框1")->text(), amount);
}

void RecordCommandsTest::saveKeepsOnlyTheDate() {
    // One save at 00:00:01 and one at 23:59:59 on the same day must store identical records,
    // because only the date is kept.
    fillPanel(w(), QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)), 0, "a", "1", "b");
    SaveRecord(program->p);
    control<QDateTimeEdit>(w(), "日期框1")->setDateTime(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)));
    control<QPushButton>(w(), "按钮1")->click();
    QCOMPARE(engine().recordCount(), 2);
    QCOMPARE(recordTexts(engine(), 1), recordTexts(engine(), 2));
    QCOMPARE(recordTexts(engine(), 2).first(), QStringLiteral("2026-12-13"));
    // The newest record sits in row 0, so that row's data is record number 2.
    QCOMPARE(list().rowData(0), 2);
}

void RecordCommandsTest::saveAfterResetIsRefused() {
    fillPanel(w(), kMorning, 0, "a", "1", "b");
    // Reset empties the panel, so the save fails its first check, stores nothing and moves the
    // focus to the category box.
    ResetEntryPanel(program->p);
    SaveRecord(program->p);
    QCOMPARE(engine().recordCount(), 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(control<QComboBox>(w(), "收支类别组合框1")));
}

void RecordCommandsTest::modifyWithoutCurrentRowDoesNothing() {
    saveEntry("a");
    // A save leaves the list with no current row, so the modify below has no target and neither
    // writes nor asks.
    QCOMPARE(list().currentRow(), -1);
    fillPanel(w(), kMorning, 1, "changed", "9", "x");
    ModifyRecord(program->p);
    QCOMPARE(recordTexts(engine(), 1).value(2), QStringLiteral("a"));
    QVERIFY(program->toolkit.shown.isEmpty());
}

void RecordCommandsTest::modifyOverwritesWithoutChecks_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("reasonsAfter"); // in file order
    // Rows run newest first, so only the middle row's index plus one is its record number.
    QTest::newRow("top row, record 3") << 0 << QStringList{"first", "second", ""};
    QTest::newRow("middle row, record 2") << 1 << QStringList{"first", "", "third"};
    QTest::newRow("bottom row, record 1") << 2 << QStringList{"", "second", "third"};
}

void RecordCommandsTest::modifyOverwritesWithoutChecks() {
    QFETCH(int, row);
    QFETCH(QStringList, reasonsAfter);
    saveEntry("first");
    saveEntry("second");
    saveEntry("third");
    list().setCurrentRow(row);
    // Three records listed newest first: row 0 is record 3 and row 2 is record 1.
    const int record = 3 - row;
    QCOMPARE(list().rowData(row), record);
    // This panel would fail every save check (no category and empty texts), yet modify stores it
    // as the date plus four empty strings.
    fillPanel(w(), QDateTime(QDate(2025, 1, 2), QTime(13, 0)), -1, "", "", "");
    // 按钮3 is the modify button, as the "modify" backup row also uses it.
    control<QPushButton>(w(), "按钮3")->click();
    QCOMPARE(recordTexts(engine(), record), (QStringList{"2025-01-02", "", "", "", ""}));
    QCOMPARE(reasons(engine()), reasonsAfter);
    QCOMPARE(list().rowCount(), 3);
    // Only the current row's reason cell changes; the list keeps its three rows and no box
    // appears.
    QCOMPARE(list().cell(row, 2), QString());
    QVERIFY(program->toolkit.shown.isEmpty());
}

void RecordCommandsTest::modifyOfAVanishedRecordIsReported() {
    saveEntry("first");
    saveEntry("second");
    list().setCurrentRow(0); // record 2
    // The file lost that record behind the list's back.
    QVERIFY(engine().removeRecords({2}));
    fillPanel(w(), kMorning, 1, "changed", "9", "x");
    ModifyRecord(program->p);
    // Exactly one message is shown, carrying both phrases checked below. The remaining record
    // keeps "first", so the modify neither wrote into another record nor appended.
    QCOMPARE(program->toolkit.messageTexts().size(), 1);
    const QString message = program->toolkit.messageTexts().first();
    QVERIFY2(message.contains(QString::fromUtf8("找不到这条记录")), qPrintable(message));
    QVERIFY(message.contains(QString::fromUtf8("没有保存")));
    QCOMPARE(reasons(engine()), QStringList{"first"});
}

void RecordCommandsTest::deleteCheckedRows_data() {
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<QStringList>("left"); // reasons left in the file, in file order
    // Rows run newest first: row 0 shows e5, row 4 shows e1.
    QTest::newRow("adjacent") << QList<int>{1, 2} << QStringList{"e1", "e2", "e5"};
    QTest::newRow("first and last") << QList<int>{0, 4} << QStringList{"e2", "e3", "e4"};
    QTest::newRow("all") << QList<int>{0, 1, 2, 3, 4} << QStringList{};
    QTest::newRow("one") << QList<int>{3} << QStringList{"e1", "e3", "e4", "e5"};
}

void RecordCommandsTest::deleteCheckedRows() {
    QFETCH(QList<int>, checkedRows);
    QFETCH(QStringList, left);
    for (int i = 1; i <= 5; ++i)
        saveEntry(QStringLiteral("e%1").arg(i));
    for (int row : checkedRows)
        list().setChecked(row, true);
    // 按钮2 deletes the checked rows after one question box. With no scripted answer, the delete
    // goes ahead.
    control<QPushButton>(w(), "按钮2")->click();
    QCOMPARE(program->toolkit.messageTexts(), QStringList{QString::fromUtf8(kDeleteQuestion)});
    QCOMPARE(reasons(engine()), left);
    QCOMPARE(list().rowCount(), int(left.size()));
    for (int row = 0; row < list().rowCount(); ++row) {
        // Records close up after the purge, so row 0 carries the highest remaining number, which
        // equals the row count.
        QCOMPARE(list().rowData(row), list().rowCount() - row); // renumbered after the purge
        // Row r shows the entry counted from the end of the remaining list, because the list runs
        // newest first.
        QCOMPARE(list().cell(row, 2), left[left.size() - 1 - row]);
        QVERIFY(!list().isChecked(row));
    }
}

void RecordCommandsTest::deleteCancelThenOk() {
    for (int i = 1; i <= 4; ++i)
        saveEntry(QStringLiteral("e%1").arg(i));
    // Rows 0 and 2 are e4 and e2.
    list().setChecked(0, true);
    list().setChecked(2, true);
    // Cancel keeps every record but still clears all checks, so the later delete removes only e1,
    // not e4 or e2.
    program->toolkit.buttonAnswers = {1};
    DeleteCheckedRecords(program->p);
    QCOMPARE(reasons(engine()), (QStringList{"e1", "e2", "e3", "e4"}));
    QCOMPARE(list().rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        QVERIFY(!list().isChecked(row));

    list().setChecked(3, true); // e1
    DeleteCheckedRecords(program->p);
    QCOMPARE(reasons(engine()), (QStringList{"e2", "e3", "e4"}));
}

void RecordCommandsTest::deleteWithNothingCheckedStillAsks() {
    saveEntry("kept");
    list().setCurrentRow(0);
    // The question is asked even with nothing checked; with no row checked, nothing is removed
    // whatever the answer.
    program->toolkit.buttonAnswers = {0};
    DeleteCheckedRecords(program->p);
    QCOMPARE(program->toolkit.shown.size(), 1);
    const ScriptedToolkit::Shown& box = program->toolkit.shown.first();
    // The box carries the OK/Cancel question flags and the program's reminder title.
    QCOMPARE(box.flags, kBoxOkCancelQuestion);
    QCOMPARE(box.title, QString::fromUtf8("[Velmora]提醒您："));
    QCOMPARE(engine().recordCount(), 1);
    QCOMPARE(list().rowCount(), 1);
    // The current row set above is gone, showing that the list was refilled after the question.
    QCOMPARE(list().currentRow(), -1); // refilled
}

void RecordCommandsTest::menuItemsRunTheSameCommands() {
    fillPanel(w(), kMorning, 1, "menu", "2", "m");
    control<QAction>(w(), "保存记录菜单项")->trigger();
    QCOMPARE(engine().recordCount(), 1);
    list().setCurrentRow(0);
    // The panel still holds the saved values, so the menu's modify changes only the reason of the
    // current record.
    control<QLineEdit>(w(), "原因编辑框")->setText(QStringLiteral("menu2"));
    control<QAction>(w(), "修改记录菜单项")->trigger();
    QCOMPARE(reasons(engine()), QStringList{"menu2"});
    list().setChecked(0, true);
    control<QAction>(w(), "删除钩选数据菜单项")->trigger();
    QCOMPARE(program->toolkit.messageTexts(), QStringList{QString::fromUtf8(kDeleteQuestion)});
    QCOMPARE(engine().recordCount(), 0);
}

void RecordCommandsTest::failedWriteIsReported() {
    saveEntry("kept");
    // With every file closed the engine has no file open, so the next save cannot write.
    engine().closeAllFiles();
    saveEntry("lost?");
    QCOMPARE(program->toolkit.messageTexts().size(), 1);
    QVERIFY(program->toolkit.messageTexts().first().contains(QString::fromUtf8("没有保存")));
    // Nothing pretends the entry went in: the list still shows what the file had.
    QCOMPARE(list().rowCount(), 1);
    QCOMPARE(list().cell(0, 2), QStringLiteral("kept"));

    // A failed modify leaves the row and the totals it counts in as they were.
    const MoneySum income = list().ledgerModel().incomeTotal();
    const MoneySum expense = list().ledgerModel().expenseTotal();
    // The totals are not zero, so the unchanged totals below show the failed modify left them
    // alone.
    QVERIFY(!(income + expense).isZero());
    list().setCurrentRow(0);
    control<QLineEdit>(w(), "原因编辑框")->setText(QStringLiteral("changed?"));
    control<QLineEdit>(w(), "发生金额编辑框1")->setText(QStringLiteral("999"));
    ModifyRecord(program->p);
    // The failed modify adds a second message.
    QCOMPARE(program->toolkit.messageTexts().size(), 2);
    QCOMPARE(list().cell(0, 2), QStringLiteral("kept"));
    QCOMPARE(list().ledgerModel().incomeTotal(), income);
    QCOMPARE(list().ledgerModel().expenseTotal(), expense);
}

void RecordCommandsTest::unstorableTextIsRefused() {
    QString broken = QStringLiteral("ab");
    broken.insert(1, QChar(0xD83D)); // half of a surrogate pair
    fillPanel(w(), kMorning, 0, broken, "1", "r");
    SaveRecord(program->p);
    // Text that cannot be stored refuses the whole save, with one message and no record.
    QCOMPARE(engine().recordCount(), 0);
    QCOMPARE(program->toolkit.messageTexts().size(), 1);
    QVERIFY(program->toolkit.messageTexts().first().contains(QString::fromUtf8("无法保存的字符")));
}

void RecordCommandsTest::firstChangeOfTheRunIsBackedUp() {
    // The backup folder beside the ledger file starts empty for the run.
    const QDir backups(QFileInfo(program->ledgerFile()).dir().filePath(QStringLiteral("backup")));
    QVERIFY(backups.entryList(QDir::Files).isEmpty());
    saveEntry("one");
    // The first change of the run makes one copy; the save and modify after it make none.
    QCOMPARE(backups.entryList(QDir::Files).size(), 1);
    saveEntry("two");
    list().setCurrentRow(0);
    ModifyRecord(program->p);
    QCOMPARE(backups.entryList(QDir::Files).size(), 1);

    // The copy holds the ledger as it stood before the change: still empty.
    RecordFileEngine copy(KeyDerivationCost::fastForTests());
    // Opened with no password because the ledger was never protected.
    QVERIFY(copy.openFile(backups.filePath(backups.entryList(QDir::Files).first()), QString()));
    QCOMPARE(copy.recordCount(), 0);
    QVERIFY(program->toolkit.shown.isEmpty());
}

// The ledger copies itself before the run's first change, whoever makes it; a copy that cannot be
// made never stops the change, the change's result says why, and the window tells it once.
void RecordCommandsTest::failedBackupNeverStopsTheChangeAndIsToldOnce() {
    // A file where the backup folder belongs: no copy can be made.
    QFile blocker(QFileInfo(program->ledgerFile()).dir().filePath(QStringLiteral("backup")));
    // An empty file is enough to stop the folder from being made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    saveEntry("one");
    QCOMPARE(engine().recordCount(), 1);
    // The save still went in, and the ledger keeps its backup failure with the reason that the
    // folder could not be made.
    const BackupFailure failure = program->ledger.lastBackupFailure();
    QCOMPARE(failure.why, BackupFailure::Why::CannotMakeFolder);
    // The single message shown is exactly the text built from that failure.
    QCOMPARE(program->toolkit.messageTexts(), QStringList{BackupFailureText(failure)});
    QVERIFY(program->toolkit.messageTexts().first().startsWith(QString::fromUtf8("无法创建账本备份")));
    // Tried again at the next change, failing again: the change goes in, nothing more is said.
    saveEntry("two");
    QCOMPARE(reasons(engine()), (QStringList{"one", "two"}));
    // The failure stays recorded and no copy counts as taken, so the next change tries again.
    QVERIFY(program->ledger.lastBackupFailure());
    QVERIFY(!program->ledger.backupTaken());
    QCOMPARE(program->toolkit.messageTexts().size(), 1);
    // Once the folder can be made, the next change has its copy and says nothing.
    QVERIFY(blocker.remove());
    saveEntry("three");
    // A successful copy clears the recorded failure and marks the backup as taken, and no further
    // message is shown.
    QVERIFY(!program->ledger.lastBackupFailure());
    QVERIFY(program->ledger.backupTaken());
    QCOMPARE(program->toolkit.messageTexts().size(), 1);
}

void RecordCommandsTest::everyChangingCommandBacksUpFirst_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("reasonsAfter"); // the ledger after the command
    QTest::addColumn<bool>("protectedAfter");
    // Each row names a changing button. Every row starts from a ledger holding "before" and must
    // leave exactly one copy, of that state.
    QTest::newRow("save") << "按钮1" << QStringList{"before", "after"} << false;
    QTest::newRow("modify") << "按钮3" << QStringList{"after"} << false;
    QTest::newRow("delete") << "按钮2" << QStringList{} << false;
    QTest::newRow("password") << "按钮4" << QStringList{"before"} << true;
}

void RecordCommandsTest::everyChangingCommandBacksUpFirst() {
    QFETCH(QString, button);
    QFETCH(QStringList, reasonsAfter);
    QFETCH(bool, protectedAfter);
    // A ledger that already holds an entry, as a new run finds it.
    QVERIFY(engine().appendRecord({"2026-12-12", "收入", "before", "5", "r"}));
    RefillLedgerList(program->p);
    // Row 0 is current and checked, so both modify and delete target the "before" record.
    list().setCurrentRow(0);
    list().setChecked(0, true);
    fillPanel(w(), kMorning, 1, "after", "7", "x");
    // These are the replies to the password command's input prompts; afterwards the ledger is
    // protected by "new".
    program->toolkit.inputAnswers = {QString(), QStringLiteral("new"), QStringLiteral("new")};
    w().findChild<QPushButton*>(button)->click();
    QCOMPARE(reasons(engine()), reasonsAfter);
    // An empty password fails to verify only when the ledger is protected.
    QCOMPARE(!engine().verifyPassword(QString()), protectedAfter);

    // One copy, holding the ledger as it stood before the command; after protection it is
    // replaced by a copy under the new password, so no copy opens without it.
    const QDir backups(QFileInfo(program->ledgerFile()).dir().filePath(QStringLiteral("backup")));
    const QStringList copies = backups.entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    RecordFileEngine copy(KeyDerivationCost::fastForTests());
    // The copy is protected exactly when the ledger now is, and in that case opens only with
    // "new".
    QCOMPARE(copy.isProtected(backups.filePath(copies.first())), protectedAfter);
    QVERIFY(copy.openFile(backups.filePath(copies.first()), protectedAfter ? QStringLiteral("new") : QString()));
    QCOMPARE(reasons(copy), QStringList{"before"});
}

QTEST_MAIN(RecordCommandsTest)
#include "test_record_commands.moc"
