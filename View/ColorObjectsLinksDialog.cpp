// The links dialog and view. The worker thread only asks the library for
// referencing objects and records which rows the tree gets; the items and the
// model that a view will show are made on the GUI thread.
#include "View/ColorObjectsLinksDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectTreeView.h"
#include "View/InkColumnDelegates.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "AppServices/TextLookup.h"
#include "Models/ColorObjectModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"
#include "Widgets/TreeQtModel.h"
#include "Widgets/TreeView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

// Only profiles reference inks and only strategies, links and presses
// reference profiles, so real trees are two levels deep; the bound keeps a
// library that reports a cycle from recursing without end.
constexpr int kMaxDepth = 16;

class SpacerColumnDelegate : public ColumnDelegate
{};

boost::shared_ptr<ColumnDelegate> spacerColumn()
{
    auto column = boost::make_shared<SpacerColumnDelegate>();
    column->setWidth(14);
    column->setResizeMode(2);
    return column;
}

boost::shared_ptr<TreeQtModel> createTreeModel()
{
    boost::shared_ptr<TreeQtModel> model = boost::make_shared<ColorObjectTreeQtModel>();
    auto name = createColorObjectNameColumnDelegate();
    name->setWidth(300);
    name->setTitle(translateToQString("REFERENCING ITEM NAME"));
    auto kind = createKindColumnDelegate();
    kind->setWidth(200);
    model->setColumns({name, kind, spacerColumn()});
    return model;
}

QPixmap objectPixmap(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (object->isInk()) {
        QPixmap pixmap(13, 13);
        pixmap.fill(Qt::white);
        if (auto ink = boost::dynamic_pointer_cast<InkModel>(object)) {
            const auto rgb = ink->rgb();
            QPainter painter(&pixmap);
            painter.setPen(Qt::NoPen);
            painter.fillRect(QRect(QPoint(1, 1), QPoint(11, 11)),
                             QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255));
        }
        return pixmap;
    }
    return QPixmap(QString::fromStdString(object->iconPath()));
}

bool lessThanBy(const QModelIndex& a, const QModelIndex& b, std::string (ColorObjectModel::*text)() const)
{
    const ColorObjectItemPtr left = colorObjectItemFromIndex(a);
    const ColorObjectItemPtr right = colorObjectItemFromIndex(b);
    if (!left || !right || !left->colorObject() || !right->colorObject())
        return false;
    const QString l = QString::fromStdString((left->colorObject().get()->*text)());
    const QString r = QString::fromStdString((right->colorObject().get()->*text)());
    return l.compare(r, Qt::CaseInsensitive) < 0;
}

} // namespace

// A row of the tree to be: the node it shows and the rows below it.
struct ColorObjectsLinksView::Row
{
    ColorObjectNode* node;
    std::vector<Row> children;
};

ColorObjectNode::ColorObjectNode(const boost::shared_ptr<ColorObjectModel>& object, const ColorObjectNode* parent)
    : object(object), parent(parent)
{}

