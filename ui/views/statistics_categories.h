#pragma once

#include "ledger/views/views.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The 按分类 page of 收支统计: the period's 大类 with their sums and shares, each opening to its
// 小类 and then to its reasons; beside it a donut of the 大类 (or, after a click on one, of what
// lies under it), or the months of the chosen category as bars.
class CategoryStatisticsPage final : public QWidget {
    Q_OBJECT
public:
    CategoryStatisticsPage();

    // Shows the sums by the categories as they stand now; what was opened and chosen stays when
    // it still exists. Without categories (a ledger of an older format not yet moved on) it
    // says why instead.
    void show(const CategoryStatistics& stats, const LedgerSetup& setup, bool available);

    // The table as text, a row per line of the tree as it is drawn (every level, labels indented
    // by their depth, the 合计 last), for export and print.
    void buildTable();
    QStringList headers() const;
    QList<QStringList> rows() const;
    bool income() const;

    // The 大类 whose inside the donut shows; none: the 大类 themselves.
    std::optional<qint64> openedCategory() const { return m_opened; }
    void openCategory(std::optional<qint64> category);

    QComboBox* 分类类别组合框 = nullptr; // 支出 or 收入
    QComboBox* 分类图表组合框 = nullptr; // 占比 (donut) or 按月 (bars)
    QPushButton* 全部大类按钮 = nullptr;
    QTreeWidget* 按分类统计表 = nullptr;
    QChartView* 按分类统计图 = nullptr;
    QLabel* 分类不可用提示 = nullptr;

private:
    void refill();
    void fillTree(const QList<CategoryRow>& tops);
    void drawChart();
    void drawDonut();
    void drawMonths();
    // The category the bars show: the tree's current row (a reason: its category); none: all.
    std::optional<qint64> chosenCategory() const;
    void rowClicked(QTreeWidgetItem* item);

    // The window's sums and the ledger's setup, both living longer than the page.
    const CategoryStatistics* m_stats = nullptr;
    const LedgerSetup* m_setup = nullptr;
    QList<CategoryRow> m_tops;
    MoneySum m_total;
    std::optional<qint64> m_opened;
};
