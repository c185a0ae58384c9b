// The create-overprint-chart dialog: its controls, the sizing of the chart
// from the instrument's limits, the chart preview, saving and cancelling;
// and the patch sets and chart pages of the libraries it uses.
#include "Layouts/CreateOverprintChartDialog.h"
#include "Layouts/ModuleInitialisers.h"
#include "Layouts/OverprintChartView.h"
#include "Layouts/tests/MeasureLibraryFixture.h"
#include "WizardParts/OverprintChartServices.h"

#include "AppServices/TextLookup.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/ChartWriter.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Imported/HueMeasureShared/PatchSets.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/KestrixShared/Kestrix.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "WizardParts/ChartInstance.h"
#include "WizardParts/MeasurementChart.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::vector<double>> samplesOf(const TCgats& cgats)
{
    std::vector<std::vector<double>> samples;
    for (int i = 0; i < cgats.GetNrSamples(0); ++i) {
        std::vector<double> values(std::size_t(cgats.GetNrProcessColors(0)));
        cgats.GetCoordinates(0, i, values.data());
        samples.push_back(values);
    }
    return samples;
}

TEST(PatchSets, ListEveryInkCombinationAtEvenSteps)
{
    const std::size_t inks = TIDB_GetInkSetInksInInkSet(0).size();
    ASSERT_EQ(inks, 4u);
    const std::vector<std::string> expected = {"4 INKS, 2 STEPS", "4 INKS, 3 STEPS", "4 INKS, 5 STEPS"};
    EXPECT_EQ(TCMS_ListPatchSets(0), expected);
    // clang-format off
    const struct { const char* name; int samples; std::vector<double> steps; } table[] = {
        {"4 INKS, 2 STEPS", 16,  {0, 100}},
        {"4 INKS, 3 STEPS", 81,  {0, 50, 100}},
        {"4 INKS, 5 STEPS", 625, {0, 25, 50, 75, 100}},
    };
    // clang-format on
    for (const auto& row : table) {
        const TCgats* set = TCMS_GetPatchSet(row.name);
        ASSERT_TRUE(set) << row.name;
        EXPECT_EQ(set, TCMS_GetPatchSet(row.name)) << "kept by the library";
        EXPECT_EQ(set->GetNrSamples(0), row.samples);
        EXPECT_EQ(set->GetNrProcessColors(0), 4);
        std::set<std::vector<double>> distinct;
        for (const auto& sample : samplesOf(*set)) {
            for (double value : sample)
                EXPECT_NE(std::find(row.steps.begin(), row.steps.end(), value), row.steps.end()) << value;
            distinct.insert(sample);
        }
        EXPECT_EQ(int(distinct.size()), row.samples) << row.name;
    }
    for (const char* unknown : {"", "4 INKS, 4 STEPS", "0 INKS, 2 STEPS", "4 INKS, 2 STEPS!", "x"})
        EXPECT_EQ(TCMS_GetPatchSet(unknown), nullptr) << unknown;
    EXPECT_EQ(TCMS_GetPatchSet(nullptr), nullptr);
}

TEST(PatchSets, ScrambledCopyHoldsTheSamePatchesInAnotherOrder)
{
    const TCgats* set = TCMS_GetPatchSet("4 INKS, 3 STEPS");
    ASSERT_TRUE(set);
    char errorText[256] = "untouched";
    std::unique_ptr<TCgats> scrambled(TCMS_CGATSScrambledCopy(set, errorText));
    ASSERT_TRUE(scrambled);
    EXPECT_STREQ(errorText, "");
    auto original = samplesOf(*set);
    auto shuffled = samplesOf(*scrambled);
    EXPECT_NE(original, shuffled);
    std::sort(original.begin(), original.end());
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(original, shuffled);

    EXPECT_EQ(TCMS_CGATSScrambledCopy(nullptr, errorText), nullptr);
    EXPECT_STREQ(errorText, "No valid chart to scramble");
}

TEST(CgatsLayoutInfo, ReplacesTheEarlierLayoutAndKeepsThePatchSize)
{
    TCgats chart(TCMS_GetPatchSet("4 INKS, 2 STEPS"));
    ASSERT_EQ(chart.GetErrorCode(), 0);
    ASSERT_EQ(chart.AddLayoutInfo(3, 7, -1, 1, 10.0, 7.5, 10.0, 7.0, 0, -1, 0, 0, nullptr), 0);
    const std::size_t length = chart.GetText().size();
    ASSERT_EQ(chart.AddLayoutInfo(4, 6, -1, 1, 12.0, 8.0, 10.0, 7.0, 0, -1, 0, 0, nullptr), 0);
    EXPECT_EQ(chart.GetText().size(), length) << "not repeated";
    EXPECT_EQ(chart.GetNrOfRows(), 4);
    EXPECT_EQ(chart.GetNrOfCols(), 6);
    EXPECT_EQ(chart.GetNrOfPages(), 0);
    EXPECT_DOUBLE_EQ(chart.GetPatchHeight(), 12.0);
    EXPECT_DOUBLE_EQ(chart.GetPatchWidth(), 8.0);
    EXPECT_EQ(chart.GetNrSamples(0), 16);
    EXPECT_EQ(TCgats(static_cast<const TCgats*>(nullptr)).GetErrorCode(), 1);
}

