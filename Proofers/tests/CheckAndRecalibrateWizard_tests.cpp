/*
 * Checks the check-and-recalibrate wizard as a whole: page numbering, side panel groups,
 * registration and locking, the measure pages a chart brings, and the closing summary. The wizards
 * run on proofers whose connection is answered by the test, so a case is set up by changing that
 * connection before setupPages. The fixture's one connection serves all its proofers, which lets
 * the lock counts outlive a wizard. setupPages can open message boxes that block, so the wizard
 * tests call answerMessages first and find the texts in m_messages.
 */
#include "Proofers/CheckAndRecalibrateWizard.h"

#include "Proofers/CRSummaryPage.h"
#include "Proofers/CRWizardData.h"
#include "Proofers/ProoferRecalibrationSession.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "View/TranslatedTexts.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <QTemporaryDir>

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace {

// A proof server that answers the device manager's calls as the test says
// and counts the locks.
class LockingConnection : public RefinementTest::DeviceConnection
{
public:
    bool registers = true, lockFree = true, drying = true;
    int locks = 0, unlocks = 0;
    bool registerDevice(const std::string&) override { return registers; }
    bool lock(const std::string&) override
    {
        if (!lockFree)
            return false;
        // Counts granted locks alone, so locks and unlocks are equal when the wizard has given
        // back exactly what it took.
        ++locks;
        return true;
    }
    bool unlock(const std::string&) override
    {
        ++unlocks;
        return true;
    }
    bool hasDryingTime(const std::string&) const override { return drying; }
};

class CheckAndRecalibrateWizardTest : public RefinementTest::RefinementModelTest
{
protected:
    boost::shared_ptr<LockingConnection> connection = boost::make_shared<LockingConnection>();
    // Makes a new model on each call but on the same connection, so flags and counts hold for all
    // of them.
    boost::shared_ptr<ProoferModel> proofer() const
    {
        return boost::shared_ptr<ProoferModel>(new ProoferModel(connection, "Proofer One"));
    }
    // Answers every message box that opens with OK and keeps its texts.
    std::vector<QString> answerMessages()
    {
        m_messages.clear();
        // A message box blocks the test but runs its own event loop, in which this timer still
        // fires, so the timer has to be started before a box can open. Texts arrive later in
        // m_messages as "title|text"; the returned list is empty. Call this once per test, since
        // m_timer keeps just the latest timer and TearDown deletes that one.
        auto* timer = new QTimer(qApp);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is open or when it is another kind of
            // dialog, which is then left alone.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_messages.push_back(box->windowTitle() + "|" + box->text());
                box->accept();
            }
        });
        timer->start();
        m_timer = timer;
        return {};
    }
    void TearDown() override
    {
        // The timer's callback uses this fixture, so the timer must go first; its parent qApp
        // would keep it running after the test. Deleting null does nothing, for a test that
        // started no timer.
        delete m_timer;
        RefinementTest::RefinementModelTest::TearDown();
    }
    static std::vector<QString> groupTitles(const CheckAndRecalibrateWizard& wizard)
    {
        std::vector<QString> out;
        for (const auto& g : wizard.stepGroups())
            out.push_back(g->title());
        return out;
    }
    std::vector<QString> m_messages;
    QTimer* m_timer = nullptr;
};

// Looks expected texts up by key, so the comparisons hold whatever wording the translation gives.
QString tr(const char* key) { return translateToQString(key); }

