// Ink books of a colour-settings database, idb/idb_<name>_col.res. A book:
//   type=1            1 the maker's book, 2 a live book
//   protected=1       refuses changes
//   guiname=...       name the views show (the stored name otherwise)
//   pages=1 rows=4 columns=2
//   ink=<page> <row> <column>|<name>|<definition>|<short name>|<L a b>[|<shown name>]
// Definitions: lab, rgb, single, solidsubstrate, live, profiled.
// A book whose file cannot be read completely (a bad ink line, a position
// outside the pages or taken twice, a name used twice) is corrupt: it is
// never written again, so what is left of it stays on disk as it was; its
// write protection then lives in a marker file beside it.
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/WideFileShared/RegularFile.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkNameText.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Packages.h"
#include "Imported/HueCoreShared/ArchiveTypes.h"
#include "Imported/HueCoreShared/Private/FolderWatch.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SettingsFiles.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace huecore;

namespace {

// Keeps ink books as text files in a library's idb folder and answers questions about their inks
// and about ink handles. Queries go through sharedBook, which hands out a cached, read-only Book.
// Changes take a private copy from loadBook, normally pass changeable, alter the copy and write
// the whole file back with saveBook, so the file is the only lasting state. Inks leave as TInk
// handles, copies that do not depend on the Book they came from. The place of a word in this table
// is the definition number such a handle carries, so the order is part of the contract.
const char* const kDefinitions[] = {"lab", "rgb", "single", "solidsubstrate", "live", "profiled"};

// One ink line of a book. The position counts from zero in page, row and column. definition keeps
// the word from the file, so a word the table does not know survives a rewrite; only newHandle
// turns it into a number. An empty shownName means that the ink is shown under its stored name.
struct BookInk
{
    int page = 0, row = 0, column = 0;
    std::string name, definition, shortName, shownName;
    double lab[3] = {0, 0, 0};
};

// A book in memory, either shared and constant from sharedBook or a private copy from loadBook.
// The corrupt text doubles as a flag: when it is not empty the inks may be incomplete, and writing
// them back would lose what the file still holds.
struct Book
{
    std::string stored; // the name as stored, empty when there is no such book
    fs::path file;
    Sidecar settings; // every line except the inks
    std::vector<BookInk> inks;
    std::string corrupt; // why the file cannot be trusted; empty when sound
    // The first ink of each name (folded), as read; empty in a copy to change.
    std::unordered_map<std::string, std::size_t> inkByFoldedName;
    // Reads a setting as a whole number. A missing key and a text without a leading number both
    // give 0, so a book without its pages, rows or columns line has no positions at all, and an
    // ink in it counts as outside the pages.
    int number(const char* key) const
    {
        auto it = settings.find(key);
        return it == settings.end() ? 0 : std::atoi(it->second.c_str());
    }
};

fs::path booksFolder(const TCMSLibraryPtr& library) { return fs::path(library->cmsFolder) / "idb"; }

constexpr const char* kFilePrefix = "idb_";
constexpr const char* kFileSuffix = "_col.res";

// Goes through encodeName, so the stored name itself may hold characters that a file name cannot.
// storedNameOfFile is the way back, and the two must change together.
std::string bookFileName(const std::string& stored) { return kFilePrefix + encodeName(stored) + kFileSuffix; }

// The stored name of a book file, empty for any other file.
std::string storedNameOfFile(const std::string& file)
{
    // For "idb_Spot_col.res" the prefix takes 4 bytes and the suffix 8 of the 16, so the 4 bytes
    // from offset 4 are decoded to "Spot". A file with nothing between prefix and suffix is
    // refused by the <= below, since an empty result stands for "no book file".
    const size_t prefix = std::strlen(kFilePrefix), suffix = std::strlen(kFileSuffix);
    if (file.size() <= prefix + suffix || file.compare(0, prefix, kFilePrefix) != 0
        || file.compare(file.size() - suffix, suffix, kFileSuffix) != 0)
        return {};
    return decodeName(file.substr(prefix, file.size() - prefix - suffix));
}

// Finds the stored spelling of a book's name without regard to ASCII case, from the folder's
// listing and without opening the book. An empty result means there is no such book. Callers build
// the file name from this result and not from what was asked, as the file system may tell upper
// from lower case.
std::string findBook(const TCMSLibraryPtr& library, const std::string& name)
{
    if (name.empty())
        return {};
    const auto listing = folderListing(booksFolder(library), "ink books",
                                       [](const fs::path& file) { return storedNameOfFile(file.filename().string()); });
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    const auto it = listing->byFoldedName.find(folded);
    return it == listing->byFoldedName.end() ? std::string() : it->second;
}

// The marker's name ends in ".protected", so storedNameOfFile does not take it for a book and it
// never shows up in the list of books.
fs::path protectionMarker(const fs::path& file) { return fs::path(file.string() + ".protected"); }

// Splits the text after "ink=" at '|'. "0 1 1|Spot|lab||50 20 -10" gives five fields, the empty
// short name included, and a sixth is the shown name. The position is read as page, row, column,
// which is not the page, column, row order of most functions here. False leaves ink partly filled,
// so the caller must drop it.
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

// Why a name cannot be an ink's name in a book, empty when it can: the
// book's file holds an ink's fields on one line, separated by '|'.
std::string bookInkNameProblem(const std::string& name)
{
    // parseInk splits at this character, so a name holding it would shift the fields after it and
    // make the line unreadable on the next load.
    if (name.find('|') != std::string::npos)
        return "an ink name cannot hold '|': " + escapedText(name);
    return inkNameProblem(name);
}

// Folds ASCII letters as strcmp_ci compares them.
std::string foldedName(const char* name)
{
    // Null folds to the empty text. Bytes beyond ASCII stay as they are, so accented letters that
    // differ in case remain different names. The keys of inkByFoldedName and the lookups in it
    // must both come from here.
    std::string folded = name ? name : "";
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

// Reads the book's file into book (stored and file set).
void readBookFile(Book& book)
{
    // Goes on after a problem instead of stopping, so that the readable inks of a corrupt book can
    // still be shown. Only the first problem is kept, which is why the later checks look at
    // corrupt before they set it.
    std::string text, why;
    const WideFile::RegularFileRead read = WideFile::ReadRegularFile(book.file, kMaxSettingsFileBytes, text, why);
    if (read != WideFile::RegularFileRead::Ok)
        book.corrupt = "the book's file cannot be read: " + WideFile::RegularFileProblem(book.file, read, why);
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.rfind("ink=", 0) == 0) {
            // A fresh ink for each line, so that nothing of a line that failed halfway leaks into
            // the next one.
            BookInk ink;
            if (parseInk(line.substr(4), ink))
                book.inks.push_back(ink);
            else if (book.corrupt.empty())
                book.corrupt = "line " + std::to_string(number) + " is no ink entry";
            continue;
        }
        // Splits at the first '=', so a value may hold more of them. Of two lines with the same
        // key the later wins, and a line without '=' is dropped and will be missing after the next
        // save.
        auto eq = line.find('=');
        if (eq != std::string::npos)
            book.settings[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (in.bad() && book.corrupt.empty())
        book.corrupt = "the book's file cannot be read";
    // Positions are checked only after the whole file is read, because the pages, rows and columns
    // lines may stand below the inks. The range check has to come first: inside the range each
    // position has a number of its own, while a row beyond the last would share the number of a
    // place in the next column.
    std::set<long> positions;
    const int pages = book.number("pages"), rows = book.number("rows"), columns = book.number("columns");
    for (const BookInk& i : book.inks) {
        if (!book.corrupt.empty())
            break;
        if (i.page < 0 || i.page >= pages || i.row < 0 || i.row >= rows || i.column < 0 || i.column >= columns)
            book.corrupt = "ink '" + i.name + "' lies outside the pages";
        else if (!positions.insert((long(i.page) * columns + i.column) * rows + i.row).second)
            book.corrupt = "two inks at one position: '" + i.name + "'";
    }
    // The first of names that differ only in case answers, as a walk of
    // the inks finds it.
    for (std::size_t i = 0; i < book.inks.size(); ++i)
        book.inkByFoldedName.emplace(foldedName(book.inks[i].name.c_str()), i);
}

// The book of that name as read; an empty stored name and the reason in
// error_get() when there is none. Shared with every caller that asks while
// the book stays as it is: a list asks the book once for every ink it shows.
std::shared_ptr<const Book> sharedBook(const TCMSLibraryPtr& library, const char* name)
{
    // One empty book stands for every failed lookup, so callers can follow the pointer without a
    // null test and need only ask whether stored is empty.
    static const auto none = std::make_shared<const Book>();
    if (!validLibrary(library) || !name)
        return none;
    // Answered from memory while nothing in the books' folder changed, so
    // that no file is looked at per question.
    static std::mutex cacheMutex;
    // Keyed by folder and folded name, parted by a line break, so "Spot" and "SPOT" share an entry
    // while books of the same name in two libraries do not. An entry holds good only for the
    // folder generation it was read under.
    static std::unordered_map<std::string, std::pair<std::uint64_t, std::shared_ptr<const Book>>> watched;
    const std::string& cms = library->cmsFolder;
    const std::string folder = cms.empty() || cms.back() == '/' ? cms + "idb" : cms + "/idb";
    // Taken before the file is read. A change made during the reading raises the generation, so
    // the book stored below under the older number is read again on the next call. Asked
    // afterwards, the new number would be tied to the old contents. Zero means that the folder is
    // not watched.
    const std::uint64_t generation = folderGeneration(folder);
    const std::string key = folder + '\n' + foldedName(name);
    if (generation) {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto it = watched.find(key);
        if (it != watched.end() && it->second.first == generation)
            return it->second.second;
    }
    // Built without holding the mutex, so two threads may read the same book at once. Both results
    // are good and the later one stays in the cache; a slow disk then does not hold up callers
    // whose answer is already in memory.
    auto book = std::make_shared<Book>();
    book->stored = findBook(library, name);
    if (book->stored.empty()) {
        error_set((std::string("ink book not found: ") + name).c_str());
        return none;
    }
    book->file = booksFolder(library) / bookFileName(book->stored);
    if (generation) {
        // The book is filled completely before it enters the cache, and from then on it is only
        // handed out as const. That is what lets threads use it without a lock.
        readBookFile(*book);
        std::lock_guard<std::mutex> lock(cacheMutex);
        watched[key] = {generation, book};
        return book;
    }
    // Without notifications: a book read before is taken again while its
    // file stays the same file, unchanged. A file written within a few
    // clock ticks of the reading is read again next time, since a change in
    // the same tick would leave its time as it was.
    static std::map<std::string, std::pair<struct stat, std::shared_ptr<const Book>>> cache;
    // The status is taken before the reading for the same reason as the generation: if the file
    // changes in between, the older status is stored with the book and will not match next time.
    struct stat status = {};
    const bool statted = ::stat(book->file.c_str(), &status) == 0;
    // Besides time and size the inode is compared, since a file replaced by renaming a new one
    // over it gets another inode even when the other values happen to agree.
    auto sameFile = [](const struct stat& a, const struct stat& b) {
        return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size
               && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    };
    if (statted) {
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto it = cache.find(book->file.string());
        if (it != cache.end() && sameFile(it->second.first, status)) {
            if (it->second.second->stored == book->stored)
                return it->second.second;
            // Cached contents whose stored name is spelled otherwise are copied before the name is
            // set, because other callers may still hold the shared book.
            auto renamed = std::make_shared<Book>(*it->second.second);
            renamed->stored = book->stored;
            return renamed;
        }
    }
    readBookFile(*book);
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The age of the file in nanoseconds. One written 40 ms ago is not kept and is read again by
    // the next call, one written 2 s ago is kept. A time stamp in the future gives a negative age
    // and counts as too fresh as well.
    const int64_t sinceChangeNs = (int64_t(now.tv_sec) - int64_t(status.st_mtim.tv_sec)) * 1000000000
                                  + (int64_t(now.tv_nsec) - int64_t(status.st_mtim.tv_nsec));
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (statted && sinceChangeNs > 100 * 1000000LL)
        cache[book->file.string()] = {status, book};
    else
        cache.erase(book->file.string());
    return book;
}

// A copy of the book to change.
Book loadBook(const TCMSLibraryPtr& library, const char* name)
{
    // Also returns a Book when there is none by that name: stored is empty then, which changeable
    // refuses.
    Book book = *sharedBook(library, name);
    // Names change in the copy: findInk walks the inks.
    book.inkByFoldedName.clear();
    return book;
}

// Writes the settings first and then one line per ink, in the form parseInk reads; the sixth field
// is left out when there is no shown name. It checks neither corruption nor protection, so callers
// settle both beforehand. The file is replaced as a whole, so a change saved by someone else since
// loadBook is overwritten.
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

// Either sign is enough: the setting in the book or the marker file beside it. The marker is
// looked up on disk on each call where the setting does not decide, since it is not part of the
// cached Book. The error code form of exists keeps a failing file system from throwing.
bool protectedBook(const Book& book)
{
    std::error_code ec;
    return truthy(book.settings, "protected", false) || fs::exists(protectionMarker(book.file), ec);
}

// The gate before a change. Corruption is tested before protection, so a book that is both reports
// the damage. A book that was not found is refused without a new message, which leaves the one set
// by sharedBook in place.
bool changeable(const Book& book)
{
    if (book.stored.empty())
        return false;
    if (!book.corrupt.empty()) {
        error_set(("ink book is corrupt: " + book.stored + ": " + book.corrupt).c_str());
        return false;
    }
    if (protectedBook(book)) {
        error_set(("ink book is write protected: " + book.stored).c_str());
        return false;
    }
    return true;
}

// The overload for a copy being changed walks the inks, so it also sees names altered or added
// since loading. The pointer goes stale as soon as inks grows or shrinks. A null name finds
// nothing.
BookInk* findInk(Book& book, const char* name)
{
    for (BookInk& i : book.inks)
        if (name && strcmp_ci(i.name.c_str(), name) == 0)
            return &i;
    return nullptr;
}

// The overload for a shared book asks the index built by readBookFile. Which overload runs depends
// on the constness of the Book alone, so declaring a loadBook copy const would quietly switch to
// an index that has been cleared.
const BookInk* findInk(const Book& book, const char* name)
{
    if (!name)
        return nullptr;
    const auto it = book.inkByFoldedName.find(foldedName(name));
    return it == book.inkByFoldedName.end() ? nullptr : &book.inks[it->second];
}

// Compares exactly, upper and lower case included; an unknown word gives -1, which no TInk_Is...
// test for a known kind should meet. The 6 is the length of kDefinitions and has to grow with it,
// here as well as in the range tests of TIDB_AddInk and TIDB_ReplaceInk.
int definitionNumber(const std::string& text)
{
    for (int i = 0; i < 6; ++i)
        if (text == kDefinitions[i])
            return i;
    return -1;
}

// Cuts a text that is too long and always ends it with a zero, provided size is at least 1. The
// size is that of the receiving buffer, the terminating zero included, so a buffer of 256 takes
// 255 bytes of text.
void copyText(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

// Makes a handle that the caller owns and gives back with TInk_Kill. It copies all it needs, so it
// stays good after the book changes or leaves the cache. The database folder goes along because
// TInk_IsReferenced searches from it; source stays empty, so TInk_GetSrcValue answers with the Lab
// values.
TInk* newHandle(const TCMSLibraryPtr& library, const Book& book, const BookInk& ink)
{
    TInk* handle = new TInk{};
    copyText(handle->group, sizeof handle->group, book.stored);
    copyText(handle->name, sizeof handle->name, ink.name);
    copyText(handle->shortName, sizeof handle->shortName, ink.shortName);
    std::copy(ink.lab, ink.lab + 3, handle->lab);
    handle->definition = definitionNumber(ink.definition);
    handle->database = library->cmsFolder;
    return handle;
}

// One journal for the process, made on first use. The functions that call enter write to it, and
// the three journal functions further down let a test read it, empty it and make a call fail.
standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

// Records a changing call; false (with the reason set) when a test made it fail.
bool enter(const char* function, const char* book)
{
    if (!journal().enter(function, book ? book : ""))
        return true;
    error_set((std::string(function) + " failed as the test asked").c_str());
    return false;
}

// Library order: page, then column, then row.
long positionIndex(const Book& book, int page, int column, int row)
{
    // With 2 columns and 4 rows, page 1, column 1, row 2 gives (1 * 2 + 1) * 4 + 2 = 14. Rows run
    // fastest, so a column fills from top to bottom before the next begins. freePositionFrom and
    // TIDB_MergeInkBook undo this formula, and readBookFile repeats it.
    return (long(page) * book.number("columns") + column) * book.number("rows") + row;
}

// The parameters run page, column, row, while BookInk lists row before column. All three are plain
// ints, so the compiler does not notice a swap.
const BookInk* inkAt(const Book& book, int page, int column, int row)
{
    for (const BookInk& i : book.inks)
        if (i.page == page && i.row == row && i.column == column)
            return &i;
    return nullptr;
}

// The first free position at or after index start, library order.
bool freePositionFrom(const Book& book, long start, int* page, int* column, int* row)
{
    const int pages = book.number("pages"), rows = book.number("rows"), columns = book.number("columns");
    if (pages <= 0 || rows <= 0 || columns <= 0)
        return false;
    // The bound is computed as long because the product of three ints may not fit an int. A start
    // beyond the last position skips the loop and ends in the message below; the search does not
    // wrap round to the front.
    for (long index = std::max(0L, start); index < long(pages) * rows * columns; ++index) {
        // Undoes positionIndex. With 4 rows and 2 columns, 14 gives page 14 / 8 = 1, column 14 / 4
        // % 2 = 1 and row 14 % 4 = 2.
        const int p = int(index / (long(rows) * columns)), c = int(index / rows % columns), r = int(index % rows);
        if (!inkAt(book, p, c, r)) {
            *page = p;
            *column = c;
            *row = r;
            return true;
        }
    }
    error_set(("no free position in ink book: " + book.stored).c_str());
    return false;
}

// Reports 0 before the writing and 100 after it, with nothing in between, as the file is written
// in one go. A failed save never reports 100. What the callback returns is not looked at, so it
// cannot stop the writing.
int flushWithProgress(const Book& book, int (*progress)(void*, float), void* context)
{
    if (progress)
        progress(context, 0.0f);
    if (!saveBook(book))
        return 1;
    if (progress)
        progress(context, 100.0f);
    return 0;
}

} // namespace

// Reads the folder afresh on each call. Names are sorted because a directory hands out its entries
// in no particular order, and both the cursor of TIDB_ListAllBooks and the first match in the
// searches below depend on a steady one. A folder that cannot be opened gives an empty list.
std::vector<std::string> TIDB_GetBookNames(const TCMSLibraryPtr& library)
{
    std::vector<std::string> names;
    if (!validLibrary(library))
        return names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(booksFolder(library), ec))
        if (std::string stored = storedNameOfFile(e.path().filename().string()); !stored.empty())
            names.push_back(stored);
    std::sort(names.begin(), names.end());
    return names;
}

const char* TIDB_ListAllBooks(const TCMSLibraryPtr& library, int* cursor)
{
    // The list is built anew for each step of the cursor, so a book added or removed during a walk
    // shifts the names after it.
    return nameAtCursor(TIDB_GetBookNames(library), cursor);
}

int TIDB_BookExists(const TCMSLibraryPtr& library, const char* book)
{
    // Asked for every row a list paints: the folder's listing answers, the
    // book itself is not read.
    if (!validLibrary(library) || !book)
        return 0;
    if (findBook(library, book).empty()) {
        error_set((std::string("ink book not found: ") + book).c_str());
        return 0;
    }
    return 1;
}

int TIDB_GetTypeOfBook(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() ? TCMS::NoInkBook : b.number("type");
}

// A book that does not exist counts as protected, so a caller that asks only this question will
// not try to change it.
int TIDB_BookIsWriteProt(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() || protectedBook(b) ? 1 : 0;
}

int TIDB_GetNrOfPagesInBook(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() ? -1 : b.number("pages");
}

int TIDB_GetNrOfRowsInBook(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() ? -1 : b.number("rows");
}

int TIDB_GetNrOfColumnsInBook(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() ? -1 : b.number("columns");
}

// The handle belongs to the caller. When the book itself is missing, the message from sharedBook
// is left standing, so "ink not found" means that the book was there.
TInk* TIDB_GetInk(const TCMSLibraryPtr& library, const char* book, const char* ink)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    const BookInk* found = b.stored.empty() ? nullptr : findInk(b, ink);
    if (!found) {
        if (!b.stored.empty())
            error_set((std::string("ink not found: ") + (ink ? ink : "")).c_str());
        return nullptr;
    }
    return newHandle(library, b, *found);
}

