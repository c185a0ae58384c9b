/*
 * Checks that the module's start-up function connects the parts that the section page and the
 * processing wizard depend on. The plain start-up tests call it and look at the explorer
 * registration and the wizard's step pages. The wiring tests use a fixture that runs it first,
 * builds a CMYKOGV profile model and gives that model to a sections widget. A synthetic cyan ramp
 * with evenly falling lightness serves as measured data, so the expected curve values can be
 * worked out by hand. Modal windows block their caller, so their answers are scripted before the
 * call that opens them.
 */
#include "Octavane/Views/ModuleInitialisers.h"

#include "AppServices/ProcessHandles.h"
#include "Controller/SectionExplorers.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurveModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/OctavaneInspectWizard.h"

#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvMeasuredCurves.h"
#include "Octavane/Views/OvSmoothPage.h"
#include "Octavane/Views/OvSynchronizePage.h"
#include "Octavane/Views/OvWizardPage.h"
#include "Octavane/Views/ShowProfileSectionsWidget.h"
#include "Octavane/Views/SectionsLists.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "Widgets/ListView.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QWizard>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using OctavaneModuleTest = OctavaneViewsTest::ViewsTest;
using OctavaneViewsTest::kCmykogv;

TEST_F(OctavaneModuleTest, StartsAfterTheProfilesModuleAndStaysStarted)
{
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    // The profiles module it needs has registered its explorer.
    EXPECT_TRUE(hasSectionExplorerFactory(ProfilesSection));
    // A repeated call must report success as well, because the fixture below and other tests call
    // the function again in the same process.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
}

// A cyan ramp at tints 0, 50 and 100 whose lightness falls evenly from paper.
boost::shared_ptr<TCgats> cyanRamp()
{
    // Only CMYK_C varies and a and b stay 0, so the colour difference from paper is the lightness
    // difference alone: 95, 75 and 55 give 0, 20 and 40. The 50 patch therefore lies exactly
    // halfway, which the curve tests rely on.
    std::ostringstream text;
    text << "CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A "
            "LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
            "1 0 0 0 0 95 0 0\n2 50 0 0 0 75 0 0\n3 100 0 0 0 55 0 0\nEND_DATA\n";
    return boost::make_shared<TCgats>(TCgats::FromText(text.str()));
}

// A step page that does nothing: the processing wizard opens only with
// all its steps.
class EmptyStepPage : public OvWizardPage
{
public:
    explicit EmptyStepPage(const OvWizardDataPtr& data) : OvWizardPage(data) {}
    // The override has to exist for the class to be instantiated here, but this page has no input
    // to store.
    void storeInRecord() override {}
};

// The sections page of a new CMYKOGV profile without synchronisation, after
// the module's start-up.
class OctavaneModuleWiringTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use model and widget without checking them again.
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
        const auto inks = inkModelsOfInkSet(kCmykogv);
        // Workflow 3 goes both to the curve calculation and to the model; the two must agree, or
        // the curves would not belong to the model's workflow.
        model = makeNewOctavaneProfileEditorModel(
            "Wired", kCmykogv, inks,
            recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 3, "", nullptr), 3, "");
        ASSERT_TRUE(model);
        widget = std::make_unique<ShowProfileSectionsWidget>(nullptr);
        widget->setModel(model);
    }
    void TearDown() override
    {
        // The makers are set through a free function and are not held by the fixture, so the empty
        // step pages of one test would otherwise still be there for the next.
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, {});
        // The widget was given the model, so it goes first, and both go before the base fixture is
        // torn down.
        widget.reset();
        model.reset();
        ViewsTest::TearDown();
    }

    OctavaneProfileEditorModelPtr model;
    std::unique_ptr<ShowProfileSectionsWidget> widget;
};

