#pragma once

#include "ui/window/main_window.h"
#include "tests/support/controls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

// Puts values into the entry panel the way a finished typing session leaves them.
inline void fillPanel(MainWindow& w, const QDateTime& when, int category, const QString& reason,
                      const QString& amount, const QString& remark) {
    control<QDateTimeEdit>(w, "日期框1")->setDateTime(when);
    control<QComboBox>(w, "收支类别组合框1")->setCurrentIndex(category);
    control<QLineEdit>(w, "原因编辑框")->setText(reason);
    control<QLineEdit>(w, "发生金额编辑框1")->setText(amount);
    control<QPlainTextEdit>(w, "备注编辑框2")->setPlainText(remark);
}
