// Compensation resources of the curve library: rules, curves, bad files.
#include "Imported/ToneCurveShared/ToneCurve.h"

#include "Imported/CommonDefsShared/LogicalNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests write small resource files into a fresh temporary folder, call the curve library on
// them and compare the results with values worked out by hand. SetUp makes the folder first, then
// a context rooted there, then two resources that several tests share. Settings such as the log
// function or press curve support are made on that context, so they end with the test. A test
// closes the resources it opened before TearDown ends the context and removes the folder. The root
// lookup by logical name is tested without this fixture.
class ToneCurve : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        std::random_device rd;
        dir = fs::temp_directory_path() / ("tonecurve-" + std::to_string(rd()));
        fs::create_directories(dir);
        ctx = CCurveInitByRootDir(dir.c_str());
        // The order of the rules matters: rule3 sets no condition and catches whatever the first
        // two let pass, so placed earlier it would hide them. Only rule1 has an lw name.
        write("rules.scrdgc", "#RDB 1\n[_internal_]\ntype = scrdgc\n"
                              "[rule1]\ncolor = k\ncolorgroup = process\ndot = c\nruling = 100-200\nangle = 45\n"
                              "ct = press_ct\nlw = press_lw\n"
                              "[rule2]\ncolor = *\ndot = E\nruling = 150\nct = other\n"
                              "[rule3]\nct = fallback\n");
        // The bend at 50:60 gives slopes of 1.2 and 0.8, so a plain identity would not pass for
        // this curve. The trailing remark must be dropped for the points to parse.
        write("curve.scrdgc", "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 50:60 100:100  # press\n");
    }
    void TearDown() override
    {
        CCurveExit(ctx);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call opens it. A folder within the name must exist already, because the stream
    // creates none.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;
    CCurveContext* ctx = nullptr;
};

TEST_F(ToneCurve, FirstFittingRuleGivesTheNames)
{
    // A single ruling matches with some tolerance: rule2's 150 takes 150.4 but not 151. Ruling 99
    // with dot c misses rule1's range, then rule2's dot, and ends at rule3.
    struct Case
    {
        const char* colour;
        const char* dot;
        double ruling, angle;
        int kind;
        const char* name;
    } cases[] = {
        // clang-format off
        {"k", "c", 150, 45, 1, "press_ct"},   {"K", "C", 150, 405, 2, "press_lw"}, // case and angle mod 360
        {"k", "c", 150, 46, 1, "fallback"},   {"k", "c", 99, 45, 1, "fallback"},  // angle, ruling range
        {"cyan", "e", 150.4, 0, 1, "other"},  {"cyan", "e", 150.4, 0, 2, "other"}, // LW falls back to CT
        // clang-format on
        {"cyan", "e", 151, 0, 1, "fallback"},
    };
    CCurveResource* res = CCurveResourceOpenOld(ctx, "rules");
    ASSERT_NE(res, nullptr);
    for (const Case& c : cases) {
        // The buffer starts as "x" so that a call which returns 0 without writing a name fails the
        // comparison.
        char out[256] = "x";
        EXPECT_EQ(
            CCurveResourceGetCompensationName(ctx, res, out, c.colour, "process", c.dot, c.ruling, c.angle, c.kind), 0);
        EXPECT_STREQ(out, c.name) << c.colour << " " << c.dot << " " << c.ruling << " " << c.angle;
    }
    CCurveResourceClose(ctx, res);
}

TEST_F(ToneCurve, NoFittingRuleGivesAnEmptyName)
{
    // The only rule asks for dot c and the query gives e. That is a success with an empty name,
    // not an error.
    write("one.scrdgc", "#RDB 1\n[_internal_]\n[rule1]\ndot = c\nct = a\n");
    CCurveResource* res = CCurveResourceOpenOld(ctx, "one.scrdgc");
    ASSERT_NE(res, nullptr);
    char out[256] = "x";
    EXPECT_EQ(CCurveResourceGetCompensationName(ctx, res, out, "k", "process", "e", 100, 0, 1), 0);
    EXPECT_STREQ(out, "");
    // Kinds other than 1 and 2 are refused, even when no rule would fit.
    EXPECT_EQ(CCurveResourceGetCompensationName(ctx, res, out, "k", "process", "e", 100, 0, 3), kCCurveBadArgument);
    CCurveResourceClose(ctx, res);
}

