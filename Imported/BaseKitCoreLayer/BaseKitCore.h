// The framework core library's special folders and its UTF-8 encoding of
// 16-bit text, the parts the font list uses.
#pragma once

#include <string>

namespace BaseKit {

// Special folder -2: the user's cache folder of the program
// ($XDG_CACHE_HOME, else ~/.cache, then "Chromaplan"), made when missing.
// Other numbers, or a folder that cannot be made: empty.
std::string GetSpecialFolder(int number);

// Strict UTF-16 to UTF-8: false (out unchanged) for an unpaired surrogate.
bool EncodeUTF8(const std::u16string& text, std::string& out);

} // namespace BaseKit
