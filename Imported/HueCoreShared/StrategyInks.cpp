// The ink lists, policies and curves of a stored strategy, read from and
// written to the settings its handle carries.
#include "Imported/HueCoreShared/StrategyInks.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Private/CallControl.h"
#include "Imported/HueCoreShared/Private/ColTransf.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// Splits the setting stored under key at ';' and returns copies of the parts. A missing key and an
// empty value both give an empty list, and empty parts are dropped, so "a;;b" yields "a" and "b".
// The strategy is dereferenced without a test, so callers must rule out null first.
std::vector<std::string> items(const TColTransf* strategy, const char* key)
{
    std::vector<std::string> out;
    auto it = strategy->settings.find(key);
    if (it == strategy->settings.end())
        return out;
    std::stringstream in(it->second);
    std::string item;
    while (std::getline(in, item, ';'))
        if (!item.empty())
            out.push_back(item);
    return out;
}

// Splits at the first slash, so an ink name may contain slashes but a book name may not:
// "Book/A/B" becomes book "Book" and ink "A/B". An item without a slash is an ink with an empty
// book.
TCMS::InkInfo inkOf(const std::string& item)
{
    TCMS::InkInfo ink;
    const auto slash = item.find('/');
    ink.Set(slash == std::string::npos ? std::string() : item.substr(0, slash),
            slash == std::string::npos ? item : item.substr(slash + 1));
    return ink;
}

// Writes the slash even for an empty book. The result is therefore never an empty string, which
// items() would drop, and inkOf() reads "/Cyan" back as ink "Cyan" without a book.
std::string itemOf(const std::string& book, const std::string& ink) { return book + "/" + ink; }

// The buffer must hold 256 bytes. Longer names are cut to 255 characters plus the terminating
// zero, and a null buffer means the caller does not want this name.
void copyName(char* out, const std::string& text)
{
    if (out)
        std::snprintf(out, 256, "%s", text.c_str());
}

// Returns true, with the error text set, when there is no strategy. Callers put it first in their
// || chains so that nothing behind it runs on a null strategy.
bool noStrategy(const TColTransf* strategy)
{
    if (strategy)
        return false;
    error_set("no strategy");
    return true;
}

} // namespace

TColTransf* TCMS_ColTransfNew(const TCMSLibraryPtr& library, int type, const char*, const char* firstProfile,
                              const char* profile, int, int, int renderingIntent, int count, const char* const* books,
                              const char* const* inks)
{
    // All checks come before the strategy is allocated, so the failing returns have no half-built
    // strategy to release.
    if (!validLibrary(library))
        return nullptr;
    // A null or empty profile name is accepted and stored as an empty string further down; a
    // profile that is named must be found in the library's profiles folder.
    for (const char* name : {firstProfile, profile})
        if (name && *name && findProfile(profilesFolder(library->cmsFolder), name).empty()) {
            error_set((std::string("profile not found: ") + name).c_str());
            return nullptr;
        }
    std::string extra;
    for (int i = 0; i < count; ++i) {
        if (!books || !inks || !books[i] || !inks[i]) {
            error_set("ink without a name");
            return nullptr;
        }
        // The ink is fetched to prove that it exists and released again at once. The strategy
        // keeps its names, not the TInk object.
        TInk* ink = TIDB_GetInk(library, books[i], inks[i]);
        if (!ink) {
            error_set(("ink not found: " + itemOf(books[i], inks[i])).c_str());
            return nullptr;
        }
        TInk_Kill(ink);
        extra += (extra.empty() ? "" : ";") + itemOf(books[i], inks[i]);
    }
    auto* s = new TColTransf;
    s->databaseFolder = library->cmsFolder;
    s->curveFolder = library->dgcFolder;
    s->type = type;
    s->source = firstProfile ? firstProfile : "";
    s->destination = profile ? profile : "";
    s->renderingIntent = renderingIntent;
    // The entry is written when there is at least one extra ink; items() treats a missing entry as
    // an empty list.
    if (!extra.empty())
        s->settings["inks"] = extra;
    return s;
}

int TCMS_ColTransfGetNumberOfExtraOutputInks(const TColTransf* strategy)
{
    // Gives -1 for a null strategy, unlike the other counts here, which give 0. Code that sizes
    // memory from it has to clamp the value, as customValueInks() does.
    return strategy ? int(items(strategy, "inks").size()) : -1;
}

int TCMS_ColTransfGetExtraOutputInk(const TColTransf* strategy, int index, char* book, char* ink)
{
    if (noStrategy(strategy))
        return 1;
    // The list is parsed again on each call, so an index is a position in the current "inks"
    // entry.
    const auto extra = items(strategy, "inks");
    if (index < 0 || index >= int(extra.size())) {
        error_set(("no extra output ink " + std::to_string(index)).c_str());
        return 1;
    }
    const TCMS::InkInfo info = inkOf(extra[size_t(index)]);
    copyName(book, info.bookName);
    copyName(ink, info.inkName);
    return 0;
}

int TCMS_ColTransfGetExtraOutputInksForCustomValues(const TColTransf* strategy, int* indices)
{
    // The caller's array needs room for as many ints as there are extra output inks, because that
    // is the largest number written. The return value says how many were filled.
    if (!strategy || !indices)
        return 0;
    const int extra = TCMS_ColTransfGetNumberOfExtraOutputInks(strategy);
    // The test is for the presence of the entry, not for its content. A missing entry selects all
    // extra inks, while a present but empty one selects none.
    if (strategy->settings.count("custom") == 0) {
        for (int i = 0; i < extra; ++i)
            indices[i] = i;
        return extra;
    }
    int n = 0;
    for (const std::string& item : items(strategy, "custom")) {
        const int index = std::atoi(item.c_str());
        // Positions outside the extra ink list are skipped, and n < extra keeps a list with
        // repeated entries from writing past the caller's array.
        if (index >= 0 && index < extra && n < extra)
            indices[n++] = index;
    }
    return n;
}

namespace {
// The custom-value inks as the "custom" entry lists them; a strategy
// without the entry lets the custom values use every extra ink.
std::vector<int> customValueInks(const TColTransf* strategy)
{
    // The count is -1 for a null strategy, which would turn into a huge size in the cast below.
    const int extra = std::max(0, TCMS_ColTransfGetNumberOfExtraOutputInks(strategy));
    // The additional element keeps data() from being null when there are no extra inks. The vector
    // is then cut to the number of positions actually written.
    std::vector<int> indices(std::size_t(extra) + 1, 0);
    indices.resize(std::size_t(TCMS_ColTransfGetExtraOutputInksForCustomValues(strategy, indices.data())));
    return indices;
}

void setCustomValueInks(TColTransf* strategy, const std::vector<int>& indices)
{
    // Positions are joined in list order, so {2, 0} is stored as "2;0" and read back in that
    // order.
    std::string joined;
    for (int index : indices)
        joined += (joined.empty() ? "" : ";") + std::to_string(index);
    // Kept when empty: no entry would mean every extra ink.
    strategy->settings["custom"] = joined;
}

bool badExtraInk(const TColTransf* strategy, int index)
{
    // A null strategy is reported as such before the index is looked at, so the error text names
    // the real cause.
    if (noStrategy(strategy))
        return true;
    if (index >= 0 && index < TCMS_ColTransfGetNumberOfExtraOutputInks(strategy))
        return false;
    error_set(("no extra output ink " + std::to_string(index)).c_str());
    return true;
}
} // namespace

