// The printer registry kept as an INI file, and the DEVMODE records made
// from it.
#include "Imported/devprinter/DevPrinter.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/Platform/PlatformState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <locale.h>

namespace {

// printf and scanf write and read numbers in the calling thread's locale:
// here they run in the C locale, whatever locale the process runs in.
class InCNumbers
{
public:
    // uselocale switches the calling thread alone and returns the locale it had, which the
    // destructor puts back; other threads are not affected. The object must be destroyed on the
    // thread that made it.
    InCNumbers() : previous_(uselocale(cLocale())) {}
    ~InCNumbers() { uselocale(previous_); }
    InCNumbers(const InCNumbers&) = delete;
    InCNumbers& operator=(const InCNumbers&) = delete;

private:
    static locale_t cLocale()
    {
        // Made once on first use and kept for the life of the process, so no thread is left using
        // a freed locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t previous_;
};

} // namespace

namespace devprinter {

namespace {

// The environment variable wins over the default place; set but empty counts as not set.
std::string registryFile()
{
    if (const char* file = std::getenv("ZQ_PRINTER_REGISTRY"); file && *file)
        return file;
    return (platform::stateRoot() / "printers.ini").string();
}

// Carriage returns count as blanks, so a file with Windows line ends reads the same. A line of
// blanks only gives an empty string.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Reads leading digits and ignores what follows: "12pt" gives 12. The fallback is used only when
// no number starts the text, as with "abc" or an empty value.
int number(const std::string& s, int fallback)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? fallback : static_cast<int>(v);
}

// Writes the low byte first whatever the machine's own order: 0x0401 becomes 01 04. Only the low
// 16 bits of the value are kept, and offset + 1 must lie within the block.
void put16(std::vector<std::uint8_t>& block, std::size_t offset, int value)
{
    const auto v = static_cast<std::uint16_t>(value);
    block[offset] = static_cast<std::uint8_t>(v & 0xff);
    block[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

// Cuts text that is too long and ends it with a zero byte in either case. The size counts that
// byte and must be at least 1, or size - 1 wraps round.
void copyText(char* out, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Reads the registry again on every call, so edits show at the next one. Printers come back in
// file order, and a section name used twice gives two entries.
std::vector<Printer> installedPrinters()
{
    std::vector<Printer> printers;
    std::string text, why;
    WideFile::ReadRegularFile(registryFile(), 16 << 20, text, why);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            printers.push_back(Printer{});
            printers.back().name = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        // Settings ahead of the first section have no printer to belong to and are skipped, as are
        // lines without an equals sign.
        if (eq == std::string::npos || printers.empty())
            continue;
        // Splits at the first equals sign, so a value may contain others. Key names are matched
        // with their case, and unknown ones are ignored.
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        Printer& p = printers.back();
        if (key == "share")
            p.share = value;
        else if (key == "server")
            p.server = value;
        else if (key == "driver")
            p.driver = value;
        else if (key == "ppd")
            p.ppd = value;
        else if (key == "driverversion")
            p.driverVersion = number(value, 0);
        else if (key == "copies")
            p.copies = number(value, 1);
        else if (key == "scale")
            p.scale = number(value, 100);
        else if (key == "color")
            p.color = number(value, 2);
        else if (key == "duplex")
            p.duplex = number(value, 1);
        else if (key == "imageable") {
            // With a decimal comma in force, "595.5 x 842" would stop after 595 and the height
            // would never be read. The blanks in the format also match none, so "595.5x842" works.
            const InCNumbers inC;
            std::sscanf(value.c_str(), "%lf x %lf", &p.imageableWidth, &p.imageableHeight);
        }
    }
    return printers;
}

// Names are compared without regard to ASCII case, and the first match in file order wins. The
// result is a copy, independent of the list it came from.
std::optional<Printer> findPrinter(const std::string& name)
{
    for (auto& p : installedPrinters())
        if (::strcasecmp(p.name.c_str(), name.c_str()) == 0)
            return p;
    return std::nullopt;
}

// Fills a zeroed block by byte offsets, so the layout does not depend on how a compiler would pad
// a struct.
std::vector<std::uint8_t> devMode(const Printer& printer)
{
    std::vector<std::uint8_t> block(kDevModeBytes, 0);
    // At most 31 of the 32 name bytes are written, so the name stays zero-terminated.
    std::memcpy(block.data(), printer.name.data(), std::min<std::size_t>(printer.name.size(), 31));
    put16(block, 32, 0x0401);                          // dmSpecVersion
    put16(block, 34, printer.driverVersion);           // dmDriverVersion
    put16(block, 36, static_cast<int>(kDevModeBytes)); // dmSize
    // The four offsets from here on are dmScale, dmCopies, dmColor and dmDuplex of the ANSI
    // DEVMODE.
    put16(block, 52, printer.scale);
    put16(block, 54, printer.copies);
    put16(block, 60, printer.color);
    put16(block, 62, printer.duplex);
    return block;
}

} // namespace devprinter

// A printer counts as local when its registry entry names no server, otherwise as a connection;
// both flags may be set together. The caller releases the list with Prntr_FreePrinterList, passing
// the count received here.
char** Prntr_GetInstalledPrinters(int* count, int flags)
{
    if (count)
        *count = 0;
    std::vector<std::string> names;
    for (const auto& p : devprinter::installedPrinters()) {
        const bool local = p.server.empty();
        if ((local && (flags & PRNTR_ENUM_LOCAL)) || (!local && (flags & PRNTR_ENUM_CONNECTIONS)))
            names.push_back(p.name);
    }
    // No match gives null with a count of 0. A null count also gives null, since the caller could
    // not tell how long the list is.
    if (names.empty() || !count)
        return nullptr;
    auto** list = static_cast<char**>(std::calloc(names.size(), sizeof(char*)));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < names.size(); ++i)
        list[i] = ::strdup(names[i].c_str());
    *count = static_cast<int>(names.size());
    return list;
}

void Prntr_FreePrinterList(char** names, int count)
{
    if (!names)
        return;
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Returns 1 when the printer was found and 0 otherwise, in which case info is left untouched.
// Texts longer than their field are cut.
int Prntr_GetPrinterInfo(const char* name, PRNTR_INFO* info)
{
    if (!name || !info)
        return 0;
    const auto p = devprinter::findPrinter(name);
    if (!p)
        return 0;
    devprinter::copyText(info->printerName, sizeof info->printerName, p->name);
    devprinter::copyText(info->shareName, sizeof info->shareName, p->share);
    devprinter::copyText(info->serverName, sizeof info->serverName, p->server);
    devprinter::copyText(info->driverName, sizeof info->driverName, p->driver);
    devprinter::copyText(info->ppdFile, sizeof info->ppdFile, p->ppd);
    return 1;
}

// Printing here means copying the file into a folder named after the queue. Returns 1 once the
// copy exists; documentName only appears in the printed line and may be null.
int Prntr_PrintFile(const char* file, const char* queue, const char* documentName)
{
    if (!file || !*file || !queue || !*queue)
        return 0;
    std::string folderName = queue;
    // Makes a queue name into a single folder name: "\\server\q" becomes "__server_q". A name of
    // nothing but separators is refused below, as is one containing "..".
    for (char& c : folderName)
        if (c == '\\' || c == '/')
            c = '_';
    if (folderName.find_first_not_of('_') == std::string::npos || folderName.find("..") != std::string::npos)
        return 0;
    const char* spool = std::getenv("ZQ_PRINTER_SPOOL");
    const std::filesystem::path folder =
        (spool && *spool ? std::filesystem::path(spool) : platform::stateRoot() / "spool") / folderName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return 0;
    const std::string leaf = std::filesystem::path(file).filename().string();
    // Tries numbers until a name is free: if 1-a.prn exists, the job becomes 2-a.prn. Numbers run
    // per file name, so b.prn still starts at 1.
    for (int n = 1; n < 10000; ++n) {
        const std::filesystem::path target = folder / (std::to_string(n) + "-" + leaf);
        // copy_file fails when the target exists: a job never replaces another.
        if (std::filesystem::copy_file(file, target, std::filesystem::copy_options::none, ec)) {
            std::printf("Spooled %s to printer queue %s as %s (%s)\n", leaf.c_str(), queue, target.c_str(),
                        documentName ? documentName : "");
            return 1;
        }
        // Only a name already taken is worth another number; any other error, such as an
        // unreadable source, would come back each time.
        if (ec != std::errc::file_exists)
            return 0;
    }
    return 0;
}
