// The 数据 menu on a real main window: export, import with its preview, restore with its list.
#include "ledger/book/ledger_backup.h"
#include "tests/support/alipay_bill.h"
#include "tests/support/backup_copies.h"
#include "tests/support/controls.h"
#include "ledger/exchange/ledger_export.h"
#include "tests/support/screenshot.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/test_program.h"
#include "ui/data/data_dialogs.h"
#include "ui/data/data_menu_commands.h"
#include "ui/data/import_preview_dialog.h"
#include "ui/list/ledger_list.h"
#include "ui/list/ledger_list_routines.h"
#include "ui/data/restore_dialog.h"
#include "ui/window/ui_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Answers the data dialogs from a script and notes what was asked.
struct ScriptedDataDialogs final : DataDialogs {
    // The answer returned to the scope question.
    Scope scope = Scope::All;
    QString exportPath;
    // The progress callback returns false, which cancels, once the entries done reach this number.
    // A value of -1 never cancels. With 2, reports of 0 and 1 continue and the report of 2 stops
    // the export.
    qint64 cancelExportAfter = -1; // cancel once this many entries are written
    QString importPath;
    bool importConfirmed = true;
    QString restorePath;

    // The names of the dialogs in the order they were asked, so a test can check both which
    // questions came up and which were skipped.
    QStringList asked;
    // The shown and total row counts passed to the last scope question.
    QList<int> scopeCounts;
    // The backup copies passed to the last restore question.
    QList<BackupCopy> offeredCopies;

    Scope exportScope(QWidget*, int shownRows, int allRows) override {
        asked.append(QStringLiteral("scope"));
        scopeCounts = {shownRows, allRows};
        return scope;
    }
    QString exportFileName(QWidget*) override {
        asked.append(QStringLiteral("exportFile"));
        return exportPath;
    }
    ExportResult runExport(QWidget*,
                           const std::function<ExportResult(const ExportProgress&)>& work) override {
        asked.append(QStringLiteral("progress"));
        return work(
            [this](qint64 done, qint64) { return cancelExportAfter < 0 || done < cancelExportAfter; });
    }
    QString importFileName(QWidget*) override {
        asked.append(QStringLiteral("importFile"));
        return importPath;
    }
    bool confirmImport(QWidget*, const ImportSource&, const QList<LedgerEntry>&, ImportPlan&) override {
        // Leaves the plan that the caller passed in untouched, so the import writes the default
        // plan when confirmed.
        asked.append(QStringLiteral("preview"));
        return importConfirmed;
    }
    QString restoreSource(QWidget*, const QList<BackupCopy>& copies) override {
        asked.append(QStringLiteral("restore"));
        offeredCopies = copies;
        return restorePath;
    }
};

LedgerEntry entry(const char* date, const char* category, const char* reason, const char* amount,
                  const char* remark) {
    return {QString::fromUtf8(date), QString::fromUtf8(category), QString::fromUtf8(reason),
            QString::fromUtf8(amount), QString::fromUtf8(remark)};
}

QList<LedgerEntry> threeEntries() {
    return {entry("2026-12-01", "收入", "工资", "9000", "十二月"),
            entry("2026-12-02", "支出", "午饭", "23.50", "无"), entry("2026-12-03", "支出", "地铁", "4", "")};
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing, so a path used again is replaced in full. The result is true only when
// every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A WeChat-style bill: a preamble, then the header, in GBK.
QByteArray wechatBill() {
    QStringEncoder gbk("GB18030");
    return gbk.encode(
        QStringLiteral("微信支付账单明细\r\n微信昵称：[某人]\r\n起始时间：[2026-12-01 00:00:00] "
                       "终止时间：[2026-12-31 23:59:59]\r\n"
                       "导出类型：[全部]\r\n导出时间：[2027-01-01 10:00:00]\r\n\r\n"
                       "交易时间,交易类型,交易对方,商品,收/支,金额(元),支付方式,当前状态,交易单号,备注\r\n"
                       "2026-12-04 08:01:00,商户消费,地铁,乘车,支出,￥4.00,零钱,支付成功,1001,/\r\n"
                       "2026-12-04 18:11:00,商户消费,地铁,乘车,支出,￥4.00,零钱,支付成功,1002,/\r\n"
                       "2026-12-05 12:00:00,转账,张三,转账,收入,￥200.00,零钱,已收钱,1003,/\r\n"
                       "2026-12-06 12:00:00,商户消费,面馆,午饭,支出,￥十二,零钱,支付成功,1004,/\r\n"));
}

// The entries of threeEntries and the rent typed by hand, which the bill's transfer repeats.
QList<LedgerEntry> typedWithRent() {
    return threeEntries() << entry("2026-12-01", "支出", "房租", "2500", "");
}

// The WeChat bill written beside the program and chosen for import, then imported.
bool importWechatBill(TestProgram& t, ScriptedDataDialogs& dialogs) {
    // Returns false only when the file cannot be written. The outcome of ImportBills is left for
    // the caller to check through the ledger and the messages.
    dialogs.importPath = QDir(t.runDirectory).filePath(QStringLiteral("wechat.csv"));
    if (!writeBytes(dialogs.importPath, wechatBill()))
        return false;
    ImportBills(t.p, dialogs);
    return true;
}

} // namespace

