#include "DeviceLinks/DeviceLinksExplorerController.h"
#include "DeviceLinks/ModuleInitialisers.h"

#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/SectionExplorers.h"
#include "Controller/WindowController.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/ProofServerPreferences.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemGrouper.h"
#include "Widgets/tests/EventLoop.h"

#include <QHeaderView>
#include <QSettings>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A main window over a real colour-settings folder, with the module's
// explorer registered as the program's start-up does.
class DeviceLinksExplorerTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DeviceLinks__());
        QSettings().clear();
    }
    void TearDown() override
    {
        closeWindows();
        ProofServerPreferences::instance()->setOption(savedOption);
        releaseColorObjectDatabaseModel();
        ColourSettingsTest::TearDown();
    }
    DeviceLinksExplorerController* open()
    {
        window = Application::instance()->createWindow();
        return dynamic_cast<DeviceLinksExplorerController*>(
            window->libraryController()->sectionExplorer(DeviceLinksSection));
    }
    static void closeWindows()
    {
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        waitUntil([app] { return app->windowCount() == 0; });
    }
    static std::vector<std::string> identifiers(ColorObjectListView* view)
    {
        std::vector<std::string> out;
        for (const auto& column : view->listModel()->columns())
            out.push_back(column->identifier());
        return out;
    }
    static std::multiset<std::string> linkNames()
    {
        std::multiset<std::string> names;
        const auto links = colorObjectDatabaseModel()->deviceLinks();
        for (int i = 0; i < links->numDeviceLinks(); ++i)
            names.insert(links->deviceLink(i)->name());
        return names;
    }

    int savedOption = 0;
    WindowController* window = nullptr;
};

} // namespace

TEST_F(DeviceLinksExplorerTest, StartUpRegistersTheExplorerForTheDeviceLinksSection)
{
    EXPECT_TRUE(hasSectionExplorerFactory(DeviceLinksSection));
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->librarySection(), 2);
    EXPECT_EQ(explorer->title(), translateToQString("ALL DEVICE LINKS").toStdString());
    EXPECT_EQ(explorer->settingsKey(), "DeviceLinks/ViewType");
    // A second start-up keeps the one registration.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_DeviceLinks__());
}

