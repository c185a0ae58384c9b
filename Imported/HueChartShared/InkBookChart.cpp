/*
 * Plans ink book charts, keeps what they were made from and writes them as small hand-built PDF
 * files, one per sheet. TCMS_InkBookChartNew checks and copies its arguments, works out how the
 * strips fall on sheets and returns a TChart holding the copy; TCMS_ChartWrite later draws from
 * that copy. Charts with patches but no ink book go through writePatchPages instead, and both
 * routes end in writeSheet. Lengths are millimetres measured from the top left until page text is
 * made, and ink values run from 1 for no ink down to 0 for full. A mutex guards the process-wide
 * record of the last call.
 */
#include "Imported/HueChartShared/InkBookChart.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueChartShared/ChartData.h"
#include "Imported/HueChartShared/ChartWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>
#include <locale.h>
#include <charconv>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // The largest double has 309 digits before the point, so with a sign, the point and three
    // decimals it takes 314 characters and fits. A result that did not fit would come back as "0".
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// printf and scanf write and read numbers in the calling thread's locale:
// here they run in the C locale, whatever locale the process runs in.
class InCNumbers
{
public:
    // uselocale changes the calling thread alone and returns what was set before, which the
    // destructor puts back. An object of this class must therefore be destroyed on the thread that
    // made it, in reverse order when nested; a local variable ensures both.
    InCNumbers() : previous_(uselocale(cLocale())) {}
    ~InCNumbers() { uselocale(previous_); }
    InCNumbers(const InCNumbers&) = delete;
    InCNumbers& operator=(const InCNumbers&) = delete;

private:
    static locale_t cLocale()
    {
        // Made once, on first use, and kept for the life of the process, since a thread may have
        // it installed at any moment.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
};

// A chart document is read whole to find its pages; none is near this.
constexpr std::uint64_t kMaxChartFileBytes = 256u << 20;

// Held for every read and write of lastCall, whose strings and vectors would otherwise be copied
// while another thread replaces them.
std::mutex lastCallMutex;
TInkBookChartCall lastCall;

// Lets a check set the error text and leave with an empty pointer in one statement.
std::shared_ptr<TChart> fail(const char* reason)
{
    error_set(reason);
    return {};
}

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// A null list gives an empty vector, not count empty strings, so users of the result test its size
// before indexing. A null entry inside a list becomes an empty string and keeps its place.
std::vector<std::string> texts(const char* const* list, int count)
{
    std::vector<std::string> out;
    for (int i = 0; list && i < count; ++i)
        out.push_back(text(list[i]));
    return out;
}

// A PDF user unit is 1/72 inch and an inch is 25.4 mm, so 25.4 mm becomes 72.
double points(double mm) { return mm * 72.0 / 25.4; }

// Fixed notation matters here because PDF syntax has no exponent form: a tiny length must come out
// as 0.000, not as 1e-05.
std::string number(double v) { return cNumber(v, std::chars_format::fixed, 3); }

// Bytes that would end or break a PDF name are written as # and two hex digits, so "Light Cyan"
// becomes /Light#20Cyan.
std::string pdfName(const std::string& name)
{
    std::string out = "/";
    // Unsigned, so that bytes of 128 and up compare as large values and print as two hex digits. A
    // signed char would be widened to a negative int and overrun the two digits.
    for (const unsigned char c : name) {
        if (c > 32 && c < 127 && c != '#' && c != '/' && c != '(' && c != ')' && c != '<' && c != '>' && c != '['
            && c != ']' && c != '{' && c != '}' && c != '%') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", c);
            out += hex;
        }
    }
    // A lone slash would be an empty name. Plain None is reserved in a DeviceN space for a
    // colorant that leaves no mark, and the escaped trailing space makes this a different name.
    return out.size() > 1 ? out : "/None#20";
}

// Parentheses and backslashes get a backslash, since a bare one could close the string early or
// start an escape. Control characters, line breaks included, turn into spaces.
std::string pdfString(const std::string& s)
{
    std::string out = "(";
    for (const unsigned char c : s) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c < 32 ? ' ' : static_cast<char>(c);
    }
    return out + ")";
}

