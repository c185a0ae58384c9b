/*
 * Checks the details form of a selected ink limitation and the ink set column of the list against
 * real set files. The fixture writes three files into a colour-settings folder and only then
 * builds the colour object database, so the tests read the sets through the models. Expected texts
 * are mostly computed with the helpers for items, names and translations, which leaves the tests
 * independent of language; the fixed exception is "<UNKNOWN>" for an ink set number the table
 * lacks.
 */
#include "InkLimitations/InkLimitationDetails.h"
#include "View/SelectedColorObjectViews.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueInkCapShared/InkLimitSets.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLimitationModel.h"
#include "Models/InkLimitationsModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "View/tests/ColorObjectTestModels.h"
#include "Widgets/Labels.h"

#include <QFormLayout>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two sets of known ink sets and one of an ink set the table lacks.
class InkLimitationDetailsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        // An ofstream does not create missing folders and would fail without a word, so the folder
        // comes first.
        fs::create_directories(m_dir / "cms" / "inklimit");
        addSet("Press 300", "inkset = 0\ntotal = 300\n");
        addSet("Wide 280", "inkset = 2\ntotal = 280\n");
        // The total is an ordinary one, so only the ink set number sets this file apart.
        addSet("Strange", "inkset = 9999\ntotal = 280\n");
        // Comes after the files because nothing in this fixture reloads the list of sets later.
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse: the database goes before the base fixture takes down what it
        // was built on.
        releaseColorObjectDatabaseModel();
        ColourSettingsTest::TearDown();
    }
    void addSet(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the database reads it.
        std::ofstream(TCMSIL_InkLimitFile(m_library, name.c_str())) << text;
    }
    // Returns a value, so it cannot use ASSERT, which needs a void function. A missing set is
    // reported by name and handed back as null.
    static InkLimitationModelPtr set(const std::string& name)
    {
        InkLimitationModelPtr found = findInkLimitation(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Looks the expected text up from the set's own number, so a reworded table entry does not
    // break the tests.
    static QString inkSetOf(const std::string& name)
    {
        return QString::fromStdString(inkSetName(set(name)->inkSetNumber(), 1));
    }
};

} // namespace

