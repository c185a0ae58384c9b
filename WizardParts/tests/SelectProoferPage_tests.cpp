/*
 * Exercises the wizard page that lists proofers and lets the user pick one: its texts, warning
 * lines, filters, column widths, keyboard use and its hold on the wizard's Next button. The tests
 * that need rows build ProoferModel objects on a FakeServer, clear the page's own rows and insert
 * these instead. A selection then travels from the list to the page's warnings and isComplete, and
 * from there to Next. Tests that measure widths or drive a wizard need the window shown first, and
 * the measuring ones also let Qt's pending events run.
 */
#include "WizardParts/ProoferColumns.h"
#include "WizardParts/SelectProoferPage.h"
#include "Widgets/ExtendedHeaderView.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <map>

namespace {

// Adds nothing to the shared fixture but gives these tests a suite name of their own. GoogleTest
// refuses to mix TEST and TEST_F under one suite name, which is why the plain TEST further down
// uses a different one.
class SelectProoferPageTest : public RefinementTest::RefinementModelTest
{};

TEST_F(SelectProoferPageTest, BuildsTheListWithItsColumnsAndTexts)
{
    SelectProoferPage page;
    EXPECT_EQ(page.title(), QStringLiteral("SELECT PROOFER"));
    EXPECT_EQ(page.matchingCheckBox()->text(), QStringLiteral("ONLY ALLOW PROOFERS WITH MATCHING SETTINGS"));
    EXPECT_FALSE(page.matchingCheckBox()->isChecked());
    // clang-format off
    const struct { int width; const char* title; } columns[] = {
        {24, ""}, {250, "PROOFER NAME"}, {120, "INK SET"}, {200, "OUTPUT PROFILE NAME"},
        {150, "LAST RECALIBRATED ON"}, {150, "STATUS"},
    };
    // clang-format on
    const auto& shown = page.listModel()->columns();
    // The size check must stop the test when it fails, because the loop below indexes the
    // six-entry table with positions taken from the shown columns.
    ASSERT_EQ(shown.size(), 6u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]->title(), QString::fromLatin1(columns[i].title)) << i;
    EXPECT_EQ(shown[0]->width(), 24);
    EXPECT_EQ(shown[1]->width(), 250);
    page.setMatchingFilterText(QStringLiteral("ONLY THESE"));
    EXPECT_EQ(page.matchingCheckBox()->text(), QStringLiteral("ONLY THESE"));
}

TEST_F(SelectProoferPageTest, NothingSelectedDisablesNextAndNextAsksForAProofer)
{
    QWizard wizard;
    auto* page = new SelectProoferPage;
    wizard.addPage(page);
    // The empty second page gives Next somewhere to lead. On the last page of a QWizard Next is
    // off whatever the page says, and the check would prove nothing.
    wizard.addPage(new QWizardPage);
    wizard.show();
    page->initializePage();
    EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
    // An untouched page blocks Next silently. The text appears once validatePage is asked to leave
    // the page, and it goes into the first warning line.
    EXPECT_FALSE(page->hasWarnings());
    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(page->warning(0)->label()->text(), QStringLiteral("PLEASE SELECT A PROOFER"));
    // Selecting null fails and changes nothing: the false argument, which locks the list after a
    // successful selection, has no effect here.
    EXPECT_FALSE(page->selectProofer(nullptr, false));
    EXPECT_TRUE(page->proofersView()->isEnabled());
}

TEST_F(SelectProoferPageTest, WarningsFillTheLinesThenJoinOrReplaceTheFirst)
{
    SelectProoferPage page;
    page.showWarning(QStringLiteral("A"), false);
    page.showWarning(QStringLiteral("B"), false);
    page.showWarning(QStringLiteral("C"), true);
    EXPECT_EQ(page.warning(2)->label()->text(), QStringLiteral("C"));
    page.showWarning(QStringLiteral("D"), true);
    EXPECT_EQ(page.warning(0)->label()->text(), QStringLiteral("A D"));
    page.showWarning(QStringLiteral("E"), false);
    EXPECT_EQ(page.warning(0)->label()->text(), QStringLiteral("E"));
    EXPECT_EQ(page.warning(1)->label()->text(), QStringLiteral("B"));
    EXPECT_TRUE(page.hasWarnings());
    page.clearWarnings();
    EXPECT_FALSE(page.hasWarnings());
    // An empty text does not count as a warning, so hasWarnings stays false.
    page.showWarning(QString(), false);
    EXPECT_FALSE(page.hasWarnings());
}

