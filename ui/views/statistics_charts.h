#pragma once

#include "ledger/views/views.h"

#include <QList>
#include <QString>

#include <utility>

class QChart;
class QChartView;
class QFont;

// The statistics window's charts, each made whole from the figures its table shows.

// Income and expense as bars, the balance as a line, oldest period on the left. With `running`
// (one value per period) a second line shows the balance summed up to each period. `room`, the
// chart's width when known, decides whether the labels stand upright: turned rather than cut.
QChart* PeriodsChart(const QFont& font, const QString& title, const QList<std::pair<QString, StatTotals>>& periods,
                     const QList<MoneySum>& running = {}, int room = 0);
// The largest reasons as a donut; the rest together as 其他. Only positive sums have a share.
QChart* ReasonsChart(const QFont& font, const QString& title, const QList<ReasonRow>& rows, const MoneySum& total);
// One category's amount per month as bars, oldest month on the left; expense red, income green.
QChart* MonthsBarChart(const QFont& font, const QString& title, const QList<std::pair<QString, MoneySum>>& months,
                       bool income);
// Shows the chart in the view, and lets the one it showed before go.
void ReplaceChart(QChartView* view, QChart* chart);
