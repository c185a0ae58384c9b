/*
 * Checks how the model behind a profile editor creates a profile, follows changes to it, names it,
 * saves it and rebuilds it from its sections. Tests build a model through the fixture, change its
 * work data, call save() and then look the profile up in the database by name, so they see what
 * was stored and not just what the model reports. The first save asks for a name in a blocking
 * dialog, so its answer has to be queued beforehand. Refusals arrive as a null or false result,
 * often with a logged line, or as an exception.
 */
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OctavaneRenameDialog.h"

#include "AppServices/LoggingFolder.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Octavane/OvInks.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Octavane/Views/tests/OvSectionDataFixture.h"
#include "AppServices/tests/WriteFailures.h"
#include "Imported/HueCoreShared/Library.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using OctavaneViewsTest::kCmykogv;

class EditorModelTest : public OctavaneViewsTest::ViewsTest
{
protected:
    // Each call adds an incomplete profile to the database under the given name, so a name can be
    // used only once in a test. The same ink models go into the desired curves and the profile,
    // which keeps the two in step.
    OctavaneProfileEditorModelPtr newModel(const std::string& name)
    {
        const auto inks = inkModelsOfInkSet(kCmykogv);
        return makeNewOctavaneProfileEditorModel(
            name, kCmykogv, inks, recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 0, "", nullptr),
            0, "");
    }

    // Answers the next name question with the text, or cancels it.
    static void answerName(const QString& text, bool accept)
    {
        // Must be queued before the call that opens the dialog, as that call blocks until the
        // dialog closes. The text is captured by value because this function has returned by the
        // time the timer fires.
        QTimer::singleShot(0, [text, accept] {
            auto* dialog = qobject_cast<OctavaneRenameDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), "OctavaneRenameDialog");
            // The text is entered even when the dialog is then cancelled, so a cancel test also
            // proves that typed text is dropped.
            dialog->lineEdit()->setText(text);
            accept ? dialog->accept() : dialog->reject();
        });
    }
};

TEST_F(EditorModelTest, NewModelCreatesAnIncompleteProfileWithItsRecord)
{
    const auto model = newModel("Octavane_Seven");
    const auto profile = model->profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->profileName(), "Octavane_Seven");
    EXPECT_FALSE(profile->isComplete());
    EXPECT_TRUE(profile->isOctavaneProfile());
    EXPECT_EQ(profile->numInks(), 7);
    EXPECT_EQ(profile->inkSetNumber(), kCmykogv);
    ASSERT_NE(model->record(), nullptr);
    // The identifier is what ties the record to its profile.
    EXPECT_EQ(model->record()->octavaneId, profile->octavaneId());
    // The name given at creation is provisional: the profile carries it, but the model counts as
    // unnamed until a save has asked for one.
    EXPECT_FALSE(model->isNamed());
    EXPECT_FALSE(model->isModified());
    EXPECT_FALSE(model->isProcessed());
    EXPECT_EQ(model->workData()->inkSet(), kCmykogv);
    // An incomplete profile may always be edited.
    EXPECT_TRUE(model->canEdit(true, nullptr));

    // The existing-profile constructor finds the same record.
    const auto reopened = makeOctavaneProfileEditorModel(profile);
    EXPECT_EQ(reopened->record()->octavaneId, profile->octavaneId());
}

