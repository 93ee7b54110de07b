/*
 * Times importing a 65,000-row .xls bank statement into a copy of the seed ledger.
 * writeXlsStatement builds the workbook once; then, for each run, BenchXlsImport prepares a fresh
 * ledger copy outside the timing and times opening it, reading the file, planning the import
 * against the ledger's entries, and appending the accepted rows. A run counts only if the plan is
 * a bank debit import that read every row and the append succeeds. If the workbook cannot be
 * written, the figure is reported as -1.
 */
#include "bench/bench_xls.h"

#include "bench/bench_ledger.h"
#include "ledger/book/ledger.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/exchange/ledger_import.h"
#include "tests/support/xls_file.h"

#include <QDir>
#include <QFile>

namespace {

// A year of a busy account: dates and amounts as cells of their kind, texts shared among rows.
bool writeXlsStatement(const QString& path) {
    using xlsfile::Row;
    QList<Row> rows = {{QStringLiteral("中国建设银行个人活期账户交易明细")},
                       {QStringLiteral("记账日期"), QStringLiteral("货币"), QStringLiteral("交易金额"),
                        QStringLiteral("联机余额"), QStringLiteral("交易摘要"), QStringLiteral("对手信息")}};
    // Two extra slots: the title row and the header row above the data.
    rows.reserve(kXlsStatementRows + 2);
    const QDate start(2026, 1, 1);
    for (int i = 0; i < kXlsStatementRows; ++i) {
        // Spreads the rows evenly over the year: row 32500 gives offset 182, which is 2026-07-02,
        // and the last row lands on 2026-12-31.
        const QDate date = start.addDays(qint64(i) * 365 / kXlsStatementRows);
        // Rows 49, 99, … are refunds, rows 0, 331, … are salary, and the rest are payments; row 7
        // pays -17.07.
        if (i % 50 == 49)
            rows.append({date, QStringLiteral("人民币"), 12.0, 1000.0, QStringLiteral("快捷退款"),
                         QStringLiteral("商户%1").arg(i % 5000)});
        else if (i % 331 == 0)
            rows.append({date, QStringLiteral("人民币"), 8000.0, 9000.0, QStringLiteral("代发工资"),
                         QStringLiteral("某某科技有限公司")});
        else
            rows.append({date, QStringLiteral("人民币"), -(10 + i % 300) - (i % 100) / 100.0, 1000.0,
                         QStringLiteral("快捷支付"), QStringLiteral("商户%1").arg(i % 5000)});
    }
    const QByteArray bytes = xlsfile::Workbook(rows);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

void BenchXlsImport(const QString& work, const QString& seed, int runs) {
    const QString folder = QDir(work).filePath(QStringLiteral("statement-xls"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("statement.xls"));
    if (!writeXlsStatement(file))
        return printFigure("import_xls", kXlsStatementRows, -1);
    QString ledger;
    // The first lambda runs untimed, copying the seed afresh and setting the ledger path.
    printFigure(
        "import_xls", kXlsStatementRows,
        timeRuns(
            runs, [&] { return !(ledger = LedgerFileIn(MakeRunDirectory(folder, seed))).isEmpty(); },
            [&] {
                Ledger book(KeyCost::FastForTests);
                ImportSource source;
                QString error;
                if (book.open(ledger, QString()) != LedgerStatus::Ok || !ReadImportFile(file, source, error))
                    return false;
                const ImportPlan plan = PlanImport(source, DefaultImportOptions(source), book.entries());
                return plan.kind == ImportKind::BankDebit && plan.rowsRead == kXlsStatementRows &&
                       book.append(plan.accepted) == LedgerStatus::Ok;
            }));
}
