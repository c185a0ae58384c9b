// The inks a colour strategy prints with, read from the library's strategy
// and found in the ink books.
#include "Models/StrategyOutputInks.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/OrEmpty.h"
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

// A list of the given length: the read entries in order, the filler where
// fewer were read.
template <class T>
std::vector<T> fitted(int length, const T& filler, const std::vector<T>& read)
{
    // A negative length counts as zero, and the result has exactly the asked length: length 4 with
    // 2 entries read gives those 2 and then 2 fillers, length 1 with 3 read keeps just the first.
    std::vector<T> out(size_t(std::max(0, length)), filler);
    std::copy_n(read.begin(), std::min(out.size(), read.size()), out.begin());
    return out;
}

} // namespace

TColTransf* StrategyOutputInks::handle() const { return m_strategy.handle(); }

// The strategy looks its effective profile up in the library each time it
// is asked; the lists of one query share a single look-up.
ProfileModelPtr StrategyOutputInks::profile() const
{
    // The optional tells "not asked yet" from "asked, and there is none", so a null profile is
    // remembered too and not looked up again. The first answer holds for the life of this object.
    if (!m_profile)
        m_profile = m_strategy.effectiveProfile();
    return *m_profile;
}

int StrategyOutputInks::numProfileInks() const
{
    const ProfileModelPtr effective = profile();
    return effective ? effective->numInks() : 0;
}

int StrategyOutputInks::inkSetNumber() const
{
    const ProfileModelPtr effective = profile();
    return effective ? effective->inkSetNumber() : 0;
}

std::vector<InkModelPtr> StrategyOutputInks::profileInks() const
{
    const ProfileModelPtr effective = profile();
    // Sized by numProfileInks(), so a caller may index up to that count even if the profile hands
    // out fewer inks.
    return fitted(numProfileInks(), unknownInkModel(), effective ? effective->inks() : std::vector<InkModelPtr>());
}

std::vector<std::string> StrategyOutputInks::profileInkAbbreviations() const
{
    const ProfileModelPtr effective = profile();
    return fitted(numProfileInks(), std::string(),
                  effective ? effective->inkAbbreviations() : std::vector<std::string>());
}

int StrategyOutputInks::numExtraOutputInks() const
{
    // No handle and a negative answer from the library both come out as 0, so callers can use the
    // result as a size.
    return handle() ? std::max(0, TCMS_ColTransfGetNumberOfExtraOutputInks(handle())) : 0;
}

InkModelPtr StrategyOutputInks::extraOutputInk(int index) const
{
    // The call below is told no buffer sizes, so both arrays must hold the longest name the
    // library writes.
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
    // The check comes after the whole list is read, so a failed read is reported before a missing
    // ink.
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
    // The library fills in positions among the extra inks, not inks. With 3 extra inks and the
    // answer {0, 2}, filled is 2 and inks 0 and 2 are fetched. The inks are a subset of the extra
    // ones, so n slots are enough.
    std::vector<int> indices(size_t(n), 0);
    // Capped at n so that the loop stays inside the buffer; a negative answer runs it zero times.
    const int filled = std::min(n, TCMS_ColTransfGetExtraOutputInksForCustomValues(handle(), indices.data()));
    for (int i = 0; i < filled; ++i)
        inks.push_back(extraOutputInk(indices[size_t(i)]));
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInks() const
{
    return fitted(numExtraOutputInks(), unknownInkModel(), orEmpty([this] { return extraOutputInkList(true); }));
}

std::vector<InkModelPtr> StrategyOutputInks::extraOutputInksForCustomValues() const
{
    // Not padded to a count, unlike extraOutputInks(): the list may be shorter than expected, so
    // its users must test an index against its size.
    return orEmpty([this] { return extraOutputInkListForCustomValues(true); });
}

// Profile inks come first, then the extra inks that take custom values. outputInkAbbreviations()
// builds its list in the same order, and the two must stay in step.
std::vector<InkModelPtr> StrategyOutputInks::allOutputInks(bool skipCheck) const
{
    const ProfileModelPtr effective = profile();
    std::vector<InkModelPtr> inks = effective ? effective->inks() : std::vector<InkModelPtr>();
    const std::vector<InkModelPtr> extra = extraOutputInkListForCustomValues(skipCheck);
    inks.insert(inks.end(), extra.begin(), extra.end());
    // The extra inks were checked while they were read; this pass is what covers the profile inks.
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

int StrategyOutputInks::numOutputInks() const
{
    try {
        // Asks for the checked list, so one missing extra ink drops all the extra ones from the
        // count: 4 profile inks and 2 extra, one of them missing, give 4 rather than 5 or 6.
        return numProfileInks() + int(extraOutputInkListForCustomValues(false).size());
    } catch (const std::exception& e) {
        logErrorStream() << "Error getting extra output inks for custom values: " << e.what() << '\n';
        return numProfileInks();
    }
}

std::vector<InkModelPtr> StrategyOutputInks::outputInks() const
{
    // The list is read unchecked but cut or padded to numOutputInks(), so after such a fallback
    // the extra inks read here are cut off again.
    return fitted(numOutputInks(), unknownInkModel(), orEmpty([this] { return allOutputInks(true); }));
}

std::vector<std::string> StrategyOutputInks::outputInkAbbreviations() const
{
    std::vector<std::string> letters(size_t(std::max(0, numOutputInks())));
    const std::vector<std::string> profileLetters = profileInkAbbreviations();
    size_t i = 0;
    // i is declared outside the loop because the next loop goes on from where the profile inks
    // end.
    for (; i < letters.size() && i < profileLetters.size(); ++i)
        letters[i] = profileLetters[i];
    const std::vector<InkModelPtr> extra = extraOutputInksForCustomValues();
    // i runs on over all output inks while k counts the extra ones from 0: after 4 profile inks,
    // letters[5] belongs to extra[1].
    for (size_t k = 0; i < letters.size(); ++i, ++k) {
        std::string text;
        if (k < extra.size() && extra[k]) {
            text = extra[k]->shortName();
            if (text.empty())
                text = extra[k]->displayName();
        }
        // An extra ink without any name, or one that could not be read, gets its number among the
        // extra inks, counted from 1: extra[1] becomes "2".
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
    // The row widths, 120 for names and 128 for books, are part of the array types passed to the
    // library, so they cannot be changed here alone. The rows are not initialised and may be read
    // only after the call has succeeded.
    std::unique_ptr<char[][120]> names(new char[size_t(n)][120]);
    std::unique_ptr<char[][128]> books(new char[size_t(n)][128]);
    // Anything but the full count is an error, so a partly filled answer is never used.
    if (TCMS_ColTransfGetNamesOfOutputInks(handle(), names.get(), books.get(), n) != n)
        throw Exceptions::Exception(m_strategy.errorText());
    // The library takes names before books, while the ink look-up wants the book first.
    for (int i = 0; i < n; ++i)
        inks[size_t(i)] = findOrCreateInkModel(books[size_t(i)], names[size_t(i)], false);
    if (!skipCheck)
        checkInksPresent(inks);
    return inks;
}

void StrategyOutputInks::checkInksPresent(const std::vector<InkModelPtr>& inks)
{
    // Stops at the first ink that is null or has no handle in the ink database; a null entry
    // leaves the name in the message empty.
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
        // The model is made before the handle is released, as it is built from that handle. Each
        // handle got here is released here.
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
            // A failed mapping still takes its place, so entry i of the result stays the library's
            // mapping i.
            mappings.emplace_back(unknownInkModel(), unknownInkModel());
        }
    }
    return mappings;
}
