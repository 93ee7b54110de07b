#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// Message-box flags, as the program passes them.
inline constexpr int kBoxPlain = 0;              // OK only, no icon
inline constexpr int kBoxOkCancelQuestion = 33;  // OK and Cancel, question icon
inline constexpr int kBoxInformation = 64;       // OK only, information icon
inline constexpr int kButtonOk = 0;

// A text in the interface's language, as a message box shows it. It is made only from what the
// translator gave: fromTranslated() takes the result of tr() or QCoreApplication::translate()
// (its placeholders filled), written out at the call so the translation tools see the source
// text. A bare QString does not convert, so a Chinese source text cannot reach a box
// untranslated by habit.
class ShownText {
public:
    ShownText() = default; // nothing: a box's title then is the toolkit's default
    static ShownText fromTranslated(QString text) { return ShownText(std::move(text)); }
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    explicit ShownText(QString text) : m_text(std::move(text)) {}
    QString m_text;
};

// Everything the program needs from the desktop that a test must script or observe:
// modal dialogs, progress, the browser, ending the program and the clock.
class WindowToolkit {
public:
    virtual ~WindowToolkit();

    // Modal message box; returns the index of the pressed button (0 only for OK).
    // An empty title means the toolkit's default title.
    virtual int messageBox(const ShownText& text, int flags, const ShownText& title) = 0;
    // Modal input box with no initial text: the text confirmed with OK (possibly empty), or
    // nothing when the box was cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, bool masked) = 0;
    // Hands the address to the default browser and returns at once: true when the desktop took
    // it (an opener started), false when it refused at once (no opener installed).
    virtual bool openWebAddress(const QString& address) = 0;
    virtual QDateTime currentDateTime() = 0;
    // How far a long job has come (done of total), shown so the window does not seem frozen;
    // done == total (0 of 0 too) ends the display, whatever became of the job. Shows nothing
    // unless a toolkit has a way to.
    virtual void showProgress(const QString& text, qint64 done, qint64 total);

    // Ends the program with the code. Callers return straight after it: nothing past the
    // point of ending may run.
    void endProgram(int code);
    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

protected:
    virtual void doEndProgram(int code) = 0;

private:
    bool m_ended = false;
    int m_exitCode = 0;
};
