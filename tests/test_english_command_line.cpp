// Which language the program speaks, and the command line in English: the locale decides unless
// a language was chosen in the menu, and what is stored never changes with the language.
#include "ledger/exchange/csv_format.h"
#include "ledger/exchange/import_kinds.h"
#include "ledger/exchange/import_plan.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/setup/recurring_booking.h"
#include "tests/support/english_walk.h"
#include "tests/support/program_process.h"
#include "ui/window/ui_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Environment entries handed to the started program: an English locale, and the C locale, under
// which the language chosen from the locale is Chinese.
const QStringList kEnglishLang{QStringLiteral("LANG=en_US.UTF-8")};
const QStringList kCLang{QStringLiteral("LANG=C")};

// Gives an empty array when the file cannot be opened, so a file that does not exist compares
// equal to an empty one; the settings test relies on this for "other.ini" in rows without a link.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets or (for an empty value) unsets a variable for one test, and puts it back afterwards.
class ScopedVariable {
public:
    // Both the old value and whether the variable was set are kept, because qgetenv returns an
    // empty array for an unset variable and for one set to empty; an empty new value always
    // unsets, so no test can set a variable to the empty string.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_was(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name)) {
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }
    // Restores exactly what the constructor found; several objects in one scope are destroyed in
    // reverse order, each putting back its own variable.
    ~ScopedVariable() { m_wasSet ? qputenv(m_name, m_was) : qunsetenv(m_name); }

private:
    const char* m_name;
    QByteArray m_was;
    bool m_wasSet;
};

// Converts UTF-8 literals so Chinese kinds and reasons arrive intact; the fields go in the order
// date, kind, reason, amount, note.
LedgerEntry entry(const char* date, const char* kind, const char* reason, const char* amount,
                  const char* note) {
    return {QString::fromUtf8(date), QString::fromUtf8(kind), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString::fromUtf8(note)};
}

} // namespace

class EnglishCommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void languageOfTheLocale_data();
    void languageOfTheLocale();
    void chosenLanguageOverridesTheLocale();
    void helpAndErrorsFollowTheLanguage_data();
    void helpAndErrorsFollowTheLanguage();
    void programTakesTheChosenLanguage();
    void settingsReadOnlyFromAPlainSmallFile_data();
    void settingsReadOnlyFromAPlainSmallFile();
    void programIgnoresWhatIsNoSettingsFile_data();
    void programIgnoresWhatIsNoSettingsFile();
    void dryRunInEnglishStoresChinese();
    void exportIsTheSameInEveryLanguage();
    void ledgerTextsInEnglish();

private:
    ProgramRun run(const QStringList& arguments, const QStringList& locale);
    // Every path the tests use lies inside the per-test temporary folder.
    QString file(const QString& name) const { return QDir(m_dir->path()).filePath(name); }
    // The ledger the copied program uses, relative to the folder it was copied to.
    QString ledger() const { return file(QStringLiteral("date/savedat.edb")); }

    // Held by pointer so init can make a new folder for each test; replacing it destroys the
    // previous QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
};

void EnglishCommandLineTest::init() {
    // A copy of the program in its own folder, so its ledger (beside the program) is the test's.
    m_dir = std::make_unique<QTemporaryDir>();
    m_program = file(QStringLiteral("orvandel"));
    // ORVANDEL_EXECUTABLE is supplied when the test is built.
    QVERIFY(QFile::copy(QStringLiteral(ORVANDEL_EXECUTABLE), m_program));
    // Adds owner execute permission to the copy so it can be started as a process.
    QVERIFY(QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner));
}

void EnglishCommandLineTest::cleanup() {
    // Puts this process back to Chinese, since ledgerTextsInEnglish installs English and later
    // tests compare against Chinese defaults.
    QVERIFY(InstallUiLanguage(UiLanguage::Chinese));
}

ProgramRun EnglishCommandLineTest::run(const QStringList& arguments, const QStringList& locale) {
    return RunProgramCommand(m_program, m_dir->path(), arguments, {}, locale);
}

