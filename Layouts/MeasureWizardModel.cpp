/*
 * Holds the state that the measure wizard's pages work on and produces the readings of the
 * simulated instrument. The ink set comes from a number or a layout, but a profile and readings
 * are made only after setInks has been called. The profile from createTemporaryProfile then goes
 * with the loaded chart into createDummyMeasurements, which reads a printed sheet if a print world
 * is set up and otherwise uses the profile's own prediction. Chart names are derived from the path
 * in the shared measure params. Failures come back as null pointers, some of them logged, so
 * callers have to test the results.
 */
#include "Layouts/MeasureWizardModel.h"

#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include "AppServices/LogStreams.h"
#include "Controller/ColorSettingsControl.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/SaveFileNames.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/OctavaneCharts.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QFileInfo>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <charconv>
#include <string>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // Large enough for every double in fixed form with 4 decimals: at most a sign, 309 digits, the
    // point and 4 decimals, 315 characters in all.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    // A failed conversion still yields a number, so a data row keeps its count of fields.
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

TCMSLibraryPtr cmsLibrary()
{
    return ColorSettingsControl::instance() ? ColorSettingsControl::instance()->cmsLibrary() : TCMSLibraryPtr();
}

// Four decimals and a point in every locale, as the CGATS text needs: 52.34567 becomes "52.3457".
std::string labNumber(double value) { return cNumber(value, std::chars_format::fixed, 4); }

// What the simulated instrument reads on the chart's patches: the latest
// sheet of the chart printed in the print world (blank paper when it was
// never printed), for a chart of the profile's channels.
boost::shared_ptr<TCgats> dummyMeasurementsFromPrintedSheet(const boost::shared_ptr<ProfileModel>& profile,
                                                            const Measure::Model& chart)
{
    // The cast is there to call the sample accessors; nothing is changed through it.
    Measure::Model& patches = const_cast<Measure::Model&>(chart);
    // A profile without a handle counts as having no channels and gives null.
    const int channels = profile->handle() ? TCMS_ProcGetChannels(profile->handle()) : 0;
    if (channels <= 0 || patches.nrSamples() == 0)
        return boost::shared_ptr<TCgats>();
    // World and reader are made anew on each call, so a retake can find a sheet printed after the
    // chart was chosen.
    printworld::World world;
    printworld::ChartReader reader(world, chart.chartId());
    std::ostringstream text;
    text << "CGATS.17\nORIGINATOR \"simulated instrument\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
            "SAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
         << patches.nrSamples() << "\nBEGIN_DATA\n";
    for (int i = 0; i < patches.nrSamples(); ++i) {
        const Measure::Sample* sample = patches.sample(unsigned(i));
        // One sample with another number of channels gives up the whole chart. Skipping just its
        // row would leave fewer rows than NUMBER_OF_SETS has already announced.
        if (int(sample->cmsDevice().size()) != channels)
            return boost::shared_ptr<TCgats>();
        // Patches are looked up by sample ID, not by their position in the chart.
        const printworld::Lab lab = reader.read(sample->id());
        text << sample->id() << ' ' << labNumber(lab.L) << ' ' << labNumber(lab.a) << ' ' << labNumber(lab.b) << '\n';
    }
    text << "END_DATA\n";
    auto cgats = boost::make_shared<TCgats>(TCgats::FromText(text.str()));
    return cgats->IsValid() ? cgats : boost::shared_ptr<TCgats>();
}

