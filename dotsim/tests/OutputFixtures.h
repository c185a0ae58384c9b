// Shared by the output-side tests: a folder private to the test process and
// a feedback context that records the renderer's lines.
#pragma once

#include "dotsim/Feedback.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <unistd.h>

namespace outputtest {

namespace fs = std::filesystem;

// A fresh folder named after the process and the running test, removed by
// the destructor.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::path(::testing::TempDir())
                / ("dotsim-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void touch(const std::string& name, const std::string& text = "x") const { std::ofstream(path_ / name) << text; }

private:
    fs::path path_;
};

// Records every line the renderer sends while it lives.
class LineRecorder
{
public:
    LineRecorder() : context_{2, nullptr, &LineRecorder::onLine, nullptr, nullptr, nullptr, this}
    {
        TESSALINFEEDBACK_Init(&context_);
    }
    ~LineRecorder() { TESSALINFEEDBACK_Init(nullptr); }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool saw(const std::string& part) const
    {
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    static void onLine(void* self, const char* line) { static_cast<LineRecorder*>(self)->lines_.emplace_back(line); }

    FeedbackContext context_;
    std::vector<std::string> lines_;
};

// The journal of a test output module, reached through the library the
// renderer loads (same file, so the same instance).
class Journal
{
public:
    explicit Journal(const char* library)
    {
        char exe[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string();
        dir = dir.substr(0, dir.rfind('/') + 1);
        handle_ = dlopen((dir + library).c_str(), RTLD_NOW | RTLD_LOCAL);
        reset_ = reinterpret_cast<Reset>(dlsym(handle_, "JournalModule_reset"));
        count_ = reinterpret_cast<int (*)()>(dlsym(handle_, "JournalModule_count"));
        entry_ = reinterpret_cast<const char* (*)(int)>(dlsym(handle_, "JournalModule_entry"));
    }
    ~Journal()
    {
        if (handle_)
            dlclose(handle_);
    }
    bool ready() const { return reset_ && count_ && entry_; }
    void reset(const char* failAt = nullptr, const char* throwAt = nullptr, double dpi = 0,
               const char* version = nullptr) const
    {
        reset_(failAt, throwAt, dpi, version);
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < count_(); ++i)
            out.emplace_back(entry_(i));
        return out;
    }
    // The calls without their details.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const std::string& e : entries())
            out.push_back(
                e.substr(0, e.find(' ') == std::string::npos || e.rfind("get_param", 0) == 0 ? e.size() : e.find(' ')));
        return out;
    }

private:
    using Reset = void (*)(const char*, const char*, double, const char*);
    void* handle_ = nullptr;
    Reset reset_ = nullptr;
    int (*count_)() = nullptr;
    const char* (*entry_)(int) = nullptr;
};

} // namespace outputtest
