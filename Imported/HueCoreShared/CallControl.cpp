// The stand-in's one call journal, shared by the strategy calls that a
// test may make fail.
#include "Imported/HueCoreShared/CallControl.h"

#include "Imported/CallJournal/CallJournal.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/Private/CallControl.h"

namespace huecore {

namespace {

standin::CallJournal& journal()
{
    static standin::CallJournal j;
    return j;
}

} // namespace

bool enterCall(const char* function, const std::string& arguments, std::string* error)
{
    if (!journal().enter(function, arguments))
        return false;
    const std::string text = std::string(function) + ": injected failure";
    error_set(text.c_str());
    if (error)
        *error = text;
    return true;
}

} // namespace huecore

std::vector<std::string> TCMS_CallJournal() { return huecore::journal().lines(); }
void TCMS_ClearCallJournal() { huecore::journal().clear(); }
void TCMS_FailCall(const char* function, int n) { huecore::journal().failCall(function, n); }
