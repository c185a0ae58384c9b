// The dialogs and the wizard of a profile's sections, driven by keyboard
// alone as Qt's own dialogs are; and the user's end of the wizard, logged.
#include "Octavane/Views/tests/OvSectionDataFixture.h"
#include "tests/e2e/KeyboardWalk.h"

#include "Controller/tests/MessageBoxAnswerer.h"

#include "AppServices/ErrorLogger.h"
#include "Models/ProfileModel.h"
#include "Octavane/Views/FullPreviewDialog.h"
#include "Octavane/Views/OctavaneInspectWizard.h"
#include "Octavane/Views/OvInspectSectionPage.h"
#include "Octavane/Views/OvSaveCurvesDialog.h"
#include "Octavane/Views/OvSelectCurvesWidget.h"
#include "Octavane/Views/OvSmoothPage.h"
#include "Octavane/Views/OvSynchronizePage.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSlider>
#include <QTest>
#include <QToolTip>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::activate;
using e2e::DialogRow;
using e2e::focusOr;
using e2e::KeyboardFindings;
using e2e::typeKeys;
using e2e::walkDialog;
using e2e::walkWizardPages;

QString tr(const char* key) { return translateToQString(key); }

// Runs each test with the smoothing and synchronizing pages as steps 1 and 2, a logger of its own
// and the program's style sheet. Page makers, installed logger and style sheet are shared by the
// whole process, so whatever SetUp puts in place TearDown has to take back, or later tests would
// run with it.
class KeyboardOctavane : public OctavaneViewsTest::SectionDataTest
{
protected:
    void SetUp() override
    {
        SectionDataTest::SetUp();
        registerOvInspectSectionPage();
        // The makers have to stand before a test builds a wizard: the smoothing test finds its
        // OvSmoothPage among the wizard's pages only through the maker for step 1.
        setOvStepPageMaker(
            1, [](OvSectionRun* run, const OvWizardDataPtr& data, const OvnSectionPtr& section) -> OvWizardPage* {
                return new OvSmoothPage(run, data, section);
            });
        setOvStepPageMaker(
            2, [](OvSectionRun* run, const OvWizardDataPtr& data, const OvnSectionPtr& section) -> OvWizardPage* {
                return new OvSynchronizePage(run, data, section);
            });
        m_logger = new ErrorLogger;
        FaultJournal::ErrorLogger::install(m_logger);
        // The walk compares pictures of a control with and without the focus, so the style sheet
        // decides whether a focus shows. The sheet found here is kept for TearDown.
        m_sheet = qApp->styleSheet();
        qApp->setStyleSheet(applicationStyleSheet());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        FaultJournal::ErrorLogger::install(nullptr);
        // An empty maker clears a step. The loop covers ids 0 to 2, one more than SetUp sets by
        // number itself.
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, {});
        SectionDataTest::TearDown();
    }
    // Reads the whole log anew at each call, so a test sees what was written up to then. A file
    // that cannot be opened gives an empty string, and a search in it then fails the test.
    std::string logText() const
    {
        std::ifstream in(m_logger->logFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ErrorLogger* m_logger = nullptr;
    QString m_sheet;
};

TEST_F(KeyboardOctavane, TheSectionDialogsAreDrivenByKeyboardAlone)
{
    // The rows capture these local copies by value, because walkDialog calls each maker three
    // times: for Tab and Return, for Shift+Tab and for Escape. Each call builds a new dialog,
    // which walkDialog then owns and deletes.
    const OvnDatasetPtr set = addSet(cmyk, "cmyk", 50, 0);
    const OvWizardDataPtr work = data;
    const OvnSectionPtr section = cmyk;
    // The last function of a row names the button that Return must press, matched by object name
    // or by text without its "&". The empty name of FullPreviewDialog leaves the Return check out;
    // its Tab, Shift+Tab and Escape checks still run.
    const std::vector<DialogRow> rows = {
        {"OvSaveCurvesDialog", [work] { return new OvSaveCurvesDialog(nullptr, missingProfileModel("Press A"), work); },
         [] { return QStringLiteral("SAVE"); }},
        {"OvSelectCurvesDialog",
         [] {
             return new OvSelectCurvesDialog(nullptr, OctavaneViewsTest::kCmykogv,
                                             inkModelsOfInkSet(OctavaneViewsTest::kCmykogv), 0, "", true);
         },
         [] { return tr("OK"); }},
        {"FullPreviewDialog", [work, section, set] { return new FullPreviewDialog(nullptr, work, section, set); },
         [] { return QString(); }},
    };
    for (const DialogRow& row : rows) {
        const KeyboardFindings findings = walkDialog(row);
        EXPECT_EQ(findings.text().toStdString(), "") << row.name;
    }
}

TEST_F(KeyboardOctavane, TheInspectWizardsPagesAreDrivenByKeyboardAloneAndItsEndIsLogged)
{
    addSet(cmyk, "cmyk", 50, 0);
    {
        // The block ends this answerer and its wizard before the one that answers Yes is made, so
        // the two never wait for the same box.
        MessageBoxAnswerer answerer;
        OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
        QStringList faults;
        const QStringList walked = walkWizardPages(wizard, faults);
        EXPECT_FALSE(walked.isEmpty());
        // The walk stops at a page that is incomplete or has no usable Next button, so a count of
        // three also shows that no earlier page held it up.
        EXPECT_EQ(walked.size(), 3) << walked.join(" | ").toStdString();
        EXPECT_EQ(faults.join("\n").toStdString(), "") << walked.join(", ").toStdString();
    }
    // Made before the wizard, so it is there for a question that Escape raises.
    MessageBoxAnswerer yes(QMessageBox::Yes);
    OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
    activate(wizard);
    QTest::keyClick(focusOr(wizard), Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_NE(logText().find(wizard.windowTitle().toStdString()
                             + ": ended by the user (Cancel, Escape or the window's close)"),
              std::string::npos)
        << logText();
}

// The smoothing factor typed as a user of each locale types it: the factors
// from 1 to 7 are taken, the bounds included; a decimal sign of either kind,
// a group separator, a letter or a factor past the bounds is refused with a
// word beside the field, and the factor stays the one last taken.
TEST_F(KeyboardOctavane, TheSmoothingFactorIsTakenOrRefusedWithAWordInEveryLocale)
{
    addSet(cmyk, "cmyk", 50, 0);
    const MessageBoxAnswerer answerer;
    // A default-constructed QLocale is the default of that moment, kept here because the loop
    // replaces it.
    const QLocale before;
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // Set before the wizard is built, since a top-level widget without a locale of its own
        // takes the default one.
        QLocale::setDefault(locale);
        OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
        activate(wizard);
        // Goes forward at most three times; if no smoothing page comes up, the assertion below
        // ends the test instead of looping on.
        for (int guard = 0; guard < 3 && !dynamic_cast<OvSmoothPage*>(wizard.currentPage()); ++guard)
            wizard.next();
        auto* page = dynamic_cast<OvSmoothPage*>(wizard.currentPage());
        ASSERT_TRUE(page);
        QLineEdit* field = page->factorEdit();
        const auto* validator = dynamic_cast<const TypedNumberValidator*>(field->validator());
        ASSERT_TRUE(validator) << "the smoothing factor is not read as the program reads typed numbers";
        // Selecting all makes the keys replace the old entry. The word is read while the field
        // still has the focus; Tab then leaves it, so the checks after the call see what the page
        // made of the entry.
        const auto type = [&](const QString& text) {
            field->setFocus();
            field->selectAll();
            typeKeys(field, text);
            const QString word = validator->refusal();
            QTest::keyClick(field, Qt::Key_Tab);
            return word;
        };
        // Both bounds come first and 5 last, because the refusals below expect 5 to stay. No
        // misreading of them gives 5: 0 and 8 moved to the nearest bound would be 1 and 7, "3.5"
        // cut or rounded 3 or 4, and "4x" read up to its letter 4.
        for (const int factor : {1, 7, 5}) {
            const QString typed = locale.toString(factor);
            EXPECT_EQ(type(typed), QString()) << typed.toStdString();
            EXPECT_EQ(page->enteredFactor(), factor) << typed.toStdString();
            EXPECT_EQ(page->factorSlider()->value(), factor) << typed.toStdString();
            EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), factor) << typed.toStdString();
        }
        const QString sign = locale.decimalPoint();
        // In German the sign is "," and the other "."; in the C locale it is the reverse. Both
        // "3,5" and "3.5" are therefore tried in each locale and must get the same kind of word.
        const QString other = sign == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
        const QString range = translate("OUT OF RANGE: FROM %1 TO %2.").arg(locale.toString(1), locale.toString(7));
        const QString notWhole = translate("NOT A WHOLE NUMBER: \"%1\".");
        const struct
        {
            QString typed;
            // An empty word here means that some word must appear but its text is not compared.
            // The grouped form is "1,000" in the C locale and "1.000" in German, while French
            // groups with a no-break space, which typeKeys sends as a key event of its own.
            QString word;
        } refused[] = {
            {QStringLiteral("0"), range},
            {QStringLiteral("8"), range},
            {"3" + sign + "5", notWhole.arg("3" + sign + "5")},
            {"3" + other + "5", notWhole.arg("3" + other + "5")},
            {"1" + locale.groupSeparator() + "000", QString()},
            {QStringLiteral("4x"), QString()},
        };
        for (const auto& r : refused) {
            const std::string typed = r.typed.toStdString();
            const QString word = type(r.typed);
            EXPECT_FALSE(word.isEmpty()) << typed << " was refused without a word";
            if (!r.word.isEmpty())
                EXPECT_EQ(word.toStdString(), r.word.toStdString()) << typed;
            // Read after Tab has left the field: the refused text stays there, while the entered
            // factor, the slider and the preference all keep 5.
            EXPECT_EQ(field->text(), r.typed) << typed << ": kept as typed beside its word";
            EXPECT_EQ(page->enteredFactor(), 5) << typed;
            EXPECT_EQ(page->factorSlider()->value(), 5) << typed;
            EXPECT_EQ(ColorSettingsPreferences::instance()->smoothFactor(), 5) << typed;
        }
        wizard.reject();
    }
    QLocale::setDefault(before);
}

} // namespace
