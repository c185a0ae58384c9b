/*
 * Checks the widget in which the user chooses the desired curves for synchronizing a profile, and
 * the dialog around it. The tests write small curve set files into the fixture's curve folder
 * first, then build the widget with an ink set, a workflow number and a set name, and compare the
 * checked button, the selected set, the hint text and the resulting workflow. Workflow 0 stands
 * for the G7 choice, 1 and 2 for a curve set and 3 for no synchronization. The dialog tests add
 * the editable and read-only forms and the link between a usable choice and the OK button. A last
 * test looks texts up in a catalogue of its own.
 */
#include "Octavane/Views/OvSelectCurvesWidget.h"

#include "Models/InkModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "Imported/KestrixShared/Kestrix.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using OctavaneViewsTest::kCmykogv;

// Expected texts go through the same lookup as the program's, so these tests compare keys and not
// a wording. Literal translations are checked in the catalogue test alone.
QString tr(const char* key) { return translateToQString(key); }

class SelectCurvesTest : public OctavaneViewsTest::ViewsTest
{
protected:
    // A set with a desired-curve setup for the process inks; flag 1 makes
    // it a set of the first workflow.
    void writeSet(const std::string& name, bool withSetup, bool flag)
    {
        // Does nothing when the folder already exists, so a test can write several sets in a row.
        std::filesystem::create_directories(curveFolder());
        std::ofstream out(curveFolder() / (name + ".tdmset"));
        out << "[set]\nauthor = test\n[ink process|cyan]\ncurve = E 50 0 1\n";
        // Without this part the file still loads as a set but has no desired curves, which is what
        // makes "Bare" unusable in the tests below.
        if (withSetup)
            out << "[setup]\nname = aim\nflag = " << (flag ? 1 : 0)
                << "\n[group CMYK]\ninks = process|cyan;process|magenta;process|yellow;process|black\n"
                   "metric = 1\ncurvetype = 1\ncurvename = aim\npoints = 0:0 1:1\n";
    }
    void writeBrokenSet(const std::string& name)
    {
        std::filesystem::create_directories(curveFolder());
        // The second line has no equals sign, and the tests rely on the set failing to load
        // because of it.
        std::ofstream(curveFolder() / (name + ".tdmset")) << "[set]\nthis line has no value\n";
    }
    static QString shownText(const OvSelectCurvesWidget& widget) { return widget.warningWidget()->label()->text(); }
    // Searches all descendants by object name and gives null when there is none.
    static QLabel* label(QWidget* parent, const char* name) { return parent->findChild<QLabel*>(name); }
};

TEST_F(SelectCurvesTest, ShowsTheChoiceTexts)
{
    writeSet("Aim", true, true);
    OvSelectCurvesWidget widget(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 0, "", true);
    const struct
    {
        const char* object;
        const char* key;
    } rows[] = {
        {"CURVES HEADING", "USE THESE DESIRED CURVES TO SYNCHRONIZE YOUR PROFILE TO:"},
        {"NO SYNCHRONIZATION LABEL", "DON'T SYNCHRONIZE THE PROFILE"},
        {"STANDARD G7 LABEL", "SYNCHRONIZE USING STANDARD G7 SETTINGS"},
        {"CURVE SET LABEL", "USE DESIRED CURVES FROM SETUP IN TONALIS CURVE SET:"},
    };
    for (const auto& row : rows) {
        QLabel* shown = label(&widget, row.object);
        // Ends the test before a missing label would be dereferenced in the next check.
        ASSERT_NE(shown, nullptr) << row.object;
        EXPECT_EQ(shown->text(), tr(row.key)) << row.object;
    }
}