// An empty cell stands for an unset variable. The rows fix the precedence LC_ALL, then
// LC_MESSAGES, then LANG; LANGUAGE is never read; only a locale whose language part is exactly
// "en" counts as English, so "eno_XX", C, POSIX, C.UTF-8 and other languages all give Chinese.
void EnglishCommandLineTest::languageOfTheLocale_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<bool>("english");

    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
    QTest::newRow("en") << QByteArray() << QByteArray() << QByteArray("en") << QByteArray() << true;
    QTest::newRow("en_US.UTF-8") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray()
                                 << true;
    QTest::newRow("en_GB") << QByteArray() << QByteArray() << QByteArray("en_GB") << QByteArray() << true;
    QTest::newRow("C") << QByteArray() << QByteArray() << QByteArray("C") << QByteArray() << false;
    QTest::newRow("POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << QByteArray() << false;
    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << QByteArray()
                             << false;
    QTest::newRow("zh_CN.UTF-8") << QByteArray() << QByteArray() << QByteArray("zh_CN.UTF-8") << QByteArray()
                                 << false;
    QTest::newRow("de_DE") << QByteArray() << QByteArray() << QByteArray("de_DE") << QByteArray() << false;
    QTest::newRow("a word starting with en")
        << QByteArray() << QByteArray() << QByteArray("eno_XX") << QByteArray() << false;
    // LC_ALL is Chinese while both weaker variables are English, and the result is Chinese: the
    // strongest set variable alone decides.
    QTest::newRow("LC_ALL over the others") << QByteArray("zh_CN.UTF-8") << QByteArray("en_US.UTF-8")
                                            << QByteArray("en_US.UTF-8") << QByteArray() << false;
    QTest::newRow("LC_ALL English") << QByteArray("en_GB.UTF-8") << QByteArray("C") << QByteArray("C")
                                    << QByteArray() << true;
    QTest::newRow("LC_MESSAGES over LANG")
        << QByteArray() << QByteArray("C.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray() << false;
    QTest::newRow("LC_MESSAGES English")
        << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("de_DE") << QByteArray() << true;
    // Even an English list in LANGUAGE leaves LANG=C Chinese, and a Chinese list cannot overturn
    // an English LANG in the next row.
    QTest::newRow("LANGUAGE is not read")
        << QByteArray() << QByteArray() << QByteArray("C") << QByteArray("en_US:en") << false;
    QTest::newRow("LANGUAGE cannot make it Chinese")
        << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("zh_CN:zh") << true;
}

void EnglishCommandLineTest::languageOfTheLocale() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, language);
    QFETCH(bool, english);
    const UiLanguage expected = english ? UiLanguage::English : UiLanguage::Chinese;
    // LanguageOfLocale takes only the three locale values; LANGUAGE matters just for the
    // environment check below.
    QCOMPARE(LanguageOfLocale(lcAll, lcMessages, lang), expected);

    // The same through the environment, where an empty value is an unset variable.
    const ScopedVariable all("LC_ALL", lcAll), messages("LC_MESSAGES", lcMessages), base("LANG", lang),
        list("LANGUAGE", language);
    // All four variables are set or unset for this row, so the machine's own environment cannot
    // leak into the result.
    QCOMPARE(LanguageOfEnvironment(), expected);
}

void EnglishCommandLineTest::chosenLanguageOverridesTheLocale() {
    const QString settings = file(QStringLiteral("settings/orvandel.ini"));
    // A Chinese locale for the whole test, so a choice of English can only come from the settings
    // file.
    const ScopedVariable all("LC_ALL", "C.UTF-8");
    QCOMPARE(ChosenLanguage(settings), std::nullopt);
    QCOMPARE(LanguageForThisRun(settings), UiLanguage::Chinese);
    QVERIFY(!QFile::exists(settings)); // asking never writes

    // Both directions are covered: English chosen under a Chinese locale, then Chinese chosen
    // under an English one, and the file wins each time.
    QVERIFY(SetChosenLanguage(UiLanguage::English, settings));
    QCOMPARE(LanguageForThisRun(settings), UiLanguage::English);
    {
        const ScopedVariable english("LC_ALL", "en_US.UTF-8");
        QVERIFY(SetChosenLanguage(UiLanguage::Chinese, settings));
        QCOMPARE(LanguageForThisRun(settings), UiLanguage::Chinese);
    }
    // A value the program never writes is no choice: the locale decides.
    QFile::remove(settings);
    QFile odd(settings);
    QVERIFY(odd.open(QIODevice::WriteOnly));
    odd.write("[interface]\nlanguage=fr\n");
    odd.close();
    QCOMPARE(ChosenLanguage(settings), std::nullopt);
    // Declared after `all`, so on leaving it is restored first and `all` then restores the
    // original LC_ALL.
    const ScopedVariable english("LC_ALL", "en_US.UTF-8");
    QCOMPARE(LanguageForThisRun(settings), UiLanguage::English);
}

