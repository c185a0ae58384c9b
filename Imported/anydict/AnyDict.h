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
    CUnivType& operator=(const CStringKeyDict& dict);

    Kind kind() const { return kind_; }
    const std::string& text() const;
    std::int64_t integer() const;
    // The list of this value; an empty value becomes an empty list.
    std::vector<CUnivType>& list();
    const std::vector<CUnivType>& list() const;
    const CStringKeyDict& dict() const;

private:
    Kind kind_ = Empty;
    std::string text_;
    std::int64_t integer_ = 0;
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
