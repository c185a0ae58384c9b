/*
 * Builds a view from the fixture's two strategies, offset and spot, and checks what it shows,
 * stores and announces. Rows are read and changed directly through the list model, while signals
 * are counted by an Emissions object connected after the view is built, so that nothing from the
 * constructor counts. The view announces a changed tolerance and leaves storing it to its owner's
 * statistics pass, so the tolerance tests connect a slot that plays that owner. Tests about
 * geometry show the widget and let pending events run before they measure.
 */
#include "View/GamutCheckStrategiesView.h"

#include "View/GamutCheckStrategiesActionButton.h"
#include "View/GamutCheckItems.h"
#include "View/GamutCheckStrategiesList.h"
#include "View/GamutCheckStrategyModel.h"

#include "GamutCheckStrategiesFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

namespace {

class GamutCheckStrategiesViewTest : public GamutCheckStrategiesFixture
{
protected:
    // Counts the view's signals for as long as it lives. Its slots write through the address it
    // was built at, so it must stay there and not be moved or returned by value.
    struct Emissions
    {
        int tolerance = 0, strategies = 0, displayed = 0;
        // The connections end with this object, so a view that outlives it no longer calls into
        // it.
        std::vector<boost::signals2::scoped_connection> c;
        explicit Emissions(GamutCheckStrategiesView& v)
        {
            c.emplace_back(v.toleranceChanged.connect([this] { ++tolerance; }));
            c.emplace_back(v.strategiesChanged.connect([this] { ++strategies; }));
            c.emplace_back(v.displayedStrategiesChanged.connect([this] { ++displayed; }));
        }
    };
    // Gives access to the live row, so a test can set a flag such as checked without a click. The
    // cast is not checked at run time, and the reference is good as long as the list keeps that
    // row.
    static GamutCheckStrategyModel& row(const GamutCheckStrategiesView& v, int r)
    {
        return *boost::static_pointer_cast<GamutCheckStrategyModel>(v.listModel()->itemAt(r));
    }
    // Button 1 is the one named "gc REMOVE STRATEGY BUTTON", between the two adding buttons at 0
    // and 2.
    static QWidget* minus(const GamutCheckStrategiesView& v) { return v.actionButton()->buttonAt(1); }
};

} // namespace

TEST_F(GamutCheckStrategiesViewTest, StartsWithTheFirstRowSelectedAndShownAlone)
{
    GamutCheckStrategiesView view({offset, spot}, nullptr);
    EXPECT_EQ(view.tolerance(), 2.0);
    EXPECT_EQ(view.strategies(), (std::vector<StrategyModelPtr>{offset, spot}));
    EXPECT_EQ(view.currentStrategy(), offset);
    // The selected row counts as displayed without being checked. As it is the one displayed row,
    // it is also marked shownAlone.
    EXPECT_EQ(view.displayedStrategies(), std::vector<StrategyModelPtr>{offset});
    EXPECT_TRUE(row(view, 0).displayed);
    EXPECT_TRUE(row(view, 0).shownAlone);
    EXPECT_FALSE(row(view, 1).displayed);
    EXPECT_TRUE(minus(view)->isEnabled());
    EXPECT_EQ(view.listView()->objectName(), QStringLiteral("STRATEGIES FOR GAMUT CHECK LIST VIEW"));
    EXPECT_EQ(view.toleranceEditor()->objectName(), QStringLiteral("GC TOLERANCE EDITOR"));
    EXPECT_EQ(view.toleranceEditor()->text(), QStringLiteral("2.0"));
    // clang-format off
    const char* names[] = {"gc ADD STRATEGIES BUTTON", "gc REMOVE STRATEGY BUTTON",
                           "ADD STRATEGIES FOR A GIVEN PROFILE BUTTON"};
    // clang-format on
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.actionButton()->buttonAt(i)->objectName(), QString::fromLatin1(names[i]));

    const std::vector<QColor> palette{
        QColor(255, 0, 0),   QColor(0, 200, 0),   QColor(0, 0, 255),   QColor(255, 255, 0), QColor(0, 255, 255),
        QColor(255, 0, 255), QColor(255, 150, 0), QColor(0, 255, 175), QColor(125, 75, 0),  QColor(125, 0, 200)};
    EXPECT_EQ(view.profilePalette(), palette);
    // Source colours start at palette entry 0, destination colours at entry 1: row r takes entry r
    // + 1, so row 0 gets green and row 1 blue.
    EXPECT_EQ(row(view, 0).sourceProfileColor, palette[0]);
    EXPECT_EQ(row(view, 0).destinationProfileColor, palette[1]);
    EXPECT_EQ(row(view, 1).destinationProfileColor, palette[2]);
}

