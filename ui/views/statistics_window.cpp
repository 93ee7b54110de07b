#include "ui/views/statistics_window.h"

#include "ui/window/window.h"

#include "ledger/book/book.h"
#include "ledger/exchange/exchange.h"
#include "platform/toolkit/toolkit.h"
#include "ui/views/statistics_categories.h"
#include "ui/views/statistics_charts.h"
#include "ui/views/statistics_print.h"

#include <QBuffer>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace {

// More bars than this would crowd the axis; the chart shows the latest ones and says so.
constexpr int kMaxChartBars = 24;

const char* const kViewNames[StatisticsWindow::kViews] = {
    QT_TRANSLATE_NOOP("StatisticsWindow", "按月"), QT_TRANSLATE_NOOP("StatisticsWindow", "按年"),
    QT_TRANSLATE_NOOP("StatisticsWindow", "按原因"), QT_TRANSLATE_NOOP("StatisticsWindow", "按分类")};
// The tables' and charts' names, for finding them and for screen readers.
const char* const kTableNames[3] = {QT_TRANSLATE_NOOP("StatisticsWindow", "按月统计表"),
                                    QT_TRANSLATE_NOOP("StatisticsWindow", "按年统计表"),
                                    QT_TRANSLATE_NOOP("StatisticsWindow", "按原因统计表")};
const char* const kChartNames[3] = {QT_TRANSLATE_NOOP("StatisticsWindow", "按月统计图"),
                                    QT_TRANSLATE_NOOP("StatisticsWindow", "按年统计图"),
                                    QT_TRANSLATE_NOOP("StatisticsWindow", "按原因统计图")};

// The key (year * 100 + month) of the month after.
int nextMonthKey(int key) {
    return key % 100 >= 12 ? (key / 100 + 1) * 100 + 1 : key + 1;
}

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

QString shown(const char* text) {
    return QCoreApplication::translate("StatisticsWindow", text);
}

