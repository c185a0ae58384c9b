// The extended-gamut model's inks are the colour library's ink-set inks
// (Cyan 0 ... Black 3, Red 4, Orange 5, Green 6, Blue 7, Violet 8), as its
// records name them; plain ints here, so that the library's types stay out
// of the model's units.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
class TCgats;

// The inks of a numbered ink set, in the library's order.
std::vector<int> octavaneInksOfInkSet(int inkSet);
// The ink of the model when it is a process ink of the ink database, else -1.
int octavaneInkOfInk(const boost::shared_ptr<InkModel>& ink);
std::vector<int> octavaneInksOfInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
// The chart's inks as the colour library identifies them, in channel
// order; empty when one of them is no ink-set ink.
std::vector<int> inkSetInksOfChart(const TCgats& chart);
// One model per ink of the set, from the ink database.
std::vector<boost::shared_ptr<InkModel>> inkModelsOfInkSet(int inkSet);
// "process" and the ink's name ("cyan", "orange", ...); empty for -1.
std::string octavaneInkBook(int ink);
std::string octavaneInkName(int ink);
// The ink's letter ("C" ... "K" for black ... "V"); empty for an unknown ink.
std::string octavaneInkLetter(int ink);
// Orange stands for red and violet for blue when inks are compared across
// sections (the library's standard ink); every other ink stays, -1 for
// an ink the library does not know.
int standardizeOctavaneInk(int ink);
