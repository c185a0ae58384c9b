// proofsimd: serves the simulated proof server on loopback until SIGINT or
// SIGTERM, so that several processes share one server with notifications.
#include "Peers/ProofServer/ProofServer.h"
#include "Peers/ProofServer/WorldDevices.h"

#include "Imported/PrintWorld/PrintWorld.h"

#include <algorithm>
#include <csignal>
#include <pthread.h>
#include <signal.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void usage()
{
    std::cerr << "usage: proofsimd --root <folder> [--port <n>] [--seed <dump.tsv>] [--manual-jobs]\n"
                 "                 [--step-ms <n>] [--no-persist] [--tone-drift <0..0.5>] [--world <folder>]\n"
                 "                 [--device <printer>=<profile.icc>[,<drift>]]... [--devices <list>]\n"
                 "                 [--profiles <folder>]\n"
                 "--world names the print world's folder (else ZQ_PRINT_WORLD or the default);\n"
                 "--device gives a printer of the world its ICC output profile and drift (0 none,\n"
                 "1 several delta E); printers not named print through the server's profile.\n"
                 "--devices reads such printers and the tone drift from a list (lines\n"
                 "'tone-drift <x>', 'device <printer>=<profile.icc>[,<drift>]' and\n"
                 "'solid <printer>=<channel>,<L> <a> <b>', the solid of a channel the profile does\n"
                 "not cover), before any --device and --tone-drift; --profiles is where relative\n"
                 "profile names are.\n"
                 "The login comes from PROOFSIM_LOGIN_USER and PROOFSIM_LOGIN_DIGEST or from the\n"
                 "0600 file named by PROOFSIM_LOGIN_FILE.\n";
}
} // namespace

int main(int argc, char** argv)
{
    proofsim::ServerConfig config;
    config.port = 50005;
    std::string seedFile;
    std::vector<std::string> devices;
    std::vector<std::string> deviceLists;
    std::string profiles;
    double toneDrift = -1.0; // given on the command line when >= 0
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (a == "--root")
                config.root = next();
            else if (a == "--port")
                config.port = static_cast<uint16_t>(std::stoi(next()));
            else if (a == "--seed")
                seedFile = next();
            else if (a == "--manual-jobs")
                config.manualJobs = true;
            else if (a == "--step-ms")
                config.stepDelay = std::chrono::milliseconds(std::stoi(next()));
            else if (a == "--no-persist")
                config.persist = false;
            else if (a == "--world")
                printworld::setFolder(next());
            else if (a == "--device")
                devices.push_back(next());
            else if (a == "--devices")
                deviceLists.push_back(next());
            else if (a == "--profiles")
                profiles = next();
            else if (a == "--tone-drift")
                toneDrift = std::clamp(std::stod(next()), 0.0, 0.5);
            else {
                usage();
                return 2;
            }
        } catch (const std::exception&) {
            usage();
            return 2;
        }
    }
    if (config.root.empty()) {
        usage();
        return 2;
    }
    for (const std::string& list : deviceLists) {
        std::string error;
        if (!proofsim::loadWorldDevices(list, profiles, config, &error)) {
            std::cerr << "proofsimd: " << error << "\n";
            return 2;
        }
    }
    if (toneDrift >= 0.0)
        config.toneDrift = toneDrift;
    for (const std::string& device : devices) {
        std::string error;
        if (!proofsim::setWorldDevice(device, profiles, &error)) {
            // A malformed argument is a usage error; a printer the world
            // cannot keep is the server's failure to start.
            if (error.find("print world cannot keep") == std::string::npos) {
                usage();
                std::cerr << "proofsimd: " << error << "\n";
                return 2;
            }
            std::cerr << "proofsimd: " << error << "\n";
            return 1;
        }
    }
    std::string reason;
    if (!proofsim::loadLoginSetting("PROOFSIM", config.loginUser, config.loginDigest, reason)) {
        std::cerr << "proofsimd: " << reason << "\n";
        return 1;
    }
    // The stop signals are blocked before the server starts its threads, which
    // inherit the mask, and taken here by sigwait: a signal sent to any thread
    // at any moment ends the wait, none is lost between a check and a pause.
    // Large replies (files, backups, large values) go back to the system
    // once they went out, so that the memory the server holds follows what
    // its sessions hold now, which the server bounds.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        proofsim::ProofServer server(config);
        server.start();
        // After the saved store is loaded, so the seed's values win.
        if (!seedFile.empty())
            server.seedFile(seedFile);
        std::cout << "proofsimd: serving " << server.serverName() << " from " << server.root().string() << std::endl;
        int received = 0;
        while (sigwait(&stopSignals, &received) != 0) {
        }
        server.stop();
        std::cout << "proofsimd: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "proofsimd: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
