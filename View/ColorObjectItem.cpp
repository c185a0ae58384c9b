// ColorObjectItem: every answer is asked of the model anew, so a view that
// repaints after the model's change signal shows the current state. The
// swatch helpers build the small and big pictures of inks.
#include "View/ColorObjectItem.h"

#include "Keywords/DateTime.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "Models/ColorObjectModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include <QCoreApplication>
#include <QModelIndex>
#include <QPainter>

#include <algorithm>

namespace {

// Inks defined by Lab, RGB or a single measurement show their colour as it
// is; the other kinds get a white border.
bool hasPlainSwatch(const InkModel& ink)
{
    // Types 0 to 2 count as plain; a negative type or one above 2 gets the border. Both the big
    // picture and swatchColor depend on this range.
    const int type = ink.definitionType();
    return type >= 0 && type <= 2;
}

// Gives null for a null object, for another kind and when the cast fails, so callers must be ready
// for a null ink.
boost::shared_ptr<InkModel> asInk(const boost::shared_ptr<ColorObjectModel>& object)
{
    return object && object->isInk() ? boost::dynamic_pointer_cast<InkModel>(object) : boost::shared_ptr<InkModel>();
}

// The fill is needed even for a transparent colour, because a new QPixmap starts with undefined
// content.
QPixmap filledPixmap(int edge, const QColor& color)
{
    QPixmap pixmap(edge, edge);
    pixmap.fill(color);
    return pixmap;
}

// The shared white picture of empty ink-book positions goes before the
// application object does: a pixmap must not outlive it.
QPixmap* emptyEntryPixmap = nullptr;

// Runs as a Qt post routine while the application object is being destroyed. Resetting the pointer
// makes a later call build a new picture instead of copying a deleted one.
void releaseEmptyEntryPixmap()
{
    delete emptyEntryPixmap;
    emptyEntryPixmap = nullptr;
}

// Built on first use. The copy returned is cheap, since QPixmap shares its pixels until one side
// changes them. The pointer is not locked, so this belongs on the GUI thread, as pixmaps do in
// general.
QPixmap sharedEmptyEntryPixmap()
{
    if (!emptyEntryPixmap) {
        emptyEntryPixmap = new QPixmap(filledPixmap(ViewMetrics::itemIconSize(), Qt::white));
        // Registered only when the picture is created, so there is one post routine for each
        // allocation.
        if (QCoreApplication::instance())
            qAddPostRoutine(releaseEmptyEntryPixmap);
    }
    return *emptyEntryPixmap;
}

QString dateText(const Keywords::DateTime& date)
{
    return date.isNull() ? QString() : formatRecordDateTime(date, true, 0);
}

} // namespace

// The object may be null: the text methods then return empty strings, and the icon and colour
// methods their fallbacks. The item shares ownership, so the object lives at least as long as the
// item refers to it.
ColorObjectItem::ColorObjectItem(const boost::shared_ptr<ColorObjectModel>& object) : m_object(object) {}

ColorObjectItem::~ColorObjectItem() = default;

QString ColorObjectItem::nameString() const { return m_object ? qStringFromStdString(m_object->name()) : QString(); }

QString ColorObjectItem::kindString() const
{
    return m_object ? qStringFromStdString(m_object->typeName()) : QString();
}

QString ColorObjectItem::createdDateString() const { return m_object ? dateText(m_object->creationDate()) : QString(); }

QString ColorObjectItem::modifiedDateString() const
{
    return m_object ? dateText(m_object->modificationDate()) : QString();
}

QString ColorObjectItem::keywordsString() const
{
    return m_object ? qStringFromStdString(m_object->keywordsText()) : QString();
}

QString ColorObjectItem::descriptionString() const
{
    return m_object ? qStringFromStdString(m_object->description()) : QString();
}

// Missing is tested before the kind, so a missing ink shows the missing icon and not a swatch. The
// result is null for a null object, an empty path or a file that cannot be loaded.
QPixmap ColorObjectItem::smallIconPixmap() const
{
    if (!m_object)
        return QPixmap();
    if (m_object->isMissing())
        return QPixmap(QStringLiteral(":/SmallMissingIcon.png"));
    if (m_object->isInk())
        return inkSmallPixmap(asInk(m_object));
    const std::string path = m_object->iconPath();
    return path.empty() ? QPixmap() : QPixmap(qStringFromStdString(path));
}

