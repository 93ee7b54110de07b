#pragma once

#include "ledger/setup/setup.h"
#include "ledger/exchange/exchange.h"

#include <QAbstractItemModel>
#include <QColor>

#include <functional>
#include <vector>

// Longest text a preview cell shows; a bill cell can be megabytes long, and measuring it would
// stall the window.
inline constexpr int kShownCellChars = csv::kPreviewCellChars;
// The text cut to kShownCellChars, with an ellipsis when it was longer.
QString ShownCell(const QString& text);
// The colour of a statement row its balance column contradicts, and of a plain table's row whose
// amount or 收/支 cannot be read, wherever the preview shows it.
QColor OffBalanceColour();

// The preview's groups as a two-level tree: each group that has rows (将导入 12 条, 重复 3 条...),
// and under it its rows with their line, what they would store, why, and the category each will
// have (by the ledger's rules and those the import brings). The groups a user may
// take in (退款（原购买不在本文件）, 不计收支, 可能重复) carry a tick box: ticked means imported.
class ImportGroupsModel final : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    // Shows plan (kept by the caller, which outlives the model's use of it); nullptr for none.
    void setPlan(const ImportPlan* plan);
    // After the choices changed: the rules the import brings, and so the rows' categories, may too.
    void categoriesChanged();
    static constexpr int kColumnCount = 4;
    static constexpr int kCategoryColumn = 3;
    // Called when a group's tick box is changed from the view.
    std::function<void(ImportGroup, bool)> onToggle;

    // The position of a group's item, or an invalid index when the group has no rows.
    QModelIndex groupIndex(ImportGroup group) const;
    static bool isOptional(ImportGroup group);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Group {
        ImportGroup group;
        std::vector<int> rows; // indexes into the plan's rows
    };
    QVariant groupData(const Group& group, int column, int role) const;
    QVariant rowData(const PlannedRow& row, int column) const;
    bool ticked(ImportGroup group) const;

    const ImportPlan* m_plan = nullptr;
    CategoryResolver m_categories; // the plan's rules with those it brings
    std::vector<Group> m_groups;
};
