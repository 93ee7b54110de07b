#include "ui/window/clickable_label.h"

#include <QMouseEvent>

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Taking the press keeps the release coming here, wherever the pointer goes meanwhile.
    m_pressed = true;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool pressedHere = m_pressed;
    m_pressed = false;
    event->accept();
    if (pressedHere && rect().contains(event->position().toPoint()))
        Q_EMIT leftReleased();
}
