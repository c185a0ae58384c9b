/*
 * Translates a strategy's clean-colour channels between an editable settings object and two text
 * entries in the strategy's settings map. The text is the form that lasts: storing settings writes
 * only the text, and reading them parses that text again into an object held inside the strategy.
 * A change to a settings object therefore reaches a strategy only when it is stored there. Adding
 * and parsing apply the same channel check, so channels accepted by the add functions come back
 * when read.
 */
#include "Imported/HueCoreShared/CleanColors.h"

#include "Imported/HueCoreShared/Private/ColTransf.h"

#include <cstdio>
#include <sstream>

namespace {

// Ranges of channel numbers a stored text may hold; others are dropped.
constexpr int kMaxChannel = 255;

bool validChannel(int channel) { return channel >= 0 && channel <= kMaxChannel; }

TCleanColorsSettings parse(const std::map<std::string, std::string>& settings)
{
    TCleanColorsSettings out;
    // A missing key reads as empty text, which yields no words and leaves the list empty.
    auto find = [&](const char* key) {
        auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    };
    std::istringstream primaries(find("cleanprimaries"));
    for (std::string word; primaries >> word;) {
        int channel = -1;
        // Only the leading number of a word counts, so "2-1" would be read here as channel 2.
        if (std::sscanf(word.c_str(), "%d", &channel) == 1 && validChannel(channel))
            out.primaries.push_back(channel);
    }
    std::istringstream secondaries(find("cleansecondaries"));
    for (std::string word; secondaries >> word;) {
        int first = -1, second = -1;
        // Both numbers must be read: "2-1" gives the pair (2, 1), while "3" alone converts one
        // number and is dropped.
        if (std::sscanf(word.c_str(), "%d-%d", &first, &second) == 2 && validChannel(first) && validChannel(second))
            out.secondaries.emplace_back(first, second);
    }
    return out;
}

} // namespace

TCleanColorsSettings* TCMS_CleanColorsSettingsNew() { return new TCleanColorsSettings; }

void TCMS_CleanColorsSettingsKill(TCleanColorsSettings* settings) { delete settings; }

int TCMS_CleanColorsSettingsAddPrimary(TCleanColorsSettings* settings, int channel)
{
    // A channel outside 0 to kMaxChannel is refused as well as a null object. Duplicates are kept,
    // in the order added.
    if (!settings || !validChannel(channel))
        return 1;
    settings->primaries.push_back(channel);
    return 0;
}

int TCMS_CleanColorsSettingsAddSecondary(TCleanColorsSettings* settings, int first, int second)
{
    if (!settings || !validChannel(first) || !validChannel(second))
        return 1;
    settings->secondaries.emplace_back(first, second);
    return 0;
}

int TCMS_CleanColorsGetNrPrimaries(const TCleanColorsSettings* settings)
{
    return settings ? int(settings->primaries.size()) : 0;
}

int TCMS_CleanColorsGetPrimary(const TCleanColorsSettings* settings, int index, int* channel)
{
    if (!settings || index < 0 || index >= int(settings->primaries.size()) || !channel)
        return 1;
    *channel = settings->primaries[std::size_t(index)];
    return 0;
}

int TCMS_CleanColorsGetNrSecondaries(const TCleanColorsSettings* settings)
{
    return settings ? int(settings->secondaries.size()) : 0;
}

int TCMS_CleanColorsGetSecondary(const TCleanColorsSettings* settings, int index, int* first, int* second)
{
    if (!settings || index < 0 || index >= int(settings->secondaries.size()) || !first || !second)
        return 1;
    *first = settings->secondaries[std::size_t(index)].first;
    *second = settings->secondaries[std::size_t(index)].second;
    return 0;
}

const TCleanColorsSettings* TCMS_ColTransfGetCleanColorSettings(const TColTransf* strategy)
{
    if (!strategy)
        return nullptr;
    // Each call overwrites the same object, so references into the lists from an earlier call do
    // not survive it.
    strategy->cleanColors = parse(strategy->settings);
    return &strategy->cleanColors;
}

int TCMS_ColTransfSetCleanColorsSettings(TColTransf* strategy, const TCleanColorsSettings* settings)
{
    if (!strategy || !settings)
        return 1;
    std::string primaries, secondaries;
    for (int channel : settings->primaries)
        primaries += (primaries.empty() ? "" : " ") + std::to_string(channel);
    for (const auto& [first, second] : settings->secondaries)
        secondaries += (secondaries.empty() ? "" : " ") + std::to_string(first) + "-" + std::to_string(second);
    // An empty list removes its key, so no blank entry stays in the settings. Channels 0, 1 and 2
    // are stored as "0 1 2", the pairs (2, 1) and (2, 0) as "2-1 2-0".
    auto store = [&](const char* key, const std::string& value) {
        if (value.empty())
            strategy->settings.erase(key);
        else
            strategy->settings[key] = value;
    };
    store("cleanprimaries", primaries);
    store("cleansecondaries", secondaries);
    return 0;
}
