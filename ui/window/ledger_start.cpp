#include "ui/window/ledger_start.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/ledger_messages.h"

#include <QCoreApplication>
#include <QDir>

namespace {

const char kOfferPrompt[] = QT_TRANSLATE_NOOP("LedgerStart", "请输入数据库密码，不设置为空");
const char kOfferTitle[] = QT_TRANSLATE_NOOP("LedgerStart", "是否需要设置密码？");
const char kPasswordPrompt[] =
    QT_TRANSLATE_NOOP("LedgerStart", "[Tazrin]提醒您：数据库已加密，请输入正确密码。");
const char kPasswordTitle[] = QT_TRANSLATE_NOOP("LedgerStart", "请输入密码：");
const char kFormatMoveText[] = QT_TRANSLATE_NOOP("LedgerStart", "正在将账本升级到新的文件格式，请稍候…");

// Shows a result text in a plain box with OK only and the toolkit's default title.
void tell(WindowToolkit& toolkit, const QString& text) {
    toolkit.messageBox(ShownText::fromTranslated(text), kBoxPlain, {});
}

bool failStart(WindowToolkit& toolkit, const QString& text) {
    tell(toolkit, text);
    toolkit.endProgram(0);
    return false;
}

// A new ledger: made, then the offer of a password. False after telling why it cannot be made.
bool createLedger(AppState& state, Ledger& ledger, WindowToolkit& toolkit, const QString& path) {
    if (const LedgerStatus status = CreateLedgerFile(ledger, path); status != LedgerStatus::Ok)
        return failStart(toolkit, EngineFailureMessage(status, path));
    // Cancel here means no password, as an empty text does.
    state.ledgerPassword = toolkit
                               .inputBox(QCoreApplication::translate("LedgerStart", kOfferPrompt),
                                         QCoreApplication::translate("LedgerStart", kOfferTitle), false)
                               .value_or(QString());
    if (!state.ledgerPassword.isEmpty()) {
        // Copies left by an earlier ledger of this name must not stay readable without it: the
        // ledger renews them under the password.
        const Ledger::PasswordResult result = ProtectNewLedger(ledger, state.ledgerPassword);
        tell(toolkit, PasswordResultText(result));
    }
    return true;
}

} // namespace

bool OpenLedger(AppState& state, Ledger& ledger, WindowToolkit& toolkit, const QString& runDirectory) {
    const QChar separator = QDir::separator();
    state.dataDirectory = QDir::toNativeSeparators(runDirectory);
    if (!state.dataDirectory.endsWith(separator))
        state.dataDirectory += separator;
    state.fileName = separator + QStringLiteral("date") + separator + QStringLiteral("savedat.edb");
    const QString path = ledgerPath(state);

    if (!Ledger::exists(path) && !createLedger(state, ledger, toolkit, path))
        return false;
    // A first password set just now left the file open; the test below reads the file itself.
    ledger.close();
    if (Ledger::isProtected(path))
        state.ledgerPassword = toolkit
                                   .inputBox(QCoreApplication::translate("LedgerStart", kPasswordPrompt),
                                             QCoreApplication::translate("LedgerStart", kPasswordTitle), true)
                                   .value_or(QString());

    // A ledger of an older format moves on after a copy as it was; the window shows how far it has
    // come. Should the move fail, the old format keeps working and it is tried next start.
    const QString moving = QCoreApplication::translate("LedgerStart", kFormatMoveText);
    const OpenSteps steps{[&](qint64 done, qint64 total) { toolkit.showProgress(moving, done, total); }};
    if (const LedgerStatus status =
            OpenLedgerFile(ledger, path, state.ledgerPassword, OpenFor::Writing, steps);
        status != LedgerStatus::Ok)
        return failStart(toolkit, EngineFailureMessage(status, path));
    return true;
}