int TCMS_ColTransfAddExtraOutputInkToCustomValues(TColTransf* strategy, int index)
{
    // Returns the ink's position in the custom-value list, not its index among the extra inks, and
    // -1 on failure. With custom inks {2}, adding extra ink 0 gives {2, 0} and returns 1.
    if (enterCall("TCMS_ColTransfAddExtraOutputInkToCustomValues", std::to_string(index)))
        return -1;
    if (badExtraInk(strategy, index))
        return -1;
    std::vector<int> indices = customValueInks(strategy);
    // An ink already listed is not added twice; its present position is returned. This also covers
    // a strategy without the entry, where all extra inks count as listed and the settings stay as
    // they are.
    const auto found = std::find(indices.begin(), indices.end(), index);
    if (found != indices.end())
        return int(found - indices.begin());
    indices.push_back(index);
    setCustomValueInks(strategy, indices);
    return int(indices.size()) - 1;
}

int TCMS_ColTransfRemoveExtraOutputInkFromCustomValues(TColTransf* strategy, int index)
{
    if (enterCall("TCMS_ColTransfRemoveExtraOutputInkFromCustomValues", std::to_string(index)))
        return 1;
    if (badExtraInk(strategy, index))
        return 1;
    // Starting from the effective list matters when there is no entry yet: with three extra inks,
    // removing ink 1 writes "0;2" and so turns the implicit full list into an explicit one.
    // Removing an ink that is not listed also succeeds.
    std::vector<int> indices = customValueInks(strategy);
    indices.erase(std::remove(indices.begin(), indices.end(), index), indices.end());
    setCustomValueInks(strategy, indices);
    return 0;
}

std::vector<TCMS::InkInfo> TCMS_ColTransfGetInksForMC(const TColTransf* strategy)
{
    // A null strategy gives an empty list, without an error text, just as a strategy without the
    // entry does.
    std::vector<TCMS::InkInfo> out;
    if (strategy)
        for (const std::string& item : items(strategy, "mc"))
            out.push_back(inkOf(item));
    return out;
}

int TCMS_ColTransfSetInksForMC(TColTransf* strategy, const std::vector<TCMS::InkInfo>& inks, int, int,
                               TCMS_ProgressFunction progress, void* context)
{
    if (noStrategy(strategy))
        return 1;
    // The whole text is built before the settings are touched, so a nameless ink or a cancelled
    // call leaves the previous list in place.
    std::string text;
    for (const auto& ink : inks) {
        if (ink.inkName.empty()) {
            error_set("ink without a name");
            return 1;
        }
        text += (text.empty() ? "" : ";") + itemOf(ink.bookName, ink.inkName);
    }
    // Progress is reported as step 1 of 2, and a non-zero answer cancels. This is the last point
    // at which that is possible: the answer to the second report below is ignored because the list
    // is already stored.
    if (progress && progress(context, 2, 1) != 0) {
        error_set("cancelled");
        return 1;
    }
    // An empty list removes the entry. The getter returns an empty vector either way.
    if (text.empty())
        strategy->settings.erase("mc");
    else
        strategy->settings["mc"] = text;
    if (progress)
        progress(context, 2, 2);
    return 0;
}

int TCMS_ColTransfGetNumberOfInkModification(const TColTransf* strategy)
{
    return strategy ? int(items(strategy, "modifications").size()) : 0;
}

const TCMS::InkModification* TCMS_ColTransfGetInkModification(const TColTransf* strategy, int index)
{
    if (!strategy)
        return nullptr;
    // The returned pointer points into this vector, which is rebuilt on each call. A pointer from
    // an earlier call on the same strategy is therefore invalid afterwards, even if the new index
    // is refused.
    strategy->modifications.clear();
    for (const std::string& item : items(strategy, "modifications")) {
        const TCMS::InkInfo ink = inkOf(item);
        // The tint list is left empty here: the records give the names of book and ink, while the
        // stored tints stay in the "modification ..." settings.
        strategy->modifications.push_back({ink.bookName, ink.inkName, {}});
    }
    if (index < 0 || index >= int(strategy->modifications.size()))
        return nullptr;
    return &strategy->modifications[size_t(index)];
}

const char* TCMS_InkModificationGetBookName(const TCMS::InkModification* modification)
{
    // The text belongs to the modification and ends with it. A null modification gives an empty
    // string rather than null.
    return modification ? modification->bookName.c_str() : "";
}

const char* TCMS_InkModificationGetInkName(const TCMS::InkModification* modification)
{
    return modification ? modification->inkName.c_str() : "";
}

TCMS::InkModification* TCMS_InkModificationNew(const char* bookName, const char* inkName, int count,
                                               const double* percentages, const double* const* rows, double)
{
    // The book may be empty but not null, while the ink must have a name. rows has to hold three
    // arrays, and these and percentages need count values each.
    if (!bookName || !inkName || !*inkName || count <= 0 || !percentages || !rows || !rows[0] || !rows[1] || !rows[2]) {
        error_set("invalid ink modification");
        return nullptr;
    }
    // Held by a unique_ptr while it is filled, so the early return on a value that is not finite
    // frees it. release() then hands it to the caller, who ends it with TCMS_InkModificationKill
    // or passes it to TCMS_ColTransfSetInkModification.
    auto modification = std::make_unique<TCMS::InkModification>();
    modification->bookName = bookName;
    modification->inkName = inkName;
    for (int i = 0; i < count; ++i) {
        // One tint combines the i-th value of four arrays: the percentage first, then one value
        // from each of the three rows.
        const std::array<double, 4> tint = {percentages[i], rows[0][i], rows[1][i], rows[2][i]};
        for (double v : tint)
            if (!std::isfinite(v)) {
                error_set("invalid ink modification");
                return nullptr;
            }
        modification->tints.push_back(tint);
    }
    return modification.release();
}

// Accepts null. It is meant for objects from TCMS_InkModificationNew; a pointer from
// TCMS_ColTransfGetInkModification is an element of the strategy's own vector and must not be
// passed here.
void TCMS_InkModificationKill(TCMS::InkModification* modification) { delete modification; }

