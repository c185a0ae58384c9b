// Colour spaces of vector chart documents and their preview colours.
#include "InkSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PdfNumber.h"

namespace {

// Rough process equivalents of the named inks, for the alternate space only;
// the document's ink values stay exact in the DeviceN operands.
std::array<double, 4> approximateCmyk(const std::string& name)
{
    struct Entry
    {
        const char* name;
        std::array<double, 4> cmyk;
    };
    static const Entry kInks[] = {
        // clang-format off
      {"Cyan", {1, 0, 0, 0}},     {"Magenta", {0, 1, 0, 0}},   {"Yellow", {0, 0, 1, 0}},
      {"Black", {0, 0, 0, 1}},    {"Orange", {0, 0.6, 1, 0}},  {"Green", {0.9, 0, 1, 0}},
        // clang-format on
        {"Violet", {0.7, 0.9, 0, 0}},
        {"Blue", {1, 0.7, 0, 0}},
        {"Red", {0, 1, 1, 0}},
    };
    // Both sides are compared in upper case, so "ORANGE" and "orange" find the same entry.
    std::string upper = name;
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& e : kInks) {
        std::string n = e.name;
        for (auto& c : n)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == n)
            return e.cmyk;
    }
    // An unlisted ink counts as 40 % black, so it still shows as grey in previews.
    return {0, 0, 0, 0.4};
}

// Each channel is 255 * (1 - ink) * (1 - black): {0, 0.6, 1, 0} gives 255, 102, 0. Clamping first
// keeps the result within a byte.
std::array<uint8_t, 3> cmykToRgb(const std::array<double, 4>& c)
{
    std::array<uint8_t, 3> rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<uint8_t>(
            std::lround(255 * (1 - std::clamp(c[i], 0.0, 1.0)) * (1 - std::clamp(c[3], 0.0, 1.0))));
    return rgb;
}

// Goes from Lab to XYZ under the D50 white, then through a matrix to linear sRGB and its transfer
// curve. L = 100 with a = b = 0 comes out as 255 in all three channels.
std::array<uint8_t, 3> labToRgb(double L, double a, double b)
{
    const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    // Inverse of the Lab curve: a cube above the threshold and a straight line near black.
    auto finv = [](double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116) / 7.787; };
    const double X = 0.9642 * finv(fx), Y = finv(fy), Z = 0.8249 * finv(fz);
    const double lin[3] = {3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z,
                           -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z,
                           0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z};
    std::array<uint8_t, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        // Colours outside sRGB are cut off per channel; a negative value would otherwise not fit
        // the byte below.
        const double v = std::clamp(lin[i], 0.0, 1.0);
        const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        rgb[i] = static_cast<uint8_t>(std::lround(e * 255));
    }
    return rgb;
}

} // namespace

std::string pdfName(const std::string& name)
{
    std::string out = "/";
    for (unsigned char c : name) {
        // The number sign starts an escape, so it has to be escaped itself. "Spot 1" becomes
        // /Spot#201.
        const bool regular = c > 32 && c < 127 && c != '#' && c != '/' && c != '(' && c != ')' && c != '<' && c != '>'
                             && c != '[' && c != ']' && c != '{' && c != '}' && c != '%';
        if (regular) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", c);
            out += hex;
        }
    }
    // An empty name would leave a bare slash, so it gets a fixed word instead.
    if (out == "/")
        out += "Unnamed";
    return out;
}

InkSpace::InkSpace(int32_t colorMode, const std::vector<std::string>& colorantNames)
{
    const std::vector<std::string> process = {"Cyan", "Magenta", "Yellow", "Black"};
    // As unsigned, a negative mode becomes a huge number and ends in the default branch as
    // DeviceCMYK.
    const uint32_t mode = static_cast<uint32_t>(colorMode);
    switch (mode) {
    case 0: kind_ = Kind::DeviceCMYK; return;
    case 3: kind_ = Kind::Lab; return;
    case 4: kind_ = Kind::DeviceRGB; return;
    case 1: colorants_ = {"Orange", "Green"}; break;
    case 2: colorants_ = {"Red", "Green", "Blue"}; break;
    case 5: colorants_ = {"Orange"}; break;
    case 6: colorants_ = {"Orange", "Violet"}; break;
    case 7: colorants_ = {"Orange", "Blue"}; break;
    default: {
        if (mode < 100 || mode > 107) {
            kind_ = Kind::DeviceCMYK;
            return;
        }
        // Modes 100 to 107 stand for 1 to 8 inks. Mode 105 has 6: the four process inks and the
        // first two given names.
        const int n = static_cast<int>(mode) - 99;
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            if (i < 4) {
                names.push_back(process[static_cast<size_t>(i)]);
            } else {
                const size_t k = static_cast<size_t>(i - 4);
                // A missing or empty name is made up from the ink count and the position from 1,
                // as in 6CLR_5 for the fifth of six inks.
                names.push_back(k < colorantNames.size() && !colorantNames[k].empty()
                                    ? colorantNames[k]
                                    : std::to_string(n) + "CLR_" + std::to_string(i + 1));
            }
        }
        kind_ = Kind::DeviceN;
        colorants_ = names;
        for (const auto& c : colorants_)
            colorantCmyk_.push_back(approximateCmyk(c));
        return;
    }
    }
    // The short cases above list just the extra inks. The process inks go in front, so mode 1 ends
    // as Cyan, Magenta, Yellow, Black, Orange, Green, and a block's values must follow that order.
    colorants_.insert(colorants_.begin(), process.begin(), process.end());
    kind_ = Kind::DeviceN;
    // Runs parallel to colorants_: index i in both is the same ink, which alternateCmyk relies on.
    for (const auto& c : colorants_)
        colorantCmyk_.push_back(approximateCmyk(c));
}

