/*
 * Builds the by-category page of the statistics: a tree table of category totals for expense or
 * income, beside a chart that shows either a donut of shares or monthly bars. show stores pointers
 * to the statistics and setup it is given, and refill rebuilds m_tops, m_total, the tree and the
 * chart from them. m_opened names the top category the donut is opened on. It is set by the
 * current row, by a slice click or by the 全部大类 button, and cleared when the kind changes or the
 * category is gone. The monthly bars follow the current row, else the opened category, else all
 * categories.
 */
#include "ui/views/statistics_categories.h"

#include "ui/window/window.h"

#include "ledger/book/book.h"
#include "ui/views/statistics_charts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPieSeries>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// More months than this would crowd the axis; the chart shows the latest ones and says so.
constexpr int kMaxMonthBars = 24;

// All roles sit on column 0. CategoryRole holds the category id and LevelRole the row's level;
// TotalRole marks the 合计 row, which has neither of the other two.
enum ItemRole { CategoryRole = Qt::UserRole, LevelRole, TotalRole };

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Gives the share of the whole to one decimal, e.g. 25 of 200 gives "12.5%". A whole of zero gives
// a dash instead of a division by zero.
QString shareText(const MoneySum& amount, const MoneySum& whole) {
    const double total = whole.toDouble();
    return total == 0 ? u8("—") : QStringLiteral("%1%").arg(amount.toDouble() / total * 100, 0, 'f', 1);
}

// "餐饮" or "餐饮/三餐" or 未分类, for titles.
QString categoryName(const LedgerSetup& setup, qint64 category) {
    return category == 0 ? ShownWord(u8("未分类")) : setup.shownPath(category);
}

// What identifies a row across refills: its level, its category and its label.
QString rowKey(const QTreeWidgetItem* item) {
    // The label is part of the key, so two rows with the same level and category id still get
    // different keys.
    return QStringLiteral("%1/%2/%3")
        .arg(item->data(0, LevelRole).toInt())
        .arg(item->data(0, CategoryRole).toLongLong())
        .arg(item->text(0));
}

// The columns after the first hold numbers and are right-aligned. A null row makes the bold 合计
// line, which is marked by TotalRole instead of a category.
QTreeWidgetItem* makeItem(const QStringList& texts, const CategoryRow* row) {
    auto* item = new QTreeWidgetItem(texts);
    for (int c = 1; c < texts.size(); ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    if (row) {
        item->setData(0, CategoryRole, row->category);
        item->setData(0, LevelRole, int(row->level));
    } else {
        item->setData(0, TotalRole, true);
        QFont font = item->font(0);
        font.setBold(true);
        for (int c = 0; c < texts.size(); ++c)
            item->setFont(c, font);
    }
    return item;
}

// Works recursively: each row's children are built under its item before the item itself is
// attached. Items without a parent are collected in tops, so they can be added in one
// addTopLevelItems call.
void addRows(QTreeWidgetItem* parent, QList<QTreeWidgetItem*>& tops, const QList<CategoryRow>& rows,
             const MoneySum& whole) {
    for (const CategoryRow& row : rows) {
        const bool reason = row.level == CategoryRow::Level::Reason;
        // A reason is the user's text; a category may be the program's own 未分类.
        const QString label = !reason ? ShownWord(row.label)
                              : row.label.isEmpty()
                                  ? QCoreApplication::translate("CategoryStatisticsPage", "（无原因）")
                                  : row.label;
        QTreeWidgetItem* item =
            makeItem({label, row.amount.toText(), shareText(row.amount, whole), QString::number(row.count)}, &row);
        if (reason)
            item->setToolTip(0, QCoreApplication::translate("CategoryStatisticsPage", "原因"));
        addRows(item, tops, row.children, whole);
        if (parent)
            parent->addChild(item);
        else
            tops.append(item);
    }
}

} // namespace

