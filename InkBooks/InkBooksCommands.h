// What the user does to the selection of the explorer of all ink books:
// make a new book, rename, delete, export and duplicate books or inks,
// compare, print and check the gamut of their inks, also of inks, books
// and strategies dropped on the tool bar's buttons.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class InkBookModel;
class InkBooksExplorerController;
class InkModel;
class StrategyModel;

class InkBooksCommands
{
public:
    explicit InkBooksCommands(InkBooksExplorerController& explorer);

    void createInkBook();
    void renameSelectedObject();
    void deleteSelectedObjects();
    void exportSelectedInkBooks();
    void duplicateSelectedObject();
    void openNewCompareSession();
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

    InkBooksExplorerController& m_explorer;
};
