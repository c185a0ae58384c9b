/*
 * Checks what a host hears from the feedback layer. A FeedbackContext chooses by its kind where
 * log lines, progress and captions go: to callbacks, to coded host messages or to script
 * statements, and with no context to standard output. The callbacks note what they get in a
 * Recorder reached through the user pointer, or in gMessages, and the tests compare those notes.
 * The last tests run work on a second thread, whose feedback is held back and replayed on the
 * caller's thread. The context and the debug level outlive a test, so the fixture resets both.
 */
#include "dotsim/Feedback.h"
#include "dotsim/HelperTask.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/plugkit/Plugkit.h"

#include "Imported/fdx/FileTypes.h"
#include "Imported/intake/Intake.h"
#include "Imported/streambase/ImageProxy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps each kind of feedback by itself and all of it in one sequence. add puts one entry in all
// and one in threads, so equal indices belong together.
struct Recorder
{
    std::vector<std::string> lines;
    std::vector<int> progress;
    std::vector<std::string> captions;
    // Everything in the order it came, and the threads it came on.
    std::vector<std::string> all;
    std::vector<std::thread::id> threads;
    void add(std::string what)
    {
        all.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
};

void onLine(void* user, const char* line)
{
    static_cast<Recorder*>(user)->lines.emplace_back(line);
    static_cast<Recorder*>(user)->add(line);
}
int onProgress(void* user, int percent)
{
    static_cast<Recorder*>(user)->progress.push_back(percent);
    static_cast<Recorder*>(user)->add("progress " + std::to_string(percent));
    return 1;
}
void onCaption(void* user, const char* caption)
{
    static_cast<Recorder*>(user)->captions.emplace_back(caption);
    static_cast<Recorder*>(user)->add(std::string("caption ") + caption);
}

// A global, because the two message callbacks get no user pointer to find a Recorder by.
std::vector<std::string> gMessages;
int onMessage(int code, int, const char* key, const char* format, ...) ZQ_PRINTF_FORMAT(4, 5);
int onMessage(int code, int, const char* key, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    gMessages.push_back(std::to_string(code) + "|" + key + "|" + text);
    return 0;
}
int onModuleMessage(int level, int key, const char* module, const char* info, const char* text)
{
    gMessages.push_back(std::to_string(level) + "|" + std::to_string(key) + "|" + module + "|" + info + "|" + text);
    // An unusual value, so a test can see that the host's answer is passed back to the caller.
    return 7;
}

// The feedback functions take char*, so literals have their const cast away; this holds only as
// long as the callee does not write to the text.
char* text(const char* t) { return const_cast<char*>(t); }

class FeedbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the debug level at 0, messages logged at level 1 are dropped; a test that wants
        // them raises it and calls Init again.
        deflognam("ZQ_TESSALIN_DEBUG", "0");
        gMessages.clear();
        plugkit::clearExecutedStatements();
    }
    void TearDown() override
    {
        TESSALINFEEDBACK_Init(nullptr);
        deflognam("ZQ_TESSALIN_DEBUG", nullptr);
    }
};

} // namespace

TEST_F(FeedbackTest, KindTwoSendsTaggedLinesProgressAndCaptions)
{
    Recorder r;
    // The order is kind, progress, line, caption, message, module message and the user pointer,
    // which comes back as the first argument of the first three callbacks.
    FeedbackContext ctx{2, onProgress, onLine, onCaption, nullptr, nullptr, &r};
    TESSALINFEEDBACK_Init(&ctx);
    struct Case
    {
        int type;
        const char* line;
    };
    const Case cases[] = {{0, "TS_KERNEL_INFO a"},
                          {1, "TS_KERNEL_WAR  a"},
                          {2, "TS_KERNEL_ERR  a"},
                          {3, "TS_KERNEL_STAT a"},
                          {4, "TS_KERNEL_FEEDBACK a"}};
    for (const Case& c : cases) {
        r.lines.clear();
        TESSALINFEEDBACK_Logging(text("a"), c.type, 0);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0], c.line);
    }
    r.lines.clear();
    // A new page makes no line in this kind, while kind four passes it on as TS_KERNEL_NEWPAGE.
    TESSALINFEEDBACK_Logging(text(""), FEEDBACK_NEWPAGE, 0);
    EXPECT_TRUE(r.lines.empty());
    TESSALINFEEDBACK_Update_ProgressValue(40);
    TESSALINFEEDBACK_Set_ProgressCaption(text("Page 1"));
    EXPECT_EQ(r.progress, std::vector<int>{40});
    EXPECT_EQ(r.captions, std::vector<std::string>{"Page 1"});
}

