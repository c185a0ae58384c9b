// The section measuring wizard: its model prepared for the section, the
// section's texts, the chart buttons around the legacy layout and the exit
// question of its mode.
#include "Octavane/Views/OctavaneMeasureWizard.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/InkModel.h"
#include "Models/LayoutNames.h"
#include "Octavane/Views/OctavaneMeasureSection.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWizard>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace {

using MeasureWizardTest = OctavaneViewsTest::ViewsTest;

boost::shared_ptr<OctavaneMeasureWizardModel> model(int kind, const std::string& name, int mode = 1)
{
    return boost::make_shared<OctavaneMeasureWizardModel>(kind, name, std::vector<TCMS::InkSetInk>{},
                                                          std::vector<boost::shared_ptr<InkModel>>{},
                                                          std::set<std::string>{"CMYK MEASURED", "Old"}, mode);
}

TEST_F(MeasureWizardTest, ModelIsPreparedForTheSection)
{
    const struct
    {
        int kind;
        const char* name;
        const char* suffix;
    } cases[] = {{0, "CMYK", ""}, {1, "RED", " RED"}, {5, "VIOLET", " VIOLET"}};
    for (const auto& c : cases) {
        const auto m = model(c.kind, c.name);
        EXPECT_EQ(m->sectionKind(), c.kind);
        EXPECT_EQ(m->sectionName(), c.name);
        EXPECT_EQ(m->nameSuffix(), c.suffix) << c.name;
        EXPECT_EQ(m->defaultMeasurementName(), std::string(c.name) + " MEASURED");
        EXPECT_EQ(m->usedNames(), (std::set<std::string>{"CMYK MEASURED", "Old"}));
        EXPECT_EQ(m->mode(), 1);
    }
}

TEST_F(MeasureWizardTest, TextsNameTheSection)
{
    OctavaneMeasureWizard wizard(nullptr, model(2, "ORANGE"));
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
    EXPECT_TRUE(wizard.saveInstructionsText().startsWith(QStringLiteral("MEASUREMENTS FOR SECTION ORANGE MADE")));
    wizard.updateWindowTitle();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
}

TEST_F(MeasureWizardTest, LegacyLayoutTurnsTheChartButtonsOff)
{
    OctavaneMeasureWizard wizard(nullptr, model(0, "CMYK"));
    MWChooseLayoutPage* page = wizard.chooseLayoutPage();
    ASSERT_NE(page, nullptr);
    QWidget* buttons[] = {page->viewChartLink(), page->showFileInfoLink(), page->saveAsPdfButton()};
    for (const std::string& name : {std::string(legacyLayoutName()), std::string("Chart A")}) {
        page->layoutChanged(name);
        for (QWidget* button : buttons)
            if (button)
                EXPECT_EQ(button->isEnabled(), name != legacyLayoutName()) << name;
    }
}

TEST_F(MeasureWizardTest, CancelAsksTheExtendedGamutQuestionInModeOne)
{
    OctavaneMeasureWizard wizard(nullptr, model(0, "CMYK"));
    wizard.show();
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        QTimer::singleShot(0, [answer, &question] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(answer)->click();
        });
        wizard.reject();
        EXPECT_TRUE(question.startsWith(QStringLiteral("YOU WILL NOT BE ABLE TO USE ANY MEASUREMENTS")));
        EXPECT_EQ(wizard.isVisible(), answer == QMessageBox::No);
    }
}

TEST_F(MeasureWizardTest, RunningGivesNoModelWhenTheUserLeaves)
{
    // The wizard settles its size before it becomes the modal window: wait
    // for it.
    QString title;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &title] {
        auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        poll->stop();
        title = wizard->windowTitle();
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        wizard->reject();
    });
    poll->start(20);
    EXPECT_FALSE(runOctavaneMeasureWizard(nullptr, 3, "GREEN", {}, {}, {}));
    EXPECT_EQ(title, QStringLiteral("MEASURE DATA FOR SECTION 'GREEN'"));
    delete poll;
}

} // namespace

namespace {

// The section's ink models reach the wizard with the colour library's
// ink-set inks found for them, whatever numbering the caller keeps.
TEST_F(MeasureWizardTest, ASectionIsMeasuredWithTheLibraryInkSetInksOfItsInks)
{
    const std::vector<int> numbers{4, 1, 2, 3};
    std::vector<boost::shared_ptr<InkModel>> inks;
    for (int number : numbers) {
        const TCMS::InkSetInk ink{number};
        inks.push_back(
            findOrCreateInkModel(TIDB_GetInkBookFromInkSetInk(ink), TIDB_GetInkNameFromInkSetInk(ink), false));
        ASSERT_TRUE(inks.back());
    }
    std::vector<int> seen;
    QString title;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, &title] {
        auto* wizard = dynamic_cast<MeasureWizard*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        poll->stop();
        title = wizard->windowTitle();
        for (const TCMS::InkSetInk& ink : wizard->model()->inkSetInks())
            seen.push_back(ink.ink);
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        wizard->reject();
    });
    poll->start(20);
    boost::shared_ptr<TCgats> measurements;
    std::string name = "untouched";
    std::string folder = "untouched";
    EXPECT_FALSE(measureChartForSection(nullptr, 2, "ORANGE", inks, {}, &measurements, &name, &folder));
    delete poll;
    EXPECT_EQ(title, QStringLiteral("MEASURE DATA FOR SECTION 'ORANGE'"));
    EXPECT_EQ(seen, numbers);
    EXPECT_FALSE(measurements);
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(folder, "untouched");
}

} // namespace