int TCMS_ColTransfSetInkModification(TColTransf* strategy, TCMS::InkModification* modification)
{
    // Takes over the modification at once, so it is deleted on all paths, the failing ones
    // included. The caller must neither use nor kill it after this call.
    std::unique_ptr<TCMS::InkModification> owned(modification);
    if (!strategy || !owned) {
        error_set("no strategy or modification");
        return 1;
    }
    const std::string item = itemOf(owned->bookName, owned->inkName);
    // The item becomes an element of a ';' list and part of a settings key. A ';' inside a name
    // would split it into two items when the list is read back.
    if (item.find_first_of(";\n=") != std::string::npos) {
        error_set("ink name not storable");
        return 1;
    }
    // The name list and the tints are stored apart. Setting the same ink again keeps its place in
    // the list and replaces the tints under its key.
    std::vector<std::string> names = items(strategy, "modifications");
    if (std::find(names.begin(), names.end(), item) == names.end())
        names.push_back(item);
    std::string list;
    for (const auto& name : names)
        list += (list.empty() ? "" : ";") + name;
    strategy->settings["modifications"] = list;
    std::ostringstream values;
    // The classic locale keeps the decimal sign a point whatever the global locale is. Numbers
    // keep up to ten significant digits.
    values.imbue(std::locale::classic());
    values.precision(10);
    // Tints are separated by ';' and their four numbers by spaces, for example "50 60.5 1 2;100 40
    // 2 4". tellp() is not above zero until something has been written, so the text does not start
    // with a separator.
    for (const auto& tint : owned->tints)
        values << (values.tellp() > 0 ? ";" : "") << tint[0] << ' ' << tint[1] << ' ' << tint[2] << ' ' << tint[3];
    strategy->settings["modification " + item] = values.str();
    return 0;
}

int TCMS_ColTransfGetNumberOfInkMapping(const TColTransf* strategy)
{
    // Counts the stored items without parsing them, so TCMS_ColTransfGetInkMapping can still
    // refuse an index below this count if the item has no '>'.
    return strategy ? int(items(strategy, "mappings").size()) : 0;
}

int TCMS_ColTransfRemoveInkMapping(TColTransf* strategy, int index)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfRemoveInkMapping", std::to_string(index), nullptr))
        return 1;
    auto mappings = items(strategy, "mappings");
    if (index < 0 || index >= int(mappings.size())) {
        error_set(("no ink mapping " + std::to_string(index)).c_str());
        return 1;
    }
    // Later mappings move down by one, so a caller removing several by index should go from the
    // highest to the lowest.
    mappings.erase(mappings.begin() + index);
    std::string joined;
    for (const std::string& item : mappings)
        joined += (joined.empty() ? "" : ";") + item;
    if (joined.empty())
        strategy->settings.erase("mappings");
    else
        strategy->settings["mappings"] = joined;
    return 0;
}

int TCMS_ColTransfSetBlackGeneration(TColTransf* strategy, TCMS::BlackGeneration blackGeneration)
{
    if (noStrategy(strategy))
        return 1;
    // The value is stored as a decimal number without a range check.
    strategy->settings["blackgeneration"] = std::to_string(blackGeneration);
    return 0;
}

TCMS::BlackGeneration TCMS_ColTransfGetBlackGeneration(const TColTransf* strategy)
{
    // A null strategy and a strategy without the entry both give 0, so the result does not tell
    // them apart from a stored 0.
    if (!strategy)
        return 0;
    auto it = strategy->settings.find("blackgeneration");
    return it == strategy->settings.end() ? 0 : std::atoi(it->second.c_str());
}

int TCMS_ColTransfSetProcessUseB2A(TColTransf* strategy, bool useB2A)
{
    if (noStrategy(strategy))
        return 1;
    strategy->settings["useb2a"] = useB2A ? "1" : "0";
    return 0;
}

bool TCMS_ColTransfGetProcessUseB2A(const TColTransf* strategy)
{
    if (!strategy)
        return false;
    auto it = strategy->settings.find("useb2a");
    // Anything but the exact text "1" counts as off, a missing entry included.
    return it != strategy->settings.end() && it->second == "1";
}

int TCMS_ColTransfGetInkMapping(const TColTransf* strategy, int index, const char** fromBook, const char** fromInk,
                                const char** toBook, const char** toInk)
{
    if (noStrategy(strategy))
        return 1;
    const auto mappings = items(strategy, "mappings");
    if (index < 0 || index >= int(mappings.size())) {
        error_set(("no ink mapping " + std::to_string(index)).c_str());
        return 1;
    }
    // A mapping is stored as "fromBook/fromInk>toBook/toInk". It is cut at the first '>', and each
    // half is then split by inkOf() at its first slash.
    const std::string& item = mappings[size_t(index)];
    const auto arrow = item.find('>');
    if (arrow == std::string::npos) {
        error_set(("not an ink mapping: " + item).c_str());
        return 1;
    }
    const TCMS::InkInfo from = inkOf(item.substr(0, arrow)), to = inkOf(item.substr(arrow + 1));
    // The strategy keeps the four texts because the caller receives bare pointers. They hold until
    // the next successful call on the same strategy replaces them, and their order must match outs
    // below.
    strategy->mappingTexts = {from.bookName, from.inkName, to.bookName, to.inkName};
    const char** outs[] = {fromBook, fromInk, toBook, toInk};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            *outs[i] = strategy->mappingTexts[size_t(i)].c_str();
    return 0;
}

int TCMS_ColTransfMapInk(const TColTransf* strategy, const char* bookName, const char* inkName, std::string* mappedBook,
                         std::string* mappedInk)
{
    if (noStrategy(strategy))
        return 1;
    // The results start as the input names, so an ink without a mapping comes back unchanged and
    // the call still returns 0.
    std::string book = bookName ? bookName : "", ink = inkName ? inkName : "";
    bool mapped = false;
    for (const std::string& item : items(strategy, "mappings")) {
        const auto arrow = item.find('>');
        if (arrow == std::string::npos)
            continue;
        const TCMS::InkInfo from = inkOf(item.substr(0, arrow));
        // Names are compared exactly, case included. The first matching ink mapping wins and is
        // applied once: its target is not looked up again, and the book mappings are then skipped.
        if (from.bookName == book && from.inkName == ink) {
            const TCMS::InkInfo to = inkOf(item.substr(arrow + 1));
            book = to.bookName;
            ink = to.inkName;
            mapped = true;
            break;
        }
    }
    // Book mappings are the fallback for inks without a mapping of their own. Setting mapped ends
    // the loop, so the first readable entry for the book decides, even if neither its start nor
    // its end fits the ink name.
    for (int i = 0, n = TCMS_ColTransfGetNumberOfInkBookMapping(strategy); !mapped && i < n; ++i) {
        std::string source, target, start, newStart, end, newEnd;
        if (TCMS_ColTransfGetInkBookMapping(strategy, i, &source, &target, &start, &newStart, &end, &newEnd) != 0
            || source != book)
            continue;
        // Start and end are replaced independently, and the end is tested on the name as changed
        // by the start. With start "A " to "B " and end " C" to " U", "A 12 C" becomes "B 12 C"
        // and then "B 12 U".
        if (!start.empty() && ink.compare(0, start.size(), start) == 0)
            ink = newStart + ink.substr(start.size());
        // The length test must come before the comparison: for an ink name shorter than the
        // ending, the unsigned subtraction would wrap to a huge position and compare() would
        // throw.
        if (!end.empty() && ink.size() >= end.size() && ink.compare(ink.size() - end.size(), end.size(), end) == 0)
            ink = ink.substr(0, ink.size() - end.size()) + newEnd;
        book = target;
        mapped = true;
    }
    if (mappedBook)
        *mappedBook = book;
    if (mappedInk)
        *mappedInk = ink;
    return 0;
}

