#include "Strategies/EditRevertDoneToolBar.h"
#include "Strategies/StrategyEditorController.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Controller/Application.h"
#include "Controller/ContextArea.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/CallControl.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "View/ColorObjectItem.h"
#include "View/MainWindow.h"
#include "View/ToolBarWidgets.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QPushButton>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using StrategiesTest::answerNextMessageBox;
using StrategiesTest::SeenBox;

// The context the editor was opened from.
class ExplorerStandIn : public ContextController
{
public:
    using ContextController::ContextController;
    std::string title() const override { return "COLOR STRATEGIES"; }
};

class EditorWindow : public WindowController
{
public:
    EditorWindow() : WindowController(Application::instance(), 41)
    {
        explorer = boost::shared_ptr<ExplorerStandIn>(new ExplorerStandIn(this));
        editor = boost::shared_ptr<StrategyEditorController>(new StrategyEditorController(explorer.get()));
        explorer->ensureInitialized(this);
        editor->ensureInitialized(this);
    }
    ~EditorWindow() override
    {
        switchContext(nullptr);
        editor.reset();
        explorer.reset();
    }
    void childControllers(std::vector<boost::shared_ptr<Controller>>& children) override
    {
        children.push_back(explorer);
        children.push_back(editor);
    }

    boost::shared_ptr<ExplorerStandIn> explorer;
    boost::shared_ptr<StrategyEditorController> editor;
};