TEST_F(OctavaneModuleWiringTest, ThePageReachesTheSectionWizards)
{
    // Both runners are checked before use, since the test calls the measuring one directly further
    // down.
    ASSERT_TRUE(sectionProcessingRunner());
    ASSERT_TRUE(sectionMeasuringRunner());
    const OvWizardDataPtr data = model->workData();
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    ASSERT_TRUE(cmyk);
    ASSERT_TRUE(data->addDataSet(
        cmyk, boost::make_shared<OvnDatasetStruct>(-1, cyanRamp(), "ramp", "/m", QDateTime(), std::string(), true)));
    // The data set was added behind the widget's back, directly in the work data. The refresh
    // brings the state, the selected row and the buttons checked below up to date.
    widget->refresh();
    ASSERT_EQ(cmyk->state, ReadyToProcess);
    ASSERT_EQ(widget->lists()->sectionsView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(widget->measureButton()->isEnabled());
    EXPECT_TRUE(widget->processButton()->isEnabled());

    // PROCESS SECTION... opens the processing wizard of the section;
    // cancelled, the section stays unprocessed.
    for (int id = 0; id < 3; ++id)
        setOvStepPageMaker(
            id, [](OvSectionRun*, const OvWizardDataPtr& d, const OvnSectionPtr&) { return new EmptyStepPage(d); });
    QString processingTitle;
    {
        // The script must exist before the click, because the click returns only after the windows
        // are closed. Its first step notes the title and rejects the wizard, and its second
        // answers the message box that follows with Yes.
        ModalScript script({{isModal<OctavaneInspectWizard>(),
                             [&](QWidget* w) {
                                 processingTitle = w->windowTitle();
                                 static_cast<QDialog*>(w)->reject();
                             }},
                            answerMessageBox(QMessageBox::Yes)});
        widget->onProcessSectionClicked();
        // Checks that the script was used up, so a wizard or question that never appeared fails
        // the test.
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(processingTitle, translateToQString("PROCESSING SECTION '%1'").arg(QStringLiteral("CMYK")));
    EXPECT_EQ(cmyk->state, ReadyToProcess);

    // The measuring runner opens the section's measure wizard; left, it
    // hands back no measurements.
    QString measuringTitle;
    SectionMeasurement measurement;
    {
        ModalScript script({{isModal<QWizard>(),
                             [&](QWidget* w) {
                                 measuringTitle = w->windowTitle();
                                 static_cast<QDialog*>(w)->reject();
                             }},
                            answerMessageBox(QMessageBox::Yes)});
        // The runner is called directly instead of through the button, so that its return value
        // and the measurement it was given can be checked.
        EXPECT_FALSE(sectionMeasuringRunner()(widget.get(), data, cmyk, measurement));
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(measuringTitle, translateToQString("MEASURE DATA FOR SECTION '%1'").arg(QStringLiteral("CMYK")));
    EXPECT_FALSE(measurement.cgats);
    // The ramp added above is still the section's single data set: leaving the wizard added
    // nothing.
    EXPECT_EQ(data->dataSets(cmyk).size(), 1u);
}

TEST_F(OctavaneModuleWiringTest, DataSetsLayTheirChartsOutThroughTheStartedModule)
{
    // The folder is created before the layout store is pointed at it.
    std::filesystem::create_directories(m_dir / "layouts");
    huemeasure::setLayoutFolder((m_dir / "layouts").string());
    const auto dataSet =
        boost::make_shared<OvnDatasetStruct>(-1, cyanRamp(), "ramp", "/m", QDateTime(), std::string(), true);
    // The name is kept as a string of its own, because it is needed again after the layout has
    // been released.
    const std::string name = dataSet->layoutName(0);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(TCMS_LayoutExists(name.c_str()), 1);
    // Dropping the data set's pointer is enough to take the layout out of the store: its lifetime
    // follows its owner, with no separate delete call.
    dataSet->originalLayout.reset();
    EXPECT_EQ(TCMS_LayoutExists(name.c_str()), 0);
    huemeasure::setLayoutFolder(std::string());
}

TEST_F(OctavaneModuleWiringTest, TheCurvesTabGetsMeasuredDotGainCurves)
{
    const auto ramp = cyanRamp();
    // Colour difference from paper, scaled to 100 at the solid.
    const boost::shared_ptr<CurveModel> curve = makeOvMeasuredCurve(ramp, 0, 2, 0);
    // For the ramp, the differences 0, 20 and 40 are divided by the solid's 40 and multiplied by
    // 100, which gives 0, 50 and 100 at the tints 0, 50 and 100.
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->curveName(), "tmp_OVX_DGC_0");
    const double inputs[3] = {0.0, 50.0, 100.0};
    // Starting from -1, a value outside the expected results, shows up an entry that the call did
    // not write.
    double outputs[3] = {-1, -1, -1};
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), curve->openCurve(), 3, inputs, outputs), 0);
    EXPECT_NEAR(outputs[0], 0.0, 1e-6);
    EXPECT_NEAR(outputs[1], 50.0, 1e-6);
    EXPECT_NEAR(outputs[2], 100.0, 1e-6);

    // Metrics other than 0 to 3 and ramps without measurements give none.
    EXPECT_FALSE(makeOvMeasuredCurve(ramp, 0, 4, 0));
    EXPECT_FALSE(makeOvMeasuredCurve(ramp, 0, -1, 0));
    // The ramp has patches for cyan only; magenta is 0 in all three rows, so there is nothing to
    // build a curve from.
    EXPECT_FALSE(makeOvMeasuredCurve(ramp, 1, 2, 1));
}

