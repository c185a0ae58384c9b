#include "ColourSettingsFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/LiveInkBookModel.h"
#include "Models/ModelNotifications.h"

#include "AppServices/Progress.h"
#include "AppServices/TextUtilities.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/LiveInkLinkShared/LiveInkLink.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <cstdlib>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace ModelsTest;

namespace {

const char* const kAlpha = "id=A1\nreleased=2024-03-05 10:20:30\nchanged=2024-06-01 08:00:00\nvalueA=7\nvalueB=9\n"
                           "pages=1\nrows=1\ncolumns=2\nink=0 0 0|Warm Red|live|WR|50 60 40\n";

// Opens the service client's session for the current colour library and
// sets the connection flag from the answer, as the service control does.
bool connectLiveInkService()
{
    const bool up = PantoneLive_Connect(colorLibrary()) == PantoneLive_OK;
    liveInkBooksModel()->setConnected(up);
    return up;
}

class LiveInkBookTest : public ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_service = m_dir / "service";
        std::filesystem::create_directories(m_service);
        writeLibrary("Alpha", kAlpha);
        writeLibrary("Beta", "id=B2\nstatus=7\npages=1\nrows=1\ncolumns=1\n");
        writeLibrary("Gamma", "id=G3\navailable=0\npages=1\nrows=1\ncolumns=1\n");
        ::setenv("PANTONELIVE_SERVICE", m_service.c_str(), 1);
        PantoneLive_ClearCallJournal();
    }
    void TearDown() override
    {
        liveInkBooksModel()->setConnected(false);
        PantoneLive_Disconnect();
        ::unsetenv("PANTONELIVE_SERVICE");
        ColourSettingsTest::TearDown();
    }
    void writeLibrary(const std::string& name, const std::string& text)
    {
        std::ofstream(m_service / (name + ".plib")) << text;
    }
    std::filesystem::path m_service;
};

} // namespace

