// The section processing wizard with plain step pages: its steps, the ends
// of a run and what each leaves as the section's record and step results.
#include "Octavane/Views/OctavaneInspectWizard.h"

#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Octavane/Views/OvWizardPage.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WizardSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A step page that stores its page number in the run's record.
class StepPage : public OvWizardPage
{
public:
    StepPage(OvSectionRun* run, const OvWizardDataPtr& data, int id) : OvWizardPage(data), m_run(run), m_id(id) {}
    void storeInRecord() override
    {
        if (failStore)
            throw std::runtime_error("disk full");
        m_run->recorder()->record()->page = m_id;
    }
    void onShown() override { m_run->setQuitLaterButtonVisible(true); }
    static inline bool failStore = false;

private:
    OvSectionRun* m_run;
    int m_id;
};

boost::shared_ptr<TCgats> chart()
{
    return boost::make_shared<TCgats>(
        TCgats::FromText("CGATS.17\nINK_SET 0\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\n"
                         "END_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n1 0\n2 100\nEND_DATA\n"));
}

// Presses a button of the next modal box: a named one of a MessageDialog,
// else a standard one.
void answerNextBox(const std::string& key, QMessageBox::StandardButton standard = QMessageBox::NoButton,
                   QString* text = nullptr)
{
    QTimer::singleShot(0, [key, standard, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (text)
            *text = box->text();
        if (auto* dialog = dynamic_cast<MessageDialog*>(box)) {
            QAbstractButton* button = dialog->findButton(MessageDialogButton(key, QMessageBox::AcceptRole));
            ASSERT_NE(button, nullptr) << key;
            button->click();
        } else {
            box->button(standard)->click();
        }
    });
}

class InspectWizard : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, [id](OvSectionRun* run, const OvWizardDataPtr& data, const OvnSectionPtr&) {
                return new StepPage(run, data, id);
            });
        data = boost::make_shared<OvWizardData>();
        data->setInkSet(static_cast<TCMS::InkSet>(0), inkModelsOfInkSet(0), true, false);
        section = data->section(SectionCMYK);
        ASSERT_TRUE(section);
        addDataSet();
        StepPage::failStore = false;
    }
    void TearDown() override
    {
        for (int id = 0; id < 3; ++id)
            setOvStepPageMaker(id, {});
        section.reset();
        data.reset();
        ViewsTest::TearDown();
    }
    void addDataSet()
    {
        data->addDataSet(section,
                         boost::make_shared<OvnDatasetStruct>(-1, chart(), "set", "/m", QDateTime(), "", true));
    }
    void addResults()
    {
        auto result = boost::make_shared<OvnDatasetStruct>(-1, chart(), "AVERAGE", "-", QDateTime(), "", true);
        data->setAveragedData(section, result);
        data->setSmoothedData(section, result);
    }
    std::vector<QString> stepTitles(OctavaneInspectWizard& wizard)
    {
        std::vector<QString> titles;
        for (int i = 0; i < wizard.stepGroup()->stepCount(); ++i)
            titles.push_back(wizard.stepGroup()->stepAt(i)->title());
        return titles;
    }

    OvWizardDataPtr data;
    OvnSectionPtr section;
};

TEST_F(InspectWizard, StepsFollowTheWorkflowAndTheNumberOfDataSets)
{
    const struct
    {
        int workflow;
        int dataSets;
        std::vector<QString> titles;
    } cases[] = {
        {0, 1, {"INSPECT DATA SET", "SMOOTH DATA", "SYNCHRONIZE"}},
        {0, 2, {"CREATE AN AVERAGED DATA SET", "SMOOTH DATA", "SYNCHRONIZE"}},
        {3, 2, {"CREATE AN AVERAGED DATA SET", "SMOOTH DATA"}},
    };
    for (const auto& c : cases) {
        data->setDesiredCurveWorkflow(c.workflow, "", false);
        while (int(data->dataSets(section).size()) < c.dataSets)
            addDataSet();
        OctavaneInspectWizard wizard(nullptr, data, section, false);
        EXPECT_EQ(stepTitles(wizard), c.titles) << c.workflow << "/" << c.dataSets;
        EXPECT_EQ(wizard.page(2) != nullptr, c.workflow != 3);
        EXPECT_TRUE(wizard.hasAllSteps());
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("PROCESSING SECTION '%1'").arg(QStringLiteral("CMYK")));
        // Fitting leaves a height that reaches 95 % of the screen as it is.
        EXPECT_EQ(wizard.defaultSize(), QSize(1280, 850));
        EXPECT_EQ(wizard.secondSize(), QSize(1024, 800));
        EXPECT_EQ(wizard.recorder()->record()->page, OvnSectionRecord::NotStarted);
        EXPECT_EQ(wizard.recorder()->record()->inkSetInks, section->channels);
    }
}

TEST_F(InspectWizard, ResumeStepCountByRecordPage)
{
    const std::pair<int, int> cases[] = {
        {OvnSectionRecord::NotStarted, 1},  {OvnSectionRecord::InspectAndAverage, 1}, {OvnSectionRecord::Smooth, 2},
        {OvnSectionRecord::Synchronize, 3}, {OvnSectionRecord::Finished, 1},
    };
    for (const auto& [page, steps] : cases) {
        auto record = makeOctavaneProfileSectionRecord();
        record->page = page;
        EXPECT_EQ(OctavaneInspect::resumeStepCount(record), steps) << page;
    }
    EXPECT_EQ(OctavaneInspect::resumeStepCount({}), 1);
}

