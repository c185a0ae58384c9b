// CGATS reading through Little CMS's IT8 parser, bounded in size.
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/CNumbers.h"
#include "Imported/HueKernelShared/CgatsCells.h"
#include "Imported/HueKernelShared/InkSetNumbering.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/WideFileShared/WideFile.h"

#include <lcms2.h>

#include <sstream>

#include <algorithm>
#include <charconv>
#include <system_error>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <clocale>
#include <locale.h>
#include <sys/stat.h>

namespace {

// "%.4f" as printf writes it in the C locale.
std::string fixed4(double value)
{
    // The largest double has 309 digits before the point; with sign, point and four decimals that
    // is 315 characters, so 400 hold any finite value.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

double cStrtod(const char* text)
{
    // Created once and kept for the life of the process; strtod_l takes it as an argument, so the
    // thread's own locale is left alone. Text that is no number reads as 0.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, c);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// digits ',' digits, with a sign and an exponent allowed: a number whose
// decimal point is a comma.
bool commaDecimal(const std::string& token)
{
    // "95,0683" and "-1,5e-3" pass; ",5" and "5," fail for want of digits on one side, and "1,2,3"
    // fails because the second comma is left over at the end.
    std::size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
    const std::size_t intStart = i;
    while (i < token.size() && isDigit(token[i]))
        ++i;
    if (i == intStart || i >= token.size() || token[i] != ',')
        return false;
    const std::size_t fracStart = ++i;
    while (i < token.size() && isDigit(token[i]))
        ++i;
    if (i == fracStart)
        return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        const std::size_t expStart = i;
        while (i < token.size() && isDigit(token[i]))
            ++i;
        if (i == expStart)
            return false;
    }
    // Anything left after the number, such as a unit or another comma, makes the token ordinary
    // text.
    return i == token.size();
}

} // namespace

// Returns the 1-based line of the first number with a decimal comma, or 0 when there is none.
// Quoted strings and comments are passed over, since a comma is legitimate there.
int TCgats::CommaDecimalLine(const std::string& text, std::string* value)
{
    int line = 1;
    std::string token;
    bool quoted = false;
    char quote = '"';
    bool comment = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // One step past the end a newline is supplied, so a last token without a line end is still
        // tested.
        const char c = i < text.size() ? text[i] : '\n';
        if (quoted) {
            // A string may run over several lines; its newlines have to be counted or the reported
            // line would be too low.
            if (c == quote)
                quoted = false;
            else if (c == '\n')
                quoted = false, ++line;
            continue;
        }
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        const bool mark = c == '"' || c == '\'';
        if (blank || mark || c == '#') {
            if (!comment && !token.empty() && commaDecimal(token)) {
                // At most 40 characters go into the message, however long the token is.
                if (value)
                    *value = token.substr(0, 40);
                return line;
            }
            token.clear();
            // Within a comment a quote mark opens nothing; otherwise the apostrophe of a word like
            // "don't" would hide the lines after it.
            if (mark && !comment)
                quoted = true, quote = c;
            else if (c == '#')
                comment = true;
            if (c == '\n')
                comment = false, ++line;
            continue;
        }
        if (!comment)
            token += c;
    }
    return 0;
}

// The general error text is set first and stays when the path is null; a failed read adds its
// reason to it. Only a complete read reaches Parse, which then decides whether the chart is valid.
TCgats::TCgats(const char* path)
{
    errorText_ = "Could not read CGATS file";
    if (path)
        path_ = path;
    std::string why;
    if (!path)
        return;
    // The limit is 16 MiB, the same that FromText applies to text handed over in memory.
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, 16 << 20, text_, why);
    if (read != WideFile::RegularFileRead::Ok) {
        errorText_ += ": " + WideFile::RegularFileProblem(path, read, why);
        return;
    }
    Parse();
}

TCgats TCgats::FromText(const std::string& text)
{
    TCgats chart;
    chart.errorText_ = "Could not read CGATS file";
    // Empty or oversized text is returned unparsed, with the general error text. The path stays
    // empty for charts made here, so Parse's messages name no file.
    if (text.empty() || text.size() > (16u << 20))
        return chart;
    chart.text_ = text;
    chart.Parse();
    return chart;
}

TCgats::TCgats(const TCgats* other)
{
    // Copies the text together with everything parsed from it, so the copy needs no Parse of its
    // own.
    if (other) {
        *this = *other;
        return;
    }
    errorText_ = "No CGATS to copy";
}

std::string CgatsInkSetLines(int inkSet)
{
    // The number is written together with the numbering it belongs to, because CgatsStoredInkSet
    // interprets the one through the other.
    return "KEYWORD \"INK_SET\"\nINK_SET " + std::to_string(inkSet)
           + "\nKEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING " + std::to_string(TIDB_INKSET_NUMBERING) + '\n';
}

