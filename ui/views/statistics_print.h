#pragma once

#include "ui/list/list.h"

class QChartView;
class StatisticsWindow;

// The view the statistics window shows, as a printout: its table (合计 included) and its chart,
// under the ledger, the period and the date printed.
PrintSheet StatisticsSheet(StatisticsWindow& window);

// The chart as a picture at twice the window's pixels at least, white behind it.
QImage ChartPicture(QChartView* view, qreal scale = 2);

// What 导出图片… writes: the shown chart at twice the window's pixels at least, under a heading
// with the view, the period and the 收入/支出/结余 totals.
QImage ChartExportPicture(StatisticsWindow& window);

// 打印… and 导出 PDF… of the statistics window.
void PrintStatistics(StatisticsWindow& window);
void ExportStatisticsPdf(StatisticsWindow& window);
