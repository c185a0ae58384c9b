// Step 3 of the section processing wizard over real temporary profiles, the
// press-curve calculator and the curve store: texts by section and
// workflow, the tone-and-gray choice, synchronizing the CMYK section and
// another section towards it, undo, finishing unsynchronized, the record
// fields and the replay of a saved synchronization.
#include "Octavane/Views/OvSynchronizePage.h"

#include "AppServices/tests/TestSupport.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/CurveModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Octavane/Views/QStringMapComboBox.h"
#include "Octavane/Views/tests/OvStepPageFixture.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

namespace {

using namespace OvStepPageTest;

// Exercises synchronizing for two sections that depend on each other: the CMYK section measures
// target curves and provides the paper white, and the other section can follow only once the
// record of the CMYK section says it was synchronized. A test therefore prepares the workflow, the
// preference and that record first, opens the page for one section and then applies, finishes or
// resumes. Results are read back from the shared work data, the curve store and the record of the
// run. Curve names in the store must be unique, so the order in which curves are created shows in
// their suffixes.
QString tr(const char* key) { return translateToQString(key); }

boost::shared_ptr<TCgats> loaded(const boost::shared_ptr<CgatsLoader>& loader)
{
    // A chart that cannot be loaded counts as none, so a comparison fails instead of the exception
    // ending the test.
    try {
        return loader ? loader->get() : boost::shared_ptr<TCgats>();
    } catch (const std::exception&) {
        return {};
    }
}

bool wasLogged(const RecordedLog& log, const std::string& line)
{
    // The logged entry carries a line end, which is added here; the message has to match
    // completely.
    return std::count(log.errors.begin(), log.errors.end(), line + "\n") > 0;
}

// Listed in the order of the chart's device columns; the tests also use the position, 0 to 3, as
// the number in the names of the measured curves.
const std::vector<TCMS::InkSetInk> kCmykKinds{TCMS::InkSetInk(0), TCMS::InkSetInk(1), TCMS::InkSetInk(2),
                                              TCMS::InkSetInk(3)};
// Differs from the CMYK list in its first ink only; the other three are shared, so their targets
// are the ones the CMYK section sets.
const std::vector<TCMS::InkSetInk> kRedKinds{TCMS::InkSetInk(5), TCMS::InkSetInk(1), TCMS::InkSetInk(2),
                                             TCMS::InkSetInk(3)};

// Provides both sections with smoothed data, as if step 2 had been finished for each, because
// synchronizing starts from the smoothed set. The page is not opened here: tests first set what it
// reads on entry and then call open().
class SynchronizePage : public StepPageTest
{
protected:
    void SetUp() override
    {
        StepPageTest::SetUp();
        // Set before a page is opened, because the page derives its tone-and-gray setting from
        // this preference.
        ColorSettingsPreferences::instance()->setGrayAim(-1);
        // The desired curves of the profile's inks (G7), whose reference
        // curves the CMYK synchronization replaces by measured ones.
        data->updateDesiredCurves();
        // Without desired curves there would be no targets to replace, and the checks on reference
        // names would have nothing to look at.
        ASSERT_FALSE(data->desiredCurves().empty());
        data->setSmoothedData(section, makeDataSet(section, pressChart(), "SMOOTH"));
        red = data->section(SectionOrange);
        ASSERT_TRUE(red);
        const std::string redInks = "orange,magenta,yellow,black";
        // The paper factor 0.9 makes this section's paper darker than the 0.95 of the CMYK chart,
        // about 96.0 against 98.0 L*, so taking over the CMYK paper is measurable.
        ASSERT_TRUE(data->addDataSet(red, makeDataSet(red, pressChart(0.0, 0.9, redInks), "orange measured")));
        data->setSmoothedData(red, makeDataSet(red, pressChart(0.0, 0.9, redInks), "SMOOTH"));
    }
    void TearDown() override
    {
        // The page goes with the run that the base class resets, and the section is let go before
        // the work data are.
        page = nullptr;
        red.reset();
        StepPageTest::TearDown();
    }
    // Switches the inherited section, since makePage() builds for that one, and replaces the run.
    // The earlier page, its recorder and any resume record set on the old run are gone afterwards.
    OvSynchronizePage* open(const OvnSectionPtr& which)
    {
        section = which;
        page = makePage<OvSynchronizePage>(2);
        // An EXPECT, because a function that returns a value cannot use the ASSERT macros.
        EXPECT_TRUE(page);
        page->initializePage();
        return page;
    }
    // The CMYK section as finished on a synchronized run.
    void markCmykSynchronized(bool synchronized)
    {
        auto record = makeOctavaneProfileSectionRecord();
        record->useSynchronizedData = synchronized;
        record->page = OvnSectionRecord::Finished;
        data->section(SectionCMYK)->setRecord(record);
    }
    std::array<double, 3> cmykPaperWhite()
    {
        TProc* handle = data->smoothedData(data->section(SectionCMYK))->temporaryProfile->handle();
        // In the profile 1.0 means no ink, the reverse of the chart, where paper is 0 in each
        // column.
        std::vector<double> noInk(size_t(TCMS_ProcGetNrInks(handle)), 1.0);
        std::array<double, 3> lab{};
        // The conversion reports success as 0; on failure the zeros in lab would make the paper
        // checks of the caller fail as well.
        EXPECT_EQ(TCMS_ProcToLAB(handle, noInk.data(), 1, lab.data(), nullptr), 0);
        return lab;
    }

