/*
 * Tests how a profile's stored measurements are shown, repaired, measured again and saved.
 * Corrections made on the page go into the measurement model and into an edit session, and only
 * the session's save writes them to the library. The fixtures stack: the first writes a four-patch
 * record, the second adds a folder of chart layouts, the third starts the measuring library, and
 * each tears down in reverse. Dialogs run modally inside the tested call, so the script or
 * answerer must exist before that call. Checks of stored state open the profile anew instead of
 * asking the session.
 */
#include "Profiles/CheckMeasurementsWidget.h"
#include "Widgets/Style.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "AppServices/InkSetNames.h"
#include "Profiles/ProfileInfoWidget.h"
#include "Profiles/ProfileLayoutAssignDialog.h"
#include "Profiles/ProfileMeasurementEditSession.h"
#include "Profiles/ProfileMeasurementView.h"
#include "Profiles/ProfileViewerController.h"
#include "ProfilesTestSupport.h"

#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueCoreShared/SettingsFolderBuilder.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Preferences/SpectroPreferences.h"
#include "View/MainWindow.h"
#include "View/MeasureSampleDialog.h"
#include "View/ProfileSelectorWidget.h"
#include "View/TranslatedTexts.h"
#include "View/tests/EnglishTexts.h"
#include "View/tests/ModalScript.h"
#include "View/tests/ShownWhole.h"
#include "Widgets/ColorValueWidget.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QCheckBox>
#include <QMessageBox>

#include <boost/make_shared.hpp>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <set>

namespace {

// The D50 white point as XYZ with Y at 1. Every GetLab call here passes it, so the Lab values
// compared with the record all refer to the same white.
const double kD50[3] = {0.9642, 1.0, 0.8249};

// Gives Mixed Press a record of four patches: paper, each of two inks alone, and both together.
// Samples are counted from 0 while the record's SAMPLE_ID starts at 1, so sample 1 is the row with
// ID 2 and L 55, and sample 3 is the overprint with L 24. Many tests rely on these numbers.
class ProfileMeasurementsTest : public ProfilesTest
{
protected:
    void SetUp() override
    {
        ProfilesTest::SetUp();
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a test reads it. The six fields and four sets announced in the header must match
        // the column names and rows, so a new patch changes both the rows and the count.
        std::ofstream(profileFile("Mixed Press", ".meas.txt")) << "CGATS.17\nNUMBER_OF_FIELDS\t6\nBEGIN_DATA_FORMAT\n"
                                                                  "SAMPLE_ID\tPC2_1\tPC2_2\tLAB_L\tLAB_A\tLAB_B\n"
                                                                  "END_DATA_FORMAT\nNUMBER_OF_SETS\t4\nBEGIN_DATA\n"
                                                                  "1\t0\t0\t95\t0\t0\n"
                                                                  "2\t100\t0\t55\t-37\t-50\n"
                                                                  "3\t0\t100\t48\t74\t-3\n"
                                                                  "4\t100\t100\t24\t22\t-46\n"
                                                                  "END_DATA\n";
    }
    // Makes the replacement reading that tests hand to setSample, from L, a and b in that order.
    static Measure::Measurement measurementOf(double l, double a, double b)
    {
        Measure::Measurement m;
        const double lab[3] = {l, a, b};
        m.set(lab);
        return m;
    }
    // Reads L from an editor opened anew on the library at each call. It therefore shows what has
    // been saved, never what a session still holds back. The sample number counts from 0.
    double storedL(unsigned sample)
    {
        TProcEditor editor("Mixed Press", colorLibrary());
        double lab[3];
        editor.GetSample(sample)->GetLab(0, 0, kD50, lab);
        return lab[0];
    }
};

} // namespace

TEST_F(ProfileMeasurementsTest, SessionBecomesModifiedOnceAndSavesIntoTheProfile)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    std::vector<bool> changes;
    // Records each signal with its value, so the vector proves both how often and in which order
    // the flag changed.
    session->modifiedChanged.connect([&](bool m) { changes.push_back(m); });
    // Saving or reverting a clean session does nothing.
    session->save();
    session->revert();
    EXPECT_TRUE(changes.empty());

    session->setSample(1, measurementOf(60, -30, -40));
    session->setSample(2, measurementOf(50, 70, 0));
    // The second setSample finds the session modified already and sends no further signal, so two
    // edits leave a single true.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_NEAR(storedL(1), 55.0, 0.01) << "nothing is written before the save";
    session->save();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_NEAR(storedL(1), 60.0, 0.01);
    EXPECT_NEAR(storedL(2), 50.0, 0.01);
    // The edited mark is read from a newly opened profile because it has to be in the library, not
    // just in memory. A handle from TCMS_ProcDBNew belongs to the caller, who ends it with
    // TCMS_ProcKill.
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Mixed Press");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(TCMS_ProcGetIsEditedProc(reopened), 1);
    TCMS_ProcKill(reopened);
}

TEST_F(ProfileMeasurementsTest, RevertDropsTheChangesAndTellsTheViews)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    int reverted = 0;
    session->reverted.connect([&] { ++reverted; });
    session->setSample(1, measurementOf(60, -30, -40));
    const auto before = session->editor();
    session->revert();
    EXPECT_FALSE(session->isModified());
    EXPECT_EQ(reverted, 1);
    // Revert exchanges the editor for another one instead of undoing sample by sample. Whoever
    // kept the old editor must call editor() again after a revert.
    EXPECT_NE(session->editor(), before);
    double lab[3];
    session->editor()->GetSample(1)->GetLab(0, 0, kD50, lab);
    // Sample 1 is back at the record's L 55, not the 60 set above.
    EXPECT_NEAR(lab[0], 55.0, 0.01);
}

TEST_F(ProfileMeasurementsTest, AFailingSaveLeavesTheSessionModifiedAndTheProfileUnmarked)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Proof Paper"));
    // Marks the session modified without an edit, since a save of a clean session returns without
    // doing anything and could not fail.
    session->setModified(true);
    EXPECT_THROW(session->save(), std::runtime_error);
    // A save may clear the flag and mark the profile as edited only once its writing has
    // succeeded. With the flag still set, the user's changes are not taken for saved and the view
    // still asks before it is left.
    EXPECT_TRUE(session->isModified());
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Proof Paper");
    EXPECT_EQ(TCMS_ProcGetIsEditedProc(reopened), 0);
    TCMS_ProcKill(reopened);
}

TEST_F(ProfileMeasurementsTest, ToolBarFollowsTheModifiedFlag)
{
    // The bar stands alone here, without session or controller, so everything checked below comes
    // from setModified and the bar's own click handling.
    ProfileMeasurementViewToolBar bar(nullptr);
    EXPECT_EQ(bar.doneButton()->text(), translateToQString("CLOSE"));
    EXPECT_FALSE(bar.revertButton()->isEnabled());
    EXPECT_FALSE(bar.exportButton()->isEnabled());
    // Object names are fixed strings and are compared untranslated, while the button texts go
    // through the translation.
    EXPECT_EQ(bar.exportButton()->objectName(), "EXPORT UNSYNCHRONIZED Data...");
    bar.setModified(true);
    EXPECT_EQ(bar.doneButton()->text(), translateToQString("SAVE AND CLOSE"));
    EXPECT_TRUE(bar.revertButton()->isEnabled());
    int reverts = 0;
    bar.revertClicked.connect([&] { ++reverts; });
    bar.revertButton()->click();
    EXPECT_EQ(reverts, 1);
    // Only a counter is connected to revertClicked, so it is the bar itself that falls back to the
    // unmodified state when revert is clicked.
    EXPECT_EQ(bar.doneButton()->text(), translateToQString("CLOSE"));
}

