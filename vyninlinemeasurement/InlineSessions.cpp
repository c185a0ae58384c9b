// Session table of the inline measurement: sessions keyed by connection and
// job id, never freed while the library is loaded (status texts handed out
// point into them), and the notification callbacks that move their states.
#include "vyninlinemeasurement/InlineSessions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

namespace vynim {

namespace {

std::string key(const char* server)
{
    std::string k = server ? server : "";
    for (auto& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

struct Table
{
    std::mutex mutex;
    std::map<std::pair<std::string, int>, std::shared_ptr<InlineJobSession>> byJob;
    std::map<int, std::shared_ptr<InlineJobSession>> lastById;
    // Replaced sessions stay alive: callers may still hold their texts.
    std::deque<std::shared_ptr<InlineJobSession>> retired;
};

Table& table()
{
    static Table t;
    return t;
}

struct StatusRow
{
    int code;
    int state;
    const char* text;
};

// clang-format off
const StatusRow kStatusRows[] = {
    {0,    Aborted,    "job is aborted"},
    {65,   Aborted,    "job is aborted"},
    {80,   Aborted,    "job is aborted"},
    {81,   Aborted,    "job is aborted"},
    {256,  Aborted,    "job is aborted"},
    {257,  Aborted,    "job is aborted"},
    {1,    Invalid,    "job is invalid or not classified"},
    {33,   Processed,  "job is processed"},
    {49,   Printed,    "job is printed"},
    {208,  Verifiable, "job can be verified"},
    {211,  Verified,   "job verification successed  (set by verifier)"},
    {212,  Verified,   "job's verification failed (set by verifier)"},
    {4096, Cancelled,  "job processing/printing was canceled by user"},
};
// clang-format on

const StatusRow* statusRowOf(int code)
{
    const auto row = std::find_if(std::begin(kStatusRows), std::end(kStatusRows),
                                  [code](const StatusRow& r) { return r.code == code; });
    return row == std::end(kStatusRows) ? nullptr : row;
}

void forward(std::atomic<VynIMProgressCallback> InlineJobSession::*member, int jobId, void* context, int percent,
             char* server)
{
    auto session = findSession(server, jobId);
    if (!session)
        return;
    if (VynIMProgressCallback cb = ((*session).*member).load())
        cb(jobId, context, percent, server);
}

} // namespace

void InlineJobSession::set(int newState, const char* newText)
{
    setText(newText);
    state.store(newState);
}

bool InlineJobSession::advance(int newState, const char* newText)
{
    int now = state.load();
    while (now > 0)
        if (state.compare_exchange_weak(now, newState)) {
            setText(newText);
            return true;
        }
    return false;
}

void InlineJobSession::setText(const char* newText)
{
    std::lock_guard<std::mutex> lock(textMutex);
    std::snprintf(text, sizeof text, "%s", newText ? newText : "");
}

std::shared_ptr<InlineJobSession> startSession(const char* server, int jobId, VynIMProgressCallback outputProgress,
                                               VynIMProgressCallback printProgress)
{
    auto s = std::make_shared<InlineJobSession>();
    s->outputProgress.store(outputProgress);
    s->printProgress.store(printProgress);
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto& slot = t.byJob[{key(server), jobId}];
    if (slot)
        t.retired.push_back(slot);
    slot = s;
    t.lastById[jobId] = s;
    return s;
}

std::shared_ptr<InlineJobSession> findSession(const char* server, int jobId)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byJob.find({key(server), jobId});
    return it == t.byJob.end() ? nullptr : it->second;
}

std::shared_ptr<InlineJobSession> lastSessionOf(int jobId)
{
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.lastById.find(jobId);
    return it == t.lastById.end() ? nullptr : it->second;
}

void applyStatusCode(InlineJobSession& session, int code)
{
    if (const StatusRow* row = statusRowOf(code))
        session.advance(row->state, row->text);
}

void measurementStatusCallback(int jobId, void* statusValue, char* statusText, char* server)
{
    if (statusText) {
        std::printf("%s, %d--%s\n", server ? server : "", jobId, statusText);
        std::fflush(stdout);
    }
    auto session = findSession(server, jobId);
    if (!session || !statusValue || session->state.load() <= 0)
        return;
    const int code = *static_cast<const int*>(statusValue);
    catchUpPrintProgress(*session, jobId, code, server);
    applyStatusCode(*session, code);
}

void catchUpPrintProgress(InlineJobSession& session, int jobId, int code, char* server)
{
    const StatusRow* row = statusRowOf(code);
    if (!row || row->state < Verified || row->state > Printed)
        return;
    if (session.printProgressSeen.exchange(true))
        return;
    if (VynIMProgressCallback cb = session.printProgress.load())
        cb(jobId, nullptr, 100, server);
}

void outputProgressForwarder(int jobId, void* context, int percent, char* server)
{
    forward(&InlineJobSession::outputProgress, jobId, context, percent, server);
}

void printProgressForwarder(int jobId, void* context, int percent, char* server)
{
    if (auto session = findSession(server, jobId))
        session->printProgressSeen.store(true);
    forward(&InlineJobSession::printProgress, jobId, context, percent, server);
}

} // namespace vynim
