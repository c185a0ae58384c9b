// The identity of a colour object: a class path (most general class first)
// and an object path (container elements, then the object's own name).
// Keys compare bytewise, element by element, class path first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Keywords {

class ObjectKeyPath : public std::vector<std::string>
{
public:
    using std::vector<std::string>::vector;
    ObjectKeyPath() = default;
    ObjectKeyPath(const std::vector<std::string>& elements) : std::vector<std::string>(elements) {}

    // The empty string past the end or for an empty path.
    std::string elementAt(std::size_t index) const;
    std::string firstElement() const;
    std::string lastElement() const;
};

class ObjectKey
{
public:
    ObjectKey() = default;
    ObjectKey(ObjectKeyPath classPath, ObjectKeyPath objectPath)
        : m_classPath(std::move(classPath)), m_objectPath(std::move(objectPath))
    {}

    const ObjectKeyPath& classPath() const { return m_classPath; }
    ObjectKeyPath objectPath() const { return m_objectPath; }
    const ObjectKeyPath& objectPathRef() const { return m_objectPath; }
    // The last element of the object path.
    std::string name() const { return m_objectPath.lastElement(); }
    // Groups, collections and the root carry the empty key.
    bool isEmpty() const { return m_classPath.empty() && m_objectPath.empty(); }

    friend bool operator==(const ObjectKey& a, const ObjectKey& b)
    {
        return a.m_classPath == b.m_classPath && a.m_objectPath == b.m_objectPath;
    }
    friend bool operator!=(const ObjectKey& a, const ObjectKey& b) { return !(a == b); }
    friend bool operator<(const ObjectKey& a, const ObjectKey& b)
    {
        if (a.m_classPath != b.m_classPath)
            return a.m_classPath < b.m_classPath;
        return a.m_objectPath < b.m_objectPath;
    }

private:
    ObjectKeyPath m_classPath;
    ObjectKeyPath m_objectPath;
};

// Hash over the stored text of both paths, for the bulk load's map.
struct ObjectKeyHash
{
    std::size_t operator()(const ObjectKey& key) const;
};

} // namespace Keywords