TEST_F(SelectCurvesTest, InitialChoiceFollowsTheGivenWorkflow)
{
    writeSet("Aim", true, true);
    writeSet("Other", true, false);
    const struct
    {
        // The number passed to the widget. -1 leaves the choice to the preference, while an
        // unknown number such as 7 means no synchronization even with a preference of 0.
        int workflow;
        int preference;
        std::string name;
        // Points to the getter of the button that must be checked, so one loop can test all three
        // buttons.
        QRadioButton* (OvSelectCurvesWidget::*checked)() const;
        QString selected;
        // For a curve set the result follows the flag in the selected file, not the number passed
        // in: workflow 1 with "Other", written with flag 0, gives 2, and workflow 2 with "Aim",
        // written with flag 1, gives 1.
        int result;
    } rows[] = {
        {0, 3, "", &OvSelectCurvesWidget::g7Button, "Aim", 0},
        {3, 0, "", &OvSelectCurvesWidget::noSynchronisationButton, "Aim", 3},
        {-1, 0, "", &OvSelectCurvesWidget::g7Button, "Aim", 0},
        {-1, 3, "", &OvSelectCurvesWidget::noSynchronisationButton, "Aim", 3},
        {1, 3, "Other", &OvSelectCurvesWidget::curveSetButton, "Other", 2},
        {2, 3, "Aim", &OvSelectCurvesWidget::curveSetButton, "Aim", 1},
        // Names compare case-sensitively; a missing one leaves the first set.
        {2, 3, "other", &OvSelectCurvesWidget::curveSetButton, "Aim", 1},
        {1, 3, "Gone", &OvSelectCurvesWidget::curveSetButton, "Aim", 1},
        {7, 0, "", &OvSelectCurvesWidget::noSynchronisationButton, "Aim", 3},
    };
    for (const auto& row : rows) {
        // Set before the widget is built, because the initial choice is made during construction.
        // In the rows with a workflow of 0 or 3 the preference is the opposite one, so a widget
        // that wrongly used it would be caught.
        GeneralPreferences::instance()->setOctavaneWorkflow(row.preference);
        OvSelectCurvesWidget widget(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), row.workflow, row.name, true);
        const std::string where = std::to_string(row.workflow) + "/" + row.name;
        EXPECT_TRUE((widget.*row.checked)()->isChecked()) << where;
        EXPECT_EQ(widget.curveSetBox()->currentText(), row.selected) << where;
        EXPECT_EQ(widget.workflow(), row.result) << where;
        EXPECT_EQ(widget.desiredCurveWorkflow(), row.result) << where;
        // The list of sets can be used only while its own button is checked.
        EXPECT_EQ(widget.curveSetBox()->isEnabled(), widget.curveSetButton()->isChecked()) << where;
        EXPECT_TRUE(widget.isValid) << where;
    }
}

TEST_F(SelectCurvesTest, WithoutCurveSetsTheCurveSetOptionIsOff)
{
    // Both curve set workflows are asked for with no set file written, so the widget has to fall
    // back to no synchronization, workflow 3.
    for (int workflow : {1, 2}) {
        OvSelectCurvesWidget widget(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), workflow, "Press", true);
        EXPECT_EQ(widget.curveSetBox()->count(), 1);
        // The list is not left empty: its single entry is a notice, not a set that could be
        // chosen.
        EXPECT_EQ(widget.curveSetBox()->itemText(0), tr("<NO CURVES AVAILABLE>"));
        EXPECT_FALSE(widget.curveSetButton()->isEnabled());
        EXPECT_FALSE(label(&widget, "CURVE SET LABEL")->isEnabled());
        EXPECT_FALSE(widget.curveSetBox()->isEnabled());
        EXPECT_TRUE(widget.noSynchronisationButton()->isChecked());
        EXPECT_EQ(widget.workflow(), 3);
    }
}