int TCMS_ColTransfGetCMYKPolicy(const TColTransf* strategy, TCMS::CmykPolicy* first, TCMS::CmykPolicy* second,
                                double* value)
{
    if (noStrategy(strategy))
        return 1;
    // The three values are stored as one text separated by spaces, as TCMS_ColTransfSetCMYKPolicy
    // writes it. Without an entry the call succeeds and reports zeros.
    int a = 0, b = 0;
    double v = 0.0;
    auto it = strategy->settings.find("cmykpolicy");
    if (it != strategy->settings.end())
        std::istringstream(it->second) >> a >> b >> v;
    if (first)
        *first = a;
    if (second)
        *second = b;
    if (value)
        *value = v;
    return 0;
}

int TCMS_ColTransfGetInksOrSolidsMatch(const TColTransf* strategy, TCMS::ColTransfMatch* match)
{
    if (noStrategy(strategy))
        return 1;
    auto it = strategy->settings.find("match");
    // No entry reads as 0. A null match pointer is accepted and makes the call a mere test for a
    // strategy.
    if (match)
        *match = it == strategy->settings.end() ? 0 : std::atoi(it->second.c_str());
    return 0;
}

int TCMS_ColTransfGetMissingDGCs(const TColTransf* strategy, int* count, const char* const** names)
{
    if (noStrategy(strategy))
        return 1;
    // Both caches belong to the strategy and are refilled here, so the names handed out by the
    // previous call become invalid.
    strategy->missingCurves.clear();
    strategy->missingCurvePointers.clear();
    for (const std::string& curve : items(strategy, "dgcs")) {
        std::error_code ec;
        // A name with a slash, "." or ".." could point outside the curve folder. Such a name is
        // not looked up but reported as missing.
        const bool confined = curve.find('/') == std::string::npos && curve != ".." && curve != ".";
        // Without a curve folder all listed curves count as missing. The error_code form of
        // exists() does not throw on a file system error; it returns false, which also counts as
        // missing.
        if (!confined || strategy->curveFolder.empty()
            || !fs::exists(fs::path(strategy->curveFolder) / (curve + ".dgc"), ec))
            strategy->missingCurves.push_back(curve);
    }
    // The pointers are collected in a second pass, after the last push_back. Growing missingCurves
    // moves its strings, and pointers taken during the first loop could then dangle.
    for (const auto& c : strategy->missingCurves)
        strategy->missingCurvePointers.push_back(c.c_str());
    if (count)
        *count = int(strategy->missingCurves.size());
    if (names)
        *names = strategy->missingCurvePointers.data();
    return 0;
}

int TCMS_ColTransfGetDeviceLinkPolicy(const TColTransf* strategy, const char** linkName, const char** product)
{
    // The result has three values: -1 without a strategy, 0 when no device link is stored and 1
    // when one is. With 0 both texts are still set, to empty strings.
    if (noStrategy(strategy))
        return -1;
    const auto link = items(strategy, "devicelink");
    // Only the first item counts. It has the form "product/link", so inkOf() delivers the product
    // as the book name and the link as the ink name.
    const TCMS::InkInfo parts = link.empty() ? TCMS::InkInfo() : inkOf(link.front());
    // Kept in the strategy so that the returned pointers outlive this call; the next call on the
    // same strategy replaces them.
    strategy->linkTexts = {parts.inkName, parts.bookName};
    if (linkName)
        *linkName = strategy->linkTexts[0].c_str();
    if (product)
        *product = strategy->linkTexts[1].c_str();
    return link.empty() ? 0 : 1;
}

namespace {

// The counterpart of items(). An empty list erases the entry, so it must not be used for "custom",
// where an empty entry and a missing one mean different things.
void storeItems(TColTransf* strategy, const char* key, const std::vector<std::string>& list)
{
    std::string joined;
    for (const std::string& item : list)
        joined += (joined.empty() ? "" : ";") + item;
    if (joined.empty())
        strategy->settings.erase(key);
    else
        strategy->settings[key] = joined;
}

// Name rules may hold any text, the separators included.
std::string encodeField(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes have to be unsigned: with a signed char, those above 127 would be negative, count
    // as below 0x20 and index hex out of range.
    for (const unsigned char c : text) {
        // '%' itself is escaped so that decoding is unambiguous: "50%;A" becomes "50%25%3BA". A
        // slash stays as it is, since the records built from these fields are split at '>' and
        // ';'.
        if (c == '%' || c == ';' || c == '>' || c == '=' || c < 0x20) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// Reverses encodeField(). On false, out holds what was decoded up to the bad escape, so callers
// should use it only after a true result.
bool decodeField(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two more characters must follow the '%'. In "%3B" the last one is at i + 2 = 2, below
        // the size of 3; "%3" is refused.
        if (i + 2 >= text.size())
            return false;
        const std::string digits = text.substr(i + 1, 2);
        // Both digits are checked because strtol alone would also take a sign or a leading space,
        // as in "+1".
        if (!std::isxdigit(static_cast<unsigned char>(digits[0]))
            || !std::isxdigit(static_cast<unsigned char>(digits[1])))
            return false;
        out += char(std::strtol(digits.c_str(), nullptr, 16));
        i += 2;
    }
    return true;
}

// These names are stored unescaped, so characters that separate items or halves are refused. A
// slash is refused for books alone, because inkOf() cuts at the first one and leaves later ones in
// the ink name.
bool storableInkName(const char* name, bool isBook)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == ';' || *c == '>' || *c == '=' || *c == '\n' || *c == '\r' || (isBook && *c == '/'))
            return false;
    return true;
}

} // namespace

