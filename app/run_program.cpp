#include "app/run_program.h"

#include "ledger/app_state.h"
#include "platform/qt_toolkit.h"
#include "platform/record_file_engine.h"
#include "ui/app_lifecycle.h"
#include "ui/event_table.h"
#include "ui/main_window.h"
#include "ui/program.h"

#include <QApplication>

namespace {

// ReleaseAppState runs however the run ends: the loop returning, a confirmed exit or a failed
// open at start-up all leave through this scope.
struct ReleaseOnExit {
    AppState& state;
    ~ReleaseOnExit() { ReleaseAppState(state); }
};

} // namespace

int RunProgram(int argc, char** argv) {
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
