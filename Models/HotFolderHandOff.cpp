// The hand-off of chart pages to a press's hot folder: each page is put
// into the "json" (inline measurement) or "pdf" sub-folder under its target
// name, then the front end writes its job ticket beside it. The front end
// watches the folder, so every file appears there whole (written under a
// hidden temporary name, synced, then linked in under its name, never over
// an existing file), and a page whose ticket cannot be written is taken
// back: a moved page returns to where it came from.
#include "Models/DigitalPressCalibrationModel.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Models/DigitalPressModel.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/TextLookup.h"

#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/PrintWorld/ChartSheets.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <ostream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Copies source to a new file at target without ever showing a partial
// file under the target's name and without replacing one; false on any
// failure, leaving nothing behind.
bool publishCopy(const std::string& source, const std::string& folder, const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const std::string target = folder + "/" + name;
    const std::string temporary =
        folder + "/." + name + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int in = WideFile::OpenRegularFile(source, WideFile::kAnyFileSize, opened, why);
    if (in < 0) {
        logErrorStream() << "Could not hand over " << WideFile::RegularFileProblem(source, opened, why) << '\n';
        return false;
    }
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            if (ok)
                done += w;
        }
        if (!ok)
            break;
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    // link() refuses an existing name, so a file that appeared meanwhile
    // is never replaced.
    ok = ok && ::link(temporary.c_str(), target.c_str()) == 0;
    ::unlink(temporary.c_str());
    if (ok) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

// Moves source to folder/name: a new link on the same file system, else a
// published copy; the source goes only once the target is complete.
bool publishMove(const std::string& source, const std::string& folder, const std::string& name)
{
    const std::string target = folder + "/" + name;
    // A file system without hard links, or another one, gets a copy.
    if (::link(source.c_str(), target.c_str()) != 0 && (errno == EEXIST || !publishCopy(source, folder, name)))
        return false;
    if (::unlink(source.c_str()) != 0) {
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

// Puts a moved page back where it came from, or removes a copied one.
void takeBack(const std::string& source, const std::string& target, bool copy)
{
    if (copy) {
        ::unlink(target.c_str());
        return;
    }
    std::string folder, name;
    const auto slash = source.find_last_of('/');
    folder = slash == std::string::npos ? "." : source.substr(0, slash);
    name = slash == std::string::npos ? source : source.substr(slash + 1);
    if (publishMove(target, folder, name))
        return;
    logErrorStream() << "Could not take the chart back from the hot folder: " << target << '\n';
}

// A target name made from a job name: characters that cannot stand in a
// file name are encoded, so the name stays one name inside the folder.
std::string fileNameOfJob(const std::string& jobName) { return encodeIllegalFileNameCharacters(jobName); }

// The number of pages of a PDF file; 0 when it cannot be read.
int pageCountOf(const std::string& file)
{
    int pages = 0;
    double width = 0.0, height = 0.0;
    return TCMS_ChartFileGetSize(file.c_str(), &pages, &width, &height) == 0 ? pages : 0;
}

// Whether the page holds the layout's print files merged into one: as many
// pages as they have together (the job is named after the layout, and the
// page is none of the layout's own files).
bool isMergeOfFiles(const std::filesystem::path& page, const std::string& folder, const std::vector<std::string>& files)
{
    if (files.empty())
        return false;
    int together = 0;
    for (const std::string& name : files) {
        const int pages = pageCountOf((std::filesystem::path(folder) / name).string());
        if (pages <= 0)
            return false;
        together += pages;
    }
    return pageCountOf(page.string()) == together;
}

// The chart reference holding the device values of a page: the page's own
// reference beside it, the reference of the chart whose numbered page it
// is, or the reference of the layout the job is named after when that
// layout lists the page among its own or the page is all of the layout's
// files merged into one. Empty when the page has none.
std::string chartReferenceOfPage(const std::string& page, const std::string& jobName)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(page);
    std::string stem = path.stem().string();
    std::vector<fs::path> candidates{path.parent_path() / (stem + ".it8")};
    const auto underscore = stem.find_last_of('_');
    if (underscore != std::string::npos && underscore + 1 < stem.size()
        && std::all_of(stem.begin() + std::ptrdiff_t(underscore) + 1, stem.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; }))
        candidates.push_back(path.parent_path() / (stem.substr(0, underscore) + ".it8"));
    for (const fs::path& candidate : candidates)
        if (fs::is_regular_file(candidate, ec))
            return candidate.string();
    const std::string layouts = huemeasure::layoutFolder();
    if (layouts.empty() || jobName.empty())
        return std::string();
    std::string folder;
    const std::vector<std::string> pages = TCMS_GetPdfFileNames(jobName.c_str(), &folder);
    const bool listed =
        std::any_of(pages.begin(), pages.end(),
                    [&](const std::string& name) { return fs::equivalent(fs::path(folder) / name, path, ec); })
        || isMergeOfFiles(path, folder, pages);
    const fs::path reference = fs::path(layouts) / (jobName + ".it8");
    return listed && fs::is_regular_file(reference, ec) ? reference.string() : std::string();
}

