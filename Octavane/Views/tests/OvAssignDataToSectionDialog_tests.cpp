/*
 * Checks the dialog that matches imported files to profile sections: what its three columns show,
 * what the menu of the section column offers, and which assignments come out. Each test builds a
 * list of parts (file name, inks, proposed section) and hands it to the dialog with wizard data
 * set up for CMYKOGV. Results are then read through the list model or from assignments, which maps
 * a file name to its section. Clicks go straight to onCellClicked, so the dialog need not be
 * shown.
 */
#include "Octavane/Views/OvAssignDataToSectionDialog.h"

#include "AppServices/InkSetNames.h"
#include "Octavane/OvInks.h"
#include "Octavane/Views/OctavaneChartInks.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

using OctavaneViewsTest::kCmykogv;

class AssignDialogTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        data = boost::make_shared<OvWizardData>();
        // Setting the ink set gives the data its sections. The tests look them up by kind, so this
        // has to run before a test builds its parts.
        data->setInkSet(static_cast<TCMS::InkSet>(kCmykogv), inkModelsOfInkSet(kCmykogv), true, false);
    }
    static std::vector<TCMS::InkSetInk> inks(std::initializer_list<int> values)
    {
        std::vector<TCMS::InkSetInk> out;
        for (int v : values)
            out.push_back(static_cast<TCMS::InkSetInk>(v));
        return out;
    }
    // Reads through the model instead of the view, so the same helper serves display texts and
    // tool tips.
    QVariant cell(OvAssignDataToSectionDialog& dialog, int row, int column, int role) const
    {
        return dialog.listModel()->data(dialog.listModel()->index(row, column), role);
    }
    // Clicks a cell and records the menu that opens, then closes it.
    QStringList clickCell(OvAssignDataToSectionDialog& dialog, int row, int column, Qt::MouseButton button,
                          QString* checked = nullptr)
    {
        QStringList entries;
        // A click that opens no menu leaves the reader unfired: it goes with
        // this call, not into a later test.
        QTimer reader;
        // Fires once while the menu is open: it copies the entries, notes the checked one and
        // closes the menu. Closing matters, since the click below would otherwise stay in the
        // menu's event loop.
        reader.setSingleShot(true);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            for (QAction* action : dialog.sectionMenu()->actions()) {
                entries << action->text();
                if (checked && action->isChecked())
                    *checked = action->text();
            }
            dialog.sectionMenu()->close();
        });
        reader.start(50);
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), button, button, Qt::NoModifier);
        // The reader has to be running before this call, because a left click on the section
        // column returns only after the menu has closed. The entries are complete by then; without
        // a menu the list stays empty.
        dialog.onCellClicked(dialog.listModel()->index(row, column), &event);
        QApplication::processEvents();
        return entries;
    }

    OvWizardDataPtr data;
};

