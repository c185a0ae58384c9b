#include "DigitalPresses/VariationChartSettingsEditor.h"

#include "DigitalPresses/InkVariationControl.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/Labels.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"
#include "WizardParts/InksRefinementWizardModel.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A sunken horizontal line (0x34), raised (0x35) for any other kind.
QFrame* newSeparatorFrame(QWidget* parent, int kind)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(kind == 1 ? 0x34 : 0x35);
    return frame;
}

QGridLayout* settingsGrid()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 6, 8, 8);
    grid->setColumnMinimumWidth(0, 75);
    grid->setColumnMinimumWidth(1, 6);
    grid->setColumnMinimumWidth(2, 75);
    grid->setColumnStretch(3, 1);
    return grid;
}

int roomFor(double percent) { return int((percent + 1.9999999) * 0.5); }

} // namespace

InkVariationSettings defaultInkVariationSettings(int, int channel, double v)
{
    InkVariationSettings axis;
    axis.ChannelIndex = channel;
    axis.StartAtPercent = v;
    axis.StepPercent = 2.0;
    axis.NumStepsDown = v == 100.0 ? 0 : std::min(roomFor(v), 2);
    axis.NumStepsUp = v == 0.0 ? 0 : std::min(roomFor(100.0 - v), 2);
    if (axis.NumStepsDown < 2)
        axis.NumStepsUp = std::min(roomFor(100.0 - v), 4 - axis.NumStepsDown);
    if (axis.NumStepsUp < 2)
        axis.NumStepsDown = std::min(roomFor(v), 4 - axis.NumStepsUp);
    return axis;
}

