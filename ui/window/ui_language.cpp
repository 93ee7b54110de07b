#include "ui/window/ui_language.h"

#include "platform/toolkit/toolkit.h"
#include "ledger/book/book.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char kLanguageSection[] = "interface";
const char kLanguageKey[] = "language";
const char kEnglishValue[] = "en";
const char kChineseValue[] = "zh_CN";
// Far above the few lines the program writes; a larger file is none of ours.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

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

namespace {

enum class SettingsRead { Missing, Read, Ignored };

// The settings file's bytes, only when it is a regular file of at most 64 KB. Whatever else is at
// its place (a link, a pipe, a folder, a huge file) is neither followed, nor waited on, nor read.
SettingsRead readSettingsFile(const QString& file, QByteArray& bytes) {
    const std::filesystem::path path(file.toStdU16String());
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, failure);
    if (status.type() == std::filesystem::file_type::not_found)
        return SettingsRead::Missing;
    if (failure || status.type() != std::filesystem::file_type::regular)
        return SettingsRead::Ignored;
#ifdef Q_OS_UNIX
    // Checked again on the file opened, in case another took its place meanwhile.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    QFile handle;
    if (fd < 0)
        return SettingsRead::Ignored;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kMaxSettingsBytes ||
        !handle.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return SettingsRead::Ignored;
    }
#else
    QFile handle(file);
    if (std::filesystem::file_size(path, failure) > std::uintmax_t(kMaxSettingsBytes) || failure ||
        !handle.open(QIODevice::ReadOnly))
        return SettingsRead::Ignored;
#endif
    bytes = handle.read(kMaxSettingsBytes + 1);
    return bytes.size() <= kMaxSettingsBytes ? SettingsRead::Read : SettingsRead::Ignored;
}

// The settings file found unreadable, to be told once in the run's language.
QString g_ignoredSettings;
bool g_ignoredTold = false;

// The settings as lines, our key found in its section, as the ini files the program writes.
struct SettingsLines {
    QList<QByteArray> lines;
    qsizetype section = -1; // the [interface] line
    qsizetype key = -1;     // its language line
};

SettingsLines parseSettings(const QByteArray& bytes) {
    SettingsLines out;
    out.lines = bytes.split('\n');
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast();
    bool inSection = false;
    for (qsizetype i = 0; i < out.lines.size(); ++i) {
        const QByteArray line = out.lines[i].trimmed();
        if (line.startsWith('[')) {
            inSection = line == QByteArray("[") + kLanguageSection + ']';
            if (inSection && out.section < 0)
                out.section = i;
        } else if (inSection && out.key < 0 && line.split('=').value(0).trimmed() == kLanguageKey) {
            out.key = i;
        }
    }
    return out;
}

QByteArray languageValue(const SettingsLines& settings) {
    if (settings.key < 0)
        return {};
    const QByteArray& line = settings.lines[settings.key];
    return line.mid(line.indexOf('=') + 1).trimmed();
}

} // namespace

std::optional<UiLanguage> ChosenLanguage(const QString& settingsFile) {
    QByteArray bytes;
    const SettingsRead read = readSettingsFile(settingsFile, bytes);
    if (read == SettingsRead::Ignored)
        g_ignoredSettings = settingsFile;
    if (read != SettingsRead::Read)
        return std::nullopt;
    const QByteArray value = languageValue(parseSettings(bytes));
    if (value == kEnglishValue)
        return UiLanguage::English;
    if (value == kChineseValue)
        return UiLanguage::Chinese;
    return std::nullopt;
}

// The other lines of a readable file stay; the file is written whole under a temporary name,
// readable by its owner only, and renamed over whatever was at its place (a link is replaced,
// never written through).
bool SetChosenLanguage(UiLanguage language, const QString& settingsFile) {
    QByteArray bytes;
    SettingsLines settings;
    if (readSettingsFile(settingsFile, bytes) == SettingsRead::Read)
        settings = parseSettings(bytes);
    const QByteArray line = QByteArray(kLanguageKey) + '=' + (language == UiLanguage::English ? kEnglishValue : kChineseValue);
    if (settings.key >= 0) {
        settings.lines[settings.key] = line;
    } else if (settings.section >= 0) {
        settings.lines.insert(settings.section + 1, line);
    } else {
        settings.lines << QByteArray("[") + kLanguageSection + ']' << line;
    }
    const QFileInfo info(settingsFile);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QString part = PartFileBeside(settingsFile);
    QFile file(part);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (written) {
        const QByteArray all = settings.lines.join('\n') + '\n';
        written = file.write(all) == all.size() && SyncToDisk(file);
        file.close();
        written = written && RenameOver(part, info.absoluteFilePath());
        if (!written)
            QFile::remove(part); // tidying only
    }
    return written;
}

void TellIgnoredSettings() {
    if (g_ignoredSettings.isEmpty() || g_ignoredTold)
        return;
    g_ignoredTold = true;
    const QString line = QCoreApplication::translate("UiLanguage",
                                                     "orvandel：设置文件“%1”不是不超过 64 KB 的普通文件，已忽略。")
                             .arg(QDir::toNativeSeparators(g_ignoredSettings));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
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
