/*
 * Checks the body of the main window: the navigator, the context area and the warehouse, the
 * splitters between them, the search field and the selected-object area. Each test gets a fresh
 * window and finds its MainWidget among the main window's children. Controller calls, clicks,
 * typed keys and splitter moves go in, and the tests read back visibility, widths, models and
 * views. Tests that measure sizes show the window and run events first, since layouts settle only
 * then; the others can leave it hidden.
 */
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "Controller/LibraryController.h"
#include "Controller/MainWidget.h"
#include "Controller/NavigatorArea.h"
#include "Controller/WarehouseArea.h"
#include "Controller/WindowController.h"
#include "Models/ContextContents.h"
#include "Models/LibrarySelectionModels.h"
#include "View/MainWindow.h"
#include "View/SelectedColorObjectViews.h"
#include "View/ToolBarWidgets.h"
#include "View/tests/TestColorObjectModel.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchWidget.h"
#include "WindowTestSupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindowBodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = Application::instance()->createWindow();
        main = window->mainWindow();
        body = main->findChild<MainWidget*>();
        ASSERT_NE(body, nullptr);
    }
    void TearDown() override { closeAllMainWindowsAndSettle(); }
    // The height stays at 700 so that only the width varies, and running events lets the splitters
    // share it out before a test reads sizes.
    void showAt(int width)
    {
        main->resize(width, 700);
        main->show();
        QApplication::processEvents();
    }

    WindowController* window = nullptr;
    MainWindow* main = nullptr;
    MainWidget* body = nullptr;
};

// Offers contents without entries: having a factory at all is what makes the warehouse available,
// even though populate() adds nothing.
class EmptyContents : public ContextContentsFactory
{
protected:
    void populate() override {}
};

} // namespace

TEST_F(MainWindowBodyTest, TheBodyFillsTheAreaProvidersAndStartsWithoutTheWarehouse)
{
    EXPECT_EQ(main->centralWidget(), body);
    EXPECT_EQ(window->navigatorAreaProvider(), body->navigatorArea());
    EXPECT_EQ(window->contextAreaProvider(), body->contextArea());
    EXPECT_EQ(window->warehouseAreaProvider(), body->warehouseArea());
    EXPECT_EQ(window->selectedObjectAreaProvider(), body->navigatorArea()->selectedObjectArea());
    // The window is never shown in this test, so isVisible() would be false for every area;
    // isVisibleTo(main) tells whether the area would appear along with the window.
    EXPECT_FALSE(body->warehouseArea()->isVisibleTo(main));
    EXPECT_FALSE(body->warehouseLine()->isVisibleTo(main));
    EXPECT_TRUE(body->navigatorArea()->isVisibleTo(main));
    EXPECT_TRUE(body->contextArea()->isVisibleTo(main));
    for (QSplitter* splitter : {static_cast<QSplitter*>(body->innerSplitter()), body->outerSplitter(),
                                static_cast<QSplitter*>(body->navigatorArea()->splitter())})
        for (int i = 0; i < splitter->count(); ++i)
            EXPECT_FALSE(splitter->isCollapsible(i)) << splitter->orientation() << " " << i;
    EXPECT_EQ(body->navigatorArea()->splitter()->lineWidth(), 0);
    EXPECT_EQ(body->navigatorArea()->splitter()->orientation(), Qt::Vertical);
}

