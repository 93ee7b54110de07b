// The Debian package as a user gets it: unpacked into a temporary folder (never installed on the
// machine) and started from there against a temporary home.
#include "ledger/exchange/import_plan.h"
#include "ledger/book/ledger_entry.h"
#include "ledger/exchange/ledger_export.h"
#include "ledger/exchange/ledger_import.h"
#include "platform/engine/record_file_engine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// True once the two command-line helpers of TestPackage below are filled in.
} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void controlFields();
    void installsItsFiles_data();
    void installsItsFiles();
    void installedMetadataValidates();
    void menuEntryAndMetadataSpeakBothLanguages();
    void helpAndVersion();
    void firstStartMakesTheLedgerInTheUserDataFolder();
    void entrySurvivesARestart();

private:
    QString program() const { return unpacked.filePath(QStringLiteral("usr/bin/orvandel")); }
    QString userLedger() const {
        return home.filePath(QStringLiteral(".local/share/Orvandel/date/savedat.edb"));
    }
    QProcessEnvironment environment() const;
    RunResult run(const QStringList& words, const QByteArray& input = QByteArray());
    // Saves one entry into the ledger through the command line, with no window; false when
    // the command failed.
    bool saveEntryThroughCommandLine(const LedgerEntry& entry);
    // The entries of the ledger, read through the command line with no window.
    QList<LedgerEntry> readEntriesThroughCommandLine();

    QString deb;
    QTemporaryDir unpacked;
    QTemporaryDir home;
};

QProcessEnvironment TestPackage::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME")); // the settings folder is the test's home's
    // The Chinese interface, whatever the machine's locale.
    for (const char* name : {"LC_MESSAGES", "LANG", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

RunResult TestPackage::run(const QStringList& words, const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program(), words);
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

bool TestPackage::saveEntryThroughCommandLine(const LedgerEntry& entry) {
    // Our own export is a bill the import reads back exactly.
    const QString bill = home.filePath(QStringLiteral("bill.csv"));
    QString error;
    if (ExportEntries({entry}, bill, ExportFormat::Csv, error) != ExportResult::Done)
        return false;
    return run({QStringLiteral("--import"), bill, QStringLiteral("--yes")}).exitCode == 0;
}

QList<LedgerEntry> TestPackage::readEntriesThroughCommandLine() {
    const QString out = home.filePath(QStringLiteral("out.csv"));
    QFile::remove(out);
    if (run({QStringLiteral("--export"), out}).exitCode != 0)
        return {};
    ImportSource source;
    QString error;
    if (!ReadImportFile(out, source, error))
        return {};
    return PlanImport(source, DetectMapping(source.header), {}).accepted;
}

void TestPackage::initTestCase() {
    const QString folder = qEnvironmentVariable("ORVANDEL_DEB_FOLDER");
    QVERIFY2(!folder.isEmpty(), "ORVANDEL_DEB_FOLDER names the folder the package was built in");
    const QStringList debs =
        QDir(folder).entryList({QStringLiteral("orvandel_" ORVANDEL_VERSION "_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    deb = QDir(folder).filePath(debs.first());
    QVERIFY(unpacked.isValid() && home.isValid());
    QCOMPARE(QProcess::execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked.path()}), 0);
}

void TestPackage::controlFields() {
    auto field = [this](const char* name) {
        QProcess query;
        query.start(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromUtf8(name)});
        query.waitForFinished();
        return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("orvandel"));
    QCOMPARE(field("Version"), QStringLiteral(ORVANDEL_VERSION));
    QVERIFY(field("Maintainer").contains(u'@'));
    // Found by dpkg-shlibdeps, plus what Qt loads at run time.
    const QString depends = field("Depends");
    for (const char* package : {"libqt6widgets6", "libsqlite3-0", "libsodium23", "libc6", "qt6-qpa-plugins",
                                "qt6-translations-l10n", "libqt6printsupport6", "fonts-wqy-microhei"})
        QVERIFY2(depends.contains(QString::fromUtf8(package)), qPrintable(depends));
}

void TestPackage::installsItsFiles_data() {
    QTest::addColumn<QString>("path");
    for (const char* path :
         {"usr/share/orvandel/help.html", "usr/share/orvandel/help_en.html", "usr/share/applications/org.example.Orvandel.desktop",
          "usr/share/metainfo/org.example.Orvandel.metainfo.xml",
          "usr/share/icons/hicolor/scalable/apps/orvandel.svg", "usr/share/man/man1/orvandel.1.gz",
          "usr/share/doc/orvandel/copyright", "usr/share/doc/orvandel/changelog.gz"})
        QTest::newRow(path) << QString::fromUtf8(path);
    for (int size : {16, 32, 48, 128, 256})
        QTest::addRow("%dx%d icon", size, size)
            << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/orvandel.png").arg(size);
}

void TestPackage::installsItsFiles() {
    QFETCH(QString, path);
    const QFileInfo file(unpacked.filePath(path));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
}

// Checked as installed: the metadata names the menu entry and the icon that sit beside it.
void TestPackage::installedMetadataValidates() {
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), unpacked.path()});
    QVERIFY(check.waitForFinished(120000));
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
             check.readAll().constData());
    QCOMPARE(QProcess::execute(
                 QStringLiteral("desktop-file-validate"),
                 {unpacked.filePath(QStringLiteral("usr/share/applications/org.example.Orvandel.desktop"))}),
             0);
}

