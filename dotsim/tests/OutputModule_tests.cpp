// Output modules: the logical names defined around their start, loading by
// name, the order of the calls and the dictionaries they get, and the
// failures of each step.
#include "dotsim/JobRun.h"
#include "dotsim/OutputJob.h"
#include "dotsim/OutputLogicalNames.h"
#include "dotsim/OutputModule.h"
#include "dotsim/PageBands.h"
#include "dotsim/ProofJob.h"

#include "OutputFixtures.h"

#include "Imported/CommonDefsShared/LogicalNames.h"
#include "Imported/anydict/AnyDict.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using outputtest::Journal;
using outputtest::LineRecorder;
using outputtest::ScratchFolder;

// The description the renderer ships, in the "dat" folder beside it.
std::string shippedDescriptionFolder()
{
    // readlink writes no terminating zero, so the text is built from the returned count. For
    // "/build/bin/tests" the result is "/build/bin". If the call fails the path is empty, rfind
    // finds nothing and the folder comes out as an empty string.
    char exe[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string path = n > 0 ? std::string(exe, size_t(n)) : std::string();
    return path.substr(0, path.rfind('/'));
}

// Reads a logical name back as text. An undefined name gives "<undefined>", so a check can tell it
// from a name defined as an empty string.
std::string value(const char* name)
{
    std::string v;
    return lognam(name, v) ? v : "<undefined>";
}

// Gives each test a zeroed job record with a few settings, an empty module record and one logical
// name defined by the host, "output". A test changes the record, tells the journal how the module
// should behave, and then calls start().
class OutputModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(journal.ready());
        // Zero is the neutral value for the settings a test leaves alone: no duplex, no passwords,
        // null pointers.
        std::memset(&job, 0, sizeof job);
        // The record carries a ".dll" name while the journal is set up as "libqrnout_journal.so";
        // the loader has to get from one to the other.
        std::strcpy(job.moduleFile, "qrnout_journal.dll");
        std::strcpy(job.compression, "LZW");
        std::strcpy(job.rtlProoferType, "none");
        // The record holds just a pointer, so the buffer is a member of the fixture and lives as
        // long as the job does.
        job.outputFile = file;
        job.resolution = 1270;
        job.bitsPerSample = 8;
        job.outputKind = 2;
        // What the host had defined before the job.
        deflognam("output", "before.tif");
        // Names left over from another test would look like the host's own. With all but "output"
        // undefined, a test can check both ways of setting back: to an old value, and to no
        // definition.
        for (const std::string& n : dotsim::savedOutputNames())
            if (n != "output")
                deflognam(n.c_str(), nullptr);
        // Undefined by name as well, so the starting state doesn't depend on whether the saved
        // list holds them.
        for (const char* n : {"configuration", "gdi_to_file", "papersize", "paper_roll_fed"})
            deflognam(n, nullptr);
    }
    void TearDown() override
    {
        // The dictionary handed out through start() belongs to the caller. The pointer is still
        // null when nothing was handed out, and deleting null does nothing.
        delete jobSettings;
        deflognam("output", nullptr);
    }
    // Runs the whole start with the configuration name "Proof". Without a factory of its own a
    // test gets the fixture's, which checks no dictionaries; a test of the checks passes one that
    // has a description.
    int start(const FeedbackContext* feedback = nullptr, CDictContainerFactory* with = nullptr)
    {
        return dotsim::startOutputModule(&module, &job, "Proof", &jobSettings, with ? with : &factory, feedback);
    }

    Journal journal{"libqrnout_journal.so"};
    OutputJob job;
    // The braces set the procedure pointers to null before the first load.
    OutputModule module{};
    CStringKeyDict* jobSettings = nullptr;
    // Made without a description file, so it lets keys through unchecked. The key "planes" passes
    // with this factory and is refused with the one made from the shipped description.
    CDictContainerFactory factory;
    char file[64] = "/proofs/cold/proof.tif";
};

} // namespace

TEST(OutputLogicalNames, SavesThirtyEightNames)
{
    // Pins the size of the list: adding or dropping a saved name has to be matched by a change
    // here.
    EXPECT_EQ(dotsim::savedOutputNames().size(), 38u);
    for (const std::string& n : dotsim::savedOutputNames())
        for (char c : n)
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << n; // the form modules look up
}