// Answers -1 for a null handle, a chart without INK_SET and a number that cannot be an ink set.
// The callers here hold an InCNumbers while they call it.
int CgatsStoredInkSet(void* handle)
{
    const auto it8 = static_cast<cmsHANDLE>(handle);
    if (!it8 || !cmsIT8GetProperty(it8, "INK_SET"))
        return -1;
    const double stored = cmsIT8GetPropertyDbl(it8, "INK_SET");
    // A chart that does not state its numbering passes 0 on, which lets the lookup tell it from
    // charts that do.
    const double numbering =
        cmsIT8GetProperty(it8, "INK_SET_NUMBERING") ? cmsIT8GetPropertyDbl(it8, "INK_SET_NUMBERING") : 0.0;
    // A number no ink set has (a fraction, out of range) is no ink set.
    if (!std::isfinite(stored) || stored < 0.0 || stored > 1000.0 || stored != std::floor(stored)
        || !std::isfinite(numbering) || numbering < 0.0 || numbering > 1000.0)
        return -1;
    // Both values are known to lie in 0..1000 here; converting a double outside the range of int
    // would be undefined.
    return TIDB_InkSetOfStoredNumber(int(stored), int(numbering));
}

// Derives the chart's state from text_ alone, so whoever changes text_ has to call this again or
// update the affected fields. The text is checked first and handed to Little CMS afterwards; each
// early return leaves valid_ false with the reason in errorText_, and valid_ becomes true only
// after all rows are read.
void TCgats::Parse()
{
    // Parsed again after a header change: start from nothing.
    valid_ = false;
    inkSet_ = -1;
    patches_ = 0;
    layoutRows_ = layoutColumns_ = layoutPages_ = layoutInstrument_ = 0;
    patchWidth_ = patchHeight_ = 0.0;
    processColors_ = 0;
    hasLab_ = false;
    hasSpectra_ = false;
    measurementCondition_.clear();
    rows_.clear();
    xyz_.clear();
    // Every row holds one cell per field and every number cell reads as its
    // value, or the chart is refused where it is wrong; Little CMS's own
    // reading of a cell ("1e-1", "95,0683") is not taken, nor its rows of
    // cells shifted by a short one.
    const CgatsCells::DataCells cells = CgatsCells::ReadDataCells(text_);
    // This check comes before Little CMS sees the text, so that a wrong cell is reported by its
    // place instead of being read as some other number.
    if (const std::string bad = CgatsCells::FirstBadCell(cells, path_); !bad.empty()) {
        errorText_ = bad;
        return;
    }
    std::string comma;
    // The scan covers the whole text, so a decimal comma in a header value is refused as well as
    // one among the data.
    if (const int line = CommaDecimalLine(text_, &comma)) {
        errorText_ = (path_.empty() ? std::string() : path_ + " ") + "line " + std::to_string(line) + ": the value '"
                     + comma + "' has a decimal comma; the numbers of a CGATS file have a decimal point";
        return;
    }
    // Stays in force until the function returns and so covers the loading and every number read
    // from the handle below.
    const InCNumbers inC;
    cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text_.data(), cmsUInt32Number(text_.size()));
    if (!it8) {
        errorText_ = "Not a CGATS file";
        return;
    }
    errorText_.clear();
    double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
    // Set before ReadRows and the loop over the measurements, which both run to this count. A
    // missing, negative or huge NUMBER_OF_SETS gives 0, and the chart is then read without rows.
    patches_ = sets > 0 && sets < 1e6 ? int(sets) : 0;
    inkSet_ = CgatsStoredInkSet(it8);
    if (const char* condition = cmsIT8GetProperty(it8, "MEASUREMENT_CONDITION"))
        measurementCondition_ = condition;
    ReadLayout(it8);
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    // The cells as written where Little CMS agrees on the fields; its own
    // value where it does not.
    const auto value = [&](int row, int column) {
        // A cell is taken from the text only if both parsers count the same number of fields,
        // since otherwise the same column index could mean different fields.
        double read = 0.0;
        if (int(cells.fields.size()) == fields && column >= 0)
            if (const CgatsCells::Cell* cell = cells.at(std::size_t(row), std::size_t(column)))
                if (CgatsCells::ReadNumber(cell->text, read))
                    return read;
        return cmsIT8GetDataRowColDbl(it8, row, column);
    };
    ReadRows(it8, value);
    // The measurements as XYZ, from Lab (D50) or from XYZ (0..100).
    const char* const lab[] = {"LAB_L", "LAB_A", "LAB_B"};
    const char* const xyz[] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    // Gives a negative index for a field the chart lacks; a triple is used only when all three of
    // its fields are there.
    auto column = [&](const char* field) { return cmsIT8FindDataFormat(it8, field); };
    const double d50[3] = {0.9642, 1.0, 0.8249};
    for (int row = 0; row < patches_; ++row) {
        SampleXyz sample;
        // Lab is preferred where a chart has both, and XYZ is then not read.
        if (column(lab[0]) >= 0 && column(lab[1]) >= 0 && column(lab[2]) >= 0) {
            double values[3];
            for (int i = 0; i < 3; ++i)
                values[i] = value(row, column(lab[i]));
            TLabSpace(d50).LabToXYZ(values, sample.xyz.data());
            sample.known = true;
        } else if (column(xyz[0]) >= 0 && column(xyz[1]) >= 0 && column(xyz[2]) >= 0) {
            // The file holds XYZ with white Y at 100 and the library works with white Y at 1, so
            // 96.42 becomes 0.9642.
            for (int i = 0; i < 3; ++i)
                sample.xyz[size_t(i)] = value(row, column(xyz[i])) / 100.0;
            sample.known = true;
        }
        // A row without a measurement is stored too, with known left unset, so that an index into
        // xyz_ remains the row number.
        xyz_.push_back(sample);
    }
    valid_ = true;
    cmsIT8Free(it8);
}

