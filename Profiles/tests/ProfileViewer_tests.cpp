/*
 * Tests the profile viewer from its parts up to the whole window: the info labels, the viewer
 * widget, the controller that enables the window's verbs, the shrinking dialog, and the edits that
 * change a profile's measurement file. The fixture's profiles are set up through sidecar lines or
 * a written measurement file, then loaded into a widget or given to the controller, and the result
 * is read back from labels, actions, message boxes or the files on disk. Several tests replace
 * program-wide state, such as the connection instance or the registered makers, and put it back at
 * the end because later tests share it. Modal boxes are answered by a MessageBoxAnswerer, which
 * has to exist before the call that opens the box.
 */
#include "Profiles/ProfileInfoWidget.h"
#include "Profiles/ProfileShrinkingDialog.h"
#include "Profiles/ProfileViewerController.h"
#include "Profiles/ProfileViewerWidget.h"
#include "ProfilesTestSupport.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/ContextArea.h"
#include "Controller/NavigatorArea.h"
#include "Controller/tests/MessageBoxAnswerer.h"
#include "Imported/HueCoreShared/ProfileQueries.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueKernelShared/Measurement.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ProoferModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/VynDeviceSettings.h"
#include "AppServices/OffGuiThread.h"

#include <atomic>
#include "AppServices/Progress.h"
#include "View/TranslatedTexts.h"
#include "View/TwoDViewer.h"
#include "WizardParts/InksListWidget.h"
#include "View/tests/ModalScript.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <boost/make_shared.hpp>

#include <fstream>
#include <stdexcept>

namespace {

// XYZ of the D50 reference white with Y scaled to 1, the white that labOf hands to GetLab. The
// expected Lab numbers in the tests hold only relative to this white.
const double kD50[3] = {0.9642, 1.0, 0.8249};

// Fixture that adds to ProfilesTest what the viewer tests share: a known set of measurements, a
// way to read one back as Lab, and the set of verbs the window currently enables.
class ProfileViewerTest : public ProfilesTest
{
protected:
    // Measurement data for a two-ink ramp profile: paper, C 50/100, M 100,
    // and C+M.
    void writeMeasurements(const std::string& name)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the method returns. The tests compute with these numbers:
        // changing a row here means changing the expectations of the shrinking and linearizing
        // tests too.
        std::ofstream(profileFile(name, ".meas.txt")) << "CGATS.17\nNUMBER_OF_FIELDS\t6\nBEGIN_DATA_FORMAT\n"
                                                         "SAMPLE_ID\tPC2_1\tPC2_2\tLAB_L\tLAB_A\tLAB_B\n"
                                                         "END_DATA_FORMAT\nNUMBER_OF_SETS\t5\nBEGIN_DATA\n"
                                                         "1\t0\t0\t95\t0\t0\n"
                                                         "2\t50\t0\t85\t-10\t-10\n"
                                                         "3\t100\t0\t55\t-37\t-50\n"
                                                         "4\t0\t100\t48\t74\t-3\n"
                                                         "5\t100\t100\t24\t22\t-46\n"
                                                         "END_DATA\n";
    }
    // Samples count from 0 while the SAMPLE_ID column starts at 1, so sample 0 is the paper, 2 is
    // C 100 and 3 is M 100. The index has to lie within the file's five rows, as the sample is
    // used without a check.
    static std::array<double, 3> labOf(const TProcEditor& editor, unsigned sample)
    {
        std::array<double, 3> lab{};
        editor.GetSample(sample)->GetLab(0, 0, kD50, lab.data());
        return lab;
    }
    std::set<int> enabledVerbs()
    {
        // The actions are brought up to date first, as otherwise the set could still describe the
        // context or profile that was active before.
        window->updateActions();
        std::set<int> ids;
        // Only these six verbs are looked at, so a change to another action goes unnoticed here.
        // An id for which the window has no action counts as disabled.
        for (const int id : {ActionId::Export, ActionId::ViewMeasurements, ActionId::Linearize, ActionId::ShrinkGamut,
                             ActionId::Standardize, ActionId::OpenSections})
            if (QAction* action = window->actions()->action(id); action && action->isEnabled())
                ids.insert(id);
        return ids;
    }
};

