#include "ledger/exchange/bill_rules.h"

#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/ledger_import.h"
#include "ledger/book/ledger_texts.h"
#include "platform/engine/conversions.h"

#include <QRegularExpression>

namespace {

// The statuses under which nothing was paid, one a line; every other status counts as paid.
const char* const kNotPaid[] = {
    "交易关闭",
    "交易失败",
    "等待付款",
    "已关闭",
    "支付失败",
    "已撤销",
    "对方已退还",
    "已退还",
};

const char kNeutralCategory[] = "不计收支";

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* name : list)
        out.append(u8(name));
    return out;
}

// The columns each kind needs, in the order the reading below uses them.
const QStringList& alipayColumns() {
    static const QStringList columns =
        names({"交易时间", "交易分类", "交易对方", "商品说明", "收/支", "金额", "交易状态", "交易订单号", "商家订单号", "备注"});
    return columns;
}
const QStringList& wechatColumns() {
    static const QStringList columns =
        names({"交易时间", "交易类型", "交易对方", "商品", "收/支", "金额(元)", "当前状态", "交易单号", "商户单号", "备注"});
    return columns;
}
const QStringList& alipayWebColumns() {
    static const QStringList columns = names({"付款时间", "交易创建时间", "类型", "交易对方", "商品名称", "金额（元）", "收/支",
                                              "交易状态", "交易号", "商户订单号", "备注", "成功退款（元）", "资金状态"});
    return columns;
}

// The fields a payment-app row gives, whatever the app calls its columns.
struct BillColumns {
    int time, kind, counterparty, goods, direction, amount, status, order, merchant, remark;
};

