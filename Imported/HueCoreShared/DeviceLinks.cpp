/*
 * Finds, lists and opens the device links stored under the library's links folder, one folder per
 * product and one .ini file per link. Names are encoded on disk and decoded for comparison.
 * Opening a link reads its two profile names and keeps the data of both processes, while the
 * costly transforms are left to the first conversion. Listing reads the folders anew at each step,
 * so a scan cursor is simply a position in the sorted list.
 */
#include "Imported/HueCoreShared/DeviceLinks.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/Private/ProcLink.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <lcms2.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

fs::path linksFolder(const TCMSLibraryPtr& library) { return fs::path(library->cmsFolder) / "links"; }

// Every stored link as (product, name), products and names in stored order.
std::vector<std::pair<std::string, std::string>> storedLinks(const TCMSLibraryPtr& library)
{
    std::vector<std::pair<std::string, std::string>> links;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, so a
    // library without links lists nothing.
    for (const auto& product : fs::directory_iterator(linksFolder(library), ec)) {
        if (!product.is_directory(ec))
            continue;
        for (const auto& e : fs::directory_iterator(product.path(), ec))
            if (e.path().extension() == ".ini")
                links.emplace_back(decodeName(product.path().filename().string()),
                                   decodeName(e.path().stem().string()));
    }
    // Directory order is not defined, so the sort is what gives a cursor its meaning from call to
    // call. The link name decides first and the product only between equal names.
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return links;
}

// The stored product folder of a product: the one spelt so, else one that
// differs only in case.
std::string storedProduct(const TCMSLibraryPtr& library, const char* product)
{
    std::error_code ec;
    std::string folded;
    for (const auto& e : fs::directory_iterator(linksFolder(library), ec)) {
        const std::string stored = decodeName(e.path().filename().string());
        if (!e.is_directory(ec) || !product)
            continue;
        // An exact match ends the search at once; a match differing in case is only remembered, as
        // the exact one may still follow.
        if (stored == product)
            return stored;
        if (folded.empty() && strcmp_ci(stored.c_str(), product) == 0)
            folded = stored;
    }
    return folded;
}

} // namespace

TProcLink* TCMS_ProcLinkDBNew(const TCMSLibraryPtr& library, const char* product, const char* name, int, int, int, int)
{
    if (!validLibrary(library) || !product || !name)
        return nullptr;
    const std::string storedProd = storedProduct(library, product);
    const fs::path folder = linksFolder(library) / encodeName(storedProd);
    // An unknown product leaves folder at the links folder itself, so the search is skipped.
    const std::string storedName = storedProd.empty() ? std::string() : findEntry(folder, name, ".ini");
    if (storedName.empty()) {
        error_set((std::string("device link not found: ") + product + " " + name).c_str());
        return nullptr;
    }
    const Sidecar s = readSidecar(folder / (encodeName(storedName) + ".ini"));
    auto profile = [&](const char* key) {
        auto it = s.find(key);
        return TCMS_ProcDBNew(library, it == s.end() ? "" : it->second.c_str());
    };
    TProc* source = profile("source");
    TProc* destination = profile("destination");
    // The process data is taken before the handles are killed, and the link then holds it by
    // itself. The handles go before the check, so a failed opening releases them too.
    auto in = processOf(source), out = processOf(destination);
    const bool opens = in && out && in->profile && out->profile;
    if (source)
        TCMS_ProcKill(source);
    if (destination)
        TCMS_ProcKill(destination);
    if (!opens) {
        error_set(("device link does not open: " + storedName).c_str());
        return nullptr;
    }
    // The transforms wait for the first conversion (linkConverter).
    auto link = new TProcLink;
    link->source = std::move(in);
    link->destination = std::move(out);
    link->product = storedProd;
    link->name = storedName;
    return link;
}

const char* TCMS_ProcLinkScan(const TCMSLibraryPtr& library, const char*, const char*, const char*, int, int, int,
                              const void*, int* cursor, TProcLink** link)
{
    // The previous link is released even when the scan is over, so a full loop leaves nothing to
    // free. The caller must start with *link null.
    if (link && *link) {
        TCMS_ProcLinkKill(*link);
        *link = nullptr;
    }
    if (!validLibrary(library) || !cursor || *cursor < 0)
        return nullptr;
    const auto links = storedLinks(library);
    if (size_t(*cursor) >= links.size())
        return nullptr;
    // The cursor moves on even if the link does not open; its name is then returned with *link
    // null. With two links it goes from 0 to 1 to 2, and the next call answers null.
    const auto& [product, name] = links[size_t((*cursor)++)];
    if (link)
        *link = TCMS_ProcLinkDBNew(library, product.c_str(), name.c_str(), 0, 255, 0, 255);
    // The list ends with this call, so the name is copied. The pointer holds until the next scan
    // on the same thread.
    thread_local std::string current;
    current = name;
    return current.c_str();
}

const char* TCMS_ProcLinkGetProd(const TProcLink* link)
{
    // Links made by TCMS_ProcLinkNew carry no product or name and answer null.
    return link && !link->product.empty() ? link->product.c_str() : nullptr;
}

const char* TCMS_ProcLinkGetName(const TProcLink* link)
{
    return link && !link->name.empty() ? link->name.c_str() : nullptr;
}

int TCMSDB_ProcLinkPresent(const TCMSLibraryPtr& library, const char* product, const char* name)
{
    if (!validLibrary(library) || !name)
        return 0;
    // Only the .ini file is looked for, so 1 does not promise that the profiles open. A null
    // product finds nothing.
    const std::string stored = storedProduct(library, product);
    return !stored.empty() && !findEntry(linksFolder(library) / encodeName(stored), name, ".ini").empty() ? 1 : 0;
}
