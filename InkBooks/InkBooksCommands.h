// What the user does to the selection of the explorer of all ink books:
// make a new book, rename, delete, export and duplicate books or inks,
// compare, print and check the gamut of their inks, also of inks, books
// and strategies dropped on the tool bar's buttons.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class Controller;
class InkBookModel;
class InkBooksListView;
class InkModel;
class QAbstractItemView;
class QModelIndex;
class QWidget;
class StrategyModel;

// What the commands need of the explorer of all ink books: its views, its
// selection, and the steps that end a command. The explorer implements it,
// so that the commands never reach up into the explorer.
class InkBooksCommandsHost
{
public:
    // The view of the shown kind, the grouped one, and the one the context
    // area shows.
    virtual QAbstractItemView* itemView() const = 0;
    virtual InkBooksListView* groupedView() const = 0;
    virtual bool showsGroupedList() const = 0;
    virtual QWidget* currentContextWidget() const = 0;
    virtual boost::shared_ptr<ColorObjectModel> colorObjectAt(const QModelIndex& index) const = 0;
    virtual std::vector<boost::shared_ptr<ColorObjectModel>> selectedObjects() const = 0;
    virtual std::vector<boost::shared_ptr<InkBookModel>> selectedInkBooks() const = 0;
    virtual std::vector<boost::shared_ptr<InkModel>> selectedInks() const = 0;
    virtual void selectObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects) = 0;
    // The controller the gamut-check windows open from.
    virtual Controller* commandController() = 0;
    virtual void refreshAndFocus() = 0;
    virtual void updateWindowActions() = 0;
    // The name of the book a command just made, whose name edit follows.
    virtual void noteNewInkBook(const std::string& name) = 0;

protected:
    ~InkBooksCommandsHost() = default;
};

class InkBooksCommands
{
public:
    explicit InkBooksCommands(InkBooksCommandsHost& explorer);

    void createInkBook();
    void renameSelectedObject();
    void deleteSelectedObjects();
    void exportSelectedInkBooks();
    void duplicateSelectedObject();
    void openNewCompareSession();
    // Shows the window of an open comparison.
    void openCompareSession(int sessionId);
    void compareDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // The grouped view prints its selected inks, the others their books.
    void printSelection();
    void printDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    void printDroppedInkBooks(const std::vector<boost::shared_ptr<InkBookModel>>& books);
    // CHECK GAMUT and GAMUT CHECK: the strategies chosen by the user with the
    // inks of the selection.
    void gamutCheck();
    void gamutCheckDroppedStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
    void gamutCheckDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // The inks of the selected rows in selection order: every ink of a
    // selected book, a selected ink itself.
    std::vector<boost::shared_ptr<InkModel>> gamutCheckInks() const;

private:
    void editFirstSelectedRow(int column);

    InkBooksCommandsHost& m_explorer;
};