// Works on any open handle: Parse passes the whole chart, AddLayoutInfo a small text of header
// keywords alone. Each layout field is assigned, so a keyword that is absent resets its field to
// 0.
void TCgats::ReadLayout(void* handle)
{
    cmsHANDLE it8 = handle;
    const auto count = [it8](const char* keyword) {
        const double value = cmsIT8GetProperty(it8, keyword) ? cmsIT8GetPropertyDbl(it8, keyword) : 0.0;
        // The comparisons also turn away NaN, and they bound the value before the cast; 12.7
        // becomes 12, while -3 and 2000000 become 0.
        return value > 0 && value < 1e6 ? int(value) : 0;
    };
    const auto length = [it8](const char* keyword) {
        const double value = cmsIT8GetProperty(it8, keyword) ? cmsIT8GetPropertyDbl(it8, keyword) : 0.0;
        return value > 0 && value < 1e5 ? value : 0.0;
    };
    layoutRows_ = count("LAYOUT_ROWS");
    layoutColumns_ = count("LAYOUT_COLUMNS");
    layoutPages_ = count("LAYOUT_PAGES");
    layoutInstrument_ = count("LAYOUT_INSTRUMENT");
    patchWidth_ = length("LAYOUT_PATCH_WIDTH");
    patchHeight_ = length("LAYOUT_PATCH_HEIGHT");
}

bool TCgats::ContainsLab(int set) const
{
    if (set != 0)
        return false;
    // One measured row is enough. Rows known through XYZ count as well, whereas GetLab needs the
    // three LAB_ fields themselves.
    for (const SampleXyz& sample : xyz_)
        if (sample.known)
            return true;
    return false;
}

namespace {

bool isProcessField(const std::string& field)
{
    // This is a list of exclusions: CMYK_C passes, LAB_L does not, and a field matching none of
    // the names counts as an ink. Another kind of column that is no ink has to be added here, or
    // it raises the number of process colours.
    return field != "SAMPLE_ID" && field != "SAMPLE_NAME" && field.rfind("LAB_", 0) != 0 && field.rfind("XYZ_", 0) != 0
           && field.rfind("SPECTRAL_", 0) != 0 && field.rfind("D_", 0) != 0;
}

} // namespace

std::vector<std::string> CgatsFieldNames(const std::string& text)
{
    std::vector<std::string> names;
    const std::size_t begin = text.find("BEGIN_DATA_FORMAT");
    // 17 is the length of "BEGIN_DATA_FORMAT". A missing start is carried over into end, so one
    // test covers both markers, and the answer is then an empty list.
    const std::size_t end = begin == std::string::npos ? begin : text.find("END_DATA_FORMAT", begin + 17);
    if (end == std::string::npos)
        return names;
    std::istringstream in(text.substr(begin + 17, end - begin - 17));
    for (std::string name; in >> name;)
        names.push_back(name);
    return names;
}

