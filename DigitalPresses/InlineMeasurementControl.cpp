// The registry of open inline measurement sessions and the receiving half:
// replies in the reply folder parsed, read on threads of their own, matched
// to their sessions on the GUI thread; the restore of sessions left open,
// and the clean-up of cancelled sessions and expired measurement locks.
#include "DigitalPresses/InlineMeasurementSessions.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "Keywords/DateTime.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "View/HotFolder.h"
#include "AppServices/PostToGuiThread.h"
#include "View/ProgressQObject.h"
#include "Widgets/LockFile.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

template class boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const JsonStructPtr&)>;
template class boost::signals2::signal<void(const PressInlineMeasurementSessionPtr&, const std::string&)>;

struct InlineMeasurementControl::Connections
{
    boost::signals2::scoped_connection file;
    boost::signals2::scoped_connection error;
    boost::signals2::scoped_connection warning;
};

struct InlineMeasurementControl::ReadTasks : std::map<std::string, std::shared_future<JsonStructPtr>>
{};

namespace {

// Record keys become file names: only the decimal form of a 32-bit key.
bool isSessionKey(const std::string& key)
{
    return !key.empty() && key.size() <= 10 && key.find_first_not_of("0123456789") == std::string::npos;
}

void dropSessionRecord(const std::string& key)
{
    if (IncompleteWorkModel* store = incompleteWorkModel())
        store->storeInlineMeasurementSessionRecord(key, {});
}

std::vector<boost::shared_ptr<InlineMeasurementSessionRecord>> sessionRecords(bool includeCancelled)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    return store ? store->inlineMeasurementSessionRecords(includeCancelled)
                 : std::vector<boost::shared_ptr<InlineMeasurementSessionRecord>>();
}

DigitalPressCalibrationModelPtr calibrationOfRecord(const InlineMeasurementSessionRecord& record)
{
    DigitalPressCalibrationModelPtr calibration = findPressCalibration(record.digitalPressId, record.cmsId);
    if (!calibration)
        throw std::runtime_error("Failed to find DigitalPressCalibration: " + record.digitalPressId + " "
                                 + std::to_string(record.cmsId));
    return calibration;
}

bool progressCancelled(const PressInlineMeasurementSessionPtr& session)
{
    const boost::shared_ptr<Progress> progress = session->progress();
    return progress && progress->isCancelled();
}

} // namespace

InlineMeasurementControl::InlineMeasurementControl()
    : m_readTasks(std::make_unique<ReadTasks>()),
      m_watcher(std::make_unique<HotFolderSet>(5000, HotFolderSet::NotifyReadyFiles)),
      m_connections(std::make_unique<Connections>()), m_alive(boost::make_shared<InlineMeasurementControl*>(this))
{
    m_connections->file = m_watcher->fileReady.connect(
        [this](const std::string& folder, const std::string& file) { onHotFolderFile(folder, file); });
    // A folder that is gone fails the sessions; other folder errors are
    // passing trouble that the next poll may not have.
    m_connections->error = m_watcher->folderMissing.connect(
        [this](const std::string& folder, const std::string& message) { onHotFolderError(folder, message); });
    m_connections->warning = m_watcher->folderError.connect(
        [this](const std::string& folder, const std::string& message) { onHotFolderWarning(folder, message); });
}

InlineMeasurementControl::~InlineMeasurementControl()
{
    m_alive.reset();
    m_connections.reset();
    m_watcher->stop(true);
}

InlineMeasurementControl& inlineMeasurementSessionSignal()
{
    static InlineMeasurementControl control;
    return control;
}

PressInlineMeasurementSessionPtr
InlineMeasurementControl::createSession(const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                        bool simulate, const boost::shared_ptr<Measure::Model>& measureModel)
{
    const std::string key = newUnusedInlineSessionKey();
    auto session = boost::make_shared<PressInlineMeasurementSession>(calibration, key, simulate, measureModel);
    if (IncompleteWorkModel* store = incompleteWorkModel())
        store->storeInlineMeasurementSessionRecord(key, makeInlineSessionRecord(key, calibration, false));
    return session;
}

PressInlineMeasurementSessionPtr
InlineMeasurementControl::makeSession(const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                                      const std::string& key)
{
    return boost::make_shared<PressInlineMeasurementSession>(calibration, key, false,
                                                             boost::shared_ptr<Measure::Model>());
}