TEST(MeasurementChart, LaysThePatchesOutInPagesOfTheLayoutGrid)
{
    TCgats layout(TCMS_GetPatchSet("4 INKS, 3 STEPS"));
    ASSERT_EQ(layout.AddLayoutInfo(4, 5, -1, 1, 10.0, 7.0, 10.0, 7.0, 0, -1, 0, 0, nullptr), 0);
    const boost::shared_ptr<TChart> chart =
        createMeasurementChart(layout, Measure::Meter::Strip, {}, {}, {}, "", "Title", "", 1, false, 0);
    ASSERT_TRUE(chart);
    // 81 patches in grids of 20: five pages.
    EXPECT_EQ(TCMS_ChartGetNrPages(chart.get()), 5);
    const std::vector<std::string> files = TCMS_ChartGetFileList(chart.get());
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files.front(), "Title - 1.pdf");
    double width = 0.0;
    double height = 0.0;
    ASSERT_EQ(TCMS_ChartGetSize(chart.get(), &width, &height), 0);
    double gridHeight = 0.0;
    double gridWidth = 0.0;
    ASSERT_EQ(TCMS_MeasureChartGetDimensionsFromGrid("STRIP SPECTROPHOTOMETER", 4, 5, 7.0, 10.0, 1, 0, -1.0, gridHeight,
                                                     gridWidth),
              0);
    EXPECT_DOUBLE_EQ(width, gridWidth);
    EXPECT_DOUBLE_EQ(height, gridHeight);
    EXPECT_GT(gridWidth, 5 * 7.0);

    TCgats tooLarge(TCMS_GetPatchSet("4 INKS, 2 STEPS"));
    ASSERT_EQ(tooLarge.AddLayoutInfo(4, 500, -1, 1, 10.0, 7.0, 10.0, 7.0, 0, -1, 0, 0, nullptr), 0);
    EXPECT_FALSE(createMeasurementChart(tooLarge, Measure::Meter::Strip, {}, {}, {}, "", "T", "", 1, false, 0));
    EXPECT_FALSE(createMeasurementChart(layout, 0, {}, {}, {}, "", "T", "", 1, false, 0));
    EXPECT_EQ(TCMS_MeasureChartGetDimensionsFromGrid("STRIP SPECTROPHOTOMETER", 0, 5, 7.0, 10.0, 1, 0, -1.0, gridHeight,
                                                     gridWidth),
              TCMS_CHART_ERR_BAD_ARGUMENT);
    EXPECT_EQ(gridHeight, 0.0);
}

// The measurement interface reads a profile's measurements through the
// library it was started on, as the program starts it.
void startMeasurementInterface(const TCMSLibraryPtr& library)
{
    std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
    ASSERT_TRUE(Measure::initialize(shared));
}

// What is made, moved in, written or deleted in a folder while it is
// watched.
class FolderEvents
{
public:
    explicit FolderEvents(const fs::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0
            && inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_DELETE | IN_MOVED_FROM)
                   < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // The names that came into being, and every name touched, since the last
    // call.
    void read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "";
                touched.insert(name);
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    made.insert(name);
                if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    gone.insert(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
    }
    std::set<std::string> made;
    std::set<std::string> gone;
    std::set<std::string> touched;

private:
    int m_fd;
};

