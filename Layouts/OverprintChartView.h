// The two widgets of the overprint chart dialog: the chart preview, which
// colours each patch through the chart profile with the dialog's inks
// mapped onto the profile's inks, and the spin box of a length held in
// millimetres and shown in the display unit of the general preferences.
#pragma once

#include "View/ChartView.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include "Widgets/NumberEntry.h"

#include <QDoubleSpinBox>

#include <vector>

class OverprintChartView : public ChartView
{
public:
    OverprintChartView(QWidget* parent, const std::vector<TCMS::InkSetInk>& inks);
    ~OverprintChartView() override;

    // The base's profiles, then for each of the view's inks the profile
    // channel it drives (channel 0 for an ink the profile lacks).
    void setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::string& displayProfile) override;
    // The default colour without a chart profile or when a conversion fails.
    Measure::RGBValue patchColor(const std::vector<double>& values) override;

    const std::vector<int>& channelMap() const { return m_channelMap; }
    int profileChannelCount() const { return m_channelCount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<TCMS::InkSetInk> m_inks;
    std::vector<int> m_channelMap;
    int m_channelCount = 0;
};

class UnitSpinBox : public NumberSpinBox
{
public:
    // Fine lengths are patch sizes, coarse ones page sizes.
    UnitSpinBox(const QString& objectName, QWidget* parent, bool fine);
    ~UnitSpinBox() override;

    // Minima are converted as they are; maxima, values and texts are
    // rounded up to the display unit's step, never down.
    void setRangeMm(double minMm, double maxMm);
    void setValueMm(double mm);
    QString formatMm(double mm) const;
    double valueMm() const;

private:
    double roundedUp(double mm) const;

    bool m_fine;
};
