#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/CNumbers.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/IccFiles.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <locale.h>

namespace fs = std::filesystem;

namespace huecore {

namespace {

bool profileBytes(cmsHPROFILE h, std::string& out)
{
    cmsUInt32Number size = 0;
    if (!h || !cmsSaveProfileToMem(h, nullptr, &size))
        return false;
    out.assign(size, '\0');
    return cmsSaveProfileToMem(h, out.data(), &size) != 0;
}

// The sidecar first, as the library writes a profile: it tells which
// profile the ICC file belongs to.
bool writeProfile(const fs::path& profiles, const std::string& name, const std::string& icc, const std::string& sidecar)
{
    return writeFileAtomically(profileFile(profiles, name, ".ini").string(), sidecar)
           && writeFileAtomically(profileIccFile(profiles, name).string(), icc);
}

struct ProfileEntry
{
    const char* name;
    const char* type;
    const char* format;
    const char* extra; // further sidecar lines
};

// The process inks with the solids of the library's own process, so that
// profiles made from that process name inks of this book; a spot book with
// inks of every definition; a live book.
template <class Fail>
bool writeInkBooks(const fs::path& folder, Fail fail)
{
    std::string process = "type=1\nprotected=1\nguiname=Process Colours\npages=1\nrows=5\ncolumns=2\n";
    // In the order of the ink-set inks.
    const char* const processInks[] = {"cyan",   "magenta", "yellow", "black", "red",
                                       "orange", "green",   "blue",   "violet"};
    for (int i = 0; i < 9; ++i) {
        TInk* solid = TIDB_GetInk("process", processInks[i]);
        if (!solid)
            return fail(std::string("no library ink ") + processInks[i]);
        char line[256];
        const InCNumbers inC;
        std::snprintf(line, sizeof line, "ink=0 %d %d|%s|single|%c|%.2f %.2f %.2f\n", i / 2, i % 2, processInks[i],
                      "CMYKROGBV"[i], solid -> lab[0], solid -> lab[1], solid -> lab[2]);
        TInk_Kill(solid);
        process += line;
    }
    const struct
    {
        const char* file;
        std::string text;
    } books[] = {
        {"idb_process_col.res", process},
        {"idb_Spot_col.res", "type=1\nguiname=Spot Colours\npages=2\nrows=2\ncolumns=2\n"
                             "ink=0 0 0|Deep Red|lab|DR|40 62 38\n"
                             "ink=0 0 1|Sky Blue|single|SB|70 -12 -35\n"
                             "ink=0 1 1|Leaf|solidsubstrate||60 -45 40\n"
                             "ink=1 0 0|Screen Green|rgb|SG|75 -60 50\n"
                             "ink=1 1 0|Graded Grey|profiled||50 0 0\n"},
        {"idb_Live Colours_col.res", "type=2\npages=1\nrows=1\ncolumns=2\nink=0 0 0|Live Orange|live|LO|65 50 70\n"},
    };
    for (const auto& b : books)
        if (!writeFileAtomically((folder / b.file).string(), b.text))
            return fail(std::string("could not write ink book ") + b.file);
    return true;
}

} // namespace

bool buildColourSettings(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code ec;
    fs::path root(cmsFolder);
    for (const char* sub : {"profiles", "strategies", "links/zq2400", "links/coltrfrmpl", "links/qrnu",
                            "links/octavane", "links/gcr", "links/scan", "links/GCR", "idb"})
        fs::create_directories(root / sub, ec);
    fs::create_directories(dgcFolder, ec);
    if (ec)
        return fail("could not create the folders: " + ec.message());

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    std::string monitor;
    bool ok = profileBytes(srgb, monitor);
    cmsCloseProfile(srgb);
    auto offset = findProcess("crom_offs");
    auto proof = findProcess("cmykog");
    std::string print, proofPrint;
    if (!ok || !offset || !proof || !profileBytes(offset->profile, print) || !profileBytes(proof->profile, proofPrint))
        return fail("Little CMS could not make the profiles");
    // The extended-gamut profile's ICC data carries its mark, as the
    // library writes it when it gives a profile its identifier.
    std::string octavanePrint;
    cmsHPROFILE marked = cmsOpenProfileFromMem(print.data(), cmsUInt32Number(print.size()));
    ok = marked && writeExtendedGamutTag(marked, "OCT-7") && profileBytes(marked, octavanePrint);
    if (marked)
        cmsCloseProfile(marked);
    if (!ok)
        return fail("Little CMS could not mark the extended-gamut profile");

    const struct
    {
        ProfileEntry entry;
        const std::string* bytes;
    } profiles[] = {
        {{"sRGB", "mon", "icc", "inks=rgb/red;rgb/green;rgb/blue\n"}, &monitor},
        {{"calibrator", "mon", "icc", "protected=1\n"}, &monitor},
        {{"Offset CMYK", "print", "icc",
          "substrate=Coated\nchart=Offset Chart\nversion=2\n"
          "inks=process/cyan;process/magenta;process/yellow;process/black\n"},
         &print},
        {{"Proof Paper", "print", "vantrel",
          "inks=process/cyan;process/magenta;process/yellow;process/black;process/orange;process/green\n"
          "date= 5 Mar 13 at 09:07:05\nproof=1\nproofer=Proofer One\nscreening=Stochastic\nqlf=proof.qlf\n"},
         &proofPrint},
        {{"Octavane Press", "print", "vantrel",
          "octavane=OCT-7\ninktype=Solvent\ninks=process/cyan;process/magenta;Spot/Deep Red;process/black\n"},
         &octavanePrint},
        {{"Unused Press", "print", "icc", "complete=0\n"}, &print},
        // Channels named by book only, as an imported profile has them.
        {{"Imported Press", "print", "icc", "inks=process/;process/;process/;process/\n"}, &print},
        {{"Mixed Press", "print", "icc", "inks=process/cyan;process/;process/yellow;process/black\n"}, &print},
    };
    for (const auto& p : profiles) {
        std::string ini = std::string("format=") + p.entry.format + "\ntype=" + p.entry.type + "\n" + p.entry.extra;
        if (!writeProfile(root / "profiles", p.entry.name, *p.bytes, ini))
            return fail(std::string("could not write profile ") + p.entry.name);
    }

    const struct
    {
        const char* path;
        const char* text;
    } files[] = {
        {"strategies/Offset to Proof.ini", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\n"},
        {"strategies/Spot to Proof.ini", "type=2\nsource=\ndestination=Proof Paper\ninks=Spot/Sky Blue\n"},
        {"strategies/Offset Simulation.ini", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nproof=calibrator\n"},
        {"links/zq2400/Offset on Proof.ini", "source=Offset CMYK\ndestination=Proof Paper\n"},
        {"links/coltrfrmpl/Offset Preview.ini", "source=Offset CMYK\ndestination=calibrator\n"},
        // One name in two products; products outside any group; a product
        // in capitals that the program does not list; a link whose profile
        // is gone.
        {"links/qrnu/Press to Proof.ini", "source=Offset CMYK\ndestination=Proof Paper\n"},
        {"links/octavane/Press to Proof.ini", "source=Octavane Press\ndestination=Proof Paper\n"},
        {"links/gcr/Heavy Black.ini", "source=Offset CMYK\ndestination=Offset CMYK\n"},
        {"links/scan/Scanner In.ini", "source=calibrator\ndestination=Offset CMYK\n"},
        {"links/GCR/Shouting.ini", "source=Offset CMYK\ndestination=Offset CMYK\n"},
        {"links/scan/Broken.ini", "source=No Such Profile\ndestination=Offset CMYK\n"},
    };
    for (const auto& f : files)
        if (!writeFileAtomically((root / f.path).string(), f.text))
            return fail(std::string("could not write ") + f.path);
    return writeInkBooks(root / "idb", fail);
}

} // namespace huecore

namespace huecore {

namespace {

// The patches of the demo's tint chart: every ink alone in steps, then the
// solid overprints of every two inks, then the paper.
std::vector<std::vector<int>> tintChartRows(int inks)
{
    std::vector<std::vector<int>> rows;
    for (int ink = 0; ink < inks; ++ink)
        for (int tint : {10, 25, 50, 75, 100}) {
            std::vector<int> row(std::size_t(inks), 0);
            row[std::size_t(ink)] = tint;
            rows.push_back(row);
        }
    for (int a = 0; a < inks; ++a)
        for (int b = a + 1; b < inks; ++b) {
            std::vector<int> row(std::size_t(inks), 0);
            row[std::size_t(a)] = row[std::size_t(b)] = 100;
            rows.push_back(row);
        }
    rows.push_back(std::vector<int>(std::size_t(inks), 0));
    return rows;
}

// A profile of the maker's own format is made from the measurements of a
// chart, which stay beside it: the tint chart's patches, their Lab values
// those of the profile's own device-to-Lab conversion (relative
// colorimetric to D50, as the library evaluates its processes). fields
// names the device columns, inkSet (when not negative) the chart's inks.
bool writeProfileMeasurements(const fs::path& profilesFolder, const std::string& name,
                              const std::vector<std::string>& fields, int inkSet, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "could not write the measurements of profile " + name + ": " + why;
        return false;
    };
    const fs::path base = profilesFolder / encodeName(name);
    const std::string iccFile = profileIccFile(profilesFolder, name).string();
    std::string problem;
    cmsHPROFILE profile = huecore::openIccFile(iccFile, problem);
    if (!profile)
        return fail(problem.empty() ? "Little CMS does not open its profile" : problem);
    const int inks = int(fields.size());
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 0, TRUE);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        int(cmsChannelsOf(cmsGetColorSpace(profile))) == inks
            ? cmsCreateTransform(profile, format, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
            : nullptr;
    cmsCloseProfile(lab);
    cmsCloseProfile(profile);
    if (!toLab)
        return fail("its profile does not convert " + std::to_string(inks) + " inks to Lab");
    const std::vector<std::vector<int>> rows = tintChartRows(inks);
    std::string text = "CGATS.17\nORIGINATOR \"demo\"\nDESCRIPTOR \"" + name + "\"\n";
    if (inkSet >= 0)
        text += CgatsInkSetLines(inkSet);
    text += "NUMBER_OF_FIELDS " + std::to_string(inks + 4) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const std::string& field : fields)
        text += "\t" + field;
    text += "\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Little CMS takes ink spaces in percent of ink.
        double device[16] = {};
        text += std::to_string(i + 1);
        for (int c = 0; c < inks; ++c) {
            device[c] = rows[i][std::size_t(c)];
            text += "\t" + std::to_string(rows[i][std::size_t(c)]);
        }
        cmsCIELab value{};
        cmsDoTransform(toLab, device, &value, 1);
        char line[96];
        const InCNumbers inC;
        std::snprintf(line, sizeof line, "\t%.2f\t%.2f\t%.2f\n", value.L, value.a, value.b);
        text += line;
    }
    cmsDeleteTransform(toLab);
    text += "END_DATA\n";
    if (!writeFileAtomically(base.string() + ".meas.txt", text))
        return fail("the file cannot be written");
    return true;
}

const std::vector<std::string> kCmykFields = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};

} // namespace

