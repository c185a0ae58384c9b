#include "InkBooks/InkBookItemGrouper.h"

#include "InkBooks/InkBooksCollection.h"
#include "Controller/ActionBroker.h"
#include "Controller/WindowController.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "InkBooks/InkBookActions.h"
#include "InkBooks/InkBookExplorerController.h"
#include "InkBooks/InkBooksGamutCheck.h"
#include "InkBooks/InkBooksViews.h"
#include "InkBooks/InkCopy.h"
#include "InkBooks/PrintSelection.h"
#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectIcons.h"
#include "View/ColorObjectItem.h"
#include "View/CompareActionButton.h"
#include "View/GamutActionButton.h"
#include "View/LibrarySectionLists.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/SearchModel.h"
#include <QActionGroup>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSettings>
#include <boost/make_shared.hpp>
#include <ostream>
#include <vector>

InkBookItemGrouper::InkBookItemGrouper() { setGroupPixmap(groupIcon(QPixmap(QStringLiteral(":/BigInkBookIcon.png")))); }

GroupId InkBookItemGrouper::groupIdOf(const ItemModel* item)
{
    const auto* colorItem = dynamic_cast<const ColorObjectItem*>(item);
    const ColorObjectModelPtr object = colorItem ? colorItem->colorObject() : ColorObjectModelPtr();
    if (object && object->isInk())
        if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
            return GroupId(ink->bookDisplayName(), QString());
    GroupId none;
    return none;
}

// Asked once per group: the grouper keeps the answer.
QPixmap InkBookItemGrouper::pixmapForGroup(const std::string& key)
{
    std::vector<char> stored(4096, '\0');
    if (TIDB_GUINameToZQNameOfBook(colorLibrary(), key.c_str(), stored.data(), 0) != 0)
        return QPixmap();
    stored.back() = '\0';
    const boost::shared_ptr<InkBooksModel> books = inkBooksCollection();
    const InkBookModelPtr book = books ? books->findInkBook(stored.data()) : InkBookModelPtr();
    if (!book)
        return QPixmap();
    return groupIcon(ColorObjectItem(book).bigIconPixmap());
}
