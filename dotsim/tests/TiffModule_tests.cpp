// The TIFF output module driven through the output-module calls: what it
// writes, read back with libtiff.
#include "dotsim/ColorConversion.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputLogicalNames.h"
#include "dotsim/OutputModule.h"
#include "dotsim/SeparationFiles.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/anydict/AnyDict.h"

#include <tiffio.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using outputtest::ScratchFolder;

CStringKeyDict separations(const std::vector<std::string>& inks)
{
    CStringKeyDict sepinfo;
    for (const std::string& ink : inks) {
        CStringKeyDict colour;
        colour["groupname"] = "process";
        colour["inkname"] = ink;
        CStringKeyDict separation;
        separation["colorinfo"].list().emplace_back();
        separation["colorinfo"].list().back() = colour;
        sepinfo["separations"].list().emplace_back();
        sepinfo["separations"].list().back() = separation;
    }
    return sepinfo;
}

class TiffModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memset(&job, 0, sizeof job);
        std::strcpy(job.moduleFile, "QrnoutTiffcmyk.dll");
        std::strcpy(job.compression, "LZW");
        file = (scratch.path() / "proof.tif").string();
        job.outputFile = file.data();
        job.resolution = 300;
        job.outputKind = 3;
    }
    void TearDown() override
    {
        dotsim::unloadOutputModule(&module, &job);
        delete jobSettings;
    }
    // Renders lines(y, plane) into a width x height page of the given inks.
    void render(int bits, const std::vector<std::string>& inks, int width, int height,
                unsigned char (*value)(int x, int y, int plane))
    {
        job.bitsPerSample = bits;
        ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
        ASSERT_EQ(dotsim::startOutputPage(&module, height, width, 1), 0);
        CStringKeyDict sepinfo = separations(inks);
        ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
        for (int y = 0; y < height; ++y) {
            ScanLine* lines = nullptr;
            ASSERT_EQ(module.qrnout_newscan(&lines), 0);
            for (int p = 0; p < int(inks.size()); ++p) {
                const size_t bytes = bits == 1 ? (size_t(width) + 7) / 8 : size_t(width);
                std::memset(lines[p].data, 0, bytes);
                for (int x = 0; x < width; ++x) {
                    const unsigned char v = value(x, y, p);
                    if (bits == 8)
                        lines[p].data[x] = v;
                    else if (v)
                        lines[p].data[x / 8] |= (unsigned char)(1 << (x % 8)); // first pixel in bit 0
                }
                lines[p].inked = 1;
            }
            ASSERT_EQ(module.qrnout_putscan(lines), 0);
        }
        ASSERT_EQ(module.qrnout_endseparations(), 0);
        ASSERT_EQ(module.qrnout_endpage(), 0);
        ASSERT_EQ(module.qrnout_endjob(), 0);
        ASSERT_EQ(module.qrnout_close(), 0);
    }

    ScratchFolder scratch;
    OutputJob job;
    std::string file;
    OutputModule module{};
    CStringKeyDict* jobSettings = nullptr;
    CDictContainerFactory factory;
};

// The tags of the first image of a TIFF file that the module sets.
struct Tags
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, spp = 0, photometric = 0, inkset = 0, inks = 0, compression = 0, planar = 0;
    std::string inkNames; // each name followed by "|"
};

Tags tagsOf(TIFF* t)
{
    Tags g;
    char* names = nullptr;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &g.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &g.height);
    TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &g.bits);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &g.spp);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &g.photometric);
    TIFFGetField(t, TIFFTAG_INKSET, &g.inkset);
    TIFFGetField(t, TIFFTAG_NUMBEROFINKS, &g.inks);
    TIFFGetField(t, TIFFTAG_COMPRESSION, &g.compression);
    TIFFGetField(t, TIFFTAG_PLANARCONFIG, &g.planar);
    if (TIFFGetField(t, TIFFTAG_INKNAMES, &names) && names)
        for (size_t i = 0, at = 0; i < g.spp; ++i) {
            const std::string name = names + at;
            g.inkNames += name + "|";
            at += name.size() + 1;
        }
    return g;
}

unsigned char ramp(int x, int y, int plane) { return (unsigned char)(x * 16 + y * 3 + plane * 40); }
unsigned char checker(int x, int y, int plane) { return (unsigned char)(((x + y + plane) % 3) == 0); }

} // namespace

