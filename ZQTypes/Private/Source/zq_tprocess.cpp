// Processes through posix_spawn with an argument vector; no shell ever sees
// a command line. Children get only the standard descriptors.
#include "ZQTypes/zq_tprocess.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tlist.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

extern char** environ;

namespace {

const char kFile[] = "ZQTypes/Private/Source/zq_tprocess";

ZQ_TObject* CreateProcess() { return new ZQ_TProcess(); }

// The class has a one-time set-up of its own, which has nothing to do.
bool InitializeProcess() { return true; }

[[noreturn]] void RaiseWithCommandLine(int line, bool alreadyBound, const char* commandLine)
{
    ZQ_TAny data{ZQ_TString(commandLine ? commandLine : "")};
    if (alreadyBound)
        zq_raise<ZQ_EProcessAlreadyBound>(kFile, line, ZQ_TString(), data);
    zq_raise<ZQ_ECouldNotCreateProcess>(kFile, line, ZQ_TString(), data);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Through the system calls: the C library's declarations lack C linkage here.
int PidfdOpen(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }
int PidfdKill(int pidfd, int signal) { return int(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0)); }

} // namespace

struct ZQ_TProcess::Record
{
    pid_t pid = 0;
    int pidfd = -1;     // for attached processes
    bool child = false; // ours to reap
    bool self = false;
    bool ended = false;
    bool killed = false;
    int32_t exitCode = 0;
};

namespace {

void FreeRecord(ZQ_TProcess::Record* r)
{
    if (!r)
        return;
    if (r->pidfd >= 0)
        close(r->pidfd);
    r->~Record();
    zq_free(r);
}

ZQ_TProcess::Record* NewRecord() { return new (zq_malloc(sizeof(ZQ_TProcess::Record))) ZQ_TProcess::Record(); }

void Ended(ZQ_TProcess::Record& r, int status)
{
    r.ended = true;
    if (r.killed)
        r.exitCode = 1;
    else if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.exitCode = 128 + WTERMSIG(status);
}

// Looks (or waits) for the end of the process; true once it has ended.
bool Poll(ZQ_TProcess::Record& r, bool wait)
{
    if (r.ended || r.self)
        return r.ended;
    if (r.child) {
        int status = 0;
        pid_t got;
        do
            got = waitpid(r.pid, &status, wait ? 0 : WNOHANG);
        while (got < 0 && errno == EINTR);
        if (got == r.pid)
            Ended(r, status);
        else if (got < 0 && errno == ECHILD)
            r.ended = true; // reaped elsewhere
        return r.ended;
    }
    if (r.pidfd >= 0) {
        pollfd p{r.pidfd, POLLIN, 0};
        int rc;
        do
            rc = poll(&p, 1, wait ? -1 : 0);
        while (rc < 0 && errno == EINTR);
        if (rc > 0)
            r.ended = true;
        return r.ended;
    }
    // No descriptor for the process: it is gone, or not ours to watch.
    for (;;) {
        if (kill(r.pid, 0) != 0 && errno == ESRCH) {
            r.ended = true;
            return true;
        }
        if (!wait)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

ZQ_TClassInfo* ZQ_TProcess::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TProcess", sizeof(ZQ_TProcess), ZQ_TObject::ClassInfo(), &CreateProcess,
                                  &InitializeProcess, {});
}

void* ZQ_TProcess::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TProcess") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TProcess::ZQ_TProcess() = default;

ZQ_TProcess::ZQ_TProcess(const char* commandLine) { Start(commandLine); }

ZQ_TProcess::ZQ_TProcess(const ZQ_TString& program, const ZQ_TList* arguments)
{
    std::vector<std::string> argv{program.ToUTF8()};
    if (arguments)
        for (const ZQ_TListNode* n = arguments->IsEmpty() ? nullptr : arguments->FirstNode(); n; n = n->next)
            argv.push_back(static_cast<const ZQ_TString*>(n->value.CheckedCast("ZQ_TString", kFile, 81))->ToUTF8());
    Launch(argv, BuildCommandLine(program, arguments).ToUTF8());
}

ZQ_TProcess::~ZQ_TProcess() { FreeRecord(m_record); }

ZQ_TProcess& ZQ_TProcess::Start(const char* commandLine)
{
    if (m_record)
        RaiseWithCommandLine(151, true, commandLine);
    Launch(SplitCommandLine(commandLine), commandLine);
    return *this;
}

void ZQ_TProcess::Launch(const std::vector<std::string>& arguments, const char* commandLine)
{
    if (arguments.empty() || arguments[0].empty())
        RaiseWithCommandLine(596, false, commandLine);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the standard descriptors go to the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        RaiseWithCommandLine(596, false, commandLine);
    }
    Record* r = NewRecord();
    r->pid = pid;
    r->child = true;
    m_record = r;
}