TEST_F(ProfileMeasurementsTest, RepairingAPatchGoesIntoTheModelAndTheSession)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    const auto model = profileMeasurementModel(profile("Mixed Press"));
    // The steps below address sample 3, the last of the four, so a record that failed to load must
    // stop the test here.
    ASSERT_FALSE(model->loadError()) << model->loadErrorText();
    ASSERT_EQ(model->nrSamples(), 4);
    // The first 4 is the ink set number, which names the ink rows. The second 4 is the flags value
    // that chooses which type of measurement the view shows. The session is where corrections are
    // collected.
    CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", model, 4, session);
    widget.page()->view()->selectSample(3, false, true);
    widget.page()->showSampleValues(3);
    // Has to exist before the repair, because a message box opened by it would otherwise wait for
    // a user. The texts it collected are printed if the check fails.
    MessageBoxAnswerer answerer;
    // Called on the page directly, as the repair button and action are disabled for a profile in
    // this format.
    widget.page()->repairSelectedPatch();
    EXPECT_TRUE(session->isModified()) << answerer.texts().join("|").toStdString();
}

TEST_F(ProfileMeasurementsTest, WidgetNamesItsControlsAndLogsAnInkSetWithoutAbbreviations)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    const auto model = profileMeasurementModel(profile("Mixed Press"));
    const std::string logLine = "Error in CheckMeasurementsWidget: couldn't get abbreviations from ink set";
    {
        // The inner block destroys this widget before the one with the unknown ink set is made, so
        // the two do not share the model at the same time.
        CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", model, 0, session);
        const std::vector<std::pair<QWidget*, const char*>> names = {
            {widget.page()->measureAgainButton(), "MEASURE PATCH AGAIN..."},
            {widget.page()->view(), "CHECK MEASUREMENENTS PAGE - MEASURE VIEW"},
            {widget.page()->viewComboBox(), "VIEW COMBOBOX"},
            {widget.page()->pageSpinBox(), "PAGE SPINBOX"},
        };
        // Styles and tests find controls by object name, so these strings are compared exactly as
        // written, spelling included.
        for (const auto& [control, name] : names)
            EXPECT_EQ(control->objectName().toStdString(), name);
        EXPECT_FALSE(widget.page()->colorValues()->valueLabels().empty());
        // Checked before the unknown ink set is used, because the log is kept for the whole test
        // and could not tell afterwards which widget wrote the line.
        EXPECT_FALSE(logged(logLine));
        // Outside a wizard there are no wizard buttons to point to.
        EXPECT_TRUE(widget.page()->instructionLabel()->isHidden());
        EXPECT_EQ(widget.page()->repairAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        // With this context the shortcut works only while the focus is on the widget that holds
        // the action or on one of its children, so Ctrl+R stays free elsewhere in the window.
        EXPECT_EQ(widget.page()->repairAction()->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        // An ICC profile is never corrected, by button or menu.
        widget.page()->view()->selectSample(2, false, true);
        widget.page()->showSampleValues(2);
        EXPECT_FALSE(widget.page()->measureAgainAction()->isEnabled());
        EXPECT_FALSE(widget.page()->repairAction()->isEnabled());
        EXPECT_FALSE(widget.page()->measureAgainButton()->isEnabled());
    }
    // An ink set the library does not know: no ink rows, one error line,
    // the rest works.
    CheckMeasurementsWidget widget(nullptr, 9999, "Mixed Press", model, 4, session);
    EXPECT_TRUE(logged(logLine));
    // Counts over all errors of the test, both widgets included. One line in total means that the
    // known ink set logged nothing and the unknown one logged once, not once per missing row.
    EXPECT_EQ(std::count_if(
                  m_errors.begin(), m_errors.end(),
                  [](const std::string& line) { return line.find("couldn't get abbreviations") != std::string::npos; }),
              1);
    EXPECT_TRUE(widget.page()->colorValues()->valueLabels().empty());
    widget.page()->view()->selectSample(3, false, true);
    MessageBoxAnswerer answerer;
    widget.page()->repairSelectedPatch();
    EXPECT_TRUE(session->isModified()) << answerer.texts().join("|").toStdString();
}

TEST_F(ProfileMeasurementsTest, InkRowsAreTheLettersOfTheInkSet)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    // The profile has two inks; the ink set given names the rows.
    const std::string letters = TIDB_GetInkAbbreviationsInInkSet(0);
    // The library gives one letter per ink in a single string, so its length is the number of ink
    // rows expected.
    ASSERT_EQ(letters.size(), 4u);
    CheckMeasurementsWidget widget(nullptr, 0, "Mixed Press", profileMeasurementModel(profile("Mixed Press")), 4,
                                   session);
    EXPECT_EQ(widget.page()->colorValues()->valueLabels().size(), letters.size());
    // Multisets compare the names without regard to the order of the labels, yet still count
    // repeats: two inks with the same abbreviation need two labels.
    std::multiset<QString> expected, shown;
    for (char letter : letters) {
        // Each letter is translated by itself. A translation of one character is shown in upper
        // case, so "c" would become "C:", while a longer one keeps its own spelling.
        QString abbreviation = QString::fromUtf8(localizedInkAbbreviation(std::string(1, letter)).c_str());
        expected.insert((abbreviation.size() == 1 ? abbreviation.toUpper() : abbreviation) + ":");
    }
    // Names and values are all QLabels below the same widget, and the colon at the end is what
    // tells a name from a value.
    for (const QLabel* label : widget.page()->colorValues()->findChildren<QLabel*>())
        if (label->text().endsWith(u':'))
            shown.insert(label->text());
    EXPECT_EQ(shown, expected);
}

TEST_F(ProfileMeasurementsTest, TheValuesFollowTheSelectedPatchAndShowItsCorrections)
{
    // The sidecar line makes this a profile in the library's own format. Without it the page would
    // keep its corrections disabled.
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "format=vantrel");
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    const auto model = profileMeasurementModel(p);
    ASSERT_EQ(model->nrSamples(), 4);
    // clang-format off
    const struct { int flags; int shownType; } table[] = {{1, 0}, {4, 4}, {5, 0}, {0, 4}};
    // clang-format on
    for (const auto& row : table) {
        CheckMeasurementsWidget other(nullptr, 4, "Mixed Press", model, row.flags, session);
        // Flag 1 decides whenever it is set: 1 and 5, which is 1 + 4, both show type 0. Without
        // it, as with 4 and 0, the view shows type 4.
        EXPECT_EQ(other.page()->view()->measurementType(), row.shownType) << row.flags;
    }
    // As the profile's measurement view makes it.
    CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", model, 1, session);
    // The view has no patch to show values of until one is selected, and reset does that by
    // choosing patch 1, the one with L 55.
    widget.reset();
    CheckProfileMeasurementsPage* page = widget.page();
    Measure::View* view = page->view();
    QLabel* lightness = page->labValues()->valueLabels().at(0);
    EXPECT_EQ(view->selectedSample(), 1) << "reset selects patch 1";
    EXPECT_EQ(lightness->text(), formatDouble(55.0, 1, 0));

    // Moving the pointer over a patch shows nothing of it.
    view->sampleHovered(3);
    // Patch 3 has L 24, so a page that followed the pointer would show it here.
    EXPECT_EQ(lightness->text(), formatDouble(55.0, 1, 0));
    view->selectSample(3, false, true);
    // The values change through the view's selection alone; showSampleValues is not called for
    // this.
    EXPECT_EQ(lightness->text(), formatDouble(24.0, 1, 0));
    EXPECT_TRUE(page->repairButton()->isEnabled());
    // A number no patch has leaves the values, and the corrections follow
    // the selected patch.
    page->showSampleValues(99);
    // The patches run from 0 to 3, so 99 is out of range. The page ignores the number and keeps
    // showing the 24 of patch 3 instead of emptying its labels.
    EXPECT_EQ(lightness->text(), formatDouble(24.0, 1, 0));
    EXPECT_TRUE(page->repairButton()->isEnabled());
    // Takes the selection away and then shows patch 2 without selecting it. Corrections act on the
    // selected patch, so they must be off even while the values of some patch are on show.
    view->resetSelection();
    page->showSampleValues(2);
    // Buttons and actions have only QObject in common, which has no isEnabled, so the state is
    // read through Qt's "enabled" property that both of them have.
    for (QObject* control : std::vector<QObject*>{page->measureAgainButton(), page->repairButton(),
                                                  page->measureAgainAction(), page->repairAction()})
        EXPECT_FALSE(control->property("enabled").toBool()) << control->metaObject()->className();

    // A repair is a type-1 measurement, which the patch then shows.
    view->selectSample(3, false, true);
    MessageBoxAnswerer answerer;
    page->repairSelectedPatch();
    ASSERT_TRUE(session->isModified()) << answerer.texts().join("|").toStdString();
    // The correction is stored beside the measured reading: type 1 receives the repaired value and
    // type 4 keeps L 24. This lets the page show a correction without losing what the instrument
    // read.
    const Measure::LabValue repaired = model->sample(3)->measurement(1)->lab();
    EXPECT_NE(repaired.l(), 24.0);
    EXPECT_DOUBLE_EQ(model->sample(3)->measurement(4)->lab().l(), 24.0) << "the measured one stays";
    // The widget was made with flags 1 and so shows type 0, which gives the correction preference
    // once there is one.
    EXPECT_EQ(lightness->text(), formatDouble(repaired.l(), 1, 0));
    double lab[3];
    // The same value has to reach the session's editor, because the save writes from there and not
    // from the model.
    session->editor()->GetSample(3)->GetLab(0, 0, kD50, lab);
    EXPECT_NEAR(lab[0], repaired.l(), 0.01);
}

