/*
 * Opens the proofer selection for different strategies and checks which proofers it lists, which
 * one it preselects and what it shows when none fits. The fixture supplies four devices through a
 * fake connection and fills the proofer list from it, so each dialog must be created after SetUp.
 * The tests find the dialog's parts by object name and read the rows from the view's model, as
 * filtered and sorted.
 */
#include "Proofers/SelectProoferForStrategyDialog.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "View/ColorObjectListView.h"
#include "Widgets/WarningWidget.h"

#include <boost/make_shared.hpp>

#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>

namespace {

using RefinementTest::DeviceConnection;

class SelectProoferForStrategyDialogTest : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementModelTest::SetUp();
        // Written before the database model is created, so that the model can find this strategy
        // by name.
        write("Press Only", "type=1\nsource=\ndestination=Octavane Press\n");
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        auto connection = boost::make_shared<DeviceConnection>();
        connection->devices = {"Alpha", "Beta", "Gamma", "Delta"};
        // Alpha and Gamma have no entry here and are the two that fit "Offset to Proof". Beta and
        // Delta do not fit it.
        connection->profiles = {{"Beta", "Offset CMYK"}, {"Delta", ""}};
        VynConnectionModel::setInstance(connection);
        // The children are filled after the connection is installed, because the four devices come
        // from it.
        colorObjectDatabaseModel()->proofers()->fillChildren(nullptr);
    }
    void TearDown() override
    {
        // The connection is shared through a static instance, so it is removed lest it reach later
        // tests.
        VynConnectionModel::setInstance(nullptr);
        RefinementModelTest::TearDown();
    }
    static std::vector<std::string> listed(SelectProoferForStrategyDialog& dialog, int column = 0)
    {
        auto* list = dialog.findChild<ColorObjectListView*>("candidateList");
        std::vector<std::string> out;
        // The qualified call takes the model the base view displays, whatever the list class
        // itself declares under that name.
        QAbstractItemModel* model = list->QAbstractItemView::model();
        for (int r = 0; r < model->rowCount(); ++r)
            out.push_back(model->index(r, column).data().toString().toStdString());
        return out;
    }
};

TEST_F(SelectProoferForStrategyDialogTest, ListsMatchingProofersAndPreselectsTheFirst)
{
    SelectProoferForStrategyDialog dialog(findStrategyByName("Offset to Proof"), false);
    // A child counts as visible only once its window is shown, so the visibility checks need this
    // call.
    dialog.show();
    bool messageShown = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        messageShown = messageShown || label->text() == QStringLiteral("SELECT A PROOFER:");
    EXPECT_TRUE(messageShown);
    auto* check = dialog.findChild<QCheckBox*>("filterCheckBox");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isVisible());
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(check->text(), QStringLiteral("HIDE PROOFERS THAT DO NOT MATCH THE COLOR STRATEGY PROFILE"));
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"Alpha", "Gamma"}));
    ASSERT_TRUE(dialog.selectedColorObject());
    EXPECT_EQ(dialog.selectedColorObject()->name(), "Alpha");
    // Without the filter the two proofers that do not fit appear as well.
    check->setChecked(false);
    EXPECT_EQ(listed(dialog).size(), 4u);
}

TEST_F(SelectProoferForStrategyDialogTest, NoMatchingProoferWarnsAndSelectsNothing)
{
    SelectProoferForStrategyDialog dialog(findStrategyByName("Press Only"), false);
    dialog.show();
    EXPECT_TRUE(listed(dialog).empty());
    auto* warning = dialog.findChild<WarningWidget*>("noMatchWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->label()->text(),
              QStringLiteral("THERE ARE NO PROOFERS WHICH MATCH THE COLOR STRATEGY PROFILE."));
    // With an empty list there is no row to preselect, so the selection is null.
    EXPECT_FALSE(dialog.selectedColorObject());
}

TEST_F(SelectProoferForStrategyDialogTest, ShowAllHidesTheCheckBox)
{
    SelectProoferForStrategyDialog dialog(findStrategyByName("Offset to Proof"), true);
    dialog.show();
    // The check box still exists when all proofers are requested; it is just not visible.
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("filterCheckBox")->isVisible());
    // Without a strategy there is nothing to match against, so all four are listed although the
    // filter was not switched off by the caller.
    SelectProoferForStrategyDialog without(nullptr, false);
    without.show();
    EXPECT_EQ(listed(without).size(), 4u);
    EXPECT_FALSE(isProoferForStrategy(nullptr, findStrategyByName("Offset to Proof")));
}

TEST_F(SelectProoferForStrategyDialogTest, ListsTheProofersByOutputProfile)
{
    SelectProoferForStrategyDialog dialog(findStrategyByName("Offset to Proof"), false);
    dialog.show();
    // Switches the filter off so that proofers with different output profiles are in the list.
    dialog.findChild<QCheckBox*>("filterCheckBox")->setChecked(false);
    auto* list = dialog.findChild<ColorObjectListView*>("candidateList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    const std::vector<std::string> profiles = listed(dialog, 2);
    // Stops the test on a wrong count, because the message below reads entries 0 to 3.
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_TRUE(std::is_sorted(profiles.begin(), profiles.end()))
        << profiles[0] << "|" << profiles[1] << "|" << profiles[2] << "|" << profiles[3];
    // Equal profiles would pass as sorted too. Different ends show that there was something to
    // sort.
    EXPECT_NE(profiles.front(), profiles.back());
}

} // namespace
