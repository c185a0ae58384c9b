// Ink books of a colour-settings database. A book file:
//   type=1            1 the maker's book, 2 a live book
//   protected=1       refuses changes
//   guiname=...       name the views show (the stored name otherwise)
//   pages=1 rows=4 columns=2
//   ink=<page> <row> <column>|<name>|<definition>|<short name>|<L a b>[|<shown name>]
// Definitions: lab, rgb, single, solidsubstrate, live, profiled.
#include "Imported/HueCoreShared/InkBooks.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

const char* const kDefinitions[] = {"lab", "rgb", "single", "solidsubstrate", "live", "profiled"};

struct BookInk
{
    int page = 0, row = 0, column = 0;
    std::string name, definition, shortName, shownName;
    double lab[3] = {0, 0, 0};
};

struct Book
{
    std::string stored; // the name as stored, empty when there is no such book
    fs::path file;
    Sidecar settings; // every line except the inks
    std::vector<BookInk> inks;
    int number(const char* key) const
    {
        auto it = settings.find(key);
        return it == settings.end() ? 0 : std::atoi(it->second.c_str());
    }
};

fs::path booksFolder(const TCMSLibraryPtr& library) { return fs::path(library->cmsFolder) / "inkbooks"; }

bool parseInk(const std::string& text, BookInk& ink)
{
    std::vector<std::string> fields;
    std::stringstream in(text);
    std::string f;
    while (std::getline(in, f, '|'))
        fields.push_back(f);
    if (fields.size() != 5 && fields.size() != 6)
        return false;
    if (fields.size() == 6)
        ink.shownName = fields[5];
    std::istringstream position(fields[0]), lab(fields[4]);
    if (!(position >> ink.page >> ink.row >> ink.column) || !(lab >> ink.lab[0] >> ink.lab[1] >> ink.lab[2]))
        return false;
    ink.name = fields[1];
    ink.definition = fields[2];
    ink.shortName = fields[3];
    return !ink.name.empty();
}

// The book of that name; an empty stored name and the reason in error_get()
// when there is none.
Book loadBook(const TCMSLibraryPtr& library, const char* name)
{
    Book book;
    if (!validLibrary(library) || !name)
        return book;
    book.stored = findEntry(booksFolder(library), name, ".ini");
    if (book.stored.empty()) {
        error_set((std::string("ink book not found: ") + name).c_str());
        return book;
    }
    book.file = booksFolder(library) / (encodeName(book.stored) + ".ini");
    std::ifstream in(book.file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ink=", 0) == 0) {
            BookInk ink;
            if (parseInk(line.substr(4), ink))
                book.inks.push_back(ink);
            continue;
        }
        auto eq = line.find('=');
        if (eq != std::string::npos)
            book.settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return book;
}

bool saveBook(const Book& book)
{
    std::ostringstream out;
    out << sidecarText(book.settings);
    for (const BookInk& i : book.inks)
        out << "ink=" << i.page << ' ' << i.row << ' ' << i.column << '|' << i.name << '|' << i.definition << '|'
            << i.shortName << '|' << i.lab[0] << ' ' << i.lab[1] << ' ' << i.lab[2]
            << (i.shownName.empty() ? "" : "|" + i.shownName) << '\n';
    if (!writeFileAtomically(book.file.string(), out.str())) {
        error_set(("could not write ink book: " + book.stored + ": " + std::strerror(errno)).c_str());
        return false;
    }
    return true;
}

bool changeable(const Book& book)
{
    if (book.stored.empty())
        return false;
    if (truthy(book.settings, "protected", false)) {
        error_set(("ink book is write protected: " + book.stored).c_str());
        return false;
    }
    return true;
}

BookInk* findInk(Book& book, const char* name)
{
    for (BookInk& i : book.inks)
        if (name && strcmp_ci(i.name.c_str(), name) == 0)
            return &i;
    return nullptr;
}

