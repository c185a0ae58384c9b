// Test support: the ticket layer loaded as its callers load it, a simulated
// server with the login setting in the environment, and the day's log.
#pragma once

#include "KrnConnect/KrnInterface.h"
#include "Peers/ProofServer/ProofServer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace krntest {

inline constexpr const char* kUser = "krn-test";
inline constexpr const char* kDigest = "00112233445566778899aabbccddeeff";

// libKrnConnect.so's table (handshake with sizeof(KrnInterface), version 5).
KrnInterface& krn();

// Puts the login setting into the environment and clears overrides.
void useLoginSetting(const char* user = kUser, const char* digest = kDigest);

struct Server
{
    explicit Server(bool manualJobs = true);
    ~Server();
    std::filesystem::path root;
    std::unique_ptr<proofsim::ProofServer> sim;
    std::string name() const { return sim->serverName(); }
};

// A connection made through slot 27, disconnected at the end.
struct Connection
{
    explicit Connection(const std::string& server, int32_t loginType = KRN_LOGIN_FULL);
    ~Connection();
    KrnConnection* h = nullptr;
    int result = 0;
};

std::string todaysLog();
std::filesystem::path tempDir(const std::string& tag);

} // namespace krntest