TEST_F(ToneCurve, TableSamplesTheCurveInPercent)
{
    // The missing extension is added to an absolute path just as to a name below the root.
    CCurveResource* res = CCurveResourceOpenOld(ctx, (dir / "curve").c_str()); // absolute path
    ASSERT_NE(res, nullptr);
    double t[5] = {};
    ASSERT_EQ(CCurveResourceGetCompensationTable(ctx, res, 5, t, "k", "process", "r", 0, 0, 0, 0, 0), 0);
    // Five samples fall at 0, 25, 50, 75 and 100. At 25 the curve gives 25 * 60 / 50 = 30, at 75
    // it gives 60 + 25 * 40 / 50 = 80.
    const double want[5] = {0, 30, 60, 80, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(t[i], want[i]) << i;
    // Applied to a table, in place; flat beyond the ends.
    double v[4] = {25, 75, -5, 120};
    // Each output depends on its own input alone, which lets one array serve as both.
    ASSERT_EQ(CCurveResourceGetCompensationTableAdvanced(ctx, res, 4, v, v, "k", "process", "r", 0, 0, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(v[0], 30);
    EXPECT_DOUBLE_EQ(v[1], 80);
    EXPECT_DOUBLE_EQ(v[2], 0);
    EXPECT_DOUBLE_EQ(v[3], 100);
    CCurveResourceClose(ctx, res);
}

TEST_F(ToneCurve, ResourceWithoutCurveHasNoTable)
{
    // A file of rules opens normally; the lack of a curve shows only when a table is asked for.
    CCurveResource* res = CCurveResourceOpenOld(ctx, "rules");
    ASSERT_NE(res, nullptr);
    double t[3];
    EXPECT_EQ(CCurveResourceGetCompensationTable(ctx, res, 3, t, "k", "process", "r", 0, 0, 0, 0, 0), kCCurveNoCurve);
    CCurveResourceClose(ctx, res);
}

TEST_F(ToneCurve, RefusesBadOrMissingResources)
{
    const char* bad[] = {
        "[curve]\npoints = 0:0 100:100\n",                       // no header
        "#RDB 1\nkey = before topic\n",                          // value outside a topic
        "#RDB 1\n[curve\npoints = 0:0\n",                        // open bracket
        "#RDB 1\n[_internal_]\n[curve]\npoints = 50:0 10:100\n", // x falling
        "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 150:100\n", // x beyond 100
        "#RDB 1\n[_internal_]\n[curve]\npoints = 0:x\n",         // not a number
        "#RDB 1\n[_internal_]\n[curve]\npoints =\n",             // no points
        "#RDB 1\n[_internal_]\n[rule1]\nct\n",                   // no "="
        "#RDB 1\n[curve]\npoints = 0:0 100:100\n",               // no header topic
        "#RDB 1\n[_internal_]\n[rule1]\nct=a\n",                 // no blanks around "="
        "",                                                      // empty file
    };
    int i = 0;
    for (const char* text : bad) {
        // A new file name for each text keeps one case from reading what another left behind.
        const std::string name = "bad" + std::to_string(i++) + ".scrdgc";
        write(name, text);
        EXPECT_EQ(CCurveResourceOpenOld(ctx, name.c_str()), nullptr) << text;
    }
    // A name of 300 characters could not fit the 256 bytes that CCurveResourceGetCompensationName
    // fills, so the file is refused when it is opened.
    write("long.scrdgc", "#RDB 1\n[_internal_]\n[rule1]\nct = " + std::string(300, 'a') + "\n");
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "long"), nullptr);
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "missing"), nullptr);
    EXPECT_EQ(CCurveResourceOpenOld(nullptr, "rules"), nullptr);
    EXPECT_EQ(CCurveInitByRootDir(""), nullptr);
}