// Runs Set_Proofer_Options on a nearly empty record for each kind of output and compares the
// logical names it defines. A row lists the names that matter for its kind; names it leaves out
// are not checked.
TEST(OutputLogicalNames, DefinesTheValuesOfEachKindOfOutput)
{
    struct Case
    {
        int kind;
        // A plain function pointer, so the lambdas in the table can't capture anything and have to
        // set the record from constants or their own statics.
        void (*prepare)(OutputJob&);
        std::map<std::string, std::string> expected;
    } cases[] = {
        {2,
         [](OutputJob&) {},
         {{"output", "proof.tif"},
          {"outdir", "/proofs/cold"},
          {"ocompress", "LZW"},
          {"splitsep", "0"},
          {"antialias", ""},
          {"duplex", ""},
          {"qrnproofext1", "qrnoututil_proof.dll"},
          {"qrnoutgeneric_dll", ""},
          {"indigo_m1", " "},
          {"printername", "<undefined>"},
          {"oformat", "<undefined>"},
          {"pdf_open_passwd", "<undefined>"}}},
        {3, [](OutputJob& j) { j.dimlightMode = 1; }, {{"splitsep", "1"}}},
        {2,
         [](OutputJob& j) {
             // An alignment of 0 is defined for duplex and for centring alike. The next row
             // centres without duplex and gets an empty "duplex" beside the same alignment.
             j.duplex = 1;
             j.shortSideDuplex = 1;
         },
         {{"duplex", "1"}, {"shortsideduplex", "1"}, {"alignment", "0"}}},
        {2, [](OutputJob& j) { j.centerPage = 1; }, {{"alignment", "0"}, {"duplex", ""}}},
        {1, [](OutputJob&) {}, {{"printername", ""}}},
        {8,
         [](OutputJob& j) {
             // The configuration name passed to Set_Proofer_Options, "Proof", turns up in
             // "configuration". Kind 1 above has no device name and still gets "printername",
             // defined as empty.
             std::strcpy(j.deviceName, "Office");
             j.toFile = 1;
         },
         {{"printername", "Office"}, {"configuration", "Proof"}, {"gdi_to_file", "1"}}},
        {4,
         [](OutputJob& j) {
             // A supply of 0 comes out as "paper_roll_fed" 1, and splitting pages as "singlefile"
             // 0. The sizes are written with six decimals, so 29.7 becomes "29.700000". The null
             // paper name gives an empty "papersize".
             j.paperSupply = 0;
             j.paperHeight = 29.7;
             j.paperWidth = 21;
             j.splitPages = 1;
             std::strcpy(j.encoding, "ASCII85");
         },
         {{"oformat", "ps"},
          {"ppdoptions", "0"},
          {"singlefile", "0"},
          {"data_encoding", "ASCII85"},
          {"papersize", ""},
          {"papersize_height", "29.700000"},
          {"papersize_width", "21.000000"},
          {"paper_roll_fed", "1"},
          {"monochrome_output", "0"}}},
        {10,
         [](OutputJob& j) {
             // No permission password is asked for, yet its names are defined, as "0" and empty.
             // Pages are not split here, so "singlefile" is 1, the reverse of the row above.
             j.pdfOpenPasswordRequired = 1;
             std::strcpy(j.pdfOpenPassword, "open sesame");
             std::strcpy(j.pdfVersion, "1.6");
         },
         {{"oformat", "pdf"},
          {"qrnproofext2", "qrnext_xmp_proof.dll"},
          {"pdf_version", "1.6"},
          {"pdf_open_passwd_req", "1"},
          {"pdf_open_passwd", "open sesame"},
          {"pdf_perm_passwd_req", "0"},
          {"pdf_perm_passwd", ""},
          {"pdf_printperm", "0"},
          {"singlefile", "1"}}},
        {12,
         [](OutputJob& j) {
             // For kind 12 the proofer type decides: with "pdf" the PDF names are defined, and the
             // next row, where the type is empty, leaves "oformat" undefined.
             std::strcpy(j.vynProoferType, "pdf");
             j.pdfPermissionPasswordRequired = 1;
             std::strcpy(j.pdfPermissionPassword, "perm");
             j.pdfPrintPermission = 1;
         },
         {{"oformat", "pdf"}, {"pdf_perm_passwd_req", "1"}, {"pdf_perm_passwd", "perm"}, {"pdf_printperm", "1"}}},
        {12, [](OutputJob&) {}, {{"oformat", "<undefined>"}}}, // a proof server without PDF output
        {9,
         [](OutputJob& j) {
             // Numbers keep their sign, so a retain of -1 becomes "-1". In the first row, which
             // leaves this flag at zero, "indigo_m1" is a single blank and not "0".
             j.indigoM1 = 1;
             j.indigoPrintPriority = 50;
             j.indigoRetain = -1;
             j.indigoPutInHold = true;
             j.variableData = 1;
         },
         {{"qrnoutgeneric_dll", "qrnout_jlticf.dll"},
          {"qrnoutgeneric_class", "CQrnOutJltIcf"},
          {"indigo_m1", "1"},
          {"indigo_printpriority", "50"},
          {"indigo_retain", "-1"},
          {"indigo_putinhold", "1"},
          {"indigo_jobcomment", ""},
          {"proof_variabledata", "1"}}},
        {7,
         [](OutputJob& j) {
             // The record keeps the pointer after the lambda has returned, so the array must be
             // static. The paper name "JOB" defines no "papersize", while "A4" in the next row is
             // passed on as it is.
             static char job[] = "JOB";
             j.paperName = job;
         },
         {{"papersize", "<undefined>"}}},
        {7,
         [](OutputJob& j) {
             static char a4[] = "A4";
             j.paperName = a4;
         },
         {{"papersize", "A4"}}},
    };
    for (const Case& c : cases) {
        OutputJob job;
        // Each row starts from zeroes, so a value can't carry over from the row before.
        std::memset(&job, 0, sizeof job);
        char file[] = "/proofs/cold/proof.tif";
        job.outputFile = file;
        std::strcpy(job.compression, "LZW");
        job.outputKind = c.kind;
        c.prepare(job);
        // With everything undefined beforehand, an expected "<undefined>" proves that this kind of
        // output leaves the name alone.
        for (const std::string& n : dotsim::savedOutputNames())
            deflognam(n.c_str(), nullptr);
        for (const char* n : {"configuration", "gdi_to_file", "papersize", "paper_roll_fed"})
            deflognam(n, nullptr);
        // Receives what the names held before the job, and is needed again to set them back.
        dotsim::SavedLogicalNames saved;
        ASSERT_EQ(dotsim::Set_Proofer_Options(&job, &saved, "Proof"), 0);
        // The path is split at its last slash: "/proofs/cold/proof.tif" gives "proof.tif" for
        // "output" and "/proofs/cold" for "outdir".
        for (const auto& [name, expected] : c.expected)
            EXPECT_EQ(value(name.c_str()), expected) << "kind " << c.kind << " " << name;
        dotsim::restoreOutputLogicalNames(&saved);
        // Kinds 4 and 10, and kind 12 with PDF, did define "oformat", so for them this shows that
        // the restore removes a name which had no earlier value.
        EXPECT_EQ(value("oformat"), "<undefined>") << c.kind;
    }
    // A null job is refused with -1 and not read; the null for the saved names goes with it.
    EXPECT_EQ(dotsim::Set_Proofer_Options(nullptr, nullptr, "Proof"), -1);
}

