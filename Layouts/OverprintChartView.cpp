// The overprint chart preview and the unit spin box.
#include "Layouts/OverprintChartView.h"

#include "Models/ProfileModel.h"
#include "View/LengthUnit.h"
#include "Widgets/Style.h"

#include "Imported/HueCoreShared/ProcessColours.h"

#include <cmath>

OverprintChartView::OverprintChartView(QWidget* parent, const std::vector<TCMS::InkSetInk>& inks)
    : ChartView(parent), m_inks(inks)
{}

OverprintChartView::~OverprintChartView() = default;

void OverprintChartView::setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::string& displayProfile)
{
    ChartView::setProfile(profile, displayProfile);
    m_channelCount = profile ? profile->numInks() : 0;
    const std::vector<TCMS::InkSetInk> profileInks =
        profile ? TIDB_GetInkSetInksInInkSet(profile->inkSetNumber()) : std::vector<TCMS::InkSetInk>();
    // Maps the view's ink j to the profile's channel i. With profile inks A, B, C, D and view inks
    // B, D the map is {1, 3}.
    m_channelMap.assign(m_inks.size(), 0);
    for (std::size_t i = 0; i < profileInks.size(); ++i)
        for (std::size_t j = 0; j < m_inks.size(); ++j)
            if (profileInks[i].ink == m_inks[j].ink)
                m_channelMap[j] = int(i);
}

Measure::RGBValue OverprintChartView::patchColor(const std::vector<double>& values)
{
    Measure::RGBValue colour;
    const boost::shared_ptr<ProfileModel> chart = chartProfile();
    const boost::shared_ptr<ProfileModel> display = displayProfile();
    // Failures in this method return the default-constructed colour.
    if (m_channelCount <= 0 || !chart || !display || !chart->handle() || !display->handle())
        return colour;
    // Channels without a value keep 1.0. With the map {1, 3} and four channels, the values {0.2,
    // 0.5} give {1.0, 0.2, 1.0, 0.5}.
    std::vector<double> device(std::size_t(m_channelCount), 1.0);
    for (std::size_t j = 0; j < m_channelMap.size() && j < values.size(); ++j) {
        const int channel = m_channelMap[j];
        // The map is built from the ink set but the channel count from numInks, so the index is
        // checked before it is used for writing.
        if (channel < 0 || channel >= m_channelCount)
            return colour;
        device[std::size_t(channel)] = values[j];
    }
    double lab[3] = {0.0, 0.0, 0.0};
    // The colour goes from the chart profile to Lab and from there to the display profile; a
    // result other than 0 is a failure.
    if (TCMS_ProcToLAB(chart->handle(), true, device.data(), lab, nullptr, 1, nullptr) != 0)
        return colour;
    double rgb[3] = {0.0, 0.0, 0.0};
    if (TCMS_ProcFromLAB(display->handle(), true, lab, rgb, nullptr, nullptr, 0, nullptr, 1, nullptr, 0, 0.0, 0) != 0)
        return colour;
    colour.set(rgb[0], rgb[1], rgb[2]);
    return colour;
}

void OverprintChartView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitToScene();
}

UnitSpinBox::UnitSpinBox(const QString& objectName, QWidget* parent, bool fine) : NumberSpinBox(parent), m_fine(fine)
{
    setObjectName(objectName);
    setDecimals(displayLengthDecimals(fine));
    setSingleStep(displayLengthStep(fine));
    setSuffix(QLatin1Char(' ') + displayUnitShortName(fine));
    setAccelerated(true);
}

UnitSpinBox::~UnitSpinBox() = default;

// Rounded up to a whole step; the tolerance keeps an exact multiple (2.0
// of a 0.1 step is 20.000000000000004 steps in binary) from gaining one.
double UnitSpinBox::roundedUp(double mm) const
{
    const double step = displayLengthStep(m_fine);
    const double value = LengthFormatter(LengthMillimeters, m_fine).toDisplayUnit(mm);
    // With a step of 0.1, 2.03 is 20.3 steps, becomes 21 and gives 2.1.
    return std::ceil(value / step - 1e-9) * step;
}

void UnitSpinBox::setRangeMm(double minMm, double maxMm)
{
    // The maximum is rounded like the values, so setValueMm with exactly maxMm still fits the
    // range. The minimum is only converted.
    setRange(LengthFormatter(LengthMillimeters, m_fine).toDisplayUnit(minMm), roundedUp(maxMm));
}

void UnitSpinBox::setValueMm(double mm) { setValue(roundedUp(mm)); }

// Rounds as setValueMm does, so a text and a spin box showing the same length agree.
QString UnitSpinBox::formatMm(double mm) const
{
    return formatDouble(roundedUp(mm), displayLengthDecimals(m_fine), 0) + QLatin1Char(' ')
           + displayUnitShortName(m_fine);
}

// The rounding is not undone: with millimetres shown in steps of 0.1, a length set as 2.03 is read
// back as 2.1.
double UnitSpinBox::valueMm() const { return LengthFormatter(LengthMillimeters, m_fine).fromDisplayUnit(value()); }
