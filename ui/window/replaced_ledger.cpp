/*
 * Turns a ledger file that was replaced or written by another program into one question for the
 * user. OfferNewLedgerVersion takes the ledger's refused change, forgets it there, and explains
 * what happened and where the program's own copy went. If the user agrees, it asks for the new
 * file's password, reopens the ledger for writing, carries the change in and reports the result.
 * TellChangeFailure routes a failed change to this offer, and CheckLedgerFileOnFocus does the same
 * when the file check fails on focus.
 */
#include "ui/window/replaced_ledger.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/ledger_messages.h"
#include "ui/window/program.h"
#include "ui/window/ui_texts.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// True when the refused change added entries or changed an existing one; this picks the longer
// wordings.
bool carriesSomething(const RefusedChange& change) {
    return !change.added.isEmpty() || !change.changedFrom.isEmpty();
}

// What happened, where the program's own version is, and the question.
QString offerText(const RefusedChange& change, const QString& ledger) {
    // Only ChangedOutside gets the "rewritten by another program" wording; any other status is
    // told as a replaced file.
    QString text = change.status == LedgerStatus::ChangedOutside
                       ? QCoreApplication::translate("ReplacedLedger", "账本文件“%1”已被其他程序改写。").arg(shown(ledger))
                       : QCoreApplication::translate("ReplacedLedger", "账本文件“%1”已被另一个文件替换（例如同步工具带来了另一台电脑上的版本）。")
                             .arg(shown(ledger));
    text += QCoreApplication::translate("ReplacedLedger", "为免覆盖别人的内容，本程序没有往里写入任何东西。");
    // An empty copyPath means the program's own version could not be saved elsewhere.
    if (change.copyPath.isEmpty())
        text += carriesSomething(change) || change.setupOrPassword ? QCoreApplication::translate("ReplacedLedger", "本程序中的账本没能另存，刚才的更改没有保存。")
                                                                   : QCoreApplication::translate("ReplacedLedger", "本程序中的账本没能另存。");
    else
        text += (carriesSomething(change) || change.setupOrPassword ? QCoreApplication::translate("ReplacedLedger", "本程序中的账本连同刚才的更改已另存为“%1”。")
                                                                    : QCoreApplication::translate("ReplacedLedger", "本程序中的账本已另存为“%1”。"))
                    .arg(shown(change.copyPath));
    // Setup or password changes are named separately, and only when a copy exists to hold them.
    if (change.setupOrPassword && !change.copyPath.isEmpty())
        text += QCoreApplication::translate("ReplacedLedger", "分类、规则、预算、定期记账或密码的更改只保存在这份副本中。");
    text += QStringLiteral("\n\n");
    text += carriesSomething(change)
                ? QCoreApplication::translate("ReplacedLedger", "要打开新的账本文件，并把刚才的更改加进去吗？打开前会先备份它。修改和删除只用于五项内容"
                     "完全相同的记录，其余的只保存在副本中。")
                : QCoreApplication::translate("ReplacedLedger", "要打开新的账本文件吗？打开前会先备份它。");
    text += QCoreApplication::translate("ReplacedLedger", "选择“取消”则保持现状，之后的每次更改也都只另存为副本。");
    return text;
}

// The new version's password: asked until it opens the file; nothing when the user cancels or
// the file cannot be opened (told).
std::optional<QString> newVersionPassword(Program& p, const QString& path) {
    // An unprotected file needs no question and gets an empty password.
    if (!Ledger::isProtected(path))
        return QString();
    for (;;) {
        const std::optional<QString> typed =
            p.toolkit.inputBox(QCoreApplication::translate("ReplacedLedger", "新的账本文件设有密码，请输入它的密码："), QCoreApplication::translate("ReplacedLedger", "请输入密码："), true);
        if (!typed)
            return std::nullopt;
        // A separate Ledger tries each typed password, so the program's own ledger is not reopened
        // until one works.
        Ledger probe;
        const LedgerStatus status = probe.open(path, *typed);
        if (status == LedgerStatus::Ok)
            return typed;
        p.toolkit.messageBox(ShownText::fromTranslated(EngineFailureMessage(status, path)), kBoxPlain, {});
        // A wrong password asks again; any other status ends the asking after its message.
        if (status != LedgerStatus::WrongPassword)
            return std::nullopt;
    }
}

