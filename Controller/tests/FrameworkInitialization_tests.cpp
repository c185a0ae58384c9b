// The framework's own start-up sequence on explicit colour-settings folders
// and the simulated proof server: what it starts, the fix-up run of every
// fifth start, and the failures it reports with 1 and 2.
#include "Controller/Application.h"

#include "ProofingTestSupport.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Controller/TonalisControl.h"
#include "View/TranslatedTexts.h"
#include "Controller/VynConnectControl.h"
#include "Controller/WorkflowServerAccess.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueDfeLinkShared/DfeLink.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/TandemaCalcShared/PressCurveCalculator.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ColorObjectWithChildrenModel.h"
#include "Models/KeywordsDatabase.h"
#include "Keywords/SQLiteDatabase.h"
#include "Keywords/SQLiteObjectDatabase.h"
#include "Controller/StartupSteps.h"
#include "Models/ProoferModel.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/ProofServerPreferences.h"

#include <QSettings>
#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

using namespace ProofingTest;

// Expected texts go through the same translation as the shown ones, so the comparisons don't
// depend on the language in use.
QString tr(const char* key) { return translateToQString(key); }

// The services and settings used here belong to the whole process, so the fixture sets a known
// start state and takes everything down again after each test, including tests whose start-up
// ended half way.
class FrameworkInitialisationTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // This is a copy by value, taken before the setters below change the shared object;
        // TearDown writes it back.
        m_saved = *ColorSettingsPreferences::instance();
        auto prefs = ColorSettingsPreferences::instance();
        prefs->setSource(ColorSettingsControl::ExplicitFolders);
        prefs->setCmsFolderPath(folders.cms);
        prefs->setDgcFolderPath(folders.dgc);
        prefs->setMonitorProfile("demo-monitor");
        setLoggingFolder((folders.base / "logs").string());
        // Without a stored count no fix-up run is due, so tests that don't set one get a plain
        // start.
        QSettings().remove("RunCount");
        // A fresh store means the local proof server; these runs use none
        // unless a test chooses one.
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
    }
    void TearDown() override
    {
        // The services are shut down before the device manager and front-end handles are ended.
        Application::shutdownServices();
        // The exchange empties the global handle as it hands over the old one, so later code finds
        // null instead of an ended handle. After a start-up that stopped early the old value may
        // itself be null.
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
        Measure::finalize();
        setWorkflowServerAccess({});
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        *ColorSettingsPreferences::instance() = m_saved;
        LoggingFolderSetting::reset();
        QSettings().remove("RunCount");
        QSettings().remove("Used");
        RecentlyUsedRegistry::instance().entries().clear();
        LoggedTest::TearDown();
    }
    int run(Progress& progress, std::vector<std::string>* texts = nullptr)
    {
        // The connection ends when this function returns, so the list needs to live no longer than
        // the call.
        boost::signals2::scoped_connection c;
        if (texts)
            c = progress.connectTextSet([texts](const std::string& t) { texts->push_back(t); });
        // The qualified name bypasses virtual dispatch: the framework's own sequence runs even if
        // the instance is of a derived class that overrides it.
        return Application::instance()->Application::initialize(&progress);
    }
    // One recently used profile in the settings store.
    static void storeRecentlyUsedProfile(const char* itemText)
    {
        QSettings s;
        // No size is given, so endArray stores the highest index used plus one, here 1.
        s.beginWriteArray("Used");
        s.setArrayIndex(0);
        s.setValue("Class", "Profile");
        s.setValue("Item", itemText);
        s.setValue("Date", "2026 5 9");
        s.endArray();
    }
    static bool contains(const std::vector<std::string>& texts, const char* key)
    {
        // The progress reports translated texts, so the key is translated before the search.
        return std::find(texts.begin(), texts.end(), localize(key, "")) != texts.end();
    }

    ColourSettingsFolders folders;

private:
    ColorSettingsPreferences m_saved;
};

