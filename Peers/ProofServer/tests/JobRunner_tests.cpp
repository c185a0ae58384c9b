// Jobs on the simulated server, stepped by hand.
#include "ProofServerTestSupport.h"

#include "Peers/ProofServer/TicketStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <fstream>
#include <iterator>
#include <cmath>
#include <sys/stat.h>

#include "Peers/ProofServer/SimProofer.h"
#include "Peers/ProofServer/WorldDevices.h"
#include "Peers/ProofServer/ProofServer.h"
#include "Imported/PrintWorld/ChartSheets.h"

namespace fs = std::filesystem;
using namespace proofsim;
using namespace proofsim::test;

namespace {

// Each test gets its own server with one printer ticket (type 7) and a folder of input files.
// makeJob prepares a job ticket (type 3) without starting it, and runAndRecord starts it and steps
// it while collecting its statuses. The tests steer the server by writing ticket keys and judge it
// by reading them back, by the files under its root and by the sheets in the print world.
struct JobTest : ::testing::Test
{
    // Has to stay ahead of inputs: members are initialised in the order they are declared, and
    // inputs asks this server for its root.
    ServerFixture fx{true};
    // Jobs name files of the server only.
    fs::path inputs = fx.server->root() / "inputs";
    // Ticket id of the printer that makeJob links its jobs to. It is 0 until SetUp has created the
    // ticket.
    int32_t printer = 0;

    void SetUp() override
    {
        // An ofstream makes no folders, so the folder has to exist before the chart is written
        // below.
        fs::create_directories(inputs);
        printer = fx.server->createTicket(7);
        // Index -1 writes a key that holds a single value. It is stored at index 0, as the backup
        // rows and the get in the first test show; list keys pass their own index. The name also
        // becomes the printer's output folder, its hot folder and its device in the print world.
        fx.server->write(7, printer, "Output/Prn/Info/Manufacturer/PrnName", -1, WireValue::ofString("Sim Proofer"));
        // With 1 a job can run on to printing. With 0 it holds at status 128, as
        // WaitsWhileThePrinterIsOffline shows.
        fx.server->write(7, printer, "Output/Prn/Printer/OnlineState", -1, WireValue::ofInt(1));
        // Streaming a C string ends at its first NUL, so the file holds the three bytes II*, which
        // is enough for a job to take it as its input. The temporary stream closes at the end of
        // the statement, so the bytes are on disk before a job looks for them.
        std::ofstream(inputs / "chart page1.tif") << "II*\0 not really a tiff";
    }
    // Runs while fx is still alive, because gtest calls TearDown before it destroys the fixture's
    // members.
    void TearDown() override { fs::remove_all(inputs); }

    // Returns a job that is filled in but not started, so a test can still add keys such as a
    // control strip or tolerances before it sends the job off through runAndRecord or by writing
    // status 0.
    int32_t makeJob(const std::string& input, bool verify = false, bool preview = false)
    {
        int32_t id = fx.server->createTicket(3);
        fx.server->write(3, id, "Input/Filename", -1, WireValue::ofString(input));
        // The job finds its printer by ticket id, so a later change to the printer ticket, such as
        // a new name or state, also counts for jobs made before it.
        fx.server->write(3, id, "Workflow/ConnectedPrinter/ID", -1, WireValue::ofInt(printer));
        // The %04d is left in the text for the server to fill with the page number. Job 12 gets
        // "chart page1_12_%04d.jpg" and writes "chart page1_12_0001.jpg" for its first page. The
        // id in the name keeps jobs on the same input from sharing a preview file.
        fx.server->write(3, id, "Output/Preview/Filename", -1,
                         WireValue::ofString("chart page1_" + std::to_string(id) + "_%04d.jpg"));
        fx.server->write(3, id, "Workflow/Verify/Active", -1, WireValue::ofInt(verify ? 1 : 0));
        fx.server->write(3, id, "Workflow/AutomaticPreview", -1, WireValue::ofInt(preview ? 1 : 0));
        // Status 1 leaves the job at rest. It is written last, once the other keys are in place,
        // and writing 0 later starts the run.
        fx.server->write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(1));
        return id;
    }

    // A control strip copied from the test data into the server's folder.
    std::string strip(const std::string& name)
    {
        // Overwriting lets one test ask for the same strip twice, as VerifiesWithMeasuredLabValues
        // does. Without the option the second copy_file would throw.
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / name, fx.server->root() / "controlstrip" / name,
                      fs::copy_options::overwrite_existing);
        return "$(CONTROLSTRIP)/" + name;
    }

    // The 2 asks for an integer; reads of doubles pass 3 and reads of strings pass 4. The result
    // is dereferenced at once, so id has to be a ticket that carries a status, which makeJob sees
    // to.
    int32_t status(int32_t id) { return fx.server->read(3, id, "Job/Identification/Status", 2)->i; }

    // Starts the job and returns the statuses it passes through, with repeats in a row folded into
    // one: steps at 33, 33, 48 give {33, 48}. Calling it again on a finished job starts a new run
    // of the same ticket.
    std::vector<int32_t> runAndRecord(int32_t id)
    {
        std::vector<int32_t> seen;
        fx.server->write(3, id, "Job/FromVantrel", -1, WireValue::ofInt(1));
        // Writing 0 is what starts the run, so it comes after the other keys. The 0 itself is not
        // recorded, because the loop looks at the status only after a step.
        fx.server->write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
        // Ends when stepJob returns false. The limit of 50 keeps a job that goes on waiting from
        // hanging the test.
        for (int i = 0; i < 50 && fx.server->stepJob(id); ++i)
            if (seen.empty() || seen.back() != status(id))
                seen.push_back(status(id));
        return seen;
    }
};

} // namespace

// The plain run, with a preview and without verification, ends at 49. The verifying run further
// down passes 195 where this one passes 193, and goes on from 49 to 208 and 211.
TEST_F(JobTest, RunsThroughTheStatusSequenceAndWritesOutputs)
{
    // The preview is switched on because its JPEG is checked below.
    int32_t id = makeJob((inputs / "chart page1.tif").string(), false, true);
    auto seen = runAndRecord(id);
    EXPECT_EQ(seen, (std::vector<int32_t>{64, 32, 193, 33, 48, 49}));
    EXPECT_FALSE(fx.server->jobRunning(id));
    EXPECT_EQ(fx.server->read(3, id, "Output/Progress/Percent", 2)->i, 100);
    EXPECT_EQ(fx.server->read(3, id, "Print/Progress/Percent", 2)->i, 100);
    // A read that finds nothing gives an empty result, so this checks that no error text was ever
    // written, not that it is blank.
    EXPECT_FALSE(fx.server->read(3, id, "Process/ErrorMessage", 4));
    EXPECT_TRUE(fs::exists(fx.server->root() / "preview" / ("chart page1_" + std::to_string(id) + "_0001.jpg")));
    EXPECT_TRUE(fs::exists(fx.server->root() / "output" / "Sim Proofer" / (std::to_string(id) + "_chart page1.tif")));
    EXPECT_TRUE(fs::exists(fx.server->root() / "output" / "Sim Proofer" / (std::to_string(id) + ".tsv")));

    // The preview is a real JPEG and the ticket dump reads back.
    std::ifstream jpeg(fx.server->root() / "preview" / ("chart page1_" + std::to_string(id) + "_0001.jpg"),
                       std::ios::binary);
    // Starts as zeros, so a missing or short file fails the comparisons below instead of leaving
    // them to chance. FF D8 FF are the bytes a JPEG starts with.
    unsigned char magic[3] = {};
    jpeg.read(reinterpret_cast<char*>(magic), 3);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    // Loading into a fresh store shows that the .tsv beside the print is in the store's own format
    // and holds the job under the same type, id and keys.
    TicketStore dumped;
    std::ifstream dump(fx.server->root() / "output" / "Sim Proofer" / (std::to_string(id) + ".tsv"));
    // An assertion that stops the test, since the get below dereferences a value that only a
    // successful load provides.
    ASSERT_NO_THROW(dumped.load(dump));
    EXPECT_EQ(dumped.get(3, id, "Input/Filename", 4, 0)->s, (inputs / "chart page1.tif").string());
}

