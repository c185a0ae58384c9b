// Logging on to and off the ink-library service and what a refused log-on
// tells the user and the error log.
#include "Controller/InkLibraryServiceControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/LiveInkLinkShared/LiveInkLink.h"
#include "Models/LiveInkBookModel.h"
#include "Preferences/PantoneLivePreferences.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace {

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret)
{
    // Writing through a volatile pointer keeps the compiler from dropping stores to a string that
    // is not read again. The loop must run before clear(), which sets the size to 0 and need not
    // touch the old characters.
    volatile char* p = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i)
        p[i] = '\0';
    secret.clear();
}

} // namespace

InkLibraryLogonFailure inkLibraryLogonFailure(int code)
{
    switch (code) {
    case PantoneLive_GenericError: return {"GENERIC ERROR FROM DATABASE LAYER", "Generic error from database layer"};
    case PantoneLive_PasswordChange: return {"USER REQUIRES PASSWORD CHANGE", "User requires password change"};
    case PantoneLive_LockedOut: return {"USER IS LOCKED OUT", "User is locked out"};
    case PantoneLive_WrongCredentials: return {"WRONG USER NAME OR PASSWORD", "Wrong UserID or Password"};
    case PantoneLive_WrongServer: return {"INVALID SERVER NAME", "Wrong server URL"};
    case PantoneLive_CacheOfOtherUser:
        return {"CACHE IS FOR DIFFERENT USER", "Login OK but the user is not the one for which the cache was build."};
    case PantoneLive_NoInternet: return {"NO INTERNET ACCESS", "You have no internet access"};
    // This code comes from connect() itself when it skips the call, so its detail says that
    // nothing was called.
    case InkLibraryServiceControl::kNoProductId:
        return {"NO PRODUCT IDENTIFIER IS SET FOR THE INK LIBRARY SERVICE.",
                "not called: no product identifier is set (setting PLProductId)"};
    default: return {"UNKNOWN ERROR", "Unknown error"};
    }
}

InkLibraryServiceControl* InkLibraryServiceControl::instance()
{
    static InkLibraryServiceControl control;
    return &control;
}

bool InkLibraryServiceControl::isConnected() const { return liveInkBooksModel()->isConnected(); }

bool InkLibraryServiceControl::connect(int* result)
{
    m_message.clear();
    if (isConnected())
        disconnect();
    const PantoneLivePreferences* prefs = PantoneLivePreferences::instance();
    const std::string productId = prefs->productId();
    // The code starts as the "not tried" result, so an empty product identifier falls through to
    // the same failure handling as a refusal by the service.
    int code = kNoProductId;
    if (!productId.empty()) {
        std::string password = prefs->password();
        std::int64_t stamp = 0;
        code = PantoneLive_init(ColorSettingsControl::instance()->cmsLibrary(), prefs->server(), prefs->accountName(),
                                password, productId, stamp);
        // The local copy is wiped straight after the call, whether the log-on succeeded or not.
        wipe(password);
    }
    // This overwrites the 0 that disconnect() stored if a log-off came first.
    m_lastResult = code;
    if (result)
        *result = code;
    if (code != 0) {
        const InkLibraryLogonFailure failure = inkLibraryLogonFailure(code);
        m_message = localize(failure.messageKey, std::string());
        logErrorStream() << "PantoneLive_init() " << failure.detail << '\n';
    }
    const LiveInkBooksModelPtr model = liveInkBooksModel();
    // The flag is set on a refusal too: if the log-off above failed and left it raised, a failed
    // log-on still lowers it.
    model->setConnected(code == 0);
    model->updateRequested();
    return isConnected();
}

bool InkLibraryServiceControl::disconnect()
{
    const LiveInkBooksModelPtr model = liveInkBooksModel();
    // The flag drops only when the client reports 0. On any other code the books stay connected
    // and the method returns false, although the last result is reset to 0 either way.
    if (PantoneLive_End() == 0)
        model->setConnected(false);
    model->updateRequested();
    m_lastResult = 0;
    return !isConnected();
}

bool InkLibraryServiceControl::clearCache(int* result)
{
    // The code goes only to the caller; lastResult() keeps describing the log-on.
    const int code = PantoneLive_Clear_Cache(0);
    if (result)
        *result = code;
    return code == 0;
}

void InkLibraryServiceControl::useOffline()
{
    // Neither the last result nor the message changes here, so the reason of an earlier refused
    // log-on can still be read after going offline.
    const LiveInkBooksModelPtr model = liveInkBooksModel();
    if (model->isConnected())
        return;
    // The client serves what it has locally; whether a service is at hand
    // does not decide whether the books may be used.
    PantoneLive_Connect(ColorSettingsControl::instance()->cmsLibrary());
    model->setConnected(true);
}
