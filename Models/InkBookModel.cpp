// The ink-book model: identity, its ink children, the two groups of
// positions, and keeping both in step with the ink database.
#include "Models/InkBookModel.h"

#include "Keywords/ObjectMetaData.h"
#include "Keywords/SearchCriteria.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/ModelTexts.h"
#include "Models/SettingsFileDates.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Library counts can come back negative; they become 0 here, so loops over pages, columns or rows
// simply do not run.
int countOrZero(int n) { return std::max(0, n); }

// The book and ink texts of a handle; false unless both are there.
bool handleNames(const TInk* handle, std::string& book, std::string& ink)
{
    // Both start as null, so a text the library leaves unset is caught by the test below.
    const char* b = nullptr;
    const char* i = nullptr;
    // TInk_GetName answers 0 on success. On failure book and ink keep what the caller had in them.
    if (!handle || TInk_GetName(handle, &b, &i) != 0 || !b || !i)
        return false;
    // Copies are made, so the caller may kill the handle and go on using the texts.
    book = b;
    ink = i;
    return true;
}

} // namespace

// The library is asked for the book before the type is looked at, so an unknown book gets an empty
// vendor whatever its type. A key is returned in each case; problems are just logged.
Keywords::ObjectKey makeInkBookKey(const std::string& name, int bookType)
{
    std::string vendor;
    if (!TIDB_BookExists(colorLibrary(), name.c_str()))
        logErrorStream() << "Ink book appears not to exist: " << name << '\n';
    else if (bookType == TCMS::MakerInkBook)
        vendor = "Tressel";
    else if (bookType == TCMS::LiveInkBook)
        vendor = "PantoneLive";
    else
        logErrorStream() << "Unrecognised ink book type = " << bookType << '\n';
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"InkBook", vendor}, Keywords::ObjectKeyPath{name});
}

// The position part of the key joins the three numbers as they are, without adding 1: page 0,
// column 3, row 12 gives "0-3-12".
Keywords::ObjectKey makeInkBookEntryKey(const std::string& bookName, int page, int column, int row)
{
    // As unsigned numbers the parts never carry a minus sign, so the two dashes stay plain
    // separators.
    const std::string position =
        std::to_string(unsigned(page)) + "-" + std::to_string(unsigned(column)) + "-" + std::to_string(unsigned(row));
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"InkBookEntry"}, Keywords::ObjectKeyPath{bookName, position});
}

InkBookModelPtr makeMissingInkBookModel(const std::string& name)
{
    // The maker type does not give the key a vendor when the library lacks the book:
    // makeInkBookKey() then logs the name and leaves the vendor empty.
    InkBookModelPtr book(new InkBookModel(makeInkBookKey(name, TCMS::MakerInkBook), TCMS::MakerInkBook));
    book->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    return book;
}

InkBookModelPtr findInkBook(const std::string& name)
{
    // The root may be null, in which case no book is found.
    const auto& root = colorObjectDatabaseModel();
    return root ? root->inkBooks()->findInkBook(name) : InkBookModelPtr();
}

InkBookModelPtr inkBookUsingName(const std::string& name, const InkBookModel* except)
{
    const auto& root = colorObjectDatabaseModel();
    if (!root || !root->inkBooks() || name.empty())
        return InkBookModelPtr();
    // This is a linear walk over the listed books. Each is tested under its stored and its shown
    // name, and the first match wins.
    InkBooksModel& books = *root->inkBooks();
    for (int i = 0, n = books.numInkBooks(); i < n; ++i) {
        const InkBookModelPtr book = books.inkBook(i);
        if (book && book.get() != except
            && (strcmp_ci(book->bookName().c_str(), name.c_str()) == 0
                || strcmp_ci(book->name().c_str(), name.c_str()) == 0))
            return book;
    }
    return InkBookModelPtr();
}

// Three places can claim a name: the tree by stored name, the listed books by stored or shown name
// regardless of case, and the library itself, which may hold a book the tree does not list.
bool isInkBookNameFree(const std::string& name)
{
    return !findInkBook(name) && !inkBookUsingName(name) && !TIDB_BookExists(colorLibrary(), name.c_str());
}

