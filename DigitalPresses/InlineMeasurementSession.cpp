// One inline measurement session: its ticket sent to the press's hot
// folder (or the press simulated), the wait for the reply with the calling
// thread's events going on, the cancel order, the lock on the received
// measurement file and the end of the session with its received files.
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/PressHotFolder.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueDfeLinkShared/FrontEnd.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "Keywords/DateTime.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/LockFile.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWizard>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

// Subscriptions of one session, each dropped when it is replaced or the session ends. The model
// one lasts as long as the session, ready and error only until a reply, an error or a cancel, and
// cancel belongs to whichever progress was set last.
struct PressInlineMeasurementSession::Connections
{
    boost::signals2::scoped_connection model;
    boost::signals2::scoped_connection ready;
    boost::signals2::scoped_connection error;
    boost::signals2::scoped_connection cancel;
};

namespace {

// Without a record store nothing is stored and nothing is reported, so callers need not check for
// one.
void storeSessionRecord(const std::string& key, const boost::shared_ptr<InlineMeasurementSessionRecord>& record)
{
    if (IncompleteWorkModel* store = incompleteWorkModel())
        store->storeInlineMeasurementSessionRecord(key, record);
}

// Reply names come from another program: only a regular file directly in
// the "JSON" folder beside the reply is ever deleted.
bool isDeletableMeasurementFile(const std::string& path, const std::string& replyFile)
{
    std::error_code ec;
    // The status is that of the path itself, not of a link's target, so a symbolic link never
    // counts as a regular file here and is left alone.
    if (path.empty() || !fs::is_regular_file(fs::symlink_status(path, ec)))
        return false;
    // With the reply "/hot/a.xml" the file "/hot/JSON/b.json" qualifies, but "/hot/b.json" and
    // "/hot/JSON/sub/b.json" do not. Without a reply name the hot folder itself takes the place of
    // the reply's folder.
    const fs::path folder = replyFile.empty() ? fs::path(dfeHotFolderPath()) : fs::path(replyFile).parent_path();
    if (folder.empty())
        return false;
    // Both folders are resolved before they are compared, so links and ".." in the received name
    // cannot make another folder look like the allowed one.
    const fs::path parent = fs::weakly_canonical(fs::path(path).parent_path(), ec);
    const fs::path allowed = fs::weakly_canonical(folder / "JSON", ec);
    return !ec && parent == allowed;
}

// The result says whether something was there, not whether it went away. A failed removal only
// ever sets the flag to true, so one flag can gather the outcome of several calls; an empty or
// absent path is no failure.
bool removeIfPresent(const std::string& path, bool& failed)
{
    std::error_code ec;
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec)))
        return false;
    if (!fs::remove(path, ec) || ec)
        failed = true;
    return true;
}