// TMPDIR, where Qt and the C library put temporary files, points at the
// folder while this lives.
class ScopedTemporaryFolder
{
public:
    explicit ScopedTemporaryFolder(const fs::path& folder)
    {
        if (const char* saved = std::getenv("TMPDIR"))
            m_saved = saved;
        m_hadOne = std::getenv("TMPDIR") != nullptr;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTemporaryFolder()
    {
        if (m_hadOne)
            ::setenv("TMPDIR", m_saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string m_saved;
    bool m_hadOne = false;
};

// The files of a folder whose names start with prefix, with their bytes.
std::map<std::string, std::string> filesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The profiles the collection lists after reading the library again whose
// names start with prefix.
std::set<std::string> listedProfilesStartingWith(const std::string& prefix)
{
    std::set<std::string> names;
    ProfilesModel& profiles = *colorObjectDatabaseModel()->profiles();
    profiles.loadChildren(true, nullptr, nullptr);
    for (int i = 0; i < profiles.numProfiles(); ++i)
        if (const ProfileModelPtr profile = profiles.profile(i);
            profile && profile->profileName().rfind(prefix, 0) == 0)
            names.insert(profile->profileName());
    return names;
}

// The Lab that the profile predicts for each patch of the patch set, its
// inks in the profile's channels as the chart view maps them.
std::vector<std::array<double, 3>> predictedLab(const char* patchSet, const char* profile,
                                                const std::vector<int>& channelMap)
{
    std::vector<std::array<double, 3>> labs;
    TProc* handle = TCMS_ProcDBNew(colorLibrary(), profile);
    EXPECT_TRUE(handle) << profile;
    if (!handle)
        return labs;
    const TCgats* set = TCMS_GetPatchSet(patchSet);
    const int channels = TCMS_ProcGetChannels(handle);
    for (int i = 0; set && i < set->GetNrSamples(0); ++i) {
        std::vector<double> percent(std::size_t(set->GetNrProcessColors(0)));
        set->GetCoordinates(0, i, percent.data());
        std::vector<double> device(std::size_t(channels), 1.0);
        for (std::size_t ink = 0; ink < percent.size() && ink < channelMap.size(); ++ink)
            device[std::size_t(channelMap[ink])] = 1.0 - percent[ink] / 100.0;
        std::array<double, 3> lab{};
        TCMS_ProcToLAB(handle, device.data(), 1, lab.data(), nullptr);
        labs.push_back(lab);
    }
    TCMS_ProcKill(handle);
    return labs;
}

class CreateOverprintChartDialogTest : public MeasureLibraryTest
{
protected:
    void SetUp() override
    {
        MeasureLibraryTest::SetUp();
        // The dialog's reference profile, so that the previews get colours.
        for (const char* extension : {".icc", ".ini"})
            fs::copy_file(m_dir / "cms" / "profiles" / (std::string("Offset CMYK") + extension),
                          m_dir / "cms" / "profiles" / (std::string("CMYKOGV_ZazuzirOdavez") + extension));
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        startMeasurementInterface(m_library);
        savedRandomize = GeneralPreferences::instance()->randomize();
        savedUnits = GeneralPreferences::instance()->units();
        GeneralPreferences::instance()->setUnits(0);
        GeneralPreferences::instance()->setRandomize(false);
    }
    void TearDown() override
    {
        GeneralPreferences::instance()->setRandomize(savedRandomize);
        GeneralPreferences::instance()->setUnits(savedUnits);
        Measure::finalize();
        MeasureLibraryTest::TearDown();
    }
    template <class T>
    static T* child(QWidget* dialog, const char* name)
    {
        T* widget = dialog->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    bool savedRandomize = true;
    int savedUnits = 0;
};

TEST_F(CreateOverprintChartDialogTest, StartsWithTheFirstPatchSetAndTheLargestGridOfTheFirstInstrument)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    EXPECT_EQ(dialog.windowTitle(), translateToQString("NEW OVERPRINT CHART"));
    EXPECT_EQ(dialog.minimumWidth(), 800);
    auto* patchSets = child<QComboBox>(&dialog, "PATCH SET COMBO");
    ASSERT_EQ(patchSets->count(), 3);
    EXPECT_EQ(patchSets->currentText(), "4 INKS, 2 STEPS");
    EXPECT_EQ(dialog.patchCountLabel()->text(), "16 " + translateToQString("PATCHES"));
    auto* instruments = child<QComboBox>(&dialog, "SPECTROPHOTOMETER COMBO");
    ASSERT_EQ(instruments->count(), 2);
    EXPECT_EQ(instruments->currentIndex(), 0);
    EXPECT_EQ(dialog.selectedMeterName(), "STRIP SPECTROPHOTOMETER");
    EXPECT_FALSE(dialog.randomizeBox()->isChecked());
    EXPECT_TRUE(dialog.rowsModeRadio()->isChecked());
    EXPECT_EQ(child<QComboBox>(&dialog, "CHART GENERATOR SHOW COMBO")->currentText(),
              translateToQString("CHART PREVIEW"));
    EXPECT_FALSE(dialog.measurementView()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.chartView()->objectName(), "CHART GENERATOR - CHART PREVIEW");
    ASSERT_EQ(dialog.chartView()->profileChannelCount(), 4) << "the reference profile is found";

    // The patch size starts at the instrument's smallest and may not go
    // below it.
    auto* patchWidth = child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT");
    auto* patchHeight = child<UnitSpinBox>(&dialog, "PATCH HEIGHT EDIT");
    double minimumWidth = 0, minimumHeight = 0, defaultWidth = 0, defaultHeight = 0;
    TCMS_MeasureChartGetDefaultPatchDimensions("STRIP SPECTROPHOTOMETER", minimumWidth, minimumHeight, defaultWidth,
                                               defaultHeight);
    EXPECT_DOUBLE_EQ(patchWidth->valueMm(), minimumWidth);
    EXPECT_DOUBLE_EQ(patchHeight->valueMm(), minimumHeight);
    EXPECT_DOUBLE_EQ(patchWidth->minimum(), minimumWidth);
    EXPECT_DOUBLE_EQ(patchWidth->maximum(), 20.0);

    int maxRows = 0;
    int maxColumns = 0;
    TCMS_MeasureChartGetMaximumNrRowsAndColumns("STRIP SPECTROPHOTOMETER", -1.0, -1.0, minimumWidth, minimumHeight, 1,
                                                0, -1.0, maxRows, maxColumns);
    ASSERT_GT(maxRows * maxColumns, 16);
    auto* rows = child<QSpinBox>(&dialog, "ROWS EDIT");
    auto* columns = child<QSpinBox>(&dialog, "COLUMNS EDIT");
    EXPECT_EQ(rows->value(), maxRows);
    EXPECT_EQ(columns->value(), maxColumns);
    EXPECT_EQ(rows->maximum(), maxRows);
    EXPECT_EQ(dialog.rowsMaximumLabel()->text(), translateToQString("MAX: %1").arg(maxRows));
    EXPECT_EQ(dialog.columnsMaximumLabel()->text(), translateToQString("MAX: %1").arg(maxColumns));
    EXPECT_TRUE(rows->isEnabled());
    auto* pageWidth = child<UnitSpinBox>(&dialog, "PAGE WIDTH EDIT");
    auto* pageHeight = child<UnitSpinBox>(&dialog, "PAGE HEIGHT EDIT");
    EXPECT_FALSE(pageWidth->isEnabled());
    EXPECT_FALSE(dialog.pageWidthMaximumLabel()->isVisibleTo(&dialog));

    // The disabled page fields show the page the grid needs; one page.
    double gridHeight = 0.0;
    double gridWidth = 0.0;
    TCMS_MeasureChartGetDimensionsFromGrid("STRIP SPECTROPHOTOMETER", maxRows, maxColumns, minimumWidth, minimumHeight,
                                           1, 0, -1.0, gridHeight, gridWidth);
    EXPECT_NEAR(pageWidth->valueMm(), gridWidth, 1.0);
    EXPECT_NEAR(pageHeight->valueMm(), gridHeight, 1.0);
    // The page holds the set's 16 patches, not as many as its grid could.
    EXPECT_EQ(dialog.statusLabel()->text(), translateToQString("%1 PAGE(S), %2 SAMPLES PER PAGE").arg(1).arg(16));
    auto* page = child<QSpinBox>(&dialog, "CHART GENERATOR PAGE SPINBOX");
    EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(dialog.pageLabel()->isEnabled());
    EXPECT_EQ(dialog.chartView()->patches().size(), 16u);
}

TEST_F(CreateOverprintChartDialogTest, SmallerGridsSpreadThePatchSetOverPagesAndThePageSelectorShowsEach)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    child<QComboBox>(&dialog, "PATCH SET COMBO")->setCurrentIndex(1);
    EXPECT_EQ(dialog.patchCountLabel()->text(), "81 " + translateToQString("PATCHES"));
    auto* rows = child<QSpinBox>(&dialog, "ROWS EDIT");
    auto* columns = child<QSpinBox>(&dialog, "COLUMNS EDIT");
    auto* page = child<QSpinBox>(&dialog, "CHART GENERATOR PAGE SPINBOX");
    // clang-format off
    const struct { int rows; int columns; int pages; int perPage; std::size_t patchesOnLastPage; } table[] = {
        {4,  5,  5, 20, 1},
        {9,  9,  1, 81, 81},
        {2,  10, 5, 20, 1},
        {8,  10, 2, 80, 1},
        {10, 10, 1, 81, 81},
    };
    // clang-format on
    for (const auto& row : table) {
        rows->setValue(row.rows);
        columns->setValue(row.columns);
        EXPECT_EQ(dialog.statusLabel()->text(),
                  translateToQString("%1 PAGE(S), %2 SAMPLES PER PAGE").arg(row.pages).arg(row.perPage));
        EXPECT_EQ(page->maximum(), row.pages);
        EXPECT_EQ(page->isEnabled(), row.pages > 1);
        page->setValue(row.pages);
        EXPECT_EQ(dialog.chartView()->patches().size(), row.patchesOnLastPage) << row.rows << "x" << row.columns;
    }
    // A page beyond the new page count moves back to the last page.
    rows->setValue(4);
    columns->setValue(5);
    page->setValue(5);
    rows->setValue(9);
    columns->setValue(9);
    EXPECT_EQ(page->value(), 1);
}

TEST_F(CreateOverprintChartDialogTest, PageSizeModeDerivesTheGridFromThePageTheRowsNeeded)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* rows = child<QSpinBox>(&dialog, "ROWS EDIT");
    auto* columns = child<QSpinBox>(&dialog, "COLUMNS EDIT");
    auto* pageWidth = child<UnitSpinBox>(&dialog, "PAGE WIDTH EDIT");
    auto* pageHeight = child<UnitSpinBox>(&dialog, "PAGE HEIGHT EDIT");
    rows->setValue(3);
    columns->setValue(6);
    const double width = pageWidth->valueMm();
    const double height = pageHeight->valueMm();
    dialog.pageModeRadio()->setChecked(true);
    EXPECT_FALSE(rows->isEnabled());
    EXPECT_TRUE(pageWidth->isEnabled());
    EXPECT_TRUE(dialog.pageWidthMaximumLabel()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.rowsMaximumLabel()->isVisibleTo(&dialog));
    EXPECT_DOUBLE_EQ(pageWidth->valueMm(), width);
    EXPECT_DOUBLE_EQ(pageHeight->valueMm(), height);
    EXPECT_TRUE(dialog.pageWidthMaximumLabel()->text().startsWith(translateToQString("MAX: %1").arg("")));

    // The grid is the most the page holds.
    const auto largestGrid = [&](int& fitRows, int& fitColumns) {
        TCMS_MeasureChartGetMaximumNrRowsAndColumns(
            "STRIP SPECTROPHOTOMETER", pageWidth->valueMm(), pageHeight->valueMm(),
            child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT")->valueMm(),
            child<UnitSpinBox>(&dialog, "PATCH HEIGHT EDIT")->valueMm(), 1, 0, -1.0, fitRows, fitColumns);
    };
    pageWidth->setValue(pageWidth->value() / 2);
    int fitRows = 0;
    int fitColumns = 0;
    largestGrid(fitRows, fitColumns);
    EXPECT_LT(fitColumns, 6);
    EXPECT_EQ(columns->value(), fitColumns);
    EXPECT_EQ(rows->value(), fitRows);
    EXPECT_GE(rows->value(), 3);
    const boost::shared_ptr<TCgats> layout = dialog.buildLayoutCgats();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetNrOfCols(), columns->value());
    EXPECT_EQ(layout->GetNrOfRows(), rows->value());
    EXPECT_EQ(layout->GetInkSetNumber(), 0);

