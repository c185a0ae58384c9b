/*
 * Opens the sections page of an extended-gamut profile in real windows and checks what the user
 * sees, is asked, and finds in the database or on disk afterwards. The window tests share one
 * path: a new editor model supplies a profile, the explorer's viewer receives it, showSections
 * makes the sections the window's current context, and activating the explorer leaves them again.
 * Questions come up in modal boxes that block the calling code, so a ModalScript with the answers
 * has to exist before the step that opens the box. Tests that need no window build the controller
 * on the stack and give it a model through setEditorModel.
 */
#include "Octavane/Views/ShowProfileSectionsController.h"

#include "AppServices/Resources.h"
#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/ModuleInitialisers.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvSaveCurvesDialog.h"
#include "Octavane/Views/ShowProfileSectionsWidget.h"
#include "Octavane/Views/SectionsLists.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Octavane/Views/tests/OvSectionDataFixture.h"
#include "Imported/HueCoreShared/Library.h"
#include "Preferences/ProofServerPreferences.h"
#include "Profiles/ProfileMeasurementView.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfilesExplorerController.h"
#include "View/LibrarySectionLists.h"
#include "View/MainWindow.h"
#include "View/ToolBarWidgets.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ModalScript.h"
#include "AppServices/tests/WriteFailures.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "Widgets/tests/EventLoop.h"
#include "Imported/KestrixShared/Kestrix.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using OctavaneViewsTest::kCmykogv;
namespace fs = std::filesystem;

// Every test begins with the proof server option at None and the Octavane module initialised, and
// ends with its windows closed. Tests that need a window call openWindow themselves; the others
// leave the window pointer null.
class SectionsContextTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so everything this class adds
        // starts and ends while the base environment stands.
        ViewsTest::SetUp();
        // The option belongs to a shared instance and not to the test, so the old value is kept
        // for TearDown; otherwise None would carry over into later tests.
        savedOption = ProofServerPreferences::instance()->option();
        ProofServerPreferences::instance()->setOption(ProofServerPreferences::None);
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown does not rely on the window pointer.
        ASSERT_TRUE(__ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__());
    }
    void TearDown() override
    {
        // Windows are looked up by index through the application, because the member is null when
        // a test opened no window or has already closed its own. An index without a window gives
        // null and is passed over.
        Application* app = Application::instance();
        for (unsigned index = 0; index < 64; ++index)
            if (WindowController* w = app->window(index))
                w->mainWindow()->close();
        // The count can reach zero some time after close returns, so it is waited for before the
        // option and the base environment are put back.
        waitUntil([app] { return app->windowCount() == 0; });
        ProofServerPreferences::instance()->setOption(savedOption);
        ViewsTest::TearDown();
    }
    // Makes an unsaved profile on the seven-ink set. The same ink list goes into the curve
    // calculation and into the model, so the curves match the channels. Workflow 3 is the one
    // without synchronisation; tests that need curve sets or synchronised data pass 0.
    OctavaneProfileEditorModelPtr newModel(const std::string& name, int workflow)
    {
        const auto inks = inkModelsOfInkSet(kCmykogv);
        return makeNewOctavaneProfileEditorModel(
            name, kCmykogv, inks,
            recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, workflow, "", nullptr), workflow, "");
    }
    // Keeps the window in the member, where explorer() and the tests find it, and shows it, since
    // the geometry and scroll bar checks need a window on screen.
    WindowController* openWindow()
    {
        window = Application::instance()->createWindow();
        window->mainWindow()->show();
        return window;
    }
    // Call openWindow first, because the window pointer is used unchecked. The result is null when
    // the profiles section has no explorer of this type, so the tests assert on it before going
    // on.
    ProfilesExplorerController* explorer() const
    {
        return dynamic_cast<ProfilesExplorerController*>(window->libraryController()->sectionExplorer(ProfilesSection));
    }

    int savedOption = 0;
    // The application creates the window and this pointer does not own it. A test that closes the
    // window itself sets the pointer back to null.
    WindowController* window = nullptr;
};

