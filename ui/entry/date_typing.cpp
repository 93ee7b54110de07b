/*
 * An event filter owned by the date box writes each plain digit key over one digit of the box's
 * text, then rebuilds the date from that text with the box's display format.
 */
#include "ui/entry/date_typing.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitOverwrite final : public QObject {
public:
    explicit DigitOverwrite(QDateTimeEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && overwrite(*static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    // True when the digit went in here; false leaves the key to the box.
    bool overwrite(const QKeyEvent& key) {
        const QString typed = key.text();
        // Keypad digits still count as plain; any other modifier leaves the key to Qt.
        const bool plain = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || typed.size() != 1 || typed[0] < u'0' || typed[0] > u'9')
            return false;
        QLineEdit* line = m_box->findChild<QLineEdit*>();
        if (!line || line->hasSelectedText())
            return false; // a selected section: Qt's own typing
        QString text = line->text();
        int at = line->cursorPosition();
        // For example, with 2026-12-14 and the cursor at 4, just before the dash, at becomes 5 and
        // the digit replaces the month's 1.
        while (at < text.size() && !text[at].isDigit())
            ++at; // at a separator, the digit goes into the next section
        if (at >= text.size())
            return false;
        text[at] = typed[0];
        const QDate date = QDate::fromString(text, m_box->displayFormat());
        // Typing 3 there gives 2026-32-14, which is no date: the month section is selected and the
        // key goes on to Qt.
        if (!date.isValid()) {
            line->setCursorPosition(at);
            m_box->setSelectedSection(m_box->currentSection());
            return false;
        }
        m_box->setDate(date);
        // The cursor steps over one separator. From 2026-|12-14, typing 0 gives 2026-02-14 with
        // the cursor at 6, then 3 gives 2026-03-14 with the cursor at 8, the start of the day.
        int next = at + 1;
        if (next < text.size() && !text[next].isDigit())
            ++next;
        line->deselect();
        line->setCursorPosition(next);
        return true;
    }

    QDateTimeEdit* m_box;
};

} // namespace

void TypeDigitsOverwrite(QDateTimeEdit* box) {
    box->installEventFilter(new DigitOverwrite(box));
}