// Margins 0 and 2 are left and right. The label height doubles as the gap between strips, and n
// strips have n - 1 gaps: margins of 10, three strips of 20 and a label height of 5 give 20 + 60 +
// 10 = 90.
double sheetWidth(const TInkBookChartCall& call, int strips)
{
    const double gap = call.labelHeight;
    return call.margins[0] + call.margins[2] + strips * call.patchWidth + std::max(0, strips - 1) * gap;
}

// Margins 1 and 3 are top and bottom. There is one label band above the strips, and the patches of
// a strip touch each other.
double sheetHeight(const TInkBookChartCall& call)
{
    return call.margins[1] + call.margins[3] + call.labelHeight + call.patchesPerStrip * call.patchHeight;
}

// The strips that fit across one sheet; 0 when not even one fits.
int stripsPerSheet(const TInkBookChartCall& call)
{
    // A negative maximum means no limit. The 1e-9 keeps a sheet that fits exactly from being
    // refused over floating-point rounding.
    if (call.maxHeight >= 0.0 && sheetHeight(call) > call.maxHeight + 1e-9)
        return 0;
    if (call.maxWidth < 0.0)
        return std::max(1, call.numStrips);
    // Adds strips while the sheet stays within the limit. With margins of 10, strips of 20, gaps
    // of 5 and a limit of 70, two strips need 65 and three need 90, so the result is 2. A chart
    // without strips is planned as if it had one.
    int n = 0;
    while (n < std::max(1, call.numStrips) && sheetWidth(call, n + 1) <= call.maxWidth + 1e-9)
        ++n;
    return n;
}

// The index must belong to a present patch, as sheetContent checks before calling. Absent patches
// have an empty value list.
std::string patchCaption(const TInkBookChartCall& call, size_t i)
{
    std::string caption = call.showPatchNames ? call.patchNames[i] : std::string();
    char figure[32];
    const InCNumbers inC;
    if (call.outputValues) {
        // Values count down from 1, so 0.25 on a channel abbreviated C reads " C75", and a second
        // strike at -1 reads 200. A long abbreviation is cut to what the 32-byte buffer holds.
        for (size_t c = 0; c < call.patchValues[i].size(); ++c) {
            std::snprintf(figure, sizeof figure, " %s%.0f",
                          c < call.abbreviations.size() ? call.abbreviations[c].c_str() : "",
                          (1.0 - call.patchValues[i][c]) * 100.0);
            caption += figure;
        }
    }
    // A negative figure stands for none and is left out of the caption.
    if (call.expectedDeltaE && call.expectedDeltaEs[i] >= 0.0) {
        std::snprintf(figure, sizeof figure, " dE %.1f", call.expectedDeltaEs[i]);
        caption += figure;
    }
    if (call.markOutOfGamut && call.inGamut[i] == 0)
        caption = "! " + caption;
    return caption;
}