PressInlineMeasurementSessionPtr InlineMeasurementControl::findSession(const std::string& key) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& session : m_sessions)
        if (session->sessionKey() == key)
            return session;
    return {};
}

std::vector<PressInlineMeasurementSessionPtr> InlineMeasurementControl::sessions() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_sessions;
}

void InlineMeasurementControl::addSession(const PressInlineMeasurementSessionPtr& session, const std::string& folder)
{
    if (!session)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    session->setWatchedFolder(folder);
    m_watcher->addFolder(folder);
    m_sessions.push_back(session);
    openInlineMeasurementSession(session->model());
    // Outside a restore the replies already there belong to nobody here;
    // during one they may be the answers the restored sessions wait for.
    if (!m_watcher->isRunning())
        m_watcher->start(!m_restoring);
}

void InlineMeasurementControl::removeSession(const PressInlineMeasurementSessionPtr& session)
{
    if (!session)
        return;
    std::string key;
    try {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto it = std::find(m_sessions.begin(), m_sessions.end(), session);
        if (it == m_sessions.end())
            return;
        m_sessions.erase(it);
        key = session->sessionKey();
        if (findInlineMeasurementSessionModel(key) == session->model())
            closeInlineMeasurementSession(key);
        const std::string folder = session->watchedFolder();
        bool shared = false;
        for (const auto& other : m_sessions)
            shared = shared || isSameFolder(other->watchedFolder(), folder);
        if (!shared)
            m_watcher->removeFolder(folder);
        session->setWatchedFolder(std::string());
        if (m_sessions.empty())
            m_watcher->stop(true);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    }
    try {
        if (!key.empty())
            dropSessionRecord(key);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    }
}

std::vector<PressInlineMeasurementSessionPtr>
InlineMeasurementControl::sessionsForFolder(const std::string& folder) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<PressInlineMeasurementSessionPtr> out;
    for (const auto& session : m_sessions)
        if (session->watchedFolder() == folder)
            out.push_back(session);
    return out;
}

PressInlineMeasurementSessionPtr
InlineMeasurementControl::findSessionForReply(const std::string& jobId,
                                              const std::vector<PressInlineMeasurementSessionPtr>& candidates) const
{
    const std::size_t dot = jobId.rfind('.');
    const std::string base = dot == std::string::npos ? jobId : jobId.substr(0, dot);
    const std::vector<PressInlineMeasurementSessionPtr> searched = candidates.empty() ? sessions() : candidates;
    for (const auto& session : searched)
        if (session->sessionKey() == base && session->progress())
            return session;
    return {};
}

void InlineMeasurementControl::onHotFolderFile(const std::string& folder, const std::string& file)
{
    const std::string lower = toLowerAscii(file);
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".xml") != 0)
        return;
    const std::vector<PressInlineMeasurementSessionPtr> candidates = sessionsForFolder(folder);
    if (candidates.empty())
        return;
    const std::string path = appendPath(folder, file);
    std::string jobId, text;
    const CMSDFEConnect::ReplyType kind = CMSDFE_ParseDFEReply(path, &jobId, &text);
    if (kind == CMSDFEConnect::ReplyNotForUs)
        return;
    const PressInlineMeasurementSessionPtr session = findSessionForReply(jobId, candidates);
    if (!session) {
        logErrorStream() << "Could not get inline measurement session for reply: " << jobId << '\n';
        return;
    }
    session->setReceivedFiles(path, kind == CMSDFEConnect::ReplyMeasurements ? &text : nullptr);
    if (session->state() == InlineMeasurementSessionModel::CancelledByUser) {
        if (session->deleteReceivedFiles()) {
            try {
                dropSessionRecord(session->sessionKey());
            } catch (const std::exception& e) {
                logErrorStream() << e.what() << '\n';
            }
        } else {
            logErrorStream() << "Failed to delete returned XML/JSON file: " << session->replyFile() << " "
                             << session->measurementFile() << '\n';
        }
        removeSession(session);
        return;
    }
    if (const boost::shared_ptr<Progress> progress = session->progress()) {
        ProgressQObject loading(progress.get(), 75.0, 100.0, true);
        loading.setText(localizeKey("LOADING MEASUREMENTS..."));
    }
    startReadReply(kind, jobId, text, folder, file);
}

void InlineMeasurementControl::onHotFolderError(const std::string& folder, const std::string& message)
{
    logErrorStream() << "Inline measurement hot folder error: " << folder << " : " << message << '\n';
    for (const auto& session : sessionsForFolder(folder))
        sessionError(session, message);
}