// Runs the 数据 menu commands inside the process against a TestProgram, whose toolkit records the
// message boxes and serves scripted button and input answers. ScriptedDataDialogs answers the file
// and preview dialogs. Several tests also build the preview and restore dialogs directly, without
// a program.
class DataMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fault-injecting storage is registered once for the run; it only affects an engine that
    // is switched to faultvfs::kName.
    void initTestCase() { faultvfs::install(); }
    // Fault settings are cleared after every test, so a limit left by one test cannot refuse
    // writes in the next.
    void cleanup() { faultvfs::state().reset(); }
    void menuComesAfterTheFunctionMenu();
    void exportWritesTheLedgerOldestFirst();
    void exportOfAProtectedLedgerAsksFirst_data();
    void exportOfAProtectedLedgerAsksFirst();
    void exportOffersTheShownRowsUnderAFilter();
    void cancelledExportLeavesNoFile();
    void importAddsBillRowsAfterOneBackup();
    void badOrCancelledImportChangesNothing();
    void restoreBringsBackABackup();
    void restoreOfAProtectedCopyAsksItsPassword();
    void importUnderAFullDiskAddsNothing();
    void previewShowsAndRemaps();
    void restoreDialogListsAndChooses();
    void realPreviewDialogIsAnswered();
    void billPreviewGroupsTicksAndPlainTable();
    void billPreviewFlagsACountThatDiffers();
    void importOfABillWritesWhatThePreviewPlanned();
    void plainTableThatReadsWrongAsksBeforeWriting();

private:
    // Returns nullptr when the program fails to start, which each test turns into a failure with
    // QVERIFY(t).
    std::unique_ptr<TestProgram> started(const QList<LedgerEntry>& entries, const QString& password = {});
};

std::unique_ptr<TestProgram> DataMenuTest::started(const QList<LedgerEntry>& entries,
                                                   const QString& password) {
    auto t = std::make_unique<TestProgram>();
    // With a password, two identical answers are queued for the input prompts the program shows
    // while starting.
    if (!password.isEmpty())
        t->toolkit.inputAnswers = {password, password};
    if (!t->start())
        return nullptr;
    // The entries are as an earlier run left them: the run's first change still takes its copy.
    LedgerInternal::skipRunBackup(t->ledger);
    t->ledger.append(entries);
    LedgerInternal::forgetRunBackup(t->ledger);
    // The entries were appended to the ledger directly, so the window's list is refilled to show
    // them.
    RefillLedgerList(t->p);
    return t;
}

void DataMenuTest::menuComesAfterTheFunctionMenu() {
    MainWindow w;
    // Expected order: 功能 first, 帮助 last, with 数据 and then 管理 just before it; other menus may sit
    // between 功能 and 数据.
    const QList<QAction*> menus = control<QMenuBar>(w, "超级菜单1")->actions();
    QVERIFY(menus.size() >= 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("功能"));
    QCOMPARE(menus.last()->text(), QStringLiteral("帮助"));
    QCOMPARE(menus[menus.size() - 3]->text(), QStringLiteral("数据"));
    QCOMPARE(menus[menus.size() - 2]->text(), QStringLiteral("管理"));
    QStringList items;
    for (QAction* a : control<QMenu>(w, "数据菜单")->actions())
        if (!a->isSeparator())
            items.append(a->text());
    QCOMPARE(items,
             (QStringList{QStringLiteral("导出…"), QStringLiteral("导入…"), QStringLiteral("从备份恢复…"),
                          QStringLiteral("打印…"), QStringLiteral("导出 PDF…")}));
    QCOMPARE(control<QAction>(w, "导出菜单项")->objectName(), QStringLiteral("导出菜单项"));

    // A screenshot is taken only when ORVANDEL_SHOT_DIR is set. Setting the active action opens
    // the menu, so the shot shows it open; grabWindow(0) captures the whole primary screen.
    if (const QString folder = qEnvironmentVariable("ORVANDEL_SHOT_DIR"); !folder.isEmpty()) {
        w.show();
        QTest::qWait(300);
        control<QMenuBar>(w, "超级菜单1")->setActiveAction(control<QMenu>(w, "数据菜单")->menuAction());
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(folder).filePath(QStringLiteral("data-menu.png")));
        control<QMenu>(w, "数据菜单")->close();
    }
}

