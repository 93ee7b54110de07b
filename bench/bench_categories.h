#pragma once

#include <QString>

inline constexpr char kCategoriesOnlyOption[] = "--categories-only";

// 收支统计 → 按分类 over the whole ledger (category_stats), and a change of one rule until every
// view shows its effect: the statistics by category and a list filtered by a category
// (recategorise).
void BenchCategories(const QString& work, const QString& seed, int records, int runs);

// 管理 → 分类… over a ledger whose every entry has a reason of its own, all 未分类: from the menu
// until the window is shown and answers (category_window_open), and until its list of reasons
// shows the first page (category_window_reasons). The ledger is written into seedFolder.
void BenchCategoryWindow(const QString& work, const QString& seedFolder, int records, int runs);
