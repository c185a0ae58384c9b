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
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::activate;
using e2e::DialogRow;
using e2e::focusOr;
using e2e::KeyboardFindings;
using e2e::walkDialog;
using e2e::walkWizardPages;

QString tr(const char* key) { return translateToQString(key); }

class KeyboardOctavane : public OctavaneViewsTest::SectionDataTest
{
protected:
    void SetUp() override
    {
        SectionDataTest::SetUp();
        registerOvInspectSectionPage();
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
        m_sheet = qApp->styleSheet();
        qApp->setStyleSheet(applicationStyleSheet());
    }
    void TearDown() override
    {
        qApp->setStyleSheet(m_sheet);
        FaultJournal::ErrorLogger::install(nullptr);
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, {});
        SectionDataTest::TearDown();
    }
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
    const OvnDatasetPtr set = addSet(cmyk, "cmyk", 50, 0);
    const OvWizardDataPtr work = data;
    const OvnSectionPtr section = cmyk;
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
        MessageBoxAnswerer answerer;
        OctavaneInspectWizard wizard(nullptr, data, cmyk, false);
        QStringList faults;
        const QStringList walked = walkWizardPages(wizard, faults);
        EXPECT_FALSE(walked.isEmpty());
        EXPECT_EQ(walked.size(), 3) << walked.join(" | ").toStdString();
        EXPECT_EQ(faults.join("\n").toStdString(), "") << walked.join(", ").toStdString();
    }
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

} // namespace
