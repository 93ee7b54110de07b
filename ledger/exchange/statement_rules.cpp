#include "ledger/exchange/statement_rules.h"

#include "ledger/exchange/counterparty.h"
#include "ledger/exchange/import_amount.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace statement {

namespace {

// The names banks give their columns, one table per job; where several are present the first
// listed wins. Compared after NormalisedName, so "交易金额（收入）" is "交易金额(收入)" and
// "Posting Date" is "postingdate".
const QStringList kDateNames = {"记账日期", "交易日期", "交易日", "日期", "transactiondate", "date"};
const QStringList kTransactionDateNames = {"交易日期", "交易日", "transactiondate"};
const QStringList kPostingDateNames = {"入账日期", "记账日", "银行记账日", "postingdate", "postdate"};
const QStringList kSignedAmountNames = {"交易金额",      "人民币金额",       "金额", "入账金额", "amount",
                                        "billingamount", "transactionamount"};
// English statements write money out with a minus, on a card as on an account.
const QStringList kEnglishAmountNames = {"amount", "billingamount", "transactionamount"};
// Money in, money out.
const QList<std::pair<QString, QString>> kInOutNames = {
    {"收入金额", "支出金额"},
    {"交易金额(收入)", "交易金额(支出)"},
    {"记账金额(收入)", "记账金额(支出)"},
    {"存入", "支取"},
    {"贷方发生额", "借方发生额"},
    {"收入", "支出"},
    {"存入金额", "支取金额"},
    {"存入", "支出"},
    {"credit", "debit"},
    {"moneyin", "moneyout"},
    {"paidin", "paidout"},
};
const QStringList kFlaggedAmountNames = {"交易金额", "金额", "发生额", "amount"};
const QStringList kFlagNames = {"借贷",         "借贷标志",     "借贷方向", "借贷标识",
                                "credit/debit", "debit/credit", "cr/dr",    "dr/cr"};
// Columns that are a 借贷 flag only when their rows hold nothing but its words (Type: CREDIT).
const QStringList kRowFlagNames = {"type", "transactiontype"};
const QStringList kBalanceNames = {"余额",       "联机余额", "本次余额",      "账户余额",
                                   "交易后余额", "balance",  "runningbalance"};
const QStringList kCounterpartyNames = {"对方户名", "对手信息", "交易对方", "商户名称",    "对方账户名",
                                        "对方名称", "payee",    "merchant", "merchantname"};
const QStringList kPlaceNames = {"交易场所", "交易地点"};
const QStringList kSummaryNames = {"交易摘要", "摘要",     "交易类型",    "交易说明",
                                   "交易名称", "交易描述", "description", "details"};
// Amount names only banks use; a plain 金额 is every table's.
const QStringList kBankAmountNames = {"交易金额", "人民币金额", "入账金额", "billingamount",
                                      "transactionamount"};
// A column of these is a bill's or a plain table's 收/支, never a bank's.
const QStringList kCategoryNames = {"收支类别", "收/支", "收支", "类型"};
// The currency of one amount column, then the one that serves every amount column without its own.
const QList<std::pair<QString, QString>> kOwnCurrencyNames = {
    {"交易金额", "交易币种"},
    {"交易金额", "交易货币"},
    {"入账金额", "入账币种"},
    {"入账金额", "记账币种"},
    {"amount", "currency"},
    {"billingamount", "billingcurrency"},
    {"transactionamount", "transactioncurrency"},
};
const QStringList kCurrencyNames = {"币种", "币别", "货币", "交易币种", "currency", "billingcurrency"};
// Amount columns whose own name says they are in yuan.
const QStringList kYuanNameParts = {"人民币", "cny", "rmb"};

// The one table of what makes a row a move between the user's own money, by the words of its
// 摘要-type cells: repayments, cash, deposits moved, investments bought and sold, money taken
// out of a payment app's balance, and currency bought or sold.
const QStringList kMoveWords = {"还款",
                                "取款",
                                "取现",
                                "转存",
                                "申购",
                                "赎回",
                                "理财",
                                "提现",
                                "购汇",
                                "结汇",
                                "autopay",
                                "repayment",
                                "payment received",
                                "payment - thank you",
                                "payment thank you"};
// A transfer: a move when the other side is the holder's own name.
const QStringList kTransferWords = {"转账", "汇款", "转入", "转出", "汇入",
                                    "汇出", "来账", "跨行", "互转", "transfer"};
const QStringList kRefundWords = {"退款", "退货"};
// A 交易类型 / 交易说明 cell of one of these words says which way an unsigned amount went.
const QStringList kOutTypeWords = {"消费", "取现", "预借现金"};
const QStringList kInTypeWords = {"退货", "退款", "还款", "信用卡还款", "存入"};
const QStringList kTotalPrefixes = {"合计", "人民币合计"};
const QStringList kDebitFlags = {"借", "dr", "d", "借方", "debit"};
const QStringList kCreditFlags = {"贷", "cr", "c", "贷方", "credit"};
// The keys of the header block above the table.
const QStringList kHolderKeys = {"账户户名",    "户名",       "账户名称", "账户名",     "客户姓名",
                                 "客户名称",    "姓名",       "持卡人",   "持卡人姓名", "accountholder",
                                 "accountname", "cardholder", "name"};
const QStringList kCardKeys = {"卡号",     "账号",     "账户",      "卡号末四位",    "卡号后四位",
                               "账户号码", "卡片号码", "主卡卡号",  "accountnumber", "cardnumber",
                               "account",  "card",     "accountno", "cardno"};
const QStringList kBlockCurrencyKeys = {"币种", "币别", "货币", "currency"};
const QStringList kYuanWords = {"人民币", "人民币元", "cny", "rmb", "cn", "¥", "￥", "元", "156"};

int firstOf(const QStringList& header, const QStringList& names) {
    for (const QString& name : names) {
        const int at = int(header.indexOf(name));
        if (at >= 0)
            return at;
    }
    return -1;
}

QList<int> allOf(const QStringList& header, const QStringList& names) {
    QList<int> found;
    for (const QString& name : names)
        if (const int at = int(header.indexOf(name)); at >= 0)
            found.append(at);
    return found;
}

QStringList normalised(const QStringList& header) {
    QStringList names;
    names.reserve(header.size());
    for (const QString& h : header)
        names.append(NormalisedName(h));
    return names;
}

QStringView cell(const QStringList& fields, int at) {
    return at >= 0 && at < fields.size() ? QStringView(fields[at]).trimmed() : QStringView();
}

// True when some row fills the column with more than blank or "-".
bool isFilled(const QList<QStringList>& rows, int column) {
    if (column < 0)
        return false;
    return std::any_of(rows.begin(), rows.end(),
                       [column](const QStringList& r) { return !IsBlankCell(cell(r, column)); });
}

bool isFlagWord(QStringView cellText) {
    const QString word = cellText.toString().toLower().section(u' ', 0, 0);
    return kDebitFlags.contains(word) || kCreditFlags.contains(word);
}

// A Type column is a 借贷 flag when every filled cell of it is CREDIT or DEBIT.
int rowFlagColumn(const QStringList& header, const QList<QStringList>& rows) {
    const int at = firstOf(header, kRowFlagNames);
    if (!isFilled(rows, at))
        return -1;
    const bool allFlags = std::all_of(rows.begin(), rows.end(), [at](const QStringList& r) {
        return IsBlankCell(cell(r, at)) || isFlagWord(cell(r, at));
    });
    return allFlags ? at : -1;
}

bool findFlagged(const QStringList& header, const QList<QStringList>& rows, Layout& layout) {
    int flag = firstOf(header, kFlagNames);
    if (flag < 0)
        flag = rowFlagColumn(header, rows);
    if (flag < 0)
        return false;
    for (const QString& name : kFlaggedAmountNames) {
        const int at = int(header.indexOf(name));
        if (isFilled(rows, at)) {
            layout.shape = AmountShape::Flagged;
            layout.amount = at;
            layout.flag = flag;
            return true;
        }
    }
    return false;
}

bool findInOut(const QStringList& header, const QList<QStringList>& rows, Layout& layout) {
    for (const auto& [in, out] : kInOutNames) {
        const int moneyIn = int(header.indexOf(in));
        const int moneyOut = int(header.indexOf(out));
        if (moneyIn >= 0 && moneyOut >= 0 && (isFilled(rows, moneyIn) || isFilled(rows, moneyOut))) {
            layout.shape = AmountShape::InOut;
            layout.moneyIn = moneyIn;
            layout.moneyOut = moneyOut;
            return true;
        }
    }
    return false;
}

bool findSigned(const QStringList& header, const QList<QStringList>& rows, Layout& layout) {
    for (const QString& name : kSignedAmountNames) {
        const int at = int(header.indexOf(name));
        if (isFilled(rows, at))
            layout.amounts.append(at);
    }
    if (layout.amounts.isEmpty())
        return false;
    layout.shape = AmountShape::Signed;
    layout.amount = layout.amounts.first();
    layout.negativeIsOut = kEnglishAmountNames.contains(header[layout.amount]);
    return true;
}

bool hasAmountShape(const QStringList& h) {
    if (firstOf(h, kSignedAmountNames) >= 0)
        return true;
    return std::any_of(kInOutNames.begin(), kInOutNames.end(),
                       [&h](const auto& p) { return h.contains(p.first) && h.contains(p.second); });
}

Layout columnsOf(const QStringList& h) {
    Layout layout;
    layout.dates = allOf(h, kDateNames);
    layout.postingDates = allOf(h, kPostingDateNames);
    layout.counterparties = allOf(h, kCounterpartyNames);
    layout.summaries = allOf(h, kSummaryNames);
    layout.places = allOf(h, kPlaceNames);
    layout.balance = firstOf(h, kBalanceNames);
    layout.hasBalance = layout.balance >= 0;
    layout.hasTransactionDate = firstOf(h, kTransactionDateNames) >= 0;
    const int anyCurrency = firstOf(h, kCurrencyNames);
    layout.currencyOf.fill(anyCurrency, h.size());
    for (const auto& [amount, currency] : kOwnCurrencyNames)
        if (const int a = int(h.indexOf(amount)), c = int(h.indexOf(currency)); a >= 0 && c >= 0)
            layout.currencyOf[a] = c;
    for (int c = 0; c < h.size(); ++c)
        if (std::any_of(kYuanNameParts.begin(), kYuanNameParts.end(),
                        [&](const QString& p) { return h[c].contains(p); }))
            layout.currencyOf[c] = kYuanByName;
    return layout;
}

bool isDigits(QStringView s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Splits "2024-01-05", "2024/1/5" or "20240105" into its three numbers.
bool splitDate(QStringView d, int& year, int& month, int& day) {
    if (d.size() == 8 && isDigits(d)) {
        year = d.left(4).toInt();
        month = d.mid(4, 2).toInt();
        day = d.mid(6, 2).toInt();
        return true;
    }
    const QChar sep = d.size() > 4 ? d[4] : QChar();
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return false;
    const qsizetype second = d.indexOf(sep, 5);
    if (second < 0)
        return false;
    const QStringView y = d.left(4), m = d.mid(5, second - 5), dd = d.mid(second + 1);
    if (!isDigits(y) || !isDigits(m) || !isDigits(dd) || m.size() > 2 || dd.size() > 2)
        return false;
    year = y.toInt();
    month = m.toInt();
    day = dd.toInt();
    return true;
}

// "12/29" or "1/5": the year from the statement's month.
bool splitMonthDay(QStringView d, const StatementMonth& statementMonth, int& year, int& month, int& day) {
    const qsizetype slash = d.indexOf(u'/');
    if (slash < 1 || slash > 2 || !statementMonth.isValid())
        return false;
    const QStringView m = d.left(slash), dd = d.mid(slash + 1);
    if (!isDigits(m) || !isDigits(dd) || dd.size() > 2)
        return false;
    month = m.toInt();
    day = dd.toInt();
    year = month > statementMonth.month ? statementMonth.year - 1 : statementMonth.year;
    return true;
}

// "01/05/2024" (month first, as American statements write it; day first when the first number is
// past 12) and "05.01.2024" (day first).
bool splitNumericDayMonthYear(QStringView d, int& year, int& month, int& day) {
    if (d.size() < 8)
        return false;
    const QChar sep = d[1] == u'/' || d[1] == u'-' || d[1] == u'.' ? d[1] : d.size() > 2 ? d[2] : QChar();
    if (sep != u'/' && sep != u'-' && sep != u'.')
        return false;
    const qsizetype first = d.indexOf(sep), second = d.indexOf(sep, first + 1);
    if (second < 0)
        return false;
    const QStringView a = d.left(first), b = d.mid(first + 1, second - first - 1), y = d.mid(second + 1);
    if (!isDigits(a) || !isDigits(b) || y.size() != 4 || !isDigits(y) || a.size() > 2 || b.size() > 2)
        return false;
    const bool dayFirst = sep == u'.' || a.toInt() > 12;
    month = dayFirst ? b.toInt() : a.toInt();
    day = dayFirst ? a.toInt() : b.toInt();
    year = y.toInt();
    return true;
}

int monthNamed(QStringView word) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3 || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
        return 0;
    for (int m = 0; m < 12; ++m)
        if (word.first(3).compare(QLatin1String(names[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    return 0;
}

// "05 Jan 2024", "5-Jan-2024", "Jan 5, 2024", "January 05 2024"; a time after it is left out.
bool splitNamedMonth(QStringView d, int& year, int& month, int& day) {
    QVarLengthArray<QStringView, 4> words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= d.size() && words.size() < 3; ++i) {
        const bool separator =
            i == d.size() || d[i].isSpace() || d[i] == u'-' || d[i] == u',' || d[i] == u'/';
        if (separator && start >= 0) {
            words.append(d.mid(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    if (words.size() < 3 || words[2].size() != 4 || !isDigits(words[2]))
        return false;
    const bool dayFirst = isDigits(words[0]);
    const QStringView dayWord = dayFirst ? words[0] : words[1];
    month = monthNamed(dayFirst ? words[1] : words[0]);
    if (month == 0 || !isDigits(dayWord) || dayWord.size() > 2)
        return false;
    day = dayWord.toInt();
    year = words[2].toInt();
    return true;
}

bool containsAny(QStringView text, const QStringList& words) {
    return std::any_of(words.begin(), words.end(),
                       [text](const QString& w) { return text.contains(w, Qt::CaseInsensitive); });
}

QString joinedCells(const QStringList& fields, const QList<int>& columns, int except) {
    QVarLengthArray<QStringView, 4> parts;
    for (const int c : columns) {
        const QStringView v = cell(fields, c);
        if (c != except && !IsBlankCell(v) && std::find(parts.begin(), parts.end(), v) == parts.end())
            parts.append(v);
    }
    QString joined;
    for (const QStringView part : parts) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += part;
    }
    return joined;
}

// yyyy-MM-dd without going through a format string: this runs once a row.
QString isoDate(const QDate& date) {
    QString text(10, u'-');
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = QChar(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    return text;
}

} // namespace

QString NormalisedName(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c.isSpace() || c == QChar(0xFEFF))
            continue;
        out += c == u'（'               ? QChar(u'(')
               : c == u'）'             ? QChar(u')')
               : c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32)
                                        : c;
    }
    return out;
}

bool IsStatementHeader(const QStringList& header) {
    const QStringList h = normalised(header);
    if (firstOf(h, kDateNames) < 0 && firstOf(h, kPostingDateNames) < 0)
        return false;
    if (!hasAmountShape(h) || firstOf(h, kCategoryNames) >= 0)
        return false;
    const bool flagged = firstOf(h, kFlagNames) >= 0;
    const bool inOut = std::any_of(kInOutNames.begin(), kInOutNames.end(), [&h](const auto& p) {
        return h.contains(p.first) && h.contains(p.second);
    });
    return flagged || inOut || firstOf(h, kBalanceNames) >= 0 || firstOf(h, kPostingDateNames) >= 0 ||
           firstOf(h, kBankAmountNames) >= 0 || firstOf(h, kTransactionDateNames) >= 0 ||
           allOf(h, kCounterpartyNames).size() > (h.contains(QStringLiteral("交易对方")) ? 1 : 0);
}

Layout HeaderColumns(const QStringList& header) {
    return columnsOf(normalised(header));
}

bool FindLayout(const QStringList& header, const QList<QStringList>& rows, Layout& layout) {
    const QStringList h = normalised(header);
    layout = columnsOf(h);
    if (layout.dates.isEmpty() && layout.postingDates.isEmpty())
        return false;
    return findFlagged(h, rows, layout) || findInOut(h, rows, layout) || findSigned(h, rows, layout);
}

StatementMonth FindStatementMonth(const QStringList& lines) {
    StatementMonth alone, inDate;
    for (const QString& line : lines) {
        for (qsizetype at = line.indexOf(u'年'); at >= 4; at = line.indexOf(u'年', at + 1)) {
            const QStringView year = QStringView(line).mid(at - 4, 4);
            qsizetype end = at + 1;
            while (end < line.size() && end - at <= 2 && line[end].isDigit())
                ++end;
            if (!isDigits(year) || end == at + 1 || end >= line.size() || line[end] != u'月')
                continue;
            const StatementMonth found{year.toInt(), QStringView(line).mid(at + 1, end - at - 1).toInt()};
            if (!found.isValid())
                continue;
            const bool withDay = end + 1 < line.size() && line[end + 1].isDigit();
            StatementMonth& best = withDay ? inDate : alone;
            if (std::pair(found.year, found.month) > std::pair(best.year, best.month))
                best = found;
        }
    }
    return alone.isValid() ? alone : inDate;
}

bool TitleSaysCredit(const QStringList& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("信用卡")) ||
               l.contains(QLatin1String("credit card"), Qt::CaseInsensitive);
    });
}

bool IsYuan(QStringView currency) {
    const QStringView c = currency.trimmed();
    if (IsBlankCell(c) || c.startsWith(QStringLiteral("人民币")))
        return true;
    return std::any_of(kYuanWords.begin(), kYuanWords.end(),
                       [c](const QString& w) { return c.compare(w, Qt::CaseInsensitive) == 0; });
}

namespace {

bool isColon(QChar c) {
    return c == u':' || c == u'：';
}

QString strippedValue(QStringView value) {
    QString v = value.trimmed().toString();
    if (v.size() >= 2 && (v.front() == u'[' || v.front() == u'【') && (v.back() == u']' || v.back() == u'】'))
        v = v.mid(1, v.size() - 2).trimmed();
    return v;
}

// Every "key：value" of a row, keys normalised. In a cell of one key its value runs to the end
// of the cell; where several share a cell each value ends at the first blank. A key alone (or
// with nothing after its colon) takes the next filled cell.
QList<std::pair<QString, QString>> keyValues(const QStringList& cells) {
    QList<std::pair<QString, QString>> pairs;
    const auto nextFilled = [&cells](qsizetype from) {
        for (qsizetype i = from; i < cells.size(); ++i)
            if (!IsBlankCell(cells[i]))
                return strippedValue(cells[i]);
        return QString();
    };
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QStringView text = QStringView(cells[i]).trimmed();
        const qsizetype colons = std::count_if(text.begin(), text.end(), isColon);
        if (colons == 0) {
            if (!text.isEmpty() && text.size() <= 12)
                pairs.append({NormalisedName(text), nextFilled(i + 1)});
            continue;
        }
        qsizetype keyStart = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (!isColon(text[at]))
                continue;
            const QString key = NormalisedName(text.mid(keyStart, at - keyStart));
            qsizetype start = at + 1;
            while (start < text.size() && text[start].isSpace())
                ++start;
            qsizetype end = text.size();
            if (colons > 1)
                for (qsizetype e = start; e < text.size(); ++e)
                    if (text[e].isSpace() || isColon(text[e])) {
                        end = e;
                        break;
                    }
            QString value = strippedValue(text.mid(start, end - start));
            if (value.isEmpty())
                value = nextFilled(i + 1);
            pairs.append({key, value});
            keyStart = end;
            at = end - 1;
        }
    }
    return pairs;
}

} // namespace