// The result is not null: a name unknown to the tree yields a fresh placeholder on each call, and
// that placeholder is not added to the tree.
InkBookModelPtr findInkBookOrPlaceholder(const std::string& name)
{
    InkBookModelPtr book = findInkBook(name);
    return book ? book : makeMissingInkBookModel(name);
}

std::string inkBookDisplayName(const std::string& storedName)
{
    // The buffer is zeroed first and its last byte is set to 0 after the call, so the returned
    // text ends within 1024 bytes. The library's result code is not looked at here;
    // libraryDisplayName() is the variant that reports failure.
    char buffer[1024] = {};
    TIDB_BGNameToGUINameOfBook(colorLibrary(), storedName.c_str(), buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

// One book's file goes by another name than the book: "ncsindex" is kept in the files of
// "ncsatlas". Other names pass through unchanged.
std::string inkBookFileName(const std::string& storedName)
{
    return storedName == "ncsindex" ? std::string("ncsatlas") : storedName;
}

// The entry keeps a plain pointer to its book, not a shared one, so it does not keep the book
// alive. Without a book its key is built with an empty book name.
InkBookEntryModel::InkBookEntryModel(InkBookModel* book, int page, int column, int row, const InkModelPtr& ink)
    : ColorObjectModel(makeInkBookEntryKey(book ? book->bookName() : std::string(), page, column, row)), m_book(book),
      m_page(page), m_column(column), m_row(row), m_ink(ink)
{}

InkBookEntryModel::~InkBookEntryModel() { m_ink.reset(); }

// shared_from_this() needs the book to be owned by a shared pointer already, so this must not be
// called while the book is still being constructed.
InkBookModelPtr InkBookEntryModel::book() const
{
    return m_book ? boost::static_pointer_cast<InkBookModel>(m_book->shared_from_this()) : InkBookModelPtr();
}

bool InkBookEntryModel::isInkBookEntry() const { return true; }
// An entry without a book counts as write-protected; otherwise the book decides.
bool InkBookEntryModel::doIsWriteProtected() const { return !m_book || m_book->isWriteProtected(); }
// Name and type name are borrowed from the ink at the position, so both are empty for an empty
// position and change when setInk() puts another ink there.
std::string InkBookEntryModel::doName() const { return m_ink ? m_ink->name() : std::string(); }
std::string InkBookEntryModel::doTypeName() const { return m_ink ? m_ink->typeName() : std::string(); }
bool InkBookEntryModel::isCatalogued() const { return false; }

// A live book is write-protected by its type alone, without asking the library. For other types
// the library's answer is taken once, here, and kept in m_writeProtected.
InkBookModel::InkBookModel(const Keywords::ObjectKey& key, int bookType)
    : ColorObjectWithChildrenAsVectorModel(key),
      m_writeProtected(bookType == TCMS::LiveInkBook || TIDB_BookIsWriteProt(colorLibrary(), key.name().c_str()) != 0),
      m_bookType(bookType)
{}

InkBookModel::~InkBookModel()
{
    // Both groups share the same entries, which point back to this book. Dropping the groups in
    // the destructor body releases them while the book's members still exist.
    m_entriesByRow.reset();
    m_entriesByColumn.reset();
}

bool InkBookModel::isInkBook() const { return true; }
int InkBookModel::childSortMode() const { return 0; }
bool InkBookModel::doIsWriteProtected() const { return m_writeProtected; }
bool InkBookModel::doIsCopyable() const { return m_bookType != TCMS::LiveInkBook; }
bool InkBookModel::doIsComplete() const { return m_bookType != TCMS::LiveInkBook; }
bool InkBookModel::doIsReferenced() const { return TIDB_BookIsReferenced(colorLibrary(), bookName().c_str()) != 0; }

// A book the library does not have shows an empty name, not its stored one.
std::string InkBookModel::doName() const
{
    return TIDB_BookExists(colorLibrary(), bookName().c_str()) ? inkBookDisplayName(bookName()) : std::string();
}

std::string InkBookModel::doIconPath() const
{
    return m_bookType == TCMS::LiveInkBook ? ":/SmallPantoneLiveIcon.png" : ":/SmallInkBookIcon.png";
}

std::string InkBookModel::doBigIconPath() const
{
    return m_bookType == TCMS::LiveInkBook ? ":/BigPantoneLiveIcon.png" : ":/PantoneInkBookIcon.png";
}

std::string InkBookModel::doTypeName() const
{
    // Translated once per process.
    static const std::string maker = localizeKey("VANTREL INK BOOK");
    static const std::string live = localizeKey("PANTONE LIVE INK BOOK");
    // A type that is neither of the two known ones gets an empty text.
    return m_bookType == TCMS::MakerInkBook ? maker : m_bookType == TCMS::LiveInkBook ? live : std::string();
}

int InkBookModel::numPages() const { return countOrZero(TIDB_GetNrOfPagesInBook(colorLibrary(), bookName().c_str())); }
int InkBookModel::numRows() const { return countOrZero(TIDB_GetNrOfRowsInBook(colorLibrary(), bookName().c_str())); }

int InkBookModel::numColumns() const
{
    return countOrZero(TIDB_GetNrOfColumnsInBook(colorLibrary(), bookName().c_str()));
}

// Counts positions, filled or not: 2 pages of 4 columns and 5 rows give 40.
int InkBookModel::capacity() const
{
    const auto library = colorLibrary();
    const int p = TIDB_GetNrOfPagesInBook(library, bookName().c_str());
    const int c = TIDB_GetNrOfColumnsInBook(library, bookName().c_str());
    const int r = TIDB_GetNrOfRowsInBook(library, bookName().c_str());
    // The signs are tested before multiplying because two negative answers would otherwise make a
    // positive product: -1 * -1 * 30 is 30.
    return p < 0 || c < 0 || r < 0 ? 0 : p * c * r;
}

// Counts the children, one per distinct ink, not the positions. An ink placed twice counts once
// here but twice in numOccupiedPositions().
int InkBookModel::numEntries() { return numChildren(); }
ColorObjectModelPtr InkBookModel::entryAt(int index) { return child(index); }

InkBookModel::InkList InkBookModel::inks()
{
    // Called for its effect before children() is read; the count itself is not needed.
    numChildren();
    InkList list;
    for (const auto& c : children())
        list.push_back(boost::static_pointer_cast<InkModel>(c));
    return list;
}

// Reuses the entry already at this index and changes just its ink, so whoever holds that entry
// sees the new one. A new entry is made when the index lies past the end of the current list.
InkBookEntryModelPtr InkBookModel::entryForPosition(const ColorObjectModelList& current, std::size_t index, int page,
                                                    int column, int row, const InkModelPtr& ink)
{
    if (index < current.size()) {
        auto entry = boost::static_pointer_cast<InkBookEntryModel>(current[index]);
        entry->setInk(ink);
        return entry;
    }
    return InkBookEntryModelPtr(new InkBookEntryModel(this, page, column, row, ink));
}

// The answer is cached along with the stored name it belongs to, so a changed stored name leads to
// a new question, as does clearing m_displayNameKnown. A failure is not cached and leaves the
// caller's string untouched.
bool InkBookModel::libraryDisplayName(std::string& name) const
{
    const std::string stored = bookName();
    if (!m_displayNameKnown || m_displayNameOf != stored) {
        char buffer[1024] = {};
        if (TIDB_BGNameToGUINameOfBook(colorLibrary(), stored.c_str(), buffer) != 0)
            return false;
        buffer[sizeof buffer - 1] = 0;
        m_displayName = buffer;
        m_displayNameOf = stored;
        m_displayNameKnown = true;
    }
    name = m_displayName;
    return true;
}

// Asks the library what lies at the position of the model's entry and compares ink names without
// regard to case. False also when the model names no entry or the position is empty.
bool InkBookModel::holdsAtItsPosition(const InkModel& ink) const
{
    const InkBookEntryModel* entry = ink.entry();
    if (!entry)
        return false;
    TInk* handle = TIDB_GetInkAtPos(colorLibrary(), bookName().c_str(), entry->page(), entry->column(), entry->row());
    std::string book, name;
    const bool same = handleNames(handle, book, name) && strcmp_ci(name.c_str(), ink.inkName().c_str()) == 0;
    // The handle is released whatever the comparison gave, including when its names could not be
    // read.
    if (handle)
        TInk_Kill(handle);
    return same;
}

// Walks the positions in library order, page then column then row, and builds the child list and
// the column group in one pass. Models from the earlier load are reused by key, so pointers held
// to them stay current; a new model is made just for an ink without one.
void InkBookModel::fillChildren(Progress* progress)
{
    // The book is being read afresh, so the cached display name must be asked for again.
    m_displayNameKnown = false;
    const auto library = colorLibrary();
    const std::string name = bookName();
    // The earlier children are kept here until the end, both for reuse and to find those the book
    // has dropped.
    auto old = childrenByKey();
    ColorObjectModelList newChildren;
    std::map<std::string, InkModelPtr> seen;
    const int type = TIDB_GetTypeOfBook(library, name.c_str());
    const int total = TIDB_GetNumberOfInks(library, name.c_str());
    const int pages = numPages(), rows = numRows(), columns = numColumns();
    if (!m_entriesByColumn)
        m_entriesByColumn.reset(new ColorObjectGroupModel(name));
    // This is a copy of the list, so the old entries stay alive and in order while the new list is
    // built and the group is resized.
    const ColorObjectModelList current = m_entriesByColumn->children();
    ColorObjectModelList entries;
    int count = 0;
    for (int page = 0; page < pages; ++page)
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row) {
                InkModelPtr ink;
                if (TInk* handle = TIDB_GetInkAtPos(library, name.c_str(), page, column, row)) {
                    ++count;
                    // The count is of filled positions, so an ink at several positions can push it
                    // past the total: 30 of 25 would be 120 and is held at 100. A total of 0 or
                    // less skips the division.
                    if (progress)
                        progress->setValue(total > 0 ? std::min(100.0, 100.0 * count / total) : 100.0);
                    std::string bookText, inkText;
                    handleNames(handle, bookText, inkText);
                    const Keywords::ObjectKey key = inkKey(name, inkText, type);
                    // The inks met in this pass are tested first, so a second position of an ink
                    // shares the model made or reused at the first. The child list therefore gets
                    // each ink name once.
                    if (auto s = seen.find(inkText); s != seen.end()) {
                        TInk_Kill(handle);
                        ink = s->second;
                    } else if (auto o = old.find(key); o != old.end()) {
                        // The kept model has its own handle, so the one just fetched is released.
                        TInk_Kill(handle);
                        ink = boost::static_pointer_cast<InkModel>(o->second);
                        // A model kept from before names its first position
                        // anew, and its names as the book now has them.
                        ink->setEntry(nullptr);
                        ink->forgetDisplayNames();
                        newChildren.push_back(ink);
                        seen[inkText] = ink;
                    } else {
                        // Here the handle is passed on to the new model and must not be killed,
                        // unlike in the two branches above.
                        ink.reset(new InkModel(this, key, handle));
                        newChildren.push_back(ink);
                        seen[inkText] = ink;
                    }
                }
                // The number of entries so far is the index of this position, since empty
                // positions get an entry too. entryAtPosition() relies on that.
                auto entry = entryForPosition(current, entries.size(), page, column, row, ink);
                // Set at the first position only; later positions of the same ink leave it alone.
                if (ink && !ink->entry())
                    ink->setEntry(entry.get());
                entries.push_back(entry);
            }
    m_entriesByColumn->resizeChildren(entries);
    if (progress)
        progress->setValue(100.0);
    // A model the book no longer holds names no position of it.
    for (const auto& o : old)
        if (auto gone = boost::static_pointer_cast<InkModel>(o.second); !seen.count(gone->inkName()))
            gone->setEntry(nullptr);
    // The children are replaced last, once the entries and the models' positions agree with the
    // library.
    setChildren(newChildren);
}

// Reads the positions anew without touching the child list. It makes no ink models: a position
// whose ink is not among the children is left empty. Both groups are refreshed together, which
// keeps them in step.
void InkBookModel::rebuildEntries()
{
    m_displayNameKnown = false;
    const auto library = colorLibrary();
    const std::string name = bookName();
    auto byKey = childrenByKey();
    const int pages = numPages(), rows = numRows(), columns = numColumns();
    const int type = TIDB_GetTypeOfBook(library, name.c_str());
    if (!m_entriesByColumn)
        m_entriesByColumn.reset(new ColorObjectGroupModel(name));
    const ColorObjectModelList current = m_entriesByColumn->children();
    ColorObjectModelList entries;
    for (int page = 0; page < pages; ++page)
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row) {
                InkModelPtr ink;
                if (TInk* handle = TIDB_GetInkAtPos(library, name.c_str(), page, column, row)) {
                    std::string bookText, inkText;
                    handleNames(handle, bookText, inkText);
                    // Looked up by the same key that fillChildren() gives its models, so book
                    // name, ink name and type must all match.
                    if (auto c = byKey.find(inkKey(name, inkText, type)); c != byKey.end())
                        ink = boost::static_pointer_cast<InkModel>(c->second);
                    // No model takes this handle over, so it is released whether or not a child
                    // matched.
                    TInk_Kill(handle);
                }
                entries.push_back(entryForPosition(current, entries.size(), page, column, row, ink));
            }
    // Each child names its first position in library order, none when the
    // book no longer places it, as the book reads now.
    for (const auto& c : byKey)
        boost::static_pointer_cast<InkModel>(c.second)->setEntry(nullptr);
    // The entries run in library order and an ink that already names one is passed over, so the
    // first position wins.
    for (const auto& e : entries)
        if (const InkModelPtr ink = boost::static_pointer_cast<InkBookEntryModel>(e)->ink(); ink && !ink->entry())
            ink->setEntry(static_cast<InkBookEntryModel*>(e.get()));
    m_entriesByColumn->resizeChildren(entries);
    if (!m_entriesByRow)
        m_entriesByRow.reset(new ColorObjectGroupModel(name));
    // The second group holds the same entry objects in another order, so setInk() on an entry
    // shows in both. With 1 page, 2 columns and 3 rows the library indexes are taken as 0, 3, 1,
    // 4, 2, 5.
    ColorObjectModelList reading;
    for (int page = 0; page < pages; ++page)
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                reading.push_back(entries[std::size_t((page * columns + column) * rows + row)]);
    m_entriesByRow->resizeChildren(reading);
}

