#pragma once

#include <QString>
#include <QStringList>

class Ledger;

// The copies a restore kept of the ledgers it replaced (backup/…-before-restore.edb) are the
// user's and never deleted, yet no file beside a protected ledger may open without its current
// password. So when the protection changes they are sealed again under it: each one opened with
// the password it has, copied under a temporary name beside it, sealed there, synced, and renamed
// over it; its entries and its name stay. A kill at any moment leaves the copy as it was or as
// it is meant to be; the temporary file is removed by the next open.

// What became of the kept copies; paths as they lie in the backup folder.
struct KeptCopiesSealing {
    QStringList sealed;  // now under the ledger's new password (in the clear when it was removed)
    QStringList unknown; // under a password the program was not told: left exactly as they were
    QStringList failed;  // could not be sealed again (disk full, unreadable): left as they were
    bool passwordRemoved = false;
    bool anything() const { return !sealed.isEmpty() || !unknown.isEmpty() || !failed.isEmpty(); }
};

// After the ledger's password changed from oldPassword to newPassword: the kept copies in the
// clear or under the old password follow the ledger. When the password was removed, a copy under
// the old password is stored in the clear as the ledger now is (kept under a password the user
// has just given up it could become unreadable for good); a copy in the clear stays so. A copy
// that already opens with the new password is left as it is.
KeptCopiesSealing SealKeptCopiesAfterPasswordChange(Ledger& ledger, const QString& oldPassword,
                                                    const QString& newPassword);

// At an open for writing, with the password the ledger opened with: a kept copy found in the
// clear beside a protected ledger is sealed under that password. Nothing is shown; a copy that
// cannot be sealed now is tried again at the next open.
void SealKeptCopiesInClear(Ledger& ledger, const QString& password);
