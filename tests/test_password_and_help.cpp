/*
 * Drives the program in-process through TestProgram, whose scripted toolkit answers input boxes
 * from the queued inputAnswers list and records every box it shows and every address it opens.
 * Each test reads that record afterwards. The password tests open the password dialog from button
 * "按钮4" or its menu action, then destroy the program and start a fresh one on the same folder to
 * see what reached the ledger file. The help tests check the about box, the support address, the
 * footer label's layout and which mouse gestures open the support page. Answers must be queued
 * before start() or the click, and shown is cleared before the action being checked.
 */
#include "tests/support/panel.h"
#include "tests/support/controls.h"
#include "tests/support/test_program.h"
#include "ui/window/clickable_label.h"
#include "ui/help/help_links.h"
#include "ui/list/ledger_list.h"
#include "ui/window/password_settings.h"
#include "ui/entry/record_commands.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// The support address the build was configured with; by default the help page beside the program.
QString configuredSupportPage() {
    // The macro is fixed at build time; when it expands to an empty string, the expected address
    // falls back to the local help file.
    const QString configured = QStringLiteral(ORVANDEL_CONFIGURED_SUPPORT_PAGE);
    if (!configured.isEmpty())
        return configured;
    return QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.html")))
        .toString();
}

// Starts the program again on the folder, answering the password prompt with `password`: the
// ledger's entry count when it opened and asked exactly that one question, else -1.
int entriesAfterRestartWith(const QString& folder, const QString& password) {
    // Exactly one answer is queued. If the start asked no question, that answer is still left over
    // and the result is -1, even when the ledger opened unprotected.
    TestProgram next(folder);
    next.toolkit.inputAnswers = {password};
    if (!next.start() || !next.toolkit.inputAnswers.isEmpty())
        return -1;
    return next.engine.recordCount();
}

} // namespace

class PasswordAndHelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void passwordSettingsThroughRestart_data();
    void passwordSettingsThroughRestart();
    void wrongOldPasswordKeepsSaving();
    void newPasswordTypoChangesNothing();
    void cancelAtAnyBoxChangesNothing_data();
    void cancelAtAnyBoxChangesNothing();
    void firstStartAsksNoExtraRepeat();
    void aboutBox();
    void supportPageIsTheConfiguredOne();
    void footerNoticeIsOneLineThatFits();
    void supportPageClicks_data();
    void supportPageClicks();
};

// Each row gives the password set at first start, then the three answers for the dialog, then the
// message expected and the password the following start must be given.
void PasswordAndHelpTest::passwordSettingsThroughRestart_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("nextStartPassword"); // empty: the next start asks nothing
    QTest::newRow("unprotected, both empty") << "" << "" << "" << "成功设置。" << "";
    QTest::newRow("wrong old") << "pw" << "bad" << "new" << "旧密码不正确。" << "pw";
    // Giving the right old password with an empty new one removes the protection, so the next
    // start asks nothing.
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
        // A first start asks twice: once for the offered password and once to test it. With the
        // empty initial password, both answers are empty.
        t.toolkit.inputAnswers = {initial, initial};
        QVERIFY(t.start());
        // The record is written straight through the engine. After the restart, a count of 1 shows
        // the password change kept the ledger's content.
        t.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"});
        const int rowsBefore = t.window.list().rowCount();
        const QString passwordBefore = t.state.ledgerPassword;
        t.toolkit.shown.clear();
        // The three answers are the old password, the new one and its repeat.
        t.toolkit.inputAnswers = {oldPassword, newPassword, newPassword};
        control<QPushButton>(t.window, "按钮4")->click();

        // All three masked inputs are asked even when the old password is wrong; the verdict comes
        // only in the fourth box, a plain message with no title.
        QCOMPARE(t.toolkit.shown.size(), 4);
        QCOMPARE(t.toolkit.shown[0].text, QString::fromUtf8("请先输入旧密码："));
        QCOMPARE(t.toolkit.shown[0].title, QString::fromUtf8("旧密码"));
        QVERIFY(t.toolkit.shown[0].masked);
        QCOMPARE(t.toolkit.shown[1].text, QString::fromUtf8("请在输入新密码。"));
        QCOMPARE(t.toolkit.shown[1].title, QString::fromUtf8("新密码"));
        QVERIFY(t.toolkit.shown[1].masked);
        QCOMPARE(t.toolkit.shown[2].kind, ScriptedToolkit::Shown::Input);
        QCOMPARE(t.toolkit.shown[2].text, QString::fromUtf8("请再次输入新密码。"));
        QCOMPARE(t.toolkit.shown[2].title, QString::fromUtf8("新密码"));
        QVERIFY(t.toolkit.shown[2].masked);
        QCOMPARE(t.toolkit.shown[3].kind, ScriptedToolkit::Shown::Message);
        QCOMPARE(t.toolkit.shown[3].text, result);
        QCOMPARE(t.toolkit.shown[3].flags, kBoxPlain);
        QVERIFY(t.toolkit.shown[3].title.isEmpty());
        QCOMPARE(t.window.list().rowCount(), rowsBefore);
        // In every row, successful ones included, the dialog leaves the in-memory ledgerPassword
        // as it was.
        QCOMPARE(t.state.ledgerPassword, passwordBefore);
    }
    // The inner scope has already ended, so the first program is gone before this one opens the
    // same folder.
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
    t.toolkit.inputAnswers = {QStringLiteral("nope"), QStringLiteral("x"), QStringLiteral("x")};
    control<QAction>(t.window, "密码设置菜单项")->trigger();
    QCOMPARE(t.toolkit.messageTexts().last(), QString::fromUtf8("旧密码不正确。"));
    fillPanel(t.window, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 0, "after", "5", "r");
    // The failed change leaves saving intact: one row shows in the list and one record sits in the
    // engine.
    SaveRecord(t.p);
    QCOMPARE(t.window.list().rowCount(), 1);
    QCOMPARE(t.engine.recordCount(), 1);
}

