// Device links explorer: the two lists, their columns, their grouping and
// their remembered column widths.
#include "DeviceLinks/DeviceLinksExplorerController.h"

#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DeviceLinkModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"

#include <vector>

const char* const DeviceLinksExplorerController::kViewTypeKey = "DeviceLinks/ViewType";
// Each list has its own widths key, because both contain a Kind column and would otherwise
// overwrite each other's width.
const char* const DeviceLinksExplorerController::kListColumnWidthsKey = "DeviceLinks/ListView/ColumnWidths";
const char* const DeviceLinksExplorerController::kGroupedListColumnWidthsKey =
    "DeviceLinks/GroupedListView/ColumnWidths";

DeviceLinksExplorerController::DeviceLinksExplorerController(Controller* parent)
    : ListsExplorerController(parent, kViewTypeKey)
{}

// Members go in reverse order: rememberers, then models, then the base.
DeviceLinksExplorerController::~DeviceLinksExplorerController() = default;

void DeviceLinksExplorerController::initialize()
{
    // The call names ExplorerController, not the direct base ListsExplorerController. The lists
    // are then built by the separate call below.
    ExplorerController::initialize();
    createLists();
}

// Builds either list from one recipe: columns, then the grouper if wanted, then the view, and the
// database's links last. The flag also picks the object name, widths key and rememberer, so these
// must stay paired.
ColorObjectListView* DeviceLinksExplorerController::makeView(const boost::shared_ptr<ColorObjectListQtModel>& model,
                                                             bool grouped)
{
    std::vector<ColumnDelegatePtr> columns;
    // Grouped order is Kind, Name, DateModified, Keywords; the flat list swaps the first two. Both
    // use the identifier "Kind", though different delegates draw it.
    if (grouped) {
        columns.push_back(withIdentifier(createGroupColumnDelegate(), "Kind"));
        // back() is the group column just added, so the title must be set before the name column
        // is pushed.
        columns.back()->setTitle(translateToQString("DEVICE LINK KIND"));
        columns.push_back(makeExplorerNameColumn("DEVICE LINK NAME"));
    } else {
        columns.push_back(makeExplorerNameColumn("DEVICE LINK NAME"));
        columns.push_back(withIdentifier(createKindColumnDelegate(), "Kind"));
    }
    columns.push_back(withIdentifier(createDateModifiedColumnDelegate(), "DateModified"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    if (grouped) {
        // The grouper is in place before the rows arrive.
        boost::shared_ptr<ItemGrouper> grouper(new ColorObjectItemGrouperByKind);
        grouper->setGroupPixmap(groupIcon(QPixmap()));
        // Only the grouped list's model receives a grouper, so the two lists need separate models
        // even though they show the same links.
        model->setItemGrouper(grouper);
    }
    // widths(grouped) selects the rememberer that belongs to this list, matching the key passed
    // before it.
    ColorObjectListView* view =
        makeExplorerListView(this, model,
                             grouped ? QStringLiteral("DEVICE LINKS EXPLORER GROUPED LIST VIEW")
                                     : QStringLiteral("DEVICE LINKS EXPLORER LIST VIEW"),
                             columns, grouped ? kGroupedListColumnWidthsKey : kListColumnWidthsKey, widths(grouped));
    if (grouped)
        view->setVisibleRowCount(2);
    // Both lists load when the explorer is built, not when first shown.
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        model->setParentModel(database->deviceLinks());
    // Without a database the view is still returned, over a model that was given no parent here.
    return view;
}

std::string DeviceLinksExplorerController::title() const
{
    // Looked up on each call, so no translated text is kept in the explorer.
    return translateToQString("ALL DEVICE LINKS").toStdString();
}

int DeviceLinksExplorerController::librarySection() const { return DeviceLinksSection; }
