// Step 2 of the section processing wizard over real temporary profiles:
// texts and controls, the factor preference, applying and undoing the
// smoothing, continuing, the record fields, resuming, and patch repair.
#include "Octavane/Views/OvSmoothPage.h"

#include "AppServices/tests/TestSupport.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Models/ProfileModel.h"
#include "Octavane/Views/OvMeasurementView.h"
#include "Octavane/Views/tests/OvStepPageFixture.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/ChartViewDetailsWidget.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace OvStepPageTest;

// Drives the smoothing step through the calls its buttons and wizard would make, starting from one
// averaged 25-patch chart. Each result can land in three places that have to agree: the page's
// widgets, the work data of the section and the record of the run. The smooth button is a toggle,
// so tests apply first and then click again to undo, and what survives the undo decides whether a
// later click computes or reuses. Derived fixtures add a saved record to resume from, or a
// deliberately wrong patch to repair.
QString tr(const char* key) { return translateToQString(key); }

// Log entries keep their line end.
int countOf(const std::vector<std::string>& lines, const std::string& text)
{
    // Compares whole entries, not substrings, so the text passed in must be the complete message
    // without its line end.
    return int(std::count(lines.begin(), lines.end(), text + "\n"));
}

// The chart a record field holds; null when it holds none.
boost::shared_ptr<TCgats> loaded(const boost::shared_ptr<CgatsLoader>& loader)
{
    // A loader that throws gives the same null as a missing loader, so a test that compares the
    // result with a chart fails cleanly instead of ending in an exception.
    try {
        return loader ? loader->get() : boost::shared_ptr<TCgats>();
    } catch (const std::exception&) {
        return {};
    }
}

// Opens the page under id 1 and enters it once, so tests begin on an unsmoothed page. The page
// belongs to the dialog of the run; the pointer here is borrowed and goes stale as soon as
// makePage is called again or the run is reset.
class SmoothPage : public StepPageTest
{
protected:
    void SetUp() override
    {
        StepPageTest::SetUp();
        // Has to be set before initializePage, which copies the preference into the controls; the
        // tests that expect 3 on entry depend on this value.
        ColorSettingsPreferences::instance()->setSmoothFactor(3);
        page = makePage<OvSmoothPage>(1);
        ASSERT_TRUE(page);
        page->initializePage();
    }
    void TearDown() override
    {
        // Dropped before the base class resets the run, whose dialog holds the page.
        page = nullptr;
        StepPageTest::TearDown();
    }
    // APPLY SMOOTHING with the factor.
    void apply(int factor)
    {
        // A failed assertion leaves this helper but not the calling test, which is why callers
        // that need the result check isSmoothed() again.
        ASSERT_TRUE(page->setFactorControls(factor));
        // The button toggles, so on a page that is already smoothed the click below would undo
        // instead of applying the factor.
        ASSERT_FALSE(page->isSmoothed());
        page->onSmoothButtonClicked();
    }

    OvSmoothPage* page = nullptr;
};

