#include "platform/record_file_engine.h"

#include "platform/conversions.h"
#include "platform/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

// File layout (format version 1), one SQLite file in rollback-journal mode:
//   meta    one row: magic text, format version, and when protected the Argon2id salt and cost
//           and the key check (NULL when the file is stored in the clear)
//   fields  position from 1, name as GB18030 bytes, type code, maximum length (recorded only)
//   records id (stable, AUTOINCREMENT so ids are never reused), deleted flag, data
// A record's data is its values serialized: a varint count, then per value a varint length and
// the bytes. Values past the count are absent. In a protected file the data is one
// XChaCha20-Poly1305 message, nonce first, bound to the record's id, so a record can be neither
// altered nor swapped with another without the open noticing.
// The SQLite header also carries our application id, so a damaged ledger is told apart from a
// file that was never ours.

namespace {

constexpr const char* kMagic = "Orvandel ledger";
constexpr std::int64_t kFormatVersion = 1;
constexpr std::int32_t kApplicationId = 0x4F52564C; // "ORVL"

constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;

constexpr char kKeyCheckText[] = "Orvandel key check";
constexpr char kKeyCheckDomain[] = "orvandel/key-check/1";
constexpr char kRecordDomain[] = "orvandel/record/1";

// Costs a file may ask for. A hostile file must not make the open allocate gigabytes or spin
// for minutes; our own files stay far below these.
#ifdef ORVANDEL_FUZZING
constexpr unsigned long long kMaxOpsLimit = 4;
constexpr std::size_t kMaxMemLimit = std::size_t(1) << 20;
#else
constexpr unsigned long long kMaxOpsLimit = 64;
constexpr std::size_t kMaxMemLimit = std::size_t(1) << 30;
#endif

constexpr std::uint64_t kDeletedBit = std::uint64_t(1) << 63;

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

QByteArray sqlitePath(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8(); // SQLite's Windows layer reads UTF-8
#else
    return QFile::encodeName(path);
#endif
}

EngineError errorForSqlite(int rc, EngineError otherwise) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return EngineError::DiskFull;
    case SQLITE_READONLY:
        return EngineError::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError::InUse;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EngineError::CannotAccess;
    case SQLITE_NOTADB:
        return EngineError::NotLedger;
    case SQLITE_CORRUPT:
        return EngineError::Damaged;
    default:
        return otherwise;
    }
}

// --- serialized record values -------------------------------------------------------------

void putVarint(std::vector<unsigned char>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<unsigned char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<unsigned char>(v));
}

// Reads a varint at p (not past end); returns false on a malformed or overlong one.
bool getVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        v |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

void serialize(const RecordValues& values, std::vector<unsigned char>& out) {
    out.clear();
    putVarint(out, std::uint64_t(values.size()));
    for (const QByteArray& v : values) {
        putVarint(out, std::uint64_t(v.size()));
        out.insert(out.end(), v.constData(), v.constData() + v.size());
    }
}

// Length of the well-formed serialized record at the start of [p, end), or 0 when malformed.
std::size_t serializedLength(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
    std::uint64_t count = 0;
    if (!getVarint(p, end, count))
        return 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t len = 0;
        if (!getVarint(p, end, len) || len > std::uint64_t(end - p))
            return 0;
        p += len;
    }
    return std::size_t(p - begin);
}

// --- key material ---------------------------------------------------------------------------

