// The run folder of one refine-inks run and the files the wizard has it
// write there.
#include "IncompleteWork/RefineInksRecorder.h"

#include "IncompleteWork/RecordWriteError.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/WideFileShared/WideFile.h"
#include "Models/StrategyModel.h"

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

bool isRunFolderName(const std::string& name)
{
    // "dddd-dd-dd_dd-dd-dd", then nothing or "_(" digits ")".
    static const char* const kShape = "dddd-dd-dd_dd-dd-dd";
    const std::size_t stamp = std::char_traits<char>::length(kShape);
    if (name.size() < stamp)
        return false;
    for (std::size_t i = 0; i < stamp; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
        if (kShape[i] == 'd' ? !digit : name[i] != kShape[i])
            return false;
    }
    if (name.size() == stamp)
        return true;
    const std::string rest = name.substr(stamp);
    return rest.size() >= 4 && rest.size() <= 12 && rest.compare(0, 2, "_(") == 0 && rest.back() == ')'
           && rest.find_first_not_of("0123456789", 2) == rest.size() - 1;
}

RefineInksRecorder::RefineInksRecorder(const RefineInksRecordPtr& record, Clock clock) : m_record(record)
{
    if (!m_record)
        throw std::runtime_error("No record specified");
    const std::string logging = refineInksLoggingFolder();
    errno = 0;
    if (!isExistingDirectory(logging) && !makeDirectory(logging))
        throwRecordWriteError("Could not create refine inks logging folder", parentPath(logging), logging, errno);
    removeOldRunFolders(logging);
    const std::string base = appendPath(logging, clock ? clock() : currentTimeStamp());
    std::string candidate = base;
    for (int n = 2; isExistingDirectory(candidate); ++n)
        candidate = base + "_(" + std::to_string(n) + ")";
    errno = 0;
    if (!makeDirectory(candidate))
        throwRecordWriteError("Could not create refine inks record folder", logging, candidate, errno);
    errno = 0;
    if (!createEmptyFile(appendPath(candidate, "crash-marker")))
        throwRecordWriteError("Could not create refine inks record crash marker file", candidate,
                              appendPath(candidate, "crash-marker"), errno);
    m_runFolder = candidate;
    m_record->setFolder(candidate);
    writeRecordFile();
}

std::string RefineInksRecorder::refineInksLoggingFolder()
{
    // A logging folder the settings file names relative to where the program
    // started is made absolute: run folders are pruned and discarded only
    // below an absolute folder.
    const std::string folder = appendPath(loggingFolder(nullptr), "refine-inks");
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::u8path(folder), ec);
    return ec ? folder : absolute.lexically_normal().string();
}

void RefineInksRecorder::removeOldRunFolders(const std::string& logging)
{
    // Pruning deletes folders: only below an absolute logging folder.
    if (logging.empty() || logging.front() != '/')
        return;
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(logging, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const auto status = it->symlink_status(sec);
        if (sec || !fs::is_directory(status))
            continue;
        const std::string name = it->path().filename().string();
        if (isRunFolderName(name))
            names.insert(name);
    }
    while (!names.empty() && names.size() + 1 > kMaxRunFolders) {
        const std::string oldest = *names.begin();
        if (!removeFolderTree(appendPath(logging, oldest)))
            throw std::runtime_error("Failed to remove old record folder");
        names.erase(names.begin());
    }
}

void RefineInksRecorder::writeRecordFile()
{
    try {
        saveRefineInksRecord(recordFilePath(m_runFolder), m_record);
    } catch (const RecordWriteError& error) {
        // The run folder is the folder the user is told of.
        throw RecordWriteError(error.what(), m_runFolder, error.file(), error.systemError());
    }
}

void RefineInksRecorder::exportStrategy(const boost::shared_ptr<StrategyModel>& strategy, const std::string& baseName,
                                        Progress* progress)
{
    const std::string name = baseName.empty() && strategy ? strategy->strategyName() : baseName;
    requireSafeFileName(name);
    const std::string path = appendPath(m_runFolder, name + ".fp");
    if (!strategy)
        throw std::runtime_error("Failed to export strategy file");
    if (TCMS_ColTransfExport(strategy->handle(), path.c_str(), progress, &exportProgress) != 0)
        throwRecordWriteError("Failed to export strategy file", m_runFolder, path, errno);
}

