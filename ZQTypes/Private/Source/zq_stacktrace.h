// Symbolised walk of the calling thread's stack.
#pragma once

class ZQ_TList;

namespace zq_stacktrace {

// Appends one ZQ_TAny holding a ZQ_TStackEntry per frame above the raise
// point, the raising function first. The first entry without a source
// position takes the given file and line. Walks are serialised.
void Walk(ZQ_TList& trace, const char* file, int line);

} // namespace zq_stacktrace
