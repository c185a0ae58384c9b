/*
 * Checks the three navigator views, library, devices and browser, against a fake host that records
 * section requests and stands in for the controller. A row chosen in a list ends in setSection on
 * the fake, which then clears the lists of the views that do not claim that section. The
 * window-built and proof-server signals are fired by hand, so a test decides when a view hears of
 * them. Each test gets a new fake, while the preferences and the live ink book model are shared by
 * the whole process: the fixture puts the preferences back, and the test that connects the model
 * disconnects it again. Checks of the keyboard focus need a shown and active window first.
 */
#include "View/NavigatorSectionViews.h"

#include "AppServices/tests/EventLoop.h"
#include "Models/LiveInkBookModel.h"
#include "Preferences/PantoneLivePreferences.h"
#include "Preferences/ProofServerPreferences.h"
#include "Widgets/ToggleControls.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

// The library controller's side as the views see it, with its switching
// rule: a section change clears every source that does not claim it.
class FakeLibrary : public LibrarySectionHost
{
public:
    // The library view builds its list's object name from this one: MainWindow1 gives
    // "MainWindow1/LIBRARY SECTIONS LIST VIEW".
    FakeLibrary() { window.setObjectName(QStringLiteral("MainWindow1")); }

    void addSectionSource(LibrarySectionSource* s) override { sources.push_back(s); }
    // Takes out every entry of the source and does nothing if there is none. Views unregister when
    // they are destroyed, so the fake has to outlive them.
    void unregisterSource(LibrarySectionSource* s) override
    {
        sources.erase(std::remove(sources.begin(), sources.end(), s), sources.end());
    }
    // Requests are recorded in order, repeated ones included, so a test can tell a real switch
    // from a mere change of selection. The section is stored before the lists are cleared, so a
    // source that asks for currentSection from within clearSelection gets the new one. The loop
    // walks the vector in place: clearSelection must not register or unregister a source. No row
    // is selected here; a test that needs one selected does it itself.
    void setSection(LibrarySection s) override
    {
        requested.push_back(s);
        current = s;
        for (LibrarySectionSource* source : sources)
            if (!source->handlesSection(s))
                source->clearSelection();
    }
    LibrarySection currentSection() const override { return current; }
    bool isSectionAvailable(LibrarySection s) const override { return available.count(s) != 0; }
    // The interface hands out a mutable QObject from a const method, hence the cast. The object
    // stays a member of the fake and must not be deleted by the caller.
    QObject* mainWindowObject() const override { return const_cast<QObject*>(&window); }
    boost::signals2::connection connectWindowBuilt(const std::function<void()>& slot) override
    {
        return windowBuilt.connect(slot);
    }
    bool isProofServerInitialized() const override { return proofServerUp; }
    boost::signals2::connection connectProofServerInitialized(const std::function<void(bool)>& slot) override
    {
        return proofServerInitialized.connect(slot);
    }

    QObject window;
    std::vector<LibrarySectionSource*> sources;
    std::vector<LibrarySection> requested;
    LibrarySection current = NoSection;
    // Proofers, digital presses and ink limitations are left out, so a test that needs their rows
    // inserts them. What it inserts lasts until the end of that test.
    std::set<LibrarySection> available = {InkBooksSection, ProfilesSection, DeviceLinksSection, StrategiesSection,
                                          CurvesSection,   LayoutsSection,  LiveInkBooksSection};
    // Only read on demand: changing it tells no view. A test sets it before it builds the view, or
    // fires proofServerInitialized afterwards.
    bool proofServerUp = true;
    boost::signals2::signal<void()> windowBuilt;
    boost::signals2::signal<void(bool)> proofServerInitialized;
};

// Runs queued events until done answers true or five seconds have passed.
bool processEventsUntil(const std::function<bool()>& done) { return waitUntil(done, 60000); }

