// The extended-gamut section record, its data sets and the functions its
// side-file loaders are bound to.
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/EnumNameTable.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

// Holds the measurement data of one section, the results computed from it and its compensation
// curves, each behind a loader tied to a file in the section's folder. Setting a value marks its
// loader as filled and binds it; afterStore() then carries every filled loader from folder() to
// pendingFolder(), and afterLoad() binds them all so that values can be read later. The callbacks
// capture the section record itself, which must stay alive and at one address while its loaders
// are in use. Callers get at the data through entries, step numbers and the curve map.
const char* const kOriginalMeasurements = "original-measurements";
const char* const kAveraged = "processed-measurements/averaged.cgats";
const char* const kSmoothed = "processed-measurements/smoothed.cgats";
const char* const kSynchronized = "processed-measurements/synchronized.cgats";
const char* const kCompensationCurves = "compensation-curves";

// The curve file of an ink, named by the ink.
std::string curveFileName(TCMS::InkSetInk ink) { return inkSetInkNames().nameOf(ink) + ".dgc"; }

} // namespace

OctavaneMeasurementsRecord::OctavaneMeasurementsRecord() : cgats(boost::make_shared<CgatsLoader>()) {}

// A data set built from data counts as used from the start; appendMeasurement() then overwrites
// that with the flag of its entry.
OctavaneMeasurementsRecord::OctavaneMeasurementsRecord(const boost::shared_ptr<TCgats>& data, const std::string& name)
    : cgats(boost::make_shared<CgatsLoader>(false)), name(name), used(true)
{
    cgats->set(data);
}

// The loader is duplicated and not shared, so a data set in a cloned section can be bound to the
// clone without redirecting the original. Copying into the measurements vector takes this path as
// well.
OctavaneMeasurementsRecord::OctavaneMeasurementsRecord(const OctavaneMeasurementsRecord& other)
    : cgats(boost::make_shared<CgatsLoader>(*other.cgats)), name(other.name),
      originalFolderPath(other.originalFolderPath), creationDate(other.creationDate), used(other.used)
{}

OctavaneMeasurementsRecord& OctavaneMeasurementsRecord::operator=(const OctavaneMeasurementsRecord& other)
{
    if (this != &other) {
        cgats = boost::make_shared<CgatsLoader>(*other.cgats);
        name = other.name;
        originalFolderPath = other.originalFolderPath;
        creationDate = other.creationDate;
        used = other.used;
    }
    return *this;
}

// Throws if the name is refused, before the loader is bound. A set named "run1.txt" is kept as
// "original-measurements/run1.txt".
void OctavaneMeasurementsRecord::bind(OctavaneProfileSectionRecord& record, const std::string& setName)
{
    // The data set's name becomes a file name inside the record folder.
    requireSafeFileName(setName);
    record.bindCgats(*cgats, appendPath(kOriginalMeasurements, setName));
}

// All four loaders exist from construction on, so the binding and storing code can use them
// without null checks.
OctavaneProfileSectionRecord::OctavaneProfileSectionRecord(int recordNumber, int versionNumber,
                                                           const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string()),
      averagedCgats(boost::make_shared<CgatsLoader>()), smoothedCgats(boost::make_shared<CgatsLoader>()),
      synchronizedCgats(boost::make_shared<CgatsLoader>()),
      compensationCurves(boost::make_shared<CompensationCurvesLoader>())
{}

int OctavaneProfileSectionRecord::type() const { return IncompleteWorkRecord::OctavaneProfileSectionRecord; }

// The answer is fixed, so a section never adds to what the owning profile record finds among its
// own inks.
bool OctavaneProfileSectionRecord::usesObject(const boost::shared_ptr<ColorObjectModel>&) const { return false; }

std::string OctavaneProfileSectionRecord::title() const
{
    return localize("UNFINISHED PROCESS OCTAVANE PROFILE SECTION TASK.", std::string());
}

// The same rule as for the profile record: makeOctavaneProfileSectionRecord() creates version 0,
// which can be resumed.
bool OctavaneProfileSectionRecord::isResumable() const { return versionNumber() == 0; }

