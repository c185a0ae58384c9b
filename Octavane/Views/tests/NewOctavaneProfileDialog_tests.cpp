/*
 * Drives the dialog for new and existing Octavane profiles through its widgets, and then the verb
 * that opens it and creates the profile. The tests cover defaults, renaming on ink set changes,
 * ink replacement, sizes, the context menu and what OK stores. Modal windows run their own event
 * loop and block the caller, so the helpers queue the answer on a timer before the call that opens
 * the window. Profiles made by a test go into the database, where the default name and the name
 * completion then find them.
 */
#include "Octavane/Views/NewOctavaneProfileDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/tests/TestSupport.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "Keywords/SQLiteDatabase.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/Views/ModuleInitialisers.h"
#include "Octavane/Views/OctavaneInkSetComboBox.h"
#include "Octavane/Views/OctavaneSectionsIcon.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"
#include "View/KeywordsListEdit.h"
#include "View/TranslatedTexts.h"
#include "Widgets/CompleterForLineEdit.h"
#include "Widgets/ItemLists.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using OctavaneViewsTest::kCmykogv;

// Adds to the views fixture the helpers for finding child widgets and for answering modal windows
// from within their own event loop.
class NewProfileDialogTest : public OctavaneViewsTest::ViewsTest
{
protected:
    template <class W>
    static W* child(QWidget* parent, const char* name)
    {
        // Searches all descendants by object name, so the capital strings in the tests are object
        // names and not visible texts. The result is null if no child has both the name and the
        // type W.
        return parent->findChild<W*>(QString::fromUtf8(name));
    }
    // Closes the next message box, recording its text.
    static void answerMessage(QString* text)
    {
        // The zero timer fires only when an event loop runs, which is the one the message box
        // starts. Call this right before the action that opens the box, and keep the string alive
        // until that action returns.
        QTimer::singleShot(0, [text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            *text = box->text();
            // Closing the box ends its event loop and lets the blocked call under test go on.
            box->accept();
        });
    }
    static std::set<std::string> keywordsOf(int inkSet) { return {"Octavane", inkSetName(inkSet, 1)}; }
    // Runs handle on the next modal window that opens; the poll ends with
    // it or when the caller deletes the returned timer.
    static QTimer* onNextModal(std::function<void(QWidget*)> handle)
    {
        // With the application as parent, a timer that never meets a modal window is still owned
        // by something.
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, handle] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The timer is stopped before the handler runs, as the handler may start an event
                // loop of its own and would otherwise be entered again for the same window.
                // deleteLater puts off the deletion, so the running function object is not
                // destroyed under itself.
                timer->stop();
                timer->deleteLater();
                handle(modal);
            }
        });
        timer->start();
        // After the handler has run, this pointer must not be used any more, because the timer has
        // scheduled its own deletion.
        return timer;
    }
    static void selectRow(ColorObjectListView* view, int row)
    {
        // The row counts in the source model. The view shows a proxy, so the index has to be
        // mapped before it can be selected.
        const QModelIndex index = view->proxy()->mapFromSource(view->model()->index(row, 0));
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Picks the object in the selector, looking through its sections, and
    // accepts; records the selector's message.
    static void chooseInSelector(const InkModelPtr& ink, QString* message)
    {
        // The ink is captured by value, but the message is written through the pointer later, so
        // the caller's string must live until the selector has closed.
        onNextModal([ink, message](QWidget* modal) {
            auto* selector = dynamic_cast<ColorObjectsSelectorDialog*>(modal);
            ASSERT_NE(selector, nullptr);
            *message = selector->messageLabel()->text();
            SelectorSectionListView* sections = selector->selectorView()->sectionList();
            // The item list depends on the chosen section, so the sections are tried one after
            // another until the selector reports this very ink as selected.
            for (int row = 0; row < sections->model()->rowCount(); ++row) {
                selectRow(sections, row);
                selector->selectorView()->itemList()->selectColorObject(ink, false, QAbstractItemView::EnsureVisible);
                if (selector->selectorView()->selectedObject() == ink)
                    break;
            }
            selector->accept();
        });
    }
};

