// Sections, data sets and their kinds.
#include "Octavane/OvnSection.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Octavane/OvInks.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

// Ties each section kind to its four ink channels through one table and builds on it the section
// names, default inks and kind order. A data set reads its sample count and inks from its chart
// when constructed; its temporary profile is made on request and its chart layouts when their name
// is first asked for. Layouts come from callbacks shared by the whole program, which must be set
// beforehand, or layout names stay empty.
struct KindInfo
{
    const char* name;
    // -1 for the kind without an extra ink; otherwise the id that also appears in channels.
    int extraInk;
    // The extra ink sits in the slot of the process ink it replaces: ORANGE has 5 in slot 0, GREEN
    // has 6 in slot 1.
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

// A local static is built on first use, so the callbacks can be set at any point of start-up.
OvnLayoutServices& layoutServices()
{
    static OvnLayoutServices services;
    return services;
}

// The instrument type the data sets' layouts are made for.
constexpr int kLayoutMeterType = 3;

// Both limits belong to the range: 10 and 60 fit, 9 and 61 do not.
bool inGridRange(int count) { return count >= 10 && count <= 60; }

// 100 patches by 33 give (100 + 32) / 33 = 4. A divisor of zero or less gives 0 instead of
// dividing.
int divideRoundingUp(int count, int by) { return by > 0 ? (count + by - 1) / by : 0; }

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

// An empty display name falls back to the name and an invalid date to the current time. Without a
// chart the fields read from it keep their defaults.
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
    char errorText[256] = {};
    sampleCount = TCMS_CGATSGetNrSamples(cgats.get(), errorText);
    // The buffer starts zeroed, so any text in it means the count failed; -1 marks that.
    if (errorText[0] != '\0')
        sampleCount = -1;
    for (int ink : inkSetInksOfChart(*cgats))
        cgatsInkIds.push_back(static_cast<TCMS::InkSetInk>(ink));
    // Needs cgatsInkIds complete, since the section's inks are derived from it.
    sectionInkIds = sectionInksOfChart(cgatsInkIds, extraInk);
    hasWavelengths = cgats->ContainsWaveLengths(0);
}

// Inks outside 0 to 3 become the section's extra ink: with extraInk 5, a chart of 7, 1, 2, 3
// yields 5, 1, 2, 3. With -1 the inks stay as they are.
std::vector<TCMS::InkSetInk> sectionInksOfChart(const std::vector<TCMS::InkSetInk>& chartInks, int extraInk)
{
    std::vector<TCMS::InkSetInk> inks = chartInks;
    if (extraInk != -1)
        for (TCMS::InkSetInk& ink : inks)
            if (int(ink) < 0 || int(ink) > 3)
                ink = static_cast<TCMS::InkSetInk>(extraInk);
    return inks;
}

// Takes the original chart, not the repaired one. The date becomes text in the short format of the
// default locale, so its form depends on the user's settings.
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

// Imports the current chart. On refusal the reason is kept for temporaryProfileFailureText and an
// earlier temporary profile stays in place.
bool OvnDatasetStruct::createTemporaryProfile()
{
    // The scratch prefix lets the profile model delete the profile with its
    // last reference.
    const std::string name = uniqueProfileName("_tmp_temp_profile", false, {});
    TProc* handle = TCMS_ProcNewImportCGATS(colorLibrary(), currentCgats().get(), 0, name.c_str(), 1, nullptr);
    if (!handle) {
        // The library says why on each refusal.
        const std::string reason = lastErrorText();
        temporaryProfileProblem =
            !reason.empty() ? reason : "the colour library refused the chart without giving a reason";
        logErrorStream() << "TCMS_ProcNewImportCGATS() failed for data set " << this->name << ": "
                         << temporaryProfileProblem << std::endl;
        return false;
    }
    temporaryProfile = ProfileModel::fromHandle(handle, ProfileModel::Temporary);
    temporaryProfileProblem.clear();
    return bool(temporaryProfile);
}

// Meant for use after createTemporaryProfile has failed; a successful import clears the reason.
std::string OvnDatasetStruct::temporaryProfileFailureText() const
{
    // The message first; which data set and why after it.
    return localizeKey("ERROR IMPORTING TEMPORARY PROFILE") + ": " + (displayName.empty() ? this->name : displayName)
           + " (" + temporaryProfileProblem + ")";
}

void setOvnLayoutServices(const OvnLayoutServices& services) { layoutServices() = services; }

// which is 0 for the original chart and 1 for the current one. The layout is made on first request
// and kept for later ones.
std::string OvnDatasetStruct::layoutName(int which)
{
    if (which != 0 && which != 1)
        return "";
    // Without a repaired chart the original layout is the current one.
    const bool original = which == 0 || !repairedCgats;
    // A reference to the member, so the layout that createLayoutForCgats stores there is seen
    // after the call.
    boost::shared_ptr<TemporaryLayout>& layout = original ? originalLayout : currentLayout;
    if (!layout && !createLayoutForCgats(original ? 0 : 1))
        return "";
    const OvnLayoutServices& services = layoutServices();
    return layout && services.layoutName ? services.layoutName(*layout) : std::string();
}

