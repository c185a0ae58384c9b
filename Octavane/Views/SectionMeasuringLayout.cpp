// The measuring layout of one section, derived from the built-in CMYK layout.
#include "Octavane/Views/SectionMeasuringLayout.h"

#include "AppServices/LogStreams.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvnSection.h"

#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

const char* const kSourceLayout = "ECI 2002, EyeOne IO layout";

boost::shared_ptr<LayoutsModel> layouts()
{
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    return database ? database->layouts() : boost::shared_ptr<LayoutsModel>();
}

// The chart with its channels named as the section's four inks: moving the
// channels moved the values, and the patches are now printed and measured
// with the section's inks, so the process names they came with would mark
// the measurements as made with the wrong inks.
std::unique_ptr<TCgats> withSectionInks(const TCgats& chart, const std::vector<TCMS::InkSetInk>& inks)
{
    std::string names;
    for (const TCMS::InkSetInk ink : inks)
        names += (names.empty() ? "" : ",") + octavaneInkName(int(ink));
    std::istringstream in(chart.GetText());
    std::ostringstream out;
    std::string line;
    bool header = true, first = true;
    while (std::getline(in, line)) {
        if (header && line.rfind("BEGIN_DATA_FORMAT", 0) == 0)
            header = false;
        if (header && line.rfind("INK_NAMES", 0) == 0)
            continue;
        out << line << '\n';
        if (first)
            out << "INK_NAMES \"" << names << "\"\n";
        first = false;
    }
    return std::make_unique<TCgats>(TCgats::FromText(out.str()));
}

} // namespace

std::vector<int> sectionMeasuringChannelMap(int sectionKind, int inkCount)
{
    const int extra = sectionKindChannel(sectionKind);
    const std::vector<TCMS::InkSetInk> inks = sectionInkSetInks(sectionKind);
    const int p = inkCount - 2;
    std::vector<int> map;
    int v = 0;
    for (int j = 0; j < inkCount; ++j) {
        if (j < int(inks.size()) && int(inks[std::size_t(j)]) == extra) {
            map.push_back(p);
            continue;
        }
        if (v == p)
            ++v;
        map.push_back(v++);
    }
    return map;
}

boost::shared_ptr<LayoutModel> createSectionMeasuringLayout(int sectionKind)
{
    const boost::shared_ptr<LayoutsModel> all = layouts();
    if (!all)
        return {};
    const LayoutModelPtr source = all->findLayout(kSourceLayout);
    if (!source)
        return {};
    removeSectionMeasuringLayout();
    std::unique_ptr<TCgats> data = TCMS_LayoutGetCgats(kSourceLayout);
    if (data && sectionKind != 0) {
        const int patches = source->numPatches();
        std::vector<int> patchMap;
        for (int i = 1; i < patches; ++i)
            patchMap.push_back(i);
        char errorText[256] = {};
        data.reset(TCMS_CGATSMap(data.get(), patchMap.data(), int(patchMap.size()), errorText));
        const int inks = source->numInks();
        const std::vector<int> channelMap = sectionMeasuringChannelMap(sectionKind, inks);
        if (data)
            data.reset(TCMS_CGATSMapChannels(data.get(), channelMap.data(), inks));
        if (data && data->IsValid() && inks == 4 && sectionKindChannel(sectionKind) >= 0)
            data = withSectionInks(*data, sectionInkSetInks(sectionKind));
    }
    if (!data || data->GetErrorCode() != 0)
        return {};
    data->AddLayoutInfo(source->numRows(0), source->numColumns(0), source->numPages(), 1, 0.0, 0.0, -1.0, -1.0, 0, -1,
                        -1, 0, nullptr);
    if (TCMS_LayoutAddFromCgats(legacyLayoutName(), *data, Measure::Meter::instance()->meterName(), {}, false) != 0)
        return {};
    if (!all->refreshLayout(legacyLayoutName()))
        return {};
    return all->findLayout(legacyLayoutName());
}

void removeSectionMeasuringLayout()
{
    const boost::shared_ptr<LayoutsModel> all = layouts();
    if (!all)
        return;
    // A layout that cannot go is left; the section's data set stays added.
    try {
        if (const LayoutModelPtr previous = all->findLayout(legacyLayoutName())) {
            previous->remove(false);
            all->refreshLayout(legacyLayoutName());
        }
    } catch (const std::exception& e) {
        logErrorStream() << "Could not delete the legacy Octavane layout: " << e.what() << std::endl;
    }
}
