// Test support: a simulated server in a temporary root and the client
// library loaded from the build folder, as the ticket layer loads it.
#pragma once

#include "Imported/ComPanel/ComPanel.h"
#include "Peers/ProofServer/ProofServer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace proofsim::test {

inline constexpr const char* kUser = "proof-test";
inline constexpr const char* kDigest = "0123456789abcdef0123456789abcdef";

std::filesystem::path makeTempDir(const std::string& tag);
// Writes a small ICC profile (an RGB one made by Little CMS) to the file.
void writeTestProfile(const std::filesystem::path& file);

// A running server in its own temporary root, removed at the end.
struct ServerFixture
{
    // adjust may change the configuration before the start.
    explicit ServerFixture(bool manualJobs = true, const std::function<void(ServerConfig&)>& adjust = {});
    ~ServerFixture();
    std::filesystem::path rootDir;
    std::unique_ptr<ProofServer> server;
};

// libComPanel.so's table, loaded once per process.
const ComPanelInterface& clientLibrary();

// One logged-in client session of the client library.
struct ClientSession
{
    ClientSession(const std::string& serverName, const char* user = kUser, const char* digest = kDigest,
                  int32_t loginType = kLoginFull);
    ~ClientSession();
    int loginResult = 0;
    ComPanelLoginBlock block{};
    ComPanelTicketAccess* access = nullptr;
    void* h() const { return access ? access->handle : nullptr; }
    bool ok() const { return loginResult >= 0 && access; }
};

} // namespace proofsim::test
