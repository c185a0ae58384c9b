// The broken and hostile files of tests/data/bad: each must end in its
// expected outcome, and every reader must survive it.

#include "RirAreviLib/core/ColorCtrlErrors.h"
#include "RirAreviLib/cgats/IT8Data.h"
#include "RirAreviLib/cgats/ReferenceColorModes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The build must define ZQ_TEST_DATA_DIR as a string literal that names the test data folder.
const std::filesystem::path kBadFolder = std::filesystem::path(ZQ_TEST_DATA_DIR) / "bad";

std::map<std::string, std::string> expectedOutcomes()
{
    std::map<std::string, std::string> outcomes;
    std::ifstream in(kBadFolder / "expected.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, outcome;
        // Extraction splits at white space, so a file name can't contain blanks; words after the
        // second are ignored, and a repeated name keeps its last outcome.
        fields >> name >> outcome;
        outcomes[name] = outcome;
    }
    return outcomes;
}

// Turns the end of a read into the text used in expected.txt: "0" for a normal return, the decimal
// error code, or the name of the standard exception. Another exception type passes through and
// fails the calling test.
std::string outcomeOf(const std::string& path)
{
    IT8Data record;
    try {
        record.readFile(path.c_str());
        return "0";
    } catch (eColorCtrlErrors code) {
        return std::to_string(int(code));
    } catch (const std::out_of_range&) {
        return "out_of_range";
    } catch (const std::length_error&) {
        return "length_error";
    }
}

TEST(IT8BadFiles, EveryFileEndsInItsExpectedOutcome)
{
    const auto outcomes = expectedOutcomes();
    // This floor turns a missing or cut-off expected.txt into a failure; with an empty map the
    // loop below would check nothing.
    ASSERT_GE(outcomes.size(), 20u);
    std::set<std::string> listed;
    for (const auto& [name, expected] : outcomes) {
        listed.insert(name);
        EXPECT_EQ(outcomeOf((kBadFolder / name).string()), expected) << name;
    }
    // The check also runs the other way: a file added to the folder without a line in expected.txt
    // fails here.
    for (const auto& entry : std::filesystem::directory_iterator(kBadFolder)) {
        const std::string name = entry.path().filename().string();
        if (name != "expected.txt") {
            EXPECT_EQ(listed.count(name), 1u) << name << " has no expected outcome";
        }
    }
}

TEST(IT8BadFiles, ReadersOfEveryWriterSurviveThem)
{
    for (const auto& outcome : expectedOutcomes()) {
        const std::string& name = outcome.first;
        const std::string path = (kBadFolder / name).string();
        // Swallows just the three kinds of error a reader may end with, whichever it is; another
        // exception escapes and fails the test.
        auto guarded = [&](auto call) {
            try {
                call();
            } catch (eColorCtrlErrors) {
            } catch (const std::out_of_range&) {
            } catch (const std::length_error&) {
            }
        };
        // Each reader gets a fresh record, because a record keeps columns and spots from an
        // earlier read.
        guarded([&] {
            IT8Data record;
            std::vector<RirAreviLib::ref::SpotValue> list;
            record.readReferenceColors<RirAreviLib::ref::SpotColorWriter>(path.c_str(), list);
        });
        guarded([&] {
            IT8Data record;
            std::vector<RirAreviLib::ref::CMYKRGBValue> list;
            record.readReferenceColors<RirAreviLib::ref::CMYKRGBWriter>(path.c_str(), list);
            // Reached only when the read returns normally; the list must then hold one value per
            // declared set.
            EXPECT_EQ(int(list.size()), record.numberOfSets) << name;
        });
        guarded([&] {
            IT8Data record;
            std::vector<std::string> custom;
            record.readHeader(path.c_str(), custom);
        });
    }
}

TEST(IT8BadFiles, DuplicateFieldsReadAsNoInk)
{
    IT8Data record;
    std::vector<RirAreviLib::ref::CMYKValue> list;
    // The temporary from string() lives until the call ends, so the pointer stays valid during the
    // read.
    record.readReferenceColors<RirAreviLib::ref::CMYKWriter>((kBadFolder / "duplicate_fields.it8").string().c_str(),
                                                             list);
    ASSERT_EQ(list.size(), 1u);
    // The later CMYK_C (column 1) reads its cell; M, Y and K stand in
    // columns beyond the six cells of the row.
    EXPECT_EQ(list[0], (RirAreviLib::ref::CMYKValue{5, 0, 0, 0}));
    // The later LAB_L (column 3) still lies inside the row.
    EXPECT_EQ(record.getLabValue(0, 0), 4.0);
}

TEST(IT8BadFiles, SpecialNumberFormsReadAsTheirLeadingDigits)
{
    IT8Data record;
    std::vector<RirAreviLib::ref::CMYKValue> list;
    record.readReferenceColors<RirAreviLib::ref::CMYKWriter>((kBadFolder / "special_numbers.it8").string().c_str(),
                                                             list);
    ASSERT_EQ(list.size(), 2u);
    // INF, NAN -> 0; 0x1p9 -> 0; 1e99999 -> largest double -> 255.
    EXPECT_EQ(list[0], (RirAreviLib::ref::CMYKValue{0, 0, 0, 255}));
    EXPECT_EQ(list[1], (RirAreviLib::ref::CMYKValue{0, 0, 0, 0}));
}

} // namespace

namespace {

// Runs the read on its own thread and reports whether it finished in time,
// so that a read that never ends fails the test instead of hanging it.
template <class F>
bool finishesWithin(std::chrono::seconds limit, F read)
{
    // The promise is shared because the detached thread can outlive this function after a timeout;
    // a reference to a local would then dangle.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // An exception leaving this thread would end the whole process, so the callable passed in has
    // to catch its own.
    std::thread([done, read] {
        read();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

} // namespace

TEST(IT8BadFiles, OnlyRegularFilesAreRead)
{
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("it8-fifo-" + std::to_string(::getpid()));
    // A pipe left over under the same name would make mkfifo fail.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An endless device, an empty one, a pipe without a writer, whose blocking open would wait,
    // and a folder: all four must be refused alike.
    for (const std::string& path :
         {std::string("/dev/zero"), std::string("/dev/null"), fifo.string(), kBadFolder.string()}) {
        SCOPED_TRACE(path);
        // Shared and atomic because a read that overruns the limit may still write it while this
        // thread goes on.
        auto outcome = std::make_shared<std::atomic<int>>(1);
        EXPECT_TRUE(finishesWithin(std::chrono::seconds(60), [path, outcome] {
            IT8Data record;
            try {
                record.readFile(path.c_str());
                *outcome = 0;
            } catch (eColorCtrlErrors code) {
                *outcome = code;
            } catch (...) {
                *outcome = 2;
            }
        }));
        EXPECT_EQ(outcome->load(), eCannotOpenData);
    }
    // The loop uses EXPECT checks, which don't leave the test, so a failure there still reaches
    // this removal.
    std::filesystem::remove(fifo);
}