TEST_F(SmoothPage, ShowsTheStepsTextsAndControls)
{
    EXPECT_EQ(page->title(), tr("STEP 2: SMOOTH DATA"));
    EXPECT_EQ(page->descriptionLabel()->text(),
              tr("IN THIS STEP YOU CAN SMOOTH THE MEASUREMENT DATA.") + "\n"
                  + tr("THE BETTER THE MEASUREMENT DATA, THE LESS SMOOTHING WILL BE REQUIRED.") + "\n"
                  + tr("SELECT A SMOOTHING FACTOR AND CLICK THE SMOOTH BUTTON TO VIEW THE RESULT.") + "\n"
                  + tr("SMOOTHING MAY TAKE SEVERAL MINUTES."));
    // The labels are looked up by object name, which is the untranslated key, while their text is
    // the translation; renaming the object breaks the lookup even if the label looks right.
    for (const char* key : {"SMOOTHING FACTOR", "LESS", "AVERAGE", "MORE"}) {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(key));
        ASSERT_TRUE(label) << key;
        EXPECT_EQ(label->text(), tr(key));
    }
    QSlider* slider = page->factorSlider();
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 7);
    EXPECT_EQ(slider->singleStep(), 1);
    EXPECT_EQ(slider->pageStep(), 1);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(slider->tickInterval(), 1);
    EXPECT_EQ(slider->maximumWidth(), 250);
    EXPECT_EQ(page->factorEdit()->minimumWidth(), 20);
    EXPECT_EQ(page->factorEdit()->maximumWidth(), 50);
    EXPECT_EQ(page->smoothButton()->text(), tr("APPLY SMOOTHING"));
    EXPECT_EQ(page->statusLabel()->text(), tr("YOUR DATA IS CURRENTLY NOT SMOOTHED."));
    EXPECT_EQ(OvWizardPage::topPanelHeight(), 220);
    // Equal minimum and maximum heights pin the panel to 220 whatever it contains.
    EXPECT_EQ(page->factorEdit()->parentWidget()->maximumHeight(), 220);
    EXPECT_EQ(page->factorEdit()->parentWidget()->minimumHeight(), 220);
}

TEST_F(SmoothPage, ShowsTheViewsDetailsPanelBesideTheView)
{
    ChartViewDetailsWidget* details = page->measurementView()->detailsWidget();
    ASSERT_TRUE(details);
    // The panel is created by the view but has to be reparented to the page, otherwise it would
    // not be laid out as a neighbour of the view.
    EXPECT_EQ(details->parentWidget(), page);
    EXPECT_TRUE(details->isVisibleTo(page));
}

TEST_F(SmoothPage, ShownItAsksItsRunForQuitLaterAndEnablesTheDialogsNextAndFinish)
{
    // Both buttons are switched off first, so finding them enabled afterwards can be credited to
    // onShown().
    for (QWizard::WizardButton which : {QWizard::NextButton, QWizard::FinishButton})
        run->dialog()->button(which)->setEnabled(false);
    ASSERT_FALSE(run->quitLaterVisible);
    page->onShown();
    EXPECT_TRUE(run->quitLaterVisible);
    for (QWizard::WizardButton which : {QWizard::NextButton, QWizard::FinishButton})
        EXPECT_TRUE(run->dialog()->button(which)->isEnabled()) << which;
}

TEST_F(SmoothPage, OnlyWholeFactorsFromOneToSevenAreAccepted)
{
    // The comma and dot texts cover decimal as well as grouping notation: neither \"3,5\" nor
    // \"1,000\" may slip through as a whole number.
    const struct
    {
        const char* text;
        bool acceptable;
    } cases[] = {{"1", true},    {"4", true},    {"7", true},      {"0", false},     {"8", false},
                 {"3.5", false}, {"3,5", false}, {"1,000", false}, {"1.000", false}, {"x", false}};
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        // validate() takes the text and the cursor position by non-const reference, so each case
        // needs variables of its own.
        int position = 0;
        // A validator can also answer Intermediate; comparing with Acceptable counts that as
        // refused, which is what matters when editing ends.
        EXPECT_EQ(page->factorEdit()->validator()->validate(text, position) == QValidator::Acceptable, c.acceptable)
            << c.text;
    }
}

