#include "app/command_line.h"

#include "ledger/book/book.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

#ifndef ORVANDEL_VERSION
#error "ORVANDEL_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace {

const char kProgramName[] = "orvandel";

QString errorLine(const QString& text) {
    return QCoreApplication::translate("CommandLine", "%1：%2请用 --help 查看用法。")
        .arg(QString::fromUtf8(kProgramName), text);
}

// Walks the words one by one. An option's value comes either as the next word or after "=".
class Words {
public:
    explicit Words(const QStringList& words) : words_(words) {}

    bool next() {
        if (++index_ >= words_.size())
            return false;
        const QString& word = words_[index_];
        const qsizetype equals = word.startsWith(QStringLiteral("--")) ? word.indexOf(u'=') : -1;
        name_ = equals < 0 ? word : word.left(equals);
        inlineValue_ = equals < 0 ? std::optional<QString>() : word.mid(equals + 1);
        return true;
    }
    const QString& name() const { return name_; }
    bool hasInlineValue() const { return inlineValue_.has_value(); }

    // The option's value, or an empty text when it has none.
    QString takeValue() {
        if (inlineValue_)
            return *inlineValue_;
        if (index_ + 1 < words_.size() && !words_[index_ + 1].startsWith(QStringLiteral("--")))
            return words_[++index_];
        return QString();
    }

private:
    const QStringList& words_;
    qsizetype index_ = -1;
    QString name_;
    std::optional<QString> inlineValue_;
};

// Takes the option words stand on into line. Returns why it cannot, or an empty text.
QString takeOption(Words& words, CommandLine& line) {
    const QString& name = words.name();
    const auto flag = [&](bool& member) {
        if (words.hasInlineValue())
            return false;
        member = true;
        return true;
    };
    const auto value = [&](QString& member) {
        if (!member.isEmpty())
            return false;
        member = words.takeValue();
        return !member.isEmpty();
    };
    const QString noArgument = QCoreApplication::translate("CommandLine", "选项“%1”不带参数。").arg(name);
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h"))
        return flag(line.showHelp) ? QString() : noArgument;
    if (name == QStringLiteral("--version"))
        return flag(line.showVersion) ? QString() : noArgument;
    if (name == QStringLiteral("--data-dir"))
        return value(line.dataFolder) ? QString()
                                      : QCoreApplication::translate(
                                            "CommandLine", "选项“%1”需要给出一个文件夹，且只能给出一次。")
                                            .arg(name);
    if (name == QStringLiteral("--import") || name == QStringLiteral("--export")) {
        QString& file = name == QStringLiteral("--import") ? line.data.importFile : line.data.exportFile;
        return value(file) ? QString()
                           : QCoreApplication::translate("CommandLine",
                                                         "选项“%1”需要给出一个文件名，且只能给出一次。")
                                 .arg(name);
    }
    if (name == QStringLiteral("--yes"))
        return flag(line.data.yes) ? QString() : noArgument;
    if (name == QStringLiteral("--password-stdin"))
        return flag(line.data.passwordStdin) ? QString() : noArgument;
    if (name == QStringLiteral("--with-likely-duplicates"))
        return flag(line.data.withLikelyDuplicates) ? QString() : noArgument;
    if (name == QStringLiteral("--book-due"))
        return flag(line.data.bookDue) ? QString() : noArgument;
    if (name == QStringLiteral("--with-neutral"))
        return flag(line.data.withNeutral) ? QString() : noArgument;
    if (name == QStringLiteral("--statement"))
        return value(line.data.statement) && (line.data.statement == QStringLiteral("debit") ||
                                              line.data.statement == QStringLiteral("credit"))
                   ? QString()
                   : QCoreApplication::translate(
                         "CommandLine",
                         "选项“%1”需要给出 debit（储蓄卡）或 credit（信用卡），且只能给出一次。")
                         .arg(name);
    if (name.startsWith(u'-'))
        return QCoreApplication::translate("CommandLine", "不认识的选项“%1”。").arg(name);
    return QCoreApplication::translate("CommandLine", "多余的参数“%1”。").arg(name);
}

// Options that are each understood but do not go together. Empty when they do.
QString combinationProblem(const CommandLine& line) {
    if (!line.data.importFile.isEmpty() && !line.data.exportFile.isEmpty())
        return QCoreApplication::translate("CommandLine", "--import 和 --export 不能同时使用。");
    if (line.data.bookDue && (!line.data.importFile.isEmpty() || !line.data.exportFile.isEmpty()))
        return QCoreApplication::translate("CommandLine",
                                           "--book-due 不能与 --import 或 --export 同时使用。");
    if (line.data.yes && line.data.importFile.isEmpty())
        return QCoreApplication::translate("CommandLine", "--yes 只用于 --import。");
    if (line.data.withLikelyDuplicates && line.data.importFile.isEmpty())
        return QCoreApplication::translate("CommandLine", "--with-likely-duplicates 只用于 --import。");
    if (line.data.withNeutral && line.data.importFile.isEmpty())
        return QCoreApplication::translate("CommandLine", "--with-neutral 只用于 --import。");
    if (!line.data.statement.isEmpty() && line.data.importFile.isEmpty())
        return QCoreApplication::translate("CommandLine", "--statement 只用于 --import。");
    if (line.data.passwordStdin && !line.data.any())
        return QCoreApplication::translate("CommandLine",
                                           "--password-stdin 只用于 --import、--export 或 --book-due。");
    return QString();
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    Words words(arguments);
    QString problem;
    while (problem.isEmpty() && words.next())
        problem = takeOption(words, line);
    if (problem.isEmpty())
        problem = combinationProblem(line);
    if (!problem.isEmpty())
        line.error = errorLine(problem);
    return line;
}

QString VersionText() {
    return QString::fromUtf8(kProgramName) + u' ' + QStringLiteral(ORVANDEL_VERSION) + u'\n';
}

QString HelpText(const LedgerLocation& thisRun, const QString& userDataFolder) {
    const QString userLedger = LedgerFilePath(LedgerLocation{LedgerPlace::UserDataFolder, userDataFolder});
    return QCoreApplication::translate(
               "CommandLine",
               "用法：orvandel [选项]\n"
               "\n"
               "[Velmora]Orvandel %1，个人收支记账程序。不带选项时打开账本窗口。\n"
               "\n"
               "选项：\n"
               "  --data-dir 文件夹    账本使用这个文件夹下的 date/savedat.edb（文件夹不存在时会建立）\n"
               "%4"
               "  --help               显示本说明后退出\n"
               "  --version            显示版本号后退出\n"
               "\n"
               "账本文件的位置：\n"
               "  程序所在的文件夹可以写入时（便携使用，例如 U 盘上的文件夹），账本是程序旁边的\n"
               "  date/savedat.edb。安装后的程序，或程序所在的文件夹不能写入时，账本在用户数据文件夹里：\n"
               "    %2\n"
               "  用 --data-dir 指定文件夹时，账本在那个文件夹下的 date/savedat.edb。\n"
               "  复制这个文件即可备份账本；卸载程序不会删除它。\n"
               "\n"
               "本次使用的账本：%3\n")
        .arg(QStringLiteral(ORVANDEL_VERSION), userLedger, LedgerFilePath(thisRun), DataCommandUsage());
}
