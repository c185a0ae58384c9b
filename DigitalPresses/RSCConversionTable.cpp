#include "DigitalPresses/RSCConversionTable.h"

#include "DigitalPresses/RSCSpotConversions.h"

#include "Models/StrategyModel.h"
#include "View/ColorObjectListView.h"

#include <boost/make_shared.hpp>

#include <QAbstractItemView>

ColorObjectListView* makeConversionTable(QWidget* parent, const boost::shared_ptr<RSCSpotConversionListModel>& model)
{
    auto* view = new ColorObjectListView(parent);
    view->setObjectName(QStringLiteral("SPOT CONVERSIONS"));
    view->setListModel(model);
    view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    return view;
}

void showConversions(ColorObjectListView* view, RSCSpotConversionListModel& model,
                     const boost::shared_ptr<StrategyModel>& strategy,
                     const std::vector<boost::shared_ptr<InkRefinementModel>>& items)
{
    view->setUpdatesEnabled(false);
    model.clear();
    model.setColumns(strategy, {});
    // The row kind goes next to the name, so that "NEW VALUES" names the
    // row the user edits.
    auto columns = model.columns();
    // Only the cells of the "NEW VALUES" rows take edits (the column's flags).
    for (const auto& column : columns)
        if (const auto channel = boost::dynamic_pointer_cast<RSCSpotConversionChannelColumnDelegate>(column))
            channel->setEditable(true);
    columns.insert(columns.begin() + (model.isCheckable() ? 2 : 1),
                   boost::make_shared<RSCSpotConversionValuesColumnDelegate>());
    model.ColorObjectListQtModel::setColumns(columns);
    std::vector<ItemModelPtr> rows;
    for (const auto& item : items)
        for (const int kind :
             {RSCSpotConversionItem::Original, RSCSpotConversionItem::Previous, RSCSpotConversionItem::New})
            rows.push_back(boost::make_shared<RSCSpotConversionItem>(item, kind));
    model.insert(0, rows);
    view->fitWidthToColumns(0);
    view->setUpdatesEnabled(true);
}

void endConversionEditing(ColorObjectListView* view)
{
    if (!view)
        return;
    // Moving the current index commits and closes an open editor.
    view->setCurrentIndex(QModelIndex());
}
