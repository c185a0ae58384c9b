// The logical names through which an output module reads its job's
// configuration: defined from the output settings while the module starts,
// then set back to what they were.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct OutputJob;

namespace dotsim {

// The names a module start defines and later sets back, as they were before.
// Names are kept in lower case, the form in which modules look them up.
// Restoring happens once: by restoreOutputLogicalNames, or else when the
// record goes, so no path leaves a job's values (passwords among them)
// defined behind it.
class SavedLogicalNames
{
public:
    SavedLogicalNames() = default;
    ~SavedLogicalNames();
    SavedLogicalNames(const SavedLogicalNames&) = delete;
    SavedLogicalNames& operator=(const SavedLogicalNames&) = delete;

    void save();
    void restore();
    bool holdsValues() const { return !values_.empty(); }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> values_;
};

// The 38 names that are saved and set back, in lower case.
const std::vector<std::string>& savedOutputNames();

// True for PDF output: kinds 10 and 11, and 12 with the proofer type "PDF".
bool isPdfOutput(const OutputJob& settings);

// Saves the names into saved, then defines them from settings. 0, or -1
// without settings or a record to save into.
int Set_Proofer_Options(const OutputJob* settings, SavedLogicalNames* saved, const char* configName);
void restoreOutputLogicalNames(SavedLogicalNames* saved);
// Before the next output job of a split-page output: the names of the file
// and of duplex printing again.
void redefineOutputLogicalNames(const OutputJob* settings);

} // namespace dotsim
