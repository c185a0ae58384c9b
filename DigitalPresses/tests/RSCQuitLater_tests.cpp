#include "DigitalPresses/RSCQuitLater.h"

#include "AppServices/tests/WriteFailures.h"

#include "DigitalPresses/DigitalPressRefineSpotColorsWizard.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QAbstractButton>
#include <QTimer>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

QString tr(const char* key) { return translateToQString(key); }

class RSCQuitLaterTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        m_wizard = std::make_unique<DigitalPressRefineSpotColorsWizard>(
            nullptr, configuration("WS-1", 1), findStrategyByName("Offset to Proof"), std::vector<InkModelPtr>{});
        m_wizard->setResult(-1);
    }
    void TearDown() override
    {
        m_wizard.reset();
        SessionTest::TearDown();
    }
    // A cycle spot colour whose current values are applied and whose new
    // values are proposed.
    void addSpotColor(const std::string& name, const std::vector<double>& applied, const std::vector<double>& proposed)
    {
        const auto data = m_wizard->wizardData();
        const auto ink = findInk("Spot", name);
        ASSERT_TRUE(ink);
        auto item = boost::make_shared<InkRefinementModel>(data.get(), ink, 0);
        item->solidModel()->setCurrentValues(ColorValues{applied, false});
        item->solidModel()->applyCurrentValues(RefineSolidModel::AutomaticCycleOption, ColorValues{});
        item->solidModel()->setCurrentValues(ColorValues{proposed, false});
        data->setInkData(ink, item);
        data->cycleSpotColors().push_back(ink);
    }
    boost::shared_ptr<RefineSpotColorsRecord> saved()
    {
        return incompleteWorkModel()->findRefineSpotColorsRecord(configuration("WS-1", 1));
    }

    // The configuration's tasks: its refine-spot-colours and profile records.
    std::vector<IncompleteWorkRecordPtr> tasksOf(int cms) const { return tasksOfConfiguration("WS-1", cms); }
    // An earlier automatic task of configuration 1 measured inline, whose
    // session is still waiting for the press; stored beside any other task.
    boost::shared_ptr<AutomaticRefineSpotColorsRecord> storeInlineTask(const PressInlineMeasurementSessionPtr& session)
    {
        auto record = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        record->DigitalPressId = "WS-1";
        record->CmsId = 1;
        record->UseInlineSpectro = true;
        record->InlineSessionId = session->sessionKey();
        storeBeside(record);
        return record;
    }
    static void storeBeside(const IncompleteWorkRecordPtr& record)
    {
        incompleteWorkModel()->replaceRecord(
            {}, record, [](const IncompleteWorkRecordPtr& r, const std::string& folder, const std::string& file) {
                if (const auto profile = boost::dynamic_pointer_cast<IncompleteProfileRecord>(r))
                    writeIncompleteProfileRecordFiles(r, folder, file, {});
                else
                    writeRefineSpotColorsRecordFiles(r, folder, file, {}, {});
            });
    }
    bool cancelOrderSent(const PressInlineMeasurementSessionPtr& session) const
    {
        return fs::exists(fs::path(m_hot) / "json" / (session->sessionKey() + ".terminate.xml"));
    }

    std::unique_ptr<DigitalPressRefineSpotColorsWizard> m_wizard;
};