TEST_F(FrameworkInitialisationTest, StartsEveryServiceAndConnectsToTheProofServerInTheBackground)
{
    ProofServerPeer server;
    ProofServerPreferences::instance()->setOption(ProofServerPreferences::Remote);
    ProofServerPreferences::instance()->setRemoteServer(server.name());
    // The stored item text has # signs that are absent from the key looked up in the registry
    // below, so reading the store must turn one form into the other.
    storeRecentlyUsedProfile("FOGRA#3#9");
    Progress progress;
    std::vector<std::string> texts;
    ASSERT_EQ(run(progress, &texts), 0) << alerts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
    for (const char* key : {"INITIALIZING...", "INITIALIZING KEYWORDS...", "INITIALIZING CHROMACORE...",
                            "CONNECTING TO PROOF SERVER...", "LOADING FONTS...", "SYNCHRONIZING COLOR OBJECTS..."})
        EXPECT_TRUE(contains(texts, key)) << key;

    EXPECT_TRUE(KeywordsDatabase::isInitialized());
    EXPECT_TRUE(VynConnectControl::isInitialized());
    ASSERT_TRUE(colorObjectDatabaseModel());
    EXPECT_EQ(colorObjectDatabaseModel()->proofers()->numProofers(), 3);
    EXPECT_NE(deviceManagerHandle(), nullptr);
    EXPECT_NE(frontEndConnectionHandle(), nullptr);
    // The synchronization object exists at most during the start-up; a successful run clears it.
    EXPECT_FALSE(colorObjectSynchronization());
    // The curves module's control on the curve folder, the recently used
    // objects of the settings store, and the press-curve calculator's root.
    ASSERT_NE(TonalisControl::instance(), nullptr);
    // The folder was set without a closing slash and comes back with one, as does the calculator's
    // root below.
    EXPECT_EQ(TonalisControl::instance()->curveFolder(), folders.dgc + "/");
    EXPECT_EQ(RecentlyUsedRegistry::instance().entries().count(
                  Keywords::ObjectKey(Keywords::ObjectKeyPath{"Profile"}, Keywords::ObjectKeyPath{"FOGRA39"})),
              1u);
    EXPECT_EQ(TandemaCalculator::pscalc_getCMSRoot(), folders.cms + "/");

    // A second run finds both device managers started.
    Progress again;
    // No shutdown comes between the two runs. The repeated start must still return 0 and show its
    // effect just in the log.
    EXPECT_EQ(run(again), 0);
    const auto errors = log->errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "TDM already initialized\n"), 2);

    // TearDown calls this again, so shutting down twice in a row has to work.
    Application::shutdownServices();
    EXPECT_FALSE(KeywordsDatabase::isInitialized());
    EXPECT_FALSE(VynConnectControl::isInitialized());
}

TEST_F(FrameworkInitialisationTest, ThePressFrontEndOfTheColourSettingsIsReadWithItsPresses)
{
    // The file must be in place before the run, which reads it while connecting the front end.
    fs::create_directories(fs::path(folders.cms) / "dfe");
    std::ofstream(fs::path(folders.cms) / "dfe" / "frontend.ini")
        << "[press WS-1]\nname = Press One\nmodel = ws6000\ninklimitation = 1\ninkstations = C M Y K\n\n"
           "[configuration WS-1 1]\ninkset = 0\nsubstrate = Gloss\nscreening = HDI\ninktype = Std\n"
           "profile = None\ninklimit = None\n";
    Progress progress;
    ASSERT_EQ(run(progress), 0) << alerts().join("\n").toStdString();
    std::vector<std::string> presses;
    ASSERT_EQ(CMSDFE_GetListOfPresses(frontEndConnectionHandle(), &presses), 0);
    // The library lists the press by the identifier in the section heading, while the model below
    // shows the text of its name line.
    EXPECT_EQ(presses, std::vector<std::string>{"WS-1"});
    ASSERT_TRUE(colorObjectDatabaseModel());
    const auto model = colorObjectDatabaseModel()->digitalPresses();
    ASSERT_TRUE(model);
    // The model has its presses after loadChildren, so the count and the press are asked for
    // between this call and unloadChildren.
    model->loadChildren(false, nullptr, nullptr);
    ASSERT_EQ(model->numChildren(), 1);
    ASSERT_TRUE(model->press(0));
    EXPECT_EQ(model->press(0)->pressName(), "Press One");
    model->unloadChildren();
}

TEST_F(FrameworkInitialisationTest, ACurvesControlThatCannotBeMadeEndsWithFourWithoutAnAlert)
{
    // The lookup's exception must not leave the start-up: it becomes the result 4, and its text
    // goes to the log instead of an alert.
    TonalisControl::setInstallationLookup([]() -> std::string { throw std::runtime_error("no curve product"); });
    Progress progress;
    EXPECT_EQ(run(progress), 4);
    // The lookup outlives this test's fixture, so it is reset here. The check above doesn't stop
    // the test when it fails, so this line is reached either way.
    TonalisControl::setInstallationLookup({});
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
    EXPECT_TRUE(log->hasError("no curve product\n"));
    EXPECT_NE(curveLibraryHandle(), nullptr); // the step before it ran
    EXPECT_FALSE(Measure::isInitialized());   // the step after it did not
}

