/*
 * Puts a filter into effect on the ledger list. The filter is stored in the state, the list is
 * refilled with only the given record numbers inside one bulk update, and then the columns,
 * totals, status note and view windows are refreshed. ApplyListFilter finds the matches itself
 * before handing over.
 */
#include "ui/list/list_filter.h"

#include "ledger/book/book.h"
#include "ledger/views/views.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_model.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/window/window.h"
#include "ui/list/totals_bar.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
// Status-bar part for the filter note; UpdateTotalsBar fills parts 0 to 3.
constexpr int kFilterPart = 4;
} // namespace

void ShowFilteredList(Program& p, const LedgerFilter& filter, const QList<int>& recordNumbers) {
    // Stored first, since UpdateFilterStatus reads it below.
    p.state.listFilter = filter;
    LedgerListView& list = p.window.list();
    {
        LedgerListView::BulkUpdate bulk(list);
        list.deleteAllRows();
        LedgerListModel& model = list.ledgerModel();
        model.reserveRows(int(recordNumbers.size()));
        // The rows read the file's own copy, as after a refill.
        ListReadsFromFile(p);
        const int recordCount = p.ledger.count();
        // Numbers outside 1..count are skipped, so stale matches never add rows past the ledger's
        // end.
        for (int number : recordNumbers)
            if (number >= 1 && number <= recordCount)
                model.appendRecordRow(number);
    }
    AutoSizeListColumns(p);
    UpdateTotalsBar(p);
    UpdateFilterStatus(p);
    Q_EMIT p.window.viewWindows().filterChanged();
}

void ApplyListFilter(Program& p, const LedgerFilter& filter) {
    ShowFilteredList(p, filter, MatchingRecordNumbers(p.ledger, filter));
}

void UpdateFilterStatus(Program& p) {
    QString note;
    if (p.state.listFilter.isActive()) {
        note = QCoreApplication::translate("ListFilter", "已筛选：显示 %1 / 共 %2 条")
                   .arg(p.window.list().rowCount())
                   .arg(p.ledger.count());
    }
    StatusBarParts& bar = p.window.statusParts();
    bar.setPartText(kFilterPart, note);
    // At the designed window width the part is narrow: the whole note shows, in a smaller font
    // when need be, and in full as the tooltip.
    if (QLabel* label = bar.part(kFilterPart)) {
        label->setToolTip(note);
        QFont font = bar.font();
        const int room = label->contentsRect().width() - 2 * label->indent();
        // Shrinks one pixel at a time while the note is wider than the room, stopping at 8 pixels.
        for (int size = QFontInfo(font).pixelSize(); size > 8 && QFontMetrics(font).horizontalAdvance(note) > room;)
            font.setPixelSize(--size);
        label->setFont(font);
    }
}
