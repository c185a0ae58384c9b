// Folders a test finds its files in, forced into every test unit by zq_tests.
//
// CTest hands the absolute folders to each test in the environment, so that no
// absolute path is compiled into a test unit and a second checkout of the same
// commit compiles its tests from the compiler cache. The macros behave like
// the string literals they replace: ZQ_BIN_DIR "/x", std::string(ZQ_BIN_DIR)
// and std::filesystem::path(ZQ_TEST_DATA_DIR) / "x" all work; only places that
// need a true literal (QStringLiteral, sizeof) do not.
//
//   ZQ_TEST_DATA_DIR  <folder>/tests/data in the source tree
//   ZQ_SOURCE_DIR     <folder> in the source tree
//   ZQ_BIN_DIR        the build's bin folder (programs and libraries)
#pragma once

#include <cstddef>

namespace zq_test_paths {
// The folder named by the environment variable `variable` followed by `tail`,
// as a string that lives as long as the process. A test program started by
// hand (no variable set) finds the folders from the build tree it lies in.
const char* Path(const char* variable, const char* tail, std::size_t length);

namespace literals {
inline const char* operator""_zq_test_data_dir(const char* tail, std::size_t length)
{
    return Path("ZQ_TEST_DATA_DIR", tail, length);
}
inline const char* operator""_zq_source_dir(const char* tail, std::size_t length)
{
    return Path("ZQ_SOURCE_DIR", tail, length);
}
inline const char* operator""_zq_bin_dir(const char* tail, std::size_t length)
{
    return Path("ZQ_BIN_DIR", tail, length);
}
} // namespace literals
} // namespace zq_test_paths

using namespace zq_test_paths::literals;

// A suffixed empty literal: the literal written after it joins it before the
// operator runs, so ZQ_BIN_DIR "/x" becomes Path("ZQ_BIN_DIR", "/x").
#ifndef ZQ_TEST_DATA_DIR
#define ZQ_TEST_DATA_DIR ""_zq_test_data_dir
#endif
#ifndef ZQ_SOURCE_DIR
#define ZQ_SOURCE_DIR ""_zq_source_dir
#endif
#ifndef ZQ_BIN_DIR
#define ZQ_BIN_DIR ""_zq_bin_dir
#endif
