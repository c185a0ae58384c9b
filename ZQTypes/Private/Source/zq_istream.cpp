// Default bodies of the stream interface: each group raises its exception.
#include "ZQTypes/zq_istream.h"

#include "ZQTypes/zq_exceptions.h"

namespace {
// Gives stream operations default bodies that raise, so a concrete stream supplies just what it
// supports and the rest report the missing ability. Reading, the available count and skipping
// share one exception type; writing, marking and seeking each have their own, so a handler can
// tell from the type alone what the stream cannot do.
const char* const kSource = "ZQTypes/zq_istream";
}

// zq_raise does not return, which is why the bodies here have no return statement though their
// signatures promise a result.
uint32_t ZQ_IStream::Available() { zq_raise<ZQ_EStreamIsNotReadable>(kSource, __LINE__); }

uint32_t ZQ_IStream::Read(void*, uint32_t, uint32_t) { zq_raise<ZQ_EStreamIsNotReadable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Read(void*, uint32_t) { zq_raise<ZQ_EStreamIsNotReadable>(kSource, __LINE__); }

uint8_t ZQ_IStream::Read() { zq_raise<ZQ_EStreamIsNotReadable>(kSource, __LINE__); }

bool ZQ_IStream::Skip(uint32_t) { zq_raise<ZQ_EStreamIsNotReadable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Write(const void*, uint32_t) { zq_raise<ZQ_EStreamIsNotWritable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Write(uint8_t) { zq_raise<ZQ_EStreamIsNotWritable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Mark(uint32_t, uint32_t) { zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Unmark(uint32_t) { zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__); }

ZQ_IStream& ZQ_IStream::Reset(uint32_t) { zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__); }

uint32_t ZQ_IStream::Tell() { zq_raise<ZQ_EStreamIsNotSeekable>(kSource, __LINE__); }

uint32_t ZQ_IStream::Seek(uint32_t) { zq_raise<ZQ_EStreamIsNotSeekable>(kSource, __LINE__); }
