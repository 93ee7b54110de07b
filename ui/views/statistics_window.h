#pragma once

#include "ledger/views/views.h"
#include "ui/window/window.h"

#include <QDialog>

#include <functional>

class CategoryStatisticsPage;
class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "收支统计": income and expense per month, per year, per reason and per category, as tables
// with a chart each. Non-modal and resizable; it follows the ledger as the commands change it.
class StatisticsWindow final : public QDialog {
    Q_OBJECT
public:
    enum View { ByMonth = 0, ByYear = 1, ByReason = 2, ByCategory = 3 };
    static constexpr int kViews = 4;

    // What one pass over the entries sums.
    struct Sums {
        LedgerStatistics periods;
        CategoryStatistics categories;
    };

    explicit StatisticsWindow(Program& p);
    ~StatisticsWindow() override;

    Program& program() { return m_p; }
    const LedgerStatistics& statistics() const { return m_stats; }
    const CategoryStatistics& categoryStatistics() const { return m_byCategory; }
    const DateRange& range() const { return m_range; }
    // The table of a view (按分类 has a tree instead: none), and its chart.
    QTableWidget* table(View view) const;
    QChartView* chart(View view) const;
    CategoryStatisticsPage* categoryPage() const { return m_categoryPage; }
    // The shown view's table as text: the headers first, then a row per line.
    QList<QStringList> shownTable() const;
    // True while the sums are being made on another thread (a large ledger).
    bool isComputing() const { return m_summing.isRunning(); }

    // From this many entries on, the sums are made on another thread, so the window keeps
    // answering; below it they are made at once.
    qsizetype backgroundFrom = 20000;

    // Write the shown view's chart as PNG, or its table as CSV (UTF-8 with a byte-order mark, so
    // spreadsheet programs read the Chinese). False when the file cannot be written.
    bool exportChartPng(const QString& path);
    bool exportTableCsv(const QString& path);

    // Asks where to save; empty means cancelled. Tests replace it.
    std::function<QString(const QString& caption, const QString& suggestedName, const QString& filter)>
        askSavePath;

    QComboBox* 期间组合框 = nullptr;
    QDateEdit* 起始日期框 = nullptr;
    QDateEdit* 截止日期框 = nullptr;
    QCheckBox* 只统计筛选结果复选框 = nullptr;
    QTabWidget* 视图选择夹 = nullptr;
    QComboBox* 原因类别组合框 = nullptr; // 支出 or 收入 in the 按原因 view
    QPushButton* 导出图片按钮 = nullptr;
    QPushButton* 导出表格按钮 = nullptr;
    QPushButton* 打印按钮 = nullptr;
    QPushButton* 导出PDF按钮 = nullptr;
    QPushButton* 关闭按钮 = nullptr;

private:
    // The steps of building the window, in the order the constructor takes them.
    void setUpFrame();
    QHBoxLayout* buildPeriodRow();
    void buildViews();
    QChartView* makeChartView(int view) const;
    QWidget* viewPage(int view);
    QHBoxLayout* buildButtonRow();
    void addViewShortcuts();
    void connectControls();
    void showStartingPeriod();

    void periodChosen();
    void followFilter();
    StatSelection selection() const;
    void recompute();
    void sumsReady(Sums&& sums, bool current);
    void follow(const LedgerChange& change);
    bool followRules();
    void showSums();
    void refreshShownView();
    void fillPeriods(View view);
    void fillReasons();
    void exportChart();
    void exportTable();
    void reportWriteFailure(const QString& path);

    Program m_p;
    LedgerStatistics m_stats;
    CategoryStatistics m_byCategory;
    QList<CategoryRule> m_rulesOfSums; // the rules m_byCategory was made by
    DateRange m_range;
    QTableWidget* m_tables[3] = {};
    QChartView* m_charts[3] = {};
    CategoryStatisticsPage* m_categoryPage = nullptr;
    bool m_stale[kViews] = {true, true, true, true};
    BackgroundPass<Sums> m_summing;
    int m_subscription = 0;
};

// 查看 → 收支统计…: shows the statistics window, making it when none is open.
void ShowStatisticsWindow(Program& p);
