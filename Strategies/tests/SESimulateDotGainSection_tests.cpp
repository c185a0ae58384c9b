/*
 * Drives the dot gain section of the strategy editor over a strategy and a curve folder written
 * for the test, and checks what the list shows against what the strategy holds. Tests of the whole
 * section start with edit(), act through the section's slots or through sent drag events, and then
 * compare shownRows() with storedInkCurves(). Those two orders differ: shown rows are sorted,
 * while stored entries stand in the order they were last written. The helpers reach everything
 * through m_editor, so edit() has to come before them. A few tests build the list model or its
 * view alone and open no editor.
 */
#include "Strategies/SESimulateDotGainSection.h"
#include "Strategies/InkCurvesList.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "AppServices/ProcessHandles.h"
#include "Controller/TonalisControl.h"
#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/ContextContents.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/CurveWidgets.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

// Ties the life of the curve library to a test: prepareFolder() opens it on a fresh folder and
// TearDown() closes it once the editor is gone.
class DotGainTest : public StrategiesTest::SectionEditorTest
{
protected:
    // Writes two curve files with the same points, so the tests can tell the curves apart by name
    // only. The files come before the library is opened on their folder. std::ofstream makes no
    // directories, so m_dir/dgc has to exist already.
    void prepareFolder() override
    {
        for (const char* name : {"Press Gain", "Proof Gain"})
            std::ofstream((m_dir / "dgc" / (std::string(name) + ".dgc")).string())
                << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 50:60 100:100\n";
        // Each stream above is a temporary that closes at the end of its statement, so both files
        // are complete on disk when the library gets the folder.
        curveLibraryHandle() = CCurveInitByRootDir((m_dir / "dgc").c_str());
    }
    void TearDown() override
    {
        // The editor goes first, while the curve library is still open, so its widgets and models
        // can still use curves as they are destroyed.
        m_editor.reset();
        // The exchange empties the shared handle before CCurveExit runs, so code that asks for the
        // handle during or after the close finds null and not a closed library.
        CCurveExit(std::exchange(curveLibraryHandle(), nullptr));
        ::StrategiesTest::SectionEditorTest::TearDown();
    }
    // Opens the editor on the section at index 2 and returns that section. The editor owns it, and
    // a second call replaces the editor, so a pointer from an earlier call is then dangling.
    SESimulateDotGainSection* edit(const std::string& text, bool editing = true)
    {
        openEditor("Proof Paper", text, editing, 2);
        return section();
    }
    SESimulateDotGainSection* section() const
    {
        // The cast is unchecked, so this index has to stay the same as the one edit() passes to
        // openEditor().
        return static_cast<SESimulateDotGainSection*>(m_editor->sections()[2]);
    }
    StrategyModelPtr strategy() const { return section()->model()->strategy(); }
    // Reads through the proxy, so the rows come in the sorted order the user sees, the default row
    // included.
    std::vector<std::string> shownRows() const
    {
        return ::StrategiesTest::shownRows(section()->listView()->proxy(), 3);
    }
    std::string defaultCurve() const { return TCMS_ColTransfGetDefaultDGCName(strategy()->handle()); }
    // Reads the entries back from the strategy itself, as "book/ink>curve" in stored order. A
    // linear curve is stored as an empty name, so cyan in kCurves reads "process/cyan>".
    std::vector<std::string> storedInkCurves() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < TCMS_ColTransfGetNumberOfInkBasedDGCs(strategy()->handle()); ++i) {
            char book[256], ink[256], curve[4096];
            EXPECT_EQ(TCMS_ColTransfGetInkBasedDGC(strategy()->handle(), i, book, ink, curve), 0);
            out.push_back(std::string(book) + "/" + ink + ">" + curve);
        }
        return out;
    }
    void selectShownRows(std::initializer_list<int> rows)
    {
        ::StrategiesTest::selectShownRows(section()->listView(), rows);
    }
    // Takes a row as shown, not as stored: with kCurves, row 3 is Sky Blue although its entry is
    // the first one stored.
    QModelIndex shownIndex(int row, int column = 0) const { return section()->listView()->proxy()->index(row, column); }
    // Sends a drag of the objects into the list at a point; true when accepted.
    bool dragIn(const std::vector<ColorObjectModelPtr>& objects, std::vector<InkModelPtr>* dropped = nullptr)
    {
        // The drag carries keys, not the objects, so the list has to find the curves and inks
        // again from the keys, as in a drag between views.
        ColorObjectKeyArray keys;
        for (const auto& object : objects)
            keys.push_back(makeColorObjectKey(object));
        // The events below keep just a pointer to this data, so it has to outlive both of them.
        ColorObjectKeyArrayMimeData data(keys);
        QWidget* viewport = section()->listView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // An item view gets its drag events on the viewport. sendEvent() returns after delivery,
        // so the answer can be read from the event at the end.
        QApplication::sendEvent(viewport, &enter);
        // Without a vector to fill, the drag enters and nothing is dropped, so the strategy stays
        // as it was.
        if (dropped) {
            // This listens beside the section's own handling, so a drop also adds the inks to the
            // strategy. The lambda writes through the caller's pointer and is therefore
            // disconnected before returning.
            auto connection = section()->listView()->inksDropped.connect(
                [dropped](const std::vector<InkModelPtr>& inks) { *dropped = inks; });
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &drop);
            connection.disconnect();
        }
        // The result is the answer to the drag entering, not to the drop.
        return enter.isAccepted();
    }
};

