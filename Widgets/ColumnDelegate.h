// The description of one column of a list or tree model: header, width,
// cell flags, edit rules, click areas, where cell data come from and where
// edits go, and how two rows compare when the list is sorted by it.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/IndexSignal.h"

#include <QBrush>
#include <QColor>
#include <QModelIndex>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVariant>

#include <boost/function.hpp>

#include <set>
#include <string>
#include <vector>

class ColumnDelegate;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QWidget;

// A model that shows column descriptions, told when one of them changes.
class ColumnObserver
{
public:
    virtual void onColumnChanged(ColumnDelegate* column) = 0;

protected:
    ~ColumnObserver() = default;
};

// One clickable area of a cell; a null rect is the whole cell. Kind 0 shows
// the pointing-hand cursor over the area.
struct HotSpotInfo
{
    HotSpotInfo() = default;
    HotSpotInfo(int kind, const QRect& rect, int id) : kind(kind), rect(rect), id(id) {}

    int kind = 1;
    QRect rect;
    int id = 0;
};

class ColumnDelegate
{
public:
    using DataSetter = boost::function<bool(const QModelIndex&, const QVariant&)>;
    using EditValidator = boost::function<int(const QModelIndex&, const QVariant&)>;
    using DataGetter = boost::function<QVariant(const QModelIndex&, int role)>;

    boost::signals2::signal<void(int width)> widthChanged;
    boost::signals2::signal<void(const QModelIndex&)> editCancelled;
    // After every editor of the column closed, committed or abandoned.
    boost::signals2::signal<void(const QModelIndex&)> editorClosed;

    ColumnDelegate();
    virtual ~ColumnDelegate();
    ColumnDelegate(const ColumnDelegate&) = delete;
    ColumnDelegate& operator=(const ColumnDelegate&) = delete;

    virtual void flags(const QModelIndex& index, Qt::ItemFlags& flags) const;
    virtual QVariant headerData(int role) const;
    virtual bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role);
    // The view owns the delegate it gets; null keeps the view's default.
    virtual QAbstractItemDelegate* createItemDelegate(QWidget* view);
    virtual bool isGroupColumn() const;
    // 1 left sorts first, 0 it does not, -1 undecided (the proxy compares
    // the sort-role data).
    virtual int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const;
    virtual int editTriggers() const;
    virtual std::vector<HotSpotInfo> clickAreas(const QModelIndex& index) const;
    virtual QVariant defaultData(const QModelIndex& index, int role) const;
    virtual int compare(const QModelIndex& left, const QModelIndex& right) const;

    QVariant data(const QModelIndex& index, int role) const;
    // Every list model showing the column repaints it, then every tree model.
    void notifyModels();
    // A model attaches itself to each of its columns and detaches before it goes.
    void attachListModel(ColumnObserver* model);
    void detachListModel(ColumnObserver* model);
    void attachTreeModel(ColumnObserver* model);
    void detachTreeModel(ColumnObserver* model);

    void setWidth(int width);
    int width() const { return width_; }
    void setResizeMode(int mode) { resizeMode_ = mode; }
    int resizeMode() const { return resizeMode_; }
    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool isSelectable() const { return selectable_; }
    void setDragEnabled(bool on) { dragEnabled_ = on; }
    bool isDragEnabled() const { return dragEnabled_; }
    void setUserCheckable(bool on) { userCheckable_ = on; }
    bool isUserCheckable() const { return userCheckable_; }
    void setToolTip(const QString& text) { toolTip_ = text; }
    QString toolTip() const { return toolTip_; }
    void setHeaderPixmap(const QPixmap& pixmap, int margin, bool rightAligned);
    QPixmap headerPixmap() const { return headerPixmap_; }
    int headerPixmapMargin() const { return headerPixmapMargin_; }
    bool isHeaderPixmapRightAligned() const { return headerPixmapRightAligned_; }
    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }
    void setAlignment(int alignment) { alignment_ = alignment; }
    int alignment() const { return alignment_; }
    void setIdentifier(const std::string& identifier) { identifier_ = identifier; }
    std::string identifier() const { return identifier_; }
    void setForegroundColor(const QColor& color) { foregroundColor_ = color; }
    QColor foregroundColor() const { return foregroundColor_; }
    void setClickAreas(const std::vector<HotSpotInfo>& areas);
    void setBackgroundBrush(const QBrush& brush) { backgroundBrush_ = brush; }
    QBrush backgroundBrush() const { return backgroundBrush_; }
    void setEditTriggers(int triggers) { editTriggers_ = triggers; }
    // Locked: no edit trigger; unlocked: double click and click on a selected cell.
    void setEditingLocked(bool locked) { editTriggers_ = locked ? 0 : 6; }
    // The function members are set and read out of line: the header is read
    // by hundreds of units, and each would generate the copying again.
    void setDataSetter(const DataSetter& f);
    DataSetter dataSetter() const;
    void setEditValidator(const EditValidator& f);
    EditValidator editValidator() const;
    void setCheckStateSetter(const DataSetter& f);
    DataSetter checkStateSetter() const;
    void setCheckStateConfirmer(const DataSetter& f);
    DataSetter checkStateConfirmer() const;
    void setDataGetter(const DataGetter& f);
    DataGetter dataGetter() const;

private:
    int width_ = 150;
    int resizeMode_ = 0;
    bool editable_ = false;
    bool enabled_ = true;
    bool selectable_ = true;
    bool dragEnabled_ = false;
    bool userCheckable_ = false;
    QString toolTip_;
    QPixmap headerPixmap_;
    int headerPixmapMargin_ = 4;
    bool headerPixmapRightAligned_ = false;
    QString title_;
    int alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    std::string identifier_;
    QColor foregroundColor_;
    std::vector<HotSpotInfo> clickAreas_;
    QBrush backgroundBrush_;
    std::set<ColumnObserver*> listModels;
    std::set<ColumnObserver*> treeModels;
    int editTriggers_ = 2;
    DataSetter dataSetter_;
    EditValidator editValidator_;
    DataSetter checkStateSetter_;
    DataSetter checkStateConfirmer_;
    DataGetter dataGetter_;
};

// The column that shows the group titles of a grouped list and orders the
// groups.
class GroupColumnDelegate : public ColumnDelegate
{
public:
    GroupColumnDelegate();

    // A GroupItemDelegate, a child of the view.
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    bool isGroupColumn() const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // Negative, 0 or positive: the rows' group titles, ignoring case.
    virtual int compareGroups(const QModelIndex& left, const QModelIndex& right) const;
};
