// The layout store: one settings file per layout beside the chart reference
// file of its chart, read anew at every call.
#include "Imported/HueMeasureShared/Layouts.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
// A layout's name with its longest suffix stays within a file name's 255
// bytes.
constexpr std::size_t kMaxNameBytes = 200;

std::mutex g_lock;
std::string g_folder;

standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

bool enter(const char* function, const char* name) { return journal().enter(function, name ? name : ""); }

bool validName(const char* name)
{
    if (!name || !*name)
        return false;
    const std::string n = name;
    return n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos && n.size() < kMaxNameBytes;
}

fs::path folder()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_folder;
}

// A colour-settings folder gets its layouts folder with its first layout.
bool makeFolder()
{
    std::error_code ec;
    const fs::path f = folder();
    return !f.empty() && (fs::is_directory(f, ec) || fs::create_directories(f, ec));
}

fs::path settingsFile(const char* name) { return folder() / (std::string(name) + ".layout"); }
fs::path chartFile(const char* name) { return folder() / (std::string(name) + ".it8"); }

bool readFile(const fs::path& file, std::string& text)
{
    std::string why;
    return WideFile::ReadRegularFile(file, kMaxFileBytes, text, why) == WideFile::RegularFileRead::Ok;
}

using Settings = std::multimap<std::string, std::string>;

void parseSettings(const std::string& text, Settings& settings)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        auto trim = [](std::string s) {
            const size_t b = s.find_first_not_of(" \t");
            const size_t e = s.find_last_not_of(" \t");
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        };
        settings.emplace(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
}

// The settings of an existing layout; false when there is none.
bool readSettings(const char* name, Settings& settings)
{
    std::string text;
    if (!folder().empty() && validName(name) && readFile(settingsFile(name), text)) {
        parseSettings(text, settings);
        return true;
    }
    return false;
}

bool writeSettings(const char* name, const Settings& settings)
{
    std::string text;
    for (const auto& [key, value] : settings)
        text += key + " = " + value + "\n";
    const fs::path target = settingsFile(name);
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    return !ec;
}

std::string value(const Settings& s, const char* key, const std::string& otherwise = std::string())
{
    auto it = s.find(key);
    return it == s.end() ? otherwise : it->second;
}

int intValue(const Settings& s, const char* key, int otherwise);

// The layout's ink set in today's numbers: a layout written before the
// settings named their numbering keeps the first one.
int storedInkSet(const Settings& s)
{
    return TIDB_InkSetOfStoredNumber(intValue(s, "inkset", -1), intValue(s, "inksetnumbering", 0));
}

// A set the library does not know stands for itself.
int standardInkSet(int inkSet)
{
    const int standard = TIDB_StandardizeInkSetNumber(inkSet);
    return standard < 0 ? inkSet : standard;
}

int intValue(const Settings& s, const char* key, int otherwise)
{
    try {
        return std::stoi(value(s, key, std::to_string(otherwise)));
    } catch (...) {
        return otherwise;
    }
}

// What the chart reference file tells: positions, patches per page, columns.
struct ChartFacts
{
    long long sets = -1, perPage = -1, columns = -1, width = -1, height = -1;
};

bool readChart(const char* name, ChartFacts& facts)
{
    std::string text;
    if (!readFile(chartFile(name), text))
        return false;
    std::istringstream lines(text);
    std::string line;
    auto number = [](const std::string& rest, long long& out) {
        try {
            out = std::stoll(rest);
        } catch (...) {
            out = -1;
        }
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "BEGIN_DATA")
            break;
        const size_t space = line.find_first_of(" \t");
        if (space == std::string::npos)
            continue;
        const std::string key = line.substr(0, space), rest = line.substr(space + 1);
        if (key == "NUMBER_OF_SETS")
            number(rest, facts.sets);
        else if (key == "PATCHES_PER_PAGE")
            number(rest, facts.perPage);
        else if (key == "NUMBER_OF_COLS")
            number(rest, facts.columns);
        else if (key == "CHART_W")
            number(rest, facts.width);
        else if (key == "CHART_H")
            number(rest, facts.height);
    }
    return facts.sets >= 0 && facts.perPage > 0 && facts.columns > 0 && facts.perPage % facts.columns == 0
           && facts.sets <= 1000000;
}

// The names this process registers as its temporary layouts (a name as
// often as it is reserved: a refused second registration under a name in
// use releases only its own reservation).
std::mutex g_reservedLock;
std::multiset<std::string> g_reserved;

