// A proofing set-up made by the tests: a configuration folder with an
// unscreened and a screened TIFF configuration of four process inks at 300
// dpi (and printer, PDF, PostScript, single-separation, monochrome,
// six-ink proofer-profile ones and an RTL one, which the tests' journal
// module takes), the screens they select, and 8-bit TIFF separations.
#pragma once

#include "OutputFixtures.h"
#include "ScreenFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <tiffio.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace jobroad {

namespace fs = std::filesystem;

// The position in this array is the ink number everywhere below: separations() passes it to the
// value function and names its files by it, and configuration() pairs it with an angle and a
// ColorInfo key. Reordering the names moves all of these together except the angles, which have
// their own list.
const char* const kInks[4] = {"Cyan", "Magenta", "Yellow", "Black"};

using Pixel = std::function<int(int x, int y)>;

// A line of a separation made by a test: line[x] for each x of row y.
using Row = std::function<void(int y, unsigned char* line)>;

// A one-channel 8-bit separation, 0 no ink (min-is-white), at dpiX x dpiY,
// made a line at a time.
inline void writeSeparationLines(const std::string& path, int width, int height, const Row& row, float dpiX = 300,
                                 float dpiY = 300, uint16_t unit = RESUNIT_INCH)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    // A fatal assertion can stand only in a function returning void, and it leaves only this
    // helper. The calling test carries on, so a failure here is followed by others when the file
    // is opened.
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Strips of 16 rows mean that a file higher than that has several: 30 rows give one of 16 and
    // one of 14.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpiX);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpiY);
    // With RESUNIT_NONE the two resolutions are still written but give no physical size, which is
    // how a test gets a file whose dimensions cannot be worked out.
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, unit);
    // One buffer serves all rows and is not cleared between them, so row has to set each x; a
    // pixel it skips repeats the value of the row above.
    std::vector<unsigned char> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        row(y, line.data());
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(t);
}

// The same from the value of each pixel.
inline void writeSeparation(const std::string& path, int width, int height, const Pixel& value, float dpiX = 300,
                            float dpiY = 300, uint16_t unit = RESUNIT_INCH)
{
    // The lambda captures by reference, which holds because the line writer calls it only before
    // returning.
    writeSeparationLines(
        path, width, height,
        [&](int y, unsigned char* line) {
            // The cast keeps the low eight bits: 255 stays full ink, but 256 would wrap to 0, no
            // ink.
            for (int x = 0; x < width; ++x)
                line[x] = (unsigned char)value(x, y);
        },
        dpiX, dpiY, unit);
}

// A one-bit separation (min-is-white: a set pixel is ink) at dpi, made a
// line at a time: row gives 1 for ink and 0 for paper at each x.
inline void writeBitSeparationLines(const std::string& path, int width, int height, const Row& row, float dpi = 300,
                                    int fillOrder = FILLORDER_MSB2LSB)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    // This sets only the order of the bits in the file. The lines below are packed with the first
    // pixel in the most significant bit for both orders, and libtiff reverses the bytes on writing
    // when the file asks for the other one.
    TIFFSetField(t, TIFFTAG_FILLORDER, fillOrder);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    std::vector<unsigned char> dots(static_cast<size_t>(width));
    // Rounded up to whole bytes: 12 pixels take (12 + 7) / 8 = 2 bytes, the last four bits being
    // padding.
    std::vector<unsigned char> line((static_cast<size_t>(width) + 7) / 8);
    for (int y = 0; y < height; ++y) {
        row(y, dots.data());
        // The packing only sets bits, so without clearing, the ink of the previous row would
        // remain in this one.
        std::fill(line.begin(), line.end(), 0);
        // With pixels 0, 3 and 9 inked, byte 0 becomes 0x80 | 0x10 = 0x90 and byte 1 becomes 0x80
        // >> 1 = 0x40.
        for (int x = 0; x < width; ++x)
            if (dots[size_t(x)])
                line[size_t(x / 8)] |= (unsigned char)(0x80 >> (x % 8));
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
    }
    TIFFClose(t);
}

// The same from whether each pixel is inked.
inline void writeBitSeparation(const std::string& path, int width, int height, const Pixel& ink, float dpi = 300)
{
    writeBitSeparationLines(
        path, width, height,
        [&](int y, unsigned char* dots) {
            // Any value other than 0 counts as ink, so a contone function can be passed too.
            for (int x = 0; x < width; ++x)
                dots[x] = ink(x, y) ? 1 : 0;
        },
        dpi);
}

