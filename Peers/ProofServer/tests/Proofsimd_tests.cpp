// proofsimd as its own process, and the server's persistence across starts.
#include "ProofServerTestSupport.h"

#include "Peers/ProofServer/StoreJournal.h"
#include "Peers/ProofServer/TicketStore.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/inotify.h>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace fs = std::filesystem;
using namespace proofsim;
using namespace proofsim::test;

namespace {

struct Child
{
    pid_t pid = -1;
    FILE* out = nullptr;
    ~Child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out)
            fclose(out);
    }
};

// Starts proofsimd with the given environment additions and resource limits;
// stdout and stderr come back through one pipe.
void spawn(Child& c, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::vector<std::pair<int, rlim_t>>& limits = {})
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    c.pid = fork();
    ASSERT_GE(c.pid, 0);
    if (c.pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        unsetenv("PROOFSIM_LOGIN_USER");
        unsetenv("PROOFSIM_LOGIN_DIGEST");
        unsetenv("PROOFSIM_LOGIN_FILE");
        for (const auto& e : env)
            putenv(const_cast<char*>(e.c_str()));
        for (const auto& [resource, value] : limits) {
            // The hard limit stays, so that a test can lift the limit again.
            rlimit rl{};
            getrlimit(resource, &rl);
            rl.rlim_cur = value;
            setrlimit(resource, &rl);
        }
        // A write past the file-size limit fails with EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        std::vector<char*> argv;
        std::string exe = std::string(ZQ_BIN_DIR) + "/proofsimd";
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    c.out = fdopen(fds[0], "r");
}

std::string readLine(FILE* f)
{
    char buf[1024];
    if (!fgets(buf, sizeof buf, f))
        return {};
    return buf;
}

int waitExit(Child& c)
{
    int status = 0;
    waitpid(c.pid, &status, 0);
    c.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Proofsimd, ServesAnotherProcessAndSavesItsStoreOnTerm)
{
    fs::path root = makeTempDir("daemon");
    Child c;
    spawn(c, {"--root", root.string(), "--port", "0", "--seed", std::string(ZQ_SOURCE_DIR) + "/data/demo-store.tsv"},
          {std::string("PROOFSIM_LOGIN_USER=") + kUser, std::string("PROOFSIM_LOGIN_DIGEST=") + kDigest});
    std::string line = readLine(c.out);
    const std::string prefix = "proofsimd: serving 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    std::string name = line.substr(prefix.size() - 10, line.find(' ', prefix.size()) - prefix.size() + 10);
    {
        ClientSession s(name);
        ASSERT_TRUE(s.ok()) << name;
        const char* text = nullptr;
        ASSERT_TRUE(s.access->getParameter(s.h(), 2, 1, "Workflow/Name", 4, &text, 0));
        EXPECT_STREQ(text, "Proof on Sim Proofer 24");
        int32_t v = 3;
        EXPECT_TRUE(s.access->setParameter(s.h(), 0, 0, "Debug/Level", 2, &v, -1));

        // A second session hears what the first one writes, across processes;
        // what it hears outlives the session, whose notifier may still deliver.
        struct Heard
        {
            std::mutex m;
            std::condition_variable cv;
            int value = -1;
        } heard;
        ComPanelNotificationHandlers h{};
        h.size = sizeof h;
        h.version = 2;
        h.context = &heard;
        h.keyChanged = [](void* ctx, int32_t, int32_t, const char*, int32_t kind, const void* value, int32_t) -> int {
            auto* hd = static_cast<Heard*>(ctx);
            std::lock_guard<std::mutex> lk(hd->m);
            hd->value = kind == 2 ? *static_cast<const int32_t*>(value) : -2;
            hd->cv.notify_all();
            return 1;
        };
        ClientSession listener(name);
        ASSERT_TRUE(listener.ok());
        const char* keys[] = {"Output/Prn/Printer/OnlineState", nullptr};
        int32_t nid = COMPANEL_NEW_NOTIFICATION;
        ASSERT_TRUE(listener.access->registerNotification(listener.h(), &nid, &h, 0, keys));
        ASSERT_TRUE(listener.access->enableNotification(listener.h(), 7, 1, nid, 1, keys));
        int32_t offline = 0;
        ASSERT_TRUE(s.access->setParameter(s.h(), 7, 1, "Output/Prn/Printer/OnlineState", 2, &offline, -1));
        std::unique_lock<std::mutex> lk(heard.m);
        EXPECT_TRUE(heard.cv.wait_for(lk, std::chrono::seconds(5), [&] { return heard.value == 0; }));
    }
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c), 0);
    std::ifstream saved(root / "store.tsv");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("0\t0\tDebug/Level\t2\t0\t3\n"), std::string::npos);
    EXPECT_NE(text.str().find("0\t0\tSystem/ServerUp\t2\t0\t0\n"), std::string::npos);
    fs::remove_all(root);
}

TEST(Proofsimd, GivesThePrintersOfThePrintWorldTheirProfileAndDrift)
{
    fs::path root = makeTempDir("world");
    const std::string world = (root / "world").string();
    const std::vector<std::string> login = {std::string("PROOFSIM_LOGIN_USER=") + kUser,
                                            std::string("PROOFSIM_LOGIN_DIGEST=") + kDigest};
    {
        Child c;
        spawn(c,
              {"--root", root.string(), "--port", "0", "--world", world, "--device", "Sim Proofer 24=/p/a b.icc,0.7"},
              login);
        ASSERT_EQ(readLine(c.out).rfind("proofsimd: serving 127.0.0.1:", 0), 0u);
        kill(c.pid, SIGTERM);
        EXPECT_EQ(waitExit(c), 0);
    }
    const printworld::DeviceSpec spec = printworld::World(world).device("Sim Proofer 24");
    EXPECT_EQ(spec.profile, "/p/a b.icc");
    EXPECT_DOUBLE_EQ(spec.drift, 0.7);
    // clang-format off
    for (const char* bad : {"no-profile", "=x.icc", "X=y.icc,much", "X=y.icc,-1"}) {
        // clang-format on
        Child c;
        spawn(c, {"--root", root.string(), "--port", "0", "--world", world, "--device", bad}, login);
        EXPECT_NE(readLine(c.out).find("usage: proofsimd"), std::string::npos) << bad;
        EXPECT_EQ(waitExit(c), 2) << bad;
    }
    fs::remove_all(root);
}

TEST(Proofsimd, ReadsThePrintersOfThePrintWorldFromAList)
{
    fs::path root = makeTempDir("worldlist");
    const std::string world = (root / "world").string();
    const std::vector<std::string> login = {std::string("PROOFSIM_LOGIN_USER=") + kUser,
                                            std::string("PROOFSIM_LOGIN_DIGEST=") + kDigest};
    const fs::path profiles = root / "demo profiles";
    writeTestProfile(profiles / "SP24 Semimatte.icc");
    writeTestProfile(profiles / "Proof Paper.icc");
    writeTestProfile(root / "elsewhere" / "Other.icc");
    std::ofstream(profiles / "Not A Profile.icc") << "just text, no ICC header at all, but longer than nothing";
    fs::create_symlink(root / "elsewhere" / "Other.icc", profiles / "Linked Out.icc");
    const fs::path list = root / "devices.txt";
    std::ofstream(list) << "# the demo's\ntone-drift 0.3\ndevice Sim Proofer 24=SP24 Semimatte.icc,1.0\n"
                           "\ndevice Sim Proofer 6="
                        << (profiles / "Proof Paper.icc").string() << "\n";
    {
        Child c;
        spawn(c,
              {"--root", root.string(), "--port", "0", "--world", world, "--devices", list.string(), "--profiles",
               profiles.string()},
              login);
        ASSERT_EQ(readLine(c.out).rfind("proofsimd: serving 127.0.0.1:", 0), 0u);
        kill(c.pid, SIGTERM);
        EXPECT_EQ(waitExit(c), 0);
    }
    printworld::World kept(world);
    // Relative names are in the profiles folder; a printer without a drift
    // keeps its own.
    const struct
    {
        const char* printer;
        std::string profile;
        double drift;
    } expected[] = {
        {"Sim Proofer 24", (profiles / "SP24 Semimatte.icc").string(), 1.0},
        {"Sim Proofer 6", (profiles / "Proof Paper.icc").string(),
         printworld::World((root / "fresh").string()).device("Sim Proofer 6").drift},
    };
    for (const auto& e : expected) {
        const printworld::DeviceSpec spec = kept.device(e.printer);
        EXPECT_EQ(spec.profile, e.profile) << e.printer;
        EXPECT_DOUBLE_EQ(spec.drift, e.drift) << e.printer;
    }
    // A broken list names its line and stops the start.
    const std::string missing = (profiles / "Missing.icc").string();
    const std::string other = (root / "elsewhere" / "Other.icc").string();
    const std::string notIcc = (profiles / "Not A Profile.icc").string();
    const struct
    {
        std::string text;
        std::string message;
    } broken[] = {
        {"tone-drift 0.9\n", "devices.txt line 1: the tone drift is not a number from 0 to 0.5"},
        {"# x\ndevice nothing\n", "devices.txt line 2: 'nothing' is not <printer>=<profile.icc>[,<drift>]"},
        {"printer X=y.icc\n", "devices.txt line 1: unknown entry 'printer'"},
        {"device X=Missing.icc\n", "devices.txt line 1: the profile '" + missing + "' is no file"},
        {"# x\ndevice X=Not A Profile.icc,0.5\n", "devices.txt line 2: the profile '" + notIcc + "' is no ICC profile"},
        {"device X=" + other + "\n",
         "devices.txt line 1: the profile '" + other + "' is not in the profiles folder '" + profiles.string() + "'"},
        {"device X=Linked Out.icc\n", "devices.txt line 1: the profile '" + (profiles / "Linked Out.icc").string()
                                          + "' is not in the profiles folder '" + profiles.string() + "'"},
        {"device X=../elsewhere/Other.icc\n", "devices.txt line 1: the profile '"
                                                  + (profiles / "../elsewhere/Other.icc").string()
                                                  + "' is not in the profiles folder '" + profiles.string() + "'"},
        {"# x\n# y\ndevice X=" + std::string(5000, 'a') + "\n",
         "devices.txt line 3: the line is longer than 4096 bytes"},
        {std::string("tone-drift 0.1\n\0\0\0\n", 19), "devices.txt line 2: the line holds binary data"},
    };
    for (const auto& b : broken) {
        std::ofstream(list, std::ios::trunc | std::ios::binary) << b.text;
        Child c;
        spawn(c,
              {"--root", root.string(), "--port", "0", "--world", world, "--devices", list.string(), "--profiles",
               profiles.string()},
              login);
        EXPECT_EQ(readLine(c.out), "proofsimd: " + b.message + "\n");
        EXPECT_EQ(waitExit(c), 2) << b.text.substr(0, 60);
    }
    // A list that is no regular file (a device without end) is refused
    // before anything is read from it.
    {
        Child c;
        spawn(c, {"--root", root.string(), "--port", "0", "--world", world, "--devices", "/dev/zero"}, login);
        EXPECT_NE(readLine(c.out).find("proofsimd: cannot read the device list /dev/zero"), std::string::npos);
        EXPECT_EQ(waitExit(c), 2);
    }
    fs::remove_all(root);
}