bool isReserved(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_reservedLock);
    return g_reserved.count(name) != 0;
}

// A process as its id and its start time (clock ticks after boot, field 22
// of /proc/<pid>/stat), so that a later process given the same id is not
// taken for it; empty when the process is not there.
std::string processMark(const std::string& pid)
{
    std::string text;
    if (!readFile(fs::path("/proc") / pid / "stat", text))
        return std::string();
    // The command name may hold spaces and parentheses: fields count from
    // the last ')'.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return std::string();
    std::istringstream fields(text.substr(end + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return pid + " " + field;
    return std::string();
}

std::string ownMark() { return processMark(std::to_string(::getpid())); }

bool ownerIsGone(const std::string& owner)
{
    const std::size_t space = owner.find(' ');
    const std::string pid = owner.substr(0, space);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
        return true;
    return processMark(pid) != owner;
}

// ---- print files
//
// A layout's print files are the PDF files its "pdffolder" and "pdf" lines
// name. Those the library makes itself (a copy's, an import's) lie in the
// layouts folder's "pdf" folder and go with their layout.

fs::path printFolder() { return folder() / "pdf"; }

std::vector<fs::path> recordedPrintFiles(const Settings& s)
{
    std::vector<fs::path> files;
    const fs::path recordedFolder = value(s, "pdffolder");
    auto range = s.equal_range("pdf");
    for (auto it = range.first; it != range.second; ++it)
        files.push_back(recordedFolder / it->second);
    return files;
}

// The recorded print files when every one of them is a readable file; empty
// when the layout has none or one is missing: a chart with a page missing
// cannot be printed whole.
std::vector<fs::path> wholePrintFiles(const Settings& s)
{
    std::vector<fs::path> files = recordedPrintFiles(s);
    std::error_code ec;
    for (const fs::path& file : files)
        if (!fs::is_regular_file(file, ec))
            return {};
    return files;
}

bool samePath(const fs::path& a, const fs::path& b)
{
    std::error_code ec, ec2;
    const fs::path ca = fs::weakly_canonical(a, ec), cb = fs::weakly_canonical(b, ec2);
    return !ec && !ec2 ? ca == cb : a.lexically_normal() == b.lexically_normal();
}

bool recordedByAnotherLayout(const fs::path& file, const std::string& layout);

// Removes the print files of the layout that the library keeps in its own
// folder and no other layout records.
void removeOwnPrintFiles(const std::string& layout, const Settings& s)
{
    std::error_code ec;
    for (const fs::path& file : recordedPrintFiles(s))
        if (samePath(file.parent_path(), printFolder()) && !recordedByAnotherLayout(file, layout))
            fs::remove(file, ec);
}

// A name of the print folder that no file has yet, after the layout and
// its page.
fs::path freePrintFile(const std::string& layout, std::size_t page, std::size_t pages)
{
    const std::string stem = pages > 1 ? layout + " (page " + std::to_string(page + 1) + ")" : layout;
    std::error_code ec;
    fs::path candidate = printFolder() / (stem + ".pdf");
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + ".tmp", ec); ++n)
        candidate = printFolder() / (stem + "_(" + std::to_string(n) + ").pdf");
    return candidate;
}

// Writes one print file of the layout whole (through a temporary file) and
// adds it to written; false, with the reason set, when it cannot.
bool writePrintFile(const std::string& layout, std::size_t page, std::size_t pages,
                    const std::function<bool(const fs::path&, std::error_code&)>& fill, std::vector<fs::path>& written)
{
    std::error_code ec;
    fs::create_directories(printFolder(), ec);
    const fs::path target = freePrintFile(layout, page, pages);
    const fs::path temporary = target.string() + ".tmp";
    bool whole = !ec && fill(temporary, ec);
    if (whole) {
        fs::rename(temporary, target, ec);
        whole = !ec;
    }
    if (!whole) {
        const std::string reason = ec ? ec.message() : std::strerror(errno ? errno : EIO);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error_set(("the print file " + target.string() + " could not be written: " + reason).c_str());
        return false;
    }
    written.push_back(target);
    return true;
}

void removeFiles(const std::vector<fs::path>& files)
{
    std::error_code ec;
    for (const fs::path& file : files)
        fs::remove(file, ec);
}