// Rebuilds when the group does not exist yet or when force is set; otherwise the group is returned
// as it was last read.
InkBookModel::GroupPtr InkBookModel::entriesByColumn(bool force)
{
    if (!m_entriesByColumn || force)
        rebuildEntries();
    return m_entriesByColumn;
}

// This group is made by rebuildEntries() alone, not by fillChildren(), so the first call after
// loading reads the positions again even if the column group is there.
InkBookModel::GroupPtr InkBookModel::entriesByRow(bool force)
{
    if (!m_entriesByRow || force)
        rebuildEntries();
    return m_entriesByRow;
}

InkBookEntryModelPtr InkBookModel::entryAtPosition(int page, int column, int row)
{
    const GroupPtr group = entriesByColumn();
    // The column group is a flat list with the row running fastest. With 4 columns and 5 rows,
    // page 1, column 2, row 3 is (1 * 4 + 2) * 5 + 3 = 33.
    const long index = (long(page) * numColumns() + column) * numRows() + row;
    if (page < 0 || column < 0 || row < 0 || index >= long(group->children().size()))
        return InkBookEntryModelPtr();
    return boost::static_pointer_cast<InkBookEntryModel>(group->children()[std::size_t(index)]);
}

// The list is a copy in library order, empty positions included, so callers may change it without
// affecting the group.
InkBookModel::EntryList InkBookModel::allEntries()
{
    EntryList list;
    for (const auto& e : entriesByColumn()->children())
        list.push_back(boost::static_pointer_cast<InkBookEntryModel>(e));
    return list;
}

