// The two holders: calls forwarded to the library's spot-colour or tint
// refinement, and the info read that sets the engine's entries.
#include "WizardParts/InkRefinementHolder.h"

#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/InkRefinement.h"

#include <memory>

namespace {

using InfoPtr = std::unique_ptr<TCMSRefinementInfo, decltype(&TCMS_RefinementInfoKill)>;

ColorValues lab(const double* values) { return ColorValues{{values[0], values[1], values[2]}, false}; }

std::vector<double> uninverted(const std::vector<double>& values, unsigned count)
{
    std::vector<double> out(count, 0.0);
    for (unsigned c = 0; c < count && c < values.size(); ++c)
        out[c] = 1.0 - values[c];
    return out;
}

// The state an entry takes from the refinement's status of its ink; a
// final state never changes again.
// Only the spot-colour refinement can be asked whether it paused an ink.
template <class IsPaused>
int stateFromStatus(int current, int raw, bool spot, const IsPaused& isPaused)
{
    if (current == CouldNotImproveFurther)
        return current;
    switch (raw) {
    case TCMS_RefinementRefining: return spot && isPaused() == 1 ? PauseRequested : CouldBeImproved;
    case TCMS_RefinementCannotImprove: return CouldNotImproveFurther;
    case TCMS_RefinementOnTarget: return OnTarget;
    case TCMS_RefinementPaused: return !spot || isPaused() != 0 ? Paused : ResumeRequested;
    default: return current;
    }
}

template <class IsPaused>
int readInfo(TCMSRefinementInfo* raw, int nrSpotColors, bool spot, bool appendHistory, unsigned nrChannels,
             PatchRecipes& recipes, std::vector<InkRefinementEntry>& entries, const IsPaused& isPaused)
{
    recipes.clear();
    InfoPtr info(raw, &TCMS_RefinementInfoKill);
    if (!info)
        return 0;
    for (int i = 0; i < nrSpotColors && std::size_t(i) < info->inks.size() && std::size_t(i) < entries.size(); ++i) {
        const TCMSRefinementInkInfo& ink = info->inks[std::size_t(i)];
        InkRefinementEntry& entry = entries[std::size_t(i)];
        if (ink.status == TCMS_RefinementRefining)
            for (const auto& patch : ink.patches)
                recipes[unsigned(i)].push_back(PatchRecipe{uninverted(patch, nrChannels), false});
        entry.firstLab = ink.hasFirstLab ? lab(ink.firstLab) : ColorValues{{0.0, 0.0, 0.0}, true};
        entry.refinedValues = ColorValues{uninverted(ink.bestValues, nrChannels), false};
        entry.lastLab = lab(ink.bestLab);
        entry.state = stateFromStatus(entry.state, ink.status, spot, [&] { return isPaused(i); });
        if (appendHistory)
            entry.history.push_back({entry.lastLab, entry.state});
    }
    return 0;
}

} // namespace

boost::shared_ptr<TSpotColorRefinement> adoptSpotColorRefinement(TSpotColorRefinement* refinement)
{
    return refinement ? boost::shared_ptr<TSpotColorRefinement>(refinement, &TCMS_SpotColorRefinementKill)
                      : boost::shared_ptr<TSpotColorRefinement>();
}

boost::shared_ptr<TTintRefinement> adoptTintRefinement(TTintRefinement* refinement)
{
    return refinement ? boost::shared_ptr<TTintRefinement>(refinement, &TCMS_TintRefinementKill)
                      : boost::shared_ptr<TTintRefinement>();
}

InkRefinementHolder::~InkRefinementHolder() = default;

SpotColorRefinementHolder::SpotColorRefinementHolder(const boost::shared_ptr<TSpotColorRefinement>& refinement)
    : m_refinement(refinement)
{}

SpotColorRefinementHolder::~SpotColorRefinementHolder() = default;

int SpotColorRefinementHolder::getDifferenceFunction() const
{
    return TCMS_SpotColorRefinementGetDifferenceFunction(m_refinement.get());
}

double SpotColorRefinementHolder::getOnTargetDeltaE() const
{
    return TCMS_SpotColorRefinementGetOnTargetDeltaE(m_refinement.get());
}

int SpotColorRefinementHolder::getMaxNrPatches() const
{
    return TCMS_SpotColorRefinementGetMaxNrPatches(m_refinement.get());
}

