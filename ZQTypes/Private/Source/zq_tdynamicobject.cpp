// Run-time loading through dlopen. The process environment is never
// changed: libraries find their neighbours through their RPATH ($ORIGIN).
#include "ZQTypes/zq_tdynamicobject.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tany.h"
#include "ZQTypes/zq_turl.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Loads a shared library with dlopen and hands out its symbols by name. The constructors, Assign
// and Load record a name in m_path and go through LoadPath, which resolves the name, opens the
// library and can run an initialization function found inside it. m_handle is set only after that
// has succeeded, so a non-null handle means a usable library, which GetSymbol requires. Unload or
// the destructor gives the handle back.
const char kSource[] = "ZQTypes/Private/Source/zq_tdynamicobject";

ZQ_TObject* CreateDynamicObject() { return new ZQ_TDynamicObject(); }

// The folder of the object file that holds this code (an executable or a
// shared library).
std::string OwnFolder()
{
    // The function passes its own address, so dladdr names the object file this code was linked
    // into, which may be a library rather than the program.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &info) || !info.dli_fname)
        return std::string();
    std::string file = info.dli_fname;
    if (file.empty() || file[0] != '/') {
        // The main program is named as it was started; ask the kernel.
        char exe[4096];
        // readlink writes no terminating zero, so the length n sets the end of the string.
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0)
            return std::string();
        file.assign(exe, size_t(n));
    }
    const size_t slash = file.find_last_of('/');
    // "/opt/app/libx.so" gives "/opt/app". A file directly under the root gives an empty string,
    // which ResolveName treats as no known folder.
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('.') == std::string::npos;
}

} // namespace

ZQ_TClassInfo* ZQ_TDynamicObject::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TDynamicObject", sizeof(ZQ_TDynamicObject), ZQ_TObject::ClassInfo(),
                                  &CreateDynamicObject, nullptr, {});
}

void* ZQ_TDynamicObject::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TDynamicObject") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

// Only a bare name is rewritten: "core" becomes "libcore.so", with the folder of this code in
// front if a readable file is there. "./core" or "libcore.so" goes to dlopen unchanged.
ZQ_TString ZQ_TDynamicObject::ResolveName(const ZQ_TString& name)
{
    const std::string text = name.ToUTF8();
    if (!IsBareName(text))
        return name;
    const std::string file = "lib" + text + ".so";
    const std::string folder = OwnFolder();
    if (!folder.empty() && access((folder + "/" + file).c_str(), R_OK) == 0)
        return ZQ_TString((folder + "/" + file).c_str());
    return ZQ_TString(file.c_str()); // the normal search path decides
}

ZQ_TDynamicObject::ZQ_TDynamicObject() = default;

ZQ_TDynamicObject::ZQ_TDynamicObject(const ZQ_TString& path, const ZQ_TString& module) : m_path(path)
{
    LoadPath(module, 174);
}

ZQ_TDynamicObject::ZQ_TDynamicObject(const ZQ_TURL& url, const ZQ_TString& module) : m_path(url.GetLocalFileName())
{
    LoadPath(module, 174);
}

ZQ_TDynamicObject::ZQ_TDynamicObject(const ZQ_TDynamicObject& other) : ZQ_TObject(other), m_path(other.m_path)
{
    // dlopen counts its openings, so the copy takes a handle of its own and both objects can close
    // theirs. The empty module name means no initialization function is run again.
    if (other.m_handle)
        LoadPath(ZQ_TString(), 204);
}

ZQ_TDynamicObject::~ZQ_TDynamicObject()
{
    m_path.Truncate(0);
    if (m_handle)
        dlclose(m_handle); // a refusal cannot be reported from here
}

ZQ_TDynamicObject& ZQ_TDynamicObject::Assign(const ZQ_TDynamicObject& other)
{
    // Without this test, Unload would clear the very handle that is checked below.
    if (this == &other)
        return *this;
    Unload();
    m_path = other.m_path;
    if (other.m_handle)
        LoadPath(ZQ_TString(), 204);
    return *this;
}

ZQ_TDynamicObject& ZQ_TDynamicObject::Load(const ZQ_TString& name)
{
    Unload();
    m_path = name;
    LoadPath(name, 174);
    return *this;
}

void ZQ_TDynamicObject::LoadPath(const ZQ_TString& module, int failLine)
{
    const ZQ_TString file = ResolveName(m_path);
    // RTLD_NOW makes an unresolved function fail here instead of at its first call.
    void* handle = dlopen(file.ToUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        zq_raise<ZQ_ECouldNotLoadDynamicObject>(kSource, failLine, ZQ_TString(), ZQ_TAny(m_path));
    if (!module.IsEmpty()) {
        const std::string symbol = std::string("__ZQ_INITIALIZATION_FUNCTION_") + module.ToUTF8() + "__";
        auto init = reinterpret_cast<bool (*)()>(dlsym(handle, symbol.c_str()));
        if (!init || !init()) {
            // The handle is not yet in m_handle, so neither Unload nor the destructor would close
            // it.
            dlclose(handle);
            zq_raise<ZQ_ECouldNotLoadDynamicObject>(kSource, 185, ZQ_TString("Initialization Failed"), ZQ_TAny(m_path));
        }
    }
    m_handle = handle;
}

void ZQ_TDynamicObject::Unload()
{
    if (!m_handle)
        return;
    void* handle = m_handle;
    // Cleared before dlclose, so that the destructor does not close the handle a second time after
    // a raise.
    m_handle = nullptr;
    if (dlclose(handle) != 0)
        zq_raise<ZQ_ECouldNotUnloadDynamicObject>(kSource, 217);
}

void* ZQ_TDynamicObject::GetSymbol(const ZQ_TString& name)
{
    if (!m_handle)
        zq_raise<ZQ_EDynamicObjectIsNotLoaded>(kSource, 66, ZQ_TString(), ZQ_TAny(name));
    dlerror();
    void* symbol = dlsym(m_handle, name.ToUTF8());
    if (!symbol)
        zq_raise<ZQ_EDynamicObjectSymbolNotFound>(kSource, 225, ZQ_TString(), ZQ_TAny(name));
    return symbol;
}
