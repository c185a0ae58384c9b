// The layout store: one settings file per layout beside the chart reference
// file of its chart, read anew at every call.
#include "Imported/HueMeasureShared/Layouts.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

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
    return n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos && n.size() < 200;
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
        if (fs::remove(settingsFile(name.c_str()), ec))
            ++removed;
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
    return intValue(s, "inkset", -1);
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
    s.erase("pdf");
    s.erase("pdffolder");
    if (!pdfFolder.empty())
        s.emplace("pdffolder", pdfFolder);
    for (const auto& text : names)
        s.emplace("pdf", text);
    return writeSettings(name, s) ? 0 : -1;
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
    return fs::remove(settingsFile(name), ec) && !ec ? 0 : -1;
}

int TCMS_LayoutCopy(const char* oldName, const char* newName)
{
    Settings s, other;
    std::error_code ec;
    if (enter("TCMS_LayoutCopy", oldName) || !readSettings(oldName, s) || !validName(newName)
        || readSettings(newName, other) || fs::exists(chartFile(newName), ec))
        return -1;
    // The copy is the user's: changeable, with a name of its own and no
    // chart files yet.
    s.erase("readonly");
    s.erase("autogenerate");
    s.erase("gui");
    s.erase("pdf");
    s.erase("pdffolder");
    if (fs::exists(chartFile(oldName), ec)) {
        fs::copy_file(chartFile(oldName), chartFile(newName), ec);
        if (ec)
            return -1;
    }
    if (!writeSettings(newName, s)) {
        fs::remove(chartFile(newName), ec);
        return -1;
    }
    return 0;
}

int TCMS_LayoutRename(const char* oldName, const char* newName)
{
    Settings s, other;
    if (enter("TCMS_LayoutRename", oldName) || !readSettings(oldName, s) || !validName(newName)
        || readSettings(newName, other) || intValue(s, "readonly", 0) != 0)
        return -1;
    std::error_code ec;
    if (fs::exists(chartFile(newName), ec))
        return -1;
    if (fs::exists(chartFile(oldName), ec)) {
        fs::rename(chartFile(oldName), chartFile(newName), ec);
        if (ec)
            return -1;
    }
    fs::rename(settingsFile(oldName), settingsFile(newName), ec);
    if (ec) {
        std::error_code back;
        fs::rename(chartFile(newName), chartFile(oldName), back);
        return -1;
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
            if (inkSet != 0 && std::atoi(value(s, "inkset", "0").c_str()) != inkSet)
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
    // errno tells the caller whether the file was what failed.
    if (enter("TCMS_LayoutExportFP", name) || folder().empty() || !validName(name)) {
        errno = 0;
        return -1;
    }
    std::string settings, chart;
    if (!readFile(settingsFile(name), settings) || !readFile(chartFile(name), chart)) {
        errno = 0;
        return -1;
    }
    return TCMSDB_WritePackage(path, TCMS::ArchiveChartLayout, name, {{"layout", settings}, {"chart.it8", chart}});
}

int TCMS_LayoutImportFP(const char* path, const char* name)
{
    Settings existing;
    std::error_code ec;
    if (enter("TCMS_LayoutImportFP", name) || folder().empty() || !validName(name) || readSettings(name, existing)
        || fs::exists(chartFile(name), ec) || !makeFolder())
        return -1;
    int type = 0;
    std::string packageName;
    std::vector<std::pair<std::string, std::string>> entries;
    char error[1024] = {};
    if (TCMSDB_ReadPackage(path, &type, packageName, entries, error) != 0 || type != TCMS::ArchiveChartLayout)
        return -1;
    const std::string* settingsText = nullptr;
    const std::string* chartText = nullptr;
    for (const auto& [entry, bytes] : entries) {
        if (entry == "layout")
            settingsText = &bytes;
        else if (entry == "chart.it8")
            chartText = &bytes;
    }
    if (!settingsText || !chartText)
        return -1;
    Settings s;
    parseSettings(*settingsText, s);
    // The imported layout is the user's to change and remove.
    s.erase("readonly");
    const fs::path chart = chartFile(name);
    const fs::path temporary = chart.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *chartText;
        if (!out.flush()) {
            fs::remove(temporary, ec);
            return -1;
        }
    }
    fs::rename(temporary, chart, ec);
    if (ec || !writeSettings(name, s)) {
        fs::remove(temporary, ec);
        fs::remove(chart, ec);
        return -1;
    }
    return 0;
}
