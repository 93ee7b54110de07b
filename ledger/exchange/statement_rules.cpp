#include "ledger/exchange/statement_rules.h"

#include "ledger/exchange/counterparty.h"
#include "ledger/exchange/import_amount.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/book/money.h"

#include <QVarLengthArray>

#include <algorithm>

namespace statement {

namespace {

// The names banks give their columns, one table per job; where several are present the first
// listed wins. Compared after NormalisedName, so "交易金额（收入）" is "交易金额(收入)".
const QStringList kDateNames = {"记账日期", "交易日期", "交易日", "日期"};
const QStringList kTransactionDateNames = {"交易日期", "交易日"};
const QStringList kPostingDateNames = {"入账日期", "记账日"};
const QStringList kSignedAmountNames = {"交易金额", "人民币金额", "金额", "入账金额"};
// Money in, money out.
const QList<std::pair<QString, QString>> kInOutNames = {
    {"收入金额", "支出金额"}, {"交易金额(收入)", "交易金额(支出)"}, {"记账金额(收入)", "记账金额(支出)"},
    {"存入", "支取"},         {"贷方发生额", "借方发生额"},         {"收入", "支出"},
    {"存入金额", "支取金额"},
};
const QStringList kFlaggedAmountNames = {"交易金额", "金额", "发生额"};
const QStringList kFlagNames = {"借贷", "借贷标志", "借贷方向", "借贷标识"};
const QStringList kBalanceNames = {"余额", "联机余额", "本次余额", "账户余额", "交易后余额"};
const QStringList kCounterpartyNames = {"对方户名", "对手信息",   "交易对方",
                                        "商户名称", "对方账户名", "对方名称"};
const QStringList kSummaryNames = {"交易摘要", "摘要", "交易类型", "交易说明", "交易名称"};
const QStringList kPlaceNames = {"交易场所", "交易地点"};
// Amount names only banks use; a plain 金额 is every table's.
const QStringList kBankAmountNames = {"交易金额", "人民币金额", "入账金额"};
// A column of these is a bill's or a plain table's 收/支, never a bank's.
const QStringList kCategoryNames = {"收支类别", "收/支", "收支", "类型"};

const QStringList kMoveWords = {"还款", "取款", "取现", "转存", "申购", "赎回", "理财"};
const QStringList kRefundWords = {"退款"};
const QStringList kTotalPrefixes = {"合计", "人民币合计"};
const QStringList kDebitFlags = {"借", "dr", "d", "借方"};
const QStringList kCreditFlags = {"贷", "cr", "c", "贷方"};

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

bool findFlagged(const QStringList& header, const QList<QStringList>& rows, Layout& layout) {
    const int flag = firstOf(header, kFlagNames);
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
        if (isFilled(rows, at)) {
            layout.shape = AmountShape::Signed;
            layout.amount = at;
            return true;
        }
    }
    return false;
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

bool containsAny(QStringView text, const QStringList& words) {
    return std::any_of(words.begin(), words.end(), [text](const QString& w) { return text.contains(w); });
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
        out += c == u'（' ? QChar(u'(') : c == u'）' ? QChar(u')') : c;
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
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& l) { return l.contains(QStringLiteral("信用卡")); });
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
    // A time after the date, separated by a blank or a T, is not needed.
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (d[i].isSpace() || (d[i] == u'T' && i >= 8)) {
            d = d.left(i);
            break;
        }
    }
    int year = 0, month = 0, day = 0;
    if (!splitDate(d, year, month, day) && !splitMonthDay(d, statementMonth, year, month, day))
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

// A cell of a money-in or money-out column: a direction written in it must be the column's.
bool readColumn(QStringView text, AmountDirection column, QString& amount) {
    AmountDirection said = AmountDirection::Unsaid;
    return ReadAmount(text, amount, said) && (said == AmountDirection::Unsaid || said == column);
}

// Which way the money went: 1 when it left the account (spending), -1 when it came in, 0 for
// a zero amount; `in` tells a zero's direction too. `digits` is the amount as the bank wrote
// it, without its sign.
const char* moneyOut(const Layout& layout, CardKind kind, const QStringList& fields, int& out, bool& moneyIn,
                     QString& digits) {
    QString a, b;
    switch (layout.shape) {
    case AmountShape::Signed:
    case AmountShape::Flagged: {
        AmountDirection said = AmountDirection::Unsaid;
        if (!ReadAmount(cell(fields, layout.amount), a, said))
            return kSkipBadAmount;
        // A positive number is money in on a debit account and spending on a credit card, unless
        // the amount or its 借贷 column says which way it went.
        bool incoming = said == AmountDirection::Unsaid ? kind == CardKind::Debit : said == AmountDirection::In;
        if (layout.shape == AmountShape::Flagged) {
            const QString word = cell(fields, layout.flag).toString().toLower().section(u' ', 0, 0);
            if (!kDebitFlags.contains(word) && !kCreditFlags.contains(word))
                return kSkipBadAmount;
            if (said != AmountDirection::Unsaid && incoming != kCreditFlags.contains(word))
                return kSkipBadAmount;
            incoming = kCreditFlags.contains(word);
        }
        out = incoming ? -signOf(a) : signOf(a);
        moneyIn = out < 0 || (out == 0 && incoming != a.startsWith(u'-'));
        digits = unsigned_(a);
        return nullptr;
    }
    case AmountShape::InOut: {
        const QStringView in = cell(fields, layout.moneyIn), o = cell(fields, layout.moneyOut);
        if (IsBlankCell(in) && IsBlankCell(o))
            return kSkipBadAmount;
        if ((!IsBlankCell(in) && !readColumn(in, AmountDirection::In, a)) ||
            (!IsBlankCell(o) && !readColumn(o, AmountDirection::Out, b)))
            return kSkipBadAmount;
        if (a.isEmpty() || b.isEmpty()) {
            out = a.isEmpty() ? signOf(b) : -signOf(a);
            moneyIn = out < 0 || (out == 0 && !a.isEmpty());
            digits = unsigned_(a.isEmpty() ? b : a);
            return nullptr;
        }
        // Both filled: what is left of the two.
        const MoneySum net = MoneySum::fromText(b) - MoneySum::fromText(a);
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

// Reason: the counterparty when there is one, else the summary; the summary goes to the remark
// when it is not the reason.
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
    for (const int c : layout.summaries) {
        if (!IsBlankCell(cell(fields, c))) {
            entry.reason = cell(fields, c).toString();
            entry.remark = joinedCells(fields, layout.summaries, c);
            return;
        }
    }
}

bool summarySays(const Layout& layout, const QStringList& fields, const QStringList& words) {
    return std::any_of(layout.summaries.begin(), layout.summaries.end(),
                       [&](int c) { return containsAny(cell(fields, c), words); });
}

} // namespace

RowMeaning ReadRow(const Layout& layout, CardKind kind, const StatementMonth& month,
                   const QStringList& fields) {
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
    if ((row.skipReason = moneyOut(layout, kind, fields, out, row.moneyIn, row.entry.amount)))
        return row;
    describe(layout, fields, row);
    if (summarySays(layout, fields, kMoveWords)) {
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