// Every method's task keeps the cycle it was quit in and the run's spot
// colours outside that cycle, as entries of its own class with the values
// they stand at.
TEST_F(RSCQuitLaterTest, EachMethodsTaskKeepsItsCycleAndTheSpotColoursOutsideIt)
{
    // clang-format off
    const struct { int method; int type; } cases[] = {
        {Visual,        IncompleteWorkRecord::VisualRefineSpotColorsRecord},
        {MeasureSample, IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord},
        {Automatic,     IncompleteWorkRecord::AutomaticRefineSpotColorsRecord},
        {Manual,        IncompleteWorkRecord::ManualRefineSpotColorsRecord},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        m_wizard = std::make_unique<DigitalPressRefineSpotColorsWizard>(
            nullptr, configuration("WS-1", 1), findStrategyByName("Offset to Proof"), std::vector<InkModelPtr>{});
        m_wizard->setResult(-1);
        const auto data = m_wizard->wizardData();
        data->setInks({findInk("Spot", "Deep Red"), findInk("Spot", "Leaf")}, false, nullptr, nullptr, nullptr);
        data->setRefiningMethod(RefiningMethod(c.method));
        data->setCycle(2);
        data->setCurrentSpotColorIndex(0);
        addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
        addSpotColor("Leaf", {0.5, 0.0, 0.6, 0.0}, {0.5, 0.0, 0.6, 0.0});
        data->cycleSpotColors().pop_back();
        m_wizard->showQuitLaterButton(true, 0, QString());
        saveRefineTaskAndQuit(m_wizard.get());
        ASSERT_EQ(m_wizard->result(), int(QDialog::Rejected));
        const auto record = saved();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->type(), c.type);
        EXPECT_EQ(record->Cycle, 2);
        ASSERT_EQ(record->SpotColors.size(), 1u);
        EXPECT_EQ(record->SpotColors[0]->InkName, "Deep Red");
        ASSERT_EQ(record->OtherSpotColors.size(), 1u);
        const auto& other = *record->OtherSpotColors[0];
        EXPECT_EQ(other.type(), c.type);
        EXPECT_EQ(other.InkBookName, "Spot");
        EXPECT_EQ(other.InkName, "Leaf");
        ASSERT_EQ(other.InitialValues.size(), 4u);
        const std::vector<double> applied = {0.5, 0.0, 0.6, 0.0};
        for (std::size_t i = 0; i < applied.size(); ++i)
            EXPECT_NEAR(other.InitialValues[i], applied[i], 1e-6) << i;
    }
}

TEST_F(RSCQuitLaterTest, ManualTaskKeepsCurrentAndNewValuesWithoutStage)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Manual);
    data->setCurrentSpotColorIndex(0);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
    m_wizard->showQuitLaterButton(true, 4, QString());
    saveRefineTaskAndQuit(m_wizard.get());
    EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
    const auto record = boost::dynamic_pointer_cast<ManualRefineSpotColorsRecord>(saved());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StrategyName, "Offset to Proof");
    EXPECT_EQ(record->DigitalPressId, "WS-1");
    EXPECT_EQ(record->CmsId, 1);
    EXPECT_EQ(record->PageId, -1);
    EXPECT_EQ(record->CurrentSpotColorIndex, -1);
    EXPECT_FALSE(record->PrintPreferences);
    ASSERT_EQ(record->SpotColors.size(), 1u);
    const auto entry = boost::dynamic_pointer_cast<ManualRefineSpotColorRecord>(record->SpotColors[0]);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->InkBookName, "Spot");
    EXPECT_EQ(entry->InkName, "Deep Red");
    EXPECT_EQ(entry->InitialValues, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(entry->CurrentValues, (std::vector<double>{0.2, 0.2, 0.3, 0.4}));
}

TEST_F(RSCQuitLaterTest, MeasureSampleTaskSavesAdjustedValuesOnlyOnceMeasured)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(MeasureSample);
    data->setCurrentSpotColorIndex(1);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.3, 0.2, 0.3, 0.4});
    addSpotColor("Leaf", {0.5, 0.5, 0.5, 0.5}, {0.6, 0.5, 0.5, 0.5});
    data->inkData(findInk("Spot", "Leaf"))->solidModel()->setSampleLab(ColorValues{{50.0, 1.0, 2.0}, false});
    m_wizard->showQuitLaterButton(true, 2, QString());
    saveRefineTaskAndQuit(m_wizard.get());
    const auto record = boost::dynamic_pointer_cast<MeasureSampleRefineSpotColorsRecord>(saved());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->PageId, 2);
    EXPECT_EQ(record->CurrentSpotColorIndex, 1);
    ASSERT_EQ(record->SpotColors.size(), 2u);
    // clang-format off
    const struct { std::vector<double> adjusted; std::vector<double> lab; } expected[] = {
        {{}, {}},
        {{0.6, 0.5, 0.5, 0.5}, {50.0, 1.0, 2.0}},
    };
    // clang-format on
    for (std::size_t i = 0; i < 2; ++i) {
        const auto entry = boost::dynamic_pointer_cast<MeasureSampleRefineSpotColorRecord>(record->SpotColors[i]);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->AdjustedValues, expected[i].adjusted) << i;
        EXPECT_EQ(entry->MeasuredLabValues, expected[i].lab) << i;
    }
}

