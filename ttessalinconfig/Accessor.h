// The one configuration lookup behind every accessor export: the local
// configurations first, then a workflow of the proof server (flavours -1
// and 0) or a press of the press front end (flavour 3). What an export does
// where the exports differ (no proof-server name held, defaults written
// before the press is looked up, setters that refuse presses) is data of
// its Rule, not code of its own.
#pragma once

#include "ttessalinconfig/ConfigLibrary.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ttc {

// Capacity of a caller's text output unless the export says otherwise.
constexpr std::size_t kTextSize = 512;
// Capacity of the proofer-name and PPD file-specification outputs.
constexpr std::size_t kShortTextSize = 256;

// A name that is not local, flavour -1 or 0, no proof-server name held.
enum class NoServer {
    Ask,    // the workflow lookup has no server to ask: -9
    Answer, // the proof-server defaults, 0
    Refuse, // the proof-server defaults, -16
};

// A name that is not local under flavour 3.
enum class PressRule {
    Lookup,       // look the press up, then answer
    DefaultFirst, // write the press defaults, then look the press up
    Refuse,       // -18 without asking the press library
};

// Whether a workflow of the proof server is looked for at all.
enum class ServerRule {
    Lookup,
    Never, // names that are not local give -9 under flavours -1 and 0
};

struct Rule
{
    const char* message; // printed with the configuration name on an exception
    NoServer noServer = NoServer::Ask;
    PressRule press = PressRule::Lookup;
    ServerRule server = ServerRule::Lookup;
    const char* detail = nullptr; // a second text for the message
};

struct Answers
{
    // After the initialisation test, before the lookup.
    std::function<void()> before;
    std::function<int(TConfig& record, int index)> local;
    // A workflow of the proof server; none: serverDefault and 0.
    std::function<int(const char* name, const char* server)> server;
    std::function<void()> serverDefault;
    // A press; none: pressDefault and 0.
    std::function<int(const Found& press)> press;
    std::function<void()> pressDefault;
};

int withConfig(const char* name, const Rule& rule, const Answers& answers);

// Answers shared by many exports.
int refusePress(const Found&);
// -17 when the workflow has no usable connected printer, else 0.
int workflowWithoutDevice(const char* name, const char* server);

// Bounded, terminated copies into caller outputs (null outputs are skipped).
void putText(char* out, const std::string& text, std::size_t capacity = kTextSize);
void putText(char* out, const Text& text, std::size_t capacity = kTextSize);
template <class T>
void put(T* out, T value)
{
    if (out)
        *out = value;
}

// A zeroed buffer for an answer of the proof server (at most 511 characters).
struct ServerText
{
    char text[kTextSize] = {};
    std::string value() const;
};

// A malloc'ed copy for char** outputs; throws std::bad_alloc when none.
char* allocatedCopy(const std::string& text);

// A text field of the record (none reads as empty), given for a local
// configuration when gate passes; workflows answer serverText unless server
// asks; presses answer the empty text unless press asks.
struct TextField
{
    Text TConfig::*field;
    bool (*gate)(const TConfig&) = nullptr;
    const char* serverText = "";
    std::function<int(const char* name, const char* server)> server = nullptr;
    std::function<int(const Found& press)> press = nullptr;
};
int getRecordText(const char* config, char* out, const Rule& rule, const TextField& text);

// Setters of one record field: local configurations only, presses refused;
// workflows do nothing unless server answers for them. The int setter marks
// the configuration changed; the text setter leaves that to the record's
// setter (which complains about a missing text).
int setRecordInt(const char* config, int value, int TConfig::*field, const char* message);
int setRecordText(const char* config, const char* value, int (TConfig::*setter)(const char*), const char* message,
                  std::function<int(const char* name, const char* server)> server = nullptr);

// Stores a changed copy of a local record back at its index.
int storeCopy(int index, const TConfig& copy);

// The temporary folder of output paths: ZQ_TESSALIN_TMP, else TMP.
std::string outputTemporaryFolder();

} // namespace ttc
