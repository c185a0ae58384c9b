// Colour objects as icons: the delegate that draws an object's icon (inks as
// swatches filling the icon area), sizes it by the object's kind and labels
// it with the name; the variant that places a details panel on each item;
// and the shared pictures of object kinds, view modes and drop-down cells.
#pragma once

#include "Widgets/IconItemDelegate.h"

#include <QPixmap>

#include <boost/shared_ptr.hpp>

class ColorObjectItem;
class ElidingLabel;
class QLabel;

class ColorObjectIconItemDelegate : public IconItemDelegate
{
public:
    explicit ColorObjectIconItemDelegate(QAbstractItemView* view);
    ~ColorObjectIconItemDelegate() override;

    // A badge in the bottom-left corner of write-protected objects' icons.
    void setShowReadOnlyBadge(bool on) { showReadOnlyBadge_ = on; }
    bool showReadOnlyBadge() const { return showReadOnlyBadge_; }

    void paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& iconArea) const override;
    QSize iconSize(const QModelIndex& index, int width) const override;
    QColor frameColor(const QModelIndex& index) const override;
    QString caption(const QModelIndex& index) const override;

    virtual void drawIcon(QPainter* painter, const QStyleOptionViewItem& option, const ColorObjectItem& item,
                          const QRect& rect) const;
    virtual QPixmap largePixmap(const ColorObjectItem& item) const;
    virtual QPixmap smallPixmap(const ColorObjectItem& item) const;
    virtual QSize baseIconSize(const ColorObjectItem& item) const;
    virtual bool fillsIconRect(const ColorObjectItem& item) const;

private:
    bool showReadOnlyBadge_ = false;
};

class ColorObjectIconIndexWidgetDelegate : public IconIndexWidgetDelegate
{
public:
    // The view the widgets are placed on.
    explicit ColorObjectIconIndexWidgetDelegate(QAbstractItemView* view);
    ~ColorObjectIconIndexWidgetDelegate() override;

    QString caption(const QModelIndex& index) const override;
    IconIndexWidget* createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                       const QModelIndex& sourceIndex) override;
};

// The details of one object: name, type, modified date, keywords and the
// description under a line.
class ColorObjectIconIndexWidget : public IconIndexWidget
{
public:
    ColorObjectIconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate);
    ~ColorObjectIconIndexWidget() override;

    void updateFromIndex(const QModelIndex& index, bool selected) override;

private:
    ElidingLabel* nameLabel;
    ElidingLabel* typeLabel;
    ElidingLabel* modifiedLabel;
    ElidingLabel* keywordsLabel;
    QLabel* descriptionLabel;
};

// Each call loads a fresh pixmap.
QPixmap smallInkBookPixmap();
QPixmap bigInkBookPixmap();
QPixmap smallInkBooksPixmap();
QPixmap smallProfilesPixmap();
QPixmap smallDeviceLinksPixmap();
QPixmap smallProofersPixmap();
QPixmap smallStrategiesPixmap();
QPixmap smallDigitalPressesPixmap();
QPixmap smallInkLimitationSetPixmap();
QPixmap addLabInkToolPixmap();
QPixmap measureInkToolPixmap();
QPixmap listViewPixmap();
QPixmap groupedListViewPixmap();
QPixmap iconViewPixmap();
QPixmap groupedIconViewPixmap();
QPixmap disclosureTriangleClosedPixmap();
QPixmap disclosureTriangleOpenPixmap();
QPixmap plusMinusMinusPixmap();
QPixmap plusMinusPlusPixmap();
// The drop-down arrow of editable list cells.
QPixmap miniDropDownPixmap(bool selected, bool hover);
