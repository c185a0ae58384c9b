// Name checks, renaming and deletion of ink books and inks.
#include "AppServices/TextLookup.h"
#include "InkBooks/InkBookActions.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/LibraryRefusal.h"
#include "Models/InkModel.h"
#include "View/ColorObjectErrorItems.h"
#include "View/ColorObjectsLinksDialog.h"
#include "View/DeleteWarnings.h"
#include "AppServices/PostToGuiThread.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MultipleErrorsDialog.h"

#include <QMessageBox>

#include <algorithm>
#include <exception>

namespace {

QString trWith(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, Placeholder("%1", value), std::string());
}

std::string localizedWith(const char* key, const std::string& value)
{
    return localizeReplace1(key, Placeholder("%1", value), std::string());
}

// A refused name: OK keeps the editor open (1), anything else abandons the
// edit (2).
int refuse(QWidget* parent, const char* title, const QString& text)
{
    const auto answer = QMessageBox::warning(parent, translateToQString(title), text,
                                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    return answer == QMessageBox::Ok ? 1 : 2;
}

// What the three checks share after the comparison with the current name;
// a null asker answers 2 without a message for the rules that need one.
int checkName(QWidget* parent, bool silentWithoutParent, const std::string& name, const char* emptyTitle,
              const char* spacesText, bool exists, const char* existsText, const char* existsTitle)
{
    if (name.empty())
        return !parent && silentWithoutParent ? 2
                                              : refuse(parent, emptyTitle, translateToQString("PLEASE ENTER A NAME"));
    if (hasOuterWhitespace(name))
        return refuse(parent, "MESSAGE", translateToQString(spacesText));
    if (exists)
        return !parent && silentWithoutParent ? 2 : refuse(parent, existsTitle, trWith(existsText, name));
    return 0;
}

bool askToDelete(QWidget* parent, std::size_t count, const char* one, const char* several)
{
    return QMessageBox::question(parent, translateToQString("MESSAGE"), translateToQString(count == 1 ? one : several),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           != QMessageBox::No;
}

template <class List>
std::vector<boost::shared_ptr<ColorObjectModel>> asObjects(const List& list)
{
    return {list.begin(), list.end()};
}

void showLinks(QWidget* parent, const std::vector<boost::shared_ptr<ColorObjectModel>>& objects, const QString& message,
               bool showInkBooks)
{
    ColorObjectsLinksDialog dialog(parent, objects, Qt::Sheet);
    if (!message.isEmpty())
        dialog.setMessageText(message);
    dialog.execIfLinked(showInkBooks);
}

void showFailures(QWidget* parent, const InkActionFailures& failures, const char* title, const char* message)
{
    if (failures.empty())
        return;
    MultipleErrorsDialog dialog(parent);
    dialog.setWindowTitle(translateToQString(title));
    dialog.setMessage(translateToQString(message));
    for (const auto& f : failures)
        dialog.addError(createColorObjectErrorItem(1, f.first, f.second));
    dialog.exec();
}

// The objects the unfinished-task confirmation leaves; empty on CANCEL and
// when there was nothing to delete.
template <class Model>
std::vector<boost::shared_ptr<Model>> confirmAgainstTasks(QWidget* parent,
                                                          const std::vector<boost::shared_ptr<Model>>& list)
{
    if (list.empty())
        return {};
    auto objects = asObjects(list);
    if (confirmDeleteColorObjects(parent, objects, true) == DeleteCancelled)
        return {};
    std::vector<boost::shared_ptr<Model>> left;
    for (const auto& o : objects)
        if (auto m = boost::dynamic_pointer_cast<Model>(o))
            left.push_back(m);
    return left;
}

QString exceptionText(const std::exception& e, bool translate)
{
    QString text = translate ? translateToQString(e.what()) : QString::fromUtf8(e.what());
    if (text.isEmpty())
        text = QString::fromStdString(lastErrorText());
    // What the library refused is told with its reason.
    const auto* refusal = dynamic_cast<const LibraryRefusal*>(&e);
    if (refusal && !refusal->reason().empty())
        text += QStringLiteral(": ") + QString::fromStdString(refusal->reason());
    return text;
}

} // namespace

int validateInkBookRename(QWidget* parent, const boost::shared_ptr<InkBookModel>& book, const std::string& newName)
{
    if (book && newName == book->bookName())
        return 0;
    return checkName(parent, false, newName, "RENAME INK BOOK", "INK BOOK NAMES CANNOT START OR END WITH SPACES.",
                     findInkBook(newName) != nullptr || inkBookUsingName(newName, book.get()) != nullptr,
                     "AN INK BOOK WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.",
                     "RENAME INK BOOK");
}

int validateNewInkBookName(QWidget* parent, const std::string& name)
{
    return checkName(parent, true, name, "CREATE INK BOOK", "INK BOOK NAMES CANNOT START OR END WITH SPACES.",
                     !isInkBookNameFree(name),
                     "AN INK BOOK WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.",
                     "CREATE INK BOOK");
}

int validateInkRename(QWidget* parent, const boost::shared_ptr<InkModel>& ink, const std::string& newName)
{
    if (ink && newName == ink->inkName())
        return 0;
    const bool exists = ink && !newName.empty() && findInk(ink->bookName(), newName) != nullptr;
    return checkName(parent, false, newName, "MESSAGE", "INK NAMES CANNOT START OR END WITH SPACES.", exists,
                     "AN INK WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.", "MESSAGE");
}

QString renameInkBookTask(const boost::shared_ptr<InkBookModel>& book, const std::string& newName, bool checkLinks,
                          Progress* progress)
{
    QString result;
    bool linked = false;
    if (checkLinks) {
        progress->setText(localizedWith("CHECKING FOR LINKS TO INK BOOK '%1'", book->name()));
        linked = book->isReferenced();
        progress->setValue(50);
        if (linked)
            result = translateToQString(
                "THE SELECTED INKBOOK CANNOT BE RENAMED BECAUSE THERE ARE LINKS TO INKS IN THIS INKBOOK");
    }
    if (!linked && !progress->isCancelled()) {
        progress->setText(localizedWith("SAVING INK BOOK '%1'", book->name()));
        try {
            book->rename(newName, nullptr);
        } catch (const std::exception& e) {
            result = translateReplacingToQString(
                "ERROR RENAMING INK BOOK: %1", Placeholder("%1", exceptionText(e, true).toStdString()), std::string());
        }
    }
    progress->setValue(100);
    return result;
}

bool renameInkBook(QWidget* parent, const boost::shared_ptr<InkBookModel>& book, const std::string& newName,
                   bool checkLinks)
{
    if (!book || newName == book->bookName())
        return false;
    InkModelList linked;
    for (const auto& ink : book->inks())
        if (ink && ink->isReferenced())
            linked.push_back(ink);
    if (!linked.empty()) {
        showLinks(parent, asObjects(linked),
                  translateToQString(
                      "THE SELECTED INK BOOK CANNOT BE RENAMED BECAUSE INKS ARE REFERENCED FROM OTHER ITEMS IN THE "
                      "DATABASE:"),
                  true);
        return false;
    }
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("RENAME INK BOOK"));
    QString error;
    runWithProgressDialog(
        parent, &progress, [&] { error = renameInkBookTask(book, newName, checkLinks, &progress); }, checkLinks, false,
        nullptr, 1000);
    if (!error.isEmpty()) {
        QMessageBox::warning(parent, translateToQString("CHROMAPLAN"), error, QMessageBox::Ok);
        return false;
    }
    // Also after a cancel: the book's inks are read again either way.
    book->loadChildren(true, nullptr, nullptr);
    book->notifyChanged();
    return true;
}

