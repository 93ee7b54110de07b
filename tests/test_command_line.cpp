#include "app/command_line.h"
#include "ledger/book/ledger_location.h"
#include "tests/support/program_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void understood_data();
    void understood();
    void refused_data();
    void refused();
    void helpSaysWhereTheLedgerLives();
    void programAnswersWithoutADisplay_data();
    void programAnswersWithoutADisplay();
};

void TestCommandLine::understood_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("dataFolder");

    QTest::newRow("nothing") << QStringList{} << false << false << QString();
    QTest::newRow("--help") << QStringList{"--help"} << true << false << QString();
    QTest::newRow("-h") << QStringList{"-h"} << true << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << false << true << QString();
    QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "/srv/账本"} << false << false
                                    << QString::fromUtf8("/srv/账本");
    QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=my books"} << false << false
                                    << QStringLiteral("my books");
    QTest::newRow("folder starting with a dash")
        << QStringList{"--data-dir", "-x"} << false << false << QStringLiteral("-x");
    QTest::newRow("help with a folder")
        << QStringList{"--data-dir", "d", "--help"} << true << false << QStringLiteral("d");
}

void TestCommandLine::understood() {
    QFETCH(QStringList, words);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, dataFolder);

    const CommandLine line = ParseCommandLine(words);
    QVERIFY2(line.ok(), qPrintable(line.error));
    QCOMPARE(line.showHelp, help);
    QCOMPARE(line.showVersion, version);
    QCOMPARE(line.dataFolder, dataFolder);
}

void TestCommandLine::refused_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("named"); // the word the message quotes

    QTest::newRow("unknown option") << QStringList{"--colour"} << QStringLiteral("“--colour”");
    QTest::newRow("unknown short option") << QStringList{"-v"} << QStringLiteral("“-v”");
    QTest::newRow("a stray word") << QStringList{"ledger.edb"} << QStringLiteral("“ledger.edb”");
    QTest::newRow("--data-dir without folder") << QStringList{"--data-dir"} << QStringLiteral("“--data-dir”");
    QTest::newRow("--data-dir followed by an option")
        << QStringList{"--data-dir", "--help"} << QStringLiteral("“--data-dir”");
    QTest::newRow("--data-dir=") << QStringList{"--data-dir="} << QStringLiteral("“--data-dir”");
    QTest::newRow("--data-dir twice")
        << QStringList{"--data-dir", "a", "--data-dir", "b"} << QStringLiteral("“--data-dir”");
    QTest::newRow("--help=yes") << QStringList{"--help=yes"} << QStringLiteral("“--help”");
    QTest::newRow("--with-neutral without --import")
        << QStringList{"--with-neutral"} << QStringLiteral("--with-neutral");
    QTest::newRow("--with-likely-duplicates with --export")
        << QStringList{"--export", "a.csv", "--with-likely-duplicates"} << QStringLiteral("--with-likely-duplicates");
    QTest::newRow("--with-neutral=yes")
        << QStringList{"--import", "a.csv", "--with-neutral=yes"} << QStringLiteral("“--with-neutral”");
    QTest::newRow("--statement without a card") << QStringList{"--import", "a.csv", "--statement"}
                                                << QStringLiteral("“--statement”");
    QTest::newRow("--statement of another card")
        << QStringList{"--import", "a.csv", "--statement", "visa"} << QStringLiteral("debit");
    QTest::newRow("--statement without --import")
        << QStringList{"--statement", "credit"} << QStringLiteral("--statement");
    QTest::newRow("unknown after a good one")
        << QStringList{"--version", "--bogus"} << QStringLiteral("“--bogus”");
}

void TestCommandLine::refused() {
    QFETCH(QStringList, words);
    QFETCH(QString, named);

    const CommandLine line = ParseCommandLine(words);
    QVERIFY(!line.ok());
    QVERIFY2(line.error.contains(named), qPrintable(line.error));
    QVERIFY2(line.error.startsWith(QString::fromUtf8("orvandel：")), qPrintable(line.error));
    QVERIFY2(line.error.contains(QStringLiteral("--help")), qPrintable(line.error));
    QVERIFY(!line.error.contains(u'\n'));
}

void TestCommandLine::helpSaysWhereTheLedgerLives() {
    const QString userData = QStringLiteral("/home/mei/.local/share/Orvandel");
    const QString help =
        HelpText(LedgerLocation{LedgerPlace::ChosenFolder, QStringLiteral("/srv/books")}, userData);
    QVERIFY(help.contains(QStringLiteral("/home/mei/.local/share/Orvandel/date/savedat.edb")));
    QVERIFY(help.contains(QString::fromUtf8("本次使用的账本：/srv/books/date/savedat.edb\n")));
    for (const char* option : {"--data-dir", "--help", "--version", "--with-likely-duplicates", "--with-neutral",
                               "--statement"})
        QVERIFY2(help.contains(QString::fromUtf8(option)), option);
    QVERIFY(help.contains(QStringLiteral(ORVANDEL_VERSION)));
    QCOMPARE(VersionText(), QStringLiteral("orvandel " ORVANDEL_VERSION "\n"));
}

void TestCommandLine::programAnswersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("orvandel " ORVANDEL_VERSION "\n") << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QString::fromUtf8("用法：orvandel [选项]")
                            << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << kCommandLineErrorExit << QString()
                                    << QString::fromUtf8("不认识的选项“--bogus”");
}

// The built program itself, with no window system at all: these must never need one.
void TestCommandLine::programAnswersWithoutADisplay() {
    QFETCH(QStringList, words);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        env.remove(QString::fromUtf8(name));
    env.insert(QStringLiteral("HOME"), home.path());
    ChooseProgramLanguage(env, QDir(home.path()).filePath(QStringLiteral(".config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORVANDEL_PROGRAM), words);
    QVERIFY(program.waitForFinished(60000));
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        QCOMPARE(stdErr.count(u'\n'), 1);
    }
    // Nothing is made for a run that only answers.
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
