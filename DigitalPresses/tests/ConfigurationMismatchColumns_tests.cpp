/*
 * Exercises what surrounds setting a profile on a press: the verbs put on the toolbar, the three
 * columns that warn where a profile differs from a configuration, and the profile list of the
 * choosing dialog. The fixture keeps the settings text as it was at the start and writes each ink
 * limitation setting from that copy, then rebuilds the database. Toolbars and dialogs are created
 * after such a switch, so that they see the new setting. The column test instead adds its own
 * profiles to the library and shows them one at a time in a list model.
 */
#include "DigitalPresses/ConfigurationMismatchColumns.h"
#include "DigitalPresses/DigitalPressChooseProfileDialog.h"
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/ProfileMeasurements.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectItem.h"
#include "View/CompareActionButton.h"
#include "View/ViewHelpers.h"
#include "View/ColorObjectListView.h"

#include <QAction>
#include <QWidgetAction>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PressSessionsTest;

class PressToolBarTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Read after the base class has set up the directory and before a test rewrites the file.
        m_frontEnd = readFile(m_dir / "cms" / "dfe" / "frontend.ini");
    }
    void setInkLimitation(bool on)
    {
        std::string text = m_frontEnd;
        // Searching the untouched copy means the text is found on every call, even after a 0 was
        // written to disk. 17 is the length of "inklimitation = 1", and only the first occurrence
        // changes. If the settings lost that line, find would return npos and replace would throw
        // std::out_of_range.
        text.replace(text.find("inklimitation = 1"), 17, on ? "inklimitation = 1" : "inklimitation = 0");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before openFrontEnd is called.
        std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << text;
        releaseColorObjectDatabaseModel();
        openFrontEnd();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    ProfileModelPtr addProfile(const std::string& name, const std::string& substrate, const std::string& screening,
                               const std::string& inkType)
    {
        const char* inks[] = {"cyan", "magenta", "yellow", "black"};
        const char* books[] = {"process", "process", "process", "process"};
        TCMS::ProcInfo info;
        // Slots 5, 6 and 7 carry the values that the mismatch columns compare with the
        // configuration.
        info.text[5] = substrate;
        info.text[6] = screening;
        info.text[7] = inkType;
        // ASSERT macros need a function returning void, so a failure is only recorded here and the
        // caller checks the returned profile.
        EXPECT_EQ(
            TCMSDB_ProcAdd(m_library, name.c_str(), "print", 0.0, 200.0, 4, 0, nullptr, inks, books, 3, 0, 1, info), 0);
        // The profile went straight into the library, so the database model is told by name to
        // pick it up.
        return colorObjectDatabaseModel()->profiles()->refreshProfile(name);
    }

    // Never updated after SetUp, so cases can switch the setting in either order.
    std::string m_frontEnd;
};