TEST_F(SelectProoferPageTest, MatchingFilterCountsOnlyWhileTheBoxIsChecked)
{
    SelectProoferPage page;
    int base = 0, matching = 0;
    // The two filters return opposite answers and count their calls, so the result and the
    // counters together tell which of them was asked.
    page.setProoferFilter([&](const boost::shared_ptr<ColorObjectModel>&) {
        ++base;
        return true;
    });
    page.setMatchingProoferFilter([&](const boost::shared_ptr<ColorObjectModel>&) {
        ++matching;
        return false;
    });
    // The model's filter has the opposite sense to the page's filters: it returns true for an
    // object to be shown disabled, so a page filter that accepts gives false here.
    auto filter = page.listModel()->itemFilter();
    ASSERT_TRUE(filter);
    const auto someObject = ink("Leaf");
    EXPECT_FALSE(filter(someObject)); // accepted: not shown disabled
    EXPECT_EQ(matching, 0);
    page.matchingCheckBox()->setChecked(true);
    // The filter is fetched again after the box changes, so the check does not depend on an
    // earlier copy following the new state.
    filter = page.listModel()->itemFilter();
    EXPECT_TRUE(filter(someObject)); // the matching filter refuses it
    // Exactly one call also shows that ticking the box did not itself run the matching filter; the
    // count comes from the single question above.
    EXPECT_EQ(matching, 1);
    page.matchingCheckBox()->setChecked(false);
    EXPECT_FALSE(page.listModel()->itemFilter()(someObject));
    EXPECT_GT(base, 0);
}

// The text must match exactly: "M1" gives 1, while lower case "m1", a bare "M", an empty text and
// null give -1. "M4" gives -1 too, so the digit is not simply read off. A null proofer has no
// condition either and gives the same -1.
TEST(SelectProoferPage, MeasurementConditionTexts)
{
    // clang-format off
    const struct { const char* text; int condition; } cases[] = {
        {"M0", 0}, {"M1", 1}, {"M3", 3}, {"M4", -1}, {"m1", -1}, {"X1", -1}, {"M", -1}, {"", -1}, {nullptr, -1},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(SelectProoferPage::measurementConditionOfText(c.text), c.condition) << (c.text ? c.text : "null");
    EXPECT_EQ(SelectProoferPage::prooferMeasurementCondition(nullptr), -1);
}

} // namespace

namespace {

// A proof server whose output devices answer as each test sets them.
class FakeServer : public VynConnectionModel
{
public:
    FakeServer() : VynConnectionModel("server", nullptr) {}
    // The defaults describe a device without problems, so an entry set to {} is ready, has a
    // drying time and is enabled. Tests list the three values in this order to spoil one of them,
    // as {true, false, false} does for the drying time.
    struct Device
    {
        bool ready = true, drying = true, disabled = false;
    };
    // The map keeps names sorted, and both the name list and the device ids follow that order.
    // Adding a name that sorts earlier moves the ids of the later ones up by one.
    std::map<std::string, Device> devices;

