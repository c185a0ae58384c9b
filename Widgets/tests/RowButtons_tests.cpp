#include "Widgets/RowButtons.h"

#include "Widgets/ListView.h"
#include "Widgets/tests/TestItems.h"

#include <QItemSelectionModel>
#include <QLayout>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace testitems;

namespace {

// Offers "Open <name>" on every row.
class OpenButtons : public ButtonManager
{
public:
    using ButtonManager::ButtonManager;

    void updateButton(QWidget* button, const QModelIndex& sourceIndex) override
    {
        auto* push = static_cast<QPushButton*>(button);
        push->setText("Open " + sourceIndex.data().toString());
        push->show();
        ++updates;
    }
    int updates = 0;
};

struct Fixture
{
    Fixture() : list(new ListModel), model(new ListQtModel)
    {
        for (const char* name : {"Cyan", "Magenta", "Yellow"})
            list->appendItem(item(name));
        buttons = displayNameColumn();
        model->setColumns({displayNameColumn(), buttons});
        model->setSource(list);
        view.resize(400, 200);
        view.setModel(model);
        view.show();
    }

    void select(std::initializer_list<int> rows)
    {
        view.selectionModel()->clearSelection();
        for (int row : rows)
            view.selectionModel()->select(view.proxy()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    ButtonItemWidget* widgetOn(int row) const
    {
        return dynamic_cast<ButtonItemWidget*>(view.indexWidget(view.proxy()->index(row, 1)));
    }

    int rowsWithButtons() const
    {
        int n = 0;
        for (int row = 0; row < view.proxy()->rowCount(); ++row)
            n += widgetOn(row) ? 1 : 0;
        return n;
    }

    boost::shared_ptr<ListModel> list;
    boost::shared_ptr<ListQtModel> model;
    boost::shared_ptr<ColumnDelegate> buttons;
    ListView view;
};

} // namespace

TEST(ButtonManager, ShowsOneButtonOnTheOnlySelectedRow)
{
    Fixture f;
    OpenButtons manager(&f.view, f.buttons, 0);
    EXPECT_EQ(manager.buttonColumnIndex(), 1);
    f.select({1});
    ASSERT_NE(f.widgetOn(1), nullptr);
    auto* button = qobject_cast<QPushButton*>(f.widgetOn(1)->button());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Open Magenta");
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->height(), 20);
    EXPECT_EQ(f.rowsWithButtons(), 1);

    f.select({0, 2});
    EXPECT_EQ(f.rowsWithButtons(), 0);
    f.select({2});
    EXPECT_EQ(f.rowsWithButtons(), 1);
    EXPECT_NE(f.widgetOn(2), nullptr);
    f.view.selectionModel()->clearSelection();
    EXPECT_EQ(f.rowsWithButtons(), 0);
}

TEST(ButtonManager, PressReportsTheListsOwnIndexWhateverTheSorting)
{
    Fixture f;
    OpenButtons manager(&f.view, f.buttons, 0);
    // What each press named, taken when it came.
    std::vector<std::pair<int, QString>> pressed;
    const QAbstractItemModel* pressedModel = nullptr;
    manager.buttonPressed.connect([&](const QModelIndex& index) {
        pressed.emplace_back(index.row(), index.data().toString());
        pressedModel = index.model();
    });
    f.view.proxy()->sort(0, Qt::DescendingOrder);
    // Yellow, Magenta, Cyan: view row 0 is list row 2.
    ASSERT_EQ(f.view.proxy()->index(0, 0).data().toString(), "Yellow");
    f.select({0});
    ASSERT_NE(f.widgetOn(0), nullptr);
    QPointer<QWidget> button = f.widgetOn(0)->button();
    QTest::mouseClick(button, Qt::LeftButton);
    f.list->insertItem(0, item("Black"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressedModel, f.model.get());
    EXPECT_EQ(pressed[0], std::make_pair(2, QString("Yellow")));
    // The row moved down by the insert; the press still names Yellow.
    EXPECT_EQ(pressed[1], std::make_pair(3, QString("Yellow")));
}

TEST(ButtonManager, FollowsChangesOfTheRowsItem)
{
    Fixture f;
    OpenButtons manager(&f.view, f.buttons, 0);
    f.select({0});
    const int before = manager.updates;
    static_cast<NamedItem*>(f.list->at(0).get())->rename("Teal");
    EXPECT_EQ(manager.updates, before + 1);
    auto* button = qobject_cast<QPushButton*>(f.widgetOn(0)->button());
    EXPECT_EQ(button->text(), "Open Teal");
    EXPECT_EQ(button->width(), QFontMetrics(QFont()).boundingRect("Open Teal").width() + 16);
    manager.refreshButton(f.view.proxy()->index(0, 1));
    EXPECT_EQ(manager.updates, before + 2);
}

TEST(ButtonManager, PlacesNothingForAForeignColumnAndHiddenButtonsByDefault)
{
    Fixture f;
    {
        OpenButtons foreign(&f.view, displayNameColumn(), 0);
        EXPECT_EQ(foreign.buttonColumnIndex(), -1);
        f.select({1});
        EXPECT_EQ(f.rowsWithButtons(), 0);
    }
    ButtonManager plain(&f.view, f.buttons, 6);
    f.select({2});
    ASSERT_NE(f.widgetOn(2), nullptr);
    EXPECT_TRUE(f.widgetOn(2)->button()->isHidden());
    EXPECT_NE(dynamic_cast<DefaultItemButton*>(f.widgetOn(2)->button()), nullptr);
    EXPECT_EQ(f.widgetOn(2)->layout()->contentsMargins().right(), 6);
}
