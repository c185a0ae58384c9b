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

JsonStruct::JsonStruct(const std::string& key, const TCgats& chart, bool extraMagenta)
    : name(key), data(boost::make_shared<TCgats>(chart))
{
    // The front end's own words first; where they lead follows, so that the
    // user can look there.
    const auto fail = [this](const std::string& where) {
        error = true;
        errorText = localizeKey("COULD NOT WRITE JSON TICKET.") + " " + where;
    };
    const std::string folder = applicationTempFolder();
    if (folder.empty()) {
        fail("(no temporary folder for session '" + key + "')");
        return;
    }
    if (!isPlainFileName(key)) {
        fail("(the session '" + key + "' makes no file name)");
        return;
    }
    fileName = folder + "/" + key + ".json";
    if (!chart.IsValid())
        fail("(" + fileName + ": the chart holds no values)");
    else if (CMSDFE_MakeJSONTicket(fileName, chart.GetText(), extraMagenta) != 0)
        fail("(" + fileName + ")");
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
