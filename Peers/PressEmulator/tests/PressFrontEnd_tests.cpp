#include "Peers/PressEmulator/EmulatorWindow.h"
#include "Peers/PressEmulator/PressFrontEnd.h"

#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using pressemulator::PressFrontEnd;

// A colour-settings folder (its ink books and profiles) whose front end knows press WS-1 (hot folder of
// its own, configuration 1 of ink set 0 current) and press FAR-2, whose hot
// folder is on another machine.
class PressEmulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = zq_test_scratch::MakeFolder("press-emulator-");
        m_cms = m_dir / "cms";
        m_hot = m_dir / "hot";
        std::string error;
        ASSERT_TRUE(huecore::buildColourSettings(m_cms.string(), (m_dir / "dgc").string(), &error)) << error;
        fs::create_directories(m_cms / "dfe");
        fs::create_directories(m_hot);
        std::ofstream(m_cms / "dfe" / "frontend.ini")
            << "[press WS-1]\nname = Press One\nhotfolder = file://" << m_hot.string()
            << "\ninkstations = C M Y K\ncurrent = 1\n\n"
               "[press FAR-2]\nname = Press Two\nhotfolder = smb://far/hot\n\n"
               "[configuration WS-1 1]\ninkset = 0\nsubstrate = Gloss Coated\n";
        printworld::setFolder((m_dir / "world").string());
        m_library = TCMS_Init(m_cms.c_str(), (m_dir / "dgc").c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        m_link = CMSDFE_Init(m_library, 0);
        ASSERT_TRUE(m_link);
    }
    void TearDown() override
    {
        CMSDFE_End(m_link);
        printworld::setFolder(std::string());
    }

    fs::path ticketFolder() const { return m_hot / "json"; }
    fs::path replyRoot() const { return m_cms / "dfe" / "hotfolder"; }

    // The chart and its job ticket as an inline measurement session hands
    // them to the press: the chart's JSON ticket in the hot folder's "json"
    // folder and the XML job ticket beside it, naming the session's job.
    std::string dropTicket(const std::string& key, const std::vector<std::vector<double>>& rows)
    {
        std::string chart = "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\tCMYK_M\tCMYK_Y\t"
                            "CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
                            + std::to_string(rows.size()) + "\nBEGIN_DATA\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            chart += std::to_string(i + 1);
            for (double v : rows[i])
                chart += "\t" + std::to_string(v);
            chart += "\n";
        }
        chart += "END_DATA\n";
        fs::create_directories(ticketFolder());
        const std::string json = (ticketFolder() / (key + ".json")).string();
        EXPECT_EQ(CMSDFE_MakeJSONTicket(json, chart, false), 0);
        CMSDFEConnect::InlineSettings inlineSettings;
        inlineSettings.first = std::uint32_t(std::stoul(key));
        inlineSettings.second = int(rows.size());
        inlineSettings.present = true;
        EXPECT_EQ(CMSDFE_WriteXML(m_link, "WS-1", key, "Profiling_Chart_SPM", json, {},
                                  CMSDFE_GetConfigSpec(m_link, "WS-1", 1), 0.0, {}, m_hot.string(), inlineSettings, ""),
                  0);
        return json;
    }
    // The reply a session reads for its job: kind, job and text.
    CMSDFEConnect::ReplyType reply(const std::string& key, std::string* job, std::string* text) const
    {
        return CMSDFE_ParseDFEReply((replyRoot() / (key + ".xml")).string(), job, text);
    }

    fs::path m_dir, m_cms, m_hot;
    TCMSLibraryPtr m_library;
    CMSDFE_Link* m_link = nullptr;
};

TEST_F(PressEmulatorTest, WatchesTheTicketFoldersOfThePressesWithLocalHotFolders)
{
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    EXPECT_EQ(frontEnd.ticketFolders(), std::vector<std::string>{ticketFolder().string()});
    EXPECT_TRUE(fs::is_directory(ticketFolder()));
    EXPECT_EQ(frontEnd.replyRoot(), replyRoot().string());
}