TEST_F(RSCQuitLaterTest, AutomaticTaskKeepsTheLiveSessionKeyButNotACancelledOne)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Automatic);
    data->setUseInlineSpectro(true);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4});
    data->spotColors() = {findInk("Spot", "Deep Red")};
    data->outOfGamutColors() = {findInk("Spot", "Deep Red")};
    for (const bool cancelled : {false, true}) {
        const auto session = waitingSession();
        if (cancelled)
            session->markCancelled();
        data->setInlineSession(session);
        m_wizard->setResult(-1);
        saveRefineTaskAndQuit(m_wizard.get());
        EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
        const auto record = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(saved());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->InlineSessionId, cancelled ? std::string() : session->sessionKey());
        EXPECT_TRUE(record->UseInlineSpectro);
        ASSERT_EQ(record->SpotColors.size(), 1u);
        EXPECT_EQ(boost::dynamic_pointer_cast<AutomaticRefineSpotColorRecord>(record->SpotColors[0])->Flags, 3);
        data->setInlineSession(nullptr);
        incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 1));
        inlineMeasurementSessionSignal().removeSession(session);
    }
}

// A resumed automatic task quit again names the instrument its current
// chart was laid out for: the quit task's one while that chart is the quit
// task's, the connected one for a chart made since or a record that names
// none the program knows.
TEST_F(RSCQuitLaterTest, AutomaticTaskNamesTheInstrumentItsChartIsLaidOutFor)
{
    const std::string strip = Measure::Meter::meterName(Measure::Meter::Strip);
    const std::string table = Measure::Meter::meterName(Measure::Meter::Table);
    Measure::Meter::instance()->setDummy(Measure::Meter::Table);
    Measure::Meter::instance()->reconnect(true);
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Automatic);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4});
    data->spotColors() = {findInk("Spot", "Deep Red")};
    // clang-format off
    const struct { const char* name; bool resumed; const char* recorded; const char* current; std::string saved; } cases[] = {
        {"the resumed chart",        true,  "STRIP SPECTROPHOTOMETER", "chart-2", strip},
        {"a chart made since",       true,  "STRIP SPECTROPHOTOMETER", "chart-3", table},
        {"an unknown instrument",    true,  "Mystery Meter",           "chart-2", table},
        {"a task never resumed",     false, "",                        "chart-2", table},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto resumed = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime());
        resumed->SpectroName = c.recorded;
        resumed->IterationChartIds = {"chart-1", "chart-2"};
        data->setResumeRecord(c.resumed ? resumed : nullptr);
        data->setIteration(1);
        data->setIterationChartId(0, "chart-1");
        data->setIterationChartId(1, c.current);
        m_wizard->setResult(-1);
        saveRefineTaskAndQuit(m_wizard.get());
        const auto record = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(saved());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->SpectroName, c.saved);
        EXPECT_EQ(record->IterationChartIds, (std::vector<std::string>{"chart-1", c.current}));
        incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 1));
    }
    data->setResumeRecord(nullptr);
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
}

// The unfinished-task folder takes no file: the user is told which folder
// and why the task was not saved, and the wizard stays open.
TEST_F(RSCQuitLaterTest, ATaskFolderThatTakesNoFileIsNamedWithTheReason)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Manual);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
    m_wizard->showQuitLaterButton(true, 4, QString());
    const fs::path tasks = m_dir / "tasks" / "w" / "iwr";
    fs::create_directories(tasks);
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    int error = 0;
    {
        const ReadOnlyFolder readOnly(tasks.string());
        error = readOnly.errorNumber;
        if (error == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        saveRefineTaskAndQuit(m_wizard.get());
    }
    ASSERT_EQ(answerer.texts().size(), 1);
    const QString told = answerer.texts()[0];
    EXPECT_TRUE(told.startsWith(tr("COULD NOT SAVE REFINE SPOT COLORS TASK.") + " THE FOLDER "
                                + QString::fromStdString(tasks.string()) + "/"))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QString(" CANNOT BE WRITTEN (") + std::strerror(error) + ").")) << told.toStdString();
    EXPECT_EQ(m_wizard->result(), -1);
    EXPECT_FALSE(saved());

    saveRefineTaskAndQuit(m_wizard.get());
    EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
    EXPECT_TRUE(saved());
}

