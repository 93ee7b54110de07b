#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of start-up and shutdown.

inline constexpr char kExitQuestionMenu[] = QT_TRANSLATE_NOOP("AppTexts", "请问您是否真的确定退出[Velmora]Orvandel？");
inline constexpr char kExitQuestionClose[] = QT_TRANSLATE_NOOP("AppTexts", "请问您是否真的确定退出[Velmora]Orvandel");

// A text above in the interface's language; the constants stay the Chinese source texts.
inline QString AppText(const char* source) {
    return QCoreApplication::translate("AppTexts", source);
}