    // Back to rows and columns: the page fields follow the grid again.
    dialog.rowsModeRadio()->setChecked(true);
    rows->setValue(2);
    double gridHeight = 0.0;
    double gridWidth = 0.0;
    TCMS_MeasureChartGetDimensionsFromGrid(
        "STRIP SPECTROPHOTOMETER", 2, columns->value(), child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT")->valueMm(),
        child<UnitSpinBox>(&dialog, "PATCH HEIGHT EDIT")->valueMm(), 1, 0, -1.0, gridHeight, gridWidth);
    EXPECT_NEAR(pageHeight->valueMm(), gridHeight, 1.0);
}

TEST_F(CreateOverprintChartDialogTest, ChangingTheInstrumentResetsPatchSizeAndGrid)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* patchWidth = child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT");
    patchWidth->setValue(15.0);
    EXPECT_DOUBLE_EQ(dialog.buildLayoutCgats()->GetPatchWidth(), 15.0);
    child<QComboBox>(&dialog, "SPECTROPHOTOMETER COMBO")->setCurrentIndex(1);
    EXPECT_EQ(dialog.selectedMeterName(), "TABLE SPECTROPHOTOMETER");
    double minimumWidth = 0, minimumHeight = 0, defaultWidth = 0, defaultHeight = 0;
    TCMS_MeasureChartGetDefaultPatchDimensions("TABLE SPECTROPHOTOMETER", minimumWidth, minimumHeight, defaultWidth,
                                               defaultHeight);
    EXPECT_DOUBLE_EQ(patchWidth->valueMm(), minimumWidth);
    int maxRows = 0;
    int maxColumns = 0;
    TCMS_MeasureChartGetMaximumNrRowsAndColumns("TABLE SPECTROPHOTOMETER", -1.0, -1.0, minimumWidth, minimumHeight, 1,
                                                0, -1.0, maxRows, maxColumns);
    EXPECT_EQ(child<QSpinBox>(&dialog, "ROWS EDIT")->value(), maxRows);
    EXPECT_EQ(child<QSpinBox>(&dialog, "COLUMNS EDIT")->value(), maxColumns);
}

TEST_F(CreateOverprintChartDialogTest, OverprintsShowEveryPatchInTheColourTheReferenceProfilePredicts)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    dialog.randomizeBox()->setChecked(true);
    child<QComboBox>(&dialog, "CHART GENERATOR SHOW COMBO")->setCurrentIndex(1);
    ASSERT_TRUE(dialog.isOverprintsShown());
    EXPECT_TRUE(dialog.measurementView()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.chartView()->isVisibleTo(&dialog));
    EXPECT_FALSE(child<QSpinBox>(&dialog, "CHART GENERATOR PAGE SPINBOX")->isEnabled());
    const boost::shared_ptr<Measure::Model> model = dialog.measurementView()->model();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nrSamples(), 16);
    // Unscrambled: the first patch is paper, the last all four inks. Each
    // shows the profile's own measurement of it, the Lab that the reference
    // profile predicts.
    const TCgats* set = TCMS_GetPatchSet("4 INKS, 2 STEPS");
    const std::vector<std::array<double, 3>> predicted =
        predictedLab("4 INKS, 2 STEPS", "CMYKOGV_ZazuzirOdavez", dialog.chartView()->channelMap());
    ASSERT_EQ(predicted.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        std::vector<double> percent(4);
        set->GetCoordinates(0, i, percent.data());
        EXPECT_EQ(model->sample(unsigned(i))->device(), percent) << i;
        const double* lab = model->sample(unsigned(i))->measurement(1)->measurement();
        ASSERT_TRUE(lab) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lab[k], predicted[std::size_t(i)][std::size_t(k)], 1e-3) << i << ' ' << k;
    }
    const double* paper = model->sample(0)->measurement(1)->measurement();
    const double* solid = model->sample(15)->measurement(1)->measurement();
    EXPECT_GT(paper[0], 80.0);
    EXPECT_LT(solid[0], 30.0);
    EXPECT_EQ(model->nrPages(2), 1);
    EXPECT_EQ(model->nrColumns(), 4);

    child<QComboBox>(&dialog, "CHART GENERATOR SHOW COMBO")->setCurrentIndex(0);
    EXPECT_FALSE(dialog.measurementView()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.chartView()->isVisibleTo(&dialog));
}