int definitionNumber(const std::string& text)
{
    for (int i = 0; i < 6; ++i)
        if (text == kDefinitions[i])
            return i;
    return -1;
}

void copyText(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

} // namespace

std::vector<std::string> TIDB_GetBookNames(const TCMSLibraryPtr& library)
{
    std::vector<std::string> names;
    if (!validLibrary(library))
        return names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(booksFolder(library), ec))
        if (e.path().extension() == ".ini")
            names.push_back(decodeName(e.path().stem().string()));
    std::sort(names.begin(), names.end());
    return names;
}

const char* TIDB_ListAllBooks(const TCMSLibraryPtr& library, int* cursor)
{
    return nameAtCursor(TIDB_GetBookNames(library), cursor);
}

int TIDB_BookExists(const TCMSLibraryPtr& library, const char* book)
{
    return loadBook(library, book).stored.empty() ? 0 : 1;
}

int TIDB_GetTypeOfBook(const TCMSLibraryPtr& library, const char* book)
{
    Book b = loadBook(library, book);
    return b.stored.empty() ? TCMS::NoInkBook : b.number("type");
}

int TIDB_BookIsWriteProtected(const TCMSLibraryPtr& library, const char* book)
{
    Book b = loadBook(library, book);
    return b.stored.empty() || truthy(b.settings, "protected", false) ? 1 : 0;
}

int TIDB_GetNrOfPagesInBook(const TCMSLibraryPtr& library, const char* book)
{
    Book b = loadBook(library, book);
    return b.stored.empty() ? -1 : b.number("pages");
}

int TIDB_GetNrOfRowsInBook(const TCMSLibraryPtr& library, const char* book)
{
    Book b = loadBook(library, book);
    return b.stored.empty() ? -1 : b.number("rows");
}

int TIDB_GetNrOfColumnsInBook(const TCMSLibraryPtr& library, const char* book)
{
    Book b = loadBook(library, book);
    return b.stored.empty() ? -1 : b.number("columns");
}

std::string TIDB_GetInkNameAtPos(const TCMSLibraryPtr& library, const char* book, int page, int row, int column)
{
    for (const BookInk& i : loadBook(library, book).inks)
        if (i.page == page && i.row == row && i.column == column)
            return i.name;
    return {};
}

TInk* TIDB_GetInk(const TCMSLibraryPtr& library, const char* book, const char* ink)
{
    Book b = loadBook(library, book);
    BookInk* found = b.stored.empty() ? nullptr : findInk(b, ink);
    if (!found) {
        if (!b.stored.empty())
            error_set((std::string("ink not found: ") + (ink ? ink : "")).c_str());
        return nullptr;
    }
    TInk* handle = new TInk{};
    copyText(handle->group, sizeof handle->group, b.stored);
    copyText(handle->name, sizeof handle->name, found->name);
    copyText(handle->shortName, sizeof handle->shortName, found->shortName);
    std::copy(found->lab, found->lab + 3, handle->lab);
    handle->definition = definitionNumber(found->definition);
    handle->database = library->cmsFolder;
    return handle;
}

int TIDB_GetPositionOfInk(const TCMSLibraryPtr& library, const char* book, int* page, int* column, int* row,
                          const char* ink)
{
    Book b = loadBook(library, book);
    const BookInk* found = b.stored.empty() ? nullptr : findInk(b, ink);
    if (!found) {
        error_set((std::string("ink not in book: ") + (ink ? ink : "")).c_str());
        return 1;
    }
    if (page)
        *page = found->page;
    if (row)
        *row = found->row;
    if (column)
        *column = found->column;
    return 0;
}

int TIDB_ZQNameToGUINameOfInk(const TCMSLibraryPtr& library, const char* book, const char* ink, char* buffer)
{
    Book b = loadBook(library, book);
    const BookInk* found = b.stored.empty() ? nullptr : findInk(b, ink);
    if (!found || !buffer)
        return 1;
    copyText(buffer, 1024, found->shownName.empty() ? found->name : found->shownName);
    return 0;
}