// Fills rows_ with the process colours first and L, a, b behind them, the layout GetCoordinates
// and GetLab rely on. The fields SAMPLE_ID CMYK_C CMYK_M LAB_L LAB_A LAB_B give columns 1 to 5 and
// two process colours, so Lab starts at position 2 of a row.
void TCgats::ReadRows(void* handle, const std::function<double(int, int)>& value)
{
    cmsHANDLE it8 = handle;
    char** names = nullptr;
    const int fields = cmsIT8EnumDataFormat(it8, &names);
    const std::vector<std::string> written = CgatsFieldNames(text_);
    const auto nameOf = [&](int f) {
        // The names as the text spells them are used if their number agrees with Little CMS's;
        // otherwise its own names are taken, with an empty string for a null one.
        return int(written.size()) == fields ? written[std::size_t(f)] : std::string(names && names[f] ? names[f] : "");
    };
    std::vector<int> columns;
    for (int f = 0; f < fields; ++f)
        if (!nameOf(f).empty() && isProcessField(nameOf(f)))
            columns.push_back(f);
    // Has to be counted before the Lab columns are appended, as it is also the offset at which
    // GetLab starts.
    processColors_ = int(columns.size());
    for (int f = 0; f < fields; ++f)
        if (nameOf(f).rfind("SPECTRAL_", 0) == 0)
            hasSpectra_ = true;
    const int l = cmsIT8FindDataFormat(it8, "LAB_L");
    const int a = cmsIT8FindDataFormat(it8, "LAB_A");
    const int b = cmsIT8FindDataFormat(it8, "LAB_B");
    hasLab_ = l >= 0 && a >= 0 && b >= 0;
    if (hasLab_) {
        columns.push_back(l);
        columns.push_back(a);
        columns.push_back(b);
    }
    for (int row = 0; row < patches_; ++row) {
        std::vector<double> values;
        for (int column : columns)
            values.push_back(value(row, column));
        rows_.push_back(std::move(values));
    }
}

int TCgats::GetNrProcessColors(int set) const { return set == 0 ? processColors_ : 0; }

int TCgats::GetNrSamples(int set) const { return set == 0 ? int(rows_.size()) : 0; }

// Copies as many values as GetNrProcessColors reports, so the caller's array must have room for
// that many. A bad index or a null array answers -1 and writes nothing.
int TCgats::GetCoordinates(int set, int sample, double* values) const
{
    if (set != 0 || sample < 0 || sample >= int(rows_.size()) || !values)
        return -1;
    std::copy_n(rows_[std::size_t(sample)].begin(), processColors_, values);
    return 0;
}

int TCgats::GetLab(int set, int sample, double* lab) const
{
    if (set != 0 || sample < 0 || sample >= int(rows_.size()) || !hasLab_ || !lab)
        return -1;
    // The three Lab values follow directly on the process colours of the row.
    std::copy_n(rows_[std::size_t(sample)].begin() + processColors_, 3, lab);
    return 0;
}

namespace {

// The text without the layout keywords (declarations and values) that an
// earlier AddLayoutInfo inserted.
bool isLayoutLine(const std::string& line)
{
    if (line.rfind("LAYOUT_", 0) == 0)
        return true;
    if (line.rfind("KEYWORD", 0) != 0)
        return false;
    // 7 is the length of KEYWORD, and the 8 characters compared are the opening quote and LAYOUT_.
    // Blanks and tabs between the two are accepted.
    const std::size_t quote = line.find_first_not_of(" \t", 7);
    return quote != std::string::npos && line.compare(quote, 8, "\"LAYOUT_") == 0;
}

// A line of two tokens, a keyword and its value or a declaration, as
// AddLayoutInfo writes them.
bool isPlainKeywordLine(const std::string& line)
{
    // A comment could itself contain keyword-like text, so a line with one does not count as
    // plain. Neither does a quoted value with a blank in it, which makes more than two tokens.
    if (line.find('#') != std::string::npos)
        return false;
    int tokens = 0;
    bool inToken = false;
    for (const char c : line) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inToken)
            ++tokens;
        inToken = !space;
    }
    return tokens == 2;
}

// The text's lines, split into the layout keywords (declarations and
// values) that AddLayoutInfo inserts and the rest. plainHeader (when
// given) tells whether every layout line is a plain keyword line before
// the data sections.
void splitLayoutLines(const std::string& text, std::string* layout, std::string* rest, bool* plainHeader = nullptr)
{
    // Also matches BEGIN_DATA_FORMAT, so this is where the header ends. With no such text it is
    // npos, and every line counts as header.
    const std::size_t data = text.find("BEGIN_DATA");
    if (plainHeader)
        *plainHeader = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The newline stays with its line, so the two parts together hold every character of the
        // text, each part in its original order.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        const bool layoutLine = isLayoutLine(line);
        if (layoutLine && plainHeader && (end > data || !isPlainKeywordLine(line)))
            *plainHeader = false;
        std::string* to = layoutLine ? layout : rest;
        // Either target may be null, and the lines meant for it are then dropped.
        if (to)
            *to += line;
        start = end;
    }
}

std::string withoutLayoutKeywords(const std::string& text, bool* plainHeader = nullptr)
{
    std::string kept;
    splitLayoutLines(text, nullptr, &kept, plainHeader);
    return kept;
}

std::string lengthText(double value)
{
    if (!std::isfinite(value) || value <= 0.0)
        return "0";
    return fixed4(value);
}

} // namespace

