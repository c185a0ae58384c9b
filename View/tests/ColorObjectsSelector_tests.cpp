/*
 * Tests the selector view, the dialog around it and the functions that run the dialog and return
 * the chosen objects. The view opens a section of a root collection, lists its objects and applies
 * the initial selection when it is shown, so most view tests set contents, then a selection, then
 * call show. Calls that open the dialog block until it closes, so the dialog tests queue their
 * step beforehand and read the result afterwards. The last tests run the typed selection functions
 * against a colour-object database built by the fixture.
 */
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"

#include "ColorObjectListTestSupport.h"

#include "View/ActionLock.h"
#include "View/SelectorSectionListView.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"

#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace ListTest;
using RowTest::object;

namespace {

// A root of three sections; the first is a leading extra section that the
// root skips when it names 1 as its first section.
struct Sections
{
    Sections()
    {
        // One instance sits in all three sections, so a test can see which section wins and
        // whether an object is selected twice.
        shared = object("Shared");
        recent = collection("Recent", {shared});
        coated = collection("Coated", {object("B"), object("C"), shared});
        // Stored out of alphabetical order on purpose: sorted rows read D, E, Shared, unsorted
        // ones D, Shared, E.
        uncoated = collection("Uncoated", {object("D"), shared, object("E")});
        root.reset(new ColorObjectGroupModel("Root"));
        root->setChildren(ColorObjectModelList{recent, coated, uncoated});
        root->setSearchStart(1);
    }
    ColorObjectModelPtr shared;
    CollectionPtr recent, coated, uncoated;
    boost::shared_ptr<ColorObjectGroupModel> root;
};

std::vector<std::string> selectedNames(const ColorObjectsSelectorView& view) { return names(view.selectedObjects()); }

void selectShownRows(ColorObjectListView* list, std::initializer_list<int> rows)
{
    // Adds to the selection without clearing it, in the order given. Rows count as shown, after
    // sorting and filtering, because the qualified call takes the model that Qt itself displays.
    for (int row : rows)
        list->selectionModel()->select(list->QAbstractItemView::model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Runs step on the modal dialog once it is up; the step closes it.
void whenModal(std::function<void(ColorObjectsSelectorDialog*)> step)
{
    // A timer of 0 ms fires in the event loop that the dialog starts, so this must be called
    // before the blocking call. Locals captured by reference are still alive then, because that
    // call has not returned.
    QTimer::singleShot(0, [step] {
        auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no selector dialog is up";
            // Another modal widget would block the test forever, so it is closed after the failure
            // is recorded.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        step(dialog);
    });
}

std::string sectionName(const ColorObjectsSelectorView& view)
{
    return view.currentSection() ? view.currentSection()->name() : std::string("<none>");
}

} // namespace

// View

TEST(ColorObjectsSelectorView, OpensTheRootsFirstSectionAndNamesItInTheSearchTip)
{
    Sections s;
    ColorObjectsSelectorView view;
    EXPECT_EQ(view.searchWidget()->objectName(), QString("SEARCH"));
    view.setContents(s.root);
    // The root names 1 as its first section, so Coated opens and Recent, in row 0, is passed over.
    EXPECT_EQ(view.currentSection(), s.coated);
    EXPECT_EQ(view.sectionList()->selectedSection(), s.coated);
    EXPECT_EQ(view.searchWidget()->toolTip(), translateReplacingToQString("SEARCH %1", {"%1", "Coated"}, ""));
    // Exactly three rows high, one for each section, plus 2 pixels.
    EXPECT_EQ(view.sectionList()->maximumHeight(), 3 * view.sectionList()->verticalHeader()->defaultSectionSize() + 2);

    // Without a first-section index, or with one past the end: row 0.
    s.root->setSearchStart(7);
    // The contents are set again so that the changed index is applied; 7 lies past the three
    // sections.
    view.setContents(s.root);
    EXPECT_EQ(view.currentSection(), s.recent);
    view.setContents(collection("Empty", {}));
    // A root without sections leaves both the view and the list with no current section, so
    // callers must expect null here.
    EXPECT_FALSE(view.currentSection());
    EXPECT_FALSE(view.sectionList()->selectedSection());
}

TEST(ColorObjectsSelectorView, DefaultColumnsEndWithAFixedSpacer)
{
    ColorObjectsSelectorView view;
    const auto columns = view.columns();
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns.front()->width(), 200);
    EXPECT_EQ(columns.back()->width(), 14);
    EXPECT_EQ(columns.back()->resizeMode(), 2);
    EXPECT_TRUE(columns.back()->title().isEmpty());
    EXPECT_TRUE(columns.front()->isDragEnabled());
    view.setNameColumnDragEnabled(false);
    // The pointers taken earlier still refer to the view's own columns, so the change is visible
    // through them.
    EXPECT_FALSE(columns.front()->isDragEnabled());

    boost::shared_ptr<ColumnDelegate> only(new ColumnDelegate);
    view.setColumns({only}, nullptr);
    // One column goes in and two come out: the view adds the spacer itself, and a caller should
    // not pass one.
    ASSERT_EQ(view.columns().size(), 2u);
    EXPECT_EQ(view.columns()[0], only);
    EXPECT_EQ(view.columns()[1]->width(), 14);
}

TEST(ColorObjectsSelectorView, SortsBySortColumnOrTheSectionsOwnRule)
{
    Sections s;
    ColorObjectsSelectorView view;
    // clang-format off
    const struct { int sortMode; int sortColumn; std::vector<std::string> rows; } cases[] = {
        {1, -1, {"D", "E", "Shared"}},
        {0, -1, {"D", "Shared", "E"}},   // an ink book keeps its order
        {0,  0, {"D", "E", "Shared"}},
        {1, -1, {"D", "E", "Shared"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // With sort column -1 the section's own mode decides: 1 sorts, 0 keeps D, Shared, E.
        // Column 0 sorts even a section of mode 0. The last case repeats the first to show that
        // nothing is carried over from the cases between.
        s.uncoated->sortMode = c.sortMode;
        view.setSortColumn(c.sortColumn);
        // Opens Coated again, so selecting Uncoated is a real change of section in each round and
        // the rows are put in order anew.
        view.setContents(s.root);
        view.sectionList()->selectSection(s.uncoated);
        EXPECT_EQ(shownNames(view.itemList()), c.rows) << c.sortMode << " " << c.sortColumn;
    }
}

TEST(ColorObjectsSelectorView, InitialObjectOpensTheFirstSectionHoldingItFromTheFirstSectionIndex)
{
    Sections s;
    for (int start : {1, 0}) {
        s.root->setSearchStart(start);
        ColorObjectsSelectorView view;
        // The search begins at the root's index: from 1 it finds the shared object in Coated, from
        // 0 already in Recent.
        view.setContents(s.root);
        // Another instance of the same object counts.
        view.setInitialSelection(object("Shared"), "");
        // The initial selection is applied by show, so the checks have to come after it.
        view.show();
        EXPECT_EQ(view.currentSection(), start == 1 ? s.coated : s.recent) << start;
        EXPECT_EQ(selectedNames(view), std::vector<std::string>{"Shared"});
    }
}

TEST(ColorObjectsSelectorView, SelectsOnlyInitialObjectsOfTheChosenSectionOnceEach)
{
    Sections s;
    // The section now holds D, Shared, E, Shared, with the same object in rows 1 and 3.
    s.uncoated->setChildren(ColorObjectModelList{s.uncoated->child(0), s.shared, s.uncoated->child(2), s.shared});
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    // B is only in Coated and Elsewhere is in no section, so both are passed over. E in row 2 and
    // the shared object in row 1 remain.
    view.setInitialSelection({object("E"), object("Elsewhere"), s.shared, object("B")}, "Uncoated");
    view.show();
    EXPECT_EQ(view.currentSection(), s.uncoated);
    const QModelIndexList rows = view.itemList()->selectionModel()->selectedRows(0);
    ASSERT_EQ(rows.size(), 2);
    std::vector<int> sourceRows;
    for (const QModelIndex& index : rows)
        sourceRows.push_back(view.itemList()->proxy()->mapToSource(index).row());
    // Only the set of rows matters here, not the order in which they were selected.
    std::sort(sourceRows.begin(), sourceRows.end());
    // The shared object on its first row only.
    EXPECT_EQ(sourceRows, (std::vector<int>{1, 2}));
}

TEST(ColorObjectsSelectorView, UnknownSectionNameSelectsNothing)
{
    Sections s;
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    view.setInitialSelection(ColorObjectModelPtr(), "Nowhere");
    view.show();
    // The name matches no section, so the one opened by setContents stays.
    EXPECT_EQ(view.currentSection(), s.coated);
    EXPECT_TRUE(view.selectedObjects().empty());
    std::vector<ColorObjectModelPtr> objects;
    std::string name;
    // Returns what was asked for, not what was found: the unknown name is kept, and the null
    // object is left out of the list.
    view.initialSelection(objects, name);
    EXPECT_EQ(name, "Nowhere");
    EXPECT_TRUE(objects.empty());
}

TEST(ColorObjectsSelectorView, ReturnsToTheRecordedScrollPositions)
{
    ColorObjectModelList sections, many;
    // Numbers from 100 to 159 all have three digits, so sorting by name gives the same order as
    // counting.
    for (int i = 0; i < 60; ++i)
        many.push_back(object("Object " + std::to_string(100 + i)));
    sections.push_back(collection("Big", many));
    for (int i = 0; i < 40; ++i)
        sections.push_back(collection("Section " + std::to_string(100 + i), {}));
    ColorObjectsSelectorView view;
    view.setSortColumn(0);
    view.setContents(collection("Root", sections));
    view.resize(300, 400);
    view.show();
    view.setSectionListHeight(150);

    SelectorSectionListView* sectionList = view.sectionList();
    ColorObjectListView* itemList = view.itemList();
    auto bottomSection = [&] {
        // Takes the section under the lowest pixel line of the list, which may be a row that is
        // only partly visible.
        return colorObjectFromIndex(sectionList->indexAt(QPoint(0, sectionList->viewport()->height() - 1)));
    };
    auto topObject = [&] { return colorObjectFromIndex(itemList->indexAt(QPoint(0, 0))); };
    sectionList->verticalScrollBar()->setValue(sectionList->verticalScrollBar()->maximum() / 2);
    itemList->verticalScrollBar()->setValue(itemList->verticalScrollBar()->maximum() / 2);
    const ColorObjectModelPtr recordedSection = bottomSection();
    const ColorObjectModelPtr recordedTop = topObject();
    ASSERT_TRUE(recordedSection && recordedTop);
    // Makes sure the list really scrolled; at the top, returning to the recorded position would
    // prove nothing.
    ASSERT_NE(recordedTop->name(), "Object 100");
    // Empty contents, then the first ones again: both lists start at the
    // top and record nothing on the way.
    view.setContents(collection("Empty", {}));
    // Lets pending layout and scroll work run with the empty contents before the next ones arrive.
    QApplication::processEvents();
    view.setContents(collection("Root", sections));
    QApplication::processEvents();
    // Both positions must be lost at this point, otherwise the later checks would pass without
    // anything being restored.
    ASSERT_NE(bottomSection(), recordedSection);
    ASSERT_NE(topObject(), recordedTop);
    view.hide();

    // A section that is not there: the section list returns to its bottom
    // section; an object that is not there: the item list to its top row.
    view.setInitialSelection(object("Not there"), "Nowhere");
    view.show();
    QApplication::processEvents();
    // Scrolled by whole rows: the recorded section is the last whole row.
    const QAbstractItemModel* shownSections = sectionList->QAbstractItemView::model();
    // The rows are new, so the recorded section is looked up by its object and not by an old
    // index.
    QModelIndex recordedIndex;
    for (int row = 0; row < shownSections->rowCount(); ++row)
        if (colorObjectFromIndex(shownSections->index(row, 0)) == recordedSection)
            recordedIndex = shownSections->index(row, 0);
    ASSERT_TRUE(recordedIndex.isValid());
    const QRect recordedRect = sectionList->visualRect(recordedIndex);
    EXPECT_TRUE(sectionList->viewport()->rect().contains(recordedRect));
    // No whole row fits below the recorded one. With rows of 30 in a viewport of 150, the last row
    // ends at 149 and 149 + 30 exceeds 149; the row above ends at 119 and 119 + 30 does not.
    EXPECT_GT(recordedRect.bottom() + recordedRect.height(), sectionList->viewport()->height() - 1);
    view.hide();
    // Naming the section opens it, and since the object is not in it, the list goes back to its
    // recorded top row with nothing selected.
    view.setInitialSelection(object("Not there"), "Big");
    view.show();
    EXPECT_TRUE(view.selectedObjects().empty());
    EXPECT_EQ(topObject()->name(), recordedTop->name());
}

TEST(ColorObjectsSelectorView, EveryShowAppliesTheInitialSelectionAgain)
{
    Sections s;
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    view.setInitialSelection(object("D"), "Uncoated");
    view.show();
    EXPECT_EQ(selectedNames(view), std::vector<std::string>{"D"});
    view.hide();
    // Moves to another section while hidden, which drops the selection and gives the next show
    // something to put back.
    view.sectionList()->selectSection(s.recent);
    EXPECT_TRUE(view.selectedObjects().empty());
    view.show();
    EXPECT_EQ(view.currentSection(), s.uncoated);
    EXPECT_EQ(selectedNames(view), std::vector<std::string>{"D"});
}

TEST(ColorObjectsSelectorView, ItemFilterDropsRejectedSelectionOnlyWhileVisible)
{
    Sections s;
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    view.setInitialSelection({object("B"), object("C")}, "Coated");
    view.show();
    ASSERT_EQ(selectedNames(view).size(), 2u);

    // The filter answers true for objects to leave out, so B loses its selection and C keeps it.
    view.setItemFilter([](const ColorObjectModelPtr& o) { return o->name() == "B"; });
    EXPECT_EQ(selectedNames(view), std::vector<std::string>{"C"});
    EXPECT_TRUE(view.itemFilter()(object("B")));

    // The dropped row stays out once the filter is gone.
    view.setItemFilter(ColorObjectItemFilter());
    EXPECT_EQ(selectedNames(view), std::vector<std::string>{"C"});

    // Every row repaints on a visible view; a hidden view leaves the
    // selection and the rows alone.
    int repaints = 0;
    // Reports the range of changed rows; 0 and 3 cover the whole Coated section.
    boost::signals2::scoped_connection c = view.itemList()->listModel()->changed.connect([&](int first, int count) {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(count, 3);
        ++repaints;
    });
    view.setItemFilter(ColorObjectItemFilter());
    // Setting an empty filter where there was none still repaints once, as the view does not
    // compare filters.
    EXPECT_EQ(repaints, 1);
    view.hide();
    view.setItemFilter([](const ColorObjectModelPtr& o) { return o->name() == "Shared"; });
    // The count stays at 1: a hidden view takes the filter without announcing changed rows.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(selectedNames(view), std::vector<std::string>{"C"});
}

TEST(ColorObjectsSelectorView, SectionListHeightIsCappedByTheSplitter)
{
    // Enough sections for the section list to grow over the whole view.
    ColorObjectModelList sections;
    for (int i = 0; i < 40; ++i)
        sections.push_back(collection("Section " + std::to_string(i), {}));
    ColorObjectsSelectorView view;
    view.setContents(collection("Root", sections));
    view.resize(300, 400);
    view.show();
    auto* splitter = view.findChild<QSplitter*>();
    ASSERT_TRUE(splitter);
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The sum of both panes, which leaves out the splitter's handle; it is the most that the
    // section list can get.
    const int total = sizes[0] + sizes[1];
    view.setSectionListHeight(total + 30);
    // Asking for 30 more than there is gives the section list everything and the item list 0.
    EXPECT_EQ(splitter->sizes(), (QList<int>{total, 0}));
    view.setSectionListHeight(110);
    EXPECT_EQ(splitter->sizes(), (QList<int>{110, total - 110}));
    // Below 0: left alone.
    view.setSectionListHeight(-1);
    EXPECT_EQ(splitter->sizes(), (QList<int>{110, total - 110}));
}

TEST(ColorObjectsSelectorView, ContextMenuOffersTheHeldCopyActionForSelectableObjects)
{
    Sections s;
    // Makes C unselectable, which is shown in row 1 of Coated. The cast holds because the test's
    // object() creates KindObjects.
    boost::static_pointer_cast<RowTest::KindObject>(s.coated->child(1))->selectable = false;
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    view.show();
    QAction copy("COPY", nullptr);
    view.itemList()->setCopyActionLock(ActionLock::acquire(&copy));

    QList<QAction*> offered;
    auto openMenu = [&] {
        // Emptied first, so that actions from an earlier menu cannot pass for new ones.
        offered.clear();
        // Queued before the signal, so it also fires if the menu runs an event loop of its own.
        // The actions are read while the menu is open, and closing it lets the test go on.
        QTimer::singleShot(0, [&] {
            offered = view.contextMenu()->actions();
            view.contextMenu()->close();
        });
        Q_EMIT view.itemList()->customContextMenuRequested(QPoint(1, 1));
        QApplication::processEvents();
    };
    selectShownRows(view.itemList(), {1});
    openMenu();
    EXPECT_TRUE(offered.isEmpty());
    // B in row 0 can be selected, so the same request now offers an action: the very one whose
    // lock the list holds, not a copy.
    selectShownRows(view.itemList(), {0});
    openMenu();
    EXPECT_EQ(offered, QList<QAction*>{&copy});
}

// Dialog

TEST(ColorObjectsSelectorDialog, IsBuiltWithItsNamesButtonsAndHiddenMessage)
{
    ColorObjectsSelectorDialog dialog;
    EXPECT_EQ(dialog.objectName(), QString("COLOR OBJECTS SELECTOR DIALOG"));
    EXPECT_EQ(dialog.windowTitle(), translateToQString("CHROMAPLAN", ""));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    // The view alone calls its search field SEARCH; inside the dialog the parts carry names of
    // their own, by which they can be found.
    for (const char* name :
         {"SELECTOR DIALOG SECTION LIST VIEW", "SELECTOR DIALOG ITEM LIST VIEW", "SELECTOR DIALOG SEARCH FIELD"})
        EXPECT_TRUE(dialog.findChild<QWidget*>(name)) << name;
    EXPECT_EQ(dialog.acceptButton()->objectName(), QString("SELECT"));
    EXPECT_EQ(dialog.acceptButton()->text(), translateToQString("SELECT"));
    EXPECT_EQ(dialog.cancelButton()->objectName(), QString("CANCEL"));
    // Nothing is selected yet, so there is nothing to accept.
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
    EXPECT_FALSE(dialog.selectorView()->itemList()->isCopySource());
    EXPECT_FALSE(dialog.selectorView()->columns().front()->isDragEnabled());

    dialog.setButtonObjectNames("PICK", "NO");
    EXPECT_EQ(dialog.acceptButton()->objectName(), QString("PICK"));
    EXPECT_EQ(dialog.cancelButton()->objectName(), QString("NO"));
    dialog.setAcceptButtonText("Pick");
    EXPECT_EQ(dialog.acceptButton()->text(), QString("Pick"));

    // A child of a hidden dialog is never visible, so the dialog must be up before isVisible can
    // say anything about the label.
    dialog.show();
    EXPECT_FALSE(dialog.messageLabel()->isVisible());
    dialog.setMessageText("SELECT A COLOR STRATEGY");
    EXPECT_TRUE(dialog.messageLabel()->isVisible());
    dialog.setMessageText("");
    EXPECT_FALSE(dialog.messageLabel()->isVisible());
}

TEST(ColorObjectsSelectorDialog, SelectButtonFollowsTheSelection)
{
    Sections s;
    ColorObjectsSelectorDialog dialog;
    dialog.setSections(s.root);
    selectShownRows(dialog.selectorView()->itemList(), {0});
    EXPECT_TRUE(dialog.acceptButton()->isEnabled());
    // The button follows the selection both ways; once enabled, it does not stay so.
    dialog.selectorView()->itemList()->clearSelection();
    EXPECT_FALSE(dialog.acceptButton()->isEnabled());
}

TEST(ColorObjectsSelectorDialog, DoubleClickAcceptsWithThatObject)
{
    Sections s;
    ColorObjectsSelectorDialog dialog;
    whenModal([](ColorObjectsSelectorDialog* d) {
        ColorObjectListView* list = d->selectorView()->itemList();
        // Row 1 of Coated is C. The rectangle is in viewport coordinates, which is why the events
        // go to the viewport and not to the list.
        const QPoint at = list->visualRect(list->QAbstractItemView::model()->index(1, 0)).center();
        QWidget* target = list->viewport();
        auto send = [&](QEvent::Type type) {
            // The position is given both locally and globally. After a release no button is held
            // any more, so the set of pressed buttons is empty for that event.
            QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        };
        // Sends the full sequence of a real double click; the second press arrives as the
        // double-click event.
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        // Not accepted by the click: close the dialog so the test cannot hang.
        if (d->isVisible() && d->result() != QDialog::Accepted) {
            ADD_FAILURE() << "the double click did not accept";
            d->reject();
        }
    });
    const ColorObjectModelPtr chosen = runColorObjectSelector(&dialog, s.root, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name(), "C");
    // The run function set the modality and the single selection itself. The dialog belongs to the
    // test, so both can still be read after it has closed.
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.selectorView()->itemList()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST(ColorObjectsSelectorDialog, ContextReopensTheSectionUsedLastEvenAfterCancel)
{
    Sections s;
    ColorObjectsSelectorDialog dialog;
    const auto context = makeColorObjectsSelectorContext("select inks");
    EXPECT_EQ(context->name, "select inks");
    // A new context remembers no section, so the first run opens the one the root names.
    EXPECT_TRUE(context->lastSectionName.empty());

    std::string opened;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        opened = sectionName(*d->selectorView());
        d->selectorView()->sectionList()->selectSection(s.uncoated);
        // The step changes the section and then cancels: no object comes back, but the section is
        // still recorded.
        d->reject();
    });
    EXPECT_FALSE(runColorObjectSelector(&dialog, s.root, context));
    EXPECT_EQ(opened, "Coated");
    EXPECT_EQ(context->lastSectionName, "Uncoated");

    whenModal([&](ColorObjectsSelectorDialog* d) {
        opened = sectionName(*d->selectorView());
        d->reject();
    });
    // The function for several objects reads and writes the same memory as the one for a single
    // object.
    EXPECT_TRUE(runColorObjectsSelector(&dialog, s.root, context).empty());
    EXPECT_EQ(opened, "Uncoated");

    // The caller's own choice wins over the memory.
    ColorObjectsSelectorDialog other;
    // A separate dialog is needed because the choice is stored in the dialog, while the memory
    // sits in the context.
    other.setInitialSelection(ColorObjectModelPtr(), "Recent");
    whenModal([&](ColorObjectsSelectorDialog* d) {
        opened = sectionName(*d->selectorView());
        d->reject();
    });
    runColorObjectSelector(&other, s.root, context);
    EXPECT_EQ(opened, "Recent");
    // The section open at the end is recorded, even though the caller chose it and the user did
    // not touch it.
    EXPECT_EQ(context->lastSectionName, "Recent");
}

TEST(ColorObjectsSelectorDialog, SeveralObjectsComeInSelectionOrder)
{
    Sections s;
    ColorObjectsSelectorDialog dialog;
    whenModal([](ColorObjectsSelectorDialog* d) {
        // Row 2 is selected before row 0, so Shared comes back ahead of B although it stands lower
        // in the list.
        selectShownRows(d->selectorView()->itemList(), {2, 0});
        d->acceptButton()->click();
    });
    const auto chosen = runColorObjectsSelector(&dialog, s.root, nullptr);
    EXPECT_EQ(names(chosen), (std::vector<std::string>{"Shared", "B"}));
    // The function for several objects switches the list to extended selection, where the one for
    // a single object sets single selection.
    EXPECT_EQ(dialog.selectorView()->itemList()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST(ColorObjectsSelection, SelectedObjectOnlyForExactlyOneRow)
{
    Sections s;
    ColorObjectsSelectorView view;
    view.setContents(s.root);
    QItemSelectionModel* selection = view.itemList()->selectionModel();
    EXPECT_FALSE(selectedColorObject(selection));
    // Both functions accept a null selection model and answer with nothing.
    EXPECT_FALSE(selectedColorObject(nullptr));
    EXPECT_TRUE(selectedColorObjects(nullptr).empty());
    selectShownRows(view.itemList(), {1});
    ASSERT_TRUE(selectedColorObject(selection));
    EXPECT_EQ(selectedColorObject(selection)->name(), "C");
    // Adds a second row to the first. Two objects have no single answer, so the result is null
    // rather than one of them.
    selectShownRows(view.itemList(), {0});
    EXPECT_FALSE(selectedColorObject(selection));
    EXPECT_EQ(names(selectedColorObjects(selection)), (std::vector<std::string>{"C", "B"}));
}

// Selection functions over the colour-object database

namespace {

class SelectionFunctionTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base sets up first because the database is created on top of it. If the creation
        // fails, the assertion keeps the test body from running.
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
};

// Every object that any section of the open selector lists.
std::vector<ColorObjectModelPtr> everyListedObject(ColorObjectsSelectorDialog* dialog)
{
    std::vector<ColorObjectModelPtr> objects;
    const auto root = dialog->selectorView()->contents();
    // Walks the sections by selecting each in turn and reads the rows as shown, so whatever the
    // selector hides is left out. An object in several sections is returned several times, and the
    // last section stays open.
    for (int i = 0; root && i < root->numChildren(); ++i) {
        dialog->selectorView()->sectionList()->selectSection(root->childCollection(i));
        const QAbstractItemModel* shown = dialog->selectorView()->itemList()->QAbstractItemView::model();
        for (int row = 0; row < shown->rowCount(); ++row)
            objects.push_back(colorObjectFromIndex(shown->index(row, 0)));
    }
    return objects;
}

// Selects the first row of the first section that lists any.
void pickFirstListedObject(ColorObjectsSelectorDialog* dialog)
{
    const auto root = dialog->selectorView()->contents();
    // Sections without rows are passed over. If none has a row, nothing is selected, so callers
    // check their picked object for null.
    for (int i = 0; root && i < root->numChildren(); ++i) {
        dialog->selectorView()->sectionList()->selectSection(root->childCollection(i));
        if (dialog->selectorView()->itemList()->QAbstractItemView::model()->rowCount() > 0) {
            selectShownRows(dialog->selectorView()->itemList(), {0});
            return;
        }
    }
}

} // namespace

TEST_F(SelectionFunctionTest, SeveralInksComeBackAsInksInSelectionOrder)
{
    ColorObjectsSelectorDialog dialog;
    std::vector<ColorObjectModelPtr> picked;
    std::string rootTitle;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        rootTitle = d->selectorView()->contents()->name();
        ColorObjectListView* list = d->selectorView()->itemList();
        selectShownRows(list, {1, 0});
        // Recorded before accept, while the dialog is open, to compare with what the function
        // returns afterwards.
        picked = d->selectorView()->selectedObjects();
        d->accept();
    });
    const std::vector<InkModelPtr> inks = selectColorObjects<InkModel>(&dialog, nullptr);
    EXPECT_EQ(rootTitle, "INKS");
    ASSERT_EQ(picked.size(), 2u);
    ASSERT_EQ(inks.size(), 2u);
    // Compares the pointers: the function returns the same objects under their ink type, in the
    // order 1, 0 in which they were selected.
    EXPECT_EQ(inks[0], picked[0]);
    EXPECT_EQ(inks[1], picked[1]);
}

TEST_F(SelectionFunctionTest, OneInkBookOrNoneWhenCancelled)
{
    ColorObjectsSelectorDialog dialog;
    whenModal([](ColorObjectsSelectorDialog* d) { d->reject(); });
    // Cancelling gives a null pointer, and the same dialog can then be run a second time.
    EXPECT_FALSE(selectColorObject<InkBookModel>(&dialog, nullptr));

    ColorObjectModelPtr picked;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        // Opens the second section explicitly, so the selector must offer at least two, and its
        // first row must exist.
        d->selectorView()->sectionList()->selectSection(d->selectorView()->contents()->childCollection(1));
        selectShownRows(d->selectorView()->itemList(), {0});
        picked = d->selectorView()->selectedObject();
        d->accept();
    });
    const InkBookModelPtr book = selectColorObject<InkBookModel>(&dialog, nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(book, picked);
}

