// CSB screen files and the screen library's data operations. A CSB file is
// the 256-byte header (little-endian words at the header's offsets) followed
// by the chain data at the header's data position; word 108 holds the data's
// CRC-32.
#include "Imported/HalftoneLibShared/ScreenLibrary.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Reads, checks and writes CSB screen files, reorders their chain data and builds a threshold
// screen from a matrix. One field table drives both the encoding and the decoding of the header,
// so the two directions stay in step. Both kinds of rotation, fixed-size pixels and run-coded
// ones, take their output order from the same walk over chains and pixels. Functions that produce
// data return it in a malloc'ed block that the caller has to free, and they set the output pointer
// only on success.
void put32(unsigned char* p, int32_t v)
{
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char)(u >> (8 * i));
}

int32_t get32(const unsigned char* p)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // shift into a sign bit.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Ties a byte offset in the stored header to the 32-bit member kept there.
struct Field
{
    int offset;
    int32_t ScreenHeader::*member;
};

// The two 16-bit words at offsets 0 and 2 and the text at 192 are handled apart from this table. A
// new 32-bit word needs just one entry here to be both read and written.
const Field kFields[] = {
    {4, &ScreenHeader::flags},     {8, &ScreenHeader::A},           {12, &ScreenHeader::B},
    {16, &ScreenHeader::N},        {20, &ScreenHeader::M},          {24, &ScreenHeader::NC},
    {28, &ScreenHeader::CL},       {32, &ScreenHeader::MAXLEVEL},   {36, &ScreenHeader::GAMPIX},
    {40, &ScreenHeader::GAMTYPE},  {44, &ScreenHeader::NOMLIN},     {48, &ScreenHeader::VSH},
    {52, &ScreenHeader::HSH},      {56, &ScreenHeader::RVSH},       {60, &ScreenHeader::RHSH},
    {64, &ScreenHeader::V9SH},     {68, &ScreenHeader::H9SH},       {72, &ScreenHeader::RV9SH},
    {76, &ScreenHeader::RH9SH},    {80, &ScreenHeader::VHD},        {84, &ScreenHeader::HHD},
    {88, &ScreenHeader::RVHD},     {92, &ScreenHeader::RHHD},       {96, &ScreenHeader::CHAINSTEP},
    {100, &ScreenHeader::REVSTEP}, {104, &ScreenHeader::word104},   {108, &ScreenHeader::word108},
    {112, &ScreenHeader::ZMODSC},  {116, &ScreenHeader::SCRDATLEN}, {120, &ScreenHeader::dataPosition},
    {124, &ScreenHeader::word124}, {128, &ScreenHeader::word128},   {132, &ScreenHeader::NUMBER},
};

// The four-byte bit is tested first, so flags with both bits set (6) give 4.
int bytesPerValue(const ScreenHeader& h) { return h.flags & 4 ? 4 : h.flags & 2 ? 2 : 1; }

// CRC-32 over a length that may exceed what zlib's uInt count can hold, hence the pieces of at
// most 1 GiB; the running value carries over from piece to piece. A length of 0 gives 0.
uint32_t crcOf(const unsigned char* data, size_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        uInt piece = uInt(length > (1u << 30) ? (1u << 30) : length);
        crc = crc32(crc, data, piece);
        data += piece;
        length -= piece;
    }
    return uint32_t(crc);
}

} // namespace

void encode_csbheader(const ScreenHeader& h, unsigned char bytes[256])
{
    // Bytes 136 to 191 belong to no field, so they are stored as zeros.
    std::memset(bytes, 0, 256);
    bytes[0] = (unsigned char)(h.identification & 0xFF);
    bytes[1] = (unsigned char)(h.identification >> 8);
    bytes[2] = (unsigned char)(h.version & 0xFF);
    bytes[3] = (unsigned char)(h.version >> 8);
    for (const Field& f : kFields)
        put32(bytes + f.offset, h.*f.member);
    std::memcpy(bytes + 192, h.DESCR, sizeof h.DESCR);
    // Ends the text with a zero even when DESCR is full, which leaves 63 usable characters.
    bytes[255] = 0;
}