// Replaces the layout keywords in the text and brings the parsed state up to date, by the short
// way of reading the new keywords alone or by a full Parse. Answers 0, or -1 with the previous
// text restored. The unnamed parameters have no effect.
int TCgats::AddLayoutInfo(int rows, int columns, int pages, int instrument, double patchHeight, double patchWidth,
                          double, double, int, int, int inkSet, int, const char* condition)
{
    if (!valid_)
        return -1;
    const std::string original = text_;
    bool plainHeader = false;
    text_ = withoutLayoutKeywords(text_, &plainHeader);
    // Keywords go right after the first line (the file identifier), where
    // any CGATS reader looks for header keywords.
    const std::size_t eol = text_.find('\n');
    if (eol == std::string::npos) {
        text_ = original;
        return -1;
    }
    // An ink set the chart already states is kept; the given one is added only where there is
    // none, and a negative number adds nothing.
    const bool inkSetAdded = inkSet >= 0 && text_.find("\nINK_SET") == std::string::npos;
    std::string header;
    // Writes a declaration and a value line: LAYOUT_ROWS with 12 becomes KEYWORD "LAYOUT_ROWS"
    // followed by LAYOUT_ROWS 12.
    const auto keyword = [&header](const char* name, int value) {
        header += std::string("KEYWORD \"") + name + "\"\n" + name + ' ' + std::to_string(value) + '\n';
    };
    keyword("LAYOUT_ROWS", rows);
    keyword("LAYOUT_COLUMNS", columns);
    keyword("LAYOUT_PAGES", pages);
    keyword("LAYOUT_INSTRUMENT", instrument);
    // A size of 0 is a size not given: the chart states none rather than
    // a patch of no size.
    if (patchWidth > 0.0 && std::isfinite(patchWidth))
        header += "KEYWORD \"LAYOUT_PATCH_WIDTH\"\nLAYOUT_PATCH_WIDTH " + lengthText(patchWidth) + '\n';
    if (patchHeight > 0.0 && std::isfinite(patchHeight))
        header += "KEYWORD \"LAYOUT_PATCH_HEIGHT\"\nLAYOUT_PATCH_HEIGHT " + lengthText(patchHeight) + '\n';
    if (inkSetAdded)
        header += CgatsInkSetLines(inkSet);
    const bool conditionGiven = condition && *condition;
    if (conditionGiven) {
        // One measurement condition: the given one replaces what the header had.
        const std::size_t data = text_.find("BEGIN_DATA");
        for (std::size_t at = text_.find("\nMEASUREMENT_CONDITION"); at != std::string::npos && at < data;
             at = text_.find("\nMEASUREMENT_CONDITION", at)) {
            const std::size_t end = text_.find('\n', at + 1);
            // The newline before the removed line stays at position at, so the search goes on from
            // there and also finds a second such line that has just moved up.
            text_.erase(at + 1, end == std::string::npos ? std::string::npos : end - at);
        }
        std::string quoted;
        // A quote mark or a newline would end the string early and spoil the header, so each
        // becomes a blank.
        for (const char* c = condition; *c; ++c)
            quoted += (*c == '"' || *c == '\n') ? ' ' : *c;
        header += "MEASUREMENT_CONDITION \"" + quoted + "\"\n";
    }
    // Where the old layout lines and the new ones are whole keyword lines of
    // the header, and no other text names a keyword they set, only those
    // keywords change: they are read from the new lines alone, the data
    // stay as read. Any other text is read whole again.
    const bool onlyTheseKeywords = plainHeader && !conditionGiven && text_.find("LAYOUT_") == std::string::npos
                                   && (!inkSetAdded || text_.find("INK_SET") == std::string::npos)
                                   && text_.find("BEGIN_DATA") > eol;
    text_.insert(eol + 1, header);
    if (onlyTheseKeywords) {
        // The parser takes the first line as the file identifier, so the keywords need one in
        // front of them to be read as keywords.
        const std::string keywords = "CGATS.17\n" + header;
        const InCNumbers inC;
        // If this small text cannot be read, control falls through to the full Parse below.
        if (cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, keywords.data(), cmsUInt32Number(keywords.size()))) {
            ReadLayout(it8);
            if (inkSetAdded)
                inkSet_ = CgatsStoredInkSet(it8);
            cmsIT8Free(it8);
            return 0;
        }
    }
    Parse();
    if (!valid_) {
        text_ = original;
        Parse();
        return -1;
    }
    return 0;
}

// Takes over the other chart's layout lines as they are written. This chart's own are removed even
// when the other has none, so its layout is then empty.
int TCgats::CopyLayoutInfoFrom(const TCgats* other)
{
    if (!other || !other->valid_ || !valid_)
        return -1;
    std::string layout;
    splitLayoutLines(other->text_, &layout, nullptr);
    // The other text may end without a newline; the inserted block would then run into the line
    // after it.
    if (!layout.empty() && layout.back() != '\n')
        layout += '\n';
    // Kept because the new text may fail to parse; the old one is then put back and parsed again.
    const std::string original = text_;
    text_ = withoutLayoutKeywords(text_);
    const std::size_t eol = text_.find('\n');
    if (eol == std::string::npos) {
        text_ = original;
        return -1;
    }
    text_.insert(eol + 1, layout);
    Parse();
    if (!valid_) {
        text_ = original;
        Parse();
        return -1;
    }
    return 0;
}