TEST_F(PressEmulatorTest, MeasuresTheChartOfATicketOnThePressAsTheInstrumentReadsIt)
{
    const std::vector<std::vector<double>> rows = {{0, 0, 0, 0}, {0, 0, 0, 100}, {40, 30, 20, 10}};
    const std::string json = dropTicket("1234567", rows);
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, json);
    EXPECT_EQ(frontEnd.tickets()[0].press, "WS-1");
    EXPECT_EQ(frontEnd.tickets()[0].inkSet, 0);
    // A second look finds nothing new.
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_EQ(frontEnd.tickets().size(), 1u);

    ASSERT_TRUE(frontEnd.answer(0, PressFrontEnd::Measure));
    EXPECT_TRUE(frontEnd.tickets().empty());
    EXPECT_FALSE(fs::exists(json));
    EXPECT_FALSE(fs::exists(ticketFolder() / "1234567.xml"));
    // The session's reader finds its job measured and the measurements in
    // the file the reply names.
    std::string job, text;
    ASSERT_EQ(reply("1234567", &job, &text), CMSDFEConnect::ReplyMeasurements);
    EXPECT_EQ(job, "1234567");
    EXPECT_EQ(text, (replyRoot() / "JSON" / "1234567.json").string());
    std::string cgats;
    ASSERT_TRUE(CMSDFE_ReadJSON(text, &cgats));
    const TCgats measured = TCgats::FromText(cgats);
    ASSERT_TRUE(measured.IsValid());
    ASSERT_EQ(measured.GetNrSamples(0), 3);
    // What the press prints of those values, read within the instrument's
    // repeatability.
    printworld::World world;
    for (int i = 0; i < 3; ++i) {
        double lab[3];
        ASSERT_EQ(measured.GetLab(0, i, lab), 0);
        std::vector<double> percent = rows[std::size_t(i)];
        const printworld::Lab printed = world.predict("WS-1", percent);
        EXPECT_NEAR(lab[0], printed.L, 1.0) << i;
        EXPECT_NEAR(lab[1], printed.a, 1.0) << i;
        EXPECT_NEAR(lab[2], printed.b, 1.0) << i;
    }
    double paper[3], black[3];
    measured.GetLab(0, 0, paper);
    measured.GetLab(0, 1, black);
    EXPECT_GT(paper[0], black[0] + 40.0) << "paper reads lighter than solid black";
}

TEST_F(PressEmulatorTest, AnswersCancelAndErrorWithoutMeasurements)
{
    // clang-format off
    const struct { PressFrontEnd::Answer answer; const char* key; CMSDFEConnect::ReplyType kind; const char* text; } cases[] = {
        {PressFrontEnd::Cancel, "2000001", CMSDFEConnect::ReplyCancelled, ""},
        {PressFrontEnd::Error,  "2000002", CMSDFEConnect::ReplyError,     "GENERAL ERROR"},
    };
    // clang-format on
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    for (const auto& c : cases) {
        const std::string json = dropTicket(c.key, {{0, 0, 0, 0}});
        ASSERT_TRUE(frontEnd.scan()) << c.key;
        ASSERT_EQ(frontEnd.tickets().size(), 1u);
        ASSERT_TRUE(frontEnd.answer(0, c.answer)) << c.key;
        EXPECT_TRUE(frontEnd.tickets().empty());
        EXPECT_FALSE(fs::exists(json));
        std::string job, text = "unchanged";
        EXPECT_EQ(reply(c.key, &job, &text), c.kind) << c.key;
        EXPECT_EQ(job, c.key);
        EXPECT_EQ(text, c.text);
        EXPECT_FALSE(fs::exists(replyRoot() / "JSON" / (std::string(c.key) + ".json"))) << "no measurements";
    }
}

