// The measure-sample dialog and its preview; the meter's measurement and
// connection notifications drive it while it runs.
#include "View/MeasureSampleDialog.h"

#include "View/DetectSpectroDialog.h"
#include "View/PatchDetailsWidget.h"
#include "View/SpectroActions.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/ColorLibraryContext.h"
#include "Preferences/SpectroPreferences.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/WidgetHolder.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

MeasureSampleDialog::SpectroReadyCheck& readyCheck()
{
    static MeasureSampleDialog::SpectroReadyCheck check;
    return check;
}

bool meterReady(QWidget* parent, int mode, bool forceDetection)
{
    if (const auto& check = readyCheck())
        return check(parent, mode, forceDetection);
    return ensureSpectroReady(parent, unsigned(mode), forceDetection ? 1 : 0, 0);
}

} // namespace

MeasureSamplePreviewWidget::MeasureSamplePreviewWidget(QWidget* parent) : QWidget(parent)
{
    m_swatch = new QLabel(this);
    m_swatch->setFixedSize(64, 64);
    ColorValueWidget::TitleOptions title;
    title.title = translateToQString("MEASUREMENT");
    m_lab = new LabValueWidget(this, title, Qt::Vertical);
    // The grid keeps its title within 80 pixels, which elides this heading
    // in a wide font: the heading is one short word and shows whole.
    m_lab->titleLabel()->setMaximumWidth(QWIDGETSIZE_MAX);
    m_lab->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_swatch);
    layout->addWidget(m_lab);
}

MeasureSamplePreviewWidget::~MeasureSamplePreviewWidget() = default;

void MeasureSamplePreviewWidget::setLab(const std::optional<std::array<double, 3>>& lab)
{
    if (!lab) {
        m_swatch->setPixmap(QPixmap());
        m_lab->hide();
        return;
    }
    const std::vector<double> values(lab->begin(), lab->end());
    QPixmap pixmap(m_swatch->size());
    pixmap.fill(labDisplayColor(values));
    m_swatch->setPixmap(pixmap);
    m_lab->setValues(labRowValues(values).data(), nullptr);
    m_lab->show();
}

void MeasureSampleDialog::setVisible(bool visible)
{
    if (visible)
        fitToContent();
    QDialog::setVisible(visible);
}

bool MeasureSampleDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The layout has taken the change (values shown, a text reworded, a
    // widget added) by now; the size must follow it.
    if (event->type() == QEvent::LayoutRequest)
        fitToContent();
    return handled;
}

void MeasureSampleDialog::fitToContent()
{
    QLayout* top = layout();
    if (!top)
        return;
    top->activate();
    // A window's layout gives it the minimum height of its wrapped texts at
    // their narrowest, not at the dialog's width: taller texts would squeeze
    // the rows below them, so the height is asked for the width itself.
    const QSize hint = sizeHint();
    const int w = std::max(width(), hint.width());
    const int forWidth = hasHeightForWidth() ? heightForWidth(w) : -1;
    const int h = std::max({height(), forWidth > 0 ? forWidth : hint.height(), minimumSizeHint().height()});
    if (w == width() && h == height())
        return;
    QSize size(w, h);
    if (const QScreen* shown = screen()) {
        // Never past the screen, its frame included (before the first show
        // there is no frame yet: a title bar's room is kept for it).
        const QRect frame = frameGeometry();
        int frameHeight = frame.height() - geometry().height();
        if (frameHeight <= 0)
            frameHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const QRect area = shown->availableGeometry();
        size = size.boundedTo(QSize(area.width() - (frame.width() - geometry().width()), area.height() - frameHeight));
    }
    if (size != this->size())
        resize(size);
}

void MeasureSampleDialog::setSpectroReadyCheck(const SpectroReadyCheck& check) { readyCheck() = check; }

bool MeasureSampleDialog::instrumentReady(QWidget* parent) { return meterReady(parent, 2, false); }