bool buildDemoColourSettings(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error)
{
    if (!buildColourSettings(cmsFolder, dgcFolder, error))
        return false;
    const fs::path root(cmsFolder);
    std::error_code ec;
    fs::copy_file(profileIccFile(root / "profiles", "sRGB"), profileIccFile(root / "profiles", "demo-monitor"),
                  fs::copy_options::overwrite_existing, ec);
    const struct
    {
        const char* path;
        const char* text;
    } files[] = {
        {"profiles/demo-monitor.ini", "format=icc\ntype=mon\ninks=rgb/red;rgb/green;rgb/blue\n"},
        {"idb/idb_designer_col.res", "type=1\nguiname=Designer Colours\npages=1\nrows=2\ncolumns=2\n"
                                     "ink=0 0 0|Signal Red|lab|SR|48 68 45\n"
                                     "ink=0 1 0|Ocean|lab|OC|45 -10 -42\n"
                                     "ink=0 0 1|Lime|single|LI|80 -40 70\n"},
        {"strategies/Demo strategy.ini", "type=1\nsource=Offset CMYK\ndestination=Proof Paper\n"
                                         "inks=designer/Signal Red;designer/Ocean\n"},
    };
    for (const auto& f : files)
        if (ec || !writeFileAtomically((root / f.path).string(), f.text)) {
            if (error)
                *error = std::string("could not write ") + f.path;
            return false;
        }
    // The demo's profiles of the maker's own format with the measurements
    // they were made from; the octavane profile prints a spot ink on its
    // third channel, so its columns are numbered rather than named CMYK.
    return writeProfileMeasurements(root / "profiles", "Proof Paper",
                                    {"PC6_1", "PC6_2", "PC6_3", "PC6_4", "PC6_5", "PC6_6"}, 7, error)
           && writeProfileMeasurements(root / "profiles", "Octavane Press", {"PC4_1", "PC4_2", "PC4_3", "PC4_4"}, -1,
                                       error);
}

} // namespace huecore

