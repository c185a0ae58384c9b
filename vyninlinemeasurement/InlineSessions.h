// The sessions of started inline-measurement jobs: their state and status
// text, the caller's progress callbacks, and the table that routes the
// proof server's notifications to them by connection and job id.
#pragma once

#include "vyninlinemeasurement/VynInlineMeasurement.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace vynim {

// States of a session, see measurementStatusCallback.
enum SessionState : int {
    Started = 5,
    Processed = 4,
    Printing = 3,
    Printed = 2,
    Verifiable = 1,
    Verified = 0,
    Aborted = -1,
    Invalid = -2,
    Cancelled = -3
};

struct InlineJobSession
{
    std::atomic<int> state{Started};
    std::atomic<VynIMProgressCallback> outputProgress{nullptr};
    std::atomic<VynIMProgressCallback> printProgress{nullptr};
    // Set by the first print progress passed on; a job that printed before
    // its callbacks were registered gets one at 100 when its status says so.
    std::atomic<bool> printProgressSeen{false};
    // The status text lives as long as the library: handed-out pointers point
    // here. Writes are serialised; readers get the latest complete text.
    char text[1024] = "";
    std::mutex textMutex;
    // What a cancel asks of the server while the measurement still runs: the
    // measurement sends it on its own connection before it lets go of that
    // connection, so the caller of the cancel never waits for the server.
    // Under requestMutex, which is never held while the server is asked.
    enum Request : int {
        NoRequest = 0,
        CancelJob = 1,
        DeleteJob = 2
    };
    std::mutex requestMutex;
    int askedOfServer = NoRequest;
    // Set by the measurement once it takes no more requests: a later cancel
    // asks the server itself.
    bool measurementEnded = false;

    void set(int newState, const char* newText);
    // Moves a running session (state above 0) only; false when it had ended.
    bool advance(int newState, const char* newText);
    void setText(const char* newText);
};

// Makes a session for the job on that connection and enters it before the
// job starts; a later job of the same connection and id replaces it.
std::shared_ptr<InlineJobSession> startSession(const char* server, int jobId, VynIMProgressCallback outputProgress,
                                               VynIMProgressCallback printProgress);
// The session of a job on a connection (names without regard to case).
std::shared_ptr<InlineJobSession> findSession(const char* server, int jobId);
// The most recently started session of a job id on any connection.
std::shared_ptr<InlineJobSession> lastSessionOf(int jobId);

// Moves a running session by a proof-server status code as the status
// callback does (codes the table does not list change nothing).
void applyStatusCode(InlineJobSession& session, int code);
// Passes on a print progress of 100 once, when the status code says the job
// printed and no print progress of the job reached the session.
void catchUpPrintProgress(InlineJobSession& session, int jobId, int code, char* server);

// The callbacks handed to the connection library.
void measurementStatusCallback(int jobId, void* statusValue, char* statusText, char* server);
void outputProgressForwarder(int jobId, void* context, int percent, char* server);
void printProgressForwarder(int jobId, void* context, int percent, char* server);

} // namespace vynim
