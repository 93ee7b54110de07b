// Opens arbitrary bytes as a ledger, without and with a password, reads every field of every
// record, and checks that a file that fails to open is left byte-for-byte as it was, and that a
// file that opens has nothing in its schema but our own tables: no trigger, view or index of
// the file's own ever gets past the open.

#include "platform/engine/record_file_engine.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void readEverything(RecordFileEngine& engine) {
    std::size_t total = 0;
    for (int f = 0; f <= engine.fieldCount() + 1; ++f)
        total += std::size_t(engine.fieldName(f).size());
    QList<QByteArrayView> views;
    for (int r = 1; r <= engine.recordCount(); ++r) {
        const std::optional<RecordValues> values = engine.readRecord(r);
        if (!values || values->size() != engine.fieldCount() || !engine.recordValueViews(r, views) ||
            views.size() != values->size())
            std::abort();
        for (qsizetype f = 0; f < values->size(); ++f) {
            if (views[f] != QByteArrayView((*values)[f]))
                std::abort();
            total += std::size_t((*values)[f].size());
        }
    }
    if (engine.readRecord(engine.recordCount() + 1) || engine.readRecord(0) ||
        engine.recordValueViews(engine.recordCount() + 1, views))
        std::abort();
    (void)total;
}

// True when the file holds only tables this program creates (and SQLite's own sequence table).
bool onlyOurTables(const QString& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &stmt, nullptr) == SQLITE_OK;
    static const QList<QByteArray> ours = {"meta", "fields", "records", "sqlite_sequence", "ledger_mac"};
    while (ok && sqlite3_step(stmt) == SQLITE_ROW) {
        const QByteArray type(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QByteArray name(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        ok = type == "table" && ours.contains(name);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("orvandel-fuzz-%1.edb").arg(qint64(getpid())));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    RecordFileEngine engine(KeyDerivationCost::fastForTests());
    for (const QString& password : {QString(), QStringLiteral("fuzz")}) {
        QFile::remove(path + QStringLiteral("-journal"));
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(input) != input.size())
                return 0;
        }
        engine.isProtected(path);
        if (engine.openFile(path, password)) {
            readEverything(engine);
            engine.checkIntegrity();
            engine.closeCurrentFile();
            if (!onlyOurTables(path))
                std::abort(); // a schema of the file's own got through
        } else if (readAll(path) != input) {
            std::abort(); // a file that failed to open was changed
        }
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    return 0;
}