TEST_F(PressEmulatorTest, OnlyTicketsSpelledXmlInLowerCaseWithTheirChartAreListed)
{
    const std::string json = dropTicket("3000001", {{0, 0, 0, 0}});
    fs::rename(ticketFolder() / "3000001.xml", ticketFolder() / "3000001.XML");
    // A ticket whose chart is gone is no job either.
    dropTicket("3000002", {{0, 0, 0, 0}});
    fs::remove(ticketFolder() / "3000002.json");
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen());
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_TRUE(frontEnd.tickets().empty());
    // Both stay where they are.
    EXPECT_TRUE(fs::exists(ticketFolder() / "3000001.XML"));
    EXPECT_TRUE(fs::exists(json));
    EXPECT_TRUE(fs::exists(ticketFolder() / "3000002.xml"));
    // Spelled in lower case it is a job.
    fs::rename(ticketFolder() / "3000001.XML", ticketFolder() / "3000001.xml");
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, json);
}

TEST_F(PressEmulatorTest, ATerminationOrderEndsItsJobAndIsRemoved)
{
    const std::string ended = dropTicket("4000001", {{0, 0, 0, 0}});
    const std::string kept = dropTicket("4000002", {{0, 0, 0, 0}});
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 2u);
    ASSERT_EQ(CMSDFE_WriteTerminationTicket(m_link, "WS-1", CMSDFEConnect::TerminateJob, "4000001", m_hot.string(), ""),
              0);
    ASSERT_EQ(CMSDFE_WriteTerminationTicket(m_link, "WS-1", CMSDFEConnect::TerminateJob, "9999", m_hot.string(), ""),
              0);
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, kept);
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_FALSE(fs::exists(ticketFolder() / "4000001.xml"));
    EXPECT_FALSE(fs::exists(ticketFolder() / "4000001.terminate.xml"));
    // One for a job never listed only goes itself.
    EXPECT_FALSE(fs::exists(ticketFolder() / "9999.terminate.xml"));
    EXPECT_TRUE(fs::exists(kept));
}

// The ticket and its termination order dropped before one look: the order
// ("<job>.terminate.xml") sorts before the ticket ("<job>.xml") and still
// ends it, so that no ticket stays listed with its job ended.
TEST_F(PressEmulatorTest, ATerminationOrderSeenWithItsTicketEndsIt)
{
    const std::string ended = dropTicket("4100001", {{0, 0, 0, 0}});
    const std::string kept = dropTicket("4100002", {{0, 0, 0, 0}});
    ASSERT_EQ(CMSDFE_WriteTerminationTicket(m_link, "WS-1", CMSDFEConnect::TerminateJob, "4100001", m_hot.string(), ""),
              0);
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    frontEnd.scan();
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, kept);
    for (const char* gone : {"4100001.json", "4100001.xml", "4100001.terminate.xml"})
        EXPECT_FALSE(fs::exists(ticketFolder() / gone)) << gone;
    EXPECT_TRUE(fs::exists(kept));
    // The next look lists nothing again.
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_EQ(frontEnd.tickets().size(), 1u);
}