VariationChartSettingsEditor::VariationChartSettingsEditor(QWidget* parent)
    : QWidget(parent), m_model(boost::make_shared<VariationChartSettingsModel>())
{
    m_swatch = new QWidget(this);
    m_swatch->setFixedSize(90, 90);
    m_values = new WidgetHolder<ColorValueWidget>(this);
    m_warning = new WarningWidget(this);
    m_warning->setContentsMargins(4, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(32);
    top->addWidget(m_swatch, 0, Qt::AlignTop);
    top->addWidget(m_values, 0, Qt::AlignTop);

    auto* patchGrid = settingsGrid();
    auto* patchLabel = new ElidingLabel(this);
    patchLabel->setText(translateToQString("PATCH SIZE:"));
    applyDefaultFontSize(patchLabel);
    m_patchSize = new QComboBox(this);
    m_patchSize->setObjectName(QStringLiteral("PATCH SIZE COMBOBOX"));
    for (const char* size : {"SMALL", "MEDIUM", "LARGE"})
        m_patchSize->addItem(translateToQString(size));
    m_doubleStrike = newCheckBox(TranslatedText(std::string("ALLOW VALUES OVER 100%")), this);
    patchGrid->addWidget(patchLabel, 0, 0, Qt::AlignRight);
    patchGrid->addWidget(m_patchSize, 0, 2);
    patchGrid->addWidget(m_doubleStrike, 1, 2);

    for (int n = 1; n <= 3; ++n) {
        m_axes[n - 1] = new InkVariationControl(this, m_model.get(), n);
        m_axes[n - 1]->setNoneAllowed(n != 1);
    }

    m_alignmentRow = new QWidget(this);
    auto* alignGrid = settingsGrid();
    alignGrid->setSpacing(0);
    m_alignmentRow->setLayout(alignGrid);
    auto* alignLabel = new QLabel(translateToQString("ALIGN:"), m_alignmentRow);
    applyDefaultFontSize(alignLabel);
    m_alignment = newComboBox(QStringLiteral("ALIGN GRIDS POPUP"), m_alignmentRow);
    m_alignment->addItem(translateToQString("HORIZONTALLY"));
    m_alignment->addItem(translateToQString("VERTICALLY"));
    alignGrid->addWidget(alignLabel, 0, 0, Qt::AlignRight);
    alignGrid->addWidget(m_alignment, 0, 2);
    m_alignmentRow->hide();
    m_bottomSeparator = newSeparatorFrame(this, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(18);
    layout->addLayout(top);
    layout->addWidget(m_warning);
    layout->addSpacing(4);
    layout->addWidget(newSeparatorFrame(this, 1));
    layout->addLayout(patchGrid);
    for (InkVariationControl* axis : m_axes) {
        layout->addWidget(newSeparatorFrame(this, 1));
        layout->addWidget(axis);
    }
    layout->addWidget(m_alignmentRow);
    layout->addWidget(m_bottomSeparator);
    layout->addStretch();

    for (InkVariationControl* axis : m_axes) {
        axis->setActive(true);
        axis->selector()->setEnabled(true);
        refresh(axis);
        axis->setRowsVisible(true);
    }
    const QSize hint = layout->sizeHint();
    setMinimumHeight(hint.height() + 8);
    setMinimumWidth(hint.width() + 4);

    m_axes[0]->channelChanged.connect([this](int c) { onInk1ChannelChanged(c); });
    m_axes[1]->channelChanged.connect([this](int c) { onInk2ChannelChanged(c); });
    m_axes[2]->channelChanged.connect([this](int c) { onInk3ChannelChanged(c); });
    for (InkVariationControl* axis : m_axes)
        axis->changed.connect([this] { onInkSettingsChanged(); });
    sigfwd::connect(m_patchSize, &QComboBox::currentIndexChanged, this, [this](int) { onPatchSizeChanged(); });
    sigfwd::connect(m_doubleStrike, &QCheckBox::stateChanged, this, [this](int) { onDoubleStrikeToggled(); });
    sigfwd::connect(m_alignment, &QComboBox::currentIndexChanged, this, [this](int) { onGridAlignmentChanged(); });
}

VariationChartSettingsEditor::~VariationChartSettingsEditor()
{
    // The axes hold raw pointers to the model: they go before it.
    for (InkVariationControl*& axis : m_axes) {
        delete axis;
        axis = nullptr;
    }
}

ColorValueWidget* VariationChartSettingsEditor::valuesWidget() const { return m_values->widget(); }

InkVariationControl* VariationChartSettingsEditor::axis(int n) const
{
    return n >= 1 && n <= 3 ? m_axes[n - 1] : nullptr;
}

boost::shared_ptr<InkRefinementModel> VariationChartSettingsEditor::item() const { return m_model->item(); }

void VariationChartSettingsEditor::refresh(InkVariationControl* axis)
{
    if (axis->selector()->isEnabled())
        axis->selector()->populate(axis->isNoneAllowed());
    axis->updateStartAt();
    axis->updateStepCounts();
}

void VariationChartSettingsEditor::notifyChanged()
{
    if (m_notify)
        changed();
}

int VariationChartSettingsEditor::numInks() const
{
    return m_axes[2]->isActive() ? 3 : m_axes[1]->isActive() ? 2 : m_axes[0]->isActive() ? 1 : 0;
}

int VariationChartSettingsEditor::patchSize() const
{
    const int index = m_patchSize->currentIndex();
    return index == 0 ? 0 : index == 2 ? 2 : 1;
}

void VariationChartSettingsEditor::setPatchSize(int size)
{
    if (size >= 0 && size <= 2)
        m_patchSize->setCurrentIndex(size);
}

int VariationChartSettingsEditor::gridAlignment() const { return m_alignment->currentIndex() == 1 ? 1 : 0; }

void VariationChartSettingsEditor::setGridAlignment(int alignment)
{
    if (alignment == 0 || alignment == 1)
        m_alignment->setCurrentIndex(alignment);
}

VariationChartSettings VariationChartSettingsEditor::settings() const
{
    VariationChartSettings settings;
    settings.NumInks = numInks();
    settings.GridAlignment = gridAlignment();
    settings.PatchSize = patchSize();
    settings.AllowDoubleStrike = m_model->allowsDoubleStrike();
    for (InkVariationControl* axis : m_axes)
        axis->writeTo(settings);
    return settings;
}

void VariationChartSettingsEditor::setSettings(const VariationChartSettings& settings)
{
    for (InkVariationControl* axis : m_axes) {
        axis->setActive(false);
        axis->setRowsVisible(false);
        axis->selector()->setEnabled(false);
        axis->selector()->reset();
    }
    m_doubleStrike->setChecked(settings.AllowDoubleStrike);
    m_model->setAllowDoubleStrike(settings.AllowDoubleStrike);
    setGridAlignment(settings.GridAlignment);
    setPatchSize(settings.PatchSize);
    for (int k = 1; k <= 3; ++k)
        m_axes[k - 1]->setSettings(settings, settings.NumInks > k - 1);
}

void VariationChartSettingsEditor::onPatchSizeChanged() { notifyChanged(); }

void VariationChartSettingsEditor::onInkSettingsChanged() { notifyChanged(); }

void VariationChartSettingsEditor::onDoubleStrikeToggled()
{
    m_model->setAllowDoubleStrike(m_doubleStrike->isChecked());
    notifyChanged();
}

void VariationChartSettingsEditor::onInk1ChannelChanged(int channel)
{
    InkVariationControl* second = m_axes[1];
    second->selector()->setEnabled(channel >= 0);
    if (channel < 0)
        second->selector()->reset();
    else
        refresh(second);
    refresh(m_axes[1]);
    refresh(m_axes[2]);
    notifyChanged();
}

void VariationChartSettingsEditor::onInk2ChannelChanged(int channel)
{
    InkVariationControl* second = m_axes[1];
    InkVariationControl* third = m_axes[2];
    second->setActive(channel >= 0);
    if (channel >= 0) {
        second->selector()->setEnabled(true);
        refresh(second);
    }
    second->setRowsVisible(channel >= 0);
    third->selector()->setEnabled(channel >= 0);
    if (channel < 0)
        third->selector()->reset();
    else
        refresh(third);
    refresh(m_axes[0]);
    refresh(third);
    notifyChanged();
}

void VariationChartSettingsEditor::onInk3ChannelChanged(int channel)
{
    InkVariationControl* second = m_axes[1];
    InkVariationControl* third = m_axes[2];
    second->setNoneAllowed(channel < 0);
    third->setActive(channel >= 0);
    if (channel >= 0) {
        third->selector()->setEnabled(true);
        refresh(third);
    }
    third->setRowsVisible(channel >= 0);
    m_alignmentRow->setVisible(channel >= 0);
    m_bottomSeparator->setVisible(channel < 0);
    refresh(m_axes[0]);
    refresh(second);
    notifyChanged();
}

void VariationChartSettingsEditor::onGridAlignmentChanged()
{
    m_model->setVertical(m_alignment->currentIndex() == 1);
    m_axes[2]->updateIcon();
    notifyChanged();
}

void VariationChartSettingsEditor::setItem(const boost::shared_ptr<InkRefinementModel>& item)
{
    m_notify = false;
    const auto strategy = item ? boost::dynamic_pointer_cast<StrategyModel>(item->strategy()) : nullptr;
    const auto solid = item ? item->solidModel() : nullptr;
    if (!item || !strategy || !solid) {
        m_values->setWidget(nullptr);
    } else {
        const auto forMC = strategy->inksForMC();
        const auto outputs = strategy->outputInks();
        const auto abbreviations = strategy->outputInkAbbreviations();
        const std::vector<double> previous = solid->values(1).values;

        auto* values = newColorValueWidget(QStringLiteral("CURRENT COLOR VALUES"), nullptr, int(abbreviations.size()),
                                           ColorValueWidget::TitleOptions{}, 2);
        values->setAllSecondaryTexts(QStringLiteral("%"));
        std::vector<double> shown(abbreviations.size(), 0.0);
        for (std::size_t i = 0; i < abbreviations.size(); ++i) {
            QString label = QString::fromStdString(localizedInkAbbreviation(abbreviations[i]));
            if (label.size() == 1)
                label = label.toUpper();
            values->setChannelText(int(i), label + QLatin1Char(':'));
            const bool excluded = i < outputs.size() && forMC.count(outputs[i]) > 0;
            values->setLabelActive(int(i), !excluded);
            values->setRowVisible(int(i), !excluded);
            shown[i] = i < previous.size() ? previous[i] * 100.0 : 0.0;
        }
        values->setValues(shown.data(), nullptr);
        m_values->setWidget(values);

        if (const auto ink = item->ink()) {
            const auto rgb = ink->rgb();
            setWidgetBackgroundColor(m_swatch, QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255)));
        }

        InksRefinementWizardModel* wizardModel = item->wizardModel();
        const auto device = wizardModel ? wizardModel->printDeviceInfo() : nullptr;
        const bool pressDoubleStrike = device && device->supportsDoubleStrike();
        const bool overFull = solid->hasChannelsOverLimit(1, false);
        m_doubleStrike->setVisible(pressDoubleStrike);
        m_doubleStrike->setChecked(pressDoubleStrike && overFull);
        if (solid->usesMulticolourInk(1))
            m_warning->setWarning(translateToQString("VALUES DO NOT MATCH INK SET"));
        else if (!pressDoubleStrike && overFull)
            m_warning->setWarning(translateToQString("VALUES OVER 100% USED"));
        else
            m_warning->setWarning(QString());

        m_model->setAllowDoubleStrike(m_doubleStrike->isChecked());
        m_model->setItem(item);

        VariationChartSettings defaults;
        std::vector<int> candidates, full;
        for (std::size_t p = 0; p < previous.size(); ++p) {
            if (p < outputs.size() && forMC.count(outputs[p]))
                continue;
            if (previous[p] > 0.0 && previous[p] < 1.0)
                candidates.push_back(int(p));
            else if (previous[p] == 1.0)
                full.push_back(int(p));
        }
        if (candidates.empty())
            candidates.push_back(full.empty() ? 0 : full.front());
        defaults.NumInks = int(candidates.size());
        defaults.AllowDoubleStrike = m_doubleStrike->isChecked();
        for (std::size_t k = 0; k < candidates.size() && k < 3; ++k) {
            const int channel = candidates[k];
            const double v = std::size_t(channel) < previous.size() ? previous[std::size_t(channel)] * 100.0 : 0.0;
            defaults.axis(int(k) + 1) = defaultInkVariationSettings(int(k) + 1, channel, v);
        }
        setSettings(defaults);
    }
    m_notify = true;
    changed();
}
