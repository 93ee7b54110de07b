#include "ledger/app_state.h"
#include "platform/qt_toolkit.h"
#include "platform/record_file_engine.h"
#include "tests/support/panel.h"
#include "ui/app_lifecycle.h"
#include "ui/event_table.h"
#include "ui/ledger_list.h"
#include "ui/program.h"
#include "ui/record_commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// What a dialog looked like when it came up.
struct Seen {
    QString kind;  // "input" or "message"
    QString title;
    QString text;
    bool masked = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the modal dialogs as they come up, one step per dialog, from a timer. Every step
// closes its dialog; a dialog nobody expected is cancelled so a test can never hang.
class DialogAnswerer : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    explicit DialogAnswerer(QList<Step> steps) : m_steps(std::move(steps)) {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        m_timer.start(20);
    }
    QList<Seen> seen;
    int unexpected = 0;

    static Step typeAndAccept(const QString& text) {
        return [text](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            dialog->findChild<QLineEdit*>()->setText(text);
            dialog->accept();
        };
    }
    static Step press(QMessageBox::StandardButton button) {
        return [button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                w->close();
                return;
            }
            box->button(button)->click();
        };
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        seen.append(describe(modal));
        if (m_steps.isEmpty()) {
            ++unexpected;
            modal->close();
            return;
        }
        m_steps.takeFirst()(modal);
    }
    static Seen describe(QWidget* w) {
        Seen s;
        s.title = w->windowTitle();
        if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
            s.kind = QStringLiteral("input");
            s.text = dialog->labelText();
            s.masked = dialog->textEchoMode() == QLineEdit::Password;
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.kind = QStringLiteral("message");
            s.text = box->text();
            s.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                s.buttons << b->text();
            s.buttons.sort();
        }
        return s;
    }
    QList<Step> m_steps;
    QTimer m_timer;
};

} // namespace

class RealDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(InstallChineseUiTexts()); }
    void startUpWithPasswordAndDeleteConfirmation();
    void inputBoxTellsCancelFromEmptyOk();
};

void RealDialogsTest::startUpWithPasswordAndDeleteConfirmation() {
    QTemporaryDir dir;
    AppState state;
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    QtToolkit toolkit;
    MainWindow window;
    Program p{state, engine, toolkit, window, dir.path()};
    WireEventTable(p);

    {
        DialogAnswerer answers({DialogAnswerer::typeAndAccept(QStringLiteral("pw")),
                                DialogAnswerer::press(QMessageBox::Ok),
                                DialogAnswerer::typeAndAccept(QStringLiteral("pw"))});
        InitialiseMainWindow(p);
        QVERIFY(!toolkit.hasEnded());
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.seen.size(), 3);
        QCOMPARE(answers.seen[0].kind, QStringLiteral("input"));
        QCOMPARE(answers.seen[0].title, QString::fromUtf8("是否需要设置密码？"));
        QVERIFY(!answers.seen[0].masked);
        QCOMPARE(answers.seen[1].text, QString::fromUtf8("成功设置。"));
        QCOMPARE(answers.seen[1].icon, QMessageBox::NoIcon);
        QCOMPARE(answers.seen[1].buttons, QStringList{QString::fromUtf8("确定")});
        QCOMPARE(answers.seen[2].text, QString::fromUtf8("[Tazrin]提醒您：数据库已加密，请输入正确密码。"));
        QVERIFY(answers.seen[2].masked);
    }
    QVERIFY(engine.isOpen());

    window.show();
    toolkit.setDialogParent(&window);
    fillPanel(window, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 1, "a", "1", "b");
    SaveRecord(p);
    SaveRecord(p);
    QCOMPARE(engine.recordCount(), 2);

    for (auto [button, left] : {std::pair{QMessageBox::Cancel, 2}, std::pair{QMessageBox::Ok, 1}}) {
        window.超级列表框1->setChecked(0, true);
        DialogAnswerer answers({DialogAnswerer::press(button)});
        window.按钮2->click();
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen[0].title, QString::fromUtf8("[Velmora]提醒您："));
        QCOMPARE(answers.seen[0].icon, QMessageBox::Question);
        QStringList okCancel{QString::fromUtf8("取消"), QString::fromUtf8("确定")};
        okCancel.sort();
        QCOMPARE(answers.seen[0].buttons, okCancel);
        QCOMPARE(engine.recordCount(), left);
    }

    // The password command's two masked boxes, and its result.
    DialogAnswerer answers({DialogAnswerer::typeAndAccept(QStringLiteral("pw")),
                            DialogAnswerer::typeAndAccept(QString()), DialogAnswerer::press(QMessageBox::Ok)});
    window.按钮4->click();
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.seen.size(), 3);
    QVERIFY(answers.seen[0].masked && answers.seen[1].masked);
    QCOMPARE(answers.seen[0].title, QString::fromUtf8("旧密码"));
    QCOMPARE(answers.seen[2].text, QString::fromUtf8("成功设置。"));
    engine.closeAllFiles();
    QVERIFY(!engine.isProtected(dir.filePath(QStringLiteral("date/savedat.edb"))));
}

void RealDialogsTest::inputBoxTellsCancelFromEmptyOk() {
    QtToolkit toolkit;
    const DialogAnswerer::Step cancel = [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
    DialogAnswerer answers({DialogAnswerer::typeAndAccept(QString()), cancel,
                            DialogAnswerer::typeAndAccept(QStringLiteral("typed")), [](QWidget* w) {
                                // Text typed, then 取消: still nothing.
                                if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
                                    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
                                    dialog->reject();
                                } else {
                                    w->close();
                                }
                            }});
    const std::optional<QString> emptyOk = toolkit.inputBox(QStringLiteral("a"), QStringLiteral("t"), true);
    const std::optional<QString> cancelled = toolkit.inputBox(QStringLiteral("b"), QStringLiteral("t"), true);
    const std::optional<QString> typed = toolkit.inputBox(QStringLiteral("c"), QStringLiteral("t"), false);
    const std::optional<QString> typedThenCancelled = toolkit.inputBox(QStringLiteral("d"), QStringLiteral("t"), true);
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.seen.size(), 4);
    QVERIFY(emptyOk.has_value());
    QVERIFY(emptyOk->isEmpty());
    QVERIFY(!cancelled.has_value());
    QCOMPARE(typed.value_or(QString()), QStringLiteral("typed"));
    QVERIFY(!typedThenCancelled.has_value());
}

QTEST_MAIN(RealDialogsTest)
#include "test_real_dialogs.moc"