// Ink entries are parted by semicolons and their fields, book, ink and curve, by ">". The cyan
// entry has an empty curve and shows as <LINEAR>. "Gone Curve" has no file in the folder, so it
// stands for a missing curve.
const char* const kCurves = "defaultdgc=Press Gain\n"
                            "inkdgcs=Spot>Sky Blue>Proof Gain;process>cyan>;Spot>Leaf>Gone Curve\n";

TEST_F(DotGainTest, NewListShowsTheDefaultRowAlone)
{
    // A model with no strategy behind it already holds the default row, which is why ink rows
    // start at 1 in the other tests.
    InkCurvesListModel model;
    ASSERT_EQ(model.size(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("<ALL INKS>"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("-"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("<LINEAR>"));
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("APPLY ON"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("CURVE"));
}

TEST_F(DotGainTest, LoadsTheDefaultAndInkCurvesInOrderAndMarksMissingCurves)
{
    edit(kCurves);
    const std::vector<std::string> expected = {
        "<ALL INKS>|-|Press Gain",
        "cyan|Process Colours|<LINEAR>",
        "Leaf|Spot Colours|Gone Curve",
        "Sky Blue|Spot Colours|Proof Gain",
    };
    EXPECT_EQ(shownRows(), expected);
    const QPixmap warning(QStringLiteral(":/WarningIcon.png"));
    // A resource that failed to load would give a null image, and two null images compare equal,
    // so the next check would pass without an icon.
    ASSERT_FALSE(warning.isNull());
    // QPixmap has no comparison of its own, hence the images. Row 2 is Leaf with the missing
    // curve, and row 3 is Sky Blue, whose curve has a file.
    EXPECT_EQ(shownIndex(2, 2).data(Qt::DecorationRole).value<QPixmap>().toImage(), warning.toImage());
    EXPECT_NE(shownIndex(3, 2).data(Qt::DecorationRole).value<QPixmap>().toImage(), warning.toImage());
    EXPECT_EQ(section()->defaultCurveLabel()->text(),
              QStringLiteral("THE DOT GAIN SIMULATION CURVE \"Press Gain\" WILL BE APPLIED TO ALL INKS WHICH ARE NOT "
                             "IN THE LIST."));
    // inks() leaves out the default row: four rows are shown, but three inks are returned.
    EXPECT_EQ(section()->listModel()->inks().size(), 3u);
}

TEST_F(DotGainTest, MinusFollowsTheSelectionAndSparesTheDefaultRow)
{
    edit(kCurves);
    QToolButton* minus = section()->addRemoveButton()->buttonAt(1);
    selectShownRows({0});
    EXPECT_FALSE(minus->isEnabled());
    selectShownRows({});
    EXPECT_FALSE(minus->isEnabled());
    // The default row may be part of the selection as long as an ink is in it too. Removing then
    // takes cyan and Leaf and passes over row 0.
    selectShownRows({0, 1, 2});
    EXPECT_TRUE(minus->isEnabled());
    section()->onRemoveClicked();
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"<ALL INKS>|-|Press Gain", "Sky Blue|Spot Colours|Proof Gain"}));
    EXPECT_EQ(storedInkCurves(), (std::vector<std::string>{"Spot/Sky Blue>Proof Gain"}));
    EXPECT_TRUE(section()->model()->isModified());
}

