#include "Widgets/TreeQtModel.h"
#include "Widgets/TreeView.h"

#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/tests/TestItems.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace testitems;

namespace {

using Columns = TreeQtModel::Columns;

boost::shared_ptr<ColumnDelegate> nameColumn(const QString& title = "NAME")
{
    boost::shared_ptr<ColumnDelegate> column(new ColumnDelegate);
    column->setTitle(title);
    column->setDataGetter([](const QModelIndex& index, int role) -> QVariant {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        const auto item = index.data(ItemModelRole).value<ItemModelPtr>();
        return item ? QString::fromStdString(nameOf(item)) : QString();
    });
    return column;
}

// Judges a row of any depth by the name of its item.
class TreeContainsFilter : public FilterDelegate
{
public:
    std::string text;

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        const auto item = model->index(row, 0, parent).data(ItemModelRole).value<ItemModelPtr>();
        return item && nameOf(item).find(text) != std::string::npos;
    }
    bool isInactive() const override { return text.empty(); }
};

// The rows a model shows, depth first: "a(b c(d)) e".
std::string shape(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex())
{
    std::string out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (!out.empty())
            out += ' ';
        out += index.data(Qt::DisplayRole).toString().toStdString();
        if (model.rowCount(index) > 0)
            out += "(" + shape(model, index) + ")";
    }
    return out;
}

// alpha(red green) beta(blue(redwood) gray) redbox
void fillSample(TreeQtModel& model)
{
    const auto root = model.rootNode();
    const auto alpha = root->appendChild(item("alpha"));
    alpha->appendChild(item("red"));
    alpha->appendChild(item("green"));
    const auto beta = root->appendChild(item("beta"));
    beta->appendChild(item("blue"))->appendChild(item("redwood"));
    beta->appendChild(item("gray"));
    root->appendChild(item("redbox"));
}

struct ModelFixture
{
    ModelFixture()
        : model(new TreeQtModel),
          tester(new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal))
    {
        model->setColumns({nameColumn(), nameColumn("SECOND")});
    }

    boost::shared_ptr<TreeQtModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST(TreeQtModel, EmptyTreeHasNoRowsAndNoIndexes)
{
    TreeQtModel model;
    EXPECT_EQ(model.rowCount(QModelIndex()), 0);
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.nodeFromIndex(QModelIndex()), model.rootNode().get());
    EXPECT_EQ(model.rootNode()->row(), -1);
    EXPECT_FALSE(model.rootNode()->item());
}

TEST(TreeQtModel, MapsNodesToIndexesAtEveryDepth)
{
    ModelFixture f;
    fillSample(*f.model);
    EXPECT_EQ(shape(*f.model), "alpha(red green) beta(blue(redwood) gray) redbox");

    const QModelIndex beta = f.model->index(1, 0);
    const QModelIndex blue = f.model->index(0, 0, beta);
    const QModelIndex redwood = f.model->index(0, 1, blue);
    EXPECT_EQ(redwood.data().toString(), "redwood");
    EXPECT_EQ(f.model->parent(redwood), blue);
    EXPECT_EQ(f.model->parent(blue), beta);
    EXPECT_FALSE(f.model->parent(beta).isValid());

    // Children hang only under column 0.
    EXPECT_FALSE(f.model->index(0, 0, beta.sibling(1, 1)).isValid());
    EXPECT_FALSE(f.model->index(9, 0, beta).isValid());

    TreeNode* node = f.model->nodeFromIndex(redwood);
    EXPECT_EQ(node->row(), 0);
    EXPECT_EQ(node->modelIndex(1), redwood);
    EXPECT_EQ(node->parentIndex(), blue);
    EXPECT_FALSE(f.model->nodeFromIndex(beta)->parentIndex().isValid());
}

