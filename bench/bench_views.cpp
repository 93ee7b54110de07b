/*
 * Times the filter and statistics views and measures the extra memory they take. BenchViews
 * filters the list on one started program and times opening the filter dialog and the statistics
 * window on fresh programs. It then times switching statistics periods and views, back on the
 * first program. MeasureViewsExtraRss runs the executable again with kViewsRssOption. There,
 * ViewsExtraRssChild resets the peak, opens both windows with work in them, and prints the growth.
 */
#include "bench/bench_views.h"

#include "bench/bench_ledger.h"
#include "ledger/views/ledger_filter.h"
#include "ledger/views/ledger_statistics.h"
#include "ui/views/filter_dialog.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/list/list_filter.h"
#include "ui/window/main_window.h"
#include "ui/views/statistics_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

// A prepare step with nothing to do, for timings that need no untimed setup.
const auto kNothing = [] { return true; };
const char* const kKeywords[] = {"饭", "午饭", "工资", "-03-", "无"};

FilterDialog* filterWindow(BenchProgram& bp) {
    // Only the main window's direct children are searched, and null is returned when none matches.
    return bp.window.findChild<FilterDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

StatisticsWindow* statisticsWindow(BenchProgram& bp) {
    return bp.window.findChild<StatisticsWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

// Lets the window take in what its threads computed, until it shows a filled table.
bool waitForStatistics(StatisticsWindow* w, StatisticsWindow::View view) {
    QElapsedTimer waited;
    waited.start();
    // Polls for at most 120000 ms, settling the event loop on each turn. A table that stays empty,
    // or a computation that never ends, returns false.
    while (waited.elapsed() < 120000) {
        settle();
        if (w->table(view)->rowCount() > 0 && !w->isComputing())
            return true;
    }
    return false;
}

void benchFilter(BenchProgram& bp, int records, int runs) {
    int run = 0;
    // run is shared by both loops, so the keywords keep cycling from one figure into the next. A
    // keyword that leaves the list empty fails the figure.
    double ms = timeRuns(runs, kNothing, [&] {
        LedgerFilter filter;
        filter.keyword = QString::fromUtf8(kKeywords[run++ % std::size(kKeywords)]);
        ApplyListFilter(bp.p, filter);
        return bp.window.list().rowCount() > 0;
    });
    printFigure("filter", records, ms);
    // The part that runs off the user-interface thread for a large ledger.
    ms = timeRuns(runs, kNothing, [&] {
        LedgerFilter filter;
        filter.keyword = QString::fromUtf8(kKeywords[run++ % std::size(kKeywords)]);
        return !MatchingRecordNumbers(bp.ledger, filter).isEmpty();
    });
    printFigure("filter_match", records, ms);
    // An empty filter shows the whole list again before the other figures are taken.
    ApplyListFilter(bp.p, LedgerFilter());
}

// A fresh program shown, then timed from nothing to `step` done.
double timeOnFreshPrograms(const QString& work, const QString& seed, int runs,
                           const std::function<bool(BenchProgram&)>& step) {
    std::unique_ptr<BenchProgram> fresh;
    const double ms = timeRuns(
        runs,
        [&] {
            fresh.reset();
            fresh = std::make_unique<BenchProgram>(MakeRunDirectory(work, seed));
            if (!fresh->start())
                return false;
            fresh->window.show();
            settle();
            return true;
        },
        [&] { return step(*fresh); });
    return ms;
}

void benchStatisticsSwitch(BenchProgram& bp, int records) {
    ShowStatisticsWindow(bp.p);
    StatisticsWindow* w = statisticsWindow(bp);
    // The first computation is waited out before timing, so the switches do not pay for it.
    if (!w || !waitForStatistics(w, StatisticsWindow::ByMonth))
        return printFigure("stats_switch", records, -1);
    // Every step changes the period or the view, and shows the result.
    const std::pair<StatPeriod, StatisticsWindow::View> steps[] = {
        {StatPeriod::All, StatisticsWindow::ByMonth},    {StatPeriod::All, StatisticsWindow::ByYear},
        {StatPeriod::All, StatisticsWindow::ByReason},   {StatPeriod::ThisYear, StatisticsWindow::ByReason},
        {StatPeriod::ThisYear, StatisticsWindow::ByMonth}, {StatPeriod::All, StatisticsWindow::ByMonth},
        {StatPeriod::LastYear, StatisticsWindow::ByMonth}};
    int step = 0;
    // Each of the 7 steps runs twice, making 14 timed switches in all.
    const double ms = timeRuns(int(std::size(steps)) * 2, kNothing, [&] {
        const auto& [period, view] = steps[step++ % std::size(steps)];
        // The index is StatPeriod's value, so the combo's entries must keep that order.
        w->期间组合框->setCurrentIndex(int(period));
        w->视图选择夹->setCurrentIndex(view);
        return waitForStatistics(w, view);
    });
    printFigure("stats_switch", records, ms);
}

} // namespace

void BenchViews(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    // When the program cannot start, only the filter line reports the failure.
    if (!bp.start())
        return printFigure("filter", records, -1);
    bp.window.show();
    settle();
    benchFilter(bp, records, runs);

    // Each open is timed on a fresh program, so every run starts from a program that has not
    // opened the dialog yet.
    double ms = timeOnFreshPrograms(work, seed, runs, [](BenchProgram& fresh) {
        ShowFilterDialog(fresh.p);
        settle();
        FilterDialog* dialog = filterWindow(fresh);
        return dialog && dialog->isVisible();
    });
    printFigure("filter_open", records, ms);

    ms = timeOnFreshPrograms(work, seed, runs, [](BenchProgram& fresh) {
        ShowStatisticsWindow(fresh.p);
        StatisticsWindow* w = statisticsWindow(fresh);
        return w && w->isVisible() && waitForStatistics(w, StatisticsWindow::ByMonth);
    });
    printFigure("stats_open", records, ms);

    benchStatisticsSwitch(bp, records);
}

void MeasureViewsExtraRss(const QString& seed, int records) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kViewsRssOption), seed, QString::number(records)});
    // Waits at most 600000 ms. A timeout or a non-zero exit prints the failed line in place of the
    // child's output.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        std::printf("bench views_open_extra_rss records=%d failed\n", records);
    else
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}

