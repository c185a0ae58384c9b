// The demo's PDF job and the overprint charts' print files, read as the ink
// pages' "Add inks from a PDF file..." reads them, with the demo's ink books.
#include "tests/e2e/E2ESupport.h"

#include "Imported/HueCoreShared/Library.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "demo/DemoJob.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DemoJob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        std::string error;
        ASSERT_TRUE(e2e::buildDemoAfresh(home.path(), true, &error)) << error;
        const std::string cms = (home.path() + "/cms").toStdString();
        const std::string dgc = (home.path() + "/dgc").toStdString();
        m_library = TCMS_Init(cms.c_str(), dgc.c_str(), nullptr, false, false);
        ASSERT_TRUE(m_library);
        ColorLibraryContext::instance().setLibrary(m_library);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void TearDown() override
    {
        releaseColorObjectDatabaseModel();
        ColorLibraryContext::destroyInstance();
        m_library.reset();
    }

    QTemporaryDir home;

private:
    TCMSLibraryPtr m_library;
};

} // namespace

// Two designer colours and a varnish no ink book knows, which comes as an
// unregistered colour ink of the job's own colour; the process inks are no
// spot colours. The charts' print files, DeviceN pages of the demo presses'
// inks, read without an error and name no process ink.
TEST_F(DemoJob, TheJobAndTheChartsPrintFilesGiveTheirSpotInks)
{
    const std::string job = (home.path() + "/jobs/").toStdString() + demoJobFileName();
    ASSERT_EQ(std::system(("qpdf --check '" + job + "' >/dev/null").c_str()), 0);
    std::vector<std::string> found;
    for (const InkModelPtr& ink : inksOfChartFile(job, "designer"))
        found.push_back(ink->bookName() + "/" + ink->inkName() + (ink->tinkHandle() ? "" : " (no colour)"));
    // The page's own colour spaces first, then those of the form on it.
    EXPECT_EQ(found,
              (std::vector<std::string>{"designer/Warm Sand", "<unregistered>/Bare Varnish", "designer/Dusty Rose"}));

    const QString pdfs = home.path() + "/cms/layouts/pdf";
    const QStringList charts = QDir(pdfs).entryList({"*.pdf"}, QDir::Files);
    ASSERT_TRUE(charts.contains("Demo Overprint IO.pdf")) << charts.join(", ").toStdString();
    for (const QString& chart : charts) {
        std::vector<std::string> spots;
        EXPECT_NO_THROW(for (const InkModelPtr& ink
                             : inksOfChartFile((pdfs + "/" + chart).toStdString(), "designer"))
                            spots.push_back(ink->bookName() + "/" + ink->inkName()))
            << chart.toStdString();
        // The press chart's fifth ink is the seven-ink process's orange.
        EXPECT_EQ(spots, chart == "Demo Press Chart.pdf" ? std::vector<std::string>{"process/orange"}
                                                         : std::vector<std::string>{})
            << chart.toStdString();
    }
}
