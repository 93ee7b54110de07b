#include "platform/record_file_engine.h"

#include "platform/conversions.h"
#include "platform/sqlite_statement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// File layout (format version 2), one SQLite file in rollback-journal mode:
//   meta       one row: magic text, format version, and when protected the Argon2id salt and
//              cost and the key check (NULL when the file is stored in the clear)
//   fields     position from 1, name as GB18030 bytes, type code, maximum length (recorded only)
//   records    id (stable, AUTOINCREMENT so ids are never reused), deleted (always 0 now: marks
//              live in memory only), data
//   ledger_mac one row in a protected file: a write counter and a keyed MAC over the field list,
//              every (id, record tag) and the counter, so rows cannot be removed, rolled back or
//              renamed one by one without the key. Absent in format 1.
// A record's data is its values serialized: a varint count, then per value a varint length and
// the bytes. Values past the count are absent. In a protected file the data is one
// XChaCha20-Poly1305 message, nonce first, bound to the record's id, so a record can be neither
// altered nor swapped with another without the open noticing.
// The SQLite header also carries our application id, so a damaged ledger is told apart from a
// file that was never ours. Before anything is read, the file's schema must be exactly the one
// this program creates for its format version: a file's own triggers or views never run.

namespace {

constexpr const char* kMagic = "Orvandel ledger";
constexpr std::int64_t kFormatVersion = kLedgerFormatVersion;
constexpr std::int32_t kApplicationId = 0x4F52564C; // "ORVL"

constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kMacBytes = 32;

constexpr char kKeyCheckText[] = "Orvandel key check";
constexpr char kKeyCheckDomainV1[] = "orvandel/key-check/1";
constexpr char kKeyCheckDomain[] = "orvandel/key-check/format"; // then the format version
constexpr char kRecordDomain[] = "orvandel/record/1";
constexpr char kMacKeyDomain[] = "orvandel/ledger-mac-key/2";
constexpr char kTermDomain[] = "orvandel/ledger-term/2";
constexpr char kLedgerMacDomain[] = "orvandel/ledger-mac/2";

// The tables of each format version, exactly as created. A file's schema is compared with what
// SQLite makes of these, so the comparison never depends on how SQLite spells stored SQL.
constexpr const char* kSchemaV1 =
    "CREATE TABLE meta(magic TEXT NOT NULL, format_version INTEGER NOT NULL,"
    " salt BLOB, opslimit INTEGER, memlimit INTEGER, key_check BLOB);"
    "CREATE TABLE fields(position INTEGER PRIMARY KEY, name BLOB NOT NULL,"
    " type INTEGER NOT NULL, max_length INTEGER NOT NULL);"
    "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " deleted INTEGER NOT NULL DEFAULT 0, data BLOB NOT NULL);";
constexpr const char* kSchemaV2Addition =
    "CREATE TABLE ledger_mac(write_counter INTEGER NOT NULL, mac BLOB NOT NULL);";

// Costs a file may ask for, checked before any password is asked for. A hostile file must not
// make a wrong-password try allocate gigabytes or spin for a minute; our own files stay far
// below these (shipped: 64 MiB, 5 passes).
#ifdef ORVANDEL_FUZZING
constexpr unsigned long long kMaxOpsLimit = 4;
constexpr std::size_t kMaxMemLimit = std::size_t(1) << 20;
constexpr unsigned long long kMaxCostMiBPasses = 4;
constexpr qint64 kOpenTimeLimitMs = 2000;
#else
constexpr unsigned long long kMaxOpsLimit = 16;
constexpr std::size_t kMaxMemLimit = std::size_t(256) << 20;
constexpr unsigned long long kMaxCostMiBPasses = 4 * 5 * 64;
constexpr qint64 kOpenTimeLimitMs = 30000;
#endif

// Far below 2^63, so no id arithmetic can overflow; a file asking for more is damaged.
constexpr std::int64_t kMaxRecordId = std::int64_t(1) << 62;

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

