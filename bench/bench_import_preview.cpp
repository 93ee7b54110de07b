/*
 * Measures, in a child process, how much the peak resident memory grows when the import preview
 * opens over a shown window. The parent runs its own executable again with
 * kImportPreviewRssOption. The child starts a program on a copy of the seed, resets the kernel's
 * peak, then drives ImportBills through PreviewOnlyDialogs and prints the difference between the
 * two peaks. PreviewOnlyDialogs opens the preview and then declines it. The parent passes the
 * child's line on, or prints a failed line.
 */
#include "bench/bench_import_preview.h"

#include "bench/bench_ledger.h"
#include "ui/data/data_dialogs.h"
#include "ui/data/data_menu_commands.h"
#include "ui/data/import_preview_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>

namespace {

// Answers the import command with the file, then opens the real preview, shows it and cancels:
// nothing is written, and what is measured is the preview's own weight.
class PreviewOnlyDialogs final : public DataDialogs {
public:
    explicit PreviewOnlyDialogs(QString file) : m_file(std::move(file)) {}
    Scope exportScope(QWidget*, int, int) override { return Scope::Cancelled; }
    QString exportFileName(QWidget*) override { return QString(); }
    ExportResult runExport(QWidget*, const std::function<ExportResult(const ExportProgress&)>&) override {
        return ExportResult::Cancelled;
    }
    QString importFileName(QWidget*) override { return m_file; }
    // Builds the preview from the plan, shows it and lets one pass of events lay it out, then
    // takes the plan back and keeps its read-row count. Returning false declines the import, so
    // the ledger stays as it was.
    bool confirmImport(QWidget* parent, const ImportSource& source, const QList<LedgerEntry>& existing,
                       ImportPlan& plan) override {
        ImportPreviewDialog dialog(source, existing, std::move(plan), parent);
        dialog.show();
        QCoreApplication::processEvents();
        plan = dialog.takePlan();
        shown = plan.rowsRead;
        return false;
    }
    QString restoreSource(QWidget*, const QList<BackupCopy>&) override { return QString(); }

    // Stays -1 when the import never reaches the preview, and the child then counts the run as
    // failed.
    qsizetype shown = -1;

private:
    QString m_file;
};

// Linux resets the peak to the present size when 5 is written to clear_refs.
bool resetPeak() {
    // Freed heap is handed back first, so the reset peak starts from the smallest present size.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int ImportPreviewRssChild(const QString& seed, int records, const QString& csvFile) {
    QTemporaryDir work;
    BenchProgram bp(MakeRunDirectory(work.path(), seed));
    if (!bp.start())
        return 1;
    bp.window.show();
    QCoreApplication::processEvents();
    if (!resetPeak())
        return 1;
    const long long before = PeakRssKb();
    PreviewOnlyDialogs dialogs(csvFile);
    ImportBills(bp.p, dialogs);
    // Every row of the CSV must have reached the preview, or the run fails.
    if (dialogs.shown != records)
        return 1;
    std::printf("bench import_preview_rss records=%d kb=%lld\n", records, PeakRssKb() - before);
    return 0;
}

void BenchImportPreviewRss(const QString& seed, int records, const QString& csvFile) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kImportPreviewRssOption), seed, QString::number(records), csvFile});
    // Waits at most 600000 ms, which is ten minutes. A timeout or a non-zero exit prints the
    // failed line in place of the child's output.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        std::printf("bench import_preview_rss records=%d failed\n", records);
    else
        std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}
