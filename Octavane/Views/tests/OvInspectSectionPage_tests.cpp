// Step 1 of the section processing wizard in a real wizard over real
// temporary profiles: its texts and controls, the resampling when it
// starts, the average of the used data sets, the check boxes, patch
// repair, and its state in the run's record.
#include "Octavane/Views/OvInspectSectionPage.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Octavane/Views/OctavaneInspectWizard.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Octavane/Views/tests/OvSectionDataFixture.h"
#include "View/ChartViewDetailsWidget.h"
#include "AppServices/tests/WriteFailures.h"
#include "View/tests/ModalScript.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WarningWidget.h"
#include "Imported/FaultJournal/ErrorLogger.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

// A later step that only records that it was reached.
class LaterStep : public OvWizardPage
{
public:
    // Stands in for steps 2 and 3, so that leaving step 1 needs none of their real work. It stores
    // nothing, which keeps the record limited to what step 1 wrote.
    explicit LaterStep(const OvWizardDataPtr& data) : OvWizardPage(data) {}
    void storeInRecord() override {}
};

// Presses the named button of the next MessageDialog, recording its text and
// the window it stood on (null for a box of no parent).
ModalScript::Step pressNamed(const std::string& key, QString* text = nullptr, QWidget** window = nullptr)
{
    // A step is a pair: the first function recognises the modal window, the second acts on it.
    // Other modal windows do not match, as the cast gives null for them.
    return {[](QWidget* w) { return dynamic_cast<MessageDialog*>(w) != nullptr; },
            [key, text, window](QWidget* w) {
                auto* dialog = static_cast<MessageDialog*>(w);
                if (text)
                    *text = dialog->text();
                // The parent may be a child widget, so its top-level window is reported. Null is
                // written explicitly for a box of no parent, which lets a caller tell that from a
                // pointer never set.
                if (window)
                    *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
                // The key picks the button. CANCEL is looked up here under AcceptRole and in a
                // later test under RejectRole, and both find it.
                dialog->findButton(MessageDialogButton(key, QMessageBox::AcceptRole))->click();
            }};
}

// Runs step 1 inside a real wizard. Tests add data sets first and then call start, because the
// page decides on entry whether it shows one data set or a list, and resamples and averages at
// that point.
class InspectPage : public OctavaneViewsTest::SectionDataTest
{
protected:
    void SetUp() override
    {
        SectionDataTest::SetUp();
        registerOvInspectSectionPage();
        // The page makers are shared by the whole process, so ids 1 and 2 are replaced here and
        // ids 0 to 2 are cleared again in TearDown.
        for (int id = 1; id < 3; ++id)
            setOvStepPageMaker(
                id, [](OvSectionRun*, const OvWizardDataPtr& d, const OvnSectionPtr&) { return new LaterStep(d); });
    }
    void TearDown() override
    {
        // The wizard goes first: its pages work on the data and the temporary profiles that the
        // base fixture takes down.
        wizard.reset();
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, {});
        SectionDataTest::TearDown();
    }

    // The wizard shown on step 1, its first events handled.
    OvInspectSectionPage* start()
    {
        // The wizard is shown without being run modally, so start returns to the test while the
        // page stays live. Message boxes raised on entry still block, and a test expecting them
        // needs its script in place before this call.
        wizard = std::make_unique<OctavaneInspectWizard>(nullptr, data, cmyk, false);
        wizard->show();
        settle();
        // Gives null when the registered page is not the one expected, hence the assertion after
        // most calls.
        return dynamic_cast<OvInspectSectionPage*>(wizard->page(0));
    }
    static void settle()
    {
        // Handling an event can post another, such as a delayed remake of the average, so one
        // round might not be enough.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Found by object name inside the view, whose combo box lists the data sets that can be shown.
    QComboBox* showSelector(OvInspectSectionPage& page)
    {
        return page.measurementView()->findChild<QComboBox*>(QStringLiteral("BEFORE AND AFTER COMBOBOX"));
    }
    // Column 0 carries the check box of a data set.
    QModelIndex checkIndex(OvInspectSectionPage& page, int row) { return page.dataSetModel()->index(row, 0); }

    std::unique_ptr<OctavaneInspectWizard> wizard;
};