void DataMenuTest::exportWritesTheLedgerOldestFirst() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.exportPath = QDir(t->runDirectory).filePath(QStringLiteral("out.csv"));
    ExportLedger(t->p, dialogs);
    QCOMPARE(dialogs.asked, (QStringList{"exportFile", "progress"})); // no filter: no scope question
    // Expected file: a UTF-8 byte-order mark, a Chinese header, CRLF line ends, amounts as stored
    // ("9000", "4"), and rows oldest first, although the list shows the newest first.
    QCOMPARE(readBytes(dialogs.exportPath),
             QByteArray("\xEF\xBB\xBF") +
                 QStringLiteral("发生时间,收支类别,原因,金额,备注\r\n2026-12-01,收入,工资,9000,十二月\r\n"
                                "2026-12-02,支出,午饭,23.50,无\r\n2026-12-03,支出,地铁,4,\r\n")
                     .toUtf8());
    // Exactly one message box, the completion notice that starts with "已导出 3 条账目" (exported 3
    // entries).
    QCOMPARE(t->toolkit.messageTexts().size(), 1);
    QVERIFY(t->toolkit.messageTexts()[0].startsWith(QStringLiteral("已导出 3 条账目")));
}

void DataMenuTest::exportOfAProtectedLedgerAsksFirst_data() {
    QTest::addColumn<int>("answer");
    // 确定 is answered with kButtonOk, and 取消 with the value 1, which stands for the other button of
    // the OK/Cancel question.
    QTest::newRow("确定") << kButtonOk;
    QTest::newRow("取消") << 1;
}

void DataMenuTest::exportOfAProtectedLedgerAsksFirst() {
    QFETCH(int, answer);
    auto t = started(threeEntries(), QStringLiteral("pw"));
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.exportPath = QDir(t->runDirectory).filePath(QStringLiteral("out.xlsx"));
    t->toolkit.buttonAnswers = {answer};
    // Before any file dialog, a protected ledger brings up kExportClearQuestion as an OK/Cancel
    // question. After 取消 no dialog of ScriptedDataDialogs is reached and no file exists; after 确定
    // the export proceeds.
    ExportLedger(t->p, dialogs);
    QVERIFY(!t->toolkit.shown.isEmpty());
    QCOMPARE(t->toolkit.shown[0].text, QString::fromUtf8(kExportClearQuestion));
    QCOMPARE(t->toolkit.shown[0].flags, kBoxOkCancelQuestion);
    QCOMPARE(QFile::exists(dialogs.exportPath), answer == kButtonOk);
    QCOMPARE(dialogs.asked.isEmpty(), answer != kButtonOk); // nothing more is asked after 取消
}

void DataMenuTest::exportOffersTheShownRowsUnderAFilter() {
    auto t = started(threeEntries());
    QVERIFY(t);
    // A filter leaves some rows out of the list; here the newest row is taken out by hand.
    t->window.list().removeListRow(0);
    // Removing list row 0 takes out the newest entry (地铁, 2026-12-03), so the list shows 2 of the
    // 3 entries.
    ScriptedDataDialogs dialogs;
    dialogs.exportPath = QDir(t->runDirectory).filePath(QStringLiteral("shown.csv"));
    dialogs.scope = DataDialogs::Scope::Shown;
    ExportLedger(t->p, dialogs);
    // The scope question receives 2 shown and 3 in all, and with Scope::Shown only the two visible
    // entries are written.
    QCOMPARE(dialogs.scopeCounts, (QList<int>{2, 3}));
    const QString text = QString::fromUtf8(readBytes(dialogs.exportPath));
    QVERIFY(text.contains(QStringLiteral("工资")) && text.contains(QStringLiteral("午饭")));
    QVERIFY(!text.contains(QStringLiteral("地铁")));

    // Cancelling at the scope question ends the command, so no file name is asked for.
    dialogs.scope = DataDialogs::Scope::Cancelled;
    dialogs.asked.clear();
    ExportLedger(t->p, dialogs);
    QCOMPARE(dialogs.asked, QStringList{"scope"});
}

void DataMenuTest::cancelledExportLeavesNoFile() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.exportPath = QDir(t->runDirectory).filePath(QStringLiteral("big.csv"));
    dialogs.cancelExportAfter = 0; // at the first report of progress
    ExportLedger(t->p, dialogs);
    // Cancelling at the first progress report leaves no partial file behind, and the only message
    // says that no file was made.
    QVERIFY(!QFile::exists(dialogs.exportPath));
    QCOMPARE(t->toolkit.messageTexts(), QStringList{QStringLiteral("导出已取消，没有生成文件。")});
}

