// A shared library loaded at run time. A bare name ("zqcolour") means
// lib<name>.so, looked for beside the library that loads it first, then on
// the normal search path; with a module name the module's initialiser
// __ZQ_INITIALIZATION_FUNCTION_<module>__ must exist and succeed.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tobject.h"
#include "ZQTypes/zq_tstring.h"

class ZQ_TURL;

class ZQ_TDynamicObject : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TDynamicObject)
public:
    ZQ_TDynamicObject();
    // An empty module name calls no initialiser.
    ZQ_TDynamicObject(const ZQ_TString& path, const ZQ_TString& module);
    ZQ_TDynamicObject(const ZQ_TURL& url, const ZQ_TString& module);
    ZQ_TDynamicObject(const ZQ_TDynamicObject& other);
    ~ZQ_TDynamicObject() override;

    virtual ZQ_TDynamicObject& Assign(const ZQ_TDynamicObject& other);
    // Loads the name with the initialiser of the module of that same name, so
    // a bare module name is what it takes; a path names no module's
    // initialiser and is refused after loading (the constructor with a
    // module name loads a path).
    virtual ZQ_TDynamicObject& Load(const ZQ_TString& name);
    virtual void* GetSymbol(const ZQ_TString& name);
    ZQ_TDynamicObject& operator=(const ZQ_TDynamicObject& other) { return Assign(other); }

    bool IsLoaded() const { return m_handle != nullptr; }
    const ZQ_TString& GetPath() const { return m_path; }
    // The file a name stands for: a bare name becomes lib<name>.so, beside
    // this library when it is there.
    static ZQ_TString ResolveName(const ZQ_TString& name);

private:
    void LoadPath(const ZQ_TString& module, int failLine);
    void Unload();

    ZQ_TString m_path;
    void* m_handle = nullptr;
};