// Both lists hold exactly one status, so the job has to stop before 64, the first status of a good
// run.
TEST_F(JobTest, MissingOrUnsupportedInputFails)
{
    int32_t missing = makeJob((inputs / "nothing.tif").string());
    EXPECT_EQ(runAndRecord(missing), (std::vector<int32_t>{80}));
    EXPECT_TRUE(fx.server->read(3, missing, "Process/ErrorMessage", 4));
    // The file exists, so only its kind can stop the job. That is why it ends at 65 and not at 80,
    // the status for a file that is not there.
    std::ofstream(inputs / "notes.txt") << "x";
    int32_t odd = makeJob((inputs / "notes.txt").string());
    EXPECT_EQ(runAndRecord(odd), (std::vector<int32_t>{65}));
}

// Steps the job itself instead of using runAndRecord, because the job has to be caught in the
// middle of its wait and then continued without a second start.
TEST_F(JobTest, WaitsWhileThePrinterIsOffline)
{
    fx.server->write(7, printer, "Output/Prn/Printer/OnlineState", -1, WireValue::ofInt(0));
    int32_t id = makeJob((inputs / "chart page1.tif").string());
    fx.server->write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
    // The return values are ignored. What counts is that after twelve steps the job holds at 128
    // and still counts as running, so waiting is neither an end nor an error.
    for (int i = 0; i < 12; ++i)
        fx.server->stepJob(id);
    EXPECT_EQ(status(id), 128);
    EXPECT_TRUE(fx.server->jobRunning(id));
    fx.server->write(7, printer, "Output/Prn/Printer/OnlineState", -1, WireValue::ofInt(1));
    // Status 0 is not written again: the waiting job itself notices that the printer is back and
    // carries on to 49.
    EXPECT_TRUE(fx.server->runJobToEnd(id));
    EXPECT_EQ(status(id), 49);
}

// Runs the same strip twice, once with wide tolerances that end at 211 and once with one it cannot
// keep, which ends at 212.
TEST_F(JobTest, VerifiesWithMeasuredLabValues)
{
    int32_t id = makeJob((inputs / "chart page1.tif").string(), true);
    fx.server->write(3, id, "Footer/ControlstripIT8", -1, WireValue::ofString(strip("strip-cmyk-lab.it8")));
    // Slots 0 and 1 get a tolerance of 50, the other thirteen get -1 for none. The approvals below
    // mirror this: slot 0 was judged and passed, so it reads 1, while slot 5 had nothing to be
    // judged against and reads -1.
    for (int i = 0; i < 15; ++i)
        fx.server->write(3, id, "Remote/Measurement/Values/Preset", i, WireValue::ofDouble(i < 2 ? 50.0 : -1.0));
    auto seen = runAndRecord(id);
    EXPECT_EQ(seen, (std::vector<int32_t>{64, 32, 195, 33, 48, 49, 208, 211}));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(fx.server->read(3, id, "Remote/Measurement/LabValues/LValues", 3, i)) << i;
    // The strip has six patches, so 0 to 5 must hold a value and 6 must hold none. This catches a
    // list padded beyond the strip.
    EXPECT_FALSE(fx.server->read(3, id, "Remote/Measurement/LabValues/LValues", 3, 6));
    EXPECT_EQ(fx.server->read(3, id, "Remote/Measurement/Values/Approval", 3, 0)->d, 1.0);
    EXPECT_EQ(fx.server->read(3, id, "Remote/Measurement/Values/Approval", 3, 5)->d, -1.0);
    double paperL = fx.server->read(3, id, "Remote/Measurement/LabValues/LValues", 3, 0)->d;
    // The first patch has to measure nearly as light as bare paper.
    EXPECT_GT(paperL, 88.0);

    // A tolerance the strip cannot meet fails the verification.
    int32_t strict = makeJob((inputs / "chart page1.tif").string(), true);
    fx.server->write(3, strict, "Footer/ControlstripIT8", -1, WireValue::ofString(strip("strip-cmyk-lab.it8")));
    // One tolerance that is too tight is enough to fail the whole job.
    fx.server->write(3, strict, "Remote/Measurement/Values/Preset", 1, WireValue::ofDouble(0.001));
    EXPECT_EQ(runAndRecord(strict).back(), 212);
}