// Checks that a PDF password is readable as a logical name during the job, stays out of the
// environment and is gone when the saved names go out of scope.
TEST(OutputLogicalNames, PasswordsStayInTheProcessAndGoOnEveryPath)
{
    OutputJob job;
    std::memset(&job, 0, sizeof job);
    job.outputKind = 11;
    job.pdfOpenPasswordRequired = 1;
    std::strcpy(job.pdfOpenPassword, "s3cret");
    // Undefined first, so that the value to set back is "no definition" and the last check can
    // tell the difference.
    deflognam("pdf_open_passwd", nullptr);
    {
        dotsim::SavedLogicalNames saved;
        ASSERT_EQ(dotsim::Set_Proofer_Options(&job, &saved, "Proof"), 0);
        EXPECT_EQ(value("pdf_open_passwd"), "s3cret");
        // Environment variables are passed on to child processes. Both spellings are looked up
        // because the logical name is in lower case, while modules may show it in capitals.
        EXPECT_EQ(std::getenv("pdf_open_passwd"), nullptr);
        EXPECT_EQ(std::getenv("PDF_OPEN_PASSWD"), nullptr);
        // Leaving the scope without restoring, as an early return would.
    }
    // The destructor of the saved names has set them back, since nothing in the block called the
    // restore function.
    EXPECT_EQ(value("pdf_open_passwd"), "<undefined>");
}

TEST(OutputLogicalNames, RedefinesTheFileAndDuplexNamesForTheNextJob)
{
    OutputJob job;
    std::memset(&job, 0, sizeof job);
    char file[] = "/out/cold/p_2.tif";
    job.outputFile = file;
    std::strcpy(job.compression, "None");
    job.duplex = 1;
    job.shortSideDuplex = 1;
    // Takes no record of saved names, so the definitions stay in force after the call. That is why
    // the test undefines all six itself at the end.
    dotsim::redefineOutputLogicalNames(&job);
    EXPECT_EQ(value("output"), "p_2.tif");
    EXPECT_EQ(value("outdir"), "/out/cold");
    EXPECT_EQ(value("ocompress"), "None");
    EXPECT_EQ(value("duplex"), "1");
    EXPECT_EQ(value("shortsideduplex"), "1");
    EXPECT_EQ(value("alignment"), "0");
    for (const char* n : {"output", "outdir", "ocompress", "duplex", "shortsideduplex", "alignment"})
        deflognam(n, nullptr);
}

