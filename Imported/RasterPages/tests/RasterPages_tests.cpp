#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Imported/RasterPages/DbgInterface.h"

extern "C" const DbgInterface* GetDbgInterface();

namespace fs = std::filesystem;

namespace {

struct Shape
{
    const char* name;
    int width, height, channels, photometric; // photometric as the chart passes it
};

// Rows of patches with noise between them: long runs and short ones, so that
// the LZW code table fills and is cleared inside a strip.
std::vector<unsigned char> rowOf(const Shape& s, int y)
{
    std::vector<unsigned char> row(size_t(s.width) * size_t(s.channels));
    uint32_t noise = uint32_t(y) * 2654435761u + 1;
    for (int x = 0; x < s.width; ++x)
        for (int c = 0; c < s.channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            const bool patch = (x / 37 + y / 29) % 3 != 0;
            row[size_t(x) * size_t(s.channels) + size_t(c)] =
                patch ? static_cast<unsigned char>((x / 37) * 17 + c * 41 + (y / 29) * 5)
                      : static_cast<unsigned char>(noise >> 24);
        }
    return row;
}

std::vector<char> bytesOf(const std::string& name)
{
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

int setDescription(const DbgInterface* t, void* page, ...)
{
    va_list args;
    va_start(args, page);
    const int r = t->setTag(page, TIFFTAG_IMAGEDESCRIPTION, args);
    va_end(args);
    return r;
}

// The page as one libtiff file written row by row with the tags the table
// sets: what the table's pages were before strips were encoded on threads.
void writeRowByRow(const std::string& name, const Shape& s)
{
    TIFF* tif = TIFFOpen(name.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, s.channels);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 254.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 254.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (s.photometric == 8) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
    } else if (s.channels == 1) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    } else if (s.channels == 3) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        if (s.channels == 4) {
            TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
        } else {
            TIFFSetField(tif, TIFFTAG_INKSET, INKSET_MULTIINK);
            TIFFSetField(tif, TIFFTAG_NUMBEROFINKS, s.channels);
        }
    }
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, s.name);
    for (int y = 0; y < s.height; ++y) {
        std::vector<unsigned char> row = rowOf(s, y);
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 0) << y;
    }
    TIFFClose(tif);
}

struct RasterPages : testing::Test
{
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) / ("rasterpages." + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    const DbgInterface* table = GetDbgInterface();
};

// Pages of one strip per row (a wide page), of many rows per strip with the
// last strip short, of fewer rows than one strip, in every ink layout.
TEST_F(RasterPages, LzwPageEqualsTheRowByRowFileByteForByte)
{
    const Shape shapes[] = {
        {"cmyk a4 width", 2100, 300, 4, -1}, // 8,400 bytes a row: one row a strip, many runs
        {"cmyk narrow", 50, 1013, 4, -1},    // 40 rows a strip, the last one 13
        {"lab", 120, 517, 3, 8},
        {"rgb", 333, 200, 3, -1},
        {"one ink", 300, 2000, 1, -1},
        {"six inks", 700, 123, 6, -1},
        {"eight inks short", 40, 7, 8, -1}, // fewer rows than a strip
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string ours = (dir / "ours.tif").string(), theirs = (dir / "rows.tif").string();
        void* page = table->open(ours.c_str(), s.width, s.height, 254, 254, s.channels * 8, 5, s.photometric);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(setDescription(table, page, s.name), 1);
        for (int y = 0; y < s.height; ++y) {
            std::vector<unsigned char> row = rowOf(s, y);
            ASSERT_EQ(table->writeRow(page, row.data(), int(row.size())), 1) << y;
        }
        ASSERT_EQ(table->close(page), 1);
        writeRowByRow(theirs, s);

        // More than one strip where the shape has them, as the comparison needs.
        TIFF* tif = TIFFOpen(ours.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        const uint32_t strips = TIFFNumberOfStrips(tif);
        TIFFClose(tif);
        if (s.height > 100)
            EXPECT_GT(strips, 1u);

        const std::vector<char> a = bytesOf(ours), b = bytesOf(theirs);
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
}

// A page closed before its last row, or given a row too many or of the
// wrong size, fails; the file it leaves is not taken for a page.
TEST_F(RasterPages, RefusesRowsBeyondThePageAndIncompletePages)
{
    const Shape s{"short", 2100, 100, 4, -1};
    const std::string name = (dir / "page.tif").string();
    std::vector<unsigned char> row = rowOf(s, 0);

    void* page = table->open(name.c_str(), s.width, s.height, 254, 254, 32, 5, -1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(table->writeRow(page, row.data(), int(row.size()) - 1), -1);
    for (int y = 0; y < 70; ++y)
        ASSERT_EQ(table->writeRow(page, row.data(), int(row.size())), 1);
    EXPECT_EQ(table->close(page), -1);

    page = table->open(name.c_str(), s.width, s.height, 254, 254, 32, 5, -1);
    ASSERT_NE(page, nullptr);
    for (int y = 0; y < s.height; ++y)
        ASSERT_EQ(table->writeRow(page, row.data(), int(row.size())), 1);
    EXPECT_EQ(table->writeRow(page, row.data(), int(row.size())), -1);
    EXPECT_EQ(table->close(page), 1);
}

} // namespace