// Sleeps first and handles events afterwards, so a wait of 0 only handles what is pending. Without
// a Qt application it is a plain sleep.
void runEventsFor(std::chrono::milliseconds wait)
{
    std::this_thread::sleep_for(wait);
    if (QCoreApplication::instance()) {
        // The press is waited for: the user's input waits with it, but for
        // a print's own Cancel.
        const HoldUserInput hold;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
}

using SimulatedLab = PressInlineMeasurementSession::SimulatedLab;

// Reads the chart without changing it, which lets simulatedSend run it on a worker thread. It
// returns false when cancelled and throws on other failures; the output gets its entries only once
// all samples are computed, so a cancelled run adds nothing.
bool computeSimulatedLabs(const DigitalPressCalibrationModel& calibration, Measure::Model& chart,
                          const std::string& sheet, Progress* progress, std::vector<SimulatedLab>& out)
{
    const int inkSet = calibration.inkSet();
    if (inkSet == -1)
        throw std::runtime_error(localizeKey("UNKNOWN INKSET"));
    std::vector<std::vector<double>> device;
    for (int i = 0; i < chart.nrSamples(); ++i) {
        const Measure::Sample* sample = chart.sample(unsigned(i));
        // A sample that is not there still gets an empty row, so that row numbers stay equal to
        // sample numbers. simulatePressLab then refuses that row, as its channel count differs
        // from that of any set with inks.
        device.push_back(sample ? sample->device() : std::vector<double>());
    }
    std::vector<std::array<double, 3>> labs;
    const auto press = calibration.press();
    if (!simulatePressLab(press ? press->pressId() : std::string(), sheet, inkSet, device, progress, labs))
        return false;
    // The position in the list is the sample number by which writeSimulatedReply later finds the
    // sample again.
    for (std::size_t i = 0; i < labs.size(); ++i)
        out.push_back({unsigned(i), {labs[i][0], labs[i][1], labs[i][2]}});
    return true;
}

// Without a print world the press reads as a temporary profile of the ink
// set's inks predicts the sheet. False when cancelled.
bool labsOfInkSetProfile(const std::vector<TCMS::InkInfo>& inks, const std::vector<std::vector<double>>& devicePercent,
                         Progress* progress, std::vector<std::array<double, 3>>& labs)
{
    const int n = int(inks.size());
    const TCMSLibraryPtr library = colorLibrary();
    std::vector<TInk*> handles;
    for (const TCMS::InkInfo& ink : inks)
        handles.push_back(TIDB_GetInk(library, ink.bookName.c_str(), ink.inkName.c_str()));
    TProc* profile = nullptr;
    // The profile is only built if the set has inks and each of them was found in the library. One
    // unknown ink leaves the profile null and ends in the exception below.
    if (n > 0 && std::find(handles.begin(), handles.end(), nullptr) == handles.end()) {
        char name[256] = {0};
        profile = TCMS_ProcNew(library, handles.data(), n, n >= 4 ? 3 : 0, nullptr, name, int(sizeof name),
                               TCMS_GetDefaultIlluminant(library), true);
    }
    // The ink handles are released before the profile is checked, so they are also freed when no
    // profile could be made.
    for (TInk* handle : handles)
        if (handle)
            TInk_Kill(handle);
    if (!profile)
        throw std::runtime_error(localizeKey("COULD NOT CREATE TEMPORARY PROFILE"));
    // From here on the profile is freed on every way out: the normal return, the cancelled one and
    // the exception for a missing measurement.
    const std::unique_ptr<TProc, void (*)(TProc*)> owned(profile, TCMS_ProcKill);
    double white[3];
    // The white point is worked out for the same illuminant and observer that GetLab is given
    // below; changing one of the two places alone would give Lab values against the wrong white.
    TIlluminantAndObserver(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, kSpectralBands).GetXYZWhite(white);
    const std::size_t count = devicePercent.size();
    for (std::size_t s = 0; s < count; ++s) {
        std::vector<double> values;
        // The profile takes the ink amounts reversed and as fractions: 0 percent becomes 1.0, 25
        // percent becomes 0.75 and 100 percent becomes 0.0.
        for (double v : devicePercent[s])
            values.push_back(1.0 - v / 100.0);
        const std::unique_ptr<TOneMeasurement> measurement(TCMS_ProcToMeasurement(profile, values.data()));
        if (!measurement)
            throw std::runtime_error(localizeKey("COULD NOT MAKE SIMULATED MEASUREMENTS"));
        std::array<double, 3> lab{};
        measurement->GetLab(TCMS_ILLUMINANT_D50, TCMS_OBSERVER_2DEG, white, lab.data());
        labs.push_back(lab);
        // With four samples the progress goes 25, 50, 75, 100. A cancel is noticed after the
        // current sample has been added, so on false the list holds a partial sheet that the
        // caller has to drop.
        if (progress) {
            progress->setValue(100.0 * double(s + 1) / double(count));
            if (progress->isCancelled())
                return false;
        }
    }
    return true;
}

} // namespace