    std::string serverName() const override { return "server"; }
    std::vector<std::string> outputDeviceNames() const override
    {
        std::vector<std::string> names;
        for (const auto& d : devices)
            names.push_back(d.first);
        return names;
    }
    std::string outputProfileName(const std::string&) const override { return "Proof Paper"; }
    int stationId() override { return 0; }
    // The id is the position of the name in the sorted map, or -1 when it is absent. With "A
    // Ready" and "B No Drying" the ids are 0 and 1.
    int deviceId(const std::string& name) const override
    {
        int i = 0;
        for (const auto& d : devices) {
            if (d.first == name)
                return i;
            ++i;
        }
        return -1;
    }
    // These three lookups use at(), which throws for a name that was never put into devices. Tests
    // must therefore add a device before a model asks about it.
    bool isReadyForPrinting(const std::string& n) const override { return devices.at(n).ready; }
    bool hasDryingTime(const std::string& n) const override { return devices.at(n).drying; }
    bool isOutputDeviceDisabled(const std::string& n) const override { return devices.at(n).disabled; }
};

// A list narrower than its proofers' texts: the texts give up room (they
// elide) before any title does, and the row ends at the list's edge.
TEST_F(SelectProoferPageTest, ColumnsFitAListTooNarrowForTheirTextsWithEveryTitleWhole)
{
    auto server = boost::make_shared<FakeServer>();
    const std::string name = "A proofer whose name is much longer than any column of the list can show";
    server->devices[name] = {};
    SelectProoferPage page;
    page.listModel()->clear();
    // Clearing first leaves this one proofer as the whole content, so no other row's text can
    // influence the widths.
    page.listModel()->insertItems(0, {makeColorObjectItem(boost::make_shared<ProoferModel>(server, name))});
    QTableView* view = page.proofersView();
    QHeaderView* header = view->horizontalHeader();
    page.resize(1400, 500);
    page.show();
    QCoreApplication::processEvents();
    // Adds up the least width the titles need: each hint plus 4, with at least 24 for the first
    // column. A first hint of 15 counts as 24, a later hint of 80 as 84.
    int titles = 0;
    for (int c = 0; c < header->count(); ++c)
        titles += std::max(header->sectionSizeHint(c) + 4, c == 0 ? 24 : 0);
    // Room for every title and no more than a little of the long name.
    const int room = titles + 20;
    // The page is wider than the viewport by its margins and frames, so that difference is kept
    // and the wanted room added. With a page of 1400, a viewport of 1360 and a room of 700, the
    // page becomes 740.
    page.resize(page.width() - view->viewport()->width() + room, 500);
    // One resize can post further layout events, so the queue is run several times before anything
    // is measured.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // These two checks guard the setup: the viewport has exactly the planned width, and the name
    // alone wants more than half of it, so the columns really compete for room.
    ASSERT_EQ(view->viewport()->width(), room);
    ASSERT_GT(view->sizeHintForIndex(view->model()->index(0, 1)).width(), room / 2);
    // The header's length is the sum of its sections, so staying within the room means that no
    // part of the row lies beyond the edge.
    EXPECT_LE(header->length(), room);
    for (int c = 1; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    EXPECT_EQ(header->sectionSize(0), 24);
}

// The list's header paints the sorted title beside an indent and the sort
// mark: the name column keeps room for both at the wizard's width, and the
// other titles stay whole.
TEST_F(SelectProoferPageTest, ColumnsKeepTheRoomTheirTitlesArePaintedIn)
{
    auto server = boost::make_shared<FakeServer>();
    server->devices["Sim Proofer 6"] = {};
    SelectProoferPage page;
    page.listModel()->clear();
    page.listModel()->insertItems(0, {makeColorObjectItem(boost::make_shared<ProoferModel>(server, "Sim Proofer 6"))});
    QTableView* view = page.proofersView();
    // QTableView hands out a plain QHeaderView, and titleRoom and sectionFullTitle need the
    // derived type.
    auto* header = dynamic_cast<ExtendedHeaderView*>(view->horizontalHeader());
    ASSERT_NE(header, nullptr);
    page.resize(1400, 500);
    page.show();
    QCoreApplication::processEvents();
    // The test depends on the name column being the sorted one, since the sort mark takes its room
    // there.
    ASSERT_TRUE(header->isSortIndicatorShown());
    ASSERT_EQ(header->sortIndicatorSection(), 1);
    // The name's title stands after an indent: it needs more than a plain
    // sorted title.
    const QString name = header->model()->headerData(1, Qt::Horizontal).toString();
    ASSERT_GT(header->titleRoom(1), header->fontMetrics().horizontalAdvance(name) + 2 + 4 + 18);
    int titles = 0;
    // Takes the larger of the painted room and Qt's own hint, plus 4. A title painted in 130 with
    // a hint of 110 counts as 134.
    for (int c = 0; c < header->count(); ++c)
        titles += std::max(header->titleRoom(c), header->sectionSizeHint(c)) + 4;
    // A list with room for every title as painted and no more.
    page.resize(page.width() - view->viewport()->width() + titles, 500);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    for (int c = 1; c < header->count(); ++c) {
        EXPECT_GE(header->sectionSize(c), header->titleRoom(c)) << c;
        // grab() paints the header at once, so the full title is read after a real paint. An empty
        // result means that the title was not shortened.
        header->grab();
        EXPECT_EQ(header->sectionFullTitle(c), "") << c << " elided";
    }
    EXPECT_LE(header->length(), view->viewport()->width());
}

// The wizard itself sets Next when it shows a page, after the page's
// initializePage: with no row selected Next must still be off, whether the
// page opens the wizard or is reached with Next.
TEST_F(SelectProoferPageTest, WizardShowsNextDisabledUntilAProoferIsSelected)
{
    auto server = boost::make_shared<FakeServer>();
    server->devices["A Ready"] = {};
    const auto proofer = boost::make_shared<ProoferModel>(server, "A Ready");
    // The first round opens the wizard on this page; the second puts an empty page before it and
    // arrives through next().
    for (const bool first : {true, false}) {
        QWizard wizard;
        if (!first)
            wizard.addPage(new QWizardPage);
        auto* page = new SelectProoferPage;
        const int pageId = wizard.addPage(page);
        wizard.addPage(new QWizardPage);
        // The rows are replaced before the wizard is shown, so a selectable proofer is already
        // there when the wizard sets its buttons.
        page->listModel()->clear();
        page->listModel()->insertItems(0, {makeColorObjectItem(proofer)});
        wizard.show();
        if (!first)
            wizard.next();
        ASSERT_EQ(wizard.currentId(), pageId) << first;
        auto* next = wizard.button(QWizard::NextButton);
        EXPECT_FALSE(next->isEnabled()) << first;
        EXPECT_FALSE(page->isComplete()) << first;
        EXPECT_FALSE(page->hasWarnings()) << first;

        ASSERT_TRUE(page->selectProofer(proofer, true)) << first;
        EXPECT_TRUE(next->isEnabled()) << first;
        // Clearing the selection behind the page's back must turn Next off again, so the page has
        // to follow the view's selection model and not just selectProofer.
        page->proofersView()->selectionModel()->clearSelection();
        EXPECT_FALSE(next->isEnabled()) << first;
    }
}

TEST_F(SelectProoferPageTest, SelectionDecidesWarningsAndNext)
{
    auto server = boost::make_shared<FakeServer>();
    server->devices["A Ready"] = {};
    server->devices["B No Drying"] = {true, false, false};
    server->devices["C Disabled"] = {true, true, true};
    server->devices["D Not Ready"] = {false, true, false};
    std::vector<boost::shared_ptr<ProoferModel>> proofers;
    std::vector<ItemModelPtr> items;
    // The letters in front of the names keep the map's order equal to the row numbers in the table
    // of cases: proofers[2] is "C Disabled".
    for (const auto& d : server->devices) {
        proofers.push_back(boost::make_shared<ProoferModel>(server, d.first));
        items.push_back(makeColorObjectItem(proofers.back()));
    }
    // The devices share one profile name, so with a profile found here the warning for "D Not
    // Ready" comes from its readiness and not from a missing profile.
    ASSERT_TRUE(proofers[0]->outputProfile());

    QWizard wizard;
    auto* page = new SelectProoferPage;
    wizard.addPage(page);
    wizard.addPage(new QWizardPage);
    wizard.show();
    page->listModel()->clear();
    page->listModel()->insertItems(0, items);
    // show() has already initialized the page once; this runs it again now that the list holds the
    // test's rows.
    page->initializePage();
    auto* next = wizard.button(QWizard::NextButton);

    // clang-format off
    const struct { int row; bool next; const char* warning; } cases[] = {
        {0, true,  ""},
        {1, true,  "THE SELECTED PROOFER DOES NOT HAVE DRYING TIME SPECIFIED"},
        {2, false, "THE SELECTED PROOFER IS DISABLED ON THE PROOF SERVER"},
        {3, false, "THE SELECTED PROOFER DOES NOT HAVE A VALID LINEARIZATION OR PROFILE"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Selecting succeeds even for a proofer that cannot be used. A missing drying time warns
        // but leaves Next on, while a disabled or unready device turns it off.
        EXPECT_TRUE(page->selectProofer(proofers[std::size_t(c.row)], true)) << c.row;
        EXPECT_EQ(page->selectedProofer(), proofers[std::size_t(c.row)]);
        EXPECT_EQ(next->isEnabled(), c.next) << c.row;
        EXPECT_EQ(page->warning(0)->label()->text(), QString::fromLatin1(c.warning)) << c.row;
        // Each selection starts its warnings afresh; if they piled up, the text of an earlier case
        // would push into the second line.
        EXPECT_FALSE(page->warning(1)->hasWarning());
    }
    EXPECT_FALSE(page->validatePage()); // not ready stays on the page

    // A proofer no row shows: the selection and the list stay as they were.
    auto stranger = boost::make_shared<FakeServer>();
    // Both servers give the same name and station, so the device id has to differ. "ZZZ" sorts
    // fifth and gets id 4, while the listed proofers have 0 to 3.
    stranger->devices["X"] = {};
    stranger->devices["Y"] = {};
    stranger->devices["Z"] = {};
    stranger->devices["ZZ"] = {};
    stranger->devices["ZZZ"] = {};
    const auto other = boost::make_shared<ProoferModel>(stranger, "ZZZ");
    EXPECT_FALSE(page->selectProofer(other, false));
    EXPECT_TRUE(page->proofersView()->isEnabled());
    EXPECT_EQ(page->selectedProofer(), proofers[3]);
    // False as second argument locks the list, but only once the proofer is found; the failed call
    // above left it enabled.
    EXPECT_TRUE(page->selectProofer(proofers[0], false));
    EXPECT_FALSE(page->proofersView()->isEnabled());
}

} // namespace

namespace {

// The list is driven by keyboard alone: Tab brings the focus into it, and
// the arrow keys select the proofers that can be chosen one after the
// other, also when the first rows cannot be.
TEST_F(SelectProoferPageTest, TheArrowKeysSelectAProoferOfTheListInFocus)
{
    auto server = boost::make_shared<FakeServer>();
    for (const char* name : {"A Gone", "B Ready", "C Ready"})
        server->devices[name] = {};
    const auto gone = boost::make_shared<ProoferModel>(server, "A Gone");
    const auto first = boost::make_shared<ProoferModel>(server, "B Ready");
    const auto second = boost::make_shared<ProoferModel>(server, "C Ready");
    QWizard wizard;
    auto* page = new SelectProoferPage;
    wizard.addPage(page);
    wizard.addPage(new QWizardPage);
    page->listModel()->clear();
    page->listModel()->insertItems(
        0, {makeColorObjectItem(gone), makeColorObjectItem(first), makeColorObjectItem(second)});
    // The page's filter refuses the first proofer, which the list then shows
    // disabled.
    page->setProoferFilter([gone](const boost::shared_ptr<ColorObjectModel>& object) { return object != gone; });
    wizard.show();
    // A widget receives keyboard focus only in the active window, so the wizard is activated
    // before the list is given the focus.
    QApplication::setActiveWindow(&wizard);
    ColorObjectListView* view = page->proofersView();
    const QAbstractItemModel* model = view->QTableView::model();
    ASSERT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEnabled) << "the first proofer cannot be chosen";
    view->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // sendEvent delivers at once and leaves ownership with the caller, so the events can live on
    // the stack and the selection can be read right afterwards.
    const auto down = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    };
    const auto chosen = [&] { return page->selectedProofer(); };
    down();
    // Taking the focus may already have made a row current, so the first key press may end on
    // either proofer that can be chosen.
    EXPECT_TRUE(chosen() == first || chosen() == second);
    EXPECT_TRUE(page->isComplete());
    const auto before = chosen();
    down();
    EXPECT_TRUE(chosen());
    EXPECT_NE(chosen(), gone);
    // From "B Ready" the second press moves to "C Ready"; from "C Ready", the last row, it stays
    // there.
    EXPECT_TRUE(before == first ? chosen() == second : chosen() == before);
    EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
}

} // namespace
