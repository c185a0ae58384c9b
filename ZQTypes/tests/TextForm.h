// Writes a value's human-readable form into memory and reads text back.
#pragma once

#include "ZQTypes/zq_ihumanreadable.h"
#include "ZQTypes/zq_moduleinit.h"
#include "ZQTypes/zq_thumanreadablestream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <memory>
#include <string>

inline std::string TextOf(const ZQ_IHumanReadable& value)
{
    ZQ_TMemoryStream memory;
    ZQ_THumanReadableStream stream(&memory);
    stream << value;
    return std::string(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
}

// The object the text describes, made by its class name; the caller owns it.
inline ZQ_IHumanReadable* ObjectOf(const std::string& text)
{
    // The reader finds classes by name: every class must be registered.
    __ZQ_INITIALIZATION_FUNCTION_zqtypes__();
    ZQ_TMemoryStream memory;
    memory.Write(text.data(), uint32_t(text.size()));
    memory.Seek(0);
    ZQ_THumanReadableStream stream(&memory);
    return stream.ReadObject();
}