void PasswordAndHelpTest::newPasswordTypoChangesNothing() {
    QTemporaryDir dir;
    {
        TestProgram t(dir.path());
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
        QVERIFY(t.start());
        t.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"});
        t.toolkit.shown.clear();
        // A slip of the finger at the repeat: nothing changes, the ledger stays open as it was.
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("secret"), QStringLiteral("secrte")};
        control<QPushButton>(t.window, "按钮4")->click();
        QCOMPARE(t.toolkit.shown.size(), 4);
        QCOMPARE(t.toolkit.shown[3].kind, ScriptedToolkit::Shown::Message);
        QCOMPARE(t.toolkit.shown[3].text, QString::fromUtf8("两次输入的新密码不一致，密码没有改变。"));
        QCOMPARE(t.toolkit.shown[3].flags, kBoxPlain);
        QVERIFY(t.toolkit.shown[3].title.isEmpty());
        QVERIFY(t.engine.isOpen());
        QCOMPARE(t.engine.recordCount(), 1);
        // An empty new password is confirmed by an empty repeat only.
        t.toolkit.shown.clear();
        // A single space does not count as empty, so an empty new password against a repeat of " "
        // is a mismatch.
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QString(), QStringLiteral(" ")};
        control<QPushButton>(t.window, "按钮4")->click();
        QCOMPARE(t.toolkit.messageTexts(), QStringList{QString::fromUtf8("两次输入的新密码不一致，密码没有改变。")});
        QVERIFY(t.engine.isOpen());
        fillPanel(t.window, QDateTime(QDate(2026, 12, 13), QTime(0, 0)), 0, "after", "5", "r");
        SaveRecord(t.p);
        // Two records: the one appended through the engine plus the one saved from the panel.
        QCOMPARE(t.engine.recordCount(), 2);
        // Then typed right twice: the change goes through.
        t.toolkit.shown.clear();
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("secret"), QStringLiteral("secret")};
        control<QPushButton>(t.window, "按钮4")->click();
        QCOMPARE(t.toolkit.messageTexts(), QStringList{QString::fromUtf8("成功设置。")});
    }
    // Opening with "secret" and finding both records shows the third attempt changed the password
    // and kept the data.
    QCOMPARE(entriesAfterRestartWith(dir.path(), QStringLiteral("secret")), 2);
}