// The World made here sees what the server's jobs print although no object is handed over, so
// sheets and devices are shared outside the World objects. The test reads that shared state and
// also changes it.
TEST_F(JobTest, APrintedChartReachesThePrintWorldAndItsStripMeasuresThroughTheDevice)
{
    const std::string chart = "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"job-chart-1\"\nBEGIN_DATA_FORMAT\n"
                              "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                              "A 0 0 0 0\nB 40 30 20 0\nEND_DATA\n";
    // The chart has the same stem as the page image. The job is given "chart page1.tif" and takes
    // the ink values from "chart page1.it8" beside it.
    std::ofstream(inputs / "chart page1.it8") << chart;
    printworld::World world;
    // Shows that the sheet found later comes from this job and was not there before.
    EXPECT_FALSE(world.latestSheet("job-chart-1"));
    int32_t id = makeJob((inputs / "chart page1.tif").string());
    EXPECT_EQ(runAndRecord(id).back(), 49);
    const auto sheet = world.latestSheet("job-chart-1");
    // Stops the test here if no sheet was printed, since the next lines dereference it.
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "Sim Proofer");
    EXPECT_EQ(sheet->samples, (std::vector<std::string>{"A", "B"}));
    // A job started again is a new run, which prints a sheet of its own.
    EXPECT_EQ(runAndRecord(id).back(), 49);
    // The second run adds a sheet and does not replace the first, so latestSheet has two to choose
    // from.
    EXPECT_EQ(world.sheets("job-chart-1").size(), 2u);
    // A job that fails before printing leaves no sheet.
    std::ofstream(inputs / "other.it8") << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"never\"\n";
    EXPECT_EQ(runAndRecord(makeJob((inputs / "missing.tif").string())).back(), 80);
    EXPECT_FALSE(world.latestSheet("never"));

    // The control strip prints on the job's sheet of the device: a device
    // that keeps to its profile measures close to it, a drifted one not.
    std::ofstream(fx.server->root() / "controlstrip" / "strip-device.it8")
        << "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n"
           "1 0 0 0 0\n2 50 0 0 0\n3 0 50 0 0\n4 0 0 50 0\n5 0 0 0 50\n6 40 40 40 0\nEND_DATA\n";
    // Sets the device's drift, runs a verifying job and returns slot 0 of the measured values, the
    // mean difference over the strip. The seed is the same for both calls, so the drift is the
    // only thing set differently between them.
    auto meanDifference = [&](double drift) {
        // Starts from the device as the earlier jobs left it and changes two fields, so that its
        // profile and inks stay as they are.
        printworld::DeviceSpec spec = world.device("Sim Proofer");
        spec.drift = drift;
        spec.seed = 9;
        EXPECT_TRUE(world.setDevice(spec));
        int32_t job = makeJob((inputs / "chart page1.tif").string(), true);
        fx.server->write(3, job, "Footer/ControlstripIT8", -1, WireValue::ofString("$(CONTROLSTRIP)/strip-device.it8"));
        // The statuses are dropped because only the size of the difference matters here, not the
        // verdict.
        runAndRecord(job);
        return fx.server->read(3, job, "Remote/Measurement/Values/Measured", 3, 0)->d;
    };
    // The two limits leave a gap from 0.6 to 1.5, so a drift that had no effect could not satisfy
    // both lines.
    EXPECT_LT(meanDifference(0.0), 0.6);
    EXPECT_GT(meanDifference(1.0), 1.5);
}

// A chart whose device values do not read (written with decimal commas, cut
// short) cannot reach the paper: the job fails with the file and the value,
// and is never marked printed without its sheet. Just past it, a chart of
// colours alone still ends printed, printing nothing.
TEST_F(JobTest, AChartThatDoesNotReadFailsThePrintInsteadOfEndingPrintedWithoutASheet)
{
    printworld::World world;
    // Each row is one kind of damage with the reason the job has to report. In the second row the
    // last line "2 0 0" is cut after 3 fields where the format names 5, the sample id and four
    // inks.
    const struct
    {
        const char* chartId;
        const char* data;
        const char* reason;
    } damaged[] = {
        {"comma-chart", "1 99,5896 0 0 0\n2 0 0 0 0\nEND_DATA\n", "the device value '99,5896' is no number"},
        {"cut-chart", "1 99.5896 0 0 0\n2 0 0", "a data line has 3 values, not 5"},
    };
    for (const auto& row : damaged) {
        // Opening the file again truncates it, so each row replaces the chart that belongs to the
        // same page image.
        std::ofstream(inputs / "chart page1.it8")
            << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"" << row.chartId
            << "\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n"
            << row.data;
        const int32_t id = makeJob((inputs / "chart page1.tif").string());
        EXPECT_EQ(runAndRecord(id).back(), 80) << row.chartId;
        // The failure is looked up under Print, not under Process where the missing input file is
        // reported. Both end the job at 80.
        const auto message = fx.server->read(3, id, "Print/ErrorMessage", 4);
        ASSERT_TRUE(message) << row.chartId;
        EXPECT_NE(message->s.find("the sheet did not print"), std::string::npos) << message->s;
        EXPECT_NE(message->s.find("chart page1.it8"), std::string::npos) << message->s;
        EXPECT_NE(message->s.find(row.reason), std::string::npos) << message->s;
        EXPECT_FALSE(world.latestSheet(row.chartId)) << row.chartId;
    }
    std::ofstream(inputs / "chart page1.it8")
        << "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n1 50 0 0\nEND_DATA\n";
    EXPECT_EQ(runAndRecord(makeJob((inputs / "chart page1.tif").string())).back(), 49);
    // The same value as in the first damaged row, now with a decimal point, goes through. So it
    // was the comma that failed that row, not the size of the number.
    std::ofstream(inputs / "chart page1.it8")
        << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"point-chart\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M "
           "CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n1 99.5896 0 0 0\nEND_DATA\n";
    EXPECT_EQ(runAndRecord(makeJob((inputs / "chart page1.tif").string())).back(), 49);
    const auto sheet = world.latestSheet("point-chart");
    ASSERT_TRUE(sheet);
    // Comparing doubles exactly works here because the chart's text and the literal are the same
    // decimal number and read as the same double.
    EXPECT_EQ(sheet->values, (std::vector<std::vector<double>>{{99.5896, 0, 0, 0}}));
}

