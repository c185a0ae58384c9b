// The test control the stand-ins share: a bounded journal of the calls they
// receive and failures a test injects into the n-th next call of a function.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace standin {

class CallJournal
{
public:
    // Records the call; true when a test asked this call to fail.
    bool enter(const std::string& function, const std::string& arguments);
    std::vector<std::string> lines() const;
    void clear();
    // The n-th next call (1 = the next) of the function fails; 0 clears.
    void failCall(const char* function, int n);

private:
    static constexpr size_t kMaxLines = 10000;

    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::map<std::string, int> m_failAt;
};

} // namespace standin