// Puts the page's chart reference beside the page in the ticket folder
// under the page's base name, keeping the chart's identity, so the front
// end prints the page's device values and the instrument finds the sheet.
// A page without a reference is handed over alone.
bool publishChartReference(const std::string& reference, const std::string& ticketFolder, const std::string& baseName)
{
    if (reference.empty())
        return false;
    std::string chart, why;
    if (const WideFile::RegularFileRead read = WideFile::ReadRegularFile(reference, 64 << 20, chart, why);
        read != WideFile::RegularFileRead::Ok) {
        logErrorStream() << "Could not read the chart reference " << WideFile::RegularFileProblem(reference, read, why)
                         << '\n';
        return false;
    }
    const std::string target = ticketFolder + "/" + baseName + ".it8";
    if (huecore::writeFileAtomically(target, printworld::withChartId(chart, printworld::chartId(chart, reference))))
        return true;
    logErrorStream() << "Could not put the chart reference beside the page: " << target << '\n';
    return false;
}

} // namespace

bool DigitalPressCalibrationModel::copyChartToHotfolder(const std::vector<std::string>& pageFiles,
                                                        const std::string& jobName, bool addTimeStamp,
                                                        const boost::shared_ptr<PrintingPreferences>& preferences,
                                                        double chartSize, const InlineSettings* inlineSettings, bool,
                                                        bool nameAfterJob)
{
    return handOff(pageFiles, jobName, addTimeStamp, preferences, std::vector<double>(pageFiles.size(), chartSize),
                   inlineSettings, nameAfterJob, true);
}

bool DigitalPressCalibrationModel::moveChartToHotfolder(const std::vector<std::string>& pageFiles,
                                                        const std::string& jobName, bool addTimeStamp,
                                                        const boost::shared_ptr<PrintingPreferences>& preferences,
                                                        const std::vector<double>& chartSizes,
                                                        const InlineSettings* inlineSettings, bool, bool nameAfterJob)
{
    return handOff(pageFiles, jobName, addTimeStamp, preferences, chartSizes, inlineSettings, nameAfterJob, false);
}

bool DigitalPressCalibrationModel::handOff(const std::vector<std::string>& pageFiles, const std::string& jobName,
                                           bool addTimeStamp, const boost::shared_ptr<PrintingPreferences>& preferences,
                                           const std::vector<double>& chartSizes, const InlineSettings* inlineSettings,
                                           bool nameAfterJob, bool copy)
{
    if (!m_press)
        throw std::runtime_error("Error resolving hotfolder File URL");
    // A hand-off of no page would report a print that never reached the
    // press.
    if (pageFiles.empty()) {
        logErrorStream() << "No chart pages to hand over: " << jobName << '\n';
        throw std::runtime_error(localizeReplace1(
            "NOTHING OF THE CHART '%1' WENT TO THE PRESS: IT HAS NO PAGE TO SEND.", {"%1", jobName}, std::string()));
    }
    const std::string hotFolder = m_press->hotfolderPath();
    if (!isExistingDirectory(hotFolder)) {
        logErrorStream() << "Hot folder does not exist: " << hotFolder << '\n';
        throw std::runtime_error("Hotfolder does not exist");
    }
    const std::string timeStamp = currentTimeStamp();
    bool allSent = true;
    for (std::size_t i = 0; i < pageFiles.size(); ++i) {
        const std::string pageJobName =
            pageFiles.size() > 1 ? jobName + " (page " + std::to_string(i + 1) + ")" : jobName;
        std::string targetName;
        if (!fileNameOfPath(pageFiles[i], targetName) || targetName.empty()) {
            logErrorStream() << "Could not get file name from file path: " << pageFiles[i] << '\n';
            throw std::runtime_error("Error getting filename from file path");
        }
        if (nameAfterJob) {
            const std::string fromJob = fileNameOfJob(pageJobName);
            // A job name that cannot be encoded keeps the page's own name.
            if (!fromJob.empty())
                targetName = fromJob + extensionOf(targetName);
        }
        if (addTimeStamp)
            targetName = insertBeforeExtension(targetName, " " + timeStamp);
        const double size = i < chartSizes.size() ? chartSizes[i] : -1.0;
        m_pageReference = chartReferenceOfPage(pageFiles[i], jobName);
        const int r =
            sendChartFile(pageFiles[i], hotFolder, targetName, copy, preferences, pageJobName, size, inlineSettings);
        m_pageReference.clear();
        if (r == 1)
            allSent = false;
        else if (r == 2) {
            logErrorStream() << (copy ? "Could not copy chart to hotfolder: " : "Could not move chart to hotfolder: ")
                             << hotFolder << '\n';
            throw std::runtime_error("Error copying file");
        }
    }
    return allSent;
}

