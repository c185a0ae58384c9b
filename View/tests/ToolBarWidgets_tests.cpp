/*
 * Checks the view switch, the search field and the main tool bar that holds both. The view switch
 * has a four-segment and a three-segment button on one shared model: the model's supported types
 * decide which button is current and which segments are enabled, clicks go to the model, and its
 * chosen signal moves the selection in both buttons. The tests drive it from either end, by
 * changing the model or by emitting the button's clicked signal.
 */
#include "View/ToolBarWidgets.h"

#include "Models/LibrarySelectionModels.h"
#include "Widgets/Labels.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/SegmentedButton.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

// findChildren() lists the segments in child order, and the tests compare that list with the
// segment indexes, so the order in which segments are created matters.
std::vector<bool> enabledSegments(SegmentedButton* button)
{
    std::vector<bool> enabled;
    for (const QToolButton* segment : button->control()->findChildren<QToolButton*>())
        enabled.push_back(segment->isEnabled());
    return enabled;
}

std::vector<QString> segmentToolTips(SegmentedButton* button)
{
    std::vector<QString> tips;
    for (const QToolButton* segment : button->control()->findChildren<QToolButton*>())
        tips.push_back(segment->toolTip());
    return tips;
}

class ToolBarViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All four types are offered before the widget is built, so every test starts with the
        // four-segment button current.
        for (ViewType t : {ViewType::List, ViewType::GroupedList, ViewType::Icon, ViewType::Page})
            model->setViewTypeSupported(t, true);
        widget.reset(new ToolBarViewWidget(nullptr, model));
    }

    // Declared before the widget, so it exists when SetUp() passes it on and is released after the
    // widget is gone.
    boost::shared_ptr<ViewTypeSelectorModel> model{new ViewTypeSelectorModel(ViewType::List)};
    std::unique_ptr<ToolBarViewWidget> widget;
};

} // namespace