TEST_F(ToneCurve, RelativeNamesStayBelowTheRoot)
{
    fs::create_directories(dir / "sub");
    write("sub/inner.scrdgc", "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:100\n");
    CCurveResource* res = CCurveResourceOpenOld(ctx, "sub/inner");
    EXPECT_NE(res, nullptr);
    CCurveResourceClose(ctx, res);
    // This path leads to the file just opened, still inside the root, and is refused all the same:
    // a ".." step is enough.
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "sub/../sub/inner"), nullptr);
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "../x"), nullptr);
}

} // namespace

namespace {

// Collects the messages of a context. The library takes a plain function pointer, so log is static
// and finds its object through the user pointer; the object must outlive its registration. Each
// text is copied into a string, so it does not depend on the caller's buffer.
struct Logged
{
    std::vector<std::pair<int, std::string>> lines;
    static void log(void* user, int type, const char* message)
    {
        static_cast<Logged*>(user)->lines.emplace_back(type, message);
    }
};

TEST_F(ToneCurve, MessagesPassByTheirLevel)
{
    // The good open sends one information message and the failed one sends one error. Level 2
    // therefore still gives one line, as no warning arises, and level 3 gives two.
    struct Case
    {
        int level;
        size_t lines; // after one good and one failed open
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
    for (const Case& c : cases) {
        Logged logged;
        CCurveSetLogFunction(ctx, Logged::log, &logged);
        CCurveSetLogLevel(ctx, c.level);
        CCurveResourceClose(ctx, CCurveResourceOpenOld(ctx, "rules"));
        EXPECT_EQ(CCurveResourceOpenOld(ctx, "missing"), nullptr);
        ASSERT_EQ(logged.lines.size(), c.lines) << c.level;
        if (c.lines > 0) {
            // The failed open comes second, so its error is the last line at every level that
            // sends anything.
            EXPECT_EQ(logged.lines.back().first, 2);
            EXPECT_NE(logged.lines.back().second.find("cannot read resource"), std::string::npos);
        }
    }
    // The last collector is gone once the loop ends, so the context must drop its pointer before
    // TearDown uses the context again.
    CCurveSetLogFunction(ctx, nullptr, nullptr);
}

} // namespace

TEST_F(ToneCurve, WritesATextCurveThatReadsBackTheSame)
{
    write("Orange.dgc", "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 25:31.5 100:100\n");
    // Kind 1 marks the curve as a reference although the file is not in a "refdgc" folder.
    CCurveResource* curve = CCurveDGCNewFromASCIIFile(ctx, (dir / "Orange.dgc").c_str(), 1, 46);
    ASSERT_NE(curve, nullptr);
    int reference = 0;
    ASSERT_EQ(CCurveDGCIsRef(ctx, curve, &reference), 0);
    EXPECT_EQ(reference, 1);
    // Saving does not create the target's folder, as the "missing" case below shows.
    fs::create_directories(dir / "copy");
    ASSERT_EQ(CCurveDGCSaveAsASCII(ctx, curve, (dir / "copy" / "Orange.dgc").c_str(), 46), 0);
    EXPECT_NE(CCurveDGCSaveAsASCII(ctx, curve, (dir / "copy" / "Comma.dgc").c_str(), ','), 0);
    EXPECT_NE(CCurveDGCSaveAsASCII(ctx, curve, (dir / "missing" / "Orange.dgc").c_str(), 46), 0);
    CCurveResource* back = CCurveDGCNewFromASCIIFile(ctx, (dir / "copy" / "Orange.dgc").c_str(), 1, 46);
    ASSERT_NE(back, nullptr);
    // The inputs 10 and 60 lie between stored points, so interpolation is compared as well as the
    // points themselves.
    for (double x : {0.0, 10.0, 25.0, 60.0, 100.0}) {
        // Different start values keep two untouched outputs from comparing equal.
        double a = -1, b = -2;
        ASSERT_EQ(CCurveResourceGetCompensationValue(ctx, curve, x, &a, "", "", "", 0, 0, 0), 0);
        ASSERT_EQ(CCurveResourceGetCompensationValue(ctx, back, x, &b, "", "", "", 0, 0, 0), 0);
        EXPECT_DOUBLE_EQ(a, b) << x;
    }
    EXPECT_EQ(CCurveDGCNewFromASCIIFile(ctx, (dir / "copy" / "Orange.dgc").c_str(), 1, ','), nullptr);
    // The test makes no "refdgc" folder, so storing the reference has to create it.
    ASSERT_EQ(CCurveDGCSaveAsRef(ctx, curve, "tmp_curve"), 0);
    EXPECT_TRUE(fs::exists(dir / "refdgc" / "tmp_curve.dgc"));
    for (const char* bad : {"", "..", "a/b"})
        EXPECT_NE(CCurveDGCSaveAsRef(ctx, curve, bad), 0) << bad;
    CCurveResourceClose(ctx, curve);
    CCurveResourceClose(ctx, back);
}

TEST(ToneCurveRoot, InitTakesTheRootFromTheLogicalName)
{
    deflognam("ZQ_DATA_DGC", "/data/dgc");
    CCurveContext* context = CCurveInit();
    ASSERT_NE(context, nullptr);
    char root[256] = "";
    EXPECT_EQ(CCurveGetRootDir(context, root, sizeof root), 0);
    EXPECT_STREQ(root, "/data/dgc");
    // The root has 9 characters and needs 10 bytes with its terminator, so 9 is the largest
    // capacity that must fail.
    EXPECT_EQ(CCurveGetRootDir(context, root, 9), kCCurveNameTooLong);
    EXPECT_EQ(CCurveGetRootDir(nullptr, root, sizeof root), kCCurveBadArgument);
    CCurveExit(context);

    deflognam("ZQ_DATA_DGC", nullptr);
    // An environment variable of the same name could still supply a root, so null is expected only
    // without one.
    if (!std::getenv("ZQ_DATA_DGC")) {
        EXPECT_EQ(CCurveInit(), nullptr);
    }
}

namespace {

TEST_F(ToneCurve, PressCurvesOpenOnlyWithTheirSupport)
{
    write("press.scrdgc", "#RDB 1\n[_internal_]\n[presscurve]\nfamily = E\nmidpoint = 60\n");
    Logged logged;
    CCurveSetLogFunction(ctx, Logged::log, &logged);
    // Level 1 passes errors alone, so the refused open must leave exactly one line.
    CCurveSetLogLevel(ctx, 1);
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "press"), nullptr);
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].second.find("press curves are not enabled"), std::string::npos);
    CCurveSetLogFunction(ctx, nullptr, nullptr);

    EXPECT_EQ(CCurveSetTandemaSupport(ctx, 1), 0);
    CCurveResource* res = CCurveResourceOpenOld(ctx, "press");
    ASSERT_NE(res, nullptr);
    double t[5];
    ASSERT_EQ(CCurveResourceGetCompensationTable(ctx, res, 5, t, "k", "process", "r", 0, 0, 0, 0, 0), 0);
    // The exponent solves 0.5^p = 0.6, so p is about 0.737. At 25 percent the curve gives 0.6 *
    // 0.6, that is 36 percent. Without min and max the range is 0 to 100.
    const double p = std::log(0.6) / std::log(0.5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(t[i], 100.0 * std::pow(i / 4.0, p), 0.01) << i;
    EXPECT_NEAR(t[2], 60.0, 1e-9);
    CCurveResourceClose(ctx, res);

    // Switching the support off again must affect later opens on the same context.
    EXPECT_EQ(CCurveSetTandemaSupport(ctx, 0), 0);
    EXPECT_EQ(CCurveResourceOpenOld(ctx, "press"), nullptr);
    EXPECT_EQ(CCurveSetTandemaSupport(nullptr, 1), kCCurveBadArgument);
}