// The list never scrolls sideways: it asks for the width of all its
// columns, each as wide as its title once shown, so that none, the
// best-strategy mark included, lies past its edge.
TEST_F(GamutCheckStrategiesViewTest, ListAsksForTheRoomOfEveryColumnWithItsWholeTitle)
{
    GamutCheckStrategiesView view({offset, spot}, nullptr);
    // Read before show(), to be compared at the end with the width the list asks for once it is
    // laid out.
    const int asked = view.listView()->minimumWidth();
    view.show();
    // Lets the events queued by show() run, so the section sizes read below are the final ones.
    QCoreApplication::processEvents();
    GamutCheckStrategiesListView* list = view.listView();
    QHeaderView* header = list->horizontalHeader();
    ASSERT_EQ(header->count(), 9);
    int columns = 0;
    // Sections 0 to 7 are measured. The ninth is left out of the title check and of the sum.
    for (int section = 0; section + 1 < header->count(); ++section) {
        const QString title = list->model()->headerData(section, Qt::Horizontal).toString();
        EXPECT_GE(header->sectionSize(section), header->sectionSizeHint(section)) << title.toStdString();
        columns += header->sectionSize(section);
    }
    // The scroll bar takes room in the sum when it is visible and counts as 0 otherwise.
    const int scrollBar = list->verticalScrollBar()->isVisible() ? list->verticalScrollBar()->width() : 0;
    EXPECT_EQ(list->minimumWidth(), columns + 2 * list->frameWidth() + scrollBar);
    EXPECT_EQ(asked, list->minimumWidth()) << "the room is known before the list is shown";
}

// On a page with room, under which a table takes whatever room is left,
// the list shows the seven rows it asks for without scrolling.
TEST_F(GamutCheckStrategiesViewTest, ListShowsSevenRowsWhenThePageHasRoom)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The view, like the table and the layout, belongs to the page and goes with it. The seven
    // strategies repeat the same two, as the constructor keeps duplicates.
    auto* view = new GamutCheckStrategiesView({offset, spot, offset, spot, offset, spot, offset}, &page);
    auto* below = new QTableView(&page);
    // Makes the table compete for height: a list that did not claim the height of its rows would
    // be squeezed by it.
    below->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(view);
    layout->addWidget(below);
    page.resize(1000, 900);
    page.show();
    QCoreApplication::processEvents();
    GamutCheckStrategiesListView* list = view->listView();
    ASSERT_EQ(list->model()->rowCount(), 7);
    EXPECT_EQ(list->rowViewportPosition(0), 0);
    // The first pixel below the last row, in viewport coordinates. With rows 30 high it would be
    // 180 + 30 = 210, and a viewport of 210 would just hold them.
    const int lastBottom = list->rowViewportPosition(6) + list->rowHeight(6);
    EXPECT_LE(lastBottom, list->viewport()->height())
        << "the last row ends at " << lastBottom << " in a list " << list->height() << " high";
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
}