int TCMS_ColTransfAddInkMapping(TColTransf* strategy, const char* fromBook, const char* fromInk, const char* toBook,
                                const char* toInk)
{
    // Turns null into an empty string, because building a std::string from a null pointer is
    // undefined. It is needed here since the call text is put together before the names are
    // checked.
    const auto name = [](const char* text) { return std::string(text ? text : ""); };
    if (noStrategy(strategy)
        || enterCall("TCMS_ColTransfAddInkMapping",
                     name(fromBook) + "/" + name(fromInk) + ">" + name(toBook) + "/" + name(toInk), nullptr))
        return 1;
    // Null and empty names are refused for all four, so unlike extra inks a mapping needs a book
    // on both sides.
    if (!storableInkName(fromBook, true) || !storableInkName(fromInk, false) || !storableInkName(toBook, true)
        || !storableInkName(toInk, false)) {
        error_set("ink name not storable");
        return 1;
    }
    auto mappings = items(strategy, "mappings");
    // The mapping is appended without a search for an earlier one. Since TCMS_ColTransfMapInk
    // takes the first match, an older mapping of the same ink stays in force until it is removed.
    mappings.push_back(itemOf(fromBook, fromInk) + ">" + itemOf(toBook, toInk));
    storeItems(strategy, "mappings", mappings);
    return 0;
}

int TCMS_ColTransfGetNumberOfInkBookMapping(const TColTransf* strategy)
{
    return strategy ? int(items(strategy, "bookmappings").size()) : 0;
}

int TCMS_ColTransfGetInkBookMapping(const TColTransf* strategy, int index, std::string* sourceBook,
                                    std::string* targetBook, std::string* sourceStart, std::string* targetStart,
                                    std::string* sourceEnd, std::string* targetEnd)
{
    if (noStrategy(strategy))
        return 1;
    const auto mappings = items(strategy, "bookmappings");
    if (index < 0 || index >= int(mappings.size())) {
        error_set(("no ink book mapping " + std::to_string(index)).c_str());
        return 1;
    }
    // Split by hand because empty fields count: "A>B>>>>" has to give six fields, the last four
    // empty, whereas items() would drop them. Splitting comes before decoding, so an escaped '>'
    // inside a field is not taken for a separator.
    std::vector<std::string> fields(1);
    for (const char c : mappings[std::size_t(index)]) {
        if (c == '>')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // All six fields are decoded before the first output is written, so a damaged entry leaves the
    // caller's strings unchanged.
    std::string decoded[6];
    bool good = fields.size() == 6;
    for (std::size_t i = 0; good && i < 6; ++i)
        good = decodeField(fields[i], decoded[i]);
    if (!good) {
        error_set(("not an ink book mapping: " + mappings[std::size_t(index)]).c_str());
        return 1;
    }
    std::string* outs[] = {sourceBook, targetBook, sourceStart, targetStart, sourceEnd, targetEnd};
    for (int i = 0; i < 6; ++i)
        if (outs[i])
            *outs[i] = decoded[i];
    return 0;
}

int TCMS_ColTransfAddInkBookMapping(TColTransf* strategy, const char* sourceBook, const char* targetBook,
                                    const char* sourceStart, const char* targetStart, const char* sourceEnd,
                                    const char* targetEnd)
{
    if (noStrategy(strategy)
        || enterCall("TCMS_ColTransfAddInkBookMapping",
                     std::string(sourceBook ? sourceBook : "") + ">" + (targetBook ? targetBook : ""), nullptr))
        return 1;
    // Both books are required, while the four start and end texts may be null or empty, meaning
    // that this part of the ink name is not matched or is replaced by nothing.
    if (!sourceBook || !*sourceBook || !targetBook || !*targetBook) {
        error_set("ink book without a name");
        return 1;
    }
    std::string item;
    // The test for an empty item places the separators correctly because the source book, which
    // comes first, is known not to be empty. The field order is the one
    // TCMS_ColTransfGetInkBookMapping reads.
    for (const char* field : {sourceBook, targetBook, sourceStart, targetStart, sourceEnd, targetEnd})
        item += (item.empty() ? "" : ">") + encodeField(field ? field : "");
    auto mappings = items(strategy, "bookmappings");
    mappings.push_back(item);
    storeItems(strategy, "bookmappings", mappings);
    return 0;
}

int TCMS_ColTransfRemoveInkBookMapping(TColTransf* strategy, int index)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfRemoveInkBookMapping", std::to_string(index), nullptr))
        return 1;
    auto mappings = items(strategy, "bookmappings");
    if (index < 0 || index >= int(mappings.size())) {
        error_set(("no ink book mapping " + std::to_string(index)).c_str());
        return 1;
    }
    // Later entries move down by one. Their order matters, as TCMS_ColTransfMapInk uses the first
    // readable one for a book.
    mappings.erase(mappings.begin() + index);
    storeItems(strategy, "bookmappings", mappings);
    return 0;
}

namespace {

struct InkCurve
{
    std::string book, ink, curve;
};

// Reads the "book>ink>curve" records. Entries without exactly three fields or with a bad escape
// are left out, so indices count readable entries, and the next storeInkCurves() of this list
// drops the others from the settings.
std::vector<InkCurve> inkCurves(const TColTransf* strategy)
{
    std::vector<InkCurve> out;
    for (const std::string& item : items(strategy, "inkdgcs")) {
        // Empty fields are kept, so "Book>Ink>" is a valid record with an empty curve name.
        std::vector<std::string> fields(1);
        for (const char c : item) {
            if (c == '>')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        InkCurve entry;
        if (fields.size() == 3 && decodeField(fields[0], entry.book) && decodeField(fields[1], entry.ink)
            && decodeField(fields[2], entry.curve))
            out.push_back(entry);
    }
    return out;
}

void storeInkCurves(TColTransf* strategy, const std::vector<InkCurve>& entries)
{
    std::vector<std::string> list;
    // The fields are encoded one by one before joining, so names may contain '>' and ';'
    // themselves.
    for (const InkCurve& e : entries)
        list.push_back(encodeField(e.book) + ">" + encodeField(e.ink) + ">" + encodeField(e.curve));
    storeItems(strategy, "inkdgcs", list);
}

} // namespace

const char* TCMS_ColTransfGetDefaultDGCName(const TColTransf* strategy)
{
    // One buffer per thread: the returned text is valid until the next call on the same thread,
    // whichever strategy that call is for. The result is never null, and it is empty when no
    // default curve is set.
    thread_local std::string name;
    name.clear();
    if (strategy) {
        const auto it = strategy->settings.find("defaultdgc");
        if (it != strategy->settings.end())
            decodeField(it->second, name);
    }
    return name.c_str();
}

int TCMS_ColTransfSetDefaultDGC(TColTransf* strategy, const char* curveName)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfSetDefaultDGC", curveName ? curveName : "", nullptr))
        return 1;
    // A null or empty name removes the default curve.
    if (!curveName || !*curveName)
        strategy->settings.erase("defaultdgc");
    else
        strategy->settings["defaultdgc"] = encodeField(curveName);
    return 0;
}

int TCMS_ColTransfGetNumberOfInkBasedDGCs(const TColTransf* strategy)
{
    // Counts the records inkCurves() can read, so the indices below this count are the ones
    // TCMS_ColTransfGetInkBasedDGC accepts.
    return strategy ? int(inkCurves(strategy).size()) : 0;
}