TEST(TreeQtModel, OutOfRangePositionsChangeNothing)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto root = f.model->rootNode();
    QSignalSpy inserted(f.model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(f.model.get(), &QAbstractItemModel::rowsRemoved);

    EXPECT_FALSE(root->child(3));
    EXPECT_FALSE(root->child(-1));
    EXPECT_FALSE(root->childItem(7));
    EXPECT_FALSE(root->insertChild(item("late"), 4));
    EXPECT_FALSE(root->insertChild(item("early"), -1));
    EXPECT_FALSE(root->removeChild(3));
    EXPECT_FALSE(root->removeChild(-1));
    EXPECT_FALSE(root->child(2)->removeAllChildren());
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(shape(*f.model), "alpha(red green) beta(blue(redwood) gray) redbox");
}

TEST(TreeQtModel, AnnouncesInsertsAndRemovalsWithTheirParent)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto root = f.model->rootNode();
    QSignalSpy inserted(f.model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(f.model.get(), &QAbstractItemModel::rowsRemoved);

    const auto blue = root->child(1)->child(0);
    ASSERT_TRUE(blue->insertChild(item("navy"), 0));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][0].value<QModelIndex>(), blue->modelIndex(0));
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);

    EXPECT_TRUE(root->child(0)->removeChild(1));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][0].value<QModelIndex>(), f.model->index(0, 0));
    EXPECT_EQ(removed[0][1].toInt(), 1);

    EXPECT_TRUE(root->child(1)->removeAllChildren());
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed[1][1].toInt(), 0);
    EXPECT_EQ(removed[1][2].toInt(), 1);
    EXPECT_EQ(shape(*f.model), "alpha(red) beta redbox");
}

TEST(TreeQtModel, PersistentIndexesFollowChangesElsewhereInTheTree)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto root = f.model->rootNode();
    const QPersistentModelIndex redwood = f.model->index(0, 0, f.model->index(0, 0, f.model->index(1, 0)));
    const QPersistentModelIndex gray = f.model->index(1, 0, f.model->index(1, 0));

    root->insertChild(item("first"), 0);
    root->child(2)->insertChild(item("aqua"), 0);
    EXPECT_EQ(redwood.data().toString(), "redwood");
    EXPECT_EQ(gray.data().toString(), "gray");
    EXPECT_EQ(gray.row(), 2);

    root->removeChild(0);
    EXPECT_EQ(redwood.data().toString(), "redwood");
    EXPECT_EQ(redwood.parent().parent().row(), 1);

    root->child(1)->removeChild(1);
    EXPECT_FALSE(redwood.isValid());
    EXPECT_EQ(gray.data().toString(), "gray");
}

TEST(TreeQtModel, ReportsItemChangesAsTheRowAcrossAllColumns)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto green = f.model->rootNode()->child(0)->child(1);
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);

    static_cast<NamedItem*>(green->item().get())->rename("lime");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), green->modelIndex(0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), green->modelIndex(1));
    EXPECT_EQ(green->modelIndex(0).data().toString(), "lime");
}

TEST(TreeQtModel, SetItemWatchesTheNewItemOnly)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto red = f.model->rootNode()->child(0)->child(0);
    const ItemModelPtr old = red->item();
    const ItemModelPtr replacement = item("crimson");
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);

    red->setItem(old);
    EXPECT_EQ(changed.count(), 0);
    red->setItem(replacement);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(red->modelIndex(0).data().toString(), "crimson");

    static_cast<NamedItem*>(old.get())->rename("stale");
    EXPECT_EQ(changed.count(), 1);
    static_cast<NamedItem*>(replacement.get())->rename("scarlet");
    EXPECT_EQ(changed.count(), 2);
}

TEST(TreeQtModel, RemovedSubtreeHeldElsewhereNoLongerReportsToTheModel)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto beta = f.model->rootNode()->child(1);
    const auto blue = beta->child(0);
    f.model->rootNode()->removeChild(1);
    QSignalSpy inserted(f.model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);

    EXPECT_EQ(beta->row(), -1);
    EXPECT_EQ(beta->model(), nullptr);
    EXPECT_EQ(blue->model(), nullptr);
    EXPECT_EQ(blue->parent(), beta.get());
    EXPECT_TRUE(blue->appendChild(item("teal")));
    static_cast<NamedItem*>(blue->item().get())->rename("cobalt");
    EXPECT_FALSE(beta->modelIndex(0).isValid());
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(shape(*f.model), "alpha(red green) redbox");
}

