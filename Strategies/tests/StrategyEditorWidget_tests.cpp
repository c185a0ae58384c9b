#include "Strategies/SEConvertCMYKSection.h"
#include "Strategies/SEInputOutputSection.h"
#include "View/ProfileSelectorWidget.h"
#include "Strategies/StrategyEditorHeader.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Imported/HueCoreShared/CallControl.h"
#include "Models/ContextContents.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QStackedWidget>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using StrategiesTest::answerNextMessageBox;
using StrategiesTest::SeenBox;

// A section that counts its refreshes and may refuse to be left.
class CountingSection : public StrategyEditorSection
{
public:
    CountingSection(StrategyEditorWidget* editor, bool inputOutput)
        : StrategyEditorSection(editor), m_inputOutput(inputOutput)
    {}
    bool isInputOutput() const override { return m_inputOutput; }
    std::string sectionTitle() const override { return m_inputOutput ? "SECOND IO" : "COUNTING"; }
    void refresh() override { ++refreshes; }
    bool canLeave() override { return leavable; }

    int refreshes = 0;
    bool leavable = true;

private:
    bool m_inputOutput;
};

class StrategyEditorTest : public StrategiesTest::StrategiesTest
{
protected:
    void SetUp() override
    {
        StrategiesTest::StrategiesTest::SetUp();
        m_strategy = addStrategy("Edited", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
        ASSERT_TRUE(m_strategy);
        m_contextModel.reset(new ColorObjectContextModel);
    }
    void TearDown() override
    {
        ::unsetenv("HUECORE_SAVE_STEP_DELAY_MS");
        TCMS_FailCall("TCMS_ColTransfSave", 0);
        StrategiesTest::StrategiesTest::TearDown();
    }
    std::string storedFile(const std::string& name = "Edited") const
    {
        std::ifstream in((m_dir / "cms" / "strategies" / (name + ".ini")).string());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int countCalls(const std::string& function)
    {
        int n = 0;
        for (const auto& line : TCMS_CallJournal())
            n += line.rfind(function, 0) == 0;
        return n;
    }
    // A change in memory that a save writes and a revert drops.
    void changeDestination(StrategyEditorWidget& editor)
    {
        ASSERT_TRUE(m_strategy->setDestinationProfile(profile("Offset CMYK"), true, nullptr));
        editor.model()->setModified(true);
    }

    StrategyModelPtr m_strategy;
    boost::shared_ptr<ColorObjectContextModel> m_contextModel;
};

TEST_F(StrategyEditorTest, HeaderReadsInputToOutputWithAPlusBeforeSpotColors)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    StrategyEditorHeaderWidget* header = editor.header();
    ASSERT_TRUE(header->inputItem() && header->outputItem());
    QStringList names{header->inputItem()->objectName()};
    for (auto* item : header->items())
        names << item->objectName();
    names << header->outputItem()->objectName();
    EXPECT_EQ(names, (QStringList{
                         QStringLiteral("STRATEGY EDITOR SECTION: INPUT/OUTPUT"),
                         QStringLiteral("STRATEGY EDITOR SECTION: MAP INKS"),
                         QStringLiteral("STRATEGY EDITOR SECTION: SIMULATE DOT GAIN"),
                         QStringLiteral("STRATEGY EDITOR SECTION: CONVERT PROCESS INKS"),
                         QStringLiteral("STRATEGY EDITOR SECTION: CONVERT SPOT COLORS"),
                         QStringLiteral("STRATEGY EDITOR SECTION: INPUT/OUTPUT"),
                     }));
    std::vector<int> kinds;
    for (auto* joiner : header->joiners())
        kinds.push_back(joiner->kind());
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_EQ(header->inputItem()->toolTip(), QStringLiteral("INPUT"));
    EXPECT_EQ(header->outputItem()->toolTip(), QStringLiteral("OUTPUT"));
    EXPECT_EQ(header->items()[0]->toolTip(), QStringLiteral("MAP INKS"));

    // Tiles side by side without gaps; each joiner centred on the edge after
    // its tile and drawn above the tiles.
    const int tileWidth = header->inputItem()->sizeHint().width();
    EXPECT_EQ(header->canvas()->width(), tileWidth * 6);
    EXPECT_EQ(header->outputItem()->x(), tileWidth * 5);
    for (std::size_t i = 0; i < header->joiners().size(); ++i) {
        const QRect joiner = header->joiners()[i]->geometry();
        EXPECT_EQ(joiner.x(), tileWidth * int(i + 1) - joiner.width() / 2) << i;
    }
    EXPECT_EQ(header->canvas()->children().last(), header->joiners().back());
}

TEST_F(StrategyEditorTest, ClickingAnEndTileSelectsBothEndsAndReportsTheInputOutputSection)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    StrategyEditorHeaderWidget* header = editor.header();
    std::vector<StrategyEditorSection*> reported;
    QObject::connect(header, &StrategyEditorHeaderWidget::sectionSelected,
                     [&](StrategyEditorSection* s) { reported.push_back(s); });
    auto click = [](QWidget* tile) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &release);
    };
    click(header->items()[2]);
    EXPECT_TRUE(header->items()[2]->isSelected());
    EXPECT_FALSE(header->inputItem()->isSelected() || header->outputItem()->isSelected());
    EXPECT_EQ(editor.currentSection(), editor.sections()[3]);
    click(header->outputItem());
    EXPECT_TRUE(header->inputItem()->isSelected() && header->outputItem()->isSelected());
    EXPECT_FALSE(header->items()[2]->isSelected());
    // The same tile again is reported again; the editor keeps the section.
    click(header->inputItem());
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], editor.sections()[3]);
    EXPECT_EQ(reported[1], editor.sections()[0]);
    EXPECT_EQ(reported[2], editor.sections()[0]);
    EXPECT_EQ(editor.currentSection(), editor.sections()[0]);
}

