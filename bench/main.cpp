// The benchmark program: builds ledgers of several sizes and times the program's heavy paths on
// an offscreen main window. Prints one line per figure:
//   bench <name> records=<N> median_ms=<x>
//   bench peak_rss records=<N> kb=<x>
//   (first_paint is the time from the end of start-up until the shown window has been painted)
// Usage: orvandel_bench [sizes...]   (default 1000 10000 100000)
//        orvandel_bench --sample-ledger FILE   (writes a two-year household ledger to try things on)

#include "bench/bench_data.h"
#include "bench/bench_ledger.h"
#include "ledger/ledger_store.h"
#include "tests/support/panel.h"
#include "ui/ledger_list.h"
#include "ui/ledger_list_routines.h"
#include "ui/list_filter.h"
#include "ui/record_commands.h"
#include "ui/snapshot_holder.h"
#include "ui/statistics_window.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr char kPeakRssOption[] = "--peak-rss";
constexpr char kSampleOption[] = "--sample-ledger";
const QString kBenchPassword = QStringLiteral("记帐-bench-2026");

const auto kNothing = [] { return true; };

// Start-up: open the ledger, build the columns, the first refill with fitting and totals.
void benchStartup(const QString& work, const QString& seed, int records, int runs) {
    std::unique_ptr<BenchProgram> program;
    const auto freshProgram = [&] {
        program.reset(); // the previous copy lets go of its ledger first
        program = std::make_unique<BenchProgram>(MakeRunDirectory(work, seed));
        return true;
    };
    const double ms = timeRuns(
        runs, freshProgram,
        [&] { return program->start() && program->window.超级列表框1->rowCount() == records; });
    printFigure("startup", records, ms);

    // What follows start-up before the list is on the screen: showing, laying out, painting.
    const double shownMs = timeRuns(
        runs,
        [&] { return freshProgram() && program->start(); },
        [&] {
            program->window.show();
            settle();
            return program->window.isVisible();
        });
    printFigure("first_paint", records, shownMs);
}

void benchRecordCommands(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("save", records, -1);
    bp.window.show();
    settle();
    LedgerListView& list = *bp.window.超级列表框1;
    MainWindow& w = bp.window;

    int expected = bp.engine.recordCount();
    double ms = timeRuns(
        runs,
        [&] {
            fillPanel(w, bp.toolkit.now, 1, QStringLiteral("午饭"), QStringLiteral("23.50"),
                      QStringLiteral("公司楼下"));
            return true;
        },
        [&] {
            SaveRecord(bp.p);
            return list.rowCount() == ++expected;
        });
    printFigure("save", records, ms);

    int run = 0;
    ms = timeRuns(
        runs,
        [&] {
            list.setCurrentRow(list.rowCount() / 2); // loads the row into the panel
            w.发生金额编辑框1->setText(QString::number(++run));
            return list.currentRow() >= 0;
        },
        [&] {
            ModifyRecord(bp.p);
            return list.cell(list.rowCount() / 2, 3) == QString::number(run);
        });
    printFigure("modify", records, ms);

    ms = timeRuns(
        runs,
        [&] {
            list.setChecked(list.rowCount() / 2, true);
            bp.toolkit.buttonAnswers = {kButtonOk};
            return true;
        },
        [&] {
            DeleteCheckedRecords(bp.p);
            return list.rowCount() == --expected;
        });
    printFigure("delete", records, ms);
}

// The list refiltered after a keystroke (the snapshot is there once the filter window is open),
// the statistics window opened from nothing to painted, and a switch of its period or view.
void benchViews(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("filter", records, -1);
    bp.window.show();
    settle();
    SharedSnapshot(bp.p);
    const char* const keywords[] = {"饭", "午饭", "工资", "-03-", "无"};
    int run = 0;
    double ms = timeRuns(runs, kNothing, [&] {
        LedgerFilter filter;
        filter.keyword = QString::fromUtf8(keywords[run++ % std::size(keywords)]);
        ApplyListFilter(bp.p, filter);
        return bp.window.超级列表框1->rowCount() > 0;
    });
    printFigure("filter", records, ms);
    // The part that runs off the user-interface thread for a large ledger.
    ms = timeRuns(runs, kNothing, [&] {
        LedgerFilter filter;
        filter.keyword = QString::fromUtf8(keywords[run++ % std::size(keywords)]);
        return !MatchingRecordNumbers(SharedSnapshot(bp.p).snapshot().entries(), filter).isEmpty();
    });
    printFigure("filter_match", records, ms);
    ApplyListFilter(bp.p, LedgerFilter());

    std::unique_ptr<BenchProgram> fresh;
    ms = timeRuns(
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
        [&] {
            ShowStatisticsWindow(fresh->p);
            settle();
            auto* w = fresh->window.findChild<StatisticsWindow*>();
            return w && w->isVisible() && w->table(StatisticsWindow::ByMonth)->rowCount() > 0;
        });
    printFigure("stats_open", records, ms);
    fresh.reset();

    ShowStatisticsWindow(bp.p);
    settle();
    auto* w = bp.window.findChild<StatisticsWindow*>();
    if (!w)
        return printFigure("stats_switch", records, -1);
    // Every step changes the period or the view, and shows the result.
    const std::pair<StatPeriod, StatisticsWindow::View> steps[] = {
        {StatPeriod::All, StatisticsWindow::ByMonth},    {StatPeriod::All, StatisticsWindow::ByYear},
        {StatPeriod::All, StatisticsWindow::ByReason},   {StatPeriod::ThisYear, StatisticsWindow::ByReason},
        {StatPeriod::ThisYear, StatisticsWindow::ByMonth}, {StatPeriod::All, StatisticsWindow::ByMonth},
        {StatPeriod::LastYear, StatisticsWindow::ByMonth}};
    int step = 0;
    ms = timeRuns(int(std::size(steps)) * 2, kNothing, [&] {
        const auto& [period, view] = steps[step++ % std::size(steps)];
        w->期间组合框->setCurrentIndex(int(period));
        w->视图选择夹->setCurrentIndex(view);
        settle();
        return w->table(view)->rowCount() > 0;
    });
    printFigure("stats_switch", records, ms);
}

