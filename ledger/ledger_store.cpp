#include "ledger/ledger_store.h"

#include "ledger/app_state.h"
#include "ledger/ledger_backup.h"
#include "platform/record_file_engine.h"
#include "platform/window_toolkit.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char kOfferPrompt[] = "请输入数据库密码，不设置为空";
const char kOfferTitle[] = "是否需要设置密码？";
const char kPasswordPrompt[] = "[Tazrin]提醒您：数据库已加密，请输入正确密码。";
const char kPasswordTitle[] = "请输入密码：";
const char kFormatMoveText[] = "正在将账本升级到新的文件格式，请稍候…";

QString displayPath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// Shows a result text in a plain box with OK only and the toolkit's default title.
void tell(WindowToolkit& toolkit, const QString& text) {
    toolkit.messageBox(text, kBoxPlain, QString());
}

bool failStart(WindowToolkit& toolkit, const QString& text) {
    tell(toolkit, text);
    toolkit.endProgram(0);
    return false;
}

// A protected ledger's move seals every record anew, seconds for a large one: the window shows how
// far it has come. Should it fail, the old format keeps working and the move is tried next start.
void moveFormatOn(RecordFileEngine& engine, WindowToolkit& toolkit) {
    const QString text = QString::fromUtf8(kFormatMoveText);
    engine.upgradeFormat([&](qint64 done, qint64 total) { toolkit.showProgress(text, done, total); });
    toolkit.showProgress(text, 0, 0);
}

} // namespace

QString ledgerPath(const AppState& state) {
    return state.dataDirectory + state.fileName;
}

bool OpenLedger(AppState& state, RecordFileEngine& engine, WindowToolkit& toolkit,
                const QString& runDirectory) {
    const QChar separator = QDir::separator();
    state.dataDirectory = QDir::toNativeSeparators(runDirectory);
    if (!state.dataDirectory.endsWith(separator))
        state.dataDirectory += separator;
    state.fileName = separator + QStringLiteral("date") + separator + QStringLiteral("savedat.edb");
    const QString path = ledgerPath(state);

    if (engine.findFile(path).isEmpty()) {
        // A fresh install has no date folder yet; without it the first start could never succeed.
        // The folder holds private records: readable by the owner only.
        MakePrivateFolder(QFileInfo(path).absolutePath());
        if (!engine.createFile(path, LedgerFields()))
            return failStart(toolkit, EngineFailureMessage(engine, path));
        // Cancel here means no password, as an empty text does.
        state.ledgerPassword =
            toolkit.inputBox(QString::fromUtf8(kOfferPrompt), QString::fromUtf8(kOfferTitle), false)
                .value_or(QString());
        if (!state.ledgerPassword.isEmpty()) {
            const QString result = PasswordChange(state, engine, QString(), state.ledgerPassword);
            // Copies left by an earlier ledger of this name must not stay readable without it.
            if (result == QString::fromUtf8(kPasswordSet))
                RenewBackupsAfterProtectionChange(state.backup, engine, toolkit, toolkit.currentDateTime());
            tell(toolkit, result);
        }
    }

    // A first password set just now left the file open; the test below reads the file itself.
    engine.closeCurrentFile();
    if (engine.isProtected(path))
        state.ledgerPassword =
            toolkit.inputBox(QString::fromUtf8(kPasswordPrompt), QString::fromUtf8(kPasswordTitle), true)
                .value_or(QString());

    if (!engine.openFile(path, state.ledgerPassword))
        return failStart(toolkit, EngineFailureMessage(engine, path));
    // A ledger of an older format moves to today's once, after a copy as it was.
    if (engine.formatUpgradeDue()) {
        BackupBeforeFirstChange(state.backup, engine, toolkit, toolkit.currentDateTime());
        moveFormatOn(engine, toolkit);
    }
    // A run killed during a restore, a backup or a protection change finishes here.
    TidyLedgerFolder(engine);
    return true;
}

QString PasswordChange(const AppState& state, RecordFileEngine& engine, const QString& oldPassword,
                       const QString& newPassword) {
    const QString path = ledgerPath(state);
    // The old password is checked before anything is closed, so a mistyped one leaves the
    // ledger open and every later entry still reaches the file.
    if (engine.isOpen() && QFileInfo(engine.currentPath()) == QFileInfo(path)) {
        if (!engine.verifyPassword(oldPassword))
            return QString::fromUtf8(kOldPasswordWrong);
    } else {
        engine.closeCurrentFile();
        if (!engine.openFile(path, oldPassword))
            return QString::fromUtf8(kOldPasswordWrong);
    }
    if (!engine.setPassword(newPassword))
        return QString::fromUtf8(kCannotSetPassword);
    // Read back from the disk: the file must open with the new password's key.
    if (!engine.reopenFile())
        return QString::fromUtf8(kNewPasswordWrong);
    return QString::fromUtf8(kPasswordSet);
}

QString EngineFailureMessage(const RecordFileEngine& engine, const QString& path) {
    const QString file = displayPath(path);
    switch (engine.lastError()) {
    case EngineError::WrongPassword:
        return QString::fromUtf8(kWrongPasswordMessage);
    case EngineError::NotLedger:
        return QString::fromUtf8("无法打开账本文件“%1”：它不是本程序的账本文件。文件没有被改动。").arg(file);
    case EngineError::Damaged:
        return QString::fromUtf8("无法打开账本文件“%1”：文件已损坏。文件没有被改动，请用备份恢复。")
            .arg(file);
    case EngineError::Tampered:
        return QString::fromUtf8("无法打开账本文件“%1”：它在本程序之外被改动过（有记录被删除、回退或字段被改名）。"
                                 "为安全起见没有打开，文件保持原样。请用备份恢复。")
            .arg(file);
    case EngineError::TooNew:
        return QString::fromUtf8("无法打开账本文件“%1”：它由更新版本的程序创建，请升级本程序后再打开。")
            .arg(file);
    case EngineError::InUse:
        return QString::fromUtf8("账本文件“%1”正被另一个运行中的本程序使用。请先关闭那个程序再试。")
            .arg(file);
    case EngineError::CannotAccess:
        return QString::fromUtf8("无法创建或读取账本文件“%1”。请检查文件夹是否存在、是否有读写权限。")
            .arg(file);
    case EngineError::DiskFull:
        return QString::fromUtf8("磁盘空间已满，无法写入账本文件“%1”。本次操作没有保存。").arg(file);
    case EngineError::ReadOnly:
        return QString::fromUtf8("账本文件“%1”是只读的，无法写入。本次操作没有保存。").arg(file);
    case EngineError::NoFileOpen:
        return QString::fromUtf8("当前没有打开的账本文件，本次操作没有保存。请重新启动程序。");
    case EngineError::NoSuchRecord:
        return QString::fromUtf8("账本文件“%1”中找不到这条记录，本次操作没有保存。").arg(file);
    case EngineError::WriteFailed:
    case EngineError::None:
        break;
    }
    return QString::fromUtf8("写入账本文件“%1”失败，本次操作没有保存。").arg(file);
}
