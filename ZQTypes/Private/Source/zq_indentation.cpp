// The per-thread printing indentation of ZQ_IPrintable.
#include "ZQTypes/zq_iprintable.h"

#include "ZQTypes/zq_memalloc.h"

#include <cstring>

namespace {
thread_local uint32_t t_level = 0;
const char kBlanks[] = "                                        "; // 40
static_assert(sizeof kBlanks == 41);
} // namespace

uint32_t ZQ_IPrintable::GetIndentation() { return t_level; }
void ZQ_IPrintable::SetIndentation(uint32_t level) { t_level = level; }
void ZQ_IPrintable::Indent() { t_level += 2; }
void ZQ_IPrintable::Unindent() { t_level = t_level < 3 ? 0 : t_level - 2; }

const char* ZQ_IPrintable::IndentText()
{
    if (t_level <= 40)
        return kBlanks + (40 - t_level);
    char* text = zq_tempbuf(t_level + 1);
    std::memset(text, ' ', t_level);
    text[t_level] = '\0';
    return text;
}
