// The simulated press of a front-end configuration in the print world: how
// the press prints on the configuration's paper with its ink set, whichever
// path makes it print (a job ticket, a sample the user prints on it, a
// swatch printed by hand, a simulated inline measurement). Each paper and
// ink set of a press is a configuration of one device in the world: each
// prints through its own model, the drift is the press's.
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"
#include "Imported/HueDfeLinkShared/LinkState.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <cstdio>
#include <filesystem>
#include <vector>

std::string CMSDFE_PrintWorldConfiguration(const CMSDFEConfigSpec& spec)
{
    // By the set's letters: a number named another set before the library
    // had today's numbers, and a world of an earlier run keeps its models
    // and sheets under those names.
    const std::string letters = TIDB_GetInkAbbreviationsInInkSet(spec.inkSet);
    std::string name = "ink set " + (letters.empty() ? std::to_string(spec.inkSet) : letters);
    if (!spec.substrate.empty())
        name += " on " + spec.substrate;
    return name;
}

bool CMSDFE_JoinPrintWorld(CMSDFE_Link* link, const std::string& pressId, const CMSDFEConfigSpec& spec)
{
    if (pressId.empty() || !link || !link->library)
        return false;
    printworld::World world;
    // A configuration keeps the model it was first made with: the press
    // prints the same on that paper whatever profile the front end is given
    // later.
    const std::string configuration = CMSDFE_PrintWorldConfiguration(spec);
    std::string error;
    if (world.hasConfiguration(pressId, configuration)) {
        if (world.useConfiguration(pressId, configuration, &error))
            return true;
        std::fprintf(stderr, "The press '%s' could not print on '%s': %s\n", pressId.c_str(), configuration.c_str(),
                     error.c_str());
        return false;
    }
    // The library's own kind of pointer, keeping the link's alive.
    const TCMSLibraryPtr library(link->library.get(), [keep = link->library](TCMSLibrary*) mutable { keep.reset(); });
    // Its seeded drift, with the model this configuration gets.
    printworld::DeviceSpec device;
    try {
        device = world.device(pressId, std::string());
    } catch (const printworld::WorldFileError& e) {
        std::fprintf(stderr, "The press '%s' cannot join the print world: %s\n", pressId.c_str(), e.what());
        return false;
    }
    device.configuration = configuration;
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
    // The ink set's inks on their paper, as the process of the inks prints
    // them (1 is no ink): the paper, and each ink's solid.
    const std::vector<TCMS::InkInfo> set = TIDB_GetInksInInkSet(spec.inkSet);
    const int n = int(set.size());
    std::vector<TInk*> handles;
    for (const TCMS::InkInfo& ink : set)
        if (TInk* handle = TIDB_GetInk(library, ink.bookName.c_str(), ink.inkName.c_str()))
            handles.push_back(handle);
    char processName[256] = {0};
    TProc* process = n > 0 && int(handles.size()) == n
                         ? TCMS_ProcNew(library, handles.data(), n, n >= 4 ? 3 : 0, nullptr, processName, 256,
                                        TCMS_GetDefaultIlluminant(library), true)
                         : nullptr;
    if (process) {
        double white[3];
        TCMS_IllumGetXYZ(TCMS_GetDefaultIlluminant(library), white);
        const auto labOf = [&](int solid, printworld::Lab& out) {
            std::vector<double> values(std::size_t(n), 1.0);
            if (solid >= 0)
                values[std::size_t(solid)] = 0.0;
            double lab[3] = {0, 0, 0};
            if (TCMS_ProcToLAB(process, values.data(), 1, lab, white) != 0)
                return false;
            out = printworld::Lab{lab[0], lab[1], lab[2]};
            return true;
        };
        printworld::Lab paper;
        std::vector<printworld::Lab> solids(static_cast<std::size_t>(n));
        bool read = labOf(-1, paper);
        for (int c = 0; read && c < n; ++c)
            read = labOf(c, solids[std::size_t(c)]);
        if (read) {
            device.paper = paper;
            device.solids = solids;
            device.inks.clear();
            for (const TCMS::InkInfo& ink : set)
                device.inks.push_back(ink.bookName + "/" + ink.inkName);
            known = true;
        }
        TCMS_ProcKill(process);
    }
    for (TInk* handle : handles)
        TInk_Kill(handle);
    if (!known)
        return false;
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
