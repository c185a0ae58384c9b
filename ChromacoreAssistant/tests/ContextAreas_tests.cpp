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
// The explorers show their views as they stand without stored settings:
// ink books as a list, digital presses grouped, a book as a list; the live
// ink books have no service here.
const ContextRow kRows[] = {
    //  context                 title tool sel. nav. search
    {"Ink books",               H,    S,   S,   S,   S},
    {"Live ink books",          S,    H,   H,   S,   S},
    {"Profiles",                H,    S,   S,   S,   S},
    {"Device links",            H,    H,   S,   S,   S},
    {"Strategies",              H,    S,   S,   S,   S},
    {"Proofers",                H,    S,   S,   S,   S},
    {"Digital presses",         H,    S,   S,   S,   S},
    {"Curves",                  H,    H,   S,   S,   S},
    {"Ink limitations",         H,    S,   S,   S,   S},
    {"Overprint charts",        H,    S,   S,   S,   S},
    {"One ink book",            S,    S,   S,   S,   S},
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
    ContextController* section(int s) const
    {
        window->libraryController()->setSection(s);
        return window->libraryController()->sectionExplorer(s);
    }
    ContextController* viewer() const
    {
        ProfileViewerController* viewer = explorer<ProfilesExplorerController>(ProfilesSection)->viewer();
        if (!viewer->setProfile(profile) || !window->activateContext(viewer))
            return nullptr;
        return viewer;
    }

    // Enters the row's context from wherever the window is; the context
    // entered, null when it could not be reached.
    ContextController* enter(const std::string& row) const
    {
        if (row == "Ink books")
            return section(InkBooksSection);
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
            return section(DigitalPressesSection);
        if (row == "Curves")
            return section(CurvesSection);
        if (row == "Ink limitations")
            return section(InkLimitationsSection);
        if (row == "Overprint charts")
            return section(LayoutsSection);
        if (row == "One ink book") {
            auto* books = explorer<InkBooksExplorerController>(InkBooksSection);
            books->openInkBook(book, true);
            return books->inkBookExplorer().get();
        }
        if (row == "One digital press") {
            auto* presses = explorer<DigitalPressesExplorerController>(DigitalPressesSection);
            presses->pressExplorer()->setPress(press);
            window->activateContext(presses->pressExplorer().get());
            return presses->pressExplorer().get();
        }
        if (row == "Strategy editor") {
            auto* strategies = explorer<StrategiesExplorerController>(StrategiesSection);
            strategies->editStrategy(strategy);
            return strategies->strategyEditor();
        }
        if (row == "Gamut check") {
            auto* strategies = explorer<StrategiesExplorerController>(StrategiesSection);
            strategies->openGamutCheck({strategy}, {});
            return strategies->gamutCheck();
        }
        if (row == "Profile viewer")
            return viewer();
        if (row == "Measurements") {
            auto* viewing = static_cast<ProfileViewerController*>(viewer());
            if (!viewing)
                return nullptr;
            viewing->viewMeasurements();
            return viewing->measurementView();
        }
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