TEST_F(NewProfileDialogTest, NewProfileStartsOnCmykogvWithDefaultNameAndKeywords)
{
    // Without work data the dialog starts a new profile; the test of an existing profile passes
    // its OvWizardData as the second argument and 0 as the third.
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    EXPECT_EQ(dialog.windowTitle(), translateToQString("NEW OCTAVANE PROFILE"));
    EXPECT_EQ(dialog.inkSet(), kCmykogv);
    EXPECT_EQ(dialog.inks().size(), 7u);
    EXPECT_EQ(dialog.profileName(), "Octavane_" + inkSetName(kCmykogv, 0));
    EXPECT_EQ(dialog.keywords(), keywordsOf(kCmykogv));
    EXPECT_EQ(dialog.desiredCurveWorkflow(), 0);
    // Standard G7 settings: G7 curves for cyan, magenta, yellow and black.
    const auto curves = dialog.desiredCurves();
    ASSERT_EQ(curves.size(), 7u);
    // Inks 0 to 3 must have a G7 curve and inks 4 to 6 must not; the comparison with the truth
    // value checks both in one line.
    for (const auto& [ink, curve] : curves)
        EXPECT_EQ(curve->type == DesiredCurveG7, int(ink) < 4) << int(ink);
    // The dialog is never shown here, so isVisible would be false for each child. isHidden tells
    // whether the button itself was hidden explicitly.
    EXPECT_FALSE(child<QPushButton>(&dialog, "CANCEL")->isHidden());
}

TEST_F(NewProfileDialogTest, DefaultNameIsMadeUniqueAgainstTheDatabase)
{
    const std::string base = "Octavane_" + inkSetName(kCmykogv, 0);
    EXPECT_EQ(NewOctavaneProfileDialog::defaultProfileName(kCmykogv), base);
    const auto inks = inkModelsOfInkSet(kCmykogv);
    // The returned model is not needed; what counts is that the profile now stands in the database
    // and takes up the plain default name.
    makeNewOctavaneProfileEditorModel(
        base, kCmykogv, inks, recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 0, "", nullptr), 0,
        "");
    EXPECT_EQ(NewOctavaneProfileDialog::defaultProfileName(kCmykogv), base + "_(2)");
}

TEST_F(NewProfileDialogTest, InkSetChangeRenamesUntilTheUserEdited)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    auto* chooser = child<OctavaneInkSetComboBox>(&dialog, "SELECT INK SET");
    ASSERT_NE(chooser, nullptr);
    // A position in the combo box is not the ink set's number, so the number is translated first.
    chooser->setCurrentIndex(chooser->indexOfInkSet(10));
    EXPECT_EQ(dialog.inks().size(), 6u);
    EXPECT_EQ(dialog.profileName(), "Octavane_" + inkSetName(10, 0));
    EXPECT_EQ(dialog.keywords(), keywordsOf(10));
    // The sections picture follows: CMYK, orange and green.
    EXPECT_EQ(dialog.sectionsIcon()->shownMask(), 1 | 2 | 4);

    // After an edit of the name only the keywords follow the ink set.
    auto* name = child<QLineEdit>(&dialog, "PROFILE NAME");
    name->setText("Mine");
    // setText does not send editingFinished, which the line edit emits on Return or on losing the
    // focus. The signal is sent by hand to count as an edit by the user.
    Q_EMIT name->editingFinished();
    chooser->setCurrentIndex(chooser->indexOfInkSet(0));
    EXPECT_EQ(dialog.profileName(), "Mine");
    EXPECT_EQ(dialog.keywords(), keywordsOf(0));
    auto* keywords = child<KeywordsListEdit>(&dialog, "KEYWORDS EDIT");
    keywords->setKeywords({"Own"});
    // Name and keywords are tracked separately: the name edit above left the keywords following
    // the ink set, and only this signal makes them the user's own.
    Q_EMIT keywords->editingFinished();
    chooser->setCurrentIndex(chooser->indexOfInkSet(kCmykogv));
    EXPECT_EQ(dialog.keywords(), (std::set<std::string>{"Own"}));

    auto* add = child<QCheckBox>(&dialog, "ADD KEYWORDS");
    add->setChecked(false);
    EXPECT_FALSE(keywords->isEnabled());
    // With the box unchecked the dialog reports no keywords, although "Own" was entered just
    // before.
    EXPECT_TRUE(dialog.keywords().empty());
}