int TCMS_ColTransfGetInkBasedDGC(const TColTransf* strategy, int index, char* bookName, char* inkName, char* curveName)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfGetInkBasedDGC", std::to_string(index), nullptr))
        return 1;
    const auto entries = inkCurves(strategy);
    if (index < 0 || index >= int(entries.size())) {
        error_set(("no ink-based curve " + std::to_string(index)).c_str());
        return 1;
    }
    const InkCurve& e = entries[std::size_t(index)];
    copyName(bookName, e.book);
    copyName(inkName, e.ink);
    // The curve buffer must hold 4096 bytes, not the 256 of the two names; longer text is cut to
    // fit.
    if (curveName)
        std::snprintf(curveName, 4096, "%s", e.curve.c_str());
    return 0;
}

int TCMS_ColTransfSetInkBasedDGC(TColTransf* strategy, const char* bookName, const char* inkName, const char* curveName)
{
    const std::string book = bookName ? bookName : "", ink = inkName ? inkName : "";
    if (noStrategy(strategy)
        || enterCall("TCMS_ColTransfSetInkBasedDGC", book + "/" + ink + ">" + (curveName ? curveName : ""), nullptr))
        return 1;
    if (ink.empty()) {
        error_set("ink without a name");
        return 1;
    }
    // Read, change and write back the whole list. Book and ink are compared exactly, and an ink
    // that already has an entry keeps its position and gets the new curve.
    auto entries = inkCurves(strategy);
    // A null curve name is stored as an empty one. The entry stays in the list; it is
    // TCMS_ColTransfClearInkBasedDGCs that removes entries, and it removes them all.
    const InkCurve entry{book, ink, curveName ? curveName : ""};
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const InkCurve& e) { return e.book == book && e.ink == ink; });
    if (it != entries.end())
        *it = entry;
    else
        entries.push_back(entry);
    storeInkCurves(strategy, entries);
    return 0;
}

int TCMS_ColTransfClearInkBasedDGCs(TColTransf* strategy)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfClearInkBasedDGCs", "", nullptr))
        return 1;
    strategy->settings.erase("inkdgcs");
    return 0;
}

void TCMS_ColTransfSetCMYKPolicy(TColTransf* strategy, TCMS::CmykPolicy first, TCMS::CmykPolicy second, double value)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfSetCMYKPolicy", std::to_string(second), nullptr))
        return;
    // The classic locale and the spaces between the values match how the text is taken apart
    // again: two policies, then the number with up to ten significant digits.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(10);
    text << first << ' ' << second << ' ' << value;
    strategy->settings["cmykpolicy"] = text.str();
}

namespace {

// The options each known spot-colour library offers, in the library's order.
const std::vector<const char*>* spotLibraryOptions(const char* library)
{
    // Static, because TCMS_ColTransfGetForPantoneOptions hands out a pointer to the vector's data,
    // which must stay valid after the call. A position in the vector is the index a caller
    // chooses.
    static const std::vector<const char*> coated = {"Destination Profile", "LAB VALUES", "PROCESS EQUIVALENTS"};
    static const std::vector<const char*> goe = {"Destination Profile", "LAB VALUES"};
    // Null becomes an empty name, which matches no library. The comparison is exact, case
    // included.
    const std::string name = library ? library : "";
    if (name == "pms1000c")
        return &coated;
    if (name == "goec")
        return &goe;
    return nullptr;
}

} // namespace

const char* const* TCMS_ColTransfGetForPantoneOptions(const TColTransf* strategy, int* count, const char* library)
{
    // A null strategy and an unknown library both give null with a count of 0, without an error
    // text.
    const auto* options = strategy ? spotLibraryOptions(library) : nullptr;
    if (count)
        *count = options ? int(options->size()) : 0;
    return options ? options->data() : nullptr;
}

int TCMS_ColTransfGetForPantoneGUI(const TColTransf* strategy, const char* library)
{
    if (noStrategy(strategy) || !library)
        return -1;
    // One setting per library, with the library name as part of the key. Without a choice the
    // result is 0, the first option; -1 is kept for a missing strategy or library name.
    const auto it = strategy->settings.find(std::string("spotlibrary ") + library);
    return it == strategy->settings.end() ? 0 : std::atoi(it->second.c_str());
}

void TCMS_ColTransfSetForPantone(TColTransf* strategy, int index, const char* library)
{
    // The library is looked up before enterCall and before storing, so a name without an option
    // list leaves no entry in the settings.
    if (noStrategy(strategy) || !library || !spotLibraryOptions(library)
        || enterCall("TCMS_ColTransfSetForPantone", std::string(library) + " " + std::to_string(index), nullptr))
        return;
    strategy->settings[std::string("spotlibrary ") + library] = std::to_string(index);
}

int TCMS_ColTransfGetUseStabilizeColorBuilds(const TColTransf* strategy)
{
    if (!strategy)
        return 0;
    const auto it = strategy->settings.find("stabilize");
    // On means the exact text "1"; the setter writes "1" for any non-zero value.
    return it != strategy->settings.end() && it->second == "1" ? 1 : 0;
}

int TCMS_ColTransfSetUseStabilizeColorBuilds(TColTransf* strategy, int on)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfSetUseStabilizeColorBuilds", std::to_string(on), nullptr))
        return 1;
    strategy->settings["stabilize"] = on ? "1" : "0";
    return 0;
}

namespace TCMS {
// The block behind the void pointers of the TCMS_StabilizePar functions. Its initial values are
// what a strategy without stored parameters reports: the limit off, 2 inks and the value 0.
struct StabilizePar
{
    bool maxEnabled = false;
    int maxNrInks = 2;
    double value = 0.0;
    std::vector<DropForceRule> dropForce;
    std::vector<AvoidCombinationRule> avoid;
    // Both rule lists are compared element by element and in order. The five-argument std::equal
    // also takes lists of different length as unequal, and percentages are compared exactly,
    // without a tolerance.
    bool operator==(const StabilizePar& o) const
    {
        const auto sameDropForce = [](const DropForceRule& a, const DropForceRule& b) {
            return a.inkKind == b.inkKind && a.ink.ink == b.ink.ink && a.drop == b.drop
                   && a.dropPercentage == b.dropPercentage && a.forceSolid == b.forceSolid
                   && a.forceSolidPercentage == b.forceSolidPercentage;
        };
        const auto sameAvoid = [](const AvoidCombinationRule& a, const AvoidCombinationRule& b) {
            return a.ink1.ink == b.ink1.ink && a.ink2.ink == b.ink2.ink && a.enabled == b.enabled
                   && a.fromPercentage == b.fromPercentage && a.toPercentage == b.toPercentage;
        };
        return maxEnabled == o.maxEnabled && maxNrInks == o.maxNrInks && value == o.value
               && std::equal(dropForce.begin(), dropForce.end(), o.dropForce.begin(), o.dropForce.end(), sameDropForce)
               && std::equal(avoid.begin(), avoid.end(), o.avoid.begin(), o.avoid.end(), sameAvoid);
    }
};
// A change to either record that alters its size stops the build here.
static_assert(sizeof(DropForceRule) == 40, "the rule records are exchanged in vectors");
static_assert(sizeof(AvoidCombinationRule) == 32, "the rule records are exchanged in vectors");
} // namespace TCMS