// Fails only for a null h: the identification and the values are taken as they stand, and
// load_csbheader_from_screenlib does the checking.
bool decode_csbheader(const unsigned char bytes[256], ScreenHeader* h)
{
    if (!h)
        return false;
    *h = ScreenHeader{};
    h->identification = uint16_t(bytes[0] | bytes[1] << 8);
    h->version = uint16_t(bytes[2] | bytes[3] << 8);
    for (const Field& f : kFields)
        h->*f.member = get32(bytes + f.offset);
    std::memcpy(h->DESCR, bytes + 192, sizeof h->DESCR);
    h->DESCR[sizeof h->DESCR - 1] = '\0';
    return true;
}

int load_csbheader_from_screenlib(const char*, ScreenHeader* header, FILE* file, char* text)
{
    auto fail = [&](const char* why) {
        if (text)
            std::snprintf(text, 256, "%s", why);
        return -1;
    };
    if (!file || !header)
        return fail("no file");
    unsigned char bytes[256];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return fail("short header");
    // The caller's header is overwritten before the checks below, so after a failure from here on
    // it holds the rejected values.
    decode_csbheader(bytes, header);
    if (header->identification != kCsbThresholds && header->identification != kCsbRuns)
        return fail("not a CSB file");
    // Bounds a hostile header before anyone allocates from it.
    if (header->NC <= 0 || header->CL <= 0 || header->SCRDATLEN <= 0 || header->dataPosition < kCsbHeaderSize
        || header->ZMODSC <= 0 || header->MAXLEVEL <= 0 || header->MAXLEVEL > 65535)
        return fail("header values out of range");
    // Bounded after each factor, so that no product can overflow.
    const long long pixels = (long long)header->NC * header->CL;
    // Two positive 32-bit factors stay below 2^62, and once pixels is at most 2^26 the product
    // with ZMODSC stays below 2^57.
    if (pixels > (1LL << 26))
        return fail("data length does not fit the chains");
    // Threshold data must have exactly the computed length: NC 2, CL 4, ZMODSC 1 and two bytes per
    // value require SCRDATLEN 16. The length of run-coded data depends on its runs, so there only
    // the upper limit applies.
    const long long values = pixels * header->ZMODSC;
    if (values > (1LL << 26)
        || (header->identification == kCsbThresholds && (long long)header->SCRDATLEN != values * bytesPerValue(*header))
        || header->SCRDATLEN > (1 << 28))
        return fail("data length does not fit the chains");
    return 0;
}

// Returns 1 for a mismatch and -1 for unusable arguments. The data must hold at least SCRDATLEN
// bytes.
int check_csbdata(const ScreenHeader* header, const unsigned char* data)
{
    if (!header || !data || header->SCRDATLEN < 0)
        return -1;
    return crcOf(data, size_t(header->SCRDATLEN)) == uint32_t(header->word108) ? 0 : 1;
}

int write_csb_file(const char* path, ScreenHeader header, const unsigned char* data)
{
    if (!path || !data || header.SCRDATLEN < 0)
        return -1;
    // The header is a by-value copy, so the caller's own keeps its old position and check word.
    // Both must be set before the encoding below; the check word covers the data only, not the
    // header.
    header.dataPosition = kCsbHeaderSize;
    header.word108 = int32_t(crcOf(data, size_t(header.SCRDATLEN)));
    unsigned char bytes[256];
    encode_csbheader(header, bytes);
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return -1;
    bool ok = std::fwrite(bytes, 1, 256, f) == 256
              && std::fwrite(data, 1, size_t(header.SCRDATLEN), f) == size_t(header.SCRDATLEN);
    // fclose stands first so that the file is closed even after a failed write; its result counts
    // too, because buffered bytes may fail only at that point.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? 0 : -1;
}