InkBookModel::EntryList InkBookModel::occupiedEntries()
{
    EntryList list = allEntries();
    // remove_if keeps the order of what remains, so the result is still in library order.
    list.erase(std::remove_if(list.begin(), list.end(), [](const InkBookEntryModelPtr& e) { return e->isEmpty(); }),
               list.end());
    return list;
}

int InkBookModel::numOccupiedPositions() { return int(occupiedEntries().size()); }

// An ink appears once for each position it fills, unlike in inks(), which gives each child once.
InkBookModel::InkList InkBookModel::inksInPositionOrder()
{
    InkList list;
    for (const auto& e : occupiedEntries())
        list.push_back(e->ink());
    return list;
}

InkBookModel::EntryList InkBookModel::entriesOfInk(const InkModelPtr& ink)
{
    EntryList list;
    // A null ink or one of another book has no positions here, so the walk is skipped.
    if (!ink || ink->inkBook().get() != this)
        return list;
    // Inks are compared as model pointers, not by name, so a separate model of the same ink finds
    // nothing.
    for (const auto& e : allEntries())
        if (e->ink() == ink)
            list.push_back(e);
    return list;
}

std::string InkBookModel::pageTitle(int page) const
{
    if (page < 0 || page >= numPages())
        return std::string();
    // Pages count from 0 inside and from 1 for the user: page 2 is shown as 3. A translated text
    // without %i is returned as it is.
    std::string title = localizeKey("PAGE %i");
    if (const auto at = title.find("%i"); at != std::string::npos)
        title.replace(at, 2, std::to_string(page + 1));
    return title;
}

