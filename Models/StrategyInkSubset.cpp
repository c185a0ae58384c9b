// The inks a colour strategy does not separate into, as the library's
// strategy keeps them.
#include "Models/StrategyInkSubset.h"

#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/InkSetNames.h"
#include "Models/StrategyModel.h"
#include "Models/StrategyProgress.h"

#include "AppServices/LogStreams.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <algorithm>

// Reads and writes the set of inks that the library keeps out of a strategy's separation, and
// derives other views from it. The methods that need a profile compare inks with those of the
// effective one, and setInkSubset turns an ink set into exclusions before handing them to
// setInksForMC. Nothing is cached here: the set is read from the library again through the
// strategy's handle, so a strategy without a handle has an empty set and refuses changes.
TColTransf* StrategyInkSubset::handle() const { return m_strategy.handle(); }

std::set<InkModelPtr> StrategyInkSubset::inksForMC() const
{
    std::set<InkModelPtr> inks;
    if (!handle())
        return inks;
    for (const TCMS::InkInfo& info : TCMS_ColTransfGetInksForMC(handle()))
        inks.insert(findOrCreateInkModel(info.bookName, info.inkName, false));
    return inks;
}

bool StrategyInkSubset::setInksForMC(const std::set<InkModelPtr>& inks, bool recalculate, Progress* progress) const
{
    if (!handle())
        return false;
    std::vector<TCMS::InkInfo> infos;
    for (const auto& ink : inks) {
        TCMS::InkInfo info;
        info.Set(ink->bookName(), ink->inkName());
        infos.push_back(info);
    }
    ActiveStrategyProgress active(progress);
    if (TCMS_ColTransfSetInksForMC(handle(), infos, recalculate ? 2 : 0, 2, strategyProgressCallback, progress) != 0) {
        logErrorStream() << "TCMS_ColTransfSetInksForMC() failed\n";
        return false;
    }
    return true;
}

bool StrategyInkSubset::setInkSubset(int inkSet, bool recalculate, Progress* progress) const
{
    const std::vector<InkModelPtr> inks = m_strategy.profileInks();
    const std::vector<int> own = inkSetInkCodes(m_strategy.inkSetNumber());
    const std::vector<int> wanted = inkSetInkCodes(inkSet);
    std::set<InkModelPtr> excluded;
    // Codes and ink models are paired by position, so the loop stops at the shorter list. With own
    // codes 1, 2, 3, 4 and wanted codes 1, 2, 3, only the fourth ink is excluded.
    for (size_t i = 0; i < own.size() && i < inks.size(); ++i)
        if (std::find(wanted.begin(), wanted.end(), own[i]) == wanted.end())
            excluded.insert(inks[i]);
    return setInksForMC(excluded, recalculate, progress);
}

std::string StrategyInkSubset::inkUsageText(const std::set<InkModelPtr>& inks) const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    std::string text;
    // An empty set gives an empty text, not a row of plus signs. With the fourth of four inks in
    // the set the text is +++-.
    if (inks.empty() || !profile)
        return text;
    for (const InkModelPtr& ink : m_strategy.profileInks())
        text += inks.count(ink) ? '-' : '+';
    return text;
}

int StrategyInkSubset::strategyInkSetNumber() const
{
    const std::set<InkModelPtr> excluded = inksForMC();
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    if (excluded.empty() && profile)
        return profile->inkSetNumber();
    std::vector<InkModelPtr> remaining;
    if (profile)
        for (const InkModelPtr& ink : profile->inks())
            if (!excluded.count(ink))
                remaining.push_back(ink);
    // -1 stands for no ink set: there is no effective profile, or all its inks are excluded.
    return remaining.empty() ? -1 : inkSetNumberOfInks(remaining, false);
}

bool StrategyInkSubset::excludesOnlyFourthInk() const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    if (!profile)
        return false;
    const std::vector<InkModelPtr> inks = profile->inks();
    // The fourth ink is read by index below, so a shorter list must end here.
    if (inks.size() < 4)
        return false;
    const std::set<InkModelPtr> excluded = inksForMC();
    return !excluded.count(inks[0]) && !excluded.count(inks[1]) && !excluded.count(inks[2]) && excluded.count(inks[3]);
}
