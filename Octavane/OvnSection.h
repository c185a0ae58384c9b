// Sections and data sets of an extended-gamut profile: one four-channel
// chart per section (CMYK, or CMYK with one process ink replaced by an
// extra ink), each measured CGATS or step result a data set.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "Octavane/OvnSectionRecord.h"

#include <QDateTime>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
class ProfileModel;
class OvWizardData;
class TCgats;

// Section states as the sections list shows them.
enum OvnSectionState : int {
    NoData = 0,
    WaitingForCmyk = 1,
    ReadyToProcess = 2,
    Processed = 3,
};

// "NO DATA", ..., "PROCESSED"; "" for another value.
const char* sectionStateText(int state);

class OvnDatasetStruct
{
public:
    // cgats must not be empty. An invalid date becomes the current one.
    OvnDatasetStruct(int extraInk, const boost::shared_ptr<TCgats>& cgats, const std::string& name,
                     const std::string& originalFolderPath, const QDateTime& creationDate,
                     const std::string& displayName, bool used);

    boost::shared_ptr<TCgats> currentCgats() const { return repairedCgats ? repairedCgats : originalCgats; }
    void setRepairedCgats(const boost::shared_ptr<TCgats>& cgats) { repairedCgats = cgats; }
    // A profile made from the current CGATS; false (an earlier one kept)
    // when the colour library refuses the chart.
    bool createTemporaryProfile();

    std::string name;
    std::string originalFolderPath;
    QDateTime creationDate;
    std::string displayName;
    std::string warningText;
    std::string shortWarningText;
    int sampleCount = -1;
    bool hasWavelengths = false;
    bool used = false;
    std::vector<TCMS::InkSetInk> cgatsInkIds;
    std::vector<TCMS::InkSetInk> sectionInkIds;
    boost::shared_ptr<ProfileModel> temporaryProfile;
    boost::shared_ptr<TCgats> originalCgats;
    boost::shared_ptr<TCgats> repairedCgats;
};

using OvnDatasetPtr = boost::shared_ptr<OvnDatasetStruct>;

// The record entry of a data set: its CGATS as measured, name, folder,
// date in the system locale's short form, and used flag.
OvnMeasurementEntry measurementEntryOf(const OvnDatasetStruct& dataSet);

class OvnSectionStruct
{
public:
    OvnSectionStruct(OvWizardData* owner, const boost::shared_ptr<InkModel>& extraInk, SectionID kind);

    // Both CMYK, or both extra-ink sections of the same ink object.
    bool operator==(const OvnSectionStruct& other) const;

    OvnSectionRecordPtr record() const { return m_record; }
    void setRecord(const OvnSectionRecordPtr& record) { m_record = record; }
    // The record while it is on the inspect, smooth or synchronise page.
    OvnSectionRecordPtr unfinishedRecord() const;
    bool discardUnfinishedRecord();
    void fillChannels();

    OvWizardData* owner;
    boost::shared_ptr<InkModel> extraInk;
    int state = NoData;
    SectionID kind;
    std::string warningText;
    std::vector<TCMS::InkSetInk> channels;

private:
    OvnSectionRecordPtr m_record;
};

using OvnSectionPtr = boost::shared_ptr<OvnSectionStruct>;

// The translated kind name ("CMYK", "RED", ...); "" for another kind.
std::string sectionKindName(const OvnSectionPtr& section);
// Red 4 ... Violet 8 for the extra-ink kinds; -1 for CMYK and others.
TCMS::InkSetInk sectionExtraChannel(const OvnSectionPtr& section);
SectionID sectionIdOfInk(TCMS::InkSetInk ink);
// The occupied kinds in the order CMYK, Red, Orange, Green, Blue, Violet; a
// later section of a kind replaces an earlier one.
std::vector<OvnSectionPtr> sortSectionsByKind(const std::vector<OvnSectionPtr>& sections);
