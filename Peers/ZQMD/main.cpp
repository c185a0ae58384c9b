// Stand-in locator daemon. Port: --port N, else ZQMD_PORT, else 8088; 0
// picks a free port. Address: --address A.B.C.D (0.0.0.0 for every
// interface), else the loopback. --no-registerex makes it refuse
// "RegisterEx" as a daemon that only knows "Register" does. Prints the port
// it listens on, then serves until a process of its own user calls
// "Shutdown".
#include "Peers/ZQMD/zqmd_locator.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQTypes/zq_eexception.h"

#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <iostream>
#include <string>

namespace {
bool ParsePort(const char* text, uint16_t& port)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != 0 || value < 0 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

bool ParseAddress(const char* text, uint32_t& address)
{
    in_addr parsed{};
    if (!text || inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    address = ntohl(parsed.s_addr);
    return true;
}

int Usage()
{
    std::cerr << "usage: ZQMD [--port N] [--address A.B.C.D] [--no-registerex]" << std::endl;
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    uint16_t port = 8088;
    uint32_t address = ZQ_TSocket::kLoopback;
    bool registerEx = true;
    const char* env = std::getenv("ZQMD_PORT");
    if (env && !ParsePort(env, port)) {
        std::cerr << "ZQMD: ZQMD_PORT is not a port number" << std::endl;
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            if (!ParsePort(argv[++i], port)) {
                std::cerr << "ZQMD: --port needs a number from 0 to 65535" << std::endl;
                return 2;
            }
        } else if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
            if (!ParseAddress(argv[++i], address)) {
                std::cerr << "ZQMD: --address needs an IPv4 address such as 127.0.0.1" << std::endl;
                return 2;
            }
        } else if (std::strcmp(argv[i], "--no-registerex") == 0)
            registerEx = false;
        else
            return Usage();
    }
    if (!__ZQ_INITIALIZATION_FUNCTION_ZQMWare__())
        return 1;
    try {
        ZQMD_TLocator locator;
        locator.SetRegisterExKnown(registerEx);
        locator.Start(port, address);
        std::cout << "ZQMD listening on port " << locator.GetPort() << std::endl;
        locator.Serve();
    } catch (const ZQ_EException& e) {
        std::cerr << e << std::endl;
        return 1;
    }
    return 0;
}
