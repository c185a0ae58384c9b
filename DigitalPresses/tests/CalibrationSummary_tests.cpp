/*
 * Runs the digital press calibration wizard against a simulated instrument and press, then checks
 * what the summary page reports and what it leaves behind: an ICC profile, its assignment to the
 * press configuration and the color strategies. The wizard tests write a CMYK grid chart into a
 * layout folder, load it and fill the wizard's measure model with readings. Entering the summary
 * page then builds the profile and strategies, so chart, readings and wizard data must be in place
 * before that. Some tests walk there from the name page, others set the data by hand and start on
 * the summary. The closing tests call the chart reader and the profile storage functions directly.
 */
#include "DigitalPresses/DPCCreateStrategyPage.h"
#include "DigitalPresses/DPCPrintOverprintChartPage.h"
#include "DigitalPresses/SelectProfileNamePage.h"
#include "DigitalPresses/DPCSummaryPage.h"
#include "DigitalPresses/DPCWizardData.h"
#include "DigitalPresses/DigitalPressCalibrateWizard.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileMeasurements.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/tests/MeasurePagesTestSupport.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/PressDeviceHistory.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>
#include <QLineEdit>

#include <lcms2.h>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;
using Entries = std::vector<DPCWizardData::Strategy>;

// Fixture that gives each test its own layout folder, a simulated press profile and a recorded
// press history. The simulation settings go through free functions and are not held in the
// fixture, so whatever SetUp switches on, TearDown has to switch off again or the next test
// inherits it.
class CalibrationSummaryTest : public SessionTest
{
protected:
    void SetUp() override
    {
        // The base goes first because m_library and m_dir, used below, come from it.
        SessionTest::SetUp();
        // Answers true for whatever widget asks, so the wizard's instrument check passes with no
        // device attached.
        setCalibrationSpectroCheck([](QWidget*) { return true; });
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        m_layouts = m_dir / "cms" / "layouts";
        fs::create_directories(m_layouts);
        writeProoferProfile();
        Measure::setDummyProoferDrift(11, 0.03);
        // Registers the address of a member, so it must be withdrawn before the fixture is
        // destroyed; TearDown does that first.
        setPressDeviceHistory(&m_history);
    }
    void TearDown() override
    {
        setPressDeviceHistory(nullptr);
        Measure::setDummyProoferProfile(std::string());
        Measure::setDummyProoferDrift(0, 0.0);
        // Pairs with TCMS_MeasureInit and comes before the base teardown, because the measuring
        // library was started on the base's m_library.
        TCMS_MeasureEnd();
        setCalibrationSpectroCheck({});
        SessionTest::TearDown();
    }
    // The simulated press prints through the built-in offset profile.
    void writeProoferProfile()
    {
        // The handle is needed only long enough to write its ICC profile to disk and is released
        // by TCMS_ProcKill. From then on the simulation works from the file path.
        TProc* offset = TCMS_ProcDBNew("crom_offs");
        ASSERT_TRUE(offset);
        // Kept in a member because the printing fixture further down gives the same file to its
        // simulated press.
        m_proofer = (m_dir / "press.icc").string();
        ASSERT_TRUE(cmsSaveProfileToFile(TCMS_ProcGetProfile(offset), m_proofer.c_str()));
        TCMS_ProcKill(offset);
        Measure::setDummyProoferProfile(m_proofer);
    }
    // A CMYK chart whose patches are every combination of the levels.
    std::string addGridLayout(const std::vector<double>& levels)
    {
        std::vector<std::vector<double>> rows;
        // n levels give n to the fourth rows, with black varying fastest: {0, 100} makes 16
        // patches, {0, 50, 100} makes 81 and five levels make 625. With {0, 100}, the row at index
        // 3 is 0, 0, 100, 100.
        for (double c : levels)
            for (double m : levels)
                for (double y : levels)
                    for (double k : levels)
                        rows.push_back({c, m, y, k});
        // Leaves its result in chart.txt under m_dir, from where the next lines copy it under the
        // layout's name.
        chart(rows);
        const std::string path = (m_layouts / "grid.it8").string();
        // Overwriting lets a test lay down a second grid without copy_file throwing on the
        // existing target.
        fs::copy_file(m_dir / "chart.txt", path, fs::copy_options::overwrite_existing);
        // The description shares the chart's base name and carries the name of the meter in use at
        // this moment. The stream is a temporary, so the file is closed at the end of the
        // statement and is complete before a wizard loads the chart.
        std::ofstream(m_layouts / "grid.layout") << "gui = Grid\nspectro = " << Measure::Meter::instance()->meterName()
                                                 << "\ninkset = 0\nhighres = 0\nreadonly = 0\n";
        // This is the path of the chart data, not of the .layout file. It is what loadChart takes
        // and what the finished profile later reports as its chart name.
        return path;
    }
    // Builds a wizard for the configuration of press WS-1 selected by cms. The caller still has to
    // load a chart before there is a measure model to fill.
    std::unique_ptr<DigitalPressCalibrateWizard> makeWizard(int cms, bool inlineMeasurement = false)
    {
        auto wizard =
            std::make_unique<DigitalPressCalibrateWizard>(nullptr, configuration("WS-1", cms), inlineMeasurement);
        // A fixed source makes the condition independent of any instrument. The value 1 is the one
        // measurementConditionText renders as M1.
        wizard->setMeasurementConditionSource([] { return 1; });
        wizard->setUpCalibratePages();
        return wizard;
    }
    // Measures every patch with the simulated instrument; skip leaves one
    // patch unmeasured.
    static void measure(const boost::shared_ptr<Measure::Model>& model, int skip = -1)
    {
        // Patch numbers start at 0, so the default skip of -1 matches none and the whole chart is
        // measured.
        for (int nr = 0; nr < model->nrSamples(); ++nr) {
            if (nr == skip)
                continue;
            Measure::Sample* sample = model->sample(unsigned(nr));
            double lab[3];
            // The reading depends on the device values and the patch id. The accuracy test calls
            // the same function again with the same arguments to get its expected colours.
            Measure::dummyReading(sample->device(), sample->id(), lab);
            // Writes the measurement slot that averageLabDistance also reads; the two indexes have
            // to stay equal.
            sample->measurement(4)->set(lab);
        }
    }
    // Runs the wizard from the name page through the summary.
    DPCSummaryPage* finish(DigitalPressCalibrateWizard& wizard, const std::string& name)
    {
        // Expects a loaded and measured chart, and a MessageBoxAnswerer alive in the caller. The
        // start id takes effect through restart, which is why it is set first.
        wizard.setStartId(DigitalPressCalibrateWizard::SelectProfileNamePageId);
        wizard.restart();
        auto* namePage = dynamic_cast<SelectProfileNamePage*>(wizard.currentPage());
        // The EXPECT only records the failure; the explicit return keeps the null page from being
        // used. Callers therefore have to check the returned pointer.
        EXPECT_TRUE(namePage);
        if (!namePage)
            return nullptr;
        namePage->nameEdit()->setText(QString::fromStdString(name));
        wizard.next();
        EXPECT_EQ(wizard.currentId(), DigitalPressCalibrateWizard::CreateStrategyPageId);
        // Accepts the strategy page as it stands, so the strategy gets its proposed name: the
        // profile name followed by _CMYK, as in 'Measured Gloss_CMYK'. This step also enters the
        // summary page, where the profile is built.
        wizard.next();
        EXPECT_EQ(wizard.currentId(), DigitalPressCalibrateWizard::SummaryPageId);
        // Null when the wizard stopped on some other page, so a refused step shows up in the
        // caller's assertion as well.
        return dynamic_cast<DPCSummaryPage*>(wizard.currentPage());
    }
    // Empty when the library holds no profile of that name, which the failure test uses as its
    // proof that nothing was left behind.
    std::string profileFile(const std::string& name) const { return TCMSDB_ProcGetFilePath(m_library, name.c_str()); }

