// PPD reader: main keywords *PageSize, *PaperDimension, *ImageableArea and
// *DefaultPageSize; everything else is skipped, including multi-line
// quoted values.
#include "Imported/ppdreader/PpdReader.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <new>
#include <sstream>

namespace ppd {

const Paper* File::find(const std::string& name) const
{
    for (const auto& p : papers)
        if (p.name == name)
            return &p;
    return nullptr;
}

namespace {

bool numbers(const std::string& text, double* out, int count)
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        out[i] = strtod_l(p, &end, c);
        if (end == p)
            return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

Paper& paperOf(File& file, const std::string& name)
{
    for (auto& p : file.papers)
        if (p.name == name)
            return p;
    file.papers.push_back(Paper{});
    file.papers.back().name = name;
    return file.papers.back();
}

} // namespace

std::optional<File> parse(const std::string& text, const std::string& name, std::string* error)
{
    int lineNo = 0;
    auto fail = [&](const std::string& what) -> std::optional<File> {
        if (error)
            *error = name + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return fail("file too large");
    if (text.rfind("*PPD-Adobe:", 0) != 0)
        return fail("not a PPD file (no *PPD-Adobe line)");
    File file;
    std::istringstream in(text);
    std::string line;
    bool inQuote = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.size() > kMaxLineBytes)
            return fail("line too long");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            return fail("NUL byte");
        if (inQuote) {
            if (line.find('"') != std::string::npos)
                inQuote = false;
            continue;
        }
        if (line.empty() || line[0] != '*' || line.rfind("*%", 0) == 0)
            continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue; // "*End" and similar
        std::string head = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        if (!value.empty() && value[0] == '"') {
            const auto close = value.find('"', 1);
            if (close == std::string::npos) {
                inQuote = true;
                value = value.substr(1);
            } else {
                value = value.substr(1, close - 1);
            }
        }
        const auto blank = head.find(' ');
        const std::string keyword = head.substr(0, blank);
        std::string option = blank == std::string::npos ? std::string() : head.substr(blank + 1);
        std::string translation;
        if (const auto slash = option.find('/'); slash != std::string::npos) {
            translation = option.substr(slash + 1);
            option = option.substr(0, slash);
        }
        if (keyword == "*DefaultPageSize") {
            file.defaultPageSize = value;
        } else if (keyword == "*PageSize" || keyword == "*PaperDimension" || keyword == "*ImageableArea") {
            if (option.empty())
                return fail(keyword + " without an option");
            if (file.papers.size() >= kMaxPapers && !file.find(option))
                return fail("too many paper formats");
            Paper& paper = paperOf(file, option);
            if (keyword == "*PageSize") {
                if (!translation.empty())
                    paper.translation = translation;
            } else if (keyword == "*PaperDimension") {
                double wh[2];
                if (inQuote || !numbers(value, wh, 2) || wh[0] <= 0 || wh[1] <= 0)
                    return fail("bad *PaperDimension \"" + value.substr(0, 40) + "\"");
                paper.width = wh[0];
                paper.height = wh[1];
                paper.hasDimension = true;
            } else {
                if (inQuote || !numbers(value, paper.imageable, 4) || paper.imageable[2] < paper.imageable[0]
                    || paper.imageable[3] < paper.imageable[1])
                    return fail("bad *ImageableArea \"" + value.substr(0, 40) + "\"");
                paper.hasImageableArea = true;
            }
        }
    }
    if (inQuote)
        return fail("unterminated quoted value");
    return file;
}

std::optional<File> read(const std::string& path, std::string* error)
{
    std::string text, why;
    const WideFile::RegularFileRead got = WideFile::ReadRegularFile(path, kMaxFileBytes, text, why);
    if (got != WideFile::RegularFileRead::Ok) {
        if (error)
            *error = path + ":0: "
                     + (got == WideFile::RegularFileRead::TooLarge     ? std::string("file too large")
                        : got == WideFile::RegularFileRead::NotRegular ? why
                                                                       : "cannot be opened: " + why);
        return std::nullopt;
    }
    return parse(text, path, error);
}

} // namespace ppd

struct PPDOptions
{
    std::optional<ppd::File> file;
    std::string error;
};

PPDOptions* PPDInitOpt() { return new (std::nothrow) PPDOptions; }

int PPDParseOpt(PPDOptions* options, const char* path, const char* /*optionText*/)
{
    if (!options)
        return -1;
    options->error.clear();
    options->file = ppd::read(path ? path : "", &options->error);
    return options->file ? 0 : -1;
}

const ppd::File* PPDOptFile(const PPDOptions* options) { return options && options->file ? &*options->file : nullptr; }

const char* PPDOptError(const PPDOptions* options) { return options ? options->error.c_str() : ""; }

void PPDFreeOpt(PPDOptions* options) { delete options; }