TEST_F(SelectCurvesTest, EvaluationShowsHintsAndUsability)
{
    writeSet("Aim", true, true);
    writeSet("Bare", false, false);
    writeBrokenSet("Broken");
    const auto cmyk = inkModelsOfInkSet(0);
    const auto cmykogv = inkModelsOfInkSet(kCmykogv);
    // The expected hint is taken from the set itself, so the test checks that the widget passes it
    // on unchanged.
    const std::string mismatch = makeTandemaWrapper("Aim")->inkMismatchText(cmykogv);
    // An empty text here would make the row with other inks look the same as the row with matching
    // ones.
    ASSERT_FALSE(mismatch.empty());
    const struct
    {
        const char* name;
        int inkSet;
        int workflow;
        std::string set;
        QString text;
        // A warning and usability are separate: no synchronization and a set with other inks both
        // warn but can be used, whereas a set without desired curves or one that does not load
        // warns and cannot.
        bool warning;
        bool usable;
        // -1 is the result for a set that does not load. A set that loads but lacks desired curves
        // still reports 2.
        int result;
    } rows[] = {
        {"no synchronization", kCmykogv, 3, "",
         tr("WITH THIS SETTING IT WILL NOT BE POSSIBLE TO SYNCHRONIZE YOUR PROFILE."), true, true, 3},
        {"G7, extended set", kCmykogv, 0, "", tr("THE EXTENDED GAMUT INKS WILL BE SYNCHRONIZED USING LINEAR DELTA E."),
         false, true, 0},
        {"G7, CMYK", 0, 0, "", QString(), false, true, 0},
        {"set matching the inks", 0, 1, "Aim", QString(), false, true, 1},
        {"set with other inks", kCmykogv, 1, "Aim", QString::fromStdString(mismatch), true, true, 1},
        {"set without desired curves", kCmykogv, 2, "Bare",
         tr("THE SELECTED CURVE SET DOES NOT CONTAIN DESIRED CURVES. PLEASE CHOOSE ANOTHER CURVE SET."), true, false,
         2},
        {"set that does not load", kCmykogv, 2, "Broken",
         tr("THIS CURVESET COULD NOT BE LOADED, PLEASE SELECT A VALID CURVESET"), true, false, -1},
    };
    for (const auto& row : rows) {
        OvSelectCurvesWidget widget(nullptr, row.inkSet, row.inkSet == 0 ? cmyk : cmykogv, row.workflow, row.set, true);
        // With no name given the first set, "Aim", is selected, even when the choice made does not
        // use a set.
        EXPECT_EQ(widget.curveSetName(), row.set.empty() ? "Aim" : row.set) << row.name;
        EXPECT_EQ(shownText(widget), row.text) << row.name;
        EXPECT_EQ(widget.warningWidget()->hasWarning(), row.warning) << row.name;
        EXPECT_EQ(widget.isValid, row.usable) << row.name;
        EXPECT_EQ(widget.workflow(), row.result) << row.name;
    }
}

TEST_F(SelectCurvesTest, ChangesAreEvaluatedAndSignalled)
{
    writeSet("Aim", true, true);
    writeSet("Bare", false, false);
    OvSelectCurvesWidget widget(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 0, "", true);
    int signals = 0;
    QObject::connect(&widget, &OvSelectCurvesWidget::changed, [&signals] { ++signals; });
    EXPECT_FALSE(widget.curveSetBox()->isEnabled());

    widget.curveSetButton()->click();
    // Checking one radio button also unchecks another, so the test does not fix the number of
    // signals for a click. The two later changes must signal exactly once.
    EXPECT_GT(signals, 0);
    EXPECT_TRUE(widget.curveSetBox()->isEnabled());
    EXPECT_EQ(widget.workflow(), 1);

    // Reset so that only the change of set is counted.
    signals = 0;
    widget.curveSetBox()->setCurrentIndex(widget.curveSetBox()->findText("Bare"));
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(widget.isValid);

    // The G7 hint follows the ink set handed in later.
    widget.g7Button()->click();
    // Leaving the unusable set "Bare" for G7 makes the choice valid again, although "Bare" stays
    // selected in the list.
    EXPECT_TRUE(widget.isValid);
    EXPECT_FALSE(shownText(widget).isEmpty());
    signals = 0;
    // Ink set 0 is plain CMYK and has no extended gamut inks, so the hint about them has to
    // disappear.
    widget.setInks(0, inkModelsOfInkSet(0));
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(shownText(widget).isEmpty());
}