// The object name stays the same in every language; the accessible name is the one people hear.
QTableWidget* makeTable(const QStringList& headers, const char* name) {
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setObjectName(u8(name));
    table->setAccessibleName(shown(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false); // Tab leaves the table, arrows move inside it
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    // Columns share the width; no pass over the cells to measure them.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setAlternatingRowColors(true);
    return table;
}

void setRow(QTableWidget* table, int row, const QStringList& texts, bool bold) {
    for (int c = 0; c < texts.size(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // Money and counts line up at the right, labels at the left.
        item->setTextAlignment(Qt::Alignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (bold) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        table->setItem(row, c, item);
    }
}

QStringList totalsRow(const QString& label, const StatTotals& t) {
    return {label, t.income.toText(), t.expense.toText(), t.balance().toText(), QString::number(t.count)};
}

} // namespace

StatisticsWindow::StatisticsWindow(Program& p)
    : QDialog(&p.window), m_p(p),
      m_summing(p.ledger, [this](Sums&& sums, bool current) { sumsReady(std::move(sums), current); }) {
    setUpFrame();
    QHBoxLayout* top = buildPeriodRow();
    buildViews();
    QHBoxLayout* bottom = buildButtonRow();
    addViewShortcuts();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(视图选择夹, 1);
    layout->addLayout(bottom);
    resize(900, 700);

    askSavePath = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };

    connectControls();
    m_subscription = p.ledger.changes().subscribe([this](const LedgerChange& change) { follow(change); });
    showStartingPeriod();
}

void StatisticsWindow::setUpFrame() {
    setObjectName(QStringLiteral("收支统计"));
    setWindowTitle(tr("收支统计"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
}

// The period combo, the custom range and the filter check box, in one row.
QHBoxLayout* StatisticsWindow::buildPeriodRow() {
    期间组合框 = named(new QComboBox, "期间组合框");
    期间组合框->addItems({tr("本月"), tr("上月"), tr("本年"), tr("上年"), tr("全部"), tr("自定义")});
    const QDate today = m_p.toolkit.currentDateTime().date();
    起始日期框 = rangeDateBox("起始日期框", QDate(today.year(), today.month(), 1));
    截止日期框 = rangeDateBox("截止日期框", today);
    起始日期框->setAccessibleName(tr("自定义起始日期"));
    截止日期框->setAccessibleName(tr("自定义截止日期"));
    只统计筛选结果复选框 = named(new QCheckBox(tr("只统计筛选结果(&S)")), "只统计筛选结果复选框");

    auto* periodLabel = new QLabel(tr("期间(&P)："));
    periodLabel->setBuddy(期间组合框);
    auto* top = new QHBoxLayout;
    top->addWidget(periodLabel);
    top->addWidget(期间组合框);
    top->addWidget(起始日期框);
    top->addWidget(new QLabel(tr("至")));
    top->addWidget(截止日期框);
    top->addSpacing(16);
    top->addWidget(只统计筛选结果复选框);
    top->addStretch(1);
    return top;
}

// One tab per view, each a chart with its table.
void StatisticsWindow::buildViews() {
    视图选择夹 = named(new QTabWidget, "视图选择夹");
    const QStringList periodHeaders{tr("月份"), LedgerText(kIncome), LedgerText(kExpense), tr("结余"),
                                    tr("笔数")};
    QStringList yearHeaders = periodHeaders;
    yearHeaders[0] = tr("年份");
    m_tables[ByMonth] = makeTable(periodHeaders, kTableNames[ByMonth]);
    m_tables[ByYear] = makeTable(yearHeaders, kTableNames[ByYear]);
    m_tables[ByReason] = makeTable({tr("原因"), tr("金额"), tr("占比"), tr("笔数")}, kTableNames[ByReason]);
    for (int v = 0; v < 3; ++v) {
        m_charts[v] = makeChartView(v);
        视图选择夹->addTab(viewPage(v), shown(kViewNames[v]));
    }
    m_categoryPage = new CategoryStatisticsPage;
    视图选择夹->addTab(m_categoryPage, shown(kViewNames[ByCategory]));
}

QChartView* StatisticsWindow::makeChartView(int v) const {
    auto* view = new QChartView;
    view->setObjectName(u8(kChartNames[v]));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 220);
    view->setFocusPolicy(Qt::NoFocus);
    // The table below holds the same figures: it is the chart's text.
    view->setAccessibleName(shown(kChartNames[v]));
    view->setAccessibleDescription(tr("图中的数字见下方的%1").arg(m_tables[v]->accessibleName()));
    return view;
}

// The chart and its table of view v; the reasons' page also chooses income or expense.
QWidget* StatisticsWindow::viewPage(int v) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    if (v == ByReason) {
        原因类别组合框 = named(new QComboBox, "原因类别组合框");
        原因类别组合框->addItems({LedgerText(kExpense), LedgerText(kIncome)});
        auto* label = new QLabel(tr("类别(&G)："));
        label->setBuddy(原因类别组合框);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(原因类别组合框);
        row->addStretch(1);
        layout->addLayout(row);
    }
    // A donut is round: its table goes beside it; bars are wide: their table goes below.
    auto* splitter = new QSplitter(v == ByReason ? Qt::Horizontal : Qt::Vertical);
    splitter->addWidget(m_charts[v]);
    splitter->addWidget(m_tables[v]);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({3000, 2000});
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    return page;
}

QHBoxLayout* StatisticsWindow::buildButtonRow() {
    导出图片按钮 = named(new QPushButton(tr("导出图片(&I)…")), "导出图片按钮");
    导出表格按钮 = named(new QPushButton(tr("导出表格(&E)…")), "导出表格按钮");
    打印按钮 = named(new QPushButton(tr("打印…")), "打印按钮");
    导出PDF按钮 = named(new QPushButton(tr("导出 PDF…")), "导出PDF按钮");
    关闭按钮 = named(new QPushButton(tr("关闭")), "关闭按钮");
    for (QPushButton* b : {导出图片按钮, 导出表格按钮, 打印按钮, 导出PDF按钮, 关闭按钮})
        b->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {导出图片按钮, 导出表格按钮, 打印按钮, 导出PDF按钮})
        bottom->addWidget(b);
    bottom->addStretch(1);
    bottom->addWidget(关闭按钮);
    return bottom;
}

void StatisticsWindow::addViewShortcuts() {
    // The views from anywhere in the window, not only from inside the tabs.
    const auto switchView = [this](int step) {
        视图选择夹->setCurrentIndex((视图选择夹->currentIndex() + step + kViews) % kViews);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [switchView] { switchView(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this), &QShortcut::activated,
            this, [switchView] { switchView(-1); });
    打印按钮->setToolTip(tr("打印所显示的统计 (Ctrl+P)"));
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, 打印按钮,
            &QPushButton::click);
}

