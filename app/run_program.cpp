#include "app/run_program.h"

#include "app/command_line.h"
#include "app/data_commands.h"
#include "app/start_program.h"
#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/list/list.h"
#include "ui/window/window.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const char kApplicationName[] = "Orvandel";

// ReleaseAppState runs however the run ends: the loop returning, a confirmed exit or a failed
// open at start-up all leave through this scope.
struct ReleaseOnExit {
    AppState& state;
    ~ReleaseOnExit() { ReleaseAppState(state); }
};

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QStringList argumentsAfterName(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words;
}

// Needs an application object for the program's folder and the data folder's name.
LedgerLocation LocationForThisRun(const CommandLine& line, QString* userDataFolder) {
    *userDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString chosen =
        line.dataFolder.isEmpty() ? QString() : QFileInfo(line.dataFolder).absoluteFilePath();
    return ChooseLedgerLocation(QCoreApplication::applicationDirPath(), *userDataFolder, chosen);
}

// --help and --version need no display, so they run before any window system is touched.
int RunWithoutWindow(const CommandLine& line) {
    if (line.showVersion) {
        print(stdout, VersionText());
        return 0;
    }
    QString userDataFolder;
    const LedgerLocation where = LocationForThisRun(line, &userDataFolder);
    print(stdout, HelpText(where, userDataFolder));
    return 0;
}

// Import and export run without a window, so they need no display either.
int RunDataCommandLine(const CommandLine& line) {
    QString userDataFolder;
    const LedgerLocation where = LocationForThisRun(line, &userDataFolder);
    // A dry run never creates anything, nor does booking (with no ledger nothing is due); every
    // other command may create the ledger, in a private folder.
    const bool dryRun = !line.data.importFile.isEmpty() && !line.data.yes;
    if (!dryRun && !line.data.bookDue)
        PrepareLedgerFolder(where);
    return RunDataCommand(line.data, LedgerFilePath(where));
}

// For the benchmark: ends the run once the list, filled at start-up, has been painted, so a
// whole launch can be timed from outside. The quit is queued, so the paint completes first.
class QuitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
            // The benchmark times the launch up to this line, not the teardown after it.
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            // exit(), not quit(): quit() would close the window, which asks first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_quitting = false;
};

} // namespace

int RunProgram(int argc, char** argv) {
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANDEL_VERSION));
    const QStringList words = argumentsAfterName(argc, argv);
    // Read once to choose the application object: only the window needs a display. Its texts
    // come from the second reading, once the language is installed.
    const CommandLine first = ParseCommandLine(words);
    const bool needsWindow = first.ok() && !first.showHelp && !first.showVersion && !first.data.any();
    std::unique_ptr<QCoreApplication> app;
    if (needsWindow)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    InstallUiLanguage(LanguageForThisRun(LanguageSettingsFile()));
    TellIgnoredSettings();
    const CommandLine line = ParseCommandLine(words);
    if (!line.ok()) {
        print(stderr, line.error + u'\n');
        return kCommandLineErrorExit;
    }
    if (line.showHelp || line.showVersion)
        return RunWithoutWindow(line);
    if (line.data.any())
        return RunDataCommandLine(line);

    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANDEL_APP_ID));

    QString userDataFolder;
    const LedgerLocation where = LocationForThisRun(line, &userDataFolder);
    // A folder that cannot be made shows itself when the ledger is opened, with the reason.
    PrepareLedgerFolder(where);

    WholeProgram<QtToolkit> program(where.folder, KeyCost::Shipped);
    ReleaseOnExit release{program.state};
    program.toolkit.setDefaultTitle(QString::fromUtf8(kWindowCaption));
    if (!program.start())
        return 0;

    MainWindow& window = program.window;
    if (qEnvironmentVariableIsSet("ORVANDEL_QUIT_AFTER_FIRST_PAINT"))
        window.list().viewport()->installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    program.toolkit.setDialogParent(&window);
    QApplication::exec();
    return 0;
}