TEST_F(ProfileMeasurementsTest, TheProfileOrderIsShownFirstAndTheLayoutOnRequest)
{
    auto session = boost::make_shared<ProfileMeasurementEditSession>(profile("Mixed Press"));
    CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", profileMeasurementModel(profile("Mixed Press")), 4,
                                   session);
    QComboBox* views = widget.page()->viewComboBox();
    // Index 0 is the profile's own order and index 1 the chart layout; the tests below switch by
    // these numbers.
    ASSERT_EQ(views->count(), 2);
    EXPECT_EQ(views->itemText(0), translateToQString("PROFILE"));
    EXPECT_EQ(views->itemText(1), translateToQString("LAYOUT"));
    EXPECT_EQ(views->currentIndex(), 0);
    // Profile view: the profile's patch order, no patch borders, no pages.
    EXPECT_EQ(widget.page()->view()->layoutType(), 1);
    EXPECT_FALSE(widget.page()->view()->showsPatchBorders());
    EXPECT_TRUE(widget.page()->pageSpinBox()->isHidden());
    widget.page()->view()->selectSample(2, false, true);
    views->setCurrentIndex(1);
    // The switch needs no chart question here, unlike in ProfileChartLayoutTest, whose
    // measurements come without a chart layout.
    EXPECT_EQ(widget.page()->view()->selectedSample(), 2) << "the selected patch stays selected";
    EXPECT_EQ(widget.page()->view()->layoutType(), 2);
    EXPECT_TRUE(widget.page()->view()->showsPatchBorders());
    EXPECT_FALSE(widget.page()->pageSpinBox()->isHidden());
    // Pages are counted from 1 for the user.
    EXPECT_EQ(widget.page()->pageSpinBox()->value(), 1);
    views->setCurrentIndex(0);
    EXPECT_EQ(widget.page()->view()->layoutType(), 1);
    EXPECT_EQ(widget.page()->view()->selectedSample(), 2);

    // The chart pages are fitted; the profile's order keeps its zoom.
    widget.page()->view()->setScaling(2.0);
    views->setCurrentIndex(1);
    // Mode 1 fits the page into the view and mode 0 uses a fixed factor. The zoom of 2.0 set
    // before the switch must not carry over to the chart page.
    EXPECT_EQ(widget.page()->view()->scalingMode(), 1);
    views->setCurrentIndex(0);
    // Setting a factor moved the profile's order from fitted to mode 0. The page remembers both
    // the mode and the factor for that order, so coming back gives 2.0 again.
    EXPECT_EQ(widget.page()->view()->scalingMode(), 0);
    EXPECT_DOUBLE_EQ(widget.page()->view()->scaling(), 2.0);
}

TEST_F(ProfileMeasurementsTest, ProfilesOfUpToFourInksAreFittedIntoTheView)
{
    // Proof Paper needs a record of its own with one column per ink. Ten fields are the sample ID,
    // six inks and three Lab values; two patches are enough, as only the scaling is tested.
    std::ofstream(profileFile("Proof Paper", ".meas.txt"))
        << "CGATS.17\nNUMBER_OF_FIELDS\t10\nBEGIN_DATA_FORMAT\n"
           "SAMPLE_ID\tPC6_1\tPC6_2\tPC6_3\tPC6_4\tPC6_5\tPC6_6\tLAB_L\tLAB_A\tLAB_B\n"
           "END_DATA_FORMAT\nNUMBER_OF_SETS\t2\nBEGIN_DATA\n"
           "1\t0\t0\t0\t0\t0\t0\t95\t0\t0\n"
           "2\t100\t0\t0\t0\t0\t0\t55\t-37\t-50\n"
           "END_DATA\n";
    // One profile with the ink count it reports and the scaling mode its own order should open in:
    // 1 when fitted, 0 when shown at a fixed factor.
    struct Case
    {
        const char* profile;
        int inks;
        int scalingMode;
    };
    // Four inks is the highest count that is still fitted. Six is above it and opens unfitted at
    // factor 1.0.
    const Case cases[] = {{"Mixed Press", 4, 1}, {"Proof Paper", 6, 0}};
    for (const auto& c : cases) {
        const ProfileModelPtr p = profile(c.profile);
        ASSERT_NE(p, nullptr) << c.profile;
        EXPECT_EQ(p->numInks(), c.inks) << c.profile;
        auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
        CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), c.profile, profileMeasurementModel(p), 4, session);
        Measure::View* view = widget.page()->view();
        EXPECT_EQ(view->scalingMode(), c.scalingMode) << c.profile;
        EXPECT_DOUBLE_EQ(view->scaling(), 1.0) << c.profile;
        // Back from the chart pages the profile's order is shown as before.
        widget.page()->viewComboBox()->setCurrentIndex(1);
        // Chart pages are fitted whatever the ink count. Going there and back must therefore
        // restore the mode of the profile's order, which for Proof Paper means leaving the fitted
        // mode again.
        EXPECT_EQ(view->scalingMode(), 1) << c.profile;
        widget.page()->viewComboBox()->setCurrentIndex(0);
        EXPECT_EQ(view->scalingMode(), c.scalingMode) << c.profile;
        EXPECT_DOUBLE_EQ(view->scaling(), 1.0) << c.profile;
    }
}

TEST_F(ProfileMeasurementsTest, OnlyWritableProfilesOfTheLibrarysOwnFormatAreCorrected)
{
    // clang-format off
    const struct { const char* format; const char* protection; bool correctable; } cases[] = {
        {"format=vantrel", "protected=0", true},
        {"format=vantrel", "protected=1", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        withSidecarLine("Mixed Press", c.format);
        // The model is taken from the second call, when both sidecar lines have been asked for.
        // Only the protection differs between the cases; a profile without the format line is
        // covered by the test of the control names.
        const ProfileModelPtr p = withSidecarLine("Mixed Press", c.protection);
        CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", profileMeasurementModel(p), 4,
                                       boost::make_shared<ProfileMeasurementEditSession>(p));
        // A patch has to be selected first, since without a selection the corrections are off even
        // for a writable profile and the two cases would look alike.
        widget.page()->view()->selectSample(2, false, true);
        widget.page()->showSampleValues(2);
        for (QObject* control :
             std::vector<QObject*>{widget.page()->measureAgainButton(), widget.page()->repairButton(),
                                   widget.page()->measureAgainAction(), widget.page()->repairAction()})
            EXPECT_EQ(control->property("enabled").toBool(), c.correctable)
                << c.format << ' ' << c.protection << ' ' << control->metaObject()->className();
        // Without a correction to offer, a right click shows no menu.
        EXPECT_EQ(widget.page()->view()->contextMenuPolicy(), c.correctable ? Qt::CustomContextMenu : Qt::NoContextMenu)
            << c.protection;
    }
}

