#include "ledger/password_settings.h"

#include "ledger/ledger.h"

#include "ledger/app_state.h"
#include "ledger/ledger_backup.h"
#include "ledger/ledger_store.h"
#include "ledger/ledger_texts.h"
#include "platform/window_toolkit.h"

namespace {

void wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

} // namespace

void PasswordSettings(AppState& state, Ledger& ledger, WindowToolkit& toolkit) {
    RecordFileEngine& engine = ledger.engine();
    // 取消 at any box ends the command with nothing changed and nothing said; only an empty
    // text confirmed with 确定 means "no password".
    std::optional<QString> oldPassword =
        toolkit.inputBox(QString::fromUtf8("请先输入旧密码："), QString::fromUtf8("旧密码"), true);
    if (!oldPassword)
        return;
    std::optional<QString> newPassword =
        toolkit.inputBox(QString::fromUtf8("请在输入新密码。"), QString::fromUtf8("新密码"), true);
    if (!newPassword) {
        wipe(*oldPassword);
        return;
    }
    // A typo in a masked box would lock the ledger under a password nobody meant, so the new
    // one is typed twice and a mismatch changes nothing.
    std::optional<QString> repeated =
        toolkit.inputBox(QString::fromUtf8("请再次输入新密码。"), QString::fromUtf8("新密码"), true);
    const bool confirmed = repeated && *repeated == *newPassword;
    if (repeated)
        wipe(*repeated);
    if (!confirmed) {
        wipe(*oldPassword);
        wipe(*newPassword);
        if (repeated)
            toolkit.messageBox(QString::fromUtf8("两次输入的新密码不一致，密码没有改变。"), kBoxPlain, QString());
        return;
    }
    BackupBeforeFirstChange(state.backup, engine, toolkit, toolkit.currentDateTime());
    const QString result = PasswordChange(state, engine, *oldPassword, *newPassword);
    ledger.announceReset(); // the file was closed and opened again, or is closed now
    wipe(*oldPassword);
    wipe(*newPassword);
    // Copies taken before, in the clear or under the old password, give way to one fresh copy.
    if (result == QString::fromUtf8(kPasswordSet))
        RenewBackupsAfterProtectionChange(state.backup, engine, toolkit, toolkit.currentDateTime());
    toolkit.messageBox(result, kBoxPlain, QString());
}
