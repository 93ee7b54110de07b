#pragma once

#include <QLabel>

// A label that reports a left-button release over itself, after a press on it. A press that
// is released elsewhere, and any other button, report nothing.
class ClickableLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void leftReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
