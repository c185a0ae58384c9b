// Job options: the keys, kinds, values and order written to the job ticket.
#include "VynTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks what the job option functions store, by calling them on a real job and reading the
// simulated server's ticket type 3 back. The fixture connects, creates one job and keeps its id;
// the tests change options on that job and look at the result through the read helpers. Where the
// order or the absence of writes matters, a test clears the server's journal first and then
// inspects the lines added since. The read helpers return a marker value for a key that is not
// stored with the requested kind, so a missing write fails a comparison instead of crashing.
class JobOptions : public ::testing::Test
{
protected:
    // The connection has to exist before the job can be created, and the id must be at least 1 for
    // the tests to have a ticket to work on.
    void SetUp() override
    {
        s = server.name();
        ASSERT_EQ(VynConnect_init(s.c_str(), 1), 1);
        job = VynConnect_createJob("Proof Semimatte", server.printFile().c_str(), s.c_str());
        ASSERT_GE(job, 1);
    }
    // The job is deleted while the connection is still open. After a failed SetUp this still runs,
    // possibly with job at its initial -1.
    void TearDown() override
    {
        VynConnect_deleteJob(job, s.c_str());
        VynConnect_end(s.c_str());
    }
    // Asks for kind 2, an integer. The marker -99999 is outside the values the tests expect, so an
    // unset key cannot pass for a stored 0.
    int readInt(const char* key, int pos = 0)
    {
        auto v = server.sim->read(3, job, key, 2, pos);
        return v ? v->i : -99999;
    }
    // Same scheme with kind 3, a double. A number that was stored as a double has to be read here
    // and not through readInt.
    double readDouble(const char* key, int pos = 0)
    {
        auto v = server.sim->read(3, job, key, 3, pos);
        return v ? v->d : -99999.0;
    }
    // Kind 4 is text. The marker keeps an unset key apart from one stored as an empty string.
    std::string readText(const char* key)
    {
        auto v = server.sim->read(3, job, key, 4, 0);
        return v ? v->s : "<unset>";
    }
    // Looks for the key anywhere in a journal line, so reads would count as well as writes, and so
    // would a longer key that contains this one. Clear the journal first to limit the search to
    // recent calls.
    bool journalMentions(const std::string& key)
    {
        for (const auto& l : server.sim->journal())
            if (l.find(key) != std::string::npos)
                return true;
        return false;
    }
    vyntest::Server server{true};
    std::string s;
    // The option setters refuse -1, so a job that was never created cannot be mistaken for a valid
    // one.
    int job = -1;
};

TEST_F(JobOptions, MirrorFlagsBecomeOneValue)
{
    // The first flag counts 2 and the second 1, so 1 and 1 store 3. A flag other than 0 or 1 makes
    // the whole result 0: 1 and -1 store 0, not 2.
    struct Case
    {
        int first, second, stored;
    } cases[] = {{1, 1, 3}, {0, 1, 1}, {1, 0, 2}, {0, 0, 0}, {2, 0, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(VynConnect_setJobMirror(job, c.first, c.second, s.c_str()), 1);
        EXPECT_EQ(readInt("Edit/Mirror"), c.stored) << c.first << "," << c.second;
    }
}

TEST_F(JobOptions, ResetKeepsOnlyTheFirstMirrorFlag)
{
    // Dividing by 2 and taking the remainder turns the wanted stored value back into its two
    // flags: 3 becomes 1 and 1, and 1 becomes 0 and 1. Reset then drops the second flag's share,
    // so 3 ends as 2 and 1 as 0.
    for (auto [before, after] : {std::pair{3, 2}, {2, 2}, {1, 0}, {0, 0}}) {
        ASSERT_EQ(VynConnect_setJobMirror(job, before / 2, before % 2, s.c_str()), 1);
        ASSERT_EQ(VynConnect_resetJobOptions(job, s.c_str()), 1);
        EXPECT_EQ(readInt("Edit/Mirror"), after) << before;
    }
    EXPECT_EQ(readInt("Output/CopyCount"), 1);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleFactorX"), 100.0);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleHeight"), 0.0);
}