TEST_F(GamutCheckStrategiesViewTest, AnEmptyViewHasNoSelectionAndEmitsNothing)
{
    GamutCheckStrategiesView view({}, nullptr);
    Emissions e(view);
    EXPECT_EQ(view.listModel()->count(), 0);
    EXPECT_FALSE(view.selectedItem());
    EXPECT_FALSE(minus(view)->isEnabled());
    // With no rows there is nothing to display, before or after, and the refresh stays silent.
    view.refreshDisplayed();
    EXPECT_EQ(e.displayed, 0);
    // Without a selection the current strategy is the placeholder.
    const StrategyModelPtr placeholder = view.currentStrategy();
    // The pointer is not null even without a selection, so having a current strategy does not mean
    // that a row is selected. Ask selectedItem() for that.
    ASSERT_TRUE(placeholder);
    EXPECT_NE(placeholder, offset);
}

TEST_F(GamutCheckStrategiesViewTest, CheckedAndSelectedRowsAreDisplayedAndFeedTheViewer)
{
    GamutCheckStrategiesView view({offset, spot}, nullptr);
    Emissions e(view);
    // Once the owner is built, pending events run before each emission.
    view.setShowUpdating(true);
    // The flag is written into the row itself, past the click handling, so the refresh that a
    // click would bring has to be called by hand.
    row(view, 1).checked = true;
    view.refreshDisplayed();
    EXPECT_EQ(e.displayed, 1);
    // Checked rows come before the selected one, whatever their place in the list: spot is row 1
    // and still leads.
    EXPECT_EQ(view.displayedStrategies(), (std::vector<StrategyModelPtr>{spot, offset}));
    EXPECT_TRUE(row(view, 0).displayed);
    EXPECT_TRUE(row(view, 1).displayed);
    EXPECT_FALSE(row(view, 0).shownAlone);

    const std::vector<ProfilesViewerStruct> entries = view.viewerEntries();
    // An assertion, not an expectation, because the entries are indexed right below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, spot->strategyName());
    EXPECT_EQ(entries[1].name, offset->strategyName());
    for (const ProfilesViewerStruct& entry : entries)
        EXPECT_EQ(entry.sourceColor, QColor(0, 0, 0, 0));
    // Entries follow the order of displayedStrategies(), not that of the rows: entry 0 belongs to
    // row 1 and has that row's colour.
    EXPECT_EQ(entries[0].destinationColor, row(view, 1).destinationProfileColor);

    // Alone again: the entry carries the source colour when the profiles differ.
    row(view, 1).checked = false;
    view.refreshDisplayed();
    const std::vector<ProfilesViewerStruct> alone = view.viewerEntries();
    ASSERT_EQ(alone.size(), 1u);
    // Worked out from the fixture's strategy, so the check holds for equal and for different
    // profiles. The colour expected for different ones is palette entry 0, the one for equal ones
    // is fully transparent.
    const bool differ = offset->sourceProfileOrNull() != offset->destinationProfileOrNull();
    EXPECT_EQ(alone[0].sourceColor, differ ? QColor(255, 0, 0) : QColor(0, 0, 0, 0));
}

TEST_F(GamutCheckStrategiesViewTest, AddingSkipsListedNamesButDropsDoNot)
{
    GamutCheckStrategiesView view({offset}, nullptr);
    Emissions e(view);
    // offset is already listed and no row is added, yet the signal still comes: it tells of the
    // call, not of a change in the rows.
    view.addStrategies({offset});
    EXPECT_EQ(view.listModel()->count(), 1);
    EXPECT_EQ(e.strategies, 1);
    // Names are compared with the rows listed before the call, not within the batch, so both
    // copies of spot get in. The batch brings one signal, not one for each strategy.
    view.addStrategies({spot, spot});
    EXPECT_EQ(view.strategies(), (std::vector<StrategyModelPtr>{offset, spot, spot}));
    EXPECT_EQ(e.strategies, 2);

    // A drop takes no notice of listed names: offset becomes row 3 although it is row 0 already.
    view.appendDropped({offset});
    EXPECT_EQ(view.listModel()->count(), 4);
    EXPECT_EQ(e.strategies, 3);
    // Dropped rows wait for the next colour assignment.
    EXPECT_FALSE(row(view, 3).destinationProfileColor.isValid());
}

