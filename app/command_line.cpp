#include "app/command_line.h"

#include "ledger/book/book.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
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

// What an option's value is, for its word in --help and its complaint when it is missing.
enum class Value { None, Folder, File, Card };

using FlagOf = bool& (*)(CommandLine&);
using TextOf = QString& (*)(CommandLine&);

// One command-line option, declared once: the parser, the combination rules and --help all read
// this row, and the manual page's test checks the page against the table.
struct Option {
    const char* name;
    const char* alias = nullptr; // another spelling
    Value value = Value::None;
    FlagOf flag = nullptr;                    // where an option without a value is kept
    TextOf text = nullptr;                    // where a value is kept
    const char* help = "";                    // its description in --help; "\n" where a line breaks
    const char* synopsis = nullptr;           // how --help writes it when not as its name and value word
    std::array<const char*, 3> onlyWith = {}; // it is only for (any one of) these
    std::array<const char*, 2> notWith = {};  // it cannot go with these
};

// In the order --help lists them and the combination rules are checked.
const Option kOptions[] = {
    {.name = "--data-dir",
     .value = Value::Folder,
     .text = [](CommandLine& l) -> QString& { return l.dataFolder; },
     .help =
         QT_TRANSLATE_NOOP("CommandLine", "账本使用这个文件夹下的 date/savedat.edb（文件夹不存在时会建立）")},
    {.name = "--export",
     .value = Value::File,
     .text = [](CommandLine& l) -> QString& { return l.data.exportFile; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "把全部账目导出到文件（.csv 或 .xlsx），不打开窗口")},
    {.name = "--import",
     .value = Value::File,
     .text = [](CommandLine& l) -> QString& { return l.data.importFile; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "列出将从文件（CSV）导入和跳过的行，不改动账本"),
     .notWith = {"--export"}},
    {.name = "--yes",
     .flag = [](CommandLine& l) -> bool& { return l.data.yes; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "从文件导入账目（先自动备份账本）"),
     .synopsis = QT_TRANSLATE_NOOP("CommandLine", "--import 文件 --yes"),
     .onlyWith = {"--import"}},
    {.name = "--with-likely-duplicates",
     .flag = [](CommandLine& l) -> bool& { return l.data.withLikelyDuplicates; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "导入时也导入“可能重复”的行（与已有账目收支类别、金额相同，\n"
                                              "日期相差不超过 3 天）；只用于 --import"),
     .onlyWith = {"--import"}},
    {.name = "--with-neutral",
     .flag = [](CommandLine& l) -> bool& { return l.data.withNeutral; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "导入时也导入“不计收支”的行（自己账户之间的转入转出）；\n"
                                              "只用于 --import"),
     .onlyWith = {"--import"}},
    {.name = "--statement",
     .value = Value::Card,
     .text = [](CommandLine& l) -> QString& { return l.data.statement; },
     .help = QT_TRANSLATE_NOOP("CommandLine",
                               "把银行对账单按储蓄卡（debit：收入为正）或信用卡（credit：消费为正）\n"
                               "读取，不论程序识别成哪一种；只用于 --import"),
     .onlyWith = {"--import"}},
    {.name = "--book-due",
     .flag = [](CommandLine& l) -> bool& { return l.data.bookDue; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "记入到期的定期记账（截至今天，全部记入），每条一行输出；\n"
                                              "不带这个选项时命令行从不记入定期记账"),
     .notWith = {"--import", "--export"}},
    {.name = "--password-stdin",
     .flag = [](CommandLine& l) -> bool& { return l.data.passwordStdin; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "账本有密码时，从标准输入读取密码（第一行）"),
     .onlyWith = {"--import", "--export", "--book-due"}},
    {.name = "--help",
     .alias = "-h",
     .flag = [](CommandLine& l) -> bool& { return l.showHelp; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "显示本说明后退出")},
    {.name = "--version",
     .flag = [](CommandLine& l) -> bool& { return l.showVersion; },
     .help = QT_TRANSLATE_NOOP("CommandLine", "显示版本号后退出")},
};