// Whatever task the configuration had, a saved run leaves it exactly one:
// the new one, also as the store reads its folders afresh.
TEST_F(RSCQuitLaterTest, ASavedRunReplacesTheEarlierTasksWithExactlyOne)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Manual);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
    // clang-format off
    const struct { const char* name; bool refine; bool profile; } cases[] = {
        {"no earlier task",          false, false},
        {"an earlier refine task",   true,  false},
        {"an unfinished profile",    false, true},
        {"a profile and a refine task", true, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t earlier = 0;
        if (c.profile) {
            auto profile = boost::make_shared<IncompleteProfileRecord>(-1, 1, Keywords::DateTime(2026, 5, 6, 0));
            profile->digitalPressId = "WS-1";
            profile->cmsId = 1;
            storeBeside(profile);
            ++earlier;
        }
        if (c.refine) {
            auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
            refine->DigitalPressId = "WS-1";
            refine->CmsId = 1;
            storeBeside(refine);
            ++earlier;
        }
        ASSERT_EQ(tasksOf(1).size(), earlier);
        m_wizard->setResult(-1);
        saveRefineTaskAndQuit(m_wizard.get());
        EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
        const auto tasks = tasksOf(1);
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_TRUE(boost::dynamic_pointer_cast<ManualRefineSpotColorsRecord>(tasks[0]));
        // What the folders hold, read afresh.
        resetIncompleteWorkModel();
        ASSERT_TRUE(initIncompleteWorkModel((m_dir / "tasks").string(), nullptr));
        ASSERT_EQ(tasksOf(1).size(), 1u);
        EXPECT_TRUE(boost::dynamic_pointer_cast<ManualRefineSpotColorsRecord>(tasksOf(1)[0]));
        incompleteWorkModel()->removeRefineSpotColorsRecord(configuration("WS-1", 1));
    }
}

// The earlier task's press still measures: the user agrees that it goes,
// but the run cannot be saved. The earlier task and its measurement stay
// (no cancel order reaches the press); once the run is saved, the cancel
// order goes and the earlier task with it.
TEST_F(RSCQuitLaterTest, AFailedSaveSendsNoCancelOrderForTheEarlierTask)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Manual);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
    const auto session = waitingSession(1);
    const auto earlier = storeInlineTask(session);
    ASSERT_TRUE(earlier->isInlineSessionWaiting());
    m_wizard->showQuitLaterButton(true, 4, QString());
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    {
        const ReadOnlyFolder readOnly(fs::path(earlier->folder()).parent_path().string());
        if (readOnly.errorNumber == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        saveRefineTaskAndQuit(m_wizard.get());
    }
    // The question on the running measurement, then the failure.
    ASSERT_EQ(answerer.texts().size(), 2);
    EXPECT_TRUE(answerer.texts()[0].contains(tr("WAITING FOR MEASUREMENTS FROM THE PRESS.")));
    EXPECT_TRUE(answerer.texts()[1].startsWith(tr("COULD NOT SAVE REFINE SPOT COLORS TASK.")));
    EXPECT_EQ(m_wizard->result(), -1);
    EXPECT_EQ(saved(), earlier);
    EXPECT_FALSE(cancelOrderSent(session));
    EXPECT_EQ(inlineMeasurementSessionSignal().findSession(session->sessionKey()), session);
    EXPECT_TRUE(earlier->isInlineSessionWaiting());

    saveRefineTaskAndQuit(m_wizard.get());
    EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
    EXPECT_TRUE(cancelOrderSent(session));
    ASSERT_EQ(tasksOf(1).size(), 1u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ManualRefineSpotColorsRecord>(tasksOf(1)[0]));
}