namespace {

struct Token
{
    // Positions rather than copies, with end one past the last character, so that an Edit can
    // replace exactly this piece of the text.
    std::size_t begin;
    std::size_t end;
};

// The whitespace-separated tokens (a quoted string is one) of text[begin,
// end), skipping comments.
std::vector<Token> tokens(const std::string& text, std::size_t begin, std::size_t end)
{
    std::vector<Token> found;
    std::size_t i = begin;
    while (i < end) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '#') {
            while (i < end && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            const std::size_t close = text.find('"', i + 1);
            // A string that is not closed before end stops at end, which keeps the token inside
            // the section being read.
            const std::size_t stop = close == std::string::npos || close >= end ? end : close + 1;
            found.push_back({i, stop});
            i = stop;
        } else {
            const std::size_t start = i;
            while (i < end && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            found.push_back({start, i});
        }
    }
    return found;
}

// The position of a section keyword standing alone at a line start.
std::size_t findSection(const std::string& text, const std::string& keyword, std::size_t from)
{
    // Occurrences inside longer words are skipped: BEGIN_DATA does not match BEGIN_DATA_FORMAT,
    // since an underscore follows instead of white space. A start of npos finds nothing.
    for (std::size_t at = text.find(keyword, from); at != std::string::npos; at = text.find(keyword, at + 1)) {
        const bool lineStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
        const std::size_t after = at + keyword.size();
        const bool alone = after >= text.size() || std::isspace(static_cast<unsigned char>(text[after]));
        if (lineStart && alone)
            return at;
    }
    return std::string::npos;
}

// NaN and infinity would not read back as table numbers, so they are written as 0.0000.
std::string numberText(double value) { return fixed4(std::isfinite(value) ? value : 0.0); }

} // namespace

namespace {

// The data of a chart text: its field names and cells, as positions in the
// text, and the value of its NUMBER_OF_FIELDS keyword.
struct DataTable
{
    // Runs parallel to fieldTokens: fields[i] is the text found at fieldTokens[i].
    std::vector<std::string> fields;
    std::vector<Token> fieldTokens;
    // Row after row: field f of sample s is at s * fields.size() + f. Nothing here ensures that
    // the last row is complete, so users compare the size first.
    std::vector<Token> cells;
    // Stays at npos when the header has no NUMBER_OF_FIELDS, and there is then no count to update.
    Token fieldCount{std::string::npos, std::string::npos};
};

bool readDataTable(const std::string& text, DataTable& table)
{
    // Each search starts where the one before it ended, which enforces the order of the sections;
    // a missing one yields npos, and so do all searches after it.
    const std::size_t formatBegin = findSection(text, "BEGIN_DATA_FORMAT", 0);
    const std::size_t formatEnd = findSection(text, "END_DATA_FORMAT", formatBegin);
    const std::size_t dataBegin = findSection(text, "BEGIN_DATA", formatEnd);
    const std::size_t dataEnd = findSection(text, "END_DATA", dataBegin);
    if (formatBegin == std::string::npos || formatEnd == std::string::npos || dataBegin == std::string::npos
        || dataEnd == std::string::npos)
        return false;
    table.fieldTokens = tokens(text, formatBegin + std::string("BEGIN_DATA_FORMAT").size(), formatEnd);
    for (const Token& t : table.fieldTokens)
        table.fields.push_back(text.substr(t.begin, t.end - t.begin));
    table.cells = tokens(text, dataBegin + std::string("BEGIN_DATA").size(), dataEnd);
    const std::size_t count = findSection(text, "NUMBER_OF_FIELDS", 0);
    // The keyword counts only in front of the field list, where the header stands.
    if (count != std::string::npos && count < formatBegin) {
        const std::vector<Token> value = tokens(text, count + std::string("NUMBER_OF_FIELDS").size(), formatBegin);
        if (!value.empty())
            table.fieldCount = value.front();
    }
    return !table.fields.empty();
}

// A replacement of text[begin, end); begin == end inserts.
struct Edit
{
    // Positions refer to the text before any edit of the same batch, so edits can be collected in
    // whatever order suits.
    std::size_t begin;
    std::size_t end;
    std::string text;
};

std::string applied(std::string text, std::vector<Edit> edits)
{
    // From the back, so that earlier positions stay valid.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    // Replaced ranges must not overlap. Edits with the same begin are carried out in list order,
    // so of two insertions at one place the later ends up in front.
    for (const Edit& edit : edits)
        text.replace(edit.begin, edit.end - edit.begin, edit.text);
    return text;
}

// The edits that write a sample's Lab (D50), the XYZ it gives and, when
// given, its spectrum into the sample's existing measurement fields.
void measurementEdits(const std::string& text, const DataTable& table, std::size_t sample, const double lab[3],
                      const double* spectrum, int bands, std::vector<Edit>& edits)
{
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double xyz[3];
    TLabSpace(d50).LabToXYZ(lab, xyz);
    // Index of the sample's first cell; the callers have made sure that the row is complete.
    const std::size_t first = sample * table.fields.size();
    // Spectral fields in percent when any of the row's values is above 1.
    double spectralScale = 1.0;
    for (std::size_t f = 0; f < table.fields.size(); ++f)
        if (table.fields[f].rfind("SPECTRAL_", 0) == 0) {
            const Token& cell = table.cells[first + f];
            // The row's present values decide the unit: beside an existing 45.2 a new reflectance
            // of 0.45 is written as 45.0000, while in a row with no value above 1 it stays 0.4500.
            if (cStrtod(text.substr(cell.begin, cell.end - cell.begin).c_str()) > 1.0)
                spectralScale = 100.0;
        }
    static const char* const labFields[] = {"LAB_L", "LAB_A", "LAB_B"};
    static const char* const xyzFields[] = {"XYZ_X", "XYZ_Y", "XYZ_Z"};
    for (std::size_t f = 0; f < table.fields.size(); ++f) {
        const std::string& field = table.fields[f];
        const Token& cell = table.cells[first + f];
        for (int k = 0; k < 3; ++k) {
            if (field == labFields[k])
                edits.push_back({cell.begin, cell.end, numberText(lab[k])});
            // Back to the file's scale with white Y at 100, the reverse of the division in Parse.
            if (field == xyzFields[k])
                edits.push_back({cell.begin, cell.end, numberText(xyz[k] * 100.0)});
        }
        if (spectrum && field.rfind("SPECTRAL_", 0) == 0) {
            const std::size_t digits = field.find_first_of("0123456789");
            if (digits == std::string::npos)
                continue;
            // The digits in the field name are the wavelength, from which the band index is
            // computed. A field whose band the spectrum does not have keeps its old value.
            const int nm = std::atoi(field.c_str() + digits);
            const int band = int(std::lround((nm - kFirstWavelength) / kWavelengthStep));
            if (band >= 0 && band < bands)
                edits.push_back({cell.begin, cell.end, numberText(spectrum[band] * spectralScale)});
        }
    }
}

} // namespace

