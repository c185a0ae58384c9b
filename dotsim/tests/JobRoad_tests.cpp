// Proofs end to end through the plug-in libdotsim.so: tickets with 8-bit
// TIFF separations made by the test, rendered into TIFF files and read back.
#include "JobRoadFixtures.h"

#include "dotsim/JobRun.h"
#include "dotsim/OutputJob.h"
#include "dotsim/ScreenDownload.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/tessalinticket/TessalinTicket.h"
#include "Peers/FtpPeer/FtpPeer.h"

#include "ttessalinconfig/TTessalinConfig.h"

#include <lcms2.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using jobroad::Image;
using jobroad::kInks;
using outputtest::ScratchFolder;

std::string besideTheTests(const char* file)
{
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, size_t(n)) : std::string();
    return dir.substr(0, dir.rfind('/') + 1) + file;
}

// The plug-in as the host loads it; it stays loaded for the process, as
// in the host, so that what its static objects hold is not taken for a leak.
class Plugin
{
public:
    Plugin() : handle_(dlopen(besideTheTests("libdotsim.so").c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
    {
        if (!handle_)
            return;
        dotSim_ = reinterpret_cast<Entry>(dlsym(handle_, "DotSim"));
        dotSimMerge_ = reinterpret_cast<Entry>(dlsym(handle_, "DotSimMerge"));
        lastError_ = reinterpret_cast<char* (*)()>(dlsym(handle_, "Get_Tessalin_Last_Error"));
    }
    ~Plugin()
    {
        if (handle_)
            dlclose(handle_);
    }
    bool ready() const { return dotSim_ && dotSimMerge_ && lastError_; }
    int proof(const std::string& ticket)
    {
        begin();
        return dotSim_(const_cast<char*>(ticket.c_str()), &context_);
    }
    int merge(const std::string& ticket)
    {
        begin();
        return dotSimMerge_(const_cast<char*>(ticket.c_str()), &context_);
    }
    // The last render's lines, captions and progress values in the order
    // the host got them, and how many of them came on another thread than
    // the one that called the entry.
    const std::vector<std::string>& feedback() const { return feedback_; }
    int offThread() const { return offThread_; }
    std::string lastError() const { return lastError_(); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool saw(const std::string& part) const
    {
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string transcript() const
    {
        std::string all;
        for (const std::string& l : lines_)
            all += l;
        return all;
    }

private:
    using Entry = int (*)(char*, void*);
    void begin()
    {
        feedback_.clear();
        offThread_ = 0;
        caller_ = std::this_thread::get_id();
    }
    void heard(std::string what)
    {
        feedback_.push_back(std::move(what));
        offThread_ += std::this_thread::get_id() != caller_ ? 1 : 0;
    }
    static void onLine(void* self, const char* line)
    {
        static_cast<Plugin*>(self)->lines_.emplace_back(line);
        static_cast<Plugin*>(self)->heard(line);
    }
    static int onProgress(void* self, int percent)
    {
        static_cast<Plugin*>(self)->heard("progress " + std::to_string(percent));
        return 1;
    }
    static void onCaption(void* self, const char* caption)
    {
        static_cast<Plugin*>(self)->heard(std::string("caption ") + caption);
    }
    void* handle_;
    Entry dotSim_ = nullptr, dotSimMerge_ = nullptr;
    char* (*lastError_)() = nullptr;
    FeedbackContext context_{2, &Plugin::onProgress, &Plugin::onLine, &Plugin::onCaption, nullptr, nullptr, this};
    std::vector<std::string> lines_;
    std::vector<std::string> feedback_;
    std::thread::id caller_;
    int offThread_ = 0;
};

using Ticket = std::unique_ptr<TessalinTicket, void (*)(TessalinTicket*)>;

Ticket ticketOf(const char* config, const char* output, const std::vector<std::string>& files)
{
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    EXPECT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), config, output), 0);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, files[i].c_str(), "Process", kInks[i]), 0);
    return t;
}

int gradient(int x, int y, int ink) { return (x * 7 + y * 3 + ink * 50) % 256; }

class JobRoad : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(plugin.ready()) << dlerror(); }
    std::string save(const Ticket& t, const char* name)
    {
        const std::string path = folder.input(name).string();
        EXPECT_EQ(TESSALINTICKET_Write_Ticket(t.get(), path.c_str()), 0);
        return path;
    }
    // The rendered proof, checked to be a finished file with nothing left
    // in the cold folder.
    Image proofFile(const std::string& name)
    {
        Image image;
        const fs::path file = folder.out() / name;
        EXPECT_TRUE(fs::exists(file)) << file << "\n" << plugin.transcript();
        EXPECT_TRUE(jobroad::readImage(file.string(), image)) << file;
        if (fs::exists(folder.out() / "cold")) {
            EXPECT_TRUE(fs::is_empty(folder.out() / "cold"));
        }
        return image;
    }

    ScratchFolder scratch;
    jobroad::ProofingFolder folder{scratch};
    Plugin plugin;
};

} // namespace

TEST_F(JobRoad, UnconvertedSeparationsArriveUnchanged)
{
    const auto files = folder.separations("grad", 150, 140, gradient);
    const Ticket t = ticketOf("Unscreened", "proof", files);
    ASSERT_EQ(plugin.proof(save(t, "proof.tct")), 0) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Linear Optimization is active"));
    EXPECT_TRUE(plugin.saw("TS_KERNEL_FEEDBACK") && plugin.saw("proof.tif")) << plugin.transcript();
    const Image image = proofFile("proof.tif");
    ASSERT_EQ(image.width, 150);
    ASSERT_EQ(image.height, 140);
    ASSERT_EQ(image.samples, 4);
    ASSERT_EQ(image.bits, 8);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(image.sample(x, y, s), gradient(x, y, s)) << x << "," << y << "/" << s;
}

TEST_F(JobRoad, ProfileConversionMatchesLittleCms)
{
    // The ticket asks for a conversion the inks alone would skip.
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", "0");
    const auto files = folder.separations("conv", 64, 40, gradient);
    const Ticket t = ticketOf("Unscreened", "converted", files);
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
    ASSERT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "perceptual", 0), 0);
    ASSERT_EQ(plugin.proof(save(t, "converted.tct")), 0) << plugin.transcript();
    EXPECT_FALSE(plugin.saw("Linear Optimization is active"));
    const Image image = proofFile("converted.tif");
    ASSERT_EQ(image.samples, 4);

    TProc* proc = TCMS_ProcDBNew("crom_offs");
    cmsHTRANSFORM lcms = cmsCreateTransform(TCMS_ProcGetProfile(proc), TYPE_CMYK_8, TCMS_ProcGetProfile(proc),
                                            TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(lcms, nullptr);
    int changed = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            unsigned char in[4], ref[4];
            for (int s = 0; s < 4; ++s)
                in[s] = (unsigned char)gradient(x, y, s);
            cmsDoTransform(lcms, in, ref, 1);
            for (int s = 0; s < 4; ++s) {
                ASSERT_NEAR(image.sample(x, y, s), ref[s], 1) << x << "," << y << "/" << s;
                changed += image.sample(x, y, s) != in[s];
            }
        }
    EXPECT_GT(changed, 0); // a real conversion, not a copy
    cmsDeleteTransform(lcms);
    TCMS_ProcKill(proc);
}

TEST_F(JobRoad, ScreenedFlatPatchesKeepTheirCoverage)
{
    const int levels[4] = {32, 96, 160, 224};
    const auto files = folder.separations("flat", 128, 128, [&](int, int, int ink) { return levels[ink]; });
    const Ticket t = ticketOf("Screened", "screened", files);
    ASSERT_EQ(plugin.proof(save(t, "screened.tct")), 0) << plugin.transcript();
    const Image image = proofFile("screened.tif");
    ASSERT_EQ(image.bits, 1);
    ASSERT_EQ(image.samples, 4);
    ASSERT_EQ(image.width, 128);
    for (int s = 0; s < 4; ++s) {
        long on = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                on += image.sample(x, y, s);
        EXPECT_NEAR(double(on) / (128.0 * 128.0), levels[s] / 255.0, 0.03) << kInks[s];
    }
}

// The proof declares the configuration's resolution on both axes, and its
// pixels make the separations' own size: separations of 2 x 1.5 inches at
// 200 x 100 ppi are 600 x 450 pixels at 300 x 300 ppi, screened or not, on
// one thread or several.
TEST_F(JobRoad, ProofDeclaresItsResolutionOnBothAxesAndKeepsTheSeparationsSize)
{
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder.input(std::string("shape_") + kInks[i] + ".tif").string());
        jobroad::writeSeparation(
            files.back(), 400, 150, [&](int x, int y) { return (x + 2 * y + 40 * i) % 256; }, 200, 100);
    }
    for (const char* config : {"Screened", "Unscreened"})
        for (const char* threads : {"1", "3"}) {
            deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
            const std::string name = std::string("shape_") + config + "_t" + threads;
            const Ticket t = ticketOf(config, name.c_str(), files);
            ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
            TIFF* tif = TIFFOpen((folder.out() / (name + ".tif")).c_str(), "r");
            ASSERT_NE(tif, nullptr) << name;
            uint32_t width = 0, height = 0;
            float xres = 0, yres = 0;
            uint16_t unit = 0;
            EXPECT_EQ(TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width), 1);
            EXPECT_EQ(TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height), 1);
            EXPECT_EQ(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres), 1) << name;
            EXPECT_EQ(TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres), 1) << name;
            EXPECT_EQ(TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit), 1) << name;
            TIFFClose(tif);
            EXPECT_EQ(unit, RESUNIT_INCH) << name;
            EXPECT_FLOAT_EQ(xres, 300.0f) << name;
            EXPECT_FLOAT_EQ(yres, 300.0f) << name;
            EXPECT_EQ(width, 600u) << name;
            EXPECT_EQ(height, 450u) << name;
            EXPECT_NEAR(width / xres, 2.0, 1e-6) << name;
            EXPECT_NEAR(height / yres, 1.5, 1e-6) << name;
        }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

// Separations of other resolutions across and down are screened across
// their whole width: ink on the left half of the separations is the left
// half of the proof.
TEST_F(JobRoad, ScreenedSeparationsOfUnequalResolutionsKeepTheirWidth)
{
    struct Case
    {
        float dpiX, dpiY;
    } cases[] = {{200, 100}, {600, 300}, {150, 300}};
    for (const Case& c : cases) {
        const int width = int(c.dpiX * 2), height = int(c.dpiY);
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            files.push_back(
                folder.input(std::string("half_") + kInks[i] + std::to_string(int(c.dpiX)) + ".tif").string());
            jobroad::writeSeparation(
                files.back(), width, height, [&](int x, int) { return x < width / 2 ? 255 : 0; }, c.dpiX, c.dpiY);
        }
        const std::string name = "half_" + std::to_string(int(c.dpiX)) + "x" + std::to_string(int(c.dpiY));
        const Ticket t = ticketOf("Screened", name.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.width, 600) << name;
        ASSERT_EQ(image.height, 300) << name;
        for (int s = 0; s < 4; ++s) {
            long left = 0, right = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    (x < 300 ? left : right) += image.sample(x, y, s);
            EXPECT_NEAR(double(left) / (300.0 * 300.0), 1.0, 0.02) << name << " " << kInks[s];
            EXPECT_NEAR(double(right) / (300.0 * 300.0), 0.0, 0.02) << name << " " << kInks[s];
        }
    }
}

TEST_F(JobRoad, SeparatedOutputWritesOneFilePerInk)
{
    const auto files = folder.separations("sep", 40, 20, gradient);
    const Ticket t = ticketOf("Unscreened", "job", files);
    TESSALINTICKET_Set_Separated_Output(t.get(), 1);
    ASSERT_EQ(plugin.proof(save(t, "job.tct")), 0) << plugin.transcript();
    const char* shortNames[4] = {"C", "M", "Y", "K"};
    for (int s = 0; s < 4; ++s) {
        // A process colour keeps its place among the four process inks; a
        // black-only job is one channel.
        const Image image = proofFile(std::string("job_") + shortNames[s] + ".tif");
        const int channel = s == 3 ? 0 : s;
        ASSERT_EQ(image.samples, s == 3 ? 1 : 4) << shortNames[s];
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < image.samples; ++c)
                    ASSERT_EQ(image.sample(x, y, c), c == channel ? gradient(x, y, s) : 0)
                        << shortNames[s] << " " << x << "," << y << "/" << c;
    }
    EXPECT_FALSE(fs::exists(folder.out() / "job.tif"));
}

