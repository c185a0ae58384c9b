// The drop target window and its pages.
#include "View/DropTargetWindow.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectIconListView.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColorObjectTreeView.h"
#include "View/WidgetFactories.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/RangeValueModel.h"
#include "Widgets/ScaleControls.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QCursor>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool sameKey(const ColorObjectModelPtr& a, const ColorObjectModelPtr& b)
{
    return a && b && !a->isBefore(b) && !b->isBefore(a);
}

// Icon models whose captions are edited in place with the object's name.
class MyColorObjectIconListQtModel : public ColorObjectIconListQtModel
{
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && role == Qt::EditRole) {
            const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
            return item ? QVariant(item->nameString()) : QVariant();
        }
        return ColorObjectIconListQtModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags result = ColorObjectIconListQtModel::flags(index);
        return index.isValid() ? result | Qt::ItemIsEditable : result;
    }
};

QVBoxLayout* pageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Every collecting view copies, pastes and takes drops.
void makeCollecting(QAbstractItemView* view, ColorObjectItemView* store)
{
    store->setCopySource(true);
    store->setPasteTarget(true);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setFrameStyle(QFrame::Box);
}

boost::shared_ptr<ColorObjectListQtModel> listModel(int mode, const boost::shared_ptr<ColorObjectItemListModel>& items)
{
    boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(mode));
    model->setSourceListModel(items);
    return model;
}

ColorObjectListView* newListView(QWidget* page, const boost::shared_ptr<ColorObjectListQtModel>& model,
                                 const boost::shared_ptr<ColorObjectSearchModel>& search)
{
    auto* view = new ColorObjectListView(page);
    view->setListModel(model);
    view->setFilter(search);
    makeCollecting(view, view);
    pageLayout(page)->addWidget(view);
    return view;
}

template <class View>
View* newIconView(QWidget* page, const boost::shared_ptr<RangeValueModel>& zoom,
                  const boost::shared_ptr<ColorObjectItemListModel>& items,
                  const boost::shared_ptr<ColorObjectSearchModel>& search)
{
    boost::shared_ptr<ColorObjectIconListQtModel> model(new MyColorObjectIconListQtModel);
    model->setSourceListModel(items);
    auto* view = new View(page);
    view->setZoomModel(zoom);
    view->setSourceModel(model);
    view->setFilter(search);
    makeCollecting(view, view);
    view->setEditTriggers(QAbstractItemView::SelectedClicked);
    QVBoxLayout* layout = pageLayout(page);
    layout->addWidget(new ScaleSlider(page, zoom), 0, Qt::AlignRight);
    layout->addWidget(view);
    return view;
}

} // namespace

// The gathered objects: each object once, by key; new ones go to the end.
class DropTargetWindow::MyColorObjectGroup : public ColorObjectGroupModel
{
public:
    MyColorObjectGroup() : ColorObjectGroupModel(std::string()) {}

    bool acceptsObjects(const ColorObjectModelList& objects) override
    {
        return std::any_of(objects.begin(), objects.end(), [this](const ColorObjectModelPtr& o) { return !holds(o); });
    }
    bool canPaste() const override { return true; }
    void filterObjectsToStore(ColorObjectModelList& objects) override
    {
        ColorObjectModelList kept;
        for (const ColorObjectModelPtr& o : objects) {
            // Twins within one drop count once as well.
            const bool twin = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return sameKey(k, o); });
            if (o && !holds(o) && !twin)
                kept.push_back(o);
        }
        objects = kept;
    }

private:
    bool holds(const ColorObjectModelPtr& object)
    {
        const int count = numChildren();
        for (int i = 0; i < count; ++i)
            if (sameKey(child(i), object))
                return true;
        return false;
    }
};

ListViewPage::ListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                           const boost::shared_ptr<ColorObjectSearchModel>& search)
    : QWidget(parent)
{
    const auto model = listModel(0, items);
    model->setColumns({createColorObjectNameColumnDelegate(), createKeywordsColumnDelegate()});
    m_view = newListView(this, model, search);
}

GroupedListViewPage::GroupedListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                                         const boost::shared_ptr<ColorObjectSearchModel>& search)
    : QWidget(parent)
{
    const auto model = listModel(1, items);
    model->setItemGrouper(boost::shared_ptr<ItemGrouper>(new ColorObjectItemGrouperByKind));
    boost::shared_ptr<ColumnDelegate> group(new GroupColumnDelegate);
    group->setTitle(QStringLiteral("Kind"));
    model->setColumns({group, createColorObjectNameColumnDelegate(), createKeywordsColumnDelegate()});
    m_view = newListView(this, model, search);
}