// A ticket is a file of the ticket folder naming a chart of that folder: a
// link to a ticket elsewhere, a chart named by a path (out of the folder or
// into another one) and a link in the chart's place are each left alone,
// and so is the file they lead to; the plain ticket beside them is listed.
TEST_F(PressEmulatorTest, ATicketOrChartOutsideItsFolderIsNotListed)
{
    const fs::path outside = m_dir / "elsewhere";
    fs::create_directories(outside / "sub");
    const std::string foreign = (outside / "foreign.json").string();
    ASSERT_EQ(CMSDFE_MakeJSONTicket(foreign, "CGATS.17\n", false), 0);
    fs::copy_file(foreign, ticketFolder().parent_path() / "up.json");
    fs::create_directories(ticketFolder() / "sub");
    fs::copy_file(foreign, ticketFolder() / "sub" / "down.json");
    const auto text = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // A ticket naming another chart than its own, written as the session
    // writes it and then changed.
    const auto retarget = [&](const std::string& key, const std::string& chart) {
        dropTicket(key, {{0, 0, 0, 0}});
        const fs::path ticket = ticketFolder() / (key + ".xml");
        std::string xml = text(ticket);
        const std::string own = "file=\"" + key + ".json\"";
        ASSERT_NE(xml.find(own), std::string::npos) << xml;
        xml.replace(xml.find(own), own.size(), "file=\"" + chart + "\"");
        std::ofstream(ticket, std::ios::trunc) << xml;
    };
    retarget("7000001", "../up.json");
    retarget("7000002", foreign);
    retarget("7000003", "sub/down.json");
    retarget("7000004", "../../elsewhere/foreign.json");
    // A ticket written elsewhere, linked into the folder.
    dropTicket("7000005", {{0, 0, 0, 0}});
    fs::rename(ticketFolder() / "7000005.xml", outside / "7000005.xml");
    fs::create_symlink(outside / "7000005.xml", ticketFolder() / "7000005.xml");
    // A chart linked in from elsewhere.
    dropTicket("7000006", {{0, 0, 0, 0}});
    fs::remove(ticketFolder() / "7000006.json");
    fs::create_symlink(foreign, ticketFolder() / "7000006.json");
    const std::string plain = dropTicket("7000007", {{0, 0, 0, 0}});

    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, plain);
    EXPECT_EQ(frontEnd.tickets()[0].ticketPath, (ticketFolder() / "7000007.xml").string());
    ASSERT_TRUE(frontEnd.answer(0, PressFrontEnd::Cancel));
    for (const fs::path& file : {fs::path(foreign), ticketFolder().parent_path() / "up.json",
                                 ticketFolder() / "sub" / "down.json", outside / "7000005.xml"})
        EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_symlink(ticketFolder() / "7000005.xml"));
    EXPECT_TRUE(fs::is_symlink(ticketFolder() / "7000006.json"));
    // A termination order linked in ends nothing.
    ASSERT_EQ(
        CMSDFE_WriteTerminationTicket(m_link, "WS-1", CMSDFEConnect::TerminateJob, "7000008", outside.string(), ""), 0);
    const std::string kept = dropTicket("7000008", {{0, 0, 0, 0}});
    EXPECT_TRUE(frontEnd.scan());
    fs::create_symlink(outside / "json" / "7000008.terminate.xml", ticketFolder() / "7000008.terminate.xml");
    EXPECT_FALSE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, kept);
    EXPECT_TRUE(fs::exists(outside / "json" / "7000008.terminate.xml"));
}

// A session may write its ticket again before the press has answered (in
// place, or by a new file renamed over it): the ticket is listed once, by
// its path, as it now reads, and answering it clears it. Twenty tickets,
// each written eight times between looks, are twenty entries.
TEST_F(PressEmulatorTest, ATicketWrittenAgainBetweenLooksIsListedOnce)
{
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    std::vector<std::string> charts;
    for (int i = 0; i < 20; ++i)
        charts.push_back(dropTicket(std::to_string(8000001 + i), {{0, 0, 0, 0}}));
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 20u);
    const auto later = fs::file_time_type::clock::now();
    for (int round = 1; round <= 8; ++round) {
        for (int i = 0; i < 20; ++i) {
            const fs::path ticket = ticketFolder() / (std::to_string(8000001 + i) + ".xml");
            const std::string text = zq_test_scratch::FileText(ticket);
            ASSERT_FALSE(text.empty());
            if (round % 2) {
                std::ofstream(ticket, std::ios::trunc) << text;
            } else {
                const fs::path written = ticketFolder() / ("." + ticket.filename().string() + ".part");
                std::ofstream(written) << text;
                fs::rename(written, ticket);
            }
            // Another stamp than the last look's, however coarse the clock.
            fs::last_write_time(ticket, later + std::chrono::seconds(round));
        }
        frontEnd.scan();
        EXPECT_EQ(frontEnd.tickets().size(), 20u) << "round " << round;
    }
    std::set<std::string> listed;
    for (const auto& t : frontEnd.tickets())
        listed.insert(t.jsonPath);
    EXPECT_EQ(listed, std::set<std::string>(charts.begin(), charts.end()));
    // Written again naming another chart of the folder, it is listed with
    // that chart in its place.
    const fs::path first = ticketFolder() / "8000001.xml";
    std::string xml = zq_test_scratch::FileText(first);
    const std::string own = "file=\"8000001.json\"";
    ASSERT_NE(xml.find(own), std::string::npos) << xml;
    fs::copy_file(charts[0], ticketFolder() / "8000001-b.json");
    xml.replace(xml.find(own), own.size(), "file=\"8000001-b.json\"");
    std::ofstream(first, std::ios::trunc) << xml;
    fs::last_write_time(first, later + std::chrono::seconds(20));
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 20u);
    EXPECT_EQ(frontEnd.tickets()[0].ticketPath, first.string());
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, (ticketFolder() / "8000001-b.json").string());
    // Every entry is answered and cleared, with its files.
    while (!frontEnd.tickets().empty()) {
        const std::size_t before = frontEnd.tickets().size();
        ASSERT_TRUE(frontEnd.answer(0, PressFrontEnd::Cancel)) << before;
        ASSERT_EQ(frontEnd.tickets().size(), before - 1);
    }
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_TRUE(frontEnd.tickets().empty());
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(fs::exists(ticketFolder() / (std::to_string(8000001 + i) + ".xml"))) << i;
}