TEST_F(FeedbackTest, DropsLinesAboveTheDebugLevelInEveryKind)
{
    Recorder r;
    for (int kind : {1, 2, 4}) {
        FeedbackContext ctx{kind, onProgress, onLine, onCaption, onMessage, onModuleMessage, &r};
        TESSALINFEEDBACK_Init(&ctx);
        TESSALINFEEDBACK_Logging(text("detail"), FEEDBACK_ERROR, 1);
    }
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(gMessages.empty());
    EXPECT_TRUE(plugkit::executedStatements().empty());
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    FeedbackContext ctx{2, onProgress, onLine, onCaption, nullptr, nullptr, &r};
    TESSALINFEEDBACK_Init(&ctx);
    TESSALINFEEDBACK_Logging(text("detail"), FEEDBACK_ERROR, 1);
    EXPECT_EQ(r.lines.size(), 1u);
}

// Six calls give four messages: a new page sends none, and type 4 names an output file, which is
// announced only if it exists. An error takes code 39 and the key "error", and a newline is added
// to the texts.
TEST_F(FeedbackTest, KindOneMapsTypesToMessageCodes)
{
    FeedbackContext ctx{1, nullptr, nullptr, nullptr, onMessage, onModuleMessage, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    TESSALINFEEDBACK_Logging(text("i"), 0, 0);
    TESSALINFEEDBACK_Logging(text("w"), 1, 0);
    TESSALINFEEDBACK_Logging(text("e"), 2, 0);
    TESSALINFEEDBACK_Logging(text("s"), 3, 0);
    TESSALINFEEDBACK_Logging(text("/nonexistent/file.tif"), 4, 0);
    TESSALINFEEDBACK_Logging(text(""), 5, 0);
    const std::vector<std::string> expected = {"0|PROOF|i\n", "1|PROOF|w\n", "39|error|e\n", "21|PROOF|s\n"};
    EXPECT_EQ(gMessages, expected);

    std::string file = ::testing::TempDir() + std::to_string(::getpid()) + "-dotsim_feedback_out.tif";
    std::ofstream(file) << "x";
    gMessages.clear();
    TESSALINFEEDBACK_Logging(text(file.c_str()), 4, 0);
    ASSERT_EQ(gMessages.size(), 1u);
    // The key word and the path are parted by the byte 1. The literal ends right after the escape,
    // so no character of the path can be read as a further hex digit.
    EXPECT_EQ(gMessages[0], "39|outname|outname\x01" + file);
    std::remove(file.c_str());
}

TEST_F(FeedbackTest, KindFourRunsScriptStatements)
{
    Recorder r;
    FeedbackContext ctx{4, onProgress, onLine, nullptr, nullptr, nullptr, nullptr};
    ctx.userData = &r;
    TESSALINFEEDBACK_Init(&ctx);
    TESSALINFEEDBACK_Logging(text("hello"), 3, 0);
    TESSALINFEEDBACK_Logging(text(""), 5, 0);
    TESSALINFEEDBACK_Update_ProgressValue(12);
    const std::vector<std::string> expected = {"Appl:ProofFeedBack(\"TS_KERNEL_STAT hello\")",
                                               "Appl:ProofFeedBack(\"TS_KERNEL_NEWPAGE \")", "Appl:UpdateProgress(12)"};
    EXPECT_EQ(plugkit::executedStatements(), expected);
    // The line callback hears both lines besides the script, the new page included, whereas
    // progress goes to the script alone.
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.progress.empty());
}

// Nothing is added after the text here: the newline in the output comes with the text itself. The
// new page prints nothing, even with a text.
TEST_F(FeedbackTest, WithoutContextLinesGoToStandardOutput)
{
    TESSALINFEEDBACK_Init(nullptr);
    ::testing::internal::CaptureStdout();
    TESSALINFEEDBACK_Logging(text("x\n"), 2, 0);
    TESSALINFEEDBACK_Logging(text("y\n"), 5, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "TS_KERNEL_ERR  x\n");
}