TEST_F(InspectPage, OneDataSetIsInspectedWithItsNameAndPath)
{
    for (const std::string path : {"/measured/here", ""}) {
        // Without this the second round would add to the first round's data set, and the page
        // would show the list for several data sets instead.
        data->clearSection(cmyk);
        const auto set = addSet(cmyk, "only", 50, 0, path);
        OvInspectSectionPage* page = start();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->singleDataSet());
        EXPECT_EQ(page->title(), QStringLiteral("STEP 1: INSPECT DATA SET"));
        EXPECT_EQ(page->dataSetList(), nullptr);
        auto* name = page->findChild<QLabel*>(QStringLiteral("DataSetName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("only"));
        // The path label exists exactly when the data set has a path; an empty one leaves the
        // label out altogether.
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("DataSetPath")) != nullptr, !path.empty()) << path;
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("Description"))->text(),
                  QStringLiteral("IN THIS STEP YOU CAN CHECK THE MEASUREMENTS FOR THIS SECTION.\nINSPECT MEASUREMENTS "
                                 "TO FIND AND REPAIR OUTLIERS AND DISCARD BAD MEASUREMENTS."));
        // The average of the one data set is the step's result but not in the view.
        const OvnDatasetPtr averaged = data->averagedData(cmyk);
        ASSERT_TRUE(averaged);
        EXPECT_EQ(averaged->name, "AVERAGE");
        EXPECT_EQ(averaged->originalFolderPath, "-");
        EXPECT_TRUE(averaged->used);
        EXPECT_TRUE(averaged->temporaryProfile);
        // An average over one data set must equal it. Sample 1 is compared because its value
        // depends on the chart, unlike plain paper.
        EXPECT_EQ(labOf(*averaged->currentCgats(), 1), labOf(*set->originalCgats, 1));
        // One entry leaves nothing to choose between, so the selector is disabled. The average is
        // not counted here, while two data sets give three entries.
        EXPECT_EQ(showSelector(*page)->count(), 1);
        EXPECT_FALSE(showSelector(*page)->isEnabled());
        EXPECT_EQ(page->nextId(), 1);
        // Closes the wizard before the next round clears the section it works on.
        wizard.reset();
    }
}

TEST_F(InspectPage, SeveralDataSetsAreResampledAveragedAndShownWithTheAverage)
{
    // The charts differ in step width (50 and 25) and in lightness shift (0 and 4). The first
    // forces resampling, the second makes the average tell apart from either source.
    const auto coarse = addSet(cmyk, "coarse", 50, 0);
    const auto fine = addSet(cmyk, "fine", 25, 4);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->singleDataSet());
    EXPECT_EQ(page->title(), QStringLiteral("STEP 1: CREATE AN AVERAGED DATA SET"));
    ASSERT_NE(page->dataSetList(), nullptr);
    EXPECT_EQ(page->dataSetList()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(page->dataSetModel()->columnCount(), 3);
    EXPECT_EQ(page->dataSetModel()->rowCount(), 2);
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("SELECT THE APPROPRIATE MEASUREMENTS TO FIND THE BEST RESULT:")),
              nullptr);
    auto* panel = page->findChild<QWidget*>(QStringLiteral("TopPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->minimumHeight(), 220);
    EXPECT_EQ(panel->maximumHeight(), 220);
    EXPECT_EQ(page->sectionsIcon()->shownMask() & 1, 1);

    // Both data sets now hold the fine chart's patches; the charts as read stay.
    const int patches = int(OctavaneViewsTest::chartPatches(25).size());
    // The coarse chart grows to the fine chart's patch count. The result lands in repairedCgats,
    // which currentCgats then returns, while originalCgats keeps its own count.
    for (const auto& set : {coarse, fine}) {
        ASSERT_TRUE(set->repairedCgats) << set->name;
        EXPECT_EQ(set->currentCgats()->GetNrSamples(0), patches) << set->name;
        EXPECT_TRUE(set->temporaryProfile) << set->name;
    }
    EXPECT_EQ(coarse->originalCgats->GetNrSamples(0), int(OctavaneViewsTest::chartPatches(50).size()));

    // The average lies between them (shift 0 and 4) on every patch.
    const OvnDatasetPtr averaged = data->averagedData(cmyk);
    ASSERT_TRUE(averaged);
    ASSERT_EQ(averaged->currentCgats()->GetNrSamples(0), patches);
    // Shifts of 0 and 4 average to 2, so each patch is compared with the lightness computed for a
    // shift of 2.0. The tolerance leaves room for rounding in the charts.
    for (int s = 0; s < patches; ++s)
        EXPECT_NEAR(labOf(*averaged->currentCgats(), s)[0],
                    OctavaneViewsTest::lightnessOf(OctavaneViewsTest::chartPatches(25)[std::size_t(s)], 2.0), 1e-3)
            << s;
    // The view: the two data sets and the average (id 2) shown alone.
    QComboBox* show = showSelector(*page);
    ASSERT_EQ(show->count(), 3);
    EXPECT_EQ(show->itemText(2), QStringLiteral("AVERAGE"));
    EXPECT_TRUE(show->isEnabled());
    // Ids 0 and 1 are the data sets and 2 is the average; -1 means that no second one is shown
    // beside it.
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(2, -1));
}