// Data sets, step results and curves are treated alike: a filled loader is saved into the pending
// folder, an empty one is skipped. An exception from one of them ends the store, leaving the later
// ones unsaved.
void OctavaneProfileSectionRecord::afterStore()
{
    const std::string from = folder();
    const std::string to = pendingFolder();
    for (auto& measurement : measurements) {
        if (!measurement.cgats->isEmpty())
            measurement.cgats->saveInto(from, to);
    }
    for (const auto& loader : {averagedCgats, smoothedCgats, synchronizedCgats}) {
        if (!loader->isEmpty())
            loader->saveInto(from, to);
    }
    if (!compensationCurves->isEmpty())
        compensationCurves->saveInto(from, to);
}

void OctavaneProfileSectionRecord::afterLoad() { bindLoaders(); }

// The callbacks capture the record and the path, but not the loader or its data set, so a data set
// may be copied or moved within the vector without losing its file.
void OctavaneProfileSectionRecord::bindCgats(CgatsLoader& loader, const std::string& relativePath)
{
    loader.bind([this, relativePath](const boost::shared_ptr<TCgats>& cgats) { writeCgatsFile(cgats, relativePath); },
                [this, relativePath] { return readCgatsFile(relativePath); }, relativePath);
}

void OctavaneProfileSectionRecord::bindLoaders()
{
    // The names are checked again here, so a loaded record with a refused data set name makes
    // afterLoad() throw.
    for (auto& measurement : measurements)
        measurement.bind(*this, measurement.name);
    bindCgats(*averagedCgats, kAveraged);
    bindCgats(*smoothedCgats, kSmoothed);
    bindCgats(*synchronizedCgats, kSynchronized);
    bindCurves();
}

boost::shared_ptr<TCgats> OctavaneProfileSectionRecord::readCgatsFile(const std::string& relativePath) const
{
    // The constructor does the reading and reports trouble only through the error code, which
    // therefore has to be checked before the object is handed out.
    auto cgats = boost::make_shared<TCgats>(appendPath(folder(), relativePath).c_str());
    if (cgats->GetErrorCode() != 0)
        throw std::runtime_error("Error reading cgats file: " + cgats->GetErrorText());
    return cgats;
}

// Refuses a null object or one that carries an error code, so no file is written from data that
// failed to load. The parent folder is created first, as every path used here has at least one
// sub-folder.
void OctavaneProfileSectionRecord::writeCgatsFile(const boost::shared_ptr<TCgats>& cgats,
                                                  const std::string& relativePath) const
{
    if (!cgats || cgats->GetErrorCode() != 0)
        throw std::runtime_error("Invalid cgats object for save: " + relativePath);
    const std::string path = appendPath(pendingFolder(), relativePath);
    std::string parent;
    containingFolder(path, parent);
    if (!ensureDirectory(parent))
        throw std::runtime_error("Could not create folder: " + parent);
    if (cgats->SaveAs(path.c_str()) != 0)
        throw std::runtime_error(cgats->GetErrorText());
}

// All or nothing: every ink in inkSetInks needs its own curve file, and the first one that cannot
// be read throws, which drops the curves gathered so far. With an empty ink list the result is an
// empty map.
CompensationCurves OctavaneProfileSectionRecord::readCompensationCurves() const
{
    const std::string curvesFolder = appendPath(folder(), kCompensationCurves);
    CompensationCurves curves;
    for (const TCMS::InkSetInk ink : inkSetInks) {
        const std::string path = appendPath(curvesFolder, curveFileName(ink));
        CCurveResource* curve = CCurveDGCNewFromASCIIFile(curveLibraryHandle(), path.c_str(), 1, 46);
        if (!curve)
            throw std::runtime_error("Error reading dgc ascii file: " + path);
        // Ordinary: a temporary model would delete a store curve of the same name.
        curves[ink] = makeCurveModel(curve, CurveModel::Ordinary);
    }
    return curves;
}

void OctavaneProfileSectionRecord::writeCompensationCurves() const
{
    // The curves come from the loader and not from the callback's argument, so the loader has to
    // hold them by the time it is asked to write.
    const CompensationCurves curves = compensationCurves->get();
    const std::string curvesFolder = appendPath(pendingFolder(), kCompensationCurves);
    if (!ensureDirectory(curvesFolder))
        throw std::runtime_error("Failed to create folder: " + curvesFolder);
    // Writing follows the keys of the map, while reading follows inkSetInks. With three inks
    // listed and curves for only two of them, two files are written, and a later read asks for the
    // third as well. Setting curves for exactly the listed inks keeps both sides in step.
    for (const auto& [ink, curve] : curves) {
        const std::string path = appendPath(curvesFolder, curveFileName(ink));
        if (!curve)
            throw std::runtime_error("Invalid dgc for save: " + path);
        if (CCurveDGCSaveAsASCII(curveLibraryHandle(), curve->openCurve(), path.c_str(), 46) != 0)
            throw std::runtime_error("Error saving ascii dgc file.");
    }
}

