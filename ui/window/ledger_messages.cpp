/*
 * Turns the ledger engine's statuses, password results, backup failures and restore failures into
 * translated messages for the user. EngineFailureMessage is the base: it tries the open-failure
 * texts first, then the write-failure texts, then a general write-failure text. The restore texts
 * reuse it and the backup reasons, nesting one message inside another. TellBackupFailuresOnce
 * installs the ledger's backup hooks; their failure hook shows a message only for the first
 * failure, through a flag shared by the hook.
 */
#include "ui/window/ledger_messages.h"

#include "platform/toolkit/toolkit.h"
#include "ui/window/ui_texts.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace {

// Cleans the path before showing it: redundant separators and "." or ".." parts go, then the
// platform's separators are used. For example, "C:/data/./book" is shown as "C:\data\book" on
// Windows.
QString displayPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// Why a ledger file could not be opened; empty for a status that is not about the open.
QString OpenFailureText(LedgerStatus status, const QString& file) {
    // Each text gets the already cleaned path as %1. The empty result for any other status is how
    // EngineFailureMessage tells that the status is not an open failure.
    switch (status) {
    case LedgerStatus::NotLedger:
        return QCoreApplication::translate("LedgerMessages",
                                           "无法打开账本文件“%1”：它不是本程序的账本文件。文件没有被改动。")
            .arg(file);
    case LedgerStatus::Damaged:
        return QCoreApplication::translate("LedgerMessages",
                                           "无法打开账本文件“%1”：文件已损坏。文件没有被改动，请用备份恢复。")
            .arg(file);
    case LedgerStatus::Tampered:
        return QCoreApplication::translate(
                   "LedgerMessages",
                   "无法打开账本文件“%1”：它在本程序之外被改动过（有记录被删除、回退或字段被改名）。"
                   "为安全起见没有打开，文件保持原样。请用备份恢复。")
            .arg(file);
    case LedgerStatus::TooNew:
        return QCoreApplication::translate(
                   "LedgerMessages", "无法打开账本文件“%1”：它由更新版本的程序创建，请升级本程序后再打开。")
            .arg(file);
    case LedgerStatus::InUse:
        return QCoreApplication::translate("LedgerMessages",
                                           "账本文件“%1”正被另一个运行中的本程序使用。请先关闭那个程序再试。")
            .arg(file);
    case LedgerStatus::CannotAccess:
        return QCoreApplication::translate(
                   "LedgerMessages", "无法创建或读取账本文件“%1”。请检查文件夹是否存在、是否有读写权限。")
            .arg(file);
    default:
        return QString();
    }
}

} // namespace

// Open failures are checked first, so NotLedger, Damaged and the rest never reach the general
// text. Example: Damaged returns the damaged-file text; DiskFull gets empty from OpenFailureText
// and then the disk-full text; Failed or Ok falls through to the general write-failure text.
QString EngineFailureMessage(LedgerStatus status, const QString& path) {
    const QString file = displayPath(path);
    if (const QString open = OpenFailureText(status, file); !open.isEmpty())
        return open;
    switch (status) {
    // The wrong-password text is shared UI text and carries no path.
    case LedgerStatus::WrongPassword:
        return UiText(kWrongPasswordMessage);
    case LedgerStatus::DiskFull:
        return QCoreApplication::translate("LedgerMessages",
                                           "磁盘空间已满，无法写入账本文件“%1”。本次操作没有保存。")
            .arg(file);
    case LedgerStatus::ReadOnly:
        return QCoreApplication::translate("LedgerMessages",
                                           "账本文件“%1”是只读的，无法写入。本次操作没有保存。")
            .arg(file);
    // This text has no %1, so the path is not used.
    case LedgerStatus::NotOpen:
        return QCoreApplication::translate("LedgerMessages",
                                           "当前没有打开的账本文件，本次操作没有保存。请重新启动程序。");
    case LedgerStatus::NoSuchEntry:
        return QCoreApplication::translate("LedgerMessages",
                                           "账本文件“%1”中找不到这条记录，本次操作没有保存。")
            .arg(file);
    case LedgerStatus::Unstorable:
        return UiText(kUnstorableMessage);
    case LedgerStatus::Replaced:
        return QCoreApplication::translate(
                   "LedgerMessages",
                   "账本文件“%1”已被另一个文件替换（例如同步工具带来了另一台电脑上的版本）。"
                   "为免覆盖它，本次操作没有写入任何内容。请重新运行。")
            .arg(file);
    case LedgerStatus::ChangedOutside:
        return QCoreApplication::translate("LedgerMessages",
                                           "账本文件“%1”在打开期间被其他程序改写。为免覆盖它，本次操作没有写入任何内容。"
                                           "请重新运行。")
            .arg(file);
    default: // Failed, Ok, and the open failures above
        break;
    }
    return QCoreApplication::translate("LedgerMessages", "写入账本文件“%1”失败，本次操作没有保存。")
        .arg(file);
}

