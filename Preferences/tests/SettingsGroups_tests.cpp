/*
 * Checks each settings group against a fresh INI store: its defaults, the exact keys it writes,
 * and that a second object loads what the first one saved. A group holds its values in memory;
 * load and save move them between the object and QSettings, so tests change the store directly to
 * stand for older or damaged settings. Further tests cover rules between groups and runs: a key
 * that one group reads and another writes, choices valid for one run, and the question asked about
 * inline measurement. Groups with a password scramble it on save, which needs the key file beside
 * the store.
 */
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/HiddenPreferences.h"
#include "Preferences/PantoneLivePreferences.h"
#include "Preferences/PasswordScrambler.h"
#include "Preferences/ProofServerPreferences.h"
#include "Preferences/SpectroPreferences.h"
#include "Preferences/TaskaraPreferences.h"

#include "PreferencesTestStore.h"

#include <QFile>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Returns the file as it is on disk. QSettings delays its writes, so without the sync recent
// changes could be absent; a file that cannot be opened gives an empty array.
QByteArray settingsFileBytes()
{
    QSettings s;
    s.sync();
    QFile file(s.fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(PreferencesTest, ColourSettingsGroupDefaultsKeysAndRoundTrip)
{
    ColorSettingsPreferences c;
    c.load();
    EXPECT_EQ(c.source(), 0);
    EXPECT_EQ(c.monitorProfile(), "calibrator");
    EXPECT_EQ(c.monitorProfile(), ColorSettingsPreferences::defaultMonitorProfile());
    EXPECT_EQ(c.grayAim(), -1); // no choice stored
    EXPECT_EQ(c.smoothFactor(), 3);
    // The two defaults differ: a new object has 2, but loading a store without the key turns it
    // into -1.
    EXPECT_EQ(ColorSettingsPreferences().grayAim(), 2); // before loading

    c.setSource(2);
    c.setRemoteMachine("host-1");
    c.setCmsFolderPath("/cms");
    c.setDgcFolderPath("/dgc");
    c.setMonitorProfile("demo-monitor");
    c.setDifferenceFunction(2);
    c.setDensityFunction(1);
    c.setGrayAim(1);
    c.setSmoothFactor(5);
    c.save();
    // Values are compared as text because an INI file does not keep their types: a number or a
    // bool may come back as a string.
    QSettings s;
    // clang-format off
    const struct { const char* key; QVariant value; } stored[] = {
        {"ColorSettingsSource", 2}, {"ColorSettingsRemoteMachine", "host-1"},
        {"ColorSettingsCMSFolderPath", "/cms"}, {"ColorSettingsDGCFolderPath", "/dgc"},
        {"MonitorProfile", "demo-monitor"}, {"DifferenceFunction", 2}, {"DensityFunction", 1},
        {"GrayAim", "Both"}, {"SmoothFactor", 5},
    };
    // clang-format on
    for (const auto& k : stored)
        EXPECT_EQ(s.value(k.key).toString(), k.value.toString()) << k.key;
    ColorSettingsPreferences back;
    back.load();
    EXPECT_EQ(back, c);
}

TEST_F(PreferencesTest, GrayAimIsStoredByName)
{
    // clang-format off
    const struct { const char* name; int value; } names[] = {
        {"Unknown", -1}, {"Tone", 0}, {"Both", 1}, {"Gray", 2}, {"Sideways", -1}, {"", -1},
    };
    // clang-format on
    for (const auto& n : names) {
        // The temporary QSettings lives for this statement only, but objects for the same store
        // share their values within the process, so load sees the new name.
        QSettings().setValue("GrayAim", n.name);
        ColorSettingsPreferences c;
        c.load();
        EXPECT_EQ(c.grayAim(), n.value) << n.name;
    }
    // Numbers without a name are stored as "Unknown", which loads as -1; a 7 therefore does not
    // survive a save and a load.
    for (const int value : {-1, 7, -5}) {
        ColorSettingsPreferences c;
        c.setGrayAim(value);
        c.save();
        EXPECT_EQ(QSettings().value("GrayAim").toString(), "Unknown") << value;
    }
}

// Both groups load MeasurementMode but only the instrument group saves it. If the colour group
// wrote it too, an object loaded earlier would put its old value back.
TEST_F(PreferencesTest, MeasurementModeKeyBelongsToTheInstrumentGroup)
{
    ColorSettingsPreferences colour;
    colour.load();
    SpectroPreferences spectro;
    spectro.setMeasurementMode(2);
    spectro.save();
    colour.save(); // its start-up copy (0) does not undo the newer value
    EXPECT_EQ(QSettings().value("MeasurementMode").toInt(), 2);
    colour.load();
    EXPECT_EQ(colour.measurementMode(), 2);
}

TEST_F(PreferencesTest, InstrumentGroupKeysAndRoundTrip)
{
    SpectroPreferences sp;
    sp.load();
    // Loading from an empty store leaves the same values as the constructor, unlike the gray aim
    // of the colour group.
    EXPECT_EQ(sp, SpectroPreferences());
    sp.setUseDummySpectro(true);
    sp.setPreferredSpectro(4);
    sp.setInlinePolicy(2);
    sp.setShowSpmSimulatorTag(true);
    sp.setMeasurementMode(3);
    sp.save();
    QSettings s;
    // clang-format off
    const struct { const char* key; QVariant value; } stored[] = {
        {"UseDummySpectro", true}, {"PreferredSpectro", 4}, {"InlinePolicy", 2},
        {"ShowSPMSimulatorTag", true}, {"MeasurementMode", 3},
    };
    // clang-format on
    for (const auto& k : stored)
        EXPECT_EQ(s.value(k.key).toString(), k.value.toString()) << k.key;
    SpectroPreferences back;
    back.load();
    EXPECT_EQ(back, sp);
}

// The run's settings file chooses the simulated instrument for the run: the
// run uses its choice, the store keeps the user's through saves and loads.
TEST_F(PreferencesTest, TheRunsChoiceOfTheSimulatedInstrumentIsNotStored)
{
    // clang-format off
    const struct { bool users; bool run; int named; } cases[] = {
        {false, true,  0}, {true, false, 3}, {true, false, 0}, {false, false, 2}, {true, true, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Traced with {true, false, 3}: the user's true is stored, then the run chooses a real
        // instrument, number 3. The object now answers false, while the store and
        // storedUseDummySpectro keep true.
        SpectroPreferences sp;
        sp.setUseDummySpectro(c.users);
        sp.save();
        EXPECT_FALSE(sp.runChoosesDummySpectro());
        sp.chooseDummySpectroForRun(c.run, c.named);
        EXPECT_TRUE(sp.runChoosesDummySpectro());
        EXPECT_EQ(sp.useDummySpectro(), c.run);
        EXPECT_EQ(sp.storedUseDummySpectro(), c.users);
        // An instrument is named only for a run without the simulated one; a run that simulates
        // reports 0.
        EXPECT_EQ(sp.runNamedSpectro(), c.run ? 0 : c.named);
        // Set during the run, it is the run's, not the user's.
        sp.setUseDummySpectro(c.run);
        sp.save();
        EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), c.users);
        // Loading refreshes the user's value but does not end the run's choice.
        sp.load();
        EXPECT_EQ(sp.useDummySpectro(), c.run);
        // The choice belongs to the one object it was made on; another object sees just the stored
        // value.
        SpectroPreferences next;
        next.load();
        EXPECT_EQ(next.useDummySpectro(), c.users);
        EXPECT_FALSE(next.runChoosesDummySpectro());
    }
}

TEST_F(PreferencesTest, InlineQuestionDecidesAndRemembersWhenAsked)
{
    // One row of the table below. Policy 1 means inline and 2 means not inline, both without
    // asking; any other value, such as 0 or 7, asks if a question is installed.
    struct Case
    {
        int policy;
        bool questionInstalled, cancelled, answer, dontAskAgain;
        // The result tells whether a decision was reached. It is false after a cancel or with no
        // question installed, and expectedInline is then not compared.
        bool expectedResult, expectedInline;
        int expectedPolicy;
        bool asked;
    };
    // clang-format off
    const Case cases[] = {
        // policy  installed cancel answer dontAsk   result inline policy asked
        {2,        true,     false, true,  false,    true,  false, 2,     false},
        {1,        true,     false, false, false,    true,  true,  1,     false},
        {0,        true,     true,  true,  true,     false, false, 0,     true},
        {0,        true,     false, false, true,     true,  false, 2,     true},
        {0,        true,     false, true,  true,     true,  true,  1,     true},
        {0,        true,     false, true,  false,    true,  true,  0,     true},
        {7,        true,     false, false, false,    true,  false, 7,     true},
        {0,        false,    false, true,  false,    false, false, 0,     false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Clears what an earlier row may have remembered, so the check for the key at the end
        // speaks for this row alone.
        QSettings().remove("InlinePolicy");
        bool asked = false;
        if (c.questionInstalled)
            SpectroPreferences::setInlineQuestion([&](bool* useInline, bool* dontAskAgain) {
                // Shows that the question was really put; with policy 1 or 2 it has to stay false.
                asked = true;
                *useInline = c.answer;
                *dontAskAgain = c.dontAskAgain;
                // False means cancelled. Answer and tick are then ignored: the third row sets both
                // and still keeps policy 0.
                return !c.cancelled;
            });
        else
            SpectroPreferences::setInlineQuestion({});
        SpectroPreferences sp;
        // Setting the policy changes only the object. A key found in the store below can therefore
        // only come from a remembered answer: answering no with the tick turns 0 into 2 and saves
        // it.
        sp.setInlinePolicy(c.policy);
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails
        // the check.
        bool useInline = !c.expectedInline;
        EXPECT_EQ(sp.askInlineMeasurement(useInline), c.expectedResult) << c.policy << c.answer;
        if (c.expectedResult)
            EXPECT_EQ(useInline, c.expectedInline) << c.policy << c.answer;
        EXPECT_EQ(sp.inlinePolicy(), c.expectedPolicy);
        EXPECT_EQ(asked, c.asked);
        // A remembered answer is saved at once; otherwise nothing is written.
        EXPECT_EQ(QSettings().contains("InlinePolicy"), c.expectedPolicy != c.policy);
    }
    // The question is static and its lambda refers to locals of the loop; left installed, a later
    // call would use variables that no longer exist.
    SpectroPreferences::setInlineQuestion({});
}

// The older ProofServer key counts only while ProofServerOption is absent. A name in it then
// selects option 2 with that server; an empty one is treated like none, giving option 1. Once an
// option is stored, the older key is ignored even if it holds a name.
TEST_F(PreferencesTest, ProofServerOptionAndTheOlderKey)
{
    struct Case
    {
        QVariant option; // invalid: absent
        QVariant remote;
        QVariant older;
        int expectedOption;
        const char* expectedRemote;
    };
    // clang-format off
    const Case cases[] = {
        {{},  {},       {},          1, ""},
        {{},  {},       "proof-7",   2, "proof-7"},
        {{},  {},       "",          1, ""},
        {1,   {},       "proof-7",   1, ""},
        {2,   "remote", "proof-7",   2, "remote"},
        {0,   {},       {},          0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        QSettings s;
        // Removes the keys of the previous row; a leftover ProofServerOption would hide the older
        // key.
        s.clear();
        if (c.option.isValid())
            s.setValue("ProofServerOption", c.option);
        if (c.remote.isValid())
            s.setValue("RemoteProofServer", c.remote);
        if (c.older.isValid())
            s.setValue("ProofServer", c.older);
        s.sync();
        ProofServerPreferences p;
        p.load();
        EXPECT_EQ(p.option(), c.expectedOption) << c.older.toString().toStdString();
        EXPECT_EQ(p.remoteServer(), c.expectedRemote);
    }
    QSettings().setValue("ProofServer", "proof-7");
    ProofServerPreferences p;
    p.setOption(1);
    p.setRemoteServer("remote");
    // The remote name is kept but is given out only under option 2, so switching back and forth
    // does not lose it.
    EXPECT_EQ(p.serverName(), "");
    p.setOption(2);
    EXPECT_EQ(p.serverName(), "remote");
    p.save();
    QSettings s;
    EXPECT_EQ(s.value("ProofServerOption").toInt(), 2);
    EXPECT_EQ(s.value("RemoteProofServer").toString(), "remote");
    // Saving writes the two newer keys and leaves this one alone. It does no harm on the next
    // load, because the option is now present.
    EXPECT_EQ(s.value("ProofServer").toString(), "proof-7"); // the older key stays
}

TEST_F(PreferencesTest, HiddenSwitchDefaultsOffAndIsKept)
{
    HiddenPreferences h;
    h.load();
    EXPECT_FALSE(h.enableDevelopmentTools());
    QSettings().setValue("EnableDevelopmentTools", true);
    // Loading again on the same object replaces its value, so a switch changed in the store is
    // picked up.
    h.load();
    EXPECT_TRUE(h.enableDevelopmentTools());
    h.setEnableDevelopmentTools(false);
    h.save();
    EXPECT_FALSE(QSettings().value("EnableDevelopmentTools").toBool());
}

TEST_F(PreferencesTest, WorkflowLogOnKeepsItsPasswordScrambledOnly)
{
    TaskaraPreferences p;
    p.setServer("wf.local");
    p.setUserName("anna");
    p.setPassword("s3cret-pw");
    p.save();
    QSettings s;
    EXPECT_EQ(s.value("TkServer").toString(), QString("wf.local"));
    EXPECT_EQ(s.value("TkUserName").toString(), QString("anna"));
    EXPECT_TRUE(s.value("TkPassword").toString().startsWith("0#"));
    // Searches the whole file, so the readable password would be found under any key, not just
    // TkPassword.
    EXPECT_FALSE(settingsFileBytes().contains("s3cret-pw"));

    TaskaraPreferences loaded;
    loaded.load();
    EXPECT_EQ(loaded, p);

    // A password that was stored in plain letters loads as none.
    QSettings().setValue("TkPassword", "s3cret-pw");
    // The text has no "#" and cannot be unscrambled. The earlier password in the object must be
    // replaced too, not kept.
    loaded.load();
    EXPECT_EQ(loaded.password(), "");
}

TEST_F(PreferencesTest, SettingsFileAndFolderArePrivateAfterAPasswordIsSaved)
{
    QSettings().setValue("Other", 1);
    // The file has to exist on disk before its mode can be changed below.
    QSettings().sync();
    const QByteArray file = QFile::encodeName(QSettings().fileName());
    // Deliberately opens the file to other users, so the 0600 found later must come from saving
    // the password.
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    TaskaraPreferences p;
    p.setPassword("pw");
    p.save();
    struct stat info = {};
    ASSERT_EQ(::stat(file.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("Vantrel")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// If a new password cannot be scrambled, the stored one is kept; overwriting it with an empty text
// would lose a log-on that works again once the key is usable.
TEST_F(PreferencesTest, UnusableKeyLeavesTheStoredPasswordAsItWas)
{
    TaskaraPreferences p;
    p.setPassword("first");
    p.save();
    const QString stored = QSettings().value("TkPassword").toString();
    // Made by the first save above. The chmod below would fail if it were not there.
    const QByteArray key = QFile::encodeName(dir.filePath("Vantrel/Chromaplan.key"));
    ASSERT_EQ(::chmod(key.constData(), 0644), 0); // readable by others: refused
    p.setPassword("second");
    p.save();
    EXPECT_EQ(QSettings().value("TkPassword").toString(), stored);
    ASSERT_EQ(::chmod(key.constData(), 0600), 0);
    TaskaraPreferences back;
    // Reads "first" with the restored key, which shows that the refused save changed neither the
    // key nor the stored text.
    back.load();
    EXPECT_EQ(back.password(), "first");
}

// Empty means that all three fields are blank, complete that all three are filled. A partly filled
// log-on, such as a password alone, is neither.
TEST_F(PreferencesTest, EmptyAndCompleteLookAtAllThreeFields)
{
    struct Case
    {
        const char* server;
        const char* user;
        const char* password;
        bool empty;
        bool complete;
    };
    // clang-format off
    const Case cases[] = {
        {"", "", "", true, false},       {"wf", "", "", false, false},
        {"wf", "anna", "", false, false}, {"wf", "anna", "x", false, true},
        {"", "", "x", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        TaskaraPreferences p;
        p.setServer(c.server);
        p.setUserName(c.user);
        p.setPassword(c.password);
        EXPECT_EQ(p.isEmpty(), c.empty) << c.server << c.user << c.password;
        EXPECT_EQ(p.isComplete(), c.complete) << c.server << c.user << c.password;
        // The ink library group follows the same rule. Its connect switch and product ID are not
        // set here, so completeness does not wait for them.
        PantoneLivePreferences l;
        l.setServer(c.server);
        l.setAccountName(c.user);
        l.setPassword(c.password);
        EXPECT_EQ(l.isEmpty(), c.empty) << c.server << c.user << c.password;
        EXPECT_EQ(l.isComplete(), c.complete) << c.server << c.user << c.password;
    }
    TaskaraPreferences a, b;
    // The password takes part in the comparison, so changing it alone makes two log-ons differ.
    a.setPassword("x");
    EXPECT_FALSE(a == b);
    b.setPassword("x");
    EXPECT_TRUE(a == b);
}

// A log-on on a worker reads the three texts while the servers pane writes
// them on the GUI thread, one key press at a time. Each read gives a whole
// value that was written, never a torn one (and the thread checker sees no
// race). The texts' lengths cross the short-string bound so that writes
// reallocate.
TEST_F(PreferencesTest, LogOnValuesReadOnAWorkerWhileTheGuiThreadTypesThemAreWhole)
{
    // Forty different texts of 4 to 43 characters. The letter starts again after 26 lengths, but
    // the length still tells the texts apart.
    std::vector<std::string> typed;
    for (int length = 1; length <= 40; ++length)
        typed.push_back("wf-" + std::string(size_t(length), char('a' + length % 26)));
    std::set<std::string> written(typed.begin(), typed.end());
    // The worker may read before the first write, when the fields are still empty.
    written.insert("");

    TaskaraPreferences shared;
    constexpr int rounds = 2000;
    // Changed only by the worker and read only after the join, so a plain int is enough. The set
    // of written texts is no longer changed once the worker starts.
    int torn = 0;
    std::thread worker([&] {
        for (int i = 0; i < rounds; ++i) {
            const TaskaraPreferences copy(shared); // as a dialog's snapshot copies it
            const std::string server = shared.server();
            const std::string user = shared.userName();
            const std::string password = shared.password();
            const std::string copiedServer = copy.server();
            const std::string copiedPassword = copy.password();
            // Takes the three texts in one call. Each is checked on its own, since the writer sets
            // them one after another and a read may fall between two setters.
            const TaskaraPreferences::LogOn logOn = shared.logOn(); // what the log-on takes
            for (const std::string* v : {&server, &user, &password, &copiedServer, &copiedPassword, &logOn.server,
                                         &logOn.userName, &logOn.password})
                torn += written.count(*v) == 0 ? 1 : 0;
            (void)shared.isComplete();
        }
    });
    for (int i = 0; i < rounds; ++i) {
        const std::string& v = typed[size_t(i) % typed.size()];
        shared.setServer(v);
        shared.setUserName(v);
        shared.setPassword(v);
    }
    // Has to come before torn is read, and before shared and the other locals the worker refers to
    // go away.
    worker.join();
    EXPECT_EQ(torn, 0);
    // The last round is 1999, and 1999 % 40 = 39 picks the longest text, so the final write is not
    // lost.
    EXPECT_EQ(shared.server(), typed[size_t(rounds - 1) % typed.size()]);
}

TEST_F(PreferencesTest, InkLibraryServiceKeysAndItsScrambledPassword)
{
    PantoneLivePreferences fresh;
    fresh.load();
    EXPECT_EQ(fresh, PantoneLivePreferences());
    EXPECT_TRUE(fresh.isEmpty());

    PantoneLivePreferences p;
    p.setConnect(true);
    p.setServer("file:///srv/inks");
    p.setAccountName("m\xC3\xBCller");
    p.setPassword("pl-s3cret");
    p.setProductId("ABCDE12345");
    p.save();
    // The password is not in this table, because its scrambled text changes with the random byte;
    // it is read back through unscramblePassword instead.
    QSettings s;
    // clang-format off
    const struct { const char* key; QVariant value; } stored[] = {
        {"PLConnect",     true},
        {"PLServer",      QString("file:///srv/inks")},
        {"PLAccountName", QString::fromUtf8("m\xC3\xBCller")},
        {"PLProductId",   QString("ABCDE12345")},
    };
    // clang-format on
    for (const auto& k : stored)
        EXPECT_EQ(s.value(k.key).toString(), k.value.toString()) << k.key;
    EXPECT_EQ(unscramblePassword(s.value("PLPassword").toString().toStdString()), "pl-s3cret");
    EXPECT_FALSE(settingsFileBytes().contains("pl-s3cret"));

    PantoneLivePreferences loaded;
    loaded.load();
    EXPECT_EQ(loaded, p);
}

} // namespace