// A chart naming its inks prints each channel with the printer's ink of that
// name; without names, with the printer's own order or with an ink the
// printer lacks, its channels print as they come.
TEST_F(JobTest, AChartNamingItsInksPrintsThemOnThePrintersInksOfThoseNames)
{
    // A type 5 ticket describes the printer's model, and the printer ticket points to it by id.
    // The ink name CMYKOG gives the device six channels: C, M, Y and K at 0 to 3, O at 4 and G at
    // 5.
    const int32_t model = fx.server->createTicket(5);
    fx.server->write(5, model, "Output/Prn/Info/Ink/Name", -1, WireValue::ofString("CMYKOG"));
    fx.server->write(7, printer, "Output/Prn/Printer/Model", -1, WireValue::ofInt(model));
    printworld::World world;
    printworld::DeviceSpec spec;
    spec.name = "Sim Proofer";
    ASSERT_TRUE(world.setDevice(spec));
    // clang-format off
    const struct { const char* names; std::vector<double> solid; } table[] = {
        {"",                             {100, 0, 0, 0}},
        {"cyan,magenta,yellow,black",    {100, 0, 0, 0}},
        {"Orange, Magenta,Yellow,Black", {0, 0, 0, 0, 100, 0}},
        {"cyan,green,yellow,black",      {100, 0, 0, 0, 0, 0}},
        {"orange,magenta,violet,black",  {100, 0, 0, 0}},
        {"orange,magenta,yellow",        {100, 0, 0, 0}},
    };
    // clang-format on
    int n = 0;
    for (const auto& row : table) {
        // A chart id of its own for each row, so latestSheet cannot answer with the sheet of the
        // row before.
        const std::string id = "named-inks-" + std::to_string(++n);
        // The INK_NAMES line is left out altogether when the row has no names, which is a
        // different case from an empty list.
        std::ofstream(inputs / "named.it8")
            << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"" << id << "\"\n"
            << (*row.names ? "INK_NAMES \"" + std::string(row.names) + "\"\n" : std::string())
            << "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n"
               "1 100 0 0 0\n2 0 100 0 0\nEND_DATA\n";
        // Here the chart file itself is the job's input, with no page image. The page image case
        // follows after the loop.
        EXPECT_EQ(runAndRecord(makeJob((inputs / "named.it8").string())).back(), 49) << row.names;
        const auto sheet = world.latestSheet(id);
        ASSERT_TRUE(sheet) << row.names;
        // Stops before values[0] is read from a sheet that may have no rows.
        ASSERT_EQ(sheet->values.size(), 2u) << row.names;
        EXPECT_EQ(sheet->values[0], row.solid) << row.names;
        // A sheet that was matched by name carries the printer's six inks, one that was not
        // carries the chart's four.
        EXPECT_EQ(sheet->inks.size(), row.solid.size()) << row.names;
    }
    // A page image prints from its chart file, whose names count.
    std::ofstream(inputs / "chart page1.it8")
        << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"named-page\"\nINK_NAMES \"orange,magenta,yellow,black\"\n"
           "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\n1 100 0 0 0\n"
           "END_DATA\n";
    EXPECT_EQ(runAndRecord(makeJob((inputs / "chart page1.tif").string())).back(), 49);
    const auto page = world.latestSheet("named-page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->values, (std::vector<std::vector<double>>{{0, 0, 0, 0, 100, 0}}));
}

// Looks at the profile a device ends up with after its first print: the one configured on the
// printer ticket if the profiles folder holds it, otherwise SimProofer.icc.
TEST_F(JobTest, AProoferNewToThePrintWorldPrintsThroughItsOwnProfileWhereTheServerHoldsIt)
{
    const std::string chart =
        "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"own-profile\"\nBEGIN_DATA_FORMAT\n"
        "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\nBEGIN_DATA\nA 0 0 0 0\nEND_DATA\n";
    // One chart serves all the cases, since only the device matters and not what the sheet shows.
    std::ofstream(inputs / "chart page1.it8") << chart;
    // clang-format off
    const struct { const char* printer; const char* configured; const char* file; bool own; } cases[] = {
        {"Own Proofer",   "Own%20Paper", "Own Paper.icc", true},   // the server holds the configured profile
        {"Other Proofer", "Missing",     nullptr,         false},  // a profile the server does not hold
        {"Sneaky",        "..%2Fstore",  nullptr,         false},  // no name of the profiles folder
    };
    // clang-format on
    for (const auto& c : cases) {
        // Copying an existing profile gives the new name a valid content. The configured name is
        // percent-encoded and has no extension, so "Own%20Paper" has to find "Own Paper.icc".
        if (c.file)
            fs::copy_file(fx.server->root() / "profiles" / "SimProofer.icc", fx.server->root() / "profiles" / c.file);
        // Renaming the one printer gives each case a device the print world has not met, so its
        // profile is chosen afresh and not kept from the case before.
        fx.server->write(7, printer, "Output/Prn/Info/Manufacturer/PrnName", -1, WireValue::ofString(c.printer));
        fx.server->write(7, printer, "Output/Prn/Config/Profile", -1, WireValue::ofString(c.configured));
        // The fallback is no error: a job whose configured profile cannot be used still ends
        // printed.
        EXPECT_EQ(runAndRecord(makeJob((inputs / "chart page1.tif").string())).back(), 49) << c.printer;
        const printworld::DeviceSpec device = printworld::World().device(c.printer);
        EXPECT_EQ(device.profile, (fx.server->root() / "profiles" / (c.own ? c.file : "SimProofer.icc")).string())
            << c.printer;
    }
}

// Here the strip gives only Lab colours, so the server has to find the inks for them itself. The
// measured result therefore shows how well the device hits colours, not how well it repeats given
// ink values.
TEST_F(JobTest, AStripOfColoursOnlyIsPrintedThroughTheDeviceAndJudgedAgainstItsColours)
{
    // Colours well inside the proofer's gamut, and no ink values.
    std::ofstream(fx.server->root() / "controlstrip" / "strip-colours.it8")
        << "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
           "1 70 10 10\n2 60 -20 -20\n3 50 30 10\n4 75 0 40\n5 45 0 0\n6 62 15 -25\nEND_DATA\n";
    printworld::World world;
    // What one verification leaves to compare: the mean difference and the measured lightness of
    // each of the six patches.
    struct Seen
    {
        double mean;
        std::vector<double> lightness;
    };
    // Prepares the device with the given drift, runs one verifying job and reads back its
    // measurements. The same seed is used for both calls.
    auto verify = [&](double drift) {
        printworld::DeviceSpec spec = world.device("Sim Proofer");
        // No job has run in this test yet, so the profile and the inks are set here and not taken
        // over from an earlier print.
        spec.profile = (fx.server->root() / "profiles" / "SimProofer.icc").string();
        spec.inks = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
        spec.drift = drift;
        spec.seed = 9;
        EXPECT_TRUE(world.setDevice(spec));
        int32_t job = makeJob((inputs / "chart page1.tif").string(), true);
        fx.server->write(3, job, "Footer/ControlstripIT8", -1,
                         WireValue::ofString("$(CONTROLSTRIP)/strip-colours.it8"));
        // Gives the job's error text for the failure message below, or an empty string when there
        // is none.
        const auto why = [&] {
            const auto text = fx.server->read(3, job, "Process/ErrorMessage", 4);
            return text ? text->s : std::string();
        };
        // No tolerances are written to these jobs, so the drifted run also has to end at 211. The
        // drift must show in the numbers and not in the verdict.
        EXPECT_EQ(runAndRecord(job).back(), 211) << why();
        Seen seen{fx.server->read(3, job, "Remote/Measurement/Values/Measured", 3, 0)->d, {}};
        for (int i = 0; i < 6; ++i)
            seen.lightness.push_back(fx.server->read(3, job, "Remote/Measurement/LabValues/LValues", 3, i)->d);
        return seen;
    };
    // The device that keeps to its profile prints the colours closely; the
    // drifted one misses them.
    const Seen kept = verify(0.0);
    EXPECT_LT(kept.mean, 1.0);
    // Patches 0 and 4 are the strip's rows 1 and 5, with lightness 70 and 45. They tie the result
    // to the strip's own colours, which a small mean alone would not show.
    EXPECT_NEAR(kept.lightness[0], 70.0, 1.5);
    EXPECT_NEAR(kept.lightness[4], 45.0, 1.5);
    const Seen drifted = verify(1.0);
    // Measured against the first run and not against a fixed limit, so that a small error in
    // finding the inks, which both runs share, does not decide the result.
    EXPECT_GT(drifted.mean, kept.mean + 1.0);
}

TEST_F(JobTest, AbortCancelsARunningJob)
{
    int32_t id = makeJob((inputs / "chart page1.tif").string());
    fx.server->write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
    // A single step puts the job in the middle of its run, so the abort meets one that has begun
    // and not ended.
    fx.server->stepJob(id);
    ClientSession c(fx.server->serverName());
    // Zeroed first, so that the fields not set below reach the server as 0. The ticket is named by
    // id and type together.
    ComPanelRemoteBlock b{};
    b.ticketId = id;
    b.ticketType = 3;
    EXPECT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.job.abort", sizeof b, &b), 0);
    // An aborted job ends at 81, apart from the 80 of a failed one, and also carries a Cancelled
    // mark.
    EXPECT_EQ(status(id), 81);
    EXPECT_EQ(fx.server->read(3, id, "Job/Identification/Cancelled", 2)->i, 1);
    EXPECT_FALSE(fx.server->jobRunning(id));
    b.ticketId = 4242;
    // An id that has no ticket is answered with a negative return value.
    EXPECT_LT(clientLibrary().remoteOperation(c.block.session, "remote.job.abort", sizeof b, &b), 0);
}

TEST_F(JobTest, DeleteRemovesTheJobAndItsFiles)
{
    // The preview is switched on so that the delete has files in two folders to clear, the output
    // and the preview.
    int32_t id = makeJob((inputs / "chart page1.tif").string(), false, true);
    runAndRecord(id);
    fs::path out = fx.server->root() / "output" / "Sim Proofer" / (std::to_string(id) + "_chart page1.tif");
    // Without this check the test for the missing file below would also pass for a job that never
    // wrote one.
    ASSERT_TRUE(fs::exists(out));
    ClientSession c(fx.server->serverName());
    ComPanelRemoteBlock b{};
    b.ticketId = id;
    b.ticketType = 3;
    EXPECT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.job.delete", sizeof b, &b), 0);
    EXPECT_FALSE(fx.server->ticketExists(3, id));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(fx.server->root() / "preview" / ("chart page1_" + std::to_string(id) + "_0001.jpg")));
}

