// The root interface shared by every class and interface of the base library:
// class questions and casts by name, answered for the whole object from any
// of its parts.
#pragma once

class ZQ_TClassInfo;

class ZQ_IInterface
{
public:
    ZQ_IInterface() = default;
    virtual ~ZQ_IInterface() = default;

    static ZQ_TClassInfo* ClassInfo();
    static const char* StaticClassName() { return "ZQ_IInterface"; }

    // Start of the complete (most-derived) object.
    virtual void* Self();
    // Null name: the class record. A name: the part of the object that bears
    // it (a class part or an interface part), or null.
    virtual void* FindClass(const char* name);
    virtual ZQ_TClassInfo* GetClassInfo();
    virtual const char* GetClassName();
    virtual bool IsA(const char* name);
    virtual bool Implements(const char* name);
    virtual void* Cast(const char* name);

    // Const forms for callers holding const objects; they answer the same.
    const void* Cast(const char* name) const;
    ZQ_TClassInfo* GetClassInfo() const;
    const char* GetClassName() const;
    bool IsA(const char* name) const;
    bool Implements(const char* name) const;

    // Cast that raises ZQ_EIllegalCast instead of giving null.
    void* CheckedCast(const char* name);
    const void* CheckedCast(const char* name) const;
    void* CheckedCast(const char* name, const char* file, int line);
    const void* CheckedCast(const char* name, const char* file, int line) const;

protected:
    ZQ_IInterface(const ZQ_IInterface&) = default;
    ZQ_IInterface& operator=(const ZQ_IInterface&) = default;
};

// Typed cast by the class's own name: zq_cast<ZQ_TString>(object).
template <class T, class O>
T* zq_cast(O* object)
{
    return object ? static_cast<T*>(object->Cast(T::StaticClassName())) : nullptr;
}

template <class T, class O>
const T* zq_cast(const O* object)
{
    return object ? static_cast<const T*>(object->Cast(T::StaticClassName())) : nullptr;
}