TEST_F(JobRoad, CheckedDictionariesPassTheShippedDescriptionAndStopAtOneTheyDoNotFit)
{
    const auto files = folder.separations("dict", 40, 20, gradient);
    const Ticket t = ticketOf("Unscreened", "checked", files);
    const std::string ticket = save(t, "checked.tct");
    deflognam("qrn_DictContainerCheck", "1");
    // The renderer's folder holds dat/qrnoutapi.xml.
    const std::string bin = besideTheTests("");
    deflognam("zq_prog_ravelo", bin.substr(0, bin.size() - 1).c_str());
    EXPECT_EQ(plugin.proof(ticket), 0) << plugin.transcript();
    EXPECT_TRUE(fs::exists(folder.out() / "checked.tif"));
    fs::remove(folder.out() / "checked.tif");

    // The named description wins over the shipped one; in it the separations
    // carry a key the renderer does not give.
    const std::string named = folder.input("api.xml").string();
    std::ofstream(named) << "<qrnoutapi>"
                            "<dictionary name=\"jobinfo\"><key name=\"name\" type=\"list\" items=\"text\"/>"
                            "<key name=\"ppi\" type=\"real\"/><key name=\"bps\" type=\"integer\"/></dictionary>"
                            "<dictionary name=\"pageinfo\"><key name=\"height\" type=\"integer\"/>"
                            "<key name=\"width\" type=\"integer\"/><key name=\"ncopies\" type=\"integer\"/>"
                            "</dictionary>"
                            "<dictionary name=\"sepinfo\"><key name=\"separations\" type=\"list\" "
                            "items=\"dictionary\" of=\"separation\"/></dictionary>"
                            "<dictionary name=\"separation\"><key name=\"colorinfo\" type=\"list\" "
                            "items=\"dictionary\" of=\"colorinfo\"/><key name=\"screen\" type=\"text\"/>"
                            "</dictionary>"
                            "<dictionary name=\"colorinfo\"><key name=\"groupname\" type=\"text\"/>"
                            "<key name=\"inkname\" type=\"text\"/></dictionary>"
                            "<dictionary name=\"jobsettings\"/>"
                            "</qrnoutapi>";
    deflognam("qrn_DictContainerXml", named.c_str());
    EXPECT_EQ(plugin.proof(ticket), -1);
    EXPECT_TRUE(plugin.saw("Dictionary \"sepinfo\" does not fit its description in " + named
                           + ": no key separations[0].screen"))
        << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Error in Output module while initializing device/file (qrnout startseparations : 17)"));
    EXPECT_FALSE(fs::exists(folder.out() / "checked.tif"));

    // A description that cannot be read ends the render before the module opens.
    const auto opened = [&] {
        return std::count_if(plugin.lines().begin(), plugin.lines().end(), [](const std::string& l) {
            return l.find("qrnout_open succesfull") != std::string::npos;
        });
    };
    const auto openedBefore = opened();
    deflognam("qrn_DictContainerXml", folder.input("missing.xml").c_str());
    EXPECT_EQ(plugin.proof(ticket), -1);
    EXPECT_TRUE(plugin.saw("Cannot read the dictionary description " + folder.input("missing.xml").string()));
    EXPECT_EQ(opened(), openedBefore);
    for (const char* n : {"qrn_DictContainerCheck", "qrn_DictContainerXml", "zq_prog_ravelo"})
        deflognam(n, nullptr);
}

// The render of this process, whose colour library a test can make fail
// (the plug-in holds a library of its own).
TEST_F(JobRoad, AFaultWhileTheSeparationsAreNamedStopsTheRenderOnlyWhenItSaysWhy)
{
    const auto files = folder.separations("fault", 40, 20, gradient);
    const Ticket t = ticketOf("Unscreened", "fault", files);
    // The screens of the four colours look their names up first; the fifth
    // look-up is the first of the separations dictionary.
    const int separationsCall = 5;
    {
        // A fault with a text: the text, and the render ends.
        outputtest::LineRecorder lines;
        TCMS_ThrowCall("TIDB_Shrt2Cn", separationsCall, "ink name table damaged");
        EXPECT_EQ(dotsim::renderComposite(t.get(), nullptr, nullptr), -1);
        TCMS_ThrowCall("TIDB_Shrt2Cn", 0);
        EXPECT_TRUE(lines.saw("TS_KERNEL_ERR  ink name table damaged"));
        EXPECT_FALSE(lines.saw("Tessalin internal error"));
        EXPECT_FALSE(lines.saw("Processing block"));
        EXPECT_FALSE(fs::exists(folder.out() / "fault.tif"));
    }
    // A fault without one: "Tessalin internal error", and the page goes on
    // to its lines, which this module refuses without separations.
    outputtest::LineRecorder lines;
    TCMS_ThrowCall("TIDB_Shrt2Cn", separationsCall);
    const int rc = dotsim::renderComposite(t.get(), nullptr, nullptr);
    TCMS_ThrowCall("TIDB_Shrt2Cn", 0);
    std::string transcript;
    for (const std::string& l : lines.lines())
        transcript += l;
    const auto internal =
        std::find(lines.lines().begin(), lines.lines().end(), "TS_KERNEL_ERR  Tessalin internal error");
    ASSERT_NE(internal, lines.lines().end()) << transcript;
    ASSERT_NE(internal + 1, lines.lines().end()) << transcript;
    EXPECT_EQ(internal[1], "TS_KERNEL_ERR  Error in Output module while preparing buffers for data (qrnout newscan, "
                           "line 0)\n")
        << transcript;
    EXPECT_EQ(rc, -1);
}

TEST_F(JobRoad, SeparationsOfNumberedPagesAreNamedOnceWithTheirPages)
{
    // A one-page ticket of the third page, and a ticket of two pages.
    const auto files = folder.separations("num", 40, 20, gradient);
    const Ticket one = ticketOf("Unscreened", "third", {files[0], files[3]});
    TESSALINTICKET_Set_Page_Sequence_Number(one.get(), 0, 2);
    TESSALINTICKET_Set_Separated_Output(one.get(), 1);
    ASSERT_EQ(plugin.proof(save(one, "third.tct")), 0) << plugin.transcript();
    const Ticket two = ticketOf("Unscreened", "both", {files[0]});
    EXPECT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(two.get(), 1, files[0].c_str(), "Process", "Cyan"), 0);
    TESSALINTICKET_Set_Page_Sequence_Number(two.get(), 1, 1);
    TESSALINTICKET_Set_Separated_Output(two.get(), 1);
    ASSERT_EQ(plugin.proof(save(two, "both.tct")), 0) << plugin.transcript();
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.out()))
        if (e.is_regular_file())
            names.insert(e.path().filename().string());
    // The two pages of a split-page output: the second takes the next free name.
    EXPECT_EQ(names,
              (std::set<std::string>{"third_3_C.tif", "third_3_M.tif", "both_1-2_C.tif", "both_1-2_C_c001.tif"}));
}

TEST_F(JobRoad, AnOutputFileTheModuleBeganIsRemovedWhenTheRenderFailsAndKeptWhenItEnds)
{
    // The RTL configuration's module is the journal module, which begins
    // its file when the job starts and leaves it however the job ends.
    outputtest::Journal journal("libQrnoutHP.so");
    ASSERT_TRUE(journal.ready());
    const auto writeOutput = reinterpret_cast<void (*)(int)>(
        dlsym(dlopen(besideTheTests("libQrnoutHP.so").c_str(), RTLD_NOW | RTLD_NOLOAD), "JournalModule_writeOutput"));
    ASSERT_NE(writeOutput, nullptr);
    writeOutput(1);
    const auto files = folder.separations("rtl", 16, 4, gradient);
    const Ticket t = ticketOf("Rtl", "rtl", files);
    const auto outputs = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(folder.out()))
            if (e.is_regular_file())
                names.insert(fs::relative(e.path(), folder.out()).string());
        return names;
    };
    {
        outputtest::LineRecorder lines;
        journal.reset("putscan");
        EXPECT_EQ(dotsim::renderComposite(t.get(), nullptr, nullptr), -1);
        EXPECT_TRUE(lines.saw("qrnout putscan")) << lines.lines().size();
        EXPECT_EQ(outputs(), std::set<std::string>{});
    }
    outputtest::LineRecorder lines;
    journal.reset();
    EXPECT_EQ(dotsim::renderComposite(t.get(), nullptr, nullptr), 0);
    EXPECT_EQ(outputs(), std::set<std::string>{"rtl.rtl"});
    writeOutput(0);
}

TEST_F(JobRoad, AnImageWiderThanThePaperIsClippedToItInBlocksThatHoldTheWholeImage)
{
    // 2600 pixels on paper of 210 mm at 300 dpi (2480 pixels).
    const auto files = folder.separations("wide", 2600, 3, gradient);
    for (const char* threads : {"1", "3"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string name = std::string("wide") + threads;
        const Ticket t = ticketOf("Unscreened", name.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        EXPECT_TRUE(plugin.saw("Job width is bigger than paper width by 11 mm, hence job is clipped"));
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.width, 2480) << threads;
        ASSERT_EQ(image.height, 3) << threads;
        for (int y = 0; y < image.height; ++y)
            for (int x : {0, 1000, 2479})
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(image.sample(x, y, s), gradient(x, y, s)) << threads << " " << x << "," << y;
    }
    // Screened, the lines are screened over the whole image before they are cut.
    deflognam("ZQ_TESSALIN_RENDER_THREADS", "1");
    const Ticket t = ticketOf("Screened", "widescreened", files);
    ASSERT_EQ(plugin.proof(save(t, "widescreened.tct")), 0) << plugin.transcript();
    const Image image = proofFile("widescreened.tif");
    EXPECT_EQ(image.width, 2480);
    EXPECT_EQ(image.bits, 1);
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

TEST_F(JobRoad, MergeTicketPlacesItsJobsAtTheirSheetPositions)
{
    const auto first = folder.separations("m1", 30, 20, gradient);
    const auto second =
        folder.separations("m2", 25, 30, [](int x, int y, int ink) { return 255 - gradient(x, y, ink); });
    std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                               TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Unscreened", "sheet"), 0);
    TESSALINTICKET_Set_Sheet_Size(merge.get(), 80, 60);
    const struct
    {
        const std::vector<std::string>* files;
        int x, y;
    } jobs[] = {{&first, 5, 3}, {&second, 45, 25}};
    for (const auto& j : jobs) {
        const Ticket t = ticketOf("Unscreened", "part", *j.files);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), j.x, j.y), 0);
    }
    const std::string path = folder.input("sheet.mct").string();
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
    ASSERT_EQ(plugin.merge(path), 0) << plugin.transcript();
    const Image image = proofFile("sheet.tif");
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);

    // Each job is its separations through the device's default profile.
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    cmsHTRANSFORM lcms = cmsCreateTransform(TCMS_ProcGetProfile(proc), TYPE_CMYK_8, TCMS_ProcGetProfile(proc),
                                            TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(lcms, nullptr);
    auto expected = [&](int x, int y, int s) {
        const bool inFirst = x >= 5 && x < 35 && y >= 3 && y < 23;
        const bool inSecond = x >= 45 && x < 70 && y >= 25 && y < 55;
        if (!inFirst && !inSecond)
            return 0;
        unsigned char in[4], ref[4];
        for (int i = 0; i < 4; ++i)
            in[i] = (unsigned char)(inFirst ? gradient(x - 5, y - 3, i) : 255 - gradient(x - 45, y - 25, i));
        cmsDoTransform(lcms, in, ref, 1);
        return int(ref[s]);
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int s = 0; s < 4; ++s)
                ASSERT_NEAR(image.sample(x, y, s), expected(x, y, s), 1) << x << "," << y << "/" << s;
    cmsDeleteTransform(lcms);
    TCMS_ProcKill(proc);
}

// A configuration added to the test's configuration file: a copy of
// "Unscreened" under another name with some of its lines replaced and more
// lines added.
void addConfiguration(const fs::path& cfg, const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& replaced, const std::string& added)
{
    std::string text;
    {
        std::ifstream in(cfg);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string key = "Number of configs = ";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at);
    const int count = std::atoi(text.substr(at + key.size(), end - at - key.size()).c_str());
    text.replace(at, end - at, key + std::to_string(count + 1));
    const size_t unscreened = text.find("[Unscreened]");
    const size_t next = text.find("\n[", unscreened + 1);
    std::string section = text.substr(unscreened, next - unscreened + 1);
    section.replace(0, std::strlen("[Unscreened]\nConfigName = Unscreened"), "[" + name + "]\nConfigName = " + name);
    for (const auto& [from, to] : replaced) {
        const size_t f = section.find(from);
        ASSERT_NE(f, std::string::npos) << from;
        section.replace(f, from.size(), to);
    }
    std::ofstream(cfg, std::ios::trunc) << text << section << added;
}

