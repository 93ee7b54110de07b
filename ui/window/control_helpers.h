#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>

// Small pieces every window that builds its controls in code needs.

// Gives the control its name, which tests and screen readers find it by.
template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromUtf8(name));
    return control;
}

// A date box for an optional range bound: the program's date form, the calendar popup, and off
// until its check box turns it on.
inline QDateEdit* rangeDateBox(const char* name, QDate date) {
    auto* box = named(new QDateEdit(date), name);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    box->setEnabled(false);
    return box;
}
