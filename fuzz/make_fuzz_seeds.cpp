// Writes small valid ledgers into the folder given as the argument: the fuzzer's seeds. The
// files use 512-byte pages so that the fuzzer's mutations reach every part of them.

#include "platform/engine/record_file_engine.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Record values are stored as GB18030 bytes, the ledger file's encoding, so seed texts are encoded
// the same way before they are appended.
QByteArray gb(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// SQLite applies a new page_size to an existing database only when it is rebuilt, which is why
// VACUUM runs in the same exec; the handle is closed on every path, and closing a null handle does
// nothing.
bool smallPages(const QString& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    ok = ok && sqlite3_exec(db, "PRAGMA page_size=512; VACUUM;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The order matters: the file is created, shrunk to small pages before the engine opens it, opened
// in the clear, filled, and only then given its password, so a protected seed holds the same
// records as a clear one.
bool makeSeed(const QString& path, int records, const QString& password) {
    QFile::remove(path);
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    const QList<FieldDescriptor> fields = {{QStringLiteral("发生时间")},
                                           {QStringLiteral("收支类别")},
                                           {QStringLiteral("原因")},
                                           {QStringLiteral("金额")},
                                           {QStringLiteral("备注")}};
    if (!engine.createFile(path, fields) || !smallPages(path) || !engine.openFile(path, QString()))
        return false;
    for (int i = 0; i < records; ++i) {
        // For i = 3: date 2026-12-13, the odd branch of the category, a reason ending in 3, amount
        // 3.50, and a note of x, a zero byte and y because 3 % 3 is 0; every other note is empty.
        const RecordValues values = {gb(QStringLiteral("2026-12-1%1").arg(i % 10)),
                                     gb(i % 2 ? QStringLiteral("收入") : QStringLiteral("支出")),
                                     gb(QStringLiteral("原因%1").arg(i)), QByteArray::number(i) + ".50",
                                     i % 3 ? QByteArray() : QByteArray("x\0y", 3)};
        if (!engine.appendRecord(values))
            return false;
    }
    return password.isEmpty() || engine.setPassword(password);
}

} // namespace

// Exits 2 on a wrong argument count, 1 when any seed cannot be written, and 0 otherwise; the &&
// chain stops at the first seed that fails.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok =
        makeSeed(out.filePath(QStringLiteral("empty.edb")), 0, QString()) &&
        makeSeed(out.filePath(QStringLiteral("clear.edb")), 4, QString()) &&
        makeSeed(out.filePath(QStringLiteral("protected-empty.edb")), 0, QStringLiteral("fuzz")) &&
        makeSeed(out.filePath(QStringLiteral("protected.edb")), 4, QStringLiteral("fuzz")) &&
        makeSeed(out.filePath(QStringLiteral("protected-other-password.edb")), 2, QStringLiteral("other"));
    // A file with a planted trigger, which the open must refuse.
    const QString planted = out.filePath(QStringLiteral("planted-trigger.edb"));
    // The trigger is written straight through SQLite, past the engine, after the seed is complete,
    // and is tried only when every earlier seed succeeded; db may still be null at the close
    // below, which then does nothing.
    sqlite3* db = nullptr;
    const bool plantedOk =
        ok && makeSeed(planted, 2, QString()) &&
        sqlite3_open_v2(QFile::encodeName(planted).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END;", nullptr,
                     nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return plantedOk ? 0 : 1;
}
