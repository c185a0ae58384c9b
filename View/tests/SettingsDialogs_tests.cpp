#include "View/DevicePreferencesWidget.h"
#include "View/ProoferPreferencesWidget.h"

#include "Widgets/tests/EventLoop.h"
#include "Imported/HueCoreShared/InkSetInks.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/VynConnectionModel.h"
#include "Models/tests/PressFixture.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// The index is the rotation value that the dialogs take and return, in quarter turns: index 3
// names the 270 degree button, and clicking it makes rotation() return 3.
const char* const kRotationNames[4] = {"ROTATION SELECTOR BUTTON: NO ROTATION", "ROTATION SELECTOR BUTTON: 90 DEGREES",
                                       "ROTATION SELECTOR BUTTON: 180 DEGREES",
                                       "ROTATION SELECTOR BUTTON: 270 DEGREES"};

// Searches all descendants for a widget with both this name and this type, so a widget of the
// right name but another class counts as missing.
template <class T>
T* named(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    // EXPECT, as ASSERT cannot be used in a function that returns a value. The name in the message
    // tells which lookup failed.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// index has to be 0 to 3; it goes into the name table unchecked.
QToolButton* rotationButton(QWidget* dialog, int index) { return named<QToolButton>(dialog, kRotationNames[index]); }

// The checked rotation button, -1 when none.
int checkedRotation(QWidget* dialog)
{
    for (int i = 0; i < 4; ++i)
        if (rotationButton(dialog, i)->isChecked())
            return i;
    return -1;
}

// Installs a lookup that marks translated texts while a test runs.
class MarkedTranslations
{
public:
    // From here on the key "OK" comes out as "t:OK", so an expected text with the mark proves that
    // the text went through the translator.
    MarkedTranslations()
    {
        setTranslator([](const std::string& key) { return QStringLiteral("t:") + QString::fromStdString(key); });
    }
    // Puts in an empty function, not the translator that was there before, so two of these must
    // not be nested: the end of the inner one would also end the marking of the outer one.
    ~MarkedTranslations() { setTranslator(TranslatorFunction()); }
};

// The dialogs delete themselves on close: the tests hold them by QPointer.
template <class Dialog>
struct Owned
{
    // Takes ownership. A copy would hold the same dialog, and the first of the two to go would
    // delete it for both, so open() hands over a fresh temporary and the tests keep one Owned per
    // dialog.
    explicit Owned(Dialog* d) : dialog(d) {}
    // The pointer is null if the dialog has already deleted itself, and deleting null does
    // nothing, so a closed dialog is not deleted twice.
    ~Owned() { delete dialog.data(); }
    Dialog* operator->() const { return dialog.data(); }
    Dialog* get() const { return dialog.data(); }
    // Becomes null by itself when the dialog is destroyed. Deletion on close is deferred to the
    // event loop, which is why the tests can still read result() right after the click that closes
    // the dialog.
    QPointer<Dialog> dialog;
};

// Answers the proof server's question about the white-printing mode.
class TestProofServer : public VynConnectionModel
{
public:
    TestProofServer() : VynConnectionModel("PROOF SERVER", boost::shared_ptr<VynDeviceSettingsInterface>()) {}
    int whitePrintingMode(const std::string& name) const override
    {
        const auto found = modes.find(name);
        // A name that is not in the map answers 3, the same as a device listed with mode 3, so
        // both lead to an unchecked and disabled white box.
        return found == modes.end() ? 3 : found->second;
    }
    // Device name to white-printing mode, filled by the fixture.
    std::map<std::string, int> modes;
};

// Gives each proof test its own server, installed as the shared instance, and marked translations.
// The translator is a member, so it is in place before SetUp runs and stays until after TearDown.
class ProofSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server.reset(new TestProofServer);
        // Modes 0 to 3 are the ones told apart by the white box; 7 lies outside them, to show what
        // the dialog does with a value it has no rule for.
        m_server->modes = {{"MODE 0", 0}, {"MODE 1", 1}, {"MODE 2", 2}, {"MODE 3", 3}, {"MODE 7", 7}};
        VynConnectionModel::setInstance(m_server);
    }
    // The instance is shared by the whole process: left in place, this server would also answer
    // the tests that run later.
    void TearDown() override { VynConnectionModel::setInstance(VynConnectionModelPtr()); }

    // The dialog reads its start values from preferences and writes to the same object on OK, so a
    // test keeps its own pointer to compare afterwards. The device name decides the state of the
    // white box.
    static Owned<ProoferPreferencesWidget> open(const boost::shared_ptr<ProoferPreferencesModel>& preferences,
                                                const char* device)
    {
        return Owned<ProoferPreferencesWidget>(
            new ProoferPreferencesWidget(QStringLiteral("PROOF SETTINGS"), nullptr, preferences, device));
    }

    boost::shared_ptr<TestProofServer> m_server;
    MarkedTranslations m_translations;
};

