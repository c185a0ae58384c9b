// Installation settings of the ticket layer: the login user name and password
// digest (a protected setting, never built in and never logged) and the name
// of the client library to load.
#pragma once

#include <string>

namespace krn {

struct LoginSetting
{
    std::string user;
    std::string digest;
};

// From KRN_LOGIN_USER and KRN_LOGIN_DIGEST, else from the file named by
// KRN_LOGIN_FILE, else from <common application data>/Vantrel/Proof/Client/
// login.conf; a file must be a regular file of this user with mode 0600 and
// hold "user=" and "digest=" lines. False with a reason when none is usable.
bool loadLoginSetting(LoginSetting& out, std::string& reason);

// Loads the client library: KRN_COMPANEL_LIBRARY when set (a path or a
// name), else libComPanel.so from this library's own folder, then by name on
// the normal search path. Null and dlerror()'s text on failure.
void* loadClientLibrary(std::string& error);

} // namespace krn
