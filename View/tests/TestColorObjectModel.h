// The colour-object model is not part of this folder's tests: a minimal
// object with a name stands in for it, so lists of objects can be told apart.
#pragma once

#include <string>
#include <utility>

class ColorObjectModel
{
public:
    explicit ColorObjectModel(std::string name = std::string()) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};
