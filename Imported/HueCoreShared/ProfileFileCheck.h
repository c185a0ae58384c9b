// Whether the bytes of an ICC profile file are whole: a file cut short or
// damaged must be refused before anything of it is stored, although the
// colour engine opens many such files and quietly drops the tags it cannot
// reach. Bytes after the size the header gives are padding, not damage.
#pragma once

#include <cstdint>
#include <string>

namespace huecore {

struct IccFileDamage
{
    enum Kind {
        None,
        TooShort,        // fewer bytes than a header and a tag count
        SizeDiffers,     // the header gives more bytes than the file holds
        TagTableOutside, // the tag table runs past the header's size or the file
        TagOutside,      // a tag's data lies (partly) outside them
        NotOpened,       // the colour engine does not open it
    };
    Kind kind = None;
    std::uint64_t fileSize = 0;
    std::uint64_t headerSize = 0; // from SizeDiffers on
    std::string tag;              // TagOutside: the tag's signature
};

// The first fault found in the file's bytes; kind None when it is whole.
IccFileDamage iccFileDamage(const std::string& bytes);

// The fault in plain words (for logs and the library's error text).
std::string iccFileDamageText(const IccFileDamage& damage);

} // namespace huecore
