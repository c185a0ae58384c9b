/*
 * Checks how unfinished profile and refine tasks of a press configuration are found, confirmed,
 * removed and shown on actions, together with helpers for configurations and the dummy
 * spectrophotometer. The removal tests store a record, let a MessageBoxAnswerer answer the
 * question, and then look at the return value, the stored task and the cancel order file. The
 * session key ties a record to its waiting inline session. Removal returns 0 when it went through
 * and 1 when it was declined.
 */
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ActionLock.h"
#include "View/LengthUnit.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

class UnfinishedTaskTest : public SessionTest
{
protected:
    // The key decides both session fields: an empty one stores a task without inline measurement.
    // The record's ids must name the same configuration that is passed to the store.
    boost::shared_ptr<IncompleteProfileRecord> storeProfileTask(int cms, const std::string& sessionKey)
    {
        auto record = boost::make_shared<IncompleteProfileRecord>(-1, 0, Keywords::DateTime(2026, 5, 6, 3600));
        record->digitalPressId = "WS-1";
        record->cmsId = cms;
        record->usingInlineSpectro = !sessionKey.empty();
        record->inlineSessionId = sessionKey;
        incompleteWorkModel()->storeIncompleteProfileRecord(configuration("WS-1", cms), record, {});
        return record;
    }
    // The key is used only for the automatic record. The visual one drops it, so a test can have a
    // waiting session that its task does not refer to.
    boost::shared_ptr<RefineSpotColorsRecord> storeRefineTask(int cms, bool automatic, const std::string& key)
    {
        boost::shared_ptr<RefineSpotColorsRecord> record;
        if (automatic) {
            auto a = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
            a->UseInlineSpectro = true;
            a->InlineSessionId = key;
            record = a;
        } else {
            record = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        }
        record->DigitalPressId = "WS-1";
        record->CmsId = cms;
        incompleteWorkModel()->storeRefineSpotColorsRecord(configuration("WS-1", cms), record);
        return record;
    }
    // A cancel order is recognised by its file, named after the session key in the json folder;
    // the contents are not read.
    bool cancelOrderSent(const PressInlineMeasurementSessionPtr& session) const
    {
        return fs::exists(fs::path(m_hot) / "json" / (session->sessionKey() + ".terminate.xml"));
    }
};

// The type number tells which task was found: 0 for the refine task of configuration 1, 4 for the
// profile task of configuration 2. Configuration 3 has no task and gives null, as does a null
// configuration.
TEST_F(UnfinishedTaskTest, FindsTheProfileTaskBeforeTheRefineTask)
{
    EXPECT_FALSE(unfinishedTaskOfConfiguration(configuration("WS-1", 1)));
    EXPECT_FALSE(unfinishedTaskOfConfiguration(nullptr));
    storeRefineTask(1, false, "");
    ASSERT_TRUE(unfinishedTaskOfConfiguration(configuration("WS-1", 1)));
    EXPECT_EQ(unfinishedTaskOfConfiguration(configuration("WS-1", 1))->type(), 0);
    storeProfileTask(2, "");
    EXPECT_EQ(unfinishedTaskOfConfiguration(configuration("WS-1", 2))->type(), 4);
    EXPECT_FALSE(unfinishedTaskOfConfiguration(configuration("WS-1", 3)));
}

