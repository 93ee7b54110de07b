// The benchmark program: builds ledgers of several sizes and times the program's heavy paths on
// an offscreen main window. Prints one line per figure:
//   bench <name> records=<N> median_ms=<x>
//   bench peak_rss records=<N> kb=<x>
//   (first_paint is the time from the end of start-up until the shown window has been painted;
//   first_save is the run's first change, which also backs the ledger up; process and
//   process_rss launch the real program on the ledger, offscreen, until its filled list has
//   been painted: wall time and peak memory of the whole process)
// Usage: orvandel_bench [--huge-remark] [sizes...]   (default 1000 10000 100000; 1000000 on
// request; --huge-remark launches the program on a ledger whose one entry has a 64 MB remark;
// --process-only gives just the launch figures, --data-only just the import and export ones,
// --list-only just start-up, the record commands and the sort, --views-only just the filter,
// statistics, budget and reason-completion ones, --categories-only just 按分类, a rule change and
// opening 分类与预算 over a ledger of as many reasons as entries (the .xls import of 65,000 rows
// runs, in full and with --data-only, with the 100,000 size only);
// --long-amount gives just the figures of a ledger holding one very long amount, which the
// 100,000 size also runs; ORVANDEL_PROGRAM_BEFORE=<program> also launches
// an earlier build the same way, as "process_before")
//        orvandel_bench --sample-ledger FILE   (writes a two-year household ledger to try things on)

#include "bench/bench_budget.h"
#include "bench/bench_categories.h"
#include "bench/bench_completion.h"
#include "bench/bench_data.h"
#include "bench/bench_import_preview.h"
#include "bench/bench_print.h"
#include "bench/bench_long_amount.h"
#include "bench/bench_statement.h"
#include "bench/bench_ledger.h"
#include "bench/bench_sort.h"
#include "bench/bench_views.h"
#include "bench/bench_xls.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/book/ledger_opening.h"
#include "platform/engine/conversions.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/panel.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/list/list_filter.h"
#include "ui/entry/record_commands.h"
#include "ui/window/ui_language.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

constexpr char kPeakRssOption[] = "--peak-rss";
constexpr char kSampleOption[] = "--sample-ledger";
const QString kBenchPassword = QStringLiteral("记帐-bench-2026");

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
        [&] { return program->start() && program->window.list().rowCount() == records; });
    printFigure("startup", records, ms);

    // The same in English: every text then passes through the translator.
    InstallUiLanguage(UiLanguage::English);
    const double englishMs = timeRuns(
        runs, freshProgram,
        [&] { return program->start() && program->window.list().rowCount() == records; });
    InstallUiLanguage(UiLanguage::Chinese);
    printFigure("startup_english", records, englishMs);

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

void fillBenchPanel(MainWindow& w, const QDateTime& now) {
    fillPanel(w, now, 1, QStringLiteral("午饭"), QStringLiteral("23.50"), QStringLiteral("公司楼下"));
}

// The first change of a run also copies the ledger aside, so it is timed on its own.
void benchFirstSave(const QString& work, const QString& seed, int records, int runs) {
    std::unique_ptr<BenchProgram> program;
    const double ms = timeRuns(
        runs,
        [&] {
            program.reset();
            program = std::make_unique<BenchProgram>(MakeRunDirectory(work, seed));
            if (!program->start())
                return false;
            program->window.show();
            settle();
            fillBenchPanel(program->window, program->toolkit.now);
            return true;
        },
        [&] {
            SaveRecord(program->p);
            return program->window.list().rowCount() == records + 1;
        });
    printFigure("first_save", records, ms);
}