void DataMenuTest::importAddsBillRowsAfterOneBackup() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    QVERIFY(importWechatBill(*t, dialogs));
    // The scripted preview accepts the default plan, so the import writes what the preview
    // proposed.
    QCOMPARE(dialogs.asked, (QStringList{"importFile", "preview"}));
    // Read as a plain table, the bill's amount in words is asked about before the rest go in.
    QCOMPARE(t->toolkit.messageTexts(),
             (QStringList{QStringLiteral("有 1 行读不出金额或收支，这些行不会导入。仍要导入其余 3 条吗？"),
                          QStringLiteral("已导入 3 条账目，跳过 1 条。")}));
    // 3 typed entries + 3 readable bill rows = 6. Row 0 is the newest, the 2026-12-05 transfer,
    // whose amount ￥200.00 appears without the currency sign as 200.00.
    LedgerListView& list = t->window.list();
    QCOMPARE(list.rowCount(), 6);
    QCOMPARE(list.cell(0, 2), QStringLiteral("转账")); // 商品 comes before 交易对方
    QCOMPARE(list.cell(0, 3), QStringLiteral("200.00"));
    // Exactly one backup file: the copy the run takes at its first change, made before the import
    // wrote.
    QCOMPARE(QDir(BackupFolder(t->ledgerFile())).entryList(QDir::Files).size(), 1);

    // The same bill again adds nothing and says so.
    t->toolkit.shown.clear();
    // The second import skips all 4 rows (3 duplicates and the unreadable one) and reports that
    // the ledger is unchanged, without asking the question about unreadable rows.
    ImportBills(t->p, dialogs);
    QCOMPARE(t->toolkit.messageTexts(),
             QStringList{QStringLiteral("没有可导入的账目（跳过 4 条）。账本没有改动。")});
    QCOMPARE(list.rowCount(), 6);
}

void DataMenuTest::badOrCancelledImportChangesNothing() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.importPath = QDir(t->runDirectory).filePath(QStringLiteral("picture.csv"));
    // Bytes that are not text are refused with 不是文本文件 ("not a text file") before any preview, so
    // only the file name was asked for.
    QVERIFY(writeBytes(dialogs.importPath, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    ImportBills(t->p, dialogs);
    QCOMPARE(t->toolkit.messageTexts().size(), 1);
    QVERIFY(t->toolkit.messageTexts()[0].contains(QStringLiteral("不是文本文件")));
    QCOMPARE(dialogs.asked, QStringList{"importFile"});

    // The same path is rewritten with the bill, and this time the preview is declined. Declining
    // brings up no message, leaves the count at 3, and creates no backup folder, so the backup is
    // not made before confirmation.
    QVERIFY(writeBytes(dialogs.importPath, wechatBill()));
    dialogs.importConfirmed = false;
    t->toolkit.shown.clear();
    ImportBills(t->p, dialogs);
    QVERIFY(t->toolkit.shown.isEmpty());
    QCOMPARE(t->ledger.count(), 3);
    QVERIFY(!QDir(BackupFolder(t->ledgerFile())).exists());
}

void DataMenuTest::restoreBringsBackABackup() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    QVERIFY(importWechatBill(*t, dialogs));
    QCOMPARE(t->ledger.count(), 6);

    // The import's backup holds the 3 entries from before the import.
    dialogs.restorePath = ListBackups(t->ledgerFile()).value(0).path;
    // The toolkit clock is moved on 5 seconds, so the copy made during the restore carries a later
    // time than the import's backup; afterwards ListBackups lists it first.
    t->toolkit.now = t->toolkit.now.addSecs(5);
    t->toolkit.shown.clear();
    RestoreFromBackup(t->p, dialogs);
    QCOMPARE(dialogs.offeredCopies.size(), 1);
    QCOMPARE(dialogs.offeredCopies[0].entryCount, 3);
    // Two boxes: an OK/Cancel question that names the copy's 3 entries, then the result. The
    // question is answered with the toolkit's default, since no button answer is queued.
    QCOMPARE(t->toolkit.shown.size(), 2);
    QVERIFY(t->toolkit.shown[0].text.contains(QStringLiteral("中有 3 条账目")));
    QCOMPARE(t->toolkit.shown[0].flags, kBoxOkCancelQuestion);
    QCOMPARE(t->toolkit.shown[1].text, QStringLiteral("已恢复，账本现有 3 条账目。"));
    QCOMPARE(t->window.list().rowCount(), 3);
    QCOMPARE(ListBackups(t->ledgerFile()).value(0).entryCount, 6); // the ledger before the restore

    // 取消 at the question changes nothing.
    dialogs.restorePath = ListBackups(t->ledgerFile()).value(0).path;
    // 1 answers the restore question with 取消, which leaves the 3-entry ledger as it is.
    t->toolkit.buttonAnswers = {1};
    RestoreFromBackup(t->p, dialogs);
    QCOMPARE(t->ledger.count(), 3);
}

