// Tone values of one channel's single-ink ramp in a measured chart: the
// tints with a dot area from densities or a colour difference from paper.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class TCgats;

// Samples whose other three device values are 0 (the paper belongs to every
// ramp), in rising tint order; a later sample of a tint replaces an earlier.
std::vector<int> singleInkRampSamples(const boost::shared_ptr<TCgats>& chart, int channel);
// Inputs: the tints as the chart holds them; outputs: dot area (Murray-
// Davies against paper and solid, at most 100) through the density filter
// (0..3; above 3 the filter in which the solid is densest). Both lists stay
// empty when the ramp has no sample or its solid is no denser than paper.
void densityToneValues(const boost::shared_ptr<TCgats>& chart, int channel, std::vector<double>* inputs,
                       std::vector<double>* outputs, int densityFilter);
// Outputs: the CIELAB difference from paper, scaled so that the largest is
// 100. Both lists stay empty when the ramp has no sample or never differs
// from paper.
void deltaEToneValues(const boost::shared_ptr<TCgats>& chart, int channel, std::vector<double>* inputs,
                      std::vector<double>* outputs);