TEST_F(OutputModules, StartRunsTheCallsInOrderWithTheNamesDefinedAndSetsThemBack)
{
    // The arguments are the call that fails, the call that throws, the resolution the module
    // reports and its version. Null or zero means that the module does nothing special there.
    journal.reset(nullptr, nullptr, 0, "journal 1.0");
    // Declared before the start, as it has to be in place when the lines it looks for are logged.
    LineRecorder lines;
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(journal.calls(),
              (std::vector<std::string>{"open", "get_param feedback none", "jobsettings", "startjob"}));
    // calls() gives the bare sequence, entries() adds what the module saw during each call: the
    // dictionary and the logical names.
    const std::vector<std::string> e = journal.entries();
    // The names are in force from the first call on. A dash stands for a name that is undefined,
    // like the password, and also for an empty one, like "duplex" for this kind of output.
    EXPECT_EQ(e[0], "open OUTPUT=proof.tif OUTDIR=/proofs/cold OCOMPRESS=LZW SPLITSEP=0 PDF_OPEN_PASSWD=- "
                    "PPDOptions=- DUPLEX=-");
    // The resolution and bits come from the record. The job name is "proof", as in the output
    // file, and not the configuration's "Proof".
    EXPECT_EQ(e[3], "startjob jobinfo: bps=8 name=[proof] ppi=1270 | OUTPUT=proof.tif OUTDIR=/proofs/cold "
                    "OCOMPRESS=LZW SPLITSEP=0 PDF_OPEN_PASSWD=- PPDOptions=- DUPLEX=-");
    // The names hold just for the duration of the start: the host's value is back, and "outdir",
    // which the host had not defined, is undefined again.
    EXPECT_EQ(value("output"), "before.tif");
    EXPECT_EQ(value("outdir"), "<undefined>");
    // The caller gets a dictionary even when the module puts nothing in it, as here where it
    // reports no resolution.
    ASSERT_NE(jobSettings, nullptr);
    EXPECT_EQ(jobSettings->size(), 0u);
    // No size goes with the buffer, so it has to be large enough for whatever the module answers.
    char version[256] = "";
    EXPECT_EQ(module.qrnout_get_param("version", version), 1);
    EXPECT_STREQ(version, "journal 1.0");
    // These were zero or empty in the fixture's module record, so the start has filled them in.
    EXPECT_EQ(module.word0, 2);
    EXPECT_EQ(module.word1, 1);
    EXPECT_STREQ(module.label, "Unknown");
    EXPECT_TRUE(lines.saw("Loading extensions"));
    dotsim::unloadOutputModule(&module, &job);
    // Unloading clears the procedure pointers, so none is left pointing into the closed library.
    EXPECT_EQ(module.qrnout_open, nullptr);
}

// Its address is what counts: the test looks at whether the module was given a function, not at
// what the function prints. The signature has to match the member of FeedbackContext.
int hostMessage(int, int, const char*, const char*, ...) { return 0; }

TEST_F(OutputModules, HandsTheHostsMessageFunctionToTheModule)
{
    journal.reset();
    FeedbackContext host{1, nullptr, nullptr, nullptr, hostMessage, nullptr, nullptr};
    ASSERT_EQ(start(&host), 0);
    // The same call reads "get_param feedback none" when start() gets no feedback context.
    EXPECT_EQ(journal.entries()[1], "get_param feedback set");
    dotsim::unloadOutputModule(&module, &job);
}

TEST_F(OutputModules, ResolutionMustComeFromTheRecordOrTheModule)
{
    // Zero means that the record knows no resolution, and the module then has to supply one in its
    // job settings.
    job.resolution = 0;
    journal.reset();
    {
        LineRecorder lines;
        EXPECT_EQ(start(), -1);
        EXPECT_TRUE(lines.saw("Output resolution unknown !"));
        EXPECT_TRUE(lines.saw("Error while setting up output module"));
        // The module was already open when the resolution turned out to be missing, so the failing
        // start has to close it.
        EXPECT_EQ(journal.calls().back(), "close");
    }
    EXPECT_EQ(value("output"), "before.tif"); // set back on the failing path too
    journal.reset(nullptr, nullptr, 600);
    ASSERT_EQ(start(), 0);
    ASSERT_NE(jobSettings, nullptr);
    // The 600 given to the journal comes back in the dictionary, where the module stored it as a
    // real number.
    EXPECT_DOUBLE_EQ(jobSettings->at("dpi_v").real(), 600);
    // The job still carries the record's resolution.
    EXPECT_NE(journal.entries().back().find("ppi=0"), std::string::npos) << journal.entries().back();
    dotsim::unloadOutputModule(&module, &job);
}

