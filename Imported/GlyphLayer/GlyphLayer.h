// The font library's view of the installed fonts: a file manager that
// builds a cache file of the system's font files from a system-font
// iterator, and iterators over the parsed files with their type and names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace GlyFontLayer {
// Once per process before any other call; false when the system's font
// configuration cannot be loaded.
bool Initialize();
} // namespace GlyFontLayer

// Type constants of the parsed font files.
struct GlyFontTrueType
{
    static constexpr int cType = 1;
};
struct GlyFontType1
{
    static constexpr int cType = 2;
};
struct GlyFontCFF
{
    static constexpr int cType = 3;
};
struct GlyFontOTFCFF
{
    static constexpr int cType = 4;
};

class GlyFileInfo
{
public:
    static constexpr int cOtherType = 0;
    GlyFileInfo() = default;
    GlyFileInfo(std::string path, int type, std::vector<std::u16string> names);
    const std::string& GetPath() const { return m_path; }
    int GetType() const { return m_type; }
    // The names of the file's first face, its family name first.
    const std::vector<std::u16string>& GetNames() const { return m_names; }

private:
    std::string m_path;
    int m_type = cOtherType;
    std::vector<std::u16string> m_names;
};

class GlySystemFontIterator
{
public:
    virtual ~GlySystemFontIterator() = default;
    // The next font file; false at the end.
    virtual bool Next(GlyFileInfo& info) = 0;
};

// The system's font files as the font configuration lists them (one entry
// per file, the names of its first face), in path order.
class GlySystemFontIteratorDS : public GlySystemFontIterator
{
public:
    GlySystemFontIteratorDS();
    bool Next(GlyFileInfo& info) override;

private:
    std::vector<GlyFileInfo> m_files;
    size_t m_next = 0;
};

class GlyFileManager
{
public:
    explicit GlyFileManager(std::string cacheFile);
    ~GlyFileManager();
    // Takes ownership.
    void SetSystemFontIterator(GlySystemFontIterator* iterator);
    // Walks the iterator and writes the cache file anew (whole or not at
    // all); raises std::runtime_error when the cache file cannot be written.
    void GenerateCache();
    const std::vector<GlyFileInfo>& Files() const { return m_files; }
    const std::string& CacheFile() const { return m_cacheFile; }

private:
    std::string m_cacheFile;
    std::unique_ptr<GlySystemFontIterator> m_iterator;
    std::vector<GlyFileInfo> m_files;
};

// The parsed font files of a manager.
class GlyParsedStreamManagerFiles
{
public:
    explicit GlyParsedStreamManagerFiles(const GlyFileManager& manager) : m_manager(manager) {}
    const std::vector<GlyFileInfo>& Files() const { return m_manager.Files(); }

private:
    const GlyFileManager& m_manager;
};

class GlyParsedStreamManagerIterator
{
public:
    explicit GlyParsedStreamManagerIterator(const GlyParsedStreamManagerFiles& files) : m_files(files) {}
    // Moves to the next file (the first at the first call); false at the end.
    bool Next();
    const GlyFileInfo& GetInfo() const { return m_files.Files().at(m_position - 1); }

private:
    const GlyParsedStreamManagerFiles& m_files;
    size_t m_position = 0;
};
