#include "DigitalPresses/DigitalPressesExplorerController.h"
#include "DigitalPresses/ModuleInitialisers.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/Application.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Models/LibrarySelectionModels.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"

#include <QHeaderView>
#include <QSettings>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PressSessionsTest;

boost::shared_ptr<DigitalPressCalibrationModel> configurationOfIndexForTest(const QModelIndex& index)
{
    const auto object = index.data(ColorObjectItemRole).value<ColorObjectItemPtr>();
    return object ? boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object->colorObject()) : nullptr;
}

class PressesExplorerTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__());
        QSettings().clear();
    }
    void TearDown() override
    {
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
        ProofServerPreferences::instance()->setOption(savedOption);
        SessionTest::TearDown();
    }
    DigitalPressesExplorerController* open()
    {
        window = Application::instance()->createWindow();
        return dynamic_cast<DigitalPressesExplorerController*>(
            window->libraryController()->sectionExplorer(DigitalPressesSection));
    }

    int savedOption = 0;
    WindowController* window = nullptr;
};

TEST_F(PressesExplorerTest, StartUpRegistersAGroupedListOfAllConfigurations)
{
    EXPECT_TRUE(hasSectionExplorerFactory(DigitalPressesSection));
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 5);
    EXPECT_EQ(explorer->settingsKey(), "DigitalPresses/ViewType");
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List, false}, {ViewType::GroupedList, true}, {ViewType::Icon, false}, {ViewType::Page, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);

    ColorObjectListView* view = explorer->groupedListView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), window->mainWindow()->objectName() + "/DIGITAL PRESSES EXPLORER GROUPED LIST VIEW");
    std::vector<std::string> identifiers;
    for (const auto& column : view->listModel()->columns())
        identifiers.push_back(column->identifier());
    EXPECT_EQ(identifiers,
              (std::vector<std::string>{"Name", "", "Substrate", "Print Dimensions", "InkSet", "InkType", "Screening",
                                        "InkLimitation", "Profile", "Status", "LastAction", "Keywords"}))
        << "a press supports ink limits: the column is there";
    EXPECT_EQ(view->listModel()->columns().front()->title(), translateToQString("PRESS NAME"));
    EXPECT_EQ(view->listModel()->columns().back()->title(), translateToQString("CONFIGURATION KEYWORDS"));

    explorer->showView(ViewType::GroupedList);
    EXPECT_EQ(window->contextArea()->currentWidget(), view);
    ASSERT_TRUE(explorer->groupedListModel()->parentModel());
    // Four configurations under two press groups.
    const QAbstractItemModel* shown = view->QTableView::model();
    std::set<std::string> substrates;
    int configurations = 0;
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        for (int child = 0; child < shown->rowCount(index); ++child, ++configurations)
            substrates.insert(shown->index(child, 2, index).data().toString().toStdString());
        if (shown->rowCount(index) == 0 && index.data(ColorObjectItemRole).isValid())
            ++configurations;
    }
    EXPECT_EQ(configurations, 4);
}

TEST_F(PressesExplorerTest, OpeningTheExplorerRestoresWaitingSessions)
{
    auto record = makeInlineSessionRecord("4242", configuration("WS-1", 3), false);
    incompleteWorkModel()->storeInlineMeasurementSessionRecord("4242", record);
    EXPECT_FALSE(inlineMeasurementSessionSignal().findSession("4242"));
    ASSERT_NE(open(), nullptr);
    const auto restored = inlineMeasurementSessionSignal().findSession("4242");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->state(), 1);
    EXPECT_EQ(restored->pressConfiguration(), configuration("WS-1", 3));
}

TEST_F(PressesExplorerTest, ColumnWidthsAreRememberedByIdentifier)
{
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->groupedListView()->horizontalHeader()->resizeSection(4, 133);
    explorer->saveSettings();
    EXPECT_EQ(QSettings().value("DigitalPresses/GroupedListView/ColumnWidths/InkSet").toInt(), 133);
}

TEST_F(PressesExplorerTest, RemovesTheUnfinishedTaskOfTheSelectedConfiguration)
{
    auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    refine->DigitalPressId = "WS-1";
    refine->CmsId = 1;
    incompleteWorkModel()->storeRefineSpotColorsRecord(configuration("WS-1", 1), refine);
    DigitalPressesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->showView(ViewType::GroupedList);
    QAction* remove = window->actions()->action(ActionId::RemoveUnfinishedTask);
    ASSERT_NE(remove, nullptr);

    // Select the row of configuration 1 of WS-1.
    const QAbstractItemModel* shown = explorer->groupedListView()->QTableView::model();
    QModelIndex target;
    for (int row = 0; row < shown->rowCount() && !target.isValid(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        if (configurationOfIndexForTest(index) == configuration("WS-1", 1))
            target = index;
        for (int child = 0; child < shown->rowCount(index); ++child)
            if (configurationOfIndexForTest(shown->index(child, 0, index)) == configuration("WS-1", 1))
                target = shown->index(child, 0, index);
    }
    ASSERT_TRUE(target.isValid());
    explorer->groupedListView()->selectionModel()->select(target, QItemSelectionModel::ClearAndSelect
                                                                      | QItemSelectionModel::Rows);
    EXPECT_EQ(explorer->selectedConfiguration(), configuration("WS-1", 1));
    window->updateActions();
    ASSERT_TRUE(remove->isEnabled());
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    remove->trigger();
    EXPECT_EQ(answerer.texts().size(), 1);
    EXPECT_FALSE(incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1)));
    EXPECT_FALSE(remove->isEnabled()) << "nothing left to remove";
}

} // namespace