// A click on the disclosure triangle, which folds or unfolds the list.
void clickTriangle(LibrarySectionSourceListView* list)
{
    // The release alone is enough to toggle the list, so no press is sent. sendEvent delivers at
    // once and does not take the event over: the event can live on the stack, and the list has
    // changed by the time the call returns.
    DisclosureTriangle* triangle = list->triangle();
    const QPointF at(triangle->width() / 2.0, triangle->height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, triangle->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(triangle, &release);
}

// Reads from the model attached to the item view, so the result is what is on display, in display
// order. The text is in column 1. A list without rows gives an empty result.
QStringList rowTexts(const LibrarySectionSourceListView* list)
{
    QStringList texts;
    const QAbstractItemModel* shown = list->itemView()->model();
    for (int r = 0; r < shown->rowCount(); ++r)
        texts << shown->index(r, 1).data().toString();
    return texts;
}

// Process-wide settings the views read, restored after each test.
class NavigatorViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old values are read before the two calls below replace them. The other way round,
        // TearDown would restore the test's own settings.
        proofOption = ProofServerPreferences::instance()->option();
        liveConnect = PantoneLivePreferences::instance()->connect();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::Local);
        PantoneLivePreferences::instance()->setConnect(true);
    }
    // Runs when the locals of the test body are already gone, so no view is left to react to the
    // restored values.
    void TearDown() override
    {
        ProofServerPreferences::instance()->setOption(proofOption);
        PantoneLivePreferences::instance()->setConnect(liveConnect);
    }

    // Outlives the views, which are locals of a test body or children of a window there. They
    // still reach the host from their destructors.
    FakeLibrary library;
    int proofOption = 0;
    bool liveConnect = false;
};

