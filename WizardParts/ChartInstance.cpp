/*
 * Turns tables of ink amounts into charts that can be printed and measured, and writes them to
 * disk as a page with its reference. Patch values become CGATS text, which is parsed into a pair
 * of tables: one for the printed chart, one for the layout the instrument measures. createInstance
 * gives both tables one chart identity, adds paging and layout information where automatic layout
 * is on, and then builds the library's chart object from the chart table. The order matters,
 * because createMeasureChart reads samples and patch sizes back from that table. The finished
 * instance keeps the table, and write generates the page from it, not from the chart object.
 */
#include "WizardParts/ChartInstance.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/ChartGeometry.h"
#include "WizardParts/TemporaryLayout.h"
#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueChartShared/ChartObject.h"
#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueChartShared/MeasureChart.h"
#include "Imported/HueChartShared/MeasureChartGeometry.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
// The desktop program links the chart generator with C++ linkage.
#define VYNCHART_CPP_LINKAGE
#include "RirAreviLib/VynChartInterface.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <tuple>

#include <unistd.h>
#include <charconv>
#include <string>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // Large enough for the longest fixed number used here: the largest double has 309 digits
    // before the point, so with a sign, the point and four decimals it takes 315 characters.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// Puts the translation of key into errorText. A caller that passes null wants no text, and the
// failure then shows in the return value alone.
void setError(std::string* errorText, const std::string& key)
{
    if (errorText)
        *errorText = localize(key, std::string());
}

// A new empty file beside reference under a name of its own, or "" when
// the folder takes none.
std::string privateReferencePath(const std::string& reference)
{
    // The name starts with a dot and ends in the six X that mkstemp requires and overwrites in
    // place: "a.it8" becomes ".a.it8." plus six characters. Staying in the same folder keeps the
    // later rename within one file system.
    const std::filesystem::path target(reference);
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file as it picks the name, so the name is taken from here on. The
    // descriptor is closed at once because the later writers open the file by its path, and the
    // caller must remove or rename the file.
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return std::string();
    ::close(fd);
    return name;
}

// Without a device both sides go in as 0, which chartPageSize replaces by its default page of 210
// by 297. createInstance, createMeasureChart and write all size their page here, so they agree for
// the same device.
void pageSize(const boost::shared_ptr<PrintDeviceInfo>& device, double& width, double& height)
{
    std::tie(width, height) =
        device ? chartPageSize(device->printWidth(), device->printHeight()) : chartPageSize(0.0, 0.0);
}

// Device fields the chart generator reads: the four process inks by their
// own names, any other ink count by position.
std::vector<std::string> channelFields(std::size_t channels)
{
    if (channels == 4)
        return {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    // Positions count from 1: five channels give 5CLR_1 to 5CLR_5, and no channels give an empty
    // list.
    std::vector<std::string> fields;
    for (std::size_t c = 0; c < channels; ++c)
        fields.push_back(std::to_string(channels) + "CLR_" + std::to_string(c + 1));
    return fields;
}

std::string number(double value) { return cNumber(value, std::chars_format::fixed, 4); }

// A table can exist and still carry a parse error, so both the pointer and the error code are
// tested.
bool usable(const boost::shared_ptr<TCgats>& cgats) { return cgats && cgats->GetErrorCode() == 0; }

} // namespace

// Without a layout of its own the pair holds the same table twice. The fallback reads the member
// chartCgats, as the parameter has been moved from by then, so chartCgats must be declared before
// layoutCgats.
ChartCgatsPair::ChartCgatsPair(boost::shared_ptr<TCgats> chart, boost::shared_ptr<TCgats> layout)
    : chartCgats(std::move(chart)), layoutCgats(layout ? std::move(layout) : chartCgats)
{}

ChartCgatsPair ChartCgatsPair::fromCgats(const TCgats& cgats)
{
    // The caller's table is copied, so it may go away afterwards. Using one copy for both halves
    // lets createInstance see that they are the same and parse once.
    auto copy = boost::make_shared<TCgats>(cgats);
    return ChartCgatsPair(copy, copy);
}

