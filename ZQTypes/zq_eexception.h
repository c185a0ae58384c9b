// Root of the base library's exception classes, and the one routine through
// which every failure is raised: construct, record the raise point, throw a
// copy typed as the object's own class. An exception carries a message, a
// data value and a stack trace whose first entry is the raise point; it packs
// one class section per level between its class and ZQ_EException.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_ithrowable.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <cstring>
#include <utility>

class ZQ_EException : public ZQ_TObject,
                      public virtual ZQ_IThrowable,
                      public virtual ZQ_IPackable,
                      public virtual ZQ_IPrintable
{
    ZQ_DECLARE_CLASS(ZQ_EException)
public:
    // Empty message, illegal data and one empty stack entry.
    ZQ_EException();
    explicit ZQ_EException(const ZQ_TString& message);
    ZQ_EException(const ZQ_TString& message, const ZQ_TAny& data);
    ZQ_EException(const ZQ_EException& other);
    ZQ_EException& operator=(const ZQ_EException& other);
    ~ZQ_EException() override;

    // Line and file of the first stack entry; 0 and empty without one.
    virtual int32_t GetLine() const;
    virtual const ZQ_TString& GetFile() const;
    virtual ZQ_TList& GetStackTrace();
    const ZQ_TList& GetStackTrace() const { return m_stack; }
    virtual ZQ_TString& GetMessage();
    virtual const ZQ_TString& GetMessage() const;
    virtual ZQ_TAny& GetData();
    virtual const ZQ_TAny& GetData() const;

    // Records the raise point. An empty message becomes the class name,
    // followed by ": " and the pending system error text when there is one.
    // The trace becomes the raise point alone, or, with the environment
    // variable ZQ_STACKTRACE set to a non-zero number, the symbolised stack.
    ZQ_EException& SetRaisePoint(int line, const char* file);

    [[noreturn]] void Raise() const override;
    std::ostream& Print(std::ostream& stream) const override;
    // The stack trace, the message and the data, each as an object.
    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override { return new ZQ_EException(*this); }
    // Equal traces and messages; the class and the data are not compared.
    bool Equals(const ZQ_IPackable& other) const override;

private:
    ZQ_TList m_stack;
    ZQ_TString m_message;
    ZQ_TAny m_data;
};

// Raises E(args...) with the given raise point.
template <class E, class... Args>
[[noreturn]] __attribute__((noinline)) void zq_raise(const char* file, int line, Args&&... args)
{
    E exception(std::forward<Args>(args)...);
    exception.SetRaisePoint(line, file);
    exception.Raise();
}

// Declares an exception class C below B: no fields of its own, constructors
// forwarded to B, its own record, FindClass, Raise, Clone and a packed form
// that holds B's part as a class section named after B.
#define ZQ_DECLARE_EXCEPTION(C, B)                                                                                     \
    class C : public B                                                                                                 \
    {                                                                                                                  \
        ZQ_DECLARE_CLASS(C)                                                                                            \
    public:                                                                                                            \
        using B::B;                                                                                                    \
        C() = default;                                                                                                 \
        C(const C&) = default;                                                                                         \
        C& operator=(const C&) = default;                                                                              \
        [[noreturn]] void Raise() const override;                                                                      \
        ZQ_IPackable* Clone() const override { return new C(*this); }                                                  \
        void Pack(ZQ_IPacking& packing) const override;                                                                \
        void Unpack(ZQ_IUnpacking& unpacking) override;                                                                \
    };

// Defines what ZQ_DECLARE_EXCEPTION declares. FindClass registers the record
// (and its bases) on every call, as the class may be asked before the module
// initialisation; only a null name marks the record complete.
#define ZQ_DEFINE_EXCEPTION(C, B)                                                                                      \
    static ZQ_TObject* zq_create_##C() { return new C(); }                                                             \
    static ZQ_TClassInfo* zq_register_##C()                                                                            \
    {                                                                                                                  \
        return ZQ_TClassInfo::Register(false, #C, sizeof(C), B::ClassInfo(), &zq_create_##C, nullptr);                 \
    }                                                                                                                  \
    ZQ_TClassInfo* C::ClassInfo() { return zq_register_##C()->Complete(); }                                            \
    void* C::FindClass(const char* name)                                                                               \
    {                                                                                                                  \
        ZQ_TClassInfo* record = zq_register_##C();                                                                     \
        if (!name)                                                                                                     \
            return record->IsComplete() ? record : record->Complete();                                                 \
        if (std::strcmp(name, #C) == 0)                                                                                \
            return this;                                                                                               \
        return B::FindClass(name);                                                                                     \
    }                                                                                                                  \
    void C::Raise() const { throw C(*this); }                                                                          \
    void C::Pack(ZQ_IPacking& packing) const                                                                           \
    {                                                                                                                  \
        packing.BeginClass(B::StaticClassName());                                                                      \
        B::Pack(packing);                                                                                              \
        packing.EndClass(B::StaticClassName());                                                                        \
    }                                                                                                                  \
    void C::Unpack(ZQ_IUnpacking& unpacking)                                                                           \
    {                                                                                                                  \
        unpacking.UnpackBeginClass(B::StaticClassName());                                                              \
        B::Unpack(unpacking);                                                                                          \
        unpacking.UnpackEndClass(B::StaticClassName());                                                                \
    }
