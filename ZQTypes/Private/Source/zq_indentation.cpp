// The per-thread printing indentation of ZQ_IPrintable: a property of the
// calling thread's thread object, so code that knows the thread can read and
// set the level too.
#include "ZQTypes/zq_iprintable.h"

#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tthread.h"

#include <cstring>

namespace {

const char kBlanks[] = "                                        "; // 40
static_assert(sizeof kBlanks == 41);
const wchar_t kLevelKey[] = L"ZQ_IPrintable_Indentation";

ZQ_TAny& LevelEntry() { return (*ZQ_TThread::CurrentThread())[kLevelKey]; }

} // namespace

uint32_t ZQ_IPrintable::GetIndentation()
{
    const ZQ_TAny& level = LevelEntry();
    return level.GetCode() == ZQ_TAny::UInt32 ? level.ToUInt32() : 0;
}

void ZQ_IPrintable::SetIndentation(uint32_t level) { LevelEntry() = ZQ_TAny(level); }

void ZQ_IPrintable::Indent() { SetIndentation(GetIndentation() + 2); }

void ZQ_IPrintable::Unindent()
{
    const uint32_t level = GetIndentation();
    SetIndentation(level < 3 ? 0 : level - 2);
}

const char* ZQ_IPrintable::IndentText()
{
    const uint32_t level = GetIndentation();
    if (level <= 40)
        return kBlanks + (40 - level);
    char* text = zq_tempbuf(level + 1);
    std::memset(text, ' ', level);
    text[level] = '\0';
    return text;
}