QString renameInkTask(const boost::shared_ptr<InkModel>& ink, const std::string& newName, bool checkLinks,
                      Progress* progress)
{
    QString result;
    bool linked = false;
    if (checkLinks) {
        progress->setText(localizedWith("CHECKING FOR LINKS TO INK '%1'", ink->name()));
        linked = ink->isReferenced();
        if (linked)
            result = translateToQString("THE SELECTED INK CANNOT BE RENAMED BECAUSE THERE ARE LINKS TO THIS INK");
    }
    if (!linked && !progress->isCancelled()) {
        progress->setValue(50);
        try {
            ink->rename(newName, nullptr);
        } catch (const std::exception& e) {
            result = exceptionText(e, false);
        }
    }
    progress->setValue(100);
    return result;
}

bool renameInk(QWidget* parent, const boost::shared_ptr<InkModel>& ink, const std::string& newName, bool checkLinks)
{
    if (!ink)
        return false;
    const InkBookModelPtr book = ink->inkBook();
    if (newName == ink->inkName())
        return false;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("RENAME INK"));
    // Links are looked at even for an ink just made: renaming must never
    // break what refers to it.
    if (!ink->referencingObjects().empty()) {
        showLinks(parent, {ink},
                  trWith("THE SELECTED %1 CANNOT BE RENAMED BECAUSE IT IS REFERENCED FROM OTHER ITEMS IN THE DATABASE:",
                         localizeKey("INK")),
                  false);
        return false;
    }
    QString error;
    {
        ProgressDialog dialog(&progress, QString(), QString(), parent);
        dialog.setProcessEvents(true);
        dialog.showAfterDelay(1000);
        error = renameInkTask(ink, newName, checkLinks, &progress);
    }
    if (!error.isEmpty()) {
        QMessageBox::warning(parent, translateToQString("CHROMAPLAN"), error, QMessageBox::Ok);
        return false;
    }
    ink->notifyChanged();
    return true;
}

