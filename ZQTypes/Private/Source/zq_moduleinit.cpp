// The registration sequence of the base library's module initialisation.
#include "ZQTypes/zq_moduleinit.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_irunnable.h"
#include "ZQTypes/zq_iscanable.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tunknown.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstring.h"

#include <mutex>

namespace {

struct Entry
{
    const char* name;
    ZQ_TClassInfo* (*getter)();
};

#define ZQ_ENTRY(C) {#C, &C::ClassInfo}

// The two roots first, then every class in the order later modules and peers
// rely on; a class missing here is still registered lazily on first use.
const Entry kClasses[] = {
    ZQ_ENTRY(ZQ_IInterface),
    ZQ_ENTRY(ZQ_TObject),
    ZQ_ENTRY(ZQ_IThrowable),
    ZQ_ENTRY(ZQ_IPackable),
    ZQ_ENTRY(ZQ_IPacking),
    ZQ_ENTRY(ZQ_IUnpacking),
    ZQ_ENTRY(ZQ_IPrintable),
    ZQ_ENTRY(ZQ_IHashable),
    ZQ_ENTRY(ZQ_IScanable),
    ZQ_ENTRY(ZQ_IHumanReadable),
    ZQ_ENTRY(ZQ_TString),
    ZQ_ENTRY(ZQ_TAny),
    ZQ_ENTRY(ZQ_IIterationInfo),
    ZQ_ENTRY(ZQ_IIteratable),
    ZQ_ENTRY(ZQ_TList),
    ZQ_ENTRY(ZQ_EException),
    ZQ_ENTRY(ZQ_EOutOfMemory),
    ZQ_ENTRY(ZQ_EPackingException),
    ZQ_ENTRY(ZQ_EWrongPackedType),
    ZQ_ENTRY(ZQ_EWrongPacketSize),
    ZQ_ENTRY(ZQ_IRunnable),
    ZQ_ENTRY(ZQ_EStreamException),
    ZQ_ENTRY(ZQ_EStreamIsNotBound),
    ZQ_ENTRY(ZQ_EStreamIsNotReadable),
    ZQ_ENTRY(ZQ_EStreamIsNotWritable),
    ZQ_ENTRY(ZQ_EStreamIsNotMarkable),
    ZQ_ENTRY(ZQ_EStreamIsNotSeekable),
    ZQ_ENTRY(ZQ_EStreamIOError),
    ZQ_ENTRY(ZQ_EStreamEndReached),
    ZQ_ENTRY(ZQ_EIllegalStreamMark),
    ZQ_ENTRY(ZQ_IStream),
    ZQ_ENTRY(ZQ_EIteratorException),
    ZQ_ENTRY(ZQ_EIteratorNotInitialized),
    ZQ_ENTRY(ZQ_EIteratorOutOfBounds),
    ZQ_ENTRY(ZQ_EListException),
    ZQ_ENTRY(ZQ_EOutOfBoundsOfList),
    ZQ_ENTRY(ZQ_EElementNotInList),
    ZQ_ENTRY(ZQ_EIllegalCast),
    ZQ_ENTRY(ZQ_EStringException),
    ZQ_ENTRY(ZQ_EStringFormatException),
    ZQ_ENTRY(ZQ_EIllegalUTF8Character),
    ZQ_ENTRY(ZQ_EAnyException),
    ZQ_ENTRY(ZQ_EIllegalCastFromAny),
    ZQ_ENTRY(ZQ_EAnyContainsUnpackableType),
    ZQ_ENTRY(ZQ_EAnyContainsUnhashableType),
    ZQ_ENTRY(ZQ_TDataStream),
    ZQ_ENTRY(ZQ_TMemoryStream),
    ZQ_ENTRY(ZQ_TDataBlock),
    ZQ_ENTRY(ZQ_TUnknown),
    ZQ_ENTRY(ZQ_TConstIterator),
    ZQ_ENTRY(ZQ_TIterator),
    ZQ_ENTRY(ZQ_TListIterationInfo),
};

#undef ZQ_ENTRY

const char* const* Names()
{
    static const char* names[std::size(kClasses)];
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < std::size(kClasses); ++i)
            names[i] = kClasses[i].name;
    });
    return names;
}

std::mutex g_initLock;
bool g_initialized = false;

} // namespace

extern "C" bool __ZQ_INITIALIZATION_FUNCTION_zqtypes__()
{
    std::lock_guard guard(g_initLock);
    if (g_initialized)
        return true;
    for (const Entry& e : kClasses)
        if (!e.getter()->Validate())
            return false;
    g_initialized = true;
    return true;
}

const char* const* zq_ModuleClassNames(size_t* count)
{
    if (count)
        *count = std::size(kClasses);
    return Names();
}
