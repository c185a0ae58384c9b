// The check-measurements page: its layout, the view modes and pages, the
// values of a patch, remeasuring and repairing a patch, zoom and the
// context menu.
#include "WizardParts/CheckProfileMeasurementsPage.h"

#include "WizardParts/RemeasurePatchDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "View/ColorObjectItem.h"
#include "View/PatchDetailsWidget.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <memory>
#include <ostream>

// clang-format off
const std::array<double, 9> CheckProfileMeasurementsPage::zoomScaleSteps = {
    0.25, 0.3333, 0.5, 0.6667, 1.0, 1.5, 2.0, 3.0, 4.0};
// clang-format on

namespace {

constexpr int kDisplayType = 4;
const double kD50[3] = {0.9642, 1.0, 0.8249};

} // namespace

std::unique_ptr<TOneMeasurement> storedMeasurementOf(const Measure::Measurement& measurement)
{
    if (measurement.empty())
        return nullptr;
    if (!measurement.spectrum().empty())
        return std::make_unique<TOneMeasurement>(TOneMeasurement::FromSpectrum(measurement.spectrum()));
    const Measure::LabValue lab = measurement.lab();
    const double values[3] = {lab.l(), lab.a(), lab.b()};
    double xyz[3];
    TLabSpace(kD50).LabToXYZ(values, xyz);
    return std::make_unique<TOneMeasurement>(TOneMeasurement::FromXYZ(xyz));
}

std::vector<CheckProfileMeasurementsPage::InkRow>
CheckProfileMeasurementsPage::inkRowsOf(const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    std::vector<InkRow> rows;
    for (const auto& ink : inks)
        if (ink)
            rows.push_back({ink->shortName().substr(0, 1), ink->rgb()});
    if (rows.empty())
        logErrorStream() << "Error in CheckProfileMeasurementsPage: couldn't get abbreviations from ink set"
                         << std::endl;
    return rows;
}

CheckProfileMeasurementsPage::CheckProfileMeasurementsPage(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                           int mode, QWidget* parent)
    : CheckProfileMeasurementsPage(inkRowsOf(inks), mode, parent)
{}