// Records the written files as the layout's print files.
void recordPrintFiles(Settings& s, const std::vector<fs::path>& files)
{
    s.erase("pdf");
    s.erase("pdffolder");
    if (files.empty())
        return;
    s.emplace("pdffolder", printFolder().string());
    for (const fs::path& file : files)
        s.emplace("pdf", file.filename().string());
}

// A layout's print files travel in its package as "pdf/1", "pdf/2", ... in
// page order.
std::string printEntryName(std::size_t page) { return "pdf/" + std::to_string(page + 1); }

} // namespace

namespace huemeasure {
void setLayoutFolder(const std::string& f)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_folder = f;
}
std::string layoutFolder() { return folder().string(); }

void reserveTemporaryLayoutName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_reservedLock);
    g_reserved.insert(name);
}

void releaseTemporaryLayoutName(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_reservedLock);
    const auto it = g_reserved.find(name);
    if (it != g_reserved.end())
        g_reserved.erase(it);
}

int removeAbandonedTemporaryLayouts()
{
    int removed = 0;
    for (const std::string& name : TCMS_LayoutList()) {
        Settings s;
        if (!readSettings(name.c_str(), s) || s.count("owner") == 0 || !ownerIsGone(value(s, "owner")))
            continue;
        std::error_code ec;
        fs::remove(chartFile(name.c_str()), ec);
        if (fs::remove(settingsFile(name.c_str()), ec)) {
            removeOwnPrintFiles(name, s);
            ++removed;
        }
    }
    return removed;
}
} // namespace huemeasure

int TCMS_LayoutExists(const char* name)
{
    Settings s;
    return !enter("TCMS_LayoutExists", name) && readSettings(name, s) ? 1 : 0;
}

std::vector<std::string> TCMS_LayoutList()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec))
        if (entry.path().extension() == ".layout" && entry.is_regular_file(ec))
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
bool recordedByAnotherLayout(const fs::path& file, const std::string& layout)
{
    for (const std::string& other : TCMS_LayoutList()) {
        Settings s;
        if (other == layout || !readSettings(other.c_str(), s))
            continue;
        for (const fs::path& recorded : recordedPrintFiles(s))
            if (samePath(recorded, file))
                return true;
    }
    return false;
}
} // namespace

int TCMS_LayoutGetIsReadOnly(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetIsReadOnly", name) || !readSettings(name, s))
        return 0;
    return intValue(s, "readonly", 0) != 0 ? 1 : 0;
}

std::string TCMS_LayoutGetGUIName(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetGUIName", name) || !readSettings(name, s))
        return std::string();
    return value(s, "gui", name);
}

std::string TCMS_LayoutGetZQName(const std::string& guiName)
{
    for (const std::string& name : TCMS_LayoutList()) {
        Settings s;
        if (readSettings(name.c_str(), s) && value(s, "gui", name) == guiName)
            return name;
    }
    return guiName;
}

int TCMS_LayoutGetColorModel(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetColorModel", name) || !readSettings(name, s))
        return -1;
    return intValue(s, "colormodel", 10);
}

int TCMS_LayoutGetNrInks(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetNrInks", name) || !readSettings(name, s))
        return 0;
    return intValue(s, "inks", 0);
}

int TCMS_LayoutGetNrPages(const char* name)
{
    Settings s;
    ChartFacts f;
    if (enter("TCMS_LayoutGetNrPages", name) || !readSettings(name, s) || !readChart(name, f))
        return -1;
    return static_cast<int>((f.sets + f.perPage - 1) / f.perPage);
}

int TCMS_LayoutGetNrSamples(const char* name)
{
    Settings s;
    ChartFacts f;
    if (enter("TCMS_LayoutGetNrSamples", name) || !readSettings(name, s) || !readChart(name, f))
        return -1;
    return static_cast<int>(f.sets);
}

std::unique_ptr<TCgats> TCMS_LayoutGetCgats(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetCgats", name) || !readSettings(name, s))
        return nullptr;
    auto chart = std::make_unique<TCgats>(chartFile(name).string().c_str());
    if (!chart->IsValid())
        return nullptr;
    return chart;
}

TLayoutPatternList TCMS_LayoutGetPatternList(const char* name)
{
    Settings s;
    ChartFacts f;
    TLayoutPatternList pages;
    if (enter("TCMS_LayoutGetPatternList", name) || !readSettings(name, s) || !readChart(name, f))
        return pages;
    // Every page fills its rows of columns patches; the last one holds the rest.
    for (long long first = 0; first < f.sets; first += f.perPage) {
        const long long onPage = std::min(f.perPage, f.sets - first);
        TLayoutPattern pattern;
        pattern.columns = static_cast<int>(f.columns);
        pattern.rows = static_cast<int>((onPage + f.columns - 1) / f.columns);
        pages.push_back({{pattern}});
    }
    return pages;
}