void StatisticsWindow::connectControls() {
    connect(&m_p.window.viewWindows(), &ViewWindows::filterChanged, this, &StatisticsWindow::followFilter);
    connect(期间组合框, &QComboBox::currentIndexChanged, this, &StatisticsWindow::periodChosen);
    for (QDateEdit* box : {起始日期框, 截止日期框})
        connect(box, &QDateEdit::dateChanged, this, &StatisticsWindow::periodChosen);
    connect(只统计筛选结果复选框, &QCheckBox::toggled, this, &StatisticsWindow::recompute);
    connect(视图选择夹, &QTabWidget::currentChanged, this, &StatisticsWindow::refreshShownView);
    connect(原因类别组合框, &QComboBox::currentIndexChanged, this, [this] {
        m_stale[ByReason] = true;
        refreshShownView();
    });
    connect(导出图片按钮, &QPushButton::clicked, this, &StatisticsWindow::exportChart);
    connect(打印按钮, &QPushButton::clicked, this, [this] { PrintStatistics(*this); });
    connect(导出PDF按钮, &QPushButton::clicked, this, [this] { ExportStatisticsPdf(*this); });
    connect(导出表格按钮, &QPushButton::clicked, this, &StatisticsWindow::exportTable);
    connect(关闭按钮, &QPushButton::clicked, this, &QDialog::close);
    // Esc as well as 关闭 and the frame's button: the window goes, and is not found again.
    connect(this, &QDialog::finished, this, [this] {
        setObjectName(QString());
        if (m_p.window.viewWindows().statistics == this)
            m_p.window.viewWindows().statistics = nullptr;
        deleteLater();
    });
}

// Opens on this month; the filter box is offered, and ticked, only while a filter is on.
void StatisticsWindow::showStartingPeriod() {
    {
        const QSignalBlocker quiet(只统计筛选结果复选框);
        只统计筛选结果复选框->setEnabled(m_p.state.listFilter.isActive());
        只统计筛选结果复选框->setChecked(m_p.state.listFilter.isActive());
    }
    {
        const QSignalBlocker quiet(期间组合框);
        期间组合框->setCurrentIndex(int(StatPeriod::ThisMonth));
    }
    periodChosen();
}

// A sum still running is stopped and waited for (m_summing), as it reads the ledger.
StatisticsWindow::~StatisticsWindow() {
    m_p.ledger.changes().unsubscribe(m_subscription);
}

QTableWidget* StatisticsWindow::table(View view) const {
    return view == ByCategory ? nullptr : m_tables[view];
}

QChartView* StatisticsWindow::chart(View view) const {
    return view == ByCategory ? m_categoryPage->按分类统计图 : m_charts[view];
}

QList<QStringList> StatisticsWindow::shownTable() const {
    const auto view = View(视图选择夹->currentIndex());
    if (view == ByCategory)
        return QList<QStringList>{m_categoryPage->headers()} + m_categoryPage->rows();
    const QTableWidget* shown = m_tables[view];
    QList<QStringList> out;
    QStringList texts;
    for (int c = 0; c < shown->columnCount(); ++c)
        texts << (shown->horizontalHeaderItem(c) ? shown->horizontalHeaderItem(c)->text() : QString());
    out.append(texts);
    for (int r = 0; r < shown->rowCount(); ++r) {
        texts.clear();
        for (int c = 0; c < shown->columnCount(); ++c)
            texts << (shown->item(r, c) ? shown->item(r, c)->text() : QString());
        out.append(texts);
    }
    return out;
}

void StatisticsWindow::periodChosen() {
    const auto period = StatPeriod(期间组合框->currentIndex());
    const bool custom = period == StatPeriod::Custom;
    起始日期框->setEnabled(custom);
    截止日期框->setEnabled(custom);
    m_range = PeriodRange(period, m_p.toolkit.currentDateTime().date(), 起始日期框->date(), 截止日期框->date());
    if (!custom && !m_range.isOpen()) {
        // The boxes show the days a period covers, and 自定义 starts from them.
        const QSignalBlocker quietFrom(起始日期框);
        const QSignalBlocker quietTo(截止日期框);
        起始日期框->setDate(*m_range.from);
        截止日期框->setDate(*m_range.to);
    }
    recompute();
}

void StatisticsWindow::followFilter() {
    const bool active = m_p.state.listFilter.isActive();
    const bool wasEnabled = 只统计筛选结果复选框->isEnabled();
    只统计筛选结果复选框->setEnabled(active);
    if (active != wasEnabled) {
        // Checking or unchecking recomputes by itself; when nothing toggles, do it here.
        if (只统计筛选结果复选框->isChecked() != active) {
            只统计筛选结果复选框->setChecked(active);
            return;
        }
    }
    if (只统计筛选结果复选框->isChecked())
        recompute();
}