TEST_F(ProofSettings, RotationSelectorNamesTipsAndChecksThePreferredRotation)
{
    // The tips count the other way round from the button names: button 1, named 90 DEGREES, has
    // the tip for 270, and button 3 the tip for 90. Buttons 0 and 2 agree with their names.
    const char* const tips[4] = {"t:NO ROTATION", "t:ROTATE 270 DEGREES", "t:ROTATE 180 DEGREES",
                                 "t:ROTATE 90 DEGREES"};
    // 4 and -1 lie just outside the valid values at either end.
    for (int rotation : {0, 1, 2, 3, 4, -1}) {
        auto preferences = boost::make_shared<ProoferPreferencesModel>(false, rotation, false, 0, 0.0);
        Owned<ProoferPreferencesWidget> dialog = open(preferences, "MODE 0");
        // A value outside 0 to 3 checks no button and is not brought into range: 4 gives -1, not 3
        // or 0.
        const int expected = rotation >= 0 && rotation <= 3 ? rotation : -1;
        EXPECT_EQ(dialog->rotation(), expected) << rotation;
        EXPECT_EQ(checkedRotation(dialog.get()), expected) << rotation;
        for (int i = 0; i < 4; ++i) {
            QToolButton* button = rotationButton(dialog.get(), i);
            EXPECT_EQ(button->toolTip(), QString::fromLatin1(tips[i]));
            EXPECT_EQ(button->width(), 40);
            EXPECT_TRUE(button->isCheckable());
            EXPECT_FALSE(button->icon().isNull()) << "the picture is compiled in";
        }
    }
}