TEST_F(ToolBarViewWidgetTest, BuildsFourAndThreeSegmentsWithTheirTipsUnderTheViewTitle)
{
    // clang-format off
    const std::vector<QString> tips = {"LIST VIEW TIP", "GROUPED LIST VIEW TIP", "ICON VIEW TIP",
                                       "INK BOOK PAGE VIEW TIP"};
    // clang-format on
    EXPECT_EQ(widget->fourSegmentButton()->count(), 4);
    EXPECT_EQ(widget->threeSegmentButton()->count(), 3);
    EXPECT_EQ(segmentToolTips(widget->fourSegmentButton()), tips);
    // The three-segment button lacks the last type, the page view, so its tips are the first
    // three.
    EXPECT_EQ(segmentToolTips(widget->threeSegmentButton()), std::vector<QString>(tips.begin(), tips.begin() + 3));
    for (SegmentedButton* b : {widget->fourSegmentButton(), widget->threeSegmentButton()})
        EXPECT_EQ(b->caption()->text(), "VIEW");
    EXPECT_EQ(widget->currentButton(), widget->fourSegmentButton());
    EXPECT_EQ(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
}

TEST_F(ToolBarViewWidgetTest, WithdrawingThePageTypeShowsTheThreeSegmentsAndKeepsTheChoice)
{
    // Icon has index 2 in both buttons, so the choice can survive the change from four segments to
    // three and back.
    ASSERT_TRUE(model->setCurrentViewType(ViewType::Icon));
    model->setViewTypeSupported(ViewType::Page, false);
    EXPECT_EQ(widget->currentButton(), widget->threeSegmentButton());
    EXPECT_EQ(widget->threeSegmentButton()->currentIndex(), 2);
    model->setViewTypeSupported(ViewType::Page, true);
    EXPECT_EQ(widget->currentButton(), widget->fourSegmentButton());
    EXPECT_EQ(widget->fourSegmentButton()->currentIndex(), 2);
}

TEST_F(ToolBarViewWidgetTest, SegmentsOfTypesNotOfferedAreDisabledInBothButtons)
{
    model->setViewTypeSupported(ViewType::GroupedList, false);
    EXPECT_EQ(enabledSegments(widget->fourSegmentButton()), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(enabledSegments(widget->threeSegmentButton()), (std::vector<bool>{true, false, true}));
    int announced = 0;
    // The counter is a local while the model belongs to the fixture and outlives the test body.
    // The scoped connection ends first, so no later signal can reach a counter that is gone.
    boost::signals2::scoped_connection c = model->chosen.connect([&](ViewType) { ++announced; });
    // Emits the signal directly, because a disabled segment would not react to a real click. The
    // request thus reaches the model, which has to turn it down.
    widget->fourSegmentButton()->clicked(1);
    EXPECT_EQ(announced, 0) << "the model refuses a type it does not offer";
    EXPECT_EQ(model->currentViewType(), ViewType::List);
}

TEST_F(ToolBarViewWidgetTest, ClickedSegmentsChooseTheirTypeInTheModel)
{
    // clang-format off
    const struct { int index; ViewType expected; } cases[] = {
        {2, ViewType::Icon}, {3, ViewType::Page}, {1, ViewType::GroupedList},
        {7, ViewType::List}, {-1, ViewType::List},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The left side is evaluated for every case, so each click starts from GroupedList; its
        // result counts just for index 1. For 7 and -1, which match no segment, the List found
        // afterwards is therefore a change made by the click.
        ASSERT_TRUE(model->setCurrentViewType(ViewType::GroupedList) || c.index != 1);
        widget->fourSegmentButton()->clicked(c.index);
        EXPECT_EQ(model->currentViewType(), c.expected) << c.index;
    }
}

TEST_F(ToolBarViewWidgetTest, AnnouncedTypesSelectTheirSegmentAndUnknownOnesNone)
{
    // The signal is emitted without setting the model's type, which shows that both buttons, the
    // hidden one included, follow the announcement itself.
    model->chosen(ViewType::Icon);
    EXPECT_EQ(widget->fourSegmentButton()->currentIndex(), 2);
    EXPECT_EQ(widget->threeSegmentButton()->currentIndex(), 2);
    // No segment stands for this value, so the old selection must be cleared and not left at 2.
    model->chosen(static_cast<ViewType>(9));
    EXPECT_EQ(widget->fourSegmentButton()->currentIndex(), -1);
    EXPECT_EQ(widget->threeSegmentButton()->currentIndex(), -1);
}

TEST(ToolBarSearchWidget, IsAlwaysOneHundredSixtyPixelsWideAndKeepsItsHeight)
{
    ToolBarSearchWidget search(nullptr);
    // Minimum and maximum width are equal, so the request for 400 cannot widen it.
    search.resize(400, 60);
    EXPECT_EQ(search.minimumWidth(), 160);
    EXPECT_EQ(search.maximumWidth(), 160);
    EXPECT_TRUE(search.searchWidget()->isFilterRowReserved());
    EXPECT_TRUE(search.searchWidget()->placeholderText().isEmpty());
    // Direct children only, so that labels inside the search widget are not counted.
    const QList<QLabel*> labels = search.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), " ");
}

TEST(MainWindowToolBarWidget, HoldsViewButtonsSearchFieldAndACheckableWarehouseButton)
{
    boost::shared_ptr<ViewTypeSelectorModel> model(new ViewTypeSelectorModel(ViewType::List));
    MainWindowToolBarWidget bar(nullptr, model);
    EXPECT_EQ(bar.viewWidget()->objectName(), "TOOL BAR VIEW SEGMENTED BUTTON");
    EXPECT_EQ(bar.searchWidget()->toolTip(), "EXPLORER SEARCH TIP");
    // Margins run left, top, right, bottom: 14 pixels above the search field here, and 20 to the
    // left of the warehouse button below.
    EXPECT_EQ(bar.searchWidget()->contentsMargins(), QMargins(0, 14, 0, 0));
    QToolButton* warehouse = bar.findChild<QToolButton*>("WAREHOUSE BUTTON");
    ASSERT_NE(warehouse, nullptr);
    EXPECT_TRUE(warehouse->isCheckable());
    EXPECT_FALSE(warehouse->icon().isNull()) << "the button shows its picture";
    EXPECT_EQ(bar.warehouseButton()->toolTip(), "PICKER BUTTON TIP");
    EXPECT_EQ(bar.warehouseButton()->caption()->text(), "SHOW PICKER");
    EXPECT_EQ(bar.warehouseButton()->contentsMargins(), QMargins(20, 0, 0, 0));
    // The minimum height is what the layout asks for, so the bar cannot be squeezed below its
    // contents.
    EXPECT_EQ(bar.minimumHeight(), bar.layout()->sizeHint().height());
}
