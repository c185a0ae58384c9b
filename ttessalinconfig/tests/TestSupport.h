// Shared fixture of the configuration library's tests: a temporary
// configuration folder, this computer's name, the machine key folder and
// the printer registry, all set up per test and removed after it.
#pragma once

#include "ttessalinconfig/TTessalinConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace proofsim {
class ProofServer;
}

namespace ttctest {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path);
void spit(const fs::path& path, const std::string& text);
fs::path dataDir();

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the printer registry.
    void printers(const std::string& ini);

    fs::path dir;     // configuration folder
    fs::path scratch; // other files of the test
};

// A simulated proof server on 127.0.0.1 that takes the tests' login,
// seeded from a store file; the logical names point the library at it.
class ProofServerTest : public ConfigTest
{
protected:
    void startServer(const fs::path& store);
    void TearDown() override;

    std::unique_ptr<proofsim::ProofServer> server;
};

// Frees the two text arrays of an ink list.
void freeInks(int count, char** names, char** books);

} // namespace ttctest
