// Ink books in the model tree: the book with one entry per position of its
// pages, and the entry that names its position and the ink standing there.
#pragma once

#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/InkModel.h"

#include <string>

struct TInk;

class InkBookEntryModel : public ColorObjectModel
{
public:
    InkBookEntryModel(InkBookModel* book, int page, int row, int column, const InkModelPtr& ink);

    InkBookModelPtr book() const;
    int page() const { return m_page; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    bool isEmpty() const { return !m_ink; }
    InkModelPtr ink() const { return m_ink; }
    void setInk(const InkModelPtr& ink) { m_ink = ink; }

    bool isInkBookEntry() const override;

protected:
    bool doIsWriteProtected() const override;
    std::string doName() const override;
    std::string doTypeName() const override;
    bool isCatalogued() const override;

private:
    InkBookModel* m_book;
    int m_page, m_row, m_column;
    InkModelPtr m_ink;
};

class InkBookModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    InkBookModel(const Keywords::ObjectKey& key, int bookType);

    std::string bookName() const { return key().name(); }
    int bookType() const { return m_bookType; }
    // The library's page count; a negative answer counts as 0.
    int numPages() const;
    InkModelPtr findInk(const std::string& inkName);
    InkModelPtr inkForHandle(const TInk* handle);
    int numEntries();
    InkBookEntryModelPtr entryAt(int index);
    // The entry at a position as the ink database gives it; null past the
    // last entry.
    InkBookEntryModelPtr entryAtPosition(int page, int second, int third);
    // Writes the book; false (and a log line) on failure.
    bool flush(int argument);
    void removeInk(const std::string& inkName);

    bool isInkBook() const override;
    void fillChildren(Progress* progress) override;
    int childSortMode() const override;

protected:
    bool doIsWriteProtected() const override;
    std::string doTypeName() const override;

private:
    int m_bookType;
};

// The key of an ink book of that name and type; logs when the book or the
// type is unknown.
Keywords::ObjectKey createInkBookModel(const std::string& name, int bookType);
Keywords::ObjectKey makeInkBookEntryKey(const std::string& bookName, int page, int row, int column);
// The book of that name in the model tree, or null.
InkBookModelPtr findInkBook(const std::string& name);