// Binding after setting gives the new value its place on disk, so the next store can write it.
// Nothing is written now, and a null object is noticed only when the file is saved. The date of
// the step is not changed here.
void OctavaneProfileSectionRecord::setStepResult(CgatsLoader& loader, const boost::shared_ptr<TCgats>& cgats,
                                                 const std::string& relativePath)
{
    loader.set(cgats);
    loader.setEmpty(false);
    bindCgats(loader, relativePath);
}

void OctavaneProfileSectionRecord::setAveragedCgats(const boost::shared_ptr<TCgats>& cgats)
{
    setStepResult(*averagedCgats, cgats, kAveraged);
}

void OctavaneProfileSectionRecord::setSmoothedCgats(const boost::shared_ptr<TCgats>& cgats)
{
    setStepResult(*smoothedCgats, cgats, kSmoothed);
}

void OctavaneProfileSectionRecord::setSynchronizedCgats(const boost::shared_ptr<TCgats>& cgats)
{
    setStepResult(*synchronizedCgats, cgats, kSynchronized);
}

// The loader is bound to a folder and not to a single file, since the value is a map with one file
// per ink.
void OctavaneProfileSectionRecord::bindCurves()
{
    compensationCurves->bind([this](const CompensationCurves&) { writeCompensationCurves(); },
                             [this] { return readCompensationCurves(); }, kCompensationCurves);
}

// Replaces the whole map; curves of inks missing from the new one are not kept.
void OctavaneProfileSectionRecord::setCompensationCurves(const CompensationCurves& curves)
{
    compensationCurves->set(curves);
    compensationCurves->setEmpty(false);
    bindCurves();
}

// Copies field by field, so a new member has to be added here too or the clone silently loses it.
// The folder is taken over so that data not loaded yet can still be read from the same place.
boost::shared_ptr<OctavaneProfileSectionRecord> OctavaneProfileSectionRecord::clone() const
{
    auto copy = boost::make_shared<OctavaneProfileSectionRecord>(recordNumber(), versionNumber(), creationDate());
    copy->setFolder(folder());
    copy->sectionId = sectionId;
    copy->inkSetInks = inkSetInks;
    // Copying the vector runs the copy constructor of each data set, which gives every one its own
    // loader.
    copy->measurements = measurements;
    copy->page = page;
    copy->inspectViewCgatsIndexes = inspectViewCgatsIndexes;
    copy->inspectViewType = inspectViewType;
    copy->inspectDifferenceFunction = inspectDifferenceFunction;
    copy->inspectHighlightValue = inspectHighlightValue;
    copy->inspectSelectedPatchIndex = inspectSelectedPatchIndex;
    copy->averagedCgats = boost::make_shared<CgatsLoader>(*averagedCgats);
    copy->averagedDate = averagedDate;
    copy->smoothData = smoothData;
    copy->smoothingFactor = smoothingFactor;
    copy->appliedSmoothingFactor = appliedSmoothingFactor;
    copy->smoothViewType = smoothViewType;
    copy->smoothDifferenceFunction = smoothDifferenceFunction;
    copy->smoothHighlightValue = smoothHighlightValue;
    copy->smoothBeforeAfterChoice = smoothBeforeAfterChoice;
    copy->smoothSelectedPatchIndex = smoothSelectedPatchIndex;
    copy->smoothedCgats = boost::make_shared<CgatsLoader>(*smoothedCgats);
    copy->smoothedDate = smoothedDate;
    copy->useSynchronizedData = useSynchronizedData;
    copy->synchronizeViewType = synchronizeViewType;
    copy->synchronizeDifferenceFunction = synchronizeDifferenceFunction;
    copy->synchronizeHighlightValue = synchronizeHighlightValue;
    copy->synchronizeBeforeAfterChoice = synchronizeBeforeAfterChoice;
    copy->synchronizeSelectedPatchIndex = synchronizeSelectedPatchIndex;
    copy->grayBalanceOption = grayBalanceOption;
    copy->synchronizedCgats = boost::make_shared<CgatsLoader>(*synchronizedCgats);
    copy->synchronizedDate = synchronizedDate;
    copy->compensationCurves = boost::make_shared<CompensationCurvesLoader>(*compensationCurves);
    // Has to come last, once all loaders are in place: until then their callbacks may still lead
    // to this record and its folders instead of the copy's.
    copy->bindLoaders();
    return copy;
}

