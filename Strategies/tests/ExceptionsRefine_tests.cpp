#include "Strategies/ExceptionsWidget.h"
#include "Strategies/RefineSpotColorsRunners.h"
#include "Strategies/SEConvertSpotColorsSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/tests/SectionEditorFixture.h"

#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <QAction>
#include <QTabWidget>

namespace {

// Two listed inks, in the order the list shows them: Sky Blue is row 0 and Deep Red is row 1.
const char* const kExceptions = "exception.0=4|Spot|Sky Blue|100 50.5 0 0|\n"
                                "exception.1=10|Spot|Deep Red|150 0 0 0|50 10 10\n";

class ExceptionsRefineTest : public StrategiesTest::SectionEditorTest
{
protected:
    // Clears both runners before the base fixture goes down. The runner below captures loop locals
    // by reference, so one left installed would refer to variables that are gone.
    void TearDown() override
    {
        setManualRefineSpotColorsRunner({});
        setRefineSpotColorsWizardRunner({});
        SectionEditorTest::TearDown();
    }
    // Builds a fresh editor on each call, so a test may open several in a row. The static_cast is
    // unchecked: it relies on section 4 being the spot color section, the same index that is
    // passed to openEditor.
    ExceptionsWidget* open(bool editing = true)
    {
        openEditor("Offset CMYK", kExceptions, editing, 4);
        auto* section = static_cast<SEConvertSpotColorsSection*>(m_editor->sections()[4]);
        section->tabWidget()->setCurrentIndex(1);
        return section->exceptions();
    }
    // Reads column 1 of each row in list order. The trailing "CLICK HERE TO ADD INK" entry counts
    // as a row, so expected lists must end with it.
    static QStringList names(ExceptionsWidget* widget)
    {
        QStringList out;
        for (int row = 0; row < widget->listModel()->rowCount(); ++row)
            out << widget->listModel()->index(row, 1).data().toString();
        return out;
    }
};

TEST_F(ExceptionsRefineTest, RefiningNeedsAnEditableSelection)
{
    ExceptionsWidget* widget = open(false);
    ::StrategiesTest::selectShownRows(widget->listView(), {0});
    EXPECT_FALSE(widget->menus().quickRefineAction()->isEnabled());
    EXPECT_FALSE(widget->menus().refineAction()->isEnabled());
    // The new editor starts without a selection, so being editable alone does not enable the
    // actions.
    widget = open(true);
    EXPECT_FALSE(widget->menus().quickRefineAction()->isEnabled());
    ::StrategiesTest::selectShownRows(widget->listView(), {0});
    EXPECT_TRUE(widget->menus().quickRefineAction()->isEnabled());
    EXPECT_TRUE(widget->menus().refineAction()->isEnabled());
}

TEST_F(ExceptionsRefineTest, WithoutAnInstalledRefinementNothingChanges)
{
    // No runner is installed here, so both triggers must return without touching the list or the
    // model.
    ExceptionsWidget* widget = open();
    ::StrategiesTest::selectShownRows(widget->listView(), {0});
    widget->menus().quickRefineAction()->trigger();
    widget->menus().refineAction()->trigger();
    EXPECT_EQ(names(widget), (QStringList{"Sky Blue", "Deep Red", "CLICK HERE TO ADD INK"}));
    EXPECT_FALSE(m_editor->model()->isModified());
}

TEST_F(ExceptionsRefineTest, AnAcceptedRefinementReloadsListedInksAndAppendsNewOnes)
{
    // clang-format off
    const struct { bool wizard; int status; bool changed; } cases[] = {
        {false, 0, false},
        {false, 1, true},
        {true, 2, false},
        {true, 1, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The runner edits the strategy in all four cases, so the reported status alone decides
        // the outcome: 1 applies the changes, while 0 and 2 leave the list and the modified flag
        // as they were.
        ExceptionsWidget* widget = open();
        ::StrategiesTest::selectShownRows(widget->listView(), {0});
        const InkModelPtr leaf = findOrCreateInkModel("Spot", "Leaf", false);
        std::vector<InkModelPtr> offered;
        const RefineSpotColorsRunner runner = [&](RefineSpotColorsResult& result, QWidget*,
                                                  const StrategyModelPtr& strategy,
                                                  const std::vector<InkModelPtr>& inks) {
            offered = inks;
            // The refinement sets new values for the listed ink and makes an
            // exception of an ink that was not listed.
            const double values[] = {0.0, 0.25, 0.0, 0.0};
            // The ink's current option is looked up and passed back, so that the values are the
            // one thing changed for it.
            const int index = strategy->exceptionInkIndex(inks.at(0));
            EXPECT_TRUE(strategy->setException(inks.at(0), values, strategy->exceptionOption(index), nullptr));
            EXPECT_TRUE(strategy->setException(leaf, nullptr, -1, nullptr));
            result.status = c.status;
            result.inks = {inks.at(0), leaf};
        };
        // One runner is set and the other emptied. If an action used the wrong one, offered would
        // stay empty and the size check below would stop the test before offered[0] is read.
        setManualRefineSpotColorsRunner(c.wizard ? RefineSpotColorsRunner() : runner);
        setRefineSpotColorsWizardRunner(c.wizard ? runner : RefineSpotColorsRunner());
        (c.wizard ? widget->menus().refineAction() : widget->menus().quickRefineAction())->trigger();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0]->displayName(), "Sky Blue");
        const QStringList expected = c.changed ? QStringList{"Sky Blue", "Deep Red", "Leaf", "CLICK HERE TO ADD INK"}
                                               : QStringList{"Sky Blue", "Deep Red", "CLICK HERE TO ADD INK"};
        EXPECT_EQ(names(widget), expected) << c.wizard << c.status;
        EXPECT_EQ(m_editor->model()->isModified(), c.changed);
        // Row 0 is still Sky Blue, and 0.25 is the second of the values set by the runner, so this
        // shows that the listed item was reloaded and not just kept.
        if (c.changed)
            EXPECT_DOUBLE_EQ(widget->listModel()->itemAt(0)->conversionValues().at(1), 0.25);
    }
}

} // namespace
