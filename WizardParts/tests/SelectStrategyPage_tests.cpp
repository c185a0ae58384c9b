/*
 * Exercises the wizard page for choosing a color strategy: its combo box, links, ink set list and
 * warning. Strategies are looked up by name and set on the page or chosen in the combo box, and
 * either way the ink set model is refilled from the chosen one. The fixture's static helpers turn
 * the widgets' contents into plain strings, so the tests can compare whole lists.
 */
#include "WizardParts/SelectStrategyPage.h"
#include "WizardParts/StrategyWidgets.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "Widgets/Labels.h"
#include "Widgets/WarningWidget.h"

#include <QLabel>

namespace {

class SelectStrategyPageTest : public RefinementTest::RefinementModelTest
{
protected:
    static QStringList comboTexts(SelectStrategyPage& page)
    {
        QStringList texts;
        for (int i = 0; i < page.strategyComboBox()->count(); ++i)
            texts << page.strategyComboBox()->itemText(i);
        return texts;
    }
    static QStringList inkSetRows(SelectStrategyPage& page)
    {
        QStringList rows;
        const QAbstractItemModel* model = page.inkSetModel().get();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString();
        return rows;
    }
    // The key must equal the link's object name exactly; findChild returns null for any other
    // text, and the callers use the result directly.
    static HyperLink* link(SelectStrategyPage& page, const char* key)
    {
        return page.findChild<HyperLink*>(QString::fromLatin1(key));
    }
    // Joins the texts of the warning widgets, empty ones included, so callers search the result
    // for a part instead of comparing it whole.
    static QString warningText(SelectStrategyPage& page)
    {
        QStringList texts;
        // WarningWidget has no meta-object of its own: findChildren cannot tell it.
        for (auto* widget : page.findChildren<QWidget*>())
            if (auto* warning = dynamic_cast<WarningWidget*>(widget))
                texts << warning->label()->text();
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(SelectStrategyPageTest, BuildsItsWidgetsWithTheirNamesAndStartingLinks)
{
    SelectStrategyPage page;
    // isVisible is false for children of a window that has not been shown, so the link checks
    // below need this call.
    page.show();
    EXPECT_EQ(page.windowTitle(), QStringLiteral("SELECT A COLOR STRATEGY"));
    EXPECT_TRUE(page.findChild<StrategyComboBox*>(QStringLiteral("STRATEGY COMBOBOX")));
    EXPECT_TRUE(page.findChild<ColorObjectListView*>(QStringLiteral("INKSET LIST VIEW")));
    EXPECT_EQ(page.strategyComboBox()->count(), 0);
    EXPECT_TRUE(link(page, "SHOW COLOR STRATEGY INFO...")->isVisible());
    EXPECT_TRUE(link(page, "FIND COLOR STRATEGY...")->isVisible());
    EXPECT_FALSE(link(page, "CREATE COLOR STRATEGY...")->isVisible());
    // The flags replace the earlier set instead of adding to it: asking for the create link alone
    // takes the find link away.
    page.setLinkFlags(SelectStrategyPage::CreateLink);
    EXPECT_TRUE(link(page, "CREATE COLOR STRATEGY...")->isVisible());
    EXPECT_FALSE(link(page, "FIND COLOR STRATEGY...")->isVisible());
}

TEST_F(SelectStrategyPageTest, FilterKeepsTheCurrentStrategyListed)
{
    SelectStrategyPage page;
    // An empty filter refuses nothing, so "Map Test" is listed.
    page.setStrategyFilter({});
    EXPECT_TRUE(comboTexts(page).contains(QStringLiteral("Map Test")));
    EXPECT_TRUE(link(page, "FIND COLOR STRATEGY...")->isEnabled());
    page.setStrategy(findStrategyByName("Map Test"), true);
    // The new filter refuses "Map Test", yet it stays in the box because it is the current
    // strategy. The filter alone would leave just "Switched Off".
    page.setStrategyFilter([](const boost::shared_ptr<ColorObjectModel>& s) { return s->name() == "Switched Off"; });
    EXPECT_EQ(comboTexts(page), (QStringList{QStringLiteral("Map Test"), QStringLiteral("Switched Off")}));
    EXPECT_EQ(page.selectedStrategy()->name(), "Map Test");
}

TEST_F(SelectStrategyPageTest, InkSetShowsTheProfileChannelsOrFourUnknownInks)
{
    SelectStrategyPage page;
    page.setStrategy(findStrategyByName("No Profile"), true);
    // Without a profile there are no channels to show, so four rows with the unknown ink's name
    // stand in for them.
    EXPECT_EQ(inkSetRows(page).size(), 4);
    for (const auto& row : inkSetRows(page))
        EXPECT_EQ(row.toStdString(), unknownInkModel()->name());

    page.setStrategy(findStrategyByName("Switched Off"), true);
    // Stops the test unless there are six rows, since the checks below read rows 0 and 1 by index.
    ASSERT_EQ(inkSetRows(page).size(), 6);
    const QAbstractItemModel* model = page.inkSetModel().get();
    // Magenta is switched off: disabled, with the tool tip.
    EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEnabled);
    EXPECT_EQ(model->index(1, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("THIS CHANNEL IS SWITCHED OFF IN THE COLOR STRATEGY."));
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), QString());
}

TEST_F(SelectStrategyPageTest, LockedStrategyDisablesTheBoxAndHidesCreateAndFind)
{
    SelectStrategyPage page;
    page.show();
    page.setLinkFlags(7);
    // False locks the choice, yet the call still returns true because the strategy was set. The
    // info link remains, as it does not change the choice.
    EXPECT_TRUE(page.setStrategy(findStrategyByName("Map Test"), false));
    EXPECT_FALSE(page.strategyComboBox()->isEnabled());
    EXPECT_FALSE(link(page, "CREATE COLOR STRATEGY...")->isVisible());
    EXPECT_FALSE(link(page, "FIND COLOR STRATEGY...")->isVisible());
    EXPECT_TRUE(link(page, "SHOW COLOR STRATEGY INFO...")->isVisible());
}

TEST_F(SelectStrategyPageTest, NextNeedsAStrategyAndAnEmptyChoiceKeepsTheWarning)
{
    SelectStrategyPage page;
    // Validating without a strategy is what raises the warning.
    EXPECT_FALSE(page.validatePage());
    EXPECT_TRUE(page.hasWarning());
    EXPECT_TRUE(warningText(page).contains(QStringLiteral("NO COLOR STRATEGY IS SELECTED")));
    // Reporting a change with nothing chosen returns true but must not wipe the warning, because
    // the reason for it still stands.
    EXPECT_TRUE(page.strategyChanged());
    EXPECT_TRUE(page.hasWarning());

    page.setStrategy(findStrategyByName("Map Test"), true);
    EXPECT_TRUE(page.validatePage());
    EXPECT_FALSE(page.hasWarning());
}

TEST_F(SelectStrategyPageTest, ChangingTheChoiceRefillsTheInkSet)
{
    SelectStrategyPage page;
    page.setStrategy(findStrategyByName("No Profile"), true);
    EXPECT_EQ(inkSetRows(page).size(), 4);
    // The choice is made in the box, as a user would, and not through setStrategy. No events are
    // run in between, so the refill from 4 to 6 rows has to happen within this call.
    page.strategyComboBox()->setCurrentStrategy(findStrategyByName("Map Test"));
    EXPECT_EQ(inkSetRows(page).size(), 6);
}

} // namespace
