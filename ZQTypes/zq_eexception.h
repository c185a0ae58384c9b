// Root of the base library's exception classes, and the one routine through
// which every failure is raised: construct, record the raise point, throw a
// copy typed as the object's own class.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iprintable.h"
#include "ZQTypes/zq_ithrowable.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

#include <cstdint>
#include <utility>

class ZQ_EException : public ZQ_TObject, public virtual ZQ_IThrowable, public virtual ZQ_IPrintable
{
    ZQ_DECLARE_CLASS(ZQ_EException)
public:
    ZQ_EException();
    explicit ZQ_EException(const ZQ_TString& message);
    ZQ_EException(const ZQ_EException& other);
    ZQ_EException& operator=(const ZQ_EException& other);
    ~ZQ_EException() override;

    // Line and source file of the raise point; 0 and empty before a raise.
    virtual int32_t GetLine() const;
    virtual const ZQ_TString& GetFile() const;
    virtual ZQ_TString& GetMessage();
    virtual const ZQ_TString& GetMessage() const;

    // Records the raise point. An empty message becomes the class name,
    // followed by ": " and the pending system error text when there is one.
    ZQ_EException& SetRaisePoint(int line, const char* file);

    [[noreturn]] void Raise() const override;
    std::ostream& Print(std::ostream& stream) const override;

private:
    ZQ_TString m_message;
    ZQ_TString m_file;
    int32_t m_line = 0;
};

// Raises E(args...) with the given raise point.
template <class E, class... Args>
[[noreturn]] void zq_raise(const char* file, int line, Args&&... args)
{
    E exception(std::forward<Args>(args)...);
    exception.SetRaisePoint(line, file);
    exception.Raise();
}

// Declares an exception class C below B: no fields of its own, constructors
// forwarded to B, its own record, FindClass and Raise.
#define ZQ_DECLARE_EXCEPTION(C, B)                              \
    class C : public B                                          \
    {                                                           \
        ZQ_DECLARE_CLASS(C)                                     \
    public:                                                     \
        using B::B;                                             \
        C() = default;                                          \
        C(const C&) = default;                                  \
        C& operator=(const C&) = default;                       \
        [[noreturn]] void Raise() const override;               \
    };

// Defines what ZQ_DECLARE_EXCEPTION declares. FindClass registers the record
// (and its bases) on every call, as the class may be asked before the module
// initialisation; only a null name marks the record complete.
#define ZQ_DEFINE_EXCEPTION(C, B)                                                         \
    static ZQ_TObject* zq_create_##C() { return new C(); }                                \
    static ZQ_TClassInfo* zq_register_##C()                                               \
    {                                                                                     \
        return ZQ_TClassInfo::Register(false, #C, sizeof(C), B::ClassInfo(),              \
                                       &zq_create_##C, nullptr);                          \
    }                                                                                     \
    ZQ_TClassInfo* C::ClassInfo() { return zq_register_##C()->Complete(); }               \
    void* C::FindClass(const char* name)                                                  \
    {                                                                                     \
        ZQ_TClassInfo* record = zq_register_##C();                                        \
        if (!name)                                                                        \
            return record->IsComplete() ? record : record->Complete();                    \
        if (std::strcmp(name, #C) == 0)                                                   \
            return this;                                                                  \
        return B::FindClass(name);                                                        \
    }                                                                                     \
    void C::Raise() const { throw C(*this); }
