/*
 * Carries out the explorer's commands: each one reads the current selection from the host, hands
 * the work to the library or to the shared print, export, delete, gamut and compare functions, and
 * reports back through the host. The host's showsGroupedList() decides how a selection is read: as
 * inks when true, as ink books otherwise. Creating and duplicating write to the library inside
 * runWithProgressDialog, then fetch the model of the result, select it and open its name for
 * editing. Those steps depend on their order, as the model can be fetched only once the library
 * holds the new object.
 */
#include "InkBooks/InkBooksCommands.h"

#include "InkBooks/InkBooksCollection.h"
#include "Keywords/ObjectMetaData.h"
#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Controller/ActionBroker.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookExport.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintSelection.h"
#include "InkBooks/InksCompareControl.h"
#include "Keywords/ObjectMetaData.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectItem.h"
#include "View/CompareActionButton.h"
#include "View/GamutActionButton.h"
#include "View/LibrarySectionLists.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/IconItemDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchModel.h"
#include <QActionGroup>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <boost/make_shared.hpp>
#include <ostream>
#include <vector>

namespace {

// The title is a key translated here, while the text must arrive already translated and filled in.
void warnUser(QWidget* parent, const char* titleKey, const QString& text)
{
    QMessageBox::warning(parent, translateToQString(titleKey), text, QMessageBox::Ok);
}

} // namespace

// Only a reference is kept, so the host must outlive this object.
InkBooksCommands::InkBooksCommands(InkBooksCommandsHost& explorer) : m_explorer(explorer) {}

void InkBooksCommands::createInkBook()
{
    const boost::shared_ptr<InkBooksModel> books = inkBooksCollection();
    if (!books)
        return;
    // Chosen here, where the model tree lives, so the worker only talks to
    // the library.
    const std::string name = makeUniqueInkBookName(localizeKey("UNTITLED INK BOOK"), {});
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setTitle(localizeKey("CREATE INK BOOK"));
    // Both strings are filled by the lambda through references and read only after
    // runWithProgressDialog has returned.
    std::string created, reason;
    // The library's reason is the worker thread's last error: taken there.
    runWithProgressDialog(
        m_explorer.itemView(), &progress,
        [&] {
            created = createInkBookTask(name, &progress);
            if (created.empty())
                reason = lastErrorText();
        },
        false, false, nullptr, 1000);
    // An empty name is how createInkBookTask reports failure, whether creating or flushing the
    // book went wrong; the reason tells the user which.
    if (created.empty()) {
        warnUser(m_explorer.itemView(), "CHROMAPLAN",
                 translateToQString("ERROR CREATING INK BOOK: %1").arg(QString::fromStdString(reason)));
        return;
    }
    const InkBookModelPtr book = books->refreshInkBook(created);
    if (!book)
        return;
    // The view is refreshed before the new book is selected, and the old selection is cleared so
    // that the book can end up as the only selected row. The editor opens only if exactly one row
    // is selected then; with none or several it could rename something else.
    m_explorer.refreshAndFocus();
    if (QAbstractItemView* view = m_explorer.itemView())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    m_explorer.selectObjects({book});
    m_explorer.noteNewInkBook(created);
    if (selectedRowsOf(m_explorer.itemView()).size() == 1)
        editFirstSelectedRow(0);
}

// Opens the in-place editor in the given column of the first selected row: with row 3 selected and
// column 1, sibling() yields the cell at row 3, column 1. Callers pass 1 for the grouped list and
// 0 otherwise. An empty selection does nothing.
void InkBooksCommands::editFirstSelectedRow(int column)
{
    QAbstractItemView* view = m_explorer.itemView();
    const QModelIndexList rows = selectedRowsOf(m_explorer.itemView());
    if (!view || rows.isEmpty())
        return;
    const QModelIndex first = rows.front();
    view->edit(first.sibling(first.row(), column));
}

void InkBooksCommands::renameSelectedObject()
{
    // A rename applies to a single object, so none or several selected rows end it here. The new
    // name is not handled in this class; it goes through the view's editor.
    if (selectedRowsOf(m_explorer.itemView()).size() != 1)
        return;
    editFirstSelectedRow(m_explorer.showsGroupedList() ? 1 : 0);
}

