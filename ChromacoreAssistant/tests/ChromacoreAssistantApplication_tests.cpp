#include "AppServices/LoggingFolder.h"
#include "AppServices/Progress.h"
#include "ChromacoreAssistant/ChromacoreAssistantApplication.h"
#include "Controller/SpectroControl.h"
#include "Controller/TranslatedTexts.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Preferences/SpectroPreferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Recorded
{
    std::vector<std::string> infos, errors;
};

class Recorder : public FaultJournal::ErrorLogger
{
public:
    explicit Recorder(Recorded& r) : m_r(r) {}
    void writeInfo(const std::string& m) override { m_r.infos.push_back(m); }
    void writeError(const std::string& m) override { m_r.errors.push_back(m); }

private:
    Recorded& m_r;
};

class AssistantInitialisationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FaultJournal::ErrorLogger::install(new Recorder(log));
        Application::setAlertPresenter(
            [this](Application::AlertIcon, const QString& t, const QString& m) { alerts << t + "|" + m; });
    }
    void TearDown() override
    {
        Application::setAlertPresenter({});
        SpectroControl::destroy();
        Measure::finalize();
        FaultJournal::ErrorLogger::install(nullptr);
        LoggingFolderSetting::reset();
    }
    int run(Progress& progress)
    {
        return static_cast<ChromacoreAssistantApplication*>(Application::instance())->initialize(&progress);
    }
    QTemporaryDir dir;
    Recorded log;
    QStringList alerts;
};

TEST_F(AssistantInitialisationTest, PreparesTheReportFolderAndReachesFullProgress)
{
    setLoggingFolder(dir.path().toStdString());
    Progress progress;
    std::vector<std::string> texts;
    boost::signals2::scoped_connection c = progress.connectTextSet([&](const std::string& t) { texts.push_back(t); });
    EXPECT_EQ(run(progress), 0);
    EXPECT_DOUBLE_EQ(progress.value(), 100.0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path().toStdString() + "/checkandrecalibrate"));
    // No text announces a step that this build does not run.
    EXPECT_EQ(texts, std::vector<std::string>{translateToQString("INITIALIZING...").toStdString()});
    EXPECT_TRUE(alerts.isEmpty());

    Progress again; // a second run uses the existing folder
    EXPECT_EQ(run(again), 0);
}

TEST_F(AssistantInitialisationTest, AReportFolderThatCannotBeMadeFailsWithFour)
{
    // A plain file where the folder should be: no one can make folders in it.
    const std::string blocked = dir.path().toStdString() + "/blocked";
    {
        std::ofstream(blocked) << "x";
    }
    setLoggingFolder(blocked);
    Progress progress;
    EXPECT_EQ(run(progress), 4);
    EXPECT_LT(progress.value(), 100.0);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0],
              translateToQString("INITIALIZATION ERROR") + "|" + translateToQString("COULD NOT INITIALIZE LOGGING"));
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(),
              "Could not create logging folder for Check and Recalibrate: " + blocked + "/checkandrecalibrate\n");
}

TEST_F(AssistantInitialisationTest, StartsTheInstrumentControlUntilTheServicesShutDown)
{
    setLoggingFolder(dir.path().toStdString());
    SpectroPreferences::instance()->setUseDummySpectro(true);
    SpectroPreferences::instance()->setPreferredSpectro(0);
    Progress progress;
    ASSERT_EQ(run(progress), 0);
    ASSERT_NE(SpectroControl::instance(), nullptr);
    // The control brought the meter in line: a simulated table instrument.
    EXPECT_EQ(Measure::Meter::instance()->getDummy(), Measure::Meter::Table);

    // The unfinished-task records are read at start and dropped at shutdown.
    EXPECT_NE(incompleteWorkModel(), nullptr);
    Application::shutdownServices();
    EXPECT_EQ(SpectroControl::instance(), nullptr);
    EXPECT_EQ(incompleteWorkModel(), nullptr);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_EQ(log.errors.back(), "SpectroControl::instance(), not initialized\n");
}

TEST_F(AssistantInitialisationTest, CurveLibraryMessagesGoToTheRightStream)
{
    curveLibraryLogCallback(0, "curve info");
    curveLibraryLogCallback(2, "curve error");
    curveLibraryLogCallback(7, "odd type");
    curveLibraryLogCallback(1, nullptr);
    EXPECT_EQ(log.infos, std::vector<std::string>{"curve info\n"});
    EXPECT_EQ(log.errors,
              (std::vector<std::string>{"curve error\n", "unrecognised CCurve message type\n", "odd type\n"}));
}

} // namespace