TEST_F(MainWindowBodyTest, TheWarehouseComesInWithItsLineOnlyWhenWantedAndOffered)
{
    // The warehouse needs both the wish and a context that offers contents. The wish is set first,
    // so the area appears as soon as the factory arrives and goes again when it is cleared.
    window->setWarehouseVisible(true);
    EXPECT_FALSE(body->warehouseArea()->isVisibleTo(main)) << "the explorer offers no contents";
    ContextController* current = window->currentContext();
    current->setContextContentsFactory(boost::shared_ptr<ContextContentsFactory>(new EmptyContents));
    EXPECT_TRUE(body->warehouseArea()->isVisibleTo(main));
    EXPECT_TRUE(body->warehouseLine()->isVisibleTo(main));
    // The tool bar lays its widgets out only once shown: ask for the flag.
    EXPECT_FALSE(main->toolBarWidget()->warehouseButton()->isHidden());
    current->clearContextContentsFactory();
    EXPECT_FALSE(body->warehouseArea()->isVisibleTo(main));
    EXPECT_FALSE(body->warehouseLine()->isVisibleTo(main));
    EXPECT_TRUE(main->toolBarWidget()->warehouseButton()->isHidden()) << "nothing to pick from";
    // The wish outlasts the factory, so it is taken back separately.
    window->setWarehouseVisible(false);
}

TEST_F(MainWindowBodyTest, TheWarehouseButtonAsksForTheWarehouse)
{
    window->currentContext()->setContextContentsFactory(boost::shared_ptr<ContextContentsFactory>(new EmptyContents));
    QToolButton* button = main->findChild<QToolButton*>("WAREHOUSE BUTTON");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(window->isWarehouseWanted());
    EXPECT_TRUE(main->isWarehouseVisible());
    button->click();
    EXPECT_FALSE(window->isWarehouseWanted());
    EXPECT_FALSE(main->isWarehouseVisible());
    window->currentContext()->clearContextContentsFactory();
}

TEST_F(MainWindowBodyTest, TheNavigatorKeepsItsWidthAndTheContextAreaTakesTheRest)
{
    NavigatorArea* navigator = body->navigatorArea();
    EXPECT_EQ(navigator->minimumWidth(), 200);
    EXPECT_EQ(navigator->sizeHint().width(), 200);
    showAt(1024);
    const int navigatorWidth = navigator->width();
    const int contextWidth = body->contextArea()->width();
    EXPECT_GE(navigatorWidth, 200);
    showAt(1224);
    EXPECT_EQ(navigator->width(), navigatorWidth);
    // The window grew from 1024 to 1224, and all 200 extra pixels go to the context area.
    EXPECT_EQ(body->contextArea()->width(), contextWidth + 200);

    // 50 is below the navigator's minimum of 200, and as the splitter cannot collapse it, the
    // navigator stops at 200.
    body->innerSplitter()->setSizes({50, 2000});
    QApplication::processEvents();
    EXPECT_EQ(navigator->width(), 200) << "never narrower than its minimum";
    main->hide();
}

// A window lower than the section lists and the selected-object area
// together: the lists keep every row and scroll, rather than lose the last
// ones below the area.
TEST_F(MainWindowBodyTest, TheNavigatorScrollsWhenTheWindowIsTooLowForAllItsRows)
{
    NavigatorArea* navigator = body->navigatorArea();
    QWidget* lists = navigator->currentView();
    ASSERT_NE(lists, nullptr);
    // A selected-object view as tall as a press configuration's.
    window->selectedObjectArea()->setMinimumHeight(300);
    main->resize(1024, 640);
    main->show();
    QApplication::processEvents();
    const int needed = lists->minimumSizeHint().height();
    EXPECT_GE(lists->height(), needed) << "the lists are squeezed below their rows";
    QScrollArea* scroll = nullptr;
    // Climbs from the lists towards the navigator and stops at the nearest scroll area; reaching
    // the navigator first leaves scroll null.
    for (QWidget* w = lists->parentWidget(); w && w != navigator && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr) << "nothing scrolls the lists";
    ASSERT_LT(scroll->viewport()->height(), needed) << "the window is low enough to need scrolling";
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    // The bar must be able to reach the last row: with 500 pixels needed and a viewport of 340,
    // for example, its maximum has to be at least 160.
    EXPECT_GE(scroll->verticalScrollBar()->maximum(), needed - scroll->viewport()->height());
    // Tall enough, nothing scrolls.
    window->selectedObjectArea()->setMinimumHeight(0);
    main->resize(1024, 1000);
    QApplication::processEvents();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    main->hide();
}

