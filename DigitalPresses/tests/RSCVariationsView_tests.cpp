/*
 * Checks the view that puts mouse tools above a variations chart: which tools the bits in its
 * constructor bring, which mode a click chooses, and what Reset Zoom does. The tools work by
 * changing the interaction mode or the zoom of the ChartView inside, so the tests act on the
 * buttons and read the result from chartView(). Segment ids are bit values, while
 * onSegmentClicked() and buttonAt() take positions in the row.
 */
#include "DigitalPresses/RSCVariationsView.h"

#include "View/ChartView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PseudoSegmentedButton.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In these rows the zoom segments 4 and 8 and the reset button come only together with bit 2. So
// 0x5 keeps segment 1 alone, and 0x8 gives a tool row without any button.
TEST(VariationsView, ToolsFollowTheBitsAndTheFirstOneIsChosenWhenShown)
{
    // clang-format off
    const struct { int tools; std::vector<int> ids; std::vector<const char*> tips; bool reset; int shownMode; } cases[] = {
        {0x0, {}, {}, false, ChartView::PanMode /* untouched */},
        {0xE, {2, 4, 8}, {"PAN MODE", "ZOOM IN MODE", "ZOOM OUT MODE"}, true, ChartView::PanMode},
        {0xF, {1, 2, 4, 8}, {"SELECTION MODE", "PAN MODE", "ZOOM IN MODE", "ZOOM OUT MODE"}, true,
         ChartView::SelectionMode},
        {0x5, {1}, {"SELECTION MODE"}, false, ChartView::SelectionMode},
        {0x8, {}, {}, false, ChartView::PanMode},
    };
    // clang-format on
    for (const auto& c : cases) {
        VariationsView view(nullptr, c.tools);
        EXPECT_EQ(view.segmentIds(), c.ids) << c.tools;
        EXPECT_EQ(view.toolRow() != nullptr, c.tools != 0) << c.tools;
        EXPECT_EQ(view.resetZoomButton() != nullptr, c.reset) << c.tools;
        if (view.toolRow()) {
            ASSERT_EQ(view.toolRow()->buttonSet()->count(), int(c.tips.size())) << c.tools;
            for (std::size_t i = 0; i < c.tips.size(); ++i)
                EXPECT_EQ(view.toolRow()->buttonAt(int(i))->toolTip(), translateToQString(c.tips[i])) << c.tools;
        }
        if (view.resetZoomButton())
            EXPECT_EQ(view.resetZoomButton()->toolTip(), translateToQString("RESET ZOOM"));
        // The mode is set before the view is shown, so that a change on showing can be seen. For
        // 0xE it is Zoom Out, and showing has to bring it back to Pan, its first tool.
        view.chartView()->setInteractionMode(ChartView::PanMode);
        if (c.tools == 0xE)
            view.chartView()->setInteractionMode(ChartView::ZoomOutMode);
        view.show();
        EXPECT_EQ(view.chartView()->interactionMode(), c.shownMode) << c.tools;
    }
}

TEST(VariationsView, ResetZoomReachesTheChartOnlyWhileTheViewLives)
{
    // A QPointer turns null when its button is deleted, which lets the test see that the button
    // outlives the view.
    QPointer<QToolButton> reset;
    {
        VariationsView view(nullptr, 0xE);
        view.resize(300, 200);
        view.show();
        ChartView* chart = view.chartView();
        chart->beginPage();
        // A page with a size gives the view something to fit, and so a zoom factor to return to.
        chart->setupPage(1, 100.0, 50.0, 10.0, 10.0, nullptr);
        chart->endPage();
        chart->fitToScene();
        const double fitted = chart->zoomFactor();
        chart->zoomBy(4.0, QPointF());
        ASSERT_NE(chart->zoomFactor(), fitted);
        reset = view.resetZoomButton();
        ASSERT_NE(reset, nullptr);
        reset->click();
        EXPECT_DOUBLE_EQ(chart->zoomFactor(), fitted);
        // A button taken out of the view outlives it.
        reset->setParent(nullptr);
    }
    ASSERT_NE(reset, nullptr);
    reset->click(); // the view is gone: the click must reach nothing of it
    // Without a parent nothing else deletes the button, so the test has to.
    delete reset.data();
}

TEST(VariationsView, SegmentsPickTheirMouseModes)
{
    // Neighbouring rows have different modes, so from the second click on a button that did
    // nothing would be noticed.
    VariationsView view(nullptr, 0xF);
    // clang-format off
    const struct { int index; int mode; } cases[] = {
        {2, ChartView::ZoomInMode}, {3, ChartView::ZoomOutMode}, {1, ChartView::PanMode}, {0, ChartView::SelectionMode},
    };
    // clang-format on
    for (const auto& c : cases) {
        view.toolRow()->buttonAt(c.index)->click();
        EXPECT_EQ(view.chartView()->interactionMode(), c.mode) << c.index;
    }
}

TEST(VariationsView, AnUnknownSegmentIsReportedAndChangesNothing)
{
    VariationsView view(nullptr, 0xE);
    // Position 2 in the row of ids 2, 4 and 8 is Zoom Out. Position 3 below is one past the end.
    view.onSegmentClicked(2);
    ASSERT_EQ(view.chartView()->interactionMode(), ChartView::ZoomOutMode);
    QString title;
    QString text;
    // The message box blocks onSegmentClicked() until it is closed. The timer is therefore started
    // first; it fires inside the box's own event loop, reads the texts and accepts the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    view.onSegmentClicked(3);
    EXPECT_EQ(title, translateToQString("ERROR"));
    EXPECT_EQ(text, translateToQString("ERROR: UNRECOGNIZED SEGMENT ID: %1").arg(3));
    EXPECT_EQ(view.chartView()->interactionMode(), ChartView::ZoomOutMode);
}

} // namespace
