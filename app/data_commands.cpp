#include "app/data_commands.h"

#include "ledger/exchange/exchange.h"
#include "ledger/book/book.h"
#include "ledger/setup/setup.h"
#include "platform/toolkit/toolkit.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

void say(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void print(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stdout, "%s\n", bytes.constData());
}

// The desktop, for a run without one: messages become lines on standard error, nothing is asked.
class ConsoleToolkit final : public WindowToolkit {
public:
    int messageBox(const ShownText& text, int, const ShownText&) override {
        say(text.text());
        return kButtonOk;
    }
    std::optional<QString> inputBox(const QString&, const QString&, bool) override { return std::nullopt; }
    bool openWebAddress(const QString&) override { return false; }
    QDateTime currentDateTime() override { return QDateTime::currentDateTime(); }

protected:
    void doEndProgram(int) override {}
};

// The first line of standard input, without its line end. A NUL byte in it is refused: the
// password would otherwise end there without a word, and the ledger be protected by less.
bool passwordFromStdin(QString& password) {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return true;
    // Byte by byte: a line read as a C string would end at a NUL without a word.
    QByteArray line;
    for (char c = 0; in.getChar(&c) && c != '\n';)
        line.append(c);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const bool clean = !line.contains('\0');
    if (clean)
        password = QString::fromUtf8(line);
    line.fill('\0');
    if (!clean)
        say(QCoreApplication::translate(
            "DataCommands", "标准输入中的密码含有空字符（NUL），无法使用。请提供不含空字符的密码。"));
    return clean;
}

enum class Opened { Yes, NoLedger, Failed };

// Opens the ledger the window uses, through the window's own procedure. With none yet, a dry run
// opens nothing and anything else creates an unprotected one, as an empty answer to the start-up
// offer would. A writer's ledger takes the run's backup before an older format moves on.
Opened openLedger(Ledger& ledger, const QString& path, const DataCommandOptions& options, bool mayCreate,
                  OpenFor purpose) {
    if (!Ledger::exists(path)) {
        if (!mayCreate)
            return Opened::NoLedger;
        if (const LedgerStatus created = CreateLedgerFile(ledger, path); created != LedgerStatus::Ok) {
            say(EngineFailureMessage(created, path));
            return Opened::Failed;
        }
        ledger.close();
    }
    QString password;
    if (Ledger::isProtected(path)) {
        if (!options.passwordStdin) {
            say(QCoreApplication::translate("DataCommands",
                                            "账本设有密码：请加上 --password-stdin，并从标准输入提供密码。"));
            return Opened::Failed;
        }
        if (!passwordFromStdin(password))
            return Opened::Failed;
    }
    // A file replaced or written by another program meanwhile: the command refuses and writes
    // nothing, not even a copy beside it (what it was to write is still where it came from).
    ledger.setKeepsRefusedChanges(false);
    const LedgerStatus status = OpenLedgerFile(ledger, path, password, purpose);
    password.fill(QChar(0));
    if (status == LedgerStatus::Ok)
        return Opened::Yes;
    if (status == LedgerStatus::InUse)
        say(QCoreApplication::translate("DataCommands",
                                        "账本“%1”正被打开的程序窗口使用：请先关闭窗口，再运行命令行。")
                .arg(QDir::toNativeSeparators(path)));
    else
        say(EngineFailureMessage(status, path));
    return Opened::Failed;
}

int runExport(const DataCommandOptions& options, const QString& ledgerPath) {
    ExportFormat format;
    if (!ExportFormatForPath(options.exportFile, format)) {
        say(QCoreApplication::translate("DataCommands", "导出文件名须以 .csv 或 .xlsx 结尾。"));
        return kWrongUse;
    }
    Ledger ledger;
    if (openLedger(ledger, ledgerPath, options, true, OpenFor::Reading) != Opened::Yes)
        return kFailed;
    const QList<LedgerEntry> entries = ledger.entries();
    QString error;
    if (ExportEntries(entries, options.exportFile, format, error) != ExportResult::Done) {
        say(error);
        return kFailed;
    }
    say(QCoreApplication::translate("DataCommands", "已导出 %1 条账目到“%2”。")
            .arg(entries.size())
            .arg(QDir::toNativeSeparators(options.exportFile)));
    return 0;
}

