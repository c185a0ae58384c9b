// The ink-book and definition columns of ink lists, and the makers of the
// three ink columns.
#include "View/InkColumnDelegates.h"

#include "Models/InkModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

namespace {

// The row's ink; null for an invalid index or a row of another kind.
InkModelPtr rowInk(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item || !item->colorObject() || !item->colorObject()->isInk())
        return nullptr;
    return boost::dynamic_pointer_cast<InkModel>(item->colorObject());
}

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

InkInkBookNameColumnDelegate::InkInkBookNameColumnDelegate()
{
    setTitle(translateToQString("INK BOOK"));
    setWidth(200);
}

InkInkBookNameColumnDelegate::~InkInkBookNameColumnDelegate() = default;

QVariant InkInkBookNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        if (const InkModelPtr ink = rowInk(index))
            return fromUtf8(ink->bookDisplayName());
    return ColumnDelegate::defaultData(index, role);
}

InkDefinedByColumnDelegate::InkDefinedByColumnDelegate()
{
    setTitle(translateToQString("DEFINED BY"));
    setWidth(120);
}

InkDefinedByColumnDelegate::~InkDefinedByColumnDelegate() = default;

QVariant InkDefinedByColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole)
        if (const InkModelPtr ink = rowInk(index))
            return fromUtf8(ink->definitionTypeText());
    return ColumnDelegate::defaultData(index, role);
}

boost::shared_ptr<ColorObjectNameColumnDelegate> makeInkNameColumnDelegate()
{
    return createColorObjectNameColumnDelegate();
}

boost::shared_ptr<InkInkBookNameColumnDelegate> makeInkBookNameColumnDelegate()
{
    return boost::make_shared<InkInkBookNameColumnDelegate>();
}

boost::shared_ptr<InkDefinedByColumnDelegate> makeInkDefinedByColumnDelegate()
{
    return boost::make_shared<InkDefinedByColumnDelegate>();
}