StatSelection StatisticsWindow::selection() const {
    StatSelection selection{m_range, std::nullopt};
    if (只统计筛选结果复选框->isChecked())
        selection.filter = m_p.state.listFilter;
    return selection;
}

void StatisticsWindow::recompute() {
    const StatSelection wanted = selection();
    if (m_p.ledger.count() < backgroundFrom) {
        m_summing.cancel();
        // One pass over the entries; every table and chart is read from its sums.
        SumStatistics(m_p.ledger, wanted, m_stats, m_byCategory);
        m_rulesOfSums = m_p.ledger.categories().rules();
        showSums();
        return;
    }
    // Restarts a pass already running: its period or filter is no longer wanted.
    m_summing.start([wanted](const Ledger& ledger, const std::atomic<bool>& cancel, Sums& sums) {
        return SumStatistics(ledger, wanted, sums.periods, sums.categories, &cancel);
    });
}

void StatisticsWindow::sumsReady(Sums&& sums, bool current) {
    if (!current) {
        recompute(); // the ledger changed while the thread summed
        return;
    }
    m_stats = std::move(sums.periods);
    m_byCategory = std::move(sums.categories);
    // A current pass read the ledger as it stands, so by the rules it has now.
    m_rulesOfSums = m_p.ledger.categories().rules();
    showSums();
}

void StatisticsWindow::follow(const LedgerChange& change) {
    // A pass still running is stale by now; once it is told so, it sums again.
    if (m_summing.isRunning())
        return;
    if (change.kind == LedgerChange::Kind::SetupChanged) {
        if ((change.setupParts & (SetupRules | SetupCategories)) && !followRules()) {
            recompute();
            return;
        }
        // Budgets and templates show nowhere here; categories and their rules only in 按分类.
        if (change.setupParts & (SetupCategories | SetupRules)) {
            m_stale[ByCategory] = true;
            refreshShownView();
        }
        return;
    }
    const StatSelection wanted = selection();
    if (!FollowChange(m_stats, change, wanted) ||
        !FollowCategoryChange(m_byCategory, change, wanted, m_p.ledger.categories())) {
        recompute();
        return;
    }
    showSums();
}

// A rule change moves only the entries whose texts a changed rule holds from one category to
// another; the other sums stay. With a filter by category, which entries count changes too.
bool StatisticsWindow::followRules() {
    if (只统计筛选结果复选框->isChecked() && m_p.state.listFilter.treeCategory)
        return false;
    if (!FollowRuleChange(m_byCategory, m_p.ledger, m_rulesOfSums, selection()))
        return false;
    m_rulesOfSums = m_p.ledger.categories().rules();
    return true;
}

void StatisticsWindow::showSums() {
    std::fill(std::begin(m_stale), std::end(m_stale), true);
    refreshShownView();
}

void StatisticsWindow::refreshShownView() {
    const auto view = View(视图选择夹->currentIndex());
    if (!m_stale[view])
        return;
    m_stale[view] = false;
    if (view == ByCategory)
        m_categoryPage->show(m_byCategory, m_p.ledger.setup(), m_p.ledger.setupAvailable());
    else if (view == ByReason)
        fillReasons();
    else
        fillPeriods(view);
}

void StatisticsWindow::fillPeriods(View view) {
    const bool months = view == ByMonth;
    const auto& buckets = months ? m_stats.months() : m_stats.years();
    QTableWidget* table = m_tables[view];
    const StatTotals& unreadable = m_stats.unreadableDates();
    const int extra = (unreadable.count > 0 ? 1 : 0) + 1;
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(int(buckets.size()) + extra);
    int row = 0;
    // Newest first in the table; oldest first along the chart's axis.
    QList<std::pair<QString, StatTotals>> chronological;
    const QDate today = m_p.toolkit.currentDateTime().date();
    const int thisMonth = today.year() * 100 + today.month(); // unfinished: the chart says so
    for (auto it = buckets.crbegin(); it != buckets.crend(); ++it)
        setRow(table, row++, totalsRow(months ? MonthLabel(it->first) : QString::number(it->first), it->second), false);
    // Along the chart every month from the first to the last, one without entries as zero, and
    // for months the balance summed up to each.
    QList<MoneySum> running;
    MoneySum summed;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        if (months && it != buckets.cbegin())
            for (int key = nextMonthKey(std::prev(it)->first); key < it->first; key = nextMonthKey(key)) {
                chronological.append({MonthLabel(key), StatTotals()});
                running.append(summed);
            }
        const QString label = months ? MonthLabel(it->first) : QString::number(it->first);
        chronological.append({months && it->first == thisMonth ? tr("%1（本月至今）").arg(label) : label, it->second});
        summed += it->second.balance();
        running.append(summed);
    }
    if (unreadable.count > 0)
        setRow(table, row++, totalsRow(LedgerText(kUnreadableDateLabel), unreadable), false);
    setRow(table, row, totalsRow(tr("合计"), m_stats.total()), true);
    table->setUpdatesEnabled(true);

    QString title = months ? tr("每月收入与支出") : tr("每年收入与支出");
    if (chronological.size() > kMaxChartBars) {
        chronological = chronological.mid(chronological.size() - kMaxChartBars);
        running = running.mid(running.size() - kMaxChartBars);
        title = (months ? tr("每月收入与支出（最近 %1 个月）") : tr("每年收入与支出（最近 %1 年）"))
                    .arg(kMaxChartBars);
    }
    ReplaceChart(m_charts[view],
                 PeriodsChart(font(), title, chronological, months ? running : QList<MoneySum>(), m_charts[view]->width()));
}

