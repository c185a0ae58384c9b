// The controls of one axis of a variation chart: which output channel it
// varies, the step and how many steps up and down, plus the small model the
// three axes and the settings editor share.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <QComboBox>
#include <QWidget>

#include <map>
#include <vector>

class DoubleSpinBox;
class InkRefinementModel;
class QGridLayout;
class QLabel;
struct VariationChartSettings;

class VariationChartSettingsModel
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<InkRefinementModel>&)> itemChanged;
    boost::signals2::signal<void(bool)> doubleStrikeChanged;

    boost::shared_ptr<InkRefinementModel> item() const { return m_item; }
    void setItem(const boost::shared_ptr<InkRefinementModel>& item);
    // Axes 1 to 3; -1 for an axis without channel or outside the range.
    int channel(int axis) const;
    void setChannel(int axis, int channel);
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical) { m_vertical = vertical; }
    bool allowsDoubleStrike() const { return m_allowDoubleStrike; }
    // Signals only a change.
    void setAllowDoubleStrike(bool allow);

private:
    boost::shared_ptr<InkRefinementModel> m_item;
    int m_channels[3] = {-1, -1, -1};
    bool m_vertical = false;
    bool m_allowDoubleStrike = false;
};

// The output channels an axis may vary: not the strategy's inks for
// multicolour, not the channels of the other two axes.
class ChannelSelectorPopup : public QComboBox
{
public:
    ChannelSelectorPopup(QWidget* parent, VariationChartSettingsModel* model, int axis);
    ~ChannelSelectorPopup() override;

    boost::signals2::signal<void(int)> channelSelected;

    int channel() const;
    void selectChannel(int channel);
    void populate(bool noneAllowed);
    void reset();

private:
    VariationChartSettingsModel* m_model;
    bool m_emitting = true;
    int m_axis;
    std::map<int, int> m_entries;
};

// Entry n stands for n steps.
class NumStepsPopup : public QComboBox
{
public:
    NumStepsPopup(QWidget* parent, VariationChartSettingsModel* model, int direction);

    void setNumSteps(int count);
    VariationChartSettingsModel* model() const { return m_model; }
    // 0 up, 1 down.
    int direction() const { return m_direction; }

private:
    VariationChartSettingsModel* m_model;
    int m_direction;
};

// How many steps fit between the start value and the ceiling (up) or zero
// (down), at most 10; count is the entries offered, one more than that.
struct VariationStepCounts
{
    int up = 11;
    int down = 11;
};
// channel < 0 offers 0 to 10 steps both ways.
VariationStepCounts variationStepCounts(int channel, int stepIndex, double startPercent, bool allowDoubleStrike);

class InkVariationControl : public QWidget
{
public:
    InkVariationControl(QWidget* editor, VariationChartSettingsModel* model, int axis);
    ~InkVariationControl() override;

    boost::signals2::signal<void(int)> channelChanged;
    boost::signals2::signal<void()> changed;

    void writeTo(VariationChartSettings& settings) const;
    void setSettings(const VariationChartSettings& settings, bool active);
    void updateStartAt();
    void updateStepCounts();
    void setRowsVisible(bool visible);
    void updateIcon();

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    void setNoneAllowed(bool allowed) { m_noneAllowed = allowed; }
    bool isNoneAllowed() const { return m_noneAllowed; }
    int axis() const { return m_axis; }
    ChannelSelectorPopup* selector() const { return m_selector; }
    DoubleSpinBox* startAtBox() const { return m_startAt; }
    QComboBox* stepBox() const { return m_step; }
    NumStepsPopup* upBox() const { return m_up; }
    NumStepsPopup* downBox() const { return m_down; }
    QLabel* iconLabel() const { return m_icon; }
    const std::vector<QWidget*>& stepRows() const { return m_stepRows; }

private:
    void onDoubleStrikeChanged(bool allow);

    ChannelSelectorPopup* m_selector;
    DoubleSpinBox* m_startAt;
    QComboBox* m_step;
    NumStepsPopup* m_up;
    NumStepsPopup* m_down;
    QGridLayout* m_grid;
    QLabel* m_icon;
    std::vector<QWidget*> m_stepRows;
    bool m_active = false;
    bool m_noneAllowed = true;
    int m_axis;
    VariationChartSettingsModel* m_model;
    std::vector<boost::signals2::scoped_connection> m_modelConnections;
};
