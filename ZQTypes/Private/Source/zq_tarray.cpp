// The array over a movable index range and its cursor.
#include "ZQTypes/zq_tarray.h"

#include "ZQTypes/Private/Source/zq_keyedtext.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <cstring>
#include <ostream>

namespace {

// Keeps ZQ_TAny elements in one block covering the index window [m_base, m_capacityEnd), inside
// which only [m_low, m_high) is the valid range. The upper bounds are exclusive and wider than
// int32_t, so that INT32_MAX can be a last index. A write through the non-const At beyond an end
// that is not fixed goes to SetLow or SetHigh, which use spare slots or have Reallocate make a
// larger block. A slot holding ZQ_TAny::Illegal() lies in the range but counts as unset. The
// cursor stores only an array and an index, reads the array's bounds anew on each call and skips
// unset slots as it moves.
const char kSource[] = "ZQTypes/Private/Source/zq_tarray";

// Rounds down to a multiple of eight, also below zero, where plain division would round toward
// zero: 13 gives 8, and -3 gives -((3 + 7) / 8 * 8) = -8.
int64_t Floor8(int64_t x) { return x >= 0 ? x / 8 * 8 : -((-x + 7) / 8 * 8); }

// Rounding up is rounding down mirrored at zero: 5 gives -Floor8(-5) = 8, and -3 gives 0.
int64_t Ceil8(int64_t x) { return -Floor8(-x); }

ZQ_TObject* CreateArray() { return new ZQ_TArray(); }

ZQ_TObject* CreateArrayInfo() { return new ZQ_TArrayIterationInfo(); }

bool InitializeArray()
{
    zq_SetPackedClass(70, ZQ_TArray::ClassInfo());
    return true;
}

} // namespace

