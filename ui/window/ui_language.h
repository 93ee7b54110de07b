#pragma once

// Which language the interface speaks, and where that comes from: the desktop's messages locale,
// or the choice made in 查看 → 语言 / Language, which takes effect at the next start.

#include <QByteArray>
#include <QString>

#include <optional>

enum class UiLanguage { Chinese, English };

// The first set of LC_ALL, LC_MESSAGES and LANG: en or en_* gives English, anything else
// (C, POSIX, C.UTF-8 and every other language) the Chinese interface. LANGUAGE is not read.
UiLanguage LanguageOfLocale(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang);
UiLanguage LanguageOfEnvironment();

// The user's settings file; it exists only once a language has been chosen in the menu, and the
// ledger never depends on it. Needs the application's name to be set.
QString LanguageSettingsFile();
std::optional<UiLanguage> ChosenLanguage(const QString& settingsFile);
bool SetChosenLanguage(UiLanguage language, const QString& settingsFile);
// The menu's choice when there is one, else the environment's. A settings file that is not a
// regular file of at most 64 KB is not read (nor followed, nor waited on) and counts as none.
UiLanguage LanguageForThisRun(const QString& settingsFile);
// Says on standard error, in one line and once a run, that the settings file was ignored; for
// after InstallUiLanguage, so the line is in the run's language.
void TellIgnoredSettings();

// Makes language the one every text is shown in from now on: the program's texts, Qt's own
// dialog texts and the default locale. Needs an application object. False when a translation
// could not be loaded (the texts then stay Chinese, the source language).
bool InstallUiLanguage(UiLanguage language);
UiLanguage CurrentUiLanguage();