// Returns 0 when the ink was found and 1 otherwise. Each of the three results may be null if it is
// not wanted, and none is touched on failure.
int TIDB_GetPositionOfInk(const TCMSLibraryPtr& library, const char* book, int* page, int* column, int* row,
                          const char* ink)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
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

// Gives the shown name of an ink, or the stored one when it has none. The buffer must hold 1024
// bytes. TIDB_GUINameToZQNameOfInk goes the other way.
int TIDB_ZQNameToGUINameOfInk(const TCMSLibraryPtr& library, const char* book, const char* ink, char* buffer)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    const BookInk* found = b.stored.empty() ? nullptr : findInk(b, ink);
    if (!found || !buffer)
        return 1;
    copyText(buffer, 1024, found->shownName.empty() ? found->name : found->shownName);
    return 0;
}

int TIDB_BGNameToGUINameOfBook(const TCMSLibraryPtr& library, const char* book, char* buffer)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    if (b.stored.empty() || !buffer)
        return 1;
    // An empty guiname is treated like a missing one, so a book never shows up without a name.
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
    if (const std::string problem = bookInkNameProblem(newName); !problem.empty()) {
        error_set(problem.c_str());
        return 1;
    }
    BookInk* other = findInk(b, newName);
    // Finding the same ink is allowed, so that a change of case alone works: renaming "spot" to
    // "Spot" matches the ink itself and goes through.
    if (other && other != ink) {
        error_set((std::string("ink name already in the book: ") + newName).c_str());
        return 1;
    }
    ink->name = newName;
    return saveBook(b) ? 0 : 1;
}

