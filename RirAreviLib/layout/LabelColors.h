#pragma once
// Black or white labels for a pair of neighbouring patches: the patches'
// estimated Lab (fixed device model) compared with a paper colour. Three
// rules for the page writers of different instruments.
#include "RirAreviLib/core/ColorWriters.h"
#include "RirAreviLib/VynChartColorMath.h"

// Estimated Lab of a writer's colour value.
template <class W>
LabRecord estimateLab(const typename W::Color& colour);
// The writer's paper white or yellow (no other ink).
template <class W>
bool isPaperOrYellow(const typename W::Color& colour);

// CIE76 against paper A (83, 85, 72.5); white when either patch differs by
// more than 15, black when both are paper or yellow.
template <class W>
typename W::Color chooseLabelColor1(const typename W::Color& a, const typename W::Color& b);
// CIE94 against paper B (83, 85, 80): black when both patches and their
// difference stay below 40, or when either is lighter than L 75.
template <class W>
typename W::Color chooseLabelColor2(const typename W::Color& a, const typename W::Color& b);
// CIE94 against paper B: black when both patches stay below 20 and their
// difference below 50.
template <class W>
typename W::Color chooseLabelColor3(const typename W::Color& a, const typename W::Color& b);

#define RIRAREVI_DECLARE_LABEL_COLORS(W)                                                                               \
    template <>                                                                                                        \
    LabRecord estimateLab<W>(const typename W::Color&);                                                                \
    template <>                                                                                                        \
    bool isPaperOrYellow<W>(const typename W::Color&);                                                                 \
    extern template typename W::Color chooseLabelColor1<W>(const typename W::Color&, const typename W::Color&);        \
    extern template typename W::Color chooseLabelColor2<W>(const typename W::Color&, const typename W::Color&);        \
    extern template typename W::Color chooseLabelColor3<W>(const typename W::Color&, const typename W::Color&);
RIRAREVI_FOR_EACH_WRITER(RIRAREVI_DECLARE_LABEL_COLORS)
#undef RIRAREVI_DECLARE_LABEL_COLORS