// The delete names both the child and its parent, and the server compares the parent with the link
// stored in the child before it removes anything.
TEST_F(JobTest, NestedDeleteNeedsTheRightParent)
{
    int32_t parent = makeJob((inputs / "chart page1.tif").string());
    int32_t child = makeJob((inputs / "chart page1.tif").string());
    fx.server->write(3, child, "General/ParentID", -1, WireValue::ofInt(parent));
    ClientSession c(fx.server->serverName());
    ComPanelNestedDeleteBlock b{};
    b.size = 544;
    // An id the child does not carry as its parent. The same block is used again with the right
    // one, so the parent is the only difference between the refused and the accepted call.
    b.parentId = parent + 100;
    b.ticketType = 3;
    b.count = 1;
    b.childId = child;
    EXPECT_LT(clientLibrary().remoteOperation(c.block.session, "remote.nesting.job.delete", sizeof b, &b), 0);
    // A refused call must leave the child in place, since the second call deletes the same ticket.
    EXPECT_TRUE(fx.server->ticketExists(3, child));
    b.parentId = parent;
    EXPECT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.nesting.job.delete", sizeof b, &b), 0);
    EXPECT_FALSE(fx.server->ticketExists(3, child));
    // Only the child goes; the parent job stays.
    EXPECT_TRUE(fx.server->ticketExists(3, parent));
}

TEST_F(JobTest, BackupAndRestoreRoundTripTheStore)
{
    ClientSession c(fx.server->serverName());
    // Written before the dump is taken, so that the ticket is part of both the dump and the
    // backup.
    fx.server->write(2, fx.server->createTicket(2), "Workflow/Name", -1, WireValue::ofString("Keep me"));
    std::string before = fx.server->dump();
    ComPanelRemoteBlock b{};
    b.size = 540;
    std::strcpy(b.text, "PAP, TIK");
    ASSERT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.system.backup", sizeof b, &b), 0);
    ASSERT_EQ(b.result, 0);
    std::string file = b.fileName;
    // The server answers with a name relative to its backup alias, not with a path on disk. rfind
    // with position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(file.rfind("$(BACKUP)/", 0), 0u);

    // This ticket is newer than the backup, so the equal dumps below show that a restore replaces
    // the store and does not merge into it.
    fx.server->write(2, fx.server->createTicket(2), "Workflow/Name", -1, WireValue::ofString("Gone after restore"));
    ComPanelRemoteBlock r{};
    r.size = 540;
    r.ticketId = 1;
    // Preset to a failure, so a 0 afterwards can only have come from the server.
    r.result = -1;
    std::strcpy(r.fileName, file.c_str());
    ASSERT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r), 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(fx.server->dump(), before);

    // The alias is right, but the dots lead out of the backup folder, so the name has to be
    // refused.
    std::strcpy(r.fileName, "$(BACKUP)/../../outside.tsv");
    r.result = -1;
    clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r);
    EXPECT_NE(r.result, 0);
}

// An empty, an unreadable and a missing backup all have to be refused before the store is touched,
// which the equal dumps show.
TEST_F(JobTest, RestoreRefusesFilesThatAreNoBackupAndKeepsTheStore)
{
    ClientSession c(fx.server->serverName());
    std::string before = fx.server->dump();
    {
        std::ofstream(fx.server->root() / "backup" / "empty.tsv") << "";
        // A row holds ticket type, ticket id, key, value type, index and value. Value type 2 is an
        // integer, and x is none.
        std::ofstream(fx.server->root() / "backup" / "broken.tsv") << "0\t0\tKey\t2\t0\tx\n";
    }
    for (const char* name : {"$(BACKUP)/empty.tsv", "$(BACKUP)/broken.tsv", "$(BACKUP)/missing.tsv"}) {
        ComPanelRemoteBlock r{};
        r.size = 540;
        r.ticketId = 1;
        r.result = -1;
        std::strcpy(r.fileName, name);
        clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r);
        EXPECT_NE(r.result, 0) << name;
        EXPECT_EQ(fx.server->dump(), before) << name;
    }
}

// The server stores both the measured colour and the difference it worked out, so the test can
// redo the sum with deltaE and compare, whatever the device printed.
TEST_F(JobTest, VerificationUsesTheJobsColourDifferenceFormula)
{
    const std::string reference = strip("strip-lab.it8");
    const Lab firstPatch{95.0, 0.0, -2.0}; // the strip's first row
    // Mode 1 is the plain CIE76 distance and mode 7 is not in the table, so both have to give that
    // distance; 2, 3 and 4 have formulas of their own.
    for (int mode : {1, 2, 3, 4, 7}) {
        int32_t id = makeJob((inputs / "chart page1.tif").string(), true);
        fx.server->write(3, id, "Footer/ControlstripIT8", -1, WireValue::ofString(reference));
        fx.server->write(3, id, "Workflow/Verify/DeltaEMode", -1, WireValue::ofInt(mode));
        ASSERT_EQ(runAndRecord(id).back(), 211) << mode;
        Lab measured{fx.server->read(3, id, "Remote/Measurement/LabValues/LValues", 3, 0)->d,
                     fx.server->read(3, id, "Remote/Measurement/LabValues/AValues", 3, 0)->d,
                     fx.server->read(3, id, "Remote/Measurement/LabValues/BValues", 3, 0)->d};
        // Slot 2 holds the difference of the first patch, where slot 0 holds the mean.
        double first = fx.server->read(3, id, "Remote/Measurement/Values/Measured", 3, 2)->d;
        EXPECT_NEAR(first, deltaE(mode, firstPatch, measured), 1e-9) << mode;
        // Only CIE76 and modes outside the table give the plain distance.
        EXPECT_EQ(std::abs(first - deltaE76(firstPatch, measured)) < 1e-9, mode == 1 || mode == 7) << mode;
    }
}

