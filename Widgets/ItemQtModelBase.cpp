// The paint-time switches shared by the toolkit's Qt models.
#include "Widgets/ItemQtModelBase.h"

#include <QIcon>
#include <QPixmap>
#include <QVariant>

// Wraps a decoration pixmap in an icon that has its own entry for selected rows, and passes values
// that cannot become a pixmap through unchanged.
ItemQtModelBase::ItemQtModelBase() = default;
ItemQtModelBase::~ItemQtModelBase() = default;

QVariant ItemQtModelBase::untintedIcon(const QVariant& decoration)
{
    if (!decoration.canConvert<QPixmap>())
        return decoration;
    const QPixmap pixmap = decoration.value<QPixmap>();
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected, QIcon::Off);
    return icon;
}
