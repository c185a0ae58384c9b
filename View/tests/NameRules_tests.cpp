/*
 * Tests the rules for names of profiles, overprint charts and ink limitations, and the test for
 * reserved chart names. Tables of names go through expectCheck, which runs each check with a
 * WarningAnswerer standing by: a check that refuses a name blocks in a message box, and the
 * answerer reads and closes that box from a timer. Results are 0 for an accepted name, 1 for a
 * refusal answered with Ok and 2 for one answered with Cancel or asked without a parent. The
 * fixture opens the measurement library and the shared database model for each test; files written
 * by a test count only after the matching loadChildren call.
 */
#include "View/NameRules.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureShared/MeasureLibrary.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/TranslatedTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the one warning of a check showed, answered with the given button.
struct Shown
{
    // Stays false when the check returns without a box, which is how an accepted name is told from
    // a refused one.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // NoButton also stands for a box that reports no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Closes one message box and keeps what it showed. It has to exist before the call under test,
// because that call returns only once its box is closed. After one box it stops polling, so a
// second box needs a second answerer.
class WarningAnswerer
{
public:
    explicit WarningAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) { arm(); }
    // A timer may still be pending here, as after a check that showed nothing. Clearing the flag
    // makes its callback return before it touches the destroyed object.
    ~WarningAnswerer() { *m_alive = false; }
    Shown shown;

private:
    void arm()
    {
        // The callback holds its own share of the flag, so the flag outlives the answerer and can
        // still be read after destruction.
        auto alive = m_alive;
        QTimer::singleShot(5, [this, alive] {
            if (!*alive)
                return;
            // Null when no modal widget is open or when the open one is not a message box; both
            // cases mean waiting another 5 ms.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                arm();
                return;
            }
            // Everything is read before the click, since the click ends the box and lets the
            // blocked check go on.
            shown.shown = true;
            shown.title = box->windowTitle();
            shown.text = box->text();
            shown.buttons = box->standardButtons();
            shown.defaultButton =
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            // Null when the box does not offer the wanted button, such as Cancel on a box with Ok
            // alone. Rejecting the box then keeps the test from blocking.
            QAbstractButton* button = box->button(m_answer);
            if (button)
                button->click();
            else
                box->reject();
        });
    }
    QMessageBox::StandardButton m_answer;
    boost::shared_ptr<bool> m_alive = boost::make_shared<bool>(true);
};

// Gives each test a library folder with places for charts and ink limits, an initialised
// measurement library and the shared database model.
class NameRulesTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the library handle and the folder used below belong to it.
        ColourSettingsTest::SetUp();
        ASSERT_EQ(TCMS_MeasureInit(m_library), 0);
        fs::create_directories(m_dir / "cms" / "layouts");
        fs::create_directories(m_dir / "cms" / "inklimit");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // Undoes SetUp in reverse: the model goes before the measurement library, and the base with
    // its folder last.
    void TearDown() override
    {
        releaseColorObjectDatabaseModel();
        TCMS_MeasureEnd();
        ColourSettingsTest::TearDown();
    }
    // Adds a chart as a pair of files with the same stem, a one-line description and a copied
    // two-page chart, then reloads the layouts so that the name checks see it. The copy does not
    // overwrite, so a name can be added only once per test.
    void addLayout(const std::string& name)
    {
        const fs::path layouts = m_dir / "cms" / "layouts";
        std::ofstream(layouts / (name + ".layout")) << "spectro = " << HueMeasure::gGretagNameI1 << "\n";
        fs::copy_file(fs::path(ZQ_TEST_DATA_DIR) / ".." / ".." / ".." / "Models" / "tests" / "data"
                          / "chart-twopages.it8",
                      layouts / (name + ".it8"));
        colorObjectDatabaseModel()->layouts()->loadChildren(true, nullptr, nullptr);
    }
    // Never shown; it is there because a refusal without a parent gives 2 instead of a warning.
    QWidget parent;
};

// Expected texts are looked up by key, so the tables do not depend on the wording of a
// translation.
QString t(const char* key) { return translateToQString(key); }

constexpr auto OkCancel = QMessageBox::Ok | QMessageBox::Cancel;

