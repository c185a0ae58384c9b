// The name column and its item delegate.
#include "View/ColorObjectNameColumn.h"

#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "Models/ColorObjectModel.h"
#include "Models/InkModel.h"
#include "Widgets/ListQtModel.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int SwatchPartWidth = 20;
constexpr int StateIconPartWidth = 20;

boost::shared_ptr<ColorObjectModel> objectOf(const QModelIndex& index)
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item ? item->colorObject() : boost::shared_ptr<ColorObjectModel>();
}

// Top of a 16-pixel picture centred in the rectangle (integer halves).
int centredTop(const QRect& rect, int height) { return rect.top() + (rect.bottom() - rect.top() + 1) / 2 - height / 2; }

} // namespace

ColorObjectNameColumnDelegate::ColorObjectNameColumnDelegate()
{
    setWidth(ViewMetrics::nameColumnWidth());
    setHeaderPixmap(emptyIconPixmap(), 10, false);
    setDragEnabled(true);
    setTitle(translateToQString("NAME"));
}

ColorObjectNameColumnDelegate::~ColorObjectNameColumnDelegate() = default;

void ColorObjectNameColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    if (!index.isValid())
        return;
    ColumnDelegate::flags(index, flags);
    const boost::shared_ptr<ColorObjectModel> object = objectOf(index);
    if (object && object->isWriteProtected())
        flags &= ~Qt::ItemIsEditable;
}

QAbstractItemDelegate* ColorObjectNameColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    if (!itemView)
        return nullptr;
    return new ColorObjectNameItemDelegate(itemView, weak_from_this());
}

QVariant ColorObjectNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (index.isValid()) {
        if (const ColorObjectItemPtr item = colorObjectItemFromIndex(index)) {
            switch (role) {
            case Qt::DisplayRole: return item->nameString();
            case Qt::DecorationRole:
                // The swatch of an ink is painted by the item delegate.
                if (!item->isInk())
                    return QVariant::fromValue(item->smallIconPixmap());
                break;
            case Qt::ToolTipRole: return item->toolTipText();
            default: break;
            }
        }
    }
    return ColumnDelegate::defaultData(index, role);
}

boost::shared_ptr<ColorObjectNameColumnDelegate> createColorObjectNameColumnDelegate()
{
    return boost::shared_ptr<ColorObjectNameColumnDelegate>(new ColorObjectNameColumnDelegate);
}

ColorObjectNameItemDelegate::ColorObjectNameItemDelegate(QAbstractItemView* view,
                                                         const boost::weak_ptr<ColorObjectNameColumnDelegate>& owner)
    : ColumnItemDelegate(view), m_owner(owner)
{}

ColorObjectNameItemDelegate::~ColorObjectNameItemDelegate() = default;

bool ColorObjectNameItemDelegate::showsStateIcons() const
{
    const boost::shared_ptr<ColorObjectNameColumnDelegate> owner = m_owner.lock();
    return owner && owner->showStateIcons();
}

QWidget* ColorObjectNameItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const
{
    return StyledItemDelegate::createEditor(parent, option, index);
}

void ColorObjectNameItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void ColorObjectNameItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && model)
        model->setData(index, line->text(), Qt::EditRole);
}

int ColorObjectNameItemDelegate::leftWidth(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const boost::shared_ptr<ColorObjectModel> object = objectOf(index);
    if (!object || !object->isInk())
        return 0;
    return (index.data(GroupFlagsRole).toInt() & GroupCollapsed) ? 0 : SwatchPartWidth;
}

void ColorObjectNameItemDelegate::paintLeft(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                                            const QRect& rect) const
{
    const boost::shared_ptr<ColorObjectModel> object = objectOf(index);
    if (!object || !object->isInk())
        return;
    const int left = rect.left();
    const int y0 = centredTop(rect, 16);
    if (object->isMissing()) {
        painter->drawPixmap(left + 4, y0, QPixmap(QStringLiteral(":/SmallMissingIcon.png")));
        return;
    }
    const auto ink = boost::dynamic_pointer_cast<InkModel>(object);
    const QColor colour = ink ? displayColor(ink->rgb(), 255.9999) : QColor(Qt::white);
    painter->fillRect(QRect(QPoint(left + 4, y0), QPoint(left + 19, y0 + 15)), colour);
    // A disabled ink shows a hollow swatch.
    if (!(index.flags() & Qt::ItemIsEnabled)) {
        const QColor window = owner() ? owner()->palette().color(QPalette::Window) : QColor(Qt::white);
        painter->fillRect(QRect(QPoint(left + 6, y0 + 2), QPoint(left + 17, y0 + 13)), window);
    }
}

int ColorObjectNameItemDelegate::rightWidth(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!showsStateIcons() || !index.data(Qt::DisplayRole).isValid())
        return 0;
    const boost::shared_ptr<ColorObjectModel> object = objectOf(index);
    return object && (object->isWriteProtected() || object->isIncomplete()) ? StateIconPartWidth : 0;
}

void ColorObjectNameItemDelegate::paintRight(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                                             const QRect& rect) const
{
    if (!showsStateIcons() || !index.data(Qt::DisplayRole).isValid())
        return;
    const boost::shared_ptr<ColorObjectModel> object = objectOf(index);
    if (!object)
        return;
    QPixmap icon;
    if (object->isWriteProtected())
        icon = QPixmap(QStringLiteral(":/ReadOnlyIcon.png"));
    else if (object->isIncomplete())
        icon = QPixmap(QStringLiteral(":/UnderConstructionIcon.png"));
    if (!icon.isNull())
        painter->drawPixmap(rect.left(), centredTop(rect, icon.height()), icon);
}
