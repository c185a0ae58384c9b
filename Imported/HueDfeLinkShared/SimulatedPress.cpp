// The simulated press of a front-end configuration in the print world: how
// a press the world first meets prints, whichever path makes it print first
// (a job ticket, a sample the user prints on it, a swatch printed by hand).
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"
#include "Imported/HueDfeLinkShared/LinkState.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <cstdio>
#include <filesystem>

bool CMSDFE_JoinPrintWorld(CMSDFE_Link* link, const std::string& pressId, const CMSDFEConfigSpec& spec)
{
    if (pressId.empty() || !link || !link->library)
        return false;
    printworld::World world;
    // A press the world knows only by default (the usual process inks, no
    // profile: someone printed on it before the front end was asked, or an
    // older world) takes the front end's model too, keeping its drift.
    if (world.hasDevice(pressId)) {
        const printworld::DeviceSpec known = world.device(pressId);
        if (!known.profile.empty() || !known.inks.empty())
            return true;
    }
    // The library's own kind of pointer, keeping the link's alive.
    const TCMSLibraryPtr library(link->library.get(), [keep = link->library](TCMSLibrary*) mutable { keep.reset(); });
    printworld::DeviceSpec device = world.device(pressId); // its seeded drift
    bool known = false;
    if (link->frontEnd)
        for (const CMSDFE_FrontEndConfiguration& c : link->frontEnd->configurations)
            if (c.pressId == pressId && c.spec.inkSet == spec.inkSet && c.spec.substrate == spec.substrate
                && !c.profile.empty()) {
                const std::string file = TCMSDB_ProcGetFilePath(library, c.profile.c_str());
                std::error_code ec;
                if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
                    device.profile = file;
                    known = true;
                }
                break;
            }
    std::vector<std::string> inks;
    std::vector<printworld::Lab> solids;
    for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(spec.inkSet)) {
        TInk* handle = TIDB_GetInk(library, ink.bookName.c_str(), ink.inkName.c_str());
        double lab[3] = {0, 0, 0};
        int count = 3;
        const bool read =
            handle && TInk_GetValue(handle, "lab", lab, &count, 0, nullptr, 0, 0, 0, 0.0, nullptr, 0) == 0;
        TInk_Kill(handle);
        if (!read) {
            inks.clear();
            break;
        }
        inks.push_back(ink.bookName + "/" + ink.inkName);
        solids.push_back(printworld::Lab{lab[0], lab[1], lab[2]});
    }
    if (!inks.empty()) {
        device.inks = inks;
        device.solids = solids;
        known = true;
    }
    if (!known)
        return false;
    std::string error;
    if (!world.setDevice(device, &error)) {
        std::fprintf(stderr, "The press '%s' could not join the print world: %s\n", pressId.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool CMSDFE_JoinPrintWorld(CMSDFE_Link* link, const std::string& pressId, int cmsId)
{
    const CMSDFE_FrontEndConfiguration* configuration = CMSDFE_FrontEndConfigurationOf(link, pressId, cmsId);
    return configuration && CMSDFE_JoinPrintWorld(link, pressId, configuration->spec);
}