TEST(TreeQtModel, NodesOutlivingTheirModelStaySafe)
{
    boost::shared_ptr<TreeNode> alpha;
    {
        TreeQtModel model;
        model.setColumn(nameColumn());
        fillSample(model);
        alpha = model.rootNode()->child(0);
    }
    EXPECT_EQ(alpha->model(), nullptr);
    EXPECT_TRUE(alpha->appendChild(item("late")));
    EXPECT_TRUE(alpha->removeChild(0));
    static_cast<NamedItem*>(alpha->item().get())->rename("renamed");
    EXPECT_EQ(alpha->childCount(), 2);
}

TEST(TreeQtModel, AnswersDataThroughItsColumns)
{
    ModelFixture f;
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    boost::shared_ptr<ColumnDelegate> pictureColumn(new ColumnDelegate);
    pictureColumn->setTitle("PICTURE");
    pictureColumn->setToolTip("Picture tip");
    pictureColumn->setDataGetter([picture](const QModelIndex&, int role) -> QVariant {
        return role == Qt::DecorationRole ? QVariant(picture) : QVariant();
    });
    f.model->setColumns({nameColumn(), pictureColumn});
    fillSample(*f.model);

    const QModelIndex alpha = f.model->index(0, 0);
    const ItemModelPtr item = alpha.data(ItemModelRole).value<ItemModelPtr>();
    EXPECT_EQ(item, f.model->rootNode()->childItem(0));
    const QVariant decoration = alpha.sibling(0, 1).data(Qt::DecorationRole);
    ASSERT_EQ(decoration.userType(), QMetaType::QIcon);
    const QIcon icon = decoration.value<QIcon>();
    EXPECT_EQ(icon.pixmap(8, 8, QIcon::Selected).toImage().pixelColor(4, 4), QColor(Qt::red));

    f.model->setSuppressText(true);
    EXPECT_EQ(alpha.data().toString(), "");
    f.model->setSuppressText(false);
    f.model->setSuppressDecoration(true);
    EXPECT_FALSE(alpha.sibling(0, 1).data(Qt::DecorationRole).isValid());
    f.model->setSuppressDecoration(false);

    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), "PICTURE");
    EXPECT_FALSE(f.model->headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(f.model->headerData(0, Qt::Vertical).isValid());
    f.model->setHeaderTextSuppressed(true);
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal).toString(), "");
    EXPECT_EQ(f.model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST(TreeQtModel, ReplacesColumnsAndFollowsTheirChanges)
{
    ModelFixture f;
    fillSample(*f.model);
    const auto first = nameColumn("ONE");
    const auto second = nameColumn("TWO");
    std::vector<std::string> journal;
    f.model->columnsAboutToChange.connect(
        [&](const Columns& old) { journal.push_back("about:" + std::to_string(old.size())); });
    f.model->columnsChanged.connect(
        [&](const Columns& now) { journal.push_back("changed:" + std::to_string(now.size())); });

    f.model->setColumns({first, second});
    f.model->setColumn(second);
    EXPECT_EQ(journal, (std::vector<std::string>{"about:2", "changed:2", "about:2", "changed:1"}));
    EXPECT_EQ(f.model->columnCount(), 1);

    QSignalSpy changed(f.model.get(), &QAbstractItemModel::dataChanged);
    first->notifyModels();
    EXPECT_EQ(changed.count(), 0);
    second->notifyModels();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), f.model->index(0, 0));
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), f.model->index(2, 0));
}

