// Changing an ink book: placing inks (under a name free in the book),
// adding pages, redefining a single-measurement ink, saving, renaming,
// removing, and protecting a book found corrupt.
#include "Models/InkBookModel.h"

#include "Keywords/ObjectMetaData.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLookups.h"
#include "Models/LibraryRefusal.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Preferences/GeneralPreferences.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueKernelShared/Measurement.h"

#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace {

// Bounds the search for a free "name (n)": a book cannot hold more inks.
constexpr int kMaxNameNumber = 100000;

// Passed to the library's flush calls as a plain function, so the progress travels as an untyped
// pointer: it must be a Progress or null. With null nothing is shown and the flush still runs.
int flushProgressCallback(void* progress, float value)
{
    if (progress)
        static_cast<Progress*>(progress)->setValue(double(value));
    return 0;
}

// The name without a trailing " (digits)".
std::string nameBase(const std::string& name)
{
    // Five characters is the shortest name that can lose a number and keep something in front of
    // it, as in "a (2)".
    if (name.size() < 5 || name.back() != ')')
        return name;
    // Steps back from the character before the closing bracket over the digits. For "Red (12)" i
    // goes from 6 to 4, where the opening bracket stands.
    std::size_t i = name.size() - 2;
    while (i >= 2 && std::isdigit(static_cast<unsigned char>(name[i])))
        --i;
    // The first test demands at least one digit: "Red ()" stops at i = 4 with size 6, so 4 + 2 < 6
    // fails and the name stays whole. For "Red (12)" it holds, and the cut also drops the space,
    // leaving "Red".
    if (i + 2 < name.size() && i >= 1 && name[i] == '(' && name[i - 1] == ' ')
        return name.substr(0, i - 1);
    return name;
}

// An ink of the book is stored or shown under the name: the book's lists
// show inks by their shown names.
bool bookHasInk(const TCMSLibraryPtr& library, const std::string& book, const std::string& ink)
{
    // Looks the ink up by its stored name first. The handle serves only as proof that the ink
    // exists and is released at once.
    TInk* handle = TIDB_GetInk(library, book.c_str(), ink.c_str());
    if (handle) {
        TInk_Kill(handle);
        return true;
    }
    // No ink is stored under the name, so it is tried as a shown name. Only the success of the
    // translation counts; the stored name it yields is dropped.
    char stored[kMaxStoredNameBytes + 1] = {};
    return TIDB_GUINameToZQNameOfInk(library, book.c_str(), ink.c_str(), stored) == 0;
}

} // namespace

// Places a copy of the ink and returns the name it was given, which can differ from the one asked
// for; an empty result means that nothing was placed. Callers adding several inks pass flush as
// false and save once at the end.
std::string InkBookModel::addInkAt(const ColorObjectModelPtr& ink, int page, int column, int row, bool flush,
                                   const std::string& name, Progress* progress)
{
    const auto library = colorLibrary();
    const InkModelPtr model = boost::dynamic_pointer_cast<InkModel>(ink);
    std::string result;
    TInk* copy = TIDB_GetInkCopy(model ? model->tinkHandle() : nullptr);
    if (!copy) {
        logErrorStream() << "Failed to copy ink: " << lastErrorText() << '\n';
    } else {
        // An empty name asks for the ink's own name.
        std::string used = name.empty() ? model->inkName() : name;
        if (bookHasInk(library, bookName(), used)) {
            // The number is taken off before a new one is tried, so a second "Red (2)" becomes
            // "Red (3)" and not "Red (2) (2)". Counting starts at 2 and takes the first gap: with
            // "Red" and "Red (3)" present, another "Red" becomes "Red (2)".
            const std::string base = nameBase(used);
            used.clear();
            for (int n = 2; n <= kMaxNameNumber && used.empty(); ++n) {
                const std::string candidate = base + " (" + std::to_string(n) + ")";
                if (!bookHasInk(library, bookName(), candidate))
                    used = candidate;
            }
        }
        // When no free name was found the library is not called, and the 1 stands for a failure
        // like any non-zero result.
        const int added =
            used.empty() ? 1 : TIDB_AddInk(library, bookName().c_str(), page, column, row, copy, used.c_str(), true);
        // The copy is released whether or not the adding succeeded; from here on only the name is
        // used.
        TInk_Kill(copy);
        if (progress)
            progress->setValue(50.0);
        if (added == 0) {
            if (flush) {
                // The saving fills the second half of the caller's progress, after the 50 set
                // above.
                Progress rest(progress, 50.0, 100.0, true);
                this->flush(progress ? &rest : nullptr);
            }
            result = used;
        } else {
            logErrorStream() << "Failed to add ink to ink book: " << lastErrorText() << '\n';
        }
    }
    if (progress)
        progress->setValue(100.0);
    return result;
}

