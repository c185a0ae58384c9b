#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/tests/EventWait.h"
#include "Imported/PrintWorld/ChartSheets.h"

#include <QCoreApplication>

#include <lcms2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

// A print world of the test's own, undone when the test ends.
class OwnWorld
{
public:
    OwnWorld()
        : m_dir(::testing::TempDir() + "chart-measuring-world-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        std::filesystem::remove_all(m_dir);
        printworld::setFolder(m_dir);
    }
    ~OwnWorld()
    {
        printworld::setFolder(std::string());
        std::filesystem::remove_all(m_dir);
    }

private:
    std::string m_dir;
};

// Prints the model's samples as the chart of that name on a still device.
void printModel(const Measure::Model& model, const std::string& chart, const std::vector<double>& changed = {})
{
    printworld::World world;
    printworld::DeviceSpec device;
    device.name = "Still Proofer";
    ASSERT_TRUE(world.setDevice(device));
    printworld::ChartTable table{chart, {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"}, {}, {}};
    for (int page = 0; page < model.nrPages(2); ++page)
        for (const Measure::Sample* sample : const_cast<Measure::Model&>(model).pageIterator(2, page)) {
            table.samples.push_back(sample->id());
            table.values.push_back(changed.empty() ? sample->device() : changed);
        }
    std::string error;
    ASSERT_TRUE(printworld::printChart(world, "Still Proofer", table, &error)) << error;
}

// Runs the event loop while the controller is in the state, at most ms.
void runWhile(const Measure::Controller& controller, int state, int ms = 5000)
{
    MeasureTest::runEventsUntil([&] { return controller.state() != state; }, ms);
}

// The page shown, then read once the user starts the simulated instrument.
void measurePage(Measure::Controller& controller)
{
    controller.start();
    if (controller.state() == 1)
        ASSERT_TRUE(Measure::Meter::instance()->pressSimulatedStart());
    runWhile(controller, 1);
    runWhile(controller, 2);
}

void clearFirst(Measure::Model& model, int page) { model.pageIterator(2, page)[0]->clearMeasurements({4}); }

int measuredPatches(Measure::Model& model, int page)
{
    int n = 0;
    for (Measure::Sample* sample : model.pageIterator(2, page))
        n += sample->measurement(4)->measurement() != nullptr;
    return n;
}

std::string writeChart(int patches, int perPage)
{
    // One file per chart and process: the suites run side by side.
    static int count = 0;
    const std::string path =
        ::testing::TempDir() + "chart-measuring-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".it8";
    std::ofstream out(path);
    out << "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE " << perPage << "\nNUMBER_OF_SETS " << patches
        << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        out << "P" << i + 1 << "\t" << (i == 0 ? 0 : 100) << "\t0\t0\t0\n";
    out << "END_DATA\n";
    return path;
}

// The chart is read whole on loading: its file goes at once.
boost::shared_ptr<Measure::Model> loadChart(int patches, int perPage)
{
    const std::string path = writeChart(patches, perPage);
    auto model = Measure::Model::newFromLayout(path, std::string());
    std::remove(path.c_str());
    return model;
}

TEST(ChartModel, PagesTheChartAndRefusesWhatIsNoChart)
{
    auto model = loadChart(7, 3);
    ASSERT_FALSE(model->loadError()) << model->loadErrorText();
    EXPECT_EQ(model->nrPages(2), 3);
    EXPECT_EQ(model->nrSamples(), 7);
    EXPECT_EQ(model->pageIterator(2, 2).size(), 1u);
    EXPECT_TRUE(model->pageIterator(2, 3).empty());
    EXPECT_EQ(model->pageIterator(2, 1)[0]->id(), "P4");
    EXPECT_EQ(model->deviceFields().size(), 4u);

    EXPECT_TRUE(Measure::Model::newFromLayout(::testing::TempDir() + "none.it8", "")->loadError());
    EXPECT_TRUE(Measure::Model::newFromLayout(std::string(), "")->loadError());
}

// The chart's text as a file of its own, read as the measure pages load it.
boost::shared_ptr<Measure::Model> loadChartText(const std::string& text)
{
    static int count = 0;
    const std::string path =
        ::testing::TempDir() + "chart-text-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".it8";
    std::ofstream(path) << text;
    auto model = Measure::Model::newFromLayout(path, std::string());
    std::remove(path.c_str());
    return model;
}

// A chart written with decimal commas (as a program running in such a locale
// once wrote them) is refused with its file and line, not read as zeros; just
// past it, a comma inside a quoted name and numbers with a sign or an
// exponent read as they are.
TEST(ChartModel, RefusesACommaDecimalWithItsFileAndLine)
{
    const std::string head = "CGATS.17\nNUMBER_OF_FIELDS 6\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME CMYK_C CMYK_M "
                             "CMYK_Y CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n";
    const std::string path = ::testing::TempDir() + "comma-chart-" + std::to_string(::getpid()) + ".it8";
    std::ofstream(path) << head << "1 \"A\" 0 0 0 0\n2 \"B\" 99,5896 0 0 0\nEND_DATA\n";
    const auto refused = Measure::Model::newFromLayout(path, std::string());
    std::remove(path.c_str());
    EXPECT_TRUE(refused->loadError());
    EXPECT_EQ(refused->loadErrorText(), path
                                            + " line 9: the value '99,5896' has a decimal comma; the numbers of a "
                                              "chart file have a decimal point");

    const auto read = loadChartText(head + "1 \"Rose, 0,5 %\" 0 0 0 0\n2 \"B\" 9.95896e1 -0.25 +0.5 0\nEND_DATA\n");
    ASSERT_FALSE(read->loadError()) << read->loadErrorText();
    ASSERT_EQ(read->nrSamples(), 2);
    const std::vector<Measure::Sample*> samples = read->pageIterator(1, 0);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1]->device(), (std::vector<double>{99.5896, -0.25, 0.5, 0.0}));
}

