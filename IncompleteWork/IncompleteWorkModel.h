// The process-wide model of all task records: scans the record folder tree
// once at start, hands out numbered record folders, stores records through
// a caller's save function (rolling back on failure) and removes them with
// their folders. The per-kind look-ups sit on top of it.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class DigitalPressCalibrationModel;
class IncompleteProfileRecord;
class InlineMeasurementSessionRecord;
class OctavaneProfileRecord;
class ProfileModel;
class Progress;
class RefineInksRecord;
class RefineSpotColorsRecord;
class TCgats;
struct TSpotColorRefinement;
struct TTintRefinement;

// What the refine-inks records are found by: the proofer's station id and
// CMS id, asked afresh for every candidate record.
struct ProoferLookup
{
    std::function<int()> stationId;
    std::function<int()> cmsId;

    bool isEmpty() const { return !stationId || !cmsId; }
    template <class Proofer>
    static ProoferLookup of(const boost::shared_ptr<Proofer>& proofer)
    {
        if (!proofer)
            return {};
        return {[proofer] { return proofer->stationId(); }, [proofer] { return proofer->cmsId(); }};
    }
};

class IncompleteWorkModel
{
public:
    using Reader = std::function<IncompleteWorkRecordPtr(const std::string& recordFile)>;
    using SaveFunction =
        std::function<void(const IncompleteWorkRecordPtr& record, const std::string& folder, const std::string& file)>;

    explicit IncompleteWorkModel(const std::string& folder);

    // The reader of a kind group (9, 4, 5, 6 or 8); kinds without one are
    // scanned for their numbers but not read.
    static void setReader(int type, Reader reader);

    bool initialize(Progress* progress);
    void readAllRecords(Progress* progress);
    void readRecordsInFolder(Progress* progress, const std::string& kindFolder, const Reader& reader);
    int firstFreeRecordNumber(const std::string& kindFolder) const;
    int newRecordFolder(const std::string& kindFolder, std::string& folderOut);
    void replaceRecord(const IncompleteWorkRecordPtr& previous, const IncompleteWorkRecordPtr& record,
                       const SaveFunction& save);
    void removeRecord(const IncompleteWorkRecordPtr& record);

    const std::string& folder() const { return m_folder; }
    std::vector<IncompleteWorkRecordPtr> records() const { return m_records; }
    std::set<int> usedRecordNumbers(const std::string& kindFolder) const;

    bool isObjectUsed(const boost::shared_ptr<ColorObjectModel>& object) const;
    std::vector<IncompleteWorkRecordPtr> recordsUsingObject(const boost::shared_ptr<ColorObjectModel>& object) const;
    int newRecordFolderForType(int type, std::string& folderOut);

    boost::shared_ptr<RefineInksRecord> findRefineInksRecord(const ProoferLookup& proofer) const;
    bool removeRefineInksRecord(const ProoferLookup& proofer);
    void storeRefineInksRecord(const ProoferLookup& proofer, const boost::shared_ptr<RefineInksRecord>& record,
                               const std::vector<boost::shared_ptr<TTintRefinement>>& tints,
                               const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts);

    // Kinds 0 to 3 and 4, by press calibration: its press id and CMS id. A
    // calibration has at most one unfinished task of either kind.
    using CalibrationPtr = boost::shared_ptr<DigitalPressCalibrationModel>;
    boost::shared_ptr<RefineSpotColorsRecord> findRefineSpotColorsRecord(const CalibrationPtr& calibration) const;
    bool removeRefineSpotColorsRecord(const CalibrationPtr& calibration);
    void storeRefineSpotColorsRecord(const CalibrationPtr& calibration,
                                     const boost::shared_ptr<RefineSpotColorsRecord>& record);
    void storeAutomaticRefineSpotColorsRecord(const CalibrationPtr& calibration,
                                              const boost::shared_ptr<RefineSpotColorsRecord>& record,
                                              const std::vector<boost::shared_ptr<TSpotColorRefinement>>& refinements,
                                              const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts);
    IncompleteWorkRecordPtr findCalibrationRecord(const CalibrationPtr& calibration) const;
    boost::shared_ptr<IncompleteProfileRecord> findIncompleteProfileRecord(const CalibrationPtr& calibration) const;
    bool removeIncompleteProfileRecord(const CalibrationPtr& calibration);
    void storeIncompleteProfileRecord(const CalibrationPtr& calibration,
                                      const boost::shared_ptr<IncompleteProfileRecord>& record,
                                      std::vector<boost::shared_ptr<TCgats>> charts);
    // The measured charts of the calibration's unfinished profile
    // measurements, chart0 to chart<n-1> of each in turn.
    std::vector<boost::shared_ptr<TCgats>> incompleteProfileCharts(const CalibrationPtr& calibration) const;