void DataMenuTest::restoreOfAProtectedCopyAsksItsPassword() {
    auto t = started(threeEntries());
    QVERIFY(t);
    QTemporaryDir other;
    // The copy lies outside the backup folder, as a file chosen by hand would.
    const QString copy = QDir(other.path()).filePath(QStringLiteral("old.edb"));
    {
        // Scoped so the copy is closed before the restore reads it.
        Ledger old(KeyCost::FastForTests);
        QCOMPARE(old.create(copy), LedgerStatus::Ok);
        QCOMPARE(old.append(entry("2020-01-01", "收入", "旧账", "1", "")), LedgerStatus::Ok);
        QCOMPARE(old.changePassword(QString(), QStringLiteral("旧密码")), Ledger::PasswordResult::Set);
    }
    ScriptedDataDialogs dialogs;
    dialogs.restorePath = copy;
    // A wrong password is refused with 密码不正确 ("password incorrect") after exactly one prompt, and
    // the current ledger stays as it was.
    t->toolkit.inputAnswers = {QStringLiteral("错的")};
    RestoreFromBackup(t->p, dialogs);
    QCOMPARE(t->toolkit.inputPrompts().size(), 1);
    QVERIFY(t->toolkit.inputPrompts()[0].contains(QStringLiteral("密码")));
    QVERIFY(t->toolkit.messageTexts().value(0).contains(QStringLiteral("密码不正确")));
    QCOMPARE(t->ledger.count(), 3);

    t->toolkit.shown.clear();
    t->toolkit.inputAnswers = {QStringLiteral("旧密码")};
    RestoreFromBackup(t->p, dialogs);
    // After the restore the program's kept password is the copy's, so the restored ledger stays
    // protected with 旧密码.
    QCOMPARE(t->state.ledgerPassword, QStringLiteral("旧密码"));
    QCOMPARE(t->window.list().cell(0, 2), QStringLiteral("旧账"));
    // The replaced ledger had no password: it is kept as it was, and the message says where.
    const QList<BackupCopy> copies = ListBackups(t->ledgerFile());
    QCOMPARE(copies.size(), 1);
    // The ledger that was replaced is kept as a before-restore copy with its 3 entries and no
    // password, and the message gives its path with native separators.
    QVERIFY(copies[0].beforeRestore && !copies[0].isProtected);
    QCOMPARE(copies[0].entryCount, 3);
    const QString said = t->toolkit.messageTexts().last();
    QVERIFY2(said.startsWith(QStringLiteral("已恢复，账本现有 1 条账目。")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("未加密")), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(copies[0].path)), qPrintable(said));
}

void DataMenuTest::importUnderAFullDiskAddsNothing() {
    // The disk fills after every possible number of good writes of the import.
    for (int goodWrites = 0; goodWrites < 60; ++goodWrites) {
        // A fresh program on each pass: the first pass refuses every write to the ledger, and each
        // later pass lets one more write through. The loop stops at the first pass in which no
        // write was refused.
        auto t = started(threeEntries());
        QVERIFY(t);
        // The engine is switched to the fault storage and the ledger reopened through it, so the
        // import's writes go through the fault layer.
        t->engine.setStorageForTests(faultvfs::kName);
        QVERIFY(t->engine.openFile(t->ledgerFile(), QString()));
        ScriptedDataDialogs dialogs;
        // The faults are aimed at the ledger file's path.
        faultvfs::state().failPath = QFile::encodeName(t->ledgerFile());
        faultvfs::state().goodWritesLeft = goodWrites;
        QVERIFY(importWechatBill(*t, dialogs));
        // Read before reset(), which clears the count.
        const bool failed = faultvfs::state().failedWrites > 0;
        // Faults are cleared before the file is reopened, so the check below reads what reached
        // the disk unhindered.
        faultvfs::state().reset();
        t->engine.closeAllFiles();
        // A separate engine reads the file from disk, independent of what the running program
        // holds in memory.
        RecordFileEngine reader(KeyDerivationCost::fastForTests());
        QVERIFY(reader.openFile(t->ledgerFile(), QString()));
        // Everything or nothing, whatever write the disk refused.
        QCOMPARE(reader.recordCount(), failed ? 3 : 6);
        if (!failed)
            break;
    }
}