void InlineMeasurementControl::onHotFolderWarning(const std::string& folder, const std::string& message)
{
    logErrorStream() << "Inline measurement hot folder warning: " << folder << " : " << message << '\n';
}

void InlineMeasurementControl::startReadReply(int kind, const std::string& jobId, const std::string& text,
                                              const std::string& folder, const std::string& file)
{
    auto task = boost::make_shared<std::packaged_task<JsonStructPtr()>>(
        [kind, jobId, text, folder, file] { return readReply(kind, jobId, text, folder, file); });
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        (*m_readTasks)[appendPath(folder, file)] = task->get_future().share();
    }
    boost::weak_ptr<InlineMeasurementControl*> alive = m_alive;
    // The collection is posted also when reading threw, so that the session
    // learns of it instead of waiting for ever.
    std::thread([task, alive, folder, file] {
        (*task)();
        runOnGuiThread(
            [alive, folder, file] {
                if (const auto control = alive.lock())
                    (*control)->onReplyRead(folder, file);
            },
            false);
    }).detach();
}

JsonStructPtr InlineMeasurementControl::readReply(int kind, const std::string& jobId, const std::string& text,
                                                  const std::string& folder, const std::string& file)
{
    return boost::make_shared<JsonStruct>(kind, jobId, text, appendPath(folder, file));
}

std::size_t InlineMeasurementControl::pendingReplyReads() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_readTasks->size();
}

void InlineMeasurementControl::onReplyRead(const std::string& folder, const std::string& file)
{
    const std::string path = appendPath(folder, file);
    std::shared_future<JsonStructPtr> future;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto it = m_readTasks->find(path);
        if (it == m_readTasks->end()) {
            logErrorStream() << "Could not find read json task result for: " << path << '\n';
            return;
        }
        future = it->second;
        m_readTasks->erase(it);
    }
    const std::vector<PressInlineMeasurementSessionPtr> candidates = sessionsForFolder(folder);
    JsonStructPtr reply;
    try {
        if (!future.valid())
            throw std::runtime_error("no read task");
        reply = future.get();
        if (!reply)
            throw std::runtime_error("no reply");
    } catch (const std::exception& e) {
        logErrorStream() << "Exception in read json task: " << e.what() << '\n';
        for (const auto& session : candidates)
            if (session->replyFile() == path)
                sessionError(session, localizeKey("COULD NOT READ JSON FILE"));
        return;
    }
    PressInlineMeasurementSessionPtr session;
    for (const auto& candidate : candidates) {
        if (candidate->sessionKey() == reply->name) {
            session = candidate;
            break;
        }
    }
    if (!session) {
        logErrorStream() << "Could not match json with session: " << path << '\n';
        return;
    }
    const bool over = progressCancelled(session) || reply->cancelled;
    const bool unusable = reply->error || reply->name.empty() || !reply->data;
    if (!over && unusable) {
        sessionError(session, reply->errorText.empty() ? localizeKey("COULD NOT READ JSON FILE") : reply->errorText);
    } else if (progressCancelled(session)) {
        session->deleteReceivedFiles();
        removeSession(session);
    } else {
        measurementsReady(session, reply);
    }
}

void InlineMeasurementControl::restoreSessions()
{
    removeExpiredLockFiles();
    purgeCancelledSessions();
    m_restoring = true;
    for (const auto& record : sessionRecords(false)) {
        const std::string key = record->sessionId;
        logInfoStream() << "Restoring inline measurement session: " << key << '\n';
        try {
            // A second explorer's start finds the session already waiting.
            if (findSession(key))
                continue;
            const DigitalPressCalibrationModelPtr calibration = calibrationOfRecord(*record);
            const PressInlineMeasurementSessionPtr session = makeSession(calibration, key);
            session->resume(boost::make_shared<Progress>());
        } catch (const std::exception& e) {
            logErrorStream() << "Failed to resume inline measurement session: " << key << ": " << e.what() << '\n';
        }
    }
    m_restoring = false;
}

