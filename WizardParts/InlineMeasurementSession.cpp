// The ticket record of an inline measurement.
#include "WizardParts/InlineMeasurementSession.h"

#include "AppServices/LoggingFolder.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <boost/make_shared.hpp>

InlineMeasurementSessionControl::~InlineMeasurementSessionControl() = default;

namespace {

// Keys come from the session; anything that could leave the temporary
// folder makes no file name.
bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos;
}

} // namespace

JsonStruct::JsonStruct(const std::string& key, const TCgats& chart, bool extraMagenta) : name(key)
{
    const std::string folder = applicationTempFolder();
    if (folder.empty() || !isPlainFileName(key)) {
        error = true;
        errorText = "No ticket file for session '" + key + "'";
        return;
    }
    fileName = folder + "/" + key + ".json";
    if (!chart.IsValid() || CMSDFE_MakeJSONTicket(fileName, chart.GetText(), extraMagenta) != 0) {
        error = true;
        errorText = "Could not write the ticket " + fileName;
    }
}

JsonStruct::JsonStruct(int replyKind, const std::string& jobId, const std::string& text, const std::string& replyPath)
    : name(jobId), fileName(replyPath)
{
    switch (replyKind) {
    case CMSDFEConnect::ReplyMeasurements: {
        std::string cgats;
        if (CMSDFE_ReadJSON(text, &cgats)) {
            auto chart = boost::make_shared<TCgats>(TCgats::FromText(cgats));
            if (chart->IsValid())
                data = chart;
        }
        break;
    }
    case CMSDFEConnect::ReplyCancelled: cancelled = true; break;
    case CMSDFEConnect::ReplyError:
        error = true;
        errorText = localize(text, std::string());
        break;
    default: break;
    }
}
