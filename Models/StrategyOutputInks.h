// The inks a colour strategy prints with: those of its effective profile,
// its extra output inks (all of them, and those that take custom values),
// the output inks of its transform, its ink modifications and mappings.
#pragma once

#include <boost/shared_ptr.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class InkModel;
using InkModelPtr = boost::shared_ptr<InkModel>;
class ProfileModel;
using ProfileModelPtr = boost::shared_ptr<ProfileModel>;
class StrategyModel;
struct TColTransf;

class StrategyOutputInks
{
public:
    explicit StrategyOutputInks(const StrategyModel& strategy) : m_strategy(strategy) {}

    // The forms without skipCheck throw for an ink the ink database lacks;
    // the others fill what they cannot read with the "<unknown>" ink.
    int numProfileInks() const;
    int inkSetNumber() const;
    std::vector<InkModelPtr> profileInks() const;
    std::vector<std::string> profileInkAbbreviations() const;
    int numExtraOutputInks() const;
    std::vector<InkModelPtr> extraOutputInkList(bool skipCheck) const;
    std::vector<InkModelPtr> extraOutputInkListForCustomValues(bool skipCheck) const;
    std::vector<InkModelPtr> extraOutputInks() const;
    std::vector<InkModelPtr> extraOutputInksForCustomValues() const;
    std::vector<InkModelPtr> allOutputInks(bool skipCheck) const;
    int numOutputInks() const;
    std::vector<InkModelPtr> outputInks() const;
    std::vector<std::string> outputInkAbbreviations() const;
    std::vector<InkModelPtr> transformOutputInks(bool skipCheck) const;
    static void checkInksPresent(const std::vector<InkModelPtr>& inks);
    std::vector<InkModelPtr> inkModificationInks() const;
    std::vector<std::pair<InkModelPtr, InkModelPtr>> inkMappings() const;

private:
    // Every look-up of the strategy goes through these two.
    TColTransf* handle() const;
    ProfileModelPtr profile() const;
    InkModelPtr extraOutputInk(int index) const;

    const StrategyModel& m_strategy;
    mutable std::optional<ProfileModelPtr> m_profile;
};