TEST_F(InspectPage, CheckBoxesChooseTheDataSetsOfTheAverageAndKeepTheLastOne)
{
    const auto first = addSet(cmyk, "first", 50, 0);
    const auto second = addSet(cmyk, "second", 50, 6);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    // An invalid index is refused by both the question and the change, so neither touches a data
    // set.
    EXPECT_FALSE(page->confirmDataSetCheck(QModelIndex(), int(Qt::Unchecked)));
    EXPECT_FALSE(page->setDataSetUsed(QModelIndex(), int(Qt::Unchecked)));
    EXPECT_TRUE(page->confirmDataSetCheck(checkIndex(*page, 0), int(Qt::Unchecked)));

    // Held as a pointer, so a remake shows as a different object even if its values were equal.
    const OvnDatasetPtr before = data->averagedData(cmyk);
    ASSERT_TRUE(page->setDataSetUsed(checkIndex(*page, 0), int(Qt::Unchecked)));
    EXPECT_FALSE(first->used);
    // The remake waits for the event loop.
    EXPECT_EQ(data->averagedData(cmyk), before);
    settle();
    const OvnDatasetPtr after = data->averagedData(cmyk);
    ASSERT_NE(after, before);
    // With the first data set out, the average rests on the second alone and must equal it.
    EXPECT_EQ(labOf(*after->currentCgats(), 0), labOf(*second->currentCgats(), 0));

    // The last used data set cannot be unchecked; checking again is allowed.
    EXPECT_FALSE(page->confirmDataSetCheck(checkIndex(*page, 1), int(Qt::Unchecked)));
    EXPECT_TRUE(page->confirmDataSetCheck(checkIndex(*page, 0), int(Qt::Checked)));

    // A remake posted while another page is current does nothing.
    wizard->next();
    settle();
    // The used flag still changes, but the remake finds that another page is current. The average
    // must remain the object seen before leaving.
    ASSERT_TRUE(page->setDataSetUsed(checkIndex(*page, 0), int(Qt::Checked)));
    settle();
    EXPECT_EQ(data->averagedData(cmyk), after);
}