TEST_F(StrategyEditorTest, ASecondInputOutputSectionAddsNoTilesAndAnUnknownJoinerDrawsNothing)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    StrategyEditorHeaderWidget* header = editor.header();
    const std::size_t joiners = header->joiners().size();
    const int width = header->canvas()->width();
    auto* second = new CountingSection(&editor, true);
    second->setParent(&editor);
    header->addSection(second, 0);
    EXPECT_EQ(header->joiners().size(), joiners);
    EXPECT_EQ(header->canvas()->width(), width);
    StrategyEditorHeaderJoiner odd(nullptr, 7);
    EXPECT_TRUE(odd.sizeHint().isEmpty());
    EXPECT_EQ(odd.minimumSize(), QSize(14, 45));
    EXPECT_FALSE(StrategyEditorHeaderJoiner(nullptr, 0).sizeHint().isEmpty());
    EXPECT_FALSE(StrategyEditorHeaderJoiner(nullptr, 1).sizeHint().isEmpty());
}

TEST_F(StrategyEditorTest, StartsReadOnlyOnTheInputOutputSection)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    EXPECT_TRUE(editor.model()->isReadOnly());
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(editor.model()->strategy(), m_strategy);
    ASSERT_EQ(editor.sections().size(), 5u);
    EXPECT_TRUE(editor.currentSection()->isInputOutput());
    EXPECT_TRUE(editor.header()->inputItem()->isSelected());
    auto* output = editor.currentSection()->findChild<ProfileSelectorWidget*>(QStringLiteral("OUTPUT PROFILE EDIT"));
    ASSERT_TRUE(output);
    ASSERT_TRUE(output->profile());
    EXPECT_EQ(output->profile()->name(), "Proof Paper");
}

TEST_F(StrategyEditorTest, ChoosingASectionRefreshesItAfterEmptyingTheContextContents)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    auto* counting = new CountingSection(&editor, false);
    counting->setParent(&editor);
    editor.header()->addSection(counting, 0);
    // Not on the stack: only the widget's own switch is observed here.
    editor.showSection(counting);
    EXPECT_EQ(counting->refreshes, 1);
    editor.onSectionSelected(editor.sections()[1]);
    EXPECT_EQ(editor.currentSection(), editor.sections()[1]);
    EXPECT_FALSE(m_contextModel->contents());
    const StrategyEditorSection* before = editor.currentSection();
    editor.onSectionSelected(editor.sections()[1]);
    EXPECT_EQ(editor.currentSection(), before);
}

TEST_F(StrategyEditorTest, ASectionThatRefusesToBeLeftStaysShown)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    auto* counting = new CountingSection(&editor, false);
    auto* stack = editor.findChild<QStackedWidget*>();
    ASSERT_TRUE(stack);
    stack->addWidget(counting);
    editor.onSectionSelected(counting);
    ASSERT_EQ(editor.currentSection(), counting);
    EXPECT_EQ(counting->refreshes, 1);
    counting->leavable = false;
    editor.onSectionSelected(editor.sections()[2]);
    EXPECT_EQ(editor.currentSection(), counting);
    counting->leavable = true;
    editor.onSectionSelected(editor.sections()[2]);
    EXPECT_EQ(editor.currentSection(), editor.sections()[2]);
}

