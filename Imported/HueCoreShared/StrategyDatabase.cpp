/*
 * Keeps colour strategies as one .ini file each in the strategies folder of a library, and moves
 * them between file and handle. A name given by the caller first goes through findEntry, which
 * yields the stored spelling, and encodeName turns that into the file name. Opening copies the
 * type and the two profile names out of the settings into fields of the handle. Changes to those
 * fields stay in the handle until a save puts them back under their keys, and a reload replaces
 * them from a file.
 */
#include "Imported/HueCoreShared/StrategyDatabase.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/StrategyPackages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// Tests slow the save down to see it run behind its progress dialog.
int saveStepDelayMs()
{
    // atoi makes 0 of text that is no number; negative values are raised to 0 and larger ones cut
    // to 10000, so a slice waits ten seconds at most.
    const char* env = std::getenv("HUECORE_SAVE_STEP_DELAY_MS");
    return env ? std::max(0, std::min(std::atoi(env), 10000)) : 0;
}

fs::path strategiesFolder(const std::string& cmsFolder) { return fs::path(cmsFolder) / "strategies"; }

// A file without a "type" key has type 0, the same answer that TCMSDB_ColTransfGetType gives for
// an unknown strategy.
int typeOf(const Sidecar& s)
{
    auto it = s.find("type");
    return it == s.end() ? 0 : std::atoi(it->second.c_str());
}

} // namespace

// The caller owns the handle returned. It is filled from one reading of the file, and later
// changes to the file reach it only through TCMS_ColTransfReloadFromFile.
TColTransf* TCMS_ColTransfDBNew(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return nullptr;
    const fs::path folder = strategiesFolder(library->cmsFolder);
    const std::string stored = findEntry(folder, name, ".ini");
    if (stored.empty()) {
        error_set((std::string("strategy not found: ") + name).c_str());
        return nullptr;
    }
    auto* s = new TColTransf;
    s->name = stored;
    s->databaseFolder = library->cmsFolder;
    s->curveFolder = library->dgcFolder;
    s->settings = readSidecar(folder / (encodeName(stored) + ".ini"));
    s->type = typeOf(s->settings);
    // The index operator adds an empty entry when the key is missing, so a strategy without
    // profiles ends up with empty names here, not with an error.
    s->source = s->settings["source"];
    s->destination = s->settings["destination"];
    return s;
}

// Works on a handle freshly opened from the classic strategy, so only memory changes. With the
// handle's name empty, TCMS_ColTransfSave refuses any name that is already taken, and the result
// cannot replace the strategy it came from.
TColTransf* TCMS_ColTransfNewConvertType(const TCMSLibraryPtr& library, const char* name, int type)
{
    if (!validLibrary(library) || !name)
        return nullptr;
    if (type != 3) {
        error_set(("strategies cannot be converted to type " + std::to_string(type)).c_str());
        return nullptr;
    }
    if (enterCall("TCMS_ColTransfNewConvertType", name))
        return nullptr;
    TColTransf* s = TCMS_ColTransfDBNew(library, name);
    if (!s)
        return nullptr;
    // The type can only be checked once the file is read, so from here on a refusal has to close
    // the handle as well.
    if (s->type != 1) {
        error_set((std::string("not a classic strategy: ") + name).c_str());
        TCMS_ColTransfKill(s);
        return nullptr;
    }
    // Unsaved: the first save takes its name.
    s->name.clear();
    s->type = type;
    s->renderingIntent = TCMS_ICC_RELA_MATCH;
    // A save writes the settings as a whole, so keys left in here would end up in the new file.
    // Without "protected" the converted strategy does not inherit the write protection of the
    // classic one.
    for (const char* dropped : {"features", "protected", "intent"})
        s->settings.erase(dropped);
    return s;
}

int TCMSDB_ColTransfListAll(const TCMSLibraryPtr& library, std::vector<std::string>* names, int type)
{
    if (!validLibrary(library) || !names)
        return 1;
    std::vector<std::string> found;
    // With the error code a missing strategies folder gives an empty iteration, so the call
    // succeeds and adds no names.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(strategiesFolder(library->cmsFolder), ec))
        if (e.path().extension() == ".ini" && typeOf(readSidecar(e.path())) == type)
            found.push_back(decodeName(e.path().stem().string()));
    // Only the names found now are sorted, by byte value, and then appended; whatever the caller's
    // vector held before keeps its place in front.
    std::sort(found.begin(), found.end());
    names->insert(names->end(), found.begin(), found.end());
    return 0;
}

