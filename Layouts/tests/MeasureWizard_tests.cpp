// The measure wizard: the model's layouts, inks and names, the wizard's
// title and texts, the chosen chart's measure pages, and the summary page's
// name checks.
#include "Layouts/MeasureWizard.h"

#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Layouts/tests/FakeMeasureRun.h"
#include "Layouts/tests/MeasureLibraryFixture.h"

#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/MeasureChartWizardPages.h"
#include "WizardParts/OverprintChartServices.h"

#include <errno.h>
#include <QAbstractButton>
#include <boost/make_shared.hpp>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the measure wizard, its model and its single pages against small layouts written to the
// test's own folder, and checks what they show, name and save. The base fixture starts the library
// and makes the layouts folder; SetUp here adds the layouts, then creates the colour object
// database model that loads them, so the order matters. Tests either drive a real MeasureWizard or
// put one page on a FakeMeasureRun. Chart services, print-world folder and save dialog function
// are shared by the whole process, so what is changed here is put back for later tests.
class MeasureWizardTest : public MeasureLibraryTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it sets m_layouts and creates that folder, and addLayout writes into
        // it.
        MeasureLibraryTest::SetUp();
        // Plain reference layout. The next four each differ from it in one respect (resolution,
        // protection, instrument or ink set), so that a findLayouts row which returns a wrong
        // layout shows which filter let it through. They share the same default chart file.
        addLayout("Chart A", "inkset = 0\ninks = 4\nspectro = STRIP SPECTROPHOTOMETER\n");
        addLayout("High", "inkset = 0\ninks = 4\nhighres = 1\nspectro = STRIP SPECTROPHOTOMETER\n");
        addLayout("Locked", "inkset = 0\ninks = 4\nreadonly = 1\nspectro = STRIP SPECTROPHOTOMETER\n");
        addLayout("Other", "inkset = 0\ninks = 4\nspectro = TABLE SPECTROPHOTOMETER\n");
        addLayout("Five", "inkset = 5\ninksetnumbering = 2\ninks = 4\nspectro = STRIP SPECTROPHOTOMETER\n");
        // Has the same settings as "Chart A", so only its name can set it apart. The findLayouts
        // table expects it in no row, which means a search has to leave it out by name.
        addLayout("Octavane Layout (legacy)", "inkset = 0\ninks = 4\nspectro = STRIP SPECTROPHOTOMETER\n");
        // Read-only like "Locked", yet the row that asks for locked layouts expects "Locked"
        // alone. This one too has to be left out despite its matching settings.
        addLayout("ECI 2002, Classic layout (patch measurement only)",
                  "inkset = 0\ninks = 4\nreadonly = 1\nspectro = STRIP SPECTROPHOTOMETER\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        // Comes after the addLayout calls because the layouts are found on disk; a layout file
        // written later would not be among the children loaded here.
        colorObjectDatabaseModel()->layouts()->loadChildren(false, nullptr, nullptr);
        // These wizards run without the chart-making dialog, whichever suite
        // of this binary installed it before.
        savedChartServices = overprintChartServices();
        setOverprintChartServices({});
    }
    void TearDown() override
    {
        // Put back before the base class releases the database model and ends the library, so the
        // next suite finds the services it installed.
        setOverprintChartServices(savedChartServices);
        MeasureLibraryTest::TearDown();
    }
    OverprintChartServices savedChartServices;
    // Keeps the order of the layouts given; a caller that compares with a fixed list sorts the
    // result itself.
    static std::vector<std::string> names(const std::vector<boost::shared_ptr<LayoutModel>>& layouts)
    {
        std::vector<std::string> result;
        for (const auto& layout : layouts)
            result.push_back(layout->layoutName());
        return result;
    }
    // Looks the layout up anew in the loaded collection and hands it on as the base type that the
    // wizard model's constructor takes.
    boost::shared_ptr<ColorObjectModel> layout(const std::string& name) const
    {
        return colorObjectDatabaseModel()->layouts()->findLayout(name);
    }
};