    fs::path m_layouts;
    std::string m_proofer;
    ModelsTest::RecordingPressHistory m_history;
};

// The values -1 and 4 sit just outside the known range of 0 to 3 on either side, and both must
// give an empty text and not a made-up name.
TEST(CalibrationSummaryTexts, MeasurementConditionsAsProfileText)
{
    // clang-format off
    const struct { int condition; const char* text; } cases[] = {
        {-1, ""}, {0, "M0"}, {1, "M1"}, {2, "M2"}, {3, "M3"}, {4, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(measurementConditionText(c.condition), c.text) << c.condition;
}

// The measure pages take what the profile the configuration prints with
// says of the chart's patches, for inks no ink book knows; a configuration
// without a profile gives them nothing to predict with.
TEST_F(CalibrationSummaryTest, TheMeasurePagesPredictTheChartByTheConfigurationsProfile)
{
    const std::string chart = addGridLayout({0, 100});
    // The test depends on the configuration starting without a profile; otherwise the first half
    // would prove nothing.
    ASSERT_FALSE(configuration("WS-1", 1)->profile());
    {
        // The inner scope destroys this wizard before the configuration gets its profile, so the
        // two halves share no wizard state.
        const auto wizard = makeWizard(1);
        ASSERT_TRUE(wizard->loadChart(chart));
        EXPECT_FALSE(wizard->data()->measurePagesParams()->patchPrediction());
    }
    const auto profile = findProfile("Offset CMYK");
    ASSERT_TRUE(profile);
    configuration("WS-1", 1)->setProfile(profile);
    ASSERT_TRUE(configuration("WS-1", 1)->profile());
    // The assignment comes before both the construction of the wizard and the loading of the
    // chart, so the prediction can draw on the profile at either point.
    const auto wizard = makeWizard(1);
    ASSERT_TRUE(wizard->loadChart(chart));
    EXPECT_TRUE(predictsAsProfile(wizard->data()->measurePagesParams()->patchPrediction(), profile));
}

TEST_F(CalibrationSummaryTest, FinishedCalibrationMakesAssignsAndUsesTheProfile)
{
    // Three levels give 81 patches, so the middle tones are measured too and not just the corners
    // of the ink space.
    const std::string chart = addGridLayout({0, 50, 100});
    const auto wizard = makeWizard(1);
    wizard->show();
    ASSERT_TRUE(wizard->loadChart(chart));
    measure(wizard->data()->measureModel());

    // Answers Yes to message boxes for as long as it is in scope. It has to exist before the
    // wizard moves, since a modal box would otherwise wait for a user.
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    DPCSummaryPage* summary = finish(*wizard, "Measured Gloss");
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->succeeded()) << summary->warningText().toStdString();
    EXPECT_EQ(summary->title(), "SUMMARY");
    // Success is shown by two widgets in opposition: the congratulations are visible and the
    // warning hidden. The failure tests expect the congratulations to be hidden.
    EXPECT_FALSE(summary->congratulationsLabel()->isHidden());
    EXPECT_EQ(summary->congratulationsLabel()->text(),
              "CONGRATULATIONS! YOUR DIGITAL PRESS HAS BEEN SET UP FOR THE SUBSTRATE 'Gloss Coated'");
    EXPECT_TRUE(summary->warning()->isHidden());
    EXPECT_EQ(summary->profileLabel()->text(), "A PROFILE 'Measured Gloss' WAS MEASURED SUCCESSFULLY");
    EXPECT_EQ(summary->strategiesLabel()->text(), "A COLOR STRATEGY 'Measured Gloss_CMYK' WAS CREATED");

    // Assigned, described and with its strategy from itself to itself.
    const auto profile = configuration("WS-1", 1)->profile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name(), "Measured Gloss");
    EXPECT_EQ(profile->inkSetNumber(), 0);
    EXPECT_EQ(profile->substrate(), "Gloss Coated");
    EXPECT_EQ(profile->screening(), "HDI Rainbow");
    EXPECT_EQ(profile->inkType(), "Std");
    EXPECT_TRUE(findStrategyByName("Measured Gloss_CMYK"));

    // Little CMS opens it as a CMYK output profile with both tables.
    cmsHPROFILE icc = cmsOpenProfileFromFile(profileFile("Measured Gloss").c_str(), "r");
    // The file is opened with Little CMS directly and not through the application's library, so
    // the checks hold for an independent reader.
    ASSERT_TRUE(icc);
    EXPECT_EQ(cmsGetDeviceClass(icc), cmsSigOutputClass);
    EXPECT_EQ(cmsGetColorSpace(icc), cmsSigCmykData);
    EXPECT_EQ(cmsGetPCS(icc), cmsSigLabData);
    EXPECT_TRUE(cmsIsTag(icc, cmsSigAToB0Tag));
    EXPECT_TRUE(cmsIsTag(icc, cmsSigBToA0Tag));

    // Against the simulated press at the chart's device values, and the
    // inverse table brings each measured colour back.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Little CMS takes CMYK doubles as percentages, the same 0 to 100 scale as the chart, so
    // device values go in unconverted. NOOPTIMIZE keeps it from replacing the profile's tables
    // with a resampled shortcut, whose error would otherwise be mixed into the result.
    cmsHTRANSFORM forward =
        cmsCreateTransform(icc, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM backward =
        cmsCreateTransform(lab, TYPE_Lab_DBL, icc, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    ASSERT_TRUE(forward && backward);
    double sum = 0.0, worst = 0.0, roundTrip = 0.0;
    const auto model = wizard->data()->measureModel();
    // Each patch is judged twice. Its device values go forward and are compared with the reading;
    // then the reading goes backward to ink values and forward again, and the colour that returns
    // is compared with the same reading. Comparing colours rather than inks matters because
    // several CMYK mixes can give one colour.
    for (int nr = 0; nr < model->nrSamples(); ++nr) {
        Measure::Sample* sample = model->sample(unsigned(nr));
        double device[4], press[3];
        // The copy relies on the chart having exactly four device channels, which the CMYK grid
        // guarantees.
        std::copy(sample->device().begin(), sample->device().end(), device);
        Measure::dummyReading(sample->device(), sample->id(), press);
        cmsCIELab made, expected{press[0], press[1], press[2]}, back;
        cmsDoTransform(forward, device, &made, 1);
        const double dE = cmsCIE2000DeltaE(&made, &expected, 1, 1, 1);
        sum += dE;
        worst = std::max(worst, dE);
        double inverse[4];
        cmsDoTransform(backward, &expected, inverse, 1);
        cmsDoTransform(forward, inverse, &back, 1);
        roundTrip += cmsCIE2000DeltaE(&back, &expected, 1, 1, 1);
    }
    // The mean bounds the overall fit, while the separate worst-case limit catches a single bad
    // patch that 80 good ones would hide.
    EXPECT_LT(sum / model->nrSamples(), 1.0);
    EXPECT_LT(worst, 3.0);
    // Most patches of the chart lie on the gamut's surface, where the coarse
    // inverse table interpolates towards clipped nodes.
    EXPECT_LT(roundTrip / model->nrSamples(), 6.0);
    cmsDeleteTransform(forward);
    cmsDeleteTransform(backward);
    cmsCloseProfile(lab);
    cmsCloseProfile(icc);

    // Finish closes without asking, the quit-later button being gone.
    QAbstractButton* quit = wizard->button(QWizard::WizardButton(WizardWithHistory::customButtonId(1)));
    EXPECT_TRUE(quit->isHidden());
    wizard->accept();
    EXPECT_FALSE(wizard->isVisible());
}

// The press prints what its hot folder is handed, the instrument reads the
// printed sheet through the wizard's own measuring, and the profile the
// calibration builds describes the press as it prints now.
class PressCalibrationWorldTest : public CalibrationSummaryTest
{
protected:
    void SetUp() override
    {
        // The base setup writes the press profile and fills m_proofer, which the device
        // description below needs.
        CalibrationSummaryTest::SetUp();
        // The object is only a way in: the device set here is still there for the separate World
        // that the test creates later.
        printworld::World world;
        printworld::DeviceSpec press;
        // Has to match the press name makeWizard uses, since the printed sheet is looked up and
        // checked under that name.
        press.name = "WS-1";
        press.profile = m_proofer;
        press.seed = 23;
        press.drift = 1.0;
        ASSERT_TRUE(world.setDevice(press));
        Measure::Meter::instance()->setDummy(Measure::Meter::Strip);
        // The reconnect follows each change of the dummy instrument, here and in TearDown, so that
        // the meter is opened anew with the current setting.
        Measure::Meter::instance()->reconnect(true);
    }
    void TearDown() override
    {
        // The simulated instrument is taken away while the measuring library is still running, as
        // the base teardown ends it.
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
        CalibrationSummaryTest::TearDown();
    }
    // The grid layout with one PDF page in a folder of its own, as the
    // layout lists its pages.
    std::string addPrintableGrid(const std::vector<double>& levels)
    {
        const std::string path = addGridLayout(levels);
        fs::create_directories(m_dir / "pdf");
        // Binary mode stops newline translation on platforms that do it; a PDF refers to its
        // objects by byte offset, so changed line ends would shift them.
        std::ofstream(m_dir / "pdf" / "grid.pdf", std::ios::binary) << onePagePdf("grid");
        // Append mode is essential: addGridLayout has already written the layout's other keys, and
        // a plain open would erase them. The name grid is also the one the printed sheet is found
        // by.
        std::ofstream(m_layouts / "grid.layout", std::ios::app)
            << "pdffolder = " << (m_dir / "pdf").string() << "\npdf = grid.pdf\n";
        return path;
    }
    static double averageLabDistance(const boost::shared_ptr<Measure::Model>& model, const printworld::Lab& to)
    {
        // Averages the CIEDE2000 distance of the patches to one fixed colour. A single patch
        // without a reading turns the whole result into -1, a value no true mean can have.
        double sum = 0.0;
        for (int nr = 0; nr < model->nrSamples(); ++nr) {
            const double* lab = model->sample(unsigned(nr))->measurement(4)->measurement();
            if (!lab)
                return -1.0;
            cmsCIELab a{lab[0], lab[1], lab[2]}, b{to.L, to.a, to.b};
            sum += cmsCIE2000DeltaE(&a, &b, 1, 1, 1);
        }
        return sum / model->nrSamples();
    }
};

TEST_F(PressCalibrationWorldTest, ProfileOfThePrintedChartPredictsThePress)
{
    // Five levels give 625 patches, enough inner points for the profile to be judged on colours
    // that were not printed.
    const std::string chart = addPrintableGrid({0, 25, 50, 75, 100});
    const auto wizard = makeWizard(1);
    wizard->show();
    ASSERT_TRUE(wizard->loadChart(chart));
    const auto model = wizard->data()->measureModel();
    ASSERT_TRUE(model);

    // Not yet printed: every patch reads as blank paper.
    measureEveryPage(*wizard->measurePages(), 20000);
    EXPECT_LT(averageLabDistance(model, printworld::blankPaper()), 1.0);
    // Removes the paper readings, so that what the profile is built from can only come from the
    // second measuring, after the sheet was printed.
    for (int nr = 0; nr < model->nrSamples(); ++nr)
        model->sample(unsigned(nr))->measurement(4)->clear();

    // Fetched by id without navigating to it, which lets the test print while the wizard stays
    // where it is.
    auto* print = dynamic_cast<DPCPrintOverprintChartPage*>(wizard->page(DigitalPressCalibrateWizard::PrintChartPage));
    ASSERT_TRUE(print);
    ASSERT_TRUE(print->printChart(nullptr));
    // A fresh World sees the sheet the wizard just printed, so the handover really went through
    // the press and not through shared objects in the test.
    printworld::World world;
    const auto sheet = world.latestSheet("grid");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "WS-1");
    // One printed sample per patch of the chart; a page lost on the way would show here before any
    // measuring.
    EXPECT_EQ(sheet->samples.size(), std::size_t(model->nrSamples()));

    measureEveryPage(*wizard->measurePages(), 20000);
    // Same call and same instrument as before the print, yet the mean moves from under 1 to over
    // 20. That difference is the proof that the printed sheet is being read.
    EXPECT_GT(averageLabDistance(model, printworld::blankPaper()), 20.0);

    MessageBoxAnswerer answerer(QMessageBox::Yes);
    DPCSummaryPage* summary = finish(*wizard, "Printed Gloss");
    ASSERT_TRUE(summary);
    // Fatal here, because the checks that follow open the profile this run should have made.
    ASSERT_TRUE(summary->succeeded()) << summary->warningText().toStdString();

    cmsHPROFILE icc = cmsOpenProfileFromFile(profileFile("Printed Gloss").c_str(), "r");
    ASSERT_TRUE(icc);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM forward =
        cmsCreateTransform(icc, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    ASSERT_TRUE(forward);
    // Device values between the chart's own levels.
    double sum = 0.0, worst = 0.0;
    // Three values per ink make 81 colours. None of the magenta or yellow values is a chart level,
    // so every colour is interpolated, even where cyan is 50 or black is 0 or 25.
    int n = 0;
    for (double c : {10.0, 50.0, 85.0})
        for (double m : {20.0, 60.0, 90.0})
            for (double y : {5.0, 45.0, 80.0})
                for (double k : {0.0, 25.0, 60.0}) {
                    double device[4] = {c, m, y, k};
                    cmsCIELab made;
                    cmsDoTransform(forward, device, &made, 1);
                    // The reference comes from the press model itself and not from the measured
                    // sheet, so an error in printing or measuring counts against the profile too.
                    const printworld::Lab pressLab = world.predict("WS-1", {c, m, y, k});
                    cmsCIELab expected{pressLab.L, pressLab.a, pressLab.b};
                    const double dE = cmsCIE2000DeltaE(&made, &expected, 1, 1, 1);
                    sum += dE;
                    worst = std::max(worst, dE);
                    ++n;
                }
    // The figures are printed on success as well. Only the mean has a limit here; the worst value
    // is for the reader.
    std::printf("press calibration: mean dE00 %.2f, worst %.2f over %d colours\n", sum / n, worst, n);
    EXPECT_LT(sum / n, 2.0);
    cmsDeleteTransform(forward);
    cmsCloseProfile(lab);
    cmsCloseProfile(icc);
    wizard->accept();
}

// The label follows the number of strategies: two give a list, one gives the singular sentence. An
// empty list reads the same as creation switched off, even with creation on.
TEST_F(CalibrationSummaryTest, ListsTheStrategiesMadeAndAddsWhite)
{
    const std::string chart = addGridLayout({0, 100});
    // clang-format off
    const struct { bool create; bool white; Entries list; std::string label; std::vector<std::string> made; } cases[] = {
        {true, false, {{"S One", 0}, {"S Two", 1}},
         "THE FOLLOWING STRATEGIES WERE CREATED:\n\n    S One\n    S Two", {"S One", "S Two"}},
        {true, false, {{"S Three", 0}}, "A COLOR STRATEGY 'S Three' WAS CREATED", {"S Three"}},
        {false, false, {{"S Off", 0}}, "YOU CHOSE NOT TO CREATE A COLOR STRATEGY", {}},
        {true, false, {}, "YOU CHOSE NOT TO CREATE A COLOR STRATEGY", {}},
    };
    // clang-format on
    int run = 0;
    for (const auto& c : cases) {
        const auto wizard = makeWizard(1);
        ASSERT_TRUE(wizard->loadChart(chart));
        measure(wizard->data()->measureModel());
        const auto data = wizard->data();
        // The counter makes each name unique, as the runs share one library and configuration.
        data->setProfileName("Profile " + std::to_string(++run), true);
        data->setCreateStrategies(c.create);
        data->setStrategies(c.list);
        data->setAddWhiteInk(c.white);
        // Skips the earlier pages by starting on the summary, with the setters above standing in
        // for what the user would have entered. All of them must precede restart, which enters the
        // page and starts the work.
        wizard->setStartId(DigitalPressCalibrateWizard::SummaryPageId);
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        wizard->restart();
        auto* summary = dynamic_cast<DPCSummaryPage*>(wizard->currentPage());
        ASSERT_TRUE(summary);
        EXPECT_TRUE(summary->succeeded()) << summary->warningText().toStdString();
        EXPECT_EQ(summary->strategiesLabel()->text().toStdString(), c.label);
        for (const auto& name : c.made) {
            // Looked up by name in the database model, so the label alone is not taken as evidence
            // that a strategy exists.
            const auto strategy = colorObjectDatabaseModel()->strategies()->refreshStrategy(name);
            ASSERT_TRUE(strategy) << name;
            // No white was asked for in these runs, so the strategies carry no exceptions; with
            // white there is exactly one.
            EXPECT_EQ(strategy->numExceptions(), 0) << name;
        }
        if (c.list.size() == 2 && c.create)
            EXPECT_FALSE(findStrategyByName("S Off"));
    }
}

// The steps are not all or nothing. A failure while making strategies marks the whole run as
// failed but does not undo the finished profile, unlike a failure in the profile step, which
// leaves nothing.
TEST_F(CalibrationSummaryTest, WhiteThatCannotBeFoundIsAStrategyError)
{
    // The colour settings here have no white ink.
    const std::string chart = addGridLayout({0, 100});
    const auto wizard = makeWizard(1);
    ASSERT_TRUE(wizard->loadChart(chart));
    measure(wizard->data()->measureModel());
    wizard->data()->setProfileName("With White", false);
    wizard->data()->setStrategies({{"S White", 0}});
    wizard->data()->setAddWhiteInk(true);
    wizard->setStartId(DigitalPressCalibrateWizard::SummaryPageId);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    wizard->restart();
    auto* summary = dynamic_cast<DPCSummaryPage*>(wizard->currentPage());
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->succeeded());
    EXPECT_EQ(summary->warningText(), "ERROR CREATING COLOR STRATEGY (The white ink could not be found)");
    // The profile and its assignment stay; no strategy is made.
    EXPECT_EQ(summary->profileLabel()->text(), "A PROFILE 'With White' WAS MEASURED SUCCESSFULLY");
    EXPECT_TRUE(summary->strategiesLabel()->text().isEmpty());
    EXPECT_TRUE(summary->congratulationsLabel()->isHidden());
    EXPECT_FALSE(findStrategyByName("S White"));
    ASSERT_TRUE(configuration("WS-1", 1)->profile());
    EXPECT_EQ(configuration("WS-1", 1)->profile()->name(), "With White");
}

TEST_F(CalibrationSummaryTest, WhiteIsKeptInEveryStrategyMade)
{
    // A white ink in the book the wizard takes it from.
    ASSERT_EQ(TIDB_FlushBookAs(m_library, "process", "ZazuzirOdavez", nullptr, nullptr, nullptr), 0);
    // The book was just copied from the process book, and its write protection is lifted before an
    // ink is added.
    TIDB_BookSetWriteProt(m_library, "ZazuzirOdavez", false);
    // The ink is released by TInk_Kill through the deleter, even when one of the assertions below
    // returns early.
    std::unique_ptr<TInk, void (*)(TInk*)> black(TIDB_GetInk(m_library, "ZazuzirOdavez", "black"), TInk_Kill);
    ASSERT_TRUE(black);
    int page = 0, column = 0, row = 0;
    ASSERT_EQ(TIDB_GetFreePositionInBook(m_library, "ZazuzirOdavez", &page, &column, &row), 0) << error_get();
    // Black's data is stored under a new name; for this test it matters that an ink called White
    // can be found, not what colour it has.
    ASSERT_EQ(TIDB_AddInk(m_library, "ZazuzirOdavez", page, column, row, black.get(), "White", false), 0)
        << error_get() << " " << page << " " << column << " " << row;
    ASSERT_EQ(TIDB_FlushBook(m_library, "ZazuzirOdavez", nullptr, nullptr), 0);
    // The model is dropped and created again after the book is flushed, so that it is loaded with
    // the new ink in it. The findInk check confirms this before the wizard relies on it.
    releaseColorObjectDatabaseModel();
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    ASSERT_TRUE(findInk("ZazuzirOdavez", "White"));

    const std::string chart = addGridLayout({0, 100});
    const auto wizard = makeWizard(1);
    ASSERT_TRUE(wizard->loadChart(chart));
    measure(wizard->data()->measureModel());
    wizard->data()->setProfileName("White Profile", false);
    // One strategy of the profile's own ink set, one without black.
    wizard->data()->setStrategies({{"W Same", 0}, {"W Less", 1}});
    wizard->data()->setAddWhiteInk(true);
    wizard->setStartId(DigitalPressCalibrateWizard::SummaryPageId);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    wizard->restart();
    auto* summary = dynamic_cast<DPCSummaryPage*>(wizard->currentPage());
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->succeeded()) << summary->warningText().toStdString();
    for (const char* name : {"W Same", "W Less"}) {
        const auto strategy = colorObjectDatabaseModel()->strategies()->refreshStrategy(name);
        ASSERT_TRUE(strategy) << name;
        // Exactly one exception, with option 1, is how a kept white shows in a strategy. It must
        // be there whether or not the strategy's inks match those of the profile.
        ASSERT_EQ(strategy->numExceptions(), 1) << name;
        EXPECT_EQ(strategy->exceptionOption(0), 1) << name;
    }
}

