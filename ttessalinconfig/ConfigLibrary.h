// The library state shared by every export: the list, the init count, the
// proof-server name; the configuration lookup; the guard that turns an
// escaping exception into -8.
#pragma once

#include "ttessalinconfig/TConfigArray.h"

#include <cstdio>
#include <memory>

struct CMSDFE_Link;

namespace ttc {

enum ErrorCode {
    kOk = 0,
    kFileNotFound = -1,
    kCorrupt = -2,
    kNoShare = -4,
    kNoDir = -5,
    kNoPpd = -6,
    kNotInitialised = -7,
    kException = -8,
    kNotFound = -9,
    kError = -10,
    kNoMemory = -11,
    kDriverSettings = -12,
    kLumistrand = -13,
    kNoPrinter = -14,
    kNotInstalled = -15,
    kNoServer = -16,
    kNoDevice = -17,
    kFlavour = -18,
};

struct LibraryState
{
    int initCount = 0;
    std::unique_ptr<TConfig_Array> list;
    std::unique_ptr<std::string> serverName; // at most 511 bytes
    CMSDFE_Link* pressHandle = nullptr;      // flavour 3 only
};
LibraryState& state();

enum class Kind {
    Local,
    Server,
    Press
};
struct Found
{
    Kind kind = Kind::Local;
    int index = -1;   // local configurations
    int pressId = -1; // press configurations
    int cmsId = -1;
};

// The configuration lookup: 0 with found set, -7 without a list, -9 when
// the name is neither local nor a workflow nor a press. askWithoutServer:
// ask the proof server even when no proof-server name is held.
int lookup(const char* name, Found& found, bool askWithoutServer = true);
const char* serverNameOrNull();

// Prints message to the standard output with first and second (or nothing)
// in place of its first and second "%s". The messages are kept as data, so
// printf does not see them as formats it cannot check.
void printWithNames(const char* message, const char* first, const char* second = nullptr);

// Runs body; an escaping exception prints the message (with name for %s)
// and gives -8.
template <class F>
int guarded(const char* message, const char* name, F&& body)
{
    try {
        return body();
    } catch (...) {
        printWithNames(message, name);
        return kException;
    }
}

} // namespace ttc
