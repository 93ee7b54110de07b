#pragma once

#include <QString>

inline constexpr char kViewsRssOption[] = "--views-rss";
inline constexpr char kViewsOnlyOption[] = "--views-only";

// The list refiltered after a keystroke (filter, filter_match), the filter window opened on a
// freshly started program (filter_open), the statistics window opened from nothing to painted
// (stats_open) and a switch of its period or view (stats_switch).
void BenchViews(const QString& work, const QString& seed, int records, int runs);
// In a child process: how far the peak memory grows once the filter and the statistics windows
// are both open and filled, over the plain window (views_open_extra_rss).
void MeasureViewsExtraRss(const QString& seed, int records);
int ViewsExtraRssChild(const QString& seed, int records);
