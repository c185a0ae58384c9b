// File-type detection and line delivery of TIFF files made by the test.
#include "Imported/fdx/FileTypes.h"
#include "Imported/intake/Intake.h"
#include "Imported/streambase/ImageProxy.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The process id separates simultaneous runs, the name separates the files within one.
std::string scratch(const std::string& name)
{
    return ::testing::TempDir() + "intake-" + std::to_string(::getpid()) + "-" + name;
}

// width x height, spp samples of bits; value(x, y, s); resolution in the unit.
void writeTiff(const std::string& path, int width, int height, int spp, int bits, uint16_t photometric, uint16_t unit,
               float res, int (*value)(int, int, int))
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Four rows a strip make the taller images span several strips with a short last one: 9 rows
    // are stored as 4, 4 and 1.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 4);
    // The separated images here have two or three samples, so they are not marked as CMYK.
    if (photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_MULTIINK);
    // A res of 0 writes no resolution tags at all.
    if (res > 0) {
        TIFFSetField(t, TIFFTAG_XRESOLUTION, res);
        // Twice the horizontal value, so an extentX worked out from the wrong axis would come out
        // half as large.
        TIFFSetField(t, TIFFTAG_YRESOLUTION, res * 2);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
    }
    // libtiff derives this size from the tags, so they must be set first: 33 pixels of three 8-bit
    // samples give 99 bytes.
    std::vector<unsigned char> line(size_t(TIFFScanlineSize(t)));
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < spp; ++s) {
                // Any depth but 8 is packed as one bit per pixel, the first pixel in the highest
                // bit: pixel 9 sets 0x40 in byte 1. The sample number has no part in the position,
                // so this branch fits images of one sample.
                if (bits == 8)
                    line[size_t(x * spp + s)] = (unsigned char)value(x, y, s);
                else if (value(x, y, s))
                    line[size_t(x / 8)] |= (unsigned char)(0x80 >> (x % 8));
            }
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(t);
}

// Column, row and sample weigh differently, so a shifted line or a swapped plane shows up as a
// wrong value: ramp(5, 2, 1) is 5 + 6 + 50 = 61. The mask keeps the result within the byte that is
// stored.
int ramp(int x, int y, int s) { return (x + 3 * y + 50 * s) & 0xFF; }
int checker(int x, int y, int) { return (x + y) % 2; }

// Goes the whole way from URL through detection to producer. The caller supplies the proxy and can
// go on using it; the unique_ptr takes over the deletion that Create leaves to its caller. EXPECT
// is used because ASSERT cannot stand in a function that returns a value.
std::unique_ptr<ITK_TProducer> producerOf(const std::string& path, SBS_TImageProxy& proxy)
{
    EXPECT_EQ(FDX_TCore::FillImageProxy(proxy, "file://" + path, FDX_FILL_HEADER, FDX_IMAGE_TYPES_ALL), 0);
    return std::unique_ptr<ITK_TProducer>(ITK_TFactory::Create(proxy));
}

} // namespace

TEST(Intake, DetectsSizeResolutionAndInkValuesOfTiffFiles)
{
    struct Case
    {
        uint16_t photometric, unit;
        float res;
        int expectedUnit;
        double extentX;
        int dot0, dot100;
    };
    // clang-format off
    const Case cases[] = {
        {PHOTOMETRIC_SEPARATED,  RESUNIT_INCH,       100, SBS_UNIT_INCH, 0.4, 0,   255},
        {PHOTOMETRIC_MINISBLACK, RESUNIT_CENTIMETER, 10,  SBS_UNIT_CM,   4.0, 255, 0},
        {PHOTOMETRIC_MINISWHITE, RESUNIT_NONE,       100, SBS_UNIT_NONE, 0.0, 0,   255},
    };
    // clang-format on
    const std::string path = scratch("detect.tif");
    // The extent is width over horizontal resolution: 40 / 100 = 0.4 inch and 40 / 10 = 4 cm.
    // Without a unit no extent is worked out, though the file has a resolution. The ink values
    // follow the photometric reading: where 0 means black, no ink is 255 and full ink is 0; in the
    // other two cases it is the reverse.
    for (const Case& c : cases) {
        const int spp = c.photometric == PHOTOMETRIC_SEPARATED ? 2 : 1;
        writeTiff(path, 40, 6, spp, 8, c.photometric, c.unit, c.res, ramp);
        SBS_TImageProxy proxy;
        ASSERT_EQ(FDX_TCore::FillImageProxy(proxy, "file://" + path, FDX_FILL_HEADER, FDX_IMAGE_TYPES_ALL), 0);
        const SBS_TImageTicket* t = proxy.GetTicket(0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 40);
        EXPECT_EQ(t->height, 6);
        EXPECT_EQ(t->planes, spp);
        EXPECT_EQ(t->bitsPerSample, 8);
        EXPECT_EQ(t->unit, c.expectedUnit);
        EXPECT_NEAR(t->extentX, c.extentX, 1e-6);
        EXPECT_EQ(t->dot0, c.dot0);
        EXPECT_EQ(t->dot100, c.dot100);
    }
    std::remove(path.c_str());
}

