/*
 * Builds the statistics window's Qt Charts objects from figures already summed. Each public
 * function starts from newChart, fills its series, and the two bar charts hand their labels and
 * every plotted value to addAxes, so that fitAxis can size one value axis to hold them all.
 * ReasonsChart draws a donut and needs no axes. A returned chart belongs to the caller until
 * ReplaceChart gives it to a view, which then deletes the chart that view showed before.
 */
#include "ui/views/statistics_charts.h"

#include "ledger/book/book.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

// More reasons than this share one slice, 其他.
constexpr int kDonutSlices = 8;

// A value range that holds every value and zero, so no bar or point is drawn outside the chart
// however much one of them dominates.
void fitAxis(QValueAxis* axis, const QList<double>& values) {
    // Both bounds start at zero, so the range always includes zero even when every value is
    // positive or every value is negative.
    double lo = 0;
    double hi = 0;
    for (double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // An empty list or all-zero values would give an empty range; e.g. lo = hi = 0 becomes 0..1,
    // then 0..1.05 after the padding.
    if (hi - lo < 0.01)
        hi = lo + 1;
    const double pad = (hi - lo) * 0.05;
    // Padding goes only on a side that lies away from zero, so an all-positive chart keeps its
    // baseline at zero. Example: values {120, -30} give pad 7.5 and the range -37.5..127.5, before
    // applyNiceNumbers rounds it.
    axis->setRange(lo < 0 ? lo - pad : lo, hi > 0 ? hi + pad : hi);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.2f"));
}

QChart* newChart(const QFont& font, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont titleFont = font;
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// Periods along the bottom, amounts up the left, both holding every series given.
void addAxes(QChart* chart, const QFont& font, const QStringList& labels, const QList<double>& values,
             std::initializer_list<QAbstractSeries*> series, int room = 0) {
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setLabelsFont(font);
    // Whole labels rather than cut ones: turned once they would not stand side by side (the plot
    // takes about four fifths of the chart's width; each label wants a little room around it).
    const QFontMetrics metrics(font);
    int wanted = 0;
    for (const QString& label : labels)
        wanted = std::max(wanted, metrics.horizontalAdvance(label) + 12);
    // Example: the widest label measures 60 px, so wanted is 72; twenty labels need 1440 px, which
    // is more than 720 px (4/5 of a room of 900), so the labels are turned. With room 0 (width
    // unknown), more than 8 labels turn them. The product is computed as qsizetype.
    const bool crowded = room > 0 ? qsizetype(wanted) * labels.size() > room * 4 / 5 : labels.size() > 8;
    if (crowded)
        x->setLabelsAngle(-90);
    auto* y = new QValueAxis;
    y->setLabelsFont(font);
    fitAxis(y, values);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A null entry (PeriodsChart's summed line when there is no running list) is skipped.
    for (QAbstractSeries* s : series) {
        if (!s)
            continue;
        // attachAxis needs both the series and the axis already added to the chart, so callers add
        // their series before calling addAxes.
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

} // namespace

QChart* PeriodsChart(const QFont& font, const QString& title, const QList<std::pair<QString, StatTotals>>& periods,
                     const QList<MoneySum>& running, int room) {
    QChart* chart = newChart(font, title);
    auto* income = new QBarSet(LedgerText(kIncome));
    auto* expense = new QBarSet(LedgerText(kExpense));
    income->setColor(QColor(0x3a, 0x8f, 0x4a));
    expense->setColor(QColor(0xc8, 0x3c, 0x32));
    auto* balance = new QLineSeries;
    balance->setName(QCoreApplication::translate("StatisticsCharts", "结余"));
    balance->setColor(QColor(0x2b, 0x57, 0xa6));
    balance->setPointsVisible(true); // a single period's balance is a point, not nothing
    QStringList labels;
    QList<double> values;
    // periods are taken in the order given. The index i serves as the balance point's x, which
    // puts it over the i-th bar category.
    for (qsizetype i = 0; i < periods.size(); ++i) {
        const StatTotals& t = periods[i].second;
        labels.append(periods[i].first);
        const double in = t.income.toDouble();
        const double out = t.expense.toDouble();
        const double rest = t.balance().toDouble();
        income->append(in);
        expense->append(out);
        balance->append(double(i), rest);
        values << in << out << rest;
    }
    QLineSeries* summed = nullptr;
    // running is expected to hold one value per period, in the same order. Its values also go into
    // values, so the axis holds the cumulative line too.
    if (!running.isEmpty()) {
        summed = new QLineSeries;
        summed->setName(QCoreApplication::translate("StatisticsCharts", "累计结余"));
        summed->setColor(QColor(0xe0, 0x9a, 0x1b));
        summed->setPointsVisible(true);
        for (qsizetype i = 0; i < running.size(); ++i) {
            summed->append(double(i), running[i].toDouble());
            values << running[i].toDouble();
        }
    }
    auto* bars = new QBarSeries;
    bars->append(income);
    bars->append(expense);
    chart->addSeries(bars);
    chart->addSeries(balance);
    if (summed)
        chart->addSeries(summed);
    addAxes(chart, font, labels, values, {bars, balance, summed}, room);
    return chart;
}

QChart* MonthsBarChart(const QFont& font, const QString& title, const QList<std::pair<QString, MoneySum>>& months,
                       bool income) {
    QChart* chart = newChart(font, title);
    auto* set = new QBarSet(LedgerText(income ? kIncome : kExpense));
    set->setColor(income ? QColor(0x3a, 0x8f, 0x4a) : QColor(0xc8, 0x3c, 0x32));
    QStringList labels;
    QList<double> values;
    for (const auto& [label, amount] : months) {
        labels.append(label);
        values.append(amount.toDouble());
        set->append(values.last());
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    addAxes(chart, font, labels, values, {bars});
    return chart;
}

// Rows keep the order they come in. The first kDonutSlices rows with a positive amount get their
// own slices, and later positive rows are added into 其他. A zero or negative amount is left out
// entirely, even from 其他.
QChart* ReasonsChart(const QFont& font, const QString& title, const QList<ReasonRow>& rows, const MoneySum& total) {
    QChart* chart = newChart(font, title);
    // This overrides newChart's bottom legend: the legend carries the names and shares.
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* donut = new QPieSeries;
    donut->setHoleSize(0.4);
    donut->setPieSize(0.75);
    const double whole = total.toDouble();
    double rest = 0;
    int shown = 0;
    for (const ReasonRow& row : rows) {
        const double value = row.amount.toDouble();
        if (value <= 0)
            continue;
        if (shown < kDonutSlices) {
            donut->append(row.reason.isEmpty() ? QCoreApplication::translate("StatisticsCharts", "（无原因）")
                                               : row.reason,
                          value);
            ++shown;
        } else {
            rest += value;
        }
    }
    if (rest > 0)
        donut->append(QCoreApplication::translate("StatisticsCharts", "其他"), rest);
    // Neighbouring slices in clearly different colours.
    static const QColor kSliceColours[] = {QColor(0xc8, 0x3c, 0x32), QColor(0x2b, 0x57, 0xa6), QColor(0x3a, 0x8f, 0x4a),
                                           QColor(0xe0, 0x9a, 0x1b), QColor(0x7b, 0x4f, 0xa8), QColor(0x1b, 0x9e, 0xa8),
                                           QColor(0xd9, 0x5f, 0x9e), QColor(0x8c, 0x6d, 0x3f), QColor(0x99, 0x99, 0x99)};
    // With at most nine slices (eight plus 其他) and nine colours, no colour is repeated.
    int colour = 0;
    for (QPieSlice* slice : donut->slices()) {
        slice->setColor(kSliceColours[colour++ % std::size(kSliceColours)]);
        // The share is taken against the total given, not against the sum of the slices. Example:
        // a total of 1000 and a slice of 250 give "name 25.0%". A total of zero or less shows
        // 0.0%.
        const double share = whole > 0 ? slice->value() / whole * 100 : 0;
        slice->setLabel(QStringLiteral("%1 %2%").arg(slice->label()).arg(share, 0, 'f', 1));
        // Names and shares stand in the legend beside the donut, where they never overlap.
        slice->setLabelVisible(false);
    }
    chart->addSeries(donut);
    return chart;
}

// setChart releases the previous chart to the caller without deleting it, so deleting it here is
// what frees it.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