void StatisticsWindow::fillReasons() {
    const bool income = 原因类别组合框->currentIndex() == 1;
    const QList<ReasonRow> rows = m_stats.reasonRows(income);
    const MoneySum total = income ? m_stats.total().income : m_stats.total().expense;
    qint64 count = 0;
    const double whole = total.toDouble();
    const auto share = [whole](const MoneySum& amount) {
        return whole == 0 ? u8("—") : QStringLiteral("%1%").arg(amount.toDouble() / whole * 100, 0, 'f', 1);
    };
    QTableWidget* table = m_tables[ByReason];
    table->setUpdatesEnabled(false);
    table->clearContents();
    table->setRowCount(int(rows.size()) + 1);
    int r = 0;
    for (const ReasonRow& row : rows) {
        setRow(table, r++, {row.reason, row.amount.toText(), share(row.amount), QString::number(row.count)}, false);
        count += row.count;
    }
    setRow(table, r, {tr("合计"), total.toText(), share(total), QString::number(count)}, true);
    table->setUpdatesEnabled(true);

    const QString title = income ? tr("收入按原因") : tr("支出按原因");
    ReplaceChart(m_charts[ByReason], ReasonsChart(font(), title, rows, total));
}

bool StatisticsWindow::exportChartPng(const QString& path) {
    const QImage image = ChartExportPicture(*this);
    QByteArray png;
    QBuffer buffer(&png);
    QString error;
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") && WriteWholeFile(path, png, error);
}

bool StatisticsWindow::exportTableCsv(const QString& path) {
    // The headers and the first column are labels, which a spreadsheet must not run as formulas.
    QString text;
    const QList<QStringList> rows = shownTable();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList fields = rows[r];
        for (qsizetype c = 0; c < fields.size(); ++c)
            if (r == 0 || c == 0)
                fields[c] = csv::EscapeFormula(fields[c]);
        csv::AppendRow(text, fields, u',');
    }
    QString error;
    return WriteWholeFile(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), error);
}

void StatisticsWindow::exportChart() {
    const QString name = tr("%1统计图.png").arg(视图选择夹->tabText(视图选择夹->currentIndex()));
    const QString path = askSavePath(tr("导出图片"), name, tr("PNG 图片 (*.png)"));
    if (!path.isEmpty() && !exportChartPng(path))
        reportWriteFailure(path);
}

void StatisticsWindow::exportTable() {
    const QString name = tr("%1统计表.csv").arg(视图选择夹->tabText(视图选择夹->currentIndex()));
    const QString path = askSavePath(tr("导出表格"), name, tr("CSV 表格 (*.csv)"));
    if (!path.isEmpty() && !exportTableCsv(path))
        reportWriteFailure(path);
}

void StatisticsWindow::reportWriteFailure(const QString& path) {
    m_p.toolkit.messageBox(ShownText::fromTranslated(
                               tr("无法写入文件“%1”。请检查文件夹是否存在、是否有写入权限以及磁盘空间是否足够。")
                                   .arg(QDir::toNativeSeparators(path))),
                           kBoxPlain, {});
}

void ShowStatisticsWindow(Program& p) {
    QPointer<StatisticsWindow>& window = p.window.viewWindows().statistics;
    if (!window)
        window = new StatisticsWindow(p);
    window->show();
    window->raise();
    window->activateWindow();
    window->期间组合框->setFocus(Qt::ShortcutFocusReason);
}