// The name has to be that of a label the widget holds, since the result is used without a check.
QString text(const ProfileInfoWidget& widget, const char* name) { return widget.valueLabel(name)->text(); }

} // namespace

// A connection that counts the proofers' reads: a refresh is a read in
// place on the caller's thread, a read of its devices alone is the
// background read of a list's question, on a worker.
struct CountingConnection : VynConnectionModel
{
    CountingConnection() : VynConnectionModel("counting-server", nullptr) {}
    bool refresh(Progress*) override
    {
        // Only calls on the GUI thread count, because those are the ones that would block the
        // window. A refresh made on another thread passes uncounted.
        if (onGuiThread())
            ++readsInPlace;
        // Nothing was read, so the proofers stay without children and the widgets have to fall
        // back on what the profile itself stores.
        return false;
    }
    VynDeviceSettingsRead readDevices(Progress*) const override
    {
        ++readsInTheBackground;
        return VynDeviceSettingsRead();
    }
    // A plain int is enough: it is raised only on the GUI thread, which is also where the test
    // reads it.
    int readsInPlace = 0;
    // Atomic because a worker raises it while the test's thread reads it, and mutable because
    // readDevices is const.
    mutable std::atomic<int> readsInTheBackground{0};
};

// The profile's device is named from the proofers of the last read: the
// info shown as a profile is opened or selected, while the proofers were
// not read yet, reads nothing in place on the GUI thread (where the window
// would wait on the proof server); the read goes on in the background.
TEST_F(ProfileViewerTest, InfoWidgetNamesTheDeviceFromTheLastReadWithoutReadingTheProofersInPlace)
{
    withSidecarLine("Proof Paper", "inklimit=Limit A");
    const auto connection = boost::make_shared<CountingConnection>();
    // The instance is program-wide, so the models reach the counting connection without being told
    // of it. It has to be taken out again at the end of the test.
    VynConnectionModel::setInstance(connection);
    const auto proofers = colorObjectDatabaseModel()->proofers();
    // Puts the proofers back into the unread state. Had an earlier test left them loaded, the
    // widgets would find them there and the counts would prove nothing.
    proofers->unloadChildren();
    {
        ProfileInfoWidget info(profile("Proof Paper"), nullptr);
        EXPECT_EQ(text(info, "PROFILE INFO WIDGET - DEVICE TEXT"), "Proofer One");
        // The second way in: an empty widget that gets its profile through load, as on a change of
        // selection. It has to avoid the read in place just as the constructor does.
        ProfileInfoWidget selected(nullptr, nullptr);
        selected.load(profile("Proof Paper"), nullptr);
        EXPECT_EQ(connection->readsInPlace, 0) << "the proofers were read in place, on the GUI thread";
    }
    // The order matters: first the worker has to finish, then the events it may have posted to
    // this thread are delivered, and only then are the count checked and the connection removed.
    EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    QCoreApplication::sendPostedEvents();
    // Two widgets asked for the device, yet one read is expected: the second question must not
    // start a read of its own.
    EXPECT_EQ(connection->readsInTheBackground.load(), 1) << "the proofers were not read in the background";
    VynConnectionModel::setInstance(nullptr);
    // Drops what was learnt through the counting connection, so that the next user of the proofers
    // reads them afresh.
    proofers->unloadChildren();
}