TEST_F(TiffModule, FourInksBecomeCmykSeparationsWithTheSamePixels)
{
    render(8, {"Cyan", "Magenta", "Yellow", "Black"}, 13, 5, ramp);
    TIFF* t = TIFFOpen(file.c_str(), "r");
    ASSERT_NE(t, nullptr);
    const Tags g = tagsOf(t);
    const uint32_t w = g.width, h = g.height;
    EXPECT_EQ(w, 13u);
    EXPECT_EQ(h, 5u);
    EXPECT_EQ(g.bits, 8);
    EXPECT_EQ(g.spp, 4);
    EXPECT_EQ(g.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(g.inkset, INKSET_CMYK);
    EXPECT_EQ(g.compression, COMPRESSION_LZW);
    EXPECT_EQ(g.planar, PLANARCONFIG_CONTIG);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(t)));
    for (uint32_t y = 0; y < h; ++y) {
        ASSERT_EQ(TIFFReadScanline(t, row.data(), y, 0), 1);
        for (uint32_t x = 0; x < w; ++x)
            for (int p = 0; p < 4; ++p)
                ASSERT_EQ(row[x * 4 + uint32_t(p)], ramp(int(x), int(y), p)) << x << "," << y << " plane " << p;
    }
    TIFFClose(t);
}

