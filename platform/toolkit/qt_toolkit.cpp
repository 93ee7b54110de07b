#include "platform/toolkit/qt_toolkit.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QUrl>

#include <algorithm>

bool InstallQtTexts(const QLocale& locale) {
    QLocale::setDefault(locale);
    // Lives as long as the application: the translator must outlast every dialog.
    static QTranslator qtTranslator;
    QCoreApplication::removeTranslator(&qtTranslator);
    // Qt's own texts are English already.
    if (locale.language() == QLocale::English)
        return true;
    if (!qtTranslator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&qtTranslator);
}

int QtToolkit::messageBox(const ShownText& text, int flags, const ShownText& title) {
    QMessageBox box(m_parent);
    box.setWindowTitle(title.isEmpty() ? m_defaultTitle : title.text());
    // Texts carry Windows line breaks; a lone \r would show as a stray glyph here.
    box.setText(QString(text.text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setTextFormat(Qt::PlainText);
    if (flags == kBoxOkCancelQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setIcon(flags == kBoxInformation ? QMessageBox::Information : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? kButtonOk : 1;
}

std::optional<QString> QtToolkit::inputBox(const QString& prompt, const QString& title, bool masked) {
    QInputDialog dialog(m_parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(QString());
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (masked)
        dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool QtToolkit::openWebAddress(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

void QtToolkit::showProgress(const QString& text, qint64 done, qint64 total) {
    if (done >= total) {
        delete m_progress.data();
        return;
    }
    if (!m_progress) {
        // No cancel: the job is one transaction that must run to its end. Modal, so nothing else
        // can be started meanwhile; each step lets the window repaint.
        m_progress = new QProgressDialog(text, QString(), 0, 1000, m_parent);
        m_progress->setWindowTitle(m_defaultTitle);
        m_progress->setWindowFlag(Qt::WindowCloseButtonHint, false);
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setCancelButton(nullptr);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        m_progress->setMinimumDuration(400);
        m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(text) + 80);
    }
    m_progress->setLabelText(text);
    m_progress->setValue(int(std::clamp<qint64>(done * 1000 / std::max<qint64>(total, 1), 0, 999)));
}

QDateTime QtToolkit::currentDateTime() {
    return QDateTime::currentDateTime();
}

void QtToolkit::doEndProgram(int code) {
    // Before the loop runs this only leaves a note; the start-up code checks hasEnded().
    QCoreApplication::exit(code);
}
