// A colour-settings folder with a press front end (two presses), a task
// store and a temporary folder for tickets; the process-wide session
// registry is emptied after each test.
#pragma once

#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include "DigitalPresses/InlineMeasurementSessions.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/tests/PressFixture.h"
#include "View/HotFolder.h"
#include "AppServices/PostToGuiThread.h"
#include "Widgets/tests/EventLoop.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace PressSessionsTest {
namespace fs = std::filesystem;

// Binary mode keeps line ends as stored. A file that can't be opened gives an empty string, the
// same as an empty file.
inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The press prints a sheet with one patch per value set (fractions, as a
// spot conversion holds them), as a test chart of a cycle would carry them:
// patch "S1" onwards. The sheet as recorded.
inline printworld::PrintedSheet printOnPress(const std::string& pressId,
                                             const std::vector<std::vector<double>>& valueSets)
{
    // Counts over the whole process, so each call gets its own chart id: "press-samples-1", then
    // "press-samples-2".
    static int count = 0;
    printworld::ChartTable chart;
    chart.id = "press-samples-" + std::to_string(++count);
    for (std::size_t i = 0; i < valueSets.size(); ++i) {
        chart.samples.push_back("S" + std::to_string(i + 1));
        std::vector<double> percent;
        // The chart takes percentages: a fraction of 0.25 becomes 25.
        for (double v : valueSets[i])
            percent.push_back(v * 100.0);
        // The ink list grows to the widest value set and keeps the names it has. A set of four
        // values followed by one of five ends with "Ink 1" to "Ink 5".
        if (chart.inks.size() < percent.size())
            for (std::size_t c = chart.inks.size(); c < percent.size(); ++c)
                chart.inks.push_back("Ink " + std::to_string(c + 1));
        chart.values.push_back(percent);
    }
    printworld::World world;
    std::string error;
    const auto sheet = printworld::printChart(world, pressId, chart, &error);
    // The function returns a value, so a fatal assertion can't be used here. A failed print is
    // reported with its error and the caller goes on with an empty sheet.
    EXPECT_TRUE(sheet) << error;
    return sheet ? *sheet : printworld::PrintedSheet();
}

// A PDF file of one page that shows the text, with its cross-references:
// what a print of all pages merges.
inline std::string onePagePdf(const std::string& text)
{
    // The text enters a PDF string literal unescaped, so it must hold no backslash and no
    // unbalanced parenthesis.
    const std::string content = "BT /F1 12 Tf 20 200 Td (" + text + ") Tj ET";
    // The order is binding: the body at index i becomes object i + 1, and references such as "4 0
    // R" count on it. /Length covers the content alone, without the line breaks next to the stream
    // keywords.
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string file = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is appended, because the cross-reference table wants the byte
        // where it starts. The header line has 9 bytes, so the first offset is 9.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    // One entry more than there are objects, for the free entry 0 that heads the table: five
    // bodies give "0 6".
    file += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // A table entry must be exactly 20 bytes, with the space before the line break counted.
        // With the closing null that makes 21, which fits.
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    return file + "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
}
// The tasks of one press configuration: its refine-spot-colours and profile
// records.
inline std::vector<IncompleteWorkRecordPtr> tasksOfConfiguration(const std::string& press, int cms)
{
    // Takes records of these two kinds whose press and CMS id both match, in the order of the
    // store. Records of other kinds are passed over.
    std::vector<IncompleteWorkRecordPtr> tasks;
    for (const auto& record : incompleteWorkModel()->records()) {
        if (const auto refine = boost::dynamic_pointer_cast<RefineSpotColorsRecord>(record)) {
            if (refine->DigitalPressId == press && refine->CmsId == cms)
                tasks.push_back(record);
        } else if (const auto profile = boost::dynamic_pointer_cast<IncompleteProfileRecord>(record)) {
            if (profile->digitalPressId == press && profile->cmsId == cms)
                tasks.push_back(record);
        }
    }
    return tasks;
}
// A complete CGATS table of a single patch, with id 1 and Lab 50, 1, 2. Fields are separated by
// tabs, and the counts in the text must follow if a column or row is added.
inline const char* const kMeasurements =
    "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\n"
    "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t50\t1\t2\nEND_DATA\n";

// Base of the session tests. It sets up process-wide state (the task store, the print world's
// folder, the data folder variable and the session control), so tests built on it can't run side
// by side in one process.
class SessionTest : public ModelsTest::PressTest
{
protected:
    void SetUp() override
    {
        PostToGuiThread::instance();
        // Has to come before the folders below, which are made under m_dir.
        ModelsTest::PressTest::SetUp();
        fs::create_directories(m_dir / "tasks" / "w");
        // Tickets are written into the program's temporary folder.
        fs::create_directories(m_dir / "data");
        ::setenv(kDataFolderVariable, (m_dir / "data").c_str(), 1);
        // The store opens on the folder made above. A failure ends SetUp here, which leaves
        // m_reply empty.
        ASSERT_TRUE(initIncompleteWorkModel((m_dir / "tasks").string(), nullptr));
        // The presses print into a print world of the test's own.
        printworld::setFolder((m_dir / "world").string());
        m_reply = dfeHotFolderPath();
        ASSERT_FALSE(m_reply.empty());
        // Tests hand replies over themselves unless they ask the watcher.
        inlineMeasurementSessionSignal().watcher().setPollInterval(3600 * 1000);
    }
    void TearDown() override
    {
        // Sessions go first, then the reply reads still under way are waited for, up to a minute.
        // The task store and folders are released after that, since a late reply could still reach
        // for them.
        InlineMeasurementControl& control = inlineMeasurementSessionSignal();
        for (const auto& session : control.sessions())
            control.removeSession(session);
        // Collect what readers still post before the folders go.
        waitUntil([&] { return control.pendingReplyReads() == 0; }, 60000);
        // Gives events that were queued when the count reached zero a chance to run while the
        // store still exists.
        processEventsFor(20);
        resetIncompleteWorkModel();
        printworld::setFolder(std::string());
        ModelsTest::PressTest::TearDown();
    }

    PressInlineMeasurementSessionPtr waitingSession(int cms = 1)
    {
        // Created through the process-wide control, so a test need not remove the session itself:
        // TearDown removes those the control still lists.
        auto session = inlineMeasurementSessionSignal().createSession(configuration("WS-1", cms), false, {});
        session->resume(boost::make_shared<Progress>());
        return session;
    }
    std::string writeReply(const std::string& job, CMSDFEConnect::ReplyType kind, const std::string& text,
                           const std::string& name = std::string())
    {
        // The reply lands in the hot folder as the job's name plus ".xml". Given a name, it is
        // then renamed within that folder: job "J1" with name "b.xml" leaves only "b.xml". The
        // file name is returned, not its path.
        EXPECT_EQ(CMSDFE_WriteReply(m_reply, job, kind, text), 0);
        if (!name.empty())
            fs::rename(fs::path(m_reply) / (job + ".xml"), fs::path(m_reply) / name);
        return name.empty() ? job + ".xml" : name;
    }
    std::string writeMeasurements(const std::string& job)
    {
        // Measurement files lie in a JSON subfolder, which is created before the write. Unlike
        // writeReply(), this returns the whole path.
        const std::string path = (fs::path(m_reply) / "JSON" / (job + ".json")).string();
        fs::create_directories(fs::path(m_reply) / "JSON");
        EXPECT_EQ(CMSDFE_WriteMeasurementFile(path, kMeasurements), 0);
        return path;
    }
    boost::shared_ptr<InlineMeasurementSessionRecord> record(const std::string& key)
    {
        return incompleteWorkModel()->findInlineMeasurementSessionRecord(key, true);
    }
    boost::shared_ptr<Measure::Model> chart(const std::vector<std::vector<double>>& rows)
    {
        // PATCHES_PER_PAGE is not a standard CGATS keyword, so the text declares it before using
        // it. Each row must hold four values, one for each CMYK column, as nothing here checks the
        // number.
        std::string text = "CGATS.17\nKEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE 10\nNUMBER_OF_SETS "
                           + std::to_string(rows.size())
                           + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\tCMYK_K\nEND_DATA_FORMAT\n"
                             "BEGIN_DATA\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            text += std::to_string(i + 1);
            // Values are written as given, with six decimals and no scaling, so 50 becomes
            // "50.000000".
            for (double v : rows[i])
                text += "\t" + std::to_string(v);
            text += "\n";
        }
        text += "END_DATA\n";
        const fs::path path = m_dir / "chart.txt";
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete when it is loaded below. A second call in the same test overwrites it.
        std::ofstream(path) << text;
        auto model = Measure::Model::newFromLayout(path.string(), "");
        EXPECT_FALSE(model->loadError()) << model->loadErrorText();
        return model;
    }
    JsonStructPtr ticketFor(const PressInlineMeasurementSessionPtr& session)
    {
        // The session needs its chart model by now, as both the model and the returned data are
        // dereferenced unchecked.
        const auto data = session->chartModel()->saveDeviceCoordinatesToCgats(-1, "");
        return boost::make_shared<JsonStruct>(session->sessionKey(), *data, false);
    }

    // Hot folder into which the helpers above write replies and measurements. SetUp makes sure
    // that it isn't empty.
    std::string m_reply;
};

} // namespace PressSessionsTest
