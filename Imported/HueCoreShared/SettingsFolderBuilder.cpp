#include "Imported/HueCoreShared/SettingsFolderBuilder.h"

#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"

#include <lcms2.h>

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
    for (const char* sub : {"profiles", "strategies", "links/zq2400", "links/coltrfrmpl", "inkbooks"})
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
        {"strategies/Spot to Proof.ini", "type=2\nsource=\ndestination=Proof Paper\n"},
        {"strategies/Offset Simulation.ini", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nproof=calibrator\n"},
        {"links/zq2400/Offset on Proof.ini", "source=Offset CMYK\ndestination=Proof Paper\n"},
        {"links/coltrfrmpl/Offset Preview.ini", "source=Offset CMYK\ndestination=calibrator\n"},
    };
    for (const auto& f : files)
        if (!writeFileAtomically((root / f.path).string(), f.text))
            return fail(std::string("could not write ") + f.path);
    return true;
}

} // namespace huecore