// Makes one step after another fail, by return value or by exception, and checks the log lines,
// the calls made and the names afterwards.
TEST_F(OutputModules, EachFailingStepIsReportedAndEndsTheStart)
{
    struct Case
    {
        // failAt names the call that returns an error, throwAt the one that throws. A row uses one
        // and leaves the other null.
        const char* failAt;
        const char* throwAt;
        const char* line;
        // A module whose open fails isn't closed. From the next step on, "close" ends the list,
        // also after an exception.
        std::vector<std::string> calls;
    } cases[] = {
        {"open", nullptr, "Error in Output module while opening (qrnout open)", {"open"}},
        {"jobsettings",
         nullptr,
         "Error in Output module while getting job related settings (qrnout jobsettings)",
         {"open", "get_param feedback none", "jobsettings", "close"}},
        {"startjob",
         nullptr,
         "Error in Output module while initializing job parameters (qrnout startjob )",
         {"open", "get_param feedback none", "jobsettings", "startjob", "close"}},
        {nullptr,
         "startjob",
         "Tessalin internal error (ripout_startjob())",
         {"open", "get_param feedback none", "jobsettings", "startjob", "close"}},
    };
    for (const Case& c : cases) {
        journal.reset(c.failAt, c.throwAt);
        LineRecorder lines;
        // The caller sees -1 whichever step failed; the cause is in the log line alone.
        EXPECT_EQ(start(), -1) << c.line;
        EXPECT_TRUE(lines.saw(c.line)) << c.line;
        // This general line is logged in addition to the one naming the step.
        EXPECT_TRUE(lines.saw("Error while setting up output module")) << c.line;
        EXPECT_EQ(journal.calls(), c.calls) << c.line;
        EXPECT_EQ(value("output"), "before.tif") << c.line;
    }
}

TEST_F(OutputModules, LoadingNeedsTheLibraryAndEveryProcedure)
{
    struct Case
    {
        const char* file;
        // The result tells the causes apart: -1 when the library can't be loaded, -2 when it loads
        // but lacks a procedure.
        int rc;
        const char* line;
    } cases[] = {
        {"qrnout_incomplete.dll", -2, "Cannot find adres for procedure qrnout_get_param"},
        {"no_such_module.dll", -1, "Cannot load DLL  no_such_module.dll"},
        {"../bin/qrnout_journal.dll", -1, "Cannot load DLL  ../bin/qrnout_journal.dll"}, // names only, no paths
        {"", -1, "Cannot load DLL"},
    };
    for (const Case& c : cases) {
        std::strcpy(job.moduleFile, c.file);
        LineRecorder lines;
        EXPECT_EQ(dotsim::loadOutputModule(&module, &job), c.rc) << c.file;
        EXPECT_TRUE(lines.saw(c.line)) << c.file;
        // Through start() both causes become -1, with a line of its own after the loader's.
        EXPECT_EQ(start(), -1) << c.file;
        EXPECT_TRUE(lines.saw("Error while loading DLL")) << c.file;
    }
    EXPECT_EQ(value("output"), "before.tif");
    std::strcpy(job.moduleFile, "QRNOUT_JOURNAL.DLL"); // the extension in any case; the name as it is
    EXPECT_EQ(dotsim::loadOutputModule(&module, &job), -1);
    // Capitals in the extension alone don't matter: this still finds the journal library.
    std::strcpy(job.moduleFile, "qrnout_journal.DLL");
    EXPECT_EQ(dotsim::loadOutputModule(&module, &job), 0);
    dotsim::unloadOutputModule(&module, &job);
}