// Takes page, row, column, unlike TIDB_GetInkAtPos and TIDB_AddInk, which take page, column, row.
// The erase makes the iterator invalid, so the function returns at once and does not go on with
// the loop.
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

// An empty position and a missing book both give null; for an empty position no message is set,
// since a caller may walk a whole page and meet gaps.
TInk* TIDB_GetInkAtPos(const TCMSLibraryPtr& library, const char* book, int page, int column, int row)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    const BookInk* found = b.stored.empty() ? nullptr : inkAt(b, page, column, row);
    return found ? newHandle(library, b, *found) : nullptr;
}

TInk* TIDB_GetInkCopy(const TInk* ink)
{
    if (!ink) {
        error_set("no ink to copy");
        return nullptr;
    }
    return new TInk(*ink);
}

int TIDB_GetNumberOfInks(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return b.stored.empty() ? -1 : int(b.inks.size());
}

// Copies the colour, definition and short name from the handle, but takes the name from the
// parameter, so an ink can enter a book under another name. The tests run from the book to the
// name to the position, and the first that fails sets the message. The last parameter has no
// effect.
int TIDB_AddInk(const TCMSLibraryPtr& library, const char* book, int page, int column, int row, const TInk* ink,
                const char* name, bool)
{
    if (!enter("TIDB_AddInk", book))
        return 1;
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    if (!ink || !name || !*name) {
        error_set("no ink, or no name an ink can have");
        return 1;
    }
    if (const std::string problem = bookInkNameProblem(name); !problem.empty()) {
        error_set(problem.c_str());
        return 1;
    }
    if (page < 0 || page >= b.number("pages") || column < 0 || column >= b.number("columns") || row < 0
        || row >= b.number("rows")) {
        error_set("position outside the ink book's pages");
        return 1;
    }
    if (inkAt(b, page, column, row)) {
        error_set("position of the ink book is taken");
        return 1;
    }
    // Searches the copy without regard to case, so "Spot" cannot join a book that has "SPOT".
    // Lookups by name could otherwise reach only one of them.
    if (findInk(b, name)) {
        error_set((std::string("ink name already in the book: ") + name).c_str());
        return 1;
    }
    BookInk added;
    added.page = page;
    added.column = column;
    added.row = row;
    added.name = name;
    // A definition number outside the table, such as the -1 of an unknown word, is stored as
    // "lab". The Lab values are copied in any case, so the ink keeps its colour.
    added.definition = kDefinitions[ink->definition >= 0 && ink->definition < 6 ? ink->definition : 0];
    added.shortName = ink->shortName;
    std::copy(ink->lab, ink->lab + 3, added.lab);
    b.inks.push_back(added);
    return saveBook(b) ? 0 : 1;
}

