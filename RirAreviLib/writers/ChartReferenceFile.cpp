// Text of the chart reference file: header, keyword block, extra keyword
// lines, data format and data, in that order.
#include "RirAreviLib/writers/ChartReferenceFile.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/VynChartInterface.h"

namespace {

// Builds the complete text in memory from a ChartReferenceSource, then writes it to disk in one
// go. chartReferenceText checks the source's pointers, takes the page geometry from the first page
// and walks the patch order, where an index at or past the reference's number of sets stands for a
// fill patch. formatPart and appendChannelCells both branch on the colour mode and must agree on
// the number and order of channel columns. ReferenceCells turns field names into columns for the
// cells that are copied.
constexpr const char* kEnd = "\r\n";

// Millimetres times scale, cut toward zero: 2.01 mm is 2009 micrometres.
int64_t scaledLength(double mm, double scale)
{
    const double v = std::trunc(mm * scale);
    // The negated range test also refuses NaN, which fails both comparisons. Converting a value
    // outside the int64_t range would be undefined behaviour.
    if (!(v > -9.0e18 && v < 9.0e18))
        throw eInvalidPageSize;
    return static_cast<int64_t>(v);
}

class ReferenceCells
{
public:
    explicit ReferenceCells(const IT8Data& data) : data_(data) {}

    // Column of a field; a field the data lacks reads as column 0.
    int column(const std::string& name) const
    {
        // Column 0 doubles as the mark for "not there", so has() depends on real fields being
        // numbered from 1.
        const auto it = data_.fieldColumn.find(name);
        return it == data_.fieldColumn.end() ? 0 : it->second;
    }
    bool has(const std::string& name) const { return column(name) != 0; }
    std::string cell(int set, const std::string& name) const { return data_.getCell(set, column(name)); }
    // The first of the names the data has, else the last name.
    std::string firstOf(int set, std::initializer_list<const char*> names) const
    {
        // The list must not be empty, or a null pointer would be turned into a string. If no name
        // matches, the last one is looked up anyway, and its absence is left for getCell to deal
        // with.
        const char* chosen = nullptr;
        for (const char* n : names) {
            chosen = n;
            if (has(n))
                break;
        }
        return cell(set, chosen);
    }

private:
    // Held by reference, so the data must outlive this object.
    const IT8Data& data_;
};

bool isSixColourMode(int32_t mode) { return mode == 1 || mode == 5 || mode == 6 || mode == 7; }

std::string formatPart(int32_t mode)
{
    switch (mode) {
    case 0: return "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K";
    case 2: return "SAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\tRGB_R\tRGB_G\tRGB_B";
    case 3: return "SAMPLE_ID\tLab_L\tLab_a\tLab_b";
    case 4: return "SAMPLE_ID\tRGB_R\tRGB_G\tRGB_B";
    default: break;
    }
    if (isSixColourMode(mode))
        return "SAMPLE_ID\t6CLR_1\t6CLR_2\t6CLR_3\t6CLR_4\t6CLR_5\t6CLR_6";
    if (mode >= 100) {
        // Mode 100 stands for one channel, so mode 105 gives n = 6 and the columns 6CLR_1 to
        // 6CLR_6.
        const int32_t n = mode - 99;
        std::string part = "SAMPLE_ID";
        for (int32_t k = 1; k <= n; ++k)
            part += "\t" + std::to_string(n) + "CLR_" + std::to_string(k);
        return part;
    }
    // Modes outside these cases, such as 8 to 99, name no columns; appendChannelCells adds no
    // cells for them either.
    return "";
}

// Channel cells of one position, each followed by a tab.
void appendChannelCells(std::string& line, const ReferenceCells& cells, int32_t mode, int set, bool fill)
{
    auto put = [&line](const std::string& v) {
        line += v;
        line += '\t';
    };
    auto zeros = [&](int count, const char* zero) {
        for (int i = 0; i < count; ++i)
            put(zero);
    };
    if (mode == 0) {
        // A fill patch has no set in the reference, so its cells are written as constants and
        // never looked up.
        if (fill)
            return zeros(4, "0");
        for (const char* f : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
            put(cells.cell(set, f));
    } else if (isSixColourMode(mode)) {
        if (fill)
            return zeros(6, "0");
        put(cells.firstOf(set, {"6CLR_1", "CMYK_C"}));
        put(cells.firstOf(set, {"6CLR_2", "CMYK_M"}));
        put(cells.firstOf(set, {"6CLR_3", "CMYK_Y"}));
        put(cells.firstOf(set, {"6CLR_4", "CMYK_K"}));
        put(cells.firstOf(set, {"6CLR_5", "ORANGE", "RGB_R"}));
        // Only mode 5 may go without a sixth channel: it gets 0 if none of the four names exists,
        // even when the data has RGB_G. The other six-colour modes fall back to RGB_G.
        if (cells.has("6CLR_6") || cells.has("GREEN") || cells.has("BLUE") || cells.has("VIOLET") || mode != 5)
            put(cells.firstOf(set, {"6CLR_6", "GREEN", "BLUE", "VIOLET", "RGB_G"}));
        else
            put("0");
    } else if (mode == 2) {
        if (fill)
            return zeros(7, "0");
        // The 7CLR names win over the process and RGB names, though the format line for this mode
        // names the columns CMYK and RGB.
        put(cells.firstOf(set, {"7CLR_1", "CMYK_C"}));
        put(cells.firstOf(set, {"7CLR_2", "CMYK_M"}));
        put(cells.firstOf(set, {"7CLR_3", "CMYK_Y"}));
        put(cells.firstOf(set, {"7CLR_4", "CMYK_K"}));
        put(cells.firstOf(set, {"7CLR_5", "RED", "RGB_R"}));
        put(cells.firstOf(set, {"7CLR_6", "GREEN", "RGB_G"}));
        put(cells.firstOf(set, {"7CLR_7", "BLUE", "RGB_B"}));
    } else if (mode == 3) {
        if (fill)
            return zeros(3, "0");
        for (const char* f : {"LAB_L", "LAB_A", "LAB_B"})
            put(cells.cell(set, f));
    } else if (mode == 4) {
        if (fill)
            return zeros(3, "0");
        for (const char* f : {"RGB_R", "RGB_G", "RGB_B"})
            put(cells.cell(set, f));
    } else if (mode >= 100) {
        const int32_t n = mode - 99;
        if (fill)
            return zeros(n, "0.00");
        for (int32_t k = 1; k <= n; ++k) {
            const std::string field = std::to_string(n) + "CLR_" + std::to_string(k);
            // A channel the reference lacks keeps its cell, so that every row has
            // as many cells as the data format names.
            put(cells.has(field) ? cells.cell(set, field) : std::string("0.00"));
        }
    }
}

// Header text with every line ended in CR LF.
std::string withCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Existing CRs are dropped and each LF becomes CR LF, so input with either line ending
        // comes out the same and no CR is doubled.
        if (c == '\n')
            out += kEnd;
        else if (c != '\r')
            out += c;
    }
    // Ends an unfinished last line, so that the text appended next starts on its own line. Empty
    // text stays empty.
    if (!text.empty() && text.back() != '\n')
        out += kEnd;
    return out;
}

