// Patch sets made on demand from the ink count and step count in their
// name, and kept; scrambling by a generator seeded from the chart, so the
// same chart always gives the same order.
#include "Imported/HueMeasureShared/PatchSets.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <charconv>
#include <string>
#include <system_error>

namespace {

// A number as printf writes it in the C locale ("%.<precision>f" for fixed,
// "%.<precision>g" for general), whatever locale the process runs in.
std::string cNumber(double v, std::chars_format form, int precision)
{
    // The longest double in fixed form has 309 digits before its point, so 400 characters also
    // leave room for a sign and dozens of decimals; a failed conversion gives "0".
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

// Ascending, because the list of names follows this order and promises the fewest patches first.
constexpr int kStepCounts[] = {2, 3, 5};
// With this limit 2 steps go up to 12 inks (4096 patches), 3 steps up to 7 (2187) and 5 steps up
// to 5 (3125).
constexpr std::size_t kMaxPatches = 5000;

// Guards g_patchSets, both the lookup and the making of a missing chart.
std::mutex g_mutex;
std::map<std::string, std::unique_ptr<TCgats>> g_patchSets;

// Four channels get the CMYK names; another count n gets nCLR_1 to nCLR_n, so 6 gives 6CLR_1 to
// 6CLR_6, and zero or less gives no fields.
std::vector<std::string> channelFields(int channels)
{
    if (channels == 4)
        return {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    std::vector<std::string> fields;
    for (int c = 0; c < channels; ++c)
        fields.push_back(std::to_string(channels) + "CLR_" + std::to_string(c + 1));
    return fields;
}

// Steps to the power of inks, but the loop stops at the first product above kMaxPatches, so many
// inks cannot overflow it. Beyond the limit the result only means "too many": 15 inks at 5 steps
// stop at 15625.
std::size_t patchCount(int inks, int steps)
{
    std::size_t count = 1;
    for (int i = 0; i < inks && count <= kMaxPatches; ++i)
        count *= std::size_t(steps);
    return count;
}

// The one spelling of a name: the list is made with it and parseName compares against it.
std::string patchSetName(int inks, int steps)
{
    return std::to_string(inks) + " INKS, " + std::to_string(steps) + " STEPS";
}

// Four significant digits: 33.3333 is written as 33.33, while the patch sets' own steps (0, 25,
// 50, 75, 100) come out exact.
std::string formatNumber(double value) { return cNumber(value, std::chars_format::general, 4); }

std::string cgatsText(const std::vector<std::string>& fields, const std::vector<std::vector<double>>& rows,
                      const std::string& originator)
{
    std::ostringstream text;
    // The field count is one more than the given fields, for the SAMPLE_ID that leads each row.
    text << "CGATS.17\nORIGINATOR \"" << originator << "\"\nNUMBER_OF_FIELDS " << fields.size() + 1
         << "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (const std::string& field : fields)
        text << ' ' << field;
    text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " << rows.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text << i + 1;
        for (double value : rows[i])
            text << ' ' << formatNumber(value);
        text << '\n';
    }
    text << "END_DATA\n";
    return text.str();
}

// Every combination of the inks at the steps, the first ink changing
// fastest.
std::unique_ptr<TCgats> makePatchSet(int inks, int steps)
{
    const std::size_t count = patchCount(inks, steps);
    std::vector<std::vector<double>> rows;
    rows.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::vector<double> row;
        std::size_t rest = index;
        for (int ink = 0; ink < inks; ++ink) {
            // The index is read as a number in base steps, one digit per ink. With 4 inks and 3
            // steps, index 5 has the digits 2, 1, 0, 0 and gives 100, 50, 0, 0. Steps is at least
            // 2 here, so the divisor is never zero.
            row.push_back(100.0 * double(rest % std::size_t(steps)) / double(steps - 1));
            rest /= std::size_t(steps);
        }
        rows.push_back(std::move(row));
    }
    auto chart = std::make_unique<TCgats>(TCgats::FromText(cgatsText(channelFields(inks), rows, "patch set")));
    return chart->IsValid() ? std::move(chart) : nullptr;
}

bool parseName(const char* name, int& inks, int& steps)
{
    if (!name)
        return false;
    char rest = 0;
    // The trailing %c catches text after the name: a third conversion means something follows
    // STEPS.
    if (std::sscanf(name, "%d INKS, %d STEPS%c", &inks, &steps, &rest) != 2)
        return false;
    // Writing the name again and comparing refuses other spellings that sscanf lets through, such
    // as "04 INKS, 3 STEPS", so one set cannot be kept under two keys.
    return patchSetName(inks, steps) == name && inks > 0 && inks <= 15
           && std::find(std::begin(kStepCounts), std::end(kStepCounts), steps) != std::end(kStepCounts)
           && patchCount(inks, steps) <= kMaxPatches;
}

void setError(char* errorText, const std::string& text)
{
    if (!errorText)
        return;
    // 255 characters and the terminating zero fill the caller's 256; longer text is cut.
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    std::memcpy(errorText, text.data(), length);
    errorText[length] = 0;
}

} // namespace

std::vector<std::string> TCMS_ListPatchSets(int inkSet)
{
    const int inks = int(TIDB_GetInkSetInksInInkSet(inkSet).size());
    std::vector<std::string> names;
    if (inks == 0)
        return names;
    for (int steps : kStepCounts)
        if (patchCount(inks, steps) <= kMaxPatches)
            names.push_back(patchSetName(inks, steps));
    return names;
}

const TCgats* TCMS_GetPatchSet(const char* name)
{
    int inks = 0;
    int steps = 0;
    if (!parseName(name, inks, steps))
        return nullptr;
    // Held while the chart is made, so two threads asking for the same set get one chart.
    std::lock_guard<std::mutex> lock(g_mutex);
    // The map owns the charts through pointers, so a returned address stays good as more sets are
    // added. A set that could not be made leaves a null entry and is tried again at the next call.
    std::unique_ptr<TCgats>& chart = g_patchSets[name];
    if (!chart)
        chart = makePatchSet(inks, steps);
    return chart.get();
}

TCgats* TCMS_CGATSScrambledCopy(const TCgats* chart, char* errorText)
{
    // Clears an earlier message, so that the text is empty after a success.
    setError(errorText, "");
    if (!chart || !chart->IsValid()) {
        setError(errorText, "No valid chart to scramble");
        return nullptr;
    }
    const int samples = chart->GetNrSamples(0);
    const int channels = chart->GetNrProcessColors(0);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < samples; ++i) {
        // A negative channel count would turn into a huge size; it becomes an empty row instead.
        std::vector<double> row(std::size_t(std::max(channels, 0)));
        chart->GetCoordinates(0, i, row.data());
        rows.push_back(std::move(row));
    }
    // The whole chart text is the seed, so a change to any character of it may give another order.
    std::seed_seq seed(chart->GetText().begin(), chart->GetText().end());
    std::mt19937 generator(seed);
    // Whole rows move, which keeps each patch's ink values together; the numbers 1 to n are given
    // afterwards, when the text is written.
    std::shuffle(rows.begin(), rows.end(), generator);
    auto copy = std::make_unique<TCgats>(TCgats::FromText(cgatsText(channelFields(channels), rows, "scrambled")));
    if (!copy->IsValid()) {
        setError(errorText, "Could not write the scrambled chart: " + copy->GetErrorText());
        return nullptr;
    }
    return copy.release();
}
