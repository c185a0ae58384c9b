// The conversion state of a strategy set up by TCMS_ColTransfInitConvert.
#pragma once

#include <cstddef>
#include <memory>

struct TColTransf;

namespace huecore {

struct ProcessData;
class SpotConverter;

// The Little CMS intent of the library's intent id.
int lcmsIntent(int id);
// The output space of a strategy of a colour-settings database (null with
// the reason in the strategy's error text when its profile cannot be
// opened).
std::shared_ptr<ProcessData> databaseOutputSpace(TColTransf* strategy);
// Converts pixels interleaved pixels; false on failure.
bool convertSpots(const SpotConverter& converter, const unsigned char* in, unsigned char* out, std::size_t pixels);

} // namespace huecore
