// The panel in which the user sets up the variation chart of one spot
// conversion: patch size, double strike, up to three varied channels with
// their steps and, for three, the alignment of the grids. It shows the
// conversion's values and colour and proposes default axes for it.
#pragma once

#include "Widgets/WidgetHolder.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <QWidget>

class ColorValueWidget;
class InkRefinementModel;
class InkVariationControl;
class QCheckBox;
class QComboBox;
class QFrame;
class VariationChartSettingsModel;
class WarningWidget;
struct InkVariationSettings;
struct VariationChartSettings;

// An axis around v percent with 2 % steps, four in all where there is room.
InkVariationSettings defaultInkVariationSettings(int axis, int channel, double startPercent);

class VariationChartSettingsEditor : public QWidget
{
public:
    explicit VariationChartSettingsEditor(QWidget* parent);
    ~VariationChartSettingsEditor() override;

    boost::signals2::signal<void()> changed;

    void setItem(const boost::shared_ptr<InkRefinementModel>& item);
    boost::shared_ptr<InkRefinementModel> item() const;
    VariationChartSettings settings() const;
    void setSettings(const VariationChartSettings& settings);

    int numInks() const;
    int patchSize() const;
    void setPatchSize(int size);
    int gridAlignment() const;
    void setGridAlignment(int alignment);

    void onPatchSizeChanged();
    void onInkSettingsChanged();
    void onDoubleStrikeToggled();
    void onInk1ChannelChanged(int channel);
    void onInk2ChannelChanged(int channel);
    void onInk3ChannelChanged(int channel);
    void onGridAlignmentChanged();

    InkVariationControl* axis(int n) const;
    QCheckBox* doubleStrikeBox() const { return m_doubleStrike; }
    QComboBox* patchSizeBox() const { return m_patchSize; }
    QComboBox* alignmentBox() const { return m_alignment; }
    QWidget* alignmentRow() const { return m_alignmentRow; }
    QFrame* bottomSeparator() const { return m_bottomSeparator; }
    WarningWidget* warning() const { return m_warning; }
    QWidget* swatch() const { return m_swatch; }
    ColorValueWidget* valuesWidget() const;
    boost::shared_ptr<VariationChartSettingsModel> model() const { return m_model; }

private:
    void refresh(InkVariationControl* axis);
    void notifyChanged();

    boost::shared_ptr<VariationChartSettingsModel> m_model;
    bool m_notify = false;
    QWidget* m_swatch;
    WidgetHolder<ColorValueWidget>* m_values;
    WarningWidget* m_warning;
    QComboBox* m_patchSize;
    QCheckBox* m_doubleStrike;
    InkVariationControl* m_axes[3];
    QWidget* m_alignmentRow;
    QComboBox* m_alignment;
    QFrame* m_bottomSeparator;
};