const char* TCMS_LayoutGetSpectrophotometer(const char* name)
{
    thread_local std::string text;
    Settings s;
    if (enter("TCMS_LayoutGetSpectrophotometer", name) || !readSettings(name, s) || !s.count("spectro"))
        return nullptr;
    text = value(s, "spectro");
    return text.c_str();
}

int TCMS_LayoutGetInkSet(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetInkSet", name) || !readSettings(name, s))
        return -1;
    return storedInkSet(s);
}

int TCMS_LayoutGetCoordinateList(const char* name, std::vector<double>& values, int* channels)
{
    values.clear();
    Settings s;
    if (enter("TCMS_LayoutGetCoordinateList", name) || !readSettings(name, s))
        return -1;
    const TCgats chart(chartFile(name).string().c_str());
    const int n = chart.IsValid() ? chart.GetNrProcessColors(0) : 0;
    const int samples = chart.IsValid() ? chart.GetNrSamples(0) : 0;
    if (n <= 0 || samples <= 0)
        return -1;
    values.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        if (chart.GetCoordinates(0, i, &values[static_cast<std::size_t>(i) * static_cast<std::size_t>(n)]) != 0) {
            values.clear();
            return -1;
        }
    if (channels)
        *channels = n;
    return 0;
}

int TCMS_LayoutGetIsHighResolution(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetIsHighResolution", name) || !readSettings(name, s))
        return 0;
    return intValue(s, "highres", 0) != 0 ? 1 : 0;
}

int TCMS_LayoutGetIsAutoGenerate(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutGetIsAutoGenerate", name) || !readSettings(name, s))
        return 0;
    return intValue(s, "autogenerate", 0) != 0 ? 1 : 0;
}

int TCMS_LayoutGetDimensions(const char* name, int* width, int* height)
{
    Settings s;
    ChartFacts f;
    if (enter("TCMS_LayoutGetDimensions", name) || !width || !height || !readSettings(name, s) || !readChart(name, f)
        || f.width < 0 || f.height < 0)
        return -1;
    // The chart reference file keeps tenths of millimetres.
    *width = static_cast<int>(f.width / 10);
    *height = static_cast<int>(f.height / 10);
    return 0;
}

std::vector<std::string> TCMS_GetPdfFileNames(const char* name, std::string* pdfFolder)
{
    Settings s;
    std::vector<std::string> names;
    if (enter("TCMS_GetPdfFileNames", name) || !readSettings(name, s))
        return names;
    if (pdfFolder)
        *pdfFolder = value(s, "pdffolder");
    auto range = s.equal_range("pdf");
    for (auto it = range.first; it != range.second; ++it)
        names.push_back(it->second);
    return names;
}

int TCMS_SetPdfFileNames(const char* name, const std::string& pdfFolder, const std::vector<std::string>& names)
{
    Settings s;
    if (enter("TCMS_SetPdfFileNames", name) || !readSettings(name, s))
        return -1;
    for (const auto& text : names)
        if (text.find_first_of("\r\n") != std::string::npos)
            return -1;
    if (pdfFolder.find_first_of("\r\n") != std::string::npos)
        return -1;
    const Settings before = s;
    s.erase("pdf");
    s.erase("pdffolder");
    if (!pdfFolder.empty())
        s.emplace("pdffolder", pdfFolder);
    for (const auto& text : names)
        s.emplace("pdf", text);
    if (!writeSettings(name, s))
        return -1;
    // The print files the library made for the layout and it no longer
    // records would belong to no chart.
    Settings dropped;
    const std::vector<fs::path> kept = recordedPrintFiles(s);
    dropped.emplace("pdffolder", value(before, "pdffolder"));
    for (const fs::path& file : recordedPrintFiles(before))
        if (std::none_of(kept.begin(), kept.end(), [&file](const fs::path& k) { return samePath(k, file); }))
            dropped.emplace("pdf", file.filename().string());
    removeOwnPrintFiles(name, dropped);
    return 0;
}