TEST_F(SectionsContextTest, AnExtendedGamutProfileOpensItsSectionsFromTheViewer)
{
    const auto model = newModel("Seven Sections", 3);
    const auto profile = model->profile();
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    // The viewer as the explorer opens it, without the explorer's check for
    // the reference profile that this colour-settings copy lacks.
    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    // The sections context is made by ensureInitialized and does not wait for a profile; it is
    // checked here before setProfile to hold that order.
    ASSERT_NE(viewer->sectionsContext(), nullptr) << "made with the viewer";
    ASSERT_TRUE(viewer->setProfile(profile));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    ASSERT_TRUE(viewer->showSections());
    // showSections only reports success, so the controller is taken from the window. The cast
    // gives null if the window stayed in another context, and the assertion stops the test before
    // the pointer is used.
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(sections->scrollArea(), nullptr);
    EXPECT_EQ(sections->scrollArea()->widget(), sections->sectionsWidget());
    EXPECT_TRUE(sections->scrollArea()->widgetResizable());
    EXPECT_EQ(sections->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Seven inks give four sections: one for CMYK and one for each of the three extra inks.
    EXPECT_EQ(sections->sectionsWidget()->lists()->sectionsModel()->size(), 4);
    EXPECT_EQ(sections->editorModel()->profile()->profileName(), "Seven Sections");
    // No synchronisation: nothing to export unsynchronised.
    EXPECT_FALSE(sections->measurementToolBar()->exportButton()->isVisibleTo(sections->measurementToolBar())
                 && sections->measurementToolBar()->exportButton()->isEnabled());

    // Leaving a profile that was never saved: Discard removes it.
    ModalScript discard({answerMessageBox(QMessageBox::Discard)});
    window->activateContext(explorer());
    EXPECT_EQ(window->currentContext(), explorer());
    // The controller outlives its page. The viewer still holds it, but its scroll area is null
    // once the context is left, so a scroll area pointer from one visit must not be kept for the
    // next.
    EXPECT_EQ(sections->scrollArea(), nullptr);
    EXPECT_EQ(colorObjectDatabaseModel()->profiles()->findProfile("Seven Sections"), nullptr);
}

// The sections ask the window for 1100 x 740 beside the navigator and under
// the bands; a screen that cannot hold that keeps the window's own minimum
// and the window takes the screen's area, no more.
TEST_F(SectionsContextTest, TheSectionsAskFor1100By740WithinTheScreen)
{
    const auto model = newModel("Seven Sections", 3);
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    ASSERT_TRUE(viewer->setProfile(model->profile()));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    QWidget* const main = window->mainWindow();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A window that fits the screen before, wherever an earlier window left
    // the stored geometry.
    main->setGeometry(available.left() + 20, available.top() + 40, 600, 460);
    QApplication::processEvents();
    // The frame has to fit the screen before the sections open, or the last geometry check could
    // fail for a reason that has nothing to do with them.
    ASSERT_TRUE(available.contains(main->frameGeometry()));
    // Height the window spends outside the context area, measured as a difference: a window 460
    // high with a context area of 420 would give 40.
    const int bars = main->height() - window->contextArea()->height();
    ASSERT_TRUE(viewer->showSections());
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->minimumContentSize(), QSize(1100, 740));
    // Pending layout and resize events are handled first, so that the sizes read below are the
    // settled ones.
    QApplication::processEvents();

    // frameGeometry includes the window manager's border and title bar and geometry does not, so
    // the difference is the decoration alone. It is 0 on a platform that draws none.
    const int frameWidth = main->frameGeometry().width() - main->geometry().width();
    const int frameHeight = main->frameGeometry().height() - main->geometry().height();
    const int bands = window->contextArea()->titleArea()->height() + window->contextArea()->toolArea()->height();
    const int navigator = window->navigatorAreaWidget()->width();
    // The screen must hold the page plus all that surrounds it. With bands of 80, bars of 40 and a
    // frame of 30, for example, the height needed is 740 + 80 + 40 + 30 = 890.
    const QSize needed(1100 + navigator + frameWidth, 740 + bands + bars + frameHeight);
    // Both directions must fit before the window's minimum changes, and then only the height is
    // raised: with 890 needed the minimum becomes 640 x 890. The minimum width stays 640 either
    // way, because the page can be scrolled sideways.
    if (needed.width() <= available.width() && needed.height() <= available.height()) {
        EXPECT_EQ(main->minimumSize(), QSize(640, std::max(480, needed.height())));
        EXPECT_GE(main->width(), 1100 + navigator);
        EXPECT_GE(main->height(), 740 + bands + bars);
    } else {
        EXPECT_EQ(main->minimumSize(), QSize(640, 480)) << "a screen smaller than the sections";
    }
    // Where the window is narrower than the page, the rest of it can be
    // scrolled to.
    auto* scroll = main->findChild<QScrollArea*>(QStringLiteral("OctavaneSectionsScrollArea"));
    ASSERT_NE(scroll, nullptr);
    // The screen decides which case applies here. Where the viewport holds the whole page there is
    // nothing to scroll, so the check is conditional; the next test forces the narrow case.
    if (scroll->viewport()->width() < scroll->widget()->minimumSizeHint().width()) {
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    }
    EXPECT_TRUE(available.contains(main->frameGeometry()))
        << "window " << main->frameGeometry().width() << "x" << main->frameGeometry().height() << " on "
        << available.width() << "x" << available.height();

    ModalScript discard({answerMessageBox(QMessageBox::Discard)});
    window->activateContext(explorer());
    EXPECT_EQ(window->currentContext(), explorer());
}