void PasswordAndHelpTest::cancelAtAnyBoxChangesNothing_data() {
    QTest::addColumn<int>("cancelAt"); // 0 old, 1 new, 2 repeat
    QTest::newRow("old password box") << 0;
    QTest::newRow("new password box") << 1;
    QTest::newRow("repeat box") << 2;
}

void PasswordAndHelpTest::cancelAtAnyBoxChangesNothing() {
    QFETCH(int, cancelAt);
    QTemporaryDir dir;
    {
        TestProgram t(dir.path());
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pw")};
        QVERIFY(t.start());
        t.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"});
        t.toolkit.shown.clear();
        QList<std::optional<QString>> answers{QStringLiteral("pw"), QStringLiteral("n3w"), QStringLiteral("n3w")};
        // A nullopt answer cancels the box at that position.
        answers[cancelAt] = std::nullopt;
        t.toolkit.inputAnswers = answers;
        control<QAction>(t.window, "密码设置菜单项")->trigger();
        // The boxes stop at the cancel, and nothing is said.
        QCOMPARE(t.toolkit.shown.size(), cancelAt + 1);
        QVERIFY(t.toolkit.messageTexts().isEmpty());
        QCOMPARE(t.toolkit.inputAnswers.size(), 2 - cancelAt);
        QVERIFY(t.engine.isOpen());
        QCOMPARE(t.engine.recordCount(), 1);
    }
    // After any cancel, the ledger still opens with the original password.
    QCOMPARE(entriesAfterRestartWith(dir.path(), QStringLiteral("pw")), 1);
}

void PasswordAndHelpTest::firstStartAsksNoExtraRepeat() {
    // The start's offer and its own test of the new password stay two boxes; a mismatch there
    // says 密码错误。 and ends, and the new empty ledger keeps the password the offer gave.
    QTemporaryDir dir;
    {
        TestProgram t(dir.path());
        t.toolkit.inputAnswers = {QStringLiteral("pw"), QStringLiteral("pX")};
        // The second answer differs from the first, so the start fails and the program ends.
        QVERIFY(!t.start());
        QCOMPARE(t.toolkit.inputPrompts().size(), 2);
        QVERIFY(!t.toolkit.inputPrompts().contains(QString::fromUtf8("请再次输入新密码。")));
        QCOMPARE(t.toolkit.messageTexts().last(), QString::fromUtf8("密码错误。"));
        QVERIFY(t.toolkit.hasEnded());
    }
    // The restart finds an empty ledger that opens with "pw": the ledger was made with the offer's
    // password even though the first start failed.
    QCOMPARE(entriesAfterRestartWith(dir.path(), QStringLiteral("pw")), 0);
}

void PasswordAndHelpTest::aboutBox() {
    TestProgram t;
    QVERIFY(t.start());
    // The button and the about menu item each show one box, and both boxes must be identical.
    control<QPushButton>(t.window, "按钮5")->click();
    control<QAction>(t.window, "关于菜单项")->trigger();
    QCOMPARE(t.toolkit.shown.size(), 2);
    for (const ScriptedToolkit::Shown& box : t.toolkit.shown) {
        QCOMPARE(box.kind, ScriptedToolkit::Shown::Message);
        QCOMPARE(box.flags, kBoxInformation);
        // The trailing spaces in the title and the \r\n in the text are compared exactly.
        QCOMPARE(box.title, QString::fromUtf8("关于本系统   "));
        QCOMPARE(box.text,
                 QString::fromUtf8("[Velmora]Orvandel V3.2  \r\n\r\n使用说明：1.初试密码为空，第一次使用请自行修改密码；"
                                   "2.数据录入，输入相关帐目记录后保存即可；3.修改记录，选择上列表后，修改你所要求的数据，"
                                   "然后按修改记录；4.删除数据，勾选上列项目删除您不需要的数据项目，删除后永不可恢复，"
                                   "请谨慎操作！"));
    }
    QVERIFY(t.engine.isOpen());
    QVERIFY(!t.toolkit.hasEnded());
}

void PasswordAndHelpTest::supportPageIsTheConfiguredOne() {
    QCOMPARE(SupportPageAddress(), configuredSupportPage());
    // The shipped help page is checked only when no support page was configured at build time.
    if (QStringLiteral(ORVANDEL_CONFIGURED_SUPPORT_PAGE).isEmpty()) {
        // The help page ships beside the program, so it opens with no network at all.
        const QUrl address(SupportPageAddress());
        QVERIFY(address.isLocalFile());
        QFile page(address.toLocalFile());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        QVERIFY(QString::fromUtf8(page.readAll()).contains(QString::fromUtf8("Orvandel 使用帮助")));
    }
}

