// Sections and data sets of an extended-gamut profile: one four-channel
// chart per section (CMYK, or CMYK with one process ink replaced by an
// extra ink), each measured CGATS or step result a data set.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "Octavane/OvnSectionRecord.h"

#include <QDateTime>

#include <boost/shared_ptr.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class InkModel;
class ProfileModel;
class OvWizardData;
class TCgats;
class TemporaryLayout;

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
    // when the colour library refuses the chart, with its reason in
    // temporaryProfileProblem.
    bool createTemporaryProfile();
    // The message that tells that the temporary profile of this data set
    // could not be made: the data set and the library's reason.
    std::string temporaryProfileFailureText() const;
    // The name of the measurement layout made for the original (0) or the
    // current (1) CGATS, made on first use; "" when it cannot be made.
    std::string layoutName(int which);
    // Lays out a copy of the original (0) or repaired (1) CGATS on a grid
    // and registers it as the data set's original or current layout.
    bool createLayoutForCgats(int which);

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
    // Why the last createTemporaryProfile failed; empty after one that
    // succeeded.
    std::string temporaryProfileProblem;
    boost::shared_ptr<TCgats> originalCgats;
    boost::shared_ptr<TCgats> repairedCgats;
    // Registered measurement layouts; releasing one removes it again.
    boost::shared_ptr<TemporaryLayout> currentLayout;
    boost::shared_ptr<TemporaryLayout> originalLayout;
};

// What a data set needs to lay its chart out and register it as a
// measurement layout. The chart geometry and the layout store sit above
// this folder, so the extended-gamut module installs them at start-up.
struct OvnLayoutServices
{
    // The name of an instrument type.
    std::function<std::string(int meterType)> meterName;
    // Patch width, patch height, default patch width and default patch
    // height (mm) of a chart of patchCount patches for the instrument type
    // on a page of 1000 by 1000 mm.
    std::function<std::array<double, 4>(int meterType, int patchCount)> patchSizes;
    // The chart registered under a name of its own; empty when refused.
    std::function<boost::shared_ptr<TemporaryLayout>(const TCgats& chart, const std::string& meterName)> registerLayout;
    std::function<std::string(const TemporaryLayout& layout)> layoutName;
};
void setOvnLayoutServices(const OvnLayoutServices& services);

using OvnDatasetPtr = boost::shared_ptr<OvnDatasetStruct>;

// The record entry of a data set: its CGATS as measured, name, folder,
// date in the system locale's short form, and used flag.
OvnMeasurementEntry measurementEntryOf(const OvnDatasetStruct& dataSet);
// A data set's inks as its section reads them: every ink of the chart but
// cyan, magenta, yellow and black (an ink the library could not place too)
// becomes the section's extra ink; with no extra ink (-1) the chart's.
std::vector<TCMS::InkSetInk> sectionInksOfChart(const std::vector<TCMS::InkSetInk>& chartInks, int extraInk);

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
// The same of a section kind (0 CMYK ... 5 Violet).
int sectionKindChannel(int kind);
// The four inks of a section kind in channel order: the extra ink takes the
// place of the process ink it replaces, black is always fourth; the CMYK
// inks for CMYK and any number that is no kind.
std::vector<TCMS::InkSetInk> sectionInkSetInks(int kind);
// The ink models of those four inks, from the ink database.
std::vector<boost::shared_ptr<InkModel>> defaultSectionInks(int kind);
SectionID sectionIdOfInk(TCMS::InkSetInk ink);
// The occupied kinds in the order CMYK, Red, Orange, Green, Blue, Violet; a
// later section of a kind replaces an earlier one.
std::vector<OvnSectionPtr> sortSectionsByKind(const std::vector<OvnSectionPtr>& sections);