// The sheet places its jobs: a job whose ticket asks to be fitted to the
// paper keeps its size on the sheet (fitted to the whole paper, each job
// would cover the others), and a configuration that centres the page moves
// no job from its place.
TEST_F(JobRoad, MergedJobsKeepTheirSizeAndPlaceWhateverTheFittingAndCentring)
{
    addConfiguration(scratch.path() / "config" / "VEXAConfig.cfg", "Fitted",
                     {{"Paper Feed = Sheet Fed", "Paper Feed = Roll Fed"},
                      {"Paper Selection Mode = Paper Standard Size", "Paper Selection Mode = Paper Custom Size"},
                      {"Device Width = 210", "Device Width = 50"},
                      {"Device Height = 297", "Device Height = 40"}},
                     "Centre Page = 1\n");
    // The same job alone is fitted to the paper: the set-up does fit.
    {
        const auto files = folder.separations("alone", 30, 20, gradient);
        Ticket t = ticketOf("Fitted", "alone", files);
        TESSALINTICKET_Set_ScaleToFitOption(t.get(), 1);
        ASSERT_EQ(plugin.proof(save(t, "alone.tct")), 0) << plugin.transcript();
        EXPECT_GT(proofFile("alone.tif").width, 300);
    }
    const auto first = folder.separations("f1", 30, 20, gradient);
    const auto second =
        folder.separations("f2", 25, 30, [](int x, int y, int ink) { return 255 - gradient(x, y, ink); });
    std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                               TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Fitted", "fitsheet"), 0);
    TESSALINTICKET_Set_Sheet_Size(merge.get(), 80, 60);
    const struct
    {
        const std::vector<std::string>* files;
        int x, y;
    } jobs[] = {{&first, 5, 3}, {&second, 45, 25}};
    for (const auto& j : jobs) {
        Ticket t = ticketOf("Fitted", "part", *j.files);
        TESSALINTICKET_Set_ScaleToFitOption(t.get(), 1);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), j.x, j.y), 0);
    }
    const std::string path = folder.input("fitsheet.mct").string();
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
    ASSERT_EQ(plugin.merge(path), 0) << plugin.transcript();
    const Image image = proofFile("fitsheet.tif");
    ASSERT_EQ(image.width, 80);
    ASSERT_EQ(image.height, 60);
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    cmsHTRANSFORM lcms = cmsCreateTransform(TCMS_ProcGetProfile(proc), TYPE_CMYK_8, TCMS_ProcGetProfile(proc),
                                            TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(lcms, nullptr);
    auto expected = [&](int x, int y, int s) {
        const bool inFirst = x >= 5 && x < 35 && y >= 3 && y < 23;
        const bool inSecond = x >= 45 && x < 70 && y >= 25 && y < 55;
        if (!inFirst && !inSecond)
            return 0;
        unsigned char in[4], ref[4];
        for (int i = 0; i < 4; ++i)
            in[i] = (unsigned char)(inFirst ? gradient(x - 5, y - 3, i) : 255 - gradient(x - 45, y - 25, i));
        cmsDoTransform(lcms, in, ref, 1);
        return int(ref[s]);
    };
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int s = 0; s < 4; ++s)
                wrong += std::abs(image.sample(x, y, s) - expected(x, y, s)) > 1;
    EXPECT_EQ(wrong, 0);
    cmsDeleteTransform(lcms);
    TCMS_ProcKill(proc);
}

TEST_F(JobRoad, UnreadableTicketFailsNamingItsPath)
{
    const std::string missing = folder.input("missing.tct").string();
    EXPECT_EQ(plugin.proof(missing), -1);
    EXPECT_TRUE(plugin.saw("TS_KERNEL_ERR  Error while reading ticket from file " + missing)) << plugin.transcript();
}

TEST_F(JobRoad, KeepTicketSwitchWritesTheTicketUnderItsSanitisedName)
{
    const auto files = folder.separations("keep", 20, 10, gradient);
    struct Case
    {
        const char* value;
        bool written, proof;
    };
    const Case cases[] = {{"1", true, true}, {"2", true, false}, {"0", false, true}, {"-1", false, true}};
    for (const Case& c : cases) {
        fs::remove_all(folder.tmp());
        fs::create_directories(folder.tmp());
        fs::remove_all(folder.out());
        fs::create_directories(folder.out());
        ::setenv("ZQ_TESSALIN_KEEP_TICKET", c.value, 1);
        const Ticket t = ticketOf("Unscreened", "a/b:c", files);
        ASSERT_EQ(plugin.proof(save(t, "keep.tct")), 0) << c.value << plugin.transcript();
        EXPECT_EQ(fs::exists(folder.tmp() / "a_b_c.tct"), c.written) << c.value;
        EXPECT_EQ(fs::exists(folder.out() / "a_b_c.tif"), c.proof) << c.value << plugin.transcript();
    }
    EXPECT_TRUE(plugin.saw("Only ticket is generated, no proof."));
}

TEST_F(JobRoad, InputWithoutPhysicalSizeFailsTheProof)
{
    const std::string file = folder.input("nounit.tif").string();
    jobroad::writeSeparation(
        file, 20, 10, [](int, int) { return 1; }, 300, 300, RESUNIT_NONE);
    const Ticket t = ticketOf("Unscreened", "nounit", {file});
    EXPECT_EQ(plugin.proof(save(t, "nounit.tct")), -1);
    EXPECT_TRUE(plugin.saw("has no physical size (unit 0)")) << plugin.transcript();
    EXPECT_FALSE(fs::exists(folder.out() / "nounit.tif"));
    EXPECT_TRUE(!fs::exists(folder.out() / "cold") || fs::is_empty(folder.out() / "cold"));
}

TEST(Plugin, ExportsOnlyItsCInterface)
{
    const std::string command = "nm -D --defined-only '" + besideTheTests("libdotsim.so") + "'";
    FILE* nm = ::popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> exported;
    char line[1024];
    while (std::fgets(line, sizeof line, nm)) {
        char address[64], kind[8], name[900];
        if (std::sscanf(line, "%63s %7s %899s", address, kind, name) == 3)
            exported.insert(name);
    }
    ASSERT_EQ(::pclose(nm), 0);
    const std::set<std::string> expected = {"DotSim",
                                            "DotSimMerge",
                                            "DotSimTicketObj",
                                            "DotSimTicketObjMerge",
                                            "Get_Tessalin_Last_Error",
                                            "TESSALINFEEDBACK_CancelClicked",
                                            "TESSALINFEEDBACK_Get_Error_Message",
                                            "TESSALINFEEDBACK_Init",
                                            "TESSALINFEEDBACK_Logging",
                                            "TESSALINFEEDBACK_Set_Error_Message",
                                            "TESSALINFEEDBACK_Set_ProgressCaption",
                                            "TESSALINFEEDBACK_Update_ProgressValue",
                                            "__ZQ_INITIALIZATION_FUNCTION_DOTSIM__"};
    EXPECT_EQ(exported, expected);
}

TEST_F(JobRoad, PrinterOutputIsSpooledToThePrintersQueue)
{
    std::ofstream(scratch.file("printers.ini")) << "[Proofer 1]\nshare = PROOF1\nserver = \\\\printhost\n";
    ::setenv("ZQ_PRINTER_REGISTRY", scratch.file("printers.ini").c_str(), 1);
    ::setenv("ZQ_PRINTER_SPOOL", scratch.file("spool").c_str(), 1);
    // The driver settings a printer configuration keeps.
    ASSERT_EQ(TTESSALIN_Config_Init_Flavour(0), 0);
    const std::vector<unsigned char> devmode(156, 0);
    ASSERT_EQ(TTESSALIN_Config_Set_Driver_Settings("Printer", int(devmode.size()), devmode.data()), 0);
    ASSERT_EQ(TTESSALIN_Config_Set_Changed_Flag(1), 0);
    ASSERT_EQ(TTESSALIN_Config_End(), 0);
    const auto files = folder.separations("spool", 30, 20, gradient);
    const Ticket t = ticketOf("Printer", "printed", files);
    const int rc = plugin.proof(save(t, "printed.tct"));
    ::unsetenv("ZQ_PRINTER_SPOOL");
    ASSERT_EQ(rc, 0) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Qrnoutgdi: spooled to printer queue \\\\printhost\\PROOF1")) << plugin.transcript();
    // One file in the queue's folder: the page as the printer gets it.
    std::vector<fs::path> spooled;
    for (const auto& e : fs::recursive_directory_iterator(scratch.file("spool")))
        if (e.is_regular_file())
            spooled.push_back(e.path());
    ASSERT_EQ(spooled.size(), 1u);
    Image image;
    ASSERT_TRUE(jobroad::readImage(spooled[0].string(), image));
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.sample(3, 2, 1), gradient(3, 2, 1));
}

namespace {

// The inflated stream of the PDF's image object.
std::vector<unsigned char> pdfImageSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t image = pdf.find("/Subtype /Image");
    const size_t length = pdf.find("/Length ", image);
    const size_t start = pdf.find("stream\n", length);
    if (image == std::string::npos || length == std::string::npos || start == std::string::npos)
        return {};
    const unsigned long bytes = std::stoul(pdf.substr(length + 8));
    std::vector<unsigned char> out(1 << 20);
    uLongf size = out.size();
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(pdf.data() + start + 7), bytes) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

TEST_F(JobRoad, PdfOutputHoldsThePageImage)
{
    const auto files = folder.separations("pdf", 24, 16, gradient);
    const Ticket t = ticketOf("Pdf", "document", files);
    ASSERT_EQ(plugin.proof(save(t, "document.tct")), 0) << plugin.transcript();
    const fs::path pdf = folder.out() / "document.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << plugin.transcript();
    EXPECT_EQ(std::system(("qpdf --check '" + pdf.string() + "' > /dev/null").c_str()), 0);
    const std::vector<unsigned char> samples = pdfImageSamples(pdf.string());
    ASSERT_EQ(samples.size(), size_t(24 * 16 * 4));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(samples[size_t((y * 24 + x) * 4 + s)], gradient(x, y, s)) << x << "," << y << "/" << s;
}

TEST_F(JobRoad, PdfJobAskingForAPasswordIsRefused)
{
    const auto files = folder.separations("locked", 24, 16, gradient);
    const Ticket t = ticketOf("LockedPdf", "locked", files);
    EXPECT_EQ(plugin.proof(save(t, "locked.tct")), -1);
    EXPECT_TRUE(plugin.saw("asks for a PDF password, which this module cannot set: the job is refused"))
        << plugin.transcript();
    EXPECT_FALSE(fs::exists(folder.out() / "locked.pdf"));
}

TEST_F(JobRoad, PostScriptOutputHoldsThePageImage)
{
    const auto files = folder.separations("ps", 8, 2, gradient);
    const Ticket t = ticketOf("Ps", "printout", files);
    ASSERT_EQ(plugin.proof(save(t, "printout.tct")), 0) << plugin.transcript();
    std::ifstream in(folder.out() / "printout.ps");
    const std::string ps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u) << plugin.transcript();
    EXPECT_NE(ps.find("/DeviceCMYK setcolorspace"), std::string::npos);
    // The first row in hexadecimal, four samples a pixel.
    std::string hex;
    for (int x = 0; x < 8; ++x)
        for (int s = 0; s < 4; ++s) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", gradient(x, 0, s));
            hex += two;
        }
    const size_t data = ps.find("filter >>\nimage\n");
    ASSERT_NE(data, std::string::npos);
    std::string stream = ps.substr(data + 16);
    stream.erase(std::remove(stream.begin(), stream.end(), '\n'), stream.end());
    EXPECT_EQ(stream.substr(0, hex.size()), hex);
    EXPECT_NE(ps.find("%%Pages: 1\n%%EOF\n"), std::string::npos);
}

TEST_F(JobRoad, OneBitInputBecomesFullInkOrPaperOnContoneOutput)
{
    auto ink = [](int x, int y, int s) { return (x * 3 + y * 5 + s) % 7 < 3; };
    std::vector<std::string> files;
    for (int s = 0; s < 4; ++s) {
        files.push_back(folder.input(std::string("bits_") + kInks[s] + ".tif").string());
        jobroad::writeBitSeparation(files.back(), 37, 21, [&](int x, int y) { return ink(x, y, s) ? 1 : 0; });
    }
    // One bit in, eight bits out: every dot is full ink, every gap paper.
    const Ticket contone = ticketOf("Unscreened", "dots8", files);
    ASSERT_EQ(plugin.proof(save(contone, "dots8.tct")), 0) << plugin.transcript();
    const Image image = proofFile("dots8.tif");
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(image.sample(x, y, s), ink(x, y, s) ? 255 : 0) << x << "," << y << "/" << s;
}

