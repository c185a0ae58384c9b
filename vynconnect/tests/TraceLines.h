// The trace lines of the linked copy of the connection library, in the order
// they were written, for as long as the object lives (one at a time).
#pragma once

#include "vynconnect/DllInterface.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace vyntest {

class TraceLines
{
public:
    TraceLines()
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().clear();
        vyn::setTraceSinkForTests(&collect);
    }
    ~TraceLines() { vyn::setTraceSinkForTests(nullptr); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    std::vector<std::string> all() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return lines();
    }
    // Lines holding "<function> <message start>" (after the counter and thread).
    int count(const std::string& functionAndMessage) const
    {
        const auto l = all();
        return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& line) {
            return line.find(" " + functionAndMessage) != std::string::npos;
        }));
    }
    // The most waits under way at one time: a line holding one of the begin
    // texts opens a wait, one holding the end text closes one.
    int mostAtOnce(const std::vector<std::string>& begins, const std::string& end) const
    {
        int now = 0, most = 0;
        for (const auto& line : all()) {
            for (const auto& b : begins)
                if (line.find(" " + b) != std::string::npos)
                    most = std::max(most, ++now);
            if (line.find(" " + end) != std::string::npos)
                --now;
        }
        return most;
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    static void collect(const char* line)
    {
        std::lock_guard<std::mutex> lock(mutex());
        lines().emplace_back(line);
    }
};

} // namespace vyntest