CheckProfileMeasurementsPage::CheckProfileMeasurementsPage(const std::vector<InkRow>& inkRows, int mode,
                                                           QWidget* parent)
    : WizardWithHistoryPage(parent), m_inkRowCount(inkRows.size()), m_mode(mode)
{
    setTitle(translateToQString("CHECK MEASUREMENTS (TITLE)"));
    const bool pressMeasured = m_mode == PressMeasuredMode;

    m_viewCombo = newComboBox("VIEW COMBOBOX", this);
    // Each entry carries the view's layout type: 2 the chart pages, 1 the
    // profile's own patch order.
    m_viewCombo->addItem(translateToQString("LAYOUT"), 2);
    m_viewCombo->addItem(translateToQString("PROFILE"), 1);
    m_pageLabel = new QLabel(translateToQString("PAGE:"), this);
    m_pageSpinBox = newSpinBox("PAGE SPINBOX", this);
    m_pageSpinBox->setMinimum(1);

    m_view = new Measure::View(nullptr);
    m_view->setObjectName("CHECK MEASUREMENENTS PAGE - MEASURE VIEW");
    m_view->setGreyOutMode(0);
    m_view->setSelectionMode(2);
    m_view->setSelectionUnit(0);
    m_view->setMeasurementType(2, kDisplayType, "", "");
    m_view->setSelectOnDataChanged(false);

    m_measureAgainAction = new QAction(translateToQString("MEASURE AGAIN..."), this);
    m_repairAction = new QAction(translateToQString("REPAIR"), this);
    m_repairAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_repairAction->setShortcutContext(Qt::WindowShortcut);

    m_measureAgainButton = newPushButton(TranslatedText(std::string("MEASURE AGAIN...")), this);
    m_measureAgainButton->setAutoDefault(false);
    m_measureAgainButton->setEnabled(false);
    m_repairButton = new QPushButton(translateToQString("REPAIR") + " ("
                                         + m_repairAction->shortcut().toString(QKeySequence::NativeText) + ")",
                                     this);
    m_repairButton->setAutoDefault(false);
    m_repairButton->setObjectName("REPAIR SELECTED PATCH");
    m_repairButton->addAction(m_repairAction);
    m_repairButton->setEnabled(false);

    QToolButton* zoomInButton = newToolButton("ZOOM IN BUTTON", this);
    zoomInButton->setIcon(QIcon(":/ZoomIn.png"));
    QToolButton* zoomOutButton = newToolButton("ZOOM OUT BUTTON", this);
    zoomOutButton->setIcon(QIcon(":/ZoomOut.png"));
    QToolButton* zoomResetButton = newToolButton("ZOOM RESET BUTTON", this);
    zoomResetButton->setIcon(QIcon(":/ZoomToFit.png"));

    m_instructionLabel = new QLabel(this);
    m_instructionLabel->setWordWrap(true);

    auto* firstForm = new QFormLayout;
    if (pressMeasured)
        m_view->setMinimumSize(500, 300);
    else
        firstForm->addRow(translateToQString("VIEW:"), m_viewCombo);
    auto* secondForm = new QFormLayout;
    secondForm->addRow(m_pageLabel, m_pageSpinBox);
    auto* topRow = new QHBoxLayout;
    topRow->addLayout(firstForm);
    topRow->addStretch();
    topRow->addLayout(secondForm);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->addStretch();
    zoomRow->addWidget(zoomInButton);
    zoomRow->addWidget(zoomOutButton);
    zoomRow->addWidget(zoomResetButton);
    zoomRow->addStretch();

    QLabel* hint = newLabel(TranslatedText(std::string("MOVE THE POINTER OVER A PATCH TO DISPLAY ITS VALUES. CLICK A "
                                                       "PATCH TO SELECT IT. CLICK THE PATCH AGAIN TO RELEASE THE "
                                                       "SELECTION.")),
                            this);
    hint->setWordWrap(true);
    resetFontSize(hint);

    m_colorValues = newColorValueWidget("COLOR VALUES", this, int(inkRows.size()), ColorValueWidget::TitleOptions(), 2);
    m_colorValues->setAllSecondaryTexts("%");
    for (std::size_t i = 0; i < inkRows.size(); ++i) {
        QString abbreviation = QString::fromUtf8(localizedInkAbbreviation(inkRows[i].letter).c_str());
        if (abbreviation.size() == 1)
            abbreviation = abbreviation.toUpper();
        m_colorValues->setChannelText(int(i), abbreviation + ":");
        if (inkRows[i].rgb) {
            const std::array<double, 3>& rgb = *inkRows[i].rgb;
            const QColor colour(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999), 255);
            m_colorValues->setRowPixmap(int(i), makeSwatchPixmap(colour));
        }
    }
    m_patchLabel = newLabel(TranslatedText(std::string("CHECK MEASUREMENT COLOR PATCH")), this);
    m_patchLabel->clear();
    m_labValues = newLabValueWidget("CHECK MEASUREMENT LAB VALUES", this, ColorValueWidget::TitleOptions(), 2);

    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_contextMenu = new PopupMenu(this);

    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(6);
    buttonColumn->addWidget(m_measureAgainButton);
    buttonColumn->addWidget(m_repairButton);
    buttonColumn->addStretch();
    auto* valuesRow = new QHBoxLayout;
    valuesRow->setContentsMargins(0, 0, 0, 0);
    valuesRow->addStretch();
    valuesRow->addWidget(m_colorValues, 0, Qt::AlignVCenter);
    valuesRow->addWidget(m_patchLabel, 0, Qt::AlignVCenter);
    valuesRow->addWidget(m_labValues, 0, Qt::AlignVCenter);
    valuesRow->addLayout(buttonColumn);
    valuesRow->addStretch();
    QGroupBox* group = newGroupBox("CHECK MEASUREMENT VALUES GROUP", this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(hint);
    groupLayout->addLayout(valuesRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addWidget(m_view);
    layout->addLayout(zoomRow);
    layout->addWidget(group);
    layout->addStretch();
    layout->addWidget(m_instructionLabel);

    if (pressMeasured) {
        m_measureAgainButton->hide();
        m_viewCombo->hide();
    }

    sigfwd::connect(m_viewCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onViewChanged(index); });
    sigfwd::connect(m_pageSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
                    [this](int value) { onPageSelectionChanged(value); });
    m_sampleConnection =
        makeScopedConnection(m_view->sampleHovered.connect([this](unsigned int sample) { showSampleValues(sample); }));
    sigfwd::connect(m_measureAgainButton, &QPushButton::clicked, this, [this] { remeasureSelectedPatch(); });
    sigfwd::connect(m_repairButton, &QPushButton::clicked, this, [this] { repairSelectedPatch(); });
    sigfwd::connect(m_measureAgainAction, &QAction::triggered, this, [this] { remeasureSelectedPatch(); });
    sigfwd::connect(m_repairAction, &QAction::triggered, m_repairButton, [this] { m_repairButton->animateClick(); });
    sigfwd::connect(zoomInButton, &QToolButton::clicked, this, [this] { zoomIn(); });
    sigfwd::connect(zoomOutButton, &QToolButton::clicked, this, [this] { zoomOut(); });
    sigfwd::connect(zoomResetButton, &QToolButton::clicked, this, [this] { zoomToFit(); });
    sigfwd::connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint&) { showContextMenu(); });
}

