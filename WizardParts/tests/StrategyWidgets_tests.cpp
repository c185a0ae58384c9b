/*
 * Checks the dialog that describes one strategy and the combo box that offers several, using
 * strategies from the fixture's database. The dialog tests find labels by object name and compare
 * their raw text, including image tags and escaped characters. The combo box tests watch the
 * current row together with the box's own signals, and tell a strategy that is found from one that
 * is not.
 */
#include "WizardParts/StrategyWidgets.h"
#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/InkSetNames.h"
#include "View/WidgetFactories.h"

#include <QLabel>
#include <QPushButton>

namespace {

class StrategyWidgetsTest : public RefinementTest::RefinementModelTest
{
protected:
    // A missing label fails the test but yields an empty text, so the remaining comparisons still
    // run and report.
    static QString labelText(const StrategyInfoDialog& dialog, const char* name)
    {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_TRUE(label) << name;
        return label ? label->text() : QString();
    }
    static StrategyModelPtr strategy(const std::string& name)
    {
        auto found = findStrategyByName(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
};

TEST_F(StrategyWidgetsTest, InfoDialogShowsKindInkSetAndProfilesPerStrategy)
{
    // With an exact flag the label must equal the given text; otherwise it must start with an
    // image tag and end with the text, whose leading space separates it from what precedes it.
    struct Case
    {
        const char* strategy;
        const char* kind;
        const char* source; // a name the text ends with, or the exact text
        bool sourceExact;
        const char* destination;
        bool destinationExact;
    };
    // clang-format off
    const Case cases[] = {
        {"Offset to Proof",   "CLASSIC COLOR STRATEGY",          " Offset CMYK", false, " Proof Paper", false},
        {"Spot to Proof",     "OCTAVANE COLOR STRATEGY",         "<AUTOMATIC>", true,  " Proof Paper", false},
        {"Offset Simulation", "DIGITAL PRINTING COLOR STRATEGY", " Offset CMYK", false, " Proof Paper", false},
        {"No Profile",        "CLASSIC COLOR STRATEGY",          "?",           true,  "?",            true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        const StrategyModelPtr shown = strategy(c.strategy);
        StrategyInfoDialog dialog(shown);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.strategy));
        EXPECT_EQ(labelText(dialog, "KIND:"), QString::fromLatin1(c.kind));
        // The expected name is computed from the strategy's own ink set number, so the table needs
        // no column for it; the check after the loop pins the text for 'No Profile' literally.
        EXPECT_EQ(labelText(dialog, "INK SET:"), qStringFromUtf8(inkSetName(shown->strategyInkSetNumber(), 1)));
        const QString source = labelText(dialog, "SOURCE PROFILE:");
        const QString destination = labelText(dialog, "DESTINATION PROFILE:");
        // The label holds escaped text: the angle brackets around AUTOMATIC are expected as HTML
        // entities, while a lone question mark passes through unchanged.
        if (c.sourceExact)
            EXPECT_EQ(source, QString::fromLatin1(c.source).toHtmlEscaped());
        else
            EXPECT_TRUE(source.startsWith(QStringLiteral("<img")) && source.endsWith(QLatin1String(c.source)))
                << source.toStdString();
        if (c.destinationExact)
            EXPECT_EQ(destination, QString::fromLatin1(c.destination));
        else
            EXPECT_TRUE(destination.startsWith(QStringLiteral("<img"))
                        && destination.endsWith(QLatin1String(c.destination)));
        EXPECT_TRUE(
            labelText(dialog, "COLOR STRATEGY NAME:").endsWith(QLatin1Char(' ') + QString::fromUtf8(c.strategy)));
    }
    // Expected with plain angle brackets, unlike the escaped AUTOMATIC of the source label.
    EXPECT_EQ(labelText(StrategyInfoDialog(strategy("No Profile")), "INK SET:"), QStringLiteral("<UNKNOWN>"));
}

TEST_F(StrategyWidgetsTest, InfoDialogEscapesTheNameAndClosesWithOk)
{
    // The name contains an ampersand and angle brackets, which would read as markup in a label if
    // left unescaped. The strategy is refreshed by name after the write to obtain its model.
    write("R&D <b>", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    const StrategyModelPtr shown = colorObjectDatabaseModel()->strategies()->refreshStrategy("R&D <b>");
    ASSERT_TRUE(shown);
    StrategyInfoDialog dialog(shown);
    // A window title is plain text, so the name appears there unescaped, while the label below
    // must have it escaped.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("R&D <b>"));
    EXPECT_TRUE(labelText(dialog, "COLOR STRATEGY NAME:").endsWith(QStringLiteral(" R&amp;D &lt;b&gt;")));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    // A counter rather than a flag, so that a second accepted signal would be noticed.
    int accepted = 0;
    QObject::connect(&dialog, &QDialog::accepted, [&] { ++accepted; });
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StrategyWidgetsTest, ComboBoxStartsWithTheDatabaseStrategies)
{
    StrategyComboBox box;
    EXPECT_EQ(box.count(), colorObjectDatabaseModel()->strategies()->numStrategies());
    // Keeps the comparison above from passing with both counts at zero.
    EXPECT_GT(box.count(), 0);
}

TEST_F(StrategyWidgetsTest, ComboBoxSignalsInOrderAndEmptiesWithANullStrategy)
{
    StrategyComboBox box;
    std::vector<std::string> events;
    // The box's own handler of currentIndexChanged runs first, so a listener
    // of the Qt signal connected here would hear it last.
    int lastIndex = -2;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&](int index) { lastIndex = index; });
    box.currentColorObjectChanged.connect([&](const ColorObjectModelPtr& object) {
        events.push_back("object " + (object ? object->name() : std::string("null")));
    });
    box.strategyChanged.connect([&](const StrategyModelPtr& chosen) {
        events.push_back("strategy " + (chosen ? chosen->strategyName() : std::string("null")));
    });
    box.setStrategies({strategy("Map Test"), strategy("Switched Off")});
    // Filling the box may already have signalled; only what the next choice causes is to be
    // compared.
    events.clear();
    EXPECT_TRUE(box.setCurrentStrategy(strategy("Switched Off")));
    EXPECT_EQ(events, (std::vector<std::string>{"object Switched Off", "strategy Switched Off"}));
    EXPECT_EQ(lastIndex, 1);
    events.clear();
    box.setStrategies({});
    EXPECT_EQ(box.count(), 0);
    EXPECT_FALSE(box.currentStrategy());
    // Emptying the box is reported like a choice, the object first and then the strategy, both
    // null.
    EXPECT_EQ(events, (std::vector<std::string>{"object null", "strategy null"}));
    EXPECT_EQ(lastIndex, -1);
}

TEST_F(StrategyWidgetsTest, ComboBoxFindsTheSameObjectOrLeavesTheChoice)
{
    StrategyComboBox box;
    const StrategyModelPtr first = strategy("Map Test");
    // The first strategy stands in rows 0 and 2, so choosing it must settle on the earlier row.
    box.setStrategies({first, strategy("Switched Off"), first});
    // Another model of the same stored strategy.
    const StrategyModelPtr twin(new StrategyModel(makeStrategyKey("Switched Off", 1), 1));
    // The twin is a separate model, so finding it in row 1 shows that the search goes by the
    // stored strategy, not by pointer.
    EXPECT_TRUE(box.setCurrentStrategy(twin));
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_TRUE(box.setCurrentStrategy(first));
    EXPECT_EQ(box.currentIndex(), 0);
    // Neither null nor a strategy that is not in the box is found: both calls return false and row
    // 0 stays current.
    EXPECT_FALSE(box.setCurrentStrategy(nullptr));
    EXPECT_FALSE(box.setCurrentStrategy(strategy("Offset to Proof")));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.currentStrategy(), first);
}

} // namespace
