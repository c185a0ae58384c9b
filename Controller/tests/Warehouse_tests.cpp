/*
 * Tests the warehouse area on a real WindowController, with the selector replaced through the
 * global factory. The fixture installs a factory that makes a FakeSelector and then builds the
 * area, so the view hands collections to the fake and reads section and selection back from it.
 * Tests set contents through the window's context model, switch tabs or fire the fake's signals,
 * and check the tab bar and what the fake recorded. The factory and the stored width outlive a
 * test, so they are reset around it. Two tests do without the fixture and set up the factory
 * themselves.
 */
#include "Controller/WarehouseArea.h"

#include "AppServices/NameConstants.h"

#include "Controller/Application.h"
#include "Controller/WindowController.h"

#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"
#include "View/WarehouseSelector.h"

#include "Models/ColorObjectGroupModel.h"
#include "Models/ContextContents.h"
#include "AppServices/Signals.h"

#include <QApplication>
#include <QBoxLayout>
#include <QResizeEvent>
#include <QSettings>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ObjectPtr = boost::shared_ptr<ColorObjectModel>;
using CollectionPtr = boost::shared_ptr<ColorObjectWithChildrenModel>;

// A selector that records what the warehouse tells it and answers with
// what the test sets.
class FakeSelector : public WarehouseSelector
{
public:
    // The Qt parent owns m_widget, which owns the two lists, so the fake deletes none of them.
    explicit FakeSelector(QWidget* parent) : m_widget(new QWidget(parent))
    {
        m_sectionList = new QWidget(m_widget);
        m_itemList = new QWidget(m_widget);
    }
    QWidget* widget() override { return m_widget; }
    QWidget* sectionListView() override { return m_sectionList; }
    QWidget* itemListView() override { return m_itemList; }
    // Null collections are recorded too, so collections.back() also tells when the selector was
    // emptied.
    void setCollection(const CollectionPtr& collection) override { collections.push_back(collection); }
    CollectionPtr currentSection() override { return section; }
    Objects selectedObjects() override { return selection; }
    // Only records the call: section and selection stay as they are and no signal is fired.
    void restoreSelection(const Objects& objects, const std::string& sectionName) override
    {
        restored.push_back({objects, sectionName});
    }
    boost::signals2::connection connectSectionChanged(const boost::function<void()>& slot) override
    {
        return sectionChanged.connect(slot);
    }
    boost::signals2::connection connectSelectionChanged(const boost::function<void()>& slot) override
    {
        return selectionChanged.connect(slot);
    }

    std::vector<CollectionPtr> collections;
    CollectionPtr section;
    Objects selection;
    std::vector<std::pair<Objects, std::string>> restored;
    // Tests fire these by hand. The signals carry no data, so section or selection must be set
    // before firing for the view to pick it up.
    boost::signals2::signal<void()> sectionChanged, selectionChanged;

private:
    QWidget* m_widget;
    QWidget* m_sectionList;
    QWidget* m_itemList;
};

// Contents with the given children.
class FixedContents : public ContextContentsFactory
{
public:
    explicit FixedContents(ColorObjectModelList children) : m_children(std::move(children)) {}

protected:
    void populate() override { contentsModel().setChildren(m_children); }

private:
    ColorObjectModelList m_children;
};

boost::shared_ptr<ColorObjectGroupModel> group(const std::string& name)
{
    return boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel(name));
}

ObjectPtr leaf(const std::string& name)
{
    // A plain ColorObjectModel has no children, so its tab gives the selector no collection. The
    // name in the second list of the key is what the tab shows.
    return ObjectPtr(new ColorObjectModel(Keywords::ObjectKey({"Ink"}, {name})));
}

QStringList tabTexts(const QTabBar* bar)
{
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i)
        texts << bar->tabText(i);
    return texts;
}

class WarehouseTest : public ::testing::Test
{
protected:
    // The order matters. The factory must be in place before the area is built, because building
    // it sets fake, and the main window needs its name by then, since the names of the lists begin
    // with it.
    void SetUp() override
    {
        QSettings().remove(kWarehouseWidthKey);
        setWarehouseSelectorFactory([this](QWidget* parent) {
            auto selector = std::make_unique<FakeSelector>(parent);
            // Ownership moves on to the caller, so fake is a borrowed pointer that must not be
            // used once area is reset.
            fake = selector.get();
            return std::unique_ptr<WarehouseSelector>(std::move(selector));
        });
        mainWindow.setObjectName("MAIN WINDOW 3");
        area = std::make_unique<WarehouseArea>(nullptr, &window, &mainWindow);
    }
    void TearDown() override
    {
        // The area goes while the window and main window it was given still exist. The global
        // factory's lambda holds this, so it must be replaced before the fixture dies, or the next
        // area built would call into a dead object.
        area.reset();
        setWarehouseSelectorFactory(WarehouseSelectorFactory());
        QSettings().remove(kWarehouseWidthKey);
    }
    void setContents(ColorObjectModelList children)
    {
        // The tabs are rebuilt before this returns: the tests check them straight afterwards
        // without running an event loop.
        window.colorObjectContextModel()->setContentsFactory(
            ContextContentsFactoryPtr(new FixedContents(std::move(children))));
    }
    void clearContents() { window.colorObjectContextModel()->setContentsFactory(nullptr); }
    WarehouseView* view() const { return area->view(); }
    QTabBar* tabs() const { return view()->tabBar(); }