// Tries ways of naming a file that is not a regular file under the server's root, first as the
// job's input and then as its control strip.
TEST_F(JobTest, JobFilesAreReadOnlyFromRegularFilesInsideTheRoot)
{
    fs::path outside = makeTempDir("outside");
    std::ofstream(outside / "secret.tif") << "II* secret";
    std::ofstream(outside / "strip.it8") << std::ifstream(std::string(ZQ_TEST_DATA_DIR) + "/strip-lab.it8").rdbuf();
    // The link lies inside the root and its target outside, so looking at the path's text is not
    // enough; the server has to judge the resolved file.
    fs::create_symlink(outside / "secret.tif", inputs / "link.tif");
    fs::create_symlink(outside / "strip.it8", fx.server->root() / "controlstrip" / "link.it8");
    // Opening a FIFO for reading blocks until someone writes to it, and nobody does here. The
    // server therefore has to tell the file's kind without waiting on it.
    ASSERT_EQ(::mkfifo((fx.server->root() / "controlstrip" / "fifo.it8").c_str(), 0600), 0);

    // The same outside file by three routes: its absolute path, a link in the input folder and a
    // relative path through the parent folder.
    for (const std::string& input : {(outside / "secret.tif").string(), (inputs / "link.tif").string(),
                                     std::string("../") + outside.filename().string() + "/secret.tif"}) {
        int32_t id = makeJob(input);
        EXPECT_EQ(runAndRecord(id), (std::vector<int32_t>{80})) << input;
    }
    // Output files carry the input's name after the job id, so a copy of the outside file would
    // show up by name.
    for (const auto& e : fs::recursive_directory_iterator(fx.server->root() / "output"))
        EXPECT_EQ(e.path().filename().string().find("secret"), std::string::npos) << e.path();

    // Besides the outside file and the link, this covers a device that can be read without end,
    // the FIFO and a folder in place of a file.
    for (const std::string& reference :
         {(outside / "strip.it8").string(), std::string("/dev/zero"), std::string("$(CONTROLSTRIP)/link.it8"),
          std::string("$(CONTROLSTRIP)/fifo.it8"), std::string("$(CONTROLSTRIP)")}) {
        int32_t id = makeJob((inputs / "chart page1.tif").string(), true);
        fx.server->write(3, id, "Footer/ControlstripIT8", -1, WireValue::ofString(reference));
        auto t0 = std::chrono::steady_clock::now();
        // The page image is a good one, so the job does print; it is the verification that fails,
        // with 212 and an error text.
        EXPECT_EQ(runAndRecord(id).back(), 212) << reference;
        // A generous limit that tells a refusal from a long read, such as one of the endless
        // device.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60)) << reference;
        EXPECT_TRUE(fx.server->read(3, id, "Process/ErrorMessage", 4)) << reference;
    }
    // This folder is not under inputs, so TearDown does not remove it.
    fs::remove_all(outside);
}

TEST_F(JobTest, BackupsHoldTheComponentsAskedFor)
{
    ClientSession c(fx.server->serverName());
    std::ofstream(fx.server->root() / "paper" / "glossy.icc") << "paper profile bytes";
    fx.server->write(2, fx.server->createTicket(2), "Workflow/Name", -1, WireValue::ofString("Kept"));
    // Asks for a backup of the named components and returns the text of the file it made. On
    // failure it returns an empty string and leaves the server's code in result.
    auto backup = [&](const char* components, int32_t& result) {
        ComPanelRemoteBlock b{};
        b.size = 540;
        std::strcpy(b.text, components);
        clientLibrary().remoteOperation(c.block.session, "remote.system.backup", sizeof b, &b);
        result = b.result;
        if (result != 0)
            return std::string();
        std::string name = b.fileName;
        // The server answers with its alias, so "$(BACKUP)/x.tsv" is cut after the slash and x.tsv
        // is looked up in the real folder.
        std::ifstream in(fx.server->root() / "backup" / name.substr(name.find('/') + 1));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Says for each request which parts the backup must hold and which it must not. The empty
    // request stands for both components.
    struct Case
    {
        const char* components;
        bool tickets, paper;
    } cases[] = {{"TIK", true, false}, {"PAP", false, true}, {"PAP, TIK", true, true}, {"", true, true}};
    for (const auto& k : cases) {
        int32_t result = -1;
        std::string text = backup(k.components, result);
        ASSERT_EQ(result, 0) << k.components;
        // The row as the store writes it: key, value type 4 for a string, index 0 and the text.
        EXPECT_EQ(text.find("Workflow/Name\t4\t0\tKept") != std::string::npos, k.tickets) << k.components;
        EXPECT_EQ(text.find("#file\tglossy.icc\t") != std::string::npos, k.paper) << k.components;
    }
    int32_t result = 0;
    // One unknown component spoils the whole request although TIK alone would do. The block starts
    // as zeros, so a result other than 0 has to be the server's answer.
    backup("TIK, FONTS", result);
    EXPECT_NE(result, 0) << "a component the server cannot hold";

    // A paper-only backup brings the paper back and leaves the tickets.
    std::string paperOnly = backup("PAP", result);
    std::ofstream(fx.server->root() / "backup" / "paper.tsv") << paperOnly;
    fs::remove(fx.server->root() / "paper" / "glossy.icc");
    // Newer than the backup, so it would vanish if a paper-only restore replaced the tickets too.
    int32_t later = fx.server->createTicket(2);
    ComPanelRemoteBlock r{};
    r.size = 540;
    std::strcpy(r.fileName, "$(BACKUP)/paper.tsv");
    r.result = -1;
    ASSERT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r), 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(fs::exists(fx.server->root() / "paper" / "glossy.icc"));
    EXPECT_TRUE(fx.server->ticketExists(2, later));

    // A full restore answered as failed, its paper not written, leaves the
    // tickets as they are.
    std::ofstream(fx.server->root() / "backup" / "full.tsv") << backup("PAP, TIK", result);
    fs::remove(fx.server->root() / "paper" / "glossy.icc");
    // A folder that is not empty now stands where the profile has to go, so the file cannot be
    // written and the restore fails partway.
    fs::create_directories(fx.server->root() / "paper" / "glossy.icc" / "in the way");
    // Created after the full backup was taken, so the ticket would be lost if the tickets were
    // restored before the paper had failed.
    const int32_t since = fx.server->createTicket(2);
    const std::string tickets = fx.server->dump();
    std::strcpy(r.fileName, "$(BACKUP)/full.tsv");
    r.result = 0;
    // The call itself still returns 0, since the request was carried to the server and answered.
    // The failure is in the block's result.
    ASSERT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r), 0);
    EXPECT_NE(r.result, 0);
    EXPECT_EQ(fx.server->dump(), tickets);
    EXPECT_TRUE(fx.server->ticketExists(2, since));
}

