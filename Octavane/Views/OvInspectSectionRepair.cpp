// Step 1's repair of one patch: the profile editor interpolates a new
// measurement for the patch from the other patches of the data set; a
// measured data set's repair remakes the average, a repair of the average
// marks it as repaired by hand.
#include "Octavane/Views/OvInspectSectionPage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

#include <boost/make_shared.hpp>
#include <boost/signals2/shared_connection_block.hpp>

#include <algorithm>
#include <memory>

namespace {

constexpr int kComparedChannels = 4;

void warnOf(QWidget* parent, const char* key)
{
    QMessageBox::warning(parent, translateToQString("CHROMAPLAN"), translateToQString(key), QMessageBox::Ok);
}

// The first sample whose first four device values agree with the wanted
// ones within 0.001; -1 when none does.
int sampleOfDevice(const TCgats& chart, const std::vector<double>& device)
{
    const int channels = std::max(chart.GetNrProcessColors(0), kComparedChannels);
    const std::size_t compared = std::min<std::size_t>(kComparedChannels, device.size());
    std::vector<double> coordinates(std::size_t(channels), 0.0);
    for (int sample = 0; sample < chart.GetNrSamples(0); ++sample) {
        if (chart.GetCoordinates(0, sample, coordinates.data()) != 0)
            continue;
        bool same = compared > 0;
        for (std::size_t c = 0; c < compared && same; ++c)
            same = nearlyEqual(coordinates[c], device[c], -1);
        if (same)
            return sample;
    }
    return -1;
}

} // namespace

void OvInspectSectionPage::onRepairRequested(int id, std::vector<double> device, int)
{
    // Requests the view sends while this one waits in a message box or a
    // progress dialog are dropped.
    const boost::signals2::shared_connection_block block(m_repairConnection);
    const std::vector<OvnDatasetPtr> dataSets = wizardData()->dataSets(m_section);
    const int n = int(dataSets.size());
    if (id < 0 || id > n) {
        warnOf(this, "COULD NOT GET DATA FOR SECTION");
        return;
    }
    if (id < n && !confirmDiscardRepairs())
        return;
    const OvnDatasetPtr dataSet = id == n ? wizardData()->averagedData(m_section) : dataSets[std::size_t(id)];
    // The chart as read or measured stays as it was: without a repaired
    // chart yet (the resampling failed) the repair goes into a copy.
    boost::shared_ptr<TCgats> chart;
    if (dataSet)
        chart = dataSet->repairedCgats   ? dataSet->repairedCgats
                : dataSet->originalCgats ? boost::make_shared<TCgats>(*dataSet->originalCgats)
                                         : nullptr;
    if (!chart) {
        warnOf(this, "COULD NOT GET DATA FOR SECTION");
        return;
    }
    const int sample = sampleOfDevice(*chart, device);

    const TCMSLibraryPtr library = colorLibrary();
    const TCgats copy(*chart);
    TProcEditor editor(copy, library);
    if (editor.GetErrorCode() != 0) {
        logErrorStream() << "Error in OvMeasurementView::onAutoRepairPatchClicked(): couldn't create profile editor"
                         << std::endl;
        warnOf(this, "ERROR REPAIRING SELECTED PATCH");
        return;
    }
    // The editor takes device values in the colour library's encoding (0
    // percent is 1.0).
    for (double& value : device)
        value = 1.0 - value / 100.0;
    std::vector<double> weights;
    std::vector<double> used;
    std::unique_ptr<TOneMeasurement> measurement(editor.InterpolateBadMeasurement(device, weights, used));
    int error = editor.GetErrorCode();
    if (!measurement && error == 0)
        error = TProcEditor::NoMeasurements;
    // Without a sample of those device values there is nothing to replace.
    const bool written = measurement && error == 0 && sample >= 0
                         && chart->SetMeasurement(0, sample, measurement.get(), TCMS_GetDefaultIlluminant(library),
                                                  TCMS_GetDefaultObserver(library))
                                == 0;
    if (!written) {
        const std::string text =
            error != 0 ? editor.GetError(error)
                       : (sample < 0 ? "no sample of the selected device values" : "the measurement was refused");
        warnOf(this, "ERROR REPAIRING SELECTED PATCH");
        logErrorStream() << "Error in OvMeasurementView::onAutoRepairPatchClicked(): profile editor error: " << text
                         << std::endl;
        return;
    }
    dataSet->setRepairedCgats(chart);
    if (!dataSet->createTemporaryProfile())
        QMessageBox::warning(this, translateToQString("CHROMAPLAN"),
                             QString::fromStdString(dataSet->temporaryProfileFailureText()), QMessageBox::Ok);
    if (id < n)
        updateAveragedData({});
    else
        m_averageRepaired = true;
    addToView(id, dataSet, dataSet->name);
}