TEST_F(DotGainTest, AddedInksGetTheLinearCurveAndBecomeTheSelection)
{
    edit(kCurves);
    int changes = 0;
    // Counts the change signals, to show that adding two inks is announced once and not once per
    // ink.
    boost::signals2::scoped_connection counted = section()->model()->strategyChanged.connect([&] { ++changes; });
    section()->addInkCurves({findInk("process", "magenta"), findInk("Spot", "Deep Red")});
    // New entries go behind the stored ones in the order given, so Deep Red is last, and its empty
    // curve name means linear. Three loaded and two added make five.
    EXPECT_EQ(storedInkCurves().back(), "Spot/Deep Red>");
    EXPECT_EQ(storedInkCurves().size(), 5u);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(section()->model()->isModified());
    QStringList selected;
    for (const QModelIndex& index : section()->listView()->selectionModel()->selectedRows(0))
        selected << index.data().toString() + QLatin1Char('|') + index.siblingAtColumn(2).data().toString();
    // selectedRows() promises no order, so the names are sorted before they are compared.
    selected.sort();
    EXPECT_EQ(selected, (QStringList{QStringLiteral("Deep Red|<LINEAR>"), QStringLiteral("magenta|<LINEAR>")}));
}

// Added rows take their place in the list's order, the default row first and
// the inks by name whatever their case, as loaded rows do.
TEST_F(DotGainTest, AddedInksTakeTheirPlaceInTheListsOrder)
{
    // The names mix cases on purpose: a sort by character code would put "Sky Blue" before "cyan",
    // as capitals come first there.
    edit(kCurves);
    section()->addInkCurves({findInk("process", "magenta"), findInk("Spot", "Deep Red")});
    EXPECT_EQ(shownRows(),
              (std::vector<std::string>{"<ALL INKS>|-|Press Gain", "cyan|Process Colours|<LINEAR>",
                                        "Deep Red|Spot Colours|<LINEAR>", "Leaf|Spot Colours|Gone Curve",
                                        "magenta|Process Colours|<LINEAR>", "Sky Blue|Spot Colours|Proof Gain"}));
}

// The view shows one model for its life, as its list view attaches one: a
// later model is not taken, so the drag rules read the rows it shows.
TEST_F(DotGainTest, TheListKeepsTheModelItWasGivenFirst)
{
    InkCurvesListView view(nullptr);
    const auto first = boost::make_shared<InkCurvesListModel>();
    const auto second = boost::make_shared<InkCurvesListModel>();
    view.setModel(first);
    view.setModel(second);
    EXPECT_EQ(view.curvesModel(), first);
    EXPECT_EQ(view.model(), first);
}