// Without a print world the simulated instrument reads what the profile
// predicts of the chart's patches, a little lighter: every spectral value
// 0.02 above the prediction.
boost::shared_ptr<TCgats> dummyMeasurementsFromProfile(const boost::shared_ptr<ProfileModel>& profile,
                                                       const TCgats& chart)
{
    // The 36 bands run from 380 to 380 + 35 * 10 = 730.
    constexpr int kBands = 36;
    double wavelengths[kBands];
    for (int i = 0; i < kBands; ++i)
        wavelengths[i] = 380.0 + 10.0 * i;
    int samples = 0, channels = 0;
    double** device = nullptr;
    char error[256] = {0};
    if (TCMS_CGATSGetSampleList(&chart, &samples, &channels, &device, error) != 0)
        return boost::shared_ptr<TCgats>();
    // The device rows and the array holding them belong to this function once the sample list has
    // been read, so each later way out has to call this.
    const auto release = [&] {
        for (int s = 0; s < samples; ++s)
            delete[] device[s];
        delete[] device;
    };
    std::vector<std::vector<double>> spectra;
    for (int s = 0; s < samples; ++s) {
        const std::unique_ptr<TOneMeasurement> measurement(TCMS_ProcToMeasurement(profile->handle(), device[s]));
        const double* bands = measurement ? measurement->GetSpectralData() : nullptr;
        // A prediction that is missing or has fewer than 36 bands ends the whole attempt; of a
        // longer one the first 36 bands are used.
        if (!bands || measurement->GetNrSpectralBands() < kBands) {
            release();
            return boost::shared_ptr<TCgats>();
        }
        // Copied because the bands belong to the measurement, which is deleted at the end of this
        // pass.
        std::vector<double> spectrum(bands, bands + kBands);
        // A predicted 0.45 is read as 0.47.
        for (double& value : spectrum)
            value += 0.02;
        spectra.push_back(std::move(spectrum));
    }
    // These pointers lead into the spectra, which must stay alive and unchanged until the CGATS
    // has been made.
    std::vector<double*> rows;
    for (auto& spectrum : spectra)
        rows.push_back(spectrum.data());
    TCgats* made = TCMS_CGATSNew(0.0, 1.0, samples, nullptr, channels, device, nullptr, nullptr, rows.data(), kBands,
                                 wavelengths, error);
    // Only now, as the call above still reads the device values. If it returned null, the result
    // is null as well.
    release();
    return boost::shared_ptr<TCgats>(made);
}

} // namespace

boost::shared_ptr<TCgats> exportMeasuredChart(const boost::shared_ptr<Measure::Model>& chart)
{
    if (!chart)
        return boost::shared_ptr<TCgats>();
    const boost::shared_ptr<TCgats> cgats = chart->saveMeasurementsToCgats(-1, 4, false, std::string());
    if (!cgats || !cgats->IsValid())
        return boost::shared_ptr<TCgats>();
    const Measure::Meter* meter = Measure::Meter::instance();
    const std::string condition = Measure::Meter::getMeasureConditionGUIName(meter->getMeasurementCondition());
    // Rows, columns and pages are those the exported data reports itself; the condition is the one
    // set on the meter at the time of the export.
    cgats->AddLayoutInfo(cgats->GetNrOfRows(), cgats->GetNrOfCols(), cgats->GetNrOfPages(), 1, 0.0, 0.0, 0.0, 0.0, 0,
                         -1, -1, 0, condition.c_str());
    return cgats;
}

// ---- model ----------------------------------------------------------------

MeasureWizardModel::MeasureWizardModel(int inkSet, int mode)
    : m_mode(mode), m_inkSet(inkSet), m_inkSetInks(TIDB_GetInkSetInksInInkSet(inkSet)), m_inks(inksOfInkSet(inkSet))
{}

MeasureWizardModel::MeasureWizardModel(const boost::shared_ptr<ColorObjectModel>& layout, int mode)
    : m_mode(mode), m_layout(layout)
{
    const auto layoutModel = boost::dynamic_pointer_cast<LayoutModel>(layout);
    // Ink set 0 stands in when the layout is null or is not a LayoutModel.
    m_inkSet = layoutModel ? layoutModel->inkSet() : 0;
    m_inkSetInks = TIDB_GetInkSetInksInInkSet(m_inkSet);
    m_inks = inksOfInkSet(m_inkSet);
    // Takes precedence in defaultMeasurementName. The constructor for an ink set leaves it empty,
    // so there the name comes from the loaded chart.
    if (layout)
        m_defaultMeasurementName = layout->name();
}

MeasureWizardModel::~MeasureWizardModel() = default;

void MeasureWizardModel::setInks(const std::vector<TCMS::InkSetInk>& inkSetInks,
                                 const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    // Set even for an empty list; createTemporaryProfile then fails with a log entry instead of
    // returning null silently.
    m_inksChosen = true;
    m_inkSetInks = inkSetInks;
    m_inks = inks;
    // Looked up in the order of the ink-set inks, so both lists have matching indexes. Ink models
    // that were passed in are taken without comparing them with the ink-set inks.
    if (m_inks.empty())
        for (const TCMS::InkSetInk& ink : inkSetInks)
            m_inks.push_back(
                findOrCreateInkModel(TIDB_GetInkBookFromInkSetInk(ink), TIDB_GetInkNameFromInkSetInk(ink), false));
}

std::string MeasureWizardModel::loadedChartName() const
{
    if (!m_params || m_params->chartPath().empty())
        return std::string();
    // The chart is the layout's reference file "<layout>.it8".
    return QFileInfo(QString::fromStdString(m_params->chartPath())).completeBaseName().toStdString();
}

