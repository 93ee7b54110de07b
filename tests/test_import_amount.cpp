// Amounts as bills write them: currency signs, thousands separators, and what is refused.
#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"

#include <QTest>

// Three checks of how amount cells are read: each single cell against the amount readers, refused
// cells inside a whole import plan, and reading a currency code other than the yuan when the
// caller asks for it.
class ImportAmountTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalisesOrRefuses_data();
    void normalisesOrRefuses();
    void refusedAmountsAreSkippedWithTheirReason();
    void anotherCurrencyOnlyWhenAsked_data();
    void anotherCurrencyOnlyWhenAsked();
};

// Each row gives a raw cell, the text stored when it is accepted and the reason given when it is
// refused. Exactly one of the last two is non-empty. For example, "¥2,500.00" loses its sign and
// its group comma and is stored as "2500.00".
void ImportAmountTest::normalisesOrRefuses_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("amount");     // what is stored when accepted
    QTest::addColumn<QString>("skipReason"); // empty when accepted
    // The reasons come from the library's constants, so the rows compare against the exact texts
    // the reader returns without spelling them out here.
    const QString bad = QString::fromUtf8(kSkipBadAmount);
    const QString digits = QString::fromUtf8(kSkipTooManyDigits);
    QTest::newRow("thousands") << "1,234.00" << "1234.00" << "";
    QTest::newRow("yuan sign and thousands") << "¥2,500.00" << "2500.00" << "";
    QTest::newRow("two separators") << "12,345,678.9" << "12345678.9" << "";
    QTest::newRow("full-width comma") << "￥1，234" << "1234" << "";
    QTest::newRow("negative with thousands") << "-1,000" << "-1000" << "";
    QTest::newRow("plus and yuan") << "+12.50元" << "12.50" << "";
    QTest::newRow("blanks") << " 5 " << "5" << "";
    // Beyond dropping signs, blanks and group separators the text is kept as written, so a
    // trailing point stays in the stored amount.
    QTest::newRow("trailing point") << "12." << "12." << "";
    // A comma followed by two digits is not a group of three, so it is refused rather than read as
    // 1250 or as 12.50.
    QTest::newRow("decimal comma") << "12,50" << "" << bad;
    QTest::newRow("comma in a group of one") << "1,2.50" << "" << bad;
    // These rows pin the grouping rule: the first group has one to three digits, every later group
    // exactly three, and all of them stand before the point.
    QTest::newRow("first group of four") << "1234,567" << "" << bad;
    QTest::newRow("group of four") << "1,2345" << "" << bad;
    QTest::newRow("comma after the point") << "1.234,5" << "" << bad;
    QTest::newRow("leading comma") << ",123" << "" << bad;
    QTest::newRow("trailing comma") << "123," << "" << bad;
    QTest::newRow("double comma") << "1,,234" << "" << bad;
    QTest::newRow("full-width in the wrong place") << "12，50" << "" << bad;
    QTest::newRow("text") << "约十元" << "" << bad;
    // Twenty whole digits and ten decimals is the most accepted, and the stored text is not
    // shortened.
    QTest::newRow("twenty digits") << "12345678901234567890.1234567890" << "12345678901234567890.1234567890" << "";
    // Leading zeros of the whole part and trailing zeros of the fraction are not counted: this is
    // 20 whole digits and the nine decimals "123456789". The stored text still keeps every zero.
    QTest::newRow("zeros not counted") << "00012345678901234567890.12345678900000" << "00012345678901234567890.12345678900000" << "";
    // Too many digits has its own reason, distinct from an unreadable amount.
    QTest::newRow("twenty-one digits") << "123456789012345678901" << "" << digits;
    QTest::newRow("eleven decimals") << "0.12345678901" << "" << digits;
    // Zeros before the final 1 are not trailing, so they count: 201 decimals are refused.
    QTest::newRow("a zero and 200 more") << "0." + QString(200, u'0') + "1" << "" << digits;
    // A currency code before or after the number, or as a note in brackets, says nothing more.
    QTest::newRow("CNY before") << "CNY 12.00" << "12.00" << "";
    QTest::newRow("RMB after") << "12.00 RMB" << "12.00" << "";
    QTest::newRow("rmb after, no blank") << "12.00rmb" << "12.00" << "";
    QTest::newRow("人民币 before") << "人民币1,234.50" << "1234.50" << "";
    QTest::newRow("(CN) note") << "8,000.00(CN)" << "8000.00" << "";
    QTest::newRow("full-width (CNY) note") << "-97.20（CNY）" << "-97.20" << "";
    // A DR (借) is money out, a CR (贷) money in: a table without a direction of its own takes it as the sign.
    QTest::newRow("DR after") << "250.00 DR" << "-250.00" << "";
    QTest::newRow("Dr before") << "Dr 250.00" << "-250.00" << "";
    QTest::newRow("CR after") << "250.00 CR" << "250.00" << "";
    QTest::newRow("借 before") << "借 66.60" << "-66.60" << "";
    QTest::newRow("贷 after") << "3,000.00贷" << "3000.00" << "";
    QTest::newRow("code and direction") << "CNY 250.00 DR" << "-250.00" << "";
    // Any other letters make it unreadable: an exponent above all, whose digits would otherwise be read.
    QTest::newRow("exponent") << "1.5E3" << "" << bad;
    QTest::newRow("negative exponent") << "-2.5e2" << "" << bad;
    QTest::newRow("exponent, whole") << "1e2" << "" << bad;
    QTest::newRow("other currency") << "12.00 USD" << "" << bad;
    QTest::newRow("letters inside") << "12a5" << "" << bad;
    QTest::newRow("a code inside a word") << "12 XCNY" << "" << bad;
    // A cell may carry one direction at most, and never together with an explicit sign.
    QTest::newRow("two directions") << "DR 12 CR" << "" << bad;
    QTest::newRow("sign and direction") << "-12 DR" << "" << bad;
    QTest::newRow("direction alone") << "DR" << "" << bad;
    QTest::newRow("refund note in a table") << "131.77(已退款89.84)" << "" << bad;
    QTest::newRow("unclosed note") << "12.00(CN" << "" << bad;
}