    // Kind 8, by the extended-gamut identifier of a profile; a profile
    // without one has no record.
    boost::shared_ptr<OctavaneProfileRecord>
    findOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile) const;
    bool removeOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile);
    void storeOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                                    const boost::shared_ptr<OctavaneProfileRecord>& record);

    // Kind 5, by session key. An empty record removes the key's record,
    // unless the session's key is blocked in this process.
    void storeInlineMeasurementSessionRecord(const std::string& sessionId,
                                             const boost::shared_ptr<InlineMeasurementSessionRecord>& record);
    boost::shared_ptr<InlineMeasurementSessionRecord> findInlineMeasurementSessionRecord(const std::string& sessionId,
                                                                                         bool includeCancelled) const;
    std::vector<boost::shared_ptr<InlineMeasurementSessionRecord>>
    inlineMeasurementSessionRecords(bool includeCancelled) const;

private:
    // Finishes or drops what a killed store or removal left behind.
    void removeLeftovers();
    std::string kindFolderPath(const std::string& kindFolder) const;
    bool isInsideRecordTree(const std::string& path) const;
    boost::shared_ptr<RefineInksRecord> firstRefineInksRecordOf(const ProoferLookup& proofer) const;

    std::string m_folder;
    std::vector<IncompleteWorkRecordPtr> m_records;
    std::map<std::string, std::set<int>> m_usedRecordNumbers;
    // Folders handed out by newRecordFolder and not yet stored into: only
    // these, while still empty, may be handed out again.
    std::set<std::string> m_handedOut;
};

bool initIncompleteWorkModel(const std::string& folder, Progress* progress);
void resetIncompleteWorkModel();
IncompleteWorkModel* incompleteWorkModel();

std::string versionedFolderName(const std::string& name, unsigned version);
std::string currentKindFolderName(int type);
std::vector<std::string> kindFolderNames(int type);
unsigned countSubfolders(const std::string& folder);
void removeKindFolderIfEmpty(const std::string& recordFolder);
// Regular files directly in the folder with exactly that extension, sorted
// by name with numbers compared by value (chart2 before chart10).
std::vector<std::string> listFilesWithExtension(const std::string& folder, const std::string& extension);

// Writes chart0.cgats, chart1.cgats, ... into the folder; false (logged) on
// the first chart in error or not saved.
bool writeChartFiles(const std::vector<boost::shared_ptr<TCgats>>& charts, const std::string& folder,
                     std::vector<std::string>* names);
void writeRefineSpotColorsRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                      const std::string& fileName,
                                      const std::vector<boost::shared_ptr<TSpotColorRefinement>>& refinements,
                                      const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts);
void writeIncompleteProfileRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                       const std::string& fileName,
                                       const std::vector<boost::shared_ptr<TCgats>>& charts);
void writeOctavaneProfileRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                     const std::string& fileName);
void writeInlineMeasurementSessionRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                              const std::string& fileName);
// The charts of iteration i: "Iteration<i>/<name>" of the record folder for
// each name of names[i], in order; none for an iteration out of range.
// std::runtime_error "Could not load cgats file" on the first chart whose
// name would leave the folder, and "Could not load cgats file: " with the
// reader's reason (the file and its line) on the first that cannot be read.
std::vector<boost::shared_ptr<TCgats>> loadIterationCharts(const std::string& recordFolder,
                                                           const std::vector<std::vector<std::string>>& names,
                                                           int iteration, Progress* parent);
void writeRefineInksRecordFiles(const IncompleteWorkRecordPtr& record, const std::string& folder,
                                const std::string& fileName,
                                const std::vector<boost::shared_ptr<TTintRefinement>>& tints,
                                const std::vector<std::vector<boost::shared_ptr<TCgats>>>& charts);