ZQ_TClassInfo* ZQ_TArray::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TArray", sizeof(ZQ_TArray), ZQ_TObject::ClassInfo(), &CreateArray,
                                  &InitializeArray,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IIteratable::ClassInfo(), ZQ_IPrintable::ClassInfo(),
                                   ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TArray::FindClass(const char* name)
{
    // A null name asks for the class description instead of a subobject. Otherwise the result
    // points to the subobject of the named class, so the caller must cast the void* to exactly
    // that class; with several bases the addresses can differ.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TArray") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    if (void* p = ZQ_IIteratable::FindClass(name))
        return p;
    if (void* p = ZQ_IPrintable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TArray::ZQ_TArray() = default;

ZQ_TArray::ZQ_TArray(int32_t n)
{
    // A count of zero or less leaves the array as default-constructed, with no storage made here
    // and neither end fixed by this constructor.
    if (n > 0) {
        Reallocate(0, n);
        m_high = n;
        m_lowFixed = m_highFixed = true;
    }
}

ZQ_TArray::ZQ_TArray(int32_t first, int32_t last)
{
    // Both bounds are inclusive and may come in either order: (5, 2) gives the indices 2 to 5,
    // held as [2, 6).
    if (last < first)
        std::swap(first, last);
    Reallocate(first, int64_t(last) + 1);
    m_low = first;
    m_high = int64_t(last) + 1;
    m_lowFixed = m_highFixed = true;
}

ZQ_TArray::ZQ_TArray(const ZQ_TArray& other) : ZQ_TObject(other) { *this = other; }

ZQ_TArray::~ZQ_TArray() { Release(); }

void ZQ_TArray::Release()
{
    delete[] m_storage;
    m_storage = nullptr;
}

// A new block for [base, end) whose elements start unset, holding the valid
// elements at their indices. The old block goes only once the new one holds.
void ZQ_TArray::Reallocate(int64_t base, int64_t end)
{
    // The copy below still reads the old m_base, m_low and m_high, so callers change the range
    // only after this call. Valid elements outside the new window are dropped, and references into
    // the old block end here.
    ZQ_TAny* block = new ZQ_TAny[size_t(end - base)];
    if (m_storage)
        for (int64_t i = m_low; i < m_high; ++i)
            if (i >= base && i < end)
                block[i - base] = Element(i);
    delete[] m_storage;
    m_storage = block;
    m_base = base;
    m_capacityEnd = end;
}

// Indices outside the window are skipped, so a call without storage or with a range wider than the
// block does no harm.
void ZQ_TArray::Unset(int64_t from, int64_t to)
{
    for (int64_t i = from; i < to; ++i)
        if (m_storage && i >= m_base && i < m_capacityEnd)
            Element(i) = ZQ_TAny::Illegal();
}

ZQ_TArray& ZQ_TArray::operator=(const ZQ_TArray& other)
{
    if (this == &other)
        return *this;
    // A fixed end is trimmed to the valid range, while an open end keeps its spare slots. A range
    // [2, 5) in a window [0, 9) copies to a window [2, 9) if only the low end is fixed.
    const int64_t base = other.m_lowFixed ? other.m_low : other.m_base;
    const int64_t end = other.m_highFixed ? other.m_high : other.m_capacityEnd;
    ZQ_TAny* block = other.m_storage && end > base ? new ZQ_TAny[size_t(end - base)] : nullptr;
    if (block)
        for (int64_t i = other.m_low; i < other.m_high; ++i)
            block[i - base] = other.Element(i);
    // The old block is released only after the new one is filled, so a failed allocation leaves
    // this array as it was.
    Release();
    m_storage = block;
    m_base = block ? base : other.m_low;
    m_capacityEnd = block ? end : other.m_low;
    m_low = other.m_low;
    m_high = other.m_high;
    m_lowFixed = other.m_lowFixed;
    m_highFixed = other.m_highFixed;
    return *this;
}

ZQ_TArray& ZQ_TArray::SetSize(int32_t n)
{
    // The low end is fixed after SetHigh, not before: for n = 0 the last index is m_low - 1, and
    // SetHigh accepts an index below m_low only while the low end is open.
    SetHigh(int32_t(int64_t(m_low) + n - 1), true);
    m_lowFixed = true;
    return *this;
}

ZQ_TArray& ZQ_TArray::SetLow(int32_t first, bool fixed)
{
    // An open end rounds the window start down to leave room for further growth; a fixed end gets
    // no spare slots from a reallocation.
    const int64_t c = fixed ? first : Floor8(first);
    if (first >= m_high) {
        if (m_highFixed)
            zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 253);
        // This must run before m_base changes, since Element finds a slot relative to the window.
        Unset(m_low, m_high);
        m_low = first;
        m_high = first;
        // The window moves with the empty range; a window that no longer
        // covers it is released.
        const int64_t shift = c - m_base;
        // The block keeps its length and only its indices change. With SetLow(20, false) a window
        // [0, 9) becomes [16, 25) and is reused, but a window of four slots moved by SetLow(6,
        // false) is [0, 4), which does not reach 6.
        m_base = c;
        m_capacityEnd += shift;
        if (!m_storage || m_base > m_low || m_capacityEnd < m_high) {
            Release();
            m_base = m_capacityEnd = m_low;
        } else {
            Unset(m_base, m_capacityEnd);
        }
    } else if (!m_storage || first < m_base) {
        const int64_t end = m_storage ? m_capacityEnd : m_high;
        Reallocate(c, end > c ? end : c);
        m_low = first;
    } else {
        // Raising the low end leaves old values in the slots below it. They are cleared here when
        // the range takes those slots in again, so no earlier value reappears.
        if (first < m_low)
            Unset(first, m_low);
        m_low = first;
    }
    m_lowFixed = fixed;
    return *this;
}

ZQ_TArray& ZQ_TArray::SetHigh(int32_t last, bool fixed)
{
    // This is an inclusive index, unlike m_capacityEnd, hence the c + 1 below. An open SetHigh(9)
    // that needs a new block ends its window at 17.
    const int64_t c = fixed ? int64_t(last) : Ceil8(last);
    if (last < m_low) {
        if (m_lowFixed)
            zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 286);
        Unset(m_low, m_high);
        m_low = last + 1 > INT32_MAX ? INT32_MAX : int32_t(int64_t(last) + 1);
        m_high = int64_t(last) + 1;
        // Here the window is aligned by its end. SetHigh(-10, false) on a window [0, 9) gives c =
        // -8 and a shift of -16, so the window becomes [-16, -7) around the empty range at -9.
        const int64_t shift = (c + 1) - m_capacityEnd;
        m_capacityEnd = c + 1;
        m_base += shift;
        if (!m_storage || m_base > m_low || m_capacityEnd < m_high) {
            Release();
            m_base = m_capacityEnd = m_low;
        } else {
            Unset(m_base, m_capacityEnd);
        }
    } else if (m_storage && last < m_capacityEnd) {
        // As in SetLow, values left behind by an earlier shrink are cleared when their slots
        // rejoin the range.
        if (last >= m_high)
            Unset(m_high, int64_t(last) + 1);
        m_high = int64_t(last) + 1;
    } else {
        const int64_t base = m_storage ? m_base : m_low;
        // Reallocate copies by the old m_high, so the new bound is stored afterwards.
        Reallocate(base, c + 1);
        m_high = int64_t(last) + 1;
    }
    m_highFixed = fixed;
    return *this;
}