// Columns: locale entries, arguments, exit code, expected start of standard output and expected
// part of standard error; an empty expectation is not checked.
void EnglishCommandLineTest::helpAndErrorsFollowTheLanguage_data() {
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Exit code for wrong use of the command line, such as an unknown option or an option given
    // without the one it belongs to.
    const int wrongUse = 2;
    QTest::newRow("English help") << kEnglishLang << QStringList{"--help"} << 0
                                  << QStringLiteral("Usage: orvandel [options]") << QString();
    QTest::newRow("English error") << kEnglishLang << QStringList{"--bogus"} << wrongUse << QString()
                                   << QString::fromUtf8("orvandel: Unknown option “--bogus”. Use --help");
    // `--yes` alone is wrong use, because it only applies together with `--import`.
    QTest::newRow("English wrong use") << kEnglishLang << QStringList{"--yes"} << wrongUse << QString()
                                       << QStringLiteral("--yes is only for --import.");
    QTest::newRow("Chinese help under C")
        << kCLang << QStringList{"--help"} << 0 << QString::fromUtf8("用法：orvandel [选项]") << QString();
    QTest::newRow("Chinese error under C")
        << kCLang << QStringList{"--bogus"} << wrongUse << QString()
        << QString::fromUtf8("orvandel：不认识的选项“--bogus”。请用 --help");
    // LC_MESSAGES Chinese beats LANG English for the real program, just as in the in-process rule.
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"} << QStringList{"--help"} << 0
        << QString::fromUtf8("用法：orvandel [选项]") << QString();
}

void EnglishCommandLineTest::helpAndErrorsFollowTheLanguage() {
    QFETCH(QStringList, locale);
    QFETCH(QStringList, words);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const ProgramRun r = run(words, locale);
    QCOMPARE(r.exitCode, exitCode);
    // Output is checked as a prefix and errors as a substring, since the error stream can hold
    // more than the one expected line.
    if (!out.isEmpty())
        QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
    if (!err.isEmpty())
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    // Only the plain English rows are scanned for any Chinese at all; the mixed row has a
    // different locale list and is skipped.
    if (locale == kEnglishLang) {
        QVERIFY2(!englishwalk::HasChinese(r.out), qPrintable(r.out));
        QVERIFY2(!englishwalk::HasChinese(r.err), qPrintable(r.err));
    }
}

// The menu's choice, in the settings folder, wins over the locale in the real program too.
void EnglishCommandLineTest::programTakesTheChosenLanguage() {
    const QString settingsFolder = file(QStringLiteral("settings"));
    // The settings folder is taken from XDG_CONFIG_HOME, pointed here into the temporary folder so
    // the user's real settings are never touched.
    const ScopedVariable config("XDG_CONFIG_HOME", settingsFolder.toUtf8());
    const QString name = QCoreApplication::applicationName();
    // The settings path depends on the application name, so the program's name is set only while
    // the path is computed and this process's own name is put back right after.
    QCoreApplication::setApplicationName(QStringLiteral("Orvandel"));
    const QString settings = LanguageSettingsFile();
    QCoreApplication::setApplicationName(name);
    // Proves the file the program will look for lies inside the test's folder.
    QVERIFY2(settings.startsWith(settingsFolder), qPrintable(settings));

    // Each choice is made against the locale: English over C, then Chinese over an English locale.
    QVERIFY(SetChosenLanguage(UiLanguage::English, settings));
    ProgramRun r = run({QStringLiteral("--help")}, kCLang);
    QVERIFY2(r.out.startsWith(QStringLiteral("Usage: orvandel [options]")), qPrintable(r.out));

    QVERIFY(SetChosenLanguage(UiLanguage::Chinese, settings));
    r = run({QStringLiteral("--help")}, kEnglishLang);
    QVERIFY2(r.out.startsWith(QString::fromUtf8("用法：orvandel [选项]")), qPrintable(r.out));
}