TEST_F(InspectWizard, FinishingMakesTheRunsRecordTheSectionsRecord)
{
    addResults();
    OctavaneInspectWizard wizard(nullptr, data, section, false);
    wizard.show();
    wizard.next();
    wizard.next();
    wizard.accept();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    const auto record = wizard.recorder()->record();
    EXPECT_EQ(record->page, OvnSectionRecord::Finished);
    EXPECT_EQ(section->record(), record);
    EXPECT_FALSE(section->unfinishedRecord());
    EXPECT_TRUE(data->averagedData(section));
}

TEST_F(InspectWizard, QuitLaterKeepsThePageReachedAndRemovesTheResults)
{
    addResults();
    OctavaneInspectWizard wizard(nullptr, data, section, false);
    wizard.show();
    wizard.next();
    QString question;
    answerNextBox("SAVE AND QUIT", QMessageBox::NoButton, &question);
    wizard.saveAndQuit();
    EXPECT_TRUE(question.endsWith(QStringLiteral("\n\nDO YOU WANT TO SAVE AND QUIT?")));
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_FALSE(wizard.isVisible());
    const auto record = wizard.recorder()->record();
    EXPECT_EQ(record->page, OvnSectionRecord::Smooth);
    EXPECT_EQ(section->record(), record);
    EXPECT_EQ(section->unfinishedRecord(), record);
    EXPECT_FALSE(data->averagedData(section));
    EXPECT_FALSE(data->smoothedData(section));
}

TEST_F(InspectWizard, QuitLaterOfAReprocessedSectionAsksTwiceAndCancelChangesNothing)
{
    addResults();
    const auto before = makeOctavaneProfileSectionRecord();
    section->setRecord(before);
    for (const char* second : {"CANCEL", "SAVE AND QUIT"}) {
        OctavaneInspectWizard wizard(nullptr, data, section, true);
        wizard.show();
        QString secondQuestion;
        QTimer::singleShot(0, [&secondQuestion, second] {
            auto* first = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(first, nullptr);
            answerNextBox(second, QMessageBox::NoButton, &secondQuestion);
            first->findButton(MessageDialogButton("SAVE AND QUIT", QMessageBox::AcceptRole))->click();
        });
        wizard.saveAndQuit();
        EXPECT_TRUE(secondQuestion.startsWith(QStringLiteral("THIS SECTION IS IN THE MIDDLE OF BEING REPROCESSED.")));
        if (std::string(second) == "CANCEL") {
            EXPECT_TRUE(wizard.isVisible());
            EXPECT_EQ(section->record(), before);
            EXPECT_TRUE(data->averagedData(section));
        } else {
            EXPECT_FALSE(wizard.isVisible());
            EXPECT_EQ(section->record(), wizard.recorder()->record());
            EXPECT_EQ(wizard.recorder()->record()->page, 0);
        }
    }
}

TEST_F(InspectWizard, AFailedRecordWriteKeepsTheWizardOpenAndTheResults)
{
    addResults();
    StepPage::failStore = true;
    OctavaneInspectWizard wizard(nullptr, data, section, false);
    wizard.show();
    QString warning;
    QTimer::singleShot(0, [&warning] {
        auto* first = dynamic_cast<MessageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(first, nullptr);
        answerNextBox("", QMessageBox::Ok, &warning);
        first->findButton(MessageDialogButton("SAVE AND QUIT", QMessageBox::AcceptRole))->click();
    });
    wizard.saveAndQuit();
    EXPECT_EQ(warning, QStringLiteral("FAILED TO WRITE RECORD %1").arg(QStringLiteral("disk full")));
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(data->averagedData(section));
    EXPECT_FALSE(section->record());
}

TEST_F(InspectWizard, CancellingKeepsTheEarlierRecordAndRemovesTheResults)
{
    addResults();
    auto earlier = makeOctavaneProfileSectionRecord();
    earlier->page = OvnSectionRecord::Smooth;
    section->setRecord(earlier);
    {
        OctavaneInspectWizard wizard(nullptr, data, section, false);
        wizard.show();
        answerNextBox("", QMessageBox::No);
        wizard.reject();
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_TRUE(data->averagedData(section));
        answerNextBox("", QMessageBox::Yes);
        wizard.reject();
        EXPECT_FALSE(wizard.isVisible());
    }
    EXPECT_EQ(section->record(), earlier);
    EXPECT_FALSE(data->averagedData(section));
    EXPECT_FALSE(data->smoothedData(section));
}

TEST_F(InspectWizard, QuitLaterButtonShowsOnlyOnShownPages)
{
    OctavaneInspectWizard wizard(nullptr, data, section, false);
    wizard.setQuitLaterButtonVisible(true);
    QAbstractButton* quit = wizard.button(QWizard::CustomButton1);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), QStringLiteral("QUIT NOW AND CONTINUE LATER"));
    wizard.setQuitLaterButtonVisible(false);
    wizard.show();
    wizard.next();
    EXPECT_EQ(wizard.currentId(), 1);
}

TEST_F(InspectWizard, DoesNotRunWithoutEveryStep)
{
    setOvStepPageMaker(1, {});
    addResults();
    EXPECT_FALSE(runInspectWizard(nullptr, data, section, {}, false));
    EXPECT_TRUE(data->averagedData(section));
    EXPECT_FALSE(section->record());
}

} // namespace
