// The ink-library service control: every log-on result with its message
// and error line, log-ons against the stand-in service folder (accounts,
// locked and expired users, the cache of another account), logging off,
// offline use, and that the password reaches no log line.
#include "Controller/InkLibraryServiceControl.h"

#include "ProofingTestSupport.h"

#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/LiveInkLinkShared/LiveInkLink.h"
#include "Models/LiveInkBookModel.h"
#include "Preferences/PantoneLivePreferences.h"

#include <boost/signals2/connection.hpp>

#include <fstream>

namespace {

using namespace ProofingTest;

// TearDown searches the log and the client's journal for this text, so it must be distinctive
// enough not to turn up there by chance.
constexpr const char* kPassword = "pl-Secret#42";
constexpr const char* kProductId = "TESTPROD01";

class InkLibraryServiceControlTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_saved = *PantoneLivePreferences::instance();
        // Loaded before anything else touches the service; TearDown destroys the colour-settings
        // control again at its end.
        ASSERT_TRUE(ColorSettingsControl::instance()->loadCMS(folders.cms, folders.dgc));
        service = folders.base / "service";
        fs::create_directories(service);
        // Fields are separated by tabs and the third, the state, is optional. The stream is a
        // temporary, so the file is closed and complete at the end of the statement.
        std::ofstream(service / "accounts") << "# account, password, state\n"
                                            << "anna\t" << kPassword << "\n"
                                            << "bob\tbob-pw\n"
                                            << "carl\tcarl-pw\tlocked\n"
                                            << "dora\tdora-pw\texpired\n";
        std::ofstream(service / "Alpha.plib") << "id=A1\npages=1\nrows=1\ncolumns=1\n";
        logOnAs("anna", kPassword);
        // Emptied last among the client calls, so a test finds only its own calls in the journal.
        PantoneLive_ClearCallJournal();
        m_updates = liveInkBooksModel()->updateRequested.connect([this] { ++updates; });
        m_changes = liveInkBooksModel()->connectionChanged.connect([this] { ++connectionChanges; });
    }
    void TearDown() override
    {
        // The ink-book model outlives the fixture and its slots use this object, so they are cut
        // first. The clean-up below then no longer moves the counters.
        m_updates.disconnect();
        m_changes.disconnect();
        liveInkBooksModel()->setConnected(false);
        PantoneLive_Disconnect();
        // Takes back a scripted result or failure that a test did not use up, so it cannot hit the
        // next test's log-on or log-off.
        PantoneLive_ScriptLogonResult(0);
        PantoneLive_FailCall("PantoneLive_End", 0);
        // A cache left behind would make the next test's log-on fail with -7 if it used another
        // account.
        InkLibraryServiceControl::clearCache(nullptr);
        *PantoneLivePreferences::instance() = m_saved;
        // The password never reaches the error log, nor the client's journal.
        for (const auto& lines : {log->errors(), log->infos(), PantoneLive_CallJournal()})
            for (const std::string& line : lines)
                EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
        // Comes after the search for the password, so the log lines of the clean-up calls above
        // are searched as well.
        ColorSettingsControl::destroy();
        LoggedTest::TearDown();
    }
    // Only fills in the preferences; the log-on itself happens in connect(). An empty server
    // stands for the service folder.
    void logOnAs(const std::string& account, const std::string& password, std::string server = std::string())
    {
        PantoneLivePreferences* p = PantoneLivePreferences::instance();
        p->setServer(server.empty() ? service.string() : server);
        p->setAccountName(account);
        p->setPassword(password);
        p->setProductId(kProductId);
    }
    InkLibraryServiceControl& control() { return *InkLibraryServiceControl::instance(); }

    ColourSettingsFolders folders;
    fs::path service;
    int updates = 0;
    // Counts changes of the connected flag, whereas updates counts notifications: a refused log-on
    // raises updates by one and leaves this alone.
    int connectionChanges = 0;

private:
    PantoneLivePreferences m_saved;
    boost::signals2::scoped_connection m_updates;
    boost::signals2::scoped_connection m_changes;
};