namespace {

// The smallest settings text choosing English, 24 bytes: two lines of 12 bytes each.
const QByteArray kEnglishChoice("[interface]\nlanguage=en\n");

// What the test puts at the settings file's place: a plain file (padded to a size), a link to
// one, a pipe or a folder. The link's file is "other.ini" beside.
bool placeAtSettings(const QString& what, const QString& settings, int size) {
    // The folder is made first; the file, the link and the pipe all need their parent to exist.
    QDir().mkpath(QFileInfo(settings).absolutePath());
    const QString other = QFileInfo(settings).absoluteDir().filePath(QStringLiteral("other.ini"));
    const auto write = [&](const QString& path) {
        QFile f(path);
        // Pads with ';' up to `size` bytes; for 64 KB that is 65536 − 24 = 65512 padding bytes,
        // and for a size below 24 none, since qMax keeps the count at zero.
        const QByteArray bytes = kEnglishChoice + QByteArray(qMax(0, size - int(kEnglishChoice.size())), ';');
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (what == QLatin1String("file"))
        return write(settings);
    if (what == QLatin1String("link"))
        return write(other) && QFile::link(other, settings);
    if (what == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0;
    // Any other word, "folder" in the tables, puts a directory at the settings path.
    return QDir().mkpath(settings);
}

} // namespace

// Only a regular file of at most 64 KB is read; the choice is written whole, readable by its
// owner only, and replaces a link at its place instead of writing into the file it points to.
void EnglishCommandLineTest::settingsReadOnlyFromAPlainSmallFile_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("writable");
    // A file of exactly 64 KB is still read; one byte more is not, yet it is still replaced when
    // the choice is written; a folder can be neither read nor replaced.
    QTest::newRow("small file") << "file" << 0 << true << true;
    QTest::newRow("64 KB file") << "file" << 64 * 1024 << true << true;
    QTest::newRow("one byte more") << "file" << 64 * 1024 + 1 << false << true;
    QTest::newRow("link to a small file") << "link" << 0 << false << true;
    QTest::newRow("folder") << "folder" << 0 << false << false;
}

void EnglishCommandLineTest::settingsReadOnlyFromAPlainSmallFile() {
    QFETCH(QString, what);
    QFETCH(int, size);
    QFETCH(bool, read);
    QFETCH(bool, writable);
    const QString settings = file(QStringLiteral("settings/orvandel.ini"));
    const QString other = file(QStringLiteral("settings/other.ini"));
    QVERIFY(placeAtSettings(what, settings, size));
    // Empty for every row except the link, where it holds the English choice that must survive.
    const QByteArray otherBefore = readBytes(other);
    QCOMPARE(ChosenLanguage(settings), read ? std::optional(UiLanguage::English) : std::nullopt);

    QCOMPARE(SetChosenLanguage(UiLanguage::Chinese, settings), writable);
    QCOMPARE(readBytes(other), otherBefore); // a link's file is never written
    // Regular files expected in the settings folder afterwards: the link row keeps other.ini
    // beside the new file, a folder leaves none, the rest leave the one settings file; hidden
    // files are counted so a leftover temporary file would fail.
    const int files = what == QLatin1String("link") ? 2 : what == QLatin1String("folder") ? 0 : 1;
    QCOMPARE(QDir(file(QStringLiteral("settings"))).entryList(QDir::Files | QDir::Hidden).size(), files); // no part file left
    if (!writable)
        return;
    QVERIFY(!QFileInfo(settings).isSymLink());
    // The mask covers the owner, group and other bits of QFileDevice and leaves out the bits for
    // the current user, so the file must be readable and writable by its owner and by nobody else.
    QCOMPARE(int(QFileInfo(settings).permissions() & 0x7077), int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Chinese is written as zh_CN, on a line of its own.
    QVERIFY(readBytes(settings).contains("\nlanguage=zh_CN\n"));
    if (read) // the other lines of a file the program read stay
        QCOMPARE(readBytes(settings).count(';'), qMax(0, size - int(kEnglishChoice.size())));
}

// Whatever is at the settings file's place, the program starts at once in the locale's
// language and says in one line that it ignored it; `--book-due` as well.
void EnglishCommandLineTest::programIgnoresWhatIsNoSettingsFile_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("size");
    QTest::newRow("pipe") << "pipe" << 0;
    QTest::newRow("link") << "link" << 0;
    // 8 << 20 is 8388608 bytes, far above the 64 KB that is read.
    QTest::newRow("large file") << "file" << (8 << 20);
}

void EnglishCommandLineTest::programIgnoresWhatIsNoSettingsFile() {
    QFETCH(QString, what);
    QFETCH(int, size);
    const ScopedVariable config("XDG_CONFIG_HOME", file(QStringLiteral("settings")).toUtf8());
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Orvandel"));
    const QString settings = LanguageSettingsFile();
    QCoreApplication::setApplicationName(name);
    QVERIFY(placeAtSettings(what, settings, size));
    // Each command runs under the C locale and must still succeed, so an ignored settings path
    // never stops the program.
    for (const QString& words : {QStringLiteral("--help"), QStringLiteral("--book-due")}) {
        const ProgramRun r = run({words}, kCLang);
        QCOMPARE(r.exitCode, 0);
        // The file asks for English, so no English usage text shows it was not followed.
        QVERIFY2(!r.out.contains(QStringLiteral("Usage")), qPrintable(r.out));
        // The Chinese notice word appears exactly once, a single line for whatever was found.
        QCOMPARE(r.err.count(QString::fromUtf8("已忽略")), 1);
    }
}

void EnglishCommandLineTest::dryRunInEnglishStoresChinese() {
    // A table as people write it: the interface's English column titles, the kinds in English,
    // and rows the import has to skip.
    const QString source = file(QStringLiteral("english.csv"));
    QFile csv(source);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("Date,Type,Reason,Amount,Note\n"
              "2026-01-02,Expense,Lunch,23.50,with Ann\n"
              "2026-01-03,Income,Salary,5000,\n"
              "someday,Expense,Coffee,4,\n"
              "2026-01-05,Expense,Tea,four,\n"
              "2026-01-06,Expense,Bus %1,2,\n");
    csv.close();

    // Without `--yes` the import only reports what it would do.
    ProgramRun r = run({QStringLiteral("--import"), source}, kEnglishLang);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("File encoding: UTF-8; header: line 1\n")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Import line 2: 2026-01-02 Expense Lunch 23.50 with Ann\n")),
             qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Import line 3: 2026-01-03 Income Salary 5000 \n")),
             qPrintable(r.out));
    // A placeholder-like reason is shown as written.
    QVERIFY2(r.out.contains(QStringLiteral("Import line 6: 2026-01-06 Expense Bus %1 2 \n")),
             qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Skip line 4: ")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("Skip line 5: ")), qPrintable(r.out));
    QVERIFY2(r.err.contains(
                 QStringLiteral("Would import: 3, skip: 2 (the ledger is unchanged; add --yes to import).")),
             qPrintable(r.err));
    QVERIFY2(!englishwalk::HasChinese(r.out), qPrintable(r.out));
    QVERIFY2(!englishwalk::HasChinese(r.err), qPrintable(r.err));
    // The dry run must not even create the ledger file.
    QVERIFY(!QFile::exists(ledger()));

    r = run({QStringLiteral("--import"), source, QStringLiteral("--yes")}, kEnglishLang);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("Imported: 3, skipped: 2.")), qPrintable(r.err));
    QVERIFY2(!englishwalk::HasChinese(r.err), qPrintable(r.err));

    // The file keeps the Chinese kinds, whatever language booked them.
    Ledger book(KeyCost::FastForTests);
    // Entries come back in file order, so index 0 is the first CSV row, the expense.
    QCOMPARE(book.open(ledger(), QString()), LedgerStatus::Ok);
    const QList<LedgerEntry> stored = book.entries();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0].category, QString::fromUtf8("支出"));
    QCOMPARE(stored[1].category, QString::fromUtf8("收入"));
    // The reason is stored as written, with "%1" never filled in as a placeholder.
    QCOMPARE(stored[2].reason, QStringLiteral("Bus %1"));
}

