// Building the explorers' list views.
#include "Controller/ExplorerListViews.h"

#include "Controller/ContextArea.h"
#include "Controller/ExplorerController.h"
#include "Controller/WindowController.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColumnWidthRememberer.h"
#include "View/MainWindow.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/SearchModel.h"

ColorObjectListView*
makeExplorerListView(ExplorerController* explorer, const boost::shared_ptr<ColorObjectListQtModel>& model,
                     const QString& objectName, const std::vector<boost::shared_ptr<ColumnDelegate>>& columns,
                     const std::string& widthsKey, boost::shared_ptr<ColumnWidthRememberer>& widths)
{
    return setUpExplorerListView(explorer, new ColorObjectListView(explorer->contextArea()), model, objectName, columns,
                                 widthsKey, widths);
}

ColorObjectListView* setUpExplorerListView(ExplorerController* explorer, ColorObjectListView* view,
                                           const boost::shared_ptr<ColorObjectListQtModel>& model,
                                           const QString& objectName,
                                           const std::vector<boost::shared_ptr<ColumnDelegate>>& columns,
                                           const std::string& widthsKey,
                                           boost::shared_ptr<ColumnWidthRememberer>& widths)
{
    WindowController* window = explorer->windowController();
    const QObject* owner = window ? window->mainWindow() : nullptr;
    view->setObjectName(owner ? qualifiedObjectName(owner, objectName) : objectName);
    view->setSortIndicatorMode(2);
    model->setColumns(columns);
    widths = createColumnWidthRememberer(view, widthsKey);
    addColumnDelegates(widths, columns);
    view->setListModel(model);
    view->setFilter(explorer->searchModelAsItemModel());
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    return view;
}

void showExplorerListView(ExplorerController* explorer, ColorObjectListView* view)
{
    if (!view)
        return;
    explorer->setContextWidget(view);
    explorer->contextArea()->setCurrentWidget(view);
    explorer->setItemView(view);
}

boost::shared_ptr<ColumnDelegate> makeExplorerNameColumn(const char* titleKey)
{
    auto name = createColorObjectNameColumnDelegate();
    name->setShowStateIcons(true);
    name->setTitle(translateToQString(titleKey));
    name->setIdentifier("Name");
    return name;
}

boost::shared_ptr<ColumnDelegate> withIdentifier(boost::shared_ptr<ColumnDelegate> column, const char* identifier)
{
    column->setIdentifier(identifier);
    return column;
}