TEST(Intake, DeliversPlanesLineByLineAndOnePlaneWhenSelected)
{
    const std::string path = scratch("planes.tif");
    writeTiff(path, 33, 9, 3, 8, PHOTOMETRIC_SEPARATED, RESUNIT_INCH, 300, ramp);
    // -1 stands for no selection, which delivers all three planes.
    for (int selection : {-1, 2}) {
        SBS_TImageProxy proxy;
        auto p = producerOf(path, proxy);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(ITK_TProducerInit(p.get(), ITK_TProducerFlags(ITK_TProducerFlags::LineByLine)), 0);
        // Open reads the dictionary, so the selection has to be there before it.
        if (selection >= 0)
            p->Dictionary()["PlaneSelection"] = selection;
        ASSERT_EQ(p->Open(), 0);
        EXPECT_TRUE(p->DataInfo().lineByLine);
        const int planes = selection >= 0 ? 1 : 3;
        ASSERT_EQ(p->Buffers().NrPlanes(), planes);
        int lines = 0;
        while (p->NextBuffer()) {
            EXPECT_EQ(p->Buffers().Line(), lines);
            for (int plane = 0; plane < planes; ++plane)
                for (int x = 0; x < 33; ++x)
                    ASSERT_EQ(p->Buffers().Plane(plane)[x], ramp(x, lines, selection >= 0 ? selection : plane));
            ++lines;
        }
        EXPECT_EQ(lines, 9);
        EXPECT_FALSE(p->Failed());
    }
    std::remove(path.c_str());
}

// Whether the process maps the file (a line of /proc/self/maps ends with
// its path).
bool mapped(const std::string& path)
{
    // Where this list cannot be opened the answer is false, the same as for an unmapped file.
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return false;
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        std::string text(line);
        // The comparison is with the end of the line, so the newline has to go first.
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // The length is compared first because the unsigned subtraction would wrap round on a line
        // shorter than the path.
        found = text.size() >= path.size() && text.compare(text.size() - path.size(), path.size(), path) == 0;
    }
    std::fclose(maps);
    return found;
}

// A page's separations are read once, in order: read into a strip buffer
// rather than mapped, so the whole file never counts in the process's
// memory.
TEST(Intake, ReadsLinesWithoutMappingTheFile)
{
    const std::string path = scratch("unmapped.tif");
    // 40 rows make ten strips, so the loop below goes through many strip reads.
    writeTiff(path, 64, 40, 1, 8, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH, 300, ramp);
    SBS_TImageProxy proxy;
    auto p = producerOf(path, proxy);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(ITK_TProducerInit(p.get(), ITK_TProducerFlags(ITK_TProducerFlags::LineByLine)), 0);
    ASSERT_EQ(p->Open(), 0);
    int lines = 0;
    while (p->NextBuffer()) {
        ASSERT_EQ(p->Buffers().Plane(0)[5], ramp(5, lines, 0));
        // Asked while the producer still holds the file open, since closing it would also remove a
        // mapping.
        EXPECT_FALSE(mapped(path)) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 40);
    std::remove(path.c_str());
}

TEST(Intake, DeliversOneBitLinesAsStored)
{
    const std::string path = scratch("bits.tif");
    // 13 pixels do not fill two bytes, which tests the rounding up of the line size.
    writeTiff(path, 13, 2, 1, 1, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH, 600, checker);
    SBS_TImageProxy proxy;
    auto p = producerOf(path, proxy);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Open(), 0);
    EXPECT_EQ(p->ImageInfo().planes[0].BitsPerPlane(), 1);
    ASSERT_TRUE(p->NextBuffer());
    EXPECT_EQ(p->Buffers().BytesPerPlane(), 2);
    // Row 0 starts with a 0 pixel, so its bits run 01010101; row 1 starts with a 1 and gives the
    // opposite pattern.
    EXPECT_EQ(p->Buffers().Plane(0)[0], 0x55);
    ASSERT_TRUE(p->NextBuffer());
    EXPECT_EQ(p->Buffers().Plane(0)[0], 0xAA);
    EXPECT_FALSE(p->NextBuffer());
    std::remove(path.c_str());
}

TEST(Intake, RefusesWhatItCannotRead)
{
    SBS_TImageProxy proxy;
    const std::string path = scratch("text.tif");
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("not an image", f);
    std::fclose(f);
    EXPECT_EQ(FDX_TCore::FillImageProxy(proxy, path, FDX_FILL_HEADER, FDX_IMAGE_TYPES_ALL), -1);
    EXPECT_EQ(proxy.GetNrTickets(), 0);
    EXPECT_EQ(ITK_TFactory::Create(proxy), nullptr);
    EXPECT_EQ(FDX_TCore::FillImageProxy(proxy, scratch("missing.tif"), FDX_FILL_HEADER, FDX_IMAGE_TYPES_ALL), -1);
    std::remove(path.c_str());
    // A plane selection past the image's planes does not open.
    const std::string two = scratch("two.tif");
    writeTiff(two, 4, 2, 2, 8, PHOTOMETRIC_SEPARATED, RESUNIT_INCH, 300, ramp);
    // The proxy is used again: filling it clears it first, so ticket 0 is that of the new file.
    auto p = producerOf(two, proxy);
    ASSERT_NE(p, nullptr);
    // The two planes are numbered 0 and 1, so 2 is the first number out of range.
    p->Dictionary()["PlaneSelection"] = 2;
    EXPECT_EQ(p->Open(), -1);
    EXPECT_FALSE(p->NextBuffer());
    std::remove(two.c_str());
}

// Covers an empty host, a named host, which is dropped up to the next slash, and a plain path,
// which comes back unchanged and undecoded.
TEST(Intake, FileUrlsArePercentDecoded)
{
    EXPECT_EQ(FDX_PathOfUrl("file:///tmp/a%20b.tif"), "/tmp/a b.tif");
    EXPECT_EQ(FDX_PathOfUrl("file://localhost/tmp/x.tif"), "/tmp/x.tif");
    EXPECT_EQ(FDX_PathOfUrl("/plain/path.tif"), "/plain/path.tif");
}
