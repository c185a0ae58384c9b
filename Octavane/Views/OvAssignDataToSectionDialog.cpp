// Assigning imported measurement parts to sections.
#include "Octavane/Views/OvAssignDataToSectionDialog.h"

#include "AppServices/SignalForwarding.h"
#include "Octavane/Views/OctavaneChartInks.h"
#include "View/ColorObjectIcons.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/PopupMenu.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

boost::shared_ptr<OvAssignDataItemModel> itemOf(const QModelIndex& index)
{
    if (!index.isValid() || !index.model())
        return {};
    return boost::dynamic_pointer_cast<OvAssignDataItemModel>(itemModelFromIndex(index));
}

class AssignDataNameColumnDelegate : public ColumnDelegate
{
public:
    AssignDataNameColumnDelegate()
    {
        setTitle(translateToQString("NAME"));
        setWidth(250);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = itemOf(index);
        if (item && role == Qt::DisplayRole)
            return QString::fromStdString(item->part.name);
        return ColumnDelegate::defaultData(index, role);
    }
};

class AssignDataInksColumnDelegate : public ColumnDelegate
{
public:
    AssignDataInksColumnDelegate()
    {
        setTitle(translateToQString("INKS IN FILE"));
        setWidth(250);
        setHeaderPixmap(transparentPixmap(16, 16), 7, false);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = itemOf(index);
        if (!item)
            return ColumnDelegate::defaultData(index, role);
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(
                octavaneInkListText(std::vector<int>(item->part.inks.begin(), item->part.inks.end()), true));
        case Qt::DecorationRole:
            return item->part.inksMatch ? transparentPixmap(14, 16) : QPixmap(QStringLiteral(":/WarningIcon.png"));
        case Qt::ToolTipRole:
            return item->part.inksMatch
                       ? QString()
                       : translateToQString("THESE INKS DON'T MATCH ANY OF THE SECTIONS IN THE PROFILE");
        default: return ColumnDelegate::defaultData(index, role);
        }
    }
};

class AssignDataSectionColumnDelegate : public ColumnDelegate
{
public:
    explicit AssignDataSectionColumnDelegate(ListView* view) : m_view(view)
    {
        setTitle(translateToQString("IMPORT TO SECTION"));
        setWidth(200);
        setHeaderPixmap(transparentPixmap(16, 16), 7, false);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = itemOf(index);
        if (!item)
            return ColumnDelegate::defaultData(index, role);
        switch (role) {
        case Qt::DisplayRole:
            return item->part.section ? QString::fromStdString(sectionKindName(item->part.section))
                                      : translateToQString("<DO NOT IMPORT>");
        case Qt::DecorationRole: {
            const QModelIndex viewIndex =
                m_view->proxy() && index.model() != m_view->proxy() ? m_view->proxy()->mapFromSource(index) : index;
            const bool selected =
                m_view->selectionModel() && m_view->selectionModel()->isRowSelected(viewIndex.row(), QModelIndex());
            const bool hovered = m_view->hoverIndex() == viewIndex;
            return miniDropDownPixmap(selected, hovered);
        }
        default: return ColumnDelegate::defaultData(index, role);
        }
    }

private:
    ListView* m_view;
};

} // namespace

OvAssignDataItemModel::~OvAssignDataItemModel() = default;