TEST_F(FrameworkInitialisationTest, WithoutAProofServerOptionNothingConnects)
{
    Progress progress;
    std::vector<std::string> texts;
    ASSERT_EQ(run(progress, &texts), 0);
    EXPECT_FALSE(contains(texts, "CONNECTING TO PROOF SERVER..."));
    // Either no connection was requested or none was made; both satisfy the test.
    EXPECT_FALSE(VynConnectControl::initializationRequested() && VynConnectControl::isInitialized());
}

// The stored count is that of earlier runs, so the current one is count + 1, and it checks the
// catalogue when that divides by five: 4 gives run 5 and 9 gives run 10, while 3 and 10 give runs
// 4 and 11.
TEST_F(FrameworkInitialisationTest, EveryFifthRunChecksTheCatalogue)
{
    int fixups = 0;
    QObject::connect(Application::instance(), &Application::fixupHasStarted, [&] { ++fixups; });
    // clang-format off
    const std::pair<int, bool> cases[] = {{-1, false}, {3, false}, {4, true}, {9, true}, {10, false}};
    // clang-format on
    for (const auto& [runCount, fixup] : cases) {
        SCOPED_TRACE(runCount);
        // For -1 the key stays absent, as SetUp left it, which covers a first start.
        if (runCount >= 0)
            QSettings().setValue("RunCount", runCount);
        fixups = 0;
        Progress progress;
        ASSERT_EQ(run(progress), 0);
        EXPECT_EQ(fixups, fixup ? 1 : 0);
        EXPECT_FALSE(colorObjectSynchronization()); // cleared by a successful run
        // Each case needs a start from nothing, so the services are stopped before the next one.
        Application::shutdownServices();
    }
    // The program never writes the count.
    EXPECT_EQ(QSettings().value("RunCount").toInt(), 10);
}

// Records the questions the start-up asks and answers them from a list;
// past its end every answer is -1 (the box closed).
class AnsweredQuestions
{
public:
    // The presenter keeps a pointer to this object, which must therefore stay in place for as long
    // as questions may come. The destructor removes the presenter.
    explicit AnsweredQuestions(std::vector<int> answers, std::function<void(int)> onQuestion = {})
        : m_answers(std::move(answers)), m_onQuestion(std::move(onQuestion))
    {
        Application::setChoicePresenter(
            [this](Application::AlertIcon icon, const QString& title, const QString& message, const QStringList& c) {
                // One string holds icon number, title, message and choices, such as
                // "2|title|message|RETRY/QUIT", so a test can compare a whole question at once.
                asked << QString::number(static_cast<int>(icon)) + "|" + title + "|" + message + "|" + c.join("/");
                // The callback gets the question's number, counted from 1, before the answer is
                // returned, so a test can change things while the box is still open.
                if (m_onQuestion)
                    m_onQuestion(int(asked.size()));
                // The question is already in the list, so its index is the size less one. With
                // answers {0}, the first question gets 0 and the second, with index 1, gets -1.
                const std::size_t n = std::size_t(asked.size()) - 1;
                return n < m_answers.size() ? m_answers[n] : -1;
            });
    }
    ~AnsweredQuestions() { Application::setChoicePresenter({}); }
    QStringList asked;

private:
    std::vector<int> m_answers;
    std::function<void(int)> m_onQuestion;
};