CategoryStatisticsPage::CategoryStatisticsPage() {
    分类类别组合框 = named(new QComboBox, "分类类别组合框");
    // Index 0 is expense and index 1 is income, and income() relies on this order.
    分类类别组合框->addItems({LedgerText(kExpense), LedgerText(kIncome)});
    分类图表组合框 = named(new QComboBox, "分类图表组合框");
    // drawChart draws the monthly bars for index 1 and the donut for any other index.
    分类图表组合框->addItems({tr("占比（环形图）"), tr("按月（柱状图）")});
    全部大类按钮 = named(new QPushButton(tr("全部大类(&B)")), "全部大类按钮");
    全部大类按钮->setAutoDefault(false);
    全部大类按钮->setToolTip(tr("环形图回到全部大类"));
    auto* kindLabel = new QLabel(tr("类别(&G)："));
    kindLabel->setBuddy(分类类别组合框);
    auto* chartLabel = new QLabel(tr("图表(&H)："));
    chartLabel->setBuddy(分类图表组合框);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{kindLabel, 分类类别组合框, chartLabel, 分类图表组合框, 全部大类按钮})
        row->addWidget(w);
    row->addStretch(1);

    buildTable();
    按分类统计图 = named(new QChartView, "按分类统计图");
    按分类统计图->setRenderHint(QPainter::Antialiasing);
    按分类统计图->setMinimumSize(360, 220);
    按分类统计图->setFocusPolicy(Qt::NoFocus);
    按分类统计图->setAccessibleName(tr("按分类统计图"));
    按分类统计图->setAccessibleDescription(tr("图中的数字见旁边的按分类统计表"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(按分类统计图);
    splitter->addWidget(按分类统计表);
    splitter->setSizes({3000, 2000});
    splitter->setChildrenCollapsible(false);
    分类不可用提示 =
        named(new QLabel(tr("这个账本还是旧格式，升级完成前不能按分类统计。")), "分类不可用提示");
    分类不可用提示->setWordWrap(true);
    分类不可用提示->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(分类不可用提示);
    layout->addWidget(splitter);

    // Switching between expense and income clears the opened category before the tree is refilled.
    connect(分类类别组合框, &QComboBox::currentIndexChanged, this, [this] {
        m_opened.reset();
        refill();
    });
    connect(分类图表组合框, &QComboBox::currentIndexChanged, this, &CategoryStatisticsPage::drawChart);
    connect(全部大类按钮, &QPushButton::clicked, this, [this] {
        // Clearing the current row also calls rowClicked with null through currentItemChanged;
        // openCategory then sets the same empty choice and draws again.
        按分类统计表->setCurrentItem(nullptr);
        openCategory(std::nullopt);
    });
    connect(按分类统计表, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { rowClicked(item); });
}

void CategoryStatisticsPage::buildTable() {
    按分类统计表 = named(new QTreeWidget, "按分类统计表");
    按分类统计表->setAccessibleName(tr("按分类统计表"));
    按分类统计表->setHeaderLabels(headers());
    按分类统计表->setUniformRowHeights(true);
    按分类统计表->setAlternatingRowColors(true);
    按分类统计表->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = 按分类统计表->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The amount column is as wide as "00000000.00" plus 16 pixels, and the share and count
    // columns each get two thirds of that.
    const int number = 按分类统计表->fontMetrics().horizontalAdvance(QStringLiteral("00000000.00")) + 16;
    for (int c = 1; c < 4; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, c == 1 ? number : number * 2 / 3);
    }
}

QStringList CategoryStatisticsPage::headers() const {
    return {tr("分类"), tr("金额"), tr("占比"), tr("笔数")};
}

bool CategoryStatisticsPage::income() const {
    return 分类类别组合框->currentIndex() == 1;
}

void CategoryStatisticsPage::show(const CategoryStatistics& stats, const LedgerSetup& setup, bool available) {
    分类不可用提示->setVisible(!available);
    m_stats = &stats;
    m_setup = &setup;
    refill();
}

