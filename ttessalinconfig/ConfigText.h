// Text helpers of the configuration library: owned texts, case-blind
// comparison, "C"-locale number formatting and parsing, code-page
// conversion, bounded copies into caller buffers and the name encoding of
// the configuration file.
#pragma once

#include "ZQTypes/zq_format.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ttc {

// An owned text that may be missing (none), distinct from an empty one.
using Text = std::optional<std::string>;

bool equalsCi(const std::string& a, const std::string& b);
bool equalsCi(const std::string& a, const char* b);
bool equalsCi(const char* a, const char* b);
bool equalsCi(const Text& a, const char* b);
// True when text begins with prefix, compared without regard to case.
bool startsWithCi(const std::string& text, const std::string& prefix);

// printf-style formatting in the "C" locale, whatever the process locale.
std::string formatC(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);
// The leading decimal integer of text (0 when there is none).
int leadingInt(const std::string& text);
// The leading floating-point number of text in the "C" locale (0.0 when none).
double leadingDouble(const std::string& text);

// The local code page is UTF-8 on this platform: valid UTF-8 is copied as
// it stands; other bytes are read as Latin-1. Missing or empty text prints
// "Input string is invalid\n" and gives none.
Text localToUtf8(const Text& text);
bool isValidUtf8(const std::string& text);

// Copies text into a caller buffer of capacity bytes: at most capacity - 1
// bytes, always terminated (nothing for a capacity below 1).
void copyBounded(char* out, std::size_t capacity, const std::string& text);
// Copies at most max - 1 bytes and pads with NUL up to max - 1 bytes; the
// buffer's last byte is left as the caller supplied it.
void copyPadded(char* out, int max, const std::string& text);

// The eighteen characters the configuration file encodes in names.
extern const char* const kIllegalNameCharacters;
std::optional<std::string> encodeName(const std::string& text);
// Decoded name, or nullopt when it does not fit the 308-byte name buffer.
std::optional<std::string> decodeName(const std::string& text);

// This computer's name: the logical name COMPUTERNAME, else the host name.
std::string computerName();
// The folder of temporary files: ZQ_TESSALIN_TMP, else TMP, else TMPDIR,
// else /tmp.
std::string temporaryFolder();
// The data folder: the first non-empty of ZQ_TESSALIN_CONFIGURATION and
// ZQ_DATA_TESSALIN; nullopt when neither is set.
std::optional<std::string> dataFolder();
// Joins a folder and a name with "/" (no doubled separator).
std::string joinPath(const std::string& folder, const std::string& name);
// A logical name that holds a non-zero number.
bool debugSwitch();

} // namespace ttc