// Resolution -1 accepts both kinds, 0 the normal and 1 the high-resolution layouts: for the strip
// instrument these give "Chart A" and "High", then "Chart A", then "High". The instrument is
// matched with its exact case, and an empty instrument finds nothing rather than everything. The
// locked flag selects one group or the other, never both.
TEST_F(MeasureWizardTest, FindsTheLayoutsOfTheInkSetResolutionInstrumentAndProtection)
{
    // The first argument is the ink set here, so this model must not see "Five", and the next one
    // must see nothing else.
    MeasureWizardModel zero(0, 0);
    MeasureWizardModel five(5, 0);
    using Names = std::vector<std::string>;
    // clang-format off
    const struct { MeasureWizardModel* model; int resolution; const char* instrument; bool locked; Names expected; } table[] = {
        {&zero, -1, "STRIP SPECTROPHOTOMETER", false, {"Chart A", "High"}},
        {&zero, 0,  "STRIP SPECTROPHOTOMETER", false, {"Chart A"}},
        {&zero, 1,  "STRIP SPECTROPHOTOMETER", false, {"High"}},
        {&zero, -1, "STRIP SPECTROPHOTOMETER", true,  {"Locked"}},
        {&zero, -1, "TABLE SPECTROPHOTOMETER", false, {"Other"}},
        {&zero, -1, "table spectrophotometer", false, {}},
        {&zero, -1, "",                        false, {}},
        {&five, -1, "STRIP SPECTROPHOTOMETER", false, {"Five"}},
    };
    // clang-format on
    for (const auto& row : table) {
        Names found = names(row.model->findLayouts(row.resolution, row.instrument, row.locked));
        // The order in which findLayouts returns its results is not part of what is checked, so
        // both sides are compared sorted.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, row.expected) << row.resolution << " " << row.instrument << " " << row.locked;
    }
}

// Goes through the model's states in turn: made from a layout, made from none, then given inks. A
// temporary profile and dummy measurements are to be had only in the last state; before it the
// calls return null instead of failing.
TEST_F(MeasureWizardTest, ModelTakesInkSetAndNameFromTheLayoutAndLooksUpChosenInks)
{
    MeasureWizardModel model(layout("Five"), 0);
    EXPECT_EQ(model.inkSet(), 5);
    EXPECT_EQ(model.defaultMeasurementName(), "Five");
    EXPECT_EQ(model.windowTitleName(), "Five");
    EXPECT_FALSE(model.inksChosen());
    EXPECT_FALSE(model.createTemporaryProfile()) << "no inks chosen";

    // The null pointer is spelled out with its type so that the constructor taking a layout is
    // chosen, not the one taking an ink set number. Without a layout the model falls back to ink
    // set 0 and an empty name, but still lists four inks.
    MeasureWizardModel empty(boost::shared_ptr<ColorObjectModel>(), 1);
    EXPECT_EQ(empty.inkSet(), 0);
    EXPECT_EQ(empty.defaultMeasurementName(), "");
    EXPECT_EQ(empty.inkSetInks().size(), 4u);
    EXPECT_EQ(empty.inks().size(), 4u);
    // Ink 5 stands in the first place instead of ink 0, so the checks below tell chosen inks from
    // the ink set's default ones and also prove that their order is kept.
    empty.setInks({TCMS::InkSetInk{5}, TCMS::InkSetInk{1}, TCMS::InkSetInk{2}, TCMS::InkSetInk{3}}, {});
    EXPECT_TRUE(empty.inksChosen());
    ASSERT_EQ(empty.inks().size(), 4u);
    EXPECT_EQ(empty.inks()[0]->name(), TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{5}));
    EXPECT_EQ(empty.inks()[1]->name(), TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{1}));
    const boost::shared_ptr<ProfileModel> profile = empty.createTemporaryProfile();
    ASSERT_TRUE(profile);

    // Dummy measurements: one Lab value per patch of the chart, read on the
    // sheet printed of it; blank paper while it was never printed.
    const auto chart = Measure::Model::newFromLayout((m_layouts / "Chart A.it8").string(), std::string());
    ASSERT_FALSE(chart->loadError());
    // A folder of this test's own, so no sheet of the chart can exist yet and the first dummy
    // measurements have to come out as paper.
    printworld::setFolder((m_dir / "world").string());
    const boost::shared_ptr<TCgats> blank = empty.createDummyMeasurements(profile, chart);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->GetNrSamples(0), chart->nrSamples());
    double lab[3] = {0, 0, 0};
    for (int i = 0; i < blank->GetNrSamples(0); ++i) {
        ASSERT_EQ(blank->GetLab(0, i, lab), 0);
        EXPECT_NEAR(lab[0], printworld::blankPaper().L, 0.5) << i;
    }
    printworld::World world;
    std::string error;
    ASSERT_TRUE(printworld::printChartFile(world, "Overprint Press", (m_layouts / "Chart A.it8").string(), &error))
        << error;
    // Made again from the same profile and chart as before: only the print in between has changed,
    // so any difference from the blank result comes from the sheet.
    const boost::shared_ptr<TCgats> dummy = empty.createDummyMeasurements(profile, chart);
    ASSERT_TRUE(dummy);
    const auto sheet = world.latestSheet(chart->chartId());
    ASSERT_TRUE(sheet);
    for (int i = 0; i < dummy->GetNrSamples(0); ++i) {
        ASSERT_EQ(dummy->GetLab(0, i, lab), 0);
        // Pairs row i of the measurements with the sheet's i-th sample, so this also relies on
        // both following the chart's order.
        const printworld::Lab printed = world.measure(*sheet, sheet->samples[std::size_t(i)]);
        EXPECT_NEAR(lab[0], printed.L, 1e-3) << i;
        EXPECT_NEAR(lab[1], printed.a, 1e-3) << i;
    }
    // The folder setting outlives this test, while the folder itself belongs to the test's
    // directory.
    printworld::setFolder(std::string());
    EXPECT_FALSE(MeasureWizardModel(0, 0).createDummyMeasurements(profile, chart)) << "no inks chosen";
    EXPECT_FALSE(empty.createDummyMeasurements(profile, {}));
}