ZQ_TArray& ZQ_TArray::SetLowFixed(bool flag)
{
    m_lowFixed = flag;
    return *this;
}

ZQ_TArray& ZQ_TArray::SetHighFixed(bool flag)
{
    m_highFixed = flag;
    return *this;
}

const ZQ_TAny& ZQ_TArray::At(int32_t index) const
{
    if (index < m_low)
        zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 332);
    if (index >= m_high)
        zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 333);
    return Element(index);
}

// Growing takes in the whole gap, not just the index: At(20) on an empty open range at 0 makes the
// range [0, 21) with 0 to 19 unset. The returned reference lasts only until the block is next
// replaced or released.
ZQ_TAny& ZQ_TArray::At(int32_t index)
{
    if (index < m_low) {
        if (m_lowFixed)
            zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 319);
        SetLow(index, false);
    }
    if (index >= m_high) {
        if (m_highFixed)
            zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 324);
        SetHigh(index, false);
    }
    return Element(index);
}

ZQ_TArray& ZQ_TArray::Append(const ZQ_TAny& value)
{
    // Once INT32_MAX is in use no int32_t index is left, and the cast below would not preserve the
    // value. A fixed high end is refused by At.
    if (m_high > INT32_MAX)
        zq_raise<ZQ_EOutOfBoundsOfArray>(kSource, 324);
    At(int32_t(m_high)) = value;
    return *this;
}

bool ZQ_TArray::IsSet(int32_t index) const
{
    return index >= m_low && index < m_high && Element(index) != ZQ_TAny::Illegal();
}

bool ZQ_TArray::operator==(const ZQ_TArray& other) const
{
    // The bounds count as part of the value, so empty arrays at different positions differ. Fixed
    // flags and spare slots are not compared.
    if (m_low != other.m_low || m_high != other.m_high)
        return false;
    for (int64_t i = m_low; i < m_high; ++i)
        if (Element(i) != other.Element(i))
            return false;
    return true;
}

bool ZQ_TArray::Equals(const ZQ_IPackable& other) const
{
    const auto* array = static_cast<const ZQ_TArray*>(other.Cast("ZQ_TArray"));
    return array && *this == *array;
}

void ZQ_TArray::Pack(ZQ_IPacking& packing) const
{
    // Unpack reads in this same order, so both must change together. Unset elements are packed
    // too, since their position gives the index.
    packing.Pack(int32_t(m_low));
    packing.Pack(int32_t(m_high));
    packing.Pack(m_lowFixed);
    packing.Pack(m_highFixed);
    for (int64_t i = m_low; i < m_high; ++i)
        packing.Pack(Element(i));
}

