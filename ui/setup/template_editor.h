#pragma once

#include "ledger/setup/setup.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class WindowToolkit;

// The form for one recurring template: the entry's four texts and its schedule. 保存 accepts
// only a complete template; until then a note in the form says what is missing and the focus
// goes there. Esc or closing the window with something changed asks first (through the toolkit,
// when given); 取消 discards as it says.
class TemplateEditor final : public QDialog {
    Q_OBJECT
public:
    TemplateEditor(const RecurringTemplate& start, const QString& title, QWidget* parent,
                   WindowToolkit* toolkit = nullptr);
    // The template as the form holds it (id, settled date and pause as they came in).
    RecurringTemplate recurringTemplate() const;
    // Checks the form, says what is missing; accepts when complete.
    void trySave();
    // True when the form differs from what it showed at first.
    bool isEdited() const;
    void reject() override;

private:
    void buildTexts(QFormLayout* form);
    void buildSchedule(QFormLayout* form);
    void load(const RecurringTemplate& t);
    void showKind();
    void pointOut(QWidget* field, const QString& note);

    RecurringTemplate m_start;
    RecurringTemplate m_shown; // the form as it was filled, before any edit
    WindowToolkit* m_toolkit = nullptr;
    QFormLayout* m_form = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_remark = nullptr;
    QComboBox* m_kind = nullptr;
    QSpinBox* m_day = nullptr;
    QSpinBox* m_month = nullptr;
    QComboBox* m_weekday = nullptr;
    QSpinBox* m_everyDays = nullptr;
    QDateEdit* m_first = nullptr;
    QComboBox* m_end = nullptr;
    QDateEdit* m_lastDay = nullptr;
    QSpinBox* m_times = nullptr;
    QLabel* m_note = nullptr;
    QList<QWidget*> m_kindRows[4]; // the rows each schedule kind shows
};