TEST_F(InspectPage, RepairingAMeasuredDataSetRemakesTheAverage)
{
    addSet(cmyk, "first", 50, 0);
    const auto second = addSet(cmyk, "second", 50, 0);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    // Spoil cyan 50 (sample 1) of the second data set's current chart.
    const auto patches = OctavaneViewsTest::chartPatches(50);
    std::string spoiled = OctavaneViewsTest::sectionChartText(50, 0);
    const std::string good = "2 50 0 0 0 85.0000 -15 0";
    // Guards the replacement below: if the chart text had another form, find would give npos and
    // replace would throw.
    ASSERT_NE(spoiled.find(good), std::string::npos);
    spoiled.replace(spoiled.find(good), good.size(), "2 50 0 0 0 20.0000 -15 0");
    // The spoilt chart goes in as the repaired one, so the chart as read stays untouched and can
    // be compared at the end.
    second->setRepairedCgats(boost::make_shared<TCgats>(TCgats::FromText(spoiled)));
    const std::string original = second->originalCgats->GetText();

    // Id 1 is the second data set, and the device values name the patch with 50 cyan and no other
    // ink, which is sample 1.
    page->onRepairRequested(1, {50, 0, 0, 0}, -1);
    // Interpolated from its neighbours in device space, far from the spoilt 20.
    const double repaired = labOf(*second->currentCgats(), 1)[0];
    EXPECT_GT(repaired, 60.0);
    EXPECT_LT(repaired, 95.0);
    EXPECT_EQ(second->originalCgats->GetText(), original);
    // The average is made again with the repair in it.
    const OvnDatasetPtr averaged = data->averagedData(cmyk);
    ASSERT_TRUE(averaged);
    // The first data set still has 85 on this patch, so a repair to 80 would average to 82.5.
    // Leaving the spoilt 20 in would give 52.5.
    EXPECT_NEAR(labOf(*averaged->currentCgats(), 1)[0], (85.0 + repaired) / 2, 1e-3);
    EXPECT_FALSE(page->averageRepaired());
}

TEST_F(InspectPage, RepairingTheAverageMarksItAndLaterRemakesAsk)
{
    addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 50, 2);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    const OvnDatasetPtr averaged = data->averagedData(cmyk);
    ASSERT_TRUE(averaged);
    // With two data sets, id 2 addresses the average itself. It is repaired in place: the object
    // stays the same and gains a repaired chart, and from then on a remake would lose that work.
    page->onRepairRequested(2, {50, 0, 0, 0}, -1);
    EXPECT_TRUE(page->averageRepaired());
    EXPECT_EQ(data->averagedData(cmyk), averaged);
    EXPECT_TRUE(averaged->repairedCgats);

    // CANCEL keeps everything: no check-box change, no repair of a data set.
    QString question;
    QWidget* window = nullptr;
    {
        // The script must exist before the call, since the question blocks inside it. The scope
        // ends each script before the next one starts.
        ModalScript script({pressNamed("CANCEL", &question, &window)});
        EXPECT_FALSE(page->confirmDataSetCheck(checkIndex(*page, 0), int(Qt::Unchecked)));
        EXPECT_TRUE(script.done());
    }
    // A box of no parent.
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(question, QStringLiteral("THE AVERAGED DATA HAS BEEN MANUALLY REPAIRED, IF YOU CONTINUE THOSE REPAIRS "
                                       "WILL BE DISCARDED. DO YOU WANT TO CONTINUE?"));
    {
        ModalScript script({pressNamed("CANCEL")});
        // The whole chart text is compared, so a cancelled repair may not alter even one value.
        const std::string before = data->dataSets(cmyk)[0]->currentCgats()->GetText();
        page->onRepairRequested(0, {50, 0, 0, 0}, -1);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(data->dataSets(cmyk)[0]->currentCgats()->GetText(), before);
    }
    EXPECT_TRUE(page->averageRepaired());
    // CONTINUE remakes the average, which clears the mark.
    {
        ModalScript script({pressNamed("CONTINUE")});
        // The same request as before, now confirmed. The data set is repaired and a new average
        // object replaces the one repaired by hand.
        page->onRepairRequested(0, {50, 0, 0, 0}, -1);
        EXPECT_TRUE(script.done());
    }
    EXPECT_FALSE(page->averageRepaired());
    EXPECT_NE(data->averagedData(cmyk), averaged);
}