// Writes the patches as CGATS text and lets the parser build the table, so a bad table shows up in
// its error code and not as a null result. The first patch sets the channel count for the whole
// table.
boost::shared_ptr<TCgats> makePatchCgats(const std::vector<std::vector<double>>& percentValues,
                                         const std::vector<std::vector<double>>& labs)
{
    const std::size_t channels = percentValues.empty() ? 0 : percentValues.front().size();
    // Lab columns are written for the whole table or not at all: one Lab that lacks three values,
    // or a count unlike that of the patches, drops them for every patch.
    bool withLab = labs.size() == percentValues.size();
    for (const auto& lab : labs)
        withLab = withLab && lab.size() == 3;
    std::vector<std::string> fields = channelFields(channels);
    // The order of the fields must match the order in which the rows are written below: sample
    // number, inks, then Lab. Four inks with Lab make 1 + 4 + 3 = 8 fields.
    fields.insert(fields.begin(), "SAMPLE_ID");
    if (withLab)
        fields.insert(fields.end(), {"LAB_L", "LAB_A", "LAB_B"});
    std::ostringstream text;
    text << "CGATS.17\nNUMBER_OF_FIELDS " << fields.size() << "\nBEGIN_DATA_FORMAT\n";
    for (std::size_t f = 0; f < fields.size(); ++f)
        text << (f ? " " : "") << fields[f];
    text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << percentValues.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < percentValues.size(); ++i) {
        // Sample numbers start at 1, while the vectors are indexed from 0.
        text << i + 1;
        // Patches of a chart all have the same channels; a short one is
        // filled with no ink rather than shifting the columns.
        for (std::size_t c = 0; c < channels; ++c)
            text << ' ' << number(c < percentValues[i].size() ? percentValues[i][c] : 0.0);
        if (withLab)
            for (double v : labs[i])
                text << ' ' << number(v);
        text << '\n';
    }
    text << "END_DATA\n";
    return boost::make_shared<TCgats>(TCgats::FromText(text.str()));
}

ChartCgatsPair ChartCgatsPair::fromRefinementChart(const RefinementChart& chart)
{
    // A chart without patches gives a default pair, not a table with no rows.
    if (chart.patchCount() == 0)
        return ChartCgatsPair();
    std::vector<std::vector<double>> percent, labs;
    for (int i = 0; i < chart.patchCount(); ++i) {
        // The values are copied because they are scaled from fractions to the percent
        // makePatchCgats writes: 0.25 becomes 25.0000 in the table.
        std::vector<double> values = chart.patch(i).values.values;
        for (double& v : values)
            v *= 100.0;
        percent.push_back(std::move(values));
        // The predicted Lab travels with the patch, but reaches the table only if every patch has
        // all three values.
        labs.push_back(chart.patch(i).predictedLab.values);
    }
    auto cgats = makePatchCgats(percent, labs);
    return ChartCgatsPair(cgats, cgats);
}

// Turns automatic layout on, so createInstance works out the grid and a temporary layout for a
// description made this way.
ChartDescription::ChartDescription(int meterType_, boost::shared_ptr<PrintDeviceInfo> printDevice_, int inkSet_,
                                   const std::string& text1_, const std::string& title_, const std::string& chartName_,
                                   bool optimumLayout_, bool chartOption_)
    : meterType(meterType_), printDevice(std::move(printDevice_)), inkSet(inkSet_), text1(text1_), title(title_),
      chartName(chartName_), optimumLayout(optimumLayout_), autoLayout(true), chartOption(chartOption_)
{}

