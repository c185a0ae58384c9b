// Task records made from the extended-gamut work data and the work data
// restored from them.
#include "IncompleteWork/OctavaneWorkDataRecords.h"

#include "AppServices/LoggingFolder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Octavane/OvInks.h"
#include "Octavane/tests/OctavaneFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

constexpr int kCmyk = 0;
// Leads to seven desired curves and four sections: CMYK, orange, green and violet. The tests below
// count on those numbers.
constexpr int kCmykogv = 18;

boost::shared_ptr<TCgats> chart()
{
    return boost::make_shared<TCgats>(
        TCgats::FromText("CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                         "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0\n2 100\nEND_DATA\n"));
}

// Makes a new chart for each data set, so two sets do not share one object.
OvnDatasetPtr dataSet(const std::string& name, bool used = true)
{
    return boost::make_shared<OvnDatasetStruct>(-1, chart(), name, "/in", QDateTime(), "", used);
}

std::vector<std::string> names(const OctavaneProfileSectionRecordPtr& record)
{
    std::vector<std::string> result;
    for (const auto& m : record->measurements)
        result.push_back(m.name);
    return result;
}

// Holds work data for the seven-ink set with workflow 0, from which the tests make records. The
// logging folder is redirected into the test's own directory.
class WorkDataRecords : public OctavaneTest::OctavaneTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because m_dir is used right after it.
        OctavaneTest::SetUp();
        std::filesystem::create_directories(m_dir / "logs");
        setLoggingFolder((m_dir / "logs").string());
        data = boost::make_shared<OvWizardData>();
        data->setDesiredCurveWorkflow(0, "", false);
        inks = inkModelsOfInkSet(kCmykogv);
        data->setInkSet(static_cast<TCMS::InkSet>(kCmykogv), inks, true, true);
        data->setProfileName("Seven");
    }
    void TearDown() override
    {
        // Releases the work data and resets the logging folder while the base fixture is still set
        // up, the reverse of SetUp.
        data.reset();
        setLoggingFolder("");
        OctavaneTest::TearDown();
    }

    // Returns the error text, or an empty string when the restore succeeds. Each call starts with
    // a new target, so one failed restore cannot affect the next. Exceptions not derived from
    // std::runtime_error pass through and fail the test.
    std::string failureOf(const OctavaneProfileRecordPtr& record, int inkSet = kCmykogv)
    {
        OvWizardData target;
        try {
            restoreFromRecord(target, "Seven", inkSet, inkModelsOfInkSet(inkSet), record);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    OvWizardDataPtr data;
    OvInkList inks;
};

// sectionRecord makes a new record on each call until one is attached to the section, and does not
// attach it itself. After setRecord it returns the attached record.
TEST_F(WorkDataRecords, SectionRecordListsTheDataSetsOnTheFirstPage)
{
    const auto cmyk = data->section(SectionCMYK);
    data->addDataSet(cmyk, dataSet("a.txt"));
    data->addDataSet(cmyk, dataSet("b.txt", false));
    const auto first = sectionRecord(*data, cmyk);
    const auto second = sectionRecord(*data, cmyk);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->page, OctavaneProfileSectionRecord::NotStarted);
    EXPECT_EQ(first->sectionId, SectionCMYK);
    EXPECT_EQ(names(first), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(first->measurements[1].used);
    EXPECT_FALSE(cmyk->record());
    cmyk->setRecord(first);
    EXPECT_EQ(sectionRecord(*data, cmyk), first);
}

TEST_F(WorkDataRecords, ProfileRecordHoldsSettingsDesiredCurvesAndSectionsInKindOrder)
{
    const auto record = createProfileRecord(*data);
    EXPECT_TRUE(record->octavaneId.empty());
    EXPECT_EQ(record->inkSet, kCmykogv);
    EXPECT_EQ(record->inkSetInks, inks);
    EXPECT_EQ(record->workflow, 0);
    EXPECT_EQ(record->sectionIds, (std::vector<SectionID>{SectionCMYK, SectionOrange, SectionGreen, SectionViolet}));
    EXPECT_EQ(record->sections.size(), 4u);
    ASSERT_EQ(record->desiredCurves.size(), 7u);
    // The curve type depends on the ink: ink 0 gets the G7 type, while ink 8 gets the linear one.
    EXPECT_EQ(record->desiredCurves.at(static_cast<TCMS::InkSetInk>(0)).type, DesiredCurveG7);
    EXPECT_EQ(record->desiredCurves.at(static_cast<TCMS::InkSetInk>(8)).type, DesiredCurveLinearDeP);
}

TEST_F(WorkDataRecords, RestoreRebuildsTheWorkDataFromItsRecords)
{
    const auto cmyk = data->section(SectionCMYK);
    data->addDataSet(cmyk, dataSet("a.txt"));
    data->addDataSet(cmyk, dataSet("b.txt", false));
    auto cmykRecord = createSectionRecord(*data, cmyk);
    // The page decides the restored state: Finished comes back as Processed, while the orange
    // section, which has no data sets, comes back as NoData.
    cmykRecord->page = OctavaneProfileSectionRecord::Finished;
    cmykRecord->setAveragedCgats(chart());
    cmyk->setRecord(cmykRecord);
    data->setDesiredCurveWorkflow(3, "", false);
    // Taken after setRecord, so the profile record picks up the edited CMYK record. The restored
    // section later holds that same object, not a copy.
    const auto record = createProfileRecord(*data);

    OvWizardData restored;
    restoreFromRecord(restored, "Seven", kCmykogv, inks, record);
    EXPECT_EQ(restored.profileName(), "Seven");
    EXPECT_EQ(restored.workflow(), 3);
    ASSERT_EQ(restored.sections().size(), 4u);
    const auto back = restored.section(SectionCMYK);
    EXPECT_EQ(restored.dataSetNames(back), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(back->state, Processed);
    ASSERT_TRUE(restored.averagedData(back));
    // The averaged chart returns as a data set under this fixed name and is not listed among the
    // measured names.
    EXPECT_EQ(restored.averagedData(back)->name, "AVERAGE");
    EXPECT_EQ(back->record(), cmykRecord);
    EXPECT_EQ(restored.section(SectionOrange)->state, NoData);
    // Workflow 0 in the record's desired curves: no definitions.
    for (const auto& [ink, curve] : restored.desiredCurves())
        EXPECT_FALSE(curve->definition) << int(ink);
    EXPECT_EQ(restored.desiredCurves().size(), 7u);
}

TEST_F(WorkDataRecords, RestoreOfACurveSetWorkflowTakesTheSetsDefinitions)
{
    // The set has to be stored before the restore, which finds it by the name in the record.
    ASSERT_TRUE(data->pressCurves()->saveAs("Press"));
    auto record = createProfileRecord(*data);
    // Workflow and set name are changed in the record alone; data stays on workflow 0. The
    // definition found below therefore comes from the stored set.
    record->workflow = 2;
    record->curveSet = "Press";
    OvWizardData restored;
    restoreFromRecord(restored, "Seven", kCmykogv, inks, record);
    const auto cyan = restored.desiredCurves().at(static_cast<TCMS::InkSetInk>(0));
    ASSERT_TRUE(cyan->definition);
    EXPECT_EQ(cyan->definition->label, "CMY aim  (%DotArea)");
    EXPECT_EQ(restored.curveSetName(), "Press");
}

TEST_F(WorkDataRecords, RestoreFailuresNameTheirCause)
{
    EXPECT_EQ(failureOf(nullptr), "RECORD DOES NOT EXIST FOR OCTAVANE PROFILE");
    auto record = createProfileRecord(*data);
    record->workflow = 1;
    record->curveSet = "Gone";
    EXPECT_EQ(failureOf(record), "COULD NOT RESTORE PROFILE BECAUSE CURVESET Gone IS MISSING FROM THE DATABASE.");
    // The record still names the absent set Gone, yet the error is now about the curve, so the
    // desired curves are checked before the curve set is looked up.
    record->desiredCurves.erase(static_cast<TCMS::InkSetInk>(6));
    EXPECT_EQ(failureOf(record), "FAILED TO FIND DESIRED CURVE");
    // A set of CMYK inks only needs no green curve.
    record->workflow = 0;
    // The inks passed in decide which curves are required, not the record's own ink set, so the
    // record without ink 6 restores without error here.
    EXPECT_EQ(failureOf(record, kCmyk), "");
    OvWizardData target;
    // A null profile model is refused with an exception, even though the record itself is present.
    EXPECT_THROW(restoreFromRecord(target, boost::shared_ptr<ProfileModel>(), record), std::runtime_error);
}

} // namespace