// The relinearization and summary ids are read after three advances and are still fixed values, so
// advancing moves the cycle ids alone. A kind outside the known ones gives -1.
TEST(CRPageIdsTest, CyclesTakeTheirIdsFromThePreviousResultPage)
{
    CRPageIds ids;
    // clang-format off
    const struct { int advances; int print, firstMeasure, measureEnd, result; } cases[] = {
        {0, 104, 105, 205, 206},
        {1, 207, 208, 308, 309},
        {2, 310, 311, 411, 412},
        {3, 413, 414, 514, 515},
    };
    // clang-format on
    int done = 0;
    // ids is carried from case to case, so the advances must rise down the table. Each advance
    // moves the four ids by 103: print follows the previous result, the first measure page comes
    // next, the measure end 100 later and the result right after. A result of 206 thus leads to
    // 207, 208, 308 and 309.
    for (const auto& c : cases) {
        while (done < c.advances) {
            ids.advance();
            ++done;
        }
        EXPECT_EQ(ids.pageId(CyclePrint), c.print);
        EXPECT_EQ(ids.pageId(CycleFirstMeasure), c.firstMeasure);
        EXPECT_EQ(ids.pageId(CycleMeasureEnd), c.measureEnd);
        EXPECT_EQ(ids.pageId(CycleResult), c.result);
    }
    // clang-format off
    const struct { int kind; int id; } kinds[] = {
        {RelinearizationPrint, 0}, {RelinearizationFirstMeasure, 1}, {RelinearizationResult, 102},
        {Summary, 31000}, {8, -1}, {-1, -1},
    };
    // clang-format on
    for (const auto& k : kinds)
        EXPECT_EQ(ids.pageId(k.kind), k.id) << k.kind;
}

TEST(CRPageIdsTest, CycleIdsNeverReachTheSummary)
{
    CRPageIds ids;
    int cycles = 0;
    // The bound of 1000 ends the loop should canAdvance keep saying yes. From 206 in steps of 103,
    // 298 advances reach 30900; one more would give 31003, past the summary's 31000.
    while (ids.canAdvance() && cycles < 1000) {
        ids.advance();
        ++cycles;
    }
    EXPECT_LT(cycles, 1000);
    EXPECT_LT(ids.cycleResult, ids.summary);
    EXPECT_GE(ids.cycleResult + ids.range + 3, ids.summary);
}

TEST_F(CheckAndRecalibrateWizardTest, SidePanelGroupsFollowTheMode)
{
    answerMessages();
    // clang-format off
    const struct { CheckAndRecalibrateWizard::CRWizardMode mode; bool relinearization; std::vector<QString> groups; int cycle; } cases[] = {
        {CheckAndRecalibrateWizard::FromExplorer, false,
         {tr("CHECK CALIBRATION"), tr("RECALIBRATION CYCLES"), tr("FINISH")}, 0},
        {CheckAndRecalibrateWizard::FromSettingsFile, false,
         {tr("CHECK CALIBRATION"), tr("RECALIBRATION CYCLES"), tr("FINISH")}, 0},
        {CheckAndRecalibrateWizard::LinearizationOnly, true, {tr("RELINEARIZATION"), tr("FINISH")}, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), c.mode);
        EXPECT_EQ(wizard.windowTitle(), tr("CHECK AND RECALIBRATE"));
        EXPECT_EQ(wizard.options(), QWizard::NoBackButtonOnLastPage);
        // Asking for a relinearization is not enough: with the fixture's profile the first two
        // modes get no such stage. The summary test gets one in FromExplorer by also setting the
        // profile to Offset CMYK.
        ASSERT_TRUE(wizard.setupPages(true));
        EXPECT_EQ(groupTitles(wizard), c.groups) << c.mode;
        // A count of 0 stands for the check cycle, which is already set up; -1 means there is no
        // cycle at all.
        EXPECT_EQ(wizard.cycleCount(), c.cycle);
        EXPECT_EQ(wizard.hasRelinearizationStage(), c.relinearization);
        EXPECT_EQ(wizard.data()->mode(), int(c.mode));
        EXPECT_TRUE(wizard.data()->preferences());
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CheckAndRecalibrateWizardTest, LaterCyclesShowInTheCyclesGroup)
{
    answerMessages();
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    // setupPages has already advanced the ids once, from 104 to 207, for cycle 0. The two cycles
    // added below lead over 310 to 413.
    EXPECT_EQ(wizard.pageId(CyclePrint), 207);
    EXPECT_TRUE(wizard.addRecalibrationCycle());
    EXPECT_TRUE(wizard.addRecalibrationCycle());
    EXPECT_EQ(wizard.cycleCount(), 2);
    EXPECT_EQ(wizard.pageId(CyclePrint), 413);
    EXPECT_EQ(wizard.pageId(CycleFirstMeasure), 414);
    EXPECT_EQ(wizard.pageId(CycleMeasureEnd), 514);
    EXPECT_EQ(wizard.pageId(CycleResult), 515);
    const auto& groups = wizard.stepGroups();
    ASSERT_EQ(groups.size(), 3u);
    // Three cycles still make three groups with FINISH: the check has its own, and the later
    // cycles share the second group's three steps instead of adding more.
    for (const auto& g : {groups[0], groups[1]}) {
        ASSERT_EQ(g->stepCount(), 3);
        EXPECT_EQ(g->stepAt(0)->title(), tr("PROOF CHART"));
        EXPECT_EQ(g->stepAt(1)->title(), tr("MEASURE CHART"));
        EXPECT_EQ(g->stepAt(2)->title(), tr("RESULTS"));
    }
    // Titles of the measure pages: the check stage until a cycle is recorded.
    EXPECT_EQ(wizard.cycleMeasurePageTitle(0, 1), tr("CHECK AND RECALIBRATE") + ", " + tr("(CHECK STAGE)"));
    // The title follows the recorded statistics and not cycleCount, which is already 2 here: with
    // none recorded it names the check stage, with one it names iteration 2.
    wizard.data()->cycleStatistics.push_back(ProoferRecalibrationStatistics());
    EXPECT_EQ(wizard.cycleMeasurePageTitle(0, 1), tr("CHECK AND RECALIBRATE") + ", " + tr("(ITERATION %1)").arg(2));
    EXPECT_EQ(wizard.relinearizationMeasurePageTitle(0, 1),
              tr("CHECK AND RECALIBRATE") + ", " + tr("(RELINEARIZATION STAGE)"));
    CheckAndRecalibrateWizard linearization(nullptr, proofer(), CheckAndRecalibrateWizard::LinearizationOnly);
    EXPECT_EQ(linearization.relinearizationMeasurePageTitle(0, 1), tr("CHECK AND RECALIBRATE") + ", (Linearization)");
}

