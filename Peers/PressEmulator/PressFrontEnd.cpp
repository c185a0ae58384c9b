/*
 * Turns files dropped into the presses' ticket folders into a list of tickets and answers them
 * through the colour library. The constructor opens the library and then the link, on which the
 * other work depends. Each scan collects the folders, sorts out new or changed files and gives
 * them to onTicketFile, which adds, replaces or removes entries in m_tickets. An answer works out
 * the reply path, for a measurement first prints and measures the chart in the print world, then
 * sends the reply and removes the ticket with its files. Nothing here takes a lock, so calls on
 * one object must not overlap.
 */
#include "Peers/PressEmulator/PressFrontEnd.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <QByteArray>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pressemulator {

namespace {

// An unset variable and an empty one both give an empty string, so callers need only one test.
std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The result starts at the last dot and includes it: "job7.terminate.xml" gives ".xml", and a name
// without a dot gives an empty string. Case is kept, so ".XML" does not equal ".xml".
std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// symlink_status does not follow links, so a link is refused even when it leads to a regular file.
bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec)) && !ec;
}

void removeFile(const std::string& path)
{
    // fs::remove returns false without an error when the file is already gone, so only a real
    // failure is reported.
    std::error_code ec;
    if (!path.empty() && !fs::remove(path, ec) && ec)
        std::cerr << "PressEmulator: could not remove " << path << " (" << ec.message() << ")\n";
}

// A hot folder the front end names by a file URL, as a local path; empty
// for any other address.
std::string localFolderOf(const std::string& url)
{
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || !address.isLocalFile())
        return std::string();
    return address.toLocalFile().toStdString();
}

} // namespace

std::string colourSettingsFromEnvironment()
{
    const std::string local = environmentValue("ZQ_DATA_CMS_V010");
    return local.empty() ? environmentValue("ZQ_COLOR_SETTINGS") : local;
}

std::string curveFolderFromEnvironment() { return environmentValue("ZQ_DATA_DGC_V010"); }

PressFrontEnd::PressFrontEnd(const std::string& colourSettings, const std::string& curveFolder)
{
    // Every early exit of this constructor leaves m_link null and a reason in m_openError, and
    // that is what isOpen and openError report.
    if (colourSettings.empty()) {
        m_openError = "No colour-settings folder: neither ZQ_DATA_CMS_V010 nor ZQ_COLOR_SETTINGS names one";
        return;
    }
    std::error_code ec;
    const std::string folder = fs::absolute(colourSettings, ec).string();
    m_library = TCMS_Init(folder.c_str(), curveFolder.c_str(), nullptr, false, false);
    if (!m_library) {
        m_openError = "The colour settings could not be opened: " + folder + " (" + error_get() + ")";
        return;
    }
    m_link = CMSDFE_Init(m_library, 0);
    if (!m_link)
        m_openError = "The press front end of the colour settings could not be opened: " + folder;
}

// The body runs before the members are destroyed, so the link is ended while m_library still holds
// the library it was opened on.
PressFrontEnd::~PressFrontEnd() { CMSDFE_End(m_link); }

std::vector<std::string> PressFrontEnd::ticketFolders()
{
    std::vector<std::string> folders;
    std::vector<std::string> presses;
    if (!m_link || CMSDFE_GetListOfPresses(m_link, &presses) != 0)
        return folders;
    for (const std::string& press : presses) {
        CMSDFEPressInfo info;
        // A press that cannot be read or has no hot folder is passed over without a message; the
        // others are still looked at.
        if (CMSDFE_GetPressInfo(m_link, press, &info) != 0 || info.hotFolderUrl.empty())
            continue;
        const std::string hot = localFolderOf(info.hotFolderUrl);
        if (hot.empty()) {
            // The key joins press and address, so the message comes once for each pair and again
            // if the press is given another unusable address.
            if (!m_reported.insert(press + '\n' + info.hotFolderUrl).second)
                continue;
            std::cerr << "PressEmulator: the hot folder of press " << press
                      << " is no local folder: " << info.hotFolderUrl << '\n';
            continue;
        }
        // Tickets of inline measurement jobs lie in the "json" folder of
        // the hot folder.
        const std::string folder = (fs::path(hot) / "json").string();
        std::error_code ec;
        // create_directory makes only the last level. A missing "json" is made, but a missing hot
        // folder is not, and the press is then skipped.
        if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec)) {
            std::cerr << "PressEmulator: no ticket folder " << folder << " (" << ec.message() << ")\n";
            continue;
        }
        // Two presses may share a hot folder; listing it twice would have its files handled twice
        // in one look.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::string PressFrontEnd::replyRoot() const
{
    if (!m_library)
        return std::string();
    char buffer[256] = {0};
    static const char illegal[] = "$% ./\\*[]@?:|#<>\";";
    // A nonzero result or an empty buffer both count as no path, and the caller gets an empty
    // string.
    if (TCMS_GetPath(m_library, buffer, int(sizeof buffer), "dfe", "", "", "w", false, illegal) != 0 || !buffer[0])
        return std::string();
    const std::string root = (fs::path(buffer) / "hotfolder").string();
    std::error_code ec;
    if (fs::is_directory(root, ec) || fs::create_directory(root, ec))
        return root;
    return std::string();
}

