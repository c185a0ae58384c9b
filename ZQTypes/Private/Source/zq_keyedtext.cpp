// Text form of keyed containers: the one reader and writer used by both the
// dictionary and the tree (and the entry syntax the array shares), so the
// forms cannot drift apart.
#include "ZQTypes/Private/Source/zq_keyedtext.h"

#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <memory>

void zq_WriteKeyedEntry(ZQ_THumanReadableStream& stream, const ZQ_IHashable& key, const ZQ_TAny& value, bool first)
{
    if (!first)
        stream << zq_newline;
    stream.WriteText("[ ");
    stream.Indent();
    const auto* readable =
        static_cast<const ZQ_IHumanReadable*>(static_cast<const ZQ_IInterface&>(key).Cast("ZQ_IHumanReadable"));
    // A key without a text form of its own is written as its packed bytes.
    if (readable)
        stream << *readable;
    else
        stream.WritePackable(key);
    stream.WriteText(" ] = ");
    stream.Indent();
    stream << value;
    stream.Outdent();
    stream.Outdent();
}

void zq_ReadEntryAssignment(ZQ_THumanReadableStream& stream)
{
    stream.SkipWhiteSpace();
    if (char(stream.Read()) != ']')
        stream.RaiseSyntaxError();
    stream.SkipWhiteSpace();
    if (char(stream.Read()) != '=')
        stream.RaiseSyntaxError();
}

void zq_ReadKeyedEntries(ZQ_THumanReadableStream& stream,
                         const std::function<void(const ZQ_IHashable& key, ZQ_TAny& value)>& store,
                         const std::function<void()>& clear)
{
    try {
        for (;;) {
            stream.SkipWhiteSpace();
            const char c = char(stream.Read());
            if (c == '}')
                return;
            if (c != '[')
                stream.RaiseSyntaxError();
            std::unique_ptr<ZQ_IHumanReadable> key(stream.ReadObject());
            auto* hashable = static_cast<ZQ_IHashable*>(key->Cast("ZQ_IHashable"));
            if (!hashable)
                stream.RaiseSyntaxError();
            zq_ReadEntryAssignment(stream);
            ZQ_TAny value;
            stream >> value;
            store(*hashable, value);
        }
    } catch (...) {
        clear();
        throw;
    }
}