int TIDB_GetFreePositionInBook(const TCMSLibraryPtr& library, const char* book, int* page, int* column, int* row)
{
    if (!enter("TIDB_GetFreePositionInBook", book))
        return 1;
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return !b.stored.empty() && freePositionFrom(b, 0, page, column, row) ? 0 : 1;
}

// The start position itself counts: if it is free, it is the answer. A caller looking for the
// place after an ink just added can pass that ink's own position, as it is taken by then.
int TIDB_GetNextFreePositionInBook(const TCMSLibraryPtr& library, const char* book, int startPage, int startColumn,
                                   int startRow, int* page, int* column, int* row, bool)
{
    if (!enter("TIDB_GetNextFreePositionInBook", book))
        return 1;
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    return !b.stored.empty()
                   && freePositionFrom(b, positionIndex(b, startPage, startColumn, startRow), page, column, row)
               ? 0
               : 1;
}

int TIDB_SetNrOfPagesInBook(const TCMSLibraryPtr& library, const char* book, int pages)
{
    if (!enter("TIDB_SetNrOfPagesInBook", book))
        return 1;
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    // With 3 pages wanted, an ink on page 3 stands in the way, because pages count from zero and
    // the last one left is 2. Nothing is moved or dropped to make room.
    for (const BookInk& i : b.inks)
        if (i.page >= pages) {
            error_set("the pages to drop still hold inks");
            return 1;
        }
    // Zero pages are allowed here for a book without inks, while TIDB_CreateInkBook asks for at
    // least one.
    if (pages < 0 || pages > 10000) {
        error_set("no such number of pages");
        return 1;
    }
    b.settings["pages"] = std::to_string(pages);
    return saveBook(b) ? 0 : 1;
}