std::string PressFrontEnd::replyFilePath(const std::string& jsonPath) const
{
    const std::string root = replyRoot();
    if (root.empty() || jsonPath.empty())
        return std::string();
    const fs::path folder = fs::path(root) / "JSON";
    std::error_code ec;
    if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec))
        return std::string();
    // Only the file name of the chart is kept: "/hot/json/job7.json" is answered in
    // "JSON/job7.json" below the reply root.
    return (folder / fs::path(jsonPath).filename()).string();
}

bool PressFrontEnd::scan()
{
    bool changed = false;
    // Only a listed ticket's stamp is kept: any other file (a ticket whose
    // chart has not come yet, a chart, an order) is looked at again next
    // time, so that what it waits for is seen when it comes.
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> now;
    // A termination order sorts before its ticket ("<job>.terminate.xml",
    // "<job>.xml"): the orders of a look are handled after its tickets, so
    // that an order seen with its ticket finds it listed.
    std::vector<std::pair<std::string, std::string>> orders;
    for (const std::string& folder : ticketFolders()) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error-code forms keep an unreadable folder from throwing: its loop ends and the next
        // folder follows. The entry test follows links, so a link to a file gets as far as
        // onTicketFile, which refuses it.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec))
                names.push_back(it->path().filename().string());
        // Directory order is unspecified; sorting makes new tickets of a folder join the list in
        // name order.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = (fs::path(folder) / name).string();
            std::error_code statError;
            const auto size = fs::file_size(path, statError);
            const auto time = fs::last_write_time(path, statError);
            // A file still being written, or one that cannot be taken away,
            // waits for a later look.
            if (statError || ::access(path.c_str(), W_OK) != 0)
                continue;
            // Size and time together stand for the content, so a file rewritten with another size
            // or time is read again.
            const std::pair<std::uintmax_t, std::int64_t> stamp{size, time.time_since_epoch().count()};
            const auto seen = m_seen.find(path);
            if (seen != m_seen.end() && seen->second == stamp) {
                // The stamp must be carried over, since m_seen is replaced at the end. m_seen also
                // keeps the stamp of a ticket just answered, so one whose file could not be
                // deleted is not listed again while it stays unchanged.
                now[path] = stamp;
                continue;
            }
            // The link test comes before the parse, so a link is not opened here as an order.
            if (extensionOf(name) == ".xml" && isRegularFile(path)
                && !CMSDFE_GetIsTerminationOrderFromXML(path).empty()) {
                orders.emplace_back(folder, name);
                continue;
            }
            // The call stands left of ||, because the other way round it would be skipped once
            // changed is true.
            changed = onTicketFile(folder, name) || changed;
            if (listedAt(path) != m_tickets.size())
                now[path] = stamp;
        }
    }
    for (const auto& [folder, name] : orders)
        changed = onTicketFile(folder, name) || changed;
    // Replacing the whole map forgets files that have gone or are no longer listed.
    m_seen = std::move(now);
    return changed;
}