// The common last step of the editing methods: the new text is kept only if it parses. Answers 0
// or -1.
int TCgats::TakeText(std::string text)
{
    const std::string original = text_;
    text_ = std::move(text);
    Parse();
    if (valid_)
        return 0;
    // The second Parse rebuilds the fields for the old text, and errorText_ then describes that
    // text too, so the failure shows in the return value alone.
    text_ = original;
    Parse();
    return -1;
}

int TCgats::SetMeasurement(int table, int sample, const TOneMeasurement* measurement, int illuminant, int observer)
{
    if (!valid_ || table != 0 || !measurement || sample < 0 || sample >= patches_)
        return -1;
    DataTable data;
    // Rows up to and including this sample must be complete: sample 2 with 5 fields needs at least
    // 15 cells.
    if (!readDataTable(text_, data) || data.cells.size() < (std::size_t(sample) + 1) * data.fields.size())
        return -1;
    const double d50[3] = {0.9642, 1.0, 0.8249};
    double lab[3];
    measurement->GetLab(illuminant, observer, d50, lab);
    std::vector<Edit> edits;
    measurementEdits(text_, data, std::size_t(sample), lab, measurement->GetSpectralData(),
                     measurement->GetNrSpectralBands(), edits);
    // A chart with no field to write to answers -1, so that the caller does not take the
    // measurement for stored.
    if (edits.empty())
        return -1;
    return TakeText(applied(text_, std::move(edits)));
}

