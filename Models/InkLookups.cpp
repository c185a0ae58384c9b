// Ink look-ups across the ink books and the colour inks made from charts,
// measurements and Lab values.
#include "Models/InkLookups.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"

#include "AppServices/LogStreams.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueChartShared/ChartInks.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Preferences/GeneralPreferences.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The maker's common books, searched after the caller's preferred one.
const char* const kFixedBooks[] = {"pms1000c", "pms1000m", "pms1000u", "goec",    "goeu",          "pmetc",     "ppasc",
                                   "ppasu",    "toyo94",   "designer", "process", "ZazuzirOdavez", "visualizer"};

const char kPantonePrefix[] = "PANTONE ";
// sizeof counts the terminating zero as well: 9 bytes less 1 gives the 8 characters of the prefix,
// its space included.
constexpr std::size_t kPantonePrefixLength = sizeof kPantonePrefix - 1;

// Null when there is no root database, no book collection in it or no such book. The search by
// name ignores case.
InkBookModelPtr collectionBook(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root && root->inkBooks() ? root->inkBooks()->findInkBook(name) : InkBookModelPtr();
}

// Tries the display name, the ink name and the short name as they stand, and for Pantone books
// also the display name without its prefix and the ink name without its paper code. A display name
// that is nothing but the prefix is not cut.
bool matchesInk(const std::string& wanted, const InkModelPtr& ink, bool pantone, bool prefix)
{
    const std::string display = ink->name();
    const std::string inkName = ink->inkName();
    if (inkNamesMatch(wanted, display, prefix) || inkNamesMatch(wanted, inkName, prefix)
        || inkNamesMatch(wanted, ink->shortName(), prefix))
        return true;
    if (!pantone)
        return false;
    // Spot books name their inks "PANTONE <name>" and append a one-letter
    // paper code the caller may leave out.
    if (display.size() > kPantonePrefixLength && strncmp_ci(display.c_str(), kPantonePrefix, kPantonePrefixLength) == 0
        && inkNamesMatch(wanted, display.substr(kPantonePrefixLength), prefix))
        return true;
    // For "185 C" the size is 5 and the character at index 3 is a space, so "185" is compared. The
    // size test comes first because the unsigned index would wrap round for shorter names.
    return inkName.size() >= 2 && inkName[inkName.size() - 2] == ' '
           && inkNamesMatch(wanted, inkName.substr(0, inkName.size() - 2), prefix);
}

// The values are taken as a copy because they are inverted in place: 0.25 is passed to the library
// as 0.75, while the caller's data stays unchanged.
InkModelPtr colourInkOfKind(const char* kind, std::vector<double> values, double density, const std::string& name)
{
    for (double& v : values)
        v = 1.0 - v;
    const char* libraryName = nullptr;
    TInk* tink = TIDB_GetColorInk(colorLibrary(), kind, values.data(), density, name.c_str(), &libraryName);
    return tink ? inkModelFromHandle(tink, name) : InkModelPtr();
}

} // namespace

bool inkNamesMatch(const std::string& wanted, const std::string& candidate, bool prefix)
{
    // With prefix set, "Warm" matches "Warm Red", but "Warm Red" does not match "Warm": a wanted
    // name that is as long as the candidate or longer must equal it in full.
    if (prefix && wanted.size() < candidate.size())
        return strncmp_ci(candidate.c_str(), wanted.c_str(), wanted.size()) == 0;
    return strcmp_ci(wanted.c_str(), candidate.c_str()) == 0;
}

// The preferred book comes first, then the fixed books, then the rest of the collection in its own
// order. Names are listed whether or not such a book exists; findInkInBook gives null for a
// missing one. Duplicates are told by exact spelling, so a book spelled in another case may be
// searched twice, which does not change the result.
std::vector<std::string> inkSearchBookOrder(const std::optional<std::string>& preferredBook)
{
    std::vector<std::string> order;
    if (preferredBook)
        order.push_back(*preferredBook);
    for (const char* book : kFixedBooks)
        if (!preferredBook || *preferredBook != book)
            order.emplace_back(book);
    const auto& root = colorObjectDatabaseModel();
    if (root && root->inkBooks()) {
        const int n = root->inkBooks()->numInkBooks();
        for (int i = 0; i < n; ++i) {
            const InkBookModelPtr book = root->inkBooks()->inkBook(i);
            if (book && std::find(order.begin(), order.end(), book->bookName()) == order.end())
                order.push_back(book->bookName());
        }
    }
    return order;
}

