// The data model that the pages of the two refining wizards share: the
// chosen strategy, inks and spot colours, the inks left after the
// strategy's ink mapping, one refinement item per ink, the engine of the
// run and the values each step stores. It has no widgets and no storage of
// its own; each wizard derives its own model from it.
#pragma once

#include "Models/ColorObjectFilters.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <vector>

class ColorObjectModel;
class InkModel;
class InkRefinementModel;
class InksRefinement;
class MeasureChartWizardPagesParams;
class PrintDeviceInfo;
class Progress;
class StrategyModel;
namespace Measure {
class Model;
}

// Recognises the inks a strategy already has: those of its source profile
// and its output inks.
class IsStrategyInputOutputInk
{
public:
    IsStrategyInputOutputInk() = default;
    explicit IsStrategyInputOutputInk(const boost::shared_ptr<ColorObjectModel>& strategy);

    bool operator()(const boost::shared_ptr<ColorObjectModel>& model) const;

private:
    std::vector<boost::shared_ptr<InkModel>> m_inks;
};

class InksRefinementWizardModel
{
public:
    using InkPtr = boost::shared_ptr<InkModel>;
    using InkList = std::vector<InkPtr>;
    using ItemPtr = boost::shared_ptr<InkRefinementModel>;
    // Ordered by the pointers' owners, as boost::shared_ptr's operator< does.
    using InkDataMap = std::map<InkPtr, ItemPtr>;

    // Takes the difference function, the two delta E limits and the
    // fill-page choice from the preferences as they are now.
    InksRefinementWizardModel();
    virtual ~InksRefinementWizardModel();
    InksRefinementWizardModel(const InksRefinementWizardModel&) = delete;
    InksRefinementWizardModel& operator=(const InksRefinementWizardModel&) = delete;

    virtual boost::shared_ptr<PrintDeviceInfo> printDeviceInfo() = 0;
    // "report.txt" without a strategy, else the strategy's name and ".txt".
    virtual std::string reportFileName();

    boost::signals2::signal<void(const std::string&)> textSignal;

    boost::shared_ptr<ColorObjectModel> strategy() const { return m_strategy; }
    void setStrategy(const boost::shared_ptr<ColorObjectModel>& strategy, bool applyStrategy, Progress* progress,
                     bool* anyMapped, bool* anySkipped);
    InkList& inks() { return m_inks; }
    void setInks(const InkList& inks, bool applyStrategy, Progress* progress, bool* anyMapped, bool* anySkipped);
    InkList& selectedInks() { return m_selectedInks; }

    ItemPtr inkData(const InkPtr& ink) const;
    void setInkData(const InkPtr& ink, const ItemPtr& item);
    InkDataMap& inkDataMap() { return m_inkData; }

    boost::shared_ptr<InksRefinement> refinement() const { return m_refinement; }
    void setRefinement(const boost::shared_ptr<InksRefinement>& refinement) { m_refinement = refinement; }
    boost::shared_ptr<MeasureChartWizardPagesParams> measureParams() const { return m_measureParams; }
    void setMeasureParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& params) { m_measureParams = params; }
    // Empty without measure params.
    boost::shared_ptr<Measure::Model> chartModel() const;

    int patchesPerInk() const { return m_patchesPerInk; }
    void setPatchesPerInk(int count) { m_patchesPerInk = count; }
    int numChartPages() const { return m_chartPages; }
    void setNumChartPages(int pages) { m_chartPages = pages; }
    int iteration() const { return m_iteration; }
    void setIteration(int iteration) { m_iteration = iteration; }
    double averageDeltaE() const { return m_averageDeltaE; }
    void setAverageDeltaE(double value) { m_averageDeltaE = value; }
    // 0.0 for an iteration without a value.
    double iterationDeltaE(int iteration) const;
    void setIterationDeltaE(int iteration, double value) { m_iterationDeltaE[iteration] = value; }
    InkList& spotColors() { return m_spotColors; }
    void setSpotColors(const InkList& inks) { m_spotColors = inks; }
    InkList& outOfGamutColors() { return m_outOfGamutColors; }
    void setOutOfGamutColors(const InkList& inks) { m_outOfGamutColors = inks; }
    int differenceFunction() const { return m_differenceFunction; }
    void setDifferenceFunction(int function) { m_differenceFunction = function; }
    double outOfGamutThreshold() const { return m_outOfGamutThreshold; }
    void setOutOfGamutThreshold(double value) { m_outOfGamutThreshold = value; }
    double secondDeltaELimit() const { return m_secondDeltaELimit; }
    void setSecondDeltaELimit(double value) { m_secondDeltaELimit = value; }
    bool fillPage() const { return m_fillPage; }
    void setFillPage(bool fill) { m_fillPage = fill; }

    // The difference of two Lab colours by the model's formula; -1 when the
    // colour library cannot compute it.
    double deltaE(const double* first, const double* second) const;
    // One character per channel of the strategy's effective profile: '-'
    // for an ink the strategy switches off, '+' for the others; empty when
    // no ink is switched off or there is no usable profile.
    std::string channelMask() const;
    // Accepts exactly the inks that are neither input nor output inks of
    // the current strategy.
    ColorObjectFilter inkFilter() const;
    void refreshSelectedInks(bool applyStrategy, Progress* progress, bool* anyMapped, bool* anySkipped);

private:
    InkList m_inks;
    InkList m_selectedInks;
    boost::shared_ptr<ColorObjectModel> m_strategy;
    InkDataMap m_inkData;
    boost::shared_ptr<InksRefinement> m_refinement;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_measureParams;
    int m_patchesPerInk = 10;
    int m_chartPages = 0;
    int m_iteration = 0;
    double m_averageDeltaE = 0.0;
    std::map<int, double> m_iterationDeltaE;
    InkList m_spotColors;
    InkList m_outOfGamutColors;
    int m_differenceFunction;
    double m_outOfGamutThreshold;
    double m_secondDeltaELimit;
    bool m_fillPage;
};