// Builds the library's chart object for a table. The inks come from the profile if there is one,
// else from inkSetInks, else from the ink set, and failing these the count is the table's own
// channel count. The result may carry a library error, so the caller has to test it as well as the
// pointer.
std::shared_ptr<TChart> createMeasureChart(const TCgats& cgats, int meterType,
                                           const boost::shared_ptr<PrintDeviceInfo>& printDevice,
                                           const boost::shared_ptr<ProfileModel>& profile, int inkSet,
                                           const std::vector<int>& inkSetInks, const std::string& text1,
                                           const std::string& title, const std::string& chartName, bool optimumLayout,
                                           bool useMaximumGrid, bool chartOption)
{
    std::ostream& info = FaultJournal::ErrorLogger::instance().infoStream();
    info << "createChart()" << '\n';
    std::vector<TCMS::InkSetInk> setInks;
    for (int ink : inkSetInks)
        setInks.push_back(TCMS::InkSetInk{ink});
    // The ink set is looked up only when no inks were named, so an explicit list overrides it; a
    // negative inkSet means there is none to look up.
    if (setInks.empty() && inkSet >= 0)
        setInks = TIDB_GetInkSetInksInInkSet(inkSet);
    int nrInks = profile ? profile->numInks() : int(setInks.size());
    // A chart of neither a profile nor an ink set has the CGATS's channels.
    if (nrInks <= 0 && !profile)
        nrInks = cgats.GetNrProcessColors(0);
    info << "Number of inks = " << nrInks << '\n';
    info << "Measure::Meter::instance().meterName()" << '\n';
    const std::string meterName = Measure::Meter::meterName(meterType);
    info << "Spectro name = " << meterName << '\n';
    info << "Chart title = " << title << '\n';
    double pageWidth = 0.0, pageHeight = 0.0;
    pageSize(printDevice, pageWidth, pageHeight);
    const int samples = cgats.GetNrSamples(0);
    // These are the table's own figures. With useMaximumGrid the rows and columns are replaced by
    // the most the page can hold at the table's patch size, even when the patches fill fewer.
    int columns = cgats.GetNrOfCols(), rows = cgats.GetNrOfRows();
    const double patchWidth = cgats.GetPatchWidth(), patchHeight = cgats.GetPatchHeight();
    const std::string chartFont = GeneralPreferences::instance()->availableChartFont();
    if (useMaximumGrid)
        TCMS_MeasureChartGetMaximumNrRowsAndColumns(meterName.c_str(), pageWidth, pageHeight, patchWidth, patchHeight,
                                                    optimumLayout ? 1 : 0, 0, -1.0, rows, columns);

    std::vector<const char*> inkNames, bookNames;
    std::vector<std::string> inkTexts, bookTexts;
    if (profile) {
        info << "getITProc()" << '\n';
        info << "ITProc pointer = " << static_cast<const void*>(profile->handle()) << '\n';
        info << "Getting ink names from print proc..." << '\n';
        // A profile without a handle yields null arrays, and every ink then gets a null book and
        // name while the count stays nrInks.
        const char* const* books = profile->handle() ? TCMS_ProcGetGpN(profile->handle()) : nullptr;
        const char* const* names = profile->handle() ? TCMS_ProcGetInkN(profile->handle()) : nullptr;
        for (int i = 0; i < nrInks; ++i) {
            bookNames.push_back(books ? books[i] : nullptr);
            inkNames.push_back(names ? names[i] : nullptr);
        }
    } else {
        for (const TCMS::InkSetInk& ink : setInks) {
            bookTexts.push_back(TIDB_GetInkBookFromInkSetInk(ink));
            inkTexts.push_back(TIDB_GetInkNameFromInkSetInk(ink));
        }
        // The pointers are taken in a second loop, once all texts are stored: a vector that grows
        // moves its strings, and a pointer taken earlier could be left dangling.
        for (std::size_t i = 0; i < inkTexts.size(); ++i) {
            bookNames.push_back(bookTexts[i].c_str());
            inkNames.push_back(inkTexts[i].c_str());
        }
        // The library is given nrInks entries, so the lists are brought to that length. A
        // four-channel table with no ink set gets four null names.
        inkNames.resize(std::size_t(std::max(nrInks, 0)), nullptr);
        bookNames.resize(std::size_t(std::max(nrInks, 0)), nullptr);
    }

    info << "Building coordinates list..." << '\n';
    info << "Number of samples = " << samples << '\n';
    // GetCoordinates fills as many values as the CGATS has channels.
    const int width = std::max(nrInks, cgats.GetNrProcessColors(0));
    std::vector<std::vector<double>> coordinates(std::size_t(std::max(samples, 0)),
                                                 std::vector<double>(std::size_t(std::max(width, 1)), 0.0));
    // These point into coordinates, which has its full size already and must not be resized while
    // they are in use.
    std::vector<const double*> rowsOfCoordinates;
    for (int sample = 0; sample < samples; ++sample) {
        std::vector<double>& values = coordinates[std::size_t(sample)];
        cgats.GetCoordinates(0, sample, values.data());
        // The library is handed the complement of the ink as a fraction: 0 % becomes 1.0, 25 %
        // becomes 0.75 and 100 % becomes 0.0.
        for (double& v : values)
            v = 1.0 - v / 100.0;
        rowsOfCoordinates.push_back(values.data());
    }
    info << "Calling TCMS_MeasureChartNew()..." << '\n';
    // The names, texts and coordinates are passed as bare pointers to locals of this function,
    // which must stay alive throughout the call. An empty text1 is passed as null.
    TChart* chart =
        TCMS_MeasureChartNew(chartName.c_str(), "Logo File Name", title.c_str(), meterName.c_str(), nrInks,
                             inkNames.data(), bookNames.data(), text1.empty() ? nullptr : text1.c_str(), pageWidth,
                             pageHeight, samples, columns, rows, rowsOfCoordinates.data(), optimumLayout, patchWidth,
                             patchHeight, nullptr, nullptr, 3, chartFont.c_str(), -1.0, chartOption);
    // The library allocated the chart, so it is released through TCMS_ChartKill and not by delete.
    return std::shared_ptr<TChart>(chart, TCMS_ChartKill);
}