namespace {

// Rules written before "stabilizeinknumbering" number their inks as the
// library's first ink-set inks did: 4 orange, 5 green, 6 violet.
int inkOfFirstNumbering(int ink)
{
    // The first four inks are the same in both numberings; 4, 5 and 6 become 5, 6 and 8, and
    // anything else becomes -1. It must be applied once per stored value: a second pass would turn
    // 4 first into 5 and then into 6.
    switch (ink) {
    case 4: return 5;
    case 5: return 6;
    case 6: return 8;
    default: return ink >= 0 && ink < 4 ? ink : -1;
    }
}

} // namespace

void* TCMS_ColTransfGetStabilizePar(const TColTransf* strategy)
{
    if (noStrategy(strategy))
        return nullptr;
    // A new block is built from the settings on each call. Changes made to it reach the strategy's
    // settings only through TCMS_ColTransfSetStabilizePar.
    auto block = std::make_shared<TCMS::StabilizePar>();
    const auto it = strategy->settings.find("stabilizepar");
    if (it != strategy->settings.end()) {
        std::istringstream in(it->second);
        in.imbue(std::locale::classic());
        const auto numbering = strategy->settings.find("stabilizeinknumbering");
        // A missing marker means the first numbering, as does a number below 2. The lambda below
        // converts inks in that case and passes them through otherwise.
        const bool firstInks = numbering == strategy->settings.end() || std::atoi(numbering->second.c_str()) < 2;
        const auto ink = [firstInks](int stored) { return firstInks ? inkOfFirstNumbering(stored) : stored; };
        int enabled = 0;
        in >> enabled >> block->maxNrInks >> block->value;
        block->maxEnabled = enabled != 0;
        // Rules follow as counted records; an older value without them, or a
        // damaged one, leaves the lists with what was read in full.
        std::size_t count = 0;
        if (in >> count)
            for (std::size_t i = 0; i < count && i < 1000; ++i) {
                TCMS::DropForceRule rule;
                int drop = 0;
                int force = 0;
                // A record that cannot be read whole is dropped. The stream then stays in its
                // failed state, so reading the next count fails as well and the avoid list remains
                // empty.
                if (!(in >> rule.inkKind >> rule.ink.ink >> drop >> rule.dropPercentage >> force
                      >> rule.forceSolidPercentage))
                    break;
                rule.drop = drop != 0;
                rule.forceSolid = force != 0;
                // Kind 0 names an ink-set ink; the other kinds keep their own values.
                if (rule.inkKind == 0)
                    rule.ink.ink = ink(rule.ink.ink);
                block->dropForce.push_back(rule);
            }
        count = 0;
        if (in >> count)
            for (std::size_t i = 0; i < count && i < 1000; ++i) {
                TCMS::AvoidCombinationRule rule;
                int enabledRule = 0;
                if (!(in >> rule.ink1.ink >> rule.ink2.ink >> enabledRule >> rule.fromPercentage >> rule.toPercentage))
                    break;
                rule.enabled = enabledRule != 0;
                // Both inks of a combination are ink-set inks, so they are converted without
                // looking at a kind.
                rule.ink1.ink = ink(rule.ink1.ink);
                rule.ink2.ink = ink(rule.ink2.ink);
                block->avoid.push_back(rule);
            }
    }
    // The strategy shares ownership and keeps the block alive until the next call replaces it. The
    // caller must not pass the pointer to TCMS_StabilizeParKill; TCMS_StabilizeParCopy makes a
    // block of the caller's own.
    strategy->stabilizePar = block;
    return block.get();
}

int TCMS_ColTransfSetStabilizePar(TColTransf* strategy, const void* par)
{
    if (noStrategy(strategy) || enterCall("TCMS_ColTransfSetStabilizePar", "", nullptr))
        return 1;
    if (!par) {
        error_set("no stabilise parameters");
        return 1;
    }
    const auto* block = static_cast<const TCMS::StabilizePar*>(par);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(10);
    // The text is a flat row of numbers with a count before each list, in the order the getter
    // reads. "1 3 0 1 0 5 1 3 1 97 0" means: on, 3 inks, value 0; one drop/force rule for kind 0,
    // ink 5, drop at 3, force at 97; no combinations.
    out << (block->maxEnabled ? 1 : 0) << ' ' << block->maxNrInks << ' ' << block->value;
    out << ' ' << block->dropForce.size();
    for (const TCMS::DropForceRule& rule : block->dropForce)
        out << ' ' << rule.inkKind << ' ' << rule.ink.ink << ' ' << (rule.drop ? 1 : 0) << ' ' << rule.dropPercentage
            << ' ' << (rule.forceSolid ? 1 : 0) << ' ' << rule.forceSolidPercentage;
    out << ' ' << block->avoid.size();
    for (const TCMS::AvoidCombinationRule& rule : block->avoid)
        out << ' ' << rule.ink1.ink << ' ' << rule.ink2.ink << ' ' << (rule.enabled ? 1 : 0) << ' '
            << rule.fromPercentage << ' ' << rule.toPercentage;
    strategy->settings["stabilizepar"] = out.str();
    // Has to be written together with the rules. Without it, the next read would take the inks for
    // the first numbering and turn a stored 5 into 6.
    strategy->settings["stabilizeinknumbering"] = "2";
    return 0;
}

void* TCMS_StabilizeParCopy(const void* par)
{
    // A deep copy that belongs to the caller and is released with TCMS_StabilizeParKill. Null
    // gives null.
    return par ? new TCMS::StabilizePar(*static_cast<const TCMS::StabilizePar*>(par)) : nullptr;
}

int TCMS_StabilizeParKill(void* par)
{
    // The cast back to the real type is required, since deleting through a void pointer is
    // undefined. Null is accepted.
    delete static_cast<TCMS::StabilizePar*>(par);
    return 0;
}

bool TCMS_StabilizeParEqual(const void* a, const void* b)
{
    // Two null pointers are equal, and null differs from any block.
    if (!a || !b)
        return a == b;
    return *static_cast<const TCMS::StabilizePar*>(a) == *static_cast<const TCMS::StabilizePar*>(b);
}

int TCMS_StabilizeParGetMaxNrInks(const void* par, bool* enabled, int* maxNrInks, double* value)
{
    if (!par)
        return 1;
    const auto* block = static_cast<const TCMS::StabilizePar*>(par);
    // Each output is optional; null skips it.
    if (enabled)
        *enabled = block->maxEnabled;
    if (maxNrInks)
        *maxNrInks = block->maxNrInks;
    if (value)
        *value = block->value;
    return 0;
}

