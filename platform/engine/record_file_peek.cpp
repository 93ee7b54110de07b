// Looking at a ledger file without opening it as the current file and without any key: what the
// clean-up of the backup folder needs to know about many copies, cheaply.
#include "platform/engine/record_file_engine_impl.h"

bool RecordFileEngine::readProtectionSalt(const QString& path, QByteArray& salt) {
    salt.clear();
    if (!looksLikeLedgerFile(path))
        return false;
    SqlConnection db;
    OpenDeadline deadline(db);
    if (db.open(path, connectionOptions(ConnectionUse::Look, QByteArray(), QByteArray())) != SQLITE_OK)
        return false;
    SchemaRows rows;
    if (readSchema(db, rows) != SQLITE_OK || schemaVersion(rows) == 0)
        return false;
    SqliteStatement meta(db, "SELECT magic, salt FROM meta");
    if (!meta.step() || meta.columnBytes(0) != QByteArray(kMagic))
        return false;
    if (!meta.isNull(1))
        salt = meta.columnBytes(1);
    return true;
}

QByteArray RecordFileEngine::currentProtectionSalt() const {
    return d->db ? d->protection.salt : QByteArray();
}
