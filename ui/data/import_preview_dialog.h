#pragma once

#include "ledger/exchange/exchange.h"

#include <QDialog>

class ImportGroupsModel;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeView;

// Shows what an import would do before anything is written: the file's encoding and header,
// what kind of bill it was recognised as, the first rows as they will be stored, every row in
// its group (将导入, 已关闭/失败, 重复...) with its line and why, the totals the import adds
// beside the bill's own summary. A plain table gets a combo box per ledger field to change which
// column it comes from; a recognised bill can be read as a plain table instead.
class ImportPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 20;

    // Plans the import itself, with the defaults.
    ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing,
                        QWidget* parent = nullptr);
    // Starts from a plan already made for this source and ledger, so nothing is planned twice.
    ImportPreviewDialog(const ImportSource& source, const QList<LedgerEntry>& existing, ImportPlan planned,
                        QWidget* parent = nullptr);
    // The dialog keeps referring to the existing entries while it re-plans: a temporary list
    // would be gone by then.
    ImportPreviewDialog(const ImportSource&, QList<LedgerEntry>&&, QWidget* = nullptr) = delete;
    ImportPreviewDialog(const ImportSource&, QList<LedgerEntry>&&, ImportPlan, QWidget* = nullptr) = delete;
    ~ImportPreviewDialog() override;

    ImportMapping mapping() const { return m_options.mapping; }
    // What 导入 writes: plan().accepted.
    const ImportPlan& plan() const { return m_plan; }
    // Hands the plan over once the dialog has closed, without a copy: at a million rows a second
    // plan would be hundreds of megabytes. The dialog shows nothing of it afterwards.
    ImportPlan takePlan();
    // Picks the file column for a field (-1 for none), as the field's combo box does.
    void setMapping(LedgerColumn field, int fileColumn);
    // Ticks or clears an optional group's tick box, as a click on it does.
    void setGroupTicked(ImportGroup group, bool ticked);

    QComboBox* mappingBox(LedgerColumn field) const { return m_boxes[columnIndex(field)]; }
    QGroupBox* mappingGroup() const { return m_mappingGroup; }
    QCheckBox* plainTableBox() const { return m_plainTable; }
    QComboBox* cardBox() const { return m_card; } // 储蓄卡 or 信用卡, for a bank statement
    QLabel* kindLabel() const { return m_kind; }
    QTableWidget* previewTable() const { return m_preview; }
    QTreeView* groupList() const { return m_groups; }
    ImportGroupsModel* groupModel() const { return m_groupModel; }
    QLabel* totalsLabel() const { return m_totals; }
    QLabel* billCheckLabel() const { return m_billCheck; }
    QLabel* summaryLabel() const { return m_summary; }
    // "有 N 行读不出金额或收支", in red above the buttons; hidden when every row reads.
    QLabel* misreadLabel() const { return m_misread; }
    QPushButton* importButton() const { return m_import; }

private:
    // The steps of building the window, in the order the constructor takes them.
    QWidget* buildKindRow();
    QGroupBox* buildMappingGroup();
    QTableWidget* buildPreviewTable();
    QTreeView* buildGroupList();
    QDialogButtonBox* buildButtons();

    void replan();    // reads the rows again (mapping or plain-table changed)
    void showPlan();  // shows m_plan as it stands
    void showTotals();

    const ImportSource& m_source;
    const QList<LedgerEntry>& m_existing;
    ImportKind m_recognised = ImportKind::Plain;
    ImportOptions m_options;
    ImportPlan m_plan;
    QLabel* m_kind = nullptr;
    QCheckBox* m_plainTable = nullptr;
    QComboBox* m_card = nullptr;
    QGroupBox* m_mappingGroup = nullptr;
    QComboBox* m_boxes[kLedgerColumnCount] = {};
    QTableWidget* m_preview = nullptr;
    QTreeView* m_groups = nullptr;
    ImportGroupsModel* m_groupModel = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_billCheck = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_misread = nullptr;
    QPushButton* m_import = nullptr;
};
