// The general pane: its nine sub-panes in list order, switching by the side
// list, and what each sub-pane shows and stores.
#include "Controller/GeneralPreferencesPane.h"

#include "MessageBoxAnswerer.h"
#include "PaneTestSupport.h"
#include "ProofingTestSupport.h"

#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "Models/InkBookModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/DensityFormulaComboBox.h"
#include "Widgets/SourceListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>

#include <boost/signals2/connection.hpp>

#include <functional>

namespace {

using namespace ProofingTest;

QString tr(const char* key) { return translateToQString(key); }

// The preferences are process-wide objects, so a test sets them directly, calls open() to build
// the pane from them, works the widgets and closes the dialog. Copies taken in SetUp are put back
// in TearDown, which keeps one test's settings out of the next.
class GeneralPaneTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_saved = *GeneralPreferences::instance();
        m_savedColour = *ColorSettingsPreferences::instance();
    }
    void TearDown() override
    {
        // The dialog goes before the preferences are put back, so no open pane is left while the
        // values change under it.
        dialog.reset();
        *GeneralPreferences::instance() = m_saved;
        // Accepting a dialog writes to the settings as well as to the object in memory, so the
        // restored general preferences have to be saved too.
        GeneralPreferences::save();
        *ColorSettingsPreferences::instance() = m_savedColour;
        LoggedTest::TearDown();
    }
    // Each call puts a new dialog in place and repoints pane, so widgets found through an earlier
    // pane must be looked up again.
    void open() { pane = openPaneInNewDialog<GeneralPreferencesPane>(dialog); }
    template <class T>
    T* child(const char* name)
    {
        // Searches the pane opened last, so open() has to run first: until then pane is null.
        return namedChild<T>(pane, name);
    }

    // Collects the texts of the message boxes in the order they appear: front() is the first one,
    // back() the latest. Declared before dialog, it also outlives it.
    MessageBoxAnswerer boxes;
    std::unique_ptr<PreferencesDialog> dialog;
    GeneralPreferencesPane* pane = nullptr;

private:
    GeneralPreferences m_saved;
    ColorSettingsPreferences m_savedColour;
};

