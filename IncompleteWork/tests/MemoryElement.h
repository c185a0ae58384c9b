// An element tree in memory, for testing the value encodings without a
// document around them.
#pragma once

#include "IncompleteWork/Serialization.h"

#include <boost/make_shared.hpp>

// Each element owns its children through shared pointers and has no link to its parent, so a child
// taken from a tree stays usable after the tree is gone.
class MemoryElement : public Serialization::AbstractDictionary
{
public:
    explicit MemoryElement(std::string name = "Object") : m_name(std::move(name)) {}
    std::string name() const override { return m_name; }
    std::string value() const override { return m_value; }
    void setValue(const std::string& text) override { m_value = text; }
    // Returns the matching children in the order they were added, or an empty vector. The pointers
    // refer to the elements in the tree, so a change made through them shows there.
    std::vector<Serialization::DictionaryPtr> children(const std::string& name) const override
    {
        std::vector<Serialization::DictionaryPtr> out;
        for (const auto& c : m_children) {
            if (c->name() == name)
                out.push_back(c);
        }
        return out;
    }
    // Adds a new element even when one of that name exists, so repeated items stay separate.
    Serialization::DictionaryPtr addChild(const std::string& name) override
    {
        auto child = boost::make_shared<MemoryElement>(name);
        m_children.push_back(child);
        return child;
    }
    // Names of the children in order, for layout checks.
    std::vector<std::string> childNames() const
    {
        std::vector<std::string> out;
        for (const auto& c : m_children)
            out.push_back(c->name());
        return out;
    }

private:
    std::string m_name;
    std::string m_value;
    std::vector<boost::shared_ptr<MemoryElement>> m_children;
};
