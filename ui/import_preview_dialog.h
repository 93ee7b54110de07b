#pragma once

#include "ledger/import_plan.h"
#include "ledger/ledger_import.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeView;
class SkippedRowsModel;

// Shows what an import would do before anything is written: the file's encoding and header,
// a combo box per ledger field to change which column it comes from, the first rows as they
// will be stored and every row that will be skipped, with its line and why.
class ImportPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 20;

    ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing,
                        QWidget* parent = nullptr);
    ~ImportPreviewDialog() override;

    ImportMapping mapping() const { return m_mapping; }
    const ImportPlan& plan() const { return m_plan; }
    // Picks the file column for a field (-1 for none), as the field's combo box does.
    void setMapping(LedgerColumn field, int fileColumn);

    QComboBox* mappingBox(LedgerColumn field) const { return m_boxes[columnIndex(field)]; }
    QTableWidget* previewTable() const { return m_preview; }
    QTreeView* skippedList() const { return m_skipped; }
    QLabel* summaryLabel() const { return m_summary; }
    QPushButton* importButton() const { return m_import; }

private:
    // The steps of building the window, in the order the constructor takes them.
    QGroupBox* buildMappingGroup();
    QTableWidget* buildPreviewTable();
    QTreeView* buildSkippedList();
    QDialogButtonBox* buildButtons();

    void replan();

    const ImportSource& m_source;
    const QList<LedgerEntry>& m_existing;
    ImportMapping m_mapping;
    ImportPlan m_plan;
    QComboBox* m_boxes[kLedgerColumnCount] = {};
    QTableWidget* m_preview = nullptr;
    QTreeView* m_skipped = nullptr;
    SkippedRowsModel* m_skippedModel = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_import = nullptr;
};