// One sheet's page description: strip labels, patches and their captions.
std::string sheetContent(const TInkBookChartCall& call, int sheet, int perSheet, double height)
{
    std::ostringstream out;
    const double gap = call.labelHeight;
    const int firstStrip = sheet * perSheet;
    const int lastStrip = std::min(call.numStrips, firstStrip + perSheet);
    // Positions are measured down from the top edge while PDF measures up from the bottom, so y is
    // turned over here. The height must be that of the page being written, or everything shifts.
    auto y = [&](double mm) { return number(points(height - mm)); };
    for (int strip = firstStrip; strip < lastStrip; ++strip) {
        // Counted from the first strip of this sheet, so each sheet starts again at its left
        // margin.
        const double x = call.margins[0] + (strip - firstStrip) * (call.patchWidth + gap);
        if (call.hasStripLabels && static_cast<size_t>(strip) < call.stripLabels.size()) {
            const auto& label = call.stripLabels[static_cast<size_t>(strip)];
            std::string caption = std::to_string(label.first);
            // The second number is shown only when positive: 3 and 2 give "3 / 2", 3 and 0 give
            // "3".
            if (label.second > 0)
                caption += " / " + std::to_string(label.second);
            out << "0 g BT /F1 7 Tf " << number(points(x)) << ' ' << y(call.margins[1] + call.labelHeight * 0.7)
                << " Td " << pdfString(caption) << " Tj ET\n";
        }
        for (int k = 0; k < call.patchesPerStrip; ++k) {
            // Patches are stored strip after strip: with 10 per strip, patch 3 of strip 2 is
            // number 23. Widening before the product keeps large counts from overflowing int.
            const size_t i = static_cast<size_t>(strip) * static_cast<size_t>(call.patchesPerStrip) + k;
            // The strips may have more places than there are patches, and a patch may be absent;
            // either leaves its place blank without moving the others.
            if (i >= call.patchPresent.size() || !call.patchPresent[i])
                continue;
            const double top = call.margins[1] + call.labelHeight + k * call.patchHeight;
            // Selected anew for each patch, because the "0 g" before a caption switches the fill
            // colour space to grey.
            out << "/CS0 cs";
            // Tints run the other way from the stored values: 0.25 becomes 0.750. Clamping turns a
            // second strike, below 0, into full ink.
            for (const double v : call.patchValues[i])
                out << ' ' << number(std::clamp(1.0 - v, 0.0, 1.0));
            // The re operator takes the lower left corner, hence the bottom edge of the patch for
            // y.
            out << " scn " << number(points(x)) << ' ' << y(top + call.patchHeight) << ' '
                << number(points(call.patchWidth)) << ' ' << number(points(call.patchHeight)) << " re f\n";
            // Drawn after the rectangle, since later marks cover earlier ones.
            const std::string caption = patchCaption(call, i);
            if (!caption.empty())
                out << "0 g BT /F1 5 Tf " << number(points(x + 1.0)) << ' ' << y(top + call.patchHeight - 1.0) << " Td "
                    << pdfString(caption) << " Tj ET\n";
        }
    }
    return out.str();
}

// Rough process equivalents of the named inks, for the alternate space only
// (what a viewer shows); the ink values stay exact in the DeviceN operands.
// An ink of another name shows as a mid grey.
std::array<double, 4> alternateCmyk(const std::string& name)
{
    static const struct
    {
        const char* name;
        std::array<double, 4> cmyk;
    } kInks[] = {
        {"Cyan", {1, 0, 0, 0}},       {"Magenta", {0, 1, 0, 0}},  {"Yellow", {0, 0, 1, 0}},
        {"Black", {0, 0, 0, 1}},      {"Orange", {0, 0.6, 1, 0}}, {"Green", {0.9, 0, 1, 0}},
        {"Violet", {0.7, 0.9, 0, 0}}, {"Blue", {1, 0.7, 0, 0}},   {"Red", {0, 1, 1, 0}},
    };
    // The whole name has to match, ignoring case: "CYAN" is found, while "Light Cyan" gets the
    // grey.
    for (const auto& ink : kInks)
        if (strcasecmp(name.c_str(), ink.name) == 0)
            return ink.cmyk;
    return {0, 0, 0, 0.4};
}

// The CMYK alternate of the inks: each ink's tint times its process
// equivalent, summed and clipped per process ink. The inks' tints lie on the
// stack, the first deepest; the four results replace them.
std::string tintTransform(const std::vector<std::string>& inks)
{
    const std::size_t n = inks.size();
    std::string body = "{";
    // Leaves one clipped sum on the stack per process ink. For Cyan and Orange, the magenta round
    // (k = 1) skips Cyan, whose weight is 0, and reads Orange with "2 index": above that tint lie
    // the cyan result and the running sum.
    for (std::size_t k = 0; k < 4; ++k) {
        body += " 0";
        for (std::size_t i = 0; i < n; ++i) {
            const double weight = alternateCmyk(inks[i])[k];
            if (weight == 0.0)
                continue;
            // Below the tint: the later tints, the results so far and the sum.
            body += " " + std::to_string(n - 1 - i + k + 1) + " index " + number(weight) + " mul add";
        }
        body += " dup 1 gt { pop 1 } if";
    }
    // Rolls the four results beneath the n tints, so that the pops that follow remove the tints
    // and leave the results in order.
    body += " " + std::to_string(n + 4) + " 4 roll";
    for (std::size_t i = 0; i < n; ++i)
        body += " pop";
    return body + " }";
}

