// The read-only and the modifying iterator.
#include "ZQTypes/zq_titerator.h"

#include "ZQTypes/zq_exceptions.h"

#include <cstring>

namespace {

// Lets callers walk a container through a cursor that the container itself makes. Both iterators
// get the cursor from CreateIterationInfo, own it, and delete it on destruction or when a
// container is assigned; the container is only pointed to. Moves, position tests and element
// access are forwarded to the cursor, so what happens at either end is decided there. An iterator
// built on a null container has no cursor, and using it raises ZQ_EIteratorNotInitialized until a
// container is assigned.
const char* const kSource = "ZQTypes/Private/Source/zq_titerator";

ZQ_TObject* CreateConstIterator() { return new ZQ_TConstIterator(); }
ZQ_TObject* CreateIterator() { return new ZQ_TIterator(); }

// Each caller passes its own number, so the exception tells which iterator method was used and not
// merely that this helper failed.
ZQ_IIterationInfo& Cursor(ZQ_IIterationInfo* info, int line)
{
    if (!info)
        zq_raise<ZQ_EIteratorNotInitialized>(kSource, line);
    return *info;
}

} // namespace

ZQ_TClassInfo* ZQ_TConstIterator::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TConstIterator", sizeof(ZQ_TConstIterator), ZQ_TObject::ClassInfo(),
                                  &CreateConstIterator, nullptr, {});
}

void* ZQ_TConstIterator::FindClass(const char* name)
{
    // A null name asks for the class description, so the result is then a ZQ_TClassInfo and not
    // this object.
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TConstIterator") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TConstIterator::ZQ_TConstIterator(const ZQ_IIteratable* container) : m_container(container)
{
    if (container)
        m_info = container->CreateIterationInfo();
}

// Cloning gives the copy a cursor of its own; with a shared pointer both destructors would delete
// the same one.
ZQ_TConstIterator::ZQ_TConstIterator(const ZQ_TConstIterator& other)
    : ZQ_IInterface(other), ZQ_TObject(other), m_container(other.m_container),
      m_info(other.m_info ? other.m_info->Clone() : nullptr)
{}

ZQ_TConstIterator::ZQ_TConstIterator(const ZQ_TIterator& other)
    : m_container(other.m_container), m_info(other.m_info ? other.m_info->Clone() : nullptr)
{}

ZQ_TConstIterator::~ZQ_TConstIterator() { delete m_info; }

ZQ_TConstIterator& ZQ_TConstIterator::operator=(const ZQ_TConstIterator& other)
{
    // Assignment takes over the container, not the position: the cursor is made anew, where copy
    // construction clones it. The self test keeps an iterator assigned to itself from losing its
    // place.
    if (this != &other)
        *this = other.m_container;
    return *this;
}

ZQ_TConstIterator& ZQ_TConstIterator::operator=(const ZQ_IIteratable* container)
{
    // The new cursor is made before the old one is deleted, so if making it throws, the iterator
    // keeps its old container and position.
    ZQ_IIterationInfo* info = container ? container->CreateIterationInfo() : nullptr;
    delete m_info;
    m_info = info;
    m_container = container;
    return *this;
}

ZQ_TConstIterator& ZQ_TConstIterator::First()
{
    Cursor(m_info, 63).First();
    return *this;
}
ZQ_TConstIterator& ZQ_TConstIterator::Next()
{
    Cursor(m_info, 70).Next();
    return *this;
}
ZQ_TConstIterator& ZQ_TConstIterator::Previous()
{
    Cursor(m_info, 77).Previous();
    return *this;
}
ZQ_TConstIterator& ZQ_TConstIterator::Last()
{
    Cursor(m_info, 84).Last();
    return *this;
}
bool ZQ_TConstIterator::IsBeforeFirst() const { return Cursor(m_info, 91).IsBeforeFirst(); }
bool ZQ_TConstIterator::IsAfterLast() const { return Cursor(m_info, 97).IsAfterLast(); }
const ZQ_IPackable& ZQ_TConstIterator::CurrentKey() const { return Cursor(m_info, 103).CurrentKey(); }
const ZQ_TAny& ZQ_TConstIterator::Current() const { return Cursor(m_info, 109).CurrentValue(); }

ZQ_TClassInfo* ZQ_TIterator::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TIterator", sizeof(ZQ_TIterator), ZQ_TObject::ClassInfo(), &CreateIterator,
                                  nullptr, {});
}

void* ZQ_TIterator::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TIterator") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TIterator::ZQ_TIterator(ZQ_IIteratable* container) : m_container(container)
{
    if (container)
        m_info = container->CreateIterationInfo();
}

ZQ_TIterator::ZQ_TIterator(const ZQ_TIterator& other)
    : ZQ_IInterface(other), ZQ_TObject(other), m_container(other.m_container),
      m_info(other.m_info ? other.m_info->Clone() : nullptr)
{}

ZQ_TIterator::~ZQ_TIterator() { delete m_info; }

ZQ_TIterator& ZQ_TIterator::operator=(const ZQ_TIterator& other)
{
    if (this != &other)
        *this = other.m_container;
    return *this;
}

ZQ_TIterator& ZQ_TIterator::operator=(ZQ_IIteratable* container)
{
    ZQ_IIterationInfo* info = container ? container->CreateIterationInfo() : nullptr;
    delete m_info;
    m_info = info;
    m_container = container;
    return *this;
}

ZQ_TIterator& ZQ_TIterator::First()
{
    Cursor(m_info, 165).First();
    return *this;
}
ZQ_TIterator& ZQ_TIterator::Next()
{
    Cursor(m_info, 172).Next();
    return *this;
}
ZQ_TIterator& ZQ_TIterator::Previous()
{
    Cursor(m_info, 179).Previous();
    return *this;
}
ZQ_TIterator& ZQ_TIterator::Last()
{
    Cursor(m_info, 186).Last();
    return *this;
}
bool ZQ_TIterator::IsBeforeFirst() const { return Cursor(m_info, 193).IsBeforeFirst(); }
bool ZQ_TIterator::IsAfterLast() const { return Cursor(m_info, 199).IsAfterLast(); }
const ZQ_IPackable& ZQ_TIterator::CurrentKey() const { return Cursor(m_info, 205).CurrentKey(); }
// A const iterator still gives write access to the element; const covers the iterator, not the
// container's values.
ZQ_TAny& ZQ_TIterator::Current() const { return Cursor(m_info, 211).CurrentValue(); }
// Where the iterator stands afterwards is up to the container's cursor. The one for ZQ_TList steps
// back to the previous element, so a following Next reaches the one after the removed.
ZQ_TIterator& ZQ_TIterator::RemoveCurrent()
{
    Cursor(m_info, 217).RemoveCurrent();
    return *this;
}
