// The table of inks that the ink confirmation dialogs, the strategy editor,
// the profile screens and the print-ink-book dialog show.
#include "WizardParts/InksListWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectGroupModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/InkColumnDelegates.h"

#include <QFrame>
#include <QItemSelectionModel>

#include <boost/make_shared.hpp>

InksListWidget::InksListWidget(QWidget* parent, bool withBookColumn)
    : ColorObjectListView(parent), m_group(boost::make_shared<ColorObjectGroupModel>(std::string())),
      m_model(boost::make_shared<ColorObjectListQtModel>(0))
{
    setFrameStyle(QFrame::Box);
    m_model->setParentModel(m_group);
    ListQtModel::Columns columns;
    auto name = makeInkNameColumnDelegate();
    name->setWidth(150);
    columns.push_back(name);
    if (withBookColumn)
        columns.push_back(makeInkBookNameColumnDelegate());
    m_model->setColumns(columns);
    setListModel(m_model);
    if (selectionModel())
        m_selectionConnection = sigfwd::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                                [this] { inkSelectionChanged(); });
}

InksListWidget::~InksListWidget() { disconnect(m_selectionConnection); }

void InksListWidget::setInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    m_group->setChildren(ColorObjectModelList(inks));
}

std::vector<boost::shared_ptr<ColorObjectModel>> InksListWidget::selectedInks() const
{
    std::vector<boost::shared_ptr<ColorObjectModel>> inks;
    if (!selectionModel())
        return inks;
    for (const auto& index : selectionModel()->selectedRows(0))
        if (const ColorObjectItemPtr item = colorObjectItemFromIndex(index))
            inks.push_back(item->colorObject());
    return inks;
}

void InksListWidget::setItemFilter(const ColorObjectItemFilter& filter) { m_model->setItemFilter(filter); }