bool PressFrontEnd::onTicketFile(const std::string& folder, const std::string& file)
{
    // Exactly ".xml": the front end takes no other spelling for a ticket.
    if (extensionOf(file) != ".xml")
        return false;
    const std::string ticket = (fs::path(folder) / file).string();
    // Only a file of the folder itself is a ticket dropped there: a link may
    // lead anywhere, out of the folder included. It is told once.
    if (!isRegularFile(ticket)) {
        // insert tells whether the path is new, which limits the message to one. The erase below
        // forgets it once a real file has that name, so a later link there is reported again.
        if (m_leftAlone.insert(ticket).second)
            std::cerr << "PressEmulator: " << ticket << " is no file of its folder (a link?); it is left alone\n";
        return false;
    }
    m_leftAlone.erase(ticket);
    // A nonempty result is the job id that the order ends; an empty one means the file is treated
    // as a measurement ticket.
    const std::string terminated = CMSDFE_GetIsTerminationOrderFromXML(ticket);
    if (!terminated.empty()) {
        bool changed = false;
        for (std::size_t i = 0; i < m_tickets.size(); ++i) {
            // The job id is read from each ticket's file at this moment, not stored in the entry.
            // The loop stops at the first match, so erasing inside it is harmless to the index.
            if (CMSDFE_GetJobIdFromXML(m_tickets[i].ticketPath) == terminated) {
                removeTicket(i);
                changed = true;
                break;
            }
        }
        // The order is used up even when no listed ticket matched.
        removeFile(ticket);
        return changed;
    }
    // A ticket is listed once, by its path: one written again (in place or
    // renamed over) is the same job, listed as it now reads, or taken off
    // the list until the chart it now names is there.
    const std::size_t at = listedAt(ticket);
    const std::string json = CMSDFE_GetDestinationFilePathFromXML(ticket);
    // The chart must be a regular file ending in ".json". If it is not, a listed ticket loses its
    // entry but its files stay, so it can be listed again when the chart arrives.
    if (json.empty() || extensionOf(json) != ".json" || !isRegularFile(json)) {
        if (at == m_tickets.size())
            return false;
        m_tickets.erase(m_tickets.begin() + std::ptrdiff_t(at));
        return true;
    }
    Ticket listed;
    listed.jsonPath = json;
    listed.ticketPath = ticket;
    listed.inkSet = CMSDFE_GetInkSetFromXML(ticket);
    listed.press = CMSDFE_GetPressFromXML(ticket);
    if (at == m_tickets.size()) {
        m_tickets.push_back(listed);
        return true;
    }
    Ticket& before = m_tickets[at];
    // Reporting no change spares the window a redraw, which would move the selection to the first
    // row.
    if (before.jsonPath == listed.jsonPath && before.inkSet == listed.inkSet && before.press == listed.press)
        return false;
    // Overwriting in place keeps the positions of the other tickets, which callers use as indexes.
    before = listed;
    return true;
}

std::size_t PressFrontEnd::listedAt(const std::string& ticketPath) const
{
    for (std::size_t i = 0; i < m_tickets.size(); ++i)
        if (m_tickets[i].ticketPath == ticketPath)
            return i;
    return m_tickets.size();
}

void PressFrontEnd::removeTicket(std::size_t index)
{
    // The chart goes before the ticket: a ticket left behind without its chart is not listed by
    // onTicketFile. The entry is erased even if a file could not be removed.
    removeFile(m_tickets[index].jsonPath);
    removeFile(m_tickets[index].ticketPath);
    m_tickets.erase(m_tickets.begin() + std::ptrdiff_t(index));
}

bool PressFrontEnd::answer(std::size_t index, Answer kind)
{
    if (index >= m_tickets.size())
        return false;
    // A copy, so the ticket's data does not depend on the list while the reply is made.
    const Ticket ticket = m_tickets[index];
    const std::string reply = replyFilePath(ticket.jsonPath);
    const std::string root = replyRoot();
    if (reply.empty() || root.empty()) {
        std::cerr << "PressEmulator: no reply folder in the colour settings\n";
        return false;
    }
    bool done = false;
    // An exception counts as a failed answer, so the ticket stays and can be answered again.
    try {
        // Measure has to produce readings first. The other two send no measurements: Cancel sets
        // the flag and leaves the error text empty, Error does the reverse.
        if (kind == Measure)
            done = simulateMeasurements(ticket, reply, root);
        else
            done = CMSDFE_SimulateSPM(m_link, ticket.jsonPath, root, reply, std::string(), kind == Cancel,
                                      kind == Error ? "GENERAL ERROR" : std::string());
    } catch (const std::exception& e) {
        std::cerr << "PressEmulator: " << e.what() << '\n';
        done = false;
    }
    if (!done)
        return false;
    removeTicket(index);
    return true;
}