QString carriedText(const CarriedChange& carried, const RefusedChange& change, const QString& ledger) {
    // A failed open reports the failure, then where the program's version was kept, if it was.
    if (carried.status != LedgerStatus::Ok)
        return EngineFailureMessage(carried.status, ledger) +
               (change.copyPath.isEmpty() ? QString() : QCoreApplication::translate("ReplacedLedger", "本程序中的账本保存在“%1”。").arg(shown(change.copyPath)));
    QString text = QCoreApplication::translate("ReplacedLedger", "已打开新的账本文件。");
    if (carried.added > 0)
        text += QCoreApplication::translate("ReplacedLedger", "加入了 %1 条账目。").arg(carried.added);
    // The same count is worded as modified or deleted, depending on change.modifiedTo.
    if (carried.changed > 0)
        text += (change.modifiedTo ? QCoreApplication::translate("ReplacedLedger", "修改了 %1 条账目。") : QCoreApplication::translate("ReplacedLedger", "删除了 %1 条账目。")).arg(carried.changed);
    if (carried.leftInCopy > 0)
        text += QCoreApplication::translate("ReplacedLedger", "%1 条更改在新的账本中找不到五项内容完全相同的记录，只保存在“%2”中。")
                    .arg(carried.leftInCopy)
                    .arg(shown(change.copyPath));
    return text;
}

} // namespace

void OfferNewLedgerVersion(Program& p) {
    if (!p.ledger.refusedChange())
        return;
    // Copied, then forgotten in the ledger, so each refused change is offered only once; a later
    // call finds none and returns.
    const RefusedChange change = *p.ledger.refusedChange();
    p.ledger.forgetRefusedChange();
    const QString path = ledgerPath(p.state);
    if (p.toolkit.messageBox(ShownText::fromTranslated(offerText(change, path)), kBoxOkCancelQuestion, UiShown(kConfirmTitle)) !=
        kButtonOk)
        return;
    const std::optional<QString> password = newVersionPassword(p, path);
    if (!password)
        return;
    const LedgerStatus opened = OpenLedgerFile(p.ledger, path, *password, OpenFor::Writing);
    // The password is kept only when the file actually opened with it.
    if (opened == LedgerStatus::Ok)
        p.state.ledgerPassword = *password;
    const CarriedChange carried =
        opened == LedgerStatus::Ok ? CarryIntoNewVersion(p.ledger, change) : CarriedChange{opened, 0, 0, 0};
    // The list is refilled whether or not the open succeeded.
    RefillLedgerList(p);
    p.toolkit.messageBox(ShownText::fromTranslated(carriedText(carried, change, path)), kBoxPlain, {});
}

void TellChangeFailure(Program& p, LedgerStatus status) {
    // The offer is made only when both hold: the status is one of the two file-replacement
    // statuses, and the ledger kept a refused change.
    if ((status == LedgerStatus::Replaced || status == LedgerStatus::ChangedOutside) && p.ledger.refusedChange())
        OfferNewLedgerVersion(p);
    else
        p.toolkit.messageBox(ShownText::fromTranslated(EngineFailureMessage(status, ledgerPath(p.state))), kBoxPlain, {});
}

void CheckLedgerFileOnFocus(Program& p) {
    // A message box of its own takes the focus and gives it back: one check at a time.
    static bool checking = false;
    if (checking || p.toolkit.hasEnded())
        return;
    checking = true;
    if (p.ledger.checkFile() != LedgerStatus::Ok)
        OfferNewLedgerVersion(p);
    checking = false;
}
