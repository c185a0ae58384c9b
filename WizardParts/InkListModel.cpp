// The ink list of the select-inks page: items, columns and the patch
// painter.
#include "AppServices/TextLookup.h"
#include "WizardParts/InkListModel.h"

#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/ModelTexts.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QAbstractItemView>
#include <QPainter>

#include <boost/make_shared.hpp>

InkListItem::InkListItem(const boost::shared_ptr<InkModel>& ink) : m_ink(ink) {}

InkListItem::InkListItem(const std::string& name, double red, double green, double blue)
    : m_name(name), m_red(red), m_green(green), m_blue(blue)
{}

InkListItem::~InkListItem() = default;

std::string InkListItem::name() const { return m_ink ? m_ink->name() : m_name; }

std::string InkListItem::bookName() const
{
    if (!m_ink)
        return localizeKey("<UNREGISTERED>");
    const auto book = m_ink->inkBook();
    return book ? book->name() : std::string();
}

void InkListItem::color(double* rgb) const
{
    if (m_ink) {
        const auto c = m_ink->rgb();
        rgb[0] = c[0];
        rgb[1] = c[1];
        rgb[2] = c[2];
    } else {
        rgb[0] = m_red;
        rgb[1] = m_green;
        rgb[2] = m_blue;
    }
}

bool InkListItem::operator==(const InkListItem& other) const
{
    if (m_ink || other.m_ink)
        return m_ink == other.m_ink;
    return m_name == other.m_name;
}

boost::shared_ptr<InkListItem> inkListItemFromIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    return boost::dynamic_pointer_cast<InkListItem>(index.data(ItemModelRole).value<ItemModelPtr>());
}

PatchItemDelegate::PatchItemDelegate(QAbstractItemView* owner) : StyledItemDelegate(owner) {}

void PatchItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintCell(painter, option, index);
    const auto item = inkListItemFromIndex(index);
    if (!item)
        return;
    const QRect r = option.rect;
    const int x = int((r.right() - r.left() + 1) * 0.5 + r.left() - 8);
    const int y = int((r.bottom() - r.top() + 1) * 0.5 + r.top() - 8);
    double rgb[3];
    item->color(rgb);
    const QColor color(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255);
    painter->setClipRect(r, Qt::ReplaceClip);
    painter->fillRect(QRect(QPoint(x, y), QPoint(x + 15, y + 15)), color);
    painter->setClipping(false);
}

PatchColumnDelegate::PatchColumnDelegate()
{
    setWidth(30);
    setResizeMode(2);
}

QAbstractItemDelegate* PatchColumnDelegate::createItemDelegate(QWidget* view)
{
    auto* delegate = new PatchItemDelegate(qobject_cast<QAbstractItemView*>(view));
    delegate->setParent(view);
    return delegate;
}

NameColumnDelegate::NameColumnDelegate()
{
    setWidth(200);
    setTitle(translateToQString("INK"));
}

QVariant NameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto item = role == Qt::DisplayRole ? inkListItemFromIndex(index) : nullptr;
    return item ? QVariant(qStringFromUtf8(item->name())) : QVariant();
}

InkBookColumnDelegate::InkBookColumnDelegate()
{
    setWidth(200);
    setTitle(translateToQString("INK BOOK"));
}

QVariant InkBookColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto item = role == Qt::DisplayRole ? inkListItemFromIndex(index) : nullptr;
    return item ? QVariant(qStringFromUtf8(item->bookName())) : QVariant();
}

InkListModel::InkListModel()
{
    setColumns({boost::make_shared<PatchColumnDelegate>(), boost::make_shared<NameColumnDelegate>(),
                boost::make_shared<InkBookColumnDelegate>()});
}

InkListModel::~InkListModel() = default;
