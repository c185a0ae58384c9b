// An ordered list of key writes for one multi-write: keys and texts are kept
// once each in storage the list owns, so entry pointers stay valid for the
// list's life; values copied from an open ticket may point into that ticket.
#pragma once

#include "Imported/ComPanel/ComPanel.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace krn {

class KrnParameterList
{
public:
    void appendInt(const char* key, int32_t v, int32_t pos = -1);
    void appendDouble(const char* key, double v, int32_t pos = -1);
    void appendString(const char* key, const char* text, int32_t pos = -1);
    // A value of any kind, pointing into storage the caller keeps alive.
    void appendBorrowed(const char* key, int32_t kind, const void* value, int32_t pos);

    // Appends every key of an open ticket except kind 6; position 0 becomes -1.
    void copyTicketInto(ComPanelTicket& ticket);

    // The entries in insertion order, ended by an all-zero entry. Appending
    // discards a built array.
    ComPanelParameterEntry* entries();
    size_t size() const { return items_.size(); }

private:
    const char* keep(const char* text);
    struct Item
    {
        const char* key;
        int32_t kind;
        const void* value;
        int32_t pos;
    };
    std::set<std::string> texts_;
    std::deque<int32_t> ints_;
    std::deque<double> doubles_;
    std::vector<Item> items_;
    std::vector<ComPanelParameterEntry> built_;
};

} // namespace krn
