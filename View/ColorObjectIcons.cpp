// Colour-object icon delegates, the details panel of icon widget views and
// the shared pictures.
#include "View/ColorObjectIcons.h"

#include "View/ColorObjectItem.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectModel.h"

#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Pixels. The form layout below keeps a margin of 16 on each side, so a panel of exactly this size
// has 218 by 218 left for its labels.
constexpr QSize IndexWidgetSize(250, 250);

} // namespace

ColorObjectIconItemDelegate::ColorObjectIconItemDelegate(QAbstractItemView* view) : IconItemDelegate(view)
{
    setFramed(true);
    setHoverEffect(true);
}

ColorObjectIconItemDelegate::~ColorObjectIconItemDelegate() = default;

// Finds the item behind the index, lets the virtual drawIcon paint the picture, then puts the
// badge over it. The badge has to come second, or the picture would cover it. An index without an
// item paints nothing here.
void ColorObjectIconItemDelegate::paintIcon(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index, const QRect& iconArea) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item)
        return;
    drawIcon(painter, option, *item, iconArea);
    const auto object = item->colorObject();
    // The badge needs the switch, which is off by default, and a write-protected object. An item
    // may hold no object, so the pointer is tested before it is asked.
    if (!showReadOnlyBadge_ || !object || !object->isWriteProtected())
        return;
    // Loaded only once the checks above have passed, as this runs for each painted icon. In an
    // area with top 0 and height 100, bottom() is 99, so a badge 16 high starts at row 83 and ends
    // at row 98.
    const QPixmap badge(QStringLiteral(":/ReadOnlyIcon.png"));
    // A badge that would cover the whole icon is left out.
    if (badge.width() < iconArea.width() && badge.height() < iconArea.height())
        painter->drawPixmap(iconArea.left(), iconArea.bottom() - badge.height(), badge);
}

// Has two ways to draw: a picture that fills the area is stretched over it, any other keeps its
// own size and is centred. A centred picture that does not fit is replaced by the small one, and
// if that is too big as well, nothing is drawn.
void ColorObjectIconItemDelegate::drawIcon(QPainter* painter, const QStyleOptionViewItem&, const ColorObjectItem& item,
                                           const QRect& rect) const
{
    // Stretching ignores the picture's proportions and also scales a border that is part of it.
    if (fillsIconRect(item)) {
        const QPixmap pixmap = largePixmap(item);
        painter->drawPixmap(rect, pixmap, pixmap.rect());
        return;
    }
    QPixmap pixmap = largePixmap(item);
    // An exact fit counts as fitting: a picture 126 wide stays in an area 126 wide, while an area
    // of 125 switches to the small one.
    if (pixmap.width() > rect.width() || pixmap.height() > rect.height())
        pixmap = smallPixmap(item);
    // The small picture can also exceed a strongly zoomed-out area. The null pixmap set here has
    // width and height 0 and is skipped at the end.
    if (pixmap.width() > rect.width() || pixmap.height() > rect.height())
        pixmap = QPixmap();
    // QRect::right() is left + width - 1, hence the + 1: left 10 and right 109 give 100.
    const int width = rect.right() - rect.left() + 1;
    const int height = rect.bottom() - rect.top() + 1;
    // The cast drops the half pixel: left 10, width 100 and a picture 75 wide give 10 + 50 - 37.5
    // = 22.5, so x is 22.
    const int x = static_cast<int>(rect.left() + width * 0.5 - pixmap.width() * 0.5);
    const int y = static_cast<int>(rect.top() + height * 0.5 - pixmap.height() * 0.5);
    if (!pixmap.isNull())
        painter->drawPixmap(x, y, pixmap);
}

// This and the next three methods are the points where a subclass changes the look. The item's big
// picture is never null, as it falls back to a white square.
QPixmap ColorObjectIconItemDelegate::largePixmap(const ColorObjectItem& item) const { return item.bigIconPixmap(); }

// May be null, for example for an object without an icon path; drawIcon then leaves the area
// empty.
QPixmap ColorObjectIconItemDelegate::smallPixmap(const ColorObjectItem& item) const { return item.smallIconPixmap(); }

// The size before zoom, which iconSize scales. It comes from the object's kind, so no picture is
// loaded to lay out a view. A subclass that changes largePixmap should keep the two in step.
QSize ColorObjectIconItemDelegate::baseIconSize(const ColorObjectItem& item) const { return item.bigIconSize(); }

// Ink-book entries are not inks in this sense: their swatch is centred at its own size.
bool ColorObjectIconItemDelegate::fillsIconRect(const ColorObjectItem& item) const { return item.isInk(); }