TEST(TreeQtModel, ColumnRepaintsItsListModelsBeforeItsTreeModels)
{
    // The tree model lies first in memory, so an order by address would repaint it first.
    struct Models
    {
        TreeQtModel tree;
        ListQtModel list{0};
    } models;
    fillSample(models.tree);
    boost::shared_ptr<ListModel> rows(new ListModel);
    rows->appendItem(item("row"));
    models.list.setSource(rows);
    const auto column = nameColumn();
    models.tree.setColumn(column);
    models.list.setColumns({column});

    std::vector<std::string> order;
    QObject::connect(&models.tree, &QAbstractItemModel::dataChanged, [&] { order.push_back("tree"); });
    QObject::connect(&models.list, &QAbstractItemModel::dataChanged, [&] { order.push_back("list"); });
    column->notifyModels();
    EXPECT_EQ(order, (std::vector<std::string>{"list", "tree"}));

    column->detachListModel(&models.list);
    column->detachTreeModel(&models.tree);
    order.clear();
    column->notifyModels();
    EXPECT_TRUE(order.empty());
}

namespace {

struct FilterCase
{
    int mode;
    std::string text;
    std::string expected;
};

} // namespace

TEST(TreeFilterDelegate, DecidesParentsAndChildrenByMode)
{
    // clang-format off
    const FilterCase cases[] = {
        {0, "red",   "redbox"},
        {0, "a",     "alpha beta(gray)"},
        {1, "alpha", "alpha(red green)"},
        {1, "red",   "redbox"},
        {1, "e",     "beta(blue(redwood) gray) redbox"},
        {2, "red",   "alpha(red) beta(blue(redwood)) redbox"},
        {3, "wood",  "beta(blue(redwood))"},
        {3, "gray",  "beta(gray)"},
        {2, "none",  ""},
        {2, "",      "alpha(red green) beta(blue(redwood) gray) redbox"},
    };
    // clang-format on
    for (const FilterCase& c : cases) {
        TreeQtModel model;
        model.setColumn(nameColumn());
        fillSample(model);
        SortFilterProxyQtModel proxy;
        proxy.setSourceModel(&model);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
        boost::shared_ptr<TreeContainsFilter> inner(new TreeContainsFilter);
        inner->text = c.text;
        proxy.setFilter(makeTreeFilter(inner, c.mode));
        proxy.refilter();
        EXPECT_EQ(shape(proxy), c.expected) << "mode " << c.mode << " text " << c.text;
    }
}

TEST(TreeFilterDelegate, WithoutInnerFilterLetsEverythingThroughAndForwardsChanges)
{
    const auto open = makeTreeFilter(boost::shared_ptr<FilterDelegate>(), 2);
    EXPECT_TRUE(open->isInactive());
    TreeQtModel model;
    EXPECT_TRUE(open->acceptsRow(&model, 0, QModelIndex()));

    boost::shared_ptr<TreeContainsFilter> inner(new TreeContainsFilter);
    const auto filter = makeTreeFilter(inner, 1);
    EXPECT_TRUE(filter->isInactive());
    inner->text = "x";
    EXPECT_FALSE(filter->isInactive());
    int forwarded = 0;
    filter->changed.connect([&] { ++forwarded; });
    inner->changed();
    EXPECT_EQ(forwarded, 1);
}

namespace {

// A tree whose name column can be edited, as the explorers' trees are.
class EditableTreeModel : public TreeQtModel
{
public:
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags result = TreeQtModel::flags(index);
        if (index.isValid())
            columns()[static_cast<std::size_t>(index.column())]->flags(index, result);
        return result;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        return index.isValid()
               && columns()[static_cast<std::size_t>(index.column())]->setData(this, index, value, role);
    }
};

// Opens the view's edit entry and state to the tests.
class ProbedTreeView : public TreeView
{
public:
    using QAbstractItemView::state;
    using State = QAbstractItemView::State;
    bool tryEdit(const QModelIndex& index, EditTrigger trigger) { return edit(index, trigger, nullptr); }
    bool editing() const { return state() == QAbstractItemView::EditingState; }
};

struct ViewFixture
{
    ViewFixture() : model(new EditableTreeModel)
    {
        column = nameColumn();
        column->setToolTip("Names");
        column->setWidth(120);
        column->setEditable(true);
        column->setDataSetter([this](const QModelIndex& index, const QVariant& value) {
            commits.push_back(value.toString().toStdString());
            auto* named = static_cast<NamedItem*>(index.data(ItemModelRole).value<ItemModelPtr>().get());
            named->rename(value.toString().toStdString());
            return true;
        });
        second = nameColumn("SECOND");
        second->setWidth(80);
        model->setColumns({column, second});
        fillSample(*model);
        view.resize(400, 300);
        view.setModel(model);
    }