// A 32-byte key in guarded memory, wiped when freed.
class SecretKey {
public:
    SecretKey() : m_key(static_cast<unsigned char*>(sodium_malloc(kKeyBytes))) {}
    ~SecretKey() { sodium_free(m_key); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    unsigned char* data() const { return m_key; }
    bool valid() const { return m_key != nullptr; }

private:
    unsigned char* m_key;
};

struct Protection {
    QByteArray salt;
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
    QByteArray keyCheck;
};

bool deriveKey(const QString& password, const Protection& p, unsigned char* key) {
    QByteArray pw = password.toUtf8();
    const int rc = crypto_pwhash(key, kKeyBytes, pw.constData(), pw.size(),
                                 reinterpret_cast<const unsigned char*>(p.salt.constData()), p.opsLimit,
                                 p.memLimit, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(pw.data(), pw.size());
    return rc == 0;
}

using RecordAd = std::array<unsigned char, sizeof kRecordDomain + 8>;

RecordAd recordAd(std::int64_t id) {
    RecordAd ad;
    std::memcpy(ad.data(), kRecordDomain, sizeof kRecordDomain);
    for (std::size_t i = 0; i < 8; ++i)
        ad[sizeof kRecordDomain + i] = static_cast<unsigned char>(std::uint64_t(id) >> (8 * i));
    return ad;
}

// nonce || ciphertext of plain, bound to ad.
QByteArray seal(const unsigned char* key, const unsigned char* plain, std::size_t size,
                const unsigned char* ad, std::size_t adSize) {
    QByteArray out(qsizetype(kNonceBytes + size + kTagBytes), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(o, kNonceBytes);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(o + kNonceBytes, &written, plain, size, ad, adSize, nullptr, o,
                                               key);
    return out;
}

// Decrypts nonce || ciphertext into out (exactly size - nonce - tag bytes); false when it
// does not authenticate.
bool unseal(const unsigned char* key, const unsigned char* sealed, std::size_t size, const unsigned char* ad,
            std::size_t adSize, unsigned char* out) {
    if (size < kNonceBytes + kTagBytes)
        return false;
    unsigned long long written = 0;
    return crypto_aead_xchacha20poly1305_ietf_decrypt(out, &written, nullptr, sealed + kNonceBytes,
                                                      size - kNonceBytes, ad, adSize, sealed, key) == 0;
}

QByteArray makeKeyCheck(const unsigned char* key) {
    return seal(key, reinterpret_cast<const unsigned char*>(kKeyCheckText), sizeof kKeyCheckText,
                reinterpret_cast<const unsigned char*>(kKeyCheckDomain), sizeof kKeyCheckDomain);
}

bool keyCheckPasses(const unsigned char* key, const QByteArray& keyCheck) {
    if (std::size_t(keyCheck.size()) != kNonceBytes + sizeof kKeyCheckText + kTagBytes)
        return false;
    unsigned char plain[sizeof kKeyCheckText];
    if (!unseal(key, reinterpret_cast<const unsigned char*>(keyCheck.constData()), keyCheck.size(),
                reinterpret_cast<const unsigned char*>(kKeyCheckDomain), sizeof kKeyCheckDomain, plain))
        return false;
    return std::memcmp(plain, kKeyCheckText, sizeof kKeyCheckText) == 0;
}

// When the open fails on the file's structure: was it ever a ledger of ours? Reads the SQLite
// header only. A file that starts as SQLite and carries our application id, or is cut short
// before it could carry one, or is empty, counts as a damaged ledger; anything else is foreign.
EngineError classifyBadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return EngineError::CannotAccess;
    const QByteArray head = f.read(100);
    if (head.isEmpty())
        return EngineError::Damaged; // an empty file: what an interrupted copy leaves behind
    static const QByteArray sqliteMagic("SQLite format 3\0", 16);
    if (!head.startsWith(sqliteMagic.left(std::min<qsizetype>(head.size(), 16))))
        return EngineError::NotLedger;
    if (head.size() < 72)
        return EngineError::Damaged;
    const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
    const std::int32_t appId = std::int32_t(std::uint32_t(h[68]) << 24 | std::uint32_t(h[69]) << 16 |
                                            std::uint32_t(h[70]) << 8 | std::uint32_t(h[71]));
    return appId == kApplicationId ? EngineError::Damaged : EngineError::NotLedger;
}

struct Entry {
    std::int64_t id;
    std::uint64_t offsetAndDeleted; // offset into the arena; the top bit is the deleted flag
    std::size_t offset() const { return std::size_t(offsetAndDeleted & ~kDeletedBit); }
    bool deleted() const { return offsetAndDeleted & kDeletedBit; }
};

} // namespace

KeyDerivationCost KeyDerivationCost::shippedDefault() {
    // 64 MiB, 5 passes: about 0.24 s on the development machine (ops 4: 0.21 s, ops 3: 0.18 s).
    return {5, std::size_t(64) << 20};
}

KeyDerivationCost KeyDerivationCost::fastForTests() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

struct RecordFileEngine::Impl {
    KeyDerivationCost cost;
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    QStringList fieldNames;
    Protection protection; // salt empty when the file is stored in the clear
    std::unique_ptr<SecretKey> key;

    // Mirror of the open file: plaintext serialized values of every record, in id order.
    std::vector<Entry> entries;
    std::vector<unsigned char> arena;
    std::size_t garbage = 0; // arena bytes no entry points at any more
    std::int64_t nextId = 1;
    int current = 0;

    mutable EngineError error = EngineError::None;
    mutable QString detail;