TEST_F(InspectPage, RepairRequestsOutsideTheDataSetsChangeNothing)
{
    addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 50, 2);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    const OvnDatasetPtr averaged = data->averagedData(cmyk);
    // Two data sets and the average take ids 0 to 2, so -1 and 3 lie just outside on either side.
    for (int id : {-1, 3}) {
        QString text;
        ModalScript script({answerMessageBox(QMessageBox::Ok, &text)});
        page->onRepairRequested(id, {50, 0, 0, 0}, -1);
        EXPECT_TRUE(script.done()) << id;
        EXPECT_EQ(text, QStringLiteral("COULD NOT GET DATA FOR SECTION")) << id;
    }
    // Device values that name no patch are refused as a failed repair.
    {
        QString text;
        ModalScript script({answerMessageBox(QMessageBox::Ok, &text)});
        // The chart has a patch at 50, and 50.002 is already too far from it to count as the same
        // patch.
        page->onRepairRequested(0, {50.002, 0, 0, 0}, -1);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(text, QStringLiteral("ERROR REPAIRING SELECTED PATCH"));
    }
    // The same object and a clear mark show that no refused request led to a remake or a repair.
    EXPECT_EQ(data->averagedData(cmyk), averaged);
    EXPECT_FALSE(page->averageRepaired());
}

TEST_F(InspectPage, TheStateGoesIntoTheRunsRecordAndComesBackOnResume)
{
    const auto first = addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 50, 2);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    // The page starts with the average alone, (2, -1), so (0, 1) can only reach the record from
    // this call.
    page->measurementView()->showDataSets(0, 1);
    // SUBSTRATE: a highlight with patches in it, so that the view keeps it.
    page->measurementView()->setHighlightIndex(3);
    page->measurementView()->measureView()->selectSample(3, false, true);
    // Set on the data directly, so no remake is queued. validatePage then has to pick up the flag
    // when it stores the state.
    first->used = false;
    ASSERT_TRUE(page->validatePage());
    const auto record = wizard->recorder()->record();
    EXPECT_EQ(record->page, OvnSectionRecord::InspectAndAverage);
    EXPECT_EQ(record->inspectViewCgatsIndexes, std::make_pair(0, 1));
    EXPECT_EQ(record->inspectViewType, 0);
    EXPECT_EQ(record->inspectHighlightValue, 3);
    EXPECT_EQ(record->inspectSelectedPatchIndex, 3);
    EXPECT_EQ(record->inspectDifferenceFunction, 0);
    ASSERT_EQ(record->measurements.size(), 2u);
    EXPECT_FALSE(record->measurements[0].used);
    EXPECT_TRUE(record->measurements[1].used);
    ASSERT_FALSE(record->averagedCgats->isEmpty());
    EXPECT_EQ(record->averagedCgats->get(), data->averagedData(cmyk)->currentCgats());
    EXPECT_FALSE(record->averagedDate.empty());
    // The record is held by its own pointer and outlives the wizard, which lets the new runs below
    // resume from it.
    wizard.reset();

    // A new run on the same data restores the choices; the record's page
    // decides whether the wizard moves on by itself.
    for (const int recordPage : {int(OvnSectionRecord::InspectAndAverage), int(OvnSectionRecord::Smooth)}) {
        // Set against what the record says, so that finding it false afterwards proves the
        // restore. View type 1 differs from the stored 0 for the same reason.
        first->used = true;
        record->page = recordPage;
        record->inspectViewType = 1;
        // The Smooth round also covers a record without a selected patch: -1 has to come back as
        // the view's invalid sample number.
        record->inspectSelectedPatchIndex = recordPage == OvnSectionRecord::Smooth ? -1 : 3;
        OvInspectSectionPage* resumed = start();
        ASSERT_NE(resumed, nullptr);
        // start has already shown the page, so here the choices are restored into a live page, not
        // before the first display.
        wizard->setResumeRecord(record);
        EXPECT_EQ(resumed->autoAdvanceOnResume(), recordPage != OvnSectionRecord::InspectAndAverage);
        EXPECT_FALSE(first->used);
        EXPECT_EQ(resumed->measurementView()->shownDataSets(), std::make_pair(0, 1));
        EXPECT_EQ(resumed->measurementView()->viewType(), 1);
        EXPECT_EQ(resumed->measurementView()->highlightIndex(), 3);
        EXPECT_EQ(resumed->measurementView()->measureView()->selectedSample(),
                  recordPage == OvnSectionRecord::Smooth ? int(Measure::Sample::sInvalidNr) : 3);
        wizard.reset();
    }
}

