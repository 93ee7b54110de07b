// The copy a restore kept of the ledger it replaced follows the ledger's password: sealed again
// when the password is set or changed, and by the clean-up at open when it lies in the clear beside
// a protected ledger. Its entries and its name stay, it is never deleted, and a copy under a
// password the program was not told is left as it is and named once.

#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_backup.h"
#include "ledger/book/ledger_files.h"
#include "ledger/book/ledger_opening.h"
#include "platform/engine/record_file_engine.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/scripted_toolkit.h"
#include "tests/support/small_ledgers.h"
#include "ui/window/password_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace enginetest;
using namespace smallledgers;

namespace {

const QStringList kKeptReasons = {QStringLiteral("保留的早餐"), QStringLiteral("保留的房租")};
const QString kKeptName = QStringLiteral("savedat-20261201-100000-before-restore.edb");

// The reasons in the file when it opens with password; empty when it does not.
QStringList reasonsIn(const QString& path, const QString& password) {
    Ledger ledger(KeyCost::FastForTests);
    return ledger.open(path, password) == LedgerStatus::Ok ? reasonsOf(ledger) : QStringList();
}

} // namespace

class KeptCopiesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptCopyFollowsTheLedgersPassword_data() {
        QTest::addColumn<QString>("ledgerPassword"); // before
        QTest::addColumn<QString>("keptPassword");   // the kept copy's, before
        QTest::addColumn<QString>("action");         // "change" (密码设置) or "open" (the clean-up at open)
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("opensWith");  // the kept copy afterwards opens with this, and only this
        QTest::addColumn<bool>("untouched");     // the kept copy's bytes are as they were
        QTest::addColumn<QString>("said");       // in the second message (empty: no second message)
        const QString none, old = QStringLiteral("旧密码"), next = QStringLiteral("新密码");
        const QString other = QStringLiteral("别人的密码");
        QTest::newRow("clear copy, password set") << none << none << "change" << next << next << false
                                                  << "已改用新密码加密";
        QTest::newRow("clear copy, password changed") << old << none << "change" << next << next << false
                                                      << "已改用新密码加密";
        QTest::newRow("copy under the old password, password changed")
            << old << old << "change" << next << next << false << "已改用新密码加密";
        QTest::newRow("copy under an unknown password stays")
            << old << other << "change" << next << other << true << "没有改动";
        QTest::newRow("copy under the new password already stays") << old << next << "change" << next << next
                                                                   << true << "";
        QTest::newRow("password removed: copy under the old one in the clear too")
            << old << old << "change" << none << none << false << "取消了密码";
        QTest::newRow("password removed: clear copy stays") << old << none << "change" << none << none << true << "";
        QTest::newRow("open seals a clear copy") << old << none << "open" << old << old << false << "";
        QTest::newRow("open leaves a clear copy beside a clear ledger") << none << none << "open" << none << none
                                                                       << true << "";
        QTest::newRow("open leaves a copy under another password") << old << other << "open" << old << other
                                                                  << true << "";
    }
    void keptCopyFollowsTheLedgersPassword() {
        QFETCH(QString, ledgerPassword);
        QFETCH(QString, keptPassword);
        QFETCH(QString, action);
        QFETCH(QString, newPassword);
        QFETCH(QString, opensWith);
        QFETCH(bool, untouched);
        QFETCH(QString, said);
        QTemporaryDir dir;
        AppState state;
        state.dataDirectory = dir.path();
        state.fileName = QStringLiteral("/date/savedat.edb");
        const QString ledgerFile = ledgerPath(state);
        QVERIFY(makeLedger(ledgerFile, {QStringLiteral("现在的账目")}, ledgerPassword));
        const QString kept = QDir(BackupFolder(ledgerFile)).filePath(kKeptName);
        QVERIFY(makeLedger(kept, kKeptReasons, keptPassword));
        const QByteArray before = fileBytes(kept);

        Ledger ledger(KeyCost::FastForTests);
        ScriptedToolkit toolkit;
        if (action == QLatin1String("change")) {
            QCOMPARE(ledger.open(ledgerFile, ledgerPassword), LedgerStatus::Ok);
            toolkit.inputAnswers = {ledgerPassword, newPassword, newPassword};
            PasswordSettings(state, ledger, toolkit);
            const QStringList messages = toolkit.messageTexts();
            QVERIFY(!messages.isEmpty());
            QCOMPARE(messages[0], QString::fromUtf8("成功设置。"));
            QCOMPARE(int(messages.size()), said.isEmpty() ? 1 : 2);
            if (!said.isEmpty()) {
                QVERIFY2(messages[1].contains(said), qPrintable(messages[1]));
                if (untouched) // the copy left as it was is named, once
                    QCOMPARE(int(messages[1].count(QDir::toNativeSeparators(kept))), 1);
            }
        } else {
            QCOMPARE(OpenLedgerFile(ledger, ledgerFile, ledgerPassword, OpenFor::Writing), LedgerStatus::Ok);
        }
        ledger.close();

        // Its name and its entries stay; it opens with the ledger's password and no other.
        QCOMPARE(reasonsIn(kept, opensWith), kKeptReasons);
        RecordFileEngine reader(KeyDerivationCost::fastForTests());
        QCOMPARE(reader.isProtected(kept), !opensWith.isEmpty());
        for (const QString& wrong : {ledgerPassword, keptPassword, newPassword})
            if (!opensWith.isEmpty() && wrong != opensWith)
                QVERIFY(reasonsIn(kept, wrong).isEmpty());
        if (untouched)
            QCOMPARE(fileBytes(kept), before);
        else
            QVERIFY(fileBytes(kept) != before);
        if (!opensWith.isEmpty())
            for (const QString& reason : kKeptReasons)
                QVERIFY(!fileBytes(kept).contains(gb(reason)));
        // No temporary copy was left, nor a second kept copy (the run's backup may lie there).
        QStringList left = QDir(BackupFolder(ledgerFile)).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeIf([](const QString& name) { return !name.startsWith(u'.') && !name.contains(u"restore"); });
        QCOMPARE(left, QStringList{kKeptName});
    }

    // A kill before the sealed copy took the kept copy's name leaves a temporary file and the
    // kept copy as it was; the next open removes the one and seals the other.
    void aKilledSealingLosesNothing() {
        QTemporaryDir dir;
        const QString ledgerFile = dir.filePath(QStringLiteral("date/savedat.edb"));
        const QString pw = QStringLiteral("pw");
        QVERIFY(makeLedger(ledgerFile, {QStringLiteral("现在的账目")}, pw));
        const QString kept = QDir(BackupFolder(ledgerFile)).filePath(kKeptName);
        QVERIFY(makeLedger(kept, kKeptReasons, QString()));
        // What a run killed half-way through the sealing left: the copy made, sealed or not yet.
        const QString part = PartFileBeside(kept);
        QVERIFY(QFile::copy(kept, part));
        Ledger ledger(KeyCost::FastForTests);
        QCOMPARE(OpenLedgerFile(ledger, ledgerFile, pw, OpenFor::Writing), LedgerStatus::Ok);
        ledger.close();
        QCOMPARE(QDir(BackupFolder(ledgerFile)).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{kKeptName});
        QCOMPARE(reasonsIn(kept, pw), kKeptReasons);
        QVERIFY(reasonsIn(kept, QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(KeptCopiesTest)
#include "test_kept_copies.moc"