TEST_F(ProfileMeasurementsTest, AWriteProtectedProfileIsNotMeasuredAgainFromTheMenu)
{
    withSidecarLine("Mixed Press", "format=vantrel");
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "protected=1");
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    CheckMeasurementsWidget widget(nullptr, 4, "Mixed Press", profileMeasurementModel(p), 4, session);
    widget.page()->view()->selectSample(2, false, true);
    widget.page()->showSampleValues(2);
    // The context menu's entry asks nothing and changes nothing.
    bool asked = false;
    // The first function accepts whatever modal window appears, so an unexpected question of any
    // kind is noticed. Rejecting it ends its event loop, and the test can go on to fail instead of
    // hanging.
    ModalScript script({{[](QWidget*) { return true; },
                         [&](QWidget* w) {
                             asked = true;
                             if (auto* dialog = qobject_cast<QDialog*>(w))
                                 dialog->reject();
                         }}},
                       500);
    // Qt ignores trigger() on an action that was explicitly disabled, so disabling it guards the
    // menu entry and the shortcut as well as the button.
    widget.page()->measureAgainAction()->trigger();
    // Lets queued events run, so that a dialog opened with a delay would still be seen before the
    // check.
    processEventsFor(100);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(session->isModified());
}

TEST_F(ProfileMeasurementsTest, TheViewShowsTheNavigatorAndTheTitleAndToolBands)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    // The measurement view is reached through the viewer, so a profile has to be opened first and
    // the viewer must be the current context.
    explorer->openProfile(profile("Mixed Press"));
    ProfileViewerController* viewer = explorer->viewer();
    ASSERT_EQ(window->currentContext(), viewer);
    // As a context that uses none of them leaves them.
    window->navigatorAreaWidget()->hide();
    window->contextArea()->titleArea()->hide();
    window->contextArea()->toolArea()->hide();
    // Entering the measurement view must show the three areas itself and may not count on the
    // context before it.
    viewer->viewMeasurements();
    ASSERT_EQ(window->currentContext(), viewer->measurementView());
    // isHidden tells whether the widget itself was hidden. isVisible would also depend on its
    // parents being on screen.
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_FALSE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->contextArea()->toolArea()->isHidden());
}

TEST_F(ProfileMeasurementsTest, LeavingTheViewAsksOnlyWhenModified)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->openProfile(profile("Mixed Press"));
    ProfileViewerController* viewer = explorer->viewer();
    ASSERT_EQ(window->currentContext(), viewer);
    viewer->viewMeasurements();
    ProfileMeasurementViewController* view = viewer->measurementView();
    ASSERT_EQ(window->currentContext(), view);
    ASSERT_NE(view->session(), nullptr);
    // The view's own title, so the path above it reads profiles, the
    // profile, then its measurements.
    EXPECT_EQ(view->title(), translateToQString("MEASUREMENT VIEW").toStdString());
    EXPECT_EQ(viewer->title(), "Mixed Press");
    {
        // Each answerer lives in its own block, so every question meets exactly one of them, with
        // the button meant for that step.
        MessageBoxAnswerer answerer;
        EXPECT_TRUE(view->canLeave());
        EXPECT_TRUE(answerer.texts().isEmpty());
    }
    // Edits the session directly, without the page. The tool bar below can only learn of it
    // through the session's modified signal.
    view->session()->setSample(1, measurementOf(60, -30, -40));
    EXPECT_EQ(view->measurementToolBar()->doneButton()->text(), translateToQString("SAVE AND CLOSE"));
    // The questions stand on the profile window.
    const std::vector<QWidget*> onTheWindow{window->mainWindow()};
    {
        MessageBoxAnswerer answerer(QMessageBox::Cancel);
        // Cancel means stay, so the context must refuse to be left and the edit must survive.
        EXPECT_FALSE(view->canLeave());
        EXPECT_TRUE(view->session()->isModified());
        EXPECT_EQ(answerer.windows(), onTheWindow);
    }
    {
        MessageBoxAnswerer answerer(QMessageBox::Save);
        // With Save, canLeave writes before it returns true, which the stored L of 60 then proves.
        EXPECT_TRUE(view->canLeave());
    }
    EXPECT_NEAR(storedL(1), 60.0, 0.01);
    // The save left the session clean, so a new edit is needed to give the revert something to ask
    // about.
    view->session()->setSample(2, measurementOf(40, 60, 0));
    {
        MessageBoxAnswerer answerer(QMessageBox::Discard);
        // Reverting from the view asks as well, unlike revert on the session itself, which drops
        // the changes at once.
        view->revertChanges();
        EXPECT_EQ(answerer.windows(), onTheWindow);
    }
    EXPECT_FALSE(view->session()->isModified());
    // Done returns to the viewer.
    view->measurementToolBar()->doneButton()->click();
    // The session is clean after the revert, so Done leaves without a question although no
    // answerer is alive here.
    EXPECT_EQ(window->currentContext(), viewer);
}

