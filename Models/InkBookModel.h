// Ink books in the model tree. A book's children are its inks, one model
// per distinct ink name in position order; beside them the book keeps its
// positions as entries in two groups, one in library order (page, column,
// row) and one in reading order (page, row, column). The editing operations
// place inks, add pages, save, rename and remove the book.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/InkModel.h"

#include <functional>
#include <string>
#include <vector>

struct TInk;
class Progress;
class TOneMeasurement;

class InkBookEntryModel : public ColorObjectModel
{
public:
    InkBookEntryModel(InkBookModel* book, int page, int column, int row, const InkModelPtr& ink);
    ~InkBookEntryModel() override;

    InkBookModelPtr book() const;
    int page() const { return m_page; }
    int column() const { return m_column; }
    int row() const { return m_row; }
    bool isEmpty() const { return !m_ink; }
    InkModelPtr ink() const { return m_ink; }
    // Set by the book while it loads, rebuilds or refreshes.
    void setInk(const InkModelPtr& ink) { m_ink = ink; }

    bool isInkBookEntry() const override;

protected:
    bool doIsWriteProtected() const override;
    std::string doName() const override;
    std::string doTypeName() const override;
    bool isCatalogued() const override;

private:
    InkBookModel* m_book;
    int m_page, m_column, m_row;
    InkModelPtr m_ink;
};

class InkBookModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    using InkList = std::vector<InkModelPtr>;
    using EntryList = std::vector<InkBookEntryModelPtr>;
    using GroupPtr = boost::shared_ptr<ColorObjectGroupModel>;

    InkBookModel(const Keywords::ObjectKey& key, int bookType);
    ~InkBookModel() override;

    std::string bookName() const { return key().name(); }
    // The library's display name of the book, asked once per reading of
    // the book (its inks ask it for every row of a list); false when the
    // library has none.
    bool libraryDisplayName(std::string& name) const;
    int bookType() const { return m_bookType; }
    // The library's counts, asked anew; a negative answer counts as 0.
    int numPages() const;
    int numRows() const;
    int numColumns() const;
    int capacity() const;

    int numEntries();
    ColorObjectModelPtr entryAt(int index);
    InkList inks();
    InkModelPtr inkByName(const std::string& inkName);
    InkModelPtr inkByHandle(const TInk* handle);

    GroupPtr entriesByColumn(bool force = false);
    GroupPtr entriesByRow(bool force = false);
    // Null when the position's index is not below the number of entries.
    InkBookEntryModelPtr entryAtPosition(int page, int column, int row);
    EntryList allEntries();
    EntryList occupiedEntries();
    int numOccupiedPositions();
    InkList inksInPositionOrder();
    EntryList entriesOfInk(const InkModelPtr& ink);
    std::string pageTitle(int page) const;

    // The dates of the book's file under the write root, else the read root.
    bool fileDates(Keywords::DateTime& created, Keywords::DateTime& modified) const;
    Keywords::DateTime creationDate() const;
    Keywords::DateTime modificationDate() const;

    void rebuildEntries();
    // Brings one ink in step with the library; created tells whether a new
    // model was made (it is not a child yet).
    InkModelPtr refreshInk(const std::string& inkName, bool& created);
    InkModelPtr syncInk(const std::string& inkName);
    InkList syncInks(const std::vector<std::string>& inkNames);

    // Editing. The adding operations never throw: they answer the name the
    // ink was stored under, "" when it was not stored.
    std::string addInkAt(const ColorObjectModelPtr& ink, int page, int column, int row, bool flush,
                         const std::string& name, Progress* progress);
    std::string addInkAtFreePosition(const ColorObjectModelPtr& ink, bool flush, const std::string& name,
                                     Progress* progress);
    std::vector<std::string> addInksAt(const ColorObjectModelList& inks, int page, int column, int row,
                                       const std::vector<std::string>* names, Progress* progress);
    std::vector<std::string> addInks(const ColorObjectModelList& inks, const std::vector<std::string>* names,
                                     Progress* progress);
    EntryList nextFreeEntries(unsigned count, int page = 0, int column = 0, int row = 0);
    bool addPages(int n);
    bool redefineSingleMeasurementInk(const InkModelPtr& ink, const TOneMeasurement& measurement, Progress* progress);
    bool flush(Progress* progress);
    // Writes the book as a new book of that name; false, with the system's
    // error number in systemError when its file could not be written.
    bool flushAs(const std::string& newName, Progress* progress, int* systemError = nullptr);
    // Both throw std::runtime_error with a text for the user.
    void rename(const std::string& newName, Progress* progress);
    int removeBook(bool keepCollection);
    // True when the book was found corrupt now; it is then write-protected
    // and logPath names the log the library wrote (empty when none).
    bool checkCorruption(std::string& logPath);

    bool isInkBook() const override;
    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;
    int childSortMode() const override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsCopyable() const override;
    bool doIsComplete() const override;
    bool doIsReferenced() const override;
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doBigIconPath() const override;
    std::string doTypeName() const override;
    void initialMetaData(Keywords::ObjectMetaData& record) const override;

private:
    std::vector<std::string>
    addBatch(const ColorObjectModelList& inks, const std::vector<std::string>* names, Progress* progress,
             const std::function<std::string(const ColorObjectModelPtr&, const std::string&, std::size_t)>& addOne);
    InkBookEntryModelPtr entryForPosition(const ColorObjectModelList& current, std::size_t index, int page, int column,
                                          int row, const InkModelPtr& ink);
    // Whether the library still has the ink at the position its model names.
    bool holdsAtItsPosition(const InkModel& ink) const;

    bool m_writeProtected;
    int m_bookType;
    mutable std::string m_displayName, m_displayNameOf; // the name, and the stored name it is of
    mutable bool m_displayNameKnown = false;
    GroupPtr m_entriesByColumn;
    GroupPtr m_entriesByRow;
};

// The key of an ink book of that name and type; logs when the book or the
// type is unknown, and the vendor is then empty.
Keywords::ObjectKey makeInkBookKey(const std::string& name, int bookType);
Keywords::ObjectKey makeInkBookEntryKey(const std::string& bookName, int page, int column, int row);
// A write-protected, missing book of that name, for lists that name a book
// the database lacks.
InkBookModelPtr makeMissingInkBookModel(const std::string& name);
// The book of that name in the model tree, or null.
InkBookModelPtr findInkBook(const std::string& name);
// The listed book, other than except, stored or shown under the name
// (without regard to case), or null. The list shows books by their shown
// names, so a book made or renamed must not take one of those either.
InkBookModelPtr inkBookUsingName(const std::string& name, const InkBookModel* except = nullptr);
// No book is stored or shown under the name.
bool isInkBookNameFree(const std::string& name);
InkBookModelPtr findInkBookOrPlaceholder(const std::string& name);
std::string inkBookDisplayName(const std::string& storedName);
std::string inkBookFileName(const std::string& storedName);
// A free name for a new book (isInkBookNameFree): the name, else
// name_(2), name_(3), ...
std::string makeUniqueInkBookName(const std::string& name, const std::vector<std::string>& takenNames);

// The two adding operations as tasks with saving on; each holds the book
// until it has run.
std::function<std::string(Progress*)> addInkAtTask(const InkBookModelPtr& book, const ColorObjectModelPtr& ink,
                                                   int page, int column, int row, const std::string& name);
std::function<std::string(Progress*)> addInkAtFreePositionTask(const InkBookModelPtr& book,
                                                               const ColorObjectModelPtr& ink, const std::string& name);
