// The document layer of the task records: the element interface every field
// reader and writer works through, the registry of serialized types with
// their versions, the version check, and the framework's exceptions.
#pragma once

#include "Keywords/Exception.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Serialization {

class Exception : public Exceptions::Exception
{
public:
    using Exceptions::Exception::Exception;
};

class VersionException : public Exception
{
public:
    using Exception::Exception;
};

class AbstractDictionary;
using DictionaryPtr = boost::shared_ptr<AbstractDictionary>;

class AbstractDictionary
{
public:
    virtual ~AbstractDictionary();
    virtual std::string name() const = 0;
    virtual std::string value() const = 0;
    virtual void setValue(const std::string& text) = 0;
    // The child elements named exactly so, in document order.
    virtual std::vector<DictionaryPtr> children(const std::string& name) const = 0;
    virtual DictionaryPtr addChild(const std::string& name) = 0;
};

struct VersionInfo
{
    std::string name;
    int version = 0;
    int versionOfOldestReader = 0;
    int oldestReadableVersion = 0;
};

class TypeToVersionImpl
{
public:
    std::map<std::type_index, VersionInfo> types;
};

class TypeToVersion
{
public:
    TypeToVersion();
    TypeToVersion(const TypeToVersion& other);
    TypeToVersion& operator=(const TypeToVersion& other);

    // A type entered before keeps its first entry.
    void add(const std::type_info& type, const std::string& name, int version, int versionOfOldestReader,
             int oldestReadableVersion);
    template <class T>
    void add(const std::string& name, int version, int versionOfOldestReader, int oldestReadableVersion)
    {
        add(typeid(T), name, version, versionOfOldestReader, oldestReadableVersion);
    }
    // Serialization::Exception "Cant find type <name>" when not registered.
    VersionInfo info(const std::type_info& type) const;
    std::map<std::string, std::pair<int, int>> versionsByName() const;

private:
    boost::shared_ptr<TypeToVersionImpl> m_impl;
};

struct ReadContext
{
    std::map<std::string, std::pair<int, int>> fileVersions;
    TypeToVersion registry;
};

// The only child of that name, else "expected one <name> got <count>".
DictionaryPtr uniqueChild(const AbstractDictionary& element, const std::string& name);
void checkVersion(const std::type_info& type, const ReadContext& context);
template <class T>
void checkVersion(const ReadContext& context)
{
    checkVersion(typeid(T), context);
}
int fileVersion(const ReadContext& context, const std::string& name);

// How a record type is put into and taken out of its document.
using RegisterTypes = void (*)(TypeToVersion&);
using WriteObject = std::function<void(AbstractDictionary& object)>;
using ReadObject = std::function<void(AbstractDictionary& object, const ReadContext& context)>;

// The whole document as UTF-8 bytes (XML declaration, root, "Object", the
// version list in name order, the encoding marker).
std::string writeRecordDocument(const std::string& rootName, RegisterTypes registerTypes, const WriteObject& write);
// Parses bytes that came from outside: bounded size, element and attribute
// counts, no document type declaration, no external entities. Every
// failure throws.
void readRecordDocument(const std::string& bytes, const std::string& rootName, RegisterTypes registerTypes,
                        const std::type_info& recordPointerType, const ReadObject& read);

// Largest record document read (bytes).
constexpr std::size_t kMaxDocumentBytes = 16u << 20;
// Most elements and attributes a record document may hold; records hold a
// few hundred elements and a handful of attributes. They are counted before
// parsing: the XML library compares each attribute of an element with all
// before it, so a crafted record with 300,000 of them took minutes to refuse.
constexpr std::size_t kMaxDocumentElements = 200000;
constexpr std::size_t kMaxDocumentAttributes = 1000;

// The file functions: the document is built completely first, then written
// next to the target, checked, synced and renamed over it, so a failed save
// leaves the previous file as it was. std::runtime_error on failure, a
// RecordWriteError (its folder the file's) when the system gave a reason.
void writeDocumentFile(const std::string& path, const std::string& bytes);
std::string readDocumentFile(const std::string& path);
// std::runtime_error "Could not write record" when the stream fails.
void writeDocumentStream(std::ostream& out, const std::string& bytes);
// Every byte of the stream, bounded by kMaxDocumentBytes.
std::string readDocumentStream(std::istream& in);

} // namespace Serialization