int TCMSDB_ColTransfGetType(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return 0;
    const fs::path folder = strategiesFolder(library->cmsFolder);
    const std::string stored = findEntry(folder, name, ".ini");
    return stored.empty() ? 0 : typeOf(readSidecar(folder / (encodeName(stored) + ".ini")));
}

// Answers 1 for an invalid library, a missing name or an unknown strategy too, so a caller that
// asks before changing something is held back in those cases as well.
int TCMSDB_ColTransfGetIsWriteProtected(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return 1;
    const fs::path folder = strategiesFolder(library->cmsFolder);
    const std::string stored = findEntry(folder, name, ".ini");
    return stored.empty() || truthy(readSidecar(folder / (encodeName(stored) + ".ini")), "protected", false) ? 1 : 0;
}

int TCMSDB_ColTransfRemove(const TCMSLibraryPtr& library, const char* name)
{
    if (!validLibrary(library) || !name)
        return 1;
    const fs::path folder = strategiesFolder(library->cmsFolder);
    const std::string stored = findEntry(folder, name, ".ini");
    // Existence is tested before protection because the protection query also answers 1 for an
    // unknown name, which would be reported as write protected.
    if (stored.empty()) {
        error_set((std::string("strategy not found: ") + name).c_str());
        return 1;
    }
    if (TCMSDB_ColTransfGetIsWriteProtected(library, stored.c_str())) {
        error_set(("strategy is write protected: " + stored).c_str());
        return 1;
    }
    std::error_code ec;
    // remove answers false without setting ec when the file is already gone, so both are tested
    // and that case counts as a failure too.
    if (!fs::remove(folder / (encodeName(stored) + ".ini"), ec) || ec) {
        error_set(("could not remove strategy: " + stored + ": " + ec.message()).c_str());
        return 1;
    }
    return 0;
}

// All refusals and the progress loop come before the first write, so a taken name, an unusable
// name or a stop leaves the folder as it was. The handle's settings are not changed by a save; the
// file text is made from a copy.
int TCMS_ColTransfSave(TColTransf* strategy, const char* name, int (*progress)(void*, int, int))
{
    if (!strategy || strategy->databaseFolder.empty() || !name || !*name) {
        error_set("no strategy of a colour-settings database, or no name");
        return 1;
    }
    if (enterCall("TCMS_ColTransfSave", std::string(strategy->name) + " as " + name, &strategy->error))
        return 1;
    const fs::path folder = strategiesFolder(strategy->databaseFolder);
    const std::string existing = findEntry(folder, name, ".ini");
    // A stored strategy may be replaced only by the handle that carries its name. A handle opened
    // as A can be saved as A again or as a free B, but not over an existing B.
    if (!existing.empty() && strcmp_ci(existing.c_str(), strategy->name.c_str()) != 0) {
        error_set((std::string("a strategy of that name exists: ") + name).c_str());
        return 1;
    }
    const std::string file = encodeName(name);
    if (file.empty()) {
        error_set((std::string("not a usable strategy name: ") + name).c_str());
        return 1;
    }
    // The link cache is rebuilt in slices before the file is written; a
    // stop asked for at any slice leaves the stored file as it was.
    const int slices = 4;
    const int delay = saveStepDelayMs();
    // The total reported is 5: this loop reports 0 to 4, and 5 follows once the file is written.
    // The delay is skipped before the first report, so a delay of 100 ms adds 400 ms in all.
    for (int done = 0; done <= slices; ++done) {
        if (delay > 0 && done > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (progress && progress(nullptr, slices + 1, done) != 0) {
            error_set("cancelled");
            strategy->error = "cancelled";
            return 1;
        }
    }
    Sidecar s = strategy->settings;
    // The fields of the handle win over the settings read earlier, which is how a change made by
    // TCMS_ColTransfSetSrcDstProfiles or a conversion of type reaches the file.
    s["type"] = std::to_string(strategy->type);
    s["source"] = strategy->source;
    s["destination"] = strategy->destination;
    // Collects the paths of the staged imports, so that they can be removed again when the
    // strategy file itself cannot be written.
    std::vector<std::string> imported;
    if (!writeStagedImports(strategy, imported))
        return 1;
    if (!existing.empty() && existing != name)
        fs::remove(folder / (encodeName(existing) + ".ini"));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!writeFileAtomically((folder / (file + ".ini")).string(), sidecarText(s))) {
        for (const std::string& path : imported)
            fs::remove(path, ec);
        error_set((std::string("could not write strategy: ") + name + ": " + std::strerror(errno)).c_str());
        return 1;
    }
    // The file is in place by now, so the callback's answer is ignored; a stop has no effect any
    // more.
    if (progress)
        progress(nullptr, slices + 1, slices + 1);
    return 0;
}