TEST_F(AssignDialogTest, ColumnsShowNamesInksAndTheChosenSection)
{
    // The second part mixes ink 4 into cyan, magenta and yellow in place of black. No section has
    // these inks, so it comes without a section and must show the tool tip, while the first part
    // must show none.
    const std::vector<OvAssignDataPart> parts = {
        {"cmyk.txt", inks({0, 1, 2, 3}), data->section(SectionCMYK), true},
        {"odd.txt", inks({0, 1, 2, 4}), OvnSectionPtr(), false},
    };
    OvAssignDataToSectionDialog dialog(nullptr, data, data->section(SectionOrange), parts, false);
    EXPECT_EQ(dialog.windowTitle(), translateToQString("CHOOSE SECTION"));
    EXPECT_EQ(dialog.listView()->objectName(), "OCTAVANE ASSIGN DATA TO SECTION LIST VIEW");
    // clang-format off
    const struct { int column; const char* title; int width; } columns[] = {
        {0, "NAME",              250},
        {1, "INKS IN FILE",      250},
        {2, "IMPORT TO SECTION", 200},
    };
    // clang-format on
    for (const auto& c : columns) {
        const auto& delegate = dialog.listModel()->columns()[std::size_t(c.column)];
        EXPECT_EQ(delegate->title(), translateToQString(c.title)) << c.column;
        EXPECT_EQ(delegate->width(), c.width) << c.column;
    }
    EXPECT_EQ(cell(dialog, 0, 0, Qt::DisplayRole).toString(), "cmyk.txt");
    EXPECT_EQ(cell(dialog, 0, 2, Qt::DisplayRole).toString(),
              QString::fromStdString(sectionKindName(data->section(SectionCMYK))));
    EXPECT_EQ(cell(dialog, 1, 2, Qt::DisplayRole).toString(), translateToQString("<DO NOT IMPORT>"));
    EXPECT_TRUE(cell(dialog, 0, 1, Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(cell(dialog, 1, 1, Qt::ToolTipRole).toString(),
              translateToQString("THESE INKS DON'T MATCH ANY OF THE SECTIONS IN THE PROFILE"));
}

// The inks of a part are in the model's numbering (cyan 0 ... violet 8): an
// orange part reads orange, whatever the colour library numbers its inks.
TEST_F(AssignDialogTest, TheInksColumnNamesEachInkOfThePart)
{
    // clang-format off
    const struct { std::initializer_list<int> inks; const char* names; } cases[] = {
        {{0, 1, 2, 3}, "CYAN MAGENTA YELLOW BLACK"},
        {{5, 1, 2, 3}, "ORANGE MAGENTA YELLOW BLACK"},
        {{4, 1, 2, 3}, "RED MAGENTA YELLOW BLACK"},
        {{0, 6, 2, 3}, "CYAN GREEN YELLOW BLACK"},
        {{0, 1, 8, 3}, "CYAN MAGENTA VIOLET BLACK"},
        {{0, 1, 7, 3}, "CYAN MAGENTA BLUE BLACK"},
    };
    // clang-format on
    std::vector<OvAssignDataPart> parts;
    // Rows keep the order of the cases, so a row number below indexes both lists. The parts have
    // no section, since only the ink names matter here.
    for (const auto& c : cases)
        parts.push_back({c.names, inks(c.inks), OvnSectionPtr(), false});
    OvAssignDataToSectionDialog dialog(nullptr, data, data->section(SectionCMYK), parts, true);
    for (std::size_t row = 0; row < parts.size(); ++row) {
        QStringList expected;
        // Ink names are translated one by one and joined again, so the check holds in whatever
        // language the texts are in: "CYAN GREEN YELLOW BLACK" becomes four lookups.
        for (const QString& name : QString(cases[row].names).split(' '))
            expected << translateToQString(name.toStdString());
        EXPECT_EQ(cell(dialog, int(row), 1, Qt::DisplayRole).toString(), expected.join(' ')) << cases[row].names;
    }
    std::string abbreviations;
    for (const char* letter : {"O", "M", "V", "K"})
        abbreviations += localizedInkAbbreviation(letter);
    // The same function gives the short form here: inks 5, 1, 8, 3 become the localized letters
    // for O, M, V, K, run together without blanks.
    EXPECT_EQ(octavaneInkListText({5, 1, 8, 3}, false), abbreviations);
}

TEST_F(AssignDialogTest, TheSectionMenuListsEverySectionAndAssigns)
{
    const std::vector<OvAssignDataPart> parts = {{"odd.txt", inks({0, 1, 2, 4}), OvnSectionPtr(), false}};
    OvAssignDataToSectionDialog dialog(nullptr, data, data->section(SectionCMYK), parts, true);
    QString checked;
    const QStringList entries = clickCell(dialog, 0, 2, Qt::LeftButton, &checked);
    QStringList expected;
    // The menu must follow the order of the data's sections, with the entry for no import last.
    // Four sections and that entry make the five checked below.
    for (const OvnSectionPtr& section : data->sections())
        expected << QString::fromStdString(sectionKindName(section));
    expected << translateToQString("<DO NOT IMPORT>");
    EXPECT_EQ(expected.size(), 5);
    EXPECT_EQ(entries, expected);
    // The part came with a null section, so the entry for no import carries the check mark.
    EXPECT_EQ(checked, translateToQString("<DO NOT IMPORT>"));
    EXPECT_TRUE(clickCell(dialog, 0, 0, Qt::LeftButton).isEmpty()) << "only the section column opens the menu";
    EXPECT_TRUE(clickCell(dialog, 0, 2, Qt::RightButton).isEmpty()) << "a right click opens nothing";
    // Assigns directly, as the menu was closed above without a choice. The assignment must reach
    // the map under the file's name.
    dialog.assignSection(dialog.listModel()->index(0, 2), data->section(SectionGreen));
    EXPECT_EQ(dialog.assignments().at("odd.txt"), data->section(SectionGreen));
}

TEST_F(AssignDialogTest, TheUpperRowOfANameWins)
{
    const std::vector<OvAssignDataPart> parts = {
        {"same.txt", inks({0, 1, 2, 3}), data->section(SectionCMYK), true},
        {"same.txt", inks({0, 6, 2, 3}), data->section(SectionGreen), true},
    };
    OvAssignDataToSectionDialog dialog(nullptr, data, data->section(SectionCMYK), parts, false);
    // The map has one entry per file name, so two rows called "same.txt" fall together. The upper
    // one proposes CMYK and the lower one green; CMYK must survive.
    const auto result = dialog.assignments();
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.at("same.txt"), data->section(SectionCMYK));
}

} // namespace