    WindowController window{Application::instance(), 31};
    QObject mainWindow;
    FakeSelector* fake = nullptr;
    std::unique_ptr<WarehouseArea> area;
    const boost::shared_ptr<ColorObjectGroupModel> a = group("Inks"), b = group("Profiles");
    const ObjectPtr single = leaf("Lone ink");
};

} // namespace

TEST_F(WarehouseTest, AreaAsksForTheStoredWidthAndNeverLessThanTheDefault)
{
    EXPECT_EQ(area->minimumWidth(), 209);
    EXPECT_EQ(area->sizeHint().width(), 209);
    struct Case
    {
        QVariant stored;
        int hinted;
    };
    // clang-format off
    const Case cases[] = {
        {300, 300}, {209, 209}, {50, 209}, {-4, 209}, {QString("wide"), 209}, {1000000, 8192},
    };
    // clang-format on
    for (const Case& c : cases) {
        // sizeHint() reads the setting afresh, so one area serves the whole table. 50, -4 and text
        // that is no number all give 209, 1000000 is cut to 8192, and 300 lies between the limits
        // and comes back unchanged.
        QSettings().setValue(kWarehouseWidthKey, c.stored);
        EXPECT_EQ(area->sizeHint().width(), c.hinted) << c.stored.toString().toStdString();
    }
}

TEST_F(WarehouseTest, FirstResizeStoresNothingLaterResizesStoreTheWidth)
{
    QSettings().setValue(kWarehouseWidthKey, 260);
    // The invalid old size (-1, -1) marks the first resize, whose 240 must not replace the stored
    // 260. The second event has a valid old size, so its 320 is stored and becomes the next hint.
    QResizeEvent first(QSize(240, 400), QSize(-1, -1));
    QApplication::sendEvent(area.get(), &first);
    EXPECT_EQ(QSettings().value(kWarehouseWidthKey).toInt(), 260);
    QResizeEvent later(QSize(320, 400), QSize(240, 400));
    QApplication::sendEvent(area.get(), &later);
    EXPECT_EQ(QSettings().value(kWarehouseWidthKey).toInt(), 320);
    EXPECT_EQ(area->sizeHint().width(), 320);
}