TEST_F(ToneCurve, PressCurveScalesIntoItsRangeAndRefusesBadParameters)
{
    CCurveSetTandemaSupport(ctx, 1);
    // A midpoint of 50 makes the exponent 1, a straight line, so only the scaling into 10..90 is
    // left: input 25 gives 10 + 0.8 * 25 = 30. The small "e" is accepted like "E".
    write("linear.scrdgc", "#RDB 1\n[_internal_]\n[presscurve]\nfamily = e\nmidpoint = 50\nmin = 10\nmax = 90\n");
    CCurveResource* res = CCurveResourceOpenOld(ctx, "linear");
    ASSERT_NE(res, nullptr);
    const double in[] = {0, 25, 50, 100};
    double out[4];
    ASSERT_EQ(CCurveResourceGetCompensationTableAdvanced(ctx, res, 4, in, out, "k", "process", "r", 0, 0, 0, 0, 0), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], 10 + 0.8 * in[i], 1e-9) << in[i];
    CCurveResourceClose(ctx, res);

    // Press curve support is on here, so these refusals come from the parameters. A midpoint of
    // 100 would make the exponent 0 and the curve flat.
    const char* bad[] = {
        "family = F\nmidpoint = 50\n",                     // unknown family
        "family = E\n",                                    // no midpoint
        "family = E\nmidpoint = 100\n",                    // midpoint at the end
        "family = E\nmidpoint = x\n",                      // not a number
        "family = E\nmidpoint = 50\nmin = 60\nmax = 40\n", // empty range
        "family = E\nmidpoint = 50\nmax = 120\n",          // beyond 100 percent
    };
    int i = 0;
    for (const char* body : bad) {
        const std::string name = "badpress" + std::to_string(i++) + ".scrdgc";
        write(name, std::string("#RDB 1\n[_internal_]\n[presscurve]\n") + body);
        EXPECT_EQ(CCurveResourceOpenOld(ctx, name.c_str()), nullptr) << body;
    }
}

} // namespace

