// The standard output of a shell command the tests run as an independent
// reference (Python's zipfile, fontconfig's fc-list).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return out;
}