TEST_F(EditorModelTest, ConstructionFailuresThrowTheirTexts)
{
    // clang-format off
    const struct { int inkSet; const char* name; const char* text; } cases[] = {
        {-1, "Bad Set", "Could not create octavane profile"},
        {kCmykogv, "", "Could not create octavane profile"},
    };
    // clang-format on
    for (const auto& c : cases) {
        try {
            // The inks are valid in both rows, so the ink set or the name is the only thing wrong.
            // The failure line after the call is reached only if nothing is thrown.
            makeNewOctavaneProfileEditorModel(c.name, c.inkSet, inkModelsOfInkSet(kCmykogv), {}, 0, "");
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    EXPECT_THROW(makeOctavaneProfileEditorModel(boost::shared_ptr<ProfileModel>()), std::runtime_error);
    // A profile without an extended-gamut record.
    const auto plain = colorObjectDatabaseModel()->profiles()->findProfile("Offset CMYK");
    // The profile must exist, or the next call would be tested with a null profile, which the
    // check above already covers.
    ASSERT_NE(plain, nullptr);
    try {
        makeOctavaneProfileEditorModel(plain);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not find octavane profile record");
    }
    // A taken name is refused by the database.
    newModel("Taken");
    // The first model is a temporary and already gone here. Its database entry remains, and that
    // is what makes the second creation throw.
    EXPECT_THROW(newModel("Taken"), std::runtime_error);
}

TEST_F(EditorModelTest, ModifiedFollowsTheWorkDataAndForceSticks)
{
    const auto model = newModel("Octavane_Mod");
    std::vector<bool> notified;
    // Collects each notification in order, so the test can tell a real change of state from a call
    // that changed nothing.
    model->modifiedChanged.connect([&](bool on) { notified.push_back(on); });
    EXPECT_FALSE(model->updateModified(false));
    const auto cmyk = model->workData()->sections().at(0);
    // A data set without measurements is enough here: its presence in a section is what makes the
    // work data differ from the saved state.
    const auto dataSet =
        boost::make_shared<OvnDatasetStruct>(-1, boost::shared_ptr<TCgats>(), "run1", "/m", QDateTime(), "", true);
    ASSERT_TRUE(model->workData()->addDataSet(cmyk, dataSet));
    EXPECT_TRUE(model->updateModified(false));
    ASSERT_TRUE(model->workData()->removeDataSet(cmyk, dataSet));
    // Taking the same data set out again clears the flag, so the state comes from comparing data
    // and not from remembering that an edit took place.
    EXPECT_FALSE(model->updateModified(false));
    EXPECT_TRUE(model->updateModified(true));
    // Forced stays modified even when the data equal the saved state.
    EXPECT_TRUE(model->isModified());
    // Four updates give three notifications. The first one left the state at false and so reported
    // nothing; adding, removing and forcing each changed it.
    EXPECT_EQ(notified, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(model->updateProcessed());
}

TEST_F(EditorModelTest, FirstSaveAsksForTheNameAndCancelChangesNothing)
{
    const auto model = newModel("Octavane_Named");
    // Counted after the model is made, because creation already adds a record. A cancelled save
    // must neither add another nor take this one away.
    const int records = int(incompleteWorkModel()->records().size());
    answerName("Ignored", false);
    EXPECT_FALSE(model->save(nullptr));
    EXPECT_FALSE(model->isNamed());
    EXPECT_EQ(model->profile()->profileName(), "Octavane_Named");
    EXPECT_EQ(int(incompleteWorkModel()->records().size()), records);

    answerName("My Octavane", true);
    EXPECT_TRUE(model->save(nullptr));
    EXPECT_TRUE(model->isNamed());
    EXPECT_FALSE(model->isModified());
    // The chosen name has to reach the profile, the work data and the database entry, and the
    // record must be marked as named. If one were missed, a later lookup by name or a second save
    // would go wrong.
    EXPECT_EQ(model->profile()->profileName(), "My Octavane");
    EXPECT_EQ(model->workData()->profileName(), "My Octavane");
    EXPECT_NE(colorObjectDatabaseModel()->profiles()->findProfile("My Octavane"), nullptr);
    ASSERT_NE(incompleteWorkModel()->findOctavaneProfileRecord(model->profile()), nullptr);
    EXPECT_TRUE(incompleteWorkModel()->findOctavaneProfileRecord(model->profile())->named);

    // Named now: a second save does not ask (no answer is queued).
    EXPECT_TRUE(model->save(nullptr));
}

TEST_F(EditorModelTest, SaveRecreatesTheProfileForAChangedInkSet)
{
    const auto model = newModel("Octavane_Sets");
    // The first save settles the name, so the save after the ink set change runs without a dialog.
    // No answer is queued for that one.
    answerName("Octavane_Sets", true);
    ASSERT_TRUE(model->save(nullptr));
    const std::string identifier = model->profile()->octavaneId();
    // Moves from a set of seven inks to one of six, so both the set number and the ink count of
    // the stored profile have to change.
    model->workData()->setInkSet(static_cast<TCMS::InkSet>(10), inkModelsOfInkSet(10), true, false);
    EXPECT_TRUE(model->updateModified(false));
    EXPECT_TRUE(model->save(nullptr));
    EXPECT_EQ(model->profile()->inkSetNumber(), 10);
    EXPECT_EQ(model->profile()->numInks(), 6);
    // The identifier survives the recreation. Records are matched to profiles by it, so a new one
    // would cut the profile off from its record.
    EXPECT_EQ(model->profile()->octavaneId(), identifier);
    EXPECT_EQ(model->profile()->profileName(), "Octavane_Sets");
}

TEST_F(EditorModelTest, RebuildNeedsSynchronizedDataOfEverySection)
{
    const auto model = newModel("Octavane_Rebuild");
    model->workData()->setProfileName("Octavane_Rebuild");
    // No section has been processed yet, so the rebuild has nothing to work from and must stop
    // before it touches the stored profile.
    EXPECT_FALSE(model->rebuildProfile());
    EXPECT_TRUE(logged("Error in ShowProfileSectionsWidget::saveProfile() - processed data missing for section"));
    // The profile's entry is left alone.
    EXPECT_NE(colorObjectDatabaseModel()->profiles()->findProfile("Octavane_Rebuild"), nullptr);
}

} // namespace

namespace {

// The new profile is a printer profile of the given inks in their order,
// carrying the extended-gamut identifier.
TEST_F(EditorModelTest, ProfileCreationMakesAPrinterProfileOfTheInksWithTheIdentifier)
{
    const auto inks = inkModelsOfInkSet(kCmykogv);
    const auto profile = createOctavaneProfile("Octavane_Made", kCmykogv, inks, "OCT-7");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->octavaneId(), "OCT-7");
    ASSERT_EQ(profile->numInks(), int(inks.size()));
    EXPECT_EQ(profile->inkSetNumber(), kCmykogv);
    // A name that is taken is refused with the call's text.
    std::vector<std::string> errors;
    // The recorder writes into the local vector, so it is taken out again before that vector goes
    // out of scope.
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    EXPECT_EQ(createOctavaneProfile("Octavane_Made", kCmykogv, inks, "OCT-8"), nullptr);
    FaultJournal::ErrorLogger::install(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error in createOctavaneProfile() - error calling TCMSDB_ProcAdd()"), std::string::npos);
    // The refused call carried "OCT-8". Finding "OCT-7" shows that the first entry was not
    // overwritten.
    EXPECT_EQ(colorObjectDatabaseModel()->profiles()->findProfile("Octavane_Made")->octavaneId(), "OCT-7");
}

// The database entry gets 3 as its black-generation word exactly when the
// profile has more than three inks.
TEST_F(EditorModelTest, ProfileCreationPasses3ForMoreThanThreeInksAnd0Otherwise)
{
    const auto all = inkModelsOfInkSet(kCmykogv);
    ASSERT_GE(all.size(), 5u);
    // The rows for three and four inks sit on either side of the limit: three give "0 0 0" and
    // four give "3 0 0".
    const struct
    {
        std::size_t inks;
        const char* flags;
    } rows[] = {{1, "0 0 0"}, {3, "0 0 0"}, {4, "3 0 0"}, {5, "3 0 0"}, {all.size(), "3 0 0"}};
    for (const auto& row : rows) {
        const std::string name = "Inks_" + std::to_string(row.inks);
        // Takes the first inks of the full set while the set number stays the same, so the count
        // of inks alone can decide the flags.
        const std::vector<boost::shared_ptr<InkModel>> inks(all.begin(), all.begin() + std::ptrdiff_t(row.inks));
        ASSERT_NE(createOctavaneProfile(name, kCmykogv, inks, "OCT-" + name), nullptr) << row.inks;
        // The entry the library keeps for it.
        std::string flags = "none";
        // The test does not assume how the library names its files. It reads each .ini file and
        // picks the one that holds this profile's identifier.
        for (const auto& file : std::filesystem::directory_iterator(m_dir / "cms" / "profiles")) {
            if (file.path().extension() != ".ini")
                continue;
            std::ifstream in(file.path());
            std::string line, found;
            bool ours = false;
            while (std::getline(in, line)) {
                // Once the identifier is found, the mark stays set for the rest of the file. The
                // flags line may therefore stand before or after it, and the decision is made only
                // at the end.
                ours = ours || line == "octavane=OCT-" + name;
                // A find limited to position 0 tests for a prefix, and 6 is the length of
                // "flags=". For "flags=3 0 0" this leaves "3 0 0".
                if (line.rfind("flags=", 0) == 0)
                    found = line.substr(6);
            }
            if (ours)
                flags = found;
        }
        // If no file holds the identifier, the value is still "none" and the comparison fails, so
        // a missing entry cannot pass unnoticed.
        EXPECT_EQ(flags, row.flags) << row.inks << " inks";
    }
}

TEST_F(EditorModelTest, ProfileCreationRefusesAMissingInkSetOrInks)
{
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    const auto inks = inkModelsOfInkSet(kCmykogv);
    const struct
    {
        const char* name;
        int inkSet;
        std::vector<boost::shared_ptr<InkModel>> inks;
        std::string logged;
    } rows[] = {
        {"No Set", -1, inks, "Error in createOctavaneProfile() - invalid ink set selected"},
        {"No Inks", kCmykogv, {}, "Error in createOctavaneProfile() - invalid ink set from layout (2)"},
    };
    for (const auto& row : rows) {
        // Emptied for each row, so that the count of one below belongs to this row's call alone.
        errors.clear();
        EXPECT_EQ(createOctavaneProfile(row.name, row.inkSet, row.inks, "OCT-1"), nullptr) << row.name;
        EXPECT_EQ(colorObjectDatabaseModel()->profiles()->findProfile(row.name), nullptr) << row.name;
        ASSERT_EQ(errors.size(), 1u) << row.name;
        EXPECT_NE(errors[0].find(row.logged), std::string::npos) << errors[0];
    }
    // Without an old profile there is nothing to recreate.
    EXPECT_EQ(recreateOctavaneProfile(nullptr, kCmykogv, inks), nullptr);
    FaultJournal::ErrorLogger::install(nullptr);
}

} // namespace

namespace {

TEST_F(EditorModelTest, SavingAProcessedProfileRebuildsItFromTheSections)
{
    const struct
    {
        const char* name;
        std::vector<std::string> conditions; // one data set per section, in turn
        // The profile takes over a measurement condition only when the sections agree on it; mixed
        // conditions leave it empty.
        std::string expected;
    } rows[] = {
        {"Rebuilt Same", {"M1"}, "M1"},
        {"Rebuilt Mixed", {"M1", "M2"}, ""},
    };
    for (const auto& row : rows) {
        const auto model = newModel(row.name);
        answerName(row.name, true);
        // This save only names the profile, which stays incomplete because no section is
        // processed. The rebuild happens in the second save.
        ASSERT_TRUE(model->save(nullptr));
        const std::string identifier = model->profile()->octavaneId();
        ASSERT_FALSE(model->profile()->isComplete());
        OvWizardData& data = *model->workData();
        std::size_t index = 0;
        for (const auto& section : data.sections()) {
            // The conditions are dealt out in turn. With "M1" and "M2" the sections get M1, M2, M1
            // and so on; with one condition the index is always 0 and every section gets it.
            const std::string condition = row.conditions[index++ % row.conditions.size()];
            const std::string text =
                OctavaneViewsTest::sectionChartText(50, 0, "INK_SET 0\nMEASUREMENT_CONDITION \"" + condition + "\"\n");
            auto measured = boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(text)),
                                                                 "m", "-", QDateTime(), "", true);
            ASSERT_TRUE(data.addDataSet(section, measured));
            // A processed section needs its synchronized data as well as its state: the rebuild
            // reads this data and refuses when it is missing.
            data.setSynchronizedData(
                section, boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(text)),
                                                              "synchronized", "-", QDateTime(), "", true));
            section->state = Processed;
        }
        ASSERT_TRUE(data.allSectionsProcessed());
        model->updateModified(false);
        // With all sections processed, the same save() now rebuilds the profile, and the stored
        // entry becomes complete under its old identifier.
        EXPECT_TRUE(model->save(nullptr)) << row.name;
        const auto stored = colorObjectDatabaseModel()->profiles()->findProfile(row.name);
        ASSERT_NE(stored, nullptr) << row.name;
        EXPECT_TRUE(stored->isComplete()) << row.name;
        EXPECT_EQ(stored->octavaneId(), identifier) << row.name;
        EXPECT_EQ(stored->numInks(), 7) << row.name;
        // The condition may come back as a null pointer, which must not be handed to std::string,
        // so null is read as empty.
        const char* condition = stored->measurementCondition();
        EXPECT_EQ(std::string(condition ? condition : ""), row.expected) << row.name;
    }
}

