// Gamut-check statistics: per strategy the mean and largest delta E of the
// inks it reproduces, the share within the tolerance and the separations
// used; then the best strategy: the leanest one that keeps every ink within
// the tolerance, else the one that keeps the most.
#include "View/GamutCheckStrategyModel.h"

#include "View/GamutCheckItems.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include "Widgets/ListQtModel.h"
#include "Widgets/NumberEntry.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// Program option numbers of a strategy exception that take the ink out of
// the comparison, or make its measurement the reproduced colour.
constexpr int kKeptInOutput = 1;
constexpr int kRefinedValues = 2;
constexpr int kNotProofed = 4;

struct StrategyPass
{
    std::vector<double> deltaEs;
    int separationsUsed = 0;
    int surplus = 0;
};

// The delta E of one ink in one strategy; nothing when the ink does not take
// part (missing, kept out of the output, not proofed, double strike, no
// values) or its colours cannot be had.
std::optional<double> inkDeltaE(const GamutCheckItemModel& item, const StrategyModelPtr& strategy, int formula,
                                std::vector<bool>& usedInks)
{
    const InkModelPtr ink = item.ink();
    if (!ink || ink->isMissing())
        return std::nullopt;
    const GamutCheckItemModel::Conversion& conversion = item.conversion(strategy);
    // Printed as itself: nothing reproduced to compare.
    if (conversion.ownInk)
        return std::nullopt;
    const int exception = strategy->exceptionInkIndex(ink);
    if (exception >= 0) {
        const int option = strategy->exceptionOption(exception);
        if (option == kKeptInOutput || option == kNotProofed)
            return std::nullopt;
        // The strategy compared, not the tool's current one, decides
        // whether its refinement was measured.
        if (option == kRefinedValues && strategy->exceptionMeasuredLab(exception).kind != 0)
            return std::nullopt;
        if (item.isDoubleStrike(strategy))
            return std::nullopt;
    }
    // Without values there is nothing reproduced to compare, whether or
    // not the strategy has an exception for the ink.
    if (conversion.values.empty())
        return std::nullopt;

    const std::array<double, 3> reference = item.referenceLab(strategy);
    double reproduced[3] = {100.0, 0.0, 0.0};
    if (!strategy->exceptionLab(conversion.values, reproduced, ink))
        return std::nullopt;
    const double deltaE = ColorLibraryContext::instance().deltaE(reference.data(), reproduced, formula);
    // A difference the library could not compute (negative or NaN) is no
    // measure of the ink and must not pass for a match.
    if (!(deltaE >= 0.0))
        return std::nullopt;
    for (std::size_t k = 0; k < conversion.values.size() && k < usedInks.size(); ++k)
        if (conversion.values[k] > 0.0)
            usedInks[k] = true;
    return deltaE;
}

void zeroRow(GamutCheckStrategyModel& row)
{
    row.averageDeltaE = 0.0;
    row.maximumDeltaE = 0.0;
    row.inksUnderTolerancePercent = 0.0;
    row.separationsUsed = 0;
    row.setMaximumDeltaEInkName(QString());
    row.best = false;
}

} // namespace

GamutCheckStrategyModel::GamutCheckStrategyModel(const StrategyModelPtr& strategy, double averageDeltaE,
                                                 double maximumDeltaE, double inksUnderTolerancePercent,
                                                 int separationsUsed, const QString& maximumDeltaEInkName)
    : averageDeltaE(averageDeltaE), maximumDeltaE(maximumDeltaE), inksUnderTolerancePercent(inksUnderTolerancePercent),
      separationsUsed(separationsUsed), m_strategy(strategy), m_maximumDeltaEInkName(maximumDeltaEInkName)
{}

GamutCheckStrategyModel::~GamutCheckStrategyModel() = default;

bool GamutCheckStrategyModel::showsSourceProfile() const
{
    if (!shownAlone || !m_strategy)
        return false;
    const ProfileModelPtr source = m_strategy->sourceProfileOrNull();
    return source && source != m_strategy->destinationProfileOrNull();
}

// ---------------------------------------------------------------------------