int TCMS_LayoutAddFromCgats(const std::string& name, const TCgats& chart, const std::string& meterName,
                            const std::set<int>&, bool)
{
    Settings s;
    std::error_code ec;
    if (enter("TCMS_LayoutAddFromCgats", name.c_str()) || folder().empty() || !validName(name.c_str())
        || !chart.IsValid() || meterName.find_first_of("\r\n") != std::string::npos || readSettings(name.c_str(), s)
        || fs::exists(chartFile(name.c_str()), ec) || !makeFolder())
        return -1;
    // A chart with a recorded layout gets the paging facts of a chart
    // reference file: its grid is one page.
    const int rows = chart.GetNrOfRows();
    const int columns = chart.GetNrOfCols();
    const std::string& text = chart.GetText();
    const std::size_t eol = text.find('\n');
    if (rows > 0 && columns > 0 && eol != std::string::npos && text.find("\nPATCHES_PER_PAGE") == std::string::npos) {
        std::string paged = text;
        paged.insert(eol + 1, "KEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " + std::to_string(rows * columns)
                                  + "\nKEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS " + std::to_string(columns) + "\n");
        const TCgats reference = TCgats::FromText(paged);
        if (!reference.IsValid() || reference.SaveAs(chartFile(name.c_str()).c_str()) != 0)
            return -1;
    } else if (chart.SaveAs(chartFile(name.c_str()).c_str()) != 0) {
        return -1;
    }
    s.emplace("inks", std::to_string(chart.GetNrProcessColors(0)));
    s.emplace("gui", name);
    s.emplace("spectro", meterName);
    s.emplace("inkset", std::to_string(chart.GetInkSetNumber()));
    s.emplace("inksetnumbering", std::to_string(TIDB_INKSET_NUMBERING));
    // Written with the first settings, so that a process killed right after
    // leaves no layout that reads as the user's.
    if (isReserved(name))
        s.emplace("owner", ownMark());
    if (!writeSettings(name.c_str(), s)) {
        fs::remove(chartFile(name.c_str()), ec);
        return -1;
    }
    return 0;
}

int TCMS_LayoutRemove(const char* name)
{
    Settings s;
    if (enter("TCMS_LayoutRemove", name) || !readSettings(name, s) || intValue(s, "readonly", 0) != 0)
        return -1;
    std::error_code ec;
    fs::remove(chartFile(name), ec);
    if (!fs::remove(settingsFile(name), ec) || ec)
        return -1;
    // Print files left behind would belong to no chart.
    removeOwnPrintFiles(name, s);
    return 0;
}

int TCMS_LayoutCopy(const char* oldName, const char* newName)
{
    Settings s, other;
    std::error_code ec;
    if (enter("TCMS_LayoutCopy", oldName) || !readSettings(oldName, s) || !validName(newName)
        || readSettings(newName, other) || fs::exists(chartFile(newName), ec))
        return -1;
    // The copy is the user's: changeable, with a name of its own and print
    // files of its own, so that it prints as the original does and either
    // can go without the other.
    const std::vector<fs::path> printFiles = wholePrintFiles(s);
    s.erase("readonly");
    s.erase("autogenerate");
    s.erase("gui");
    s.erase("owner");
    std::vector<fs::path> written;
    for (std::size_t page = 0; page < printFiles.size(); ++page) {
        const auto copy = [&](const fs::path& to, std::error_code& error) {
            return fs::copy_file(printFiles[page], to, fs::copy_options::overwrite_existing, error) && !error;
        };
        if (!writePrintFile(newName, page, printFiles.size(), copy, written)) {
            removeFiles(written);
            return -1;
        }
    }
    recordPrintFiles(s, written);
    if (fs::exists(chartFile(oldName), ec)) {
        fs::copy_file(chartFile(oldName), chartFile(newName), ec);
        if (ec) {
            removeFiles(written);
            return -1;
        }
    }
    if (!writeSettings(newName, s)) {
        fs::remove(chartFile(newName), ec);
        removeFiles(written);
        return -1;
    }
    return 0;
}

