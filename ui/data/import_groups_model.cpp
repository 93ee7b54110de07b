/*
 * Serves an ImportPlan to a Qt tree view on two levels. Top items are the plan's groups that have
 * rows, and their children are those rows; a child's internal id names its parent group. setPlan
 * resets everything and rebuilds the group lists, while categoriesChanged refreshes only the
 * category column. Tick boxes on the optional groups report through onToggle, and their checked
 * state is always read back from the plan's choices. The category texts come from a resolver built
 * from the plan, which has to be rebuilt when those choices change.
 */
#include "ui/data/import_groups_model.h"

#include "ledger/exchange/exchange.h"
#include "ledger/book/book.h"

#include <QCoreApplication>

#include <QStringList>

namespace {

// Group items have an internal id of 0; a row's id is its group's position plus one.
constexpr quintptr kGroupItem = 0;

} // namespace

// With N as kShownCellChars, a text of N characters is returned whole, and one of N+1 gives its
// first N plus the ellipsis.
QString ShownCell(const QString& text) {
    return text.size() <= kShownCellChars ? text : text.left(kShownCellChars) + QString::fromUtf8("…");
}

QColor OffBalanceColour() {
    return QColor(0xc0, 0x00, 0x00);
}

// The plan is pointed to, not owned; the reset makes views drop every index they hold.
void ImportGroupsModel::setPlan(const ImportPlan* plan) {
    beginResetModel();
    m_plan = plan;
    m_groups.clear();
    m_categories = plan ? ResolverAfterImport(*plan) : CategoryResolver();
    if (plan) {
        // Rows are bucketed by group value, so a group must be below kImportGroupCount. Empty
        // groups are left out, so a group's top-level row is its position in m_groups and not its
        // enum value: if only groups 0 and 2 have rows, group 2 sits at row 1.
        std::vector<std::vector<int>> rows(kImportGroupCount);
        for (int r = 0; r < plan->rows.size(); ++r)
            rows[size_t(plan->rows[r].group)].push_back(r);
        for (int g = 0; g < kImportGroupCount; ++g)
            if (!rows[size_t(g)].empty())
                m_groups.push_back({static_cast<ImportGroup>(g), std::move(rows[size_t(g)])});
    }
    endResetModel();
}

void ImportGroupsModel::categoriesChanged() {
    if (!m_plan)
        return;
    m_categories = ResolverAfterImport(*m_plan);
    // Emits one signal per group, spanning all its rows in the category column; groups are never
    // empty, so last is at least 0.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const QModelIndex group = createIndex(int(g), 0, kGroupItem);
        const int last = int(m_groups[g].rows.size()) - 1;
        Q_EMIT dataChanged(index(0, kCategoryColumn, group), index(last, kCategoryColumn, group), {Qt::DisplayRole});
    }
}

// These three are the only groups that get a tick box.
bool ImportGroupsModel::isOptional(ImportGroup group) {
    return group == ImportGroup::UnpairedRefund || group == ImportGroup::Neutral ||
           group == ImportGroup::LikelyDuplicate;
}

bool ImportGroupsModel::ticked(ImportGroup group) const {
    const ImportChoices& c = m_plan->choices;
    // Any group other than the first two maps to likelyDuplicates, so this is meant for optional
    // groups only.
    return group == ImportGroup::UnpairedRefund ? c.unpairedRefunds
           : group == ImportGroup::Neutral      ? c.neutral
                                                : c.likelyDuplicates;
}

QModelIndex ImportGroupsModel::groupIndex(ImportGroup group) const {
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].group == group)
            return createIndex(int(g), 0, kGroupItem);
    return {};
}

// Row r of the group at position g gets id g+1, so a row under the second group carries id 2. A
// parent that is itself a row has no children.
QModelIndex ImportGroupsModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumnCount || !m_plan)
        return {};
    if (!parent.isValid())
        return row < int(m_groups.size()) ? createIndex(row, column, kGroupItem) : QModelIndex();
    if (parent.internalId() != kGroupItem || row >= int(m_groups[size_t(parent.row())].rows.size()))
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ImportGroupsModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kGroupItem)
        return {};
    // Reverses the id scheme: id 2 gives group row 1, column 0.
    return createIndex(int(child.internalId() - 1), 0, kGroupItem);
}

