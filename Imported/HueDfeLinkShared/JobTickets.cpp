// Job tickets: the XML file beside a chart in the press's hot folder that
// tells the front end how to print it.
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/PrintWorld/ChartSheets.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

std::string CMSDFE_XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Control characters have no place in a ticket.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? ' ' : c;
        }
    }
    return out;
}

namespace {

// True when path lies inside folder (both made absolute and normal).
bool isInside(const std::string& path, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec || f.empty())
        return false;
    auto fi = f.begin(), pi = p.begin();
    for (; fi != f.end() && !fi->empty(); ++fi, ++pi)
        if (pi == p.end() || *pi != *fi)
            return false;
    return pi != p.end();
}

// The simulated press prints a page once its ticket is there: the device
// values of the chart reference beside the page reach the press's sheet in
// the print world, as sent. A page without a reference prints nothing the
// instrument could find, as a page of pictures would.
// A press the world has not seen yet prints with the inks the front end
// knows it has: the solids of its configuration's ink set, in channel order,
// rather than the usual process inks (an orange would print as a grey).
void introducePress(printworld::World& world, const std::string& pressId, int inkSet)
{
    if (world.hasDevice(pressId))
        return;
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(inkSet);
    if (inks.empty())
        return;
    printworld::DeviceSpec device = world.device(pressId);
    device.inks.clear();
    device.solids.clear();
    for (const TCMS::InkInfo& ink : inks) {
        TInk* solid = TIDB_GetInk(ink.bookName.c_str(), ink.inkName.c_str());
        if (!solid)
            return; // an ink without a solid: the world's usual inks stay
        device.inks.push_back(ink.inkName);
        device.solids.push_back(printworld::Lab{solid->lab[0], solid->lab[1], solid->lab[2]});
        TInk_Kill(solid);
    }
    std::string error;
    if (!world.setDevice(device, &error))
        std::fprintf(stderr, "The press '%s' could not be set up: %s\n", pressId.c_str(), error.c_str());
}

void printHandedOverPage(const std::string& pressId, int inkSet, const std::string& page)
{
    std::string error;
    const auto chart = printworld::readChartFile(page, &error);
    if (!chart)
        return;
    printworld::World world;
    introducePress(world, pressId, inkSet);
    if (!printworld::printChart(world, pressId, *chart, &error))
        std::fprintf(stderr, "The press '%s' could not print '%s': %s\n", pressId.c_str(), page.c_str(), error.c_str());
}

int fail(const std::string& text)
{
    error_set(("CMSDFE_WriteXML: " + text).c_str());
    return -1;
}

} // namespace

int CMSDFE_WriteXML(CMSDFE_Link* link, const std::string& pressId, const std::string& baseName,
                    const std::string& jobName, const std::string& targetPath,
                    const CMSDFEConnect::PrintingPreferences& preferences, const CMSDFEConfigSpec& spec,
                    double chartSize, const CMSDFEConnect::StepAndRepeatSettings& stepAndRepeat,
                    const std::string& hotFolder, const CMSDFEConnect::InlineSettings& inlineSettings,
                    const std::string& inkLimitName)
{
    const CMSDFE_FrontEndPress* press = CMSDFE_FrontEndPressOf(link, pressId);
    if (!press)
        return fail("unknown press '" + pressId + "'");
    if (baseName.empty() || baseName == "." || baseName == ".." || baseName.find('/') != std::string::npos)
        return fail("no plain ticket name: '" + baseName + "'");
    if (!isInside(targetPath, hotFolder))
        return fail("chart '" + targetPath + "' is not in the hot folder");
    const std::string folder = std::filesystem::path(targetPath).parent_path().string();
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<JobTicket press=\"" << CMSDFE_XmlEscaped(pressId) << "\">\n"
        << "  <Job name=\"" << CMSDFE_XmlEscaped(jobName) << "\" file=\""
        << CMSDFE_XmlEscaped(std::filesystem::path(targetPath).filename().string()) << "\" chartSize=\"" << chartSize
        << "\"/>\n"
        << "  <Configuration inkSet=\"" << spec.inkSet << "\" substrate=\"" << CMSDFE_XmlEscaped(spec.substrate)
        << "\" screening=\"" << CMSDFE_XmlEscaped(spec.screening) << "\" inkType=\"" << CMSDFE_XmlEscaped(spec.inkType)
        << "\" inkLimitation=\"" << CMSDFE_XmlEscaped(inkLimitName) << "\"/>\n"
        << "  <PrintingPreferences magentaOne=\"" << preferences.magentaOne << "\" whiteUnderprint=\""
        << preferences.whiteUnderprint << "\" mirror=\"" << preferences.mirror << "\" rotation=\""
        << preferences.rotation << "\"/>\n"
        << "  <StepAndRepeat enabled=\"" << stepAndRepeat.enabled << "\" first=\"" << stepAndRepeat.first
        << "\" second=\"" << stepAndRepeat.second << "\" last=\"" << stepAndRepeat.last << "\"/>\n";
    if (inlineSettings.present)
        xml << "  <InlineMeasurement first=\"" << inlineSettings.first << "\" second=\"" << inlineSettings.second
            << "\" third=\"" << inlineSettings.third << "\"/>\n";
    xml << "</JobTicket>\n";
    if (!huecore::writeFileAtomically(folder + "/" + baseName + ".xml", xml.str()))
        return fail("cannot write the ticket of '" + baseName + "'");
    printHandedOverPage(pressId, spec.inkSet, targetPath);
    return 0;
}