TEST_F(GeneralPaneTest, ListsTheNineSubPanesAndSwitchesBySelection)
{
    open();
    // These are text keys in the expected row order, not the shown texts; tr() turns each into the
    // wording the list should hold.
    const char* const titles[] = {"DEFAULT FORMULAS",      "MONITOR",     "TEST CHARTS",
                                  "CHECK AND RECALIBRATE", "REFINE INKS", "REFINE SPOT COLORS",
                                  "PREFERRED INK BOOK",    "LOGGING",     "START UP"};
    const auto& model = pane->sideList()->model();
    ASSERT_EQ(model->rowCount(), 9);
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(model->text(row), tr(titles[row])) << row;
    EXPECT_EQ(pane->stack()->currentIndex(), 0);
    QItemSelectionModel* selection = pane->sideList()->itemView()->selectionModel();
    // Going through the selection model drives the pane by the same signal a click would.
    // ClearAndSelect drops row 0 first, so row 4 is the only one selected.
    selection->select(pane->sideList()->itemView()->model()->index(4, 0),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(pane->stack()->currentIndex(), 4);
    selection->clearSelection();
    // With no row selected the stack stays on page 4 instead of falling back to the first page.
    EXPECT_EQ(pane->stack()->currentIndex(), 4);
}

TEST_F(GeneralPaneTest, MissingMonitorProfileIsReportedWhileLoading)
{
    // Set before open(), because the pane looks for the profile while it loads.
    ColorSettingsPreferences::instance()->setMonitorProfile("gone-monitor");
    open();
    // Fatal on purpose: front() on an empty list would be undefined.
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(boxes.texts().front(),
              tr("COULD NOT FIND MONITOR PROFILE '%1', USING DEFAULT MONITOR PROFILE.").replace("%1", "gone-monitor"));
}

TEST_F(GeneralPaneTest, UnitsToleranceAndSwitchesAreStoredOnAccept)
{
    GeneralPreferences::instance()->setUnits(2); // no such item
    GeneralPreferences::instance()->setRiOutOfGamutDeltaE(150);
    GeneralPreferences::instance()->setStartUpMaximized(false);
    open();
    // Units 2 matches no entry, so the box has no current item and reports -1.
    EXPECT_EQ(child<QComboBox>("UNITS")->currentIndex(), -1);
    // A value above the box's range is shown and kept as its maximum (one
    // decimal rounds the default 99.99 to 100.0).
    auto* outOfGamut = child<QWidget>("REFINE INKS")->findChild<QDoubleSpinBox*>("OUT OF GAMUT");
    const double maximum = outOfGamut->maximum();
    // The stored 150 must lie above the range, or the check of the value against the maximum would
    // prove nothing.
    EXPECT_LT(maximum, 150);
    EXPECT_DOUBLE_EQ(outOfGamut->value(), maximum);
    child<QCheckBox>("ALWAYS MAXIMIZE THE APPLICATION WINDOW ON START UP")->setChecked(true);

    int unitsChanged = 0;
    // The signal is static and outlives this test, while the slot counts into a local variable;
    // the scoped connection cuts the link before the counter goes.
    boost::signals2::scoped_connection c = GeneralPreferences::unitsChanged().connect([&] { ++unitsChanged; });
    dialog->accept();
    QSettings s;
    // Accepting with no current item stores 0, neither the unknown 2 nor the box's -1.
    EXPECT_EQ(s.value("units").toInt(), 0);
    EXPECT_DOUBLE_EQ(s.value("RIOutOfGamutDeltaE").toDouble(), maximum);
    EXPECT_TRUE(s.value("StartUpMaximized").toBool());

    open();
    child<QComboBox>("UNITS")->setCurrentIndex(1);
    dialog->accept();
    // The same QSettings object sees the value written by the second accept, as QSettings objects
    // on the same settings share their data within a process.
    EXPECT_EQ(s.value("units").toInt(), 1);
    // The counter covers both accepts. The first replaced the unknown 2 by 0, the second went from
    // 0 to 1, and together they gave one signal.
    EXPECT_EQ(unitsChanged, 1);
}

TEST_F(GeneralPaneTest, LogWindowChangeIsExplainedOnceAndOnlyWhenChanged)
{
    // Fixes the starting state, so the first accept changes nothing and the tick further down is a
    // real change.
    GeneralPreferences::instance()->setEnableLogWindow(false);
    open();
    // Counted after opening, since loading the pane can raise boxes of its own; only those raised
    // by accept() matter here.
    const qsizetype before = boxes.texts().size();
    dialog->accept();
    EXPECT_EQ(boxes.texts().size(), before);

    open();
    const qsizetype opened = boxes.texts().size();
    child<QCheckBox>("ENABLE LOG WINDOW")->setChecked(true);
    dialog->accept();
    // Exactly one more box, and fatal, so that back() below is sure to be the explanation.
    ASSERT_EQ(boxes.texts().size(), opened + 1);
    EXPECT_EQ(boxes.texts().back(), tr("ENABLING OR DISABLING THE LOG WINDOW WILL TAKE EFFECT THE NEXT TIME THE "
                                       "APPLICATION IS STARTED."));
    EXPECT_TRUE(GeneralPreferences::instance()->enableLogWindow());
}

TEST_F(GeneralPaneTest, UnknownPreferredInkBookShowsTheErrorAndKeepsTheName)
{
    GeneralPreferences::instance()->setPreferredInkBook("no such book");
    open();
    // The error text is only shown in the label; the accept below must not store it in place of
    // the name.
    EXPECT_EQ(child<QLabel>("PREFERRED INK BOOK NAME")->text(),
              tr("THERE WAS AN ERROR LOCATING THE PREFERRED INK BOOK"));
    dialog->accept();
    EXPECT_EQ(QSettings().value("PreferredInkBook").toString(), "no such book");
}

TEST_F(GeneralPaneTest, DensityFormulaIsShownAndStoredWithTheColourSettings)
{
    ColorSettingsPreferences::instance()->setDensityFunction(1);
    open();
    auto* density = child<DensityFormulaComboBox>("DEFAULT DENSITY FORMULA");
    ASSERT_TRUE(density);
    EXPECT_EQ(density->currentFormula(), 1);
    EXPECT_EQ(density->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // The caption is reached through the form layout that holds the box, which also proves that
    // the two share a row.
    auto* form = qobject_cast<QFormLayout*>(density->parentWidget()->layout());
    ASSERT_TRUE(form);
    auto* label = qobject_cast<QLabel*>(form->labelForField(density));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), tr("DEFAULT DENSITY FORMULA:"));

    // Has to succeed, or the accept would store the 1 again and the checks below would fail for
    // the wrong reason.
    ASSERT_TRUE(density->setCurrentFormula(2));
    dialog->accept();
    // Checked twice: in the preferences object here and in the settings below, as the accept must
    // reach both.
    EXPECT_EQ(ColorSettingsPreferences::instance()->densityFunction(), 2);
    EXPECT_EQ(QSettings().value("DensityFunction").toInt(), 2);
}