// Lays out a copy of the chart and registers it. Here 1 strictly means the repaired chart and
// fails without one; layoutName does the fallback to the original.
bool OvnDatasetStruct::createLayoutForCgats(int which)
{
    const boost::shared_ptr<TCgats> source = which == 1 ? repairedCgats : which == 0 ? originalCgats : nullptr;
    if (!source) {
        logErrorStream() << "OvWizardData::createLayoutForCgats(" << which << ") : requested cgats doesn't exist"
                         << std::endl;
        return false;
    }
    const OvnLayoutServices& services = layoutServices();
    if (!services.meterName || !services.patchSizes || !services.registerLayout || !services.layoutName) {
        logErrorStream() << "OvWizardData::createLayoutForCgats(" << which << ") : no chart layouts available"
                         << std::endl;
        return false;
    }
    // The data set's own chart stays as it is.
    TCgats chart(source.get());
    const std::string meterName = services.meterName(kLayoutMeterType);
    const int patches = chart.GetNrSamples(0);
    const bool vantrelLayout = chart.IsVantrelLayout();
    int columns = chart.GetNrOfCols();
    int rows = chart.GetNrOfRows();
    const bool rowsFit = inGridRange(rows);
    const bool columnsFit = inGridRange(columns);
    // A side within 10 to 60 is kept and the other derived from it: 1000 patches with 5 rows and
    // 40 columns become 25 rows. If neither fits, 33 rows are used, which gives 31 columns for
    // 1000 patches.
    if (!rowsFit && columnsFit) {
        rows = divideRoundingUp(patches, columns);
    } else if (rowsFit && !columnsFit) {
        columns = divideRoundingUp(patches, rows);
    } else if (!rowsFit && !columnsFit) {
        rows = 33;
        columns = divideRoundingUp(patches, rows);
    }
    const std::array<double, 4> sizes = services.patchSizes(kLayoutMeterType, patches);
    const int perPage = rows * columns;
    // A started page counts as a whole one: 1500 patches at 20 by 30 fill 2.5 pages, so 3. The
    // test avoids dividing by zero for a chart without patches.
    const int pages = perPage > 0 ? int(std::ceil(double(patches) / double(perPage))) : 0;
    // For a Vantrel layout rows and columns change places in the call. A nonzero result means
    // failure and leaves the stored layouts untouched.
    if (chart.AddLayoutInfo(vantrelLayout ? columns : rows, vantrelLayout ? rows : columns, pages,
                            vantrelLayout ? 1 : 0, sizes[1], sizes[0], sizes[3], sizes[2], 0, -1, -1, 0, nullptr)
        != 0)
        return false;
    const TCgats registered(&chart);
    boost::shared_ptr<TemporaryLayout> layout;
    try {
        layout = services.registerLayout(registered, meterName);
    } catch (const std::exception& e) {
        // A failed registration leaves the layout null, so layoutName returns an empty text and
        // tries again on its next call.
        logErrorStream() << "OvWizardData::createLayoutForCgats(" << which << ") : " << e.what() << std::endl;
    }
    (which == 1 ? currentLayout : originalLayout) = layout;
    return true;
}

OvnSectionStruct::OvnSectionStruct(OvWizardData* owner_, const boost::shared_ptr<InkModel>& extraInk_, SectionID kind_)
    : owner(owner_), extraInk(extraInk_), kind(kind_)
{
    fillChannels();
}

// The check matters because sectionInkSetInks answers an invalid kind with the CMYK inks; here
// such a section keeps no channels.
void OvnSectionStruct::fillChannels()
{
    channels.clear();
    if (validKind(kind))
        channels = sectionInkSetInks(int(kind));
}

// CMYK sections are equal whatever their ink. Others compare by the ink model's pointer, not by
// kind or ink name.
bool OvnSectionStruct::operator==(const OvnSectionStruct& other) const
{
    const bool cmyk = kind == SectionCMYK;
    const bool otherCmyk = other.kind == SectionCMYK;
    if (cmyk || otherCmyk)
        return cmyk && otherCmyk;
    return extraInk == other.extraInk;
}

// Null also when a record is linked but its page is NotStarted or Finished.
OvnSectionRecordPtr OvnSectionStruct::unfinishedRecord() const
{
    if (!m_record)
        return {};
    const int page = m_record->sectionPage();
    return page == OvnSectionRecord::NotStarted || page == OvnSectionRecord::Finished ? OvnSectionRecordPtr()
                                                                                      : m_record;
}

// Unlinks just a record with work under way; a finished one stays linked and the result is false.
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
    return static_cast<TCMS::InkSetInk>(section ? sectionKindChannel(int(section->kind)) : -1);
}

// -1 stands both for CMYK and for an invalid kind, so callers cannot tell them apart by it.
int sectionKindChannel(int kind) { return validKind(kind) ? kKinds[size_t(kind)].extraInk : -1; }

// An invalid kind falls back to the first table row, CMYK.
std::vector<TCMS::InkSetInk> sectionInkSetInks(int kind)
{
    std::vector<TCMS::InkSetInk> inks;
    for (int ink : kKinds[validKind(kind) ? size_t(kind) : 0].channels)
        inks.push_back(static_cast<TCMS::InkSetInk>(ink));
    return inks;
}

// Keeps the channel order, so the k-th ink model belongs to the k-th id of sectionInkSetInks.
std::vector<boost::shared_ptr<InkModel>> defaultSectionInks(int kind)
{
    std::vector<boost::shared_ptr<InkModel>> inks;
    for (TCMS::InkSetInk ink : sectionInkSetInks(kind))
        inks.push_back(findOrCreateInkModel(octavaneInkBook(int(ink)), octavaneInkName(int(ink)), false));
    return inks;
}

SectionID sectionIdOfInk(TCMS::InkSetInk ink) { return sectionOfInk(ink); }

// Puts each section into the slot of its kind and collects the filled slots. Null sections and
// invalid kinds drop out, and of two sections of one kind the later one remains.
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