TEST_F(JobRoad, OneBitInputReachesOneBitOutput)
{
    // Separations of one bit on the screened proofer: at the input's own
    // resolution every dot lands where it was; at twice the proofer's
    // resolution, half the pixels each way, full ink stays full ink and
    // paper stays paper.
    using Dots = std::function<bool(int, int)>;
    const Dots pattern = [](int x, int y) { return (x * 3 + y * 5) % 7 < 3; };
    const Dots solid = [](int, int) { return true; };
    const Dots paper = [](int, int) { return false; };
    const Dots stripes = [](int x, int) { return x % 4 == 1; };
    struct Case
    {
        const char* name;
        float dpi;
        int width, height;
        Dots inks[4];
        int outWidth, outHeight;
    };
    // clang-format off
    const Case cases[] = {
        {"dots1",  300, 37, 21, {pattern, solid, paper, stripes}, 37, 21},
        {"halved", 600, 64, 40, {solid, paper, solid, paper},     32, 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> files;
        for (int s = 0; s < 4; ++s) {
            files.push_back(folder.input(std::string(c.name) + "_" + kInks[s] + ".tif").string());
            jobroad::writeBitSeparation(
                files.back(), c.width, c.height, [&](int x, int y) { return c.inks[s](x, y) ? 1 : 0; }, c.dpi);
        }
        const Ticket t = ticketOf("Screened", c.name, files);
        ASSERT_EQ(plugin.proof(save(t, (std::string(c.name) + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(std::string(c.name) + ".tif");
        ASSERT_EQ(image.bits, 1) << c.name;
        ASSERT_EQ(image.samples, 4) << c.name;
        ASSERT_EQ(image.width, c.outWidth) << c.name;
        ASSERT_EQ(image.height, c.outHeight) << c.name;
        const int step = c.width / c.outWidth;
        for (int y = 0; y < c.outHeight; ++y)
            for (int x = 0; x < c.outWidth; ++x)
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(image.sample(x, y, s), c.inks[s](x * step, y * step) ? 1 : 0)
                        << c.name << " " << x << "," << y << "/" << s;
    }
}

TEST_F(JobRoad, OneBitPageWhoseLastBlockHoldsOneLineKeepsThatLine)
{
    // 126 lines: a full block of 125 and one line more, in ink to the end.
    std::vector<std::string> files;
    for (int s = 0; s < 4; ++s) {
        files.push_back(folder.input(std::string("tall_") + kInks[s] + ".tif").string());
        jobroad::writeBitSeparation(
            files.back(), 37, 126, [&](int, int) { return 1; }, 300);
    }
    for (const char* threads : {"1", "3"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string name = std::string("tall") + threads;
        const Ticket t = ticketOf("Screened", name.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.height, 126) << threads;
        for (int y : {124, 125})
            for (int x = 0; x < image.width; ++x)
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(image.sample(x, y, s), 1) << threads << " " << x << "," << y << "/" << s;
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

TEST_F(JobRoad, ContonePageEnlargedPastABlockKeepsTheRowsOfItsLastLine)
{
    // 63 lines at 150 dpi are 126 proof lines: the last input line, solid,
    // gives the proof's lines 124 and 125, the first of them in the first
    // block of 125 and the second in the next block.
    std::vector<std::string> files;
    for (int s = 0; s < 4; ++s) {
        files.push_back(folder.input(std::string("enlarged_") + kInks[s] + ".tif").string());
        jobroad::writeSeparation(
            files.back(), 20, 63, [&](int, int y) { return y == 62 ? 255 : 0; }, 150, 150);
    }
    for (const char* threads : {"1", "3"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string name = std::string("enlarged") + threads;
        const Ticket t = ticketOf("Screened", name.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.height, 126) << threads;
        ASSERT_EQ(image.width, 40) << threads;
        for (int y : {123, 124, 125})
            for (int s = 0; s < 4; ++s) {
                int inked = 0;
                for (int x = 0; x < image.width; ++x)
                    inked += image.sample(x, y, s);
                EXPECT_EQ(inked, y == 123 ? 0 : image.width) << threads << " line " << y << "/" << s;
            }
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

TEST_F(JobRoad, OneBitPageReducedAHundredTimesAveragesOnlyItsOwnPixelsAtTheRightEdge)
{
    // 30,000 dpi separations proved at 300: each proof pixel averages 100 x
    // 100 input pixels. A line of 150 pixels, all inked, gives two: the right
    // one's window holds its last 50 pixels and 50 beyond the line, which
    // are paper (255 x 50 / 100, cut: 127), as they are in a line of 200
    // pixels that is inked up to 150.
    for (const int width : {150, 200}) {
        std::vector<std::string> files;
        for (int s = 0; s < 4; ++s) {
            files.push_back(folder.input("reduced" + std::to_string(width) + "_" + kInks[s] + ".tif").string());
            jobroad::writeBitSeparation(
                files.back(), width, 200, [&](int x, int) { return x < 150 ? 1 : 0; }, 30000);
        }
        const std::string name = "reduced" + std::to_string(width);
        const Ticket t = ticketOf("Unscreened", name.c_str(), files);
        TESSALINTICKET_Set_Job_Options(t.get(), TESSALIN_ALGORITHM_ACCURATE, 100, 100, 0, 0);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.height, 2) << width;
        ASSERT_EQ(image.width, 2) << width;
        for (int y = 0; y < 2; ++y)
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(image.sample(1, y, s), 127) << width << " line " << y << "/" << s;
    }
}

TEST_F(JobRoad, OneBitBlackAloneIsPlacedAmongTheFourProcessInks)
{
    // One bit in and out, linear optimisation on, and the page's only
    // separation is the process black: the job case still puts the page into
    // cyan, magenta, yellow and black, the black one holding the dots.
    auto dots = [](int x, int y) { return (x * 3 + y * 5) % 7 < 3; };
    const std::string file = folder.input("black_only.tif").string();
    jobroad::writeBitSeparation(file, 37, 21, [&](int x, int y) { return dots(x, y) ? 1 : 0; });
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Screened", "blackonly"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, file.c_str(), "Process", "Black"), 0);
    ASSERT_EQ(plugin.proof(save(t, "blackonly.tct")), 0) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Linear Optimization is active")) << plugin.transcript();
    const Image image = proofFile("blackonly.tif");
    ASSERT_EQ(image.bits, 1);
    ASSERT_EQ(image.samples, 4);
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x)
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(image.sample(x, y, s), s == 3 && dots(x, y) ? 1 : 0) << x << "," << y << "/" << s;
}

namespace {

std::string sha256Hex(const std::vector<unsigned char>& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    std::string hex;
    for (unsigned char b : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// The whole file in one read: proofs run to megabytes, and a character at a
// time through unoptimised stream iterators takes seconds.
std::vector<unsigned char> fileBytes(const fs::path& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error)
        return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.gcount() != std::streamsize(bytes.size()))
        return {};
    return bytes;
}

} // namespace

TEST_F(JobRoad, ScreenedProofIsTheSameFileEveryTime)
{
    // A small screened proof of a gradient, its file pinned byte for byte:
    // a change in the screening, the line hand-over or the TIFF writer shows
    // here. Rendered twice in one process: the screening's generators go on
    // from job to job, and this page's screens take nothing from them.
    const auto files = folder.separations("golden", 40, 24, gradient);
    std::vector<unsigned char> first;
    for (const char* name : {"golden", "again"}) {
        const Ticket t = ticketOf("Screened", name, files);
        ASSERT_EQ(plugin.proof(save(t, (std::string(name) + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(std::string(name) + ".tif");
        ASSERT_EQ(image.bits, 1);
        ASSERT_EQ(image.samples, 4);
        ASSERT_EQ(image.width, 40);
        ASSERT_EQ(image.height, 24);
        const std::vector<unsigned char> bytes = fileBytes(folder.out() / (std::string(name) + ".tif"));
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first) << "a second render of the same ticket differs";
    }
    std::vector<unsigned char> pixels;
    const Image image = proofFile("golden.tif");
    for (const auto& line : image.lines)
        pixels.insert(pixels.end(), line.begin(), line.end());
    // Some of every ink and not all of it: a screened gradient.
    for (int s = 0; s < 4; ++s) {
        int on = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                on += image.sample(x, y, s);
        EXPECT_GT(on, 0) << kInks[s];
        EXPECT_LT(on, 40 * 24) << kInks[s];
    }
    EXPECT_EQ(sha256Hex(pixels), "094260c3fc7ddbaadbb00a219b4e5a2a37add4a37b31c9b9601944f4485f6986")
        << "the screened pixels changed";
    EXPECT_EQ(sha256Hex(first), "b2c6f69de01feb05cabf86b77192aaf8024e14aa73ab2cc6af132593af02c098")
        << "the screened proof's file changed";
}

TEST_F(JobRoad, SingleSeparationConfigurationWritesOneFilePerInk)
{
    const auto files = folder.separations("single", 30, 12, gradient);
    const Ticket t = ticketOf("Split", "single", files);
    ASSERT_EQ(plugin.proof(save(t, "single.tct")), 0) << plugin.transcript();
    EXPECT_FALSE(fs::exists(folder.out() / "single.tif"));
    for (int s = 0; s < 4; ++s) {
        const std::string name = std::string("single_") + kInks[s] + ".tif";
        // Each file is reported to the host.
        EXPECT_TRUE(plugin.saw("TS_KERNEL_FEEDBACK " + (folder.out() / name).string())) << plugin.transcript();
        const Image image = proofFile(name);
        ASSERT_EQ(image.samples, 1) << name;
        ASSERT_EQ(image.bits, 8) << name;
        ASSERT_EQ(image.width, 30);
        ASSERT_EQ(image.height, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(image.sample(x, y, 0), gradient(x, y, s)) << name << " " << x << "," << y;
    }
    // Another job of the same name keeps the first job's files and fails
    // without leaving any of its own.
    const auto other = folder.separations("other", 30, 12, [](int, int, int) { return 7; });
    const Ticket again = ticketOf("Split", "single", other);
    EXPECT_EQ(plugin.proof(save(again, "again.tct")), -1);
    EXPECT_TRUE(plugin.saw("single_Cyan.tif is there already; it is not replaced")) << plugin.transcript();
    const Image kept = proofFile("single_Cyan.tif");
    EXPECT_EQ(kept.sample(5, 3, 0), gradient(5, 3, 0));
    size_t tiffs = 0;
    for (const auto& e : fs::directory_iterator(folder.out()))
        tiffs += e.path().extension() == ".tif";
    EXPECT_EQ(tiffs, 4u);
}

TEST_F(JobRoad, MergedJobsTakeTheirIntermediateStageThroughTheDevicesColours)
{
    // On a merged sheet a "linear" or "preview" intermediate strategy goes
    // through the device's default profile (not the configuration's proofer
    // profile, here one of six inks), a grey-scale stage and a monochrome
    // configuration's missing stage through the "linear" strategy.
    struct Case
    {
        const char* config;
        int intermediate;
        const char* strategy;
        int conversions; // through the default profile
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {"Profiled",   TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY, "preview", 2,
         "Creating and loading color strategy for Intermediate Output process: crom_offs"},
        {"Unscreened", TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY, "linear",  2,
         "Creating and loading color strategy for Intermediate Output process: crom_offs"},
        {"Unscreened", TESSALIN_INTERMEDIATE_CMS_GREYSCALE,     "",        1,
         "Loading Intermediate color strategy linear"},
        {"Mono",       TESSALIN_INTERMEDIATE_CMS_NOCMS,         "",        1,
         "Loading Intermediate color strategy linear"},
        {"Unscreened", TESSALIN_INTERMEDIATE_CMS_NOCMS,         "",        1, nullptr},
    };
    // clang-format on
    const auto files = folder.separations("inter", 30, 20, gradient);
    TProc* proc = TCMS_ProcDBNew("crom_offs");
    cmsHTRANSFORM lcms = cmsCreateTransform(TCMS_ProcGetProfile(proc), TYPE_CMYK_8, TCMS_ProcGetProfile(proc),
                                            TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(lcms, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        const std::string sheet = "stage" + std::to_string(n++);
        std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                                   TESSALINTICKET_Delete_MergeTicket);
        ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), c.config, sheet.c_str()), 0);
        TESSALINTICKET_Set_Sheet_Size(merge.get(), 40, 30);
        const Ticket job = ticketOf(c.config, "part", files);
        TESSALINTICKET_Set_Intermediate_CMS_Mode(job.get(), c.intermediate);
        if (*c.strategy)
            ASSERT_EQ(TESSALINTICKET_Set_Intermediate_Color_Strategy(job.get(), c.strategy), 0);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), job.get(), 4, 3), 0);
        const std::string path = folder.input(sheet + ".mct").string();
        ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
        const size_t before = plugin.lines().size();
        ASSERT_EQ(plugin.merge(path), 0) << c.config << " " << c.intermediate << plugin.transcript();
        bool saw = false;
        for (size_t l = before; l < plugin.lines().size(); ++l)
            saw = saw || (c.line && plugin.lines()[l].find(c.line) != std::string::npos);
        EXPECT_EQ(saw, c.line != nullptr) << c.config << " " << c.intermediate;
        const Image image = proofFile(sheet + ".tif");
        ASSERT_EQ(image.width, 40);
        ASSERT_EQ(image.height, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool onJob = x >= 4 && x < 34 && y >= 3 && y < 23;
                unsigned char v[4] = {0, 0, 0, 0};
                if (onJob) {
                    for (int i = 0; i < 4; ++i)
                        v[i] = (unsigned char)gradient(x - 4, y - 3, i);
                    for (int k = 0; k < c.conversions; ++k)
                        cmsDoTransform(lcms, v, v, 1);
                }
                for (int s = 0; s < 4; ++s)
                    ASSERT_NEAR(image.sample(x, y, s), v[s], c.conversions)
                        << c.config << " " << c.intermediate << " " << x << "," << y << "/" << s;
            }
    }
    cmsDeleteTransform(lcms);
    TCMS_ProcKill(proc);
}

TEST_F(JobRoad, SingleSeparationsOfSplitPagesKeepEveryPage)
{
    // Each page is an output job of its own; the second page's files carry
    // its number instead of meeting the first page's.
    const auto first = folder.separations("pg1", 12, 6, gradient);
    const auto second =
        folder.separations("pg2", 12, 6, [](int x, int y, int ink) { return 255 - gradient(x, y, ink); });
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "SplitPages", "paged"), 0);
    for (int page = 0; page < 2; ++page)
        for (int s = 0; s < 4; ++s)
            ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), page, (page ? second : first)[size_t(s)].c_str(),
                                                       "Process", kInks[s]),
                      0);
    ASSERT_EQ(plugin.proof(save(t, "paged.tct")), 0) << plugin.transcript();
    for (int s = 0; s < 4; ++s)
        for (int page = 0; page < 2; ++page) {
            const std::string name = std::string(page ? "paged_2_" : "paged_") + kInks[s] + ".tif";
            const Image image = proofFile(name);
            ASSERT_EQ(image.samples, 1) << name;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(image.sample(x, y, 0), page ? 255 - gradient(x, y, s) : gradient(x, y, s))
                        << name << " " << x << "," << y;
        }
}

TEST_F(JobRoad, FinishedProofIsDeliveredWhateverItsNameEndsWith)
{
    const auto files = folder.separations("named", 20, 10, gradient);
    struct Case
    {
        const char* output;    // as the ticket gives it
        const char* delivered; // in the destination
    };
    // A name with three characters after its last point keeps them as its
    // own extension: no ".tif" is added, and the proof is still delivered.
    const Case cases[] = {
        {"proof.001", "proof.001"}, {"a.bcd", "a.bcd"},     {"..\\..\\bs", ".._.._bs"},
        {"x.y.z", "x.y.z"},         {"proof", "proof.tif"}, {"proof.tiff", "proof.tiff.tif"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder.out());
        fs::create_directories(folder.out());
        const Ticket t = ticketOf("Unscreened", c.output, files);
        EXPECT_EQ(plugin.proof(save(t, "named.tct")), 0) << c.output << "\n" << plugin.transcript();
        Image image;
        EXPECT_TRUE(jobroad::readImage((folder.out() / c.delivered).string(), image)) << c.output << "\n"
                                                                                      << plugin.transcript();
        EXPECT_EQ(image.width, 20) << c.output;
        EXPECT_TRUE(plugin.saw(folder.out().string() + "/" + c.delivered)) << c.output;
        // Nothing is left behind, and nothing else was made.
        EXPECT_TRUE(!fs::exists(folder.out() / "cold") || fs::is_empty(folder.out() / "cold")) << c.output;
        size_t entries = 0;
        for (const auto& e : fs::directory_iterator(folder.out()))
            entries += e.path().filename() != "cold";
        EXPECT_EQ(entries, 1u) << c.output;
    }
}

TEST_F(JobRoad, StalledFtpDeliveryFailsTheProofAndKeepsTheRenderedFile)
{
    const fs::path server = scratch.path() / "ftp";
    fs::create_directories(server);
    FtpPeer::Options options{server.string(), "proofer", "right"};
    options.stallUploads = true;
    FtpPeer peer(options);
    ASSERT_NE(peer.port(), 0);
    // One more configuration: TIFF output uploaded to the peer.
    const fs::path cfg = scratch.path() / "config" / "VEXAConfig.cfg";
    std::string text;
    {
        std::ifstream in(cfg);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string count = "Number of configs = 11";
    ASSERT_NE(text.find(count), std::string::npos);
    text.replace(text.find(count), count.size(), "Number of configs = 12");
    const size_t unscreened = text.find("[Unscreened]");
    const size_t next = text.find("\n[", unscreened + 1);
    std::string section = text.substr(unscreened, next - unscreened + 1);
    section.replace(0, std::strlen("[Unscreened]\nConfigName = Unscreened"), "[Ftp]\nConfigName = Ftp");
    section.replace(section.find("Output to = File"), std::strlen("Output to = File"), "Output to = FTP");
    section +=
        "FTP Server = 127.0.0.1:" + std::to_string(peer.port()) + "\nFTP Login = proofer\nFTP Password = right\n";
    std::ofstream(cfg, std::ios::trunc) << text << section;
    // More than the buffers of the connection hold, so the upload stalls.
    const auto files = folder.separations("big", 600, 500, gradient);
    deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", "1");
    const Ticket t = ticketOf("Ftp", "stalled", files);
    EXPECT_EQ(plugin.proof(save(t, "stalled.tct")), -1) << plugin.transcript();
    deflognam("ZQ_TESSALIN_FTP_STALL_SECONDS", nullptr);
    // The message names the one-second stall, not the default minute.
    EXPECT_TRUE(plugin.saw("the server took no data for 1 seconds")) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Error while post-processing the job")) << plugin.transcript();
    // The rendered proof stays, and the failure says where.
    const fs::path kept = folder.tmp() / "cold" / "stalled.tif";
    Image image;
    EXPECT_TRUE(jobroad::readImage(kept.string(), image)) << plugin.transcript();
    EXPECT_EQ(image.width, 600);
    EXPECT_TRUE(plugin.saw("The finished output file is kept as " + kept.string())) << plugin.transcript();
}

namespace {

// A separation as another program could write it: bits, samples per pixel,
// photometric reading and resolution unit as given.
void writeSeparationAs(const std::string& path, int width, int height, int bits, int samples, int photometric, int unit)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
    // libtiff writes no unit it does not know: such a unit is put into the
    // directory entry afterwards.
    const bool known = unit == RESUNIT_NONE || unit == RESUNIT_INCH || unit == RESUNIT_CENTIMETER;
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, known ? unit : RESUNIT_INCH);
    std::vector<unsigned char> line(size_t(TIFFScanlineSize(t)), 0);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = (unsigned char)(i * 37);
    for (int y = 0; y < height; ++y)
        ASSERT_GE(TIFFWriteScanline(t, line.data(), uint32_t(y), 0), 0);
    TIFFClose(t);
    if (known)
        return;
    // A little-endian classic file: header, first directory, 12-byte entries.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    auto get = [&](std::streamoff at, int n) {
        unsigned char b[4] = {};
        f.seekg(at);
        f.read(reinterpret_cast<char*>(b), n);
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint32_t(b[i]) << (8 * i);
        return v;
    };
    ASSERT_EQ(get(0, 2), 0x4949u);
    const uint32_t directory = get(4, 4);
    const uint32_t entries = get(directory, 2);
    bool patched = false;
    for (uint32_t i = 0; i < entries && !patched; ++i) {
        const std::streamoff entry = directory + 2 + 12 * std::streamoff(i);
        if (get(entry, 2) == TIFFTAG_RESOLUTIONUNIT) {
            const char value[2] = {char(unit & 0xFF), char(unit >> 8)};
            f.seekp(entry + 8);
            f.write(value, 2);
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
}

} // namespace

TEST_F(JobRoad, SeparationsItCannotRenderAreRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        int bits, samples, photometric, unit;
        const char* reason; // nullptr: rendered
    };
    // clang-format off
    const Case cases[] = {
        {"eight",     8,  1, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH,       nullptr},
        {"one",       1,  1, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH,       nullptr},
        {"sixteen",   16, 1, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH,       "has 16 bits per sample: only 1 or 8 can be rendered"},
        {"four",      4,  1, PHOTOMETRIC_MINISWHITE, RESUNIT_INCH,       "has 4 bits per sample: only 1 or 8 can be rendered"},
        {"rgb",       8,  3, PHOTOMETRIC_RGB,        RESUNIT_INCH,       "has 3 samples per pixel"},
        {"unit9",     8,  1, PHOTOMETRIC_MINISWHITE, 9,                  "has the unknown resolution unit 9"},
        {"centimetre", 8, 1, PHOTOMETRIC_MINISWHITE, RESUNIT_CENTIMETER, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        fs::remove_all(folder.out());
        fs::create_directories(folder.out());
        const std::string file = folder.input(std::string(c.name) + ".tif").string();
        writeSeparationAs(file, 24, 8, c.bits, c.samples, c.photometric, c.unit);
        const Ticket t = ticketOf("Unscreened", c.name, {file});
        const int rc = plugin.proof(save(t, "kinds.tct"));
        if (!c.reason) {
            EXPECT_EQ(rc, 0) << c.name << "\n" << plugin.transcript();
            EXPECT_TRUE(fs::exists(folder.out() / (std::string(c.name) + ".tif"))) << c.name;
            continue;
        }
        EXPECT_EQ(rc, -1) << c.name << "\n" << plugin.transcript();
        EXPECT_TRUE(plugin.saw("The input file " + file + " " + c.reason)) << c.name << "\n" << plugin.transcript();
        EXPECT_FALSE(fs::exists(folder.out() / (std::string(c.name) + ".tif"))) << c.name;
    }
}

namespace {

// A classic little-endian TIFF of one 8-bit separation, written entry by
// entry: the header claims width x height pixels in one strip at the given
// offset with the given byte count, and the file ends after dataBytes bytes
// of image data.
void writeClaimingSeparation(const std::string& path, uint32_t width, uint32_t height, uint16_t compression,
                             uint32_t stripOffset, uint32_t stripBytes, size_t dataBytes)
{
    std::string out;
    auto u16 = [&](uint32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const uint32_t entries = 12, ifd = 8, rational = ifd + 2 + 12 * entries + 4, data = rational + 16;
    out += "II";
    u16(42);
    u32(ifd);
    u16(entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        u16(tag), u16(type), u32(1);
        type == TIFF_SHORT ? (u16(value), u16(0)) : u32(value);
    };
    entry(TIFFTAG_IMAGEWIDTH, TIFF_LONG, width);
    entry(TIFFTAG_IMAGELENGTH, TIFF_LONG, height);
    entry(TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 8);
    entry(TIFFTAG_COMPRESSION, TIFF_SHORT, compression);
    entry(TIFFTAG_PHOTOMETRIC, TIFF_SHORT, PHOTOMETRIC_MINISWHITE);
    entry(TIFFTAG_STRIPOFFSETS, TIFF_LONG, stripOffset == 0 ? data : stripOffset);
    entry(TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1);
    entry(TIFFTAG_ROWSPERSTRIP, TIFF_LONG, height);
    entry(TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, stripBytes);
    entry(TIFFTAG_XRESOLUTION, TIFF_RATIONAL, rational);
    entry(TIFFTAG_YRESOLUTION, TIFF_RATIONAL, rational + 8);
    entry(TIFFTAG_RESOLUTIONUNIT, TIFF_SHORT, RESUNIT_INCH);
    u32(0);
    for (int i = 0; i < 2; ++i)
        u32(300), u32(1);
    out.append(dataBytes, '\0');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

} // namespace

TEST_F(JobRoad, SeparationsThatHoldLessDataThanTheirHeaderClaimsAreRefusedBeforeTheRender)
{
    struct Case
    {
        const char* name;
        uint32_t width, height;
        uint16_t compression;
        uint32_t stripOffset, stripBytes; // offset 0: right after the header
        size_t dataBytes;
        const char* reason; // nullptr: rendered
    };
    // libtiff cuts one large uncompressed strip into strips of a few rows,
    // and stretches a byte count too small for an uncompressed strip to
    // the strip's size: both are then found past the file's end.
    // clang-format off
    const Case cases[] = {
        {"whole",     24,     8,      COMPRESSION_NONE, 0,          192,        192, nullptr},
        {"nodata",    200000, 200000, COMPRESSION_NONE, 0,          0,          0,   "of 200000 x 200000 pixels holds no image data for strip 0 of 200000"},
        {"pastend",   200000, 200000, COMPRESSION_NONE, 0,          4000000000, 64,  "of 200000 x 200000 pixels holds no image data for strip 0 of 200000"},
        {"outside",   200000, 200000, COMPRESSION_NONE, 4000000000, 64,         64,  "of 200000 x 200000 pixels holds no image data for strip 0 of 200000"},
        {"short",     24,     8,      COMPRESSION_NONE, 0,          100,        100, "of 24 x 8 pixels holds no image data for strip 0 of 1"},
        {"lzw",       200000, 200000, COMPRESSION_LZW,  0,          4096,       4096, "of 200000 x 200000 pixels holds 4096 bytes of image data, too few for the 40000000000 bytes its header claims"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.out());
        fs::create_directories(folder.out());
        const std::string file = folder.input(std::string(c.name) + ".tif").string();
        writeClaimingSeparation(file, c.width, c.height, c.compression, c.stripOffset, c.stripBytes, c.dataBytes);
        const Ticket t = ticketOf("Unscreened", c.name, {file});
        const int rc = plugin.proof(save(t, "claims.tct"));
        if (!c.reason) {
            EXPECT_EQ(rc, 0) << plugin.transcript();
            EXPECT_TRUE(fs::exists(folder.out() / (std::string(c.name) + ".tif")));
            continue;
        }
        EXPECT_EQ(rc, -1) << plugin.transcript();
        EXPECT_TRUE(plugin.saw("The input file " + file + " " + c.reason)) << plugin.transcript();
        EXPECT_FALSE(fs::exists(folder.out() / (std::string(c.name) + ".tif")));
        // Refused from the header, before a page's buffers exist: the render
        // ends in the page's settings, the stage before its buffers, and
        // neither loads screens nor reports progress.
        ASSERT_FALSE(plugin.feedback().empty());
        EXPECT_EQ(plugin.feedback().back(), "TS_KERNEL_ERR  Error while getting page settings \n");
        for (const std::string& heard : plugin.feedback())
            EXPECT_TRUE(heard.rfind("progress ", 0) != 0 && heard.rfind("caption ", 0) != 0) << heard;
    }
}

namespace {

// A photograph-like separation of one ink: smooth shapes, a gradient and
// fine grain. A column's sine is worked out once and a row's cosine once a
// line, as the page's values are millions of pixels; the terms that step
// by a constant from column to column are kept as running remainders, as
// the test units are built without optimisation.
class Photo
{
public:
    Photo(int width, int ink) : ink_(ink), sines_(size_t(width))
    {
        for (int x = 0; x < width; ++x)
            sines_[size_t(x)] = std::sin(x * 0.05 + ink);
    }
    void values(int y, unsigned char* line) const
    {
        const double cosine = std::cos(y * 0.037 - ink_);
        const double* sines = sines_.data();
        int ramp = (y * 5) % 41;
        unsigned grain = 0;
        const unsigned rowGrain = unsigned(y * 40503u);
        for (int x = 0, width = int(sines_.size()); x < width; ++x) {
            line[x] = (unsigned char)value(sines[x], cosine, ramp, (grain ^ rowGrain) % 23);
            step(ramp, grain);
        }
    }
    // Dithered in one bit, the grain changing from line to line.
    void dots(int y, unsigned char* line) const
    {
        const double cosine = std::cos(y * 0.037 - ink_);
        const double* sines = sines_.data();
        int ramp = (y * 5) % 41, threshold = int(unsigned(y * 13 + ink_ * 31) % 255u);
        unsigned grain = 0;
        const unsigned rowGrain = unsigned(y * 40503u);
        for (int x = 0, width = int(sines_.size()); x < width; ++x) {
            line[x] = value(sines[x], cosine, ramp, (grain ^ rowGrain) % 23) > threshold ? 1 : 0;
            step(ramp, grain);
            threshold = threshold + 7 >= 255 ? threshold + 7 - 255 : threshold + 7;
        }
    }

private:
    // The pixel's value from its column's sine, its row's cosine, the
    // gradient (x * 3 + y * 5) % 41 and the grain's remainder. It clamps by
    // hand rather than through a library call per pixel.
    static int value(double sine, double cosine, int ramp, unsigned grain)
    {
        const int v = int(128 + 60 * sine * cosine + ramp) + int(grain);
        return v < 0 ? 0 : v > 255 ? 255 : v;
    }
    // To the next column: the gradient by 3 modulo 41, the grain's column
    // hash x * 2654435761 modulo 2^32.
    static void step(int& ramp, unsigned& grain)
    {
        ramp = ramp + 3 >= 41 ? ramp + 3 - 41 : ramp + 3;
        grain += 2654435761u;
    }

    int ink_;
    std::vector<double> sines_;
};

void writePhoto(const std::string& path, int width, int height, int ink, float dpi = 300)
{
    const Photo photo(width, ink);
    jobroad::writeSeparationLines(
        path, width, height, [&](int y, unsigned char* line) { photo.values(y, line); }, dpi, dpi);
}

void writePhotoDots(const std::string& path, int width, int height, int ink, float dpi = 300)
{
    const Photo photo(width, ink);
    jobroad::writeBitSeparationLines(
        path, width, height, [&](int y, unsigned char* line) { photo.dots(y, line); }, dpi);
}

// The bands line of a render: its band count and the bytes held.
bool bandsLine(const std::string& transcript, int* bands, int* threads, size_t* bytes)
{
    const size_t at = transcript.find("Bands               : ");
    return at != std::string::npos
           && std::sscanf(transcript.c_str() + at,
                          "Bands               : %d of 125 lines on %d threads, %zu bytes held", bands, threads, bytes)
                  == 3;
}

// The screening generator's state after the lines of the last page.
// What the host heard of a render's set-up, everything before its blocks,
// with the output's name left out.
std::vector<std::string> setUpFeedback(const std::vector<std::string>& heard, const std::string& output)
{
    std::vector<std::string> setUp;
    for (std::string h : heard) {
        if (h.find("Total number of blocks") != std::string::npos)
            break;
        for (size_t at = h.find(output); at != std::string::npos; at = h.find(output))
            h.replace(at, output.size(), "OUTPUT");
        setUp.push_back(h);
    }
    return setUp;
}

// How far the page's lines moved the screening generator, which goes on
// from the render before: the steps from its state before the lines to its
// state after them, or empty when the transcript does not tell both.
std::string generatorDraws(const std::string& transcript)
{
    auto stateWhen = [&](const char* when) -> long {
        const std::string key = "Screening generator : ";
        for (size_t at = transcript.rfind(key); at != std::string::npos;
             at = at == 0 ? std::string::npos : transcript.rfind(key, at - 1)) {
            const size_t value = at + key.size(), space = transcript.find(' ', value);
            if (space != std::string::npos && transcript.compare(space + 1, std::strlen(when), when) == 0)
                return std::stol(transcript.substr(value, space - value));
        }
        return -1;
    };
    const long from = stateWhen("before"), to = stateWhen("after");
    if (from < 0 || to < 0)
        return std::string();
    dotsim::Lcg16 g{uint32_t(from)};
    for (int steps = 0; steps <= 65536; ++steps) {
        if (g.s == uint32_t(to))
            return std::to_string(steps);
        g.next();
    }
    return "unreachable";
}

} // namespace

TEST_F(JobRoad, ScreenedPageInParallelBandsIsTheSingleThreadedFileByteForByte)
{
    struct Case
    {
        const char* name;
        int height;
        float dpi; // of the separations, the proof is at 300
        bool convert;
        const char* intermediate; // the intermediate stage's strategy, or nullptr
    };
    // 585 lines are five bands (an odd count, the last one short); 150 dpi
    // screens each read line twice; the conversion runs on the band lines,
    // bands on several threads at once, and through an intermediate stage
    // in lines of each thread's own.
    const Case cases[] = {{"odd", 585, 300, false, nullptr},
                          {"upsampled", 290, 150, false, nullptr},
                          {"converted", 333, 300, true, nullptr},
                          {"intermediate", 585, 300, true, "preview"}};
    deflognam("ZQ_TESSALIN_DEBUG", "1"); // the bands line
    for (const Case& c : cases) {
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            files.push_back(folder.input(std::string(c.name) + "_" + kInks[i] + ".tif").string());
            writePhoto(files.back(), 203, c.height, i, c.dpi);
        }
        deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", c.convert ? "0" : nullptr);
        std::vector<unsigned char> single;
        std::string generator;
        std::vector<std::string> setUp;
        for (const char* threads : {"1", "2", "3", "4"}) {
            deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
            const std::string name = std::string(c.name) + "_t" + threads;
            const Ticket t = ticketOf("Screened", name.c_str(), files);
            if (c.convert) {
                TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
                ASSERT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "perceptual", 0), 0);
            }
            if (c.intermediate) {
                TESSALINTICKET_Set_Intermediate_CMS_Mode(t.get(), TESSALIN_INTERMEDIATE_CMS_COLORSTRATEGY);
                ASSERT_EQ(TESSALINTICKET_Set_Intermediate_Color_Strategy(t.get(), c.intermediate), 0);
            }
            ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
            const Image image = proofFile(name + ".tif");
            ASSERT_EQ(image.bits, 1) << name;
            ASSERT_EQ(image.height, int(std::lround(c.height * 300 / c.dpi))) << name;
            int bands = 0, used = 0;
            size_t bytes = 0;
            const std::string all = plugin.transcript();
            EXPECT_EQ(bandsLine(all.substr(all.rfind("Proofing started")), &bands, &used, &bytes),
                      std::string(threads) != "1")
                << name;
            if (c.intermediate)
                EXPECT_NE(all.substr(all.rfind("Proofing started"))
                              .find("color strategy for Intermediate Output process: crom_offs"),
                          std::string::npos)
                    << name << " has no intermediate stage\n"
                    << all;
            const std::vector<unsigned char> file = fileBytes(folder.out() / (name + ".tif"));
            // The bands move the generator by what their rows draw.
            const std::string state = generatorDraws(all.substr(all.rfind("Proofing started")));
            EXPECT_FALSE(state.empty()) << name;
            // The set-up, part of it on a helper with threads to spare,
            // tells the host what the single-threaded one does, in its
            // order and on the thread the host called.
            EXPECT_EQ(plugin.offThread(), 0) << name;
            const std::vector<std::string> heard = setUpFeedback(plugin.feedback(), name);
            if (c.convert)
                EXPECT_NE(std::find(heard.begin(), heard.end(), "caption Initialising Color Management..."),
                          heard.end())
                    << name;
            if (single.empty()) {
                single = file;
                generator = state;
                setUp = heard;
            } else {
                EXPECT_EQ(file, single) << name << " differs from the single-threaded render";
                EXPECT_EQ(state, generator) << name << " moves the screening generator otherwise";
                EXPECT_EQ(heard, setUp) << name << " sets up otherwise than the single-threaded render";
            }
        }
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

TEST_F(JobRoad, ParallelBandsHoldTheSameMemoryWhateverThePageHeight)
{
    deflognam("ZQ_TESSALIN_RENDER_THREADS", "3");
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    const int width = 400;
    size_t held[2] = {0, 0};
    const int heights[2] = {1500, 3000}; // both more bands than are held, both on the paper
    for (int h = 0; h < 2; ++h) {
        const std::string stem = "tall" + std::to_string(heights[h]);
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            files.push_back(folder.input(stem + "_" + kInks[i] + ".tif").string());
            writePhoto(files.back(), width, heights[h], i);
        }
        const Ticket t = ticketOf("Screened", stem.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (stem + ".tct").c_str())), 0) << plugin.transcript();
        int bands = 0, threads = 0;
        ASSERT_TRUE(bandsLine(plugin.transcript().substr(plugin.transcript().rfind("Proofing started")), &bands,
                              &threads, &held[h]))
            << plugin.transcript();
        EXPECT_EQ(threads, 3);
        EXPECT_EQ(bands, (heights[h] + 124) / 125) << stem;
    }
    EXPECT_EQ(held[0], held[1]) << "the bands grow with the page";
    // Five bands of 125 lines: four 1-bit block lines and eight read lines
    // (four separations, four output colours) of the width, with padding.
    const size_t band = 125 * (4 * ((width + 31) / 32 * 4 + 4 + 32) + 8 * ((width + 3) / 4 * 4 + 32)) + 2 * 125 * 4;
    EXPECT_LE(held[1], 5 * band);

    // One-bit pages (at 600 dpi, two input lines to each proof line) and a
    // merged sheet of a contone and a one-bit job, one twice as tall as the
    // other, both more bands than are held.
    const int shorter[2] = {1000, 2000};
    size_t bitsHeld[2] = {0, 0}, sheetHeld[2] = {0, 0};
    for (int h = 0; h < 2; ++h) {
        const std::string stem = "tallbits" + std::to_string(shorter[h]);
        std::vector<std::string> bits, contone;
        for (int i = 0; i < 4; ++i) {
            bits.push_back(folder.input(stem + "_" + kInks[i] + ".tif").string());
            writePhotoDots(bits.back(), 2 * width, 2 * shorter[h], i, 600);
            contone.push_back(folder.input(stem + "_contone_" + kInks[i] + ".tif").string());
            writePhoto(contone.back(), width, shorter[h], i);
        }
        const Ticket t = ticketOf("Screened", stem.c_str(), bits);
        ASSERT_EQ(plugin.proof(save(t, (stem + ".tct").c_str())), 0) << plugin.transcript();
        int bands = 0, threads = 0;
        ASSERT_TRUE(bandsLine(plugin.transcript().substr(plugin.transcript().rfind("Proofing started")), &bands,
                              &threads, &bitsHeld[h]))
            << plugin.transcript();
        EXPECT_EQ(bands, (shorter[h] + 124) / 125) << stem;

        std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                                   TESSALINTICKET_Delete_MergeTicket);
        ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Screened", (stem + "_sheet").c_str()), 0);
        TESSALINTICKET_Set_Sheet_Size(merge.get(), 2 * width + 10, shorter[h]);
        const Ticket first = ticketOf("Screened", "part", contone), second = ticketOf("Screened", "part", bits);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), first.get(), 0, 0), 0);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), second.get(), width + 10, 0), 0);
        const std::string path = folder.input(stem + ".mct").string();
        ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
        ASSERT_EQ(plugin.merge(path), 0) << plugin.transcript();
        ASSERT_TRUE(bandsLine(plugin.transcript().substr(plugin.transcript().rfind("Proofing started")), &bands,
                              &threads, &sheetHeld[h]))
            << plugin.transcript();
        EXPECT_EQ(bands, (shorter[h] + 124) / 125) << stem;
    }
    EXPECT_EQ(bitsHeld[0], bitsHeld[1]) << "the one-bit bands grow with the page";
    EXPECT_EQ(sheetHeld[0], sheetHeld[1]) << "the sheet's bands grow with the sheet";
    // Five bands of 125 lines, each with its block, its read lines (two input
    // lines of the double width for each of four separations, with their
    // inked flags) and each row's window, starts and weights; and each
    // thread's sampled and converted lines: far from the page's 2,000 lines.
    const size_t blockLine = (width + 31) / 32 * 4 + 4 + 32, readLine = (2 * width + 31) / 32 * 4 + 4 + 4;
    const size_t rowIndex = (4 * 4 + 4) * 4 + 24;
    const size_t bitsBand = 125 * (4 * blockLine + 8 * readLine + rowIndex);
    EXPECT_LE(bitsHeld[1], 5 * bitsBand + 3 * 8 * ((width + 3) / 4 * 4 + 32));
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

