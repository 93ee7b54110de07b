#pragma once

#include "ledger/setup/setup.h"
#include "ui/window/window.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

// 定期记账: the ledger's recurring templates with their next dates; add, edit, pause and delete
// them, or make one from the list's current row. Each change is one transaction, after the run's
// backup. A non-modal window that follows the ledger's changes.
class RecurringWindow final : public QWidget {
    Q_OBJECT
public:
    RecurringWindow(Program& p, QWidget* parent);
    ~RecurringWindow() override;

    // Asks for a template in the form; nullopt when cancelled. Tests may answer it themselves.
    std::function<std::optional<RecurringTemplate>(const RecurringTemplate& start, const QString& title)> edit;

    void addTemplate();
    void editCurrent();
    void togglePause();
    void deleteCurrent();
    void createFromListRow();
    // The list from the ledger again, keeping the current template when it is still there.
    void refresh();

private:
    const RecurringTemplate* currentTemplate() const;
    void followCurrent();
    bool write(const SetupChange& change);
    // A new template from the form, started as given.
    void addFrom(const RecurringTemplate& start, const QString& title);

    Program m_p;
    int m_subscription = 0;
    QLabel* m_unavailable = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_fromRow = nullptr;
};

// 管理 → 定期记账…: the window, one at a time.
void ShowRecurringWindow(Program& p);