// NewPasswordFails, and any value not named in the switch, fall through to the new-password-wrong
// text.
QString PasswordResultText(Ledger::PasswordResult result) {
    switch (result) {
    case Ledger::PasswordResult::Set:
        return UiText(kPasswordSet);
    case Ledger::PasswordResult::OldPasswordWrong:
        return UiText(kOldPasswordWrong);
    case Ledger::PasswordResult::CannotSet:
        return UiText(kCannotSetPassword);
    case Ledger::PasswordResult::NewPasswordFails:
        break;
    }
    return UiText(kNewPasswordWrong);
}

namespace {

// Gives only a reason fragment, which BackupFailureText and RestoreFailureText put inside
// parentheses. Only the folder reasons show the folder. WriteError and None share the general
// write-error reason.
QString BackupFailureReason(const BackupFailure& failure) {
    const QString folder = QDir::toNativeSeparators(failure.folder);
    switch (failure.why) {
    case BackupFailure::Why::FolderIsLink:
        return QCoreApplication::translate("LedgerMessages", "备份文件夹“%1”是一个链接，为安全起见不使用它")
            .arg(folder);
    case BackupFailure::Why::CannotMakeFolder:
        return QCoreApplication::translate("LedgerMessages", "无法创建备份文件夹“%1”").arg(folder);
    case BackupFailure::Why::FolderUnusable:
        return QCoreApplication::translate("LedgerMessages", "无法使用备份文件夹“%1”").arg(folder);
    case BackupFailure::Why::TooManyThisSecond:
        return QCoreApplication::translate("LedgerMessages", "同一时刻的备份过多");
    case BackupFailure::Why::DiskFull:
        return QCoreApplication::translate("LedgerMessages", "磁盘已满");
    case BackupFailure::Why::FolderNotWritable:
        return QCoreApplication::translate("LedgerMessages", "备份文件夹无法写入");
    case BackupFailure::Why::WriteError:
    case BackupFailure::Why::None:
        break;
    }
    return QCoreApplication::translate("LedgerMessages", "写入备份文件时出错");
}

} // namespace

QString BackupFailureText(const BackupFailure& failure) {
    return QCoreApplication::translate("LedgerMessages", "无法创建账本备份（%1）。这次修改之前没有留下备份。")
        .arg(BackupFailureReason(failure));
}

// Returns when the failure converts to false or a message was already shown for this backup
// record. Otherwise it sets the flag before showing the box, so only the first failure is shown.
void TellBackupFailure(LedgerBackup& backup, WindowToolkit& toolkit, const BackupFailure& failure) {
    if (!failure || backup.failureShown)
        return;
    backup.failureShown = true;
    toolkit.messageBox(ShownText::fromTranslated(BackupFailureText(failure)), kBoxPlain, {});
}

void TellBackupFailuresOnce(Ledger& ledger, WindowToolkit& toolkit) {
    // The record is owned through the failure hook's copy of the shared pointer, so it lives as
    // long as the hooks do. Each call starts a fresh record, so a new call can show one message
    // again. The toolkit is captured by reference and must outlive the hooks; it also supplies the
    // backup's current date and time.
    auto run = std::make_shared<LedgerBackup>();
    ledger.setBackupHooks({[&toolkit] { return toolkit.currentDateTime(); },
                           [&toolkit, run](const BackupFailure& failure) { TellBackupFailure(*run, toolkit, failure); }});
}

