/*
 * Checks that digits typed into the main window's first date box overwrite the date from the
 * cursor onward. Each data row starts from 2026-12-14 10:00 and gives a cursor position, the keys
 * typed and the date expected; the time must stay unchanged.
 */
#include "tests/support/test_program.h"
#include "tests/support/controls.h"
#include "ui/window/main_window.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

class DateTypingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digitsOverwriteFromTheCursor_data();
    void digitsOverwriteFromTheCursor();
};

void DateTypingTest::digitsOverwriteFromTheCursor_data() {
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("month, from its start") << 5 << "03" << QDate(2026, 3, 14);
    QTest::newRow("at the separator before the month") << 4 << "07" << QDate(2026, 7, 14);
    QTest::newRow("year, then on into the month") << 0 << "202501" << QDate(2025, 1, 14);
    // Position 9 lies between the day's two digits of 2026-12-14, so the 9 replaces the 4: 14
    // becomes 19.
    QTest::newRow("inside the day") << 9 << "9" << QDate(2026, 12, 19);
    QTest::newRow("a day the month lacks: Qt's way for that section") << 8 << "4" << QDate(2026, 12, 4);
    // Position 10 is past the last character, so the date stays 2026-12-14.
    QTest::newRow("at the end: nothing to overwrite") << 10 << "5" << QDate(2026, 12, 14);
}

void DateTypingTest::digitsOverwriteFromTheCursor() {
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    TestProgram t;
    QVERIFY(t.start());
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QDateTimeEdit* box = control<QDateTimeEdit>(t.window, "日期框1");
    box->setDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    box->setFocus();
    auto* line = box->findChild<QLineEdit*>();
    QVERIFY(line);
    // Any selection is cleared first; otherwise the keys would replace the selected text instead
    // of overwriting from the cursor.
    line->deselect();
    line->setCursorPosition(cursor);
    QVERIFY(!line->hasSelectedText());
    QTest::keyClicks(box, typed);
    QCOMPARE(box->date(), expected);
    QCOMPARE(box->time(), QTime(10, 0)); // only the date is typed over
}

QTEST_MAIN(DateTypingTest)
#include "test_date_typing.moc"
