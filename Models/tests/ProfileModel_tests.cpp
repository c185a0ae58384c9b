/*
 * Checks profile models against the scratch colour-settings library: how they are keyed, what they
 * answer from the opened profile, and what they do when there is none. A name is first turned into
 * a key, and a model built from that key opens the profile and holds its handle. Later tests
 * change the library by renaming, removing and deleting temporary profiles, and check each time
 * both the model's handle and whether the name is free. The last tests cover placeholders shared
 * across threads and the groups of the database model, which is the one part that needs that model
 * created first.
 */
#include "ColourSettingsFixture.h"
#include "ModelTestSupport.h"

#include "Models/InkSetNames.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"

#include "AppServices/LocalDateTime.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

using namespace ModelsTest;

namespace {

class ProfileModelTest : public ColourSettingsTest
{
protected:
    // Despite its name, createProfileModel returns a key; the model is built from it here. Each
    // call gives a new model with its own handle. The catalogued flag is set by hand because no
    // database model exists in most of these tests.
    ProfileModelPtr open(const std::string& name)
    {
        ProfileModelPtr m(new ProfileModel(createProfileModel(name)));
        m->setFlag(ColorObjectModel::Catalogued, true);
        return m;
    }
    // A name that is not free belongs to a stored profile, so this is the plain opposite of
    // isProfileNameFree.
    bool stored(const std::string& name) const { return isProfileNameFree(name) == false; }
};

} // namespace

TEST_F(ProfileModelTest, KeysProfilesByKindTypeAndName)
{
    const struct
    {
        const char* name;
        const char* kind;
        const char* type;
    } cases[] = {
        {"sRGB", "ICCProfile", "mon"},
        {"Offset CMYK", "ICCProfile", "print"},
        {"Proof Paper", "VantrelProfile", "print"},
    };
    for (const auto& c : cases) {
        const auto key = createProfileModel(c.name);
        // Kind and type form the class path and the name alone the object path. Finding the type
        // takes an opened profile, so a name that cannot be opened gives an empty key and a log
        // entry.
        EXPECT_EQ(key.classPath(), (Keywords::ObjectKeyPath{c.kind, c.type})) << c.name;
        EXPECT_EQ(key.objectPath(), Keywords::ObjectKeyPath{c.name});
    }
    EXPECT_TRUE(createProfileModel("nowhere").isEmpty());
    EXPECT_TRUE(logged("Could not open profile: nowhere"));
}

