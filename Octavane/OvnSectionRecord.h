// The task record of a section as the extended-gamut work data sees it. The
// task records sit above this model, so they implement this interface.
// Records are never changed in place: the work data clones a record,
// changes the clone and links the clone to its section.
#pragma once

#include "Octavane/OctavaneTypes.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class CurveModel;
class TCgats;

// One measured data set as a section record keeps it.
struct OvnMeasurementEntry
{
    boost::shared_ptr<TCgats> cgats;
    std::string name;
    std::string originalFolderPath;
    // The system locale's short date-and-time form.
    std::string creationDate;
    bool used = false;
};

class OvnSectionRecord
{
public:
    enum Page {
        NotStarted = -1,
        InspectAndAverage = 0,
        Smooth = 1,
        Synchronize = 2,
        Finished = 3
    };
    enum Step {
        AveragedStep = 0,
        SmoothedStep = 1,
        SynchronizedStep = 2
    };

    virtual ~OvnSectionRecord();
    virtual int sectionPage() const = 0;
    virtual boost::shared_ptr<OvnSectionRecord> cloneSectionRecord() const = 0;
    // Appends the entry; false when it cannot be kept (a name that cannot
    // name its side file).
    virtual bool appendMeasurement(const OvnMeasurementEntry& entry) = 0;
    // Removes the first measurement of that name (byte for byte) and moves
    // the inspect-view positions at or after it one down (not below 0);
    // false when no measurement has the name.
    virtual bool removeMeasurement(const std::string& name) = 0;
    // The measurements in order, their data read; the readers' exceptions
    // pass.
    virtual std::vector<OvnMeasurementEntry> measurementEntries() const = 0;
    // False when the record holds no result of the step.
    virtual bool stepResult(int step, boost::shared_ptr<TCgats>& cgats, std::string& date) const = 0;
    // False when the record holds no compensation curves.
    virtual bool compensationCurveMap(std::map<TCMS::InkSetInk, boost::shared_ptr<CurveModel>>& curves) const = 0;
};

using OvnSectionRecordPtr = boost::shared_ptr<OvnSectionRecord>;
