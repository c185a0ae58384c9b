// The run's failure reasons, kept for its end.
#include "AppServices/RunOutcome.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

const char* const kRunOutcomeFileVariable = "ZQ_RUN_OUTCOME_FILE";

namespace {

std::mutex& outcomeMutex()
{
    static std::mutex m;
    return m;
}

std::vector<std::string>& reasons()
{
    static std::vector<std::string> list;
    return list;
}

// One line each: the file is read line by line.
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

void noteRunFailure(const std::string& why)
{
    const std::string line = oneLine(why);
    if (line.empty())
        return;
    std::lock_guard<std::mutex> lock(outcomeMutex());
    auto& list = reasons();
    if (std::find(list.begin(), list.end(), line) == list.end())
        list.push_back(line);
}

std::vector<std::string> runFailures()
{
    std::lock_guard<std::mutex> lock(outcomeMutex());
    return reasons();
}

std::string runFailureText()
{
    std::string text;
    for (const std::string& reason : runFailures())
        text += (text.empty() ? "" : "; ") + reason;
    return text;
}

void resetRunOutcome()
{
    std::lock_guard<std::mutex> lock(outcomeMutex());
    reasons().clear();
}

bool writeRunOutcomeFile()
{
    const char* path = std::getenv(kRunOutcomeFileVariable);
    if (!path || !*path)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& reason : runFailures())
        out << reason << '\n';
    out.flush();
    return bool(out);
}