void InkBooksCommands::printSelection()
{
    QWidget* parent = m_explorer.currentContextWidget();
    if (m_explorer.showsGroupedList())
        printSelectedInks(parent, m_explorer.selectedInks());
    else
        printSelectedInkBooks(parent, m_explorer.selectedInkBooks());
}

void InkBooksCommands::printDroppedInks(const std::vector<InkModelPtr>& inks)
{
    printSelectedInks(m_explorer.currentContextWidget(), inks);
}

void InkBooksCommands::printDroppedInkBooks(const std::vector<InkBookModelPtr>& books)
{
    printSelectedInkBooks(m_explorer.currentContextWidget(), books);
}

void InkBooksCommands::gamutCheck()
{
    chooseStrategiesForInkBooksGamutCheck(m_explorer.commandController(), m_explorer.itemView(), gamutCheckInks());
}

// Dropped strategies already answer the question the other two gamut commands put to the user, so
// the check starts directly, with an empty ink list.
void InkBooksCommands::gamutCheckDroppedStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies)
{
    startInkBooksGamutCheck(m_explorer.commandController(), strategies, {});
}

void InkBooksCommands::gamutCheckDroppedInks(const std::vector<InkModelPtr>& inks)
{
    chooseStrategiesForInkBooksGamutCheck(m_explorer.commandController(), m_explorer.itemView(), inks);
}

std::vector<InkModelPtr> InkBooksCommands::gamutCheckInks() const
{
    std::vector<InkModelPtr> inks;
    if (!m_explorer.itemView())
        return inks;
    // Inks are collected without removing duplicates: if a book and one of its own inks were both
    // selected, that ink would be listed twice.
    for (const ColorObjectModelPtr& object : m_explorer.selectedObjects()) {
        if (!object)
            continue;
        if (object->isInkBook()) {
            // An entry that yields no InkModel is skipped, so a book with 16 entries of which 3
            // are inks adds 3 to the list.
            if (const auto book = boost::dynamic_pointer_cast<InkBookModel>(object))
                for (int i = 0, n = book->numEntries(); i < n; ++i)
                    if (const auto ink = boost::dynamic_pointer_cast<InkModel>(book->entryAt(i)))
                        inks.push_back(ink);
        } else if (object->isInk()) {
            if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
        }
    }
    return inks;
}

void InkBooksCommands::deleteSelectedObjects()
{
    // This copy of the selection holds shared pointers, which keeps the models alive while the
    // deletion changes the views and their selection.
    const std::vector<ColorObjectModelPtr> objects = m_explorer.selectedObjects();
    if (m_explorer.showsGroupedList()) {
        InkModelList inks;
        for (const ColorObjectModelPtr& object : objects)
            if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
        deleteInks(m_explorer.itemView(), inks);
    } else {
        InkBookList books;
        for (const ColorObjectModelPtr& object : objects)
            if (const InkBookModelPtr book = inkBookOfRow(object))
                books.push_back(book);
        deleteInkBooks(m_explorer.itemView(), inkBooksCollection(), books);
    }
    // Runs after either branch, even if nothing was deleted, so that the window's actions match
    // whatever is selected now.
    m_explorer.updateWindowActions();
}

void InkBooksCommands::exportSelectedInkBooks()
{
    // Export works on whole books, so it does nothing while the grouped list shows inks.
    if (m_explorer.showsGroupedList())
        return;
    const std::vector<ColorObjectModelPtr> objects = m_explorer.selectedObjects();
    std::vector<InkBookModelPtr> books;
    for (const ColorObjectModelPtr& object : objects)
        books.push_back(inkBookOfRow(object));
    exportInkBooks(m_explorer.itemView(), books);
}

