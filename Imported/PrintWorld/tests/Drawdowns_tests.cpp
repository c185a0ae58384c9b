/*
 * Checks simulated drawdowns end to end: how far a sample lands from its stated colour, that it is
 * kept, how its readings scatter, and how bad input or damaged files are refused. drawdown() makes
 * a sample or finds the kept one, findDrawdown() looks one up without making it, and
 * measureDrawdown() makes it if need be and reads it with noise. What they share is the drawdowns
 * folder under the World's path, holding an .ini file for the sample and a .log file for its
 * readings. Tests that damage a file first make the sample, then find the file by its extension.
 */
#include "Imported/PrintWorld/Drawdowns.h"
#include "cmake/testmain/ZqScratchFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace printworld;

// Each test gets a folder of its own, so no drawdown or log carries over. GoogleTest runs TearDown
// after a failed ASSERT in the test body too, so the folder goes either way.
class DrawdownsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = zq_test_scratch::MakeFolder("drawdowns-"); }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

// Length of an offset in Lab, which equals its delta E 76 from zero: {2, -2, 1} gives 3.
double size(const Lab& d) { return std::sqrt(d.L * d.L + d.a * d.a + d.b * d.b); }

TEST(DrawdownVariation, LiesBetweenOneAndThreeDeltaEAndDiffersByName)
{
    std::set<double> seen;
    for (const char* name : {"Designer Colours/Lime", "Designer Colours/Ocean", "Book/Ink 1", "Book/Ink 2", "x"}) {
        const Lab off = drawdownVariation(name);
        EXPECT_GE(size(off), 1.0) << name;
        EXPECT_LE(size(off), 3.0) << name;
        // Exact equality is meant: the same name must give the very same offset, with no
        // tolerance.
        EXPECT_EQ(size(drawdownVariation(name)), size(off)) << "seeded by the name: " << name;
        seen.insert(size(off));
    }
    // A set drops equal values, so five entries mean that no two names share a magnitude.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(DrawdownsTest, ANewDrawdownIsTheStatedColourOffByItsVariationAndIsKept)
{
    World world(m_dir.string());
    EXPECT_FALSE(findDrawdown(world, "Designer Colours/Lime"));
    const Lab stated{80, -40, 70};
    const std::optional<Drawdown> made = drawdown(world, "Designer Colours/Lime", stated);
    ASSERT_TRUE(made);
    const Lab off = drawdownVariation("Designer Colours/Lime");
    EXPECT_NEAR(made->colour.L, stated.L + off.L, 1e-5);
    EXPECT_NEAR(made->colour.a, stated.a + off.a, 1e-5);
    EXPECT_NEAR(made->colour.b, stated.b + off.b, 1e-5);
    EXPECT_EQ(made->name, "Designer Colours/Lime");

    // The sample stays as made: a book that states another colour later,
    // and another world object on the same folder, find the same one.
    World other(m_dir.string());
    // The stated colour here is far off on purpose. A sample made anew from L = 20 could reach 23
    // at most, while the kept one, made from L = 80, has at least 77.
    const std::optional<Drawdown> again = drawdown(other, "Designer Colours/Lime", Lab{20, 10, 10});
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->colour.L, made->colour.L, 1e-5);
    EXPECT_NEAR(again->colour.a, made->colour.a, 1e-5);
    EXPECT_NEAR(again->colour.b, made->colour.b, 1e-5);
    // The same time shows that the kept sample was returned and not written again.
    EXPECT_EQ(again->madeMs, made->madeMs);
    EXPECT_TRUE(fs::is_directory(m_dir / "drawdowns"));
}