namespace {

// Chart layouts of the strip instrument with the given patch counts, made
// for the ink set of Mixed Press.
class ProfileLayoutAssignTest : public ProfileMeasurementsTest
{
protected:
    void SetUp() override
    {
        ProfileMeasurementsTest::SetUp();
        std::filesystem::create_directories(m_dir / "layouts");
        // The layout folder is set for the whole measuring code, not for one object, so layouts
        // added by a test land in its temporary directory.
        huemeasure::setLayoutFolder((m_dir / "layouts").string());
    }
    void TearDown() override
    {
        // Taken back before the base fixture tears down, the reverse of the order in SetUp, so
        // that later tests do not look for layouts in this test's directory.
        huemeasure::setLayoutFolder(std::string());
        ProfileMeasurementsTest::TearDown();
    }
    // Adds a one-page, one-column layout for the ink set of Mixed Press. Tests choose layouts
    // mainly by patch count, so the colours hardly matter: the first ink alternates, giving 0,
    // 100, 0 for three patches, and the second stays at 0.
    void addLayout(const std::string& name, int patches, const std::string& meter)
    {
        std::string text = "CGATS.17\nINK_SET\t" + std::to_string(profile("Mixed Press")->standardizedInkSetNumber())
                           + "\nPATCHES_PER_PAGE\t" + std::to_string(patches) + "\nNUMBER_OF_COLS\t1"
                           + "\nNUMBER_OF_FIELDS\t3\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tD_1\tD_2\nEND_DATA_FORMAT\n"
                             "NUMBER_OF_SETS\t"
                           + std::to_string(patches) + "\nBEGIN_DATA\n";
        for (int i = 0; i < patches; ++i)
            text += std::to_string(i + 1) + "\t" + std::to_string(i % 2 * 100) + "\t0\n";
        text += "END_DATA\n";
        // In a helper function a failing ASSERT returns from the helper only. The failure is
        // recorded, but the calling test goes on without the layout.
        ASSERT_EQ(TCMS_LayoutAddFromCgats(name, TCgats::FromText(text), meter, {}, false), 0) << name;
    }
    // Keeps the order in which the box lists its entries, so tests can check the sorting as well.
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

} // namespace

TEST_F(ProfileLayoutAssignTest, ProfileNamingBothSettingsShowsNothing)
{
    const ProfileModelPtr p = profile("Mixed Press");
    TCMS_ProcSetSpectrophotometerName(p->handle(), "STRIP SPECTROPHOTOMETER");
    TCMS_ProcSetChartName(p->handle(), "Chart Four");
    ProfileLayoutAssignDialog dialog(nullptr);
    ProfileSettingsResult result;
    // No script is set up, because the dialog must not open: with instrument and chart both named
    // there is nothing to ask, and the result is 0 as after OK.
    EXPECT_EQ(resolveProfileSettings(dialog, p, &result), 0);
    EXPECT_EQ(result.spectrophotometerName, "STRIP SPECTROPHOTOMETER");
    EXPECT_EQ(result.chartName, "Chart Four");
    EXPECT_FALSE(result.saveInProfile);
    // Stays false although the name did come from the profile. The flag is set when the dialog
    // runs with the instrument already fixed, as the next test shows.
    EXPECT_FALSE(result.spectrophotometerFromProfile);
}

TEST_F(ProfileLayoutAssignTest, OffersOnlyLayoutsWithinOnePatchOfTheMeasurements)
{
    // Mixed Press has 4 measured patches.
    const std::string strip = Measure::Meter::meterName(2);
    for (const auto& [name, patches] :
         std::vector<std::pair<std::string, int>>{{"Two", 2}, {"Three", 3}, {"Four", 4}, {"Five", 5}, {"Six", 6}})
        addLayout(name, patches, strip);
    // Made exactly like "Four" apart from its name. Its four patches would fit, yet the list
    // expected below leaves it out, so it is the name that excludes it.
    addLayout("ECI 2002, Classic layout (patch measurement only)", 4, strip);
    const ProfileModelPtr p = profile("Mixed Press");
    // Only the instrument is named, not the chart, so the dialog has to open and offers the
    // layouts of this instrument.
    TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
    ProfileLayoutAssignDialog dialog(nullptr);
    ProfileSettingsResult result;
    QStringList offered;
    bool instrumentLocked = false;
    ModalScript script({{[&](QWidget* w) { return w == &dialog; },
                         [&](QWidget*) {
                             offered = items(dialog.layoutComboBox());
                             instrumentLocked = !dialog.spectrophotometerComboBox()->isEnabled();
                             dialog.layoutComboBox()->setCurrentIndex(offered.indexOf("Four"));
                             dialog.saveCheckBox()->setChecked(true);
                             dialog.okButton()->click();
                             // If OK was disabled, the click did nothing and the dialog is still
                             // open. Rejecting it ends the modal loop, so the test fails with a
                             // message instead of blocking.
                             if (dialog.isVisible())
                                 dialog.reject();
                         }}});
    EXPECT_EQ(resolveProfileSettings(dialog, p, &result), 0);
    // With 4 measured patches the layouts of 3, 4 and 5 fit, while 2 and 6 are two away. They are
    // listed by name, not by size.
    EXPECT_EQ(offered, (QStringList{"Five", "Four", "Three"}));
    // An instrument named in the profile is shown but cannot be changed in the dialog.
    EXPECT_TRUE(instrumentLocked);
    EXPECT_EQ(result.chartName, "Four");
    EXPECT_EQ(result.spectrophotometerName, strip);
    EXPECT_TRUE(result.saveInProfile);
    EXPECT_TRUE(result.spectrophotometerFromProfile);
}

// The library knows a profile's measuring only from its measurement record:
// without one, nothing is measured and only layouts of up to one patch fit.
TEST_F(ProfileLayoutAssignTest, AProfileWithoutMeasurementsCountsNoneMeasured)
{
    const std::string strip = Measure::Meter::meterName(2);
    for (const auto& [name, patches] : std::vector<std::pair<std::string, int>>{{"One", 1}, {"Two", 2}, {"Four", 4}})
        addLayout(name, patches, strip);
    const ProfileModelPtr p = profile("Mixed Press");
    // Confirms that the record is counted before it is removed, so the 0 further down can come
    // only from the removal.
    ASSERT_EQ(measuredPatchCount(p), 4);
    const std::string record = TCMSDB_ProcMeasurementPath(colorLibrary(), "Mixed Press");
    // remove returns false when there was no such file, so this also proves that the library's
    // path leads to the record the fixture wrote.
    ASSERT_TRUE(std::filesystem::remove(record)) << record;
    // The same model is asked again without being reopened, so the count has to be taken from the
    // record at each call and not remembered.
    EXPECT_EQ(measuredPatchCount(p), 0);
    EXPECT_EQ(measuredPatchCount(nullptr), 0);
    TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
    ProfileLayoutAssignDialog dialog(nullptr);
    ProfileSettingsResult result;
    QStringList offered;
    ModalScript script({{[&](QWidget* w) { return w == &dialog; },
                         [&](QWidget*) {
                             offered = items(dialog.layoutComboBox());
                             dialog.reject();
                         }}});
    // Cancelling gives 2, which callers tell from the 0 of a complete answer.
    EXPECT_EQ(resolveProfileSettings(dialog, p, &result), 2);
    // With nothing measured, one patch more or less allows only the layout of 1 patch; 2 and 4 are
    // too far away.
    EXPECT_EQ(offered, QStringList{"One"});
}

TEST_F(ProfileLayoutAssignTest, NoMatchingLayoutDisablesOkAndCancelGivesTwo)
{
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "protected=1");
    ProfileLayoutAssignDialog dialog(nullptr);
    ProfileSettingsResult result;
    // Both start with the opposite of what is expected, so the test also fails if the script never
    // saw the dialog.
    bool okEnabled = true, saveShown = true;
    ModalScript script({{[&](QWidget* w) { return w == &dialog; },
                         [&](QWidget*) {
                             okEnabled = dialog.okButton()->isEnabled();
                             saveShown = !dialog.saveCheckBox()->isHidden();
                             dialog.reject();
                         }}});
    EXPECT_EQ(resolveProfileSettings(dialog, p, &result), 2);
    // No layout was added in this test, so the list is empty and there is nothing OK could
    // confirm.
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(saveShown) << "a write-protected profile cannot keep the settings";
}

TEST_F(ProfileLayoutAssignTest, RemeasuringNamesTheChartAndKeepsTheChosenLayoutInTheProfile)
{
    const std::string strip = Measure::Meter::meterName(2);
    // Only the library's own profiles are corrected.
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "format=vantrel");
    addLayout("Four", 4, strip);
    // The instrument is known and the chart is not, so measuring again has to pass through the
    // settings dialog first.
    TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", profileMeasurementModel(p), 4, session);
    widget.page()->view()->selectSample(2, false, true);
    // Replaces the test for a connected instrument, so the measuring dialog opens on a machine
    // without one. The replacement is static and holds for every later dialog until it is taken
    // back.
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    QString instruction, title;
    // The steps are met in this order: first the settings dialog, then the measuring dialog. Each
    // is matched by its class, since the page creates both itself.
    ModalScript script({{isModal<ProfileLayoutAssignDialog>(),
                         [&](QWidget* w) {
                             auto* dialog = static_cast<ProfileLayoutAssignDialog*>(w);
                             dialog->layoutComboBox()->setCurrentIndex(items(dialog->layoutComboBox()).indexOf("Four"));
                             dialog->saveCheckBox()->setChecked(true);
                             dialog->okButton()->click();
                         }},
                        {isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                             auto* dialog = static_cast<MeasureSampleDialog*>(w);
                             title = dialog->windowTitle();
                             instruction = dialog->instructionLabel()->text();
                             dialog->reject();
                         }}});
    // Returns only after both dialogs have closed, so everything the script captured can be
    // checked right after it.
    widget.page()->remeasureSelectedPatch();
    // Taken back before the first check, as a failing ASSERT would leave the test early and the
    // replacement would stay for the tests that follow.
    MeasureSampleDialog::setSpectroReadyCheck({});
    // Shows that both dialogs appeared; otherwise the texts compared below would simply be empty.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(title, translateToQString("MEASURE PATCH AGAIN"));
    // The measurements form one chart page: the chart is named alone.
    EXPECT_TRUE(instruction.contains(translateToQString("CHART '%1' (LOWERCASE)").arg("Mixed Press")))
        << instruction.toStdString();
    EXPECT_FALSE(session->isModified()) << "a cancelled measurement changes nothing";
    // The chosen layout was kept with the stored profile.
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Mixed Press");
    ASSERT_NE(reopened, nullptr);
    // The layout is in the stored profile although the measurement itself was cancelled, so the
    // settings are saved on their own, before measuring.
    EXPECT_STREQ(TCMS_ProcGetChartName(reopened), "Four");
    TCMS_ProcKill(reopened);
}