TEST_F(MainWindowBodyTest, TheViewButtonsStartTenPixelsRightOfTheNavigator)
{
    showAt(1024);
    NavigatorArea* navigator = body->navigatorArea();
    EXPECT_EQ(main->toolBarStrut()->sizeHint().width(), navigator->width() + 10);
    body->innerSplitter()->setSizes({320, 700});
    QApplication::processEvents();
    EXPECT_EQ(navigator->width(), 320);
    // The strut follows the splitter: 320 for the navigator plus 10 gives 330.
    EXPECT_EQ(main->toolBarStrut()->sizeHint().width(), 330);
    main->hide();
}

TEST_F(MainWindowBodyTest, TheSearchFieldFeedsTheLibrarysSearchTermAndItsClearRequestEmptiesIt)
{
    const boost::shared_ptr<SearchTermModel> terms = window->libraryController()->searchTermModel();
    std::vector<std::string> texts;
    // Declared after texts, the connection is destroyed first, so the lambda never touches a
    // vector that is gone.
    boost::signals2::scoped_connection c =
        terms->textChanged.connect([&](const std::string& t) { texts.push_back(t); });
    // Typed, as the field reports only what the user edits.
    QLineEdit* edit = main->searchWidget()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // The UTF-8 text becomes four characters, each sent as a key press of its own. The key code is
    // 0 because the line edit inserts the event's text.
    for (const QChar ch : QString::fromUtf8("gr\xc3\xbcn")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &key);
    }
    // The field reports after its typing pause.
    ASSERT_TRUE(waitUntil([&] { return !texts.empty(); }, 60000));
    EXPECT_EQ(texts.back(), "gr\xc3\xbcn");
    // Raises the model's own signal, to which the search field answers by emptying itself.
    terms->changed();
    EXPECT_TRUE(main->searchWidget()->searchText().isEmpty());
}

TEST_F(MainWindowBodyTest, TheSelectedObjectAreaShowsTheSelectionInItsCurrentView)
{
    SelectedColorObjectArea* area = window->selectedObjectArea();
    const boost::shared_ptr<SelectedColorObjectModel> selection =
        window->libraryController()->selectedColorObjectModel();
    const auto one = makeNamedColorObject("one");
    const auto two = makeNamedColorObject("two");
    selection->setSelected(one);
    EXPECT_EQ(area->defaultView()->displayedObject(), one);
    selection->setSelected({});
    EXPECT_EQ(area->defaultView()->displayedObject(), nullptr);

    // A context's own view registers itself by being made in the area.
    auto* own = new DefaultSelectedColorObjectView(area, true);
    int contentsChanged = 0;
    boost::signals2::scoped_connection c = window->connectContentsChanged([&] { ++contentsChanged; });
    // An edit in a view made inside the area must reach the window's contents-changed signal, and
    // just once.
    own->edited();
    EXPECT_EQ(contentsChanged, 1);

    selection->setSelected(one);
    area->setCurrentView(own);
    // The selection now goes to own alone, so the default view still holds one from before the
    // switch.
    selection->setSelected(two);
    EXPECT_EQ(own->displayedObject(), two);
    EXPECT_EQ(area->defaultView()->displayedObject(), one) << "views not current keep what they showed";
    // Null does not leave the area without a view; it falls back on the default one.
    area->setCurrentView(nullptr);
    EXPECT_EQ(area->currentView(), area->defaultView());

    // Entering a context makes its view, or else the default one, current.
    ContextController* current = window->currentContext();
    current->setSelectedObjectView(own);
    // Setting the context's view is not enough by itself: the area takes it up when the context is
    // entered or, as here, refreshed.
    window->refreshActiveContext();
    EXPECT_EQ(area->currentView(), own);
    current->setSelectedObjectView(nullptr);
    window->refreshActiveContext();
    EXPECT_EQ(area->currentView(), area->defaultView());
}