// In "ask, declined" the answer No gives result 1, keeps the task and sends nothing; "ask,
// accepted" gives 0, removes the task and writes the order. A blocked session is different: the
// task goes without a question and without an order, even in the mode that confirms.
TEST_F(UnfinishedTaskTest, RemovalAsksSendsTheCancelOrderAndRemovesByMode)
{
    // clang-format off
    const struct {
        const char* name; int mode; QMessageBox::StandardButton answer; bool blocked;
        int result; bool kept; bool cancelOrder; int boxes; bool cancelParagraph;
    } cases[] = {
        {"ask, declined",       AskFirst,                  QMessageBox::No,  false, 1, true,  false, 1, true},
        {"ask, accepted",       AskFirst,                  QMessageBox::Yes, false, 0, false, true,  1, true},
        {"no question",         NoQuestion,                QMessageBox::Yes, false, 0, false, true,  0, false},
        {"confirm, declined",   ConfirmRunningMeasurement, QMessageBox::No,  false, 1, true,  false, 1, true},
        {"confirm, accepted",   ConfirmRunningMeasurement, QMessageBox::Yes, false, 0, false, true,  1, true},
        {"blocked session",     ConfirmRunningMeasurement, QMessageBox::Yes, true,  0, false, false, 0, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto session = waitingSession(1);
        storeProfileTask(1, session->sessionKey());
        // Holding the block during the call is what makes the session count as blocked. It is
        // released below before the session is removed.
        InlineMeasurementSessionBlockPtr block = c.blocked ? session->block() : nullptr;
        MessageBoxAnswerer answerer(c.answer);
        EXPECT_EQ(removeUnfinishedTask(nullptr, configuration("WS-1", 1), c.mode), c.result) << c.name;
        EXPECT_EQ(bool(unfinishedTaskOfConfiguration(configuration("WS-1", 1))), c.kept) << c.name;
        EXPECT_EQ(cancelOrderSent(session), c.cancelOrder) << c.name;
        ASSERT_EQ(answerer.texts().size(), c.boxes) << c.name;
        if (c.boxes)
            EXPECT_EQ(answerer.texts().front().contains("A CANCEL ORDER WILL BE SENT TO THE DFE."), c.cancelParagraph)
                << c.name;
        block.reset();
        // The declined cases leave their task stored, and it would still be there when the next
        // case starts.
        incompleteWorkModel()->removeIncompleteProfileRecord(configuration("WS-1", 1));
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

// A true return value means that the removal may go on. With the answer No, state 0 gives true
// because nothing is asked, while state 1 asks once and gives false.
TEST_F(UnfinishedTaskTest, TheConfirmationTellsTheSessionStateAndIsSkippedWhenThereIsNone)
{
    auto record = storeProfileTask(1, "");
    // clang-format off
    const struct { int state; const char* status; bool asks; } cases[] = {
        {0, nullptr,                                        false},
        {1, "WAITING FOR MEASUREMENTS FROM THE PRESS.",     true},
        {2, "RECEIVED MEASUREMENTS FROM THE PRESS.",        true},
        {3, "MEASUREMENT ON THE PRESS RETURNED AN ERROR: Jam", true},
        {4, "MEASUREMENT WAS CANCELLED ON THE PRESS.",      true},
        {5, nullptr,                                        false},
        {6, nullptr,                                        false},
    };
    // clang-format on
    auto session = inlineMeasurementSessionSignal().makeSession(configuration("WS-1", 1), "7");
    // The message is set for all states, but the expected status quotes it only in state 3.
    session->model()->setMessage("Jam");
    for (const auto& c : cases) {
        session->model()->setState(c.state);
        MessageBoxAnswerer answerer(QMessageBox::No);
        EXPECT_EQ(confirmInlineSessionRemoval(nullptr, session, record), !c.asks) << c.state;
        ASSERT_EQ(answerer.texts().size(), c.asks ? 1 : 0) << c.state;
        // States without a question have no text and a null status, so the checks below must be
        // skipped.
        if (!c.asks)
            continue;
        const QString text = answerer.texts().front();
        EXPECT_TRUE(text.startsWith("THE UNFINISHED MEASURE PROFILE TASK, SAVED ON ")) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" THE CURRENT STATE OF THE INLINE MEASUREMENT IS: ") + c.status))
            << text.toStdString();
        EXPECT_EQ(text.contains("A CANCEL ORDER"), c.state == 1);
        EXPECT_TRUE(text.endsWith("DO YOU WANT TO CONTINUE?"));
    }
}

