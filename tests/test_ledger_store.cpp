/*
 * Drives the store's start-up, OpenLedger, through a scripted toolkit that feeds typed answers to
 * input boxes and records the boxes and messages shown, then inspects the AppState, the engine
 * inside the Ledger and the bytes on disk. Each test starts from a fresh temporary run directory
 * whose ledger lives at date/savedat.edb, and a Start bundles one start-up's state, ledger and
 * toolkit so two start-ups can share a directory. Cases cover creating the file with or without a
 * password, opening existing files, naming the cause of each failed open without altering the
 * file, a file held by another start-up, PasswordChange results and ReleaseAppState.
 */
#include "ledger/book/app_state.h"
#include "ledger/book/ledger.h"
#include "ledger/book/ledger_opening.h"
#include "platform/engine/conversions.h"
#include "platform/engine/record_file_engine.h"
#include "ledger/book/ledger_internal.h"
#include "tests/support/engine_test_helpers.h"
#include "tests/support/scripted_toolkit.h"
#include "ui/window/ledger_messages.h"
#include "ui/window/ui_texts.h"
#include "ui/window/ledger_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Prompt of the first box on a new ledger; an empty answer leaves the file without a password.
const QString kOffer = QString::fromUtf8("请输入数据库密码，不设置为空");
// Masked prompt for a protected ledger's password, also shown right after a password is set at
// creation.
const QString kMaskedPrompt = QString::fromUtf8("[Tazrin]提醒您：数据库已加密，请输入正确密码。");

// Gives an empty array when the file cannot be opened; tests compare snapshots from before and
// after a refused start-up to show the bytes were left as they were.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One start-up of the ledger store on a run directory.
struct Start {
    explicit Start(const QString& runDir) : runDirectory(runDir) {}
    // Replaces earlier scripted answers, so each run consumes only its own list, in order; returns
    // OpenLedger's result.
    bool run(const QStringList& answers = {}) {
        toolkit.inputAnswers.clear();
        for (const QString& answer : answers)
            toolkit.inputAnswers.append(answer);
        return OpenLedger(state, ledger, toolkit, runDirectory);
    }
    QString runDirectory;
    AppState state;
    Ledger ledger{KeyCost::FastForTests};
    // Bound to the engine inside ledger; members initialize in declaration order, so ledger must
    // stay declared above this reference.
    RecordFileEngine& engine = LedgerInternal::engine(ledger);
    ScriptedToolkit toolkit;
};

} // namespace

class LedgerStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before each test function, so each gets a new temporary directory;
    // replacing the pointer destroys, and by default removes, the previous one.
    void init() {
        dirHolder = std::make_unique<QTemporaryDir>();
        QVERIFY(dirHolder->isValid());
    }
    void newFileWithoutPassword();
    void newFileWithPassword_data();
    void newFileWithPassword();
    void existingUnprotectedFileOpensSilently();
    void existingFileKeepsItsOwnFields();
    void protectedFileWrongPassword();
    void pathFormsWithOneSeparator_data();
    void pathFormsWithOneSeparator();
    void failedOpensNameTheCause_data();
    void failedOpensNameTheCause();
    void fileInUseByAnotherCopy();
    void passwordChangeResults_data();
    void passwordChangeResults();
    void wrongOldPasswordKeepsLedgerOpen();
    void releaseClearsState();

private:
    QString ledgerFile() const { return dir().filePath(QStringLiteral("date/savedat.edb")); }
    const QTemporaryDir& dir() const { return *dirHolder; }
    std::unique_ptr<QTemporaryDir> dirHolder;
};