TEST_F(InspectPage, OneMeasurementIsAlwaysStoredAsUsed)
{
    const auto only = addSet(cmyk, "only", 50, 0);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    // The page offers no check box for a single data set, so a false flag could not be undone
    // there. The record must say used regardless of it.
    only->used = false;
    page->saveState();
    const auto record = wizard->recorder()->record();
    ASSERT_EQ(record->measurements.size(), 1u);
    EXPECT_TRUE(record->measurements[0].used);
}

TEST_F(InspectPage, ComingBackFromStepTwoKeepsTheAverage)
{
    addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 50, 2);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    const OvnDatasetPtr averaged = data->averagedData(cmyk);
    wizard->next();
    settle();
    // Changes the view while step 2 is current. Returning must show the average alone again, yet
    // keep the same average object.
    page->measurementView()->showDataSets(0, -1);
    wizard->back();
    settle();
    EXPECT_EQ(data->averagedData(cmyk), averaged);
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(2, -1));
}

// A chart of three inks: no resampling puts it together with four-ink charts.
std::string threeInkChart()
{
    // Seven fields are the sample id, three device values and three Lab values. With no black
    // column, the device space differs from that of the other charts.
    return "CGATS.17\nNUMBER_OF_FIELDS 7\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMY_C CMY_M CMY_Y LAB_L LAB_A LAB_B\n"
           "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0 0 0 95 0 0\n2 100 0 0 55 -30 0\nEND_DATA\n";
}

TEST_F(InspectPage, DataSetsThatCannotBeResampledKeepTheirChartsAndAreReported)
{
    const auto good = addSet(cmyk, "good", 50, 0);
    // Built by hand because addSet makes charts in the fixture's usual form.
    const auto odd = boost::make_shared<OvnDatasetStruct>(
        -1, boost::make_shared<TCgats>(TCgats::FromText(threeInkChart())), "odd", "/m", QDateTime(), "", true);
    ASSERT_TRUE(data->addDataSet(cmyk, odd));
    QString resampling;
    QString averaging;
    // Both boxes open while the page starts, resampling first and averaging second, and the steps
    // answer them in that order.
    ModalScript script({answerMessageBox(QMessageBox::Ok, &resampling), answerMessageBox(QMessageBox::Ok, &averaging)});
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(resampling, QStringLiteral("ERROR RESAMPLING DATA SETS."));
    // Charts of different inks make no average either.
    EXPECT_EQ(averaging, QStringLiteral("THERE WAS AN ERROR GENERATING THE AVERAGE DATASET."));
    // The good data set gets no resampled chart either: the failure leaves both as they were, and
    // there is no average.
    EXPECT_FALSE(good->repairedCgats);
    EXPECT_FALSE(odd->repairedCgats);
    EXPECT_FALSE(data->averagedData(cmyk));

    // A repair then goes into a copy: the chart as read stays for export.
    const std::string asRead = good->originalCgats->GetText();
    // The repair succeeds, but the average made after it fails on the odd chart again, so one more
    // message has to be answered.
    ModalScript averageFails({answerMessageBox(QMessageBox::Ok)});
    page->onRepairRequested(0, {50, 0, 0, 0}, -1);
    EXPECT_TRUE(averageFails.done());
    ASSERT_TRUE(good->repairedCgats);
    // Without a resampled chart the current one is the chart as read. Repairing that object
    // directly would change the original too.
    EXPECT_NE(good->repairedCgats, good->originalCgats);
    EXPECT_EQ(good->originalCgats->GetText(), asRead);
    EXPECT_NE(good->repairedCgats->GetText(), asRead);
}