TEST(Proofsimd, RefusesToStartWithoutAProtectedLoginSetting)
{
    fs::path root = makeTempDir("nologin");
    {
        Child c;
        spawn(c, {"--root", root.string(), "--port", "0"}, {});
        EXPECT_NE(readLine(c.out).find("no login setting"), std::string::npos);
        EXPECT_EQ(waitExit(c), 1);
    }
    fs::path file = root / "login.conf";
    std::ofstream(file) << "user=a\ndigest=b\n";
    chmod(file.c_str(), 0644);
    {
        Child c;
        spawn(c, {"--root", root.string(), "--port", "0"}, {"PROOFSIM_LOGIN_FILE=" + file.string()});
        EXPECT_NE(readLine(c.out).find("0600"), std::string::npos);
        EXPECT_EQ(waitExit(c), 1);
    }
    fs::remove_all(root);
}

TEST(ProofServerPersistence, KeepsTicketsAcrossStartsAndRefusesABrokenStore)
{
    fs::path root = makeTempDir("persist");
    ServerConfig cfg;
    cfg.root = root;
    cfg.loginUser = kUser;
    cfg.loginDigest = kDigest;
    int32_t id;
    {
        ProofServer a(cfg);
        a.start();
        id = a.createTicket(2);
        a.write(2, id, "Workflow/Name", -1, WireValue::ofString("survives\ta restart"));
        a.stop();
    }
    {
        ProofServer b(cfg);
        b.start();
        EXPECT_EQ(b.read(2, id, "Workflow/Name", 4)->s, "survives\ta restart");
        EXPECT_EQ(b.read(0, 0, "System/ServerUp", 2)->i, 1);
        EXPECT_EQ(b.createTicket(2), id + 1);
        b.stop();
    }
    std::ofstream(root / "store.tsv", std::ios::app) << "2\t1\tBroken\t2\t0\tnot a number\n";
    ProofServer c(cfg);
    try {
        c.start();
        ADD_FAILURE() << "a broken store was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
    }
    fs::remove_all(root);
}

TEST(ProofServerPersistence, DemoSeedLoads)
{
    ServerFixture fx;
    fx.server->seedFile(std::string(ZQ_SOURCE_DIR) + "/data/demo-store.tsv");
    EXPECT_EQ(fx.server->read(7, 1, "Output/Input/RipResolutionX", 3)->d, 720.0);
    EXPECT_EQ(fx.server->read(5, 101, "Output/Prn/Info/Resolution/X", 2, 1)->i, 1440);
    EXPECT_THROW(fx.server->seed("0\t0\tKey\t2\t0\tx\n"), DumpError);
}

// Which kept jobs a start lists again (those started and not ended), and
// where each goes on: from its first step, unless it had printed (on after
// its print) or its print was under way (its sheet identity saved: at its
// print, which asks the print world first). A ticket never started stays,
// whatever its status says.
TEST(ProofServerPersistence, StartRunsAgainTheJobsThatHadNotEnded)
{
    struct Case
    {
        int32_t status;
        bool verify;
        bool printing; // its sheet identity saved
        bool runsAgain;
        int32_t afterAStep; // its status after one step (inputs are unreadable)
        const char* says;   // the key its error is in
        bool started = true;
    };
    const char* process = "Process/ErrorMessage";
    const char* print = "Print/ErrorMessage";
    // clang-format off
    const Case cases[] = {
        {0, false, false, true, 80, process},    {64, false, false, true, 80, process},
        {32, false, false, true, 80, process},   {193, false, false, true, 80, process},
        {195, false, false, true, 80, process},  {33, false, false, true, 80, process},
        {128, false, false, true, 80, process},  {48, false, false, true, 80, process},
        {48, false, true, true, 80, print},      {48, true, true, true, 80, print},
        {208, true, true, true, 211, nullptr},   {49, true, true, true, 208, nullptr},
        {1, false, false, false, 1, nullptr},    {49, false, true, false, 49, nullptr},
        {65, false, false, false, 65, nullptr},  {80, false, false, false, 80, nullptr},
        {81, false, false, false, 81, nullptr},  {211, true, true, false, 211, nullptr},
        {212, true, true, false, 212, nullptr},
        {0, false, false, false, 0, nullptr, false},   {64, false, false, false, 64, nullptr, false},
        {48, true, true, false, 48, nullptr, false},   {208, true, true, false, 208, nullptr, false},
    };
    // clang-format on
    fs::path root = makeTempDir("resume");
    printworld::setFolder((root / "world").string());
    ServerConfig cfg;
    cfg.root = root;
    cfg.manualJobs = true;
    std::vector<int32_t> ids;
    int32_t copy = -1;
    {
        ProofServer before(cfg);
        before.start();
        for (const Case& c : cases) {
            const int32_t id = before.createTicket(3);
            before.write(3, id, "Workflow/Verify/Active", -1, WireValue::ofInt(c.verify ? 1 : 0));
            if (c.started)
                before.write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(0));
            if (c.printing)
                before.write(3, id, "Print/SheetIdentity", -1, WireValue::ofString("job " + std::to_string(id)));
            if (c.started)
                before.write(3, id, "Job/Identification/Status", -1, WireValue::ofInt(c.status));
            else // a status kept, as a new ticket has one, without any start
                before.seed("3\t" + std::to_string(id) + "\tJob/Identification/Status\t2\t0\t"
                            + std::to_string(c.status) + "\n");
            ids.push_back(id);
        }
        // A started job's keys copied into another ticket start nothing there.
        copy = before.createTicket(3);
        std::istringstream keys(before.dumpTicket(3, ids[1]));
        std::string copied;
        for (std::string line; std::getline(keys, line);)
            if (line[0] != '#')
                copied += "3\t" + std::to_string(copy) + line.substr(line.find('\t', 2)) + "\n";
        before.seed(copied);
    } // stopped with the jobs where they are, as a kill leaves them
    ProofServer after(cfg);
    after.start();
    for (size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        const std::string which = "status " + std::to_string(c.status) + (c.verify ? " with verification" : "")
                                  + (c.printing ? ", printing" : "") + (c.started ? "" : ", never started");
        EXPECT_EQ(after.jobRunning(ids[i]), c.runsAgain) << which;
        EXPECT_EQ(after.read(3, ids[i], "Job/Identification/Status", 2)->i, c.status) << "untouched until it steps";
        after.stepJob(ids[i]);
        EXPECT_EQ(after.read(3, ids[i], "Job/Identification/Status", 2)->i, c.afterAStep) << which;
        if (c.says)
            EXPECT_TRUE(after.read(3, ids[i], c.says, 4)) << which;
    }
    ASSERT_TRUE(after.read(3, copy, "Job/Identification/Started", 2));
    EXPECT_EQ(after.read(3, copy, "Job/Identification/Status", 2)->i, 64);
    EXPECT_FALSE(after.jobRunning(copy)) << "a copy of a started job's keys";
    after.stop();
    printworld::setFolder(std::string());
    fs::remove_all(root);
}