// Appends one Lab value per device row, in the order of the rows. Every row is checked against the
// ink count before any work starts; then either the print world prints and measures the chart or,
// where none is set up, a temporary profile predicts it. False means cancelled, and the list may
// then be partly filled.
bool simulatePressLab(const std::string& press, const std::string& sheet, int inkSet,
                      const std::vector<std::vector<double>>& devicePercent, Progress* progress,
                      std::vector<std::array<double, 3>>& labs)
{
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(inkSet);
    const int n = int(inks.size());
    for (const auto& device : devicePercent)
        // A chart of other channels than the ink set's cannot print here.
        if (int(device.size()) != n)
            throw std::runtime_error(localizeKey("COULD NOT MAKE SIMULATED MEASUREMENTS"));
    if (!printworld::isSetUp())
        return labsOfInkSetProfile(inks, devicePercent, progress, labs);
    printworld::World world;
    // By the set's letters: a number named another set in worlds of runs
    // before the library had today's numbers.
    const std::string letters = TIDB_GetInkAbbreviationsInInkSet(inkSet);
    // A press without an id is named after its ink set: letters "CMYK" give "press of ink set
    // CMYK", and a set 7 without letters gives "press of ink set 7".
    const std::string name =
        press.empty() ? "press of ink set " + (letters.empty() ? std::to_string(inkSet) : letters) : press;
    // The press prints as every other path has it print: a press of the front
    // end as its configuration of this ink set (the current one first), any
    // other as the ink set's inks on their paper.
    CMSDFE_Link* link = frontEndConnectionHandle();
    CMSDFEConfigSpec spec;
    // This specification, with just the ink set filled in, is what joins the print world if no
    // configuration of the press matches below. A press without an id has no configurations to
    // look through, so it always ends up with it.
    spec.inkSet = inkSet;
    std::vector<int> configurations = press.empty() ? std::vector<int>() : CMSDFE_GetListOfCMSIDs(link, press);
    const auto current = std::find(configurations.begin(), configurations.end(), CMSDFE_GetCurrentCMSID(link, press));
    // Moves the current configuration to the front and keeps the order of the others: with 5 as
    // the current one, 3, 5, 8 becomes 5, 3, 8. If the current one is not in the list, the order
    // stays as it is.
    if (current != configurations.end())
        std::rotate(configurations.begin(), current, current + 1);
    // The first configuration with the wanted ink set wins, which is why the current one had to be
    // moved to the front.
    for (int id : configurations)
        if (const CMSDFEConfigSpec own = CMSDFE_GetConfigSpec(link, press, id); own.inkSet == inkSet) {
            spec = own;
            break;
        }
    // The press joins under the same name that printChart uses below, so the two have to stay
    // equal.
    if (!CMSDFE_JoinPrintWorld(link, name, spec))
        throw std::runtime_error(localizeKey("COULD NOT CREATE TEMPORARY PROFILE"));
    printworld::ChartTable chart;
    chart.id = "inline " + name + " " + sheet;
    for (const TCMS::InkInfo& ink : inks)
        chart.inks.push_back(ink.inkName);
    // Samples are named from 1, so row 0 is sample "1". The measuring loop asks for them by these
    // same names, which keeps each Lab value with its device row.
    for (std::size_t i = 0; i < devicePercent.size(); ++i) {
        chart.samples.push_back(std::to_string(i + 1));
        chart.values.push_back(devicePercent[i]);
    }
    std::string error;
    const auto printed = printworld::printChart(world, name, chart, &error);
    if (!printed)
        throw std::runtime_error(localizeKey("COULD NOT MAKE SIMULATED MEASUREMENTS"));
    const std::size_t count = devicePercent.size();
    for (std::size_t i = 0; i < count; ++i) {
        const printworld::Lab lab = world.measure(*printed, chart.samples[i]);
        labs.push_back({lab.L, lab.a, lab.b});
        // As in the profile path, a cancel is seen only after the value was added, so a false
        // result leaves a partial list.
        if (progress) {
            progress->setValue(100.0 * double(i + 1) / double(count));
            if (progress->isCancelled())
                return false;
        }
    }
    return true;
}

// Builds the record but does not store it. Without a calibration the press id and the cms id keep
// the values the record was created with; a calibration without a press still supplies its cms id.
boost::shared_ptr<InlineMeasurementSessionRecord>
makeInlineSessionRecord(const std::string& key, const boost::shared_ptr<DigitalPressCalibrationModel>& calibration,
                        bool userCancelled)
{
    auto record = boost::make_shared<InlineMeasurementSessionRecord>(-1, 0, Keywords::DateTime::nowLocal());
    record->sessionId = key;
    if (calibration) {
        if (const auto press = calibration->press())
            record->digitalPressId = press->pressId();
        record->cmsId = calibration->cmsId();
    }
    record->userCancelled = userCancelled;
    return record;
}

// Callbacks must not hold the session itself, and shared_from_this cannot be used in a
// constructor. They hold a weak pointer to m_self, a small shared holder of the raw pointer, and
// do nothing once the holder is gone. Locking it tells that the session still exists; it does not
// keep the session alive.
PressInlineMeasurementSession::PressInlineMeasurementSession(
    const boost::shared_ptr<DigitalPressCalibrationModel>& calibration, const std::string& key, bool simulate,
    const boost::shared_ptr<Measure::Model>& measureModel)
    : m_calibration(calibration), m_measureModel(measureModel), m_simulate(simulate),
      m_connections(std::make_unique<Connections>()), m_self(boost::make_shared<PressInlineMeasurementSession*>(this))
{
    boost::weak_ptr<PressInlineMeasurementSession*> self = m_self;
    // The model's resume callback closes the session. An exception from close, such as the one for
    // files that could not be deleted, is logged here and does not reach whoever runs the
    // callback.
    m_model = boost::make_shared<InlineMeasurementSessionModel>([self]() -> int {
        const auto session = self.lock();
        if (!session)
            return 0;
        try {
            (*session)->close();
        } catch (const std::exception& e) {
            logErrorStream() << e.what() << '\n';
        }
        return 0;
    });
    m_model->setSessionKey(key);
    m_connections->model = m_model->changed.connect([self] {
        if (const auto session = self.lock())
            (*session)->onModelChanged();
    });
}