TEST_F(NewProfileDialogTest, ReplacementMustKeepTheInkSet)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    // Row 4 is orange; green would make another set.
    const auto inks = dialog.inks();
    ASSERT_EQ(inks[4]->inkName(), "orange");
    const InkModelPtr green = findInk("process", "green");
    EXPECT_FALSE(dialog.isReplacementValid(green, 4));
    // An ink is a valid replacement for itself, as the set stays the same.
    EXPECT_TRUE(dialog.isReplacementValid(inks[4], 4));
    QString text;
    // Must be queued before replaceInk, which does not return while its warning is open.
    answerMessage(&text);
    EXPECT_FALSE(dialog.replaceInk(4, green));
    EXPECT_EQ(text, translateToQString("IT IS NOT POSSIBLE TO REPLACE INK '%1' WITH INK '%2'. DOING SO WOULD RESULT "
                                       "IN A CHANGE OF INK SET.")
                        .arg(QString::fromUtf8(inks[4]->name()), QString::fromUtf8(green->name())));
    EXPECT_EQ(dialog.inks()[4], inks[4]);
    // A typed name that names no ink, or the same name, changes nothing.
    QAbstractItemModel* model = dialog.inkList()->listModel().get();
    // No answer is queued for these three calls, so they have to return false without opening a
    // message box; an open box would block the test.
    EXPECT_FALSE(dialog.setInkName(model->index(4, 0), QString("No Such Ink")));
    EXPECT_FALSE(dialog.setInkName(model->index(4, 0), QString()));
    EXPECT_FALSE(dialog.setInkName(model->index(4, 0), QString::fromUtf8(inks[4]->name())));
    EXPECT_EQ(dialog.inks(), inks);
}

// The ink and ink-book columns are 250 wide, the end column 12.
// The dialog opens at the size its contents ask for, within the screen.
TEST_F(NewProfileDialogTest, OpensAtItsSizeHintWithinTheScreen)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    const QScreen* screen = dialog.screen();
    ASSERT_TRUE(screen);
    // The size is already right before the first show. boundedTo limits width and height
    // separately, so a dialog that is only too wide keeps its full height.
    EXPECT_EQ(dialog.size(), dialog.sizeHint().boundedTo(screen->availableGeometry().size()));
}

TEST_F(NewProfileDialogTest, InkAndBookColumnsAreOfTheirWidth)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    dialog.show();
    EXPECT_EQ(dialog.inkList()->columnWidth(0), 250);
    EXPECT_EQ(dialog.inkList()->columnWidth(1), 250);
    EXPECT_EQ(dialog.inkList()->columnWidth(3), 12);
}

// The dialog opens at the size its ink list needs, within the screen: the
// toolkit's own first size, at most two thirds of the screen, cut the list's
// columns (on an 800 pixel screen 387 of the list's 712 pixels showed).
TEST_F(NewProfileDialogTest, OpensAtTheSizeItsInkListNeedsWithinTheScreen)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    dialog.show();
    // Lets the layout work that show has queued take place before sizes are read.
    QApplication::processEvents();
    const QSize screen = dialog.screen()->availableGeometry().size();
    const QSize wanted = dialog.sizeHint();
    EXPECT_EQ(dialog.width(), std::min(wanted.width(), screen.width()));
    EXPECT_EQ(dialog.height(), std::min(wanted.height(), screen.height()));
    // Only when the wanted width fits on the screen can all columns be visible. The header's
    // length is the sum of its section widths, so a viewport at least that wide cuts none of them.
    if (wanted.width() <= screen.width())
        EXPECT_GE(dialog.inkList()->viewport()->width(), dialog.inkList()->horizontalHeader()->length());
}

