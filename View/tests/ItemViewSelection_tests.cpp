#include "View/KeywordsItemDelegate.h"
#include "View/SelectorSectionListView.h"

#include "ColorObjectListTestSupport.h"

#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/KeywordsListEdit.h"
#include "View/ViewHelpers.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <memory>

using namespace ListTest;
using RowTest::object;

namespace {

std::vector<std::string> shownNames(const QAbstractItemView& view)
{
    std::vector<std::string> result;
    const QAbstractItemModel* shown = view.model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const ColorObjectModelPtr o = colorObjectFromIndex(shown->index(row, 0));
        result.push_back(o ? o->name() : std::string("<none>"));
    }
    return result;
}

std::vector<int> selectedRows(const QAbstractItemView& view)
{
    std::vector<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows(0))
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A list view over named objects, shown.
struct ObjectList
{
    explicit ObjectList(const ColorObjectModelList& children) : parent(collection("Book", children))
    {
        boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(0));
        model->setColumns({createColorObjectNameColumnDelegate()});
        model->setParentModel(parent);
        view.setListModel(model);
        view.resize(300, 60);
        view.show();
    }
    CollectionPtr parent;
    ColorObjectListView view;
};

} // namespace

// Section list ---------------------------------------------------------------

TEST(SelectorSectionListView, KeepsLeadingRowsFirstAndSortsTheRestByNameIgnoringCase)
{
    boost::shared_ptr<ColorObjectGroupModel> root(new ColorObjectGroupModel("Root"));
    root->setChildren(
        {collection("zz Recent", {}), collection("beta", {}), collection("Gamma", {}), collection("alpha", {})});
    root->setSearchStart(1);
    SelectorSectionListView list;
    std::vector<std::string> announced;
    boost::signals2::scoped_connection c = list.sectionSelected.connect(
        [&](const ColorObjectWithChildrenModelPtr& s) { announced.push_back(s ? s->name() : "<null>"); });
    list.setParentModel(root);
    EXPECT_EQ(list.comparator()->leadingRowCount(), 1);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"zz Recent", "alpha", "beta", "Gamma"}));
    // The row after the leading one is selected at once, and announced.
    ASSERT_TRUE(list.selectedSection());
    EXPECT_EQ(list.selectedSection()->name(), "alpha");
    EXPECT_EQ(announced.back(), "alpha");
    EXPECT_EQ(list.maximumHeight(), 4 * list.verticalHeader()->defaultSectionSize() + 2);

    // No leading rows: everything by name, the first selected.
    root->setSearchStart(0);
    list.setParentModel(root);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"alpha", "beta", "Gamma", "zz Recent"}));
    EXPECT_EQ(list.selectedSection()->name(), "alpha");

    // A leading count past the rows keeps the model order and selects row 0.
    root->setSearchStart(4);
    list.setParentModel(root);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"zz Recent", "beta", "Gamma", "alpha"}));
    EXPECT_EQ(list.selectedSection()->name(), "zz Recent");

    // A collection that is no group has no leading rows.
    list.setParentModel(collection("Plain", {collection("b", {}), collection("A", {})}));
    EXPECT_EQ(list.comparator()->leadingRowCount(), 0);
    EXPECT_EQ(shownNames(list), (std::vector<std::string>{"A", "b"}));
}

TEST(SelectorSectionListView, EmptyOrNullParentLeavesAnEmptyFlatList)
{
    SelectorSectionListView list;
    EXPECT_EQ(list.frameStyle(), int(QFrame::Box));
    EXPECT_TRUE(list.horizontalHeader()->isHidden());
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.palette().brush(QPalette::Inactive, QPalette::Highlight).color(), QColor(165, 165, 165));
    // It asks room for one row, whatever it holds.
    EXPECT_EQ(list.visibleRowCount(), 1);
    EXPECT_EQ(list.sizeHint().height(), list.heightForRows(1));
    list.setParentModel(collection("Root", {collection("A", {})}));
    ASSERT_TRUE(list.selectedSection());
    for (const ColorObjectWithChildrenModelPtr& parent :
         {ColorObjectWithChildrenModelPtr(collection("Empty", {})), ColorObjectWithChildrenModelPtr()}) {
        list.setParentModel(parent);
        EXPECT_EQ(list.model()->rowCount(), 0);
        EXPECT_EQ(list.maximumHeight(), 2);
        EXPECT_FALSE(list.selectedSection());
    }
}

TEST(SelectorSectionListView, SelectsAGivenSectionOnlyWhenARowHoldsIt)
{
    const CollectionPtr a = collection("A", {});
    const CollectionPtr b = collection("B", {});
    SelectorSectionListView list;
    list.setParentModel(collection("Root", {a, b}));
    list.selectSection(b);
    EXPECT_EQ(list.selectedSection(), b);
    list.selectSection(collection("B", {}));
    EXPECT_EQ(list.selectedSection(), b);
    list.selectSection(nullptr);
    EXPECT_EQ(list.selectedSection(), b);
}

