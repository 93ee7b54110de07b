#pragma once

#include "ui/main_window.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

// Puts values into the entry panel the way a finished typing session leaves them.
inline void fillPanel(MainWindow& w, const QDateTime& when, int category, const QString& reason,
                      const QString& amount, const QString& remark) {
    w.日期框1->setDateTime(when);
    w.收支类别组合框1->setCurrentIndex(category);
    w.原因编辑框->setText(reason);
    w.发生金额编辑框1->setText(amount);
    w.备注编辑框2->setPlainText(remark);
}