TEST_F(LiveInkBookTest, WithoutAServiceItIsOfflineAndListsNothing)
{
    ::unsetenv("PANTONELIVE_SERVICE");
    auto live = liveInkBooksModel();
    int changes = 0;
    boost::signals2::scoped_connection c = live->changed.connect([&] { ++changes; });
    EXPECT_FALSE(connectLiveInkService());
    EXPECT_FALSE(live->isConnected());
    live->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(live->numChildren(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(live->pendingLibraryCount(), 0);
    EXPECT_EQ(live->liveChild(0), nullptr);
    Progress progress;
    EXPECT_FALSE(live->synchronizeAll(&progress));
    LiveInkBookModel alone("Alpha", LiveInkBookModel::NotDownloaded);
    EXPECT_FALSE(alone.synchronize(&progress));
    // The client itself says offline too.
    std::vector<std::string> names;
    std::vector<int> statuses;
    EXPECT_EQ(PantoneLive_Get_SyncStatusOfLibraries(names, statuses), PantoneLive_Offline);
    EXPECT_EQ(PantoneLive_SyncOneLibrary("Alpha", nullptr), PantoneLive_Offline);
    // Live books stay out of the ink books while offline.
    EXPECT_EQ(colorObjectDatabaseModel()->inkBooks()->numInkBooks(), 2);
}

TEST_F(LiveInkBookTest, ListsTheServiceLibrariesWithTheirStateAndValues)
{
    auto live = liveInkBooksModel();
    int connectionChanges = 0;
    boost::signals2::scoped_connection c = live->connectionChanged.connect([&] { ++connectionChanges; });
    ASSERT_TRUE(connectLiveInkService());
    EXPECT_EQ(connectionChanges, 1);
    live->setConnected(true);
    EXPECT_EQ(connectionChanges, 1);
    ASSERT_EQ(live->numChildren(), 3);
    const struct
    {
        const char* name;
        int state;
        const char* id;
        bool disabled;
    } cases[] = {
        {"Alpha", LiveInkBookModel::NotDownloaded, "A1", false},
        {"Beta", LiveInkBookModel::NotDownloaded, "B2", false},
        {"Gamma", LiveInkBookModel::Unavailable, "G3", true},
    };
    for (int i = 0; i < 3; ++i) {
        auto book = live->liveChild(i);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->libraryName(), cases[i].name);
        EXPECT_EQ(book->name(), cases[i].name);
        EXPECT_EQ(book->syncState(), cases[i].state) << cases[i].name;
        EXPECT_EQ(book->libraryId(), cases[i].id);
        EXPECT_EQ(book->isDisabled(), cases[i].disabled);
        EXPECT_TRUE(book->isWriteProtected());
        EXPECT_TRUE(book->isLiveInkBook());
        EXPECT_EQ(book->typeName(), "PANTONE LIVE INK BOOK");
        EXPECT_EQ(book->iconPath(), ":/SmallPantoneLiveIcon.png");
        EXPECT_EQ(book->key().classPath(), (Keywords::ObjectKeyPath{"LiveInkBook"}));
    }
    EXPECT_TRUE(logged("Unrecognised PantoneLive sync status: 7"));
    auto alpha = live->liveChild(0);
    EXPECT_EQ(alpha->valueA(), 7);
    EXPECT_EQ(alpha->valueB(), 9);
    EXPECT_EQ(alpha->releaseDate(), Keywords::DateTime(2024, 3, 5, 10 * 3600 + 20 * 60 + 30));
    EXPECT_EQ(alpha->changeDate(), Keywords::DateTime(2024, 6, 1, 8 * 3600));
    EXPECT_EQ(live->pendingLibraryCount(), 2);
    EXPECT_EQ(alpha->localInkBook(), nullptr);
    EXPECT_TRUE(alpha->downloadedDate().isNull());
    EXPECT_FALSE(live->isColorObject());
    EXPECT_EQ(live->typeName(), "PANTONE LIVE INK BOOKS");

    // A second fill keeps the models and updates their state.
    live->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(live->liveChild(0), alpha);
    EXPECT_EQ(live->liveChild(0)->libraryId(), "A1");

    // A failing status call leaves the list as it was.
    PantoneLive_FailCall("PantoneLive_Get_SyncStatusOfLibraries", 1);
    live->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(live->numChildren(), 3);
    EXPECT_TRUE(logged("PantoneLive_Get_SyncStatusOfLibraries() failed with error code: 4"));
}

TEST_F(LiveInkBookTest, SynchronisingDownloadsTheLibraryAsALiveInkBook)
{
    auto live = liveInkBooksModel();
    ASSERT_TRUE(connectLiveInkService());
    auto alpha = live->liveChild(0);
    Progress progress;
    std::vector<double> values;
    std::vector<std::string> texts;
    auto v = progress.connectValueSet([&](double x) { values.push_back(x); });
    auto t = progress.connectTextSet([&](const std::string& s) { texts.push_back(s); });
    ASSERT_TRUE(alpha->synchronize(&progress));
    EXPECT_EQ(values, (std::vector<double>{0.0, 50.0, 100.0}));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "SYNCHRONIZING LIBRARY: Alpha");
    EXPECT_EQ(alpha->syncState(), LiveInkBookModel::UpToDate);
    EXPECT_FALSE(std::filesystem::exists(PantoneLive_LockFile()));

    int changes = 0, alphaChanges = 0;
    boost::signals2::scoped_connection c = live->changed.connect([&] { ++changes; });
    boost::signals2::scoped_connection a =
        alpha->ColorObjectModel::changed.connect([&](const ColorObjectModel&) { ++alphaChanges; });
    // The notifications wait for the GUI thread's poster.
    std::vector<std::function<void()>> posted;
    setModelNotificationPoster([&](const std::function<void()>& f) { posted.push_back(f); });
    alpha->afterSynchronize();
    setModelNotificationPoster(nullptr);
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(alphaChanges, 1);
    EXPECT_EQ(alpha->localName(), "pl_Alpha");
    InkBookModelPtr local = alpha->localInkBook();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->bookType(), TCMS::LiveInkBook);
    EXPECT_TRUE(local->isWriteProtected());
    EXPECT_EQ(local->name(), "Alpha");
    ASSERT_EQ(local->numEntries(), 1);
    EXPECT_EQ(local->inks()[0]->inkName(), "Warm Red");
    EXPECT_FALSE(alpha->downloadedDate().isNull());
    EXPECT_FALSE(alpha->localChangeDate().isNull());

    live->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(live->liveChild(0)->syncState(), LiveInkBookModel::UpToDate);
    // The service changes the library: it shows as changed, and a full
    // synchronisation brings every pending library down.
    std::string text = kAlpha;
    text.replace(text.find("2024-06-01"), 10, "2024-07-01");
    writeLibrary("Alpha", text + "ink=0 0 1|Cool Blue|live|CB|40 0 -40\n");
    live->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(live->liveChild(0)->syncState(), LiveInkBookModel::ChangedOnService);
    Progress all;
    std::vector<std::string> allTexts;
    auto at = all.connectTextSet([&](const std::string& s) { allTexts.push_back(s); });
    EXPECT_TRUE(live->synchronizeAll(&all));
    ASSERT_FALSE(allTexts.empty());
    EXPECT_EQ(allTexts.front(), "SYNCHRONIZING ALL LIBRARIES");
    live->reload();
    EXPECT_EQ(live->liveChild(0)->syncState(), LiveInkBookModel::UpToDate);
    EXPECT_EQ(live->liveChild(1)->syncState(), LiveInkBookModel::NotDownloaded); // Beta's scripted answer
    EXPECT_TRUE(TIDB_BookExists(m_library, "pl_Beta"));
    local->loadChildren(true, nullptr, nullptr);
    EXPECT_EQ(local->numEntries(), 2);
}

