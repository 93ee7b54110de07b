/*
 * Drives the main window's entry panel through a TestProgram: entries are appended to the engine
 * as converted bytes, the list is refilled, and changing the current row is checked against what
 * the date, category, amount, reason and remark controls then show. Colours are unsigned values
 * compared with textColour, and each check first paints the controls the opposite colour so that a
 * step that does nothing fails. init builds, starts and activates a fresh program for every test
 * row and cleanup destroys it, so no row sees another row's entries.
 */
#include "platform/engine/conversions.h"
#include "tests/support/controls.h"
#include "tests/support/test_program.h"
#include "ui/window/clickable_label.h"
#include "ui/entry/entry_panel.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

namespace {

// Cells run date, category, reason, amount, remark; the income row loads as category index 0 in
// black, the expense row as index 1 in red.
const QStringList kIncomeRow{"2026-12-01", "收入", "工资", "8000", "十二月"};
const QStringList kExpenseRow{"2026-12-02", "支出", "午饭", "25.5", "食堂"};

// Anything other than red maps to red, so black gives red and red gives black.
unsigned opposite(unsigned colour) {
    return colour == kColourRed ? kColourBlack : kColourRed;
}

} // namespace

class TestEntryPanel final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once, before init builds any window, so every window created afterwards starts from this
    // default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    void init();
    void cleanup() { program.reset(); }

    void selectingRowLoadsItsCells_data();
    void selectingRowLoadsItsCells();
    void choosingCategoryRecolours_data();
    void choosingCategoryRecolours();
    void losingCurrentRowResetsPanel_data();
    void losingCurrentRowResetsPanel();
    void darkPaletteStaysLegible();

private:
    MainWindow& w() { return program->window; }
    LedgerListView& list() { return program->window.list(); }
    // Stores the entries in the ledger and shows them as start-up does: newest on top.
    void storeAndShow(const QList<QStringList>& entries);
    std::unique_ptr<TestProgram> program;
};

// The window must be active because choosingCategoryRecolours sends key clicks that only reach a
// widget in the focused window.
void TestEntryPanel::init() {
    program = std::make_unique<TestProgram>();
    QVERIFY(program->start());
    w().show();
    w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w()));
}

// Entries are stored in the order given, and the refill puts the last one on row 0: storing
// {cells, kIncomeRow} leaves kIncomeRow on row 0 and cells on row 1.
void TestEntryPanel::storeAndShow(const QList<QStringList>& entries) {
    for (const QStringList& texts : entries) {
        RecordValues values;
        for (const QString& text : texts)
            values.append(conv::textToBytes(text));
        QVERIFY(program->engine.appendRecord(values));
    }
    RefillLedgerList(program->p);
    QCOMPARE(list().rowCount(), entries.size());
}

// Only a category that is exactly the income text gives index 0 and black; empty, other or padded
// text gives index 1 and red.
void TestEntryPanel::selectingRowLoadsItsCells_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("colour");

    QTest::newRow("income") << kIncomeRow << QDate(2026, 12, 1) << 0 << uint(kColourBlack);
    QTest::newRow("expense") << kExpenseRow << QDate(2026, 12, 2) << 1 << uint(kColourRed);
    QTest::newRow("empty category") << QStringList{"2026-12-03", "", "房租", "2100", "无"}
                                    << QDate(2026, 12, 3) << 1 << uint(kColourRed);
    QTest::newRow("other category") << QStringList{"2026-12-04", "借出", "朋友", "50", ""}
                                    << QDate(2026, 12, 4) << 1 << uint(kColourRed);
    // The trailing blank is not trimmed, so this row counts as "other" and loads as index 1 in
    // red.
    QTest::newRow("income with a blank")
        << QStringList{"2026-12-05", "收入 ", "奖金", "1", ""} << QDate(2026, 12, 5) << 1 << uint(kColourRed);
    // Leading and trailing spaces and the line break come through as stored, with no trimming or
    // number formatting.
    QTest::newRow("cells reach the panel unchanged")
        << QStringList{"2026-12-06", "收入", "  早餐 ", " 012.50 ", "第一行\n 第二行 "} << QDate(2026, 12, 6)
        << 0 << uint(kColourBlack);
    QTest::newRow("amount that is no number") << QStringList{"2026-12-07", "支出", "旧账", "约100元", ""}
                                              << QDate(2026, 12, 7) << 1 << uint(kColourRed);
    QTest::newRow("date written in Chinese") << QStringList{"2026年3月5日", "收入", "退款", "3", ""}
                                             << QDate(2026, 3, 5) << 0 << uint(kColourBlack);
    // A date the panel cannot read shows conv::kUnreadableDate instead of failing the load.
    QTest::newRow("unreadable date") << QStringList{"明天", "支出", "车票", "40", ""} << conv::kUnreadableDate
                                     << 1 << uint(kColourRed);
}

