/*
 * Tests how the tree's Qt model turns the flags of a colour object into text colour and item
 * flags, and how the view holds its model. A small column delegate supplies the names and one
 * colour of its own, which shows the order of precedence: the column is asked first, and the
 * model's grey fills in where it gives no answer.
 */
#include "View/ColorObjectTreeView.h"

#include "ColorObjectTestModels.h"

#include "View/ColorObjectItem.h"

#include "Widgets/ColumnDelegate.h"

#include <QBrush>
#include <gtest/gtest.h>

using RowTest::object;

namespace {

// A column that answers the foreground role itself for one name.
class RedForOne : public ColumnDelegate
{
public:
    explicit RedForOne(std::string name) : name_(std::move(name)) {}

    // An invalid variant means "no answer" and leaves the role to the model, which is how the grey
    // for missing objects gets through.
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
            return QVariant();
        const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
        if (!item)
            return QVariant();
        if (role == Qt::DisplayRole)
            return item->nameString();
        if (role == Qt::ForegroundRole && item->colorObject()->name() == name_)
            return QBrush(Qt::red);
        return QVariant();
    }

private:
    std::string name_;
};

} // namespace

TEST(ColorObjectTreeQtModel, GreysMissingObjectsAndDisablesDisabledOnes)
{
    boost::shared_ptr<ColorObjectTreeQtModel> model(new ColorObjectTreeQtModel);
    model->setColumn(boost::shared_ptr<ColumnDelegate>(new RedForOne("Red")));
    // Builds Profile with the children Gone and Off, then Red beside Profile; the row numbers used
    // for the indexes depend on this order.
    const auto profile = model->rootNode()->appendChild(makeColorObjectItem(object("Profile")));
    profile->appendChild(makeColorObjectItem(object("Gone", RowTest::Plain, ColorObjectModel::Missing)));
    profile->appendChild(makeColorObjectItem(object("Off", RowTest::Plain, ColorObjectModel::Disabled)));
    model->rootNode()->appendChild(makeColorObjectItem(object("Red", RowTest::Plain, ColorObjectModel::Missing)));

    const QModelIndex top = model->index(0, 0);
    const QModelIndex gone = model->index(0, 0, top);
    const QModelIndex off = model->index(1, 0, top);
    const QModelIndex red = model->index(1, 0);
    EXPECT_EQ(model->data(gone, Qt::DisplayRole).toString(), QStringLiteral("Gone"));
    // An object without flags gets no colour at all, so the view's default applies.
    EXPECT_FALSE(model->data(top, Qt::ForegroundRole).isValid());
    const QBrush grey = model->data(gone, Qt::ForegroundRole).value<QBrush>();
    EXPECT_EQ(grey.color(), QColor(Qt::gray));
    EXPECT_EQ(grey.style(), Qt::SolidPattern);
    // The column's own answer wins over the grey.
    EXPECT_EQ(model->data(red, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));

    ASSERT_TRUE(colorObjectItemFromIndex(gone));
    EXPECT_EQ(colorObjectItemFromIndex(gone)->colorObject()->name(), "Gone");
    EXPECT_FALSE(model->data(QModelIndex(), ColorObjectItemRole).isValid());

    struct Case
    {
        QModelIndex index;
        // Expected value of both the selectable and the enabled flag.
        bool usable;
    };
    // Missing only greys a row and leaves it usable; Disabled is what takes selection away.
    // Dragging is off in all three cases.
    for (const Case& c : {Case{top, true}, Case{gone, true}, Case{off, false}}) {
        const Qt::ItemFlags flags = model->flags(c.index);
        EXPECT_EQ(bool(flags & Qt::ItemIsSelectable), c.usable);
        EXPECT_EQ(bool(flags & Qt::ItemIsEnabled), c.usable);
        EXPECT_FALSE(flags & Qt::ItemIsDragEnabled);
    }
}

TEST(ColorObjectTreeView, KeepsOnlyTheLastModel)
{
    ColorObjectTreeView view;
    EXPECT_FALSE(view.model());
    boost::shared_ptr<TreeQtModel> first(new ColorObjectTreeQtModel);
    // A weak pointer sees the model's end without keeping it alive.
    boost::weak_ptr<TreeQtModel> watch = first;
    view.setModel(first);
    EXPECT_EQ(view.model(), first);
    // With the test's own pointer gone, the model lives on only because the view shares ownership.
    first.reset();
    EXPECT_FALSE(watch.expired());
    boost::shared_ptr<TreeQtModel> second(new ColorObjectTreeQtModel);
    view.setModel(second);
    EXPECT_EQ(view.model(), second);
    // Setting the second model released the view's share, the last one, so the first is destroyed.
    EXPECT_TRUE(watch.expired());
}