bool writeSheet(const std::string& path, const TInkBookChartCall& call, const std::string& content, double width,
                double height)
{
    // An object's number is its place in this list plus one, and the references such as "6 0 R"
    // are written out by hand. Inserting or reordering an entry means changing them all.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The names CS0 and F1 are the ones the page content uses and must change together with it.
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(points(width)) + " "
                      + number(points(height))
                      + "] /Resources << /ColorSpace << /CS0 6 0 R >> /Font << /F1 5 0 R >> >> /Contents 4 0 R >>");
    // Length counts the content's bytes exactly. The content ends its own lines, so endstream
    // starts on a fresh one.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string names;
    for (const auto& name : call.outputInkNames)
        names += pdfName(name) + " ";
    objects.push_back("[/DeviceN [" + names + "] /DeviceCMYK 7 0 R]");
    const std::string function = tintTransform(call.outputInkNames);
    std::string domain;
    // One pair per ink, since the function takes one input for each.
    for (int i = 0; i < call.numOutputInks; ++i)
        domain += "0 1 ";
    objects.push_back("<< /FunctionType 4 /Domain [" + domain + "] /Range [0 1 0 1 0 1 0 1] /Length "
                      + std::to_string(function.size()) + " >>\nstream\n" + function + "\nendstream");

    std::string file = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, as the cross-reference table needs the byte where
        // each object starts.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    // One more than the objects, because entry 0 is the head of the free list.
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[24];
        // Each entry must be exactly 20 bytes, as readers find entries by multiplication. The
        // space before the line feed makes up the twentieth.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n";

    // Written under another name first, so that a reader does not meet a half-written file at the
    // final path. The inner block closes the stream before the rename.
    const std::string temporary = path + ".part";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << file;
        // Flushing before the test brings out errors, such as a full disk, that buffering would
        // hide.
        stream.flush();
        if (!stream) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
    return !ec;
}

