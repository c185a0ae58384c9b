// Engine objects: a type byte at offset 2, characters or a double at
// offset 8, array elements from offset 16 (one value word each).
#include "Imported/plugkit/Plugkit.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Object
{
    uint8_t reserved0;
    uint8_t reserved1;
    uint8_t type;
    uint8_t reserved3;
    int32_t count; // characters of a string, elements of an array
};
static_assert(sizeof(Object) == 8);
constexpr size_t kElementsOffset = 16;

// Strings and arrays longer than this are refused (the result is nil).
constexpr int kMaxCount = 1 << 26;

Object gNil{0, 0, PK_TYPE_NIL, 0, 0};

Object* objectOf(pk_value v) { return pk_is_int(v) || v == 0 ? nullptr : reinterpret_cast<Object*>(v); }

Object* allocate(uint8_t type, size_t bytes, int count)
{
    auto* o = static_cast<Object*>(std::calloc(1, bytes));
    if (!o)
        throw std::bad_alloc();
    o->type = type;
    o->count = count;
    return o;
}

pk_value makeString(int len, const char* chars)
{
    if (len < 0 || len > kMaxCount || (len > 0 && !chars))
        return nil_obj();
    Object* o = allocate(PK_TYPE_STRING, 8 + size_t(len) + 1, len);
    if (len > 0)
        std::memcpy(reinterpret_cast<char*>(o) + 8, chars, size_t(len));
    return reinterpret_cast<pk_value>(o);
}

} // namespace

pk_value nil_obj(void) { return reinterpret_cast<pk_value>(&gNil); }

pk_value str_obj(int len, const char* chars) { return makeString(len, chars); }

pk_value cstr_obj(int len, const char* chars) { return makeString(len, chars); }

pk_value flt_obj(double value)
{
    Object* o = allocate(PK_TYPE_FLOAT, 16, 0);
    std::memcpy(reinterpret_cast<char*>(o) + 8, &value, sizeof value);
    return reinterpret_cast<pk_value>(o);
}

pk_value arr_obj(int n, pk_value fill)
{
    if (n < 0 || n > kMaxCount)
        return nil_obj();
    Object* o = allocate(PK_TYPE_ARRAY, kElementsOffset + size_t(n) * sizeof(pk_value), n);
    auto* elements = reinterpret_cast<pk_value*>(reinterpret_cast<char*>(o) + kElementsOffset);
    for (int i = 0; i < n; ++i)
        elements[i] = fill;
    return reinterpret_cast<pk_value>(o);
}

int pk_type(pk_value v)
{
    Object* o = objectOf(v);
    return o ? o->type : -1;
}

const char* pk_chars(pk_value v)
{
    Object* o = objectOf(v);
    return o && o->type == PK_TYPE_STRING ? reinterpret_cast<const char*>(o) + 8 : nullptr;
}

double pk_float(pk_value v)
{
    Object* o = objectOf(v);
    double d = 0.0;
    if (o && o->type == PK_TYPE_FLOAT)
        std::memcpy(&d, reinterpret_cast<const char*>(o) + 8, sizeof d);
    return d;
}

int pk_array_size(pk_value v)
{
    Object* o = objectOf(v);
    return o && o->type == PK_TYPE_ARRAY ? o->count : 0;
}

pk_value* pk_array_elements(pk_value v)
{
    Object* o = objectOf(v);
    return o && o->type == PK_TYPE_ARRAY ? reinterpret_cast<pk_value*>(reinterpret_cast<char*>(o) + kElementsOffset)
                                         : nullptr;
}

void pk_free(pk_value v)
{
    Object* o = objectOf(v);
    if (!o || o == &gNil)
        return;
    if (o->type == PK_TYPE_ARRAY) {
        pk_value* elements = pk_array_elements(v);
        for (int i = 0; i < o->count; ++i)
            pk_free(elements[i]);
    }
    std::free(o);
}
