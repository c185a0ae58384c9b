#include "DigitalPresses/InkVariationControl.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "Models/VariationChartSettings.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <set>

namespace {

QString axisName(const char* format, int axis) { return QString::fromLatin1(format).arg(axis); }

} // namespace

void VariationChartSettingsModel::setItem(const boost::shared_ptr<InkRefinementModel>& item)
{
    m_item = item;
    itemChanged(item);
}

int VariationChartSettingsModel::channel(int axis) const { return axis >= 1 && axis <= 3 ? m_channels[axis - 1] : -1; }

void VariationChartSettingsModel::setChannel(int axis, int channel)
{
    if (axis >= 1 && axis <= 3)
        m_channels[axis - 1] = channel;
}

void VariationChartSettingsModel::setAllowDoubleStrike(bool allow)
{
    if (allow == m_allowDoubleStrike)
        return;
    m_allowDoubleStrike = allow;
    doubleStrikeChanged(allow);
}

ChannelSelectorPopup::ChannelSelectorPopup(QWidget* parent, VariationChartSettingsModel* model, int axis)
    : QComboBox(parent), m_model(model), m_axis(axis)
{
    addItem(translateToQString("<NONE>"));
    sigfwd::connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_emitting)
            channelSelected(channel());
    });
}

ChannelSelectorPopup::~ChannelSelectorPopup() = default;

int ChannelSelectorPopup::channel() const
{
    const auto found = m_entries.find(currentIndex());
    return found == m_entries.end() ? -1 : found->second;
}

void ChannelSelectorPopup::selectChannel(int channel)
{
    for (const auto& [index, value] : m_entries)
        if (value == channel) {
            setCurrentIndex(index);
            return;
        }
}

void ChannelSelectorPopup::populate(bool noneAllowed)
{
    m_emitting = false;
    const int remembered = channel();
    std::set<int> taken;
    for (int axis = 1; axis <= 3; ++axis)
        if (axis != m_axis && m_model && m_model->channel(axis) >= 0)
            taken.insert(m_model->channel(axis));
    clear();
    m_entries.clear();
    if (noneAllowed)
        addItem(translateToQString("<NONE>"));
    const auto item = m_model ? m_model->item() : nullptr;
    const auto strategy = item ? boost::dynamic_pointer_cast<StrategyModel>(item->strategy()) : nullptr;
    if (strategy) {
        const auto forMC = strategy->inksForMC();
        const auto outputs = strategy->outputInks();
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (forMC.count(outputs[i]) || taken.count(int(i)))
                continue;
            m_entries[count()] = int(i);
            addItem(outputs[i] ? QString::fromUtf8(outputs[i]->name().c_str()) : QString());
        }
    }
    // A channel no longer offered leaves the first entry current.
    setCurrentIndex(count() > 0 ? 0 : -1);
    selectChannel(remembered);
    if (channel() != remembered)
        channelSelected(channel());
    m_emitting = true;
}

void ChannelSelectorPopup::reset()
{
    m_emitting = false;
    const int remembered = channel();
    clear();
    m_entries.clear();
    addItem(translateToQString("<NONE>"));
    if (remembered != -1)
        channelSelected(-1);
    m_emitting = true;
}

NumStepsPopup::NumStepsPopup(QWidget* parent, VariationChartSettingsModel* model, int direction)
    : QComboBox(parent), m_model(model), m_direction(direction)
{}

void NumStepsPopup::setNumSteps(int count)
{
    const int remembered = currentIndex();
    clear();
    for (int n = 0; n < count; ++n)
        addItem(n == 1 ? translateToQString("1 STEP")
                       : translateToQString("%i STEPS").replace(QStringLiteral("%i"), QString::number(n)));
    if (count > 0)
        setCurrentIndex(std::min(std::max(remembered, 0), count - 1));
}

