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
    ObjectKeyPath(const std::vector<std::string>& elements);
    // Out of line, as is all of the key's copying and comparing: the header is
    // read by most of the program's units, and each would otherwise generate
    // the vector-of-strings machinery again.
    ObjectKeyPath(const ObjectKeyPath& other);
    ObjectKeyPath(ObjectKeyPath&& other) noexcept;
    ObjectKeyPath& operator=(const ObjectKeyPath& other);
    ObjectKeyPath& operator=(ObjectKeyPath&& other) noexcept;
    ~ObjectKeyPath();

    // The empty string past the end or for an empty path.
    std::string elementAt(std::size_t index) const;
    std::string firstElement() const;
    std::string lastElement() const;
};

class ObjectKey
{
public:
    ObjectKey() = default;
    ObjectKey(ObjectKeyPath classPath, ObjectKeyPath objectPath);
    ObjectKey(const ObjectKey& other);
    ObjectKey(ObjectKey&& other) noexcept;
    ObjectKey& operator=(const ObjectKey& other);
    ObjectKey& operator=(ObjectKey&& other) noexcept;
    ~ObjectKey();

    const ObjectKeyPath& classPath() const { return m_classPath; }
    ObjectKeyPath objectPath() const;
    const ObjectKeyPath& objectPathRef() const { return m_objectPath; }
    // The last element of the object path.
    std::string name() const;
    // Groups, collections and the root carry the empty key.
    bool isEmpty() const { return m_classPath.empty() && m_objectPath.empty(); }

    friend bool operator==(const ObjectKey& a, const ObjectKey& b);
    friend bool operator!=(const ObjectKey& a, const ObjectKey& b);
    friend bool operator<(const ObjectKey& a, const ObjectKey& b);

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