TEST_F(ProofSettings, ShowsThePreferencesAndTheDevicesWhiteModeAndWritesThemBack)
{
    // clang-format off
    const struct {
        // The columns are the device, then the stored values the dialog opens with.
        const char* device; bool underprint; int resume; bool preview;
        // What the white box then shows. Only modes 0 and 7 leave it enabled, and only mode 0
        // takes its check mark from the stored value; the others fix it whatever was stored.
        bool whiteChecked, whiteEnabled;
        bool storedUnderprint;
    } cases[] = {
        {"MODE 0",  true,  1, true,  true,  true,  true},  // the device leaves it to the job
        {"MODE 0",  false, 0, false, false, true,  false},
        {"MODE 1",  false, 1, false, true,  false, true},  // always white
        {"MODE 2",  false, 0, true,  true,  false, true},
        {"MODE 3",  true,  0, false, false, false, false}, // no white
        {"UNKNOWN", true,  5, false, false, false, false}, // not on the proof server
        {"MODE 7",  true,  0, true,  false, true,  false}, // a mode of its own
    };
    // clang-format on
    for (const auto& c : cases) {
        // Rotation 2 and margin 25.0 are the same in each row: the first has to survive OK, the
        // second does not.
        auto preferences = boost::make_shared<ProoferPreferencesModel>(c.underprint, 2, c.preview, c.resume, 25.0);
        Owned<ProoferPreferencesWidget> dialog = open(preferences, c.device);
        auto* white = named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT");
        auto* preview = named<QCheckBox>(dialog.get(), "CREATE A PREVIEW ON THE PROOF SERVER");
        auto* wait = named<QRadioButton>(dialog.get(), "WAIT UNTIL JOB IS PRINTED BEFORE CONTINUING (SLOWER)");
        auto* go =
            named<QRadioButton>(dialog.get(), "CONTINUE WHEN THE JOB IS PREVIEWED (NO FEEDBACK FROM PROOF SERVER)");
        EXPECT_EQ(white->isChecked(), c.whiteChecked) << c.device;
        EXPECT_EQ(white->isEnabled(), c.whiteEnabled) << c.device;
        EXPECT_EQ(preview->isChecked(), c.preview) << c.device;
        // 1 alone selects waiting. Any other value selects going on, so the 5 of the UNKNOWN row
        // shows as "continue".
        EXPECT_EQ(wait->isChecked(), c.resume == 1) << c.device;
        EXPECT_EQ(go->isChecked(), c.resume != 1) << c.device;
        EXPECT_EQ(wait->text(), QStringLiteral("t:WAIT UNTIL JOB IS PRINTED BEFORE CONTINUING (SLOWER)"));

        QTest::mouseClick(named<QPushButton>(dialog.get(), "OK"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // OK stores what the box shows, even where the user could not change it: MODE 1 turns a
        // stored false into true, and MODE 7 turns a stored true into false.
        EXPECT_EQ(preferences->underprint(), c.storedUnderprint) << c.device;
        EXPECT_EQ(preferences->rotation(), 2);
        EXPECT_EQ(preferences->generatePreview(), c.preview);
        // The value is written anew from the radio buttons, so the 5 that came in is stored as 0.
        EXPECT_EQ(preferences->resumeCondition(), c.resume == 1 ? 1 : 0);
        // The margin is reset by OK: 25.0 went in and 0.0 is left.
        EXPECT_EQ(preferences->verticalMargin(), 0.0);
    }
}

TEST_F(ProofSettings, OkStoresTheUsersChoicesAndCancelNothing)
{
    auto preferences = boost::make_shared<ProoferPreferencesModel>(false, 0, false, 0, 0.0);
    {
        Owned<ProoferPreferencesWidget> dialog = open(preferences, "MODE 0");
        // Each control is moved away from its stored value, so that a write on Cancel would show
        // in the checks after the block.
        QTest::mouseClick(rotationButton(dialog.get(), 3), Qt::LeftButton);
        named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT")->setChecked(true);
        named<QCheckBox>(dialog.get(), "CREATE A PREVIEW ON THE PROOF SERVER")->setChecked(true);
        named<QRadioButton>(dialog.get(), "WAIT UNTIL JOB IS PRINTED BEFORE CONTINUING (SLOWER)")->setChecked(true);
        QTest::mouseClick(named<QPushButton>(dialog.get(), "CANCEL"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_EQ(preferences->rotation(), 0);
    EXPECT_FALSE(preferences->underprint());

    // Opened on the same preferences object, which still holds the first values after the
    // cancelled round.
    Owned<ProoferPreferencesWidget> dialog = open(preferences, "MODE 0");
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QTest::mouseClick(rotationButton(dialog.get(), 3), Qt::LeftButton);
    EXPECT_EQ(dialog->rotation(), 3);
    named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT")->setChecked(true);
    named<QRadioButton>(dialog.get(), "WAIT UNTIL JOB IS PRINTED BEFORE CONTINUING (SLOWER)")->setChecked(true);
    // Calls the slot directly; the click on the OK button is covered by the test above.
    dialog->accept();
    EXPECT_EQ(preferences->rotation(), 3);
    EXPECT_TRUE(preferences->underprint());
    EXPECT_EQ(preferences->resumeCondition(), 1);
    // The preview box was not touched this time. A true here would have leaked from the cancelled
    // dialog, where it was checked.
    EXPECT_FALSE(preferences->generatePreview());
}

TEST_F(ProofSettings, NoRotationCheckedStoresNone)
{
    // 9 is no valid rotation, so no button is checked and the dialog opens without a choice.
    auto preferences = boost::make_shared<ProoferPreferencesModel>(false, 9, false, 0, 0.0);
    Owned<ProoferPreferencesWidget> dialog = open(preferences, "MODE 0");
    dialog->accept();
    // With no button checked, OK stores 0, neither the -1 that rotation() gives for no choice nor
    // the 9 that came in.
    EXPECT_EQ(preferences->rotation(), 0);
}

TEST_F(ProofSettings, WithoutAProofServerTheWhiteBoxIsOff)
{
    // Takes away the server that SetUp installed. This has to come before open(), as the box is
    // checked right after the dialog is built.
    VynConnectionModel::setInstance(VynConnectionModelPtr());
    // The underprint is stored as true, so an unchecked box shows that the missing server
    // overrides the preference.
    auto preferences = boost::make_shared<ProoferPreferencesModel>(true, 0, false, 0, 0.0);
    Owned<ProoferPreferencesWidget> dialog = open(preferences, "MODE 0");
    auto* white = named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT");
    EXPECT_FALSE(white->isChecked());
    EXPECT_FALSE(white->isEnabled());
}

TEST_F(ProofSettings, RunsModallyAsAFixedSizeDialogWithoutHelpButton)
{
    auto preferences = boost::make_shared<ProoferPreferencesModel>(false, 1, false, 0, 0.0);
    // A QPointer, so that the end of the test can see that the dialog is gone.
    QPointer<QDialog> seen;
    QString title;
    // The call below blocks in the dialog's own event loop, so the checks are queued first and run
    // from inside that loop. The references captured stay valid because the call does not return
    // before the dialog closes.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(seen);
        title = seen->windowTitle();
        EXPECT_EQ(seen->objectName(), QStringLiteral("PROOF PREFERENCES DIALOG"));
        EXPECT_TRUE(seen->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(seen->windowFlags() & Qt::WindowContextHelpButtonHint);
        EXPECT_EQ(seen->layout()->sizeConstraint(), QLayout::SetFixedSize);
        auto* box = seen->findChild<QDialogButtonBox*>();
        EXPECT_EQ(box->buttonRole(named<QPushButton>(seen, "OK")), QDialogButtonBox::AcceptRole);
        EXPECT_EQ(box->buttonRole(named<QPushButton>(seen, "CANCEL")), QDialogButtonBox::RejectRole);
        EXPECT_EQ(named<QPushButton>(seen, "OK")->text(), QStringLiteral("t:OK"));
        // Has to be the last step: the click closes the dialog and lets the blocked call return.
        QTest::mouseClick(named<QPushButton>(seen, "OK"), Qt::LeftButton);
    });
    EXPECT_EQ(showProofPreferencesDialog(nullptr, preferences, "MODE 0"), int(QDialog::Accepted));
    EXPECT_EQ(title, QStringLiteral("t:PROOF SETTINGS"));
    // The dialog's deferred deletion waits for an event loop, and none runs here any more, so it
    // is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "deleted once closed";
}

// Pages are counted from 1 in the text and from 0 in the result, in the order typed and with
// repeats kept: "7-9,4" gives 6, 7, 8, 3 and "3,3" gives 2, 2. Empty items are skipped, so ","
// gives no pages and is still valid. A span has to rise, which rules out "5-5" and "9-7", and each
// number has to lie between 1 and the page count. 4294967296 is one more than 32 bits can hold and
// is refused as well.
TEST(PageRange, ReadsItemsIntoZeroBasedPagesOrRejectsTheText)
{
    // clang-format off
    const struct { const char* text; std::uint32_t pages; bool valid; std::vector<int> expected; } cases[] = {
        {"7-9,4",   12, true,  {6, 7, 8, 3}},
        {"5-5",     12, false, {}},
        {"0",       12, false, {}},
        {"13",      12, false, {}},
        {"12",      12, true,  {11}},
        {"1,,3",    12, true,  {0, 2}},
        {"1-2-3",   12, false, {}},
        {"",        12, true,  {}},
        {",",       12, true,  {}},
        {"3,3",     12, true,  {2, 2}},
        {"9-7",     12, false, {}},
        {"1-",      12, false, {}},
        {"-4",      12, false, {}},
        {"a",       12, false, {}},
        {"1-13",    12, false, {}},
        {"1-12",    12, true,  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"2",        1, false, {}},
        {"4294967296", 12, false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        if (!c.valid) {
            EXPECT_THROW(parsePageRange(QString::fromLatin1(c.text), c.pages), std::exception) << c.text;
            continue;
        }
        // An unexpected refusal is caught here, so that it is reported with its text and the
        // remaining rows still run.
        try {
            EXPECT_EQ(parsePageRange(QString::fromLatin1(c.text), c.pages), c.expected) << c.text;
        } catch (const std::exception&) {
            ADD_FAILURE() << "rejected: " << c.text;
        }
    }
}

// Adds dialog helpers to the press fixture, which supplies the configurations, the presses and the
// front end connection.
class PrintSettings : public ModelsTest::PressTest
{
protected:
    // WS-1 configuration 2: rotation, mirror and white on the press, the extra
    // magenta separation available; stored: magenta one, rotation 1.
    DigitalPressCalibrationModelPtr configuration2() { return configuration("WS-1", 2); }

    // The three show flags ask for rows; a row also needs the press to offer the feature. pages is
    // the length of the chart: it bounds the page range, and a single page hides the layout rows.
    static Owned<DevicePreferencesWidget> open(bool jobMode, const DigitalPressCalibrationModelPtr& calibration,
                                               const boost::shared_ptr<PrintingPreferences>& preferences,
                                               bool showRotation, bool showMirror, bool showPageLayout,
                                               std::uint32_t pages)
    {
        return Owned<DevicePreferencesWidget>(
            new DevicePreferencesWidget(QStringLiteral("PRINT SETTINGS"), jobMode, calibration, nullptr, preferences,
                                        showRotation, showMirror, showPageLayout, pages));
    }
    static boost::shared_ptr<PrintingPreferences> jobPreferences(int rotation, int mode,
                                                                 const std::string& range = std::string())
    {
        auto preferences = boost::make_shared<PrintingPreferences>();
        // The flags turn up in the dialog as mirror on, magenta off and white on. Magenta is the
        // opposite of what configuration 2 stores, so a test can tell which source the dialog
        // used.
        preferences->setFromPress(true, false, true, rotation, mode);
        // Only the text of the range is set and the page list is empty. With no text either, the
        // dialog offers the whole chart, such as "1-12".
        preferences->setValues(std::vector<int>(), range);
        return preferences;
    }
    static bool shown(QWidget* dialog, const char* name)
    {
        QWidget* widget = dialog->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        // Asks whether the widget would show if the dialog did. isVisible() would be false for
        // each widget here, as most tests do not show the dialog. A missing widget gives false
        // too, but has then already failed the check above.
        return widget && widget->isVisibleTo(dialog);
    }

    MarkedTranslations m_translations;
};

TEST_F(PrintSettings, PressSettingsShowTheStoredValuesAndOkWritesToThePress)
{
    // Never filled, so isValid() is false and the dialog takes its start values from the press
    // configuration.
    auto unset = boost::make_shared<PrintingPreferences>();
    {
        Owned<DevicePreferencesWidget> dialog = open(false, configuration2(), unset, true, true, false, 0);
        EXPECT_EQ(dialog->rotation(), 1) << "the configuration's stored rotation";
        EXPECT_TRUE(named<QCheckBox>(dialog.get(), "GENERATE AN EXTRA MAGENTA SEPARATION")->isChecked());
        EXPECT_FALSE(named<QCheckBox>(dialog.get(), "MIRROR IMAGE")->isChecked());
        // Rotation, mirror, white and magenta rows; no layout, no page range, no save box.
        for (const char* name : {"ROTATION: ", "MIRROR IMAGE", "ADD WHITE UNDERPRINT",
                                 "GENERATE AN EXTRA MAGENTA SEPARATION", kRotationNames[0]})
            EXPECT_TRUE(shown(dialog.get(), name)) << name;
        for (const char* name : {"SAVE SETTINGS TO DIGITAL PRESS", "LAYOUT:", "ONE PAGE PER SHEET:",
                                 "OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION.",
                                 "PAGE RANGE: ", "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT", "ALL PAGES",
                                 "EXAMPLE: 7-9,4", "INVALID PAGE RANGE"})
            EXPECT_FALSE(shown(dialog.get(), name)) << name;

        // Rotation, mirror and white are changed and magenta is left alone, so the read-back
        // covers both changed and kept values.
        QTest::mouseClick(rotationButton(dialog.get(), 3), Qt::LeftButton);
        named<QCheckBox>(dialog.get(), "MIRROR IMAGE")->setChecked(true);
        named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT")->setChecked(true);
        QTest::mouseClick(named<QPushButton>(dialog.get(), "OK"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_FALSE(unset->isValid()) << "the caller's unset preferences stay as they were";
    // Reads through the front end's own call, not through the model the dialog was given, so the
    // value has to have reached the press.
    const auto stored = CMSDFE_GetPrintingPreferences(frontEndConnectionHandle(), "WS-1", 2);
    EXPECT_TRUE(stored.mirror);
    EXPECT_TRUE(stored.whiteUnderprint);
    EXPECT_TRUE(stored.magentaOne);
    EXPECT_EQ(stored.rotation, 3);
    // Asks for the configuration again, to see that the model side reports the new rotation too.
    EXPECT_EQ(configuration2()->printingPreferences().rotate(), 3);
}

TEST_F(PrintSettings, WhiteFollowsTheInkCountAndMissingFeaturesStayHidden)
{
    // White needs an ink station of its own, so the box can be used only while the ink set has
    // fewer inks than the press has stations.
    const int inks = TIDB_GetNrInksInInkSet(configuration2()->inkSet());
    // Stops the test if the fixture's ink set fills the press, as the checks below would then fail
    // for a reason that has nothing to do with the dialog.
    ASSERT_LT(inks, press("WS-1")->maxInkStations()) << "the fixture leaves room for white";
    {
        Owned<DevicePreferencesWidget> dialog =
            open(true, configuration2(), jobPreferences(0, 0), true, true, false, 1);
        auto* white = named<QCheckBox>(dialog.get(), "ADD WHITE UNDERPRINT");
        EXPECT_TRUE(white->isEnabled());
        EXPECT_TRUE(white->isChecked());
        EXPECT_TRUE(named<QCheckBox>(dialog.get(), "MIRROR IMAGE")->isChecked());
        // The job's own values win over the configuration, where magenta is stored as on.
        EXPECT_FALSE(named<QCheckBox>(dialog.get(), "GENERATE AN EXTRA MAGENTA SEPARATION")->isChecked());
        EXPECT_TRUE(shown(dialog.get(), "SAVE SETTINGS TO DIGITAL PRESS"));
        // Saving to the press has to be asked for each time.
        EXPECT_FALSE(named<QCheckBox>(dialog.get(), "SAVE SETTINGS TO DIGITAL PRESS")->isChecked());
    }
    // A press that offers nothing: no rotation, mirror, white or magenta, and
    // the white box is off for want of ink stations.
    Owned<DevicePreferencesWidget> other =
        open(true, configuration("OTHER-2", 5), jobPreferences(2, 0), true, true, false, 1);
    // The job came in with rotation 2; the dialog falls back to 0 where the press cannot rotate.
    EXPECT_EQ(other->rotation(), 0) << "a press that cannot rotate";
    for (const char* name :
         {"ROTATION: ", "MIRROR IMAGE", "ADD WHITE UNDERPRINT", "GENERATE AN EXTRA MAGENTA SEPARATION"})
        EXPECT_FALSE(shown(other.get(), name)) << name;
    EXPECT_FALSE(named<QCheckBox>(other.get(), "ADD WHITE UNDERPRINT")->isEnabled());
    // The job asks for mirror, but a press without it leaves the hidden box unchecked.
    EXPECT_FALSE(named<QCheckBox>(other.get(), "MIRROR IMAGE")->isChecked());
}

TEST_F(PrintSettings, ShowRotationAndShowMirrorHideTheirRows)
{
    // Configuration 2 offers rotation and mirror, so the two false flags alone hide these rows.
    // White has no such flag and stays.
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), jobPreferences(2, 0), false, false, false, 1);
    EXPECT_FALSE(shown(dialog.get(), "ROTATION: "));
    EXPECT_FALSE(shown(dialog.get(), kRotationNames[0]));
    EXPECT_FALSE(shown(dialog.get(), "MIRROR IMAGE"));
    EXPECT_TRUE(shown(dialog.get(), "ADD WHITE UNDERPRINT"));
}

TEST_F(PrintSettings, SinglePageJobShowsNeitherLayoutNorRotation)
{
    // The layout rows are asked for and the mode is 1, but with one page there is nothing to lay
    // out or select.
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), jobPreferences(2, 1), true, true, true, 1);
    for (const char* name :
         {"LAYOUT:", "ONE PAGE PER SHEET:", "OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION.",
          "ROTATION: ", kRotationNames[0], "PAGE RANGE: ", "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT", "ALL PAGES"})
        EXPECT_FALSE(shown(dialog.get(), name)) << name;
    EXPECT_TRUE(shown(dialog.get(), "MIRROR IMAGE"));
}

TEST_F(PrintSettings, LayoutChoiceEnablesOrDisablesRotationAndPageRange)
{
    // Mode 0 opens the dialog on the optimized layout, where rotation and page range play no part.
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), jobPreferences(2, 0), true, true, true, 12);
    auto* optimize = named<QRadioButton>(dialog.get(), "OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION.");
    auto* onePage = named<QRadioButton>(dialog.get(), "ONE PAGE PER SHEET:");
    auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
    // The controls that count only with one page per sheet.
    const char* dependents[] = {"ROTATION: ", kRotationNames[0],
                                "PAGE RANGE: ", "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT", "ALL PAGES"};
    const auto dependentsEnabled = [&](bool expected) {
        for (const char* name : dependents) {
            // isEnabled() is also false when a parent is disabled, so it works for a control whose
            // container is switched off.
            QWidget* widget = named<QWidget>(dialog.get(), name);
            // The rotation buttons sit in the disabled selector.
            EXPECT_EQ(widget->isEnabled(), expected) << name;
        }
    };
    for (const char* name : {"LAYOUT:", "ONE PAGE PER SHEET:", "PAGE RANGE: ", "ALL PAGES", "EXAMPLE: 7-9,4"})
        EXPECT_TRUE(shown(dialog.get(), name)) << name;
    EXPECT_FALSE(shown(dialog.get(), "INVALID PAGE RANGE"));
    // The example is shown but greyed out.
    EXPECT_FALSE(named<QLabel>(dialog.get(), "EXAMPLE: 7-9,4")->isEnabled());
    EXPECT_EQ(edit->maximumWidth(), 100);
    EXPECT_EQ(edit->text(), QStringLiteral("1-12")) << "no stored range: every page";
    EXPECT_TRUE(optimize->isChecked());
    EXPECT_FALSE(onePage->isChecked());
    dependentsEnabled(false);

    QTest::mouseClick(onePage, Qt::LeftButton);
    EXPECT_TRUE(onePage->isChecked());
    EXPECT_FALSE(optimize->isChecked());
    dependentsEnabled(true);

    // Goes back as well, so that the disabling is seen as an effect of the choice and not only as
    // the opening state.
    QTest::mouseClick(optimize, Qt::LeftButton);
    EXPECT_TRUE(optimize->isChecked());
    EXPECT_FALSE(onePage->isChecked());
    dependentsEnabled(false);
}

TEST_F(PrintSettings, PageModeOfTheCallerChoosesTheLayout)
{
    // clang-format off
    const struct { int mode; bool optimize, onePage; } cases[] = {
        {0, true, false}, {1, false, true}, {2, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        Owned<DevicePreferencesWidget> dialog =
            open(true, configuration2(), jobPreferences(1, c.mode, "2-3"), true, true, true, 12);
        // Mode 0 is the optimized layout and 1 is one page per sheet; 2 matches neither, and both
        // buttons stay unchecked.
        EXPECT_EQ(
            named<QRadioButton>(dialog.get(), "OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION.")->isChecked(),
            c.optimize)
            << c.mode;
        EXPECT_EQ(named<QRadioButton>(dialog.get(), "ONE PAGE PER SHEET:")->isChecked(), c.onePage) << c.mode;
        // The stored range is shown in each mode, even where the layout does not use it.
        EXPECT_EQ(named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT")->text(),
                  QStringLiteral("2-3"));
    }
}

// A refused range stays as typed under the note, which says how many pages
// the chart has: the range accepted before, put back, would read as taken.
TEST_F(PrintSettings, ARefusedRangeStaysAsTypedUnderTheNoteWithThePageCountUntilAllPages)
{
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), jobPreferences(1, 1), true, true, true, 12);
    // Shown for real, as the isVisible() checks below are false for any child of a hidden window.
    dialog->show();
    auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
    auto* note = named<QLabel>(dialog.get(), "INVALID PAGE RANGE");
    auto* all = named<QCheckBox>(dialog.get(), "ALL PAGES");
    EXPECT_EQ(note->styleSheet(), QStringLiteral("QLabel { color : red; }"));
    // The tests' translator marks a translated text with "t:".
    const QString noteText = QStringLiteral("t:THE PAGE RANGE IS NOT VALID: THE CHART HAS 12 PAGES.");

    edit->setText(QStringLiteral("7-9,4"));
    // setText() does not emit editingFinished, so the signal that makes the dialog read the range
    // is sent by hand.
    Q_EMIT edit->editingFinished();
    EXPECT_FALSE(note->isVisible());
    // A span of one page is refused, although 5 itself is within the 12 pages.
    edit->setText(QStringLiteral("5-5"));
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("5-5")) << "the refused range stays as typed";
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), noteText.toStdString());

    // Replaces the refused text with the full range, which also clears the note, and locks the
    // edit while the box is checked.
    all->setChecked(true);
    EXPECT_EQ(edit->text(), QStringLiteral("1-12"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_FALSE(edit->isEnabled());
    all->setChecked(false);
    EXPECT_TRUE(edit->isEnabled());
    // Just past the last page, and the last page.
    edit->setText(QStringLiteral("13"));
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("13"));
    EXPECT_TRUE(note->isVisible());
    edit->setText(QStringLiteral("12"));
    Q_EMIT edit->editingFinished();
    EXPECT_FALSE(note->isVisible());
}