class StrategyEditorControllerTest : public StrategiesTest::StrategiesTest
{
protected:
    void SetUp() override
    {
        StrategiesTest::StrategiesTest::SetUp();
        m_strategy = addStrategy("Edited", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
        ASSERT_TRUE(m_strategy);
        m_window.reset(new EditorWindow);
        m_compareWindow.reset(new QWidget);
        m_compareAction = new QAction(m_compareWindow.get());
        Application::instance()->addWindowAction(m_compareWindow.get(), m_compareAction, 1);
        m_compareWindow->show();
        ASSERT_TRUE(m_window->activateContext(m_window->explorer.get()));
    }
    void TearDown() override
    {
        TCMS_FailCall("TCMS_ColTransfSave", 0);
        // A session left modified would ask its question while the window goes.
        if (m_window && editor().editorWidget())
            editor().editorWidget()->model()->setModified(false);
        m_window.reset();
        Application::instance()->removeWindowActions(m_compareWindow.get());
        m_compareWindow.reset();
        resetIncompleteWorkModel();
        StrategiesTest::StrategiesTest::TearDown();
    }
    StrategyEditorController& editor() { return *m_window->editor; }
    bool open(const StrategyModelPtr& strategy)
    {
        editor().setStrategy(strategy);
        return m_window->activateContext(&editor());
    }
    void modify()
    {
        ASSERT_TRUE(m_strategy->setDestinationProfile(profile("Offset CMYK"), true, nullptr));
        editor().editorWidget()->model()->setModified(true);
    }
    std::string storedFile() const
    {
        std::ifstream in((m_dir / "cms" / "strategies" / "Edited.ini").string());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool compareWindowUsable() const { return m_compareWindow->isEnabled(); }

    StrategyModelPtr m_strategy;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<QWidget> m_compareWindow;
    QAction* m_compareAction = nullptr;
};

TEST_F(StrategyEditorControllerTest, NamesTheContextByTheStrategy)
{
    EXPECT_EQ(editor().title(), "");
    EXPECT_TRUE(editor().smallIcon().isNull());
    editor().setStrategy(m_strategy);
    EXPECT_EQ(editor().title(), "Edited");
    EXPECT_EQ(editor().smallIcon().toImage(), ColorObjectItem(m_strategy).smallIconPixmap().toImage());
    EXPECT_EQ(editor().librarySection(), 3);
}

TEST_F(StrategyEditorControllerTest, WritableStrategyOpensForEditingWithRevertAndClose)
{
    ASSERT_TRUE(open(m_strategy));
    EditRevertDoneToolBar* bar = editor().editToolBar();
    ASSERT_TRUE(bar && editor().editorWidget());
    ContextArea* area = m_window->contextArea();
    EXPECT_EQ(area->currentWidget(), editor().editorWidget());
    EXPECT_EQ(area->toolArea()->currentWidget(), bar);
    EXPECT_FALSE(area->toolArea()->isHidden());
    EXPECT_FALSE(editor().editorWidget()->model()->isReadOnly());
    EXPECT_TRUE(bar->revertAction()->isVisible());
    EXPECT_FALSE(bar->revertAction()->isEnabled());
    EXPECT_EQ(bar->closeButton()->text(), QStringLiteral("CLOSE"));
    EXPECT_EQ(bar->closeButton()->objectName(), QStringLiteral("SAVE AND CLOSE"));
    EXPECT_EQ(bar->revertButton()->objectName(), QStringLiteral("REVERT"));
    EXPECT_FALSE(compareWindowUsable());
    EXPECT_TRUE(m_compareWindow->isHidden());

    modify();
    EXPECT_TRUE(bar->revertAction()->isEnabled());
    EXPECT_EQ(bar->closeButton()->text(), QStringLiteral("SAVE AND CLOSE"));
}

TEST_F(StrategyEditorControllerTest, WriteProtectedStrategyIsOnlyShown)
{
    const StrategyModelPtr locked =
        addStrategy("Locked", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nprotected=1\n");
    ASSERT_TRUE(locked->isWriteProtected());
    ASSERT_TRUE(open(locked));
    EXPECT_TRUE(m_window->contextArea()->toolArea()->isHidden());
    EXPECT_TRUE(editor().editorWidget()->model()->isReadOnly());
    EXPECT_TRUE(compareWindowUsable());
    // Leaving asks nothing: a question would block here.
    ASSERT_TRUE(m_window->activateContext(m_window->explorer.get()));
    EXPECT_FALSE(editor().editorWidget());
}

TEST_F(StrategyEditorControllerTest, EditorShowsTheNavigatorAndHidesTheSearchFieldAndViewButtons)
{
    const StrategyModelPtr locked =
        addStrategy("Locked", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\nprotected=1\n");
    MainWindow* main = m_window->mainWindow();
    ASSERT_TRUE(main);
    for (const StrategyModelPtr& strategy : {m_strategy, locked}) {
        main->setSearchWidgetVisible(true);
        main->setViewWidgetVisible(true);
        if (QWidget* navigator = m_window->navigatorAreaWidget())
            navigator->hide();
        ASSERT_TRUE(open(strategy));
        if (QWidget* navigator = m_window->navigatorAreaWidget())
            EXPECT_FALSE(navigator->isHidden()) << strategy->name();
        EXPECT_TRUE(main->toolBarWidget()->searchWidget()->isHidden()) << strategy->name();
        EXPECT_TRUE(main->toolBarWidget()->viewWidget()->isHidden()) << strategy->name();
        ASSERT_TRUE(m_window->activateContext(m_window->explorer.get()));
    }
}

TEST_F(StrategyEditorControllerTest, CloseWithoutChangesLeavesWithoutSaving)
{
    ASSERT_TRUE(open(m_strategy));
    TCMS_ClearCallJournal();
    editor().editToolBar()->closeButton()->click();
    EXPECT_EQ(m_window->currentContext(), m_window->explorer.get());
    EXPECT_FALSE(editor().editorWidget());
    EXPECT_FALSE(editor().editToolBar());
    EXPECT_TRUE(TCMS_CallJournal().empty());
    EXPECT_TRUE(compareWindowUsable());
}

TEST_F(StrategyEditorControllerTest, SaveAndCloseWritesTheChangesThenLeaves)
{
    ASSERT_TRUE(open(m_strategy));
    modify();
    editor().editToolBar()->closeButton()->click();
    EXPECT_EQ(m_window->currentContext(), m_window->explorer.get());
    EXPECT_NE(storedFile().find("destination=Offset CMYK"), std::string::npos);
}

TEST_F(StrategyEditorControllerTest, FailedSaveKeepsTheSessionOpen)
{
    ASSERT_TRUE(open(m_strategy));
    modify();
    TCMS_FailCall("TCMS_ColTransfSave", 1);
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Ok);
    EXPECT_FALSE(editor().onCloseRequested());
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("FAILED TO SAVE COLOR STRATEGY: ")));
    EXPECT_EQ(m_window->currentContext(), &editor());
    EXPECT_EQ(editor().editToolBar()->closeButton()->text(), QStringLiteral("SAVE AND CLOSE"));
    EXPECT_FALSE(compareWindowUsable());
}

TEST_F(StrategyEditorControllerTest, LeavingWithChangesAsksSaveDiscardOrCancel)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        bool leaves;
        const char* storedDestination;
    };
    // clang-format off
    const Case cases[] = {
        {QMessageBox::Cancel,  false, "destination=Proof Paper"},
        {QMessageBox::Discard, true,  "destination=Proof Paper"},
        {QMessageBox::Save,    true,  "destination=Offset CMYK"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        if (m_window->currentContext() != &editor())
            ASSERT_TRUE(open(m_strategy));
        modify();
        SeenBox seen;
        answerNextMessageBox(seen, c.answer);
        EXPECT_EQ(m_window->activateContext(m_window->explorer.get()), c.leaves);
        EXPECT_EQ(seen.text, QStringLiteral("THE COLOR STRATEGY HAS BEEN MODIFIED."));
        EXPECT_EQ(seen.window, nullptr) << "a box of its own, over no window";
        EXPECT_EQ(m_window->currentContext() == &editor(), !c.leaves);
        EXPECT_EQ(compareWindowUsable(), c.leaves);
        EXPECT_NE(storedFile().find(c.storedDestination), std::string::npos);
        if (c.answer == QMessageBox::Discard) {
            ASSERT_TRUE(m_strategy->destinationProfileOrNull());
            EXPECT_EQ(m_strategy->destinationProfileOrNull()->profileName(), "Proof Paper");
        }
    }
}