    bool fail(EngineError e, const QString& text) const {
        error = e;
        detail = text;
        return false;
    }
    bool failSqlite(int rc, EngineError otherwise) const {
        const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return fail(errorForSqlite(rc, otherwise), QString::fromUtf8(msg));
    }
    // An open that SQLite refused: a file that is not a database may still be a damaged ledger.
    bool failOpen(int rc) const {
        if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
            return fail(classifyBadFile(path), QString::fromUtf8(sqlite3_errmsg(db)));
        return failSqlite(rc, EngineError::CannotAccess);
    }
    void succeed() const {
        error = EngineError::None;
        detail.clear();
    }
    bool isProtected() const { return !protection.salt.isEmpty(); }

    bool requireOpen() const {
        return db ? true : fail(EngineError::NoFileOpen, QStringLiteral("no record file is open"));
    }
    bool requireWritable() const {
        if (!requireOpen())
            return false;
        return readOnly ? fail(EngineError::ReadOnly, QStringLiteral("the file is read-only")) : true;
    }
    bool requireCurrent() const {
        if (!requireOpen())
            return false;
        return current > 0 ? true : fail(EngineError::NoSuchRecord, QStringLiteral("no current record"));
    }

    void close() {
        if (db)
            sqlite3_close(db);
        db = nullptr;
        path.clear();
        readOnly = false;
        fieldNames.clear();
        protection = Protection();
        key.reset();
        if (!arena.empty())
            sodium_memzero(arena.data(), arena.size());
        std::vector<unsigned char>().swap(arena);
        std::vector<Entry>().swap(entries);
        garbage = 0;
        nextId = 1;
        current = 0;
    }

    // The stored form of a record's serialized values.
    QByteArray storedData(std::int64_t id, const unsigned char* plain, std::size_t size,
                          const SecretKey* withKey) const {
        if (!withKey)
            return QByteArray(reinterpret_cast<const char*>(plain), qsizetype(size));
        const RecordAd ad = recordAd(id);
        return seal(withKey->data(), plain, size, ad.data(), ad.size());
    }

    // Appends the record's plaintext to the arena; returns its offset. False when damaged.
    bool loadRecord(std::int64_t id, const unsigned char* data, std::size_t size, std::size_t& offset) {
        offset = arena.size();
        if (key) {
            if (size < kNonceBytes + kTagBytes)
                return false;
            const std::size_t plainSize = size - kNonceBytes - kTagBytes;
            arena.resize(offset + plainSize);
            const RecordAd ad = recordAd(id);
            if (!unseal(key->data(), data, size, ad.data(), ad.size(), arena.data() + offset)) {
                arena.resize(offset);
                return false;
            }
        } else {
            arena.insert(arena.end(), data, data + size);
        }
        const std::size_t plainSize = arena.size() - offset;
        if (plainSize == 0 ||
            serializedLength(arena.data() + offset, arena.data() + arena.size()) != plainSize) {
            arena.resize(offset);
            return false;
        }
        return true;
    }

    std::size_t sliceLength(const Entry& e) const {
        return serializedLength(arena.data() + e.offset(), arena.data() + arena.size());
    }

    // Rebuilds the arena with only the slices that entries point at, in their order.
    void compact() {
        std::vector<unsigned char> fresh;
        fresh.reserve(arena.size() - garbage);
        for (Entry& e : entries) {
            const std::size_t len = sliceLength(e);
            const std::size_t at = fresh.size();
            fresh.insert(fresh.end(), arena.begin() + e.offset(), arena.begin() + e.offset() + len);
            e.offsetAndDeleted = std::uint64_t(at) | (e.deleted() ? kDeletedBit : 0);
        }
        sodium_memzero(arena.data(), arena.size());
        arena.swap(fresh);
        garbage = 0;
    }

    // The records' values take at most about the file's size, so the mirror is reserved once
    // rather than grown (and copied) step by step; pages not used are never touched.
    void reserveArenaForFile() {
        SqliteStatement pages(db, "PRAGMA page_count");
        SqliteStatement pageSize(db, "PRAGMA page_size");
        if (pages.step() && pageSize.step())
            arena.reserve(std::size_t(std::max<std::int64_t>(0, pages.columnInt(0) * pageSize.columnInt(0))));
    }

