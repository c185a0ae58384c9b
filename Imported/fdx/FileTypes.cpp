// File-type detection on libtiff: the magic bytes, then every directory's
// size, resolution, unit, samples, fill order and photometric reading.
#include "Imported/fdx/FileTypes.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/streambase/ImageProxy.h"

#include <mutex>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <unistd.h>

namespace {

bool gReadFromCache = true, gWriteToCache = true;
int gSelectionUpdates = 0;
// A file with more images than this is read for its first ones only.
constexpr int kMaxImages = 64;

void quiet(const char*, const char*, va_list) {}

// Only a regular file is looked at, so that no pipe is waited on and no
// device read by the TIFF library.
bool looksLikeTiff(const std::string& path)
{
    unsigned char magic[4] = {};
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::FILE* f = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (!f)
        return false;
    const size_t n = std::fread(magic, 1, 4, f);
    std::fclose(f);
    return n == 4
           && ((magic[0] == 'I' && magic[1] == 'I' && (magic[2] == 42 || magic[2] == 43) && magic[3] == 0)
               || (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && (magic[3] == 42 || magic[3] == 43)));
}

uint64_t fromBytes(const unsigned char* p, int n, bool bigEndian)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint64_t(p[bigEndian ? n - 1 - i : i]) << (8 * i);
    return v;
}

// The resolution unit as the directory at offset stores it, 0 without one.
// libtiff drops a value it does not know and answers inch, so a unit the
// file names but no reader knows is read from the entry itself.
int storedResolutionUnit(const std::string& path, uint64_t offset)
{
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::FILE* f = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (!f)
        return 0;
    unsigned char header[4] = {};
    int unit = 0;
    if (std::fread(header, 1, 4, f) == 4) {
        const bool big = header[0] == 'M';
        const bool bigTiff = fromBytes(header + 2, 2, big) == 43;
        const int countBytes = bigTiff ? 8 : 2, entryBytes = bigTiff ? 20 : 12;
        unsigned char count[8] = {};
        if (std::fseek(f, long(offset), SEEK_SET) == 0
            && std::fread(count, 1, size_t(countBytes), f) == size_t(countBytes)) {
            const uint64_t entries = fromBytes(count, countBytes, big);
            unsigned char e[20];
            for (uint64_t i = 0; i < entries && i < 4096; ++i) {
                if (std::fread(e, 1, size_t(entryBytes), f) != size_t(entryBytes))
                    break;
                if (fromBytes(e, 2, big) == TIFFTAG_RESOLUTIONUNIT && fromBytes(e + 2, 2, big) == TIFF_SHORT) {
                    unit = int(fromBytes(e + (bigTiff ? 12 : 8), 2, big));
                    break;
                }
            }
        }
    }
    std::fclose(f);
    return unit;
}

// The most bytes one stored byte can stand for in each compression, so
// that data too short for the claimed size is seen before a reader
// allocates for it: none 1, PackBits 64 (two bytes for 128), LZW 4096 (a
// code of nine or more bits for at most 4096 bytes), Deflate 1032. Other
// schemes (fax codings of one-bit pages) need only have data for every
// strip.
uint64_t largestExpansion(uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 4096;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    default: return 0;
    }
}

// Whether the strips or tiles of the current directory hold data, inside
// the file, for what the header claims; empty when they do.
std::string dataShortfall(TIFF* tif, uint64_t fileSize)
{
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (pieces == 0)
        return "holds no image data";
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    uint64_t held = 0;
    for (uint32_t i = 0; i < pieces; ++i) {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        const uint64_t bytes = failed ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &failed);
        if (failed || bytes == 0 || offset > fileSize || bytes > fileSize - offset)
            return "holds no image data for " + std::string(tiled ? "tile " : "strip ") + std::to_string(i) + " of "
                   + std::to_string(pieces);
        held += bytes;
    }
    uint32_t height = 0;
    uint16_t planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Tiles are stored whole; strips hold the image's rows, the last one
    // perhaps fewer.
    const uint64_t claimed =
        tiled ? uint64_t(TIFFTileSize64(tif)) * pieces
              : uint64_t(TIFFScanlineSize64(tif)) * height * (planar == PLANARCONFIG_SEPARATE ? samples : 1u);
    const uint64_t expansion = largestExpansion(compression);
    if (expansion != 0 && claimed / expansion > held)
        return "holds " + std::to_string(held) + " bytes of image data, too few for the " + std::to_string(claimed)
               + " bytes its header claims";
    return std::string();
}