void TestEntryPanel::selectingRowLoadsItsCells() {
    QFETCH(QStringList, cells);
    QFETCH(QDate, date);
    QFETCH(int, index);
    QFETCH(uint, colour);

    storeAndShow({cells, kIncomeRow});
    // Start from the opposite of what the row should give, so a load that does nothing shows.
    control<QComboBox>(w(), "收支类别组合框1")->setCurrentIndex(1 - index);
    setTextColour(control<QLineEdit>(w(), "发生金额编辑框1"), opposite(colour));
    setTextColour(control<QComboBox>(w(), "收支类别组合框1"), opposite(colour));

    // Row 1 holds the row under test, because storeAndShow put kIncomeRow on top.
    list().setCurrentRow(1); // the older entry, below the newest
    QCOMPARE(control<QDateTimeEdit>(w(), "日期框1")->date(), date);
    QCOMPARE(control<QComboBox>(w(), "收支类别组合框1")->currentIndex(), index);
    QCOMPARE(textColour(control<QLineEdit>(w(), "发生金额编辑框1")), colour);
    QCOMPARE(textColour(control<QComboBox>(w(), "收支类别组合框1")), colour);
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), cells[2]);
    QCOMPARE(control<QLineEdit>(w(), "发生金额编辑框1")->text(), cells[3]);
    QCOMPARE(control<QPlainTextEdit>(w(), "备注编辑框2")->toPlainText(), cells[4]);

    // Moving to another row loads that one in full.
    list().setCurrentRow(0);
    QCOMPARE(control<QDateTimeEdit>(w(), "日期框1")->date(), QDate(2026, 12, 1));
    QCOMPARE(control<QComboBox>(w(), "收支类别组合框1")->currentIndex(), 0);
    QCOMPARE(textColour(control<QLineEdit>(w(), "发生金额编辑框1")), kColourBlack);
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), QString("工资"));
    QCOMPARE(control<QLineEdit>(w(), "发生金额编辑框1")->text(), QString("8000"));
    QCOMPARE(control<QPlainTextEdit>(w(), "备注编辑框2")->toPlainText(), QString("十二月"));
}

void TestEntryPanel::choosingCategoryRecolours_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("colour");
    // One Down lands on index 0, so the combo starts the test with no item chosen; a second Down
    // reaches index 1.
    QTest::newRow("收入") << QList<int>{Qt::Key_Down} << 0 << uint(kColourBlack);
    QTest::newRow("支出") << QList<int>{Qt::Key_Down, Qt::Key_Down} << 1 << uint(kColourRed);
    QTest::newRow("支出, then back to 收入")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 0 << uint(kColourBlack);
}

void TestEntryPanel::choosingCategoryRecolours() {
    QFETCH(QList<int>, keys);
    QFETCH(int, index);
    QFETCH(uint, colour);

    QComboBox* combo = control<QComboBox>(w(), "收支类别组合框1");
    setTextColour(control<QLineEdit>(w(), "发生金额编辑框1"), opposite(colour));
    setTextColour(combo, opposite(colour));
    combo->setFocus();
    // The key clicks go to whichever widget has focus, so the loop waits for focus before sending
    // them.
    QTRY_VERIFY(combo->hasFocus());
    for (const int key : keys)
        QTest::keyClick(combo, Qt::Key(key));
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(textColour(control<QLineEdit>(w(), "发生金额编辑框1")), colour);
    QCOMPARE(textColour(combo), colour);
    // A closed combo draws its current item with the ButtonText role, so that role is checked too;
    // colourFromBgr turns the unsigned value into the QColor the palette holds.
    QCOMPARE(combo->palette().color(QPalette::ButtonText), colourFromBgr(colour)); // the shown item
}

