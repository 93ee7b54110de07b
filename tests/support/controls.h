#pragma once

// A control of a window by its objectName, as a user's script would find it: the windows keep
// their widgets private, and the tests drive them the way a person does, by what they show.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

template <typename Control> Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromUtf8(name));
    if (!found) {
        std::fprintf(stderr, "no control named %s in the window\n", name);
        std::abort();
    }
    return found;
}

template <typename Control> Control* control(const QWidget* window, const char* name) {
    return control<Control>(*window, name);
}
