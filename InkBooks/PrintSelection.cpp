#include "InkBooks/PrintSelection.h"

#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintInkBookDialog.h"

#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"

#include <algorithm>

namespace {

using Books = std::vector<InkBookModelPtr>;
using Entries = PrintInkBookData::Entries;

void runPrintDialog(QWidget* parent, const InkBookModelPtr& book, const Entries& entries, PIBSelectionMode mode)
{
    PrintInkBookDialog dialog(PrintInkBookRequest::fromInkBooks({book}, entries, mode), parent);
    dialog.exec();
}

// Distinct books in first-seen order.
void addBook(Books& books, const InkBookModelPtr& book)
{
    if (!book)
        return;
    if (std::none_of(books.begin(), books.end(), [&](const InkBookModelPtr& b) { return b->isSameObject(*book); }))
        books.push_back(book);
}

} // namespace

InkBookModelPtr chooseInkBookToPrint(QWidget* parent, const Books& books)
{
    if (books.size() == 1)
        return books.front();
    ColorObjectsSelectorDialog dialog(parent);
    dialog.setMessageText(translateToQString("IT IS ONLY POSSIBLE TO PRINT A SINGLE INK BOOK.") + QStringLiteral("\n\n")
                          + translateToQString("PLEASE SELECT THE INK BOOK YOU WANT TO PRINT:"));
    dialog.setWindowModality(Qt::WindowModal);
    ColorObjectGroupGroupBuilder builder("");
    builder.addInkBooks(
        [books](const ColorObjectModelPtr& object) {
            return object && std::any_of(books.begin(), books.end(), [&](const InkBookModelPtr& book) {
                       return book && book->isSameObject(*object);
                   });
        },
        "");
    return boost::dynamic_pointer_cast<InkBookModel>(runColorObjectSelector(&dialog, builder.model(), nullptr));
}

void printSelectedInkBooks(QWidget* parent, const Books& books)
{
    if (books.empty())
        return;
    const InkBookModelPtr book = books.size() > 1 ? chooseInkBookToPrint(parent, books) : books.front();
    if (!book)
        return;
    runPrintDialog(parent, book, book->occupiedEntries(), EntireInkBook);
}

void printSelectedInks(QWidget* parent, const std::vector<InkModelPtr>& inks)
{
    if (inks.empty())
        return;
    Books books;
    Entries entries;
    for (const InkModelPtr& ink : inks) {
        addBook(books, ink ? ink->inkBook() : InkBookModelPtr());
        entries.push_back(ink ? ink->positionInBook() : InkBookEntryModelPtr());
    }
    InkBookModelPtr book = inks.front() ? inks.front()->inkBook() : InkBookModelPtr();
    if (books.size() > 1)
        book = chooseInkBookToPrint(parent, books);
    if (!book)
        return;
    if (static_cast<int>(inks.size()) >= book->numEntries()) {
        runPrintDialog(parent, book, book->occupiedEntries(), EntireInkBook);
        return;
    }
    // Every entry of the dialog holds an ink: inks without a place are left out.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const InkBookEntryModelPtr& entry) { return !entry || entry->isEmpty(); }),
                  entries.end());
    runPrintDialog(parent, book, entries, InkSelection);
}

void printSelectedInkBookEntries(QWidget* parent, const Entries& entries)
{
    Entries kept;
    Books books;
    for (const InkBookEntryModelPtr& entry : entries) {
        if (!entry || entry->isEmpty())
            continue;
        kept.push_back(entry);
        addBook(books, entry->ink()->inkBook());
    }
    if (kept.empty())
        return;
    std::stable_sort(kept.begin(), kept.end(), inkBookEntryLessThan);
    InkBookModelPtr book = kept.front()->ink()->inkBook();
    if (books.size() != 1)
        book = chooseInkBookToPrint(parent, books);
    if (!book)
        return;
    if (static_cast<int>(entries.size()) >= book->numOccupiedPositions())
        runPrintDialog(parent, book, book->occupiedEntries(), EntireInkBook);
    else
        runPrintDialog(parent, book, kept, InkSelection);
}