TEST_F(PrintSettings, ReturnInTheRangeChecksItAndKeepsTheDialogOpen)
{
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), jobPreferences(1, 1), true, true, true, 12);
    dialog->show();
    // Keyboard focus takes effect only in the active window, so this comes before setFocus().
    QApplication::setActiveWindow(dialog.get());
    auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
    edit->setFocus();
    // Pages count from 1, so 0 is refused.
    edit->setText(QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter sent to the dialog itself, not to the edit, must not accept the refused range either.
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    EXPECT_TRUE(named<QLabel>(dialog.get(), "INVALID PAGE RANGE")->isVisible());
    // As an auto-default button, OK could be pressed by a Return typed in the edit.
    EXPECT_FALSE(named<QPushButton>(dialog.get(), "OK")->autoDefault());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "other keys still work";
}

// Return takes the settings as OK does: from the range once the edit has
// read it, and from any other control; a refused range keeps the dialog.
TEST_F(PrintSettings, ReturnTakesARangeThatReadsAsOkDoes)
{
    // clang-format off
    const struct { const char* range; bool fromRange; bool taken; std::vector<std::int32_t> pages; } cases[] = {
        {"2",     true,  true,  {1}},
        {"7-9,4", true,  true,  {6, 7, 8, 3}},
        {"12",    true,  true,  {11}},  // the last page, just inside the bound
        {"13",    true,  false, {}},
        {"0",     true,  false, {}},
        {"3",     false, true,  {2}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Made anew for each row, so that a range stored by one row cannot satisfy the next.
        auto preferences = jobPreferences(1, 1);
        Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), preferences, true, true, true, 12);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
        edit->setFocus();
        edit->setText(QString::fromLatin1(c.range));
        QWidget* from = edit;
        if (!c.fromRange) {
            // Tab on to the next control: the range is read as the edit is left.
            QTest::keyClick(edit, Qt::Key_Tab);
            from = QApplication::focusWidget();
            // Makes sure that Tab moved the focus; otherwise Return would go to the edit again and
            // the row would repeat the case above it.
            ASSERT_NE(from, edit) << c.range;
        }
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(dialog->result(), c.taken ? QDialog::Accepted : 0) << c.range;
        // result() is 0 before any choice and also after a rejection, so it takes the visibility
        // to tell that a refused range kept the dialog open.
        EXPECT_EQ(dialog->isVisible(), !c.taken) << c.range;
        if (c.taken) {
            // The job gets pages counted from 0 while the text stays as typed: "3" is stored as
            // page 2 with the text "3".
            EXPECT_EQ(preferences->valuesForJob(), c.pages) << c.range;
            EXPECT_EQ(preferences->pageRangeText(), c.range);
        } else {
            EXPECT_TRUE(named<QLabel>(dialog.get(), "INVALID PAGE RANGE")->isVisible()) << c.range;
        }
    }
}

