// The session table's routing of the proof server's notifications.
#include "vyninlinemeasurement/InlineSessions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The callback is a plain function pointer and cannot capture, so it records into this shared
// list; each test or case clears it first.
std::vector<int>& printPercents()
{
    static std::vector<int> p;
    return p;
}
void onPrintProgress(int, void*, int percent, char*) { printPercents().push_back(percent); }

char* c(const char* s) { return const_cast<char*>(s); }

// The callback gets the address of this function's own copy of the code, valid only during the
// call.
void status(int jobId, int code, const char* server)
{
    vynim::measurementStatusCallback(jobId, &code, c("status"), c(server));
}

TEST(InlineSessions, AJobThatPrintedBeforeItsCallbacksGetsOnePrintProgressWhenItsStatusSaysSo)
{
    struct Case
    {
        const char* what;
        std::vector<int> progressBefore;
        std::vector<int> codes;
        std::vector<int> expected;
    };
    // In the first row 33 adds nothing and the later codes together add a single 100. In "progress
    // seen" the list already holds 0 and 50, so 49 and 208 add nothing.
    const Case cases[] = {
        {"printed, no progress seen", {}, {33, 49, 208, 211}, {100}},
        {"verifiable first", {}, {208, 211}, {100}},
        {"verification failed", {}, {212}, {100}},
        {"progress seen", {0, 50}, {49, 208}, {0, 50}},
        {"not printed yet", {}, {33}, {}},
        {"aborted", {}, {65}, {}},
        {"unknown code", {}, {7777}, {}},
    };
    int jobId = 900;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        printPercents().clear();
        // A new id per case (901, 902 and so on) keeps the progress noted in one session out of
        // the next.
        ++jobId;
        // The session is started as "srv" but addressed as "SRV" and "Srv" below: the lookup must
        // ignore the case of the server name.
        vynim::startSession("srv", jobId, nullptr, onPrintProgress);
        for (int p : k.progressBefore)
            vynim::printProgressForwarder(jobId, nullptr, p, c("SRV"));
        for (int code : k.codes)
            status(jobId, code, "Srv");
        EXPECT_EQ(printPercents(), k.expected);
    }
}

TEST(InlineSessions, TheCatchUpOfTheJobsStatusPassesThePrintProgressOnOnlyOnce)
{
    printPercents().clear();
    auto session = vynim::startSession("srv", 950, nullptr, onPrintProgress);
    // Code 49 passes on the one 100. The status callback and the second catch-up, with 211, must
    // then find it already noted in the same session and stay silent.
    vynim::catchUpPrintProgress(*session, 950, 49, c("srv"));
    status(950, 49, "srv");
    vynim::catchUpPrintProgress(*session, 950, 211, c("srv"));
    EXPECT_EQ(printPercents(), std::vector<int>{100});
}

} // namespace