void benchRecordCommands(const QString& work, const QString& seed, int records, int runs) {
    BenchProgram bp(MakeRunDirectory(work, seed));
    if (!bp.start())
        return printFigure("save", records, -1);
    bp.window.show();
    settle();
    LedgerListView& list = bp.window.list();
    MainWindow& w = bp.window;
    // The backup that precedes the run's first change is not what the commands cost after it.
    fillBenchPanel(w, bp.toolkit.now);
    SaveRecord(bp.p);
    settle();

    int expected = bp.ledger.count();
    double ms = timeRuns(
        runs,
        [&] {
            fillBenchPanel(w, bp.toolkit.now);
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
            w.setFieldText(MainWindow::Field::Amount, QString::number(++run));
            return list.currentRow() >= 0;
        },
        [&] {
            ModifyRecord(bp.p);
            return list.cell(list.rowCount() / 2, 3) == QString::number(run);
        });
    printFigure("modify", records, ms);

    printFigure("delete", records, TimeDeleteMiddleRow(bp, expected, runs));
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
            // The change alone: the run's copy the ledger takes before it is a backup's cost.
            return LedgerInternal::changePasswordWithoutCopy(program->ledger, QString(), kBenchPassword) ==
                   Ledger::PasswordResult::Set;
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

// A protected ledger of the format before today's moves on: every record sealed anew, in one
// transaction. The older ledger is written once per size by an engine that writes that format
// (its test setting), from the seed's entries, and copied for each run.
void benchFormatMove(const QString& work, const QString& seed, int records, int runs) {
    const QString older = QDir(work).filePath(QStringLiteral("format-move-older-%1.edb").arg(records));
    if (!QFileInfo::exists(older)) {
        RecordFileEngine source(KeyDerivationCost::shippedDefault());
        RecordFileEngine writer(KeyDerivationCost::shippedDefault());
        writer.setWriteFormatForTests(kLedgerFormatVersion - 1);
        QList<RecordValues> all;
        bool made = source.openFile(seed, QString()) && writer.createFile(older, LedgerFields()) &&
                    writer.openFile(older, QString());
        for (int n = 1; made && n <= source.recordCount(); ++n)
            all.append(*source.readRecord(n));
        made = made && writer.appendRecords(all) && writer.setPassword(kBenchPassword);
        if (!made) {
            QFile::remove(older);
            return printFigure("format_move", records, -1);
        }
    }
    RecordFileEngine engine(KeyDerivationCost::shippedDefault());
    const double ms = timeRuns(
        runs,
        [&] {
            engine.closeAllFiles();
            const QString path = LedgerFileIn(MakeRunDirectory(work, seed));
            return QFile::remove(path) && QFile::copy(older, path) && engine.openFile(path, kBenchPassword) &&
                   engine.formatUpgradeDue();
        },
        [&] { return engine.upgradeFormat() && engine.recordCount() == records; });
    printFigure("format_move", records, ms);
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

// The real program, built beside this one.
QString programPath() {
    const QString fromEnvironment = qEnvironmentVariable("ORVANDEL_PROGRAM");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app/orvandel"));
}

#ifdef Q_OS_UNIX
struct Launch {
    double paintedMs = -1; // until the program said the filled list was painted
    double exitMs = -1;    // until it ended, its teardown included
    double peakKb = -1;
};

// The environment of this process, with the offscreen platform and the word at first paint.
QList<QByteArray> launchEnvironment() {
    QList<QByteArray> environment;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("ORVANDEL_QUIT_AFTER_FIRST_PAINT="))
            environment.append(entry);
    }
    environment.append("QT_QPA_PLATFORM=offscreen");
    environment.append("ORVANDEL_QUIT_AFTER_FIRST_PAINT=1");
    return environment;
}

// One launch. The child says "painted" on its standard output once the filled list has been
// painted; the time is taken there, so its teardown after that does not count. Its own peak
// memory is read while it runs: the peak that wait4 reports would also count this (much larger)
// process, whose memory the child shares until it has started.
bool launchOnce(char* const argv[], char* const envp[], Launch& launch) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    pid_t ended = 0;
    QByteArray said;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0) {
        char buffer[256];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        if (launch.paintedMs < 0 && said.contains("painted\n"))
            launch.paintedMs = double(timer.nsecsElapsed()) / 1e6;
        if (const long long kb = PeakRssKbOf(pid); kb > 0)
            launch.peakKb = double(kb);
        usleep(launch.paintedMs < 0 ? 500 : 2000);
    }
    launch.exitMs = double(timer.nsecsElapsed()) / 1e6;
    close(pipeEnds[0]);
    return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && launch.paintedMs >= 0;
}
#endif