int TCMS_LayoutRename(const char* oldName, const char* newName)
{
    // Every refusal says why: the caller shows it.
    const auto refuse = [](const std::string& why) {
        error_set(why.c_str());
        return -1;
    };
    Settings s, other;
    const std::string from = oldName ? oldName : "", to = newName ? newName : "";
    if (enter("TCMS_LayoutRename", oldName))
        return refuse("the library refused to rename the overprint chart " + from);
    if (!readSettings(oldName, s))
        return refuse("there is no overprint chart " + from);
    if (to.empty())
        return refuse("an overprint chart needs a name");
    if (to.size() >= kMaxNameBytes)
        return refuse("an overprint chart name holds at most " + std::to_string(kMaxNameBytes - 1)
                      + " bytes, and this one has " + std::to_string(to.size()));
    if (!validName(newName))
        return refuse("an overprint chart name cannot be \".\" or \"..\" or hold a slash or backslash: " + to);
    if (readSettings(newName, other))
        return refuse("an overprint chart named " + to + " exists already");
    if (intValue(s, "readonly", 0) != 0)
        return refuse("the overprint chart " + from + " is read-only");
    std::error_code ec;
    if (fs::exists(chartFile(newName), ec))
        return refuse("the chart file " + chartFile(newName).string() + " exists already");
    if (fs::exists(chartFile(oldName), ec)) {
        fs::rename(chartFile(oldName), chartFile(newName), ec);
        if (ec)
            return refuse("the chart file " + chartFile(oldName).string() + " could not be renamed: " + ec.message());
    }
    fs::rename(settingsFile(oldName), settingsFile(newName), ec);
    if (ec) {
        std::error_code back;
        fs::rename(chartFile(newName), chartFile(oldName), back);
        return refuse("the settings file " + settingsFile(oldName).string() + " could not be renamed: " + ec.message());
    }
    // The chart is shown under the name the user gave it. Each file is
    // replaced whole, so an end in between leaves the chart renamed and
    // shown under its old name at worst.
    s.erase("gui");
    s.emplace("gui", newName);
    writeSettings(newName, s);
    return 0;
}

std::vector<std::string> TCMS_LayoutCallJournal() { return journal().lines(); }
void TCMS_LayoutClearCallJournal() { journal().clear(); }
void TCMS_LayoutFailCall(const char* function, int n) { journal().failCall(function, n); }

namespace HueMeasure {
const char* const gGretagNameI1 = "STRIP SPECTROPHOTOMETER";
const char* const gGretagNameIO = "TABLE SPECTROPHOTOMETER";
} // namespace HueMeasure

std::unique_ptr<TLayoutIterator> TCMS_LayoutIterator(int, const char* instrument, int, int inkSet, int resolution, bool,
                                                     bool, bool, int readOnly)
{
    std::vector<std::string> names;
    if (!enter("TCMS_LayoutIterator", instrument) && instrument)
        for (const std::string& name : TCMS_LayoutList()) {
            Settings s;
            if (!readSettings(name.c_str(), s) || strcasecmp(value(s, "spectro").c_str(), instrument) != 0)
                continue;
            // A process's temporary layout is no layout of the user's.
            if (s.count("owner") != 0)
                continue;
            // Sets that stand for one another (orange for red, violet for
            // blue) print on the same charts.
            if (inkSet != 0 && standardInkSet(s.count("inkset") ? storedInkSet(s) : 0) != standardInkSet(inkSet))
                continue;
            if (resolution >= 0 && (value(s, "highres", "0") == "1") != (resolution == 1))
                continue;
            if (readOnly >= 0 && (value(s, "readonly", "0") == "1") != (readOnly == 1))
                continue;
            names.push_back(name);
        }
    return std::make_unique<TLayoutIterator>(std::move(names));
}

int TCMS_LayoutExportFP(const char* name, const char* path)
{
    // errno tells the caller whether the file was what failed; otherwise
    // the reason is the library's last error.
    const auto refuse = [](const std::string& why) {
        error_set(why.c_str());
        errno = 0;
        return -1;
    };
    if (enter("TCMS_LayoutExportFP", name) || folder().empty() || !validName(name))
        return refuse(std::string("the library cannot export the overprint chart ") + (name ? name : ""));
    std::string settings, chart;
    if (!readFile(settingsFile(name), settings))
        return refuse("the settings of the overprint chart " + std::string(name)
                      + " cannot be read: " + settingsFile(name).string());
    if (!readFile(chartFile(name), chart))
        return refuse("the chart file of the overprint chart " + std::string(name)
                      + " cannot be read: " + chartFile(name).string());
    std::vector<std::pair<std::string, std::string>> entries{{"layout", settings}, {"chart.it8", chart}};
    // The print files go with the chart, so that the imported chart prints.
    Settings s;
    parseSettings(settings, s);
    const std::vector<fs::path> printFiles = wholePrintFiles(s);
    if (printFiles.size() + entries.size() >= std::size_t(kMaxPackageEntries))
        return refuse("the overprint chart " + std::string(name) + " has more print files than a package holds");
    for (std::size_t page = 0; page < printFiles.size(); ++page) {
        std::string bytes, why;
        const WideFile::RegularFileRead read =
            WideFile::ReadRegularFile(printFiles[page], kMaxPackageEntryBytes, bytes, why);
        if (read != WideFile::RegularFileRead::Ok)
            return refuse("the print file of the overprint chart " + std::string(name)
                          + " cannot go into a package: " + WideFile::RegularFileProblem(printFiles[page], read, why));
        entries.emplace_back(printEntryName(page), std::move(bytes));
    }
    return TCMSDB_WritePackage(path, TCMS::ArchiveChartLayout, name, entries);
}