// The export is for other programs: its header and bytes are the same in every language.
void EnglishCommandLineTest::exportIsTheSameInEveryLanguage() {
    // The ledger is created in-process and closed when `book` leaves the block, before the program
    // opens it.
    QDir().mkpath(QFileInfo(ledger()).absolutePath());
    {
        Ledger book(KeyCost::FastForTests);
        QCOMPARE(book.create(ledger()), LedgerStatus::Ok);
        QCOMPARE(book.append({entry("2026-02-01", "支出", "午饭", "12.50", ""),
                              entry("2026-02-02", "收入", "Salary", "100", "note")}),
                 LedgerStatus::Ok);
    }
    const QString english = file(QStringLiteral("english.csv")),
                  chinese = file(QStringLiteral("chinese.csv"));
    // Exported once in English and once under C; only the message differs, the two files must be
    // byte for byte equal.
    ProgramRun r = run({QStringLiteral("--export"), english}, kEnglishLang);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QStringLiteral("Entries exported to “%1”: 2.").arg(english)), qPrintable(r.err));
    r = run({QStringLiteral("--export"), chinese}, kCLang);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.contains(QString::fromUtf8("已导出 2 条账目到“%1”。").arg(chinese)), qPrintable(r.err));

    const QByteArray bytes = readBytes(english);
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(bytes, readBytes(chinese));
    QString text;
    QString encoding;
    QVERIFY(csv::DecodeText(bytes, text, encoding));
    // The header keeps the Chinese field names and the kinds stay Chinese, even in an English run.
    QVERIFY2(text.startsWith(QString::fromUtf8("发生时间,收支类别,原因,金额,备注")), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("支出")));

    r = run({QStringLiteral("--export"), file(QStringLiteral("sheet.ods"))}, kEnglishLang);
    // Any name not ending in .csv or .xlsx is wrong use, exit code 2.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(QStringLiteral("The export file name must end in .csv or .xlsx.")),
             qPrintable(r.err));
}

