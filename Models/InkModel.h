// The model of one ink: an ink of an ink book, an unregistered colour ink,
// a placeholder of a missing ink, or one of the RGB process inks, with its
// names, definition and colour.
#pragma once

#include "Models/ColorObjectModel.h"

#include <array>
#include <string>

struct TInk;
class Progress;
class InkBookModel;
class InkBookEntryModel;
class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
using InkBookModelPtr = boost::shared_ptr<InkBookModel>;
using InkBookEntryModelPtr = boost::shared_ptr<InkBookEntryModel>;

class InkModel : public ColorObjectModel
{
public:
    // The model owns the handle from now on.
    InkModel(InkBookModel* book, const Keywords::ObjectKey& key, TInk* handle);
    ~InkModel() override;

    TInk* tinkHandle() const { return m_handle; }
    InkBookModelPtr inkBook() const;
    InkBookEntryModelPtr positionInBook() const;
    std::string inkName() const { return key().name(); }
    std::string bookName() const { return key().objectPath().firstElement(); }
    std::string displayName() const;
    std::string bookDisplayName() const;
    std::string shortName() const;
    bool isInUnsaveableBook() const;
    bool isRgbProcessInkModel() const;
    int definitionType() const;
    std::string definitionTypeText() const;
    std::array<double, 3> lab() const;
    std::array<double, 3> rgb() const;

    bool isInk() const override;
    ColorObjectModelList referencingObjects() const override;
    void releaseHandle() override;

    void setHandle(TInk* handle);
    // Stores the handle as it is: the previous one is the caller's to close.
    void setTinkHandle(TInk* handle);
    // Set by the ink book when it places the ink in an entry, and cleared
    // when the ink has no position in the book.
    void setEntry(InkBookEntryModel* entry) { m_entry = entry; }
    // The book was read or written again: the names are asked anew.
    void forgetDisplayNames();
    InkBookEntryModel* entry() const { return m_entry; }
    void setBook(InkBookModel* book) { m_book = book; }
    // Both throw std::runtime_error with the ink database's reason.
    void rename(const std::string& newName, Progress* progress);
    void remove(bool noFlush, bool keepInBookModel, Progress* progress);

protected:
    bool doIsWriteProtected() const override;
    bool doIsDisabled() const override;
    bool doIsCopyable() const override;
    bool doIsSelectable() const override;
    bool doIsReferenced() const override;
    std::string doName() const override;
    std::string doTypeName() const override;

private:
    void closeHandle();
    // The library's display name of the ink (of its book with book set),
    // from the cache when asked before; false when the library has none.
    bool libraryDisplayName(bool book, std::string& name) const;

    InkBookModel* m_book = nullptr;
    InkBookEntryModel* m_entry = nullptr;
    TInk* m_handle = nullptr;
    mutable int m_definitionTypeCache = -1;
    // The library's display names of the ink and its book, asked once: a
    // list asks every ink for both on each search, sort and grouping, and
    // each answer reads the book.
    mutable std::string m_displayName, m_bookDisplayName;
    mutable bool m_displayNameKnown = false, m_bookDisplayNameKnown = false;
};

Keywords::ObjectKey inkKey(const std::string& bookName, const std::string& inkName, int bookType);
InkModelPtr findInk(const std::string& bookName, const std::string& inkName);
// Never null: a placeholder when the book or the ink is missing.
InkModelPtr findOrCreateInkModel(const std::string& bookName, const std::string& inkName, bool asProfileInk);
bool isRgbProcessInk(const std::string& bookName, const std::string& inkName);
// An unregistered colour ink owning handle; null for a null handle.
InkModelPtr inkModelFromHandle(TInk* handle, const std::string& name);
// The book's model of the ink of handle, or a placeholder; never null.
InkModelPtr inkModelForHandle(TInk* handle);
InkModelPtr missingInkInBook(const InkBookModelPtr& book, const std::string& inkName);
InkModelPtr missingInkModel(const std::string& bookName, const std::string& inkName);
InkModelPtr unknownInkModel();
std::string inkDisplayName(const std::string& bookName, const std::string& inkName);