TEST_F(GamutCheckStrategiesViewTest, RowsBeyondTheNinthGetRandomOpaqueColours)
{
    std::vector<StrategyModelPtr> many(11, offset);
    GamutCheckStrategiesView view(many, nullptr);
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(row(view, r).sourceProfileColor, QColor(255, 0, 0)) << r;
        EXPECT_EQ(row(view, r).destinationProfileColor.alpha(), 255) << r;
        // Row 8 takes entry 9, the last of the ten. Rows 9 and 10 have no entry left, so just
        // their opacity can be checked.
        if (r <= 8)
            EXPECT_EQ(row(view, r).destinationProfileColor, view.profilePalette()[static_cast<std::size_t>(r) + 1]);
    }
}

TEST_F(GamutCheckStrategiesViewTest, RemovingAndClearingKeepTheMinusButtonInStep)
{
    GamutCheckStrategiesView view({offset, spot}, nullptr);
    Emissions e(view);
    // Row 0 is selected from the start, so offset goes. The button stays enabled because the
    // remaining row is there to be removed next.
    view.removeSelected();
    EXPECT_EQ(view.strategies(), std::vector<StrategyModelPtr>{spot});
    EXPECT_EQ(e.strategies, 1);
    EXPECT_TRUE(minus(view)->isEnabled());

    view.clearStrategies();
    EXPECT_EQ(view.listModel()->count(), 0);
    EXPECT_EQ(e.strategies, 2);
    // Clearing leaves the button as it was. The click below finds no row to remove, still
    // announces a change, and brings the button up to date.
    EXPECT_TRUE(minus(view)->isEnabled());
    view.actionButton()->buttonAt(1)->click();
    EXPECT_EQ(e.strategies, 3);
    EXPECT_FALSE(minus(view)->isEnabled());
}

TEST_F(GamutCheckStrategiesViewTest, ToleranceEditsEmitOnceForANewValue)
{
    GamutCheckStrategiesView view({offset}, nullptr);
    Emissions e(view);
    // The owner's reaction: a statistics pass, which stores the tolerance.
    boost::shared_ptr<GamutCheckListModel> inks(new GamutCheckListModel(offset));
    // The item is given a plain pointer to its list, so the list has to outlive it.
    GamutCheckItemModelPtr item(new GamutCheckItemModel(inks.get(), findOrCreateInkModel("Spot", "Deep Red", false)));
    ASSERT_TRUE(item->computeConversions({offset}, nullptr));
    inks->appendItem(item);
    // Connected after Emissions, so the count goes up first and the tolerance is stored next.
    // Being declared last it is also disconnected first, before the inks its slot refers to are
    // released.
    boost::signals2::scoped_connection owner =
        view.toleranceChanged.connect([&] { view.computeStatistics(inks, 0, true); });

    // "2" differs from the shown "2.0" as text but not as a number, and the number is what is
    // compared.
    view.toleranceEditor()->setText(QStringLiteral("2"));
    view.onToleranceEdited();
    EXPECT_EQ(e.tolerance, 0);

    // Leaving the editor runs both checks; the second finds the new value.
    view.toleranceEditor()->setText(QStringLiteral("3.5"));
    // setText() alone does not count as finished editing. The event is sent straight to the
    // editor, as the view is not shown and has no real focus to lose.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(view.toleranceEditor(), &out);
    view.onToleranceEdited();
    EXPECT_EQ(e.tolerance, 1);
    EXPECT_EQ(view.tolerance(), 3.5);

    // A text that is no number is no tolerance of 0: the last one comes back.
    view.toleranceEditor()->setText(QStringLiteral("abc"));
    view.onToleranceEdited();
    EXPECT_EQ(e.tolerance, 1);
    EXPECT_EQ(view.toleranceEditor()->text(), QStringLiteral("3.5"));
    EXPECT_EQ(view.tolerance(), 3.5);
    // Point and comma together could be a grouped number. The text is refused and the last
    // tolerance shown again, neither 1000.5 nor 1.0 being taken.
    view.toleranceEditor()->setText(QStringLiteral("1.000,5"));
    view.onToleranceEdited();
    EXPECT_EQ(view.toleranceEditor()->text(), QStringLiteral("3.5"));
    // Just past the refusal: the other decimal sign reads.
    view.toleranceEditor()->setText(QStringLiteral("4,5"));
    view.onToleranceEdited();
    // One for 3.5 and one for 4.5: the text "1.000,5" in between has emitted nothing either.
    EXPECT_EQ(e.tolerance, 2);
    EXPECT_EQ(view.tolerance(), 4.5);
    inks->clear();
}