TEST_F(ProfileViewerTest, InfoWidgetShowsTheProfilesFactsAndDashesForMissingOnes)
{
    withSidecarLine("Proof Paper", "inklimit=Limit A");
    ProfileInfoWidget info(profile("Proof Paper"), nullptr);
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - PROFILE NAME TEXT"), "Proof Paper");
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - SPECTRO TEXT"), "-");
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - GEOMETRY TEXT"), "-");
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - SCREENING TEXT"), "Stochastic");
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - DEVICE TEXT"), "Proofer One"); // no such proofer: the stored name
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - DATA TYPE TEXT"), translateToQString("XYZ"));
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - IS EDITED TEXT"), translateToQString("NO"));
    // Both a linearisation file and an ink limitation: the file in row 14,
    // the limitation in row 18.
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - INK LIMIT OR QLF TITLE"), translateToQString("LINEARIZATION FILE:"));
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - INK LIMIT OR QLF TEXT"), "proof.qlf");
    EXPECT_EQ(text(info, "PROFILE INFO WIDGET - INK LIMITATION"), "Limit A");
    EXPECT_NE(text(info, "PROFILE INFO WIDGET - CREATION DATE TEXT"), "-");

    // The same labels without a linearisation file: row 14 then changes its title to the ink
    // limitation set, and the missing limitation itself is shown as a dash. Before the first load
    // the labels are empty, not dashed, which tells "no profile" from "no value".
    ProfileInfoWidget offset(nullptr, nullptr);
    EXPECT_EQ(text(offset, "PROFILE INFO WIDGET - PROFILE NAME TEXT"), "") << "no profile: empty labels";
    offset.load(profile("Offset CMYK"), nullptr);
    EXPECT_EQ(text(offset, "PROFILE INFO WIDGET - INK LIMITATION"), "-");
    EXPECT_EQ(text(offset, "PROFILE INFO WIDGET - INK LIMIT OR QLF TITLE"), translateToQString("INK LIMITATION SET:"));
    EXPECT_EQ(text(offset, "PROFILE INFO WIDGET - CHART NAME TEXT"), "Offset Chart");
}

// The version is stored as a whole number of tenths: 122 is shown as 12.2 and 1 as 0.1. Zero means
// that the profile was not shrunk, and then the version label is hidden instead of showing 0.0.
TEST_F(ProfileViewerTest, InfoWidgetShowsTheVersionOnlyForStandardizedProfiles)
{
    // clang-format off
    const struct { const char* line; const char* shrunk; bool versionShown; const char* version; } table[] = {
        {"version=0",   "NO",  false, ""},
        {"version=1",   "YES", true,  "0.1"},
        {"version=122", "YES", true,  "12.2"},
    };
    // clang-format on
    for (const auto& row : table) {
        const ProfileModelPtr p = withSidecarLine("Mixed Press", row.line);
        ProfileInfoWidget info(p, nullptr);
        EXPECT_EQ(text(info, "PROFILE INFO WIDGET - WAS SHRUNK TEXT"), translateToQString(row.shrunk)) << row.line;
        // The widget is not shown in this test, so isVisible would be false for every label.
        // isHidden tells whether the label itself was hidden, which is what differs between the
        // rows.
        EXPECT_EQ(!info.valueLabel("PROFILE INFO WIDGET - VERSION TEXT")->isHidden(), row.versionShown) << row.line;
        if (row.versionShown)
            EXPECT_EQ(text(info, "PROFILE INFO WIDGET - VERSION TEXT"), row.version) << row.line;
    }
}

