#include "app/run_program.h"

#include "app/data_commands.h"

#include "ledger/app_state.h"
#include "platform/qt_toolkit.h"
#include "platform/record_file_engine.h"
#include "ui/app_lifecycle.h"
#include "ui/event_table.h"
#include "ui/main_window.h"
#include "ui/program.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// ReleaseAppState runs however the run ends: the loop returning, a confirmed exit or a failed
// open at start-up all leave through this scope.
struct ReleaseOnExit {
    AppState& state;
    ~ReleaseOnExit() { ReleaseAppState(state); }
};

// A data command runs without a window, so it needs no display.
int RunDataCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvandel"));
    DataCommandOptions options;
    QString error;
    if (!ParseDataCommandOptions(QCoreApplication::arguments().mid(1), options, error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const QString ledger = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("date/savedat.edb"));
    return RunDataCommand(options, QDir::toNativeSeparators(ledger));
}

} // namespace

int RunProgram(int argc, char** argv) {
    if (WantsDataCommand(argc, argv))
        return RunDataCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvandel"));
    InstallChineseUiTexts();

    AppState state;
    ReleaseOnExit release{state};
    RecordFileEngine engine;
    QtToolkit toolkit;
    toolkit.setDefaultTitle(QString::fromUtf8(kWindowCaption));
    MainWindow window;
    Program p{state, engine, toolkit, window, QCoreApplication::applicationDirPath()};
    WireEventTable(p);

    InitialiseMainWindow(p);
    if (toolkit.hasEnded())
        return 0;

    window.show();
    toolkit.setDialogParent(&window);
    QApplication::exec();
    return 0;
}
