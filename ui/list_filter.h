#pragma once

#include <QList>

struct LedgerEntry;
struct LedgerFilter;
struct Program;

// Record numbers of the entries the filter lets through, newest (highest number) first.
// entries[n - 1] is record n. Pure: safe to run off the user-interface thread on a copy.
QList<int> MatchingRecordNumbers(const QList<LedgerEntry>& entries, const LedgerFilter& filter);

// Makes `filter` the list's filter and shows the given records (from MatchingRecordNumbers over
// the shared snapshot), then fits the columns, the totals and the filter note, as a refill does.
void ShowFilteredList(Program& p, const LedgerFilter& filter, const QList<int>& recordNumbers);
// The same, matching on this thread.
void ApplyListFilter(Program& p, const LedgerFilter& filter);

// Status-bar part 4: "已筛选：显示 N / 共 M 条" while a filter is on, empty otherwise.
void UpdateFilterStatus(Program& p);
