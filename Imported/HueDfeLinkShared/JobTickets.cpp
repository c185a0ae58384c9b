// Job tickets: the XML file beside a chart in the press's hot folder that
// tells the front end how to print it.
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueDfeLinkShared/FrontEndState.h"
#include "Imported/HueDfeLinkShared/LinkState.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkBooks.h"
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

// A press the print world has not seen yet prints as the front end knows
// it: the configuration's profile where the colour settings hold it, and the
// solids of the ink set's inks, rather than the usual process inks.
void introducePress(printworld::World& world, CMSDFE_Link* link, const std::string& pressId,
                    const CMSDFEConfigSpec& spec)
{
    if (world.hasDevice(pressId) || !link || !link->library)
        return;
    // The library's own kind of pointer, keeping the link's alive.
    const TCMSLibraryPtr library(link->library.get(), [keep = link->library](TCMSLibrary*) mutable { keep.reset(); });
    printworld::DeviceSpec device = world.device(pressId); // its seeded drift
    bool known = false;
    if (link->frontEnd)
        for (const CMSDFE_FrontEndConfiguration& c : link->frontEnd->configurations)
            if (c.pressId == pressId && c.spec.inkSet == spec.inkSet && c.spec.substrate == spec.substrate
                && !c.profile.empty()) {
                const std::string file = TCMSDB_ProcGetFilePath(library, c.profile.c_str());
                std::error_code ec;
                if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
                    device.profile = file;
                    known = true;
                }
                break;
            }
    std::vector<std::string> inks;
    std::vector<printworld::Lab> solids;
    for (const TCMS::InkInfo& ink : TIDB_GetInksInInkSet(spec.inkSet)) {
        TInk* handle = TIDB_GetInk(library, ink.bookName.c_str(), ink.inkName.c_str());
        double lab[3] = {0, 0, 0};
        int count = 3;
        const bool read =
            handle && TInk_GetValue(handle, "lab", lab, &count, 0, nullptr, 0, 0, 0, 0.0, nullptr, 0) == 0;
        TInk_Kill(handle);
        if (!read) {
            inks.clear();
            break;
        }
        inks.push_back(ink.bookName + "/" + ink.inkName);
        solids.push_back(printworld::Lab{lab[0], lab[1], lab[2]});
    }
    if (!inks.empty()) {
        device.inks = inks;
        device.solids = solids;
        known = true;
    }
    std::string error;
    if (known && !world.setDevice(device, &error))
        std::fprintf(stderr, "The press '%s' could not join the print world: %s\n", pressId.c_str(), error.c_str());
}

// The simulated press prints a page once its ticket is there: the device
// values of the chart reference beside the page reach the press's sheet in
// the print world, as sent. A page without a reference prints nothing the
// instrument could find, as a page of pictures would.
void printHandedOverPage(CMSDFE_Link* link, const std::string& pressId, const CMSDFEConfigSpec& spec,
                         const std::string& page)
{
    std::string error;
    const auto chart = printworld::readChartFile(page, &error);
    if (!chart)
        return;
    printworld::World world;
    introducePress(world, link, pressId, spec);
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
    printHandedOverPage(link, pressId, spec, targetPath);
    return 0;
}