namespace {

// The copy chosen would not open.
QString copyOpenFailure(LedgerStatus status, const QString& copy) {
    // Unlike displayPath, the copy's path is not cleaned, only given native separators.
    const QString file = QDir::toNativeSeparators(copy);
    switch (status) {
    case LedgerStatus::WrongPassword:
        return QCoreApplication::translate("LedgerMessages", "密码不正确，无法打开“%1”。账本没有改动。")
            .arg(file);
    case LedgerStatus::NotLedger:
        return QCoreApplication::translate("LedgerMessages",
                                           "“%1”不是本程序的账本文件，无法恢复。账本没有改动。")
            .arg(file);
    case LedgerStatus::Damaged:
        return QCoreApplication::translate("LedgerMessages", "“%1”已损坏，无法恢复。账本没有改动。")
            .arg(file);
    // Other statuses reuse the engine's text and add the note that the ledger is unchanged. For
    // example, InUse gives the in-use text followed by that note.
    default:
        return QCoreApplication::translate("LedgerMessages", "%1账本没有改动。")
            .arg(EngineFailureMessage(status, copy));
    }
}

// The restored ledger would not open: what became of the one it replaced.
QString notOpenedText(const RestoreFailure& failure) {
    // The reason describes the ledger's path, not the copy's; it is nested inside the chosen text.
    const QString why = EngineFailureMessage(failure.status, failure.ledger);
    // The old ledger could not be put back: the text says where it lies (otherPath) and which name
    // (the ledger path) to rename it to.
    if (failure.why == RestoreFailure::Why::OldNotBack)
        return QCoreApplication::translate(
                   "LedgerMessages",
                   "恢复后的账本无法打开（%1），原来的账本也没能换回。原来的账本保存在“%2”，"
                   "请退出程序后把它改名为“%3”。")
            .arg(why, QDir::toNativeSeparators(failure.otherPath), QDir::toNativeSeparators(failure.ledger));
    if (failure.why == RestoreFailure::Why::OldWontOpen)
        return QCoreApplication::translate(
                   "LedgerMessages",
                   "恢复后的账本无法打开（%1）。原来的账本已换回，但现在无法打开，请重新启动程序。")
            .arg(why);
    // Reached for RestoredWontOpen: the old ledger was put back and the restored one was not kept.
    return QCoreApplication::translate("LedgerMessages", "恢复后的账本无法打开（%1），已换回原来的账本。")
        .arg(why);
}

} // namespace

// Chooses the text by failure.why; None gives an empty string.
QString RestoreFailureText(const RestoreFailure& failure) {
    const QString copy = QDir::toNativeSeparators(failure.copy);
    switch (failure.why) {
    case RestoreFailure::Why::IsCurrentLedger:
        return QCoreApplication::translate("LedgerMessages", "“%1”就是当前正在使用的账本，不需要恢复。")
            .arg(copy);
    case RestoreFailure::Why::CopyMissing:
        return QCoreApplication::translate("LedgerMessages", "找不到文件“%1”。账本没有改动。").arg(copy);
    case RestoreFailure::Why::CopyWontOpen:
        return copyOpenFailure(failure.status, failure.copy);
    case RestoreFailure::Why::CopyDamaged:
        return QCoreApplication::translate("LedgerMessages", "“%1”已损坏，无法恢复。账本没有改动。")
            .arg(copy);
    case RestoreFailure::Why::CopyNotTaken:
        // The nested engine message names otherPath, the file that the copy could not be written
        // to, not the copy itself.
        return QCoreApplication::translate("LedgerMessages", "无法复制“%1”（%2）。账本没有改动。")
            .arg(copy, EngineFailureMessage(failure.status, failure.otherPath));
    case RestoreFailure::Why::CurrentNotKept:
        // When a backup failure is recorded, its reason is shown. Otherwise the engine's message
        // for otherPath is shown.
        return QCoreApplication::translate("LedgerMessages",
                                           "无法先备份当前账本（%1），恢复没有进行。账本没有改动。")
            .arg(failure.backup ? BackupFailureReason(failure.backup)
                                : EngineFailureMessage(failure.status, failure.otherPath));
    case RestoreFailure::Why::NotReplaced:
        return QCoreApplication::translate("LedgerMessages", "无法用备份替换账本文件“%1”。账本没有改动。")
            .arg(QDir::toNativeSeparators(failure.ledger));
    case RestoreFailure::Why::RestoredWontOpen:
    case RestoreFailure::Why::OldNotBack:
    case RestoreFailure::Why::OldWontOpen:
        return notOpenedText(failure);
    case RestoreFailure::Why::None:
        break;
    }
    return QString();
}
