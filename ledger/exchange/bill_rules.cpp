#include "ledger/exchange/bill_rules.h"

#include "ledger/book/ledger_texts.h"
#include "ledger/exchange/counterparty.h"
#include "ledger/exchange/import_amount.h"
#include "ledger/exchange/ledger_import.h"
#include "platform/engine/conversions.h"

#include <QRegularExpression>

namespace {

// The statuses under which nothing was paid, one a line; every other status counts as paid.
const char* const kNotPaid[] = {
    "交易关闭", "交易失败",   "等待付款", "已关闭", "支付失败",
    "已撤销",   "对方已退还", "已退还",   "已取消", "交易取消",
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

const QStringList& jingDongColumns() {
    static const QStringList columns = names({"交易时间", "交易分类", "商户名称", "交易说明", "收/支", "金额",
                                              "交易状态", "交易订单号", "商家订单号", "备注", "收/付款方式"});
    return columns;
}
// 美团 writes 交易成功时间, or in some downloads 交易创建时间, first.
const QStringList& meituanColumns() {
    static const QStringList columns =
        names({"交易类型", "订单标题", "收/支", "支付方式", "实付金额", "交易单号", "商家单号", "备注"});
    return columns;
}
const QStringList& meituanTimes() {
    static const QStringList columns = names({"交易成功时间", "交易创建时间"});
    return columns;
}

// The columns some bills have and others not, each list in order of preference.
const QStringList& paymentMethodNames() {
    static const QStringList columns = names({"收/付款方式", "支付方式"});
    return columns;
}
const QStringList& feeNames() {
    static const QStringList columns = names({"服务费", "服务费(元)", "服务费（元）"});
    return columns;
}

int firstNamed(const QStringList& header, const QStringList& names) {
    for (const QString& name : names)
        if (const qsizetype at = header.indexOf(name); at >= 0)
            return int(at);
    return -1;
}

// The fields a payment-app row gives, whatever the app calls its columns.
struct BillColumns {
    int time, kind, counterparty, goods, direction, amount, status, order, merchant, remark;
    int method = -1; // 收/付款方式, 支付方式
    int fee = -1;    // 服务费
};

BillColumns billColumns(const QStringList& header, const QList<int>& c) {
    BillColumns columns{c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
    columns.method = firstNamed(header, paymentMethodNames());
    columns.fee = firstNamed(header, feeNames());
    return columns;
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

// A row begun with its line; an empty one is a closing line of the file (false).
bool begin(const csv::Row& row, ImportRow& read) {
    read.line = row.line;
    if (!isEmptyRow(row))
        return true;
    read.meaning = RowMeaning::Total;
    return false;
}

// Who was paid and what for: the reason the other side, the goods and the memo the remark.
void describe(ImportRow& read, const QString& goods, const QString& memo, const QString& kind) {
    WhoAndWhat said = DescribePayment(read.counterparty, goods, memo, kind);
    read.entry.reason = std::move(said.reason);
    read.entry.remark = std::move(said.remark);
}

// A 服务费 the row's own fee column or its memo ("服务费¥1.00") states; empty for none.
QString feeOf(const csv::Row& row, int feeColumn, const QString& memo) {
    static const QRegularExpression inMemo(
        QString::fromUtf8("服务费\\s*[:：]?\\s*([¥￥]?\\s*[0-9][0-9,]*(?:\\.[0-9]+)?)"));
    QString written = CellOrEmpty(row, feeColumn);
    if (written.isEmpty())
        if (const auto m = inMemo.match(memo); m.hasMatch())
            written = m.captured(1);
    QString amount;
    if (written.isEmpty() || !normaliseAmount(written, amount) || amount.startsWith(u'-') ||
        MoneySum::fromText(amount).isZero())
        return QString();
    return amount;
}

// The fee a row paid beside what it moved, as an expense of its own: a withdrawal is the user's
// own money moving, its 服务费 is spent.
bool feeRow(const ImportRow& paid, const QString& fee, const QString& kind, ImportRow& out) {
    if (fee.isEmpty() || (paid.meaning != RowMeaning::Entry && paid.meaning != RowMeaning::Neutral))
        return false;
    out = ImportRow();
    out.line = paid.line;
    out.derived = true;
    out.meaning = RowMeaning::Entry;
    out.time = paid.time;
    out.paymentMethod = paid.paymentMethod;
    out.entry.date = paid.entry.date;
    out.entry.category = u8(kExpense);
    out.entry.reason = u8("服务费");
    out.entry.amount = fee;
    out.entry.remark = kind;
    finish(out);
    return true;
}

// One row of a 支付宝 or 微信 bill. `refund` says whether the app marks it as a refund.
ImportRow readBillRow(const csv::Row& row, const BillColumns& c, bool wechat, QString& fee) {
    ImportRow read;
    if (!begin(row, read))
        return read;
    read.status = TrimmedCell(row, c.status);
    read.direction = TrimmedCell(row, c.direction);
    read.counterparty = CellOrEmpty(row, c.counterparty);
    read.merchantNumber = orderNumberIn(row, c.merchant);
    read.paymentMethod = CellOrEmpty(row, c.method);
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
    const QString memo = CellOrEmpty(row, c.remark);
    describe(read, goods, memo, kind);
    read.entry.category = read.direction;
    if (!readWhenAndAmount(TrimmedCell(row, c.time), TrimmedCell(row, c.amount), read))
        read.meaning = RowMeaning::Unreadable;
    else
        read.meaning = refund ? RowMeaning::Refund : paidMeaning(read.status, read.direction);
    finish(read);
    fee = feeOf(row, c.fee, memo);
    return read;
}

QList<ImportRow> readBillRows(const ImportSource& source, const QStringList& columns, bool wechat) {
    const BillColumns c = billColumns(source.header, ColumnsNamed(source.header, columns));
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows) {
        QString fee;
        rows.append(readBillRow(row, c, wechat, fee));
        ImportRow charged;
        if (feeRow(rows.back(), fee, CellOrEmpty(row, c.kind), charged))
            rows.append(std::move(charged));
    }
    return rows;
}

// 京东 writes a refund into the amount of its order: "131.77(已退款89.84)" cost 41.93, and
// "89.00(已全额退款)" nothing. False when the note is none of these or takes off more than there is.
bool takeJingDongRefund(const QString& note, ImportRow& read) {
    if (note.isEmpty())
        return true;
    static const QRegularExpression partly(
        QString::fromUtf8("^已退款\\s*[¥￥]?\\s*([0-9][0-9,]*(?:\\.[0-9]+)?)\\s*元?$"));
    const MoneySum written = MoneySum::fromText(read.entry.amount);
    MoneySum net;
    if (note.trimmed() == u8("已全额退款")) {
        net = MoneySum();
    } else if (const auto m = partly.match(note.trimmed()); m.hasMatch()) {
        QString refunded;
        if (!normaliseAmount(m.captured(1), refunded))
            return false;
        net = written - MoneySum::fromText(refunded);
    } else {
        return false;
    }
    if (net.isNegative())
        return false;
    read.writtenAmount = read.entry.amount;
    if (net.isZero()) {
        if (read.meaning == RowMeaning::Entry)
            read.meaning = RowMeaning::Refunded;
    } else {
        read.entry.amount = net.toText();
    }
    return true;
}

ImportRow readJingDongRow(const csv::Row& row, const QList<int>& c) {
    ImportRow read;
    if (!begin(row, read))
        return read;
    read.billCategory = CellOrEmpty(row, c[1]);
    read.counterparty = CellOrEmpty(row, c[2]);
    read.goods = CellOrEmpty(row, c[3]);
    read.direction = TrimmedCell(row, c[4]);
    read.status = TrimmedCell(row, c[6]);
    read.orderNumber = orderNumberIn(row, c[7]);
    read.merchantNumber = orderNumberIn(row, c[8]);
    read.paymentMethod = CellOrEmpty(row, c[10]);
    describe(read, read.goods, CellOrEmpty(row, c[9]), QString());
    read.entry.category = read.direction;
    ImportAmount amount;
    const char* why = ReadImportAmount(TrimmedCell(row, c[5]), amount, true);
    if (why) {
        read.meaning = RowMeaning::Unreadable;
        read.note = LedgerText(why);
    } else if (!readWhenAndAmount(TrimmedCell(row, c[0]), amount.number, read)) {
        read.meaning = RowMeaning::Unreadable;
    } else {
        read.meaning = paidMeaning(read.status, read.direction);
        if (!takeJingDongRefund(amount.note, read)) {
            read.meaning = RowMeaning::Unreadable;
            read.note = LedgerText(kSkipBadAmount);
            read.entry.amount.clear();
        }
    }
    finish(read);
    return read;
}

// A 美团 row: what was paid (实付金额, not the order's price before its discounts), a refund
// (交易类型 退款) for pairing with its order, a 美团月付 还款 as a move of the user's own money.
ImportRow readMeituanRow(const csv::Row& row, int time, const QList<int>& c) {
    ImportRow read;
    if (!begin(row, read))
        return read;
    const QString kind = CellOrEmpty(row, c[0]);
    QString title = CellOrEmpty(row, c[1]);
    read.direction = TrimmedCell(row, c[2]);
    read.paymentMethod = CellOrEmpty(row, c[3]);
    read.orderNumber = orderNumberIn(row, c[5]);
    read.merchantNumber = orderNumberIn(row, c[6]);
    const bool refund = kind.contains(u8("退款"));
    if (refund && title.startsWith(u8("退款-")))
        title.remove(0, 3);
    read.counterparty = title;
    describe(read, QString(), CellOrEmpty(row, c[7]), kind);
    read.entry.category = read.direction;
    if (!readWhenAndAmount(TrimmedCell(row, time), TrimmedCell(row, c[4]), read))
        read.meaning = RowMeaning::Unreadable;
    else if (refund)
        read.meaning = RowMeaning::Refund;
    else if (kind.contains(u8("还款")))
        read.meaning = RowMeaning::Neutral;
    else
        read.meaning = paidMeaning(QString(), read.direction);
    finish(read);
    return read;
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
    describe(read, read.goods, CellOrEmpty(row, c[10]), CellOrEmpty(row, c[2]));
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

bool IsJingDongBill(const QStringList& header, const QList<csv::Row>&) {
    return HeaderHasAll(header, jingDongColumns());
}

bool IsMeituanBill(const QStringList& header, const QList<csv::Row>&) {
    return HeaderHasAll(header, meituanColumns()) && firstNamed(header, meituanTimes()) >= 0;
}

QList<ImportRow> ReadJingDongRows(const ImportSource& source) {
    const QList<int> c = ColumnsNamed(source.header, jingDongColumns());
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows)
        rows.append(readJingDongRow(row, c));
    return rows;
}

QList<ImportRow> ReadMeituanRows(const ImportSource& source) {
    const QList<int> c = ColumnsNamed(source.header, meituanColumns());
    const int time = firstNamed(source.header, meituanTimes());
    QList<ImportRow> rows;
    rows.reserve(source.rows.size());
    for (const csv::Row& row : source.rows)
        rows.append(readMeituanRow(row, time, c));
    return rows;
}

QList<ImportRow> ReadAlipayRows(const ImportSource& source) {
    return readBillRows(source, alipayColumns(), false);
}

QList<ImportRow> ReadWeChatRows(const ImportSource& source) {
    return readBillRows(source, wechatColumns(), true);
}

QList<ImportRow> ReadAlipayWebRows(const ImportSource& source) {
    const QList<int> c = ColumnsNamed(source.header, alipayWebColumns());
    const int fee = firstNamed(source.header, feeNames());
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
        ImportRow charged;
        if (feeRow(rows.back(), feeOf(row, fee, CellOrEmpty(row, c[10])), CellOrEmpty(row, c[2]), charged))
            rows.append(std::move(charged));
    }
    return rows;
}

BillSummary ReadBillSummary(const ImportSource& source) {
    static const QRegularExpression countForm(QString::fromUtf8("共\\s*(\\d+)\\s*笔(?:记录|交易)"));
    // 收入：3笔 120.00元 (支付宝, 微信, 京东), also with 共 or ¥ before the sum (美团).
    static const QRegularExpression partForm(QString::fromUtf8(
        "^(收入|支出|不计收支|中性交易|已收入|待收入|已支出|待支出)\\s*[:：]\\s*(\\d+)\\s*笔\\s*[,，]?"
        "\\s*(?:共|合计)?\\s*[¥￥]?\\s*([-\\d.,]+)\\s*元"));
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