MeasureSampleDialog::MeasureSampleDialog(QWidget* parent, Qt::WindowFlags flags, int expectedMeasurementCondition)
    : QDialog(parent, flags), m_expectedMeasurementCondition(expectedMeasurementCondition)
{
    setWindowTitle(translateToQString("MEASURE SAMPLE"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    setMinimumWidth(450);
    setSizeGripEnabled(false);

    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    setSampleDescription(QString(), QString());
    m_holder = new WidgetHolder<QWidget>(this);
    m_preview = new MeasureSamplePreviewWidget(this);

    m_buttons = new QDialogButtonBox(this);
    m_buttons->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ok = newPushButton(TranslatedText(std::string("OK")), this);
    m_ok->setEnabled(false);
    m_buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    m_cancel = newPushButton(TranslatedText(std::string("CANCEL")), this);
    m_buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    // Enter goes on with the work (take the reading, then accept it); a way
    // out of it is only ever clicked.
    m_cancel->setAutoDefault(false);
    m_ok->setDefault(true);

    m_confirmation = new QLabel(
        translateToQString(
            "IF YOU ARE HAPPY WITH THE MEASUREMENT, CLICK %1. TO MEASURE AGAIN, FOLLOW THE INSTRUCTIONS ABOVE.")
            .arg(m_ok->text()),
        this);
    m_confirmation->setWordWrap(true);

    if (SpectroPreferences::instance()->useDummySpectro()) {
        m_simulate = newPushButton(TranslatedText(std::string("SIMULATE MEASUREMENT")), this);
        m_buttons->addButton(m_simulate, QDialogButtonBox::ActionRole);
        sigfwd::connect(m_simulate, &QPushButton::clicked, this, [this] { simulateMeasurement(); });
        m_simulate->setDefault(true);
    }

    // Reconnecting from the dialog calibrates too: measuring needs both.
    m_actions = new SpectroActionsWidget(this, true, nullptr);
    m_actions->setActionMask(m_actions->actionMask() | SpectroActionsWidget::CalibrateOnReconnect);
    m_actions->setConditionChangeGuard([this] { return mayChangeMeasurementCondition(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction, 0, Qt::AlignTop);
    layout->addWidget(m_holder);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addWidget(m_confirmation);
    layout->addSpacing(8);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_actions, 0, Qt::AlignBottom);
    bottom->addStretch();
    bottom->addWidget(m_buttons, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    adjustSize();
    m_confirmation->hide();
    sigfwd::connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    sigfwd::connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

MeasureSampleDialog::~MeasureSampleDialog() { dropMeterConnections(); }

void MeasureSampleDialog::setSampleDescription(const QString& sample, const QString& place)
{
    m_sample = sample;
    m_place = place;
    const QString placeholder = translateToQString("THE SAMPLE (LOWERCASE)");
    const QString what = sample.isEmpty() ? placeholder : sample;
    const QString where = place.isEmpty() ? placeholder : place;
    QString text;
    if (Measure::Meter::instance()->meterClass() == Measure::Meter::TableClass)
        text = translateToQString("PLACE %1 ON THE MEASUREMENT TABLE, MOVE THE SPECTROPHOTOMETER TO %2 AND PRESS THE "
                                  "MEASURE BUTTON ON THE SPECTROPHOTOMETER.")
                   .arg(what, where);
    else
        text = translateToQString("PLACE THE SPECTROPHOTOMETER ON %1 AND PRESS THE MEASURE BUTTON ON THE "
                                  "SPECTROPHOTOMETER.")
                   .arg(where);
    m_instruction->setText(text);
}

void MeasureSampleDialog::setExtraWidget(QWidget* widget)
{
    m_holder->setWidget(widget);
    m_confirmation->show();
    adjustSize();
    m_confirmation->hide();
}

void MeasureSampleDialog::addQuitLaterButton()
{
    if (m_quitLater)
        return;
    setMinimumWidth(650);
    m_quitLater = new QPushButton(translateToQString("QUIT NOW AND CONTINUE LATER"), this);
    m_quitLater->setAutoDefault(false);
    m_buttons->addButton(m_quitLater, QDialogButtonBox::AcceptRole);
    sigfwd::connect(m_quitLater, &QPushButton::clicked, this, [this] { m_quitLaterRequested = true; });
}

bool MeasureSampleDialog::measure()
{
    if (!instrumentReady(this)) {
        reject();
        return false;
    }
    // Worded before an instrument was connected, the instruction may speak
    // of another class of instrument than the one now measuring.
    setSampleDescription(m_sample, m_place);
    auto* meter = Measure::Meter::instance();
    meter->setListenForMeasurement(true);
    dropMeterConnections();
    m_meterConnections.push_back(
        sigfwd::connect(meter, &Measure::Meter::measurementTaken, this,
                        [this](const Measure::Measurement& m, const std::string& name) { takeReading(m, name); }));
    m_meterConnections.push_back(
        sigfwd::connect(meter, &Measure::Meter::connectionFinished, this, [this] { resumeListening(); }));
    m_meterConnections.push_back(
        sigfwd::connect(meter, &Measure::Meter::calibrationFinished, this, [this] { resumeListening(); }));
    exec();
    return true;
}

void MeasureSampleDialog::resumeListening()
{
    auto* meter = Measure::Meter::instance();
    if (meter->connected() && meter->calibrated() && !meter->listeningForMeasurement())
        meter->setListenForMeasurement(true);
}

void MeasureSampleDialog::takeReading(const Measure::Measurement& reading, const std::string& name)
{
    takeMeasurement(makeMeasurement(reading), name);
}

Measure::Measurement MeasureSampleDialog::makeMeasurement(const Measure::Measurement& reading)
{
    Measure::Measurement measurement = reading;
    if (!measurement.empty() && !m_deviceValues.empty())
        measurement.setDeviceValues(m_deviceValues);
    return measurement;
}

void MeasureSampleDialog::takeMeasurement(const Measure::Measurement& measurement, const std::string&)
{
    const int condition = int(Measure::Meter::instance()->getMeasurementCondition());
    if (m_expectedMeasurementCondition >= 0 && m_expectedMeasurementCondition != condition)
        QMessageBox::warning(this, translateToQString("WARNING"),
                             translateToQString("THE MEASUREMENT CONDITION OF THE ATTATCHED SPECTROPHOTOMETER IS "
                                                "CURRENTLY M%1 WHILE IT WAS M%2 WHEN THE PROFILE WAS MEASURED.")
                                 .arg(condition)
                                 .arg(m_expectedMeasurementCondition),
                             QMessageBox::Ok);
    m_measurement = measurement;
    const Measure::LabValue lab = measurement.lab();
    if (lab.isEmpty())
        m_preview->setLab(std::nullopt);
    else
        m_preview->setLab(std::array<double, 3>{lab.l(), lab.a(), lab.b()});
    m_confirmation->show();
    m_ok->setEnabled(true);
    m_ok->setDefault(true);
    if (!m_confirmMeasurement)
        m_ok->click();
}

bool MeasureSampleDialog::mayChangeMeasurementCondition() { return true; }

Measure::Measurement MeasureSampleDialog::simulatedMeasurement()
{
    double white[3];
    TCMS_IllumGetXYZ(TCMS_IllumGetDefault(), white);
    const TMeasGeom geometry(0);
    const TObserver observer(0);
    // The simulated instrument reads what the world printed; a sample
    // nothing printed is blank paper, never the colour the caller expects,
    // so that no correction converges by reading its own aim. Only a host
    // with no print world at all reads the caller's reference.
    std::optional<std::array<double, 3>> printed =
        m_simulatedReader ? m_simulatedReader() : std::optional<std::array<double, 3>>();
    if (!printed && !Measure::simulatedWorldExists()) {
        const std::array<double, 3>& lab = m_referenceValues;
        const auto reading = m_referenceSpectrum.empty()
                                 ? std::make_shared<TLABMeasurement>(lab[0], lab[1], lab[2], white, geometry,
                                                                     TCMS_IllumGetDefault(), observer)
                                 : std::make_shared<TLABMeasurement>(
                                     lab[0], lab[1], lab[2], white, geometry, TCMS_IllumGetDefault(), observer,
                                     int(m_referenceSpectrum.size()), m_referenceSpectrum.data());
        return Measure::Measurement(reading, std::string());
    }
    if (!printed) {
        std::array<double, 3> paper{};
        Measure::simulatedBlankReading(windowTitle().toStdString(), paper.data());
        printed = paper;
    }
    const std::array<double, 3>& lab = *printed;
    // The measurement interface takes a std::shared_ptr. The reference's
    // reflectance is of another colour than the sample read.
    const auto reading =
        std::make_shared<TLABMeasurement>(lab[0], lab[1], lab[2], white, geometry, TCMS_IllumGetDefault(), observer);
    return Measure::Measurement(reading, std::string());
}

void MeasureSampleDialog::simulateMeasurement()
{
    // The simulated instrument reports it like a pressed measure button; when
    // it does not listen (no connection) the measurement is taken directly.
    const Measure::Measurement simulated = simulatedMeasurement();
    if (simulated.empty())
        return;
    if (!Measure::Meter::instance()->takeSimulatedMeasurement(simulated, std::string()))
        takeReading(simulated, std::string());
}

void MeasureSampleDialog::dropMeterConnections()
{
    for (const auto& c : m_meterConnections)
        disconnect(c);
    m_meterConnections.clear();
}

void MeasureSampleDialog::done(int result)
{
    if (result == QDialog::Rejected)
        m_measurement = Measure::Measurement();
    Measure::Meter::instance()->setListenForMeasurement(false);
    dropMeterConnections();
    QDialog::done(result);
}