int TCMS_ColTransfReloadFromFile(TColTransf* strategy, const char* path)
{
    if (!strategy || strategy->databaseFolder.empty()) {
        error_set("no strategy of a colour-settings database");
        return 1;
    }
    if (enterCall("TCMS_ColTransfReloadFromFile", strategy->name, &strategy->error))
        return 1;
    const fs::path file = path && *path
                              ? fs::path(path)
                              : strategiesFolder(strategy->databaseFolder) / (encodeName(strategy->name) + ".ini");
    std::error_code ec;
    // Tested before anything is replaced, so a missing file leaves the handle with its settings
    // and unsaved changes.
    if (!fs::is_regular_file(file, ec)) {
        strategy->error = "strategy file not found: " + file.string();
        error_set(strategy->error.c_str());
        return 1;
    }
    strategy->settings = readSidecar(file);
    strategy->type = typeOf(strategy->settings);
    strategy->source = strategy->settings["source"];
    strategy->destination = strategy->settings["destination"];
    // Conversions set up before the reload used the old state.
    strategy->spot.reset();
    strategy->outputSpace.reset();
    return 0;
}

// The pointers lead into the handle's own strings. Copy the names before calling
// TCMS_ColTransfSetSrcDstProfiles or a reload, which assign those strings anew.
int TCMS_ColTransfGetSrcDstProfileNames(const TColTransf* strategy, const char** source, const char** destination, bool)
{
    if (!strategy) {
        error_set("no strategy");
        return 1;
    }
    if (source)
        *source = strategy->source.c_str();
    if (destination)
        *destination = strategy->destination.c_str();
    return 0;
}

// Changes the two fields only; the "source" and "destination" entries in the settings keep their
// old text until the next reload, and a save writes the fields in their place. A null name clears
// the profile.
void TCMS_ColTransfSetSrcDstProfiles(TColTransf* strategy, const char* source, const char* destination, int,
                                     int (*progress)(void*, int, int), void*, TCMS::ColTransfProfileUpdateSettings)
{
    if (!strategy)
        return;
    strategy->source = source ? source : "";
    strategy->destination = destination ? destination : "";
    if (progress)
        progress(nullptr, 1, 1);
}

std::shared_ptr<std::set<TCMS::ColTransfFeature>> TCMS_ColTransfGetUnsupportedFeatures(const TColTransf* strategy,
                                                                                       int type)
{
    if (!strategy)
        return nullptr;
    auto features = std::make_shared<std::set<TCMS::ColTransfFeature>>();
    // Only a classic strategy asked about another type has anything to list. The other cases
    // answer an empty set, so null is left to mean no strategy.
    if (strategy->type == type || strategy->type != 1)
        return features;
    const auto it = strategy->settings.find("features");
    if (it == strategy->settings.end())
        return features;
    std::istringstream in(it->second);
    int value = 0;
    // Reading ends at the first item that is not a number, while numbers out of range are skipped:
    // "3 25 7" gives 3 and 7, "3 x 7" gives only 3.
    while (in >> value)
        if (value >= 0 && value <= 19)
            features->insert(value);
    return features;
}

std::vector<TCMS::InkInfo> TCMS_ColTransfGetReferencedInks(const TColTransf* strategy)
{
    std::vector<TCMS::InkInfo> inks;
    if (!strategy)
        return inks;
    const auto it = strategy->settings.find("inks");
    if (it == strategy->settings.end())
        return inks;
    // The set of pairs does both the sorting and the removal of duplicates: "B/x;A/y;A/y" gives
    // A/y, then B/x.
    std::set<std::pair<std::string, std::string>> seen;
    std::istringstream in(it->second);
    std::string item;
    while (std::getline(in, item, ';')) {
        // The first slash divides book and ink, so a later one belongs to the ink: "a/b/c" is ink
        // "b/c" of book "a". Items without a slash, or with nothing on one side of it, are
        // skipped.
        const std::size_t slash = item.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == item.size())
            continue;
        seen.emplace(item.substr(0, slash), item.substr(slash + 1));
    }
    for (const auto& [book, ink] : seen) {
        TCMS::InkInfo info;
        info.Set(book, ink);
        inks.push_back(info);
    }
    return inks;
}