    QPoint cell(const QModelIndex& index) const { return view.visualRect(index).center(); }

    boost::shared_ptr<EditableTreeModel> model;
    boost::shared_ptr<ColumnDelegate> column;
    boost::shared_ptr<ColumnDelegate> second;
    std::vector<std::string> commits;
    ProbedTreeView view;
};

} // namespace

TEST(TreeView, StartsWithTheToolkitLook)
{
    TreeView view;
    EXPECT_NE(dynamic_cast<ExtendedHeaderView*>(view.header()), nullptr);
    EXPECT_NE(dynamic_cast<StyledItemDelegate*>(view.itemDelegate()), nullptr);
    EXPECT_TRUE(view.uniformRowHeights());
    EXPECT_EQ(view.frameStyle(), 0);
    EXPECT_EQ(view.palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::gray));
    EXPECT_EQ(view.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(view.header()->stretchLastSection());
    EXPECT_TRUE(view.isSortingEnabled());
    EXPECT_FALSE(view.header()->isSortIndicatorShown());
    EXPECT_FALSE(view.model());
}

TEST(TreeView, SetsUpColumnsFromTheirDescriptionsInModelOrder)
{
    ViewFixture f;
    QAbstractItemModelTester tester(f.view.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(shape(*f.view.proxy()), "alpha(red green) beta(blue(redwood) gray) redbox");
    EXPECT_EQ(f.view.columnWidth(0), 120);
    auto* header = dynamic_cast<ExtendedHeaderView*>(f.view.header());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->sectionToolTip(0), "Names");

    // Changes at any depth reach the view's proxy at once.
    f.model->rootNode()->child(1)->child(0)->appendChild(item("indigo"));
    f.model->rootNode()->child(0)->removeChild(0);
    EXPECT_EQ(shape(*f.view.proxy()), "alpha(green) beta(blue(redwood indigo) gray) redbox");

    f.model->setColumn(nameColumn("ONLY"));
    EXPECT_EQ(f.view.proxy()->columnCount(), 1);
    EXPECT_EQ(f.view.proxy()->headerData(0, Qt::Horizontal).toString(), "ONLY");
}

TEST(TreeView, EachModelGetsAFreshProxyThatKeepsTheFilter)
{
    ViewFixture f;
    boost::shared_ptr<TreeContainsFilter> inner(new TreeContainsFilter);
    inner->text = "red";
    const auto filter = makeTreeFilter(inner, 2);
    f.view.setFilter(filter);
    inner->changed();
    EXPECT_EQ(shape(*f.view.proxy()), "alpha(red) beta(blue(redwood)) redbox");

    SortFilterProxyQtModel* first = f.view.proxy();
    boost::shared_ptr<TreeQtModel> other(new TreeQtModel);
    other->setColumn(nameColumn());
    other->rootNode()->appendChild(item("reddish"));
    other->rootNode()->appendChild(item("plain"));
    f.view.setModel(other);
    EXPECT_NE(f.view.proxy(), first);
    EXPECT_EQ(f.view.filter(), filter);
    EXPECT_EQ(f.view.model(), other);
    EXPECT_EQ(shape(*f.view.proxy()), "reddish");

    f.view.setFilter(boost::shared_ptr<FilterDelegate>());
    f.view.proxy()->refilter();
    EXPECT_EQ(shape(*f.view.proxy()), "reddish plain");

    f.view.setModel(boost::shared_ptr<TreeQtModel>());
    EXPECT_FALSE(f.view.model());
    EXPECT_EQ(f.view.QTreeView::model(), nullptr);
}

