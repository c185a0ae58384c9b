/*
 * Tests the holder that stands for a value kept in a side file of a record. Without a value it
 * reads through the bound load function on each request, and saveInto moves an untouched file or
 * folder from one record folder to another without loading it. The path given to bind is relative
 * to the record folder and must not lead out of it. The record's document itself holds only a flag
 * that says whether there is anything to load.
 */
#include "IncompleteWork/LazyLoader.h"
#include "IncompleteWork/ValueEncodings.h"
#include "IncompleteWork/tests/MemoryElement.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/tests/TestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

TEST(LazyLoader, ReadsOnDemandWithoutKeepingTheValue)
{
    LazyLoader<int> loader;
    EXPECT_TRUE(loader.isEmpty());
    EXPECT_EQ(messageOf([&] { loader.get(); }), "No cached value or load function");
    EXPECT_EQ(messageOf([&] { loader.save(); }), "No save function");
    int loads = 0;
    std::vector<int> saved;
    loader.bind([&](const int& v) { saved.push_back(v); }, [&] { return ++loads * 10; }, "value.txt");
    // Each get runs the load function again and forgets the result, hence 10 and then 20. save
    // loads a third time, passes 30 to the save function and, unlike get, keeps the value.
    EXPECT_EQ(loader.get(), 10);
    EXPECT_EQ(loader.get(), 20);
    EXPECT_FALSE(loader.hasValue());
    loader.save();
    EXPECT_TRUE(loader.hasValue());
    EXPECT_EQ(saved, (std::vector<int>{30}));
    loader.set(7);
    EXPECT_EQ(loader.get(), 7);
    // The flag and the value are independent, so code that sets a value has to change the flag
    // itself if it matters.
    EXPECT_TRUE(loader.isEmpty()) << "setting a value leaves the empty flag";
}

TEST(LazyLoader, CopiesAnUntouchedSideFileInsteadOfRewritingIt)
{
    TempFolder temp;
    const fs::path from = temp.path / "old", to = temp.path / "new";
    fs::create_directories(from / "section" / "original-measurements");
    fs::create_directories(to);
    std::ofstream(from / "section" / "original-measurements" / "m1.cgats") << "data";
    LazyLoader<std::string> loader(false);
    int saves = 0;
    loader.bind([&](const std::string&) { ++saves; }, [] { return std::string("loaded"); },
                "section/original-measurements/m1.cgats");
    // No value has been loaded, so the file is copied as it is. Only the target folder itself
    // exists beforehand; the two folders inside it are made on the way.
    loader.saveInto(from.string(), to.string());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(slurp(to / "section" / "original-measurements" / "m1.cgats"), "data");
    EXPECT_FALSE(loader.hasValue());
    // The copy does not overwrite: the second attempt finds the file already there and throws.
    // rfind with position 0 tests whether the message starts with this text.
    EXPECT_EQ(messageOf([&] { loader.saveInto(from.string(), to.string()); }).rfind("Could not copy file: ", 0), 0u);

    // With source and target the same there is nothing to copy, so the value is loaded and written
    // through the save function.
    loader.saveInto(to.string(), to.string());
    EXPECT_EQ(saves, 1) << "the same folder saves through the function";
}

TEST(LazyLoader, CopiesASideFolderWhole)
{
    TempFolder temp;
    const fs::path from = temp.path / "old", to = temp.path / "new";
    fs::create_directories(from / "curves" / "deep");
    fs::create_directories(to);
    std::ofstream(from / "curves" / "deep" / "Cyan.dgc") << "c";
    LazyLoader<int> loader(false);
    loader.bind([](const int&) {}, [] { return 1; }, "curves");
    // The bound path may also name a folder, which is then copied with all its levels.
    loader.saveInto(from.string(), to.string());
    EXPECT_EQ(slurp(to / "curves" / "deep" / "Cyan.dgc"), "c");
}

TEST(LazyLoader, NeverCopiesFromOrToOutsideTheRecordFolders)
{
    TempFolder temp;
    fs::create_directories(temp.path / "old");
    fs::create_directories(temp.path / "new");
    std::ofstream(temp.path / "secret.txt") << "s";
    // The third path starts inside the folder and climbs out later, so a check of the first
    // component alone would let it through.
    for (const char* path : {"../secret.txt", "/etc/hostname", "a/../../secret.txt"}) {
        LazyLoader<int> loader(false);
        loader.bind([](const int&) {}, [] { return 1; }, path);
        EXPECT_EQ(messageOf([&] {
                      loader.saveInto((temp.path / "old").string(), (temp.path / "new").string());
                  }).rfind("Unsafe file name in record: ", 0),
                  0u)
            << path;
    }
    EXPECT_FALSE(fs::exists(temp.path / "new" / "secret.txt"));
}

TEST(LazyLoader, StoresOnlyItsEmptyFlagInTheDocument)
{
    MemoryElement e;
    Serialization::writeLazyLoaderFields(e, "Data", false);
    EXPECT_EQ(Serialization::uniqueChild(*Serialization::uniqueChild(e, "Data"), "Empty")->value(), "0");
    Serialization::ReadContext context;
    Serialization::registerLazyLoaderRecord(context.registry);
    // Registering the class is not enough for reading. The version information that comes with a
    // file must be in the context too, and the message names the class that lacks it.
    EXPECT_EQ(messageOf([&] { Serialization::readLazyLoaderFields(e, context, "Data"); }),
              "Cant find version info for class LazyLoaderRecord");
    context.fileVersions["LazyLoaderRecord"] = {1, 1};
    EXPECT_FALSE(Serialization::readLazyLoaderFields(e, context, "Data"));
}

} // namespace
