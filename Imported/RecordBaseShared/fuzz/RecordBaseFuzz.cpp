// Fuzz target of the record-database reader: the parser, the scanner walk
// the configuration library makes, and a write/parse round trip.
#include "Imported/RecordBaseShared/RecordBase.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    RDB_CURSOR* cursor = str_rdb_cursor(text, size);
    char key[256], value[256], name[256];
    if (str_get_nr_of_rdb_topics(cursor) > 0) {
        str_search_rdb_item(cursor, "Number of configs", value);
        do {
            while (str_get_next_rdb_item(cursor, key, value) == 0) {
            }
        } while (str_get_next_rdb_topic(cursor, name) == 0);
    }
    str_rdb_cursor_free(cursor);

    if (auto doc = rdb::parse(text, size)) {
        const std::string again = rdb::serialize(*doc);
        auto reparsed = rdb::parse(again.data(), again.size());
        if (!reparsed || rdb::serialize(*reparsed) != again)
            std::abort(); // what we write we must read back unchanged
    }
    return 0;
}
