// The record base, the kind folder table, the random record ids and the
// module's initialisation export.
#include "IncompleteWork/IncompleteWorkRecord.h"

#include "AppServices/PathHelpers.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

IncompleteWorkRecord::IncompleteWorkRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate,
                                           const std::string& folder)
    : m_recordNumber(recordNumber), m_versionNumber(versionNumber), m_creationDate(creationDate), m_folder(folder)
{}

IncompleteWorkRecord::~IncompleteWorkRecord() = default;

bool IncompleteWorkRecord::isResumable() const { return true; }

void IncompleteWorkRecord::writeToFile(const boost::shared_ptr<IncompleteWorkRecord>&, const std::string&) const
{
    throw std::runtime_error("Not implemented for this type");
}

void IncompleteWorkRecord::afterStore() {}
void IncompleteWorkRecord::afterLoad() {}
void IncompleteWorkRecord::deleteAdditionalFiles() {}

void IncompleteWorkRecord::setFolder(const std::string& folder)
{
    m_folder = folder;
    m_pendingFolder = folder;
}

void IncompleteWorkRecord::beginStore(const std::string& folder)
{
    m_pendingFolder = folder;
    m_savedCreationDate = m_creationDate;
}

void IncompleteWorkRecord::endStore(bool committed)
{
    if (committed)
        m_folder = m_pendingFolder;
    else
        m_creationDate = m_savedCreationDate;
}

std::string recordKindFolder(int type)
{
    switch (type) {
    case IncompleteWorkRecord::VisualRefineSpotColorsRecord:
    case IncompleteWorkRecord::AutomaticRefineSpotColorsRecord:
    case IncompleteWorkRecord::ManualRefineSpotColorsRecord:
    case IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord:
    case IncompleteWorkRecord::RefineSpotColorsRecords: return "rsc";
    case IncompleteWorkRecord::IncompleteProfileRecord: return "profiles";
    case IncompleteWorkRecord::InlineMeasurementSessionRecord: return "inline-measurement";
    case IncompleteWorkRecord::RefineInksRecord: return "refine-inks";
    case IncompleteWorkRecord::OctavaneProfileSectionRecord: return "octavane-profile-section";
    case IncompleteWorkRecord::OctavaneProfileRecord: return "octavane-profile";
    default: return std::string();
    }
}

int recordKindFolderVersion(int type)
{
    if ((type >= 0 && type <= 3) || type == IncompleteWorkRecord::RefineSpotColorsRecords)
        return 3;
    if (type == IncompleteWorkRecord::IncompleteProfileRecord)
        return 1;
    return 0;
}

std::string newUniqueId()
{
    boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

std::string recordFilePath(const std::string& folder) { return appendPath(folder, "record.xml"); }

bool isSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void requireSafeFileName(const std::string& name)
{
    if (!isSafeFileName(name))
        throw std::runtime_error("Unsafe file name in record: " + name);
}

namespace {

std::vector<IncompleteWorkPrerequisite>& prerequisites()
{
    static std::vector<IncompleteWorkPrerequisite> registered;
    return registered;
}

} // namespace

void registerIncompleteWorkPrerequisite(IncompleteWorkPrerequisite prerequisite)
{
    auto& registered = prerequisites();
    if (prerequisite && std::find(registered.begin(), registered.end(), prerequisite) == registered.end())
        registered.push_back(prerequisite);
}

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_IncompleteWork__()
{
    static bool initialised = false;
    if (!initialised) {
        const auto& registered = prerequisites();
        initialised = std::all_of(registered.begin(), registered.end(),
                                  [](IncompleteWorkPrerequisite prerequisite) { return prerequisite(); });
    }
    return initialised;
}
