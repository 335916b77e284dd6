/*
 * Derives three independent subkeys from one 32-byte secret and uses them to hash key names, to
 * seal and open values, and to identify the secret. A value is sealed with its hashed name as
 * associated data, so the result of HashKey has to go unchanged into both Seal and Open. The
 * constructor fills the subkeys, the destructor wipes them, and the methods in between only read
 * them.
 */
#include "engine/prefs/PrefsCipher.h"

#include <sodium.h>

#include <stdexcept>

namespace engine {

namespace {
// Together with the subkey numbers 1 to 3 in the constructor this is part of the stored format:
// another context or number derives other subkeys, and values already saved no longer open.
constexpr char kContext[crypto_kdf_CONTEXTBYTES] = {'v', 'c', 'p', 'r', 'e', 'f', 's', '1'};
constexpr std::string_view kFingerprintLabel = "velmora-cup prefs key id";

void EnsureSodium() {
    // A repeated call returns 1, which is no error, so the constructor and RandomSecret can both
    // call this.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

static_assert(crypto_generichash_KEYBYTES == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == 32);
static_assert(crypto_kdf_KEYBYTES == PrefsCipher::kSecretSize);

PrefsCipher::PrefsCipher(const Secret& secret) {
    EnsureSodium();
    crypto_kdf_derive_from_key(hashKey_.data(), hashKey_.size(), 1, kContext, secret.data());
    crypto_kdf_derive_from_key(sealKey_.data(), sealKey_.size(), 2, kContext, secret.data());
    crypto_kdf_derive_from_key(idKey_.data(), idKey_.size(), 3, kContext, secret.data());
}

PrefsCipher::~PrefsCipher() {
    sodium_memzero(hashKey_.data(), hashKey_.size());
    sodium_memzero(sealKey_.data(), sealKey_.size());
    sodium_memzero(idKey_.data(), idKey_.size());
}

PrefsCipher::Secret PrefsCipher::RandomSecret() {
    EnsureSodium();
    Secret secret;
    crypto_kdf_keygen(secret.data());
    return secret;
}

// Deterministic, unlike Seal: the same name gives the same 32 bytes, which is what lets a row be
// found by its hash.
std::string PrefsCipher::HashKey(std::string_view key) const {
    std::string out(kHashedKeySize, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(key.data()), key.size(), hashKey_.data(),
                       hashKey_.size());
    return out;
}

std::string PrefsCipher::Seal(std::string_view hashedKey, std::string_view plaintext) const {
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    std::string out(nonceSize + plaintext.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh nonce for each call, so sealing the same value twice gives different bytes.
    randombytes_buf(nonce, nonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + nonceSize, &written, reinterpret_cast<const unsigned char*>(plaintext.data()), plaintext.size(),
        reinterpret_cast<const unsigned char*>(hashedKey.data()), hashedKey.size(), nullptr, nonce,
        sealKey_.data());
    out.resize(nonceSize + written);
    return out;
}

std::optional<std::string> PrefsCipher::Open(std::string_view hashedKey, std::string_view sealed) const {
    constexpr std::size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr std::size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
    // Nonce and tag take 24 + 16 = 40 bytes. With fewer, the subtraction below would wrap round to
    // a huge size.
    if (sealed.size() < nonceSize + tagSize) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    std::string out(sealed.size() - nonceSize - tagSize, '\0');
    unsigned long long written = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(out.data()), &written, nullptr, nonce + nonceSize,
            sealed.size() - nonceSize, reinterpret_cast<const unsigned char*>(hashedKey.data()), hashedKey.size(),
            nonce, sealKey_.data()) != 0)
        return std::nullopt;
    out.resize(written);
    return out;
}

std::string PrefsCipher::Fingerprint() const {
    std::string out(16, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(kFingerprintLabel.data()), kFingerprintLabel.size(),
                       idKey_.data(), idKey_.size());
    return out;
}

}  // namespace engine