void TestEntryPanel::losingCurrentRowResetsPanel_data() {
    QTest::addColumn<bool>("byRefill");
    QTest::newRow("selection cleared") << false;
    QTest::newRow("list refilled") << true;
}

// With kExpenseRow stored last, row 0 is the expense row, which is why the reason reads "午饭"
// before the reset.
void TestEntryPanel::losingCurrentRowResetsPanel() {
    QFETCH(bool, byRefill);
    storeAndShow({kIncomeRow, kExpenseRow});
    list().setCurrentRow(0);
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), QString("午饭"));
    control<QLineEdit>(w(), "原因编辑框")->setText(QString("改过的原因"));

    if (byRefill)
        RefillLedgerList(program->p);
    else
        list().setCurrentRow(-1);

    QCOMPARE(list().currentRow(), -1);
    // The reset takes the toolkit's current date and time, not the date alone.
    QCOMPARE(control<QDateTimeEdit>(w(), "日期框1")->dateTime(), program->toolkit.now); // the time of day included
    QCOMPARE(control<QComboBox>(w(), "收支类别组合框1")->currentIndex(), -1);
    QCOMPARE(control<QLineEdit>(w(), "发生金额编辑框1")->text(), QString());
    // The remark returns to its default text "无", while the edited reason below stays as typed.
    QCOMPARE(control<QPlainTextEdit>(w(), "备注编辑框2")->toPlainText(), QString("无"));
    QCOMPARE(control<QLineEdit>(w(), "原因编辑框")->text(), QString("改过的原因"));
}

// The dark palette is set application-wide before the TestProgram is built, so the window takes it
// from the start. The light palette is restored only after the inner scope has destroyed that
// program.
void TestEntryPanel::darkPaletteStaysLegible() {
    // A dark desktop: its own text colour stands in for black, a lighter red for red.
    const QPalette light = QApplication::palette();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark = fusion->standardPalette();
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(0x2d, 0x2d, 0x30)},
                                       std::pair{QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},
                                       std::pair{QPalette::Button, QColor(0x3a, 0x3a, 0x3d)},
                                       std::pair{QPalette::AlternateBase, QColor(0x26, 0x26, 0x28)}})
        dark.setColor(role, colour);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xe8, 0xe8, 0xe8));
    QApplication::setPalette(dark);
    {
        TestProgram t;
        QVERIFY(t.start());
        QVERIFY(t.showWithEntries({{"2026-12-01", "收入", "工资", "8000", "十二月"},
                                   {"2026-12-02", "支出", "午饭", "25.5", "食堂"}}));
        // showWithEntries also puts the last entry on row 0, so row 1 holds the income entry.
        t.window.list().setCurrentRow(1); // 收入
        const QColor income = control<QLineEdit>(t.window, "发生金额编辑框1")->palette().color(QPalette::Active, QPalette::Text);
        // A lightness above 160 means the income amount uses the palette's light text colour, not
        // black.
        QVERIFY2(income.lightness() > 160, qPrintable(income.name()));
        QVERIFY(control<ClickableLabel>(t.window, "标签6")->palette().color(QPalette::Active, QPalette::WindowText).lightness() > 128);
        t.window.list().setCurrentRow(0); // 支出
        const QColor expense = control<QLineEdit>(t.window, "发生金额编辑框1")->palette().color(QPalette::Active, QPalette::Text);
        // Full red with green below 128 and a lightness above 128 is a red lightened for the dark
        // background, not pure dark red.
        QVERIFY2(expense.red() == 255 && expense.green() < 128 && expense.lightness() > 128,
                 qPrintable(expense.name()));
        // The screenshot is taken only when the folder variable is set, so an ordinary run writes
        // no files.
        if (const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR"); !folder.isEmpty())
            t.window.grab().save(folder + QStringLiteral("/dark-palette.png"));
    }
    QApplication::setPalette(light);
}

QTEST_MAIN(TestEntryPanel)
#include "test_entry_panel.moc"