// A ticket may come a look before its chart: it is listed at the look that
// finds the chart there, its own file unchanged since. A ticket written
// again to name a chart not there yet leaves the list until that one comes.
TEST_F(PressEmulatorTest, ATicketWhoseChartComesALookLaterIsListedThen)
{
    const std::string json = dropTicket("8100001", {{0, 0, 0, 0}});
    const fs::path aside = m_dir / "8100001.json";
    fs::rename(json, aside);
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.isOpen()) << frontEnd.openError();
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_FALSE(frontEnd.scan());
    EXPECT_TRUE(frontEnd.tickets().empty());
    fs::rename(aside, json);
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, json);
    EXPECT_FALSE(frontEnd.scan()) << "listed once";

    const fs::path ticket = ticketFolder() / "8100001.xml";
    std::string xml = zq_test_scratch::FileText(ticket);
    const std::string own = "file=\"8100001.json\"";
    ASSERT_NE(xml.find(own), std::string::npos) << xml;
    xml.replace(xml.find(own), own.size(), "file=\"8100001-next.json\"");
    std::ofstream(ticket, std::ios::trunc) << xml;
    fs::last_write_time(ticket, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(frontEnd.scan());
    EXPECT_TRUE(frontEnd.tickets().empty()) << "its chart is not there";
    EXPECT_FALSE(frontEnd.scan());
    fs::copy_file(json, ticketFolder() / "8100001-next.json");
    EXPECT_TRUE(frontEnd.scan());
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_EQ(frontEnd.tickets()[0].jsonPath, (ticketFolder() / "8100001-next.json").string());
    ASSERT_TRUE(frontEnd.answer(0, PressFrontEnd::Cancel));
    EXPECT_TRUE(frontEnd.tickets().empty());
}

TEST_F(PressEmulatorTest, AFailedAnswerKeepsTheTicketAndItsFiles)
{
    const std::string json = dropTicket("5000001", {{0, 0, 0, 0}});
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    ASSERT_TRUE(frontEnd.scan());
    // No reply folder can be had where a file stands in its place.
    fs::remove_all(replyRoot());
    std::ofstream(replyRoot()) << "not a folder";
    for (const auto answer : {PressFrontEnd::Measure, PressFrontEnd::Cancel, PressFrontEnd::Error})
        EXPECT_FALSE(frontEnd.answer(0, answer));
    ASSERT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_TRUE(fs::exists(json));
    EXPECT_TRUE(fs::exists(ticketFolder() / "5000001.xml"));
    fs::remove(replyRoot());
    // A chart of other channels than the ink set's cannot print.
    const std::string wrong = (ticketFolder() / "5000001.json").string();
    ASSERT_EQ(CMSDFE_MakeJSONTicket(wrong,
                                    "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tCMYK_C\n"
                                    "END_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t10\nEND_DATA\n",
                                    false),
              0);
    EXPECT_FALSE(frontEnd.answer(0, PressFrontEnd::Measure));
    EXPECT_EQ(frontEnd.tickets().size(), 1u);
    EXPECT_FALSE(fs::exists(replyRoot() / "5000001.xml"));
}