TEST_F(NewProfileDialogTest, ContextMenuOffersReplaceInkWhileOneRowIsSelected)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    dialog.show();
    // Under this policy the view emits customContextMenuRequested instead of handling the menu
    // itself; the test sends that signal further down.
    EXPECT_EQ(dialog.inkList()->contextMenuPolicy(), Qt::CustomContextMenu);
    QAction* replace = dialog.replaceInkAction();
    EXPECT_EQ(replace->text(), translateToQString("REPLACE INK..."));
    dialog.showContextMenu(QPoint(4, 4));
    EXPECT_EQ(dialog.contextMenu()->actions(), QList<QAction*>{replace});
    // The menu is already visible when showContextMenu returns, so the call does not wait for a
    // choice and the test closes the menu itself.
    EXPECT_TRUE(dialog.contextMenu()->isVisible());
    dialog.contextMenu()->close();
    // Asked again, the menu holds the action once.
    Q_EMIT dialog.inkList()->customContextMenuRequested(QPoint(4, 4));
    EXPECT_EQ(dialog.contextMenu()->actions().size(), 1);
    dialog.contextMenu()->close();

    selectRow(dialog.inkList(), 4);
    EXPECT_TRUE(replace->isEnabled());
    dialog.inkList()->selectionModel()->clearSelection();
    // The action follows the selection in both directions: one selected row turns it on, an empty
    // selection turns it off.
    EXPECT_FALSE(replace->isEnabled());
    // Without a selected row the verb opens nothing.
    bool opened = false;
    // The poll also guards against hanging: if a window did open, it would be closed and the flag
    // would fail the test.
    QTimer* poll = onNextModal([&opened](QWidget* modal) {
        opened = true;
        modal->close();
    });
    dialog.onReplaceInk();
    EXPECT_FALSE(opened);
    // A timer that has fired schedules its own deletion, so it is deleted here only if it has not.
    if (!opened)
        delete poll;
}

