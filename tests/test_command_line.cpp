/*
 * Checks how the program reads its command line, what its help and version text say, and how the
 * built program behaves when run from a shell. The data-driven slots pass word lists to
 * ParseCommandLine and check either the resulting CommandLine fields or its single error line. For
 * options that conflict, or that need another option, the rows pin the exact sentence. The help
 * tests render HelpText for a chosen-folder ledger and check the fixed layout of the option table,
 * and that every name from CommandLineOptionNames appears in it. The last test starts the real
 * program as a child process with no display and a temporary HOME, then checks its exit code, both
 * output streams and that it wrote nothing.
 */
#include "app/command_line.h"
#include "ledger/book/ledger_location.h"
#include "tests/support/program_process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each slot named with _data pairs with the slot of the same name: QtTest runs the _data slot
// first to build the rows, then runs the paired slot once per row.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void understood_data();
    void understood();
    void refused_data();
    void refused();
    void combinationsSayWhatGoesTogether_data();
    void combinationsSayWhatGoesTogether();
    void helpSaysWhereTheLedgerLives();
    void helpListsEveryOptionInItsColumn();
    void programAnswersWithoutADisplay_data();
    void programAnswersWithoutADisplay();
};

// Each row gives the words and the expected help, version and dataFolder values. An empty QString
// means no folder was given.
void TestCommandLine::understood_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("dataFolder");

    QTest::newRow("nothing") << QStringList{} << false << false << QString();
    QTest::newRow("--help") << QStringList{"--help"} << true << false << QString();
    QTest::newRow("-h") << QStringList{"-h"} << true << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << false << true << QString();
    // A folder name with non-ASCII characters must come back character for character, in the
    // separate-word form.
    QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "/srv/账本"} << false << false
                                    << QString::fromUtf8("/srv/账本");
    // In the equals form, everything after the first '=' is the folder, spaces included.
    QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=my books"} << false << false
                                    << QStringLiteral("my books");
    // A word that begins with a single dash is still taken as the folder when it follows
    // --data-dir. A following word that begins with "--" is refused instead (see refused_data).
    QTest::newRow("folder starting with a dash")
        << QStringList{"--data-dir", "-x"} << false << false << QStringLiteral("-x");
    // Asking for help does not drop the folder given before it; both are reported.
    QTest::newRow("help with a folder")
        << QStringList{"--data-dir", "d", "--help"} << true << false << QStringLiteral("d");
}

void TestCommandLine::understood() {
    QFETCH(QStringList, words);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, dataFolder);

    // ok() must hold for every row here. On failure the parser's own error text is printed.
    const CommandLine line = ParseCommandLine(words);
    QVERIFY2(line.ok(), qPrintable(line.error));
    QCOMPARE(line.showHelp, help);
    QCOMPARE(line.showVersion, version);
    QCOMPARE(line.dataFolder, dataFolder);
}

// named is a substring the error must contain. Rows for unknown or misused words expect the word
// inside curly quotation marks. Rows that break a combination rule name the option bare, or the
// accepted value.
void TestCommandLine::refused_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("named"); // the word the message quotes

    QTest::newRow("unknown option") << QStringList{"--colour"} << QStringLiteral("“--colour”");
    QTest::newRow("unknown short option") << QStringList{"-v"} << QStringLiteral("“-v”");
    QTest::newRow("a stray word") << QStringList{"ledger.edb"} << QStringLiteral("“ledger.edb”");
    // --data-dir as the last word, with no folder after it, is refused. The message names the
    // option.
    QTest::newRow("--data-dir without folder") << QStringList{"--data-dir"} << QStringLiteral("“--data-dir”");
    QTest::newRow("--data-dir followed by an option")
        << QStringList{"--data-dir", "--help"} << QStringLiteral("“--data-dir”");
    // An empty value after '=' counts as no folder. The message names the option, not the whole
    // word.
    QTest::newRow("--data-dir=") << QStringList{"--data-dir="} << QStringLiteral("“--data-dir”");
    // Giving the folder twice is refused, even though each occurrence is well formed on its own.
    QTest::newRow("--data-dir twice")
        << QStringList{"--data-dir", "a", "--data-dir", "b"} << QStringLiteral("“--data-dir”");
    // --help takes no value, so "=yes" is refused, and only the option part is quoted.
    QTest::newRow("--help=yes") << QStringList{"--help=yes"} << QStringLiteral("“--help”");
    QTest::newRow("--with-neutral without --import")
        << QStringList{"--with-neutral"} << QStringLiteral("--with-neutral");
    QTest::newRow("--with-likely-duplicates with --export")
        << QStringList{"--export", "a.csv", "--with-likely-duplicates"} << QStringLiteral("--with-likely-duplicates");
    QTest::newRow("--with-neutral=yes")
        << QStringList{"--import", "a.csv", "--with-neutral=yes"} << QStringLiteral("“--with-neutral”");
    QTest::newRow("--statement without a card") << QStringList{"--import", "a.csv", "--statement"}
                                                << QStringLiteral("“--statement”");
    // An unknown card kind is refused, and the message names "debit", one of the accepted kinds.
    QTest::newRow("--statement of another card")
        << QStringList{"--import", "a.csv", "--statement", "visa"} << QStringLiteral("debit");
    QTest::newRow("--statement without --import")
        << QStringList{"--statement", "credit"} << QStringLiteral("--statement");
    // An earlier valid option does not stop a later unknown word from being refused.
    QTest::newRow("unknown after a good one")
        << QStringList{"--version", "--bogus"} << QStringLiteral("“--bogus”");
}

