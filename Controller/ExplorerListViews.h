// The list views the library's explorers share the shape of: a colour-
// object table in the context area, named after the main window, sorted on
// its first column unless the user chose one, filtered by the explorer's
// search field and keeping its column widths under a settings key.
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColumnDelegate;
class ColumnWidthRememberer;
class ExplorerController;
class QString;

// The view over the model with the columns; the model is not yet bound to
// a collection. The rememberer of widthsKey, with every column registered,
// is handed back.
ColorObjectListView*
makeExplorerListView(ExplorerController* explorer, const boost::shared_ptr<ColorObjectListQtModel>& model,
                     const QString& objectName, const std::vector<boost::shared_ptr<ColumnDelegate>>& columns,
                     const std::string& widthsKey, boost::shared_ptr<ColumnWidthRememberer>& widths);
// The same on a view of the explorer's own class, made in its context area.
ColorObjectListView* setUpExplorerListView(ExplorerController* explorer, ColorObjectListView* view,
                                           const boost::shared_ptr<ColorObjectListQtModel>& model,
                                           const QString& objectName,
                                           const std::vector<boost::shared_ptr<ColumnDelegate>>& columns,
                                           const std::string& widthsKey,
                                           boost::shared_ptr<ColumnWidthRememberer>& widths);

// Makes the view the context area's current page and the explorer's item
// view.
void showExplorerListView(ExplorerController* explorer, ColorObjectListView* view);

// The name column with the state icons, titled by the key's translation.
boost::shared_ptr<ColumnDelegate> makeExplorerNameColumn(const char* titleKey);
// The column with its identifier set.
boost::shared_ptr<ColumnDelegate> withIdentifier(boost::shared_ptr<ColumnDelegate> column, const char* identifier);
