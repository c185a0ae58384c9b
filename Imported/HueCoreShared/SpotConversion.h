// Spot colours through a colour strategy of a colour-settings database:
// separations (spot inks) converted to the strategy's output inks, the
// colorimetric conversion of one spot, the reference Lab the strategy
// matches a spot to, and the recalculation of exceptions whose values are
// converted ones. The output inks of such a strategy are the inks of its
// effective profile (destination, else source) followed by its extra
// output inks that take custom values (StrategyInks.h); its key
// "doublestrike" ("i>j;...", output channel indices) names channels j that
// print a second hit of channel i.
#pragma once

#include "Imported/HueCoreShared/StrategyInks.h"

#include <map>
#include <vector>

struct TColTransf;
struct TInk;

namespace TCMS {
// How the exceptions are recalculated; the library's own modes, passed on.
using ColTransfRecalculateAdvItem = int;
} // namespace TCMS

// Sets up the conversion of count separations of inBytes (1) bytes each,
// inMin..inMax (the ink's full tone), to outCount output channels
// (outMin..outMax, full ink at outMax), interleaved, pixels per block.
// inkUsage has one character per ink of the effective profile: '-' keeps
// that ink out of the spot colours. progress gets the context and is
// asked while the conversion is built; an answer of 1 stops it. 0 on
// success; -2 when stopped; non-zero with the reason in the strategy's
// error text otherwise.
int TCMS_ColTransfInitConvert(TColTransf* strategy, TInk** inks, const double* opacities, int count, int inBytes,
                              int inMin, int inMax, int outCount, int outMin, int outMax, int interleaved, int pixels,
                              TCMS_ProgressFunction progress, const char* inkUsage, void* context,
                              const void* reserved1, const void* reserved2, bool reserved3);
// The second-hit channels of the output: channel index -> its second hit.
std::map<int, int> TCMS_ColTransfGetDoubleStrikeInksInOutput(const TColTransf* strategy);
// The spot ink at full tone through the effective profile only, as device
// values (1.0 = no ink) into values (room for 7); answers the number of
// channels written, negative on failure.
int TCMS_ColtransfGetColorimetricConversion(TColTransf* strategy, const TInk* ink, double* values, void* reserved);
// The Lab (D50) the strategy matches the spot ink to; 0 on success.
int TCMS_ColTransfGetReferenceLab(const TColTransf* strategy, const TInk* ink, double* lab);
// Recomputes the values of the exceptions whose option is the converted
// values (9); the others keep theirs. The callback gets (context, total,
// done) per exception; 1 stops. 0 on success.
int TCMS_ColTransfAdvItemUpdateAll(TColTransf* strategy, TCMS::ColTransfRecalculateAdvItem mode,
                                   TCMS_ProgressFunction progress, void* context);
int TCMS_ColTransfAdvItemUpdate(TColTransf* strategy, const std::vector<int>& indices,
                                TCMS::ColTransfRecalculateAdvItem mode, TCMS_ProgressFunction progress, void* context);