// On a full disk no data set gets its temporary profile: each is told with
// its name and the system's reason; the line under the view stays empty.
TEST_F(InspectPage, DataSetsWithoutATemporaryProfileAreToldUnderTheView)
{
    addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 40, 0);
    // Covers the folder of the temporary profiles with a small file system. Where none can be
    // mounted the test is skipped, as the failure could not be brought about.
    FullDisk disk((m_dir / "cms" / "profiles").string());
    if (!disk.available())
        GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(disk.fill());
    // Sized in advance, so the addresses handed to the script stay valid while it fills them.
    std::vector<QString> told(3);
    ModalScript script({answerMessageBox(QMessageBox::Ok, &told[0]), answerMessageBox(QMessageBox::Ok, &told[1]),
                        answerMessageBox(QMessageBox::Ok, &told[2])});
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    const QString reason = QString::fromUtf8(std::strerror(ENOSPC));
    // A message must contain the name and the system's reason together. Any position counts, so
    // the order of the messages does not matter.
    for (const char* name : {"first", "second"})
        EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                                [&](const QString& text) { return text.contains(name) && text.contains(reason); }))
            << name << ": " << told[0].toStdString() << " / " << told[1].toStdString();
    auto* warning = page->findChild<WarningWidget*>(QStringLiteral("Warning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->label()->text().isEmpty()) << warning->label()->text().toStdString();
    // The disk is a local object and would go before TearDown closes the wizard, so the wizard is
    // closed here.
    wizard.reset();
}

TEST_F(InspectPage, ASecondRepairRequestWhileTheFirstAsksIsDropped)
{
    addSet(cmyk, "first", 50, 0);
    addSet(cmyk, "second", 50, 2);
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    // Repairing the average first is what makes the next repair of a data set ask a question.
    page->onRepairRequested(2, {50, 0, 0, 0}, -1);
    ASSERT_TRUE(page->averageRepaired());
    int questions = 0;
    // Written out instead of using pressNamed, because this step has to send a second request
    // before it answers.
    ModalScript script({{[](QWidget* w) { return dynamic_cast<MessageDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             ++questions;
                             // The view asks again while the question is open.
                             page->measurementView()->repairRequested(1, {50, 0, 0, 0}, -1);
                             static_cast<MessageDialog*>(w)
                                 ->findButton(MessageDialogButton("CANCEL", QMessageBox::RejectRole))
                                 ->click();
                         }}});
    page->measurementView()->repairRequested(0, {50, 0, 0, 0}, -1);
    EXPECT_TRUE(script.done());
    // Gives a request that was merely postponed the chance to open its question, so a count of 1
    // means the second one was dropped.
    settle();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(page->averageRepaired());
}

TEST_F(InspectPage, TheListCentresItsCheckBoxes)
{
    // initViewItemOption is protected in Qt's item views, so a subclass is needed to read the
    // options the list draws with.
    struct Probe : InspectSectionListView
    {
        QStyleOptionViewItem option() const
        {
            QStyleOptionViewItem o;
            initViewItemOption(&o);
            return o;
        }
    };
    Probe probe;
    EXPECT_EQ(probe.option().decorationAlignment, Qt::AlignCenter);
}

TEST_F(InspectPage, ResumingRestoresTheChoicesAndTheStoredAverage)
{
    const auto first = addSet(cmyk, "first", 50, 0);
    const auto second = addSet(cmyk, "second", 50, 6);
    // A shift of 3 gives lightness 98 on the paper patch, while the second data set alone gives
    // 101. The expected shift therefore tells a restored average from a remade one.
    const auto stored = boost::make_shared<TCgats>(TCgats::FromText(OctavaneViewsTest::sectionChartText(50, 3)));
    std::vector<std::string> errors;
    // The recorder writes into the local vector, so it is uninstalled at the end of the test,
    // before the vector goes.
    FaultJournal::ErrorLogger::install(new ModelsTest::ErrorRecorder(errors));
    // clang-format off
    const struct {
        const char* name; int page; bool withAverage;
        int endPage; double averageShift; bool logged;
    } cases[] = {
        // Smooth: the stored average becomes the step's result and the wizard moves on.
        {"on to step 2",         OvnSectionRecord::Smooth,            true,  1, 3,  false},
        // Step 1: the restored choices remake the average from the second data set.
        {"stays on step 1",      OvnSectionRecord::InspectAndAverage, true,  0, 6,  false},
        // A missing side file is logged and the average made anew.
        {"average file missing", OvnSectionRecord::InspectAndAverage, false, 0, 6,  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        errors.clear();
        // Drops the average left by the previous case and marks both data sets used, so each case
        // has to get its result from the record.
        data->setAveragedData(cmyk, nullptr);
        first->used = true;
        second->used = true;
        auto record = makeOctavaneProfileSectionRecord();
        record->page = c.page;
        for (const auto& set : {first, second})
            ASSERT_TRUE(record->appendMeasurement(measurementEntryOf(*set)));
        // The data says used and the record says not. The flag read at the end must be the
        // record's.
        record->measurements[0].used = false;
        record->inspectViewCgatsIndexes = {1, 0};
        if (c.withAverage)
            record->setAveragedCgats(stored);
        // A local wizard, separate from the fixture's member of the same name. It gets its record
        // before it runs, so resuming is part of its start.
        OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
        wizard.setResumeRecord(record);
        int endPage = -1;
        double averageL = 0;
        bool usedFirst = true;
        // Matches only after resuming has ended, so the script does not act on a page the wizard
        // is just passing through.
        ModalScript script({{[&](QWidget* w) { return w == &wizard && !wizard.isResuming(); },
                             [&](QWidget*) {
                                 // Lets a remake that waits for the event loop finish before the
                                 // average is read.
                                 settle();
                                 endPage = wizard.currentId();
                                 usedFirst = first->used;
                                 if (const OvnDatasetPtr averaged = data->averagedData(cmyk))
                                     averageL = labOf(*averaged->currentCgats(), 0)[0];
                                 // Ends execResuming, which would otherwise keep running.
                                 wizard.done(QDialog::Rejected);
                             }}});
        wizard.execResuming(OctavaneInspect::resumeStepCount(record), QString(), QString());
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_EQ(endPage, c.endPage) << c.name;
        EXPECT_FALSE(usedFirst) << c.name;
        EXPECT_NEAR(averageL, 95.0 + c.averageShift, 1e-3) << c.name;
        // Matches the start of the line, since the rest names a cause that may vary.
        const bool logged = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return line.rfind("Error restoring averaged data: ", 0) == 0;
        });
        EXPECT_EQ(logged, c.logged) << c.name;
    }
    FaultJournal::ErrorLogger::install(nullptr);
}