TEST_F(InkLibraryServiceControlTest, EveryRefusedLogOnGivesItsMessageAndErrorLine)
{
    struct Case
    {
        // What the client is scripted to return; connect() must hand it on unchanged, even where
        // the message is the general one for unknown errors.
        int code;
        const char* messageKey;
        // The whole log line including its line break, as it is compared for equality.
        const char* errorLine;
    };
    // clang-format off
    const Case cases[] = {
        {-1,  "GENERIC ERROR FROM DATABASE LAYER", "PantoneLive_init() Generic error from database layer\n"},
        {-2,  "USER REQUIRES PASSWORD CHANGE",     "PantoneLive_init() User requires password change\n"},
        {-4,  "USER IS LOCKED OUT",                "PantoneLive_init() User is locked out\n"},
        {-5,  "WRONG USER NAME OR PASSWORD",       "PantoneLive_init() Wrong UserID or Password\n"},
        {-6,  "INVALID SERVER NAME",               "PantoneLive_init() Wrong server URL\n"},
        {-7,  "CACHE IS FOR DIFFERENT USER",
              "PantoneLive_init() Login OK but the user is not the one for which the cache was build.\n"},
        {-9,  "NO INTERNET ACCESS",                "PantoneLive_init() You have no internet access\n"},
        {-3,  "UNKNOWN ERROR",                     "PantoneLive_init() Unknown error\n"},
        {-8,  "UNKNOWN ERROR",                     "PantoneLive_init() Unknown error\n"},
        {-20, "UNKNOWN ERROR",                     "PantoneLive_init() Unknown error\n"},
        {7,   "UNKNOWN ERROR",                     "PantoneLive_init() Unknown error\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A scripted result serves one log-on only, so it is set anew for each case.
        PantoneLive_ScriptLogonResult(c.code);
        const size_t errorsBefore = log->errors().size();
        // No case uses this value, so the comparison below fails if connect() leaves the variable
        // unwritten.
        int result = 12345;
        // Only 0 is a success: the positive 7 is refused just like the negative codes.
        EXPECT_FALSE(control().connect(&result)) << c.code;
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(control().lastResult(), c.code);
        EXPECT_EQ(control().message(), localize(c.messageKey, "")) << c.code;
        const auto errors = log->errors();
        // One line per refusal, and fatal, so that back() is the line this case wrote.
        ASSERT_EQ(errors.size(), errorsBefore + 1) << c.code;
        EXPECT_EQ(errors.back(), c.errorLine);
        EXPECT_FALSE(control().isConnected());
        EXPECT_FALSE(liveInkBooksModel()->isConnected());
    }
    // A notification after each log-on, though the flag never changed.
    EXPECT_EQ(updates, int(std::size(cases)));
    EXPECT_EQ(connectionChanges, 0);
    // Refusals are reported through message() and the log, without an alert.
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(InkLibraryServiceControlTest, LogsOnWithTheStoredAccountAndListsTheServicesLibraries)
{
    // The refusal comes first, so there is a message for the later success to clear. The script is
    // then used up, and the second connect() is judged by the accounts file.
    PantoneLive_ScriptLogonResult(-5);
    EXPECT_FALSE(control().connect(nullptr));
    EXPECT_FALSE(control().message().empty());

    int result = 99;
    EXPECT_TRUE(control().connect(&result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(control().lastResult(), 0);
    EXPECT_EQ(control().message(), ""); // a success empties what a failure left
    EXPECT_TRUE(control().isConnected());
    EXPECT_EQ(connectionChanges, 1);
    // One notification for the refused log-on and one for the successful one, though only the
    // second changed the flag.
    EXPECT_EQ(updates, 2);
    const auto journal = PantoneLive_CallJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_NE(journal.back().find("PantoneLive_init"), std::string::npos);
    // The journal line names the server and the account, which shows that both came from the
    // stored preferences.
    EXPECT_NE(journal.back().find(service.string() + " anna"), std::string::npos) << journal.back();

    // The session is open: the live ink books list the service's library.
    liveInkBooksModel()->loadChildren(true, nullptr, nullptr);
    // The accounts file lies in the same folder but is not listed as a library.
    ASSERT_EQ(liveInkBooksModel()->numChildren(), 1);
    // The name is that of the file without its extension, not the id A1 written in it.
    EXPECT_EQ(liveInkBooksModel()->liveChild(0)->libraryName(), "Alpha");
}

TEST_F(InkLibraryServiceControlTest, TheServiceRefusesAccountsByTheirState)
{
    struct Case
    {
        const char* what;
        const char* account;
        const char* password;
        std::string server; // empty: the service folder
        // The result the log-on must give. Carl gets -4 even with a wrong password, so the lock
        // counts before the password does.
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {"wrong password",   "anna",   "guess",    "",                                   -5},
        {"unknown account",  "nobody", kPassword,  "",                                   -5},
        {"locked account",   "carl",   "carl-pw",  "",                                   -4},
        {"locked, any word", "carl",   "wrong",    "",                                   -4},
        {"expired password", "dora",   "dora-pw",  "",                                   -2},
        {"no such folder",   "anna",   kPassword,  (folders.base / "nowhere").string(),  -6},
        {"not a URL we use", "anna",   kPassword,  "ftp://inks.example",                 -6},
        {"over the network", "anna",   kPassword,  "https://inks.example/service",       -9},
        {"file URL",         "anna",   kPassword,  "file://" + service.string(),          0},
    };
    // clang-format on
    for (const Case& c : cases) {
        logOnAs(c.account, c.password, c.server);
        int result = 1;
        // True is expected only for code 0, which here is the file URL: it leads to the same
        // folder as the plain path.
        EXPECT_EQ(control().connect(&result), c.code == 0) << c.what;
        EXPECT_EQ(result, c.code) << c.what;
        // Run after refused log-ons too, so each case starts logged off.
        control().disconnect();
    }
}

TEST_F(InkLibraryServiceControlTest, TheCacheOfAnotherAccountRefusesUntilItIsCleared)
{
    // This log-on leaves a cache that belongs to anna, and the log-off below does not remove it.
    ASSERT_TRUE(control().connect(nullptr));
    EXPECT_TRUE(control().disconnect());
    logOnAs("bob", "bob-pw");
    int result = 0;
    EXPECT_FALSE(control().connect(&result));
    // Bob's password is right; it is the cache left by anna that refuses him.
    EXPECT_EQ(result, -7);
    EXPECT_EQ(control().message(), localize("CACHE IS FOR DIFFERENT USER", ""));
    EXPECT_FALSE(control().isConnected());

    // Starts at a value that is not a success, so the 0 below must have been written by the call.
    int cleared = 5;
    EXPECT_TRUE(InkLibraryServiceControl::clearCache(&cleared));
    EXPECT_EQ(cleared, 0);
    EXPECT_TRUE(InkLibraryServiceControl::clearCache(nullptr)); // nothing left to clear
    // The same account and password as in the refused attempt; only the cleared cache makes the
    // difference.
    EXPECT_TRUE(control().connect(&result));
    EXPECT_EQ(result, 0);
    // A failing clear reports its code.
    PantoneLive_FailCall("PantoneLive_Clear_Cache", 1);
    EXPECT_FALSE(InkLibraryServiceControl::clearCache(&cleared));
    // The variable still held 0 from the first clear, so -1 shows that a failure writes its code
    // too.
    EXPECT_EQ(cleared, -1);
}

TEST_F(InkLibraryServiceControlTest, WithoutAProductIdentifierNoLogOnIsTried)
{
    // Overrides the identifier that SetUp stored through logOnAs().
    PantoneLivePreferences::instance()->setProductId("");
    int result = 0;
    EXPECT_FALSE(control().connect(&result));
    // A code of the control's own, as the client is never asked.
    EXPECT_EQ(result, InkLibraryServiceControl::kNoProductId);
    EXPECT_EQ(control().lastResult(), InkLibraryServiceControl::kNoProductId);
    EXPECT_EQ(control().message(), localize("NO PRODUCT IDENTIFIER IS SET FOR THE INK LIBRARY SERVICE.", ""));
    ASSERT_FALSE(log->errors().empty());
    EXPECT_EQ(log->errors().back(),
              "PantoneLive_init() not called: no product identifier is set (setting PLProductId)\n");
    // The log line alone would not prove that the client was left out; the journal must hold no
    // log-on call either.
    for (const std::string& line : PantoneLive_CallJournal())
        EXPECT_EQ(line.find("PantoneLive_init"), std::string::npos) << line;
    // The model is told even though nothing was sent to the service.
    EXPECT_EQ(updates, 1);
}

TEST_F(InkLibraryServiceControlTest, LoggingOnWhileConnectedLogsOffFirst)
{
    ASSERT_TRUE(control().connect(nullptr));
    // Drops the first log-on, so the journal holds just the calls made by the second connect().
    PantoneLive_ClearCallJournal();
    ASSERT_TRUE(control().connect(nullptr));
    std::vector<std::string> calls;
    // Keeps the text before the first space, which is the call without its arguments. In a line
    // without a space find() gives npos, and substr() then keeps the whole line.
    for (const std::string& line : PantoneLive_CallJournal())
        calls.push_back(line.substr(0, line.find(' ')));
    ASSERT_EQ(calls.size(), 2u);
    // Position 0 means that the line begins with the call. The old session must be ended before
    // the new one is opened.
    EXPECT_EQ(calls[0].find("PantoneLive_End"), 0u) << calls[0];
    EXPECT_EQ(calls[1].find("PantoneLive_init"), 0u) << calls[1];
    // Off, then on again: two changes; one notification per log-on and log-off.
    EXPECT_EQ(connectionChanges, 3);
    EXPECT_EQ(updates, 3);
}

TEST_F(InkLibraryServiceControlTest, LoggingOffKeepsTheMessageAndAFailedLogOffKeepsTheConnection)
{
    ASSERT_TRUE(control().connect(nullptr));
    // The 1 lets one call fail, so the second disconnect() below goes through.
    PantoneLive_FailCall("PantoneLive_End", 1);
    EXPECT_FALSE(control().disconnect());
    EXPECT_TRUE(control().isConnected());
    // Still the 0 of the log-on: the failed log-off does not show here, only in the return value.
    EXPECT_EQ(control().lastResult(), 0);
    EXPECT_EQ(updates, 2); // notified all the same

    EXPECT_TRUE(control().disconnect());
    EXPECT_FALSE(control().isConnected());
    EXPECT_EQ(updates, 3);

    PantoneLive_ScriptLogonResult(-9);
    EXPECT_FALSE(control().connect(nullptr));
    EXPECT_EQ(control().lastResult(), -9);
    // Logging off succeeds without a connection. It sets the last result from -9 back to 0 but
    // leaves the message, so the user can still read why the log-on failed.
    EXPECT_TRUE(control().disconnect());
    EXPECT_EQ(control().lastResult(), 0);
    EXPECT_EQ(control().message(), localize("NO INTERNET ACCESS", ""));
}

TEST_F(InkLibraryServiceControlTest, OfflineUseMarksTheBooksConnectedOnce)
{
    ::setenv("PANTONELIVE_SERVICE", service.c_str(), 1);
    // The variable points the client to the service folder just for this call, and no account is
    // involved.
    control().useOffline();
    ::unsetenv("PANTONELIVE_SERVICE");
    EXPECT_TRUE(control().isConnected());
    EXPECT_EQ(connectionChanges, 1);
    EXPECT_EQ(updates, 0); // no log-on happened
    // What the client has locally is listed without a log-on.
    liveInkBooksModel()->loadChildren(true, nullptr, nullptr);
    // The one library is Alpha, from the folder named above.
    EXPECT_EQ(liveInkBooksModel()->numChildren(), 1);

    // Already connected: nothing changes and nobody is told.
    control().useOffline();
    EXPECT_EQ(connectionChanges, 1);
    // Covers both calls of useOffline() so far: neither may lead to a log-on.
    for (const std::string& line : PantoneLive_CallJournal())
        EXPECT_EQ(line.find("PantoneLive_init"), std::string::npos) << line;

    // Without any service the books are still marked usable.
    control().disconnect();
    // The variable is no longer set and the books were just marked disconnected, so the flag
    // checked below can only come from this call.
    control().useOffline();
    EXPECT_TRUE(control().isConnected());
}

} // namespace
