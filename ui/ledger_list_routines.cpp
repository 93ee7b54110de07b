#include "ui/ledger_list_routines.h"

#include "ledger/app_state.h"
#include "ledger/ledger_records.h"
#include "platform/conversions.h"
#include "platform/record_file_engine.h"
#include "ui/ledger_list.h"
#include "ui/list_filter.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/totals_bar.h"

void BuildListColumns(Program& p) {
    LedgerListView& list = *p.window.超级列表框1;
    list.removeAllColumns();
    const int fieldCount = p.engine.fieldCount();
    for (int i = 1; i <= fieldCount; ++i) {
        const QString name = p.engine.fieldName(i);
        list.appendColumn(name, 10 * conv::byteLength(name));
    }
}

void RefillLedgerList(Program& p) {
    LedgerListView& list = *p.window.超级列表框1;
    {
        // The view hears of the new rows once, not once per row and cell.
        LedgerListView::BulkUpdate bulk(list);
        list.deleteAllRows();
        // An active filter stays on through every refill: only its matches are listed.
        const LedgerFilter& filter = p.state.listFilter;
        const bool filtering = filter.isActive();
        LedgerEntry entry;
        const int recordCount = p.engine.recordCount();
        for (int n = recordCount; n >= 1; --n) {
            if (filtering && (!ReadEntry(p.engine, n, entry) || !filter.matches(entry)))
                continue;
            p.engine.goToRecord(n);
            const QString title = conv::valueToText(p.engine.readField(1));
            const int number = p.engine.currentRecordNumber();
            const int row = list.appendRow(title, number);
            const int fieldCount = p.engine.fieldCount();
            for (int f = 1; f <= fieldCount; ++f)
                list.setCell(row, f - 1, conv::valueToText(p.engine.readField(f)));
        }
    }
    AutoSizeListColumns(p);
    UpdateTotalsBar(p);
    UpdateFilterStatus(p);
}

void AutoSizeListColumns(Program& p) {
    LedgerListView& list = *p.window.超级列表框1;
    const int columnCount = list.columnCount();
    for (int c = 0; c < columnCount; ++c)
        list.sendMessage(kListSetColumnWidth, c, kAutoSizeUseHeader);
}