namespace huecore {

bool addProcessProfile(const std::string& cmsFolder, const std::string& name, const std::string& process,
                       const std::string& sidecar, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    auto found = findProcess(process.c_str());
    std::string bytes;
    if (!found || !profileBytes(found->profile, bytes))
        return fail("no library process " + process);
    if (!writeProfile(fs::path(cmsFolder) / "profiles", name, bytes, sidecar))
        return fail("could not write profile " + name);
    return true;
}

namespace {

// A chart reference file of the rows given, paged by rows of columns.
std::string chartText(int inkSet, const std::vector<std::string>& fields, const std::vector<std::vector<int>>& rows,
                      int columns, int perPage)
{
    const int inks = int(fields.size());
    std::string text = "CGATS.17\nORIGINATOR \"demo\"\n" + CgatsInkSetLines(inkSet)
                       + "KEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " + std::to_string(perPage)
                       + "\nKEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS " + std::to_string(columns)
                       + "\nNUMBER_OF_FIELDS " + std::to_string(inks + 1) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const auto& f : fields)
        text += "\t" + f;
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += std::to_string(i + 1);
        for (int v : rows[i])
            text += "\t" + std::to_string(v);
        text += "\n";
    }
    return text + "END_DATA\n";
}

// A chart reference file of a grid of tints: every ink alone in steps, then
// two-ink overprints, paged by rows of columns.
std::string demoChart(int inkSet, const std::vector<std::string>& fields, int columns, int perPage)
{
    return chartText(inkSet, fields, tintChartRows(int(fields.size())), columns, perPage);
}