// An empty answer creates an unprotected file after a single unmasked prompt and no message; the
// new file gets five fields, which the engine numbers from 1.
void LedgerStoreTest::newFileWithoutPassword() {
    Start s(dir().path());
    QVERIFY(s.run({QString()}));
    QVERIFY(QFile::exists(ledgerFile()));
    QCOMPARE(s.toolkit.inputPrompts(), QStringList{kOffer});
    QCOMPARE(s.toolkit.shown.first().title, QString::fromUtf8("是否需要设置密码？"));
    QVERIFY(!s.toolkit.shown.first().masked);
    QVERIFY(s.toolkit.messageTexts().isEmpty());
    QVERIFY(s.engine.isOpen());
    QVERIFY(!s.engine.isProtected(ledgerFile()));
    QCOMPARE(s.state.ledgerPassword, QString());
    QCOMPARE(s.engine.fieldCount(), 5);
    const QStringList names{"发生时间", "收支类别", "原因", "金额", "备注"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(s.engine.fieldName(i + 1), names[i]);
}

void LedgerStoreTest::newFileWithPassword_data() {
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("opens");
    QTest::newRow("same password") << "s3cret" << true;
    QTest::newRow("different password") << "other" << false;
    // A single space is a password of its own, so it fails to match s3cret like any other
    // mismatch.
    QTest::newRow("blank password is a password") << " " << false;
}

void LedgerStoreTest::newFileWithPassword() {
    QFETCH(QString, second);
    QFETCH(bool, opens);
    Start s(dir().path());
    QCOMPARE(s.run({QStringLiteral("s3cret"), second}), opens);
    QCOMPARE(s.toolkit.inputPrompts(), (QStringList{kOffer, kMaskedPrompt}));
    const ScriptedToolkit::Shown& prompt = s.toolkit.shown[2]; // offer, result, then the prompt
    QCOMPARE(prompt.text, kMaskedPrompt);
    QVERIFY(prompt.masked);
    QCOMPARE(prompt.title, QString::fromUtf8("请输入密码："));
    // The success message appears whatever the second answer; a mismatch adds the wrong-password
    // message, ends the program with exit code 0 and leaves the engine closed.
    QStringList expected{QString::fromUtf8("成功设置。")};
    if (!opens)
        expected << QString::fromUtf8("密码错误。");
    QCOMPARE(s.toolkit.messageTexts(), expected);
    QCOMPARE(s.toolkit.hasEnded(), !opens);
    QCOMPARE(s.toolkit.exitCode(), 0);
    QCOMPARE(s.engine.isOpen(), opens);

    // Either way the file keeps the password given in the offer.
    s.engine.closeAllFiles();
    RecordFileEngine again(KeyDerivationCost::fastForTests());
    QVERIFY(again.isProtected(ledgerFile()));
    // Any password other than s3cret must fail; when the second answer was s3cret, x is tried
    // instead.
    QVERIFY(!again.openFile(ledgerFile(), second == "s3cret" ? QStringLiteral("x") : second));
    QVERIFY(again.openFile(ledgerFile(), QStringLiteral("s3cret")));
}

void LedgerStoreTest::existingUnprotectedFileOpensSilently() {
    // The first start-up creates an unprotected file; the second opens it without showing
    // anything.
    QVERIFY(Start(dir().path()).run({QString()}));
    Start s(dir().path());
    QVERIFY(s.run());
    QVERIFY(s.toolkit.shown.isEmpty());
    QVERIFY(s.engine.isOpen());
}

// A file made directly by the engine with fields A and BB is opened as it is, not reshaped to the
// store's five fields. The date folder is made first because createFile writes into it, and the
// block ends the creating engine before the store opens the file.
void LedgerStoreTest::existingFileKeepsItsOwnFields() {
    QVERIFY(QDir(dir().path()).mkpath(QStringLiteral("date")));
    {
        RecordFileEngine e(KeyDerivationCost::fastForTests());
        QVERIFY(e.createFile(ledgerFile(), {FieldDescriptor{QStringLiteral("A")}, FieldDescriptor{QStringLiteral("BB")}}));
    }
    Start s(dir().path());
    QVERIFY(s.run());
    QVERIFY(s.toolkit.shown.isEmpty());
    QCOMPARE(s.engine.fieldCount(), 2);
    QCOMPARE(s.engine.fieldName(2), QStringLiteral("BB"));
}

// The first start-up protects the file with pw, typed twice. A wrong answer next time shows one
// masked prompt and one wrong-password message in an untitled kBoxPlain box, ends with exit code
// 0, leaves the engine closed and the bytes unchanged.
void LedgerStoreTest::protectedFileWrongPassword() {
    QVERIFY(Start(dir().path()).run({QStringLiteral("pw"), QStringLiteral("pw")}));
    const QByteArray before = readAll(ledgerFile());
    Start s(dir().path());
    QVERIFY(!s.run({QStringLiteral("wrong")}));
    QCOMPARE(s.toolkit.inputPrompts(), QStringList{kMaskedPrompt});
    QCOMPARE(s.toolkit.messageTexts(), QStringList{QString::fromUtf8("密码错误。")});
    QVERIFY(s.toolkit.shown.last().title.isEmpty());
    QCOMPARE(s.toolkit.shown.last().flags, kBoxPlain);
    QVERIFY(s.toolkit.hasEnded());
    QCOMPARE(s.toolkit.exitCode(), 0);
    QVERIFY(!s.engine.isOpen());
    QCOMPARE(readAll(ledgerFile()), before);
}

void LedgerStoreTest::pathFormsWithOneSeparator_data() {
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("plain folder") << false;
    QTest::newRow("folder ending in separator") << true;
}

// With or without a trailing separator on the run directory, dataDirectory ends in exactly one
// native separator and fileName begins with one.
void LedgerStoreTest::pathFormsWithOneSeparator() {
    QFETCH(bool, trailingSeparator);
    const QString runDir = QDir::toNativeSeparators(dir().path()) + (trailingSeparator ? QString(QDir::separator()) : QString());
    Start s(runDir);
    QVERIFY(s.run());
    const QString sep = QDir::separator();
    QCOMPARE(s.state.dataDirectory, QDir::toNativeSeparators(dir().path()) + sep);
    QCOMPARE(s.state.fileName, sep + "date" + sep + "savedat.edb");
    QCOMPARE(ledgerPath(s.state), s.state.dataDirectory + s.state.fileName);
    QVERIFY(QFile::exists(ledgerFile()));
}

void LedgerStoreTest::failedOpensNameTheCause_data() {
    // What sits at the ledger's path: these bytes, or "<dir>" for a folder, "<newer>" for a ledger
    // of a later format version.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    QTest::newRow("random bytes") << QByteArray(4096, '\x5a') << QString::fromUtf8("不是本程序的账本文件");
    QTest::newRow("text file") << QByteArray("date,amount\n2026-12-13,5\n") << QString::fromUtf8("不是本程序的账本文件");
    QTest::newRow("folder in the way") << QByteArray("<dir>") << QString::fromUtf8("无法创建或读取");
    // A file cut to zero bytes is reported as damaged, not as a foreign file.
    QTest::newRow("damaged, cut to nothing") << QByteArray("") << QString::fromUtf8("文件已损坏");
    QTest::newRow("from a newer version") << QByteArray("<newer>") << QString::fromUtf8("更新版本的程序");
}

void LedgerStoreTest::failedOpensNameTheCause() {
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    QVERIFY(QDir(dir().path()).mkpath(QStringLiteral("date")));
    if (content == "<dir>") {
        QVERIFY(QDir(dir().path()).mkpath(QStringLiteral("date/savedat.edb")));
    } else if (content == "<newer>") {
        RecordFileEngine maker(KeyDerivationCost::fastForTests());
        QVERIFY(maker.createFile(ledgerFile(), LedgerFields()));
        // A valid ledger whose stored format_version is raised by one, so it reads as written in a
        // later format.
        QVERIFY(enginetest::execSql(ledgerFile(), "UPDATE meta SET format_version = format_version + 1"));
    } else {
        QVERIFY(enginetest::writeFileBytes(ledgerFile(), content));
    }
    // For the folder case readAll gives an empty array both times, so the comparison still holds.
    const QByteArray before = readAll(ledgerFile());
    Start s(dir().path());
    QVERIFY(!s.run());
    // Exactly one message, naming the cause and the file, and not the wrong-password text.
    QCOMPARE(s.toolkit.messageTexts().size(), 1);
    const QString message = s.toolkit.messageTexts().first();
    QVERIFY2(message.contains(cause), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("savedat.edb")));
    QVERIFY(message != QString::fromUtf8(kWrongPasswordMessage));
    QVERIFY(s.toolkit.hasEnded());
    QCOMPARE(s.toolkit.exitCode(), 0);
    QCOMPARE(readAll(ledgerFile()), before);
}