PressInlineMeasurementSession::~PressInlineMeasurementSession()
{
    // The holder goes first, so that callbacks which still fire find no session. The callback is
    // then taken off the model, which is shared and may live longer than the session.
    m_self.reset();
    m_model->setResumeCallback(nullptr);
}

std::string PressInlineMeasurementSession::sessionKey() const { return m_model->sessionKey(); }

std::int32_t PressInlineMeasurementSession::state() const { return m_model->state(); }

std::string PressInlineMeasurementSession::statusText() const { return m_model->message(); }

boost::shared_ptr<Progress> PressInlineMeasurementSession::progress() const { return m_model->progress(); }

// m_lock guards the result, the watched folder and the two received file names. The state and the
// message live in the model and are not covered by it.
JsonStructPtr PressInlineMeasurementSession::result() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_result;
}

InlineMeasurementSessionBlockPtr PressInlineMeasurementSession::block() { return m_model->acquireBlock(); }

std::string PressInlineMeasurementSession::watchedFolder() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_watchedFolder;
}

void PressInlineMeasurementSession::setWatchedFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_watchedFolder = folder;
}

std::string PressInlineMeasurementSession::replyFile() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_replyFile;
}

std::string PressInlineMeasurementSession::measurementFile() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_measurementFile;
}

// The reply name is always replaced, while a null measurement file keeps the name already held.
// Pass a pointer to an empty string to clear it.
void PressInlineMeasurementSession::setReceivedFiles(const std::string& replyFile, const std::string* measurementFile)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_replyFile = replyFile;
    if (measurementFile)
        m_measurementFile = *measurementFile;
}

void PressInlineMeasurementSession::setProgress(const boost::shared_ptr<Progress>& progress)
{
    m_model->setProgress(progress);
    // The earlier progress is disconnected first, so that only the current one can cancel the
    // session. A null progress leaves the session without a cancel signal.
    m_connections->cancel.disconnect();
    if (!progress)
        return;
    boost::weak_ptr<PressInlineMeasurementSession*> self = m_self;
    m_connections->cancel = progress->connectCancelSignal([self] {
        if (const auto session = self.lock())
            (*session)->onProgressCancelled();
    });
}

// Sends and then waits, on the calling thread. Sending is given the range 0 to 55 of the progress
// and waiting 55 to 75. A cancel during the send does not throw here: the wait that follows finds
// the progress cancelled and records it.
JsonStructPtr PressInlineMeasurementSession::measure(const JsonStructPtr& ticket,
                                                     const boost::shared_ptr<PrintingPreferences>& prefs,
                                                     Progress* parent)
{
    const boost::shared_ptr<Progress> progress =
        parent ? boost::make_shared<Progress>(parent, 0.0, 100.0, true) : boost::make_shared<Progress>();
    start(ticket, prefs, progress);
    Progress waitProgress(progress.get(), 55.0, 75.0, true);
    return waitForMeasurements(&waitProgress);
}

// Only waits and sends nothing. It does not subscribe to replies or add the session to the control
// either; resume does that and has to come first if a reply is still expected.
JsonStructPtr PressInlineMeasurementSession::resumeMeasuring(Progress* parent)
{
    const boost::shared_ptr<Progress> progress =
        parent ? boost::make_shared<Progress>(parent, 0.0, 100.0, true) : boost::make_shared<Progress>();
    setProgress(progress);
    Progress waitProgress(progress.get(), 55.0, 75.0, true);
    return waitForMeasurements(&waitProgress);
}

// The signals serve all sessions, so the handlers compare the session they are given with their
// own. Connecting again replaces the earlier subscription, so a reply is not handled twice.
void PressInlineMeasurementSession::connectReplies()
{
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    boost::weak_ptr<PressInlineMeasurementSession*> self = m_self;
    m_connections->ready = control.measurementsReady.connect(
        [self](const PressInlineMeasurementSessionPtr& session, const JsonStructPtr& reply) {
            if (const auto alive = self.lock())
                (*alive)->onMeasurementsReady(session, reply);
        });
    m_connections->error = control.sessionError.connect(
        [self](const PressInlineMeasurementSessionPtr& session, const std::string& message) {
            if (const auto alive = self.lock())
                (*alive)->onSessionError(session, message);
        });
}

void PressInlineMeasurementSession::dropReplyConnections()
{
    m_connections->ready.disconnect();
    m_connections->error.disconnect();
}

