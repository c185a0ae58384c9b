// The human-readable body shared by the keyed containers (dictionary and
// tree): one "[ key ] = value" entry a line, ended by the closing brace.
#pragma once

#include <functional>

class ZQ_IHashable;
class ZQ_TAny;
class ZQ_THumanReadableStream;

// Writes one entry; every entry after the first starts on a new line.
void zq_WriteKeyedEntry(ZQ_THumanReadableStream& stream, const ZQ_IHashable& key, const ZQ_TAny& value, bool first);

// Reads the "] =" between an entry's key or index and its value.
void zq_ReadEntryAssignment(ZQ_THumanReadableStream& stream);

// Reads entries up to the closing brace, handing each to store. The caller
// has emptied the container; clear empties it again when the text is bad,
// so a failed read never leaves part of the entries behind.
void zq_ReadKeyedEntries(ZQ_THumanReadableStream& stream,
                         const std::function<void(const ZQ_IHashable& key, ZQ_TAny& value)>& store,
                         const std::function<void()>& clear);