// What a kill can leave of a hot folder's drops, and what the next start
// makes of it; a later drop never moves over a file a job keeps.
TEST(ProofServerPersistence, StartFinishesTheDropsAKillCutOffAndNoDropReplacesAKeptFile)
{
    fs::path root = makeTempDir("drops");
    printworld::setFolder((root / "world").string());
    ServerConfig cfg;
    cfg.root = root;
    cfg.manualJobs = true;
    const std::string folder = "hotfolder/Hot Proofer";
    const auto place = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    const auto text = [&](const std::string& relative) {
        std::ifstream in(root / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto kept = [&](int32_t id, const std::string& name) {
        return folder + "/printed/" + std::to_string(id) + "/" + name;
    };
    const auto jobOf = [](ProofServer& server, const std::string& input) {
        for (int32_t id : server.ticketIds(3))
            if (auto v = server.read(3, id, "Input/Filename", 4); v && v->s == input)
                return id;
        return -1;
    };
    int32_t printer = -1, unmoved = -1, moved = -1;
    {
        ProofServer before(cfg);
        before.start();
        printer = before.createTicket(7);
        before.write(7, printer, "Output/Prn/Info/Manufacturer/PrnName", -1, WireValue::ofString("Hot Proofer"));
        // Ids below 40 were given (their jobs since deleted).
        before.forceNextId(3, 40);
        // Saved, then killed before its file moved, and after it moved.
        for (auto [id, name] : {std::pair{&unmoved, "unmoved.it8"}, std::pair{&moved, "moved.it8"}}) {
            *id = before.createTicket(3);
            before.write(3, *id, "Input/Filename", -1, WireValue::ofString(kept(*id, name)));
            before.write(3, *id, "Workflow/ConnectedPrinter/ID", -1, WireValue::ofInt(printer));
            before.write(3, *id, "Input/HotFolder/Dropped", -1, WireValue::ofString(folder + "/" + name));
        }
        place(folder + "/unmoved.it8", "unmoved");
        place(kept(moved, "moved.it8"), "moved");
    }
    ASSERT_EQ(unmoved, 40);
    // A deleted job's file, and one a server moved before it saved the
    // ticket (under an id it had not saved as given).
    place(kept(7, "deleted.it8"), "deleted");
    place(kept(45, "lost.it8"), "lost");
    ProofServer after(cfg);
    after.start();
    EXPECT_FALSE(fs::exists(root / folder / "unmoved.it8"));
    EXPECT_EQ(text(kept(unmoved, "unmoved.it8")), "unmoved");
    EXPECT_EQ(text(kept(moved, "moved.it8")), "moved");
    const int32_t lost = jobOf(after, kept(45, "lost.it8"));
    ASSERT_GE(lost, 0) << "the file without a ticket gets one";
    EXPECT_EQ(after.read(3, lost, "Workflow/ConnectedPrinter/ID", 2)->i, printer);
    EXPECT_EQ(after.read(3, lost, "Job/Identification/Name", 4)->s, "lost.it8");
    for (int32_t id : {unmoved, moved, lost}) {
        EXPECT_TRUE(after.jobRunning(id)) << "job " << id;
        EXPECT_EQ(after.read(3, id, "Job/Identification/Status", 2)->i, 0) << "job " << id;
        EXPECT_FALSE(after.read(3, id, "Input/HotFolder/Dropped", 4)) << "job " << id;
    }
    EXPECT_EQ(jobOf(after, kept(7, "deleted.it8")), -1) << "a deleted job is not printed again";
    EXPECT_EQ(text(kept(7, "deleted.it8")), "deleted");

    // The next id's folder holds a file already: the drop waits for an id
    // of its own and the kept file stays as it was.
    after.forceNextId(3, 60);
    place(kept(60, "again.it8"), "kept");
    place(folder + "/again.it8", "dropped");
    fs::last_write_time(root / folder / "again.it8", fs::file_time_type::clock::now() - std::chrono::seconds(5));
    int32_t again = -1;
    for (int wait = 0; wait < 6000 && again < 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int32_t id : after.ticketIds(3))
            if (auto v = after.read(3, id, "Input/Filename", 4);
                v && v->s.find("/again.it8") != std::string::npos && after.jobRunning(id))
                again = id;
    }
    ASSERT_GT(again, 60);
    EXPECT_EQ(text(kept(60, "again.it8")), "kept");
    EXPECT_EQ(text(kept(again, "again.it8")), "dropped");
    EXPECT_FALSE(after.ticketExists(3, 60));
    EXPECT_FALSE(fs::exists(root / folder / "again.it8"));
    after.stop();
    printworld::setFolder(std::string());
    fs::remove_all(root);
}

namespace {

std::vector<std::string> loginEnv()
{
    return {std::string("PROOFSIM_LOGIN_USER=") + kUser, std::string("PROOFSIM_LOGIN_DIGEST=") + kDigest};
}

// Starts proofsimd on a root and answers its server name ("" on failure).
std::string startDaemon(Child& c, const fs::path& root, const std::vector<std::pair<int, rlim_t>>& limits = {},
                        const std::vector<std::string>& more = {})
{
    std::vector<std::string> args = {"--root", root.string(), "--port", "0"};
    args.insert(args.end(), more.begin(), more.end());
    spawn(c, args, loginEnv(), limits);
    std::string line = readLine(c.out);
    const std::string prefix = "proofsimd: serving ";
    if (line.rfind(prefix, 0) != 0)
        return {};
    return line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
}

void killHard(Child& c)
{
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    c.pid = -1;
}

int rawConnect(const std::string& serverName)
{
    auto colon = serverName.rfind(':');
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(std::stoi(serverName.substr(colon + 1))));
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Chart jobs of one printer of the print world under the root, each with a
// chart of its own, so that each job's sheets can be counted.
struct ChartJobs
{
    fs::path root;
    std::string world = (root / "world").string();
    std::vector<std::string> daemonArgs() const { return {"--world", world}; }
    static constexpr const char* kPrinter = "Kill Proofer";

    int32_t makePrinter(ClientSession& s) const
    {
        int32_t printer = -1, online = 1;
        if (!s.access->newTicket(s.h(), 7, &printer))
            return -1;
        s.access->setParameter(s.h(), 7, printer, "Output/Prn/Info/Manufacturer/PrnName", 4, kPrinter, -1);
        s.access->setParameter(s.h(), 7, printer, "Output/Prn/Printer/OnlineState", 2, &online, -1);
        return printer;
    }
    static std::string chartOf(int n) { return "kill chart " + std::to_string(n); }
    // A job of its own chart, not started; -1 when the server refused it.
    // classify: its status set to 1 ("not classified"), as the connection
    // library does; else it keeps the status a new ticket has.
    int32_t makeJob(ClientSession& s, int32_t printer, int n, bool verify, bool classify = true) const
    {
        const fs::path file = root / "inputs" / ("chart " + std::to_string(n) + ".it8");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"" << chartOf(n)
                            << "\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                               "BEGIN_DATA\nA 0 0 0 0\nB 40 30 20 0\nEND_DATA\n";
        int32_t id = -1, unstarted = 1, active = verify ? 1 : 0;
        const bool made =
            s.access->newTicket(s.h(), 3, &id)
            && s.access->setParameter(s.h(), 3, id, "Input/Filename", 4, file.c_str(), -1)
            && s.access->setParameter(s.h(), 3, id, "Workflow/ConnectedPrinter/ID", 2, &printer, -1)
            && s.access->setParameter(s.h(), 3, id, "Workflow/Verify/Active", 2, &active, -1)
            && (!classify || s.access->setParameter(s.h(), 3, id, "Job/Identification/Status", 2, &unstarted, -1));
        return made ? id : -1;
    }
    static bool start(ClientSession& s, int32_t id)
    {
        int32_t started = 0;
        return s.access->setParameter(s.h(), 3, id, "Job/Identification/Status", 2, &started, -1);
    }
    size_t sheets(int n) const { return printworld::World(world).sheets(chartOf(n)).size(); }
    // The verification's control strip (a ramp: the jobs name none).
    size_t stripSheets(int32_t id) const
    {
        return printworld::World(world).sheets("ramp#job" + std::to_string(id) + "@" + kPrinter).size();
    }
};

int32_t statusOf(ClientSession& s, int32_t id)
{
    int32_t status = -1;
    return s.access->getParameter(s.h(), 3, id, "Job/Identification/Status", 2, &status, 0) ? status : -1;
}

int temporariesIn(const fs::path& folder)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string()[0] == '.' ? 1 : 0;
    return n;
}

} // namespace

// One proof server per state folder: a second one started on it is refused,
// naming the first, until the first is killed; then it starts on all the
// first acknowledged. Round after round, none of it is lost.
TEST(Proofsimd, ASecondServerOnAStateFolderIsRefusedUntilTheFirstIsGone)
{
    const fs::path root = makeTempDir("onestate");
    std::vector<int32_t> acknowledged;
    Child first;
    std::string name = startDaemon(first, root);
    ASSERT_FALSE(name.empty());
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        {
            ClientSession s(name);
            ASSERT_TRUE(s.ok()) << "round " << round;
            for (int i = 0; i < 3; ++i) {
                int32_t id = -1;
                const int32_t v = round * 10 + i;
                if (s.access->newTicket(s.h(), 2, &id) && s.access->setParameter(s.h(), 2, id, "Kept/Round", 2, &v, -1))
                    acknowledged.push_back(id);
            }
        }
        Child second;
        spawn(second, {"--root", root.string(), "--port", "0"}, loginEnv());
        const std::string refusal = "proofsimd: the state folder '" + root.string() + "' is in use by proofsimd (pid "
                                    + std::to_string(first.pid) + ")\n";
        const std::string said = readLine(second.out);
        EXPECT_EQ(said, refusal) << "round " << round;
        // One that serves is killed with its Child.
        if (said == refusal)
            EXPECT_EQ(waitExit(second), 1) << "round " << round;
        killHard(first);
        name = startDaemon(first, root);
        ASSERT_FALSE(name.empty()) << "round " << round << ": the next server starts once the first is gone";
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        for (size_t i = 0; i < acknowledged.size(); ++i) {
            int32_t v = -1;
            EXPECT_TRUE(s.access->getParameter(s.h(), 2, acknowledged[i], "Kept/Round", 2, &v, 0))
                << "round " << round << ", ticket " << acknowledged[i];
            EXPECT_EQ(v, static_cast<int32_t>((i / 3) * 10 + i % 3)) << "ticket " << acknowledged[i];
        }
        // The ids given stay given: a new ticket gets one of its own.
        int32_t fresh = -1;
        ASSERT_TRUE(s.access->newTicket(s.h(), 2, &fresh));
        EXPECT_EQ(std::count(acknowledged.begin(), acknowledged.end(), fresh), 0) << "round " << round;
        s.access->ticketOperation(s.h(), 2, fresh, COMPANEL_OP_DELETE, nullptr);
    }
    EXPECT_EQ(acknowledged.size(), size_t(rounds) * 3u);
    kill(first.pid, SIGTERM);
    EXPECT_EQ(waitExit(first), 0);
    fs::remove_all(root);
}

// The same within one process: a second server on a root is refused while
// the first serves it, and starts once the first has stopped.
TEST(ProofServerPersistence, ASecondServerOnARootStartsOnlyOnceTheFirstStopped)
{
    const fs::path root = makeTempDir("onestate-inproc");
    ServerConfig cfg;
    cfg.root = root;
    auto first = std::make_unique<ProofServer>(cfg);
    first->start();
    const int32_t id = first->createTicket(2);
    first->write(2, id, "Kept", -1, WireValue::ofInt(7));
    ProofServer second(cfg);
    try {
        second.start();
        ADD_FAILURE() << "a second server started on the root";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "the state folder '" + root.string() + "' is in use by "
                                             + program_invocation_short_name + " (pid " + std::to_string(::getpid())
                                             + ")");
    }
    first->stop();
    first.reset();
    ASSERT_NO_THROW(second.start());
    ASSERT_TRUE(second.read(2, id, "Kept", 2));
    EXPECT_EQ(second.read(2, id, "Kept", 2)->i, 7);
    second.stop();
    fs::remove_all(root);
}

