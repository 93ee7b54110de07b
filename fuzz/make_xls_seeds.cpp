// Writes the .xls seeds of fuzz/corpus-xls/ into the folder given as the argument: a small bank
// statement, one with two sheets, one encrypted and an encrypted .xlsx, each a few kilobytes so
// that the fuzzer's mutations reach every part of them.

#include "tests/support/xls_file.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool write(const QDir& out, const char* name, const QByteArray& bytes) {
    QFile file(out.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_xls_seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    using xlsfile::Row;
    const QList<Row> statement = {
        {QStringLiteral("中国建设银行个人活期账户交易明细")},
        {QStringLiteral("记账日期"), QStringLiteral("交易金额"), QStringLiteral("账户余额"),
         QStringLiteral("对方户名")},
        {QDate(2026, 3, 1), -23.5, 976.5, QStringLiteral("某某超市")},
        {QDateTime(QDate(2026, 3, 2), QTime(12, 30, 15)), 8000.0, 8976.5, QStringLiteral("某某科技有限公司")},
        {QStringLiteral("2026-03-03"), QStringLiteral("-1,200.00"), QVariant(), QStringLiteral("  房租 ")},
        {QStringLiteral("合计"), QVariant(), 7776.5}};
    const QList<xlsfile::Sheet> twoSheets = {{QStringLiteral("明细"), statement},
                                             {QStringLiteral("汇总"), {{QStringLiteral("合计"), 1.0}}}};
    const bool ok =
        write(out, "statement.xls", xlsfile::Workbook(statement)) &&
        write(out, "two-sheets.xls", xlsfile::Workbook(twoSheets)) &&
        write(out, "encrypted.xls",
              xlsfile::Workbook({xlsfile::Sheet{QStringLiteral("Sheet1"), statement}}, true)) &&
        write(out, "encrypted-xlsx.xls",
              xlsfile::CompoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(4096, 'i')},
                                     {QStringLiteral("EncryptedPackage"), QByteArray(4096, 'p')}}));
    return ok ? 0 : 1;
}
