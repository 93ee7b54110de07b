#include "ui/setup/budget_notice.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/setup/budget_tab.h"
#include "ui/setup/category_window.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>

namespace {

constexpr int kNoticePart = 4;
const char kNoticeName[] = "预算提醒";

// Lives as long as the window; follows the ledger's changes from start-up on. A notice stays in
// part 4 until the user dismisses it or the ledger changes again; a click on the part opens the
// 预算 tab, which shows it whole.
class BudgetNotice final : public QObject {
public:
    explicit BudgetNotice(Program& p) : QObject(&p.window), m_p(p), m_watch(p.ledger) {
        setObjectName(QString::fromUtf8(kNoticeName));
        m_subscription = p.ledger.changes().subscribe([this](const LedgerChange& change) { follow(change); });
        if (QLabel* label = p.window.statusParts().part(kNoticePart))
            label->installEventFilter(this);
    }
    ~BudgetNotice() override { m_p.ledger.changes().unsubscribe(m_subscription); }

    const QString& text() const { return m_text; }

    // Part 4 shows again what it shows without a notice: the filter's note, or nothing. Text
    // written there meanwhile (a new filter) is left alone.
    void dismiss() {
        if (m_text.isEmpty())
            return;
        StatusBarParts& bar = m_p.window.statusParts();
        if (QLabel* label = bar.part(kNoticePart)) {
            label->setStyleSheet(QString());
            label->unsetCursor();
        }
        if (bar.partText(kNoticePart) == m_text)
            UpdateFilterStatus(m_p);
        m_text.clear();
        tellTab();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            showsNotice())
            ShowBudgetsWindow(m_p);
        return QObject::eventFilter(watched, event);
    }

private:
    bool showsNotice() const { return !m_text.isEmpty() && m_p.window.statusParts().partText(kNoticePart) == m_text; }

    void follow(const LedgerChange& change) {
        // The notice told of the change before; this one starts afresh.
        dismiss();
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
            // The part may cut the sentence: the whole of it is one click away, in the 预算 tab.
            label->setToolTip(QCoreApplication::translate("BudgetNotice", "%1\n点击查看预算").arg(m_text));
            label->setCursor(Qt::PointingHandCursor);
            label->setStyleSheet(over ? QStringLiteral("color: #c00000;") : QStringLiteral("color: #a05a00;"));
        }
        tellTab();
    }

    // An open 预算 tab shows the notice as it stands.
    void tellTab() {
        if (auto* window = m_p.window.companion<CategoryWindow>())
            window->预算页->showNotice(m_text);
    }

    Program m_p;
    BudgetWatch m_watch;
    QList<BudgetCrossing> m_pending;
    QString m_text;
    bool m_startLineDue = false;
    int m_subscription = 0;
};

BudgetNotice* noticeOf(Program& p) {
    return dynamic_cast<BudgetNotice*>(
        p.window.findChild<QObject*>(QString::fromUtf8(kNoticeName), Qt::FindDirectChildrenOnly));
}

QString crossingText(const BudgetCrossing& c) {
    const QString name = c.name.isEmpty() ? QCoreApplication::translate("BudgetNotice", "全部支出") : c.name;
    if (c.over())
        return QCoreApplication::translate("BudgetNotice", "%1 本月已用 %2，超出预算 %3")
            .arg(name, c.spent.toText(), (c.spent - c.limit).toText());
    return QCoreApplication::translate("BudgetNotice", "%1 本月已用 %2，达到预算 %3 的 %4%")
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

QString CurrentBudgetNotice(Program& p) {
    const BudgetNotice* notice = noticeOf(p);
    return notice ? notice->text() : QString();
}

void DismissBudgetNotice(Program& p) {
    if (BudgetNotice* notice = noticeOf(p))
        notice->dismiss();
}