std::string contentOf(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes comparable with what was written; a file that can't be opened
    // reads as empty.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files beside the keyword database whose names begin as its own.
std::vector<std::filesystem::path> keptAside(const std::string& file)
{
    std::vector<std::filesystem::path> found;
    // rfind from position 0 is a prefix test. The iterator builds its paths from the same parent
    // folder text as the file's, so whole paths can be compared as strings.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        if (e.path().string().rfind(file + ".damaged-", 0) == 0)
            found.push_back(e.path());
    return found;
}

TEST_F(FrameworkInitialisationTest, ADamagedKeywordDatabaseIsKeptAsideForANewOneWhenTheUserAsks)
{
    const std::string file = KeywordsDatabase::databaseFile(folders.cms);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // These 5000 equal bytes lack the header of an SQLite file, which gives the "not a database"
    // reason in the expected question.
    const std::string damaged(5000, '\x5a');
    const QString question = "3|" + tr("INITIALIZATION ERROR") + "|"
                             + translateReplacingToQString(
                                 "THE KEYWORD DATABASE %1 IS DAMAGED: %2", {"%1", file},
                                 {"%2", "keyword database file is damaged (file is not a database)"}, std::string())
                             + "|" + tr("KEEP IT ASIDE AND START WITH A NEW DATABASE") + "/" + tr("QUIT");
    // clang-format off
    const struct { std::vector<int> answers; int result; bool setAside; } cases[] = {
        {{1}, 2, false},  // quit
        {{}, 2, false},   // the box closed without a choice
        {{0}, 0, true},   // kept aside, rebuilt
    };
    // clang-format on
    for (const auto& c : cases) {
        // The damaged file is written anew for each case. The case that sets it aside comes last,
        // since the other two expect no such file in the folder.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        AnsweredQuestions questions(c.answers);
        Progress progress;
        EXPECT_EQ(run(progress), c.result);
        ASSERT_EQ(questions.asked.size(), 1);
        EXPECT_EQ(questions.asked.front(), question);
        // The question has already told the user of the damage, so quitting must not add an alert
        // with the same news.
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
        const auto aside = keptAside(file);
        EXPECT_EQ(KeywordsDatabase::isInitialized(), c.setAside);
        if (!c.setAside) {
            EXPECT_TRUE(aside.empty());
            // Without the user's consent the file stays byte for byte as it was.
            EXPECT_EQ(contentOf(file), damaged);
            continue;
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(contentOf(aside.front()), damaged);
        // A new, empty database; the objects are catalogued as they are used.
        Keywords::ObjectMetaDataMap all;
        KeywordsDatabase::instance().database()->loadAllObjects(all);
        EXPECT_TRUE(all.empty());
    }
}

TEST_F(FrameworkInitialisationTest, AKeywordDatabaseDamagedOnlyInAnIndexIsOfferedTheSameChoice)
{
    const std::string file = KeywordsDatabase::databaseFile(folders.cms);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    int indexPage = 0;
    {
        // The inner block closes the database before the file is read as bytes, so that the pages
        // on disk are complete.
        auto db = Keywords::SQLiteObjectDatabase::open(file, true);
        // Two hundred keys of more than 60 characters give the index real content, so wiping its
        // root page loses entries the table still has.
        for (int i = 0; i < 200; ++i)
            db->insertObject(Keywords::ObjectKey({"Ink"}, {"ink " + std::to_string(i) + std::string(60, 'x')}),
                             Keywords::ObjectMetaData());
        auto rows = db->sqliteDatabase().query("SELECT rootpage FROM sqlite_master WHERE type='index'");
        ASSERT_FALSE(rows->isAtEnd());
        indexPage = rows->intValue(0);
    }
    std::string bytes = contentOf(file);
    // SQLite stores the page size in its file header as two bytes at offset 16, high byte first:
    // 0x10 and 0x00 give 256 * 16 + 0 = 4096. The casts keep bytes above 127 from turning
    // negative.
    const std::size_t pageSize =
        256 * std::size_t(static_cast<unsigned char>(bytes[16])) + static_cast<unsigned char>(bytes[17]);
    // SQLite counts pages from 1, so page 3 of 4096 bytes covers offsets 8192 to 12287 and needs a
    // file of at least 12288 bytes.
    ASSERT_LE(std::size_t(indexPage) * pageSize, bytes.size());
    // Just the index's root page is blanked. The header and the table remain, so the file still
    // passes for a database, and the damage has to be found by looking further than the header.
    std::fill_n(bytes.begin() + std::ptrdiff_t((indexPage - 1) * pageSize), pageSize, '\0');
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    AnsweredQuestions questions({0});
    Progress progress;
    // The step is called directly, without the rest of the start-up, which also lets the test
    // choose a short wait for locks.
    EXPECT_EQ(openKeywordsDatabase(folders.cms, &progress, std::chrono::milliseconds(200)), 0);
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked.front().contains(tr("KEEP IT ASIDE AND START WITH A NEW DATABASE")))
        << questions.asked.front().toStdString();
    const auto aside = keptAside(file);
    ASSERT_EQ(aside.size(), 1u);
    // The file is compared with the bytes from before the call, so the check that found the damage
    // must not have changed it.
    EXPECT_EQ(contentOf(aside.front()), bytes);
    // The new database takes the first write.
    EXPECT_TRUE(KeywordsDatabase::isInitialized());
    auto* db = KeywordsDatabase::instance().database();
    EXPECT_NO_THROW(db->insertObject(Keywords::ObjectKey({"Ink"}, {"new"}), Keywords::ObjectMetaData()));
    KeywordsDatabase::shutdown();
}

TEST_F(FrameworkInitialisationTest, AKeywordDatabaseLockedByAnotherProcessIsWaitedForAgainABoundedNumberOfTimes)
{
    const std::string file = KeywordsDatabase::databaseFile(folders.cms);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // A second connection plays the other process: SQLite locks also apply between connections
    // within one process.
    auto holder = std::make_unique<Keywords::SQLiteDatabase>(file, true, false);
    // The first write makes this a real database file, so that the lock is the sole obstacle to
    // opening it.
    ASSERT_EQ(holder->execute("CREATE TABLE Other ( A )"), 0);
    // The icon number here is 2, against 3 for a damaged file, and the choices are retry as 0 and
    // quit as 1.
    const QString question =
        "2|" + tr("INITIALIZATION ERROR") + "|"
        + translateReplacingToQString("THE KEYWORD DATABASE %1 IS IN USE BY ANOTHER PROCESS: %2", {"%1", file},
                                      {"%2", "keyword database file is locked by another process (database is locked)"},
                                      std::string())
        + "|" + tr("RETRY") + "/" + tr("QUIT");
    const std::chrono::milliseconds wait(100);
    {
        // The other process ends its work while the second question is open.
        ASSERT_EQ(holder->execute("BEGIN EXCLUSIVE"), 0);
        // Two attempts fail and ask. The commit comes inside the second question, before its
        // answer is returned, so the third attempt finds the file free.
        AnsweredQuestions questions({0, 0}, [&](int n) {
            if (n == 2)
                EXPECT_EQ(holder->execute("COMMIT"), 0);
        });
        Progress progress;
        EXPECT_EQ(openKeywordsDatabase(folders.cms, &progress, wait), 0);
        EXPECT_EQ(questions.asked, QStringList({question, question}));
        EXPECT_TRUE(KeywordsDatabase::isInitialized());
        // The keyword connection has to be closed here, or it could stand in the way of the next
        // exclusive transaction.
        KeywordsDatabase::shutdown();
    }
    {
        // Always "retry": the start-up gives up after the bound, saying why.
        ASSERT_EQ(holder->execute("BEGIN EXCLUSIVE"), 0);
        // The list must hold at least as many answers as there are retries; past its end the
        // answer is -1, which is no longer "retry".
        AnsweredQuestions questions(std::vector<int>(20, 0));
        Progress progress;
        EXPECT_EQ(openKeywordsDatabase(folders.cms, &progress, wait), 2);
        EXPECT_EQ(questions.asked.size(), kKeywordDatabaseLockRetries);
        // Giving up shows one alert in all, not one for each attempt, and it carries the file name
        // and the reason.
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_EQ(alerts().front(), startupAlert("COULD NOT INITIALIZE KEYWORDS DATABASE") + "\n\n"
                                        + QString::fromStdString(file)
                                        + ": keyword database file is locked by another process (database is locked)");
        EXPECT_FALSE(KeywordsDatabase::isInitialized());
    }
    {
        // "Quit" stops at once.
        AnsweredQuestions questions({1});
        Progress progress;
        EXPECT_EQ(openKeywordsDatabase(folders.cms, &progress, wait), 2);
        EXPECT_EQ(questions.asked.size(), 1);
        // This one alert is left from the block before: quitting adds none, since the user made
        // that choice.
        EXPECT_EQ(alerts().size(), 1);
    }
    ASSERT_EQ(holder->execute("COMMIT"), 0);
}

TEST_F(FrameworkInitialisationTest, FoldersThatCannotBeUsedEndTheSequence)
{
    auto prefs = ColorSettingsPreferences::instance();
    prefs->setCmsFolderPath(folders.cms + "-missing");
    Progress progress;
    // A missing colour-settings folder ends the start-up with 2 and a single alert, before the
    // keyword database is opened.
    EXPECT_EQ(run(progress), 2);
    EXPECT_EQ(alerts().size(), 1);
    EXPECT_FALSE(KeywordsDatabase::isInitialized());

    // Colour settings from a workflow server that refuses the logon.
    prefs->setSource(ColorSettingsControl::WorkflowServer);
    WorkflowServerAccess refusing;
    // A logon result other than 0 counts as a refusal. The 2 is the server's answer and isn't
    // passed on: the start-up itself returns 1.
    refusing.login = [] { return 2; };
    setWorkflowServerAccess(refusing);
    Progress second;
    EXPECT_EQ(run(second), 1);
    // The alert of the first run is still in the list, so the last one is compared.
    EXPECT_EQ(alerts().last(), "2|" + tr("MESSAGE") + "|" + tr("COULD NOT LOGIN TO VANTREL SERVER."));
}

} // namespace