CheckProfileMeasurementsPage::~CheckProfileMeasurementsPage()
{
    m_sampleConnection.reset();
    m_editor.reset();
}

void CheckProfileMeasurementsPage::setInstructionText(const QString& text)
{
    m_instructionOverride = text;
    updateInstructionText();
}

void CheckProfileMeasurementsPage::updateInstructionText()
{
    if (!m_instructionOverride.isEmpty()) {
        m_instructionLabel->setText(m_instructionOverride);
        return;
    }
    const QString next = wizardButtonName(wizard(), QWizard::NextButton);
    if (m_mode == PressMeasuredMode)
        m_instructionLabel->setText(translateToQString("TO PROCEED, CLICK %1.").arg(next));
    else
        m_instructionLabel->setText(translateToQString("TO MEASURE AGAIN, CLICK %1. TO PROCEED, CLICK %2.")
                                        .arg(wizardButtonName(wizard(), QWizard::BackButton), next));
}

void CheckProfileMeasurementsPage::showWholeChart()
{
    m_view->setPage(0);
    m_view->setLayoutType(1);
    m_view->setShowPatchBorders(false);
    m_pageLabel->hide();
    m_pageSpinBox->hide();
}

void CheckProfileMeasurementsPage::initializePage()
{
    updateInstructionText();
    const boost::shared_ptr<Measure::Model> model = measuredModel();
    m_view->setModel(model);
    const int pages = m_view->nrPages();
    {
        // Filling the selector is no page change of the user's.
        const QSignalBlocker blocker(m_pageSpinBox);
        m_pageSpinBox->setMaximum(std::max(1, pages));
        m_pageSpinBox->setValue(m_view->page() + 1);
    }
    m_pageSpinBox->setEnabled(pages >= 2);
    if (m_mode == PressMeasuredMode) {
        showWholeChart();
        if (layout())
            layout()->update();
    } else {
        onViewChanged(0);
    }
    m_view->selectSample(0, false, true);
    showSampleValues(0);
    m_editor.reset();
    if (model) {
        const boost::shared_ptr<TCgats> cgats = model->saveMeasurementsToCgats(-1, kDisplayType, false, "");
        if (cgats)
            m_editor = boost::make_shared<TProcEditor>(TCgats(*cgats), colorLibrary());
    }
}

bool CheckProfileMeasurementsPage::validatePage() { return true; }

void CheckProfileMeasurementsPage::onShown()
{
    const unsigned int sample = m_mode == PressMeasuredMode ? 1 : 0;
    m_view->selectSample(int(sample), false, true);
    showSampleValues(sample);
}

