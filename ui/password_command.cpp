#include "ui/password_command.h"

#include "ledger/app_state.h"
#include "ledger/ledger_backup.h"
#include "ledger/ledger_store.h"
#include "platform/window_toolkit.h"
#include "ui/program.h"
#include "ui/record_commands.h"

namespace {

void wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

} // namespace

void PasswordSettings(Program& p) {
    // 取消 at either box ends the command with nothing changed and nothing said; only an empty
    // text confirmed with 确定 means "no password".
    std::optional<QString> oldPassword =
        p.toolkit.inputBox(QString::fromUtf8("请先输入旧密码："), QString::fromUtf8("旧密码"), true);
    if (!oldPassword)
        return;
    std::optional<QString> newPassword =
        p.toolkit.inputBox(QString::fromUtf8("请在输入新密码。"), QString::fromUtf8("新密码"), true);
    if (!newPassword) {
        wipe(*oldPassword);
        return;
    }
    BackUpLedgerFirst(p);
    const QString result = PasswordChange(p.state, p.engine, *oldPassword, *newPassword);
    p.state.changes.reset(); // the file was closed and opened again, or is closed now
    wipe(*oldPassword);
    wipe(*newPassword);
    // Copies taken before, in the clear or under the old password, give way to one fresh copy.
    if (result == QString::fromUtf8(kPasswordSet))
        RenewBackupsAfterProtectionChange(p.state.backup, p.engine, p.toolkit, p.toolkit.currentDateTime());
    p.toolkit.messageBox(result, kBoxPlain, QString());
}
