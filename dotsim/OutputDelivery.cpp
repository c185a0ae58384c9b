// Delivery of finished output files: unique names and page suffixes,
// moving and copying out of the cold folder, printer shares and FTP upload
// (libcurl, credentials in memory only).
#include "dotsim/OutputDelivery.h"

#include "Imported/WideFileShared/RegularFile.h"

#include "dotsim/Feedback.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputNames.h"
#include "dotsim/SeparationFiles.h"

#include "Imported/HueCoreShared/InkModel.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/devprinter/DevPrinter.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dotsim {

namespace fs = std::filesystem;

namespace {

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string extensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.'), slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                   : path.substr(dot + 1);
}

bool copyNew(const std::string& from, const std::string& to)
{
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::none, ec) && !ec;
}

// The extension of the module's file by the kind of output; empty for the
// kinds that deliver nothing here.
std::string kindExtension(const OutputJob& s)
{
    switch (s.outputKind) {
    case 1: return "rtl";
    case 2:
    case 3: return "tif";
    case 4:
    case 5: return "ps";
    case 7: return "pcl";
    case 10:
    case 11: return "pdf";
    case 12: return strcasecmp(s.vynProoferType, "PDF") == 0 ? "pdf" : "tif";
    default: return {};
    }
}

bool hasLineBreakOrNul(const char* text, size_t capacity)
{
    const size_t n = strnlen(text, capacity);
    return n == capacity || std::strpbrk(std::string(text, n).c_str(), "\r\n") != nullptr;
}

// Escapes each part of a server path on its own, keeping the "/" between.
std::string escapedPath(CURL* curl, const std::string& path)
{
    std::string out;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t e = path.find('/', pos);
        if (e == std::string::npos)
            e = path.size();
        if (e > pos) {
            char* part = curl_easy_escape(curl, path.c_str() + pos, int(e - pos));
            if (!part)
                return {};
            out += std::string(part) + "/";
            curl_free(part);
        }
        pos = e + 1;
    }
    return out;
}

// The unique name of base with the extension ext: a base that would pass
// for a name with its own extension (".._." of ".._.._bs") is given ext, so
// that the file keeps its extension.
int uniqueName(const std::string& base, const std::string& ext, char* out)
{
    const std::string name = !ext.empty() && carriesExtension(base.c_str()) ? base + "." + ext : base;
    return makeUniqueOutputName(name.c_str(), out, ext.c_str());
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

// The stall watch of an upload: the time the server last took data (or
// the upload began).
struct UploadProgress
{
    std::chrono::steady_clock::duration stall;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    curl_off_t sent = 0;
    bool stalled = false;
};

int uploadProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto& p = *static_cast<UploadProgress*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (uploaded != p.sent) {
        p.sent = uploaded;
        p.last = now;
    }
    p.stalled = now - p.last >= p.stall;
    return p.stalled ? 1 : 0;
}

} // namespace

int pageRangeOutputName(const char* name, int page, const std::vector<int>& pages, char* out, bool duplex,
                        const char* ext, int pageCount)
{
    char suffix[48];
    if ((duplex || pageCount >= 2) && !pages.empty())
        std::snprintf(suffix, sizeof suffix, "_%d-%d", pages.front() + 1, pages.back() + 1);
    else
        std::snprintf(suffix, sizeof suffix, "_%d", page + 1);
    std::string base = name ? name : "";
    if (const size_t dot = base.rfind('.'); dot != std::string::npos)
        base.resize(dot);
    if (base.size() >= 5 && base.compare(base.size() - 5, 2, "_c") == 0)
        base.resize(base.size() - 5);
    return uniqueName(base + suffix, ext ? ext : "", out) == 0 ? 1 : 0;
}