TEST_F(JobOptions, ResetWritesEveryDefaultInOrderWithItsKind)
{
    // The order of the rows is part of the expectation, because the keys are compared with the
    // journal in sequence. A new default in the reset has to be added at its exact place.
    struct Case
    {
        const char* key;
        int kind; // 2 integer, 3 double
        double value;
    } cases[] = {
        // clang-format off
        {"Output/ActivateCopyCount", 2, 1},   {"Output/CopyCount", 2, 1},      {"Process/PrintSeparations", 2, 0},
        {"Edit/Invert", 2, 0},                {"Edit/Mirror", 2, 0},           {"Edit/RotationMode", 2, 0},
        {"Edit/ScaleMode", 2, 0},             {"Edit/ScaleFactorX", 3, 100.0}, {"Edit/ScaleFactorY", 3, 100.0},
        {"Edit/ScaleWidth", 3, 0.0},          {"Edit/ScaleHeight", 3, 0.0},
        // clang-format on
    };
    // Values other than the defaults first, so every write shows.
    ASSERT_EQ(VynConnect_setJobNbrCopies(job, 4, s.c_str()), 1);
    ASSERT_EQ(VynConnect_setJobRotation(job, 3, s.c_str()), 1);
    ASSERT_EQ(VynConnect_setJobScaling(job, 5, 30, 40, s.c_str()), 1);
    ASSERT_EQ(VynConnect_setJobMirror(job, 0, 1, s.c_str()), 1);
    server.sim->write(3, job, "Process/PrintSeparations", -1, proofsim::WireValue::ofInt(1));
    server.sim->write(3, job, "Edit/Invert", -1, proofsim::WireValue::ofInt(1));
    server.sim->write(3, job, "Output/ActivateCopyCount", -1, proofsim::WireValue::ofInt(0));
    // Drops the journal lines of the preparation above, leaving just what the reset itself writes.
    server.sim->clearJournal();

    ASSERT_EQ(VynConnect_resetJobOptions(job, s.c_str()), 1);
    std::vector<std::string> written, expected;
    // Written lines have the form "ticket.set 3 <job> <key>". The space after the id keeps job 1
    // from matching the lines of job 12, and cutting off the prefix leaves the bare key.
    const std::string prefix = "ticket.set 3 " + std::to_string(job) + " ";
    for (const auto& line : server.sim->journal())
        if (line.rfind(prefix, 0) == 0)
            written.push_back(line.substr(prefix.size()));
    for (const auto& c : cases) {
        expected.push_back(c.key);
        auto v = server.sim->read(3, job, c.key, c.kind, 0);
        // Stops the test on a missing value, since the next two lines dereference it.
        ASSERT_TRUE(v) << c.key;
        EXPECT_EQ(v->kind, c.kind) << c.key;
        EXPECT_DOUBLE_EQ(c.kind == 2 ? v->i : v->d, c.value) << c.key;
    }
    // Comparing whole lists catches a missing, an extra, a repeated and a misplaced write alike.
    EXPECT_EQ(written, expected);
}

TEST_F(JobOptions, MarginsAreWrittenHorizontalThenVerticalAsDoubles)
{
    server.sim->clearJournal();
    ASSERT_EQ(VynConnect_setJobMargins(job, 12.5, 7.25, s.c_str()), 1);
    std::vector<std::string> written;
    const std::string prefix = "ticket.set 3 " + std::to_string(job) + " ";
    for (const auto& line : server.sim->journal())
        if (line.rfind(prefix, 0) == 0)
            written.push_back(line.substr(prefix.size()));
    // The list must hold exactly these two keys, so a margin call that touched another option of
    // the job would fail here.
    EXPECT_EQ(written, (std::vector<std::string>{"Edit/HorizontalMargin", "Edit/VerticalMargin"}));
    EXPECT_DOUBLE_EQ(readDouble("Edit/HorizontalMargin"), 12.5);
    EXPECT_DOUBLE_EQ(readDouble("Edit/VerticalMargin"), 7.25);
    EXPECT_EQ(VynConnect_setJobMargins(-1, 1.0, 1.0, s.c_str()), 0);
}

TEST_F(JobOptions, ScalingWritesSizesOrFactorsByMode)
{
    ASSERT_EQ(VynConnect_setJobScaling(job, 4, 50, 200, s.c_str()), 1);
    EXPECT_EQ(readInt("Edit/ScaleMode"), 4);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleFactorX"), 2.0);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleFactorY"), 0.5);
    // Mode 2 uses just the horizontal value: 300 becomes a width of 3.0, and the height is written
    // as 0.
    ASSERT_EQ(VynConnect_setJobScaling(job, 2, 50, 300, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleWidth"), 3.0);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleHeight"), 0.0);
    // Mode 3 is the counterpart: 70 becomes a height of 0.7, and the width from the previous call
    // goes back to 0.
    ASSERT_EQ(VynConnect_setJobScaling(job, 3, 70, 300, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleWidth"), 0.0);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleHeight"), 0.7);
    // A mode outside those above is still accepted and stored, and the height still reads 0.7
    // afterwards.
    ASSERT_EQ(VynConnect_setJobScaling(job, 9, 70, 300, s.c_str()), 1);
    EXPECT_EQ(readInt("Edit/ScaleMode"), 9);
    EXPECT_DOUBLE_EQ(readDouble("Edit/ScaleHeight"), 0.7);
}