void ZQ_TArray::Unpack(ZQ_IUnpacking& unpacking)
{
    // The array is emptied first, so that a failure while reading or checking the header leaves a
    // consistent empty array.
    Release();
    m_low = 0;
    m_high = m_base = m_capacityEnd = 0;
    m_lowFixed = m_highFixed = false;
    int32_t low = 0, high = 0;
    bool lowFixed = false, highFixed = false;
    unpacking.Unpack(low);
    unpacking.Unpack(high);
    unpacking.Unpack(lowFixed);
    unpacking.Unpack(highFixed);
    if (low < high) {
        const int64_t range = int64_t(high) - low;
        // Each element takes at least one byte on the wire; the range is
        // checked before the storage is made.
        if (range > MaxUnpackedRange)
            zq_raise<ZQ_EWrongPacketSize>(kSource, 380);
        zq_RequireUnpackable(unpacking, uint64_t(range));
        // Open ends regain spare slots: low = -3 and high = 5 give the window [-8, 8).
        const int64_t base = lowFixed ? low : Floor8(low);
        const int64_t end = highFixed ? high : Ceil8(high);
        m_storage = new ZQ_TAny[size_t(end - base)];
        m_base = base;
        m_capacityEnd = end;
    } else {
        m_base = m_capacityEnd = low;
    }
    m_low = low;
    m_high = low < high ? high : low;
    m_lowFixed = lowFixed;
    m_highFixed = highFixed;
    for (int64_t i = m_low; i < m_high; ++i)
        unpacking.Unpack(Element(i));
}

ZQ_IIterationInfo* ZQ_TArray::CreateIterationInfo() const
{
    // The cursor hands out writable elements and can unset them, so it needs a non-const array
    // even when made from a const one.
    auto* info = new ZQ_TArrayIterationInfo(const_cast<ZQ_TArray*>(this));
    info->First();
    return info;
}

std::ostream& ZQ_TArray::Print(std::ostream& stream) const
{
    stream << "ARRAY\n" << IndentText() << "{\n";
    Indent();
    for (int64_t i = m_low; i < m_high; ++i) {
        stream << IndentText() << "[" << i << "] = ";
        Indent();
        Element(i).Print(stream);
        stream << "\n";
        Unindent();
    }
    Unindent();
    return stream << IndentText() << "}";
}

void ZQ_TArray::WriteBody(ZQ_THumanReadableStream& stream) const
{
    for (int64_t i = m_low; i < m_high; ++i) {
        // Unset elements are left out except at m_low, which is written so that ReadBody can
        // recover the low bound. For [2, 6) with only 3 and 5 set, the entries are 2, 3 and 5.
        if (i != m_low && !IsSet(int32_t(i)))
            continue;
        if (i != m_low)
            stream << zq_newline;
        stream.WriteText(("[" + std::to_string(i) + "] = ").c_str());
        stream.Indent();
        stream << Element(i);
        stream.Outdent();
    }
}

bool ZQ_TArray::ReadBody(ZQ_THumanReadableStream& stream)
{
    Release();
    m_low = 0;
    m_high = m_base = m_capacityEnd = 0;
    m_lowFixed = m_highFixed = false;
    bool first = true;
    stream.SkipWhiteSpace();
    for (;;) {
        char c = char(stream.Read());
        if (c == '}')
            return true;
        if (c != '[')
            stream.RaiseSyntaxError();
        int32_t index = 0;
        stream >> index;
        zq_ReadEntryAssignment(stream);
        ZQ_TAny value;
        stream >> value;
        // The empty range is moved to the first index before At grows it. Otherwise a first entry
        // of 1000 would bring 0 to 999 into the range as unset elements.
        if (first) {
            m_low = index;
            m_high = m_base = m_capacityEnd = index;
            first = false;
        }
        // Entries come in rising order; a gap a reader would have to fill is
        // bounded like a packed range.
        const int64_t lo = index < m_low ? index : m_low;
        const int64_t hi = index >= m_high ? int64_t(index) + 1 : m_high;
        if (hi - lo > MaxUnpackedRange)
            stream.RaiseSyntaxError();
        // Both ends are open here, so At can extend either one; a repeated index overwrites the
        // earlier value.
        At(index) = value;
        stream.SkipWhiteSpace();
    }
}

// ---------------------------------------------------------------- cursor

ZQ_TClassInfo* ZQ_TArrayIterationInfo::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TArrayIterationInfo", sizeof(ZQ_TArrayIterationInfo),
                                  ZQ_TObject::ClassInfo(), &CreateArrayInfo, nullptr, {ZQ_IIterationInfo::ClassInfo()});
}

void* ZQ_TArrayIterationInfo::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TArrayIterationInfo") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IIterationInfo::FindClass(name);
}

ZQ_IIterationInfo* ZQ_TArrayIterationInfo::Clone() const
{
    // The copy walks the same array from the same position; the elements are not duplicated.
    auto* copy = new ZQ_TArrayIterationInfo(m_array);
    copy->m_current = m_current;
    return copy;
}