// Runs from checking the tables through paging, layout information and temporary layout to the
// chart object, and stops at the first step that fails. A failure returns null with the step's
// text in errorText; on success that text stays empty.
boost::shared_ptr<ChartInstance> ChartDescription::createInstance(const ChartCgatsPair& pair, std::string* errorText,
                                                                  const std::string& chartId) const
{
    if (errorText)
        errorText->clear();
    if (!usable(pair.chartCgats) || !usable(pair.layoutCgats)) {
        setError(errorText, "INVALID CGATS");
        return {};
    }
    // The printed chart and the layout the instrument measures are one
    // chart: one identity, so the reading is of the sheet this chart printed.
    const std::string id = chartId.empty() ? printworld::newChartId() : chartId;
    const std::string chartText = printworld::withChartId(pair.chartCgats->GetText(), id);
    const std::string layoutText = printworld::withChartId(pair.layoutCgats->GetText(), id);
    // Filled only with automatic layout on; every later use of grid depends on autoLayout or paged
    // having been tested first.
    std::optional<MeasureChartLayout> grid;
    if (autoLayout) {
        double width = 0.0, height = 0.0;
        pageSize(printDevice, width, height);
        // The chart's own patch size is the least the grid may give its patches.
        grid.emplace(meterType, pair.chartCgats->GetNrSamples(0), width, height, optimumLayout,
                     pair.chartCgats->GetPatchWidth(), pair.chartCgats->GetPatchHeight());
    }
    // False too when the page fits no patch or the chart has no samples, as both give 0 pages.
    const bool paged = grid && grid->pages() > 0;
    // The measuring side pages a chart by these two keywords. They go into
    // the texts before they are read, so each text is read once (a reading
    // is most of the time a chart takes).
    auto withPaging = [&](std::string text) {
        // A text that already has this keyword at the start of a line keeps its own paging.
        // Otherwise the lines go in after the first line, which names the format. With room for 20
        // rows of 10, a chart of 25 patches gets 10 columns and 3 rows, hence 30 patches per page.
        if (paged && text.find("\nPATCHES_PER_PAGE") == std::string::npos) {
            const std::size_t line = text.find('\n');
            text.insert(line == std::string::npos ? text.size() : line + 1,
                        "KEYWORD \"PATCHES_PER_PAGE\"\nPATCHES_PER_PAGE "
                            + std::to_string(grid->rows() * grid->columns())
                            + "\nKEYWORD \"NUMBER_OF_COLS\"\nNUMBER_OF_COLS " + std::to_string(grid->columns()) + "\n");
        }
        return text;
    };
    auto chart = boost::make_shared<TCgats>(TCgats::FromText(withPaging(chartText)));
    // A pair of one text (a refinement chart's) is read once.
    auto layout = pair.layoutCgats == pair.chartCgats
                      ? boost::make_shared<TCgats>(*chart)
                      : boost::make_shared<TCgats>(TCgats::FromText(withPaging(layoutText)));
    if (chart->GetErrorCode() != 0 || layout->GetErrorCode() != 0) {
        // Told as the step that failed: the chart itself, or its paging.
        const bool unreadable = !paged || TCgats::FromText(chartText).GetErrorCode() != 0
                                || TCgats::FromText(layoutText).GetErrorCode() != 0;
        setError(errorText, unreadable ? "FAILED TO CREATE CGATS" : "FAILED TO ADD LAYOUT INFO");
        return {};
    }
    boost::shared_ptr<TemporaryLayout> temporary;
    if (autoLayout) {
        if (!paged) {
            setError(errorText, "FAILED TO ADD LAYOUT INFO");
            return {};
        }
        // Read before addInfo changes the chart table, so both tables are given the same patch
        // size.
        const double patchHeight = chart->GetPatchHeight();
        const double patchWidth = chart->GetPatchWidth();
        auto addInfo = [&](TCgats& cgats) {
            return cgats.AddLayoutInfo(grid->rows(), grid->columns(), grid->pages(), 1,
                                       std::max(grid->patchHeight(), patchHeight),
                                       std::max(grid->patchWidth(), patchWidth), grid->defaultPatchHeight(),
                                       grid->defaultPatchWidth(), 0, -1, inkSet, 0, nullptr);
        };
        if (addInfo(*chart) != 0 || addInfo(*layout) != 0) {
            setError(errorText, "FAILED TO ADD LAYOUT INFO");
            return {};
        }
        // Made from the layout table once it has its grid, and handed to the instance below. With
        // automatic layout off it stays null and the instance has none.
        temporary = createTemporaryLayout(*layout, Measure::Meter::meterName(meterType), std::string());
        if (!temporary) {
            setError(errorText, "FAILED TO CREATE LAYOUT");
            return {};
        }
    }
    // Must follow addInfo, since the patch size and grid are read from the chart table. Passing
    // autoLayout as useMaximumGrid makes the library's grid the full page.
    std::shared_ptr<TChart> chartObject =
        createMeasureChart(*chart, meterType, printDevice, profile, inkSet, inkSetInks, text1, title, chartName,
                           optimumLayout, autoLayout, chartOption);
    // The library can return an object that carries an error; the shared pointer frees it on
    // return.
    if (!chartObject || TCMS_ChartGetError(chartObject.get()) != 0) {
        setError(errorText, "FAILED TO CREATE CHART");
        return {};
    }
    return boost::make_shared<ChartInstance>(*this, chart, temporary, id, std::move(chartObject));
}