// What the service sends becomes a book: a library whose ink is named with
// a control or format character is not stored, and a book already there
// stays as it was.
TEST_F(LiveInkBookTest, ALibraryWhoseInkNameHoldsAFormatCharacterIsNotStored)
{
    const std::string head = "id=D4\nchanged=2024-06-01 08:00:00\npages=1\nrows=1\ncolumns=2\n";
    const struct
    {
        const char* ink;
        const char* error; // "" when the library is stored
    } cases[] = {
        {"Warm\xE2\x80\x8BRed", "the library Delta cannot be stored: an ink name holds a control character: "
                                "Warm\\xE2\\x80\\x8BRed"},
        {"Warm Red\xF3\xA0\x80\x81", "the library Delta cannot be stored: an ink name holds a control character: "
                                     "Warm Red\\xF3\\xA0\\x80\\x81"},
        {"\xEF\xBB\xBFWarm Red", "the library Delta cannot be stored: an ink name holds a control character: "
                                 "\\xEF\\xBB\\xBFWarm Red"},
        {"Warm\xE2\x80\x8ARed", ""}, // U+200A, just before the zero-width space
    };
    ASSERT_TRUE(connectLiveInkService());
    for (const auto& c : cases) {
        writeLibrary("Delta", head + "ink=0 0 0|Deep Blue|live|DB|30 10 -50\nink=0 0 1|" + c.ink + "|live||50 60 40\n");
        const int result = PantoneLive_SyncOneLibrary("Delta", nullptr);
        if (*c.error) {
            EXPECT_EQ(result, PantoneLive_WriteFailed) << c.ink;
            EXPECT_EQ(lastErrorText(), c.error);
            EXPECT_FALSE(TIDB_BookExists(m_library, "pl_Delta")) << c.ink;
        } else {
            ASSERT_EQ(result, PantoneLive_OK) << lastErrorText();
            TInk* ink = TIDB_GetInk(m_library, "pl_Delta", c.ink);
            EXPECT_TRUE(ink) << c.ink;
            TInk_Kill(ink);
        }
    }
    // A stored book is replaced whole or not at all.
    writeLibrary("Delta", head
                              + "ink=0 0 0|Deep\xE2\x80\x8D"
                                "Blue|live|DB|30 10 -50\n");
    EXPECT_EQ(PantoneLive_SyncOneLibrary("Delta", nullptr), PantoneLive_WriteFailed);
    TInk* kept = TIDB_GetInk(m_library, "pl_Delta", "Deep Blue");
    EXPECT_TRUE(kept);
    TInk_Kill(kept);
    // The library's own name becomes the book's shown name, on its line.
    writeLibrary("Ep%0Asilon", head);
    EXPECT_EQ(PantoneLive_SyncOneLibrary("Ep\nsilon", nullptr), PantoneLive_WriteFailed);
    EXPECT_EQ(lastErrorText(),
              "the library Ep\\x0Asilon cannot be stored: its name holds a control character or is not UTF-8 text: "
              "Ep\\x0Asilon");
}