OvAssignDataToSectionDialog::OvAssignDataToSectionDialog(QWidget* parent, const OvWizardDataPtr& data,
                                                         const OvnSectionPtr& currentSection,
                                                         const std::vector<OvAssignDataPart>& parts,
                                                         bool multiSectionFile)
    : QDialog(parent), m_data(data), m_model(boost::make_shared<ListQtModel>())
{
    setWindowTitle(translateToQString("CHOOSE SECTION"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    std::vector<ItemModelPtr> items;
    for (const OvAssignDataPart& part : parts)
        items.push_back(boost::make_shared<OvAssignDataItemModel>(part));
    m_model->append(items);

    auto* first = new QLabel(
        multiSectionFile
            ? translateToQString("YOU SELECTED A DATA FILE THAT CONTAINED DATA FOR MULTIPLE SECTIONS.")
            : translateToQString("SOME OF THE DATA FILES YOU SELECTED CONTAIN DATA THAT DOESN'T MATCH THE CURRENTLY "
                                 "SELECTED SECTION (%1).")
                  .arg(QString::fromStdString(sectionKindName(currentSection))),
        this);
    first->setWordWrap(true);
    auto* second = new QLabel(translateToQString("PLEASE CHECK THAT THE DATA IS ADDED TO THE CORRECT SECTIONS:"), this);
    second->setWordWrap(true);

    m_view = new ListView(this);
    m_view->setFrameStyle(QFrame::Box);
    m_view->setObjectName(QStringLiteral("OCTAVANE ASSIGN DATA TO SECTION LIST VIEW"));
    m_model->setColumns({boost::make_shared<AssignDataNameColumnDelegate>(),
                         boost::make_shared<AssignDataInksColumnDelegate>(),
                         boost::make_shared<AssignDataSectionColumnDelegate>(m_view)});
    m_view->setModel(m_model);
    m_view->setMouseTracking(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
    buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CANCEL"));
    sigfwd::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    sigfwd::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_menu = new PopupMenu(this);

    auto* box = new QVBoxLayout(this);
    box->addWidget(first);
    box->addWidget(new StrutWidget(this, Qt::Vertical, 20));
    box->addWidget(second);
    box->addWidget(m_view);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons);
    box->addLayout(row);

    m_view->fitHeightToRows(std::max<int>(int(parts.size()), 4), 0);
    m_view->fitWidthToColumns(0);
    // Qt opens a window at most two thirds of the screen wide, which on a
    // small screen cuts the list's columns: the dialog opens at the size its
    // list needs, within the screen.
    if (const QScreen* screen = this->screen())
        resize(sizeHint().boundedTo(screen->availableGeometry().size()));
    m_view->released.connect([this](const QModelIndex& index, QMouseEvent* event) { onCellClicked(index, event); });
}

OvAssignDataToSectionDialog::~OvAssignDataToSectionDialog() { m_view->released.disconnect_all_slots(); }

void OvAssignDataToSectionDialog::onCellClicked(const QModelIndex& index, QMouseEvent* event)
{
    if (event && event->button() == Qt::RightButton)
        return;
    const auto item = itemOf(index);
    if (!item || index.column() != 2)
        return;
    const QPoint position = m_view->viewport()->mapToGlobal(m_view->visualRect(index).bottomLeft());
    m_menu->clear();
    for (const OvnSectionPtr& section : m_data->sections()) {
        QAction* action = m_menu->addAction(QString::fromStdString(sectionKindName(section)));
        action->setObjectName(QString::fromStdString(sectionKindName(section)));
        if (item->part.section && *item->part.section == *section) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        const QPersistentModelIndex target(index);
        sigfwd::connect(action, &QAction::triggered, this, [this, target, section] { assignSection(target, section); });
    }
    QAction* none = m_menu->addAction(translateToQString("<DO NOT IMPORT>"));
    none->setObjectName(QStringLiteral("<DO NOT IMPORT>"));
    if (!item->part.section) {
        none->setCheckable(true);
        none->setChecked(true);
    }
    const QPersistentModelIndex target(index);
    sigfwd::connect(none, &QAction::triggered, this, [this, target] { assignSection(target, OvnSectionPtr()); });
    m_menu->exec(position);
}

void OvAssignDataToSectionDialog::assignSection(const QModelIndex& index, const OvnSectionPtr& section)
{
    if (const auto item = itemOf(index))
        item->part.section = section;
    m_view->viewport()->update();
}

std::map<std::string, OvnSectionPtr> OvAssignDataToSectionDialog::assignments() const
{
    std::map<std::string, OvnSectionPtr> result;
    for (int row = 0; row < m_model->size(); ++row)
        if (const auto item = boost::dynamic_pointer_cast<OvAssignDataItemModel>(m_model->itemAt(row)))
            result.emplace(item->part.name, item->part.section);
    return result;
}