// While the first start-up holds the ledger, a second on the same directory is refused with a
// message about another running copy and leaves the file unchanged; the first can still write to
// it.
void LedgerStoreTest::fileInUseByAnotherCopy() {
    Start first(dir().path());
    QVERIFY(first.run());
    const QByteArray before = readAll(ledgerFile());
    Start second(dir().path());
    QVERIFY(!second.run());
    QCOMPARE(second.toolkit.messageTexts().size(), 1);
    QVERIFY(second.toolkit.messageTexts().first().contains(QString::fromUtf8("另一个运行中")));
    QVERIFY(second.toolkit.hasEnded());
    QCOMPARE(readAll(ledgerFile()), before);
    QVERIFY(first.engine.appendRecord({"2026-12-13", "x", "y", "1", "z"}));
    QCOMPARE(first.engine.recordCount(), 1);
}

void LedgerStoreTest::passwordChangeResults_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("protectedAfter");
    const QString ok = QString::fromUtf8("成功设置。");
    const QString wrongOld = QString::fromUtf8("旧密码不正确。");
    QTest::newRow("unprotected, both empty") << "" << "" << "" << ok << false;
    QTest::newRow("unprotected, protect") << "" << "" << "new" << ok << true;
    // A wrong old password and an empty one are both rejected on a protected file, which stays
    // protected.
    QTest::newRow("protected, wrong old") << "pw" << "nope" << "new" << wrongOld << true;
    QTest::newRow("protected, empty old") << "pw" << "" << "new" << wrongOld << true;
    QTest::newRow("protected, unprotect") << "pw" << "pw" << "" << ok << false;
    QTest::newRow("protected, change") << "pw" << "pw" << "new" << ok << true;
}