// The whole program, launched on a copy of the ledger under the offscreen platform, until the
// list it filled at start-up has been painted. The program keeps its ledger beside itself, so
// the run directory gets a copy of the executable.
void benchProcess(const QString& work, const QString& seed, int records, int runs,
                  const char* name = "process", const QString& programFile = programPath()) {
#ifdef Q_OS_UNIX
    const QString run = MakeRunDirectory(work, seed);
    const QString program = QDir(run).filePath(QStringLiteral("orvandel"));
    if (!QFile::copy(programFile, program)) {
        std::printf("bench %s records=%d failed (no program at %s)\n", name, records, qPrintable(programPath()));
        return;
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray programBytes = QFile::encodeName(program);
    QList<QByteArray> environment = launchEnvironment();
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(programBytes.constData()), nullptr};

    QList<double> painted, untilExit, rss;
    for (int i = 0; i < runs; ++i) {
        Launch launch;
        if (!launchOnce(argv, envp.data(), launch))
            break;
        painted.append(launch.paintedMs);
        untilExit.append(launch.exitMs);
        rss.append(launch.peakKb);
    }
    if (painted.size() != runs) {
        std::printf("bench %s records=%d failed\n", name, records);
        return;
    }
    printFigure(name, records, Median(painted));
    printFigure(qPrintable(QString::fromLatin1(name) + QStringLiteral("_to_exit")), records, Median(untilExit));
    std::printf("bench %s_rss records=%d kb=%.0f\n", name, records, Median(rss));
    std::fflush(stdout);
#else
    Q_UNUSED(work);
    Q_UNUSED(seed);
    Q_UNUSED(runs);
    Q_UNUSED(programFile);
    std::printf("bench %s records=%d failed (not measured on this system)\n", name, records);
#endif
}

// A ledger of one entry whose remark is 64 MB: no single value may stall the program.
QString seedHugeRemark(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("huge-remark.edb"));
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.createFile(path, LedgerFields()) || !engine.openFile(path, QString()))
        return QString();
    const QByteArray remark = conv::textToBytes(QString(32 << 20, QChar(u'长')));
    const RecordValues values = {"2026-12-13", conv::textToBytes(QString::fromUtf8(kExpense)),
                                 conv::textToBytes(QString::fromUtf8("午饭")), "23.50", remark};
    return engine.appendRecord(values) ? path : QString();
}

// Builds the seed ledgers where writing is cheapest; the timed runs use copies in the normal
// temporary folder, on the disk people's ledgers live on.
QString seedFolderParent() {
    const QDir shm(QStringLiteral("/dev/shm"));
    return shm.exists() ? shm.path() : QDir::tempPath();
}

// What the command line asks for.
struct BenchOptions {
    QList<int> sizes;
    bool hugeRemark = false;
    bool processOnly = false;
    bool dataOnly = false;
    bool listOnly = false;
    bool longAmountOnly = false;
    bool viewsOnly = false;
    bool categoriesOnly = false;
};

BenchOptions readOptions(const QStringList& args) {
    BenchOptions o;
    const std::pair<const char*, bool BenchOptions::*> flags[] = {
        {"--huge-remark", &BenchOptions::hugeRemark}, {"--process-only", &BenchOptions::processOnly},
        {"--data-only", &BenchOptions::dataOnly},     {"--list-only", &BenchOptions::listOnly},
        {kLongAmountOption, &BenchOptions::longAmountOnly}, {kViewsOnlyOption, &BenchOptions::viewsOnly},
        {kCategoriesOnlyOption, &BenchOptions::categoriesOnly}};
    for (const QString& arg : args.mid(1)) {
        bool flag = false;
        for (const auto& [name, member] : flags)
            if (arg == QLatin1String(name))
                flag = o.*member = true;
        if (!flag)
            if (const int n = arg.toInt(); n > 0)
                o.sizes.append(n);
    }
    if (o.sizes.isEmpty() && o.longAmountOnly)
        o.sizes = {100000};
    if (o.sizes.isEmpty() && !o.hugeRemark)
        o.sizes = {1000, 10000, 100000};
    std::sort(o.sizes.begin(), o.sizes.end());
    return o;
}

// The child processes the benchmark launches to measure a peak of its own; -1 when not one.
int runChild(const QStringList& args) {
    if (args.size() == 4 && args[1] == QLatin1String(kPeakRssOption))
        return peakRssChild(args[2], args[3].toInt());
    if (args.size() == 4 && args[1] == QLatin1String(kDataPeakRssOption))
        return DataPeakRssChild(args[2], args[3].toInt());
    if (args.size() == 5 && args[1] == QLatin1String(kImportPreviewRssOption))
        return ImportPreviewRssChild(args[2], args[3].toInt(), args[4]);
    if (args.size() == 5 && args[1] == QLatin1String(kXlsxImportPeakRssOption))
        return XlsxImportPeakRssChild(args[2], args[3].toInt(), args[4]);
    if (args.size() == 4 && args[1] == QLatin1String(kViewsRssOption))
        return ViewsExtraRssChild(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String(kSampleOption))
        return WriteSampleLedger(args[2], QDate::currentDate()) ? 0 : 1;
    return -1;
}

