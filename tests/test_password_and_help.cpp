#include "ledger/ledger_store.h"
#include "tests/support/panel.h"
#include "tests/support/test_program.h"
#include "ui/clickable_label.h"
#include "ui/help_links.h"
#include "ui/ledger_list.h"
#include "ui/password_command.h"
#include "ui/record_commands.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

class PasswordAndHelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordSettingsThroughRestart_data();
    void passwordSettingsThroughRestart();
    void wrongOldPasswordKeepsSaving();
    void aboutBox();
    void supportPageClicks_data();
    void supportPageClicks();
};

void PasswordAndHelpTest::passwordSettingsThroughRestart_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("nextStartPassword"); // empty: the next start asks nothing
    QTest::newRow("unprotected, both empty") << "" << "" << "" << "成功设置。" << "";
    QTest::newRow("wrong old") << "pw" << "bad" << "new" << "旧密码不正确。" << "pw";
    QTest::newRow("right old, empty new") << "pw" << "pw" << "" << "成功设置。" << "";
    QTest::newRow("right old, new one") << "pw" << "pw" << "n3w" << "成功设置。" << "n3w";
}

void PasswordAndHelpTest::passwordSettingsThroughRestart() {
    QFETCH(QString, initial);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, result);
    QFETCH(QString, nextStartPassword);
    QTemporaryDir dir;
    {
        TestProgram t(dir.path());
        t.toolkit.inputAnswers = {initial, initial};
        QVERIFY(t.start());
        t.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"});
        const int rowsBefore = t.window.超级列表框1->rowCount();
        const QString passwordBefore = t.state.ledgerPassword;
        t.toolkit.shown.clear();
        t.toolkit.inputAnswers = {oldPassword, newPassword};
        t.window.按钮4->click();

        QCOMPARE(t.toolkit.shown.size(), 3);
        QCOMPARE(t.toolkit.shown[0].text, QString::fromUtf8("请先输入旧密码："));
        QCOMPARE(t.toolkit.shown[0].title, QString::fromUtf8("旧密码"));
        QVERIFY(t.toolkit.shown[0].masked);
        QCOMPARE(t.toolkit.shown[1].text, QString::fromUtf8("请在输入新密码。"));
        QCOMPARE(t.toolkit.shown[1].title, QString::fromUtf8("新密码"));
        QVERIFY(t.toolkit.shown[1].masked);
        QCOMPARE(t.toolkit.shown[2].text, result);
        QCOMPARE(t.toolkit.shown[2].flags, kBoxPlain);
        QVERIFY(t.toolkit.shown[2].title.isEmpty());
        QCOMPARE(t.window.超级列表框1->rowCount(), rowsBefore);
        QCOMPARE(t.state.ledgerPassword, passwordBefore);
    }
    TestProgram next(dir.path());
    // An answer is used up exactly when the next start asks for the password.
    next.toolkit.inputAnswers = {nextStartPassword.isEmpty() ? QStringLiteral("unasked") : nextStartPassword};
    QVERIFY(next.start());
    QCOMPARE(next.toolkit.inputAnswers.isEmpty(), !nextStartPassword.isEmpty());
    QCOMPARE(next.engine.recordCount(), 1);
}

void PasswordAndHelpTest::wrongOldPasswordKeepsSaving() {
    TestProgram t;
    t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
    QVERIFY(t.start());
    t.toolkit.inputAnswers = {QStringLiteral("nope"), QStringLiteral("x")};
    t.window.密码设置菜单项->trigger();
    QCOMPARE(t.toolkit.messageTexts().last(), QString::fromUtf8("旧密码不正确。"));
    fillPanel(t.window, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 0, "after", "5", "r");
    SaveRecord(t.p);
    QCOMPARE(t.window.超级列表框1->rowCount(), 1);
    QCOMPARE(t.engine.recordCount(), 1);
}

void PasswordAndHelpTest::aboutBox() {
    TestProgram t;
    QVERIFY(t.start());
    t.window.按钮5->click();
    t.window.关于菜单项->trigger();
    QCOMPARE(t.toolkit.shown.size(), 2);
    for (const ScriptedToolkit::Shown& box : t.toolkit.shown) {
        QCOMPARE(box.flags, kBoxInformation);
        QCOMPARE(box.title, QString::fromUtf8("关于本系统   "));
        QVERIFY(box.text.startsWith(QString::fromUtf8("[Velmora]Orvandel V3.2  \r\n\r\n使用说明：1.初试密码为空")));
        QVERIFY(box.text.endsWith(QString::fromUtf8("请谨慎操作！")));
        QCOMPARE(box.text.count(QStringLiteral("\r\n")), 2);
    }
    QCOMPARE(t.toolkit.shown[0].text, AboutBoxText());
    QVERIFY(t.engine.isOpen());
}

void PasswordAndHelpTest::supportPageClicks_data() {
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<int>("gesture"); // 0 left click, 1 left press only, 2 right click
    QTest::addColumn<int>("opened");
    for (bool picture : {false, true}) {
        const char* where = picture ? "picture" : "footer";
        QTest::addRow("%s, left click", where) << picture << 0 << 1;
        QTest::addRow("%s, press only", where) << picture << 1 << 0;
        QTest::addRow("%s, right click", where) << picture << 2 << 0;
    }
}

void PasswordAndHelpTest::supportPageClicks() {
    QFETCH(bool, onPicture);
    QFETCH(int, gesture);
    QFETCH(int, opened);
    TestProgram t;
    QVERIFY(t.start());
    t.window.show();
    QWidget* target = onPicture ? static_cast<QWidget*>(t.window.图片框1) : static_cast<QWidget*>(t.window.标签6);
    const QPoint inside = target->rect().center();
    if (gesture == 0) {
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        opened = 2; // every release opens the page once more
    } else if (gesture == 1) {
        QTest::mousePress(target, Qt::LeftButton, {}, inside);
    } else {
        QTest::mouseClick(target, Qt::RightButton, {}, inside);
    }
    QCOMPARE(t.toolkit.openedAddresses.size(), opened);
    for (const QString& address : t.toolkit.openedAddresses)
        QCOMPARE(address, SupportPageAddress());
    QVERIFY(t.toolkit.shown.isEmpty());
}

QTEST_MAIN(PasswordAndHelpTest)
#include "test_password_and_help.moc"
