#include "FuzzTargets.h"

#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tpackage.h"

#include <memory>
#include <sstream>
#include <vector>

namespace {

// What a reader does with a value it accepted: use it in every way a
// program would, so that a half-built value shows up here.
void Exercise(ZQ_IPackable& value)
{
    std::unique_ptr<ZQ_IPackable> clone(value.Clone());
    (void)clone->Equals(value);
    ZQ_TPackage package;
    try {
        package.Pack(static_cast<const ZQ_IPackable&>(value));
    } catch (const ZQ_EException&) {
        // values that cannot be packed again (pointer kinds) are refused
    }
    if (auto* printable = static_cast<ZQ_IPrintable*>(value.Cast("ZQ_IPrintable"))) {
        std::ostringstream out;
        printable->Print(out);
    }
}

} // namespace

void FuzzBinaryUnpacking(const uint8_t* data, size_t size)
{
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    std::vector<uint8_t> copy(data, data + size);
    for (int mode = 0; mode < 4; ++mode) {
        ZQ_TMemoryStream memory(copy.data(), uint32_t(copy.size()), uint32_t(copy.size()));
        ZQ_TDataStream stream(&memory);
        try {
            if (mode == 3) {
                // Read twice into the same entries, as the server reads
                // each request of a connection.
                ZQ_TDict dict;
                ZQ_TDict::Reading reading;
                dict.UnpackAgain(stream, reading);
                memory.Seek(0);
                dict.UnpackAgain(stream, reading);
                Exercise(dict);
                continue;
            }
            if (mode == 2) {
                ZQ_TDict dict;
                stream.Unpack(dict);
                Exercise(dict);
                continue;
            }
            std::unique_ptr<ZQ_IPackable> object(stream.UnpackObject(mode == 0));
            if (object)
                Exercise(*object);
        } catch (const ZQ_EException&) {
            // refused input: a clean error is the expected outcome
        }
    }
}

void FuzzHumanReadableReading(const uint8_t* data, size_t size)
{
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    std::vector<uint8_t> copy(data, data + size);
    ZQ_TMemoryStream memory(copy.data(), uint32_t(copy.size()), uint32_t(copy.size()));
    ZQ_THumanReadableStream stream(&memory);
    try {
        std::unique_ptr<ZQ_IHumanReadable> object(stream.ReadObject());
        if (auto* packable = static_cast<ZQ_IPackable*>(object->Cast("ZQ_IPackable")))
            Exercise(*packable);
        ZQ_TMemoryStream out;
        ZQ_THumanReadableStream writer(&out);
        writer << *object;
    } catch (const ZQ_EException&) {
    }
}
