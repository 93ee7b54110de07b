#pragma once

#include "ledger/setup/setup.h"
#include "ui/window/window.h"

#include <QSet>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The list of reasons still 未分类: dragging rows gives their reasons along.
class ReasonList final : public QTreeWidget {
public:
    explicit ReasonList(QWidget* parent = nullptr);
    static QString mimeType();
    // The reasons a drag from this list carries.
    static QStringList reasonsOf(const QMimeData* data);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

// The category tree: reasons dropped on a category go under it.
class CategoryTreeView final : public QTreeWidget {
public:
    explicit CategoryTreeView(QWidget* parent = nullptr);
    std::function<void(qint64 category, const QStringList& reasons)> reasonsDropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The tab 分类: the tree of one kind, its edits, the rules of the chosen category and the reasons
// no rule covers yet, each assignable by the combo box or by drag, many at once. The reasons are
// counted on another thread from backgroundFrom entries on, and listed a page at a time, so the
// window answers at once over any ledger.
class CategoryTab final : public QWidget {
    Q_OBJECT
public:
    explicit CategoryTab(Program& p, QWidget* parent = nullptr);

    // From this many entries on, the reasons are counted on another thread; below, at once.
    qsizetype backgroundFrom = 20000;
    // How many reasons the list shows at first, and adds at each 显示更多.
    static constexpr qsizetype kReasonPage = 500;
    bool isCountingReasons() const { return m_counting.isRunning(); }

    void refresh();
    CategoryKind kind() const;
    qint64 currentCategory() const; // 0 when none is chosen
    void selectCategory(qint64 id);

    QComboBox* 收支类别组合框 = nullptr;
    CategoryTreeView* 分类树 = nullptr;
    QPushButton* 添加大类按钮 = nullptr;
    QPushButton* 添加小类按钮 = nullptr;
    QPushButton* 重命名按钮 = nullptr;
    QPushButton* 删除分类按钮 = nullptr;
    QComboBox* 目标分类组合框 = nullptr; // where 移动 and 合并 take the chosen category
    QPushButton* 移动按钮 = nullptr;
    QPushButton* 合并按钮 = nullptr;

    QTreeWidget* 规则表 = nullptr;
    QComboBox* 匹配方式组合框 = nullptr;
    QLineEdit* 规则文字编辑框 = nullptr;
    QPushButton* 添加规则按钮 = nullptr;
    QPushButton* 删除规则按钮 = nullptr;
    QPushButton* 内置规则按钮 = nullptr; // switches the chosen built-in line off or on

    ReasonList* 未分类原因表 = nullptr;
    QLabel* 原因说明 = nullptr;          // still counting, or how many of how many are listed
    QPushButton* 更多原因按钮 = nullptr; // the next page of reasons
    QComboBox* 归入分类组合框 = nullptr;
    QPushButton* 归入按钮 = nullptr;

    // The edits, as the buttons run them (tests call them too).
    void addTopCategory();
    void addSubcategory();
    void renameCategory();
    void deleteCategory();
    void moveCategory();
    void mergeCategory();
    void addRule();
    void dropRule();
    // A built-in line of the shown kind, by its text.
    void switchBuiltInRule(const QString& text, bool on);
    bool isBuiltInRuleOn(const QString& text) const;
    void assignSelectedReasons();
    void assignReasons(qint64 category, const QStringList& reasons);
    void showMoreReasons();

private:
    QWidget* buildTreePane();
    QWidget* buildRulesPane();
    QWidget* buildReasonsPane();
    void connectControls();
    void fillTree();
    void fillRules();
    void fillReasons();
    void reasonsCounted(QList<ReasonTally>&& reasons, bool current);
    void tellReasonCount();
    void fillCategoryChoices(QComboBox* box, const QString& first, bool topOnly);
    void updateButtons();
    bool apply(const CategoryEdit& edit);

    Program m_p;
    QList<ReasonTally> m_reasons; // 未分类 of the shown kind, biggest first
    CategoryKind m_reasonsKind = CategoryKind::Expense;
    qsizetype m_reasonsShown = 0;
    QSet<QString> m_chosenReasons; // chosen before the list was read again
    BackgroundPass<QList<ReasonTally>> m_counting;
};