void findLinkedInkBooksTask(const InkBookList& books, Progress* progress, InkBookList& deletable,
                            InkModelList& linkedInks)
{
    progress->setTitle(localizeKey("DELETE INK BOOKS"));
    progress->setText(localizeKey("CHECKING FOR LINKS..."));
    int total = 0;
    for (const auto& book : books)
        total += std::max(0, book->numEntries());
    int done = 0;
    InkBookList foundBooks;
    InkModelList foundInks;
    for (const auto& book : books) {
        bool bookLinked = false;
        for (const auto& ink : book->inks()) {
            if (progress->isCancelled())
                return;
            if (ink && ink->isReferenced()) {
                foundInks.push_back(ink);
                bookLinked = true;
            }
            if (total > 0)
                progress->setValue(100.0 * done / total);
            ++done;
        }
        if (!bookLinked)
            foundBooks.push_back(book);
    }
    progress->setValue(100);
    deletable = foundBooks;
    linkedInks = foundInks;
}

InkActionFailures removeInkBooksTask(const boost::shared_ptr<InkBooksModel>& collection, const InkBookList& books,
                                     Progress* progress)
{
    InkActionFailures failures;
    const std::size_t n = books.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress->isCancelled())
            break;
        const InkBookModelPtr& book = books[i];
        Progress child(progress, 100.0 * double(i) / double(n), 100.0 * double(i + 1) / double(n), true);
        if (book->isWriteProtected()) {
            failures.emplace_back(book, translateToQString("INK BOOK IS READ ONLY"));
        } else {
            child.setText(localizedWith("DELETING INK BOOK '%1'", book->name()));
            if (book->isReferenced()) {
                failures.emplace_back(book, translateToQString("INK BOOK HAS LINKS"));
            } else {
                if (progress->isCancelled())
                    break;
                child.setValue(50);
                const std::string name = book->bookName();
                if (TIDB_RemoveBook(colorLibrary(), name.c_str()) != 0)
                    failures.emplace_back(book, QString::fromStdString(lastErrorText()));
                // Refreshed also after a failure, so that the view shows what
                // the database holds.
                runOnGuiThread([collection, name] { collection->refreshInkBook(name); }, true);
            }
        }
        child.setValue(100);
    }
    progress->setValue(100);
    return failures;
}

void deleteInkBooks(QWidget* parent, const boost::shared_ptr<InkBooksModel>& collection, const InkBookList& books)
{
    if (!askToDelete(parent, books.size(), "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK BOOK?",
                     "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK BOOKS?")
        || books.empty())
        return;
    InkBookList deletable;
    InkModelList linked;
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        runWithProgressDialog(
            parent, &progress, [&] { findLinkedInkBooksTask(books, &progress, deletable, linked); }, true, false,
            nullptr, 1000);
        if (progress.isCancelled())
            return;
    }
    if (!linked.empty()) {
        showLinks(parent, asObjects(linked),
                  linked.size() > 1
                      ? translateToQString("SOME OF THE SELECTED INK BOOKS CANNOT BE DELETED BECAUSE INKS ARE "
                                           "REFERENCED FROM OTHER ITEMS IN THE DATABASE:")
                      : QString(),
                  true);
        return;
    }
    deletable = confirmAgainstTasks(parent, deletable);
    if (deletable.empty())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("DELETE INK BOOKS"));
    InkActionFailures failures;
    runWithProgressDialog(
        parent, &progress, [&] { failures = removeInkBooksTask(collection, deletable, &progress); }, true, false,
        nullptr, 1000);
    showFailures(parent, failures, "ERROR DELETING INK BOOKS", "THE FOLLOWING INK BOOKS WERE NOT DELETED:");
}

