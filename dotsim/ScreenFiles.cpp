// Screen files into screen blocks: ISB files (fixed 80-byte header, a
// threshold matrix walked into chains) and CSB files (the screen library's
// header, checked chain data), with the rotation of asymmetric screens.
// Every size read from a file is bounded before anything is allocated.
#include "dotsim/ScreenFiles.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "dotsim/ScreenMessages.h"

#include "Imported/HalftoneLibShared/ScreenLibrary.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace dotsim {

namespace {

// Turns a screen file into a block that owns its chain data. readScreenFile opens the file, tells
// the format from its first two bytes and hands the open stream to readIsb or readCsb. Both fill
// the block's header, check the placements, read the values and turn them if the screen is
// asymmetric and rotation is asked for. The data pointer is set last, so a failed read may leave a
// changed header but no new data. describeFromBlock then lends the data to a descriptor, while
// angleRow and rulingIndex choose entries from lists of angles and rulings.
struct FileCloser
{
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Put together unsigned and converted at the end, so negative fields survive: four bytes of 255
// give -1.
int32_t le32(const unsigned char* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Bit 4 wins when both width bits are set: flags 6 means 4 bytes per value.
int bytesPerValue(const ScreenHeader& h) { return h.flags & 4 ? 4 : h.flags & 2 ? 2 : 1; }

// Symmetric ISB screens carry C, H or S as the last letter of their name.
bool isbNameSymmetric(const char* path)
{
    std::string name = path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // The cut is at the first dot, not the last: "r60h.v2.isb" becomes "r60h" and counts as
    // symmetric. A name with nothing before its first dot counts as asymmetric.
    size_t dot = name.find('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    while (!name.empty() && std::isspace((unsigned char)name.back()))
        name.pop_back();
    if (name.empty())
        return false;
    char last = char(std::toupper((unsigned char)name.back()));
    return last == 'C' || last == 'H' || last == 'S';
}

// Offsets larger than this cannot be placements in chains of at most 2^26
// values; bounding them keeps every sum of a shift and a half-dot shift in
// range.
constexpr int32_t kMaxShift = 1 << 24;

bool shiftInRange(const char* path, const char* field, int32_t value)
{
    if (value >= -kMaxShift && value <= kMaxShift)
        return true;
    SCRSEL_ERROR("Screen file %s: %s %d out of range (File %s line %d dd %s)", path, field, value);
    return false;
}

// The placement words of a header: the start and half-dot shifts are
// bounded, the chain advance lies inside a chain and the reversed chains
// start at most one chain length on, as the chain row and the rotation
// expect. Sizes were checked by the header reader.
bool placementsInRange(const ScreenHeader& h, const char* path)
{
    const std::pair<const char*, int32_t> shifts[] = {
        {"VSH", h.VSH},     {"HSH", h.HSH},     {"RVSH", h.RVSH}, {"RHSH", h.RHSH}, {"V9SH", h.V9SH}, {"H9SH", h.H9SH},
        {"RV9SH", h.RV9SH}, {"RH9SH", h.RH9SH}, {"VHD", h.VHD},   {"HHD", h.HHD},   {"RVHD", h.RVHD}, {"RHHD", h.RHHD},
    };
    for (const auto& [field, value] : shifts)
        if (!shiftInRange(path, field, value))
            return false;
    // A step equal to the chain length is refused here, though REVSTEP below may reach it.
    if (h.CHAINSTEP < 0 || h.CHAINSTEP >= h.CL) {
        SCRSEL_ERROR("Screen file %s: CHAINSTEP %d out of range (File %s line %d dd %s)", path, h.CHAINSTEP);
        return false;
    }
    // The upper bound is included because readIsb computes REVSTEP as the chain length less a
    // remainder, which gives the full length when the remainder is 0.
    if (h.REVSTEP < 0 || h.REVSTEP > h.CL) {
        SCRSEL_ERROR("Screen file %s: REVSTEP %d out of range (File %s line %d dd %s)", path, h.REVSTEP);
        return false;
    }
    return true;
}

// Gives -1 when the size cannot be had, which readCsb treats as a failed read. The stream position
// does not move.
long long fileSize(FILE* f)
{
    struct stat st;
    return ::fstat(::fileno(f), &st) == 0 ? (long long)st.st_size : -1;
}

void traceHeader(const ScreenHeader& h, int debug)
{
    if (debug <= 1)
        return;
    SCREEN_TRACE("SCRSEL", "CSB data : A=%d B=%d N=%d M=%d NC=%d CL=%d", h.A, h.B, h.N, h.M, h.NC, h.CL);
    SCREEN_TRACE("SCRSEL", "           CHAINSTEP=%d REVSTEP=%d", h.CHAINSTEP, h.REVSTEP);
    SCREEN_TRACE("SCRSEL", "           VSH=%d HSH=%d RVSH=%d RHSH=%d", h.VSH, h.HSH, h.RVSH, h.RHSH);
    SCREEN_TRACE("SCRSEL", "           V9SH=%d H9SH=%d RV9SH=%d RH9SH=%d", h.V9SH, h.H9SH, h.RV9SH, h.RH9SH);
    SCREEN_TRACE("SCRSEL", "           VHD=%d HHD=%d RVHD=%d RHHD=%d", h.VHD, h.HHD, h.RVHD, h.RHHD);
    SCREEN_TRACE("SCRSEL", "           MAXLEVEL=%d GAMPIX=%d GAMTYPE=%d", h.MAXLEVEL, h.GAMPIX, h.GAMTYPE);
    SCREEN_TRACE("SCRSEL", "           NOMLIN=%d ZMODSC=%d NUMBER=%d FLAGS=%d", h.NOMLIN, h.ZMODSC, h.NUMBER, h.flags);
    SCREEN_TRACE("SCRSEL", "           DESCR=%s", h.DESCR);
}

// Builds a full ScreenHeader from the few fields an ISB header has, so that later steps handle
// both formats alike. Returns 0, or -1 after logging.
int readIsb(screen_block& block, FILE* f, const char* path, int rotate, int debug)
{
    unsigned char raw[80];
    // Back to the start, since readScreenFile has already consumed the identification bytes.
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(raw, 1, sizeof raw, f) != sizeof raw) {
        SCRSEL_ERROR("Screen file %s: read header failure (File %s line %d dd %s)", path);
        return -1;
    }
    const int32_t CLUSSIZ = le32(raw + 4), MAXLEVEL = le32(raw + 20), MAXPIX = le32(raw + 24), HELIO = le32(raw + 32),
                  NROWS = le32(raw + 36), NCOLS = le32(raw + 40), NCELL = le32(raw + 44), VSH = le32(raw + 48),
                  HSH = le32(raw + 52), GCD = le32(raw + 56), CHAINST = le32(raw + 60);
    // Symmetry comes from the file name alone, so renaming a file can change whether its data is
    // turned.
    const bool asymmetric = !isbNameSymmetric(path);
    if (debug > 1) {
        SCREEN_TRACE("SCRSEL", "ISB data : NROWS=%d NCOLS=%d NCELL=%d CLUSSIZ=%d", NROWS, NCOLS, NCELL, CLUSSIZ);
        SCREEN_TRACE("SCRSEL", "           MAXLEVEL=%d MAXPIX=%d HELIO=%d", MAXLEVEL, MAXPIX, HELIO);
        SCREEN_TRACE("SCRSEL", "           VSH=%d HSH=%d GCD=%d CHAINST=%d ASYMETRIC=%d", VSH, HSH, GCD, CHAINST,
                     asymmetric ? 1 : 0);
    }
    if (MAXLEVEL > 200 || MAXLEVEL < 1) {
        SCRSEL_ERROR("Screen file %s: illegal number of levels (File %s line %d dd %s)", path);
        return -1;
    }
    // Geometry a chain walk can follow: the matrix must hold exactly the
    // chains, and every divisor must be positive.
    if (NROWS <= 0 || NCOLS <= 0 || NCOLS > NROWS || NROWS > 16384 || CLUSSIZ <= 0 || GCD <= 0 || NCELL <= 0
        || MAXPIX <= 0 || (long long)NROWS * NCOLS > (1LL << 24)
        || (long long)GCD * CLUSSIZ != (long long)NROWS * NCOLS) {
        SCRSEL_ERROR("Screen file %s: read header failure (File %s line %d dd %s)", path);
        return -1;
    }
    // The shifts enter differences with NROWS below.
    if (!shiftInRange(path, "VSH", VSH) || !shiftInRange(path, "HSH", HSH))
        return -1;
    ScreenHeader& h = block.header;
    h = ScreenHeader{};
    // Not negative, because NCOLS > NROWS was refused above.
    const int A = NROWS - NCOLS;
    h.identification = kIsbIdentification;
    h.version = 1;
    h.flags = asymmetric ? 1 : 0;
    h.A = A;
    h.B = NCOLS;
    h.N = NCELL;
    h.M = 0;
    h.NC = GCD;
    h.CL = CLUSSIZ;
    h.MAXLEVEL = MAXLEVEL;
    h.GAMPIX = MAXPIX;
    h.GAMTYPE = HELIO;
    // The fraction is cut off: a MAXPIX of 50 gives 1414. MAXPIX was checked to be positive, so
    // the root is a valid divisor.
    h.NOMLIN = int32_t(10000.0 / std::sqrt(double(MAXPIX)));
    h.VSH = VSH;
    h.HSH = HSH;
    // The file holds one shift pair and the other three are derived from it. With NROWS 100, VSH
    // 30 and HSH 10, reversed is 70/10, rotated 10/70, and both together 90/70, each as
    // vertical/horizontal.
    h.RVSH = NROWS - VSH;
    h.RHSH = HSH;
    h.V9SH = HSH;
    h.H9SH = NROWS - VSH;
    h.RV9SH = NROWS - HSH;
    h.RH9SH = NROWS - VSH;
    // Cut toward zero, so VHD and RVHD stay exact opposites: with NCOLS 80, A 20 and NCELL 10 they
    // are 3 and -3, and HHD is 5.
    h.VHD = int32_t(double(NCOLS - A) / (2.0 * NCELL));
    h.HHD = h.RHHD = int32_t(double(A + NCOLS) / (2.0 * NCELL));
    h.RVHD = int32_t(double(A - NCOLS) / (2.0 * NCELL));
    h.CHAINSTEP = CHAINST;
    // The remainder takes the sign of CHAINST, which is still unchecked here, so a negative one is
    // lifted into range. With NROWS 100, GCD 10, CHAINST 7 and CLUSSIZ 800 it is 9 * 7 = 63, and
    // REVSTEP becomes 737.
    long long rev = ((long long)(NROWS / GCD - 1) * CHAINST) % CLUSSIZ;
    if (rev < 0)
        rev += CLUSSIZ;
    h.REVSTEP = int32_t(CLUSSIZ - rev);
    h.ZMODSC = 1;
    h.SCRDATLEN = NROWS * NCOLS;
    h.dataPosition = 80;
    // Covers the derived values as well as CHAINST, which came straight from the file. It must
    // pass before any rotation uses the header.
    if (!placementsInRange(h, path))
        return -1;
    block.isb = 1;
    block.asymmetric = asymmetric ? 1 : 0;
    block.rotated = asymmetric && rotate ? 1 : 0;
    traceHeader(h, debug);

    const size_t size = size_t(NROWS) * size_t(NCOLS);
    // The non-throwing form turns a lack of memory into the logged error below, and the owners
    // free both buffers on every return.
    std::unique_ptr<unsigned char[]> matrix(new (std::nothrow) unsigned char[size]);
    std::unique_ptr<unsigned char[]> chains(new (std::nothrow) unsigned char[size]);
    if (!matrix || !chains) {
        DOTSIM_SCREEN_ERROR(kScrselModule, "SCRSEL", 6, "(File %s line %d dd %s)");
        return -1;
    }
    // No seek is needed: the stream stands at byte 80, just behind the header, where dataPosition
    // says the data begins.
    if (std::fread(matrix.get(), 1, size, f) != size) {
        SCRSEL_ERROR("Screen file %s: read data failure (File %s line %d dd %s)", path);
        return -1;
    }
    if (debug > 1)
        SCREEN_TRACE("SCRSEL", "MAKING CHAIN DATA");
    if (!walkIsbChains(matrix.get(), NROWS, NCOLS, GCD, CLUSSIZ, chains.get())) {
        SCRSEL_ERROR("Screen file %s: read data failure (File %s line %d dd %s)", path);
        return -1;
    }
    // The block's data must come from malloc because releaseScreenBlock uses free, so the new[]
    // buffer cannot be handed over and its contents are copied or turned into this one.
    unsigned char* data = static_cast<unsigned char*>(std::malloc(size));
    if (!data) {
        DOTSIM_SCREEN_ERROR(kScrselModule, "SCRSEL", 6, "(File %s line %d dd %s)");
        return -1;
    }
    if (block.rotated) {
        if (debug > 1)
            SCREEN_TRACE("SCRSEL", "ROTATING CHAIN DATA");
        rotateChains(h, chains.get(), 1, data);
    } else {
        std::memcpy(data, chains.get(), size);
    }
    // The former pointer is not freed here, so a block being refilled must be released first.
    block.chainData = data;
    block.SCRDATLEN = int(size);
    return 0;
}

// Expects SCRFN to be filled already, as it goes to the header reader. Returns 0, or -1 after
// logging; the data is freed on each failure after its allocation.
int readCsb(screen_block& block, FILE* f, const char* path, int rotate, int debug)
{
    char why[256] = "";
    ScreenHeader& h = block.header;
    if (load_csbheader_from_screenlib(block.SCRFN, &h, f, why) != 0) {
        SCRSEL_ERROR("Screen file %s: read header failure (File %s line %d dd %s)", path);
        return -1;
    }
    // Traced before the placement check, so the values of a refused header can still be seen.
    traceHeader(h, debug);
    if (!placementsInRange(h, path))
        return -1;
    block.isb = 0;
    block.asymmetric = h.flags & 1;
    block.rotated = block.asymmetric && rotate ? 1 : 0;
    const int bpv = bytesPerValue(h);
    if (debug > 1) {
        SCREEN_TRACE("SCRSEL", "CSB FILE : %d bytes per pixel", bpv);
        SCREEN_TRACE("SCRSEL", " ROTATED %d", block.rotated);
    }
    // The data must lie inside the file before its length is allocated.
    const size_t size = size_t(h.SCRDATLEN);
    const long long length = fileSize(f);
    if (length < 0 || (long long)h.dataPosition + (long long)size > length) {
        SCRSEL_ERROR("Screen file %s: read data failure (File %s line %d dd %s)", path);
        return -1;
    }
    unsigned char* data = static_cast<unsigned char*>(std::malloc(size));
    if (!data) {
        DOTSIM_SCREEN_ERROR(kScrselModule, "SCRSEL", 6, "(File %s line %d dd %s)");
        return -1;
    }
    if (std::fseek(f, h.dataPosition, SEEK_SET) != 0 || std::fread(data, 1, size, f) != size) {
        std::free(data);
        SCRSEL_ERROR("Screen file %s: read data failure (File %s line %d dd %s)", path);
        return -1;
    }
    // Must see the bytes as they were read: turning them first would change what is checked.
    if (check_csbdata(&h, data) != 0) {
        std::free(data);
        SCRSEL_ERROR("Screen file %s: data corrupted (CRC error) (File %s line %d dd %s)", path);
        return -1;
    }
    if (block.rotated) {
        unsigned char* rotated = nullptr;
        int length = 0;
        // Run-coded chains can change length when turned, so SsbRotate reports the new length
        // along with the buffer. Threshold chains keep their size and are turned into a buffer
        // made here.
        if (h.identification == kCsbRuns) {
            length = SsbRotate(nullptr, &h, data, &rotated);
        } else if ((rotated = static_cast<unsigned char*>(std::malloc(size)))) {
            rotateChains(h, data, bpv, rotated);
            length = int(size);
        }
        // Also catches a failed malloc above, which leaves the length at 0. Both buffers are
        // freed, and free accepts null.
        if (length < 1 || !rotated) {
            std::free(rotated);
            std::free(data);
            SCRSEL_ERROR("Screen file %s: read data failure (File %s line %d dd %s)", path);
            return -1;
        }
        std::free(data);
        data = rotated;
        // The header takes the turned length, so that the block and its descriptors bound their
        // reads by the data they really have.
        h.SCRDATLEN = length;
    }
    block.chainData = data;
    block.SCRDATLEN = h.SCRDATLEN;
    return 0;
}

} // namespace

// Follows each chain through the matrix, starting at column 0 of row k, and writes the chains one
// after another. False means that a chain left the matrix; out may then be partly filled.
bool walkIsbChains(const unsigned char* matrix, int nrows, int ncols, int nc, int cl, unsigned char* out)
{
    // nc * cl is the number of values written, so this equality keeps the writes within a buffer
    // of the matrix's size.
    if (nrows <= 0 || ncols <= 0 || nc <= 0 || cl <= 0 || (long long)nc * cl != (long long)nrows * ncols)
        return false;
    const int A = nrows - ncols, B = ncols;
    size_t w = 0;
    for (int k = 0; k < nc; ++k) {
        int row = k, col = 0;
        for (int p = 0; p < cl; ++p) {
            // Needed although the sizes match: with more chains than rows a start lies outside,
            // and with A greater than B the jump below gives a negative column.
            if (row < 0 || row >= nrows || col < 0 || col >= ncols)
                return false;
            out[w++] = matrix[size_t(row) * size_t(ncols) + size_t(col)];
            // At the end of a row the walk jumps. With A 20 and B 80, row 10 goes on at row 30,
            // column 0, while row 85 goes on at row 5, column 60.
            if (col < B - 1) {
                ++col;
            } else if (row < B) {
                row += A;
                col = 0;
            } else {
                row -= B;
                col = B - A;
            }
        }
    }
    return true;
}

// For one value per threshold only; run-coded data goes through SsbRotate. The callers pass a
// separate out buffer as large as the data.
void rotateChains(const ScreenHeader& h, const unsigned char* data, int bpv, unsigned char* out)
{
    SsbRotateChains(&h, data, bpv, out);
}

// Returns 0 with the block filled, or -1 with the reason logged. The stream closes itself on every
// way out.
int readScreenFile(screen_block& block, const char* path, int rotate, int debug)
{
    if (debug > 1)
        SCREEN_TRACE("SCRSEL", "READ HEADER : %s", path);
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    File f(WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, opened, why));
    if (!f) {
        if (opened == WideFile::RegularFileRead::Missing)
            SCRSEL_ERROR("Screen file %s: not found (File %s line %d dd %s)", path);
        else
            SCRSEL_ERROR("Screen file %s (File %s line %d dd %s)",
                         WideFile::RegularFileProblem(path, opened, why).c_str());
        return -1;
    }
    unsigned char id[2];
    if (std::fread(id, 1, 2, f.get()) != 2) {
        SCRSEL_ERROR("Screen file %s: read header failure (File %s line %d dd %s)", path);
        return -1;
    }
    // Has to come before readCsb, which passes SCRFN on. Paths over 79 characters are cut here,
    // while the messages use the full path.
    std::snprintf(block.SCRFN, sizeof block.SCRFN, "%s", path);
    const uint16_t identification = uint16_t(id[0] | id[1] << 8);
    if (debug > 1)
        SCREEN_TRACE("SCRSEL", "READ DATA: %s", path);
    if (identification == kIsbIdentification)
        return readIsb(block, f.get(), path, rotate, debug);
    if (identification == kCsbThresholds || identification == kCsbRuns)
        return readCsb(block, f.get(), path, rotate, debug);
    SCRSEL_ERROR("Screen file %s: illegal identification (File %s line %d dd %s)", path);
    return -1;
}

// Can be called twice, since the pointer is cleared. Descriptors filled from the block still hold
// the old address and must not be loaded afterwards.
void releaseScreenBlock(screen_block& block)
{
    std::free(block.chainData);
    block.chainData = nullptr;
    block.SCRDATLEN = 0;
}

void describeFromBlock(screen_descr& d, const screen_block& b, int rev, int rot)
{
    const ScreenHeader& h = b.header;
    d.A = h.A;
    d.B = h.B;
    d.N = h.N;
    d.M = h.M;
    d.NCHAINS = h.NC;
    d.CHAINLEN = h.CL;
    d.MAXLEV = h.MAXLEVEL;
    d.GAMPIX = h.GAMPIX;
    d.GAMTYPE = h.GAMTYPE;
    d.NOMLIN10K = h.NOMLIN;
    d.CHAINSTEP = h.CHAINSTEP;
    d.REVSTEP = h.REVSTEP;
    d.ZMODSCALE = h.ZMODSC;
    d.SCRDATLEN = b.SCRDATLEN;
    // Borrowed, not copied: the block must keep its data for as long as the descriptor may be
    // loaded.
    d.chainData = b.chainData;
    d.bytesPerPixel = bytesPerValue(h);
    d.REVFLAG = rev;
    d.NOSOLID = (h.flags & 8) ? 1 : 0;
    // The header has a ready shift pair for each mix of reversed and rotated, so nothing is
    // computed here.
    if (!rev && !rot) {
        d.VSHIFT = h.VSH;
        d.HSHIFT = h.HSH;
    } else if (rot && !rev) {
        d.VSHIFT = h.V9SH;
        d.HSHIFT = h.H9SH;
    } else if (rev && !rot) {
        d.VSHIFT = h.RVSH;
        d.HSHIFT = h.RHSH;
    } else {
        d.VSHIFT = h.RV9SH;
        d.HSHIFT = h.RH9SH;
    }
}

// Finds the row nearest to an angle that repeats every m degrees. The list must ascend; a single
// row or m 0 gives row 0.
int angleRow(const std::vector<int>& angles, int m, double angle, bool oldLookup)
{
    const int n = int(angles.size());
    if (n <= 1 || m == 0)
        return 0;
    int b = int(angle);
    // An angle equal to m is not folded to 0: with m 90, 90 stays 90 and is compared with the
    // upper end of the list.
    if (b != m) {
        b %= m;
        if (b < 0)
            b += m;
    }
    const int f = angles.front(), l = angles.back();
    if (oldLookup) {
        if (b <= f)
            return 0;
        if (b >= l)
            return n - 1;
    } else {
        // Outside the list the distance is also taken around the circle. For rows from 10 to 80
        // and m 90, angle 2 is 8 from the first and 12 from the last, so row 0 wins; angle 0 is 10
        // from both, and a tie goes to the last row. The old lookup takes the nearer end without
        // wrapping.
        if (b <= f)
            return std::abs(b - f) < std::abs(m + b - l) ? 0 : n - 1;
        if (b >= l)
            return std::abs(b - f - m) < std::abs(b - l) ? 0 : n - 1;
    }
    for (int i = 0; i < n; ++i) {
        // The midpoint is cut to whole degrees: between 0 and 15 it is 7, so 7 takes the lower row
        // and 8 the upper.
        int upper = i + 1 < n ? angles[size_t(i)] + (angles[size_t(i + 1)] - angles[size_t(i)]) / 2 : l;
        if (upper >= b)
            return i;
    }
    return n - 1;
}

// Picks the nearest entry of an ascending list, or -1 for an empty one, which must be caught
// before front and back are used.
int rulingIndex(const std::vector<double>& rulings, double requested)
{
    const int n = int(rulings.size());
    if (n == 0)
        return -1;
    // Requests outside the list are held at its ends: with 60 and 70, a request for 20 becomes 60
    // and gives index 0.
    double r = std::fmin(std::fmax(requested, rulings.front()), rulings.back());
    for (int i = 0; i < n; ++i)
        if (i == n - 1
            || r < (rulings[size_t(i)] + (rulings[size_t(i + 1)] - rulings[size_t(i)]) * 0.5) * 1.0000000000000002)
            return i;
    return n - 1;
}

} // namespace dotsim