namespace {

// The fields and rows of a CGATS text, every cell as text.
struct CgatsTable
{
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
    // Returns the column's index in a row, or -1 when there is no such field. Check for -1 before
    // using it as an index: converted to an unsigned type it becomes a huge number.
    int field(const std::string& name) const
    {
        const auto at = std::find(fields.begin(), fields.end(), name);
        return at == fields.end() ? -1 : int(at - fields.begin());
    }
};

// Walks the text line by line with two flags that the BEGIN and END lines switch. Lines outside
// both blocks, such as keywords and counts, are dropped. Field names may be spread over several
// lines, while each data line makes one row. Cells are split at white space without regard to
// quotes, so a quoted cell with a space would count as two and shift the columns after it.
CgatsTable tableOf(const std::string& text)
{
    CgatsTable table;
    std::istringstream in(text);
    std::string line;
    bool format = false, data = false;
    while (std::getline(in, line)) {
        // Compared as a whole line, so a marker with trailing blanks or a carriage return would
        // not be recognised and its block would be skipped.
        if (line == "BEGIN_DATA_FORMAT" || line == "END_DATA_FORMAT") {
            format = line == "BEGIN_DATA_FORMAT";
            continue;
        }
        if (line == "BEGIN_DATA" || line == "END_DATA") {
            data = line == "BEGIN_DATA";
            continue;
        }
        std::istringstream cells(line);
        std::vector<std::string> row;
        for (std::string cell; cells >> cell;)
            row.push_back(cell);
        if (format)
            table.fields.insert(table.fields.end(), row.begin(), row.end());
        else if (data)
            table.rows.push_back(row);
    }
    return table;
}

} // namespace

// The wizard's temporary profile of the chosen inks gives their colours
// under the colour settings' own illuminant: with D65 chosen there, the
// D50 colours of the same inks taken to the D65 white.
TEST_F(MeasureWizardTest, TheTemporaryProfileGivesColoursUnderTheSettingsIlluminant)
{
    MeasureWizardModel model(boost::shared_ptr<ColorObjectModel>(), 1);
    model.setInks({TCMS::InkSetInk{0}, TCMS::InkSetInk{1}, TCMS::InkSetInk{2}, TCMS::InkSetInk{3}}, {});
    // The same inks as a process of no library, which knows only D50.
    std::vector<TInk*> inks;
    for (int i = 0; i < 4; ++i)
        inks.push_back(TIDB_GetInk(m_library, TIDB_GetInkBookFromInkSetInk(TCMS::InkSetInk{i}).c_str(),
                                   TIDB_GetInkNameFromInkSetInk(TCMS::InkSetInk{i}).c_str()));
    // Checks that the ink books hold all four inks before their pointers are handed on to make the
    // process.
    ASSERT_EQ(std::count(inks.begin(), inks.end(), nullptr), 0);
    char name[256] = {0};
    // The independent reference for this test: made from the inks directly, with no library given,
    // so the settings file changed below cannot affect it. The test owns it and frees it at the
    // end.
    TProc* plain = TCMS_ProcNew(inks.data(), 4, 3, nullptr, name, 256, TCMS_IllumGetDefault());
    for (TInk* ink : inks)
        TInk_Kill(ink);
    ASSERT_TRUE(plain);
    double d65White[3];
    TCMS_IllumGetXYZ(1, d65White);
    // Amounts run from 0 to 1 in the order of the inks chosen above. One colour is a single ink,
    // the other an overprint of the second and third, so both a solid and a mixture are compared.
    const double cyan[4] = {1.0, 0.0, 0.0, 0.0}, red[4] = {0.0, 1.0, 1.0, 0.0};
    for (const double* colour : {cyan, red}) {
        double d50[3], d65[3];
        // The last argument is the white to work under: null leaves the process at its own D50,
        // and the next call passes the D65 white to get the second reference value.
        ASSERT_EQ(TCMS_ProcToLAB(plain, colour, 1, d50, nullptr), 0);
        ASSERT_EQ(TCMS_ProcToLAB(plain, colour, 1, d65, d65White), 0);
        // The stream is a temporary and closes at the end of this statement, so the setting is on
        // disk before the library is asked for it on the next line.
        std::ofstream(m_dir / "cms" / "cms.ini") << "illuminant=1\n";
        ASSERT_EQ(TCMS_GetDefaultIlluminant(m_library), 1);
        const boost::shared_ptr<ProfileModel> underD65 = model.createTemporaryProfile();
        // Removed before underD65 is used for any colour. The Lab values are computed further
        // down, when the settings say D50 again, so the test also requires a profile to keep the
        // illuminant it was created under.
        std::filesystem::remove(m_dir / "cms" / "cms.ini");
        ASSERT_EQ(TCMS_GetDefaultIlluminant(m_library), 0);
        const boost::shared_ptr<ProfileModel> underD50 = model.createTemporaryProfile();
        ASSERT_TRUE(underD65 && underD50);
        double lab65[3], lab50[3];
        ASSERT_EQ(TCMS_ProcToLAB(underD65->handle(), colour, 1, lab65, nullptr), 0);
        ASSERT_EQ(TCMS_ProcToLAB(underD50->handle(), colour, 1, lab50, nullptr), 0);
        for (int k = 0; k < 3; ++k) {
            // The tolerance is far below the difference of more than 0.1 required between the two
            // whites, so a profile that ignored the setting could not pass both checks.
            EXPECT_NEAR(lab65[k], d65[k], 1e-9) << k;
            EXPECT_NEAR(lab50[k], d50[k], 1e-9) << k;
        }
        // The two whites give colours apart, far beyond the match above.
        EXPECT_GT(std::hypot(d65[0] - d50[0], d65[1] - d50[1], d65[2] - d50[2]), 0.1);
    }
    TCMS_ProcKill(plain);
}