// A text the field refuses is kept beside its word, but the factor stays the
// one last taken: it is neither stored nor applied as a factor of its own.
TEST_F(SmoothPage, ARefusedFactorLeavesTheFactorLastTaken)
{
    ASSERT_TRUE(page->setFactorControls(4));
    for (const char* typed : {"3,5", "3.5", "0", "8", "x", "1 000"}) {
        // setText() does not consult the validator, so refused texts really reach the field, and
        // the page itself must ignore them.
        page->factorEdit()->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(page->factorEdit()->hasAcceptableInput()) << typed;
        EXPECT_EQ(page->enteredFactor(), 4) << typed;
        EXPECT_EQ(page->factorSlider()->value(), 4) << typed;
        EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), 4) << typed;
    }
    // Applying shows the factor applied in the field.
    page->onSmoothButtonClicked();
    // The field still held \"1 000\" from the last round; applying overwrites it with the factor 4
    // that was really used.
    EXPECT_EQ(page->factorEdit()->text(), "4");
    EXPECT_TRUE(page->isSmoothed());
    EXPECT_EQ(page->statusLabel()->text(), tr("YOUR DATA HAS BEEN SMOOTHED WITH A SMOOTHING FACTOR OF %1.").arg(4));
}

TEST_F(SmoothPage, SliderAndFieldAgreeAndThePreferenceKeepsTheLastFactor)
{
    // Moving the slider is enough to update the field and the preference; no further call is
    // needed.
    page->factorSlider()->setValue(6);
    EXPECT_EQ(page->factorEdit()->text(), "6");
    EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), 6);
    page->factorEdit()->setText("2");
    // Setting the text from code does not emit editingFinished, so the handler is called by hand
    // as if the user had left the field.
    page->onFactorEditingFinished();
    EXPECT_EQ(page->factorSlider()->value(), 2);
    EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), 2);
    EXPECT_TRUE(page->setFactorControls(5));
    EXPECT_EQ(page->factorSlider()->value(), 5);
    EXPECT_EQ(page->enteredFactor(), 5);
    EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), 5);
}

TEST_F(SmoothPage, EnteringShowsThePreferenceUntilASmoothingWasApplied)
{
    EXPECT_EQ(page->enteredFactor(), 3);
    // The pair names the one or two data sets on show: 0 is the averaged data, 1 the smoothed data
    // and -1 means no second set.
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(0, -1));
    apply(5);
    ASSERT_TRUE(page->isSmoothed());
    // The preference now says 2 while the data were smoothed with 5. Entering again has to show 5,
    // or the controls would contradict the data in the view.
    ColorSettingsPreferences::instance()->setSmoothFactor(2);
    page->initializePage();
    EXPECT_EQ(page->enteredFactor(), 5);
}