// English for every desktop without its own text, Chinese for zh_CN: the menu entry's name and
// comment, and the software centre's summary and description.
void TestPackage::menuEntryAndMetadataSpeakBothLanguages() {
    auto installed = [this](const char* path) {
        QFile file(unpacked.filePath(QString::fromUtf8(path)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The text of the first line or element the pattern finds; a null string when there is none.
    auto found = [](const QString& text, const char* pattern) {
        const QRegularExpressionMatch match =
            QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::MultilineOption).match(text);
        return match.hasMatch() ? match.captured(1).trimmed() : QString();
    };
    const QRegularExpression han(QStringLiteral("\\p{Han}"));
    const QString entry = installed("usr/share/applications/org.example.Orvandel.desktop");
    const QString metainfo = installed("usr/share/metainfo/org.example.Orvandel.metainfo.xml");
    const QString help = installed("usr/share/orvandel/help_en.html");
    const QList<std::pair<QString, bool>> texts = {
        {found(entry, "^Name=(.*)$"), false},
        {found(entry, "^Comment=(.*)$"), false},
        {found(entry, "^Name\\[zh_CN\\]=(.*)$"), true},
        {found(entry, "^Comment\\[zh_CN\\]=(.*)$"), true},
        {found(metainfo, "<summary>([^<]*)</summary>"), false},
        {found(metainfo, "<summary xml:lang=\"zh-CN\">([^<]*)</summary>"), true},
        {found(metainfo, "<description>\\s*<p>([^<]*)</p>"), false},
        {found(metainfo, "<p xml:lang=\"zh-CN\">([^<]*)</p>"), true},
        {found(help, "<title>([^<]*)</title>"), false},
    };
    for (const auto& [text, chinese] : texts) {
        QVERIFY2(!text.isEmpty(), qPrintable(entry + metainfo));
        QVERIFY2(text.contains(han) == chinese, qPrintable(text));
    }
}

void TestPackage::helpAndVersion() {
    QVERIFY(QFileInfo(program()).isExecutable());
    const RunResult version = run({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("orvandel " ORVANDEL_VERSION "\n"));

    // Unpacked as installed (bin beside share/orvandel), it keeps the ledger in the user's
    // data folder even though root could write beside it.
    const RunResult help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.contains(QString::fromUtf8("本次使用的账本：") + userLedger() + u'\n'),
             qPrintable(help.out));

    const RunResult chosen =
        run({QStringLiteral("--data-dir"), home.filePath(QStringLiteral("books")), QStringLiteral("--help")});
    QVERIFY2(chosen.out.contains(home.filePath(QStringLiteral("books/date/savedat.edb"))),
             qPrintable(chosen.out));
}

void TestPackage::firstStartMakesTheLedgerInTheUserDataFolder() {
    QProcess window;
    window.setProcessEnvironment(environment());
    window.start(program(), QStringList());
    QVERIFY(window.waitForStarted());
    // The ledger is made complete under another name and then moved into place, so once it is
    // there the program is waiting in its first-password offer, and ending it loses nothing.
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(userLedger()) && window.state() == QProcess::Running &&
           waited.elapsed() < 120000)
        QThread::msleep(50);
    const bool made = QFileInfo::exists(userLedger());
    window.kill();
    window.waitForFinished();
    QVERIFY2(made, qPrintable(QString::fromUtf8(window.readAllStandardError())));

    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    for (const char* folder : {".local/share/Orvandel", ".local/share/Orvandel/date"})
        QCOMPARE(QFileInfo(home.filePath(QString::fromUtf8(folder))).permissions() & others, ownerOnly);
    QVERIFY2(!QFileInfo::exists(unpacked.filePath(QStringLiteral("usr/bin/date"))),
             "nothing is written beside the installed program");

    RecordFileEngine engine;
    QVERIFY(engine.openFile(userLedger(), QString()));
    QCOMPARE(engine.fieldCount(), 5);
    QCOMPARE(engine.recordCount(), 0);
}

void TestPackage::entrySurvivesARestart() {
    if (!QFileInfo::exists(userLedger()))
        QSKIP("needs the ledger from the first start");
    const LedgerEntry entry{QStringLiteral("2026-12-13"), QString::fromUtf8("支出"),
                            QString::fromUtf8("买菜"), QStringLiteral("35.50"), QString::fromUtf8("菜市场")};
    QVERIFY(saveEntryThroughCommandLine(entry));
    const QList<LedgerEntry> entries = readEntriesThroughCommandLine();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first(), entry);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