void DataMenuTest::previewShowsAndRemaps() {
    ImportSource source;
    QString error;
    // The bill is read from memory; the path supplies only the file name.
    QVERIFY(ReadImportBytes(wechatBill(), QStringLiteral("/home/someone/微信支付账单.csv"), source, error));
    const QList<LedgerEntry> existing{entry("2026-12-04", "支出", "乘车", "4.00", "/")};
    ImportPreviewDialog dialog(source, existing);
    // The reason defaults to the 4th column, 商品.
    QCOMPARE(dialog.mappingBox(LedgerColumn::Reason)->currentText(), QStringLiteral("第 4 列：商品"));
    QCOMPARE(dialog.previewTable()->rowCount(), 2);
    QCOMPARE(dialog.previewTable()->item(0, 0)->text(), QStringLiteral("9"));
    QCOMPARE(dialog.previewTable()->item(0, 1)->text(), QStringLiteral("2026-12-04"));
    // Each skipped row under its group, with its line and why.
    const QAbstractItemModel* groups = dialog.groupList()->model();
    QCOMPARE(groups->rowCount(), 3);
    QCOMPARE(groups->index(0, 0).data().toString(), QStringLiteral("将导入 2 条"));
    QCOMPARE(groups->index(1, 0).data().toString(), QStringLiteral("重复 1 条"));
    QCOMPARE(groups->index(2, 0).data().toString(), QStringLiteral("无法读取 1 条"));
    // Groups are top-level items with the skipped rows as children: column 0 holds the file line
    // and column 2 the reason for skipping.
    const QModelIndex duplicate = groups->index(0, 0, groups->index(1, 0));
    QCOMPARE(duplicate.data().toString(), QStringLiteral("第 8 行"));
    QCOMPARE(duplicate.siblingAtColumn(2).data().toString(), QStringLiteral("与已有账目重复"));
    QCOMPARE(groups->index(0, 2, groups->index(2, 0)).data().toString(), QStringLiteral("金额不是数字"));
    QCOMPARE(dialog.summaryLabel()->text(),
             QStringLiteral("将导入 2 条，跳过 2 条（其中与已有账目重复 1 条）。"));
    saveShot(dialog, "import-preview-table.png");

    // setMapping counts columns from 0, so 2 is the third column. The combo box in
    // realPreviewDialogIsAnswered picks the same column at index 3, so the box has one entry
    // before the columns, in line with setMapping accepting -1 for no column.
    dialog.setMapping(LedgerColumn::Reason, 2); // 交易对方
    QCOMPARE(dialog.previewTable()->item(2, 3)->text(), QStringLiteral("张三"));
    QCOMPARE(dialog.plan().accepted.size(), 3); // no longer equal to the existing entry
    QVERIFY(dialog.importButton()->isEnabled());

    // With no date column, no row can be read: the table empties and import is disabled.
    dialog.setMapping(LedgerColumn::Date, -1);
    QVERIFY(!dialog.importButton()->isEnabled());
    QCOMPARE(dialog.previewTable()->rowCount(), 0);
}

void DataMenuTest::restoreDialogListsAndChooses() {
    const QList<BackupCopy> copies = SampleBackupCopies();
    RestoreDialog dialog(copies);
    QTreeWidget* list = dialog.list();
    // Columns: 0 the copy's time, 1 the entry count (已损坏, "damaged", when it cannot be read), 2
    // the protection, 3 the kind of copy.
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("2026-12-13 09:30:15"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("1234"));
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("有密码"));
    QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("已损坏"));
    QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("恢复前的账本"));
    QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("自动备份"));
    saveShot(dialog, "restore-list.png");

    // The restore button accepts the dialog with the selected copy's path.
    list->setCurrentItem(list->topLevelItem(1));
    dialog.restoreButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.chosenPath(), copies[1].path);

    RestoreDialog other(copies);
    // pickOtherFile replaces the file picker, so clicking the button opens no real dialog and
    // chosenPath takes the returned path.
    other.pickOtherFile = [] { return QStringLiteral("/media/usb/savedat.edb"); };
    other.otherFileButton()->click();
    QCOMPARE(other.chosenPath(), QStringLiteral("/media/usb/savedat.edb"));
}

