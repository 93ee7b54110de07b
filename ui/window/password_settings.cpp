#include "ui/window/password_settings.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/ledger_messages.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void wipe(QString& secret) {
    secret.fill(QChar(0));
    secret.clear();
}

QString listed(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths)
        shown.append(QDir::toNativeSeparators(path));
    return shown.join(QLatin1Char('\n'));
}

// What became of the copies restores kept, said after the result; empty when there were none to
// change. Each copy left as it was is named once.
QString keptCopiesText(const KeptCopiesSealing& kept) {
    QStringList parts;
    const int sealed = int(kept.sealed.size());
    if (sealed > 0)
        parts.append(kept.passwordRemoved
                         ? QCoreApplication::translate("PasswordSettings",
                                                       "恢复前保留的 %n 个账本副本已和账本一样取消了密码。",
                                                       nullptr, sealed)
                         : QCoreApplication::translate("PasswordSettings",
                                                       "恢复前保留的 %n 个账本副本已改用新密码加密。", nullptr,
                                                       sealed));
    if (!kept.unknown.isEmpty())
        parts.append(QCoreApplication::translate("PasswordSettings",
                                                 "以下恢复前保留的账本副本用的不是旧密码，没有改动，"
                                                 "仍要用它自己的密码打开：\n%1")
                         .arg(listed(kept.unknown)));
    if (!kept.failed.isEmpty())
        parts.append(QCoreApplication::translate("PasswordSettings",
                                                 "以下恢复前保留的账本副本未能随账本改变密码，仍是原样，"
                                                 "没有删除：\n%1")
                         .arg(listed(kept.failed)));
    return parts.join(QStringLiteral("\n\n"));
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
    KeptCopiesSealing kept;
    const Ledger::PasswordResult result =
        PasswordChange(ledger, ledgerPath(state), *oldPassword, *newPassword, &kept);
    wipe(*oldPassword);
    wipe(*newPassword);
    toolkit.messageBox(ShownText::fromTranslated(PasswordResultText(result)), kBoxPlain, {});
    if (kept.anything())
        toolkit.messageBox(ShownText::fromTranslated(keptCopiesText(kept)), kBoxPlain, {});
}