// Changes of megabytes in a row: the journal is folded into a snapshot now
// and then, not at each of them, and the files read back what was written.
TEST(ProofServerPersistence, LargeChangesDoNotRewriteTheWholeStoreEachTime)
{
    const fs::path root = makeTempDir("compact");
    const int writes = 6;
    const size_t large = 9u << 20;
    {
        TicketStore store;
        StoreJournal journal(root / "store.tsv", root / "store.journal");
        journal.open(store);
        store.createWithId(1, 0);
        for (int i = 0; i < 2000; ++i)
            store.set(3, store.create(3), "Job/Identification/Name", -1,
                      WireValue::ofString("job " + std::to_string(i)));
        std::string error;
        ASSERT_TRUE(journal.commit(journal.lastAdded(), error)) << error;
        int saves = 0;
        for (int i = 0; i < writes; ++i) {
            store.set(1, 0, "Large/" + std::to_string(i), -1,
                      WireValue::ofString(std::string(large, static_cast<char>('a' + i))));
            ASSERT_TRUE(journal.commit(journal.lastAdded(), error)) << error;
            if (journal.wantsCompaction()) {
                std::string text = StoreJournal::snapshotHeader(journal.lastAdded());
                store.dump(text);
                ASSERT_TRUE(journal.compact(text, journal.lastAdded(), error)) << error;
                ++saves;
            }
            // The journal stays within the snapshot's size and one change.
            EXPECT_LE(journal.journalBytes(),
                      std::max<uint64_t>(StoreJournal::kCompactBytes, journal.snapshotBytes()) + large + 4096)
                << "write " << i;
        }
        EXPECT_GE(saves, 1);
        EXPECT_LT(saves, writes) << "the whole store was written again for each large change";
        EXPECT_FALSE(fs::exists(root / "store.journal.swap"));
    }
    TicketStore again;
    StoreJournal reopened(root / "store.tsv", root / "store.journal");
    reopened.open(again);
    for (int i = 0; i < writes; ++i) {
        const auto v = again.get(1, 0, "Large/" + std::to_string(i), 4, 0);
        ASSERT_TRUE(v) << i;
        EXPECT_TRUE(v->s == std::string(large, static_cast<char>('a' + i))) << i;
    }
    EXPECT_EQ(again.ids(3).size(), 2000u);
    fs::remove_all(root);
}

// A snapshot and a journal as the server has always written them load as
// they did: the journal's records past the snapshot's sequence are replayed,
// a torn last one is dropped, and a journal swap a kill cut short is left
// out (the journal beside it holds every record).
TEST(ProofServerPersistence, TheStoreAndJournalWrittenBeforeLoadAsTheyDid)
{
    const fs::path root = makeTempDir("format");
    std::ofstream(root / "store.tsv", std::ios::binary) << "#seq\t3\n#next\t2\t2\n#ticket\t0\t0\n"
                                                           "0\t0\tSystem/ServerUp\t2\t0\t1\n#ticket\t2\t1\n"
                                                           "2\t1\tWorkflow/Name\t4\t0\tkept\\tname\n";
    std::ofstream(root / "store.journal", std::ios::binary) << "2\t#set\t2\t1\tOld\t2\t-1\t1\n"
                                                               "4\t#set\t2\t1\tAfter\t4\t-1\tline\\nbreak\n"
                                                               "5\t#ticket\t2\t7\n6\t#set\t2\t7\tX\t2\t-1\t9\n"
                                                               "7\t#set\t2\t7\tTorn";
    std::ofstream(root / "store.journal.swap", std::ios::binary) << "8\t#set\t2\t7\tSwapped\t2\t-1\t1\n";
    ServerConfig cfg;
    cfg.root = root;
    ProofServer server(cfg);
    ASSERT_NO_THROW(server.start());
    EXPECT_EQ(server.read(2, 1, "Workflow/Name", 4)->s, "kept\tname");
    EXPECT_EQ(server.read(2, 1, "After", 4)->s, "line\nbreak");
    EXPECT_FALSE(server.read(2, 1, "Old", 2)) << "a record the snapshot holds already";
    ASSERT_TRUE(server.read(2, 7, "X", 2));
    EXPECT_EQ(server.read(2, 7, "X", 2)->i, 9);
    EXPECT_FALSE(server.read(2, 7, "Torn", 2));
    EXPECT_FALSE(server.read(2, 7, "Swapped", 2));
    EXPECT_FALSE(fs::exists(root / "store.journal.swap"));
    EXPECT_EQ(server.createTicket(2), 8);
    server.stop();
    fs::remove_all(root);
}

// While the store is saved (a save held as it writes its snapshot), every
// session is answered: a read, and a write acknowledged, saved and kept.
TEST(ProofServerPersistence, ReadsAndWritesAreAnsweredWhileTheStoreIsSaved)
{
    const fs::path root = makeTempDir("saving");
    ServerConfig cfg;
    cfg.root = root;
    cfg.loginUser = kUser;
    cfg.loginDigest = kDigest;
    cfg.manualJobs = true;
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 12000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    const size_t large = 9u << 20;
    int32_t named = -1, big = -1;
    {
        ProofServer server(cfg);
        server.start();
        server.holdSaves(true);
        for (int i = 0; i < 2000; ++i) {
            named = server.createTicket(2);
            server.write(2, named, "Workflow/Name", -1, WireValue::ofString("wf"));
        }
        big = server.createTicket(2);
        // Past the journal's bound: the runner saves the store.
        server.write(2, big, "Large", -1, WireValue::ofString(std::string(large, 'L')));
        ASSERT_TRUE(waitFor([&] { return server.heldSaves() == 1; })) << "no save began";
        // A session held up by the save fails after this, instead of waiting
        // for ever.
        setenv("COMPANEL_TIMEOUT_MS", "60000", 1);
        {
            ClientSession s(server.serverName());
            ASSERT_TRUE(s.ok());
            const char* text = nullptr;
            EXPECT_TRUE(s.access->getParameter(s.h(), 2, named, "Workflow/Name", 4, &text, 0)) << "a read";
            EXPECT_STREQ(text, "wf");
            const int32_t v = 42;
            EXPECT_TRUE(s.access->setParameter(s.h(), 1, 0, "Saved/During", 2, &v, -1)) << "a write";
        }
        unsetenv("COMPANEL_TIMEOUT_MS");
        EXPECT_EQ(server.heldSaves(), 1) << "the save went on meanwhile";
        EXPECT_EQ(server.savesFinished(), 0);
        server.holdSaves(false);
        EXPECT_TRUE(waitFor([&] { return server.savesFinished() >= 1; }));
        EXPECT_FALSE(fs::exists(root / "store.journal.swap"));
    }
    ProofServer after(cfg);
    after.start();
    ASSERT_TRUE(after.read(1, 0, "Saved/During", 2));
    EXPECT_EQ(after.read(1, 0, "Saved/During", 2)->i, 42);
    EXPECT_EQ(after.read(2, big, "Large", 4)->s.size(), large);
    EXPECT_EQ(after.read(2, named, "Workflow/Name", 4)->s, "wf");
    after.stop();
    fs::remove_all(root);
}

// A backup made while a job waited for its printer, and a chart dropped
// into the printer's hot folder after it; both print, then the backup is
// restored. Neither prints again: not at the restore, not at the next start.
TEST(ProofServerPersistence, ARestoreNeverPrintsAgainWhatItsBackupHadStarted)
{
    const ChartJobs jobs{makeTempDir("restore")};
    printworld::setFolder(jobs.world);
    ServerConfig cfg;
    cfg.root = jobs.root;
    cfg.loginUser = kUser;
    cfg.loginDigest = kDigest;
    cfg.manualJobs = true;
    const fs::path hot = jobs.root / "hotfolder" / ChartJobs::kPrinter;
    const auto remote = [](ClientSession& s, const char* name, const std::string& file) {
        ComPanelRemoteBlock b{};
        b.size = 540;
        b.result = -1;
        std::strcpy(b.text, "TIK");
        std::strcpy(b.fileName, file.c_str());
        clientLibrary().remoteOperation(s.block.session, name, sizeof b, &b);
        return std::pair<int32_t, std::string>(b.result, b.fileName);
    };
    const auto jobOf = [](ProofServer& server, const std::string& input) {
        for (int32_t id : server.ticketIds(3))
            if (auto v = server.read(3, id, "Input/Filename", 4); v && v->s == input)
                return id;
        return -1;
    };
    int32_t job = -1, dropped = -1;
    std::string kept;
    {
        ProofServer server(cfg);
        server.start();
        ClientSession s(server.serverName());
        ASSERT_TRUE(s.ok());
        const int32_t printer = jobs.makePrinter(s);
        ASSERT_GE(printer, 0);
        int32_t online = 0;
        ASSERT_TRUE(s.access->setParameter(s.h(), 7, printer, "Output/Prn/Printer/OnlineState", 2, &online, -1));
        job = jobs.makeJob(s, printer, 0, false);
        ASSERT_TRUE(ChartJobs::start(s, job));
        for (int step = 0; step < 20 && statusOf(s, job) != 128; ++step)
            server.stepJob(job);
        ASSERT_EQ(statusOf(s, job), 128) << "waiting for its printer";
        const auto [made, backup] = remote(s, "remote.system.backup", "");
        ASSERT_EQ(made, 0);

        online = 1;
        ASSERT_TRUE(s.access->setParameter(s.h(), 7, printer, "Output/Prn/Printer/OnlineState", 2, &online, -1));
        ASSERT_TRUE(server.runJobToEnd(job));
        ASSERT_EQ(statusOf(s, job), 49);
        fs::create_directories(hot);
        std::ofstream(hot / ".late.it8") << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"" << ChartJobs::chartOf(1)
                                         << "\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\n"
                                            "END_DATA_FORMAT\nBEGIN_DATA\nA 0 0 0 0\nEND_DATA\n";
        fs::last_write_time(hot / ".late.it8", fs::file_time_type::clock::now() - std::chrono::seconds(5));
        fs::rename(hot / ".late.it8", hot / "late.it8");
        for (int wait = 0; wait < 6000 && (dropped < 0 || !server.jobRunning(dropped)); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (int32_t id : server.ticketIds(3))
                if (id != job)
                    dropped = id;
        }
        ASSERT_GE(dropped, 0) << "the drop was taken in";
        ASSERT_TRUE(server.runJobToEnd(dropped));
        ASSERT_EQ(jobs.sheets(0), 1u);
        ASSERT_EQ(jobs.sheets(1), 1u);
        kept = server.read(3, dropped, "Input/Filename", 4)->s;

        ASSERT_EQ(remote(s, "remote.system.restore", backup).first, 0);
        EXPECT_FALSE(server.jobRunning(job)) << "the restore started the job again";
        EXPECT_EQ(statusOf(s, job), 128) << "as the backup holds it";
        EXPECT_FALSE(server.ticketExists(3, dropped)) << "made after the backup";
        server.stop();
    }
    ProofServer after(cfg);
    after.start();
    EXPECT_FALSE(after.jobRunning(job)) << "the start after the restore runs the job again";
    EXPECT_EQ(jobOf(after, kept), -1) << "the dropped chart became a job again";
    after.runJobToEnd(job);
    for (int32_t id : after.ticketIds(3))
        after.runJobToEnd(id);
    EXPECT_EQ(jobs.sheets(0), 1u) << "the job printed again";
    EXPECT_EQ(jobs.sheets(1), 1u) << "the dropped chart printed again";
    EXPECT_TRUE(fs::exists(jobs.root / kept)) << "its file stays where its job kept it";
    const int32_t next = after.createTicket(3);
    EXPECT_GT(next, dropped) << "the dropped chart's id is not handed out again";
    after.stop();
    printworld::setFolder(std::string());
    fs::remove_all(jobs.root);
}