// The ink-book browser over a real colour-object database.
class PreferredInkBookBrowseTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // Created before the pane opens, so the selector has colour objects to list when the
        // button is clicked.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_saved = *GeneralPreferences::instance();
        // A name that matches no book makes the label start with the error text, so any change
        // made by browsing shows up.
        GeneralPreferences::instance()->setPreferredInkBook("no such book");
        pane = openPaneInNewDialog<GeneralPreferencesPane>(dialog);
    }
    void TearDown() override
    {
        dialog.reset();
        *GeneralPreferences::instance() = m_saved;
        GeneralPreferences::save();
        ColourSettingsTest::TearDown();
    }
    // Clicks the browse button; the script runs on the selector once it is open.
    bool browse(const std::function<void(ColorObjectsSelectorDialog*)>& script)
    {
        bool opened = false;
        // The timer must be set before the click. The click blocks in the selector's own event
        // loop, and it is that loop which fires the timer and runs the script.
        QTimer::singleShot(0, [&] {
            // The cast gives null when another modal widget, or none, is on top; the script is
            // then skipped and browse() returns false.
            auto* selector = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
            if (!selector)
                return;
            opened = true;
            script(selector);
        });
        auto* button = namedChild<QPushButton>(pane, "BROWSE INKBOOKS");
        // A fatal ASSERT cannot be used in a function that returns a value, hence this check and
        // the separate test of the pointer.
        EXPECT_TRUE(button);
        if (button)
            button->click();
        // The click returns once the selector has closed, so the script has to accept or reject
        // it. By then the flag has been set.
        return opened;
    }
    QLabel* nameLabel() { return namedChild<QLabel>(pane, "PREFERRED INK BOOK NAME"); }

    MessageBoxAnswerer boxes;
    std::unique_ptr<PreferencesDialog> dialog;
    GeneralPreferencesPane* pane = nullptr;

private:
    GeneralPreferences m_saved;
};

TEST_F(PreferredInkBookBrowseTest, CancellingTheBrowserKeepsTheNameAndLabel)
{
    EXPECT_EQ(namedChild<QPushButton>(pane, "BROWSE INKBOOKS")->text(), tr("BROWSE INKBOOKS..."));
    QString message;
    ASSERT_TRUE(browse([&](ColorObjectsSelectorDialog* selector) {
        // Copied out inside the script, as the selector is only at hand while browse() runs.
        message = selector->messageLabel()->text();
        selector->reject();
    }));
    EXPECT_EQ(message, tr("SELECT PREFERRED INKBOOK"));
    EXPECT_EQ(nameLabel()->text(), tr("THERE WAS AN ERROR LOCATING THE PREFERRED INK BOOK"));
    dialog->accept();
    EXPECT_EQ(GeneralPreferences::instance()->preferredInkBook(), "no such book");
}