int deliverOutputFile(const char* source, const char* target, int deliveries)
{
    if (!source || !target)
        return -1;
    const std::string ext = extensionOf(source);
    std::string base = target;
    if (const size_t dot = base.rfind('.'); dot != std::string::npos)
        base.resize(dot);
    if (base.size() > 5 && base.compare(base.size() - 5, 2, "_c") == 0
        && base.compare(base.size() - 5, 5, "_cyan") != 0)
        base.resize(base.size() - 5);
    for (int i = 0; i < deliveries; ++i) {
        char unique[kOutputNameSize] = "";
        if (uniqueName(base, ext, unique) != 0) {
            logf(FEEDBACK_ERROR, 0, "Error while creating a unique output filename\n");
            return -1;
        }
        if (i + 1 < deliveries) {
            if (!copyNew(source, unique)) {
                logf(FEEDBACK_ERROR, 0, "Error while copy-ing file %s to %s\n", source, unique);
                return -1;
            }
            logf(FEEDBACK_FEEDBACK, 0, "%s\n", unique);
            continue;
        }
        // The unique name exists nowhere yet; a rename could still replace a
        // file made since, so link first and fall back to copying.
        std::error_code ec;
        if (::link(source, unique) == 0) {
            fs::remove(source, ec);
            logf(FEEDBACK_FEEDBACK, 0, "%s\n", unique);
            return 0;
        }
        logf(FEEDBACK_ERROR, 0, "Error while moving file %s to %s\n", source, unique);
        if (!copyNew(source, unique)) {
            logf(FEEDBACK_ERROR, 0, "Error while copying file %s to %s\n", source, unique);
            return -1;
        }
        logf(FEEDBACK_FEEDBACK, 0, "%s\n", unique);
        if (!fs::remove(source, ec))
            logf(FEEDBACK_WARNING, 0, "Error while deleting file : %s \n", source);
    }
    return 0;
}

int printToPrinterShare(const OutputJob* settings, const char* file, int deliveries)
{
    PRNTR_INFO info{};
    if (!settings || !file || !Prntr_GetPrinterInfo(settings->deviceName, &info)) {
        logf(FEEDBACK_ERROR, 0, "Error while getting info of printer %s\n", settings ? settings->deviceName : "");
        return -1;
    }
    std::string server = info.serverName;
    if (server.empty())
        server = "\\\\" + lognamOr("COMPUTERNAME");
    if (!*info.shareName) {
        logf(FEEDBACK_ERROR, 0, "The printer %s has no sharename, proofing to this printer will not be succesful\n",
             info.printerName);
        logf(FEEDBACK_ERROR, 0, "Share this printer before you try again\n");
        return -1;
    }
    const std::string queue = server + "\\" + info.shareName;
    logf(FEEDBACK_INFO, 1, "Copy file %s to printer queue %s\n", fs::path(file).filename().c_str(), queue.c_str());
    for (int i = 0; i < deliveries; ++i)
        if (!Prntr_PrintFile(file, queue.c_str(), "Tessalin")) {
            logf(FEEDBACK_ERROR, 0, "Error while copying file %s to printer queue %s \n", file, queue.c_str());
            return -1;
        }
    return 0;
}

