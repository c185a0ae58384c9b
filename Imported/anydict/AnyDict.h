// String-key dictionaries of universal values, as the renderer hands them to
// output modules: texts, whole numbers, lists and nested dictionaries.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CStringKeyDict;

// Raised for a value read as the wrong kind.
class CUnivBaseException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CUnivType
{
public:
    enum Kind {
        Empty,
        Text,
        Integer,
        Real,
        List,
        Dictionary
    };

    CUnivType();
    ~CUnivType();
    CUnivType(const CUnivType& other);
    CUnivType& operator=(const CUnivType& other);

    CUnivType& operator=(const char* text);
    CUnivType& operator=(const std::string& text);
    CUnivType& operator=(std::int64_t value);
    CUnivType& operator=(int value) { return *this = std::int64_t(value); }
    CUnivType& operator=(double value);
    CUnivType& operator=(const CStringKeyDict& dict);

    Kind kind() const { return kind_; }
    const std::string& text() const;
    std::int64_t integer() const;
    // A real, or a whole number read as one.
    double real() const;
    // The list of this value; an empty value becomes an empty list.
    std::vector<CUnivType>& list();
    const std::vector<CUnivType>& list() const;
    const CStringKeyDict& dict() const;

private:
    Kind kind_ = Empty;
    std::string text_;
    std::int64_t integer_ = 0;
    double real_ = 0;
    std::vector<CUnivType> list_;
    std::unique_ptr<CStringKeyDict> dict_;
};

class CStringKeyDict
{
public:
    CUnivType& operator[](const std::string& key) { return items_[key]; }
    bool contains(const std::string& key) const { return items_.count(key) != 0; }
    // The value of a key; CUnivBaseException when it is missing.
    const CUnivType& at(const std::string& key) const;
    std::size_t size() const { return items_.size(); }
    const std::map<std::string, CUnivType>& items() const { return items_; }

private:
    std::map<std::string, CUnivType> items_;
};

// A named dictionary as it passes between the renderer and an output
// module. The container owns its dictionary unless it was made around a
// dictionary of the caller's, or the dictionary was taken out of it.
class CDictContainer
{
public:
    CDictContainer(std::string name, CStringKeyDict* dict, bool owns);
    ~CDictContainer();
    CDictContainer(const CDictContainer&) = delete;
    CDictContainer& operator=(const CDictContainer&) = delete;

    const std::string& name() const { return name_; }
    CStringKeyDict* dict() const { return dict_; }
    // Hands the dictionary to the caller, who then owns it (when the
    // container did); the container keeps no dictionary.
    CStringKeyDict* takeDict();

private:
    std::string name_;
    CStringKeyDict* dict_;
    bool owns_;
};

// Makes and deletes the containers of one job. Made with an XML
// description of the dictionaries (a file; empty for none), it checks every
// dictionary it wraps for a module, and any the caller hands it, against that
// description: a dictionary that does not fit is refused with a
// CUnivBaseException naming what does not fit. Without a description
// nothing is checked.
class CDictContainerFactory
{
public:
    // Reads the description; CUnivBaseException when the file cannot be
    // read or is no description.
    explicit CDictContainerFactory(const std::string& file = {}, int debug = 0);
    ~CDictContainerFactory();
    CDictContainerFactory(const CDictContainerFactory&) = delete;
    CDictContainerFactory& operator=(const CDictContainerFactory&) = delete;

    // A container around the caller's dictionary (not owned), once the
    // dictionary fits the description of its name.
    CDictContainer* wrap(const std::string& name, CStringKeyDict* dict) const;
    // A container with a new, empty dictionary of its own.
    CDictContainer* create(const std::string& name) const;
    void destroy(CDictContainer* container) const;
    // Refuses a dictionary that does not fit the description of name.
    void check(const std::string& name, const CStringKeyDict& dict) const;
    const std::string& file() const { return file_; }
    int debug() const { return debug_; }

    struct Description;

private:
    std::string file_;
    int debug_;
    std::unique_ptr<const Description> description_;
};