TEST_F(CreateOverprintChartDialogTest, RandomizeScramblesThePatchSetWithoutLosingPatches)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto plain = samplesOf(*dialog.patchSet());
    dialog.randomizeBox()->setChecked(true);
    auto scrambled = samplesOf(*dialog.patchSet());
    EXPECT_NE(plain, scrambled);
    std::sort(plain.begin(), plain.end());
    std::sort(scrambled.begin(), scrambled.end());
    EXPECT_EQ(plain, scrambled);
    EXPECT_FALSE(GeneralPreferences::instance()->randomize()) << "written only on saving";
}

TEST_F(CreateOverprintChartDialogTest, TheOverprintsPreviewUsesAFreeTemporaryProfileAndLeavesNoFile)
{
    // A profile of the user's that carries the preview's first name.
    TProc* source = TCMS_ProcDBNew(m_library, "Offset CMYK");
    ASSERT_TRUE(source);
    ASSERT_EQ(TCMS_ProcSave(source, "Chart Generator Profile", false, nullptr, nullptr), 0);
    TCMS_ProcKill(source);
    const fs::path profiles = m_dir / "cms" / "profiles";
    const auto usersFiles = filesStartingWith(profiles, "Chart Generator Profile.");
    ASSERT_FALSE(usersFiles.empty());
    ASSERT_EQ(listedProfilesStartingWith("Chart Generator Profile"), std::set<std::string>{"Chart Generator Profile"});

    CreateOverprintChartDialog dialog(nullptr, 0, {});
    // Nothing goes through the temporary folder.
    const fs::path temporary = m_dir / "tmp";
    fs::create_directories(temporary);
    FolderEvents temporaryEvents(temporary);
    FolderEvents profileEvents(profiles);
    ASSERT_TRUE(temporaryEvents.watching() && profileEvents.watching());
    {
        const ScopedTemporaryFolder redirected(temporary);
        child<QComboBox>(&dialog, "CHART GENERATOR SHOW COMBO")->setCurrentIndex(1);
    }
    temporaryEvents.read();
    profileEvents.read();

    // The profile and its measurements were made under the first free name
    // and deleted again; the user's profile was never touched.
    EXPECT_TRUE(temporaryEvents.touched.empty()) << *temporaryEvents.touched.begin();
    for (const char* file : {"Chart Generator Profile_(2).icc", "Chart Generator Profile_(2).ini",
                             "Chart Generator Profile_(2).meas.txt"}) {
        EXPECT_EQ(profileEvents.made.count(file), 1u) << file;
        EXPECT_EQ(profileEvents.gone.count(file), 1u) << file;
    }
    for (const std::string& name : profileEvents.touched)
        EXPECT_EQ(name.rfind("Chart Generator Profile_(2).", 0), 0u) << name;
    EXPECT_TRUE(filesStartingWith(profiles, "Chart Generator Profile_").empty());
    EXPECT_EQ(filesStartingWith(profiles, "Chart Generator Profile."), usersFiles);
    EXPECT_TRUE(isProfileNameFree("Chart Generator Profile_(2)"));
    EXPECT_EQ(listedProfilesStartingWith("Chart Generator Profile"), std::set<std::string>{"Chart Generator Profile"});

    // What it showed came from that profile: the patches as the reference
    // profile predicts them.
    const boost::shared_ptr<Measure::Model> model = dialog.measurementView()->model();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nrSamples(), 16);
    const std::vector<std::array<double, 3>> predicted =
        predictedLab("4 INKS, 2 STEPS", "CMYKOGV_ZazuzirOdavez", dialog.chartView()->channelMap());
    ASSERT_EQ(predicted.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        const double* lab = model->sample(unsigned(i))->measurement(1)->measurement();
        ASSERT_TRUE(lab) << i;
        EXPECT_NEAR(lab[0], predicted[std::size_t(i)][0], 1e-3) << i;
    }
}

TEST_F(CreateOverprintChartDialogTest, AProfileThatCannotBeMadeShowsNothingAndLeavesNothing)
{
    // The measurements of the preview's profile cannot be stored: a folder
    // holds their place.
    TProc* source = TCMS_ProcDBNew(m_library, "Offset CMYK");
    ASSERT_TRUE(source);
    ASSERT_EQ(TCMS_ProcSave(source, "Chart Generator Profile", false, nullptr, nullptr), 0);
    TCMS_ProcKill(source);
    const fs::path blocked = TCMSDB_ProcMeasurementPath(m_library, "Chart Generator Profile");
    ASSERT_FALSE(blocked.empty());
    ASSERT_EQ(TCMSDB_ProcRem(m_library, "Chart Generator Profile"), 0);
    const auto block = [&blocked] {
        fs::create_directories(blocked);
        std::ofstream(blocked / "keep") << "x";
    };
    block();
    const fs::path profiles = m_dir / "cms" / "profiles";
    const auto namesOf = [&](const std::map<std::string, std::string>& files) {
        std::set<std::string> names;
        for (const auto& [name, bytes] : files)
            names.insert(name);
        return names;
    };

    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* show = child<QComboBox>(&dialog, "CHART GENERATOR SHOW COMBO");
    show->setCurrentIndex(1);
    EXPECT_FALSE(dialog.measurementView()->model());
    EXPECT_TRUE(namesOf(filesStartingWith(profiles, "Chart Generator Profile")).empty());
    EXPECT_TRUE(isProfileNameFree("Chart Generator Profile"));
    EXPECT_TRUE(listedProfilesStartingWith("Chart Generator Profile").empty());

    // Made once, a preview stays when the next one fails.
    fs::remove_all(blocked);
    auto* patchSets = child<QComboBox>(&dialog, "PATCH SET COMBO");
    patchSets->setCurrentIndex(1);
    const boost::shared_ptr<Measure::Model> shown = dialog.measurementView()->model();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->nrSamples(), 81);
    block();
    patchSets->setCurrentIndex(0);
    EXPECT_EQ(dialog.measurementView()->model(), shown);
    EXPECT_TRUE(namesOf(filesStartingWith(profiles, "Chart Generator Profile")).empty());
    EXPECT_TRUE(isProfileNameFree("Chart Generator Profile"));
    EXPECT_TRUE(listedProfilesStartingWith("Chart Generator Profile").empty());
}

