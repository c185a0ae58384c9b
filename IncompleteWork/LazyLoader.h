// A record value that stays in its side file until it is asked for, and is
// copied as a file (or folder) when its record moves to another folder, so
// a value nobody looked at is never read and written again.
#pragma once

#include "IncompleteWork/Serialization.h"

#include <functional>
#include <stdexcept>
#include <string>

// Copies the side file or folder relativePath of one record folder into
// another, making the folders on the way; never overwrites, never follows
// a path out of the record folder. std::runtime_error on failure.
void copySideFile(const std::string& fromFolder, const std::string& toFolder, const std::string& relativePath);

template <class T>
class LazyLoader
{
public:
    using LoadFunction = std::function<T()>;
    using SaveFunction = std::function<void(const T&)>;

    LazyLoader() = default;
    explicit LazyLoader(bool empty) : m_empty(empty) {}

    T get() const
    {
        if (m_hasValue)
            return m_value;
        if (m_load)
            return m_load();
        throw std::runtime_error("No cached value or load function");
    }
    void set(const T& value)
    {
        m_value = value;
        m_hasValue = true;
    }
    void save()
    {
        if (!m_save)
            throw std::runtime_error("No save function");
        if (!m_hasValue)
            set(get());
        m_save(m_value);
    }
    void saveInto(const std::string& fromFolder, const std::string& toFolder)
    {
        if (m_hasValue || fromFolder.empty() || fromFolder == toFolder || m_relativePath.empty()) {
            save();
            return;
        }
        copySideFile(fromFolder, toFolder, m_relativePath);
    }
    void bind(SaveFunction save, LoadFunction load, const std::string& relativePath)
    {
        m_save = std::move(save);
        m_load = std::move(load);
        m_relativePath = relativePath;
    }

    bool hasValue() const { return m_hasValue; }
    bool isEmpty() const { return m_empty; }
    void setEmpty(bool empty) { m_empty = empty; }
    const std::string& relativePath() const { return m_relativePath; }

private:
    bool m_hasValue = false;
    T m_value{};
    LoadFunction m_load;
    SaveFunction m_save;
    bool m_empty = true;
    std::string m_relativePath;
};

namespace Serialization {

void registerLazyLoaderRecord(TypeToVersion& registry);
// The document keeps only the loader's empty flag.
void writeLazyLoaderFields(AbstractDictionary& element, const std::string& name, bool empty);
bool readLazyLoaderFields(const AbstractDictionary& element, const ReadContext& context, const std::string& name);

} // namespace Serialization