bool ZQ_TArrayIterationInfo::OnElement() const
{
    // This tests the range only, so a cursor on an unset slot still passes.
    return m_array && m_current >= m_array->Low() && m_current <= m_array->High();
}

ZQ_IIterationInfo& ZQ_TArrayIterationInfo::First()
{
    if (!m_array)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 49);
    // If nothing is set, the cursor stops one past High(), the position Next also uses for the
    // end.
    m_current = m_array->Low();
    while (m_current <= m_array->High() && !m_array->IsSet(int32_t(m_current)))
        ++m_current;
    return *this;
}

ZQ_IIterationInfo& ZQ_TArrayIterationInfo::Next()
{
    if (!m_array)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 59);
    const int64_t high = m_array->High();
    // A cursor before the range re-enters at the first set element. At or past the last index it
    // is put at high + 1, which also pulls it back after the array has shrunk.
    if (m_current < high) {
        if (m_current < m_array->Low())
            return First();
        ++m_current;
        while (m_current <= high && !m_array->IsSet(int32_t(m_current)))
            ++m_current;
    } else {
        m_current = high + 1;
    }
    return *this;
}

ZQ_IIterationInfo& ZQ_TArrayIterationInfo::Previous()
{
    if (!m_array)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 74);
    // Mirrors Next: a cursor past the end re-enters through Last, and one that runs out stops at
    // low - 1.
    const int64_t low = m_array->Low();
    if (m_current > low) {
        if (m_current > m_array->High())
            return Last();
        --m_current;
        while (m_current >= low && !m_array->IsSet(int32_t(m_current)))
            --m_current;
    } else {
        m_current = low - 1;
    }
    return *this;
}

ZQ_IIterationInfo& ZQ_TArrayIterationInfo::Last()
{
    if (!m_array)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 89);
    m_current = m_array->High();
    while (m_current >= m_array->Low() && !m_array->IsSet(int32_t(m_current)))
        --m_current;
    return *this;
}

bool ZQ_TArrayIterationInfo::IsBeforeFirst() const
{
    // True while no set element lies at or before the cursor, even if it stands on an unset slot
    // in the range. With no set elements, this and IsAfterLast are both true.
    if (!m_array || m_current < m_array->Low())
        return true;
    const int64_t to = m_current < m_array->High() ? m_current : m_array->High();
    for (int64_t i = m_array->Low(); i <= to; ++i)
        if (m_array->IsSet(int32_t(i)))
            return false;
    return true;
}

bool ZQ_TArrayIterationInfo::IsAfterLast() const
{
    if (!m_array || m_current > m_array->High())
        return true;
    const int64_t from = m_current > m_array->Low() ? m_current : m_array->Low();
    for (int64_t i = from; i <= m_array->High(); ++i)
        if (m_array->IsSet(int32_t(i)))
            return false;
    return true;
}

const ZQ_IPackable& ZQ_TArrayIterationInfo::CurrentKey()
{
    // OnElement is also false without an array, so that case raises the same out-of-bounds
    // exception.
    if (!OnElement())
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 121);
    // A fresh key in the ring of temporaries: a key taken earlier from this
    // cursor stays valid after it moves on, as long as the ring keeps it.
    auto* key = new ZQ_TAny(int32_t(m_current));
    zq_tempkeep(static_cast<ZQ_IInterface*>(key));
    return *key;
}

ZQ_TAny& ZQ_TArrayIterationInfo::CurrentValue()
{
    if (!OnElement())
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 131);
    // The index is already known to be in range, so the non-const At cannot grow the array here.
    return m_array->At(int32_t(m_current));
}

ZQ_IIterationInfo& ZQ_TArrayIterationInfo::RemoveCurrent()
{
    if (!m_array)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, 137);
    if (!OnElement())
        zq_raise<ZQ_EIteratorOutOfBounds>(kSource, 140);
    // Only the slot is marked unset; the range, the other indices and the cursor stay put, so Next
    // or Previous continues from here.
    m_array->At(int32_t(m_current)) = ZQ_TAny::Illegal();
    return *this;
}