// Follows a started module through a page, its separations and blank lines, then makes each of
// these steps fail in turn without a new start.
TEST_F(OutputModules, PagesSeparationsAndBlankLines)
{
    journal.reset();
    ASSERT_EQ(start(), 0);
    // The order is height, width, copies, as the entry "height=30 ncopies=2 width=6" shows.
    ASSERT_EQ(dotsim::startOutputPage(&module, 30, 6, 2), 0);
    CStringKeyDict sepinfo;
    sepinfo["planes"] = 2;
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    // Two lines of two planes: each line is a "newscan" followed by a "putscan".
    ASSERT_EQ(dotsim::writeBlankLines(&module, 2, 6, 2, 8), 0);
    // Zero lines is no error and calls nothing, which the count of entries below proves.
    EXPECT_EQ(dotsim::writeBlankLines(&module, 0, 6, 2, 8), 0);
    const std::vector<std::string> e = journal.entries();
    // Four entries from the start, one for the page, one for the separations and two for each of
    // the two blank lines: 4 + 1 + 1 + 4 = 10.
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[4], "startpage pageinfo: height=30 ncopies=2 width=6");
    EXPECT_EQ(e[5], "startseparations sepinfo: planes=2");
    EXPECT_EQ(e[6], "newscan");
    EXPECT_EQ(e[7], "putscan blank0 blank0"); // every plane cleared and marked blank
    EXPECT_EQ(e[9], "putscan blank0 blank0");

    journal.reset("putscan");
    LineRecorder lines;
    EXPECT_EQ(dotsim::writeBlankLines(&module, 3, 6, 2, 8), -1);
    EXPECT_TRUE(lines.saw("Error in Output module while transferring data to device/file (qrnout putscan, line 0)"));
    journal.reset("startpage");
    // The module's own code, 5, is handed back as it is, unlike the start of a job, which answers
    // -1.
    EXPECT_EQ(dotsim::startOutputPage(&module, 30, 6, 1), 5);
    EXPECT_TRUE(lines.saw("Error in Output module while initializing device/file (qrnout startpage : 5)"));
    journal.reset(nullptr, "startseparations");
    // An exception in the module is caught and turned into a code of its own, so callers have just
    // a return value to look at.
    EXPECT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), dotsim::kOutputModuleThrew);
    EXPECT_TRUE(lines.saw("Tessalin internal error (ripout_startseparations())"));
    dotsim::unloadOutputModule(&module, &job);
}

TEST_F(OutputModules, DictionariesThatFitTheShippedDescriptionReachTheModule)
{
    // This factory reads the description, so each dictionary is compared with it before or after
    // the module handles it.
    CDictContainerFactory checked(shippedDescriptionFolder() + "/dat/qrnoutapi.xml", 0);
    // With 600 reported, the module's job settings aren't empty, so they are checked too.
    journal.reset(nullptr, nullptr, 600);
    ASSERT_EQ(start(nullptr, &checked), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 30, 6, 2), 0);
    OutputInk colours[2] = {{"Cyan", "Process"}, {"Black", "Process"}};
    // A separate record with just the inks, because the dictionary is built from these two fields.
    // It points at the local array, which has to outlive the call.
    OutputJob inks{};
    inks.colourCount = 2;
    inks.outputInks = colours;
    CStringKeyDict sepinfo = dotsim::separationsDictionary(inks);
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    EXPECT_EQ(journal.calls(), (std::vector<std::string>{"open", "get_param feedback none", "jobsettings", "startjob",
                                                         "startpage", "startseparations"}));

    // A key the description does not name never reaches the module.
    sepinfo["planes"] = 2;
    LineRecorder lines;
    // A refused dictionary ends in the same code as an exception thrown by the module.
    EXPECT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), dotsim::kOutputModuleThrew);
    EXPECT_TRUE(lines.saw("Dictionary \"sepinfo\" does not fit its description in " + checked.file()
                          + ": the key planes is not described"));
    EXPECT_TRUE(lines.saw("Error in Output module while initializing device/file (qrnout startseparations : 17)"));
    EXPECT_EQ(journal.calls().back(), "startseparations");
    // The last call would read "startseparations" from the first, good dictionary as well. The
    // unchanged count of six is what shows that the second one did not get through.
    EXPECT_EQ(journal.calls().size(), 6u);
    dotsim::unloadOutputModule(&module, &job);
}