// A patch of a chart the print world never printed: the simulated
// instrument reads blank paper (L 95 a 0 b -2), not the dialog's reference
// (the patch's stored Lab shifted by L +10.3, a -3.6, b +3.1), and the
// session keeps the reading.
TEST_F(ProfileLayoutAssignTest, MeasuringAPatchAgainSimulatedOnNoPrintReadsPaper)
{
    // Held for the whole test, so that the dialog is laid out with the real English texts when its
    // fit is checked.
    const TextLayout::EnglishTexts english(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources");
    const std::string strip = Measure::Meter::meterName(2);
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "format=vantrel");
    addLayout("Four", 4, strip);
    TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    const auto model = profileMeasurementModel(p);
    CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", model, 4, session);
    widget.page()->view()->selectSample(2, false, true);
    const double* stored = model->sample(2)->measurement(4)->measurement();
    ASSERT_NE(stored, nullptr);
    // The tolerance of 0.5 separates the two possible sources clearly. Patch 2 is stored as 48,
    // 74, -3, so the dialog's reference would be 58.3, 70.4, 0.1, far from blank paper.
    const std::array<double, 3> expected{95.0, 0.0, -2.0};

    const char* savedWorld = std::getenv("ZQ_PRINT_WORLD");
    // Copied before the variable is changed, since setenv may invalidate the pointer that getenv
    // gave. Afterwards savedWorld only serves to tell whether the variable was set at all.
    const std::string restore = savedWorld ? savedWorld : "";
    // A print world in which nothing was printed.
    std::filesystem::create_directories(m_dir / "world");
    ::setenv("ZQ_PRINT_WORLD", (m_dir / "world").c_str(), 1);
    // The preferences are shared by the whole program, so the old choice is remembered and put
    // back after the measurement.
    const bool savedDummy = SpectroPreferences::instance()->useDummySpectro();
    SpectroPreferences::instance()->setUseDummySpectro(true);
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    // Stays without a value when the dialog has no reading, which keeps "nothing read" apart from
    // a reading of zeros.
    std::optional<std::array<double, 3>> read;
    // What the dialog did not show whole with the reading, in the user's
    // English.
    QStringList notShownWhole;
    ModalScript script({{isModal<ProfileLayoutAssignDialog>(),
                         [&](QWidget* w) {
                             auto* dialog = static_cast<ProfileLayoutAssignDialog*>(w);
                             dialog->layoutComboBox()->setCurrentIndex(items(dialog->layoutComboBox()).indexOf("Four"));
                             dialog->okButton()->click();
                         }},
                        {isModal<MeasureSampleDialog>(),
                         [&](QWidget* w) {
                             auto* dialog = static_cast<MeasureSampleDialog*>(w);
                             // The simulated reading takes the place of the instrument. Events are
                             // processed afterwards so that the dialog has updated its texts and
                             // layout before it is inspected.
                             dialog->simulateButton()->click();
                             QCoreApplication::processEvents();
                             notShownWhole = ShownWhole::faultsOf(dialog);
                             const Measure::LabValue lab = dialog->measurement().lab();
                             if (!lab.isEmpty())
                                 read = std::array<double, 3>{lab.l(), lab.a(), lab.b()};
                             // OK is available only with a usable reading. The other branch closes
                             // the dialog all the same, because the call under test returns only
                             // when it is gone.
                             if (dialog->okButton()->isEnabled())
                                 dialog->okButton()->click();
                             else
                                 dialog->reject();
                         }}},
                       1000);
    widget.page()->remeasureSelectedPatch();
    // Everything global is restored before the first ASSERT, which could otherwise end the test
    // with the simulated instrument still switched on.
    MeasureSampleDialog::setSpectroReadyCheck({});
    SpectroPreferences::instance()->setUseDummySpectro(savedDummy);
    // A variable that was not set before is removed again, as one with an empty value would still
    // count as set.
    if (savedWorld)
        ::setenv("ZQ_PRINT_WORLD", restore.c_str(), 1);
    else
        ::unsetenv("ZQ_PRINT_WORLD");
    ASSERT_TRUE(read);
    EXPECT_TRUE(notShownWhole.isEmpty()) << notShownWhole.join("; ").toStdString();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR((*read)[i], expected[i], 0.5) << i;
    EXPECT_TRUE(session->isModified());
    // Fetched again after the measurement. Measuring again replaces the type-4 reading itself,
    // whereas a repair adds a type-1 value beside it.
    const double* now = model->sample(2)->measurement(4)->measurement();
    ASSERT_NE(now, nullptr);
    EXPECT_NEAR(now[0], (*read)[0], 1e-6);
}

TEST_F(ProfileLayoutAssignTest, CancellingTheSettingsEndsTheRemeasureWithoutMeasuring)
{
    // The profile names neither instrument nor chart, so the settings have to be asked for before
    // anything can be measured.
    const ProfileModelPtr p = withSidecarLine("Mixed Press", "format=vantrel");
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", profileMeasurementModel(p), 4, session);
    widget.page()->view()->selectSample(1, false, true);
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    bool measuring = false, asked = false;
    // The second step is there to notice a measuring dialog that should not come, and to close it
    // if it does. The script is therefore not expected to finish.
    ModalScript script({{isModal<ProfileLayoutAssignDialog>(),
                         [&](QWidget* w) {
                             asked = true;
                             static_cast<QDialog*>(w)->reject();
                         }},
                        {isModal<MeasureSampleDialog>(),
                         [&](QWidget* w) {
                             measuring = true;
                             static_cast<QDialog*>(w)->reject();
                         }}},
                       1000);
    widget.page()->remeasureSelectedPatch();
    MeasureSampleDialog::setSpectroReadyCheck({});
    // Without this check, the test would also pass if the remeasure had stopped before asking
    // anything.
    EXPECT_TRUE(asked);
    EXPECT_FALSE(measuring);
    EXPECT_FALSE(session->isModified());
}

TEST_F(ProfileMeasurementsTest, SelectorTellsChangesAndShowsTheInformationDialog)
{
    ProfileSelectorWidget selector(nullptr, {});
    std::vector<std::string> changed, chosen;
    // A null profile is recorded as "-", so a change to no profile would show up in the list too.
    selector.profileChanged.connect([&](const ProfileModelPtr& p) { changed.push_back(p ? p->name() : "-"); });
    selector.profileSelected.connect([&](const ProfileModelPtr& p) { chosen.push_back(p ? p->name() : "-"); });
    selector.setProfile(profile("sRGB"));
    selector.setProfile(profile("sRGB"));
    // Setting the profile already shown sends no second signal, so two calls give one entry.
    EXPECT_EQ(changed, (std::vector<std::string>{"sRGB"}));
    // profileSelected does not follow setProfile, so listeners can tell a profile set by code from
    // other choices.
    EXPECT_TRUE(chosen.empty());
    QString shownTitle;
    ModalScript script({{[](QWidget* w) { return dynamic_cast<ProfileInfoDialog*>(w) != nullptr; },
                         [&](QWidget* w) {
                             shownTitle = w->windowTitle();
                             dynamic_cast<ProfileInfoDialog*>(w)->okButton()->click();
                         }}});
    // Opens the information dialog modally and comes back once the script has pressed OK.
    selector.notifyInfoRequested();
    EXPECT_EQ(shownTitle, "sRGB");
}