int TCMS_LayoutImportFP(const char* path, const char* name)
{
    const auto refuse = [](const std::string& why) {
        error_set(why.c_str());
        return -1;
    };
    Settings existing;
    std::error_code ec;
    if (enter("TCMS_LayoutImportFP", name) || folder().empty() || !validName(name))
        return refuse(std::string("the library cannot import an overprint chart named ") + (name ? name : ""));
    if (readSettings(name, existing) || fs::exists(chartFile(name), ec))
        return refuse("an overprint chart named " + std::string(name) + " exists already");
    if (!makeFolder())
        return refuse("the layouts folder " + folder().string() + " cannot be made");
    int type = 0;
    std::string packageName;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    if (TCMSDB_ReadPackage(path, &type, packageName, entries, error) != 0)
        return refuse(error);
    if (type != TCMS::ArchiveChartLayout)
        return refuse(std::string("not an overprint chart package: ") + (path ? path : ""));
    const std::string* settingsText = nullptr;
    const std::string* chartText = nullptr;
    std::map<std::string, const std::string*> printEntries;
    for (const auto& [entry, bytes] : entries) {
        if (entry == "layout")
            settingsText = &bytes;
        else if (entry == "chart.it8")
            chartText = &bytes;
        else if (entry.rfind("pdf/", 0) == 0)
            printEntries[entry] = &bytes;
    }
    if (!settingsText || !chartText)
        return refuse(std::string("the overprint chart package lacks its ") + (settingsText ? "chart" : "settings")
                      + ": " + path);
    // Print files, page by page; a package written before has none.
    std::vector<const std::string*> pages;
    while (printEntries.count(printEntryName(pages.size())))
        pages.push_back(printEntries.at(printEntryName(pages.size())));
    if (pages.size() != printEntries.size())
        return refuse(std::string("the print files of the overprint chart package are not numbered page by page: ")
                      + path);
    for (std::size_t page = 0; page < pages.size(); ++page)
        if (pages[page]->rfind("%PDF-", 0) != 0)
            return refuse("the print file " + printEntryName(page)
                          + " of the overprint chart package is no PDF file: " + path);
    Settings s;
    parseSettings(*settingsText, s);
    // The imported layout is the user's to change and remove; the print
    // files another library recorded are not this one's to read, and no
    // process of this computer owns it.
    s.erase("readonly");
    s.erase("owner");
    std::vector<fs::path> written;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const auto fill = [&](const fs::path& to, std::error_code&) {
            std::ofstream out(to, std::ios::binary | std::ios::trunc);
            out.write(pages[page]->data(), std::streamsize(pages[page]->size()));
            return bool(out.flush());
        };
        if (!writePrintFile(name, page, pages.size(), fill, written)) {
            removeFiles(written);
            return -1;
        }
    }
    recordPrintFiles(s, written);
    const fs::path chart = chartFile(name);
    const fs::path temporary = chart.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *chartText;
        if (!out.flush()) {
            const std::string reason = std::strerror(errno ? errno : EIO);
            fs::remove(temporary, ec);
            removeFiles(written);
            return refuse("the chart file " + chart.string() + " could not be written: " + reason);
        }
    }
    fs::rename(temporary, chart, ec);
    if (ec || !writeSettings(name, s)) {
        const std::string reason = ec ? ec.message() : std::strerror(errno ? errno : EIO);
        fs::remove(temporary, ec);
        fs::remove(chart, ec);
        removeFiles(written);
        return refuse("the overprint chart " + std::string(name) + " could not be written into " + folder().string()
                      + ": " + reason);
    }
    return 0;
}
