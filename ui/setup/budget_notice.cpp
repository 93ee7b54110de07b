#include "ui/setup/budget_notice.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kNoticePart = 4;

// Lives as long as the window; follows the ledger's changes from start-up on.
class BudgetNotice final : public QObject {
public:
    explicit BudgetNotice(Program& p) : QObject(&p.window), m_p(p), m_watch(p.ledger) {
        m_hide.setSingleShot(true);
        connect(&m_hide, &QTimer::timeout, this, [this] { restore(); });
        m_subscription = p.ledger.changes().subscribe([this](const LedgerChange& change) { follow(change); });
    }
    ~BudgetNotice() override { m_p.ledger.changes().unsubscribe(m_subscription); }

private:
    void follow(const LedgerChange& change) {
        const QDate today = m_p.toolkit.currentDateTime().date();
        // The first sum of the month is a pass over the whole ledger: after an open it waits until
        // the window is up, so start-up shows the list no later than without budgets.
        if (change.kind == LedgerChange::Kind::Reset && !m_watch.hasStartLine(today)) {
            if (!m_startLineDue)
                QTimer::singleShot(0, this, [this] { takeStartLine(); });
            m_startLineDue = true;
            return;
        }
        m_startLineDue = false;
        tell(m_watch.after(change, today));
    }

    void takeStartLine() {
        if (!m_startLineDue)
            return;
        m_startLineDue = false;
        m_watch.after(LedgerChange(), m_p.toolkit.currentDateTime().date());
    }

    void tell(const QList<BudgetCrossing>& crossings) {
        if (crossings.isEmpty())
            return;
        // Shown once the command has returned: an import refills the list (and part 4) after its
        // change has been reported, and the notice must not be written over at once.
        m_pending += crossings;
        QTimer::singleShot(0, this, [this] { show(); });
    }

    void show() {
        if (m_pending.isEmpty())
            return;
        m_text = BudgetNoticeText(m_pending);
        const bool over = std::any_of(m_pending.begin(), m_pending.end(),
                                      [](const BudgetCrossing& c) { return c.over(); });
        m_pending.clear();
        StatusBarParts& bar = m_p.window.statusParts();
        bar.setPartText(kNoticePart, m_text);
        if (QLabel* label = bar.part(kNoticePart)) {
            label->setToolTip(m_text);
            label->setStyleSheet(over ? QStringLiteral("color: #c00000;") : QStringLiteral("color: #a05a00;"));
        }
        m_hide.start(kBudgetNoticeMs);
    }

    // Part 4 shows again what it shows without a notice: the filter's note, or nothing. Text
    // written there meanwhile (a new filter) is left alone.
    void restore() {
        StatusBarParts& bar = m_p.window.statusParts();
        if (QLabel* label = bar.part(kNoticePart))
            label->setStyleSheet(QString());
        if (bar.partText(kNoticePart) == m_text)
            UpdateFilterStatus(m_p);
        m_text.clear();
    }

    Program m_p;
    BudgetWatch m_watch;
    QList<BudgetCrossing> m_pending;
    QString m_text;
    QTimer m_hide;
    bool m_startLineDue = false;
    int m_subscription = 0;
};

QString crossingText(const BudgetCrossing& c) {
    const QString name = c.name.isEmpty() ? QCoreApplication::translate("BudgetNotice", "全部支出") : c.name;
    if (c.over())
        return QCoreApplication::translate("BudgetNotice", "预算超支：“%1”本月已用 %2，超出预算 %3")
            .arg(name, c.spent.toText(), (c.spent - c.limit).toText());
    return QCoreApplication::translate("BudgetNotice", "预算提醒：“%1”本月已用 %2，达到预算 %3 的 %4%")
        .arg(name, c.spent.toText(), c.limit.toText())
        .arg(c.threshold);
}

} // namespace

QString BudgetNoticeText(const QList<BudgetCrossing>& crossings) {
    QStringList parts;
    for (const BudgetCrossing& c : crossings)
        parts.append(crossingText(c));
    // The mark between two crossings told together.
    return parts.join(QCoreApplication::translate("BudgetNotice", "；"));
}

void BudgetNoticeFollowsLedger(Program& p) {
    new BudgetNotice(p);
}