void CategoryStatisticsPage::refill() {
    if (!m_stats || !m_setup)
        return;
    m_tops = CategoryTree(*m_stats, *m_setup, income() ? CategoryKind::Income : CategoryKind::Expense);
    m_total = MoneySum();
    for (const CategoryRow& row : m_tops)
        m_total += row.amount;
    // An opened category that no longer has a row is dropped, so the donut falls back to all top
    // categories.
    if (m_opened && std::none_of(m_tops.cbegin(), m_tops.cend(), [&](const CategoryRow& r) { return r.category == *m_opened; }))
        m_opened.reset();
    fillTree(m_tops);
    drawChart();
}

// The tree again, with the rows that were open still open and the current row still current.
void CategoryStatisticsPage::fillTree(const QList<CategoryRow>& tops) {
    // Expanded rows and the current row are recorded by rowKey before clearing, because clear
    // deletes the items themselves.
    QSet<QString> expanded;
    for (QTreeWidgetItemIterator it(按分类统计表); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert(rowKey(*it));
    const QString current = 按分类统计表->currentItem() ? rowKey(按分类统计表->currentItem()) : QString();

    // Blocking signals keeps clearing the tree and restoring the current row from reaching
    // rowClicked during the rebuild; refill draws the chart afterwards.
    const QSignalBlocker quiet(按分类统计表);
    按分类统计表->setUpdatesEnabled(false);
    按分类统计表->clear();
    QList<QTreeWidgetItem*> items;
    addRows(nullptr, items, tops, m_total);
    qint64 count = 0;
    for (const CategoryRow& row : tops)
        count += row.count;
    // 合计 adds up only the top rows, so child amounts and counts are not counted twice. Its share
    // shows 100.0%, or a dash when the total is zero.
    items.append(makeItem({tr("合计"), m_total.toText(), shareText(m_total, m_total), QString::number(count)},
                          nullptr));
    按分类统计表->addTopLevelItems(items);
    for (QTreeWidgetItemIterator it(按分类统计表); *it; ++it) {
        const QString key = rowKey(*it);
        if (expanded.contains(key))
            (*it)->setExpanded(true);
        if (!current.isEmpty() && key == current)
            按分类统计表->setCurrentItem(*it);
    }
    按分类统计表->setUpdatesEnabled(true);
}

void CategoryStatisticsPage::rowClicked(QTreeWidgetItem* item) {
    // The donut shows the inside of the current row's 大类; the bars follow the row itself.
    std::optional<qint64> opened;
    // The 合计 row and no row both open nothing. Any other row opens its top ancestor, e.g. a reason
    // under 餐饮/三餐 opens 餐饮.
    if (item && !item->data(0, TotalRole).toBool()) {
        QTreeWidgetItem* top = item;
        while (top->parent())
            top = top->parent();
        opened = top->data(0, CategoryRole).toLongLong();
    }
    if (opened != m_opened) {
        m_opened = opened;
        全部大类按钮->setEnabled(m_opened.has_value());
    }
    drawChart();
}

void CategoryStatisticsPage::openCategory(std::optional<qint64> category) {
    m_opened = category;
    全部大类按钮->setEnabled(m_opened.has_value());
    drawChart();
}

void CategoryStatisticsPage::drawChart() {
    全部大类按钮->setEnabled(m_opened.has_value());
    if (分类图表组合框->currentIndex() == 1)
        drawMonths();
    else
        drawDonut();
}

void CategoryStatisticsPage::drawDonut() {
    // With no opened category, or one not found in m_tops, the donut shows the top categories.
    const CategoryRow* opened = nullptr;
    for (const CategoryRow& row : m_tops)
        if (m_opened && row.category == *m_opened)
            opened = &row;
    const QList<CategoryRow>& rows = opened ? opened->children : m_tops;
    QList<ReasonRow> slices;
    QList<const CategoryRow*> sliceRows;
    for (const CategoryRow& row : rows) {
        slices.append({ShownWord(row.label), row.amount, row.count});
        // sliceRows holds only rows with a positive amount, and the click handler maps a slice's
        // position through this list.
        if (row.amount.toDouble() > 0)
            sliceRows.append(&row);
    }
    QString title = income() ? tr("收入按分类") : tr("支出按分类");
    if (opened)
        title = (income() ? tr("%1：收入构成") : tr("%1：支出构成")).arg(ShownWord(opened->label));
    QChart* chart = ReasonsChart(font(), title, slices, opened ? opened->amount : m_total);
    ReplaceChart(按分类统计图, chart);
    // Inside an opened category the slices are not clickable, and an empty chart has no series to
    // connect.
    if (opened || chart->series().isEmpty())
        return;
    // A click on a 大类's slice opens it, as a click on its row does.
    auto* donut = qobject_cast<QPieSeries*>(chart->series().first());
    QList<qint64> categories;
    for (const CategoryRow* row : sliceRows)
        categories.append(row->category);
    connect(donut, &QPieSeries::clicked, this, [this, donut, categories](QPieSlice* slice) {
        const qsizetype at = donut->slices().indexOf(slice);
        if (at >= 0 && at < categories.size())
            QMetaObject::invokeMethod(this, [this, category = categories[at]] { openCategory(category); },
                                      Qt::QueuedConnection);
    });
}

std::optional<qint64> CategoryStatisticsPage::chosenCategory() const {
    const QTreeWidgetItem* item = 按分类统计表->currentItem();
    // The current row's own category comes first. With no row, or with the 合计 row, the opened
    // category is used, and no category at all means every category.
    if (!item || item->data(0, TotalRole).toBool())
        return m_opened;
    return item->data(0, CategoryRole).toLongLong();
}

void CategoryStatisticsPage::drawMonths() {
    if (!m_stats || !m_setup)
        return;
    const CategoryKind kind = income() ? CategoryKind::Income : CategoryKind::Expense;
    const std::optional<qint64> chosen = chosenCategory();
    std::map<int, MoneySum> months;
    if (chosen) {
        months = CategoryMonths(*m_stats, *m_setup, kind, *chosen);
    } else {
        // Without a chosen category, the month amounts of every bucket of the kind are summed per
        // month key.
        const auto& buckets = m_stats->buckets(kind);
        for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
            for (const auto& [key, month] : it->months)
                months[key] += month.amount;
    }
    // Every month between the first and the last, the empty ones as zero.
    QList<std::pair<QString, MoneySum>> bars;
    if (!months.empty()) {
        const int first = months.begin()->first;
        const int last = months.rbegin()->first;
        // A key is year × 100 + month, so first / 100 and first % 100 split it back into year and
        // month. The loop steps one calendar month at a time, so December rolls into January of
        // the next year, and a month with no data becomes a zero bar.
        for (QDate d(first / 100, first % 100, 1); d.year() * 100 + d.month() <= last; d = d.addMonths(1)) {
            const int key = d.year() * 100 + d.month();
            const auto found = months.find(key);
            bars.append({MonthLabel(key), found == months.end() ? MoneySum() : found->second});
        }
    }
    const QString name = chosen ? categoryName(*m_setup, *chosen) : tr("全部");
    QString title = (income() ? tr("%1：每月收入") : tr("%1：每月支出")).arg(name);
    // With more than 24 months only the last 24 are kept and the title says so; 30 months, for
    // example, lose the first 6.
    if (bars.size() > kMaxMonthBars) {
        bars = bars.mid(bars.size() - kMaxMonthBars);
        title = (income() ? tr("%1：每月收入（最近 %2 个月）") : tr("%1：每月支出（最近 %2 个月）"))
                    .arg(name, QString::number(kMaxMonthBars));
    }
    ReplaceChart(按分类统计图, MonthsBarChart(font(), title, bars, income()));
}

// Flattens the tree in display order into four texts per row, including 合计, for export or reading
// out.
QList<QStringList> CategoryStatisticsPage::rows() const {
    QList<QStringList> out;
    for (QTreeWidgetItemIterator it(按分类统计表); *it; ++it) {
        int depth = 0;
        // Depth counts the parents, so a top row has depth 0 and a reason under a 小类 has depth 2.
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << (*it)->text(c);
        texts[0].prepend(QString(depth * 2, QChar(0x3000))); // ideographic spaces: indents that survive a CSV
        out.append(texts);
    }
    return out;
}