// Where the window is narrower than the page (a screen smaller than the page
// asks for leaves the window its own minimum), the page scrolls sideways:
// its right-hand part is reached with the scroll bar, not cut off.
TEST_F(SectionsContextTest, APageWiderThanTheWindowScrollsSideways)
{
    const auto model = newModel("Wide Sections", 3);
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    ASSERT_TRUE(viewer->setProfile(model->profile()));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    ASSERT_TRUE(viewer->showSections());
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    QWidget* const main = window->mainWindow();
    // A widget cannot be resized below its minimum, and opening the sections may have raised that
    // above 600, so the minimum is lowered before the resize.
    main->setMinimumSize(640, 480);
    main->resize(800, 600);
    QApplication::processEvents();
    QScrollArea* scroll = sections->scrollArea();
    QWidget* page = sections->sectionsWidget();
    // All that follows presupposes a page wider than its viewport, so this check is fatal.
    ASSERT_LT(scroll->viewport()->width(), page->minimumSizeHint().width()) << "the window holds the page";
    // The scroll area resizes its page with the window, but must stop at the page's minimum width
    // and scroll from there on.
    EXPECT_GE(page->width(), page->minimumSizeHint().width()) << "the page is squeezed";
    QScrollBar* sideways = scroll->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible()) << "a page of " << page->width() << " px in " << scroll->viewport()->width();
    // The bar's maximum is the page width less the viewport width. A page of 1100 in a viewport of
    // 600 scrolls by 500, and its right edge then maps to 1100 - 500 = 600, the viewport's own
    // width.
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    // At the scroll bar's end the page's right edge is in view.
    EXPECT_EQ(page->mapTo(scroll->viewport(), QPoint(page->width(), 0)).x(), scroll->viewport()->width());

    ModalScript discard({answerMessageBox(QMessageBox::Discard)});
    window->activateContext(explorer());
    EXPECT_EQ(window->currentContext(), explorer());
}

TEST_F(SectionsContextTest, OpeningTheSectionsShowsTheNavigatorAndTheTitleAndToolBands)
{
    const auto model = newModel("Seven Sections", 3);
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    ASSERT_TRUE(viewer->setProfile(model->profile()));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    // As a context that uses none of them leaves them.
    window->navigatorAreaWidget()->hide();
    window->contextArea()->titleArea()->hide();
    window->contextArea()->toolArea()->hide();
    ASSERT_TRUE(viewer->showSections());
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    // isHidden tells whether the widget itself was hidden, whatever its parents do, so it answers
    // directly to the hide calls above. isVisibleTo, used below, also counts hidden parents up to
    // the main window.
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_FALSE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->contextArea()->toolArea()->isHidden());
    // The page shows; the explorers' search field and view buttons, which
    // mean nothing here, do not.
    EXPECT_TRUE(sections->sectionsWidget()->isVisibleTo(window->mainWindow()));
    EXPECT_FALSE(window->mainWindow()->toolBarWidget()->searchWidget()->isVisibleTo(window->mainWindow()));
    EXPECT_FALSE(window->mainWindow()->toolBarWidget()->viewWidget()->isVisibleTo(window->mainWindow()));

    ModalScript discard({answerMessageBox(QMessageBox::Discard)});
    window->activateContext(explorer());
    EXPECT_EQ(window->currentContext(), explorer());
}

TEST_F(SectionsContextTest, ContextFactsFollowTheProfile)
{
    // Without a model the controller must still answer: the title, size and library section are
    // fixed, and the state text and icon are empty. The state text appears only after a model is
    // set, here one whose sections have not been processed.
    ShowProfileSectionsController context(nullptr);
    EXPECT_EQ(context.title(), localizeKey("SECTIONS"));
    EXPECT_EQ(context.minimumContentSize(), QSize(1100, 740));
    EXPECT_EQ(context.librarySection(), ProfilesSection);
    EXPECT_TRUE(context.stateText().empty());
    EXPECT_TRUE(context.stateIcon().isNull());
    context.setEditorModel(newModel("Facts", 3));
    EXPECT_EQ(context.stateText(), localizeKey("THIS PROFILE IS NOT FULLY SET UP."));
}