TEST_F(PressToolBarTest, OffersInkLimitsOnlyWhenAPressSupportsThem)
{
    // clang-format off
    const struct { bool inkLimitation; QStringList texts; } cases[] = {
        {true,  {"SET INK LIMITS", "SET PROFILE", "REFINE SPOT COLORS"}},
        {false, {"SET PROFILE", "REFINE SPOT COLORS"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        setInkLimitation(c.inkLimitation);
        Actions actions(nullptr);
        // clang-format off
        const struct { int id; const char* text; } registered[] = {
            {ActionId::SetProfile, "SET PROFILE..."}, {ActionId::RefineSpotColors, "REFINE SPOT COLORS..."},
            {ActionId::PrintInkBook, "PRINT INK BOOK..."}, {ActionId::SetInkLimits, "SET INK LIMITS..."},
        };
        // clang-format on
        for (const auto& r : registered)
            actions.registerAction(r.id, new QAction(r.text, &actions));
        // Declared after the actions, so it is destroyed before them.
        ContextToolBar bar(nullptr);
        PrintInkBookActionButton* print = addPressVerbsToToolBar(&bar, &actions);
        QStringList texts;
        // Widgets placed on a toolbar appear as QWidgetAction and are skipped, which leaves the
        // plain verbs. Their expected texts lack the dots of the registered ones, and "PRINT INK
        // BOOK" is absent because it is a button widget.
        for (QAction* action : bar.actions())
            if (!qobject_cast<QWidgetAction*>(action))
                texts << action->text();
        EXPECT_EQ(texts, c.texts) << c.inkLimitation;
        // The print-ink-book button sits at the far end, after the spring.
        ASSERT_TRUE(print);
        EXPECT_EQ(bar.widgetForAction(bar.actions().last()), print);
        // value() gives a null action for an index out of range, where at() would assert.
        EXPECT_TRUE(bar.widgetForAction(bar.actions().value(bar.actions().size() - 2)));
    }
}

TEST_F(PressToolBarTest, EmptyWithoutActions)
{
    ContextToolBar bar(nullptr);
    // Without actions the function returns null and must leave the bar empty, with no spring or
    // button left behind.
    EXPECT_FALSE(addPressVerbsToToolBar(&bar, nullptr));
    EXPECT_TRUE(bar.actions().isEmpty());
}

// The comparison respects case: the profile "All" has "HDI rainbow" against the configuration's
// "HDI Rainbow" and is expected to warn.
TEST_F(PressToolBarTest, MismatchColumnsWarnWhereTheProfileDiffers)
{
    // WS-1 configuration 1: Gloss Coated, HDI Rainbow, Std.
    const auto configuration = this->configuration("WS-1", 1);
    ColorObjectListQtModel model(0);
    const auto columns = configurationMismatchColumns(configuration);
    ASSERT_EQ(columns.size(), 3u);
    model.setColumns(columns);
    // clang-format off
    const struct { const char* name; const char* substrate; const char* screening; const char* inkType;
                   // Tips follow the column order substrate, ink type, screening, while the fields
                   // above and addProfile put screening before ink type. For "Screened" the tip is
                   // therefore the third entry.
                   std::vector<const char*> tips; } cases[] = {
        {"Same", "Gloss Coated", "HDI Rainbow", "Std", {nullptr, nullptr, nullptr}},
        {"Screened", "Gloss Coated", "Other Screen", "Std",
         {nullptr, nullptr, "THE SELECTED CONFIGURATION HAS A DIFFERENT SCREENING: HDI Rainbow."}},
        {"All", "Matte", "HDI rainbow", "Gel",
         {"THE SELECTED CONFIGURATION HAS A DIFFERENT SUBSTRATE: Gloss Coated.",
          "THE SELECTED CONFIGURATION HAS A DIFFERENT INK TYPE: Std.",
          "THE SELECTED CONFIGURATION HAS A DIFFERENT SCREENING: HDI Rainbow."}},
    };
    // clang-format on
    const QStringList titles = {"SUBSTRATE", "INK TYPE", "SCREENING"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(columns[std::size_t(column)]->title(), titles[column]);
        EXPECT_EQ(columns[std::size_t(column)]->headerPixmapMargin(), 10);
    }
    // A matching column is expected to show the empty icon, not a missing one, so both outcomes
    // are compared as images.
    const QImage empty = emptyIconPixmap().toImage();
    const QImage warning = QPixmap(":/WarningIcon.png").toImage();
    for (const auto& c : cases) {
        const auto profile = addProfile(c.name, c.substrate, c.screening, c.inkType);
        ASSERT_TRUE(profile) << c.name;
        // Clearing first keeps the current profile in row 0, the row read below.
        model.clear();
        model.append({makeColorObjectItem(profile)});
        for (int column = 0; column < 3; ++column) {
            const QModelIndex index = model.index(0, column);
            const char* tip = c.tips[std::size_t(column)];
            // QString treats null and empty as equal, so a column may return no tip or an empty
            // one when the values match.
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), tip ? QString(tip) : QString())
                << c.name << " " << column;
            // The list shows the column's pixmap as an untinted icon.
            const QImage icon =
                columns[std::size_t(column)]->data(index, Qt::DecorationRole).value<QPixmap>().toImage();
            EXPECT_EQ(icon, tip ? warning : empty) << c.name << " " << column;
        }
    }
}

} // namespace

namespace {

// Opens the dialog's profile list for the test.
class ProfileListOfDialog : public DigitalPressChooseProfileDialog
{
public:
    using DigitalPressChooseProfileDialog::DigitalPressChooseProfileDialog;
    using DigitalPressChooseProfileDialog::profileGroup;
};

TEST_F(PressToolBarTest, SetProfileListWidensToLargerInkSetsWithoutInkLimitation)
{
    const struct
    {
        bool inkLimitation;
        bool offersLargerSets;
    } rows[] = {{true, false}, {false, true}};
    for (const auto& row : rows) {
        setInkLimitation(row.inkLimitation);
        // The local variable hides the fixture's method of the same name, so the call needs
        // this->.
        const auto configuration = this->configuration("WS-1", 1);
        ASSERT_TRUE(configuration);
        // Pins the starting point, since the profile names expected below depend on the
        // configuration's ink set.
        ASSERT_EQ(TIDB_StandardizeInkSetNumber(configuration->inkSet()), 0);
        // The dialog is never shown; its list is read straight after construction.
        ProfileListOfDialog dialog(nullptr, configuration);
        const auto group = dialog.profileGroup();
        ASSERT_TRUE(group);
        EXPECT_EQ(group->name(),
                  localizeReplace1("%1 PROFILES", {"%1", inkSetName(configuration->inkSet(), 1)}, std::string()));
        std::set<std::string> names;
        for (int i = 0; i < group->numChildren(); ++i)
            names.insert(group->child(i)->name());
        // "Offset CMYK" has the configuration's four inks, "Proof Paper" six.
        EXPECT_EQ(names.count("Offset CMYK"), 1u) << row.inkLimitation;
        // With ink limitation on, the six-ink profile must be missing; with it off, it joins the
        // four-ink one. Comparing with the flag checks both directions.
        EXPECT_EQ(names.count("Proof Paper") == 1, row.offersLargerSets) << row.inkLimitation;
    }
}

} // namespace
