// One topic of a record database, found by name without regard to case.
#include "ttessalinconfig/TopicItems.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "ttessalinconfig/ConfigText.h"

namespace ttc {

std::optional<TopicItems> readTopicItems(RDB* db, RDB_RFILE* root, const std::string& name)
{
    const int topics = rdb_get_nr_topics(db, root);
    for (int pos = 1; pos < topics; ++pos) {
        const char* t = rdb_posat_topic(db, root, pos);
        if (!t || !equalsCi(std::string(t), name))
            continue;
        const std::string topic = t;
        TopicItems items;
        const int count = rdb_get_nr_items(db, topic.c_str());
        for (int i = 0; i < count; ++i) {
            const char* key = rdb_posat_item(db, topic.c_str(), i);
            if (!key)
                continue;
            const std::string k = key;
            char value[256];
            rdb_search_string(db, topic.c_str(), k.c_str(), value, sizeof value);
            items.emplace_back(k, value);
        }
        return items;
    }
    return std::nullopt;
}

} // namespace ttc