namespace {

// Renders the ticket made by make on 1 to 4 threads and expects every file
// to be the first one byte for byte, and the bands line of the banded runs.
template <typename Render>
void expectSameFileOnEveryThreadCount(const std::string& name, const fs::path& out, Plugin& plugin, Render render)
{
    std::vector<unsigned char> single;
    std::string generator;
    for (const char* threads : {"1", "2", "3", "4"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string file = name + "_t" + threads;
        ASSERT_EQ(render(file), 0) << file << "\n" << plugin.transcript();
        int bands = 0, used = 0;
        size_t bytes = 0;
        const std::string all = plugin.transcript();
        EXPECT_EQ(bandsLine(all.substr(all.rfind("Proofing started")), &bands, &used, &bytes),
                  std::string(threads) != "1")
            << file;
        if (std::string(threads) != "1")
            EXPECT_EQ(used, std::atoi(threads)) << file;
        const std::vector<unsigned char> bytesOfFile = fileBytes(out / (file + ".tif"));
        ASSERT_FALSE(bytesOfFile.empty()) << file;
        // The bands move the generator by what their rows draw.
        const std::string state = generatorDraws(all.substr(all.rfind("Proofing started")));
        EXPECT_FALSE(state.empty()) << file;
        if (single.empty()) {
            single = bytesOfFile;
            generator = state;
        } else {
            EXPECT_EQ(bytesOfFile, single) << file << " differs from the single-threaded render";
            EXPECT_EQ(state, generator) << file << " moves the screening generator otherwise";
        }
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

} // namespace

// Pages wide enough that a band holds fewer rows than a block: contone at
// the proof's resolution, read lines screened twice or more (150 and 120
// dpi) and one of two read lines skipped (600 dpi), converted, and one-bit
// pages; each with a short last block.
TEST_F(JobRoad, WidePageInBandsOfFewRowsIsTheSingleThreadedFileByteForByte)
{
    struct Case
    {
        const char* name;
        float dpi; // of the separations, the proof is at 300
        bool oneBit, convert;
        int algorithm;
    };
    // clang-format off
    const Case cases[] = {
        {"wide",          300, false, false, TESSALIN_ALGORITHM_ACCURATE},
        {"wideup",        150, false, false, TESSALIN_ALGORITHM_ACCURATE},
        {"wideup120",     120, false, true,  TESSALIN_ALGORITHM_ACCURATE},
        {"widedown",      600, false, true,  TESSALIN_ALGORITHM_ACCURATE},
        {"widebits",      600, true,  false, TESSALIN_ALGORITHM_FAST},
        {"widebitssuper", 600, true,  true,  TESSALIN_ALGORITHM_SUPERACCURATE},
    };
    // clang-format on
    deflognam("ZQ_TESSALIN_DEBUG", "1");  // the bands line
    const int width = 2400, height = 290; // proof pixels: three blocks, the last one short
    for (const Case& c : cases) {
        const int w = int(std::lround(width * c.dpi / 300)), h = int(std::lround(height * c.dpi / 300));
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            files.push_back(folder.input(std::string(c.name) + "_" + kInks[i] + ".tif").string());
            if (c.oneBit)
                writePhotoDots(files.back(), w, h, i, c.dpi);
            else
                writePhoto(files.back(), w, h, i, c.dpi);
        }
        deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", c.convert ? "0" : nullptr);
        expectSameFileOnEveryThreadCount(c.name, folder.out(), plugin, [&](const std::string& name) {
            const Ticket t = ticketOf("Screened", name.c_str(), files);
            TESSALINTICKET_Set_Job_Options(t.get(), c.algorithm, 100, 100, 0, 0);
            if (c.convert) {
                TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
                EXPECT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "perceptual", 0), 0);
            }
            const int rc = plugin.proof(save(t, (name + ".tct").c_str()));
            if (rc == 0) {
                const Image image = proofFile(name + ".tif");
                EXPECT_EQ(image.height, height) << name;
                EXPECT_EQ(image.width, width) << name;
                const std::string all = plugin.transcript();
                int blocks = 0, threads = 0;
                size_t bytes = 0;
                if (bandsLine(all.substr(all.rfind("Proofing started")), &blocks, &threads, &bytes))
                    EXPECT_EQ(blocks, 3) << name;
            }
            return rc;
        });
    }
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

// What the bands hold stays about the same when the page is three times
// as wide: they hold fewer rows of a wider page.
TEST_F(JobRoad, ParallelBandsHoldAboutTheSameMemoryWhateverThePageWidth)
{
    deflognam("ZQ_TESSALIN_RENDER_THREADS", "3");
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    // One-bit lines take fewer bytes: wider pages before a band holds
    // fewer rows than a block.
    const int widths[2] = {600, 1800}, bitWidths[2] = {4800, 14400};
    size_t held[2] = {0, 0}, bitsHeld[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const std::string stem = "width" + std::to_string(widths[k]);
        std::vector<std::string> files, bits;
        for (int i = 0; i < 4; ++i) {
            files.push_back(folder.input(stem + "_" + kInks[i] + ".tif").string());
            writePhoto(files.back(), widths[k], 400, i);
            bits.push_back(folder.input(stem + "_bits_" + kInks[i] + ".tif").string());
            writePhotoDots(bits.back(), bitWidths[k], 400, i);
        }
        int blocks = 0, threads = 0;
        const Ticket t = ticketOf("Screened", stem.c_str(), files);
        ASSERT_EQ(plugin.proof(save(t, (stem + ".tct").c_str())), 0) << plugin.transcript();
        ASSERT_TRUE(bandsLine(plugin.transcript().substr(plugin.transcript().rfind("Proofing started")), &blocks,
                              &threads, &held[k]))
            << plugin.transcript();
        EXPECT_EQ(blocks, 4) << stem;
        const Ticket b = ticketOf("Screened", (stem + "_bits").c_str(), bits);
        ASSERT_EQ(plugin.proof(save(b, (stem + "_bits.tct").c_str())), 0) << plugin.transcript();
        ASSERT_TRUE(bandsLine(plugin.transcript().substr(plugin.transcript().rfind("Proofing started")), &blocks,
                              &threads, &bitsHeld[k]))
            << plugin.transcript();
    }
    // Whole blocks of the wider page would hold three times as much; each
    // thread's own lines are whole lines.
    EXPECT_LT(double(held[1]), 1.35 * double(held[0])) << held[0] << " then " << held[1];
    EXPECT_LT(double(bitsHeld[1]), 1.35 * double(bitsHeld[0])) << bitsHeld[0] << " then " << bitsHeld[1];
    // Ten bands of at most about a quarter of a megabyte, and each thread's
    // own lines (whole blocks held 3.1 and 6.5 MB, one-bit 1.9 and 4.0 MB).
    EXPECT_LT(held[1], size_t(3) << 20);
    EXPECT_LT(bitsHeld[1], size_t(3) << 20);
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

TEST_F(JobRoad, OneBitPageInParallelBandsIsTheSingleThreadedFileByteForByte)
{
    struct Case
    {
        const char* name;
        const char* config; // one-bit (screened) or contone proof
        int algorithm;
        float dpi; // of the separations, the proof is at 300
        bool convert;
        const char* tableCap; // ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE, or nullptr
    };
    // 1,170 lines at 600 dpi are 585 proof lines: five bands, the last one
    // short. Each sampling algorithm, the copy at the proof's own
    // resolution, contone output through the colour's transfer, and the
    // conversions through the table of ink combinations, expanded lines and
    // byte lines.
    // clang-format off
    const Case cases[] = {
        {"fast",       "Screened",   TESSALIN_ALGORITHM_FAST,          600, false, nullptr},
        {"accurate",   "Screened",   TESSALIN_ALGORITHM_ACCURATE,      600, false, nullptr},
        {"super",      "Screened",   TESSALIN_ALGORITHM_SUPERACCURATE, 600, false, nullptr},
        {"copied",     "Screened",   TESSALIN_ALGORITHM_ACCURATE,      300, false, nullptr},
        {"contone",    "Unscreened", TESSALIN_ALGORITHM_ACCURATE,      600, false, nullptr},
        {"tabled",     "Screened",   TESSALIN_ALGORITHM_FAST,          600, true,  nullptr},
        {"expanded",   "Screened",   TESSALIN_ALGORITHM_FAST,          600, true,  "2"},
        {"bytes",      "Screened",   TESSALIN_ALGORITHM_SUPERACCURATE, 600, true,  nullptr},
    };
    // clang-format on
    deflognam("ZQ_TESSALIN_DEBUG", "1"); // the bands line
    for (const Case& c : cases) {
        const int lines = int(std::lround(585 * c.dpi / 300));
        std::vector<std::string> files;
        for (int i = 0; i < 4; ++i) {
            files.push_back(folder.input(std::string("bits_") + c.name + "_" + kInks[i] + ".tif").string());
            writePhotoDots(files.back(), int(std::lround(203 * c.dpi / 300)), lines, i, c.dpi);
        }
        deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", c.convert ? "0" : nullptr);
        deflognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", c.tableCap);
        expectSameFileOnEveryThreadCount(c.name, folder.out(), plugin, [&](const std::string& name) {
            const Ticket t = ticketOf(c.config, name.c_str(), files);
            TESSALINTICKET_Set_Job_Options(t.get(), c.algorithm, 100, 100, 0, 0);
            if (c.convert) {
                TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
                EXPECT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "perceptual", 0), 0);
            }
            const int rc = plugin.proof(save(t, (name + ".tct").c_str()));
            if (rc == 0) {
                const Image image = proofFile(name + ".tif");
                EXPECT_EQ(image.height, 585) << name;
                EXPECT_EQ(image.bits, std::string(c.config) == "Screened" ? 1 : 8) << name;
            }
            return rc;
        });
    }
    deflognam("ZQ_TESSALIN_MAX_COLORS_COLORCONVERSION_TABLE", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

TEST_F(JobRoad, RescaledOneBitLinesKeepNoDotOfTheLinesAbove)
{
    // Solid ink above, paper below, halved by the fast rescaling: the paper
    // stays paper on every thread count.
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder.input(std::string("half_") + kInks[i] + ".tif").string());
        jobroad::writeBitSeparation(
            files.back(), 64, 400, [](int, int y) { return y < 200 ? 1 : 0; }, 600);
    }
    for (const char* threads : {"1", "3"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string name = std::string("half_t") + threads;
        const Ticket t = ticketOf("Screened", name.c_str(), files);
        TESSALINTICKET_Set_Job_Options(t.get(), TESSALIN_ALGORITHM_FAST, 100, 100, 0, 0);
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(name + ".tif");
        ASSERT_EQ(image.height, 200);
        ASSERT_EQ(image.width, 32);
        for (int s = 0; s < 4; ++s) {
            int inkAbove = 0, inkBelow = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 32; ++x)
                    (y < 100 ? inkAbove : inkBelow) += image.sample(x, y, s);
            EXPECT_GT(inkAbove, 30 * 100) << name << " " << kInks[s];
            EXPECT_EQ(inkBelow, 0) << name << " " << kInks[s];
        }
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
}

// A sheet wide enough that its bands hold fewer lines than a block: each
// job's lines of a sheet block are read in bands that stop within the lines
// a read line gives (a job at 120 dpi gives two or three proof lines to
// each), beside a contone and a one-bit job.
TEST_F(JobRoad, OneBitLinesAreReadAtTheLineStepAndKeepTheirTone)
{
    // Solid ink in the upper half, paper below, at 600 dpi: two input lines
    // of an output line, and two or (at half the scale across) four input
    // pixels of an output pixel. Every sampling reads the image line by line
    // at its line step, and a solid stays solid: the ink fills the upper
    // half of the proof and no more.
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(folder.input(std::string("steps_") + kInks[i] + ".tif").string());
        jobroad::writeBitSeparation(
            files.back(), 64, 400, [](int, int y) { return y < 200 ? 1 : 0; }, 600);
    }
    const struct
    {
        const char* name;
        int algorithm;
        double scaleAcross;
        int width;
    } cases[] = {{"steps_fast", TESSALIN_ALGORITHM_FAST, 50, 16},
                 {"steps_accurate", TESSALIN_ALGORITHM_ACCURATE, 50, 16},
                 {"steps_super", TESSALIN_ALGORITHM_SUPERACCURATE, 50, 16},
                 {"steps_super_square", TESSALIN_ALGORITHM_SUPERACCURATE, 100, 32}};
    for (const auto& c : cases) {
        const Ticket t = ticketOf("Screened", c.name, files);
        TESSALINTICKET_Set_Job_Options(t.get(), c.algorithm, 100, c.scaleAcross, 0, 0);
        ASSERT_EQ(plugin.proof(save(t, (std::string(c.name) + ".tct").c_str())), 0) << plugin.transcript();
        const Image image = proofFile(std::string(c.name) + ".tif");
        ASSERT_EQ(image.height, 200) << c.name;
        ASSERT_EQ(image.width, c.width) << c.name;
        for (int s = 0; s < 4; ++s) {
            // The lines next to the edge may mix both halves.
            int inkAbove = 0, inkBelow = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < c.width; ++x)
                    if (y < 98)
                        inkAbove += image.sample(x, y, s);
                    else if (y > 101)
                        inkBelow += image.sample(x, y, s);
            EXPECT_GT(inkAbove, 98 * c.width * 9 / 10) << c.name << " " << kInks[s];
            EXPECT_EQ(inkBelow, 0) << c.name << " " << kInks[s];
        }
    }
}

