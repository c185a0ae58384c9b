// What the user does to the ink book an explorer shows: add a Lab or a
// measured ink, remeasure one, compare, check the gamut of and print inks,
// export the book, copy, paste, delete, duplicate and rename inks. Each
// command works on the explorer's selection and ends with the book's
// routine check.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class Controller;
class InkBookEntryModel;
class InkBookModel;
class InkBookPagesView;
class InkModel;
class InksIconListView;
class QAbstractItemView;
class QModelIndex;
class QWidget;
class StrategyModel;

// What the commands need of the explorer that shows the book: its book and
// views, its selection, and the steps that end a command. The explorer
// implements it, so that the commands never reach up into the explorer.
class InkBookCommandsHost
{
public:
    virtual boost::shared_ptr<InkBookModel> inkBook() const = 0;
    virtual std::vector<boost::shared_ptr<InkModel>> selectedInks() const = 0;
    virtual std::vector<boost::shared_ptr<InkBookEntryModel>> selectedEntries() const = 0;
    virtual boost::shared_ptr<InkModel> inkAt(const QModelIndex& index) const = 0;
    virtual void selectInks(const std::vector<boost::shared_ptr<InkModel>>& inks) = 0;
    // The view of the shown kind (list, icons or pages) and the one the
    // context area shows.
    virtual QAbstractItemView* itemView() const = 0;
    virtual QWidget* currentContextWidget() const = 0;
    virtual InksIconListView* iconView() const = 0;
    virtual InkBookPagesView* pagesView() const = 0;
    // The controller the gamut-check windows open from.
    virtual Controller* commandController() = 0;
    virtual void refreshAndFocus() = 0;
    virtual void updateWindowActions() = 0;
    // The routine check after a command; a damaged book is shown again.
    virtual void integrityTail() = 0;
    // The name of the ink a command just added, whose name edit follows.
    virtual void noteAddedInk(const std::string& name) = 0;

protected:
    ~InkBookCommandsHost() = default;
};

class InkBookCommands
{
public:
    explicit InkBookCommands(InkBookCommandsHost& explorer);

    // The ink of an ink or of a book entry; null for anything else.
    static boost::shared_ptr<InkModel> inkOf(const boost::shared_ptr<ColorObjectModel>& object);

    void addLabColor();
    void addMeasuredInk();
    void remeasureInk();
    void openNewCompareSession(bool addSelection);
    void openCompareSession(int sessionId, bool addSelection);
    void compareDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // CHECK GAMUT and GAMUT CHECK: the strategies chosen by the user with the
    // selected inks.
    void gamutCheck();
    void gamutCheckDroppedStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
    void gamutCheckDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // Nothing or everything selected prints the entire book, else the
    // selected entries.
    void printInkBook();
    void printDroppedInkBooks(const std::vector<boost::shared_ptr<InkBookModel>>& books);
    void printDroppedInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    void printDroppedEntries(const std::vector<boost::shared_ptr<InkBookEntryModel>>& entries);
    void exportInkBook();
    void copySelectedInks();
    void pasteInks();
    void deleteSelectedInks();
    void duplicateSelectedInk();
    void renameSelectedInk();
    // Adds the ink (at the selected empty slot of the page view, else at
    // the first free one) and opens its name for editing.
    void addNewInk(const boost::shared_ptr<ColorObjectModel>& ink, const std::string& name, bool scroll);

private:
    void editOnlySelectedRow(bool scroll);

    InkBookCommandsHost& m_explorer;
};