// A chart of every combination of the levels given per ink: the overprint
// chart a press profile is built from.
std::string demoGridChart(int inkSet, const std::vector<std::string>& fields,
                          const std::vector<std::vector<int>>& levels, int columns, int perPage)
{
    std::vector<std::vector<int>> rows(1);
    for (const auto& channel : levels) {
        std::vector<std::vector<int>> grown;
        for (const auto& row : rows)
            for (int level : channel) {
                grown.push_back(row);
                grown.back().push_back(level);
            }
        rows = std::move(grown);
    }
    return chartText(inkSet, fields, rows, columns, perPage);
}

// A chart reference file of a built-in layout records the chart's size, in
// tenths of millimetres, as the maker's reference files do.
std::string withChartSize(std::string chart, int widthTenths, int heightTenths)
{
    chart.insert(chart.find('\n') + 1, "KEYWORD \"CHART_W\"\nCHART_W " + std::to_string(widthTenths)
                                           + "\nKEYWORD \"CHART_H\"\nCHART_H " + std::to_string(heightTenths) + "\n");
    return chart;
}

// The tint levels of each process ink on the press's overprint chart.
const std::vector<int> kPressLevels = {0, 25, 50, 75, 100};

std::string demoPress(const fs::path& hot)
{
    return "[press DEMO-PRESS]\nname = Demo Press\nmodel = ws6000\nvariant = ws6600\n"
           "pressserver = demo-press-server\nvendor = HP\ndfeserver = demo-dfe\nhotfolder = file://"
           + hot.string()
           + "\ndefaultsize = 330 480\nwhite = 1\ndoublestrike = 1\nmagentaone = 1\n"
             "inklimitation = 1\ninline = 0\nrotation = 1\nepm = 0\nmirror = 1\n"
             "inkstations = C M Y K | C M Y K O V\nlimit = 320 450 Demo Gloss\ncurrent = 1\n\n"
             "[configuration DEMO-PRESS 1]\ninkset = 0\ninksetnumbering = 2\nsubstrate = Demo Gloss\nscreening = HDI\n"
             "inktype = Standard\nprofile = Offset CMYK\ninklimit = None\n\n"
             "[configuration DEMO-PRESS 2]\ninkset = 3\ninksetnumbering = 2\nsubstrate = Demo Matte\nscreening = HDI\n"
             "inktype = Standard\nprofile = None\ninklimit = None\n";
}

