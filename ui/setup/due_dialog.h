#pragma once

#include "ledger/setup/setup.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;
struct Program;

// The occurrences of recurring templates that fell due, each with a tick box, ticked at first;
// one the ledger seems to hold already (LikelyBookedAlready) is marked 可能重复 and left unticked.
// 记入 accepts (the ticked ones are booked, the others skipped for good); 稍后 or closing rejects.
class DueDialog final : public QDialog {
    Q_OBJECT
public:
    // `more`: further occurrences are due beyond those listed, offered the next time.
    // `likely`: per occurrence, whether it is a likely duplicate (none when empty).
    DueDialog(const LedgerSetup& setup, const QList<DueOccurrence>& due, QWidget* parent, bool more = false,
              const QList<bool>& likely = {});
    bool isLikelyDuplicate(int row) const;

    int rowCount() const;
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    QList<bool> ticked() const; // one for each of shown()
    const QList<DueOccurrence>& shown() const { return m_shown; }
    QPushButton* bookButton() const { return m_book; }
    QPushButton* laterButton() const { return m_later; }

private:
    QList<DueOccurrence> m_shown;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_book = nullptr;
    QPushButton* m_later = nullptr;
};

// After the ledger opened at start-up: the occurrences due up to today, if any, in the dialog;
// 记入 settles them in one transaction (after the run's backup). The focus goes back to the
// reason box whatever the answer.
void OfferDueOccurrences(Program& p);
// The same, once the window's event loop runs, so the window is on screen behind the dialog.
void OfferDueOccurrencesSoon(Program& p);