// Clear record values live in buffers that are wiped when freed, including the old block a
// growing vector leaves behind, so no entry stays readable in freed memory.
template <typename T> struct WipingAllocator {
    using value_type = T;
    WipingAllocator() = default;
    template <typename U> WipingAllocator(const WipingAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) {
        sodium_memzero(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <typename U> bool operator==(const WipingAllocator<U>&) const { return true; }
};
using ClearBytes = std::vector<unsigned char, WipingAllocator<unsigned char>>;

void putVarint(ClearBytes& out, std::uint64_t v) {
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

void serialize(const RecordValues& values, ClearBytes& out) {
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

// The key check's associated data carries the format version, so nobody without the key can
// turn a file back into an older format (one without the ledger MAC) and have it still open.
QByteArray keyCheckAd(std::int64_t formatVersion) {
    if (formatVersion <= 1)
        return QByteArray(kKeyCheckDomainV1, sizeof kKeyCheckDomainV1);
    QByteArray ad(kKeyCheckDomain, sizeof kKeyCheckDomain);
    for (int i = 0; i < 8; ++i)
        ad.append(char(std::uint64_t(formatVersion) >> (8 * i)));
    return ad;
}

QByteArray makeKeyCheck(const unsigned char* key, std::int64_t formatVersion) {
    const QByteArray ad = keyCheckAd(formatVersion);
    return seal(key, reinterpret_cast<const unsigned char*>(kKeyCheckText), sizeof kKeyCheckText,
                reinterpret_cast<const unsigned char*>(ad.constData()), std::size_t(ad.size()));
}

bool keyCheckPasses(const unsigned char* key, const QByteArray& keyCheck, std::int64_t formatVersion) {
    if (std::size_t(keyCheck.size()) != kNonceBytes + sizeof kKeyCheckText + kTagBytes)
        return false;
    const QByteArray ad = keyCheckAd(formatVersion);
    unsigned char plain[sizeof kKeyCheckText];
    if (!unseal(key, reinterpret_cast<const unsigned char*>(keyCheck.constData()), keyCheck.size(),
                reinterpret_cast<const unsigned char*>(ad.constData()), std::size_t(ad.size()), plain))
        return false;
    return std::memcmp(plain, kKeyCheckText, sizeof kKeyCheckText) == 0;
}

bool costAcceptable(std::int64_t ops, std::int64_t mem) {
    if (ops < std::int64_t(crypto_pwhash_argon2id_OPSLIMIT_MIN) || std::uint64_t(ops) > kMaxOpsLimit ||
        mem < std::int64_t(crypto_pwhash_argon2id_MEMLIMIT_MIN) || std::uint64_t(mem) > kMaxMemLimit)
        return false;
    // Both bounded above, so the product cannot overflow.
    return (std::uint64_t(mem) >> 20) * std::uint64_t(ops) <= kMaxCostMiBPasses;
}

// --- the ledger MAC -------------------------------------------------------------------------
// An XOR of keyed hashes of every (id, record tag), so a write updates it in constant time,
// then one keyed hash over that, the field list and the write counter.

using Digest = std::array<unsigned char, kMacBytes>;

void deriveMacKey(const unsigned char* key, unsigned char* macKey) {
    crypto_generichash(macKey, kMacBytes, reinterpret_cast<const unsigned char*>(kMacKeyDomain),
                       sizeof kMacKeyDomain, key, kKeyBytes);
}

void putInt64(unsigned char* out, std::int64_t v) {
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(std::uint64_t(v) >> (8 * i));
}

// XORs the term of the record with this id and stored data into acc.
void toggleTerm(Digest& acc, const unsigned char* macKey, std::int64_t id, const unsigned char* tag) {
    unsigned char msg[sizeof kTermDomain + 8 + kTagBytes];
    std::memcpy(msg, kTermDomain, sizeof kTermDomain);
    putInt64(msg + sizeof kTermDomain, id);
    std::memcpy(msg + sizeof kTermDomain + 8, tag, kTagBytes);
    Digest term;
    crypto_generichash(term.data(), term.size(), msg, sizeof msg, macKey, kMacBytes);
    for (std::size_t i = 0; i < acc.size(); ++i)
        acc[i] ^= term[i];
}

// The AEAD tag that ends a protected record's stored data.
const unsigned char* tagOf(const QByteArray& stored) {
    return reinterpret_cast<const unsigned char*>(stored.constData()) + stored.size() - kTagBytes;
}

Digest ledgerMac(const unsigned char* macKey, const Digest& fields, const Digest& acc, std::int64_t counter) {
    unsigned char msg[sizeof kLedgerMacDomain + 2 * kMacBytes + 8];
    std::memcpy(msg, kLedgerMacDomain, sizeof kLedgerMacDomain);
    std::memcpy(msg + sizeof kLedgerMacDomain, fields.data(), kMacBytes);
    std::memcpy(msg + sizeof kLedgerMacDomain + kMacBytes, acc.data(), kMacBytes);
    putInt64(msg + sizeof kLedgerMacDomain + 2 * kMacBytes, counter);
    Digest mac;
    crypto_generichash(mac.data(), mac.size(), msg, sizeof msg, macKey, kMacBytes);
    return mac;
}

// --- connections and the schema -------------------------------------------------------------

// Sorted (type, name, table, sql) of every schema object.
using SchemaRows = std::vector<std::array<QByteArray, 4>>;

int readSchema(sqlite3* db, SchemaRows& rows) {
    rows.clear();
    SqliteStatement list(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name");
    while (list.step())
        rows.push_back({list.columnBytes(0), list.columnBytes(1), list.columnBytes(2), list.columnBytes(3)});
    return list.done() ? SQLITE_OK : list.resultCode();
}

// What this program creates, for format versions 1 and 2, built once in a memory database.
const SchemaRows& expectedSchema(int version) {
    static const std::array<SchemaRows, 2> schemas = [] {
        std::array<SchemaRows, 2> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqliteExec(db, kSchemaV1) == SQLITE_OK && readSchema(db, out[0]) == SQLITE_OK &&
            sqliteExec(db, kSchemaV2Addition) == SQLITE_OK)
            readSchema(db, out[1]);
        sqlite3_close(db);
        return out;
    }();
    return schemas[std::size_t(std::clamp(version, 1, 2) - 1)];
}

// The format version whose schema the file has, or 0 when it is no schema of ours.
int schemaVersion(const SchemaRows& rows) {
    for (int version = 1; version <= kFormatVersion; ++version)
        if (!rows.empty() && rows == expectedSchema(version))
            return version;
    return 0;
}

// Ends any query of an open that runs past the time limit, so no file can hang start-up.
struct OpenDeadline {
    sqlite3* db;
    QElapsedTimer timer;
    explicit OpenDeadline(sqlite3* db) : db(db) {
        timer.start();
        sqlite3_progress_handler(db, 10000, &OpenDeadline::expired, this);
    }
    ~OpenDeadline() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    OpenDeadline(const OpenDeadline&) = delete;
    OpenDeadline& operator=(const OpenDeadline&) = delete;
    static int expired(void* self) {
        return static_cast<OpenDeadline*>(self)->timer.elapsed() > kOpenTimeLimitMs ? 1 : 0;
    }
};

// Opens a connection with everything a hostile file could use switched off: no triggers, no
// views, no functions from the schema, no writes to the schema.
int openConnection(const QString& path, int flags, const QByteArray& vfs, sqlite3** db) {
    const int rc = sqlite3_open_v2(sqlitePath(path).constData(), db, flags,
                                   vfs.isEmpty() ? nullptr : vfs.constData());
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return SQLITE_OK;
}

// Creates an empty file readable by its owner only; SQLite gives its journals the same mode.
bool createPrivateFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    QByteArray vfs;                    // empty: SQLite's default
    QByteArray synchronous = "EXTRA";  // tests may choose another level
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    std::int64_t formatVersion = 0;
    QStringList fieldNames;
    Protection protection; // salt empty when the file is stored in the clear
    std::unique_ptr<SecretKey> key;
    std::unique_ptr<SecretKey> macKey; // with key: authenticates the ledger as a whole
    Digest fieldsDigest{};
    Digest macAcc{};
    std::int64_t writeCounter = 0;

    // Mirror of the open file: plaintext serialized values of every record, in id order.
    // The deleted bit of an entry is a mark of this session; it never reaches the file.
    std::vector<Entry> entries;
    ClearBytes arena;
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
    // A read of the open that failed. Access problems say so; anything else is the file's own
    // structure (or a query the time limit ended): damaged if the file was ours, else foreign.
    bool failOpen(int rc) const {
        switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
            return failSqlite(rc, EngineError::CannotAccess);
        default:
            return fail(classifyBadFile(path), QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    void succeed() const {
        error = EngineError::None;
        detail.clear();
    }
    bool isProtected() const { return !protection.salt.isEmpty(); }
    bool macActive() const { return macKey && formatVersion >= 2; }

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
        formatVersion = 0;
        fieldNames.clear();
        protection = Protection();
        key.reset();
        macKey.reset();
        sodium_memzero(macAcc.data(), macAcc.size());
        fieldsDigest = Digest{};
        writeCounter = 0;
        if (!arena.empty())
            sodium_memzero(arena.data(), arena.size());
        ClearBytes().swap(arena);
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
            if (macKey)
                toggleTerm(macAcc, macKey->data(), id, data + size - kTagBytes);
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
        ClearBytes fresh;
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

    // The tag of the record with this id as the file holds it (protected files only).
    bool storedTag(std::int64_t id, unsigned char* tag) const {
        SqliteStatement select(db, "SELECT substr(data, -16) FROM records WHERE id = ?");
        select.bindInt(1, id);
        if (!select.step())
            return select.done() ? fail(EngineError::Damaged, QStringLiteral("record %1 is gone").arg(id))
                                 : failSqlite(select.resultCode(), EngineError::WriteFailed);
        int size = 0;
        const unsigned char* bytes = select.columnBlob(0, &size);
        if (!bytes || std::size_t(size) != kTagBytes)
            return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
        std::memcpy(tag, bytes, kTagBytes);
        return true;
    }

    // Stores the ledger MAC for acc and the next write counter, inside the caller's transaction.
    bool storeMac(const Digest& acc) const {
        SqliteStatement update(db, "UPDATE ledger_mac SET write_counter = ?, mac = ?");
        const Digest mac = ledgerMac(macKey->data(), fieldsDigest, acc, writeCounter + 1);
        update.bindInt(1, writeCounter + 1);
        update.bindBlob(2, mac.data(), mac.size());
        if (!update.run())
            return failSqlite(update.resultCode(), EngineError::WriteFailed);
        if (sqlite3_changes(db) != 1)
            return fail(EngineError::Damaged, QStringLiteral("the ledger MAC row is gone"));
        return true;
    }

    // Rewrites the current format's protection, records and MAC for newKey (none: in the clear),
    // inside the caller's transaction. acc receives the new accumulator.
    bool rewriteProtection(const Protection& p, const SecretKey* newKey, const SecretKey* newMacKey,
                           Digest& acc) const;

    bool openAndLoad(const QString& filePath, const QString& password);
    bool loadContents(const QString& password);
    bool checkSchema(int& version);
    bool loadMeta(int schemaVersion);
    bool loadFields();
    bool unlock(const QString& password);
    bool loadRecords();
    bool checkLedgerMac();
    bool appendAll(const RecordValues* records, qsizetype count);
};

RecordFileEngine::RecordFileEngine(KeyDerivationCost cost) : d(std::make_unique<Impl>()) {
    ensureSodium();
    d->cost = cost;
}

RecordFileEngine::~RecordFileEngine() {
    d->close();
}

void RecordFileEngine::setStorageForTests(const QByteArray& vfsName, const QByteArray& synchronous) {
    d->vfs = vfsName;
    static const QList<QByteArray> levels = {"OFF", "NORMAL", "FULL", "EXTRA"};
    d->synchronous = levels.contains(synchronous) ? synchronous : QByteArray("EXTRA");
}

QString RecordFileEngine::findFile(const QString& path) const {
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.fileName() : QString();
}

bool RecordFileEngine::looksLikeLedgerFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() < 100)
        return false;
    return classifyBadFile(path) == EngineError::Damaged;
}

bool RecordFileEngine::flushFolder(const QString& folderPath) const {
    // SQLite's own layer knows how to make a folder durable on each platform: deleting a file
    // with the sync flag flushes its folder where the platform needs that.
    sqlite3_vfs* vfs = sqlite3_vfs_find(d->vfs.isEmpty() ? nullptr : d->vfs.constData());
    if (!vfs)
        return false;
    const QString probe = QDir(folderPath).filePath(
        QStringLiteral(".orvandel-sync-%1").arg(randombytes_uniform(1000000000u)));
    if (!createPrivateFile(probe))
        return false;
    return vfs->xDelete(vfs, sqlitePath(probe).constData(), 1) == SQLITE_OK;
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
    auto failHere = [&](int code) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        sqlite3_close(db);
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        return d->fail(errorForSqlite(code, EngineError::WriteFailed), msg);
    };
    if (!createPrivateFile(temp))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create a file in ") + folder.filePath());
    int rc = openConnection(temp, SQLITE_OPEN_READWRITE, d->vfs, &db);
    if (rc != SQLITE_OK)
        return failHere(rc);
    const QByteArray sync = "PRAGMA synchronous=" + d->synchronous;
    if ((rc = sqliteExec(db, "PRAGMA journal_mode=DELETE")) != SQLITE_OK ||
        (rc = sqliteExec(db, sync.constData())) != SQLITE_OK ||
        (rc = sqliteExec(db, "PRAGMA application_id=1330796108")) != SQLITE_OK)
        return failHere(rc);
    static_assert(kApplicationId == 1330796108);
    {
        ScopedTransaction tx(db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return failHere(tx.resultCode());
        if ((rc = sqliteExec(db, kSchemaV1)) != SQLITE_OK || (rc = sqliteExec(db, kSchemaV2Addition)) != SQLITE_OK)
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
    // The rename lives in the folder: without this a power cut could take the new ledger away.
    flushFolder(folder.absoluteFilePath());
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
    const int rc = openConnection(filePath, SQLITE_OPEN_READWRITE, vfs, &db);
    if (rc != SQLITE_OK) {
        failSqlite(rc, EngineError::CannotAccess);
        return false;
    }
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    path = filePath;
    OpenDeadline deadline(db);

    // Exclusive locking mode keeps every lock the connection takes until it closes. The
    // EXCLUSIVE transaction below takes the write lock at once, so from here on no other
    // process can read or write the file. busy_timeout stays 0: a held file fails at once.
    // EXTRA: in rollback-journal mode FULL leaves the journal's deletion unflushed, and a power
    // cut could then bring it back and roll an acknowledged write back.
    const QByteArray sync = "PRAGMA synchronous=" + synchronous;
    int prc = sqliteExec(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (prc == SQLITE_OK)
        prc = sqliteExec(db, sync.constData());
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

bool RecordFileEngine::Impl::checkSchema(int& version) {
    SchemaRows rows;
    const int rc = readSchema(db, rows);
    if (rc != SQLITE_OK)
        return failOpen(rc);
    version = schemaVersion(rows);
    if (version != 0)
        return true;
    // Perhaps a newer program's file: its meta table, if it is a plain table, is safe to read.
    const bool hasMetaTable = std::any_of(rows.begin(), rows.end(), [](const auto& r) {
        return r[0] == "table" && r[1] == "meta";
    });
    if (hasMetaTable) {
        SqliteStatement meta(db, "SELECT magic, format_version FROM meta LIMIT 1");
        if (meta.step() && meta.columnBytes(0) == QByteArray(kMagic) && meta.columnInt(1) > kFormatVersion)
            return fail(EngineError::TooNew, QStringLiteral("format version %1, this program knows %2")
                                                 .arg(meta.columnInt(1))
                                                 .arg(kFormatVersion));
    }
    return fail(classifyBadFile(path), QStringLiteral("the tables are not those of a ledger"));
}

bool RecordFileEngine::Impl::loadMeta(int schemaVersion) {
    SqliteStatement meta(db, "SELECT magic, format_version, salt, opslimit, memlimit, key_check FROM meta");
    if (!meta.step())
        return meta.done() ? fail(classifyBadFile(path), QStringLiteral("the meta row is missing"))
                           : failOpen(meta.resultCode());
    if (meta.columnBytes(0) != QByteArray(kMagic))
        return fail(classifyBadFile(path), QStringLiteral("not an Orvandel ledger"));
    const std::int64_t version = meta.columnInt(1);
    if (version > kFormatVersion)
        return fail(EngineError::TooNew,
                    QStringLiteral("format version %1, this program knows %2").arg(version).arg(kFormatVersion));
    if (version < 1)
        return fail(EngineError::Damaged, QStringLiteral("bad format version %1").arg(version));
    if (version != schemaVersion)
        return fail(EngineError::Damaged, QStringLiteral("format version %1 with the tables of %2")
                                              .arg(version)
                                              .arg(schemaVersion));
    formatVersion = version;
    const int nulls = int(meta.isNull(2)) + int(meta.isNull(3)) + int(meta.isNull(4)) + int(meta.isNull(5));
    if (nulls != 0 && nulls != 4)
        return fail(EngineError::Damaged, QStringLiteral("the protection settings are incomplete"));
    if (nulls == 0) {
        Protection p;
        p.salt = meta.columnBytes(2);
        const std::int64_t ops = meta.columnInt(3);
        const std::int64_t mem = meta.columnInt(4);
        p.keyCheck = meta.columnBytes(5);
        if (std::size_t(p.salt.size()) != kSaltBytes || !costAcceptable(ops, mem) ||
            std::size_t(p.keyCheck.size()) != kNonceBytes + sizeof kKeyCheckText + kTagBytes)
            return fail(EngineError::Damaged, QStringLiteral("the protection settings are out of range"));
        p.opsLimit = static_cast<unsigned long long>(ops);
        p.memLimit = static_cast<std::size_t>(mem);
        protection = p;
    }
    if (meta.step() || !meta.done())
        return meta.done() ? fail(EngineError::Damaged, QStringLiteral("more than one meta row"))
                           : failOpen(meta.resultCode());
    return true;
}

bool RecordFileEngine::Impl::loadFields() {
    SqliteStatement fields(db, "SELECT position, name, type, max_length FROM fields ORDER BY position");
    crypto_generichash_state digest;
    crypto_generichash_init(&digest, nullptr, 0, kMacBytes);
    while (fields.step()) {
        if (fields.columnInt(0) != fieldNames.size() + 1)
            return fail(EngineError::Damaged, QStringLiteral("the field list has a gap"));
        const QByteArray name = fields.columnBytes(1);
        fieldNames.append(conv::bytesToText(name));
        unsigned char numbers[24];
        putInt64(numbers, name.size());
        putInt64(numbers + 8, fields.columnInt(2));
        putInt64(numbers + 16, fields.columnInt(3));
        crypto_generichash_update(&digest, numbers, sizeof numbers);
        crypto_generichash_update(&digest, reinterpret_cast<const unsigned char*>(name.constData()),
                                  std::size_t(name.size()));
    }
    crypto_generichash_final(&digest, fieldsDigest.data(), fieldsDigest.size());
    return fields.done() ? true : failOpen(fields.resultCode());
}

bool RecordFileEngine::Impl::unlock(const QString& password) {
    if (!isProtected())
        return true;
    key = std::make_unique<SecretKey>();
    macKey = std::make_unique<SecretKey>();
    if (!key->valid() || !macKey->valid())
        return fail(EngineError::CannotAccess, QStringLiteral("out of memory for the key"));
    if (!deriveKey(password, protection, key->data()))
        return fail(EngineError::CannotAccess, QStringLiteral("key derivation failed (memory)"));
    if (!keyCheckPasses(key->data(), protection.keyCheck, formatVersion)) {
        // The right key for another format version: someone changed the version to strip the MAC.
        for (std::int64_t v = 1; v <= kFormatVersion; ++v)
            if (v != formatVersion && keyCheckPasses(key->data(), protection.keyCheck, v))
                return fail(EngineError::Tampered, QStringLiteral("the format version was changed"));
        return fail(EngineError::WrongPassword, QStringLiteral("the key check does not match"));
    }
    deriveMacKey(key->data(), macKey->data());
    return true;
}

bool RecordFileEngine::Impl::loadRecords() {
    SqliteStatement count(db, "SELECT count(*) FROM records");
    if (!count.step())
        return failOpen(count.resultCode());
    entries.reserve(std::size_t(std::clamp<std::int64_t>(count.columnInt(0), 0, 1 << 24)));
    SqliteStatement records(db, "SELECT id, deleted, data FROM records ORDER BY id");
    while (records.step()) {
        const std::int64_t id = records.columnInt(0);
        const std::int64_t deleted = records.columnInt(1);
        int size = 0;
        const unsigned char* data = records.columnBlob(2, &size);
        if (id <= 0 || id > kMaxRecordId || (deleted != 0 && deleted != 1) || (!data && size != 0))
            return fail(EngineError::Damaged, QStringLiteral("record %1 is malformed").arg(id));
        std::size_t offset = 0;
        if (!loadRecord(id, data, std::size_t(size), offset))
            return fail(EngineError::Damaged, QStringLiteral("record %1 fails its check").arg(id));
        // A deleted flag left by an older program is no mark: nothing unconfirmed is deleted.
        entries.push_back({id, std::uint64_t(offset)});
    }
    if (!records.done())
        return failOpen(records.resultCode());
    if (entries.size() > std::size_t(std::numeric_limits<int>::max()))
        return fail(EngineError::Damaged, QStringLiteral("too many records"));
    nextId = entries.empty() ? 1 : entries.back().id + 1;
    SqliteStatement seq(db, "SELECT seq FROM sqlite_sequence WHERE name = 'records'");
    while (seq.step()) {
        const std::int64_t last = seq.columnInt(0);
        if (last < 0 || last >= kMaxRecordId)
            return fail(EngineError::Damaged, QStringLiteral("the id sequence is out of range"));
        nextId = std::max(nextId, last + 1);
    }
    return seq.done() ? true : failOpen(seq.resultCode());
}

bool RecordFileEngine::Impl::checkLedgerMac() {
    if (!macKey || formatVersion < 2)
        return true;
    SqliteStatement row(db, "SELECT write_counter, mac FROM ledger_mac");
    if (!row.step())
        return row.done() ? fail(EngineError::Tampered, QStringLiteral("the ledger MAC is missing"))
                          : failOpen(row.resultCode());
    writeCounter = row.columnInt(0);
    const QByteArray stored = row.columnBytes(1);
    const Digest expected = ledgerMac(macKey->data(), fieldsDigest, macAcc, writeCounter);
    if (writeCounter < 0 || writeCounter >= kMaxRecordId || std::size_t(stored.size()) != kMacBytes ||
        sodium_memcmp(stored.constData(), expected.data(), kMacBytes) != 0)
        return fail(EngineError::Tampered, QStringLiteral("the ledger MAC does not match"));
    if (row.step() || !row.done())
        return fail(EngineError::Tampered, QStringLiteral("more than one ledger MAC"));
    return true;
}

bool RecordFileEngine::Impl::loadContents(const QString& password) {
    ScopedTransaction tx(db, readOnly ? ScopedTransaction::Deferred : ScopedTransaction::Exclusive);
    if (!tx.begun())
        return failOpen(tx.resultCode());
    int version = 0;
    if (!checkSchema(version) || !loadMeta(version) || !loadFields() || !unlock(password) || !loadRecords() ||
        !checkLedgerMac())
        return false;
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
        if (openConnection(path, flags, d->vfs, &db) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        int rc = SQLITE_OK;
        bool result = false;
        {
            OpenDeadline deadline(db);
            SchemaRows rows;
            rc = readSchema(db, rows);
            if (rc == SQLITE_OK && schemaVersion(rows) != 0) {
                // A cost out of range counts as no password here, so the open that follows
                // refuses the file as damaged before anybody is asked for a password.
                SqliteStatement meta(db, "SELECT magic, salt, opslimit, memlimit FROM meta");
                if (meta.step())
                    result = meta.columnBytes(0) == QByteArray(kMagic) && !meta.isNull(1) &&
                             costAcceptable(meta.columnInt(2), meta.columnInt(3));
                rc = meta.resultCode();
            }
        }
        sqlite3_close(db);
        if (rc != SQLITE_READONLY_ROLLBACK)
            return result;
    }
    return false;
}

bool RecordFileEngine::Impl::rewriteProtection(const Protection& p, const SecretKey* newKey,
                                               const SecretKey* newMacKey, Digest& acc) const {
    if (formatVersion < 2) {
        const int rc = sqliteExec(db, kSchemaV2Addition);
        if (rc != SQLITE_OK)
            return failSqlite(rc, EngineError::WriteFailed);
    }
    SqliteStatement meta(db, "UPDATE meta SET format_version = ?, salt = ?, opslimit = ?, memlimit = ?,"
                             " key_check = ?");
    meta.bindInt(1, kFormatVersion);
    if (newKey) {
        meta.bindBlob(2, p.salt);
        meta.bindInt(3, std::int64_t(p.opsLimit));
        meta.bindInt(4, std::int64_t(p.memLimit));
        meta.bindBlob(5, p.keyCheck);
    } else {
        for (int i = 2; i <= 5; ++i)
            meta.bindNull(i);
    }
    if (!meta.run())
        return failSqlite(meta.resultCode(), EngineError::WriteFailed);
    acc = Digest{};
    // Stored again only when the stored form changes; a format upgrade keeps every record.
    if (newKey != key.get()) {
        SqliteStatement update(db, "UPDATE records SET data = ?, deleted = 0 WHERE id = ?");
        for (const Entry& e : entries) {
            update.reset();
            const QByteArray stored = storedData(e.id, arena.data() + e.offset(), sliceLength(e), newKey);
            update.bindBlob(1, stored);
            update.bindInt(2, e.id);
            if (!update.run())
                return failSqlite(update.resultCode(), EngineError::WriteFailed);
            if (newMacKey)
                toggleTerm(acc, newMacKey->data(), e.id, tagOf(stored));
        }
    } else {
        acc = macAcc;
    }
    if (sqliteExec(db, "DELETE FROM ledger_mac") != SQLITE_OK)
        return failSqlite(sqlite3_extended_errcode(db), EngineError::WriteFailed);
    if (newMacKey) {
        SqliteStatement insert(db, "INSERT INTO ledger_mac(write_counter, mac) VALUES(?, ?)");
        const Digest mac = ledgerMac(newMacKey->data(), fieldsDigest, acc, writeCounter + 1);
        insert.bindInt(1, writeCounter + 1);
        insert.bindBlob(2, mac.data(), mac.size());
        if (!insert.run())
            return failSqlite(insert.resultCode(), EngineError::WriteFailed);
    }
    return true;
}

bool RecordFileEngine::setPassword(const QString& password) {
    if (!d->requireWritable())
        return false;
    std::unique_ptr<SecretKey> newKey;
    std::unique_ptr<SecretKey> newMacKey;
    Protection p;
    if (!password.isEmpty()) {
        newKey = std::make_unique<SecretKey>();
        newMacKey = std::make_unique<SecretKey>();
        if (!newKey->valid() || !newMacKey->valid())
            return d->fail(EngineError::WriteFailed, QStringLiteral("out of memory for the key"));
        p.salt = QByteArray(qsizetype(kSaltBytes), Qt::Uninitialized);
        randombytes_buf(p.salt.data(), kSaltBytes);
        p.opsLimit = d->cost.opsLimit;
        p.memLimit = d->cost.memLimitBytes;
        if (!deriveKey(password, p, newKey->data()))
            return d->fail(EngineError::WriteFailed, QStringLiteral("key derivation failed (memory)"));
        p.keyCheck = makeKeyCheck(newKey->data(), kFormatVersion);
        deriveMacKey(newKey->data(), newMacKey->data());
    }
    // In exclusive locking mode SQLite keeps the rollback journal, header zeroed, until the file
    // is closed, and it still holds the pages as they were: the values in the clear. TRUNCATE
    // for this one transaction empties it at the commit.
    struct JournalTruncated {
        sqlite3* db;
        explicit JournalTruncated(sqlite3* db) : db(db) { sqliteExec(db, "PRAGMA journal_mode=TRUNCATE"); }
        ~JournalTruncated() { sqliteExec(db, "PRAGMA journal_mode=DELETE"); }
    } journalTruncated(d->db);
    Digest acc{};
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!d->rewriteProtection(p, newKey.get(), newMacKey.get(), acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->protection = p;
    d->key = std::move(newKey);
    d->macKey = std::move(newMacKey);
    d->macAcc = acc;
    d->writeCounter += 1;
    d->formatVersion = kFormatVersion;
    d->succeed();
    return true;
}

bool RecordFileEngine::formatUpgradeDue() const {
    return d->db && !d->readOnly && d->formatVersion < kFormatVersion;
}

bool RecordFileEngine::upgradeFormat() {
    if (!d->requireWritable())
        return false;
    if (d->formatVersion >= kFormatVersion) {
        d->succeed();
        return true;
    }
    Protection p = d->protection;
    if (d->key)
        p.keyCheck = makeKeyCheck(d->key->data(), kFormatVersion);
    Digest acc{};
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        if (!d->rewriteProtection(p, d->key.get(), d->macKey.get(), acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    d->protection = p;
    d->macAcc = acc;
    d->writeCounter += 1;
    d->formatVersion = kFormatVersion;
    d->succeed();
    return true;
}

bool RecordFileEngine::isCurrentProtected() const {
    return d->db && d->isProtected();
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
    if (!keyCheckPasses(key.data(), d->protection.keyCheck, d->formatVersion))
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

bool RecordFileEngine::Impl::appendAll(const RecordValues* records, qsizetype count) {
    if (!requireWritable())
        return false;
    if (count <= 0) {
        succeed();
        return true;
    }
    if (nextId > kMaxRecordId - count)
        return fail(EngineError::WriteFailed, QStringLiteral("no record ids are left"));
    // One statement commits by itself; several records, or one with the MAC, need a transaction.
    std::optional<ScopedTransaction> tx;
    if (count > 1 || macActive()) {
        tx.emplace(db, ScopedTransaction::Immediate);
        if (!tx->begun())
            return failSqlite(tx->resultCode(), EngineError::WriteFailed);
    }
    // The mirror grows as the rows go in and is cut back if the transaction does not commit.
    const std::size_t arenaBefore = arena.size();
    const std::size_t entriesBefore = entries.size();
    auto undo = [&](bool result) {
        if (arena.size() > arenaBefore)
            sodium_memzero(arena.data() + arenaBefore, arena.size() - arenaBefore);
        arena.resize(arenaBefore);
        entries.resize(entriesBefore);
        return result;
    };
    Digest acc = macAcc;
    ClearBytes plain;
    SqliteStatement insert(db, "INSERT INTO records(id, deleted, data) VALUES(?, 0, ?)");
    for (qsizetype i = 0; i < count; ++i) {
        const std::int64_t id = nextId + i;
        serialize(records[i], plain);
        const QByteArray stored = storedData(id, plain.data(), plain.size(), key.get());
        insert.reset();
        insert.bindInt(1, id);
        insert.bindBlob(2, stored);
        if (!insert.run()) {
            sodium_memzero(plain.data(), plain.size());
            return undo(failSqlite(insert.resultCode(), EngineError::WriteFailed));
        }
        if (macActive())
            toggleTerm(acc, macKey->data(), id, tagOf(stored));
        entries.push_back({id, std::uint64_t(arena.size())});
        arena.insert(arena.end(), plain.begin(), plain.end());
    }
    sodium_memzero(plain.data(), plain.size());
    if (macActive() && !storeMac(acc))
        return undo(false);
    if (tx && !tx->commit())
        return undo(failSqlite(tx->resultCode(), EngineError::WriteFailed));
    if (macActive()) {
        macAcc = acc;
        ++writeCounter;
    }
    nextId += count;
    current = int(entries.size());
    succeed();
    return true;
}

bool RecordFileEngine::appendRecord(const RecordValues& values) {
    return d->appendAll(&values, 1);
}

bool RecordFileEngine::appendRecords(const QList<RecordValues>& records) {
    return d->appendAll(records.constData(), records.size());
}

bool RecordFileEngine::writeRecord(const RecordValues& values) {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    Entry& e = d->entries[std::size_t(d->current - 1)];
    ClearBytes plain;
    serialize(values, plain);
    Digest acc = d->macAcc;
    {
        std::optional<ScopedTransaction> tx;
        if (d->macActive()) {
            tx.emplace(d->db, ScopedTransaction::Immediate);
            unsigned char oldTag[kTagBytes];
            if (!tx->begun())
                return d->failSqlite(tx->resultCode(), EngineError::WriteFailed);
            if (!d->storedTag(e.id, oldTag))
                return false;
            toggleTerm(acc, d->macKey->data(), e.id, oldTag);
        }
        const QByteArray stored = d->storedData(e.id, plain.data(), plain.size(), d->key.get());
        SqliteStatement update(d->db, "UPDATE records SET data = ? WHERE id = ?");
        update.bindBlob(1, stored);
        update.bindInt(2, e.id);
        if (!update.run())
            return d->failSqlite(update.resultCode(), EngineError::WriteFailed);
        if (sqlite3_changes(d->db) != 1)
            return d->fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(e.id));
        if (d->macActive()) {
            toggleTerm(acc, d->macKey->data(), e.id, tagOf(stored));
            if (!d->storeMac(acc))
                return false;
        }
        if (tx && !tx->commit())
            return d->failSqlite(tx->resultCode(), EngineError::WriteFailed);
    }
    if (d->macActive()) {
        d->macAcc = acc;
        ++d->writeCounter;
    }
    d->garbage += d->sliceLength(e);
    const std::size_t offset = d->arena.size();
    d->arena.insert(d->arena.end(), plain.begin(), plain.end());
    sodium_memzero(plain.data(), plain.size());
    e.offsetAndDeleted = std::uint64_t(offset) | (e.deleted() ? kDeletedBit : 0);
    if (d->garbage > (std::size_t(1) << 20) && d->garbage > d->arena.size() / 2)
        d->compact();
    d->succeed();
    return true;
}

bool RecordFileEngine::markDeleted() {
    if (!d->requireWritable() || !d->requireCurrent())
        return false;
    d->entries[std::size_t(d->current - 1)].offsetAndDeleted |= kDeletedBit;
    d->succeed();
    return true;
}

bool RecordFileEngine::isMarkedDeleted() const {
    if (!d->requireCurrent())
        return false;
    return d->entries[std::size_t(d->current - 1)].deleted();
}

void RecordFileEngine::unmarkAll() {
    for (Entry& e : d->entries)
        e.offsetAndDeleted &= ~kDeletedBit;
}

bool RecordFileEngine::purgeDeleted() {
    if (!d->requireWritable()) {
        unmarkAll();
        return false;
    }
    std::vector<std::int64_t> ids;
    for (const Entry& e : d->entries)
        if (e.deleted())
            ids.push_back(e.id);
    // Marks last for one purge only, whatever its outcome.
    unmarkAll();
    if (ids.empty()) {
        d->succeed();
        return true;
    }
    Digest acc = d->macAcc;
    {
        ScopedTransaction tx(d->db, ScopedTransaction::Immediate);
        if (!tx.begun())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
        SqliteStatement purge(d->db, "DELETE FROM records WHERE id = ?");
        for (const std::int64_t id : ids) {
            if (d->macActive()) {
                unsigned char tag[kTagBytes];
                if (!d->storedTag(id, tag))
                    return false;
                toggleTerm(acc, d->macKey->data(), id, tag);
            }
            purge.reset();
            purge.bindInt(1, id);
            if (!purge.run())
                return d->failSqlite(purge.resultCode(), EngineError::WriteFailed);
            if (sqlite3_changes(d->db) != 1)
                return d->fail(EngineError::Damaged, QStringLiteral("record %1 is gone from the file").arg(id));
        }
        if (d->macActive() && !d->storeMac(acc))
            return false;
        if (!tx.commit())
            return d->failSqlite(tx.resultCode(), EngineError::WriteFailed);
    }
    if (d->macActive()) {
        d->macAcc = acc;
        ++d->writeCounter;
    }
    // The file has changed; now the mirror follows. Numbers close up, order stays.
    const std::int64_t currentId = d->current > 0 ? d->entries[std::size_t(d->current - 1)].id : 0;
    std::size_t next = 0;
    for (const Entry& e : d->entries) {
        if (next < ids.size() && e.id == ids[next]) {
            d->garbage += d->sliceLength(e);
            ++next;
        }
    }
    d->entries.erase(std::remove_if(d->entries.begin(), d->entries.end(),
                                    [&](const Entry& e) {
                                        return std::binary_search(ids.begin(), ids.end(), e.id);
                                    }),
                     d->entries.end());
    d->compact();
    d->current = 0;
    if (currentId) {
        const auto it = std::lower_bound(d->entries.begin(), d->entries.end(), currentId,
                                         [](const Entry& e, std::int64_t id) { return e.id < id; });
        if (it != d->entries.end() && it->id == currentId)
            d->current = int(it - d->entries.begin()) + 1;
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
    // Made readable by the owner only before anything is in it.
    if (!createPrivateFile(destinationPath))
        return d->fail(EngineError::CannotAccess, QStringLiteral("cannot create ") + destinationPath);
    sqlite3* dest = nullptr;
    int rc = openConnection(destinationPath, SQLITE_OPEN_READWRITE, d->vfs, &dest);
    QString message;
    if (rc == SQLITE_OK) {
        const QByteArray sync = "PRAGMA synchronous=" + d->synchronous;
        rc = sqliteExec(dest, sync.constData());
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