    OvnSectionPtr red;
    OvSynchronizePage* page = nullptr;
};

TEST_F(SynchronizePage, ShowsTheViewsDetailsPanelBesideTheView)
{
    open(section);
    ChartViewDetailsWidget* details = page->measurementView()->detailsWidget();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->parentWidget(), page);
    EXPECT_TRUE(details->isVisibleTo(page));
}

TEST_F(SynchronizePage, ExplainsTheTargetBySectionAndWorkflow)
{
    const QString common =
        tr("IN THIS LAST STEP YOU CAN SYNCHRONIZE TO MATCH THE DESIRED DOT GAIN FROM THE STANDARD.") + "\n"
        + tr("THIS WILL ENSURE THAT, WHEN YOUR PRESS IS PRINTING ON TARGET, YOUR PROFILE WILL ALWAYS BE ACCURATE.");
    // Workflow 7 has no text of its own and shows that the common paragraph then stands alone,
    // without trailing blank lines.
    const struct
    {
        bool cmyk;
        int workflow;
        QString added;
    } cases[] = {
        {true, 0, tr("THE TARGET FOR THE CMYK INKS WILL BE DERIVED FOLLOWING THE G7 STANDARD.")},
        {true, 2,
         tr("THE TARGET FOR THE CMYK INKS WILL BE DERIVED FROM SETUP IN TONALIS CURVE SET '%1'.").arg("Press")},
        {false, 0,
         tr("UPON SYNCHRONIZATION, THE INKS WITH A G7 TARGET WILL BE SYNCHRONIZED TOWARDS THE SAME TARGET AS THE "
            "CMYK SECTION. \nTHE OTHER INKS WILL USE A LINEAR DELTA E-P TARGET.")},
        {false, 1,
         tr("UPON SYNCHRONIZATION, THE CMYK INKS WILL BE SYNCHRONIZED TOWARDS THE SAME TARGET AS THE CMYK SECTION. "
            "\nTHE OTHER INKS WILL USE A TARGET FROM THE SELECTED CURVES.")},
        {true, 7, QString()},
    };
    for (const auto& c : cases) {
        // The workflow is set before the page is opened, because the explanation and the
        // visibility of the selector are settled on entry.
        data->setDesiredCurveWorkflow(c.workflow, "Press", false);
        open(c.cmyk ? data->section(SectionCMYK) : red);
        EXPECT_EQ(page->title(), tr("STEP 3: SYNCHRONIZE"));
        EXPECT_EQ(page->explanationLabel()->text(), c.added.isEmpty() ? common : common + "\n\n" + c.added)
            << c.cmyk << " " << c.workflow;
        EXPECT_EQ(page->matchLabel()->text(), tr("MATCH:"));
        // The choice is offered for the CMYK section with a workflow other than 0: hidden for
        // {true, 0} and for both red cases, shown for {true, 2} and {true, 7}.
        EXPECT_EQ(page->selector()->isHidden(), !c.cmyk || c.workflow == 0);
        EXPECT_EQ(page->matchLabel()->isHidden(), !c.cmyk || c.workflow == 0);
        EXPECT_EQ(page->applyButton()->text(), tr("APPLY SYNCHRONIZATION"));
        EXPECT_EQ(page->nextId(), -1);
    }
}