void LedgerStoreTest::passwordChangeResults() {
    QFETCH(QString, initial);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, result);
    QFETCH(bool, protectedAfter);
    Start s(dir().path());
    // The initial password answers the offer and the masked prompt; when it is empty only the
    // offer is shown and the second answer goes unused.
    QVERIFY(s.run({initial, initial}));
    QCOMPARE(PasswordResultText(PasswordChange(s.ledger, ledgerPath(s.state), oldPassword, newPassword)), result);
    QVERIFY(s.engine.isOpen());
    s.engine.closeAllFiles();

    // The next start asks for a password exactly when the file has one.
    const QString expected = result == QString::fromUtf8("成功设置。") ? newPassword : initial;
    Start next(dir().path());
    QVERIFY(next.run({expected}));
    // One prompt when the file ended protected, none otherwise, in which case the scripted answer
    // goes unused.
    QCOMPARE(next.toolkit.inputPrompts().size(), protectedAfter ? 1 : 0);
}

// A rejected change must not close the ledger or alter its password: a record appended afterwards
// is still there when the file is reopened with pw.
void LedgerStoreTest::wrongOldPasswordKeepsLedgerOpen() {
    Start s(dir().path());
    QVERIFY(s.run({QStringLiteral("pw"), QStringLiteral("pw")}));
    QCOMPARE(PasswordResultText(PasswordChange(s.ledger, ledgerPath(s.state), QStringLiteral("bad"), QString())),
             QString::fromUtf8("旧密码不正确。"));
    QVERIFY(s.engine.appendRecord({"2026-12-13", "a", "b", "1", "c"}));
    s.engine.closeAllFiles();
    RecordFileEngine check(KeyDerivationCost::fastForTests());
    QVERIFY(check.openFile(ledgerFile(), QStringLiteral("pw")));
    QCOMPARE(check.recordCount(), 1);
}

// ReleaseAppState empties the stored password along with both path parts.
void LedgerStoreTest::releaseClearsState() {
    Start s(dir().path());
    QVERIFY(s.run({QStringLiteral("pw"), QStringLiteral("pw")}));
    QCOMPARE(s.state.ledgerPassword, QStringLiteral("pw"));
    ReleaseAppState(s.state);
    QVERIFY(s.state.ledgerPassword.isEmpty());
    QVERIFY(s.state.dataDirectory.isEmpty());
    QVERIFY(s.state.fileName.isEmpty());
}

QTEST_GUILESS_MAIN(LedgerStoreTest)
#include "test_ledger_store.moc"