TEST_F(NavigatorViewsTest, LibraryViewListsTheAvailableSectionsUnderItsName)
{
    // clang-format off
    const struct { bool inkLimitation; QStringList rows; } cases[] = {
        {false, {"INK BOOKS", "PROFILES", "DEVICE LINKS", "STRATEGIES", "OVERPRINT CHARTS", "CURVES"}},
        {true,  {"INK BOOKS", "PROFILES", "DEVICE LINKS", "STRATEGIES", "OVERPRINT CHARTS", "CURVES",
                 "INK LIMITATIONS"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases depend on their order: an inserted section stays available, so the case
        // without INK LIMITATIONS has to come first. The claim on that section is expected in both
        // rounds, with the row and without it.
        if (c.inkLimitation)
            library.available.insert(InkLimitationsSection);
        LibraryView view(nullptr, library);
        EXPECT_EQ(rowTexts(view.listView()), c.rows);
        EXPECT_EQ(view.listView()->objectName(), QStringLiteral("MainWindow1/LIBRARY SECTIONS LIST VIEW"));
        EXPECT_TRUE(view.handlesSection(InkLimitationsSection));
        EXPECT_FALSE(view.listView()->model()->pixmap(0).isNull());
        // This row has an icon of its own, unlike the browser's row, which is drawn with the
        // list's default.
        EXPECT_FALSE(view.listView()->sectionModel()->sectionItem(0)->icon.isNull());
    }
}

TEST_F(NavigatorViewsTest, LibraryViewClaimsItsSectionsWithOrWithoutRow)
{
    // A claim belongs to the view and does not follow availability: ink limitations are not
    // available here and yet claimed, live ink books are available and not claimed. The host
    // decides by this answer whose selection to clear, so a section claimed by two views could
    // leave a row selected in both lists.
    LibraryView view(nullptr, library);
    // clang-format off
    const std::pair<LibrarySection, bool> claims[] = {
        {InkBooksSection, true}, {ProfilesSection, true}, {DeviceLinksSection, true}, {StrategiesSection, true},
        {ProofersSection, false}, {DigitalPressesSection, false}, {CurvesSection, true},
        {InkLimitationsSection, true}, {LiveInkBooksSection, false}, {LayoutsSection, true},
        {LibrarySection(10), false}, {NoSection, false},
    };
    // clang-format on
    for (const auto& [section, claimed] : claims)
        EXPECT_EQ(view.handlesSection(section), claimed) << section;
}

TEST_F(NavigatorViewsTest, LibraryViewSelectsTheCurrentSectionWithoutSwitching)
{
    // Set before the view is built, because the view takes its first selection from the host
    // during construction. The empty request list below shows that this selection does not come
    // back to the host as a switch.
    library.current = StrategiesSection;
    LibraryView view(nullptr, library);
    EXPECT_EQ(view.listView()->selectedSection(), StrategiesSection);
    EXPECT_TRUE(library.requested.empty());
    // From then on a chosen row switches the library.
    view.listView()->selectSection(ProfilesSection);
    EXPECT_EQ(library.requested, std::vector<LibrarySection>{ProfilesSection});
    view.clearSelection();
    EXPECT_EQ(view.listView()->selectedSection(), NoSection);
    view.selectSection(LayoutsSection);
    EXPECT_EQ(view.listView()->selectedSection(), LayoutsSection);

    // Proofers belong to another view, so a library view built now starts with no row selected
    // instead of falling back to its first one.
    library.current = ProofersSection;
    LibraryView devicesCurrent(nullptr, library);
    EXPECT_EQ(devicesCurrent.listView()->selectedSection(), NoSection);
}

TEST_F(NavigatorViewsTest, TheBuiltWindowGivesTheLibraryListTheFocus)
{
    QWidget window;
    // Another control of the window has the focus until the window is built.
    auto* other = new QLineEdit(&window);
    LibraryView* view = new LibraryView(&window, library);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(view);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget holds the keyboard focus only in the active window, and activation arrives through
    // the event loop. Without this wait the focus checks would depend on timing.
    ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }));
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(other->hasFocus());
    // Being built and shown does not draw the focus to the list; that is left to the signal.
    EXPECT_FALSE(view->listView()->hasFocus());
    library.windowBuilt();
    // This and the next check hold together because hasFocus follows a focus proxy: the list view
    // passes its focus on to the item view inside it.
    EXPECT_TRUE(view->listView()->hasFocus());
    // The rows take the keyboard, so that the arrow keys choose a section.
    EXPECT_EQ(QApplication::focusWidget(), view->listView()->itemView());
    delete view;
    // The view is gone: the signal reaches nothing.
    library.windowBuilt();
    // The destructor also takes the view off the host's list. An entry left behind would be a
    // dangling pointer at the next setSection.
    EXPECT_TRUE(library.sources.empty());
}

// The list that shows the library's section takes the keyboard once the
// window is built, with its focus frame on the selected row, so that the
// first arrow key goes on from there.
TEST_F(NavigatorViewsTest, TheBuiltWindowGivesTheKeyboardToTheSelectedRowsList)
{
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::Local);
    library.available.insert(DigitalPressesSection);
    library.available.insert(ProofersSection);
    // clang-format off
    const struct { LibrarySection current; bool devices; const char* row; } cases[] = {
        {DigitalPressesSection, true,  "DIGITAL PRESSES"},
        {ProofersSection,       true,  "PROOFERS"},
        {StrategiesSection,     false, "STRATEGIES"},
        {InkBooksSection,       false, "INK BOOKS"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Set before the views are built, since the library view picks its first row from it in
        // the constructor.
        library.current = c.current;
        // One window per case. It goes at the end of the round and takes both views with it, so
        // the next round starts with a fresh pair.
        QWidget window;
        auto* libraryView = new LibraryView(&window, library);
        auto* devicesView = new DevicesView(&window, library);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(libraryView);
        layout->addWidget(devicesView);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }));
        // The controller selects the section in the list that shows it.
        for (LibrarySectionSource* source :
             {static_cast<LibrarySectionSource*>(libraryView), static_cast<LibrarySectionSource*>(devicesView)})
            if (source->handlesSection(c.current))
                source->selectSection(c.current);
        // Fired after the selection, because the focus goes to the list that holds the selected
        // row. For PROOFERS that is the devices list, although the library view stands first in
        // the window.
        library.windowBuilt();
        LibrarySectionSourceListView* shown = c.devices ? devicesView->listView() : libraryView->listView();
        EXPECT_EQ(QApplication::focusWidget(), shown->itemView()) << c.row;
        EXPECT_EQ(shown->selectedSection(), c.current) << c.row;
        // The arrow keys start from the current index, which may lie in any column, so the text is
        // read from column 1 of its row.
        EXPECT_EQ(shown->itemView()->currentIndex().siblingAtColumn(1).data().toString(), c.row);
    }
}