// The profile's sidecar with its creation date replaced by date.
bool redateProfile(const fs::path& sidecar, const std::string& date)
{
    std::string text, why;
    if (WideFile::ReadRegularFile(sidecar, kMaxSettingsFileBytes, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    bool dated = false;
    while (std::getline(in, line)) {
        if (line.rfind("date=", 0) == 0) {
            line = "date=" + date;
            dated = true;
        }
        out << line << '\n';
    }
    if (!dated)
        out << "date=" << date << '\n';
    return writeFileAtomically(sidecar.string(), out.str());
}

} // namespace

std::string profileDate(std::time_t when)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&when, &local))
        return std::string();
    char text[32];
    std::snprintf(text, sizeof text, "%2d %s %02d at %02d:%02d:%02d", local.tm_mday, months[local.tm_mon % 12],
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool buildDemoWorld(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!buildDemoColourSettings(cmsFolder, dgcFolder, error))
        return false;
    const fs::path root(cmsFolder);
    const fs::path hot = fs::absolute(root).parent_path() / "hotfolder";
    std::error_code ec;
    for (const fs::path& folder : {root / "layouts", root / "layouts" / "pdf", root / "inklimit", root / "dfe",
                                   root / "devices", hot / "pdf", hot / "json"})
        fs::create_directories(folder, ec);
    if (ec)
        return fail("could not create the folders: " + ec.message());

    // The CMYK proofer's profile: the offset process printed on the proof
    // paper, with the paper linearisation the proof server sets on the
    // proofer. The extended-gamut proofer prints with "Proof Paper".
    std::string print;
    auto offset = findProcess("crom_offs");
    if (!offset || !profileBytes(offset->profile, print))
        return fail("Little CMS could not make the profiles");
    // Both proofers were profiled when the demo was made: a proofer not set
    // up for two weeks is then one the demo has not been used with for that
    // long, as the program's warning says.
    const std::string profiled = profileDate(std::time(nullptr));
    // A CMYK proof paper printed with the offset process, and the tint
    // chart's measurements it was made from; `rest` ends its settings.
    auto writeCmykProof = [&](const std::string& name, const std::string& rest) {
        if (!writeProfile(root / "profiles", name, print,
                          "format=vantrel\ntype=print\n"
                          "inks=process/cyan;process/magenta;process/yellow;process/black\n"
                          "date="
                              + profiled + "\nproof=1\n" + rest))
            return fail("could not write profile " + name);
        return writeProfileMeasurements(root / "profiles", name, kCmykFields, 0, error);
    };
    if (!writeCmykProof("SP24 Semimatte", "proofer=Sim Proofer 24\nscreening=Stochastic\nqlf=Semimatte_1440.qlf\n"))
        return false;
    // A proof paper profiled and not used by any strategy or link yet: its
    // measurements can still be repaired or measured again, which a profile
    // the library refers to cannot.
    if (!writeCmykProof("Gloss Proof Paper", "screening=Stochastic\n"))
        return false;
    if (!redateProfile(root / "profiles" / (encodeName("Proof Paper") + ".ini"), profiled))
        return fail("could not date profile Proof Paper");
    // Extended-gamut profiles open only beside this coated press reference.
    if (!writeProfile(root / "profiles", "GRACoL2006_Coated1_GCR_bas.icc", print,
                      "format=icc\ntype=print\nsubstrate=Coated\nprotected=1\n"
                      "inks=process/cyan;process/magenta;process/yellow;process/black\n"))
        return fail("could not write the extended-gamut reference profile");
    // The seven-ink reference the overprint-chart dialog colours its
    // previews through, installed with the program.
    std::string classic;
    auto sevenInks = findProcess("cmykogv");
    if (!sevenInks || !profileBytes(sevenInks->profile, classic))
        return fail("Little CMS could not make the seven-ink reference profile");
    if (!writeProfile(root / "profiles", "CMYKOGV_ZazuzirOdavez", classic,
                      "format=icc\ntype=print\nsubstrate=Coated\nprotected=1\n"
                      "inks=process/cyan;process/magenta;process/yellow;process/black;"
                      "process/orange;process/green;process/violet\n"))
        return fail("could not write the seven-ink reference profile");

    const struct
    {
        fs::path path;
        std::string text;
    } files[] = {
        // Bright spot colours that no proofer reaches ("Neon Green",
        // "Electric Violet"), beside ones both proofers print within a
        // delta E of 2 ("Warm Sand", "Dusty Rose").
        {root / "idb" / "idb_designer_col.res", "type=1\nguiname=Designer Colours\npages=1\nrows=4\ncolumns=2\n"
                                                "ink=0 0 0|Signal Red|lab|SR|48 68 45\n"
                                                "ink=0 1 0|Ocean|lab|OC|45 -10 -42\n"
                                                "ink=0 0 1|Lime|single|LI|80 -40 70\n"
                                                "ink=0 1 1|Warm Sand|lab|WS|70 9 25\n"
                                                "ink=0 2 0|Dusty Rose|lab|DR|75 8 0\n"
                                                "ink=0 2 1|Neon Green|lab|NG|88 -95 85\n"
                                                "ink=0 3 0|Electric Violet|lab|EV|28 70 -95\n"},
        {root / "strategies" / "Offset to SP24.ini",
         "type=1\nsource=Offset CMYK\ndestination=SP24 Semimatte\n"
         "inks=designer/Warm Sand;designer/Dusty Rose;designer/Neon Green\n"},
        {root / "strategies" / "Spot to SP24.ini",
         "type=2\nsource=\ndestination=SP24 Semimatte\ninks=designer/Ocean;designer/Electric Violet\n"},
        // The press's gloss configuration prints spot colours through this
        // one: refine spot colours starts from it.
        {root / "strategies" / "Gloss Spots.ini",
         "type=3\nsource=Offset CMYK\ndestination=Offset CMYK\ninks=designer/Warm Sand;designer/Signal Red\n"},
        {root / "links" / "zq2400" / "Offset on SP24.ini", "source=Offset CMYK\ndestination=SP24 Semimatte\n"},
        {root / "layouts" / "Demo CMYK Chart.layout",
         "gui = Demo CMYK Chart\nspectro = STRIP SPECTROPHOTOMETER\ninkset = 0\ninksetnumbering = 2\ninks = 4\nhighres = 0\nreadonly = 0\n"},
        {root / "layouts" / "Demo CMYK Chart.it8", demoChart(0, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}, 6, 36)},
        // The overprint-chart section lists the charts of the strip and the
        // table instrument, the simulated one being a table instrument.
        {root / "layouts" / "Demo Overprint I1.layout",
         "gui = Demo Overprint I1\nspectro = STRIP SPECTROPHOTOMETER\ninkset = 0\ninksetnumbering = 2\ninks = 4\nhighres = 0\n"
         "readonly = 0\n"},
        {root / "layouts" / "Demo Overprint I1.it8", demoChart(0, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}, 5, 20)},
        {root / "layouts" / "Demo Overprint IO.layout",
         "gui = Demo Overprint IO\nspectro = TABLE SPECTROPHOTOMETER\ninkset = 0\ninksetnumbering = 2\ninks = 4\nhighres = 0\n"
         "readonly = 0\n"},
        {root / "layouts" / "Demo Overprint IO.it8", demoChart(0, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}, 6, 36)},
        // The overprint chart the press is calibrated with on its orange
        // configuration, measured on the table instrument, its reference the
        // layout's chart. The PDF the press prints of it, as of every chart
        // here a user can choose, is drawn from the layout by the program's
        // chart code, which the demo's own builder runs after this one
        // (demo/DemoPressChart.h), and recorded with the layout then.
        {root / "layouts" / "Demo Press Chart.layout",
         "gui = Demo Press Chart\nspectro = TABLE SPECTROPHOTOMETER\ninkset = 3\ninksetnumbering = 2\ninks = 5\nhighres = 0\n"
         "readonly = 0\n"},
        {root / "layouts" / "Demo Press Chart.it8",
         demoGridChart(3, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "ORANGE"},
                       {kPressLevels, kPressLevels, kPressLevels, kPressLevels, {0, 50, 100}}, 25, 625)},
        // The built-in CMYK layout the sections of an extended-gamut profile
        // derive their measuring layouts from, on the table instrument: its
        // 9 x 9 patches of 8 mm with 1 mm gaps, a 6 mm run-up and 12 mm
        // margins make a chart of 110 x 104 mm.
        {root / "layouts" / "ECI 2002, EyeOne IO layout.layout",
         "gui = ECI 2002, EyeOne IO layout\nspectro = TABLE SPECTROPHOTOMETER\ninkset = 0\ninksetnumbering = 2\ninks = 4\nhighres = 0\n"
         "readonly = 1\n"},
        {root / "layouts" / "ECI 2002, EyeOne IO layout.it8",
         withChartSize(demoGridChart(0, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"},
                                     {{0, 50, 100}, {0, 50, 100}, {0, 50, 100}, {0, 50, 100}}, 9, 81),
                       1100, 1040)},
        // Ink-limitation files name their set with illegal characters escaped.
        {root / "inklimit" / "Demo%20Gloss%20320.inklimit", "inkset = 0\ninksetnumbering = 2\ntotal = 320\n"},
        {fs::path(dgcFolder) / "Demo Dot Gain.dgc", "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\n"
                                                    "points = 0:0 25:31 50:62 75:86 100:100\n"},
        {fs::path(dgcFolder) / "Press Linear.dgc", "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 100:100\n"},
        {root / "dfe" / "frontend.ini", demoPress(hot)},
        // The gloss configuration's profile was set by a calibration, as the
        // device registry records one: the press's station, the
        // configuration's CMS id and the profile it was calibrated with.
        {root / "devices" / "tdm-0.ini", "station|0|<GENERICDFE>\ndevice|0|1|\n"
                                         "item|0|1|Calibrate|2026 2 2 10 15 0||DEMO-PRESS|Offset CMYK||None||||\n"},
    };
    for (const auto& f : files)
        if (!writeFileAtomically(f.path.string(), f.text))
            return fail("could not write " + f.path.string());
    return true;
}

} // namespace huecore