TEST_F(PrintSettings, OkInJobModeStoresPagesAndModeAndSavesToThePressWhenAsked)
{
    // clang-format off
    const struct {
        // The layout, the range and the save box are what each row sets; rotation 3 and magenta
        // are set in both.
        const char* name; bool onePage; const char* range; bool save;
        // What the job gets, then the rotation on the press. The optimized layout drops pages,
        // range text and rotation from the job, so the second row expects 0 for the job although
        // the selector, and so the press, has 3.
        int mode; std::vector<int> pages; const char* storedRange; int rotation; int pressRotation;
    } cases[] = {
        {"one page per sheet", true,  "7-9,4", false, 1, {6, 7, 8, 3}, "7-9,4", 3, 1},
        {"optimized layout",   false, "7-9,4", true,  0, {},           "",      0, 3},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto preferences = jobPreferences(1, 1);
        Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), preferences, true, true, true, 12);
        auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
        edit->setText(QString::fromLatin1(c.range));
        Q_EMIT edit->editingFinished();
        // Comes before the switch to the optimized layout: that disables the selector, and a
        // disabled button ignores clicks.
        QTest::mouseClick(rotationButton(dialog.get(), 3), Qt::LeftButton);
        if (!c.onePage)
            QTest::mouseClick(
                named<QRadioButton>(dialog.get(), "OPTIMIZE SHEET LAYOUT FOR MINIMAL SUBSTRATE CONSUMPTION."),
                Qt::LeftButton);
        // The selector keeps its choice while disabled; only the value stored for the job becomes
        // 0.
        EXPECT_EQ(dialog->rotation(), 3);
        named<QCheckBox>(dialog.get(), "SAVE SETTINGS TO DIGITAL PRESS")->setChecked(c.save);
        named<QCheckBox>(dialog.get(), "GENERATE AN EXTRA MAGENTA SEPARATION")->setChecked(true);
        QTest::mouseClick(named<QPushButton>(dialog.get(), "OK"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.name;
        EXPECT_TRUE(preferences->isValid());
        EXPECT_EQ(preferences->mode(), c.mode) << c.name;
        EXPECT_EQ(preferences->valuesForJob(), c.pages) << c.name;
        EXPECT_EQ(preferences->pageRangeText(), c.storedRange) << c.name;
        EXPECT_EQ(preferences->rotate(), c.rotation) << c.name;
        EXPECT_TRUE(preferences->mirror());
        EXPECT_TRUE(preferences->magentaOne());
        EXPECT_TRUE(preferences->whiteUnderprint());
        // Without saving, the press keeps its stored 1. The row that saves has to stay last, as
        // the press keeps its 3 for any row after it.
        const auto stored = CMSDFE_GetPrintingPreferences(frontEndConnectionHandle(), "WS-1", 2);
        EXPECT_EQ(stored.rotation, c.pressRotation) << c.name << ": the press gets the selector's rotation";
    }
}

