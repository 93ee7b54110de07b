#pragma once

#include "platform/toolkit/window_toolkit.h"

#include <QList>
#include <QStringList>

#include <optional>

// Replays queued answers and records every dialog, address and ending, so tests can script
// the desktop and look at what a person would have seen.
class ScriptedToolkit final : public WindowToolkit {
public:
    struct Shown {
        enum Kind { Message, Input } kind;
        QString text; // message text or input prompt
        QString title;
        int flags = 0;       // message boxes
        bool masked = false; // input boxes
    };

    QList<Shown> shown;
    QList<int> buttonAnswers;    // next message box answers; OK (0) once these run out
    // Next input box answers: a text confirmed with OK, or std::nullopt for 取消. Once these run
    // out, every box is confirmed empty.
    QList<std::optional<QString>> inputAnswers;
    QStringList openedAddresses;
    bool desktopOpensAddresses = true; // false: as a desktop with no opener installed
    QDateTime now{QDate(2026, 12, 13), QTime(9, 30, 15)};

    int messageBox(const ShownText& text, int flags, const ShownText& title) override {
        shown.append({Shown::Message, text.text(), title.text(), flags, false});
        return buttonAnswers.isEmpty() ? kButtonOk : buttonAnswers.takeFirst();
    }
    std::optional<QString> inputBox(const QString& prompt, const QString& title, bool masked) override {
        shown.append({Shown::Input, prompt, title, 0, masked});
        return inputAnswers.isEmpty() ? std::optional<QString>(QString()) : inputAnswers.takeFirst();
    }
    bool openWebAddress(const QString& address) override {
        openedAddresses.append(address);
        return desktopOpensAddresses;
    }
    QDateTime currentDateTime() override { return now; }
    // Every progress step shown: (done, total).
    QList<QPair<qint64, qint64>> progressSteps;
    void showProgress(const QString&, qint64 done, qint64 total) override { progressSteps.append({done, total}); }

    QStringList messageTexts() const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.kind == Shown::Message)
                out.append(s.text);
        return out;
    }
    QStringList inputPrompts() const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.kind == Shown::Input)
                out.append(s.text);
        return out;
    }

protected:
    void doEndProgram(int) override {}
};