TEST(Proofsimd, AcknowledgedChangesSurviveKillNine)
{
    const ChartJobs jobs{makeTempDir("kill9")};
    std::vector<std::pair<std::string, int32_t>> acknowledged;
    // Chart jobs whose start the server acknowledged, every other one with
    // a verification; each round is killed at another moment of the jobs
    // still running, their prints and verifications among them.
    struct Started
    {
        int32_t id;
        int chart;
        bool verify;
    };
    std::vector<Started> started;
    const int rounds = 10, jobsPerRound = 4;
    const int killAfterMs[] = {0, 35, 70, 105, 140, 175};
    int32_t printer = -1;
    for (int round = 0; round < rounds; ++round) {
        Child c;
        std::string name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
        ASSERT_FALSE(name.empty()) << "round " << round;
        ClientSession s(name);
        ASSERT_TRUE(s.ok()) << "round " << round;
        if (printer < 0)
            printer = jobs.makePrinter(s);
        ASSERT_GE(printer, 0);
        for (int32_t i = 0; i < 30; ++i) {
            std::string key = "Kill/Round" + std::to_string(round) + "/Key" + std::to_string(i);
            int32_t v = round * 100 + i;
            if (s.access->setParameter(s.h(), 1, 0, key.c_str(), 2, &v, -1))
                acknowledged.emplace_back(key, v);
        }
        int32_t job = -1;
        if (s.access->newTicket(s.h(), 3, &job))
            acknowledged.emplace_back("#ticket", job);
        for (int j = 0; j < jobsPerRound; ++j) {
            const int chart = round * jobsPerRound + j;
            const bool verify = chart % 2 == 1;
            const int32_t id = jobs.makeJob(s, printer, chart, verify);
            ASSERT_GE(id, 0) << "round " << round;
            if (ChartJobs::start(s, id))
                started.push_back({id, chart, verify});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs[round % std::size(killAfterMs)]));
        killHard(c);
    }
    ASSERT_EQ(acknowledged.size(), size_t(rounds) * 31u);
    ASSERT_EQ(started.size(), size_t(rounds) * jobsPerRound);
    ServerConfig cfg;
    cfg.root = jobs.root;
    printworld::setFolder(jobs.world);
    ProofServer after(cfg);
    ASSERT_NO_THROW(after.start());
    for (const auto& [key, v] : acknowledged) {
        if (key == "#ticket") {
            EXPECT_TRUE(after.ticketExists(3, v)) << "job " << v;
            continue;
        }
        auto got = after.read(1, 0, key, 2);
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(got->i, v) << key;
    }
    // Every started job runs to its end after the restart, as it does
    // without a kill: printed, or printed and verified.
    const auto status = [&](int32_t id) {
        auto v = after.read(3, id, "Job/Identification/Status", 2);
        return v ? v->i : -1;
    };
    const auto ended = [&](const Started& j) {
        const int32_t now = status(j.id);
        return j.verify ? now == 211 || now == 212 : now == 49;
    };
    const auto allEnded = [&] { return std::all_of(started.begin(), started.end(), ended); };
    for (int wait = 0; wait < 2400 && !allEnded(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    after.stop();
    // However often it was killed, each job printed its chart once, and its
    // strip once when it verifies.
    int printedAgain = 0;
    for (const Started& j : started) {
        EXPECT_TRUE(ended(j)) << "job " << j.id << ": status " << status(j.id);
        EXPECT_FALSE(after.jobRunning(j.id)) << "job " << j.id;
        EXPECT_EQ(jobs.sheets(j.chart), 1u) << "job " << j.id;
        if (j.verify)
            EXPECT_EQ(jobs.stripSheets(j.id), 1u) << "job " << j.id;
        printedAgain += jobs.sheets(j.chart) > 1 ? 1 : 0;
    }
    EXPECT_EQ(printedAgain, 0) << "jobs printed more than once, of " << started.size();
    printworld::setFolder(std::string());
    fs::remove_all(jobs.root);
}

// Large values written round after round, the journal folded into new
// snapshots as it grows, and the server killed at another moment of that
// each time: after the last start, every acknowledged value is there whole.
TEST(Proofsimd, AcknowledgedLargeValuesSurviveKillsWhileTheStoreIsSaved)
{
    const fs::path root = makeTempDir("kill9large");
    const int rounds = 6;
    const int killAfterMs[] = {0, 5, 20, 50, 100, 250};
    const size_t large = 3u << 20;
    std::map<std::string, std::string> acknowledged;
    std::map<std::string, int32_t> small;
    for (int round = 0; round < rounds; ++round) {
        Child c;
        const std::string name = startDaemon(c, root);
        ASSERT_FALSE(name.empty()) << "round " << round;
        {
            ClientSession s(name);
            ASSERT_TRUE(s.ok()) << "round " << round;
            // Each of three keys twice: the journal grows past the store.
            for (int i = 0; i < 6; ++i) {
                const std::string key = "Large/K" + std::to_string(i % 3);
                std::string value(large + static_cast<size_t>(round * 7 + i),
                                  static_cast<char>('a' + (round * 6 + i) % 26));
                value[0] = static_cast<char>('0' + round);
                if (s.access->setParameter(s.h(), 1, 0, key.c_str(), 4, value.c_str(), -1))
                    acknowledged[key] = value;
                const std::string smallKey = "Small/R" + std::to_string(round) + "/" + std::to_string(i);
                const int32_t v = round * 100 + i;
                if (s.access->setParameter(s.h(), 1, 0, smallKey.c_str(), 2, &v, -1))
                    small[smallKey] = v;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs[round]));
        killHard(c);
    }
    ASSERT_EQ(small.size(), size_t(rounds) * 6u);
    ASSERT_EQ(acknowledged.size(), 3u);
    ServerConfig cfg;
    cfg.root = root;
    ProofServer after(cfg);
    ASSERT_NO_THROW(after.start());
    for (const auto& [key, value] : acknowledged) {
        const auto got = after.read(1, 0, key, 4);
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(got->s.size(), value.size()) << key;
        EXPECT_TRUE(got->s == value) << key << ": another value";
    }
    for (const auto& [key, v] : small) {
        const auto got = after.read(1, 0, key, 2);
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(got->i, v) << key;
    }
    after.stop();
    fs::remove_all(root);
}

// A job that verifies, killed as soon as its client reads "printed" (the
// status saved or not yet): after the restart it goes on from there, its
// verification runs, and its chart and its strip are each printed once.
TEST(Proofsimd, AJobKilledAsItsPrintIsReadPrintsItsChartOnceAndIsVerified)
{
    const ChartJobs jobs{makeTempDir("printed")};
    Child c;
    std::string name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
    ASSERT_FALSE(name.empty());
    int32_t printer = -1;
    {
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        printer = jobs.makePrinter(s);
        ASSERT_GE(printer, 0);
    }
    const int rounds = 10;
    int reprinted = 0;
    for (int n = 0; n < rounds; ++n) {
        int32_t id = -1;
        // Outlives the session, whose notifications it hears.
        struct Heard
        {
            std::mutex m;
            std::condition_variable cv;
            bool printed = false;
        } heard;
        {
            ClientSession s(name);
            ASSERT_TRUE(s.ok()) << "round " << n;
            id = jobs.makeJob(s, printer, n, true);
            ASSERT_GE(id, 0);
            // The client hears each status as the server sets it, so none
            // passes unseen however busy the machine is.
            ComPanelNotificationHandlers h{};
            h.size = sizeof h;
            h.version = 2;
            h.context = &heard;
            h.keyChanged = [](void* ctx, int32_t, int32_t, const char*, int32_t kind, const void* value,
                              int32_t) -> int {
                auto* hd = static_cast<Heard*>(ctx);
                std::lock_guard<std::mutex> lk(hd->m);
                hd->printed = hd->printed || (kind == 2 && *static_cast<const int32_t*>(value) == 49);
                hd->cv.notify_all();
                return 1;
            };
            const char* keys[] = {"Job/Identification/Status", nullptr};
            int32_t nid = COMPANEL_NEW_NOTIFICATION;
            ASSERT_TRUE(s.access->registerNotification(s.h(), &nid, &h, 0, keys));
            ASSERT_TRUE(s.access->enableNotification(s.h(), 3, id, nid, 1, keys));
            ASSERT_TRUE(ChartJobs::start(s, id));
            std::unique_lock<std::mutex> lk(heard.m);
            ASSERT_TRUE(heard.cv.wait_for(lk, std::chrono::seconds(10), [&] { return heard.printed; }))
                << "round " << n;
            killHard(c);
        }
        name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
        ASSERT_FALSE(name.empty()) << "round " << n;
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        int32_t status = -1;
        for (int wait = 0; wait < 2400 && status != 211 && status != 212; ++wait) {
            status = statusOf(s, id);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_TRUE(status == 211 || status == 212) << "round " << n << ": status " << status;
        EXPECT_EQ(jobs.sheets(n), 1u) << "round " << n;
        EXPECT_EQ(jobs.stripSheets(id), 1u) << "round " << n;
        reprinted += jobs.sheets(n) > 1 ? 1 : 0;
    }
    EXPECT_EQ(reprinted, 0) << "charts printed again, of " << rounds;
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c), 0);
    fs::remove_all(jobs.root);
}