// A host without a print world: the dummy measurements are the profile's
// prediction of each patch, every one of its 36 spectral values (380 to
// 730 nm) 0.02 higher.
TEST_F(MeasureWizardTest, WithoutAPrintWorldDummyMeasurementsAreTheProfilesPredictionRaisedBy002)
{
    const char* set = std::getenv("ZQ_PRINT_WORLD");
    // Copied because the pointer from getenv may no longer be valid once the variable is unset.
    // Afterwards the pointer itself is only tested for null, to tell a variable that was not set
    // from an empty one.
    const std::string saved = set ? set : "";
    ::unsetenv("ZQ_PRINT_WORLD");
    printworld::setFolder(std::string());
    // Both the variable and the folder have to be cleared to get here; with a print world still
    // set up, the measurements would be read from sheets instead of predicted.
    ASSERT_FALSE(printworld::isSetUp());
    MeasureWizardModel model(boost::shared_ptr<ColorObjectModel>(), 1);
    model.setInks({TCMS::InkSetInk{0}, TCMS::InkSetInk{1}, TCMS::InkSetInk{2}, TCMS::InkSetInk{3}}, {});
    const boost::shared_ptr<ProfileModel> profile = model.createTemporaryProfile();
    ASSERT_TRUE(profile);
    const auto chart = Measure::Model::newFromLayout((m_layouts / "Chart A.it8").string(), std::string());
    ASSERT_FALSE(chart->loadError());
    ASSERT_GT(chart->nrSamples(), 0);
    const boost::shared_ptr<TCgats> dummy = model.createDummyMeasurements(profile, chart);
    ASSERT_TRUE(dummy);
    EXPECT_EQ(dummy->GetNrSamples(0), chart->nrSamples());
    // Reads the values back from the CGATS text, so the names of the spectral fields are checked
    // along with the numbers.
    const CgatsTable table = tableOf(dummy->GetText());
    ASSERT_EQ(int(table.rows.size()), chart->nrSamples());
    for (int i = 0; i < 36; ++i)
        EXPECT_GE(table.field("SPECTRAL_NM" + std::to_string(380 + 10 * i)), 0) << 380 + 10 * i;
    // The last band is i = 35, which gives 380 + 350 = 730, so a 740 field would mean one band too
    // many.
    EXPECT_EQ(table.field("SPECTRAL_NM740"), -1);
    for (int s = 0; s < chart->nrSamples(); ++s) {
        const std::vector<double> device = chart->sample(unsigned(s))->deviceCoordinatesCMSEncoded();
        // The prediction is handed over to the caller, and the unique_ptr frees it at the end of
        // each round.
        const std::unique_ptr<TOneMeasurement> predicted(TCMS_ProcToMeasurement(profile->handle(), device.data()));
        ASSERT_TRUE(predicted && predicted->GetSpectralData());
        for (int b = 0; b < 36; ++b) {
            const int f = table.field("SPECTRAL_NM" + std::to_string(380 + 10 * b));
            // Stops the test before a missing field's -1 is turned into an index on the next line.
            ASSERT_GE(f, 0);
            EXPECT_NEAR(std::stod(table.rows[std::size_t(s)][std::size_t(f)]), predicted->GetSpectralData()[b] + 0.02,
                        1e-5)
                << s << " " << b;
        }
    }
    // Spectra raised by 0.02 read lighter than the prediction.
    double lab[3] = {0, 0, 0};
    ASSERT_EQ(dummy->GetLab(0, 0, lab), 0);
    const std::vector<double> first = chart->sample(0)->deviceCoordinatesCMSEncoded();
    const std::unique_ptr<TOneMeasurement> predicted(TCMS_ProcToMeasurement(profile->handle(), first.data()));
    double white[3], predictedLab[3];
    // The white comes from the same illuminant and observer numbers, 0 and 0, that GetLab is given
    // next, so the predicted colour is worked out relative to its own white.
    TIlluminantAndObserver(0, 0, 36).GetXYZWhite(white);
    predicted->GetLab(0, 0, white, predictedLab);
    EXPECT_GT(lab[0], predictedLab[0]);
    if (set)
        ::setenv("ZQ_PRINT_WORLD", saved.c_str(), 1);
}