// Puts a new name, definition and colour into the place of an existing ink. Its position, short
// name and shown name stay, so the views go on showing the old shown name if there is one.
int TIDB_ReplaceInk(const TCMSLibraryPtr& library, const char* book, const char* inkName, const TInk* ink,
                    const char* newName)
{
    if (!enter("TIDB_ReplaceInk", book))
        return 1;
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    BookInk* old = findInk(b, inkName);
    if (!old || !ink || !newName || !*newName) {
        error_set("no such ink, or no new definition");
        return 1;
    }
    if (const BookInk* other = findInk(b, newName); other && other != old) {
        error_set((std::string("ink name already in the book: ") + newName).c_str());
        return 1;
    }
    old->name = newName;
    old->definition = kDefinitions[ink->definition >= 0 && ink->definition < 6 ? ink->definition : 0];
    std::copy(ink->lab, ink->lab + 3, old->lab);
    return saveBook(b) ? 0 : 1;
}

// Changes are saved by the functions that make them, so there is nothing pending to write. This
// loads the book as it is on disk and writes it back, which tells the caller whether it can be
// written and drives the progress display.
int TIDB_FlushBook(const TCMSLibraryPtr& library, const char* book, int (*progress)(void*, float), void* context)
{
    if (!enter("TIDB_FlushBook", book))
        return 1;
    Book b = loadBook(library, book);
    return changeable(b) ? flushWithProgress(b, progress, context) : 1;
}

// Saves a copy of the book under a new name. The source is only read, so changeable is not asked
// and a write-protected book can be copied; a corrupt one cannot, since its copy would look sound
// while inks are missing. The unnamed text parameter has no effect.
int TIDB_FlushBookAs(const TCMSLibraryPtr& library, const char* book, const char* newName, const char*,
                     int (*progress)(void*, float), void* context)
{
    if (!enter("TIDB_FlushBookAs", book))
        return 1;
    Book b = loadBook(library, book);
    if (b.stored.empty())
        return 1;
    if (!b.corrupt.empty()) {
        error_set(("ink book is corrupt: " + b.stored + ": " + b.corrupt).c_str());
        return 1;
    }
    const std::string file = newName ? bookFileName(newName) : std::string();
    if (newName && std::strlen(newName) > size_t(kMaxStoredNameBytes)) {
        error_set(("an ink book name holds at most " + std::to_string(kMaxStoredNameBytes) + " bytes, and this one has "
                   + std::to_string(std::strlen(newName)))
                      .c_str());
        return 1;
    }
    if (!newName || !*newName) {
        error_set("an ink book needs a name");
        return 1;
    }
    // The length test above limits the name itself, this one its encoded form: encodeName answers
    // with an empty text when the result would not fit a file name. Without it the copy would go
    // to a file that storedNameOfFile does not recognise.
    if (encodeName(newName).empty()) {
        error_set("the ink book name is too long for its file: a file name holds at most 200 bytes of it, where "
                  "each character that no file name holds takes three");
        return 1;
    }
    if (!findBook(library, newName).empty()) {
        error_set((std::string("ink book already exists: ") + newName).c_str());
        return 1;
    }
    // From here on the copy is the new book. The shown name is dropped, as otherwise two books
    // would appear under one name in the views; the other settings, protection among them, go
    // along.
    b.stored = newName;
    b.file = booksFolder(library) / file;
    b.settings.erase("guiname");
    return flushWithProgress(b, progress, context);
}

// A corrupt book may be removed, so corruption is not asked about here. Since a marker file counts
// as protection, a book that reaches the removal has no marker that would be left behind.
int TIDB_RemoveBook(const TCMSLibraryPtr& library, const char* book)
{
    if (!enter("TIDB_RemoveBook", book))
        return 1;
    Book b = loadBook(library, book);
    if (b.stored.empty())
        return 1;
    if (protectedBook(b)) {
        error_set(("ink book is write protected: " + b.stored).c_str());
        return 1;
    }
    std::error_code ec;
    if (!fs::remove(b.file, ec)) {
        error_set(("could not remove ink book: " + b.stored + ": " + ec.message()).c_str());
        return 1;
    }
    return 0;
}

namespace {

// Writes the log of a damaged book: a folder holding what was found and a
// copy of the book's file as it lies on disk. Empty when it cannot be made.
std::string writeIntegrityLog(const TCMSLibraryPtr& library, const Book& book)
{
    std::error_code ec;
    // For "idb_Spot_col.res" the folder is logs/idb_Spot_col_integrity. The name depends only on
    // the book, so a later check writes over the earlier log instead of adding another.
    const fs::path folder = fs::path(library->cmsFolder) / "logs" / (book.file.stem().string() + "_integrity");
    fs::create_directories(folder, ec);
    if (ec)
        return std::string();
    const std::string report =
        "ink book: " + book.stored + "\nfile: " + book.file.filename().string() + "\nproblem: " + book.corrupt + "\n";
    if (!writeFileAtomically((folder / "integrity.log").string(), report))
        return std::string();
    // A failed copy is let pass: the report has been written by then and is of use by itself, so
    // the folder is still returned.
    fs::copy_file(book.file, folder / book.file.filename(), fs::copy_options::overwrite_existing, ec);
    return folder.string();
}

} // namespace

// Returns 1 for a damaged book and writes its log as a side effect, on every such call. logPath
// must hold TIDB_LOG_PATH_SIZE bytes; it is emptied first, so after a 1 an empty path means that
// there is no log to offer. A missing book is not corrupt and gives 0.
int TIDB_BookIsCorrupt(const TCMSLibraryPtr& library, const char* book, char* logPath)
{
    if (logPath)
        logPath[0] = 0;
    if (!enter("TIDB_BookIsCorrupt", book))
        return 0;
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    if (b.stored.empty() || b.corrupt.empty())
        return 0;
    const std::string log = writeIntegrityLog(library, b);
    // A path that does not fit is no path: the caller offers no log then.
    if (logPath && log.size() < TIDB_LOG_PATH_SIZE)
        copyText(logPath, TIDB_LOG_PATH_SIZE, log);
    return 1;
}

