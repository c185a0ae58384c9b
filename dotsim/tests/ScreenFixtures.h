// Screens made by the tests: square threshold tiles written as ISB or CSB
// files, and the bit a plain threshold compare gives for them.
#pragma once

#include "dotsim/ScreenDescr.h"
#include "dotsim/ScreenSelection.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include "Imported/HalftoneLibShared/ScreenLibrary.h"
#include "Imported/RecordBaseShared/RecordBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace screentest {

// CTest runs every test as its own process, several at once: the files of a
// test process go to a folder of its own in the shared temporary folder,
// removed when the process ends.
inline const std::string& processFolder()
{
    struct Folder
    {
        std::string path = ::testing::TempDir() + "dotsim-" + std::to_string(::getpid());
        Folder() { std::filesystem::create_directories(path); }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline std::string tempPath(const std::string& name) { return processFolder() + "/" + name; }

// An n x n tile of thresholds 1..maxLevel, a round dot growing from the
// centre (ranks by distance, ties by position).
inline std::vector<unsigned char> dotTile(int n, int maxLevel)
{
    std::vector<std::pair<double, int>> order;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
            order.push_back({dx * dx + dy * dy + 1e-6 * (y * n + x), y * n + x});
        }
    std::sort(order.begin(), order.end());
    std::vector<unsigned char> tile(size_t(n * n));
    for (size_t rank = 0; rank < order.size(); ++rank)
        tile[size_t(order[rank].second)] = (unsigned char)(1 + (rank * size_t(maxLevel - 1)) / (order.size() - 1));
    return tile;
}

inline void put32(std::vector<unsigned char>& b, int offset, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[size_t(offset + i)] = (unsigned char)(uint32_t(v) >> (8 * i));
}

// ISB bytes of a square tile (A = 0: chain k is row k).
inline std::vector<unsigned char> isbBytes(const std::vector<unsigned char>& tile, int n, int maxLevel, int vsh = 0,
                                           int hsh = 0)
{
    std::vector<unsigned char> b(80, 0);
    put32(b, 0, 0x0707);
    put32(b, 4, n); // CLUSSIZ
    put32(b, 20, maxLevel);
    put32(b, 24, n * n); // MAXPIX
    put32(b, 32, 0);     // HELIO
    put32(b, 36, n);     // NROWS
    put32(b, 40, n);     // NCOLS
    put32(b, 44, 1);     // NCELL
    put32(b, 48, vsh);
    put32(b, 52, hsh);
    put32(b, 56, n); // GCD: chains
    put32(b, 60, 0); // CHAINST
    b.resize(80 + tile.size());
    std::copy(tile.begin(), tile.end(), b.begin() + 80);
    return b;
}

inline bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A screen-resource database: topics in the given order, each with its
// items in order.
using ResourceTopics = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
inline bool writeResource(const std::string& path, const ResourceTopics& topics)
{
    rdb::Document doc;
    doc.topics.push_back(rdb::Topic{rdb::kHeaderTopic, {}});
    for (const auto& [name, items] : topics) {
        rdb::Topic t{name, {}};
        for (const auto& [key, value] : items)
            t.items.push_back(rdb::Item{key, value});
        doc.topics.push_back(std::move(t));
    }
    const std::string text = rdb::serialize(doc);
    return writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// CSB thresholds of the same tile.
inline ScreenHeader csbHeader(int n, int maxLevel)
{
    ScreenHeader h;
    h.identification = kCsbThresholds;
    h.version = 1;
    h.B = n;
    h.N = 1;
    h.NC = n;
    h.CL = n;
    h.MAXLEVEL = maxLevel;
    h.GAMPIX = n * n;
    h.NOMLIN = int32_t(10000.0 / n);
    h.ZMODSC = 1;
    h.SCRDATLEN = n * n;
    return h;
}

// A descriptor over threshold chains (one byte per value), not loaded yet.
inline screen_descr thresholdDescr(const std::vector<unsigned char>& chains, int nc, int cl, int maxLevel)
{
    screen_descr d;
    d.NCHAINS = nc;
    d.CHAINLEN = cl;
    d.MAXLEV = maxLevel;
    d.ZMODSCALE = 1;
    d.bytesPerPixel = 1;
    d.chainData = chains.data();
    d.SCRDATLEN = int(chains.size());
    return d;
}

// A screen folder of the process, also the compensation folder, with the
// ISB screen c45C.isb; the selection must have no live instance at the end.
class ScreenFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = tempPath(folderName_);
        ::mkdir(folder_.c_str(), 0750);
        ASSERT_TRUE(writeFile(folder_ + "/c45C.isb", isbBytes(dotTile(16, 200), 16, 200)));
        deflognam("ZQ_DATA_SCREENS", folder_.c_str());
        deflognam("ZQ_DATA_DGC", folder_.c_str());
    }
    void TearDown() override
    {
        deflognam("ZQ_DATA_SCREENS", nullptr);
        deflognam("ZQ_DATA_DGC", nullptr);
        EXPECT_EQ(dotsim::liveInstances(), 0);
    }
    explicit ScreenFolderTest(const char* folderName) : folderName_(folderName) {}
    std::string folderName_;
    std::string folder_;
};

} // namespace screentest