namespace huecore {

bool buildLargeLibrary(const std::string& cmsFolder, const std::string& dgcFolder, const LargeLibrarySize& size,
                       std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!buildDemoWorld(cmsFolder, dgcFolder, error))
        return false;
    const fs::path root(cmsFolder);
    // A fixed linear congruential sequence: the same colours on every run.
    uint32_t state = 20261219u;
    auto next = [&state](int lowest, int highest) {
        state = state * 1664525u + 1013904223u;
        return lowest + int((state >> 8) % uint32_t(highest - lowest + 1));
    };
    const int columns = 4;
    const int rows = 5;
    const int perPage = columns * rows;
    for (int book = 1; book <= size.inkBooks; ++book) {
        char name[64];
        std::snprintf(name, sizeof name, "Bench Book %02d", book);
        const int pages = (size.inksPerBook + perPage - 1) / perPage;
        std::string text = "type=1\nguiname=" + std::string(name) + "\npages=" + std::to_string(pages)
                           + "\nrows=" + std::to_string(rows) + "\ncolumns=" + std::to_string(columns) + "\n";
        for (int ink = 0; ink < size.inksPerBook; ++ink) {
            char line[160];
            std::snprintf(line, sizeof line, "ink=%d %d %d|Tone %02d-%03d|lab|T%d|%d %d %d\n", ink / perPage,
                          (ink % perPage) / columns, ink % columns, book, ink + 1, ink + 1, next(20, 95), next(-70, 70),
                          next(-70, 70));
            text += line;
        }
        if (!writeFileAtomically((root / "idb" / ("idb_" + std::string(name) + "_col.res")).string(), text))
            return fail(std::string("could not write ink book ") + name);
    }

