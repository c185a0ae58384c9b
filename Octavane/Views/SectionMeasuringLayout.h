// The chart layout on which one section of an extended-gamut profile is
// measured: the built-in CMYK layout with the section's extra ink in the
// channel of the process ink it replaces, registered under the legacy
// layout name. At most one such layout exists: each call replaces it.
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

class LayoutModel;

// The new layout; empty when the source layout is missing or the data
// cannot be made. std::runtime_error when the previous one cannot be deleted.
boost::shared_ptr<LayoutModel> createSectionMeasuringLayout(int sectionKind);
// The layout made above, once its section has been measured; until then it
// stays in the colour settings' layouts folder, where the user takes the
// chart to print. std::runtime_error when it cannot be deleted.
void removeSectionMeasuringLayout();
// The four inks (model numbering) of a section kind's chart and the
// channel map of a source layout of inkCount inks for it.
std::vector<int> sectionMeasuringChannelMap(int sectionKind, int inkCount);