TEST(TreeView, ShowsTheSortIndicatorOnlyAfterAHeaderClickAndResetsToModelOrder)
{
    ViewFixture f;
    f.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view, 60000));
    EXPECT_FALSE(f.view.header()->isSortIndicatorShown());

    const int x = f.view.header()->sectionViewportPosition(0) + 10;
    QTest::mouseClick(f.view.header()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, f.view.header()->height() / 2));
    EXPECT_TRUE(f.view.header()->isSortIndicatorShown());
    f.view.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(shape(*f.view.proxy()), "redbox beta(gray blue(redwood)) alpha(red green)");

    f.view.resetSort();
    EXPECT_FALSE(f.view.header()->isSortIndicatorShown());
    EXPECT_EQ(shape(*f.view.proxy()), "alpha(red green) beta(blue(redwood) gray) redbox");

    // A natural order of the caller's: reversed rows.
    f.view.setLessThan([](const QModelIndex& l, const QModelIndex& r) { return l.row() > r.row(); }, true);
    EXPECT_EQ(shape(*f.view.proxy()), "redbox beta(gray blue(redwood)) alpha(green red)");
}

TEST(TreeView, FitsItsWidthToColumnsByMode)
{
    ViewFixture f;
    const int expected = 120 + 80 + 2 * f.view.frameWidth();
    f.view.fitWidthToColumns(0);
    EXPECT_EQ(f.view.sizeHint().width(), expected);
    f.view.fitWidthToColumns(1);
    EXPECT_EQ(f.view.minimumWidth(), expected);
    f.view.fitWidthToColumns(7);
    EXPECT_EQ(f.view.maximumWidth(), QWIDGETSIZE_MAX);
    f.view.fitWidthToColumns(2);
    EXPECT_EQ(f.view.maximumWidth(), expected);
    EXPECT_EQ(f.view.minimumWidth(), expected);
}

TEST(TreeView, ReportsSelectionChanges)
{
    ViewFixture f;
    int reports = 0;
    QItemSelection last;
    f.view.selectionChangedSignal.connect([&](const QItemSelection& selected, const QItemSelection&) {
        ++reports;
        last = selected;
    });
    const QModelIndex beta = f.view.proxy()->index(1, 0);
    f.view.selectionModel()->select(beta, QItemSelectionModel::Select);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(last.contains(beta));
}

TEST(TreeView, ColumnTriggersDecideWhichEditsStart)
{
    ViewFixture f;
    f.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view, 60000));
    const QModelIndex alpha = f.view.proxy()->index(0, 0);
    f.column->setEditTriggers(QAbstractItemView::DoubleClicked);
    EXPECT_FALSE(f.view.tryEdit(alpha, QAbstractItemView::EditKeyPressed));
    EXPECT_FALSE(f.view.editing());
    // Not editable: the second column has no edit rules of its own.
    EXPECT_FALSE(f.view.tryEdit(alpha.sibling(0, 1), QAbstractItemView::DoubleClicked));

    // A user's double click: a click, then a press that Qt reports as double.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(alpha));
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.cell(alpha));
    EXPECT_TRUE(f.view.editing());
    EXPECT_TRUE(f.view.editTriggers() & QAbstractItemView::DoubleClicked);
}

TEST(TreeView, EditingCommitsOnReturnAndRejectsOnEscape)
{
    struct Case
    {
        Qt::Key key;
        std::vector<std::string> commits;
        std::string name;
    };
    const Case cases[] = {{Qt::Key_Return, {"amber"}, "amber"}, {Qt::Key_Escape, {}, "green"}};
    for (const Case& c : cases) {
        ViewFixture f;
        f.column->setEditTriggers(QAbstractItemView::EditKeyPressed);
        f.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view, 60000));
        f.view.expandAll();
        const QModelIndex green = f.view.proxy()->index(1, 0, f.view.proxy()->index(0, 0));
        ASSERT_TRUE(f.view.tryEdit(green, QAbstractItemView::EditKeyPressed));
        auto* line = qobject_cast<QLineEdit*>(f.view.indexWidget(green));
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, "amber");
        QTest::keyClick(line, c.key);
        // The editor may close from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.commits == c.commits && !f.view.editing(); }, 60000))
            << c.name << ": gave up after a minute";
        EXPECT_EQ(f.commits, c.commits);
        EXPECT_EQ(green.data().toString().toStdString(), c.name);
        EXPECT_FALSE(f.view.editing());
    }
}