void PasswordAndHelpTest::footerNoticeIsOneLineThatFits() {
    TestProgram t;
    QVERIFY(t.start());
    // Real geometry and font metrics exist only once the window is shown and exposed.
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    const ClickableLabel& notice = *control<ClickableLabel>(t.window, "标签6");
    const QString text = notice.text();
    // The wording itself: a changed or lost word is a changed notice.
    QCOMPARE(text, QString::fromUtf8("点击这里查看 [Velmora]Orvandel 使用帮助与常见问题"));
    QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));
    QVERIFY(!notice.wordWrap());
    // The text must fit within the label's 560-pixel width on one line, and one line's height must
    // fit its contents rect.
    QVERIFY2(notice.fontMetrics().horizontalAdvance(text) <= 560, qPrintable(text));
    QVERIFY(notice.fontMetrics().height() <= notice.contentsRect().height());
    QCOMPARE(notice.width(), 560);
    // A screen reader reads what the eye reads.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control<ClickableLabel>(t.window, "标签6"));
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), text);
}

void PasswordAndHelpTest::supportPageClicks_data() {
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("opened");
    // Every gesture is tried both on the picture and on the footer label. Only complete left
    // clicks made inside the control open the page.
    for (bool picture : {false, true}) {
        const char* where = picture ? "picture" : "footer";
        QTest::addRow("%s, left click", where) << picture << "left click" << 1;
        // Every release opens the page once more.
        QTest::addRow("%s, two left clicks", where) << picture << "two left clicks" << 2;
        QTest::addRow("%s, press only", where) << picture << "press only" << 0;
        QTest::addRow("%s, right click", where) << picture << "right click" << 0;
        QTest::addRow("%s, left released outside", where) << picture << "released outside" << 0;
        QTest::addRow("%s, release without press", where) << picture << "release only" << 0;
        QTest::addRow("%s, middle press, left release", where) << picture << "middle then left" << 0;
    }
}

void PasswordAndHelpTest::supportPageClicks() {
    QFETCH(bool, onPicture);
    QFETCH(QString, gesture);
    QFETCH(int, opened);
    TestProgram t;
    QVERIFY(t.start());
    t.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    // The picture and the footer are both ClickableLabel controls; a pointer to their QWidget base
    // is enough for the mouse events.
    QWidget* target = onPicture ? static_cast<QWidget*>(control<ClickableLabel>(t.window, "图片框1")) : static_cast<QWidget*>(control<ClickableLabel>(t.window, "标签6"));
    const QPoint inside = target->rect().center();
    if (gesture == "left click") {
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
    } else if (gesture == "two left clicks") {
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
        QTest::mouseClick(target, Qt::LeftButton, {}, inside);
    } else if (gesture == "press only") {
        QTest::mousePress(target, Qt::LeftButton, {}, inside);
    } else if (gesture == "right click") {
        QTest::mouseClick(target, Qt::RightButton, {}, inside);
    } else if (gesture == "released outside") {
        QTest::mousePress(target, Qt::LeftButton, {}, inside);
        // The release lands outside the control, below and to its left.
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-5, target->height() + 50));
    } else if (gesture == "release only") {
        QTest::mouseRelease(target, Qt::LeftButton, {}, inside);
    } else if (gesture == "middle then left") {
        QTest::mousePress(target, Qt::MiddleButton, {}, inside);
        // A middle press followed by a left release does not count as a click.
        QTest::mouseRelease(target, Qt::LeftButton, {}, inside);
    }
    // QStringList(n, s) holds n copies of the address, so 0 means nothing was opened and 2 means
    // the page was opened twice.
    QCOMPARE(t.toolkit.openedAddresses, QStringList(opened, configuredSupportPage()));
    // Opening the page shows no box, in every gesture.
    QVERIFY(t.toolkit.shown.isEmpty());
}

QTEST_MAIN(PasswordAndHelpTest)
#include "test_password_and_help.moc"