// 2147483647 is the largest int32_t, so no next ticket id could follow it. The id is refused both
// in a value row and in a #ticket row.
TEST_F(JobTest, RestoreRefusesTicketIdsOutOfRange)
{
    ClientSession c(fx.server->serverName());
    std::string before = fx.server->dump();
    // The first row is well-formed, so the refusal has to come from the id in the second.
    std::ofstream(fx.server->root() / "backup" / "huge.tsv")
        << "0\t0\tSystem/ServerUp\t2\t0\t1\n3\t2147483647\tJob/Identification/Status\t2\t0\t0\n";
    std::ofstream(fx.server->root() / "backup" / "hugeticket.tsv")
        << "0\t0\tSystem/ServerUp\t2\t0\t1\n#ticket\t3\t2147483647\n";
    for (const char* name : {"$(BACKUP)/huge.tsv", "$(BACKUP)/hugeticket.tsv"}) {
        ComPanelRemoteBlock r{};
        r.size = 540;
        r.result = -1;
        std::strcpy(r.fileName, name);
        ASSERT_EQ(clientLibrary().remoteOperation(c.block.session, "remote.system.restore", sizeof r, &r), 0);
        EXPECT_NE(r.result, 0) << name;
        EXPECT_EQ(fx.server->dump(), before) << name;
    }
    // The refused files must not have moved the id counter either: the next ticket still gets a
    // positive id.
    EXPECT_GE(fx.server->createTicket(3), 1);
}

