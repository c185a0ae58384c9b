// The inks a colour strategy prints with, read from the library's strategy
// and found in the ink books.
#include "Models/StrategyOutputInks.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include "AppServices/LogStreams.h"
#include "Keywords/Exception.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// The answer of a raising query, or an empty one when it raises.
template <class Query>
auto orEmpty(Query query) -> decltype(query())
{
    try {
        return query();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

TColTransf* StrategyOutputInks::handle() const { return m_strategy.handle(); }

int StrategyOutputInks::numProfileInks() const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    return profile ? profile->numInks() : 0;
}

int StrategyOutputInks::inkSetNumber() const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    return profile ? profile->inkSetNumber() : 0;
}

std::vector<InkModelPtr> StrategyOutputInks::profileInks() const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    std::vector<InkModelPtr> inks(size_t(std::max(0, profile ? profile->numInks() : 0)), unknownInkModel());
    if (profile) {
        const std::vector<InkModelPtr> named = profile->inks();
        for (size_t i = 0; i < inks.size() && i < named.size(); ++i)
            inks[i] = named[i];
    }
    return inks;
}

std::vector<std::string> StrategyOutputInks::profileInkAbbreviations() const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    std::vector<std::string> letters(size_t(std::max(0, profile ? profile->numInks() : 0)));
    if (profile) {
        const std::vector<std::string> known = profile->inkAbbreviations();
        for (size_t i = 0; i < letters.size() && i < known.size(); ++i)
            letters[i] = known[i];
    }
    return letters;
}

int StrategyOutputInks::numExtraOutputInks() const
{
    return handle() ? std::max(0, TCMS_ColTransfGetNumberOfExtraOutputInks(handle())) : 0;
}