// A chart of patches (a grid chart or a merged page): one PDF per page, the
// names TCMS_ChartGetFileList gives, patches in the DeviceN space of its
// channels; a second strike (value below 0) prints as full ink.
int writePatchPages(TChart& chart)
{
    // Serves just to carry the ink count and names to writeSheet; no other field is filled in. At
    // least one channel is used, and a channel without a name gets one such as "Channel 3".
    TInkBookChartCall inks;
    inks.numOutputInks = std::max(chart.channels, 1);
    for (int c = 0; c < inks.numOutputInks; ++c)
        inks.outputInkNames.push_back(std::size_t(c) < chart.inkNames.size() ? chart.inkNames[std::size_t(c)]
                                                                             : "Channel " + std::to_string(c + 1));
    chart.files.clear();
    const std::vector<std::string> names = TCMS_ChartGetFileList(&chart);
    constexpr double titleBand = 8.0;
    std::vector<std::string> written;
    for (int page = 0; page < chart.pages && std::size_t(page) < names.size(); ++page) {
        std::ostringstream out;
        auto y = [&](double mm) { return number(points(chart.height - mm)); };
        if (!chart.title.empty())
            out << "0 g BT /F1 9 Tf " << number(points(chart.margin)) << ' ' << y(chart.margin + titleBand * 0.6)
                << " Td " << pdfString(chart.title) << " Tj ET\n";
        // Each chart of a merged page has its title in the band above its grid.
        // Each chart of a merged page has its title in the band above its
        // grid, small enough not to run into the next chart's (Helvetica's
        // characters are at most about 0.6 em wide on average).
        for (const auto& label : chart.labels) {
            // The size at which the text fills its width: 20 characters in 25.4 mm give 72 / 12 =
            // 6 points. Counting at least one character avoids dividing by zero for an empty text.
            const double fitted = points(label.width) / (0.6 * double(std::max<std::size_t>(label.text.size(), 1)));
            out << "0 g BT /F1 " << number(std::clamp(fitted, 3.0, 9.0)) << " Tf "
                << number(points(chart.margin + label.x)) << ' '
                << y(chart.margin + titleBand + label.y + titleBand * 0.6) << " Td " << pdfString(label.text)
                << " Tj ET\n";
        }
        for (const auto& patch : chart.patches) {
            if (patch.page != page)
                continue;
            out << "/CS0 cs";
            for (int c = 0; c < inks.numOutputInks; ++c) {
                // A channel the patch has no value for counts as 1, no ink, so every patch
                // supplies as many operands as the colour space has inks.
                const double v = std::size_t(c) < patch.values.size() ? patch.values[std::size_t(c)] : 1.0;
                out << ' ' << number(std::clamp(1.0 - v, 0.0, 1.0));
            }
            // Patch positions are relative to the area inside the margin and below the title band.
            const double left = chart.margin + patch.x;
            const double top = chart.margin + titleBand + patch.y;
            out << " scn " << number(points(left)) << ' ' << y(top + chart.patchHeight) << ' '
                << number(points(chart.patchWidth)) << ' ' << number(points(chart.patchHeight)) << " re f\n";
        }
        const std::string& path = names[std::size_t(page)];
        if (!writeSheet(path, inks, out.str(), chart.width, chart.height)) {
            // When a page is reported as failed, the pages before it are removed, so no partial
            // chart stays behind. The file list, cleared at the start, then stays empty.
            for (const auto& done : written) {
                std::error_code ignored;
                std::filesystem::remove(done, ignored);
            }
            error_set(("could not write " + path).c_str());
            return -1;
        }
        written.push_back(path);
    }
    chart.files = written;
    return 0;
}

} // namespace

