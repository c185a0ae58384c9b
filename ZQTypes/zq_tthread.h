// The thread object: wraps one thread that runs a function, a runnable or the
// object's own Run, and is at the same time the per-thread object of every
// thread (CurrentThread() adopts threads the library did not start). Each
// carries a property dictionary and a place in the tree of thread objects.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_irunnable.h"
#include "ZQTypes/zq_tdict.h"
#include "ZQTypes/zq_tlist.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <cstdint>

class ZQ_TThread : public ZQ_TObject, public virtual ZQ_IRunnable
{
    ZQ_DECLARE_CLASS(ZQ_TThread)
public:
    using Function = int32_t (*)(void*);

    // Runs the object's own Run(argument).
    explicit ZQ_TThread(void* argument = nullptr);
    ZQ_TThread(ZQ_IRunnable* runnable, void* argument);
    ZQ_TThread(Function function, void* argument);
    ZQ_TThread(const ZQ_TThread&) = delete;
    ZQ_TThread& operator=(const ZQ_TThread&) = delete;
    // Hands the children to this object's parent. A thread still running is
    // detached and marked Terminated: it cannot be stopped safely.
    ~ZQ_TThread() override;

    virtual ZQ_TThread& SetFunction(Function function) { return SetFunction(function, nullptr); }
    virtual ZQ_TThread& SetRunnable(ZQ_IRunnable* runnable) { return SetRunnable(runnable, nullptr); }
    virtual ZQ_TThread& SetFunction(Function function, void* argument);
    virtual ZQ_TThread& SetRunnable(ZQ_IRunnable* runnable, void* argument);
    virtual ZQ_TThread& Start();
    // No thread can be ended safely from outside: the thread is detached and
    // marked Terminated, and may go on running its code to its end.
    virtual ZQ_TThread& Kill();
    // Waits for the thread's end; on the thread itself raises
    // ZQ_EThreadException instead of waiting for ever.
    virtual ZQ_TThread& Join();
    virtual ZQ_TThread& JoinChildren();
    virtual bool IsRunning() const;
    virtual bool IsFinished() const;
    virtual bool IsTerminated() const;
    virtual int32_t GetResult() const;
    // -100, -66, -33, 0, 33, 66 or 100: the level last requested.
    virtual int8_t GetPriority() const;
    // Only the low 8 bits count. Levels below normal are applied (as nice
    // values) when the thread itself asks or when it starts; higher levels
    // need privileges and are kept as requested.
    virtual ZQ_TThread& SetPriority(int32_t priority);
    virtual bool IsAutoDelete() const;
    virtual ZQ_TThread& SetAutoDelete(bool flag);

    // The property dictionary, per thread.
    virtual bool Contains(const wchar_t* key) const { return m_properties.Contains(key); }
    virtual bool Contains(const char* key) const { return m_properties.Contains(key); }
    virtual bool Contains(const ZQ_TString& key) const { return m_properties.Contains(key); }
    virtual bool ContainsValue(const ZQ_TAny& value) const { return m_properties.ContainsValue(value); }
    virtual const ZQ_IHashable& KeyOf(const ZQ_TAny& value) const { return m_properties.KeyOf(value); }
    virtual const ZQ_TAny& operator[](const wchar_t* key) const { return m_properties[key]; }
    virtual ZQ_TAny& operator[](const wchar_t* key) { return m_properties[key]; }
    virtual const ZQ_TAny& operator[](const char* key) const { return m_properties[key]; }
    virtual ZQ_TAny& operator[](const char* key) { return m_properties[key]; }
    virtual const ZQ_TAny& operator[](const ZQ_TString& key) const { return m_properties[key]; }
    virtual ZQ_TAny& operator[](const ZQ_TString& key) { return m_properties[key]; }
    virtual ZQ_TAny* Find(const wchar_t* key) { return m_properties.Find(key); }
    virtual ZQ_TAny* Find(const char* key) { return m_properties.Find(key); }
    virtual ZQ_TAny* Find(const ZQ_TString& key) { return m_properties.Find(key); }
    virtual ZQ_TThread& Set(const wchar_t* key, const ZQ_TAny& value);
    virtual ZQ_TThread& Set(const char* key, const ZQ_TAny& value);
    virtual ZQ_TThread& Set(const ZQ_TString& key, const ZQ_TAny& value);
    virtual ZQ_TThread& Remove(const wchar_t* key);
    virtual ZQ_TThread& Remove(const char* key);
    virtual ZQ_TThread& Remove(const ZQ_TString& key);
    virtual ZQ_IIterationInfo* CreateIterationInfo() const { return m_properties.CreateIterationInfo(); }

    // Does nothing; a derived class gives the thread its work here.
    int32_t Run(void* argument) override;

    ZQ_TThread* GetParent() const;
    // Number of thread objects whose parent this object is.
    uint32_t ChildCount() const;

    // The calling thread's object; made (adopted) on first use for a thread
    // the library did not start, and destroyed when that thread ends.
    static ZQ_TThread* CurrentThread();
    static void Sleep(uint32_t milliseconds);
    static ZQ_TUserInfo CurrentUser();
    // Running as another user cannot be done here: always raises
    // ZQ_EThreadNotPrivileged. The password is not kept.
    static ZQ_TUserInfo ImpersonateUser(const ZQ_TUserInfo& user, const ZQ_TString& password);
    // Nothing to revert: gives an empty user.
    static ZQ_TUserInfo RevertUser();

    struct RunRecord;

private:
    struct Adopt
    {};
    explicit ZQ_TThread(Adopt);
    void AttachToParent();

    ZQ_TDict m_properties;
    ZQ_TThread* m_parent = nullptr;
    ZQ_TList m_children;
    RunRecord* m_run;
};