// The measurements saved of a chart say how the chart is laid out, and who
// wrote them, once.
TEST_F(MeasureWizardTest, SavedMeasurementsCarryTheChartLayoutAndOneOriginator)
{
    const fs::path path = m_dir / "three-pages.it8";
    {
        // The inner block closes the file before the chart is loaded from it; otherwise the last
        // lines might still be in the stream's buffer.
        std::ofstream chart(path);
        chart << "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 6\nKEYWORD \"NUMBER_OF_COLS\"\n"
                 "NUMBER_OF_COLS 3\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                 "END_DATA_FORMAT\nNUMBER_OF_SETS 18\nBEGIN_DATA\n";
        // Eighteen patches at 6 to a page make 3 pages, and 6 patches in 3 columns make 2 rows.
        // Cyan rises from 5 to 90, so every patch has a different colour within the range of a
        // percentage.
        for (int i = 1; i <= 18; ++i)
            chart << "P" << i << ' ' << 5 * i << " 0 0 0\n";
        chart << "END_DATA\n";
    }
    const auto chart = Measure::Model::newFromLayout(path.string(), std::string());
    ASSERT_FALSE(chart->loadError()) << chart->loadErrorText();
    ASSERT_EQ(chart->nrPages(2), 3);
    const double lab[3] = {50, 1, 2};
    for (int i = 0; i < chart->nrSamples(); ++i)
        chart->sample(unsigned(i))->measurement(4)->set(lab);
    const boost::shared_ptr<TCgats> saved = exportMeasuredChart(chart);
    ASSERT_TRUE(saved);
    // The chart file never states its rows: 2 follows from 6 patches per page divided by 3
    // columns.
    EXPECT_EQ(saved->GetNrOfRows(), 2);
    EXPECT_EQ(saved->GetNrOfCols(), 3);
    EXPECT_EQ(saved->GetNrOfPages(), 3);
    const std::string file = (m_dir / "saved.txt").string();
    ASSERT_EQ(saved->SaveAs(file.c_str()), 0);
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> layout;
    std::vector<std::string> originators, conditions, sizes;
    while (std::getline(in, line)) {
        // A search with rfind from position 0 can only match at the start of the line. The blank
        // after each keyword keeps longer keywords with the same beginning out.
        if (line.rfind("LAYOUT_ROWS ", 0) == 0 || line.rfind("LAYOUT_COLUMNS ", 0) == 0
            || line.rfind("LAYOUT_PAGES ", 0) == 0)
            layout.push_back(line);
        if (line.rfind("ORIGINATOR", 0) == 0)
            originators.push_back(line);
        if (line.rfind("MEASUREMENT_CONDITION", 0) == 0)
            conditions.push_back(line);
        if (line.rfind("LAYOUT_PATCH_", 0) == 0)
            sizes.push_back(line);
    }
    EXPECT_EQ(layout, (std::vector<std::string>{"LAYOUT_ROWS 2", "LAYOUT_COLUMNS 3", "LAYOUT_PAGES 3"}));
    // Who wrote them, once; the instrument's measurement condition as the
    // condition, not as the originator; no patch size the chart does not give.
    const std::string condition =
        Measure::Meter::getMeasureConditionGUIName(Measure::Meter::instance()->getMeasurementCondition());
    // An empty text is found in any string, so with an empty condition the check on the originator
    // below would fail for the wrong reason.
    ASSERT_FALSE(condition.empty());
    ASSERT_EQ(originators.size(), 1u);
    EXPECT_EQ(originators[0].find(condition), std::string::npos) << originators[0];
    // The program that wrote them, not the library it measures with.
    ASSERT_FALSE(QCoreApplication::applicationName().isEmpty());
    EXPECT_EQ(originators[0], "ORIGINATOR \"" + QCoreApplication::applicationName().toStdString() + "\"");
    EXPECT_EQ(originators[0].find("Shared"), std::string::npos) << originators[0];
    EXPECT_EQ(conditions, (std::vector<std::string>{"MEASUREMENT_CONDITION \"" + condition + "\""}));
    EXPECT_EQ(saved->GetMeasurementCondition(), condition);
    // The front element is only read when the check fails, and then the list is not empty.
    EXPECT_TRUE(sizes.empty()) << sizes.front();
}