std::shared_ptr<TChart> TCMS_InkBookChartNew(
    const char* chartPath, const char* logoFileName, int numOutputInks, const char* const* outputInkNames,
    const char* const* outputInkBookNames, const char* inkMask, int numDoubleStrike, const int* doubleStrikeChannels,
    const char* const* abbreviations, int numPatches, int numStrips, int patchesPerStrip, int showInkBookLayout,
    int columnAndPageNumbers, int showPatchNames, int outputValues, int markOutOfGamut, int expectedDeltaE,
    const char* const* patchNames, const double* const* patchValues, const int* inGamut, const double* expectedDeltaEs,
    const int (*stripLabels)[2], double patchWidth, double patchHeight, double labelHeight, double maxWidth,
    double maxHeight, double marginLeft, double marginTop, double marginRight, double marginBottom, const double* extra,
    int styleCount, const char* font, bool stepAndRepeat)
{
    // Held by shared pointer because the chart keeps it for writing, long after the caller's
    // arrays may be gone.
    auto call = std::make_shared<TInkBookChartCall>();
    call->chartPath = text(chartPath);
    call->logoFileName = text(logoFileName);
    call->numOutputInks = numOutputInks;
    call->hasInkMask = inkMask != nullptr;
    call->inkMask = text(inkMask);
    call->numDoubleStrike = numDoubleStrike;
    call->numPatches = numPatches;
    call->numStrips = numStrips;
    call->patchesPerStrip = patchesPerStrip;
    call->showInkBookLayout = showInkBookLayout;
    call->columnAndPageNumbers = columnAndPageNumbers;
    call->showPatchNames = showPatchNames;
    call->outputValues = outputValues;
    call->markOutOfGamut = markOutOfGamut;
    call->expectedDeltaE = expectedDeltaE;
    call->patchWidth = patchWidth;
    call->patchHeight = patchHeight;
    call->labelHeight = labelHeight;
    call->maxWidth = maxWidth;
    call->maxHeight = maxHeight;
    call->margins[0] = marginLeft;
    call->margins[1] = marginTop;
    call->margins[2] = marginRight;
    call->margins[3] = marginBottom;
    call->hasExtra = extra != nullptr;
    call->styleCount = styleCount;
    call->font = text(font);
    call->stepAndRepeat = stepAndRepeat;
    {
        std::lock_guard<std::mutex> lock(lastCallMutex);
        // Recorded before the checks, so a refused call can be looked up too, though with its
        // lists still empty: they cannot be copied until the counts have been checked.
        lastCall = *call;
    }
    if (!chartPath || !*chartPath)
        return fail("no chart path");
    if (numOutputInks < 1 || numDoubleStrike < 0 || numPatches < 0 || numStrips < 0 || patchesPerStrip < 1)
        return fail("invalid ink, patch or strip count");
    // Multiplied as long long so that large counts cannot wrap round and pass. 4 strips of 25 hold
    // up to 100 patches.
    if (static_cast<long long>(numStrips) * patchesPerStrip < numPatches)
        return fail("the strips cannot hold all patches");
    // Written as negated comparisons so that NaN, which fails every comparison, is refused.
    // Negative maximums pass, as they mean no limit.
    if (!(patchWidth > 0.0) || !(patchHeight > 0.0) || !(labelHeight >= 0.0) || !std::isfinite(maxWidth)
        || !std::isfinite(maxHeight))
        return fail("invalid chart dimensions");
    for (const double margin : call->margins)
        if (!(margin >= 0.0) || !std::isfinite(margin))
            return fail("invalid margin");
    call->outputInkNames = texts(outputInkNames, numOutputInks);
    call->outputInkBookNames = texts(outputInkBookNames, numOutputInks);
    call->abbreviations = texts(abbreviations, numOutputInks);
    for (int i = 0; doubleStrikeChannels && i < numDoubleStrike; ++i)
        call->doubleStrikeChannels.push_back(doubleStrikeChannels[i]);
    for (int i = 0; i < numPatches; ++i) {
        // A patch needs both a name and values to be present. An absent one still gets an entry in
        // each list below, which keeps one index valid across all of them.
        const bool present = patchNames && patchNames[i] && patchValues && patchValues[i];
        call->patchPresent.push_back(present);
        call->patchNames.push_back(present ? std::string(patchNames[i]) : std::string());
        // Each value array must hold numOutputInks numbers; there is no length to check it
        // against.
        call->patchValues.push_back(present ? std::vector<double>(patchValues[i], patchValues[i] + numOutputInks)
                                            : std::vector<double>());
        call->inGamut.push_back(inGamut ? inGamut[i] : 0);
        call->expectedDeltaEs.push_back(expectedDeltaEs ? expectedDeltaEs[i] : 0.0);
    }
    call->hasStripLabels = stripLabels != nullptr;
    for (int i = 0; stripLabels && i < numStrips; ++i)
        call->stripLabels.emplace_back(stripLabels[i][0], stripLabels[i][1]);
    {
        std::lock_guard<std::mutex> lock(lastCallMutex);
        // Recorded again, now with the lists.
        lastCall = *call;
    }

    auto chart = std::make_shared<TChart>();
    chart->channels = numOutputInks;
    chart->patchWidth = patchWidth;
    chart->patchHeight = patchHeight;
    chart->margin = marginLeft;
    chart->title = call->chartPath;
    chart->stripsPerSheet = stripsPerSheet(*call);
    // A chart that does not fit is still returned, with error 2 and its record, unlike the
    // refusals above. Callers need to look at TCMS_ChartGetError as well as for an empty pointer.
    if (chart->stripsPerSheet < 1) {
        chart->error = 2;
        error_set("the chart is larger than the press can print");
    } else {
        const int strips = std::max(1, numStrips);
        // Rounds up: 7 strips at 3 per sheet take (7 + 2) / 3 = 3 sheets. The width is that of a
        // full sheet; the last may be narrower when written.
        chart->pages = (strips + chart->stripsPerSheet - 1) / chart->stripsPerSheet;
        chart->width = sheetWidth(*call, std::min(strips, chart->stripsPerSheet));
        chart->height = sheetHeight(*call);
    }
    chart->inkBook = call;
    return chart;
}