TEST_F(ToneCurve, MeasuredCurveAveragesEqualInputsAndReadsBackLinearly)
{
    CCurveResource* curve = CCurveDGCNew(ctx, "made");
    ASSERT_NE(curve, nullptr);
    double out[1] = {0};
    const double at50[1] = {50};
    EXPECT_EQ(CCurveDGCGetDotGainTableAdvanced(ctx, curve, 1, at50, out), kCCurveNoCurve);
    // The inputs are unsorted and hold 50 twice. Its outputs 60 and 70 average to 65, so 25 reads
    // 32.5 and 75 reads 82.5.
    const double in[] = {100, 0, 50, 50};
    const double values[] = {100, 0, 60, 70};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(ctx, curve, 4, in, values, 0), 0);
    const double probes[] = {0, 25, 50, 75, 100};
    double table[5];
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(ctx, curve, 5, probes, table), 0);
    const double expected[] = {0, 32.5, 65, 82.5, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(table[i], expected[i], 1e-9) << probes[i];
    const double outside[] = {120};
    EXPECT_EQ(CCurveDGCAddMeasuredValues(ctx, curve, 1, outside, values, 0), kCCurveBadArgument);
    CCurveResourceClose(ctx, curve);
}

TEST_F(ToneCurve, OptimisedCurveNeverFalls)
{
    CCurveResource* curve = CCurveDGCNew(ctx, "opt");
    // Optimising must be on before the values are added, because the pooling happens as they are
    // taken in.
    ASSERT_EQ(CCurveDGCSetOptimize(ctx, curve, 1), 0);
    ASSERT_EQ(CCurveDGCSetSmoothingFactor(ctx, curve, 0.0), 0);
    const double in[] = {0, 25, 50, 75, 100};
    const double values[] = {0, 40, 30, 80, 100};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(ctx, curve, 5, in, values, 0), 0);
    double table[5];
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(ctx, curve, 5, in, table), 0);
    // The outputs 40 and 30 fall, so both become their mean, 35; the neighbours 0 and 80 already
    // fit and stay.
    const double expected[] = {0, 35, 35, 80, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(table[i], expected[i], 1e-9) << in[i];
    CCurveResourceClose(ctx, curve);
}

