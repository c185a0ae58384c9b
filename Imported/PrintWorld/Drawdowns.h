// Drawdowns: an ink maker's sample of one ink on paper, a physical sample
// the world holds apart from any sheet its devices printed. A drawdown is
// made the first time it is asked for, from the colour the maker states for
// the ink and a seeded printing variation (a drawdown is no more exact than
// any print), and from then on it stays as made: a book whose stated colour
// changes later does not change the sample. The instrument reads it with
// its repeatability, a little differently on each reading.
//
// State: drawdowns/<key>.ini (its name, its colour, when it was made) and
// drawdowns/<key>.log (one line per reading) in the world's folder.
#pragma once

#include "Imported/PrintWorld/PrintWorld.h"

#include <cstdint>
#include <optional>
#include <string>

namespace printworld {

struct Drawdown
{
    std::string name;
    Lab colour;
    std::int64_t madeMs = 0;
};

// How far a drawdown of the name lies from the colour stated for its ink:
// seeded by the name, between 1 and 3 delta E (CIE 1976).
Lab drawdownVariation(const std::string& name);

// The drawdown as kept; none when it was never made, and none with the file
// and line named in error when its file is damaged or holds a value out of
// its range.
std::optional<Drawdown> findDrawdown(const World& world, const std::string& name, std::string* error = nullptr);
// The drawdown as kept, or one made now from the stated colour; nothing
// and a reason when it cannot be kept or its file is damaged.
std::optional<Drawdown> drawdown(World& world, const std::string& name, const Lab& stated,
                                 std::string* error = nullptr);
// What the instrument reads on the drawdown (made now from the stated
// colour when there is none yet): its colour plus the instrument's
// repeatability, seeded by the drawdown and the how-manieth reading it is.
std::optional<Lab> measureDrawdown(World& world, const std::string& name, const Lab& stated,
                                   std::string* error = nullptr);

} // namespace printworld
