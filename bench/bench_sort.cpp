/*
 * Times sorting the shown list ascending by column 2. Each prepare restores the described order
 * and settles, so every timed sort starts unsorted, and each sort must keep all records rows.
 */
#include "bench/bench_sort.h"

#include "bench/bench_ledger.h"
#include "ui/list/ledger_list.h"

void BenchSort(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("sort", records, -1);
    bp.window.show();
    settle();
    LedgerListView& list = bp.window.list();
    const double ms = timeRuns(
        runs,
        [&] {
            list.restoreDescribedOrder();
            settle();
            return list.sortColumn() == -1;
        },
        [&] {
            list.sortRowsBy(2, Qt::AscendingOrder);
            return list.sortColumn() == 2 && list.rowCount() == records;
        });
    printFigure("sort", records, ms);
}