// Takes one Lab triple per row. Existing LAB_ fields are overwritten; without them three columns
// are added at the right. XYZ fields are brought into line in both cases, while spectra stay, as
// no spectrum is passed on.
int TCgats::AddLab(int set, const std::vector<std::array<double, 3>>& lab)
{
    if (!valid_ || set != 0 || lab.size() != rows_.size() || lab.empty())
        return -1;
    DataTable data;
    // Exact equality is needed because every row is edited: a surplus or missing cell would shift
    // the row ends computed below.
    if (!readDataTable(text_, data) || data.cells.size() != lab.size() * data.fields.size())
        return -1;
    const auto has = [&data](const char* field) {
        return std::find(data.fields.begin(), data.fields.end(), field) != data.fields.end();
    };
    const int labFields = int(has("LAB_L")) + int(has("LAB_A")) + int(has("LAB_B"));
    // Part of a Lab triple would be named twice once the fields are added.
    if (labFields == 1 || labFields == 2)
        return -1;
    std::vector<Edit> edits;
    if (labFields == 0) {
        const std::size_t width = data.fields.size();
        // The field list, the stated field count and every row must grow by three together, or the
        // cells would no longer fit the fields and the new text would be refused.
        edits.push_back({data.fieldTokens.back().end, data.fieldTokens.back().end, " LAB_L LAB_A LAB_B"});
        if (data.fieldCount.begin != std::string::npos)
            edits.push_back({data.fieldCount.begin, data.fieldCount.end, std::to_string(width + 3)});
        for (std::size_t sample = 0; sample < lab.size(); ++sample) {
            // End of the row's last cell: with 5 fields, sample 1 ends at cell 2 * 5 - 1 = 9.
            const std::size_t end = data.cells[(sample + 1) * width - 1].end;
            edits.push_back({end, end,
                             ' ' + numberText(lab[sample][0]) + ' ' + numberText(lab[sample][1]) + ' '
                                 + numberText(lab[sample][2])});
        }
    }
    for (std::size_t sample = 0; sample < lab.size(); ++sample)
        measurementEdits(text_, data, sample, lab[sample].data(), nullptr, 0, edits);
    return TakeText(applied(text_, std::move(edits)));
}

int TCgats::SetInkSetNumber(int inkSet)
{
    if (!valid_ || inkSet < 0)
        return -1;
    // The header's own INK_SET and INK_SET_NUMBERING lines (declarations
    // and values) give way.
    const std::size_t data = findSection(text_, "BEGIN_DATA_FORMAT", 0);
    std::string text;
    std::size_t start = 0;
    while (start < text_.size()) {
        std::size_t end = text_.find('\n', start);
        end = end == std::string::npos ? text_.size() : end + 1;
        const std::string line = text_.substr(start, end - start);
        const auto named = [&line](const std::string& name) {
            // White space must follow the name, so INK_SET does not match INK_SET_NUMBERING, and
            // each name is asked for separately.
            return (line.rfind(name, 0) == 0 && line.size() > name.size()
                    && std::isspace(static_cast<unsigned char>(line[name.size()])))
                   || line.rfind("KEYWORD \"" + name + '"', 0) == 0;
        };
        const bool inkSetLine = start < data && (named("INK_SET") || named("INK_SET_NUMBERING"));
        if (!inkSetLine)
            text += line;
        start = end;
    }
    const std::size_t eol = text.find('\n');
    // The work is done on a copy, so this return leaves the chart unchanged.
    if (eol == std::string::npos)
        return -1;
    text.insert(eol + 1, CgatsInkSetLines(inkSet));
    return TakeText(std::move(text));
}

namespace {

// The share of light a geometry takes from the print's surface rather than
// from beneath it: the chart holds 45/0 readings (0), which see none; the
// sphere geometries d/8 with the gloss included (1) and excluded (2) see
// the surface's reflection, or what of it the gloss trap lets through.
// Negative for a geometry this library does not know.
double surfaceShareOfGeometry(int geometry)
{
    // Indexed by the geometry number; a new geometry needs its share in this place.
    static constexpr double shares[] = {0.0, 0.04, 0.01};
    return geometry >= 0 && geometry < int(std::size(shares)) ? shares[geometry] : -1.0;
}

} // namespace

// Gives the sample's measurement as the geometry would see it, or null for a row without a
// measurement or an unknown geometry. The object comes from new and is the caller's to delete. The
// two unnamed parameters have no effect.
TOneMeasurement* TCgats::GetMeasurement(int table, int sample, int, int, const TMeasGeom& geometry) const
{
    if (table != 0 || sample < 0 || sample >= int(xyz_.size()) || !xyz_[size_t(sample)].known)
        return nullptr;
    const double surface = surfaceShareOfGeometry(geometry.Get());
    if (surface < 0.0)
        return nullptr;
    // The surface reflects the light unchanged in colour, as the perfect
    // white would; the rest reaches the ink and paper beneath.
    static constexpr double white[3] = {0.9642, 1.0, 0.8249};
    const double* measured = xyz_[size_t(sample)].xyz.data();
    double xyz[3];
    // Geometry 1 with a measured Y of 0.05 gives 0.96 * 0.05 + 0.04 * 1.0 = 0.088, so dark patches
    // are lifted most; geometry 0 returns the values as measured.
    for (int i = 0; i < 3; ++i)
        xyz[i] = (1.0 - surface) * measured[i] + surface * white[i];
    return new TOneMeasurement(TOneMeasurement::FromXYZ(xyz));
}

int TCgats::SaveAs(const char* path) const
{
    // The text itself is written, not a new rendering of the parsed values, so comments and number
    // formats outside the edited places survive. The answer is that of the writing call, or -1
    // without a path or a valid chart.
    if (!path || !valid_)
        return -1;
    return write_file_atomically_utf8(path, text_);
}