TEST_F(CalibrationSummaryTest, UnmeasuredPatchFailsAndLeavesNoProfile)
{
    const std::string chart = addGridLayout({0, 100});
    const auto wizard = makeWizard(1);
    ASSERT_TRUE(wizard->loadChart(chart));
    // One gap at index 3 among 16 patches is enough to refuse the whole profile.
    measure(wizard->data()->measureModel(), 3);
    wizard->data()->setProfileName("Half Measured", false);
    wizard->data()->setStrategies({{"Never", 0}});
    wizard->setStartId(DigitalPressCalibrateWizard::SummaryPageId);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    wizard->restart();
    auto* summary = dynamic_cast<DPCSummaryPage*>(wizard->currentPage());
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->succeeded());
    EXPECT_EQ(summary->warningText(), "ERROR CREATING PROFILE (Empty measurement)");
    EXPECT_TRUE(summary->congratulationsLabel()->isHidden());
    EXPECT_TRUE(summary->profileLabel()->text().isEmpty());
    EXPECT_TRUE(summary->strategiesLabel()->text().isEmpty());
    // No entry may remain in the library either, so a failed run does not leave a half-made
    // profile under the chosen name.
    EXPECT_TRUE(profileFile("Half Measured").empty());
    EXPECT_FALSE(findStrategyByName("Never"));
    // The configuration may have no profile at all, hence the null check; any outcome but the
    // failed profile is accepted.
    EXPECT_NE(configuration("WS-1", 1)->profile() ? configuration("WS-1", 1)->profile()->name() : "", "Half Measured");
}

