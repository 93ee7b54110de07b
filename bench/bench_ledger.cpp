/*
 * Shared tools of the benchmarks. They seed ledgers of random household entries, give each program
 * run a fresh directory with a copy of a seed, read peak memory from /proc, and time repeated
 * steps into a median figure. timeRuns calls an untimed prepare, times one step, then settles the
 * event loop outside the timed span. Median turns those times into the printed figure, and
 * TimeDeleteMiddleRow is one such timed step on the shown list.
 */
#include "bench/bench_ledger.h"

#include "platform/engine/conversions.h"
#include "ui/list/ledger_list.h"
#include "ui/entry/record_commands.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

// One kind of entry: its category and reason texts, and the inclusive range of whole units its
// amount is drawn from. A maximum of 0 makes the amount 0.
struct Kind {
    const char* category;
    const char* reason;
    int minAmount;
    int maxAmount;
};

// What a household ledger is made of; the weights come from how often each line repeats.
const Kind kKinds[] = {
    {"支出", "早饭", 5, 20},        {"支出", "午饭", 15, 45},       {"支出", "午饭", 15, 45},
    {"支出", "晚饭", 20, 120},      {"支出", "超市购物", 30, 400},  {"支出", "地铁", 3, 8},
    {"支出", "打车", 12, 80},       {"支出", "水电费", 80, 300},    {"支出", "手机话费", 30, 128},
    {"支出", "房租", 2000, 4500},   {"支出", "买衣服", 99, 899},    {"支出", "看电影", 35, 90},
    {"支出", "给父母的红包", 200, 2000}, {"收入", "工资", 6000, 15000}, {"收入", "奖金", 500, 5000},
    {"收入", "理财收益", 1, 300},   {"收入", "报销", 50, 800},      {"收入", "记帐", 0, 0},
};

const char* const kRemarks[] = {"无", "无", "无", "和同事一起", "公司楼下的小店", "每月固定支出",
                                "周末", "网上买的", "", "用信用卡付的", "下次少买点",
                                "带孩子去的，人多排了很久的队"};

// Draws a kind uniformly from kKinds, so a kind listed twice, as 午饭 is, comes up 2 times in 18.
// The amount is drawn in cents with the maximum included, so 早饭 gives 500 to 2000 cents. A
// whole-number amount drops the cents by integer division, so 1999 cents becomes "19"; otherwise
// the amount is the value text of 19.99.
RecordValues makeEntry(QRandomGenerator& random, QDate date) {
    const Kind& kind = kKinds[random.bounded(int(std::size(kKinds)))];
    const int cents = kind.maxAmount == 0
                          ? 0
                          : random.bounded(kind.minAmount * 100, kind.maxAmount * 100 + 1);
    // About half the amounts are whole numbers, as people type them.
    const QString amount = random.bounded(2) == 0 ? QString::number(cents / 100)
                                                  : conv::valueToText(cents / 100.0);
    const QString remark = QString::fromUtf8(kRemarks[random.bounded(int(std::size(kRemarks)))]);
    return {conv::textToBytes(date.toString(QStringLiteral("yyyy-MM-dd"))),
            conv::textToBytes(QString::fromUtf8(kind.category)),
            conv::textToBytes(QString::fromUtf8(kind.reason)), conv::textToBytes(amount),
            conv::textToBytes(remark)};
}

// Reports the engine's last error on stderr and returns an empty list, so a caller can return it
// directly as its failure.
QList<QString> fail(const RecordFileEngine& engine, const char* what) {
    std::fprintf(stderr, "bench: %s failed: %s\n", what, qPrintable(engine.lastErrorDetail()));
    return {};
}

} // namespace