int TIDB_ZQNameToGUINameOfBook(const TCMSLibraryPtr& library, const char* book, char* buffer)
{
    Book b = loadBook(library, book);
    if (b.stored.empty() || !buffer)
        return 1;
    auto it = b.settings.find("guiname");
    copyText(buffer, 1024, it == b.settings.end() || it->second.empty() ? b.stored : it->second);
    return 0;
}

int TIDB_ChangeInkName(const TCMSLibraryPtr& library, const char* book, const char* oldName, const char* newName)
{
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    BookInk* ink = findInk(b, oldName);
    if (!ink || !newName || !*newName) {
        error_set("no such ink, or no new name");
        return 1;
    }
    BookInk* other = findInk(b, newName);
    if (other && other != ink) {
        error_set((std::string("ink name already in the book: ") + newName).c_str());
        return 1;
    }
    ink->name = newName;
    return saveBook(b) ? 0 : 1;
}

int TIDB_RemoveInkFromBookAtPos(const TCMSLibraryPtr& library, const char* book, int page, int row, int column)
{
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    for (auto it = b.inks.begin(); it != b.inks.end(); ++it)
        if (it->page == page && it->row == row && it->column == column) {
            b.inks.erase(it);
            return saveBook(b) ? 0 : 1;
        }
    error_set("no ink at that position");
    return 1;
}

int TIDB_FlushBook(const TCMSLibraryPtr& library, const char* book, int)
{
    Book b = loadBook(library, book);
    return changeable(b) && saveBook(b) ? 0 : 1;
}

namespace {

// A colour ink of the kinds that carry their colour in the values.
TInk* colourInkOfValues(const char* kind, const double* values, const char* name)
{
    TInk* ink = nullptr;
    if (strcmp_ci(kind, "lab") == 0) {
        ink = new TInk{};
        std::copy(values, values + 3, ink->lab);
        ink->definition = TInkLab;
    } else if (strcmp_ci(kind, "spec") == 0) {
        TIlluminantAndObserver observer(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands);
        double white[3];
        observer.GetXYZWhite(white);
        ink = new TInk{};
        TOneMeasurement::FromSpectrum(std::vector<double>(values, values + kSpectralBands))
            .GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, ink->lab);
        ink->definition = TInkSingleMeasurement;
    } else if (strcmp_ci(kind, "crom_offs") == 0 || strcmp_ci(kind, "calibrator") == 0) {
        ink = TIDB_GetColorInk(strcmp_ci(kind, "crom_offs") == 0 ? "Crom_offs" : "calibrator", values, 0, 0, nullptr,
                               nullptr);
        if (ink)
            ink->definition = TInkSingleMeasurement;
    } else {
        return nullptr;
    }
    if (ink) {
        ink->group[0] = 0;
        copyText(ink->name, sizeof ink->name, name ? name : "");
    }
    return ink;
}

} // namespace

