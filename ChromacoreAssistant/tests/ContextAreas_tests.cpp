// Going from any context of a main window to any other: the areas the second
// one shows are its own, whatever the first one showed or hid.
#include "ChromacoreAssistant/tests/StartedProgramFixture.h"

#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "Controller/LibraryController.h"
#include "Controller/NavigatorArea.h"
#include "DigitalPresses/DigitalPressExplorerController.h"
#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksExplorerController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Profiles/ProfileMeasurementView.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesExplorerController.h"
#include "Strategies/StrategiesExplorerController.h"
#include "Strategies/StrategyEditorController.h"
#include "Strategies/StrategyGamutCheckController.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ToolBarWidgets.h"

#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// What an entry does to one area: shows it, hides it, or leaves it as the
// context before left it.
enum class Area {
    Hidden,
    Shown,
    AsLeft
};

struct ContextRow
{
    const char* name;
    Area titleBand;
    Area toolBand;
    Area selectedObject;
    Area navigator;
    // The main tool bar's search field and view-type buttons.
    Area searchAndViews;
};

constexpr Area H = Area::Hidden;
constexpr Area S = Area::Shown;
constexpr Area L = Area::AsLeft;

// clang-format off
// The live ink books have no service here.
const ContextRow kRows[] = {
    //  context                 title tool sel. nav. search
    {"Ink books",               H,    S,   S,   S,   S},
    {"Ink books as icons",      S,    S,   S,   S,   S},
    {"Live ink books",          S,    H,   H,   S,   S},
    {"Profiles",                H,    S,   S,   S,   S},
    {"Device links",            H,    H,   S,   S,   S},
    {"Strategies",              H,    S,   S,   S,   S},
    {"Proofers",                H,    S,   S,   S,   S},
    {"Digital presses",         H,    S,   S,   S,   S},
    {"Digital presses as icons", S,   S,   S,   S,   S},
    {"Curves",                  H,    H,   S,   S,   S},
    {"Ink limitations",         H,    S,   S,   S,   S},
    {"Overprint charts",        H,    S,   S,   S,   S},
    {"One ink book",            S,    S,   S,   S,   S},
    {"One ink book as pages",   S,    S,   S,   S,   S},
    {"One digital press",       S,    S,   S,   S,   S},
    {"Strategy editor",         S,    S,   L,   S,   H},
    {"Gamut check",             S,    S,   L,   S,   H},
    {"Profile viewer",          S,    S,   L,   S,   H},
    {"Measurements",            S,    S,   L,   S,   H},
};
// clang-format on

template <class Model, class Collection>
boost::shared_ptr<Model> firstChild(const boost::shared_ptr<Collection>& collection,
                                    const std::function<bool(const Model&)>& fits)
{
    if (!collection)
        return {};
    for (int i = 0; i < collection->childCount(); ++i)
        if (auto child = boost::dynamic_pointer_cast<Model>(collection->childAt(i)))
            if (fits(*child))
                return child;
    return {};
}

class ContextAreasTest : public StartedProgramTest
{
protected:
    void SetUp() override
    {
        // One press at the front end, for the explorer of one press.
        std::filesystem::create_directories(std::filesystem::path(folders.cms) / "dfe");
        std::ofstream(std::filesystem::path(folders.cms) / "dfe" / "frontend.ini")
            << "[press WS-1]\nname = Press One\ndfeserver = DFE1\ndefaultsize = 330 480\n\n"
               "[configuration WS-1 1]\ninkset = 0\nsubstrate = Coated\nprofile = Proof Paper\n";
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        QSettings().remove("InkBooks");
        QSettings().remove("InkBook");
        QSettings().remove("DigitalPresses");
        window = Application::instance()->createWindow();
        ASSERT_NE(window, nullptr);
        const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
        ASSERT_TRUE(database);
        book = firstChild<InkBookModel>(database->inkBooks(), [](const InkBookModel&) { return true; });
        press =
            firstChild<DigitalPressModel>(database->digitalPresses(), [](const DigitalPressModel&) { return true; });
        strategy = firstChild<StrategyModel>(
            database->strategies(), [](const StrategyModel& s) { return !s.hasFlag0x20() && !s.isWriteProtected(); });
        profile = firstChild<ProfileModel>(database->profiles(), [](const ProfileModel&) { return true; });
        ASSERT_TRUE(book);
        ASSERT_TRUE(press);
        ASSERT_TRUE(strategy);
        ASSERT_TRUE(profile);
    }