TEST_F(SmoothPage, ApplyingGivesTheEditorsValuesAndUndoKeepsThem)
{
    ScopedRecordingLogger logger;
    // This line is logged once for each smoothing that really runs, so its count tells computing
    // apart from reusing: 1 after the first apply, still 1 after undo and apply with the same
    // factor, 2 after factor 6.
    const std::string stepLine = "No smoothing was done, it is not supported in this build.";
    apply(4);
    ASSERT_TRUE(page->isSmoothed());
    EXPECT_EQ(countOf(logger.log.errors, stepLine), 1);
    const OvnDatasetPtr smoothed = data->smoothedData(section);
    ASSERT_TRUE(smoothed);
    // The result is a data set of its own even though its values match the averaged ones, so a
    // later repair of one does not have to touch the other.
    EXPECT_NE(smoothed, averaged);
    EXPECT_EQ(smoothed->name, localizeKey("SMOOTH"));
    EXPECT_EQ(smoothed->originalFolderPath, "-");
    EXPECT_TRUE(smoothed->used);
    ASSERT_TRUE(smoothed->temporaryProfile);
    // The smoothing step leaves the data as the editor holds it.
    const TCgats& after = *smoothed->currentCgats();
    const TCgats& before = *averaged->currentCgats();
    ASSERT_EQ(after.GetNrSamples(0), 25);
    for (int s = 0; s < 25; ++s)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(labOfSample(after, s, k), labOfSample(before, s, k), 1e-3) << s;
    EXPECT_EQ(page->appliedFactor(), 4);
    EXPECT_EQ(page->smoothButton()->text(), tr("UNDO SMOOTHING"));
    EXPECT_EQ(page->statusLabel()->text(), tr("YOUR DATA HAS BEEN SMOOTHED WITH A SMOOTHING FACTOR OF %1.").arg(4));
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(1, -1));
    // The before-and-after choice 2 goes with the smoothed state; the same number is stored in and
    // restored from the record.
    EXPECT_EQ(page->measurementView()->beforeAndAfterIndex(), 2);
    // The controls are locked while smoothed, so the factor on show stays the applied one until
    // the user undoes it.
    EXPECT_FALSE(page->factorSlider()->isEnabled());
    EXPECT_FALSE(page->factorEdit()->isEnabled());

    // UNDO keeps the data set and the factor.
    page->onSmoothButtonClicked();
    EXPECT_FALSE(page->isSmoothed());
    EXPECT_EQ(data->smoothedData(section), smoothed);
    // The applied factor outlives the undo because the next click compares against it to decide
    // whether the kept chart can be shown again.
    EXPECT_EQ(page->appliedFactor(), 4);
    EXPECT_EQ(page->smoothButton()->text(), tr("APPLY SMOOTHING"));
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(0, -1));
    EXPECT_TRUE(page->factorSlider()->isEnabled());

    // The same factor again reuses the smoothed chart, repairs included.
    const auto chart = smoothed->currentCgats();
    page->onSmoothButtonClicked();
    EXPECT_TRUE(page->isSmoothed());
    EXPECT_EQ(countOf(logger.log.errors, stepLine), 1);
    EXPECT_EQ(data->smoothedData(section)->currentCgats(), chart);

    // Another factor smooths again.
    page->onSmoothButtonClicked();
    apply(6);
    EXPECT_EQ(countOf(logger.log.errors, stepLine), 2);
    EXPECT_EQ(page->appliedFactor(), 6);
}

TEST_F(SmoothPage, SmoothingWithoutAnEditorSaysSoAndChangesNothing)
{
    ScopedRecordingLogger logger;
    // Without its temporary profile the averaged set offers nothing to create an editor from,
    // which forces the failure path.
    averaged->temporaryProfile.reset();
    QString shown;
    // The script must exist before apply(), since the message box is modal and blocks until
    // something answers it.
    ModalScript script({answerMessageBox(QMessageBox::Ok, &shown)});
    apply(4);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, tr("ERROR SMOOTHING SECTION"));
    EXPECT_FALSE(page->isSmoothed());
    EXPECT_FALSE(data->smoothedData(section));
    // -1 stands for no applied factor, so a failed attempt cannot be mistaken for a result to
    // reuse.
    EXPECT_EQ(page->appliedFactor(), -1);
    EXPECT_EQ(countOf(logger.log.errors, "Error in OvSmoothPage::smoothTask(): couldn't create profile editor"), 1);
}

TEST_F(SmoothPage, ContinuingUnsmoothedAsksAndKeepsTheAveragedData)
{
    // No keeps the wizard on the page and stores nothing.
    {
        QString shown;
        ModalScript script({answerMessageBox(QMessageBox::No, &shown)});
        EXPECT_FALSE(page->validatePage());
        EXPECT_TRUE(script.done());
        EXPECT_EQ(shown, tr("YOUR DATA IS CURRENTLY NOT SMOOTHED.") + " "
                             + tr("ARE YOU SURE YOU WANT TO CONTINUE WITHOUT SMOOTHING?"));
        EXPECT_FALSE(data->smoothedData(section));
        // Refusing leaves the record untouched, so a later resume would not believe that this step
        // was reached.
        EXPECT_EQ(run->recorder()->record()->page, OvnSectionRecord::NotStarted);
    }
    // An earlier smoothing that was undone is replaced by the averaged data.
    apply(2);
    page->onSmoothButtonClicked();
    // Confirms that a separate smoothed set is left over after the undo; otherwise the check after
    // Yes would prove nothing.
    ASSERT_NE(data->smoothedData(section), averaged);
    ModalScript script({answerMessageBox(QMessageBox::Yes)});
    EXPECT_TRUE(page->validatePage());
    EXPECT_TRUE(script.done());
    // Both roles now point to the same data set, not to a copy of it.
    EXPECT_EQ(data->smoothedData(section), averaged);
    // Step 3 still follows here, so the synchronized data are left for that page to provide.
    EXPECT_FALSE(data->synchronizedData(section));
    EXPECT_EQ(page->nextId(), 2);
    EXPECT_EQ(run->recorder()->record()->page, OvnSectionRecord::Smooth);
}