TEST_F(NavigatorViewsTest, DevicesViewShowsRowsForTheProofServerOptionAndPresses)
{
    // clang-format off
    const struct { int option; bool presses; QStringList rows; } cases[] = {
        {1, true,  {"PROOFERS", "DIGITAL PRESSES"}},
        {2, false, {"PROOFERS"}},
        {0, true,  {"DIGITAL PRESSES"}},
        {0, false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ProofServerPreferences::instance()->setOption(c.option);
        // Both sections are taken out first and put back as the case asks, so no case inherits
        // rows from the one before.
        library.available.erase(DigitalPressesSection);
        library.available.erase(ProofersSection);
        if (c.presses)
            library.available.insert(DigitalPressesSection);
        if (c.option != 0)
            library.available.insert(ProofersSection);
        QWidget window;
        DevicesView* view = new DevicesView(&window, library);
        EXPECT_EQ(rowTexts(view->listView()), c.rows) << c.option;
        // The window is not shown here, so isVisible would be false in every case. isVisibleTo
        // tells whether the list would appear if the window did; with no rows it would not.
        EXPECT_EQ(view->listView()->isVisibleTo(&window), !c.rows.isEmpty()) << c.option;
        // Here the claim goes with the row, unlike in the library view: with option 0 the view
        // gives up proofers, and without presses it gives up digital presses.
        EXPECT_EQ(view->handlesSection(ProofersSection), c.option != 0) << c.option;
        EXPECT_EQ(view->handlesSection(DigitalPressesSection), c.presses) << c.option;
        EXPECT_FALSE(view->handlesSection(ProfilesSection));
        EXPECT_TRUE(view->listView()->objectName().isEmpty());
    }
}

TEST_F(NavigatorViewsTest, DevicesViewMarksAFailedProofServerConnection)
{
    library.available.insert(ProofersSection);
    // Set before the view is built: no signal has been sent yet, so the failure mark can only come
    // from the state the view asks for itself.
    library.proofServerUp = false;
    QWidget window;
    DevicesView* view = new DevicesView(&window, library);
    const auto model = view->listView()->sectionModel();
    const QString failed =
        QStringLiteral("CONNECTION FAILED. OPEN THE PREFERENCES TO REVIEW THE PROOF SERVER SETTINGS");
    EXPECT_EQ(model->toolTip(0), failed);
    EXPECT_FALSE(model->sectionItem(0)->fallbackStatePixmap.isNull());

    // Announced from a worker thread: the row changes on the GUI thread.
    std::thread worker([this] { library.proofServerInitialized(true); });
    // After the join the signal has been delivered in full, yet the tooltip is still the old one,
    // because the change was only queued. It takes effect when the event loop runs below.
    worker.join();
    EXPECT_EQ(model->toolTip(0), failed);
    EXPECT_TRUE(processEventsUntil([&] { return model->toolTip(0).isEmpty(); }));
    EXPECT_TRUE(model->sectionItem(0)->fallbackStatePixmap.isNull());

    // Sent from the GUI thread, the notice has changed the row by the time the call returns; no
    // event loop is needed.
    library.proofServerInitialized(false);
    EXPECT_EQ(model->toolTip(0), failed);

    // The option turned off hides the row: the view no longer claims it and
    // the list, empty now, hides.
    ProofServerPreferences::instance()->setOption(0);
    // Proofers are still in the host's available set, so it is the option alone that removes the
    // row here.
    library.proofServerInitialized(false);
    EXPECT_FALSE(view->handlesSection(ProofersSection));
    EXPECT_FALSE(view->listView()->isVisibleTo(&window));
    ProofServerPreferences::instance()->setOption(1);
    // Hiding is not final: with the option on again, updating the row brings back both the row and
    // the list.
    view->updateProofersRow(true);
    EXPECT_TRUE(view->listView()->isVisibleTo(&window));

    // A notice that arrives after the view is gone changes nothing.
    delete view;
    std::thread late([this] { library.proofServerInitialized(true); });
    // Joining first and running the event loop next covers both ways in which a late notice could
    // reach the deleted view: a direct call from the worker and a queued one.
    late.join();
    QCoreApplication::processEvents();
}

TEST_F(NavigatorViewsTest, ASwitchToASectionOfTheLibraryViewClearsTheOtherLists)
{
    library.available.insert({ProofersSection, DigitalPressesSection});
    LibraryView libraryView(nullptr, library);
    DevicesView devices(nullptr, library);
    BrowserView browser(nullptr, library);
    libraryView.listView()->selectSection(ProfilesSection);
    devices.listView()->selectSection(ProofersSection);
    // The choice in the devices list went through the host, which cleared this list because the
    // library view does not claim proofers.
    EXPECT_EQ(libraryView.listView()->selectedSection(), NoSection);
    // Two choices give two requests, so clearing a list does not itself ask for a section. If it
    // did, a switch would set off further switches.
    EXPECT_EQ(library.requested, (std::vector<LibrarySection>{ProfilesSection, ProofersSection}));

    libraryView.listView()->selectSection(StrategiesSection);
    // Switches the host itself to another section of the library view. That view claims curves, so
    // its row is left alone and still says strategies; moving the selection along is up to whoever
    // switches.
    library.setSection(CurvesSection);
    EXPECT_EQ(libraryView.listView()->selectedSection(), StrategiesSection);
    EXPECT_EQ(devices.listView()->selectedSection(), NoSection);
    EXPECT_EQ(browser.listView()->selectedSection(), NoSection);
    EXPECT_EQ(library.sources.size(), 3u);
}

TEST_F(NavigatorViewsTest, BrowserViewHasNoRowWhileTheSectionIsUnavailable)
{
    library.available.erase(LiveInkBooksSection);
    QWidget window;
    BrowserView* view = new BrowserView(&window, library);
    EXPECT_EQ(view->listView()->sectionModel()->rowCount(), 0);
    EXPECT_FALSE(view->listView()->isVisibleTo(&window));
    // The claim stands without a row, as in the library view and unlike in the devices view.
    EXPECT_TRUE(view->handlesSection(LiveInkBooksSection));
    EXPECT_FALSE(view->handlesSection(ProfilesSection));
    EXPECT_EQ(view->frameStyle(), 0);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->palette().color(view->backgroundRole()), QColor(231, 234, 240));
    EXPECT_NE(view->listView()->triangle(), nullptr);
    // Updates with no row are harmless.
    view->updateLiveInkBooksCount();
    view->updateLiveInkBooksRow();
    // Nor does it keep empty room in the navigator below the devices.
    EXPECT_EQ(view->minimumSizeHint().height(), 0);
    // A scroll area's default hints have some height even when it is empty, so the view has to
    // answer both hints itself.
    EXPECT_EQ(view->sizeHint().height(), 0);
}