int RefineInksRecorder::exportProgress(void* context, float value)
{
    if (!context)
        return 0;
    auto* progress = static_cast<Progress*>(context);
    progress->setValue(value);
    return progress->isCancelled() ? 1 : 0;
}

void RefineInksRecorder::writeTintRefinement(int index, const boost::shared_ptr<TTintRefinement>& refinement)
{
    if (index < 0)
        throw std::runtime_error("Wrong index");
    const std::string name = std::to_string(index) + ".txt";
    errno = 0;
    if (TCMS_TintRefinementWriteToFile(refinement.get(), appendPath(m_runFolder, name).c_str()) != 0)
        throwRecordWriteError("Failed to write tint refinement file", m_runFolder, appendPath(m_runFolder, name),
                              errno);
    auto& names = m_record->TintRefinementFileNames;
    while (names.size() <= std::size_t(index))
        names.emplace_back();
    names[std::size_t(index)] = name;
}

void RefineInksRecorder::saveIterationCgats(int iteration, int page, const boost::shared_ptr<TCgats>& cgats)
{
    if (!cgats)
        throw std::runtime_error("No cgats specified");
    if (cgats->GetErrorCode() != 0)
        throw std::runtime_error("Cgats error");
    if (iteration < 0 || page < 0)
        throw std::runtime_error("Wrong index");
    const std::string dir = appendPath(m_runFolder, "Iteration" + std::to_string(iteration));
    errno = 0;
    if (!isExistingDirectory(dir) && !makeDirectory(dir))
        throwRecordWriteError("Could not create folder for cgats", m_runFolder, dir, errno);
    const std::string name = "chart" + std::to_string(page) + ".cgats";
    errno = 0;
    if (cgats->SaveAs(appendPath(dir, name).c_str()) != 0)
        throwRecordWriteError("Failed to save cgats", m_runFolder, appendPath(dir, name), errno);
    auto& iterations = m_record->IterationCgatsFileNames;
    while (iterations.size() <= std::size_t(iteration))
        iterations.emplace_back();
    auto& pages = iterations[std::size_t(iteration)];
    while (pages.size() <= std::size_t(page))
        pages.emplace_back();
    pages[std::size_t(page)] = name;
}

void RefineInksRecorder::writeReport(const ReportWriter& report)
{
    std::ostringstream text;
    if (report)
        report(text);
    if (!text)
        throw std::runtime_error("Could not open report file for write");
    if (write_file_atomically_utf8(appendPath(m_runFolder, "report.txt").c_str(), text.str()) != 0)
        throwRecordWriteError("Could not open report file for write", m_runFolder,
                              appendPath(m_runFolder, "report.txt"), errno);
}

void RefineInksRecorder::deleteCrashMarker()
{
    if (m_markerDeleted)
        return;
    errno = 0;
    if (!removePath(appendPath(m_runFolder, "crash-marker")))
        throwRecordWriteError("Failed to delete crash marker", m_runFolder, appendPath(m_runFolder, "crash-marker"),
                              errno);
    m_markerDeleted = true;
}

void RefineInksRecorder::discardRunFolder()
{
    const std::string logging = refineInksLoggingFolder();
    if (m_runFolder.empty() || logging.empty() || logging.front() != '/' || parentPath(m_runFolder) != logging
        || !isRunFolderName(fs::path(m_runFolder).filename().string()))
        return;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(m_runFolder, ec)) || ec)
        return;
    if (!removeFolderTree(m_runFolder))
        throw std::runtime_error("Failed to remove record folder " + m_runFolder);
    m_runFolder.clear();
    m_markerDeleted = true;
}

void RefineInksRecorder::storeAsIncompleteWork(const ProoferLookup& proofer)
{
    std::vector<boost::shared_ptr<TTintRefinement>> tints;
    for (std::size_t i = 0; i < m_record->TintRefinementFileNames.size(); ++i)
        tints.push_back(m_record->loadTintRefinement(int(i), nullptr));
    std::vector<std::vector<boost::shared_ptr<TCgats>>> charts;
    for (std::size_t i = 0; i < m_record->IterationCgatsFileNames.size(); ++i)
        charts.push_back(m_record->loadIterationCgats(int(i), nullptr));
    IncompleteWorkModel* model = incompleteWorkModel();
    if (!model)
        throw std::runtime_error("The unfinished-task records are not available");
    model->storeRefineInksRecord(proofer, m_record, tints, charts);
    deleteCrashMarker();
}