BillColumns billColumns(const QList<int>& c) {
    return {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
}

bool isEmptyRow(const csv::Row& row) {
    for (int c = 0; c < row.fields.size(); ++c)
        if (!TrimmedCell(row, c).isEmpty())
            return false;
    return true;
}

// An order or merchant number; none when it is longer than any app writes one.
QString orderNumberIn(const csv::Row& row, int column) {
    QString number = CellOrEmpty(row, column);
    return number.size() > kMaxOrderNumberChars ? QString() : number;
}

// Rule of no placeholders: the first of the texts that is neither empty nor "/".
QString firstReal(std::initializer_list<QString> texts) {
    for (const QString& t : texts)
        if (!t.isEmpty() && t != QStringLiteral("/"))
            return t;
    return QString();
}

// The time of day in a date-and-time text as HH:mm:ss, so that times sort as texts; 00:00:00 when
// there is none. Read by hand: a QDateTime would consult the time zone for every row.
QString clockOf(const QString& when) {
    const qsizetype space = when.indexOf(u' ');
    const qsizetype t = space >= 0 ? space : when.indexOf(u'T');
    int parts[3] = {0, 0, 0};
    if (t >= 0) {
        const QList<QStringView> fields = QStringView(when).mid(t + 1).trimmed().split(u':');
        for (qsizetype i = 0; i < fields.size() && i < 3; ++i)
            parts[i] = fields[i].left(2).toInt();
    }
    return QStringLiteral("%1:%2:%3")
        .arg(parts[0], 2, 10, QChar(u'0'))
        .arg(parts[1], 2, 10, QChar(u'0'))
        .arg(parts[2], 2, 10, QChar(u'0'));
}

// Date, sortable time and amount of a row; false (with the row's note) when one is unreadable.
bool readWhenAndAmount(const QString& when, const QString& amount, ImportRow& read) {
    QDate date;
    if (!conv::tryTextToDate(when, date)) {
        read.note = LedgerText(kSkipNoDate);
        return false;
    }
    read.entry.date = date.toString(QStringLiteral("yyyy-MM-dd"));
    read.time = read.entry.date + u' ' + clockOf(when);
    const char* why = ImportAmountSkipReason(amount, read.entry.amount);
    if (why || read.entry.amount.startsWith(u'-')) {
        read.note = LedgerText(why ? why : kSkipBadAmount);
        read.entry.amount.clear();
        return false;
    }
    return true;
}

// The meaning of a row that is neither unreadable nor a refund, from its status and 收/支.
RowMeaning paidMeaning(const QString& status, const QString& direction) {
    if (NotPaidStatuses().contains(status))
        return RowMeaning::NotPaid;
    if (direction == u8(kIncome) || direction == u8(kExpense))
        return RowMeaning::Entry;
    return RowMeaning::Neutral;
}

// Settles the category by the meaning and checks the texts can be stored. The category texts
// are shared by every row, not one copy each.
void finish(ImportRow& read) {
    static const QString income = u8(kIncome);
    static const QString expense = u8(kExpense);
    static const QString neutral = u8(kNeutralCategory);
    if (read.meaning == RowMeaning::Neutral)
        read.entry.category = neutral;
    else if (read.meaning != RowMeaning::Refund && read.entry.category == income)
        read.entry.category = income;
    else
        read.entry.category = expense;
    if (read.meaning != RowMeaning::Unreadable && !IsStorableEntry(read.entry)) {
        read.meaning = RowMeaning::Unreadable;
        read.note = LedgerText(kSkipUnstorable);
    }
}

// One row of a 支付宝 or 微信 bill. `refund` says whether the app marks it as a refund.
ImportRow readBillRow(const csv::Row& row, const BillColumns& c, bool wechat) {
    ImportRow read;
    read.line = row.line;
    if (isEmptyRow(row)) {
        read.meaning = RowMeaning::Total;
        return read;
    }
    read.status = TrimmedCell(row, c.status);
    read.direction = TrimmedCell(row, c.direction);
    read.counterparty = CellOrEmpty(row, c.counterparty);
    read.merchantNumber = orderNumberIn(row, c.merchant);
    const QString kind = CellOrEmpty(row, c.kind);
    QString goods = CellOrEmpty(row, c.goods);
    const bool refund = wechat ? kind.endsWith(u8("退款")) : read.status == u8("退款成功");
    if (!wechat) {
        read.orderNumber = orderNumberIn(row, c.order);
        if (refund && goods.startsWith(u8("退款-")))
            goods.remove(0, 3);
        read.goods = goods;
    }
    read.billCategory = kind;
    read.entry.reason = firstReal({goods, read.counterparty, kind});
    read.entry.remark = CellOrEmpty(row, c.remark);
    read.entry.category = read.direction;
    if (!readWhenAndAmount(TrimmedCell(row, c.time), TrimmedCell(row, c.amount), read))
        read.meaning = RowMeaning::Unreadable;
    else
        read.meaning = refund ? RowMeaning::Refund : paidMeaning(read.status, read.direction);
    finish(read);
    return read;
}

QList<ImportRow> readBillRows(const ImportSource& source, const QStringList& columns, bool wechat) {
    const BillColumns c = billColumns(ColumnsNamed(source.header, columns));
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows)
        rows.append(readBillRow(row, c, wechat));
    return rows;
}