void DataMenuTest::realPreviewDialogIsAnswered() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(wechatBill(), QStringLiteral("wechat.csv"), source, error));
    // The real dialogs are used, so the preview runs modally and blocks inside confirmImport.
    QtDataDialogs dialogs;
    // The modal preview is answered as it comes up: the reason taken from 交易对方, then 导入.
    QString seen;
    // Every 20 ms the timer looks for the modal preview. It stops itself as soon as it finds it,
    // so the answer is given only once.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* preview = qobject_cast<ImportPreviewDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            preview->mappingBox(LedgerColumn::Reason)->setCurrentIndex(3);
            seen = preview->summaryLabel()->text();
            preview->importButton()->click();
        }
    });
    answer.start();
    // The starting plan uses the default options and no existing entries. confirmImport is
    // expected to replace it with the plan the user left in the preview.
    ImportPlan plan = PlanImport(source, DefaultImportOptions(source), {});
    QVERIFY(dialogs.confirmImport(nullptr, source, {}, plan));
    QCOMPARE(seen, QStringLiteral("将导入 3 条，跳过 1 条（其中与已有账目重复 0 条）。"));
    // What comes back is what the preview showed: the reasons from 交易对方.
    QCOMPARE(plan.accepted.size(), 3);
    QCOMPARE(plan.accepted[2].reason, QStringLiteral("张三"));
    QCOMPARE(plan.accepted[0].reason, QStringLiteral("地铁"));
}