IconListViewPage::IconListViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectItemListModel>& items,
                                   const boost::shared_ptr<ColorObjectSearchModel>& search)
    : QWidget(parent), m_zoom(new RangeValueModel(0.25, 4.0, 1.0))
{
    m_view = newIconView<ColorObjectIconListView>(this, m_zoom, items, search);
}

IconListWidgetViewPage::IconListWidgetViewPage(QWidget* parent,
                                               const boost::shared_ptr<ColorObjectItemListModel>& items,
                                               const boost::shared_ptr<ColorObjectSearchModel>& search)
    : QWidget(parent), m_zoom(new RangeValueModel(1.0, 4.0, 1.0))
{
    m_view = newIconView<ColorObjectIconListWidgetView>(this, m_zoom, items, search);
}

TreeViewPage::TreeViewPage(QWidget* parent, const boost::shared_ptr<ColorObjectSearchModel>& search) : QWidget(parent)
{
    boost::shared_ptr<ColorObjectTreeQtModel> model(new ColorObjectTreeQtModel);
    m_view = new ColorObjectTreeView(this);
    m_view->setFrameStyle(QFrame::Box);
    model->setColumns({createColorObjectNameColumnDelegate(), createKindColumnDelegate()});
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel(); database && database->profiles()) {
        const auto& profiles = database->profiles();
        const int count = profiles->numChildren();
        for (int i = 0; i < count; ++i) {
            const ColorObjectModelPtr profile = profiles->child(i);
            const boost::shared_ptr<TreeNode> node = model->rootNode()->appendChild(makeColorObjectItem(profile));
            if (const auto asProfile = boost::dynamic_pointer_cast<ProfileModel>(profile))
                for (const InkModelPtr& ink : asProfile->inks())
                    node->appendChild(makeColorObjectItem(boost::static_pointer_cast<ColorObjectModel>(ink)));
        }
    }
    m_view->setModel(model);
    m_view->setFilter(makeTreeFilter(search, 3));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->expandAll();
    pageLayout(this)->addWidget(m_view);

    m_arrange = new QAction(QStringLiteral("Arrange by index"), this);
    m_menu = new PopupMenu(this);
    m_menu->addAction(m_arrange);
    sigfwd::connect(m_view, &QWidget::customContextMenuRequested, this, [this] { m_menu->popup(QCursor::pos()); });
    // Hides the sort indicator and returns to the insertion order.
    sigfwd::connect(m_arrange, &QAction::triggered, this, [this] { m_view->resetSort(); });
}

DropTargetWindow::DropTargetWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_items(new ColorObjectItemListModel), m_collection(new MyColorObjectGroup),
      m_searchModel(new ColorObjectSearchModel)
{
    setWindowTitle(QStringLiteral("Drop Target"));
    m_items->setParentModel(m_collection, nullptr);

    m_searchWidget = newSearchWidget(QStringLiteral("SEARCH"), this);
    m_tabs = new QTabWidget(this);
    m_listPage = new ListViewPage(m_tabs, m_items, m_searchModel);
    m_groupedPage = new GroupedListViewPage(m_tabs, m_items, m_searchModel);
    m_iconPage = new IconListViewPage(m_tabs, m_items, m_searchModel);
    m_iconWidgetPage = new IconListWidgetViewPage(m_tabs, m_items, m_searchModel);
    m_treePage = new TreeViewPage(m_tabs, m_searchModel);
    m_tabs->addTab(m_listPage, QStringLiteral("ListView"));
    m_tabs->addTab(m_groupedPage, QStringLiteral("GroupedListView"));
    m_tabs->addTab(m_iconPage, QStringLiteral("IconListView"));
    m_tabs->addTab(m_iconWidgetPage, QStringLiteral("IconListWidgetView"));
    m_tabs->addTab(m_treePage, QStringLiteral("TreeView"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_searchWidget, 0, Qt::AlignHCenter);
    layout->addWidget(m_tabs);
    m_searchWidget->setSearchModel(m_searchModel);
    m_tabs->setFocus(Qt::OtherFocusReason);
    show();
}

DropTargetWindow::~DropTargetWindow() = default;

QSize DropTargetWindow::sizeHint() const { return QSize(575, 700); }

boost::shared_ptr<ColorObjectGroupModel> DropTargetWindow::collection() const { return m_collection; }