void appendExtraKeywordLines(std::string& out, const std::vector<std::string>& lines, const std::string& header)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& entry = lines[i];
        const std::size_t declaration = entry.find("KEYWORD ");
        if (entry.find("KEYWORD") != std::string::npos && declaration != std::string::npos) {
            std::string name = entry;
            // Removes the 8 characters of "KEYWORD ", so "KEYWORD FOO" leaves "FOO", which is then
            // searched for as plain text anywhere in the header.
            name.erase(declaration, 8);
            // A keyword the reference header already declares is not declared twice;
            // its value line goes with it.
            if (!name.empty() && header.find(name) != std::string::npos) {
                // Together with the loop's own step this passes over two entries, so a declaration
                // must be directly followed by its value line. With A already in the header,
                // "KEYWORD A", "A 1", "KEYWORD B", "B 2" leaves only the last two.
                ++i;
                continue;
            }
        }
        out += entry;
        out += kEnd;
    }
}

} // namespace

std::string chartReferenceText(const ChartReferenceSource& s)
{
    if (!s.params || !s.reference || !s.patchOrder || !s.chartIds || !s.sortedPositions)
        throw std::invalid_argument("chartReferenceText: incomplete source");
    const ChartParams& p = *s.params;
    const IT8Data& data = *s.reference;
    const ReferenceCells cells(data);
    // Without pages a default layout supplies the chart size, rows and columns.
    const PageLayout first = p.pages.empty() ? PageLayout{} : p.pages.front();
    const std::vector<int32_t>& order = *s.patchOrder;
    // This flag governs the keyword, the format column and the cell in each row; the three must
    // stay in step. The same holds for drgb with its column and cell.
    const bool sampleIds = p.randomizedPatches || p.useRandomizedReference;
    const bool drgb = data.drgbColumn >= 0;

    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += kEnd;
    };
    // Each keyword is declared on its own line, its value on the next.
    auto keyword = [&](const char* declaration, const std::string& value) {
        line(declaration);
        line(value);
    };

    if (!s.headerText.empty()) {
        out += withCrLf(s.headerText);
        // The header text already ends its last line, so this adds an empty line before the
        // keywords.
        out += kEnd;
    }
    keyword("KEYWORD QUALITY_MODE", "QUALITY_MODE " + std::to_string(static_cast<uint32_t>(p.qualityMode)));
    // Chart sizes are in tenths of a millimetre, so 210 mm gives 2100, while patch and gap sizes
    // below are in micrometres.
    keyword("KEYWORD CHART_W", "CHART_W " + std::to_string(scaledLength(first.chartWidth, 10.0)));
    keyword("KEYWORD CHART_H", "CHART_H " + std::to_string(scaledLength(first.chartHeight, 10.0)));
    keyword("KEYWORD PATCH_SIZE_X", "PATCH_SIZE_X " + std::to_string(scaledLength(p.patchSizeX, 1000.0)));
    keyword("KEYWORD PATCH_SIZE_Y", "PATCH_SIZE_Y " + std::to_string(scaledLength(p.patchSizeY, 1000.0)));
    keyword("KEYWORD GAP_SIZE", "GAP_SIZE " + std::to_string(scaledLength(p.gapSizeX, 1000.0)));
    if (p.instrumentId == IdISis2Net) {
        line("KEYWORD CHART_ID");
        for (std::size_t k = 0; k < s.chartIds->size(); ++k)
            line("CHART_ID_" + std::to_string(k + 1) + " " + (*s.chartIds)[k]);
    }
    const int32_t id = p.instrumentId;
    // The last two instruments count only while the zebra ruler mode is 0; the others count in any
    // mode.
    const bool borderPatches = id == IdEyeOne || id == IdHaldenEye || id == IdQM70 || id == IdEyeOneLowRes
                               || id == IdKMFD5BT || ((id == IdQM90 || id == IdEyeOnePro2) && p.zebraRulerMode == 0);
    keyword("KEYWORD BORDER_PATCHES", borderPatches ? "BORDER_PATCHES 1" : "BORDER_PATCHES 0");
    if (id > 0)
        keyword("KEYWORD DEVICE", "DEVICE " + std::to_string(id));
    if (sampleIds)
        line("KEYWORD REFERENCE_SAMPLE_ID");
    keyword("KEYWORD ORIGINAL_NUMBER_OF_SETS", "ORIGINAL_NUMBER_OF_SETS " + std::to_string(s.originalNumberOfSets));
    // Widened before multiplying, so that large row and column counts cannot overflow 32 bits.
    keyword("KEYWORD PATCHES_PER_PAGE",
            "PATCHES_PER_PAGE " + std::to_string(static_cast<int64_t>(first.rows) * first.columns));
    keyword("KEYWORD NUMBER_OF_STRIPS", "NUMBER_OF_STRIPS " + std::to_string(s.stripCount));
    keyword("KEYWORD NUMBER_OF_COLS", "NUMBER_OF_COLS " + std::to_string(first.columns));
    // Counts chart positions, fill patches included: 95 colours filled up to rows of 10 give 100
    // here.
    line("NUMBER_OF_SETS " + std::to_string(order.size()));

    // Duplicates are checked against the reference header only, not against the keywords written
    // above.
    appendExtraKeywordLines(out, p.headerLines, s.headerText);

    line("BEGIN_DATA_FORMAT");
    std::string format = formatPart(p.colorMode);
    if (sampleIds)
        format += "\tREFERENCE_SAMPLE_ID";
    if (drgb)
        format += "\tdRGB";
    line(format);
    line("END_DATA_FORMAT");
    line("BEGIN_DATA");

    const int64_t referenceSets = data.numberOfSets;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int set = order[i];
        // Set indexes start at 0, so with 95 sets index 94 is the last real one and 95 onwards is
        // fill. The test uses the set, not the position, because rearranging can move fill patches
        // anywhere.
        const bool fill = set > referenceSets - 1;
        std::string row = std::to_string(i + 1) + "\t";
        appendChannelCells(row, cells, p.colorMode, set, fill);
        if (sampleIds) {
            const int64_t position = static_cast<int64_t>(i);
            if (p.useRandomizedReference && position < s.originalNumberOfSets) {
                // The sorted positions start at 0 and are written from 1. Past the end of that
                // list the reference's own REFERENCE_SAMPLE_ID cell is copied.
                if (i < s.sortedPositions->size())
                    row += std::to_string(static_cast<int64_t>((*s.sortedPositions)[i]) + 1);
                else
                    row += cells.cell(set, "REFERENCE_SAMPLE_ID");
            } else if (p.useRandomizedReference) {
                // Positions added beyond the original sets simply carry their own number.
                row += std::to_string(i + 1);
            } else {
                // Names the set shown here, counted from 1: a position showing set 41 gets 42.
                row += std::to_string(static_cast<int64_t>(set) + 1);
            }
            row += '\t';
        }
        // The dRGB of a position is that of the set it shows: a fill patch,
        // wherever the rearrangement put it, is paper white.
        if (drgb)
            row += fill ? std::string("#FFFFFF") : std::string(data.getCell(set, data.drgbColumn));
        line(row);
    }
    line("END_DATA");
    return out;
}

void writeChartReferenceFile(const std::string& fileName, const ChartReferenceSource& source)
{
    const std::string text = chartReferenceText(source);
    // Binary mode keeps the CR LF pairs as built; text mode on Windows would turn each into CR CR
    // LF.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        return;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}