TEST_F(ToneCurve, LongCurvesStoreAndReadBackWhole)
{
    CCurveResource* curve = CCurveDGCNew(ctx, "long");
    std::vector<double> in, out;
    for (int i = 0; i <= 100; ++i) {
        in.push_back(i);
        // The small added term gives the values digits that a short number format would lose,
        // which the 1e-9 tolerance below would reveal. The last output is 100.00001, so outputs
        // slightly above 100 must survive too.
        out.push_back(100.0 * std::pow(i / 100.0, 0.7) + 1e-7 * i);
    }
    ASSERT_EQ(CCurveDGCAddMeasuredValues(ctx, curve, 101, in.data(), out.data(), 0), 0);
    ASSERT_EQ(CCurveDGCSaveAsRef(ctx, curve, "long"), 0);
    CCurveResourceClose(ctx, curve);
    // The first handle is closed by now, and the values come from the stored file.
    CCurveResource* back = CCurveDGCOpen(ctx, (dir / "refdgc" / "long.dgc").c_str(), 1);
    ASSERT_NE(back, nullptr);
    std::vector<double> table(101);
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(ctx, back, 101, in.data(), table.data()), 0);
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR(table[size_t(i)], out[size_t(i)], 1e-9) << i;
    CCurveResourceClose(ctx, back);
}

TEST_F(ToneCurve, AReferenceTurnsMeasuredValuesIntoTheirCompensation)
{
    // The aim: a linear tone value; the press gains 20 points at 50 %.
    CCurveResource* aim = CCurveDGCNew(ctx, "aim");
    const double aimIn[] = {0, 100};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(ctx, aim, 2, aimIn, aimIn, 0), 0);
    // The aim must be stored before CCurveDGCSetReference, which looks the name up in the store.
    ASSERT_EQ(CCurveDGCSaveAsRef(ctx, aim, "aim"), 0);
    CCurveResourceClose(ctx, aim);

    CCurveResource* curve = CCurveDGCNew(ctx, "measured");
    // The reference has to be set before the measured values, since adding them is what computes
    // the compensation.
    ASSERT_EQ(CCurveDGCSetReference(ctx, curve, "aim"), 0);
    const double in[] = {0, 50, 100};
    const double measured[] = {0, 70, 100};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(ctx, curve, 3, in, measured, 0), 0);
    // At each input the input the press needs to print the aim's value.
    const double probes[] = {0, 35, 50, 70, 85, 100};
    // The measured curve climbs 1.4 points per percent up to 50, so the aim 35 needs input 35 /
    // 1.4 = 25. Above that it climbs 0.6, so 85 needs 50 + 15 / 0.6 = 75.
    const double expected[] = {0, 25, 50 * 50.0 / 70.0, 50, 75, 100};
    double table[6];
    ASSERT_EQ(CCurveDGCGetDotGainTableAdvanced(ctx, curve, 6, probes, table), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(table[i], expected[i], 1e-9) << probes[i];
    CCurveResourceClose(ctx, curve);
}

TEST_F(ToneCurve, AReferenceMustBeAStoredCurveOfAPlainName)
{
    // The file lies in the root and not in "refdgc", so the "plain" case takes the second place
    // the lookup tries.
    write("plain.dgc", "#RDB 1\n[_internal_]\n[curve]\npoints = 0:0 100:100\n");
    CCurveResource* curve = CCurveDGCNew(ctx, "measured");
    // A well-formed name that is not stored gives kCCurveNoCurve; a name with a path step, or an
    // empty one, is a bad argument.
    const struct
    {
        const char* name;
        int result;
    } cases[] = {{"plain", 0},
                 {"missing", kCCurveNoCurve},
                 {"../plain", kCCurveBadArgument},
                 {"..", kCCurveBadArgument},
                 {"", kCCurveBadArgument}};
    for (const auto& c : cases)
        EXPECT_EQ(CCurveDGCSetReference(ctx, curve, c.name), c.result) << c.name;
    EXPECT_EQ(CCurveDGCSetReference(ctx, curve, nullptr), kCCurveBadArgument);
    CCurveResourceClose(ctx, curve);
}
