#include "View/InkColumnDelegates.h"

#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"

#include "Models/ColorObjectGroupModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include <boost/make_shared.hpp>

namespace {

class InkColumnsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // A plain list over a group holding the given objects, with the two ink
    // columns behind the name.
    void show(const ColorObjectModelList& objects)
    {
        group = boost::make_shared<ColorObjectGroupModel>("");
        group->setChildren(objects);
        model = boost::make_shared<ColorObjectListQtModel>(0);
        model->setColumns(
            {makeInkNameColumnDelegate(), makeInkBookNameColumnDelegate(), makeInkDefinedByColumnDelegate()});
        model->setParentModel(group);
    }
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model->index(row, column).data(role).toString();
    }

    boost::shared_ptr<ColorObjectGroupModel> group;
    boost::shared_ptr<ColorObjectListQtModel> model;
};

TEST(InkColumns, MakersGiveTitlesAndWidths)
{
    // clang-format off
    const struct { boost::shared_ptr<ColumnDelegate> column; const char* title; int width; } expected[] = {
        {makeInkNameColumnDelegate(),      "NAME",       250},
        {makeInkBookNameColumnDelegate(),  "INK BOOK",   200},
        {makeInkDefinedByColumnDelegate(), "DEFINED BY", 120},
    };
    // clang-format on
    for (const auto& e : expected) {
        EXPECT_EQ(e.column->title(), QString::fromLatin1(e.title));
        EXPECT_EQ(e.column->width(), e.width) << e.title;
    }
    // Each call makes a column of its own: lists change widths independently.
    EXPECT_NE(makeInkBookNameColumnDelegate(), makeInkBookNameColumnDelegate());
}

TEST_F(InkColumnsTest, ShowsBookAndDefinitionOfEachInk)
{
    // clang-format off
    const struct { const char* book; const char* ink; const char* bookText; const char* definedBy; } rows[] = {
        {"Spot",         "Deep Red",     "Spot Colours", "LAB"},
        {"Spot",         "Screen Green", "Spot Colours", "RGB"},
        {"Spot",         "Sky Blue",     "Spot Colours", "SOLID"},
        {"Spot",         "Leaf",         "Spot Colours", "SOLID AND SUBSTRATE"},
        {"Spot",         "Graded Grey",  "Spot Colours", "GRADATION AND OVERPRINTS"},
    };
    // clang-format on
    ColorObjectModelList inks;
    for (const auto& r : rows) {
        inks.push_back(findInk(r.book, r.ink));
        ASSERT_TRUE(inks.back()) << r.ink;
    }
    show(inks);
    ASSERT_EQ(model->rowCount(), int(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        EXPECT_EQ(cell(i, 1), QString::fromUtf8(rows[i].bookText)) << rows[i].ink;
        EXPECT_EQ(cell(i, 2), QString::fromUtf8(rows[i].definedBy)) << rows[i].ink;
        EXPECT_TRUE(cell(i, 2, Qt::ToolTipRole).isEmpty());
    }
}

TEST_F(InkColumnsTest, RowOfAnotherKindHasEmptyInkCells)
{
    show({boost::make_shared<ColorObjectGroupModel>("Not an ink"), findInk("Spot", "Leaf")});
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_FALSE(model->index(0, 1).data().isValid());
    EXPECT_FALSE(model->index(0, 2).data().isValid());
    EXPECT_EQ(cell(1, 2), QStringLiteral("SOLID AND SUBSTRATE"));
    // An invalid index falls through to the plain column.
    EXPECT_FALSE(makeInkDefinedByColumnDelegate()->defaultData(QModelIndex(), Qt::DisplayRole).isValid());
}

} // namespace