TEST_F(CheckAndRecalibrateWizardTest, RefusesToRunWithoutRegistrationOrLock)
{
    answerMessages();
    const QString name = "'Proofer One'";
    // clang-format off
    const struct { bool registers, lockFree, drying; bool shown; std::vector<QString> messages; } cases[] = {
        {true, true, true, true, {}},
        {true, true, false, true, {tr("WARNING") + "|" + tr("THIS PROOFER DOES NOT HAVE DRYING TIME SPECIFIED")}},
        {false, true, true, false,
         {tr("MESSAGE") + "|" + tr("UNABLE TO REGISTER PROOFER %1 IN DEVICE DATABASE.").arg(name)}},
        {true, false, true, false,
         {tr("ERROR") + "|" + tr("UNABLE TO GET A LOCK ON THE OUTPUT DEVICE %1.").arg(name) + " "
              + tr("THIS COULD BE BECAUSE A DIFFERENT USER IS RECALIBRATING THIS DEVICE.")}},
    };
    // clang-format on
    for (const auto& c : cases) {
        connection->registers = c.registers;
        connection->lockFree = c.lockFree;
        connection->drying = c.drying;
        // The cases share the connection and the message list, so both start afresh.
        connection->locks = connection->unlocks = 0;
        m_messages.clear();
        {
            CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
            // A missing drying time warns and goes on. A failed registration ends the setup before
            // a lock is taken, and a refused lock ends it with nothing to release. The wizard is
            // destroyed with this block, so the counts below are read when its lock must have been
            // given back.
            EXPECT_EQ(wizard.setupPages(false), c.shown);
        }
        EXPECT_EQ(m_messages, c.messages);
        // Only a lock the wizard took is released; another user's stays.
        EXPECT_EQ(connection->unlocks, connection->locks);
        EXPECT_EQ(connection->locks, c.shown ? 1 : 0);
    }
}

