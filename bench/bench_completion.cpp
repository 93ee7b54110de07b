/*
 * Times the reason box's completion on a benchmark program: first the first character typed on a
 * freshly started program, then keystrokes on that same program. Text arrives as an input method
 * commit, and each timed step ends when the completion reports that it is shown.
 */
#include "bench/bench_completion.h"

#include "bench/bench_ledger.h"
#include "ui/window/main_window.h"
#include "ui/entry/reason_completion.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <memory>

namespace {

// What an input method commits, as typing Chinese does.
bool typeAndSeeSuggestions(MainWindow& window, const QString& text) {
    QLineEdit* box = window.reasonBox();
    box->clear();
    // A commit string, not key presses, since that is how an input method delivers Chinese text.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
    // False while the box has no ReasonCompletion child.
    const ReasonCompletion* completion = box->findChild<ReasonCompletion*>();
    return completion && completion->isShown();
}

} // namespace

void BenchReasonCompletion(const QString& work, const QString& seed, int records, int runs) {
    std::unique_ptr<BenchProgram> fresh;
    double ms = timeRuns(
        runs,
        [&] {
            // The old program is destroyed before the new one is made, so every first keystroke
            // lands on a program that has just started.
            fresh.reset();
            fresh = std::make_unique<BenchProgram>(MakeRunDirectory(work, seed));
            if (!fresh->start())
                return false;
            fresh->window.show();
            fresh->window.reasonBox()->setFocus();
            settle();
            return true;
        },
        [&] { return typeAndSeeSuggestions(fresh->window, QString::fromUtf8("饭")); });
    printFigure("reason_completion_first", records, ms);
    if (!fresh)
        return printFigure("reason_completion_type", records, -1);
    const char* const typed[] = {"午", "午饭", "工", "工资", "早"};
    int run = 0;
    // Cycles through typed, and each step clears the box first: run 5 gives index 5 % 5 = 0, so 午
    // is committed into an empty box.
    ms = timeRuns(runs * 2, [] { return true; }, [&] {
        return typeAndSeeSuggestions(fresh->window, QString::fromUtf8(typed[run++ % std::size(typed)]));
    });
    printFigure("reason_completion_type", records, ms);
}
