#include "Transport/StrategyImportPane.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/StrategyPackages.h"
#include "Models/CurveModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/PlaceholderModels.h"
#include "Models/ProfilesModel.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ListQtModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

const StrategyImportColorObjectItem* importItemOf(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    return dynamic_cast<const StrategyImportColorObjectItem*>(itemModelFromIndex(index).get());
}

ColorObjectModelPtr placeholder(const std::string& name, const char* kind, const char* icon)
{
    return boost::make_shared<DummyColorObjectModel>(name, localizeKey(kind), icon, std::string());
}

// The row of one referenced object: looked up in the database unless it is
// still to come with the package or cannot be resolved.
template <class Find>
boost::shared_ptr<ItemModel> rowFor(bool preview, int state, int group, Find find, const std::string& missingLog,
                                    const ColorObjectModelPtr& stand)
{
    ColorObjectModelPtr object;
    if (!((preview && state == 0) || state == 2)) {
        object = find();
        if (!object) {
            logErrorStream() << missingLog << std::endl;
            state = 2;
        }
    }
    return boost::make_shared<StrategyImportColorObjectItem>(object ? object : stand, group, state);
}

} // namespace

StrategyImportColorObjectItem::StrategyImportColorObjectItem(const ColorObjectModelPtr& object, int group, int state)
    : ColorObjectItem(object), group(group), state(state)
{}

StrategyImportStateColumnDelegate::StrategyImportStateColumnDelegate(bool preview) : m_preview(preview)
{
    setTitle(translateToQString("STATE"));
    setWidth(200);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant StrategyImportStateColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const StrategyImportColorObjectItem* item = importItemOf(index);
    if (!item || (role != Qt::DisplayRole && role != Qt::DecorationRole))
        return ColumnDelegate::defaultData(index, role);
    // clang-format off
    static const struct { int state; int preview; const char* text; const char* icon; } kStates[] = {
        {0, 1,  "READY FOR IMPORT",           ":/status-ready2import-16h.png"},
        {0, 0,  "IMPORTED",                   ":/status-ok-16h.png"},
        {1, -1, "ALREADY EXISTS IN DATABASE", ":/WarningIcon.png"},
        {2, -1, "ERROR",                      ":/ErrorIcon.png"},
    };
    // clang-format on
    for (const auto& row : kStates) {
        if (row.state != item->state || (row.preview >= 0 && row.preview != int(m_preview)))
            continue;
        if (role == Qt::DisplayRole)
            return translateToQString(row.text);
        return QPixmap(QString::fromLatin1(row.icon));
    }
    return ColumnDelegate::defaultData(index, role);
}

int StrategyImportStateColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const StrategyImportColorObjectItem* a = importItemOf(left);
    const StrategyImportColorObjectItem* b = importItemOf(right);
    return a && b && a->state < b->state ? 1 : 0;
}

int StrategyImportGroupColumnDelegate::compareGroups(const QModelIndex& left, const QModelIndex& right) const
{
    const StrategyImportColorObjectItem* a = importItemOf(left);
    const StrategyImportColorObjectItem* b = importItemOf(right);
    if (!a || !b)
        return GroupColumnDelegate::compareGroups(left, right);
    if (a->group == 2 && b->group == 2)
        return GroupColumnDelegate::compareGroups(left, right);
    return a->group - b->group;
}

GroupId StrategyImportItemGrouper::groupIdOf(const ItemModel* item)
{
    const auto* row = dynamic_cast<const StrategyImportColorObjectItem*>(item);
    if (!row)
        return GroupId(std::string(), QString());
    switch (row->group) {
    case 0: return GroupId(localizeKey("PROFILE"), QString());
    case 1: return GroupId(localizeKey("DOT GAIN CURVE"), QString());
    case 2: {
        const InkBookModelPtr book = findInkBook(row->inkBookName);
        const std::string name = book ? book->bookName() : row->inkBookName;
        return GroupId("ink book: " + name, translateToQString("INK BOOK") + ": " + QString::fromStdString(name));
    }
    default: return GroupId(std::string(), QString());
    }
}

bool StrategyImportFilterDelegate::acceptsRow(QAbstractItemModel* sourceModel, int sourceRow,
                                              const QModelIndex& sourceParent) const
{
    const QModelIndex first = sourceModel->index(sourceRow, 0, sourceParent);
    if (!first.isValid())
        return false;
    if (index == 0)
        return true;
    const StrategyImportColorObjectItem* item = importItemOf(first);
    if (!item)
        return false;
    if (index == 1)
        return item->state == 0;
    if (index == 2)
        return item->state != 0;
    return false;
}