int ftpUpload(const OutputJob* settings, const char* file, const char* remoteName)
{
    if (!settings || !file || !remoteName || !*remoteName || std::strchr(remoteName, '/')) {
        logf(FEEDBACK_ERROR, 0, "Error while uploading to the FTP address: no file\n");
        return -1;
    }
    const OutputJob& s = *settings;
    if (!*s.ftpServer || hasLineBreakOrNul(s.ftpServer, sizeof s.ftpServer)
        || hasLineBreakOrNul(s.ftpPath, sizeof s.ftpPath) || hasLineBreakOrNul(s.ftpLogin, sizeof s.ftpLogin)
        || hasLineBreakOrNul(s.ftpPassword, sizeof s.ftpPassword) || std::strpbrk(s.ftpServer, "/@?#\\ ") != nullptr
        || std::strpbrk(remoteName, "\r\n") != nullptr) {
        logf(FEEDBACK_ERROR, 0, "Error while uploading to the FTP address: server, path or login not usable\n");
        return -1;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    std::FILE* in = WideFile::OpenRegularFileStream(file, WideFile::kAnyFileSize, opened, why);
    if (!in) {
        logf(FEEDBACK_ERROR, 0, "Error while uploading to the FTP address: %s\n",
             WideFile::RegularFileProblem(file, opened, why).c_str());
        return -1;
    }
    CURL* curl = curl_easy_init();
    int rc = -1;
    if (curl) {
        const std::string url =
            std::string("ftp://") + s.ftpServer + "/" + escapedPath(curl, s.ftpPath) + escapedPath(curl, remoteName);
        const std::string target = url.substr(0, url.size() - 1); // no "/" after the file name
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, *s.ftpLogin ? s.ftpLogin : "anonymous");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, s.ftpPassword);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, in);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(ec ? 0 : size));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A server that stops taking data, or never answers, must not hold
        // the proof: no data taken for the stall time, or the overall time
        // passed, and the upload fails.
        const FtpLimits limits = ftpLimits();
        UploadProgress progress{std::chrono::seconds(limits.stall)};
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(limits.stall, limits.overall));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.stall);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, uploadProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.overall);
        logf(FEEDBACK_INFO, 0, "FTP Information: \n");
        logf(FEEDBACK_INFO, 0, "open connection to server : %s\n", s.ftpServer);
        if (*s.ftpLogin)
            logf(FEEDBACK_INFO, 1, "Login name: %s \n", s.ftpLogin);
        if (*s.ftpPassword)
            logf(FEEDBACK_INFO, 1, "Password : * * *\n");
        logf(FEEDBACK_INFO, 1, "FTP file %s to server\n", remoteName);
        logf(FEEDBACK_INFO, 1, "Local path :%s \n", fs::path(file).parent_path().c_str());
        logf(FEEDBACK_INFO, 1, "Output path on server :%s \n", s.ftpPath);
        const auto start = std::chrono::steady_clock::now();
        const CURLcode result = ec ? CURLE_READ_ERROR : curl_easy_perform(curl);
        const bool overall = ranOutOfOverallTime(std::chrono::steady_clock::now() - start, limits);
        if (result == CURLE_OK) {
            rc = 0;
        } else if (result == CURLE_ABORTED_BY_CALLBACK && progress.stalled) {
            logf(FEEDBACK_ERROR, 0,
                 "Error while uploading %s to the FTP address %s: the server took no data for %ld seconds\n",
                 remoteName, s.ftpServer, limits.stall);
        } else if (result == CURLE_OPERATION_TIMEDOUT && !overall) {
            logf(FEEDBACK_ERROR, 0,
                 "Error while uploading %s to the FTP address %s: the server did not answer for %ld seconds\n",
                 remoteName, s.ftpServer, limits.stall);
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            logf(FEEDBACK_ERROR, 0,
                 "Error while uploading %s to the FTP address %s: the upload did not end within %ld seconds\n",
                 remoteName, s.ftpServer, limits.overall);
        } else {
            logf(FEEDBACK_ERROR, 0, "Error while uploading %s to the FTP address %s: %s\n", remoteName, s.ftpServer,
                 curl_easy_strerror(result));
        }
        curl_easy_cleanup(curl);
    }
    std::fclose(in);
    return rc;
}

bool ranOutOfOverallTime(std::chrono::steady_clock::duration elapsed, const FtpLimits& limits)
{
    return elapsed + std::chrono::milliseconds(100) >= std::chrono::seconds(limits.overall);
}

FtpLimits ftpLimits()
{
    auto seconds = [](const char* name, long fallback) {
        const std::string text = lognamOr(name);
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        return !text.empty() && errno == 0 && end && *end == '\0' && v > 0 ? v : fallback;
    };
    FtpLimits limits;
    limits.stall = seconds("ZQ_TESSALIN_FTP_STALL_SECONDS", limits.stall);
    limits.overall = seconds("ZQ_TESSALIN_FTP_TIMEOUT_SECONDS", limits.overall);
    return limits;
}