int SpotColorRefinementHolder::iterate(int final)
{
    const auto refinement = m_refinement;
    return TCMS_SpotColorRefinementIterate(refinement.get(), final);
}

int SpotColorRefinementHolder::generateGridCharts(void* context, Callback callback)
{
    const auto refinement = m_refinement;
    return TCMS_SpotColorRefinementGenerateGridCharts(refinement.get(), context, callback);
}

int SpotColorRefinementHolder::pauseRefinement(int inkIndex)
{
    return TCMS_SpotColorRefinementPauseRefinement(m_refinement.get(), inkIndex);
}

int SpotColorRefinementHolder::resumeRefinement(int inkIndex)
{
    return TCMS_SpotColorRefinementResumeRefinement(m_refinement.get(), inkIndex);
}

boost::shared_ptr<InkRefinementHolder> SpotColorRefinementHolder::copy() const
{
    auto copied = adoptSpotColorRefinement(TCMS_SpotColorRefinementCopy(m_refinement.get()));
    return copied ? boost::shared_ptr<InkRefinementHolder>(new SpotColorRefinementHolder(copied))
                  : boost::shared_ptr<InkRefinementHolder>();
}

int SpotColorRefinementHolder::processPoints(int inkIndex, const double** labs)
{
    return TCMS_SpotColorRefinementProcessPoints(m_refinement.get(), inkIndex, labs);
}

int SpotColorRefinementHolder::getInfo(bool appendHistory, Progress* context, unsigned nrChannels,
                                       PatchRecipes& recipes, std::vector<InkRefinementEntry>& entries)
{
    const auto refinement = m_refinement;
    return readInfo(
        TCMS_SpotColorRefinementGetInfo(refinement.get(), context, &InksRefinement::refinementProgressCallback),
        TCMS_SpotColorRefinementGetNrSpotColors(refinement.get()), true, appendHistory, nrChannels, recipes, entries,
        [&](int ink) { return TCMS_SpotColorRefinementIsPaused(refinement.get(), ink); });
}

TintRefinementHolder::TintRefinementHolder(const boost::shared_ptr<TTintRefinement>& refinement)
    : m_refinement(refinement)
{}

TintRefinementHolder::~TintRefinementHolder() = default;

int TintRefinementHolder::getDifferenceFunction() const
{
    return TCMS_TintRefinementGetDifferenceFunction(m_refinement.get());
}

double TintRefinementHolder::getOnTargetDeltaE() const
{
    return TCMS_TintRefinementGetOnTargetDeltaE(m_refinement.get());
}

int TintRefinementHolder::getMaxNrPatches() const { return TCMS_TintRefinementGetMaxNrPatches(m_refinement.get()); }

int TintRefinementHolder::iterate(int final)
{
    const auto refinement = m_refinement;
    Progress root;
    return TCMS_TintRefinementIterate(refinement.get(), final, &root, &InksRefinement::refinementProgressCallback);
}

// The tint refinement has no grid charts and no pausing: nothing to ask it.
int TintRefinementHolder::generateGridCharts(void*, Callback) { return 0; }
int TintRefinementHolder::pauseRefinement(int) { return 0; }
int TintRefinementHolder::resumeRefinement(int) { return 0; }

boost::shared_ptr<InkRefinementHolder> TintRefinementHolder::copy() const
{
    auto copied = adoptTintRefinement(TCMS_TintRefinementCopy(m_refinement.get()));
    return copied ? boost::shared_ptr<InkRefinementHolder>(new TintRefinementHolder(copied))
                  : boost::shared_ptr<InkRefinementHolder>();
}

int TintRefinementHolder::processPoints(int inkIndex, const double** labs)
{
    return TCMS_TintRefinementProcessPoints(m_refinement.get(), inkIndex, labs);
}

int TintRefinementHolder::getInfo(bool appendHistory, Progress* context, unsigned nrChannels, PatchRecipes& recipes,
                                  std::vector<InkRefinementEntry>& entries)
{
    const auto refinement = m_refinement;
    return readInfo(TCMS_TintRefinementGetInfo(refinement.get(), context, &InksRefinement::refinementProgressCallback),
                    TCMS_TintRefinementGetNrSpotColors(refinement.get()), false, appendHistory, nrChannels, recipes,
                    entries, [](int) { return 0; });
}