// A text of the table (or a word of it) in the interface's language.
QString translated(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

const Option* findOption(const QString& name) {
    for (const Option& option : kOptions)
        if (name == QLatin1String(option.name) || (option.alias && name == QLatin1String(option.alias)))
            return &option;
    return nullptr;
}

bool given(const Option& option, CommandLine& line) {
    return option.value == Value::None ? option.flag(line) : !option.text(line).isEmpty();
}

// Why a value option's value is missing, given twice or not one of its words.
QString valueProblem(Value value, const QString& name) {
    switch (value) {
    case Value::Folder:
        return QCoreApplication::translate("CommandLine", "选项“%1”需要给出一个文件夹，且只能给出一次。")
            .arg(name);
    case Value::Card:
        return QCoreApplication::translate(
                   "CommandLine", "选项“%1”需要给出 debit（储蓄卡）或 credit（信用卡），且只能给出一次。")
            .arg(name);
    case Value::File:
    case Value::None:
        break;
    }
    return QCoreApplication::translate("CommandLine", "选项“%1”需要给出一个文件名，且只能给出一次。")
        .arg(name);
}

bool acceptable(Value value, const QString& text) {
    if (value == Value::Card)
        return text == QStringLiteral("debit") || text == QStringLiteral("credit");
    return !text.isEmpty();
}

// Takes the option words stand on into line. Returns why it cannot, or an empty text.
QString takeOption(Words& words, CommandLine& line) {
    const QString& name = words.name();
    const Option* option = findOption(name);
    if (!option)
        return name.startsWith(u'-')
                   ? QCoreApplication::translate("CommandLine", "不认识的选项“%1”。").arg(name)
                   : QCoreApplication::translate("CommandLine", "多余的参数“%1”。").arg(name);
    if (option->value == Value::None) {
        if (words.hasInlineValue())
            return QCoreApplication::translate("CommandLine", "选项“%1”不带参数。").arg(name);
        option->flag(line) = true;
        return QString();
    }
    QString& member = option->text(line);
    if (!member.isEmpty())
        return valueProblem(option->value, name);
    member = words.takeValue();
    return acceptable(option->value, member) ? QString() : valueProblem(option->value, name);
}

// "a", "a 或 b", "a、b 或 c": the options one of which is meant.
template <std::size_t N> QString anyOf(const std::array<const char*, N>& names) {
    QStringList listed;
    for (const char* name : names)
        if (name)
            listed << QString::fromLatin1(name);
    if (listed.size() < 2)
        return listed.value(0);
    const QString last = listed.takeLast();
    return QCoreApplication::translate("CommandLine", "%1 或 %2")
        .arg(listed.join(QCoreApplication::translate("CommandLine", "、")), last);
}

template <std::size_t N> bool anyGiven(const std::array<const char*, N>& names, CommandLine& line) {
    for (const char* name : names)
        if (name && given(*findOption(QLatin1String(name)), line))
            return true;
    return false;
}

// Options that are each understood but do not go together, as the table says: first what
// cannot go together, then what is only for another option. Empty when they do.
QString combinationProblem(CommandLine& line) {
    for (const Option& option : kOptions) {
        if (!given(option, line) || !anyGiven(option.notWith, line))
            continue;
        const QString name = QString::fromLatin1(option.name);
        return option.notWith[1] ? QCoreApplication::translate("CommandLine", "%1 不能与 %2 同时使用。")
                                       .arg(name, anyOf(option.notWith))
                                 : QCoreApplication::translate("CommandLine", "%1 和 %2 不能同时使用。")
                                       .arg(name, anyOf(option.notWith));
    }
    for (const Option& option : kOptions)
        if (option.onlyWith[0] && given(option, line) && !anyGiven(option.onlyWith, line))
            return QCoreApplication::translate("CommandLine", "%1 只用于 %2。")
                .arg(QString::fromLatin1(option.name), anyOf(option.onlyWith));
    return QString();
}

// Columns as a terminal shows them: a Chinese character takes two.
int shownWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 && c.unicode() <= 0xFFE6 ? 2 : 1;
    return width;
}

// Where every option's description starts in --help.
constexpr int kHelpColumn = 23;

QString synopsisOf(const Option& option) {
    if (option.synopsis)
        return translated(option.synopsis);
    const QString name = QString::fromLatin1(option.name);
    switch (option.value) {
    case Value::Folder:
        return name + u' ' + QCoreApplication::translate("CommandLine", "文件夹");
    case Value::File:
        return name + u' ' + QCoreApplication::translate("CommandLine", "文件");
    case Value::Card:
        return name + QStringLiteral(" debit|credit");
    case Value::None:
        break;
    }
    return name;
}

// Each option on its own lines: the synopsis, then the description from the help column on,
// on the next line when the synopsis leaves no room.
QString optionLines() {
    const QString nextLine = QChar(u'\n') + QString(kHelpColumn, u' ');
    QString lines;
    for (const Option& option : kOptions) {
        const QString synopsis = QStringLiteral("  ") + synopsisOf(option);
        const int width = shownWidth(synopsis);
        lines += synopsis;
        lines += width + 2 <= kHelpColumn ? QString(kHelpColumn - width, u' ') : nextLine;
        lines += translated(option.help).replace(u'\n', nextLine);
        lines += u'\n';
    }
    return lines;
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
    return QCoreApplication::translate("CommandLine",
                                       "用法：orvandel [选项]\n"
                                       "\n"
                                       "[Velmora]Orvandel %1，个人收支记账程序。不带选项时打开账本窗口。\n"
                                       "\n"
                                       "选项：\n")
               .arg(QStringLiteral(ORVANDEL_VERSION)) +
           optionLines() +
           QCoreApplication::translate(
               "CommandLine",
               "\n"
               "账本文件的位置：\n"
               "  程序所在的文件夹可以写入时（便携使用，例如 U 盘上的文件夹），账本是程序旁边的\n"
               "  date/savedat.edb。安装后的程序，或程序所在的文件夹不能写入时，账本在用户数据文件夹里：\n"
               "    %1\n"
               "  用 --data-dir 指定文件夹时，账本在那个文件夹下的 date/savedat.edb。\n"
               "  复制这个文件即可备份账本；卸载程序不会删除它。\n"
               "\n"
               "本次使用的账本：%2\n")
               .arg(userLedger, LedgerFilePath(thisRun));
}

QStringList CommandLineOptionNames() {
    QStringList names;
    for (const Option& option : kOptions) {
        names << QString::fromLatin1(option.name);
        if (option.alias)
            names << QString::fromLatin1(option.alias);
    }
    return names;
}
