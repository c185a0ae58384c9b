#include "Imported/GlyphLayer/GlyphLayer.h"

#include "Imported/WideFileShared/WideFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// fc-list's own view: file -> (format, first family of the face of the lowest index).
std::map<std::string, std::pair<std::string, std::string>> fcList()
{
    std::map<std::string, std::pair<int, std::pair<std::string, std::string>>> faces;
    FILE* pipe = ::popen("fc-list --format '%{file}\\t%{index}\\t%{fontformat}\\t%{family[0]}\\n'", "r");
    std::string text;
    char buffer[4096];
    size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    if (pipe)
        ::pclose(pipe);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream parts(line);
        std::string file, index, format, family;
        std::getline(parts, file, '\t');
        std::getline(parts, index, '\t');
        std::getline(parts, format, '\t');
        std::getline(parts, family, '\t');
        const int i = std::stoi(index);
        auto it = faces.find(file);
        if (it == faces.end() || i < it->second.first)
            faces[file] = {i, {format, family}};
    }
    std::map<std::string, std::pair<std::string, std::string>> result;
    for (const auto& [file, face] : faces)
        result[file] = face.second;
    return result;
}

} // namespace

TEST(GlyphLayer, SystemFontFilesAgreeWithFcList)
{
    ASSERT_TRUE(GlyFontLayer::Initialize());
    char pattern[] = "/tmp/glyph-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string cache = std::string(pattern) + "/SystemFontCache.dat";
    GlyFileManager manager(cache);
    manager.SetSystemFontIterator(new GlySystemFontIteratorDS);
    manager.GenerateCache();

    const auto expected = fcList();
    GlyParsedStreamManagerFiles files(manager);
    GlyParsedStreamManagerIterator it(files);
    size_t count = 0;
    std::string previous;
    while (it.Next()) {
        const GlyFileInfo& info = it.GetInfo();
        ++count;
        EXPECT_LT(previous, info.GetPath());
        previous = info.GetPath();
        ASSERT_TRUE(expected.count(info.GetPath())) << info.GetPath();
        const auto& [format, family] = expected.at(info.GetPath());
        ASSERT_FALSE(info.GetNames().empty());
        EXPECT_EQ(WideFile::UnicodeToUtf8(info.GetNames().front()), family);
        const int type = format == "TrueType" ? GlyFontTrueType::cType
                         : format == "Type 1" ? GlyFontType1::cType
                         : format == "CFF"    ? info.GetType() // CFF or OpenType-CFF by extension
                                              : GlyFileInfo::cOtherType;
        EXPECT_EQ(info.GetType(), type) << info.GetPath();
    }
    EXPECT_EQ(count, expected.size());

    std::ifstream in(cache);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, count);
    std::remove(cache.c_str());
    std::remove(pattern);
}

TEST(GlyphLayer, UnwritableCacheRaises)
{
    GlyFileManager manager("/nonexistent-folder/SystemFontCache.dat");
    manager.SetSystemFontIterator(new GlySystemFontIteratorDS);
    EXPECT_THROW(manager.GenerateCache(), std::runtime_error);
}

TEST(GlyphLayer, AnotherWritersTemporaryIsLeftAloneAndTheCacheStillWritten)
{
    ASSERT_TRUE(GlyFontLayer::Initialize());
    char pattern[] = "/tmp/glyph-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string cache = std::string(pattern) + "/SystemFontCache.dat";
    // What a second program writing the cache at the same moment has on
    // the disk under the name a shared temporary would have.
    const std::string other = cache + ".tmp";
    std::ofstream(other) << "another start's cache, half written";
    GlyFileManager manager(cache);
    manager.SetSystemFontIterator(new GlySystemFontIteratorDS);
    EXPECT_NO_THROW(manager.GenerateCache());
    std::ifstream kept(other);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "another start's cache, half written");
    std::ifstream written(cache);
    size_t lines = 0;
    for (std::string line; std::getline(written, line);)
        ++lines;
    EXPECT_EQ(lines, fcList().size());
    // Nothing of this writer's own is left beside the cache.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
    std::filesystem::remove_all(pattern);
}
