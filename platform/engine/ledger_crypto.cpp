#include "platform/engine/ledger_crypto.h"

#include <cstring>

namespace ledgerfile {

namespace {

constexpr char kKeyCheckText[] = "Orvandel key check";
constexpr char kKeyCheckDomainV1[] = "orvandel/key-check/1";
constexpr char kKeyCheckDomain[] = "orvandel/key-check/format"; // then the format version
constexpr char kRecordDomainV1[] = "orvandel/record/1";
constexpr char kRecordDomain[] = "orvandel/record/3"; // formats 3 on: same length as the old one
constexpr char kSideRowDomain[] = "orvandel/side-row/4"; // then the table's name and the row's id
constexpr char kMacKeyDomain[] = "orvandel/ledger-mac-key/2";
constexpr char kLedgerMacDomainV2[] = "orvandel/ledger-mac/2";
constexpr char kLedgerMacDomain[] = "orvandel/ledger-mac/3"; // then the format version
static_assert(sizeof kRecordDomain == sizeof kRecordDomainV1 && sizeof kLedgerMacDomain == sizeof kLedgerMacDomainV2);

// Costs a file may ask for, checked before any password is asked for. A hostile file must not
// make a wrong-password try allocate gigabytes or spin for a minute; our own files stay far
// below these (shipped: 64 MiB, 5 passes).
#ifdef ORVANDEL_FUZZING
constexpr unsigned long long kMaxOpsLimit = 4;
constexpr std::size_t kMaxMemLimit = std::size_t(1) << 20;
constexpr unsigned long long kMaxCostMiBPasses = 4;
#else
constexpr unsigned long long kMaxOpsLimit = 16;
constexpr std::size_t kMaxMemLimit = std::size_t(256) << 20;
constexpr unsigned long long kMaxCostMiBPasses = 4 * 5 * 64;
#endif

} // namespace

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

bool deriveKey(const QString& password, const Protection& p, unsigned char* key) {
    QByteArray pw = password.toUtf8();
    const int rc = crypto_pwhash(key, kKeyBytes, pw.constData(), pw.size(),
                                 reinterpret_cast<const unsigned char*>(p.salt.constData()), p.opsLimit,
                                 p.memLimit, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(pw.data(), pw.size());
    return rc == 0;
}

using RecordAd = std::array<unsigned char, sizeof kRecordDomain + 8>;

// A record is bound to its id and to whether its ledger was moved to format 3 or later.
RecordAd recordAd(std::int64_t id, std::int64_t formatVersion) {
    RecordAd ad;
    std::memcpy(ad.data(), formatVersion >= kResealedFormat ? kRecordDomain : kRecordDomainV1, sizeof kRecordDomain);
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
    // SipHash-2-4 with a 128-bit output under the first half of the MAC key: a keyed PRF cheap
    // enough to run once per record when the whole ledger is read or protected anew.
    static_assert(crypto_shorthash_siphashx24_KEYBYTES == kMacBytes / 2);
    unsigned char msg[8 + kTagBytes];
    putInt64(msg, id);
    std::memcpy(msg + 8, tag, kTagBytes);
    unsigned char term[crypto_shorthash_siphashx24_BYTES];
    crypto_shorthash_siphashx24(term, msg, sizeof msg, macKey);
    for (std::size_t i = 0; i < sizeof term; ++i)
        acc[i] ^= term[i];
}

void toggleSideTerm(Digest& acc, const unsigned char* macKey, int table, std::int64_t id, const unsigned char* tag) {
    // Two bytes longer than a record's message, so no side row's term can stand in for a record's.
    unsigned char msg[2 + 8 + kTagBytes];
    msg[0] = 'S';
    msg[1] = static_cast<unsigned char>(table);
    putInt64(msg + 2, id);
    std::memcpy(msg + 10, tag, kTagBytes);
    unsigned char term[crypto_shorthash_siphashx24_BYTES];
    crypto_shorthash_siphashx24(term, msg, sizeof msg, macKey);
    for (std::size_t i = 0; i < sizeof term; ++i)
        acc[i] ^= term[i];
}

// The AEAD tag that ends a protected record's stored data.
const unsigned char* tagOf(const QByteArray& stored) {
    return reinterpret_cast<const unsigned char*>(stored.constData()) + stored.size() - kTagBytes;
}

Digest ledgerMac(const unsigned char* macKey, const Digest& fields, const Digest& acc, std::int64_t counter,
                 std::int64_t formatVersion) {
    // From format 3 on the version is part of the message: a ledger set back to an older version
    // (its newer tables dropped) no longer matches its MAC.
    constexpr std::size_t domain = sizeof kLedgerMacDomain;
    unsigned char msg[domain + 2 * kMacBytes + 16];
    const bool bound = formatVersion >= kResealedFormat;
    std::memcpy(msg, bound ? kLedgerMacDomain : kLedgerMacDomainV2, domain);
    std::memcpy(msg + domain, fields.data(), kMacBytes);
    std::memcpy(msg + domain + kMacBytes, acc.data(), kMacBytes);
    putInt64(msg + domain + 2 * kMacBytes, counter);
    putInt64(msg + domain + 2 * kMacBytes + 8, formatVersion);
    Digest mac;
    crypto_generichash(mac.data(), mac.size(), msg, bound ? sizeof msg : sizeof msg - 8, macKey + kMacBytes / 2,
                       kMacBytes / 2);
    return mac;
}

namespace {

QByteArray sideRowAd(const QByteArray& table, std::int64_t id) {
    QByteArray ad(kSideRowDomain, sizeof kSideRowDomain);
    ad.append(table);
    ad.append('\0');
    for (int i = 0; i < 8; ++i)
        ad.append(char(std::uint64_t(id) >> (8 * i)));
    return ad;
}

} // namespace

QByteArray sealSideRow(const unsigned char* key, const QByteArray& table, std::int64_t id, const unsigned char* plain,
                       std::size_t size) {
    const QByteArray ad = sideRowAd(table, id);
    return seal(key, plain, size, reinterpret_cast<const unsigned char*>(ad.constData()), std::size_t(ad.size()));
}

bool unsealSideRow(const unsigned char* key, const QByteArray& table, std::int64_t id, const unsigned char* sealed,
                   std::size_t size, unsigned char* out) {
    const QByteArray ad = sideRowAd(table, id);
    return unseal(key, sealed, size, reinterpret_cast<const unsigned char*>(ad.constData()), std::size_t(ad.size()),
                  out);
}

QByteArray sealRecord(const unsigned char* key, std::int64_t id, const unsigned char* plain, std::size_t size,
                      std::int64_t formatVersion) {
    const RecordAd ad = recordAd(id, formatVersion);
    return seal(key, plain, size, ad.data(), ad.size());
}

bool unsealRecord(const unsigned char* key, std::int64_t id, const unsigned char* sealed, std::size_t size,
                  unsigned char* out, std::int64_t formatVersion) {
    const RecordAd ad = recordAd(id, formatVersion);
    return unseal(key, sealed, size, ad.data(), ad.size(), out);
}

} // namespace ledgerfile
