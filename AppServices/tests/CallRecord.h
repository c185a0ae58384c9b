// What a test's receivers or posted calls did, from whichever thread they
// ran in.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct CallRecord
{
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
    std::size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries.size();
    }
    std::mutex mutex;
    std::vector<std::string> entries;
};
