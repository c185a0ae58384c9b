// Status code -> text table. The texts are the server's own, kept byte for
// byte (leading blank of 64, tab inside 211, original spellings).
#include "vynconnect/JobStatusText.h"

#include <cstdio>

namespace vyn {
namespace {

struct StatusText
{
    int code;
    const char* text;
};

constexpr StatusText kTexts[] = {
    {0, "unknown job state or unknow job format"},
    {1, "job is invalid or not classified"},
    {2, "reset job status (to force new recognition)"},
    {16, "standby"},
    {32, "job can be processed"},
    {33, "job is processed"},
    {34, "remote job (PDF file) can be processed"},
    {35, "remote job (PDF file) is processed"},
    {36, "process job again"},
    {37, "create a set of OneBitFiles based on Grainforge (SPT) file"},
    {38, "set of OneBitFiles based on Grainforge (SPT) file is created"},
    {39, "second step for Grainforge processing"},
    {48, "job is ready to print"},
    {49, "job is printed"},
    {50, "print job again"},
    {64, " job is recognized"},
    {65, "job type is not supported"},
    {80, "job has errors"},
    {81, "job is aborted"},
    {128, "job printing is pending"},
    {160, "send job to RemoteControl"},
    {176, "job can be analyzed"},
    {177, "job is analyzed"},
    {178, "nesting job is being analyzed"},
    {192, "job can be previewed"},
    {193, "job is previewed"},
    {194, "preview job again"},
    {195, "preview of job skipped"},
    {208, "job can be verified"},
    {209, "job is verified (set by server)"},
    {210, "job verification failed (set by server)"},
    {211, "job verification successed\t(set by verifier)"},
    {212, "job verification failed (set by verifier)"},
    {256, "jobs have to be deleted"},
    {257, "jobs are in the trash bin"},
    {512, "CPSI Jobs should be shown"},
    {4096, "job processing/printing was canceled by user"},
    {8192, "jobs are archieved"},
};

} // namespace

int jobStatusText(int code, char* buffer, size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = '\0';
    for (const auto& t : kTexts)
        if (t.code == code) {
            std::snprintf(buffer, capacity, "%s", t.text);
            break;
        }
    return buffer[0] ? 1 : 0;
}

} // namespace vyn