std::vector<boost::shared_ptr<ItemModel>>
makeStrategyImportItems(const ColorObjectModelPtr&, const std::shared_ptr<TCMS::ColTransfImportInfo>& info,
                        bool preview)
{
    std::vector<boost::shared_ptr<ItemModel>> rows;
    if (!info)
        return rows;
    for (const auto& e : info->curves)
        rows.push_back(rowFor(
            preview, e.state, 1, [&e] { return ColorObjectModelPtr(findCurve(e.name)); },
            "Could not find curve model: " + e.name, placeholder(e.name, "DOT GAIN CURVE", ":/SmallCurveIcon.png")));
    for (const auto& e : info->profiles)
        rows.push_back(rowFor(
            preview, e.state, 0, [&e] { return ColorObjectModelPtr(findProfile(e.name)); },
            "Could not find profile model: " + e.name,
            placeholder(e.name, "PROFILE", ":/SmallProfileIcon-Vantrel.png")));
    for (const auto& e : info->inks) {
        auto row = rowFor(
            preview, e.state, 2, [&e] { return ColorObjectModelPtr(findInk(e.inkBookName, e.inkName)); },
            "Could not find ink: " + e.inkBookName + " " + e.inkName,
            placeholder(e.inkName, "INK BOOK", ":/SmallMissingIcon.png"));
        static_cast<StrategyImportColorObjectItem*>(row.get())->inkBookName = e.inkBookName;
        rows.push_back(row);
    }
    return rows;
}

StrategyImportPane::StrategyImportPane(QWidget* parent, const ColorObjectModelPtr& strategy,
                                       const std::shared_ptr<TCMS::ColTransfImportInfo>& info, bool preview,
                                       bool failed, const QString& message)
    : QWidget(parent), m_message(message)
{
    setObjectName(QStringLiteral("STRATEGY SUMMARY PANE"));
    if (failed || !info) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(translateToQString("ERROR WHILE IMPORTING STRATEGY: %1").arg(message), this), 0,
                          Qt::AlignCenter);
        return;
    }
    auto source = boost::make_shared<ColorObjectItemListModel>();
    source->insert(0, makeStrategyImportItems(strategy, info, preview));
    m_listModel = boost::make_shared<ColorObjectListQtModel>(1);
    m_listModel->setItemGrouper(boost::make_shared<StrategyImportItemGrouper>());
    m_listModel->setSourceListModel(source);
    auto group = boost::make_shared<StrategyImportGroupColumnDelegate>();
    group->setTitle(translateToQString("GROUP"));
    m_listModel->setColumns(
        {group, createColorObjectNameColumnDelegate(), boost::make_shared<StrategyImportStateColumnDelegate>(preview)});

    auto* view = new ColorObjectListView(this);
    view->setFrameStyle(QFrame::Box);
    view->setListModel(m_listModel);
    m_filter = boost::make_shared<StrategyImportFilterDelegate>();
    view->setFilter(m_filter);
    view->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);

    m_states = new QComboBox(this);
    m_states->setObjectName(QStringLiteral("STRATEGY IMPORT STATE FILTER"));
    m_states->addItem(translateToQString("ALL"));
    if (preview) {
        m_states->addItem(translateToQString("READY FOR IMPORT"));
        m_states->addItem(translateToQString("ALREADY IN DATABASE"));
    } else {
        m_states->addItem(translateToQString("IMPORTED"));
        m_states->addItem(translateToQString("NOT IMPORTED"));
    }

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(translateToQString(preview ? "THE STRATEGY FILE CONTAINS THE FOLLOWING ITEMS:"
                                                         : "THE IMPORTED STRATEGY CONTAINS THE FOLLOWING ITEMS:"),
                              this));
    top->addStretch();
    top->addWidget(new QLabel(translateToQString("SHOW:"), this));
    top->addWidget(m_states);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view);
    sigfwd::connect(m_states, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { onStateFilterChanged(index); });
}

StrategyImportPane::~StrategyImportPane() = default;

void StrategyImportPane::onStateFilterChanged(int index)
{
    if (!m_filter)
        return;
    m_filter->index = index;
    m_filter->changed();
}
