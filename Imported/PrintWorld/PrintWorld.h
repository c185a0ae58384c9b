// The simulated world every simulated proofer, press and instrument share:
// the devices with their printing models and the record of every printed
// sheet, kept as files in one folder so that the program, the proof server
// and tests in other processes agree. Each file is written whole or not at
// all (a synced temporary file renamed), sheets never overwrite each other,
// and a device's print count is an append-only log.
//
// The folder is the logical name ZQ_PRINT_WORLD, else
// $TMPDIR/zq-print-world-<uid>; setFolder overrides both in this process.
#pragma once

#include "Imported/PrintWorld/PrintingModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace printworld {

// A file of the world that holds what the world never writes (damage, a
// value outside its range, binary data, a file cut short): the message
// names the file and the line. Readers that answer with a reason give it
// as that reason; the others throw it, so the reading fails instead of
// measuring a guess.
class WorldFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

std::string folder();
// Empty: back to the logical name or the default.
void setFolder(const std::string& folder);
// Whether this process has a print world: the logical name names one or
// setFolder gave one. A host without one keeps the default folder for its
// prints, and its simulated instruments read as their programs give them.
bool isSetUp();

// One printed sheet of a chart: which chart, which device, the ink values
// (percent) that reached the paper per sample, when.
struct PrintedSheet
{
    std::string chart;
    std::string device;
    // The device's configuration that printed it (empty: its own model).
    std::string configuration;
    std::vector<std::string> inks;
    std::vector<std::string> samples;
    std::vector<std::vector<double>> values;
    std::int64_t timeMs = 0;
    // The device's how-manieth print this was (from 0), set when recorded.
    std::int64_t printNumber = 0;
    // The print order the sheet answers (one run of one job of a printing
    // system), empty for a sheet printed for no order.
    std::string job;
    std::string stamp; // the record's name, set when recorded or read
    // The page of the chart printed alone on it (from 1), its samples those
    // of the page; 0 for the whole chart.
    int page = 0;
};

// What the simulated instrument reads from a blank sheet.
Lab blankPaper();

class World
{
public:
    explicit World(std::string folder = printworld::folder());

    const std::string& path() const { return m_folder; }

    // Adds or replaces a device; a new device's life starts now. With a
    // configuration the model fields are kept as that configuration's (the
    // device prints in it from now on) and the drift fields as the
    // device's; the device's own model stays as it was.
    bool setDevice(DeviceSpec spec, std::string* error = nullptr);
    // The device as it prints now (in its current configuration); a device
    // never set gets the usual process inks on white paper and a drift
    // seeded from its name (kept once asked for). Throws WorldFileError for
    // a damaged device or configuration file, as device(), measure(),
    // predict(), sheets() and latestSheet() all do.
    DeviceSpec device(const std::string& name);
    // The device's drift with the model of one of its configurations (its
    // own model for an empty or unknown one, the configuration then empty).
    DeviceSpec device(const std::string& name, const std::string& configuration);
    bool hasDevice(const std::string& name) const;
    bool hasConfiguration(const std::string& name, const std::string& configuration) const;
    // The device prints in a configuration it knows from now on (empty: in
    // its own model); false and a reason for one it does not know.
    bool useConfiguration(const std::string& name, const std::string& configuration, std::string* error = nullptr);
    // Ages the device by hours (time passing without waiting for it).
    bool age(const std::string& device, double hours, std::string* error = nullptr);
    // The device's prints so far, counted in its print log; throws
    // WorldFileError for a log that is not a regular file of a bounded size.
    std::int64_t prints(const std::string& device) const;

    // Records a sheet as printed now in the device's current configuration;
    // the ink values given are those the device was sent, its drift decides
    // what reaches the paper. The sheet as recorded, or nothing and a reason.
    // Each sheet of a device gets its own print number, also when several
    // processes print on it at once, and a print cut short (a failure, a
    // kill) leaves no sheet whose number a later print takes again. A sheet
    // that names its job is printed once: when the world holds a sheet of
    // the chart for that job already, that sheet is the answer and nothing
    // is printed, so a printing system that lost track of a print (a kill
    // between the sheet and its own record of it) asks again safely. A
    // sheet the world would refuse to read (a sample twice, a sample whose
    // values are not one per named ink) is refused with the reason.
    std::optional<PrintedSheet> print(PrintedSheet sheet, std::string* error = nullptr);
    // The latest sheet printed of a chart; none when it was never printed.
    std::optional<PrintedSheet> latestSheet(const std::string& chart) const;
    // Every sheet printed of a chart, oldest first.
    std::vector<PrintedSheet> sheets(const std::string& chart) const;

    // What the instrument reads on a sample of a sheet: the printing model
    // of the sheet's device in the configuration that printed it, plus the
    // instrument's repeatability (a few tenths of delta E, seeded by the
    // sheet and the sample). A sample the sheet does not hold reads as the
    // paper of that configuration.
    Lab measure(const PrintedSheet& sheet, const std::string& sample);
    // What the device prints now for ink values, without instrument noise
    // (its drift at this moment applied).
    Lab predict(const std::string& device, const std::vector<double>& percent);

private:
    std::string deviceFile(const std::string& name) const;
    std::string configurationFile(const std::string& name, const std::string& configuration) const;
    // The device file as kept (its own model), made for a device never set.
    DeviceSpec storedDevice(const std::string& name);
    DeviceSpec inConfiguration(DeviceSpec spec, const std::string& configuration) const;
    // The description a device or configuration file holds, nothing when
    // there is none; throws WorldFileError for one that cannot be read.
    std::optional<DeviceSpec> readSpec(const std::string& file) const;
    double ageHours(const DeviceSpec& spec) const;
    // The sheet the note of a job names, when it reads as that job's sheet
    // of the chart; nothing otherwise.
    std::optional<PrintedSheet> sheetOf(const std::string& chart, const std::string& name) const;
    std::optional<PrintedSheet> jobSheet(const std::string& jobFile, const std::string& chart,
                                         const std::string& job) const;
    const PrintingModel& model(const DeviceSpec& spec);

    std::string m_folder;
    std::map<std::string, std::shared_ptr<PrintingModel>> m_models; // keyed by the device description's text
    // The last description parsed from each file, with the text it was
    // parsed from: an instrument reads its device once a patch, and parsing
    // the same text again was most of a reading.
    mutable std::map<std::string, std::pair<std::string, DeviceSpec>> m_parsed;
};

// The records of one of the world's logs (one a line, an empty line none;
// a missing log has none). Throws WorldFileError naming the log for one
// that is not a regular file of at most 64 MiB.
std::int64_t countLogLines(const std::string& log);

// A small, repeatable instrument noise for a reading, seeded by what is
// read (a sheet: its device and print number) and the sample.
Lab instrumentNoise(const std::string& what, const std::string& sample);

} // namespace printworld
