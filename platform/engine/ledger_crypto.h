#pragma once

// Key material and the authenticated encryption of a ledger: the key derived from the password
// (Argon2id), records sealed with XChaCha20-Poly1305 and bound to their ids, the key check
// bound to the format version, and the ledger MAC over the whole file.

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ledgerfile {

inline constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
inline constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
inline constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
inline constexpr std::size_t kSaltBytes = crypto_pwhash_SALTBYTES;
inline constexpr std::size_t kMacBytes = 32;
inline constexpr std::size_t kKeyCheckBytes = kNonceBytes + sizeof("Orvandel key check") + kTagBytes;

void ensureSodium();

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

bool deriveKey(const QString& password, const Protection& p, unsigned char* key);
// Whether a file may ask for this cost; checked before any password is asked for.
bool costAcceptable(std::int64_t ops, std::int64_t mem);

// The first format whose records are sealed under associated data formats 1 and 2 never used,
// and whose ledger MAC covers the format version. Later formats keep both as they are.
inline constexpr std::int64_t kResealedFormat = 3;

// nonce || ciphertext of a record's serialized values, bound to its id and its ledger's format.
QByteArray sealRecord(const unsigned char* key, std::int64_t id, const unsigned char* plain, std::size_t size,
                      std::int64_t formatVersion);
// Decrypts into out (exactly size - nonce - tag bytes); false when it does not authenticate.
bool unsealRecord(const unsigned char* key, std::int64_t id, const unsigned char* sealed, std::size_t size,
                  unsigned char* out, std::int64_t formatVersion);

// A side table's row (categories, rules, budgets, templates): sealed like a record, bound to its
// table's name and its id, so no row passes for another table's or another id's.
QByteArray sealSideRow(const unsigned char* key, const QByteArray& table, std::int64_t id, const unsigned char* plain,
                       std::size_t size);
bool unsealSideRow(const unsigned char* key, const QByteArray& table, std::int64_t id, const unsigned char* sealed,
                   std::size_t size, unsigned char* out);

QByteArray makeKeyCheck(const unsigned char* key, std::int64_t formatVersion);
bool keyCheckPasses(const unsigned char* key, const QByteArray& keyCheck, std::int64_t formatVersion);

// The ledger MAC: an XOR of keyed hashes of every (id, record tag), so a write updates it in
// constant time, then one keyed hash over that, the field list and the write counter. The MAC
// key's two halves key the two hashes.
using Digest = std::array<unsigned char, kMacBytes>;
void deriveMacKey(const unsigned char* key, unsigned char* macKey);
void putInt64(unsigned char* out, std::int64_t v);
// XORs the term of the record with this id and tag into acc.
void toggleTerm(Digest& acc, const unsigned char* macKey, std::int64_t id, const unsigned char* tag);
// XORs the term of a side table's row into acc; never equal to a record's term.
void toggleSideTerm(Digest& acc, const unsigned char* macKey, int table, std::int64_t id, const unsigned char* tag);
// The AEAD tag that ends a protected record's stored data.
const unsigned char* tagOf(const QByteArray& stored);
Digest ledgerMac(const unsigned char* macKey, const Digest& fields, const Digest& acc, std::int64_t counter,
                 std::int64_t formatVersion);

} // namespace ledgerfile