// ImportAmountSkipReason returns null on acceptance and fills stored. normaliseAmount must then
// agree on the verdict for the same text. Its own output overwrites stored only after that text
// has been compared, so only its verdict is checked here.
void ImportAmountTest::normalisesOrRefuses() {
    QFETCH(QString, raw);
    QFETCH(QString, amount);
    QFETCH(QString, skipReason);
    QString stored;
    const char* why = ImportAmountSkipReason(raw, stored);
    // A null reason maps to an empty string so that accepted rows match their empty skipReason
    // column.
    QCOMPARE(why ? QString::fromUtf8(why) : QString(), skipReason);
    if (!why)
        QCOMPARE(stored, amount);
    QCOMPARE(normaliseAmount(raw, stored), why == nullptr);
}

void ImportAmountTest::refusedAmountsAreSkippedWithTheirReason() {
    const QByteArray bytes = QStringLiteral("发生时间,金额\n2026-12-01,\"1,234.00\"\n2026-12-02,\"12,50\"\n"
                                            "2026-12-03,123456789012345678901\n")
                                 .toUtf8();
    ImportSource source;
    QString error;
    QVERIFY2(ReadImportBytes(bytes, QStringLiteral("x.csv"), source, error), qPrintable(error));
    // The mapping is detected from the header. The third argument is passed empty.
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), {});
    QCOMPARE(plan.accepted.size(), 1);
    QCOMPARE(plan.accepted[0].amount, QStringLiteral("1234.00"));
    QCOMPARE(plan.skipped.size(), 2);
    QCOMPARE(plan.skipped[0].reason, QString::fromUtf8(kSkipBadAmount));
    QCOMPARE(plan.skipped[1].reason, QString::fromUtf8(kSkipTooManyDigits));
    // Skipped rows keep their file line, not their position among the data rows.
    QCOMPARE(plan.skipped[1].line, 4);
    // A plain table's unreadable amounts are named: its columns may be mixed up.
    QCOMPARE(plan.misreadLines, (QList<int>{3, 4}));
}

// A statement's cell may name another currency; every other import refuses it.
void ImportAmountTest::anotherCurrencyOnlyWhenAsked_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("number");   // empty: refused even when a currency is taken
    QTest::addColumn<QString>("currency"); // as taken; empty for the yuan
    QTest::newRow("code before") << "USD 10.00" << "10.00" << "USD";
    QTest::newRow("code after") << "-1,234.50 HKD" << "-1234.50" << "HKD";
    QTest::newRow("code in brackets") << "12.00(EUR)" << "12.00" << "EUR";
    // With these arguments the direction leaves the number unsigned: "10.00". By contrast,
    // normaliseAmount stores "-250.00" for "CNY 250.00 DR".
    QTest::newRow("code and direction") << "USD 10.00 DR" << "10.00" << "USD";
    QTest::newRow("the yuan is none") << "CNY 1.99" << "1.99" << "";
    QTest::newRow("the yuan in brackets") << "1.99(CNY)" << "1.99" << "";
    // Lower-case letters, a second code, a four-letter word and an exponent are refused even when
    // another currency is allowed.
    QTest::newRow("small letters are no code") << "12abc" << "" << "";
    QTest::newRow("two codes") << "USD 10.00 EUR" << "" << "";
    QTest::newRow("four letters") << "ABCD 10" << "" << "";
    QTest::newRow("an exponent stays refused") << "1.5E3" << "" << "";
}

// The fourth argument of true asks for another currency. A null result means the amount was taken.
// The second call uses the default arguments, under which any code other than the yuan's must give
// the bad-amount reason.
void ImportAmountTest::anotherCurrencyOnlyWhenAsked() {
    QFETCH(QString, raw);
    QFETCH(QString, number);
    QFETCH(QString, currency);
    ImportAmount read;
    const bool taken = ReadImportAmount(raw, read, false, true) == nullptr;
    QCOMPARE(taken, !number.isEmpty());
    if (taken) {
        QCOMPARE(read.number, number);
        QCOMPARE(read.currency, currency);
    }
    // Without asking, a code of another currency refuses the amount.
    if (!currency.isEmpty())
        QCOMPARE(QString::fromUtf8(ReadImportAmount(raw, read)), QString::fromUtf8(kSkipBadAmount));
}

QTEST_GUILESS_MAIN(ImportAmountTest)
#include "test_import_amount.moc"
