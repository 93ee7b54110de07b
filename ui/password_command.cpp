#include "ui/password_command.h"

#include "ledger/app_state.h"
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
    QString oldPassword = p.toolkit.inputBox(QString::fromUtf8("请先输入旧密码："), QString::fromUtf8("旧密码"), true);
    QString newPassword = p.toolkit.inputBox(QString::fromUtf8("请在输入新密码。"), QString::fromUtf8("新密码"), true);
    BackUpLedgerFirst(p);
    const QString result = PasswordChange(p.state, p.engine, oldPassword, newPassword);
    p.state.changes.reset(); // the file was closed and opened again, or is closed now
    wipe(oldPassword);
    wipe(newPassword);
    p.toolkit.messageBox(result, kBoxPlain, QString());
}