// Follows one wizard from its bare title to a loaded chart and then to being cancelled twice.
// Loading adds the measure pages directly after the first page: the two-page chart takes page ids
// 1 and 2.
TEST_F(MeasureWizardTest, TitleNamesTheLoadedChartAndTheChartGetsItsMeasurePages)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 0);
    MeasureWizard wizard(nullptr, model);
    wizard.updateWindowTitle();
    EXPECT_EQ(wizard.windowTitle(), translateToQString("MEASURE OVERPRINT CHART"));
    EXPECT_EQ(wizard.defaultSize(), QSize(1280, 800));
    EXPECT_EQ(wizard.secondSize(), QSize(800, 600));
    wizard.show();
    EXPECT_EQ(wizard.currentId(), 0);
    // Asks whether the selector would show within its page, so the answer does not hang on the
    // window itself. It stays hidden because this model was not told to offer sections.
    EXPECT_FALSE(wizard.chooseLayoutPage()->sectionSelector()->isVisibleTo(wizard.chooseLayoutPage()));
    const boost::shared_ptr<Measure::Model> chart = wizard.onChartSelected("Chart A");
    ASSERT_TRUE(chart);
    // The wizard returns the very chart object that the model's measure parameters hold, not a
    // second copy, so measurements added to one are seen through the other.
    EXPECT_EQ(chart, model->measureParams()->model());
    EXPECT_EQ(chart->nrPages(2), 2);
    EXPECT_EQ(model->loadedChartName(), "Chart A");
    EXPECT_EQ(wizard.windowTitle(), translateToQString("MEASURE OVERPRINT CHART") + " - Chart A");
    EXPECT_EQ(wizard.measurePages()->imp()->numPages(), 2);
    // Its measure pages are headed with the chart's name, not its file's path.
    for (int page : {1, 2})
        EXPECT_EQ(wizard.measurePages()->imp()->pageTitle(page),
                  translateToQString("MEASURE PAGE %1 OF CHART '%2'").arg(QString::number(page), "Chart A"));
    EXPECT_TRUE(wizard.page(1)) << "the first measure page";
    EXPECT_TRUE(wizard.page(2));

    // Cancelling asks; No keeps the wizard where it is.
    {
        // Lives only in this block, so it is gone before the answerer with Yes is set up below.
        MessageBoxAnswerer answerer(QMessageBox::No);
        wizard.reject();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], translateToQString("ANY MEASUREMENTS YOU HAVE MADE WILL NOT BE SAVED. ARE YOU "
                                                          "SURE YOU WANT TO EXIT THE WIZARD?"));
    }
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.currentId(), 0);
    MessageBoxAnswerer answerer(QMessageBox::Yes);
    wizard.reject();
    EXPECT_FALSE(wizard.isVisible());
}

// Section 1, ORANGE, swaps the first ink of the set for ink 5 and leaves the others, giving 5, 1,
// 2, 3. The section's name is added after a blank, both as the suffix and in the proposed name:
// "Chart A" becomes "Chart A " followed by the translated section name.
TEST_F(MeasureWizardTest, ChoosingASectionMeasuresWithItsInksUnderItsName)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 0);
    model->setOfferSections(true);
    MeasureWizard wizard(nullptr, model);
    wizard.show();
    QComboBox* sections = wizard.chooseLayoutPage()->sectionSelector();
    ASSERT_TRUE(sections->isVisibleTo(wizard.chooseLayoutPage()));
    ASSERT_EQ(sections->count(), 6);
    EXPECT_EQ(sections->itemText(1), translateToQString("ORANGE"));
    wizard.onChartSelected("Chart A");
    // Calls the page's handler directly with the index and text it would get from the selector,
    // after a chart has been loaded.
    wizard.chooseLayoutPage()->onSectionChanged(1, sections->itemText(1).toStdString());
    EXPECT_TRUE(model->inksChosen());
    ASSERT_EQ(model->inkSetInks().size(), 4u);
    EXPECT_EQ(model->inkSetInks()[0].ink, 5);
    EXPECT_EQ(model->inkSetInks()[1].ink, 1);
    const std::string orange = translateToQString("ORANGE").toStdString();
    EXPECT_EQ(model->defaultMeasurementName(), "Chart A " + orange);
    EXPECT_EQ(model->nameSuffix(), " " + orange);
    wizard.hide();
}

