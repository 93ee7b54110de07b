#pragma once

#include "ledger/book/book.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTreeWidget;

// The ledger's backups, newest first, with the time each was taken, its number of entries and
// whether it carries a password; plus a way to pick any other ledger file.
class RestoreDialog final : public QDialog {
    Q_OBJECT
public:
    explicit RestoreDialog(const QList<BackupCopy>& copies, QWidget* parent = nullptr);

    // Asked when 选择其他账本文件… is pressed: a file name, or empty when none was picked.
    std::function<QString()> pickOtherFile;

    // The file to restore once the dialog was accepted.
    QString chosenPath() const { return m_chosen; }
    QTreeWidget* list() const { return m_list; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* otherFileButton() const { return m_other; }

private:
    void acceptCurrent();

    QList<BackupCopy> m_copies;
    QString m_chosen;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_other = nullptr;
};