TEST_F(NewProfileDialogTest, ReplaceInkTakesTheChosenInkAndColoursItsSection)
{
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    const auto inks = dialog.inks();
    ASSERT_EQ(inks[4]->inkName(), "orange");
    // Row 4 of the list and entry 4 of the set's inks are the same ink, orange, whose section has
    // bit 2.
    const int bit = sectionBitOfInk(static_cast<TCMS::InkSetInk>(octavaneInksOfInkSet(kCmykogv)[4]));
    ASSERT_EQ(bit, 2);
    // Black serves as a marker: since the same ink is chosen again, the list alone could not show
    // that the replacement was carried out, but a changed section colour does.
    dialog.sectionsIcon()->setSectionColor(bit, Qt::black);
    selectRow(dialog.inkList(), 4);
    QString message;
    // Queued before the trigger, because the action stays blocked in the selector until the helper
    // accepts it.
    chooseInSelector(inks[4], &message);
    dialog.replaceInkAction()->trigger();
    EXPECT_EQ(message,
              translateToQString("SELECT A REPLACEMENT INK FOR '%1':").arg(QString::fromUtf8(inks[4]->name())));
    EXPECT_EQ(dialog.inks(), inks);
    // The row is changed in place: it stays selected, so the verb stays on.
    EXPECT_TRUE(dialog.inkList()->selectionModel()->isRowSelected(4, QModelIndex()));
    EXPECT_TRUE(dialog.replaceInkAction()->isEnabled());
    const auto rgb = inks[4]->rgb();
    // Components from 0 to 1 are multiplied by just under 256 and cut off, so 1.0 gives 255 and
    // not 256, and 0.5 gives 127.
    EXPECT_EQ(dialog.sectionsIcon()->sectionColor(bit),
              QColor(int(rgb[0] * 255.999999), int(rgb[1] * 255.999999), int(rgb[2] * 255.999999), 255));

    // A green ink would change the set: refused with the warning, after
    // the selector closed; the colour stays.
    dialog.sectionsIcon()->setSectionColor(bit, Qt::black);
    // The section is black again by now, so the check at the end can tell a refused replacement
    // from one that coloured the section.
    const InkModelPtr green = findInk("process", "green");
    selectRow(dialog.inkList(), 4);
    chooseInSelector(green, &message);
    QString warning;
    // Two modal windows follow each other here. answerMessage would fire once, while the selector
    // is open, and fail; this timer keeps polling and passes over anything that is not a message
    // box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            warning = box->text();
            box->accept();
        }
    });
    poll->start(10);
    dialog.onReplaceInk();
    // This timer has no parent and does not delete itself, so the test does it once the blocked
    // call has returned.
    delete poll;
    EXPECT_EQ(warning, translateToQString("IT IS NOT POSSIBLE TO REPLACE INK '%1' WITH INK '%2'. DOING SO WOULD RESULT "
                                          "IN A CHANGE OF INK SET.")
                           .arg(QString::fromUtf8(inks[4]->name()), QString::fromUtf8(green->name())));
    EXPECT_EQ(dialog.inks(), inks);
    EXPECT_EQ(dialog.sectionsIcon()->sectionColor(bit), QColor(Qt::black));

    // Cancelling the selector changes nothing.
    selectRow(dialog.inkList(), 4);
    // Closing a dialog this way counts as rejecting it, so it stands for the user's cancel.
    onNextModal([](QWidget* modal) { modal->close(); });
    dialog.onReplaceInk();
    EXPECT_EQ(dialog.inks(), inks);
}

TEST_F(NewProfileDialogTest, NameEditCompletesExistingProfileNames)
{
    const auto inks = inkModelsOfInkSet(kCmykogv);
    // The profile is created before the dialog, so that its name is there when the completer's
    // names are set up.
    makeNewOctavaneProfileEditorModel(
        "Completed Octavane", kCmykogv, inks,
        recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 0, "", nullptr), 0, "");
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    auto* completer = dynamic_cast<CompleterForLineEdit*>(dialog.nameEdit()->completer());
    ASSERT_NE(completer, nullptr);
    EXPECT_TRUE(completer->hasSearchModel());
    QStringList offered;
    // Reads the rows of the completer's own model, so no typing and no open popup are needed.
    QAbstractItemModel* names = completer->model();
    for (int row = 0; row < names->rowCount(); ++row)
        offered << names->index(row, 0).data().toString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Completed Octavane"))) << offered.join(", ").toStdString();
}