void PressInlineMeasurementSession::start(const JsonStructPtr& ticket,
                                          const boost::shared_ptr<PrintingPreferences>& prefs,
                                          const boost::shared_ptr<Progress>& progress)
{
    setProgress(progress);
    const std::string folder = dfeHotFolderPath();
    if (folder.empty())
        throw std::runtime_error("Could not create sub hot folder: " + folder);
    // Subscribed before the session is added and the chart is sent, so that a reply which comes at
    // once finds a listener.
    connectReplies();
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    control.addSession(shared_from_this(), folder);
    try {
        Progress sendProgress(progress.get(), 0.0, 55.0, true);
        sendChart(ticket, prefs, &sendProgress);
    } catch (...) {
        // A chart that could not be sent gets no reply, so the session is taken out again before
        // the exception goes on to the caller.
        control.removeSession(shared_from_this());
        throw;
    }
    // After a cancel the state was already set by onProgressCancelled, and setting Waiting here
    // would overwrite it.
    if (progress && progress->isCancelled()) {
        control.removeSession(shared_from_this());
    } else {
        m_model->setState(InlineMeasurementSessionModel::Waiting);
        postModelChanged();
    }
}

void PressInlineMeasurementSession::resume(const boost::shared_ptr<Progress>& progress)
{
    const std::string folder = dfeHotFolderPath();
    if (folder.empty())
        throw std::runtime_error("Could not create sub hot folder: " + folder);
    // The state is set before the session is added, because a reply already in the folder may be
    // matched straight away and set the final state.
    m_model->setState(InlineMeasurementSessionModel::Waiting);
    connectReplies();
    // The progress first: replies already in the folder are matched only to
    // sessions that have one.
    setProgress(progress);
    inlineMeasurementSessionSignal().addSession(shared_from_this(), folder);
}

// Checks the ticket, then either simulates the press or moves the ticket to the press's hot
// folder. Each failure is thrown, so a normal return means the ticket was handed over, was
// simulated, or the simulation was cancelled.
void PressInlineMeasurementSession::sendChart(const JsonStructPtr& ticket,
                                              const boost::shared_ptr<PrintingPreferences>& prefs, Progress* progress)
{
    if (progress)
        progress->setText(localizeKey("SENDING CHART..."));
    // A ticket that was never written would leave the session waiting for
    // a press that got nothing.
    if (!ticket || ticket->error || ticket->fileName.empty())
        throw std::runtime_error(ticket && !ticket->errorText.empty() ? ticket->errorText
                                                                      : localizeKey("COULD NOT WRITE JSON TICKET."));
    if (m_simulate) {
        simulatedSend(ticket, progress);
        return;
    }
    if (!m_calibration)
        throw std::runtime_error("Failed to find DigitalPressCalibration: " + sessionKey());
    // The folder the front end does not serve is named to the user, as the
    // press's other prints name it.
    reachableHotFolder(m_calibration->press().get());
    const std::string name = "Profiling_Chart_SPM" + currentTimeStamp();
    DigitalPressCalibrationModel::InlineSettings settings;
    // The key goes to the press as a number: "42" becomes 42, and a key that does not start with a
    // number becomes 0. The second value is the sample count, or 0 without a chart.
    settings.first = std::uint32_t(std::strtoul(sessionKey().c_str(), nullptr, 10));
    settings.second = m_measureModel ? m_measureModel->nrSamples() : 0;
    // False means a file of that name was already there: the press would
    // never see this ticket.
    if (!m_calibration->moveChartToHotfolder({ticket->fileName}, name, false, prefs, {}, &settings, false, false))
        throw std::runtime_error(localizeKey("COULD NOT SEND CHART TO THE PRESS."));
    if (progress)
        progress->setValue(100.0);
}

