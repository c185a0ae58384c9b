// The program's exception option codes and the library's, and the Lab of
// output-ink values layered for double strike.
#include "Models/StrategyExceptionTypes.h"

#include "AppServices/LogStreams.h"

#include <algorithm>
#include <array>
#include <ostream>

// Not reversible for each code: 3 and 6 both become 13, which reads back as 3, and an unlisted
// code becomes 4, which reads back as 0.
int toColTransfInkOption(ExceptionType type)
{
    switch (type) {
    case -1: return 0;
    case 0: return 4;
    case 1: return 6;
    case 2: return 10;
    case 3: return 13;
    case 4: return 8;
    case 5: return 9;
    case 6: return 13;
    case 7: return 12;
    default: return 4;
    }
}

ExceptionType fromColTransfInkOption(int option)
{
    switch (option) {
    case 0: return -1;
    case 4: return 0;
    case 6: return 1;
    case 10: return 2;
    case 13: return 3;
    case 8: return 4;
    case 9: return 5;
    case 12: return 7;
    default: logErrorStream() << "Unrecognised exception type: " << option << '\n'; return 8;
    }
}

// Anything but the five listed codes counts as carrying values, including the 8 that stands for an
// unrecognised option.
bool exceptionTypeHasCustomValues(ExceptionType type)
{
    return type != -1 && type != 1 && type != 3 && type != 4 && type != 5;
}

// lab and layers are written only once each conversion has succeeded; on false they keep their old
// contents.
bool layeredInkValuesToLab(const std::vector<double>& values, const DeviceToLab& toLab, double* lab,
                           std::vector<std::vector<double>>* layers)
{
    const std::size_t n = values.size();
    double paper[3];
    if (!toLab(std::vector<double>(n, 1.0), paper))
        return false;
    std::vector<std::vector<double>> all;
    for (int j = 0;; ++j) {
        std::vector<double> device(n, 1.0);
        bool more = false;
        for (std::size_t k = 0; k < n; ++k) {
            // The values {1.5, 0.4} give layer 0 = {0.0, 0.6} and, as 1.5 exceeded 1.0, layer 1 =
            // {0.5, 1.0}. A value of exactly 2.0 needs two layers, not three.
            const double d = values[k] - j;
            if (d > 1.0) {
                device[k] = 0.0;
                more = true;
            } else if (d > 0.0)
                device[k] = 1.0 - d;
        }
        all.push_back(device);
        if (!more)
            break;
    }
    std::vector<std::array<double, 3>> labs(all.size());
    for (std::size_t j = 0; j < all.size(); ++j)
        if (!toLab(all[j], labs[j].data()))
            return false;
    double l = labs[0][0];
    // Each further layer darkens by its lightness relative to paper: 50 and 70 on paper of 95 give
    // 50 * 70 / 95 = 36.8. The test avoids dividing by zero.
    for (std::size_t j = 1; j < labs.size(); ++j)
        l *= paper[0] != 0.0 ? labs[j][0] / paper[0] : 0.0;
    lab[0] = std::clamp(l, 0.0, 100.0);
    for (int c = 1; c < 3; ++c) {
        double product = 1.0, sum = 0.0;
        for (const auto& x : labs) {
            const double diff = paper[c] - x[c];
            product *= diff < 0 ? (diff + 128.0) / 128.0 : (128.0 - diff) / 128.0;
            sum += x[c];
        }
        // With paper at 0 and layers at 20 and 30, the product is 108/128 * 98/128 = 0.646 and v
        // is 128 - 82.7 = 45.3. A single layer comes out unchanged.
        const double v = sum > 0 ? paper[c] - 128.0 * product + 128.0 : 128.0 * product + paper[c] - 128.0;
        lab[c] = std::clamp(v, -128.0, 128.0);
    }
    if (layers)
        layers->swap(all);
    return true;
}