TEST_F(StrategyEditorTest, EditingFlagsNotifyOnlyTheirChanges)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    std::vector<std::string> events;
    editor.model()->readOnlyChanged.connect([&](bool on) { events.push_back(on ? "ro" : "rw"); });
    editor.model()->modifiedChanged.connect([&](bool on) { events.push_back(on ? "mod" : "clean"); });
    editor.startEditing();
    editor.startEditing();
    editor.model()->setModified(true);
    editor.model()->setModified(true);
    editor.model()->setModified(false);
    EXPECT_EQ(events, (std::vector<std::string>{"rw", "mod", "clean"}));
}

TEST_F(StrategyEditorTest, SaveWithoutChangesWritesNothingAndEndsReadOnly)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    TCMS_ClearCallJournal();
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(countCalls("TCMS_ColTransfSave"), 0);
    EXPECT_TRUE(editor.model()->isReadOnly());
}

TEST_F(StrategyEditorTest, SaveWritesTheChangedStrategyAndClearsTheModifiedFlag)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    EXPECT_NE(storedFile().find("destination=Proof Paper"), std::string::npos);
    EXPECT_TRUE(editor.save());
    EXPECT_NE(storedFile().find("destination=Offset CMYK"), std::string::npos);
    EXPECT_FALSE(editor.isModified());
    EXPECT_TRUE(editor.model()->isReadOnly());
}

TEST_F(StrategyEditorTest, FailedSaveWarnsWithTheReasonAndKeepsTheChanges)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    const std::string before = storedFile();
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(seen.title, QStringLiteral("MESSAGE"));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("FAILED TO SAVE COLOR STRATEGY: ")));
    EXPECT_GT(seen.text.size(), QStringLiteral("FAILED TO SAVE COLOR STRATEGY: ").size());
    EXPECT_TRUE(editor.isModified());
    EXPECT_FALSE(editor.model()->isReadOnly());
    EXPECT_EQ(storedFile(), before);
}

TEST_F(StrategyEditorTest, SaveRefusesExceptionsOfMissingInks)
{
    m_strategy = addStrategy("Missing Ink", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n"
                                            "exception.0=0|Nowhere Book|Lost Ink||\n");
    ASSERT_EQ(m_strategy->numExceptions(), 1);
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    TCMS_ClearCallJournal();
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(seen.title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(seen.text,
              QStringLiteral("THE COLOR STRATEGY CONTAINS SPOT COLOR EXCEPTIONS WHICH REFER TO MISSING INKS. "
                             "PLEASE EDIT OR REMOVE THESE EXCEPTIONS BEFORE SAVING."));
    EXPECT_EQ(countCalls("TCMS_ColTransfSave"), 0);
    EXPECT_TRUE(editor.isModified());
}

TEST_F(StrategyEditorTest, CancelledSaveLeavesTheFileAndTheChanges)
{
    ::setenv("HUECORE_SAVE_STEP_DELAY_MS", "400", 1);
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    const std::string before = storedFile();
    bool dialogSeen = false;
    QString label;
    // Runs once the dialog is up and events flow again.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            label = dialog->labelText();
            dialog->reject();
            poll.stop();
        }
    });
    poll.start();
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(label, QStringLiteral("SAVING COLOR STRATEGY, THIS CAN TAKE SEVERAL MINUTES."));
    EXPECT_TRUE(editor.isModified());
    EXPECT_FALSE(editor.model()->isReadOnly());
    EXPECT_EQ(storedFile(), before);
}

TEST_F(StrategyEditorTest, RevertReloadsTheFileAndStaysEditable)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    std::vector<std::string> events;
    editor.model()->readOnlyChanged.connect([&](bool on) { events.push_back(on ? "ro" : "rw"); });
    editor.model()->strategyChanged.connect([&] { events.push_back("changed"); });
    editor.model()->modifiedChanged.connect([&](bool on) { events.push_back(on ? "mod" : "clean"); });
    editor.revert();
    EXPECT_EQ(events, (std::vector<std::string>{"clean", "ro", "changed", "rw"}));
    ASSERT_TRUE(m_strategy->destinationProfileOrNull());
    EXPECT_EQ(m_strategy->destinationProfileOrNull()->profileName(), "Proof Paper");
}

TEST_F(StrategyEditorTest, FailedRevertWarnsAndKeepsTheSessionEditable)
{
    StrategyEditorWidget editor(nullptr, m_contextModel, m_strategy);
    editor.startEditing();
    changeDestination(editor);
    std::filesystem::remove(m_dir / "cms" / "strategies" / "Edited.ini");
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    editor.revert();
    EXPECT_EQ(seen.text, QStringLiteral("FAILED TO RELOAD COLOR STRATEGY"));
    EXPECT_TRUE(editor.isModified());
    EXPECT_FALSE(editor.model()->isReadOnly());
}

} // namespace
