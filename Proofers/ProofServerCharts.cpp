#include "Proofers/ProofServerCharts.h"

#include "WizardParts/ChartInstance.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/VynConnectControl.h"
#include "Controller/VynWorkflow.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

void info(const std::string& line) { FaultJournal::ErrorLogger::instance().writeInfo(line); }

std::string serverOf(const ProoferModel& proofer)
{
    return proofer.connectionModel() ? proofer.connectionModel()->serverName() : std::string();
}

// The chart's pages, its reference file and the page previews the writer
// left beside them.
void removeWrittenChart(const std::vector<std::string>& files, const std::string& folder, const std::string& fileName)
{
    for (const auto& file : files)
        removePath(file);
    const std::string base = encodeIllegalFileNameCharacters(fileName);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec))
        if (entry.is_regular_file() && !entry.is_symlink()
            && entry.path().filename().string().compare(0, base.size(), base) == 0)
            removePath(entry.path().string());
}

} // namespace

boost::shared_ptr<VynWorkflow> makeProoferTemporaryWorkflow(const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer || !VynConnectControl::instance())
        return nullptr;
    DeviceWorkflowSettings settings;
    settings.noise = 0;
    settings.missingDots = 0;
    settings.firstPrintableDot = 0;
    settings.speedFactor = 1;
    settings.bidirectional = false;
    VynConnectControl::deviceWorkflowSettings(proofer->connectionModel(), proofer->prooferName(), &settings);
    return VynConnectControl::makeTemporaryWorkflow(proofer->connectionModel(), proofer->prooferName(), settings);
}

bool sendChartToProofServer(ChartInstance& chart, const ProoferModel& proofer, const std::string& folder,
                            const std::string& fileName, const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                            const boost::shared_ptr<VynWorkflow>& workflow, Progress* progress)
{
    // Without a workflow nothing is written: the folder gets no chart that
    // no job will take.
    if (!workflow && !progress->isCancelled())
        throw std::runtime_error(VynWorkflow::noWorkflowText(serverOf(proofer)));
    progress->setText(localize("GENERATING PDF FILES...", std::string()));
    progress->setValue(20);
    info("Saving chart as pdf...");
    chart.setWriteOption(proofer.whitePrintingMode() == 0 && preferences && preferences->underprint());
    std::string error;
    const std::vector<std::string> files = chart.write(folder, fileName, &error);
    if (files.empty())
        throw std::runtime_error(error);
    if (progress->isCancelled()) {
        removeWrittenChart(files, folder, fileName);
        return false;
    }
    if (!workflow) {
        removeWrittenChart(files, folder, fileName);
        throw std::runtime_error(VynWorkflow::noWorkflowText(serverOf(proofer)));
    }
    progress->setText(localize("SENDING JOB TO PROOF SERVER...", std::string()));
    progress->setValue(40);
    info("Sending Job to Proof Server...");
    Progress jobs(progress, progress->value(), 100, true);
    std::string jobError;
    const bool sent = VynWorkflow::printChartJobs(
        workflow, files, VynWorkflow::preferencesForMeasuredChart(preferences), &jobError, &jobs, nullptr);
    progress->setValue(100);
    if (!sent) {
        // A chart no job printed would stay in the folder, and the next
        // print of the same second could not write its own.
        removeWrittenChart(files, folder, fileName);
        throw std::runtime_error(jobError.empty() ? VynWorkflow::failureText(serverOf(proofer), "ERROR PRINTING CHART")
                                                  : jobError);
    }
    return true;
}
