#include "ui/window/language_choice.h"

#include "platform/toolkit/toolkit.h"
#include "ui/window/main_window.h"
#include "ui/window/program.h"
#include "ui/window/ui_language.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void chooseLanguage(Program& p, UiLanguage language) {
    const QString file = LanguageSettingsFile();
    if (!SetChosenLanguage(language, file)) {
        // The check goes back to what the next start will really use.
        p.window.showNextStartLanguage(LanguageForThisRun(file));
        p.toolkit.messageBox(ShownText::fromTranslated(QCoreApplication::translate("LanguageChoice",
                                                         "无法把界面语言保存到“%1”，下次启动时界面语言不变。")
                                 .arg(QDir::toNativeSeparators(file))),
                             kBoxPlain, {});
        return;
    }
    p.window.showNextStartLanguage(language);
    // This run keeps its language: every window already shows its texts.
    p.toolkit.messageBox(
        ShownText::fromTranslated(QCoreApplication::translate("LanguageChoice", "界面语言将在下次启动时更改。")),
        kBoxInformation, {});
}

} // namespace

void ChooseChineseInterface(Program& p) {
    chooseLanguage(p, UiLanguage::Chinese);
}

void ChooseEnglishInterface(Program& p) {
    chooseLanguage(p, UiLanguage::English);
}