TEST_F(NewProfileDialogTest, OkStoresTheChoiceAndChecksTheName)
{
    ColorSettingsPreferences::instance()->setGrayAim(2);
    ColorSettingsPreferences::instance()->save();
    // Makes sure that the grey aim really is in the stored settings; otherwise the later check for
    // "Unknown" would not prove that OK changed it.
    ASSERT_EQ(QSettings().value("GrayAim").toString(), QStringLiteral("Gray"));
    NewOctavaneProfileDialog dialog(nullptr, nullptr, 1);
    child<QRadioButton>(&dialog, "NO SYNCHRONIZATION")->click();
    EXPECT_EQ(dialog.desiredCurveWorkflow(), 3);
    for (const auto& [ink, curve] : dialog.desiredCurves())
        EXPECT_EQ(curve->type, DesiredCurveNone) << int(ink);
    // An empty name is refused by the name check; the choice is kept.
    child<QLineEdit>(&dialog, "PROFILE NAME")->setText("");
    QString text;
    // The refusal opens a message box inside the click, so its answer must be waiting beforehand.
    answerMessage(&text);
    child<QPushButton>(&dialog, "OK")->click();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The workflow is stored before the name is accepted: the dialog is still open, yet the
    // preference is already 3.
    EXPECT_EQ(GeneralPreferences::instance()->octavaneWorkflow(), 3);
    // Changing the workflow from 0 to 3 resets the grey aim from 2 to -1.
    EXPECT_EQ(ColorSettingsPreferences::instance()->grayAim(), -1);
    // Stored too, as the workflow is: the next start does not take the grey
    // aim chosen for the workflow before.
    EXPECT_EQ(QSettings().value("GrayAim").toString(), QStringLiteral("Unknown"));
    EXPECT_EQ(QSettings().value("OctavaneWorkflow").toInt(), 3);

    // Sets the aim once more after the reset, to show that the second OK, with workflow 3 already
    // stored, does not reset it again.
    ColorSettingsPreferences::instance()->setGrayAim(2);
    child<QLineEdit>(&dialog, "PROFILE NAME")->setText("Fresh Octavane");
    // No answer is queued this time, so the name must pass without a message.
    child<QPushButton>(&dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The same workflow again leaves the grey aim alone.
    EXPECT_EQ(ColorSettingsPreferences::instance()->grayAim(), 2);
}

TEST_F(NewProfileDialogTest, ExistingProfileShowsItsNameAndReadOnlyModeHasNoCancel)
{
    // The dialog gets a pointer to this object. Being declared first, it is destroyed after the
    // dialog.
    OvWizardData work;
    work.setInkSet(static_cast<TCMS::InkSet>(10), inkModelsOfInkSet(10), true, false);
    work.setProfileName("Existing One");
    NewOctavaneProfileDialog dialog(nullptr, &work, 0);
    EXPECT_EQ(dialog.windowTitle(), translateToQString("INK SET AND DESIRED CURVES..."));
    EXPECT_EQ(dialog.profileName(), "Existing One");
    EXPECT_FALSE(child<QLineEdit>(&dialog, "PROFILE NAME")->isEnabled());
    EXPECT_FALSE(child<OctavaneInkSetComboBox>(&dialog, "SELECT INK SET")->isEnabled());
    EXPECT_EQ(dialog.inkSet(), 10);
    EXPECT_TRUE(child<QPushButton>(&dialog, "CANCEL")->isHidden());
    // The keywords edit is not merely disabled for an existing profile, it does not exist, so code
    // that looks it up has to expect null.
    EXPECT_EQ(child<KeywordsListEdit>(&dialog, "KEYWORDS EDIT"), nullptr);
    // No row can be selected, so no replacement can start.
    EXPECT_EQ(dialog.inkList()->selectionMode(), QAbstractItemView::NoSelection);
    // OK remains the way out without a cancel button, and it accepts the unchanged name of the
    // existing profile.
    child<QPushButton>(&dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(NewProfileDialogTest, NewProfileVerbCreatesTheProfileWithRecordAndKeywords)
{
    // The start-up has to have succeeded before the verb is used.
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    // The verb opens its dialog itself and blocks, so the test reaches the dialog as the active
    // modal window from a queued call.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<NewOctavaneProfileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("PROFILE NAME")->setText("Verb Octavane");
        dialog->findChild<QPushButton*>("OK")->click();
    });
    const auto profile = createOctavaneProfileInteractively(nullptr);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->profileName(), "Verb Octavane");
    EXPECT_TRUE(profile->isOctavaneProfile());
    EXPECT_EQ(profile->inkSetNumber(), kCmykogv);
    // Besides the profile, the verb leaves a record of incomplete work, which is looked up through
    // the profile.
    const auto record = incompleteWorkModel()->findOctavaneProfileRecord(profile);
    ASSERT_NE(record, nullptr);
    // The record is not marked as named, even though the user typed a name in the dialog.
    EXPECT_FALSE(record->named);
    EXPECT_EQ(record->workflow, 0);

    // Cancelled: nothing is made.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // A null result is how callers learn of a cancelled dialog, so they must check it before using
    // the profile.
    EXPECT_EQ(createOctavaneProfileInteractively(nullptr), nullptr);
}