TEST_F(OutputModules, ADescriptionTheDictionariesDoNotFitStopsTheStart)
{
    ScratchFolder scratch;
    const std::string file = scratch.file("api.xml");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the factory gets its path. It declares "ppi" as an integer, which the job sends as a
    // real, and gives "jobsettings" no keys.
    std::ofstream(file) << "<qrnoutapi>"
                           "<dictionary name=\"jobinfo\"><key name=\"name\" type=\"list\" items=\"text\"/>"
                           "<key name=\"ppi\" type=\"integer\"/><key name=\"bps\" type=\"integer\"/></dictionary>"
                           "<dictionary name=\"jobsettings\"/>"
                           "</qrnoutapi>";
    CDictContainerFactory checked(file, 0);
    struct Case
    {
        // With 0 the module leaves its settings empty, they fit, and the job's own dictionary is
        // the first to fail. With 600 it adds "dpi_v" and the start ends one step earlier.
        double dpi;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
    } cases[] = {
        {0,
         {"Dictionary \"jobinfo\" does not fit its description in " + file + ": ppi is of type real, not integer",
          "Error in Output module while initializing job parameters (qrnout startjob )"},
         {"open", "get_param feedback none", "jobsettings", "close"}},
        // The module's own settings are checked when it has filled them.
        {600,
         {"Dictionary \"jobsettings\" does not fit its description in " + file + ": the key dpi_v is not described",
          "Error in Output module while getting job related settings (qrnout jobsettings)"},
         {"open", "get_param feedback none", "jobsettings", "close"}},
    };
    for (const Case& c : cases) {
        journal.reset(nullptr, nullptr, c.dpi);
        LineRecorder lines;
        EXPECT_EQ(start(nullptr, &checked), -1);
        for (const std::string& line : c.lines)
            EXPECT_TRUE(lines.saw(line)) << line;
        EXPECT_TRUE(lines.saw("Error while setting up output module"));
        // Both rows expect the same calls: in the first, "startjob" is refused before the module
        // is called.
        EXPECT_EQ(journal.calls(), c.calls);
    }
}

// Works through the logical names that createDictFactory reads: whether to check, which
// description to use, and the program folder to fall back on.
TEST(DictionaryFactory, LogicalNamesChooseTheDescription)
{
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch.path() / "prog" / "dat");
    const std::string named = scratch.file("named.xml");
    const std::string shipped = scratch.file("prog/dat/qrnoutapi.xml");
    for (const std::string& f : {named, shipped})
        std::ofstream(f) << "<qrnoutapi/>";
    const std::string prog = scratch.file("prog");
    const char* const undefined = nullptr;
    struct Case
    {
        // Undefined and "0" switch the check off, even with a description named. "1" and "2"
        // switch it on.
        const char* check;
        // A named file wins over the program folder. An empty name counts as none, so the file is
        // then sought in "dat" below that folder.
        const char* xml;
        std::string ravelo;
        // Keeps an empty folder apart from an undefined one: the empty one gives a factory without
        // a file, the undefined one gives no factory at all.
        bool defineRavelo;
        std::string file;  // the description the factory reads
        std::string error; // or the ERR line of a factory not made
    } cases[] = {
        {undefined, named.c_str(), prog, true, "", ""},
        {"0", named.c_str(), prog, true, "", ""},
        {"1", named.c_str(), prog, true, named, ""},
        {"2", undefined, prog, true, shipped, ""},
        {"1", "", prog + "/", true, shipped, ""},
        {"1", undefined, "", true, "", ""}, // an empty folder: no file
        {"1", undefined, "", false, "",
         "TS_KERNEL_ERR  Cannot create dict container factory. Reason: Environment variable \"zq_prog_ravelo\" is not set"},
        {"1", undefined, scratch.file("nowhere"), true, "",
         "TS_KERNEL_ERR  Cannot read the dictionary description " + scratch.file("nowhere") + "/dat/qrnoutapi.xml"},
        {"1", undefined, scratch.path().string(), true, "",
         "TS_KERNEL_ERR  Cannot read the dictionary description " + scratch.file("dat/qrnoutapi.xml")},
    };
    deflognam("qrn_DictContainerDebug", "4");
    for (const Case& c : cases) {
        deflognam("qrn_DictContainerCheck", c.check);
        deflognam("qrn_DictContainerXml", c.xml);
        // A null pointer removes the definition, so nothing stays from the row before.
        deflognam("zq_prog_ravelo", c.defineRavelo ? c.ravelo.c_str() : nullptr);
        LineRecorder lines;
        // The caller owns the factory. A null pointer means that none could be made, and the
        // reason is in the log.
        std::unique_ptr<CDictContainerFactory> factory(dotsim::createDictFactory());
        if (c.error.empty()) {
            ASSERT_NE(factory, nullptr) << c.ravelo;
            EXPECT_EQ(factory->file(), c.file) << (c.check ? c.check : "-") << " " << c.ravelo;
            EXPECT_EQ(factory->debug(), 4);
        } else {
            EXPECT_EQ(factory, nullptr);
            ASSERT_FALSE(lines.lines().empty());
            EXPECT_EQ(lines.lines().back(), c.error);
        }
    }
    for (const char* n : {"qrn_DictContainerDebug", "qrn_DictContainerCheck", "qrn_DictContainerXml", "zq_prog_ravelo"})
        deflognam(n, nullptr);
    // With none of the four names defined there is still a factory, with no file and debug level
    // 0.
    std::unique_ptr<CDictContainerFactory> plain(dotsim::createDictFactory());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->file(), "");
    EXPECT_EQ(plain->debug(), 0);
}