TEST(ChartModel, EachRowTakesTheDeviceValuesOfTheFirstRowOfItsSampleId)
{
    // A row's ID is its first cell, found among the SAMPLE_ID cells without
    // regard to case; the values are the first such row's.
    struct Case
    {
        const char* name;
        const char* format;
        const char* rows;
        std::vector<std::pair<std::string, std::vector<double>>> expected;
    };
    const std::vector<Case> cases = {
        {"ids unique", "SAMPLE_ID\tCMYK_C\tCMYK_M", "A1\t10\t20\nA2\t30\t40\n", {{"A1", {10, 20}}, {"A2", {30, 40}}}},
        {"an id again in other case",
         "SAMPLE_ID\tCMYK_C\tCMYK_M",
         "A1\t10\t20\na1\t30\t40\nA1\t50\t60\n",
         {{"A1", {10, 20}}, {"a1", {10, 20}}, {"A1", {10, 20}}}},
        {"the ids in the second column",
         "CMYK_C\tSAMPLE_ID\tCMYK_M",
         "7\tX\t8\nX\tY\t9\n",
         {{"7", {0, 0}}, {"X", {7, 8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = std::string("CGATS.17\nNUMBER_OF_SETS ") + std::to_string(c.expected.size())
                           + "\nBEGIN_DATA_FORMAT\n" + c.format + "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + c.rows
                           + "END_DATA\n";
        auto model = loadChartText(text);
        ASSERT_FALSE(model->loadError()) << model->loadErrorText();
        ASSERT_EQ(model->nrSamples(), int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const Measure::Sample* sample = model->sample(unsigned(i));
            EXPECT_EQ(sample->id(), c.expected[i].first) << "row " << i;
            EXPECT_EQ(sample->device(), c.expected[i].second) << "row " << i;
        }
    }
}

TEST(ChartModel, ALargeChartIsReadWholeWithEachRowsOwnValues)
{
    // 30,000 patches (Little CMS reads up to 32,766), each ID once: every
    // row keeps its own ID and values, the first, the middle and the last
    // alike. How fast it reads is measured in bench/ (ChartModel_bench).
    const int patches = 30000;
    std::ostringstream text;
    text << "CGATS.17\nNUMBER_OF_SETS " << patches
         << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < patches; ++i)
        text << "P" << i + 1 << "\t" << i % 101 << "\t1\t2\t" << i % 7 << "\n";
    text << "END_DATA\n";
    auto model = loadChartText(text.str());
    ASSERT_FALSE(model->loadError()) << model->loadErrorText();
    ASSERT_EQ(model->nrSamples(), patches);
    for (int i : {0, 1, patches / 2, patches - 2, patches - 1}) {
        const Measure::Sample* sample = model->sample(unsigned(i));
        EXPECT_EQ(sample->id(), "P" + std::to_string(i + 1)) << "row " << i;
        EXPECT_EQ(sample->device(), (std::vector<double>{double(i % 101), 1, 2, double(i % 7)})) << "row " << i;
    }
}

TEST(ChartModel, PageMeasurementsRoundTripThroughCgats)
{
    auto model = loadChart(4, 2);
    const double lab[3] = {51.25, -3.5, 7};
    model->pageIterator(2, 1)[0]->measurement(4)->set(lab);
    auto cgats = model->saveMeasurementsToCgats(1, 4, false, "");
    ASSERT_EQ(cgats->GetErrorCode(), 0) << cgats->GetErrorText();

    auto other = loadChart(4, 2);
    int missing = -1;
    ASSERT_TRUE(other->loadPageMeasurementsFromCgats(*cgats, 1, missing, ""));
    EXPECT_EQ(missing, 1);
    const double* read = other->pageIterator(2, 1)[0]->measurement(4)->measurement();
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read[0], 51.25);
    // Rows of another page match nothing on page 0.
    EXPECT_FALSE(other->loadPageMeasurementsFromCgats(*cgats, 0, missing, ""));
    EXPECT_FALSE(other->loadPageMeasurementsFromCgats(TCgats::FromText("not cgats"), 1, missing, ""));
}

TEST(ChartModel, PageMinusOneTakesTheMeasurementsOfEveryPage)
{
    auto model = loadChart(4, 2);
    const double first[3] = {90.5, 0.25, -1}, last[3] = {20, 4, 8.5};
    model->pageIterator(2, 0)[0]->measurement(4)->set(first);
    model->pageIterator(2, 1)[1]->measurement(4)->set(last);
    auto cgats = model->saveMeasurementsToCgats(-1, 4, false, "");
    ASSERT_EQ(cgats->GetErrorCode(), 0) << cgats->GetErrorText();

    auto other = loadChart(4, 2);
    int missing = -1;
    ASSERT_TRUE(other->loadPageMeasurementsFromCgats(*cgats, -1, missing, ""));
    EXPECT_EQ(missing, 2) << "the two patches measured on neither page";
    const double* readFirst = other->pageIterator(2, 0)[0]->measurement(4)->measurement();
    const double* readLast = other->pageIterator(2, 1)[1]->measurement(4)->measurement();
    ASSERT_NE(readFirst, nullptr);
    ASSERT_NE(readLast, nullptr);
    EXPECT_DOUBLE_EQ(readFirst[0], 90.5);
    EXPECT_DOUBLE_EQ(readLast[2], 8.5);
    // Other negative pages are no pages.
    EXPECT_FALSE(other->loadPageMeasurementsFromCgats(*cgats, -2, missing, ""));
}

// The measurements of a chart name the chart's inks as the chart does: by
// its ink set, or by the inks' names; a chart naming neither names none.
TEST(ChartModel, MeasurementsKeepTheInksTheChartNames)
{
    // clang-format off
    const struct { const char* keywords; int inkSet; const char* inkNames; } cases[] = {
        {"KEYWORD \"INK_SET\"\nINK_SET 0\n",                                   0,  nullptr},
        // Written before the sets had today's numbers (no mark): CMYKO, CMYKOGV.
        {"KEYWORD \"INK_SET\"\nINK_SET 2\n",                                   3,  nullptr},
        {"KEYWORD \"INK_SET\"\nINK_SET 15\n",                                  18, nullptr},
        {"KEYWORD \"INK_SET\"\nINK_SET 3\nKEYWORD \"INK_SET_NUMBERING\"\nINK_SET_NUMBERING 2\n", 3, nullptr},
        {"KEYWORD \"INK_NAMES\"\nINK_NAMES \"orange,magenta,yellow,black\"\n", -1, "orange,magenta,yellow,black"},
        {"",                                                                     -1, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string path = ::testing::TempDir() + "chart-inks-" + std::to_string(::getpid()) + ".it8";
        std::ofstream(path) << "CGATS.17\n"
                            << c.keywords
                            << "NUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\n"
                               "END_DATA_FORMAT\nBEGIN_DATA\nA\t0\t0\t0\t0\nB\t100\t0\t0\t0\nEND_DATA\n";
        auto model = Measure::Model::newFromLayout(path, std::string());
        std::remove(path.c_str());
        ASSERT_FALSE(model->loadError()) << model->loadErrorText();
        const double lab[3] = {50, 1, 2};
        model->sample(0)->measurement(4)->set(lab);
        model->sample(1)->measurement(4)->set(lab);
        for (int page : {-1, 0}) {
            auto cgats = model->saveMeasurementsToCgats(page, 4, false, "");
            ASSERT_TRUE(cgats->IsValid()) << cgats->GetErrorText();
            EXPECT_EQ(cgats->GetInkSetNumber(), c.inkSet) << c.keywords;
            const std::string& text = cgats->GetText();
            if (c.inkNames)
                EXPECT_NE(text.find(std::string("INK_NAMES \"") + c.inkNames + "\""), std::string::npos) << text;
            else
                EXPECT_EQ(text.find("INK_NAMES"), std::string::npos) << text;
        }
    }
}

// The measurements and device values a chart model writes keep each
// field's own name, also one that begins with a digit, which Little CMS's
// parser runs into the name before it: the project's reader and Little CMS
// both read them back, column by column.
TEST(ChartModel, WritesFieldsThatBeginWithADigitUnderTheirOwnNames)
{
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {"6CLR_1", "6CLR_2", "6CLR_3", "6CLR_4", "6CLR_5", "6CLR_6"},
        {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "5CLR_5"},
        {"4CLR_1", "4CLR_2", "4CLR_3", "4CLR_4"},
    };
    // clang-format on
    for (const auto& fields : cases) {
        const std::string path = ::testing::TempDir() + "chart-digit-fields-" + std::to_string(::getpid()) + ".it8";
        {
            std::ofstream out(path);
            out << "CGATS.17\nNUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
            for (const auto& field : fields)
                out << '\t' << field;
            out << "\nEND_DATA_FORMAT\nBEGIN_DATA\n";
            for (int row = 0; row < 2; ++row) {
                out << "P" << row + 1;
                for (std::size_t f = 0; f < fields.size(); ++f)
                    out << '\t' << (row + 1) * 10 + int(f);
                out << '\n';
            }
            out << "END_DATA\n";
        }
        auto model = Measure::Model::newFromLayout(path, std::string());
        std::remove(path.c_str());
        ASSERT_FALSE(model->loadError()) << model->loadErrorText();
        const double lab[3] = {50, 1, 2};
        model->sample(0)->measurement(4)->set(lab);
        model->sample(1)->measurement(4)->set(lab);
        std::vector<std::string> measuredFields{"SAMPLE_ID"};
        measuredFields.insert(measuredFields.end(), fields.begin(), fields.end());
        std::vector<std::string> deviceFields = measuredFields;
        measuredFields.insert(measuredFields.end(), {"LAB_L", "LAB_A", "LAB_B"});
        const struct
        {
            boost::shared_ptr<TCgats> cgats;
            std::vector<std::string> names;
        } written[] = {
            {model->saveMeasurementsToCgats(-1, 4, false, ""), measuredFields},
            {model->saveDeviceCoordinatesToCgats(-1, ""), deviceFields},
        };
        for (const auto& w : written) {
            ASSERT_TRUE(w.cgats && w.cgats->IsValid()) << fields.front();
            const std::string& text = w.cgats->GetText();
            EXPECT_EQ(CgatsFieldNames(text), w.names) << text;
            // The project's reader: every device value in its column.
            EXPECT_EQ(w.cgats->GetNrProcessColors(0), int(fields.size())) << text;
            std::vector<double> device(fields.size());
            ASSERT_EQ(w.cgats->GetCoordinates(0, 1, device.data()), 0);
            for (std::size_t f = 0; f < fields.size(); ++f)
                EXPECT_DOUBLE_EQ(device[f], 20.0 + double(f)) << fields[f];
            // Little CMS: the file loads with every field, its values and
            // its Lab where they were written.
            cmsHANDLE it8 = cmsIT8LoadFromMem(nullptr, text.data(), cmsUInt32Number(text.size()));
            ASSERT_TRUE(it8) << text;
            char** names = nullptr;
            EXPECT_EQ(cmsIT8EnumDataFormat(it8, &names), int(w.names.size()));
            EXPECT_EQ(cmsIT8GetPropertyDbl(it8, "NUMBER_OF_FIELDS"), double(w.names.size()));
            for (std::size_t f = 0; f < fields.size(); ++f)
                EXPECT_DOUBLE_EQ(cmsIT8GetDataRowColDbl(it8, 1, int(f) + 1), 20.0 + double(f)) << fields[f];
            if (w.names.size() > deviceFields.size())
                EXPECT_DOUBLE_EQ(cmsIT8GetDataRowColDbl(it8, 1, cmsIT8FindDataFormat(it8, "LAB_L")), 50.0);
            cmsIT8Free(it8);
        }
    }
}

TEST(ChartModel, SavesTheWholeChartWithDeviceValuesForANegativePage)
{
    auto model = loadChart(4, 2);
    const double first[3] = {90, 1, 2};
    const double last[3] = {40, -5, 6};
    model->pageIterator(2, 0)[0]->measurement(4)->set(first);
    model->pageIterator(2, 1)[1]->measurement(4)->set(last);
    auto cgats = model->saveMeasurementsToCgats(-1, 4, false, "");
    ASSERT_EQ(cgats->GetErrorCode(), 0) << cgats->GetErrorText();
    ASSERT_EQ(cgats->GetNrSamples(0), 2);
    ASSERT_EQ(cgats->GetNrProcessColors(0), 4);
    std::vector<double> device(4);
    double lab[3];
    ASSERT_EQ(cgats->GetCoordinates(0, 1, device.data()), 0);
    EXPECT_EQ(device, model->pageIterator(2, 1)[1]->device());
    ASSERT_EQ(cgats->GetLab(0, 1, lab), 0);
    EXPECT_EQ(lab[0], 40);
}

TEST(ChartController, TheSimulatedInstrumentReadsEveryPatchOfThePageOnceTheUserStartsIt)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld world;
    Measure::Meter::instance()->setDummy(Measure::Meter::Table);
    auto model = loadChart(4, 2);
    printModel(*model, model->chartId());
    Measure::Controller controller("chart", nullptr, model);
    std::vector<int> messages;
    controller.messageReported.connect([&](int m, std::string) { messages.push_back(m); });
    std::vector<bool> buttons;
    controller.buttonsChanged.connect([&](bool next, bool pause, bool back) { buttons = {next, pause, back}; });
    controller.setPage(0);
    // The table instrument waits for the page to be placed and started: it
    // listens for its start, reads nothing however long the loop runs, and
    // leaves Next (which starts it) and Back to the user.
    controller.start();
    EXPECT_EQ(controller.state(), 1);
    EXPECT_TRUE(Measure::Meter::instance()->listeningForMeasurement());
    EXPECT_EQ(buttons, (std::vector<bool>{true, false, true}));
    runWhile(controller, 1, 600);
    EXPECT_EQ(controller.state(), 1);
    EXPECT_EQ(measuredPatches(*model, 0), 0);
    EXPECT_EQ(messages, (std::vector<int>{8, 3})); // connects first
    // The instrument's own start reads the page.
    ASSERT_TRUE(Measure::Meter::instance()->pressSimulatedStart());
    runWhile(controller, 1);
    EXPECT_EQ(controller.state(), 2);
    EXPECT_FALSE(Measure::Meter::instance()->listeningForMeasurement());
    EXPECT_FALSE(Measure::Meter::instance()->pressSimulatedStart());
    runWhile(controller, 2);
    EXPECT_EQ(controller.state(), 4);
    EXPECT_EQ(messages, (std::vector<int>{8, 3, 2, 16}));
    EXPECT_EQ(measuredPatches(*model, 0), 2);
    const double* white = model->pageIterator(2, 0)[0]->measurement(4)->measurement();
    const double* cyan = model->pageIterator(2, 0)[1]->measurement(4)->measurement();
    ASSERT_TRUE(white && cyan);
    EXPECT_GT(white[0], 90.0);
    EXPECT_LT(cyan[1], -10.0); // cyan is greenish-blue: negative a
    EXPECT_FALSE(model->pageIterator(2, 1)[0]->measurement(4)->measurement());

    controller.setPage(1);
    controller.start();
    controller.pause();
    EXPECT_EQ(controller.state(), 5);
    controller.stop();
    EXPECT_EQ(controller.state(), 4);
    EXPECT_EQ(messages.back(), 12);

    // Stopping a busy run ends it from the event loop.
    controller.start();
    controller.stop();
    EXPECT_EQ(controller.state(), 3);
    EXPECT_EQ(messages.back(), 11);
    runWhile(controller, 3);
    EXPECT_EQ(controller.state(), 4);
    EXPECT_EQ(messages.back(), 12);
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    // A finished run's context goes with the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps the error log's lines while installed.
class RecordedLog : public FaultJournal::ErrorLogger
{
public:
    explicit RecordedLog(std::vector<std::string>& lines) : m_lines(lines) {}
    void writeError(const std::string& message) override { m_lines.push_back(message); }

private:
    std::vector<std::string>& m_lines;
};

// The controller's announcements reach the program's slots from what Qt
// calls (the instrument's queued start, the reading turns): a slot that
// throws ends only its own call, says why in the error log, and the run can
// still be stopped.
TEST(ChartController, AnAnnouncementsReceiverThatThrowsEndsOnlyItsCallAndIsLogged)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld world;
    std::vector<std::string> log;
    FaultJournal::ErrorLogger::install(new RecordedLog(log));
    Measure::Meter::instance()->setDummy(Measure::Meter::Table);
    Measure::Meter::instance()->reconnect(true);
    auto model = loadChart(4, 2);
    printModel(*model, model->chartId());
    Measure::Controller controller("chart", nullptr, model);
    int throwOn = 2; // the run started
    std::vector<int> messages;
    controller.messageReported.connect([&](int m, std::string) {
        messages.push_back(m);
        if (m == throwOn)
            throw std::runtime_error("the page could not show it");
    });
    controller.setPage(0);
    controller.start();
    ASSERT_EQ(controller.state(), 1);
    ASSERT_TRUE(Measure::Meter::instance()->pressSimulatedStart());
    EXPECT_NO_THROW(runWhile(controller, 1));
    EXPECT_EQ(controller.state(), 2);
    EXPECT_EQ(log,
              std::vector<std::string>{"An exception escaped the handling of a signal: the page could not show it\n"});
    controller.stop();
    EXPECT_NO_THROW(runWhile(controller, 3));
    EXPECT_EQ(controller.state(), 4);

    // A reading turn that ends the page announces it to the same receiver.
    log.clear();
    throwOn = 16; // the page was read
    clearFirst(*model, 0);
    controller.start();
    EXPECT_NO_THROW(runWhile(controller, 2));
    EXPECT_EQ(controller.state(), 4);
    EXPECT_EQ(measuredPatches(*model, 0), 2);
    EXPECT_EQ(log,
              std::vector<std::string>{"An exception escaped the handling of a signal: the page could not show it\n"});
    FaultJournal::ErrorLogger::install(nullptr);
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How each simulated instrument begins a page just set: what it asks of the
// user and whether it waits for its start; and a second start (the page's
// Next or play) reads a waiting page as the instrument's own start does.
TEST(ChartController, AHandHeldOrTableInstrumentWaitsForItsStartAndAnInlineOneReadsAtOnce)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld world;
    // clang-format off
    const struct { int type; int asks; bool waits; } cases[] = {
        {Measure::Meter::Handheld, 7, true},
        {Measure::Meter::Strip, 7, true},
        {Measure::Meter::Table, 3, true},
        {Measure::Meter::Inline, 2, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        Measure::Meter::instance()->setDummy(c.type);
        Measure::Meter::instance()->reconnect(true);
        auto model = loadChart(4, 2);
        printModel(*model, model->chartId());
        Measure::Controller controller("chart", nullptr, model);
        std::vector<int> messages;
        controller.messageReported.connect([&](int m, std::string) { messages.push_back(m); });
        controller.setPage(1);
        controller.start();
        ASSERT_FALSE(messages.empty()) << c.type;
        EXPECT_EQ(messages.back(), c.asks) << c.type;
        EXPECT_EQ(controller.state(), c.waits ? 1 : 2) << c.type;
        runWhile(controller, 1, 300);
        if (c.waits) {
            EXPECT_EQ(measuredPatches(*model, 1), 0) << c.type;
            controller.start();
            EXPECT_EQ(controller.state(), 2) << c.type;
        }
        runWhile(controller, 2);
        EXPECT_EQ(controller.state(), 4) << c.type;
        EXPECT_EQ(measuredPatches(*model, 1), 2) << c.type;
        EXPECT_EQ(messages.back(), 16) << c.type;
        // A stopped page measured again starts at once: the user asked.
        clearFirst(*model, 1);
        controller.start();
        EXPECT_EQ(controller.state(), 2) << c.type;
        runWhile(controller, 2);
        EXPECT_EQ(measuredPatches(*model, 1), 2) << c.type;
    }
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChartController, TheSimulatedInstrumentReadsTheLatestPrintedSheetAndBlankPaperForNone)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld world;
    Measure::Meter::instance()->setDummy(Measure::Meter::Handheld);
    auto model = loadChart(3, 3);
    Measure::Controller never("never printed", nullptr, model);
    measurePage(never);
    for (const Measure::Sample* sample : model->pageIterator(2, 0)) {
        const double* lab = const_cast<Measure::Sample*>(sample)->measurement(4)->measurement();
        ASSERT_TRUE(lab);
        EXPECT_NEAR(lab[0], printworld::blankPaper().L, 0.5) << sample->id();
        EXPECT_NEAR(lab[1], printworld::blankPaper().a, 0.5) << sample->id();
    }
    // Printed once as the chart says, then again with magenta everywhere:
    // the instrument reads the second sheet.
    // The chart is known by its name without the extension.
    auto again = loadChart(3, 3);
    EXPECT_EQ(again->chartId().rfind("chart-measuring-", 0), 0u) << again->chartId();
    printModel(*again, again->chartId());
    printModel(*again, again->chartId(), {0, 100, 0, 0});
    Measure::Controller twice("/some/where/twice.it8", nullptr, again);
    measurePage(twice);
    const double* first = again->pageIterator(2, 0)[0]->measurement(4)->measurement();
    ASSERT_TRUE(first);
    EXPECT_GT(first[1], 50.0) << "magenta, not the paper of the chart's first patch";
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    // A finished run's context goes with the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChartController, ThePrintingDeviceReadsThroughItsProfile)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld own;
    const std::string profile = ::testing::TempDir() + "proofer-srgb-" + std::to_string(::getpid()) + ".icc";
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_TRUE(cmsSaveProfileToFile(srgb, profile.c_str()));
    cmsCloseProfile(srgb);
    const std::string chart = ::testing::TempDir() + "rgb-chart-" + std::to_string(::getpid()) + ".it8";
    {
        std::ofstream out(chart);
        out << "CGATS.17\nNUMBER_OF_SETS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tRGB_R\tRGB_G\tRGB_B\nEND_DATA_FORMAT\n"
               "BEGIN_DATA\nred\t100\t0\t0\nblue\t0\t0\t100\nEND_DATA\n";
    }
    printworld::World world;
    printworld::DeviceSpec device;
    device.name = "Screen Proofer";
    device.profile = profile;
    ASSERT_TRUE(world.setDevice(device));
    std::string error;
    ASSERT_TRUE(printworld::printChartFile(world, "Screen Proofer", chart, &error)) << error;
    Measure::Meter::instance()->setDummy(Measure::Meter::Handheld);
    auto model = Measure::Model::newFromLayout(chart, std::string());
    Measure::Controller controller(chart, nullptr, model);
    measurePage(controller);
    const double* red = model->pageIterator(2, 0)[0]->measurement(4)->measurement();
    const double* blue = model->pageIterator(2, 0)[1]->measurement(4)->measurement();
    ASSERT_TRUE(red && blue);
    EXPECT_NEAR(red[0], 54, 3);
    EXPECT_GT(red[1], 60);
    EXPECT_LT(blue[2], -40);
    // The engines' single-patch proofer reads through the same model.
    Measure::setDummyProoferProfile(profile);
    double lab[3];
    Measure::dummyReading({100, 0, 0}, "red", lab);
    EXPECT_NEAR(lab[0], red[0], 0.6);
    Measure::setDummyProoferProfile(std::string());
    std::remove(profile.c_str());
    std::remove(chart.c_str());
    Measure::Meter::instance()->setDummy(0);
    Measure::Meter::instance()->reconnect(true);
    // A finished run's context goes with the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The patches of a chart alone, and values fed for them by position: rows
// that name no patch stand for the patches in chart order.
TEST(ChartController, FedRowsThatNameNoPatchAreReadForThePatchesInChartOrder)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    OwnWorld world;
    Measure::Meter::instance()->setDummy(Measure::Meter::Table);
    auto model = loadChart(4, 2);
    const auto patches = model->saveMeasurementsToCgats(-1, 2, true, "");
    ASSERT_EQ(patches->GetErrorCode(), 0) << patches->GetErrorText();
    EXPECT_EQ(patches->GetNrSamples(0), model->nrSamples());
    EXPECT_EQ(patches->GetNrProcessColors(0), 4);
    EXPECT_FALSE(patches->ContainsLab(0));

    std::ostringstream fed;
    fed << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
        << "NUMBER_OF_SETS " << model->nrSamples() << "\nBEGIN_DATA\n";
    for (int i = 0; i < model->nrSamples(); ++i)
        fed << i + 1 << ' ' << 10 + i << " 1 2\n";
    fed << "END_DATA\n";
    Measure::Controller controller("chart", nullptr, model);
    controller.setDummyMeasurements(boost::shared_ptr<TCgats>(new TCgats(TCgats::FromText(fed.str()))));
    controller.setPage(0);
    measurePage(controller);
    for (int i = 0; i < model->nrSamples(); ++i)
        if (const double* lab = model->sample(unsigned(i))->measurement(4)->measurement())
            EXPECT_EQ(lab[0], 10 + i) << i;
    EXPECT_EQ(measuredPatches(*model, 0), 2);
}

} // namespace

