/*
 * Provides the 分类 tab, which edits categories and the rules that assign reasons to them. It shows
 * a two-level tree of expense or income categories, the rules of the chosen category followed by
 * the built-in ones, and the reasons no rule covers, with their counts and totals. Each edit
 * builds a CategoryEdit from the current setup and passes it to apply(); after ApplySetupEdit
 * succeeds, apply() refreshes the whole tab. refresh() fills the tree, rules, reasons and both
 * category boxes, and then sets the buttons. Reasons are assigned with the 归入 button or by
 * dragging from ReasonList onto CategoryTreeView, which carry them in a private MIME format. Big
 * ledgers are counted through m_counting, and its results arrive in reasonsCounted() and are
 * listed a page at a time.
 */
#include "ui/setup/category_tab.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/setup/category_window.h"
#include "ui/window/window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A category's or rule's id, kept on column 0.
constexpr int kIdRole = Qt::UserRole;
// The raw reason, or a built-in rule's text. Built-in lines are matched by this text because they
// have no id.
constexpr int kTextRole = Qt::UserRole + 1;
constexpr int kBuiltInRole = Qt::UserRole + 2; // a built-in line, not a rule of the user

// A null item counts as not built-in.
bool isBuiltIn(const QTreeWidgetItem* item) {
    return item && item->data(0, kBuiltInRole).toBool();
}

// Built-in keyword lines say they look at the reason only, while the user's keyword rules match
// the reason or the note.
QString builtInMatchName(CategoryRule::Match match) {
    return match == CategoryRule::Match::Exact ? QCoreApplication::translate("CategoryTab", "内置：原因等于")
                                               : QCoreApplication::translate("CategoryTab", "内置：原因含");
}

QString matchName(CategoryRule::Match match) {
    return match == CategoryRule::Match::Exact ? QCoreApplication::translate("CategoryTab", "原因等于")
                                               : QCoreApplication::translate("CategoryTab", "原因或备注含");
}

// A null item gives 0, which the tab treats as "no category".
qint64 itemId(const QTreeWidgetItem* item) {
    return item ? item->data(0, kIdRole).toLongLong() : 0;
}