TEST_F(SynchronizePage, ChoosesAndAdvisesTheToneAndGraySetting)
{
    // Workflow 0 insists on Gray even when the preference says Tone. The other workflows follow
    // the preference and fall back to Gray for 1 and Both for 2 when it is Unknown. Advice appears
    // when the setting differs from the advised one, so the fallback of workflow 2 is advised
    // against too.
    const struct
    {
        int workflow;
        int preference;
        TandemaWrapper::ToneAndGraySetting shown;
        const char* advice;
    } cases[] = {
        {0, TandemaWrapper::Tone, TandemaWrapper::Gray, nullptr},
        {1, TandemaWrapper::Unknown, TandemaWrapper::Gray, nullptr},
        {1, TandemaWrapper::Both, TandemaWrapper::Both,
         "THE ADVISED SETTING FOR A G7 WORKFLOW IS MAINLY GRAY BALANCE."},
        {2, TandemaWrapper::Unknown, TandemaWrapper::Both,
         "THE ADVISED SETTING FOR A TONE CURVE WORKFLOW IS TONE MEASUREMENTS ONLY."},
        {2, TandemaWrapper::Tone, TandemaWrapper::Tone, nullptr},
    };
    for (const auto& c : cases) {
        data->setDesiredCurveWorkflow(c.workflow, "", false);
        ColorSettingsPreferences::instance()->setGrayAim(c.preference);
        open(data->section(SectionCMYK));
        // The advice is read after onShown(), the call the wizard makes when the page appears.
        page->onShown();
        EXPECT_EQ(page->selector()->value(), c.shown) << c.workflow << " " << c.preference;
        EXPECT_EQ(page->adviceWidget()->label()->text(), c.advice ? tr(c.advice) : QString());
    }
    // The advice follows the preference on a section without the selector too.
    data->setDesiredCurveWorkflow(2, "", false);
    // The selector is hidden for this section, so the preference alone has to trigger the advice.
    ColorSettingsPreferences::instance()->setGrayAim(TandemaWrapper::Both);
    open(red);
    page->onShown();
    EXPECT_EQ(page->adviceWidget()->label()->text(),
              tr("THE ADVISED SETTING FOR A TONE CURVE WORKFLOW IS TONE MEASUREMENTS ONLY."));
}