// Does not go through changeable, which would refuse to lift the protection of a protected book. A
// sound book keeps its protection as a setting in its own file, a corrupt one in the marker, since
// saving it would lose the parts that could not be read.
int TIDB_BookSetWriteProt(const TCMSLibraryPtr& library, const char* book, bool on)
{
    if (!enter("TIDB_BookSetWriteProt", book))
        return 1;
    Book b = loadBook(library, book);
    if (b.stored.empty())
        return 1;
    std::error_code ec;
    if (!b.corrupt.empty()) {
        // The corrupt file itself is not touched.
        if (!on)
            return fs::remove(protectionMarker(b.file), ec), 0;
        // The marker says all by being there and stays empty. O_EXCL makes an existing one fail
        // with EEXIST, which counts as success because the book is protected already. O_NOFOLLOW
        // keeps the open from following a link of that name.
        const int fd =
            ::open(protectionMarker(b.file).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            error_set(("could not protect ink book: " + b.stored + ": " + std::strerror(errno)).c_str());
            return 1;
        }
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    // The setting takes over from a marker left from a time when the file could not be read. If
    // the marker stayed, protectedBook would go on answering yes after the protection was switched
    // off.
    b.settings["protected"] = on ? "1" : "0";
    fs::remove(protectionMarker(b.file), ec);
    return saveBook(b) ? 0 : 1;
}

// Stops at the first ink that a strategy or profile names. Each ink may cost a walk through both
// folders in TInk_IsReferenced, so a large book without references is the slow case. A missing
// book has no inks and gives 0.
int TIDB_BookIsReferenced(const TCMSLibraryPtr& library, const char* book)
{
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    for (const BookInk& i : b.inks) {
        TInk* handle = newHandle(library, b, i);
        const int referenced = TInk_IsReferenced(handle, nullptr);
        TInk_Kill(handle);
        if (referenced)
            return 1;
    }
    return 0;
}

// Finds a book by the name the views show. The buffer must hold 256 bytes. When two books of a
// kind show the same name, the first in sorted order of stored names answers.
int TIDB_GUINameToZQNameOfBook(const TCMSLibraryPtr& library, const char* guiName, char* buffer, int type)
{
    if (!guiName || !buffer)
        return 1;
    for (const std::string& stored : TIDB_GetBookNames(library)) {
        const auto shared = sharedBook(library, stored.c_str());
        const Book& b = *shared;
        auto it = b.settings.find("guiname");
        const std::string shown = it == b.settings.end() || it->second.empty() ? b.stored : it->second;
        // Types 0 and 1 are the plain books, which share one name space.
        const int bookType = b.number("type");
        // Type 2 finds only live books, any other type finds every book that is not live. Asked
        // with 0, a book of type 1 is found too.
        const bool sameKind = type == 2 ? bookType == 2 : bookType != 2;
        if (sameKind && strcmp_ci(shown.c_str(), guiName) == 0) {
            copyText(buffer, 256, b.stored);
            return 0;
        }
    }
    error_set((std::string("no ink book shown as: ") + guiName).c_str());
    return 1;
}

std::vector<std::string> TIDB_CallJournal() { return journal().lines(); }
void TIDB_ClearCallJournal() { journal().clear(); }
void TIDB_FailCall(const char* function, int n) { journal().failCall(function, n); }

// The path of the book's file, whether or not it exists: a known book gives the path by its stored
// spelling, an unknown one the path it would get under the name asked for. Empty when the name
// cannot become a file name.
std::string TIDB_BookFile(const TCMSLibraryPtr& library, const char* book)
{
    if (!validLibrary(library) || !book || encodeName(book).empty())
        return {};
    const std::string stored = findBook(library, book);
    return (booksFolder(library) / bookFileName(stored.empty() ? book : stored)).string();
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
        // The spectrum is turned to Lab under D50 and the 2 degree observer, with the white point
        // of the same pair. Mixing pairs would shift every neutral colour.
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
        // Such an ink belongs to no book. The empty group makes TInk_IsReferenced answer 0 without
        // a search.
        ink->group[0] = 0;
        copyText(ink->name, sizeof ink->name, name ? name : "");
        // The ink remembers what it was made of, so that it can be made again.
        const int n = strcmp_ci(kind, "lab") == 0         ? 3
                      : strcmp_ci(kind, "spec") == 0      ? kSpectralBands
                      : strcmp_ci(kind, "crom_offs") == 0 ? 4
                                                          : 3;
        ink->source.assign(values, values + n);
        ink->sourceKind = kind;
    }
    return ink;
}

} // namespace

