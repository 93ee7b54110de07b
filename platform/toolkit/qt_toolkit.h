#pragma once

#include "platform/toolkit/window_toolkit.h"

#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

// The default locale and Qt's own dialog texts in its language (确定/取消 in Chinese; Qt's own
// are English). Call after the application object exists; a second call replaces the first.
// Returns false when the translations are not installed.
bool InstallQtTexts(const QLocale& locale);

// The desktop implementation: QMessageBox, QInputDialog, QProgressDialog, QDesktopServices.
class QtToolkit final : public WindowToolkit {
public:
    void setDialogParent(QWidget* parent) { m_parent = parent; }
    void setDefaultTitle(const QString& title) { m_defaultTitle = title; }

    int messageBox(const ShownText& text, int flags, const ShownText& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, bool masked) override;
    bool openWebAddress(const QString& address) override;
    QDateTime currentDateTime() override;
    void showProgress(const QString& text, qint64 done, qint64 total) override;

protected:
    void doEndProgram(int code) override;

private:
    QPointer<QWidget> m_parent;
    QString m_defaultTitle;
    QPointer<QProgressDialog> m_progress;
};