// Keywords editor ------------------------------------------------------------

TEST(KeywordsItemDelegate, EditsTheCellsKeywordsAsASortedTrimmedList)
{
    QTableView view;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral(" zeta , ,alpha ,"), Qt::EditRole);
    view.setModel(&model);
    KeywordsItemDelegate delegate(&view);
    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 120, 22);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&view, option, model.index(0, 0)));
    auto* edit = dynamic_cast<KeywordsListEdit*>(editor.get());
    ASSERT_TRUE(edit);
    delegate.setEditorData(edit, model.index(0, 0));
    std::set<std::string> shown;
    edit->keywords(shown);
    EXPECT_EQ(shown, (std::set<std::string>{"alpha", "zeta"}));
    delegate.updateEditorGeometry(edit, option, model.index(0, 0));
    EXPECT_EQ(edit->geometry(), option.rect);

    edit->setText(QStringLiteral("mid, beta,  alpha"));
    delegate.setModelData(edit, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("alpha, beta, mid"));

    // Other editors are left alone.
    QWidget other;
    other.setGeometry(1, 1, 5, 5);
    delegate.setModelData(&other, &model, model.index(0, 0));
    delegate.updateEditorGeometry(&other, option, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("alpha, beta, mid"));
    EXPECT_EQ(other.geometry(), QRect(1, 1, 5, 5));
}

TEST(KeywordsItemDelegate, IsTheEditorOfTheKeywordsColumn)
{
    QTableView view;
    std::unique_ptr<QAbstractItemDelegate> delegate(createKeywordsColumnDelegate()->createItemDelegate(&view));
    EXPECT_TRUE(dynamic_cast<KeywordsItemDelegate*>(delegate.get()));
    QWidget notAView;
    EXPECT_EQ(createKeywordsColumnDelegate()->createItemDelegate(&notAView), nullptr);
}

// Selecting objects' rows ----------------------------------------------------

TEST(ColorObjectItemView, SelectsTheRowsOfGivenObjectsOnce)
{
    ObjectList list(objects({"A", "B", "C", "D"}));
    const ColorObjectModelList& rows = list.parent->children();
    // A twin of B's key, a duplicate of D, and an object no row holds.
    list.view.selectColorObjects({object("B"), rows[3], rows[3], object("Z")}, 0, QAbstractItemView::EnsureVisible);
    EXPECT_EQ(selectedRows(list.view), (std::vector<int>{1, 3}));

    // Nothing matches: the selection and the current index go.
    list.view.setCurrentIndex(list.view.model()->index(2, 0));
    list.view.selectColorObjects({object("Z")}, 1, QAbstractItemView::EnsureVisible);
    EXPECT_TRUE(selectedRows(list.view).empty());
    EXPECT_FALSE(list.view.selectionModel()->currentIndex().isValid());
}

TEST(ColorObjectItemView, SelectsOnlyTheFirstOfTwoRowsWithTheSameObject)
{
    const ColorObjectModelPtr shared = object("S");
    ObjectList list({object("A"), shared, object("B"), shared});
    list.view.selectColorObjects({shared}, 0, QAbstractItemView::EnsureVisible);
    EXPECT_EQ(selectedRows(list.view), std::vector<int>{1});
}

TEST(ColorObjectItemView, ScrollsToTheFirstOrLastSelectedRowByMode)
{
    ColorObjectModelList many;
    for (int i = 0; i < 40; ++i)
        many.push_back(object("Row " + std::to_string(100 + i)));
    ObjectList list(many);
    const ColorObjectModelList& rows = list.parent->children();
    struct Case
    {
        int mode;
        int visibleRow;
    };
    for (const Case& c : {Case{1, 20}, Case{2, 35}}) {
        list.view.scrollToTop();
        list.view.selectColorObjects({rows[20], rows[35]}, c.mode, QAbstractItemView::PositionAtTop);
        EXPECT_EQ(list.view.rowAt(0), c.visibleRow) << c.mode;
    }
    list.view.scrollToTop();
    list.view.selectColorObjects({rows[35]}, 0, QAbstractItemView::PositionAtTop);
    EXPECT_EQ(list.view.rowAt(0), 0);
}

TEST(ColorObjectItemView, SelectsTheFirstRowOfOneObject)
{
    ObjectList list(objects({"A", "B", "C"}));
    list.view.selectColorObject(object("C"), true, QAbstractItemView::EnsureVisible);
    EXPECT_EQ(selectedRows(list.view), std::vector<int>{2});
    list.view.selectColorObject(object("Z"), true, QAbstractItemView::EnsureVisible);
    EXPECT_EQ(selectedRows(list.view), std::vector<int>{2});
    list.view.selectColorObject(nullptr, false, QAbstractItemView::EnsureVisible);
    EXPECT_EQ(selectedRows(list.view), std::vector<int>{2});
}