TEST_F(DotGainTest, ChangingACurveRewritesTheOthersFirst)
{
    edit(kCurves);
    const CurveModelPtr press = findCurveOrPlaceholder("Press Gain");
    // Row 1 is cyan, stored second. Changing it writes the other two entries again and puts cyan
    // behind them, so the stored order becomes Sky Blue, Leaf, cyan while the shown order stays
    // the same.
    section()->onCurveDroppedOnRow(shownIndex(1, 2), press);
    EXPECT_EQ(storedInkCurves(), (std::vector<std::string>{"Spot/Sky Blue>Proof Gain", "Spot/Leaf>Gone Curve",
                                                           "process/cyan>Press Gain"}));
    EXPECT_EQ(shownRows()[1], "cyan|Process Colours|Press Gain");
    // The changed row ends up as the whole selection, though no row was selected here beforehand.
    ASSERT_EQ(section()->listView()->selectionModel()->selectedRows(0).size(), 1);
    EXPECT_EQ(section()->listView()->selectionModel()->selectedRows(0).front().data().toString(),
              QStringLiteral("cyan"));

    // Row 0 is the default row, so this drop changes the strategy's default curve instead of an
    // ink entry, and the label below the list has to follow.
    section()->onCurveDroppedOnRow(shownIndex(0, 2), findCurveOrPlaceholder("Proof Gain"));
    EXPECT_EQ(defaultCurve(), "Proof Gain");
    EXPECT_TRUE(section()->defaultCurveLabel()->text().contains(QStringLiteral("\"Proof Gain\"")));
}

TEST_F(DotGainTest, ACurveDroppedOnTheDetailsGoesToEverySelectedRow)
{
    edit(kCurves);
    selectShownRows({1, 2, 3});
    section()->onCurveDroppedOnDetails(findCurveOrPlaceholder("Press Gain"));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(shownIndex(row, 2).data().toString(), QStringLiteral("Press Gain")) << row;
    // All three rows took the curve, yet one row is left selected, so another drop on the details
    // would reach that row alone.
    EXPECT_EQ(section()->listView()->selectionModel()->selectedRows(0).size(), 1);
}

TEST_F(DotGainTest, AFailedCurveChangeKeepsTheInksEntryAndWarns)
{
    edit(kCurves);
    TCMS_FailCall("TCMS_ColTransfSetInkBasedDGC", 3);
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    // The answer is set up before this call because a message box blocks until someone closes it.
    section()->onCurveDroppedOnRow(shownIndex(3, 2), findCurveOrPlaceholder("Press Gain"));
    TCMS_FailCall("TCMS_ColTransfSetInkBasedDGC", 0);
    EXPECT_EQ(box.text, QStringLiteral("MODIFYING INK CURVE FAILED"));
    // The entry that could not be changed is still there with its old curve. The other two now
    // stand before it, so the stored order has moved although no content was lost.
    EXPECT_EQ(storedInkCurves(),
              (std::vector<std::string>{"process/cyan>", "Spot/Leaf>Gone Curve", "Spot/Sky Blue>Proof Gain"}));
    EXPECT_EQ(shownIndex(3, 2).data().toString(), QStringLiteral("Proof Gain"));
    // A failed change must not mark the strategy as modified, even though its entries were written
    // again.
    EXPECT_FALSE(section()->model()->isModified());
}

TEST_F(DotGainTest, DragsOfOneCurveOrOfNewInksAreAccepted)
{
    edit(kCurves);
    struct Case
    {
        const char* what;
        std::vector<ColorObjectModelPtr> objects;
        bool accepted;
    };
    // A single curve is a valid drag, since it can go to a row. An ink needs to be missing from
    // the list, and other kinds of object are refused.
    const Case cases[] = {
        {"one curve", {findCurveOrPlaceholder("Press Gain")}, true},
        {"two curves", {findCurveOrPlaceholder("Press Gain"), findCurveOrPlaceholder("Proof Gain")}, false},
        {"listed ink", {findInk("Spot", "Leaf")}, false},
        {"new ink", {findInk("Spot", "Deep Red")}, true},
        {"profile", {profile("Offset CMYK")}, false},
    };
    // These drags enter without dropping, so Deep Red is still a new ink when the drop below uses
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(dragIn(c.objects), c.accepted) << c.what;

    std::vector<InkModelPtr> dropped;
    EXPECT_TRUE(dragIn({findInk("Spot", "Leaf"), findInk("Spot", "Deep Red"), findInk("process", "black"),
                        findInk("process", "yellow")},
                       &dropped));
    // One listed ink does not spoil a mixed drag: Leaf is left out and the three new inks arrive
    // in the order they were dragged.
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(dropped[0]->inkName(), "Deep Red");
    EXPECT_EQ(dropped[2]->inkName(), "yellow");
    // Three loaded entries and three dropped ones. The green ink below makes seven.
    EXPECT_EQ(storedInkCurves().size(), 6u);
    // A drag that holds one new ink twice brings it once, as one row.
    std::vector<InkModelPtr> twice;
    EXPECT_TRUE(dragIn({findInk("Spot", "Screen Green"), findInk("Spot", "Screen Green")}, &twice));
    ASSERT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice[0]->inkName(), "Screen Green");
    EXPECT_EQ(storedInkCurves().size(), 7u);
}

