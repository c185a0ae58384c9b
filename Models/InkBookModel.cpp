#include "Models/InkBookModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBooksModel.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"

#include <algorithm>

Keywords::ObjectKey createInkBookModel(const std::string& name, int bookType)
{
    if (!TIDB_BookExists(colorLibrary(), name.c_str()))
        logErrorStream() << "Ink book appears not to exist: " << name << '\n';
    const char* kind = bookType == TCMS::MakerInkBook  ? "Tressel"
                       : bookType == TCMS::LiveInkBook ? "PantoneLive"
                                                       : nullptr;
    if (!kind) {
        logErrorStream() << "Unrecognised ink book type = " << bookType << '\n';
        return Keywords::ObjectKey();
    }
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"InkBook", kind}, Keywords::ObjectKeyPath{name});
}

Keywords::ObjectKey makeInkBookEntryKey(const std::string& bookName, int page, int row, int column)
{
    const std::string position = std::to_string(page) + "-" + std::to_string(row) + "-" + std::to_string(column);
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"InkBookEntry"}, Keywords::ObjectKeyPath{bookName, position});
}

InkBookModelPtr findInkBook(const std::string& name)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->inkBooks()->findInkBook(name) : InkBookModelPtr();
}

InkBookEntryModel::InkBookEntryModel(InkBookModel* book, int page, int row, int column, const InkModelPtr& ink)
    : ColorObjectModel(makeInkBookEntryKey(book ? book->bookName() : std::string(), page, row, column)), m_book(book),
      m_page(page), m_row(row), m_column(column), m_ink(ink)
{}

InkBookModelPtr InkBookEntryModel::book() const
{
    return m_book ? boost::static_pointer_cast<InkBookModel>(m_book->shared_from_this()) : InkBookModelPtr();
}

bool InkBookEntryModel::isInkBookEntry() const { return true; }
bool InkBookEntryModel::doIsWriteProtected() const { return !m_book || m_book->isWriteProtected(); }
std::string InkBookEntryModel::doName() const { return m_ink ? m_ink->name() : std::string(); }
std::string InkBookEntryModel::doTypeName() const { return m_ink ? m_ink->typeName() : std::string(); }
bool InkBookEntryModel::isCatalogued() const { return false; }

InkBookModel::InkBookModel(const Keywords::ObjectKey& key, int bookType)
    : ColorObjectWithChildrenAsVectorModel(key), m_bookType(bookType)
{}

bool InkBookModel::isInkBook() const { return true; }

int InkBookModel::numPages() const { return std::max(0, TIDB_GetNrOfPagesInBook(colorLibrary(), bookName().c_str())); }
int InkBookModel::childSortMode() const { return 0; }

bool InkBookModel::doIsWriteProtected() const
{
    return TIDB_BookIsWriteProtected(colorLibrary(), bookName().c_str()) != 0;
}

std::string InkBookModel::doTypeName() const
{
    return modelText(m_bookType == TCMS::LiveInkBook ? "PANTONE LIVE INK BOOK" : "INK BOOK");
}

void InkBookModel::fillChildren(Progress*)
{
    const auto library = colorLibrary();
    const std::string name = bookName();
    const int pages = std::max(0, TIDB_GetNrOfPagesInBook(library, name.c_str()));
    const int rows = std::max(0, TIDB_GetNrOfRowsInBook(library, name.c_str()));
    const int columns = std::max(0, TIDB_GetNrOfColumnsInBook(library, name.c_str()));
    auto present = childrenByKey();
    ColorObjectModelList entries;
    // Entries run down each column first, as the ink database counts them.
    for (int page = 0; page < pages; ++page)
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row) {
                const std::string inkName = TIDB_GetInkNameAtPos(library, name.c_str(), page, row, column);
                InkModelPtr ink;
                if (TInk* handle = inkName.empty() ? nullptr : TIDB_GetInk(library, name.c_str(), inkName.c_str())) {
                    const char* storedInk = nullptr;
                    TInk_GetName(handle, nullptr, &storedInk);
                    ink.reset(new InkModel(this, inkKey(name, storedInk, m_bookType), handle));
                }
                auto it = present.find(makeInkBookEntryKey(name, page, row, column));
                boost::shared_ptr<InkBookEntryModel> entry;
                if (it != present.end()) {
                    entry = boost::static_pointer_cast<InkBookEntryModel>(it->second);
                    InkModelPtr old = entry->ink();
                    // An ink still standing there keeps its model.
                    if (old && ink && old->isSameObject(*ink))
                        ink = old;
                    entry->setInk(ink);
                } else {
                    entry.reset(new InkBookEntryModel(this, page, row, column, ink));
                }
                if (ink)
                    ink->setEntry(entry.get());
                entries.push_back(entry);
            }
    setChildren(entries);
}

int InkBookModel::numEntries() { return numChildren(); }

InkBookEntryModelPtr InkBookModel::entryAt(int index)
{
    return boost::static_pointer_cast<InkBookEntryModel>(child(index));
}

InkBookEntryModelPtr InkBookModel::entryAtPosition(int page, int second, int third)
{
    const auto library = colorLibrary();
    const int rows = std::max(0, TIDB_GetNrOfRowsInBook(library, bookName().c_str()));
    const int columns = std::max(0, TIDB_GetNrOfColumnsInBook(library, bookName().c_str()));
    const long index = long(page) * rows * columns + long(second) * rows + third;
    if (index < 0 || index >= numEntries())
        return InkBookEntryModelPtr();
    return entryAt(int(index));
}

InkModelPtr InkBookModel::findInk(const std::string& inkName)
{
    TInk* opened = TIDB_GetInk(colorLibrary(), bookName().c_str(), inkName.c_str());
    InkModelPtr found = opened ? inkForHandle(opened) : InkModelPtr();
    if (opened)
        TInk_Kill(opened);
    else
        logErrorStream() << "Failed to find ink: " << bookName() << ' ' << inkName << '\n';
    return found;
}

InkModelPtr InkBookModel::inkForHandle(const TInk* handle)
{
    const char* book = nullptr;
    const char* ink = nullptr;
    if (!handle || TInk_GetName(handle, &book, &ink) != 0)
        return InkModelPtr();
    const int n = numEntries();
    for (int i = 0; i < n; ++i) {
        InkModelPtr candidate = entryAt(i)->ink();
        if (candidate && strcmp_ci(candidate->bookName().c_str(), book) == 0
            && strcmp_ci(candidate->inkName().c_str(), ink) == 0)
            return candidate;
    }
    logErrorStream() << "Failed to find ink: " << book << ' ' << ink << '\n';
    return InkModelPtr();
}

bool InkBookModel::flush(int argument)
{
    if (TIDB_FlushBook(colorLibrary(), bookName().c_str(), argument) == 0)
        return true;
    logErrorStream() << "TIDB_FlushBook() failed for ink book: " << bookName() << '\n';
    return false;
}

void InkBookModel::removeInk(const std::string& inkName)
{
    const int n = numEntries();
    for (int i = 0; i < n; ++i) {
        auto entry = entryAt(i);
        if (entry->ink() && entry->ink()->inkName() == inkName) {
            entry->ink()->setEntry(nullptr);
            entry->setInk(InkModelPtr());
            entry->notifyChanged();
        }
    }
}