QString linesText(const QList<int>& numbers) {
    QStringList lines;
    for (const int line : numbers)
        lines.append(QString::number(line));
    return lines.join(QCoreApplication::translate("DataCommands", "、"));
}

// What the dry run prints: every row imported and every row skipped, with why.
void printPlan(const ImportSource& source, const ImportPlan& plan) {
    if (plan.kind == ImportKind::Plain)
        print(QCoreApplication::translate("DataCommands", "文件编码：%1；标题行：第 %2 行")
                  .arg(source.encoding)
                  .arg(source.headerLine));
    else
        print(QCoreApplication::translate("DataCommands", "文件编码：%1；标题行：第 %2 行；识别为%3")
                  .arg(source.encoding, QString::number(source.headerLine), ImportKindName(plan.kind)));
    const CategoryResolver categories = ResolverAfterImport(plan);
    for (qsizetype i = 0; i < plan.accepted.size(); ++i) {
        const LedgerEntry& e = plan.accepted[i];
        const QString number = QString::number(plan.acceptedLines[i]);
        const QString texts = ShownEntryTexts(e).join(u' ');
        // One pass over all the parts, so a % in a reason or note is never read as a placeholder.
        if (const QString category = PlannedCategoryText(plan, categories, e); !category.isEmpty())
            print(QCoreApplication::translate("DataCommands", "导入 第 %1 行：%2（分类：%3）")
                      .arg(number, texts, category));
        else
            print(QCoreApplication::translate("DataCommands", "导入 第 %1 行：%2").arg(number, texts));
    }
    for (const SkippedRow& s : plan.skipped)
        print(QCoreApplication::translate("DataCommands", "跳过 第 %1 行：%2").arg(s.line).arg(s.reason));
    if (plan.summary.count >= 0 && plan.summary.count != plan.rowsRead)
        print(QCoreApplication::translate("DataCommands", "注意：账单自称共 %1 笔记录，读到 %2 笔。")
                  .arg(plan.summary.count)
                  .arg(plan.rowsRead));
    if (!plan.offBalanceLines.isEmpty())
        print(QCoreApplication::translate("DataCommands",
                                          "注意：有 %n 行的余额不等于上一行的余额加本行金额（第 %1 行），"
                                          "金额可能读错了，请核对对账单。",
                                          nullptr, int(plan.offBalanceLines.size()))
                  .arg(linesText(plan.offBalanceLines)));
    std::fflush(stdout);
}

// What the import leaves out besides the skipped rows it lists: rows in another currency, and a
// plain table's rows it cannot read. Empty when there are none.
QString leftOutText(const ImportPlan& plan) {
    const QString misread =
        plan.misreadLines.isEmpty()
            ? QString()
            : QCoreApplication::translate("DataCommands", "有 %n 行读不出金额或收支（第 %1 行），这些行不会导入。",
                                          nullptr, int(plan.misreadLines.size()))
                  .arg(linesText(plan.misreadLines));
    // Two sentences: Chinese writes them together, English with a blank between.
    return QCoreApplication::translate("DataCommands", "%1%2", "two sentences")
        .arg(ForeignRowsNote(plan), misread)
        .trimmed();
}

// --statement: a bank statement read as the card the user names. Only a statement can be read so.
bool forceStatementKind(const ImportSource& source, const QString& card, ImportOptions& importOptions) {
    const ImportKind found = RecogniseKind(source);
    if (found != ImportKind::BankDebit && found != ImportKind::BankCredit) {
        const QString file = QDir::toNativeSeparators(source.path);
        say(found == ImportKind::Plain
                ? QCoreApplication::translate("DataCommands",
                                              "--statement 只用于银行对账单，而“%1”不像银行对账单。")
                      .arg(file)
                : QCoreApplication::translate("DataCommands", "--statement 只用于银行对账单，而“%1”是%2。")
                      .arg(file, ImportKindName(found)));
        return false;
    }
    importOptions.kind = card == QStringLiteral("credit") ? ImportKind::BankCredit : ImportKind::BankDebit;
    return true;
}