void InlineMeasurementControl::purgeCancelledSessions()
{
    for (const auto& record : sessionRecords(true)) {
        if (!record->userCancelled)
            continue;
        const std::string key = record->sessionId;
        bool handled = false;
        try {
            calibrationOfRecord(*record);
            if (!isSessionKey(key))
                throw std::runtime_error("Invalid session key");
            const std::string folder = dfeHotFolderPath();
            const std::string reply = appendPath(folder, key + ".xml");
            const std::string measurements = appendPath(appendPath(folder, "JSON"), key + ".json");
            std::error_code ec;
            if (!folder.empty() && fs::is_regular_file(fs::symlink_status(reply, ec))) {
                logInfoStream() << "Deleting user cancelled inline measurement session reply: " << key << '\n';
                if (!fs::remove(reply, ec) || ec)
                    throw std::runtime_error("Could not delete file");
                if (fs::is_regular_file(fs::symlink_status(measurements, ec)))
                    fs::remove(measurements, ec);
                dropSessionRecord(key);
                handled = true;
            }
        } catch (const std::exception& e) {
            logErrorStream() << "Error while attempting to remove user cancelled inline measurement session reply: "
                             << key << ": " << e.what() << '\n';
        }
        if (handled)
            continue;
        try {
            if (isCancelledSessionRecordExpired(record)) {
                logInfoStream() << "Cancelled inline measurement session has expired, deleting the record: " << key
                                << '\n';
                dropSessionRecord(key);
            }
        } catch (const std::exception&) {
            logErrorStream() << "Error deleting cancelled inline measurement session record: " << key << '\n';
        }
    }
}

std::string dfeHotFolderPath()
{
    const TCMSLibraryPtr library = ColorLibraryContext::instance().library();
    if (!library)
        return std::string();
    char buffer[256] = {0};
    static const char illegal[] = "$% ./\\*[]@?:|#<>\";";
    if (TCMS_GetPath(library, buffer, 256, "dfe", "", "", "w", false, illegal) != 0 || !buffer[0])
        return std::string();
    const std::string path = appendPath(buffer, "hotfolder");
    std::error_code ec;
    if (fs::is_directory(path, ec) || makeDirectory(path))
        return path;
    return std::string();
}

std::string newUnusedInlineSessionKey()
{
    // Keys are 32 bits: a clash with a key in use would hand one session
    // another's reply.
    const std::string folder = dfeHotFolderPath();
    for (;;) {
        const std::string key = newInlineSessionKey();
        const IncompleteWorkModel* store = incompleteWorkModel();
        if (store && store->findInlineMeasurementSessionRecord(key, true))
            continue;
        if (inlineMeasurementSessionSignal().findSession(key) || findInlineMeasurementSessionModel(key))
            continue;
        std::error_code ec;
        if (!folder.empty() && fs::exists(appendPath(folder, key + ".xml"), ec))
            continue;
        return key;
    }
}

void removeExpiredLockFiles()
{
    const std::string root = dfeHotFolderPath();
    if (root.empty())
        return;
    const fs::path folder = fs::path(root) / "JSON";
    try {
        if (!fs::is_directory(folder))
            return;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string path = entry.path().string();
            const std::string lower = toLowerAscii(path);
            if (lower.size() < 5 || lower.compare(lower.size() - 5, 5, ".lock") != 0)
                continue;
            if (LockFileObject::removeExpiredLockFile(path))
                logInfoStream() << "Expired lock file removed: " << path << '\n';
        }
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    }
}

bool isCancelledSessionRecordExpired(const boost::shared_ptr<IncompleteWorkRecord>& record)
{
    return isCancelledSessionRecordExpired(record, Keywords::DateTime::nowLocal());
}

bool isCancelledSessionRecordExpired(const boost::shared_ptr<IncompleteWorkRecord>& record,
                                     const Keywords::DateTime& today)
{
    using namespace std::chrono;
    if (!record)
        return false;
    const Keywords::DateTime date = record->creationDate();
    const char* reason = nullptr;
    if (date.day() < 1 || date.day() > 31)
        reason = "Day of month value is out of range 1..31";
    else if (date.month() < 1 || date.month() > 12)
        reason = "Month number is out of range 1..12";
    else if (date.year() < 1400 || date.year() > 10000)
        reason = "Year is out of valid range: 1400..10000";
    const year_month_day saved{year(int(date.year())), month(date.month()), day(date.day())};
    if (!reason && !saved.ok())
        reason = "Day of month is not valid for year";
    if (reason) {
        logErrorStream() << "Error when comparing record date: " << reason << '\n';
        return false;
    }
    const year_month_day now{year(int(today.year())), month(today.month()), day(today.day())};
    return (sys_days(now) - sys_days(saved)).count() > 7;
}

std::string toLowerAscii(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool isSameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code ec;
    const bool same = fs::equivalent(fs::path(a), fs::path(b), ec);
    return !ec && same;
}