TEST_F(ProfileModelTest, AnswersQuestionsFromTheOpenedProfile)
{
    const struct
    {
        // One row for each combination of kind and use. Offset CMYK is a press profile but no
        // proof profile, Proof Paper the reverse, and Octavane Press is a press profile in the
        // library's own format with an icon and type name of its own. Text the profile does not
        // carry is shown as <DEFAULT>, except the proofer's name, which stays empty.
        const char* name;
        bool icc, vantrel, monitor, print, proof, press, octavane;
        int inks, version;
        const char* icon;
        const char* typeName;
        const char* substrate;
        const char* screening;
        const char* inkType;
        const char* proofer;
    } cases[] = {
        {"sRGB", true, false, true, false, false, false, false, 3, 0, ":/SmallProfileIcon-ICC.png", "MONITOR PROFILE",
         "<DEFAULT>", "<DEFAULT>", "<DEFAULT>", ""},
        {"Offset CMYK", true, false, false, true, false, true, false, 4, 2, ":/SmallProfileIcon-ICC.png",
         "PRESS PROFILE", "Coated", "<DEFAULT>", "<DEFAULT>", ""},
        {"Proof Paper", false, true, false, true, true, false, false, 6, 0, ":/SmallProfileIcon-Vantrel.png",
         "OUTPUT PROFILE", "<DEFAULT>", "Stochastic", "<DEFAULT>", "Proofer One"},
        {"Octavane Press", false, true, false, true, false, true, true, 4, 0, ":/SmallOctavaneProfileIcon.png",
         "OCTAVANE PROFILE", "<DEFAULT>", "<DEFAULT>", "Solvent", ""},
    };
    for (const auto& c : cases) {
        auto m = open(c.name);
        ASSERT_NE(m->handle(), nullptr) << c.name;
        EXPECT_TRUE(m->isProfile());
        EXPECT_EQ(m->isICCProfile(), c.icc) << c.name;
        EXPECT_EQ(m->isVantrelProfile(), c.vantrel) << c.name;
        EXPECT_EQ(m->isMonitorProfile(), c.monitor) << c.name;
        EXPECT_FALSE(m->isScannerProfile());
        EXPECT_EQ(m->isPrintProfile(), c.print) << c.name;
        EXPECT_EQ(m->isProofProfile(), c.proof) << c.name;
        EXPECT_EQ(m->isPressProfile(), c.press) << c.name;
        EXPECT_EQ(m->isOctavaneProfile(), c.octavane) << c.name;
        EXPECT_EQ(m->numInks(), c.inks) << c.name;
        EXPECT_EQ(m->versionNumberValue(), c.version) << c.name;
        // This answers whether there is a version at all: true for Offset CMYK with 2, false for
        // the others with 0.
        EXPECT_EQ(m->versionNumber(), c.version > 0) << c.name;
        EXPECT_EQ(m->iconPath(), c.icon) << c.name;
        // The big icon follows the kind alone, so Octavane Press, which has its own small icon,
        // shares the big one with Proof Paper.
        EXPECT_EQ(m->bigIconPath(), c.vantrel ? ":/BigProfileIcon.png" : ":/BigProfileIcon-ICC.png") << c.name;
        EXPECT_EQ(m->typeName(), c.typeName) << c.name;
        EXPECT_EQ(m->substrateDisplayName(), c.substrate) << c.name;
        EXPECT_EQ(m->screeningDisplayName(), c.screening) << c.name;
        EXPECT_EQ(m->inkTypeDisplayName(), c.inkType) << c.name;
        EXPECT_STREQ(m->prooferName(), c.proofer) << c.name;
        EXPECT_TRUE(m->isRecentlyUsable());
        EXPECT_FALSE(m->isStandardEpmProfile());
    }
    EXPECT_TRUE(open("Offset CMYK")->isReferenced());
    EXPECT_FALSE(open("sRGB")->isReferenced());
    EXPECT_TRUE(open("calibrator")->isWriteProtected());
    EXPECT_FALSE(open("sRGB")->isWriteProtected());
    EXPECT_TRUE(open("Unused Press")->isIncomplete());
    EXPECT_FALSE(open("Unused Press")->isComplete());
}

TEST_F(ProfileModelTest, KnowsTheInkSetAndItsLetters)
{
    // The two numbers can differ: Proof Paper has ink set 10 but the standardized number 7. An
    // unknown set is -1 in both, and its letters are then one empty text for each ink, four for
    // Octavane Press and three for calibrator. The RGB monitor profile still answers with the
    // letters C, M and Y.
    const struct
    {
        const char* name;
        int inkSet, standardized;
        std::vector<std::string> letters;
        bool rgbDevice;
    } cases[] = {
        {"sRGB", 1, 1, {"C", "M", "Y"}, true},
        {"Offset CMYK", 0, 0, {"C", "M", "Y", "K"}, false},
        {"Proof Paper", 10, 7, {"C", "M", "Y", "K", "O", "G"}, false},
        {"Octavane Press", -1, -1, {"", "", "", ""}, false},
        {"calibrator", -1, -1, {"", "", ""}, false},
    };
    for (const auto& c : cases) {
        auto m = open(c.name);
        EXPECT_EQ(m->inkSetNumber(), c.inkSet) << c.name;
        EXPECT_EQ(m->standardizedInkSetNumber(), c.standardized) << c.name;
        EXPECT_EQ(m->inkAbbreviations(), c.letters) << c.name;
        EXPECT_EQ(m->isRgbDeviceProfile(), c.rgbDevice) << c.name;
    }
    // An unknown ink set is a normal answer and is not reported as an error.
    EXPECT_TRUE(m_errors.empty());
    // Without a profile there are no inks to count, so the list of letters is empty rather than
    // filled with empty texts.
    ProfileModel none(createProfileModel("gone"));
    EXPECT_EQ(none.inkSetNumber(), -1);
    EXPECT_TRUE(none.inkAbbreviations().empty());
}

