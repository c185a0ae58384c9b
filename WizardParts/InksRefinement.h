// The ink refinement engine of one refinement run: it wraps the colour
// library's spot-colour or tint refinement, keeps one holder per state of
// that refinement (one from construction, one per iteration), one entry per
// ink with its target, start and refined values, measured Lab values and
// state, and the patches the next test chart must carry. It also holds the
// solid and tint parts of the refinement items.
#pragma once

#include "Models/StrategyExceptions.h"
#include "View/ChartRefinementItem.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class InkModel;
class InkRefinementHolder;
class InkRefinementModel;
class Progress;
class StrategyModel;
struct InkInitialValues;
struct TSpotColorRefinement;
struct TTintRefinement;

struct VariationChartSettings;

// Lab (three values) or ink values (one fraction per output channel).
struct ColorValues
{
    std::vector<double> values;
    bool unset = true;
};

// The channel values of one spot colour while its solid is refined: the
// values it started from, those last applied and those now proposed, with
// the conversion option they were obtained under, their measured Lab and
// the settings of the variation-chart method. The chart views see it as
// the refinement item of its strategy.
class RefineSolidModel : public ChartRefinementItem
{
public:
    enum {
        AutomaticCycleOption = 2,
        NoOption = 8
    };

    RefineSolidModel(InkRefinementModel* owner, const ColorValues& initial);
    // A solid item's model before any values are known; extra is kept
    // for the item's wizard.
    RefineSolidModel(InkRefinementModel* owner, std::int32_t extra);

    InkRefinementModel* item() const { return m_owner; }
    // The strategy of the owning item; empty without one.
    boost::shared_ptr<StrategyModel> strategy() const override;
    std::int32_t extra() const { return m_extra; }
    // 0 the initial, 1 the applied, any other number the current values.
    const ColorValues& values(int which) const;

    void resetToInitialValues();
    void resetToAppliedValues();
    void resetFromStrategy();
    void setCurrentValues(const ColorValues& values);
    void applyCurrentValues(int option, const ColorValues& measuredLab);
    // Leaves lab alone for an unknown which.
    void labOf(int which, double* lab) const;
    double deltaE(int which) const;
    std::set<int> channelsOverLimit(int which, bool withVariations) const;
    bool hasChannelsOverLimit(int which, bool withVariations) const
    {
        return !channelsOverLimit(which, withVariations).empty();
    }
    bool usesMulticolourInk(int which) const;
    std::vector<int> freeChannels() const;
    bool isModified() const { return m_option != NoOption; }
    int conversionOption() const { return m_option; }
    // Whether the applied values are the run's own: a cycle applied them, or
    // they were read back from the saved task the run resumes. Only values
    // fresh from the strategy give way, when a refinement starts, to the
    // values the strategy holds for the colour, or else to its conversion.
    bool hasOwnValues() const { return isModified() || m_fromTask; }
    // The model's state as the solid item reads it: 2 while the applied
    // values are the run's own (above), which a solid item keeps as they
    // are; 0 while they are fresh from the strategy.
    int state() const { return hasOwnValues() ? 2 : 0; }
    void setValuesFromTask() { m_fromTask = true; }

    void setVariationSettings(const boost::shared_ptr<VariationChartSettings>& settings) { m_variations = settings; }
    boost::shared_ptr<VariationChartSettings> variationSettings() const { return m_variations; }
    void setVariationsChoice(int choice) { m_variationsChoice = choice; }
    int variationsChoice() const { return m_variationsChoice; }
    void setBestVariation(int best) { m_bestVariation = best; }
    int bestVariation() const { return m_bestVariation; }
    void setSampleLab(const ColorValues& lab) { m_sampleLab = lab; }
    const ColorValues& sampleLab() const { return m_sampleLab; }
    void setMeasuredLab(const ColorValues& lab) { m_measuredLab = lab; }
    const ColorValues& measuredLab() const { return m_measuredLab; }

private:
    void notifyOwner();

    InkRefinementModel* m_owner;
    std::int32_t m_extra = 0;
    ColorValues m_initial;
    ColorValues m_applied;
    ColorValues m_current;
    int m_option = NoOption;
    bool m_fromTask = false;
    boost::shared_ptr<VariationChartSettings> m_variations;
    int m_variationsChoice = -1;
    int m_bestVariation = -1;
    ColorValues m_sampleLab{{0.0, 0.0, 0.0}, true};
    ColorValues m_measuredLab{{0.0, 0.0, 0.0}, true};
};

// The tint-refinement part of a tint item; it keeps its item.
class RefineTintsModel
{
public:
    explicit RefineTintsModel(InkRefinementModel* item);
    InkRefinementModel* item() const { return m_item; }

private:
    InkRefinementModel* m_item;
};

enum RefinementKind {
    SpotColorRefinementKind = 0,
    TintRefinementKind = 1
};

enum InkRefinementState {
    OnTarget = 0,
    CouldBeImproved = 1,
    CouldNotImproveFurther = 2,
    Paused = 3,
    PauseRequested = 4,
    ResumeRequested = 5
};

// The localized text of a state; empty for any other value.
std::string inkRefinementStateText(int state);

using PatchRecipe = ColorValues;
using PatchRecipes = std::map<unsigned, std::vector<PatchRecipe>>;

struct InkRefinementHistoryItem
{
    ColorValues lab;
    int state = CouldBeImproved;
};

class InksRefinement;

