// Test support for the inline measurement and the recalibration: a simulated
// proof server seeded with inline-capable printers, the login both sides
// read, the share root below the server's root, and small CGATS strips.
#pragma once

#include "Peers/ProofServer/ProofServer.h"

#include <cstdint>
#include <filesystem>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace inlinetest {

std::filesystem::path tempDir(const std::string& tag);

// A measurement gives up after this many seconds rather than an hour when a
// test fails to drive its job.
inline constexpr const char* kMeasurementTimeout = "60";

// Login setting, a fresh platform root, no local proof-server check, the
// time-out above.
void prepareEnvironment();

struct Server
{
    explicit Server(bool manualJobs = false, double toneDrift = 0.0, uint32_t seed = 7);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    std::filesystem::path root;
    std::unique_ptr<proofsim::ProofServer> sim;
    std::string name() const { return sim->serverName(); }
    // Network shares of this server's connection lie below the root, where
    // the server may read the strips and job files written there.
    std::filesystem::path shareRoot() const { return root / "shares"; }
    // Writes a file below the root and returns its path.
    std::string writeFile(const std::string& relative, const std::string& content) const;
};

// Waits until the server has turned on the notifications of a job and
// returns the job's id; -1 after about ten seconds.
int32_t waitForNotifications(const proofsim::ProofServer& sim);

// A CGATS strip of CMYK patches (percent), each row "c m y k".
std::string cmykStrip(const std::vector<std::array<double, 4>>& patches, int inkSet = 0);

} // namespace inlinetest
