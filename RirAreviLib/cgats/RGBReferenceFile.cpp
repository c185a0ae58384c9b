// refRGB~GC.it8 (one RGB per reference colour, in the current directory) and
// the re-sorting of a measurement file by a reference file.
#include "RirAreviLib/cgats/RGBReferenceFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "RirAreviLib/colormath/ColorConversion.h"
#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8ByteStream.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/IT8Numbers.h"
#include "RirAreviLib/cgats/ReferenceColorModes.h"

namespace {

// Sentinels (no column, row outside) and values beyond 0..100 % mean no ink
// or full ink; unclamped, a missing second ink would read as a large amount
// and turn every patch the same colour.
double percent(double p) { return p < 0 ? 0 : (p > 100 ? 100 : p); }
// Scales per cent to a byte and truncates, so 50 becomes 127. Negative sentinels have already been
// raised to 0 by percent(), which makes a missing column read as no ink.
int byteOf(double p) { return static_cast<int>(std::trunc(percent(p) * 2.55)) & 0xFF; }

// Takes inks as fractions 0..1, not per cent or bytes, and yields 0..255 per channel.
void cmykToRgb(double c, double m, double y, double k, int& R, int& G, int& B)
{
    // Black covers its share first and the ink acts on what is left: ink 0.5 under k 0.5 covers
    // 0.75, leaving 0.25 * 255 = 63.75, truncated to 63. With k = 1 every channel is 0 whatever
    // the ink.
    auto conv = [k](double ink) { return static_cast<int>(std::trunc((1 - ((1 - k) * ink + k)) * 255)); };
    R = conv(c);
    G = conv(m);
    B = conv(y);
}

void processCmykToRgb(const IT8Data& ref, int i, int& R, int& G, int& B)
{
    // Each channel is clamped before the division, so cmykToRgb gets fractions even when a column
    // is absent and its sentinel comes back.
    cmykToRgb(percent(ref.getChannelValue(i, 0)) / 100, percent(ref.getChannelValue(i, 1)) / 100,
              percent(ref.getChannelValue(i, 2)) / 100, percent(ref.getChannelValue(i, 3)) / 100, R, G, B);
}

// Per cent in the column of that name; -255 when the file has no such column.
double namedValue(const IT8Data& ref, int i, const char* name)
{
    // The row is checked as well as the column, so getCell is called only for a row inside the
    // declared sets. The caller's byteOf turns -255 into 0.
    const auto it = ref.fieldColumn.find(name);
    if (it == ref.fieldColumn.end() || i < 0 || i >= ref.numberOfSets)
        return -255;
    return RirAreviLib::it8::parseNumber(ref.getCell(i, it->second));
}

// Lab (D50) to RGB through the library's own conversions, default white and
// matrix (index 0).
void labToRgb(double L, double a, double b, int& R, int& G, int& B)
{
    using namespace RirAreviLib::colormath;
    const tagRGBRecord rgb = rgbFromXYZ(xyzFromLab({L, a, b}, 0), 0);
    R = rgb.R;
    G = rgb.G;
    B = rgb.B;
}

// The second extra ink of the CMYK-with-orange modes: green (1), none (5),
// violet (6), blue (7).
double secondExtraInk(const IT8Data& ref, int i, uint32_t mode)
{
    // Green and blue are read by channel position, violet by field name. Mode 5 falls to the
    // default and gives 0, which makes the caller go on to the orange test.
    switch (mode) {
    case 1: return ref.getChannelValue(i, 5);
    case 6: return namedValue(ref, i, "VIOLET");
    case 7: return ref.getChannelValue(i, 6);
    default: return 0;
    }
}

} // namespace