TInk* TIDB_GetColorInk(const TCMSLibraryPtr& library, const char* profileName, const double* values, double,
                       const char* name, const char** storedName)
{
    if (!validLibrary(library) || !values || !profileName)
        return nullptr;
    if (TInk* ink = colourInkOfValues(profileName, values, name)) {
        if (storedName)
            *storedName = ink->name;
        return ink;
    }
    TProc* proc = TCMS_ProcDBNew(library, profileName);
    auto data = processOf(proc);
    if (!data || !data->profile) {
        if (proc)
            TCMS_ProcKill(proc);
        return nullptr;
    }
    const cmsHPROFILE profile = data->profile;
    const int channels = int(cmsChannelsOf(cmsGetColorSpace(profile)));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(profile, cmsFormatterForColorspaceOfProfile(profile, 1, FALSE), lab,
                                         TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    TInk* ink = nullptr;
    if (t) {
        unsigned char device[cmsMAXCHANNELS] = {};
        for (int c = 0; c < channels && c < cmsMAXCHANNELS; ++c)
            device[c] = static_cast<unsigned char>(std::lround(std::clamp(1.0 - values[c], 0.0, 1.0) * 255.0));
        ink = new TInk{};
        cmsDoTransform(t, device, ink->lab, 1);
        cmsDeleteTransform(t);
        copyText(ink->name, sizeof ink->name, name ? name : "");
        ink->definition = TInkLab;
        if (storedName)
            *storedName = ink->name;
    } else {
        error_set(("could not read colours of profile: " + std::string(profileName)).c_str());
    }
    TCMS_ProcKill(proc);
    return ink;
}

int TIDB_PSNameToKVNameOfInk(const TCMSLibraryPtr& library, const char* separation, char* book, char* ink)
{
    if (!validLibrary(library) || !separation || !*separation || !book || !ink)
        return 1;
    for (const std::string& name : TIDB_GetBookNames(library)) {
        const Book b = loadBook(library, name.c_str());
        const bool pantone = TIDB_BookIsPantoneBook(b.stored.c_str()) != 0;
        for (const BookInk& i : b.inks) {
            const bool match = strcmp_ci(i.name.c_str(), separation) == 0
                               || (!i.shownName.empty() && strcmp_ci(i.shownName.c_str(), separation) == 0)
                               || (pantone && strcmp_ci(("PANTONE " + i.name).c_str(), separation) == 0);
            if (match) {
                copyText(book, 256, b.stored);
                copyText(ink, 256, i.name);
                return 0;
            }
        }
    }
    error_set((std::string("no ink of separation: ") + separation).c_str());
    return 1;
}

namespace {

const char* const kProcessInks[] = {"cyan", "magenta", "yellow", "black", "orange", "green", "violet"};

// The process ink whose solid lies within ΔE2000 10 of the ink's, nearest
// first; -1 when there is none.
int nearestProcessInk(const TInk* ink)
{
    if (!ink)
        return -1;
    cmsCIELab lab{ink->lab[0], ink->lab[1], ink->lab[2]};
    double best = 10.0; // further than this is another colour, not a process ink
    int found = -1;
    for (int p = 0; p < 7; ++p) {
        TInk* solid = TIDB_GetInk("process", kProcessInks[p]);
        if (!solid)
            continue;
        cmsCIELab reference{solid->lab[0], solid->lab[1], solid->lab[2]};
        TInk_Kill(solid);
        const double d = cmsCIE2000DeltaE(&lab, &reference, 1, 1, 1);
        if (d < best) {
            best = d;
            found = p;
        }
    }
    return found;
}

} // namespace

int TIDB_GetInkSetNumber(const TCMSLibraryPtr& library, int count, TInk* const* inks, bool standardize)
{
    if (!validLibrary(library) || count <= 0 || !inks)
        return -1;
    std::vector<const char*> books(size_t(count), "process"), names(size_t(count), nullptr);
    for (int i = 0; i < count; ++i) {
        const int p = nearestProcessInk(inks[i]);
        if (p < 0)
            return -1;
        names[size_t(i)] = kProcessInks[p];
    }
    return TIDB_GetInkSetNumber(library, count, books.data(), names.data(), standardize);
}

std::vector<TCMS::InkSetInk> TIDB_GetInkSetInks(const TCMSLibraryPtr& library, const std::vector<TInk*>& inks)
{
    std::vector<TCMS::InkSetInk> out;
    if (!validLibrary(library))
        return out;
    for (const TInk* ink : inks) {
        const int p = nearestProcessInk(ink);
        if (p < 0) {
            error_set((std::string("not a process ink: ") + (ink ? ink->name : "")).c_str());
            return {};
        }
        out.push_back(TCMS::InkSetInk{p});
    }
    return out;
}

std::vector<TCMS::InkSetInk> TIDB_GetInkSetInksInInkSet(int inkSet)
{
    std::vector<TCMS::InkSetInk> out;
    for (const TCMS::InkInfo& info : TIDB_GetInksInInkSet(inkSet))
        for (int p = 0; p < 7; ++p)
            if (strcmp_ci(info.inkName.c_str(), kProcessInks[p]) == 0)
                out.push_back(TCMS::InkSetInk{p});
    return out;
}

std::string TIDB_GetInkBookFromInkSetInk(const TCMS::InkSetInk& ink)
{
    return ink.ink >= 0 && ink.ink < 7 ? "process" : "";
}

std::string TIDB_GetInkNameFromInkSetInk(const TCMS::InkSetInk& ink)
{
    return ink.ink >= 0 && ink.ink < 7 ? kProcessInks[ink.ink] : "";
}

std::string TIDB_GetInkAbbreviationFromInkSetInk(const TCMS::InkSetInk& ink)
{
    static const char kLetters[] = "CMYKOGV";
    return ink.ink >= 0 && ink.ink < 7 ? std::string(1, kLetters[ink.ink]) : "";
}

TCMS::InkSetInk TIDB_StandardizeInkSetInk(const TCMS::InkSetInk& ink)
{
    return TCMS::InkSetInk{ink.ink >= 0 && ink.ink < 7 ? ink.ink : -1};
}

int TInk_GetName(const TInk* ink, const char** book, const char** name)
{
    if (!ink) {
        error_set("no ink");
        return 1;
    }
    if (book)
        *book = ink->group;
    if (name)
        *name = ink->name;
    return 0;
}

int TInk_GetShortName(const TInk* ink, const char** text)
{
    if (!ink || !ink->shortName[0])
        return 1;
    if (text)
        *text = ink->shortName;
    return 0;
}

int TInk_IsReferenced(const TInk* ink, TCMS::InkReferences* references)
{
    if (!ink || ink->database.empty() || !ink->group[0])
        return 0;
    const std::string wanted = std::string(ink->group) + "/" + ink->name;
    // The entries of folder whose "inks" list holds the ink.
    auto naming = [&](const fs::path& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            if (e.path().extension() != ".ini")
                continue;
            const Sidecar s = readSidecar(e.path());
            auto it = s.find("inks");
            if (it == s.end())
                continue;
            std::stringstream list(it->second);
            std::string item;
            while (std::getline(list, item, ';'))
                if (strcmp_ci(item.c_str(), wanted.c_str()) == 0) {
                    out.push_back(decodeName(e.path().stem().string()));
                    break;
                }
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    TCMS::InkReferences found;
    found.strategies = naming(fs::path(ink->database) / "strategies");
    found.profiles = naming(profilesFolder(ink->database));
    const bool any = !found.strategies.empty() || !found.profiles.empty();
    if (references)
        *references = std::move(found);
    return any ? 1 : 0;
}

int TInk_IsLabInk(const TInk* ink) { return ink && ink->definition == TInkLab ? 1 : 0; }
int TInk_IsRGBInk(const TInk* ink) { return ink && ink->definition == TInkRgb ? 1 : 0; }
int TInk_IsSingleMeasurementInk(const TInk* ink) { return ink && ink->definition == TInkSingleMeasurement ? 1 : 0; }
int TInk_IsSolidAndSubstrateInk(const TInk* ink) { return ink && ink->definition == TInkSolidAndSubstrate ? 1 : 0; }
int TInk_IsPantoneLiveInk(const TInk* ink) { return ink && ink->definition == TInkLive ? 1 : 0; }
int TInk_IsProfiledInk(const TInk* ink) { return ink && ink->definition == TInkProfiled ? 1 : 0; }

int TInk_GetValue(const TInk* ink, const char* kind, double* out, int* count, int, const void*, int, int, int, double,
                  const char*, int)
{
    if (!ink || !kind || !out || std::strcmp(kind, "lab") != 0) {
        error_set("no such ink value");
        return 1;
    }
    std::copy(ink->lab, ink->lab + 3, out);
    if (count)
        *count = 3;
    return 0;
}
