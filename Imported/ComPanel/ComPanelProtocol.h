// Requests, replies and notifications on the wire: operation names, reply
// status codes and the encoding of one typed value. Both ends include this.
#pragma once

#include "Imported/ComPanel/ComPanelWire.h"

#include <cstdint>
#include <string>

namespace companel {

// Request operation names. The server dispatches them through a table, so a
// new request is one name and one handler.
namespace op {
inline constexpr const char* Login = "login";
inline constexpr const char* Logout = "logout";
inline constexpr const char* TicketIds = "ticket.ids";
inline constexpr const char* Get = "ticket.get";
inline constexpr const char* Set = "ticket.set";
inline constexpr const char* SetMulti = "ticket.setmulti";
inline constexpr const char* Open = "ticket.open";
inline constexpr const char* Create = "ticket.create";
inline constexpr const char* Delete = "ticket.delete";
inline constexpr const char* New = "ticket.new";
inline constexpr const char* Merge = "ticket.merge";
inline constexpr const char* Register = "notify.register";
inline constexpr const char* Enable = "notify.enable";
inline constexpr const char* Remote = "remote";
inline constexpr const char* PutFile = "file.put";
inline constexpr const char* GetFile = "file.get";
} // namespace op

// Reply status: Ok, a refusal of the operation itself (the client answers
// false), or an error (malformed request, no session); an error reply carries
// a message text.
enum class Status : int32_t {
    Ok = 0,
    Refused = 1,
    Error = -1
};

// The error text of a file.get that found no room among the replies of
// slower readers within the server's wait: the client asks again.
inline constexpr const char* kBusyTryAgain = "busy, try again";

// Notification kinds inside an 'N' frame.
enum class NotifyKind : uint8_t {
    KeyChanged = 'K',
    Operation = 'O'
};

// One typed value element. Kinds 2 and 3 use i and d; kind 4 and the opaque
// kinds keep their bytes in s.
struct WireValue
{
    int32_t kind = 0;
    int32_t i = 0;
    double d = 0.0;
    std::string s;

    static WireValue ofInt(int32_t v)
    {
        WireValue w;
        w.kind = 2;
        w.i = v;
        return w;
    }
    static WireValue ofDouble(double v)
    {
        WireValue w;
        w.kind = 3;
        w.d = v;
        return w;
    }
    static WireValue ofString(std::string v)
    {
        WireValue w;
        w.kind = 4;
        w.s = std::move(v);
        return w;
    }
    bool operator==(const WireValue& o) const
    {
        return kind == o.kind && i == o.i && (d == o.d || (d != d && o.d != o.d)) && s == o.s;
    }
};

inline bool isKnownKind(int32_t kind) { return kind >= 1 && kind <= 9; }

inline void writeValue(WireWriter& w, const WireValue& v)
{
    w.i32(v.kind);
    if (v.kind == 2)
        w.i32(v.i);
    else if (v.kind == 3)
        w.f64(v.d);
    else
        w.str(v.s);
}

inline WireValue readValue(WireReader& r)
{
    WireValue v;
    v.kind = r.i32();
    if (!isKnownKind(v.kind))
        throw WireError("unknown value kind " + std::to_string(v.kind));
    if (v.kind == 2)
        v.i = r.i32();
    else if (v.kind == 3)
        v.d = r.f64();
    else
        v.s = r.str();
    return v;
}

} // namespace companel