int postProcessOutput(const OutputJob* settings, const DeliveryJob& job, int pageIndex)
{
    if (!settings || !settings->outputFile)
        return -1;
    const OutputJob& s = *settings;
    const int deliveries = s.copyLimit > job.copies ? 1 : (job.copies > 0 ? job.copies : 1);
    // Exactly the file the module wrote: a pattern could take another job's.
    if (s.outputTo == OUTPUT_TO_FTP) {
        const std::string found = s.outputFile;
        if (!isFile(found)) {
            logf(FEEDBACK_ERROR, 0, "Error while generating final output name for proofing to FTP address\n");
            return -1;
        }
        const std::string name = fs::path(found).filename().string();
        const size_t dot = name.find('.');
        const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
        for (int i = 1; i <= deliveries; ++i) {
            char copy[16];
            std::snprintf(copy, sizeof copy, "_c%03d", i);
            if (ftpUpload(settings, found.c_str(), (stem + copy + ext).c_str()) != 0)
                return -1; // reported; the file stays for another try
        }
        std::error_code ec;
        fs::remove(found, ec);
        return 0;
    }
    if (s.outputKind == 8 || s.outputKind == 9)
        return 0;
    // The module's file is the output file itself, whatever its name ends
    // with: a name with its own extension got no other.
    const std::string file = s.outputFile;
    const std::string ext = kindExtension(s).empty() ? std::string() : extensionOf(file);
    const bool split = splitsSeparations(s);
    const std::vector<std::string> inks = split ? outputInkNames(s) : std::vector<std::string>{};
    const std::vector<std::string> found = split ? separationFileNames(file, inks) : std::vector<std::string>{file};
    for (const std::string& f : found)
        if (kindExtension(s).empty() || !isFile(f)) {
            logf(FEEDBACK_ERROR, 0, "Error while copying output file in post process\n");
            return -1;
        }
    if (s.toFile == 0 && s.outputKind != 12) {
        for (const std::string& f : found) {
            if (printToPrinterShare(settings, f.c_str(), deliveries) != 0) {
                logf(FEEDBACK_ERROR, 0, "Error while copy-ing file to windows queue\n");
                return -1;
            }
            std::error_code ec;
            fs::remove(f, ec);
        }
        return 0;
    }
    std::string target = s.finalOutputName ? s.finalOutputName : "";
    const bool paged = job.pages > 1 || (!job.pageNumbers.empty() && job.pageNumbers.front() > 0);
    if (paged && !job.separated && pageIndex >= 0 && size_t(pageIndex) < job.pageNumbers.size()) {
        char named[kOutputNameSize] = "";
        if (!pageRangeOutputName(target.c_str(), job.pageNumbers[size_t(pageIndex)], job.pageNumbers, named,
                                 s.duplex != 0, ext.c_str(), job.pages)) {
            logf(FEEDBACK_ERROR, 0, "Error while creating a unique output filename\n");
            return -1;
        }
        target = named;
    }
    const std::vector<std::string> targets =
        split ? separationFileNames(target, inks) : std::vector<std::string>{target};
    for (size_t i = 0; i < found.size(); ++i) {
        const bool inPlace =
            strcasecmp(fs::path(found[i]).parent_path().c_str(), fs::path(targets[i]).parent_path().c_str()) == 0;
        if (s.outputKind == 12 && inPlace) {
            logf(FEEDBACK_INFO, 0, "No need to copy file %s, as it is already in the correct folder\n",
                 found[i].c_str());
            return 0;
        }
        // Separation files are written where they belong: moving one would
        // only rename it. The host still learns each one.
        if (split && inPlace) {
            logf(FEEDBACK_FEEDBACK, 0, "%s\n", found[i].c_str());
            continue;
        }
        if (deliverOutputFile(found[i].c_str(), targets[i].c_str(), deliveries) != 0)
            return -1;
    }
    return 0;
}

bool splitsSeparations(const OutputJob& settings)
{
    return (settings.outputKind == 2 || settings.outputKind == 3) && settings.dimlightMode == 1;
}

std::vector<std::string> outputInkNames(const OutputJob& settings)
{
    std::vector<std::string> names;
    for (int c = 0; c < settings.colourCount && settings.outputInks; ++c) {
        const OutputInk& ink = settings.outputInks[c];
        char name[256] = "";
        TIDB_Shrt2Cn(ink.group, ink.name, name, sizeof name);
        names.emplace_back(name);
    }
    return names;
}

} // namespace dotsim