TEST_F(SelectionFunctionTest, StrategySelectorNeverListsFlaggedStrategies)
{
    auto strategies = colorObjectDatabaseModel()->strategies();
    // More than one strategy is needed, so that some remain to be listed when the first is
    // flagged.
    ASSERT_GT(strategies->numChildren(), 1);
    const ColorObjectModelPtr flagged = strategies->child(0);
    // Set before the selector opens, so that the flag is in place when its sections are filled.
    flagged->setFlag(ColorObjectModel::ProofingStrategy, true);

    ColorObjectsSelectorDialog dialog;
    std::vector<ColorObjectModelPtr> listed;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        listed = everyListedObject(d);
        d->reject();
    });
    EXPECT_TRUE(selectColorObjects<StrategyModel>(&dialog, nullptr).empty());
    // Without this check, an empty selector would pass the loop below without testing anything.
    EXPECT_FALSE(listed.empty());
    for (const auto& o : listed)
        EXPECT_FALSE(o->hasFlag0x20()) << o->name();
}

TEST_F(SelectionFunctionTest, OneStrategyWithItsColumnsAndNeverAFlaggedOne)
{
    auto strategies = colorObjectDatabaseModel()->strategies();
    ASSERT_GT(strategies->numChildren(), 1);
    strategies->child(0)->setFlag(ColorObjectModel::ProofingStrategy, true);

    ColorObjectsSelectorDialog dialog;
    std::string rootTitle;
    std::vector<ColorObjectModelPtr> listed;
    ColorObjectModelPtr picked;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        rootTitle = d->selectorView()->contents()->name();
        // Listing comes before picking, because it changes the open section and would drop a
        // selection made earlier.
        listed = everyListedObject(d);
        pickFirstListedObject(d);
        picked = d->selectorView()->selectedObject();
        d->accept();
    });
    const StrategyModelPtr strategy = selectColorObject<StrategyModel>(&dialog, nullptr);
    EXPECT_EQ(rootTitle, "COLOR STRATEGIES");
    ASSERT_TRUE(picked);
    EXPECT_EQ(strategy, picked);
    for (const auto& o : listed)
        EXPECT_FALSE(o->hasFlag0x20()) << o->name();
    const auto columns = dialog.columns();
    // At least three, because further columns may follow the ones that are checked.
    ASSERT_GE(columns.size(), 3u);
    EXPECT_EQ(columns[0]->title(), translateToQString("NAME"));
    EXPECT_EQ(columns[1]->title(), translateToQString("INK SET"));
    EXPECT_EQ(columns[2]->title(), translateToQString("OUTPUT PROFILE NAME"));
}

TEST_F(SelectionFunctionTest, OneProfileUnderTheProfileNameColumn)
{
    ColorObjectsSelectorDialog dialog;
    std::string rootTitle;
    ColorObjectModelPtr picked;
    whenModal([&](ColorObjectsSelectorDialog* d) {
        rootTitle = d->selectorView()->contents()->name();
        pickFirstListedObject(d);
        picked = d->selectorView()->selectedObject();
        d->accept();
    });
    const ProfileModelPtr profile = selectColorObject<ProfileModel>(&dialog, nullptr);
    EXPECT_EQ(rootTitle, "PROFILES");
    ASSERT_TRUE(picked);
    // The typed pointer and the object picked in the dialog must be the same instance.
    EXPECT_EQ(profile, picked);
    // Stops the test here if there are no columns, since the next line reads the first one.
    ASSERT_FALSE(dialog.columns().empty());
    EXPECT_EQ(dialog.columns()[0]->title(), translateToQString("PROFILE NAME"));
}
