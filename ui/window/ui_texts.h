#pragma once

#include "platform/toolkit/toolkit.h"

#include <QCoreApplication>
#include <QString>

// The windows' own texts that more than one routine shows, kept here so no routine includes
// another one for a word.

inline constexpr char kWindowCaption[] = "[Velmora]Orvandel";
// The title of every question that asks before something is changed or ended.
inline constexpr char kConfirmTitle[] = QT_TRANSLATE_NOOP("UiTexts", "[Velmora]提醒您：");
inline constexpr char kDeleteQuestion[] = QT_TRANSLATE_NOOP("UiTexts", "请问您是否真的确定删除此项目并无法恢复本数据吗？");
inline constexpr char kExportClearQuestion[] =
    QT_TRANSLATE_NOOP("UiTexts", "账本设有密码，但导出的文件不加密，任何拿到文件的人都能看到其中的账目。确定要导出吗？");

// What a password change came to, and the start-up's wrong password.
inline constexpr char kOldPasswordWrong[] = QT_TRANSLATE_NOOP("UiTexts", "旧密码不正确。");
inline constexpr char kCannotSetPassword[] = QT_TRANSLATE_NOOP("UiTexts", "无法设置新密码。");
inline constexpr char kNewPasswordWrong[] = QT_TRANSLATE_NOOP("UiTexts", "新密码不正确。");
inline constexpr char kPasswordSet[] = QT_TRANSLATE_NOOP("UiTexts", "成功设置。");
inline constexpr char kWrongPasswordMessage[] = QT_TRANSLATE_NOOP("UiTexts", "密码错误。");

// A text the ledger file cannot hold as it stands (a lone surrogate): nothing is saved.
inline constexpr char kUnstorableMessage[] = QT_TRANSLATE_NOOP("UiTexts", "输入的内容中含有无法保存的字符，请删除后再试。本次操作没有保存。");

// The line under the tabs that opens the help page, and the page the small browser shows.
inline constexpr char kFooterNotice[] = QT_TRANSLATE_NOOP("UiTexts", "点击这里查看 [Velmora]Orvandel 使用帮助与常见问题");
inline constexpr char kWebViewPageAddress[] = "qrc:/pages/webview.html";

// A text above in the interface's language; the constants stay the Chinese source texts.
inline QString UiText(const char* source) {
    return QCoreApplication::translate("UiTexts", source);
}
// The same, for a message box.
inline ShownText UiShown(const char* source) {
    return ShownText::fromTranslated(UiText(source));
}