// An image read back: size, samples, bits and the raw scan lines.
struct Image
{
    int width = 0, height = 0, samples = 0, bits = 0;
    std::vector<std::vector<unsigned char>> lines;
    // Returns the stored value without applying the photometric meaning, and checks no bounds: x,
    // y and s must lie inside the image. Depths other than 8 are read as one bit per sample.
    int sample(int x, int y, int s) const
    {
        const auto& l = lines[size_t(y)];
        if (bits == 8)
            return l[size_t(x * samples + s)];
        // Samples are interleaved without padding between pixels. With 4 samples, x = 2 and s = 1
        // give bit 9, which is byte 1 shifted right by 6.
        const size_t bit = size_t(x) * size_t(samples) + size_t(s);
        return (l[bit / 8] >> (7 - bit % 8)) & 1;
    }
};

// Returns false if the file does not open, leaving image as it was, or if a line fails, leaving
// the size and the lines read so far.
inline bool readImage(const std::string& path, Image& image)
{
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    // Files may omit these two tags; the defaulted getters then supply the TIFF default of 1.
    uint16_t spp = 1, bits = 1;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    // Replacing the whole object drops the lines of an earlier read, as the loop below only
    // appends.
    image = Image{int(w), int(h), spp, bits, {}};
    std::vector<unsigned char> line(size_t(TIFFScanlineSize(t)));
    // Only plane 0 is read, so a line holds all samples of its pixels just for files with
    // contiguous planes.
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(t, line.data(), y, 0) < 0) {
            TIFFClose(t);
            return false;
        }
        image.lines.push_back(line);
    }
    TIFFClose(t);
    return true;
}

// The configuration folder, screens and logical names of a proofing test.
class ProofingFolder
{
public:
    explicit ProofingFolder(const outputtest::ScratchFolder& scratch) : root_(scratch.path())
    {
        // Has to be set before the configuration file is written, since configuration() puts it
        // into each section as FileName.
        out_ = root_ / "proofs";
        fs::create_directories(out_);
        fs::create_directories(root_ / "config" / "printers");
        // copy_file throws if the target exists, so a scratch folder can take only one
        // ProofingFolder.
        fs::copy_file(ZQ_TEST_DATA_DIR "/proofer.ppd", root_ / "config" / "printers" / "proofer.ppd");
        fs::create_directories(root_ / "screens");
        fs::create_directories(root_ / "tmp");
        fs::create_directories(root_ / "in");
        const std::string screens = (root_ / "screens").string();
        EXPECT_TRUE(
            screentest::writeFile(screens + "/c45C.isb", screentest::isbBytes(screentest::dotTile(16, 200), 16, 200)));
        // Each angle in "ang" has its lin_ topic, and all four name the same tile. The angles are
        // those that configuration() gives the inks.
        const screentest::ResourceTopics topics = {{"angles", {{"modulo", "90"}, {"ang", "0 15 45 75"}}},
                                                   {"lin_0", {{"num", "1"}, {"1", "60 c45C.isb 0 0 0"}}},
                                                   {"lin_15", {{"num", "1"}, {"1", "60 c45C.isb 0 0 0"}}},
                                                   {"lin_45", {{"num", "1"}, {"1", "60 c45C.isb 0 0 0"}}},
                                                   {"lin_75", {{"num", "1"}, {"1", "60 c45C.isb 0 0 0"}}}};
        EXPECT_TRUE(screentest::writeResource(screens + "/scr300q8_inkjet.res", topics));
        // One-bit input resampled to contone output goes through the 600 dpi
        // screen, to one-bit output through the 4,000 dpi "M" screen (the
        // selection looks its resource up in lower case).
        for (const char* name : {"scr300c_inkjet", "scr600q8_inkjet", "scr4000m_inkjet"})
            EXPECT_TRUE(screentest::writeResource(screens + "/" + name + ".res", topics));
        // The count in the header equals the number of configuration() calls, so a new section
        // changes it as well. Each section ends in a newline without closing, so a line streamed
        // after a call, such as the PPD one after Ps, belongs to that section. The temporary
        // stream closes the file at the end of the statement.
        std::ofstream(root_ / "config" / "VEXAConfig.cfg")
            << "#RDB 1\n[_internal_]\nNumber of configs = 11\nVersion Number = 7\n"
            << configuration("Unscreened", "Tiff (Unscreened)") << configuration("Screened", "Tiff (Screened)")
            << configuration("Printer", "Windows Printer", "Device", "Proofer 1")
            << configuration("Pdf", "PDF (Unscreened)") << configuration("Ps", "PS (Unscreened)")
            << "PPD Filespec = proofer.ppd\n"
            << configuration("LockedPdf", "PDF (Unscreened)") << "PDF Open Rqd = 1\nPDF Open Password = secret\n"
            << configuration("Split", "Tiff (Unscreened)") << "Split Separations = 1\nSplit Pages = 0\n"
            << configuration("SplitPages", "Tiff (Unscreened)") << "Split Separations = 1\nSplit Pages = 1\n"
            << configuration("Mono", "Tiff (Unscreened)") << "Monochrome Output = 1\n"
            << configuration("Profiled", "Tiff (Unscreened)") << "ProoferProfile = cmykog\n"
            << configuration("Rtl", "RTL file");
        names_ = {{"COMPUTERNAME", "TESTHOST"},
                  {"ZQ_TESSALIN_TMP", (root_ / "tmp").string()},
                  {"ZQ_DATA_TESSALIN", (root_ / "config").string()},
                  {"ZQ_SERVER", ""},
                  {"ZQ_DATA_DGC", screens},
                  {"ZQ_DATA_SCREENS", screens}};
        // The list is kept as a member so that the destructor goes through the same names; one
        // added above needs no second entry there.
        for (const auto& [name, value] : names_)
            deflognam(name.c_str(), value.c_str());
        // Settings inherited from the shell would otherwise reach the tests. They are not restored
        // later, so a test that needs one sets it after making this object. The platform folder
        // and printers.ini are only named here, not created.
        for (const char* n : {"KRN_LOGIN_USER", "KRN_LOGIN_DIGEST", "KRN_LOGIN_FILE", "ZQ_TESSALIN_KEEP_TICKET"})
            ::unsetenv(n);
        ::setenv("ZQ_PLATFORM_ROOT", (root_ / "platform").c_str(), 1);
        ::setenv("ZQ_PRINTER_REGISTRY", (root_ / "printers.ini").c_str(), 1);
    }
    ~ProofingFolder()
    {
        for (const auto& [name, value] : names_)
            deflognam(name.c_str(), nullptr);
        // Not in the list above: this name and the ticket variable are cleared for tests that set
        // them on their own.
        deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", nullptr);
        ::unsetenv("ZQ_PLATFORM_ROOT");
        ::unsetenv("ZQ_PRINTER_REGISTRY");
        ::unsetenv("ZQ_TESSALIN_KEEP_TICKET");
    }
    // A copy's destructor would undo the names and environment while the other object still relied
    // on them.
    ProofingFolder(const ProofingFolder&) = delete;
    ProofingFolder& operator=(const ProofingFolder&) = delete;