bool PressFrontEnd::simulateMeasurements(const Ticket& ticket, const std::string& reply, const std::string& root)
{
    std::string chart;
    if (!CMSDFE_ReadJSONTicket(ticket.jsonPath, &chart, nullptr)) {
        std::cerr << "PressEmulator: no chart in " << ticket.jsonPath << '\n';
        return false;
    }
    const std::string measurements = measuredChart(ticket, chart);
    // Empty measurements mean that measuredChart failed and has reported why; && then keeps any
    // reply from being sent.
    return !measurements.empty()
           && CMSDFE_SimulateSPM(m_link, ticket.jsonPath, root, reply, measurements, false, std::string());
}

// The press prints the chart in the print world, in its configuration of
// the ticket's ink set, and the simulated instrument reads that sheet.
std::string PressFrontEnd::measuredChart(const Ticket& ticket, const std::string& cgats)
{
    std::string error;
    std::optional<printworld::ChartTable> chart = printworld::readChart(cgats, ticket.jsonPath, &error);
    if (!chart || chart->samples.empty()) {
        std::cerr << "PressEmulator: " << (error.empty() ? "an empty chart" : error) << '\n';
        return std::string();
    }
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(ticket.inkSet);
    // Each row needs one value per ink: with a four-ink set, a row of five values refuses the
    // whole chart.
    for (const auto& values : chart->values)
        if (inks.empty() || values.size() != inks.size()) {
            std::cerr << "PressEmulator: the chart of " << ticket.jsonPath << " does not have the " << inks.size()
                      << " channels of ink set " << ticket.inkSet << '\n';
            return std::string();
        }
    // The names come from the ink set, not the chart, and are matched by position: the first
    // column gets the first ink.
    chart->inks.clear();
    for (const TCMS::InkInfo& ink : inks)
        chart->inks.push_back(ink.inkName);

    CMSDFEConfigSpec spec;
    spec.inkSet = ticket.inkSet;
    std::string device = ticket.press;
    if (device.empty()) {
        const char* letters = TIDB_GetInkAbbreviationsInInkSet(ticket.inkSet);
        // A ticket without a press gets a made-up device name. For ink set 12 without
        // abbreviations it is "press of ink set 12".
        device = "press of ink set " + (letters && *letters ? std::string(letters) : std::to_string(ticket.inkSet));
    } else {
        // The press's configuration of that ink set, the current one first.
        std::vector<int> configurations = CMSDFE_GetListOfCMSIDs(m_link, device);
        const auto current =
            std::find(configurations.begin(), configurations.end(), CMSDFE_GetCurrentCMSID(m_link, device));
        // Moves the current id to the front and keeps the order of the rest: 3, 5, 8 with 8
        // current becomes 8, 3, 5.
        if (current != configurations.end())
            std::rotate(configurations.begin(), current, current + 1);
        // The first configuration with the ticket's ink set wins. If none has it, spec keeps its
        // defaults with only the ink set filled in.
        for (int id : configurations)
            if (const CMSDFEConfigSpec own = CMSDFE_GetConfigSpec(m_link, device, id); own.inkSet == ticket.inkSet) {
                spec = own;
                break;
            }
    }
    if (!CMSDFE_JoinPrintWorld(m_link, device, spec)) {
        std::cerr << "PressEmulator: press " << device << " cannot print ink set " << ticket.inkSet << '\n';
        return std::string();
    }
    // For press "P1" and "/hot/json/job7.json" the id is "inline P1 job7".
    chart->id = "inline " + device + " " + fs::path(ticket.jsonPath).stem().string();
    printworld::World world;
    const std::optional<printworld::PrintedSheet> printed = printworld::printChart(world, device, *chart, &error);
    if (!printed) {
        std::cerr << "PressEmulator: " << error << '\n';
        return std::string();
    }
    std::ostringstream text;
    text.precision(10);
    // The four format names must match the order of the columns written below, and the set count
    // equals the rows because both come from chart->samples.
    text << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tLAB_L\tLAB_A\tLAB_B\nEND_DATA_FORMAT\n"
         << "NUMBER_OF_SETS " << chart->samples.size() << "\nBEGIN_DATA\n";
    for (const std::string& sample : chart->samples) {
        const printworld::Lab lab = world.measure(*printed, sample);
        text << sample << '\t' << lab.L << '\t' << lab.a << '\t' << lab.b << '\n';
    }
    text << "END_DATA\n";
    return text.str();
}

} // namespace pressemulator