TEST(SinglePatchReading, ReadsThePrintedPatchOfTheLatestSheetAndPaperForANeverPrintedChart)
{
    OwnWorld world;
    double lab[3] = {-1.0, -1.0, -1.0};
    EXPECT_FALSE(Measure::simulatedPatchReading("single-patch never", "P1", lab));
    EXPECT_NEAR(lab[0], printworld::blankPaper().L, 0.5);
    EXPECT_NEAR(lab[1], printworld::blankPaper().a, 0.5);
    EXPECT_NEAR(lab[2], printworld::blankPaper().b, 0.5);
    double untouched[3] = {-1.0, -1.0, -1.0};
    EXPECT_FALSE(Measure::simulatedPrintedValuesReading("Still Proofer", {0, 100, 0, 0}, untouched));
    EXPECT_EQ(untouched[0], -1.0);

    auto model = loadChart(3, 3); // P1 paper, P2 and P3 full cyan
    printModel(*model, "single-patch printed");
    double cyan[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPatchReading("single-patch printed", "P2", cyan));
    EXPECT_LT(cyan[0], 70.0);
    EXPECT_LT(cyan[2], -20.0) << "a cyan patch, not paper";
    double paper[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPatchReading("single-patch printed", "P1", paper));
    EXPECT_GT(paper[0], 90.0);

    // By ink values on a device: the patch that carries them, or nothing;
    // another device printed none of them.
    double byValues[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPrintedValuesReading("Still Proofer", {100.2, 0, 0}, byValues));
    EXPECT_NEAR(byValues[0], cyan[0], 1.0);
    EXPECT_NEAR(byValues[2], cyan[2], 1.0);
    double none[3] = {-1.0, -1.0, -1.0};
    EXPECT_FALSE(Measure::simulatedPrintedValuesReading("Still Proofer", {0, 100, 0, 0}, none));
    EXPECT_FALSE(Measure::simulatedPrintedValuesReading("Other Press", {100, 0, 0, 0}, none));
    EXPECT_EQ(none[0], -1.0);

    // A later sheet with magenta everywhere is what the instrument reads.
    printModel(*model, "single-patch printed", {0, 100, 0, 0});
    double magenta[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPatchReading("single-patch printed", "P2", magenta));
    EXPECT_GT(magenta[1], 50.0);
    double byMagenta[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPrintedValuesReading("Still Proofer", {0, 100, 0, 0}, byMagenta));
    EXPECT_NEAR(byMagenta[1], magenta[1], 1.0);

    // A drifted press keeps what it laid down; the values it was sent still
    // find their patch, read as printed.
    printworld::World drifting;
    printworld::DeviceSpec press;
    press.name = "Drifting Press";
    press.seed = 7;
    press.drift = 1.0;
    press.ageHours = 200.0;
    ASSERT_TRUE(drifting.setDevice(press));
    std::string error;
    const auto sheet = printworld::printChart(
        drifting, "Drifting Press",
        printworld::ChartTable{
            "single-patch drifted", {"C", "M", "Y", "K"}, {"A", "B"}, {{30, 60, 0, 0}, {0, 0, 80, 10}}},
        &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_NE(sheet->values[0], (std::vector<double>{30, 60, 0, 0})) << "the drift changed what reached the paper";
    const printworld::Lab expected = drifting.measure(*sheet, "A");
    double drifted[3] = {0, 0, 0};
    ASSERT_TRUE(Measure::simulatedPrintedValuesReading("Drifting Press", {30, 60, 0, 0}, drifted));
    EXPECT_NEAR(drifted[0], expected.L, 1e-3);
    EXPECT_NEAR(drifted[1], expected.a, 1e-3);
    EXPECT_NEAR(drifted[2], expected.b, 1e-3);
}

// A test chart prints a recipe among variations a fraction of a percent
// apart: the values read are those of the patch of that very recipe, on a
// drifted press too, and values no patch carries were never printed.
TEST(SinglePatchReading, ReadsThePatchOfTheVeryValuesAmongCloseVariations)
{
    OwnWorld own;
    printworld::World world;
    printworld::DeviceSpec press;
    press.name = "Variations Press";
    press.seed = 11;
    press.drift = 1.0;
    press.ageHours = 100.0;
    ASSERT_TRUE(world.setDevice(press));
    const std::vector<double> recipe{9.9, 33.8, 5.8, 23.4};
    printworld::ChartTable chart{"variations", {"C", "M", "Y", "K"}, {}, {}};
    chart.samples.push_back("recipe");
    chart.values.push_back(recipe);
    for (std::size_t c = 0; c < recipe.size(); ++c)
        for (const double step : {-0.3, 0.3}) {
            std::vector<double> v = recipe;
            v[c] += step;
            chart.samples.push_back("variation " + std::to_string(chart.samples.size()));
            chart.values.push_back(v);
        }
    std::string error;
    const auto sheet = printworld::printChart(world, press.name, chart, &error);
    ASSERT_TRUE(sheet) << error;

    struct Case
    {
        const char* what;
        std::vector<double> asked;
        const char* sample; // null: nothing printed carries them
    };
    const Case cases[] = {
        {"the recipe", recipe, "recipe"},
        {"the recipe as a chart file rounds it", {9.9004, 33.7996, 5.8, 23.4, 0.0}, "recipe"},
        {"the last variation", {9.9, 33.8, 5.8, 23.7}, "variation 8"},
        {"between recipe and variation", {9.9, 33.8, 5.8, 23.55}, nullptr},
        {"a tenth off the recipe", {10.0, 33.8, 5.8, 23.4}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double lab[3] = {-1.0, -1.0, -1.0};
        const bool read = Measure::simulatedPrintedValuesReading(press.name, c.asked, lab);
        ASSERT_EQ(read, c.sample != nullptr);
        if (!c.sample) {
            EXPECT_EQ(lab[0], -1.0);
            continue;
        }
        // The sheet on file keeps what was laid down to fewer digits.
        const printworld::Lab expected = world.measure(*sheet, c.sample);
        EXPECT_NEAR(lab[0], expected.L, 1e-3);
        EXPECT_NEAR(lab[1], expected.a, 1e-3);
        EXPECT_NEAR(lab[2], expected.b, 1e-3);
    }
}
