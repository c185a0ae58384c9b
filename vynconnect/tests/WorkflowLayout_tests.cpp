// Workflow layout settings: resolutions through the workflow's printer,
// margins, mirror, rotation and scaling encodings.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Layout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 0), 1);
    }
    void TearDown() override { VynConnect_end(s.c_str()); }
    int wfInt(const char* key)
    {
        auto v = server.sim->read(2, 1, key, 2, 0);
        return v ? v->i : -99999;
    }
    double wfDouble(const char* key)
    {
        auto v = server.sim->read(2, 1, key, 3, 0);
        return v ? v->d : -99999.0;
    }
    vyntest::Server server;
    std::string s;
    const char* wf = "Proof Semimatte";
};

TEST_F(Layout, ResolutionIsTheRipResolutionDividedBySpeed)
{
    double x = 0, y = 0;
    ASSERT_EQ(VynConnect_getResolution(wf, &x, &y, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(x, 360);
    EXPECT_DOUBLE_EQ(y, 180);
    char text[64] = "old";
    ASSERT_EQ(VynConnect_getVynOption_PRNResolution(wf, text, s.c_str()), 1);
    EXPECT_STREQ(text, "360 x 180");
    ASSERT_EQ(VynConnect_setSpeedFactor(wf, 1, s.c_str()), 1);
    ASSERT_EQ(VynConnect_getResolution(wf, &x, &y, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(x, 720);
    ASSERT_EQ(VynConnect_setSpeedFactor(wf, 7, s.c_str()), 1);
    ASSERT_EQ(VynConnect_getResolution(wf, &x, &y, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(x, 1440);
}

TEST_F(Layout, ResolutionTextSetsTheModelsDefault)
{
    ASSERT_EQ(VynConnect_setVynOption_PRNResolution(wf, "720 x 1440", s.c_str()), 1);
    double x = 0, y = 0;
    ASSERT_EQ(VynConnect_getDefaultResolution(wf, &x, &y, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(x, 720);
    EXPECT_DOUBLE_EQ(y, 1440);
    EXPECT_DOUBLE_EQ(server.sim->read(5, 101, "Output/Prn/Info/Resolution/Default_Y", 3)->d, 1440);
}

TEST_F(Layout, MarginsAreStoredSplitByAlignment)
{
    struct Case
    {
        int alignment;
        double storedH, storedV;
        int mode;
        double readH, readV;
    } cases[] = {{0, 5, 3, 48, 10, 6}, {2, 10, 3, 32, 0, 6}, {3, 10, 6, 0, 0, 0}, {4, 5, 6, 16, 10, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(VynConnect_setMediaMargins(wf, 10, 6, c.alignment, s.c_str()), 1);
        EXPECT_DOUBLE_EQ(wfDouble("Edit/HorizontalMargin"), c.storedH) << c.alignment;
        EXPECT_DOUBLE_EQ(wfDouble("Edit/VerticalMargin"), c.storedV) << c.alignment;
        EXPECT_EQ(wfInt("Edit/AdditionalMargins"), c.mode) << c.alignment;
        double h, v, l, t, r, b;
        ASSERT_EQ(VynConnect_getMediaMargins(wf, &h, &v, &l, &t, &r, &b, s.c_str()), 1);
        EXPECT_DOUBLE_EQ(h, c.readH) << c.alignment;
        EXPECT_DOUBLE_EQ(v, c.readV) << c.alignment;
        EXPECT_DOUBLE_EQ(l, 3);
        EXPECT_DOUBLE_EQ(b, 6);
    }
    ASSERT_EQ(VynConnect_setMediaMargins(wf, 0, 0, 5, s.c_str()), 1);
    EXPECT_EQ(wfInt("Edit/AdditionalMargins"), 0);
    EXPECT_EQ(wfInt("Edit/Alignment"), 5);

    // A workflow the server does not have still clears every margin.
    double h = 7, v = 7, l = 7, t = 7, r = 7, b = 7;
    EXPECT_EQ(VynConnect_getMediaMargins("No Such Workflow", &h, &v, &l, &t, &r, &b, s.c_str()), 0);
    for (double m : {h, v, l, t, r, b})
        EXPECT_DOUBLE_EQ(m, 0);
}

TEST_F(Layout, RotationMirrorAndScalingEncodings)
{
    char text[26];
    struct Case
    {
        int mode;
        const char* text;
    } rotations[] = {{0, "0"}, {1, "90"}, {2, "180"}, {3, "270"}, {16, "minimal media consumption"}, {5, "0"}};
    for (const auto& c : rotations) {
        server.sim->write(2, 1, "Edit/RotationMode", -1, proofsim::WireValue::ofInt(c.mode));
        ASSERT_EQ(VynConnect_getRotation(wf, text, s.c_str()), 1);
        EXPECT_STREQ(text, c.text);
    }
    ASSERT_EQ(VynConnect_setMirror(wf, 1, 0, s.c_str()), 1);
    int first = -1, second = -1;
    ASSERT_EQ(VynConnect_getMirror(wf, &first, &second, s.c_str()), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    ASSERT_EQ(VynConnect_resetQvxOptions(wf, s.c_str()), 1);
    server.sim->write(2, 1, "Edit/ScaleMode", -1, proofsim::WireValue::ofInt(2));
    server.sim->write(2, 1, "Edit/ScaleWidth", -1, proofsim::WireValue::ofDouble(0.5));
    double vertical, horizontal;
    int sizeFree, fit;
    ASSERT_EQ(VynConnect_getScaling(wf, &vertical, &horizontal, &sizeFree, &fit, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(vertical, 0);
    EXPECT_DOUBLE_EQ(horizontal, 50);
    EXPECT_EQ(sizeFree, 0);
    EXPECT_EQ(fit, 0);
}

TEST_F(Layout, CopiesPlainKeysAndFixedAnswers)
{
    ASSERT_EQ(VynConnect_setNbrCopies(wf, 4, s.c_str()), 1);
    int copies = 0;
    ASSERT_EQ(VynConnect_getNbrCopies(wf, &copies, s.c_str()), 1);
    EXPECT_EQ(copies, 4);
    server.sim->write(2, 1, "Output/ActivateCopyCount", -1, proofsim::WireValue::ofInt(0));
    ASSERT_EQ(VynConnect_getNbrCopies(wf, &copies, s.c_str()), 1);
    EXPECT_EQ(copies, 1);
    ASSERT_EQ(VynConnect_setNoise(wf, 3, s.c_str()), 1);
    EXPECT_EQ(VynConnect_getNoise(wf, nullptr, s.c_str()), 1);
    int noise = 0;
    ASSERT_EQ(VynConnect_getNoise(wf, &noise, s.c_str()), 1);
    EXPECT_EQ(noise, 3);
    EXPECT_EQ(VynConnect_getNoise("no such workflow", &noise, s.c_str()), 0);

    int value = 5;
    EXPECT_EQ(VynConnect_getAntiAlias(wf, &value, nullptr), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(VynConnect_getAntiAliasDegree(wf, &value, nullptr), 1);
    EXPECT_EQ(value, 1);
    char name[64] = "";
    ASSERT_EQ(VynConnect_getProoferName(wf, name, sizeof name, s.c_str()), 1);
    EXPECT_STREQ(name, "Sim Proofer 24");
    ASSERT_EQ(VynConnect_getOutputDeviceName(wf, name, sizeof name, s.c_str()), 1);
    EXPECT_STREQ(name, "Proofer Left");
    char tiny[5] = "keep";
    EXPECT_EQ(VynConnect_getOutputDeviceName(wf, tiny, sizeof tiny, s.c_str()), 1);
    EXPECT_STREQ(tiny, "keep") << "a name that does not fit is not copied";
    ASSERT_EQ(VynConnect_setProoferProfile(wf, "paper.icc", s.c_str()), 1);
    EXPECT_EQ(server.sim->read(7, 1, "CMM/PaperProfile", 4)->s, "paper.icc");
    ASSERT_EQ(VynConnect_getProoferProfile(wf, name, sizeof name, s.c_str()), 1);
    EXPECT_STREQ(name, "None");
}

TEST_F(Layout, WorkflowLookupIsCaseBlindFirstMatchAndCached)
{
    int a = VynConnect_getWorkflowID("proof semimatte", s.c_str());
    EXPECT_EQ(a, 1) << "the first of two names differing in case";
    server.sim->clearJournal();
    EXPECT_EQ(VynConnect_getWorkflowID("PROOF Semimatte", s.c_str()), 1);
    EXPECT_TRUE(server.sim->journal().empty()) << "answered from the cache";
    EXPECT_EQ(VynConnect_getOutputDeviceID("proofer left", s.c_str()), 1);
    EXPECT_EQ(VynConnect_getOutputDeviceID("nobody", s.c_str()), -1);
    std::string longName(300, 'w');
    EXPECT_EQ(VynConnect_getWorkflowID(longName.c_str(), s.c_str()), -1);
}

} // namespace