// The proposal counts up until a name is free: "Chart A" and "Chart A (2)" are taken, so it is
// "Chart A (3)". A used name disables Finish, shows a warning and fails validation, and the next
// free name has to undo all three.
TEST_F(MeasureWizardTest, SummaryProposesAFreeNameAndRefusesAUsedOne)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 1);
    model->setUsedNames({"Chart A", "Chart A (2)"});
    MeasureWizard wizard(nullptr, model);
    EXPECT_EQ(wizard.saveInstructionsText(),
              translateToQString("IF YOU WANT TO SAVE THE MEASUREMENTS YOU'VE MADE TO FILE, CLICK THE BUTTON BELOW."));
    MWSaveDataPage* page = wizard.saveDataPage();
    // Called by hand because the wizard is never stepped to this page, and it is what fills in the
    // instruction and the proposed name.
    page->initializePage();
    EXPECT_EQ(page->instructionLabel()->text(), wizard.saveInstructionsText());
    EXPECT_EQ(page->nameEdit()->text(), "Chart A (3)");
    EXPECT_FALSE(page->nameEdit()->isHidden());
    page->nameEdit()->setText("Chart A (2)");
    EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(page->warningWidget()->label()->text().isEmpty());
    EXPECT_FALSE(page->validatePage());
    // An unfinished counter is a name like any other: it must be accepted and stored in the model
    // exactly as typed.
    page->nameEdit()->setText("Chart A (");
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_TRUE(page->warningWidget()->label()->text().isEmpty());
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(model->measurementName(), "Chart A (");
}

// With 0 as the model's second argument the name field is hidden and saving to a file is the
// purpose, so leaving without a saved file needs a confirmation. The name in the model is then the
// default one.
TEST_F(MeasureWizardTest, ModeZeroAsksBeforeFinishingWithoutSavedMeasurements)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 0);
    MeasureWizard wizard(nullptr, model);
    EXPECT_EQ(wizard.saveInstructionsText(),
              translateToQString("PLEASE CLICK '%1' TO SAVE THE MEASUREMENTS AS A CGATS FILE.")
                  .arg(translateToQString("SAVE MEASUREMENTS...")));
    MWSaveDataPage* page = wizard.saveDataPage();
    page->initializePage();
    EXPECT_TRUE(page->nameEdit()->isHidden());
    // clang-format off
    const struct { const char* button; bool accepted; } table[] = {
        {"CANCEL",              false},
        {"EXIT WITHOUT SAVING", true},
    };
    // clang-format on
    for (const auto& row : table) {
        QString text;
        // Has to be queued before validatePage, which does not return while its message box is
        // open; the timer fires in the box's own event loop. For the same reason the captured
        // references are still alive when it runs.
        QTimer::singleShot(0, [&text, &row] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            text = box->text();
            // Finds the button by its translated text, since the choices carry wording of their
            // own. With no match the box would stay open and the test would hang.
            for (QAbstractButton* button : box->buttons())
                if (button->text() == translateToQString(row.button))
                    button->click();
        });
        EXPECT_EQ(page->validatePage(), row.accepted) << row.button;
        EXPECT_EQ(text, translateToQString("NO MEASUREMENTS HAVE BEEN SAVED TO FILE, ARE YOU SURE YOU WANT TO EXIT "
                                           "THE WIZARD?"));
    }
    EXPECT_EQ(model->measurementName(), "Chart A");
    EXPECT_FALSE(page->measurementsSaved());
}

// The pages take their instruction from the run they are given, not from the wizard, which the
// fake run's text shows. Page ids come from MeasureRun too, so the check page can name its
// successor, and -1 marks the summary as the last page.
TEST_F(MeasureWizardTest, TheSummaryShowsItsRunsInstructionAndTheCheckPageLeadsToIt)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 1);
    FakeMeasureRun run(QStringLiteral("Save them, or not."));
    auto* summary = new MWSaveDataPage(&run, model);
    auto* check = new MWMeasurementResultsPage(&run, model);
    // From here the dialog owns the page, as QWizard does with pages set on it, so the test must
    // not delete it.
    run.dialog()->setPage(MeasureRun::ResultsPageId, check);
    run.dialog()->setPage(MeasureRun::SaveDataPageId, summary);
    summary->initializePage();
    EXPECT_EQ(summary->instructionLabel()->text(), "Save them, or not.");
    EXPECT_EQ(summary->nameEdit()->text(), "Chart A");
    EXPECT_EQ(check->nextId(), MeasureRun::SaveDataPageId);
    EXPECT_EQ(summary->nextId(), -1);
}