// Every figure of one ledger size, or those the options choose.
void benchOneSize(const BenchOptions& o, const QString& work, const QString& seedFolder, const QString& seed,
                  int records) {
    const bool large = records >= 50000;
    if (o.dataOnly) {
        BenchDataCommands(work, seed, records, large ? 3 : 5);
        if (records == 100000)
            BenchXlsImport(work, seed, 3);
        return measurePeakRss(seed, records, kDataPeakRssOption);
    }
    if (o.listOnly) {
        benchStartup(work, seed, records, 5);
        benchRecordCommands(work, seed, records, 5);
        return BenchSort(work, seed, records, 5);
    }
    if (o.categoriesOnly) {
        BenchCategories(work, seed, records, large ? 3 : 5);
        return BenchCategoryWindow(work, seedFolder, records, large ? 3 : 5);
    }
    if (o.viewsOnly) {
        BenchViews(work, seed, records, large ? 3 : 5);
        BenchBudgetCheck(work, seed, records, 5);
        BenchCategories(work, seed, records, large ? 3 : 5);
        BenchReasonCompletion(work, seed, records, large ? 3 : 5);
        return MeasureViewsExtraRss(seed, records);
    }
    if (o.longAmountOnly)
        return BenchLongAmount(work, seedFolder, seed, records);
    // An earlier build of the program, launched the same way, for before-and-after figures.
    if (const QString before = qEnvironmentVariable("ORVANDEL_PROGRAM_BEFORE"); !before.isEmpty())
        benchProcess(work, seed, records, 5, "process_before", before);
    benchProcess(work, seed, records, 5);
    if (o.processOnly)
        return;
    benchStartup(work, seed, records, 5);
    benchFirstSave(work, seed, records, large ? 3 : 5);
    benchRecordCommands(work, seed, records, 5);
    BenchSort(work, seed, records, 5);
    BenchViews(work, seed, records, 5);
    BenchBudgetCheck(work, seed, records, 5);
    BenchCategories(work, seed, records, large ? 3 : 5);
    BenchCategoryWindow(work, seedFolder, records, large ? 3 : 5);
    BenchReasonCompletion(work, seed, records, large ? 3 : 5);
    MeasureViewsExtraRss(seed, records);
    const QString protectedRun = benchPasswordChange(work, seed, records, large ? 3 : 5);
    benchOpenProtected(protectedRun, records, large ? 3 : 5);
    benchFormatMove(work, seed, records, large ? 3 : 5);
    measurePeakRss(seed, records);
    BenchDataCommands(work, seed, records, large ? 3 : 5);
    BenchStatementImport(work, seed, records, large ? 3 : 5);
    // An .xls holds 65,000 rows whatever the ledger's size: measured once, with the largest usual ledger.
    if (records == 100000)
        BenchXlsImport(work, seed, 3);
    measurePeakRss(seed, records, kDataPeakRssOption);
    BenchPrintPdf(work, seed, records, 3);
    if (records == 100000)
        BenchLongAmount(work, seedFolder, seed, records);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (const int child = runChild(args); child >= 0)
        return child;
    const BenchOptions options = readOptions(args);

    QTemporaryDir seedFolder(QDir(seedFolderParent()).filePath(QStringLiteral("orvandel-seed-XXXXXX")));
    QTemporaryDir work;
    if (!seedFolder.isValid() || !work.isValid()) {
        std::fprintf(stderr, "bench: no temporary folder\n");
        return 1;
    }
    if (options.hugeRemark) {
        const QString seed = seedHugeRemark(seedFolder.path());
        if (seed.isEmpty())
            std::printf("bench process_huge_remark records=1 failed\n");
        else
            benchProcess(work.path(), seed, 1, 3, "process_huge_remark");
    }
    if (options.sizes.isEmpty())
        return 0;
    QElapsedTimer seeding;
    seeding.start();
    const QList<QString> seeds = SeedLedgers(seedFolder.path(), options.sizes);
    if (seeds.size() != options.sizes.size())
        return 1;
    std::fprintf(stderr, "bench: ledgers written in %.1f s\n", double(seeding.elapsed()) / 1000);
    for (qsizetype i = 0; i < options.sizes.size(); ++i)
        benchOneSize(options, work.path(), seedFolder.path(), seeds[i], options.sizes[i]);
    return 0;
}
