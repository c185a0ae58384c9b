// Error rows of colour objects and of other things.
#include "View/ColorObjectErrorItems.h"

#include "View/ColorObjectItem.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectModel.h"

StandardErrorItem::StandardErrorItem(int level) : ErrorItem(level) {}

StandardErrorItem::~StandardErrorItem() = default;

QPixmap StandardErrorItem::errorPixmap() const
{
    switch (kind()) {
    case 0: return QPixmap(QStringLiteral(":/WarningIcon.png"));
    case 1: return QPixmap(QStringLiteral(":/status-nok-16h.png"));
    default: return QPixmap();
    }
}

ColorObjectErrorItem::ColorObjectErrorItem(int level, const boost::shared_ptr<ColorObjectModel>& object,
                                           const QString& message)
    : StandardErrorItem(level), m_object(object), m_message(message)
{}

ColorObjectErrorItem::~ColorObjectErrorItem() = default;

QPixmap ColorObjectErrorItem::itemPixmap() const { return ColorObjectItem(m_object).smallIconPixmap(); }

QString ColorObjectErrorItem::itemText() const { return m_object ? qStringFromStdString(m_object->name()) : QString(); }

QString ColorObjectErrorItem::errorText() const { return m_message; }

NonColorObjectErrorItem::NonColorObjectErrorItem(int level, const QPixmap& icon, const QString& itemText,
                                                 const QString& message)
    : StandardErrorItem(level), m_icon(icon), m_itemText(itemText), m_message(message)
{}

NonColorObjectErrorItem::~NonColorObjectErrorItem() = default;

QPixmap NonColorObjectErrorItem::itemPixmap() const { return m_icon; }

QString NonColorObjectErrorItem::itemText() const { return m_itemText; }

QString NonColorObjectErrorItem::errorText() const { return m_message; }

boost::shared_ptr<ColorObjectErrorItem>
createColorObjectErrorItem(int level, const boost::shared_ptr<ColorObjectModel>& object, const QString& message)
{
    return boost::shared_ptr<ColorObjectErrorItem>(new ColorObjectErrorItem(level, object, message));
}

boost::shared_ptr<NonColorObjectErrorItem>
createNonColorObjectErrorItem(int level, const QPixmap& icon, const QString& itemText, const QString& message)
{
    return boost::shared_ptr<NonColorObjectErrorItem>(new NonColorObjectErrorItem(level, icon, itemText, message));
}
