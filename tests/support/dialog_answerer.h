#pragma once

// Answers real modal Qt dialogs from a timer, one step per dialog, and notes what each looked
// like when it came up. Every step closes its dialog; a dialog nobody expected is cancelled, so a
// test can never hang on one.

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

struct SeenDialog {
    QString kind; // "input" or "message"
    QString title;
    QString text;
    bool masked = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // sorted
    QWidget* parent = nullptr;
};

class DialogAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    explicit DialogAnswerer(QList<Step> steps, QObject* parent = nullptr)
        : QObject(parent), m_steps(std::move(steps)) {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        m_timer.start(20);
    }
    QList<SeenDialog> seen;
    int unexpected = 0;
    std::function<void(const SeenDialog&)> onSeen; // called as each dialog comes up
    std::function<void()> whenIdle;                // called on every look that finds no dialog

    static Step typeAndAccept(const QString& text) {
        return [text](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            dialog->findChild<QLineEdit*>()->setText(text);
            dialog->accept();
        };
    }
    static Step press(QMessageBox::StandardButton button) {
        return [button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->button(button)) {
                w->close();
                return;
            }
            box->button(button)->click();
        };
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (whenIdle)
                whenIdle();
            return;
        }
        seen.append(describe(modal));
        if (onSeen)
            onSeen(seen.last());
        if (m_steps.isEmpty()) {
            ++unexpected;
            modal->close();
            return;
        }
        m_steps.takeFirst()(modal);
    }
    static SeenDialog describe(QWidget* w) {
        SeenDialog s;
        s.title = w->windowTitle();
        s.parent = w->parentWidget();
        if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
            s.kind = QStringLiteral("input");
            s.text = dialog->labelText();
            s.masked = dialog->textEchoMode() == QLineEdit::Password;
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.kind = QStringLiteral("message");
            s.text = box->text();
            s.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                s.buttons << b->text();
            s.buttons.sort();
        }
        return s;
    }
    QList<Step> m_steps;
    QTimer m_timer;
};