TEST_F(JobRoad, OneBitJobsReportTheirSamplingTimeWhereTheyEnd)
{
    std::vector<std::string> bits;
    for (int i = 0; i < 4; ++i) {
        bits.push_back(folder.input(std::string("timed_") + kInks[i] + ".tif").string());
        jobroad::writeBitSeparation(
            bits.back(), 64, 40, [](int x, int y) { return (x + y) % 3 == 0 ? 1 : 0; }, 600);
    }
    const auto contone = folder.separations("untimed", 32, 20, gradient);
    const std::regex report("Sampling data time : +[0-9]+\\.[0-9]{2} seconds\n$");
    deflognam("ZQ_TESSALIN_DEBUG", "1"); // the times around it
    for (const char* threads : {"1", "3"}) {
        deflognam("ZQ_TESSALIN_RENDER_THREADS", threads);
        const std::string name = std::string("timed_t") + threads;
        const Ticket t = ticketOf("Screened", name.c_str(), bits);
        const size_t before = plugin.lines().size();
        ASSERT_EQ(plugin.proof(save(t, (name + ".tct").c_str())), 0) << plugin.transcript();
        const std::vector<std::string> lines(plugin.lines().begin() + std::ptrdiff_t(before), plugin.lines().end());
        const auto at = [&](const char* text) {
            return std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        const auto sampled = at("Sampling data time");
        ASSERT_NE(sampled, lines.end()) << plugin.transcript();
        EXPECT_TRUE(std::regex_search(*sampled, report)) << *sampled;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("Sampling data time") != std::string::npos; }),
                  1);
        // Between the processing time and the writing time, before the end.
        EXPECT_LT(at("Processing time"), sampled);
        EXPECT_LT(sampled, at("Writing time"));
        EXPECT_LT(sampled, at("End Proofing Job"));
    }
    deflognam("ZQ_TESSALIN_RENDER_THREADS", nullptr);
    // A merged sheet whose first job is of one-bit input reports it once.
    {
        std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                                   TESSALINTICKET_Delete_MergeTicket);
        ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Screened", "timedsheet"), 0);
        TESSALINTICKET_Set_Sheet_Size(merge.get(), 80, 60);
        const Ticket part = ticketOf("Screened", "part", bits);
        ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), part.get(), 5, 3), 0);
        const std::string path = folder.input("timedsheet.mct").string();
        ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
        const size_t before = plugin.lines().size();
        ASSERT_EQ(plugin.merge(path), 0) << plugin.transcript();
        std::string sheetRun;
        for (size_t i = before; i < plugin.lines().size(); ++i)
            sheetRun += plugin.lines()[i];
        const size_t sampled = sheetRun.find("Sampling data time");
        ASSERT_NE(sampled, std::string::npos) << sheetRun;
        EXPECT_EQ(sheetRun.find("Sampling data time", sampled + 1), std::string::npos) << sheetRun;
        EXPECT_LT(sheetRun.find("Processing time"), sampled);
        EXPECT_GT(sheetRun.find("Writing time"), sampled);
    }
    // Contone input is converted, not sampled.
    const Ticket t = ticketOf("Screened", "untimed", contone);
    const size_t before = plugin.lines().size();
    ASSERT_EQ(plugin.proof(save(t, "untimed.tct")), 0) << plugin.transcript();
    std::string contoneRun;
    for (size_t i = before; i < plugin.lines().size(); ++i)
        contoneRun += plugin.lines()[i];
    EXPECT_EQ(contoneRun.find("Sampling data time"), std::string::npos) << contoneRun;
    EXPECT_NE(contoneRun.find("End Proofing Job"), std::string::npos) << contoneRun;
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