TEST_F(SmoothPage, WithoutDesiredCurvesThisIsTheLastStepAndItsResultIsSynchronized)
{
    // With this workflow there is no synchronizing step, and nextId() turns from 2 to -1, the
    // value that ends a QWizard.
    data->setDesiredCurveWorkflow(3, "", false);
    EXPECT_EQ(page->nextId(), -1);
    // Smoothing first means validatePage() has no question to ask, so no script is armed.
    apply(3);
    EXPECT_TRUE(page->validatePage());
    EXPECT_EQ(data->synchronizedData(section), data->smoothedData(section));
    const auto record = run->recorder()->record();
    EXPECT_EQ(loaded(record->synchronizedCgats), data->smoothedData(section)->currentCgats());
}

TEST_F(SmoothPage, StoresItsStateInTheRunsRecord)
{
    apply(5);
    // Selected after applying, so that index 7 is the selection the view holds when the state is
    // stored.
    page->measurementView()->measureView()->selectSample(7, false, false);
    page->storeInRecord();
    const auto record = run->recorder()->record();
    const OvnDatasetPtr smoothed = data->smoothedData(section);
    EXPECT_EQ(record->page, OvnSectionRecord::Smooth);
    EXPECT_TRUE(record->smoothData);
    EXPECT_EQ(record->smoothingFactor, 5);
    EXPECT_EQ(record->appliedSmoothingFactor, 5.0);
    EXPECT_EQ(record->smoothViewType, page->measurementView()->viewType());
    EXPECT_EQ(record->smoothDifferenceFunction, int(page->measurementView()->detailsWidget()->differenceFunction()));
    EXPECT_EQ(record->smoothHighlightValue, page->measurementView()->highlightIndex());
    // 2 is the choice the view took on by itself when the smoothing was applied.
    EXPECT_EQ(record->smoothBeforeAfterChoice, 2);
    EXPECT_EQ(record->smoothSelectedPatchIndex, 7);
    EXPECT_EQ(loaded(record->smoothedCgats), smoothed->currentCgats());
    EXPECT_EQ(record->smoothedDate, formatDateTime(smoothed->creationDate, true, 0).toStdString());
    // Only without desired curves is the smoothed chart also the synchronized one.
    EXPECT_FALSE(loaded(record->synchronizedCgats));

    page->onSmoothButtonClicked();
    page->measurementView()->measureView()->resetSelection();
    // The record fetched earlier is updated in place, so the same pointer shows the second state.
    page->storeInRecord();
    EXPECT_FALSE(record->smoothData);
    // Undo clears smoothData but leaves the applied factor at 5. On resuming, this combination
    // means that a smoothed chart exists but is not on show.
    EXPECT_EQ(record->appliedSmoothingFactor, 5.0);
    EXPECT_EQ(record->smoothSelectedPatchIndex, -1);
}

