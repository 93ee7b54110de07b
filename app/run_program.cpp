#include "app/run_program.h"

#include "ledger/app_state.h"
#include "platform/qt_toolkit.h"
#include "platform/record_file_engine.h"
#include "ui/app_lifecycle.h"
#include "ui/event_table.h"
#include "ui/main_window.h"
#include "ui/program.h"

#include "ui/ledger_list.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

// ReleaseAppState runs however the run ends: the loop returning, a confirmed exit or a failed
// open at start-up all leave through this scope.
struct ReleaseOnExit {
    AppState& state;
    ~ReleaseOnExit() { ReleaseAppState(state); }
};

// For the benchmark: ends the run once the list, filled at start-up, has been painted, so a
// whole launch can be timed from outside. The quit is queued, so the paint completes first.
class QuitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_quitting) {
            m_quitting = true;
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

    if (qEnvironmentVariableIsSet("ORVANDEL_QUIT_AFTER_FIRST_PAINT"))
        window.超级列表框1->viewport()->installEventFilter(new QuitAfterFirstPaint(&window));
    window.show();
    toolkit.setDialogParent(&window);
    QApplication::exec();
    return 0;
}
