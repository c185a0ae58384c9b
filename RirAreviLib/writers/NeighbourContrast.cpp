// Neighbour contrast of randomized charts: one pass over all ordered pairs
// of positions, exchanging two patches when the exchange raises the colour
// difference to the neighbours on both sides. Lab estimates are cached per
// position and follow the exchanges; strip ends are fixed per position.
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "RirAreviLib/colormath/ColorDifference.h"
#include "RirAreviLib/layout/MeasureInstrument.h"

namespace {
double difference(const LabRecord& x, const LabRecord& y) { return RirAreviLib::colormath::getDeltaE(&x, &y, 0); }
} // namespace

template <class W>
void MeasureInstrument<W>::raiseNeighbourContrast(int32_t stripLength, std::vector<Color>& colors,
                                                  std::vector<int32_t>& order, int32_t count)
{
    const std::size_t n = count <= 0 ? 0 : std::min(colors.size(), static_cast<std::size_t>(count));
    if (n == 0)
        return;
    // Without a strip length no position starts or ends a strip, so the first
    // one would look left of the list.
    if (stripLength <= 0)
        throw eDivisionByZero;
    const double a = stripLength;
    auto startsStrip = [a](std::size_t p) { return std::fmod(static_cast<double>(p), a) == 0; };
    auto endsStrip = [a](std::size_t p) { return std::fmod(static_cast<double>(p), a) == a - 1; };

    // Refuse before the first exchange, so a bad call leaves both lists as they were.
    if (order.size() < n)
        throw std::out_of_range("raiseNeighbourContrast: index list shorter than the positions");
    for (std::size_t p = 0; p < n; ++p)
        if (!endsStrip(p) && p + 1 >= colors.size())
            throw std::out_of_range("raiseNeighbourContrast: strip runs past the colour list");

    const std::size_t known = std::min(colors.size(), n + 1);
    std::vector<LabRecord> lab(known);
    for (std::size_t i = 0; i < known; ++i)
        lab[i] = estimateLab<W>(colors[i]);
    std::vector<LabRecord> leadIn(n), leadOut(n);
    for (std::size_t p = 0; p < n; ++p) {
        const int32_t position = static_cast<int32_t>(p);
        if (startsStrip(p))
            leadIn[p] = estimateLab<W>(this->getStripStartColor(stripLength, position));
        if (endsStrip(p))
            leadOut[p] = estimateLab<W>(this->getStripEndColor(stripLength, position));
    }
    auto before = [&](std::size_t p) -> const LabRecord& { return startsStrip(p) ? leadIn[p] : lab[p - 1]; };
    auto after = [&](std::size_t p) -> const LabRecord& { return endsStrip(p) ? leadOut[p] : lab[p + 1]; };

    for (std::size_t p = 0; p < n; ++p) {
        for (std::size_t q = 0; q < n; ++q) {
            if (q == p)
                continue;
            const LabRecord P = lab[p], Q = lab[q];
            const LabRecord Pprev = before(p), Pnext = after(p), Qprev = before(q), Qnext = after(q);
            const bool leftGains =
                difference(Qprev, P) + difference(Pprev, Q) > difference(Qprev, Q) + difference(Pprev, P);
            const bool rightGains =
                difference(P, Qnext) + difference(Q, Pnext) > difference(Q, Qnext) + difference(P, Pnext);
            if (leftGains && rightGains) {
                std::swap(colors[p], colors[q]);
                std::swap(order[p], order[q]);
                std::swap(lab[p], lab[q]);
            }
        }
    }
}

#define RIRAREVI_INSTANTIATE_NEIGHBOUR_CONTRAST(W)                                                                     \
    template void MeasureInstrument<W>::raiseNeighbourContrast(int32_t, std::vector<typename W::Color>&,               \
                                                               std::vector<int32_t>&, int32_t);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_INSTANTIATE_NEIGHBOUR_CONTRAST)