int TCMS_StabilizeParSetMaxNrInks(void* par, bool enabled, int maxNrInks, double value)
{
    if (!par)
        return 1;
    auto* block = static_cast<TCMS::StabilizePar*>(par);
    // The three values are stored as given, without a range check, and all at once.
    block->maxEnabled = enabled;
    block->maxNrInks = maxNrInks;
    block->value = value;
    return 0;
}

namespace {
// Both ends are included. NaN fails, because its comparisons are false.
bool isPercentage(double value) { return value >= 0.0 && value <= 100.0; }

bool sameDropForceInk(const TCMS::DropForceRule& a, const TCMS::DropForceRule& b)
{
    // Rules of kind 1 are the same whatever ink they carry, so a list can hold one of them. Rules
    // of other kinds are the same when kind and ink both agree.
    return a.inkKind == b.inkKind && (a.inkKind == 1 || a.ink.ink == b.ink.ink);
}

bool samePair(const TCMS::AvoidCombinationRule& rule, int a, int b)
{
    // The order of the two inks does not matter: a rule for 1 and 3 also covers 3 and 1.
    return (rule.ink1.ink == a && rule.ink2.ink == b) || (rule.ink1.ink == b && rule.ink2.ink == a);
}
} // namespace

int TCMS_StabilizeParGetDropForceRules(const void* par, std::vector<TCMS::DropForceRule>& rules)
{
    if (!par)
        return 1;
    rules = static_cast<const TCMS::StabilizePar*>(par)->dropForce;
    return 0;
}

int TCMS_StabilizeParSetDropForceRules(void* par, const std::vector<TCMS::DropForceRule>& rules)
{
    // The list is replaced as a whole after it has passed the check; otherwise the old one stays.
    // All failures return 1, so a caller who needs the reason has to call the validation itself.
    if (!par || TCMS_StabilizeParValidateDropForceRules(par, rules) != 0)
        return 1;
    static_cast<TCMS::StabilizePar*>(par)->dropForce = rules;
    return 0;
}

int TCMS_StabilizeParValidateDropForceRules(const void* par, const std::vector<TCMS::DropForceRule>& rules)
{
    if (!par)
        return 1;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TCMS::DropForceRule& rule = rules[i];
        // The codes are 1 for no block, 2 for an unknown kind or a percentage outside 0 to 100,
        // and 3 for a second rule for the same ink. The first problem in list order decides.
        if ((rule.inkKind != 0 && rule.inkKind != 1) || !isPercentage(rule.dropPercentage)
            || !isPercentage(rule.forceSolidPercentage))
            return 2;
        // Comparing with the earlier rules is enough to meet each pair once, so a duplicate is
        // found at its second occurrence.
        for (std::size_t j = 0; j < i; ++j)
            if (sameDropForceInk(rules[j], rule))
                return 3;
    }
    return 0;
}

int TCMS_StabilizeParSuggestNewDropForceRule(const void* par, int inkSet, TCMS::DropForceRule& rule,
                                             const std::vector<TCMS::DropForceRule>& existing)
{
    if (!par)
        return 1;
    TCMS::DropForceRule candidate;
    candidate.drop = true;
    candidate.dropPercentage = 3.0;
    candidate.forceSolid = true;
    candidate.forceSolidPercentage = 97.0;
    // The candidate is tested against the list passed in, not against the rules in the block, so a
    // caller can include rules that have not been set yet.
    const auto taken = [&existing](const TCMS::DropForceRule& c) {
        return std::any_of(existing.begin(), existing.end(),
                           [&c](const TCMS::DropForceRule& e) { return sameDropForceInk(e, c); });
    };
    // The inks of the set are offered first, in the set's order. The rule of kind 1 comes last,
    // once all of them have a rule; if it is taken too, the result is 2 and rule stays unchanged.
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(inkSet)) {
        candidate.inkKind = 0;
        candidate.ink = ink;
        if (!taken(candidate)) {
            rule = candidate;
            return 0;
        }
    }
    candidate.inkKind = 1;
    candidate.ink = TCMS::InkSetInk{9};
    if (taken(candidate))
        return 2;
    rule = candidate;
    return 0;
}

int TCMS_StabilizeParGetAvoidCombinationRules(const void* par, std::vector<TCMS::AvoidCombinationRule>& rules)
{
    if (!par)
        return 1;
    rules = static_cast<const TCMS::StabilizePar*>(par)->avoid;
    return 0;
}

int TCMS_StabilizeParSetAvoidCombinationRules(void* par, const std::vector<TCMS::AvoidCombinationRule>& rules)
{
    // Works like the setter for drop/force rules: a list that fails the check leaves the stored
    // one as it was, and the result is 1 whatever the reason.
    if (!par || TCMS_StabilizeParValidateAvoidCombinationRules(par, rules) != 0)
        return 1;
    static_cast<TCMS::StabilizePar*>(par)->avoid = rules;
    return 0;
}

int TCMS_StabilizeParValidateAvoidCombinationRules(const void* par,
                                                   const std::vector<TCMS::AvoidCombinationRule>& rules)
{
    if (!par)
        return 1;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const TCMS::AvoidCombinationRule& rule = rules[i];
        // Code 2 covers an ink combined with itself and percentages outside 0 to 100; code 3 below
        // is a repeated pair, in either order. The two percentages are not compared with each
        // other.
        if (rule.ink1.ink == rule.ink2.ink || !isPercentage(rule.fromPercentage) || !isPercentage(rule.toPercentage))
            return 2;
        for (std::size_t j = 0; j < i; ++j)
            if (samePair(rules[j], rule.ink1.ink, rule.ink2.ink))
                return 3;
    }
    return 0;
}

int TCMS_StabilizeParSuggestNewAvoidCombinationRule(const void* par, int inkSet, TCMS::AvoidCombinationRule& rule,
                                                    const std::vector<TCMS::AvoidCombinationRule>& existing)
{
    if (!par)
        return 1;
    const std::vector<TCMS::InkSetInk> inks = TIDB_GetInkSetInksInInkSet(inkSet);
    // Starting j at i + 1 visits each pair of positions once. For inks A, B and C the order is
    // A-B, A-C, B-C, and the first pair without a rule is suggested, with the range 10 to 90.
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            const int a = inks[i].ink;
            const int b = inks[j].ink;
            if (std::none_of(existing.begin(), existing.end(),
                             [a, b](const TCMS::AvoidCombinationRule& e) { return samePair(e, a, b); })) {
                rule = TCMS::AvoidCombinationRule();
                rule.ink1 = inks[i];
                rule.ink2 = inks[j];
                rule.fromPercentage = 10.0;
                rule.toPercentage = 90.0;
                return 0;
            }
        }
    // Reached when all pairs have a rule or the set has fewer than two inks; rule is then
    // unchanged.
    return 2;
}