// A row of the older web download: the refund is a column of the purchase's own row.
ImportRow readWebRow(const csv::Row& row, const QList<int>& c) {
    ImportRow read;
    read.line = row.line;
    read.status = TrimmedCell(row, c[7]);
    read.direction = TrimmedCell(row, c[6]);
    read.counterparty = CellOrEmpty(row, c[3]);
    read.goods = CellOrEmpty(row, c[4]);
    read.orderNumber = orderNumberIn(row, c[8]);
    read.merchantNumber = orderNumberIn(row, c[9]);
    read.entry.reason = firstReal({read.goods, read.counterparty, CellOrEmpty(row, c[2])});
    read.entry.remark = CellOrEmpty(row, c[10]);
    read.entry.category = read.direction;
    QString when = CellOrEmpty(row, c[0]);
    if (when.isEmpty())
        when = CellOrEmpty(row, c[1]);
    if (!readWhenAndAmount(when, TrimmedCell(row, c[5]), read)) {
        read.meaning = RowMeaning::Unreadable;
    } else if (TrimmedCell(row, c[12]) == u8("资金转移")) {
        read.meaning = RowMeaning::Neutral;
    } else {
        read.meaning = paidMeaning(read.status, read.direction);
        QString refunded;
        if (normaliseAmount(TrimmedCell(row, c[11]), refunded) && !MoneySum::fromText(refunded).isZero()) {
            const MoneySum net = MoneySum::fromText(read.entry.amount) - MoneySum::fromText(refunded);
            if (read.meaning == RowMeaning::Entry && !net.isNegative() && net.isZero())
                read.meaning = RowMeaning::Refunded;
            else if (!net.isNegative())
                read.entry.amount = net.toText();
        }
    }
    finish(read);
    return read;
}

bool isRuleLine(const csv::Row& row) {
    return TrimmedCell(row, 0).startsWith(QStringLiteral("---"));
}

} // namespace

const QStringList& NotPaidStatuses() {
    static const QStringList statuses = [] {
        QStringList list;
        for (const char* status : kNotPaid)
            list.append(u8(status));
        return list;
    }();
    return statuses;
}

bool IsAlipayBill(const QStringList& header, const QList<csv::Row>&) {
    return HeaderHasAll(header, alipayColumns());
}

bool IsWeChatBill(const QStringList& header, const QList<csv::Row>&) {
    return HeaderHasAll(header, wechatColumns());
}

bool IsAlipayWebBill(const QStringList& header, const QList<csv::Row>&) {
    return HeaderHasAll(header, alipayWebColumns());
}

QList<ImportRow> ReadAlipayRows(const ImportSource& source) {
    return readBillRows(source, alipayColumns(), false);
}

QList<ImportRow> ReadWeChatRows(const ImportSource& source) {
    return readBillRows(source, wechatColumns(), true);
}

QList<ImportRow> ReadAlipayWebRows(const ImportSource& source) {
    const QList<int> c = ColumnsNamed(source.header, alipayWebColumns());
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    bool closing = false; // past the dashed line that ends the data
    for (const csv::Row& row : source.rows) {
        closing = closing || isRuleLine(row);
        if (closing || isEmptyRow(row)) {
            ImportRow line;
            line.line = row.line;
            line.meaning = RowMeaning::Total;
            rows.append(line);
            continue;
        }
        rows.append(readWebRow(row, c));
    }
    return rows;
}

BillSummary ReadBillSummary(const ImportSource& source) {
    static const QRegularExpression countForm(QString::fromUtf8("共\\s*(\\d+)\\s*笔记录"));
    static const QRegularExpression partForm(
        QString::fromUtf8("^(收入|支出|不计收支|中性交易|已收入|待收入|已支出|待支出)\\s*[:：]\\s*(\\d+)\\s*笔\\s*[,，]?"
                          "\\s*[¥￥]?\\s*([-\\d.,]+)\\s*元"));
    BillSummary summary;
    const auto scan = [&](const csv::Row& row) {
        QString text;
        for (int c = 0; c < row.fields.size(); ++c)
            text += TrimmedCell(row, c);
        if (const auto m = countForm.match(text); m.hasMatch()) {
            summary.present = true;
            summary.count = m.captured(1).toInt();
        } else if (const auto p = partForm.match(text); p.hasMatch()) {
            QString amount;
            normaliseAmount(p.captured(3), amount);
            summary.present = true;
            summary.parts.append({p.captured(1), p.captured(2).toInt(), MoneySum::fromText(amount)});
        }
    };
    for (const csv::Row& row : source.preamble)
        scan(row);
    bool closing = false;
    for (const csv::Row& row : source.rows) {
        closing = closing || isRuleLine(row);
        if (closing)
            scan(row);
    }
    return summary;
}