TEST_F(FeedbackTest, ErrorMessageNeedsRoomForItsTerminator)
{
    TESSALINFEEDBACK_Set_Error_Message(text("abcd"));
    char buf[8];
    // Four characters and the terminator need exactly 5 bytes; with 4 the call fails and prints a
    // line instead of cutting the text.
    EXPECT_EQ(TESSALINFEEDBACK_Get_Error_Message(buf, 5), 0);
    EXPECT_STREQ(buf, "abcd");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(TESSALINFEEDBACK_Get_Error_Message(buf, 4), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error : not enough memory allocated for the error string\n");
    EXPECT_EQ(TESSALINFEEDBACK_CancelClicked(), 0);
}

TEST_F(FeedbackTest, ModuleMessagesGoToTheHostOrStandardOutput)
{
    dotsim::ModuleTag tag{"Qrnscrsel"};
    FeedbackContext ctx{1, nullptr, nullptr, nullptr, onMessage, onModuleMessage, nullptr};
    TESSALINFEEDBACK_Init(&ctx);
    EXPECT_EQ(dotsim::reportModuleMessage(2, 11, &tag, "SCRSEL", "bad %d", 5), 7);
    EXPECT_EQ(gMessages.back(), "2|11|Qrnscrsel|SCRSEL|bad 5");
    TESSALINFEEDBACK_Init(nullptr);
    ::testing::internal::CaptureStdout();
    // With no context the report goes to standard output, where a null tag and a null info both
    // print as (none).
    dotsim::reportModuleMessage(2, 6, nullptr, nullptr, "oops");
    dotsim::printModuleInfo(39, 0, "lumaset", "hidden");
    dotsim::printModuleInfo(1, 0, "SCRSEL", "shown %d", 1);
    dotsim::printExposeError(6, "mismatch");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Qrn Error : key 6 message oops pmod (none) info (none)\n"
                                                        "Info: pmod SCRSEL  shown 1 \n"
                                                        "Expose error 6 mismatch \n");
}

TEST_F(FeedbackTest, InitialisesTheModuleOnceAfterSuccess)
{
    // The second call must succeed too without running the library initialisations again, so their
    // counts stay at 1.
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_DOTSIM__());
    EXPECT_TRUE(__ZQ_INITIALIZATION_FUNCTION_DOTSIM__());
    // The input libraries are initialised with the base library, each once.
    EXPECT_EQ(SBS_InitializationCount(), 1);
    EXPECT_EQ(FDX_InitializationCount(), 1);
    EXPECT_EQ(ITK_InitializationCount(), 1);
    EXPECT_GE(FDX_TMagic::DefaultSelectionUpdates(), 1);
}

TEST_F(FeedbackTest, ExtensionsStopAtTheFirstNameThatDoesNotResolve)
{
    struct Count
    {
        std::vector<std::string> asked;
    } count;
    // The lambda captures nothing and reaches count through the self pointer that is passed along
    // beside it.
    dotsim::ExtensionResolver resolver{[](void* self, const char* name, char*, int) {
                                           static_cast<Count*>(self)->asked.emplace_back(name);
                                           return false;
                                       },
                                       &count};
    EXPECT_EQ(dotsim::loadRendererExtensions(1, &resolver), 0);
    // Two names are asked for because there are two series, plain and _qa; each ends at its first
    // failure, so number 2 is never tried.
    EXPECT_EQ(count.asked, (std::vector<std::string>{"qrnproofext1", "qrnproofext_qa1"}));
    char lower[] = "Scr2400C_SIS";
    dotsim::toLowerCase(lower);
    EXPECT_STREQ(lower, "scr2400c_sis");
}