TEST_F(NavigatorViewsTest, BrowserViewMarksTheMissingServiceConnection)
{
    // The model is shared by the whole process. Were it connected, the row would carry no failure
    // tooltip, and the checks below would fail for a reason that lies outside the view.
    ASSERT_FALSE(liveInkBooksModel()->isConnected());
    QWidget window;
    BrowserView* view = new BrowserView(&window, library);
    const auto model = view->listView()->sectionModel();
    // One row, because the section is available and the fixture has switched the service on. The
    // checks below all use row 0.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->text(0), QStringLiteral("PANTONE LIVE"));
    // No icon of its own: the list's default.
    EXPECT_TRUE(model->sectionItem(0)->icon.isNull());
    EXPECT_FALSE(model->pixmap(0).isNull());
    EXPECT_TRUE(view->listView()->isVisibleTo(&window));
    // Its room is its list's, title and row.
    EXPECT_GE(view->minimumSizeHint().height(), view->listView()->minimumSizeHint().height());
    EXPECT_GE(view->sizeHint().height(), view->listView()->sizeHint().height());
    EXPECT_EQ(model->toolTip(0),
              QStringLiteral("CONNECTION FAILED. OPEN THE PREFERENCES TO REVIEW THE PANTONE LIVE SETTINGS"));
    EXPECT_FALSE(model->sectionItem(0)->fallbackStatePixmap.isNull());
}