TEST_F(ProfileModelTest, NamesTheInkSetForDisplay)
{
    // A set that is not known and a profile that cannot be opened look the same to the user.
    const struct
    {
        const char* name;
        const char* display;
    } cases[] = {
        {"sRGB", "RGB"},
        {"Offset CMYK", "CMYK"},
        {"Proof Paper", "CMYK + ORANGE + GREEN"},
        {"Octavane Press", "<UNKNOWN>"},
        {"gone", "<UNKNOWN>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(open(c.name)->inkSetDisplayName(), c.display) << c.name;
    // Untranslated, the ink letters show as their keys.
    EXPECT_EQ(inkSetName(10, 0), "C (CYAN ABBREVIATION)M (MAGENTA ABBREVIATION)Y (YELLOW ABBREVIATION)"
                                 "K (BLACK ABBREVIATION)O (ORANGE ABBREVIATION)G (GREEN ABBREVIATION)");
    // The second argument selects the form of the name. Form 2 yields <UNKNOWN> even for set 0,
    // the set of Offset CMYK.
    EXPECT_EQ(inkSetName(0, 2), "<UNKNOWN>");
}

TEST_F(ProfileModelTest, ReadsTheCreationDateByKind)
{
    // The library's own format keeps a date text; ICC profiles their header.
    EXPECT_EQ(open("Proof Paper")->creationDate(), LocalDateTime(2013, 3, 5, 9, 7, 5));
    // Checked by range only, as the test fixes no exact date for this profile.
    const LocalDateTime icc = open("Offset CMYK")->creationDate();
    EXPECT_GE(icc.year, 2000);
    EXPECT_GE(icc.month, 1);
    EXPECT_LE(icc.month, 12);
    EXPECT_GE(icc.day, 1);
    // A profile that gives no date and one that cannot be opened both answer with a
    // default-constructed date, so callers compare with that.
    EXPECT_EQ(open("Octavane Press")->creationDate(), LocalDateTime());
    EXPECT_EQ(open("gone")->creationDate(), LocalDateTime());
}

TEST_F(ProfileModelTest, AModelWithoutAProfileAnswersNeutralValues)
{
    // The key is empty, so the model has nothing to open. It must still be usable: counts are 0,
    // texts are empty or general, and the questions answer no. The exception is write protection,
    // which answers yes.
    ProfileModelPtr m(new ProfileModel(createProfileModel("gone")));
    EXPECT_EQ(m->handle(), nullptr);
    EXPECT_TRUE(m->key().isEmpty());
    EXPECT_TRUE(m->isWriteProtected());
    EXPECT_FALSE(m->isReferenced());
    EXPECT_EQ(m->numInks(), 0);
    EXPECT_FALSE(m->isPrintProfile());
    EXPECT_EQ(m->measurementCondition(), nullptr);
    EXPECT_STREQ(m->prooferName(), "");
    EXPECT_EQ(m->typeName(), "PROFILE");
    // The log text ends after the colon because an empty key has no name to add.
    EXPECT_TRUE(logged("Failed to open profile: "));
}

TEST_F(ProfileModelTest, PlaceholdersAreSharedWhileHeld)
{
    // The second call returns the object made by the first, so everything that refers to the same
    // lost profile shares one placeholder.
    auto first = missingProfileModel("Lost Profile");
    auto second = missingProfileModel("Lost Profile");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->flags(), 0x11u);
    EXPECT_TRUE(first->key().isEmpty());
    EXPECT_EQ(first->handle(), nullptr);
    EXPECT_TRUE(logged("Could not open profile: Lost Profile"));
    EXPECT_TRUE(logged("Failed to open profile: "));
    // A weak pointer does not keep the placeholder alive. That it expires after both resets shows
    // that nothing else holds on to it; the next request then makes a new one.
    boost::weak_ptr<ProfileModel> gone = first;
    first.reset();
    second.reset();
    EXPECT_TRUE(gone.expired());
    auto third = missingProfileModel("Lost Profile");
    EXPECT_EQ(third->flags(), 0x11u);
}

TEST_F(ProfileModelTest, NamesHelpers)
{
    EXPECT_EQ(forbiddenNameCharacters(true), "/\\*?:|<>\"");
    EXPECT_EQ(forbiddenNameCharacters(false), "");
    const struct
    {
        // Names are compared without regard to case, both with the library and with the taken
        // list: "srgb" meets the stored sRGB and becomes "srgb_(2)", while "New" skips NEW and
        // new_(2) and becomes "New_(3)". With extensions the number goes before the extension,
        // otherwise to the end. A number already present is dropped first, so "New_(4)" starts
        // again from "New" and gives "New_(2)".
        const char* base;
        bool extensions;
        std::vector<std::string> taken;
        const char* expected;
    } cases[] = {
        {"New", false, {}, "New"},
        {"srgb", false, {}, "srgb_(2)"},
        {"New", false, {"NEW", "new_(2)"}, "New_(3)"},
        {"Offset CMYK.icc", true, {}, "Offset CMYK.icc"},
        {"sRGB.ICC", true, {"srgb.icc"}, "sRGB_(2).ICC"},
        {"sRGB.icc", false, {"sRGB.icc"}, "sRGB.icc_(2)"},
        {"New_(4)", false, {"New"}, "New_(2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uniqueProfileName(c.base, c.extensions, c.taken), c.expected) << c.base;
}

TEST_F(ProfileModelTest, RenamesAndCarriesKeywordsAlong)
{
    // Keywords are stored in the database, so the bridge has to be open before the first
    // storeKeywords.
    OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const struct
    {
        // The rows form a chain: each starts with the name the row before left, so their order
        // cannot be changed. They cover a new name, a change of case only, and the name the
        // profile already has.
        const char* from;
        const char* to;
        bool throughCopy;
    } cases[] = {
        {"sRGB", "Monitor", false},
        {"Monitor", "MONITOR", true},
        {"MONITOR", "MONITOR", false},
    };
    auto m = open("sRGB");
    for (const auto& c : cases) {
        ASSERT_EQ(m->profileName(), c.from);
        // Stored under the old name just before the rename. The set read back afterwards holds
        // this keyword alone, so it moved along with the profile and replaced the one from the
        // round before.
        EXPECT_EQ(m->storeKeywords({std::string("kw-") + c.from}, false), 0);
        m->rename(c.to);
        EXPECT_EQ(m->profileName(), c.to);
        ASSERT_NE(m->handle(), nullptr);
        // The handle must carry the new name as well, not just the model's key.
        EXPECT_STREQ(TCMS_ProcGetName(m->handle()), c.to);
        EXPECT_EQ(m->key().classPath(), (Keywords::ObjectKeyPath{"ICCProfile", "mon"}));
        EXPECT_TRUE(stored(c.to));
        EXPECT_EQ(m->databaseRecord().keywords(), Keywords::NameSet{std::string("kw-") + c.from}) << c.to;
        // A change of case cannot save directly beside the old name, as names ignore case, so it
        // goes by way of a "_tmp_" copy. No such copy may remain after any of the renames.
        EXPECT_TRUE(isProfileNameFree(std::string("_tmp_") + c.from)) << "copy left behind";
    }
    EXPECT_TRUE(isProfileNameFree("sRGB_(2)"));
    EXPECT_FALSE(isProfileNameFree("monitor"));
    EXPECT_EQ(m_errors.size(), 0u);
}

TEST_F(ProfileModelTest, RefusedRenameAndRemovalKeepTheProfileOpen)
{
    auto referenced = open("Offset CMYK");
    // Caught by hand instead of with EXPECT_THROW, because the text of the exception is checked as
    // well.
    try {
        referenced->remove(true);
        FAIL() << "removal of a referenced profile succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "PROFILE IS REFERENCED");
    }
    // A failed removal must leave the model usable, with an open handle and the profile still
    // stored.
    EXPECT_NE(referenced->handle(), nullptr);
    EXPECT_TRUE(stored("Offset CMYK"));
    EXPECT_TRUE(logged("TCMSDB_ProcRem() failed for profile: Offset CMYK"));

    // A referenced profile cannot move: the copy is removed again.
    EXPECT_THROW(referenced->rename("Offset Moved"), std::runtime_error);
    EXPECT_EQ(referenced->profileName(), "Offset CMYK");
    EXPECT_NE(referenced->handle(), nullptr);
    EXPECT_TRUE(isProfileNameFree("Offset Moved"));

    // A name taken by another profile is refused before anything changes.
    auto monitor = open("sRGB");
    // The comparison is with a different stored profile, so the save itself is refused and there
    // is no copy to take back.
    EXPECT_THROW(monitor->rename("calibrator"), std::runtime_error);
    EXPECT_TRUE(logged("TCMS_ProcSave() failed: oldName = sRGB, newName = calibrator"));
    EXPECT_EQ(monitor->profileName(), "sRGB");

    // A case-only rename of a referenced profile is reported, not swallowed.
    EXPECT_THROW(referenced->rename("OFFSET CMYK"), std::runtime_error);
    EXPECT_EQ(referenced->profileName(), "Offset CMYK");
    EXPECT_TRUE(isProfileNameFree("_tmp_Offset CMYK"));
    EXPECT_TRUE(logged("Could not remove profile: Offset CMYK"));

    auto unused = open("Unused Press");
    unused->remove(true);
    // After a successful removal the model itself lives on, but without a handle.
    EXPECT_EQ(unused->handle(), nullptr);
    EXPECT_TRUE(isProfileNameFree("Unused Press"));
}

// A profile made in memory from inks has no database entry: its model is
// keyed from the handle, without a failed look-up by name.
TEST_F(ProfileModelTest, AProfileMadeFromInksIsModelledFromItsHandle)
{
    std::vector<TInk*> inks;
    for (int i = 0; i < 4; ++i) {
        const TCMS::InkSetInk ink{i};
        // Each ink is looked up by book and name, both derived from its position 0 to 3 in the ink
        // set. The inks belong to the test, which kills them once the profile is made.
        inks.push_back(TIDB_GetInk(m_library, TIDB_GetInkBookFromInkSetInk(ink).c_str(),
                                   TIDB_GetInkNameFromInkSetInk(ink).c_str()));
        ASSERT_NE(inks.back(), nullptr) << i;
    }
    char name[256] = {0};
    // The library writes the name it chose into the buffer. The test copies that name and later
    // compares it with the model's.
    TProc* process = TCMS_ProcNew(inks.data(), int(inks.size()), -1, nullptr, name, int(sizeof name), 0);
    for (TInk* ink : inks)
        TInk_Kill(ink);
    ASSERT_NE(process, nullptr);
    const std::string made = name;
    // With Owned the handle passes to the model, so the test does not kill it.
    auto model = ProfileModel::fromHandle(process, ProfileModel::Owned);
    EXPECT_EQ(model->handle(), process);
    EXPECT_EQ(model->profileName(), made);
    EXPECT_FALSE(logged("Could not open profile: " + made));
}

TEST_F(ProfileModelTest, ATemporaryProfileDeletesOnlyScratchNames)
{
    // The scratch names, and those the chart generator's preview takes as
    // the first free one of its profile's name.
    // clang-format off
    const struct { const char* name; bool deleted; } table[] = {
        {"_tmp_scratch", true},
        {"_scratch_copy", true},
        {"Chart Generator Profile", true},
        {"Chart Generator Profile_(2)", true},
        {"Chart Generator Profile_(17)", true},
        {"Chart Generator Profile_(02)", false},
        {"Chart Generator Profile_()", false},
        {"Chart Generator Profile_(2a)", false},
        {"Chart Generator Profile copy", false},
        {"My Chart Generator Profile", false},
        {"chart generator profile", false},
    };
    // clang-format on
    for (const auto& row : table) {
        // Every row gets a real stored profile of its own: Unused Press is opened, saved under the
        // row's name and closed again.
        TProc* h = TCMS_ProcDBNew(m_library, "Unused Press");
        ASSERT_EQ(TCMS_ProcSave(h, row.name, false, nullptr, nullptr), 0) << row.name;
        TCMS_ProcKill(h);
        // The pointer returned is the only holder, so reset destroys the model on the spot and the
        // deletion has been decided before the next line looks.
        ProfileModel::fromHandle(TCMS_ProcDBNew(m_library, row.name), ProfileModel::Temporary).reset();
        EXPECT_EQ(isProfileNameFree(row.name), row.deleted) << row.name;
        // A profile that is kept has to be reported, and one that is deleted must not be.
        EXPECT_EQ(logged(std::string("Temporary profile kept, not a scratch name: ") + row.name), !row.deleted)
            << row.name;
        // Kept copies are removed by the test, which also proves that they were still there.
        if (!row.deleted)
            EXPECT_EQ(TCMSDB_ProcRem(m_library, row.name), 0) << row.name;
    }

    // The case the name rule exists for: a real profile handed over as temporary by its handle
    // survives the end of the model.
    auto owned = ProfileModel::fromHandle(TCMS_ProcDBNew(m_library, "Unused Press"), ProfileModel::Temporary);
    EXPECT_EQ(owned->ownership(), ProfileModel::Temporary);
    owned.reset();
    EXPECT_FALSE(isProfileNameFree("Unused Press"));
    EXPECT_TRUE(logged("Temporary profile kept, not a scratch name: Unused Press"));
}

TEST_F(ProfileModelTest, SetHandleReopensByNameOrAdoptsAnotherProfile)
{
    auto m = open("sRGB");
    m->releaseHandle();
    EXPECT_EQ(m->handle(), nullptr);
    // Null means to open the profile again by the name the model still has after its handle was
    // released.
    m->setHandle(nullptr);
    ASSERT_NE(m->handle(), nullptr);
    // The model takes over this handle and everything it answers, including the name. That comes
    // from the profile as stored, so the lower-case request still reads "Offset CMYK".
    m->setHandle(TCMS_ProcDBNew(m_library, "offset cmyk"));
    EXPECT_EQ(m->profileName(), "Offset CMYK");
    EXPECT_EQ(m->profileType(), "print");
    EXPECT_EQ(m->numInks(), 4);
}

TEST_F(ProfileModelTest, PlaceholdersAreOnePerNameAcrossThreads)
{
    // Sized before the threads start and never resized, and each thread writes to its own element,
    // so the vector needs no lock.
    std::vector<ProfileModelPtr> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] {
            // The new pointer is fetched before the old one is dropped, so once a thread has a
            // placeholder it cannot expire between two rounds. Eight threads with 20 rounds each
            // must therefore all end up with the same object.
            for (int i = 0; i < 20; ++i)
                seen[t] = missingProfileModel("Shared Lost");
        });
    // All threads are joined before the results are read.
    for (auto& t : threads)
        t.join();
    for (const auto& m : seen)
        EXPECT_EQ(m, seen.front());
}

namespace {

// Names are listed in the group's own order; an empty group gives an empty list.
std::vector<std::string> childNames(ColorObjectWithChildrenModel& group)
{
    std::vector<std::string> names;
    for (int i = 0; i < group.numChildren(); ++i)
        names.push_back(group.child(i)->name());
    return names;
}

bool holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST_F(ProfileModelTest, ProfileGroupsShowOneKindInkSetOrUse)
{
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const auto profiles = colorObjectDatabaseModel()->profiles();
    // The group is made once and handed out again, so views that ask separately share the same
    // object.
    EXPECT_EQ(profiles->vantrelProfiles(), profiles->vantrelProfiles());
    EXPECT_EQ(profiles->vantrelProfiles()->name(), "VANTREL PROFILES");
    EXPECT_EQ(profiles->vantrelProfiles()->iconPath(), ":/SmallProfilesIcon.png");
    EXPECT_NE(profiles->iccProfiles()->name(), profiles->vantrelProfiles()->name());
    // The title is a translatable pattern with the ink set's name put in for %1. The expected text
    // is built the same way, so it holds in any language.
    EXPECT_EQ(makeProfilesWithInkSetGroup(7, false)->name(),
              localizeReplace1("%1 PROFILES", {"%1", inkSetName(7, 1)}, std::string()));
    // clang-format off
    const struct { const char* group; ColorObjectWithChildrenModelPtr model; std::vector<std::string> in, out; } cases[] = {
        {"Vantrel", profiles->vantrelProfiles(), {"Proof Paper", "Octavane Press"}, {"sRGB", "Offset CMYK"}},
        {"ICC", profiles->iccProfiles(), {"sRGB", "Offset CMYK"}, {"Proof Paper", "Octavane Press"}},
        {"set 0", makeProfilesWithInkSetGroup(0, false), {"Offset CMYK"}, {"Proof Paper", "sRGB"}},
        {"sets with 0", makeProfilesWithInkSetGroup(0, true), {"Offset CMYK", "Proof Paper"}, {"sRGB"}},
        {"proof, sets with 0", makeProofProfilesWithInkSetGroup(0, true), {"Proof Paper"}, {"Offset CMYK", "sRGB"}},
        {"monitor", makeMonitorProfilesGroup(), {"sRGB"}, {"Offset CMYK", "Proof Paper"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The names are read once for each group, and both lists are then checked against the same
        // snapshot.
        const auto names = childNames(*c.model);
        for (const auto& name : c.in)
            EXPECT_TRUE(holds(names, name)) << c.group << ": " << name;
        for (const auto& name : c.out)
            EXPECT_FALSE(holds(names, name)) << c.group << ": " << name;
    }
}