TEST_F(JobRoad, WideMergedSheetInBandsOfFewRowsIsTheSingleThreadedFileByteForByte)
{
    struct Job
    {
        bool oneBit;
        float dpi;
        int x, y, width, height; // on the sheet, in proof pixels
    };
    const Job jobs[] = {
        {false, 120, 5, 30, 1200, 330}, {false, 300, 1220, 70, 1000, 300}, {true, 600, 2230, 10, 360, 380}};
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", "0");
    std::vector<std::vector<std::string>> files;
    for (size_t n = 0; n < std::size(jobs); ++n) {
        const Job& j = jobs[n];
        const int w = int(std::lround(j.width * j.dpi / 300)), h = int(std::lround(j.height * j.dpi / 300));
        files.emplace_back();
        for (int i = 0; i < 4; ++i) {
            files.back().push_back(folder.input("widesheet_" + std::to_string(n) + "_" + kInks[i] + ".tif").string());
            if (j.oneBit)
                writePhotoDots(files.back().back(), w, h, i, j.dpi);
            else
                writePhoto(files.back().back(), w, h, i, j.dpi);
        }
    }
    expectSameFileOnEveryThreadCount("widesheet", folder.out(), plugin, [&](const std::string& name) {
        std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                                   TESSALINTICKET_Delete_MergeTicket);
        EXPECT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Screened", name.c_str()), 0);
        TESSALINTICKET_Set_Sheet_Size(merge.get(), 2600, 400);
        for (size_t n = 0; n < std::size(jobs); ++n) {
            const Ticket t = ticketOf("Screened", "part", files[n]);
            if (!jobs[n].oneBit) {
                TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_PROFILE);
                EXPECT_EQ(TESSALINTICKET_Set_Process_Info(t.get(), "crom_offs", "crom_offs", "perceptual", 0), 0);
            }
            EXPECT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), jobs[n].x, jobs[n].y), 0);
        }
        const std::string path = folder.input(name + ".mct").string();
        EXPECT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
        const int rc = plugin.merge(path);
        if (rc == 0) {
            const Image image = proofFile(name + ".tif");
            EXPECT_EQ(image.width, 2600) << name;
            EXPECT_EQ(image.height, 400) << name;
            const std::string all = plugin.transcript();
            const size_t at = all.rfind("bands of up to ");
            if (name != "widesheet_t1") {
                EXPECT_NE(at, std::string::npos) << name;
                if (at != std::string::npos)
                    EXPECT_LT(std::atoi(all.c_str() + at + 15), 60) << name << ": the bands are whole blocks";
            }
        }
        return rc;
    });
    deflognam("ZQ_TESSALIN_USELINEAROPTIMIZATION", nullptr);
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

