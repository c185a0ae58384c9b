// The front end of the digital presses as the press emulator plays it: it
// watches the ticket folders of the presses that the colour settings' front
// end knows, keeps the measurement tickets that inline measurement sessions
// drop there, and answers one with the measurements of the simulated
// instrument, a cancellation or an error, as a front end with an inline
// spectrophotometer would.
#pragma once

#include "Imported/HueCoreShared/Library.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct CMSDFE_Link;

namespace pressemulator {

// The colour-settings folder the program is started on: the environment
// variable of the program's local colour settings (ZQ_DATA_CMS_V010), else
// the colour library's own logical name (ZQ_COLOR_SETTINGS); empty when
// neither names one.
std::string colourSettingsFromEnvironment();
// The curve folder beside it (ZQ_DATA_DGC_V010), empty when unset.
std::string curveFolderFromEnvironment();

class PressFrontEnd
{
public:
    struct Ticket
    {
        std::string jsonPath;   // the chart the press is to print and measure
        std::string ticketPath; // the XML job ticket that names it
        int inkSet = -1;
        std::string press;
    };
    enum Answer {
        Measure,
        Cancel,
        Error
    };

    // Opens the colour library on the folder and its front end; isOpen
    // tells whether that worked, openError why not.
    PressFrontEnd(const std::string& colourSettings, const std::string& curveFolder);
    ~PressFrontEnd();
    PressFrontEnd(const PressFrontEnd&) = delete;
    PressFrontEnd& operator=(const PressFrontEnd&) = delete;

    bool isOpen() const { return m_link != nullptr; }
    const std::string& openError() const { return m_openError; }

    // The "json" ticket folder of each press of the front end's database
    // with a local hot folder (made when missing); read afresh each call.
    std::vector<std::string> ticketFolders();
    // The folder the sessions read replies from: "hotfolder" of the colour
    // settings' "dfe" folder (made when missing); empty when it cannot be had.
    std::string replyRoot() const;

    // One look at the ticket folders: every file that can be opened for
    // writing and is not a listed ticket unchanged since the last look is
    // handled as a press front end handles a file in its hot folder. True
    // when the list of tickets changed.
    bool scan();
    // A file of a ticket folder: a termination order ends the listed ticket
    // of its job, a measurement ticket whose chart exists is listed (once by
    // its path: one written again replaces its entry, or takes it off the
    // list while the chart it names is missing).
    bool onTicketFile(const std::string& folder, const std::string& file);

    const std::vector<Ticket>& tickets() const { return m_tickets; }
    // Answers the listed ticket; on success its chart and ticket files are
    // removed and it leaves the list, on failure it stays.
    bool answer(std::size_t index, Answer kind);

private:
    bool simulateMeasurements(const Ticket& ticket, const std::string& reply, const std::string& root);
    std::string measuredChart(const Ticket& ticket, const std::string& cgats);
    std::string replyFilePath(const std::string& jsonPath) const;
    void removeTicket(std::size_t index);
    // The index of the listed ticket of that path; the list's size if none.
    std::size_t listedAt(const std::string& ticketPath) const;

    TCMSLibraryPtr m_library;
    CMSDFE_Link* m_link = nullptr;
    std::string m_openError;
    std::vector<Ticket> m_tickets;
    // The size and time of each listed ticket's file at the last look.
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> m_seen;
    // Links in a ticket folder, told once.
    std::set<std::string> m_leftAlone;
    // Presses whose hot folder cannot be watched, told once.
    std::set<std::string> m_reported;
};

} // namespace pressemulator