// Returns 0 on success and also when there is nothing to write; a failed read returns its error
// code. The conversion of each row depends on colorMode alone, not on which modes the file was
// found to have.
int WriteRGBRefFile(const std::string& referencePath, int32_t colorMode)
{
    auto ref = std::make_unique<IT8Data>();
    try {
        ref->readFile(referencePath.c_str());
    } catch (eColorCtrlErrors code) {
        traceMessage("RirArevi/WriteRGBRefFile: %s", 0, 0, GetColorCtrlErrorText(code));
        return code;
    } catch (...) {
        // Any other exception type is reported under one general code, so a failed read reaches
        // the caller as a return value.
        traceMessage("RirArevi/WriteRGBRefFile: %s", 0, 0, GetColorCtrlErrorText(eInvalidWriteRGBRefFile));
        return eInvalidWriteRGBRefFile;
    }
    uint8_t flags[16] = {};
    detectColorModeFlags(*ref, flags);
    bool any = false;
    // Only slots 0..7 count. A chart with nothing but 5CLR_1 to 5CLR_5 sets slot 12 alone, so no
    // file is written for it.
    for (int f = 0; f < 8; ++f)
        any = any || flags[f];
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
    // above 7.
    const uint32_t mode = static_cast<uint32_t>(colorMode);
    if (!any || mode > 7)
        return 0;

    // Opened only after the checks above, because truncation would otherwise wipe an earlier file
    // when the reference cannot be used.
    std::ofstream out("refRGB~GC.it8", std::ios::binary | std::ios::trunc);
    const int n = ref->numberOfSets;
    out << "NUMBER_OF_FIELDS\t4\nBEGIN_DATA_FORMAT\nID\tRGB_R\tRGB_G\tRGB_B\nEND_DATA_FORMAT\n"
        << "NUMBER_OF_SETS\t" << n << "\nBEGIN_DATA\n";
    for (int i = 0; i < n; ++i) {
        int R = 0, G = 0, B = 0;
        switch (mode) {
        case 0: {
            // Chart colours are bytes, hence the division by 255 to reach the fractions cmykToRgb
            // expects.
            const auto c = ref->getChartColor(i);
            cmykToRgb(c.C / 255.0, c.M / 255.0, c.Y / 255.0, c.K / 255.0, R, G, B);
            break;
        }
        case 1:
        case 5:
        case 6:
        case 7: {
            const int o = byteOf(ref->getChannelValue(i, 4));
            const int s = byteOf(secondExtraInk(*ref, i, mode));
            // The second ink is tested before orange, so a patch holding both is coloured by the
            // second. At 50 % s is 127 and the row becomes 0, 128, 0.
            if (s != 0) {
                R = 0;
                G = 255 - s;
                B = 0;
            } else if (o != 0) {
                R = 255;
                // More orange darkens green and blue at different rates: 50 % gives o = 127, so G
                // = 128 * 0.5 = 64 and B = 128 / 3, truncated to 42.
                G = static_cast<int>(std::trunc((255 - o) * 0.5));
                B = static_cast<int>(std::trunc((255 - o) / 3.0));
            } else {
                processCmykToRgb(*ref, i, R, G, B);
            }
            break;
        }
        case 2:
            R = byteOf(ref->getChannelValue(i, 4));
            G = byteOf(ref->getChannelValue(i, 5));
            B = byteOf(ref->getChannelValue(i, 6));
            // All three at zero means the patch uses none of the extra inks, so its colour comes
            // from the process inks. Amounts under about 0.4 % also truncate to zero and count as
            // unused.
            if (R == 0 && G == 0 && B == 0)
                processCmykToRgb(*ref, i, R, G, B);
            break;
        case 3:
            labToRgb(ref->getLabValue(i, 0), ref->getLabValue(i, 1), ref->getLabValue(i, 2), R, G, B);
            R &= 0xFF;
            G &= 0xFF;
            B &= 0xFF;
            break;
        case 4: {
            // RGB cells are plain 0..255 numbers, not per cent. The finite test comes before the
            // cast because converting NaN or infinity to int is undefined; 300 gives 255, -5 gives
            // 0 and 127.9 gives 127.
            auto b = [](double v) { return std::isfinite(v) && v > 0 ? (v >= 255 ? 255 : static_cast<int>(v)) : 0; };
            R = b(ref->getRGBValue(i, 0));
            G = b(ref->getRGBValue(i, 1));
            B = b(ref->getRGBValue(i, 2));
            break;
        }
        }
        out << (i + 1) << '\t' << R << '\t' << G << '\t' << B << '\n';
    }
    out << "END_DATA\n";
    return 0;
}

// Copies the measurement header, then writes one measured row for each reference patch in
// reference order. Errors thrown by the reader or the colour lookup pass to the caller, by which
// time the output already exists.
int sortMeasurementsByReference(const char* measurementPath, const char* outputPath, const char* referencePath)
{
    // Truncates at once, before the measurements are read, so outputPath must not name either
    // input file.
    std::ofstream out(outputPath ? outputPath : "", std::ios::binary | std::ios::trunc);
    {
        // Read as the measurements are read below: a regular file only.
        std::string measured;
        RirAreviLib::it8::ByteStream::readAll(measurementPath ? measurementPath : "", measured);
        std::istringstream in(measured);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out << line << '\n';
            // Compares the first word only, so BEGIN_DATA_FORMAT does not end the copy while
            // BEGIN_DATA followed by a blank does.
            const auto end = line.find_first_of(" \t");
            if (line.substr(0, end) == "BEGIN_DATA")
                break;
        }
    }
    auto ref = std::make_unique<IT8Data>();
    ref->readFile(referencePath ? referencePath : "");
    auto meas = std::make_unique<IT8Data>();
    meas->readFile(measurementPath ? measurementPath : "");
    uint8_t flags[16] = {};
    detectColorModeFlags(*meas, flags);
    // Rows are matched by C, M, Y and K, and getChartColor reads absent columns as 0, so without
    // this test patches would match on zeros.
    if (!flags[0])
        throw eNoCMYKData;
    // The measurement's count drives both loops. The reference needs at least as many rows, or
    // getChartColor throws eCMYKIndexOutOfRange.
    const int n = meas->numberOfSets;
    for (int i = 0; i < n; ++i) {
        const auto r = ref->getChartColor(i);
        int match = -1;
        for (int j = 0; j < n && match < 0; ++j) {
            const auto m = meas->getChartColor(j);
            // Compares rounded bytes, not cell text, so 50 and 50.1 % are equal (both 128). The
            // first match wins and extra inks play no part.
            if (m.C == r.C && m.M == r.M && m.Y == r.Y && m.K == r.K)
                match = j;
        }
        if (match < 0)
            return 0;
        const IT8Row& row = meas->sets[static_cast<std::size_t>(match)];
        for (std::size_t c = 0; c < row.size(); ++c)
            out << row[c] << '\t';
        out << '\n';
    }
    out << "END_DATA";
    return 0;
}