std::string MeasureWizardModel::defaultMeasurementName() const
{
    // A name set explicitly or taken from the layout wins and gets no suffix. Otherwise chart
    // "Test" with suffix " B" gives "Test B", and the suffix stands alone while no chart is
    // loaded.
    if (!m_defaultMeasurementName.empty())
        return m_defaultMeasurementName;
    if (m_params)
        return loadedChartName() + m_nameSuffix;
    return std::string();
}

std::string MeasureWizardModel::windowTitleName() const
{
    // Once the params are set, the layout's name is no longer used, even while no chart is loaded.
    if (m_params)
        return loadedChartName();
    return m_layout ? m_layout->name() : std::string();
}

std::vector<boost::shared_ptr<LayoutModel>>
MeasureWizardModel::findLayouts(int resolution, const std::string& instrument, bool writeProtected)
{
    std::vector<boost::shared_ptr<LayoutModel>> found;
    if (!colorObjectDatabaseModel())
        return found;
    const boost::shared_ptr<LayoutsModel> layouts = colorObjectDatabaseModel()->layouts();
    // The children have to be loaded before the list is walked.
    layouts->loadChildren(false, nullptr, nullptr);
    for (const auto& child : layouts->children()) {
        const auto layout = boost::dynamic_pointer_cast<LayoutModel>(child);
        if (!layout || layout->inkSet() != m_inkSet)
            continue;
        // 1 keeps the high-resolution layouts, 0 the others.
        if (resolution != -1 && resolution != (layout->isHighResolution() ? 1 : 0))
            continue;
        // Protected and unprotected layouts exclude each other, so getting both takes two calls.
        if (layout->spectrophotometer() != instrument || layout->isWriteProtected() != writeProtected)
            continue;
        found.push_back(layout);
    }
    return found;
}

boost::shared_ptr<ProfileModel> MeasureWizardModel::createTemporaryProfile()
{
    if (!m_inksChosen)
        return boost::shared_ptr<ProfileModel>();
    const TCMSLibraryPtr library = cmsLibrary();
    std::vector<TInk*> inks;
    for (const TCMS::InkSetInk& ink : m_inkSetInks)
        inks.push_back(
            TIDB_GetInk(library, TIDB_GetInkBookFromInkSetInk(ink).c_str(), TIDB_GetInkNameFromInkSetInk(ink).c_str()));
    TProc* process = nullptr;
    // A single ink that is not found prevents the profile, rather than giving one with fewer
    // channels than chosen inks.
    if (std::find(inks.begin(), inks.end(), nullptr) == inks.end() && !inks.empty()) {
        char name[256] = {0};
        process = TCMS_ProcNew(library, inks.data(), int(inks.size()), 3, nullptr, name, int(sizeof name),
                               TCMS_GetDefaultIlluminant(library), true);
    }
    // The inks fetched above are released whether or not a profile was made, and only after
    // TCMS_ProcNew has used them.
    for (TInk* ink : inks)
        if (ink)
            TInk_Kill(ink);
    if (!process) {
        logErrorStream() << "Failed to create temporary profile" << std::endl;
        return boost::shared_ptr<ProfileModel>();
    }
    return ProfileModel::fromHandle(process, 1);
}

boost::shared_ptr<TCgats> MeasureWizardModel::createDummyMeasurements(const boost::shared_ptr<ProfileModel>& profile,
                                                                      const boost::shared_ptr<Measure::Model>& chart)
{
    // Missing inks, profile or chart are an ordinary case and are not logged; the failures further
    // down are.
    if (!m_inksChosen || !profile || !chart)
        return boost::shared_ptr<TCgats>();
    if (!printworld::isSetUp()) {
        const boost::shared_ptr<TCgats> patches = chart->saveMeasurementsToCgats(-1, 2, true, std::string());
        if (!patches || !patches->IsValid() || chart->nrSamples() == 0) {
            logErrorStream() << "Failed to save layout cgats" << std::endl;
            return boost::shared_ptr<TCgats>();
        }
        const boost::shared_ptr<TCgats> dummy = dummyMeasurementsFromProfile(profile, *patches);
        if (!dummy)
            logErrorStream() << "Failed to create custom layout cgats" << std::endl;
        return dummy;
    }
    if (chart->nrSamples() == 0) {
        logErrorStream() << "Failed to save layout cgats" << std::endl;
        return boost::shared_ptr<TCgats>();
    }
    boost::shared_ptr<TCgats> dummy;
    try {
        dummy = dummyMeasurementsFromPrintedSheet(profile, *chart);
    } catch (const printworld::WorldFileError& e) {
        // Nothing is measured from a world that cannot be read.
        logErrorStream() << "The simulated instrument cannot read: " << e.what() << std::endl;
        return dummy;
    }
    if (!dummy)
        logErrorStream() << "Failed to create custom layout cgats" << std::endl;
    return dummy;
}