TEST_F(SectionsContextTest, ANamedUnchangedProfileIsLeftWithoutAQuestion)
{
    ShowProfileSectionsController context(nullptr);
    auto model = newModel("Quiet", 3);
    context.setEditorModel(model);
    // Saving names it; the name question is answered with the proposed name.
    ModalScript name({{[](QWidget* w) { return w->objectName() == "OctavaneRenameDialog"; },
                       [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }}});
    ASSERT_TRUE(model->save(nullptr));
    ASSERT_TRUE(model->isNamed());
    // Counts every message box that canLeave might open. An unexpected box is rejected at once, so
    // it shows up as a wrong count and not as a test that waits for an answer.
    int questions = 0;
    ModalScript any({{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                      [&](QWidget* w) {
                          ++questions;
                          static_cast<QMessageBox*>(w)->reject();
                      }}},
                    300);
    EXPECT_TRUE(context.canLeave());
    EXPECT_EQ(questions, 0);
}

// Saving a rebuilt profile into a profile folder that takes no file warns
// with the profile's file, its folder and the system's reason, and keeps the
// earlier profile; with room it saves without a word.
TEST_F(SectionsContextTest, AProfileThatCannotBeSavedIsToldWithFileFolderAndReason)
{
    // The two passes use different profile names, because the first profile is still in the
    // database when the second is made.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        ShowProfileSectionsController context(nullptr);
        const std::string name = readOnly ? "Closed" : "Open";
        // A workflow whose save offers no curve set.
        auto model = newModel(name, 3);
        context.setEditorModel(model);
        ModalScript named({{[](QWidget* w) { return w->objectName() == "OctavaneRenameDialog"; },
                            [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }}});
        ASSERT_TRUE(model->save(nullptr));
        ASSERT_TRUE(named.done());
        const std::string file = TCMSDB_ProcGetFilePath(m_library, name.c_str());
        ASSERT_FALSE(file.empty());
        const fs::path folder = fs::path(file).parent_path();
        // The save above stored a profile without processed sections. Processing them now makes
        // the next save different from the stored one, so isComplete on the stored profile tells
        // which of the two was kept.
        OctavaneViewsTest::processAllSections(*model->workData());
        model->updateModified(false);
        std::unique_ptr<ReadOnlyFolder> closed;
        if (readOnly) {
            closed = std::make_unique<ReadOnlyFolder>(folder.string());
            // An error number of 0 means the folder still accepts files, as it can when root runs
            // the tests. That is recorded as a failure, and the loop goes on so that the writable
            // case is still checked.
            if (closed->errorNumber == 0) {
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        QString text;
        ModalScript box({answerMessageBox(QMessageBox::Ok, &text)});
        context.save();
        // The number is copied before reset destroys the object that holds it. The reset also ends
        // the read-only state, so the next pass and the teardown can write again.
        const int error = closed ? closed->errorNumber : 0;
        closed.reset();
        const auto stored = colorObjectDatabaseModel()->profiles()->findProfile(name);
        ASSERT_NE(stored, nullptr);
        if (!readOnly) {
            // done() is false only while the scripted answer is unused, so this shows that no box
            // came up.
            EXPECT_FALSE(box.done());
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
            EXPECT_TRUE(stored->isComplete());
            continue;
        }
        EXPECT_TRUE(box.done());
        EXPECT_EQ(text.toStdString(), "COULD NOT SAVE OCTAVANE PROFILE. THE FILE " + fs::path(file).filename().string()
                                          + " COULD NOT BE WRITTEN IN THE FOLDER " + folder.string() + " ("
                                          + std::strerror(error) + ").");
        // The stored profile dates from before the sections were processed. Were it complete, the
        // refused save would have replaced it.
        EXPECT_FALSE(stored->isComplete());
    }
}

TEST_F(SectionsContextTest, SavingOnLeaveNamesTheProfileOrKeepsTheContext)
{
    ShowProfileSectionsController context(nullptr);
    auto model = newModel("Leaving", 3);
    context.setEditorModel(model);
    const auto renameDialog = [](QWidget* w) { return w->objectName() == "OctavaneRenameDialog"; };
    // clang-format off
    const struct { bool nameAccepted; bool leaves; } table[] = {
        {false, false},  // the name question cancelled: the context stays
        {true,  true},
    };
    // clang-format on
    for (const auto& row : table) {
        // The steps follow the order of the boxes: first Save, then the name. Both rows use the
        // same model and their order matters, because the cancelled row leaves the profile unnamed
        // and so the name is asked for again in the next; after an accepted name there would be no
        // second question.
        ModalScript script({answerMessageBox(QMessageBox::Save), {renameDialog, [&row](QWidget* w) {
                                                                      row.nameAccepted
                                                                          ? static_cast<QDialog*>(w)->accept()
                                                                          : static_cast<QDialog*>(w)->reject();
                                                                  }}});
        EXPECT_EQ(context.canLeave(), row.leaves) << row.nameAccepted;
        EXPECT_TRUE(script.done());
    }
    EXPECT_TRUE(model->isNamed());
}

// Save, answered on leaving the sections in a window, saves and the window
// goes where the user went: to the context chosen, or closed.
TEST_F(SectionsContextTest, SavingOnLeaveInAWindowGoesWhereTheUserWent)
{
    const auto renameDialog = [](QWidget* w) { return w->objectName() == "OctavaneRenameDialog"; };
    const auto model = newModel("Leave Saved", 3);
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    ASSERT_TRUE(viewer->setProfile(model->profile()));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    ASSERT_TRUE(viewer->showSections());
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    // Held here so that the model's state can still be read after the context has been left.
    const OctavaneProfileEditorModelPtr editor = sections->editorModel();
    {
        ModalScript script({answerMessageBox(QMessageBox::Save),
                            {renameDialog, [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }}});
        EXPECT_TRUE(window->activateContext(explorer()));
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(window->currentContext(), explorer());
    EXPECT_EQ(sections->scrollArea(), nullptr);
    EXPECT_TRUE(editor->isNamed());
    EXPECT_FALSE(editor->isModified());

    // Changed again and the window closed: saved, and the window closes.
    ASSERT_TRUE(window->activateContext(viewer.get()));
    ASSERT_TRUE(viewer->showSections());
    // The second visit must reuse the same controller, which is why the pointer from the first
    // visit still serves below.
    ASSERT_EQ(window->currentContext(), sections);
    // The profile was saved on the first visit and would be left without a question. Marking it
    // modified brings the question back, and since it now has a name, the script needs no step for
    // the name dialog.
    sections->editorModel()->updateModified(true);
    ASSERT_TRUE(sections->editorModel()->isModified());
    const OctavaneProfileEditorModelPtr second = sections->editorModel();
    Application* app = Application::instance();
    {
        ModalScript script({answerMessageBox(QMessageBox::Save)});
        window->mainWindow()->close();
        EXPECT_TRUE(script.done());
    }
    // The question is answered inside close(), but the window count may drop later, so it is
    // waited for.
    EXPECT_TRUE(waitUntil([app] { return app->windowCount() == 0; }));
    EXPECT_FALSE(second->isModified());
    // The closed window must not be reached through the member again.
    window = nullptr;
}

TEST_F(SectionsContextTest, SaveCurveSetRunsTheDialogOnTheProfilesWorkData)
{
    const auto model = newModel("Curves Source", 0);
    model->workData()->setProfileName("Curves Source");
    ShowProfileSectionsController context(nullptr);
    context.setEditorModel(model);
    QString name;
    bool seen = false;
    // saveCurveSet blocks until its dialog closes, so the checks are queued beforehand and run
    // from the dialog's own event loop. A failed assertion in the lambda leaves only the lambda,
    // so seen is what tells the test that the dialog was really found.
    QTimer::singleShot(0, [&name, &seen] {
        auto* dialog = qobject_cast<OvSaveCurvesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        name = dialog->nameEdit()->text();
        // Seven channels of CMYKOGV.
        EXPECT_EQ(dialog->channelList()->listModel()->sourceListModel()->size(), 7);
        // Ends the modal loop and lets saveCurveSet return without saving a curve set.
        dialog->reject();
    });
    context.saveCurveSet();
    EXPECT_TRUE(seen);
    EXPECT_EQ(name, QStringLiteral("Curves Source"));
}

// The rule depends on four plain values, so no fixture is needed. Each of the four refused rows
// differs from the first row in one value, which shows that every condition can refuse the offer
// by itself.
TEST(SectionsContextCurveSet, IsOfferedAfterASaveThatMadeASynchronisedProfile)
{
    // clang-format off
    const struct { bool changed; int workflow; bool processed; bool complete; bool offered; } table[] = {
        {true,  0, true,  true,  true},
        {true,  1, true,  true,  true},
        {true,  2, true,  true,  true},
        {true,  3, true,  true,  false},  // no synchronisation, no press curves
        {false, 0, true,  true,  false},  // nothing new was saved
        {true,  0, false, true,  false},
        {true,  0, true,  false, false},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(offersCurveSetAfterSave(row.changed, row.workflow, row.processed, row.complete), row.offered)
            << row.changed << row.workflow << row.processed << row.complete;
}

// The folder and the name are joined with exactly one separator: /e/ does not end up with two, and
// an empty folder gives a bare relative name, not a path at the root.
TEST_F(SectionsContextTest, TheExportProposesTheProfileNameInTheExportFolder)
{
    // clang-format off
    const struct { const char* folder; const char* profile; const char* path; } table[] = {
        {"/exports", "P",     "/exports/P_unsynchronized"},
        {"",         "P",     "P_unsynchronized"},
        {"/e/",      "Proof", "/e/Proof_unsynchronized"},
    };
    // clang-format on
    for (const auto& row : table)
        EXPECT_EQ(unsynchronizedExportPath(row.folder, row.profile), row.path) << row.folder;
}

TEST_F(SectionsContextTest, UnsynchronizedDataLeaveOutSamplesOfInksBeyondTheProfile)
{
    auto model = newModel("Export", 0);
    const OvWizardDataPtr data = model->workData();
    ShowProfileSectionsController context(nullptr);
    context.setEditorModel(model);
    const fs::path out = m_dir / "unsync.txt";

    // Without smoothed data nothing is written.
    context.writeUnsynchronizedData(QString::fromStdString(out.string()));
    EXPECT_FALSE(fs::exists(out));

    // Three samples on eight channels: paper, then 100 of ink 1 with 50 of ink 6, then 40 of ink
    // 8. A profile of seven inks can print the first two, so the export must hold two samples of
    // seven channels.
    const std::string chart = "CGATS.17\nNUMBER_OF_FIELDS 9\nBEGIN_DATA_FORMAT\nSAMPLE_ID 8CLR_1 8CLR_2 8CLR_3 "
                              "8CLR_4 8CLR_5 8CLR_6 8CLR_7 8CLR_8\nEND_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
                              "1 0 0 0 0 0 0 0 0\n2 100 0 0 0 0 50 0 0\n3 0 0 0 0 0 0 0 40\nEND_DATA\n";
    // The export reads its patches from this chart in the resource folder. The stream is a
    // temporary that closes at the end of the statement, so the file is complete before the export
    // opens it.
    std::ofstream(fs::path(resourcePath("Tonalis")) / "OctavaneChart_CMYK_OGB.it8") << chart;
    const std::string section = "CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M "
                                "CMYK_Y CMYK_K LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n"
                                "1 0 0 0 0 95 0 0\nEND_DATA\n";
    // The call above wrote nothing for want of smoothed data, so every section is given some here.
    // One paper patch is enough for the export to go ahead.
    for (const OvnSectionPtr& s : data->sections())
        data->setSmoothedData(
            s, boost::make_shared<OvnDatasetStruct>(-1, boost::make_shared<TCgats>(TCgats::FromText(section)), "SMOOTH",
                                                    "-", QDateTime(), std::string(), true));
    context.writeUnsynchronizedData(QString::fromStdString(out.string()));
    ASSERT_TRUE(fs::exists(out));
    const TCgats written(out.c_str());
    ASSERT_TRUE(written.IsValid());
    // The third sample prints the eighth ink, which the profile lacks.
    EXPECT_EQ(written.GetNrSamples(0), 2);
    EXPECT_EQ(written.GetNrProcessColors(0), 7);
    EXPECT_TRUE(written.ContainsLab(0));
    EXPECT_FALSE(written.ContainsWaveLengths(0)) << "the temporary profile is illuminant-dependent";
    // One place for each of the profile's seven inks. Counting from 0, sample 1 is the second
    // chart line, and its values for inks 1 and 6 arrive at places 0 and 5.
    double device[7];
    ASSERT_EQ(written.GetCoordinates(0, 1, device), 0);
    EXPECT_NEAR(device[0], 100.0, 1e-6);
    EXPECT_NEAR(device[5], 50.0, 1e-6);
    double paper[3];
    double cyan[3];
    written.GetLab(0, 0, paper);
    written.GetLab(0, 1, cyan);
    // The first Lab value is lightness. Bare paper must come out lighter than the patch with 100
    // and 50 of ink, so the colours do follow the device values.
    EXPECT_GT(paper[0], cyan[0]);
    // The temporary profile does not stay in the database.
    EXPECT_EQ(colorObjectDatabaseModel()->profiles()->findProfile("_tmp_temp_profile"), nullptr);

    // A chart of which every sample prints an ink beyond the profile's keeps
    // no sample: the library makes no CGATS of none, and nothing is written.
    std::ofstream(fs::path(resourcePath("Tonalis")) / "OctavaneChart_CMYK_OGB.it8")
        << "CGATS.17\nNUMBER_OF_FIELDS 9\nBEGIN_DATA_FORMAT\nSAMPLE_ID 8CLR_1 8CLR_2 8CLR_3 8CLR_4 8CLR_5 8CLR_6 "
           "8CLR_7 8CLR_8\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1 0 0 0 0 0 0 0 40\nEND_DATA\n";
    // A new file name is needed, because unsync.txt exists from the export above and would hide
    // whether this one wrote anything.
    const fs::path none = m_dir / "none.txt";
    context.writeUnsynchronizedData(QString::fromStdString(none.string()));
    EXPECT_FALSE(fs::exists(none));
    // The first chart is put back so that the next export has samples to write and can fail only
    // because of the folder.
    std::ofstream(fs::path(resourcePath("Tonalis")) / "OctavaneChart_CMYK_OGB.it8") << chart;

    // The export into a folder that takes no file says which file, where
    // and why, and leaves the earlier file as it was.
    const fs::path locked = m_dir / "locked";
    fs::create_directories(locked);
    {
        // The inner block closes the stream, so the text is on disk before the folder becomes
        // read-only.
        std::ofstream(locked / "unsync.txt") << "earlier";
    }
    ReadOnlyFolder readOnly(locked.string());
    ASSERT_NE(readOnly.errorNumber, 0);
    // Stands in for the file dialog and returns the path at once, so the only box left to answer
    // is the warning.
    context.setSaveFileDialog([&](QWidget*, const QString&, const QString&, const QString&) {
        return QString::fromStdString((locked / "unsync.txt").string());
    });
    QString text;
    ModalScript box({answerMessageBox(QMessageBox::Ok, &text)});
    context.exportUnsynchronizedData();
    EXPECT_TRUE(box.done());
    EXPECT_EQ(text.toStdString(), "ERROR SAVING CGATS FILE. THE FILE unsync.txt COULD NOT BE WRITTEN IN THE FOLDER "
                                      + locked.string() + " (" + std::strerror(readOnly.errorNumber) + ").");
    std::ifstream earlier(locked / "unsync.txt");
    std::stringstream kept;
    kept << earlier.rdbuf();
    EXPECT_EQ(kept.str(), "earlier");
    // One entry in the folder means that the refused export left no partial or temporary file
    // beside the earlier one.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// Each box of the sections context stands on the window it was opened from,
// not at the screen's corner: the refusal to open a profile, the question on
// leaving and the question on reverting.
TEST_F(SectionsContextTest, EveryBoxOfTheSectionsStandsOnItsWindow)
{
    openWindow();
    ASSERT_NE(explorer(), nullptr);
    QWidget* const main = window->mainWindow();
    std::vector<QWidget*> parents;
    // Builds a script step that notes the window a box belongs to and then presses the given
    // button. The parent is read first, because the click closes the box. A box without a parent
    // is noted as null and fails the comparison at the end.
    auto answer = [&parents](QMessageBox::StandardButton button) {
        return ModalScript::Step{[](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                                 [&parents, button](QWidget* w) {
                                     parents.push_back(w->parentWidget() ? w->parentWidget()->window() : nullptr);
                                     static_cast<QMessageBox*>(w)->button(button)->click();
                                 }};
    };

    auto viewer = boost::make_shared<ProfileViewerController>(explorer());
    viewer->ensureInitialized(window);
    auto* context = dynamic_cast<ShowProfileSectionsController*>(viewer->sectionsContext());
    ASSERT_NE(context, nullptr);
    // openProfile is called below without activating the context, so the context is tied to the
    // window by hand, and only if the viewer has not already done so.
    if (!context->isInitialized())
        context->ensureInitialized(window);
    const auto press = colorObjectDatabaseModel()->profiles()->findProfile("Octavane Press");
    ASSERT_NE(press, nullptr);
    {
        ModalScript refusal({answer(QMessageBox::Ok)});
        EXPECT_FALSE(context->openProfile(press));
        EXPECT_TRUE(refusal.done());
    }

    // Only the profile is kept and the temporary model is released at the end of the statement, so
    // the sections are opened from the profile alone.
    const auto profile = newModel("On Its Window", 3)->profile();
    ASSERT_TRUE(viewer->setProfile(profile));
    ASSERT_TRUE(window->activateContext(viewer.get()));
    ASSERT_TRUE(viewer->showSections());
    auto* sections = dynamic_cast<ShowProfileSectionsController*>(window->currentContext());
    ASSERT_NE(sections, nullptr);
    {
        ModalScript keep({answer(QMessageBox::Cancel)});
        // Cancel keeps the unsaved state, so leaving the sections afterwards still has something
        // to ask about.
        sections->revert();
        EXPECT_TRUE(keep.done());
    }
    {
        ModalScript discard({answer(QMessageBox::Discard)});
        window->activateContext(explorer());
        EXPECT_TRUE(discard.done());
    }
    // In order: the refused profile, the question on reverting and the question on leaving. The
    // comparison checks the number of boxes as well as their windows.
    EXPECT_EQ(parents, (std::vector<QWidget*>{main, main, main}));
}

} // namespace

namespace {

// The program's own English catalogue, so that the message reads as a user
// reads it.
class ProgramCatalogue : public Kestrix::Packages::Package
{
public:
    // ZQ_SOURCE_DIR has to be a string literal, since the relative part is joined to it at compile
    // time.
    Kestrix::FileSpec GetFolder() const override
    {
        return Kestrix::FileSpec(fs::path(ZQ_SOURCE_DIR "/../../ChromacoreAssistant/Resources").u16string());
    }
};

// The demo's old extended-gamut profile has an ink the library lacks, no ink
// set and no section data: the message names the profile, each reason and
// what to do about it.
TEST_F(SectionsContextTest, AProfileThatCannotBeOpenedSaysWhyAndWhatToDo)
{
    // Clear at the end removes all packages, so any loaded before would be lost to later tests.
    // Those tests also compare with bare message keys, which holds only while no catalogue is
    // loaded.
    ASSERT_EQ(Kestrix::Packages::GetInstance().Count(), 0u);
    const char* const savedLocale = std::getenv("LC_ALL");
    // The text is copied because setenv may invalidate what getenv returned. After that the old
    // pointer serves only to tell whether the variable was set at all.
    const std::string locale = savedLocale ? savedLocale : "";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    // The locale is set before this, so the messages come out in English whatever language the
    // machine uses.
    Kestrix::Packages::GetInstance().PushPackage(new ProgramCatalogue);

    const std::string head = "Could not open the sections of the Octavane profile '%1':";
    const std::string ink = "Its ink Spot/Deep Red is not in the ink library. Add the ink to one of the ink books.";
    const std::string inkSet = "Its inks form none of the Octavane ink sets. Choose New Octavane profile to make a "
                               "profile on one of those ink sets.";
    const std::string records = "Its section data are not among the task records of these color settings. Import "
                                "the profile again from a file exported with its section data.";
    // Fills the %1 in the heading with the profile's name, as the program does for its own
    // message.
    auto headOf = [&](const std::string& name) { return QString::fromStdString(head).arg(name.c_str()).toStdString(); };

    const auto press = colorObjectDatabaseModel()->profiles()->findProfile("Octavane Press");
    ASSERT_NE(press, nullptr);
    ASSERT_EQ(press->inkSetNumber(), -1);
    {
        ShowProfileSectionsController context(nullptr);
        QString text;
        ModalScript box({answerMessageBox(QMessageBox::Ok, &text)});
        EXPECT_FALSE(context.openProfile(press));
        // The ink reason is absent at this point, because the library still holds Spot/Deep Red
        // until the rename below. The reasons come one to a line, the ink set before the section
        // data.
        EXPECT_EQ(text.toStdString(), headOf("Octavane Press") + "\n" + inkSet + "\n" + records);
        // A refused profile must leave the controller without a model, not with a half-opened one.
        EXPECT_EQ(context.editorModel(), nullptr);
    }
    // Its spot ink renamed in the library: that ink is missing too.
    const InkModelPtr red = findInk("Spot", "Deep Red");
    ASSERT_NE(red, nullptr);
    red->rename("Crimson", nullptr);
    // The profile still asks for Deep Red by name, so the rename adds the ink line ahead of the
    // other two. The reason passed in, no record, does not appear, because causes were found in
    // the profile itself.
    EXPECT_EQ(sectionsOpenFailureText(press, "no record"),
              headOf("Octavane Press") + "\n" + ink + "\n" + inkSet + "\n" + records);

    // A profile with nothing amiss that still fails gives the failure's own
    // reason.
    const auto fine = newModel("Fine Sections", 3)->profile();
    // With no cause found in the profile, the reason passed in is the only explanation and closes
    // the message.
    EXPECT_EQ(sectionsOpenFailureText(fine, "disk full"),
              headOf("Fine Sections") + "\nIts section data could not be read: disk full");

    Kestrix::Packages::GetInstance().Clear();
    // A variable that was absent is removed again, since an empty LC_ALL is not the same as none.
    if (savedLocale)
        ::setenv("LC_ALL", locale.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