TEST_F(LiveInkBookTest, CancellingStopsTheDownloadAndReportsTheFailure)
{
    ASSERT_TRUE(connectLiveInkService());
    auto alpha = liveInkBooksModel()->liveChild(0);
    Progress progress;
    progress.cancel();
    EXPECT_FALSE(alpha->synchronize(&progress));
    EXPECT_TRUE(logged("PantoneLive_SyncOneLibrary(Alpha) failed with error code: 3"));
    EXPECT_EQ(alpha->syncState(), LiveInkBookModel::NotDownloaded);
    EXPECT_FALSE(TIDB_BookExists(m_library, "pl_Alpha"));
    LiveInkBookModel missing("Nowhere", LiveInkBookModel::NotDownloaded);
    EXPECT_FALSE(missing.synchronize(nullptr));
    EXPECT_TRUE(logged("PantoneLive_SyncOneLibrary(Nowhere) failed with error code: 2"));
}

TEST_F(LiveInkBookTest, OneSynchronisationAtATimeAndPlantedLinksAreLeftAlone)
{
    ASSERT_TRUE(connectLiveInkService());
    auto alpha = liveInkBooksModel()->liveChild(0);
    const std::string lock = PantoneLive_LockFile();
    ASSERT_FALSE(lock.empty());

    // Held by a running process (this one).
    std::ofstream(lock) << ::getpid();
    EXPECT_FALSE(alpha->synchronize(nullptr));
    EXPECT_TRUE(logged("PantoneLive_SyncOneLibrary(Alpha) failed with error code: 5"));
    EXPECT_TRUE(std::filesystem::exists(lock));

    // A link planted at the lock's place is neither followed nor removed.
    std::filesystem::remove(lock);
    const auto target = m_dir / "target.txt";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, lock);
    EXPECT_FALSE(alpha->synchronize(nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(lock));
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // Left by a process that is gone: taken over once.
    std::filesystem::remove(lock);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ofstream(lock) << child;
    EXPECT_TRUE(alpha->synchronize(nullptr));
    EXPECT_FALSE(std::filesystem::exists(lock));
}

TEST(LiveInkDates, AreReadByTheirDigitPositions)
{
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ErrorRecorder(errors));
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"2024-03-05 10:20:30", true}, {"2024/03/05T10.20.30", true},  {"2024-03-05", false},
        {"2024-03-05 10:20:3", false}, {"20x4-03-05 10:20:30", false}, {"", false},
    };
    for (const auto& c : cases) {
        const auto date = parseLiveInkDate(c.text);
        EXPECT_EQ(!date.isNull(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(date, Keywords::DateTime(2024, 3, 5, 37230)) << c.text;
        }
    }
    FaultJournal::ErrorLogger::install(nullptr);
    EXPECT_EQ(errors.size(), 4u);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].rfind("Could not parse date string: 2024-03-05", 0), 0u);
}

TEST_F(LiveInkBookTest, TheInkBooksFollowTheServiceConnectionWithoutAReload)
{
    ASSERT_TRUE(connectLiveInkService());
    auto alpha = liveInkBooksModel()->liveChild(0);
    ASSERT_TRUE(alpha->synchronize(nullptr));
    const auto books = colorObjectDatabaseModel()->inkBooks();
    books->loadChildren(true, nullptr, nullptr);
    const InkBookModelPtr local = books->findInkBook("pl_Alpha");
    ASSERT_TRUE(local);

    liveInkBooksModel()->setConnected(false);
    EXPECT_FALSE(books->findInkBook("pl_Alpha"));
    liveInkBooksModel()->setConnected(true);
    const InkBookModelPtr again = books->findInkBook("pl_Alpha");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bookType(), TCMS::LiveInkBook);
}