// Adds a saved record to resume from. The values in it differ from the defaults of the page,
// factor 6 against the preference 3 for instance, so a restored value can be told from an
// untouched one.
class SmoothPageResume : public SmoothPage
{
protected:
    // Call it after makePage(), because the record is handed to the current run and a new page
    // brings a new run. A negative applied factor means never smoothed and leaves the record
    // without a chart; otherwise the chart is 2 L* darker than the averaged one, which makes it
    // recognizable.
    OctavaneProfileSectionRecordPtr resumeRecord(int page_, bool smoothData, double applied, int factor = 6)
    {
        auto record = makeOctavaneProfileSectionRecord();
        record->page = page_;
        record->smoothData = smoothData;
        record->smoothingFactor = factor;
        record->appliedSmoothingFactor = applied;
        record->smoothViewType = 1;
        record->smoothHighlightValue = 0;
        record->smoothBeforeAfterChoice = smoothData ? 2 : 1;
        record->smoothSelectedPatchIndex = 3;
        if (applied >= 0)
            record->setSmoothedCgats(pressChart(-2.0));
        run->setResumeRecord(record);
        return record;
    }
};

TEST_F(SmoothPageResume, RestoresTheFactorTheDataAndTheView)
{
    // Advancing depends on how far the saved run got: a record that stopped at Smooth stays here,
    // Synchronize and Finished move on.
    const struct
    {
        int page;
        bool smoothData;
        double applied;
        bool advances;
        bool smoothed;
        int appliedFactor;
        bool hasSmoothedData;
    } cases[] = {
        {OvnSectionRecord::Smooth, false, -1.0, false, false, -1, false},
        {OvnSectionRecord::Synchronize, false, -1.0, true, false, -1, false},
        {OvnSectionRecord::Smooth, true, 4.0, false, true, 4, true},
        {OvnSectionRecord::Finished, true, 4.0, true, true, 4, true},
        // Undone before quitting: installed but not shown, smoothed again later.
        {OvnSectionRecord::Smooth, false, 4.0, false, false, -1, true},
    };
    for (const auto& c : cases) {
        // The work data outlive the page, so the smoothed set of the previous case has to be
        // removed or it would satisfy this one.
        data->setSmoothedData(section, OvnDatasetPtr());
        page = makePage<OvSmoothPage>(1);
        page->initializePage();
        resumeRecord(c.page, c.smoothData, c.applied);
        EXPECT_EQ(page->autoAdvanceOnResume(), c.advances) << c.page << " " << c.applied;
        // The controls take smoothingFactor, 6, and not the applied factor 4; the two are stored
        // separately and may differ.
        EXPECT_EQ(page->enteredFactor(), 6);
        EXPECT_EQ(page->isSmoothed(), c.smoothed);
        EXPECT_EQ(page->appliedFactor(), c.appliedFactor);
        EXPECT_EQ(bool(data->smoothedData(section)), c.hasSmoothedData);
        // Sample 4 is 75 % cyan; being 2 L* below the press proves that the chart came from the
        // record.
        if (c.hasSmoothedData)
            EXPECT_NEAR(labOfSample(*data->smoothedData(section)->currentCgats(), 4, 0), pressLab(4)[0] - 2.0, 1e-3);
        EXPECT_EQ(page->measurementView()->viewType(), 1);
        EXPECT_EQ(page->measurementView()->measureView()->selectedSample(), 3);
        EXPECT_TRUE(page->errorMessage().isEmpty());
    }
}

TEST_F(SmoothPageResume, AMissingSmoothedChartStopsTheResumeWithAMessage)
{
    auto record = resumeRecord(OvnSectionRecord::Synchronize, true, 3.0);
    // The run shares this record, so removing the chart now still takes effect. Without it the
    // saved page, Synchronize, would have let the wizard advance.
    record->smoothedCgats.reset();
    EXPECT_FALSE(page->autoAdvanceOnResume());
    EXPECT_EQ(page->errorMessage(), tr("ERROR LOADING SMOOTHED DATA"));
    // The factor is restored even though loading fails, so the user can smooth again from the
    // saved setting.
    EXPECT_EQ(page->enteredFactor(), 6);
    EXPECT_FALSE(page->isSmoothed());
}

// ---- patch repair