TEST_F(InkLimitationDetailsTest, TheFormHasItsSixCaptionsInOrder)
{
    InkLimitationDetailsView view(nullptr);
    auto* form = dynamic_cast<DetailsFormLayout*>(view.layout());
    ASSERT_NE(form, nullptr);
    // Has to be an ASSERT, because the loop below indexes six captions.
    ASSERT_EQ(form->captionLabels().size(), 6u);
    // clang-format off
    const struct { const char* caption; ElidingLabel* value; } rows[] = {
        {"NAME (LOWERCASE)",          view.nameLabel()},
        {"TYPE (LOWERCASE)",          view.kindLabel()},
        {"CREATED ON (LOWERCASE)",    view.createdOnLabel()},
        {"DATE MODIFIED (LOWERCASE)", view.dateModifiedLabel()},
        {"INK SET (LOWERCASE)",       view.inkSetLabel()},
        {"KEYWORDS (LOWERCASE)",      view.keywordsLabel()},
    };
    // clang-format on
    // Each caption comes before its value, beside it or on a line of its own.
    for (int row = 0; row < 6; ++row) {
        QLabel* caption = form->captionLabels()[std::size_t(row)];
        EXPECT_EQ(caption->text(), translateToQString(rows[row].caption)) << row;
        EXPECT_TRUE(caption->font().bold()) << row;
        int captionRow = -1, valueRow = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(caption, &captionRow, &role);
        // This call overwrites the role of the caption, so the check of FieldRole below is about
        // the value.
        form->getWidgetPosition(rows[row].value, &valueRow, &role);
        // For a caption in row 4, the value is expected in row 4 when beside it and in row 5 when
        // the caption stands above.
        EXPECT_EQ(valueRow, captionRow + (form->isCaptionAbove(caption) ? 1 : 0)) << row;
        EXPECT_EQ(role, QFormLayout::FieldRole) << row;
    }
    EXPECT_EQ(form->verticalSpacing(), 2);
    EXPECT_EQ(form->horizontalSpacing(), 6);
    EXPECT_EQ(form->formAlignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(InkLimitationDetailsTest, ShowsEachSelectedSetAndEmptiesOnClear)
{
    // One view serves all the sets in turn, so text left over from the set before would show up as
    // a mismatch.
    InkLimitationDetailsView view(nullptr);
    for (const char* name : {"Press 300", "Wide 280", "Strange"}) {
        const InkLimitationModelPtr limitation = set(name);
        ASSERT_NE(limitation, nullptr);
        view.setColorObject(limitation);
        // The expected texts come from the item class, so the form has to word kind, dates and
        // keywords the way an item does.
        const ColorObjectItem item(limitation);
        EXPECT_EQ(view.nameLabel()->text(), QString(name));
        EXPECT_EQ(view.kindLabel()->text(), item.kindString()) << name;
        EXPECT_EQ(view.createdOnLabel()->text(), item.createdDateString()) << name;
        EXPECT_EQ(view.dateModifiedLabel()->text(), item.modifiedDateString()) << name;
        EXPECT_EQ(view.keywordsLabel()->text(), item.keywordsString()) << name;
        EXPECT_EQ(view.inkSetLabel()->text(), inkSetOf(name)) << name;
    }
    // "Strange" was the last set shown, and its number 9999 has no entry in the table.
    EXPECT_EQ(view.inkSetLabel()->text(), "<UNKNOWN>");
    // Gives the loop its force: if both known numbers had one name, a label that was never updated
    // could pass.
    EXPECT_NE(inkSetOf("Press 300"), inkSetOf("Wide 280"));

    // Another kind of object keeps the ink set shown before.
    view.setColorObject(set("Wide 280"));
    view.setColorObject(RowTest::object("Proof"));
    EXPECT_EQ(view.nameLabel()->text(), "Proof");
    EXPECT_EQ(view.inkSetLabel()->text(), inkSetOf("Wide 280"));

    view.clear();
    for (ElidingLabel* label : {view.nameLabel(), view.kindLabel(), view.dateModifiedLabel(), view.inkSetLabel(),
                                view.keywordsLabel(), view.createdOnLabel()})
        EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(InkLimitationDetailsTest, TheSelectedItemViewCarriesTheDetailsForm)
{
    // Declared before the view so that it is destroyed after it. The view then leaves its parent
    // first and is not deleted a second time.
    QWidget area;
    InkLimitationSelectedItemView view(&area);
    EXPECT_NE(dynamic_cast<InkLimitationDetailsView*>(view.detailsWidget()), nullptr);
}

TEST_F(InkLimitationDetailsTest, TheInkSetColumnNamesTheSetsInkSet)
{
    const boost::shared_ptr<ColumnDelegate> column = createInkLimitationsInkSetColumnDelegate();
    EXPECT_EQ(column->title(), translateToQString("INK SET"));
    EXPECT_EQ(column->width(), 120);
    QStandardItemModel rows;
    // Row 0 has a known ink set, row 1 an unknown one, and row 2 is no ink limitation at all.
    RowTest::fillRows(rows, {set("Press 300"), set("Strange"), RowTest::object("Proof")});
    EXPECT_EQ(column->defaultData(rows.index(0, 0), Qt::DisplayRole).toString(), inkSetOf("Press 300"));
    EXPECT_EQ(column->defaultData(rows.index(1, 0), Qt::DisplayRole).toString(), "<UNKNOWN>");
    // Other rows and roles are the base column's.
    const ColumnDelegate base;
    EXPECT_EQ(column->defaultData(rows.index(2, 0), Qt::DisplayRole),
              base.defaultData(rows.index(2, 0), Qt::DisplayRole));
    EXPECT_EQ(column->defaultData(rows.index(0, 0), Qt::TextAlignmentRole),
              base.defaultData(rows.index(0, 0), Qt::TextAlignmentRole));
    // An invalid index carries no object, so the column has to fall back before looking for one.
    EXPECT_EQ(column->defaultData(QModelIndex(), Qt::DisplayRole), base.defaultData(QModelIndex(), Qt::DisplayRole));
}