TEST_F(CalibrationSummaryTest, ProfileDescriptionNamesTheInstrumentAndCondition)
{
    const std::string chart = addGridLayout({0, 100});
    // clang-format off
    const struct { bool inlineMeasurement; const char* spectro; } cases[] = {
        {false, ""}, {true, "HP SPM"},
    };
    // clang-format on
    int run = 0;
    for (const auto& c : cases) {
        const auto wizard = makeWizard(1, c.inlineMeasurement);
        ASSERT_TRUE(wizard->loadChart(chart));
        measure(wizard->data()->measureModel());
        const std::string name = "Described " + std::to_string(++run);
        wizard->data()->setProfileName(name, false);
        wizard->data()->setCreateStrategies(false);
        // Calls createProfile directly on the page without entering it, so only the profile step
        // runs.
        auto* summary = dynamic_cast<DPCSummaryPage*>(wizard->page(DigitalPressCalibrateWizard::SummaryPageId));
        summary->createProfile(name, nullptr);
        TProc* proc = TCMS_ProcDBNew(m_library, name.c_str());
        ASSERT_TRUE(proc);
        // The table's name applies to inline measurement only. Otherwise the expected name is
        // whatever the connected meter reports, which the table cannot know in advance.
        const std::string spectro = c.inlineMeasurement ? c.spectro : Measure::Meter::instance()->meterName();
        const char* stored = TCMS_ProcGetSpectrophotometerName(proc);
        // The getters hand back C strings that may be null, and building a std::string from null
        // is undefined, so null is read as empty.
        EXPECT_EQ(std::string(stored ? stored : ""), spectro);
        const char* chartName = TCMS_ProcGetChartName(proc);
        EXPECT_EQ(std::string(chartName ? chartName : ""), chart);
        const char* condition = TCMS_ProcGetMeasurementCondition(proc);
        EXPECT_EQ(std::string(condition ? condition : ""),
                  measurementConditionText(int(Measure::Meter::instance()->getMeasurementCondition())));
        // Complete is reported as 1 once measured data has been saved; the last test shows 0 for
        // an entry that was only registered.
        EXPECT_EQ(TCMSDB_ProcGetIsComplete(m_library, name.c_str()), 1);
        TCMS_ProcKill(proc);
    }
}