TEST_F(SynchronizePage, SynchronizesTheCmykSectionAndMeasuresItsTargetCurves)
{
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    open(cmyk);
    page->onShown();
    // The button toggles between apply and undo; this first click computes.
    page->onApplyClicked();
    ASSERT_TRUE(page->isSynchronized());
    const OvnDatasetPtr synchronized = data->synchronizedData(cmyk);
    ASSERT_TRUE(synchronized);
    EXPECT_EQ(synchronized->name, localizeKey("SYNCHRONIZED"));
    EXPECT_EQ(synchronized->originalFolderPath, "-");
    EXPECT_TRUE(synchronized->temporaryProfile);
    EXPECT_EQ(synchronized->currentCgats()->GetNrSamples(0), 25);
    // The ink kinds are stored with the data set in column order, so that each column can later be
    // matched to its compensation curve.
    EXPECT_EQ(synchronized->sectionInkIds, kCmykKinds);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(data->compensationCurve(cmyk, kCmykKinds[i])) << i;
        // The measured target curves are stored as reference curves.
        const auto target = data->desiredCurveModel(kCmykKinds[i]);
        ASSERT_TRUE(target) << i;
        // The number is the position of the ink in the section. The plain name without a suffix
        // also shows that no curve of that name existed before.
        const std::string name = "tmp_OVX_DGC_" + std::to_string(i);
        EXPECT_EQ(target->referenceName(), name);
        // The target is more than an entry in memory: its file must be in the reference folder of
        // the curve store.
        EXPECT_TRUE(std::filesystem::exists(curveFolder() / "refdgc" / (name + ".dgc"))) << name;
        EXPECT_EQ(data->referenceCurveMetric(kCmykKinds[i]), 0);
    }
    EXPECT_EQ(page->applyButton()->text(), tr("UNDO SYNCHRONIZATION"));
    // The setting is locked while its result is on show, and undo releases it again.
    EXPECT_FALSE(page->selector()->isEnabled());
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(1, -1));
    EXPECT_EQ(page->hintWidget()->label()->text(),
              tr("WHEN YOU ARE SATISFIED WITH THE QUALITY OF THE SYNCHRONIZED DATA CLICK %1.")
                  .arg(wizardButtonName(run->dialog(), QWizard::FinishButton)));

    // Undo keeps the data; apply shows it again without computing.
    page->onApplyClicked();
    EXPECT_FALSE(page->isSynchronized());
    EXPECT_TRUE(page->selector()->isEnabled());
    // The same pointer before and after undo and apply proves that the kept result was shown
    // again, not computed a second time.
    EXPECT_EQ(data->synchronizedData(cmyk), synchronized);
    EXPECT_EQ(page->statusLabel()->text(),
              tr("THIS SECTION IS CURRENTLY NOT SYNCHRONIZED.") + " \n"
                  + tr("IF YOU DECIDE TO CONTINUE YOU WILL NOT BE ABLE TO SYNCHRONIZE THE OTHER SECTIONS."));
    page->onApplyClicked();
    EXPECT_TRUE(page->isSynchronized());
    EXPECT_EQ(data->synchronizedData(cmyk), synchronized);

    // Another run while the earlier target curves exist gets new names.
    ASSERT_TRUE(page->makeMeasuredCurves(synchronized->currentCgats()));
    EXPECT_EQ(data->desiredCurveModel(kCmykKinds[0])->referenceName(), "tmp_OVX_DGC_0_(1)");
}

TEST_F(SynchronizePage, TheStepComputesOnCopiesAndTheResultsArriveOnTheGuiThread)
{
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    open(cmyk);
    // Starts as true so that the test fails if the page never calls the runner.
    bool storedDuringStep = true;
    // Takes the place of the page's own way of running a step and moves it to a real second
    // thread, so the step must not rely on the thread of the page.
    page->setStepRunner([&](QWidget*, const std::function<bool()>& step) {
        bool result = false;
        std::thread worker([&] { result = step(); });
        // Joining before reading makes the result and all writes of the step visible here, so the
        // check below cannot race with the worker.
        worker.join();
        // The step is done: nothing of it may be in the work data yet.
        storedDuringStep = data->synchronizedData(cmyk) || data->compensationCurve(cmyk, kCmykKinds[0]);
        return result;
    });
    ASSERT_TRUE(page->synchronizeCmykSection());
    EXPECT_FALSE(storedDuringStep);
    EXPECT_TRUE(data->synchronizedData(cmyk));
    EXPECT_TRUE(data->compensationCurve(cmyk, kCmykKinds[3]));
}