namespace {

// The profile's measurements read with the measuring library started, as
// the program has them: in the profile's order, without a chart layout.
class ProfileChartLayoutTest : public ProfileLayoutAssignTest
{
protected:
    void SetUp() override
    {
        ProfileLayoutAssignTest::SetUp();
        const TCMSLibraryPtr library = colorLibrary();
        ASSERT_TRUE(library);
        // The measurement interface takes a std::shared_ptr.
        std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
        // The pointer handed over does not delete the library. Its deleter holds a copy of the
        // library's own pointer and lets go of it when the last std::shared_ptr disappears, so the
        // library lives at least as long as the measuring code keeps it.
        ASSERT_TRUE(Measure::initialize(shared));
        // Only the library's own profiles are corrected; set before the
        // layouts below open the profile.
        ASSERT_NE(withSidecarLine("Mixed Press", "format=vantrel"), nullptr);
        strip = Measure::Meter::meterName(2);
        addLayout("Four", 4, strip);
        addLayout("Six", 6, strip);
        // Four patches at two per page make a chart of two pages. The tests need it to tell page
        // numbers and counts apart from those of the one-page "Four".
        std::string paged = "CGATS.17\nPATCHES_PER_PAGE\t2\nNUMBER_OF_COLS\t1\nNUMBER_OF_FIELDS\t3\n"
                            "BEGIN_DATA_FORMAT\nSAMPLE_ID\tD_1\tD_2\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t4\nBEGIN_DATA\n"
                            "1\t0\t0\n2\t100\t0\n3\t0\t100\n4\t100\t100\nEND_DATA\n";
        ASSERT_EQ(TCMS_LayoutAddFromCgats("Paged Four", TCgats::FromText(paged), strip, {}, false), 0);
    }
    void TearDown() override
    {
        // Stops the measuring library before the base fixtures clean up, the reverse of the order
        // in SetUp.
        Measure::finalize();
        ProfileLayoutAssignTest::TearDown();
    }
    std::string strip;
};

} // namespace

TEST_F(ProfileChartLayoutTest, MeasurementsTakeAChartLayoutThatFitsTheirPatches)
{
    struct Case
    {
        int layoutType;
        const char* layout;
        int result;
        int chartPages; // 0: no chart layout afterwards
    };
    // Result 0 means that the layout was taken. "Six" gives 2 because its patch count does not fit
    // the four measured. An unknown name gives 1, and so does a layout type other than 2, even
    // with a layout that would fit.
    const Case cases[] = {
        {2, "Four", 0, 1}, {2, "Paged Four", 0, 2}, {2, "Six", 2, 0},  {2, "No Such Chart", 1, 0},
        {2, "", 1, 0},     {1, "Four", 1, 0},       {3, "Four", 1, 0},
    };
    for (const auto& c : cases) {
        // Read anew for each case, because a model keeps the first chart layout it takes and would
        // answer 0 from then on.
        const auto model = profileMeasurementModel(profile("Mixed Press"));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->nrSamples(), 4);
        EXPECT_TRUE(model->hasLayoutType(1));
        EXPECT_FALSE(model->hasLayoutType(2));
        EXPECT_EQ(model->addLayout(c.layoutType, c.layout), c.result) << c.layout << " " << c.layoutType;
        EXPECT_EQ(model->hasLayoutType(2), c.chartPages > 0) << c.layout << " " << c.layoutType;
        if (c.chartPages > 0) {
            EXPECT_EQ(model->nrPages(2), c.chartPages) << c.layout;
            // Known now: asking again changes nothing.
            EXPECT_EQ(model->addLayout(2, "Six"), 0);
            // "Six" was refused with 2 by a fresh model, yet here the answer is 0 and the page
            // count stays: a model with a layout does not look at the new name.
            EXPECT_EQ(model->nrPages(2), c.chartPages) << c.layout;
        }
    }
    // A chart read from its file knows its layout from the start.
    EXPECT_TRUE(Measure::Model::newFromLayout("Paged Four", std::string())->hasLayoutType(2));
    // An unknown name still gives a model that can be asked, only without a chart layout.
    EXPECT_FALSE(Measure::Model::newFromLayout("No Such Chart", std::string())->hasLayoutType(2));
}