// Batches of charts dropped into a printer's hot folder while the server is
// killed again and again, at another moment of its taking them in each time:
// after the last start every dropped chart is printed once, none is lost
// and none is replaced by a later drop of the same name.
TEST(Proofsimd, EveryChartDroppedIntoAHotFolderPrintsOnceHoweverOftenTheServerIsKilled)
{
    const ChartJobs jobs{makeTempDir("hotkill")};
    const fs::path hot = jobs.root / "hotfolder" / ChartJobs::kPrinter;
    const int rounds = 10;
    const int killAfterMs[] = {0, 300, 120, 450, 60, 240, 360, 180, 30, 400};
    int dropped = 0, names = 0;
    // A later round drops charts under the names of earlier ones, each with
    // a chart of its own.
    const auto drop = [&](int n) {
        const std::string name = "drop " + std::to_string(names++ % 50) + ".it8";
        const fs::path hidden = hot / ("." + name);
        std::ofstream(hidden) << "CGATS.17\nKEYWORD \"CHART_ID\"\nCHART_ID \"" << ChartJobs::chartOf(n)
                              << "\"\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K\nEND_DATA_FORMAT\n"
                                 "BEGIN_DATA\nA 0 0 0 0\nB 40 30 20 0\nEND_DATA\n";
        // Settled already: taken in at the server's next look.
        fs::last_write_time(hidden, fs::file_time_type::clock::now() - std::chrono::seconds(5));
        // A name still in the folder waits for its own pick-up first.
        if (fs::exists(hot / name))
            return false;
        fs::rename(hidden, hot / name);
        return true;
    };
    for (int round = 0; round < rounds; ++round) {
        Child c;
        const std::string name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
        ASSERT_FALSE(name.empty()) << "round " << round;
        if (round == 0) {
            ClientSession s(name);
            ASSERT_TRUE(s.ok());
            ASSERT_GE(jobs.makePrinter(s), 0);
        }
        for (int wait = 0; wait < 6000 && !fs::is_directory(hot); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::is_directory(hot)) << "round " << round;
        const int batch = 20 + (round * 7) % 21;
        for (int i = 0; i < batch; ++i)
            dropped += drop(dropped) ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs[round]));
        killHard(c);
        for (const auto& e : fs::directory_iterator(hot))
            if (e.path().filename().string()[0] == '.')
                fs::remove(e.path());
    }
    ASSERT_GT(dropped, rounds * 20);
    ServerConfig cfg;
    cfg.root = jobs.root;
    printworld::setFolder(jobs.world);
    ProofServer after(cfg);
    ASSERT_NO_THROW(after.start());
    std::vector<int> unprinted;
    for (int n = 0; n < dropped; ++n)
        unprinted.push_back(n);
    for (int wait = 0; wait < 1200 && !unprinted.empty(); ++wait) {
        unprinted.erase(std::remove_if(unprinted.begin(), unprinted.end(), [&](int n) { return jobs.sheets(n) > 0; }),
                        unprinted.end());
        if (!unprinted.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The jobs that print them have all ended.
    for (int wait = 0; wait < 400; ++wait) {
        const std::vector<int32_t> ids = after.ticketIds(3);
        if (std::none_of(ids.begin(), ids.end(), [&](int32_t id) { return after.jobRunning(id); }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    after.stop();
    int never = 0, twice = 0;
    for (int n = 0; n < dropped; ++n) {
        const size_t sheets = jobs.sheets(n);
        EXPECT_EQ(sheets, 1u) << ChartJobs::chartOf(n);
        never += sheets == 0 ? 1 : 0;
        twice += sheets > 1 ? 1 : 0;
    }
    EXPECT_EQ(never, 0) << "charts never printed, of " << dropped;
    EXPECT_EQ(twice, 0) << "charts printed more than once, of " << dropped;
    int waiting = 0;
    for (const auto& e : fs::directory_iterator(hot))
        waiting += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(waiting, 0) << "files left in the hot folder";
    printworld::setFolder(std::string());
    fs::remove_all(jobs.root);
}

TEST(Proofsimd, AFullDiskFailsWritesAndKeepsWhatWasThere)
{
    fs::path root = makeTempDir("fulldisk");
    fs::path local = makeTempDir("fulldisk-local");
    const ChartJobs jobs{root};
    const rlim_t limit = 256 * 1024;
    std::ofstream(local / "small.icc") << "small profile";
    std::ofstream(local / "big.icc") << std::string(limit + 4096, 'b');
    {
        Child c;
        std::string name = startDaemon(c, root, {{RLIMIT_FSIZE, limit}}, jobs.daemonArgs());
        ASSERT_FALSE(name.empty());
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        const auto& lib = clientLibrary();
        ASSERT_EQ(lib.putFile(s.block.session, (local / "small.icc").c_str(), "$(PAPER)/paper.icc"), 0);
        EXPECT_NE(lib.putFile(s.block.session, (local / "big.icc").c_str(), "$(PAPER)/paper.icc"), 0);
        EXPECT_NE(lib.putFile(s.block.session, (local / "big.icc").c_str(), "$(PAPER)/new.icc"), 0);
        EXPECT_EQ(fs::file_size(root / "paper" / "paper.icc"), std::string("small profile").size());
        EXPECT_FALSE(fs::exists(root / "paper" / "new.icc"));
        EXPECT_EQ(temporariesIn(root / "paper"), 0);

        int32_t kept = 42;
        ASSERT_TRUE(s.access->setParameter(s.h(), 1, 0, "Disk/Kept", 2, &kept, -1));
        const int32_t job = jobs.makeJob(s, jobs.makePrinter(s), 0, false);
        ASSERT_GE(job, 0);
        std::string huge(limit, 'h');
        EXPECT_FALSE(s.access->setParameter(s.h(), 1, 0, "Disk/Huge", 4, huge.c_str(), -1))
            << "a change the disk refused is not acknowledged";
        // A start that could not be saved is taken back: the job does not
        // run, and a client may start it again once the disk takes it.
        EXPECT_FALSE(ChartJobs::start(s, job));
        EXPECT_EQ(statusOf(s, job), 1);
        const char* huger = nullptr;
        EXPECT_FALSE(s.access->getParameter(s.h(), 1, 0, "Disk/Huge", 4, &huger, 0));
        EXPECT_EQ(jobs.sheets(0), 0u);

        // Paper data that fits the disk once, but not twice in a backup.
        std::ofstream(local / "large.icc") << std::string(limit / 2 + 4096, 'l');
        ASSERT_EQ(lib.putFile(s.block.session, (local / "large.icc").c_str(), "$(PAPER)/large.icc"), 0);
        ComPanelRemoteBlock b{};
        b.size = 540;
        std::strcpy(b.text, "TIK,PAP");
        lib.remoteOperation(s.block.session, "remote.system.backup", sizeof b, &b);
        EXPECT_NE(b.result, 0) << "a backup the disk refused";
        EXPECT_TRUE(fs::is_empty(root / "backup"));
        killHard(c);
    }
    // Without the limit the server starts on what was acknowledged.
    ServerConfig cfg;
    cfg.root = root;
    ProofServer after(cfg);
    ASSERT_NO_THROW(after.start());
    ASSERT_TRUE(after.read(1, 0, "Disk/Kept", 2));
    EXPECT_EQ(after.read(1, 0, "Disk/Kept", 2)->i, 42);
    EXPECT_TRUE(after.ticketExists(0, 0));
    after.stop();
    EXPECT_GT(fs::file_size(root / "store.tsv"), 0u);
    fs::remove_all(root);
    fs::remove_all(local);
}

// Changes the disk refused (a key, a job's start, a job's deletion) are
// answered as not saved and taken back at once: once the disk takes
// changes again, and after a kill, none of them is in force and the job
// answered as not started never prints.
TEST(Proofsimd, AChangeAnsweredAsNotSavedIsTakenBackAndNeverRunsLater)
{
    const ChartJobs jobs{makeTempDir("undone")};
    const rlim_t limit = 256 * 1024;
    Child c;
    std::vector<std::string> args = jobs.daemonArgs();
    args.insert(args.end(), {"--step-ms", "50"});
    std::string name = startDaemon(c, jobs.root, {{RLIMIT_FSIZE, limit}}, args);
    ASSERT_FALSE(name.empty());
    int32_t refused = -1, control = -1, kept = -1;
    {
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        const int32_t printer = jobs.makePrinter(s);
        ASSERT_GE(printer, 0);
        refused = jobs.makeJob(s, printer, 0, false);
        control = jobs.makeJob(s, printer, 1, false);
        kept = jobs.makeJob(s, printer, 2, false);
        ASSERT_TRUE(refused >= 0 && control >= 0 && kept >= 0);
        const std::string huge(limit, 'h');
        EXPECT_FALSE(s.access->setParameter(s.h(), 1, 0, "Disk/Huge", 4, huge.c_str(), -1));
        const int32_t v = 7;
        EXPECT_FALSE(s.access->setParameter(s.h(), 1, 0, "Disk/Refused", 2, &v, -1));
        EXPECT_FALSE(ChartJobs::start(s, refused));
        ComPanelRemoteBlock b{};
        b.ticketId = kept;
        b.ticketType = 3;
        EXPECT_NE(clientLibrary().remoteOperation(s.block.session, "remote.job.delete", sizeof b, &b), 0);
        // Taken back before the answer.
        int32_t got = 0;
        EXPECT_FALSE(s.access->getParameter(s.h(), 1, 0, "Disk/Refused", 2, &got, 0));
        EXPECT_EQ(statusOf(s, refused), 1);
        EXPECT_EQ(statusOf(s, kept), 1) << "the deleted job is there again";

        // The disk takes changes again.
        rlimit lifted{};
        ASSERT_EQ(::prlimit(c.pid, RLIMIT_FSIZE, nullptr, &lifted), 0);
        lifted.rlim_cur = lifted.rlim_max;
        ASSERT_EQ(::prlimit(c.pid, RLIMIT_FSIZE, &lifted, nullptr), 0);
        ASSERT_TRUE(ChartJobs::start(s, control));
        int32_t status = -1;
        for (int wait = 0; wait < 2400 && status != 49 && status != 80; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            status = statusOf(s, control);
        }
        EXPECT_EQ(status, 49);
        EXPECT_EQ(statusOf(s, refused), 1);
        EXPECT_EQ(jobs.sheets(0), 0u);
    }
    killHard(c);
    name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
    ASSERT_FALSE(name.empty());
    {
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        int32_t got = 0;
        EXPECT_FALSE(s.access->getParameter(s.h(), 1, 0, "Disk/Refused", 2, &got, 0));
        const char* huge = nullptr;
        EXPECT_FALSE(s.access->getParameter(s.h(), 1, 0, "Disk/Huge", 4, &huge, 0));
        EXPECT_EQ(statusOf(s, refused), 1);
        EXPECT_EQ(statusOf(s, kept), 1);
        EXPECT_EQ(statusOf(s, control), 49);
    }
    EXPECT_EQ(jobs.sheets(0), 0u) << "the job answered as not started printed";
    EXPECT_EQ(jobs.sheets(1), 1u);
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c), 0);
    fs::remove_all(jobs.root);
}

// A restart runs only the jobs whose start a client asked for and the
// server saved, after a stop and after a kill alike. Job tickets never
// started stay as they are: one whose keys were written one by one, one
// that is nothing but a new ticket, and one whose start the full disk
// refused; none of them fails or prints. A start acknowledged before the
// stop runs after it, also on a ticket still at the status a new ticket
// has.
TEST(Proofsimd, ARestartRunsOnlyTheJobsAClientStarted)
{
    struct Stop
    {
        const char* what;
        int signal;
    };
    for (const Stop stop : {Stop{"a stop", SIGTERM}, Stop{"a kill", SIGKILL}}) {
        const ChartJobs jobs{makeTempDir("unstarted")};
        const rlim_t limit = 256 * 1024;
        Child c;
        std::vector<std::string> args = jobs.daemonArgs();
        // Nothing runs before the stop, so whatever runs after it was listed
        // again by the start.
        args.push_back("--manual-jobs");
        std::string name = startDaemon(c, jobs.root, {{RLIMIT_FSIZE, limit}}, args);
        ASSERT_FALSE(name.empty()) << stop.what;
        struct Made
        {
            const char* what;
            int32_t id = -1;
            int chart = -1; // -1: no input
            bool started = false;
        };
        std::vector<Made> made;
        {
            ClientSession s(name);
            ASSERT_TRUE(s.ok()) << stop.what;
            const int32_t printer = jobs.makePrinter(s);
            ASSERT_GE(printer, 0);
            Made keys{"keys written one by one", jobs.makeJob(s, printer, 0, false, false), 0};
            Made bare{"a new ticket only"};
            ASSERT_TRUE(s.access->newTicket(s.h(), 3, &bare.id));
            Made classified{"started", jobs.makeJob(s, printer, 1, false), 1, true};
            Made fresh{"started at a new ticket's status", jobs.makeJob(s, printer, 2, false, false), 2, true};
            Made refused{"a start the disk refused", jobs.makeJob(s, printer, 3, false, false), 3};
            for (const Made* m : {&keys, &classified, &fresh, &refused})
                ASSERT_GE(m->id, 0) << m->what;
            ASSERT_TRUE(ChartJobs::start(s, classified.id));
            ASSERT_TRUE(ChartJobs::start(s, fresh.id));
            const std::string huge(limit, 'h');
            EXPECT_FALSE(s.access->setParameter(s.h(), 1, 0, "Disk/Huge", 4, huge.c_str(), -1));
            EXPECT_FALSE(ChartJobs::start(s, refused.id)) << "a start the disk refused is not acknowledged";
            made = {keys, bare, classified, fresh, refused};
            for (const Made& m : made)
                EXPECT_EQ(statusOf(s, m.id), 0) << m.what << ", before " << stop.what;
        }
        // The disk takes changes again, so that a stop can save.
        rlimit lifted{};
        ASSERT_EQ(::prlimit(c.pid, RLIMIT_FSIZE, nullptr, &lifted), 0);
        lifted.rlim_cur = lifted.rlim_max;
        ASSERT_EQ(::prlimit(c.pid, RLIMIT_FSIZE, &lifted, nullptr), 0);
        if (stop.signal == SIGTERM) {
            kill(c.pid, SIGTERM);
            ASSERT_EQ(waitExit(c), 0) << stop.what;
        } else {
            killHard(c);
        }

        name = startDaemon(c, jobs.root, {}, jobs.daemonArgs());
        ASSERT_FALSE(name.empty()) << stop.what;
        ClientSession s(name);
        ASSERT_TRUE(s.ok()) << stop.what;
        // The runner steps every running job in each of its rounds, so by
        // the time the started ones have printed, one listed with them would
        // have left its status too.
        const auto startedEnded = [&] {
            return std::all_of(made.begin(), made.end(), [&](const Made& m) {
                const int32_t status = statusOf(s, m.id);
                return !m.started || status == 49 || status == 80;
            });
        };
        for (int wait = 0; wait < 2400 && !startedEnded(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        for (const Made& m : made) {
            const std::string which = std::string(m.what) + ", after " + stop.what;
            const char* error = nullptr;
            const bool failed = s.access->getParameter(s.h(), 3, m.id, "Process/ErrorMessage", 4, &error, 0);
            EXPECT_FALSE(failed) << which << ": " << (failed ? error : "");
            if (m.started) {
                EXPECT_EQ(statusOf(s, m.id), 49) << which;
                EXPECT_EQ(jobs.sheets(m.chart), 1u) << which;
            } else {
                EXPECT_EQ(statusOf(s, m.id), 0) << which;
                if (m.chart >= 0)
                    EXPECT_EQ(jobs.sheets(m.chart), 0u) << which;
            }
        }
        kill(c.pid, SIGTERM);
        EXPECT_EQ(waitExit(c), 0);
        fs::remove_all(jobs.root);
    }
}

TEST(Proofsimd, RunningOutOfDescriptorsIsWaitedOut)
{
    fs::path root = makeTempDir("emfile");
    Child c;
    std::string name = startDaemon(c, root, {{RLIMIT_NOFILE, 32}});
    ASSERT_FALSE(name.empty());
    std::vector<int> held;
    for (int i = 0; i < 48; ++i) {
        int fd = rawConnect(name);
        if (fd >= 0)
            held.push_back(fd);
    }
    EXPECT_GT(held.size(), 32u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int fd : held)
        ::close(fd);
    // The server takes connections again once descriptors are free.
    setenv("COMPANEL_TIMEOUT_MS", "1000", 1);
    bool served = false;
    for (int attempt = 0; attempt < 5 && !served; ++attempt) {
        ClientSession s(name);
        served = s.ok();
        if (!served)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    unsetenv("COMPANEL_TIMEOUT_MS");
    EXPECT_TRUE(served);
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c), 0);
    fs::remove_all(root);
}

namespace {

// The names in the server's temporary folder of a snapshot's temporary
// (".store.tsv.<hex>.tmp").
std::vector<std::string> snapshotTemporaries(const fs::path& root)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(root / ".temporary")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".store.tsv.", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            out.push_back(name);
    }
    return out;
}

} // namespace

namespace {

// Every file under the folder (links not followed) named as a written
// file's temporary (".<name>.<16 hex digits>.tmp").
std::vector<fs::path> temporariesUnder(const fs::path& folder)
{
    static const std::regex kTemporary(R"(\..+\.[0-9a-f]{16}\.tmp)");
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (std::regex_match(entry.path().filename().string(), kTemporary))
            out.push_back(entry.path());
    return out;
}

// Waits on the inotify descriptor until a file whose name starts with prefix
// is created in the watched folder; false when none came.
bool waitForCreated(int watch, const std::string& prefix)
{
    alignas(inotify_event) char events[4096];
    for (;;) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 120000) != 1)
            return false;
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len && std::string(e->name).rfind(prefix, 0) == 0)
                return true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
}

} // namespace

