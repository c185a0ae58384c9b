// Sections, data sets and their kinds.
#include "Octavane/OvnSection.h"

#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Octavane/OvInks.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProfileModel.h"

#include <QLocale>

#include <array>

namespace {

struct KindInfo
{
    const char* name;
    int extraInk;
    std::array<int, 4> channels;
};

// clang-format off
const std::array<KindInfo, 6> kKinds = {{
    {"CMYK",   -1, {0, 1, 2, 3}},
    {"RED",     4, {4, 1, 2, 3}},
    {"ORANGE",  5, {5, 1, 2, 3}},
    {"GREEN",   6, {0, 6, 2, 3}},
    {"BLUE",    7, {0, 1, 7, 3}},
    {"VIOLET",  8, {0, 1, 8, 3}},
}};
// clang-format on

bool validKind(int kind) { return kind >= 0 && kind < int(kKinds.size()); }

} // namespace

const char* sectionStateText(int state)
{
    switch (state) {
    case NoData: return "NO DATA";
    case WaitingForCmyk: return "TO ALLOW SYNCHRONIZATION THE CMYK SECTION MUST BE PROCESSED FIRST";
    case ReadyToProcess: return "READY TO PROCESS";
    case Processed: return "PROCESSED";
    default: return "";
    }
}

OvnSectionRecord::~OvnSectionRecord() = default;

OvnDatasetStruct::OvnDatasetStruct(int extraInk, const boost::shared_ptr<TCgats>& cgats, const std::string& name_,
                                   const std::string& folder, const QDateTime& date, const std::string& display,
                                   bool used_)
    : name(name_), originalFolderPath(folder), creationDate(date), displayName(display.empty() ? name_ : display),
      used(used_), originalCgats(cgats)
{
    if (!creationDate.isValid())
        creationDate = QDateTime::currentDateTime();
    if (!cgats)
        return;
    sampleCount = cgats->IsValid() ? cgats->GetNrPatches() : -1;
    // The chart's inks as it names them, or those of the ink set it names.
    for (const std::string& inkName : TCMS_CGATSGetInkNames(cgats.get()))
        for (int ink = 0; ink < 9; ++ink)
            if (octavaneInkName(ink) == inkName)
                cgatsInkIds.push_back(static_cast<TCMS::InkSetInk>(ink));
    sectionInkIds = cgatsInkIds;
    if (extraInk != -1)
        for (TCMS::InkSetInk& ink : sectionInkIds)
            if (int(ink) > 3)
                ink = static_cast<TCMS::InkSetInk>(extraInk);
    hasWavelengths = cgats->ContainsWaveLengths(0);
}

OvnMeasurementEntry measurementEntryOf(const OvnDatasetStruct& dataSet)
{
    OvnMeasurementEntry entry;
    entry.cgats = dataSet.originalCgats;
    entry.name = dataSet.name;
    entry.originalFolderPath = dataSet.originalFolderPath;
    entry.creationDate = QLocale().toString(dataSet.creationDate, QLocale::ShortFormat).toStdString();
    entry.used = dataSet.used;
    return entry;
}

bool OvnDatasetStruct::createTemporaryProfile()
{
    // The scratch prefix lets the profile model delete the profile with its
    // last reference.
    const std::string name = uniqueProfileName("_tmp_temp_profile", false, {});
    TProc* handle = TCMS_ProcNewImportCGATS(colorLibrary(), currentCgats().get(), 0, name.c_str(), 1, nullptr);
    if (!handle)
        return false;
    temporaryProfile = ProfileModel::fromHandle(handle, ProfileModel::Temporary);
    return bool(temporaryProfile);
}

OvnSectionStruct::OvnSectionStruct(OvWizardData* owner_, const boost::shared_ptr<InkModel>& extraInk_, SectionID kind_)
    : owner(owner_), extraInk(extraInk_), kind(kind_)
{
    fillChannels();
}

void OvnSectionStruct::fillChannels()
{
    channels.clear();
    if (!validKind(kind))
        return;
    for (int ink : kKinds[size_t(kind)].channels)
        channels.push_back(static_cast<TCMS::InkSetInk>(ink));
}

bool OvnSectionStruct::operator==(const OvnSectionStruct& other) const
{
    const bool cmyk = kind == SectionCMYK;
    const bool otherCmyk = other.kind == SectionCMYK;
    if (cmyk || otherCmyk)
        return cmyk && otherCmyk;
    return extraInk == other.extraInk;
}

OvnSectionRecordPtr OvnSectionStruct::unfinishedRecord() const
{
    if (!m_record)
        return {};
    const int page = m_record->sectionPage();
    return page == OvnSectionRecord::NotStarted || page == OvnSectionRecord::Finished ? OvnSectionRecordPtr()
                                                                                      : m_record;
}

bool OvnSectionStruct::discardUnfinishedRecord()
{
    if (!unfinishedRecord())
        return false;
    m_record.reset();
    return true;
}

std::string sectionKindName(const OvnSectionPtr& section)
{
    if (!section || !validKind(section->kind))
        return "";
    return localize(kKinds[size_t(section->kind)].name, "");
}

TCMS::InkSetInk sectionExtraChannel(const OvnSectionPtr& section)
{
    const int ink = section && validKind(section->kind) ? kKinds[size_t(section->kind)].extraInk : -1;
    return static_cast<TCMS::InkSetInk>(ink);
}

SectionID sectionIdOfInk(TCMS::InkSetInk ink) { return sectionOfInk(ink); }

std::vector<OvnSectionPtr> sortSectionsByKind(const std::vector<OvnSectionPtr>& sections)
{
    std::array<OvnSectionPtr, 6> slots;
    for (const OvnSectionPtr& section : sections)
        if (section && validKind(section->kind))
            slots[size_t(section->kind)] = section;
    std::vector<OvnSectionPtr> sorted;
    for (const OvnSectionPtr& section : slots)
        if (section)
            sorted.push_back(section);
    return sorted;
}
