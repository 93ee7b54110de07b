#pragma once

#include <QDir>
#include <QTest>
#include <QWidget>

// Saves a picture of the widget into $ORVANDEL_SHOT_DIR when set, for the README's screenshots;
// without it, nothing happens.
inline void saveShot(QWidget& widget, const char* name) {
    const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR");
    if (folder.isEmpty())
        return;
    widget.show();
    QTest::qWait(200);
    widget.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}