// Unprotected to protected on a full ledger; returns a run directory with a protected ledger.
QString benchPasswordChange(const QString& work, const QString& seed, int records, int runs) {
    std::unique_ptr<BenchProgram> program;
    QString protectedRun;
    const double ms = timeRuns(
        runs,
        [&] {
            program.reset();
            protectedRun = MakeRunDirectory(work, seed);
            program = std::make_unique<BenchProgram>(protectedRun);
            return program->start();
        },
        [&] {
            return PasswordChange(program->state, program->engine, QString(), kBenchPassword) ==
                   QString::fromUtf8(kPasswordSet);
        });
    printFigure("password_change", records, ms);
    return ms < 0 ? QString() : protectedRun;
}

void benchOpenProtected(const QString& runDirectory, int records, int runs) {
    RecordFileEngine engine(KeyDerivationCost::shippedDefault());
    const QString path = LedgerFileIn(runDirectory);
    const double ms = timeRuns(
        runs,
        [&] {
            engine.closeAllFiles();
            return !runDirectory.isEmpty() && engine.isProtected(path);
        },
        [&] { return engine.openFile(path, kBenchPassword) && engine.recordCount() == records; });
    printFigure("open_protected", records, ms);
}

// Runs in a child process of its own, so the sizes measured before do not count: start-up, the
// window shown and painted, and one more refill.
int peakRssChild(const QString& seed, int records) {
    QTemporaryDir work;
    {
        BenchProgram bp(MakeRunDirectory(work.path(), seed));
        if (!bp.start())
            return 1;
        bp.window.show();
        settle();
        RefillLedgerList(bp.p);
        settle();
    }
    std::printf("bench peak_rss records=%d kb=%lld\n", records, PeakRssKb());
    return 0;
}

void measurePeakRss(const QString& seed, int records, const char* option = kPeakRssOption) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(option), seed, QString::number(records)});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::printf("bench peak_rss records=%d failed\n", records);
        return;
    }
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}

// Builds the seed ledgers where writing is cheapest; the timed runs use copies in the normal
// temporary folder, on the disk people's ledgers live on.
QString seedFolderParent() {
    const QDir shm(QStringLiteral("/dev/shm"));
    return shm.exists() ? shm.path() : QDir::tempPath();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String(kPeakRssOption))
        return peakRssChild(args[2], args[3].toInt());
    if (args.size() == 4 && args[1] == QLatin1String(kDataPeakRssOption))
        return DataPeakRssChild(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String(kSampleOption))
        return WriteSampleLedger(args[2], QDate::currentDate()) ? 0 : 1;

    QList<int> sizes;
    for (const QString& arg : args.mid(1))
        if (const int n = arg.toInt(); n > 0)
            sizes.append(n);
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    std::sort(sizes.begin(), sizes.end());

    QTemporaryDir seedFolder(QDir(seedFolderParent()).filePath(QStringLiteral("orvandel-seed-XXXXXX")));
    QTemporaryDir work;
    if (!seedFolder.isValid() || !work.isValid()) {
        std::fprintf(stderr, "bench: no temporary folder\n");
        return 1;
    }
    QElapsedTimer seeding;
    seeding.start();
    const QList<QString> seeds = SeedLedgers(seedFolder.path(), sizes);
    if (seeds.size() != sizes.size())
        return 1;
    std::fprintf(stderr, "bench: ledgers written in %.1f s\n", double(seeding.elapsed()) / 1000);

    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int records = sizes[i];
        const QString& seed = seeds[i];
        const bool large = records >= 50000;
        benchStartup(work.path(), seed, records, 5);
        benchRecordCommands(work.path(), seed, records, 5);
        benchViews(work.path(), seed, records, 5);
        const QString protectedRun = benchPasswordChange(work.path(), seed, records, large ? 3 : 5);
        benchOpenProtected(protectedRun, records, large ? 3 : 5);
        measurePeakRss(seed, records);
        BenchDataCommands(work.path(), seed, records, large ? 3 : 5);
        measurePeakRss(seed, records, kDataPeakRssOption);
    }
    return 0;
}
