// The extended-gamut profile record: desired curves in side files, section
// records in sub-folders.
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/EnumNameTable.h"
#include "IncompleteWork/ProcessInkNames.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "AppServices/TextLookup.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

namespace {

// Keeps an unfinished profile in a folder of its own and reads its curves through loaders instead
// of holding them from the start. The loader callbacks read below folder() and write below
// pendingFolder(), so loading binds them first and storing needs both folders set. They hold a
// plain pointer to their record, which has to outlive every use of its loaders; this is why
// clone() binds again. New records are built from a profile, with a blank section for each section
// id found through its process inks.
const char* const kDesiredCurves = "desired_curves";

// Gives an empty string when the library answers with a non-zero code, so a failure here does not
// throw.
std::string curveRoot()
{
    char buffer[4096] = {};
    if (CCurveGetRootDir(curveLibraryHandle(), buffer, int(sizeof buffer)) != 0)
        return std::string();
    return buffer;
}

} // namespace

OctavaneDesiredCurveRecord::OctavaneDesiredCurveRecord() : curve(boost::make_shared<DesiredCurveLoader>()) {}

OctavaneDesiredCurveRecord::OctavaneDesiredCurveRecord(int type, const boost::shared_ptr<CurveModel>& held,
                                                       const std::string& name)
    : type(type), name(name), curve(boost::make_shared<DesiredCurveLoader>())
{
    if (held) {
        // The empty flag is cleared explicitly because storing and the XML document go by
        // isEmpty(), not by whether a curve is held. Without a curve the loader stays as its
        // default constructor made it.
        curve->set(held);
        curve->setEmpty(false);
    }
}

// Each copy owns its loader, so binding the copy to another record leaves the callbacks of the
// source alone.
OctavaneDesiredCurveRecord::OctavaneDesiredCurveRecord(const OctavaneDesiredCurveRecord& other)
    : type(other.type), name(other.name), curve(boost::make_shared<DesiredCurveLoader>(*other.curve))
{}

OctavaneDesiredCurveRecord& OctavaneDesiredCurveRecord::operator=(const OctavaneDesiredCurveRecord& other)
{
    if (this != &other) {
        type = other.type;
        name = other.name;
        curve = boost::make_shared<DesiredCurveLoader>(*other.curve);
    }
    return *this;
}

void OctavaneDesiredCurveRecord::bind(OctavaneProfileRecord& record, TCMS::InkSetInk ink)
{
    const std::string relativePath = appendPath(kDesiredCurves, inkSetInkNames().nameOf(ink) + ".dgc");
    // The relative path is fixed here, but the record's folders are looked up when a callback
    // runs. A record can therefore change folders without being bound again, but it must not be
    // destroyed while the loader may still call it.
    OctavaneProfileRecord* owner = &record;
    curve->bind([owner, relativePath](
                    const boost::shared_ptr<CurveModel>& c) { owner->writeDesiredCurveFile(c, relativePath); },
                [owner, relativePath] { return owner->readDesiredCurveFile(relativePath); }, relativePath);
}

OctavaneProfileRecord::OctavaneProfileRecord(int recordNumber, int versionNumber,
                                             const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string())
{}

int OctavaneProfileRecord::type() const { return IncompleteWorkRecord::OctavaneProfileRecord; }

// Only ink objects are compared with the ink list, where null entries are skipped; other objects
// go straight to the sections. A null object is in use nowhere.
bool OctavaneProfileRecord::usesObject(const boost::shared_ptr<ColorObjectModel>& object) const
{
    if (!object)
        return false;
    if (object->isInk()) {
        for (const auto& ink : inkSetInks) {
            if (ink && ink->isSameObject(object))
                return true;
        }
    }
    for (const auto& [id, section] : sections) {
        if (section && section->usesObject(object))
            return true;
    }
    return false;
}

std::string OctavaneProfileRecord::title() const { return localize("UNFINISHED OCTAVANE PROFILE.", std::string()); }

// Version 0 is what newOctavaneProfileRecord() gives a fresh record; a record with any other
// version number is not offered for resuming.
bool OctavaneProfileRecord::isResumable() const { return versionNumber() == 0; }

// Needed whenever the entries were filled from elsewhere, as after loading or cloning, since each
// callback carries the address of one particular record.
void OctavaneProfileRecord::bindDesiredCurves()
{
    for (auto& [ink, desired] : desiredCurves)
        desired.bind(*this, ink);
}

boost::shared_ptr<CurveModel> OctavaneProfileRecord::readDesiredCurveFile(const std::string& relativePath) const
{
    const std::string path = appendPath(folder(), relativePath);
    CCurveResource* open = CCurveDGCNewFromASCIIFile(curveLibraryHandle(), path.c_str(), 1, 46);
    if (!open)
        throw std::runtime_error("Error reading Ascii DGC file: " + path);
    // The same stem is passed for every ink, so the curves stay apart in the curve store only
    // through the name made here.
    const std::string name = makeUniqueCurveName(curveRoot(), "tmp_OVX_DGC_from_record");
    if (CCurveDGCSaveAsRef(curveLibraryHandle(), open, name.c_str()) != 0) {
        // No model has taken over the handle yet, so it has to be closed here before the exception
        // leaves.
        CCurveResourceClose(curveLibraryHandle(), open);
        throw std::runtime_error("Error saving  reference DGC file: " + path);
    }
    // Ordinary: a temporary model would delete the store's curve file.
    auto model = makeCurveModel(open, CurveModel::Ordinary);
    model->setReferenceName(name);
    return model;
}