    const fs::path& out() const { return out_; }
    fs::path input(const std::string& name) const { return root_ / "in" / name; }
    fs::path tmp() const { return root_ / "tmp"; }

    // Four separations of the size, named <stem>_<ink>.tif; value(x, y, ink).
    std::vector<std::string> separations(const std::string& stem, int width, int height,
                                         const std::function<int(int, int, int)>& value) const
    {
        // The files come back in ink order, at the default 300 dpi that the configurations also
        // have as their resolution. The stem "a" gives a_Cyan.tif first and a_Black.tif last;
        // using a stem again overwrites its files.
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            const std::string file = input(stem + "_" + kInks[i] + ".tif").string();
            writeSeparation(file, width, height, [&](int x, int y) { return value(x, y, i); });
            files.push_back(file);
        }
        return files;
    }

private:
    std::string configuration(const std::string& name, const std::string& type, const std::string& to = "File",
                              const std::string& proofer = "Not Specified") const
    {
        std::string text = "[" + name + "]\nConfigName = " + name + "\nOutputType = " + type + "\nOutput to = " + to
                           + "\nFileName = " + out_.string() + "\nProoferName = " + proofer
                           + "\nOutputColorSpace = 0\nResolution = 300\n"
                           + "Compression = LZW\nPaper Feed = Sheet Fed\nPaper Selection Mode = Paper Standard Size\n"
                           + "Paper Format = Job\nDevice Width = 210\nDevice Height = 297\n"
                           + "Device Dimension Units = mm\nNrOutputColors = 4\n";
        // Paired with kInks by position: Cyan 15, Magenta 75, Yellow 0, Black 45. An angle changed
        // here needs its topic in the screen resources.
        const char* angles[4] = {"15", "75", "0", "45"};
        // Keys count from 1, so i = 0 gives "ColorInfo1 = Cyan,Process,60,c,15,<None>". The loop
        // has to agree with NrOutputColors above.
        for (int i = 0; i < 4; ++i)
            text += "ColorInfo" + std::to_string(i + 1) + " = " + kInks[i] + ",Process,60,c," + angles[i] + ",<None>\n";
        return text;
    }

    fs::path root_, out_;
    std::vector<std::pair<std::string, std::string>> names_;
};

} // namespace jobroad