// A negative width asks for the base size times the zoom factor; any other width is taken as given
// and the height follows in proportion. Fractions are cut off: 126 at zoom 1.25 is 157.5 and
// becomes 157.
QSize ColorObjectIconItemDelegate::iconSize(const QModelIndex& index, int width) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item)
        return IconItemDelegate::iconSize(index, width);
    const QSize base = baseIconSize(*item);
    if (width < 0) {
        const double scale = zoomFactor();
        return QSize(static_cast<int>(base.width() * scale), static_cast<int>(base.height() * scale));
    }
    // Keeps the division below away from zero, should a subclass return an empty base size; the
    // result is then a square.
    if (base.width() <= 0)
        return QSize(width, width);
    // Calculated in double so that the ratio keeps its fraction until the end: a base of 100 by 50
    // at width 75 gives 37.5, so the height is 37.
    return QSize(width, static_cast<int>(static_cast<double>(base.height()) * width / base.width()));
}

QColor ColorObjectIconItemDelegate::frameColor(const QModelIndex& index) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item)
        return IconItemDelegate::frameColor(index);
    // Ink-book entries are tested first, so they get a white frame even when they are missing or
    // marked grey.
    const auto object = item->colorObject();
    if (object && object->isInkBookEntry())
        return Qt::white;
    // The frame takes the colour the row's text has: grey for objects that
    // are missing or marked so, dark otherwise.
    if (object && (object->isMissing() || object->hasFlag0x20()))
        return QColor(Qt::gray);
    // Also reached by an item that holds no object.
    return darkTextColor();
}

QString ColorObjectIconItemDelegate::caption(const QModelIndex& index) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item ? item->nameString() : QString();
}

// ---------------------------------------------------------------------------

ColorObjectIconIndexWidgetDelegate::ColorObjectIconIndexWidgetDelegate(QAbstractItemView* view)
    : IconIndexWidgetDelegate(view)
{
    setFramed(true);
    setHoverEffect(true);
    setIndexWidgetGeometry(IndexWidgetSize, false, false);
}

ColorObjectIconIndexWidgetDelegate::~ColorObjectIconIndexWidgetDelegate() = default;

// Follows the same rule as the caption of ColorObjectIconItemDelegate. The two delegates have no
// common class of their own in between, so a change to one needs the same change in the other.
QString ColorObjectIconIndexWidgetDelegate::caption(const QModelIndex& index) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item ? item->nameString() : QString();
}

// The index is not used: the new panel starts with empty labels and shows an object only after
// updateFromIndex. It becomes a child of parentView.
IconIndexWidget* ColorObjectIconIndexWidgetDelegate::createIndexWidget(QWidget* parentView,
                                                                       IconIndexWidgetDelegate* delegate,
                                                                       const QModelIndex&)
{
    return new ColorObjectIconIndexWidget(parentView, delegate);
}

// Builds the labels once, with empty texts, and keeps pointers to those that updateFromIndex
// fills. All are children of this widget, so Qt deletes them with it and no destructor code is
// needed.
ColorObjectIconIndexWidget::ColorObjectIconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate)
    : IconIndexWidget(parent, delegate)
{
    nameLabel = newElidingLabelDefaultSize(this, QString());
    nameLabel->setObjectName(QStringLiteral("name"));
    typeLabel = newElidingLabelDefaultSize(this, QString());
    typeLabel->setObjectName(QStringLiteral("type"));
    modifiedLabel = newElidingLabelDefaultSize(this, QString());
    modifiedLabel->setObjectName(QStringLiteral("modified"));
    keywordsLabel = newElidingLabelDefaultSize(this, QString());
    keywordsLabel->setObjectName(QStringLiteral("keywords"));
    auto* line = new LineWidget(this, Qt::Horizontal);
    // A fixed text that no later update touches, so it is not kept as a member.
    ElidingLabel* heading = newElidingLabelDefaultSize(this, QStringLiteral("description"));
    descriptionLabel = new QLabel(this);
    descriptionLabel->setObjectName(QStringLiteral("description"));
    applyDefaultFontSize(descriptionLabel);
    // The description wraps over several lines, while the labels above it shorten their text to
    // one.
    descriptionLabel->setWordWrap(true);

    // The captions are field names, not user texts: they stay untranslated.
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(6);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->addRow(newBoldElidingLabelDefaultSize(this, QStringLiteral("name")), nameLabel);
    form->addRow(newBoldElidingLabelDefaultSize(this, QStringLiteral("type")), typeLabel);
    form->addRow(newBoldElidingLabelDefaultSize(this, QStringLiteral("modified")), modifiedLabel);
    form->addRow(newBoldElidingLabelDefaultSize(this, QStringLiteral("keywords")), keywordsLabel);
    // A row added with a single widget spans both columns, so the line, the heading and the
    // description use the full width.
    form->addRow(line);
    form->addRow(heading);
    form->addRow(descriptionLabel);

    // Passing this installs the box as the panel's layout, and addLayout hands it the form. The
    // form's own margins are 0, so only the 16 pixels set here surround the labels.
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 16, 16, 16);
    box->addLayout(form);
}

