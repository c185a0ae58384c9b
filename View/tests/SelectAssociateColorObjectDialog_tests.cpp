/*
 * Drives the associate-selection dialog through its public setters and its child widgets, with
 * small colour object collections built in memory. Each test creates a dialog, looks its widgets
 * up by object name through Parts, feeds it candidates either as one group or as a choice of
 * groups, and then compares the shown names, the selection and the button states. Most tests show
 * the dialog without blocking; the last one runs it modally and steers it from a timer.
 */
#include "View/SelectAssociateColorObjectDialog.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectComboBox.h"
#include "View/ColorObjectNameColumn.h"
#include "Widgets/WarningWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ListTest;

namespace {

// Borrowed pointers into the dialog, looked up once, so the dialog must be declared first and must
// keep the same widgets while its setters run. A lookup that finds no child of that name and type
// gives null; the first test asserts that none is null, and the others rely on it.
struct Parts
{
    explicit Parts(SelectAssociateColorObjectDialog& d)
        : list(d.findChild<ColorObjectListView*>("candidateList")),
          combo(d.findChild<ColorObjectComboBox*>("groupComboBox")), check(d.findChild<QCheckBox*>("filterCheckBox")),
          warning(d.findChild<WarningWidget*>("noMatchWarning")), select(d.findChild<QPushButton*>("selectButton")),
          cancel(d.findChild<QPushButton*>("cancelButton")), note(d.findChild<QLabel*>("noteLabel"))
    {}
    void selectRow(int row) const
    {
        // ClearAndSelect replaces an earlier selection and Rows extends it over all columns. The
        // qualified call reaches the base view's model, whose rows are the ones on screen, so row
        // counts in shown order and not in the order of creation.
        list->selectionModel()->select(list->QAbstractItemView::model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    ColorObjectListView* list;
    ColorObjectComboBox* combo;
    QCheckBox* check;
    WarningWidget* warning;
    QPushButton* select;
    QPushButton* cancel;
    QLabel* note;
};

// A press: a collection that is a colour object of its own, told apart by key.
class Press : public ColorObjectWithChildrenAsVectorModel
{
public:
    // The key is built from the name, so two presses in one test need different names to be told
    // apart.
    explicit Press(const std::string& name)
        : ColorObjectWithChildrenAsVectorModel(Keywords::ObjectKey({"Press"}, {name})), m_name(name)
    {}

protected:
    std::string doName() const override { return m_name; }

private:
    std::string m_name;
};

ColorObjectWithChildrenModelPtr press(const std::string& name, const ColorObjectModelList& children)
{
    boost::shared_ptr<Press> p(new Press(name));
    p->setChildren(children);
    return p;
}

SelectAssociateColorObjectDialog::Filter startsWith(char c)
{
    // The character is captured by value, so the filter stays valid after this function returns.
    // The comparison is case-sensitive, and an object with an empty name is rejected.
    return [c](const ColorObjectModelPtr& o) { return !o->name().empty() && o->name()[0] == c; };
}

} // namespace

TEST(SelectAssociateColorObjectDialog, StartsWithTitleButtonsAndOptionalPartsHidden)
{
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    ASSERT_TRUE(p.list && p.combo && p.check && p.warning && p.select && p.cancel && p.note);
    EXPECT_EQ(dialog.windowTitle(), QString("CHROMAPLAN"));
    EXPECT_EQ(p.select->text(), QString("SELECT"));
    EXPECT_EQ(p.cancel->text(), QString("CANCEL"));
    EXPECT_FALSE(p.select->isEnabled());
    // isHidden() reports an explicit hide and works on a dialog that was never shown, where
    // isVisible() would be false for every child.
    EXPECT_TRUE(p.combo->isHidden());
    EXPECT_TRUE(p.check->isHidden());
    EXPECT_TRUE(p.note->isHidden());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(p.list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(p.list->frameShape(), QFrame::Box);

    dialog.setNoteText("A note");
    EXPECT_FALSE(p.note->isHidden());
    EXPECT_EQ(p.note->text(), QString("A note"));
    // An empty text takes the note away again, so no separate call is needed to hide it.
    dialog.setNoteText(QString());
    EXPECT_TRUE(p.note->isHidden());
    EXPECT_EQ(dialog.selectedColorObject(), nullptr);
}

TEST(SelectAssociateColorObjectDialog, FilterThatRejectsAllWarnsAndUncheckingRestoresTheCandidates)
{
    const CollectionPtr proofers = collection("Proofers", objects({"Alpha", "Beta", "Gamma"}));
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    dialog.setCandidateGroup(proofers);
    // The first flag is the starting state of the check box: with true the filter acts at once,
    // and as no name starts with Z the list is empty and the warning is up.
    dialog.setFilterOption(startsWith('Z'), "HIDE", true, "NO MATCH", true, "tip");
    EXPECT_FALSE(p.check->isHidden());
    EXPECT_EQ(p.check->toolTip(), QString("tip"));
    EXPECT_TRUE(shownNames(p.list).empty());
    EXPECT_EQ(p.warning->label()->text(), QString("NO MATCH"));
    EXPECT_TRUE(p.warning->hasWarning());

    // Unchecking must bring back all three candidates and also remove the warning's text, not just
    // its warning state.
    p.check->setChecked(false);
    EXPECT_EQ(shownNames(p.list).size(), 3u);
    EXPECT_FALSE(p.warning->hasWarning());
    EXPECT_TRUE(p.warning->label()->text().isEmpty());
}

TEST(SelectAssociateColorObjectDialog, TogglingTheFilterKeepsASurvivingSelection)
{
    const CollectionPtr proofers = collection("Proofers", objects({"Alpha", "Beta", "Apex"}));
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    dialog.setCandidateGroup(proofers);
    dialog.setFilterOption(startsWith('A'), "HIDE", false, "NO MATCH", true, QString());
    dialog.show();
    EXPECT_EQ(shownNames(p.list), (std::vector<std::string>{"Alpha", "Apex", "Beta"}));
    // The list is sorted, so row 1 is Apex, although Beta was created second. Apex passes the
    // filter for A and Beta does not, so checking the box removes a row other than the selected
    // one.
    p.selectRow(1);
    ASSERT_TRUE(dialog.selectedColorObject());
    EXPECT_TRUE(p.select->isEnabled());

    p.check->setChecked(true);
    EXPECT_EQ(shownNames(p.list), (std::vector<std::string>{"Alpha", "Apex"}));
    ASSERT_TRUE(dialog.selectedColorObject());
    EXPECT_EQ(dialog.selectedColorObject()->name(), "Apex");
    EXPECT_FALSE(p.warning->hasWarning());
}

TEST(SelectAssociateColorObjectDialog, PreferredAssociateInTheSecondCollectionMovesTheComboAndIsSelected)
{
    const ColorObjectModelList second = objects({"Three", "Four"});
    const CollectionPtr presses =
        collection("Presses", {press("Press A", objects({"One", "Two"})), press("Press B", second)});
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    dialog.setGroupChoice(presses, "DIGITAL PRESS:", "CONFIGURATIONS:");
    EXPECT_FALSE(p.combo->isHidden());
    EXPECT_EQ(p.combo->currentIndex(), 0);
    EXPECT_EQ(shownNames(p.list), (std::vector<std::string>{"One", "Two"}));

    // The preferred object is the second child of Press B but is shown first, because Four sorts
    // before Three. The dialog has to find it by identity in a group that is not the current one,
    // switch the combo from 0 to 1 and then select it.
    dialog.setPreferredAssociate(second[1]);
    dialog.show();
    EXPECT_EQ(p.combo->currentIndex(), 1);
    EXPECT_EQ(shownNames(p.list), (std::vector<std::string>{"Four", "Three"}));
    ASSERT_TRUE(dialog.selectedColorObject());
    EXPECT_EQ(dialog.selectedColorObject()->name(), "Four");
    EXPECT_TRUE(p.select->isEnabled());
}

TEST(SelectAssociateColorObjectDialog, CurrentAssociateChoosesTheCollectionWithoutSelecting)
{
    const ColorObjectWithChildrenModelPtr pressB = press("Press B", objects({"Three"}));
    const CollectionPtr presses = collection("Presses", {press("Press A", objects({"One"})), pressB});
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    dialog.setGroupChoice(presses, "PRESS:", "LIST:");
    // The current associate here is the press itself and not one of its children. It decides which
    // group is open, but there is no row to select, so the selection stays empty.
    dialog.setCurrentAssociate(pressB);
    dialog.show();
    EXPECT_EQ(p.combo->currentIndex(), 1);
    EXPECT_EQ(shownNames(p.list), std::vector<std::string>{"Three"});
    EXPECT_EQ(dialog.selectedColorObject(), nullptr);
}

TEST(SelectAssociateColorObjectDialog, PreferredAssociateDisabledByTheItemFilterStaysUnselected)
{
    const ColorObjectModelList candidates = objects({"Alpha", "Beta"});
    SelectAssociateColorObjectDialog dialog;
    const Parts p(dialog);
    dialog.setCandidateGroup(collection("Proofers", candidates));
    dialog.setPreferredAssociate(candidates[1]);
    // The item filter arrives after the preferred associate and still wins: Beta is not selected,
    // and without a selection the select button stays disabled.
    dialog.setItemFilter(rejects("Beta"));
    dialog.show();
    EXPECT_EQ(dialog.selectedColorObject(), nullptr);
    EXPECT_FALSE(p.select->isEnabled());
}

// The expected order follows from three inputs. Sort mode 0 keeps the collection's order and 1
// sorts by name; columns set by the caller stop that sorting, as in the third case; an explicit
// sort column of 0 sorts even a collection of mode 0.
TEST(SelectAssociateColorObjectDialog, CollectionsInTheirOwnOrderAreNotSortedUnlessAsked)
{
    struct Case
    {
        int sortMode;
        bool callerColumns;
        int sortColumn;
        std::vector<std::string> shown;
    };
    // clang-format off
    const Case cases[] = {
        {0, false, -1, {"Cyan", "Magenta", "Black"}},
        {1, false, -1, {"Black", "Cyan", "Magenta"}},
        {1, true,  -1, {"Cyan", "Magenta", "Black"}},
        {0, false,  0, {"Black", "Cyan", "Magenta"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const CollectionPtr book = collection("Book", objects({"Cyan", "Magenta", "Black"}));
        book->sortMode = c.sortMode;
        SelectAssociateColorObjectDialog dialog;
        const Parts p(dialog);
        dialog.setCandidateGroup(book);
        if (c.callerColumns)
            dialog.setColumns({createColorObjectNameColumnDelegate()});
        dialog.setSortColumn(c.sortColumn);
        dialog.show();
        EXPECT_EQ(shownNames(p.list), c.shown) << c.sortMode << c.callerColumns << c.sortColumn;
    }
}

TEST(SelectAssociateColorObjectDialog, DoubleClickAcceptsWithTheRowsObjectAndCancelGivesNothing)
{
    const CollectionPtr proofers = collection("Proofers", objects({"Alpha", "Beta"}));
    {
        SelectAssociateColorObjectDialog dialog;
        const Parts p(dialog);
        dialog.setCandidateGroup(proofers);
        // execForSelection() blocks in its own event loop, so the action is queued beforehand and
        // runs once that loop starts. The captured references stay valid because the call returns
        // only after the dialog closes; if the action did not close it, the test would hang.
        QTimer::singleShot(0, [&] {
            p.selectRow(1);
            Q_EMIT p.list->QAbstractItemView::doubleClicked(p.list->QAbstractItemView::model()->index(1, 0));
        });
        const ColorObjectModelPtr chosen = dialog.execForSelection();
        EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name(), "Beta");
    }
    {
        SelectAssociateColorObjectDialog dialog;
        const Parts p(dialog);
        dialog.setCandidateGroup(proofers);
        QTimer::singleShot(0, [&] {
            // A row is selected before cancelling, so the null result shows that cancelling
            // discards a selection and not merely that there was none.
            p.selectRow(0);
            p.cancel->click();
        });
        EXPECT_EQ(dialog.execForSelection(), nullptr);
    }
}