// Each branch may leave the pixmap null; the check at the end then supplies a white square of 126
// pixels. Callers can therefore rely on a picture that has a size.
QPixmap ColorObjectItem::bigIconPixmap() const
{
    QPixmap pixmap;
    if (!m_object) {
    } else if (m_object->isMissing()) {
        // The small missing picture serves here too, so it is much smaller than the area
        // bigIconSize asks for.
        pixmap = QPixmap(QStringLiteral(":/SmallMissingIcon.png"));
    } else if (m_object->isInk()) {
        pixmap = inkBigPixmap(asInk(m_object));
    } else if (m_object->isInkBookEntry()) {
        pixmap = inkBookEntryBigPixmap(boost::dynamic_pointer_cast<InkBookEntryModel>(m_object));
    } else if (const std::string path = m_object->bigIconPath(); !path.empty()) {
        pixmap = QPixmap(qStringFromStdString(path));
    }
    if (pixmap.isNull())
        pixmap = filledPixmap(BigIconEdge, Qt::white);
    return pixmap;
}

// Answers by kind without building a picture, and the two sizes can differ. An ink with a border
// has a picture of 85 but a size of 75, so a delegate that fills the area shrinks it. An entry has
// a picture of 75 in a size of 85, which leaves 5 free on each side when centred.
QSize ColorObjectItem::bigIconSize() const
{
    if (m_object && m_object->isInk())
        return QSize(ViewMetrics::itemIconSize(), ViewMetrics::itemIconSize());
    if (m_object && m_object->isInkBookEntry())
        return QSize(ViewMetrics::itemIconSize() + 2 * ViewMetrics::itemIconMargin(),
                     ViewMetrics::itemIconSize() + 2 * ViewMetrics::itemIconMargin());
    return QSize(BigIconEdge, BigIconEdge);
}

bool ColorObjectItem::isInk() const { return m_object && m_object->isInk(); }

QColor ColorObjectItem::swatchColor() const
{
    const boost::shared_ptr<InkModel> ink = asInk(m_object);
    // The ink must be tested first, because hasPlainSwatch takes a reference. Inks that are not
    // plain end up white here, although their icons do show their colour.
    if (ink && hasPlainSwatch(*ink)) {
        const QColor color = inkDisplayColor(ink);
        if (color.isValid())
            return color;
    }
    return QColor(Qt::white);
}

// Write protection comes before the construction state, so an object with both shows only the
// first. The live-library line is joined to the write-protection text, or stands alone when
// neither state applies.
QString ColorObjectItem::toolTipText() const
{
    if (!m_object)
        return QString();
    QString text;
    if (isLiveLibraryInkBook(*m_object))
        text = translateToQString("THIS INK BOOK IS DEFINED IN PANTONE LIVE");
    if (m_object->isWriteProtected())
        return joinWithNewline(text,
                               translateToQString("THIS %1 IS NOT EDITABLE.").arg(kindString(), 0, QLatin1Char(' ')));
    if (m_object->isIncomplete())
        return translateToQString("THIS %1 IS UNDER CONSTRUCTION.").arg(kindString(), 0, QLatin1Char(' '));
    return text;
}

// Ties the callback to the object held at this moment. After setColorObject the connection still
// follows the former object, so the caller has to connect again.
void ColorObjectItem::connectChanged(const boost::function<void()>& callback,
                                     boost::signals2::scoped_connection& connection) const
{
    // With nothing to watch or nobody to tell, the old connection is cut as well, so the caller
    // gets no more calls from an earlier object.
    if (!m_object || !callback) {
        connection.disconnect();
        return;
    }
    // Assigning to a scoped_connection first disconnects what it held, so repeated calls do not
    // add up to several callbacks.
    connection = m_object->changed.connect([callback](const ColorObjectModel&) { callback(); });
}

// Without a connection object there is no place to keep the subscription, so nothing happens. An
// empty notify ends the present one.
void ColorObjectItem::watchChanges(boost::function<void(const ItemModel*)> notify,
                                   boost::signals2::scoped_connection* connection)
{
    if (!connection)
        return;
    if (!notify) {
        connection->disconnect();
        return;
    }
    // The holder that keeps the connection keeps this item too.
    const ItemModel* self = this;
    // The listener receives the item, not the colour object, so it can find the row that changed.
    connectChanged([notify, self]() { notify(self); }, *connection);
}

ColorObjectItemPtr makeColorObjectItem(const boost::shared_ptr<ColorObjectModel>& object)
{
    return ColorObjectItemPtr(new ColorObjectItem(object));
}

int registerColorObjectItemPtrMetaType()
{
    // The static makes the registration run on the first call only; later calls return the same
    // id.
    static const int id = qRegisterMetaType<ColorObjectItemPtr>("ColorObjectItemPtr");
    return id;
}

QVariant colorObjectItemVariant(const ColorObjectItemPtr& item)
{
    registerColorObjectItemPtrMetaType();
    return QVariant::fromValue(item);
}

