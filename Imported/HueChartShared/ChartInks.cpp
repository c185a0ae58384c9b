// Reads the ink keywords of a chart file's header, or the spot inks of a PDF
// job. The header ends at the first data section; chart files over 16 MiB
// and more than 64 inks are refused.
#include "Imported/HueChartShared/ChartInks.h"

#include "Imported/HueChartShared/PdfInks.h"

#include "Imported/HueCoreShared/InkNameText.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CommonBitsShared/CommonBits.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <locale.h>
#include <stdlib.h>

namespace {

// Numbers of stored and sent texts are read in the C form, whatever locale
// the process runs in (a host program may set any).
double cStrtod(const char* text, char** end)
{
    // The locale object is created on the first call and kept for the life of the process; a
    // function's static is initialised once even when several threads arrive together. With it
    // "1.2" reads as 1.2 even where the process locale expects a decimal comma.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, end, c);
}

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr int kMaxInks = 64;

// Carries a finished message from any depth of the reader up to TCMS_ChartFileGetInkInfo. It does
// not derive from std::exception, so it needs the handler of its own there.
struct Failure
{
    std::string text;
};

[[noreturn]] void fail(const std::string& path, int line, const std::string& why)
{
    throw Failure{path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why};
}

// Keyword and value of one header line; a quoted value may hold blanks.
bool splitLine(const std::string& line, std::string& keyword, std::string& value, bool& badQuote)
{
    badQuote = false;
    std::size_t i = line.find_first_not_of(" \t\r");
    // False means a blank or comment line, with keyword and value left as they were; a keyword
    // standing alone returns true with an empty value.
    if (i == std::string::npos || line[i] == '#')
        return false;
    std::size_t end = line.find_first_of(" \t\r", i);
    keyword = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
    value.clear();
    if (end == std::string::npos)
        return true;
    i = line.find_first_not_of(" \t\r", end);
    if (i == std::string::npos)
        return true;
    if (line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
            badQuote = true;
            return true;
        }
        // Text after the closing quote is ignored, and there is no escape for a quote inside the
        // value.
        value = line.substr(i + 1, close - i - 1);
    } else {
        end = line.find_first_of(" \t\r", i);
        // An unquoted value ends at the next blank, so a list such as "48 68 52" must be quoted to
        // arrive whole.
        value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
    }
    return true;
}

// Splits at whitespace, so "0 0.1 0.9 1" gives four numbers. Blank text gives an empty list and no
// failure; callers that need exactly one number check the size themselves.
std::vector<double> numbers(const std::string& path, int line, const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        char* end = nullptr;
        const double v = cStrtod(item.c_str(), &end);
        // The number must reach the end of the item, so "1.2x" is refused instead of being read as
        // 1.2.
        if (!end || *end)
            fail(path, line, "not a number: " + item);
        out.push_back(v);
    }
    return out;
}

// The ink number and field of "INK_<n>_<field>", 0 for another keyword.
int inkKeyword(const std::string& keyword, std::string& field)
{
    if (keyword.rfind("INK_", 0) != 0)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(keyword.c_str() + 4, &end, 10);
    // strtol stops at the first character that is no digit: "INK_12_NAME" gives 12 and the field
    // "NAME", while "INK_NAME" has no digits, gives 0 and is passed over as another keyword.
    if (n <= 0 || !end || *end != '_')
        return 0;
    field = end + 1;
    return int(n);
}

// The first kilobyte of a file, which tells a PDF from a chart file.
std::string headOf(const std::string& path)
{
    WideFile::RegularFileRead read = WideFile::RegularFileRead::Ok;
    std::string why;
    // No size limit here, because the file may be a PDF larger than a chart file may be; only the
    // first 1024 bytes are read.
    std::FILE* file = WideFile::OpenRegularFileStream(path, WideFile::kAnyFileSize, read, why);
    if (!file)
        throw Failure{"cannot read chart file: " + WideFile::RegularFileProblem(path, read, why)};
    std::string head(1024, '\0');
    // Cut to the bytes really read, so a short file leaves no zero bytes at the end.
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
    return head;
}

