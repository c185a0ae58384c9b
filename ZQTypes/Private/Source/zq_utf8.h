// The library's UTF-8 codec for 16-bit units: one- to three-byte forms,
// overlong forms and lone surrogates accepted, no four-byte forms.
#pragma once

#include <cstdint>

namespace zq_utf8 {

inline constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

// Bytes of the sequence starting at p that stays within end, or 0 when p
// starts no valid sequence.
unsigned SequenceLength(const unsigned char* p, const unsigned char* end);

// Units in the text up to its zero byte or the byte limit; -1 when an
// invalid sequence is met.
int64_t Count(const char* text, uint32_t limit);
// Units of the complete valid sequences at the start of the bytes; the
// number of bytes they use goes to consumed.
uint32_t CountStrict(const char* text, uint32_t length, uint32_t& consumed);
// Decodes count units (as counted above) into out.
void Decode(const char* text, uint32_t count, char16_t* out);

// Bytes of the UTF-8 form of one unit (1 to 3).
inline unsigned EncodedLength(uint16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }
// Writes the UTF-8 form of one unit; gives the number of bytes.
unsigned Encode(uint16_t unit, char* out);

} // namespace zq_utf8
