/*
 * Checks the editor section that keeps chosen process colours and their mixtures pure, by opening
 * an editor on a strategy written as text and reading the section's check boxes, channel sets and
 * notes. The destination profile decides which output channel holds which colour, and from that
 * follow the boxes that are enabled and the numbers that are stored. The fixture keeps one editor
 * at a time, and section() reads through it, so edit() has to come first in every test that uses
 * the fixture.
 */
#include "Strategies/SEConvertCMYKSection.h"
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Models/ContextContents.h"

#include <QCheckBox>
#include <QLabel>

#include <map>
#include <set>

namespace {

using Ink = SEConvertCMYKSection::CheckBoxInk;

// The three getters return six values in the order of the enum: cyan, magenta, yellow, red, green,
// blue. Expected lists in the tests are read by these positions.
class ConvertCMYKSectionTest : public StrategiesTest::StrategiesTest
{
protected:
    // Adds two profiles for the edge cases: one without magenta, and an ICC profile whose orange
    // and green go beyond the four process inks.
    void prepareFolder() override
    {
        addProfile("CY Press", "Offset CMYK", "icc", "process/cyan;process/yellow;process/black");
        addProfile("Wide ICC", "Proof Paper", "icc",
                   "process/cyan;process/magenta;process/yellow;process/black;process/orange;process/green");
    }
    // An editor on a strategy of the given file text, editing unless asked.
    StrategyEditorWidget* edit(const std::string& name, const std::string& text, bool editing = true)
    {
        const StrategyModelPtr strategy = addStrategy(name, text);
        EXPECT_TRUE(strategy) << name;
        // Replaces the editor of an earlier call, so the pointer returned then, and its sections,
        // are no longer valid.
        m_editor.reset(new StrategyEditorWidget(nullptr, m_contextModel, strategy));
        if (editing)
            m_editor->startEditing();
        m_editor->onSectionSelected(section());
        return m_editor.get();
    }
    // The cast is unchecked and relies on this section being the fourth of the editor; a new
    // section before it means changing the index.
    SEConvertCMYKSection* section() const { return static_cast<SEConvertCMYKSection*>(m_editor->sections()[3]); }
    std::vector<bool> enabled() const
    {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(section()->checkBox(Ink(i))->isEnabled());
        return out;
    }
    std::vector<bool> checked() const
    {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(section()->checkBox(Ink(i))->isChecked());
        return out;
    }
    std::vector<bool> shown() const
    {
        std::vector<bool> out;
        // Asks isHidden() and not isVisible(), because the editor is never shown and isVisible()
        // would be false throughout. A colour counts as shown only when its box and its swatch
        // both are.
        for (int i = 0; i < 6; ++i)
            out.push_back(!section()->checkBox(Ink(i))->isHidden() && !section()->swatch(Ink(i))->isHidden());
        return out;
    }