namespace {

// The order of a rotation: for every output pixel, the (chain, pixel) it
// comes from.
template <typename Visit>
void rotationWalk(const ScreenHeader* h, Visit&& visit)
{
    // CL must be above 0 here because of the remainders; SsbRotate checks this before it calls.
    // There are always CL * NC visits.
    const int CL = h->CL, NC = h->NC;
    // The remainder keeps the sign of REVSTEP, so -1 with CL 4 gives -1 and is lifted to 3.
    int s = h->REVSTEP % CL;
    if (s < 0)
        s += CL;
    // c is the pixel at which the current round began, and k counts the output pixels of that
    // round.
    int c = s, k = 0;
    for (int i = 0; i < CL; ++i) {
        // Pixel s of every chain, last chain first.
        for (int chain = NC - 1; chain >= 0; --chain)
            visit(chain, s);
        // A round ends after CL output pixels, and the next begins one pixel further on. With CL
        // 4, NC 2, REVSTEP 0 and CHAINSTEP 2, s takes the values 0, 2, 1, 3. If NC does not divide
        // CL, k steps past CL without equalling it.
        k += NC;
        if (k == CL) {
            s = c + 1;
            c = c + 1;
            k = 0;
        } else {
            s += h->CHAINSTEP;
        }
        s %= CL;
        if (s < 0)
            s += CL;
    }
}

uint32_t valueAt(const unsigned char* p, size_t index, int bpv)
{
    p += index * size_t(bpv);
    return bpv == 4   ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
           : bpv == 2 ? uint32_t(p[0]) | uint32_t(p[1]) << 8
                      : p[0];
}

void putValue(unsigned char* p, size_t index, int bpv, uint32_t v)
{
    p += index * size_t(bpv);
    for (int i = 0; i < bpv; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Run-coded chains: every pixel a rising run of levels that ends at a 0
// (skipped) or where a smaller value starts the next pixel. The rotated data
// ends every pixel with a 0, so that no two runs can merge.
int rotateRuns(const ScreenHeader* h, const unsigned char* data, unsigned char** out)
{
    const int bpv = bytesPerValue(*h);
    if (h->SCRDATLEN <= 0)
        return 0;
    // Counts whole values only; leftover bytes at the end are ignored.
    const size_t values = size_t(h->SCRDATLEN) / size_t(bpv);
    const size_t pixels = size_t(h->NC) * size_t(h->CL);
    std::vector<std::pair<size_t, size_t>> runs(pixels); // first value, length
    // A first pass finds where each run starts, because runs differ in length and the walk needs
    // them out of order. It also sums up the output size.
    size_t pos = 0, total = 0;
    for (size_t p = 0; p < pixels; ++p) {
        const size_t first = pos;
        uint32_t previous = 0;
        size_t length = 0;
        bool ended = false;
        while (pos < values) {
            const uint32_t g = valueAt(data, pos, bpv);
            if (g == 0) {
                ++pos;
                ended = true;
                break;
            }
            // The smaller value is not consumed, as it opens the next pixel. For two pixels, 2 5 3
            // 0 splits into 2 5 and 3, and unrotated that would be written as 2 5 0 3 0. Equal
            // neighbours stay in one run.
            if (length > 0 && g < previous) {
                ended = true;
                break;
            }
            previous = g;
            ++length;
            ++pos;
        }
        // A last run that stops at the end of the data without a 0 is accepted; a pixel with
        // neither a value nor a 0 is not.
        if (!ended && length == 0)
            return 0; // the data ends before the chains do
        // A pixel that consists of just a 0 has length 0, yet still takes one value in the output
        // for its end mark.
        runs[p] = {first, length};
        total += length + 1;
    }
    // The 1 GiB limit keeps the returned length within an int.
    if (total * size_t(bpv) > size_t(1) << 30)
        return 0;
    unsigned char* o = static_cast<unsigned char*>(std::malloc(total * size_t(bpv)));
    if (!o)
        return 0;
    size_t w = 0;
    rotationWalk(h, [&](int chain, int s) {
        const auto& run = runs[size_t(chain) * size_t(h->CL) + size_t(s)];
        for (size_t i = 0; i < run.second; ++i)
            putValue(o, w++, bpv, valueAt(data, run.first + i, bpv));
        putValue(o, w++, bpv, 0);
    });
    *out = o;
    return int(total * size_t(bpv));
}

} // namespace

void SsbRotateChains(const ScreenHeader* h, const unsigned char* data, int bpv, unsigned char* out)
{
    // The ZMODSC values of a pixel move as one block and keep their order. memcpy requires that
    // out does not overlap data.
    const size_t pixelBytes = size_t(h->ZMODSC) * size_t(bpv);
    size_t w = 0;
    rotationWalk(h, [&](int chain, int s) {
        std::memcpy(out + w, data + (size_t(chain) * size_t(h->CL) + size_t(s)) * pixelBytes, pixelBytes);
        w += pixelBytes;
    });
}

int SsbRotate(void*, const ScreenHeader* h, const unsigned char* data, unsigned char** out)
{
    if (!h || !data || !out || h->NC <= 0 || h->CL <= 0 || h->ZMODSC <= 0)
        return 0;
    // Runs have no fixed size per pixel, so they cannot be addressed by index as in
    // SsbRotateChains.
    if (h->identification == kCsbRuns)
        return rotateRuns(h, data, out);
    const size_t total = size_t(h->NC) * size_t(h->CL) * size_t(h->ZMODSC) * size_t(bytesPerValue(*h));
    unsigned char* o = static_cast<unsigned char*>(std::malloc(total));
    if (!o)
        return 0;
    SsbRotateChains(h, data, bytesPerValue(*h), o);
    *out = o;
    return int(total);
}

namespace {
// Needs SCRDATLEN readable bytes in data; a length of 0 is an error here, not an empty copy.
int passThrough(const char* what, const ScreenHeader* h, const unsigned char* data, unsigned char** out)
{
    if (!h || !data || !out || h->SCRDATLEN <= 0)
        return -1;
    unsigned char* o = static_cast<unsigned char*>(std::malloc(size_t(h->SCRDATLEN)));
    if (!o)
        return -1;
    std::memcpy(o, data, size_t(h->SCRDATLEN));
    *out = o;
    std::printf("%s: screen data passed through unchanged\n", what);
    return h->SCRDATLEN;
}
} // namespace

int SsbSwingle(void*, const ScreenHeader* h, const unsigned char* data, unsigned char** out, const void*, double, int)
{
    return passThrough("SsbSwingle", h, data, out);
}

int SsbRumbo(void*, const ScreenHeader* h, const unsigned char* data, unsigned char** out, const void*, int)
{
    return passThrough("SsbRumbo", h, data, out);
}

int ScrGenThreshold(void*, int xStep, int yStep, int xCount, int yCount, const uint16_t* matrix, int levels, int,
                    ScreenHeader* header, unsigned char** data)
{
    // A rectangular tile: one chain per row, the tile repeating along it.
    if (!header || !data || !matrix || xCount <= 0 || yCount <= 0 || levels <= 0 || levels > 255
        || (long long)xCount * yCount > (1 << 24))
        return 1;
    (void)xStep;
    (void)yStep;
    // The limit of 2^24 pixels above lets n fit the 32-bit GAMPIX and SCRDATLEN.
    const size_t n = size_t(xCount) * size_t(yCount);
    unsigned char* d = static_cast<unsigned char*>(std::malloc(n));
    if (!d)
        return 2;
    // Values above levels are cut down to it: with levels 100, 130 becomes 100. Without this, a
    // value above 255 would lose its high bits in the byte. A 0 stays 0, which ScrGenLevelData
    // counts as on from the first level.
    for (size_t i = 0; i < n; ++i)
        d[i] = (unsigned char)std::min<int>(matrix[i], levels);
    *header = ScreenHeader{};
    // The header is filled in only after the allocation succeeded, so a failed call leaves the
    // caller's header and data pointer untouched.
    header->identification = kCsbThresholds;
    header->version = 1;
    header->A = 0;
    header->B = xCount;
    header->N = 1;
    header->NC = yCount;
    header->CL = xCount;
    header->MAXLEVEL = levels;
    header->GAMPIX = int32_t(n);
    header->GAMTYPE = 3; // per-level data from ScrGenLevelData
    header->NOMLIN = 0;
    header->CHAINSTEP = 0;
    header->REVSTEP = 0;
    header->ZMODSC = 1;
    header->SCRDATLEN = int32_t(n);
    *data = d;
    return 0;
}
