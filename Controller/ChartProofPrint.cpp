// Proof printing of chart pages through a temporary workflow.
#include "Controller/ChartProofPrint.h"

#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Controller/VynWorkflow.h"

#include <stdexcept>

PrintFunction makeChartProofPrintFunction(boost::shared_ptr<VynWorkflow> workflow, std::vector<std::string> chartFiles,
                                          boost::shared_ptr<ProoferPreferencesModel> preferences)
{
    return [workflow, chartFiles, preferences](Progress* progress, std::string&) {
        if (!workflow)
            throw std::runtime_error(localize("COULD NOT CREATE WORKFLOW FOR PROOFER", std::string()));
        std::string error;
        Progress root;
        Progress* parent = progress ? progress : &root;
        if (VynWorkflow::printChartJobs(workflow, chartFiles, preferences, &error, parent, nullptr))
            return;
        // A cancel is no failure: the page reports it as such.
        if (parent->isCancelled())
            return;
        throw std::runtime_error(error.empty() ? localize("ERROR PRINTING CHART", std::string()) : error);
    };
}