    // Declared before the editor, so it is destroyed after the editor that was built on it.
    boost::shared_ptr<ColorObjectContextModel> m_contextModel{new ColorObjectContextModel};
    std::unique_ptr<StrategyEditorWidget> m_editor;
};

const char* const kBlackText = "BLACK IS ALWAYS KEPT PURE.";
const char* const kLinearText = "PURE COLORS IS DISABLED FOR LINEAR STRATEGIES. BLACK IS ALWAYS KEPT PURE.";
const char* const kIccText = "CERTAIN SECONDARY COLORS COULD NOT BE KEPT PURE SINCE THE OUTPUT PROFILE IS AN ICC "
                             "PROFILE WHICH CONTAINS NON-CMYK INKS FOR THESE COLORS. BLACK IS ALWAYS KEPT PURE.";

// The map goes from colour number (0 cyan, 1 magenta, 2 yellow) to output channel; black has no
// entry. For k, c, m, y it gives 0 to 1, 1 to 2 and 2 to 3. Case does not matter, and an empty
// abbreviation still takes up its channel: in the fifth case magenta is 1 and yellow 3.
TEST(ProcessColorChannels, FollowTheFirstLettersOfTheOutputInks)
{
    using Channels = std::map<int, int>;
    struct Case
    {
        std::vector<std::string> abbreviations;
        Channels channels;
    };
    // clang-format off
    const Case cases[] = {
        {{"c", "m", "y", "k"},           {{0, 0}, {1, 1}, {2, 2}}},
        {{"k", "c", "m", "y"},           {{0, 1}, {1, 2}, {2, 3}}},
        {{"C", "M", "Y", "K", "O", "G"}, {{0, 0}, {1, 1}, {2, 2}}},
        {{"c", "c2", "y", "k"},          {{0, 1}, {2, 2}}},       // the last "c" wins; no magenta
        {{"", "m", "black", "yellow"},   {{1, 1}, {2, 3}}},
        {{},                             {}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(processColorChannels(c.abbreviations), c.channels);
}

TEST_F(ConvertCMYKSectionTest, ChannelsComeFromTheDestinationProfile)
{
    edit("To Offset", "type=3\nsource=Proof Paper\ndestination=Offset CMYK\n");
    EXPECT_EQ(section()->colorToChannel(), (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}}));
    edit("No Output", "type=3\nsource=Proof Paper\ndestination=\n");
    // Without a destination there are no output inks to map, so the result is empty and not a
    // default order.
    EXPECT_TRUE(section()->colorToChannel().empty());
}

// The boxes can be disabled for three reasons, and the note tells only one of them apart: equal
// profiles give the linear text, while a read-only session and unknown channels keep the plain
// one.
TEST_F(ConvertCMYKSectionTest, EnablingFollowsReadOnlyLinearAndMissingChannels)
{
    struct Case
    {
        const char* source;
        const char* destination;
        bool editing;
        std::vector<bool> enabled;
        const char* text;
    };
    const std::vector<bool> all(6, true), none(6, false);
    // clang-format off
    const Case cases[] = {
        {"Proof Paper", "Offset CMYK",  true,  all,  kBlackText},
        {"Proof Paper", "Offset CMYK",  false, none, kBlackText},
        {"Offset CMYK", "Offset CMYK",  true,  none, kLinearText},
        {"",            "",             true,  none, kLinearText},
        // Inks of no known ink set: no channel is known to hold a process colour.
        {"Offset CMYK", "CY Press",     true,  none, kBlackText},
    };
    // clang-format on
    int n = 0;
    for (const Case& c : cases) {
        // Traced before the number is raised, so the number in a failure message matches the name
        // of the strategy.
        SCOPED_TRACE(n);
        edit("Case " + std::to_string(n++),
             std::string("type=3\nsource=") + c.source + "\ndestination=" + c.destination + "\n", c.editing);
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(section()->infoText()->text(), QString::fromLatin1(c.text));
        auto* black = section()->findChild<QCheckBox*>(QStringLiteral("BLACK"));
        ASSERT_TRUE(black);
        EXPECT_TRUE(black->isChecked());
        EXPECT_FALSE(black->isEnabled());
    }
}

TEST_F(ConvertCMYKSectionTest, IccOutputHidesTheSecondariesItsExtraInksReplace)
{
    edit("Wide", "type=3\nsource=Offset CMYK\ndestination=Wide ICC\n");
    // Orange takes the place of red and the green ink that of green, so positions 3 and 4 are
    // hidden; blue has no such ink and stays.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false, true}));
    EXPECT_FALSE(section()->secondaryHeading()->isHidden());
    EXPECT_EQ(section()->infoText()->text(), QString::fromLatin1(kIccText));
    // The row's name stays.
    bool redNameShown = false;
    // Searches by text through all labels and also requires the match not to be hidden: only box
    // and swatch go away, so the user can still see which colour the note is about.
    for (auto* label : section()->findChildren<QLabel*>())
        redNameShown |= label->text() == QStringLiteral("RED (MAGENTA + YELLOW)") && !label->isHidden();
    EXPECT_TRUE(redNameShown);

    // The same inks in a profile of the other format hide nothing.
    edit("Proofing", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    EXPECT_EQ(shown(), std::vector<bool>(6, true));
    EXPECT_EQ(section()->infoText()->text(), QString::fromLatin1(kBlackText));
}

TEST_F(ConvertCMYKSectionTest, ATogglePairMarksTheEditorModifiedForGood)
{
    edit("Toggle", "type=3\nsource=Proof Paper\ndestination=Offset CMYK\n");
    EXPECT_FALSE(m_editor->isModified());
    // Both calls change the box, so both reach the section. The choice ends as empty as it began,
    // but the modified mark records that something was touched and is not a comparison with the
    // stored state.
    section()->checkBox(SEConvertCMYKSection::Cyan)->setChecked(true);
    section()->checkBox(SEConvertCMYKSection::Cyan)->setChecked(false);
    EXPECT_TRUE(section()->primaryChannels().empty());
    EXPECT_TRUE(section()->isChanged());
    EXPECT_TRUE(m_editor->isModified());
}

TEST_F(ConvertCMYKSectionTest, StoredPairsCountInEitherOrder)
{
    using Pairs = std::set<std::pair<int, int>>;
    struct Case
    {
        const char* stored;
        Pairs shownPairs;
    };
    // Red is yellow (2) with magenta (1), whichever order the strategy holds.
    const Case cases[] = {{"2-1", Pairs{{2, 1}}}, {"1-2", Pairs{{1, 2}}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        edit("Pairs " + std::to_string(n++), std::string("type=3\nsource=Proof Paper\ndestination=Offset CMYK\n"
                                                         "cleanprimaries=0\ncleansecondaries=")
                                                 + c.stored + "\n");
        // Primary 0 is cyan at position 0, and the pair of 1 and 2 is red at position 3.
        EXPECT_EQ(checked(), (std::vector<bool>{true, false, false, true, false, false}));
        // A loaded pair keeps its stored order, so opening a strategy changes nothing in it.
        EXPECT_EQ(section()->secondaryChannelPairs(), c.shownPairs);
        EXPECT_FALSE(m_editor->isModified());
        // Unchecking has to remove the pair in whichever order it is held; checking again then
        // writes it as 2-1, also where the file had 1-2.
        section()->checkBox(SEConvertCMYKSection::Red)->setChecked(false);
        EXPECT_TRUE(section()->secondaryChannelPairs().empty());
        section()->checkBox(SEConvertCMYKSection::Red)->setChecked(true);
        EXPECT_EQ(section()->secondaryChannelPairs(), (Pairs{{2, 1}}));
    }
}

TEST_F(ConvertCMYKSectionTest, SaveWritesTheChoiceAndRevertReadsTheFileAgain)
{
    edit("Written", "type=3\nsource=Proof Paper\ndestination=Offset CMYK\n");
    section()->checkBox(SEConvertCMYKSection::Magenta)->setChecked(true);
    section()->checkBox(SEConvertCMYKSection::Blue)->setChecked(true);
    section()->checkBox(SEConvertCMYKSection::Green)->setChecked(true);
    ASSERT_TRUE(m_editor->save());
    // Reads the file itself, so the test does not depend on the loader that the editor uses.
    std::ifstream in((m_dir / "cms" / "strategies" / "Written.ini").string());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("cleanprimaries=1\n"), std::string::npos) << text.str();
    // Blue is cyan with magenta, 0-1, and green is yellow with cyan, 2-0.
    EXPECT_NE(text.str().find("cleansecondaries=0-1 2-0\n"), std::string::npos) << text.str();

    m_editor->startEditing();
    section()->checkBox(SEConvertCMYKSection::Magenta)->setChecked(false);
    m_editor->revert();
    // Magenta is back because the file still holds it: positions 1, 4 and 5 are those saved above.
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false, true, true}));
    EXPECT_EQ(section()->primaryChannels(), (std::set<int>{1}));
}

} // namespace
