// What is known about one measured patch: the ink percentages (one row per
// ink with swatch and abbreviation), target and measured Lab with chroma and
// hue, a side-by-side swatch of both colours and their colour difference.
// Also the two-colour swatch itself and the linear rescaling of values.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class ColorValueWidget;
class InkModel;
class LabValueWidget;
class ProfileModel;
class QLabel;
class StrutWidget;
template <class T>
class WidgetHolder;

// Paints a one-pixel white frame, the first colour on the left half and the
// second on the right half; 60 x 60 pixels.
class TwoColorWidget : public QWidget
{
public:
    explicit TwoColorWidget(QWidget* parent = nullptr);
    ~TwoColorWidget() override;

    void setColors(const QColor& first, const QColor& second);
    QColor firstColor() const { return m_first; }
    QColor secondColor() const { return m_second; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_first;
    QColor m_second;
};

// L*, a*, b*, chroma and hue in degrees (the rows of a LabValueWidget) of
// a Lab value of at least three entries.
std::vector<double> labRowValues(const std::vector<double>& lab);
// The monitor colour of a Lab value through the display link; alpha 255.
QColor labDisplayColor(const std::vector<double>& lab);

// Each value v becomes (v - a) / (b - a) * (d - c) + c.
std::vector<double> rescaleValues(const double* values, unsigned count, double a, double b, double c, double d);

class PatchDetailsWidget : public QWidget
{
public:
    using InkPtr = boost::shared_ptr<InkModel>;

    // Empty titles become the translations of "PROFILE" and "MEASURED".
    PatchDetailsWidget(QWidget* parent, const QString& targetTitle, const QString& measuredTitle,
                       Qt::Orientation orientation);
    ~PatchDetailsWidget() override;

    // Channel rows for the profile's inks, named "REFINED COLOR VALUES".
    void setProfile(const boost::shared_ptr<ProfileModel>& profile, const std::set<InkPtr>& greyed);
    // Channel rows for any inks; names[i] (UTF-8) is ink i's abbreviation.
    void setChannels(const std::vector<InkPtr>& inks, const std::vector<std::string>& names, const QString& objectName,
                     const std::set<InkPtr>& greyed);
    // Channel values are fractions 0 to 1, the Lab vectors start with L*,
    // a*, b*. A list too short for its rows empties those rows.
    void showValues(const std::vector<double>& channelValues, const std::vector<double>& targetLab,
                    const std::vector<double>& measuredLab, double deltaE);
    void setMeasuredVisible(bool visible);
    void setTitles(const QString& targetTitle, const QString& measuredTitle);

    Qt::Orientation orientation() const { return m_orientation; }
    ColorValueWidget* channelWidget() const;
    LabValueWidget* targetLabWidget() const { return m_targetLab; }
    LabValueWidget* measuredLabWidget() const { return m_measuredLab; }
    TwoColorWidget* swatch() const { return m_swatch; }
    StrutWidget* strut() const { return m_strut; }

private:
    WidgetHolder<ColorValueWidget>* m_channelsHolder;
    LabValueWidget* m_targetLab;
    QLabel* m_deltaValue;
    QLabel* m_deltaCaption;
    TwoColorWidget* m_swatch;
    LabValueWidget* m_measuredLab;
    WidgetHolder<QWidget>* m_measuredHolder;
    StrutWidget* m_strut;
    Qt::Orientation m_orientation;
};