TEST_F(MeasureWizardTest, SavingTheMeasurementsRecordsTheirFolderInTheModel)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 1);
    MeasureWizard wizard(nullptr, model);
    const boost::shared_ptr<Measure::Model> chart = wizard.onChartSelected("Chart A");
    ASSERT_TRUE(chart);
    // Gives every patch a value, because a chart without measurements cannot be saved. Lightness
    // falls by one per patch, so the rows differ.
    for (int i = 0; i < chart->nrSamples(); ++i) {
        Measure::Measurement m;
        const double lab[3] = {90.0 - i, 0.0, 0.0};
        m.set(lab);
        ASSERT_TRUE(chart->addMeasurement(unsigned(i), 4, m, true, ""));
    }
    MWSaveDataPage* page = wizard.saveDataPage();
    page->initializePage();
    EXPECT_EQ(model->savedFolder(), "");
    // Only "saved" is created. The folder "missing" must not exist, as the second row of the table
    // needs the write to fail with ENOENT.
    fs::create_directories(m_dir / "saved");
    // clang-format off
    // A file that cannot be written is named with its folder and the reason.
    const std::string notWritten = "ERROR SAVING CGATS FILE. THE FILE m.txt COULD NOT BE WRITTEN IN THE FOLDER "
                                   + (m_dir / "missing").string() + " (" + std::strerror(ENOENT) + ").";
    // The rows share one page and one model, so their order counts. The successful save comes
    // last: before it the folder must still be empty after a cancel and a failure, and it must
    // also clear the warning left by the failed row.
    const struct { std::string answer; bool saved; std::string folder; std::string warning; } table[] = {
        {std::string(),                                false, std::string(),               std::string()}, // cancelled
        {(m_dir / "missing" / "m.txt").string(),       false, std::string(),               notWritten},
        {(m_dir / "saved" / "m.txt").string(),         true,  (m_dir / "saved").string(),  std::string()},
    };
    // clang-format on
    for (const auto& row : table) {
        // Stands in for the file dialog and answers with the row's path; an empty answer is a
        // cancelled dialog. It holds the row by reference, so it is replaced in every round.
        setSaveFileDialogFunction([&row](QWidget*, const QString&, const QString&, const QString&, QString*,
                                         QFileDialog::Options) { return QString::fromStdString(row.answer); });
        page->saveMeasurements();
        EXPECT_EQ(fs::exists(row.answer), row.saved) << row.answer;
        EXPECT_EQ(model->savedFolder(), row.folder) << row.answer;
        EXPECT_EQ(page->warningWidget()->label()->text().toStdString(), row.warning) << row.answer;
    }
    // Without this the process would keep a function that refers to a row which no longer exists.
    setSaveFileDialogFunction({});
}

TEST_F(MeasureWizardTest, TheCheckPagesZoomButtonsShowTheirIcons)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 0);
    FakeMeasureRun run;
    auto* page = new MWMeasurementResultsPage(&run, model);
    // The dialog is the page's parent and frees it, which is why the test never deletes it.
    EXPECT_EQ(page->parentWidget(), run.dialog());
    for (const char* name : {"ZOOM IN BUTTON", "ZOOM OUT BUTTON", "ZOOM RESET BUTTON"}) {
        auto* button = page->findChild<QToolButton*>(name);
        ASSERT_TRUE(button) << name;
        // A button without an icon yields a null pixmap, so this catches an icon that was not set.
        EXPECT_FALSE(button->icon().pixmap(QSize(24, 24)).isNull()) << name;
    }
}

TEST_F(MeasureWizardTest, TheCheckPageRefusesAChartWithoutMeasurements)
{
    auto model = boost::make_shared<MeasureWizardModel>(layout("Chart A"), 0);
    FakeMeasureRun run;
    auto* page = new MWMeasurementResultsPage(&run, model);
    // Answers the error box, which would otherwise wait for a user, and keeps its text for the
    // check below.
    MessageBoxAnswerer answerer;
    EXPECT_FALSE(page->validatePage());
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0], translateToQString("FAILED TO SAVE CGATS"));
    // The refusal must leave the model without measurements, so that nothing later takes an empty
    // result for a measured chart.
    EXPECT_FALSE(model->measurements());
}

} // namespace
