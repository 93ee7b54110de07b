#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Ledger;
class QKeyEvent;
class QLineEdit;
class QTableWidget;
struct LedgerChange;
struct LedgerEntry;
struct Program;

// Offers the reasons already in the ledger while a reason is typed, most used first, each with
// the category the rules give it beside it. The list never takes the focus, nor a key or a click
// the entry panel uses: typing goes on into the box, Enter with no suggestion chosen passes on to
// the window (which saves, as the default button does), Tab moves on, Esc closes the list, and a
// click elsewhere reaches what was clicked. A suggestion is taken only once the arrow keys chose
// it (then Enter), or by a click on it.
//
// The uses of each reason are counted once, on first need, and then kept up by the ledger's
// change channel, so typing never reads the ledger.
class ReasonCompletion final : public QObject {
    Q_OBJECT
public:
    // panelCategory: the panel's 收支类别 as it stands, whose rules give the category shown.
    ReasonCompletion(QLineEdit* box, Ledger& ledger, std::function<QString()> panelCategory);
    ~ReasonCompletion() override;

    static constexpr int kMaxShown = 8;
    QTableWidget* list() const { return m_list; }
    bool isShown() const;
    // The reasons offered for text, most used first (as the list would show them).
    QStringList suggestions(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Uses {
        int total = 0;
        int expense = 0;
        int income = 0;
    };
    void follow(const LedgerChange& change);
    void count(const LedgerEntry& entry, int by);
    void ensureCounted();
    void offer(const QString& text);
    void place();
    void hideList();
    void move(int step);
    void take(int row);
    bool handleKey(QKeyEvent* key);
    QString categoryText(const QString& reason, const Uses& uses) const;

    QLineEdit* m_box;
    Ledger& m_ledger;
    std::function<QString()> m_panelCategory;
    QTableWidget* m_list = nullptr;
    QHash<QString, Uses> m_uses;
    bool m_counted = false;
    int m_subscription = -1;
    bool m_chosen = false; // the arrow keys chose the current row
};

// Gives the window's reason box its completion.
void AttachReasonCompletion(Program& p);