// Lets the library choose the position. A full book grows by one page and is searched once more;
// if that fails too, the result is empty and the book's inks are unchanged.
std::string InkBookModel::addInkAtFreePosition(const ColorObjectModelPtr& ink, bool flush, const std::string& name,
                                               Progress* progress)
{
    const auto library = colorLibrary();
    int page = 0, column = 0, row = 0;
    std::string result;
    bool found = TIDB_GetFreePositionInBook(library, bookName().c_str(), &page, &column, &row) == 0;
    if (!found && addPages(1))
        found = TIDB_GetFreePositionInBook(library, bookName().c_str(), &page, &column, &row) == 0;
    if (found)
        result = addInkAt(ink, page, column, row, flush, name, progress);
    if (progress)
        progress->setValue(100.0);
    return result;
}

// The shared loop of the two batch methods; addOne chooses the position and places one ink without
// saving. The batch ends at the first ink that cannot be placed, so the returned names belong to
// the leading inks in order: three names for five inks mean that the fourth failed.
std::vector<std::string> InkBookModel::addBatch(
    const ColorObjectModelList& inks, const std::vector<std::string>* names, Progress* progress,
    const std::function<std::string(const ColorObjectModelPtr&, const std::string&, std::size_t)>& addOne)
{
    std::vector<std::string> used;
    const std::size_t n = inks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A missing or too short list of names gives an empty name, for which addInkAt uses the
        // ink's own.
        const std::string name = names && i < names->size() ? (*names)[i] : std::string();
        const std::string stored = addOne(inks[i], name, i);
        if (stored.empty())
            break;
        used.push_back(stored);
        // Placing takes the first half of the progress: three inks show 0, 25 and 50. A single ink
        // is handled apart, since n - 1 would be a division by zero.
        if (progress)
            progress->setValue(n > 1 ? 50.0 * double(i) / double(n - 1) : 0.0);
    }
    if (progress) {
        progress->setValue(50.0);
        progress->setText(localizeReplace1("SAVING INK BOOK '%1'", {"%1", name()}, std::string()));
    }
    // One save for the whole batch, also when it ended early, so that the inks already placed are
    // kept. With none placed there is nothing to save.
    if (!used.empty()) {
        Progress rest(progress, 50.0, 100.0, true);
        flush(progress ? &rest : nullptr);
    }
    if (progress)
        progress->setValue(100.0);
    return used;
}

std::vector<std::string> InkBookModel::addInksAt(const ColorObjectModelList& inks, int page, int column, int row,
                                                 const std::vector<std::string>* names, Progress* progress)
{
    const auto library = colorLibrary();
    // The lambda below changes these between its calls, while page, column and row keep the start
    // of the operation.
    int p = page, c = column, r = row;
    return addBatch(inks, names, progress,
                    [&](const ColorObjectModelPtr& ink, const std::string& name, std::size_t i) -> std::string {
                        // The first ink goes to exactly the position asked for; only the later
                        // ones search for a free one.
                        if (i > 0) {
                            // The next free position from the operation's start.
                            auto next = [&] {
                                return TIDB_GetNextFreePositionInBook(library, bookName().c_str(), page, column, row,
                                                                      &p, &c, &r, false)
                                       == 0;
                            };
                            // A full book gets one more page and a second search. An empty name
                            // ends the batch in addBatch.
                            if (!next() && !(addPages(1) && next()))
                                return std::string();
                        }
                        return addInkAt(ink, p, c, r, false, name, nullptr);
                    });
}

std::vector<std::string> InkBookModel::addInks(const ColorObjectModelList& inks, const std::vector<std::string>* names,
                                               Progress* progress)
{
    return addBatch(inks, names, progress, [&](const ColorObjectModelPtr& ink, const std::string& name, std::size_t) {
        return addInkAtFreePosition(ink, false, name, nullptr);
    });
}