void DataMenuTest::billPreviewGroupsTicksAndPlainTable() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(AlipayBill(), QStringLiteral("/home/someone/支付宝交易明细(202612).csv"), source, error));
    const QList<LedgerEntry> existing = typedWithRent();
    ImportPreviewDialog dialog(source, existing);
    // Recognised as an Alipay bill, the preview starts with the plain-table box unticked and the
    // column mapping hidden.
    QCOMPARE(dialog.kindLabel()->text(), QStringLiteral("识别为：支付宝账单"));
    QVERIFY(!dialog.plainTableBox()->isChecked());
    QVERIFY(dialog.mappingGroup()->isHidden());
    QCOMPARE(dialog.totalsLabel()->text(), QStringLiteral("这次导入将使收入增加 9000.00 元，支出增加 70.00 元。"));
    // The count check carries no style while the rows read agree with the bill's own count.
    QVERIFY(dialog.billCheckLabel()->text().contains(QStringLiteral("共 6 笔记录")));
    QVERIFY(dialog.billCheckLabel()->styleSheet().isEmpty());

    QAbstractItemModel* groups = dialog.groupList()->model();
    QStringList names;
    for (int g = 0; g < groups->rowCount(); ++g)
        names.append(groups->index(g, 0).data().toString());
    QCOMPARE(names, (QStringList{"将导入 2 条", "已关闭/失败 1 条", "退款已抵扣 1 条", "不计收支 1 条", "可能重复 1 条"}));
    // The likely-duplicate group starts unticked, and its child's reason names the typed rent it
    // resembles.
    const QModelIndex likely = groups->index(4, 0);
    QCOMPARE(likely.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(groups->index(0, 2, likely).data().toString().contains(QStringLiteral("2026-12-01 支出 房租 2500")));
    QCOMPARE(groups->index(0, 0, groups->index(1, 0)).data().toString(), QStringLiteral("第 13 行"));
    QCOMPARE(groups->index(0, 2, groups->index(1, 0)).data().toString(), QStringLiteral("交易关闭"));
    // 将导入 ("will import") has no tick box, so its rows cannot be switched off.
    QVERIFY(!(groups->flags(groups->index(0, 0)) & Qt::ItemIsUserCheckable)); // 将导入 has no tick box
    dialog.groupList()->expandAll();
    saveShot(dialog, "import-preview.png");

    // Ticking a group takes its rows in; the neutral move adds to neither total.
    QVERIFY(groups->setData(likely, Qt::Checked, Qt::CheckStateRole));
    // Ticking adds the rent: 70.00 + 2500.00 = 2570.00 in expenses.
    QCOMPARE(dialog.plan().accepted.size(), 3);
    QCOMPARE(dialog.plan().expense.toText(), QStringLiteral("2570.00"));
    // Ticking 不计收支 adds a fourth entry of that category, while the totals stay at 9000.00 and
    // 2570.00.
    QVERIFY(groups->setData(groups->index(3, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(dialog.plan().accepted.size(), 4);
    QCOMPARE(dialog.plan().accepted.last().category, QStringLiteral("不计收支"));
    QCOMPARE(dialog.totalsLabel()->text(), QStringLiteral("这次导入将使收入增加 9000.00 元，支出增加 2570.00 元。"));

    // Read as a plain table: the rules are off and the mapping is back.
    dialog.plainTableBox()->setChecked(true);
    QVERIFY(!dialog.mappingGroup()->isHidden());
    QCOMPARE(dialog.plan().kind, ImportKind::Plain);
    // As a plain table every one of the 6 rows is accepted, and expenses rise to 2645.00.
    QCOMPARE(dialog.plan().accepted.size(), 6);
    QCOMPARE(dialog.plan().expense.toText(), QStringLiteral("2645.00"));
    dialog.plainTableBox()->setChecked(false);
    QCOMPARE(dialog.plan().kind, ImportKind::Alipay);
    QCOMPARE(dialog.plan().accepted.size(), 4); // the ticks are kept
}

void DataMenuTest::billPreviewFlagsACountThatDiffers() {
    ImportSource source;
    QString error;
    QVERIFY(ReadImportBytes(AlipayBill(7), QStringLiteral("alipay.csv"), source, error));
    const QList<LedgerEntry> none;
    ImportPreviewDialog dialog(source, none);
    // When the count read differs from the one the bill states, the label says so (读到的笔数与账单所说的不符,
    // "the count read does not match the bill") and is styled red.
    QVERIFY2(dialog.billCheckLabel()->text().contains(QStringLiteral("读到的笔数与账单所说的不符")),
             qPrintable(dialog.billCheckLabel()->text()));
    QVERIFY(dialog.billCheckLabel()->styleSheet().contains(QStringLiteral("#c00000")));
}

void DataMenuTest::importOfABillWritesWhatThePreviewPlanned() {
    auto t = started(typedWithRent());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.importPath = QDir(t->runDirectory).filePath(QStringLiteral("alipay.csv"));
    QVERIFY(writeBytes(dialogs.importPath, AlipayBill()));
    // No ticks are changed in the scripted preview, so the default plan is written.
    ImportBills(t->p, dialogs);
    QCOMPARE(t->toolkit.messageTexts(), QStringList{QStringLiteral("已导入 2 条账目，跳过 4 条。")});
    const QList<LedgerEntry> entries = t->ledger.entries();
    QCOMPARE(entries.size(), 6);
    // The new entries follow the 4 typed ones in the plan's order, so the 2026-12-10 income
    // precedes the 2026-12-03 expense.
    QCOMPARE(entries[4], entry("2026-12-10", "收入", "公司", "9000.00", "工资"));
    QCOMPARE(entries[5], entry("2026-12-03", "支出", "某店", "70.00", "台灯"));
    // One backup file, made before the import wrote.
    QCOMPARE(QDir(BackupFolder(t->ledgerFile())).entryList(QDir::Files).size(), 1);
}

// A plain table with rows it cannot read: the question comes after the preview and before
// anything is written; 取消 leaves the ledger as it was, 确定 imports the rows that read.
void DataMenuTest::plainTableThatReadsWrongAsksBeforeWriting() {
    auto t = started(threeEntries());
    QVERIFY(t);
    ScriptedDataDialogs dialogs;
    dialogs.importPath = QDir(t->runDirectory).filePath(QStringLiteral("table.csv"));
    QVERIFY(writeBytes(dialogs.importPath, QStringLiteral("日期,收支,金额,备注\n2026-12-05,支出,12.00,\n"
                                                          "2026-12-06,转账,5.00,\n2026-12-07,支出,十二元,\n")
                                               .toUtf8()));
    // The 取消 answer is used up by this run's question; the next run finds no queued answer and
    // gets the toolkit's default.
    t->toolkit.buttonAnswers = {1}; // 取消
    ImportBills(t->p, dialogs);
    QCOMPARE(dialogs.asked, (QStringList{"importFile", "preview"}));
    // The question is the only box shown. The ledger keeps 3 entries and no backup folder appears,
    // so nothing was written before the answer.
    QCOMPARE(t->toolkit.shown.size(), 1);
    QCOMPARE(t->toolkit.shown[0].text, QStringLiteral("有 2 行读不出金额或收支，这些行不会导入。仍要导入其余 1 条吗？"));
    QCOMPARE(t->toolkit.shown[0].flags, kBoxOkCancelQuestion);
    QCOMPARE(t->ledger.count(), 3);
    QVERIFY(!QDir(BackupFolder(t->ledgerFile())).exists());

    t->toolkit.shown.clear();
    ImportBills(t->p, dialogs); // 确定 this time
    // Two messages this time: the same question, then the result.
    QCOMPARE(t->toolkit.messageTexts().size(), 2);
    QCOMPARE(t->toolkit.messageTexts()[1], QStringLiteral("已导入 1 条账目，跳过 2 条。"));
    QCOMPARE(t->ledger.count(), 4);
    // Row 0 is the new 2026-12-05 entry, the newest in the ledger.
    QCOMPARE(t->window.list().cell(0, 3), QStringLiteral("12.00"));
}

// QTEST_MAIN creates a full QApplication, which the windows, menus and dialogs here need.
QTEST_MAIN(DataMenuTest)
#include "test_data_menu.moc"