bool InkBookModel::fileDates(Keywords::DateTime& created, Keywords::DateTime& modified) const
{
    // The file name is built from the stored name after its one exception, so "ncsindex" looks for
    // "idb_ncsatlas_col.res".
    if (colourSettingsFileDates("idb", "idb_" + inkBookFileName(bookName()) + "_col.res", created, modified))
        return true;
    logErrorStream() << "Could not get creation and modification date for inkbook: " << bookName() << '\n';
    return false;
}

// Both dates are fetched together; when the file gives none, a default DateTime is returned and
// the failure has been logged.
Keywords::DateTime InkBookModel::creationDate() const
{
    Keywords::DateTime created, modified;
    return fileDates(created, modified) ? created : Keywords::DateTime();
}

Keywords::DateTime InkBookModel::modificationDate() const
{
    Keywords::DateTime created, modified;
    return fileDates(created, modified) ? modified : Keywords::DateTime();
}

void InkBookModel::initialMetaData(Keywords::ObjectMetaData& record) const
{
    Keywords::DateTime created, modified;
    // When the dates cannot be read the record stays unchanged, so no default dates end up in it.
    if (!fileDates(created, modified))
        return;
    record.setCreationDate(created);
    record.setModificationDate(modified);
}

// The library resolves the name first, then the child with the same book and ink names is sought.
// A name the library does not know gives null without a log entry, because inkByHandle() returns
// early on a null handle.
InkModelPtr InkBookModel::inkByName(const std::string& inkName)
{
    TInk* handle = TIDB_GetInk(colorLibrary(), bookName().c_str(), inkName.c_str());
    InkModelPtr found = inkByHandle(handle);
    // Released only after the lookup, which works on the handle's own texts.
    if (handle)
        TInk_Kill(handle);
    return found;
}