int ImportGroupsModel::rowCount(const QModelIndex& parent) const {
    if (!m_plan)
        return 0;
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group item has children.
    if (parent.internalId() != kGroupItem || parent.column() != 0)
        return 0;
    return int(m_groups[size_t(parent.row())].rows.size());
}

int ImportGroupsModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

QVariant ImportGroupsModel::groupData(const Group& group, int column, int role) const {
    if (column != 0)
        return {};
    // The display text joins the group's name and its row count; the check state and tooltip
    // appear only on optional groups.
    if (role == Qt::DisplayRole)
        return QCoreApplication::translate("ImportGroupsModel", "%1 %2 条")
            .arg(ImportGroupName(group.group), QString::number(group.rows.size()));
    if (role == Qt::CheckStateRole && isOptional(group.group))
        return ticked(group.group) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::ToolTipRole && isOptional(group.group))
        return QCoreApplication::translate("ImportGroupsModel", "勾选后，这一组的行也会导入");
    return {};
}

QVariant ImportGroupsModel::rowData(const PlannedRow& row, int column) const {
    if (column == 0)
        return QCoreApplication::translate("ImportGroupsModel", "第 %1 行").arg(row.line);
    if (column == 1) {
        return ShownCell(ShownEntryTexts(row.entry).join(u' ').trimmed());
    }
    if (column == kCategoryColumn)
        return PlannedCategoryText(*m_plan, m_categories, row.entry);
    // Column 2 falls through to here and shows the reason the plan gave for the row.
    return ShownCell(row.reason);
}

QVariant ImportGroupsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_plan)
        return {};
    if (index.internalId() == kGroupItem)
        return groupData(m_groups[size_t(index.row())], index.column(), role);
    // The group is found from id minus one, then the plan row through that group's list of row
    // indexes.
    const Group& group = m_groups[size_t(index.internalId() - 1)];
    const PlannedRow& row = m_plan->rows[group.rows[size_t(index.row())]];
    // When a row is both off balance and misread, it is red, and the balance tooltip wins.
    if (role == Qt::ForegroundRole && (row.offBalance || row.misread))
        return OffBalanceColour();
    if (role == Qt::ToolTipRole && row.offBalance)
        return QCoreApplication::translate("ImportGroupsModel", "这一行的余额不等于上一行的余额加本行金额");
    if (role == Qt::ToolTipRole && row.misread)
        return QCoreApplication::translate("ImportGroupsModel",
                                           "读不出这一行的金额或收支：请检查各项取自哪一列");
    if (role != Qt::DisplayRole)
        return {};
    return rowData(row, index.column());
}

// Only an optional group's check role is accepted. The box's shown state still comes from the
// plan, so it changes only if onToggle updates the plan's choices.
bool ImportGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.internalId() != kGroupItem || role != Qt::CheckStateRole)
        return false;
    const ImportGroup group = m_groups[size_t(index.row())].group;
    if (!isOptional(group))
        return false;
    if (onToggle)
        onToggle(group, value.toInt() == Qt::Checked);
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ImportGroupsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the first column of an optional group can be ticked.
    if (index.internalId() == kGroupItem && index.column() == 0 &&
        isOptional(m_groups[size_t(index.row())].group))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ImportGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // QT_TRANSLATE_NOOP only marks the titles for extraction; they are translated when asked for,
    // so a change of language applies.
    static const char* const titles[kColumnCount] = {
        QT_TRANSLATE_NOOP("ImportGroupsModel", "分组 / 行号"),
        QT_TRANSLATE_NOOP("ImportGroupsModel", "内容（按保存后的样子）"),
        QT_TRANSLATE_NOOP("ImportGroupsModel", "原因"), QT_TRANSLATE_NOOP("ImportGroupsModel", "分类")};
    return section >= 0 && section < kColumnCount
               ? QCoreApplication::translate("ImportGroupsModel", titles[section])
               : QVariant();
}