TEST_F(JobRoad, MergedSheetInParallelBandsIsTheSingleThreadedFileByteForByte)
{
    struct Job
    {
        bool oneBit;
        int x, y, width, height; // on the sheet, in proof pixels
    };
    struct Case
    {
        const char* name;
        const char* config;
        std::vector<Job> jobs;
    };
    // A sheet of 460 lines is four bands, the last one short; the jobs start
    // and end inside bands and share some. One-bit jobs come at 600 dpi.
    const Case cases[] = {
        {"sheetContone", "Screened", {{false, 5, 40, 150, 300}, {false, 170, 100, 120, 330}}},
        {"sheetBits", "Screened", {{true, 5, 10, 150, 250}, {true, 160, 130, 130, 300}}},
        {"sheetMixed", "Screened", {{false, 8, 20, 140, 410}, {true, 160, 124, 128, 200}}},
        {"sheetMixedContone", "Unscreened", {{true, 8, 20, 140, 410}, {false, 160, 124, 128, 200}}},
    };
    deflognam("ZQ_TESSALIN_DEBUG", "1");
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> files;
        for (size_t n = 0; n < c.jobs.size(); ++n) {
            const Job& j = c.jobs[n];
            files.emplace_back();
            for (int i = 0; i < 4; ++i) {
                files.back().push_back(
                    folder.input(std::string(c.name) + "_" + std::to_string(n) + "_" + kInks[i] + ".tif").string());
                if (j.oneBit)
                    writePhotoDots(files.back().back(), 2 * j.width, 2 * j.height, i, 600);
                else
                    writePhoto(files.back().back(), j.width, j.height, i);
            }
        }
        expectSameFileOnEveryThreadCount(c.name, folder.out(), plugin, [&](const std::string& name) {
            std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(
                TESSALINTICKET_New_MergeTicket(), TESSALINTICKET_Delete_MergeTicket);
            EXPECT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), c.config, name.c_str()), 0);
            TESSALINTICKET_Set_Sheet_Size(merge.get(), 300, 460);
            for (size_t n = 0; n < c.jobs.size(); ++n) {
                const Ticket t = ticketOf(c.config, "part", files[n]);
                EXPECT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), c.jobs[n].x, c.jobs[n].y), 0);
            }
            const std::string path = folder.input(name + ".mct").string();
            EXPECT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
            const int rc = plugin.merge(path);
            if (rc == 0) {
                const Image image = proofFile(name + ".tif");
                EXPECT_EQ(image.width, 300) << name;
                EXPECT_EQ(image.height, 460) << name;
            }
            return rc;
        });
    }
    deflognam("ZQ_TESSALIN_DEBUG", nullptr);
}

// A grey one-ink job merged on the black sheet leaves the other jobs of the
// ticket on their sheets: each ink's sheet holds every job with that ink.
TEST_F(JobRoad, InksMergedOnOneSheetKeepTheTicketsOtherJobs)
{
    const auto grey = folder.separations("spot", 10, 10, [](int, int, int) { return 200; });
    Ticket spot(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(spot.get(), "Mono", "spot"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(spot.get(), 0, grey[0].c_str(), "designer", "Spot 1"), 0);
    TESSALINTICKET_Set_CMS_Mode(spot.get(), TESSALIN_CMS_GREYSCALE);
    const auto process = folder.separations("four", 10, 10, [](int, int, int) { return 150; });
    const Ticket four = ticketOf("Mono", "four", process);
    TESSALINTICKET_Set_CMS_Mode(four.get(), TESSALIN_CMS_NOCMS);
    std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                               TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Mono", "inks"), 0);
    TESSALINTICKET_Set_Sheet_Size(merge.get(), 30, 10);
    TESSALINTICKET_Set_Merge_Separated_Output(merge.get(), 1);
    ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), spot.get(), 0, 0), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), four.get(), 20, 0), 0);
    const std::string path = folder.input("inks.mct").string();
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
    ::setenv("ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET", "1", 1);
    const int rc = plugin.merge(path);
    ::unsetenv("ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET");
    ASSERT_EQ(rc, 0) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Inks will be merged on same sheet")) << plugin.transcript();
    // Ink in the columns of a job on a sheet.
    auto inked = [](const Image& image, int from, int to) {
        long sum = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = from; x < to; ++x)
                for (int c = 0; c < image.samples; ++c)
                    sum += image.sample(x, y, c);
        return sum > 0;
    };
    for (const char* ink : {"C", "M", "Y"}) {
        const Image image = proofFile(std::string("inks_") + ink + ".tif");
        ASSERT_EQ(image.width, 30) << ink;
        EXPECT_FALSE(inked(image, 0, 10)) << ink;
        EXPECT_TRUE(inked(image, 20, 30)) << ink;
    }
    const Image black = proofFile("inks_K.tif");
    ASSERT_EQ(black.width, 30);
    EXPECT_TRUE(inked(black, 0, 10));
    EXPECT_TRUE(inked(black, 20, 30));
    EXPECT_FALSE(inked(black, 10, 20));
    // The spot ink is on the black sheet, not a sheet of its own.
    EXPECT_FALSE(fs::exists(folder.out() / "inks_Spot 1.tif"));
}

// An ink's sheet whose job names no file for the ink's separation stops the
// separated sheets with the separation's index.
TEST_F(JobRoad, MergedInkSheetsStopAtASeparationWithoutFileName)
{
    const auto files = folder.separations("named", 10, 10, gradient);
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Mono", "named"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, files[0].c_str(), "Process", "Cyan"), 0);
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, "", "Process", "Magenta"), 0);
    std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                               TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Mono", "unnamed"), 0);
    TESSALINTICKET_Set_Sheet_Size(merge.get(), 10, 10);
    TESSALINTICKET_Set_Merge_Separated_Output(merge.get(), 1);
    ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), 0, 0), 0);
    const std::string path = folder.input("unnamed.mct").string();
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
    EXPECT_EQ(plugin.merge(path), -1) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Error while getting name of separation 1\n")) << plugin.transcript();
    EXPECT_FALSE(plugin.saw("Error while getting filename of separation")) << plugin.transcript();
}

TEST_F(JobRoad, InksMergedOnOneSheetStopWhenTheSeparationsNameCannotBeRead)
{
    const auto files = folder.separations("grey", 10, 10, gradient);
    Ticket t(TESSALINTICKET_New_Ticket(), TESSALINTICKET_Delete_Ticket);
    ASSERT_EQ(TESSALINTICKET_Set_Config_Option(t.get(), "Unscreened", "grey"), 0);
    // An ink name longer than the renderer reads a name into.
    ASSERT_EQ(TESSALINTICKET_Add_Sep_To_Ticket(t.get(), 0, files[0].c_str(), "designer", std::string(200, 'x').c_str()),
              0);
    TESSALINTICKET_Set_CMS_Mode(t.get(), TESSALIN_CMS_GREYSCALE);
    std::unique_ptr<TessalinMergeTicket, void (*)(TessalinMergeTicket*)> merge(TESSALINTICKET_New_MergeTicket(),
                                                                               TESSALINTICKET_Delete_MergeTicket);
    ASSERT_EQ(TESSALINTICKET_Set_Merge_Config_Option(merge.get(), "Unscreened", "greysheet"), 0);
    TESSALINTICKET_Set_Sheet_Size(merge.get(), 10, 10);
    TESSALINTICKET_Set_Merge_Separated_Output(merge.get(), 1);
    ASSERT_EQ(TESSALINTICKET_Add_Job(merge.get(), t.get(), 0, 0), 0);
    const std::string path = folder.input("grey.mct").string();
    ASSERT_EQ(TESSALINTICKET_Write_MergeTicket(merge.get(), path.c_str()), 0);
    ::setenv("ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET", "1", 1);
    const int rc = plugin.merge(path);
    ::unsetenv("ZQ_TESSALIN_MERGE_INKS_ON_SAME_SHEET");
    EXPECT_EQ(rc, -1) << plugin.transcript();
    EXPECT_TRUE(plugin.saw("Error while getting name of separation to set the color to black")) << plugin.transcript();
}