TEST_F(CalibrationSummaryTest, ChartSeriesCountTheLevelsOfEachDeviceField)
{
    // Worked through by column: C holds 0, 50, 100 and has 3 levels, M is 0 throughout and has 1,
    // and Y holds 10, 10, 20 and has 2. The sample id and LAB_L are not device fields and must not
    // be counted.
    const std::string body = "BEGIN_DATA_FORMAT\nSAMPLE_ID\tCMY_C\tCMY_M\tCMY_Y\tLAB_L\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS 3\nBEGIN_DATA\n1\t0\t0\t10\t90\n2\t50\t0\t10\t60\n"
                             "3\t100\t0\t20\t40\nEND_DATA\n";
    // clang-format off
    const struct { std::string text; int result; std::vector<std::string> keys; std::vector<int> levels; } cases[] = {
        {"CGATS.17\nNUMBER_OF_FIELDS 5\n" + body, 0, {"CMY_C", "CMY_M", "CMY_Y"}, {3, 1, 2}},
        {"CGATS.17\n" + body, 0, {"CMY_C", "CMY_M", "CMY_Y"}, {3, 1, 2}},
        {"CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t50\n"
         "END_DATA\n", -1, {}, {}},
        {"not a chart", -1, {}, {}},
        {"", -1, {}, {}},
    };
    // clang-format on
    int run = 0;
    for (const auto& c : cases) {
        const fs::path path = m_dir / ("series" + std::to_string(++run) + ".it8");
        std::ofstream(path) << c.text;
        std::vector<std::string> keys;
        std::vector<int> channels, levels;
        std::vector<double> first, last;
        EXPECT_EQ(TCMS_LayoutGetKeysAndSeries(path.string(), keys, channels, levels, first, last), c.result) << run;
        // After a refusal the output vectors are not looked at; only the return value counts.
        if (c.result != 0)
            continue;
        EXPECT_EQ(keys, c.keys) << run;
        EXPECT_EQ(levels, c.levels) << run;
        EXPECT_EQ(channels, std::vector<int>({0, 1, 2})) << run;
        // First and last are the values at the ends of each series, so a field with one level,
        // such as M, has the same value in both.
        EXPECT_EQ(first, std::vector<double>({0, 0, 10})) << run;
        EXPECT_EQ(last, std::vector<double>({100, 0, 20})) << run;
    }
    std::vector<std::string> keys;
    std::vector<int> channels, levels;
    std::vector<double> first, last;
    EXPECT_EQ(TCMS_LayoutGetKeysAndSeries((m_dir / "missing.it8").string(), keys, channels, levels, first, last), -1);
}