// Runs a check answered with Ok: its result and its warning (none for an
// empty text); a refusal answered with Cancel, or without a parent, gives 2.
void expectCheck(const char* what, const std::function<int(QWidget*)>& check, QWidget* parent, int result,
                 const QString& text, const QString& title,
                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    // On an accepted name this answerer never meets a box and simply goes out of scope with its
    // timer pending.
    WarningAnswerer okAnswer(QMessageBox::Ok);
    EXPECT_EQ(check(parent), result) << what;
    EXPECT_EQ(okAnswer.shown.shown, !text.isEmpty()) << what;
    if (text.isEmpty())
        return;
    EXPECT_EQ(okAnswer.shown.text, text) << what;
    EXPECT_EQ(okAnswer.shown.title, title) << what;
    EXPECT_EQ(okAnswer.shown.buttons, OkCancel) << what;
    // Without a default of its own the box picks one when shown.
    if (defaultButton != QMessageBox::NoButton)
        EXPECT_EQ(okAnswer.shown.defaultButton, defaultButton) << what;
    // The first answerer is spent by now, so the repeated check needs a fresh one.
    WarningAnswerer cancelAnswer(QMessageBox::Cancel);
    EXPECT_EQ(check(parent), 2) << what;
    // No answerer is left for this call: it must return without opening a box, or nothing would
    // close it.
    EXPECT_EQ(check(nullptr), 2) << what;
}

} // namespace

TEST_F(NameRulesTest, ProfileNamesFollowTheRulesInOrder)
{
    const boost::shared_ptr<ProfilesModel> profiles = colorObjectDatabaseModel()->profiles();
    // The rows for a taken name need a real profile, so an empty list ends the test here.
    ASSERT_GT(profiles->numProfiles(), 0);
    const std::string taken = profiles->profile(0)->name();
    // Takes the last four characters: "Press.icc" has nine, so substr(5) gives ".icc". Names of
    // four characters or fewer give an empty extension, which also keeps the subtraction from
    // wrapping.
    const std::string ext = taken.size() > 4 ? taken.substr(taken.size() - 4) : std::string();
    // The taken name must be checked as the kind its extension calls for; otherwise the extension
    // rule would refuse it before the rule on taken names is reached.
    const bool takenIsIcc = ext == ".icc" || ext == ".icm" || ext == ".ICC" || ext == ".ICM";
    // Swaps the case of the letters, so "Press 1.icc" becomes "pRESS 1.ICC"; digits and signs
    // stay.
    std::string otherCase = taken;
    for (char& c : otherCase)
        c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    const QString allNine = "/ \\ * ? : | < > \"";

    // Each row expects the first rule its name breaks. " Same.icc" passes despite its space
    // because it equals the current name, while " Proof.icc" is refused. ".icc" alone counts as
    // having no extension. "Press/Proof" passes as a native name, but "Press:1.icc" is refused:
    // the forbidden characters are held against ICC names.
    struct Case
    {
        const char* what;
        std::string name;
        bool icc;
        std::string current;
        int result;   // answered with Ok
        QString text; // empty: no warning
        QString title;
        // NoButton leaves the default unchecked; only the warning about spaces is expected to
        // preselect Ok.
        QMessageBox::StandardButton defaultButton;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"empty",                "",              true,  "",          1, t("PLEASE ENTER A NAME"), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"unchanged, spaced",    " Same.icc",     true,  " Same.icc", 0, "", "", QMessageBox::NoButton},
        {"leading space",        " Proof.icc",    true,  "",          1, t("PROFILE NAMES CANNOT START OR END WITH SPACES."), t("MESSAGE"), QMessageBox::Ok},
        {"trailing tab",         "Proof\t",       false, "",          1, t("PROFILE NAMES CANNOT START OR END WITH SPACES."), t("MESSAGE"), QMessageBox::Ok},
        {"upper-case ICM",       "Proof.ICM",     true,  "",          0, "", "", QMessageBox::NoButton},
        {"extension alone",      ".icc",          true,  "",          1, t("ICC PROFILE NAMES MUST HAVE A '.ICC' OR '.ICM' EXTENSION"), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"ICC without one",      "Proof",         true,  "",          1, t("ICC PROFILE NAMES MUST HAVE A '.ICC' OR '.ICM' EXTENSION"), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"native with one",      "Proof.IcC",     false, "",          1, t("VANTREL PROFILE NAMES CANNOT HAVE A '.ICC' OR '.ICM' EXTENSION"), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"native with slash",    "Press/Proof",   false, "",          0, "", "", QMessageBox::NoButton},
        {"ICC with colon",       "Press:1.icc",   true,  "",          1, t("PROFILE NAMES CANNOT CONTAIN ANY OF THE FOLLOWING CHARACTERS: %1").arg(allNine), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"taken",                taken,           takenIsIcc, "",     1, t("A PROFILE WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.").arg(QString::fromStdString(taken)), t("CREATE PROFILE"), QMessageBox::NoButton},
        {"own name, new case",   otherCase,       takenIsIcc, taken,  0, "", "", QMessageBox::NoButton},
    };
    // clang-format on
    for (const Case& c : cases)
        expectCheck(
            c.what, [&](QWidget* p) { return checkProfileName(p, c.name, c.icc, false, c.current, QString()); },
            &parent, c.result, c.text, c.title, c.defaultButton);
}