// A drag that holds one new ink twice (two views' selections, or a book's
// entry and a search hit) adds it once: one row and one entry.
TEST_F(DotGainTest, AnInkDraggedTwiceInOneDragIsAddedOnce)
{
    edit(kCurves);
    std::vector<InkModelPtr> dropped;
    EXPECT_TRUE(
        dragIn({findInk("Spot", "Deep Red"), findInk("process", "magenta"), findInk("Spot", "Deep Red")}, &dropped));
    // The repeated ink is not next to its first copy, so comparing neighbours would miss it. The
    // first copy keeps its place, ahead of magenta.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0]->inkName(), "Deep Red");
    EXPECT_EQ(dropped[1]->inkName(), "magenta");
    const std::vector<std::string> stored = storedInkCurves();
    EXPECT_EQ(std::count(stored.begin(), stored.end(), "Spot/Deep Red>"), 1) << stored.size();
    const std::vector<std::string> rows = shownRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Deep Red|Spot Colours|<LINEAR>"), 1);
}

TEST_F(DotGainTest, ActivationOfCellsFollowsTheColumnUnlessReadOnly)
{
    // The view stands alone here, so the signals are seen without a section reacting to them.
    InkCurvesListView view;
    const InkCurvesListModelPtr model(new InkCurvesListModel);
    view.setModel(model);
    model->appendItem(ItemModelPtr(new InkCurveItem(findInk("Spot", "Leaf"), linearCurve())));
    std::vector<std::string> seen;
    boost::signals2::scoped_connection a = view.applyOnActivated.connect([&](QModelIndex) { seen.push_back("ink"); });
    boost::signals2::scoped_connection c = view.curveActivated.connect([&](QModelIndex) { seen.push_back("curve"); });
    // Row 0 is the default row, and the view reports it as well: columns 0 and 1 count as the ink,
    // column 2 as the curve.
    for (int column = 0; column < 3; ++column)
        view.onDoubleClicked(view.proxy()->index(0, column));
    // A click on a hot spot follows the same column rule, which gives the second "curve" in the
    // list.
    view.onHotSpotClicked(view.proxy()->index(1, 2), HotSpotInfo());
    EXPECT_EQ(seen, (std::vector<std::string>{"ink", "ink", "curve", "curve"}));
    // Only ink rows offer the ink icon as a click area.
    auto* applyOn = model->columns().front().get();
    // The default row has no ink to pick, so its area list is empty, while Leaf in row 1 has one
    // area.
    EXPECT_TRUE(applyOn->clickAreas(view.proxy()->index(0, 0)).empty());
    EXPECT_EQ(applyOn->clickAreas(view.proxy()->index(1, 0)).size(), 1u);
    view.readOnly = true;
    view.onDoubleClicked(view.proxy()->index(1, 2));
    // Still the four signals from before: a read-only view swallows the double click.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DotGainTest, ReadOnlyHidesEditingButKeepsTheCurveEditor)
{
    edit(kCurves, false);
    // The same ink is accepted while editing, so the refusal comes from the read-only state alone.
    EXPECT_FALSE(dragIn({findInk("Spot", "Deep Red")}));
    // isHidden() looks at the widget's own state. isVisible() would also need the editor window on
    // screen, and openEditor() does not show it.
    EXPECT_TRUE(section()->addRemoveButton()->isHidden());
    EXPECT_TRUE(section()->hintLabel()->isHidden());
    EXPECT_TRUE(section()->curveDetails()->selectButton()->isHidden());
    EXPECT_FALSE(section()->curveDetails()->openButton()->isHidden());
    EXPECT_TRUE(section()->listView()->readOnly);
    EXPECT_FALSE(m_contextModel->contents());
    // A row chosen afterwards shows its curve, and a curve dropped on it
    // would still change the write-protected strategy: no drop is taken.
    selectShownRows({1});
    ASSERT_TRUE(section()->curveDetails()->curveDisplay()->curve());
    EXPECT_FALSE(section()->curveDetails()->curveDisplay()->acceptDrops());

    // Editing starts here with the section already open, so the section has to switch its widgets
    // over and not merely set them up once.
    m_editor->startEditing();
    selectShownRows({1});
    EXPECT_TRUE(section()->curveDetails()->curveDisplay()->acceptDrops());
    EXPECT_FALSE(section()->listView()->readOnly);
    EXPECT_TRUE(section()->listView()->acceptDrops());
    EXPECT_FALSE(section()->addRemoveButton()->isHidden());
    // The context has contents only during editing; before startEditing() they were null.
    const auto contents = m_contextModel->contents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->numChildren(), 2);
}