TEST(SmoothPageSamples, APatchMatchesWhenItsFirstFourValuesLieWithinAThousandth)
{
    const TCgats chart = *pressChart();
    // 50.0009 is 0.0009 away from patch 3 and matches, 50.0011 is 0.0011 away and does not. One
    // value outside the limit is enough to refuse, as 10.002 shows, and so are fewer than four
    // values.
    const struct
    {
        std::vector<double> device;
        int sample;
    } cases[] = {
        {{0, 0, 0, 0}, 0},        {{50, 0, 0, 0}, 3},     {{50.0009, 0, 0, 0}, 3},    {{49.9991, 0, 0, 0}, 3},
        {{50.0011, 0, 0, 0}, -1}, {{40, 40, 40, 10}, 24}, {{40, 40, 40, 10.002}, -1}, {{40, 40, 40}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OvSmoothPage::findSampleByCoordinates(chart, c.device), c.sample) << c.device[0];
}

// Starts with one wrong patch in the averaged data, so that a successful repair shows up as a jump
// of about 20 L*, far more than the tolerance of 3 used in the tests.
class SmoothPageRepair : public SmoothPage
{
protected:
    void SetUp() override
    {
        SmoothPage::SetUp();
        // A bad patch: 50 % cyan measured 20 L* too dark in the averaged data.
        auto bad = pressChart();
        // The returned measurement is owned by the caller, hence the unique_ptr; here it only
        // proves that patch 3 has one.
        auto one = std::unique_ptr<TOneMeasurement>(bad->GetMeasurement(0, 3, 0, 0, TMeasGeom(0)));
        ASSERT_TRUE(one);
        double lab[3] = {pressLab(3)[0] - 20.0, pressLab(3)[1], pressLab(3)[2]};
        double xyz[3];
        // Must be the white that pressLab() uses, or the patch would not end up exactly 20 L*
        // below the press.
        const double d50[3] = {0.9642, 1.0, 0.8249};
        TLabSpace(d50).LabToXYZ(lab, xyz);
        const TOneMeasurement dark = TOneMeasurement::FromXYZ(xyz);
        ASSERT_EQ(bad->SetMeasurement(0, 3, &dark, 0, 0), 0);
        averaged->setRepairedCgats(bad);
        // The temporary profile is rebuilt after the chart changed, so that both contain the bad
        // patch; the page is then entered again to pick them up.
        ASSERT_TRUE(averaged->createTemporaryProfile());
        page->initializePage();
    }
    double lightness(const OvnDatasetPtr& set, int sample) { return labOfSample(*set->currentCgats(), sample, 0); }
    const std::vector<double> cyan50{50, 0, 0, 0};
};

TEST_F(SmoothPageRepair, RepairsTheAveragedPatchFromItsNeighbours)
{
    // Holding the old chart and profile keeps them alive, which lets the test see that the repair
    // replaced both and left the old chart with its bad value.
    const auto before = averaged->currentCgats();
    const auto profile = averaged->temporaryProfile;
    page->onRepairRequested(0, cyan50, -1);
    // The ramp's neighbours bring the patch back near the press.
    EXPECT_NEAR(lightness(averaged, 3), pressLab(3)[0], 3.0);
    EXPECT_LT(std::fabs(lightness(averaged, 3) - pressLab(3)[0]), 10.0);
    EXPECT_NE(averaged->currentCgats(), before);
    EXPECT_NEAR(labOfSample(*before, 3, 0), pressLab(3)[0] - 20.0, 1e-3);
    EXPECT_NE(averaged->temporaryProfile, profile);
    EXPECT_EQ(data->averagedData(section), averaged);
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(0, -1));
    EXPECT_FALSE(page->warningWidget()->hasWarning());
    // Every other patch stays.
    EXPECT_NEAR(lightness(averaged, 4), labOfSample(*before, 4, 0), 1e-3);
}