InkModelPtr InkBookModel::inkByHandle(const TInk* handle)
{
    const char* book = nullptr;
    const char* ink = nullptr;
    if (!handle || TInk_GetName(handle, &book, &ink) != 0 || !book || !ink)
        return InkModelPtr();
    // The names are compared where they lie, without a copy of the list or
    // of a name: a strategy's inks are looked up here for every patch it
    // predicts.
    numChildren();
    for (const auto& child : children()) {
        const char* childBook = nullptr;
        const char* childInk = nullptr;
        const TInk* childHandle = static_cast<const InkModel&>(*child).tinkHandle();
        // Children without a handle or without readable names are skipped, not treated as errors.
        if (childHandle && TInk_GetName(childHandle, &childBook, &childInk) == 0 && childBook && childInk
            && strcmp_ci(childBook, book) == 0 && strcmp_ci(childInk, ink) == 0)
            return boost::static_pointer_cast<InkModel>(child);
    }
    logErrorStream() << "Failed to find ink: " << book << ' ' << ink << '\n';
    return InkModelPtr();
}

// Compares two facts, whether a child has this exact name and whether the library has the ink.
// Both: the child is refreshed. Library only: a new model is returned for the caller to add. Child
// only: the child is removed and null returned. Neither: null.
InkModelPtr InkBookModel::refreshInk(const std::string& inkName, bool& created)
{
    created = false;
    const auto library = colorLibrary();
    // Must come before the search, which reads children() directly.
    numChildren();
    InkModelPtr child;
    int childIndex = -1;
    for (std::size_t i = 0; i < children().size() && !child; ++i)
        if (auto c = boost::static_pointer_cast<InkModel>(children()[i]); c->inkName() == inkName) {
            child = c;
            childIndex = int(i);
        }
    TInk* handle = TIDB_GetInk(library, bookName().c_str(), inkName.c_str());
    if (handle) {
        if (child) {
            TInk_Kill(handle);
            // The display names of book and ink are both cached, so both are dropped to be asked
            // for again.
            m_displayNameKnown = false;
            child->forgetDisplayNames();
            // The ink may have left the position the model names (an
            // ink at two positions losing one): the entries are read anew.
            if (!holdsAtItsPosition(*child))
                rebuildEntries();
            return inkByName(inkName);
        }
        std::string bookText, inkText;
        handleNames(handle, bookText, inkText);
        // The new model takes the handle over, so it is not killed on this path.
        InkModelPtr made(
            new InkModel(this, inkKey(bookText, inkText, TIDB_GetTypeOfBook(library, bookText.c_str())), handle));
        created = true;
        // The entry and the model are made to point at each other before the change is announced,
        // so listeners see both sides set.
        if (InkBookEntryModelPtr entry = made->positionInBook()) {
            made->setEntry(entry.get());
            entry->setInk(made);
            entry->notifyChanged();
        }
        return made;
    }
    if (child) {
        // The position is emptied and announced before the model forgets its entry and leaves the
        // list. The local pointer keeps the model alive until this is finished.
        if (InkBookEntryModelPtr entry = child->positionInBook()) {
            entry->setInk(InkModelPtr());
            entry->notifyChanged();
        }
        child->setEntry(nullptr);
        removeChild(childIndex);
    }
    return InkModelPtr();
}

InkModelPtr InkBookModel::syncInk(const std::string& inkName)
{
    bool created = false;
    InkModelPtr ink = refreshInk(inkName, created);
    // refreshInk() does not add a new model to the children itself; without this step the ink
    // would have an entry but be no child.
    if (created)
        addChild(ink);
    return ink;
}

// New models are gathered and added in a single addChildren() call, not one by one. Names the
// library no longer has are left out, so the result can be shorter than the input.
InkBookModel::InkList InkBookModel::syncInks(const std::vector<std::string>& inkNames)
{
    InkList resolved;
    ColorObjectModelList made;
    for (const auto& name : inkNames) {
        bool created = false;
        if (InkModelPtr ink = refreshInk(name, created)) {
            resolved.push_back(ink);
            if (created)
                made.push_back(ink);
        }
    }
    if (!made.empty())
        addChildren(made);
    return resolved;
}

void InkBookModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("Ink"), "%"});
    // The book name is escaped so that pattern characters in it count as plain text, whereas the
    // bare % in the class path is meant as a wildcard.
    criteria.addContainerPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern(bookName())});
    removeStaleDatabaseObjects(children(), criteria);
}
