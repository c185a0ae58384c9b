// The exception classes raised by the object model, the memory services,
// strings and streams.
#pragma once

#include "ZQTypes/zq_eexception.h"

// Declares a tree of exception classes without fields of their own, so that a handler can catch
// one failure or a family: catching ZQ_EStreamException also takes ZQ_EStreamEndReached. A base
// has to be declared before the classes below it, and ZQ_DEFINE_EXCEPTION has to name the same
// base. Moving a class to another base changes its packed form, which names that base.
ZQ_DECLARE_EXCEPTION(ZQ_EOutOfMemory, ZQ_EException)
ZQ_DECLARE_EXCEPTION(ZQ_EIllegalCast, ZQ_EException)

ZQ_DECLARE_EXCEPTION(ZQ_EPackingException, ZQ_EException)
ZQ_DECLARE_EXCEPTION(ZQ_EWrongPackedType, ZQ_EPackingException)
ZQ_DECLARE_EXCEPTION(ZQ_EWrongPacketSize, ZQ_EPackingException)

ZQ_DECLARE_EXCEPTION(ZQ_EStringException, ZQ_EException)
ZQ_DECLARE_EXCEPTION(ZQ_EIllegalUTF8Character, ZQ_EStringException)
ZQ_DECLARE_EXCEPTION(ZQ_EStringFormatException, ZQ_EStringException)

ZQ_DECLARE_EXCEPTION(ZQ_EStreamException, ZQ_EException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIsNotBound, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIsNotReadable, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIsNotWritable, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIsNotMarkable, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIsNotSeekable, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamIOError, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EStreamEndReached, ZQ_EStreamException)
ZQ_DECLARE_EXCEPTION(ZQ_EIllegalStreamMark, ZQ_EStreamException)
