// The column beside a view of measured chart patches: the delta-E formula
// and seven statistics of the chart, the choice of patches to highlight, and
// the details of one patch. Its owner computes the figures; the column shows
// them and reports the formula and highlight choices.
#pragma once

#include "Imported/HueKernelShared/LabSpace.h"
#include "AppServices/Signals.h"

#include <QFrame>
#include <QGroupBox>

#include <boost/shared_ptr.hpp>

#include <array>
#include <string>
#include <vector>

class DeltaEFormulaComboBox;
class InkModel;
class PatchDetailsWidget;
class QComboBox;
class QLabel;

// A group box whose size hint takes a preferred width or height when they
// are not negative.
class QGroupBoxWithSizeHint : public QGroupBox
{
public:
    explicit QGroupBoxWithSizeHint(const QString& title, QWidget* parent = nullptr);
    ~QGroupBoxWithSizeHint() override;

    void setPreferredWidth(int width) { m_preferredWidth = width; }
    void setPreferredHeight(int height) { m_preferredHeight = height; }
    QSize sizeHint() const override;

private:
    int m_preferredWidth = -1;
    int m_preferredHeight = -1;
};

class ChartViewDetailsWidget : public QFrame
{
public:
    // The patches the chart view highlights; the index of the highlight box.
    enum HighLightValue : int {
        HighLightNone = 0,
        HighLightAboveAverage = 1,
        HighLightWorst10Percent = 2,
        HighLightSubstrate = 3,
        HighLightPrimaries = 4,
        HighLightGreys = 5,
        HighLightMaximum = 6
    };

    ChartViewDetailsWidget(QWidget* parent, bool hideHighlights);
    ~ChartViewDetailsWidget() override;

    boost::signals2::signal<void(HighLightValue)> highlightChanged;
    boost::signals2::signal<void(TLabSpace::DifferenceFunction)> differenceFunctionChanged;

    TLabSpace::DifferenceFunction differenceFunction() const;
    bool setDifferenceFunction(TLabSpace::DifferenceFunction formula);

    // Values of 0 or more with two decimals, negative ones (and NaN) as "-".
    void setStatistics(const double* average, const double* maximum, const double* maximumBest90,
                       const double* primariesDeltaE, const double* primariesDeltaH, const double* greyDeltaE,
                       const double* substrateDeltaE);
    void clearStatistics();

    void setPatchDetails(const std::vector<boost::shared_ptr<InkModel>>& inks, const std::vector<std::string>& inkNames,
                         const std::vector<double>& inkValues, const std::vector<double>& targetLab,
                         const std::vector<double>& measuredLab, double deltaE);
    void setMeasured(bool measured);
    void setPatchTitles(const std::string& targetTitle, const std::string& measuredTitle);

    int highlight() const;
    bool setHighlight(HighLightValue value);

    QGroupBox* statisticsGroup() const { return m_statisticsGroup; }
    QGroupBox* highlightsGroup() const { return m_highlightsGroup; }
    PatchDetailsWidget* patchDetails() const { return m_patchDetails; }

private:
    void onDifferenceFunctionIndexChanged(int index);

    DeltaEFormulaComboBox* m_formulaBox;
    PatchDetailsWidget* m_patchDetails;
    QComboBox* m_highlightBox;
    std::array<QLabel*, 7> m_values{};
    QGroupBoxWithSizeHint* m_statisticsGroup;
    QGroupBoxWithSizeHint* m_highlightsGroup;
};