// Rebuilds a chart from a layout stored in the library under layoutName, taking instrument, ink
// set, title and table from it, and leaves the rest to createInstance.
boost::shared_ptr<ChartInstance>
ChartDescription::fromLayout(const std::string& layoutName, const std::vector<int>& inkSetInks, std::string* errorText)
{
    if (errorText)
        errorText->clear();
    std::unique_ptr<TCgats> cgats = TCMS_LayoutGetCgats(layoutName.c_str());
    if (!cgats) {
        if (errorText)
            *errorText = "Layout has no CGATS";
        return {};
    }
    ChartDescription description;
    const char* meter = TCMS_LayoutGetSpectrophotometer(layoutName.c_str());
    // A layout that names no instrument is treated as type 0.
    description.meterType = meter ? Measure::Meter::instance()->meterType(meter) : 0;
    description.inkSet = TCMS_LayoutGetInkSet(layoutName.c_str());
    description.title = TCMS_LayoutGetGUIName(layoutName.c_str());
    description.chartName = layoutName;
    // Inks given by the caller take the place of those in the layout's ink set, so their number
    // must match: five inks for a layout of four are refused. An empty list leaves the choice to
    // the ink set.
    if (!inkSetInks.empty()) {
        if (int(inkSetInks.size()) != TCMS_LayoutGetNrInks(layoutName.c_str())) {
            if (errorText)
                *errorText = "Wrong number of inks in ink set";
            return {};
        }
        description.inkSetInks = inkSetInks;
    }
    return description.createInstance(ChartCgatsPair::fromCgats(*cgats), errorText);
}

