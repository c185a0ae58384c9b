// Icon views draw each item as an icon in an optional rounded white frame
// with a soft shadow and a selection highlight, with an optional one-line
// caption under it that is edited in place. The second delegate serves
// views whose items are live widgets, one per item.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/IndexSignal.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"

#include <QPointer>
#include <QWidget>

#include <boost/function.hpp>

#include <vector>

class QAbstractItemModel;

class IconItemDelegate : public StyledItemDelegate
{
public:
    // 0 accepts the edit, 1 keeps editing, 2 rejects it.
    using EditValidator = boost::function<int(const QModelIndex&, const QVariant&)>;
    using DataSetter = boost::function<bool(const QModelIndex&, const QVariant&)>;

    boost::signals2::signal<void(const QModelIndex&)> editCancelled;

    explicit IconItemDelegate(QAbstractItemView* owner);
    ~IconItemDelegate() override;

    void setFramed(bool on) { framed_ = on; }
    bool framed() const { return framed_; }
    // The item under the mouse is outlined, unless it is selected.
    void setHoverEffect(bool on) { hoverEffect_ = on; }
    bool hoverEffect() const { return hoverEffect_; }
    void setCaptionVisible(bool on) { captionVisible_ = on; }
    bool captionVisible() const { return captionVisible_; }
    void setLayoutWidth(int width, int columns);
    int layoutWidth() const { return layoutWidth_; }
    int layoutColumns() const { return layoutColumns_; }
    // -1 when the view lays out no fixed columns.
    int itemWidth() const;

    void setEditValidator(const EditValidator& validator) { editValidator_ = validator; }
    const EditValidator& editValidator() const { return editValidator_; }
    void setDataSetter(const DataSetter& setter) { dataSetter_ = setter; }
    const DataSetter& dataSetter() const { return dataSetter_; }

    QModelIndex editingIndex() const { return editingIndex_; }

    // The owner's zoom value when it is an icon view with a zoom model, else
    // 1; delegates that size icons by the zoom read it.
    double zoomFactor() const;

    void attachModel(QAbstractItemModel* model);
    void detachModel(QAbstractItemModel* model);
    // Every attached model reports all its rows changed, so views re-lay out.
    void refreshModels();

    virtual bool hitTest(const QRect& itemRect, const QPoint& point, const QModelIndex& index) const;
    virtual bool hitTestCaption(const QRect& itemRect, const QPoint& point, const QModelIndex& index) const;
    virtual QRect iconRect(const QRect& itemRect, const QModelIndex& index) const;
    virtual QRect captionRect(const QRect& itemRect, const QModelIndex& index) const;
    virtual void paintIcon(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QRect& iconArea) const;
    virtual QSize iconSize(const QModelIndex& index, int width) const;
    virtual QColor frameColor(const QModelIndex& index) const;
    virtual QString caption(const QModelIndex& index) const;
    virtual QWidget* createCaptionEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The rects of one item, all derived from the rect the view gives it.
    struct Geometry
    {
        int margin = 0;
        int shadow = 0;
        QRect frame;
        QRect iconArea;
        QRect captionArea; // null without caption
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Geometry geometry(const QRect& itemRect, const QModelIndex& index) const;

private:
    ItemPaintState paintState(const QStyleOptionViewItem& option) const;

    bool framed_ = true;
    bool hoverEffect_ = false;
    bool captionVisible_ = true;
    int layoutWidth_ = -1;
    int layoutColumns_ = -1;
    EditValidator editValidator_;
    DataSetter dataSetter_;
    mutable QModelIndex editingIndex_;
    std::vector<QPointer<QAbstractItemModel>> models;
};

class IconIndexWidget;

class IconIndexWidgetDelegate : public IconItemDelegate
{
public:
    boost::signals2::signal<void(const QModelIndex&, int)> actionTriggered;

    explicit IconIndexWidgetDelegate(QAbstractItemView* owner);
    ~IconIndexWidgetDelegate() override;

    void setIndexWidgetGeometry(QSize fixedSize, bool growWidth, bool growHeight);
    QSize indexWidgetGeometry(bool* growWidth = nullptr, bool* growHeight = nullptr) const;
    QSize largestWidgetSize() const { return largestWidgetSize_; }
    void growLargestWidgetSize(const QSize& size) { largestWidgetSize_ = largestWidgetSize_.expandedTo(size); }

    IconIndexWidget* createWidget(QWidget* parentView, const QModelIndex& sourceIndex);
    void editInWidget(const QModelIndex& index);
    void closeEditorInWidget();
    QWidget* inPlaceEditor() const { return inPlaceEditor_; }

    virtual IconIndexWidget* createIndexWidget(QWidget* parentView, IconIndexWidgetDelegate* delegate,
                                               const QModelIndex& sourceIndex) = 0;
    virtual int selectionStyle(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect iconRect(const QRect& itemRect, const QModelIndex& index) const override;
    QRect captionRect(const QRect& itemRect, const QModelIndex& index) const override;

private:
    IconIndexWidget* shownWidget(const QModelIndex& index) const;

    QPointer<QWidget> inPlaceEditor_;
    QSize fixedWidgetSize_{-1, -1};
    bool growWidth_ = false;
    bool growHeight_ = false;
    QSize largestWidgetSize_{0, 0};
};

class IconIndexWidget : public QWidget
{
public:
    IconIndexWidget(QWidget* parent, IconIndexWidgetDelegate* delegate);
    ~IconIndexWidget() override;

    void setIndex(const QModelIndex& index, bool selected);
    QModelIndex index() const { return index_; }
    IconIndexWidgetDelegate* delegate() const { return delegate_; }
    QAbstractItemView* owner() const;
    bool isSelected() const { return selected_; }
    bool parentHasFocus() const;
    bool parentIsActiveWindow() const;
    bool framed() const;
    bool captionVisible() const;
    QSize fixedWidgetSize() const;
    QString caption() const;
    QColor frameColor() const;
    int selectionStyle() const;
    void triggerAction(int code);
    void updateContentsMargins();

    virtual QRect iconRect(const QRect& rect) const;
    virtual QRect captionRect(const QRect& rect) const;
    virtual bool hitTest(const QRect& rect, const QPoint& point) const;
    virtual bool hitTestCaption(const QRect& rect, const QPoint& point) const;
    virtual void updateFromIndex(const QModelIndex& index, bool selected) = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ItemPaintState paintState() const;
    QRect captionStrip(const QRect& rect) const;

    IconIndexWidgetDelegate* delegate_;
    QModelIndex index_;
    bool selected_ = false;
};