// Makes "putscan" fail for several inputs and checks which error line the hand-over logs.
TEST_F(OutputModules, AFailedHandOverIsNamedAfterTheJobsInput)
{
    journal.reset();
    ASSERT_EQ(start(), 0);
    ASSERT_EQ(dotsim::startOutputPage(&module, 4, 6, 1), 0);
    CStringKeyDict sepinfo;
    sepinfo["planes"] = 2;
    ASSERT_EQ(dotsim::startOutputSeparations(&module, &sepinfo), 0);
    struct Case
    {
        // The job case chooses the text: 0 and 1 give the general line, 2 and 3 the one about
        // Contone. The bits don't, as both 1 and 8 occur with each text.
        int jobCase, bits;
        const char* line;
    } cases[] = {
        {0, 1, "TS_KERNEL_ERR  Error while handing over data to the output module\n"},
        {1, 8, "TS_KERNEL_ERR  Error while handing over data to the output module\n"},
        {2, 1, "TS_KERNEL_ERR  error in transferring Contone lines to output\n"},
        {3, 8, "TS_KERNEL_ERR  error in transferring Contone lines to output\n"},
    };
    for (const Case& c : cases) {
        // Changed on a copy, so the fixture's record stays as it was for the unload at the end.
        OutputJob settings = job;
        settings.colourCount = 2;
        settings.bitsPerSample = c.bits;
        dotsim::ProofJob proof;
        proof.jobCase = c.jobCase;
        proof.outputWidth = proof.outputImageWidth = 6;
        dotsim::ScanLineBlock block;
        ASSERT_EQ(dotsim::allocateScanLineBlock(&block, 2, 2, 4), 0);
        // The module stays started; this clears the journal and makes the next "putscan" fail.
        journal.reset("putscan");
        LineRecorder lines;
        EXPECT_EQ(dotsim::handOverBlock(&proof, &module, settings, &block, 1), -1) << c.jobCase;
        EXPECT_TRUE(lines.saw(c.line)) << c.jobCase;
        // The block belongs to the test, which frees it after a failed hand-over too.
        dotsim::freeScanLineBlock(&block);
    }
    dotsim::unloadOutputModule(&module, &job);
}

// Starts a second job on a module that is already running. It needs the names of the first job
// again, with its own file and duplex setting on top.
TEST_F(OutputModules, TheNextOutputJobStartsWithTheFirstJobsNamesAndItsOwnFileAndDuplex)
{
    job.outputKind = 10;
    job.pdfOpenPasswordRequired = 1;
    std::strcpy(job.pdfOpenPassword, "open sesame");
    job.centerPage = 1;
    journal.reset();
    ASSERT_EQ(start(), 0);
    // Centring alone leaves DUPLEX empty for the first job.
    EXPECT_NE(journal.entries().back().find("PDF_OPEN_PASSWD=open sesame PPDOptions=- DUPLEX=-"), std::string::npos)
        << journal.entries().back();
    // The second page's file.
    char next[64] = "/proofs/cold/proof_2.tif";
    // The record now points at this local buffer, which stays in scope until the module is
    // unloaded.
    job.outputFile = next;
    // No second open takes place. The names, set back after the first start, are defined anew just
    // for this call.
    ASSERT_EQ(dotsim::startNextOutputJob(&module, &job, "Proof"), 0);
    EXPECT_EQ(journal.calls().back(), "startjob");
    const std::string seen = journal.entries().back();
    EXPECT_NE(seen.find("| OUTPUT=proof_2.tif OUTDIR=/proofs/cold OCOMPRESS=LZW"), std::string::npos) << seen;
    // The duplex setting is still 0, but it is now written as "0" where the first job had an empty
    // name.
    EXPECT_NE(seen.find("PDF_OPEN_PASSWD=open sesame PPDOptions=- DUPLEX=0"), std::string::npos) << seen;
    // What the host had is back afterwards.
    EXPECT_EQ(value("output"), "before.tif");
    // The password is undefined again once the second job has started, as after the first.
    EXPECT_EQ(value("pdf_open_passwd"), "<undefined>");

    journal.reset("startjob");
    LineRecorder lines;
    // The module's code 5 appears in the message, while the caller gets -1. The host's names are
    // set back on this path too.
    EXPECT_EQ(dotsim::startNextOutputJob(&module, &job, "Proof"), -1);
    EXPECT_TRUE(lines.saw("Error in Output module while initializing job parameters (qrnout startjob : 5)"));
    EXPECT_EQ(value("output"), "before.tif");
    dotsim::unloadOutputModule(&module, &job);
}
