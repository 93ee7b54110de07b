#include "ui/window/ui_language.h"

#include "platform/toolkit/toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

namespace {

const char kLanguageKey[] = "interface/language";
const char kEnglishValue[] = "en";
const char kChineseValue[] = "zh_CN";

UiLanguage g_current = UiLanguage::Chinese;

bool isEnglish(const QByteArray& locale) {
    if (!locale.startsWith("en"))
        return false;
    return locale.size() == 2 || locale.at(2) == '_' || locale.at(2) == '.' || locale.at(2) == '@';
}

} // namespace

UiLanguage LanguageOfLocale(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang) {
    for (const QByteArray* value : {&lcAll, &lcMessages, &lang}) {
        if (!value->isEmpty())
            return isEnglish(*value) ? UiLanguage::English : UiLanguage::Chinese;
    }
    return UiLanguage::Chinese;
}

UiLanguage LanguageOfEnvironment() {
    return LanguageOfLocale(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"));
}

QString LanguageSettingsFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("orvandel.ini"));
}

std::optional<UiLanguage> ChosenLanguage(const QString& settingsFile) {
    if (!QFileInfo::exists(settingsFile))
        return std::nullopt;
    const QString value = QSettings(settingsFile, QSettings::IniFormat).value(QLatin1String(kLanguageKey)).toString();
    if (value == QLatin1String(kEnglishValue))
        return UiLanguage::English;
    if (value == QLatin1String(kChineseValue))
        return UiLanguage::Chinese;
    return std::nullopt;
}

bool SetChosenLanguage(UiLanguage language, const QString& settingsFile) {
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QLatin1String(kLanguageKey),
                      QLatin1String(language == UiLanguage::English ? kEnglishValue : kChineseValue));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

UiLanguage LanguageForThisRun(const QString& settingsFile) {
    return ChosenLanguage(settingsFile).value_or(LanguageOfEnvironment());
}

bool InstallUiLanguage(UiLanguage language) {
    // Live as long as the application: a translator must outlast every text it gave.
    static QTranslator programTexts;
    QCoreApplication::removeTranslator(&programTexts);
    g_current = language;
    const bool qtTexts = InstallQtTexts(language == UiLanguage::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                        : QLocale(QLocale::Chinese, QLocale::China));
    if (language == UiLanguage::Chinese)
        return qtTexts; // the source texts are the Chinese ones
    return programTexts.load(QStringLiteral(":/i18n/orvandel_en.qm")) &&
           QCoreApplication::installTranslator(&programTexts) && qtTexts;
}

UiLanguage CurrentUiLanguage() {
    return g_current;
}