TEST_F(InspectPage, LaysOutPanelIconViewDetailsAndWarning)
{
    addSet(cmyk, "only", 50, 0, "/measured");
    OvInspectSectionPage* page = start();
    ASSERT_NE(page, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    ASSERT_NE(grid, nullptr);
    // clang-format off
    const struct { QWidget* widget; int row; int column; int columnSpan; } cells[] = {
        {page->findChild<QWidget*>(QStringLiteral("TopPanel")), 0, 0, 1},
        {page->sectionsIcon(),                                  0, 1, 1},
        {page->measurementView(),                               1, 0, 1},
        {page->measurementView()->detailsWidget(),              1, 1, 1},
        {page->findChild<WarningWidget*>(QStringLiteral("Warning")),                     3, 0, 2},
    };
    // clang-format on
    for (const auto& cell : cells) {
        // The cells were filled by lookups that give null for a missing widget, so this comes
        // before the widget is used.
        ASSERT_NE(cell.widget, nullptr);
        // indexOf gives -1 for a widget that is not directly in this grid, and getItemPosition
        // needs a real index.
        const int index = grid->indexOf(cell.widget);
        ASSERT_GE(index, 0) << cell.row << "," << cell.column;
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(columnSpan, cell.columnSpan);
    }
    EXPECT_EQ(grid->itemAt(grid->indexOf(page->sectionsIcon()))->alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(page->findChild<WarningWidget*>(QStringLiteral("Warning"))->label()->text().isEmpty());
    // The one data set's form.
    auto* form = page->findChild<QWidget*>(QStringLiteral("TopPanel"))->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->contentsMargins(), QMargins(16, 16, 16, 12));
    EXPECT_EQ(form->verticalSpacing(), 5);
    EXPECT_EQ(form->horizontalSpacing(), 5);
    // The data set was added with a path, so the form has a row for the name and one for the path.
    EXPECT_EQ(form->rowCount(), 2);
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->text(),
              QStringLiteral("NAME:"));
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget())->text(),
              QStringLiteral("PATH:"));
}

} // namespace