TEST_F(DeviceLinksExplorerTest, SupportsOnlyTheFlatAndTheGroupedList)
{
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // clang-format off
    const struct { ViewType type; bool supported; } table[] = {
        {ViewType::List,        true},
        {ViewType::GroupedList, true},
        {ViewType::Icon,        false},
        {ViewType::Page,        false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(explorer->isViewTypeSupported(row.type), row.supported) << static_cast<int>(row.type);
}

TEST_F(DeviceLinksExplorerTest, BuildsBothViewsWithTheirNamesColumnsAndTitles)
{
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ColorObjectListView* flat = explorer->listView();
    ColorObjectListView* grouped = explorer->groupedListView();
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(grouped, nullptr);
    const QString prefix = window->mainWindow()->objectName() + "/";
    EXPECT_EQ(flat->objectName(), prefix + "DEVICE LINKS EXPLORER LIST VIEW");
    EXPECT_EQ(grouped->objectName(), prefix + "DEVICE LINKS EXPLORER GROUPED LIST VIEW");
    EXPECT_EQ(identifiers(flat), (std::vector<std::string>{"Name", "Kind", "DateModified", "Keywords"}));
    EXPECT_EQ(identifiers(grouped), (std::vector<std::string>{"Kind", "Name", "DateModified", "Keywords"}));
    EXPECT_EQ(flat->listModel()->columns()[0]->title(), translateToQString("DEVICE LINK NAME"));
    EXPECT_EQ(grouped->listModel()->columns()[0]->title(), translateToQString("DEVICE LINK KIND"));
    EXPECT_EQ(grouped->listModel()->columns()[1]->title(), translateToQString("DEVICE LINK NAME"));
    EXPECT_EQ(flat->sortIndicatorMode(), 2);
    EXPECT_EQ(flat->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    EXPECT_EQ(flat->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // The grouped list asks room for two rows; the flat one for what its
    // scroll area asks.
    EXPECT_EQ(grouped->visibleRowCount(), 2);
    EXPECT_EQ(grouped->sizeHint().height(), grouped->heightForRows(2));
    EXPECT_EQ(flat->visibleRowCount(), -1);
}

TEST_F(DeviceLinksExplorerTest, ListsEveryDeviceLinkFlatAndUnderItsKindWhenGrouped)
{
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    const std::multiset<std::string> expected = linkNames();
    ASSERT_FALSE(expected.empty());
    // Both lists are bound when the explorer is built, before showing.
    const QAbstractItemModel* flat = explorer->listView()->QTableView::model();
    std::multiset<std::string> listed;
    for (int row = 0; row < flat->rowCount(); ++row)
        listed.insert(flat->index(row, 0).data().toString().toStdString());
    EXPECT_EQ(listed, expected);

    // Every link row of the grouped list belongs to the group of its kind,
    // and every kind's group has the group pixmap.
    explorer->showView(ViewType::GroupedList);
    const QAbstractItemModel* grouped = explorer->groupedListView()->QTableView::model();
    const boost::shared_ptr<ItemGrouper> grouper = explorer->groupedListView()->listModel()->grouper();
    ASSERT_NE(grouper, nullptr);
    std::set<std::string> kinds;
    std::multiset<std::string> groupedNames;
    ASSERT_EQ(grouped->rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < grouped->rowCount(); ++row) {
        const ColorObjectItemPtr item = grouped->index(row, 1).data(ColorObjectItemRole).value<ColorObjectItemPtr>();
        ASSERT_TRUE(item && item->colorObject()) << row;
        const std::string kind = item->colorObject()->typeName();
        kinds.insert(kind);
        groupedNames.insert(item->colorObject()->name());
        EXPECT_EQ(grouper->groupIdFor(item.get()).key, kind) << row;
        const QString shownGroup = grouped->index(row, 0).data().toString();
        if (!shownGroup.isEmpty())
            EXPECT_EQ(shownGroup.toStdString(), kind) << row;
    }
    EXPECT_EQ(groupedNames, expected);
    EXPECT_GT(kinds.size(), 1u);
    EXPECT_EQ(std::set<std::string>(grouper->keys().begin(), grouper->keys().end()), kinds);
    for (const std::string& kind : kinds)
        EXPECT_FALSE(grouper->groupPixmap(kind).isNull()) << kind;
}

TEST_F(DeviceLinksExplorerTest, SwitchingTheViewTypeShowsAndInstallsThatView)
{
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ContextArea* area = window->contextArea();
    explorer->showView(ViewType::GroupedList);
    EXPECT_EQ(area->currentWidget(), explorer->groupedListView());
    EXPECT_EQ(explorer->itemView(), explorer->groupedListView());
    explorer->showView(ViewType::List);
    EXPECT_EQ(area->currentWidget(), explorer->listView());
    EXPECT_EQ(explorer->itemView(), explorer->listView());
    // The refused types leave the view type on a supported one.
    explorer->setViewType(ViewType::Icon);
    EXPECT_TRUE(explorer->isViewTypeSupported(explorer->viewType()));
}

TEST_F(DeviceLinksExplorerTest, ViewTypeAndColumnWidthsOfBothViewsComeBackInTheNextWindow)
{
    DeviceLinksExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->setViewType(ViewType::GroupedList);
    explorer->listView()->horizontalHeader()->resizeSection(1, 123);
    explorer->groupedListView()->horizontalHeader()->resizeSection(2, 77);
    explorer->saveSettings();
    QSettings settings;
    EXPECT_EQ(settings.value("DeviceLinks/ViewType").toInt(), 1);
    EXPECT_EQ(settings.value("DeviceLinks/ListView/ColumnWidths/Kind").toInt(), 123);
    EXPECT_EQ(settings.value("DeviceLinks/GroupedListView/ColumnWidths/DateModified").toInt(), 77);
    closeWindows();

    DeviceLinksExplorerController* again = open();
    ASSERT_NE(again, nullptr);
    again->restoreSettings();
    EXPECT_EQ(again->viewType(), ViewType::GroupedList);
    EXPECT_EQ(again->listView()->horizontalHeader()->sectionSize(1), 123);
    EXPECT_EQ(again->groupedListView()->horizontalHeader()->sectionSize(2), 77);
}