TEST_F(SynchronizePage, AnotherSectionWaitsForTheSynchronizedCmykSection)
{
    markCmykSynchronized(false);
    open(red);
    page->onShown();
    EXPECT_TRUE(page->hintWidget()->hasWarning());
    EXPECT_EQ(page->hintWidget()->label()->text(),
              tr("NO SYNCHRONIZATION IS POSSIBLE BECAUSE THE CMYK SECTION WAS NOT SYNCHRONIZED."));
    EXPECT_FALSE(page->applyButton()->isEnabled());
    // Calls the handler despite the disabled button, so the refusal is shown to lie in the handler
    // and not just in the widget.
    page->onApplyClicked();
    EXPECT_FALSE(page->isSynchronized());
    EXPECT_FALSE(data->synchronizedData(red));

    // No to the question stores nothing; Yes finishes unsynchronized.
    {
        // Kept in a scope of its own, so this script is gone before the one that answers Yes is
        // armed.
        ModalScript script({answerMessageBox(QMessageBox::No)});
        EXPECT_FALSE(page->validatePage());
        EXPECT_FALSE(data->synchronizedData(red));
    }
    // Puts the preference back to -1, so that the value found at the end must have been written by
    // validatePage().
    ColorSettingsPreferences::instance()->setGrayAim(-1);
    QString asked;
    ModalScript script({answerMessageBox(QMessageBox::Yes, &asked)});
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(asked, tr("THIS SECTION IS CURRENTLY NOT SYNCHRONIZED.") + " "
                         + tr("ARE YOU SURE YOU WANT TO CONTINUE WITHOUT SYNCHRONIZING?"));
    // Finishing without synchronizing makes the smoothed set itself the result, not a copy.
    EXPECT_EQ(data->synchronizedData(red), data->smoothedData(red));
    // Each ink still gets a compensation curve, a temporary one, so later users of the section
    // find one for each ink even though nothing was computed.
    for (TCMS::InkSetInk kind : kRedKinds) {
        const auto curve = data->compensationCurve(red, kind);
        ASSERT_TRUE(curve) << int(kind);
        EXPECT_EQ(curve->lifetime(), CurveModel::Temporary);
        // rfind() with position 0 is a test for the prefix; the number after it is left open
        // because it depends on the names already taken.
        EXPECT_EQ(curve->curveName().rfind("tmp_OVX_DGC_", 0), 0u);
    }
    EXPECT_EQ(ColorSettingsPreferences::instance()->grayAim(), int(page->selector()->value()));
    EXPECT_EQ(run->recorder()->record()->page, OvnSectionRecord::Synchronize);
    EXPECT_FALSE(run->recorder()->record()->useSynchronizedData);
}

TEST_F(SynchronizePage, FinishingTheCmykSectionUnsynchronizedStillMeasuresItsTargets)
{
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    open(cmyk);
    ModalScript script({answerMessageBox(QMessageBox::Yes)});
    EXPECT_TRUE(page->validatePage());
    EXPECT_TRUE(script.done());
    // Nothing was applied, so the smoothed data take the role of the synchronized data.
    EXPECT_EQ(data->synchronizedData(cmyk), data->smoothedData(cmyk));
    for (std::size_t i = 0; i < 4; ++i) {
        const auto target = data->desiredCurveModel(kCmykKinds[i]);
        ASSERT_TRUE(target) << i;
        // The targets are measured before the empty curves are created: the targets get the plain
        // names, and the compensation curves for the same inks have to move on to \"_(1)\".
        // Swapping the two steps would swap the names.
        EXPECT_EQ(target->referenceName(), "tmp_OVX_DGC_" + std::to_string(i));
        const auto empty = data->compensationCurve(cmyk, kCmykKinds[i]);
        ASSERT_TRUE(empty) << i;
        // A new curve without points beside the measured one of that name.
        EXPECT_EQ(empty->curveName(), "tmp_OVX_DGC_" + std::to_string(i) + "_(1)");
        EXPECT_EQ(empty->lifetime(), CurveModel::Temporary);
    }
    EXPECT_FALSE(run->recorder()->record()->useSynchronizedData);
}