QList<QString> SeedLedgers(const QString& folder, const QList<int>& sizes) {
    if (sizes.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("seed.edb"));
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.createFile(path, LedgerFields()))
        return fail(engine, "creating the ledger");
    if (!engine.openFile(path, QString()))
        return fail(engine, "opening the ledger");

    // A fixed seed makes every run write the same ledger.
    QRandomGenerator random(20261213);
    QDate date(2000, 1, 1);
    QList<QString> copies;
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    for (int n = 1; n <= largest; ++n) {
        // The day moves on with one chance in three, so each day holds about three entries.
        if (random.bounded(3) == 0)
            date = date.addDays(1);
        if (!engine.appendRecord(makeEntry(random, date)))
            return fail(engine, "appending");
        // Copies are taken in ascending n whatever the order of sizes. A size listed twice gives
        // one copy and a size below 1 gives none, so sizes {1000, 100} return ledger-100 then
        // ledger-1000.
        if (!sizes.contains(n))
            continue;
        const QString copy = QDir(folder).filePath(QStringLiteral("ledger-%1.edb").arg(n));
        // The ledger is closed while it is copied, then reopened to go on appending.
        engine.closeCurrentFile();
        if (!QFile::copy(path, copy) || !engine.openFile(path, QString()))
            return fail(engine, "copying the ledger");
        copies.append(copy);
    }
    return copies;
}

bool WriteSampleLedger(const QString& path, QDate today) {
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    if (!engine.createFile(path, LedgerFields()) || !engine.openFile(path, QString())) {
        fail(engine, "creating the sample ledger");
        return false;
    }
    QRandomGenerator random(20261213);
    // Runs from two years before today up to the day before it, with zero to three entries a day.
    for (QDate date = today.addYears(-2); date < today; date = date.addDays(1)) {
        const int entries = random.bounded(4);
        for (int i = 0; i < entries; ++i)
            if (!engine.appendRecord(makeEntry(random, date))) {
                fail(engine, "appending");
                return false;
            }
    }
    return true;
}

QString LedgerFileIn(const QString& runDirectory) {
    return QDir(runDirectory).filePath(QStringLiteral("date/savedat.edb"));
}

QString MakeRunDirectory(const QString& parent, const QString& seedFile) {
    const QString run = QDir(parent).filePath(QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(QDir(run).filePath(QStringLiteral("date")));
    // A failed copy is only reported, and the run directory is still returned.
    if (!QFile::copy(seedFile, LedgerFileIn(run)))
        std::fprintf(stderr, "bench: cannot copy %s\n", qPrintable(seedFile));
    return run;
}

long long PeakRssKb() {
    return PeakRssKbOf(0);
}

long long PeakRssKbOf(long long pid) {
    // A pid of 0 or below reads this process's own status.
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double Median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // {3, 1, 2} gives 2, and {4, 1, 3, 2} gives the mean of the middle two, 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void printFigure(const char* name, int records, double ms) {
    if (ms < 0)
        std::printf("bench %s records=%d failed\n", name, records);
    else
        std::printf("bench %s records=%d median_ms=%.1f\n", name, records, ms);
    std::fflush(stdout);
}

void settle() {
    // A second pass takes in the events that the first pass posted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double timeRuns(int runs, const std::function<bool()>& prepare, const std::function<bool()>& step) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (!prepare())
            return -1;
        QElapsedTimer timer;
        timer.start();
        if (!step())
            return -1;
        // The time is read before settle, so the work after the step is not counted.
        times.append(double(timer.nsecsElapsed()) / 1e6);
        settle();
    }
    return Median(times);
}

double TimeDeleteMiddleRow(BenchProgram& bp, int& rows, int runs) {
    LedgerListView& list = bp.window.list();
    return timeRuns(
        runs,
        [&] {
            // Checks the middle row (row 500 of 1001) and scripts the OK answer that the delete's
            // confirmation takes.
            list.setChecked(list.rowCount() / 2, true);
            bp.toolkit.buttonAnswers = {kButtonOk};
            return true;
        },
        [&] {
            DeleteCheckedRecords(bp.p);
            // rows is counted down before the check, so it follows the list even when a run fails.
            return list.rowCount() == --rows;
        });
}
