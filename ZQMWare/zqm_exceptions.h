// The middleware's exception classes. Socket and memory failures that the
// middleware raises (ZQ_ESocketException, ZQ_ECouldNotBindSocket,
// ZQ_EOutOfMemory) belong to the base library: ZQTypes/zq_exceptions.h.
#pragma once

#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_exceptions.h"

// Root of the middleware's exceptions; packs its base part as a section
// "ZQ_EException", so every subclass's packed form starts with a section
// "ZQM_EException" holding that one.
ZQ_DECLARE_EXCEPTION(ZQM_EException, ZQ_EException)
// The server speaks another major protocol version.
ZQ_DECLARE_EXCEPTION(ZQM_EVersionConflict, ZQM_EException)
// The peer asks for the call to be made again on a new connection.
ZQ_DECLARE_EXCEPTION(ZQM_ETryAgain, ZQM_EException)
// The peer has no method of the given name (an older locator).
ZQ_DECLARE_EXCEPTION(ZQM_ENoSuchServerMethod, ZQM_EException)
// Connection attempts end at once on these two.
ZQ_DECLARE_EXCEPTION(ZQM_EServerStartFailed, ZQM_EException)
ZQ_DECLARE_EXCEPTION(ZQM_EShutdownInProgress, ZQM_EException)
// Raised by the server's dispatch.
ZQ_DECLARE_EXCEPTION(ZQM_EAsyncHandlingNotPossible, ZQM_EException)
ZQ_DECLARE_EXCEPTION(ZQM_EConnectionDropped, ZQM_EException)
ZQ_DECLARE_EXCEPTION(ZQM_ENoServerImplementation, ZQM_EException)
ZQ_DECLARE_EXCEPTION(ZQM_ENotAnAsyncRequest, ZQM_EException)
