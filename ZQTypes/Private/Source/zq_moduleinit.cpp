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
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tpackage.h"
#include "ZQTypes/zq_ttextstream.h"
#include "ZQTypes/zq_titerator.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tunknown.h"
#include "ZQTypes/zq_tmemorystream.h"
#include "ZQTypes/zq_tstackentry.h"
#include "ZQTypes/zq_tstring.h"
#include "ZQTypes/zq_tevent.h"
#include "ZQTypes/zq_tmutex.h"
#include "ZQTypes/zq_tsemaphore.h"
#include "ZQTypes/zq_tthread.h"
#include "ZQTypes/zq_ttime.h"
#include "ZQTypes/zq_tsocket.h"
#include "ZQTypes/zq_tprocess.h"
#include "ZQTypes/zq_tuserinfo.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tarray.h"
#include "ZQTypes/zq_tdynamicobject.h"
#include "ZQTypes/zq_tcxxstream.h"
#include "ZQTypes/zq_tblockstream.h"
#include "ZQTypes/zq_tbufferedstream.h"
#include "ZQTypes/zq_tfile.h"
#include "ZQTypes/zq_tfileinfo.h"
#include "ZQTypes/zq_tvolumeinfo.h"
#include "ZQTypes/zq_tqueue.h"
#include "ZQTypes/zq_ttree.h"

#include <mutex>

