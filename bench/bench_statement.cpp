/*
 * Times importing a generated bank-statement CSV into a fresh copy of the seed ledger.
 * writeStatement writes the file once. Each run then opens its copy, reads the file, plans it
 * against the ledger's entries and appends what the plan accepts. A run counts only when the
 * statement is recognised as a debit account's and every data row is read.
 */
#include "bench/bench_statement.h"

#include "bench/bench_ledger.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace {

// A year of a busy account: purchases at a few thousand shops, now and then a refund from one of
// them, a salary, a cash withdrawal.
bool writeStatement(const QString& path, int records) {
    QString text = QString::fromUtf8("招商银行交易流水\r\n户    名：张三\r\n"
                                     "记账日期,货币,交易金额,联机余额,交易摘要,对手信息\r\n");
    text.reserve(records * 64);
    const QDate start(2026, 1, 1);
    // records - 1 data rows sit between the three header lines and the closing total. Dates spread
    // over one year, so i = 9999 of 10000 falls on day 364.
    for (int i = 0; i < records - 1; ++i) {
        const QString date = start.addDays(i * 365 / records).toString(QStringLiteral("yyyy-MM-dd"));
        const QString shop = QString::fromUtf8("商户%1").arg(i % 5000);
        QString line;
        // The first matching test wins, so row 0 is a withdrawal even though 331 also divides it.
        // A purchase at i = 7 reads -17.07 at 商户7. Amounts with a thousands comma are quoted so
        // they stay one field.
        if (i % 50 == 49)
            line = QString::fromUtf8("%1,人民币,12.00,\"1,000.00\",快捷退款,%2").arg(date, shop);
        else if (i % 97 == 0)
            line = QString::fromUtf8("%1,人民币,-500.00,\"1,000.00\",ATM取款,").arg(date);
        else if (i % 331 == 0)
            line =
                QString::fromUtf8("%1,人民币,\"8,000.00\",\"9,000.00\",代发工资,某某科技有限公司").arg(date);
        else
            line = QString::fromUtf8("%1,人民币,-%2.%3,\"1,000.00\",快捷支付,%4")
                       .arg(date)
                       .arg(10 + i % 300)
                       .arg(i % 100, 2, 10, QChar(u'0'))
                       .arg(shop);
        text += line;
        text += QStringLiteral("\r\n");
    }
    text += QString::fromUtf8("合计,,-1.00,,,\r\n");
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

void BenchStatementImport(const QString& work, const QString& seed, int records, int runs) {
    const QString folder = QDir(work).filePath(QStringLiteral("statement-%1").arg(records));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("statement.csv"));
    if (!writeStatement(file, records)) {
        printFigure("import_statement", records, -1);
        return;
    }
    QString ledger;
    printFigure("import_statement", records,
                timeRuns(
                    runs, [&] { return !(ledger = LedgerFileIn(MakeRunDirectory(folder, seed))).isEmpty(); },
                    [&] {
                        // Each run opens its own fresh copy, so appends from earlier runs never
                        // meet the statement's rows.
                        Ledger book(KeyCost::FastForTests);
                        ImportSource source;
                        QString error;
                        if (book.open(ledger, QString()) != LedgerStatus::Ok || !ReadImportFile(file, source, error))
                            return false;
                        const ImportPlan plan =
                            PlanImport(source, DefaultImportOptions(source), book.entries());
                        // rowsRead counts only the records - 1 data rows, not the header lines or
                        // the closing total.
                        return plan.kind == ImportKind::BankDebit && plan.rowsRead == records - 1 &&
                               book.append(plan.accepted) == LedgerStatus::Ok;
                    }));
}