// The editor shows the tolerance in the user's locale and its validator takes
// what the user types in that form: the tolerance is read in that form too.
TEST_F(GamutCheckStrategiesViewTest, ReadsTheToleranceInTheFormTheEditorShows)
{
    // Holds the default locale found here, so that it can be put back at the end. The default is
    // shared by the whole process, and later tests expect "2.0" in the editor.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        // Built after the German default is set, so that its editor picks that locale up, and
        // destroyed with this block before the old default returns.
        GamutCheckStrategiesView view({offset}, nullptr);
        EXPECT_EQ(view.toleranceEditor()->text(), QStringLiteral("2,0"));
        boost::shared_ptr<GamutCheckListModel> inks(new GamutCheckListModel(offset));
        GamutCheckItemModelPtr item(
            new GamutCheckItemModel(inks.get(), findOrCreateInkModel("Spot", "Deep Red", false)));
        ASSERT_TRUE(item->computeConversions({offset}, nullptr));
        inks->appendItem(item);
        Emissions e(view);
        boost::signals2::scoped_connection owner =
            view.toleranceChanged.connect([&] { view.computeStatistics(inks, 0, true); });
        // validate() takes the text and the cursor position by reference and may change both,
        // hence the two variables.
        int position = 0;
        QString typed = QStringLiteral("3,5");
        EXPECT_EQ(view.toleranceEditor()->validator()->validate(typed, position), QValidator::Acceptable);
        view.toleranceEditor()->setText(typed);
        view.onToleranceEdited();
        EXPECT_EQ(e.tolerance, 1);
        EXPECT_EQ(view.tolerance(), 3.5);
        // The point of the number pad is the decimal sign too, never a
        // group separator that makes 7.5 into 75.
        typed = QStringLiteral("7.5");
        EXPECT_EQ(view.toleranceEditor()->validator()->validate(typed, position), QValidator::Acceptable);
        view.toleranceEditor()->setText(typed);
        view.onToleranceEdited();
        EXPECT_EQ(view.tolerance(), 7.5);
        typed = QStringLiteral("1.000,5");
        // Intermediate and Invalid are both fine here; what matters is that the text is not
        // accepted.
        EXPECT_NE(view.toleranceEditor()->validator()->validate(typed, position), QValidator::Acceptable);
        inks->clear();
    }
    QLocale::setDefault(before);
}

TEST_F(GamutCheckStrategiesViewTest, ClickingACheckBoxRefreshesTheDisplayedStrategies)
{
    GamutCheckStrategiesView view({offset, spot}, nullptr);
    view.resize(800, 300);
    view.show();
    // Connected after show(), so that the count holds the click alone.
    Emissions e(view);
    GamutCheckStrategiesListView* list = view.listView();
    // The height comes from row 1 itself, while 60 pixels from the left falls on its check box at
    // this width.
    const QPoint at(60, list->visualRect(list->proxy()->index(1, 0)).center().y());
    // A press without a release: the box reacts to the press already.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_TRUE(row(view, 1).checked);
    EXPECT_EQ(e.displayed, 1);
    EXPECT_EQ(view.displayedStrategies(), (std::vector<StrategyModelPtr>{spot, offset}));
    // Ticking a box does not move the selection. offset stays current and is therefore displayed
    // next to the checked spot.
    EXPECT_EQ(view.currentStrategy(), offset);
}
