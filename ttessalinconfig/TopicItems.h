// Reading one topic of a record database found by name without regard to
// case: the side databases and the user-interface list file both look
// their topics up this way.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RDB;
struct RDB_RFILE;

namespace ttc {

using TopicItems = std::vector<std::pair<std::string, std::string>>;

// The items (key, value cut to 255 bytes) of the first topic at positions 1
// and above whose name equals name without regard to case; nullopt when
// there is none.
std::optional<TopicItems> readTopicItems(RDB* db, RDB_RFILE* root, const std::string& name);

} // namespace ttc
