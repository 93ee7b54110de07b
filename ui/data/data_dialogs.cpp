/*
 * Implements DataDialogs with the desktop's Qt dialogs: a question box for the export scope, file
 * choosers, a window-modal progress dialog around the export work, the import preview and the
 * restore list. Every visible text goes through QCoreApplication::translate in the DataDialogs
 * context. The filter strings are marked with QT_TRANSLATE_NOOP, so lupdate finds them. The
 * choosers return an empty string and the scope question returns Scope::Cancelled when the user
 * backs out.
 */
#include "ui/data/data_dialogs.h"

#include "ui/data/import_preview_dialog.h"
#include "ui/data/restore_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>

DataDialogs::~DataDialogs() = default;

namespace {

// Kept untranslated here and translated where used. exportFileName compares the selected filter
// with the translated text, so both sides must go through translate.
const char kCsvFilter[] = QT_TRANSLATE_NOOP("DataDialogs", "CSV 文件（UTF-8，Excel/WPS 可打开） (*.csv)");
const char kXlsxFilter[] = QT_TRANSLATE_NOOP("DataDialogs", "Excel 工作簿 (*.xlsx)");

QString startFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

DataDialogs::Scope QtDataDialogs::exportScope(QWidget* parent, int shownRows, int allRows) {
    QMessageBox box(
        QMessageBox::Question, QCoreApplication::translate("DataDialogs", "导出"),
        QCoreApplication::translate("DataDialogs", "列表现在只显示 %1 条账目（账本共有 %2 条）。要导出哪些？")
            .arg(shownRows)
            .arg(allRows),
        QMessageBox::NoButton, parent);
    QPushButton* all =
        box.addButton(QCoreApplication::translate("DataDialogs", "全部账目"), QMessageBox::AcceptRole);
    QPushButton* shown = box.addButton(QCoreApplication::translate("DataDialogs", "只导出列表中显示的"),
                                       QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("DataDialogs", "取消"), QMessageBox::RejectRole);
    box.setDefaultButton(all);
    box.exec();
    // Cancel, or closing the box, clicks neither button and falls through to Cancelled.
    if (box.clickedButton() == all)
        return Scope::All;
    if (box.clickedButton() == shown)
        return Scope::Shown;
    return Scope::Cancelled;
}

QString QtDataDialogs::exportFileName(QWidget* parent) {
    const QString csv = QCoreApplication::translate("DataDialogs", kCsvFilter);
    const QString xlsx = QCoreApplication::translate("DataDialogs", kXlsxFilter);
    // Preset so the CSV filter is selected when the chooser opens.
    QString selected = csv;
    QString path = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("DataDialogs", "导出账目"),
        startFolder() + QLatin1Char('/') + QCoreApplication::translate("DataDialogs", "账目.csv"),
        csv + QStringLiteral(";;") + xlsx, &selected);
    if (path.isEmpty())
        return path;
    ExportFormat format;
    // Only when the name has no extension that ExportFormatForPath knows does the filter decide.
    // "March" with the Excel filter becomes "March.xlsx"; any other filter gives ".csv".
    if (!ExportFormatForPath(path, format))
        path += selected == xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    return path;
}

ExportResult QtDataDialogs::runExport(QWidget* parent,
                                      const std::function<ExportResult(const ExportProgress&)>& work) {
    QProgressDialog progress(QCoreApplication::translate("DataDialogs", "正在导出…"),
                             QCoreApplication::translate("DataDialogs", "取消"), 0, 100, parent);
    progress.setWindowTitle(QCoreApplication::translate("DataDialogs", "导出"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400); // short exports finish before it would show
    return work([&progress](qint64 done, qint64 total) {
        // A percentage: 250 of 1000 gives 25. A total of 0 shows 100 rather than dividing by zero.
        progress.setValue(total > 0 ? int(done * 100 / total) : 100);
        // Lets the dialog repaint and the cancel button respond while the work runs on this
        // thread.
        QApplication::processEvents();
        // The callback returns true as long as the user has not cancelled.
        return !progress.wasCanceled();
    });
}

QString QtDataDialogs::importFileName(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("DataDialogs", "导入账单"), startFolder(),
        QCoreApplication::translate("DataDialogs", "账单 (*.csv *.txt *.xlsx *.xls);;所有文件 (*)"));
}

bool QtDataDialogs::confirmImport(QWidget* parent, const ImportSource& source,
                                  const QList<LedgerEntry>& existing, ImportPlan& plan) {
    // The plan moves into the dialog and is taken back whether or not the user accepts, so the
    // caller's plan holds the dialog's state either way.
    ImportPreviewDialog dialog(source, existing, std::move(plan), parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    plan = dialog.takePlan();
    return accepted;
}

QString QtDataDialogs::restoreSource(QWidget* parent, const QList<BackupCopy>& copies) {
    RestoreDialog dialog(copies, parent);
    // The chooser is parented to the restore dialog. The reference capture is used only while exec
    // runs, when the dialog exists.
    dialog.pickOtherFile = [&dialog] {
        return QFileDialog::getOpenFileName(
            &dialog, QCoreApplication::translate("DataDialogs", "选择账本文件"), startFolder(),
            QCoreApplication::translate("DataDialogs", "账本文件 (*.edb);;所有文件 (*)"));
    };
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}
