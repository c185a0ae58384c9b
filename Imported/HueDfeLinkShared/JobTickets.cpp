// Job tickets: the XML file beside a chart in the press's hot folder that
// tells the front end how to print it.
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"
#include "Imported/HueDfeLinkShared/LinkState.h"

#include "Imported/CommonBitsShared/CommonBits.h"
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
// the print world, as sent (a reference of one page of its chart, the sheet
// of that page). A page without a reference prints nothing the instrument
// could find, as a page of pictures would; a reference that does not read
// is said so.
void printHandedOverPage(CMSDFE_Link* link, const std::string& pressId, const CMSDFEConfigSpec& spec,
                         const std::string& page)
{
    std::string error;
    const auto chart = printworld::readChartFile(page, &error);
    if (!chart) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(page).replace_extension(".it8"), ec))
            std::fprintf(stderr, "The press '%s' could not read the chart of '%s': %s\n", pressId.c_str(), page.c_str(),
                         error.c_str());
        return;
    }
    CMSDFE_JoinPrintWorld(link, pressId, spec);
    printworld::World world;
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
        << "  <Configuration inkSet=\"" << spec.inkSet << "\" inkSetNumbering=\"" << TIDB_INKSET_NUMBERING
        << "\" substrate=\"" << CMSDFE_XmlEscaped(spec.substrate) << "\" screening=\""
        << CMSDFE_XmlEscaped(spec.screening) << "\" inkType=\"" << CMSDFE_XmlEscaped(spec.inkType)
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
    printHandedOverPage(link, pressId, spec, targetPath);
    return 0;
}
