#pragma once
// Matching of a chart's reference colours against a sorted reference chart
// holding the same colours in another order: for every reference colour, in
// file order, the first free position of an equal colour in the sorted chart,
// or S, S + 1, ... (S = colours in the sorted chart) when none is free.
// Colours compare field by field as single-precision numbers; the fields
// depend on the colour mode (none for Lab and spot colours).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct ChartParams;
class IT8Data;

// Fields compared for a colour mode; empty when the mode is not matched.
std::vector<std::string> sortedReferenceFields(int32_t colorMode);

// Positions for the first referenceCount sets of `reference` among the first
// sortedCount sets of `sorted`. Each equal colour found already taken is
// reported on `log`. Linear in the number of sets (a hash of the values).
std::vector<int32_t> matchSortedReference(int32_t colorMode, const IT8Data& reference, int32_t referenceCount,
                                          const IT8Data& sorted, int32_t sortedCount, std::ostream& log);

// Takes the reference colours of params (chartReference), reads
// params.sortedRefDataName with writer W's reference reader and replaces `positions`; does nothing unless
// params.useRandomizedReference is set. Reading errors are thrown before
// `positions` changes.
template <class W>
void orderReferenceColors(const ChartParams& params, std::vector<int32_t>& positions);
