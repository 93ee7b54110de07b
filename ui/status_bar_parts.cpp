/*
 * Lays out a status bar of five sunken, plain-text labels in one row: the first four are fixed at
 * 160 pixels and the last takes all the width left over, and each text is set or read by its part
 * index.
 */
#include "ui/status_bar_parts.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kPartCount = 5;
constexpr int kFixedPartWidth = 160;
} // namespace

StatusBarParts::StatusBarParts(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < kPartCount; ++index) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setIndent(4);
        // Only the last part gets a stretch factor (1), so widening the window widens only that
        // part.
        if (index < kPartCount - 1) {
            label->setFixedWidth(kFixedPartWidth);
            layout->addWidget(label);
        } else {
            label->setMinimumWidth(0);
            layout->addWidget(label, 1);
        }
        m_parts.append(label);
    }
    // Whatever lies beneath the bar along the bottom edge stays hidden.
    setAutoFillBackground(true);
    setAccessibleName(QString::fromUtf8("状态条"));
}

void StatusBarParts::setPartText(int part, const QString& text) {
    // For an index outside 0–4 QList::value gives null, so setting does nothing and partText
    // returns an empty string.
    if (QLabel* label = m_parts.value(part))
        label->setText(text);
}

QString StatusBarParts::partText(int part) const {
    const QLabel* label = m_parts.value(part);
    return label ? label->text() : QString();
}
