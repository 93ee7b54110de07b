#pragma once

#include "ledger/exchange/exchange.h"
#include "ledger/book/book.h"

#include <QList>
#include <QString>

class QWidget;

// The dialogs of the data commands that the toolkit seam does not cover: file choosers, the
// import preview, the restore list and the export progress. Tests put in their own answers.
class DataDialogs {
public:
    virtual ~DataDialogs();

    enum class Scope { Cancelled, All, Shown };
    // Asked only while the list shows fewer rows than the ledger holds (a filter is on).
    virtual Scope exportScope(QWidget* parent, int shownRows, int allRows) = 0;
    // A .csv or .xlsx file name to write; empty when cancelled.
    virtual QString exportFileName(QWidget* parent) = 0;
    // Runs the export, showing its progress with a way to cancel.
    virtual ExportResult runExport(QWidget* parent,
                                   const std::function<ExportResult(const ExportProgress&)>& work) = 0;

    // A bill file to read; empty when cancelled.
    virtual QString importFileName(QWidget* parent) = 0;
    // The preview of plan, made for source and existing with the defaults; true when the user
    // pressed 导入, with plan as chosen there (what 导入 writes is plan.accepted).
    virtual bool confirmImport(QWidget* parent, const ImportSource& source,
                               const QList<LedgerEntry>& existing, ImportPlan& plan) = 0;

    // The backup (or other ledger file) to restore; empty when cancelled.
    virtual QString restoreSource(QWidget* parent, const QList<BackupCopy>& copies) = 0;
};

// The desktop's own dialogs.
class QtDataDialogs final : public DataDialogs {
public:
    Scope exportScope(QWidget* parent, int shownRows, int allRows) override;
    QString exportFileName(QWidget* parent) override;
    ExportResult runExport(QWidget* parent,
                           const std::function<ExportResult(const ExportProgress&)>& work) override;
    QString importFileName(QWidget* parent) override;
    bool confirmImport(QWidget* parent, const ImportSource& source, const QList<LedgerEntry>& existing,
                       ImportPlan& plan) override;
    QString restoreSource(QWidget* parent, const QList<BackupCopy>& copies) override;
};
