#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"

#include <lcms2.h>

#include <cstdio>
#include <filesystem>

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
    std::string process = "type=1\nprotected=1\nguiname=Process Colours\npages=1\nrows=4\ncolumns=2\n";
    const char* const processInks[] = {"cyan", "magenta", "yellow", "black", "orange", "green", "violet"};
    for (int i = 0; i < 7; ++i) {
        TInk* solid = TIDB_GetInk("process", processInks[i]);
        if (!solid)
            return fail(std::string("no library ink ") + processInks[i]);
        char line[256];
        std::snprintf(line, sizeof line, "ink=0 %d %d|%s|single|%c|%.2f %.2f %.2f\n", i / 2, i % 2, processInks[i],
                      "CMYKOGV"[i], solid -> lab[0], solid -> lab[1], solid -> lab[2]);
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
         &print},
        {{"Unused Press", "print", "icc", "complete=0\n"}, &print},
        // Channels named by book only, as an imported profile has them.
        {{"Imported Press", "print", "icc", "inks=process/;process/;process/;process/\n"}, &print},
        {{"Mixed Press", "print", "icc", "inks=process/cyan;process/;process/yellow;process/black\n"}, &print},
    };
    for (const auto& p : profiles) {
        fs::path base = root / "profiles" / encodeName(p.entry.name);
        std::string ini = std::string("format=") + p.entry.format + "\ntype=" + p.entry.type + "\n" + p.entry.extra;
        if (!writeFileAtomically(base.string() + ".icc", *p.bytes) || !writeFileAtomically(base.string() + ".ini", ini))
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

bool buildDemoColourSettings(const std::string& cmsFolder, const std::string& dgcFolder, std::string* error)
{
    if (!buildColourSettings(cmsFolder, dgcFolder, error))
        return false;
    const fs::path root(cmsFolder);
    std::error_code ec;
    fs::copy_file(root / "profiles" / (encodeName("sRGB") + ".icc"), root / "profiles" / "demo-monitor.icc",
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
    return true;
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
    const fs::path base = fs::path(cmsFolder) / "profiles" / encodeName(name);
    if (!writeFileAtomically(base.string() + ".icc", bytes) || !writeFileAtomically(base.string() + ".ini", sidecar))
        return fail("could not write profile " + name);
    return true;
}

} // namespace huecore
