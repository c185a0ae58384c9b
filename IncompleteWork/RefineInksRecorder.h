// Keeps one refine-inks run on disk while it runs: a time-stamped run folder
// below the refine-inks logging folder with a crash marker, the run's record
// rewritten after every page, and its side files; hands a run left for later
// to the task-record model.
#pragma once

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"

#include <boost/core/noncopyable.hpp>

#include <functional>
#include <iosfwd>
#include <string>

class StrategyModel;
class TCgats;
struct TTintRefinement;

class RefineInksRecorder : boost::noncopyable
{
public:
    // Writes the refinement engine's text report into the stream.
    using ReportWriter = std::function<void(std::ostream&)>;
    // The local time stamp of a new run folder (replaceable in tests).
    using Clock = std::function<std::string()>;

    explicit RefineInksRecorder(const RefineInksRecordPtr& record, Clock clock = {});

    static std::string refineInksLoggingFolder();
    // At most this many run folders, the new one included.
    static constexpr std::size_t kMaxRunFolders = 100;

    RefineInksRecordPtr record() const { return m_record; }
    const std::string& runFolder() const { return m_runFolder; }

    void writeRecordFile();
    void exportStrategy(const boost::shared_ptr<StrategyModel>& strategy, const std::string& baseName,
                        Progress* progress);
    void writeTintRefinement(int index, const boost::shared_ptr<TTintRefinement>& refinement);
    void saveIterationCgats(int iteration, int page, const boost::shared_ptr<TCgats>& cgats);
    void writeReport(const ReportWriter& report);
    void deleteCrashMarker();
    void storeAsIncompleteWork(const ProoferLookup& proofer);
    // Removes the run folder of a session that recorded nothing of its own
    // (a wizard that goes on as the resumed run of a stored task, which
    // records into a folder of its own). Only a folder of the refine-inks
    // logging folder, never through a link.
    void discardRunFolder();

    static int exportProgress(void* context, float value);
    // Removes the oldest run folders so that the new one makes at most
    // kMaxRunFolders. Only folders named by a time stamp are counted or
    // removed, never through a link.
    static void removeOldRunFolders(const std::string& logging);

private:
    RefineInksRecordPtr m_record;
    std::string m_runFolder;
    bool m_markerDeleted = false;
};

// A run folder's name: "YYYY-MM-DD_hh-mm-ss", optionally "_(n)".
bool isRunFolderName(const std::string& name);