HeaderBlock ReadHeaderBlock(const QList<QStringList>& rows) {
    HeaderBlock block;
    for (const QStringList& row : rows) {
        for (const auto& [key, value] : keyValues(row)) {
            if (value.isEmpty())
                continue;
            if (block.holderName.isEmpty() && kHolderKeys.contains(key)) {
                block.holderName = value;
            } else if (block.cardDigits.isEmpty() && kCardKeys.contains(key)) {
                QString digits;
                for (const QChar c : value)
                    if (c >= u'0' && c <= u'9')
                        digits += c;
                if (digits.size() >= 4)
                    block.cardDigits = digits.right(4);
            } else if (block.currency.isEmpty() && kBlockCurrencyKeys.contains(key) && !IsYuan(value)) {
                block.currency = value;
            }
        }
    }
    return block;
}

CardKind DecideKind(const Layout& layout, bool titleSaysCredit) {
    if (titleSaysCredit)
        return CardKind::Credit;
    if (!layout.hasBalance && layout.hasTransactionDate && !layout.postingDates.isEmpty())
        return CardKind::Credit;
    return CardKind::Debit;
}

const char* KindName(CardKind kind) {
    return kind == CardKind::Credit ? kCreditName : kDebitName;
}

bool IsBlankCell(QStringView cell) {
    const QStringView t = cell.trimmed();
    return t.isEmpty() || t == u"-" || t == u"/" || t == u"--";
}