int DigitalPressCalibrationModel::sendChartFile(const std::string& source, const std::string& hotFolder,
                                                const std::string& targetName, bool copy,
                                                const boost::shared_ptr<PrintingPreferences>& preferences,
                                                const std::string& jobName, double chartSize,
                                                const InlineSettings* inlineSettings)
{
    // The target must be one plain name inside the ticket folder.
    if (targetName.empty() || targetName == "." || targetName == ".."
        || targetName.find_first_of("/\\") != std::string::npos)
        return 2;
    const auto dot = targetName.find_last_of('.');
    const std::string baseName = dot == std::string::npos ? targetName : targetName.substr(0, dot);
    const std::string ticketFolder = appendPath(hotFolder, inlineSettings ? "json" : "pdf");
    if (!isExistingDirectory(ticketFolder) && !makeDirectory(ticketFolder))
        return 2;
    const std::string targetPath = appendPath(ticketFolder, targetName);
    if (isExistingFile(targetPath))
        return 1;
    if (!(copy ? publishCopy(source, ticketFolder, targetName) : publishMove(source, ticketFolder, targetName)))
        return isExistingFile(targetPath) ? 1 : 2;
    // Inline pages carry their chart in their own ticket.
    const std::string reference = inlineSettings            ? std::string()
                                  : m_pageReference.empty() ? chartReferenceOfPage(source, jobName)
                                                            : m_pageReference;
    const bool withReference = publishChartReference(reference, ticketFolder, baseName);
    const PrintingPreferences& used = preferences && preferences->isValid() ? *preferences : m_preferences;
    if (writeJobTicket(baseName, targetPath, jobName, chartSize, used, inlineSettings, hotFolder))
        return 0;
    // Without its ticket the front end cannot print the page; it is taken
    // back so that nothing is lost and a later hand-off can send it again.
    takeBack(source, targetPath, copy);
    if (withReference)
        ::unlink((ticketFolder + "/" + baseName + ".it8").c_str());
    return 2;
}

bool DigitalPressCalibrationModel::writeJobTicket(const std::string& baseName, const std::string& targetPath,
                                                  const std::string& jobName, double chartSize,
                                                  const PrintingPreferences& preferences,
                                                  const InlineSettings* inlineSettings, const std::string& hotFolder)
{
    const CMSDFEConfigSpec spec = CMSDFE_GetConfigSpec(frontEndConnectionHandle(), m_pressId, m_cmsId);
    CMSDFEConnect::PrintingPreferences printing;
    printing.magentaOne = isMagentaOneAvailable() && preferences.magentaOne();
    printing.mirror = preferences.mirror();
    printing.whiteUnderprint = preferences.whiteUnderprint();
    printing.rotation = preferences.rotate();
    CMSDFEConnect::StepAndRepeatSettings stepAndRepeat;
    stepAndRepeat.enabled = preferences.offsets(&stepAndRepeat.first, &stepAndRepeat.second);
    stepAndRepeat.last = false;
    CMSDFEConnect::InlineSettings inlineValues;
    if (inlineSettings) {
        inlineValues.first = inlineSettings->first;
        inlineValues.second = inlineSettings->second;
        inlineValues.present = true;
    }
    inlineValues.third = 1;
    return CMSDFE_WriteXML(frontEndConnectionHandle(), m_pressId, baseName, jobName, targetPath, printing, spec,
                           chartSize, stepAndRepeat, hotFolder, inlineValues, inkLimitationName())
           == 0;
}
