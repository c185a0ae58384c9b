// The PPD options a PostScript configuration keeps (pairs of a PPD key and
// a value) and their side database "VEXAConfigPPDSet.drs" beside the
// configuration file: one topic per record, one item per key.
#pragma once

#include "ttessalinconfig/ConfigText.h"

#include <utility>
#include <vector>

namespace ttc {

class PpdSettings
{
public:
    static constexpr const char* kDatabaseName = "VEXAConfigPPDSet.drs";

    int Save(const Text& name, const std::string& folder);
    int Load(const Text& name, const Text& folder);
    int Delete(const Text& name, const std::string& folder);
    int Set(const Text& name, int count, const char* const* pairs);
    // Row i: key in rows[2i], value in rows[2i+1], cut to rowSize - 1 bytes.
    int Get(char** rows, int rowSize) const;
    int count() const { return static_cast<int>(pairs_.size()); }
    const Text& name() const { return name_; }
    int status() const { return status_; }
    const std::vector<std::pair<Text, Text>>& pairs() const { return pairs_; }

    static std::string Database_Path(const std::string& folder);

private:
    Text name_;
    std::vector<std::pair<Text, Text>> pairs_;
    int status_ = 0;
};

} // namespace ttc