// Every refusal has the same shape: the program-name prefix with a full-width colon, a pointer to
// --help, and no line break. That lets it print as exactly one stderr line, which
// programAnswersWithoutADisplay also checks.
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

// An empty problem means the words must parse with an empty error. Otherwise the error is the
// problem sentence wrapped as described in combinationsSayWhatGoesTogether.
void TestCommandLine::combinationsSayWhatGoesTogether_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("problem"); // empty: the words go together

    QTest::newRow("--import with --export") << QStringList{"--import", "a.csv", "--export", "b.csv"}
                                            << QString::fromUtf8("--import 和 --export 不能同时使用。");
    // "--yes" comes first here and would break its own "only with --import" rule. Yet the
    // import/export conflict is what gets reported, so conflicts are checked before the "only
    // with" rules, whatever the word order.
    QTest::newRow("what cannot go together is said first")
        << QStringList{"--yes", "--export", "b.csv", "--import", "a.csv"}
        << QString::fromUtf8("--import 和 --export 不能同时使用。");
    // --book-due cannot go with --export. It shares one sentence with the --import case.
    QTest::newRow("--book-due with --export")
        << QStringList{"--book-due", "--export", "b.csv"}
        << QString::fromUtf8("--book-due 不能与 --import 或 --export 同时使用。");
    QTest::newRow("--yes alone") << QStringList{"--yes"} << QString::fromUtf8("--yes 只用于 --import。");
    QTest::newRow("--with-likely-duplicates alone")
        << QStringList{"--with-likely-duplicates"}
        << QString::fromUtf8("--with-likely-duplicates 只用于 --import。");
    QTest::newRow("--with-neutral with --export") << QStringList{"--export", "b.csv", "--with-neutral"}
                                                  << QString::fromUtf8("--with-neutral 只用于 --import。");
    QTest::newRow("--statement alone")
        << QStringList{"--statement", "debit"} << QString::fromUtf8("--statement 只用于 --import。");
    // --password-stdin is allowed with any of three options, so its sentence lists all three.
    QTest::newRow("--password-stdin alone")
        << QStringList{"--password-stdin"}
        << QString::fromUtf8("--password-stdin 只用于 --import、--export 或 --book-due。");
    // --password-stdin with --book-due alone is accepted. No --import is needed here, unlike
    // --yes.
    QTest::newRow("--password-stdin with --book-due")
        << QStringList{"--password-stdin", "--book-due"} << QString();
    // Every import companion together, including --statement in its equals form and a data folder,
    // parses with no error.
    QTest::newRow("everything an import takes") << QStringList{"--import",
                                                               "a.csv",
                                                               "--yes",
                                                               "--with-neutral",
                                                               "--with-likely-duplicates",
                                                               "--statement=credit",
                                                               "--password-stdin",
                                                               "--data-dir",
                                                               "d"}
                                                << QString();
}

// The exact sentences: each comes from the option table's rules, not from one branch per case.
void TestCommandLine::combinationsSayWhatGoesTogether() {
    QFETCH(QStringList, words);
    QFETCH(QString, problem);

    const CommandLine line = ParseCommandLine(words);
    // The expected error is the prefix, the problem sentence and the pointer to --help, joined
    // with no spaces. For example, "--yes alone" expects the prefix, then "--yes 只用于 --import。",
    // then "请用 --help 查看用法。".
    QCOMPARE(line.error, problem.isEmpty()
                             ? QString()
                             : QString::fromUtf8("orvandel：%1请用 --help 查看用法。").arg(problem));
}

// The user-data path and the chosen folder differ. The help must show the default ledger under the
// former and the ledger in use under the latter, each ending in date/savedat.edb.
void TestCommandLine::helpSaysWhereTheLedgerLives() {
    const QString userData = QStringLiteral("/home/mei/.local/share/Orvandel");
    const QString help =
        HelpText(LedgerLocation{LedgerPlace::ChosenFolder, QStringLiteral("/srv/books")}, userData);
    QVERIFY(help.contains(QStringLiteral("/home/mei/.local/share/Orvandel/date/savedat.edb")));
    QVERIFY(help.contains(QString::fromUtf8("本次使用的账本：/srv/books/date/savedat.edb\n")));
    for (const char* option : {"--data-dir", "--help", "--version", "--with-likely-duplicates", "--with-neutral",
                               "--statement"})
        QVERIFY2(help.contains(QString::fromUtf8(option)), option);
    // ORVANDEL_VERSION is a build macro. The help must contain it, and VersionText is exactly the
    // program name, a space, the version and one newline.
    QVERIFY(help.contains(QStringLiteral(ORVANDEL_VERSION)));
    QCOMPARE(VersionText(), QStringLiteral("orvandel " ORVANDEL_VERSION "\n"));
}