TEST_F(SelectCurvesTest, ReadOnlyWidgetCannotBeChanged)
{
    writeSet("Aim", true, true);
    OvSelectCurvesWidget widget(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 1, "Aim", false);
    EXPECT_TRUE(widget.curveSetButton()->isChecked());
    // The list type is spelled out because the getters return different pointer types, from which
    // the compiler could not deduce a common one. The current choice stays visible in the widget
    // while all four controls are disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{widget.noSynchronisationButton(), widget.g7Button(),
                                                            widget.curveSetButton(), widget.curveSetBox()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(SelectCurvesTest, DialogFormFollowsTheEditableFlag)
{
    writeSet("Aim", true, true);
    const struct
    {
        bool editable;
        const char* title;
        QStringList buttons;
    } rows[] = {
        {true, "SELECT DESIRED CURVES", {tr("OK"), tr("CANCEL")}},
        {false, "SHOW DESIRED CURVES", {tr("OK")}},
    };
    for (const auto& row : rows) {
        OvSelectCurvesDialog dialog(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 0, "", row.editable);
        EXPECT_EQ(dialog.windowTitle(), tr(row.title));
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
        QStringList shown;
        for (QAbstractButton* button : dialog.buttonBox()->buttons())
            shown << button->text();
        // The order of buttons in a QDialogButtonBox depends on the platform, so both lists are
        // sorted and only their contents are compared.
        shown.sort();
        QStringList expected = row.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected) << row.title;
        EXPECT_EQ(dialog.curvesWidget()->isEditable(), row.editable);
        dialog.findChild<QPushButton*>("OK")->click();
        // In the read-only form OK just closes the dialog and gives Rejected, so a caller that
        // tests the result does not take it for a new choice.
        EXPECT_EQ(dialog.result(), row.editable ? QDialog::Accepted : QDialog::Rejected) << row.title;
    }
}

TEST_F(SelectCurvesTest, DialogOkFollowsTheUsabilityOfTheChoice)
{
    writeSet("Aim", true, true);
    writeSet("Bare", false, false);
    // "Bare" has no desired curves, so the dialog must open with OK disabled, before any change
    // has been signalled.
    OvSelectCurvesDialog dialog(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 1, "Bare", true);
    QPushButton* ok = dialog.findChild<QPushButton*>("OK");
    EXPECT_FALSE(ok->isEnabled());
    OvSelectCurvesWidget* widget = dialog.curvesWidget();
    widget->curveSetBox()->setCurrentIndex(widget->curveSetBox()->findText("Aim"));
    EXPECT_TRUE(ok->isEnabled());
    // This choice shows a warning but is usable, so OK has to stay enabled.
    widget->noSynchronisationButton()->click();
    EXPECT_TRUE(ok->isEnabled());
}

// A catalogue of its own, so that the texts are looked up in the program's
// domain rather than taken from Qt's translator.
class CatalogueFolder : public Kestrix::Packages::Package
{
public:
    // The path is passed on as UTF-16, so folder names outside ASCII survive the conversion.
    explicit CatalogueFolder(const std::filesystem::path& folder) : m_folder(folder.u16string()) {}
    Kestrix::FileSpec GetFolder() const override { return m_folder; }

private:
    Kestrix::FileSpec m_folder;
};

TEST_F(SelectCurvesTest, TextsComeFromTheProgramsCatalogue)
{
    // The package list is shared by the whole process. Starting from an empty one means that the
    // texts can come only from the folder added here, and that clearing the list at the end
    // removes nothing else.
    ASSERT_EQ(Kestrix::Packages::GetInstance().Count(), 0u);
    const auto folder = m_dir / "catalogue";
    std::filesystem::create_directories(folder / "Localization" / "en");
    // Each line holds a key, a tab and its text. The temporary stream closes with this statement,
    // so the catalogue is complete before its package is added.
    std::ofstream(folder / "Localization" / "en" / "Chromaplan.strings")
        << "SELECT DESIRED CURVES\tPick the curves\nDON'T SYNCHRONIZE THE PROFILE\tLeave it\n"
           "WITH THIS SETTING IT WILL NOT BE POSSIBLE TO SYNCHRONIZE YOUR PROFILE.\tNo sync then\n";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    Kestrix::Packages::GetInstance().PushPackage(new CatalogueFolder(folder));
    {
        // The block ends the dialog's life before the package list is cleared, so no widget is
        // left that could still look up a text.
        OvSelectCurvesDialog dialog(nullptr, kCmykogv, inkModelsOfInkSet(kCmykogv), 3, "", true);
        EXPECT_EQ(dialog.windowTitle(), "Pick the curves");
        EXPECT_EQ(label(&dialog, "NO SYNCHRONIZATION LABEL")->text(), "Leave it");
        EXPECT_EQ(shownText(*dialog.curvesWidget()), "No sync then");
    }
    Kestrix::Packages::GetInstance().Clear();
}

} // namespace