// A kill while a client's file.put is written leaves the file's temporary in
// the server's temporary folder; the next start removes it, and every file
// whose put was acknowledged is there whole, in the folder the client named.
TEST(Proofsimd, AKillDuringAFilePutLeavesNoTemporaryPastTheNextStart)
{
    const fs::path root = makeTempDir("putkill");
    const fs::path local = makeTempDir("putkill-local");
    const fs::path folder = root / "output" / "proofs" / "week 1";
    const fs::path temporaries = root / ".temporary";
    fs::create_directories(folder);
    const auto& lib = clientLibrary();
    std::map<std::string, std::string> acknowledged; // server path -> content
    Child c;
    std::string name = startDaemon(c, root);
    ASSERT_FALSE(name.empty());
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, temporaries.c_str(), IN_CREATE), 0);
    int caught = 0;
    for (int round = 0; round < 6 && caught < 2; ++round) {
        ClientSession s(name);
        ASSERT_TRUE(s.ok()) << "round " << round;
        const std::string small = "$(OUTPUT)/proofs/week 1/kept " + std::to_string(round) + ".txt";
        const std::string smallText = "kept in round " + std::to_string(round);
        std::ofstream(local / "small.txt", std::ios::binary | std::ios::trunc) << smallText;
        ASSERT_EQ(lib.putFile(s.block.session, (local / "small.txt").c_str(), small.c_str()), 0);
        acknowledged[small] = smallText;
        const std::string large = "$(OUTPUT)/proofs/week 1/large.bin";
        const std::string largeText(12u << 20, char('a' + round));
        std::ofstream(local / "large.bin", std::ios::binary | std::ios::trunc) << largeText;
        int putResult = -1;
        std::thread writer(
            [&] { putResult = lib.putFile(s.block.session, (local / "large.bin").c_str(), large.c_str()); });
        const bool created = waitForCreated(watch, ".large.bin.");
        killHard(c);
        writer.join();
        if (putResult == 0)
            acknowledged[large] = largeText;
        caught += created && !temporariesUnder(temporaries).empty() ? 1 : 0;
        name = startDaemon(c, root);
        ASSERT_FALSE(name.empty()) << "round " << round;
        EXPECT_EQ(temporariesUnder(temporaries), std::vector<fs::path>()) << "round " << round;
    }
    ::close(watch);
    EXPECT_GE(caught, 1) << "no kill came while a put was written";
    // Leftovers of several writers planted in the temporary folder go too; a
    // folder of that form there stays, and so does every file of that form
    // elsewhere in the root: a client's own.
    killHard(c);
    for (const char* left : {".x.icc.0123456789abcdef.tmp", ".b.tsv.fedcba9876543210.tmp"})
        std::ofstream(temporaries / left) << "partial";
    fs::create_directory(temporaries / ".dir.00000000000000aa.tmp");
    std::vector<fs::path> clients;
    fs::create_directories(root / "paper" / "a" / "b");
    for (const fs::path& kept :
         {root / "paper" / "a" / "b" / ".x.icc.0123456789abcdef.tmp", root / "backup" / ".b.tsv.fedcba9876543210.tmp",
          root / "hotfolder" / ".j.pdf.00000000000000ff.tmp", folder / ".notes.00000000000000aa.tmp"}) {
        std::ofstream(kept) << "a client's";
        clients.push_back(kept);
    }
    // Nor is a link in the temporary folder followed out of the root.
    fs::create_directories(local / "outside");
    const fs::path outside = local / "outside" / "o.bin";
    std::ofstream(outside) << "not the server's";
    fs::create_symlink(outside, temporaries / ".o.bin.0123456789abcdef.tmp");
    name = startDaemon(c, root);
    ASSERT_FALSE(name.empty());
    std::vector<fs::path> expected = clients;
    expected.push_back(temporaries / ".dir.00000000000000aa.tmp");
    expected.push_back(temporaries / ".o.bin.0123456789abcdef.tmp");
    std::sort(expected.begin(), expected.end());
    std::vector<fs::path> found = temporariesUnder(root);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(fs::exists(outside));
    ClientSession s(name);
    ASSERT_TRUE(s.ok());
    for (const auto& [path, content] : acknowledged) {
        const fs::path got = local / "got";
        fs::remove(got);
        ASSERT_EQ(lib.getFile(s.block.session, got.c_str(), path.c_str()), 0) << path;
        std::ifstream in(got, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.size(), content.size()) << path;
        EXPECT_TRUE(text == content) << path << " changed";
    }
    EXPECT_GE(acknowledged.size(), 2u);
    killHard(c);
    fs::remove_all(root);
    fs::remove_all(local);
}

