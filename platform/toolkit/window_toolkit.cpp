/*
 * Only the first endProgram call is acted on; it records the exit code and hands it to the
 * concrete toolkit.
 */
#include "platform/toolkit/window_toolkit.h"

WindowToolkit::~WindowToolkit() = default;

void WindowToolkit::endProgram(int code) {
    if (m_ended)
        return;
    m_ended = true;
    m_exitCode = code;
    doEndProgram(code);
}

void WindowToolkit::showProgress(const QString&, qint64, qint64) {}
