// The remeasure-patch dialog: the patch's place, its chart view and
// reference, and the spectral upgrade of each reading.
#include "WizardParts/RemeasurePatchDialog.h"

#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Models/ColorLibraryContext.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"

#include <algorithm>
#include <optional>

namespace {

// The layout type the page of a sample is looked up in.
constexpr int kLayoutType = 0;

} // namespace

std::array<double, 3> RemeasurePatchDialog::referenceValuesOf(double l, double a, double b)
{
    return {std::clamp(l + 10.3, 0.0, 100.0), std::clamp(a - 3.6, -128.0, 127.0), std::clamp(b + 3.1, -128.0, 127.0)};
}

RemeasurePatchDialog::RemeasurePatchDialog(QWidget* parent, const boost::shared_ptr<Measure::Model>& model,
                                           const std::string& chartName, unsigned int sample,
                                           const boost::shared_ptr<TOneMeasurement>& reference, int condition)
    : MeasureSampleDialog(parent, Qt::Sheet, condition), m_view(nullptr), m_model(model), m_sample(sample),
      m_reference(reference)
{
    if (m_model)
        m_model->position(m_sample, kLayoutType, m_page);
    setWindowTitle(translateToQString("MEASURE PATCH AGAIN"));
    const QString location = translateToQString("PAGE %1 OF CHART '%2' (LOWERCASE)")
                                 .arg(m_page + 1)
                                 .arg(QString::fromUtf8(chartName.c_str()));
    setSampleDescription(translateToQString("THE SELECTED SAMPLE (LOWERCASE)"), location);

    m_view = new Measure::View(nullptr);
    m_view->setModel(m_model);
    m_view->setObjectName("REMEASURE PATCH - MEASURE VIEW");
    m_view->setShowPatchBorders(true);
    m_view->setGreyOutMode(0);
    m_view->setSelectionMode(0);
    m_view->setSelectionUnit(0);
    m_view->setMeasurementType(2, 4, "", "");
    m_view->setPage(m_page);
    m_view->selectSample(int(m_sample), false, true);
    m_view->setSelectOnDataChanged(false);
    setExtraWidget(m_view);

    Measure::Sample* patch = m_model ? m_model->sample(m_sample) : nullptr;
    if (patch) {
        // Off the stored value by more than any instrument's noise, so that
        // a simulated remeasure always shows.
        std::optional<std::array<double, 3>> reference;
        if (const double* lab = patch->measurement(4)->measurement()) {
            reference = referenceValuesOf(lab[0], lab[1], lab[2]);
            setReferenceValues((*reference)[0], (*reference)[1], (*reference)[2]);
        }
        setDeviceValues(patch->deviceCoordinatesCMSEncoded());
        // A patch of a chart the print world printed is read on the latest
        // printed sheet of its page, so that no correction converges by
        // reading its own target; a patch no sheet holds reads as paper.
        // A host with no print world reads the shifted reference, so that
        // the remeasure still shows beside the stored value.
        setSimulatedReader([chart = m_model->chartId(), id = patch->id(), reference] {
            if (!printworld::isSetUp())
                return reference;
            std::array<double, 3> lab{0.0, 0.0, 0.0};
            if (!chart.empty() && Measure::simulatedPatchReading(chart, id, lab.data()))
                return std::optional<std::array<double, 3>>(lab);
            return std::optional<std::array<double, 3>>();
        });
    }
}

RemeasurePatchDialog::~RemeasurePatchDialog()
{
    m_reference.reset();
    m_model.reset();
}

Measure::Measurement RemeasurePatchDialog::makeMeasurement(const Measure::Measurement& reading)
{
    Measure::Measurement measurement = MeasureSampleDialog::makeMeasurement(reading);
    if (measurement.empty())
        return measurement;
    Measure::Measurement reference;
    if (m_reference) {
        reference = Measure::Measurement(*m_reference, std::string());
    } else if (m_model) {
        if (Measure::Sample* patch = m_model->sample(m_sample))
            reference = *patch->measurement(m_view->measurementType());
    }
    measurement.upgradeToSpectralMeasurement(colorLibrary(), reference);
    return measurement;
}

void RemeasurePatchDialog::takeMeasurement(const Measure::Measurement& measurement, const std::string& name)
{
    MeasureSampleDialog::takeMeasurement(measurement, name);
    if (m_model)
        m_model->addMeasurement(m_sample, m_view->measurementType(), measurement, true, "");
}

bool RemeasurePatchDialog::mayChangeMeasurementCondition()
{
    const MessageDialogButton no(std::string("NO"), QMessageBox::RejectRole);
    const MessageDialogButton yes(std::string("YES"), QMessageBox::AcceptRole);
    MessageDialog box(this, QMessageBox::Question, translateToQString("WARNING"),
                      translateToQString("THE CHART WAS MEASURED USING A DIFFERENT MEASUREMENT CONDITION. ARE YOU SURE "
                                         "YOU WANT TO CONTINUE?"),
                      makeButtonList(yes, no), no, Qt::WindowFlags());
    box.exec();
    return box.clickedButton() == box.findButton(yes);
}
