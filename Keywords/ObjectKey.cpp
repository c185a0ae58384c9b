// Key paths, keys and the key path codec.
#include "Keywords/ObjectKey.h"

#include "Keywords/KeyPathCodec.h"

#include <cctype>
#include <functional>
#include <utility>

namespace Keywords {

ObjectKeyPath::ObjectKeyPath(const std::vector<std::string>& elements) : std::vector<std::string>(elements) {}

ObjectKeyPath::ObjectKeyPath(const ObjectKeyPath& other) = default;

ObjectKeyPath::ObjectKeyPath(ObjectKeyPath&& other) noexcept = default;

ObjectKeyPath& ObjectKeyPath::operator=(const ObjectKeyPath& other) = default;

ObjectKeyPath& ObjectKeyPath::operator=(ObjectKeyPath&& other) noexcept = default;

ObjectKeyPath::~ObjectKeyPath() = default;

std::string ObjectKeyPath::elementAt(std::size_t index) const
{
    return index < size() ? (*this)[index] : std::string();
}

std::string ObjectKeyPath::firstElement() const { return empty() ? std::string() : front(); }

std::string ObjectKeyPath::lastElement() const { return empty() ? std::string() : back(); }

ObjectKey::ObjectKey(ObjectKeyPath classPath, ObjectKeyPath objectPath)
    : m_classPath(std::move(classPath)), m_objectPath(std::move(objectPath))
{}

ObjectKey::ObjectKey(const ObjectKey& other) = default;

ObjectKey::ObjectKey(ObjectKey&& other) noexcept = default;

ObjectKey& ObjectKey::operator=(const ObjectKey& other) = default;

ObjectKey& ObjectKey::operator=(ObjectKey&& other) noexcept = default;

ObjectKey::~ObjectKey() = default;

ObjectKeyPath ObjectKey::objectPath() const { return m_objectPath; }

std::string ObjectKey::name() const { return m_objectPath.lastElement(); }

bool operator==(const ObjectKey& a, const ObjectKey& b)
{
    return a.m_classPath == b.m_classPath && a.m_objectPath == b.m_objectPath;
}

bool operator!=(const ObjectKey& a, const ObjectKey& b) { return !(a == b); }

bool operator<(const ObjectKey& a, const ObjectKey& b)
{
    if (a.m_classPath != b.m_classPath)
        return a.m_classPath < b.m_classPath;
    return a.m_objectPath < b.m_objectPath;
}

std::size_t ObjectKeyHash::operator()(const ObjectKey& key) const
{
    return std::hash<std::string>()(encodeKeyPath(key.classPath()) + encodeKeyPath(key.objectPathRef()));
}

const char* const keyPathSeparator = "^0";

std::string encodeKeyPathElement(const std::string& element)
{
    std::string out;
    out.reserve(element.size() + 4);
    for (char c : element) {
        if (c == '#')
            out += "^2";
        else if (c == '^')
            out += "^1";
        else if (c >= '0' && c <= '9') {
            out += '#';
            out += c;
        } else
            out += c;
    }
    return out;
}

std::string encodeKeyPath(const ObjectKeyPath& path)
{
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            out += keyPathSeparator;
        out += encodeKeyPathElement(path[i]);
    }
    return out;
}

ObjectKeyPath decodeKeyPath(const std::string& text)
{
    ObjectKeyPath out;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '^' && c != '#') {
            current += c;
            continue;
        }
        if (i + 1 >= text.size())
            break; // a lone escape at the end is dropped
        const char next = text[++i];
        if (c == '^') {
            if (next == '0') {
                out.push_back(current);
                current.clear();
            } else if (next == '1')
                current += '^';
            else if (next == '2')
                current += '#';
        } else if (next >= '0' && next <= '9')
            current += next;
    }
    out.push_back(current);
    return out;
}

ObjectKey makeObjectKeyFromStoredPaths(const std::string& classPathText, const std::string& objectPathText)
{
    return ObjectKey(decodeKeyPath(classPathText), decodeKeyPath(objectPathText));
}

} // namespace Keywords
