// Runs of equal pixels in a planar line: flat areas convert each colour once.
#pragma once

#include <cstddef>
#include <vector>

namespace huecore {

class PlanarRuns
{
public:
    // Finds the runs of the line (n planes of `pixels` bytes). True when at
    // least one pixel in sixteen repeats its left neighbour: the runs'
    // first pixels are then gathered as planes of count() pixels.
    bool collect(const unsigned char* const* in, int n, size_t pixels);
    size_t count() const { return starts_.size(); }
    const unsigned char* pixels() const { return gathered_.data(); }
    // Room for the converted runs: m planes of count() pixels.
    unsigned char* output(int m);
    // Writes every run's converted colour over the run in the output lines.
    void expand(unsigned char* const* out, int m) const;

private:
    std::vector<size_t> starts_;
    size_t pixels_ = 0;
    std::vector<unsigned char> gathered_, converted_;
};

} // namespace huecore