TEST_F(DotGainTest, DetailsShowTheCommonCurveOfTheSelection)
{
    edit(kCurves);
    InkCurveDetailsWidget* details = section()->curveDetails();
    selectShownRows({});
    EXPECT_EQ(details->nameLabel()->text(), QStringLiteral("<NONE>"));
    // With no row selected there is nothing to give a curve to, so the button is off.
    EXPECT_FALSE(details->selectButton()->isEnabled());
    EXPECT_FALSE(details->pointsList()->curve());

    selectShownRows({2});
    EXPECT_EQ(details->nameLabel()->text(), QStringLiteral("Gone Curve"));
    EXPECT_EQ(details->iconLabel()->toolTip(), QStringLiteral("THIS CURVE IS NOT PRESENT IN THE DGC DATABASE."));

    // Leaf and Sky Blue have different curves, so no common name is shown. The button stays on
    // because a chosen curve can still go to both rows.
    selectShownRows({2, 3});
    EXPECT_EQ(details->nameLabel()->text(), QStringLiteral("<NONE>"));
    // The previous selection had set the missing-curve tooltip, so this shows that it is cleared
    // again.
    EXPECT_TRUE(details->iconLabel()->toolTip().isEmpty());
    EXPECT_TRUE(details->selectButton()->isEnabled());

    selectShownRows({3});
    EXPECT_EQ(details->nameLabel()->text(), QStringLiteral("Proof Gain"));
    ASSERT_TRUE(details->pointsList()->curve());
    EXPECT_EQ(details->curveDisplay()->curve()->curveName(), "Proof Gain");
    // The table has a fixed number of rows, whatever number of points the curve file lists.
    EXPECT_EQ(details->pointsList()->model()->rowCount(), CurvePointsWidget::kRowCount);
    EXPECT_EQ(details->openButton()->text(), QStringLiteral("OPEN Tonalis..."));
}

TEST_F(DotGainTest, OpeningTheCurveEditorWithoutAnInstallationWarns)
{
    edit(kCurves);
    // instance() may be null, so it is tested before use. With an editor installed the warning
    // would not appear and the test would have nothing to check.
    if (TonalisControl::instance() && TonalisControl::instance()->isInstalled())
        GTEST_SKIP() << "a curve editor is installed here";
    ::StrategiesTest::SeenBox box;
    ::StrategiesTest::answerNextMessageBox(box, QMessageBox::Ok);
    section()->onOpenCurveEditorClicked();
    EXPECT_EQ(box.text, QStringLiteral("Tonalis IS NOT INSTALLED ON THIS COMPUTER."));
}

} // namespace
