#pragma once

// The real program started as a command, without a display, in a folder of the test's: its exit
// code and what it wrote.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// The locale a started program sees: the Chinese interface (C.UTF-8 is no English locale).
inline const QStringList kChineseLocale{QStringLiteral("LC_ALL=C.UTF-8")};

// Gives the program exactly the locale variables given ("NAME=value") and a settings folder of
// the test's, so its language is the test's choice: never the machine's locale, nor a language
// chosen in the menu on this machine.
inline void ChooseProgramLanguage(QProcessEnvironment& env, const QString& settingsFolder,
                                  const QStringList& localeVariables = kChineseLocale) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const QString& variable : localeVariables) {
        const qsizetype equals = variable.indexOf(u'=');
        env.insert(variable.left(equals), variable.mid(equals + 1));
    }
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder);
}

struct ProgramRun {
    int exitCode = -1; // -1: it did not start or did not end normally
    QString out;
    QString err;
};

inline ProgramRun RunProgramCommand(const QString& program, const QString& folder,
                                    const QStringList& arguments, const QByteArray& input = {},
                                    const QStringList& localeVariables = kChineseLocale) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display is needed at all
    ChooseProgramLanguage(env, QDir(folder).filePath(QStringLiteral("settings")), localeVariables);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ProgramRun result;
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
