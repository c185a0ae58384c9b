// The row of one colour strategy in the gamut check's strategy list, the
// statistics pass that fills the rows from the tool's ink list, and the
// rule that marks the best strategy. The strategies view runs the pass from
// its tolerance editor and repaints its list afterwards.
#pragma once

#include "Widgets/ItemLists.h"

#include <QColor>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <optional>
#include <vector>

class ListQtModel;
class StrategyModel;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

class GamutCheckStrategyModel : public ItemModel
{
public:
    GamutCheckStrategyModel(const StrategyModelPtr& strategy, double averageDeltaE, double maximumDeltaE,
                            double inksUnderTolerancePercent, int separationsUsed, const QString& maximumDeltaEInkName);
    ~GamutCheckStrategyModel() override;

    StrategyModelPtr strategy() const { return m_strategy; }
    QString maximumDeltaEInkName() const { return m_maximumDeltaEInkName; }
    void setMaximumDeltaEInkName(const QString& name) { m_maximumDeltaEInkName = name; }
    // Only a row shown alone draws its source profile, and only when that is
    // another profile than the destination.
    bool showsSourceProfile() const;

    double averageDeltaE = 0.0;
    double maximumDeltaE = 0.0;
    // A whole number.
    double inksUnderTolerancePercent = 0.0;
    bool checked = false;
    QColor sourceProfileColor;
    QColor destinationProfileColor;
    bool shownAlone = false;
    bool displayed = false;
    bool best = false;
    int separationsUsed = 0;

private:
    const StrategyModelPtr m_strategy;
    QString m_maximumDeltaEInkName;
};
using GamutCheckStrategyModelPtr = boost::shared_ptr<GamutCheckStrategyModel>;

class GamutCheckStatistics
{
public:
    // Fills every strategy row of strategyRows from the gamut-check rows of
    // inks, with delta E by formula, and marks the best row. An ink counts
    // for a strategy only when it has values there and its colours and
    // their difference can be computed. With no ink
    // the rows are zeroed, the tolerance text is not read and nothing comes
    // back; otherwise the tolerance used (0 for a text that is no number).
    static std::optional<double> computeStatistics(AbstractListModel& strategyRows, const ListQtModel& inks,
                                                   int formula, const QString& toleranceText);

    // The row of the best strategy among the rows the vectors describe
    // (indexed by row): the first, in the order of separations used, then
    // profile-ink surplus, then row, whose every delta E is within the
    // tolerance; else the one with most delta E strictly below it. -1 for
    // no rows.
    static int bestStrategyIndex(double tolerance, const std::vector<std::vector<double>>& deltaEs,
                                 const std::vector<int>& separationsUsed, const std::vector<int>& surpluses);
};