uint64_t sizeOfFile(const std::string& path)
{
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::FILE* f = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why);
    if (!f)
        return 0;
    uint64_t size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long end = std::ftell(f);
        size = end > 0 ? uint64_t(end) : 0;
    }
    std::fclose(f);
    return size;
}

SBS_TImageTicket ticketOf(TIFF* tif, const std::string& path, uint64_t fileSize)
{
    SBS_TImageTicket t;
    t.path = path;
    t.format = "TIFF";
    uint32_t w = 0, h = 0;
    uint16_t bits = 1, spp = 1, unit = RESUNIT_INCH, fill = FILLORDER_MSB2LSB, photometric = PHOTOMETRIC_MINISWHITE;
    float xres = 0, yres = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool hasRes = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    t.width = int(w);
    t.height = int(h);
    t.bitsPerSample = bits;
    t.planes = spp;
    t.bitOrder = fill == FILLORDER_LSB2MSB ? 1 : 0;
    const int stored = storedResolutionUnit(path, TIFFCurrentDirOffset(tif));
    const bool knownUnit =
        stored == 0 || stored == RESUNIT_NONE || stored == RESUNIT_INCH || stored == RESUNIT_CENTIMETER;
    if (!knownUnit)
        t.unknownUnit = stored;
    if (hasRes && xres > 0 && yres > 0 && knownUnit && unit != RESUNIT_NONE) {
        t.unit = unit == RESUNIT_CENTIMETER ? SBS_UNIT_CM : SBS_UNIT_INCH;
        t.extentX = double(w) / xres;
        t.extentY = double(h) / yres;
    }
    t.dataShortfall = dataShortfall(tif, fileSize);
    const int top = bits >= 16 ? 255 : (1 << (bits > 8 ? 8 : bits)) - 1;
    if (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_SEPARATED) {
        t.hasInkInfo = true;
        t.dot0 = 0;
        t.dot100 = top;
    } else if (photometric == PHOTOMETRIC_MINISBLACK) {
        t.hasInkInfo = true;
        t.dot0 = top;
        t.dot100 = 0;
    }
    return t;
}

} // namespace

void FDX_TCore::SetReadFromCache(bool on) { gReadFromCache = on; }
void FDX_TCore::SetWriteToCache(bool on) { gWriteToCache = on; }
bool FDX_TCore::ReadsFromCache() { return gReadFromCache; }
bool FDX_TCore::WritesToCache() { return gWriteToCache; }

std::string FDX_PathOfUrl(const std::string& url)
{
    if (url.rfind("file://", 0) != 0)
        return url;
    std::string rest = url.substr(7);
    // "file://host/path": only the local host is ours.
    if (!rest.empty() && rest[0] != '/') {
        const size_t slash = rest.find('/');
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit((unsigned char)rest[i + 1])
            && std::isxdigit((unsigned char)rest[i + 2])) {
            out += char(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += rest[i];
        }
    }
    return out;
}

int FDX_TCore::FillImageProxy(SBS_TImageProxy& proxy, const std::string& url, int, int)
{
    proxy.Clear();
    const std::string path = FDX_PathOfUrl(url);
    if (path.empty() || !looksLikeTiff(path))
        return -1;
    // Opened once, as a regular file: libtiff reads what was looked at
    // (TIFFClose closes the descriptor).
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(path, WideFile::kAnyFileSize, opened, why);
    if (fd < 0)
        return -1;
    TIFFErrorHandler oldError = TIFFSetErrorHandler(quiet), oldWarning = TIFFSetWarningHandler(quiet);
    TIFF* tif = TIFFFdOpen(fd, path.c_str(), "r");
    if (!tif)
        ::close(fd);
    if (tif) {
        const uint64_t fileSize = sizeOfFile(path);
        int images = 0;
        do
            proxy.AddTicket(ticketOf(tif, path, fileSize));
        while (++images < kMaxImages && TIFFReadDirectory(tif));
        TIFFClose(tif);
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
    return proxy.GetNrTickets() > 0 ? 0 : -1;
}

void FDX_TMagic::UpdateDefaultSelection() { ++gSelectionUpdates; }
int FDX_TMagic::DefaultSelectionUpdates() { return gSelectionUpdates; }

namespace {
std::mutex gInitLock;
int gInitializations = 0;
} // namespace

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_fdx__()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    if (gInitializations == 0) {
        FDX_TMagic::UpdateDefaultSelection();
        ++gInitializations;
    }
    return true;
}

int FDX_InitializationCount()
{
    std::lock_guard<std::mutex> lock(gInitLock);
    return gInitializations;
}
