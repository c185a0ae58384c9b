// Login setting and client-library loading of the ticket layer.
#include "KrnConnect/KrnSettings.h"

#include "KrnConnect/KrnLog.h"

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace krn {

namespace {

bool readProtectedFile(const std::string& file, LoginSetting& out, std::string& reason)
{
    struct stat st
    {};
    if (::lstat(file.c_str(), &st) != 0) {
        reason = "no login file '" + file + "'";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "login file '" + file + "' is not a regular file";
        return false;
    }
    if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
        reason = "login file '" + file + "' must belong to this user and have mode 0600";
        return false;
    }
    std::ifstream in(file);
    std::string line;
    out = LoginSetting{};
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("user=", 0) == 0)
            out.user = line.substr(5);
        else if (line.rfind("digest=", 0) == 0)
            out.digest = line.substr(7);
    }
    if (out.user.empty() || out.digest.empty()) {
        reason = "login file '" + file + "' lacks a user= or digest= line";
        return false;
    }
    return true;
}

} // namespace

bool loadLoginSetting(LoginSetting& out, std::string& reason)
{
    const char* u = std::getenv("KRN_LOGIN_USER");
    const char* d = std::getenv("KRN_LOGIN_DIGEST");
    if (u && *u && d && *d) {
        out.user = u;
        out.digest = d;
        return true;
    }
    if (const char* f = std::getenv("KRN_LOGIN_FILE"); f && *f)
        return readProtectedFile(f, out, reason);
    std::string folder = logFolder();
    if (folder.empty()) {
        reason = "no login setting";
        return false;
    }
    // <appdata>/Vantrel/Proof/Client/Log -> <appdata>/Vantrel/Proof/Client
    folder.erase(folder.rfind('/'));
    return readProtectedFile(folder + "/login.conf", out, reason);
}

void* loadClientLibrary(std::string& error)
{
    std::string name = "libComPanel.so";
    if (const char* env = std::getenv("KRN_COMPANEL_LIBRARY"); env && *env)
        name = env;
    // RTLD_NODELETE: the library's notification thread may still be leaving
    // a handler when the layer lets go of it.
    const int flags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
    if (name.find('/') == std::string::npos) {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&loadClientLibrary), &info) && info.dli_fname) {
            std::string own = info.dli_fname;
            auto cut = own.rfind('/');
            if (cut != std::string::npos) {
                std::string sibling = own.substr(0, cut + 1) + name;
                if (::access(sibling.c_str(), F_OK) == 0)
                    if (void* h = dlopen(sibling.c_str(), flags))
                        return h;
            }
        }
    }
    void* h = dlopen(name.c_str(), flags);
    if (!h) {
        const char* e = dlerror();
        error = e ? e : "unknown error";
    }
    return h;
}

} // namespace krn