// The name is first taken as a kind of value and only then as a profile, so a profile called "lab"
// cannot be reached here. For a profile, values must hold one number per channel. storedName
// points into the new ink and is good only as long as the ink.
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
    // The transform keeps what it needs of the Lab profile, so that can go at once. It is closed
    // before the test of t, so that it is also let go when no transform came about.
    cmsCloseProfile(lab);
    TInk* ink = nullptr;
    if (t) {
        unsigned char device[cmsMAXCHANNELS] = {};
        // Turns each value round and scales it to a byte: 0 becomes 255, 1 becomes 0, and 0.25
        // becomes 191 (0.75 * 255 = 191.25). Values outside 0 to 1 are clamped first, as the cast
        // would otherwise wrap round.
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

// Finds the book and ink for the separation name of a document. Books are walked in sorted order
// and the first match wins, so of two books with the same ink the earlier name answers. book and
// ink must each hold 256 bytes and are written only on success.
int TIDB_PSNameToKVNameOfInk(const TCMSLibraryPtr& library, const char* separation, char* book, char* ink)
{
    if (!validLibrary(library) || !separation || !*separation || !book || !ink)
        return 1;
    for (const std::string& name : TIDB_GetBookNames(library)) {
        const auto shared = sharedBook(library, name.c_str());
        const Book& b = *shared;
        const bool pantone = TIDB_BookIsPantoneBook(b.stored.c_str()) != 0;
        for (const BookInk& i : b.inks) {
            // Three spellings match: the stored name, the shown name and, in a Pantone book, the
            // stored name with "PANTONE " in front, so "185 C" there answers to "PANTONE 185 C".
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

// The ink-set inks by number.
const char* const kProcessInks[] = {"cyan", "magenta", "yellow", "black", "red", "orange", "green", "blue", "violet"};
constexpr int kProcessInkCount = 9;

// The ink-set ink an ink is: a process ink of the process book (or an extra
// ink of the extended-gamut book) by its name, any other ink by its solid
// when that lies within ΔE2000 3 of a process ink's, nearest first; -1 when
// there is none. Blue and violet lie 11 apart, so a wider distance would
// take a spot colour near one of them for a process ink.
int nearestProcessInk(const TInk* ink)
{
    if (!ink)
        return -1;
    // An ink of these two books whose name is not in the table is not refused here; it goes on to
    // the comparison by colour like any other.
    if (strcmp_ci(ink->group, "process") == 0 || strcmp_ci(ink->group, "ZazuzirOdavez") == 0)
        for (int p = 0; p < kProcessInkCount; ++p)
            if (strcmp_ci(ink->name, kProcessInks[p]) == 0)
                return p;
    cmsCIELab lab{ink->lab[0], ink->lab[1], ink->lab[2]};
    double best = 3.0; // further than this is another colour, not a process ink
    int found = -1;
    for (int p = 0; p < kProcessInkCount; ++p) {
        TInk* solid = TIDB_GetInk("process", kProcessInks[p]);
        if (!solid)
            continue;
        cmsCIELab reference{solid->lab[0], solid->lab[1], solid->lab[2]};
        TInk_Kill(solid);
        const double d = cmsCIE2000DeltaE(&lab, &reference, 1, 1, 1);
        // Each hit lowers the bound for the next. At a distance of 2.4 from red and 1.9 from
        // orange, red is taken first and then replaced by orange, which gives 5. A distance of
        // exactly 3 does not count, and of two equal distances the earlier ink stays.
        if (d < best) {
            best = d;
            found = p;
        }
    }
    return found;
}

} // namespace

// Translates each ink to its process ink and asks the overload that takes names. A single ink that
// is near none of them makes the whole answer -1, as a set with an ink left out would be a
// different set.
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

// All or nothing: the first ink that is no process ink, a null one included, empties the result
// and sets the reason. An empty result without inks to ask about is no failure.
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

// Lists the inks of a numbered set in the order the set gives them. An ink whose name is not in
// kProcessInks is passed over, so the result may be shorter than the set.
std::vector<TCMS::InkSetInk> TIDB_GetInkSetInksInInkSet(int inkSet)
{
    std::vector<TCMS::InkSetInk> out;
    for (const TCMS::InkInfo& info : TIDB_GetInksInInkSet(inkSet))
        for (int p = 0; p < kProcessInkCount; ++p)
            if (strcmp_ci(info.inkName.c_str(), kProcessInks[p]) == 0)
                out.push_back(TCMS::InkSetInk{p});
    return out;
}

std::string TIDB_GetInkBookFromInkSetInk(const TCMS::InkSetInk& ink)
{
    return ink.ink >= 0 && ink.ink < kProcessInkCount ? "process" : "";
}

std::string TIDB_GetInkNameFromInkSetInk(const TCMS::InkSetInk& ink)
{
    return ink.ink >= 0 && ink.ink < kProcessInkCount ? kProcessInks[ink.ink] : "";
}

std::string TIDB_GetInkAbbreviationFromInkSetInk(const TCMS::InkSetInk& ink)
{
    static const char kLetters[] = "CMYKROGBV";
    return ink.ink >= 0 && ink.ink < kProcessInkCount ? std::string(1, kLetters[ink.ink]) : "";
}

// Maps 5 to 4 and 8 to 7, keeps the other numbers of the table and turns anything outside it into
// -1.
TCMS::InkSetInk TIDB_StandardizeInkSetInk(const TCMS::InkSetInk& ink)
{
    // Orange counts as red and violet as blue, as in the standard ink sets.
    if (ink.ink == 5)
        return TCMS::InkSetInk{4};
    if (ink.ink == 8)
        return TCMS::InkSetInk{7};
    return TCMS::InkSetInk{ink.ink >= 0 && ink.ink < kProcessInkCount ? ink.ink : -1};
}

// The texts belong to the ink and are good only until it is killed. Either result may be null when
// it is not wanted.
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

// Looks for "group/name" in the inks line of the .ini files of the strategies and the profiles,
// where entries are parted by ';', as in inks=process/cyan;process/black. Whole entries are
// compared without regard to case, so "process/cyan 2" is no reference to "process/cyan". An ink
// without database or book gives 0 and leaves references untouched.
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
                    // One hit is enough for a file; going on would list it twice if it named the
                    // ink twice.
                    break;
                }
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    TCMS::InkReferences found;
    // Both folders are always searched, also when the first has a hit, because references reports
    // the two lists in full.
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

// Knows the kind "lab" alone, in exactly this spelling; out must hold three numbers. The unnamed
// parameters have no effect on the answer.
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

const char* TPITDB_ListPit(const TCMSLibraryPtr& library, int* count)
{
    // The print-ink types a new book is made for; the library hands the text
    // back to itself when a book is created.
    static const char kPit[] = "pit=offset;flexo;gravure;screen;digital";
    // The 5 is the number of words in the text above, parted by ';', and must change with it. An
    // invalid library gives null and a count of 0.
    if (count)
        *count = validLibrary(library) ? 5 : 0;
    return validLibrary(library) ? kPit : nullptr;
}

// Writes a book that has its layout but no inks. The layout must be positive in each direction and
// the type 0, 1 or 2. The name is looked up without regard to case, so "spot" is refused beside
// "Spot", although their files could lie side by side.
int TIDB_CreateInkBook(const TCMSLibraryPtr& library, const char* name, const char* pit, int pages, int rows,
                       int columns, int type)
{
    if (!enter("TIDB_CreateInkBook", name))
        return 1;
    if (!validLibrary(library))
        return 1;
    if (!name || !*name || std::strlen(name) > size_t(kMaxStoredNameBytes) || encodeName(name).empty()) {
        error_set("no name an ink book can have");
        return 1;
    }
    if (pages <= 0 || rows <= 0 || columns <= 0 || type < 0 || type > 2) {
        error_set("no layout an ink book can have");
        return 1;
    }
    if (!findBook(library, name).empty()) {
        error_set((std::string("ink book already exists: ") + name).c_str());
        return 1;
    }
    Book b;
    b.stored = name;
    b.file = booksFolder(library) / bookFileName(name);
    b.settings["type"] = std::to_string(type);
    b.settings["pages"] = std::to_string(pages);
    b.settings["rows"] = std::to_string(rows);
    b.settings["columns"] = std::to_string(columns);
    if (pit && *pit)
        b.settings["pit"] = pit;
    return saveBook(b) ? 0 : 1;
}

// The way back from TIDB_ZQNameToGUINameOfInk. The buffer must hold kMaxStoredNameBytes + 1 bytes.
// When two inks are shown alike, the first in the file answers.
int TIDB_GUINameToZQNameOfInk(const TCMSLibraryPtr& library, const char* book, const char* guiName, char* buffer)
{
    if (!guiName || !buffer)
        return 1;
    const auto shared = sharedBook(library, book);
    const Book& b = *shared;
    for (const BookInk& i : b.inks) {
        const std::string& shown = i.shownName.empty() ? i.name : i.shownName;
        if (strcmp_ci(shown.c_str(), guiName) == 0) {
            copyText(buffer, kMaxStoredNameBytes + 1, i.name);
            return 0;
        }
    }
    // Asked before the message below is set, so that a missing book keeps its own message instead
    // of being reported as a missing ink.
    if (b.stored.empty())
        return 1;
    error_set((std::string("no ink shown as: ") + guiName).c_str());
    return 1;
}

// Gives back the numbers an ink was made from together with their kind, which TIDB_GetColorInk can
// turn into the same ink again. An ink without such numbers, like one read from a book, gives its
// Lab values as "lab". values must hold kMaxSourceValues numbers, definition kMaxStoredNameBytes +
// 1 bytes.
int TInk_GetSrcValue(const TInk* ink, double* values, char* definition)
{
    if (!ink || !values || !definition) {
        error_set("no ink to read source values of");
        return 1;
    }
    if (!ink->source.empty() && ink->source.size() <= size_t(kMaxSourceValues)) {
        std::copy(ink->source.begin(), ink->source.end(), values);
        copyText(definition, kMaxStoredNameBytes + 1, ink->sourceKind);
        return 0;
    }
    std::copy(ink->lab, ink->lab + 3, values);
    copyText(definition, kMaxStoredNameBytes + 1, "lab");
    return 0;
}

// How many numbers TIDB_GetColorInk expects for a definition. The fixed kinds come first, as they
// do there; then a profile of the library answers with its channels, and last the overload without
// a library. Null gives -1.
int TCMSDB_ProcGetNrs(const TCMSLibraryPtr& library, const char* definition)
{
    if (!definition)
        return -1;
    // clang-format off
    static const struct { const char* kind; int count; } kinds[] = {
        {"lab", 3}, {"spec", kSpectralBands}, {"crom_offs", 4}, {"calibrator", 3},
    };
    // clang-format on
    for (const auto& k : kinds)
        if (strcmp_ci(definition, k.kind) == 0)
            return k.count;
    if (validLibrary(library)) {
        if (TProc* proc = TCMS_ProcDBNew(library, definition)) {
            const int channels = TCMS_ProcGetChannels(proc);
            TCMS_ProcKill(proc);
            return channels;
        }
    }
    return TCMSDB_ProcGetNrs(definition);
}

// Brings the ink book of a package into the database under a temporary name, which is handed back
// in name. The book is written first and then read through loadBook, so it passes the same checks
// as any other. Whenever a check or the second writing fails, the file is removed again. name and
// error may be null; otherwise each must hold 1024 bytes.
int TIDB_ImportInkBook(const TCMSLibraryPtr& library, const char* path, char* name, char* error)
{
    if (name)
        name[0] = 0;
    if (!validLibrary(library)) {
        if (error)
            copyText(error, 1024, "no colour library");
        return 1;
    }
    int type = 0;
    std::string packageName;
    std::vector<std::pair<std::string, std::string>> entries;
    if (TCMSDB_ReadPackage(path, &type, packageName, entries, error) != 0)
        return 1;
    const auto book = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.first == "book"; });
    if (type != TCMS::ArchiveInkBook || book == entries.end()) {
        if (error)
            copyText(error, 1024, "not an ink-book package");
        return 1;
    }
    // A name of our own: what the package calls the book never becomes a path.
    std::string temporary;
    // Takes the first name not in use, "_import_1" and then "_import_2", so an earlier import that
    // was left lying is not overwritten. When all are taken, temporary stays empty and the test
    // below gives up.
    for (int n = 1; n < 100000 && temporary.empty(); ++n) {
        const std::string candidate = "_import_" + std::to_string(n);
        if (findBook(library, candidate).empty())
            temporary = candidate;
    }
    const fs::path file = booksFolder(library) / bookFileName(temporary);
    if (temporary.empty() || !writeFileAtomically(file.string(), book->second)) {
        if (error)
            copyText(error, 1024, "could not write the temporary ink book");
        return 1;
    }
    Book b = loadBook(library, temporary.c_str());
    // The names come from elsewhere: refused as a name typed or read from a
    // chart is, before the book joins the database.
    for (const BookInk& ink : b.inks)
        if (b.corrupt.empty())
            b.corrupt = inkNameProblem(ink.name);
    if (b.stored.empty() || !b.corrupt.empty()) {
        std::error_code ec;
        fs::remove(file, ec);
        if (error)
            copyText(error, 1024, "the package's ink book is damaged" + (b.corrupt.empty() ? "" : ": " + b.corrupt));
        return 1;
    }
    // The copy belongs to this database now: its protection and shown name
    // came from elsewhere.
    b.settings["protected"] = "0";
    b.settings.erase("guiname");
    if (!saveBook(b)) {
        std::error_code ec;
        fs::remove(file, ec);
        if (error)
            copyText(error, 1024, "could not write the temporary ink book");
        return 1;
    }
    if (name)
        copyText(name, 1024, temporary);
    return 0;
}

