// Small helpers shared by the task-record tests.
#pragma once

#include "IncompleteWork/IncompleteWorkModel.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_records {

// A one-patch CGATS chart that the kernel library reads.
inline const char* const kChart = "CGATS.17\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\n"
                                  "NUMBER_OF_SETS 1\nBEGIN_DATA\n1 50\nEND_DATA\n";

inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of what the call throws, or "(no exception)".
template <class F>
std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

inline ProoferLookup proofer(int station, int cms)
{
    return {[station] { return station; }, [cms] { return cms; }};
}

} // namespace testing_records

using namespace testing_records;