InkModelPtr StrategyOutputInks::extraOutputInk(int index) const
{
    char book[256] = {}, ink[256] = {};
    if (TCMS_ColTransfGetExtraOutputInk(handle(), index, book, ink) != 0)
        throw Exceptions::Exception(m_strategy.errorText());
    return findOrCreateInkModel(book, ink, false);
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInkList(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    if (!handle())
        return inks;
    const int n = TCMS_ColTransfGetNumberOfExtraOutputInks(handle());
    for (int i = 0; i < n; ++i)
        inks.push_back(extraOutputInk(i));
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInkListForCustomValues(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    const int n = numExtraOutputInks();
    if (n <= 0)
        return inks;
    std::vector<int> indices(size_t(n), 0);
    const int filled = std::min(n, TCMS_ColTransfGetExtraOutputInksForCustomValues(handle(), indices.data()));
    for (int i = 0; i < filled; ++i)
        inks.push_back(extraOutputInk(indices[size_t(i)]));
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInks() const
{
    std::vector<InkModelPtr> inks(size_t(numExtraOutputInks()), unknownInkModel());
    try {
        const std::vector<InkModelPtr> listed = extraOutputInkList(true);
        for (size_t i = 0; i < inks.size() && i < listed.size(); ++i)
            inks[i] = listed[i];
    } catch (const std::exception&) {
    }
    return inks;
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInksForCustomValues() const
{
    return orEmpty([this] { return extraOutputInkListForCustomValues(true); });
}

std::vector<InkModelPtr> StrategyOutputInks::allOutputInks(bool skipCheck) const
{
    const ProfileModelPtr profile = m_strategy.effectiveProfile();
    std::vector<InkModelPtr> inks = profile ? profile->inks() : std::vector<InkModelPtr>();
    const std::vector<InkModelPtr> extra = extraOutputInkListForCustomValues(skipCheck);
    inks.insert(inks.end(), extra.begin(), extra.end());
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

int StrategyOutputInks::numOutputInks() const
{
    try {
        return numProfileInks() + int(extraOutputInkListForCustomValues(false).size());
    } catch (const std::exception& e) {
        logErrorStream() << "Error getting extra output inks for custom values: " << e.what() << '\n';
        return numProfileInks();
    }
}

std::vector<InkModelPtr> StrategyOutputInks::outputInks() const
{
    std::vector<InkModelPtr> inks(size_t(std::max(0, numOutputInks())), unknownInkModel());
    try {
        const std::vector<InkModelPtr> all = allOutputInks(true);
        for (size_t i = 0; i < inks.size() && i < all.size(); ++i)
            inks[i] = all[i];
    } catch (const std::exception&) {
    }
    return inks;
}

std::vector<std::string> StrategyOutputInks::outputInkAbbreviations() const
{
    std::vector<std::string> letters(size_t(std::max(0, numOutputInks())));
    const std::vector<std::string> profileLetters = profileInkAbbreviations();
    size_t i = 0;
    for (; i < letters.size() && i < profileLetters.size(); ++i)
        letters[i] = profileLetters[i];
    const std::vector<InkModelPtr> extra = extraOutputInksForCustomValues();
    for (size_t k = 0; i < letters.size(); ++i, ++k) {
        std::string text;
        if (k < extra.size() && extra[k]) {
            text = extra[k]->shortName();
            if (text.empty())
                text = extra[k]->displayName();
        }
        letters[i] = text.empty() ? std::to_string(k + 1) : text;
    }
    return letters;
}

std::vector<InkModelPtr> StrategyOutputInks::transformOutputInks(bool skipCheck) const
{
    std::vector<InkModelPtr> inks;
    const int n = handle() ? TCMS_ColTransfGetNumberOfOutputInks(handle()) : 0;
    if (n <= 0)
        return inks;
    inks.assign(size_t(n), unknownInkModel());
    std::unique_ptr<char[][120]> names(new char[size_t(n)][120]);
    std::unique_ptr<char[][128]> books(new char[size_t(n)][128]);
    if (TCMS_ColTransfGetNamesOfOutputInks(handle(), names.get(), books.get(), n) != n)
        throw Exceptions::Exception(m_strategy.errorText());
    for (int i = 0; i < n; ++i)
        inks[size_t(i)] = findOrCreateInkModel(books[size_t(i)], names[size_t(i)], false);
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

void StrategyOutputInks::checkInksPresent(const std::vector<InkModelPtr>& inks)
{
    for (const auto& ink : inks)
        if (!ink || !ink->tinkHandle())
            throw std::runtime_error("Missing ink: " + (ink ? ink->bookName() + " " + ink->inkName() : std::string()));
}

std::vector<InkModelPtr> StrategyOutputInks::inkModificationInks() const
{
    std::vector<InkModelPtr> inks;
    const int n = handle() ? TCMS_ColTransfGetNumberOfInkModification(handle()) : 0;
    for (int i = 0; i < n; ++i) {
        const TCMS::InkModification* m = TCMS_ColTransfGetInkModification(handle(), i);
        inks.push_back(
            findOrCreateInkModel(TCMS_InkModificationGetBookName(m), TCMS_InkModificationGetInkName(m), false));
    }
    return inks;
}

std::vector<std::pair<InkModelPtr, InkModelPtr>> StrategyOutputInks::inkMappings() const
{
    std::vector<std::pair<InkModelPtr, InkModelPtr>> mappings;
    const int n = handle() ? TCMS_ColTransfGetNumberOfInkMapping(handle()) : 0;
    const auto library = colorLibrary();
    // One side of a mapping: the ink book's model of the named ink.
    auto side = [&](const char* book, const char* ink) {
        TInk* handle = TIDB_GetInk(library, book, ink);
        InkModelPtr model = inkModelForHandle(handle);
        if (handle)
            TInk_Kill(handle);
        return model;
    };
    for (int i = 0; i < n; ++i) {
        const char *fromBook = nullptr, *fromInk = nullptr, *toBook = nullptr, *toInk = nullptr;
        if (TCMS_ColTransfGetInkMapping(handle(), i, &fromBook, &fromInk, &toBook, &toInk) == 0) {
            // Both names first: the library keeps them only until its next answer.
            const std::string names[4] = {fromBook, fromInk, toBook, toInk};
            InkModelPtr from = side(names[0].c_str(), names[1].c_str());
            mappings.emplace_back(from, side(names[2].c_str(), names[3].c_str()));
        } else {
            logErrorStream() << "Could not get ink mapping\n";
            mappings.emplace_back(unknownInkModel(), unknownInkModel());
        }
    }
    return mappings;
}