    bool openAndLoad(const QString& filePath, const QString& password);
    bool loadContents(const QString& password);
};

RecordFileEngine::RecordFileEngine(KeyDerivationCost cost) : d(std::make_unique<Impl>()) {
    ensureSodium();
    d->cost = cost;
}

RecordFileEngine::~RecordFileEngine() {
    d->close();
}

QString RecordFileEngine::findFile(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

bool RecordFileEngine::createFile(const QString& path, const QList<FieldDescriptor>& fields) {
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess, QStringLiteral("a file already exists at ") + path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return d->fail(EngineError::CannotAccess, QStringLiteral("no such folder: ") + folder.filePath());

    // Build the file under a temporary name and move it into place only when complete, so a
    // ledger path never holds a half-made file.
    QString temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + QStringLiteral(".creating-%1").arg(randombytes_uniform(1000000000u));
        if (!QFileInfo::exists(temp))
            break;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(sqlitePath(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    auto failHere = [&](int code) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close(db);
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return d->fail(errorForSqlite(code, EngineError::WriteFailed), msg);
    };
    if (rc != SQLITE_OK)
        return failHere(rc);
    sqlite3_extended_result_codes(db, 1);
    if ((rc = sqliteExec(db, "PRAGMA journal_mode=DELETE")) != SQLITE_OK ||
        (rc = sqliteExec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (rc = sqliteExec(db, "PRAGMA application_id=1330796108")) != SQLITE_OK)
        return failHere(rc);
    static_assert(kApplicationId == 1330796108);
    {
        ScopedTransaction tx(db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return failHere(tx.resultCode());
        rc = sqliteExec(db, "CREATE TABLE meta(magic TEXT NOT NULL, format_version INTEGER NOT NULL,"
                            " salt BLOB, opslimit INTEGER, memlimit INTEGER, key_check BLOB);"
                            "CREATE TABLE fields(position INTEGER PRIMARY KEY, name BLOB NOT NULL,"
                            " type INTEGER NOT NULL, max_length INTEGER NOT NULL);"
                            "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " deleted INTEGER NOT NULL DEFAULT 0, data BLOB NOT NULL);");
        if (rc != SQLITE_OK)
            return failHere(rc);
        SqliteStatement meta(db, "INSERT INTO meta(magic, format_version) VALUES(?, ?)");
        meta.bindText(1, kMagic);
        meta.bindInt(2, kFormatVersion);
        if (!meta.run())
            return failHere(meta.resultCode());
        SqliteStatement field(db, "INSERT INTO fields(position, name, type, max_length) VALUES(?, ?, ?, ?)");
        for (int i = 0; i < fields.size(); ++i) {
            field.reset();
            field.bindInt(1, i + 1);
            field.bindBlob(2, conv::textToBytes(fields[i].name));
            field.bindInt(3, fields[i].typeCode);
            field.bindInt(4, fields[i].maxLength);
            if (!field.run())
                return failHere(field.resultCode());
        }
        if (!tx.commit())
            return failHere(tx.resultCode());
    }
    rc = sqlite3_close(db);
    db = nullptr;
    if (rc != SQLITE_OK)
        return failHere(rc);
    // Qt refuses to rename over an existing file, so a file that appeared meanwhile survives.
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot move the new file to ") + path);
    }
    d->succeed();
    return true;
}

bool RecordFileEngine::openFile(const QString& path, const QString& password) {
    d->close();
    if (d->openAndLoad(path, password)) {
        d->succeed();
        return true;
    }
    const EngineError e = d->error;
    const QString detail = d->detail;
    d->close();
    d->error = e;
    d->detail = detail;
    return false;
}

bool RecordFileEngine::Impl::openAndLoad(const QString& filePath, const QString& password) {
    const QFileInfo info(filePath);
    if (info.isDir())
        return fail(EngineError::CannotAccess, QStringLiteral("a folder is at ") + filePath);
    if (!info.exists())
        return fail(EngineError::CannotAccess, QStringLiteral("no such file: ") + filePath);
    if (!info.isFile()) // a device or a pipe could block the open for ever
        return fail(EngineError::CannotAccess, QStringLiteral("not a regular file: ") + filePath);

    // Never SQLITE_OPEN_CREATE: a missing file is an error, not a new empty database.
    const int rc = sqlite3_open_v2(sqlitePath(filePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        failSqlite(rc, EngineError::CannotAccess);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    // A hostile file must not get to run anything but the plain reads below.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    path = filePath;

    // Exclusive locking mode keeps every lock the connection takes until it closes. The
    // EXCLUSIVE transaction below takes the write lock at once, so from here on no other
    // process can read or write the file. busy_timeout stays 0: a held file fails at once.
    int prc = sqliteExec(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (prc == SQLITE_OK)
        prc = sqliteExec(db, "PRAGMA synchronous=FULL");
    // Freed space is zeroed, so text stored in the clear before protection leaves no traces.
    if (prc == SQLITE_OK)
        prc = sqliteExec(db, "PRAGMA secure_delete=ON");
    if (prc != SQLITE_OK) // a pragma may read the schema, so the file's own faults show here
        return failOpen(prc);
    if (!loadContents(password))
        return false;
    // Our files are created in rollback-journal mode; undo a WAL switch made by another tool,
    // so the file stays one self-contained file between writes.
    if (!readOnly) {
        SqliteStatement mode(db, "PRAGMA journal_mode=DELETE");
        mode.step();
    }
    return true;
}

bool RecordFileEngine::Impl::loadContents(const QString& password) {
    ScopedTransaction tx(db, readOnly ? ScopedTransaction::Deferred : ScopedTransaction::Exclusive);
    if (!tx.begun())
        return failOpen(tx.resultCode());
    // Structure failures: damaged if the file was ours, otherwise not a ledger.
    auto badStructure = [&](const QString& why) { return fail(classifyBadFile(path), why); };
    auto readFailure = [&](int rc) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR ||
            primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_NOMEM)
            return failSqlite(rc, EngineError::CannotAccess);
        return badStructure(QString::fromUtf8(sqlite3_errmsg(db)));
    };

    {
        SqliteStatement meta(db,
                             "SELECT magic, format_version, salt, opslimit, memlimit, key_check FROM meta");
        if (!meta.ok())
            return readFailure(meta.resultCode());
        if (!meta.step())
            return meta.done() ? badStructure(QStringLiteral("the meta row is missing"))
                               : readFailure(meta.resultCode());
        if (meta.columnBytes(0) != QByteArray(kMagic)) {
            return badStructure(QStringLiteral("not an Orvandel ledger"));
        }
        const std::int64_t version = meta.columnInt(1);
        if (version > kFormatVersion)
            return fail(
                EngineError::TooNew,
                QStringLiteral("format version %1, this program knows %2").arg(version).arg(kFormatVersion));
        if (version < 1)
            return fail(EngineError::Damaged, QStringLiteral("bad format version %1").arg(version));
        const int nulls =
            int(meta.isNull(2)) + int(meta.isNull(3)) + int(meta.isNull(4)) + int(meta.isNull(5));
        if (nulls != 0 && nulls != 4)
            return fail(EngineError::Damaged, QStringLiteral("the protection settings are incomplete"));
        if (nulls == 0) {
            Protection p;
            p.salt = meta.columnBytes(2);
            const std::int64_t ops = meta.columnInt(3);
            const std::int64_t mem = meta.columnInt(4);
            p.keyCheck = meta.columnBytes(5);
            if (std::size_t(p.salt.size()) != kSaltBytes ||
                ops < std::int64_t(crypto_pwhash_argon2id_OPSLIMIT_MIN) ||
                std::uint64_t(ops) > kMaxOpsLimit ||
                mem < std::int64_t(crypto_pwhash_argon2id_MEMLIMIT_MIN) ||
                std::uint64_t(mem) > kMaxMemLimit ||
                std::size_t(p.keyCheck.size()) != kNonceBytes + sizeof kKeyCheckText + kTagBytes)
                return fail(EngineError::Damaged, QStringLiteral("the protection settings are out of range"));
            p.opsLimit = static_cast<unsigned long long>(ops);
            p.memLimit = static_cast<std::size_t>(mem);
            protection = p;
        }
        if (meta.step() || !meta.done())
            return meta.done() ? fail(EngineError::Damaged, QStringLiteral("more than one meta row"))
                               : readFailure(meta.resultCode());
    }
    {
        SqliteStatement fields(db, "SELECT position, name FROM fields ORDER BY position");
        if (!fields.ok())
            return readFailure(fields.resultCode());
        while (fields.step()) {
            if (fields.columnInt(0) != fieldNames.size() + 1)
                return fail(EngineError::Damaged, QStringLiteral("the field list has a gap"));
            fieldNames.append(conv::bytesToText(fields.columnBytes(1)));
        }
        if (!fields.done())
            return readFailure(fields.resultCode());
    }
    if (isProtected()) {
        key = std::make_unique<SecretKey>();
        if (!key->valid())
            return fail(EngineError::CannotAccess, QStringLiteral("out of memory for the key"));
        if (!deriveKey(password, protection, key->data()))
            return fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
        if (!keyCheckPasses(key->data(), protection.keyCheck))
            return fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    }
    {
        SqliteStatement count(db, "SELECT count(*) FROM records");
        if (!count.step())
            return readFailure(count.resultCode());
        entries.reserve(std::size_t(std::max<std::int64_t>(0, count.columnInt(0))));
        reserveArenaForFile();
        SqliteStatement records(db, "SELECT id, deleted, data FROM records ORDER BY id");
        if (!records.ok())
            return readFailure(records.resultCode());
        while (records.step()) {
            const std::int64_t id = records.columnInt(0);
            const std::int64_t deleted = records.columnInt(1);
            int size = 0;
            const unsigned char* data = records.columnBlob(2, &size);
            if (id <= 0 || (deleted != 0 && deleted != 1) || (!data && size != 0))
                return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
            std::size_t offset = 0;
            if (!loadRecord(id, data, std::size_t(size), offset))
                return fail(EngineError::Damaged, QStringLiteral("record %1 fails its check").arg(id));
            entries.push_back({id, std::uint64_t(offset) | (deleted ? kDeletedBit : 0)});
        }
        if (!records.done())
            return readFailure(records.resultCode());
        if (entries.size() > std::size_t(std::numeric_limits<int>::max()))
            return fail(EngineError::Damaged, QStringLiteral("too many records"));
    }
    {
        nextId = entries.empty() ? 1 : entries.back().id + 1;
        SqliteStatement seq(db, "SELECT seq FROM sqlite_sequence WHERE name = 'records'");
        if (seq.step())
            nextId = std::max(nextId, seq.columnInt(0) + 1);
    }
    if (!tx.commit())
        return failSqlite(tx.resultCode(), EngineError::CannotAccess);
    return true;
}

bool RecordFileEngine::isProtected(const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // Read-only first. A file left with a hot journal by a crash can only be read after SQLite
    // has rolled the unfinished transaction back, which needs write access; that restores the
    // last committed state and changes no committed data.
    for (const int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(sqlitePath(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        int rc = SQLITE_OK;
        bool result = false;
        {
            SqliteStatement meta(db, "SELECT magic, salt FROM meta");
            if (meta.step())
                result = meta.columnBytes(0) == QByteArray(kMagic) && !meta.isNull(1);
            rc = meta.resultCode();
        }
        sqlite3_close(db);
        if (rc != SQLITE_READONLY_ROLLBACK)
            return result;
    }
    return false;
}

bool RecordFileEngine::setPassword(const QString& password) {
    if (!d->requireWritable())
        return false;
    std::unique_ptr<SecretKey> newKey;
    Protection p;
    if (!password.isEmpty()) {
        newKey = std::make_unique<SecretKey>();
        if (!newKey->valid())
            return d->fail(EngineError::WriteFailed, QStringLiteral("out of memory for the key"));
        p.salt = QByteArray(qsizetype(kSaltBytes), Qt::Uninitialized);
        randombytes_buf(p.salt.data(), kSaltBytes);
        p.opsLimit = d->cost.opsLimit;
        p.memLimit = d->cost.memLimitBytes;
        if (!deriveKey(password, p, newKey->data()))
            return d->fail(EngineError::WriteFailed, QStringLiteral("key derivation failed (memory)"));
        p.keyCheck = makeKeyCheck(newKey->data());
    }
    // In exclusive locking mode SQLite keeps the rollback journal, header zeroed, until the file
    // is closed, and it still holds the pages as they were: the values in the clear. TRUNCATE
    // for this one transaction empties it at the commit.
    struct JournalTruncated {
        sqlite3* db;
        explicit JournalTruncated(sqlite3* db) : db(db) { sqliteExec(db, "PRAGMA journal_mode=TRUNCATE"); }
        ~JournalTruncated() { sqliteExec(db, "PRAGMA journal_mode=DELETE"); }
    } journalTruncated(d->db);
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        SqliteStatement meta(d->db, "UPDATE meta SET salt = ?, opslimit = ?, memlimit = ?, key_check = ?");
        if (newKey) {
            meta.bindBlob(1, p.salt);
            meta.bindInt(2, std::int64_t(p.opsLimit));
            meta.bindInt(3, std::int64_t(p.memLimit));
            meta.bindBlob(4, p.keyCheck);
        } else {
            for (int i = 1; i <= 4; ++i)
                meta.bindNull(i);
        }
        if (!meta.run())
            return d->failSqlite(meta.resultCode(), EngineError::WriteFailed);
        SqliteStatement update(d->db, "UPDATE records SET data = ? WHERE id = ?");
        for (const Entry& e : d->entries) {
            update.reset();
            const QByteArray stored =
                d->storedData(e.id, d->arena.data() + e.offset(), d->sliceLength(e), newKey.get());
            update.bindBlob(1, stored);
            update.bindInt(2, e.id);
            if (!update.run())
                return d->failSqlite(update.resultCode(), EngineError::WriteFailed);
        }
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->protection = p;
    d->key = std::move(newKey);
    d->succeed();
    return true;
}

bool RecordFileEngine::verifyPassword(const QString& password) const {
    if (!d->requireOpen())
        return false;
    if (!d->isProtected()) {
        d->succeed();
        return true;
    }
    SecretKey key;
    if (!key.valid() || !deriveKey(password, d->protection, key.data()))
        return d->fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
    if (!keyCheckPasses(key.data(), d->protection.keyCheck))
        return d->fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    d->succeed();
    return true;
}

void RecordFileEngine::closeCurrentFile() {
    d->close();
}

void RecordFileEngine::closeAllFiles() {
    d->close();
}

bool RecordFileEngine::isOpen() const {
    return d->db != nullptr;
}

QString RecordFileEngine::currentPath() const {
    return d->path;
}

int RecordFileEngine::fieldCount() const {
    if (!d->requireOpen())
        return 0;
    return int(d->fieldNames.size());
}

QString RecordFileEngine::fieldName(int index) const {
    if (!d->requireOpen())
        return QString();
    if (index < 1 || index > d->fieldNames.size())
        return QString();
    return d->fieldNames[index - 1];
}

int RecordFileEngine::recordCount() const {
    if (!d->requireOpen())
        return 0;
    return int(d->entries.size());
}

bool RecordFileEngine::goToRecord(int number) {
    if (!d->requireOpen())
        return false;
    if (number < 1 || std::size_t(number) > d->entries.size())
        return d->fail(EngineError::NoSuchRecord, QStringLiteral("no record %1").arg(number));
    d->current = number;
    return true;
}

int RecordFileEngine::currentRecordNumber() const {
    return d->db ? d->current : 0;
}

FieldValue RecordFileEngine::readField(int index) const {
    if (!d->requireCurrent())
        return FieldValue();
    if (index < 1 || index > d->fieldNames.size())
        return FieldValue();
    const Entry& e = d->entries[std::size_t(d->current - 1)];
    // The slice was checked when it entered the arena, so it can be walked without bounds.
    const unsigned char* p = d->arena.data() + e.offset();
    const unsigned char* end = d->arena.data() + d->arena.size();
    std::uint64_t count = 0;
    getVarint(p, end, count);
    if (std::uint64_t(index) > count)
        return FieldValue{kByteStringField, QByteArray()}; // absent: null, unlike a stored empty value
    std::uint64_t len = 0;
    for (int i = 1; i < index; ++i) {
        getVarint(p, end, len);
        p += len;
    }
    getVarint(p, end, len);
    return FieldValue{kByteStringField, QByteArray(reinterpret_cast<const char*>(p), qsizetype(len))};
}

bool RecordFileEngine::appendRecord(const RecordValues& values) {
    if (!d->requireWritable())
        return false;
    std::vector<unsigned char> plain;
    serialize(values, plain);
    const std::int64_t id = d->nextId;
    {
        SqliteStatement insert(d->db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
        insert.bindInt(1, id);
        insert.bindBlob(2, d->storedData(id, plain.data(), plain.size(), d->key.get()));
        if (!insert.run())
            return d->failSqlite(insert.resultCode(), EngineError::WriteFailed);
    }
    const std::size_t offset = d->arena.size();
    d->arena.insert(d->arena.end(), plain.begin(), plain.end());
    d->entries.push_back({id, std::uint64_t(offset)});
    d->nextId = id + 1;
    d->current = int(d->entries.size());
    d->succeed();
    return true;
}

bool RecordFileEngine::writeRecord(const RecordValues& values) {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    Entry& e = d->entries[std::size_t(d->current - 1)];
    std::vector<unsigned char> plain;
    serialize(values, plain);
    {
        SqliteStatement update(d->db, "UPDATE records SET data = ? WHERE id = ?");
        update.bindBlob(1, d->storedData(e.id, plain.data(), plain.size(), d->key.get()));
        update.bindInt(2, e.id);
        if (!update.run())
            return d->failSqlite(update.resultCode(), EngineError::WriteFailed);
        if (sqlite3_changes(d->db) != 1)
            return d->fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(e.id));
    }
    d->garbage += d->sliceLength(e);
    const std::size_t offset = d->arena.size();
    d->arena.insert(d->arena.end(), plain.begin(), plain.end());
    e.offsetAndDeleted = std::uint64_t(offset) | (e.deleted() ? kDeletedBit : 0);
    if (d->garbage > (std::size_t(1) << 20) && d->garbage > d->arena.size() / 2)
        d->compact();
    d->succeed();
    return true;
}

bool RecordFileEngine::markDeleted() {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    Entry& e = d->entries[std::size_t(d->current - 1)];
    if (!e.deleted()) {
        SqliteStatement update(d->db, "UPDATE records SET deleted = 1 WHERE id = ?");
        update.bindInt(1, e.id);
        if (!update.run())
            return d->failSqlite(update.resultCode(), EngineError::WriteFailed);
        e.offsetAndDeleted |= kDeletedBit;
    }
    d->succeed();
    return true;
}

bool RecordFileEngine::isMarkedDeleted() const {
    if (!d->requireCurrent())
        return false;
    return d->entries[std::size_t(d->current - 1)].deleted();
}

bool RecordFileEngine::purgeDeleted() {
    if (!d->requireWritable())
        return false;
    const bool anyMarked =
        std::any_of(d->entries.begin(), d->entries.end(), [](const Entry& e) { return e.deleted(); });
    if (anyMarked) {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        SqliteStatement purge(d->db, "DELETE FROM records WHERE deleted = 1");
        if (!purge.run())
            return d->failSqlite(purge.resultCode(), EngineError::WriteFailed);
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        // The file has changed; now the mirror follows. Numbers close up, order stays.
        const std::int64_t currentId = d->current > 0 ? d->entries[std::size_t(d->current - 1)].id : 0;
        for (const Entry& e : d->entries)
            if (e.deleted())
                d->garbage += d->sliceLength(e);
        d->entries.erase(
            std::remove_if(d->entries.begin(), d->entries.end(), [](const Entry& e) { return e.deleted(); }),
            d->entries.end());
        d->compact();
        d->current = 0;
        if (currentId) {
            const auto it = std::lower_bound(d->entries.begin(), d->entries.end(), currentId,
                                             [](const Entry& e, std::int64_t id) { return e.id < id; });
            if (it != d->entries.end() && it->id == currentId)
                d->current = int(it - d->entries.begin()) + 1;
        }
    }
    d->succeed();
    return true;
}

bool RecordFileEngine::recordValueViews(int number, QList<QByteArrayView>& values) const {
    values.clear();
    if (!d->requireOpen())
        return false;
    if (number < 1 || std::size_t(number) > d->entries.size())
        return d->fail(EngineError::NoSuchRecord, QStringLiteral("no record %1").arg(number));
    const Entry& e = d->entries[std::size_t(number - 1)];
    // The slice was checked when it entered the arena, so it can be walked without bounds.
    const unsigned char* p = d->arena.data() + e.offset();
    const unsigned char* end = d->arena.data() + d->arena.size();
    std::uint64_t count = 0;
    getVarint(p, end, count);
    const int fields = int(d->fieldNames.size());
    for (int i = 0; i < fields; ++i) {
        std::uint64_t len = 0;
        if (std::uint64_t(i) < count)
            getVarint(p, end, len);
        values.append(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(len)));
        p += len;
    }
    d->succeed();
    return true;
}

bool RecordFileEngine::checkIntegrity() const {
    if (!d->requireOpen())
        return false;
    SqliteStatement check(d->db, "PRAGMA integrity_check");
    if (!check.step())
        return d->failSqlite(check.resultCode(), EngineError::Damaged);
    const QByteArray first = check.columnBytes(0);
    if (first != "ok" || check.step())
        return d->fail(EngineError::Damaged, QString::fromUtf8(first));
    d->succeed();
    return true;
}

bool RecordFileEngine::backupTo(const QString& destinationPath) {
    if (!d->requireOpen())
        return false;
    const QFileInfo info(destinationPath);
    if (info.exists() || info.isSymLink())
        return d->fail(EngineError::CannotAccess,
                       QStringLiteral("a file already exists at ") + destinationPath);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(sqlitePath(destinationPath).constData(), &dest,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString message;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(dest, 1);
        rc = sqliteExec(dest, "PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK) {
        // The source is our own connection, which already holds the file's lock.
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", d->db, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(dest);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    if (rc != SQLITE_OK)
        message = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : sqlite3_errstr(rc));
    const int closed = sqlite3_close(dest);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        message = QString::fromUtf8(sqlite3_errstr(closed));
    }
    if (rc != SQLITE_OK) {
        QFile::remove(destinationPath);
        QFile::remove(destinationPath + QStringLiteral("-journal"));
        return d->fail(errorForSqlite(rc, EngineError::WriteFailed), message);
    }
    d->succeed();
    return true;
}

EngineError RecordFileEngine::lastError() const {
    return d->error;
}

QString RecordFileEngine::lastErrorDetail() const {
    return d->detail;
}