TEST_F(NameRulesTest, TheGivenTitleAndTheOkOnlyFlagShapeTheWarning)
{
    WarningAnswerer answer(QMessageBox::Ok);
    // "Proof" is asked for as an ICC name without an extension, so it is sure to be refused.
    EXPECT_EQ(checkProfileName(&parent, "Proof", true, true, "", "RENAME"), 1);
    EXPECT_EQ(answer.shown.title, "RENAME");
    EXPECT_EQ(answer.shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(NameRulesTest, OverprintChartNamesFollowTheRulesInOrder)
{
    // Two charts whose names differ only in case, so the file system has to tell case apart.
    addLayout("Chart A");
    addLayout("CHART A");
    ASSERT_TRUE(isLayoutNameTaken("Chart A"));
    // The old name is exempt in another spelling too, unless a chart holds exactly that spelling:
    // with "Chart A" as the old name, "CHART a" passes and "CHART A" does not. The old name need
    // not exist; "Chart B" is never added.
    struct Case
    {
        const char* what;
        std::string name;
        std::string old;
        int result;
        QString text;
        QString title;
        QMessageBox::StandardButton defaultButton;
    };
    const QString exists = t("AN OVERPRINT CHART WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.");
    // clang-format off
    const std::vector<Case> cases = {
        {"empty, new chart",     "",           "",        1, t("PLEASE ENTER A NAME"), t("NEW OVERPRINT CHART"), QMessageBox::NoButton},
        {"own name",             "Chart A",    "Chart A", 0, "", "", QMessageBox::NoButton},
        {"own name, new case",   "CHART a",    "Chart A", 0, "", "", QMessageBox::NoButton},
        {"leading blank",        " Chart B",   "",        1, t("OVERPRINT CHART NAMES CANNOT START OR END WITH SPACES."), t("MESSAGE"), QMessageBox::Ok},
        {"trailing tab",         "Chart B\t",  "Chart A", 1, t("OVERPRINT CHART NAMES CANNOT START OR END WITH SPACES."), t("MESSAGE"), QMessageBox::Ok},
        {"free",                 "Chart B",    "Chart A", 0, "", "", QMessageBox::NoButton},
        {"taken",                "Chart A",    "",        1, exists.arg("Chart A"), t("NEW OVERPRINT CHART"), QMessageBox::NoButton},
        // The library keeps its layouts by their exact names: another
        // spelling is another chart, new or renamed.
        {"free in other case",   "chart a",    "",        0, "", "", QMessageBox::NoButton},
        {"renamed, other case",  "chart a",    "Chart B", 0, "", "", QMessageBox::NoButton},
        // Another chart holds that very spelling of the own name.
        {"own name, another's case", "CHART A", "Chart A", 1, exists.arg("CHART A"), t("NEW OVERPRINT CHART"), QMessageBox::NoButton},
        {"reserved",             legacyLayoutName(), "",  1, exists.arg(legacyLayoutName()), t("NEW OVERPRINT CHART"), QMessageBox::NoButton},
        {"reserved ECI",         "ECI 2002, Classic layout (patch measurement only)", "Chart A", 1, exists.arg("ECI 2002, Classic layout (patch measurement only)"), t("NEW OVERPRINT CHART"), QMessageBox::NoButton},
        // Only the exact reserved names are held.
        {"reserved, other case", "OCTAVANE LAYOUT (LEGACY)", "", 0, "", "", QMessageBox::NoButton},
        {"reserved ECI, other case", "eci 2002, classic layout (patch measurement only)", "Chart A", 0, "", "", QMessageBox::NoButton},
    };
    // clang-format on
    for (const Case& c : cases)
        expectCheck(
            c.what, [&](QWidget* p) { return checkLayoutName(p, c.name, false, c.old, QString()); }, &parent, c.result,
            c.text, c.title, c.defaultButton);
    // With the Ok-only flag and a title given, the Cancel button goes and the title replaces the
    // usual one for new charts.
    WarningAnswerer okOnly(QMessageBox::Ok);
    EXPECT_EQ(checkLayoutName(&parent, "Chart A", true, "", "RENAME OVERPRINT CHART"), 1);
    EXPECT_EQ(okOnly.shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(okOnly.shown.title, "RENAME OVERPRINT CHART");
}

TEST_F(NameRulesTest, InkLimitationNamesFollowTheRulesInOrder)
{
    for (const char* name : {"Limit", "Other"})
        std::ofstream(TCMSIL_InkLimitFile(m_library, name)) << "inkset = 0\ntotal = 300\n";
    colorObjectDatabaseModel()->inkLimitations()->loadChildren(true, nullptr, nullptr);
    // Found in capitals although the file is named "Limit": ink limitations are looked up without
    // regard to case, unlike charts.
    ASSERT_NE(findInkLimitation("LIMIT"), nullptr);
    // Because case is ignored, "OTHER" clashes with "Other" when "Limit" is renamed, and "limit"
    // clashes for a new set. "LIMIT" passes only as a respelling of the own name.
    struct Case
    {
        const char* what;
        std::string name;
        std::string old;
        int result;
        QString text;
        QString title;
    };
    const QString exists = t("AN INK LIMITATION WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT NAME.");
    // The spaces rule of ink limitations keeps the profile wording.
    const QString spaces = t("PROFILE NAMES CANNOT START OR END WITH SPACES.");
    // clang-format off
    const std::vector<Case> cases = {
        {"empty",                 "",          "",      1, t("PLEASE ENTER A NAME"), t("CREATE INK LIMITATION")},
        {"only spaces",           "   ",       "",      1, spaces, t("MESSAGE")},
        {"inner space",           "New Limit", "",      0, "", ""},
        {"own name",              "Limit",     "Limit", 0, "", ""},
        {"own name in capitals",  "LIMIT",     "Limit", 0, "", ""},
        {"another, other case",   "OTHER",     "Limit", 1, exists.arg("OTHER"), t("CREATE INK LIMITATION")},
        {"taken, new set",        "limit",     "",      1, exists.arg("limit"), t("CREATE INK LIMITATION")},
    };
    // clang-format on
    for (const Case& c : cases) {
        expectCheck(
            c.what, [&](QWidget* p) { return checkInkLimitationName(p, c.name, false, c.old, QString()); }, &parent,
            c.result, c.text, c.title);
        // Refused names run once more with the Ok-only flag; the result stays 1 and only the
        // buttons change.
        if (!c.text.isEmpty()) {
            WarningAnswerer okOnly(QMessageBox::Ok);
            EXPECT_EQ(checkInkLimitationName(&parent, c.name, true, c.old, "RENAME"), 1) << c.what;
            EXPECT_EQ(okOnly.shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok)) << c.what;
        }
    }
}

// Needs no fixture, since the names are compared without a library. A change of case or a
// shortened name, such as "ECI 2002, Classic layout", is not reserved.
TEST(LayoutNames, TheReservedNamesAreExactAndHidden)
{
    // clang-format off
    const struct { const char* name; bool legacy; bool eci; } cases[] = {
        {"Octavane Layout (legacy)",                           true,  false},
        {"octavane layout (legacy)",                           false, false},
        {"ECI 2002, Classic layout (patch measurement only)",  false, true},
        {"ECI 2002, Classic layout",                           false, false},
        {"",                                                   false, false},
    };
    // clang-format on
    EXPECT_STREQ(legacyLayoutName(), "Octavane Layout (legacy)");
    for (const auto& c : cases) {
        EXPECT_EQ(isLegacyLayoutName(c.name), c.legacy) << c.name;
        EXPECT_EQ(isEciClassicLayoutName(c.name), c.eci) << c.name;
        // Reserved means one of the two kinds and nothing else, so an empty name is free here.
        EXPECT_EQ(isReservedLayoutName(c.name), c.legacy || c.eci) << c.name;
    }
}