TEST_F(CalibrationSummaryTest, ProfileDataRefusesWhatDoesNotFitTheProfile)
{
    const char* inks[] = {"cyan", "magenta", "yellow", "black"};
    const char* books[] = {"process", "process", "process", "process"};
    TCMS::ProcInfo info;
    info.text[5] = "Paper";
    // Registers the entry without measurements, so it exists in the library but counts as
    // incomplete. The data calls below need it by name.
    ASSERT_EQ(TCMSDB_ProcAdd(m_library, "Stand In", "print", 0.0, 200.0, 4, 0, nullptr, inks, books, 3, 0, 1, info), 0);
    EXPECT_EQ(TCMSDB_ProcGetIsComplete(m_library, "Stand In"), 0);
    // A line break in a text field is refused, where the plain 'Paper' was accepted.
    info.text[5] = "Bad\nline";
    EXPECT_NE(TCMSDB_ProcAdd(m_library, "Other", "print", 0.0, 200.0, 4, 0, nullptr, inks, books, 3, 0, 1, info), 0);
    EXPECT_NE(TCMSDB_ProcAdd(m_library, "Other", "link", 0.0, 200.0, 4, 0, nullptr, inks, books, 3, 0, 1, {}), 0);

    const auto threeSeries =
        TCMS_ProcFileDataSeriesStructureToList(3, 4, {"A", "B", "C"}, {0, 1, 2}, {2, 2, 2}, {0, 0, 0}, {100, 100, 100});
    EXPECT_FALSE(threeSeries);
    // Differs from the refused call above only in having a fourth series, which brings the count
    // level with the 4 passed as second argument.
    const auto series = TCMS_ProcFileDataSeriesStructureToList(4, 4, {"A", "B", "C", "D"}, {0, 1, 2, 3}, {2, 2, 2, 2},
                                                               {0, 0, 0, 0}, {100, 100, 100, 100});
    ASSERT_TRUE(series);
    // A copy with one channel removed no longer fits the four inks of the entry, so no data object
    // may come of it.
    TCMS::ProcSeriesList wrong = *series;
    wrong.channels.pop_back();
    EXPECT_FALSE(TCMS_ProcDataNew(m_library, "Stand In", 10, 3, wrong, 0, nullptr, {}, 0, -1));
    EXPECT_FALSE(TCMS_ProcDataNew(m_library, "No Such", 10, 4, *series, 0, nullptr, {}, 0, -1));
    TCMSProcData* data = TCMS_ProcDataNew(m_library, "Stand In", 10, 4, *series, 0, nullptr, {}, 0, -1);
    ASSERT_TRUE(data);
    // Device values are fractions here, not the percentages of the chart files: 1 is accepted and
    // 1.5 refused. A negative lightness is refused as well.
    const double paper[] = {1, 1, 1, 1}, outOfRange[] = {1, 1, 1.5, 1}, lab[] = {95, 0, 0}, badLab[] = {-5, 0, 0};
    EXPECT_EQ(TCMS_ProcMeasSetSamp(data, 0, paper, lab), 0);
    // Both bad samples aim at index 1 and pair one wrong argument with a good one, so each refusal
    // has a single cause.
    EXPECT_NE(TCMS_ProcMeasSetSamp(data, 1, outOfRange, lab), 0);
    EXPECT_NE(TCMS_ProcMeasSetSamp(data, 1, paper, badLab), 0);
    // One sample makes no profile and leaves the entry incomplete.
    EXPECT_NE(TCMS_ProcMeasSave(data, "Stand In", 1), 0);
    EXPECT_EQ(TCMSDB_ProcGetIsComplete(m_library, "Stand In"), 0);
    TCMS_ProcKill(data);
}

} // namespace