bool ReadDate(QStringView text, const StatementMonth& statementMonth, QDate& date) {
    QStringView d = text.trimmed();
    int year = 0, month = 0, day = 0;
    if ((!d.isEmpty() && d[0].isLetter()) || (d.size() > 3 && (d[2].isLetter() || d[3].isLetter()))) {
        date = splitNamedMonth(d, year, month, day) ? QDate(year, month, day) : QDate();
        return date.isValid();
    }
    // A time after the date, separated by a blank or a T, is not needed.
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (d[i].isSpace() || (d[i] == u'T' && i >= 8)) {
            d = d.left(i);
            break;
        }
    }
    if (!splitDate(d, year, month, day) && !splitNumericDayMonthYear(d, year, month, day) &&
        !splitMonthDay(d, statementMonth, year, month, day))
        return false;
    date = QDate(year, month, day);
    return date.isValid();
}

bool ReadAmount(QStringView text, QString& amount, AmountDirection& direction) {
    // Commas only where they separate thousands, no more digits than a bill ever has and no
    // letters but a currency or a direction: the same reading as every other import.
    ImportAmount read;
    if (ReadImportAmount(text, read) != nullptr) {
        amount.clear();
        return false;
    }
    amount = std::move(read.number);
    if (amount.endsWith(u'.'))
        amount.chop(1);
    direction = read.direction;
    return true;
}