// Works on exactly one selected object. In the grouped list the ink is copied into a free position
// of its own book; otherwise the whole book is written again under a unique name derived from its
// own. Either way the copy then receives the source's keywords and collections, is selected, and
// opens for renaming.
void InkBooksCommands::duplicateSelectedObject()
{
    const std::vector<ColorObjectModelPtr> objects = m_explorer.selectedObjects();
    if (objects.size() != 1)
        return;
    const ColorObjectModelPtr& source = objects.front();
    if (m_explorer.showsGroupedList()) {
        const auto ink = boost::dynamic_pointer_cast<InkModel>(source);
        // An ink that belongs to no book has nowhere to be copied to, so the command ends.
        const InkBookModelPtr book = ink ? ink->inkBook() : InkBookModelPtr();
        if (!book)
            return;
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("ADDING INK..."));
        std::string name;
        runWithProgressDialog(
            m_explorer.itemView(), &progress,
            [&] { name = book->addInkAtFreePosition(ink, true, std::string(), &progress); }, false, false, nullptr,
            1000);
        // The name returned by addInkAtFreePosition is also the success flag: empty means that no
        // ink was added. Otherwise it is the key by which syncInk finds the model of the copy.
        if (name.empty())
            return;
        const InkModelPtr copy = book->syncInk(name);
        if (!copy)
            return;
        // Keywords and collections are taken from the source's database record in a step of their
        // own, which needs the model of the copy and so comes after syncInk.
        copy->storeKeywordsAndCollections(ink->databaseRecord(), true);
        m_explorer.groupedView()->selectColorObjects({copy}, 1, QAbstractItemView::EnsureVisible);
        const QModelIndexList rows = selectedRowsOf(m_explorer.itemView());
        const ColorObjectModelPtr first =
            rows.isEmpty() ? ColorObjectModelPtr() : m_explorer.colorObjectAt(rows.front());
        // The selection may not have landed on the copy, for instance if the view does not show
        // it. Comparing the first selected row with the copy keeps the editor from opening on
        // another ink.
        if (first && first->isSameObject(*copy))
            editFirstSelectedRow(1);
        return;
    }
    const InkBookModelPtr book = inkBookOfRow(source);
    if (!book)
        return;
    const std::string newName = makeUniqueInkBookName(book->name(), {});
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(
        translateToQString("DUPLICATING INK BOOK '%1'").arg(QString::fromStdString(book->name())).toStdString());
    bool saved = false;
    std::string reason;
    // The library's reason is the worker thread's last error: taken there.
    runWithProgressDialog(
        m_explorer.itemView(), &progress,
        [&] {
            saved = book->flushAs(newName, &progress);
            if (!saved)
                reason = lastErrorText();
        },
        false, false, nullptr, 1000);
    if (!saved) {
        logErrorStream() << "TIDB_FlushBookAs() failed for ink book: " << newName << std::endl;
        warnUser(m_explorer.itemView(), "MESSAGE",
                 translateToQString("ERROR DUPLICATING INK BOOK: %1").arg(QString::fromStdString(reason)));
        return;
    }
    const boost::shared_ptr<InkBooksModel> books = inkBooksCollection();
    // Without a collection or a model of the new book there is nothing to select or rename, so the
    // command stops, although the book has already been written.
    const InkBookModelPtr copy = books ? books->refreshInkBook(newName) : InkBookModelPtr();
    if (!copy)
        return;
    copy->storeKeywordsAndCollections(book->databaseRecord(), true);
    m_explorer.selectObjects({copy});
    const QModelIndexList rows = selectedRowsOf(m_explorer.itemView());
    const ColorObjectModelPtr first = rows.isEmpty() ? ColorObjectModelPtr() : m_explorer.colorObjectAt(rows.front());
    // The new name is reported to the host only if the copy really is the first selected row, and
    // before the editor opens on it.
    if (first && first->isSameObject(*copy)) {
        m_explorer.noteNewInkBook(newName);
        editFirstSelectedRow(0);
    }
}

void InkBooksCommands::openNewCompareSession()
{
    InksCompareControl* control = InksCompareControl::instance();
    if (!control)
        return;
    if (const InksCompareSessionPtr session = control->newSession())
        session->show();
}

void InkBooksCommands::openCompareSession(int sessionId)
{
    InksCompareControl* control = InksCompareControl::instance();
    // With no control the session pointer is empty, and an empty session, from there or from
    // getSession, opens no window.
    if (const InksCompareSessionPtr session = control ? control->getSession(sessionId) : InksCompareSessionPtr())
        session->show();
}

void InkBooksCommands::compareDroppedInks(const std::vector<InkModelPtr>& inks) { compareInksInNewSession(inks); }