// Takes over parts that createInstance has already checked; temporaryLayout may be null.
ChartInstance::ChartInstance(const ChartDescription& description, boost::shared_ptr<TCgats> cgats,
                             boost::shared_ptr<TemporaryLayout> temporaryLayout, std::string chartId,
                             std::shared_ptr<TChart> chartObject)
    : m_description(description), m_cgats(std::move(cgats)), m_temporaryLayout(std::move(temporaryLayout)),
      m_chartObject(std::move(chartObject)), m_chartId(std::move(chartId))
{}

bool ChartInstance::getSize(double& width, double& height) const
{
    // Zeroed first, so that an instance without a chart object reports 0 by 0 along with false.
    width = height = 0.0;
    return m_chartObject && TCMS_ChartGetSize(m_chartObject.get(), &width, &height) == 0;
}

// Writes the page and its reference, and returns the page's path alone. An empty list means
// failure, with the reason in errorText.
std::vector<std::string> ChartInstance::write(const std::string& folder, const std::string& fileName,
                                              std::string* errorText) const
{
    if (errorText)
        errorText->clear();
    // The name is encoded before it is joined to the folder, so the encoding does not touch the
    // folder's own separators.
    const std::string path =
        appendPath(folder, encodeIllegalFileNameCharacters(fileName.empty() ? m_description.chartName : fileName));
    // The chart writer's colour mode by the number of inks: process
    // colours plus orange, plus orange and green, plus red, green and blue.
    const int channels = m_cgats ? m_cgats->GetNrProcessColors(0) : 0;
    const ColorMode mode = channels == 5   ? ColorModeCMYKO
                           : channels == 6 ? ColorModeCMYKOG
                           : channels == 7 ? ColorModeCMYKRGB
                                           : ColorModeCMYK;
    // Has to come before mode is used, because the choice above falls back to CMYK for any other
    // count: three channels would otherwise be printed as CMYK.
    if (!m_cgats || m_cgats->GetErrorCode() != 0 || channels < 4 || channels > 7) {
        setError(errorText, "FAILED TO CREATE CHART");
        return {};
    }
    // The printed page is generated from the chart's reference file, which
    // stays beside it so that the page's patch values can be read back.
    const std::string reference = path + ".it8";
    // Both endings are appended, not substituted, so a name with a dot keeps it: "proof.v2" gives
    // "proof.v2.it8" and "proof.v2.tif".
    const std::string page = path + ".tif";
    double width = 0.0, height = 0.0;
    pageSize(m_description.printDevice, width, height);
    int rows = 0, columns = 0;
    // The reference is written under a private name beside it and takes
    // its own name only with the chart made, so that a chart that fails
    // leaves the user's earlier reference as it was.
    // A failure names the file the user would look for (the reference or
    // the page), its folder and the system's reason.
    const auto failed = [errorText](const std::string& file, int error) {
        if (errorText)
            *errorText = withFileNotWritten(translateToQString("FAILED TO WRITE CHART", std::string()),
                                            QString::fromStdString(file), error)
                             .toStdString();
    };
    // errno is cleared before each step that may fail, so that a value left by an earlier call is
    // not reported as the reason.
    errno = 0;
    const std::string staged = privateReferencePath(reference);
    if (staged.empty()) {
        failed(reference, errno);
        return {};
    }
    errno = 0;
    if (m_cgats->SaveAs(staged.c_str()) != 0) {
        // Saved before the staged file is removed, as the removal can change errno.
        const int error = errno;
        removePath(staged);
        failed(reference, error);
        return {};
    }
    errno = 0;
    // The generator reports success as 1, unlike the calls above that return 0. It reads the
    // staged reference, so that file must be complete by now.
    if (createChart(IdDTP41, page.c_str(), staged.c_str(), width, height, 0, &rows, &columns, nullptr, mode) != 1) {
        const int error = errno;
        removePath(staged);
        failed(page, error);
        return {};
    }
    std::error_code renamed;
    // Replaces an earlier reference of the same name in one step. The overload with an error code
    // is used so that a failure is reported through errorText and does not throw.
    std::filesystem::rename(staged, reference, renamed);
    if (renamed) {
        removePath(staged);
        failed(reference, renamed.value());
        return {};
    }
    // The generator's success is not taken as proof that the page exists; the path is returned
    // only once the file is found.
    if (!isExistingFile(page)) {
        setError(errorText, "FAILED TO GET CHART FILE LIST");
        return {};
    }
    return {page};
}