TEST_F(CheckAndRecalibrateWizardTest, ChartOfTheSessionBringsTheCycleMeasurePages)
{
    answerMessages();
    CheckAndRecalibrateWizard wizard(nullptr, proofer(), CheckAndRecalibrateWizard::FromExplorer);
    ASSERT_TRUE(wizard.setupPages(false));
    auto session = ProoferRecalibrationSession::createForWizard(proofer(), CAndRTolerances(), 30, true);
    wizard.data()->setRecalibration(session);
    QTemporaryDir dir;
    const std::string path = dir.filePath("check.it8").toStdString();
    // The chart has to be on disk before onChartReady, which is given just its path.
    ASSERT_EQ(session->generateChart(nullptr)->SaveAs(path.c_str()), 0);
    wizard.onChartReady(path, true);
    const auto params = wizard.data()->cycleMeasureParams();
    ASSERT_TRUE(params && params->model());
    EXPECT_EQ(params->numSamples(), 30);
    // The measure pages start at the cycle's first measure id and lead on to its result page, 309.
    // They fill numPages ids from 208 on, so the id after them has no page.
    EXPECT_EQ(params->firstPageId(), 208);
    EXPECT_EQ(params->nextPageId(), 309);
    EXPECT_TRUE(wizard.page(208)) << "the first measure page";
    EXPECT_FALSE(wizard.page(208 + params->numPages()));
    // A chart that cannot be read adds no pages.
    wizard.addRecalibrationCycle();
    // The added cycle prints at 310, so its first measure page would be 311. The parameters exist
    // even after a failed load but have no model, so model() must be tested as well as the
    // pointer.
    wizard.onChartReady(dir.filePath("missing.it8").toStdString(), true);
    EXPECT_FALSE(wizard.data()->cycleMeasureParams()->model());
    EXPECT_FALSE(wizard.page(311));
}

TEST_F(CheckAndRecalibrateWizardTest, SummaryTellsWhatTheRunDid)
{
    answerMessages();
    const QString congratulations = tr("CONGRATULATIONS! YOUR PROOFER HAS BEEN RECALIBRATED SUCCESSFULLY!");
    // clang-format off
    const struct { CheckAndRecalibrateWizard::CRWizardMode mode; bool relinearization; int cycles; QString title, text; } cases[] = {
        {CheckAndRecalibrateWizard::FromExplorer, false, 1, tr("CHECK COMPLETE"),
         tr("CHECK COMPLETED. NO RECALIBRATION PERFORMED.")},
        {CheckAndRecalibrateWizard::LinearizationOnly, true, 0, tr("LINEARIZATION COMPLETE"), "Linearization completed."},
        {CheckAndRecalibrateWizard::FromExplorer, true, 0, tr("LINEARIZATION COMPLETE"),
         tr("LINEARIZATION COMPLETED. NO RECALIBRATION PERFORMED.")},
        {CheckAndRecalibrateWizard::FromExplorer, true, 1, tr("CHECK AND RECALIBRATE COMPLETE"), congratulations},
        {CheckAndRecalibrateWizard::FromSettingsFile, false, 3, tr("CHECK AND RECALIBRATE COMPLETE"), congratulations},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A profile with a version number takes a relinearization stage.
        connection->profile = c.relinearization ? "Offset CMYK" : "Proof Paper";
        CheckAndRecalibrateWizard wizard(nullptr, proofer(), c.mode);
        ASSERT_TRUE(wizard.setupPages(c.relinearization));
        EXPECT_EQ(wizard.hasRelinearizationStage(), c.relinearization);
        // The summary judges a run by its recorded cycles: a single one without relinearization
        // was just the check, while one after a relinearization, or three without, count as a
        // recalibration. The size is set before initializePage, which composes the text from it.
        wizard.data()->cycleStatistics.resize(std::size_t(c.cycles));
        auto* page = dynamic_cast<CRSummaryPage*>(wizard.page(wizard.pageId(Summary)));
        ASSERT_TRUE(page);
        // QWizard takes -1 to mean that no page follows.
        EXPECT_EQ(page->nextId(), -1);
        page->initializePage();
        EXPECT_EQ(page->title(), c.title) << c.mode << ' ' << c.cycles;
        // findChild goes by object name and returns null if no label has it, so the page must keep
        // this name.
        EXPECT_EQ(page->findChild<QLabel*>("SUMMARY TEXT")->text(), c.text);
    }
}

} // namespace