ColorObjectsLinksView::ColorObjectsLinksView(QWidget* parent,
                                             const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
    : QWidget(parent)
{
    QWidget* upper = nullptr;
    if (objects.size() == 1) {
        const auto& object = objects.front();
        m_objects = objects;
        m_headerWidget = new QWidget(this);
        auto* header = new QHBoxLayout(m_headerWidget);
        header->setSpacing(4);
        header->addWidget(new QLabel(kindText(false, object), m_headerWidget));
        auto* icon = new QLabel(m_headerWidget);
        icon->setMaximumWidth(17);
        icon->setPixmap(objectPixmap(object));
        header->addWidget(icon);
        header->addWidget(new QLabel(QString::fromStdString(object->name()), m_headerWidget));
        header->addWidget(new QLabel(
            translateToQString("CANNOT BE DELETED BECAUSE IT IS REFERENCED IN THE LIBRARY IN:"), m_headerWidget));
        header->addStretch();
        upper = m_headerWidget;
    } else {
        const QString allName =
            QStringLiteral("<") + kindText(true, objects.empty() ? nullptr : objects.front()) + QStringLiteral(">");
        m_allEntry = boost::make_shared<DummyColorObjectModel>(allName.toStdString(), "", "", "");
        m_objects.push_back(m_allEntry);
        m_objects.insert(m_objects.end(), objects.begin(), objects.end());
        m_listView = new ColorObjectListView(this);
        m_listView->setFrameShape(QFrame::Box);
        m_listView->horizontalHeader()->setSectionsClickable(false);
        m_listModel = boost::make_shared<ColorObjectListQtModel>();
        m_listView->setListModel(m_listModel);
        setupListColumns();
        std::vector<ItemModelPtr> items;
        for (const auto& object : m_objects)
            items.push_back(boost::make_shared<ColorObjectItem>(object));
        m_listModel->insert(0, items);
        QAbstractItemModel* shown = m_listView->selectionModel()->model();
        m_listView->selectionModel()->select(shown->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        upper = m_listView;
    }

    m_treeView = new ColorObjectTreeView(this);
    m_treeView->setFrameShape(QFrame::Box);
    m_treeView->setSelectionMode(QAbstractItemView::NoSelection);
    m_treeView->header()->setSectionsClickable(false);
    m_treeModel = createTreeModel();
    m_treeView->setModel(m_treeModel);
    m_treeView->fitWidthToColumns(0);

    for (const auto& object : m_objects)
        m_nodes[object] = boost::make_shared<ColorObjectNode>(object, nullptr);

    ProgressQObject progress(static_cast<QObject*>(nullptr));
    generateLinksTree(&progress);
    if (progress.isCancelled())
        m_cancelled = true;

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->addWidget(upper);
    m_splitter->addWidget(m_treeView);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    if (m_listView) {
        if (m_objects.size() >= 10) {
            m_listView->setMaximumHeight(250);
            m_listView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            m_listView->fitHeightToRows(int(m_objects.size()), 2);
        }
        m_selectionConnection = m_listView->selectionChangedSignal.connect(
            [this](const QItemSelection&, const QItemSelection&) { generateLinksTree(nullptr); });
    }
}

ColorObjectsLinksView::~ColorObjectsLinksView() = default;

QString ColorObjectsLinksView::kindText(bool all, const boost::shared_ptr<ColorObjectModel>& given) const
{
    boost::shared_ptr<ColorObjectModel> object = given;
    if (!object && !m_objects.empty())
        object = m_objects.size() >= 2 ? m_objects[1] : m_objects[0];
    if (object && object->isInk())
        return translateToQString(all ? "ALL REFERENCED INKS" : "INK");
    if (object && object->isProfile())
        return translateToQString(all ? "ALL REFERENCED PROFILES" : "PROFILE");
    return translateToQString(all ? "ALL REFERENCED OBJECTS" : "OBJECT");
}

bool ColorObjectsLinksView::firstObjectIsInk() const
{
    if (m_objects.empty())
        return false;
    const auto& first = m_objects.size() >= 2 ? m_objects[1] : m_objects[0];
    return first && first->isInk();
}

void ColorObjectsLinksView::setShowInkBooks(bool show)
{
    m_showInkBooks = show;
    setupListColumns();
}

void ColorObjectsLinksView::setupListColumns()
{
    if (!m_listModel)
        return;
    const QBrush background(sourceListBackgroundColor());
    auto name = createColorObjectNameColumnDelegate();
    name->setWidth(300);
    name->setTitle(kindText(false, nullptr) + QLatin1Char(' ') + translateToQString("NAME"));
    ListQtModel::Columns columns{name};
    if (firstObjectIsInk() && m_showInkBooks)
        columns.push_back(makeInkBookNameColumnDelegate());
    columns.push_back(spacerColumn());
    for (const auto& column : columns)
        column->setBackgroundBrush(background);
    m_listModel->setColumns(columns);
    m_listView->fitWidthToColumns(0);
}

std::vector<boost::shared_ptr<ColorObjectModel>> ColorObjectsLinksView::selectedObjects() const
{
    std::vector<boost::shared_ptr<ColorObjectModel>> selected;
    if (!m_listView)
        return selected;
    for (const QModelIndex& index : m_listView->selectionModel()->selectedRows())
        if (const ColorObjectItemPtr item = colorObjectItemFromIndex(index))
            selected.push_back(item->colorObject());
    if (selected.empty() && !m_objects.empty())
        selected.push_back(m_objects.front());
    return selected;
}

void ColorObjectsLinksView::generateLinksTree(Progress* progress)
{
    if (m_cancelled)
        return;
    // The selection is read here: the worker must not touch the views.
    std::vector<boost::shared_ptr<ColorObjectModel>> roots;
    bool fromSelection = false;
    if (m_objects.size() == 1) {
        roots = m_objects;
    } else {
        roots = selectedObjects();
        fromSelection = true;
        for (const auto& root : roots)
            if (root == m_allEntry) {
                roots = m_objects;
                fromSelection = false;
                break;
            }
    }
    std::vector<Row> rows;
    const QString title = translateToQString("GENERATING TREE OF LINKS...");
    if (progress) {
        ProgressQObject child(progress, 0.0, 100.0, true);
        child.setTitle(localizeKey("GENERATING TREE OF LINKS..."));
        runWithProgressDialog(this, &child,
                              std::function<void()>([&] { fillLinksTree(roots, fromSelection, rows, &child); }), true,
                              false, nullptr, 1000);
    } else {
        // Nothing to watch: the walk runs to its end; the progress only
        // carries the dialog's text.
        ProgressQObject label(static_cast<QObject*>(nullptr));
        label.setTitle(title.toStdString());
        runWithProgressDialog(this, &label,
                              std::function<void()>([&] { fillLinksTree(roots, fromSelection, rows, nullptr); }), false,
                              true, nullptr, 1000);
    }

    auto model = createTreeModel();
    std::function<void(TreeNode&, const std::vector<Row>&)> build = [&](TreeNode& parent,
                                                                        const std::vector<Row>& children) {
        for (const Row& row : children) {
            auto node = parent.appendChild(boost::make_shared<ColorObjectItem>(row.node->object));
            if (node)
                build(*node, row.children);
        }
    };
    build(*model->rootNode(), rows);
    m_treeModel = model;
    m_treeView->setModel(m_treeModel);
    m_treeView->expandAll();
}

void ColorObjectsLinksView::fillLinksTree(const std::vector<boost::shared_ptr<ColorObjectModel>>& roots,
                                          bool fromSelection, std::vector<Row>& rows, Progress* progress)
{
    rows.clear();
    if (roots.size() == 1 && fromSelection) {
        addLinkNode(rows, m_nodes.at(roots.front()).get(), 0, nullptr, progress);
        return;
    }
    std::set<boost::shared_ptr<ColorObjectModel>> visited;
    for (const auto& root : roots) {
        if (progress && progress->isCancelled())
            return;
        const auto found = m_nodes.find(root);
        if (found != m_nodes.end())
            addLinkNode(rows, found->second.get(), 0, &visited, progress);
    }
}

void ColorObjectsLinksView::addLinkNode(std::vector<Row>& rows, ColorObjectNode* node, int depth,
                                        std::set<boost::shared_ptr<ColorObjectModel>>* visited, Progress* progress)
{
    if ((progress && progress->isCancelled()) || depth > kMaxDepth)
        return;
    if (visited && depth == 1 && !visited->insert(node->object).second)
        return;
    std::vector<Row>* target = &rows;
    if (node->parent) {
        rows.push_back(Row{node, {}});
        target = &rows.back().children;
    }
    if (!node->expanded) {
        // Filled only when the whole answer arrived, so that a cancelled
        // walk leaves the node to be asked again, not half cached.
        std::vector<boost::shared_ptr<ColorObjectNode>> children;
        for (const auto& object : node->object->referencingObjects()) {
            if (progress && progress->isCancelled())
                return;
            children.push_back(boost::make_shared<ColorObjectNode>(object, node));
        }
        node->children = std::move(children);
        node->expanded = true;
    }
    for (const auto& child : node->children)
        addLinkNode(*target, child.get(), depth + 1, visited, progress);
}

void ColorObjectsLinksView::setListPaneHeight(int pixels)
{
    m_listPaneHeight = pixels;
    if (isVisible())
        applySplitterSizes();
}

void ColorObjectsLinksView::applySplitterSizes()
{
    if (m_objects.size() < 2 || m_listPaneHeight < 0 || !m_splitter)
        return;
    const QList<int> sizes = m_splitter->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    const int upper = std::min(m_listPaneHeight, total);
    m_splitter->setSizes({upper, total - upper});
}

void ColorObjectsLinksView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applySplitterSizes();
    if (m_objects.size() > 1 && m_listView) {
        QAbstractItemModel* shown = m_listView->selectionModel()->model();
        m_listView->selectionModel()->select(shown->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

ColorObjectsLinksDialog::ColorObjectsLinksDialog(QWidget* parent,
                                                 const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("CHROMAPLAN"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("COLOR OBJECTS LINKS DIALOG"));
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->hide();
    m_view = new ColorObjectsLinksView(this, objects);
    m_view->treeView()->setObjectName(QStringLiteral("LINKS DIALOG ITEM TREE VIEW"));
    m_view->setListPaneHeight(110);
    m_buttons = new QDialogButtonBox(this);
    m_buttons->addButton(newPushButton(TranslatedText(std::string("OK")), this), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_message);
    layout->addSpacing(6);
    layout->addWidget(m_view);
    layout->addSpacing(6);
    layout->addWidget(m_buttons);
    sigfwd::connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    sigfwd::connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ColorObjectsLinksDialog::~ColorObjectsLinksDialog() = default;

void ColorObjectsLinksDialog::setMessageText(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

bool ColorObjectsLinksDialog::execIfLinked(bool showInkBooks)
{
    if (m_view->isCancelled())
        return false;
    m_view->setShowInkBooks(showInkBooks);
    setWindowModality(Qt::WindowModal);
    exec();
    return true;
}

bool lessThanByName(const QModelIndex& a, const QModelIndex& b) { return lessThanBy(a, b, &ColorObjectModel::name); }

bool lessThanByTypeName(const QModelIndex& a, const QModelIndex& b)
{
    return lessThanBy(a, b, &ColorObjectModel::typeName);
}