TEST_F(NewProfileDialogTest, NewProfileVerbStoresTheChosenKeywordsOrLogsTheFailure)
{
    ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    static const char* const kFailure = "Could not add keywords to new Octavane profile\n";
    // One row per outcome: what the user chooses, whether the database is blocked, and what must
    // then be found in the database and in the log.
    struct Case
    {
        const char* name;
        bool addKeywords, databaseLocked;
        std::set<std::string> stored;
        bool logged;
    };
    // The rows use different names because the profiles of all rounds end up in the same database.
    const Case cases[] = {
        {"Keyworded Octavane", true, false, {"Octavane", "Picked"}, false},
        {"Unkeyworded Octavane", false, false, {}, false},
        {"Locked Octavane", true, true, {}, true},
    };
    const std::string folder = (m_dir / "keywords").string();
    std::filesystem::create_directories(folder);
    // A time-out of 200 milliseconds keeps the locked case short, as the write waits that long
    // before it gives up.
    ASSERT_TRUE(KeywordsDatabase::initialize(folder, nullptr, std::chrono::milliseconds(200)));
    for (const auto& c : cases) {
        // Created anew in each round, so the errors counted at the end belong to this case alone.
        ScopedRecordingLogger recording;
        // Another connection holding the write lock past the busy time-out
        // makes the keyword write fail.
        std::unique_ptr<Keywords::SQLiteDatabase> other;
        if (c.databaseLocked) {
            other = std::make_unique<Keywords::SQLiteDatabase>(folder + "/w/keywords/keywords.db", false, false);
            ASSERT_EQ(other->beginTransaction(), 0);
            // A plain SQLite BEGIN does not take the write lock until the first write; this insert
            // makes sure that it is held.
            ASSERT_EQ(other->execute("INSERT INTO Keywords VALUES ( null , 'lock' )"), 0);
        }
        // Capturing the case by reference is enough, as the call runs inside the verb below,
        // within the same round of the loop.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<NewOctavaneProfileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>("PROFILE NAME")->setText(QString::fromUtf8(c.name));
            // The keywords are entered in each case, so the unkeyworded case shows that the check
            // box alone keeps them from being stored.
            dialog->findChild<KeywordsListEdit*>("KEYWORDS EDIT")->setKeywords({"Octavane", "Picked"});
            dialog->findChild<QCheckBox*>("ADD KEYWORDS")->setChecked(c.addKeywords);
            dialog->findChild<QPushButton*>("OK")->click();
        });
        const auto profile = createOctavaneProfileInteractively(nullptr);
        // Gives the lock back and takes the 'lock' keyword out again before the profile's keywords
        // are read.
        if (other)
            ASSERT_EQ(other->rollback(), 0);
        // A keyword failure still hands the new profile on.
        ASSERT_NE(profile, nullptr) << c.name;
        EXPECT_EQ(profile->profileName(), c.name);
        const auto keywords = profile->databaseRecord().keywords();
        // Compared as sets, because the order in which the database returns the keywords does not
        // matter.
        EXPECT_EQ(std::set<std::string>(keywords.begin(), keywords.end()), c.stored) << c.name;
        const auto& errors = recording.log.errors;
        // Counts exact matches: the locked case must log the failure once and not repeatedly, and
        // the others not at all.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), kFailure), c.logged ? 1 : 0) << c.name;
    }
    // The database is opened and closed through static calls and not by an object of this test, so
    // it is shut down here and not left open for the tests that follow.
    KeywordsDatabase::shutdown();
}

} // namespace