struct InkRefinementEntry
{
    InksRefinement* owner = nullptr;
    boost::shared_ptr<InkModel> ink;
    bool outOfGamut = false;
    ColorValues targetLab;
    ColorValues predictedLab;
    ColorValues startValues;
    ColorValues firstLab;
    ColorValues chartValues;
    ColorValues refinedValues;
    ColorValues lastLab;
    int state = CouldBeImproved;
    std::vector<InkRefinementHistoryItem> history;
};

struct RefinementPatch
{
    ColorValues values;
    ColorValues predictedLab;
    ColorValues measuredLab;
    int group = -1;
    int indexInGroup = -1;
    int entryIndex = -1;
};

// The test patches of the next chart, in entry order; the patches of one
// ink with several recipes form a group.
class RefinementChart
{
public:
    explicit RefinementChart(const boost::shared_ptr<StrategyModel>& strategy);

    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }
    int patchCount() const { return int(m_patches.size()); }
    const RefinementPatch& patch(int index) const { return m_patches.at(std::size_t(index)); }
    RefinementPatch& patch(int index) { return m_patches.at(std::size_t(index)); }
    int groupCount() const { return int(m_groups.size()); }
    const std::vector<int>& group(int index) const { return m_groups.at(std::size_t(index)); }

    void addPatch(const ColorValues& values, int entryIndex);
    void addGroup(const std::vector<PatchRecipe>& recipes, int entryIndex);

private:
    ColorValues predictedLab(const ColorValues& values) const;

    boost::shared_ptr<StrategyModel> m_strategy;
    std::vector<RefinementPatch> m_patches;
    std::vector<std::vector<int>> m_groups;
    // A chart is made in one go from an unchanged strategy: its library
    // look-ups are taken for the first patch, not for each of hundreds.
    mutable std::optional<StrategyExceptions::LabLookups> m_labLookups;
};

class InksRefinement : boost::noncopyable
{
public:
    using ItemList = std::vector<boost::shared_ptr<InkRefinementModel>>;

    // A new refinement of the items' inks; throws std::runtime_error.
    InksRefinement(int kind, const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items,
                   Progress* progress, int differenceFunction, double onTargetDeltaE, int maxNrPatches);
    // A refinement restored from its stored states, the first one made at
    // construction, then one per iteration.
    InksRefinement(const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items, Progress* progress,
                   const std::vector<boost::shared_ptr<TSpotColorRefinement>>& storedRefinements);
    InksRefinement(const boost::shared_ptr<StrategyModel>& strategy, const ItemList& items, Progress* progress,
                   const std::vector<boost::shared_ptr<TTintRefinement>>& storedRefinements);
    virtual ~InksRefinement();

    int kind() const { return m_kind; }
    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }
    int nrChannels() const { return m_nrChannels; }
    int differenceFunction() const { return m_differenceFunction; }
    double onTargetDeltaE() const { return m_onTargetDeltaE; }
    int maxNrPatches() const { return m_maxNrPatches; }
    boost::shared_ptr<RefinementChart> chart() const { return m_chart; }
    unsigned iterationCount() const { return m_iterationCount; }
    int entryCount() const { return int(m_entries.size()); }
    InkRefinementEntry& entry(int index) { return m_entries.at(std::size_t(index)); }
    const InkRefinementEntry& entry(int index) const { return m_entries.at(std::size_t(index)); }
    const PatchRecipes& patchRecipes() const { return m_patchRecipes; }
    double deltaE(const double* labA, const double* labB) const;
    // Mean delta E from target of all inks after that iteration; -1 for an
    // iteration not done yet.
    double averageDeltaE(unsigned iteration) const;
    std::vector<boost::shared_ptr<TSpotColorRefinement>> spotColorRefinements() const;
    std::vector<boost::shared_ptr<TTintRefinement>> tintRefinements() const;

    // Three values (L, a, b) per patch of the current chart, in chart order.
    void processMeasurements(const std::vector<double>& labs, Progress* progress);
    // The same iteration when its outcome is known already (a resumed task).
    void applyStoredIteration(const std::vector<double>& labs,
                              const boost::shared_ptr<TSpotColorRefinement>& storedRefinement);
    void applyStoredIteration(const std::vector<double>& labs,
                              const boost::shared_ptr<TTintRefinement>& storedRefinement);
    void undoLastIteration();
    bool pauseInk(int index);
    bool resumeInk(int index);
    void finalize();
    void generateGridCharts();
    // The outcome as a text table per ink and a summary; throws
    // std::runtime_error "Bad stream" for a failed stream.
    void writeReport(std::ostream& out) const;

    // The colour library's progress function; context is a Progress.
    static int refinementProgressCallback(void* context, double percentage);

private:
    void checkStrategy() const;
    std::string inkMask() const;
    InkRefinementEntry makeEntry(const boost::shared_ptr<InkRefinementModel>& item, const std::vector<double>& start,
                                 bool predictWithInk);
    void restore(const ItemList& items, Progress* progress,
                 std::vector<boost::shared_ptr<InkRefinementHolder>> holders);
    void setMeasuredLabs(const std::vector<double>& labs);
    void appendStored(const boost::shared_ptr<InkRefinementHolder>& holder, const std::vector<double>& labs);
    void buildChart(Progress* progress);

    int m_kind = TintRefinementKind;
    boost::shared_ptr<StrategyModel> m_strategy;
    int m_nrChannels = 0;
    int m_differenceFunction = 0;
    double m_onTargetDeltaE = 0.0;
    int m_maxNrPatches = 0;
    boost::shared_ptr<RefinementChart> m_chart;
    std::vector<InkRefinementEntry> m_entries;
    unsigned m_iterationCount = 0;
    PatchRecipes m_patchRecipes;
    std::vector<boost::shared_ptr<InkRefinementHolder>> m_holders;
};