namespace {

// The jobs of the server, oldest first.
std::vector<int32_t> jobsOf(ProofServer& server)
{
    // The callers take back() as the newest job, which relies on later tickets having higher ids.
    std::vector<int32_t> ids = server.ticketIds(3);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST_F(JobTest, AChartDroppedIntoAPrintersHotFolderIsPrintedOnThatPrinter)
{
    // The folder has the name the printer ticket was given in SetUp.
    const fs::path hot = fx.server->root() / "hotfolder" / "Sim Proofer";
    ASSERT_TRUE(fs::is_directory(fx.server->root() / "hotfolder"));
    // The server makes each printer's hot folder itself.
    for (int i = 0; i < 6000 && !fs::is_directory(hot); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above waits for up to 6000 times 10 ms, one minute, but goes on as soon as the
    // folder is there.
    ASSERT_TRUE(fs::is_directory(hot));
    fs::create_directories(fx.server->root() / "hotfolder" / "No Such Printer");
    const std::string chart = "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                              "BEGIN_DATA\n1 0 0 0 0\n2 100 0 0 0\n3 0 0 0 100\nEND_DATA\n";
    // What is still being written (hidden or changed just now), and a file
    // of a printer the server does not have, stay where they are.
    std::ofstream(hot / "Section Chart.it8") << chart;
    std::ofstream(hot / ".Copying.it8") << chart;
    std::ofstream(fx.server->root() / "hotfolder" / "No Such Printer" / "Other.it8") << chart;
    // Five seconds back makes a file count as finished, where one changed just now counts as still
    // being written.
    const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(5);
    // Aged at once, so its age cannot be what keeps this file in place; only the unknown printer
    // can.
    fs::last_write_time(fx.server->root() / "hotfolder" / "No Such Printer" / "Other.it8", past);
    const std::vector<int32_t> before = jobsOf(*fx.server);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(jobsOf(*fx.server), before) << "a file changed just now is left alone";
    fs::last_write_time(hot / "Section Chart.it8", past);
    // The hidden file is aged as well, which leaves its leading dot as the only reason to skip it.
    fs::last_write_time(hot / ".Copying.it8", past);
    // The drop's ticket is saved before its file moves; its job starts once
    // the file is in place.
    std::vector<int32_t> after;
    // Both conditions are needed: the ticket can be listed before its file has moved, and a test
    // that went on then would look at a half-finished drop.
    const auto started = [&] {
        after = jobsOf(*fx.server);
        return after.size() > before.size() && fx.server->jobRunning(after.back());
    };
    for (int i = 0; i < 6000 && !started(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly one new job, so neither the hidden file nor the one of the unknown printer became a
    // job.
    ASSERT_EQ(after.size(), before.size() + 1);
    const int32_t job = after.back();
    EXPECT_EQ(fx.server->read(3, job, "Workflow/ConnectedPrinter/ID", 2)->i, printer);
    // The file moves into a folder named after the job, so a second chart dropped under the same
    // name would not collide with it.
    EXPECT_EQ(fx.server->read(3, job, "Input/Filename", 4)->s,
              "hotfolder/Sim Proofer/printed/" + std::to_string(job) + "/Section Chart.it8");
    EXPECT_FALSE(fs::exists(hot / "Section Chart.it8"));
    EXPECT_TRUE(fs::exists(hot / ".Copying.it8"));
    EXPECT_TRUE(fs::exists(fx.server->root() / "hotfolder" / "No Such Printer" / "Other.it8"));

    // The job prints the chart from its reference file: the instrument reads
    // the sheet under the file's name, the solids away from the paper.
    printworld::World world;
    // The job is running but has not been stepped, so nothing may have been printed yet.
    EXPECT_FALSE(world.latestSheet("Section Chart"));
    for (int i = 0; i < 50 && fx.server->stepJob(job); ++i) {
    }
    EXPECT_EQ(status(job), 49);
    // The chart has no CHART_ID, so its sheet goes by the file's name without the extension.
    const auto sheet = world.latestSheet("Section Chart");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->device, "Sim Proofer");
    EXPECT_EQ(sheet->samples, (std::vector<std::string>{"1", "2", "3"}));
    printworld::ChartReader reader(world, "Section Chart");
    // Sample 2 is solid cyan and has to lie far from the bare paper; sample 3 is solid black and
    // has to read dark.
    EXPECT_GT(printworld::deltaE76(reader.read("2"), printworld::blankPaper()), 30.0);
    EXPECT_LT(reader.read("3").L, 30.0);
}

// A kill cuts the journal between any two records. From the moment the
// drop's ticket is saved (its file moves only then), every cut leaves the
// chart one job that runs after the next start, its file where it names.
TEST_F(JobTest, AChartDroppedIntoAHotFolderRunsOnceWhereverAKillCutsTheJournal)
{
    const fs::path hot = fx.server->root() / "hotfolder" / "Sim Proofer";
    for (int i = 0; i < 6000 && !fs::is_directory(hot); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::is_directory(hot));
    const std::vector<int32_t> before = jobsOf(*fx.server);
    std::ofstream(hot / "Cut Chart.it8") << "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                                            "END_DATA_FORMAT\nBEGIN_DATA\n1 0 0 0 0\nEND_DATA\n";
    // Sets the file's time back so that the server picks it up without waiting for it to settle.
    fs::last_write_time(hot / "Cut Chart.it8", fs::file_time_type::clock::now() - std::chrono::seconds(5));
    std::vector<int32_t> after;
    const auto started = [&] {
        after = jobsOf(*fx.server);
        return after.size() > before.size() && fx.server->jobRunning(after.back());
    };
    for (int i = 0; i < 6000 && !started(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(after.size(), before.size() + 1);
    const std::string startedRecord = "Job/Identification/Started";
    // The start and the drop's end on disk, as a kill would find them.
    const fs::path journal = fx.server->root() / "store.journal";
    // Reads the whole journal afresh on each call, because the running server is still adding to
    // it.
    const auto journalText = [&] {
        std::ifstream in(journal, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::string text;
    // Waits until the journal holds both the job's start and the erasing of its Dropped key, each
    // ended by a newline. The journal is then complete up to the end of the drop, so the cuts
    // below cover every step of it.
    for (int i = 0; i < 6000; ++i) {
        text = journalText();
        const size_t start = text.rfind(startedRecord);
        const size_t dropEnd = text.rfind("#erase\t3\t" + std::to_string(after.back()) + "\tInput/HotFolder/Dropped");
        if (start != std::string::npos && dropEnd != std::string::npos
            && text.find('\n', std::max(start, dropEnd)) != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const fs::path saved = makeTempDir("cut-journal");
    fs::copy(fx.server->root(), saved, fs::copy_options::recursive);
    // Puts back the very text that was examined, because the server may have added records while
    // the folder was being copied.
    std::ofstream(saved / "store.journal", std::ios::binary | std::ios::trunc) << text;
    // The first mention of the key is the record that saves the drop, as the erasing comes later.
    // Cuts before it are left out, since the ticket is not yet saved there.
    const size_t saveOfDrop = text.find("\tInput/HotFolder/Dropped");
    ASSERT_NE(saveOfDrop, std::string::npos);
    int cuts = 0;
    // Goes from newline to newline, so each round keeps one whole record more than the last.
    for (size_t cut = text.find('\n', saveOfDrop); cut != std::string::npos; cut = text.find('\n', cut + 1)) {
        ++cuts;
        const fs::path root = makeTempDir("cut-root");
        fs::remove_all(root);
        fs::copy(saved, root, fs::copy_options::recursive);
        // The newline at cut stays in the file: a cut at 120 leaves 121 bytes, and the last record
        // is complete.
        fs::resize_file(root / "store.journal", cut + 1);
        ServerConfig c;
        c.root = root;
        // Jobs advance only when stepped, so a job the restart has taken up is still running when
        // it is looked at and has not already printed.
        c.manualJobs = true;
        ProofServer restarted(c);
        ASSERT_NO_THROW(restarted.start()) << "cut at " << cut;
        std::vector<int32_t> jobs;
        for (int32_t id : restarted.ticketIds(3)) {
            const auto input = restarted.read(3, id, "Input/Filename", 4);
            // Matches by the file's name alone, so a job is found whichever folder its input
            // names.
            if (input && fs::path(input->s).filename() == "Cut Chart.it8")
                jobs.push_back(id);
        }
        // The start of the last record kept, for the failure text. If no newline comes before it,
        // npos plus 1 wraps to 0, the start of the journal.
        const size_t lastRecord = text.rfind('\n', cut - 1) + 1;
        const std::string at = "cut after " + text.substr(lastRecord, cut - lastRecord);
        // Fails for a drop that was lost as well as for one that was taken twice.
        ASSERT_EQ(jobs.size(), 1u) << at;
        EXPECT_TRUE(restarted.jobRunning(jobs[0])) << at;
        // The stored name is relative to the server's root, so it is joined to this copy's root.
        EXPECT_TRUE(fs::is_regular_file(root / restarted.read(3, jobs[0], "Input/Filename", 4)->s));
        // Stopped before its folder is deleted, so the server is not left working on files that
        // vanish.
        restarted.stop();
        fs::remove_all(root);
    }
    // Guards against a loop that found hardly any records and so proved nothing.
    EXPECT_GT(cuts, 4);
    fs::remove_all(saved);
}

// A device list gives a printer its profile and the solid of an ink the
// profile does not cover; a malformed solid names its line and changes nothing.
TEST_F(JobTest, ADeviceListGivesAnInkOutsideTheProfileItsSolid)
{
    const fs::path list = fx.server->root() / "devices.txt";
    const fs::path profiles = fx.server->root() / "list profiles";
    writeTestProfile(profiles / "Seven.icc");
    // A device line gives the printer its profile and drift, a solid line a channel and its Lab
    // colour. Channels count from 1 here, so 7 is index 6 in solids.
    std::ofstream(list) << "# demo\ntone-drift 0.2\ndevice Seven Ink=Seven.icc,0.5\nsolid Seven Ink=7,30 45 -60\n";
    proofsim::ServerConfig config;
    std::string error;
    ASSERT_TRUE(proofsim::loadWorldDevices(list, profiles, config, &error)) << error;
    EXPECT_DOUBLE_EQ(config.toneDrift, 0.2);
    const printworld::DeviceSpec device = printworld::World().device("Seven Ink");
    EXPECT_EQ(device.profile, (profiles / "Seven.icc").string());
    EXPECT_DOUBLE_EQ(device.drift, 0.5);
    // Only channel 7 was given, yet seven entries are needed to reach it. The six before it are
    // filled with the default solids, as checked below.
    ASSERT_EQ(device.solids.size(), 7u);
    // The channels before it keep what they printed without a solid.
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(device.solids[k].L, printworld::defaultSolid(k).L) << k;
        EXPECT_DOUBLE_EQ(device.solids[k].a, printworld::defaultSolid(k).a) << k;
        EXPECT_DOUBLE_EQ(device.solids[k].b, printworld::defaultSolid(k).b) << k;
    }
    EXPECT_DOUBLE_EQ(device.solids[6].L, 30.0);
    EXPECT_DOUBLE_EQ(device.solids[6].a, 45.0);
    EXPECT_DOUBLE_EQ(device.solids[6].b, -60.0);

    // clang-format off
    const struct { const char* line; const char* says; } bad[] = {
        {"solid Seven Ink=0,30 45 -60",   "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid Seven Ink=16,30 45 -60",  "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid Seven Ink=2.5,30 45 -60", "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid Seven Ink=7,30 45",       "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid Seven Ink=7,30 45 -60 1", "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid =7,30 45 -60",            "is not <printer>=<channel>,<L> <a> <b>"},
        {"solid Seven Ink=7,130 45 -60",  "is not an L from 0 to 100 and a, b from -128 to 128"},
        {"solid Seven Ink=7,30 x -60",    "is not an L from 0 to 100 and a, b from -128 to 128"},
    };
    // clang-format on
    for (const auto& c : bad) {
        // The bad line is always the second, after a comment, so the line number in the message
        // also shows that comment lines are counted.
        std::ofstream(list) << "# demo\n" << c.line << "\n";
        // Emptied so that a message from the row before cannot satisfy the checks.
        error.clear();
        EXPECT_FALSE(proofsim::loadWorldDevices(list, profiles, config, &error)) << c.line;
        EXPECT_NE(error.find("devices.txt line 2: "), std::string::npos) << error;
        // Two kinds of refusal are told apart. Channel 0, 16 or 2.5, a missing printer or the
        // wrong number of values breaks the form of the line, while L 130 or an x among three
        // values fits the form and fails as a colour.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The solid from the good list is still there after each refusal, so a rejected list
        // leaves the device as it was.
        EXPECT_DOUBLE_EQ(printworld::World().device("Seven Ink").solids[6].L, 30.0) << c.line;
    }
}