InkModelPtr findInkInBook(const std::string& bookName, const std::string& inkName, const InkSkipPredicate& skip,
                          bool prefix)
{
    const bool pantone = TIDB_BookIsPantoneBook(bookName.c_str()) != 0;
    const InkBookModelPtr book = collectionBook(bookName);
    if (!book)
        return InkModelPtr();
    for (const InkModelPtr& ink : book->inks()) {
        // An empty predicate skips nothing. The first ink in book order that matches is taken.
        if (!ink || (skip && skip(ink)))
            continue;
        if (matchesInk(inkName, ink, pantone, prefix))
            return ink;
    }
    return InkModelPtr();
}

InkModelPtr findInkInAllBooks(const std::string& inkName, const InkSkipPredicate& skip,
                              const std::optional<std::string>& preferredBook)
{
    const std::vector<std::string> order = inkSearchBookOrder(preferredBook);
    // The whole order is searched for full names before prefixes are allowed. An ink "Red" in the
    // last book therefore wins over "Red 032" in the preferred one when "Red" is wanted.
    for (bool prefix : {false, true})
        for (const std::string& book : order)
            if (InkModelPtr found = findInkInBook(book, inkName, skip, prefix))
                return found;
    return InkModelPtr();
}

InkModelList inksOfChartFile(const std::string& path)
{
    return inksOfChartFile(path, GeneralPreferences::instance()->preferredInkBook());
}

InkModelList inksOfChartFile(const std::string& path, const std::string& preferredBook)
{
    const VEDEvive::FileInkColorConversionOptions options;
    int error = 0;
    const std::vector<VEDEvive::FileInkInfo> infos = TCMS_ChartFileGetInkInfo(path.c_str(), &error, options);
    if (error != 0) {
        // The box the user sees says only that the job could not be read.
        const char* why = error_get();
        // The library's reason goes to the log alone; the exception carries a general text.
        logErrorStream() << "Error retrieving inks from " << path << ": "
                         << (why && *why ? why : "the chart library gave no reason") << '\n';
        throw std::runtime_error("error retrieving ink info");
    }
    InkModelList inks;
    // Every entry of the chart yields one element, in the chart's order, so positions in the
    // result correspond to those in the file.
    for (const auto& info : infos)
        inks.push_back(inkFromFileInkInfo(info, preferredBook));
    return inks;
}

InkModelPtr inkFromFileInkInfo(const VEDEvive::FileInkInfo& info)
{
    return inkFromFileInkInfo(info, GeneralPreferences::instance()->preferredInkBook());
}

InkModelPtr inkFromFileInkInfo(const VEDEvive::FileInkInfo& info, const std::string& preferredBook)
{
    if (!info.ink.IsEmpty())
        if (InkModelPtr found = findInk(info.ink.bookName, info.ink.inkName))
            return found;
    if (InkModelPtr found = findInk("process", info.name))
        return found;
    if (InkModelPtr found = findInk("ZazuzirOdavez", info.name))
        return found;

    char book[256] = {}, inkName[256] = {};
    // Zero means that the name was translated and both buffers are filled.
    if (TIDB_PSNameToKVNameOfInk(colorLibrary(), info.name.c_str(), book, inkName) == 0) {
        if (InkModelPtr ink = findInk(book, inkName)) {
            // The book is the one the found ink reports. If it is write protected or not in the
            // collection, the preferred book is not consulted and the found ink is returned.
            const InkBookModelPtr inBook = collectionBook(ink->bookName());
            if (inBook && !inBook->isWriteProtected()) {
                // An ink the user keeps in an own book: the preferred book's
                // ink of that name wins.
                if (InkModelPtr preferred = findInk(preferredBook, inkName))
                    return preferred;
            }
            return ink;
        }
    }

    // The first kind of measured values the chart holds makes the ink.
    static const struct
    {
        int kind;
        const char* libraryKind;
    } kMeasuredKinds[] = {{0, "crom_offs"}, {1, "calibrator"}, {2, "lab"}};
    // The order of the table is the order of preference; the numbers are the keys of info.values.
    for (const auto& k : kMeasuredKinds) {
        const auto values = info.values.find(k.kind);
        if (values == info.values.end())
            continue;
        if (InkModelPtr made = colourInkOfKind(k.libraryKind, values->second, info.density, info.name))
            return made;
        break;
    }
    // The ink stays in the list under the name the chart gives it, although no book or measurement
    // supplied it.
    return missingInkModel("<unknown>", info.name);
}