bool ReadAmount(QStringView text, QString& amount) {
    AmountDirection direction = AmountDirection::Unsaid;
    if (!ReadAmount(text, amount, direction))
        return false;
    if (direction == AmountDirection::Out)
        amount.prepend(u'-');
    return true;
}

const QStringList& MoveWords() {
    return kMoveWords;
}

const QStringList& TransferWords() {
    return kTransferWords;
}

namespace {

// The row's date: the first date column filled, a posting date only when none is.
const char* rowDate(const Layout& layout, const StatementMonth& month, const QStringList& fields,
                    QString& text) {
    QStringView raw;
    for (const QList<int>* columns : {&layout.dates, &layout.postingDates}) {
        for (const int c : *columns) {
            if (!IsBlankCell(cell(fields, c))) {
                raw = cell(fields, c);
                break;
            }
        }
        if (!raw.isEmpty())
            break;
    }
    QDate date;
    if (raw.isEmpty() || !ReadDate(raw, month, date))
        return kSkipNoDate;
    text = isoDate(date);
    return nullptr;
}

QString unsigned_(const QString& amount) {
    return amount.startsWith(u'-') ? amount.mid(1) : amount;
}

// -1, 0 or 1 for a plain decimal number.
int signOf(QStringView plain) {
    if (std::none_of(plain.begin(), plain.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        return 0;
    return plain.startsWith(u'-') ? -1 : 1;
}

// An amount cell with its currency: the cell's own code, else its currency column's, else the
// header block's. `currency` is empty for the yuan.
struct CellAmount {
    QString number; // as written, with its sign
    AmountDirection said = AmountDirection::Unsaid;
    QString currency;
};

QString currencyOfCell(const Layout& layout, const QStringList& fields, int column, const QString& written) {
    if (!written.isEmpty())
        return written;
    const int named = column >= 0 && column < layout.currencyOf.size() ? layout.currencyOf[column] : -1;
    if (named == kYuanByName)
        return QString();
    if (named >= 0 && !IsBlankCell(cell(fields, named)))
        return IsYuan(cell(fields, named)) ? QString() : cell(fields, named).toString();
    return layout.blockCurrency;
}

const char* readCell(const Layout& layout, const QStringList& fields, int column, CellAmount& out) {
    ImportAmount read;
    if (ReadImportAmount(cell(fields, column), read, false, true) != nullptr)
        return kSkipBadAmount;
    out.number = std::move(read.number);
    if (out.number.endsWith(u'.'))
        out.number.chop(1);
    out.said = read.direction;
    out.currency = currencyOfCell(layout, fields, column, read.currency);
    return nullptr;
}

// A cell of a money-in or money-out column: a direction written in it must be the column's.
const char* readColumn(const Layout& layout, const QStringList& fields, int column, AmountDirection direction,
                       CellAmount& out) {
    if (readCell(layout, fields, column, out))
        return kSkipBadAmount;
    return out.said == AmountDirection::Unsaid || out.said == direction ? nullptr : kSkipBadAmount;
}

// The amount of a one-column row: the first filled amount column in yuan, or, when every filled
// one is in another currency, the first of those.
const char* readSignedCell(const Layout& layout, const QStringList& fields, CellAmount& out) {
    if (layout.shape == AmountShape::Flagged || layout.amounts.isEmpty())
        return readCell(layout, fields, layout.amount, out);
    std::optional<CellAmount> foreign;
    for (const int column : layout.amounts) {
        if (IsBlankCell(cell(fields, column)))
            continue;
        CellAmount read;
        if (readCell(layout, fields, column, read))
            return kSkipBadAmount;
        if (read.currency.isEmpty()) {
            out = std::move(read);
            return nullptr;
        }
        if (!foreign)
            foreign = std::move(read);
    }
    if (!foreign)
        return kSkipBadAmount;
    out = std::move(*foreign);
    return nullptr;
}

bool isTypeWord(QStringView text) {
    return kOutTypeWords.contains(text) || kInTypeWords.contains(text);
}

// The first word of a 交易类型-type cell, when it is a type word: 1 for spending, -1 for money in.
int typeDirection(const Layout& layout, const QStringList& fields) {
    for (const int c : layout.summaries) {
        QStringView word = cell(fields, c);
        for (qsizetype i = 0; i < word.size(); ++i)
            if (word[i].isSpace()) {
                word = word.first(i);
                break;
            }
        if (kOutTypeWords.contains(word))
            return 1;
        if (kInTypeWords.contains(word))
            return -1;
    }
    return 0;
}

// Which way the money went: 1 when it left the account (spending), -1 when it came in, 0 for
// a zero amount; `in` tells a zero's direction too. `digits` is the amount as the bank wrote it,
// without its sign; `currency` its currency when not the yuan.
const char* moneyOut(const Layout& layout, CardKind kind, const QStringList& fields, int& out, bool& moneyIn,
                     QString& digits, QString& currency) {
    CellAmount a, b;
    switch (layout.shape) {
    case AmountShape::Signed:
    case AmountShape::Flagged: {
        if (readSignedCell(layout, fields, a))
            return kSkipBadAmount;
        const AmountDirection said = a.said;
        // A positive number is money in on a debit account and spending on a credit card, unless
        // the amount, its 借贷 column or, on a card, its 交易类型 says which way it went. English statements
        // write money out with a minus on either.
        bool incoming = said == AmountDirection::Unsaid ? kind == CardKind::Debit || layout.negativeIsOut
                                                        : said == AmountDirection::In;
        if (layout.shape == AmountShape::Flagged) {
            const QString word = cell(fields, layout.flag).toString().toLower().section(u' ', 0, 0);
            if (!kDebitFlags.contains(word) && !kCreditFlags.contains(word))
                return kSkipBadAmount;
            if (said != AmountDirection::Unsaid && incoming != kCreditFlags.contains(word))
                return kSkipBadAmount;
            incoming = kCreditFlags.contains(word);
            // The flag says which way; a sign beside it says nothing more.
            a.number = unsigned_(a.number);
        } else if (kind == CardKind::Credit && said == AmountDirection::Unsaid &&
                   !a.number.startsWith(u'-')) {
            // A card statement of unsigned amounts (交通银行) says the way in its 交易说明.
            if (const int type = typeDirection(layout, fields); type != 0)
                incoming = type < 0;
        }
        out = incoming ? -signOf(a.number) : signOf(a.number);
        moneyIn = out < 0 || (out == 0 && incoming != a.number.startsWith(u'-'));
        digits = unsigned_(a.number);
        currency = a.currency;
        return nullptr;
    }
    case AmountShape::InOut: {
        const QStringView in = cell(fields, layout.moneyIn), o = cell(fields, layout.moneyOut);
        if (IsBlankCell(in) && IsBlankCell(o))
            return kSkipBadAmount;
        if ((!IsBlankCell(in) && readColumn(layout, fields, layout.moneyIn, AmountDirection::In, a)) ||
            (!IsBlankCell(o) && readColumn(layout, fields, layout.moneyOut, AmountDirection::Out, b)))
            return kSkipBadAmount;
        currency = !a.currency.isEmpty() ? a.currency : b.currency;
        if (a.number.isEmpty() || b.number.isEmpty()) {
            out = a.number.isEmpty() ? signOf(b.number) : -signOf(a.number);
            moneyIn = out < 0 || (out == 0 && !a.number.isEmpty());
            digits = unsigned_(a.number.isEmpty() ? b.number : a.number);
            return nullptr;
        }
        // Both filled: what is left of the two.
        const MoneySum net = MoneySum::fromText(b.number) - MoneySum::fromText(a.number);
        out = net.isZero() ? 0 : net.isNegative() ? -1 : 1;
        moneyIn = out <= 0;
        digits = unsigned_(net.exactText());
        return nullptr;
    }
    case AmountShape::None:
        break;
    }
    return kSkipBadAmount;
}

} // namespace

bool IsTotalRow(const QStringList& fields) {
    for (const QString& f : fields) {
        const QStringView t = QStringView(f).trimmed();
        if (t.isEmpty())
            continue;
        return std::any_of(kTotalPrefixes.begin(), kTotalPrefixes.end(),
                           [t](const QString& p) { return t.startsWith(p); });
    }
    return false;
}

namespace {

QString filledCells(const QStringList& fields) {
    QStringList parts;
    for (const QString& f : fields)
        if (!IsBlankCell(f))
            parts.append(f.trimmed());
    return parts.join(u' ');
}

// Reason: the counterparty when there is one, else the summary (one that says more than a bare
// 消费 or 退货 when there is one); the summary goes to the remark when it is not the reason.
void describe(const Layout& layout, const QStringList& fields, RowMeaning& row) {
    LedgerEntry& entry = row.entry;
    for (const int c : layout.counterparties) {
        if (!IsBlankCell(cell(fields, c))) {
            row.counterparty = cell(fields, c).toString();
            entry.reason = StatementReason(row.counterparty, joinedCells(fields, layout.places, -1));
            entry.remark = joinedCells(fields, layout.summaries, -1);
            return;
        }
    }
    int chosen = -1;
    for (const int c : layout.summaries) {
        if (IsBlankCell(cell(fields, c)))
            continue;
        if (chosen < 0 || isTypeWord(cell(fields, chosen)))
            chosen = c;
        if (!isTypeWord(cell(fields, c)))
            break;
    }
    if (chosen >= 0) {
        entry.reason = cell(fields, chosen).toString();
        entry.remark = joinedCells(fields, layout.summaries, chosen);
    }
}

bool summarySays(const Layout& layout, const QStringList& fields, const QStringList& words) {
    return std::any_of(layout.summaries.begin(), layout.summaries.end(),
                       [&](int c) { return containsAny(cell(fields, c), words); });
}

// A transfer between the holder's own accounts: the other side bears the holder's name.
bool isOwnTransfer(const Layout& layout, const QStringList& fields, const QString& counterparty,
                   const QString& holderName) {
    if (holderName.isEmpty() || counterparty.isEmpty())
        return false;
    return NormalisedName(counterparty) == NormalisedName(holderName) &&
           summarySays(layout, fields, kTransferWords);
}

} // namespace

RowMeaning ReadRow(const Layout& layout, CardKind kind, const StatementMonth& month,
                   const QStringList& fields, const QString& holderName) {
    static const QString incomeText = QString::fromUtf8(kIncome), expenseText = QString::fromUtf8(kExpense),
                         neutral = QString::fromUtf8(kNeutralCategory);
    RowMeaning row;
    if (std::all_of(fields.begin(), fields.end(),
                    [](const QString& f) { return QStringView(f).trimmed().isEmpty(); })) {
        row.skipReason = kSkipEmptyLine;
        return row;
    }
    if ((row.skipReason = rowDate(layout, month, fields, row.entry.date))) {
        // The bank's own total stands where a date would (合计) or in a row without one.
        if (IsTotalRow(fields)) {
            row.meaning = Meaning::Total;
            row.skipReason = nullptr;
            row.totalText = filledCells(fields);
        }
        return row;
    }
    int out = 0;
    QString currency;
    if ((row.skipReason = moneyOut(layout, kind, fields, out, row.moneyIn, row.entry.amount, currency)))
        return row;
    describe(layout, fields, row);
    if (!currency.isEmpty()) {
        // Never counted as yuan: shown with its currency, its direction as a refund would be.
        row.meaning = Meaning::Foreign;
        row.currency = currency;
        row.foreignAmount = kind == CardKind::Credit && out < 0 ? u'-' + row.entry.amount : row.entry.amount;
        row.entry.amount.clear();
        row.entry.category = kind == CardKind::Debit && out <= 0 ? incomeText : expenseText;
        return row;
    }
    if (summarySays(layout, fields, kMoveWords) ||
        isOwnTransfer(layout, fields, row.counterparty, holderName)) {
        row.meaning = Meaning::Move;
        row.entry.category = neutral;
        return row;
    }
    const bool refund = out < 0 && (kind == CardKind::Credit || summarySays(layout, fields, kRefundWords));
    row.meaning = refund ? Meaning::Refund : Meaning::Entry;
    // On a debit account money in (and a zero, such as a 利息税 of 0.00) is income; on a credit
    // card nothing is.
    const bool income = kind == CardKind::Debit && !refund && out <= 0;
    row.entry.category = income ? incomeText : expenseText;
    return row;
}

} // namespace statement