// A waiting session exists in both passes, but only the automatic record carries its key. The
// visual task is removed after the same question, without the cancel paragraph and without an
// order file.
TEST_F(UnfinishedTaskTest, OnlyAnAutomaticRefineTaskHasASessionToCancel)
{
    for (bool automatic : {false, true}) {
        auto session = waitingSession(2);
        storeRefineTask(2, automatic, session->sessionKey());
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        EXPECT_EQ(removeUnfinishedRefineSession(nullptr, configuration("WS-1", 2), AskFirst), 0);
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_TRUE(answerer.texts().front().startsWith(
            "THIS WILL DELETE THE REFINE SPOT COLORS SESSION YOU HAVE SAVED FOR THIS CONFIGURATION."));
        EXPECT_EQ(answerer.texts().front().contains("A CANCEL ORDER"), automatic);
        EXPECT_EQ(cancelOrderSent(session), automatic);
        EXPECT_FALSE(unfinishedTaskOfConfiguration(configuration("WS-1", 2)));
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

TEST_F(UnfinishedTaskTest, CancelledSessionsAreKnownByTheirRecord)
{
    auto session = waitingSession();
    EXPECT_FALSE(isCancelledInlineSession(session->sessionKey()));
    // Closing is what turns the key into a cancelled one; an empty or unknown key counts as not
    // cancelled.
    session->close();
    EXPECT_TRUE(isCancelledInlineSession(session->sessionKey()));
    EXPECT_FALSE(isCancelledInlineSession(""));
    EXPECT_FALSE(isCancelledInlineSession("424242"));
}

TEST_F(UnfinishedTaskTest, ActionsShowTheTaskWithABadgeAndATipLine)
{
    QAction action("SET PROFILE...");
    action.setToolTip("Profile");
    {
        auto lock = ActionLock::acquire(&action);
        showUnfinishedProfileOnAction(lock.get(), configuration("WS-1", 1));
        EXPECT_EQ(action.toolTip(), "Profile") << "no task, no change";
    }
    storeProfileTask(1, "");
    {
        // A second lock is taken because the first ended with its block. The added tip line and
        // the badge last only as long as this one.
        auto lock = ActionLock::acquire(&action);
        showUnfinishedProfileOnAction(lock.get(), configuration("WS-1", 1));
        EXPECT_EQ(action.toolTip(), "Profile\nUNFINISHED PROFILE.");
        EXPECT_FALSE(action.icon().isNull());
        showUnfinishedRefineTaskOnAction(nullptr, configuration("WS-1", 1));
    }
    EXPECT_EQ(action.toolTip(), "Profile") << "the lock gives back what was there";
}

TEST(UnfinishedTaskIcon, TheBadgeSitsInTheTopRightCornerAtEveryScale)
{
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap tool(int(32 * ratio), int(32 * ratio));
        tool.setDevicePixelRatio(ratio);
        tool.fill(Qt::white);
        QPixmap badge(int(12 * ratio), int(12 * ratio));
        badge.fill(Qt::red);
        const QIcon icon = composeUnfinishedTaskIcon(tool, badge);
        const QImage image = icon.pixmap(QSize(32, 32), ratio).toImage();
        ASSERT_EQ(image.width(), int(32 * ratio)) << ratio;
        // At ratio 2 the image is 64 pixels wide and the badge 24: pixel (63, 0) is red, while
        // (39, 0) just left of the badge and (63, 24) just below it are white. At ratio 1 the same
        // points are (31, 0), (19, 0) and (31, 12).
        EXPECT_EQ(image.pixelColor(image.width() - 1, 0), QColor(Qt::red)) << ratio;
        EXPECT_EQ(image.pixelColor(int(image.width() - 12 * ratio) - 1, 0), QColor(Qt::white)) << ratio;
        EXPECT_EQ(image.pixelColor(image.width() - 1, int(12 * ratio)), QColor(Qt::white)) << ratio;
    }
}

TEST_F(UnfinishedTaskTest, ConfigurationHelpersTellDimensionsSetUpAndInkLimits)
{
    const QString dimensions = formatPrintDimensions({330.0, 480.0});
    EXPECT_TRUE(dimensions.contains(" X ")) << dimensions.toStdString();
    EXPECT_EQ(dimensions.count(displayUnitShortName(false)), 1) << "the unit once, after the height";
    EXPECT_EQ(configurationSetUpText(configuration("WS-1", 1)), "NOT SET UP YET") << "no profile, no set-up";
    EXPECT_TRUE(lastProfileUpdateText(configuration("WS-1", 1)).isEmpty());
    EXPECT_TRUE(anyPressSupportsInkLimitation());

    const auto limited = configuration("WS-1", 2);
    ASSERT_EQ(limited->inkLimitationName(), "Limit 300");
    {
        // The block ends the No answerer before the Yes one below is created, so that only one is
        // active at a time.
        MessageBoxAnswerer answerer(QMessageBox::No);
        removeInkLimitationFromConfiguration(nullptr, limited);
        EXPECT_EQ(limited->inkLimitationName(), "Limit 300");
    }
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    removeInkLimitationFromConfiguration(nullptr, limited);
    EXPECT_TRUE(limited->inkLimitationName().empty());
}

TEST_F(UnfinishedTaskTest, SimulationIsOfferedOnlyWithTheDummySpectrophotometer)
{
    SpectroPreferences* preferences = SpectroPreferences::instance();
    // The preferences object outlives this test, so the old value is put back at the end. The
    // checks in between use EXPECT, since a failing ASSERT would return before that.
    const bool before = preferences->useDummySpectro();
    preferences->setUseDummySpectro(false);
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        // The answerer would say Yes, so false together with no text shows that the question was
        // not put.
        EXPECT_FALSE(askSimulateInlineSpectro(nullptr));
        EXPECT_TRUE(answerer.texts().isEmpty());
    }
    preferences->setUseDummySpectro(true);
    for (auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        MessageBoxAnswerer answerer(answer);
        EXPECT_EQ(askSimulateInlineSpectro(nullptr), answer == QMessageBox::Yes);
        EXPECT_EQ(answerer.texts().size(), 1);
    }
    preferences->setUseDummySpectro(before);
}

} // namespace