TEST_F(SynchronizePage, AnotherSectionTakesThePaperOfTheCmykSection)
{
    ScopedRecordingLogger logger;
    // Set before the page is opened; without it the page refuses, whatever the data are.
    markCmykSynchronized(true);
    open(red);
    page->onShown();
    EXPECT_EQ(page->hintWidget()->label()->text(),
              tr("IT IS ADVISABLE TO SYNCHRONIZE SINCE THE CMYK SECTION WAS SYNCHRONIZED."));
    EXPECT_FALSE(page->hintWidget()->hasWarning());
    page->onApplyClicked();
    // Prints the logged errors on failure, as the page itself reports little about the cause.
    ASSERT_TRUE(page->isSynchronized()) << ::testing::PrintToString(logger.log.errors);
    const OvnDatasetPtr synchronized = data->synchronizedData(red);
    ASSERT_TRUE(synchronized);
    EXPECT_EQ(synchronized->sectionInkIds, kRedKinds);
    const auto white = cmykPaperWhite();
    // Sample 0 is the bare paper. Its expected value comes from the CMYK profile and not from the
    // chart, hence the wider tolerance of 0.05.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(labOfSample(*synchronized->currentCgats(), 0, k), white[size_t(k)], 0.05) << k;
    // Its own paper was darker.
    EXPECT_LT(labOfSample(*data->smoothedData(red)->currentCgats(), 0, 0), white[0] - 1.0);
    for (TCMS::InkSetInk kind : kRedKinds)
        EXPECT_TRUE(data->compensationCurve(red, kind)) << int(kind);
    EXPECT_EQ(page->statusLabel()->text(), QString());
}

TEST_F(SynchronizePage, AnotherSectionFailsWithoutTheCmykProfile)
{
    ScopedRecordingLogger logger;
    markCmykSynchronized(true);
    // The record still claims a synchronized CMYK section, so the page tries, and fails at the
    // profile that should supply the paper.
    data->smoothedData(data->section(SectionCMYK))->temporaryProfile.reset();
    open(red);
    page->onApplyClicked();
    EXPECT_FALSE(page->isSynchronized());
    EXPECT_FALSE(data->synchronizedData(red));
    EXPECT_TRUE(wasLogged(logger.log, "Error in OvSynchronizePage::synchronize(): section has no profile."));
    EXPECT_EQ(page->hintWidget()->label()->text(), tr("ERROR SYNCHRONIZING DATA"));
    // A failed attempt disables the button, and no half-finished data set is left in the work
    // data.
    EXPECT_FALSE(page->applyButton()->isEnabled());
}

TEST_F(SynchronizePage, StoresItsStateInTheRunsRecord)
{
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    // Workflow 2 is chosen because it respects the preference; under workflow 0 the setting would
    // be Gray, and the Tone expected below could not appear.
    data->setDesiredCurveWorkflow(2, "", false);
    ColorSettingsPreferences::instance()->setGrayAim(TandemaWrapper::Tone);
    open(cmyk);
    page->onApplyClicked();
    ASSERT_TRUE(page->isSynchronized());
    // Selected after applying, so the index stored is the one in the view of the synchronized
    // data.
    page->measurementView()->measureView()->selectSample(5, false, false);
    page->storeInRecord();
    const auto record = run->recorder()->record();
    const OvnDatasetPtr synchronized = data->synchronizedData(cmyk);
    EXPECT_EQ(record->page, OvnSectionRecord::Synchronize);
    EXPECT_TRUE(record->useSynchronizedData);
    EXPECT_EQ(record->synchronizeViewType, page->measurementView()->viewType());
    EXPECT_EQ(record->synchronizeDifferenceFunction,
              int(page->measurementView()->detailsWidget()->differenceFunction()));
    EXPECT_EQ(record->synchronizeHighlightValue, page->measurementView()->highlightIndex());
    EXPECT_EQ(record->synchronizeBeforeAfterChoice, 2);
    EXPECT_EQ(record->synchronizeSelectedPatchIndex, 5);
    EXPECT_EQ(record->grayBalanceOption, int(TandemaWrapper::Tone));
    // The record returns the very chart of the data set, so this compares identity and not values.
    EXPECT_EQ(loaded(record->synchronizedCgats), synchronized->currentCgats());
    EXPECT_EQ(record->synchronizedDate, formatDateTime(synchronized->creationDate, true, 0).toStdString());
    ASSERT_TRUE(record->compensationCurves);
    const auto curves = record->compensationCurves->get();
    EXPECT_EQ(curves.size(), 4u);
    // The curves are keyed by ink kind, not by position, and the stored ones are the same objects
    // as in the work data.
    EXPECT_EQ(curves.at(kCmykKinds[2]), data->compensationCurve(cmyk, kCmykKinds[2]));
}

