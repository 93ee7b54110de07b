#include "ledger/book/ledger_entry.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"

#include <QTest>

Q_DECLARE_METATYPE(LedgerColumn)

// One table says what an entry's fields are: the file's names, the member each lives in, the
// names an import recognises. Every reader of a field by its column goes through it.
class EntryFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachColumnIsItsOwnField_data();
    void eachColumnIsItsOwnField();
    void aColumnPastTheFieldsHasNothing_data();
    void aColumnPastTheFieldsHasNothing();
    void everyImportNameMapsToItsField();
};

void EntryFieldsTest::eachColumnIsItsOwnField_data() {
    QTest::addColumn<LedgerColumn>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("englishTitle");
    QTest::newRow("date") << LedgerColumn::Date << "发生时间"
                          << "2026-12-13"
                          << "Date";
    QTest::newRow("category") << LedgerColumn::Category << "收支类别"
                              << "支出"
                              << "Type";
    QTest::newRow("reason") << LedgerColumn::Reason << "原因"
                            << "午饭"
                            << "Reason";
    QTest::newRow("amount") << LedgerColumn::Amount << "金额"
                            << "0012.50"
                            << "Amount";
    QTest::newRow("remark") << LedgerColumn::Remark << "备注"
                            << "无"
                            << "Note";
}

void EntryFieldsTest::eachColumnIsItsOwnField() {
    QFETCH(LedgerColumn, column);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, englishTitle);
    const LedgerEntry entry{
        .date = "2026-12-13", .category = "支出", .reason = "午饭", .amount = "0012.50", .remark = "无"};
    const EntryField& field = EntryFieldOf(column);
    QCOMPARE(field.column, column);
    QCOMPARE(QString::fromUtf8(field.name), name);
    QCOMPARE(LedgerFieldName(column), name);
    QCOMPARE(LedgerFields().at(columnIndex(column)).name, name);
    QCOMPARE(entry.*field.text, text);
    QCOMPARE(entry.text(column), text);
    QCOMPARE(EntryFromValues(EntryToValues(entry)).text(column), text);
    QVERIFY(field.exportWidth > 0);
    // The file's own name first, then what bills use, and the title the English interface shows.
    const QStringList known = KnownColumnNames(column);
    QCOMPARE(known.value(0), name);
    QVERIFY2(known.contains(englishTitle), qPrintable(known.join(u'|')));
    QCOMPARE(ShownFieldName(name), name); // no translation loaded: the stored name
}

void EntryFieldsTest::aColumnPastTheFieldsHasNothing_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("one past the last") << kLedgerColumnCount;
    QTest::newRow("far past") << kLedgerColumnCount + 40;
    QTest::newRow("before the first") << -1;
}

// A column the entry does not have (a sixth column of a newer file, a mapping from elsewhere)
// reads as nothing, never past the end of a table.
void EntryFieldsTest::aColumnPastTheFieldsHasNothing() {
    QFETCH(int, column);
    const auto past = static_cast<LedgerColumn>(column);
    QVERIFY(KnownColumnNames(past).isEmpty());
    QVERIFY(LedgerFieldName(past).isEmpty());
}

void EntryFieldsTest::everyImportNameMapsToItsField() {
    QCOMPARE(qsizetype(EntryFields().size()), qsizetype(kLedgerColumnCount));
    for (const EntryField& field : EntryFields()) {
        for (const char* name : field.importNames) {
            const ImportMapping mapping =
                DetectMapping({QStringLiteral("x"), QString::fromUtf8(name), QStringLiteral("y")});
            QCOMPARE(mapping[columnIndex(field.column)], 1);
        }
    }
}

QTEST_GUILESS_MAIN(EntryFieldsTest)
#include "test_entry_fields.moc"