TEST_F(NavigatorViewsTest, CollapsingTheSelectedBrowserListFallsBack)
{
    BrowserView view(nullptr, library);
    int fallbacks = 0;
    // The counter is compared right after each step, so the signal has to come from within the
    // click. The connection is declared after the view and the counter and is therefore cut before
    // either of them goes away.
    boost::signals2::scoped_connection c = view.fallbackRequested.connect([&] { ++fallbacks; });
    clickTriangle(view.listView());
    ASSERT_FALSE(view.listView()->triangle()->isOpen());
    // Folding a list with nothing selected asks for no fallback. The second click opens it again,
    // a row is chosen, and the third click hides a selected row: the count goes 0, 0, 1.
    EXPECT_EQ(fallbacks, 0);
    clickTriangle(view.listView());
    view.listView()->selectSection(LiveInkBooksSection);
    EXPECT_EQ(library.requested, std::vector<LibrarySection>{LiveInkBooksSection});
    clickTriangle(view.listView());
    EXPECT_EQ(fallbacks, 1);
}

TEST_F(NavigatorViewsTest, TurningTheServiceOffHidesTheSelectedRowAndFallsBack)
{
    QWidget window;
    BrowserView* view = new BrowserView(&window, library);
    int fallbacks = 0;
    boost::signals2::scoped_connection c = view->fallbackRequested.connect([&] { ++fallbacks; });
    view->selectSection(LiveInkBooksSection);
    // Still on and still selected: the row is selected again, no fallback.
    view->updateLiveInkBooksRow();
    EXPECT_EQ(view->listView()->selectedSection(), LiveInkBooksSection);
    EXPECT_EQ(fallbacks, 0);

    // The host still reports the section as available, so turning the preference off is enough to
    // remove the row. TearDown restores the preference.
    PantoneLivePreferences::instance()->setConnect(false);
    view->updateLiveInkBooksRow();
    EXPECT_EQ(fallbacks, 1);
    EXPECT_EQ(view->listView()->itemView()->model()->rowCount(), 0);
    EXPECT_FALSE(view->listView()->isVisibleTo(&window));
    // Off with nothing selected: nothing to fall back from.
    view->updateLiveInkBooksRow();
    // The selection went away with the row, so a repeated update has nothing left to report and
    // the count stays at 1.
    EXPECT_EQ(fallbacks, 1);
}

TEST_F(NavigatorViewsTest, AConnectionChangeOfTheServiceUpdatesTheRow)
{
    BrowserView view(nullptr, library);
    const auto model = view.listView()->sectionModel();
    // The failure tooltip has to be there at the start; otherwise the empty text after connecting
    // would prove no change.
    ASSERT_FALSE(model->toolTip(0).isEmpty());
    liveInkBooksModel()->setConnected(true);
    EXPECT_TRUE(model->toolTip(0).isEmpty());
    // Checks the way back and also leaves the shared model unconnected, as the test of the missing
    // connection requires.
    liveInkBooksModel()->setConnected(false);
    EXPECT_FALSE(model->toolTip(0).isEmpty());
}

} // namespace