// OK with a range the edit has not checked yet, or has refused: the note,
// the dialog open, nothing stored, however often OK is pressed; a range
// that reads is then taken.
TEST_F(PrintSettings, OkWithARefusedRangeStoresNothingUntilARangeReads)
{
    auto preferences = jobPreferences(1, 1);
    Owned<DevicePreferencesWidget> dialog = open(true, configuration2(), preferences, true, true, true, 3);
    dialog->show();
    auto* edit = named<QLineEdit>(dialog.get(), "DIGITAL PRESS PREFERENCES PAGE SELECTOR EDIT");
    auto* note = named<QLabel>(dialog.get(), "INVALID PAGE RANGE");
    edit->setText(QStringLiteral("2"));
    Q_EMIT edit->editingFinished();
    // Typed over the accepted "2" with no editingFinished, so accept() has to read the text
    // itself; 4 is just past the 3 pages.
    edit->setText(QStringLiteral("4"));
    // The second round shows that a refusal already noted does not let the next OK through.
    for (int press = 0; press < 2; ++press) {
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << press;
        EXPECT_EQ(edit->text(), QStringLiteral("4")) << press;
        EXPECT_TRUE(note->isVisible()) << press;
        EXPECT_EQ(note->text().toStdString(), "t:THE PAGE RANGE IS NOT VALID: THE CHART HAS 3 PAGES.");
        // The "2" accepted earlier is not stored in place of the refused range.
        EXPECT_EQ(preferences->pageRangeText(), "") << "nothing stored";
    }
    // Again without editingFinished: accept() reads the new text, and page 3 is stored as 2.
    edit->setText(QStringLiteral("3"));
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(preferences->valuesForJob(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(preferences->pageRangeText(), "3");
}

TEST_F(PrintSettings, RunsModallyUnderItsObjectName)
{
    QString title, objectName;
    // Queued before the blocking call and run inside the dialog's loop, where the click on CANCEL
    // is what lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        title = modal->windowTitle();
        objectName = modal->objectName();
        QTest::mouseClick(named<QPushButton>(modal, "CANCEL"), Qt::LeftButton);
    });
    EXPECT_EQ(showDevicePreferencesDialog(false, configuration2(), nullptr, boost::make_shared<PrintingPreferences>(),
                                          true, true, false, 0),
              int(QDialog::Rejected));
    EXPECT_EQ(title, QStringLiteral("t:PRINT SETTINGS"));
    EXPECT_EQ(objectName, QStringLiteral("DEVICE PREFERENCES DIALOG"));
    // Delivers any deletion still pending while the fixture and its translator exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
