/*
 * Makes and reads the identities of format 5 on. The ledger's identity sits in a one-row table
 * and, through boundFields, is folded into the digest the ledger MAC covers. Each record's or side
 * row's identity is stored as the first value past its fields. New identities are random libsodium
 * bytes. Identities for a file moved to format 5 are unkeyed BLAKE2b hashes of a domain string,
 * the salt or ledger identity, and a stable id, so separate copies derive equal values.
 * loadLedgerIdentity must follow the setting of fieldListDigest, since it rebuilds fieldsDigest
 * from it.
 */
#include "platform/engine/record_file_engine_impl.h"

#include <QFileInfo>

// Identities (format 5 on): the ledger's own, stored in the clear so a copy is known before its
// password is asked, and every record's, the first value past its fields. Two copies of one
// ledger never give one identity to two different rows: a new one is random, and a moved one is
// derived from what both copies of a file share.

QByteArray enginedetail::randomIdentity() {
    // The buffer is left uninitialised because randombytes_buf overwrites all kIdentityBytes of
    // it.
    QByteArray id(kIdentityBytes, Qt::Uninitialized);
    randombytes_buf(id.data(), std::size_t(id.size()));
    return id;
}

namespace {

// The domain string goes in first, so the same inputs hashed for a ledger, a record or a side row
// give different identities. b is optional: a bSize of 0 hashes only the domain and a.
QByteArray hashed(const char* domain, const QByteArray& a, const unsigned char* b, std::size_t bSize) {
    QByteArray out(kIdentityBytes, Qt::Uninitialized);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, std::size_t(out.size()));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(domain), std::strlen(domain));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(a.constData()), std::size_t(a.size()));
    if (bSize)
        crypto_generichash_update(&state, b, bSize);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), std::size_t(out.size()));
    return out;
}

} // namespace