    template <class Explorer>
    Explorer* explorer(int section) const
    {
        return dynamic_cast<Explorer*>(window->libraryController()->sectionExplorer(section));
    }
    // Entered again when it is the current context already.
    ContextController* enterOr(ContextController* context, const std::function<void()>& open) const
    {
        if (window->currentContext() == context)
            window->refreshActiveContext();
        else
            open();
        return context;
    }
    ContextController* section(int s, std::optional<ViewType> type = std::nullopt) const
    {
        ExplorerController* explorer = window->libraryController()->sectionExplorer(s);
        if (type)
            explorer->setViewType(*type);
        enterOr(explorer, [this, s] { window->libraryController()->setSection(s); });
        return shows(explorer, type);
    }
    // The explorer, unless it shows another view than the one asked for.
    static ExplorerController* shows(ExplorerController* explorer, std::optional<ViewType> type)
    {
        if (!type || explorer->viewType() == *type)
            return explorer;
        ADD_FAILURE() << explorer->title() << " shows view " << static_cast<int>(explorer->viewType());
        return nullptr;
    }
    ContextController* oneBook(ViewType type) const
    {
        auto* books = explorer<InkBooksExplorerController>(InkBooksSection);
        InkBookExplorerController* one = books->inkBookExplorer().get();
        one->setViewType(type);
        enterOr(one, [this, books] { books->openInkBook(book, true); });
        return shows(one, type);
    }
    // Enters the row's context from wherever the window is; the context
    // entered, null when it could not be reached.
    ContextController* enter(const std::string& row) const
    {
        if (row == "Ink books")
            return section(InkBooksSection, ViewType::List);
        if (row == "Ink books as icons")
            return section(InkBooksSection, ViewType::Icon);
        if (row == "Live ink books")
            return section(LiveInkBooksSection);
        if (row == "Profiles")
            return section(ProfilesSection);
        if (row == "Device links")
            return section(DeviceLinksSection);
        if (row == "Strategies")
            return section(StrategiesSection);
        if (row == "Proofers")
            return section(ProofersSection);
        if (row == "Digital presses")
            return section(DigitalPressesSection, ViewType::GroupedList);
        if (row == "Digital presses as icons")
            return section(DigitalPressesSection, ViewType::Icon);
        if (row == "Curves")
            return section(CurvesSection);
        if (row == "Ink limitations")
            return section(InkLimitationsSection);
        if (row == "Overprint charts")
            return section(LayoutsSection);
        if (row == "One ink book")
            return oneBook(ViewType::List);
        if (row == "One ink book as pages")
            return oneBook(ViewType::Page);
        if (row == "One digital press") {
            auto* presses = explorer<DigitalPressesExplorerController>(DigitalPressesSection);
            DigitalPressExplorerController* one = presses->pressExplorer().get();
            return enterOr(one, [this, one] {
                one->setPress(press);
                window->activateContext(one);
            });
        }
        auto* strategies = explorer<StrategiesExplorerController>(StrategiesSection);
        if (row == "Strategy editor")
            return enterOr(strategies->strategyEditor(), [this, strategies] { strategies->editStrategy(strategy); });
        if (row == "Gamut check")
            return enterOr(strategies->gamutCheck(),
                           [this, strategies] { strategies->openGamutCheck({strategy}, {}); });
        ProfileViewerController* viewer = explorer<ProfilesExplorerController>(ProfilesSection)->viewer();
        const auto view = [this, viewer] {
            viewer->setProfile(profile);
            window->activateContext(viewer);
        };
        if (row == "Profile viewer")
            return enterOr(viewer, view);
        if (row == "Measurements")
            return enterOr(viewer->measurementView(), [viewer, view] {
                view();
                viewer->viewMeasurements();
            });
        ADD_FAILURE() << "no way into " << row;
        return nullptr;
    }

    // "" when the shown areas are the row's, else what differs.
    std::string differences(const ContextRow& row) const
    {
        std::string said;
        const auto check = [&said](const char* area, Area wanted, const QWidget* widget) {
            if (wanted == Area::AsLeft || !widget)
                return;
            if (widget->isHidden() != (wanted == Area::Hidden))
                said += std::string(" ") + area + (widget->isHidden() ? " hidden" : " shown");
        };
        check("title band", row.titleBand, window->contextArea()->titleArea());
        check("tool band", row.toolBand, window->contextArea()->toolArea());
        check("selected-object area", row.selectedObject, window->selectedObjectArea());
        check("navigator", row.navigator, window->navigatorAreaWidget());
        check("search field", row.searchAndViews, window->mainWindow()->toolBarWidget()->searchWidget());
        check("view buttons", row.searchAndViews, window->mainWindow()->toolBarWidget()->viewWidget());
        return said;
    }

    InkBookModelPtr book;
    DigitalPressModelPtr press;
    StrategyModelPtr strategy;
    ProfileModelPtr profile;
};

TEST_F(ContextAreasTest, EveryContextShowsItsOwnAreasWhicheverContextCameBefore)
{
    // Each row alone, first: entered from the window as it opens.
    for (const ContextRow& row : kRows) {
        ContextController* entered = enter(row.name);
        ASSERT_NE(entered, nullptr) << row.name;
        ASSERT_EQ(window->currentContext(), entered) << row.name;
        EXPECT_EQ(differences(row), "") << row.name;
    }
    for (const ContextRow& before : kRows) {
        for (const ContextRow& after : kRows) {
            ContextController* first = enter(before.name);
            ASSERT_EQ(window->currentContext(), first) << before.name;
            ContextController* entered = enter(after.name);
            ASSERT_EQ(window->currentContext(), entered) << before.name << " then " << after.name;
            EXPECT_EQ(differences(after), "") << before.name << " then " << after.name;
        }
    }
}

} // namespace