TEST_F(StrategyEditorControllerTest, RevertAsksBeforeResettingTheChanges)
{
    ASSERT_TRUE(open(m_strategy));
    modify();
    SeenBox seen;
    answerNextMessageBox(seen, QMessageBox::Cancel);
    editor().editToolBar()->revertButton()->click();
    EXPECT_EQ(seen.text, QStringLiteral("THE COLOR STRATEGY HAS BEEN MODIFIED."));
    EXPECT_EQ(seen.window, nullptr) << "a box of its own, over no window";
    EXPECT_TRUE(editor().editorWidget()->isModified());

    QString discardText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        discardText = box->button(QMessageBox::Discard)->text();
        box->button(QMessageBox::Discard)->click();
    });
    editor().editToolBar()->revertButton()->click();
    EXPECT_EQ(discardText, QStringLiteral("RESET CHANGES"));
    EXPECT_FALSE(editor().editorWidget()->isModified());
    EXPECT_FALSE(editor().editorWidget()->model()->isReadOnly());
    EXPECT_EQ(editor().editToolBar()->closeButton()->text(), QStringLiteral("CLOSE"));
    EXPECT_EQ(m_strategy->destinationProfileOrNull()->profileName(), "Proof Paper");
}

TEST_F(StrategyEditorControllerTest, UnfinishedTaskOfTheStrategyIsWarnedOfOncePerActivation)
{
    const auto root = m_dir / "work";
    std::filesystem::create_directories(root / "w" / "iwr" / "refine-inks" / "1");
    auto record = boost::make_shared<RefineInksRecord>(-1, 0, Keywords::DateTime(2024, 5, 6, 70));
    record->StationId = 1;
    record->CmsId = 2;
    record->StrategyName = "Edited";
    saveRefineInksRecord((root / "w" / "iwr" / "refine-inks" / "1" / "record.xml").string(), record);
    ASSERT_TRUE(initIncompleteWorkModel(root.string(), nullptr));

    for (int activation = 0; activation < 2; ++activation) {
        SeenBox seen;
        answerNextMessageBox(seen, QMessageBox::Ok);
        ASSERT_TRUE(open(m_strategy));
        EXPECT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QStringLiteral("MESSAGE"));
        EXPECT_EQ(seen.text, QStringLiteral("THERE IS AN UNFINISHED REFINE SPOT COLORS TASK WHICH USES THIS COLOR "
                                            "STRATEGY. IF YOU CONTINUE EDITING, YOU MAY NOT BE ABLE TO RESUME THE "
                                            "TASK."));
        EXPECT_FALSE(editor().editorWidget()->model()->isReadOnly());
        ASSERT_TRUE(m_window->activateContext(m_window->explorer.get()));
    }
}

TEST_F(StrategyEditorControllerTest, AnotherActivationBuildsAFreshSession)
{
    ASSERT_TRUE(open(m_strategy));
    modify();
    editor().editToolBar()->closeButton()->click();
    const StrategyModelPtr other = addStrategy("Other", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    ASSERT_TRUE(open(other));
    EXPECT_EQ(editor().editorWidget()->model()->strategy(), other);
    EXPECT_FALSE(editor().editorWidget()->isModified());
    EXPECT_EQ(editor().editToolBar()->closeButton()->text(), QStringLiteral("CLOSE"));
    EXPECT_EQ(editor().title(), "Other");
}

} // namespace