TEST_F(CreateOverprintChartDialogTest, SavingChecksTheNameThenStoresTheChartAsALayout)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* name = child<QLineEdit>(&dialog, "CHART NAME EDIT");
    dialog.randomizeBox()->setChecked(true);
    {
        MessageBoxAnswerer answerer;
        dialog.accept();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], translateToQString("PLEASE ENTER A NAME FOR THE NEW OVERPRINT CHART."));
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    child<QSpinBox>(&dialog, "ROWS EDIT")->setValue(3);
    child<QSpinBox>(&dialog, "COLUMNS EDIT")->setValue(4);
    name->setText("My chart");
    EXPECT_EQ(dialog.chartName(), "My chart");
    {
        MessageBoxAnswerer answerer;
        dialog.accept();
        EXPECT_TRUE(answerer.texts().isEmpty());
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(TCMS_LayoutExists("My chart"));
    EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("My chart"), "STRIP SPECTROPHOTOMETER");
    EXPECT_EQ(TCMS_LayoutGetNrSamples("My chart"), 16);
    EXPECT_EQ(TCMS_LayoutGetNrPages("My chart"), 2) << "3 x 4 patches a page";
    EXPECT_EQ(TCMS_LayoutGetNrInks("My chart"), 4);
    EXPECT_EQ(TCMS_LayoutGetInkSet("My chart"), 0);
    bool listed = false;
    for (const auto& layout : colorObjectDatabaseModel()->layouts()->children())
        listed = listed || layout->name() == "My chart";
    EXPECT_TRUE(listed);
    EXPECT_TRUE(GeneralPreferences::instance()->randomize());

    CreateOverprintChartDialog second(nullptr, 0, {});
    child<QLineEdit>(&second, "CHART NAME EDIT")->setText("My chart");
    MessageBoxAnswerer answerer;
    second.accept();
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts()[0], translateToQString("THERE IS ALREADY AN OVERPRINT CHART WITH THIS NAME."));
    EXPECT_EQ(second.result(), QDialog::Rejected);
}

// A chart the layout store refuses (no layouts folder, a full disk) is not
// lost in silence: the user is told and keeps the dialog with the entries.
TEST_F(CreateOverprintChartDialogTest, AChartTheStoreRefusesIsReportedAndTheDialogStaysOpen)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    child<QLineEdit>(&dialog, "CHART NAME EDIT")->setText("Refused chart");
    TCMS_LayoutFailCall("TCMS_LayoutAddFromCgats", 1);
    {
        MessageBoxAnswerer answerer;
        dialog.accept();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0], translateToQString("THE OVERPRINT CHART COULD NOT BE SAVED.") + " "
                                           + translateToQString("CHECK THAT THE LAYOUTS FOLDER OF THE COLOUR SETTINGS "
                                                                "EXISTS AND CAN BE WRITTEN."));
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(TCMS_LayoutExists("Refused chart"));
    EXPECT_EQ(dialog.chartName(), "Refused chart");
    // The next try stores it.
    MessageBoxAnswerer answerer;
    dialog.accept();
    EXPECT_TRUE(answerer.texts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(TCMS_LayoutExists("Refused chart"));
}

// The simulated instrument stands for the given type while this lives.
class ConnectedInstrument
{
public:
    explicit ConnectedInstrument(int type)
    {
        Measure::Meter::instance()->setDummy(type);
        Measure::Meter::instance()->reconnect(true);
    }
    ~ConnectedInstrument()
    {
        Measure::Meter::instance()->setDummy(0);
        Measure::Meter::instance()->reconnect(true);
    }
};

// The chart of a stored layout as the layouts' print and save-as-PDF make it.
bool layoutMakesAChart(const char* name)
{
    std::vector<int> inks;
    for (const TCMS::InkSetInk& ink : TIDB_GetInkSetInksInInkSet(TCMS_LayoutGetInkSet(name)))
        inks.push_back(ink.ink);
    return bool(ChartDescription::fromLayout(name, inks, nullptr));
}

// The list offers the strip and the table instrument only: a hand-held one
// that is connected finds no entry, so none is chosen and the chart library
// gives no patch size and no grid. Save asks for an instrument instead of
// storing a chart that can be neither printed nor measured, and keeps what
// was typed.
TEST_F(CreateOverprintChartDialogTest, WithAHandHeldInstrumentConnectedSaveAsksForAnInstrumentAndKeepsTheEntries)
{
    const ConnectedInstrument handheld(Measure::Meter::Handheld);
    ASSERT_EQ(Measure::Meter::instance()->meterName(), "HANDHELD SPECTROPHOTOMETER");
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* instruments = child<QComboBox>(&dialog, "SPECTROPHOTOMETER COMBO");
    ASSERT_EQ(instruments->count(), 2);
    EXPECT_EQ(instruments->itemText(0).toStdString(), localizeKey("STRIP SPECTROPHOTOMETER"));
    EXPECT_EQ(instruments->itemText(1).toStdString(), localizeKey("TABLE SPECTROPHOTOMETER"));
    EXPECT_EQ(instruments->currentIndex(), -1);
    EXPECT_EQ(dialog.selectedMeterName(), "");
    auto* patchWidth = child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT");
    auto* rows = child<QSpinBox>(&dialog, "ROWS EDIT");
    auto* columns = child<QSpinBox>(&dialog, "COLUMNS EDIT");
    EXPECT_DOUBLE_EQ(patchWidth->valueMm(), 0.0);
    EXPECT_EQ(rows->maximum(), 0);
    EXPECT_EQ(columns->maximum(), 0);
    EXPECT_EQ(dialog.rowsMaximumLabel()->text(), translateToQString("MAX: %1").arg(0));
    EXPECT_TRUE(dialog.statusLabel()->text().isEmpty()) << "no chart to preview";
    EXPECT_TRUE(dialog.chartView()->patches().empty());

    child<QLineEdit>(&dialog, "CHART NAME EDIT")->setText("Hand chart");
    dialog.randomizeBox()->setChecked(true);
    {
        MessageBoxAnswerer answerer;
        dialog.accept();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0],
                  translateToQString("PLEASE CHOOSE A SPECTROPHOTOMETER FOR THE NEW OVERPRINT CHART."));
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(TCMS_LayoutExists("Hand chart"));
    EXPECT_EQ(dialog.chartName(), "Hand chart");
    EXPECT_TRUE(dialog.randomizeBox()->isChecked());
    EXPECT_FALSE(GeneralPreferences::instance()->randomize()) << "written only when the chart is saved";

    // Choosing an instrument gives the grid back with its least values, and
    // the chart is stored for it.
    instruments->setCurrentIndex(0);
    EXPECT_EQ(rows->minimum(), 1);
    EXPECT_EQ(columns->minimum(), 2);
    EXPECT_GT(rows->value() * columns->value(), 16);
    EXPECT_FALSE(dialog.statusLabel()->text().isEmpty());
    {
        MessageBoxAnswerer answerer;
        dialog.accept();
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('\n').toStdString();
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(TCMS_LayoutExists("Hand chart"));
    EXPECT_STREQ(TCMS_LayoutGetSpectrophotometer("Hand chart"), "STRIP SPECTROPHOTOMETER");
    EXPECT_EQ(TCMS_LayoutGetNrSamples("Hand chart"), 16);
    EXPECT_EQ(TCMS_LayoutGetNrPages("Hand chart"), 1);
    EXPECT_TRUE(layoutMakesAChart("Hand chart"));
}

