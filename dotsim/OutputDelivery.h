// Delivery of a finished output file: moved (and copied) into the
// destination under unique names with page suffixes, handed to a printer
// share, or uploaded to an FTP server.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct OutputJob;

namespace dotsim {

// What the delivery needs of the job.
struct DeliveryJob
{
    int copies = 1;               // requested
    int pages = 1;                // pages of the job
    bool separated = false;       // one file per ink
    std::vector<int> pageNumbers; // 0-based numbers of the rendered pages
};

// name with its page suffix ("_%d" or "_%d-%d"), made unique with ext
// (without the point), into out (256 bytes). 1, or 0 without a unique name.
int pageRangeOutputName(const char* name, int page, const std::vector<int>& pages, char* out, bool duplex,
                        const char* ext, int pageCount);
// source delivered deliveries times: copies under unique names, then moved
// under a last one; each name reported as FEEDBACK. 0 or -1.
int deliverOutputFile(const char* source, const char* target, int deliveries);
// file handed deliveries times to the share of settings->deviceName. 0 or -1.
int printToPrinterShare(const OutputJob* settings, const char* file, int deliveries);
// Time limits of an FTP upload in seconds: it fails when the server takes
// no data for `stall` seconds (or keeps silent as long), or when it takes
// more than `overall` in all. The logical names
// ZQ_TESSALIN_FTP_STALL_SECONDS and ZQ_TESSALIN_FTP_TIMEOUT_SECONDS set
// them (a positive number of seconds); 60 and 3600 otherwise.
struct FtpLimits
{
    long stall = 60;
    long overall = 3600;
};
FtpLimits ftpLimits();
// Whether an upload that timed out after `elapsed` ran out of its overall
// time rather than waiting on a silent server. The transfer library's clock
// may end the overall time a fraction of a millisecond before the caller's
// does: within a tenth of a second of it counts as the overall time.
bool ranOutOfOverallTime(std::chrono::steady_clock::duration elapsed, const FtpLimits& limits);
// file uploaded as remoteName into settings->ftpPath on settings->ftpServer
// with the login and password held in memory; TLS when the server offers
// it. CR, LF or NUL in the server, path, login or password are refused.
// 0 or -1 (the failure reported).
int ftpUpload(const OutputJob* settings, const char* file, const char* remoteName);
// After an output job (pageIndex: the split page, or 0): finds the module's
// own file and delivers it as the destination asks. 0 or -1.
// Separated output writes one file per ink (separationFileNames) into the
// destination, where each is reported.
int postProcessOutput(const OutputJob* settings, const DeliveryJob& job, int pageIndex);
// Whether the output module writes one file per separation: TIFF output of
// a configuration that asks for single separations.
bool splitsSeparations(const OutputJob& settings);
// The output colours' ink names as the output module gets them.
std::vector<std::string> outputInkNames(const OutputJob& settings);

} // namespace dotsim