// Adds the inks of source that target does not have, each at the first free place. status becomes
// 0 only once target is saved; the returned names are collected before that, so they count only
// with status 0. An ink whose name target has already keeps target's colour.
std::shared_ptr<std::set<std::string>> TIDB_MergeInkBook(const TCMSLibraryPtr& library, const char* target,
                                                         const char* source, int& status)
{
    auto added = std::make_shared<std::set<std::string>>();
    status = 1;
    if (!enter("TIDB_MergeInkBook", target))
        return added;
    Book to = loadBook(library, target);
    const auto fromShared = sharedBook(library, source);
    const Book& from = *fromShared;
    if (!changeable(to) || from.stored.empty() || !from.corrupt.empty())
        return added;
    // At least 1 each, because the positions below are divided by rows and columns. A book without
    // a layout is filled as if it had one row and one column.
    const int rows = std::max(1, to.number("rows")), columns = std::max(1, to.number("columns"));
    int pages = std::max(1, to.number("pages"));
    std::set<long> taken;
    for (const BookInk& i : to.inks)
        taken.insert((long(i.page) * columns + i.column) * rows + i.row);
    long next = 0;
    for (const BookInk& ink : from.inks) {
        // Searches the growing copy and not the book as loaded, so a name that comes twice in
        // source is added once.
        if (findInk(to, ink.name.c_str()))
            continue;
        // next only moves forward, since all places before it are known to be taken; a large merge
        // thus does not search from the front for each ink.
        while (taken.count(next))
            ++next;
        BookInk placed = ink;
        // With 2 columns and 4 rows and a full first page, next is 8: page 8 / 8 = 1, column 8 / 4
        // % 2 = 0, row 0. The book then grows to 2 pages, which has to be stored with the inks, or
        // the next reading would find them outside the pages.
        placed.page = int(next / (long(columns) * rows));
        placed.column = int(next / rows % columns);
        placed.row = int(next % rows);
        pages = std::max(pages, placed.page + 1);
        taken.insert(next);
        to.inks.push_back(placed);
        added->insert(ink.name);
    }
    to.settings["pages"] = std::to_string(pages);
    if (saveBook(to))
        status = 0;
    return added;
}

// Removes an ink by name, without regard to case. Its position becomes free and the other inks
// stay where they are, so the book may have gaps, which TIDB_GetFreePositionInBook finds again. A
// null name matches no ink and is reported as not found.
int TIDB_RemoveInkFromBook(const TCMSLibraryPtr& library, const char* book, const char* ink)
{
    if (!enter("TIDB_RemoveInkFromBook", book))
        return 1;
    Book b = loadBook(library, book);
    if (!changeable(b))
        return 1;
    const auto found = std::find_if(b.inks.begin(), b.inks.end(),
                                    [ink](const BookInk& i) { return ink && strcmp_ci(i.name.c_str(), ink) == 0; });
    if (found == b.inks.end()) {
        error_set((std::string("ink not found: ") + (ink ? ink : "")).c_str());
        return 1;
    }
    b.inks.erase(found);
    return saveBook(b) ? 0 : 1;
}