int ViewsExtraRssChild(const QString& seed, int records) {
    QTemporaryDir work;
    BenchProgram bp(MakeRunDirectory(work.path(), seed));
    if (!bp.start())
        return 1;
    bp.window.show();
    settle();
    // The plain window's peak is forgotten (Linux resets it when 5 is written to clear_refs):
    // from here on the peak grows only by what the two windows hold.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 1;
    clear.close();
    // plain is the peak of the shown window with its list, and the printed figure is what the two
    // windows add above it.
    const long long plain = PeakRssKb();

    ShowFilterDialog(bp.p);
    settle();
    FilterDialog* dialog = filterWindow(bp);
    if (!dialog)
        return 1;
    // Typing a keyword and applying it makes the dialog's filter run before the peak is read.
    dialog->关键字编辑框->setText(QString::fromUtf8("饭"));
    dialog->applyNow();
    settle();
    ShowStatisticsWindow(bp.p);
    StatisticsWindow* w = statisticsWindow(bp);
    if (!w)
        return 1;
    // Choosing the All period makes the statistics cover the whole ledger.
    w->期间组合框->setCurrentIndex(int(StatPeriod::All));
    // The list must still show rows after the filter, or the run fails.
    if (!waitForStatistics(w, StatisticsWindow::ByMonth) || bp.window.list().rowCount() == 0)
        return 1;
    std::printf("bench views_open_extra_rss records=%d kb=%lld\n", records, PeakRssKb() - plain);
    return 0;
}
