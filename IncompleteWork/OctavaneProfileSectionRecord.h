// One section of an unfinished extended-gamut profile: its measurement data
// sets, the result and date of each processing step, the compensation curves
// and the view settings of each step's page. The large values stay in side
// files of the record folder until they are asked for.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/LazyLoader.h"
#include "Octavane/OctavaneTypes.h"
#include "Octavane/OvnSectionRecord.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CurveModel;
class TCgats;

using CgatsLoader = LazyLoader<boost::shared_ptr<TCgats>>;
using CompensationCurves = std::map<TCMS::InkSetInk, boost::shared_ptr<CurveModel>>;
using CompensationCurvesLoader = LazyLoader<CompensationCurves>;

class OctavaneProfileSectionRecord;

class OctavaneMeasurementsRecord
{
public:
    OctavaneMeasurementsRecord();
    // Holds the data set; used. Bound by bind() or the record's bindLoaders().
    OctavaneMeasurementsRecord(const boost::shared_ptr<TCgats>& cgats, const std::string& name);
    // A new loader copied from the source's.
    OctavaneMeasurementsRecord(const OctavaneMeasurementsRecord& other);
    OctavaneMeasurementsRecord& operator=(const OctavaneMeasurementsRecord& other);

    // Side file "original-measurements/<name>" of the record's folders.
    void bind(OctavaneProfileSectionRecord& record, const std::string& name);

    boost::shared_ptr<CgatsLoader> cgats;
    std::string name;
    std::string originalFolderPath;
    std::string creationDate;
    bool used = false;
};

class OctavaneProfileSectionRecord : public IncompleteWorkRecord, public OvnSectionRecord
{
public:
    using OvnSectionRecord::Page;

    OctavaneProfileSectionRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);

    int type() const override;
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;
    // Writes or copies the side files into the folder being stored into.
    void afterStore() override;
    void afterLoad() override;

    // A copy with its own loaders, reading through the copy.
    boost::shared_ptr<OctavaneProfileSectionRecord> clone() const;
    void setAveragedCgats(const boost::shared_ptr<TCgats>& cgats);
    void setSmoothedCgats(const boost::shared_ptr<TCgats>& cgats);
    void setSynchronizedCgats(const boost::shared_ptr<TCgats>& cgats);
    void setCompensationCurves(const CompensationCurves& curves);
    void bindLoaders();

    // The section record as the extended-gamut work data reads and changes it.
    int sectionPage() const override { return page; }
    OvnSectionRecordPtr cloneSectionRecord() const override;
    bool appendMeasurement(const OvnMeasurementEntry& entry) override;
    bool removeMeasurement(const std::string& name) override;
    std::vector<OvnMeasurementEntry> measurementEntries() const override;
    bool stepResult(int step, boost::shared_ptr<TCgats>& cgats, std::string& date) const override;
    bool compensationCurveMap(CompensationCurves& curves) const override;

    int sectionId = NrSectionIDs;
    std::vector<TCMS::InkSetInk> inkSetInks;
    std::vector<OctavaneMeasurementsRecord> measurements;
    int page = NotStarted;
    std::pair<int, int> inspectViewCgatsIndexes{-1, -1};
    int inspectViewType = 0;
    int inspectDifferenceFunction = 0;
    int inspectHighlightValue = 0;
    int inspectSelectedPatchIndex = -1;
    boost::shared_ptr<CgatsLoader> averagedCgats;
    std::string averagedDate;
    bool smoothData = false;
    int smoothingFactor = 3;
    double appliedSmoothingFactor = -1.0;
    int smoothViewType = 0;
    int smoothDifferenceFunction = 0;
    int smoothHighlightValue = 0;
    int smoothBeforeAfterChoice = 0;
    int smoothSelectedPatchIndex = -1;
    boost::shared_ptr<CgatsLoader> smoothedCgats;
    std::string smoothedDate;
    bool useSynchronizedData = false;
    int synchronizeViewType = 0;
    int synchronizeDifferenceFunction = 0;
    int synchronizeHighlightValue = 0;
    int synchronizeBeforeAfterChoice = 0;
    int synchronizeSelectedPatchIndex = -1;
    int grayBalanceOption = TandemaWrapper::Gray;
    boost::shared_ptr<CgatsLoader> synchronizedCgats;
    std::string synchronizedDate;
    boost::shared_ptr<CompensationCurvesLoader> compensationCurves;

private:
    friend class OctavaneMeasurementsRecord;
    boost::shared_ptr<TCgats> readCgatsFile(const std::string& relativePath) const;
    void writeCgatsFile(const boost::shared_ptr<TCgats>& cgats, const std::string& relativePath) const;
    CompensationCurves readCompensationCurves() const;
    void writeCompensationCurves() const;
    void bindCgats(CgatsLoader& loader, const std::string& relativePath);
    void bindCurves();
    void setStepResult(CgatsLoader& loader, const boost::shared_ptr<TCgats>& cgats, const std::string& relativePath);
};

using OctavaneProfileSectionRecordPtr = boost::shared_ptr<OctavaneProfileSectionRecord>;

OctavaneProfileSectionRecordPtr makeOctavaneProfileSectionRecord();

void registerOctavaneProfileSectionRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const OctavaneProfileSectionRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, OctavaneProfileSectionRecordPtr& record, const std::string& rootName);
void saveOctavaneProfileSectionRecordFile(const std::string& path, const IncompleteWorkRecordPtr& record);
IncompleteWorkRecordPtr loadOctavaneProfileSectionRecordFile(const std::string& path);
// "record.xml" and the side files of the folder, which must exist.
OctavaneProfileSectionRecordPtr loadOctavaneProfileSectionRecord(const std::string& folder);
void saveOctavaneProfileSectionRecord(const OctavaneProfileSectionRecordPtr& record, const std::string& folder);
