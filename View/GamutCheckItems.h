// The rows of the gamut check's ink list: one ink with its conversion by
// each compared colour strategy (kept by strategy name, so several
// strategies can be compared at once), whether the ink lies above the
// tolerance in each, and the list model that holds the rows.
#pragma once

#include "Widgets/ListQtModel.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <map>
#include <string>
#include <vector>

class InkModel;
class Progress;
class StrategyModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
using StrategyModelPtr = boost::shared_ptr<StrategyModel>;

class GamutCheckDEColumnDelegate;
class GamutCheckListModel;
class QModelIndex;
class QProgressBar;

// A Lab colour with its kind: 0 a measured Lab, 1 none (the values then 0).
struct ColorValueLab
{
    std::vector<double> values = std::vector<double>(3, 0.0);
    unsigned char kind = 1;
};

class GamutCheckItemModel : public ItemModel
{
public:
    // The ink's values per output ink of one strategy, as fractions of full
    // ink (1.0 = 100 %); missing is 1 only for the shared record of a row
    // that holds nothing for the strategy.
    struct Conversion
    {
        std::vector<double> values;
        unsigned char missing = 0;
        // The ink is one of the strategy's own output inks: printed as itself.
        bool ownInk = false;
    };

    GamutCheckItemModel(GamutCheckListModel* listModel, const InkModelPtr& ink);
    ~GamutCheckItemModel() override;

    InkModelPtr ink() const { return m_ink; }
    // The list model's strategy; null without a list model.
    StrategyModelPtr currentStrategy() const;

    // Converts the ink by every strategy it holds no record for yet. An
    // error ends the loop: the records made so far stay, the answer is false.
    bool computeConversions(std::vector<StrategyModelPtr> strategies, Progress* progress);
    const Conversion& conversion(const StrategyModelPtr& strategy) const;
    const Conversion& currentConversion() const { return conversion(currentStrategy()); }
    // The measured Lab of the current strategy's exception for the ink, read
    // on the first call and kept for the row's lifetime.
    boost::shared_ptr<ColorValueLab> measuredLab() const;

    void setAboveTolerance(const StrategyModelPtr& strategy, bool above);
    bool isAboveTolerance(const StrategyModelPtr& strategy) const;

    // A value above 1.0 among the strategy's output inks: the ink would be
    // printed twice over.
    bool isDoubleStrike(const StrategyModelPtr& strategy) const;
    // The strategy prints the ink as itself, so that nothing is reproduced
    // to compare: an exception that keeps it in the output, or one of the
    // strategy's own output inks beside its profile's.
    bool isKeptInOutput(const StrategyModelPtr& strategy) const;
    // What the ink should look like in the strategy: a process ink of the
    // source profile its solid, any other ink the strategy's reference of
    // the spot colour; (0, 0, 0) when neither can be had.
    std::array<double, 3> referenceLab(const StrategyModelPtr& strategy) const;

private:
    GamutCheckListModel* m_listModel; // not owned
    InkModelPtr m_ink;
    std::map<std::string, Conversion> m_conversions;
    std::map<std::string, bool> m_aboveTolerance;
    mutable boost::shared_ptr<ColorValueLab> m_measuredLab;
};
using GamutCheckItemModelPtr = boost::shared_ptr<GamutCheckItemModel>;

class GamutCheckListModel : public ListQtModel
{
public:
    explicit GamutCheckListModel(const StrategyModelPtr& strategy);
    ~GamutCheckListModel() override;

    StrategyModelPtr strategy() const { return m_strategy; }
    // The columns are built again for the strategy's output channels; the
    // rows stay as they are.
    void setStrategy(const StrategyModelPtr& strategy);
    // The colour-difference formula of the delta E; nothing is refreshed.
    int deltaEFormula() const { return m_deltaEFormula; }
    void setDeltaEFormula(int formula) { m_deltaEFormula = formula; }

    // Replaces all rows, one per ink, each converted by every strategy; the
    // views see one removal and one insertion. True when every row computed
    // all its conversions; rows that failed are kept.
    bool loadInks(std::vector<StrategyModelPtr> strategies, const std::vector<InkModelPtr>& inks,
                  QProgressBar* progressBar, Progress* parent);

    boost::shared_ptr<GamutCheckDEColumnDelegate> deltaEColumn() const { return m_deltaEColumn; }

private:
    void rebuildColumns();

    StrategyModelPtr m_strategy;
    int m_deltaEFormula;
    boost::shared_ptr<GamutCheckDEColumnDelegate> m_deltaEColumn;
};

// The gamut-check row an index of the list shows; null for another row type.
GamutCheckItemModelPtr gamutCheckItemFromIndex(const QModelIndex& index);