TEST_F(ProfileChartLayoutTest, LayoutViewAsksForTheChartOnceAndKeepsItWithTheProfile)
{
    const ProfileModelPtr p = profile("Mixed Press");
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", profileMeasurementModel(p), 4, session);
    QComboBox* views = widget.page()->viewComboBox();
    Measure::View* view = widget.page()->view();
    ModalScript script({{isModal<ProfileLayoutAssignDialog>(), [&](QWidget* w) {
                             auto* dialog = static_cast<ProfileLayoutAssignDialog*>(w);
                             dialog->layoutComboBox()->setCurrentIndex(
                                 items(dialog->layoutComboBox()).indexOf("Paged Four"));
                             dialog->saveCheckBox()->setChecked(true);
                             dialog->okButton()->click();
                         }}});
    // Acts as the user's choice in the box. The dialog runs inside this call, which returns when
    // the layout has been given to the model and shown.
    views->setCurrentIndex(1);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(views->currentIndex(), 1);
    EXPECT_EQ(view->layoutType(), 2);
    EXPECT_EQ(view->scalingMode(), 1);
    EXPECT_TRUE(widget.model()->hasLayoutType(2));
    EXPECT_FALSE(widget.page()->pageSpinBox()->isHidden());
    // Four patches at two per page: the page box takes its limit from the chosen chart.
    EXPECT_EQ(widget.page()->pageSpinBox()->maximum(), 2);
    EXPECT_TRUE(widget.page()->pageSpinBox()->isEnabled());
    // The chosen chart was kept with the stored profile.
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Mixed Press");
    ASSERT_NE(reopened, nullptr);
    EXPECT_STREQ(TCMS_ProcGetChartName(reopened), "Paged Four");
    TCMS_ProcKill(reopened);
    // Later switches find the layout in the model and ask nothing.
    views->setCurrentIndex(0);
    EXPECT_EQ(view->layoutType(), 1);
    views->setCurrentIndex(1);
    // The script had one step and it is used up, so a second question would find nobody to answer
    // it.
    EXPECT_EQ(view->layoutType(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProfileChartLayoutTest, WithoutAChartLayoutTheProfileOrderStays)
{
    // One reason why no chart layout can be shown, with what the user gets to see: the dialog, a
    // warning, or neither.
    struct Case
    {
        const char* name;
        bool withProfile;
        const char* chartInProfile; // named with the instrument: no dialog
        bool dialogShown;
        const char* warning;
    };
    const Case cases[] = {
        {"no profile", false, nullptr, false, nullptr},
        {"dialog cancelled", true, nullptr, true, nullptr},
        {"chart gone", true, "Gone Chart", false, "THE PROFILE COULD NOT BE DISPLAYED IN THE SELECTED LAYOUT."},
    };
    for (const auto& c : cases) {
        const ProfileModelPtr p = profile("Mixed Press");
        if (c.chartInProfile) {
            TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
            TCMS_ProcSetChartName(p->handle(), c.chartInProfile);
        }
        // The page reaches the profile through the session, so without one it has nothing to ask
        // the settings for and stays silent.
        auto session = c.withProfile ? boost::make_shared<ProfileMeasurementEditSession>(p) : nullptr;
        const auto model = profileMeasurementModel(p);
        CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", model, 4, session);
        QComboBox* views = widget.page()->viewComboBox();
        bool dialogShown = false;
        QString warning;
        // Catches every modal window and sorts it inside the step, since the cases differ in which
        // one comes: a message box is a warning, and anything else is checked for being the
        // settings dialog.
        ModalScript script({{[](QWidget* w) { return w && w->isModal(); },
                             [&](QWidget* w) {
                                 if (auto* box = qobject_cast<QMessageBox*>(w)) {
                                     warning = box->text();
                                     box->accept();
                                 } else {
                                     dialogShown = dynamic_cast<ProfileLayoutAssignDialog*>(w) != nullptr;
                                     static_cast<QDialog*>(w)->reject();
                                 }
                             }}},
                           1000);
        views->setCurrentIndex(1);
        EXPECT_EQ(dialogShown, c.dialogShown) << c.name;
        EXPECT_EQ(warning, c.warning ? translateToQString(c.warning) : QString()) << c.name;
        // The box had already moved to the chart entry when the layout failed, so the page has to
        // set it back; otherwise box and view would disagree.
        EXPECT_EQ(views->currentIndex(), 0) << c.name;
        EXPECT_EQ(widget.page()->view()->layoutType(), 1) << c.name;
        EXPECT_TRUE(widget.page()->pageSpinBox()->isHidden()) << c.name;
        // Fitted as shown first: only a profile tells its ink count.
        EXPECT_EQ(widget.page()->view()->scalingMode(), c.withProfile ? 1 : 0) << c.name;
        // A cancelled dialog or a missing chart must leave nothing behind in the model, so a later
        // switch can ask again.
        EXPECT_FALSE(model->hasLayoutType(2)) << c.name;
    }
}

TEST_F(ProfileChartLayoutTest, RemeasuringGivesTheChosenChartToTheMeasurements)
{
    const ProfileModelPtr p = profile("Mixed Press");
    TCMS_ProcSetSpectrophotometerName(p->handle(), strip.c_str());
    auto session = boost::make_shared<ProfileMeasurementEditSession>(p);
    CheckMeasurementsWidget widget(nullptr, p->inkSetNumber(), "Mixed Press", profileMeasurementModel(p), 4, session);
    // SetUp wrote the format line, so corrections are on offer; without that the remeasure below
    // would prove nothing.
    ASSERT_TRUE(widget.page()->measureAgainButton()->isEnabled());
    ASSERT_FALSE(widget.model()->hasLayoutType(2));
    widget.page()->view()->selectSample(2, false, true);
    MeasureSampleDialog::setSpectroReadyCheck([](QWidget*, int, bool) { return true; });
    QString instruction;
    ModalScript script({{isModal<ProfileLayoutAssignDialog>(),
                         [&](QWidget* w) {
                             auto* dialog = static_cast<ProfileLayoutAssignDialog*>(w);
                             dialog->layoutComboBox()->setCurrentIndex(
                                 items(dialog->layoutComboBox()).indexOf("Paged Four"));
                             // The box for saving the settings is left alone, which is the
                             // difference from the test that keeps the layout in the profile.
                             dialog->okButton()->click();
                         }},
                        {isModal<MeasureSampleDialog>(), [&](QWidget* w) {
                             auto* dialog = static_cast<MeasureSampleDialog*>(w);
                             instruction = dialog->instructionLabel()->text();
                             dialog->reject();
                         }}});
    widget.page()->remeasureSelectedPatch();
    MeasureSampleDialog::setSpectroReadyCheck({});
    EXPECT_TRUE(script.done());
    // The model takes the chosen chart whether or not it is saved, and even though the measurement
    // was then rejected.
    EXPECT_TRUE(widget.model()->hasLayoutType(2));
    // The third patch lies on the second of the chart's two pages.
    EXPECT_TRUE(instruction.contains(translateToQString("PAGE %1 OF CHART '%2' (LOWERCASE)").arg(2).arg("Mixed Press")))
        << instruction.toStdString();
    // Not asked to keep them: the profile names no chart.
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Mixed Press");
    ASSERT_NE(reopened, nullptr);
    const char* kept = TCMS_ProcGetChartName(reopened);
    // A profile without a chart may give null or an empty name, and both are accepted. The message
    // is only built on failure, when the pointer cannot be null.
    EXPECT_TRUE(!kept || !*kept) << kept;
    TCMS_ProcKill(reopened);
}

// The demo world as the demo starts with it: each profile of the maker's own
// format carries the measurements it was made from, so its measurement view
// lists patches, and their Lab values are the profile's own.
TEST(DemoWorldMeasurements, EachProfileOfTheMakersFormatListsThePatchesItWasMadeFrom)
{
    // The process number keeps test runs at the same time apart, and the removal clears what an
    // earlier run with the same number may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("profiles-demo-world-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string cms = (dir / "cms").string();
    std::string error;
    ASSERT_TRUE(huecore::buildDemoWorld(cms, (dir / "dgc").string(), &error)) << error;
    struct Case
    {
        const char* profile;
        std::size_t inks;
        int patches; // every ink in five tints, the solid overprints of two inks, the paper
    };
    // The patch counts follow from the inks. Six inks give 6 x 5 = 30 tints, 15 pairs and the
    // paper, 46 in all; four inks give 20 + 6 + 1 = 27.
    const Case cases[] = {
        {"Proof Paper", 6, 46}, {"Octavane Press", 4, 27}, {"SP24 Semimatte", 4, 27}, {"Gloss Proof Paper", 4, 27}};
    // The cases are every profile of the maker's format in the world.
    std::set<std::string> ownFormat, listed;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "cms" / "profiles")) {
        std::ifstream sidecar(entry.path());
        // The extension is tested in the loop condition, so files other than sidecars are opened
        // but never read.
        for (std::string line; entry.path().extension() == ".ini" && std::getline(sidecar, line);)
            if (line == "format=vantrel")
                ownFormat.insert(entry.path().stem().string());
    }
    // File names carry the encoded form of a profile's name, so the names of the cases are encoded
    // before the two sets are compared.
    for (const auto& c : cases)
        listed.insert(huecore::encodeName(c.profile));
    // Works in both directions: a new demo profile in this format fails here until it gets a case,
    // and so does a case whose profile is gone.
    EXPECT_EQ(ownFormat, listed);

    TCMSLibraryPtr library = TCMS_Init(cms.c_str(), (dir / "dgc").c_str(), nullptr, false, false);
    ASSERT_TRUE(library);
    std::shared_ptr<TCMSLibrary> shared(library.get(), [keep = library](TCMSLibrary*) mutable { keep.reset(); });
    ASSERT_TRUE(Measure::initialize(shared));
    for (const auto& c : cases) {
        // Finds the profile by its name alone, in the library given to Measure::initialize above,
        // so that call has to come first.
        const auto model = Measure::Model::newFromProfile(c.profile);
        ASSERT_TRUE(model) << c.profile;
        ASSERT_EQ(model->nrSamples(), c.patches) << c.profile;
        EXPECT_EQ(model->nrPages(1), 1) << c.profile;
        TProc* proc = TCMS_ProcDBNew(library, c.profile);
        ASSERT_NE(proc, nullptr) << c.profile;
        for (int i = 0; i < model->nrSamples(); ++i) {
            Measure::Sample* sample = model->sample(unsigned(i));
            // Each patch must have a value for every ink of the profile, as the conversion below
            // reads one per ink from the array.
            ASSERT_EQ(sample->device().size(), c.inks) << c.profile << " patch " << i;
            const Measure::Measurement* measured = sample->measurement(1);
            ASSERT_FALSE(measured->empty()) << c.profile << " patch " << i;
            // The conversion expects the colour in the library's own encoding, not in the
            // percentages that device() gives.
            const std::vector<double> device = sample->deviceCoordinatesCMSEncoded();
            double lab[3];
            ASSERT_EQ(TCMS_ProcToLAB(proc, device.data(), 1, lab, nullptr), 0) << c.profile;
            // The record has to agree with the profile's own conversion. The tolerance of 0.006
            // lies just above 0.005, the largest error that rounding to two decimals can cause.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(measured->measurement()[k], lab[k], 0.006)
                    << c.profile << " patch " << i << " channel " << k;
        }
        // The first patch is a tint of the first ink, the last the paper.
        EXPECT_DOUBLE_EQ(model->sample(0)->device()[0], 10.0) << c.profile;
        // The paper is the last sample, number 45 or 26 counted from 0, and the lightest; a value
        // above 80 rules out a patch with solid ink there.
        EXPECT_GT(model->sample(unsigned(c.patches - 1))->measurement(1)->measurement()[0], 80.0) << c.profile;
        TCMS_ProcKill(proc);
        // The profile editor the repair tools go through opens them too.
        const TProcEditor editor(c.profile, library);
        // The editor reports failure through this result and not by an exception, so it has to be
        // asked.
        EXPECT_EQ(editor.GetOpenResult(), 0) << c.profile;
    }
    // The measuring library is stopped before the folder with its profiles is deleted.
    Measure::finalize();
    library.reset();
    std::filesystem::remove_all(dir);
}
