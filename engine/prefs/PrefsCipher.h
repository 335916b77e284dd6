#pragma once
// Hashes the encrypted store's keys and seals its values, from one secret key.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefsCipher {
public:
    static constexpr std::size_t kSecretSize = 32;
    static constexpr std::size_t kHashedKeySize = 32;
    using Secret = std::array<unsigned char, kSecretSize>;

    // The secret is split into separate subkeys for hashing, sealing and the fingerprint.
    explicit PrefsCipher(const Secret& secret);
    ~PrefsCipher();
    PrefsCipher(const PrefsCipher&) = delete;
    PrefsCipher& operator=(const PrefsCipher&) = delete;

    static Secret RandomSecret();

    // Keyed BLAKE2b of the key: kHashedKeySize raw bytes.
    std::string HashKey(std::string_view key) const;
    // Random nonce + XChaCha20-Poly1305 ciphertext, bound to the hashed key.
    std::string Seal(std::string_view hashedKey, std::string_view plaintext) const;
    // Nothing when the value was damaged, sealed under another key or with another secret.
    std::optional<std::string> Open(std::string_view hashedKey, std::string_view sealed) const;
    // Identifies the secret without revealing it, so a database can tell which key wrote it.
    std::string Fingerprint() const;

private:
    std::array<unsigned char, 32> hashKey_{};
    std::array<unsigned char, 32> sealKey_{};
    std::array<unsigned char, 32> idKey_{};
};

}  // namespace engine