TEST_F(PressEmulatorTest, WithoutColourSettingsItSaysWhy)
{
    PressFrontEnd none("", "");
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(none.openError(), "No colour-settings folder: neither ZQ_DATA_CMS_V010 nor ZQ_COLOR_SETTINGS names one");
    EXPECT_FALSE(none.scan());
    PressFrontEnd missing((m_dir / "no-such").string(), "");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.openError().rfind("The colour settings could not be opened: ", 0), 0u) << missing.openError();
}

TEST_F(PressEmulatorTest, TheFolderComesFromTheProgramsVariableBeforeTheLibrarysName)
{
    // clang-format off
    const struct { const char* local; const char* library; const char* expected; } cases[] = {
        {"/a/cms", "/b/cms", "/a/cms"},
        {nullptr,  "/b/cms", "/b/cms"},
        {"",       "/b/cms", "/b/cms"},
        {nullptr,  nullptr,  ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        c.local ? ::setenv("ZQ_DATA_CMS_V010", c.local, 1) : ::unsetenv("ZQ_DATA_CMS_V010");
        c.library ? ::setenv("ZQ_COLOR_SETTINGS", c.library, 1) : ::unsetenv("ZQ_COLOR_SETTINGS");
        EXPECT_EQ(pressemulator::colourSettingsFromEnvironment(), c.expected);
    }
    ::unsetenv("ZQ_DATA_CMS_V010");
    ::unsetenv("ZQ_COLOR_SETTINGS");
}

TEST_F(PressEmulatorTest, TheWindowListsTicketsAndAnswersTheChosenOne)
{
    const std::string json = dropTicket("6000001", {{0, 0, 0, 0}, {0, 0, 0, 100}});
    PressFrontEnd frontEnd(m_cms.string(), (m_dir / "dgc").string());
    pressemulator::EmulatorWindow window(frontEnd, 3600 * 1000);
    // The tickets already waiting are listed at once.
    ASSERT_EQ(window.ticketList()->count(), 1);
    EXPECT_EQ(window.ticketList()->item(0)->text().toStdString(), json);
    EXPECT_EQ(window.messageLine()->text(), "Select a file and then choose an action to perform");
    auto* measure = window.findChild<QPushButton*>("MEASURE");
    ASSERT_TRUE(measure);
    EXPECT_EQ(measure->text(), "Measure");
    // Without a chosen ticket nothing happens.
    measure->click();
    EXPECT_EQ(window.messageLine()->text(), "Select a file and then choose an action to perform");
    EXPECT_FALSE(fs::exists(replyRoot() / "6000001.xml"));

    window.ticketList()->setCurrentRow(0);
    measure->click();
    EXPECT_EQ(window.messageLine()->text(), "Measuring successfully completed");
    EXPECT_EQ(window.ticketList()->count(), 0);
    std::string job, text;
    EXPECT_EQ(reply("6000001", &job, &text), CMSDFEConnect::ReplyMeasurements);

    // A ticket dropped later shows at the next look.
    const std::string later = dropTicket("6000002", {{0, 0, 0, 0}, {0, 0, 0, 100}});
    window.scanNow();
    ASSERT_EQ(window.ticketList()->count(), 1);
    window.ticketList()->setCurrentRow(0);
    fs::remove_all(replyRoot());
    std::ofstream(replyRoot()) << "not a folder";
    window.findChild<QPushButton*>("ERROR")->click();
    EXPECT_EQ(window.messageLine()->text(), "Error while erroring");
    EXPECT_EQ(window.ticketList()->count(), 1);
    EXPECT_TRUE(fs::exists(later));
}

} // namespace