std::optional<double> GamutCheckStatistics::computeStatistics(AbstractListModel& strategyRows, const ListQtModel& inks,
                                                              int formula, const QString& toleranceText)
{
    std::vector<GamutCheckStrategyModelPtr> rows;
    for (int r = 0; r < strategyRows.count(); ++r)
        rows.push_back(boost::dynamic_pointer_cast<GamutCheckStrategyModel>(strategyRows.at(r)));

    const int inkRows = inks.count();
    if (inkRows == 0) {
        for (const auto& row : rows)
            if (row)
                zeroRow(*row);
        return std::nullopt;
    }

    // The editor shows and validates the tolerance in the user's locale.
    double tolerance = 0.0;
    if (!readNumberField(toleranceText, QLocale(), tolerance))
        tolerance = 0.0;

    std::vector<std::vector<double>> deltaEs;
    std::vector<int> separations;
    std::vector<int> surpluses;
    std::vector<int> rowOfEntry;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const GamutCheckStrategyModelPtr& row = rows[r];
        if (!row)
            continue;
        const StrategyModelPtr strategy = row->strategy();
        if (!strategy) {
            zeroRow(*row);
            continue;
        }
        std::vector<bool> usedInks(strategy->outputInks().size(), false);
        StrategyPass pass;
        pass.surplus = strategy->numProfileInks() - static_cast<int>(strategy->inksForMC().size());
        double sum = 0.0;
        double maximum = 0.0;
        QString maximumName;
        int under = 0;
        int skipped = 0;
        for (int i = 0; i < inkRows; ++i) {
            const auto item = boost::dynamic_pointer_cast<GamutCheckItemModel>(inks.at(i));
            const std::optional<double> deltaE = item ? inkDeltaE(*item, strategy, formula, usedInks) : std::nullopt;
            if (!deltaE) {
                ++skipped;
                continue;
            }
            sum += *deltaE;
            pass.deltaEs.push_back(*deltaE);
            const bool above = *deltaE > tolerance;
            if (!above)
                ++under;
            item->setAboveTolerance(strategy, above);
            if (*deltaE > maximum) {
                maximum = *deltaE;
                maximumName = QString::fromStdString(item->ink()->name());
            }
        }
        const int counted = inkRows - skipped;
        const double percentage = counted > 0 ? under * 100.0 / counted : 0.0;
        row->inksUnderTolerancePercent = std::floor(percentage + 0.499999);
        row->maximumDeltaE = maximum;
        row->averageDeltaE = counted > 0 ? sum / counted : sum;
        pass.separationsUsed = static_cast<int>(std::count(usedInks.begin(), usedInks.end(), true));
        row->separationsUsed = pass.separationsUsed;
        row->setMaximumDeltaEInkName(maximumName);
        row->best = false;

        deltaEs.push_back(std::move(pass.deltaEs));
        separations.push_back(pass.separationsUsed);
        surpluses.push_back(pass.surplus);
        rowOfEntry.push_back(static_cast<int>(r));
    }

    const int best = bestStrategyIndex(tolerance, deltaEs, separations, surpluses);
    if (best >= 0)
        rows[static_cast<std::size_t>(rowOfEntry[static_cast<std::size_t>(best)])]->best = true;
    return tolerance;
}

int GamutCheckStatistics::bestStrategyIndex(double tolerance, const std::vector<std::vector<double>>& deltaEs,
                                            const std::vector<int>& separationsUsed, const std::vector<int>& surpluses)
{
    const int n = static_cast<int>(deltaEs.size());
    if (n == 0)
        return -1;
    const auto at = [](const std::vector<int>& values, int i) {
        return i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0;
    };
    // A stable sort keeps the row order among equals and, unlike buckets per
    // count, has a place for a negative surplus too.
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (at(separationsUsed, a) != at(separationsUsed, b))
            return at(separationsUsed, a) < at(separationsUsed, b);
        return at(surpluses, a) < at(surpluses, b);
    });

    for (const int i : order) {
        const std::vector<double>& values = deltaEs[static_cast<std::size_t>(i)];
        if (std::all_of(values.begin(), values.end(), [tolerance](double d) { return d <= tolerance; }))
            return i;
    }
    if (n == 1)
        return 0;
    int best = order.front();
    long bestScore = -1;
    for (const int i : order) {
        const std::vector<double>& values = deltaEs[static_cast<std::size_t>(i)];
        const long score = std::count_if(values.begin(), values.end(), [tolerance](double d) { return d < tolerance; });
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}