Digest RecordFileEngine::Impl::boundFields(const Digest& fieldList, const QByteArray& identity) {
    // A file without an identity keeps the bare field-list digest, so its ledger MAC is computed
    // as the older formats computed it.
    if (identity.isEmpty())
        return fieldList;
    Digest out{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, out.size());
    crypto_generichash_update(&state, fieldList.data(), fieldList.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(identity.constData()),
                              std::size_t(identity.size()));
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

bool RecordFileEngine::Impl::loadLedgerIdentity() {
    ledgerId.clear();
    // Reset before anything is read, so a file older than format 5, or a failed read, carries no
    // identity or bound digest over from an earlier file.
    fieldsDigest = fieldListDigest;
    if (!identitiesIn(formatVersion))
        return true;
    SqliteStatement row(db, "SELECT identity FROM ledger_identity");
    if (!row.step())
        return row.done() ? fail(EngineError::Damaged, QStringLiteral("the ledger identity is missing"))
                          : failOpen(row.resultCode());
    const QByteArray id = row.columnBytes(0);
    // Exactly one row of exactly kIdentityBytes is accepted: a second row, or a step that ends in
    // an error, is damage.
    if (id.size() != kIdentityBytes || row.step() || !row.done())
        return fail(EngineError::Damaged, QStringLiteral("the ledger identity is malformed"));
    ledgerId = id;
    fieldsDigest = boundFields(fieldListDigest, ledgerId);
    return true;
}

bool RecordFileEngine::Impl::storeLedgerIdentity(const QByteArray& identity) {
    // Delete, then insert, inside the caller's transaction, so the table keeps the single row that
    // loadLedgerIdentity requires.
    if (const int rc = db.execute("DELETE FROM ledger_identity"); rc != SQLITE_OK)
        return failSqlite(rc, EngineError::WriteFailed);
    SqliteStatement insert(db, "INSERT INTO ledger_identity(identity) VALUES(?)");
    insert.bindBlob(1, identity);
    return insert.run() ? true : failSqlite(insert.resultCode(), EngineError::WriteFailed);
}

RecordValues RecordFileEngine::Impl::annexAt(std::size_t index) const {
    RecordValues out;
    // Field numbers count from 1, so values past the fields start at fieldNames.size() + 1. For
    // example, with 3 fields and 5 stored values, values 4 and 5 are returned and the loop stops
    // at 6.
    for (int field = int(fieldNames.size()) + 1;; ++field) {
        bool absent = false;
        QByteArray value = mirror.value(index, field, absent);
        if (absent)
            break;
        out.append(std::move(value));
    }
    return out;
}

void RecordFileEngine::Impl::serializeStored(const RecordValues& values, const RecordValues* kept,
                                             ClearBytes& plain) const {
    const qsizetype fields = fieldNames.size();
    // Before format 5, or when the caller already supplies values past the fields, the values are
    // stored as given.
    if (!identitiesIn(formatVersion) || values.size() > fields) {
        serialize(values, plain);
        return;
    }
    RecordValues whole = values;
    // Padding puts the identity right after the last field: 3 fields and 2 values give the values,
    // one empty value, then the identity as value 4.
    while (whole.size() < fields)
        whole.append(QByteArray(""));
    if (kept && !kept->isEmpty())
        whole.append(*kept);
    else
        whole.append(randomIdentity());
    serialize(whole, plain);
    for (QByteArray& v : whole) // the clear copy goes the way the serialized one does
        sodium_memzero(v.data(), std::size_t(v.size()));
}

namespace enginedetail {

QByteArray newLedgerIdentity() {
    return randomIdentity();
}

QByteArray derivedLedgerIdentity(const QByteArray& salt, const RecordMirror& mirror) {
    // The oldest record is the one row both copies of a file are most likely to share unchanged;
    // an empty ledger has nothing to share, and gets a random identity.
    if (mirror.empty())
        return randomIdentity();
    // The oldest record's id and its clear serialized bytes are hashed under the salt, so copies
    // sharing both derive one identity. The buffer holding the plaintext is wiped afterwards.
    unsigned char idBytes[8];
    putInt64(idBytes, mirror.idAt(0));
    QByteArray first(reinterpret_cast<const char*>(idBytes), 8);
    first.append(reinterpret_cast<const char*>(mirror.data(0)), qsizetype(mirror.length(0)));
    const QByteArray out = hashed("orvandel ledger identity", salt, reinterpret_cast<const unsigned char*>(first.constData()),
                                  std::size_t(first.size()));
    sodium_memzero(first.data(), std::size_t(first.size()));
    return out;
}

// The identity depends only on the ledger identity and the record's stable id, so every copy moved
// under one ledger identity gives that record the same value.
QByteArray derivedRecordIdentity(const QByteArray& ledgerIdentity, std::int64_t id) {
    unsigned char idBytes[8];
    putInt64(idBytes, id);
    return hashed("orvandel record identity", ledgerIdentity, idBytes, sizeof idBytes);
}

QByteArray derivedSideIdentity(const QByteArray& ledgerIdentity, SideTable table, std::int64_t id) {
    // The table and the id each take a fixed 8 bytes, so distinct (table, id) pairs never hash the
    // same input.
    unsigned char bytes[16];
    putInt64(bytes, std::int64_t(table));
    putInt64(bytes + 8, id);
    return hashed("orvandel setup row identity", ledgerIdentity, bytes, sizeof bytes);
}

} // namespace enginedetail

QList<SideWrite> RecordFileEngine::Impl::withIdentities(const QList<SideWrite>& writes) const {
    QList<SideWrite> out = writes;
    for (SideWrite& w : out) {
        // Skipped: writes without values, writes that already carry an identity, and files before
        // format 5.
        if (!w.values || !w.identity.isEmpty() || !identitiesIn(formatVersion))
            continue;
        const auto& rows = side[std::size_t(w.table)];
        // Each table's rows are kept in id order, so a binary search finds an existing row. A
        // rewritten row keeps its identity; a new id gets a random one.
        auto it = std::lower_bound(rows.begin(), rows.end(), w.id,
                                   [](const SideRow& r, std::int64_t id) { return r.id < id; });
        w.identity = it != rows.end() && it->id == w.id ? it->identity : randomIdentity();
    }
    return out;
}

QByteArray RecordFileEngine::newIdentity() {
    ensureSodium();
    return randomIdentity();
}

QByteArray RecordFileEngine::ledgerIdentity() const {
    // Empty when no file is open, and also for files before format 5, whose ledgerId stays empty.
    return d->db ? d->ledgerId : QByteArray();
}

bool RecordFileEngine::readLedgerIdentity(const QString& path, QByteArray& identity) {
    identity.clear();
    const QFileInfo info(path);
    if (!info.isFile() || !looksLikeLedgerFile(path))
        return false;
    SqlConnection db;
    OpenDeadline deadline(db);
    if (db.open(path, connectionOptions(ConnectionUse::Look, QByteArray(), QByteArray())) != SQLITE_OK)
        return false;
    SchemaRows rows;
    // The schema version is checked before any query, so a file of an earlier format without the
    // identity table is refused rather than queried.
    if (readSchema(db, rows) != SQLITE_OK || schemaVersion(rows) < LedgerFormat::tablesOf(kFirstFormatWithIdentities))
        return false;
    SqliteStatement meta(db, "SELECT magic FROM meta");
    if (!meta.step() || meta.columnBytes(0) != QByteArray(kMagic))
        return false;
    SqliteStatement row(db, "SELECT identity FROM ledger_identity");
    if (!row.step())
        return false;
    const QByteArray id = row.columnBytes(0);
    if (id.size() != kIdentityBytes)
        return false;
    identity = id;
    return true;
}

RecordValues RecordFileEngine::recordAnnex(int number) const {
    // Record numbers are 1-based positions in the mirror. A closed engine, a file before format 5
    // or a number out of range gives an empty list.
    if (!d->db || !d->identitiesIn(d->formatVersion) || number < 1 || std::size_t(number) > d->mirror.size())
        return {};
    return d->annexAt(std::size_t(number - 1));
}

QByteArray RecordFileEngine::recordIdentity(int number) const {
    if (!d->db || !d->identitiesIn(d->formatVersion) || number < 1 || std::size_t(number) > d->mirror.size())
        return {};
    bool absent = false;
    // Only the first value past the fields is read, not the whole annex.
    return d->mirror.value(std::size_t(number - 1), int(d->fieldNames.size()) + 1, absent);
}
