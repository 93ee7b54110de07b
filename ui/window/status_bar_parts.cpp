#include "ui/window/status_bar_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {
constexpr int kPartCount = 5;
constexpr int kFixedPartWidth = 160;

// A part whose text is longer than the part shows it cut at the front, behind an ellipsis, so
// the figure at the end stays whole as long as it can and a cut is always visible; the whole
// text is then the part's tooltip.
class PartLabel final : public QLabel {
public:
    using QLabel::QLabel;

    void setFullText(const QString& text) {
        m_full = text;
        refit();
    }
    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        refit();
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            refit();
    }

private:
    void refit() {
        const int room = contentsRect().width() - std::max(0, indent()); // indent: left side only
        const QFontMetrics metrics(font());
        // A long text is measured from its end only: the part is narrow, its text need not be.
        const QString tail = m_full.size() > 512 ? m_full.right(512) : m_full;
        const bool fits = m_full.size() <= 512 && metrics.horizontalAdvance(m_full) <= room;
        const QString shown = fits ? m_full : metrics.elidedText(tail, Qt::ElideLeft, std::max(0, room));
        setText(shown.isEmpty() && !m_full.isEmpty() ? QString(QChar(0x2026)) : shown);
        setToolTip(fits ? QString() : m_full);
    }

    QString m_full;
};

} // namespace

StatusBarParts::StatusBarParts(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < kPartCount; ++index) {
        auto* label = new PartLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setIndent(4);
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
    setAccessibleName(tr("状态条"));
}

void StatusBarParts::setPartText(int part, const QString& text) {
    if (QLabel* label = m_parts.value(part))
        static_cast<PartLabel*>(label)->setFullText(text);
}

QString StatusBarParts::partText(int part) const {
    const QLabel* label = m_parts.value(part);
    return label ? static_cast<const PartLabel*>(label)->fullText() : QString();
}