QPushButton* button(const QString& text, const char* name) {
    auto* b = named(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Several reasons can be selected and dragged at once, but nothing can be dropped onto this list.
ReasonList::ReasonList(QWidget* parent) : QTreeWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
}

// This format is accepted only by CategoryTreeView.
QString ReasonList::mimeType() {
    return QStringLiteral("application/x-orvandel-reasons");
}

// Each reason arrives as its length, a colon and its text. For "ab" and "x:y" the data is
// "2:ab3:x:y": the first colon gives length 2 and "ab", then at index 4 the colon at 5 gives
// length 3 and "x:y". Parsing stops when no colon is left.
QStringList ReasonList::reasonsOf(const QMimeData* data) {
    if (!data || !data->hasFormat(mimeType()))
        return {};
    // One reason a line would break on a reason holding a line break: each is length-prefixed.
    QStringList reasons;
    const QString all = QString::fromUtf8(data->data(mimeType()));
    for (qsizetype at = 0; at < all.size();) {
        const qsizetype colon = all.indexOf(u':', at);
        if (colon < 0)
            break;
        const qsizetype length = all.mid(at, colon - at).toLongLong();
        reasons.append(all.mid(colon + 1, length));
        at = colon + 1 + length;
    }
    return reasons;
}

QStringList ReasonList::mimeTypes() const {
    return {mimeType()};
}

// Lengths count the UTF-16 units of the decoded QString, the same units that reasonsOf() reads
// with mid(), so UTF-8 byte lengths play no part.
QMimeData* ReasonList::mimeData(const QList<QTreeWidgetItem*>& items) const {
    QString all;
    for (const QTreeWidgetItem* item : items) {
        const QString reason = item->data(0, kTextRole).toString();
        all += QString::number(reason.size()) + u':' + reason;
    }
    auto* data = new QMimeData;
    data->setData(mimeType(), all.toUtf8());
    return data;
}

CategoryTreeView::CategoryTreeView(QWidget* parent) : QTreeWidget(parent) {
    // Item views receive drops on their viewport, so both the view and the viewport must accept
    // drops.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
}

void CategoryTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Entry is accepted anywhere for this format, and dragMoveEvent() then narrows it to the
    // places over an item.
    if (event->mimeData()->hasFormat(ReasonList::mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Empty space refuses the drag, so a drop can only land on a category.
    const bool onCategory = itemAt(event->position().toPoint()) != nullptr;
    if (onCategory && event->mimeData()->hasFormat(ReasonList::mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CategoryTreeView::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const QStringList reasons = ReasonList::reasonsOf(event->mimeData());
    if (!item || reasons.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The callback is set in connectControls() and goes to assignReasons().
    if (reasonsDropped)
        reasonsDropped(itemId(item), reasons);
}

CategoryTab::CategoryTab(Program& p, QWidget* parent)
    : QWidget(parent), m_p(p), m_counting(p.ledger, [this](QList<ReasonTally>&& reasons, bool current) {
          reasonsCounted(std::move(reasons), current);
      }) {
    auto* kindRow = new QHBoxLayout;
    收支类别组合框 = named(new QComboBox, "收支类别组合框");
    // Index 0 is expense and index 1 is income, which is the order kind() depends on.
    收支类别组合框->addItems({LedgerText(kExpense), LedgerText(kIncome)});
    auto* kindLabel = new QLabel(tr("收支类别(&K)："));
    kindLabel->setBuddy(收支类别组合框);
    kindRow->addWidget(kindLabel);
    kindRow->addWidget(收支类别组合框);
    kindRow->addWidget(new QLabel(tr("分类在原因之上：规则把原因归入分类，改动规则后旧记录也随之归类。")), 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(buildTreePane());
    splitter->addWidget(buildRulesPane());
    splitter->addWidget(buildReasonsPane());
    // The three panes share the width 3:3:4, with the reasons pane widest.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addWidget(splitter, 1);
    connectControls();
}

QWidget* CategoryTab::buildTreePane() {
    分类树 = named(new CategoryTreeView, "分类树");
    // The second column shows how many rules each category has.
    分类树->setHeaderLabels({tr("分类"), tr("规则")});
    分类树->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // With the last section not stretching, the name column takes the spare width.
    分类树->header()->setStretchLastSection(false);
    分类树->setAccessibleName(tr("分类树：可把未分类的原因拖到分类上"));
    添加大类按钮 = button(tr("添加大类(&A)…"), "添加大类按钮");
    添加小类按钮 = button(tr("添加小类(&S)…"), "添加小类按钮");
    重命名按钮 = button(tr("重命名(&R)…"), "重命名按钮");
    删除分类按钮 = button(tr("删除(&D)…"), "删除分类按钮");
    目标分类组合框 = named(new QComboBox, "目标分类组合框");
    目标分类组合框->setAccessibleName(tr("移动或合并的目标"));
    移动按钮 = button(tr("移到其下(&M)"), "移动按钮");
    合并按钮 = button(tr("合并到它(&G)"), "合并按钮");

    auto* edits = new QGridLayout;
    edits->addWidget(添加大类按钮, 0, 0);
    edits->addWidget(添加小类按钮, 0, 1);
    edits->addWidget(重命名按钮, 1, 0);
    edits->addWidget(删除分类按钮, 1, 1);
    auto* targetLabel = new QLabel(tr("目标(&T)："));
    targetLabel->setBuddy(目标分类组合框);
    auto* target = new QHBoxLayout;
    target->addWidget(targetLabel);
    target->addWidget(目标分类组合框, 1);
    auto* moves = new QHBoxLayout;
    moves->addWidget(移动按钮);
    moves->addWidget(合并按钮);

    auto* box = new QGroupBox(tr("分类"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(分类树, 1);
    layout->addLayout(edits);
    layout->addLayout(target);
    layout->addLayout(moves);
    return box;
}

QWidget* CategoryTab::buildRulesPane() {
    规则表 = named(new QTreeWidget, "规则表");
    规则表->setHeaderLabels({tr("方式"), tr("文字"), tr("分类")});
    规则表->setRootIsDecorated(false);
    // The way and the category are short and must show whole; the text takes what is left.
    规则表->header()->setStretchLastSection(false);
    规则表->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    规则表->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    规则表->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    匹配方式组合框 = named(new QComboBox, "匹配方式组合框");
    // addRule() maps index 0 to Exact and any other index to Keyword, so this order must stay.
    匹配方式组合框->addItems({matchName(CategoryRule::Match::Exact), matchName(CategoryRule::Match::Keyword)});
    规则文字编辑框 = named(new QLineEdit, "规则文字编辑框");
    规则文字编辑框->setPlaceholderText(tr("原因或关键字"));
    添加规则按钮 = button(tr("添加规则(&U)"), "添加规则按钮");
    删除规则按钮 = button(tr("删除规则"), "删除规则按钮");
    内置规则按钮 = button(tr("停用内置规则"), "内置规则按钮");

    auto* add = new QHBoxLayout;
    add->addWidget(匹配方式组合框);
    add->addWidget(规则文字编辑框, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(添加规则按钮);
    buttons->addWidget(删除规则按钮);
    buttons->addWidget(内置规则按钮);
    auto* note = new QLabel(tr(
        "整条原因相同的规则优先，其次是最长的关键字；同样长时原因中的优先于备注中的，再其次是较早的规则。"));
    note->setWordWrap(true);
    auto* builtInNote = new QLabel(
        tr("你的规则都不管的原因：与某个分类同名的归入该分类，其余按内置规则（只看原因）。内置规则可逐条停用。"));
    builtInNote->setWordWrap(true);

    auto* box = new QGroupBox(tr("所选分类的规则"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(规则表, 1);
    layout->addWidget(note);
    layout->addWidget(builtInNote);
    layout->addLayout(add);
    layout->addLayout(buttons);
    return box;
}

QWidget* CategoryTab::buildReasonsPane() {
    未分类原因表 = named(new ReasonList, "未分类原因表");
    未分类原因表->setHeaderLabels({tr("原因"), tr("笔数"), tr("合计")});
    未分类原因表->setAccessibleName(tr("未分类的原因，按合计从大到小"));
    归入分类组合框 = named(new QComboBox, "归入分类组合框");
    归入按钮 = button(tr("归入(&I)"), "归入按钮");
    auto* label = new QLabel(tr("归入(&O)："));
    label->setBuddy(归入分类组合框);
    auto* assign = new QHBoxLayout;
    assign->addWidget(label);
    assign->addWidget(归入分类组合框, 1);
    assign->addWidget(归入按钮);
    auto* note = new QLabel(tr("可多选（Ctrl 或 Shift），再选分类点“归入”，或直接拖到左边的分类上。"));
    note->setWordWrap(true);
    原因说明 = named(new QLabel, "原因说明");
    原因说明->setWordWrap(true);
    更多原因按钮 = button(tr("显示更多(&N)"), "更多原因按钮");
    // It is shown only while some counted reasons are still unlisted.
    更多原因按钮->setVisible(false);
    auto* more = new QHBoxLayout;
    more->addWidget(原因说明, 1);
    more->addWidget(更多原因按钮);

    auto* box = new QGroupBox(tr("未分类的原因"));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(未分类原因表, 1);
    layout->addLayout(more);
    layout->addWidget(note);
    layout->addLayout(assign);
    return box;
}

void CategoryTab::connectControls() {
    // Changing the kind fills every pane again, because tree, rules, reasons and boxes are all
    // filtered by kind().
    connect(收支类别组合框, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(分类树, &QTreeWidget::currentItemChanged, this, [this] {
        // The rules pane follows the chosen category.
        fillRules();
        updateButtons();
    });
    connect(规则表, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    connect(未分类原因表, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(添加大类按钮, &QPushButton::clicked, this, [this] { addTopCategory(); });
    connect(添加小类按钮, &QPushButton::clicked, this, [this] { addSubcategory(); });
    connect(重命名按钮, &QPushButton::clicked, this, [this] { renameCategory(); });
    connect(删除分类按钮, &QPushButton::clicked, this, [this] { deleteCategory(); });
    connect(移动按钮, &QPushButton::clicked, this, [this] { moveCategory(); });
    connect(合并按钮, &QPushButton::clicked, this, [this] { mergeCategory(); });
    connect(添加规则按钮, &QPushButton::clicked, this, [this] { addRule(); });
    connect(规则文字编辑框, &QLineEdit::returnPressed, this, [this] { addRule(); });
    connect(删除规则按钮, &QPushButton::clicked, this, [this] { dropRule(); });
    connect(内置规则按钮, &QPushButton::clicked, this, [this] {
        // The button flips the current built-in line: an unticked line is switched on and a ticked
        // one off.
        if (const QTreeWidgetItem* item = 规则表->currentItem(); isBuiltIn(item))
            switchBuiltInRule(item->data(0, kTextRole).toString(), item->checkState(0) != Qt::Checked);
    });
    // The tick of a built-in line switches it; the table is filled again only after the click.
    connect(规则表, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged also fires for other changes to items, so only the tick column of built-in
        // lines is acted on.
        if (column != 0 || !isBuiltIn(item))
            return;
        const QString text = item->data(0, kTextRole).toString();
        const bool on = item->checkState(0) == Qt::Checked;
        // The text and state are copied and the switch is queued. The switch refreshes the tab and
        // clears 规则表, which deletes this item, so it must wait until the signal that reported the
        // item is over.
        QMetaObject::invokeMethod(this, [this, text, on] { switchBuiltInRule(text, on); }, Qt::QueuedConnection);
    });
    connect(归入按钮, &QPushButton::clicked, this, [this] { assignSelectedReasons(); });
    connect(更多原因按钮, &QPushButton::clicked, this, [this] { showMoreReasons(); });
    分类树->reasonsDropped = [this](qint64 category, const QStringList& reasons) { assignReasons(category, reasons); };
}

CategoryKind CategoryTab::kind() const {
    // Any index other than 1 counts as expense.
    return 收支类别组合框->currentIndex() == 1 ? CategoryKind::Income : CategoryKind::Expense;
}

qint64 CategoryTab::currentCategory() const {
    return itemId(分类树->currentItem());
}

void CategoryTab::selectCategory(qint64 id) {
    // When no item has the id (0, or a category now gone), the current item stays as it was.
    for (QTreeWidgetItemIterator it(分类树); *it; ++it) {
        if (itemId(*it) == id) {
            分类树->setCurrentItem(*it);
            return;
        }
    }
}

void CategoryTab::refresh() {
    // The tree is filled first because fillRules() and updateButtons() read its current category.
    fillTree();
    fillRules();
    fillReasons();
    // The move target offers "（作为大类）" with id 0 and top categories only. A move to 0 makes the
    // category a top one, while a merge refuses 0.
    fillCategoryChoices(目标分类组合框, tr("（作为大类）"), true);
    // With no first entry and with subcategories included, every category of this kind can take
    // reasons.
    fillCategoryChoices(归入分类组合框, QString(), false);
    updateButtons();
}

void CategoryTab::fillTree() {
    const qint64 current = currentCategory();
    const LedgerSetup& setup = m_p.ledger.setup();
    QHash<qint64, int> ruleCounts;
    // Rules of both kinds are counted, keyed by category id, and the tree shows only this kind's
    // categories.
    for (const CategoryRule& r : setup.rules)
        ++ruleCounts[r.category];
    const auto item = [&](const Category& c) {
        const int rules = ruleCounts.value(c.id);
        // A category with no rules shows an empty count rather than 0.
        auto* it = new QTreeWidgetItem({ShownCategoryName(c), rules ? QString::number(rules) : QString()});
        it->setData(0, kIdRole, c.id);
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        return it;
    };
    // The tree is rebuilt and the old category chosen again while signals are blocked, so no
    // fillRules() runs mid-build; refresh() fills the rules next.
    const QSignalBlocker quiet(分类树);
    分类树->clear();
    for (const Category& top : setup.childrenOf(kind(), 0)) {
        QTreeWidgetItem* topItem = item(top);
        for (const Category& child : setup.childrenOf(kind(), top.id))
            topItem->addChild(item(child));
        分类树->addTopLevelItem(topItem);
    }
    分类树->expandAll();
    分类树->resizeColumnToContents(1);
    selectCategory(current);
}

void CategoryTab::fillRules() {
    const LedgerSetup& setup = m_p.ledger.setup();
    const qint64 chosen = currentCategory();
    // The current rule is kept by id for a user rule and by text for a built-in line.
    const qint64 currentRule = itemId(规则表->currentItem());
    const QString currentText = 规则表->currentItem() ? 规则表->currentItem()->data(0, kTextRole).toString() : QString();
    const bool currentBuiltIn = isBuiltIn(规则表->currentItem());
    const QSignalBlocker quiet(规则表);
    规则表->clear();
    for (const CategoryRule& r : setup.rules) {
        // With no category chosen, every rule of this kind is listed.
        if (r.kind != kind() || (chosen != 0 && r.category != chosen))
            continue;
        auto* it = new QTreeWidgetItem({matchName(r.match), r.text, setup.shownPath(r.category)});
        it->setData(0, kIdRole, r.id);
        规则表->addTopLevelItem(it);
        if (!currentBuiltIn && r.id == currentRule)
            规则表->setCurrentItem(it);
    }
    // The built-in lines after the user's, as they rank; one switched off stays listed, unticked.
    for (const BuiltInRule& b : BuiltInRules(setup)) {
        const CategoryRule& r = b.rule;
        if (r.kind != kind() || (chosen != 0 && r.category != chosen))
            continue;
        auto* it = new QTreeWidgetItem({builtInMatchName(r.match), r.text, setup.shownPath(r.category)});
        it->setData(0, kBuiltInRole, true);
        it->setData(0, kTextRole, r.text);
        // Built-in lines can be ticked but never edited in place.
        it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        it->setCheckState(0, b.on ? Qt::Checked : Qt::Unchecked);
        it->setToolTip(0, tr("内置规则，排在你自己的规则之后；取消勾选即停用。"));
        // A switched-off line stays listed, greyed, so it can be switched on again.
        if (!b.on)
            for (int c = 0; c < 3; ++c)
                it->setForeground(c, QColor(Qt::gray));
        规则表->addTopLevelItem(it);
        if (currentBuiltIn && r.text == currentText)
            规则表->setCurrentItem(it);
    }
}

bool CategoryTab::isBuiltInRuleOn(const QString& text) const {
    // The setup records the built-in rules switched off, by kind and text, so any text not
    // recorded counts as on.
    return !m_p.ledger.setup().defaultRuleOff(kind(), text);
}

void CategoryTab::switchBuiltInRule(const QString& text, bool on) {
    // Through apply(), so the rules table is filled again with the new tick.
    apply(SwitchBuiltInRule(m_p.ledger.setup(), kind(), text, on, LedgerSetupIds(m_p)));
}

void CategoryTab::fillReasons() {
    // The reasons chosen stay chosen while the list is read again (those now covered go); a
    // count started again before the last one was shown keeps the choice it had.
    if (!m_counting.isRunning())
        m_chosenReasons.clear();
    // The current selection is added by reason text. While a count is still running, earlier
    // choices are kept alongside it.
    for (const QTreeWidgetItem* item : 未分类原因表->selectedItems())
        m_chosenReasons.insert(item->data(0, kTextRole).toString());
    // A ledger smaller than backgroundFrom is counted here and now, and any running count is
    // cancelled so a late result cannot replace this one.
    if (m_p.ledger.count() < backgroundFrom) {
        m_counting.cancel();
        QList<ReasonTally> reasons;
        UncategorisedReasons(m_p.ledger, reasons);
        reasonsCounted(std::move(reasons), true);
        return;
    }
    // The list shown stays meanwhile, a choice made from it still naming real reasons; but not
    // the other kind's, whose reasons would be given rules of this kind.
    if (m_reasonsKind != kind()) {
        m_reasons.clear();
        m_reasonsShown = 0;
        const QSignalBlocker quiet(未分类原因表);
        未分类原因表->clear();
        更多原因按钮->setVisible(false);
    }
    原因说明->setText(tr("正在统计未分类的原因…"));
    // The cancel flag is handed to the count so a cancelled count can stop early.
    m_counting.start([](const Ledger& ledger, const std::atomic<bool>& cancel, QList<ReasonTally>& out) {
        return UncategorisedReasons(ledger, out, &cancel);
    });
}

void CategoryTab::reasonsCounted(QList<ReasonTally>&& reasons, bool current) {
    // A stale result is thrown away, and fillReasons() starts a new count.
    if (!current) { // the ledger changed under the count: count again
        fillReasons();
        return;
    }
    m_reasons.clear();
    m_reasonsKind = kind();
    // Only this kind's tallies are kept, and m_reasonsKind records which kind the list holds for
    // fillReasons() to compare.
    for (ReasonTally& r : reasons)
        if (r.kind == kind())
            m_reasons.append(std::move(r));
    m_reasonsShown = 0;
    {
        const QSignalBlocker quiet(未分类原因表);
        未分类原因表->clear();
    }
    // The list starts again at the first page, which also sets the remembered choices again.
    showMoreReasons();
    未分类原因表->resizeColumnToContents(1);
    m_chosenReasons.clear();
    updateButtons();
}

// A page of items at a time: a ledger of a million different reasons lists the biggest at once,
// and the rest only as far as the user asks.
void CategoryTab::showMoreReasons() {
    // For example, with 250 reasons and a page of 100, three calls list items 0–99, 100–199 and
    // 200–249, and then the button hides.
    const qsizetype end = std::min(m_reasons.size(), m_reasonsShown + kReasonPage);
    QList<QTreeWidgetItem*> items;
    items.reserve(end - m_reasonsShown);
    for (qsizetype i = m_reasonsShown; i < end; ++i) {
        const ReasonTally& r = m_reasons[i];
        auto* it = new QTreeWidgetItem({r.reason, QString::number(r.count), r.total.toText()});
        it->setData(0, kTextRole, r.reason);
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        items.append(it);
    }
    m_reasonsShown = end;
    const QSignalBlocker quiet(未分类原因表);
    // The items are added at once with signals blocked, and each selection is set again by its
    // reason text.
    未分类原因表->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        item->setSelected(m_chosenReasons.contains(item->data(0, kTextRole).toString()));
    tellReasonCount();
}

void CategoryTab::tellReasonCount() {
    // The summary text shows only while some reasons are still unlisted, and is cleared otherwise.
    const bool more = m_reasonsShown < m_reasons.size();
    if (!more && 更多原因按钮->hasFocus())
        未分类原因表->setFocus(); // the button goes; the keyboard stays in the list
    更多原因按钮->setVisible(more);
    原因说明->setText(more ? tr("共 %1 个原因，已列出最大的 %2 个。").arg(m_reasons.size()).arg(m_reasonsShown)
                           : QString());
}

void CategoryTab::fillCategoryChoices(QComboBox* box, const QString& first, bool topOnly) {
    // The old choice is kept by id and chosen again if it still exists. Otherwise the box stays on
    // its first entry.
    const qint64 chosen = box->currentData().toLongLong();
    const LedgerSetup& setup = m_p.ledger.setup();
    const QSignalBlocker quiet(box);
    box->clear();
    if (!first.isEmpty())
        box->addItem(first, qint64(0));
    for (const Category& top : setup.childrenOf(kind(), 0)) {
        box->addItem(ShownCategoryName(top), top.id);
        if (topOnly)
            continue;
        for (const Category& child : setup.childrenOf(kind(), top.id))
            box->addItem(setup.shownPath(child.id), child.id);
    }
    if (const int at = box->findData(chosen); at >= 0)
        box->setCurrentIndex(at);
}

void CategoryTab::updateButtons() {
    // Category id 0 means none is chosen, so every category edit and adding a rule need a real
    // one.
    const bool chosen = currentCategory() != 0;
    添加小类按钮->setEnabled(chosen);
    重命名按钮->setEnabled(chosen);
    删除分类按钮->setEnabled(chosen);
    移动按钮->setEnabled(chosen);
    合并按钮->setEnabled(chosen);
    const QTreeWidgetItem* rule = 规则表->currentItem();
    // Built-in lines can only be switched, never deleted.
    删除规则按钮->setEnabled(rule && !isBuiltIn(rule));
    内置规则按钮->setEnabled(isBuiltIn(rule));
    内置规则按钮->setText(isBuiltIn(rule) && rule->checkState(0) != Qt::Checked ? tr("启用内置规则") : tr("停用内置规则"));
    // Assigning needs a selected reason and at least one category to put it in.
    归入按钮->setEnabled(!未分类原因表->selectedItems().isEmpty() && 归入分类组合框->count() > 0);
    添加规则按钮->setEnabled(chosen);
}

bool CategoryTab::apply(const CategoryEdit& edit) {
    // On failure the tab is left as it was.
    if (!ApplySetupEdit(m_p, this, edit))
        return false;
    // The window refreshes once the change's report has gone round; the tab shows it at once.
    refresh();
    return true;
}

namespace {

std::optional<QString> askName(Program& p, const QString& prompt) {
    // Cancel gives nullopt, which ends the command with nothing changed.
    return p.toolkit.inputBox(prompt, QCoreApplication::translate("CategoryTab", "分类与预算"), false);
}

} // namespace

void CategoryTab::addTopCategory() {
    const std::optional<QString> name = askName(m_p, tr("新大类的名称："));
    if (!name)
        return;
    const CategoryEdit edit = AddCategory(m_p.ledger.setup(), kind(), 0, *name, LedgerSetupIds(m_p));
    if (apply(edit))
        selectCategory(edit.change.putCategories.first().id);
}

void CategoryTab::addSubcategory() {
    // New subcategories go under the top of the current category, so with a subcategory chosen the
    // new one becomes its sibling. 0 means no category is chosen.
    const qint64 top = m_p.ledger.setup().topOf(currentCategory());
    if (top == 0)
        return;
    const QString prompt = tr("在“%1”下添加小类，名称：").arg(m_p.ledger.setup().shownPath(top));
    const std::optional<QString> name = askName(m_p, prompt);
    if (!name)
        return;
    const CategoryEdit edit = AddCategory(m_p.ledger.setup(), kind(), top, *name, LedgerSetupIds(m_p));
    if (apply(edit))
        selectCategory(edit.change.putCategories.first().id);
}

void CategoryTab::renameCategory() {
    const qint64 id = currentCategory();
    if (id == 0)
        return;
    const QString prompt = tr("“%1”的新名称：").arg(m_p.ledger.setup().shownPath(id));
    if (const std::optional<QString> name = askName(m_p, prompt))
        apply(RenameCategory(m_p.ledger.setup(), id, *name));
}

void CategoryTab::deleteCategory() {
    const qint64 id = currentCategory();
    const LedgerSetup& setup = m_p.ledger.setup();
    const Category* c = setup.category(id);
    if (!c)
        return;
    // The edit is built before asking, so the question can say what the deletion takes with it.
    const CategoryEdit edit = DeleteCategory(setup, id);
    const int falling = ReasonsFallingToUncategorised(m_p.ledger, edit.change);
    QString question = tr("确定删除分类“%1”吗？").arg(setup.shownPath(id));
    // dropCategories includes the category itself, hence the minus one.
    if (const qsizetype children = edit.change.dropCategories.size() - 1; children > 0)
        question += tr("它的 %n 个小类也一并删除。", nullptr, int(children));
    question += tr("%1 条规则和 %2 个预算随之删除，%3 个原因将变为未分类。记录本身不会改变。")
                    .arg(edit.change.dropRules.size())
                    .arg(edit.change.dropBudgets.size())
                    .arg(falling);
    if (m_p.toolkit.messageBox(ShownText::fromTranslated(question), kBoxOkCancelQuestion, UiShown(kConfirmTitle)) != kButtonOk)
        return;
    apply(edit);
}

void CategoryTab::moveCategory() {
    const qint64 id = currentCategory();
    if (id == 0)
        return;
    // The category stays current after the move.
    if (apply(MoveCategory(m_p.ledger.setup(), id, 目标分类组合框->currentData().toLongLong())))
        selectCategory(id);
}

void CategoryTab::mergeCategory() {
    const qint64 id = currentCategory();
    const qint64 into = 目标分类组合框->currentData().toLongLong();
    // Target 0 is "（作为大类）", which cannot take a merge.
    if (id == 0)
        return;
    if (into == 0) {
        m_p.toolkit.messageBox(ShownText::fromTranslated(tr("请先在“目标”中选择要合并到的分类。")), kBoxPlain, {});
        return;
    }
    const LedgerSetup& setup = m_p.ledger.setup();
    const QString question = tr("把“%1”合并到“%2”吗？它的规则（和它的小类）归到“%2”，“%1”随后删除。")
                                 .arg(setup.shownPath(id), setup.shownPath(into));
    if (m_p.toolkit.messageBox(ShownText::fromTranslated(question), kBoxOkCancelQuestion, UiShown(kConfirmTitle)) != kButtonOk)
        return;
    // The merged category is gone, so the target becomes current.
    if (apply(MergeCategory(setup, id, into)))
        selectCategory(into);
}

void CategoryTab::addRule() {
    const qint64 id = currentCategory();
    if (id == 0)
        return;
    const auto match = 匹配方式组合框->currentIndex() == 0 ? CategoryRule::Match::Exact : CategoryRule::Match::Keyword;
    // The text is cleared only when the rule was added, so a rejected text can be corrected.
    if (apply(AddRule(m_p.ledger.setup(), kind(), match, 规则文字编辑框->text(), id, LedgerSetupIds(m_p))))
        规则文字编辑框->clear();
}

void CategoryTab::dropRule() {
    // Only the user's own rules can be deleted.
    if (const QTreeWidgetItem* item = 规则表->currentItem(); item && !isBuiltIn(item))
        apply(DropRule(m_p.ledger.setup(), itemId(item)));
}

void CategoryTab::assignSelectedReasons() {
    QStringList reasons;
    // The raw reason from kTextRole is used, not the shown cell.
    for (const QTreeWidgetItem* item : 未分类原因表->selectedItems())
        reasons.append(item->data(0, kTextRole).toString());
    assignReasons(归入分类组合框->currentData().toLongLong(), reasons);
}

void CategoryTab::assignReasons(qint64 category, const QStringList& reasons) {
    // An empty 归入 box gives id 0, which like an empty list does nothing.
    if (category == 0 || reasons.isEmpty())
        return;
    // The rules are made for the kind shown, which is also the kind the reasons were counted for.
    apply(AssignReasons(m_p.ledger.setup(), kind(), reasons, category, LedgerSetupIds(m_p)));
}
