// The proof print page's print function against the simulated proof server:
// a chart made by the chart generator is sent with the feedback print, and
// a failing job reaches the page as its error.
#include "Controller/ChartProofPrint.h"

#include "ProofingTestSupport.h"

#include "Controller/VynConnectControl.h"
#include "Models/VynJob.h"
#include "Controller/VynWorkflow.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/VynConnectionModel.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/FeedBackPrintImplementation.h"

#define VYNCHART_CPP_LINKAGE
#include "RirAreviLib/VynChartInterface.h"

#include <QLabel>
#include <QPushButton>

#include <boost/make_shared.hpp>

#include <fstream>
#include <thread>

namespace {

using namespace ProofingTest;

// Prints charts through the whole chain: the fixture starts the simulated server, print() wraps a
// workflow and a list of chart files in a print function, gives it to a feedback print and clicks
// that print's own button. The result is read back from the widget the page supplies: the status
// label carries success, the warning widget carries failure. The server has to run before a test
// asks for its temporary workflow, and the page has to stay alive while its widget is read.
class ChartProofPrintTest : public ProofServerJobTest
{
protected:
    void SetUp() override
    {
        // Names LoggedTest outright, so a set-up defined in ProofServerJobTest would not run here;
        // the server is started by the next line instead.
        LoggedTest::SetUp();
        startServer();
    }

    // Sends the chart files with the feedback print in mode 0 and gives the
    // print widget back.
    FeedBackPrintWidget* print(PrintPage& page, const boost::shared_ptr<VynWorkflow>& workflow,
                               const std::vector<std::string>& files)
    {
        auto feedback = boost::make_shared<FeedBackPrintImplementation>(0);
        feedback->setPrintFunction(
            makeChartProofPrintFunction(workflow, files,
                                        boost::make_shared<ProoferPreferencesModel>(false, 0, false, 1, 0.0)),
            true);
        page.setImplementation(feedback);
        auto* widget = dynamic_cast<FeedBackPrintWidget*>(page.printWidget());
        // The tests read the labels right after this call without running an event loop, so they
        // depend on the job being over when click() returns.
        widget->feedBackWidget()->button()->click();
        return widget;
    }
};

TEST_F(ChartProofPrintTest, AChartSentToTheProoferEndsWithTheSuccessLine)
{
    const std::string reference = (server->root() / "reference.it8").string();
    // The stream is a temporary that closes at the end of this statement, so the reference is
    // completely on disk before createChart reads it.
    std::ofstream(reference) << "CGATS.17\nNUMBER_OF_FIELDS 5\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y "
                                "CMYK_K\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 0\n2 50 20 0 0\n"
                                "END_DATA\n";
    const std::string chart = (charts / "page.tif").string();
    int rows = 0, columns = 0;
    ASSERT_EQ(
        createChart(IdDTP41, chart.c_str(), reference.c_str(), 100, 50, 0, &rows, &columns, nullptr, ColorModeCMYK), 1);
    auto workflow = VynConnectControl::createTemporaryWorkflow(VynConnectionModel::instance(), "Sim Proofer 24",
                                                               DeviceWorkflowSettings());
    ASSERT_TRUE(workflow);
    PrintPage page;
    FeedBackPrintWidget* widget = print(page, workflow, {chart});
    EXPECT_EQ(widget->feedBackWidget()->statusLabel()->text().toStdString(),
              localize("CHART SUCCESSFULLY SENT TO PROOFER.", ""));
    EXPECT_FALSE(widget->warningWidget()->hasWarning());
}

TEST_F(ChartProofPrintTest, AFailedJobOrAMissingWorkflowIsThePagesError)
{
    auto workflow = VynConnectControl::createTemporaryWorkflow(VynConnectionModel::instance(), "Sim Proofer 24",
                                                               DeviceWorkflowSettings());
    ASSERT_TRUE(workflow);
    const std::string chart = (charts / "broken.tif").string();
    // Three bytes of a TIFF header that should have eight: the file exists and starts like a TIFF,
    // but cannot be read as one.
    std::ofstream(chart) << "II*";
    {
        PrintPage page;
        FeedBackPrintWidget* widget = print(page, workflow, {chart, (charts / "missing.tif").string()});
        EXPECT_TRUE(widget->warningWidget()->hasWarning());
        EXPECT_FALSE(widget->warningWidget()->label()->text().isEmpty());
        EXPECT_NE(widget->feedBackWidget()->statusLabel()->text().toStdString(),
                  localize("CHART SUCCESSFULLY SENT TO PROOFER.", ""));
    }
    PrintPage page;
    // The chart is as broken as before, yet the error names the workflow: a null workflow is what
    // the page reports.
    FeedBackPrintWidget* widget = print(page, nullptr, {chart});
    EXPECT_EQ(widget->warningWidget()->label()->text().toStdString(),
              localize("COULD NOT CREATE WORKFLOW FOR PROOFER", ""));
}

} // namespace