TEST_F(OctavaneModuleWiringTest, AMeasuredCurveWithAReferenceIsCompensatedOntoIt)
{
    CCurveResource* aim = CCurveDGCNew(curveLibraryHandle(), "aim");
    const double aimIn[] = {0, 50, 100};
    const double aimOut[] = {0, 25, 100};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(curveLibraryHandle(), aim, 3, aimIn, aimOut, 0), 0);
    // The curve is stored under the name by which the CurveModel below refers to it; the handle
    // can be closed once it is saved.
    ASSERT_EQ(CCurveDGCSaveAsRef(curveLibraryHandle(), aim, "aim"), 0);
    CCurveResourceClose(curveLibraryHandle(), aim);

    // The ramp's tone value grows linearly, so the compensation is the aim.
    const auto curve = makeMeasuredDgcCurve(cyanRamp(), 0, 2, 0, boost::make_shared<CurveModel>("aim"));
    ASSERT_TRUE(curve);
    // The aim runs straight between its points (0, 0), (50, 25) and (100, 100). Input 25 is
    // halfway along the first piece and gives 12.5; input 75 is halfway along the second and gives
    // 25 + 37.5 = 62.5.
    const double inputs[3] = {25.0, 50.0, 75.0};
    double outputs[3] = {-1, -1, -1};
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(curveLibraryHandle(), curve->openCurve(), 3, inputs, outputs), 0);
    EXPECT_NEAR(outputs[0], 12.5, 1e-6);
    EXPECT_NEAR(outputs[1], 25.0, 1e-6);
    EXPECT_NEAR(outputs[2], 62.5, 1e-6);

    // A reference the store does not hold gives no curve; the linear curve
    // is no reference at all.
    EXPECT_FALSE(makeMeasuredDgcCurve(cyanRamp(), 0, 2, 0, boost::make_shared<CurveModel>("gone")));
    EXPECT_TRUE(makeMeasuredDgcCurve(cyanRamp(), 0, 2, 0, boost::make_shared<CurveModel>(std::string())));
}

// The start-up installs the smoothing and synchronizing steps of the
// processing wizard.
TEST_F(OctavaneModuleTest, TheProcessingWizardGetsItsSmoothingAndSynchronizingSteps)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    auto data = boost::make_shared<OvWizardData>();
    data->setInkSet(static_cast<TCMS::InkSet>(0), inkModelsOfInkSet(0), true, false);
    const OvnSectionPtr cmyk = data->section(SectionCMYK);
    ASSERT_TRUE(cmyk);
    for (int workflow : {0, 3}) {
        // The workflow is set before the wizard is built, and each round builds a new wizard, so
        // the pages found belong to this workflow.
        data->setDesiredCurveWorkflow(workflow, "", false);
        OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
        EXPECT_TRUE(dynamic_cast<OvSmoothPage*>(wizard.page(1))) << workflow;
        // Compares two truth values, so it tests both directions: workflow 0 must have the
        // synchronizing page at id 2 and workflow 3 must not.
        EXPECT_EQ(dynamic_cast<OvSynchronizePage*>(wizard.page(2)) != nullptr, workflow != 3);
    }
}

} // namespace