namespace {

// Validates the classes of the base library in one fixed order and lists their names in that same
// order. A table pairs each class name with the function that yields its ZQ_TClassInfo; the
// initialisation function walks it under a lock and stops at the first class whose Validate fails,
// while zq_ModuleClassNames gives callers the names alone. Success is remembered and failure is
// not, so a call after a failure walks the table again from the top. The name list does not depend
// on the walk and can be asked for before it.
struct Entry
{
    // A string literal made by ZQ_ENTRY, so the text has static lifetime and Names can hand out
    // the pointer without copying it.
    const char* name;
    // The address of the class's static ClassInfo. Keeping the function and not its result means
    // that building the table fetches no record, so the table depends on no other source file
    // having been initialised first.
    ZQ_TClassInfo* (*getter)();
};

// Takes the name and the getter from one argument, so the two cannot disagree: ZQ_ENTRY(ZQ_TList)
// becomes { "ZQ_TList", &ZQ_TList::ClassInfo }. The class's header has to be included above, as a
// forward declaration does not show ClassInfo.
#define ZQ_ENTRY(C)                                                                                                    \
    {                                                                                                                  \
#C, &C::ClassInfo                                                                                              \
    }

// The two roots first, then every class in a fixed order: each value type
// right after its exceptions, so a failing class initialiser (the socket
// library's) leaves the same classes initialised on every machine. A class
// missing here is still registered lazily on first use.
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
    ZQ_ENTRY(ZQ_TStackEntry),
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
    ZQ_ENTRY(ZQ_EIllegalCast),
    ZQ_ENTRY(ZQ_EStringException),
    ZQ_ENTRY(ZQ_EIllegalUnicodeMapping),
    ZQ_ENTRY(ZQ_EStringFormatException),
    ZQ_ENTRY(ZQ_EIllegalUTF8Character),
    ZQ_ENTRY(ZQ_EAnyException),
    ZQ_ENTRY(ZQ_EIllegalCastFromAny),
    ZQ_ENTRY(ZQ_EAnyContainsUnpackableType),
    ZQ_ENTRY(ZQ_EAnyContainsUnhashableType),
    ZQ_ENTRY(ZQ_EIteratorException),
    ZQ_ENTRY(ZQ_EIteratorNotInitialized),
    ZQ_ENTRY(ZQ_EIteratorOutOfBounds),
    ZQ_ENTRY(ZQ_EDictException),
    ZQ_ENTRY(ZQ_ENoMatchingDictKey),
    ZQ_ENTRY(ZQ_ENoMatchingDictValue),
    ZQ_ENTRY(ZQ_TDict),
    ZQ_ENTRY(ZQ_EListException),
    ZQ_ENTRY(ZQ_EOutOfBoundsOfList),
    ZQ_ENTRY(ZQ_EElementNotInList),
    ZQ_ENTRY(ZQ_EUserInfoException),
    ZQ_ENTRY(ZQ_ENoSuchUser),
    ZQ_ENTRY(ZQ_ENoSuchDomain),
    ZQ_ENTRY(ZQ_ENotLoggedOn),
    ZQ_ENTRY(ZQ_TUserInfo),
    ZQ_ENTRY(ZQ_EThreadException),
    ZQ_ENTRY(ZQ_ECouldNotCreateThread),
    ZQ_ENTRY(ZQ_ECouldNotStartThread),
    ZQ_ENTRY(ZQ_EThreadAlreadyStarted),
    ZQ_ENTRY(ZQ_EThreadAccountDisabled),
    ZQ_ENTRY(ZQ_EThreadIllegalUserOrPassword),
    ZQ_ENTRY(ZQ_EThreadNotPrivileged),
    ZQ_ENTRY(ZQ_TThread),
    ZQ_ENTRY(ZQ_EArrayException),
    ZQ_ENTRY(ZQ_EOutOfBoundsOfArray),
    ZQ_ENTRY(ZQ_TArray),
    ZQ_ENTRY(ZQ_EProcessException),
    ZQ_ENTRY(ZQ_EProcessNotBound),
    ZQ_ENTRY(ZQ_EProcessAlreadyBound),
    ZQ_ENTRY(ZQ_ECouldNotCreateProcess),
    ZQ_ENTRY(ZQ_ECouldNotFindProcess),
    ZQ_ENTRY(ZQ_ECouldNotKillProcess),
    ZQ_ENTRY(ZQ_TProcess),
    ZQ_ENTRY(ZQ_ESemaphoreException),
    ZQ_ENTRY(ZQ_ECouldNotCreateSemaphore),
    ZQ_ENTRY(ZQ_ECouldNotLockSemaphore),
    ZQ_ENTRY(ZQ_ECouldNotUnlockSemaphore),
    ZQ_ENTRY(ZQ_TSemaphore),
    ZQ_ENTRY(ZQ_EMutexException),
    ZQ_ENTRY(ZQ_ECouldNotCreateMutex),
    ZQ_ENTRY(ZQ_ECouldNotLockMutex),
    ZQ_ENTRY(ZQ_ECouldNotUnlockMutex),
    ZQ_ENTRY(ZQ_TMutex),
    ZQ_ENTRY(ZQ_EEventException),
    ZQ_ENTRY(ZQ_ECouldNotCreateEvent),
    ZQ_ENTRY(ZQ_ECouldNotWaitOnEvent),
    ZQ_ENTRY(ZQ_ECouldNotSignalEvent),
    ZQ_ENTRY(ZQ_ECouldNotLockEvent),
    ZQ_ENTRY(ZQ_ECouldNotUnlockEvent),
    ZQ_ENTRY(ZQ_TEvent),
    ZQ_ENTRY(ZQ_TDataStream),
    ZQ_ENTRY(ZQ_TMemoryStream),
    ZQ_ENTRY(ZQ_EPackageException),
    ZQ_ENTRY(ZQ_EEndOfPackageReached),
    ZQ_ENTRY(ZQ_EWrongTypeInPackage),
    ZQ_ENTRY(ZQ_TPackage),
    ZQ_ENTRY(ZQ_ESocketException),
    ZQ_ENTRY(ZQ_ECouldNotCreateSocket),
    ZQ_ENTRY(ZQ_ENoConnectionForAccept),
    ZQ_ENTRY(ZQ_ECouldNotReadFromSocket),
    ZQ_ENTRY(ZQ_ECouldNotWriteToSocket),
    ZQ_ENTRY(ZQ_ECouldNotBindSocket),
    ZQ_ENTRY(ZQ_ECouldNotListenOnSocket),
    ZQ_ENTRY(ZQ_ESocketTimeOutException),
    ZQ_ENTRY(ZQ_TSocket),
    ZQ_ENTRY(ZQ_TSocketPair),
    ZQ_ENTRY(ZQ_TSocketSet),
    ZQ_ENTRY(ZQ_TTextStream),
    ZQ_ENTRY(ZQ_TCxxStream),
    ZQ_ENTRY(ZQ_EHRException),
    ZQ_ENTRY(ZQ_EHRSyntaxError),
    ZQ_ENTRY(ZQ_THumanReadableStream),
    ZQ_ENTRY(ZQ_TBufferedStream),
    ZQ_ENTRY(ZQ_ETreeException),
    ZQ_ENTRY(ZQ_ENoMatchingTreeKey),
    ZQ_ENTRY(ZQ_EEntryIsNotASubtree),
    ZQ_ENTRY(ZQ_ENoMatchingTreeValue),
    ZQ_ENTRY(ZQ_TTree),
    ZQ_ENTRY(ZQ_EQueueException),
    ZQ_ENTRY(ZQ_EOutOfBoundsOfQueue),
    ZQ_ENTRY(ZQ_EElementNotInQueue),
    ZQ_ENTRY(ZQ_TQueue),
    ZQ_ENTRY(ZQ_ETimeException),
    ZQ_ENTRY(ZQ_ECouldNotGetTime),
    ZQ_ENTRY(ZQ_EIllegalTime),
    ZQ_ENTRY(ZQ_TTime),
    ZQ_ENTRY(ZQ_TInterval),
    ZQ_ENTRY(ZQ_TConstIterator),
    ZQ_ENTRY(ZQ_TIterator),
    ZQ_ENTRY(ZQ_EURLException),
    ZQ_ENTRY(ZQ_EIllegalURLName),
    ZQ_ENTRY(ZQ_EIllegalURLParams),
    ZQ_ENTRY(ZQ_EIllegalURLFileName),
    ZQ_ENTRY(ZQ_EIllegalURLExtension),
    ZQ_ENTRY(ZQ_EIllegalURLEncoding),
    ZQ_ENTRY(ZQ_EURLIsNoRelative),
    ZQ_ENTRY(ZQ_EURLTopReached),
    ZQ_ENTRY(ZQ_ENotALocalURL),
    ZQ_ENTRY(ZQ_EURLParameterNotSet),
    ZQ_ENTRY(ZQ_ERemovableMediumChanged),
    ZQ_ENTRY(ZQ_TURL),
    ZQ_ENTRY(ZQ_EFileException),
    ZQ_ENTRY(ZQ_ECouldNotOpenFile),
    ZQ_ENTRY(ZQ_ECouldNotRemoveFile),
    ZQ_ENTRY(ZQ_ECouldNotRenameFile),
    ZQ_ENTRY(ZQ_TFile),
    ZQ_ENTRY(ZQ_TDataBlock),
    ZQ_ENTRY(ZQ_TUnknown),
    ZQ_ENTRY(ZQ_EFileInfoException),
    ZQ_ENTRY(ZQ_ECouldNotGetFileInfo),
    ZQ_ENTRY(ZQ_ENotADirectory),
    ZQ_ENTRY(ZQ_TFileInfo),
    ZQ_ENTRY(ZQ_EVolumeInfoException),
    ZQ_ENTRY(ZQ_ENoSuchDevice),
    ZQ_ENTRY(ZQ_TVolumeInfo),
    ZQ_ENTRY(ZQ_TBlockStream),
    ZQ_ENTRY(ZQ_EDynamicObjectException),
    ZQ_ENTRY(ZQ_ECouldNotLoadDynamicObject),
    ZQ_ENTRY(ZQ_ECouldNotCopyDynamicObject),
    ZQ_ENTRY(ZQ_ECouldNotUnloadDynamicObject),
    ZQ_ENTRY(ZQ_EDynamicObjectIsNotLoaded),
    ZQ_ENTRY(ZQ_EDynamicObjectSymbolNotFound),
    ZQ_ENTRY(ZQ_TDynamicObject),
    ZQ_ENTRY(ZQ_TDictIterationInfo),
    ZQ_ENTRY(ZQ_TListIterationInfo),
    ZQ_ENTRY(ZQ_TArrayIterationInfo),
};