// Laid out from the option table: every description starts in the same column, on the next line
// when the option leaves no room, and breaks where its text does.
void TestCommandLine::helpListsEveryOptionInItsColumn() {
    // Here the user-data path is a plain home folder. The expected block stops at the
    // ledger-location heading, so the start and end of the help are checked on their own below.
    const QString help = HelpText(LedgerLocation{LedgerPlace::ChosenFolder, QStringLiteral("/srv/books")},
                                  QStringLiteral("/home/u"));
    // Descriptions start at display column 23, with each CJK character counting as two columns.
    // For example, "  --data-dir 文件夹" takes 2 + 10 + 1 + 6 = 19 columns, so four spaces pad it to
    // 23. "  --with-likely-duplicates" takes 26 columns, so its description moves to the next
    // line, indented 23 spaces.
    const QString expected = QString::fromUtf8(
        "选项：\n"
        "  --data-dir 文件夹    账本使用这个文件夹下的 date/savedat.edb（文件夹不存在时会建立）\n"
        "  --export 文件        把全部账目导出到文件（.csv 或 .xlsx），不打开窗口\n"
        "  --import 文件        列出将从文件（CSV）导入和跳过的行，不改动账本\n"
        "  --import 文件 --yes  从文件导入账目（先自动备份账本）\n"
        "  --with-likely-duplicates\n"
        "                       导入时也导入“可能重复”的行（与已有账目收支类别、金额相同，\n"
        "                       日期相差不超过 3 天）；只用于 --import\n"
        "  --with-neutral       导入时也导入“不计收支”的行（自己账户之间的转入转出）；\n"
        "                       只用于 --import\n"
        "  --statement debit|credit\n"
        "                       把银行对账单按储蓄卡（debit：收入为正）或信用卡（credit：消费为正）\n"
        "                       读取，不论程序识别成哪一种；只用于 --import\n"
        "  --book-due           记入到期的定期记账（截至今天，全部记入），每条一行输出；\n"
        "                       不带这个选项时命令行从不记入定期记账\n"
        "  --password-stdin     账本有密码时，从标准输入读取密码（第一行）\n"
        "  --help               显示本说明后退出\n"
        "  --version            显示版本号后退出\n"
        "\n"
        "账本文件的位置：\n");
    QVERIFY2(help.contains(expected), qPrintable(help));
    // The help opens with the usage line, a blank line, a title line carrying the version, another
    // blank line, and then the options heading.
    QVERIFY(help.startsWith(QString::fromUtf8("用法：orvandel [选项]\n\n[Velmora]Orvandel " ORVANDEL_VERSION
                                              "，个人收支记账程序。不带选项时打开账本窗口。\n\n选项：\n")));
    // The help ends with the backup note and the ledger actually in use, which here comes from the
    // chosen folder, not the user-data path.
    QVERIFY(help.endsWith(QString::fromUtf8("\n  复制这个文件即可备份账本；卸载程序不会删除它。\n\n"
                                            "本次使用的账本：/srv/books/date/savedat.edb\n")));
    // Every option of the table is described, under its name (--yes with the --import it serves).
    for (const QString& option : CommandLineOptionNames())
        if (option.startsWith(QStringLiteral("--")))
            QVERIFY2(help.contains(QRegularExpression(QStringLiteral("\\n  (--import \\S+ )?") +
                                                      QRegularExpression::escape(option) + QStringLiteral("[ \\n]"))),
                     qPrintable(option));
}

// out must be the start of stdout and err must appear somewhere in stderr. An empty value means
// that stream must be empty. kCommandLineErrorExit is the exit code expected for refused words.
void TestCommandLine::programAnswersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // --version prints exactly the same text as VersionText.
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("orvandel " ORVANDEL_VERSION "\n") << QString();
    // Only the first line of the help is checked here. The full text is covered by the HelpText
    // tests.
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

    // The temporary folder serves as HOME and starts empty, so the final check can see any file or
    // folder the run creates. It is deleted when the test ends.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the display variables and QT_QPA_PLATFORM removed, any attempt to open a window has no
    // display to use. Removing XDG_DATA_HOME keeps the data location under the temporary HOME.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME"})
        env.remove(QString::fromUtf8(name));
    env.insert(QStringLiteral("HOME"), home.path());
    ChooseProgramLanguage(env, QDir(home.path()).filePath(QStringLiteral(".config")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ORVANDEL_PROGRAM), words);
    // Waits up to 60 seconds. A run that hangs fails here instead of blocking the suite.
    QVERIFY(program.waitForFinished(60000));
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    // NormalExit rules out a crash, such as one caused by trying to reach a display that is not
    // there.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // stdout is checked with startsWith, so long output like the help only needs its first line to
    // match.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Exactly one newline means the error is a single line plus its terminator, as refused
        // requires of line.error.
        QCOMPARE(stdErr.count(u'\n'), 1);
    }
    // Nothing is made for a run that only answers.
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