// Finds free positions without filling them or adding pages, so the list can be shorter than
// count.
InkBookModel::EntryList InkBookModel::nextFreeEntries(unsigned count, int page, int column, int row)
{
    const auto library = colorLibrary();
    EntryList found;
    for (unsigned i = 0; i < count; ++i) {
        int p = 0, c = 0, r = 0;
        if (TIDB_GetNextFreePositionInBook(library, bookName().c_str(), page, column, row, &p, &c, &r, false) != 0)
            continue;
        if (InkBookEntryModelPtr entry = entryAtPosition(p, c, r))
            found.push_back(entry);
        // Nothing is placed here, so the search has to start behind the position just found or it
        // would find it again. Rows run first, then columns, then pages: in a book of 4 columns
        // and 7 rows, page 0, column 3, row 6 is followed by page 1, column 0, row 0.
        page = p;
        column = c;
        row = r + 1;
        if (row >= numRows()) {
            row = 0;
            if (++column >= numColumns()) {
                column = 0;
                ++page;
            }
        }
        if (page >= numPages())
            break;
    }
    return found;
}

// Adds n to the present number of pages, as the library takes the new total. The entries are
// rebuilt at once because callers search for positions on the new page straight afterwards.
bool InkBookModel::addPages(int n)
{
    const auto library = colorLibrary();
    const int pages = TIDB_GetNrOfPagesInBook(library, bookName().c_str());
    if (pages < 0)
        return false;
    if (TIDB_SetNrOfPagesInBook(library, bookName().c_str(), pages + n) == 0) {
        rebuildEntries();
        return true;
    }
    logErrorStream() << "TIDB_SetNrOfPagesInBook() failed for ink book: " << bookName() << '\n';
    return false;
}

// Replaces the definition in the book first and the model's handle second, so a failure up to that
// point leaves the model with its old, valid handle.
bool InkBookModel::redefineSingleMeasurementInk(const InkModelPtr& ink, const TOneMeasurement& measurement,
                                                Progress* progress)
{
    if (!ink || !TInk_IsSingleMeasurementInk(ink->tinkHandle()))
        return false;
    // A reading without a spectrum defines the ink by its Lab values.
    const std::string inkName = ink->inkName();
    TInk* fresh = colorInkFromMeasurement(measurement, inkName, nullptr);
    if (!fresh) {
        logErrorStream() << "Failed to make ink from measurement: " << lastErrorText() << '\n';
        return false;
    }
    if (TIDB_ReplaceInk(colorLibrary(), bookName().c_str(), inkName.c_str(), fresh, inkName.c_str()) != 0) {
        logErrorStream() << "Failed to replace ink: " << inkName << " : " << lastErrorText() << '\n';
        TInk_Kill(fresh);
        return false;
    }
    // The handle made from the measurement belongs to no book; the model
    // takes the book's own handle of the new definition, so that it is
    // still found as the book's ink of that name.
    if (TInk* inBook = TIDB_GetInk(colorLibrary(), bookName().c_str(), inkName.c_str())) {
        TInk_Kill(fresh);
        fresh = inBook;
    }
    // The old handle is released only after the model has taken the new one, so the model never
    // refers to a released ink.
    TInk* old = ink->tinkHandle();
    ink->setTinkHandle(fresh);
    if (old)
        TInk_Kill(old);
    flush(progress);
    return true;
}

bool InkBookModel::flush(Progress* progress)
{
    if (TIDB_FlushBook(colorLibrary(), bookName().c_str(), flushProgressCallback, progress) == 0)
        return true;
    logErrorStream() << "TIDB_FlushBook() failed for ink book: " << bookName() << " : " << lastErrorText() << '\n';
    return false;
}

// Saves the book under another name; the model keeps its key, which rename changes later.
// systemError is written only on failure.
bool InkBookModel::flushAs(const std::string& newName, Progress* progress, int* systemError)
{
    // Cleared first, so that a value left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    if (TIDB_FlushBookAs(colorLibrary(), bookName().c_str(), newName.c_str(), nullptr, flushProgressCallback, progress)
        == 0)
        return true;
    // Read before the logging below, which can itself change errno.
    if (systemError)
        *systemError = errno;
    logErrorStream() << "TIDB_FlushBookAs() failed for ink book: " << bookName() << " : " << lastErrorText() << '\n';
    return false;
}