TEST_F(JobOptions, RotationOutsideTheKnownModesWritesNothing)
{
    for (int mode : {0, 1, 2, 3, 16}) {
        ASSERT_EQ(VynConnect_setJobRotation(job, mode, s.c_str()), 1);
        EXPECT_EQ(readInt("Edit/RotationMode"), mode);
    }
    server.sim->clearJournal();
    // Mode 4 lies between accepted values but is not one of them. The journal shows that nothing
    // was sent, and the ticket keeps the 16 from the last round of the loop.
    EXPECT_EQ(VynConnect_setJobRotation(job, 4, s.c_str()), 0);
    EXPECT_FALSE(journalMentions("Edit/RotationMode"));
    EXPECT_EQ(readInt("Edit/RotationMode"), 16);
}

TEST_F(JobOptions, TolerancesNeedExactlyFifteenValues)
{
    double values[15];
    for (int i = 0; i < 15; ++i)
        values[i] = 1.0 + i;
    server.sim->clearJournal();
    // A wrong count and a null array are both turned down before the first write, so the ticket
    // never holds a partial list.
    EXPECT_EQ(VynConnect_setJobToleranceValues(job, values, 14, s.c_str()), 0);
    EXPECT_EQ(VynConnect_setJobToleranceValues(job, nullptr, 15, s.c_str()), 0);
    EXPECT_FALSE(journalMentions("Remote/Measurement/Values/Preset"));
    ASSERT_EQ(VynConnect_setJobToleranceValues(job, values, 15, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(readDouble("Remote/Measurement/Values/Preset", 0), 1.0);
    EXPECT_DOUBLE_EQ(readDouble("Remote/Measurement/Values/Preset", 14), 15.0);
    // Position 20 lies past the 15 values given, yet it holds a stored -1.0 and not the helper's
    // -99999 for an unset key.
    EXPECT_DOUBLE_EQ(readDouble("Remote/Measurement/Values/Preset", 20), -1.0);
}

TEST_F(JobOptions, DeltaEFormulaNamesItsFormat)
{
    struct Case
    {
        // An unlisted formula such as 7 is stored and read back as 7, while its format text falls
        // back to CIELAB.
        int formula;
        const char* format;
    } cases[] = {{1, "CIELAB"}, {2, "CMC"}, {3, "CIE94"}, {4, "CIE2000"}, {7, "CIELAB"}};
    for (const auto& c : cases) {
        ASSERT_EQ(VynConnect_setJobDeltaEFormula(job, c.formula, s.c_str()), 1);
        EXPECT_EQ(readInt("Workflow/Verify/DeltaEMode"), c.formula);
        EXPECT_EQ(readText("Remote/Measurement/Format"), c.format);
        int back = -1;
        ASSERT_EQ(VynConnect_getJobDeltaEFormula(job, &back, s.c_str()), 1);
        EXPECT_EQ(back, c.formula);
    }
    // Starts from 5 to show that the output is set to 0 even when the call fails for want of a
    // server name.
    int formula = 5;
    EXPECT_EQ(VynConnect_getJobDeltaEFormula(job, &formula, nullptr), 0);
    EXPECT_EQ(formula, 0);
}

TEST_F(JobOptions, PreviewNameCarriesTheJobIdPlusOne)
{
    ASSERT_EQ(VynConnect_setJobPreview(job, "page", s.c_str()), 1);
    // For job 12 this is "page_13_0001.jpg". The output path joins the same name to the folder
    // token with one backslash, and the token itself is stored unresolved.
    std::string file = "page_" + std::to_string(job + 1) + "_0001.jpg";
    EXPECT_EQ(readText("Output/Preview/Filename"), file);
    EXPECT_EQ(readText("Process/OutputFilePath"), "$(PREVIEW)\\" + file);
    EXPECT_EQ(readText("System/Folders/Preview"), "$(PREVIEW)");
    EXPECT_EQ(readInt("Workflow/PreviewType"), 9021);
    EXPECT_DOUBLE_EQ(readDouble("Workflow/PreviewResolution"), 72.0);
}

TEST_F(JobOptions, StripReferenceLabelAndWhiteSettings)
{
    ASSERT_EQ(VynConnect_setJobControlStrip(job, "strip.pdf", 24, 3, s.c_str()), 1);
    // Setting a strip also switches the strip mode on; the caller passes no separate flag for it.
    EXPECT_EQ(readInt("Footer/ControlstripMode"), 1);
    EXPECT_EQ(readText("Footer/ControlstripFile"), "strip.pdf");
    EXPECT_EQ(readInt("Remote/Measurement/Reference/Numpatches"), 24);
    EXPECT_EQ(readInt("Footer/Dynstrip/Device"), 3);
    ASSERT_EQ(VynConnect_setJobReferenceValues(job, 2, "ref.it8", "FOGRA39", s.c_str()), 1);
    EXPECT_EQ(readText("Footer/ControlstripIT8"), "ref.it8");
    EXPECT_EQ(readText("Workflow/Verify/CharacterizationData"), "FOGRA39");
    ASSERT_EQ(VynConnect_setJobPrintInlineLabelValues(job, "a", "b", "c", "d", s.c_str()), 1);
    EXPECT_EQ(readText("Job/Vantrel/ProoferProfile"), "d");
    // All four label texts are needed; here a null second one makes the call fail.
    EXPECT_EQ(VynConnect_setJobPrintInlineLabelValues(job, "a", nullptr, "c", "d", s.c_str()), 0);
    ASSERT_EQ(VynConnect_setJobWhiteColoring(job, 0.1, 0.2, 0.3, 0.4, s.c_str()), 1);
    EXPECT_DOUBLE_EQ(readDouble("Output/WhiteColor/K"), 0.4);
    // The arguments are the value and then its position, so 7 is stored at position 2.
    ASSERT_EQ(VynConnect_setWhiteColoringStrip(job, 7, 2, s.c_str()), 1);
    EXPECT_EQ(readInt("Output/ControlStripWhite", 2), 7);
    ASSERT_EQ(VynConnect_setJobImageDescription(job, "Chart A", s.c_str()), 1);
    EXPECT_EQ(readText("Input/ImageDescription"), "Chart A");
    ASSERT_EQ(VynConnect_setJobStopOnCrop(job, true, s.c_str()), 1);
    // The flag is stored as a double, which is why it is read with readDouble.
    EXPECT_DOUBLE_EQ(readDouble("Workflow/Processing/StopOnCrop"), 1.0);
}

TEST_F(JobOptions, MeasuredValuesStopAtTheFirstMissingPosition)
{
    for (int i = 0; i < 15; ++i) {
        server.sim->write(3, job, "Remote/Measurement/Values/Measured", i, proofsim::WireValue::ofDouble(i * 0.5));
        server.sim->write(3, job, "Remote/Measurement/Values/Preset", i, proofsim::WireValue::ofDouble(3.0));
    }
    // Approvals exist for positions 0 to 9 only, while the other two lists have all 15. Even
    // positions hold 1.0 and odd ones 0.0, so 8 reads as approved and 9 does not.
    for (int i = 0; i < 10; ++i)
        server.sim->write(3, job, "Remote/Measurement/Values/Approval", i,
                          proofsim::WireValue::ofDouble(i % 2 ? 0.0 : 1.0));
    double measured[15] = {}, preset[15] = {};
    bool approved[15] = {};
    // The call fails at position 10, where the approval is missing, but what was read before stays
    // in the caller's arrays: position 9 holds 9 * 0.5 = 4.5. Callers must not take a 0 to mean
    // untouched arrays.
    EXPECT_EQ(VynConnect_getJobMeasuredValues(job, measured, preset, approved, 15, s.c_str()), 0);
    EXPECT_DOUBLE_EQ(measured[9], 4.5);
    EXPECT_TRUE(approved[8]);
    EXPECT_FALSE(approved[9]);
    EXPECT_EQ(VynConnect_getJobMeasuredValues(job, measured, preset, approved, 14, s.c_str()), 0);
    double l[1], a[1], b[1];
    // With a count of 0 there is nothing to miss, so the call succeeds; with 1 it fails because no
    // Lab values were stored for this job.
    EXPECT_EQ(VynConnect_getJobMeasuredValuesLAB(job, l, a, b, 0, s.c_str()), 1);
    EXPECT_EQ(VynConnect_getJobMeasuredValuesLAB(job, l, a, b, 1, s.c_str()), 0);
}

TEST_F(JobOptions, OptionsNeedAConnectedSlotAndAJobId)
{
    EXPECT_EQ(VynConnect_setJobNbrCopies(-1, 2, s.c_str()), 0);
    EXPECT_EQ(VynConnect_setJobNbrCopies(job, 2, nullptr), 0);
    EXPECT_EQ(VynConnect_setJobNbrCopies(job, 2, "unknown.invalid:1"), 0);
    // Resetting a name that is not connected must leave the open connection usable, which the next
    // call proves.
    VynConnect_reset(false, "unknown.invalid:1");
    ASSERT_EQ(VynConnect_setJobNbrCopies(job, 2, s.c_str()), 1);
    // Setting the number of copies also turns the copy count on, so the two keys are written
    // together.
    EXPECT_EQ(readInt("Output/ActivateCopyCount"), 1);
    EXPECT_EQ(readInt("Output/CopyCount"), 2);
    ASSERT_EQ(VynConnect_setJobCMMActivation(job, false, s.c_str()), 1);
    EXPECT_EQ(readInt("CMM/Active"), 0);
}

} // namespace