TEST_F(FeedbackTest, HeldFeedbackOfAHelperReachesTheHostOnlyWhenReplayedInItsOrder)
{
    Recorder r;
    FeedbackContext ctx{2, onProgress, onLine, onCaption, nullptr, nullptr, &r};
    TESSALINFEEDBACK_Init(&ctx);
    dotsim::setLastError("before");
    dotsim::HeldFeedback held;
    std::thread helper([&held] {
        // Holding applies to the calling thread, so it is switched on inside the helper and off
        // again before the thread ends.
        dotsim::HeldFeedback::hold(&held);
        TESSALINFEEDBACK_Set_ProgressCaption(text("Initialising"));
        dotsim::logf(FEEDBACK_INFO, 0, "first %d", 1);
        dotsim::logf(FEEDBACK_INFO, 1, "above the debug level");
        TESSALINFEEDBACK_Update_ProgressValue(30);
        dotsim::setLastError("failed %s", "here");
        dotsim::logf(FEEDBACK_ERROR, 0, "second");
        dotsim::HeldFeedback::hold(nullptr);
    });
    // After the join the helper no longer writes to held, so this thread may read and replay it.
    helper.join();
    // The render's own thread goes on being heard meanwhile.
    dotsim::logf(FEEDBACK_INFO, 0, "meanwhile");
    EXPECT_EQ(r.all, std::vector<std::string>{"TS_KERNEL_INFO meanwhile"});
    // The last error is held as well; it changes to "failed here" only with the replay.
    EXPECT_STREQ(Get_Tessalin_Last_Error(), "before");
    EXPECT_FALSE(held.empty());
    held.replay();
    const std::vector<std::string> expected = {"TS_KERNEL_INFO meanwhile", "caption Initialising",
                                               "TS_KERNEL_INFO first 1", "progress 30", "TS_KERNEL_ERR  second"};
    EXPECT_EQ(r.all, expected);
    for (const std::thread::id& id : r.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_STREQ(Get_Tessalin_Last_Error(), "failed here");
    EXPECT_TRUE(held.empty());
    held.replay();
    EXPECT_EQ(r.all.size(), expected.size());
}

TEST_F(FeedbackTest, HelperTaskRunsBesideTheCallerAndSpeaksWhenWaitedFor)
{
    enum class Wait {
        Finish,
        Abandon
    };
    struct Case
    {
        const char* name;
        bool start;
        Wait wait;
        bool throws;
        int result;                    // of finish
        std::vector<std::string> said; // what the host heard, in order
        bool ran;
        // Compared only for a task that ran; one not started before finish runs on the caller's
        // thread.
        bool onHelper;
    };
    // What the task says is heard when it is waited for, after what the
    // caller said meanwhile; a task given up says nothing.
    const Case cases[] = {
        {"started, waited for",
         true,
         Wait::Finish,
         false,
         7,
         {"TS_KERNEL_INFO after", "TS_KERNEL_INFO task"},
         true,
         true},
        {"not started: runs when waited for",
         false,
         Wait::Finish,
         false,
         7,
         {"TS_KERNEL_INFO after", "TS_KERNEL_INFO task"},
         true,
         false},
        {"started, given up", true, Wait::Abandon, false, 0, {"TS_KERNEL_INFO after"}, true, true},
        {"not started, given up", false, Wait::Abandon, false, 0, {"TS_KERNEL_INFO after"}, false, false},
        {"throws",
         true,
         Wait::Finish,
         true,
         -1,
         {"TS_KERNEL_INFO after", "TS_KERNEL_ERR  no memory for the table\n"},
         true,
         true},
    };
    for (const Case& c : cases) {
        Recorder r;
        FeedbackContext ctx{2, onProgress, onLine, onCaption, nullptr, nullptr, &r};
        TESSALINFEEDBACK_Init(&ctx);
        bool ran = false;
        std::thread::id ranOn;
        {
            // Captures by reference, so the task must be gone before ran and ranOn are read; the
            // inner block sees to that, also for a helper that was given up after its start.
            dotsim::HelperTask task([&] {
                ran = true;
                ranOn = std::this_thread::get_id();
                // An exception does not leave the task: finish gives -1 and the exception's text
                // is heard as an error line.
                if (c.throws)
                    throw std::runtime_error("no memory for the table");
                dotsim::logf(FEEDBACK_INFO, 0, "task");
                return 7;
            });
            if (c.start)
                task.start();
            dotsim::logf(FEEDBACK_INFO, 0, "after");
            if (c.wait == Wait::Finish) {
                EXPECT_EQ(task.finish(), c.result) << c.name;
                // The result is kept: the task does not run again, since its line would then
                // appear twice in r.all.
                EXPECT_EQ(task.finish(), c.result) << c.name << ": a second wait";
            } else {
                task.abandon();
            }
        }
        EXPECT_EQ(ran, c.ran) << c.name;
        if (c.ran)
            EXPECT_EQ(ranOn != std::this_thread::get_id(), c.onHelper) << c.name;
        EXPECT_EQ(r.all, c.said) << c.name;
        for (const std::thread::id& id : r.threads)
            EXPECT_EQ(id, std::this_thread::get_id()) << c.name;
    }
}
