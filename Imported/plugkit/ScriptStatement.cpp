// The host's statement reader: one call with literal arguments, nothing after.
#include "Imported/plugkit/ScriptStatement.h"

#include <cctype>

namespace plugkit {

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a literal starting at the opening quote; false on a bad one.
bool readString(const std::string& t, size_t& i, std::string& out)
{
    ++i;
    while (i < t.size()) {
        char c = t[i++];
        if (c == '"')
            return true;
        if (static_cast<unsigned char>(c) < 0x20)
            return false; // raw control characters end a statement in the host
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i >= t.size())
            return false;
        char e = t[i++];
        switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            if (i + 1 >= t.size() || hexValue(t[i]) < 0 || hexValue(t[i + 1]) < 0)
                return false;
            out += static_cast<char>(hexValue(t[i]) * 16 + hexValue(t[i + 1]));
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

} // namespace

std::optional<ScriptCall> parseStatement(const std::string& t)
{
    ScriptCall call;
    size_t i = 0;
    for (int part = 0; part < 2; ++part) {
        size_t start = i;
        while (i < t.size() && isNameChar(t[i]))
            ++i;
        if (i == start)
            return std::nullopt;
        if (part == 0 && i < t.size() && t[i] == ':') {
            ++i;
            continue;
        }
        break;
    }
    call.function = t.substr(0, i);
    if (i >= t.size() || t[i] != '(')
        return std::nullopt;
    ++i;
    if (i < t.size() && t[i] == ')') {
        ++i;
    } else {
        for (;;) {
            while (i < t.size() && t[i] == ' ')
                ++i;
            if (i >= t.size())
                return std::nullopt;
            std::string arg;
            if (t[i] == '"') {
                if (!readString(t, i, arg))
                    return std::nullopt;
            } else {
                size_t start = i;
                if (t[i] == '-')
                    ++i;
                while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
                    ++i;
                if (i == start || (t[start] == '-' && i == start + 1))
                    return std::nullopt;
                arg = t.substr(start, i - start);
            }
            call.args.push_back(arg);
            while (i < t.size() && t[i] == ' ')
                ++i;
            if (i < t.size() && t[i] == ',') {
                ++i;
                continue;
            }
            if (i < t.size() && t[i] == ')') {
                ++i;
                break;
            }
            return std::nullopt;
        }
    }
    if (i != t.size())
        return std::nullopt;
    return call;
}

} // namespace plugkit