void CheckProfileMeasurementsPage::onViewChanged(int index)
{
    // Changing the layout or page clears the view's selection: the patch
    // stays marked in the other view.
    const int selected = m_view->selectedSample();
    if (m_viewCombo->itemData(index).toInt() == 1) {
        showWholeChart();
    } else {
        if (!prepareChartLayout()) {
            // Back to the profile's order; that runs this handler again.
            const int profileOrder = m_viewCombo->findData(1);
            if (profileOrder >= 0 && m_viewCombo->currentIndex() != profileOrder)
                m_viewCombo->setCurrentIndex(profileOrder);
            return;
        }
        int page = 0;
        if (const boost::shared_ptr<Measure::Model> model = m_view->model())
            model->position(unsigned(m_view->selectedSample()), 2, page);
        page = std::max(page, 0);
        m_view->setLayoutType(2);
        m_view->setShowPatchBorders(true);
        // The chart layout may have come with the switch: page it anew.
        const int pages = m_view->nrPages();
        {
            const QSignalBlocker blocker(m_pageSpinBox);
            m_pageSpinBox->setMaximum(std::max(1, pages));
        }
        m_pageSpinBox->setEnabled(pages >= 2);
        m_pageLabel->show();
        m_pageSpinBox->show();
        onPageSelectionChanged(page + 1);
        const QSignalBlocker blocker(m_pageSpinBox);
        m_pageSpinBox->setValue(page + 1);
    }
    if (selected >= 0)
        m_view->selectSample(selected, false, true);
    if (layout())
        layout()->update();
}

void CheckProfileMeasurementsPage::onPageSelectionChanged(int page)
{
    const int current = m_view->page();
    if (m_view->setPage(page - 1) != 0) {
        logErrorStream() << "Error creating LayoutTester::onPageSelectionChanged - page change failed" << std::endl;
        const QSignalBlocker blocker(m_pageSpinBox);
        m_pageSpinBox->setValue(current + 1);
    }
}

void CheckProfileMeasurementsPage::showSampleValues(unsigned int index)
{
    const boost::shared_ptr<Measure::Model> model = measuredModel();
    Measure::Sample* found = model ? model->sample(index) : nullptr;
    const std::vector<double> device = found ? found->device() : std::vector<double>();
    const Measure::Measurement measurement =
        found ? *found->measurement(m_view->measurementType()) : Measure::Measurement();
    const bool hasDevice = !device.empty();
    updateCorrectionControls(hasDevice);
    QPixmap swatch(64, 64);
    if (!hasDevice && m_keepValuesWithoutDevice)
        return;
    if (!hasDevice) {
        m_colorValues->setValues(nullptr, "-");
        m_labValues->setValues(nullptr, "-");
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        painter.setPen(QColor(Qt::gray));
        painter.drawRect(QRect(QPoint(1, 1), QPoint(61, 61)));
        painter.end();
        m_patchLabel->setPixmap(swatch);
        return;
    }
    // One value per row: a chart with fewer channels than inks shows 0.
    std::vector<double> rows = device;
    rows.resize(std::max(rows.size(), m_inkRowCount), 0.0);
    m_colorValues->setValues(rows.data(), "-");
    if (measurement.empty()) {
        swatch.fill(Qt::transparent);
        m_labValues->setValues(nullptr, "-");
    } else {
        const Measure::LabValue lab = measurement.lab();
        swatch.fill(labDisplayColor({lab.l(), lab.a(), lab.b()}));
        const double values[3] = {lab.l(), lab.a(), lab.b()};
        double lhc[3];
        TLabSpace::LabToLHC(values, lhc);
        const double rowValues[5] = {lab.l(), lab.a(), lab.b(), lhc[2], lhc[1] * 360.0 / 6.283185307179586};
        m_labValues->setValues(rowValues, "-");
    }
    m_patchLabel->setPixmap(swatch);
}

void CheckProfileMeasurementsPage::updateCorrectionControls(bool shownHasDevice)
{
    const bool correctable = shownHasDevice && canCorrectPatches();
    m_measureAgainButton->setEnabled(correctable);
    m_repairButton->setEnabled(correctable);
    m_repairAction->setEnabled(correctable);
}

