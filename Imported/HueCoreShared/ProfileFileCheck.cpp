/*
 * Finds the first structural fault in an ICC file held in memory and puts it into words.
 * iccFileDamage checks the length, the header's size, the tag table and each tag's range, then
 * lets Little CMS try to open the profile. The order matters, as later steps read bytes that
 * earlier ones have shown to be there. iccFileDamageText turns the result into a sentence, empty
 * for a whole file.
 */
#include "Imported/HueCoreShared/ProfileFileCheck.h"

#include <lcms2.h>

namespace huecore {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kTagEntryBytes = 12;

// The caller must know that four bytes exist at the position. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::string signatureText(std::uint32_t signature)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((signature >> shift) & 0xff);
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

} // namespace

IccFileDamage iccFileDamage(const std::string& bytes)
{
    IccFileDamage damage;
    damage.fileSize = bytes.size();
    if (bytes.size() < kHeaderBytes + 4) {
        damage.kind = IccFileDamage::TooShort;
        return damage;
    }
    damage.headerSize = bigEndian32(bytes, 0);
    if (damage.headerSize > bytes.size()) {
        damage.kind = IccFileDamage::SizeDiffers;
        return damage;
    }
    // The profile is the bytes its header sizes; what a writer padded the
    // file with after them is no part of it, and a tag there is not read.
    const std::uint64_t end = damage.headerSize;
    const std::uint64_t count = bigEndian32(bytes, kHeaderBytes);
    // Computed in 64 bits, so a huge count cannot wrap around and pass. Ten tags need 128 + 4 + 10
    // * 12 = 252 bytes. A header size below 132, even 0, also ends here.
    if (kHeaderBytes + 4 + count * kTagEntryBytes > end) {
        damage.kind = IccFileDamage::TagTableOutside;
        return damage;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeaderBytes + 4 + std::size_t(i) * kTagEntryBytes;
        const std::uint64_t offset = bigEndian32(bytes, entry + 4);
        const std::uint64_t size = bigEndian32(bytes, entry + 8);
        // A tag may end exactly at the header's size, but not begin inside the 128-byte header.
        if (offset < kHeaderBytes || offset + size > end) {
            damage.kind = IccFileDamage::TagOutside;
            damage.tag = signatureText(bigEndian32(bytes, entry));
            return damage;
        }
    }
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(end));
    if (!profile) {
        damage.kind = IccFileDamage::NotOpened;
        return damage;
    }
    cmsCloseProfile(profile);
    return damage;
}

std::string iccFileDamageText(const IccFileDamage& damage)
{
    const std::string held = std::to_string(damage.fileSize) + " bytes";
    switch (damage.kind) {
    case IccFileDamage::None: break;
    case IccFileDamage::TooShort: return "the file holds only " + held + ", too few for an ICC profile";
    case IccFileDamage::SizeDiffers:
        return "the file holds " + held + " but its header gives " + std::to_string(damage.headerSize)
               + ": it is cut short or damaged";
    case IccFileDamage::TagTableOutside:
        // A header size below the file's means that padding follows, so the text names the
        // header's size as the limit. Otherwise the two are equal here.
        if (damage.headerSize < damage.fileSize)
            return "the file's tag table runs past the " + std::to_string(damage.headerSize)
                   + " bytes its header gives: it is damaged";
        return "the file's tag table runs past its end: it is damaged";
    case IccFileDamage::TagOutside:
        if (damage.headerSize < damage.fileSize)
            return "the tag '" + damage.tag + "' lies outside the " + std::to_string(damage.headerSize)
                   + " bytes its header gives: it is damaged";
        return "the tag '" + damage.tag + "' lies outside the file: it is damaged";
    case IccFileDamage::NotOpened: return "the colour engine cannot open the file as an ICC profile";
    }
    return std::string();
}

} // namespace huecore