// Writes to the pending folder, never to the one being read from. The parent folder is created
// first because the path contains a sub-folder. A null curve fails with the same exception as a
// failed save.
void OctavaneProfileRecord::writeDesiredCurveFile(const boost::shared_ptr<CurveModel>& curve,
                                                  const std::string& relativePath) const
{
    const std::string path = appendPath(pendingFolder(), relativePath);
    std::string parent;
    containingFolder(path, parent);
    if (!ensureDirectory(parent))
        throw std::runtime_error("Could not create folder: " + parent);
    if (!curve || CCurveDGCSaveAsASCII(curveLibraryHandle(), curve->openCurve(), path.c_str(), 46) != 0)
        throw std::runtime_error("Error saving Ascii DGC file");
}

void OctavaneProfileRecord::afterLoad()
{
    // Curves are only bound at this point, while the sections are read at once, each from the
    // sub-folder named after its id. An id listed twice is read twice and keeps the later result.
    bindDesiredCurves();
    for (const SectionID id : sectionIds)
        sections[id] = loadOctavaneProfileSectionRecord(appendPath(folder(), sectionIdNames().nameOf(id)));
}

void OctavaneProfileRecord::afterStore()
{
    const std::string from = folder();
    const std::string to = pendingFolder();
    // Empty loaders have no curve to carry over and are skipped, so no side file is written for
    // them.
    for (auto& [ink, desired] : desiredCurves) {
        if (!desired.curve->isEmpty())
            desired.curve->saveInto(from, to);
    }
    // Goes by the section map and not by sectionIds. The sub-folder has to exist before the
    // section's own files are stored into it.
    for (const auto& [id, section] : sections) {
        const std::string sectionFolder = appendPath(to, sectionIdNames().nameOf(id));
        if (!ensureDirectory(sectionFolder))
            throw std::runtime_error("Could not create folder: " + sectionFolder);
        saveOctavaneProfileSectionRecord(section, sectionFolder);
    }
}

// The copy gets the same folder, so side files that were not loaded yet can still be found.
// Sections are cloned one by one and not shared, so editing the copy leaves this record as it was.
// A new data member has to be added here by hand.
boost::shared_ptr<OctavaneProfileRecord> OctavaneProfileRecord::clone() const
{
    auto copy = boost::make_shared<OctavaneProfileRecord>(recordNumber(), versionNumber(), creationDate());
    copy->setFolder(folder());
    copy->octavaneId = octavaneId;
    copy->named = named;
    copy->inkSet = inkSet;
    copy->inkSetInks = inkSetInks;
    copy->sectionIds = sectionIds;
    copy->curveSet = curveSet;
    copy->workflow = workflow;
    copy->desiredCurves = desiredCurves;
    // The copied loaders must not go on calling back into this record, which may be destroyed
    // before the copy.
    copy->bindDesiredCurves();
    for (const auto& [id, section] : sections)
        copy->sections[id] = section->clone();
    return copy;
}

// An ink that is already present gets its entry replaced, while a null pointer leaves an existing
// entry untouched. An entry without a curve is still added, with its type and name.
void addDesiredCurveRecords(OctavaneProfileRecord& record,
                            const std::map<TCMS::InkSetInk, boost::shared_ptr<OctavaneDesiredCurve>>& desiredCurves)
{
    for (const auto& [ink, desired] : desiredCurves) {
        if (!desired)
            continue;
        OctavaneDesiredCurveRecord entry(desired->type, desired->curve, desired->name);
        entry.bind(record, ink);
        record.desiredCurves.insert_or_assign(ink, entry);
    }
}

OctavaneProfileRecordPtr
newOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                         const std::map<TCMS::InkSetInk, boost::shared_ptr<OctavaneDesiredCurve>>& desiredCurves)
{
    auto record = boost::make_shared<OctavaneProfileRecord>(-1, 0, Keywords::DateTime());
    record->octavaneId = profile->octavaneId();
    record->inkSet = profile->inkSetNumber();
    record->inkSetInks = profile->inks();
    addDesiredCurveRecords(*record, desiredCurves);
    for (const auto& name : processInkNamesOfInkSet(record->inkSet)) {
        // An ink the records have no name for has no section.
        SectionID section = NrSectionIDs;
        // The search runs over all ink values without stopping, so the last one with a matching
        // name decides the section.
        for (const auto ink : inkSetInkNames().values()) {
            if (inkSetInkNames().nameOf(ink) == name)
                section = sectionOfInk(ink);
        }
        record->sectionIds.push_back(section);
    }
    // sectionIds keeps the order of the process inks, whereas the map is ordered by id and holds
    // one section per id.
    for (const SectionID id : record->sectionIds) {
        auto section = makeOctavaneProfileSectionRecord();
        section->sectionId = id;
        section->page = OctavaneProfileSectionRecord::NotStarted;
        record->sections[id] = section;
    }
    return record;
}
