// RunProgram as the program runs it: a process of its own, with the real dialogs, started from a
// copy of this test program in a temporary folder, since the ledger lives below the program's own
// folder. The copy answers its dialogs from a timer and writes one line for each dialog it met.

#include "app/run_program.h"
#include "platform/engine/record_file_engine.h"
#include "tests/support/controls.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/program_process.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char kLogVariable[] = "ORVANDEL_TEST_RUN_LOG"; // set: this process is the program
// One step per dialog, '|' apart: "type:<text>" for an input box, "ok" for a message box.
const char kStepsVariable[] = "ORVANDEL_TEST_STEPS";

void appendLine(const QString& path, const QString& line) {
    QFile log(path);
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

MainWindow* shownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// In the program's process, from the application object's creation on: answers the dialogs as
// the steps say and, once the window shows, leaves through the menu item "退出". Each dialog is
// logged as kind|title|text|parent. A dialog the steps did not expect is cancelled and logged.
void answerAsAUser() {
    const QString logPath = qEnvironmentVariable(kLogVariable);
    if (logPath.isEmpty())
        return;
    QList<DialogAnswerer::Step> steps;
    for (const QString& step : qEnvironmentVariable(kStepsVariable).split(u'|', Qt::SkipEmptyParts))
        steps << (step.startsWith(QLatin1String("type:")) ? DialogAnswerer::typeAndAccept(step.mid(5))
                                                          : DialogAnswerer::press(QMessageBox::Ok));
    auto* answerer = new DialogAnswerer(steps, qApp);
    answerer->onSeen = [logPath](const SeenDialog& seen) {
        const QString parent = qobject_cast<MainWindow*>(seen.parent) ? QStringLiteral("window")
                               : seen.parent                          ? QStringLiteral("other")
                                                                      : QStringLiteral("none");
        appendLine(logPath, QStringList{seen.kind, seen.title, QString(seen.text).replace(u'\n', u'/'), parent}
                                .join(u'|'));
    };
    answerer->whenIdle = [logPath, leaving = false]() mutable {
        MainWindow* window = shownMainWindow();
        if (!window || leaving)
            return;
        leaving = true;
        appendLine(logPath, QStringLiteral("window shown"));
        QTimer::singleShot(0, window, [window] {
            control<QAction>(window, "退出菜单项")->trigger();
            QCoreApplication::exit(); // ends the run even if the exit was not confirmed
        });
    };
}
Q_COREAPP_STARTUP_FUNCTION(answerAsAUser)

struct Run {
    int exitCode = -1;
    QStringList log;
};

// Runs the program from a copy of this executable in runDirectory.
Run runProgramIn(const QString& runDirectory, const QStringList& steps) {
    Run run;
    const QString program = QDir(runDirectory).filePath(QStringLiteral("orvandel_under_test"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
        return run;
    const QString logPath = QDir(runDirectory).filePath(QStringLiteral("dialogs.log"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ChooseProgramLanguage(environment, QDir(runDirectory).filePath(QStringLiteral("settings")));
    environment.insert(QString::fromLatin1(kLogVariable), logPath);
    environment.insert(QString::fromLatin1(kStepsVariable), steps.join(u'|'));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {});
    // A generous bound, only so that a program that never ends fails instead of hanging.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

} // namespace

class RunProgramTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newLedgerThenExitFromTheMenu();
    void failedStartEndsBeforeTheWindowShows();
};

void RunProgramTest::newLedgerThenExitFromTheMenu() {
    QTemporaryDir dir;
    const Run run = runProgramIn(dir.path(), {"type:pw", "ok", "type:pw", "ok"});
    QCOMPARE(run.exitCode, 0);
    // Dialogs before the window shows have no parent; afterwards the window is their parent. A
    // result box, which has no title of its own, shows the window's caption.
    const QStringList expected{
        QString::fromUtf8("input|是否需要设置密码？|请输入数据库密码，不设置为空|none"),
        QString::fromUtf8("message|[Velmora]Orvandel|成功设置。|none"),
        QString::fromUtf8("input|请输入密码：|[Tazrin]提醒您：数据库已加密，请输入正确密码。|none"),
        QStringLiteral("window shown"),
        QString::fromUtf8("message|[Velmora]提醒您：|请问您是否真的确定退出[Velmora]Orvandel？|window"),
    };
    QCOMPARE(run.log, expected);
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    QVERIFY(engine.isProtected(dir.filePath(QStringLiteral("date/savedat.edb"))));
}

void RunProgramTest::failedStartEndsBeforeTheWindowShows() {
    QTemporaryDir dir;
    const QString ledger = dir.filePath(QStringLiteral("date/savedat.edb"));
    {
        RecordFileEngine engine(KeyDerivationCost::fastForTests());
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("date"))));
        QVERIFY(engine.createFile(ledger, enginetest::ledgerFields()));
        QVERIFY(engine.openFile(ledger, QString()));
        QVERIFY(engine.setPassword(QStringLiteral("pw")));
    }
    const QByteArray before = enginetest::fileBytes(ledger);
    const Run run = runProgramIn(dir.path(), {"type:wrong", "ok"});
    QCOMPARE(run.exitCode, 0);
    const QStringList expected{
        QString::fromUtf8("input|请输入密码：|[Tazrin]提醒您：数据库已加密，请输入正确密码。|none"),
        QString::fromUtf8("message|[Velmora]Orvandel|密码错误。|none"),
    };
    QCOMPARE(run.log, expected); // and no window
    QCOMPARE(enginetest::fileBytes(ledger), before);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kLogVariable))
        return RunProgram(argc, argv);
    QApplication app(argc, argv);
    RunProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_run_program.moc"