#undef ZQ_ENTRY

// Builds a plain array of names on first use. Index i of the result is entry i of kClasses, so
// index 0 is ZQ_IInterface and index 1 is ZQ_TObject. There is no null at the end; the length
// comes from the count that zq_ModuleClassNames reports.
const char* const* Names()
{
    static const char* names[std::size(kClasses)];
    static std::once_flag once;
    // Two threads may ask at once: the second waits here until the first has filled the array, so
    // neither sees a null among the names. The array is not written again after that, and readers
    // need no lock.
    std::call_once(once, [] {
        for (size_t i = 0; i < std::size(kClasses); ++i)
            names[i] = kClasses[i].name;
    });
    return names;
}

// Held for the whole walk and not just for the flag, so a second thread gets its answer only when
// the first has finished. It is not recursive: nothing that Validate runs may call the
// initialisation function again.
std::mutex g_initLock;
// Read and written under g_initLock alone, which is why a plain bool is enough.
bool g_initialized = false;

} // namespace

// Declared extern "C" so that the symbol keeps this exact name and can be looked up by it; a
// rename breaks such a lookup.
extern "C" bool __ZQ_INITIALIZATION_FUNCTION_zqtypes__()
{
    std::lock_guard guard(g_initLock);
    if (g_initialized)
        return true;
    // Order matters, because the walk ends at the first false: if entry 5 fails, entries 0 to 4
    // have been validated and are not undone, and entries from 6 on have not been reached.
    for (const Entry& e : kClasses)
        if (!e.getter()->Validate())
            return false;
    g_initialized = true;
    return true;
}

const char* const* zq_ModuleClassNames(size_t* count)
{
    // A caller may pass null and forgo the count, but the array itself does not show where it
    // ends.
    if (count)
        *count = std::size(kClasses);
    return Names();
}