// Returns a copy made under the lock, so later calls do not alter what the caller holds.
TInkBookChartCall TCMS_InkBookChartLastCall()
{
    std::lock_guard<std::mutex> lock(lastCallMutex);
    return lastCall;
}

// The pointer belongs to the chart and must not outlive it. Null for a null chart or one without
// an ink book.
const TInkBookChartCall* TCMS_InkBookChartGetCall(const TChart* chart)
{
    return chart ? chart->inkBook.get() : nullptr;
}

int TCMS_ChartGetError(const TChart* chart) { return chart ? chart->error : -1; }

int TCMS_ChartWrite(TChart* chart, const TCMSLibraryPtr&, bool, const std::vector<int>&)
{
    // Patch charts have no ink book and must be sent off before the check below, which would
    // refuse them.
    if (chart && !chart->inkBook && !chart->patches.empty())
        return writePatchPages(*chart);
    if (!chart || !chart->inkBook || chart->error != 0) {
        error_set("no chart to write");
        return -1;
    }
    chart->files.clear();
    const TInkBookChartCall& call = *chart->inkBook;
    std::vector<std::string> written;
    for (int sheet = 0; sheet < chart->pages; ++sheet) {
        // The last sheet takes what is left and is cut to that width: with 7 strips at 3 per
        // sheet, sheet 2 has 7 - 6 = 1.
        const int strips = std::min(chart->stripsPerSheet, std::max(1, call.numStrips) - sheet * chart->stripsPerSheet);
        const double width = sheetWidth(call, strips);
        const std::string path = call.chartPath + "_" + std::to_string(sheet + 1) + ".pdf";
        if (!writeSheet(path, call, sheetContent(call, sheet, chart->stripsPerSheet, chart->height), width,
                        chart->height)) {
            for (const auto& done : written) {
                std::error_code ignored;
                std::filesystem::remove(done, ignored);
            }
            error_set(("could not write " + path).c_str());
            return -1;
        }
        written.push_back(path);
    }
    chart->files = written;
    return 0;
}

// Searches the raw text instead of parsing it, so the keys are found only when spelled with these
// single spaces, as writeSheet does. The outputs are set only on success.
int TCMS_ChartFileGetSize(const char* path, int* pages, double* width, double* height)
{
    if (!path || !pages || !width || !height)
        return -1;
    std::string file, why;
    if (WideFile::ReadRegularFile(path, kMaxChartFileBytes, file, why) != WideFile::RegularFileRead::Ok
        || file.compare(0, 5, "%PDF-") != 0)
        return -1;
    int count = 0;
    // The space after Page keeps the page tree's "/Type /Pages" from being counted.
    for (size_t at = file.find("/Type /Page "); at != std::string::npos; at = file.find("/Type /Page ", at + 1))
        ++count;
    // The first box found gives the size for the whole document.
    const size_t box = file.find("/MediaBox [");
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // With a decimal comma in force, sscanf would stop at the point in 595.276 and the later
    // numbers would fail.
    const InCNumbers inC;
    // The offset 11 is the length of "/MediaBox [". The size is the difference of the corners, so
    // a box need not start at 0: a width of 595.276 points gives 210 mm.
    if (count == 0 || box == std::string::npos
        || std::sscanf(file.c_str() + box + 11, "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4)
        return -1;
    *pages = count;
    *width = (x1 - x0) * 25.4 / 72.0;
    *height = (y1 - y0) * 25.4 / 72.0;
    return 0;
}