// Demands exactly this type and tries no conversion, so an empty variant or other data under the
// role gives a null item.
ColorObjectItemPtr colorObjectItemFromVariant(const QVariant& value)
{
    registerColorObjectItemPtrMetaType();
    if (value.metaType() != QMetaType::fromType<ColorObjectItemPtr>())
        return ColorObjectItemPtr();
    return value.value<ColorObjectItemPtr>();
}

// A model that does not answer the role returns an invalid variant, which also ends as null.
// Callers therefore need only one null check.
ColorObjectItemPtr colorObjectItemFromIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return ColorObjectItemPtr();
    return colorObjectItemFromVariant(index.data(ColorObjectItemRole));
}

bool isLiveLibraryInkBook(const ColorObjectModel& object)
{
    if (object.isLiveInkBook())
        return true;
    // The pointer form of dynamic_cast gives null instead of throwing when the object is not an
    // InkBookModel; the result is then false.
    const auto* book = object.isInkBook() ? dynamic_cast<const InkBookModel*>(&object) : nullptr;
    return book && book->bookType() == TCMS::LiveInkBook;
}

int displayChannelValue(double channel, double scale)
{
    // With scale 255, 0.5 gives 127.5 and so 127, and 1.2 gives 306 and so 255. The negated
    // comparison below is deliberate in form: NaN fails every comparison, so it lands in the
    // branch for 0.
    const double value = channel * scale;
    // NaN and values outside 0..1 stay within the byte range.
    if (!(value > 0.0))
        return 0;
    return std::min(255, static_cast<int>(value));
}

// Each channel is already within 0 to 255, so the colour is always valid, whatever the model
// delivers.
QColor displayColor(const std::array<double, 3>& rgb, double scale)
{
    return QColor(displayChannelValue(rgb[0], scale), displayChannelValue(rgb[1], scale),
                  displayChannelValue(rgb[2], scale), 255);
}

// Paints from back to front, each fill leaving a ring of the one before. QRect built from two
// points includes both corners, so 1 to 14 is 14 pixels wide and 2 to 13 is 12.
QPixmap makeSwatchPixmap(const QColor& color)
{
    QPixmap pixmap(SmallPixmapEdge, SmallPixmapEdge);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(QPoint(1, 1), QPoint(14, 14)), Qt::white);
    painter.fillRect(QRect(QPoint(2, 2), QPoint(13, 13)), color);
    return pixmap;
}

// Uses a slightly larger scale than inkDisplayColor, so the top byte is reached earlier: a channel
// of 0.999 gives 255 here and 254 there. The two colours of one ink can thus differ by one step.
QPixmap colorObjectSwatchPixmap(const boost::shared_ptr<InkModel>& ink)
{
    return makeSwatchPixmap(ink ? displayColor(ink->rgb(), 255.999999) : QColor(Qt::white));
}

QColor inkDisplayColor(const boost::shared_ptr<InkModel>& ink)
{
    return ink ? displayColor(ink->rgb(), 255.0) : QColor();
}

QPixmap inkSmallPixmap(const boost::shared_ptr<InkModel>& ink)
{
    // Without an ink the picture stays transparent rather than showing
    // whatever the fresh pixmap's memory held.
    return filledPixmap(SmallPixmapEdge, ink ? inkDisplayColor(ink) : QColor(Qt::transparent));
}

// Null stands for no ink, which bigIconPixmap turns into its white square.
QPixmap inkBigPixmap(const boost::shared_ptr<InkModel>& ink)
{
    if (!ink)
        return QPixmap();
    const QColor color = inkDisplayColor(ink);
    if (hasPlainSwatch(*ink))
        return filledPixmap(ViewMetrics::itemIconSize(), color);
    // The margin counts on both sides: 75 + 2 * 5 = 85. The colour square then starts at pixel 5
    // and ends at pixel 79.
    QPixmap pixmap = filledPixmap(ViewMetrics::itemIconSize() + 2 * ViewMetrics::itemIconMargin(), Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(ViewMetrics::itemIconMargin(), ViewMetrics::itemIconMargin(), ViewMetrics::itemIconSize(),
                           ViewMetrics::itemIconSize()),
                     color);
    return pixmap;
}

QPixmap inkBookEntryBigPixmap(const boost::shared_ptr<InkBookEntryModel>& entry)
{
    if (!entry)
        return QPixmap();
    // An entry's ink is drawn without a border whatever its definition type, unlike in
    // inkBigPixmap.
    if (const boost::shared_ptr<InkModel> ink = entry->ink())
        return filledPixmap(ViewMetrics::itemIconSize(), inkDisplayColor(ink));
    return sharedEmptyEntryPixmap();
}
