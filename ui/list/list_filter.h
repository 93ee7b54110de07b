#pragma once

#include <QList>

struct LedgerFilter;
struct Program;

// Makes `filter` the list's filter and shows the given records (from MatchRecordNumbers over the
// ledger), then fits the columns, the totals and the filter note, as a refill does, and tells
// the statistics window.
void ShowFilteredList(Program& p, const LedgerFilter& filter, const QList<int>& recordNumbers);
// The same, matching on this thread.
void ApplyListFilter(Program& p, const LedgerFilter& filter);

// Status-bar part 4: "已筛选：显示 N / 共 M 条" while a filter is on, empty otherwise.
void UpdateFilterStatus(Program& p);