TEST_F(SmoothPageRepair, RepairsOfTheUnsmoothedDataWarnOnceWhileSmoothedDataExist)
{
    apply(3);
    // Applied and undone: the smoothed set exists while the averaged data are on show, the one
    // situation in which this warning is due.
    page->onSmoothButtonClicked();
    const QString line = tr("THE LATEST REPAIRS ON THE UNSMOOTHED DATA WILL NOT BE APPLIED UNTIL YOU SMOOTH AGAIN.");
    for (int i = 0; i < 3; ++i)
        page->onRepairRequested(0, cyan50, -1);
    EXPECT_TRUE(page->warningWidget()->hasWarning());
    EXPECT_EQ(page->warningWidget()->label()->text(), line);
    page->appendWarning("another");
    // The line is already there, so it is not added again and keeps its place before \"another\".
    page->appendWarning(line);
    EXPECT_EQ(page->warningWidget()->label()->text(), line + "\nanother");
}

TEST_F(SmoothPageRepair, RepairsOfTheSmoothedDataStayInItAndAreMarked)
{
    // Smoothing leaves the values as they are, so the smoothed set inherits the dark patch and has
    // something to repair.
    apply(3);
    const OvnDatasetPtr smoothed = data->smoothedData(section);
    const double averagedBefore = lightness(averaged, 3);
    page->onRepairRequested(1, cyan50, -1);
    EXPECT_TRUE(page->repairedAfterSmoothing());
    EXPECT_NEAR(lightness(smoothed, 3), pressLab(3)[0], 3.0);
    EXPECT_NEAR(lightness(averaged, 3), averagedBefore, 1e-3);
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(1, -1));

    // Every change of state clears the mark, UNDO included.
    page->onSmoothButtonClicked();
    EXPECT_FALSE(page->repairedAfterSmoothing());
}

TEST_F(SmoothPageRepair, BothIdsRepairTheSameSampleInBothDataSets)
{
    apply(3);
    const OvnDatasetPtr smoothed = data->smoothedData(section);
    // The first id is the shown set and the second the one compared with it; each is repaired in
    // its own chart, and the view keeps showing both.
    page->onRepairRequested(0, cyan50, 1);
    EXPECT_NEAR(lightness(averaged, 3), pressLab(3)[0], 3.0);
    EXPECT_NEAR(lightness(smoothed, 3), pressLab(3)[0], 3.0);
    EXPECT_EQ(page->measurementView()->shownDataSets(), std::make_pair(0, 1));
}

TEST_F(SmoothPageRepair, IdOneWithoutSmoothedDataRepairsTheAveragedData)
{
    // Id 1 falls back to the averaged data when there is no smoothed set, and then the mark for
    // repairs after smoothing stays off.
    page->onRepairRequested(1, cyan50, -1);
    EXPECT_NEAR(lightness(averaged, 3), pressLab(3)[0], 3.0);
    EXPECT_FALSE(page->repairedAfterSmoothing());
}

TEST_F(SmoothPageRepair, AnUnknownPatchIsReportedAndNothingChanges)
{
    ScopedRecordingLogger logger;
    const auto before = averaged->currentCgats();
    QString shown;
    ModalScript script({answerMessageBox(QMessageBox::Ok, &shown)});
    // 33 lies between the cyan steps 25 and 50, so no sample matches.
    page->onRepairRequested(0, {33, 0, 0, 0}, -1);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(shown, tr("ERROR REPAIRING SELECTED PATCH"));
    EXPECT_EQ(averaged->currentCgats(), before);
    ASSERT_EQ(logger.log.errors.size(), 1u);
    // Each coordinate is followed by a blank, the last one too, so the message ends in a blank
    // before its line end.
    EXPECT_EQ(logger.log.errors.front(),
              "Error in OvMeasurementView::onAutoRepairPatchClicked(): could not find sample with coordinates: 33 0 "
              "0 0 \n");
    // Nothing is repaired for the id -1.
    page->onRepairRequested(-1, cyan50, -1);
    EXPECT_EQ(averaged->currentCgats(), before);
}

} // namespace