TEST_F(ProfileViewerTest, InfoWidgetReportsItsProgressAtTheMarks)
{
    // Keeps the values in the order in which they arrive, so the comparison below catches a
    // skipped, repeated or swapped mark as well as a wrong one.
    struct Recorder : Progress
    {
        std::vector<double> values;
        void emitValueSet(double percent) override { values.push_back(percent); }
    } recorder;
    ProfileInfoWidget info(nullptr, nullptr);
    info.load(profile("Proof Paper"), &recorder);
    EXPECT_EQ(recorder.values, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(ProfileViewerTest, InfoDialogShowsTheProfileUnderItsName)
{
    ProfileInfoDialog dialog(profile("sRGB"), nullptr, Qt::WindowFlags());
    EXPECT_EQ(dialog.windowTitle(), "sRGB");
    EXPECT_EQ(dialog.okButton()->text(), translateToQString("OK"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // Queued before exec because exec does not return until the dialog is closed. The click runs
    // inside the dialog's own event loop and ends it.
    QTimer::singleShot(0, [&dialog] { dialog.okButton()->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

TEST_F(ProfileViewerTest, ViewerWidgetShowsTheGamutOrTheUnderConstructionPanel)
{
    ProfileViewerWidget complete(nullptr, profile("Proof Paper"));
    EXPECT_EQ(complete.stack()->currentWidget(), static_cast<QWidget*>(complete.viewer()));
    EXPECT_EQ(complete.viewer()->objectName(), "PROFILE INFO TWODVIEWER");
    EXPECT_EQ(complete.inksList()->objectName(), "PROFILE INFO INKS SELECTOR WIDGET");

    // A profile that is not fully set up switches the stack to the other page. Its message is
    // empty here, whereas the extended-gamut profile below gets a hint naming the tool button to
    // click.
    ProfileViewerWidget incomplete(nullptr, profile("Unused Press"));
    EXPECT_EQ(incomplete.stack()->currentWidget(), static_cast<QWidget*>(incomplete.underConstruction()));
    EXPECT_EQ(incomplete.underConstruction()->messageLabel()->text(), "");

    ProfileUnderConstructionWidget panel(nullptr);
    panel.setProfile(profile("Octavane Press"));
    EXPECT_EQ(panel.messageLabel()->text(),
              translateToQString("CLICK THE %1 TOOL BUTTON TO SET UP YOUR PROFILE SECTIONS.")
                  .arg(translateToQString("OPEN SECTIONS")));
}

// At its own minimum the viewer shows every channel row and the information
// form at its full height; in the window it scrolls where the window is
// smaller, so that it asks the window for no room of its own.
TEST_F(ProfileViewerTest, ViewerShowsEveryChannelInTheRoomItAsksFor)
{
    // The long name forces a value wider than the panel's usual width, which the label width check
    // below needs in order to mean anything.
    withSidecarLine("Proof Paper", "inklimit=An ink limitation named at greater length than the panel is wide");
    const ProfileModelPtr proof = profile("Proof Paper");
    ASSERT_GE(proof->inks().size(), 3u) << "a profile with more channels than the squeezed list showed";
    ProfileViewerWidget widget(nullptr, proof);
    // The smallest size the widget claims to manage with is the hardest case. It has to be shown
    // and its events processed before measuring, because the layout settles the children's
    // geometry only then.
    widget.resize(widget.minimumSizeHint());
    widget.show();
    QCoreApplication::processEvents();
    InksListWidget* inks = widget.inksList();
    ASSERT_EQ(inks->model()->rowCount(), static_cast<int>(proof->inks().size()));
    for (int row = 0; row < inks->model()->rowCount(); ++row) {
        // visualRect is relative to the viewport, so a row that is scrolled out or cut off lies
        // outside 0 to the viewport's height. QRect's bottom is the last row of pixels inside: a
        // cell at 40 that is 20 high ends at 59 and just fits a height of 60, hence the strict
        // comparison.
        const QRect cell = inks->visualRect(inks->model()->index(row, 0));
        EXPECT_TRUE(cell.top() >= 0 && cell.bottom() < inks->viewport()->height())
            << "row " << row << " at " << cell.y() << " of " << inks->viewport()->height();
    }
    // Labels that wrap are left out because the height they need depends on the width they get.
    // Hidden and empty labels have nothing that could be cut.
    for (QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap()) {
            EXPECT_GE(label->height(), label->minimumSizeHint().height()) << label->text().toStdString();
            // A value longer than the panel's usual width (a creation date in
            // a locale's long format, a long ink limitation's name) is shown
            // whole, not cut at the panel's edge.
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
        }

    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(explorer->viewer()->setProfile(proof));
    ASSERT_TRUE(window->activateContext(explorer->viewer()));
    // The invalid size means that the context sets no minimum, so a small window is not forced to
    // grow when the viewer is opened.
    EXPECT_EQ(explorer->viewer()->minimumContentSize(), QSize(-1, -1));
    auto* area = qobject_cast<QScrollArea*>(explorer->viewer()->contextWidget());
    ASSERT_NE(area, nullptr) << "the viewer is shown in a scroll area";
    EXPECT_EQ(area->widget(), explorer->viewer()->viewerWidget());
    EXPECT_TRUE(area->widgetResizable());
    // The scroll area has to ask for less height than its content does, otherwise the window would
    // still be held to the content's minimum.
    EXPECT_LT(area->minimumSizeHint().height(), widget.minimumSizeHint().height());
}

TEST_F(ProfileViewerTest, OpeningAProfileShowsTheNavigatorAndTheTitleAndToolBands)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(explorer->viewer()->setProfile(profile("Proof Paper")));
    // As a context that uses none of them leaves them.
    window->navigatorAreaWidget()->hide();
    window->contextArea()->toolArea()->hide();
    ASSERT_TRUE(window->activateContext(explorer->viewer()));
    EXPECT_FALSE(window->navigatorAreaWidget()->isHidden());
    EXPECT_FALSE(window->contextArea()->titleArea()->isHidden());
    EXPECT_FALSE(window->contextArea()->toolArea()->isHidden());
}

TEST_F(ProfileViewerTest, ViewerConnectsTheVerbsThatTheProfileAllows)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    using namespace ActionId;
    // Gives a profile to the viewer, activates it and compares the whole set of enabled verbs, so
    // an extra verb fails as well as a missing one. The ASSERTs leave only this lambda: after a
    // failure the test goes on with the next profile.
    const auto check = [&](const char* name, const std::set<int>& verbs, const char* tip) {
        ASSERT_TRUE(explorer->viewer()->setProfile(profile(name)));
        ASSERT_TRUE(window->activateContext(explorer->viewer()));
        EXPECT_EQ(enabledVerbs(), verbs) << name;
        EXPECT_EQ(window->actions()->action(ShrinkGamut)->statusTip(), translateToQString(tip)) << name;
        // Going back to the explorer makes the next activation a real change of context, not a
        // repeat of the current one.
        window->activateContext(explorer);
    };
    // ICC profiles: no measurements, no linearization, never canonical.
    check("Offset CMYK", {Export}, "THIS IS A CANONICAL PROFILE AND CAN NOT BE SHRUNK AGAIN.");
    // The same verbs as for the profile before, but another reason for the refusal, so the tip has
    // to be chosen by the profile and not merely by the verb being disabled.
    check("sRGB", {Export}, "ONLY VANTREL PROFILES CAN BE TURNED INTO CANONICAL PROFILES.");
    // The library's own format, used by no press.
    check("Proof Paper", {Export, ViewMeasurements, Linearize, ShrinkGamut, Standardize}, "SHRINK GAMUT (TIP)");
    // Once the profile has a version it counts as canonical: shrinking and standardizing go, while
    // export, measurements and linearizing stay.
    withSidecarLine("Proof Paper", "version=122");
    check("Proof Paper", {Export, ViewMeasurements, Linearize},
          "THIS IS A CANONICAL PROFILE AND CAN NOT BE SHRUNK AGAIN.");
    // An incomplete extended-gamut profile: neither export nor measurements.
    withSidecarLine("Octavane Press", "complete=0");
    check("Octavane Press", {Linearize, ShrinkGamut, Standardize}, "SHRINK GAMUT (TIP)");
    // Write protection outranks the rest: the profile loses even the verbs it had while merely
    // incomplete.
    withSidecarLine("Octavane Press", "protected=1");
    check("Octavane Press", {}, "THIS PROFILE IS READ ONLY AND CAN NOT BE SHRUNK.");
    explorer->viewer()->setProfile(profile("Unused Press"));
    EXPECT_EQ(explorer->viewer()->stateText(), localizeKey("THIS PROFILE IS NOT FULLY SET UP."));
    explorer->viewer()->setProfile(profile("calibrator"));
    EXPECT_EQ(explorer->viewer()->stateText(), "");
    EXPECT_FALSE(explorer->viewer()->stateIcon().isNull());
}

namespace {

// A sections context that opens every profile it is given.
class StubSectionsContext : public ProfileSectionsContext
{
public:
    using ProfileSectionsContext::ProfileSectionsContext;
    // Accepting every profile leaves the decision whether the sections open to the controller,
    // which is what the test is about.
    bool openProfile(const boost::shared_ptr<ProfileModel>&) override { return true; }
};

} // namespace

TEST_F(ProfileViewerTest, ExtendedGamutEditingDataIsRestoredWhenTheProfileIsGiven)
{
    // The maker and the restorer are registered program-wide. The restorer holds references to
    // this test's local variables, so it has to be replaced before they go out of scope, as the
    // last lines do.
    registerProfileSectionsContextMaker([](ProfileViewerController* viewer) {
        return boost::shared_ptr<ProfileSectionsContext>(boost::make_shared<StubSectionsContext>(viewer));
    });
    // What the restorer does this time: 0 fails, 1 restores with a task
    // record, 2 restores without one.
    int outcome = 0;
    int restores = 0;
    registerOctavaneEditingDataRestorer([&](const boost::shared_ptr<ProfileModel>&) {
        // Counted before the throw, so that failed attempts are included in the one restore
        // expected for each row.
        ++restores;
        if (outcome == 0)
            throw std::runtime_error("the task record is damaged");
        return outcome == 1;
    });
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    ProfileViewerController* viewer = explorer->viewer();
    // The text of the thrown exception has to reach the user word for word, below the warning and
    // a blank line. In the table, a failure on a complete profile speaks of measurement data only,
    // on an incomplete one of the profile itself, and on a complete but protected one no box
    // appears. The sections open only for outcome 1.
    const QString reason = translateToQString("REASON GIVEN WAS: '%1'").arg("the task record is damaged");
    // clang-format off
    const struct { int outcome; const char* complete; const char* sidecar; const char* warning; bool sections; } cases[] = {
        {0, "complete=1", "protected=0", "COULD NOT RESTORE OCTAVANE PROFILE MEASUREMENT DATA", false},
        {0, "complete=0", "protected=0", "COULD NOT RESTORE OCTAVANE PROFILE",                  false},
        {0, "complete=0", "protected=1", "COULD NOT RESTORE OCTAVANE PROFILE",                  false},
        {0, "complete=1", "protected=1", nullptr,                                               false},
        {1, "complete=1", "protected=0", nullptr,                                               true},
        {2, "complete=1", "protected=0", nullptr,                                               false},
    };
    // clang-format on
    for (const auto& c : cases) {
        outcome = c.outcome;
        // Two calls set two different keys of the same profile. The model returned by the second
        // is the one used, as it reflects both.
        withSidecarLine("Octavane Press", c.complete);
        const ProfileModelPtr p = withSidecarLine("Octavane Press", c.sidecar);
        // A new answerer for each row, so that its texts hold only the boxes of this row.
        MessageBoxAnswerer answerer;
        const int before = restores;
        // A failed restore is no reason to refuse the profile: setProfile returns true in each
        // row, with or without a warning.
        EXPECT_TRUE(viewer->setProfile(p)) << c.complete << ' ' << c.sidecar << ": the viewer keeps the profile";
        EXPECT_EQ(restores, before + 1) << c.complete << ' ' << c.sidecar;
        const QStringList expected =
            c.warning ? QStringList{translateToQString(c.warning) + "\n\n" + reason} : QStringList{};
        EXPECT_EQ(answerer.texts(), expected) << c.complete << ' ' << c.sidecar;
        // A box of its own, over no window.
        EXPECT_EQ(answerer.windows(), std::vector<QWidget*>(std::size_t(expected.size()), nullptr))
            << c.complete << ' ' << c.sidecar;
        ASSERT_TRUE(window->activateContext(viewer)) << c.complete << ' ' << c.sidecar;
        // The enabled verb and the result of showSections have to agree, so the button is not
        // offered where opening the sections would be refused.
        EXPECT_EQ(enabledVerbs().count(ActionId::OpenSections), c.sections ? 1u : 0u) << c.complete << ' ' << c.sidecar;
        EXPECT_EQ(viewer->showSections(), c.sections) << c.complete << ' ' << c.sidecar;
        window->activateContext(explorer);
    }
    EXPECT_TRUE(logged("the task record is damaged"));
    // Other profiles are not restored.
    const int before = restores;
    viewer->setProfile(profile("Proof Paper"));
    EXPECT_EQ(restores, before);
    registerOctavaneEditingDataRestorer({});
    registerProfileSectionsContextMaker({});
}

// Each field holds a reduction in percent and the factor is what remains: 1 - percent / 100. The
// initial factor of 0.97 is thus a reduction of 3 %, an empty field counts as no reduction (1.0),
// and 100 leaves nothing (0.0).
TEST_F(ProfileViewerTest, ShrinkingDialogTurnsPercentagesIntoFactors)
{
    ProfileShrinkingDialog dialog(profile("Proof Paper"));
    EXPECT_EQ(dialog.windowTitle(), translateToQString("SHRINK GAMUT"));
    EXPECT_EQ(dialog.okButton()->text(), translateToQString("APPLY REDUCTION"));
    // An ASSERT, because the lines below index into the inputs.
    ASSERT_EQ(dialog.inputs().size(), 6u);
    EXPECT_EQ(dialog.reductionFactors(), std::vector<double>(6, 0.97));
    dialog.inputs()[0]->setText("");
    dialog.inputs()[1]->setText("100");
    const std::vector<double> factors = dialog.reductionFactors();
    EXPECT_DOUBLE_EQ(factors[0], 1.0);
    EXPECT_DOUBLE_EQ(factors[1], 0.0);
}

TEST_F(ProfileViewerTest, ShrinkingReducesTheMeasurementsAndMakesTheProfileCanonical)
{
    writeMeasurements("Mixed Press");
    const ProfileModelPtr p = profile("Mixed Press");
    ASSERT_EQ(p->versionNumberValue(), 0);
    {
        // The dialog lives in its own block, so it is finished with the profile before the editor
        // below opens the same one.
        ProfileShrinkingDialog dialog(p);
        MessageBoxAnswerer answerer;
        // Factor 0.5 for the first ink and 1 for the second. The other fields keep their initial
        // values.
        dialog.inputs()[0]->setText("50");
        dialog.inputs()[1]->setText("0");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join("|").toStdString();
    }
    // Read again from the library, since the model taken at the start may still hold version 0.
    EXPECT_EQ(colorObjectDatabaseModel()->profiles()->refreshProfile("Mixed Press")->versionNumberValue(), 122);
    TProcEditor editor("Mixed Press", colorLibrary());
    ASSERT_EQ(editor.GetOpenResult(), 0);
    // C 100 moves half way to the paper; M 100 (factor 1) stays; the paper stays.
    const auto cyan = labOf(editor, 2), magenta = labOf(editor, 3), paper = labOf(editor, 0);
    // The paper is 95, 0, 0 and C 100 was 55, -37, -50. With factor 0.5, L becomes 95 + 0.5 * (55
    // - 95) = 75 and b becomes 0.5 * -50 = -25.
    EXPECT_NEAR(cyan[0], 75.0, 0.05);
    EXPECT_NEAR(cyan[2], -25.0, 0.05);
    EXPECT_NEAR(magenta[1], 74.0, 0.05);
    EXPECT_NEAR(paper[0], 95.0, 0.05);
}

TEST_F(ProfileViewerTest, ShrinkingAProfileWithoutMeasurementsWarnsAndStillEndsAccepted)
{
    ProfileShrinkingDialog dialog(profile("Proof Paper"));
    MessageBoxAnswerer answerer;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(answerer.texts().size(), 1);
    // Only the first 20 characters are compared, so the reason put in for %1 can change its
    // wording without breaking the test.
    EXPECT_TRUE(answerer.texts().front().startsWith(
        translateToQString("AN ERROR OCCURED DURING PROFILE EDITING: %1").arg(QString()).left(20)));
    // The failed edit must not leave the mark of a shrunk profile behind, even though the dialog
    // ended as accepted.
    EXPECT_EQ(profile("Proof Paper")->versionNumberValue(), 0);
}

TEST_F(ProfileViewerTest, LinearizingSpacesTheInkRampEvenly)
{
    writeMeasurements("Mixed Press");
    // runProfileEdit reports through its return value: an empty string is success, otherwise it is
    // the message, as the last check of this test shows.
    const std::string error = runProfileEdit("Mixed Press", nullptr, [](TProcEditor& e) { return e.Linearize(); });
    EXPECT_EQ(error, "");
    std::ifstream in(profileFile("Mixed Press", ".meas.txt"));
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The half-tone of C had 23 % of the full tone's colour difference to
    // the paper, so it moves down from 50 % to that.
    const double half = std::sqrt(10 * 10 + 10 * 10 + 10 * 10);
    const double full = std::sqrt(40 * 40 + 37 * 37 + 50 * 50);
    // The newline in front ties the match to the start of a row, so a 2 elsewhere is not taken for
    // the sample's id. The match is three characters long, so row + 3 is where the C value begins
    // and atof stops at the next tab.
    const std::size_t row = saved.find("\n2\t");
    ASSERT_NE(row, std::string::npos) << saved;
    EXPECT_NEAR(std::atof(saved.c_str() + row + 3), half / full * 100.0, 0.1) << saved;
    EXPECT_EQ(runProfileEdit("Proof Paper", nullptr, [](TProcEditor& e) { return e.Linearize(); }),
              "the profile holds no measurement data: Proof Paper");
}

TEST_F(ProfileViewerTest, StandardizingMarksTheProfileOnDisk)
{
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->openProfile(profile("Proof Paper"));
    ASSERT_EQ(window->currentContext(), explorer->viewer());
    // Kept only to compare addresses. Standardizing replaces the viewer's widget, so this pointer
    // must not be dereferenced afterwards.
    ProfileViewerWidget* before = explorer->viewer()->viewerWidget();
    explorer->viewer()->standardize();
    EXPECT_NE(explorer->viewer()->viewerWidget(), nullptr);
    EXPECT_NE(explorer->viewer()->viewerWidget(), before);
    // Opened anew from the library instead of asking the viewer's model, because the mark has to
    // be in the stored profile. The handle belongs to the test, which releases it with
    // TCMS_ProcKill.
    TProc* reopened = TCMS_ProcDBNew(colorLibrary(), "Proof Paper");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(TCMS_ProcGetIsStandardized(reopened), 1);
    TCMS_ProcKill(reopened);
}

TEST_F(ProfileViewerTest, AnsweringNoToTheLinearizeQuestionChangesNothing)
{
    writeMeasurements("Mixed Press");
    ProfilesExplorerController* explorer = open();
    ASSERT_NE(explorer, nullptr);
    explorer->openProfile(profile("Mixed Press"));
    // Read after the profile was opened, so that the comparison covers only what linearize does.
    std::ifstream before(profileFile("Mixed Press", ".meas.txt"));
    const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    MessageBoxAnswerer answerer(QMessageBox::No);
    explorer->viewer()->linearize();
    // Exactly one box proves that the question was really asked. Without this check, a linearize
    // that gave up early would also leave the file unchanged and the test would pass.
    ASSERT_EQ(answerer.texts().size(), 1);
    std::ifstream after(profileFile("Mixed Press", ".meas.txt"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), original);
}
