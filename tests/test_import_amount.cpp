// Amounts as bills write them: currency signs, thousands separators, and what is refused.
#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"

#include <QTest>

class ImportAmountTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalisesOrRefuses_data();
    void normalisesOrRefuses();
    void refusedAmountsAreSkippedWithTheirReason();
};

void ImportAmountTest::normalisesOrRefuses_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("amount");     // what is stored when accepted
    QTest::addColumn<QString>("skipReason"); // empty when accepted
    const QString bad = QString::fromUtf8(kSkipBadAmount);
    const QString digits = QString::fromUtf8(kSkipTooManyDigits);
    QTest::newRow("thousands") << "1,234.00" << "1234.00" << "";
    QTest::newRow("yuan sign and thousands") << "¥2,500.00" << "2500.00" << "";
    QTest::newRow("two separators") << "12,345,678.9" << "12345678.9" << "";
    QTest::newRow("full-width comma") << "￥1，234" << "1234" << "";
    QTest::newRow("negative with thousands") << "-1,000" << "-1000" << "";
    QTest::newRow("plus and yuan") << "+12.50元" << "12.50" << "";
    QTest::newRow("blanks") << " 5 " << "5" << "";
    QTest::newRow("trailing point") << "12." << "12." << "";
    QTest::newRow("decimal comma") << "12,50" << "" << bad;
    QTest::newRow("comma in a group of one") << "1,2.50" << "" << bad;
    QTest::newRow("first group of four") << "1234,567" << "" << bad;
    QTest::newRow("group of four") << "1,2345" << "" << bad;
    QTest::newRow("comma after the point") << "1.234,5" << "" << bad;
    QTest::newRow("leading comma") << ",123" << "" << bad;
    QTest::newRow("trailing comma") << "123," << "" << bad;
    QTest::newRow("double comma") << "1,,234" << "" << bad;
    QTest::newRow("full-width in the wrong place") << "12，50" << "" << bad;
    QTest::newRow("text") << "约十元" << "" << bad;
    QTest::newRow("twenty digits") << "12345678901234567890.1234567890" << "12345678901234567890.1234567890" << "";
    QTest::newRow("zeros not counted") << "00012345678901234567890.12345678900000" << "00012345678901234567890.12345678900000" << "";
    QTest::newRow("twenty-one digits") << "123456789012345678901" << "" << digits;
    QTest::newRow("eleven decimals") << "0.12345678901" << "" << digits;
    QTest::newRow("a zero and 200 more") << "0." + QString(200, u'0') + "1" << "" << digits;
}

void ImportAmountTest::normalisesOrRefuses() {
    QFETCH(QString, raw);
    QFETCH(QString, amount);
    QFETCH(QString, skipReason);
    QString stored;
    const char* why = ImportAmountSkipReason(raw, stored);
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
    const ImportPlan plan = PlanImport(source, DetectMapping(source.header), {});
    QCOMPARE(plan.accepted.size(), 1);
    QCOMPARE(plan.accepted[0].amount, QStringLiteral("1234.00"));
    QCOMPARE(plan.skipped.size(), 2);
    QCOMPARE(plan.skipped[0].reason, QString::fromUtf8(kSkipBadAmount));
    QCOMPARE(plan.skipped[1].reason, QString::fromUtf8(kSkipTooManyDigits));
    QCOMPARE(plan.skipped[1].line, 4);
}

QTEST_GUILESS_MAIN(ImportAmountTest)
#include "test_import_amount.moc"