TEST_F(WarehouseTest, ViewNamesItsListsAndStartsWithoutTabs)
{
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(view()->selector(), fake);
    EXPECT_EQ(fake->sectionListView()->objectName(), QString("MAIN WINDOW 3/WAREHOUSE SECTION LIST VIEW"));
    EXPECT_EQ(fake->itemListView()->objectName(), QString("MAIN WINDOW 3/WAREHOUSE ITEM LIST VIEW"));
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_TRUE(tabs()->drawBase());
    auto* layout = qobject_cast<QBoxLayout*>(view()->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 5, 5, 5));
    EXPECT_EQ(layout->spacing(), 5);
    EXPECT_EQ(layout->itemAt(0)->widget(), tabs());
    EXPECT_EQ(layout->itemAt(1)->widget(), fake->widget());
    EXPECT_EQ(area->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(WarehouseTest, OneTabPerCollectionAndTheChosenCollectionGoesToTheSelector)
{
    setContents({a, b, single});
    EXPECT_EQ(tabTexts(tabs()), QStringList({"Inks", "Profiles", "Lone ink"}));
    EXPECT_FALSE(view()->isHidden());
    ASSERT_FALSE(fake->collections.empty());
    EXPECT_EQ(fake->collections.back(), a);
    EXPECT_EQ(view()->currentTabText(), "Inks");

    tabs()->setCurrentIndex(1);
    EXPECT_EQ(fake->collections.back(), b);
    EXPECT_EQ(view()->currentTabText(), "Profiles");

    tabs()->setCurrentIndex(2); // a single object, no collection: the selector is emptied
    EXPECT_EQ(fake->collections.back(), CollectionPtr());
    EXPECT_EQ(view()->currentTabText(), "Lone ink");
}

TEST_F(WarehouseTest, ContextWithoutContentsHidesTheWarehouseUntilContentsReturn)
{
    setContents({a, b});
    tabs()->setCurrentIndex(1);
    clearContents();
    EXPECT_TRUE(view()->isHidden());
    EXPECT_EQ(tabs()->count(), 0);
    // The null collection keeps the selector from showing items of a context that has no contents.
    // The chosen tab is still remembered, which is why index 1 and not 0 returns below.
    EXPECT_EQ(fake->collections.back(), CollectionPtr());
    EXPECT_FALSE(view()->collection());

    setContents({a, b});
    EXPECT_FALSE(view()->isHidden());
    EXPECT_EQ(tabTexts(tabs()), QStringList({"Inks", "Profiles"}));
    EXPECT_EQ(tabs()->currentIndex(), 1) << "the tab chosen before comes back";
    EXPECT_EQ(fake->collections.back(), b);
}

TEST_F(WarehouseTest, RebuildingChoosesTheRememberedTabAndRestoresSectionAndSelection)
{
    setContents({a, b});
    tabs()->setCurrentIndex(1);
    const auto section = group("Recent");
    // The first two signals make the view remember "Recent" and then x and y. The two after them
    // report an empty selection and no section, and must not wipe that out.
    fake->section = section;
    fake->sectionChanged();
    fake->selection = {leaf("x"), leaf("y")};
    const auto remembered = fake->selection;
    fake->selectionChanged();
    fake->selection.clear(); // deselecting everything keeps the remembered objects
    fake->selectionChanged();
    fake->section.reset(); // and no section keeps the remembered name
    fake->sectionChanged();
    EXPECT_EQ(view()->rememberedObjects(), remembered);
    EXPECT_EQ(view()->currentSectionName(), "Recent");

    // Only the first collection differs, so b is still at index 1. A view that forgot the tab
    // would choose "Other" at index 0.
    setContents({group("Other"), b});
    EXPECT_EQ(tabs()->currentIndex(), 1);
    EXPECT_EQ(fake->collections.back(), b);
    // A single entry shows that choosing a tab by hand restored nothing and that the rebuild
    // restored once.
    ASSERT_EQ(fake->restored.size(), 1u);
    EXPECT_EQ(fake->restored[0].first, remembered);
    EXPECT_EQ(fake->restored[0].second, "Recent");

    setContents({a}); // the remembered tab is gone: the first tab, nothing restored
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(fake->collections.back(), a);
    EXPECT_EQ(fake->restored.size(), 1u);
    EXPECT_EQ(view()->currentTabText(), "Inks");
}

TEST(WarehouseOfTheProgram, ShowsTheChosenCollectionInTheColourObjectSelectorView)
{
    // With an empty factory the area falls back on the program's own selector, whose widget is a
    // ColorObjectsSelectorView. It has to be set before the area is built.
    setWarehouseSelectorFactory(WarehouseSelectorFactory());
    WindowController window(Application::instance(), 32);
    QObject mainWindow;
    mainWindow.setObjectName("MAIN");
    WarehouseArea area(nullptr, &window, &mainWindow);
    ASSERT_NE(area.view()->selector(), nullptr);
    auto* selectorView = dynamic_cast<ColorObjectsSelectorView*>(area.view()->selector()->widget());
    ASSERT_NE(selectorView, nullptr);
    EXPECT_EQ(selectorView->sectionList()->objectName(), QString("MAIN/WAREHOUSE SECTION LIST VIEW"));
    EXPECT_EQ(selectorView->itemList()->objectName(), QString("MAIN/WAREHOUSE ITEM LIST VIEW"));
    auto inks = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Inks"));
    auto profiles = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Profiles"));
    window.colorObjectContextModel()->setContentsFactory(
        ContextContentsFactoryPtr(new FixedContents({inks, profiles})));
    EXPECT_EQ(tabTexts(area.view()->tabBar()), QStringList({"Inks", "Profiles"}));
    EXPECT_EQ(selectorView->contents(), inks);
    area.view()->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(selectorView->contents(), profiles);
}

TEST(WarehouseWithoutSelector, ShowsOnlyTheTabs)
{
    // A factory may fail to make a selector; the warehouse still works.
    setWarehouseSelectorFactory([](QWidget*) { return std::unique_ptr<WarehouseSelector>(); });
    WindowController window(Application::instance(), 33);
    QObject mainWindow;
    WarehouseArea area(nullptr, &window, &mainWindow);
    EXPECT_EQ(area.view()->selector(), nullptr);
    auto group = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Inks"));
    window.colorObjectContextModel()->setContentsFactory(ContextContentsFactoryPtr(new FixedContents({group})));
    EXPECT_EQ(tabTexts(area.view()->tabBar()), QStringList({"Inks"}));
    // With no selector to ask, both calls must do nothing and leave the tab name as it is.
    area.view()->rememberSection();
    area.view()->rememberSelection();
    EXPECT_EQ(area.view()->currentTabText(), "Inks");
    // No fixture cleans up after this test, so it puts the default factory back itself; otherwise
    // later areas would be built without a selector.
    setWarehouseSelectorFactory(WarehouseSelectorFactory());
}