// Computes the Lab values on a worker, writes the reply as the press would and then deletes the
// ticket. Labs and reply have to be finished before the ticket goes, since the reply is made from
// the ticket file.
void PressInlineMeasurementSession::simulatedSend(const JsonStructPtr& ticket, Progress* progress)
{
    if (progress)
        progress->setText(localizeKey("SIMULATING MEASUREMENTS FROM SPM..."));
    if (!m_calibration || !m_measureModel)
        throw std::runtime_error(localizeKey("ERROR SIMULATING MEASUREMENTS."));
    std::vector<SimulatedLab> labs;
    bool complete = false;
    {
        // Declared before the task so that it outlives the worker: if an exception leaves this
        // block, the future is destroyed first, and the future of std::async waits for its thread.
        const std::unique_ptr<ProgressQObject> child =
            progress ? std::make_unique<ProgressQObject>(progress)
                     : std::make_unique<ProgressQObject>(static_cast<QObject*>(nullptr));
        // The colour maths runs on a worker; the chart itself is changed on
        // this thread only.
        auto task = std::async(std::launch::async, [&] {
            return computeSimulatedLabs(*m_calibration, *m_measureModel, sessionKey(), child.get(), labs);
        });
        // The future is waited on for up to 100 ms and events are then handled without a further
        // sleep. The window keeps being drawn, and a press of Cancel can reach the progress the
        // worker looks at.
        while (task.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            runEventsFor(std::chrono::milliseconds(0));
        // An exception thrown on the worker is raised again here, on the calling thread.
        complete = task.get();
    }
    // This has to come before the check of the target: a cancelled run has no target either, and
    // would otherwise be reported as a simulation error. The ticket stays where it is.
    if (progress && progress->isCancelled())
        return;
    std::string target;
    if (complete)
        target = writeSimulatedReply(ticket, labs);
    if (target.empty())
        throw std::runtime_error(localizeKey("ERROR SIMULATING MEASUREMENTS."));
    std::error_code ec;
    if (!fs::remove(ticket->fileName, ec) || ec)
        throw std::runtime_error(localizeKey("COULD NOT DELETE ORIGINAL JSON TICKET."));
    if (progress)
        progress->setValue(100.0);
}

// Does the work of simulatedSend on the calling thread, without handling events and without
// deleting the ticket. An empty string means missing input, a cancel, or no folder for the reply;
// other failures are thrown.
std::string PressInlineMeasurementSession::simulateMeasurements(const JsonStructPtr& ticket, Progress* progress)
{
    if (!m_calibration || !m_measureModel || !ticket)
        return std::string();
    std::vector<SimulatedLab> labs;
    if (!computeSimulatedLabs(*m_calibration, *m_measureModel, sessionKey(), progress, labs))
        return std::string();
    return writeSimulatedReply(ticket, labs);
}

// Adds the values to the chart as measurements, saves them as CGATS data and has the front end
// library write the reply from ticket and data. Because it changes the chart, it must not run on
// the worker.
std::string PressInlineMeasurementSession::writeSimulatedReply(const JsonStructPtr& ticket,
                                                               const std::vector<SimulatedLab>& labs)
{
    for (const SimulatedLab& lab : labs) {
        Measure::Measurement measurement;
        measurement.set(lab.lab);
        if (const Measure::Sample* sample = m_measureModel->sample(lab.sample))
            measurement.setDeviceValues(sample->device());
        m_measureModel->addMeasurement(lab.sample, 4, measurement, false, std::string());
    }
    const boost::shared_ptr<TCgats> data = m_measureModel->saveMeasurementsToCgats(-1, 4, false, std::string());
    const std::string watched = watchedFolder();
    if (watched.empty())
        return std::string();
    // The same "JSON" subfolder that isDeletableMeasurementFile accepts, so a change of the name
    // has to be made in both. With the watched folder "/hot" and the ticket "T1" the target is
    // "/hot/JSON/T1.json".
    const std::string folder = appendPath(watched, "JSON");
    std::error_code ec;
    if (!fs::is_directory(folder, ec) && !makeDirectory(folder))
        return std::string();
    const std::string target = appendPath(folder, ticket->name + ".json");
    // The order matters: the data is tested for null and validity before its text is taken for the
    // call.
    if (!data || !data->IsValid()
        || !CMSDFE_SimulateSPM(frontEndConnectionHandle(), ticket->fileName, watched, target, data->GetText(), false,
                               std::string()))
        throw std::runtime_error(localizeKey("COULD NOT MAKE SIMULATED MEASUREMENTS"));
    return target;
}

// Polls until a reply, an error message, a stop or a cancel ends the wait, handling events in
// between, since the handlers that set the result may depend on them. It returns the reply, or
// null after a stop or cancel without one, and throws an error that no reply explains.
JsonStructPtr PressInlineMeasurementSession::waitForMeasurements(Progress* progress)
{
    waiting();
    if (progress)
        progress->setText(localizeKey("WAITING FOR MEASUREMENTS..."));
    bool cancelled = false;
    for (;;) {
        // While the hold is on, neither a reply nor a cancel ends the wait; they are looked at
        // once the hold is released. A stop gets through at any time.
        if (!m_hold || m_stop) {
            // Looked at before the cancel, so a reply that arrived in the same round is still
            // returned instead of being marked as cancelled.
            if (result() || !statusText().empty() || m_stop)
                break;
            if (progress && progress->isCancelled()) {
                cancelled = true;
                break;
            }
        }
        runEventsFor(std::chrono::milliseconds(100));
    }
    // Cleared for the next wait, which would otherwise end in its first round.
    m_stop = false;
    if (const auto own = this->progress())
        own->detach();
    if (cancelled)
        markCancelled();
    const JsonStructPtr reply = result();
    const std::string status = statusText();
    // A reply with its own error text is returned, and the caller reads the error from it. Thrown
    // are messages without such a text: a local error, where there is no reply, or a reply with
    // neither error, cancel nor data, whose message was set by onMeasurementsReady.
    if (!status.empty() && (!reply || reply->errorText.empty()))
        throw std::runtime_error(status);
    if (reply && progress)
        progress->setValue(100.0);
    return reply;
}

// Also releases the hold. The waiting loop notices it in its next round, after its sleep of 100 ms
// and the events handled there.
void PressInlineMeasurementSession::stopWaiting()
{
    m_stop = true;
    m_hold = false;
}

void PressInlineMeasurementSession::setHold(bool hold) { m_hold = hold; }

// Nothing is sent for a blocked session, for a simulated one, which has no job on a press, or
// without a press. True means the order was passed on, not that the press has stopped.
bool PressInlineMeasurementSession::sendCancelOrder()
{
    if (isInlineMeasurementSessionBlocked(sessionKey()) || m_simulate)
        return false;
    const auto press = m_calibration ? m_calibration->press() : DigitalPressModelPtr();
    if (!press)
        return false;
    CMSDFE_WriteTerminationTicket(frontEndConnectionHandle(), press->pressId(), CMSDFEConnect::TerminateJob,
                                  sessionKey(), press->hotfolderPath(), std::string());
    return true;
}

// Gives a lock only for a session in the Received state with a known measurement file. An empty
// pointer also stands for a lock that could not be taken; the reason is logged, and
// takeReturnedMeasurements then tells the user that the session is in use.
boost::shared_ptr<LockFile> PressInlineMeasurementSession::lockMeasurementFile()
{
    const std::string file = measurementFile();
    if (state() != InlineMeasurementSessionModel::Received || file.empty())
        return {};
    try {
        auto lock = boost::make_shared<LockFile>(file + ".lock", 300);
        (*lock)->setLockKeepAlive(true);
        return lock;
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
        return {};
    }
}

// What it does depends on the state. A blocked session is left untouched, a waiting one is only
// marked as cancelled, and one already cancelled by the user is left as it is. In the other states
// the session is taken out of the control and its received files are deleted.
void PressInlineMeasurementSession::close()
{
    // Removing the record runs the record's hook, which calls this again.
    if (m_closing)
        return;
    // Clears the flag on every way out, the exception at the end included; a flag left set would
    // turn each later close into a no-op.
    struct Closing
    {
        bool& flag;
        ~Closing() { flag = false; }
    } closing{m_closing = true};
    if (isInlineMeasurementSessionBlocked(sessionKey()))
        return;
    // markCancelled changes the state to CancelledByUser, so the next check returns and a waiting
    // session stays with the control.
    if (state() == InlineMeasurementSessionModel::Waiting)
        markCancelled();
    if (state() == InlineMeasurementSessionModel::CancelledByUser)
        return;
    inlineMeasurementSessionSignal().removeSession(shared_from_this());
    if (!deleteReceivedFiles())
        throw std::runtime_error("Failed to delete received XML/JSON file: " + replyFile() + " " + measurementFile());
}

// Sets the state and also stores a record with the cancel in it, whereas onProgressCancelled sets
// only the state. The wait calls this once it sees the cancel.
void PressInlineMeasurementSession::markCancelled()
{
    m_model->setState(InlineMeasurementSessionModel::CancelledByUser);
    storeSessionRecord(sessionKey(), makeInlineSessionRecord(sessionKey(), m_calibration, true));
}

// Files that are absent count as deleted. A measurement file outside the permitted folder is
// passed over and is no failure either; only a removal that was tried and did not work gives
// false.
bool PressInlineMeasurementSession::deleteReceivedFiles()
{
    bool failed = false;
    const std::string reply = replyFile();
    removeIfPresent(reply, failed);
    const std::string measurements = measurementFile();
    if (isDeletableMeasurementFile(measurements, reply))
        removeIfPresent(measurements, failed);
    return !failed;
}

void PressInlineMeasurementSession::onMeasurementsReady(const PressInlineMeasurementSessionPtr& session,
                                                        const JsonStructPtr& reply)
{
    if (session.get() != this || !reply)
        return;
    // One reply settles the session, so later replies and errors are no longer listened to.
    dropReplyConnections();
    {
        // The result is stored before the state changes, so that whoever reacts to the new state
        // already finds the reply.
        std::lock_guard<std::mutex> guard(m_lock);
        m_result = reply;
    }
    // An error outranks a cancel and a cancel outranks data: a reply with both error and data ends
    // as PressError. A reply with none of the three is treated as an error too, with a message of
    // its own.
    if (reply->error) {
        m_model->setMessage(reply->errorText);
        m_model->setState(InlineMeasurementSessionModel::PressError);
    } else if (reply->cancelled) {
        m_model->setState(InlineMeasurementSessionModel::CancelledOnPress);
    } else if (reply->data) {
        m_model->setState(InlineMeasurementSessionModel::Received);
    } else {
        m_model->setMessage(localizeKey("UNKNOWN ERROR"));
        m_model->setState(InlineMeasurementSessionModel::PressError);
    }
    postModelChanged();
}

// For failures on this side, hence LocalError and not PressError. No result is set, so
// waitForMeasurements ends on the message and throws it; the message needs some text for that, as
// the state alone does not end the wait.
void PressInlineMeasurementSession::onSessionError(const PressInlineMeasurementSessionPtr& session,
                                                   const std::string& message)
{
    if (session.get() != this)
        return;
    dropReplyConnections();
    m_model->setState(InlineMeasurementSessionModel::LocalError);
    m_model->setMessage(message);
    postModelChanged();
}

// Runs from the progress's cancel signal. It drops the reply subscriptions, so that a late reply
// cannot replace the cancelled state, and its own, so that a second cancel does nothing.
void PressInlineMeasurementSession::onProgressCancelled()
{
    m_model->setState(InlineMeasurementSessionModel::CancelledByUser);
    postModelChanged();
    m_connections->cancel.disconnect();
    dropReplyConnections();
}

void PressInlineMeasurementSession::postModelChanged() { m_model->postChanged(); }

// Passes a change of the session on to the calibration and its press, so that whatever listens to
// those learns of it too. Without a calibration there is nobody to tell.
void PressInlineMeasurementSession::onModelChanged()
{
    if (!m_calibration)
        return;
    m_calibration->notifyChanged();
    if (const auto press = m_calibration->press())
        press->notifyChanged();
}

void warnSessionBeingResumed(QWidget* parent)
{
    MessageDialog box(
        parent, QMessageBox::Information, translateToQString("MESSAGE"),
        translateToQString("THIS MEASUREMENT SESSION CANNOT BE RESUMED BECAUSE SOMEONE ELSE IS RESUMING IT."),
        QMessageBox::Ok, QMessageBox::Ok, Qt::WindowFlags());
    box.setDetailedText(translateToQString(
        "SHOULD THE APPLICATION HAVE STOPPED WORKING UNEXPECTEDLY, YOU MAY SEE THIS MESSAGE EVEN IF THE SESSION IS NOT "
        "BEING RESUMED. IF THIS HAPPENS, PLEASE WAIT FIVE MINUTES AND TRY AGAIN."));
    box.exec();
}

// Takes the lock before it loads anything, so that two users cannot load the same session at once.
// Each way of failing has its own result; the user gets a message for a file in use and for a
// wrong count, while the other failures are left to the caller.
ReturnedMeasurements takeReturnedMeasurements(QWidget* parent, QWizard* wizard,
                                              const PressInlineMeasurementSessionPtr& session,
                                              const boost::shared_ptr<Measure::Model>& model,
                                              const std::function<void(const boost::shared_ptr<LockFile>&)>& keepLock)
{
    const JsonStructPtr result = session ? session->result() : nullptr;
    if (!result || !result->data || result->error || result->cancelled)
        return ReturnedMeasurements::NotReturned;
    const boost::shared_ptr<LockFile> lock = session->lockMeasurementFile();
    if (!lock) {
        warnSessionBeingResumed(parent);
        return ReturnedMeasurements::FileInUse;
    }
    // The lock is handed over before the checks below, so the caller holds it also after
    // CountMismatch or NotLoaded and decides when to let it go. The function must not be empty, as
    // calling it would then throw.
    keepLock(lock);
    // A missing chart is reported as a wrong count. The numbers must be equal: 99 returned samples
    // for a chart of 100 are refused and nothing is loaded.
    if (!model || result->data->GetNrSamples(0) != int(model->nrSamples())) {
        MessageDialog box(parent, QMessageBox::Information, translateToQString("MESSAGE"),
                          translateToQString("COULD NOT LOAD CHART: THE NUMBER OF MEASUREMENTS RECIEVED IS DIFFERENT "
                                             "FROM THE NUMBER OF MEASUREMENTS REQUESTED."),
                          QMessageBox::Ok, QMessageBox::Ok, Qt::WindowFlags());
        box.exec();
        return ReturnedMeasurements::CountMismatch;
    }
    int missing = 0;
    if (!model->loadPageMeasurementsFromCgats(*result->data, -1, missing, std::string()))
        return ReturnedMeasurements::NotLoaded;
    // The wizard moves on only after the measurements were loaded; with any other result it stays
    // on its page.
    if (wizard) {
        if (QAbstractButton* next = wizard->button(QWizard::NextButton))
            next->setEnabled(true);
        wizard->next();
    }
    return ReturnedMeasurements::Loaded;
}
