// Machine-scope data protection: secrets that every account of this machine
// may read back, and no other machine. The machine key is a file of 32
// random bytes, made once with mode 0600 in <state root>/dataprotection
// (ZQ_PLATFORM_ROOT, see PlatformState.h). A protected value is the Base64
// text of: magic "ZQDP", version 1, a 12-byte nonce, the AES-256-GCM
// ciphertext and its 16-byte tag.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The protected Base64 text of secret, or nullopt when no key can be had.
std::optional<std::string> protectSecret(const std::string& secret);

enum class UnprotectResult {
    Secret,    // a protected value, decrypted
    NotTagged, // no protected value of ours: the text itself is the secret
    Failed,    // a protected value that does not decrypt with this key
};
// Reads a stored value: on Secret, secret receives the decrypted text; on
// NotTagged, the stored text itself; on Failed, nothing.
UnprotectResult unprotectSecret(const std::string& stored, std::string& secret);

// Base64 (standard alphabet, padded).
std::string base64Encode(const std::string& bytes);
// nullopt for text that is no valid Base64.
std::optional<std::string> base64Decode(const std::string& text);

} // namespace platform
