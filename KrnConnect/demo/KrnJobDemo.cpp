// krnjobdemo: one proof job from start to end through the ticket layer, on a
// simulated proof server started in this process. The login is a random one
// made for this run and handed to both sides; nothing is built in.
#include "KrnConnect/KrnInterface.h"
#include "Peers/ProofServer/ProofServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {
std::mutex g_m;
std::condition_variable g_cv;
int g_lastStatus = -1;

int onStatus(KrnConnection*, int32_t, int32_t id, const char* key, int32_t kind, const void* value)
{
    if (kind != 2)
        return 0;
    int v = *static_cast<const int32_t*>(value);
    std::printf("  job %d: %s = %d\n", id, key, v);
    if (std::string(key) == "Job/Identification/Status") {
        std::lock_guard<std::mutex> lk(g_m);
        g_lastStatus = v;
        g_cv.notify_all();
    }
    return 0;
}

// Verification follows printing, so 49 is not the end here.
bool finalStatus(int s) { return s == 65 || s == 80 || s == 81 || s == 211 || s == 212 || s == 257; }

std::string randomHex(size_t n)
{
    std::random_device rd;
    const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += digits[rd() % 16];
    return s;
}
} // namespace

int main(int argc, char** argv)
{
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("krnjobdemo-" + randomHex(8));
    std::string user = "demo", digest = randomHex(32);
    setenv("KRN_LOGIN_USER", user.c_str(), 1);
    setenv("KRN_LOGIN_DIGEST", digest.c_str(), 1);

    proofsim::ServerConfig cfg;
    cfg.root = root;
    cfg.loginUser = user;
    cfg.loginDigest = digest;
    cfg.stepDelay = std::chrono::milliseconds(50);
    proofsim::ProofServer server(cfg);
    // The build puts the library and the demo's seed store beside the program.
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    try {
        server.start();
        server.seedFile(folder / "krnjobdemo-store.tsv");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krnjobdemo: %s\n", e.what());
        return 1;
    }
    std::printf("krnjobdemo: simulated proof server at %s, root %s\n", server.serverName().c_str(), root.c_str());

    std::string lib = folder / "libKrnConnect.so";
    void* h = dlopen(lib.c_str(), RTLD_NOW);
    auto get = h ? reinterpret_cast<KrnGetInterfaceFn>(dlsym(h, "KrnGetInterface")) : nullptr;
    int version = 0;
    KrnInterface* k = get ? get(sizeof(KrnInterface), KRN_VERSION, &version) : nullptr;
    if (!k || version != KRN_VERSION) {
        std::fprintf(stderr, "krnjobdemo: cannot load %s\n", lib.c_str());
        return 1;
    }
    KrnConnection* c = nullptr;
    int rc = k->Connect(server.serverName().c_str(), &c);
    std::printf("krnjobdemo: connect -> %d\n", rc);
    if (rc != KRN_OK)
        return 1;

    fs::path input = root / "demo-chart.tif";
    std::ofstream(input) << "II*";
    k->SetIntParameter(c, KRN_TICKET_WORKFLOW, 1, "Workflow/Verify/Active", 1);
    int32_t job = -1;
    rc = k->CreateJobInWorkflow(c, input.c_str(), 1, &job);
    std::printf("krnjobdemo: job %d created in workflow 1 -> %d\n", job, rc);
    k->SetIntParameter(c, KRN_TICKET_JOB, job, "Remote/Measurement/Reference/Numpatches", 6);
    k->RegisterStatusCallback(c, job, onStatus);
    rc = k->PrintJob(c, job);
    std::printf("krnjobdemo: job started -> %d\n", rc);
    {
        std::unique_lock<std::mutex> lk(g_m);
        if (!g_cv.wait_for(lk, std::chrono::seconds(30), [] { return finalStatus(g_lastStatus); }))
            std::printf("krnjobdemo: the job did not end in time\n");
    }
    for (int i = 0; i < 6; ++i) {
        double l = 0, a = 0, b = 0;
        k->GetDoubleParameter(c, KRN_TICKET_JOB, job, "Remote/Measurement/LabValues/LValues", &l, i);
        k->GetDoubleParameter(c, KRN_TICKET_JOB, job, "Remote/Measurement/LabValues/AValues", &a, i);
        k->GetDoubleParameter(c, KRN_TICKET_JOB, job, "Remote/Measurement/LabValues/BValues", &b, i);
        std::printf("  patch %d measured Lab %.2f %.2f %.2f\n", i + 1, l, a, b);
    }
    std::printf("krnjobdemo: job ended with status %d; outputs under %s\n", g_lastStatus, (root / "output").c_str());
    k->Disconnect(c);
    server.stop();
    return g_lastStatus == 211 || g_lastStatus == 212 ? 0 : 1;
}