// A client may store a file under any name, that of a written file's
// temporary too: acknowledged, it is there after a clean start and after a
// kill, and what the server left in its own temporary folder is still swept.
TEST(Proofsimd, AClientFileNamedAsATemporaryIsKeptPastTheNextStart)
{
    const fs::path root = makeTempDir("clienttmp");
    const fs::path local = makeTempDir("clienttmp-local");
    const auto& lib = clientLibrary();
    const struct
    {
        const char* serverPath;
        fs::path stored;
    } files[] = {
        {"docs/.notes.0123456789abcdef.tmp", root / "docs" / ".notes.0123456789abcdef.tmp"},
        {"$(PAPER)/.p.icc.fedcba9876543210.tmp", root / "paper" / ".p.icc.fedcba9876543210.tmp"},
        {"$(OUTPUT)/a/b/.store.tsv.00000000000000ff.tmp",
         root / "output" / "a" / "b" / ".store.tsv.00000000000000ff.tmp"},
    };
    Child c;
    std::string name = startDaemon(c, root);
    ASSERT_FALSE(name.empty());
    {
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        for (const auto& f : files) {
            std::ofstream(local / "put", std::ios::binary | std::ios::trunc) << "stored as " << f.serverPath;
            ASSERT_EQ(lib.putFile(s.block.session, (local / "put").c_str(), f.serverPath), 0) << f.serverPath;
            EXPECT_TRUE(fs::is_regular_file(f.stored)) << f.stored;
        }
    }
    const fs::path left = root / ".temporary" / ".x.icc.0123456789abcdef.tmp";
    for (const bool clean : {true, false}) {
        std::ofstream(left) << "partial";
        if (clean) {
            kill(c.pid, SIGTERM);
            ASSERT_EQ(waitExit(c), 0);
        } else {
            killHard(c);
        }
        name = startDaemon(c, root);
        ASSERT_FALSE(name.empty()) << clean;
        EXPECT_FALSE(fs::exists(left)) << "the server's own leftover stays after a " << (clean ? "clean" : "hard")
                                       << " stop";
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        for (const auto& f : files) {
            const fs::path got = local / "got";
            fs::remove(got);
            ASSERT_EQ(lib.getFile(s.block.session, got.c_str(), f.serverPath), 0) << f.serverPath << " " << clean;
            std::ifstream in(got, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, std::string("stored as ") + f.serverPath) << clean;
        }
    }
    killHard(c);
    fs::remove_all(root);
    fs::remove_all(local);
}

// A kill while the store's snapshot is written leaves its temporary in the
// server's temporary folder; the next server, which holds the root alone, removes it and keeps
// what the killed one acknowledged. Other files are left alone.
TEST(Proofsimd, AKillDuringASnapshotLeavesNoTemporaryPastTheNextStart)
{
    const fs::path root = makeTempDir("snapshotkill");
    Child c;
    std::string name = startDaemon(c, root);
    ASSERT_FALSE(name.empty());
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (root / ".temporary").c_str(), IN_CREATE), 0);
    int32_t kept = -1;
    bool caught = false;
    // Each round a large value pushes the journal past its bound and the
    // server writes a snapshot; the kill comes as its temporary appears.
    for (int round = 0; round < 5 && !caught; ++round) {
        ClientSession s(name);
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(s.access->newTicket(s.h(), 2, &kept));
        const int32_t v = 7;
        ASSERT_TRUE(s.access->setParameter(s.h(), 2, kept, "Kept/Value", 2, &v, -1));
        const std::string large(9u << 20, char('a' + round));
        std::thread writer([&] { s.access->setParameter(s.h(), 1, 0, "Large", 4, large.c_str(), -1); });
        bool created = false;
        alignas(inotify_event) char events[4096];
        while (!created) {
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 120000) != 1)
                break; // no snapshot began: the kill below finds no temporary
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len && std::string(e->name).rfind(".store.tsv.", 0) == 0)
                    created = true;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        killHard(c);
        writer.join();
        caught = !snapshotTemporaries(root).empty();
        name = startDaemon(c, root);
        ASSERT_FALSE(name.empty()) << "round " << round;
        EXPECT_TRUE(snapshotTemporaries(root).empty()) << "round " << round;
    }
    ::close(watch);
    EXPECT_TRUE(caught) << "no kill came while a snapshot was written";
    // Planted leftovers of several kills go too; a file of another name and
    // a folder of that form stay.
    killHard(c);
    for (const char* left : {".store.tsv.0123456789abcdef.tmp", ".store.tsv.fedcba9876543210.tmp"})
        std::ofstream(root / ".temporary" / left) << "partial";
    std::ofstream(root / ".temporary" / "notes.tmp") << "mine";
    fs::create_directory(root / ".temporary" / ".store.tsv.00000000000000aa.tmp");
    name = startDaemon(c, root);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(snapshotTemporaries(root), std::vector<std::string>{".store.tsv.00000000000000aa.tmp"});
    EXPECT_TRUE(fs::exists(root / ".temporary" / "notes.tmp"));
    ClientSession s(name);
    ASSERT_TRUE(s.ok());
    int32_t v = -1;
    EXPECT_TRUE(s.access->getParameter(s.h(), 2, kept, "Kept/Value", 2, &v, 0));
    EXPECT_EQ(v, 7);
    killHard(c);
    fs::remove_all(root);
}

// A root that cannot be made is told with the reason the system gave.
TEST(Proofsimd, ARootThatCannotBeMadeIsToldWithItsReason)
{
    const fs::path base = makeTempDir("unmakeable");
    std::ofstream(base / "file") << "not a folder";
    const fs::path root = base / "file" / "state";
    Child c;
    spawn(c, {"--root", root.string(), "--port", "0"}, loginEnv());
    const std::string said = readLine(c.out);
    EXPECT_EQ(said.rfind("proofsimd: cannot make the state folder '" + root.string() + "': ", 0), 0u) << said;
    EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
    EXPECT_EQ(waitExit(c), 1);
    fs::remove_all(base);
}