namespace {

// The file libtiff itself writes line by line with the tags and the
// decoded rows of the given file.
std::vector<unsigned char> writtenLineByLine(const std::string& from, const std::string& to)
{
    TIFF* in = TIFFOpen(from.c_str(), "r");
    TIFF* out = TIFFOpen(to.c_str(), "w");
    if (!in || !out) {
        if (in)
            TIFFClose(in);
        if (out)
            TIFFClose(out);
        return {};
    }
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t bits = 0, samples = 0, planar = 0, compression = 0, unit = 0, photometric = 0, inkset = 0;
    float xres = 0, yres = 0;
    TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(in, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(in, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(in, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(in, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(in, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(in, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(in, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(in, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(in, TIFFTAG_YRESOLUTION, &yres);
    TIFFGetField(in, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, planar);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, unit);
    TIFFSetField(out, TIFFTAG_XRESOLUTION, xres);
    TIFFSetField(out, TIFFTAG_YRESOLUTION, yres);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, photometric);
    if (TIFFGetField(in, TIFFTAG_INKSET, &inkset))
        TIFFSetField(out, TIFFTAG_INKSET, inkset);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(in)));
    bool ok = true;
    for (uint32_t y = 0; y < height && ok; ++y)
        ok = TIFFReadScanline(in, row.data(), y, 0) == 1 && TIFFWriteScanline(out, row.data(), y, 0) == 1;
    TIFFClose(in);
    TIFFClose(out);
    if (!ok)
        return {};
    std::ifstream f(to, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> bytesOf(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

unsigned char grain(int x, int y, int plane)
{
    return (unsigned char)(((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u) ^ unsigned(plane * 977)) >> 7);
}

} // namespace

TEST_F(TiffModule, LzwPagesAreTheFileLibtiffWritesLineByLine)
{
    // The module encodes its LZW strips on several threads; the file must
    // be the one line-by-line writing gives: every strip, the short last
    // one, one ink or four, one file or one per ink.
    struct Case
    {
        int bits;
        size_t inks;
        int width, height;
        bool split;
    };
    const Case cases[] = {{1, 4, 203, 200, false}, {8, 4, 37, 50, false}, {1, 1, 100, 129, false},
                          {8, 1, 33, 17, false},   {1, 4, 75, 130, true}, {8, 4, 21, 35, true}};
    const std::vector<std::string> all = {"Cyan", "Magenta", "Yellow", "Black"};
    deflognam("ZQ_TESSALIN_RENDER_THREADS", "4");
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(n++);
        file = (scratch.path() / (name + ".tif")).string();
        job.outputFile = file.data();
        job.dimlightMode = c.split ? 1 : 0;
        const std::vector<std::string> inks(all.begin(), all.begin() + std::ptrdiff_t(c.inks));
        render(c.bits, inks, c.width, c.height, c.bits == 8 ? grain : checker);
        dotsim::unloadOutputModule(&module, &job);
        module = OutputModule{};
        delete jobSettings;
        jobSettings = nullptr;
        std::vector<std::string> files = {file};
        if (c.split)
            files = dotsim::separationFileNames(file, inks);
        for (const std::string& f : files) {
            ASSERT_TRUE(fs::exists(f)) << name << " " << f;
            const std::vector<unsigned char> reference = writtenLineByLine(f, f + ".reference");
            ASSERT_FALSE(reference.empty()) << name << " " << f;
            EXPECT_EQ(bytesOf(f), reference) << name << " " << f << " differs from line-by-line writing";
        }
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

TEST_F(TiffModule, OneBitInksArePackedFirstPixelHighAndNamed)
{
    std::strcpy(job.compression, "None");
    render(1, {"Orange", "Green"}, 11, 3, checker);
    TIFF* t = TIFFOpen(file.c_str(), "r");
    ASSERT_NE(t, nullptr);
    const Tags g = tagsOf(t);
    EXPECT_EQ(g.bits, 1);
    EXPECT_EQ(g.spp, 2);
    EXPECT_EQ(g.inkset, INKSET_MULTIINK);
    EXPECT_EQ(g.inks, 2);
    EXPECT_EQ(g.inkNames, "Orange|Green|");
    EXPECT_EQ(g.compression, COMPRESSION_NONE);
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(t)));
    for (uint32_t y = 0; y < 3; ++y) {
        ASSERT_EQ(TIFFReadScanline(t, row.data(), y, 0), 1);
        for (int x = 0; x < 11; ++x)
            for (int p = 0; p < 2; ++p) {
                const int bit = x * 2 + p;
                EXPECT_EQ((row[size_t(bit / 8)] >> (7 - bit % 8)) & 1, checker(x, int(y), p)) << x << "," << y;
            }
    }
    TIFFClose(t);
}

TEST_F(TiffModule, OneInkIsGreyWithZeroAsPaper)
{
    render(8, {"Black"}, 4, 2, ramp);
    TIFF* t = TIFFOpen(file.c_str(), "r");
    ASSERT_NE(t, nullptr);
    const Tags g = tagsOf(t);
    EXPECT_EQ(g.photometric, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(g.spp, 1);
    TIFFClose(t);
}

TEST_F(TiffModule, APageCutShortLeavesNoFile)
{
    job.bitsPerSample = 8;
    ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 10, 4, 1), 0);
    CStringKeyDict sepinfo = separations({"Black"});
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    ASSERT_EQ(dotsim::writeBlankLines(&module, 3, 4, 1, 8), 0);
    EXPECT_NE(module.qrnout_endpage(), 0);
    module.qrnout_endjob();
    module.qrnout_close();
    EXPECT_FALSE(fs::exists(file));
    // More lines than the page has are refused.
    ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 1, 4, 1), 0);
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    EXPECT_EQ(dotsim::writeBlankLines(&module, 2, 4, 1, 8), -1);
    EXPECT_EQ(module.qrnout_endpage(), 0);
    EXPECT_EQ(module.qrnout_endjob(), 0);
    EXPECT_TRUE(fs::exists(file));
    module.qrnout_close();
}

TEST(SeparationFiles, NameOneFilePerInkAfterTheJobsFile)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> inks;
        std::vector<std::string> names;
    };
    // clang-format off
    const Case cases[] = {
        {"/p/proof.tif", {"Cyan", "Black"}, {"/p/proof_Cyan.tif", "/p/proof_Black.tif"}},
        {"/p/proof.tif", {"PANTONE 185 C"}, {"/p/proof_PANTONE_185_C.tif"}},
        {"/p/proof.tif", {"a/b.c", "Grün"}, {"/p/proof_a_b_c.tif", "/p/proof_Grün.tif"}},
        {"/p/proof.tif", {"Cyan", "Cyan", "Cyan_2"}, {"/p/proof_Cyan.tif", "/p/proof_Cyan_2.tif", "/p/proof_Cyan_2_3.tif"}},
        {"/p/proof.tif", {""}, {"/p/proof_ink.tif"}},
        {"/p.d/proof", {"K"}, {"/p.d/proof_K"}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(dotsim::separationFileNames(c.file, c.inks), c.names) << c.file << " " << c.inks.size();
}

TEST_F(TiffModule, SplitSeparationsWriteOneGreyFilePerInk)
{
    // A TIFF configuration that asks for single separations.
    job.dimlightMode = 1;
    const std::vector<std::string> inks = {"Cyan", "Magenta", "Yellow", "Black"};
    for (const int bits : {8, 1}) {
        render(bits, inks, 13, 5, bits == 8 ? ramp : checker);
        EXPECT_FALSE(fs::exists(file));
        for (int p = 0; p < 4; ++p) {
            const fs::path separation = scratch.path() / ("proof_" + inks[size_t(p)] + ".tif");
            TIFF* t = TIFFOpen(separation.c_str(), "r");
            ASSERT_NE(t, nullptr) << separation;
            const Tags g = tagsOf(t);
            EXPECT_EQ(g.width, 13u);
            EXPECT_EQ(g.height, 5u);
            EXPECT_EQ(g.bits, bits);
            EXPECT_EQ(g.spp, 1);
            EXPECT_EQ(g.photometric, PHOTOMETRIC_MINISWHITE);
            EXPECT_EQ(g.compression, COMPRESSION_LZW);
            std::vector<unsigned char> row(size_t(TIFFScanlineSize(t)));
            for (uint32_t y = 0; y < 5; ++y) {
                ASSERT_EQ(TIFFReadScanline(t, row.data(), y, 0), 1);
                for (int x = 0; x < 13; ++x) {
                    const int got = bits == 8 ? row[size_t(x)] : (row[size_t(x / 8)] >> (7 - x % 8)) & 1;
                    const int want = bits == 8 ? ramp(x, int(y), p) : checker(x, int(y), p);
                    ASSERT_EQ(got, want) << bits << " bits " << inks[size_t(p)] << " " << x << "," << y;
                }
            }
            TIFFClose(t);
            fs::remove(separation);
        }
    }
}

TEST_F(TiffModule, SplitSeparationsNeverReplaceAFileThatIsThere)
{
    job.dimlightMode = 1;
    job.bitsPerSample = 8;
    const fs::path taken = scratch.path() / "proof_Magenta.tif";
    std::ofstream(taken) << "another job's separation";
    ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 2, 4, 1), 0);
    CStringKeyDict sepinfo = separations({"Cyan", "Magenta", "Yellow"});
    EXPECT_NE(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    module.qrnout_endjob();
    module.qrnout_close();
    std::ifstream in(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "another job's separation");
    // Nothing of the refused job is left.
    EXPECT_FALSE(fs::exists(scratch.path() / "proof_Cyan.tif"));
    EXPECT_FALSE(fs::exists(scratch.path() / "proof_Yellow.tif"));
}

TEST_F(TiffModule, SplitSeparationsOfAPageCutShortLeaveNoFile)
{
    job.dimlightMode = 1;
    job.bitsPerSample = 8;
    ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 10, 4, 1), 0);
    CStringKeyDict sepinfo = separations({"Cyan", "Black"});
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    ASSERT_EQ(dotsim::writeBlankLines(&module, 3, 4, 2, 8), 0);
    EXPECT_NE(module.qrnout_endpage(), 0);
    module.qrnout_endjob();
    module.qrnout_close();
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST_F(TiffModule, LaterOutputJobsOfSplitSeparationsCarryTheirNumber)
{
    // A job whose pages are split starts one output job per page on one
    // open module: the second page's files must not meet the first's.
    job.dimlightMode = 1;
    job.bitsPerSample = 8;
    CStringKeyDict sepinfo = separations({"Cyan", "Black"});
    ASSERT_EQ(dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, &factory, nullptr), 0);
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) {
            dotsim::SavedLogicalNames saved;
            ASSERT_EQ(dotsim::Set_Proofer_Options(&job, &saved, "Proof"), 0);
            const int rc = dotsim::startOutputJob(&module, &job);
            dotsim::restoreOutputLogicalNames(&saved);
            ASSERT_EQ(rc, 0) << page;
        }
        ASSERT_EQ(dotsim::startOutputPage(&module, 1, 3, 1), 0);
        ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0) << page;
        ASSERT_EQ(dotsim::writeBlankLines(&module, 1, 3, 2, 8), 0);
        ASSERT_EQ(module.qrnout_endseparations(), 0);
        ASSERT_EQ(module.qrnout_endpage(), 0);
        ASSERT_EQ(module.qrnout_endjob(), 0);
    }
    ASSERT_EQ(module.qrnout_close(), 0);
    for (const char* name : {"proof_Cyan.tif", "proof_Black.tif", "proof_2_Cyan.tif", "proof_2_Black.tif",
                             "proof_3_Cyan.tif", "proof_3_Black.tif"})
        EXPECT_TRUE(fs::exists(scratch.path() / name)) << name;
}
