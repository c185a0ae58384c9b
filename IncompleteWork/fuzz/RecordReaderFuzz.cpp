// Fuzz target of the record document readers: the first byte picks the
// reader, the rest is the document. A document that loads must save, load
// and save again to the same bytes; anything else must end in an exception.
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sstream>
#include <string>

namespace {

template <class RecordPtr>
void roundTrip(const std::string& document, const std::string& rootName)
{
    RecordPtr record;
    try {
        std::istringstream in(document);
        loadObject(in, record, rootName);
    } catch (const std::exception&) {
        return;
    }
    std::ostringstream first;
    try {
        saveObject(first, record, rootName);
    } catch (const std::exception&) {
        // A record read from a file whose values cannot be written again
        // (a resume condition out of range cannot come through the reader).
        std::abort();
    }
    RecordPtr again;
    std::istringstream in(first.str());
    loadObject(in, again, rootName);
    std::ostringstream second;
    saveObject(second, again, rootName);
    if (first.str() != second.str())
        std::abort();
}

// One entry per record document kind.
const std::function<void(const std::string&)> kReaders[] = {
    [](const std::string& d) { roundTrip<RefineInksRecordPtr>(d, "RefineInksRecord"); },
    [](const std::string& d) { roundTrip<RefineSpotColorsRecordPtr>(d, "RefineSpotColorsRecord"); },
    [](const std::string& d) { roundTrip<IncompleteProfileRecordPtr>(d, "IncompleteProfileRecord"); },
    [](const std::string& d) { roundTrip<InlineMeasurementSessionRecordPtr>(d, "InlineMeasurementSessionRecord"); },
    [](const std::string& d) { roundTrip<OctavaneProfileSectionRecordPtr>(d, "OctavaneProfileSectionRecord"); },
    [](const std::string& d) { roundTrip<OctavaneProfileRecordPtr>(d, "OctavaneProfileRecord"); },
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& reader = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
