// The extended-gamut model numbers its inks as its records do (Cyan 0 ...
// Black 3, Red 4, Orange 5, Green 6, Blue 7, Violet 8). The colour library
// numbers its process inks its own way; the two meet by ink name here, in
// plain ints, so that neither numbering leaks into the other's units.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;

// The inks of a numbered ink set, in the library's order; unknown inks of
// the set are left out.
std::vector<int> octavaneInksOfInkSet(int inkSet);
// The ink of the model when it is a process ink of the ink database, else -1.
int octavaneInkOfInk(const boost::shared_ptr<InkModel>& ink);
std::vector<int> octavaneInksOfInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
// One model per ink of the set, from the ink database.
std::vector<boost::shared_ptr<InkModel>> inkModelsOfInkSet(int inkSet);
// "process" and the ink's name ("cyan", "orange", ...); empty for -1.
std::string octavaneInkBook(int ink);
std::string octavaneInkName(int ink);
// Orange stands for red and violet for blue when inks are compared across
// sections; every other ink stays.
int standardizeOctavaneInk(int ink);
