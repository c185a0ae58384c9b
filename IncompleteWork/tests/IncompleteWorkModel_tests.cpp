/*
 * Tests the model that keeps unfinished work as numbered record folders below "w/iwr", one folder
 * per kind, each record in a "record.xml" with optional side files. Most tests lay out a tree in a
 * temporary folder, start a model on it with initialize() and compare the model's list, the tree
 * on disk and the logged errors. Stores are checked as a sequence: the new folder is written
 * beside the old one, and the old one goes afterwards, so that an interruption at any point leaves
 * something the next start can sort out. The reader functions and the global model are shared by
 * the whole process, so tests that change them put them back.
 */
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/tests/TestHelpers.h"

#include "AppServices/Progress.h"
#include "AppServices/tests/TestSupport.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// rfind() with position 0 can match only at the start of the line, so this is a prefix test.
// Messages that end in a path of the temporary folder can be counted that way without knowing the
// path.
int count(const std::vector<std::string>& lines, const std::string& prefix)
{
    return int(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The lookup holds two functions, not two numbers. Both capture their value by copy, so the result
// outlives this call.
ProoferLookup proofer(int station, int cms)
{
    return {[station] { return station; }, [cms] { return cms; }};
}

// The record is not stored yet: its number is -1 until the model gives it a folder. The fixed date
// keeps repeated runs alike.
boost::shared_ptr<RefineInksRecord> refineInks(int station, int cms, const std::string& strategy = "S")
{
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime(2024, 5, 6, 70));
    record->StationId = station;
    record->CmsId = cms;
    record->StrategyName = strategy;
    return record;
}

class IncompleteWorkModelTest : public ::testing::Test
{
protected:
    // Creates "w" and nothing below it. The folders "iwr" and those of the kinds are left to the
    // test or to the model's first store.
    void SetUp() override { fs::create_directories(temp.path / "w"); }
    std::string root() const { return temp.path.string(); }
    fs::path kind(const std::string& name) const { return temp.path / "w" / "iwr" / name; }
    // Writes straight to disk without a model, as if an earlier run had left the folder. The
    // strategy name "from <number>" repeats the folder's name as spelled, so that a test can tell
    // "7" from "007" after loading. Such records belong to station 1 and cms 2, which is what
    // proofer(1, 2) finds.
    void makeRecordFolder(const std::string& kindName, const std::string& number, bool withRecord)
    {
        fs::create_directories(kind(kindName) / number);
        if (withRecord) {
            auto record = refineInks(1, 2, "from " + number);
            saveRefineInksRecord((kind(kindName) / number / "record.xml").string(), record);
        }
    }
    // Stores the record file alone, with empty lists for the side files.
    IncompleteWorkModel::SaveFunction saveFunction()
    {
        return [](const IncompleteWorkRecordPtr& r, const std::string& folder, const std::string& file) {
            writeRefineInksRecordFiles(r, folder, file, {}, {});
        };
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before TCgats opens the file.
    boost::shared_ptr<TCgats> chart()
    {
        std::ofstream(temp.path / "source.cgats", std::ios::binary) << kChart;
        return boost::make_shared<TCgats>((temp.path / "source.cgats").string().c_str());
    }
    // Collects what the model logs while the test runs; the tests count lines in log.errors.
    ScopedRecordingLogger logger;
    TempFolder temp;
};

TEST_F(IncompleteWorkModelTest, NumbersNewRecordsInTheGapsOfTheFolder)
{
    // The numbers in use are 0, 2 and 5, so the new records must get 1 and then 3. After the
    // removal of record 0 the next one gets 0: the lowest free number is taken, not the one after
    // the highest.
    for (const char* n : {"0", "2", "5"})
        makeRecordFolder("refine-inks", n, true);
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    EXPECT_EQ(model.records().size(), 3u);
    std::string folder;
    EXPECT_EQ(model.newRecordFolder("refine-inks", folder), 1);
    EXPECT_EQ(model.newRecordFolder("refine-inks", folder), 1) << "handing out takes no number";
    auto first = refineInks(7, 7);
    // An empty first argument means that nothing is replaced; the record is just added.
    model.replaceRecord({}, first, saveFunction());
    EXPECT_EQ(first->recordNumber(), 1);
    EXPECT_EQ(first->folder(), kind("refine-inks").string() + "/1");
    auto second = refineInks(8, 8);
    model.replaceRecord({}, second, saveFunction());
    EXPECT_EQ(second->recordNumber(), 3);
    model.removeRecord(model.records().front());
    auto third = refineInks(9, 9);
    model.replaceRecord({}, third, saveFunction());
    EXPECT_EQ(third->recordNumber(), 0);
}

TEST_F(IncompleteWorkModelTest, TakesNumbersFromFolderNamesOnly)
{
    // "007" counts as number 7. Folder "1" has no record but still holds its number, while "12a",
    // "-3" and "tmp" are not numbers and are passed over even though they contain a good record.
    makeRecordFolder("refine-inks", "007", true);
    makeRecordFolder("refine-inks", "1", false);
    std::ofstream(kind("refine-inks") / "1" / "notes.txt") << "not a record";
    for (const char* other : {"12a", "-3", "tmp"})
        makeRecordFolder("refine-inks", other, true);
    std::ofstream(kind("refine-inks") / "0") << "a file, not a record folder";
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    // The file named "0" is missing from this set because only folders count as used. It still
    // blocks the name, which newRecordFolder() has to notice by itself.
    EXPECT_EQ(model.usedRecordNumbers("refine-inks"), (std::set<int>{1, 7}));
    ASSERT_EQ(model.records().size(), 1u);
    EXPECT_EQ(boost::dynamic_pointer_cast<RefineInksRecord>(model.records()[0])->StrategyName, "from 007");
    std::string folder;
    // "0" is taken by a file: the folder beside it gets the next number.
    EXPECT_EQ(model.newRecordFolder("refine-inks", folder), 2);
}

TEST_F(IncompleteWorkModelTest, ReadsOneOfTwoFoldersWithTheSameNumberAndReportsTheOther)
{
    makeRecordFolder("refine-inks", "7", true);
    makeRecordFolder("refine-inks", "007", true);
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    ASSERT_EQ(model.records().size(), 1u);
    // "007" is the one that is read, although it was made second, so the order of creation does
    // not decide. The other folder is reported instead of being dropped silently.
    EXPECT_EQ(boost::dynamic_pointer_cast<RefineInksRecord>(model.records()[0])->StrategyName, "from 007");
    EXPECT_EQ(count(logger.log.errors, "Duplicate record number 7"), 1);
}

TEST_F(IncompleteWorkModelTest, SkipsRecordsItCannotReadAndKeepsTheirNumbers)
{
    makeRecordFolder("refine-inks", "0", true);
    makeRecordFolder("refine-inks", "3", false);
    // One file is not well-formed XML, the other is a prepared faulty document. Both must be
    // skipped without ending the start.
    std::ofstream(kind("refine-inks") / "3" / "record.xml") << "<broken";
    makeRecordFolder("refine-inks", "4", false);
    fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / "bad" / "refine-inks-escape.xml",
                  kind("refine-inks") / "4" / "record.xml");
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    EXPECT_EQ(model.records().size(), 1u);
    // The numbers of unreadable records stay taken. If they were given out again, a new store
    // would land in a folder that still holds someone's data.
    EXPECT_EQ(model.usedRecordNumbers("refine-inks"), (std::set<int>{0, 3, 4}));
    EXPECT_EQ(count(logger.log.errors, "Failed to read refine spot colors record file: "), 2);
    EXPECT_TRUE(fs::exists(kind("refine-inks") / "3" / "record.xml"));
}

TEST_F(IncompleteWorkModelTest, ReadsOnlyRegularRecordFilesInsideTheTree)
{
    // A good record outside the tree, and the entries that stand in for
    // "record.xml" in folders 1 to 4.
    makeRecordFolder("elsewhere", "9", true);
    const fs::path outside = kind("elsewhere") / "9" / "record.xml";
    makeRecordFolder("refine-inks", "0", true);
    for (const char* n : {"1", "2", "3", "4"})
        makeRecordFolder("refine-inks", n, false);
    // Opening a FIFO for reading blocks until a writer comes, so a model that simply opened
    // "record.xml" would hang at the start.
    const fs::path fifo = kind("refine-inks") / "1" / "record.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Three kinds of link: to a good record outside the tree, to the FIFO of folder 1, and to a
    // file that does not exist. The first would load without trouble if links were followed, so
    // only the check on the file's type keeps it out.
    fs::create_symlink(outside, kind("refine-inks") / "2" / "record.xml");
    fs::create_symlink(fifo, kind("refine-inks") / "3" / "record.xml");
    fs::create_symlink(kind("refine-inks") / "4" / "absent.xml", kind("refine-inks") / "4" / "record.xml");
    // A FIFO in place of a store's marker must not stop the start either.
    makeRecordFolder("refine-inks", "5", true);
    ASSERT_EQ(::mkfifo((kind("refine-inks") / "5" / ".supersedes").c_str(), 0600), 0);

    IncompleteWorkModel model(root());
    // The start runs in a thread of its own, so that a hang shows as a timeout and a failed
    // expectation instead of stopping the whole test run.
    auto started = std::async(std::launch::async, [&] { return model.initialize(nullptr); });
    const bool waited = started.wait_for(std::chrono::seconds(60)) != std::future_status::ready;
    if (waited) {
        // Let each reader blocked on a FIFO go, so that the test ends.
        while (started.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            for (const fs::path& f : {fifo, kind("refine-inks") / "5" / ".supersedes"}) {
                // With O_NONBLOCK, opening for writing fails at once if no reader has the FIFO
                // open. If one does, opening and closing gives that reader an end of file and lets
                // it go on. The loop repeats because the start may then block on the other FIFO.
                const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        ADD_FAILURE() << "the start waited on a FIFO";
    }
    ASSERT_TRUE(started.get());
    std::set<std::string> read;
    for (const auto& r : model.records())
        read.insert(boost::dynamic_pointer_cast<RefineInksRecord>(r)->StrategyName);
    // Folder 5 is read in spite of the FIFO in place of its marker; folders 1 to 4 give the four
    // errors counted below and keep their numbers.
    EXPECT_EQ(read, (std::set<std::string>{"from 0", "from 5"}));
    EXPECT_EQ(model.usedRecordNumbers("refine-inks"), (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(count(logger.log.errors, "Record file is not a regular file, not read: "), 4);
    // Nothing outside the tree was touched.
    EXPECT_TRUE(fs::exists(outside));
    // Read directly, the same entries are refused with the reason.
    for (const char* n : {"1", "2", "3"})
        if (!waited)
            EXPECT_THROW(loadRefineInksRecord((kind("refine-inks") / n / "record.xml").string()), std::runtime_error)
                << n;
}

TEST_F(IncompleteWorkModelTest, NeitherReadsNorRemovesInAKindFolderThatIsALink)
{
    // Outside the tree: a record, and a folder that looks like the leftover
    // of an interrupted store, which the start would remove in the tree.
    const fs::path outside = temp.path / "outside";
    fs::create_directories(outside / "0");
    saveRefineInksRecord((outside / "0" / "record.xml").string(), refineInks(1, 2, "outside"));
    fs::create_directories(outside / "1");
    std::ofstream(outside / "1" / ".incomplete") << "";
    fs::create_directories(kind("refine-inks").parent_path());
    // The link stands where the kind folder would be, so each path below it looks as if it were
    // inside the tree.
    fs::create_directory_symlink(outside, kind("refine-inks"));
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    EXPECT_TRUE(model.records().empty());
    EXPECT_EQ(count(logger.log.errors, "Record folder is a symbolic link, not read: "), 1);
    // Both folders must survive: the start may neither read the record nor clean up the one marked
    // ".incomplete", because following the link would delete files outside the tree.
    EXPECT_TRUE(fs::exists(outside / "0" / "record.xml"));
    EXPECT_TRUE(fs::exists(outside / "1" / ".incomplete"));
    // Nor is a record stored there.
    std::string folder;
    // A new folder would also end up behind the link, so the request is refused with an exception
    // and "2" is never made.
    EXPECT_THROW(model.newRecordFolder("refine-inks", folder), std::runtime_error);
    EXPECT_FALSE(fs::exists(outside / "2"));
}

TEST_F(IncompleteWorkModelTest, SurvivesAReaderThatThrowsAnythingOrNothing)
{
    makeRecordFolder("refine-inks", "0", true);
    makeRecordFolder("refine-inks", "1", true);
    int calls = 0;
    // The reader is set for the class, not for one model, and this one refers to a local variable.
    // It has to be replaced before the test returns.
    IncompleteWorkModel::setReader(IncompleteWorkRecord::RefineInksRecord,
                                   [&](const std::string&) -> IncompleteWorkRecordPtr {
                                       // An int is not a std::exception, so only a handler for
                                       // every type catches it. The second call returns null,
                                       // which must be counted as a failed read and not put into
                                       // the list.
                                       if (++calls == 1)
                                           throw 42;
                                       return {};
                                   });
    IncompleteWorkModel model(root());
    const bool ok = model.initialize(nullptr);
    // Restored before the expectations, so later tests read real records whatever the outcome
    // here.
    IncompleteWorkModel::setReader(IncompleteWorkRecord::RefineInksRecord, [](const std::string& path) {
        return IncompleteWorkRecordPtr(loadRefineInksRecord(path));
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(model.records().empty());
    EXPECT_EQ(count(logger.log.errors, "Failed to read refine spot colors record file: "), 2);
}

TEST_F(IncompleteWorkModelTest, StartsWithoutWriteFolderButCannotStore)
{
    fs::remove_all(temp.path / "w");
    IncompleteWorkModel model(root());
    // A missing write folder is logged but does not make the start fail; the error comes with the
    // first store, which needs the folder.
    ASSERT_TRUE(model.initialize(nullptr));
    EXPECT_EQ(count(logger.log.errors, "IncompleteWorkModel::readRecordsInFolder() cms w folder does not exist: "), 9);
    auto record = refineInks(1, 1);
    try {
        model.replaceRecord({}, record, saveFunction());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cms write folder does not exist");
    }
    // The failure is logged as well as thrown, and the record does not enter the list.
    EXPECT_EQ(count(logger.log.errors, "Error when writing incomplete work record to file: Cms write folder"), 1);
    EXPECT_TRUE(model.records().empty());
}

namespace {

// Every entry of a kind folder and of its record folders, as relative names.
std::set<std::string> treeOf(const fs::path& kindFolder)
{
    std::set<std::string> names;
    std::error_code ec;
    // The overloads with an error code are used so that a missing kind folder gives an empty set
    // instead of an exception. The tests use this to compare a whole tree in one expectation.
    for (fs::recursive_directory_iterator it(kindFolder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(fs::relative(it->path(), kindFolder).string());
    return names;
}

std::string strategyOf(const IncompleteWorkRecordPtr& record)
{
    // Gives an empty string for a null pointer or a record of another kind, so a wrong result
    // shows up as a failed comparison and not as a crash.
    auto refine = boost::dynamic_pointer_cast<RefineInksRecord>(record);
    return refine ? refine->StrategyName : std::string();
}

} // namespace

TEST_F(IncompleteWorkModelTest, StartRemovesWhatKilledStoresAndRemovalsLeft)
{
    makeRecordFolder("refine-inks", "0", true); // a record, with a temporary beside it
    std::ofstream(kind("refine-inks") / "0" / "record.xml.tmp-0123456789ab") << "<half";
    makeRecordFolder("refine-inks", "1", false); // empty
    makeRecordFolder("refine-inks", "2", false); // temporaries only
    std::ofstream(kind("refine-inks") / "2" / "record.xml.tmp") << "<half";
    fs::create_directories(kind("refine-inks") / "2" / "Iteration0");
    std::ofstream(kind("refine-inks") / "2" / "Iteration0" / "chart0.cgats.tmp-00000000000a") << "x";
    makeRecordFolder("refine-inks", "3", true); // a store cut short before its moment
    // The marker is an empty file; that it exists is what counts. The folder holds a complete
    // "record.xml" and still goes, because the marker says that its store never reached its end.
    std::ofstream(kind("refine-inks") / "3" / ".incomplete");
    makeRecordFolder("refine-inks", "4.removed", true);               // a removal cut short
    std::ofstream(kind("refine-inks") / "x.tmp-0123456789ab") << "x"; // a temporary in the kind folder
    makeRecordFolder("rsc1", "6", true);                              // replaced by 5, still there
    makeRecordFolder("refine-inks", "5", true);
    // The marker names the replaced record by kind folder and number. Here the old record lies in
    // another kind folder, so the start has to follow the name across folders to finish the
    // replacement.
    std::ofstream(kind("refine-inks") / "5" / ".supersedes") << "rsc1/6\n";
    makeRecordFolder("refine-inks", "7", false); // not a record, but not ours to remove
    std::ofstream(kind("refine-inks") / "7" / "notes.txt") << "kept";
    // An import cut short, and a folder not of that form.
    fs::create_directories(temp.path / "w" / "iwr" / ".staging-Ab12Cd" / "x");
    fs::create_directories(temp.path / "w" / "iwr" / ".staging-other");

    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    // What stays is the records themselves and the folder with a foreign file. The temporary
    // beside record 0 and the ".supersedes" marker of record 5 are gone as well, so a second start
    // finds nothing left to do here.
    EXPECT_EQ(treeOf(kind("refine-inks")),
              (std::set<std::string>{"0", "0/record.xml", "5", "5/record.xml", "7", "7/notes.txt"}));
    EXPECT_FALSE(fs::exists(kind("rsc1"))) << "the emptied old kind folder goes too";
    EXPECT_FALSE(fs::exists(temp.path / "w" / "iwr" / ".staging-Ab12Cd"));
    EXPECT_TRUE(fs::exists(temp.path / "w" / "iwr" / ".staging-other"));
    ASSERT_EQ(model.records().size(), 2u);
    EXPECT_EQ(strategyOf(model.records()[0]), "from 0");
    EXPECT_EQ(strategyOf(model.records()[1]), "from 5");
    // Folder 7 has no record but still exists, so its number stays taken.
    EXPECT_EQ(model.usedRecordNumbers("refine-inks"), (std::set<int>{0, 5, 7}));
    // One message for folder 3, two for the folders 1 and 2 that held no record, and one for
    // "rsc1/6".
    EXPECT_EQ(count(logger.log.errors, "Removed the record folder of an interrupted store: "), 1);
    EXPECT_EQ(count(logger.log.errors, "Removed a record folder without a record: "), 2);
    EXPECT_EQ(count(logger.log.errors, "Removed the record replaced by an interrupted store: "), 1);
}

// A model without the colour settings' folder would find its tree in the
// working folder: it removes nothing there and stores nothing; one whose
// folder is the working folder itself (".") is a store like any other.
TEST_F(IncompleteWorkModelTest, WithoutAFolderTheStartRemovesNothingInTheWorkingFolder)
{
    // Three leftovers that a start would normally remove, so it shows at once whether the model
    // has touched the tree.
    makeRecordFolder("refine-inks", "4.removed", true);
    std::ofstream(kind("refine-inks") / "x.tmp-0123456789ab") << "x";
    fs::create_directories(temp.path / "w" / "iwr" / ".staging-Ab12Cd" / "x");
    // The working folder belongs to the whole process. It is put back at the end, so that later
    // tests do not run inside a temporary folder that is gone by then.
    const fs::path was = fs::current_path();
    fs::current_path(temp.path);
    {
        // An empty root would turn the paths into relative ones such as "w/iwr", which exist here
        // on purpose. The model must treat the empty name as having no store.
        IncompleteWorkModel model("");
        model.initialize(nullptr);
        EXPECT_TRUE(model.records().empty());
        EXPECT_TRUE(fs::exists(kind("refine-inks") / "4.removed" / "record.xml"));
        EXPECT_TRUE(fs::exists(kind("refine-inks") / "x.tmp-0123456789ab"));
        EXPECT_TRUE(fs::exists(temp.path / "w" / "iwr" / ".staging-Ab12Cd"));
        std::string folder;
        EXPECT_THROW(model.newRecordFolder("refine-inks", folder), std::runtime_error);
    }
    {
        // "." leads to the same tree, but it was given explicitly. The same leftovers must now be
        // removed, which also proves that the first half left them alone for the right reason.
        IncompleteWorkModel model(".");
        ASSERT_TRUE(model.initialize(nullptr));
        EXPECT_FALSE(fs::exists(kind("refine-inks") / "4.removed"));
        EXPECT_FALSE(fs::exists(kind("refine-inks") / "x.tmp-0123456789ab"));
        EXPECT_FALSE(fs::exists(temp.path / "w" / "iwr" / ".staging-Ab12Cd"));
    }
    fs::current_path(was);
}

TEST_F(IncompleteWorkModelTest, AStoreLeavesNoMarkersAndReplacesItsPredecessor)
{
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    model.storeRefineInksRecord(proofer(1, 2), refineInks(1, 2, "first"), {}, {});
    model.storeRefineInksRecord(proofer(1, 2), refineInks(1, 2, "second"), {}, {});
    // The second record is in folder 1, not 0, because the first still held 0 while the second was
    // being written. Neither ".incomplete" nor ".supersedes" may stay behind after a store that
    // ran to its end.
    EXPECT_EQ(treeOf(kind("refine-inks")), (std::set<std::string>{"1", "1/record.xml"}));
    IncompleteWorkModel again(root());
    ASSERT_TRUE(again.initialize(nullptr));
    ASSERT_EQ(again.records().size(), 1u);
    EXPECT_EQ(strategyOf(again.findRefineInksRecord(proofer(1, 2))), "second");
}

TEST_F(IncompleteWorkModelTest, AKilledStoreLeavesTheLastAcknowledgedRecordOrTheNextOne)
{
    // A child stores generation after generation for one proofer and
    // acknowledges each through a pipe after the store returned; it is
    // killed at a random moment, and the next start must find exactly one
    // record: the last acknowledged one, or the one whose store was cut
    // short after its moment.
    std::mt19937 random(53);
    int baseline = -1; // the generation found at the last start
    int cycles = 0, advanced = 0;
    while (cycles < 40) {
        ++cycles;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stores without end and leaves only by _exit() or by the signal. A normal
        // return would run the destructors of its copy of the fixture and with them the rest of
        // the test program.
        if (child == 0) {
            ::close(fds[0]);
            IncompleteWorkModel model(root());
            if (!model.initialize(nullptr))
                ::_exit(2);
            // Goes on from the generation on disk. With 7 found the child stores 8 next, so the
            // numbers rise across all cycles and tell old records from new ones.
            const auto found = model.findRefineInksRecord(proofer(1, 2));
            for (int generation = found ? std::stoi(found->StrategyName) + 1 : 0;; ++generation) {
                model.storeRefineInksRecord(proofer(1, 2), refineInks(1, 2, std::to_string(generation)), {}, {});
                // An int is far below the size up to which a pipe write is atomic, so the parent
                // reads a whole number or nothing, even when the child is killed in between.
                if (::write(fds[1], &generation, sizeof generation) != sizeof generation)
                    ::_exit(3);
            }
        }
        ::close(fds[1]);
        // Killed once it has stored a generation, however slowly a busy
        // machine lets it start, at some moment of the stores after it.
        int acknowledged = baseline, value = 0;
        if (::read(fds[0], &value, sizeof value) == sizeof value)
            acknowledged = value;
        ::usleep(useconds_t(std::uniform_int_distribution<int>(1000, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit codes 2 and 3 mean that the child failed by itself. Without this check such a
        // cycle could pass as one that was killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
        // Collects the acknowledgements still waiting in the pipe. The loop ends at the end of
        // file, which comes only once every writing end is closed: the child's by its death and
        // the parent's own right after the fork.
        while (::read(fds[0], &value, sizeof value) == sizeof value)
            acknowledged = value;
        ::close(fds[0]);

        // Plays the next start after the kill: it cleans up what the child left before the records
        // are compared.
        IncompleteWorkModel model(root());
        ASSERT_TRUE(model.initialize(nullptr));
        const auto records = model.records();
        if (acknowledged < 0 && records.empty())
            continue;
        ASSERT_EQ(records.size(), 1u) << "cycle " << cycles;
        // With 7 acknowledged, 7 and 8 are both right: 8 may have been completed on disk before
        // its acknowledgement was written. 6 would be a lost store, and 9 cannot be, since 8 would
        // have been acknowledged first.
        const int found = std::stoi(strategyOf(records[0]));
        EXPECT_TRUE(found == acknowledged || found == acknowledged + 1)
            << "cycle " << cycles << ": found " << found << ", acknowledged " << acknowledged;
        const auto tree = treeOf(kind("refine-inks"));
        EXPECT_EQ(tree.size(), 2u) << "cycle " << cycles << ": one folder and its record.xml";
        // The comparison adds 1 or 0. The parent waits for at least one acknowledgement before it
        // kills, so each cycle should move past the generation it began with.
        advanced += found > baseline;
        baseline = found;
    }
    EXPECT_EQ(advanced, cycles) << "a cycle whose acknowledged store did not stay";
}

TEST_F(IncompleteWorkModelTest, ReportsProgressPerFolderAndPerGroup)
{
    for (const char* n : {"0", "1", "2", "3"})
        makeRecordFolder("refine-inks", n, true);
    IncompleteWorkModel model(root());
    Progress folderProgress;
    std::vector<double> folderValues;
    auto c1 = folderProgress.connectValueSet([&](double v) { folderValues.push_back(v); });
    // Reads a single kind folder without initialize(). Four record folders make steps of 25, with
    // a 0 at the beginning.
    model.readRecordsInFolder(&folderProgress, "refine-inks", [](const std::string& path) {
        return IncompleteWorkRecordPtr(loadRefineInksRecord(path));
    });
    EXPECT_EQ(folderValues, (std::vector<double>{0, 25, 50, 75, 100}));

    IncompleteWorkModel whole(root());
    Progress top;
    std::vector<double> values;
    auto c2 = top.connectValueSet([&](double v) { values.push_back(v); });
    ASSERT_TRUE(whole.initialize(&top));
    // The start reports five groups of 20 percent each. Other values may come in between, so only
    // the ends of the groups are looked for, and the sorted check makes sure that the value never
    // falls back.
    for (double end : {20.0, 40.0, 60.0, 80.0, 100.0})
        EXPECT_NE(std::find(values.begin(), values.end(), end), values.end()) << end;
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(IncompleteWorkModelTest, RollsBackAFailedStore)
{
    makeRecordFolder("refine-inks", "0", true);
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    auto previous = model.records().front();
    const std::string previousBytes = slurp(kind("refine-inks") / "0" / "record.xml");
    auto record = refineInks(1, 2);
    // A folder the model would never give, so that the check below can tell a restored value from
    // one that was cleared.
    record->setFolder("/somewhere/else");
    const auto dateBefore = record->creationDate().toStorageString();
    // Fails as late as it can: it has already put a file into the new folder and changed the
    // record when it throws. Both have to be undone.
    const IncompleteWorkModel::SaveFunction failing = [](const IncompleteWorkRecordPtr& r, const std::string& folder,
                                                         const std::string&) {
        std::ofstream(folder + "/partial.txt") << "x";
        r->setCreationDate(Keywords::DateTime(1999, 1, 1, 1));
        throw std::runtime_error("disk full");
    };
    EXPECT_THROW(model.replaceRecord(previous, record, failing), std::runtime_error);
    // The folder goes with its partial file, so number 1 is free again. A folder left here would
    // hold its number for good.
    EXPECT_FALSE(fs::exists(kind("refine-inks") / "1"));
    EXPECT_EQ(model.firstFreeRecordNumber("refine-inks"), 1);
    EXPECT_EQ(record->folder(), "/somewhere/else");
    EXPECT_EQ(record->recordNumber(), -1);
    EXPECT_EQ(record->creationDate().toStorageString(), dateBefore);
    ASSERT_EQ(model.records().size(), 1u);
    // The same object is still in the list and its file is unchanged, so the previous record must
    // not be touched until the new one is saved.
    EXPECT_EQ(model.records().front(), previous);
    EXPECT_EQ(slurp(kind("refine-inks") / "0" / "record.xml"), previousBytes);

    // An empty function is refused with a std::runtime_error. Calling it would throw
    // std::bad_function_call, which is not derived from that type.
    EXPECT_THROW(model.replaceRecord(previous, record, {}), std::runtime_error);
    EXPECT_EQ(model.records().size(), 1u);
}

TEST_F(IncompleteWorkModelTest, ReplacesARecordByItselfIntoANewFolder)
{
    makeRecordFolder("refine-inks", "0", true);
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    auto record = model.records().front();
    // Old and new record are the same object, and storing gives it a new folder. The folder to
    // delete is therefore the one it had before the store; taken from the record afterwards, it
    // would be the new folder.
    model.replaceRecord(record, record, saveFunction());
    // The list must hold the record once, neither twice nor not at all.
    ASSERT_EQ(model.records().size(), 1u);
    EXPECT_EQ(model.records().front(), record);
    EXPECT_EQ(record->recordNumber(), 1);
    EXPECT_TRUE(fs::exists(kind("refine-inks") / "1" / "record.xml"));
    EXPECT_FALSE(fs::exists(kind("refine-inks") / "0"));
    EXPECT_EQ(model.usedRecordNumbers("refine-inks"), (std::set<int>{1}));
}

TEST_F(IncompleteWorkModelTest, RemovesTheKindFolderWithItsLastRecord)
{
    makeRecordFolder("refine-inks", "0", true);
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    ASSERT_TRUE(model.removeRefineInksRecord(proofer(1, 2)));
    // The kind folder goes as soon as it is empty. The second removal finds no record and says so
    // with false, not with an exception.
    EXPECT_FALSE(fs::exists(kind("refine-inks")));
    EXPECT_FALSE(model.removeRefineInksRecord(proofer(1, 2)));

    makeRecordFolder("refine-inks", "0", true);
    // A foreign file keeps the kind folder: it is removed only if nothing else is in it, not
    // together with its contents.
    std::ofstream(kind("refine-inks") / "notes.txt") << "kept";
    IncompleteWorkModel second(root());
    ASSERT_TRUE(second.initialize(nullptr));
    ASSERT_TRUE(second.removeRefineInksRecord(proofer(1, 2)));
    EXPECT_TRUE(fs::exists(kind("refine-inks") / "notes.txt"));
}

TEST_F(IncompleteWorkModelTest, NeverDeletesOutsideTheRecordTree)
{
    fs::create_directories(temp.path / "precious");
    auto record = refineInks(1, 1);
    // The folder exists but lies outside "w/iwr". Deleting whatever path a record carries would
    // remove it.
    record->setFolder((temp.path / "precious").string());
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    model.removeRecord(record);
    EXPECT_TRUE(fs::exists(temp.path / "precious"));
    auto inMemory = refineInks(1, 1);
    // This record was never stored and has no folder of its own. The removal must not take that
    // for the root of the tree.
    model.removeRecord(inMemory);
    EXPECT_TRUE(fs::exists(temp.path / "w"));
}

TEST_F(IncompleteWorkModelTest, StoresARefineInksRunWithItsSideFilesAndFindsItAtTheNextStart)
{
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    std::vector<boost::shared_ptr<TTintRefinement>> tints;
    // Three refinements and two iterations of two charts each, so that a mix-up of the two levels
    // or of their counts shows in the file names.
    for (int i = 0; i < 3; ++i)
        tints.push_back(boost::make_shared<TTintRefinement>(TTintRefinement{"ink", {double(i)}, {0.5}, {}}));
    std::vector<std::vector<boost::shared_ptr<TCgats>>> charts{{chart(), chart()}, {chart(), chart()}};
    auto record = refineInks(3, 4);
    model.storeRefineInksRecord(proofer(3, 4), record, tints, charts);
    const fs::path folder = kind("refine-inks") / "0";
    for (const char* file : {"0.txt", "1.txt", "2.txt", "Iteration0/chart0.cgats", "Iteration0/chart1.cgats",
                             "Iteration1/chart0.cgats", "Iteration1/chart1.cgats", "record.xml"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // The record keeps names relative to its folder. The chart names leave out the "Iteration"
    // folder, which follows from the position in the outer list, so both inner lists are the same.
    EXPECT_EQ(record->TintRefinementFileNames, (std::vector<std::string>{"0.txt", "1.txt", "2.txt"}));
    EXPECT_EQ(
        record->IterationCgatsFileNames,
        (std::vector<std::vector<std::string>>{{"chart0.cgats", "chart1.cgats"}, {"chart0.cgats", "chart1.cgats"}}));

    auto replacement = refineInks(3, 4, "second");
    // The replacement has no side files, so its name lists are empty, and the first record's
    // folder goes with all eight of its files.
    model.storeRefineInksRecord(proofer(3, 4), replacement, {}, {});
    EXPECT_EQ(model.records().size(), 1u);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(replacement->TintRefinementFileNames.empty());

    IncompleteWorkModel next(root());
    ASSERT_TRUE(next.initialize(nullptr));
    auto found = next.findRefineInksRecord(proofer(3, 4));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->StrategyName, "second");
    // Station and cms id must both match; the same station with another cms id finds nothing. A
    // lookup made by default finds nothing either and does no harm.
    EXPECT_FALSE(next.findRefineInksRecord(proofer(3, 5)));
    EXPECT_FALSE(next.findRefineInksRecord(ProoferLookup()));
}

TEST_F(IncompleteWorkModelTest, FindsAProoferWithoutOutputDeviceByCmsIdMinusOne)
{
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    // Here -1 is an ordinary value to compare. The search must not read it as "not found" or as
    // matching everything.
    model.storeRefineInksRecord(proofer(5, -1), refineInks(5, -1), {}, {});
    EXPECT_TRUE(model.findRefineInksRecord(proofer(5, -1)));
}

TEST_F(IncompleteWorkModelTest, DropsTheNewFolderWhenAChartIsInError)
{
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    // The file does not exist, so this object is in error from the beginning, which shows only
    // when the chart is to be written. The good chart before it must not keep the folder alive.
    auto broken = boost::make_shared<TCgats>((temp.path / "none.cgats").string().c_str());
    std::vector<std::vector<boost::shared_ptr<TCgats>>> charts{{chart(), broken}};
    try {
        model.storeRefineInksRecord(proofer(1, 1), refineInks(1, 1), {}, charts);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to write measurements");
    }
    EXPECT_EQ(count(logger.log.errors, "Error generating CGATS: "), 1);
    EXPECT_FALSE(fs::exists(kind("refine-inks") / "0"));
    EXPECT_TRUE(model.records().empty());
}

TEST_F(IncompleteWorkModelTest, AsksEveryRecordAboutAColourObject)
{
    IncompleteWorkModel model(root());
    ASSERT_TRUE(model.initialize(nullptr));
    // With no records loaded, nothing is in use; the empty object must be accepted as a question
    // and not lead to an error.
    EXPECT_FALSE(model.isObjectUsed({}));
    EXPECT_TRUE(model.recordsUsingObject({}).empty());
}

TEST_F(IncompleteWorkModelTest, ListsChartFilesInNumberOrder)
{
    EXPECT_TRUE(listFilesWithExtension((temp.path / "missing").string(), ".cgats").empty());
    // As text "chart10" comes before "chart2"; by number it has to come after it. The extension is
    // compared with its case, so "chart1.CGATS" is left out, and so is the folder "dir.cgats" made
    // below, as it is not a file.
    for (const char* name : {"chart10.cgats", "chart2.cgats", "chart0.cgats", "chart1.CGATS", "notes.txt"})
        std::ofstream(temp.path / name) << "x";
    fs::create_directory(temp.path / "dir.cgats");
    const auto files = listFilesWithExtension(root(), ".cgats");
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files[0]).filename(), "chart0.cgats");
    EXPECT_EQ(fs::path(files[1]).filename(), "chart2.cgats");
    EXPECT_EQ(fs::path(files[2]).filename(), "chart10.cgats");
}

TEST_F(IncompleteWorkModelTest, KeepsOneGlobalModel)
{
    // Clears whatever an earlier test may have left, since the model is shared by the whole
    // process.
    resetIncompleteWorkModel();
    EXPECT_EQ(incompleteWorkModel(), nullptr);
    ASSERT_TRUE(initIncompleteWorkModel(root(), nullptr));
    IncompleteWorkModel* first = incompleteWorkModel();
    ASSERT_NE(first, nullptr);
    Progress progress;
    // A second call keeps the first model and ignores the new folder, but still returns true and
    // brings the progress to 100, so that a caller waiting for the end is not left hanging.
    EXPECT_TRUE(initIncompleteWorkModel("/elsewhere", &progress));
    EXPECT_EQ(incompleteWorkModel(), first);
    EXPECT_EQ(first->folder(), root());
    EXPECT_EQ(progress.value(), 100);
    // Leaves no global model behind that would point into this test's temporary folder.
    resetIncompleteWorkModel();
    EXPECT_EQ(incompleteWorkModel(), nullptr);
}

TEST(IncompleteWorkModelNames, NamesKindFoldersByVersion)
{
    // Version 0 is the bare name without a digit, so folders from before the numbering keep their
    // names.
    EXPECT_EQ(versionedFolderName("rsc", 0), "rsc");
    EXPECT_EQ(versionedFolderName("rsc", 3), "rsc3");
    EXPECT_EQ(currentKindFolderName(2), "rsc3");
    EXPECT_EQ(currentKindFolderName(4), "profiles1");
    EXPECT_EQ(currentKindFolderName(6), "refine-inks");
    // Lists the current folder first and then the older ones down to the bare name. Kinds 2 and 9
    // both have "rsc3" as their current folder.
    EXPECT_EQ(kindFolderNames(9), (std::vector<std::string>{"rsc3", "rsc2", "rsc1", "rsc"}));
    EXPECT_EQ(kindFolderNames(4), (std::vector<std::string>{"profiles1", "profiles"}));
}

} // namespace