ColorObjectIconIndexWidget::~ColorObjectIconIndexWidget() = default;

// Copies the object's present texts into the labels; nothing here follows later changes, so a
// changed object needs another call. The selection flag is ignored. Without an item the labels
// keep the texts they had.
void ColorObjectIconIndexWidget::updateFromIndex(const QModelIndex& index, bool)
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item)
        return;
    const auto object = item->colorObject();
    nameLabel->setText(item->nameString());
    // The item's own text methods answer a null object with an empty string; the type is read from
    // the object directly and needs the check here.
    typeLabel->setText(object ? QString::fromStdString(object->typeName()) : QString());
    modifiedLabel->setText(item->modifiedDateString());
    keywordsLabel->setText(item->keywordsString());
    descriptionLabel->setText(item->descriptionString());
}

// ---------------------------------------------------------------------------

QPixmap smallInkBookPixmap() { return QPixmap(QStringLiteral(":/SmallInkBookIcon.png")); }
// The ":/" paths name pictures compiled in as Qt resources. A wrong name raises no error but gives
// a null pixmap, so a renamed resource must be changed here too. Like every QPixmap, these need a
// running GUI application.
QPixmap bigInkBookPixmap() { return QPixmap(QStringLiteral(":/BigInkBookIcon.png")); }
QPixmap smallInkBooksPixmap() { return QPixmap(QStringLiteral(":/SmallInkBooksIcon.png")); }
QPixmap smallProfilesPixmap() { return QPixmap(QStringLiteral(":/SmallProfilesIcon.png")); }
QPixmap smallDeviceLinksPixmap() { return QPixmap(QStringLiteral(":/SmallDeviceLinksIcon.png")); }
QPixmap smallProofersPixmap() { return QPixmap(QStringLiteral(":/SmallProofersIcon.png")); }
QPixmap smallStrategiesPixmap() { return QPixmap(QStringLiteral(":/SmallStrategiesIcon.png")); }
QPixmap smallDigitalPressesPixmap() { return QPixmap(QStringLiteral(":/SmallDigitalPressesIcon.png")); }
QPixmap smallInkLimitationSetPixmap() { return QPixmap(QStringLiteral(":/SmallInkLimitationSetIcon.png")); }
QPixmap addLabInkToolPixmap() { return QPixmap(QStringLiteral(":/AddLabInkToolIcon.png")); }
QPixmap measureInkToolPixmap() { return QPixmap(QStringLiteral(":/MeasureInkToolIcon.png")); }
QPixmap listViewPixmap() { return QPixmap(QStringLiteral(":/ListViewIcon.png")); }
QPixmap groupedListViewPixmap() { return QPixmap(QStringLiteral(":/GroupedListViewIcon.png")); }
QPixmap iconViewPixmap() { return QPixmap(QStringLiteral(":/IconViewIcon.png")); }
QPixmap groupedIconViewPixmap() { return QPixmap(QStringLiteral(":/GroupedIconViewIcon.png")); }
QPixmap disclosureTriangleClosedPixmap() { return QPixmap(QStringLiteral(":/DisclosureTriangleClosedIcon.png")); }
QPixmap disclosureTriangleOpenPixmap() { return QPixmap(QStringLiteral(":/DisclosureTriangleOpenIcon.png")); }
QPixmap plusMinusMinusPixmap() { return QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")); }
QPixmap plusMinusPlusPixmap() { return QPixmap(QStringLiteral(":/PlusMinus_PlusIcon.png")); }

// The first index is the selection, the second the hover state: selected without hover reads
// names[1][0], the "_Selected" picture.
QPixmap miniDropDownPixmap(bool selected, bool hover)
{
    // clang-format off
    static const char* const names[2][2] = {
        {":/MiniDropDown.png",          ":/MiniDropDown_Hover.png"},
        {":/MiniDropDown_Selected.png", ":/MiniDropDown_HoverSelected.png"},
    };
    // clang-format on
    return QPixmap(QString::fromLatin1(names[selected ? 1 : 0][hover ? 1 : 0]));
}
