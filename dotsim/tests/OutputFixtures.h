// Shared by the output-side tests: a folder private to the test process and
// a feedback context that records the renderer's lines.
#pragma once

#include "dotsim/Feedback.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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

} // namespace outputtest
