#pragma once

#include <QString>

inline constexpr char kCategoriesOnlyOption[] = "--categories-only";

// 收支统计 → 按分类 over the whole ledger (category_stats), and a change of one rule until every
// view shows its effect: the statistics by category and a list filtered by a category
// (recategorise).
void BenchCategories(const QString& work, const QString& seed, int records, int runs);