std::vector<VEDEvive::FileInkInfo> readInks(const std::string& path)
{
    // The kind of file is settled before the chart size limit applies, so a large PDF goes to the
    // PDF reader and is not refused as a chart.
    if (huechart::looksLikePdf(headOf(path)))
        return huechart::readPdfInks(path);
    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(path, kMaxFileBytes, text, why);
    if (read == WideFile::RegularFileRead::TooLarge)
        fail(path, 0, "chart file too large");
    if (read != WideFile::RegularFileRead::Ok)
        fail(path, 0, "cannot read chart file: " + WideFile::RegularFileProblem(path, read, why));
    std::istringstream in(text);
    std::vector<VEDEvive::FileInkInfo> inks;
    // Book and ink name are gathered apart, since their lines may come in either order, and are
    // joined once the header has been read.
    std::vector<std::string> books, names;
    int declared = -1, lineNumber = 0;
    std::string line, keyword, value, field;
    while (std::getline(in, line)) {
        ++lineNumber;
        bool badQuote = false;
        if (!splitLine(line, keyword, value, badQuote))
            continue;
        if (badQuote)
            fail(path, lineNumber, "unterminated text: " + line);
        if (keyword == "BEGIN_DATA_FORMAT" || keyword == "BEGIN_DATA")
            break;
        if (keyword == "NUMBER_OF_INKS") {
            const auto n = numbers(path, lineNumber, value);
            if (n.size() != 1 || n[0] < 0 || n[0] > kMaxInks || n[0] != int(n[0]))
                fail(path, lineNumber, "bad ink count: " + value);
            declared = int(n[0]);
            // The three lists keep the same length, so ink n is entry n - 1 in each. A count of 0
            // is accepted and gives an empty result.
            inks.resize(std::size_t(declared));
            books.resize(inks.size());
            names.resize(inks.size());
            continue;
        }
        const int n = inkKeyword(keyword, field);
        if (n == 0)
            continue;
        // The count has to come before the first ink line, as declared stays -1 until then. This
        // check also keeps n - 1 inside the lists: with two inks declared, INK_3_NAME is refused.
        if (declared < 0 || n > declared)
            fail(path, lineNumber, "ink not declared: " + keyword);
        auto& ink = inks[std::size_t(n - 1)];
        if (field == "NAME" || field == "INK") {
            // An empty answer means the name is acceptable; otherwise the answer is itself the
            // message to report.
            const std::string problem = huecore::inkNameProblem(value);
            if (!problem.empty())
                fail(path, lineNumber, problem);
        }
        if (field == "NAME")
            ink.name = value;
        else if (field == "BOOK")
            books[std::size_t(n - 1)] = value;
        else if (field == "INK")
            names[std::size_t(n - 1)] = value;
        else if (field == "DENSITY") {
            const auto d = numbers(path, lineNumber, value);
            if (d.size() != 1)
                fail(path, lineNumber, "bad density: " + value);
            ink.density = d[0];
        } else if (field == "CROM_OFFS")
            ink.values[0] = numbers(path, lineNumber, value);
        else if (field == "CALIBRATOR")
            ink.values[1] = numbers(path, lineNumber, value);
        else if (field == "LAB")
            ink.values[2] = numbers(path, lineNumber, value);
    }
    if (declared < 0)
        fail(path, 0, "no NUMBER_OF_INKS");
    for (std::size_t i = 0; i < inks.size(); ++i) {
        // Both or neither must be given; an empty quoted value counts as not given.
        if (books[i].empty() != names[i].empty())
            fail(path, 0, "ink " + std::to_string(i + 1) + " names a book or an ink alone");
        if (!books[i].empty())
            inks[i].ink.Set(books[i], names[i]);
    }
    return inks;
}

} // namespace

// Turns every Failure and standard exception into an error code and an empty list. A file that
// declares no inks also gives an empty list but leaves *error at 0, so callers tell the two apart
// by *error, not by the size.
std::vector<VEDEvive::FileInkInfo> TCMS_ChartFileGetInkInfo(const char* path, int* error,
                                                            const VEDEvive::FileInkColorConversionOptions&)
{
    if (error)
        *error = 0;
    try {
        if (!path || !*path)
            throw Failure{"no chart file"};
        return readInks(path);
    } catch (const Failure& f) {
        error_set(f.text.c_str());
    } catch (const std::exception& e) {
        error_set(e.what());
    }
    if (error)
        *error = 1;
    return {};
}