TEST_F(PreferredInkBookBrowseTest, ChosenInkBookIsShownAndStoredOnAccept)
{
    // A shared pointer, so the chosen object can still be examined after the selector has closed.
    boost::shared_ptr<ColorObjectModel> chosen;
    ASSERT_TRUE(browse([&](ColorObjectsSelectorDialog* selector) {
        ColorObjectListView* list = selector->selectorView()->itemList();
        // The qualified call picks the Qt item model, whatever the list class itself declares
        // under the name model().
        list->selectionModel()->select(list->QAbstractItemView::model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        chosen = selector->selectorView()->selectedObjects().empty()
                     ? nullptr
                     : selector->selectorView()->selectedObjects().front();
        selector->accept();
    }));
    // Null both when nothing was selected and when the first object is not an ink book; the next
    // line stops the test in either case.
    const InkBookModelPtr book = boost::dynamic_pointer_cast<InkBookModel>(chosen);
    ASSERT_TRUE(book) << "the database offers no ink book";
    EXPECT_EQ(nameLabel()->text(), QString::fromStdString(book->name()));
    dialog->accept();
    // The label shows name(), but the preference holds bookName().
    EXPECT_EQ(GeneralPreferences::instance()->preferredInkBook(), book->bookName());
}

// A chart font this machine lacks stays the stored font through an OK that
// never touched the font list; a font the user chooses is stored.
TEST_F(GeneralPaneTest, AnUntouchedChartFontStaysWhatTheSettingsFileHolds)
{
    // One name is the default and the other stands for a font that is not installed; both must
    // survive an untouched accept.
    for (const std::string& font : {GeneralPreferences::defaultChartFont(), std::string("No Such Font Here")}) {
        SCOPED_TRACE(font);
        GeneralPreferences::instance()->setChartFont(font);
        // Saved first, so that the settings hold the name before the pane opens and the accept has
        // something to overwrite.
        GeneralPreferences::save();
        open();
        dialog->accept();
        EXPECT_EQ(QSettings().value("ChartFont").toString().toStdString(), font);
        // Reads the settings back into the object, proving that the name survives the round trip
        // and not merely in memory.
        GeneralPreferences::load();
        EXPECT_EQ(GeneralPreferences::instance()->chartFont(), font);
        open();
        auto* fonts = child<QComboBox>("FONT");
        ASSERT_TRUE(fonts);
        // With fewer than two entries there is no other font to choose, so the dialog is closed
        // without storing and the loop goes on.
        if (fonts->count() < 2) {
            dialog->reject();
            continue;
        }
        // Picks an entry that is not the current one, so the index really changes: current 0 gives
        // 1, current 3 gives 0, and no current entry (-1) also gives 0.
        const int other = fonts->currentIndex() == 0 ? 1 : 0;
        fonts->setCurrentIndex(other);
        const QString chosen = fonts->itemText(other);
        dialog->accept();
        EXPECT_EQ(QSettings().value("ChartFont").toString(), chosen);
    }
}

TEST_F(GeneralPaneTest, RejectingWritesNothing)
{
    open();
    // Set to the opposite of the preference, so the box differs from it whatever the starting
    // value.
    child<QCheckBox>("LOG INK BOOK CORRUPTION")->setChecked(!GeneralPreferences::instance()->detectInkBookCorruption());
    const bool before = GeneralPreferences::instance()->detectInkBookCorruption();
    dialog->reject();
    EXPECT_EQ(GeneralPreferences::instance()->detectInkBookCorruption(), before);
}

} // namespace