OctavaneProfileSectionRecordPtr makeOctavaneProfileSectionRecord()
{
    return boost::make_shared<OctavaneProfileSectionRecord>(-1, 0, Keywords::DateTime());
}

// Shared pointers cannot be covariant return types, so the interface needs this separate method
// beside clone(), which returns the concrete type.
OvnSectionRecordPtr OctavaneProfileSectionRecord::cloneSectionRecord() const { return clone(); }

bool OctavaneProfileSectionRecord::appendMeasurement(const OvnMeasurementEntry& entry)
{
    OctavaneMeasurementsRecord measurement(entry.cgats, entry.name);
    measurement.originalFolderPath = entry.originalFolderPath;
    measurement.creationDate = entry.creationDate;
    measurement.used = entry.used;
    try {
        // Binding before the data set is added means that a refused name returns false with the
        // list unchanged.
        measurement.bind(*this, entry.name);
    } catch (const std::exception&) {
        return false;
    }
    measurements.push_back(measurement);
    return true;
}

// Removes the first data set with this name and returns false if there is none. Files already on
// disk are not touched.
bool OctavaneProfileSectionRecord::removeMeasurement(const std::string& name)
{
    for (size_t p = 0; p < measurements.size(); ++p) {
        if (measurements[p].name != name)
            continue;
        measurements.erase(measurements.begin() + std::ptrdiff_t(p));
        // Both view indexes follow the shift of the later entries. With indexes 1 and 3, removing
        // position 1 gives 0 and 2: the first now points to the predecessor of the removed set,
        // the second to the same set as before. The lower bound is 0 even when the list becomes
        // empty, so an index of 0 does not prove that an entry exists.
        for (int* index : {&inspectViewCgatsIndexes.first, &inspectViewCgatsIndexes.second})
            if (*index >= int(p))
                *index = std::max(*index - 1, 0);
        return true;
    }
    return false;
}

// Asks every loader for its data, which may read files that were not loaded yet and throw if one
// of them is unreadable.
std::vector<OvnMeasurementEntry> OctavaneProfileSectionRecord::measurementEntries() const
{
    std::vector<OvnMeasurementEntry> entries;
    for (const OctavaneMeasurementsRecord& measurement : measurements)
        entries.push_back(OvnMeasurementEntry{measurement.cgats->get(), measurement.name,
                                              measurement.originalFolderPath, measurement.creationDate,
                                              measurement.used});
    return entries;
}

// The output arguments are written only on success; for an unknown step or an empty result they
// keep their values and false is returned. An unreadable side file is not reported as false but
// leaves as an exception.
bool OctavaneProfileSectionRecord::stepResult(int step, boost::shared_ptr<TCgats>& cgats, std::string& date) const
{
    // Pointers to the members are enough to select the step, so neither the loader pointer nor the
    // date is copied before the check.
    const boost::shared_ptr<CgatsLoader>* loader = nullptr;
    const std::string* stepDate = nullptr;
    switch (step) {
    case AveragedStep:
        loader = &averagedCgats;
        stepDate = &averagedDate;
        break;
    case SmoothedStep:
        loader = &smoothedCgats;
        stepDate = &smoothedDate;
        break;
    case SynchronizedStep:
        loader = &synchronizedCgats;
        stepDate = &synchronizedDate;
        break;
    default: return false;
    }
    if (!*loader || (*loader)->isEmpty())
        return false;
    cgats = (*loader)->get();
    date = *stepDate;
    return true;
}

// Like stepResult(), leaves the argument alone when there are no curves. An empty map that was set
// on purpose still counts as present, because only the loader's flag is checked.
bool OctavaneProfileSectionRecord::compensationCurveMap(CompensationCurves& curves) const
{
    if (!compensationCurves || compensationCurves->isEmpty())
        return false;
    curves = compensationCurves->get();
    return true;
}
