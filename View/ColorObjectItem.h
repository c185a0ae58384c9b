// The row item through which every list, icon list, tree and selector view
// shows one colour object: its texts, icons, swatch and tool tip. Views and
// models pass it to each other as the Qt item data "ColorObjectItemPtr"
// under the item role Qt::UserRole + 1. Beside it, the swatch pixmaps of
// inks and ink-book entries that the icons use and other views draw.
#pragma once

#include "Widgets/ItemLists.h"

#include <QColor>
#include <QMetaType>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVariant>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <array>

class ColorObjectModel;
class InkBookEntryModel;
class InkModel;
class QModelIndex;

// The item data role that carries a row's ColorObjectItem.
constexpr int ColorObjectItemRole = Qt::UserRole + 1;

// Edges of the item's pictures, in pixels.
constexpr int BigIconEdge = 126;
constexpr int SmallPixmapEdge = 16;

class ColorObjectItem : public ItemModel
{
public:
    explicit ColorObjectItem(const boost::shared_ptr<ColorObjectModel>& object);
    ~ColorObjectItem() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const { return m_object; }
    // The row now stands for another object; its list tells its views.
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) { m_object = object; }

    QString nameString() const;
    QString kindString() const;
    // Dates of the keyword-database record with their time, short form;
    // empty while the record has none.
    QString createdDateString() const;
    QString modifiedDateString() const;
    // The record's keywords in sorted order, joined with ", ".
    QString keywordsString() const;
    QString descriptionString() const;

    QPixmap smallIconPixmap() const;
    QPixmap bigIconPixmap() const;
    QSize bigIconSize() const;
    bool isInk() const;
    // The ink's display colour for inks defined by Lab, RGB or one
    // measurement; white for everything else.
    QColor swatchColor() const;
    QString toolTipText() const;

    // Calls callback whenever the object announces a change; the connection
    // lives in the caller's connection object.
    void connectChanged(const boost::function<void()>& callback, boost::signals2::scoped_connection& connection) const;
    void watchChanges(boost::function<void(const ItemModel*)> notify,
                      boost::signals2::scoped_connection* connection) override;

private:
    boost::shared_ptr<ColorObjectModel> m_object;
};

using ColorObjectItemPtr = boost::shared_ptr<ColorObjectItem>;

Q_DECLARE_METATYPE(ColorObjectItemPtr)

ColorObjectItemPtr makeColorObjectItem(const boost::shared_ptr<ColorObjectModel>& object);

// Registers "ColorObjectItemPtr" with Qt's meta-type system (once).
int registerColorObjectItemPtrMetaType();
// The item as item data for the item role.
QVariant colorObjectItemVariant(const ColorObjectItemPtr& item);
// The item that the item role of the index holds; null when it holds none.
ColorObjectItemPtr colorObjectItemFromIndex(const QModelIndex& index);
ColorObjectItemPtr colorObjectItemFromVariant(const QVariant& value);

// A live-library ink book: a downloaded book of the live kind, or a library
// of the online service itself.
bool isLiveLibraryInkBook(const ColorObjectModel& object);

// One channel of a display colour (0 to 1) as a byte: times scale,
// truncated, kept within 0 to 255.
int displayChannelValue(double channel, double scale);
// The RGB (0 to 1) as an opaque colour, each channel through
// displayChannelValue with the scale.
QColor displayColor(const std::array<double, 3>& rgb, double scale);

// 16 x 16: black edge, white ring, the colour inside from (2,2) to (13,13).
QPixmap makeSwatchPixmap(const QColor& color);
QPixmap colorObjectSwatchPixmap(const boost::shared_ptr<InkModel>& ink);
// Invalid for a null ink.
QColor inkDisplayColor(const boost::shared_ptr<InkModel>& ink);
QPixmap inkSmallPixmap(const boost::shared_ptr<InkModel>& ink);
// 75 x 75 of the colour for inks defined by Lab, RGB or one measurement;
// for the others 85 x 85 white with the 75 x 75 colour square inside.
QPixmap inkBigPixmap(const boost::shared_ptr<InkModel>& ink);
// Empty entries share one process-wide white 75 x 75 pixmap.
QPixmap inkBookEntryBigPixmap(const boost::shared_ptr<InkBookEntryModel>& entry);