// Saves under the new name, removes the old book and only then changes the key, so a failure at
// either step leaves the model on its old name. Failures are raised as exceptions.
void InkBookModel::rename(const std::string& newName, Progress* progress)
{
    const auto library = colorLibrary();
    // The record is read while the model still has its old key, and is stored again under the new
    // one at the end.
    const Keywords::ObjectMetaData record = databaseRecord();
    if (findInkBook(newName) || inkBookUsingName(newName, this))
        throw std::runtime_error("INK BOOK WITH THIS NAME ALREADY EXISTS");
    // The library's reason goes with the key, so that the message says why.
    if (!flushAs(newName, progress))
        throw LibraryRefusal("COULD NOT CREATE INK BOOK", lastErrorText());
    const std::string oldName = bookName();
    if (TIDB_RemoveBook(library, oldName.c_str()) != 0) {
        // The reason is kept before the next library call, which may replace the last error.
        // Removing the new copy undoes the save, so that the book does not remain under two names.
        const std::string reason = lastErrorText();
        if (TIDB_RemoveBook(library, newName.c_str()) != 0)
            logErrorStream() << "TIDB_RemoveBook() failed for ink book: " << newName << '\n';
        logErrorStream() << "TIDB_RemoveBook() failed for ink book: " << oldName << '\n';
        throw LibraryRefusal("COULD NOT REMOVE INK BOOK", reason);
    }
    setKey(makeInkBookKey(newName, m_bookType));
    storeKeywordsAndCollections(record, false);
}

// Raises an exception when the library refuses, so a return means that the book is gone. With
// keepCollection the collection is not refreshed here.
int InkBookModel::removeBook(bool keepCollection)
{
    const std::string name = bookName();
    if (TIDB_RemoveBook(colorLibrary(), name.c_str()) != 0) {
        logErrorStream() << "TIDB_RemoveBook() failed for ink book: " << name << '\n';
        throw std::runtime_error("Error removing ink book.");
    }
    if (!keepCollection)
        if (const auto& root = colorObjectDatabaseModel())
            root->inkBooks()->refreshInkBook(name);
    return 0;
}

// Returns true only on the call that finds the corruption: it sets the write protection, and a
// protected book is not examined again. The log path is filled only in that case and is empty
// otherwise.
bool InkBookModel::checkCorruption(std::string& logPath)
{
    logPath.clear();
    if (m_writeProtected || !GeneralPreferences::instance()->detectInkBookCorruption())
        return false;
    char log[TIDB_LOG_PATH_SIZE] = {};
    if (!TIDB_BookIsCorrupt(colorLibrary(), bookName().c_str(), log))
        return false;
    log[sizeof log - 1] = 0;
    // Set before the library is asked, so the model counts the book as protected even if that call
    // raises an exception.
    m_writeProtected = true;
    logPath = log;
    try {
        TIDB_BookSetWriteProt(colorLibrary(), bookName().c_str(), true);
    } catch (const std::exception&) {
        logErrorStream() << "TIDB_BookSetWriteProt() failed for ink book: " << bookName() << " : " << lastErrorText()
                         << '\n';
    }
    return true;
}

std::string makeUniqueInkBookName(const std::string& name, const std::vector<std::string>& takenNames)
{
    return makeUniqueName(name, {}, takenNames, isInkBookNameFree);
}

std::function<std::string(Progress*)> addInkAtTask(const InkBookModelPtr& book, const ColorObjectModelPtr& ink,
                                                   int page, int column, int row, const std::string& name)
{
    // Everything is captured by value: the task may run after the caller's variables are gone, and
    // the shared pointers keep the book and the ink alive until then. The task saves the book
    // itself, as flush is true.
    return [book, ink, page, column, row, name](Progress* progress) {
        return book->addInkAt(ink, page, column, row, true, name, progress);
    };
}

std::function<std::string(Progress*)> addInkAtFreePositionTask(const InkBookModelPtr& book,
                                                               const ColorObjectModelPtr& ink, const std::string& name)
{
    return [book, ink, name](Progress* progress) { return book->addInkAtFreePosition(ink, true, name, progress); };
}