VariationStepCounts variationStepCounts(int channel, int stepIndex, double startPercent, bool allowDoubleStrike)
{
    VariationStepCounts counts;
    if (channel < 0)
        return counts;
    const double step = (stepIndex + 1) * 0.5;
    const double ceiling = allowDoubleStrike ? 200.0 : 100.0;
    const double epsilon = 1e-7;
    const int up = int((ceiling - startPercent + step - epsilon) / step);
    const int down = int((startPercent + step - epsilon) / step);
    counts.up = std::min(up, 10) + 1;
    counts.down = std::min(down, 10) + 1;
    return counts;
}

InkVariationControl::InkVariationControl(QWidget* editor, VariationChartSettingsModel* model, int axis)
    : QWidget(editor), m_axis(axis), m_model(model)
{
    auto* inkLabel =
        new QLabel(translateToQString("INK %i:").replace(QStringLiteral("%i"), QString::number(axis)), this);
    m_selector = new ChannelSelectorPopup(this, model, axis);
    m_selector->setObjectName(axisName("INK %1, INK COMBOBOX", axis));
    auto* startLabel = new QLabel(translateToQString("START AT:"), this);
    m_startAt = newDoubleSpinBox(axisName("INK %1, START AT SPINBOX", axis), this);
    m_startAt->setRange(0.0, model && model->allowsDoubleStrike() ? 200.0 : 100.0);
    m_startAt->setSingleStep(0.5);
    m_startAt->setDecimals(1);
    m_startAt->setAccelerated(true);
    startLabel->hide();
    m_startAt->hide();
    auto* stepLabel = new QLabel(translateToQString("STEP:"), this);
    m_step = newComboBox(axisName("INK %1, STEP COMBOBOX", axis), this);
    for (int i = 1; i <= 10; ++i)
        m_step->addItem(QString::fromStdString(formatDoubleStd(i * 0.5, 1, 0)) + QStringLiteral(" %"));
    auto* upLabel = new QLabel(translateToQString("UP:"), this);
    m_up = new NumStepsPopup(this, model, 0);
    m_up->setObjectName(axisName("INK %1, UP COMBOBOX", axis));
    auto* downLabel = new QLabel(translateToQString("DOWN:"), this);
    m_down = new NumStepsPopup(this, model, 1);
    m_down->setObjectName(axisName("INK %1, DOWN COMBOBOX", axis));
    m_icon = new QLabel(this);
    const char* icon = axis == 1   ? ":/Ink1VariationIcon.png"
                       : axis == 2 ? ":/Ink2VariationIcon.png"
                                   : ":/Ink3VariationHorizontalIcon.png";
    m_icon->setPixmap(QPixmap(QString::fromLatin1(icon)));
    auto* iconBox = new QHBoxLayout;
    iconBox->setContentsMargins(16, 0, 16, 0);
    iconBox->addWidget(m_icon);

    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(0);
    m_grid->setContentsMargins(6, 6, 8, 8);
    m_grid->addWidget(inkLabel, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(m_selector, 0, 3, 1, 2, Qt::AlignVCenter);
    m_grid->addLayout(iconBox, 1, 4, 3, 2, Qt::AlignVCenter);
    m_grid->addWidget(stepLabel, 1, 1, Qt::AlignRight);
    m_grid->addWidget(m_step, 1, 3);
    m_grid->addWidget(upLabel, 2, 1, Qt::AlignRight);
    m_grid->addWidget(m_up, 2, 3);
    m_grid->addWidget(downLabel, 3, 1, Qt::AlignRight);
    m_grid->addWidget(m_down, 3, 3);
    m_grid->setColumnMinimumWidth(1, 75);
    m_grid->setColumnMinimumWidth(2, 6);
    m_grid->setColumnMinimumWidth(3, 75);
    m_grid->setColumnMinimumWidth(5, 20);
    m_grid->setColumnStretch(4, 1);
    m_stepRows = {stepLabel, m_step, upLabel, m_up, downLabel, m_down, m_icon};
    setRowsVisible(false);
    for (QLabel* label : {inkLabel, startLabel, stepLabel, upLabel, downLabel})
        applyDefaultFontSize(label);

    if (model) {
        m_modelConnections.emplace_back(
            model->doubleStrikeChanged.connect([this](bool allow) { onDoubleStrikeChanged(allow); }));
        m_modelConnections.emplace_back(model->itemChanged.connect([this](const auto&) {
            updateStartAt();
            updateStepCounts();
        }));
    }
    sigfwd::connect(m_startAt, &QDoubleSpinBox::valueChanged, this, [this](double) {
        updateStepCounts();
        changed();
    });
    m_selector->channelSelected.connect([this](int channel) {
        if (m_model && m_axis >= 1 && m_axis <= 3)
            m_model->setChannel(m_axis, channel);
        updateStartAt();
        changed();
        channelChanged(channel);
    });
    sigfwd::connect(m_step, &QComboBox::currentIndexChanged, this, [this](int) {
        updateStepCounts();
        changed();
    });
    sigfwd::connect(m_up, &QComboBox::currentIndexChanged, this, [this](int) { changed(); });
    sigfwd::connect(m_down, &QComboBox::currentIndexChanged, this, [this](int) { changed(); });
    updateStepCounts();
}

InkVariationControl::~InkVariationControl() { m_modelConnections.clear(); }

void InkVariationControl::onDoubleStrikeChanged(bool allow)
{
    m_startAt->setRange(0.0, allow ? 200.0 : 100.0);
    updateStartAt();
    updateStepCounts();
}

void InkVariationControl::writeTo(VariationChartSettings& settings) const
{
    InkVariationSettings& axis = settings.axis(m_axis);
    axis.ChannelIndex = m_selector->channel();
    axis.StartAtPercent = m_startAt->value();
    axis.StepPercent = m_step->currentIndex() * 0.5 + 0.5;
    axis.NumStepsUp = m_up->currentIndex();
    axis.NumStepsDown = m_down->currentIndex();
}

void InkVariationControl::setSettings(const VariationChartSettings& settings, bool active)
{
    m_active = active;
    if (active) {
        m_selector->setEnabled(true);
        if (m_selector->isEnabled()) {
            m_selector->populate(m_noneAllowed);
            updateStartAt();
            updateStepCounts();
        }
    }
    setRowsVisible(active);
    const InkVariationSettings& axis = settings.axis(m_axis);
    const int channel = axis.ChannelIndex < 0 && active ? 0 : axis.ChannelIndex;
    m_selector->selectChannel(channel);
    updateStartAt();
    updateStepCounts();
    const auto apply = [](QComboBox* box, int index) {
        index = std::min(index, box->count() - 1);
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    apply(m_step, int((axis.StepPercent - 0.5) * 2.0));
    apply(m_up, axis.NumStepsUp);
    apply(m_down, axis.NumStepsDown);
}

void InkVariationControl::updateStartAt()
{
    const int channel = m_selector->channel();
    const auto item = m_model ? m_model->item() : nullptr;
    const auto solid = item ? item->solidModel() : nullptr;
    if (channel < 0 || !solid)
        return;
    const auto& values = solid->values(2).values;
    if (std::size_t(channel) < values.size())
        m_startAt->setValue(values[std::size_t(channel)] * 100.0);
}

void InkVariationControl::updateStepCounts()
{
    const VariationStepCounts counts = variationStepCounts(
        m_selector->channel(), m_step->currentIndex(), m_startAt->value(), m_model && m_model->allowsDoubleStrike());
    m_up->setNumSteps(counts.up);
    m_down->setNumSteps(counts.down);
}

void InkVariationControl::setRowsVisible(bool visible)
{
    m_grid->setVerticalSpacing(visible ? 6 : 0);
    for (QWidget* widget : m_stepRows)
        widget->setVisible(visible);
}

void InkVariationControl::updateIcon()
{
    if (m_axis != 3)
        return;
    const bool vertical = m_model && m_model->isVertical();
    m_icon->setPixmap(QPixmap(vertical ? QStringLiteral(":/Ink3VariationVerticalIcon.png")
                                       : QStringLiteral(":/Ink3VariationHorizontalIcon.png")));
}
