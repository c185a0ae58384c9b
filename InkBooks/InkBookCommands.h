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
class InkBookEntryModel;
class InkBookExplorerController;
class InkBookModel;
class InkModel;
class StrategyModel;

class InkBookCommands
{
public:
    explicit InkBookCommands(InkBookExplorerController& explorer);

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

    InkBookExplorerController& m_explorer;
};
