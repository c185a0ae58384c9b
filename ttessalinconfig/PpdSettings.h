// The PPD options a PostScript configuration keeps (pairs of a PPD key and
// a value) and their side database beside the configuration file, named
// after it ("VEXAConfigPPDSet.drs" for "VEXAConfig.cfg"): one topic per
// record, one item per key.
#pragma once

#include "ttessalinconfig/ConfigText.h"

#include <utility>
#include <vector>

namespace ttc {

class PpdSettings
{
public:
    // The side database of every configuration file before it was named
    // after its file; still read for files whose own one does not exist.
    static constexpr const char* kFixedDatabaseName = "VEXAConfigPPDSet.drs";

    // The database is the path of the side database.
    int Save(const Text& name, const std::string& database);
    // Without a database nothing is read.
    int Load(const Text& name, const Text& database);
    int Delete(const Text& name, const std::string& database);
    int Set(const Text& name, int count, const char* const* pairs);
    // Row i: key in rows[2i], value in rows[2i+1], cut to rowSize - 1 bytes.
    int Get(char** rows, int rowSize) const;
    int count() const { return static_cast<int>(pairs_.size()); }
    const Text& name() const { return name_; }
    int status() const { return status_; }
    const std::vector<std::pair<Text, Text>>& pairs() const { return pairs_; }

    // The side database of a configuration file: its name up to the dot of
    // its extension and "PPDSet.drs"; nullopt for a name without a dot.
    static Text Database_Path(const Text& configFile);
    // The database to read: the file's own one, or while that does not
    // exist the fixed-name one of its folder when that exists.
    static Text Database_To_Read(const Text& configFile);

private:
    Text name_;
    std::vector<std::pair<Text, Text>> pairs_;
    int status_ = 0;
};

} // namespace ttc