void findLinkedInksTask(const InkModelList& inks, Progress* progress, InkModelList& linked, InkModelList& deletable)
{
    progress->setTitle(localizeKey("DELETE INKS"));
    progress->setText(localizeKey("CHECKING FOR LINKS..."));
    InkModelList foundLinked, foundDeletable;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        if (progress->isCancelled())
            return;
        progress->setValue(100.0 * double(i) / double(inks.size()));
        (inks[i]->isReferenced() ? foundLinked : foundDeletable).push_back(inks[i]);
    }
    progress->setValue(100);
    linked = foundLinked;
    deletable = foundDeletable;
}

InkActionFailures removeInksAndSaveBooks(const InkModelList& inks, Progress* progress)
{
    InkActionFailures failures;
    InkBookList books;
    Progress removal(progress, 0, 50, true);
    const std::size_t n = inks.size();
    for (std::size_t i = 0; i < n; ++i) {
        const InkModelPtr& ink = inks[i];
        Progress child(&removal, 100.0 * double(i) / double(n), 100.0 * double(i + 1) / double(n), true);
        if (ink->isWriteProtected()) {
            failures.emplace_back(ink, translateToQString("INK IS READ ONLY"));
        } else {
            if (progress->isCancelled())
                break;
            child.setText(localizedWith("DELETING INK '%1'", ink->name()));
            child.setValue(50);
            const InkBookModelPtr book = ink->inkBook();
            if (book && std::none_of(books.begin(), books.end(), [&](const InkBookModelPtr& b) {
                    return b->bookName() == book->bookName();
                }))
                books.push_back(book);
            try {
                ink->remove(true, false, nullptr);
            } catch (const std::exception& e) {
                failures.emplace_back(ink, translateToQString(e.what()));
            }
        }
        child.setValue(100);
    }
    // The books are saved also after a cancel: what was removed stays removed.
    Progress saving(progress, 50, 100, true);
    const std::size_t m = books.size();
    for (std::size_t j = 0; j < m; ++j) {
        Progress child(&saving, 100.0 * double(j) / double(m), 100.0 * double(j + 1) / double(m), true);
        child.setText(localizedWith("SAVING INK BOOK '%1'", books[j]->name()));
        if (!books[j]->flush(&child))
            logErrorStream() << "Could not flush ink book: " << lastErrorText() << '\n';
    }
    return failures;
}

void deleteInks(QWidget* parent, const InkModelList& inks)
{
    if (!askToDelete(parent, inks.size(), "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INK?",
                     "ARE YOU SURE YOU WANT TO DELETE THE SELECTED INKS?")
        || inks.empty())
        return;
    InkModelList linked, deletable;
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        runWithProgressDialog(
            parent, &progress, [&] { findLinkedInksTask(inks, &progress, linked, deletable); }, true, false, nullptr,
            1000);
        if (progress.isCancelled())
            return;
    }
    if (!linked.empty()) {
        showLinks(parent, asObjects(linked),
                  linked.size() > 1 ? trWith("THE FOLLOWING %1 CANNOT BE DELETED BECAUSE THEY ARE REFERENCED FROM "
                                             "OTHER ITEMS IN THE DATABASE:",
                                             localizeKey("INKS"))
                                    : QString(),
                  linked.size() > 1);
        return;
    }
    deletable = confirmAgainstTasks(parent, deletable);
    if (deletable.empty())
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("DELETE INKS"));
    InkActionFailures failures;
    {
        ProgressDialog dialog(&progress, QString(), translateToQString("CANCEL"), parent);
        dialog.setProcessEvents(true);
        dialog.showAfterDelay(1000);
        failures = removeInksAndSaveBooks(deletable, &progress);
    }
    showFailures(parent, failures, "ERROR DELETING INKS", "THE FOLLOWING INKS WERE NOT DELETED:");
}