// Ink and RGB values come as percentages and leave as 0 to 1, so 45 becomes 0.45. Lab keeps its
// own units, held to the limits that colorSpaceArray declares.
std::vector<double> InkSpace::operands(const PageColorBlock& b) const
{
    auto unit = [](double pct) { return std::clamp(pct / 100.0, 0.0, 1.0); };
    switch (kind_) {
    case Kind::DeviceCMYK: return {unit(b.v[0]), unit(b.v[1]), unit(b.v[2]), unit(b.v[3])};
    case Kind::DeviceRGB: return {unit(b.v[0]), unit(b.v[1]), unit(b.v[2])};
    case Kind::Lab:
        return {std::clamp(b.v[0], 0.0, 100.0), std::clamp(b.v[1], -128.0, 127.0), std::clamp(b.v[2], -128.0, 127.0)};
    case Kind::DeviceN: {
        std::vector<double> t;
        // Eight is also the largest ink count the constructor sets up, so no colorant is dropped.
        for (size_t i = 0; i < colorants_.size() && i < 8; ++i)
            t.push_back(unit(b.v[i]));
        return t;
    }
    }
    return {};
}

// The white point matches the one in labToRgb, so document and preview share a reference. Lab has
// no tint transform and ignores functionRef; the DeviceN names must stand in the order of the
// operands.
std::string InkSpace::colorSpaceArray(const std::string& functionRef) const
{
    if (kind_ == Kind::Lab)
        return "[/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-128 127 -128 127] >>]";
    std::string names;
    for (const auto& c : colorants_)
        names += pdfName(c) + " ";
    return "[/DeviceN [" + names + "] /DeviceCMYK " + functionRef + "]";
}

// Adds up the inks' equivalents weighted by tint: Orange at 0.5 gives magenta 0.3 and yellow 0.5.
// Sums can pass full coverage, as Cyan and Green at 1 do with 1.9 cyan, and are cut to 1.
std::array<double, 4> InkSpace::alternateCmyk(const std::vector<double>& tints) const
{
    std::array<double, 4> out{0, 0, 0, 0};
    for (size_t i = 0; i < tints.size() && i < colorantCmyk_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out[static_cast<size_t>(k)] += tints[i] * colorantCmyk_[i][static_cast<size_t>(k)];
    for (auto& v : out)
        v = std::clamp(v, 0.0, 1.0);
    return out;
}

std::string InkSpace::tintFunctionDictionary() const
{
    // Two samples per ink, none and full, make 2^n corners of four bytes each: 256 bytes for 6
    // inks. The length must equal what tintFunctionSamples returns.
    const size_t n = colorants_.size();
    std::string domain, size;
    for (size_t i = 0; i < n; ++i) {
        domain += "0 1 ";
        size += "2 ";
    }
    return "/FunctionType 0 /Domain [" + domain + "] /Range [0 1 0 1 0 1 0 1] /Size [" + size
           + "] /BitsPerSample 8 /Length " + std::to_string((size_t{1} << n) * 4);
}

std::string InkSpace::tintFunctionSamples() const
{
    const size_t n = colorants_.size();
    std::string samples;
    samples.reserve((size_t{1} << n) * 4);
    // Bit i of the corner number switches ink i, so the first ink varies fastest, the order PDF
    // expects of sampled functions. Corner 5 is binary 101: inks 0 and 2 are full and the others
    // empty.
    for (size_t corner = 0; corner < (size_t{1} << n); ++corner) {
        std::vector<double> tints(n);
        for (size_t i = 0; i < n; ++i)
            tints[i] = (corner >> i) & 1 ? 1.0 : 0.0;
        // alternateCmyk keeps values within 0 to 1, so each scales to one byte; tints between the
        // corners are interpolated by the PDF reader.
        for (double v : alternateCmyk(tints))
            samples.push_back(static_cast<char>(std::lround(v * 255)));
    }
    return samples;
}

// Starts from the same clamped operands as the document, so the RGB products below stay within 0
// to 255. DeviceN goes through the alternate CMYK first.
std::array<uint8_t, 3> InkSpace::previewRgb(const PageColorBlock& b) const
{
    const auto ops = operands(b);
    switch (kind_) {
    case Kind::DeviceCMYK: return cmykToRgb({ops[0], ops[1], ops[2], ops[3]});
    case Kind::DeviceRGB:
        return {static_cast<uint8_t>(std::lround(ops[0] * 255)), static_cast<uint8_t>(std::lround(ops[1] * 255)),
                static_cast<uint8_t>(std::lround(ops[2] * 255))};
    case Kind::Lab: return labToRgb(ops[0], ops[1], ops[2]);
    case Kind::DeviceN: return cmykToRgb(alternateCmyk(ops));
    }
    return {255, 255, 255};
}
