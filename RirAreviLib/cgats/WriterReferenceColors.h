#pragma once
// Reference colours of a chart in the colour value of its writer:
// IT8Data::referenceColors<W> for the seven writers of ColorWriters.h.
// The reader fills plain channel records; these turn them into the values
// the chart classes draw with.

#include "RirAreviLib/core/ColorWriters.h"
#include "RirAreviLib/cgats/IT8Data.h"

#define RIRAREVI_DECLARE_WRITER_REFERENCE_COLORS(W)                                                                    \
    template <>                                                                                                        \
    void IT8Data::referenceColors<W>(std::vector<typename W::Value> & list) const;
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_WRITER_REFERENCE_COLORS)
#undef RIRAREVI_DECLARE_WRITER_REFERENCE_COLORS