TEST_F(EditorModelTest, RebuildWithoutSectionResultsKeepsTheProfile)
{
    const auto model = newModel("Half Done");
    answerName("Half Done", true);
    ASSERT_TRUE(model->save(nullptr));
    // Only the state is set and no synchronized data is added. The rebuild must look at the data
    // itself and not rely on the state.
    for (const auto& section : model->workData()->sections())
        section->state = Processed;
    std::vector<std::string> errors;
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    EXPECT_FALSE(model->rebuildProfile());
    FaultJournal::ErrorLogger::install(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("processed data missing for section"), std::string::npos);
    const auto kept = colorObjectDatabaseModel()->profiles()->findProfile("Half Done");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isComplete());
}

} // namespace

namespace {

// A rebuilt profile that cannot be saved, in a profile folder that takes no
// file or on a full disk, keeps the earlier profile openable and is told
// with the profile's file, its folder and the system's reason; with room
// the profile is rebuilt. Nothing of the private copy is left.
TEST_F(EditorModelTest, ARebuildThatCannotBeSavedKeepsTheEarlierProfileAndTellsWhy)
{
    namespace fs = std::filesystem;
    // The order matters: the case with room runs first and finds out the profile folder, which the
    // other two need in order to block or fill it.
    enum Case {
        Room,
        ReadOnly,
        Full
    };
    fs::path folder;
    for (const Case c : {Room, ReadOnly, Full}) {
        SCOPED_TRACE(int(c));
        // Each case has its own profile, "Kept 0" to "Kept 2", since a name already in the
        // database would be refused.
        const std::string name = "Kept " + std::to_string(int(c));
        // The disk is mounted before the profile is made, so that it holds it.
        FullDisk disk(c == Full ? folder.string() : std::string("/nonexistent/folder"));
        // Where the small disk cannot be set up, the case is passed over. The other cases give a
        // path that does not exist, so no disk is put over the real folder.
        if (c == Full && !disk.available())
            continue;
        const auto model = newModel(name);
        answerName(QString::fromStdString(name), true);
        ASSERT_TRUE(model->save(nullptr));
        const std::string identifier = model->profile()->octavaneId();
        const std::string file = TCMSDB_ProcGetFilePath(m_library, name.c_str());
        ASSERT_FALSE(file.empty());
        if (c == Room)
            folder = fs::path(file).parent_path();
        // The later cases act on the folder found in the first one. If the profile lay elsewhere,
        // they would block the wrong place and the save would succeed.
        ASSERT_EQ(fs::path(file).parent_path(), folder);
        OctavaneViewsTest::processAllSections(*model->workData());
        ASSERT_TRUE(model->workData()->allSectionsProcessed());
        model->updateModified(false);

        // Declared outside the branches so that the folder stays read-only until the save has been
        // tried.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int error = 0;
        if (c == Full) {
            // Filled only now, after the first save and the processing, so that the rebuild is the
            // only step that runs out of room.
            ASSERT_TRUE(disk.fill());
            error = disk.errorNumber;
        } else if (c == ReadOnly) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            error = readOnly->errorNumber;
            // A zero error number means that the folder still accepts files. The save would then
            // succeed, so the case is reported as failed and left.
            if (error == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        bool saved = false;
        std::string told;
        // A write failure arrives as an exception, so the flag stays false and the text is kept
        // for the checks below. A plain false with no text would fail them too.
        try {
            saved = model->save(nullptr);
        } catch (const OctavaneProfileSaveFailure& e) {
            told = e.what();
        }
        // Lifts the read-only state before the profile is looked up and opened, so the checks see
        // what the failed save left behind and not the effect of the block.
        readOnly.reset();

        const auto stored = colorObjectDatabaseModel()->profiles()->findProfile(name);
        ASSERT_NE(stored, nullptr);
        // The lookup shows only that the entry exists. Opening the profile through the library
        // proves that its file can still be read after the failed write.
        TProc* opened = TCMS_ProcDBNew(m_library, name.c_str());
        EXPECT_NE(opened, nullptr);
        TCMS_ProcKill(opened);
        EXPECT_EQ(stored->octavaneId(), identifier);
        // Runs for success and failure alike: a temporary copy must be gone whether it replaced
        // the profile or was given up.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find("_tmp_"), std::string::npos) << entry.path();
        if (c == Room) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(told, "");
            EXPECT_TRUE(stored->isComplete());
            continue;
        }
        EXPECT_FALSE(saved);
        // The expected text is put together from the file name without its path, the folder and
        // the system's wording for the error number noted when the folder was blocked or the disk
        // filled.
        EXPECT_EQ(told, "COULD NOT SAVE OCTAVANE PROFILE. THE FILE " + fs::path(file).filename().string()
                            + " COULD NOT BE WRITTEN IN THE FOLDER " + folder.string() + " (" + std::strerror(error)
                            + ").");
        // Still incomplete, which shows that the stored profile is the earlier one and that the
        // failed rebuild did not mark it as finished.
        EXPECT_FALSE(stored->isComplete());
    }
}

} // namespace
