#include "ui/password_settings.h"

#include "ledger/app_state.h"
#include "ledger/ledger.h"
#include "ledger/ledger_opening.h"
#include "platform/window_toolkit.h"
#include "ui/ledger_messages.h"

#include <QCoreApplication>

namespace {

void wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

} // namespace

void PasswordSettings(AppState& state, Ledger& ledger, WindowToolkit& toolkit) {
    // 取消 at any box ends the command with nothing changed and nothing said; only an empty
    // text confirmed with 确定 means "no password".
    std::optional<QString> oldPassword =
        toolkit.inputBox(QCoreApplication::translate("PasswordSettings", "请先输入旧密码："),
                         QCoreApplication::translate("PasswordSettings", "旧密码"), true);
    if (!oldPassword)
        return;
    std::optional<QString> newPassword =
        toolkit.inputBox(QCoreApplication::translate("PasswordSettings", "请在输入新密码。"),
                         QCoreApplication::translate("PasswordSettings", "新密码"), true);
    if (!newPassword) {
        wipe(*oldPassword);
        return;
    }
    // A typo in a masked box would lock the ledger under a password nobody meant, so the new
    // one is typed twice and a mismatch changes nothing.
    std::optional<QString> repeated =
        toolkit.inputBox(QCoreApplication::translate("PasswordSettings", "请再次输入新密码。"),
                         QCoreApplication::translate("PasswordSettings", "新密码"), true);
    const bool confirmed = repeated && *repeated == *newPassword;
    if (repeated)
        wipe(*repeated);
    if (!confirmed) {
        wipe(*oldPassword);
        wipe(*newPassword);
        if (repeated)
            toolkit.messageBox(
                ShownText::fromTranslated(QCoreApplication::translate("PasswordSettings",
                                                                      "两次输入的新密码不一致，密码没有改变。")),
                kBoxPlain, {});
        return;
    }
    // The ledger tells its listeners a reset: the file was opened again, or is closed now.
    const Ledger::PasswordResult result =
        PasswordChange(ledger, ledgerPath(state), *oldPassword, *newPassword);
    wipe(*oldPassword);
    wipe(*newPassword);
    toolkit.messageBox(ShownText::fromTranslated(PasswordResultText(result)), kBoxPlain, {});
}
