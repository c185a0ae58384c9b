// The ticket record of an inline measurement.
#include "WizardParts/InlineMeasurementSession.h"

#include "AppServices/LoggingFolder.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"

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

JsonStruct::JsonStruct(const std::string& key, const TCgats& chart, bool extraMagenta)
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