void ZQ_TProcess::RequireBound(int line) const
{
    if (!m_record)
        zq_raise<ZQ_EProcessNotBound>(kFile, line);
}

ZQ_TProcess& ZQ_TProcess::Wait()
{
    RequireBound(158);
    if (m_record->self)
        zq_raise<ZQ_EProcessException>(kFile, 158, ZQ_TString("the calling process cannot wait for its own end"));
    Poll(*m_record, true);
    return *this;
}

ZQ_TProcess& ZQ_TProcess::Kill()
{
    RequireBound(165);
    Record& r = *m_record;
    // Ended at once with the exit code any killed process gets: no handler
    // and no destructor runs, as for a process killed from outside.
    if (r.self)
        _exit(1);
    if (Poll(r, false))
        return *this;
    r.killed = true;
    if (r.child)
        kill(r.pid, SIGKILL);
    else if (r.pidfd >= 0)
        PidfdKill(r.pidfd, SIGKILL);
    return *this;
}

bool ZQ_TProcess::IsRunning()
{
    RequireBound(172);
    return !Poll(*m_record, false);
}

int32_t ZQ_TProcess::GetExitCode()
{
    RequireBound(178);
    if (!Poll(*m_record, false))
        return 0;
    return m_record->exitCode;
}

ZQ_TAny ZQ_TProcess::GetProcessId()
{
    RequireBound(184);
    return ZQ_TAny(uint32_t(m_record->pid));
}

ZQ_TProcess* ZQ_TProcess::Attach(const ZQ_TAny& processId)
{
    auto* p = new ZQ_TProcess();
    Record* r = NewRecord();
    r->pid = pid_t(processId.ToUInt32());
    r->pidfd = r->pid > 0 ? PidfdOpen(r->pid) : -1;
    if (r->pid <= 0 || (r->pidfd < 0 && errno == ESRCH))
        r->ended = true;
    p->m_record = r;
    return p;
}

ZQ_TProcess* ZQ_TProcess::CurrentProcess()
{
    static ZQ_TProcess* current = new ZQ_TProcess();
    const pid_t pid = getpid();
    if (!current->m_record || current->m_record->pid != pid) {
        FreeRecord(current->m_record);
        Record* r = NewRecord();
        r->pid = pid;
        r->self = true;
        current->m_record = r;
    }
    return current;
}

ZQ_TString ZQ_TProcess::ProgramName(const ZQ_TString& path)
{
    int start = 0;
    const char16_t* units = path.Units();
    for (unsigned i = 0; i < path.Length(); ++i)
        if (units[i] == u'/' || units[i] == u'\\')
            start = int(i) + 1;
    int end = int(path.Length());
    if (path.Length() > 4) {
        const ZQ_TString tail = path.SubString(end - 4).ToLower();
        if (tail == ".exe" || tail == ".com" || tail == ".bat")
            end -= 4;
    }
    return path.SubString(start, end - start);
}

ZQ_TString ZQ_TProcess::BuildCommandLine(const ZQ_TString& program, const ZQ_TList* arguments)
{
    std::string line = program.ToUTF8();
    if (arguments) {
        for (const ZQ_TListNode* n = arguments->IsEmpty() ? nullptr : arguments->FirstNode(); n; n = n->next) {
            const std::string a =
                static_cast<const ZQ_TString*>(n->value.CheckedCast("ZQ_TString", kFile, 81))->ToUTF8();
            const bool quote = a.empty() || a.find_first_of(" \t\n\v") != std::string::npos;
            std::string out;
            size_t backslashes = 0;
            for (char c : a) {
                if (c == '\\') {
                    ++backslashes;
                    continue;
                }
                // Backslashes before a quote are doubled, then the quote escaped.
                out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
                backslashes = 0;
                out += c;
            }
            // Before the closing quote, trailing backslashes are doubled too.
            out.append(quote ? backslashes * 2 : backslashes, '\\');
            line += ' ';
            line += quote ? '"' + out + '"' : out;
        }
    }
    return ZQ_TString(line.c_str());
}

std::vector<std::string> ZQ_TProcess::SplitCommandLine(const char* commandLine)
{
    std::vector<std::string> result;
    if (!commandLine)
        return result;
    const char* p = commandLine;
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return result;
    // The program: up to the first blank, or within quotes; no escapes.
    std::string program;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            program += *p++;
        if (*p == '"')
            ++p;
    } else {
        while (*p && !IsBlank(*p))
            program += *p++;
    }
    result.push_back(program);
    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        std::string arg;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            size_t backslashes = 0;
            while (*p == '\\') {
                ++backslashes;
                ++p;
            }
            if (*p == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    arg += '"';
                    ++p;
                } else if (quoted && p[1] == '"') {
                    arg += '"'; // "" within quotes is a literal quote
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                arg.append(backslashes, '\\');
                if (*p && (quoted || !IsBlank(*p)))
                    arg += *p++;
            }
        }
        result.push_back(arg);
    }
    return result;
}
