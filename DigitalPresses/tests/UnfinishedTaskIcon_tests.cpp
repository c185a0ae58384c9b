#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/UnfinishedTaskIcon.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "View/ColorObjectItem.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

TEST(InlineSessionIcon, StateAndTextFollowTheSession)
{
    auto model = makeInlineMeasurementSession("1");
    model->setMessage("Jam");
    // clang-format off
    const struct { int state; int icon; const char* text; } cases[] = {
        {0, 4, "WAITING FOR MEASUREMENTS FROM THE PRESS."},
        {1, 4, "WAITING FOR MEASUREMENTS FROM THE PRESS."},
        {2, 1, "RECEIVED MEASUREMENTS FROM THE PRESS."},
        {3, 3, "MEASUREMENT ON THE PRESS RETURNED AN ERROR: Jam"},
        {4, 3, "MEASUREMENT WAS CANCELLED ON THE PRESS."},
        {5, 1, "USER CANCELLED."},
        {6, 3, "AN ERROR OCCURED:Jam"},
    };
    // clang-format on
    for (const auto& c : cases) {
        model->setState(c.state);
        EXPECT_EQ(inlineSessionIconState("1", model), c.icon) << c.state;
        EXPECT_EQ(inlineSessionStatusText("1", model), c.text) << c.state;
    }
    EXPECT_EQ(inlineSessionIconState("", nullptr), 1);
    EXPECT_TRUE(inlineSessionStatusText("", nullptr).isEmpty());
}

class TaskIconTest : public SessionTest
{
protected:
    // Version 1 is the one this program resumes.
    void storeProfile(int version, const std::string& key, bool inlineMeasured)
    {
        auto record = boost::make_shared<IncompleteProfileRecord>(-1, version, Keywords::DateTime(2026, 5, 6, 3600));
        record->digitalPressId = "WS-1";
        record->cmsId = 1;
        record->usingInlineSpectro = inlineMeasured;
        record->inlineSessionId = key;
        incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", 1), record, {});
    }
};

TEST_F(TaskIconTest, TheTaskAndItsSessionGiveStateAndToolTip)
{
    const auto c = configuration("WS-1", 1);
    EXPECT_EQ(unfinishedTaskIconState(c), 0);
    EXPECT_TRUE(unfinishedTaskToolTip(c, true).isEmpty());

    storeProfile(1, "", false);
    EXPECT_EQ(unfinishedTaskIconState(c), 1);
    EXPECT_FALSE(unfinishedTaskToolTip(c, true).contains('\n' + QString("WAITING")));
    const QString withTitle = unfinishedTaskToolTip(c, true);
    EXPECT_TRUE(withTitle.startsWith("UNFINISHED MEASURE PROFILE TASK.\nSAVED ON ")) << withTitle.toStdString();
    EXPECT_EQ(withTitle.count('\n'), 1) << "no detail line";
    EXPECT_TRUE(unfinishedTaskToolTip(c, false).startsWith("SAVED ON "));

    // A session whose model is gone: cancelled by the user, or lost.
    storeProfile(1, "777", true);
    EXPECT_EQ(unfinishedTaskIconState(c), 3);
    EXPECT_TRUE(unfinishedTaskToolTip(c, true).endsWith("\nCOULD NOT RESUME INLINE MEASUREMENT SESSION."));
    auto cancelled = makeInlineSessionRecord("777", c, true);
    incompleteWorkModel()->storeInlineMeasurementSessionRecord("777", cancelled);
    EXPECT_EQ(unfinishedTaskIconState(c), 1);
    EXPECT_EQ(unfinishedTaskStatusDetail(c), "USER CANCELLED.");

    // A waiting session turns the icon.
    auto session = waitingSession(1);
    storeProfile(1, session->sessionKey(), true);
    EXPECT_EQ(unfinishedTaskIconState(c), 4);
    EXPECT_EQ(unfinishedTaskStatusDetail(c), "WAITING FOR MEASUREMENTS FROM THE PRESS.");

    // A task this version cannot resume, whatever its session says.
    storeProfile(0, session->sessionKey(), true);
    EXPECT_EQ(unfinishedTaskIconState(c), 2);
    EXPECT_EQ(unfinishedTaskStatusDetail(c),
              "THIS VERSION OF THE SOFTWARE DOES NOT SUPPORT RESUMING THE UNFINISHED TASK.");
}

TEST_F(TaskIconTest, TheWidgetAsksAgainAtEveryPaintAndHover)
{
    DigitalPressUnfinishedTaskIconWidget widget(nullptr, false);
    EXPECT_EQ(widget.state(), 0);
    widget.setConfiguration(configuration("WS-1", 1));
    storeProfile(1, "", false);
    EXPECT_EQ(widget.state(), 1);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(&widget, &help);
    EXPECT_TRUE(widget.toolTip().startsWith("SAVED ON ")) << widget.toolTip().toStdString();
}

TEST_F(TaskIconTest, TheColumnTellsTheTaskAndSortsRefineTasksLast)
{
    QStandardItemModel rows;
    for (int cms : {1, 2}) {
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(makeColorObjectItem(configuration("WS-1", cms))), ColorObjectItemRole);
        rows.appendRow(item);
    }
    auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    refine->DigitalPressId = "WS-1";
    refine->CmsId = 2;
    incompleteWorkModel()->storeRefineSpotColorsRecord(configuration("WS-1", 2), refine);
    DigitalPressUnfinishedTasksColumnDelegate column;
    EXPECT_EQ(column.width(), 24);
    EXPECT_TRUE(column.defaultData(rows.index(0, 0), Qt::ToolTipRole).toString().isEmpty());
    EXPECT_TRUE(column.defaultData(rows.index(1, 0), Qt::ToolTipRole)
                    .toString()
                    .startsWith("UNFINISHED REFINE SPOT COLORS TASK.\nSAVED ON "));
    EXPECT_FALSE(column.defaultData(rows.index(1, 0), Qt::DisplayRole).isValid());
    EXPECT_EQ(column.compare(rows.index(0, 0), rows.index(1, 0)), 1);
    EXPECT_EQ(column.compare(rows.index(1, 0), rows.index(0, 0)), 0);
}

} // namespace