// In page-size mode the grid is what the page holds: a page too small for
// one patch (the strip instrument's smallest patch of 6 x 8 mm within its
// margins of 8 mm) gives no grid and is not stored; the page that holds
// exactly one patch is.
TEST_F(CreateOverprintChartDialogTest, APageThatHoldsNoPatchIsRefusedAndAPageThatHoldsOneIsSaved)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    ASSERT_EQ(dialog.selectedMeterName(), "STRIP SPECTROPHOTOMETER");
    ASSERT_DOUBLE_EQ(child<UnitSpinBox>(&dialog, "PATCH WIDTH EDIT")->valueMm(), 6.0);
    ASSERT_DOUBLE_EQ(child<UnitSpinBox>(&dialog, "PATCH HEIGHT EDIT")->valueMm(), 8.0);
    dialog.pageModeRadio()->setChecked(true);
    auto* pageWidth = child<UnitSpinBox>(&dialog, "PAGE WIDTH EDIT");
    auto* pageHeight = child<UnitSpinBox>(&dialog, "PAGE HEIGHT EDIT");
    auto* name = child<QLineEdit>(&dialog, "CHART NAME EDIT");
    const QString noPatches = translateToQString("THE CHART SIZE HOLDS NO PATCHES. PLEASE ENTER A LARGER CHART SIZE.");
    // Page sides in centimetres, the coarse unit of the metric preference.
    // clang-format off
    const struct { double width; double height; const char* name; bool saved; int pages; } table[] = {
        {2.1, 2.4, "Too narrow",   false, 0},
        {2.2, 2.3, "Too low",      false, 0},
        {0.0, 0.0, "No page",      false, 0},
        {2.2, 2.4, "One patch",    true,  16},
        {2.8, 3.6, "Two by two",   true,  4},
    };
    // clang-format on
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        pageWidth->setValue(row.width);
        pageHeight->setValue(row.height);
        name->setText(row.name);
        MessageBoxAnswerer answerer;
        dialog.accept();
        if (row.saved) {
            EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('\n').toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(TCMS_LayoutGetNrSamples(row.name), 16);
            EXPECT_EQ(TCMS_LayoutGetNrPages(row.name), row.pages);
            EXPECT_TRUE(layoutMakesAChart(row.name));
        } else {
            ASSERT_EQ(answerer.texts().size(), 1);
            EXPECT_EQ(answerer.texts()[0], noPatches);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_FALSE(TCMS_LayoutExists(row.name));
            EXPECT_EQ(dialog.chartName(), row.name);
            EXPECT_DOUBLE_EQ(pageWidth->value(), row.width) << "the page typed stays";
            EXPECT_DOUBLE_EQ(pageHeight->value(), row.height);
        }
        dialog.setResult(QDialog::Rejected);
    }
}

TEST_F(CreateOverprintChartDialogTest, CancellingAsksFirstAndKeepsTheEntriesOnNo)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    dialog.show();
    child<QLineEdit>(&dialog, "CHART NAME EDIT")->setText("Kept");
    {
        MessageBoxAnswerer answerer(QMessageBox::No);
        dialog.reject();
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0],
                  translateToQString("YOUR OVERPRINT CHART WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO CONTINUE?"));
    }
    EXPECT_TRUE(dialog.isVisible());
    {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        dialog.reject();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.chartName(), "Kept");
    EXPECT_FALSE(TCMS_LayoutExists("Kept"));
}