TEST_F(DrawdownsTest, ReadingsCarryTheInstrumentsRepeatabilityAndDifferFromOneAnother)
{
    World world(m_dir.string());
    const Lab stated{48, 68, 45};
    std::set<double> seen;
    for (int i = 0; i < 4; ++i) {
        // The first pass makes the sample; the later ones read the one already kept.
        const std::optional<Lab> read = measureDrawdown(world, "Designer Colours/Signal Red", stated);
        ASSERT_TRUE(read);
        const Drawdown kept = *findDrawdown(world, "Designer Colours/Signal Red");
        // Noise is taken against the kept colour, not the stated one, which would add the sample's
        // own variation.
        const double noise = deltaE76(*read, kept.colour);
        EXPECT_GT(noise, 0.0) << i;
        EXPECT_LT(noise, 0.3) << i;
        const double fromStated = deltaE76(*read, stated);
        // The variation of 1 to 3 and noise below 0.3 leave 0.7 to 3.3 from the stated colour; the
        // lower bound has a little slack.
        EXPECT_GT(fromStated, 0.6) << i;
        EXPECT_LT(fromStated, 3.3) << i;
        // Packs L and a into one number for the set, so L = 48 and a = 68 become 68048; b does not
        // count.
        seen.insert(read->L + 1000.0 * read->a);
    }
    EXPECT_EQ(seen.size(), 4u) << "each reading is a reading of its own";
}

// A reading log that is no log (a pipe, a folder) fails the reading with
// its name instead of stalling it; readings go on once it is a log again.
TEST_F(DrawdownsTest, AReadingLogThatIsNoFileFailsTheReadingWithItsName)
{
    World world(m_dir.string());
    const Lab stated{48, 68, 45};
    // A first reading is needed so that there is a log to find and replace.
    ASSERT_TRUE(measureDrawdown(world, "Book/Ink 1", stated));
    fs::path log;
    for (const auto& entry : fs::directory_iterator(m_dir / "drawdowns"))
        if (entry.path().extension() == ".log")
            log = entry.path();
    ASSERT_FALSE(log.empty());
    const struct
    {
        const char* what;
        // Returns void because a failing ASSERT_EQ leaves the lambda with a plain return.
        std::function<void()> make;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0); }},
        {"folder", [&] { fs::create_directory(log); }},
    };
    for (const auto& c : cases) {
        // Removes the log file on the first pass and the pipe on the second; the empty folder goes
        // after the loop.
        fs::remove(log);
        c.make();
        std::atomic<bool> done{false};
        std::string error;
        std::optional<Lab> read;
        // The reading runs on its own thread so that a stall shows as a failure and does not hang
        // the test.
        std::thread reader([&] {
            read = measureDrawdown(world, "Book/Ink 1", stated, &error);
            done = true;
        });
        // Waits at most 6000 times 10 ms, about a minute.
        for (int wait = 0; wait < 6000 && !done; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int held = -1;
        if (!done) {
            ADD_FAILURE() << c.what << ": the reading waits on its log";
            // A writer that comes and goes lets the counting go on, and a
            // reader kept open lets the appending go on.
            const int writer = ::open(log.c_str(), O_WRONLY | O_NONBLOCK);
            held = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
            ::close(writer);
        }
        // The join comes before read and error are looked at, and before the locals the thread
        // refers to go out of scope.
        reader.join();
        if (held >= 0)
            ::close(held);
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(error, log.string() + ": the log is not a regular file") << c.what;
    }
    fs::remove(log);
    EXPECT_TRUE(measureDrawdown(world, "Book/Ink 1", stated));
}