// An inline cycle quit while its session is also the earlier task's (the
// task was resumed from it): a failed save keeps that task with its
// session and session record; a saved one replaces the task and keeps the
// session for the new task, without a cancel order.
TEST_F(RSCQuitLaterTest, AnInlineQuitThatCannotBeSavedKeepsTheTaskThatSharesItsSession)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Automatic);
    data->setUseInlineSpectro(true);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4});
    data->spotColors() = {findInk("Spot", "Deep Red")};
    const auto session = waitingSession(1);
    const std::string key = session->sessionKey();
    const auto earlier = storeInlineTask(session);
    data->setInlineSession(session);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    {
        const ReadOnlyFolder readOnly(fs::path(earlier->folder()).parent_path().string());
        if (readOnly.errorNumber == 0)
            GTEST_SKIP() << "no folder can be made read-only here";
        confirmQuitLaterInline(m_wizard.get());
    }
    ASSERT_EQ(answerer.texts().size(), 2);
    EXPECT_TRUE(answerer.texts()[1].startsWith(tr("COULD NOT SAVE REFINE SPOT COLORS TASK.")));
    EXPECT_EQ(m_wizard->result(), -1);
    EXPECT_EQ(saved(), earlier);
    EXPECT_EQ(inlineMeasurementSessionSignal().findSession(key), session);
    EXPECT_TRUE(incompleteWorkModel()->findInlineMeasurementSessionRecord(key, true));
    EXPECT_FALSE(cancelOrderSent(session));

    confirmQuitLaterInline(m_wizard.get());
    EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
    ASSERT_EQ(tasksOf(1).size(), 1u);
    const auto record = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(tasksOf(1)[0]);
    ASSERT_TRUE(record);
    EXPECT_NE(record, earlier);
    EXPECT_EQ(record->InlineSessionId, key);
    EXPECT_TRUE(incompleteWorkModel()->findInlineMeasurementSessionRecord(key, true));
    EXPECT_FALSE(cancelOrderSent(session));
    data->setInlineSession(nullptr);
}

TEST_F(RSCQuitLaterTest, PlainQuestionSavesOnlyOnSaveAndQuit)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Manual);
    addSpotColor("Deep Red", {0.1, 0.2, 0.3, 0.4}, {0.2, 0.2, 0.3, 0.4});
    // Clicks the button of that text in the open box, keeping its text.
    QString answer;
    QStringList texts;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == answer)
                return b->click();
    });
    timer.start(5);
    answer = tr("CANCEL");
    confirmQuitLater(m_wizard.get());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.front().endsWith(tr("DO YOU WANT TO SAVE AND QUIT?")));
    EXPECT_EQ(m_wizard->result(), -1);
    EXPECT_FALSE(saved());
    answer = tr("SAVE AND QUIT");
    confirmQuitLater(m_wizard.get());
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(m_wizard->result(), int(QDialog::Rejected));
    EXPECT_TRUE(saved());
}

TEST_F(RSCQuitLaterTest, InlineQuestionMentionsAWaitingMeasurement)
{
    const auto data = m_wizard->wizardData();
    data->setRefiningMethod(Automatic);
    data->setUseInlineSpectro(true);
    const QString waiting = tr("THIS TASK IS CURRENTLY WAITING FOR MEASUREMENTS FROM THE PRESS. THE BADGE ON THE "
                               "PRESS CONFIGURATION WILL SHOW A 'WAITING' ICON UNTIL THE MEASUREMENTS ARRIVE.");
    // clang-format off
    const struct { const char* name; bool session; bool cancelled; bool waiting; } cases[] = {
        {"no session", false, false, false},
        {"waiting session", true, false, true},
        {"cancelled session", true, true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PressInlineMeasurementSessionPtr session;
        if (c.session) {
            session = waitingSession();
            if (c.cancelled)
                session->markCancelled();
        }
        data->setInlineSession(session);
        MessageBoxAnswerer answerer(QMessageBox::No);
        confirmQuitLaterInline(m_wizard.get());
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts().front().contains(waiting), c.waiting);
        EXPECT_TRUE(answerer.texts().front().endsWith(tr("DO YOU WANT TO CONTINUE?")));
        EXPECT_EQ(m_wizard->result(), -1);
        EXPECT_FALSE(saved());
        data->setInlineSession(nullptr);
        if (session)
            inlineMeasurementSessionSignal().removeSession(session);
    }
}

} // namespace