TEST_F(CreateOverprintChartDialogTest, AnInkSetWithoutPatchSetsWarnsOnceAndSavesNothing)
{
    int emptyInkSet = -1;
    for (int inkSet = 1; inkSet < 64 && emptyInkSet < 0; ++inkSet)
        if (TIDB_GetInkSetInksInInkSet(inkSet).empty())
            emptyInkSet = inkSet;
    ASSERT_GE(emptyInkSet, 0);
    std::unique_ptr<CreateOverprintChartDialog> made;
    {
        MessageBoxAnswerer answerer;
        made = std::make_unique<CreateOverprintChartDialog>(nullptr, emptyInkSet, std::vector<TCMS::InkSetInk>());
        ASSERT_EQ(answerer.texts().size(), 1);
        EXPECT_EQ(answerer.texts()[0],
                  translateToQString("NO PATCH SETS WERE FOUND IN THE DATABASE.") + " "
                      + translateToQString("PLEASE UPGRADE TO THE LATEST VERSION OF THE MERIDEX."));
    }
    CreateOverprintChartDialog& dialog = *made;
    EXPECT_FALSE(dialog.patchSet());
    EXPECT_TRUE(dialog.patchCountLabel()->text().isEmpty());
    child<QLineEdit>(&dialog, "CHART NAME EDIT")->setText("Nothing");
    {
        // Save saves nothing and the dialog stays, without another word:
        // the missing patch sets were told when it opened.
        MessageBoxAnswerer refused;
        dialog.accept();
        EXPECT_TRUE(refused.texts().empty());
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(TCMS_LayoutExists("Nothing"));
}

// A catalogue that gives the patch sets' names in plain English, as the
// program's own does: the entries read as English, and the patch set chosen
// is still the library's, so that the preview shows it and Save stores it.
class CatalogueFolder : public Kestrix::Packages::Package
{
public:
    explicit CatalogueFolder(const fs::path& folder) : m_folder(folder.u16string()) {}
    Kestrix::FileSpec GetFolder() const override { return Kestrix::FileSpec(m_folder); }

private:
    std::u16string m_folder;
};

TEST_F(CreateOverprintChartDialogTest, PatchSetsNamedInEnglishAreStillFoundPreviewedAndSaved)
{
    const fs::path resources = m_dir / "resources";
    fs::create_directories(resources / "Localization" / "en");
    {
        std::ofstream catalogue(resources / "Localization" / "en" / "Chromaplan.strings");
        for (const std::string& name : TCMS_ListPatchSets(0)) {
            std::string text = name;
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            catalogue << name << '\t' << text << '\n';
        }
    }
    Kestrix::Packages::GetInstance().PushPackage(new CatalogueFolder(resources));
    Kestrix::Localization::Reload();
    struct Forget
    {
        ~Forget()
        {
            Kestrix::Packages::GetInstance().Clear();
            Kestrix::Localization::Reload();
        }
    } forget;

    CreateOverprintChartDialog dialog(nullptr, 0, {});
    auto* patchSets = child<QComboBox>(&dialog, "PATCH SET COMBO");
    ASSERT_GT(patchSets->count(), 0);
    EXPECT_EQ(patchSets->currentText(), "4 inks, 2 steps");
    ASSERT_TRUE(dialog.patchSet());
    EXPECT_EQ(dialog.patchSet()->GetNrSamples(0), 16);
    EXPECT_EQ(dialog.patchCountLabel()->text(), "16 " + translateToQString("PATCHES"));
    // The default grid and a small one: each shows its pages and saves.
    for (const auto& [rows, columns, name] : {std::tuple{0, 0, "Default grid"}, std::tuple{2, 8, "Eight by two"}}) {
        SCOPED_TRACE(name);
        if (rows > 0) {
            child<QSpinBox>(&dialog, "ROWS EDIT")->setValue(rows);
            child<QSpinBox>(&dialog, "COLUMNS EDIT")->setValue(columns);
        }
        child<QLineEdit>(&dialog, "CHART NAME EDIT")->setText(name);
        EXPECT_FALSE(dialog.statusLabel()->text().isEmpty()) << "the preview shows no page";
        MessageBoxAnswerer answerer;
        dialog.accept();
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join('\n').toStdString();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(TCMS_LayoutExists(name));
        EXPECT_EQ(TCMS_LayoutGetNrSamples(name), 16);
        dialog.setResult(QDialog::Rejected);
    }
    EXPECT_EQ(TCMS_LayoutGetNrPages("Eight by two"), 1);
}

// The dialog in the colour settings the demo starts with: no profile is
// copied in, so the previews use what the demo installs.
class CreateOverprintChartDialogOnDemoTest : public MeasureLibraryTest
{
protected:
    void SetUp() override
    {
        MeasureLibraryTest::SetUp();
        const fs::path demo = m_dir / "demo";
        std::string error;
        ASSERT_TRUE(huecore::buildDemoWorld((demo / "cms").string(), (demo / "dgc").string(), &error)) << error;
        TCMS_MeasureEnd();
        m_library = TCMS_Init((demo / "cms").c_str(), (demo / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        ColorLibraryContext::instance().setLibrary(m_library);
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        startMeasurementInterface(m_library);
    }
    void TearDown() override
    {
        Measure::finalize();
        MeasureLibraryTest::TearDown();
    }
};

TEST_F(CreateOverprintChartDialogOnDemoTest, ThePreviewsGetTheirColoursFromTheInstalledSevenInkProfile)
{
    CreateOverprintChartDialog dialog(nullptr, 0, {});
    OverprintChartView* view = dialog.chartView();
    ASSERT_EQ(view->profileChannelCount(), 7) << "the seven-ink reference profile is installed";
    // The dialog's four process inks are the profile's first four channels.
    EXPECT_EQ(view->channelMap(), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_FALSE(view->patches().empty());
    for (const ChartPatch* patch : view->patches())
        EXPECT_FALSE(view->patchColor(patch->values()).isEmpty());

    // clang-format off
    // Channel values: 0 is a full ink, 1 no ink.
    const struct { const char* ink; std::vector<double> values; int dominant; int weakest; } table[] = {
        {"cyan",    {0, 1, 1, 1}, 2, 0},
        {"magenta", {1, 0, 1, 1}, 0, 1},
        {"yellow",  {1, 1, 0, 1}, 0, 2},
    };
    // clang-format on
    for (const auto& row : table) {
        const Measure::RGBValue colour = view->patchColor(row.values);
        ASSERT_FALSE(colour.isEmpty()) << row.ink;
        const double rgb[3] = {colour.r(), colour.g(), colour.b()};
        EXPECT_GT(rgb[row.dominant] - rgb[row.weakest], 0.3) << row.ink;
    }
    const Measure::RGBValue paper = view->patchColor({1, 1, 1, 1});
    const Measure::RGBValue black = view->patchColor({1, 1, 1, 0});
    EXPECT_GT(paper.g(), 0.8);
    EXPECT_LT(black.g(), 0.3);

    // What the screen shows: the patches are drawn in colour.
    QRectF patchArea;
    for (const ChartPatch* patch : view->patches())
        patchArea |= patch->sceneBoundingRect();
    QImage page(400, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        view->chartScene()->render(&painter, QRectF(page.rect()), patchArea, Qt::IgnoreAspectRatio);
    }
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (QColor(page.pixel(x, y)).hsvSaturation() > 120)
                ++coloured;
    EXPECT_GT(coloured, page.width() * page.height() / 20);

    auto* show = dialog.findChild<QComboBox*>("CHART GENERATOR SHOW COMBO");
    ASSERT_TRUE(show);
    show->setCurrentIndex(1);
    const boost::shared_ptr<Measure::Model> model = dialog.measurementView()->model();
    ASSERT_TRUE(model);
    ASSERT_GT(model->nrSamples(), 0);
    EXPECT_TRUE(model->sample(0)->measurement(1)->measurement()) << "the overprints are simulated";
}

TEST_F(CreateOverprintChartDialogTest, TheModuleRunsTheDialogForTheOverprintChartService)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__());
    const OverprintChartServices& services = overprintChartServices();
    ASSERT_TRUE(services.createOverprintChart);
    // clang-format off
    const struct { const char* name; bool save; bool accepted; } table[] = {
        {"Saved chart", true,  true},
        {"Dropped",     false, false},
    };
    // clang-format on
    for (const auto& row : table) {
        QTimer::singleShot(0, [&row] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->findChild<QLineEdit*>("CHART NAME EDIT")->setText(row.name);
            if (row.save) {
                static_cast<CreateOverprintChartDialog*>(dialog)->saveButton()->click();
            } else {
                MessageBoxAnswerer answerer(QMessageBox::Yes);
                dialog->reject();
            }
        });
        std::string chartName;
        EXPECT_EQ(services.createOverprintChart(nullptr, 0, {}, chartName), row.accepted) << row.name;
        EXPECT_EQ(chartName, row.name);
        EXPECT_EQ(TCMS_LayoutExists(row.name) != 0, row.save) << row.name;
    }
}

} // namespace