void CheckProfileMeasurementsPage::showValuesOfSelectedPatch()
{
    m_keepValuesWithoutDevice = true;
    m_sampleConnection =
        makeScopedConnection(m_view->sampleSelected.connect([this](unsigned int sample) { showSampleValues(sample); }));
}

void CheckProfileMeasurementsPage::warn(const char* key)
{
    QMessageBox::warning(this, translateToQString("CHROMAPLAN"), translateToQString(key), QMessageBox::Ok);
}

bool CheckProfileMeasurementsPage::selectedPatch(unsigned int& sample)
{
    sample = unsigned(m_view->selectedSample());
    if (sample == Measure::Sample::sInvalidNr) {
        warn("PLEASE SELECT A PATCH.");
        return false;
    }
    return true;
}

void CheckProfileMeasurementsPage::remeasureSelectedPatch()
{
    unsigned int sample = 0;
    if (!selectedPatch(sample))
        return;
    if (!m_editor) {
        warn("COULD NOT REMEASURE SELECTED PATCH");
        return;
    }
    const boost::shared_ptr<TOneMeasurement> reference =
        m_editor->IsSpectral() ? m_editor->GetSample(sample) : boost::shared_ptr<TOneMeasurement>();
    const int condition = int(Measure::Meter::instance()->getMeasurementCondition());
    RemeasurePatchDialog dialog(wizard(), measuredModel(), chartName(), sample, reference, condition);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.measure() && dialog.result() == QDialog::Accepted) {
        const std::unique_ptr<TOneMeasurement> taken = storedMeasurementOf(dialog.measurement());
        replaceSampleMeasurement(sample, taken.get());
    }
}

void CheckProfileMeasurementsPage::repairSelectedPatch()
{
    unsigned int sample = 0;
    if (!selectedPatch(sample))
        return;
    if (!m_editor) {
        warn("COULD NOT REPAIR SELECTED MEASUREMENT");
        return;
    }
    const boost::shared_ptr<Measure::Model> model = measuredModel();
    Measure::Sample* patch = model ? model->sample(sample) : nullptr;
    std::vector<double> weights, used;
    const std::unique_ptr<TOneMeasurement> repaired(
        patch ? m_editor->InterpolateBadMeasurement(patch->deviceCoordinatesCMSEncoded(), weights, used) : nullptr);
    if (!repaired) {
        warn("COULD NOT REPAIR SELECTED MEASUREMENT");
        return;
    }
    replaceSampleMeasurement(sample, repaired.get());
}

void CheckProfileMeasurementsPage::replaceSampleMeasurement(unsigned int sample, const TOneMeasurement* measurement)
{
    if (!measurement)
        return;
    if (m_editor)
        m_editor->SetSample(sample, measurement->Clone());
    if (const boost::shared_ptr<Measure::Model> model = measuredModel())
        model->addMeasurement(sample, kDisplayType, Measure::Measurement(*measurement, std::string()), true, "");
    showSampleValues(sample);
}

void CheckProfileMeasurementsPage::zoomIn()
{
    const double current = m_view->scaling();
    for (double step : zoomScaleSteps)
        if (step > current) {
            m_view->setScaling(step);
            return;
        }
}

void CheckProfileMeasurementsPage::zoomOut()
{
    const double current = m_view->scaling();
    for (auto it = zoomScaleSteps.rbegin(); it != zoomScaleSteps.rend(); ++it)
        if (*it < current) {
            m_view->setScaling(*it);
            return;
        }
}

void CheckProfileMeasurementsPage::zoomToFit() { m_view->setScalingMode(1); }

void CheckProfileMeasurementsPage::showContextMenu()
{
    // Adding an action that is there already moves it: each shows once.
    m_contextMenu->removeAction(m_measureAgainAction);
    m_contextMenu->removeAction(m_repairAction);
    m_contextMenu->addAction(m_measureAgainAction);
    m_contextMenu->addAction(m_repairAction);
    m_contextMenu->exec(QCursor::pos());
}