// Returns the library's handle, or null if it made no ink. outName may be null, and it keeps its
// old content when the library reports no name.
TInk* colorInkFromMeasurement(const TOneMeasurement& measurement, const std::string& name, std::string* outName)
{
    const char* libraryName = nullptr;
    TInk* tink = nullptr;
    if (const double* spectrum = measurement.GetSpectralData()) {
        tink = TIDB_GetColorInk(colorLibrary(), "spec", spectrum, 0.0, name.c_str(), &libraryName);
    } else {
        const int illuminant = TCMS_GetDefaultIlluminant(colorLibrary());
        const int observer = TCMS_GetDefaultObserver(colorLibrary());
        double white[3];
        // The white point must belong to the same illuminant and observer that GetLab is given
        // below, or the Lab values would refer to another white.
        TIlluminantAndObserver(illuminant, observer, 36).GetXYZWhite(white);
        double lab[3];
        measurement.GetLab(illuminant, observer, white, lab);
        tink = TIDB_GetColorInk(colorLibrary(), "lab", lab, 0.0, name.c_str(), &libraryName);
        // Still an ink of one measurement, which can be measured again; the
        // reading just brought no spectrum.
        if (tink)
            tink->definition = TInkSingleMeasurement;
    }
    if (outName && libraryName)
        *outName = libraryName;
    return tink;
}

InkModelPtr inkModelFromMeasurement(const TOneMeasurement& measurement, const std::string& name)
{
    std::string libraryName;
    TInk* tink = colorInkFromMeasurement(measurement, name, &libraryName);
    // The model bears the name the library reported, which can differ from the one asked for.
    return inkModelFromHandle(tink, libraryName);
}

InkModelPtr labInkModel(const double lab[3], const std::string& name)
{
    const char* libraryName = nullptr;
    TInk* tink = TIDB_GetColorInk(colorLibrary(), "lab", lab, 0.0, name.c_str(), &libraryName);
    // A std::string cannot be made from a null pointer, so a missing library name becomes an empty
    // text.
    return inkModelFromHandle(tink, libraryName ? libraryName : "");
}

InkModelList inksOfInkSet(int inkSet)
{
    InkModelList inks;
    // -1 stands for no ink set and gives an empty list.
    if (inkSet == -1)
        return inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(inkSet))
        inks.push_back(
            findOrCreateInkModel(TIDB_GetInkBookFromInkSetInk(ink), TIDB_GetInkNameFromInkSetInk(ink), false));
    return inks;
}

int inkSetNumberOfInks(const InkModelList& inks, bool standardize)
{
    std::vector<std::string> books, names;
    for (const auto& ink : inks) {
        // A null ink adds empty texts instead of being left out, so the count and the positions
        // still agree with the list passed in.
        books.push_back(ink ? ink->bookName() : std::string());
        names.push_back(ink ? ink->inkName() : std::string());
    }
    // The pointers are collected in a second pass, when both string vectors have their final size.
    // Taken during the first pass, they could dangle once a growing vector moved its strings.
    std::vector<const char*> bookTexts, nameTexts;
    for (std::size_t i = 0; i < books.size(); ++i) {
        bookTexts.push_back(books[i].c_str());
        nameTexts.push_back(names[i].c_str());
    }
    const int set = TIDB_GetInkSetNumber(colorLibrary(), int(inks.size()), bookTexts.data(), nameTexts.data(), true);
    return standardize ? TIDB_StandardizeInkSetNumber(set) : set;
}

std::vector<TCMS::InkSetInk> inkSetInksOfInks(const InkModelList& inks)
{
    std::vector<TInk*> handles;
    // Null inks keep their place as null handles, so the positions match those of the list.
    for (const auto& ink : inks)
        handles.push_back(ink ? ink->tinkHandle() : nullptr);
    return TIDB_GetInkSetInks(colorLibrary(), handles);
}

std::string bookOfInkKey(const Keywords::ObjectKey& key)
{
    const auto& path = key.objectPathRef();
    // An ink's key has exactly two path elements, the book and then the ink. A path of another
    // length gives an empty name.
    return path.size() == 2 ? path.front() : std::string();
}

std::string inkOfInkKey(const Keywords::ObjectKey& key) { return key.name(); }