TEST_F(DrawdownsTest, ADrawdownNeedsANameAndAColourAndAWritableWorld)
{
    World world(m_dir.string());
    std::string error;
    EXPECT_FALSE(drawdown(world, "", Lab{50, 0, 0}, &error));
    EXPECT_EQ(error, "a drawdown needs a name and a colour");
    EXPECT_FALSE(drawdown(world, "A/B", Lab{std::nan(""), 0, 0}));

    // A world folder that is a file: nothing is kept and the reason is given.
    const fs::path file = m_dir / "not-a-folder";
    {
        // A plain file at the world's path means that no folder can be created beneath it.
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    World broken(file.string());
    // Clears the text left by the unnamed drawdown above, so the last check proves that this call
    // gave a reason.
    error.clear();
    EXPECT_FALSE(measureDrawdown(broken, "A/B", Lab{50, 0, 0}, &error));
    EXPECT_FALSE(error.empty());
}

// Reads in binary so that contents compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A drawdown file damaged or edited to hold a colour outside Lab is refused
// with its file and line (a colour of L = 1e308 went into an ink book as
// read), and the drawdown is not made again over it.
TEST_F(DrawdownsTest, ADrawdownFileWithABadValueIsRefusedWithItsLine)
{
    World world(m_dir.string());
    ASSERT_TRUE(drawdown(world, "Book/Red", Lab{48, 68, 48}));
    fs::path file;
    for (const auto& entry : fs::directory_iterator(m_dir / "drawdowns"))
        if (entry.path().extension() == ".ini")
            file = entry.path();
    ASSERT_FALSE(file.empty());
    const std::string good = contentOf(file);
    // The good file's text from its made line on, reused so that the line under test is the one
    // thing wrong in those cases.
    const std::string made = good.substr(good.find("made="));
    // Begins with the quote that closes the value opened in each case's message.
    const std::string range = "' is not an L from 0 to 100 and a, b from -128 to 128";
    // clang-format off
    const struct { std::string content; std::string says; } cases[] = {
        {"name=Book/Red\nlab=1e308 0 0\n" + made,    "line 2: the colour '1e308 0 0" + range},
        {"name=Book/Red\nlab=nan 0 0\n" + made,      "line 2: the colour 'nan 0 0" + range},
        {"name=Book/Red\nlab=1e400 0 0\n" + made,    "line 2: the colour '1e400 0 0" + range},
        {"name=Book/Red\nlab=101 0 0\n" + made,      "line 2: the colour '101 0 0" + range},
        {"name=Book/Red\nlab=50 0 -129\n" + made,    "line 2: the colour '50 0 -129" + range},
        {"name=Book/Red\nlab=50 0\n" + made,         "line 2: the colour '50 0" + range},
        {"name=Book/Red\nlab=50 0 0 0\n" + made,     "line 2: the colour '50 0 0 0" + range},
        {"name=Book/Red\nlab=50 0 0\nmade=yesterday\n", "line 3: the time made 'yesterday' is not a time in milliseconds"},
        {"name=Book/Red\nlab=50 0 0\nlab=50 0 0\n" + made, "line 3: 'lab' appears a second time"},
        {"name=Book/Red\ncolour=red\n" + made,       "line 2: unknown key 'colour'"},
        {"name=Book/Red\nno key here\n" + made,      "line 2: 'no key here' is no key=value line"},
        {"name=Book/Red\n" + made,                    "the file lacks its name, lab or made line"},
        {"",                                          "the file lacks its name, lab or made line"},
        {std::string("name=Book/Red\n\0\0\xff", 17), "the file holds binary data"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the lookup. Binary mode and the explicit length of 17 keep the zero bytes of the
        // last case.
        std::ofstream(file, std::ios::trunc | std::ios::binary) << c.content;
        const std::string expected = file.string() + (c.says.rfind("line ", 0) == 0 ? " " : ": ") + c.says;
        std::string error;
        EXPECT_FALSE(findDrawdown(world, "Book/Red", &error));
        EXPECT_EQ(error, expected);
        error.clear();
        EXPECT_FALSE(measureDrawdown(world, "Book/Red", Lab{48, 68, 48}, &error)) << c.says;
        EXPECT_EQ(error, expected);
        // Measuring would make a missing sample, so unchanged bytes show that a damaged one does
        // not count as missing.
        EXPECT_EQ(contentOf(file), c.content) << "not made again: " << c.says;
    }
    // With the good text back, the same World object reads again, so an earlier refusal does not
    // stick.
    std::ofstream(file, std::ios::trunc) << good;
    EXPECT_TRUE(measureDrawdown(world, "Book/Red", Lab{48, 68, 48}));
}

} // namespace