int runImport(const DataCommandOptions& options, const QString& ledgerPath) {
    ImportSource source;
    QString error;
    if (!ReadImportFile(options.importFile, source, error)) {
        say(error);
        return kFailed;
    }
    ImportOptions importOptions = DefaultImportOptions(source);
    if (!options.statement.isEmpty() && !forceStatementKind(source, options.statement, importOptions))
        return kWrongUse;
    ConsoleToolkit console;
    Ledger ledger;
    TellBackupFailuresOnce(ledger, console);
    const Opened opened =
        openLedger(ledger, ledgerPath, options, options.yes, options.yes ? OpenFor::Writing : OpenFor::Reading);
    if (opened == Opened::Failed)
        return kFailed;
    const QList<LedgerEntry> existing = opened == Opened::Yes ? ledger.entries() : QList<LedgerEntry>();
    importOptions.choices.likelyDuplicates = options.withLikelyDuplicates;
    importOptions.choices.neutral = options.withNeutral;
    if (opened == Opened::Yes && ledger.setupAvailable())
        importOptions.setup = ledger.setup();
    if (opened == Opened::Yes)
        importOptions.existingSources = ledger.entrySources();
    const ImportPlan plan = PlanImport(source, importOptions, existing);

    const QString leftOut = leftOutText(plan);
    if (!options.yes) {
        printPlan(source, plan);
        if (!leftOut.isEmpty())
            say(leftOut);
        // A plain table that reads wrong, like any file, is imported only with --yes: the rows that
        // read, the others named above.
        say(QCoreApplication::translate("DataCommands",
                                        "将导入 %1 条，跳过 %2 条（未改动账本；加上 --yes 才会导入）。")
                .arg(plan.accepted.size())
                .arg(plan.skipped.size()));
        return 0;
    }
    if (!plan.accepted.isEmpty()) {
        // The rules the bill's own categories bring go in with the entries, or neither does.
        const SetupChange rules = BillRulesChange(ledger, plan);
        if (const LedgerStatus status = ledger.import(plan.accepted, rules, plan.acceptedSources); status != LedgerStatus::Ok) {
            say(EngineFailureMessage(status, ledgerPath));
            return kFailed;
        }
    }
    if (!leftOut.isEmpty())
        say(leftOut);
    say(QCoreApplication::translate("DataCommands", "已导入 %1 条，跳过 %2 条。")
            .arg(plan.accepted.size())
            .arg(plan.skipped.size()));
    return 0;
}

// For a cron job: books every occurrence due up to today, as 记入 with everything ticked. With no
// ledger yet nothing can be due, and none is made.
int runBookDue(const DataCommandOptions& options, const QString& ledgerPath) {
    ConsoleToolkit console;
    Ledger ledger;
    TellBackupFailuresOnce(ledger, console);
    const Opened opened = openLedger(ledger, ledgerPath, options, false, OpenFor::Writing);
    if (opened == Opened::Failed)
        return kFailed;
    QList<LedgerEntry> booked;
    bool more = false;
    if (opened == Opened::Yes) {
        if (!ledger.setupAvailable()) {
            say(QCoreApplication::translate("DataCommands",
                                            "账本“%1”的格式较旧，未能更新，无法读取定期记账。")
                    .arg(QDir::toNativeSeparators(ledgerPath)));
            return kFailed;
        }
        const QList<DueOccurrence> due = DueOccurrencesOf(ledger.setup(), QDate::currentDate(), &more);
        if (!due.isEmpty()) {
            const LedgerStatus status = SettleOccurrences(ledger, due, QList<bool>(due.size(), true), &booked);
            if (status != LedgerStatus::Ok) {
                say(EngineFailureMessage(status, ledgerPath));
                return kFailed;
            }
        }
    }
    for (const LedgerEntry& e : booked)
        print(QCoreApplication::translate("DataCommands", "记入：%1").arg(ShownEntryTexts(e).join(u' ')));
    std::fflush(stdout);
    say(QCoreApplication::translate("DataCommands", "已记入 %1 条到期的定期记账。").arg(booked.size()));
    if (more)
        say(QCoreApplication::translate("DataCommands", "还有更多到期的定期记账，下次运行时再记入。"));
    return 0;
}

} // namespace

int RunDataCommand(const DataCommandOptions& options, const QString& ledgerPath) {
    if (!options.importFile.isEmpty())
        return runImport(options, ledgerPath);
    if (!options.exportFile.isEmpty())
        return runExport(options, ledgerPath);
    if (options.bookDue)
        return runBookDue(options, ledgerPath);
    say(QCoreApplication::translate("DataCommands", "没有要执行的命令。用 --help 查看用法。"));
    return kWrongUse;
}