// Replays a saved synchronization. Open the page first and set the record afterwards, because
// open() creates the run that the record is given to.
class SynchronizePageReplay : public SynchronizePage
{
protected:
    // Leaving out the chart gives a record that has curves but no synchronized data. Patch 4 and
    // the setting Both are there to be recognized after restoring.
    OctavaneProfileSectionRecordPtr resumeWith(const OvSynchronizePage::Curves& curves,
                                               const boost::shared_ptr<TCgats>& cgats, int pageReached)
    {
        auto record = makeOctavaneProfileSectionRecord();
        record->page = pageReached;
        record->useSynchronizedData = true;
        record->grayBalanceOption = TandemaWrapper::Both;
        record->synchronizeSelectedPatchIndex = 4;
        record->setCompensationCurves(curves);
        if (cgats)
            record->setSynchronizedCgats(cgats);
        run->setResumeRecord(record);
        return record;
    }
    // Creates a separate curve object for each ink, so a test can tell by identity whether the
    // restored curve is the stored one.
    OvSynchronizePage::Curves linearCurves(const std::vector<TCMS::InkSetInk>& kinds)
    {
        OvSynchronizePage::Curves curves;
        for (TCMS::InkSetInk kind : kinds)
            curves[kind] = boost::make_shared<CurveModel>(std::string());
        return curves;
    }
};

TEST_F(SynchronizePageReplay, ReplaysTheStoredCmykChartWithoutTheCalculator)
{
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    open(cmyk);
    // 3 L* darker than the press, which the calculator would not produce by chance; finding this
    // shift again proves that the stored chart was used.
    const auto stored = pressChart(-3.0);
    const auto curves = linearCurves(kCmykKinds);
    resumeWith(curves, stored, OvnSectionRecord::Synchronize);
    ASSERT_TRUE(page->restoreSynchronization());
    const OvnDatasetPtr synchronized = data->synchronizedData(cmyk);
    ASSERT_TRUE(synchronized);
    EXPECT_NEAR(labOfSample(*synchronized->currentCgats(), 4, 0), pressLab(4)[0] - 3.0, 1e-3);
    EXPECT_EQ(data->compensationCurve(cmyk, kCmykKinds[1]), curves.at(kCmykKinds[1]));
    for (TCMS::InkSetInk kind : kCmykKinds) {
        const auto target = data->desiredCurveModel(kind);
        ASSERT_TRUE(target) << int(kind);
        // The target curves are measured again from the stored chart, since the record brings
        // compensation curves and a chart but not the targets.
        EXPECT_EQ(target->referenceName().rfind("tmp_OVX_DGC_", 0), 0u);
    }
}

TEST_F(SynchronizePageReplay, ACurveMissingFromTheRecordFailsAndStoresNoData)
{
    open(red);
    auto curves = linearCurves(kRedKinds);
    // Removes the first ink, the one this section does not share with CMYK; a single gap is enough
    // to refuse the replay although the chart is there.
    curves.erase(kRedKinds[0]);
    resumeWith(curves, pressChart(0.0, 0.9, "orange,magenta,yellow,black"), OvnSectionRecord::Synchronize);
    EXPECT_FALSE(page->restoreSynchronization());
    EXPECT_FALSE(data->synchronizedData(red));
}

TEST_F(SynchronizePageReplay, ResumingOnThisPageStopsWithTheSavedSettings)
{
    open(red);
    resumeWith(linearCurves(kRedKinds), pressChart(-1.0, 0.9, "orange,magenta,yellow,black"),
               OvnSectionRecord::Synchronize);
    // The saved run stopped on this page, so the wizard has to stay; the selected patch shows that
    // the view settings were restored all the same.
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->measurementView()->measureView()->selectedSample(), 4);
    // Not resuming here: the replay goes through the normal route, which
    // for this section needs the synchronized CMYK section.
    EXPECT_FALSE(page->isSynchronized());

    // The same page is given a second record that differs only in the page reached; Finished lets
    // the wizard move on.
    resumeWith(linearCurves(kRedKinds), pressChart(-1.0, 0.9, "orange,magenta,yellow,black"),
               OvnSectionRecord::Finished);
    EXPECT_TRUE(page->autoAdvanceOnResume());
}

} // namespace