    // Every profile of the library has the offset process's ICC profile:
    // one file, linked under every name where the system allows it.
    const fs::path master = profileIccFile(root / "profiles", "Offset CMYK");
    for (int p = 1; p <= size.profiles; ++p) {
        char name[64];
        std::snprintf(name, sizeof name, "Bench Press %04d", p);
        const fs::path base = root / "profiles" / encodeName(name);
        const fs::path icc = profileIccFile(root / "profiles", name);
        std::error_code ec;
        fs::remove(icc, ec);
        fs::create_hard_link(master, icc, ec);
        if (ec)
            fs::copy_file(master, icc, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return fail(std::string("could not write profile ") + name + ": " + ec.message());
        const std::string sidecar = "format=icc\ntype=print\nsubstrate=Coated\nversion=2\n"
                                    "inks=process/cyan;process/magenta;process/yellow;process/black\n";
        if (!writeFileAtomically(base.string() + ".ini", sidecar))
            return fail(std::string("could not write profile ") + name);
    }

    for (int s = 1; s <= size.strategies; ++s) {
        char name[64];
        std::snprintf(name, sizeof name, "Bench Strategy %03d", s);
        char destination[64];
        std::snprintf(destination, sizeof destination, "Bench Press %04d",
                      size.profiles > 0 ? 1 + (s - 1) % size.profiles : 0);
        const int book = size.inkBooks > 0 ? 1 + (s - 1) % size.inkBooks : 0;
        char inks[128];
        std::snprintf(inks, sizeof inks, "Bench Book %02d/Tone %02d-%03d;Bench Book %02d/Tone %02d-%03d", book, book,
                      1 + next(0, std::max(0, size.inksPerBook - 1)), book, book,
                      1 + next(0, std::max(0, size.inksPerBook - 1)));
        std::string text = std::string("type=1\nsource=Offset CMYK\ndestination=")
                           + (size.profiles > 0 ? destination : "Proof Paper") + "\n";
        if (size.inkBooks > 0 && size.inksPerBook > 0)
            text += std::string("inks=") + inks + "\n";
        if (!writeFileAtomically((root / "strategies" / (std::string(name) + ".ini")).string(), text))
            return fail(std::string("could not write strategy ") + name);
    }
    return true;
}

} // namespace huecore