// The ledger's own texts for people, in English once the interface is: none keeps Chinese.
void EnglishCommandLineTest::ledgerTextsInEnglish() {
    // English is installed in this process; cleanup puts Chinese back afterwards.
    QVERIFY(InstallUiLanguage(UiLanguage::English));
    QStringList texts;
    // Every import group by index, from 0 up to kImportGroupCount − 1.
    for (int g = 0; g < kImportGroupCount; ++g)
        texts << ImportGroupName(ImportGroup(g));
    for (const ImportKind kind : {ImportKind::Alipay, ImportKind::WeChat, ImportKind::AlipayWeb,
                                  ImportKind::BankDebit, ImportKind::BankCredit})
        texts << ImportKindName(kind);
    for (const csv::ParseFault fault :
         {csv::ParseFault::OpenQuote, csv::ParseFault::FieldTooLong, csv::ParseFault::TooManyFields,
          csv::ParseFault::TooManyRows, csv::ParseFault::TooManyCells, csv::ParseFault::TooMuchText})
        for (const int line : {0, 7})
            texts << csv::ParseErrorText(csv::ParseError{fault, line, 100});
    Schedule weekly;
    weekly.kind = Schedule::Kind::Weekly;
    // Weekday 3 reads as Wednesday in the expected text below.
    weekly.weekday = 3;
    weekly.lastDay = QDate(2027, 1, 31);
    weekly.times = 4;
    QCOMPARE(ScheduleText(weekly), QStringLiteral("Every Wednesday, until 2027-01-31, 4 times"));
    for (const Schedule::Kind kind :
         {Schedule::Kind::Monthly, Schedule::Kind::Yearly, Schedule::Kind::EveryNDays})
        texts << ScheduleText(Schedule{kind, 5, 3, 2, 10, {}, {}, {}});
    // Each collected text must be non-empty and contain no Chinese.
    for (const QString& text : std::as_const(texts)) {
        QVERIFY(!text.isEmpty());
        QVERIFY2(!englishwalk::HasChinese(text), qPrintable(text));
    }
    QCOMPARE(ImportKindName(ImportKind::WeChat), QStringLiteral("WeChat Pay bill"));
}

// No widgets are made here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(EnglishCommandLineTest)
#include "test_english_command_line.moc"
